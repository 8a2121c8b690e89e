// Message boxes as handlers see them: buttons, default and cancel answers, icon and caption from
// the flags or the dialog type; answers checked against the buttons; unexpected boxes fail tests.
#include <gtest/gtest.h>
#include <gtest/gtest-spi.h>

#include <vector>

#include "platform/ui/Dialogs.h"
#include "platform/ui/StdCtrls.h"

using namespace ui;

TEST(MessageBoxFlags, GiveButtonsDefaultCancelAndIcon) {
    struct Case {
        UINT Flags;
        std::vector<TModalResult> Buttons;
        TModalResult Default;
        TModalResult Cancel;
        TMsgDlgType Type;
    };
    const Case cases[] = {
        {0, {mrOk}, mrOk, mrOk, mtCustom},
        {MB_OKCANCEL | MB_ICONINFORMATION, {mrOk, mrCancel}, mrOk, mrCancel, mtInformation},
        {MB_YESNO | MB_ICONQUESTION, {mrYes, mrNo}, mrYes, mrNone, mtConfirmation},
        {MB_YESNO | MB_DEFBUTTON2, {mrYes, mrNo}, mrNo, mrNone, mtCustom},
        {MB_YESNOCANCEL | MB_ICONWARNING | MB_DEFBUTTON3, {mrYes, mrNo, mrCancel}, mrCancel, mrCancel, mtWarning},
        {MB_ABORTRETRYIGNORE | MB_ICONERROR, {mrAbort, mrRetry, mrIgnore}, mrAbort, mrNone, mtError},
        {MB_RETRYCANCEL | MB_DEFBUTTON3, {mrRetry, mrCancel}, mrRetry, mrCancel, mtCustom},
    };
    for (const auto& c : cases) {
        TMessageBoxRequest r = MessageBoxRequest("x", "y", c.Flags);
        EXPECT_EQ(r.Buttons, c.Buttons) << std::hex << c.Flags;
        EXPECT_EQ(r.DefaultButton, c.Default) << std::hex << c.Flags;
        EXPECT_EQ(r.CancelButton, c.Cancel) << std::hex << c.Flags;
        EXPECT_EQ(r.Type, c.Type) << std::hex << c.Flags;
        EXPECT_FALSE(r.Topmost);
    }
    EXPECT_TRUE(MessageBoxRequest("x", "y", MB_OK | MB_TOPMOST).Topmost);
}

TEST(MessageBoxFlags, TheAnswerIsTheButtonIdentifier) {
    TMessageBoxRequest seen;
    TMessageBoxHandlerScope scope([&](const TMessageBoxRequest& r) {
        seen = r;
        return r.Buttons.back();
    });
    EXPECT_EQ(Application->MessageBox("Save changes?", "ZELT", MB_YESNO | MB_ICONQUESTION), IDNO);
    EXPECT_EQ(seen.Text, "Save changes?");
    EXPECT_EQ(seen.Caption, "ZELT");
    EXPECT_EQ(seen.Flags, MB_YESNO | MB_ICONQUESTION);
    EXPECT_EQ(MessageBox("Retry?", "ZELT", MB_RETRYCANCEL), IDCANCEL);
}

TEST(MessageDlgBox, CaptionAndButtonsComeFromTheTypeAndTheSet) {
    struct Case {
        TMsgDlgType Type;
        TMsgDlgButtons Buttons;
        const char* Caption;
        std::vector<TModalResult> Offered;
        TModalResult Default;
        TModalResult Cancel;
    };
    const Case cases[] = {
        {mtWarning, mbYesNo, "Warning", {mrYes, mrNo}, mrYes, mrNo},
        {mtError, mbOK, "Error", {mrOk}, mrOk, mrOk},
        {mtInformation, mbOKCancel, "Information", {mrOk, mrCancel}, mrOk, mrCancel},
        {mtConfirmation, mbYesNoCancel, "Confirm", {mrYes, mrNo, mrCancel}, mrYes, mrCancel},
        {mtCustom, mbAbortRetryIgnore, "ZELT test", {mrAbort, mrRetry, mrIgnore}, mrRetry, mrNone},
        {mtWarning, 0, "Warning", {mrOk}, mrOk, mrOk},  // no buttons asked: an OK to leave by
    };
    std::string title = Application->Title();
    Application->SetTitle("ZELT test");
    for (const auto& c : cases) {
        TMessageBoxRequest seen;
        TMessageBoxHandlerScope scope([&](const TMessageBoxRequest& r) {
            seen = r;
            return r.DefaultButton != mrNone ? r.DefaultButton : r.Buttons.front();
        });
        MessageDlg("Continue?", c.Type, c.Buttons, 42);
        EXPECT_EQ(seen.Caption, c.Caption);
        EXPECT_EQ(seen.Buttons, c.Offered) << c.Caption;
        EXPECT_EQ(seen.DefaultButton, c.Default) << c.Caption;
        EXPECT_EQ(seen.CancelButton, c.Cancel) << c.Caption;
        EXPECT_EQ(seen.HelpContext, 42);
    }
    Application->SetTitle(title);
}

TEST(MessageBoxHandler, AnAnswerThatIsNoButtonIsAnError) {
    TMessageBoxHandlerScope scope([](const TMessageBoxRequest&) { return mrYes; });
    EXPECT_THROW(MessageBox("Order saved.", "ZELT", MB_OK), rtl::EInvalidOperation);
}

TEST(MessageBoxHandler, AnUnexpectedBoxFailsTheTestNamingIt) {
    EXPECT_NONFATAL_FAILURE(ShowMessage("The patient has no allergies on file"),
                            "Unexpected message box \"\": The patient has no allergies on file");
}

TEST(MessageBoxHandler, ScopesPutTheEarlierHandlerBack) {
    std::vector<std::string> heard;
    TMessageBoxHandlerScope outer([&](const TMessageBoxRequest& r) {
        heard.push_back("outer " + r.Text);
        return mrOk;
    });
    {
        TMessageBoxHandlerScope inner([&](const TMessageBoxRequest& r) {
            heard.push_back("inner " + r.Text);
            return mrOk;
        });
        ShowMessage("one");
    }
    ShowMessage("two");
    EXPECT_EQ(heard, (std::vector<std::string>{"inner one", "outer two"}));
}

TEST(FormTextOf, NamesTheCaptionAndTheVisibleTexts) {
    auto form = rtl::CreateUnique<TForm>(nullptr);
    form->SetCaption("Allergy");
    auto* label = rtl::Create<TLabel>(form.get());
    label->SetParent(form.get());
    label->SetCaption("Reactant:");
    auto* edit = rtl::Create<TEdit>(form.get());
    edit->SetParent(form.get());
    edit->SetText("PENICILLIN");
    auto* hidden = rtl::Create<TLabel>(form.get());
    hidden->SetParent(form.get());
    hidden->SetCaption("not shown");
    hidden->Hide();
    EXPECT_EQ(FormText(*form), "Allergy\nReactant:\nPENICILLIN");
}
