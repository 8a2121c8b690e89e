// Text, number and file-name helpers. Numbers are read and written with "." as the decimal point
// and "," as the thousands separator whatever the C or C++ locale says.
#pragma once

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/rtl/Exceptions.h"

namespace rtl {

// ---- Integers ----

std::string IntToStr(int64_t Value);
// Upper-case hexadecimal, at least Digits digits; a negative value shows its two's complement at
// the width of its own type.
std::string HexOf(uint64_t Bits, int Digits);
template <std::integral T>
std::string IntToHex(T Value, int Digits) {
    return HexOf(static_cast<uint64_t>(static_cast<std::make_unsigned_t<T>>(Value)), Digits);
}

// Decimal with an optional sign, or hexadecimal after "$" or "0x"; blanks around are allowed.
// Raises EConvertError "'abc' is not a valid integer value".
int StrToInt(const std::string& S);
int StrToIntDef(const std::string& S, int Default);
int64_t StrToInt64(const std::string& S);
int64_t StrToInt64Def(const std::string& S, int64_t Default);
bool TryStrToInt(const std::string& S, int& Value);
bool TryStrToInt64(const std::string& S, int64_t& Value);

// ---- Floating values ----

// At most 15 significant digits, no trailing zeros: 1.5 -> "1.5", 3 -> "3", 1e15 -> "1E15".
std::string FloatToStr(double Value);
// Optional sign, digits with one ".", optional exponent; blanks around are allowed.
// Raises EConvertError "'abc' is not a valid floating point value".
double StrToFloat(const std::string& S);
double StrToFloatDef(const std::string& S, double Default);
bool TryStrToFloat(const std::string& S, double& Value);
// Picture formats: "0" digit, "#" optional digit, "." decimal point, "," thousands grouping,
// "E+00" exponent, quoted literals, and up to three sections "positive;negative;zero".
std::string FormatFloat(const std::string& Format, double Value);

// ---- Format ----

// One argument of Format: an integer, a floating value or a text.
class TVarRec {
public:
    enum TVarKind { vtInteger, vtInt64, vtExtended, vtString };

    template <std::integral T>
        requires(!std::same_as<T, bool> && !std::same_as<T, char>)
    TVarRec(T Value)
        : FKind(std::is_signed_v<T> && sizeof(T) <= 4 ? vtInteger : vtInt64),
          FInt(static_cast<int64_t>(Value)) {}
    TVarRec(char Value) : FKind(vtString), FString(1, Value) {}
    TVarRec(double Value) : FKind(vtExtended), FFloat(Value) {}
    TVarRec(float Value) : FKind(vtExtended), FFloat(Value) {}
    TVarRec(const char* Value) : FKind(vtString), FString(Value ? Value : "") {}
    TVarRec(std::string Value) : FKind(vtString), FString(std::move(Value)) {}
    TVarRec(std::string_view Value) : FKind(vtString), FString(Value) {}
    TVarRec(bool) = delete;

    TVarKind Kind() const { return FKind; }
    int64_t AsInt64() const { return FInt; }
    double AsFloat() const { return FFloat; }
    const std::string& AsString() const { return FString; }

private:
    TVarKind FKind;
    int64_t FInt = 0;
    double FFloat = 0;
    std::string FString;
};

// Format specifiers: "%" [index ":"] ["-"] [width] ["." precision] type, with "*" taking width or
// precision from the arguments. Types: d u x (integers; precision is the least number of digits),
// e f g n (floating values), s (text; precision is the most characters), and "%%".
// A missing or unsuitable argument raises EConvertError.
std::string Format(const std::string& Fmt, const std::vector<TVarRec>& Args);
std::string Format(const std::string& Fmt, std::initializer_list<TVarRec> Args = {});

// ---- Text ----

// Blanks are the ASCII control and space characters (<= ' ').
std::string Trim(const std::string& S);
std::string TrimLeft(const std::string& S);
std::string TrimRight(const std::string& S);
// ASCII letters only; other bytes are left as they are.
std::string UpperCase(const std::string& S);
std::string LowerCase(const std::string& S);
// CompareText ignores the case of ASCII letters; CompareStr compares bytes. Both answer <0, 0, >0.
int CompareText(const std::string& S1, const std::string& S2);
int CompareStr(const std::string& S1, const std::string& S2);
bool SameText(const std::string& S1, const std::string& S2);
// The order sorted string lists use: ASCII letters compare without case first; with case, a
// lower-case letter comes before its capital ("a" < "A" < "b"). Other bytes compare as unsigned.
int AnsiCompareText(std::string_view S1, std::string_view S2);
int AnsiCompareStr(std::string_view S1, std::string_view S2);

// Positions count bytes from 1; 0 means not found.
int Pos(const std::string& SubStr, const std::string& S);
// As Pos, searching from Offset; an Offset outside the text finds nothing.
int PosEx(const std::string& SubStr, const std::string& S, int Offset = 1);
// Count bytes from Index (1-based); an Index below 1 counts from 1, a Count past the end stops at
// the end, and a negative Count gives "".
std::string Copy(const std::string& S, int Index, int Count);

using TReplaceFlags = unsigned;
enum TReplaceFlag : unsigned { rfReplaceAll = 1u, rfIgnoreCase = 2u };
// Replaces the first (or every) occurrence of OldPattern; case is ignored for ASCII letters only.
std::string StringReplace(const std::string& S, const std::string& OldPattern,
                          const std::string& NewPattern, TReplaceFlags Flags = 0);

// 'text' with inner quotes doubled.
std::string QuotedStr(const std::string& S);
std::string AnsiQuotedStr(const std::string& S, char Quote);
// The text between Quote characters with doubled quotes made single; S itself when it is not
// quoted.
std::string AnsiDequotedStr(const std::string& S, char Quote);

// ---- File names and the environment ----

inline constexpr char PathDelim = '/';

std::string IncludeTrailingPathDelimiter(const std::string& S);
std::string ExcludeTrailingPathDelimiter(const std::string& S);
// The folder part including its final delimiter, "" when there is none.
std::string ExtractFilePath(const std::string& FileName);
std::string ExtractFileName(const std::string& FileName);
// The extension with its dot (".txt"), "" when the name has none.
std::string ExtractFileExt(const std::string& FileName);
// Replaces the extension (Extension includes its dot) or adds it when there is none.
std::string ChangeFileExt(const std::string& FileName, const std::string& Extension);
// A regular file (not a folder) of that name exists.
bool FileExists(const std::string& FileName);
bool DirectoryExists(const std::string& Directory);
// The variable's value, "" when it is not set.
std::string GetEnvironmentVariable(const std::string& Name);
// Makes the folder and the folders above it; true when it exists afterwards.
bool ForceDirectories(const std::string& Directory);
// Appends Data to the file, creating it readable and writable by its user only. Raises
// EFOpenError or EWriteError when the file cannot be opened or written.
void AppendToPrivateFile(const std::string& FileName, const std::string& Data);
// The running program's process identifier.
int64_t GetCurrentProcessId();

}  // namespace rtl
