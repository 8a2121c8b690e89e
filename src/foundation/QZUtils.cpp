#include "foundation/QZUtils.h"

#include <filesystem>
#include <system_error>

#include "platform/registry/Registry.h"
#include "platform/rtl/SysUtils.h"
#include "platform/shell/ProgramInfo.h"
#include "platform/shell/Shell.h"

namespace zelt {

namespace {

// The first Delim at or after q, or the end of the text (end, or the first NUL, which ends it).
inline const char* NextDelim(const char* q, const char* end, char Delim) {
    while (q < end && *q != '\0' && *q != Delim) ++q;
    return q;
}

inline bool IsDelimAt(const char* q, const char* end) {
    return q < end && *q != '\0';
}

}  // namespace

std::string Piece(std::string_view S, char Delim, int PieceNum) {
    const char* end = S.data() + S.size();
    const char* start = S.data();
    const char* stop = NextDelim(start, end, Delim);
    for (int i = 1; i < PieceNum; ++i) {
        if (!IsDelimAt(stop, end)) return {};
        start = stop + 1;
        stop = NextDelim(start, end, Delim);
    }
    return std::string(start, stop);
}

std::string Pieces(std::string_view S, char Delim, int FirstNum, int LastNum) {
    if (LastNum < FirstNum) return {};
    std::string result;
    long long n = FirstNum;
    // Piece numbers of 0 and below each give piece 1 again.
    if (n < 1) {
        const std::string first = Piece(S, Delim, 1);
        for (; n < 1 && n <= LastNum; ++n) {
            result += first;
            if (n < LastNum) result += Delim;
        }
        if (n > LastNum) return result;
    }
    // Pieces n..LastNum lie side by side in S: copy that span, then pad for the missing ones.
    const char* end = S.data() + S.size();
    const char* start = S.data();
    const char* stop = NextDelim(start, end, Delim);
    for (long long i = 1; i < n; ++i) {
        if (!IsDelimAt(stop, end)) {
            result.append(static_cast<size_t>(LastNum - n), Delim);
            return result;
        }
        start = stop + 1;
        stop = NextDelim(start, end, Delim);
    }
    long long last = n;
    while (last < LastNum && IsDelimAt(stop, end)) {
        stop = NextDelim(stop + 1, end, Delim);
        ++last;
    }
    result.append(start, stop);
    result.append(static_cast<size_t>(LastNum - last), Delim);
    return result;
}

// --- Version-block values
// -------------------------------------------------------------------------

std::string FileVersionValue(const std::string& AFileName, const std::string& AValueName) {
    std::error_code ec;
    const std::string program = rtl::ProgramFileName();
    if (program.empty() || !std::filesystem::equivalent(AFileName, program, ec) || ec) return {};
    return rtl::ProgramVersionValue(AValueName);
}

// --- Folders
// --------------------------------------------------------------------------------------

namespace {

std::string WithDelim(std::string folder) {
    if (folder.empty()) return folder;
    return rtl::IncludeTrailingPathDelimiter(folder);
}

std::string HomeFolder() {
    return rtl::GetEnvironmentVariable("HOME");
}

std::string XdgFolder(const char* variable, const char* belowHome) {
    const std::string set = rtl::GetEnvironmentVariable(variable);
    if (!set.empty() && set[0] == '/') return set;
    const std::string home = HomeFolder();
    return home.empty() ? std::string() : rtl::IncludeTrailingPathDelimiter(home) + belowHome;
}

}  // namespace

std::string GetSpecialFolderPath(int SpecialFolderCSIDL) {
    switch (SpecialFolderCSIDL) {
        case CSIDL_PERSONAL:
            return WithDelim(HomeFolder());
        case CSIDL_APPDATA:
            return WithDelim(XdgFolder("XDG_CONFIG_HOME", ".config"));
        case CSIDL_LOCAL_APPDATA:
            return WithDelim(XdgFolder("XDG_DATA_HOME", ".local/share"));
        case CSIDL_PROGRAM_FILES:
            return "/usr/lib/";
        default:
            return {};
    }
}

std::string GetProgramFilesPath() {
    return GetSpecialFolderPath(CSIDL_PROGRAM_FILES);
}

std::string GetAlternateProgramFilesPath() {
    const std::filesystem::path program(rtl::ProgramFileName());
    if (program.empty()) return {};
    const auto prefix = program.parent_path().parent_path();
    const std::string alternate = rtl::IncludeTrailingPathDelimiter((prefix / "lib").string());
    return rtl::SameText(alternate, GetProgramFilesPath()) ? std::string() : alternate;
}

// --- Processes and the screen reader
// --------------------------------------------------------------

void TDataArray::Clear() {
    SetCapacity(0);
    SetCapacity(128);
}

void TDataArray::SetCapacity(int Value) {
    if (Value < 0) Value = 0;
    FCapacity = Value;
    Data.resize(static_cast<size_t>(Value));
    if (Count >= Value) Count = Value > 0 ? Value - 1 : 0;
}

TDataArray PIDList;
TDataArray ModuleHandles;

namespace {

// The last part of a path written with either delimiter.
std::string BareName(const std::string& path) {
    const size_t cut = path.find_last_of("/\\");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

}  // namespace

bool ProcessExists(const std::string& exeFileName) {
    if (exeFileName.empty()) return false;
    const auto processes = rtl::ProcessTable().Processes();
    PIDList.Clear();
    for (const auto& p : processes) {
        if (PIDList.Count + 1 >= PIDList.FCapacity)
            PIDList.SetCapacity(PIDList.FCapacity * 2 + 128);
        PIDList.Data[static_cast<size_t>(PIDList.Count++)] = static_cast<uint32_t>(p.Pid);
    }
    for (const auto& p : processes) {
        const std::string names[] = {p.Name, p.ExePath, BareName(p.ExePath), p.Arg0,
                                     BareName(p.Arg0)};
        for (const auto& name : names)
            if (!name.empty() && rtl::SameText(name, exeFileName)) return true;
    }
    return false;
}

std::string ScreenReaderProcessName() {
    rtl::TRegistry registry(rtl::HKEY_LOCAL_MACHINE);
    std::string name;
    if (registry.OpenKeyReadOnly("Software\\Ostrel\\ZELT")) {
        name = rtl::Trim(registry.ReadString("ScreenReaderProcess"));
        registry.CloseKey();
    }
    return name.empty() ? "jfw.exe" : name;
}

bool ScreenReaderActive() {
    return ProcessExists(ScreenReaderProcessName());
}

bool CheckScreenReaderSupport = true;
bool uScreenReaderSupportEnabled = false;

bool ScreenReaderSupportEnabled() {
    if (CheckScreenReaderSupport) {
        uScreenReaderSupportEnabled = ScreenReaderActive();
        CheckScreenReaderSupport = false;
    }
    return uScreenReaderSupportEnabled;
}

// --- Hexadecimal
// -----------------------------------------------------------------------------------

std::string FastIntToHex(uint32_t Value) {
    std::string result(8, '0');
    for (int b = 0; b < 4; ++b) {
        const auto& hex = HexChars[(Value >> (24 - 8 * b)) & 0xFF];
        result[static_cast<size_t>(2 * b)] = hex[0];
        result[static_cast<size_t>(2 * b + 1)] = hex[1];
    }
    return result;
}

namespace {

// The position in "0123456789ABCDEF" minus one: -1 for anything else.
int HexDigit(std::string_view s, size_t i) {
    if (i >= s.size()) return 0;
    const char c = s[i];
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

uint8_t FastHexToByte(std::string_view HexString) {
    return static_cast<uint8_t>(HexDigit(HexString, 0) * 16 + HexDigit(HexString, 1));
}

int32_t FastHexToInt(std::string_view HexString) {
    uint32_t value = 0;
    for (size_t i = 0; i < 8; ++i)
        value = value * 16 + static_cast<uint32_t>(HexDigit(HexString, i));
    return static_cast<int32_t>(value);
}

namespace detail {

void FreeLineObjectsForwards(rtl::TStrings* List) {
    for (int i = 0; i < List->Count(); ++i) {
        rtl::TObject* object = List->Objects(i);
        List->SetObjects(i, nullptr);  // a list that owns its objects must not free it again
        delete object;                 // ownership code: the caller hands over the objects
    }
}

}  // namespace detail

}  // namespace zelt
