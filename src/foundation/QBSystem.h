// The program file and its version, version comparison, command-line options and paths.
#pragma once

#include <string>

namespace zelt {

// The version of AFileName as 'a.b.c.d'. Only the program file carries version information; ''
// for any other file.
std::string ClientVersion(const std::string& AFileName);

// < 0 when A is older than B, 0 when equal, > 0 when A is newer; pieces 1-4 compared one by one.
// A missing or non-decimal piece raises rtl::EConvertError.
int CompareVersion(const std::string& A, const std::string& B);

// The first two (four) numbers of a dotted version; anything that is not a number, and any
// missing part, is 0.
void VersionStringSplit(const std::string& VerStr, int& Val1, int& Val2);
void VersionStringSplit(const std::string& VerStr, int& Val1, int& Val2, int& Val3, int& Val4);

// The folder of AFileName's full path, ending with the path delimiter; '' when no full path can be
// made.
std::string FullToPathPart(const std::string& AFileName);

// The value of the first command-line parameter NAME=value whose NAME equals AName without regard
// to case, upper-cased; '' when there is none. A parameter without "=" never matches.
std::string ParamSearch(const std::string& AName);

// The start-up check of a shared memory-manager library. This build uses none: always true.
bool MemoryManagerVersionOK();

// Appends the path delimiter ("/") to txt unless it ends with one; returns the new txt.
std::string AppendBackSlash(std::string& txt);

}  // namespace zelt
