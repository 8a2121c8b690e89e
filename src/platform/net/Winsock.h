// Windows Sockets error codes and names, and the POSIX error numbers they stand for.
#pragma once

#include <string>

namespace rtl {

// The codes the broker reports; each is the Windows Sockets value of the POSIX error.
constexpr int WSAEINTR = 10004;
constexpr int WSAEBADF = 10009;
constexpr int WSAEACCES = 10013;
constexpr int WSAEFAULT = 10014;
constexpr int WSAEINVAL = 10022;
constexpr int WSAEMFILE = 10024;
constexpr int WSAEWOULDBLOCK = 10035;
constexpr int WSAENOTSOCK = 10038;
constexpr int WSAEAFNOSUPPORT = 10047;
constexpr int WSAEADDRINUSE = 10048;
constexpr int WSAEADDRNOTAVAIL = 10049;
constexpr int WSAENETDOWN = 10050;
constexpr int WSAENETUNREACH = 10051;
constexpr int WSAENETRESET = 10052;
constexpr int WSAECONNABORTED = 10053;
constexpr int WSAECONNRESET = 10054;
constexpr int WSAENOBUFS = 10055;
constexpr int WSAEISCONN = 10056;
constexpr int WSAENOTCONN = 10057;
constexpr int WSAESHUTDOWN = 10058;
constexpr int WSAETIMEDOUT = 10060;
constexpr int WSAECONNREFUSED = 10061;
constexpr int WSAEHOSTUNREACH = 10065;
constexpr int WSAHOST_NOT_FOUND = 11001;
constexpr int WSATRY_AGAIN = 11002;
constexpr int WSANO_RECOVERY = 11003;
constexpr int WSANO_DATA = 11004;

// The Windows Sockets code for a POSIX errno value; 0 stays 0, a number with no counterpart is
// answered unchanged.
int WinsockCodeFromErrno(int errnoValue);
// The code for a getaddrinfo() result (EAI_...); EAI_SYSTEM reads errno.
int WinsockCodeFromResolver(int resolverError);
// The symbolic name of a Windows Sockets code ("WSAETIMEDOUT"); empty for codes without one.
std::string WinsockCodeName(int code);

}  // namespace rtl
