// The template dialog on dialog texts: items, check boxes and panels, children shown and removed
// on ticks, unique IDs, first-line-only items, OK with required fields, Cancel, the preview, the
// remaining-fields loop, and a screenshot of the demo dialog template.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "TemplatesFixture.h"
#include "accessibility/QZ508AccessibilityManager.h"
#include "accessibility/QZ508AccessibilityRouter.h"
#include "chart/uInit.h"
#include "chart/uTimerClock.h"
#include "foundation/QZUtils.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/shell/Shell.h"
#include "platform/ui/RichEdit.h"
#include "reports/fRptBox.h"
#include "session/uCore.h"
#include "support/RecordingReader.h"
#include "support/ui/UiTestSupport.h"
#include "templates/fields/fTemplateDialog.h"
#include "templates/fields/uDlgComponents.h"
#include "templates/fields/uTemplateFields.h"
#include "templates/uTemplates.h"

namespace zelt::test {
namespace {

// Appends an item's property string between the two markers the dialog parses. The properties are
// pieces divided by semicolons: the second is the radio group, the third the item's ID and the
// fourth its parent's ID, so "00100;1;2;1;1" is item 2 under parent 1 in group 1.
std::string Item(const std::string& Text, const std::string& Props) { return Text + "^@=" + Props + "^@@^"; }

class TemplateDialog : public TemplatesTest {
protected:
    // Runs before the base class's destructor: the dialog's entries go first, then the fields,
    // then the patient a test may have set, so the next test starts without any of them.
    ~TemplateDialog() override {
        FinalizeDialogEntries();
        FinalizeTemplateFields();
        Patient.reset();
    }
    // Runs the dialog on Text with the handler; the text afterwards.
    std::string Run(const std::string& Text, ui::TModalHandler Handler, bool* Cancelled = nullptr,
                    bool Preview = false) {
        rtl::TStringList sl;
        sl.SetText(Text);
        // The handler stays installed until Run returns, so each modal form opened on the way
        // comes to it, a second dialog or a report box included. Handlers that can meet more than
        // one must tell them apart.
        ui::TModalHandlerScope modal(std::move(Handler));
        // The list is edited in place and the result says whether the user cancelled; after a
        // cancel the text comes back empty.
        const bool c = DoTemplateDialog(&sl, "Template: Test", Preview);
        if (Cancelled) *Cancelled = c;
        return sl.Text();
    }
    // An unchecked cast, valid only when the form is the template dialog. A handler that may also
    // get the preview's report box has to test for that first.
    static TfrmTemplateDialog& Dlg(ui::TCustomForm& Form) { return static_cast<TfrmTemplateDialog&>(Form); }
    // Gives null when the item has no control at the moment or shows a panel instead of a check
    // box, as a lone item does. Callers use the result directly only for items they know to be
    // shown with a box.
    static ui::TCheckBox* Box(TfrmTemplateDialog& D, int N) { return dynamic_cast<TZELTDialogParentCheckBox*>(D.ItemControl(N)); }
};

TEST_F(TemplateDialog, OneItemShowsItsPanelAloneAndGoesInOnOK) {
    bool boxShown = true, allShown = true;
    // The dialog exists only while Run is on the stack, so what the checks afterwards need is
    // copied into locals inside the handler.
    const std::string text = Run(Item("Only line", "00100;0;-1;;0"), [&](ui::TCustomForm& f) {
        TfrmTemplateDialog& d = Dlg(f);
        boxShown = Box(d, 1) != nullptr;
        allShown = d.btnAll->Visible() || d.btnNone->Visible();
        EXPECT_NE(dynamic_cast<TDlgFieldPanel*>(d.ItemControl(1)), nullptr);
        return ui::mrOk;
    });
    EXPECT_FALSE(boxShown);
    EXPECT_FALSE(allShown);
    EXPECT_EQ(text, "Only line\r\n");
}

TEST_F(TemplateDialog, ChildrenOfAHidingParentComeAndGoWithItsTick) {
    // parent 1 hides its children; child 2 follows it, child 3 is shown even without it
    // without a gap the items follow one another; each goes in as lines of its own
    const std::string text = Item("Parent", "00010;0;1;;0") + Item("Child", "00000;0;2;1;1") +
                             Item("Always", "00100;0;3;1;1") + Item("Other", "00100;0;4;;0");
    std::string chosen = Run(text, [&](ui::TCustomForm& f) {
        TfrmTemplateDialog& d = Dlg(f);
        EXPECT_EQ(d.ItemControl(2), nullptr) << "hidden while the parent is not ticked";
        EXPECT_NE(d.ItemControl(3), nullptr);
        // A tick only marks the dialog for a rebuild. RunPendingBuild does it at once, where it
        // would otherwise wait, so the controls can be looked at in the next line.
        Box(d, 1)->SetChecked(true);
        EXPECT_TRUE(d.RebuildPending());
        d.RunPendingBuild();
        ui::TControl* child = d.ItemControl(2);
        EXPECT_NE(child, nullptr) << "shown once the parent is ticked";
        EXPECT_GT(child ? child->Left() : 0, d.ItemControl(1)->Left()) << "indented";
        Box(d, 2)->SetChecked(true);
        Box(d, 1)->SetChecked(false);
        d.RunPendingBuild();
        EXPECT_EQ(d.ItemControl(2), nullptr) << "its check box freed";
        EXPECT_NE(d.EntryOf(2), nullptr) << "its entry and panel wait hidden";
        Box(d, 1)->SetChecked(true);
        d.RunPendingBuild();
        EXPECT_NE(d.ItemControl(2), nullptr);
        // The child's box was freed when the parent's tick went, so the tick is set on the new box
        // here. "Always" was shown throughout but never ticked, which is why it is missing from
        // the result.
        Box(d, 2)->SetChecked(true);
        Box(d, 4)->SetChecked(true);
        return ui::mrOk;
    });
    EXPECT_EQ(chosen, "Parent\r\nChild\r\nOther\r\n");
}

TEST_F(TemplateDialog, AllNoneAndRadioGroups) {
    // A and B share radio group 1 under Top, while Top has group 0, so it can be ticked beside
    // either of them.
    const std::string text = Item("Top", "00100;0;1;;0") + Item("\r\nA", "00100;1;2;1;1") + Item("\r\nB", "00100;1;3;1;1");
    Run(text, [&](ui::TCustomForm& f) {
        TfrmTemplateDialog& d = Dlg(f);
        auto* a = static_cast<TQBCheckBox*>(Box(d, 2));
        EXPECT_TRUE(a->RadioStyle());
        EXPECT_EQ(a->GroupIndex(), 1);
        // After All only Top is checked: A and B exclude each other, so they cannot both be
        // ticked. None must clear all three.
        d.btnAll->Click();
        EXPECT_TRUE(Box(d, 1)->Checked());
        d.btnNone->Click();
        EXPECT_FALSE(Box(d, 1)->Checked() || Box(d, 2)->Checked() || Box(d, 3)->Checked());
        Box(d, 2)->SetChecked(true);
        Box(d, 3)->SetChecked(true);
        EXPECT_FALSE(Box(d, 2)->Checked()) << "one item of the group at a time";
        return ui::mrOk;
    });
}

TEST_F(TemplateDialog, ATemplateUsedTwiceGetsTwoGroups) {
    // Using the group twice repeats the IDs 7 and 8 in one text. The dialog tells the copies apart
    // by a counter after the ID: the four items become 7.0, 8.0, 7.1 and 8.1, and each child's
    // parent piece gets the same counter. Without it a tick on either G would show both Kids.
    const std::string group = Item("G", "00010;0;7;;0") + Item("\r\nKid", "00000;0;8;7;0");
    Run(group + group, [&](ui::TCustomForm& f) {
        TfrmTemplateDialog& d = Dlg(f);
        EXPECT_EQ(Piece(d.ItemProperties(1), ';', 3), "7.0");
        EXPECT_EQ(Piece(d.ItemProperties(2), ';', 4), "7.0");
        EXPECT_EQ(Piece(d.ItemProperties(3), ';', 3), "7.1");
        EXPECT_EQ(Piece(d.ItemProperties(4), ';', 3), "8.1");
        EXPECT_EQ(Piece(d.ItemProperties(4), ';', 4), "7.1");
        Box(d, 3)->SetChecked(true);
        d.RunPendingBuild();
        EXPECT_EQ(d.ItemControl(2), nullptr) << "the first group's child stays hidden";
        EXPECT_NE(d.ItemControl(4), nullptr);
        return ui::mrOk;
    });
}

TEST_F(TemplateDialog, AFirstLineOnlyItemIsCutAndItsHiddenFieldsGetASecondDialog) {
    const std::string first = "Wound care was given as the ward's instructions say, with the dressing changed twice";
    const std::string text = Item(first + "\r\nComment: {FLD:FREE TEXT}", "01100;0;1;;0");
    int dialogs = 0;
    std::string shown, hint;
    const std::string result = Run(text, [&](ui::TCustomForm& f) {
        TfrmTemplateDialog& d = Dlg(f);
        // The first round only reads what is shown; the second comes because the cut item still
        // holds a field the user never saw. A lone item needs no tick, so OK alone takes it in.
        if (++dialogs == 1) {
            TTemplateDialogEntry* e = d.EntryOf(1);
            shown = (*e->Controls())[0];
            hint = d.EntryOf(1)->Panel()->Hint();
        } else {
            TTemplateDialogEntry* e = d.EntryOf(1);
            // The entry's list pairs texts with controls, and the text lines among them have no
            // field control to fill. A control's Tag is the number SetControlText knows it by.
            for (int i = 0; i < e->Controls()->Count(); ++i)
                if (auto* c = dynamic_cast<ui::TControl*>(e->Controls()->Objects(i)))
                    e->SetControlText(static_cast<int>(c->Tag()), "healing");
        }
        return ui::mrOk;
    });
    EXPECT_EQ(dialogs, 2);
    EXPECT_EQ(shown, "Wound care was given as the ward's instructions say, with the dressing ...");
    EXPECT_NE(hint.find("Comment:"), std::string::npos) << "the whole text in the hint";
    EXPECT_NE(result.find("Comment: healing"), std::string::npos) << result;
}

TEST_F(TemplateDialog, OKWithARequiredFieldEmptyWarnsEachTime) {
    const std::string text = Item("Pain {FLD:PAIN SCALE}", "00100;0;1;;0") + Item("\r\nOther", "00100;0;2;;0");
    TBoxes boxes;
    int rounds = 0;
    const std::string result = Run(text, [&](ui::TCustomForm& f) {
        TfrmTemplateDialog& d = Dlg(f);
        ++rounds;
        // Round 1 ticks the item and leaves its field empty, round 2 presses OK again unchanged,
        // and round 3 enters 6. The first two each bring the warning, so two boxes and three
        // rounds are expected.
        if (rounds == 1) Box(d, 1)->SetChecked(true);
        if (rounds == 3) {
            TTemplateDialogEntry* e = d.EntryOf(1);
            for (int i = 0; i < e->Controls()->Count(); ++i)
                if (auto* c = dynamic_cast<ui::TControl*>(e->Controls()->Objects(i)))
                    e->SetControlText(static_cast<int>(c->Tag()), "6");
        }
        d.btnOK->Click();
        // The button has already set the outcome. Returning mrNone leaves it standing, so a
        // refused OK brings the handler round again.
        return ui::mrNone;
    });
    EXPECT_EQ(rounds, 3);
    EXPECT_EQ(boxes.Texts, (std::vector<std::string>(2, "One or more required fields must still be entered.")));
    EXPECT_EQ(result, "Pain 6\r\n");
}

TEST_F(TemplateDialog, CancelAsksUnlessPreviewing) {
    TBoxes boxes;  // the first button: Yes
    bool cancelled = false;
    EXPECT_EQ(Run(Item("Text", "00100;0;1;;0"), [](ui::TCustomForm&) { return ui::mrCancel; }, &cancelled), "");
    EXPECT_TRUE(cancelled);
    EXPECT_TRUE(WasTemplateDialogCanceled());
    EXPECT_EQ(boxes.Texts.size(), 1u);
    // The same cancel with Preview true: the count of boxes stays at the 1 left by the first run.
    EXPECT_EQ(Run(Item("Text", "00100;0;1;;0"), [](ui::TCustomForm&) { return ui::mrCancel; }, &cancelled, true), "");
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(boxes.Texts.size(), 1u) << "no question in preview";
}

TEST_F(TemplateDialog, CancelAfterATimeOutAsksNothing) {
    TBoxes boxes;
    TTestTimerClock clock;
    // Declared after the clock, so it runs before the clock is destroyed: the time-out is shut
    // down while its timer source still exists, and the timed-out state does not leak into later
    // tests.
    const rtl::TScopeExit reset([] {
        ShutDownTimeOut();
        ResetTimeoutState();
    });
    int actions = 0;
    InitTimeOut([&] { ++actions; }, [] { return true; });
    // A whole day goes by at once on the test clock, far more than a time-out needs, so the test
    // does not depend on the configured interval.
    clock.Advance(24 * 60 * 60 * 1000);
    ASSERT_TRUE(TimedOut());
    bool cancelled = false;
    EXPECT_EQ(Run(Item("Text", "00100;0;1;;0"), [](ui::TCustomForm&) { return ui::mrCancel; }, &cancelled), "");
    EXPECT_TRUE(cancelled);
    EXPECT_TRUE(WasTemplateDialogCanceled());
    EXPECT_TRUE(boxes.Texts.empty()) << "nobody is there to answer";
}

TEST_F(TemplateDialog, NoKeepsTheDialogOpen) {
    int shows = 0;
    ui::TMessageBoxHandlerScope no([](const ui::TMessageBoxRequest& r) {
        EXPECT_EQ(r.Caption, "Cancel Dialog Processing");
        EXPECT_EQ(r.DefaultButton, ui::mrNo);
        return ui::mrNo;
    });
    const std::string result = Run(Item("Text", "00100;0;1;;0"), [&](ui::TCustomForm&) {
        // The first showing is cancelled and the question answered No, so the dialog comes up
        // again; the second showing is accepted and the text goes in as if nothing had happened.
        return ++shows == 1 ? ui::mrCancel : ui::mrOk;
    });
    EXPECT_EQ(shows, 2);
    EXPECT_EQ(result, "Text\r\n");
}

TEST_F(TemplateDialog, PreviewShowsTheChosenTextInAReportBox) {
    std::string caption, shown;
    Run(Item("Top", "00100;0;1;;0") + Item("Second", "00100;0;2;;0"), [&](ui::TCustomForm& f) {
        // Clicking Preview opens the report box from inside this same handler, which is therefore
        // entered a second time before the outer call ends. The box has to be recognised before
        // Dlg casts the form.
        if (auto* box = dynamic_cast<TfrmReportBox*>(&f)) {
            caption = box->Caption();
            shown = box->memReport->Lines()->Text();
            return ui::mrOk;
        }
        TfrmTemplateDialog& d = Dlg(f);
        Box(d, 2)->SetChecked(true);
        d.btnPreview->Click();
        return ui::mrOk;
    });
    EXPECT_EQ(caption, "Dialog Preview");
    EXPECT_EQ(shown, "Second\r\n") << "the ticked item only, without printing";
}

TEST_F(TemplateDialog, AnUnknownFieldOffersAbortOrIgnore) {
    rtl::TStringList sl;
    sl.SetText("Before {FLD:NO SUCH FIELD} after");
    {
        TBoxes boxes;  // Abort
        CheckBoilerplate4Fields(&sl, "Title: T");
        EXPECT_EQ(sl.Count(), 0) << "aborted: nothing goes in";
    }
    // The abort emptied the list, so the text is set again. The first box handler went with its
    // block, which leaves the Ignore handler as the one that answers.
    sl.SetText("Before {FLD:NO SUCH FIELD} after");
    ui::TMessageBoxHandlerScope ignore([](const ui::TMessageBoxRequest&) { return ui::mrIgnore; });
    ui::TModalHandlerScope modal([](ui::TCustomForm&) { return ui::mrOk; });
    CheckBoilerplate4Fields(&sl, "Title: T");
    // Only the marker is taken out; the blanks on both sides of it stay, which leaves two between
    // the words.
    EXPECT_EQ(sl.Text(), "Before  after\r\n");
}

TEST_F(TemplateDialog, TheWheelScrollsTheItems) {
    std::string text;
    // Sixty lines make the content higher than the scroll box, so there is room to scroll. The
    // first line has no break in front of it.
    for (int i = 1; i <= 60; ++i) text += Item((i > 1 ? "\r\nLine " : "Line ") + std::to_string(i), "00100;0;" + std::to_string(i) + ";;0");
    Run(text, [&](ui::TCustomForm& f) {
        TfrmTemplateDialog& d = Dlg(f);
        bool handled = false;
        // One notch down, -120, moves the bar by 40 and is reported as handled. With the third
        // argument false the handler leaves the event to others.
        d.FormMouseWheel(&d, -120, true, handled);
        EXPECT_TRUE(handled);
        EXPECT_EQ(d.sbMain->VertScrollBar()->Position(), 40);
        handled = false;
        d.FormMouseWheel(&d, -120, false, handled);
        EXPECT_FALSE(handled);
        return ui::mrOk;
    });
}

TEST_F(TemplateDialog, HintsStayTwentyMinutesWhileTheDialogRuns) {
    int hideTimeout = 0;
    bool before = false;
    // This handler is in place before the dialog opens. The dialog puts its own in front, calls
    // this one from it and puts it back on closing.
    ui::Application->OnShowHint = [&](std::string&, bool&, ui::THintInfo&) { before = true; };
    Run(Item("Text", "00100;0;1;;0"), [&](ui::TCustomForm&) {
        std::string hint = "h";
        bool canShow = true;
        ui::THintInfo info;
        ui::Application->OnShowHint(hint, canShow, info);
        hideTimeout = info.HideTimeout;
        return ui::mrOk;
    });
    // 1,200,000 milliseconds are 20 times 60 times 1000. After the dialog the same call leaves
    // HideTimeout at 0, which shows that the restored handler alone is running.
    EXPECT_EQ(hideTimeout, 1200000);
    EXPECT_TRUE(before) << "the earlier handler is still called";
    before = false;
    ASSERT_TRUE(static_cast<bool>(ui::Application->OnShowHint)) << "the earlier handler is back";
    std::string hint;
    bool canShow = true;
    ui::THintInfo info;
    ui::Application->OnShowHint(hint, canShow, info);
    EXPECT_TRUE(before);
    EXPECT_EQ(info.HideTimeout, 0);
    // The handler refers to a local variable of this test, so it must be gone before the test
    // returns.
    ui::Application->OnShowHint = nullptr;
}

// The reader's own process runs, so the screen-reader system starts with the recording reader.
class TReaderRunning : public rtl::IProcessTable {
public:
    std::vector<rtl::TProcessEntry> Processes() const override { return {{4242, "jfw.exe", "", "jfw.exe"}}; }
};

class SpokenTemplateDialog : public TemplateDialog {
protected:
    // The process table has to name a running reader before the recording plug-in is installed,
    // and both must be there before a dialog first asks for the screen-reader system.
    SpokenTemplateDialog() {
        rtl::SetProcessTable(&FReaderRunning);
        FReader.emplace("zelt-dialog-reader", ZELT_TEST_READER_PLUGIN);
    }
    // The dialog entries go first, then the screen-reader system that talks to the plug-in, then
    // the plug-in itself, and the process table last, since it points to a member of this object.
    ~SpokenTemplateDialog() override {
        FinalizeDialogEntries();
        ScreenReaderSystem_Clear();
        FReader.reset();
        rtl::SetProcessTable(nullptr);
    }
    TReaderRunning FReaderRunning;
    std::optional<TRecordingReader> FReader;
};

// On showing, and again after a rebuild, the first item's reader data is made anew: what was set
// on the old item is gone.
TEST_F(SpokenTemplateDialog, TheFirstItemsReaderDataIsMadeAnewOnShowAndAfterARebuild) {
    ASSERT_TRUE(ScreenReaderSystemActive());
    const std::string text = Item("Parent", "00010;0;1;;0") + Item("Child", "00000;0;2;1;1");
    Run(text, [&](ui::TCustomForm& f) {
        TfrmTemplateDialog& d = Dlg(f);
        ui::TCheckBox* first = Box(d, 1);
        EXPECT_NE(first, nullptr);
        // The handler has to return a modal result, so the ASSERT macros, which return nothing,
        // cannot be used in it. The failure is recorded above and the handler leaves by hand
        // before a null is used.
        if (!first || !d.amgrMain) return ui::mrOk;
        // The stale text is set before the posted message is handled. If the message did not make
        // the item anew, the text would still be there after ProcessMessages.
        d.amgrMain->EnsureItemExists(first)->SetAccessText("stale");
        ui::Application->ProcessMessages();  // the message posted on showing
        TQZ508AccessibilityItem* item = d.amgrMain->FindItem(first, false);
        EXPECT_NE(item, nullptr);
        if (item) {
            EXPECT_EQ(item->AccessText(), "");
            EXPECT_TRUE(item->UseDefault());
        }

        // a rebuild posts the first item again
        first->SetChecked(true);
        d.RunPendingBuild();
        // Set after the rebuild and before its message is handled, so the same proof works a
        // second time.
        d.amgrMain->EnsureItemExists(first)->SetAccessText("stale again");
        ui::Application->ProcessMessages();
        EXPECT_EQ(d.amgrMain->FindItem(first, false)->AccessText(), "");
        return ui::mrOk;
    });
}

TEST_F(TemplateDialog, ScreenshotOfTheDemoDialogTemplate) {
    Patient = std::make_unique<TPatient>();
    Patient->SetDFN("100001");
    // The template is reached through its title link, as it would be for a note with title 1009,
    // and its GetText opens the dialog.
    TTemplate* t = GetLinkedTemplate("1009", TTemplateLinkType::ltTitle);
    ASSERT_NE(t, nullptr);
    const std::string file = (std::filesystem::temp_directory_path() / "zelt-template-dialog.png").string();
    // A picture left by an earlier run would satisfy the checks at the end, so it is removed
    // first.
    std::filesystem::remove(file);
    TBoxes boxes;
    ui::TModalHandlerScope modal([&](ui::TCustomForm& f) {
        TfrmTemplateDialog& d = Dlg(f);
        Box(d, 1)->SetChecked(true);
        Box(d, 4)->SetChecked(true);
        d.RunPendingBuild();
        EXPECT_TRUE(ui::test::SaveScreenshot(&f, file));
        // The picture is all the test wants, so the dialog is cancelled and TBoxes answers the
        // question that follows with its first button.
        return ui::mrCancel;
    });
    t->GetText();
    EXPECT_TRUE(std::filesystem::exists(file));
    // The size only rules out an empty or broken file; the picture's content is not compared.
    EXPECT_GT(std::filesystem::file_size(file), 1000u);
}

}  // namespace
}  // namespace zelt::test
