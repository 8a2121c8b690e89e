// The broker library's rich edit: links in the text with the hand over them, a click that
// selects the link and hands it to the shell's opener (a recording one: no browser starts), the
// same text plain without link detection, and the sign-on windows' host texts with their links.
#include <gtest/gtest.h>

#include <QTextEdit>

#include <string>
#include <utility>
#include <vector>

#include "BrokerFixture.h"
#include "broker/EBrokerError.h"
#include "broker/JQWRich20.h"
#include "broker/Loginfrm.h"
#include "broker/SignonMsg.h"
#include "platform/shell/Shell.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/QtBridge.h"
#include "platform/ui/StdCtrls.h"
#include "support/ui/UiTestSupport.h"

namespace zelt::test {
namespace {

// Stands in for the desktop's opener while a test runs.
class TRecordingLauncher : public rtl::IProcessLauncher {
public:
    // Installs itself for as long as the object lives, so it has to be declared before anything
    // that may open a link. The destructor clears the registration, or later code would call a
    // dead object.
    TRecordingLauncher() { rtl::SetProcessLauncher(this); }
    ~TRecordingLauncher() override { rtl::SetProcessLauncher(nullptr); }
    // Records the call and reports success without starting a process. Pid is optional for the
    // caller, hence the null check.
    bool StartDetached(const std::string& Program, const std::vector<std::string>& Arguments,
                       const std::string&, int64_t* Pid) override {
        Started.emplace_back(Program, Arguments);
        if (Pid) *Pid = 0;
        return true;
    }
    std::vector<std::pair<std::string, std::vector<std::string>>> Started;
};

using TStarted = std::vector<std::pair<std::string, std::vector<std::string>>>;

// A point inside character Index of the edit's text.
ui::TPoint OnCharacter(ui::TCustomRichEdit& Edit, int Index) {
    // The small offset moves the point off the character's edge, where a hit could count for its
    // neighbour.
    ui::TPoint p = Edit.PosFromChar(Index);
    return {p.X + 2, p.Y + 4};
}

Qt::CursorShape CursorAt(ui::TCustomRichEdit& Edit, ui::TPoint Point) {
    // The move has to come first, because the edit chooses its cursor in response to it. The shape
    // is read from the viewport, the child widget of a QTextEdit that receives the mouse.
    ui::test::MouseMove(&Edit, Point.X, Point.Y);
    return qobject_cast<QTextEdit*>(ui::WidgetOf(&Edit))->viewport()->cursor().shape();
}

void Click(ui::TCustomRichEdit& Edit, ui::TPoint Point) { ui::test::ClickMouse(&Edit, Point.X, Point.Y); }

struct Fixture {
    std::unique_ptr<ui::TForm> Form = rtl::CreateUnique<ui::TForm>(nullptr);
    // Created with the form as owner and parent, so the fixture keeps only a plain pointer, valid
    // while Form lives.
    TJQWRichEdit* Edit;
    Fixture() {
        Form->SetClientSize(500, 200);
        Edit = rtl::Create<TJQWRichEdit>(Form.get());
        Edit->SetParent(Form.get());
        Edit->SetBounds(0, 0, 500, 200);
        Edit->SetReadOnly(true);
        // Shown before any test asks for character positions or sends mouse input.
        Form->Show();
    }
};

}  // namespace

TEST(JQWRich20, LinkTargetsAreWebAddressesTheShellCanOpen) {
    const std::pair<const char*, const char*> cases[] = {
        {"www.kv.example", "http://www.kv.example"},
        {"WWW.KV.EXAMPLE/ward", "http://WWW.KV.EXAMPLE/ward"},
        {"https://help.ostrel.example/devhost", "https://help.ostrel.example/devhost"},
        {"ftp://files.kv.example/pub", "ftp://files.kv.example/pub"},
        {"mailto:desk@kv.example", "mailto:desk@kv.example"},
    };
    for (const auto& [text, want] : cases) EXPECT_EQ(LinkTarget(text), want) << text;
}

TEST(JQWRich20, AClickOnALinkSelectsItAndOpensItWithTheShell) {
    TRecordingLauncher launcher;
    Fixture f;
    f.Edit->SetURLDetect(true);
    f.Edit->SetText("Ward notes: www.kv.example/ward or mailto:desk@kv.example today");
    // The first link covers characters 12 to 30 and the second 35 to 56, so 14 and 40 fall inside
    // them, while 3 is in the word "Ward".
    ui::TPoint web = OnCharacter(*f.Edit, 14), mail = OnCharacter(*f.Edit, 40), plain = OnCharacter(*f.Edit, 3);

    EXPECT_EQ(CursorAt(*f.Edit, web), Qt::PointingHandCursor);
    EXPECT_NE(CursorAt(*f.Edit, plain), Qt::PointingHandCursor);
    EXPECT_TRUE(launcher.Started.empty()) << "moving over a link opens nothing";

    Click(*f.Edit, web);
    EXPECT_EQ(f.Edit->SelText(), "www.kv.example/ward");
    Click(*f.Edit, mail);
    EXPECT_EQ(f.Edit->SelText(), "mailto:desk@kv.example");
    Click(*f.Edit, plain);
    // Comparing the whole list proves more than the two openings: their order is kept, and the
    // third click, on plain text, added nothing.
    EXPECT_EQ(launcher.Started, (TStarted{{"xdg-open", {"http://www.kv.example/ward"}},
                                          {"xdg-open", {"mailto:desk@kv.example"}}}));
}

TEST(JQWRich20, WithoutLinkDetectionTheSameTextIsPlain) {
    TRecordingLauncher launcher;
    Fixture f;
    // Detection is off in a new edit, so this test never switches it.
    EXPECT_FALSE(f.Edit->URLDetect());
    f.Edit->SetText("Ward notes: www.kv.example/ward");
    ui::TPoint web = OnCharacter(*f.Edit, 14);
    EXPECT_NE(CursorAt(*f.Edit, web), Qt::PointingHandCursor);
    // A length of 0 is how LinkAt says there is no link at the point.
    EXPECT_EQ(f.Edit->LinkAt(web).Length, 0);
    Click(*f.Edit, web);
    EXPECT_TRUE(launcher.Started.empty());
    EXPECT_EQ(f.Edit->SelLength(), 0);
    EXPECT_GT(f.Edit->SelStart(), 0) << "the click puts the caret where it was";
}

TEST(JQWRich20, ChangingLinkDetectionMakesANewWindowThatKeepsTheText) {
    Fixture f;
    f.Edit->Lines()->SetText("Notes on the demo users: https://help.ostrel.example/devhost\r\nmore");
    f.Edit->SetPlainText(true);
    // Cleared after the text is set, so that a rebuild which marks the edit as changed while
    // putting the text back would show up below.
    f.Edit->SetModified(false);
    ui::HWND before = f.Edit->Handle();
    // Taken before the rebuild and used after it, so the checks on LinkAt also depend on the text
    // staying in place. Character 30 is inside the address, which starts at 25.
    ui::TPoint link = OnCharacter(*f.Edit, 30);
    f.Edit->SetURLDetect(true);
    ui::HWND after = f.Edit->Handle();
    EXPECT_NE(after, before);
    EXPECT_EQ(f.Edit->Lines()->Count(), 2);
    EXPECT_EQ(f.Edit->Lines()->Strings(0), "Notes on the demo users: https://help.ostrel.example/devhost");
    EXPECT_TRUE(f.Edit->PlainText());
    EXPECT_FALSE(f.Edit->Modified());
    EXPECT_EQ(f.Edit->LinkAt(link).Start, 25);
    f.Edit->SetURLDetect(true);
    EXPECT_EQ(f.Edit->Handle(), after) << "setting it to what it is makes no new window";
    f.Edit->SetURLDetect(false);
    EXPECT_EQ(f.Edit->LinkAt(link).Length, 0);
    EXPECT_EQ(f.Edit->Lines()->Count(), 2);
}

// ---- the sign-on windows

namespace {

class SignonLinks : public BrokerFixture {
protected:
    std::unique_ptr<TRPCBroker> NewWindowBroker() {
        auto broker = NewBroker();
        // Without codes to sign on with, connecting brings up the sign-on window, which the tests
        // answer through a modal handler.
        broker->SetAccessVerifyCodes({});
        return broker;
    }
};

}  // namespace

TEST_F(SignonLinks, TheHostsIntroductionShowsItsLinksAndOpensThemWhenClicked) {
    TRecordingLauncher launcher;
    std::string selected;
    // The handler runs while SetConnected waits on the window, so it does the user's part: checks
    // the text, clicks the link and cancels.
    ui::TModalHandlerScope modal([&](ui::TCustomForm& form) {
        EXPECT_EQ(form.Caption(), "OSTREL Sign-on");
        auto* intro = dynamic_cast<TJQWRichEdit*>(form.FindComponent("introText"));
        if (!intro) {
            ADD_FAILURE() << "the introduction is no rich edit";
            return ui::mrCancel;
        }
        EXPECT_TRUE(intro->URLDetect());
        EXPECT_TRUE(intro->ReadOnly());
        EXPECT_EQ(intro->Lines()->Strings(1), "See https://ostrel.test/help for help.");
        // Searching for the address avoids counting characters across lines; three further on is
        // still inside "https".
        int at = intro->FindText("https://", 0, -1, 0);
        EXPECT_EQ(CursorAt(*intro, OnCharacter(*intro, at + 3)), Qt::PointingHandCursor);
        Click(*intro, OnCharacter(*intro, at + 3));
        // Copied out here, because the window belongs to the call in progress and should not be
        // touched once that returns.
        selected = intro->SelText();
        dynamic_cast<ui::TButton*>(form.FindComponent("btnCancel"))->Click();
        // With mrNone the handler gives no result of its own and leaves it to the button just
        // clicked; the failure path above has clicked nothing and so returns mrCancel.
        return ui::mrNone;
    });
    auto broker = NewWindowBroker();
    // Cancelling the sign-on comes back to the caller as an exception, not as a quiet return.
    EXPECT_THROW(broker->SetConnected(true), EBrokerError);
    EXPECT_EQ(selected, "https://ostrel.test/help");
    EXPECT_EQ(launcher.Started, (TStarted{{"xdg-open", {"https://ostrel.test/help"}}}));
}

TEST_F(SignonLinks, TheHostsMessageAfterSignOnShowsItsLinks) {
    FHost.Script([](THostScript& script) {
        // The last element is the text that the second window shows.
        script.SignedOnReply = {"42", "0", "0", "", "0", "1", "Downtime notes: www.ostrel.test/downtime"};
    });
    std::vector<std::string> windows;
    bool linkShown = false;
    // Called once for each window, so it tells them apart by caption: the sign-on window gets the
    // codes and OK, and the next one is taken as the message.
    ui::TModalHandlerScope modal([&](ui::TCustomForm& form) {
        windows.push_back(form.Caption());
        if (form.Caption() == "OSTREL Sign-on") {
            ui::test::TypeText(dynamic_cast<ui::TEdit*>(form.FindComponent("accessCode")), "ADA1234");
            ui::test::TypeText(dynamic_cast<ui::TEdit*>(form.FindComponent("verifyCode")), "ADA1234!!");
            dynamic_cast<ui::TButton*>(form.FindComponent("btnOk"))->Click();
            return ui::mrNone;
        }
        auto* message = dynamic_cast<TJQWRichEdit*>(form.FindComponent("memMessage"));
        if (!message) {
            ADD_FAILURE() << "the message is no rich edit";
            return ui::mrOk;
        }
        EXPECT_TRUE(message->URLDetect());
        EXPECT_EQ(message->Lines()->Strings(0), "Downtime notes: www.ostrel.test/downtime");
        // The address starts at character 16, so 20 is inside it. The result starts as false, so a
        // message window that never appears fails the test too.
        linkShown = CursorAt(*message, OnCharacter(*message, 20)) == Qt::PointingHandCursor;
        return ui::mrOk;
    });
    auto broker = NewWindowBroker();
    broker->SetConnected(true);
    EXPECT_TRUE(broker->Connected());
    // Fixes both the number of windows and their order: the message comes only after the sign-on.
    EXPECT_EQ(windows, (std::vector<std::string>{"OSTREL Sign-on", "Signon Message"}));
    EXPECT_TRUE(linkShown);
}

}  // namespace zelt::test
