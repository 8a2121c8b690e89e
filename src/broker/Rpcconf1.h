// The server chooser "Connect To": the user's servers with addresses from the hosts file, adding
// a server, and the address helpers the broker uses when no server was given.
#pragma once

#include <string>

namespace zelt {

// The folder of the hosts file, without a trailing "/": "/etc" unless a test put another.
std::string HostFileLocation();
// Empty puts the system's folder back.
void SetHostFileLocation(const std::string& Folder);

// True when every character is a digit or "." (also for an empty text).
bool IsIPAddress(const std::string& Text);
// The name itself when it reads as an address, else the address it resolves to (RpcNet), which
// is "Unknown!" for a name that does not resolve.
std::string GetServerIP(const std::string& ServerName);

}  // namespace zelt
