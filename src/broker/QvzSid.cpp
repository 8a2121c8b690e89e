// The logon identity from the account database.
#include "broker/QvzSid.h"

#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace zelt {

std::string GetNTLogonSid() {
    uid_t uid = geteuid();
    // May be -1 when the system names no limit, hence the fixed size.
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // An unknown uid is no error: the call returns 0 and leaves found null. The name lies in
    // buffer, so it is copied out.
    if (getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) != 0 || !found ||
        !found->pw_name || !*found->pw_name)
        return {};
    return std::string(found->pw_name) + ":" + std::to_string(uid);
}

}  // namespace zelt
