// Scripted sign-on replies over the test host.
#include "SignonHost.h"

#include <stdlib.h>

#include <algorithm>
#include <filesystem>

#include "broker/HashPad.h"
#include "platform/registry/Registry.h"

namespace zelt::test {

namespace {

// Decrypt gives an optional. Text it can't turn back is recorded as "<not scrambled>", so a client
// that sends plain text fails the test's comparison instead of stopping the handler.
std::string Unscrambled(const std::string& text) { return Decrypt(text).value_or("<not scrambled>"); }

std::string Upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// A call with no parameter and one with an empty parameter read the same here; a caller that must
// tell them apart looks at Params itself, as the setup handler does.
std::string Param0(const devserver::Request& Request) {
    return Request.Params.empty() ? std::string() : Request.Params[0].Value;
}

}  // namespace

// The handlers capture this and use FLock, FScript and FSeen. FHost is declared after those three,
// so it is destroyed before them; keep that order.
TSignonHost::TSignonHost() {
    // Builds a handler for a list field of the script. The field is read at the time of the call,
    // so a later Script() changes the next reply. It is captured by value because this local is
    // gone once the constructor ends.
    auto lines = [this](std::vector<std::string> THostScript::*field) {
        return [this, field](const devserver::Request&) {
            std::lock_guard lock(FLock);
            return devserver::Reply::Lines(FScript.*field);
        };
    };
    FHost.On("YKS SIGNON SETUP", [this](const devserver::Request& request) {
        std::lock_guard lock(FLock);
        if (!request.Params.empty()) {
            std::string sent = Param0(request);
            // "-35^" and the scrambled security phrase, or the scrambled identity
            if (sent.rfind("-35^", 0) == 0)
                FSeen.SetupParams.push_back("-35^" + Unscrambled(sent.substr(4)));
            else
                FSeen.SetupParams.push_back(Unscrambled(sent));
        } else {
            // One entry is kept per call, so a setup call without a parameter still shows in the
            // list.
            FSeen.SetupParams.push_back("<none>");
        }
        return devserver::Reply::Lines(FScript.SetupLines);
    });
    FHost.On("YKS AV CODE", [this](const devserver::Request& request) { return AVCode(request); });
    FHost.On("YKS GET USER INFO", lines(&THostScript::UserInfo));
    FHost.On("JQW GET BROKER INFO", [this](const devserver::Request&) {
        std::lock_guard lock(FLock);
        return devserver::Reply::Text(FScript.BrokerTimeout);
    });
    FHost.On("YKS DIVISION GET", lines(&THostScript::Divisions));
    FHost.On("YKS DIVISION SET", [this](const devserver::Request& request) {
        std::lock_guard lock(FLock);
        FSeen.DivisionsSet.push_back(Param0(request));
        return devserver::Reply::Text(FScript.DivisionSetReply);
    });
    FHost.On("JQW CREATE CONTEXT",
             [this](const devserver::Request& request) { return CreateContext(request); });
    FHost.On("JQW IM HERE", [this](const devserver::Request& request) {
        std::lock_guard lock(FLock);
        FSeen.PulseVersions.push_back(request.Version);
        // Holds the count of the latest pulse alone. It starts at -1, so 0 means a pulse did come
        // and carried no parameters.
        FSeen.PulseParamCount = static_cast<int>(request.Params.size());
        return devserver::Reply::Text("1");
    });
    FHost.On("YKS CVC", [this](const devserver::Request& request) {
        std::lock_guard lock(FLock);
        std::vector<std::string> parts;
        std::string sent = Param0(request);
        size_t start = 0;
        // The codes are scrambled one by one and joined with carets, so the split comes before the
        // unscrambling. For "a^b^c" start goes 0, 2, 4 and gives three parts; an empty parameter
        // gives one. At the last part caret is npos, and the overlong length makes substr take the
        // rest.
        for (;;) {
            size_t caret = sent.find('^', start);
            parts.push_back(Unscrambled(sent.substr(start, caret - start)));
            if (caret == std::string::npos) break;
            start = caret + 1;
        }
        FSeen.CVC.push_back(parts);
        return devserver::Reply::Lines(FScript.CVCReply);
    });
    FHost.On("YKS AV HELP", [this](const devserver::Request&) {
        std::lock_guard lock(FLock);
        return devserver::Reply::Text(FScript.AVHelp);
    });
    // Takes no lock, as it uses neither the script nor the record.
    FHost.On("YKS INTRO MSG", [](const devserver::Request&) {
        return devserver::Reply::Lines({"Welcome to the development host.",
                                        "See https://ostrel.test/help for help."});
    });
    FHost.On("YKS GET TOKEN", [this](const devserver::Request&) {
        std::lock_guard lock(FLock);
        return devserver::Reply::Text(FScript.NewToken);
    });
    FHost.On("YKS GET CCOW TOKEN", lines(&THostScript::CCOWToken));
    FHost.On("YKS CCOW VAULT PARAM", lines(&THostScript::VaultParam));
}

devserver::Reply TSignonHost::AVCode(const devserver::Request& Request) {
    std::lock_guard lock(FLock);
    std::string sent = Param0(Request);
    // A token arrives as it is, so it is looked up before any unscrambling. What was sent is
    // recorded ahead of the reply on both paths, so Seen() shows it even when AVCodeReply decides
    // the answer.
    if (FScript.Tokens.count(sent)) {
        FSeen.AVCodes.push_back(sent);
        if (FScript.AVCodeReply) return devserver::Reply::Lines(*FScript.AVCodeReply);
        return devserver::Reply::Lines(FScript.SignedOnReply);
    }
    std::string codes = Unscrambled(sent);
    FSeen.AVCodes.push_back(codes);
    if (FScript.AVCodeReply) return devserver::Reply::Lines(*FScript.AVCodeReply);
    // Both sides are put in upper case, so codes typed in lower case match too.
    if (Upper(codes) == Upper(FScript.AccessCode + ";" + FScript.VerifyCode))
        return devserver::Reply::Lines(FScript.SignedOnReply);
    return devserver::Reply::Lines(
        {"0", "0", "0", "Not a valid ACCESS CODE/VERIFY CODE pair.", "0", "0"});
}

devserver::Reply TSignonHost::CreateContext(const devserver::Request& Request) {
    std::lock_guard lock(FLock);
    std::string name = Unscrambled(Param0(Request));
    FSeen.Contexts.push_back(name);
    // Checked first: a name in both sets gets the error. By default "QB FORBIDDEN" gives the
    // error, "QB OTHER" gives "1" and an unknown name "0".
    if (FScript.ForbiddenContexts.count(name))
        return devserver::Reply::Error("The user does not have access to option \"" + name + "\".");
    return devserver::Reply::Text(FScript.Contexts.count(name) ? "1" : "0");
}

// Change runs with FLock held, so a reply sees the script wholly before or wholly after it. It
// must not call Script() or Seen() on this host: the mutex is not recursive.
void TSignonHost::Script(const std::function<void(THostScript&)>& Change) {
    std::lock_guard lock(FLock);
    Change(FScript);
}

// Returns a copy, which later calls to the host don't alter.
THostSeen TSignonHost::Seen() const {
    std::lock_guard lock(FLock);
    return FSeen;
}

// Taken from the host's own call list and not from FSeen, so it also covers procedures that leave
// nothing in THostSeen, such as "YKS AV HELP".
std::vector<std::string> TSignonHost::CallNames() const {
    std::vector<std::string> names;
    for (const devserver::CallRecord& record : FHost.Calls()) names.push_back(record.Name);
    return names;
}

int TSignonHost::Count(const std::string& Name) const {
    std::vector<std::string> names = CallNames();
    return static_cast<int>(std::count(names.begin(), names.end(), Name));
}

TTempRegistry::TTempRegistry() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zelt-broker-XXXXXX").string();
    // mkdtemp writes the folder's real name over the six X's, so it needs the string's own buffer.
    // If it fails, FFolder stays empty and the destructor removes nothing.
    if (mkdtemp(pattern.data())) FFolder = pattern;
    rtl::SetRegistryFolder(FFolder);
}

TTempRegistry::~TTempRegistry() {
    std::error_code ignored;
    // With an error_code, a folder that can't be removed is reported there and not thrown out of
    // the destructor.
    if (!FFolder.empty()) std::filesystem::remove_all(FFolder, ignored);
}

}  // namespace zelt::test
