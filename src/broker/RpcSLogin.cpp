// The silent sign-on road, the user's information, and programs started with a hand-off.
#include "broker/RpcSLogin.h"

#include <vector>

#include "broker/Hash.h"
#include "broker/MFunStr.h"
#include "broker/SelDiv.h"
#include "platform/rtl/SysUtils.h"
#include "platform/shell/Shell.h"

namespace zelt {

int64_t StartProgProcessId = 0;

namespace {

// Why "YKS AV CODE" refused the user.
void SetFailureText(TOstrelLogin& LogIn, const rtl::TStrings& Lines) {
    if (LineOf(Lines, 2) == "1")
        LogIn.ErrorText = "Expired Verify Code";
    else if (LineOf(Lines, 0) != "0" && !LineOf(Lines, 3).empty())
        LogIn.ErrorText = LineOf(Lines, 3);
    else
        LogIn.ErrorText = "Invalid Access/Verify Codes";
}

bool CheckedCodeReply(TRPCBroker& Broker, const std::string& Parameter) {
    rtl::TStringList lines;
    std::string sent = Parameter;
    CallLiterals(Broker, "YKS AV CODE", {sent}, lines);
    WipeText(sent);
    // Only a user's entry number signs on: an empty, malformed or "0"-like line 0 does not.
    if (IsValidRUR(LineOf(lines, 0))) {
        Broker.LogIn().RUR = LineOf(lines, 0);
        return true;
    }
    SetFailureText(Broker.LogIn(), lines);
    return false;
}

// The program and its arguments, split at blanks outside double quotes.
std::vector<std::string> SplitCommandLine(const std::string& Line) {
    std::vector<std::string> words;
    std::string word;
    bool quoted = false, inWord = false;
    for (char c : Line) {
        if (c == '"') {
            quoted = !quoted;
            inWord = true;
        } else if ((c == ' ' || c == '\t') && !quoted) {
            if (inWord) words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord) words.push_back(word);
    return words;
}

}  // namespace

bool ValidAVCodes(TRPCBroker& SLBroker) {
    TOstrelLogin& logIn = SLBroker.LogIn();
    std::string codes = logIn.AccessCode + ";" + logIn.VerifyCode;
    std::string scrambled = ScrambleAndWipe(codes);
    bool valid = CheckedCodeReply(SLBroker, scrambled);
    WipeText(scrambled);
    return valid;
}

bool ValidAppHandle(TRPCBroker& SLBroker) {
    return CheckedCodeReply(SLBroker, SLBroker.LogIn().LogInHandle);
}

bool ValidNTToken(TRPCBroker&) { return false; }

void GetUserInfo(TRPCBroker& ConnectedBroker) {
    try {
        rtl::TStringList lines;
        CallLiterals(ConnectedBroker, "YKS GET USER INFO", {}, lines);
        if (lines.Count() < 1) return;
        TOstrelUser& user = ConnectedBroker.User();
        user.RUR = LineOf(lines, 0);
        user.Name = LineOf(lines, 1);
        user.StandardName = LineOf(lines, 2);
        user.Division = LineOf(lines, 3);
        user.Title = LineOf(lines, 4);
        user.ServiceSection = LineOf(lines, 5);
        user.Language = LineOf(lines, 6);
        user.DTime = LineOf(lines, 7);
        user.Qpid = LineOf(lines, 8);
    } catch (const rtl::Exception&) {
        // the user's details are a convenience; sign-on stands without them
    }
}

bool SilentLogIn(TRPCBroker& SLBroker) {
    TOstrelLogin& logIn = SLBroker.LogIn();
    try {
        rtl::TStringList setup;
        CallLiterals(SLBroker, "YKS SIGNON SETUP", {}, setup);
        logIn.DomainName.clear();
        logIn.IsProductionAccount = false;
        if (setup.Count() > 7) {
            logIn.DomainName = setup[6];
            logIn.IsProductionAccount = setup[7] == "1";
        }
        if (setup.Count() > 5 && setup[5] == "1") {
            GetUserInfo(SLBroker);
            return true;
        }
        bool signedOn = false;
        switch (logIn.Mode) {
            case lmAVCodes: signedOn = ValidAVCodes(SLBroker); break;
            case lmAppHandle: signedOn = ValidAppHandle(SLBroker); break;
            case lmNTToken: signedOn = ValidNTToken(SLBroker); break;
        }
        if (signedOn && !SLBroker.Contextor() && MultDiv(SLBroker)) {
            if (logIn.PromptDiv) {
                signedOn = SelectDivision(logIn.DivLst, SLBroker);
            } else if (!logIn.Division.empty()) {
                signedOn = SetDiv(logIn.Division, SLBroker);
            } else if (std::vector<std::string> divisions = DivisionLines(logIn.DivLst);
                       divisions.size() == 1) {
                // one division to choose from is no choice: take it
                signedOn = SetDiv(MFunStr::Piece(divisions.front(), "^", 3), SLBroker);
            } else {
                signedOn = false;
                logIn.ErrorText = "No Division Selected";
            }
        }
        if (signedOn) GetUserInfo(SLBroker);
        return signedOn;
    } catch (const std::exception& error) {
        if (logIn.ErrorText.empty()) logIn.ErrorText = error.what();
        return false;
    }
}

bool StartProgSLogin(const std::string& ProgLine, TRPCBroker* ConnectedBroker, int) {
    std::string line = ProgLine;
    if (ConnectedBroker) {
        line += " s=" + ConnectedBroker->Server() +
                " p=" + std::to_string(ConnectedBroker->ListenerPort()) +
                " h=" + GetAppHandle(*ConnectedBroker) +
                " d=" + ConnectedBroker->User().Division;
    }
    std::vector<std::string> words = SplitCommandLine(line);
    if (words.empty()) return false;
    std::string program = words.front();
    words.erase(words.begin());
    int64_t pid = 0;
    if (!rtl::StartDetachedProcess(program, words, {}, &pid)) return false;
    StartProgProcessId = pid;
    return true;
}

}  // namespace zelt
