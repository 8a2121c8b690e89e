/*
 * Answers questions about the running program and its user from three sources: argument strings
 * copied into a file-level vector, constants fixed at build time, and live system calls.
 * SetCommandLine replaces the whole vector, so ParamCount and ParamStr reflect its latest call;
 * nothing here locks that vector. Questions about the user go through UserAccount, which hands out
 * a replacement if one is set and the real account otherwise.
 */
#include "platform/shell/ProgramInfo.h"

#include <grp.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

// The build passes the version block: ZELT_FILE_VERSION (four numbers), ZELT_REQUIRED_SERVER, and
// ZELT_BUILD_DATE.
#ifndef ZELT_FILE_VERSION
#define ZELT_FILE_VERSION "0.0.0.0"
#endif
#ifndef ZELT_REQUIRED_SERVER
#define ZELT_REQUIRED_SERVER ZELT_FILE_VERSION
#endif
#ifndef ZELT_BUILD_DATE
#define ZELT_BUILD_DATE ""
#endif

namespace rtl {

namespace {

std::vector<std::string> gArgs;

struct TVersionValue {
    const char* Name;
    const char* Value;
};

// ProgramVersionValue searches this table by exact, case-sensitive name. The build date is found
// under FileDescription and the required server under InternalName.
const TVersionValue kVersionBlock[] = {
    {"CompanyName", "ZELT development team"},
    {"FileDescription", ZELT_BUILD_DATE},
    {"FileVersion", ZELT_FILE_VERSION},
    {"InternalName", ZELT_REQUIRED_SERVER},
    {"LegalCopyright", "ZELT development team"},
    {"OriginalFilename", "zelt"},
    {"ProductName", "ZELT Patient Chart"},
    {"ProductVersion", ZELT_FILE_VERSION},
    {"Comments", ""},
};

class TRealUserAccount : public IUserAccount {
public:
    bool IsSuperUser() const override { return geteuid() == 0; }

    bool IsGroupMember(const std::string& Group) const override {
        if (Group.empty()) return false;
        struct group entry;
        struct group* found = nullptr;
        std::vector<char> buffer(16384);
        // An unknown group gives a zero result with found still null, so both are tested; a failed
        // lookup counts as not being a member.
        if (getgrnam_r(Group.c_str(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
            return false;
        const gid_t gid = found->gr_gid;
        if (getegid() == gid || getgid() == gid) return true;
        // With a size of zero, getgroups only reports how many supplementary groups there are; the
        // second call fetches them. If that one fails it returns -1 and the loop does not run.
        const int count = getgroups(0, nullptr);
        if (count <= 0) return false;
        std::vector<gid_t> groups(static_cast<size_t>(count));
        const int got = getgroups(count, groups.data());
        for (int i = 0; i < got; ++i)
            if (groups[static_cast<size_t>(i)] == gid) return true;
        return false;
    }
};

TRealUserAccount gRealAccount;
IUserAccount* gAccount = nullptr;

}  // namespace

void SetCommandLine(int argc, const char* const* argv) {
    gArgs.clear();
    for (int i = 0; i < argc; ++i) gArgs.emplace_back(argv[i] ? argv[i] : "");
}

void SetCommandLine(const std::vector<std::string>& Args) {
    gArgs = Args;
}

int ParamCount() {
    // The program name in slot 0 is not counted: three stored strings give 2.
    return gArgs.empty() ? 0 : static_cast<int>(gArgs.size()) - 1;
}

std::string ParamStr(int Index) {
    if (Index == 0 && gArgs.empty()) return ProgramFileName();
    if (Index < 0 || Index >= static_cast<int>(gArgs.size())) return {};
    return gArgs[static_cast<size_t>(Index)];
}

std::string ProgramFileName() {
    std::error_code ec;
    const auto path = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : path.string();
}

std::string ProgramVersion() {
    return ZELT_FILE_VERSION;
}

std::string ProgramVersionValue(const std::string& Name) {
    for (const auto& v : kVersionBlock)
        if (Name == v.Name) return v.Value;
    return {};
}

IUserAccount& UserAccount() {
    return gAccount ? *gAccount : gRealAccount;
}

void SetUserAccount(IUserAccount* Account) {
    gAccount = Account;
}

}  // namespace rtl
