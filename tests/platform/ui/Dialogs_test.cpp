// Message boxes as handlers see them: buttons, default and cancel answers, icon and caption from
// the flags or the dialog type; answers checked against the buttons; unexpected boxes fail tests.
#include <gtest/gtest.h>
#include <gtest/gtest-spi.h>

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTimer>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/ui/Dialogs.h"
#include "platform/ui/FindDialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/QtBridge.h"
#include "platform/ui/StdCtrls.h"
#include "support/ScratchFolder.h"
#include "support/ui/UiTestSupport.h"

using namespace ui;

// Checks what message boxes and the open, colour, font and find dialogs offer and return, through
// handlers and on screen. A handler scope gives the answer without a window until the scope ends;
// with no scope, a box or dialog is reported as a test failure. The on-screen tests clear the
// unattended handlers first. A modal call does not return until it is answered, so they queue the
// answer on a zero-delay timer before the call, and it runs inside the dialog's own event loop.
TEST(MessageBoxFlags, GiveButtonsDefaultCancelAndIcon) {
    struct Case {
        UINT Flags;
        std::vector<TModalResult> Buttons;
        TModalResult Default;
        TModalResult Cancel;
        TMsgDlgType Type;
    };
    // No flags give a lone OK, which is the default and the cancel answer at once. Yes and No
    // without Cancel have no cancel answer. In the last row the third button is asked for as
    // default where there are two, and the default falls back to the first.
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
        // Answers with the last button offered, so the Yes and No box gives IDNO and the Retry and
        // Cancel box gives IDCANCEL.
        return r.Buttons.back();
    });
    EXPECT_EQ(Application->MessageBox("Save changes?", "ZELT", MB_YESNO | MB_ICONQUESTION), IDNO);
    EXPECT_EQ(seen.Text, "Save changes?");
    EXPECT_EQ(seen.Caption, "ZELT");
    EXPECT_EQ(seen.Flags, MB_YESNO | MB_ICONQUESTION);
    // The free function reaches the same handler as the method of Application. It comes after the
    // checks on seen, which it overwrites.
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
    // The rules differ from those for flags: No serves as the cancel answer of a Yes and No box,
    // and Retry, not Abort, is the default of the three. A custom box has no caption of its own
    // and shows the application's title.
    const Case cases[] = {
        {mtWarning, mbYesNo, "Warning", {mrYes, mrNo}, mrYes, mrNo},
        {mtError, mbOK, "Error", {mrOk}, mrOk, mrOk},
        {mtInformation, mbOKCancel, "Information", {mrOk, mrCancel}, mrOk, mrCancel},
        {mtConfirmation, mbYesNoCancel, "Confirm", {mrYes, mrNo, mrCancel}, mrYes, mrCancel},
        {mtCustom, mbAbortRetryIgnore, "ZELT test", {mrAbort, mrRetry, mrIgnore}, mrRetry, mrNone},
        {mtWarning, 0, "Warning", {mrOk}, mrOk, mrOk},  // no buttons asked: an OK to leave by
    };
    // The application object outlives the test, so its title is kept here and put back at the end.
    std::string title = Application->Title();
    Application->SetTitle("ZELT test");
    for (const auto& c : cases) {
        TMessageBoxRequest seen;
        TMessageBoxHandlerScope scope([&](const TMessageBoxRequest& r) {
            seen = r;
            // The answer has to be one of the box's buttons, so the first one stands in when there
            // is no default.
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

// On screen a box whose text is shorter than its caption is still wide enough for the caption in
// a bold title font, with the title bar's icon and buttons beside it.
TEST(MessageBoxOnScreen, IsNeverNarrowerThanItsTitle) {
    // Kept so that the last line of the test can put the handlers back for the tests that follow.
    const TUnattendedHandlers kept = UnattendedHandlers();
    SetUnattendedHandlers({});  // as on a user's screen
    struct Case {
        const char* Text;
        const char* Caption;
    } cases[] = {
        {"Mood Screening is Due.", "Mood Screening Evaluation"},
        {"Due.", "Depression Screening and Suicide Risk Assessment Evaluation"},
        {"A text of its own that runs on well beyond the short caption of its box.", "Note"},
    };
    for (const Case& c : cases) {
        int width = 0, textWidth = 0;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // Closes whatever else is modal, as the call below would otherwise wait for ever. The
            // comma with void() keeps the lambda's return type void while it returns early.
            if (!box) return QApplication::activeModalWidget()->close(), void();
            // Measured before the click, since the box is gone once it is answered.
            width = box->width();
            textWidth = box->fontMetrics().horizontalAdvance(box->text());
            box->buttons().front()->click();
        });
        EXPECT_EQ(Application->MessageBox(c.Text, c.Caption, MB_OK), IDOK);
        QFont bold = QApplication::font();
        bold.setBold(true);
        // The 120 pixels are the allowance for the title bar's icon and buttons. The second
        // caption is much longer than its text, so there the title alone decides the width.
        EXPECT_GE(width, QFontMetrics(bold).horizontalAdvance(QString::fromUtf8(c.Caption)) + 120) << c.Caption;
        EXPECT_GT(width, textWidth) << c.Text;
    }
    SetUnattendedHandlers(kept);
}

TEST(MessageBoxHandler, AnAnswerThatIsNoButtonIsAnError) {
    // Yes is a real answer but not one this box offers, as it has OK alone; the mistake surfaces
    // as an exception in the code that showed the box.
    TMessageBoxHandlerScope scope([](const TMessageBoxRequest&) { return mrYes; });
    EXPECT_THROW(MessageBox("Order saved.", "ZELT", MB_OK), rtl::EInvalidOperation);
}

TEST(MessageBoxHandler, AnUnexpectedBoxFailsTheTestNamingIt) {
    // The macro catches the failure and passes when there is exactly one and its message contains
    // this text. The quotes are empty because the box has no caption.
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
        // The inner scope hides the outer handler and does not add to it: "one" is heard once. Its
        // end brings the outer handler back in time for "two".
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
    // The caption comes first, then the texts of the visible controls, one to a line. An edit
    // gives its text, and the hidden label is left out.
    EXPECT_EQ(FormText(*form), "Allergy\nReactant:\nPENICILLIN");
}

// ---- the open dialog

TEST(OpenDialog, AHandlerAnswersOkWithAFileOrCancelWhichKeepsTheFileName) {
    TOpenDialog dialog(nullptr);
    dialog.SetTitle("Find the program");
    // Filter and file name are set before Execute, and the handler must find them on the dialog it
    // is given.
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
    // Returning false stands for Cancel: Execute takes back the name the handler set, so the file
    // chosen in the first run is still there.
    TOpenDialogHandlerScope scope([&](TOpenDialog& d) {
        d.SetFileName("/opt/half-chosen.exe");  // a file picked, then Cancel
        return false;
    });
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(dialog.FileName(), "/opt/chosen.exe");
    // One entry, as the second handler records nothing; it shows the name as it was before the
    // first handler changed it.
    EXPECT_EQ(seen, std::vector<std::string>{"Find the program Exe file (*.exe)|*.exe before.exe"});
}

TEST(OpenDialog, TheFilterIsReadAsDescriptionAndPatternPairs) {
    TOpenDialog dialog(nullptr);
    using Pairs = std::vector<std::pair<std::string, std::vector<std::string>>>;
    EXPECT_EQ(dialog.FilterPairs(), Pairs{});
    dialog.SetFilter("Exe file (*.exe)|*.exe");
    EXPECT_EQ(dialog.FilterPairs(), (Pairs{{"Exe file (*.exe)", {"*.exe"}}}));
    // The bars separate descriptions and patterns in turn, and semicolons split a pattern into
    // several. The last description has no pattern after it and gets an empty list.
    dialog.SetFilter("Text|*.txt;*.log|All files|*.*|Odd");
    EXPECT_EQ(dialog.FilterPairs(), (Pairs{{"Text", {"*.txt", "*.log"}}, {"All files", {"*.*"}}, {"Odd", {}}}));
}

TEST(OpenDialog, AnUnexpectedDialogFailsTheTestNamingIt) {
    TOpenDialog dialog(nullptr);
    dialog.SetTitle("Pick one");
    // The inner check that Execute returns false has to pass, because a second failure would break
    // the macro's count of one.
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
        // The timer fires after this lambda has returned, so the arguments are captured by value.
        // Filters is copied as a pointer, and the vector it points to must live until the dialog
        // is answered.
        QTimer::singleShot(0, [=] {
            auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!d) {
                ADD_FAILURE() << "no file dialog is shown";
                // Ends the modal loop after the failure is noted; without it Execute would not
                // return and the run would hang.
                QApplication::activeModalWidget()->close();
                return;
            }
            EXPECT_TRUE(d->testOption(QFileDialog::DontUseNativeDialog));
            for (const QString& f : d->nameFilters()) Filters->push_back(f.toStdString());
            if (!Ok) return d->reject();  // a public slot
            d->selectFile(QString::fromStdString(File));
            // The slot is protected in QFileDialog, so it is called by name through the
            // meta-object.
            QMetaObject::invokeMethod(d, "accept");
        });
    };
    TOpenDialog dialog(nullptr);
    dialog.SetFilter("Exe file (*.exe)|*.exe|Any|*");
    dialog.SetInitialDir(dir.String());
    std::vector<std::string> filters;
    answer(true, file, &filters);
    const bool ok = dialog.Execute();
    // Taken now, as the second run below gives the dialog another name.
    const std::string chosen = dialog.FileName();
    answer(false, file, &filters);
    dialog.SetFileName("kept");
    const bool cancelled = dialog.Execute();
    test::FailOnUnansweredWindows();
    EXPECT_TRUE(ok);
    EXPECT_EQ(chosen, file);
    EXPECT_FALSE(cancelled);
    EXPECT_EQ(dialog.FileName(), "kept");
    // Both runs add to the same list. A description that already shows its pattern is left as it
    // is, and "Any" gets its pattern added.
    EXPECT_EQ(filters, (std::vector<std::string>{"Exe file (*.exe)", "Any (*)", "Exe file (*.exe)", "Any (*)"}));
}

TEST(ColorAndFontDialogs, TheHandlerChoosesAndCancelKeepsWhatWasThere) {
    TColorDialog color(nullptr);
    color.SetColor(clYellow);
    // Starts as a colour the dialog is not given, so finding yellow here shows that the handler
    // ran and saw the colour in force.
    TColor offered = clNone;
    {
        TColorDialogHandlerScope scope([&](TColorDialog& d) {
            offered = d.Color();
            d.SetColor(clTeal);
            return true;
        });
        EXPECT_TRUE(color.Execute());
    }
    EXPECT_EQ(offered, clYellow);
    EXPECT_EQ(color.Color(), clTeal);
    {
        TColorDialogHandlerScope scope([](TColorDialog& d) {
            d.SetColor(clRed);  // a colour picked, then Cancel
            return false;
        });
        EXPECT_FALSE(color.Execute());
    }
    EXPECT_EQ(color.Color(), clTeal);

    TFontDialog font(nullptr);
    font.Font()->SetName("Tahoma");
    font.Font()->SetSize(10);
    // The handler changes the dialog's own font object in place, so Cancel has to restore name,
    // size and style and not just drop a result.
    TFontDialogHandlerScope scope([](TFontDialog& d) {
        d.Font()->SetName("Courier New");
        d.Font()->SetStyle(fsBold);
        return false;
    });
    EXPECT_FALSE(font.Execute());
    EXPECT_EQ(font.Font()->Name(), "Tahoma");
    EXPECT_EQ(font.Font()->Size(), 10);
    EXPECT_EQ(font.Font()->Style(), 0u);
}

TEST(ColorAndFontDialogs, AnUnexpectedDialogFailsTheTest) {
    TColorDialog color(nullptr);
    EXPECT_NONFATAL_FAILURE(EXPECT_FALSE(color.Execute()), "Unexpected colour dialog");
    TFontDialog font(nullptr);
    font.Font()->SetName("Tahoma");
    EXPECT_NONFATAL_FAILURE(EXPECT_FALSE(font.Execute()), "Unexpected font dialog on \"Tahoma\"");
}

// The dialogs themselves, answered on screen as a user would.
TEST(ColorAndFontDialogs, OnScreenTheyAreQtDialogsThatOpenOnTheValueInForce) {
    SetUnattendedHandlers({});  // as on a user's screen
    QColor shown;
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
        if (!d) return QApplication::activeModalWidget()->close(), void();
        // Read before the new colour is set, so it is the colour the dialog opened with.
        shown = d->currentColor();
        d->setCurrentColor(QColor(0, 128, 128));
        QMetaObject::invokeMethod(d, "accept");
    });
    TColorDialog color(nullptr);
    color.SetColor(RGB(255, 255, 0));
    const bool colorTaken = color.Execute();

    QString family;
    int points = 0;
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<QFontDialog*>(QApplication::activeModalWidget());
        if (!d) return QApplication::activeModalWidget()->close(), void();
        // These too are the values on opening: 10 points now, 14 after the answer below.
        family = d->currentFont().family();
        points = d->currentFont().pointSize();
        QFont bold(family, 14);  // the dialog's current font names its style, which would win
        bold.setBold(true);
        d->setCurrentFont(bold);
        QMetaObject::invokeMethod(d, "accept");
    });
    TFontDialog font(nullptr);
    font.Font()->SetName("Liberation Sans");
    font.Font()->SetSize(10);
    const bool fontTaken = font.Execute();

    // Asks for a reject by name on whatever dialog is modal, so it does not depend on the dialog's
    // class.
    QTimer::singleShot(0, [] {
        if (QWidget* d = QApplication::activeModalWidget()) QMetaObject::invokeMethod(d, "reject");
    });
    TColorDialog cancelled(nullptr);
    cancelled.SetColor(clNavy);
    const bool cancelTaken = cancelled.Execute();
    test::FailOnUnansweredWindows();

    EXPECT_EQ(shown, QColor(255, 255, 0));
    EXPECT_TRUE(colorTaken);
    // The picked colour comes back as the layer's own colour value with the same three parts.
    EXPECT_EQ(color.Color(), RGB(0, 128, 128));
    EXPECT_EQ(family.toStdString(), "Liberation Sans");
    EXPECT_EQ(points, 10);
    EXPECT_TRUE(fontTaken);
    EXPECT_EQ(font.Font()->Size(), 14);
    EXPECT_EQ(font.Font()->Style(), static_cast<TFontStyles>(fsBold));
    EXPECT_FALSE(cancelTaken);
    EXPECT_EQ(cancelled.Color(), clNavy);
}

TEST(MessageBoxOnScreen, ItsKeysAreItsOwnNotThoseOfTheFormBelow) {
    // The box's widgets are children of the form's window: Return in the box must not reach the
    // form's default button as well.
    auto form = rtl::CreateUnique<TForm>(nullptr);
    auto* ok = rtl::Create<TButton>(form.get());
    ok->SetParent(form.get());
    // A default button answers Return in its form, which makes it the one to react if the key got
    // through.
    ok->SetDefault(true);
    int formOk = 0;
    ok->OnClick = [&](TObject*) { ++formOk; };
    form->Show();
    SetUnattendedHandlers({});  // as on a user's screen
    QTimer::singleShot(0, [] {
        QWidget* box = QApplication::activeModalWidget();
        if (!box) return;
        // Return goes to the box's widget with the focus, as a typed key would, or to the box
        // itself when none has it.
        QWidget* target = box->focusWidget() ? box->focusWidget() : box;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        // Sent straight to the widget and handled before the call returns. A key that no widget
        // accepts is passed on to the parents, which is the way it could reach the form.
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(target, &release);
        // the key did not reach it
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) dialog->done(0);
    });
    const int answer = MessageBox("Save the note?", "Question", MB_YESNO | MB_ICONQUESTION);
    test::FailOnUnansweredWindows();
    // Yes is the default button of the box, so IDYES shows that the box took the key; the count of
    // 0 shows that the form did not get it too.
    EXPECT_EQ(answer, IDYES);
    EXPECT_EQ(formOk, 0);
}

TEST(FindDialog, ClosingItGivesTheKeyboardBackToTheWindowItWasOpenedFor) {
    // A click on Cancel gives the dialog the window system's focus before the layer hears of it;
    // as it went, that focus went nowhere where no window manager passes it on (on an X display),
    // and the keys typed next were lost.
    auto form = rtl::CreateUnique<TForm>(nullptr);
    form->SetCaption("Note");
    auto* memo = Place<TMemo>(form.get(), form.get(), "Memo", 8, 8, 200, 100);
    // Owned by the memo, which sits on the form that must get the keyboard back.
    auto* find = rtl::Create<TFindDialog>(memo);
    form->Show();
    Application->ProcessMessages();
    // Returns with the dialog still open, unlike the modal dialogs above, so its window can be
    // looked up and activated from here.
    find->Execute();
    ASSERT_NE(find->Window(), nullptr);
    QWidget* findWindow = WidgetOf(find->Window())->window();
    QWidget* formWindow = WidgetOf(form.get())->window();
    form->SetFocus();  // a match found: the note has the keyboard, the dialog stays open
    // Activation arrives with the window system's events, so it is waited for; the dialog must
    // start from a state where the form is active.
    ASSERT_TRUE(test::WaitFor([&] { return QApplication::activeWindow() == formWindow; }));
    // No events are processed between this and the close, so the layer has not yet heard of the
    // activation when the dialog goes.
    findWindow->activateWindow();  // the click on the dialog, and at once its Cancel
    find->CloseDialog();
    EXPECT_FALSE(find->Showing());
    EXPECT_TRUE(test::WaitFor([&] { return QApplication::activeWindow() == formWindow; }, 2000))
        << "the active window is " << (QApplication::activeWindow() ? "another" : "none");
    // Qt's active window and the layer's own record of the active form are kept apart, and both
    // must name the form.
    EXPECT_EQ(Screen->ActiveForm(), form.get());
}
