// The broker's error: what failed (Action), a numeric code and its mnemonic.
#pragma once

#include <string>

#include "platform/rtl/Exceptions.h"

namespace zelt {

// The broker's own codes.
constexpr int BrokerErrNoHeap = 20001;
constexpr int BrokerErrServer = 20002;  // error reported by the server
constexpr int BrokerErrSignOn = 20004;  // sign-on not completed
constexpr int BrokerErrConnectionList = 20005;
constexpr int BrokerErrNoRpcVersion = 20006;
constexpr int BrokerErrBadReads = 20008;  // repeated incomplete reads on the server
constexpr int BrokerErrExeNoMemory = 20100;
constexpr int BrokerErrExeNoFile = 20102;
constexpr int BrokerErrExeNoPath = 20103;
constexpr int BrokerErrExeShare = 20105;
constexpr int BrokerErrExeSeparateData = 20106;
constexpr int BrokerErrExeLowMemory = 20108;
constexpr int BrokerErrExeWindowsVersion = 20110;
constexpr int BrokerErrExeInvalid = 20111;
constexpr int BrokerErrExeOtherSystem = 20112;
constexpr int BrokerErrRpcNotRegistered = 20201;

class EBrokerError : public rtl::Exception {
public:
    explicit EBrokerError(const std::string& message, const std::string& action = {}, int code = 0,
                          const std::string& mnemonic = {})
        : rtl::Exception(message), FAction(action), FCode(code), FMnemonic(mnemonic) {}

    const std::string& Action() const { return FAction; }
    void SetAction(const std::string& value) { FAction = value; }
    int Code() const { return FCode; }
    void SetCode(int value) { FCode = value; }
    const std::string& Mnemonic() const { return FMnemonic; }
    void SetMnemonic(const std::string& value) { FMnemonic = value; }

private:
    std::string FAction;
    int FCode;
    std::string FMnemonic;
};

// The Windows Sockets name of a code that has one, the broker's text for its own codes, else
// the code in decimal.
std::string BrokerErrorMnemonic(int code);
// The error as the socket layer raises it: "Error encountered." CR LF "Function was: " Action
// CR LF "Error was: " mnemonic.
EBrokerError MakeBrokerError(const std::string& action, int code);

}  // namespace zelt
