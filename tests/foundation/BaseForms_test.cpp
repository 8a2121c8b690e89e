// The base form of every window: creation and its adjustments, Ctrl+Enter, F1 and the title-bar
// help, arrow keys over panels that take no focus, colours in a black scheme; and a form built on
// it rescaled from 8 to 12 points and saved as a picture.
#include "foundation/fBase508Form.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "foundation/QB2006Compatibility.h"
#include "foundation/QBFn.h"
#include "foundation/uConst.h"
#include "foundation/uHelpManager.h"
#include "platform/shell/Shell.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/InputHooks.h"
#include "support/ui/UiTestSupport.h"

using namespace zelt;

namespace {

// Stands in for the real process launcher: nothing is started, and a test reads from Opened which
// help pages were asked for, in order.
class TRecordingLauncher : public rtl::IProcessLauncher {
public:
    bool StartDetached(const std::string&, const std::vector<std::string>& Arguments, const std::string&,
                       int64_t*) override {
        // The first argument is taken as the page's path and its folder is dropped, so a test
        // compares a bare name such as zelt.htm wherever the help files lie. at(0) throws if a
        // launch comes without arguments.
        Opened.push_back(std::filesystem::path(Arguments.at(0)).filename().string());
        return true;
    }
    std::vector<std::string> Opened;
};

// Form becomes the owner and Parent the control it is shown in; the two differ for a control
// inside a panel. The bounds count from the parent's client area, so edtInside at 8, 8 in a panel
// at 8, 40 lies near 16, 48 on the form.
template <typename T>
T* Make(ui::TForm* Form, ui::TWinControl* Parent, const char* Name, int L, int T_, int W, int H) {
    auto* c = rtl::Create<T>(Form);
    c->SetName(Name);
    c->SetBounds(L, T_, W, H);
    c->SetParent(Parent);
    return c;
}

// A window as the program's are made: buttons, a panel that takes no focus with an edit inside.
class TfrmSample : public TfrmBase508Form {
public:
    ui::TButton* btnFirst;
    ui::TPanel* pnlMiddle;
    ui::TEdit* edtInside;
    ui::TButton* btnLast;
    ui::TButton* btnOK;
    ui::TButton* btnCancel;
    // Names of the clicked buttons in click order; comparing the whole list also shows a button
    // that was clicked twice.
    std::vector<std::string> Clicks;
    // Noted while OnCreate runs: whether pnlMiddle had been given an OnEnter handler by then. The
    // constructor gives it none, so true means that the base form did so earlier.
    bool EnterHandlerAtCreate = false;

    explicit TfrmSample(rtl::TComponent* AOwner) : TfrmBase508Form(AOwner) {
        SetName("frmSample");
        SetCaption("Sample");
        SetClientSize(320, 200);
        // The order of creation counts: it decides which of two buttons marked Default is taken,
        // and the arrow keys are expected to go from btnFirst by way of pnlMiddle to btnLast.
        btnFirst = Make<ui::TButton>(this, this, "btnFirst", 8, 8, 75, 25);
        pnlMiddle = Make<ui::TPanel>(this, this, "pnlMiddle", 8, 40, 300, 60);
        pnlMiddle->SetHelpContext(4000);
        edtInside = Make<ui::TEdit>(this, pnlMiddle, "edtInside", 8, 8, 150, 21);
        btnLast = Make<ui::TButton>(this, this, "btnLast", 8, 110, 75, 25);
        btnOK = Make<ui::TButton>(this, this, "btnOK", 152, 160, 75, 25);
        btnOK->SetCaption("OK");
        btnOK->SetDefault(true);
        btnCancel = Make<ui::TButton>(this, this, "btnCancel", 236, 160, 75, 25);
        btnCancel->SetCaption("Cancel");
        // b is captured by value because the loop variable is gone when a click comes. The
        // handlers also hold this, so they must not be called after the form has been destroyed.
        for (ui::TButton* b : {btnFirst, btnLast, btnOK, btnCancel}) {
            b->SetTabStop(true);
            b->OnClick = [this, b](rtl::TObject*) { Clicks.push_back(b->Name()); };
        }
        edtInside->SetTabStop(true);
        // Assigned in the constructor and yet expected to run, so the creation event has to come
        // after the constructor's body, when the controls exist.
        OnCreate = [this](rtl::TObject*) { EnterHandlerAtCreate = static_cast<bool>(pnlMiddle->OnEnter); };
    }
};

// One that wants neither the colour conversion nor the arrow-key fix.
class TfrmPlain : public TfrmSample {
public:
    using TfrmSample::TfrmSample;

protected:
    // Takes the three adjustments out of the set handed in. A virtual call made from a base
    // constructor would not reach this override, so the base form has to ask for the set once
    // construction is over; the test that expects a count of 0 depends on that.
    void UpdateAccessibilityActions(TAccessibilityActions& Actions) override {
        Actions.reset(aaColorConversion);
        Actions.reset(aaFixTabStopArrowNavigationBug);
        Actions.reset(aaTitleBarHeightAdjustment);
    }
};

// Gives each test a new form that has been created but not shown, and a launcher that records.
// Tests that need focus or an active control call Show themselves.
class BaseFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The launcher is set through a global pointer to a member of this fixture, so it is in
        // place before the form exists and has to be taken back before the fixture goes.
        rtl::SetProcessLauncher(&launcher);
        THelpManager::GetInstance()->SetProgramFolder("");
        form = rtl::CreateUnique<TfrmSample>(nullptr);
    }
    void TearDown() override {
        // Destroyed here by hand, while the recording launcher is still set; left to the fixture's
        // destructor, the form would go after the launcher had been taken away.
        form.reset();
        rtl::SetProcessLauncher(nullptr);
    }
    TRecordingLauncher launcher;
    std::unique_ptr<TfrmSample> form;
};

}  // namespace

TEST_F(BaseFormTest, CreationMakesItsAdjustmentsBeforeOnCreate) {
    ASSERT_NE(form->amgrMain, nullptr);
    EXPECT_EQ(form->amgrMain->Owner(), form.get());
    EXPECT_EQ(form->FindComponent("amgrMain"), form->amgrMain);
    EXPECT_EQ(form->Font()->Name(), "MS Sans Serif");
    // A negative height measures the characters without the internal leading: 8 points at 96 dots
    // per inch are 8 * 96 / 72 = 10.67, rounded to 11.
    EXPECT_EQ(form->Font()->Height(), -11);
    EXPECT_EQ(form->Color(), ui::clBtnFace);
    EXPECT_TRUE(form->KeyPreview());
    EXPECT_TRUE(form->AutoScroll());
    EXPECT_TRUE(form->LoadedCalled());
    // The three are those that TfrmPlain takes out: colour conversion, arrow keys and title-bar
    // height.
    EXPECT_EQ(form->Actions().count(), 3u);
    EXPECT_TRUE(form->EnterHandlerAtCreate);
    EXPECT_FALSE(form->HelpClicked);
}

TEST_F(BaseFormTest, ADescendantTakesOutTheAdjustmentsItDoesNotWant) {
    // Counted after SetUp has made its form, so a message posted by that one is already included
    // and the differences below belong to the forms made here: 0 for plain, 1 for sample.
    const int pending = ui::PendingMessageCount();
    auto plain = rtl::CreateUnique<TfrmPlain>(nullptr);
    EXPECT_EQ(plain->Actions().count(), 0u);
    EXPECT_FALSE(plain->pnlMiddle->OnEnter);
    EXPECT_EQ(ui::PendingMessageCount(), pending);  // no caption-height message posted
    auto sample = rtl::CreateUnique<TfrmSample>(nullptr);
    EXPECT_EQ(ui::PendingMessageCount(), pending + 1);
    // Delivers the posted message while sample still exists, so that it does not stay in the queue
    // for a later test.
    ui::Application->ProcessMessages();
}

// SendMessage returns after the handler has run, so the results can be read at once. A handler
// that puts OnResize aside while it changes the height has to put it back, which is why the event
// itself is examined at the end as well as the number of calls.
TEST_F(BaseFormTest, TheCaptionHeightMessageKeepsTheFormAndItsOnResize) {
    int resized = 0;
    form->OnResize = [&](rtl::TObject*) { ++resized; };
    const ui::TRect before = form->BoundsRect();
    for (ui::WPARAM code : {MSG_508_CODE_TITLE_BAR, ui::WPARAM{7}})
        ui::SendMessage(form->Handle(), UM_508, code, 0);
    EXPECT_EQ(form->BoundsRect(), before);  // the desktop's caption has the designed height
    EXPECT_EQ(resized, 0);
    ASSERT_TRUE(form->OnResize);
}

TEST_F(BaseFormTest, AnEmbeddedFormDoesNotScroll) {
    auto host = rtl::CreateUnique<ui::TForm>(nullptr);
    auto* page = Make<ui::TPanel>(host.get(), host.get(), "pnlPage", 0, 0, 300, 200);
    // Gaining a parent is what turns scrolling off: the same form without one is expected to have
    // AutoScroll on.
    form->SetParent(page);
    EXPECT_FALSE(form->AutoScroll());
    // The fixture owns the form, but host and its page end with this scope. Detaching the form
    // first keeps it from being the child of a page that is being destroyed.
    form->SetParent(nullptr);
}

// Each case arranges a form, presses Ctrl+Enter and compares the complete list of clicks; an empty
// Want means that no button at all may answer, not even the focused one.
TEST_F(BaseFormTest, CtrlEnterClicksTheDefaultButton) {
    struct Case {
        const char* What;
        std::function<void(TfrmSample&)> Arrange;
        std::vector<std::string> Want;
    };
    const Case cases[] = {
        {"the button marked Default", [](TfrmSample&) {}, {"btnOK"}},
        {"the DefaultButton given", [](TfrmSample& f) { f.SetDefaultButton(f.btnLast); }, {"btnLast"}},
        {"the first of two marked Default, in creation order",
         [](TfrmSample& f) { f.btnCancel->SetDefault(true); f.btnOK->SetDefault(false); f.btnFirst->SetDefault(true); },
         {"btnFirst"}},
        {"an invisible default button is not clicked", [](TfrmSample& f) { f.btnOK->Hide(); }, {}},
        {"a disabled default button is not clicked", [](TfrmSample& f) { f.btnOK->SetEnabled(false); }, {}},
        {"nor one on a disabled panel",
         [](TfrmSample& f) {
             // The button's own Enabled stays true here and just its new parent is disabled, so
             // looking at the button alone would not be enough.
             f.btnOK->SetParent(f.pnlMiddle);
             f.pnlMiddle->SetEnabled(false);
         },
         {}},
        {"none marked Default", [](TfrmSample& f) { f.btnOK->SetDefault(false); }, {}},
    };
    for (const auto& c : cases) {
        // A new form for each case, since the arrangements change Default, parents and visibility
        // and would otherwise carry over.
        auto f = rtl::CreateUnique<TfrmSample>(nullptr);
        c.Arrange(*f);
        f->Show();
        // The focus is put on a button that is not the default one, so a click on btnOK cannot
        // come from the focused button answering Enter.
        f->btnLast->SetFocus();
        ui::test::PressKey(f->btnLast, ui::VK_RETURN, ui::ssCtrl);
        EXPECT_EQ(f->Clicks, c.Want) << c.What;
    }
}

// The form looks at keys before the focused control does (KeyPreview). It has to use up
// Ctrl+Enter, or the edit would receive the key as well; the plain A shows that the form does not
// swallow everything.
TEST_F(BaseFormTest, CtrlEnterIsConsumedByTheForm) {
    std::vector<ui::Word> seen;
    form->edtInside->OnKeyDown = [&](rtl::TObject*, ui::Word& Key, ui::TShiftState) { seen.push_back(Key); };
    form->Show();
    form->edtInside->SetFocus();
    ui::test::PressKey(form->edtInside, ui::VK_RETURN, ui::ssCtrl);
    EXPECT_TRUE(seen.empty());
    ui::test::PressKey(form->edtInside, 'A');
    EXPECT_EQ(seen, std::vector<ui::Word>{'A'});  // other keys pass
}

// The form keeps a pointer to a button it does not control the life of, so freeing the button must
// clear that pointer. After that the search for a button marked Default applies again and finds
// btnOK, as if none had been given.
TEST_F(BaseFormTest, AFreedDefaultButtonIsForgotten) {
    form->SetDefaultButton(form->btnLast);
    ui::FreeComponent(form->btnLast);
    // FreeComponent is given the pointer by value or not, the sample's own member is cleared here
    // so that nothing uses it afterwards.
    form->btnLast = nullptr;
    EXPECT_EQ(form->DefaultButton(), nullptr);
    form->ClickDefaultButton();
    EXPECT_EQ(form->Clicks, std::vector<std::string>{"btnOK"});
}

// The button belongs to the frame and not to the form, so going through the form's own components
// would meet the frame and the unmarked button but miss this one; the search has to go down into
// the frame.
TEST_F(BaseFormTest, DefaultButtonsAreFoundInFrames) {
    auto host = rtl::CreateUnique<TfrmBase508Form>(nullptr);
    auto* frame = rtl::Create<ui::TFrame>(host.get());
    frame->SetParent(host.get());
    auto* plain = rtl::Create<ui::TButton>(host.get());
    plain->SetParent(host.get());
    auto* inFrame = rtl::Create<ui::TButton>(frame);
    inFrame->SetParent(frame);
    inFrame->SetDefault(true);
    EXPECT_EQ(TfrmBase508Form::GetDefaultButton(host.get()), inFrame);
    EXPECT_EQ(TfrmBase508Form::GetDefaultButton(nullptr), nullptr);
}

// The search starts at the active control and goes up through its parents until a context other
// than 0 is found: with 0 on the edit and 4000 on the panel, the panel's page opens. If there is
// none, or the number has no page, the main page is opened.
TEST_F(BaseFormTest, F1OpensTheHelpOfTheNearestContext) {
    struct Case {
        const char* What;
        int EditContext;
        int PanelContext;
        int FormContext;
        const char* Page;
    };
    const Case cases[] = {
        {"the edit's own", 5000, 4000, 0, "Viewing_Progress_Notes.htm"},
        {"the panel's, the edit having none", 0, 4000, 0, "Viewing_orders.htm"},
        {"the form's, below it none", 0, 0, 2000, "Problem_List.htm"},
        {"none at all: the main page", 0, 0, 0, "zelt.htm"},
        {"a context not in the table: the main page", 31337, 0, 0, "zelt.htm"},
    };
    for (const auto& c : cases) {
        auto f = rtl::CreateUnique<TfrmSample>(nullptr);
        f->edtInside->SetHelpContext(c.EditContext);
        f->pnlMiddle->SetHelpContext(c.PanelContext);
        f->SetHelpContext(c.FormContext);
        f->Show();
        f->edtInside->SetFocus();
        // Help starts from the screen's active control, so without this condition a wrong page
        // could merely mean that the focus never arrived.
        ASSERT_EQ(ui::Screen->ActiveControl(), f->edtInside) << c.What;
        launcher.Opened.clear();
        std::vector<ui::Word> passed;
        f->edtInside->OnKeyDown = [&](rtl::TObject*, ui::Word& Key, ui::TShiftState) { passed.push_back(Key); };
        ui::test::PressKey(f->edtInside, ui::VK_F1);
        EXPECT_EQ(launcher.Opened, std::vector<std::string>{c.Page}) << c.What;
        EXPECT_TRUE(passed.empty()) << c.What;  // the key is consumed
    }
}

// The form is not shown, so there is no control to start from. The request is then declined with
// false, and callHelp is also set to false so that the caller does not go on to default help.
TEST_F(BaseFormTest, F1WithoutAnActiveControlOpensNothing) {
    ASSERT_EQ(ui::Screen->ActiveControl(), nullptr);
    bool callHelp = true;
    EXPECT_FALSE(form->DoOnHelp(HELP_CONTEXT, 0, callHelp));
    EXPECT_FALSE(callHelp);
    EXPECT_TRUE(launcher.Opened.empty());
}

TEST_F(BaseFormTest, WithoutAnActiveControlTheApplicationsHelpEventAnswers) {
    ASSERT_EQ(ui::Screen->ActiveControl(), nullptr);
    std::vector<std::pair<ui::Word, int>> asked;
    // The application object is shared by all tests and this handler refers to a local variable,
    // so it is taken off again straight after the call, before the results are compared.
    ui::Application->OnHelp = [&](ui::Word Command, int Data, bool& CallHelp) {
        asked.emplace_back(Command, Data);
        CallHelp = false;
        return true;
    };
    bool callHelp = true;
    EXPECT_TRUE(form->DoOnHelp(HELP_CONTEXT, 4000, callHelp));
    ui::Application->OnHelp = nullptr;
    EXPECT_EQ(asked, (std::vector<std::pair<ui::Word, int>>{{HELP_CONTEXT, 4000}}));
    EXPECT_FALSE(callHelp);
    EXPECT_TRUE(launcher.Opened.empty());  // the form's own help opened nothing
}

// The release works as a toggle kept in HelpClicked: the first use sets it and opens nothing, the
// second clears it and opens the page for the point given. Four releases therefore open two pages.
TEST_F(BaseFormTest, TitleBarHelpOpensOnEverySecondUseForTheControlUnderThePointer) {
    form->Show();
    const ui::TPoint overEdit = form->edtInside->ClientToScreen({5, 5});
    // This point is free: pnlMiddle ends at y 100, btnLast at x 83, and the lower buttons begin at
    // y 160.
    const ui::TPoint overNothing = form->ClientToScreen({300, 120});
    form->SetHelpContext(8000);
    // A cursor other than the default shows that the one in use is remembered in OldCursor and is
    // not simply replaced by the default.
    ui::Screen->SetCursor(ui::crHourGlass);

    form->TitleBarHelpRelease(overEdit);
    EXPECT_TRUE(launcher.Opened.empty());
    EXPECT_TRUE(form->HelpClicked);
    EXPECT_EQ(ui::Screen->Cursor(), ui::crHourGlass);

    form->TitleBarHelpRelease(overEdit);  // the edit has no context: its panel's
    EXPECT_EQ(launcher.Opened, std::vector<std::string>{"Viewing_orders.htm"});
    EXPECT_FALSE(form->HelpClicked);
    EXPECT_EQ(form->OldCursor, ui::crHourGlass);

    form->TitleBarHelpRelease(overNothing);
    form->TitleBarHelpRelease(overNothing);  // no control there: the form's
    EXPECT_EQ(launcher.Opened, (std::vector<std::string>{"Viewing_orders.htm", "Viewing_Laboratory_Test_Results.htm"}));
    // The screen is shared too, so the hourglass must not remain for the tests that follow.
    ui::Screen->SetCursor(ui::crDefault);
}

// Unlike F1, this starts from the control under the pointer and goes up from there. The edit has
// the focus and a context of its own, 5000, so its page would show up at once if the focus were
// used by mistake.
TEST_F(BaseFormTest, ShiftF1OpensTheHelpOfTheControlUnderThePointer) {
    form->SetHelpContext(8000);
    form->btnLast->SetHelpContext(2000);
    form->edtInside->SetHelpContext(5000);
    form->Show();
    form->edtInside->SetFocus();  // the focus is elsewhere: the pointer decides
    struct Case {
        const char* What;
        ui::TPoint At;
        const char* Page;
    };
    // The points are worked out after Show, when the form has its place on the screen. In the
    // second one x is 250, well to the right of the edit, which ends at 158 within the panel.
    const Case cases[] = {
        {"a button with a context", form->btnLast->ClientToScreen({5, 5}), "Problem_List.htm"},
        {"the panel, beside its edit", form->pnlMiddle->ClientToScreen({250, 30}), "Viewing_orders.htm"},
        {"a button without one: its form's", form->btnFirst->ClientToScreen({5, 5}), "Viewing_Laboratory_Test_Results.htm"},
        {"no control there: the form's", form->ClientToScreen({300, 120}), "Viewing_Laboratory_Test_Results.htm"},
    };
    for (const auto& c : cases) {
        launcher.Opened.clear();
        ui::Mouse->SetCursorPos(c.At);
        std::vector<ui::Word> passed;
        form->edtInside->OnKeyDown = [&](rtl::TObject*, ui::Word& Key, ui::TShiftState) { passed.push_back(Key); };
        ui::test::PressKey(form->edtInside, ui::VK_F1, ui::ssShift);
        EXPECT_EQ(launcher.Opened, std::vector<std::string>{c.Page}) << c.What;
        EXPECT_TRUE(passed.empty()) << c.What;
        EXPECT_FALSE(form->HelpClicked) << c.What;  // the title bar's own toggle is left alone
    }
    // F1 alone still follows the focus, wherever the pointer is
    launcher.Opened.clear();
    // The pointer still rests on the free spot from the last case, where Shift+F1 gave the form's
    // page; F1 gives the edit's.
    ui::test::PressKey(form->edtInside, ui::VK_F1);
    EXPECT_EQ(launcher.Opened, std::vector<std::string>{"Viewing_Progress_Notes.htm"});
}

TEST_F(BaseFormTest, ControlUnderAPointIsTheDeepestVisibleOne) {
    form->Show();
    EXPECT_EQ(form->ControlAtScreenPoint(form->edtInside->ClientToScreen({1, 1})), form->edtInside);
    EXPECT_EQ(form->ControlAtScreenPoint(form->pnlMiddle->ClientToScreen({250, 50})), form->pnlMiddle);
    form->edtInside->Hide();
    // The point 10, 10 lies within the hidden edit's bounds, 8 to 158 across and 8 to 29 down, so
    // the search has to skip the edit and settle for the panel around it.
    EXPECT_EQ(form->ControlAtScreenPoint(form->pnlMiddle->ClientToScreen({10, 10})), form->pnlMiddle);
    // Beyond btnCancel, which ends at 311, 185, but still on the form: the answer is null and not
    // the form itself.
    EXPECT_EQ(form->ControlAtScreenPoint(form->ClientToScreen({315, 195})), nullptr);
}

// Down and Right lead forwards, Up and Left backwards. The panel's enter handler can tell the
// direction from Last508KeyCode and passes the focus on the same way; without that the focus would
// stop on the panel.
TEST_F(BaseFormTest, ArrowKeysPassOverAPanelThatTakesNoFocus) {
    // the edit inside would be reached by Tab; with it disabled the panel is just a stop on the way
    form->edtInside->SetEnabled(false);
    form->Show();
    form->btnFirst->SetFocus();
    ui::test::PressKey(form->btnFirst, ui::VK_DOWN);
    EXPECT_EQ(form->ActiveControl(), form->btnLast);
    ui::test::PressKey(form->btnLast, ui::VK_UP);
    EXPECT_EQ(form->ActiveControl(), form->btnFirst);
    ui::test::PressKey(form->btnFirst, ui::VK_RIGHT);
    EXPECT_EQ(form->ActiveControl(), form->btnLast);
    ui::test::PressKey(form->btnLast, ui::VK_LEFT);
    EXPECT_EQ(form->ActiveControl(), form->btnFirst);
    EXPECT_EQ(Last508KeyCode, ui::VK_LEFT);  // the key up that followed
}

TEST_F(BaseFormTest, DownArrowOntoAPanelGoesOnToTheControlsInsideIt) {
    form->Show();
    form->btnFirst->SetFocus();
    ui::test::PressKey(form->btnFirst, ui::VK_DOWN);
    EXPECT_EQ(form->ActiveControl(), form->edtInside);  // where Tab would go next
}

TEST_F(BaseFormTest, FocusIntoAPanelByOtherMeansIsLeftAlone) {
    form->Show();
    // Set after Show, because activating a form resets the code to 0. The stale arrow must not
    // make the enter handler move a focus that has landed on the edit itself.
    Last508KeyCode = ui::VK_DOWN;  // a key pressed earlier elsewhere
    form->edtInside->SetFocus();    // a click into the edit, say
    EXPECT_EQ(form->ActiveControl(), form->edtInside);
    form->pnlMiddle->SetFocus();    // neither an arrow key: nothing moves
    Last508KeyCode = ui::VK_TAB;
    // Takes the focus out of the panel first, so that the next call really enters it again, this
    // time with Tab as the last key.
    form->btnFirst->SetFocus();
    form->pnlMiddle->SetFocus();
    EXPECT_EQ(form->ActiveControl(), form->pnlMiddle);
}

// Three containers made after the form's creation: one with a handler, one that is a tab stop and
// one with neither. The handler goes to the last alone.
TEST_F(BaseFormTest, TheEnterHandlerIsGivenOnlyToContainersWithoutOne) {
    auto own = rtl::CreateUnique<TfrmSample>(nullptr);
    int entered = 0;
    auto* panel = Make<ui::TPanel>(own.get(), own.get(), "pnlOwn", 8, 140, 100, 20);
    panel->OnEnter = [&](rtl::TObject*) { ++entered; };
    auto* stop = Make<ui::TPanel>(own.get(), own.get(), "pnlStop", 120, 140, 100, 20);
    stop->SetTabStop(true);
    auto* box = Make<ui::TGroupBox>(own.get(), own.get(), "grpLate", 230, 140, 80, 20);
    own->Show();
    own->btnFirst->SetFocus();
    ui::test::PressKey(own->btnFirst, 'X');  // controls added after loading are taken in at the next key
    EXPECT_TRUE(box->OnEnter);
    EXPECT_FALSE(stop->OnEnter);  // it takes the focus itself
    panel->SetFocus();
    EXPECT_EQ(entered, 1);        // the form's own handler stays
    // a container handed to another owner gives the handler back
    auto other = rtl::CreateUnique<ui::TForm>(nullptr);
    // The handler belongs to the form that gave it, while the box now lives as long as its new
    // owner, so the old form has to take it back when the box leaves.
    other->InsertComponent(box);
    EXPECT_FALSE(box->OnEnter);
}

TEST_F(BaseFormTest, ActivatingAFormForgetsTheLastKey) {
    Last508KeyCode = ui::VK_DOWN;
    form->Show();
    EXPECT_EQ(Last508KeyCode, 0);
}

// With Alt held a letter is a menu or button shortcut, so the code keeps the 0 set just before.
TEST_F(BaseFormTest, AltKeysAreNotNoted) {
    form->Show();
    form->btnFirst->SetFocus();
    Last508KeyCode = 0;
    ui::test::PressKey(form->btnFirst, 'F', ui::ssAlt);
    EXPECT_EQ(Last508KeyCode, 0);
}

TEST(OlderBaseForm, TahomaPlacedAsDesignedAndScrolling) {
    auto form = rtl::CreateUnique<Tfrm2006Compatibility>(nullptr);
    EXPECT_EQ(form->Font()->Name(), "Tahoma");
    EXPECT_EQ(form->Font()->Height(), -11);
    EXPECT_EQ(form->Position(), ui::poDesigned);
    EXPECT_TRUE(form->AutoScroll());
}

namespace {

// Puts a black desktop in place for the life of the object. The overrides hold for the whole
// process, so it has to be created before the form that is to see them.
class TBlackScheme {
public:
    TBlackScheme() {
        for (ui::TColor c : {ui::clWindow, ui::clBtnFace, ui::clInfoBk}) ui::SetSysColorOverride(c, ui::clBlack);
        for (ui::TColor c : {ui::clWindowText, ui::clBtnText, ui::clInfoText, ui::clHighlightText})
            ui::SetSysColorOverride(c, ui::clWhite);
        ui::SetSysColorOverride(ui::clGrayText, ui::clLime);
        // The colour scheme is examined once and remembered; this asks for a new look. The
        // destructor does the same, or later tests would go on getting the answer for black.
        uCheckColorScheme = true;
    }
    ~TBlackScheme() {
        ui::ClearSysColorOverrides();
        uCheckColorScheme = true;
    }
};

// Cream with black text uses fixed colours that a system scheme does not change, so the creation
// step has something to convert.
class TfrmCream : public TfrmBase508Form {
public:
    ui::TPanel* pnlCream;
    explicit TfrmCream(rtl::TComponent* AOwner) : TfrmBase508Form(AOwner) {
        pnlCream = rtl::Create<ui::TPanel>(this);
        pnlCream->SetParent(this);
        pnlCream->SetColor(ui::clCream);
        pnlCream->SetParentFont(false);
        pnlCream->Font()->SetColor(ui::clBlack);
    }
};

}  // namespace

TEST(BaseFormColours, ABlackSchemeRecoloursTheFormAtCreation) {
    TBlackScheme scheme;
    auto form = rtl::CreateUnique<TfrmCream>(nullptr);
    EXPECT_EQ(form->pnlCream->Color(), ui::clInfoBk);
    EXPECT_EQ(form->pnlCream->Font()->Color(), ui::clInfoText);
}

TEST(BaseFormColours, TheNormalSchemeLeavesColoursAlone) {
    // Clears the overrides itself and so does not depend on what an earlier test left behind.
    ui::ClearSysColorOverrides();
    uCheckColorScheme = true;
    auto form = rtl::CreateUnique<TfrmCream>(nullptr);
    EXPECT_EQ(form->pnlCream->Color(), ui::clCream);
    EXPECT_EQ(form->pnlCream->Font()->Color(), ui::clBlack);
}

// --- a whole form rescaled and saved as a picture ---------------------------------------------

namespace {

// An order form as the program lays them out, in the base font, anchored to follow its size.
class TfrmOrderSample : public TfrmBase508Form {
public:
    // The three strips fill the client height exactly: header 0 to 33, body 33 to 219, buttons 219
    // to 260. In the lower two, the rightmost controls end at x 412, 8 short of the width of 420,
    // for example 80 + 332 for edtDrug and 337 + 75 for btnQuit.
    explicit TfrmOrderSample(rtl::TComponent* AOwner) : TfrmBase508Form(AOwner) {
        SetCaption("Order a Medication");
        SetClientSize(420, 260);
        auto* top = Make<ui::TPanel>(this, this, "pnlHeader", 0, 0, 420, 33);
        top->SetAlign(ui::alTop);
        top->SetCaption("Patient: Sample,Alex (no allergies assessed)");
        top->SetAlignment(ui::taLeftJustify);
        auto* bottom = Make<ui::TPanel>(this, this, "pnlButtons", 0, 219, 420, 41);
        bottom->SetAlign(ui::alBottom);
        auto* body = Make<ui::TPanel>(this, this, "pnlBody", 0, 33, 420, 186);
        body->SetAlign(ui::alClient);
        body->SetBevelOuter(ui::bvNone);
        auto* lblDrug = Make<ui::TLabel>(this, body, "lblDrug", 8, 11, 60, 13);
        lblDrug->SetCaption("Medication:");
        auto* edtDrug = Make<ui::TEdit>(this, body, "edtDrug", 80, 8, 332, 21);
        // Tied to both sides, the edit grows with the form; with the left side alone it would keep
        // its width and leave a gap.
        edtDrug->SetAnchors(ui::akLeft | ui::akTop | ui::akRight);
        edtDrug->SetText("AMOXICILLIN 500MG CAP");
        auto* lblDose = Make<ui::TLabel>(this, body, "lblDose", 8, 41, 60, 13);
        lblDose->SetCaption("Dose:");
        auto* cboDose = Make<ui::TComboBox>(this, body, "cboDose", 80, 38, 150, 21);
        cboDose->Items()->Add("500MG");
        cboDose->SetItemIndex(0);
        auto* lblRoute = Make<ui::TLabel>(this, body, "lblRoute", 240, 41, 40, 13);
        lblRoute->SetCaption("Route:");
        auto* cboRoute = Make<ui::TComboBox>(this, body, "cboRoute", 284, 38, 128, 21);
        cboRoute->SetAnchors(ui::akLeft | ui::akTop | ui::akRight);
        cboRoute->Items()->Add("ORAL");
        cboRoute->SetItemIndex(0);
        auto* lstSched = Make<ui::TListBox>(this, body, "lstSchedule", 8, 68, 404, 110);
        lstSched->SetAnchors(ui::akLeft | ui::akTop | ui::akRight | ui::akBottom);
        for (const char* s : {"Q8H", "TID", "BID", "QDAY"}) lstSched->Items()->Add(s);
        auto* btnAccept = Make<ui::TButton>(this, bottom, "btnAccept", 252, 8, 75, 25);
        btnAccept->SetCaption("Accept Order");
        btnAccept->SetDefault(true);
        // Tied to the right and not to the left, the two buttons move with the edge and keep their
        // distance, designed as 337 - 327 = 10.
        btnAccept->SetAnchors(ui::akTop | ui::akRight);
        auto* btnQuit = Make<ui::TButton>(this, bottom, "btnQuit", 337, 8, 75, 25);
        btnQuit->SetCaption("Quit");
        btnQuit->SetAnchors(ui::akTop | ui::akRight);
    }
};

// Every visible control lies inside its parent's client area and off its visible siblings.
void ExpectNoOverlaps(ui::TWinControl* Container) {
    std::vector<ui::TControl*> shown;
    for (int i = 0; i < Container->ControlCount(); ++i)
        if (Container->Controls(i)->Visible()) shown.push_back(Container->Controls(i));
    // A child's bounds are given in its parent's client coordinates, so the two can be compared
    // without conversion.
    const ui::TRect area = Container->ClientRect();
    for (size_t i = 0; i < shown.size(); ++i) {
        const ui::TRect r = shown[i]->BoundsRect();
        ui::TRect inside;
        // The common part equals r exactly when nothing of the control is cut off.
        EXPECT_TRUE(ui::IntersectRect(inside, r, area) && inside == r)
            << shown[i]->Name() << " reaches out of " << Container->Name();
        // Starting at i + 1 looks at each pair once and never at a control with itself. Edges that
        // touch are no overlap: the header ends at 33, where the body begins.
        for (size_t j = i + 1; j < shown.size(); ++j) {
            ui::TRect both;
            EXPECT_FALSE(ui::IntersectRect(both, r, shown[j]->BoundsRect()))
                << shown[i]->Name() << " overlaps " << shown[j]->Name();
        }
        // Only windowed controls can hold others, so labels end the descent here.
        if (auto* w = dynamic_cast<ui::TWinControl*>(shown[i])) ExpectNoOverlaps(w);
    }
}

}  // namespace

TEST(BaseFormPicture, AFormRescaledFromEightToTwelvePointsIsSavedWithoutOverlaps) {
    // This form carries the 12-point font which the rescaling below is expected to bring to the
    // order form.
    ui::TForm* main = ui::Application->CreateForm<ui::TForm>();
    main->Font()->SetName("MS Sans Serif");
    main->Font()->SetSize(12);
    auto form = rtl::CreateUnique<TfrmOrderSample>(nullptr);
    // Examined before rescaling too, so that an overlap found later is known to come from the
    // rescaling and not from the design.
    ExpectNoOverlaps(form.get());  // as designed
    const int designedWidth = form->ClientWidth();

    ResizeAnchoredFormToFont(form.get());

    EXPECT_EQ(form->Font()->Size(), 12);
    EXPECT_GT(form->ClientWidth(), designedWidth);
    auto* accept = ui::FindNamed<ui::TButton>(form.get(), "btnAccept");
    ASSERT_NE(accept, nullptr);
    EXPECT_EQ(accept->Font()->Size(), 12);
    EXPECT_GT(accept->Width(), 75);
    ExpectNoOverlaps(form.get());
    const std::string file = "BaseForm_rescaled_12pt.png";
    // An older picture would let the size check succeed without a new one; remove does not fail if
    // there is no such file.
    std::filesystem::remove(file);
    ASSERT_TRUE(ui::test::SaveScreenshot(form.get(), file));
    EXPECT_GT(std::filesystem::file_size(file), 1000u);
    // No smart pointer holds this form, so it is freed by hand; otherwise its 12-point font would
    // stay with the application for later tests.
    ui::FreeComponent(main);
}
