// Mnemonics and the message text of the broker's error, and the Windows Sockets codes.
#include "broker/EBrokerError.h"

#include <gtest/gtest.h>

#include <netdb.h>
#include <cerrno>

#include "platform/net/Winsock.h"

namespace zelt {
namespace {

// Pins how error numbers are translated: a code into its mnemonic or message text, a function name
// and code into the full text of an EBrokerError, and errno or resolver values into Windows
// Sockets codes. The steps fit together, since ETIMEDOUT becomes 10060 and 10060 is then named
// WSAETIMEDOUT in the message. Each table row reports its input value on failure, so one wrong
// entry does not hide the rest.
TEST(BrokerErrorMnemonic, SocketNamesBrokerTextsElseTheNumber) {
    struct Case {
        int code;
        const char* want;
    };
    // Gaps inside the named ranges matter as much as the names: 10013, 10072 and 20003 lie next to
    // known codes and must come back as their own digits, as must 0. A lookup that picked the
    // nearest entry would fail here.
    const Case cases[] = {
        {10004, "WSAEINTR"},
        {10009, "WSAEBADF"},
        {10013, "10013"},  // not among the named codes
        {10014, "WSAEFAULT"},
        {10022, "WSAEINVAL"},
        {10024, "WSAEMFILE"},
        {10035, "WSAEWOULDBLOCK"},
        {10054, "WSAECONNRESET"},
        {10060, "WSAETIMEDOUT"},
        {10061, "WSAECONNREFUSED"},
        {10071, "WSAEREMOTE"},
        {10072, "10072"},
        {10091, "WSASYSNOTREADY"},
        {10093, "WSANOTINITIALISED"},
        {11001, "WSAHOST_NOT_FOUND"},
        {11004, "WSANO_DATA"},
        {20001, "Insufficient Heap"},
        {20002, "M Error - Use ^ZOVR"},
        {20004, "Sign-on was not completed."},
        {20005, "BrokerConnections list could not be created"},
        {20006, "RpcVersion cannot be empty.\rDefault is 0 (zero)."},
        {20008, "Server unable to read input data correctly."},
        {20100,
         "System was out of memory, executable file was corrupt, or relocations were invalid."},
        {20102, "File was not found."},
        {20103, "Path was not found."},
        {20105,
         "Attempt was made to dynamically link to a task, or there was a sharing or "
         "network-protection error."},
        {20106, "Library required separate data segments for each task."},
        {20108, "There was insufficient memory to start the application."},
        {20110, "Windows version was incorrect."},
        {20111,
         "Executable file was invalid. Either it was not a Windows application or there was an "
         "error in the .EXE image."},
        {20112, "Application was designed for a different operating system."},
        {20201, "Remote procedure not registered to application."},
        {20003, "20003"},
        {0, "0"},
    };
    for (const Case& c : cases) EXPECT_EQ(BrokerErrorMnemonic(c.code), c.want) << c.code;
}

TEST(BrokerErrorMessage, NamesTheFunctionAndTheError) {
    // The message ends with the mnemonic, not the number, while Code() keeps the number for
    // callers that branch on it.
    EBrokerError error = MakeBrokerError("recv", 10060);
    EXPECT_EQ(error.Message(),
              "Error encountered.\r\nFunction was: recv\r\nError was: WSAETIMEDOUT");
    // Handlers that catch the error as a std::exception see only what(), so it has to carry the
    // same text as Message().
    EXPECT_STREQ(error.what(), error.Message().c_str());
    EXPECT_EQ(error.Action(), "recv");
    EXPECT_EQ(error.Code(), 10060);
    EXPECT_EQ(error.Mnemonic(), "WSAETIMEDOUT");
}

TEST(WinsockCodes, PosixErrorsMapToTheirWindowsSocketsCodes) {
    struct Case {
        int errnoValue;
        int want;
    };
    // The mapping is not one to one: ECONNRESET and EPIPE both become 10054, so the errno value
    // cannot be recovered from the code.
    const Case cases[] = {
        {0, 0},
        {EINTR, 10004},
        {EBADF, 10009},
        {EINVAL, 10022},
        {EMFILE, 10024},
        {EAGAIN, 10035},
        {EINPROGRESS, 10036},
        {ENOTSOCK, 10038},
        {EADDRINUSE, 10048},
        {EADDRNOTAVAIL, 10049},
        {ENETDOWN, 10050},
        {ENETUNREACH, 10051},
        {ECONNABORTED, 10053},
        {ECONNRESET, 10054},
        {EPIPE, 10054},
        {ENOBUFS, 10055},
        {ENOTCONN, 10057},
        {ESHUTDOWN, 10058},
        {ETIMEDOUT, 10060},
        {ECONNREFUSED, 10061},
        {EHOSTUNREACH, 10065},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rtl::WinsockCodeFromErrno(c.errnoValue), c.want) << c.errnoValue;
}

// Resolver results are EAI_ values, a numbering separate from errno, hence a conversion of their
// own; only 0 means success in both.
TEST(WinsockCodes, ResolverFailuresMapToTheHostCodes) {
    EXPECT_EQ(rtl::WinsockCodeFromResolver(0), 0);
    EXPECT_EQ(rtl::WinsockCodeFromResolver(EAI_NONAME), 11001);
    EXPECT_EQ(rtl::WinsockCodeFromResolver(EAI_AGAIN), 11002);
    EXPECT_EQ(rtl::WinsockCodeFromResolver(EAI_FAIL), 11003);
}

}  // namespace
}  // namespace zelt
