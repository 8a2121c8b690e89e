// Name lookup for the server chooser: the lookup runs on a worker thread while the caller keeps
// handling its window's messages.
#pragma once

#include <functional>
#include <string>

namespace zelt {

inline constexpr const char* NoNameToResolve = "No Name to Resolve!";
inline constexpr const char* CallInProgress = "Call in Progress";
inline constexpr const char* UnknownHostText = "Unknown!";
inline constexpr const char* LookupErrorText = "Error in GetHostByName";

// The first IPv4 address of Name in dotted form; a dotted address comes back unchanged. Otherwise
// NoNameToResolve for an empty name, CallInProgress while another lookup runs, UnknownHostText
// for a host that is not known, and UnknownHostText, a blank and LookupErrorText when the lookup
// itself failed.
std::string ResolveServerName(const std::string& Name);

// Seams for tests. The resolver answers 0 with the address, or a Windows Sockets code; it runs on
// the worker thread. The pump runs on the calling thread while it waits. Empty functions put back
// the socket layer's resolver and the application's message handling.
using TNameResolver = std::function<int(const std::string& Name, std::string& Address)>;
using TMessagePump = std::function<void()>;
void SetNameResolver(TNameResolver Resolver);
void SetResolveMessagePump(TMessagePump Pump);

}  // namespace zelt
