// Common functions of the program: item strings and pieces, name capitalisation, small text helpers.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "foundation/QZUtils.h"

namespace zelt {

// --- Pieces -------------------------------------------------------------------------------------

// Replaces piece PieceNum (0 and below: piece 1) of x; a text with fewer pieces is padded with
// delimiters. The first NUL ends the text, and what follows it is not kept.
void SetPiece(std::string& x, char Delim, int PieceNum, std::string_view NewPiece);

// For each listed piece number in order, copies that piece of FromString into the same piece of x.
void SetPieces(std::string& x, char Delim, const std::vector<int>& PieceNums,
               std::string_view FromString);

// Compares the listed pieces in order: < 0 when P1 sorts first, > 0 after, 0 when all are equal.
// CaseInsensitive folds only the ASCII letters; the order is by character code.
int ComparePieces(std::string_view P1, std::string_view P2, const std::vector<int>& PieceNums,
                  char Delim, bool CaseInsensitive);

// Non-overlapping occurrences of Delim (one or more characters) in Str; 0 for an empty Delim.
int DelimCount(std::string_view Str, std::string_view Delim);

// --- Names --------------------------------------------------------------------------------------

// Name-style capitalisation: 'SMITH,JOHN III' -> 'Smith,John III'. Only ASCII letters change.
std::string MixedCase(std::string_view x);

// --- Small text helpers -------------------------------------------------------------------------

// The character at 1-based character position APos, or NUL past the end (or before the start).
char32_t CharAt(std::string_view x, int APos);
bool ContainsAlpha(std::string_view x);
bool ContainsVisibleChar(std::string_view x);
bool ContainsUpCarretChar(std::string_view x);
// x with its characters (not bytes) in reverse order.
std::string ReverseStr(std::string_view x);
// The first run of digits as a number; 0 without digits or when it does not fit 32 bits.
int ExtractInteger(std::string_view x);
// Only A-Z, a-z, 0-9 and blanks are kept.
std::string ValidFileName(std::string_view InitialFileName);

// Displayable text: tabs expanded to ATabWidth, line breaks as blanks, control characters dropped,
// C1 codes as '?', trailing blanks reduced to one. Characters above 255 are kept as they are.
std::string FilteredString(std::string_view x, int ATabWidth = 8);

inline int HigherOf(int i, int j) { return i > j ? i : j; }
inline int LowerOf(int i, int j) { return i < j ? i : j; }

// Characters callers pass to WrapTextByPixels: a word starts before these...
inline constexpr std::string_view PreSeparatorChars = "\"'([{";
// ...and ends after these.
inline constexpr std::string_view PostSeparatorChars = "\"'),-./:;=?]}";

}  // namespace zelt
