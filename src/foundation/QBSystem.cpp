#include "foundation/QBSystem.h"

#include <filesystem>
#include <system_error>

#include "foundation/QZUtils.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"
#include "platform/shell/ProgramInfo.h"

namespace zelt {

namespace {

// A decimal number without sign or blanks, as version pieces are written.
long long VersionPiece(const std::string& Version, int PieceNum) {
    const std::string text = Piece(Version, '.', PieceNum);
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos ||
        text.size() > 18)
        throw rtl::EConvertError("'" + text + "' is not a valid integer value");
    return std::stoll(text);
}

}  // namespace

std::string ClientVersion(const std::string& AFileName) {
    std::error_code ec;
    const std::string program = rtl::ProgramFileName();
    if (program.empty() || !std::filesystem::equivalent(AFileName, program, ec) || ec) return {};
    return rtl::ProgramVersion();
}

int CompareVersion(const std::string& A, const std::string& B) {
    // Piece by piece: packing the four into one number would let a piece above 255 spill into
    // the next and overflow at a major version of 128.
    // Both are read whole first, so a malformed version raises whatever the pieces before say.
    long long a[4], b[4];
    for (int n = 0; n < 4; ++n) {
        a[n] = VersionPiece(A, n + 1);
        b[n] = VersionPiece(B, n + 1);
    }
    for (int n = 0; n < 4; ++n)
        if (a[n] != b[n]) return a[n] < b[n] ? -1 : 1;
    return 0;
}

void VersionStringSplit(const std::string& VerStr, int& Val1, int& Val2) {
    Val1 = rtl::StrToIntDef(Piece(VerStr, '.', 1), 0);
    Val2 = rtl::StrToIntDef(Piece(VerStr, '.', 2), 0);
}

void VersionStringSplit(const std::string& VerStr, int& Val1, int& Val2, int& Val3, int& Val4) {
    VersionStringSplit(VerStr, Val1, Val2);
    Val3 = rtl::StrToIntDef(Piece(VerStr, '.', 3), 0);
    Val4 = rtl::StrToIntDef(Piece(VerStr, '.', 4), 0);
}

std::string FullToPathPart(const std::string& AFileName) {
    if (AFileName.empty()) return {};
    std::error_code ec;
    const auto full = std::filesystem::absolute(AFileName, ec).lexically_normal();
    if (ec) return {};
    std::string folder = full.parent_path().string();
    if (folder.empty()) return {};
    AppendBackSlash(folder);
    return folder;
}

std::string ParamSearch(const std::string& AName) {
    for (int i = 1; i <= rtl::ParamCount(); ++i) {
        const std::string param = rtl::ParamStr(i);
        const size_t eq = param.find('=');
        if (eq == std::string::npos) continue;
        if (rtl::SameText(param.substr(0, eq), AName)) return rtl::UpperCase(param.substr(eq + 1));
    }
    return {};
}

bool MemoryManagerVersionOK() {
    return true;
}

std::string AppendBackSlash(std::string& txt) {
    if (txt.empty() || txt.back() != rtl::PathDelim) txt += rtl::PathDelim;
    return txt;
}

}  // namespace zelt
