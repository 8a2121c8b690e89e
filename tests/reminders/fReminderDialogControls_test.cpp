// The generated controls of a reminder dialog against per-test definitions, built into a scroll
// box as the window builds them: the layout rules, the prompt types' controls and the handlers
// that write a change back.
#include <gtest/gtest.h>

#include <memory>

#include "ReminderDialogFixture.h"
#include "accessibility/QZ508StaticText.h"
#include "controls/QBCtrls.h"
#include "foundation/fBase508Form.h"
#include "platform/rtl/ScopeExit.h"
#include "accessibility/QZ508AccessibilityRouter.h"
#include "accessibility/QZProcesses.h"
#include "platform/shell/Shell.h"
#include "support/RecordingReader.h"
#include <cmath>
#include <functional>
#include "session/rCore.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "reminders/fReminderDialog.h"
#include "reminders/rReminders.h"
#include "templates/fields/uDlgComponents.h"

namespace zelt::test {
namespace {

// The fixture keeps one form with a scroll box in it; a test defines a dialog, opens it, builds
// its controls into the box and finds them again by type. Build deletes the earlier controls, so a
// pointer taken before a Build must be looked up again after it. Checks on the model go through
// the dialog's elements, whose state the built controls read and write. A change to an element
// does not show in the box until the next Build.
class ReminderControlsTest : public ReminderDialogTest {
protected:
    ReminderControlsTest() {
        FForm = std::make_unique<ui::TForm>(nullptr);
        FForm->SetBounds(0, 0, 640, 480);
        // The form is both owner and parent of the box, so FBox is a plain pointer that holds no
        // longer than FForm does.
        FBox = rtl::Create<ui::TScrollBox>(FForm.get());
        FBox->SetParent(FForm.get());
        FBox->SetBounds(0, 0, 620, 460);
    }
    ~ReminderControlsTest() override {
        FForm.reset();
    }
    // Empties the box and builds the dialog into it again, as the window does after a change.
    ui::TWinControl* Build(TReminderDialog& Dialog) {
        while (FBox->ControlCount() > 0) delete FBox->Controls(FBox->ControlCount() - 1);
        // The box is empty here: the loop took the last control each time, so no index shifted
        // under it. The result is the control that wants the focus, or nullptr when none does.
        return Dialog.BuildControls(400, FBox, FForm.get());
    }
    // Looks at the direct children of one parent, in the order of its control list; controls
    // inside a group box are found by passing that box as Parent. The dynamic_cast also accepts
    // derived classes.
    template <typename T>
    std::vector<T*> All(ui::TWinControl* Parent = nullptr) const {
        std::vector<T*> found;
        ui::TWinControl* in = Parent ? Parent : FBox;
        for (int i = 0; i < in->ControlCount(); ++i)
            if (auto* c = dynamic_cast<T*>(in->Controls(i))) found.push_back(c);
        return found;
    }
    // The caption must match in full, mark included: a required prompt is found as "Repeat
    // contraindicated *" and not without the star. Gives nullptr when no label fits.
    ui::TLabel* LabelNamed(const std::string& Caption) const {
        for (ui::TLabel* label : All<ui::TLabel>())
            if (label->Caption() == Caption) return label;
        return nullptr;
    }
    // An element's box and its text are two controls tied by Associate. The cast gives nullptr
    // when the associate is missing or of another type, so the tests assert the result before they
    // use its position.
    TDlgFieldPanel* PanelOf(TZELTDialogParentCheckBox* Box) const {
        return dynamic_cast<TDlgFieldPanel*>(Box->Associate());
    }

    std::unique_ptr<ui::TForm> FForm;
    ui::TScrollBox* FBox = nullptr;
};

TEST_F(ReminderControlsTest, ADialogWithoutElementsSaysSoAtTheCorner) {
    Define({"900^0"});
    // The name in the message comes from the second piece, with the blanks around it removed: "
    // Flu Shot " is shown as "Flu Shot".
    auto dialog = Open("R900^ Flu Shot ");
    Build(*dialog);
    const auto texts = All<TQZ508StaticText>();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->Caption(), "No Dialog found for Flu Shot Reminder.");
    EXPECT_EQ(texts[0]->Left(), 3);
    EXPECT_EQ(texts[0]->Top(), 3);
}

TEST_F(ReminderControlsTest, ACommentFollowsAOneLineTextAndStartsANewLineUnderATwoLineText) {
    struct Case { const char* name; const char* text; bool sameLine; };
    const Case cases[] = {
        {"one line", "Give the vaccine.", true},
        {"two lines", "Give the vaccine.<br>Then watch for 15 minutes.", false},
    };
    for (const Case& c : cases) {
        // Both cases define dialog 900 with different text, so what was kept of the first is freed
        // before the second is defined.
        FreeReminderDialogInfo();
        Define({"900^0", Element("10", "1"), std::string("2^10^1^") + c.text},
               {{"10", {PromptLine("10", "COM", "Comment")}}});
        auto dialog = Open();
        // The comment's label and edit are built only under a checked element, so the check has to
        // come before Build.
        dialog->Element(0)->SetChecked(true);
        Build(*dialog);
        const auto boxes = All<TZELTDialogParentCheckBox>();
        ASSERT_EQ(boxes.size(), 1u) << c.name;
        TDlgFieldPanel* panel = PanelOf(boxes[0]);
        ASSERT_NE(panel, nullptr) << c.name;
        ui::TLabel* label = LabelNamed("Comment");
        ASSERT_NE(label, nullptr) << c.name;
        if (c.sameLine) {
            // The text panel starts 18 to the right of the box, so 28 leaves a gap of 10 after the
            // text. With the box at 3 and a panel 100 wide, the text runs from 21 to 121 and the
            // label starts at 131.
            EXPECT_EQ(label->Left(), boxes[0]->Left() + panel->Width() + 28) << c.name;
        } else {
            // On a new line the label starts where the text does, 18 from the box, and nowhere
            // above the panel's lower edge.
            EXPECT_EQ(label->Left(), boxes[0]->Left() + 18) << c.name;
            EXPECT_GE(label->Top(), panel->Top() + panel->Height()) << c.name;
        }
        const auto edits = All<TZELTDialogFieldEdit>();
        ASSERT_EQ(edits.size(), 1u) << c.name;
        EXPECT_EQ(edits[0]->Left(), label->Left() + label->Width() + 4) << c.name;
    }
}

TEST_F(ReminderControlsTest, ElementCheckBoxesShowOnlyTheirBoxAndTheTextPanelTakesTheTab) {
    Define({"900^0", Element("10", "1"), "2^10^1^Give the vaccine."});
    auto dialog = Open();
    Build(*dialog);
    const auto boxes = All<TZELTDialogParentCheckBox>();
    ASSERT_EQ(boxes.size(), 1u);
    // The caption is a single space and not empty; the element's text stands in the panel beside
    // the box.
    EXPECT_EQ(boxes[0]->Caption(), " ");
    EXPECT_FALSE(boxes[0]->TabStop());
    TDlgFieldPanel* panel = PanelOf(boxes[0]);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->TabStop());
    EXPECT_EQ(panel->Left(), boxes[0]->Left() + 18);
    EXPECT_EQ(boxes[0]->Left(), 3);
    EXPECT_EQ(boxes[0]->Top(), 3);
}

TEST_F(ReminderControlsTest, AnUpArrowIntoAnElementBoxGoesOnBackwardsInsteadOfToItsText) {
    Define({"900^0", Element("10", "1"), "2^10^1^Give the vaccine.", Element("20", "2"), "2^20^2^Screen for falls."});
    auto dialog = Open();
    // The fixture's form is never shown. Focus needs a shown window, so this test builds into a
    // form of its own.
    auto form = rtl::CreateUnique<TfrmBase508Form>(nullptr);
    form->SetBounds(0, 0, 640, 480);
    auto* box = rtl::Create<ui::TScrollBox>(form.get());
    box->SetParent(form.get());
    box->SetBounds(0, 0, 620, 460);
    dialog->BuildControls(400, box, form.get());
    form->Show();
    std::vector<TZELTDialogParentCheckBox*> boxes;
    // All() looks into FBox by default, which is not the box used here, so the check boxes are
    // gathered by hand.
    for (int i = 0; i < box->ControlCount(); ++i)
        if (auto* cb = dynamic_cast<TZELTDialogParentCheckBox*>(box->Controls(i))) boxes.push_back(cb);
    ASSERT_EQ(boxes.size(), 2u);
    // Last508KeyCode is global. The scope exit clears it even when a failed ASSERT returns early,
    // so the next test does not start with an arrow key remembered.
    rtl::TScopeExit reset([] { Last508KeyCode = 0; });
    // any other key: the box hands the focus to its text
    Last508KeyCode = ui::VK_DOWN;
    boxes[1]->SetFocus();
    EXPECT_EQ(form->ActiveControl(), PanelOf(boxes[1]));
    // the up arrow from the second text: past the box to what comes before it
    Last508KeyCode = ui::VK_UP;
    boxes[1]->SetFocus();
    EXPECT_NE(form->ActiveControl(), PanelOf(boxes[1]));
    // Going backwards from the second box lands on the first element's text and not on its check
    // box, because the boxes are no tab stops and the panels are.
    EXPECT_EQ(form->ActiveControl(), PanelOf(boxes[0]));
}

TEST_F(ReminderControlsTest, AClickChecksTheElementAndAsksForARebuild) {
    Define({"900^0", Element("10", "1"), "2^10^1^Give the vaccine."}, {{"10", {PromptLine("10", "COM", "Comment")}}});
    auto dialog = Open();
    int redraws = 0;
    // The handler just counts, so the controls stay as they are until the test itself builds
    // again.
    dialog->FOnNeedRedraw = [&](rtl::TObject*) { ++redraws; };
    Build(*dialog);
    auto boxes = All<TZELTDialogParentCheckBox>();
    ASSERT_EQ(boxes.size(), 1u);
    // Setting Checked from code runs the same handler as a user's click: it writes FChecked to the
    // element, remembers the element in the global ElementChecked and asks once for a redraw.
    boxes[0]->SetChecked(true);
    EXPECT_TRUE(dialog->Element(0)->FChecked);
    EXPECT_EQ(redraws, 1);
    EXPECT_EQ(ElementChecked, dialog->Element(0));
    // the rebuild shows the prompt, and clears what the click remembered
    Build(*dialog);
    EXPECT_NE(LabelNamed("Comment"), nullptr);
    EXPECT_EQ(ElementChecked, nullptr);
}

TEST_F(ReminderControlsTest, ChildrenInAGroupBoxStartBelowItsCaption) {
    // The numbers 1.1 and 1.2 place elements 71 and 72 under element 70, whose number is 1. Pieces
    // 19 and 20 of element 70 give it the group box and the caption.
    Define({"900^0", Element("70", "1", "S", {{19, "1"}, {20, "Vaccines"}}), "2^70^1^Vaccines given",
            Element("71", "1.1"), "2^71^1^Influenza", Element("72", "1.2"), "2^72^1^Tetanus"});
    auto dialog = Open();
    dialog->Element(0)->SetChecked(true);
    Build(*dialog);
    const auto groups = All<ui::TGroupBox>();
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0]->Caption(), "Vaccines");
    // The children are searched in the group box itself; All() without a parent would not reach
    // them.
    const auto inside = All<TZELTDialogParentCheckBox>(groups[0]);
    ASSERT_EQ(inside.size(), 2u);
    // Positions count from the group box: 16 for the caption, then the same 3 that a box keeps
    // from the corner of the scroll box, so the first child is at 19.
    EXPECT_EQ(inside[0]->Top(), 16 + 3);
    EXPECT_GT(inside[1]->Top(), inside[0]->Top());
    const int lastBottom = PanelOf(inside[1])->Top() + PanelOf(inside[1])->Height();
    // The group box ends 9 below the text of its last child: a text ending at 60 gives a height of
    // 69.
    EXPECT_EQ(groups[0]->Height(), lastBottom + 9);
}

TEST_F(ReminderControlsTest, ARequiredYesNoPromptIsNamedByItsLabelWithTheMark) {
    // Piece 10 of the prompt line is what makes the prompt required.
    Define({"900^0", Element("10", "1"), "2^10^1^Influenza vaccine"},
           {{"10", {PromptLine("10", "IMM_CNTR", "Repeat contraindicated", {{10, "1"}}),
                    Finding("10", "IMM", "15", "INFLUENZA")}}});
    auto dialog = Open();
    dialog->Element(0)->SetChecked(true);
    Build(*dialog);
    ui::TLabel* label = LabelNamed("Repeat contraindicated *");
    ASSERT_NE(label, nullptr);
    const auto checks = All<TZELTDialogCheckBox>();
    ASSERT_EQ(checks.size(), 1u);
    // The check box is just wide enough for its square, as the label beside it carries the
    // prompt's name and mark.
    EXPECT_EQ(checks[0]->Width(), 17);
    // The requirement is also kept on the component behind the control, so it does not depend on
    // the star in the caption.
    EXPECT_TRUE(checks[0]->DialogComponent()->GetRequiredField());
}

// The reader's process among the running ones.
class TRunningReader : public rtl::IProcessTable {
public:
    // The table is global. It is installed for the lifetime of this object and taken out in the
    // destructor, so no pointer to a dead object stays behind. The destructor sets nullptr and
    // restores no earlier table, so two of these must not overlap.
    TRunningReader() { rtl::SetProcessTable(this); }
    ~TRunningReader() override { rtl::SetProcessTable(nullptr); }
    std::vector<rtl::TProcessEntry> Processes() const override { return {{7, ScreenReaderProcessName(), "", ""}}; }
};

TEST_F(ReminderControlsTest, WhileAReaderRunsARequiredCaptionIsReadWithoutItsMark) {
    TRunningReader process;
    TRecordingReader reader("zelt-remcontrols-reader", ZELT_TEST_READER_PLUGIN);
    // The static labels looked for below depend on a running reader, so the test stops here if the
    // process entry and the recording reader did not make one appear active.
    ASSERT_TRUE(ScreenReaderSystemActive());
    Define({"900^0", Element("10", "1"), "2^10^1^Influenza vaccine"},
           {{"10", {PromptLine("10", "IMM_CNTR", "Repeat contraindicated", {{10, "1"}}),
                    Finding("10", "IMM", "15", "INFLUENZA")}}});
    auto dialog = Open();
    dialog->Element(0)->SetChecked(true);
    auto* window = rtl::Create<TfrmRemDlg>(ui::Application);
    // Frees the window on an early return too, and before the dialog, which was declared earlier
    // and whose controls the window holds.
    rtl::TScopeExit free([window] { delete window; });
    dialog->BuildControls(400, window->sb1, window);
    TZELTDialogStaticLabel* label = nullptr;
    // Walks down through nested parents, as the label need not be a direct child of the scroll
    // box. The lambda calls itself, hence the std::function, and the test of label in the loop
    // ends the walk at the first match.
    std::function<void(ui::TWinControl*)> find = [&](ui::TWinControl* Parent) {
        for (int i = 0; i < Parent->ControlCount() && !label; ++i) {
            if (auto* found = dynamic_cast<TZELTDialogStaticLabel*>(Parent->Controls(i));
                found && found->Caption() == "Repeat contraindicated *")
                label = found;
            else if (auto* inner = dynamic_cast<ui::TWinControl*>(Parent->Controls(i)))
                find(inner);
        }
    };
    find(window->sb1);
    ASSERT_NE(label, nullptr) << "a static label stands in for the plain one";
    ASSERT_NE(window->amgrMain, nullptr);
    // The star stays in the visible caption and is left out of the text handed to the reader.
    EXPECT_EQ(window->amgrMain->AccessText(label), "Repeat contraindicated");
}

TEST_F(ReminderControlsTest, AChoicePromptWithNothingOfferedOnTheVisitShowsAnEmptyBoxWithoutALabel) {
    // The date ranges in both choices do not cover the visit. The next test has the same choices
    // with later ranges and gets both of them offered.
    Define({"900^0", Element("30", "1"), "2^30^1^Asthma"},
           {{"30", {Finding("30", "POV", "J45", "ASTHMA"), Choice("30", "POV", "J45.1:3200101:3201231", "Mild"),
                    Choice("30", "POV", "J45.2:3210101:3211231", "Moderate")}}});
    auto dialog = Open();
    dialog->Element(0)->SetChecked(true);
    // No prompt line is defined, yet there is one prompt: the finding's choices make it.
    ASSERT_EQ(dialog->Element(0)->PromptCount(), 1);
    Build(*dialog);
    auto combos = All<TZELTDialogComboBox>();
    ASSERT_EQ(combos.size(), 1u);
    EXPECT_EQ(combos[0]->Items()->Count(), 0);
    EXPECT_TRUE(combos[0]->CheckBoxes());
    EXPECT_EQ(All<ui::TLabel>().size(), 0u);
}

TEST_F(ReminderControlsTest, ChoicesOfferedAreMeasuredOncePerFont) {
    Define({"900^0", Element("30", "1"), "2^30^1^Asthma"},
           {{"30", {Finding("30", "POV", "J45", "ASTHMA"), Choice("30", "POV", "J45.1:3260101:3261231", "Mild"),
                    Choice("30", "POV", "J45.2:3260101:3261231", "Moderate")}}});
    auto dialog = Open();
    dialog->Element(0)->SetChecked(true);
    Build(*dialog);
    TRemData* finding = dialog->Element(0)->Data(0);
    ASSERT_EQ(All<TZELTDialogComboBox>().size(), 1u);
    EXPECT_EQ(All<TZELTDialogComboBox>()[0]->Items()->Count(), 2);
    // The first build records the font it measured with and the widths it found.
    EXPECT_FALSE(finding->FChoicesFont.empty());
    EXPECT_GT(finding->FChoicesMin, 18);
    // a remembered width is used as it stands
    finding->FChoicesMin = finding->FChoicesMax = 77;
    // The font has not changed, so the build takes the 77 set by hand. A new measurement would
    // overwrite it, and the combo box would get another width.
    Build(*dialog);
    auto* combo = All<TZELTDialogComboBox>()[0];
    ui::TLabel* label = All<ui::TLabel>().at(0);
    EXPECT_EQ(combo->Width(), 77);
    EXPECT_EQ(combo->Left(), label->Left() + label->Width() + 4);
}

TEST_F(ReminderControlsTest, CheckingAnElementWithAVitalFocusesTheValueButNotAComment) {
    Define({"900^0", Element("120", "1"), "2^120^1^Blood pressure", Element("121", "2"), "2^121^1^Counselled"},
           {{"120", {Finding("120", "VIT", "BP", "BLOOD PRESSURE")}}, {"121", {PromptLine("121", "COM", "Comment")}}});
    auto dialog = Open();
    Build(*dialog);
    auto boxes = All<TZELTDialogParentCheckBox>();
    ASSERT_EQ(boxes.size(), 2u);
    boxes[0]->SetChecked(true);
    ui::TWinControl* focus = Build(*dialog);
    EXPECT_NE(dynamic_cast<TVitalEdit*>(focus), nullptr);
    // The build deleted the boxes found before, so they are looked up again before the second
    // click.
    boxes = All<TZELTDialogParentCheckBox>();
    boxes[1]->SetChecked(true);
    // The first element is still checked and still has its vital, but the focus follows the
    // element clicked last, and a comment does not ask for it.
    EXPECT_EQ(Build(*dialog), nullptr);
}

TEST_F(ReminderControlsTest, AVitalTypedDatesItsElementNowAsAHostDateTime) {
    Define({"900^0", Element("120", "1"), "2^120^1^Blood pressure"},
           {{"120", {Finding("120", "VIT", "BP", "BLOOD PRESSURE")}}});
    auto dialog = Open();
    Build(*dialog);
    All<TZELTDialogParentCheckBox>().front()->SetChecked(true);
    auto* edit = dynamic_cast<TVitalEdit*>(Build(*dialog));
    ASSERT_NE(edit, nullptr);
    // Taken before the text is set, so the date written by the edit cannot be earlier.
    const double before = WQNow();
    edit->SetText("128/82");
    // what the vitals date dialog shows at Finish: a date of today, not a number of another calendar
    EXPECT_GE(dialog->Element(0)->FVitalDateTime, std::floor(before));
    // The whole part of the value is the day and the fraction the time, so any time today passes:
    // with 3261115.143 the range runs from 3261115 up to, but not including, 3261116.
    EXPECT_LT(dialog->Element(0)->FVitalDateTime, std::floor(before) + 1.0);
    edit->SetText("");
    // An emptied value takes the date away again, so an element without a reading carries no date.
    EXPECT_EQ(dialog->Element(0)->FVitalDateTime, 0);
}

TEST_F(ReminderControlsTest, AWomensHealthResultOnAFindingWithoutResultsShowsNothing) {
    Define({"900^0", Element("40", "1"), "2^40^1^Pap smear"},
           {{"40", {Finding("40", "WHR", "0", "PAP SMEAR"), PromptLine("40", "WH_PAP_RESULT", "Result")}}});
    auto dialog = Open();
    dialog->Element(0)->SetChecked(true);
    Build(*dialog);
    // The prompt line is there, but the finding has no results to choose from, so neither check
    // boxes nor a button are built.
    EXPECT_EQ(All<TWHCheckBox>().size(), 0u);
    EXPECT_EQ(All<ui::TButton>().size(), 0u);
}

TEST_F(ReminderControlsTest, TypingIntoACommentWritesTheValueAndAQuestionMarkAtTheStartIsDropped) {
    Define({"900^0", Element("10", "1"), "2^10^1^Counselled"}, {{"10", {PromptLine("10", "COM", "Comment")}}});
    auto dialog = Open();
    dialog->Element(0)->SetChecked(true);
    Build(*dialog);
    auto edits = All<TZELTDialogFieldEdit>();
    ASSERT_EQ(edits.size(), 1u);
    int texts = 0;
    dialog->FOnTextChanged = [&](rtl::TObject*) { ++texts; };
    edits[0]->SetText("walks daily");
    EXPECT_EQ(dialog->Element(0)->Prompt(0)->GetValue(), "walks daily");
    EXPECT_EQ(texts, 1);
    char32_t key = U'?';
    edits[0]->SetSelStart(0);
    edits[0]->OnKeyPress(edits[0], key);
    // The handler drops a key by setting it to 0. Only the caret position differs between the two
    // calls: the question mark is dropped at 0 and kept at 3.
    EXPECT_EQ(key, 0u);
    key = U'?';
    edits[0]->SetSelStart(3);
    edits[0]->OnKeyPress(edits[0], key);
    EXPECT_EQ(key, U'?');
}

TEST_F(ReminderControlsTest, TheUsersDefaultLocationsFollowTheFirstVisitLocationThenASeparator) {
    FHost.On("QBQQKY GET DEF LOCATIONS",
             [](const devserver::Request&) { return devserver::Reply::Lines({"1^Outside clinic", "2^0"}); });
    // Answers of earlier calls are kept, so they are cleared after the new answer is registered;
    // otherwise the locations could come from before it.
    ResetReminderCallCaches();
    Define({"900^0", Element("10", "1", "S", {{8, "1"}}), "2^10^1^Vaccine given elsewhere"},
           {{"10", {PromptLine("10", "VST_LOC", "Location"), Finding("10", "IMM", "15", "INFLUENZA")}}});
    auto dialog = Open();
    dialog->Element(0)->SetChecked(true);
    Build(*dialog);
    auto combos = All<TZELTDialogComboBox>();
    ASSERT_EQ(combos.size(), 1u);
    TQBStrings* items = combos[0]->Items();
    ASSERT_GE(items->Count(), 5);
    // The first piece of the host's line is replaced by 0: "1^Outside clinic" becomes "0^Outside
    // clinic" and "2^0" becomes "0^0". Item 0 is the visit location, so the defaults begin at 1.
    EXPECT_EQ(items->Strings(1), "0^Outside clinic");
    EXPECT_EQ(items->Strings(2), "0^0");
    // The separator is a row of 76 underscores and a blank row, both with -1 in the first piece
    // where the locations above have 0.
    EXPECT_EQ(items->Strings(3), "-1^" + std::string(76, '_'));
    EXPECT_EQ(items->Strings(4), "-1^ ");
    EXPECT_FALSE(combos[0]->ListItemsOnly()) << "a location may be typed";
    EXPECT_NE(LabelNamed("Location"), nullptr);
}

}  // namespace
}  // namespace zelt::test
