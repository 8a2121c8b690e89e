// What the program knows of itself and of its user: the command line, the program file, the
// build's version block, and the user's super-user state and group membership.
#pragma once

#include <string>
#include <vector>

namespace rtl {

// ---- Command line ----

// Kept once by the program block; ParamStr(0) is the program as started.
void SetCommandLine(int argc, const char* const* argv);
void SetCommandLine(const std::vector<std::string>& Args);
// The number of parameters after the program name.
int ParamCount();
// Parameter Index (0: the program); '' out of range.
std::string ParamStr(int Index);

// ---- The program file and its version ----

// The full path of the running program file.
std::string ProgramFileName();
// The build's version as four numbers joined by ".", e.g. "1.0.0.0".
std::string ProgramVersion();
// A value of the program's version block by name ("FileVersion", "InternalName", "ProductName",
// "CompanyName", "FileDescription", "LegalCopyright", "OriginalFilename", "ProductVersion",
// "Comments"); '' for other names.
std::string ProgramVersionValue(const std::string& Name);

// ---- The user ----

// Answers for the user running the program; tests put their own in place.
class IUserAccount {
public:
    virtual ~IUserAccount() = default;
    // Runs with the super-user's rights.
    virtual bool IsSuperUser() const = 0;
    // The user belongs to the named group (as primary or supplementary group).
    virtual bool IsGroupMember(const std::string& Group) const = 0;
};

IUserAccount& UserAccount();
// Puts Account in place (not owned); nullptr puts the real one back.
void SetUserAccount(IUserAccount* Account);

}  // namespace rtl
