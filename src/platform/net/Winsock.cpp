// Error numbers between POSIX and Windows Sockets.
#include "platform/net/Winsock.h"

#include <netdb.h>
#include <cerrno>

namespace rtl {

namespace {

// Translates failures into Windows Sockets codes, and those codes into their symbolic names, by
// searching two constant tables from the top. An errno value or a getaddrinfo() result goes in on
// one side; the number that comes out can then be handed to WinsockCodeName for display. The
// tables are independent: 10013 is produced for EACCES but has no row among the names, so its name
// is empty. Nothing here keeps state, though the resolver translation reads errno in one case.
struct TCodeName {
    int Code;
    const char* Name;
};

// The named codes of Windows Sockets 1.1: 10004, 10009, 10014, 10022, 10024, 10035 to 10071,
// 10091 to 10093 and 11001 to 11004.
constexpr TCodeName CodeNames[] = {
    {10004, "WSAEINTR"},          {10009, "WSAEBADF"},           {10014, "WSAEFAULT"},
    {10022, "WSAEINVAL"},         {10024, "WSAEMFILE"},          {10035, "WSAEWOULDBLOCK"},
    {10036, "WSAEINPROGRESS"},    {10037, "WSAEALREADY"},        {10038, "WSAENOTSOCK"},
    {10039, "WSAEDESTADDRREQ"},   {10040, "WSAEMSGSIZE"},        {10041, "WSAEPROTOTYPE"},
    {10042, "WSAENOPROTOOPT"},    {10043, "WSAEPROTONOSUPPORT"}, {10044, "WSAESOCKTNOSUPPORT"},
    {10045, "WSAEOPNOTSUPP"},     {10046, "WSAEPFNOSUPPORT"},    {10047, "WSAEAFNOSUPPORT"},
    {10048, "WSAEADDRINUSE"},     {10049, "WSAEADDRNOTAVAIL"},   {10050, "WSAENETDOWN"},
    {10051, "WSAENETUNREACH"},    {10052, "WSAENETRESET"},       {10053, "WSAECONNABORTED"},
    {10054, "WSAECONNRESET"},     {10055, "WSAENOBUFS"},         {10056, "WSAEISCONN"},
    {10057, "WSAENOTCONN"},       {10058, "WSAESHUTDOWN"},       {10059, "WSAETOOMANYREFS"},
    {10060, "WSAETIMEDOUT"},      {10061, "WSAECONNREFUSED"},    {10062, "WSAELOOP"},
    {10063, "WSAENAMETOOLONG"},   {10064, "WSAEHOSTDOWN"},       {10065, "WSAEHOSTUNREACH"},
    {10066, "WSAENOTEMPTY"},      {10067, "WSAEPROCLIM"},        {10068, "WSAEUSERS"},
    {10069, "WSAEDQUOT"},         {10070, "WSAESTALE"},          {10071, "WSAEREMOTE"},
    {10091, "WSASYSNOTREADY"},    {10092, "WSAVERNOTSUPPORTED"}, {10093, "WSANOTINITIALISED"},
    {11001, "WSAHOST_NOT_FOUND"}, {11002, "WSATRY_AGAIN"},       {11003, "WSANO_RECOVERY"},
    {11004, "WSANO_DATA"},
};

// Several Errno values may share one Code, as EMFILE and ENFILE both give 10024, so a code cannot
// be turned back into a single errno.
struct TErrnoCode {
    int Errno;
    int Code;
};

// As a searched table rather than a switch, this still compiles on a platform where two of the
// names have the same value; the earlier row then wins.
constexpr TErrnoCode ErrnoCodes[] = {
    {EINTR, 10004},           {EBADF, 10009},           {EACCES, 10013},
    {EFAULT, 10014},          {EINVAL, 10022},          {EMFILE, 10024},
    {ENFILE, 10024},          {EAGAIN, 10035},          {EINPROGRESS, 10036},
    {EALREADY, 10037},        {ENOTSOCK, 10038},        {EDESTADDRREQ, 10039},
    {EMSGSIZE, 10040},        {EPROTOTYPE, 10041},      {ENOPROTOOPT, 10042},
    {EPROTONOSUPPORT, 10043}, {ESOCKTNOSUPPORT, 10044}, {EOPNOTSUPP, 10045},
    {EPFNOSUPPORT, 10046},    {EAFNOSUPPORT, 10047},    {EADDRINUSE, 10048},
    {EADDRNOTAVAIL, 10049},   {ENETDOWN, 10050},        {ENETUNREACH, 10051},
    {ENETRESET, 10052},       {ECONNABORTED, 10053},    {ECONNRESET, 10054},
    {EPIPE, 10054},  // the peer is gone: Windows reports a send to it as a reset
    {ENOBUFS, 10055},         {ENOMEM, 10055},          {EISCONN, 10056},
    {ENOTCONN, 10057},        {ESHUTDOWN, 10058},       {ETOOMANYREFS, 10059},
    {ETIMEDOUT, 10060},       {ECONNREFUSED, 10061},    {ELOOP, 10062},
    {ENAMETOOLONG, 10063},    {EHOSTDOWN, 10064},       {EHOSTUNREACH, 10065},
    {ENOTEMPTY, 10066},       {EUSERS, 10068},          {EDQUOT, 10069},
    {ESTALE, 10070},          {EREMOTE, 10071},
};

}  // namespace

int WinsockCodeFromErrno(int errnoValue) {
    if (errnoValue == 0) return 0;
#if EWOULDBLOCK != EAGAIN
    // Compiled only where the two numbers differ. Elsewhere the EAGAIN row already covers both,
    // giving 10035.
    if (errnoValue == EWOULDBLOCK) return WSAEWOULDBLOCK;
#endif
    for (const TErrnoCode& entry : ErrnoCodes)
        if (entry.Errno == errnoValue) return entry.Code;
    // An unlisted error such as ENOENT keeps its own small number, which on Linux lies well under
    // 10004 and so cannot be mistaken for a listed code.
    return errnoValue;
}

int WinsockCodeFromResolver(int resolverError) {
    switch (resolverError) {
        case 0:
            return 0;
        case EAI_NONAME:
            return WSAHOST_NOT_FOUND;
#ifdef EAI_NODATA
        // This constant and EAI_ADDRFAMILY are extensions that some C libraries leave out, hence
        // the guards. Both mean that the name is known but has no address of the wanted kind,
        // unlike EAI_NONAME.
        case EAI_NODATA:
            return WSANO_DATA;
#endif
#ifdef EAI_ADDRFAMILY
        case EAI_ADDRFAMILY:
            return WSANO_DATA;
#endif
        case EAI_AGAIN:
            return WSATRY_AGAIN;
        case EAI_MEMORY:
            return WSAENOBUFS;
        case EAI_SYSTEM:
            // The caller must clear errno before getaddrinfo() and call nothing in between, as
            // ResolveHost does. A zero errno would translate to 0, which means success, so a
            // failure without a cause becomes WSANO_RECOVERY.
            return errno != 0 ? WinsockCodeFromErrno(errno) : WSANO_RECOVERY;
        default:
            // Catches the rest, EAI_FAIL among them, so that a nonzero resolver result is not
            // lost.
            return WSANO_RECOVERY;
    }
}

std::string WinsockCodeName(int code) {
    for (const TCodeName& entry : CodeNames)
        if (entry.Code == code) return entry.Name;
    return {};
}

}  // namespace rtl
