// Message boxes as handlers see them: buttons, default and cancel answers, icon and caption from
// the flags or the dialog type; answers checked against the buttons; unexpected boxes fail tests.
#include <gtest/gtest.h>
#include <gtest/gtest-spi.h>

#include <QApplication>
#include <QFileDialog>
#include <QTimer>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/ui/Dialogs.h"
#include "platform/ui/StdCtrls.h"
#include "support/ScratchFolder.h"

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

// ---- the open dialog

TEST(OpenDialog, AHandlerAnswersOkWithAFileOrCancelWhichKeepsTheFileName) {
    TOpenDialog dialog(nullptr);
    dialog.SetTitle("Find the program");
    dialog.SetFilter("Exe file (*.exe)|*.exe");
    dialog.SetFileName("before.exe");
    std::vector<std::string> seen;
    {
        TOpenDialogHandlerScope scope([&](TOpenDialog& d) {
            seen.push_back(d.Title() + " " + d.Filter() + " " + d.FileName());
            d.SetFileName("/opt/chosen.exe");
            return true;
        });
        EXPECT_TRUE(dialog.Execute());
        EXPECT_EQ(dialog.FileName(), "/opt/chosen.exe");
    }
    TOpenDialogHandlerScope scope([&](TOpenDialog& d) {
        d.SetFileName("/opt/half-chosen.exe");  // a file picked, then Cancel
        return false;
    });
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(dialog.FileName(), "/opt/chosen.exe");
    EXPECT_EQ(seen, std::vector<std::string>{"Find the program Exe file (*.exe)|*.exe before.exe"});
}

TEST(OpenDialog, TheFilterIsReadAsDescriptionAndPatternPairs) {
    TOpenDialog dialog(nullptr);
    using Pairs = std::vector<std::pair<std::string, std::vector<std::string>>>;
    EXPECT_EQ(dialog.FilterPairs(), Pairs{});
    dialog.SetFilter("Exe file (*.exe)|*.exe");
    EXPECT_EQ(dialog.FilterPairs(), (Pairs{{"Exe file (*.exe)", {"*.exe"}}}));
    dialog.SetFilter("Text|*.txt;*.log|All files|*.*|Odd");
    EXPECT_EQ(dialog.FilterPairs(), (Pairs{{"Text", {"*.txt", "*.log"}}, {"All files", {"*.*"}}, {"Odd", {}}}));
}

TEST(OpenDialog, AnUnexpectedDialogFailsTheTestNamingIt) {
    TOpenDialog dialog(nullptr);
    dialog.SetTitle("Pick one");
    EXPECT_NONFATAL_FAILURE(EXPECT_FALSE(dialog.Execute()), "Unexpected open dialog \"Pick one\"");
}

// The dialog itself, answered on screen as a user would: OK on a chosen file, or Cancel.
TEST(OpenDialog, OnScreenItIsAFileDialogThatRunsOffscreen) {
    const zelt::test::TScratchFolder dir("zelt-open");
    const std::string file = (dir / "tool one.exe").string();
    std::ofstream(file) << "x";
    // without the tests' last-resort handler, as on a user's screen
    SetUnattendedHandlers({});
    auto answer = [](bool Ok, const std::string& File, std::vector<std::string>* Filters) {
        QTimer::singleShot(0, [=] {
            auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!d) {
                ADD_FAILURE() << "no file dialog is shown";
                QApplication::activeModalWidget()->close();
                return;
            }
            EXPECT_TRUE(d->testOption(QFileDialog::DontUseNativeDialog));
            for (const QString& f : d->nameFilters()) Filters->push_back(f.toStdString());
            if (!Ok) return d->reject();  // a public slot
            d->selectFile(QString::fromStdString(File));
            QMetaObject::invokeMethod(d, "accept");
        });
    };
    TOpenDialog dialog(nullptr);
    dialog.SetFilter("Exe file (*.exe)|*.exe|Any|*");
    dialog.SetInitialDir(dir.String());
    std::vector<std::string> filters;
    answer(true, file, &filters);
    const bool ok = dialog.Execute();
    const std::string chosen = dialog.FileName();
    answer(false, file, &filters);
    dialog.SetFileName("kept");
    const bool cancelled = dialog.Execute();
    SetUnattendedHandlers({
        [](TCustomForm& Form) {
            ADD_FAILURE() << "Unexpected modal window \"" << Form.Caption() << "\": " << FormText(Form);
            return mrCancel;
        },
        [](const TMessageBoxRequest& Request) {
            ADD_FAILURE() << "Unexpected message box \"" << Request.Caption << "\": " << Request.Text;
            return Request.CancelButton != mrNone ? Request.CancelButton : Request.Buttons.front();
        },
        [](TPopupMenu&, int, int) -> TMenuItem* {
            ADD_FAILURE() << "Unexpected popup menu";
            return nullptr;
        },
        [](TOpenDialog& Dialog) {
            ADD_FAILURE() << "Unexpected open dialog \"" << Dialog.Title() << "\"";
            return false;
        },
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(chosen, file);
    EXPECT_FALSE(cancelled);
    EXPECT_EQ(dialog.FileName(), "kept");
    EXPECT_EQ(filters, (std::vector<std::string>{"Exe file (*.exe)", "Any (*)", "Exe file (*.exe)", "Any (*)"}));
}
