// Mnemonics and the message of the broker's error.
#include "broker/EBrokerError.h"

#include "platform/net/Winsock.h"

namespace zelt {

namespace {

// One row of the fallback texts, keyed by error code; Text points to a literal and is not owned.
struct TBrokerText {
    int Code;
    const char* Text;
};

// Searched from the top, so the first row with a code wins and a second row with the same code
// would never be reached.
constexpr TBrokerText BrokerTexts[] = {
    {BrokerErrNoHeap, "Insufficient Heap"},
    {BrokerErrServer, "M Error - Use ^ZOVR"},
    {BrokerErrSignOn, "Sign-on was not completed."},
    {BrokerErrConnectionList, "BrokerConnections list could not be created"},
    {BrokerErrNoRpcVersion, "RpcVersion cannot be empty.\rDefault is 0 (zero)."},
    {BrokerErrBadReads, "Server unable to read input data correctly."},
    {BrokerErrExeNoMemory,
     "System was out of memory, executable file was corrupt, or relocations were invalid."},
    {BrokerErrExeNoFile, "File was not found."},
    {BrokerErrExeNoPath, "Path was not found."},
    {BrokerErrExeShare,
     "Attempt was made to dynamically link to a task, or there was a sharing or network-protection "
     "error."},
    {BrokerErrExeSeparateData, "Library required separate data segments for each task."},
    {BrokerErrExeLowMemory, "There was insufficient memory to start the application."},
    {BrokerErrExeWindowsVersion, "Windows version was incorrect."},
    {BrokerErrExeInvalid,
     "Executable file was invalid. Either it was not a Windows application or there was an error "
     "in the .EXE image."},
    {BrokerErrExeOtherSystem, "Application was designed for a different operating system."},
    {BrokerErrRpcNotRegistered, "Remote procedure not registered to application."},
};

}  // namespace

std::string BrokerErrorMnemonic(int code) {
    // Winsock names take precedence over the table. A code found in neither comes back as its
    // decimal digits, so the result is never empty.
    std::string name = rtl::WinsockCodeName(code);
    if (!name.empty()) return name;
    for (const TBrokerText& entry : BrokerTexts)
        if (entry.Code == code) return entry.Text;
    return std::to_string(code);
}

EBrokerError MakeBrokerError(const std::string& action, int code) {
    // Looked up once, so the message and the separate mnemonic argument agree. The error is
    // returned, not thrown. For action X and mnemonic Y the message has three lines: "Error
    // encountered.", "Function was: X" and "Error was: Y".
    std::string mnemonic = BrokerErrorMnemonic(code);
    return EBrokerError(
        "Error encountered.\r\nFunction was: " + action + "\r\nError was: " + mnemonic, action,
        code, mnemonic);
}

}  // namespace zelt
