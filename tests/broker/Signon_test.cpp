// Sign-on against a scripted host: the silent road with codes and hand-off tokens, the window
// road with the window's logic driven as a user would, divisions, and the shared user context.
#include <gtest/gtest.h>

#include "BrokerFixture.h"
#include "broker/EBrokerError.h"
#include "broker/Loginfrm.h"
#include "broker/QvzSid.h"
#include "broker/RpcSLogin.h"
#include "broker/SelDiv.h"
#include "broker/VCEdit.h"
#include "platform/shell/Shell.h"

#include <unistd.h>

namespace zelt::test {
namespace {

// The size test comes first because text.size() - end.size() is unsigned: with a text shorter than
// end it would wrap to a huge position and compare would throw out_of_range.
bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Connects; answers whether the broker signed on (a sign-on error is caught).
bool TryConnect(TRPCBroker& broker) {
    try {
        broker.SetConnected(true);
    } catch (const EBrokerError& error) {
        // Another code is recorded as a test failure but does not stop the test. An exception of
        // another type is not caught here and ends it.
        EXPECT_EQ(error.Code(), 20004) << error.Message();
    }
    // Read from the broker and not from whether an exception came, so a sign-on that fails without
    // throwing also answers false.
    return broker.Connected();
}

// What the windows were asked to show, and the answers a test gives them.
struct TWindowsSeen {
    // The lists grow in call order and are compared whole, which also shows that no extra window
    // came. Tests that compare whole lists inside a loop assign FSeen = {} at the end of each
    // round.
    std::vector<std::string> Errors;
    std::vector<std::string> Messages;
    std::vector<std::vector<std::string>> SignonMessages;
    std::vector<std::vector<std::string>> DivisionItems;
    // Index of the preselected entry in the list stored at the same place in DivisionItems, or -1
    // when no division is marked as the default.
    std::vector<int> DivisionSelected;
    std::vector<std::string> OldCodesForChange;
    int SignonWindows = 0;
};

// Plays the user at the windows. The callbacks hold this and read the fixture's fields when they
// run, so a test may still set FDivisionChoice or FChangeSucceeds after UseWindows, as long as it
// does so before connecting.
class Signon : public BrokerFixture {
protected:
    // The sign-on window types each pair of codes in turn and presses OK, or Cancel when the
    // pairs run out.
    void UseWindows(std::vector<std::pair<std::string, std::string>> typed,
                    bool changeTicked = false) {
        // Kept in the fixture because the callback runs later, during SetConnected, when the
        // parameter is gone.
        FTyped = std::move(typed);
        TSignonWindows windows;
        windows.SignOn = [this, changeTicked](TRPCBroker& broker, const TSignonSetup& setup) {
            ++FSeen.SignonWindows;
            FSetup = setup;
            // Taken by reference, so that the wiping SubmitSignonCodes does to its arguments is
            // seen in FTyped. A submitted pair is empty afterwards, and another sign-on needs a
            // new call of UseWindows.
            for (auto& [access, verify] : FTyped) {
                TSignonOutcome outcome = SubmitSignonCodes(broker, access, verify, changeTicked);
                EXPECT_EQ(access, "");  // the window's codes are wiped
                EXPECT_EQ(verify, "");
                // KeepOpen goes on to the next pair. Any other outcome closes the window at once
                // and leaves the later pairs unsent; only SignedOn answers true.
                if (outcome != TSignonOutcome::KeepOpen) return outcome == TSignonOutcome::SignedOn;
            }
            // Reached with no pairs at all, or when each pair left the window open.
            CancelSignon(broker);
            return false;
        };
        windows.ErrorWindow = [this](const std::string&, const std::string& text) {
            FSeen.Errors.push_back(text);
        };
        windows.Message = [this](const std::string& text, bool) { FSeen.Messages.push_back(text); };
        windows.SignonMessage = [this](const std::vector<std::string>& lines) {
            FSeen.SignonMessages.push_back(lines);
        };
        windows.SelectDivision = [this](const std::vector<std::string>& items, int selected,
                                        std::string& chosen) {
            FSeen.DivisionItems.push_back(items);
            FSeen.DivisionSelected.push_back(selected);
            // An empty FDivisionChoice plays a user who closes the division window without
            // choosing: chosen stays empty and the answer is false.
            chosen = FDivisionChoice;
            return !chosen.empty();
        };
        windows.ChangeVerifyCode = [this](TVCEdit& editor) {
            // Recorded through the editor, which shows that the change window receives the verify
            // code just typed although the sign-on window's own copy is wiped.
            FSeen.OldCodesForChange.push_back(editor.OldVC());
            return FChangeSucceeds;
        };
        SetSignonWindows(std::move(windows));
    }
    std::unique_ptr<TRPCBroker> NewWindowBroker() {
        auto broker = NewBroker();
        // Takes away the codes NewBroker provides, so the broker cannot sign on silently and has
        // to turn to the sign-on window.
        broker->SetAccessVerifyCodes({});
        return broker;
    }

    // Access and verify code of each try, in the order they are typed.
    std::vector<std::pair<std::string, std::string>> FTyped;
    TWindowsSeen FSeen;
    TSignonSetup FSetup;
    std::string FDivisionChoice;
    bool FChangeSucceeds = true;
};

// ---- The silent road

TEST_F(Signon, OnlyAUserNumberInLineZeroSignsOn) {
    struct Case { std::vector<std::string> reply; bool want; };
    // Line zero has to be a plain positive whole number without a leading zero: "42" and "7" pass,
    // "1 " fails for its trailing blank, "-1" for its sign and "7x" for its letter.
    const Case cases[] = {
        {{"42", "0", "0", "", "0", "0"}, true},
        {{"7", "0", "0", "", "0", "0"}, true},
        {{"0", "0", "0", "bad", "0", "0"}, false},
        {{"00", "0", "0", "", "0", "0"}, false},   // sorts after "0" but is no user
        {{"0 ", "0", "0", "", "0", "0"}, false},
        {{"1 ", "0", "0", "", "0", "0"}, false},
        {{"-1", "0", "0", "", "0", "0"}, false},
        {{"abc", "0", "0", "", "0", "0"}, false},
        {{"7x", "0", "0", "", "0", "0"}, false},
        {{""}, false},
        {{}, false},                                // an empty reply
    };
    for (const Case& c : cases) {
        FHost.Script([&](THostScript& script) { script.AVCodeReply = c.reply; });
        // A new broker for each case, so that a session from an earlier case cannot decide the
        // answer.
        auto broker = NewBroker();
        // The reply's first line labels a failed check; the empty reply has none to read, hence
        // the placeholder.
        EXPECT_EQ(TryConnect(*broker), c.want) << (c.reply.empty() ? "<empty>" : c.reply[0]);
    }
}

TEST_F(Signon, AHandOffTokenGoesAsItIs) {
    struct Case { const char* rur; bool want; };
    // The token road judges line zero as strictly as the code road: "712" is a user, "07" is
    // refused for its leading zero.
    const Case cases[] = {{"7", true}, {"712", true}, {"0", false}, {"07", false}};
    for (const Case& c : cases) {
        FHost.Script([&](THostScript& script) {
            script.SignedOnReply = {c.rur, "0", "0", "", "0", "0"};
        });
        auto broker = NewTokenBroker();
        EXPECT_EQ(TryConnect(*broker), c.want) << c.rur;
        // Checked for refused tokens too, since the token must reach the host unchanged whatever
        // the reply. back() picks this round's entry even if earlier ones are still in the list.
        EXPECT_EQ(FHost.Seen().AVCodes.back(), "T0KEN-42");
    }
}

TEST_F(Signon, SilentFailuresSayWhy) {
    struct Case { std::vector<std::string> reply; const char* want; };
    // A "1" at index 2 means an expired verify code and wins over the host's text. Otherwise a
    // line zero of exactly "0" gives the fixed reason and drops the host's text, while "00" passes
    // "Account locked." on. An empty reply is treated like "0".
    const Case cases[] = {
        {{"0", "0", "1", "expired", "0", "0"}, "Expired Verify Code"},
        {{"0", "0", "0", "Not a valid pair.", "0", "0"}, "Invalid Access/Verify Codes"},
        {{"00", "0", "0", "Account locked.", "0", "0"}, "Account locked."},
        {{}, "Invalid Access/Verify Codes"},
    };
    for (const Case& c : cases) {
        FHost.Script([&](THostScript& script) { script.AVCodeReply = c.reply; });
        auto broker = NewBroker();
        EXPECT_FALSE(TryConnect(*broker));
        EXPECT_EQ(broker->LogIn().ErrorText, c.want);
        // The line feed in the expected end shows that the reason stands alone on the last line of
        // the error text.
        EXPECT_TRUE(EndsWith(broker->RPCBError(), std::string("\n") + c.want)) << broker->RPCBError();
    }
}

TEST_F(Signon, SetupLineFiveSignsOnWithoutCodes) {
    FHost.Script([](THostScript& script) {
        // The "1" at index 5 lets the sign-on through without a code call. The reply stops there,
        // so the lines at index 6 and 7 must not be counted on.
        script.SetupLines = {"OSTREL DEV", "ROU", "VAH", "/dev/null", "5", "1"};
    });
    auto broker = NewBroker();
    EXPECT_TRUE(TryConnect(*broker));
    // The broker does hold codes here; the zero shows that they were not sent.
    EXPECT_EQ(FHost.Count("YKS AV CODE"), 0);
    EXPECT_EQ(broker->LogIn().DomainName, "");   // six lines carry no domain
    // The user is filled in on this road too, although no code call was made.
    EXPECT_EQ(broker->User().Name, "MOSS,ADA");
}

TEST_F(Signon, DomainAndProductionMarkComeWithMoreThanSevenLines) {
    // Only the production mark at index 7 is changed. The domain expected below comes from the
    // script's default lines, in contrast to the six-line reply above, which gives an empty one.
    FHost.Script([](THostScript& script) { script.SetupLines[7] = "1"; });
    auto broker = NewBroker();
    ASSERT_TRUE(TryConnect(*broker));
    EXPECT_EQ(broker->LogIn().DomainName, "dev.ostrel.test");
    EXPECT_TRUE(broker->LogIn().IsProductionAccount);
}

TEST_F(Signon, UserInformationFillsTheUser) {
    // With the last line gone the reply is one short, and Qpid must come out empty instead of
    // being read past the end.
    FHost.Script([](THostScript& script) { script.UserInfo.pop_back(); });  // eight lines
    auto broker = NewBroker();
    ASSERT_TRUE(TryConnect(*broker));
    const TOstrelUser& user = broker->User();
    EXPECT_EQ(user.RUR, "42");
    EXPECT_EQ(user.StandardName, "Ada Moss");
    EXPECT_EQ(user.Division, "610");
    EXPECT_EQ(user.Title, "Physician");
    EXPECT_EQ(user.ServiceSection, "Medicine");
    EXPECT_EQ(user.Language, "English");
    EXPECT_EQ(user.DTime, "300");
    EXPECT_EQ(user.Qpid, "");
}

TEST_F(Signon, SilentDivisionChoice) {
    // A count line, then one line per division: number, name and station, with a fourth piece of 1
    // on the default division.
    const std::vector<std::string> two = {"2", "1^NORTH CLINIC^610^1", "2^SOUTH CLINIC^620"};
    struct Case {
        std::vector<std::string> divisions;
        std::string given;           // LogIn.Division
        bool prompt;
        std::string setReply;
        bool want;
        std::string sent;            // station sent with "YKS DIVISION SET"
        std::string error;
    };
    // With two divisions and no choice the sign-on fails before any station is sent, even though
    // 610 is marked as the default. A single division is taken and sent without asking, and a
    // count of "0" signs on with nothing sent.
    const Case cases[] = {
        {two, "620", false, "1", true, "620", ""},
        {two, "620", false, "0", false, "620", "Invalid Division"},  // refused: no session
        {two, "", false, "1", false, "", "No Division Selected"},
        {{"1", "1^NORTH CLINIC^610^1"}, "", false, "1", true, "610", ""},  // the only one
        {two, "", true, "1", true, "620", ""},                             // the window's
        {{"0"}, "", false, "1", true, "", ""},
    };
    for (const Case& c : cases) {
        // The codes go the silent road here, but the prompting case still needs the SelectDivision
        // callback.
        UseWindows({});
        FDivisionChoice = "(620) SOUTH CLINIC";
        FHost.Script([&](THostScript& script) {
            script.Divisions = c.divisions;
            script.DivisionSetReply = c.setReply;
        });
        // The list may still hold stations from earlier rounds. The size taken here tells a
        // station sent in this round from one left over.
        size_t before = FHost.Seen().DivisionsSet.size();
        auto broker = NewBroker();
        // Has to be set before connecting, because the division is settled during SetConnected.
        broker->LogIn().Division = c.given;
        broker->LogIn().PromptDiv = c.prompt;
        EXPECT_EQ(TryConnect(*broker), c.want) << c.given << " " << c.prompt;
        std::vector<std::string> sent = FHost.Seen().DivisionsSet;
        // When the list did not grow, no station was sent, and the comparison is made with an
        // empty text.
        EXPECT_EQ(sent.size() > before ? sent.back() : "", c.sent) << c.given << " " << c.prompt;
        if (!c.error.empty()) {
            EXPECT_EQ(broker->LogIn().ErrorText, c.error);
        }
        // Only the prompting case may open the division window. The reset below keeps the count to
        // a single round.
        EXPECT_EQ(FSeen.DivisionItems.size(), c.prompt ? 1u : 0u);
        FSeen = {};
    }
}

// ---- The window road

TEST_F(Signon, WrongCodesKeepTheWindowOpenForAnotherTry) {
    // The second pair is the accepted pair in lower case, so this also shows that the case of the
    // letters does not matter.
    UseWindows({{"ADA1234", "WRONG"}, {"ada1234", "ada1234!!"}});
    auto broker = NewWindowBroker();
    EXPECT_TRUE(TryConnect(*broker));
    // Two tries but one window: both pairs are submitted within a single call of the SignOn
    // callback.
    EXPECT_EQ(FSeen.SignonWindows, 1);
    EXPECT_EQ(FSeen.Errors, std::vector<std::string>{"Not a valid ACCESS CODE/VERIFY CODE pair."});
    EXPECT_EQ(FHost.Seen().AVCodes.size(), 2u);
    EXPECT_EQ(FSetup.Server, "OSTREL DEV");
    EXPECT_EQ(FSetup.Port, "/dev/null");
    // Without a security phrase the first setup parameter is the logon identity; the next test
    // shows what takes its place.
    EXPECT_EQ(FHost.Seen().SetupParams.front(), GetNTLogonSid());
}

TEST_F(Signon, TheSecurityPhraseGoesInsteadOfTheLogonIdentity) {
    UseWindows({{"ADA1234", "ADA1234!!"}});
    auto broker = NewWindowBroker();
    broker->SetSecurityPhrase("kestrel");
    ASSERT_TRUE(TryConnect(*broker));
    // The phrase travels behind the prefix "-35^" in the same parameter that otherwise carries the
    // logon identity.
    EXPECT_EQ(FHost.Seen().SetupParams.front(), "-35^kestrel");
}

TEST_F(Signon, CancelEndsTheSignOn) {
    // No pairs, so the scripted window cancels as soon as it is shown.
    UseWindows({});
    auto broker = NewWindowBroker();
    EXPECT_FALSE(TryConnect(*broker));
    EXPECT_TRUE(EndsWith(broker->RPCBError(), "User Cancelled Login Process")) << broker->RPCBError();
    // A cancelled sign-on must also give up the connection that was opened for it.
    EXPECT_EQ(broker->Socket(), -1);
}

TEST_F(Signon, ARefusedSignOnClosesTheWindow) {
    FHost.Script([](THostScript& script) {
        // The "1" at index 1 sets this reply apart from the plain refusals of the silent tests: it
        // ends the sign-on instead of leaving the window open.
        script.AVCodeReply = std::vector<std::string>{"0", "1", "0", "Account disabled.", "0", "0"};
    });
    // The second pair is there to stay unused; a window kept open would send it and raise the
    // count below to 2.
    UseWindows({{"ADA1234", "ADA1234!!"}, {"ADA1234", "ADA1234!!"}});
    auto broker = NewWindowBroker();
    EXPECT_FALSE(TryConnect(*broker));
    EXPECT_EQ(FSeen.Errors, std::vector<std::string>{"Account disabled."});
    EXPECT_EQ(FHost.Count("YKS AV CODE"), 1);  // no second try
    EXPECT_TRUE(EndsWith(broker->RPCBError(), "\nAccount disabled."));
}

TEST_F(Signon, AnExpiredVerifyCodeIsChangedFirst) {
    for (bool changed : {true, false}) {
        FHost.Script([](THostScript& script) {
            // Line zero carries no user and index 2 reports the expired code, so whether the
            // sign-on succeeds hangs on the verify code change alone.
            script.AVCodeReply = std::vector<std::string>{"0", "0", "1", "", "0", "0"};
        });
        // Called again in each round because submitting empties the typed codes.
        UseWindows({{"ADA1234", "ADA1234!!"}});
        FChangeSucceeds = changed;
        auto broker = NewWindowBroker();
        EXPECT_EQ(TryConnect(*broker), changed);
        EXPECT_EQ(FSeen.Messages, std::vector<std::string>{"You must change your VERIFY CODE at this time."});
        EXPECT_EQ(FSeen.OldCodesForChange, std::vector<std::string>{"ADA1234!!"});
        EXPECT_EQ(broker->User().VerifyCodeChngd, changed);
        FSeen = {};
    }
}

TEST_F(Signon, TickingChangeVerifyCodeRunsTheChangeAfterSignOn) {
    UseWindows({{"ADA1234", "ADA1234!!"}}, true);
    FChangeSucceeds = false;  // a change not made still leaves the user signed on
    auto broker = NewWindowBroker();
    EXPECT_TRUE(TryConnect(*broker));
    // The editor still gets the typed verify code as the old one, even though it opens only after
    // the host has accepted the user.
    EXPECT_EQ(FSeen.OldCodesForChange, std::vector<std::string>{"ADA1234!!"});
}

TEST_F(Signon, TheHostsMessageLinesAreShownWithinWhatCame) {
    struct Case { std::vector<std::string> reply; std::vector<std::vector<std::string>> want; };
    // Index 5 counts the message lines, which start at index 6. The smaller of that count and the
    // lines that came is shown: "9" with one line sent shows one. A count of zero, one that is not
    // a number or a missing one opens no message window, and the sign-on succeeds in every case.
    const Case cases[] = {
        {{"42", "0", "0", "", "0", "2", "Line A", "Line B"}, {{"Line A", "Line B"}}},
        {{"42", "0", "0", "", "0", "2"}, {}},                 // the count promises lines not sent
        {{"42", "0", "0", "", "0", "9", "Only one"}, {{"Only one"}}},
        {{"42", "0", "0", "", "0", "0", "Not shown"}, {}},
        {{"42", "0", "0", "", "0", "x", "Not shown"}, {}},
        {{"42", "0", "0", "", "0"}, {}},
    };
    for (const Case& c : cases) {
        FHost.Script([&](THostScript& script) { script.SignedOnReply = c.reply; });
        UseWindows({{"ADA1234", "ADA1234!!"}});
        auto broker = NewWindowBroker();
        EXPECT_TRUE(TryConnect(*broker));
        EXPECT_EQ(FSeen.SignonMessages, c.want) << c.reply.size();
        FSeen = {};
    }
}

TEST_F(Signon, NoWindowIsShownWhenTheHostNeedsNone) {
    FHost.Script([](THostScript& script) { script.SetupLines[5] = "1"; });
    // With no pairs typed, a window shown by mistake would cancel and make TryConnect answer
    // false.
    UseWindows({});
    auto broker = NewWindowBroker();
    EXPECT_TRUE(TryConnect(*broker));
    EXPECT_EQ(FSeen.SignonWindows, 0);
}

TEST_F(Signon, WithoutAServerNameTheWindowIsNotShownAndSignOnFails) {
    // A name made of blanks counts as no name, so a test for empty text alone would not be enough.
    FHost.Script([](THostScript& script) { script.SetupLines[0] = "  "; });
    // A pair the host accepts is on offer, so the failure can only come from the window being
    // skipped.
    UseWindows({{"ADA1234", "ADA1234!!"}});
    auto broker = NewWindowBroker();
    EXPECT_FALSE(TryConnect(*broker));
    EXPECT_EQ(FSeen.SignonWindows, 0);
}

TEST_F(Signon, AMultiDivisionUserChoosesADivision) {
    FHost.Script([](THostScript& script) {
        // The host's order differs from the one shown. Items are sorted as "(station) name", which
        // moves 610 from the second line to the first place, so the default's index becomes 0.
        script.Divisions = {"3", "1^SOUTH CLINIC^620", "2^NORTH CLINIC^610^1", "3^EAST^630"};
    });
    UseWindows({{"ADA1234", "ADA1234!!"}});
    FDivisionChoice = "(630) EAST";
    auto broker = NewWindowBroker();
    ASSERT_TRUE(TryConnect(*broker));
    ASSERT_EQ(FSeen.DivisionItems.size(), 1u);
    std::vector<std::string> want = {"(610) NORTH CLINIC", "(620) SOUTH CLINIC", "(630) EAST"};
    EXPECT_EQ(FSeen.DivisionItems[0], want);
    EXPECT_EQ(FSeen.DivisionSelected[0], 0);
    // The chosen item is turned back into its station for the host: "(630) EAST" is sent as "630".
    EXPECT_EQ(FHost.Seen().DivisionsSet, std::vector<std::string>{"630"});
    EXPECT_EQ(broker->User().Division, "630");
}

TEST_F(Signon, ADivisionNotChosenOrRefusedEndsTheSignOn) {
    struct Case { const char* choice; const char* setReply; const char* reason; };
    // A single division without a default mark. The silent road takes such a division unasked,
    // while the window road puts it to the user with nothing preselected, which is the -1 checked
    // below.
    const Case cases[] = {
        {"", "1", "Failed to select Division"},
        {"(620) SOUTH CLINIC", "0", "Invalid Division"},
    };
    for (const Case& c : cases) {
        FHost.Script([&](THostScript& script) {
            script.Divisions = {"1", "1^SOUTH CLINIC^620"};
            script.DivisionSetReply = c.setReply;
        });
        UseWindows({{"ADA1234", "ADA1234!!"}});
        FDivisionChoice = c.choice;
        auto broker = NewWindowBroker();
        EXPECT_FALSE(TryConnect(*broker)) << c.choice;
        EXPECT_EQ(FSeen.DivisionSelected.back(), -1);
        EXPECT_TRUE(EndsWith(broker->RPCBError(), std::string("\n") + c.reason)) << broker->RPCBError();
        EXPECT_EQ(broker->Socket(), -1);
    }
}

TEST_F(Signon, AFailedBrokerInformationCallIsShownAndPassedOver) {
    // Answers this one call with an error, while the rest of the sign-on runs against the scripted
    // host as usual.
    FHost.Host().On("JQW GET BROKER INFO", [](const devserver::Request&) {
        return devserver::Reply::Error("no broker table");
    });
    UseWindows({{"ADA1234", "ADA1234!!"}});
    auto broker = NewWindowBroker();
    EXPECT_TRUE(TryConnect(*broker));
    ASSERT_EQ(FSeen.Messages.size(), 1u);
    // rfind with position 0 looks only at the start of the text, so whatever follows the fixed
    // sentence may vary.
    EXPECT_EQ(FSeen.Messages[0].rfind("A problem was encountered getting Broker information.  ", 0), 0u);
    // The pulse timer has an interval to run with even though this call failed.
    EXPECT_EQ(broker->PulseTimer().Interval(), 81000);
}

TEST_F(Signon, AHandOffTokenFromTheSession) {
    auto broker = NewBroker();
    ASSERT_TRUE(TryConnect(*broker));
    EXPECT_EQ(GetAppHandle(*broker), "T0KEN-43");
}

TEST_F(Signon, AnotherProgramIsStartedWithAHandOffOfThisSession) {
    // Records the command instead of starting a program, and reports success with a made-up
    // process id that must turn up in StartProgProcessId.
    struct TLauncher : rtl::IProcessLauncher {
        bool StartDetached(const std::string& program, const std::vector<std::string>& arguments,
                           const std::string&, int64_t* pid) override {
            Program = program;
            Arguments = arguments;
            if (pid) *pid = 4242;
            return true;
        }
        std::string Program;
        std::vector<std::string> Arguments;
    } launcher;
    rtl::SetProcessLauncher(&launcher);
    auto broker = NewBroker();
    ASSERT_TRUE(TryConnect(*broker));
    // The quotes hold the program path together across its blank; what follows the closing quote
    // is passed on as an argument.
    bool started = StartProgSLogin("\"/opt/ostrel/debug report\" -v", broker.get());
    // Taken out before the checks, because the pointer refers to a local of this test.
    rtl::SetProcessLauncher(nullptr);
    EXPECT_TRUE(started);
    EXPECT_EQ(launcher.Program, "/opt/ostrel/debug report");
    // The command's own argument stays in front. After it come the host, the port, a fresh
    // hand-off token and the user's division.
    std::vector<std::string> want = {"-v", "s=127.0.0.1", "p=" + std::to_string(FHost.Port()),
                                     "h=T0KEN-43", "d=610"};
    EXPECT_EQ(launcher.Arguments, want);
    EXPECT_EQ(StartProgProcessId, 4242);
}

TEST(LogonIdentity, IsTheAccountNameAndNumber) {
    std::string identity = GetNTLogonSid();
    // The number is what follows the last colon, so the split does not depend on what the account
    // name contains.
    size_t colon = identity.rfind(':');
    ASSERT_NE(colon, std::string::npos) << identity;
    // A colon at position 0 would mean that the account name is missing.
    EXPECT_GT(colon, 0u);
    EXPECT_EQ(identity.substr(colon + 1), std::to_string(geteuid()));
}

// ---- The shared user context

class TFakeContext : public rtl::IContextManager {
public:
    void Run(const std::string& name, const std::string& passcode, bool survey,
             const std::string& filter) override {
        // Thrown before Joined is written, so a failed Run leaves no trace of having joined.
        if (FailRun) throw rtl::EContextManagerError("no context manager");
        Joined = name + "|" + passcode + "|" + (survey ? "survey" : "") + "|" + filter;
    }
    rtl::TContextItemCollection CurrentContext() const override { return Items; }
    void StartContextChange() override { ++Changes; }
    // Only keeps the proposal. CurrentContext goes on answering with the old items until the
    // change is ended with commit set.
    void SetContext(const rtl::TContextItemCollection& items) override { Proposed = items; }
    void EndContextChange(bool commit) override {
        // The proposal replaces the items as a whole and is not merged into them; without commit
        // they stay as they were.
        if (commit) Items = Proposed;
    }

    rtl::TContextItemCollection Items, Proposed;
    std::string Joined;
    // Counts changes started, whether or not they are committed.
    int Changes = 0;
    bool FailRun = false;
};

// Read when the factory runs, since the publisher is created out of the test's reach. It outlives
// a test, so a test that sets it has to set it back.
bool gPublisherFails = false;

std::unique_ptr<rtl::IContextManager> NewFakePublisher() {
    auto publisher = std::make_unique<TFakeContext>();
    publisher->FailRun = gPublisherFails;
    return publisher;
}

class SharedContext : public Signon {
protected:
    // The factory and CCOWToken are shared by the whole program. Clearing them in the destructor
    // works even when an ASSERT ends the test early, so the next test starts without a publisher
    // or token.
    ~SharedContext() override {
        rtl::SetContextManagerFactory(nullptr);
        CCOWToken.clear();
    }
};

TEST_F(SharedContext, ATokenInTheContextSignsOnSilently) {
    TFakeContext context;
    context.Items.SetValue("User.Id.Logon.OstrelToken", "T0KEN-42");  // names ignore case
    context.Items.SetValue("user.id.logon.ostrellogon", "dev.ostrel.test");
    context.Items.SetValue("user.id.logon.ostrelname", "MOSS,ADA");
    // No pairs, so a window would cancel; the sign-on can only succeed through the token.
    UseWindows({});
    auto broker = NewWindowBroker();
    broker->SetContextor(&context);
    EXPECT_TRUE(TryConnect(*broker));
    EXPECT_EQ(FSeen.SignonWindows, 0);
    EXPECT_EQ(FHost.Seen().AVCodes, std::vector<std::string>{"T0KEN-42"});
    EXPECT_TRUE(broker->WasUserDefined());
    EXPECT_EQ(broker->CCOWLogonIDValue(), "dev.ostrel.test");
    EXPECT_EQ(broker->CCOWLogonNameValue(), "MOSS,ADA");
    EXPECT_EQ(broker->CCOWLogonQpid(), "user.id.logon.qpid");
    EXPECT_EQ(FHost.Count("YKS DIVISION GET"), 0);  // the shared context's user keeps its division
}

TEST_F(SharedContext, ATokenThatFailsFallsBackToTheWindowAndLeavesTheContext) {
    TFakeContext context;
    // A token the host does not accept, so the silent try fails and the typed pair below is
    // needed.
    context.Items.SetValue("user.id.logon.ostreltoken", "STALE");
    UseWindows({{"ADA1234", "ADA1234!!"}});
    auto broker = NewWindowBroker();
    broker->SetContextor(&context);
    EXPECT_TRUE(TryConnect(*broker));
    EXPECT_EQ(FSeen.SignonWindows, 1);
    // The broker lets go of the context after the failed token, so the user who signs on at the
    // window is not written into it.
    EXPECT_EQ(broker->Contextor(), nullptr);
    EXPECT_EQ(FHost.Count("YKS GET CCOW TOKEN"), 0);  // nothing published
}

TEST_F(SharedContext, TheSignedOnUserIsPublished) {
    // The publisher is a second context manager made by this factory, apart from the one handed to
    // the broker below.
    rtl::SetContextManagerFactory(NewFakePublisher);
    TFakeContext context;  // empty: no token
    UseWindows({{"ADA1234", "ADA1234!!"}});
    auto broker = NewWindowBroker();
    broker->SetContextor(&context);
    ASSERT_TRUE(TryConnect(*broker));
    EXPECT_EQ(CCOWToken, "CCOW-TOKEN-1");
    EXPECT_EQ(PassCode1 + PassCode2, "PASSCODE");
    EXPECT_TRUE(broker->WasUserDefined());
    // The context was empty before connecting, so a value found here was put there by the sign-on.
    EXPECT_EQ(broker->CCOWLogonNameValue(), "MOSS,ADA");
    EXPECT_EQ(broker->CCOWLogonQpidValue(), "P-42");
    EXPECT_EQ(broker->CCOWLogonIDValue(), "dev.ostrel.test");
}

TEST_F(SharedContext, APublisherThatFailsIsReportedAndTheSignOnStands) {
    gPublisherFails = true;
    rtl::SetContextManagerFactory(NewFakePublisher);
    TFakeContext context;
    UseWindows({{"ADA1234", "ADA1234!!"}});
    auto broker = NewWindowBroker();
    broker->SetContextor(&context);
    EXPECT_TRUE(TryConnect(*broker));
    // EXPECT_TRUE does not leave the test when it fails, so this reset is still reached and later
    // tests get a working publisher.
    gPublisherFails = false;
    EXPECT_EQ(FSeen.Messages, std::vector<std::string>{"Problem with Contextor.Run"});
    // The message is the only effect on the user's side; no user was written into the context.
    EXPECT_FALSE(broker->WasUserDefined());
}

TEST_F(SharedContext, SettingTheUserWritesOneAcceptedChange) {
    TFakeContext context;
    auto broker = NewBroker();
    // Works on the context passed in, without a connection and without SetContextor being called
    // first.
    broker->CCOWsetUser("MOSS,ADA", "TOK", &context, "P-42", "dev.ostrel.test");
    EXPECT_EQ(context.Changes, 1);
    // Items is filled only by a commit, so finding five here shows that the single change was
    // accepted.
    EXPECT_EQ(context.Items.Count(), 5);
    EXPECT_EQ(context.Items.ValueOf("user.id.logon.ostrellogon"), "dev.ostrel.test");
    EXPECT_EQ(context.Items.ValueOf("user.id.logon.ostreltoken"), "TOK");
    EXPECT_EQ(context.Items.ValueOf("user.id.logon.qpid"), "P-42");
    EXPECT_EQ(context.Items.ValueOf("user.co.name"), "MOSS,ADA");
    EXPECT_TRUE(broker->WasUserDefined());
}

TEST_F(SharedContext, UserClearedAndPendingChecks) {
    auto broker = NewBroker();
    EXPECT_FALSE(broker->IsUserCleared());  // no context manager
    TFakeContext context;
    broker->SetContextor(&context);
    EXPECT_TRUE(broker->IsUserCleared());
    // A logon item with an empty value counts as cleared, just like no item at all.
    context.Items.SetValue("user.id.logon.ostrellogon", "");
    EXPECT_TRUE(broker->IsUserCleared());

    rtl::TContextItemCollection proposed;
    proposed.SetValue("user.id.logon.ostrelname", "SOMEONE,ELSE");
    // The same proposal is answered with true further down, once a user has been defined from the
    // context.
    EXPECT_FALSE(broker->IsUserContextPending(proposed));  // the user was never from the context

    context.Items.SetValue("user.id.logon.ostrellogon", "dev.ostrel.test");
    EXPECT_FALSE(broker->IsUserCleared());
    EXPECT_TRUE(broker->WasUserDefined());
    broker->CCOWsetUser("MOSS,ADA", "TOK", &context, "P-42", "dev.ostrel.test");
    // Set by hand because no sign-on has filled the user here; the name cases below compare with
    // it.
    broker->User().Name = "MOSS,ADA";

    struct Case { const char* item; const char* value; bool want; };
    // Each proposal holds one item. A value equal to the present one is no change, and items left
    // out are not held against it, so the first case is false. A differing user item is pending,
    // while an item about another subject is passed over.
    const Case cases[] = {
        {"user.id.logon.ostrelname", "MOSS,ADA", false},
        {"user.id.logon.ostrelname", "SOMEONE,ELSE", true},
        {"user.id.logon.ostrellogon", "other.domain", true},
        {"user.id.logon.qpid", "P-99", true},
        {"user.co.name", "SOMEONE,ELSE", true},
        {"patient.id.mrn", "123", false},
    };
    for (const Case& c : cases) {
        rtl::TContextItemCollection items;
        items.SetValue(c.item, c.value);
        EXPECT_EQ(broker->IsUserContextPending(items), c.want) << c.item << "=" << c.value;
    }
}

// ---- Division helpers

TEST(Divisions, LinesAreTakenOnlyAsFarAsTheyCame) {
    struct Case { std::vector<std::string> reply; size_t want; };
    // The result is the smaller of the count in line zero and the lines that follow: "5" with one
    // line gives 1, and "1" with two lines gives 1. A zero, negative or unreadable count gives
    // none, as does an empty reply.
    const Case cases[] = {
        {{"2", "a^X^1", "b^Y^2"}, 2}, {{"5", "a^X^1"}, 1}, {{"1", "a^X^1", "b^Y^2"}, 1},
        {{"0", "a^X^1"}, 0},          {{"-3", "a^X^1"}, 0}, {{"many", "a^X^1"}, 0},
        {{}, 0},
    };
    for (const Case& c : cases) {
        rtl::TStringList reply;
        for (const std::string& line : c.reply) reply.Add(line);
        EXPECT_EQ(DivisionLines(reply).size(), c.want) << (c.reply.empty() ? "" : c.reply[0]);
    }
}

TEST(Divisions, ItemsAreSortedWithTheDefaultSelected) {
    // Starts at a value that is neither result expected below, so a variable left untouched cannot
    // pass.
    int selected = -2;
    std::vector<std::string> items =
        DivisionItems({"1^ZULU^700", "2^ALPHA^650^1", "3^MIKE^600"}, selected);
    EXPECT_EQ(items, (std::vector<std::string>{"(600) MIKE", "(650) ALPHA", "(700) ZULU"}));
    EXPECT_EQ(selected, 1);
    // selected still holds 1 from the call above; without a default the function has to write -1
    // itself.
    DivisionItems({"1^ZULU^700"}, selected);
    EXPECT_EQ(selected, -1);
    // The station ends at the first closing bracket, so the brackets in the name are left alone.
    // An item without a station gives an empty text.
    EXPECT_EQ(StationOfItem("(610HC) HILLSIDE (EAST)"), "610HC");
    EXPECT_EQ(StationOfItem("no station"), "");
}

}  // namespace
}  // namespace zelt::test
