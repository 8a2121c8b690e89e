// The sign-on windows as a user meets them: codes typed into the windows through the layer's
// modal handler, the host's answers shown in the error, message and division windows, the
// verify-code change with its rules, the keep-alive on the layer's timer, and a lost connection
// that signs on again through the window.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "BrokerFixture.h"
#include "broker/EBrokerError.h"
#include "broker/Loginfrm.h"
#include "broker/QBNet.h"
#include "broker/RpcbErr.h"
#include "broker/SelDiv.h"
#include "broker/SignonMsg.h"
#include "broker/VCEdit.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "support/ui/UiTestSupport.h"

namespace zelt::test {
namespace {

// A missing control and one of another type both give a null pointer here, so both end in the
// exception, which names the control and the window. The reference is good only as long as the
// form lives.
template <typename T>
T& Find(ui::TCustomForm& Form, const char* Name) {
    T* control = dynamic_cast<T*>(Form.FindComponent(Name));
    if (!control) throw rtl::Exception(std::string("no control ") + Name + " on " + Form.Caption());
    return *control;
}

// Copies the lines, so a test can compare them after the window that held them is gone.
std::vector<std::string> LinesOf(const rtl::TStrings& Lines) {
    std::vector<std::string> out;
    for (int i = 0; i < Lines.Count(); ++i) out.push_back(Lines[i]);
    return out;
}

// The user: answers each window by its caption and each message box with its first button,
// keeping what was shown.
class TUser {
public:
    using TWindow = std::function<ui::TModalResult(ui::TCustomForm&)>;

    // Both scopes call back into this object. They are declared after Windows, Boxes and FWindows,
    // so they are set up once those exist and go away before them.
    TUser()
        : FModal([this](ui::TCustomForm& form) { return AtWindow(form); }),
          FBoxes([this](const ui::TMessageBoxRequest& box) {
              Boxes.push_back(box);
              // Takes the first button, so a request has to carry at least one.
              return box.Buttons.front();
          }) {}

    // Must be called before the window opens, or AtWindow fails the test. The same function
    // answers each showing of that caption, and a second call for a caption replaces the first.
    void At(const std::string& Caption, TWindow Window) { FWindows[Caption] = std::move(Window); }
    std::vector<std::string> BoxTexts() const {
        std::vector<std::string> texts;
        for (const ui::TMessageBoxRequest& box : Boxes) texts.push_back(box.Text);
        return texts;
    }

    // Captions in the order the windows opened. A window opened from within another comes after
    // it, as the error window does after the sign-on window.
    std::vector<std::string> Windows;
    std::vector<ui::TMessageBoxRequest> Boxes;

private:
    ui::TModalResult AtWindow(ui::TCustomForm& form) {
        // Recorded ahead of the lookup, so an unexpected window is in the list too.
        Windows.push_back(form.Caption());
        auto found = FWindows.find(form.Caption());
        if (found == FWindows.end()) {
            // ADD_FAILURE marks the test as failed but lets it run on, so the window still needs
            // an answer; it is cancelled.
            ADD_FAILURE() << "window not expected: " << form.Caption();
            return ui::mrCancel;
        }
        // A function that clicks the form's own buttons returns mrNone and leaves the result to
        // the form. One that returns mrOk or mrCancel answers the window directly, without a
        // click.
        return found->second(form);
    }

    std::map<std::string, TWindow> FWindows;
    ui::TModalHandlerScope FModal;
    ui::TMessageBoxHandlerScope FBoxes;
};

// Types the codes into the sign-on window and presses OK.
void TypeCodes(ui::TCustomForm& form, const std::string& access, const std::string& verify) {
    ui::test::TypeText(&Find<ui::TEdit>(form, "accessCode"), access);
    ui::test::TypeText(&Find<ui::TEdit>(form, "verifyCode"), verify);
    // The sign-on runs inside this click, and so do the windows it opens. When TypeCodes returns,
    // the form already shows the outcome, and the caller can check its boxes and ModalResult.
    Find<ui::TButton>(form, "btnOk").Click();
}

ui::TModalResult PressOK(ui::TCustomForm&) { return ui::mrOk; }

class SignonWindow : public BrokerFixture {
protected:
    // Empty codes are what bring up the sign-on window. A broker straight from NewBroker()
    // connects without it, which the tests of the change window and the pulse use.
    std::unique_ptr<TRPCBroker> NewWindowBroker() {
        auto broker = NewBroker();
        broker->SetAccessVerifyCodes({});
        return broker;
    }
    // Belongs to the fixture, so its handlers outlast a broker that is local to a test body.
    TUser FUser;
};

TEST_F(SignonWindow, CodesTypedIntoTheWindowSignOn) {
    bool exceptionsToTheErrorWindow = false;
    FUser.At("OSTREL Sign-on", [&](ui::TCustomForm& form) {
        auto& access = Find<ui::TEdit>(form, "accessCode");
        auto& verify = Find<ui::TEdit>(form, "verifyCode");
        EXPECT_EQ(access.PasswordChar(), U'*');
        EXPECT_EQ(verify.PasswordChar(), U'*');
        EXPECT_EQ(form.FormStyle(), ui::fsStayOnTop);
        EXPECT_TRUE(access.Focused());
        // The four labels show the first four of the script's SetupLines, in that order.
        EXPECT_EQ(Find<ui::TLabel>(form, "lblServer").Caption(), "OSTREL DEV");
        EXPECT_EQ(Find<ui::TLabel>(form, "lblVolume").Caption(), "ROU");
        EXPECT_EQ(Find<ui::TLabel>(form, "lblUCI").Caption(), "VAH");
        EXPECT_EQ(Find<ui::TLabel>(form, "lblPort").Caption(), "/dev/null");
        EXPECT_LT(Find<ui::TLabel>(form, "lblServer").Left(), Find<ui::TLabel>(form, "lblVolume").Left());
        EXPECT_EQ(LinesOf(*Find<ui::TMemo>(form, "introText").Lines()).front(),
                  "Welcome to the development host.");
        // Read while the window is open, because the handler is there only for that time; the
        // check after the sign-on finds it empty again.
        exceptionsToTheErrorWindow = static_cast<bool>(ui::Application->OnException);
        TypeCodes(form, "ADA1234", "ADA1234!!");
        return ui::mrNone;
    });
    auto broker = NewWindowBroker();
    broker->SetConnected(true);
    EXPECT_TRUE(broker->Connected());
    EXPECT_EQ(FUser.Windows, std::vector<std::string>{"OSTREL Sign-on"});
    // Both codes travel as one parameter, joined by a semicolon, and the list holds them
    // unscrambled.
    EXPECT_EQ(FHost.Seen().AVCodes, std::vector<std::string>{"ADA1234;ADA1234!!"});
    EXPECT_TRUE(exceptionsToTheErrorWindow);
    EXPECT_FALSE(static_cast<bool>(ui::Application->OnException));  // put back afterwards
}

TEST_F(SignonWindow, AWrongCodeShowsTheHostsTextAndLetsTheUserTryAgain) {
    std::vector<std::string> errors;
    // This window opens and is answered inside the first TypeCodes below, before the boxes there
    // are checked.
    FUser.At("Error Encountered", [&](ui::TCustomForm& form) {
        errors.push_back(Find<ui::TMemo>(form, "memMessage").Text());
        Find<ui::TButton>(form, "butOK").Click();
        return ui::mrNone;
    });
    FUser.At("OSTREL Sign-on", [&](ui::TCustomForm& form) {
        // The pair doesn't match the script, so the host answers with its refusal, whose fourth
        // line is the text expected in the error window.
        TypeCodes(form, "ADA1234", "WRONG");
        auto& access = Find<ui::TEdit>(form, "accessCode");
        EXPECT_EQ(access.Text(), "");
        EXPECT_EQ(Find<ui::TEdit>(form, "verifyCode").Text(), "");
        EXPECT_TRUE(access.Focused());
        EXPECT_EQ(form.ModalResult(), ui::mrNone);  // still open
        // The second try goes through the same open window: the handler isn't called again, and
        // errors ends with a single entry.
        TypeCodes(form, "ADA1234", "ADA1234!!");
        return ui::mrNone;
    });
    auto broker = NewWindowBroker();
    broker->SetConnected(true);
    EXPECT_TRUE(broker->Connected());
    EXPECT_EQ(errors, std::vector<std::string>{"Not a valid ACCESS CODE/VERIFY CODE pair."});
}

TEST_F(SignonWindow, ARefusedUserIsToldWhyAndNotSignedOn) {
    FHost.Script([](THostScript& script) {
        // Differs from the answer to a wrong code in its second line, "1" instead of "0", besides
        // the text. With it the window closes as cancelled, where a wrong code leaves it open for
        // another try.
        script.AVCodeReply = std::vector<std::string>{"0", "1", "0", "Account disabled.", "0", "0"};
    });
    FUser.At("Error Encountered", PressOK);
    FUser.At("OSTREL Sign-on", [](ui::TCustomForm& form) {
        TypeCodes(form, "ADA1234", "ADA1234!!");
        EXPECT_EQ(form.ModalResult(), ui::mrCancel);
        return ui::mrNone;
    });
    auto broker = NewWindowBroker();
    // The refusal reaches the caller as an exception, after the user has seen the text in the
    // error window.
    EXPECT_THROW(broker->SetConnected(true), EBrokerError);
    EXPECT_FALSE(broker->Connected());
    EXPECT_EQ(FUser.Windows, (std::vector<std::string>{"OSTREL Sign-on", "Error Encountered"}));
}

TEST_F(SignonWindow, CancelIsTheUsersChoice) {
    FUser.At("OSTREL Sign-on", [](ui::TCustomForm& form) {
        ui::test::TypeText(&Find<ui::TEdit>(form, "accessCode"), "ADA");
        Find<ui::TButton>(form, "btnCancel").Click();
        return ui::mrNone;
    });
    auto broker = NewWindowBroker();
    EXPECT_THROW(broker->SetConnected(true), EBrokerError);
    const std::string& text = broker->RPCBError();
    // 29 is the line break plus the 28 characters of the sentence, so only the end of the error
    // text is compared. For a text shorter than that the subtraction wraps round and substr
    // throws, which also fails the test.
    EXPECT_EQ(text.substr(text.size() - 29), "\nUser Cancelled Login Process");
    // The half-typed access code was never sent.
    EXPECT_EQ(FHost.Count("YKS AV CODE"), 0);
}

TEST_F(SignonWindow, TheWindowsMenuTellsTheBrokerVersion) {
    std::vector<std::string> about;
    int properties = 0;
    FUser.At("About RPCBroker", [&](ui::TCustomForm& form) {
        about.push_back(Find<ui::TMemo>(form, "memMessage").Text());
        return ui::mrOk;
    });
    FUser.At("Sign-on Properties", [&](ui::TCustomForm&) {
        ++properties;
        return ui::mrCancel;
    });
    FUser.At("OSTREL Sign-on", [](ui::TCustomForm& form) {
        EXPECT_TRUE(Find<ui::TMenuItem>(form, "mnuProperties").Visible());
        // Each menu click returns once the window it opened has been answered. The sign-on window
        // stays open meanwhile and still takes the codes afterwards.
        Find<ui::TMenuItem>(form, "mnuProperties").Click();
        Find<ui::TMenuItem>(form, "mnuAbout").Click();
        TypeCodes(form, "ADA1234", "ADA1234!!");
        return ui::mrNone;
    });
    auto broker = NewWindowBroker();
    broker->SetConnected(true);
    // A list and not a single string, so that a second showing of the window would fail the test
    // too.
    EXPECT_EQ(about, std::vector<std::string>{"RPCBroker Version is JQW*1.1*50"});
    EXPECT_EQ(properties, 1);
}

TEST_F(SignonWindow, AnExpiredVerifyCodeIsChangedUnderTheRules) {
    FHost.Script([](THostScript& script) {
        // The third line, "1", asks for a new verify code. The first line is "0" as in a refusal,
        // yet the sign-on goes through once the code has been changed.
        script.AVCodeReply = std::vector<std::string>{"0", "0", "1", "", "0", "0"};
    });
    FUser.At("OSTREL Sign-on", [](ui::TCustomForm& form) {
        TypeCodes(form, "ADA1234", "ADA1234!!");
        return ui::mrNone;
    });
    FUser.At("Change OSTREL Verify Code", [](ui::TCustomForm& form) {
        auto& oldCode = Find<ui::TEdit>(form, "edtOldVC");
        auto& newCode = Find<ui::TEdit>(form, "edtNewVC");
        auto& confirm = Find<ui::TEdit>(form, "edtConfirmVC");
        auto& ok = Find<ui::TButton>(form, "btnOK");
        EXPECT_EQ(oldCode.Text(), "ADA1234!!");  // the code just typed, masked and greyed
        EXPECT_EQ(oldCode.PasswordChar(), U'*');
        EXPECT_FALSE(oldCode.Enabled());
        EXPECT_EQ(oldCode.Color(), ui::clBtnFace);
        EXPECT_EQ(newCode.PasswordChar(), U'*');
        EXPECT_EQ(confirm.PasswordChar(), U'*');
        EXPECT_TRUE(newCode.Focused());
        ui::test::TypeText(&newCode, "kestrel22");
        EXPECT_FALSE(ok.Default());  // the confirmation box is still empty
        // OK becomes the default button as soon as both boxes hold text; whether they match is
        // judged only on the click, as the differing last digit shows.
        ui::test::TypeText(&confirm, "kestrel23");
        EXPECT_TRUE(ok.Default());
        // Stopped in the window: the mismatch empties the confirmation alone, keeps the new code
        // and sends nothing to the host.
        ok.Click();
        EXPECT_EQ(confirm.Text(), "");
        EXPECT_EQ(newCode.Text(), "kestrel22");
        EXPECT_TRUE(confirm.Focused());
        // Differs from the new code in case only and is accepted. Both reach the host in upper
        // case, so "kestrel22" arrives as "KESTREL22".
        ui::test::TypeText(&confirm, "KESTREL22");
        ok.Click();
        return ui::mrNone;
    });
    auto broker = NewWindowBroker();
    broker->SetConnected(true);
    EXPECT_TRUE(broker->Connected());
    EXPECT_TRUE(broker->User().VerifyCodeChngd);
    // In order: the demand before the window opens, the mismatch from the first click, and the
    // success after the second.
    EXPECT_EQ(FUser.BoxTexts(),
              (std::vector<std::string>{
                  "You must change your VERIFY CODE at this time.",
                  "Your VERIFY code was not changed.\rThe confirmation code does not match.  Try again.\r",
                  "Your VERIFY CODE has been changed"}));
    EXPECT_EQ(FUser.Boxes[0].Type, ui::mtWarning);
    // Stops the test here if nothing was sent, since CVC[0] needs an entry. Exactly one call also
    // shows that the mismatch stayed with the client.
    ASSERT_EQ(FHost.Seen().CVC.size(), 1u);
    EXPECT_EQ(FHost.Seen().CVC[0], (std::vector<std::string>{"ADA1234!!", "KESTREL22", "KESTREL22"}));
}

TEST_F(SignonWindow, TheChangeWindowCountsMismatchesAndHelps) {
    auto broker = NewBroker();
    // Signs on without a window. The change is then asked for and not forced, so the old code
    // isn't filled in and its box can be typed into.
    broker->SetConnected(true);
    FUser.At("Change OSTREL Verify Code", [](ui::TCustomForm& form) {
        auto& oldCode = Find<ui::TEdit>(form, "edtOldVC");
        auto& newCode = Find<ui::TEdit>(form, "edtNewVC");
        auto& confirm = Find<ui::TEdit>(form, "edtConfirmVC");
        auto& ok = Find<ui::TButton>(form, "btnOK");
        EXPECT_TRUE(oldCode.Enabled());
        EXPECT_TRUE(oldCode.Focused());
        Find<ui::TButton>(form, "btnHelp").Click();
        // The second click shows the same text without asking the host again: two boxes, but one
        // "YKS AV HELP" call.
        Find<ui::TButton>(form, "btnHelp").Click();
        ui::test::TypeText(&oldCode, "ADA1234!!");
        ui::test::TypeText(&newCode, "KESTREL22");
        // Mismatches 1 to 3 empty only the confirmation. The fourth empties the new code as well,
        // moves the focus back to it and drops "Try again" from the message.
        for (int i = 1; i <= 4; ++i) {
            ui::test::TypeText(&confirm, "OTHER");
            ok.Click();
            EXPECT_EQ(confirm.Text(), "") << i;
            EXPECT_EQ(newCode.Text(), i <= 3 ? "KESTREL22" : "") << i;
        }
        EXPECT_TRUE(newCode.Focused());
        Find<ui::TButton>(form, "btnCancel").Click();
        return ui::mrNone;
    });
    TVCEdit editor(nullptr, broker.get());
    // False, because the window was left through Cancel with the code unchanged.
    EXPECT_FALSE(editor.ChangeVC());
    std::vector<std::string> texts = FUser.BoxTexts();
    // Two help boxes and four mismatches. The third mismatch is therefore texts[4] and the fourth
    // texts[5]; the assertion guards these indexes.
    ASSERT_EQ(texts.size(), 6u);
    // The client's own two sentences, followed by the script's AVHelp.
    const std::string help = "Enter your current verify code first.\r\nEnter a new verify code and "
                             "then confirm it.\r\rCodes are 8 to 20 characters.";
    EXPECT_EQ(texts[0], help);
    EXPECT_EQ(texts[1], help);
    EXPECT_EQ(FHost.Count("YKS AV HELP"), 1);
    EXPECT_EQ(texts[4], "Your VERIFY code was not changed.\rThe confirmation code does not match.  Try again.\r");
    EXPECT_EQ(texts[5], "Your VERIFY code was not changed.\rThe confirmation code does not match.\r");
    // Mismatches are found in the window, so the host never hears of them.
    EXPECT_EQ(FHost.Count("YKS CVC"), 0);
}

TEST_F(SignonWindow, AMultiDivisionUserChoosesInTheDivisionWindow) {
    FHost.Script([](THostScript& script) {
        // The first line is the number of divisions; each line after it holds a number, a name and
        // a station number, with a further "1" on the default one. The default is listed second
        // here, so that the window has to reorder the list.
        script.Divisions = {"3", "1^SOUTH CLINIC^620", "2^NORTH CLINIC^610^1", "3^EAST^630"};
    });
    FUser.At("OSTREL Sign-on", [](ui::TCustomForm& form) {
        TypeCodes(form, "ADA1234", "ADA1234!!");
        return ui::mrNone;
    });
    FUser.At("Select Division", [](ui::TCustomForm& form) {
        auto& list = Find<ui::TListBox>(form, "lstDivisions");
        EXPECT_EQ(Find<ui::TLabel>(form, "lblMessage").Caption(), "Must Select Division To Continue Signon!");
        // Ordered by station number and not as the host sent them: 620, 610, 630 become 610, 620,
        // 630.
        EXPECT_EQ(LinesOf(*list.Items()),
                  (std::vector<std::string>{"(610) NORTH CLINIC", "(620) SOUTH CLINIC", "(630) EAST"}));
        EXPECT_EQ(list.ItemIndex(), 0);  // the default division
        Find<ui::TButton>(form, "btnHelp").Click();
        // Takes the selection away, so that OK has nothing to send. It then shows a message and
        // leaves the window open.
        list.SetItemIndex(-1);
        Find<ui::TButton>(form, "btnOK").Click();
        EXPECT_EQ(form.ModalResult(), ui::mrNone);
        // The third entry, "(630) EAST". The host gets the station number "630", not the "3" that
        // its line began with.
        list.SetItemIndex(2);
        Find<ui::TButton>(form, "btnOK").Click();
        return ui::mrNone;
    });
    auto broker = NewWindowBroker();
    broker->SetConnected(true);
    EXPECT_TRUE(broker->Connected());
    EXPECT_EQ(FHost.Seen().DivisionsSet, std::vector<std::string>{"630"});
    EXPECT_EQ(broker->User().Division, "630");
    EXPECT_EQ(FUser.BoxTexts(),
              (std::vector<std::string>{
                  "Select a division from the list and click OK.  A division must be selected in "
                  "order to continue with your signon.  To abort process click on Cancel but "
                  "signon will NOT be completed.",
                  "A Division was not selected!"}));
}

TEST_F(SignonWindow, TheHostsMessageIsShownAfterSignOn) {
    FHost.Script([](THostScript& script) {
        // The sixth line, "2", goes with the two lines of text after it. The default reply has "0"
        // there, and the sign-ons that use it show no message window.
        script.SignedOnReply = {"42", "0", "0", "", "0", "2", "Clinic closes at 18:00.", "Backup on Sunday."};
    });
    FUser.At("OSTREL Sign-on", [](ui::TCustomForm& form) {
        TypeCodes(form, "ADA1234", "ADA1234!!");
        return ui::mrNone;
    });
    std::vector<std::string> shown;
    FUser.At("Signon Message", [&](ui::TCustomForm& form) {
        shown = LinesOf(*Find<ui::TMemo>(form, "memMessage").Lines());
        auto& close = Find<ui::TButton>(form, "btnClose");
        EXPECT_EQ(close.Caption(), "&Close");
        // Wider first, then narrower, so the button has to be centred anew in both directions. The
        // check reads ClientWidth back instead of using width, so it holds for whatever width the
        // form took. The division drops a half: a button of 75 in 520 would stand at 222.
        for (int width : {520, 800, 300}) {
            form.SetClientWidth(width);
            EXPECT_EQ(close.Left(), (form.ClientWidth() - close.Width()) / 2) << width;
        }
        close.Click();
        return ui::mrNone;
    });
    auto broker = NewWindowBroker();
    broker->SetConnected(true);
    EXPECT_EQ(shown, (std::vector<std::string>{"Clinic closes at 18:00.", "Backup on Sunday."}));
}

TEST_F(SignonWindow, TheErrorWindowShowsCaptionAndText) {
    std::string seen;
    FUser.At("Trouble", [&](ui::TCustomForm& form) {
        seen = Find<ui::TMemo>(form, "memMessage").Text();
        return ui::mrOk;
    });
    // Returns after the window has been answered, so seen is filled by then. A wrong caption would
    // find no entry in FUser and fail there.
    RPCBShowErrMsg("Line one", "Trouble");
    EXPECT_EQ(seen, "Line one");
}

TEST_F(SignonWindow, ThePulseKeepsAnIdleConnectionAliveOnTheLayersTimer) {
    auto broker = NewBroker();
    broker->SetConnected(true);
    // Shortened so that three pulses come within the time the test waits.
    broker->PulseTimer().SetInterval(20);
    EXPECT_TRUE(ui::test::WaitFor([&] { return FHost.Count("JQW IM HERE") >= 3; }));
    EXPECT_TRUE(broker->Connected());
    broker->SetConnected(false);
    // Counted after the disconnect. Handling the waiting messages then gives a timer that was
    // still running the chance to send one more pulse, which would raise the count.
    int sent = FHost.Count("JQW IM HERE");
    ui::Application->ProcessMessages();
    EXPECT_EQ(FHost.Count("JQW IM HERE"), sent);  // off once disconnected
}

// ---- The call layer's boxes and a reconnect through the window

class CallLayerWindow : public SignonWindow {
protected:
    // Runs before FUser and the base fixture are destroyed, so the call layer is shut down while
    // the window handlers and the host are still there. RPCBrokerV is shared by the tests and
    // isn't part of the fixture.
    ~CallLayerWindow() override { FinalizeCallLayer(); }
};

TEST_F(CallLayerWindow, AServerErrorIsShownInTheServerErrorBox) {
    FHost.Host().On("ZZ FAIL", [](const devserver::Request&) { return devserver::Reply::Error("the note is locked"); });
    FUser.At("OSTREL Sign-on", [](ui::TCustomForm& form) {
        TypeCodes(form, "ADA1234", "ADA1234!!");
        return ui::mrNone;
    });
    // Has to come before AuthorizedOption, which makes the connection itself: no test here calls
    // SetConnected, and the sign-on window opens during that call.
    SetBrokerServer("127.0.0.1", FHost.Port(), false);
    ASSERT_TRUE(AuthorizedOption("QB ZELT GUI CHART"));
    // By the time the exception arrives the user has seen the error, so the box can be checked
    // right after.
    EXPECT_THROW(CallV("ZZ FAIL", {}), rtl::EAbort);
    // Guards Boxes[0] and shows that the error was told once only.
    ASSERT_EQ(FUser.Boxes.size(), 1u);
    const ui::TMessageBoxRequest& box = FUser.Boxes[0];
    EXPECT_EQ(box.Caption, "Server Error");
    EXPECT_EQ(box.Text, "An error occurred on the server.\r\n\r\nthe note is locked");
    EXPECT_EQ(box.Buttons, std::vector<ui::TModalResult>{ui::mrOk});
    EXPECT_TRUE(box.Topmost);
}

TEST_F(CallLayerWindow, ALostConnectionSignsOnAgainThroughTheWindow) {
    FHost.Host().On("ZZ ALLERGIES", [](const devserver::Request&) {
        return devserver::Reply::Lines({"PENICILLIN"});
    });
    FUser.At("OSTREL Sign-on", [](ui::TCustomForm& form) {
        TypeCodes(form, "ADA1234", "ADA1234!!");
        return ui::mrNone;
    });
    SetBrokerServer("127.0.0.1", FHost.Port(), false);
    ASSERT_TRUE(AuthorizedOption("QB ZELT GUI CHART"));
    devserver::Fault drop;
    // The host drops the connection in place of an answer, and only for this procedure, so the
    // sign-on calls still work.
    drop.CloseBeforeReply = true;
    FHost.Host().SetFault("ZZ ALLERGIES", drop);
    // The call that met the lost connection fails and isn't repeated for the caller.
    EXPECT_THROW(CallV("ZZ ALLERGIES", {}), EBrokerError);
    // An empty fault replaces the one above, so the next call gets its scripted answer.
    FHost.Host().SetFault("ZZ ALLERGIES", {});
    EXPECT_EQ(sCallV("ZZ ALLERGIES", {}), "PENICILLIN");
    // One window for AuthorizedOption and one for the new connection.
    EXPECT_EQ(FUser.Windows, (std::vector<std::string>{"OSTREL Sign-on", "OSTREL Sign-on"}));
    // The test asks for the context only once, before the loss; the call layer has it in place
    // again after the second sign-on.
    EXPECT_EQ(RPCBrokerV->CurrentContext(), "QB ZELT GUI CHART");
}

}  // namespace
}  // namespace zelt::test
