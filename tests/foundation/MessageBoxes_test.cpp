// InfoBox, ShowMsgOn, ShowMsg and StatusText, answered through the layer's message-box handler.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"

using namespace zelt;
using ui::TMessageBoxRequest;

namespace {

// Answers every box with one button (mrNone: the box's first) and keeps what the boxes showed.
class TAnswering {
public:
    // The base of every canned answer here: the lambda captures this, so the object must stay
    // where it was built, and a TAnswering is created as a local and not copied.
    explicit TAnswering(ui::TModalResult Answer = ui::mrNone)
        : FScope([this, Answer](const TMessageBoxRequest& r) {
              Seen.push_back(r);
              // Buttons.front() needs a request with at least one button. With MB_YESNO and no
              // Answer the box is answered with mrYes.
              return Answer == ui::mrNone ? r.Buttons.front() : Answer;
          }) {}
    // Declared before FScope because members are built in this order and destroyed in reverse: the
    // vector exists before the handler that writes to it and outlives it.
    std::vector<TMessageBoxRequest> Seen;

private:
    ui::TMessageBoxHandlerScope FScope;
};

// Puts a title in place for the length of a test. The old title is read in the initializer, before
// the body replaces it, and the destructor restores it even when a failed ASSERT leaves the test
// early.
class TTitle {
public:
    explicit TTitle(const std::string& Title) : FOld(ui::Application->Title()) { ui::Application->SetTitle(Title); }
    ~TTitle() { ui::Application->SetTitle(FOld); }

private:
    std::string FOld;
};

}  // namespace

// Goes through each button of each set, so the twelve table entries give one box each. Both the
// returned ID and the order of the buttons are compared.
TEST(InfoBox, AnswersTheButtonPressedForEachButtonSet) {
    struct Case {
        ui::Word Flags;
        std::vector<ui::TModalResult> Buttons;
    };
    const Case cases[] = {
        {ui::MB_OK, {ui::mrOk}},
        {ui::MB_OKCANCEL, {ui::mrOk, ui::mrCancel}},
        {ui::MB_ABORTRETRYIGNORE, {ui::mrAbort, ui::mrRetry, ui::mrIgnore}},
        {ui::MB_YESNOCANCEL, {ui::mrYes, ui::mrNo, ui::mrCancel}},
        {ui::MB_YESNO, {ui::mrYes, ui::mrNo}},
        {ui::MB_RETRYCANCEL, {ui::mrRetry, ui::mrCancel}},
    };
    // Maps the layer's modal results to the IDs InfoBox returns. A button used in the cases above
    // needs a row here.
    const std::pair<ui::TModalResult, int> ids[] = {
        {ui::mrOk, ui::IDOK},     {ui::mrCancel, ui::IDCANCEL}, {ui::mrAbort, ui::IDABORT},
        {ui::mrRetry, ui::IDRETRY}, {ui::mrIgnore, ui::IDIGNORE}, {ui::mrYes, ui::IDYES},
        {ui::mrNo, ui::IDNO},
    };
    for (const auto& c : cases) {
        for (ui::TModalResult button : c.Buttons) {
            // Built anew in each pass, so Seen starts empty and the size check below counts this
            // pass's box alone.
            TAnswering answer(button);
            const int result = InfoBox("x", "y", c.Flags);
            // Stays 0 when the table has no row for the button.
            int want = 0;
            for (const auto& [r, id] : ids)
                if (r == button) want = id;
            EXPECT_EQ(result, want) << "flags " << c.Flags << " button " << button;
            // ASSERT and not EXPECT, since a failure must leave the test before Seen[0] is read
            // from an empty vector.
            ASSERT_EQ(answer.Seen.size(), 1u);
            EXPECT_EQ(answer.Seen[0].Buttons, c.Buttons) << "flags " << c.Flags;
        }
    }
}

TEST(InfoBox, YesNoQuestionIsATopmostBoxWithTextCaptionAndIcon) {
    TAnswering answer(ui::mrNo);
    EXPECT_EQ(InfoBox("x", "y", ui::MB_YESNO | ui::MB_ICONQUESTION), ui::IDNO);
    ASSERT_EQ(answer.Seen.size(), 1u);
    const TMessageBoxRequest& r = answer.Seen[0];
    EXPECT_EQ(r.Text, "x");
    EXPECT_EQ(r.Caption, "y");
    EXPECT_EQ(r.Type, ui::mtConfirmation);
    EXPECT_TRUE(r.Topmost);
    // The caller passed two flags; MB_TOPMOST is added by InfoBox, so the recorded flags differ
    // from the argument.
    EXPECT_EQ(r.Flags, ui::MB_YESNO | ui::MB_ICONQUESTION | ui::MB_TOPMOST);
}

TEST(InfoBox, FlagsZeroIsOneOKButtonWithoutIcon) {
    TAnswering answer(ui::mrOk);
    EXPECT_EQ(InfoBox("Saved.", "Notes", 0), ui::IDOK);
    ASSERT_EQ(answer.Seen.size(), 1u);
    EXPECT_EQ(answer.Seen[0].Buttons, std::vector<ui::TModalResult>{ui::mrOk});
    EXPECT_EQ(answer.Seen[0].Type, ui::mtCustom);
}

TEST(InfoBox, SecondDefaultButtonIsTheDefault) {
    TAnswering answer(ui::mrYes);
    // MB_YESNO gives Yes, No, so the second button is No. The box is still answered with Yes: the
    // default and the answer are independent, and the result is not looked at.
    InfoBox("Discard the order?", "Orders", ui::MB_YESNO | ui::MB_DEFBUTTON2);
    ASSERT_EQ(answer.Seen.size(), 1u);
    EXPECT_EQ(answer.Seen[0].DefaultButton, ui::mrNo);
}

// The value returned is the condition itself, not the button pressed; with false no box is shown
// at all.
TEST(ShowMsgOn, ShowsOnlyWhenTheConditionHoldsAndAnswersIt) {
    TAnswering answer(ui::mrOk);
    EXPECT_FALSE(ShowMsgOn(false, "never", "Check"));
    EXPECT_TRUE(answer.Seen.empty());
    EXPECT_TRUE(ShowMsgOn(true, "A date is required.", "Check"));
    ASSERT_EQ(answer.Seen.size(), 1u);
    EXPECT_EQ(answer.Seen[0].Text, "A date is required.");
    EXPECT_EQ(answer.Seen[0].Caption, "Check");
    EXPECT_EQ(answer.Seen[0].Buttons, std::vector<ui::TModalResult>{ui::mrOk});
}

// The flags are the topmost bit, an icon and a button set joined. For smiWarning with smbOKCancel:
// 0x40000 + 0x30 + 0x01 = 0x40031.
TEST(ShowMsg, IconsAndButtonSetsBecomeFlags) {
    struct Case {
        TShow508MessageIcon Icon;
        TShow508MessageButton Buttons;
        ui::UINT Flags;
    };
    const Case cases[] = {
        {smiNone, smbOK, 0x40000},
        {smiInfo, smbOK, 0x40040},
        {smiWarning, smbOKCancel, 0x40031},
        {smiError, smbAbortRetryCancel, 0x40012},
        {smiQuestion, smbYesNoCancel, 0x40023},
        {smiQuestion, smbYesNo, 0x40024},
        {smiWarning, smbRetryCancel, 0x40035},
    };
    for (const auto& c : cases) {
        // No fixed answer, because the sets differ and one button would not belong to all of them.
        TAnswering answer;
        ShowMsg("x", "Caption", c.Icon, c.Buttons);
        ASSERT_EQ(answer.Seen.size(), 1u);
        EXPECT_EQ(answer.Seen[0].Flags, c.Flags) << "icon " << c.Icon << " buttons " << c.Buttons;
    }
}

// This set is sent as the abort-retry-ignore flags, so the third button comes back as smrIgnore in
// spite of the set's name.
TEST(ShowMsg, AbortRetryCancelShowsIgnoreNotCancel) {
    TAnswering answer(ui::mrIgnore);
    EXPECT_EQ(ShowMsg("The printer did not answer.", "Print", smiError, smbAbortRetryCancel), smrIgnore);
    ASSERT_EQ(answer.Seen.size(), 1u);
    EXPECT_EQ(answer.Seen[0].Buttons, (std::vector<ui::TModalResult>{ui::mrAbort, ui::mrRetry, ui::mrIgnore}));
    EXPECT_EQ(answer.Seen[0].CancelButton, ui::mrNone);  // Escape does nothing without Cancel
}

TEST(ShowMsg, ButtonsPressedBecomeResults) {
    const std::pair<ui::TModalResult, TShow508MessageResult> cases[] = {
        {ui::mrCancel, srmCancel}, {ui::mrAbort, smrAbort}, {ui::mrRetry, smrRetry},
        {ui::mrIgnore, smrIgnore}, {ui::mrYes, smrYes},     {ui::mrNo, smrNo},
        {ui::mrOk, smrOK},
    };
    // Runs parallel to cases by index: entry i must name a set that contains button i, so both
    // tables have to be changed together.
    const std::pair<ui::TModalResult, TShow508MessageButton> setFor[] = {
        {ui::mrCancel, smbOKCancel}, {ui::mrAbort, smbAbortRetryCancel}, {ui::mrRetry, smbRetryCancel},
        {ui::mrIgnore, smbAbortRetryCancel}, {ui::mrYes, smbYesNo}, {ui::mrNo, smbYesNoCancel},
        {ui::mrOk, smbOK},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        TAnswering answer(cases[i].first);
        EXPECT_EQ(ShowMsg("x", "y", smiNone, setFor[i].second), cases[i].second) << "button " << cases[i].first;
    }
}

// Uses the overload without a caption: the title is followed by a space and a word for the icon,
// and smiNone adds nothing.
TEST(ShowMsg, CaptionsFollowTheApplicationTitle) {
    TTitle title("ZELT - Patient Chart");
    const std::pair<TShow508MessageIcon, const char*> cases[] = {
        {smiNone, "ZELT - Patient Chart"},
        {smiInfo, "ZELT - Patient Chart Information"},
        {smiWarning, "ZELT - Patient Chart Warning"},
        {smiError, "ZELT - Patient Chart Error"},
        {smiQuestion, "ZELT - Patient Chart Inquiry"},
    };
    for (const auto& [icon, caption] : cases) {
        TAnswering answer(ui::mrYes);
        EXPECT_EQ(ShowMsg("x", icon, smbYesNo), smrYes);
        ASSERT_EQ(answer.Seen.size(), 1u);
        EXPECT_EQ(answer.Seen[0].Caption, caption);
    }
}

TEST(ShowMsg, EmptyCaptionIsTheTitleAndNoIconIsShown) {
    TTitle title("ZELT - Patient Chart");
    TAnswering answer(ui::mrOk);
    EXPECT_EQ(ShowMsg("x", "", smiNone, smbOK), smrOK);
    ASSERT_EQ(answer.Seen.size(), 1u);
    EXPECT_EQ(answer.Seen[0].Caption, "ZELT - Patient Chart");
    EXPECT_EQ(answer.Seen[0].Type, ui::mtCustom);
}

// Relies on no main form being left behind by another test, which is why the next one frees its
// form.
TEST(StatusText, WithoutAMainFormNothingHappens) {
    ASSERT_EQ(ui::Application->MainForm(), nullptr);
    EXPECT_NO_THROW(StatusText("Loading orders..."));
}

TEST(StatusText, ReachesTheMainWindowBeforeItReturns) {
    ui::TForm* main = ui::Application->CreateForm<ui::TForm>();
    ASSERT_EQ(ui::Application->MainForm(), main);
    std::vector<std::string> seen;
    main->SetMessageHandler(UM_STATUSTEXT, [&](ui::TMessage& m) {
        EXPECT_EQ(m.WParam, 0u);
        // The text is copied during the call, so the test does not depend on the pointer staying
        // valid afterwards.
        seen.push_back(reinterpret_cast<const char*>(m.LParam));
    });
    StatusText("before the window");  // no window yet: nothing
    EXPECT_TRUE(seen.empty());
    // Creates the window; from here on the message has somewhere to go.
    main->HandleNeeded();
    StatusText("Loading orders...");
    StatusText("");
    // No messages are pumped between the calls and this check, so both texts must have been
    // delivered synchronously. An empty text is sent like any other.
    EXPECT_EQ(seen, (std::vector<std::string>{"Loading orders...", ""}));
    main->DestroyHandle();
    StatusText("after the window");
    EXPECT_EQ(seen.size(), 2u);
    ui::FreeComponent(main);
    EXPECT_EQ(ui::Application->MainForm(), nullptr);
}
