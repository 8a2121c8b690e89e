#include "broker/Rpcconf1.h"

#include "broker/RpcNet.h"

namespace zelt {

namespace {

std::string gHostFileFolder;  // empty: the system's

}  // namespace

std::string HostFileLocation() { return gHostFileFolder.empty() ? "/etc" : gHostFileFolder; }

void SetHostFileLocation(const std::string& Folder) {
    gHostFileFolder = Folder;
    while (gHostFileFolder.size() > 1 && gHostFileFolder.back() == '/') gHostFileFolder.pop_back();
}

bool IsIPAddress(const std::string& Text) {
    for (char c : Text)
        if (c != '.' && (c < '0' || c > '9')) return false;
    return true;
}

std::string GetServerIP(const std::string& ServerName) {
    if (IsIPAddress(ServerName)) return ServerName;
    return ResolveServerName(ServerName);
}

}  // namespace zelt
