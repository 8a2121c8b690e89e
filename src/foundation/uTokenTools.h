// The administrator test of the user running the program.
#pragma once

#include <string>
#include <vector>

namespace zelt {

// The groups whose members administer this workstation: "sudo" and "wheel", and the group named by
// the setting AdministratorGroup under Software\Ostrel\ZELT of the machine's settings (only the
// machine's: users must not be able to name a group of their own).
std::vector<std::string> AdministratorGroups();

// True when the user runs as the super-user or belongs to one of the administrator groups.
bool IsUserAnAdmin();

}  // namespace zelt
