/*
 * Decides whether the current user counts as an administrator. The super-user passes at once;
 * otherwise the group list is built afresh from the machine settings and tested until one
 * membership matches.
 */
#include "foundation/uTokenTools.h"

#include "platform/registry/Registry.h"
#include "platform/rtl/SysUtils.h"
#include "platform/shell/ProgramInfo.h"

namespace zelt {

std::vector<std::string> AdministratorGroups() {
    std::vector<std::string> groups = {"sudo", "wheel"};
    rtl::TRegistry registry(rtl::HKEY_LOCAL_MACHINE);
    if (registry.OpenKeyReadOnly("Software\\Ostrel\\ZELT")) {
        const std::string configured = rtl::Trim(registry.ReadString("AdministratorGroup"));
        registry.CloseKey();
        // A value of only spaces trims to empty and adds nothing.
        if (!configured.empty()) groups.push_back(configured);
    }
    return groups;
}

bool IsUserAnAdmin() {
    const rtl::IUserAccount& account = rtl::UserAccount();
    if (account.IsSuperUser()) return true;
    for (const auto& group : AdministratorGroups())
        if (account.IsGroupMember(group)) return true;
    return false;
}

}  // namespace zelt
