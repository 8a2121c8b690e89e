// A test host that answers the sign-on procedures from a script the test sets: codes that sign
// on, the replies of each procedure, divisions, contexts, hand-off tokens. What the client sent
// in the clear (after unscrambling) is kept for the tests to look at.
#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "support/host/TestHost.h"

namespace zelt::test {

struct THostScript {
    std::vector<std::string> SetupLines = {"OSTREL DEV", "ROU", "VAH", "/dev/null", "5", "0",
                                           "dev.ostrel.test", "0"};
    std::string AccessCode = "ADA1234";
    std::string VerifyCode = "ADA1234!!";
    // The reply to codes that match; a reply set here answers every "YKS AV CODE" instead.
    std::vector<std::string> SignedOnReply = {"42", "0", "0", "", "0", "0"};
    std::optional<std::vector<std::string>> AVCodeReply;
    std::set<std::string> Tokens = {"T0KEN-42"};  // hand-off tokens that sign on
    std::vector<std::string> UserInfo = {"42", "MOSS,ADA", "Ada Moss", "610", "Physician",
                                         "Medicine", "English", "300", "P-42"};
    std::string BrokerTimeout = "180";
    std::vector<std::string> Divisions = {"0"};
    std::string DivisionSetReply = "1";
    std::set<std::string> Contexts = {"", "QB ZELT GUI CHART", "QB OTHER"};
    std::set<std::string> ForbiddenContexts = {"QB FORBIDDEN"};
    std::vector<std::string> CVCReply = {"0"};
    std::string AVHelp = "Codes are 8 to 20 characters.";
    std::string NewToken = "T0KEN-43";
    std::vector<std::string> CCOWToken = {"CCOW-TOKEN-1", "dev.ostrel.test"};
    std::vector<std::string> VaultParam = {"PASS", "CODE"};
};

// What the host received, in the clear.
struct THostSeen {
    std::vector<std::string> SetupParams;    // "YKS SIGNON SETUP" parameter, unscrambled
    std::vector<std::string> AVCodes;        // "YKS AV CODE": codes or the token, unscrambled
    std::vector<std::string> Contexts;       // "JQW CREATE CONTEXT", unscrambled
    std::vector<std::string> DivisionsSet;
    std::vector<std::vector<std::string>> CVC;  // old, new, confirm, unscrambled
    std::vector<std::string> PulseVersions;  // versions of "JQW IM HERE"
    int PulseParamCount = -1;
};

class TSignonHost {
public:
    TSignonHost();

    int Port() const { return FHost.Port(); }
    devserver::TestHost& Host() { return FHost; }

    void Script(const std::function<void(THostScript&)>& Change);
    THostSeen Seen() const;
    // The names of the calls received, in order.
    std::vector<std::string> CallNames() const;
    int Count(const std::string& Name) const;

private:
    devserver::Reply AVCode(const devserver::Request& Request);
    devserver::Reply CreateContext(const devserver::Request& Request);

    mutable std::mutex FLock;
    THostScript FScript;
    THostSeen FSeen;
    devserver::TestHost FHost;
};

// A folder for the settings store that goes with the test.
class TTempRegistry {
public:
    TTempRegistry();
    ~TTempRegistry();

private:
    std::string FFolder;
};

}  // namespace zelt::test
