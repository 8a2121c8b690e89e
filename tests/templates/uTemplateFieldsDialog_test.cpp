// The controls fields make, dialog entries and their panels, the screen-reader grouping and
// descriptions, the component walk and the field button, against the demo fields.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "TemplatesFixture.h"
#include "accessibility/QZ508AccessibilityRouter.h"
#include "controls/QBCtrls.h"
#include "foundation/QBFn.h"
#include "platform/ui/Forms.h"
#include "session/uCore.h"
#include "platform/ui/Keyboard.h"
#include "support/ui/UiTestSupport.h"
#include "templates/fields/mTemplateFieldButton.h"
#include "templates/fields/uTemplateFields.h"

namespace zelt::test {
namespace {

// Builds dialog entries from template text and checks the pieces they are cut into, the controls
// the fields make, their placing on a panel and the words a screen reader gets for them. Text goes
// through GetDialogEntry, which registers the entry under its ID and makes the controls; GetPanel
// then places them for a given width. Registry, control IDs and the screen-reader grouping are
// shared state outside the fixture, so each test ends by clearing them. Other tests work on single
// controls placed directly on the form.
class FieldDialogs : public TemplatesTest {
protected:
    FieldDialogs() {
        FForm = rtl::CreateUnique<ui::TForm>(nullptr);
        FForm->SetBounds(0, 0, 700, 600);
    }
    // Entries go before the form because their panels are components of that form, and the field
    // definitions go after the entries built from them.
    ~FieldDialogs() override {
        FinalizeDialogEntries();
        FForm.reset();
        FinalizeTemplateFields();
        ScreenReaderSystem_Clear();
    }
    // The entry's controls (pieces with an object) in order.
    std::vector<ui::TControl*> ControlsOf(TTemplateDialogEntry* Entry) {
        // Prose pieces are skipped, so an index into this result is not an index into Controls():
        // in a text that starts with prose, the first control is element 0 here but a later piece
        // there.
        std::vector<ui::TControl*> result;
        for (int i = 0; i < Entry->Controls()->Count(); ++i)
            if (auto* c = dynamic_cast<ui::TControl*>(Entry->Controls()->Objects(i))) result.push_back(c);
        return result;
    }
    // The text of an ID that is already registered is ignored, so a test that needs a second
    // layout has to use another ID.
    TTemplateDialogEntry* Entry(const std::string& ID, const std::string& Text) {
        return GetDialogEntry(FForm.get(), ID, Text);
    }
    // Expected widths are computed from the form's own font, which keeps them valid on machines
    // with other fonts.
    int CharWidth() { return QBCtrls::FontWidthPixel(FForm->Font()); }
    std::unique_ptr<ui::TForm> FForm;
};

TEST_F(FieldDialogs, APieceIsCutAtEveryMarkerAndLinesAreMarked) {
    TTemplateDialogEntry* e = Entry("DLG1", "First line\r\nPain {FLD:PAIN SCALE} of 10\r\nLast {FLD:NOPE}line {FLD:");
    rtl::TStringList* pieces = e->Controls();
    // Five pieces: the first line, the prose before the number, the number itself, the prose after
    // it and the last line. A new line shows as a mark at the front of its first piece, so the
    // very first piece has none. The unknown marker does not split its line: the words on both
    // sides join into one piece.
    ASSERT_EQ(pieces->Count(), 5);
    EXPECT_EQ((*pieces)[0], "First line");
    EXPECT_EQ((*pieces)[1], std::string(PilcrowMark) + "Pain *") << "required mark after the prose";
    EXPECT_NE(dynamic_cast<TZELTDialogNumber*>(pieces->Objects(2)), nullptr);
    EXPECT_EQ((*pieces)[3], " of 10");
    EXPECT_EQ((*pieces)[4], std::string(PilcrowMark) + "Last line ") << "unknown and unclosed markers go";
    EXPECT_EQ(Entry("DLG1", "other text"), e) << "a registered ID keeps its entry";
    EXPECT_EQ(Entry("", "x"), nullptr);
}

TEST_F(FieldDialogs, TwoMarkersOfOneFieldMakeTwoControlSetsWithTheirTags) {
    std::string text = "{FLD:SEVERITY} then {FLD:SEVERITY}";
    // AssignFieldIDs rewrites its argument, putting a number into each marker, and must run before
    // the entry is built. Those numbers become the Tags 1 and 2, which tell the two controls of
    // one field apart.
    AssignFieldIDs(text);
    TTemplateDialogEntry* e = Entry("DLG1", text);
    std::vector<ui::TControl*> controls = ControlsOf(e);
    ASSERT_EQ(controls.size(), 2u);
    EXPECT_EQ(controls[0]->Tag(), 1);
    EXPECT_EQ(controls[1]->Tag(), 2);
    rtl::TStringList ids;
    ids.Add("DLG1");
    FreeEntries(&ids);
    EXPECT_EQ(InternalFieldIDCount(), 0) << "an empty registry restarts the control IDs";
    std::string again = "{FLD:SEVERITY}";
    // Numbering starts again at 1 because the entry freed above was the last one registered. With
    // an entry still alive, a restart could give two controls the same ID.
    AssignFieldIDs(again);
    EXPECT_EQ(again, "{FLD:`00001SEVERITY}");
}

TEST_F(FieldDialogs, EachKindMakesItsControl) {
    const int cw = CharWidth();
    TTemplateDialogEntry* e = Entry("DLG1",
                                    "{FLD:FREE TEXT}{FLD:SEVERITY}{FLD:YES NO UNKNOWN}{FLD:SMOKING STATUS}"
                                    "{FLD:VISIT DATE}{FLD:LAST EXAM DATE}{FLD:PROGRESS COMMENT}{FLD:CLINIC MONTH}"
                                    "{FLD:OLD PAIN SCORE}{FLD:READER STOP}{FLD:WOUND CARE INSTRUCTIONS}");
    std::vector<ui::TControl*> c = ControlsOf(e);
    // Nine of the eleven markers make controls. SMOKING STATUS makes three boxes, at 3 to 5, and
    // the other eight make one each, so 3 + 8 = 11. The two fields that make nothing take up no
    // index, which puts the text of WOUND CARE INSTRUCTIONS at 10.
    ASSERT_EQ(c.size(), 11u) << "the inactive and the reader-stop fields make nothing";
    auto* edit = dynamic_cast<TZELTDialogFieldEdit*>(c[0]);
    ASSERT_NE(edit, nullptr);
    // Width and text limit are separate settings: the edit is 30 characters wide but takes 60. The
    // 4 pixels come on top of the character widths, as do the 18 of the combo boxes and the 6 of
    // the button.
    EXPECT_EQ(edit->Width(), 30 * cw + 4);
    EXPECT_EQ(edit->MaxLength(), 60);
    EXPECT_EQ(edit->BorderStyle(), ui::bsNone);
    auto* combo = dynamic_cast<TZELTDialogComboBox*>(c[1]);
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->Text(), "Moderate");
    EXPECT_EQ(combo->Width(), 8 * cw + 18);
    EXPECT_EQ(combo->DropDownCount(), 3);
    auto* button = dynamic_cast<TfraTemplateFieldButton*>(c[2]);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->ButtonText(), "Unknown");
    EXPECT_EQ(button->Width(), 7 * cw + 6);
    auto* r1 = dynamic_cast<TZELTDialogCheckBox*>(c[3]);
    auto* r3 = dynamic_cast<TZELTDialogCheckBox*>(c[5]);
    ASSERT_TRUE(r1 && r3);
    EXPECT_TRUE(r1->RadioStyle());
    // The index is read after the entry is built and still names this field's group, as no other
    // field in the text makes radio boxes. Sharing one index is what makes the three boxes exclude
    // each other.
    EXPECT_EQ(r1->GroupIndex(), EntryRadioGroupIndex());
    EXPECT_EQ(r3->GroupIndex(), r1->GroupIndex());
    EXPECT_FALSE(r1->Checked());
    EXPECT_TRUE(r3->Checked()) << "Never smoked is the default";
    EXPECT_TRUE(DialogComponentOf(r1)->GetRequiredField());
    EXPECT_FALSE(DialogComponentOf(r3)->GetRequiredField()) << "only the first box is marked required";
    auto* date = dynamic_cast<TZELTDialogDateBox*>(c[6]);
    ASSERT_NE(date, nullptr);
    EXPECT_TRUE(date->DateOnly());
    EXPECT_EQ(date->Width(), 11 * cw + 18);
    EXPECT_GT(date->WQDateTime(), 0) << "T converted by the host";
    auto* dateCombo = dynamic_cast<TZELTDialogDateCombo*>(c[7]);
    ASSERT_NE(dateCombo, nullptr);
    EXPECT_TRUE(dateCombo->IncludeBtn());
    auto* rich = dynamic_cast<TZELTDialogRichEdit*>(c[8]);
    ASSERT_NE(rich, nullptr);
    EXPECT_EQ(rich->Width(), 60 * cw);
    // Four text lines, measured with the entry's font and not with the form's.
    EXPECT_EQ(rich->Height(), 4 * QBCtrls::FontHeightPixel(e->Font()));
    auto* longCombo = dynamic_cast<TZELTDialogComboBox*>(c[9]);
    ASSERT_NE(longCombo, nullptr);
    EXPECT_EQ(longCombo->DropDownCount(), 12) << "13 items";
    EXPECT_TRUE(longCombo->Width() > 9 * cw + 18);
    auto* text = dynamic_cast<TZELTTemplateFieldLabel*>(c[10]);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->Caption(), "Press firmly for ten minutes.\r\nCall the ward if the bleeding continues.")
        << "no empty last line";
    // The controls sit on the entry's panel although GetPanel has not been called yet; that call
    // places them.
    for (ui::TControl* control : c) EXPECT_EQ(control->Parent(), e->Panel());
}

TEST_F(FieldDialogs, CheckBoxesOnSeparateLinesCarryTheirIndentAndEmbeddedTextIsDropped) {
    const int cw = CharWidth();
    TTemplateDialogEntry* e = Entry("DLG1", "Symptoms: {FLD:SYMPTOMS}");
    std::vector<ui::TControl*> c = ControlsOf(e);
    ASSERT_EQ(c.size(), 4u);
    auto* other = dynamic_cast<TZELTDialogCheckBox*>(c[3]);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->Caption(), "Other: ");
    EXPECT_EQ(other->StringData(), "NL");
    auto* breath = static_cast<TZELTDialogCheckBox*>(c[2]);
    EXPECT_EQ(breath->Caption(), "Shortness of breath");
    EXPECT_GT(breath->Width(), TextWidthByFont(breath->Font(), "Shortness of breath")) << "the whole caption shows";
    EXPECT_EQ(e->Indents()->Count(), 4);
    // The part before the caret is the indent in pixels, here two characters. With a character
    // width of 7 it would be 14, and the box would land at 2 + 14 = 16, since rows start 2 pixels
    // from the left edge.
    EXPECT_EQ((*e->Indents())[0], std::to_string(2 * cw) + "^2");
    // Positions can be compared only after this call, which lays the boxes out for a width of 600.
    e->GetPanel(600, FForm.get(), nullptr);
    EXPECT_GT(c[1]->Top(), c[0]->Top()) << "each on its own row";
    EXPECT_EQ(c[1]->Left(), 2 + 2 * cw) << "moved right by the indent";
}

TEST_F(FieldDialogs, AHyperlinkIsALinkOnlyWithWebAccess) {
    TTemplateDialogEntry* e = Entry("DLG1", "{FLD:PAIN GUIDELINE}");
    auto* link = dynamic_cast<TZELTDialogHyperlinkLabel*>(ControlsOf(e)[0]);
    ASSERT_NE(link, nullptr) << "the demo physician has web access";
    EXPECT_EQ(link->Caption(), "Pain management guideline");
    EXPECT_EQ(link->URL(), "https://guidelines.example.org/pain");
    EXPECT_TRUE(link->Exclude());

    // a user without web access sees the text, not a link
    std::string record = "1201^TALLIS,MAREN^3";
    // Three pieces are there already; the loop adds pieces 4 to 18, empty except for the last, so
    // the record reaches its full 18 pieces.
    for (int piece = 4; piece <= 18; ++piece) record += piece == 18 ? "^1" : "^";
    Answer("QBWU USERINFO", {record});
    // The reply has to be in place before the new user is made. The assertion after it confirms
    // that the new record is the one in use.
    User = std::make_unique<TUser>();
    ASSERT_FALSE(User->WebAccess());
    // A new ID is needed: DLG1 would give back the entry with the link made for the earlier user.
    TTemplateDialogEntry* plain = Entry("DLG2", "{FLD:PAIN GUIDELINE}");
    ui::TControl* label = ControlsOf(plain)[0];
    EXPECT_EQ(dynamic_cast<TZELTDialogHyperlinkLabel*>(label), nullptr);
    ASSERT_NE(dynamic_cast<TZELTTemplateFieldLabel*>(label), nullptr);
    EXPECT_EQ(static_cast<TZELTTemplateFieldLabel*>(label)->Caption(), "Pain management guideline");
}

TEST_F(FieldDialogs, AnUntouchedNumberWithoutDefaultStaysEmpty) {
    TTemplateDialogEntry* e = Entry("DLG1", "{FLD:PAIN SCALE}{FLD:WEIGHT LBS}");
    auto* pain = dynamic_cast<TZELTDialogNumber*>(ControlsOf(e)[0]);
    auto* weight = dynamic_cast<TZELTDialogNumber*>(ControlsOf(e)[1]);
    ASSERT_TRUE(pain && weight);
    EXPECT_EQ(pain->Edit()->Text(), "") << "nobody entered a number";
    EXPECT_EQ(weight->Edit()->Text(), "150");
    EXPECT_EQ(weight->UpDown()->Increment(), 5);
    // Supplies no number for an edit that was left empty, so an unanswered field cannot turn into
    // a 0 the user did not enter.
    EnsureText(pain->Edit(), pain->UpDown());
    EXPECT_EQ(pain->Edit()->Text(), "");
    pain->UpDown()->Click(ui::btNext);
    EXPECT_EQ(pain->Edit()->Text(), "1") << "the first step starts from the position";
    int changes = 0;
    e->OnChange = [&](rtl::TObject*) { ++changes; };
    // The bounds of this field are 0 and 10, so 150 becomes 10 and -4 becomes 0. The text is
    // corrected as soon as it is set, without waiting for the focus to leave.
    pain->Edit()->SetText("150");
    EXPECT_EQ(pain->Edit()->Text(), "10") << "out of range goes to the nearer bound";
    pain->Edit()->SetText("-4");
    EXPECT_EQ(pain->Edit()->Text(), "0");
    // A lower limit and not an exact count, because a correction changes the text again and may be
    // reported as a change of its own.
    EXPECT_GE(changes, 2);
    // The position is still 1 from the click above. Neither 10 nor 0 moved it, so it is a click
    // that carries a typed number over to the position, not the typing.
    pain->Edit()->SetText("x");
    EXPECT_EQ(pain->Edit()->Text(), "1") << "no number: the position";
}

TEST_F(FieldDialogs, AnUpDownBoundToAnEditShowsAndStepsFromIt) {
    auto* edit = rtl::Create<ui::TEdit>(FForm.get());
    auto* ud = rtl::Create<ui::TUpDown>(FForm.get());
    // The maximum is raised before the position is set, so that 1500 lies within the range.
    ud->SetMax(5000);
    ud->SetPosition(1500);
    ud->SetAssociate(edit);
    EXPECT_EQ(edit->Text(), "1,500") << "thousands separators by default";
    ud->SetThousands(false);
    // Setting the position rewrites the text of the edit, this time without the separator.
    ud->SetPosition(1600);
    EXPECT_EQ(edit->Text(), "1600");
    edit->SetText("42");
    ud->Click(ui::btNext);
    EXPECT_EQ(edit->Text(), "43") << "the step starts from the typed number";
    EXPECT_EQ(ud->Position(), 43);
    // The position is 43 after the last click, so a step down from an empty text gives 42.
    edit->SetText("");
    ud->Click(ui::btPrev);
    EXPECT_EQ(edit->Text(), "42") << "an empty edit steps from the position";
    // The control has to drop its pointer when the edit is freed, or the next click would write to
    // a dead object. That click still counts: from 42 the position goes to 43.
    ui::FreeComponent(edit);
    EXPECT_EQ(ud->Associate(), nullptr) << "the edit went first";
    ud->Click(ui::btNext);
    EXPECT_EQ(ud->Position(), 43);
}

TEST_F(FieldDialogs, TheLayoutFlowsAndWraps) {
    TTemplateDialogEntry* e = Entry("DLG1", "Severity {FLD:SEVERITY} and some longer prose that must wrap at blanks\r\n"
                                            "Comment: {FLD:PROGRESS COMMENT} after");
    TDlgFieldPanel* panel = e->GetPanel(300, FForm.get(), nullptr);
    ASSERT_EQ(panel, e->Panel());
    std::vector<ui::TControl*> c = ControlsOf(e);
    EXPECT_EQ(c[0]->Top(), 2);
    EXPECT_GT(c[0]->Left(), 2) << "after the prose";
    std::vector<ui::TLabel*> labels;
    for (int i = 0; i < panel->ControlCount(); ++i)
        if (auto* l = dynamic_cast<ui::TLabel*>(panel->Controls(i))) labels.push_back(l);
    ASSERT_GE(labels.size(), 4u);
    // No label may reach past the 300 pixels asked for, which is what proves that the long prose
    // was wrapped and not cut off by the panel.
    for (ui::TLabel* l : labels) EXPECT_LE(l->Left() + l->Width(), 300) << l->Caption();
    EXPECT_GT(c[1]->Top(), c[0]->Top()) << "the rich edit is on the second line";
    for (ui::TLabel* l : labels) {
        if (l->Caption() == " after") {
            EXPECT_GT(l->Top(), c[1]->Top()) << "a rich edit ends its row";
        }
    }
    EXPECT_GE(panel->Height(), c[1]->Top() + c[1]->Height());
    const int count = panel->ControlCount();
    e->GetPanel(300, FForm.get(), nullptr);
    EXPECT_EQ(panel->ControlCount(), count) << "the same width lays out nothing again";
    // At 500 the prose wraps less, so it needs no more labels than at 300. If the labels of the
    // first layout were left behind, the count would rise above the old one.
    e->GetPanel(500, FForm.get(), nullptr);
    EXPECT_LE(panel->ControlCount(), count) << "the old labels went";
}

TEST_F(FieldDialogs, ALongWordIsCutOnlyWhenItStartsARow) {
    const std::string word(200, 'w');
    TTemplateDialogEntry* e = Entry("DLG1", "ab " + word);
    TDlgFieldPanel* panel = e->GetPanel(120, FForm.get(), nullptr);
    std::vector<ui::TLabel*> labels;
    for (int i = 0; i < panel->ControlCount(); ++i)
        if (auto* l = dynamic_cast<ui::TLabel*>(panel->Controls(i))) labels.push_back(l);
    ASSERT_GE(labels.size(), 3u);
    // The long word does not fit behind ab, so the row is broken at the blank, and the word starts
    // a row of its own. There it is still too wide for 120 pixels and is cut into several labels.
    EXPECT_EQ(labels[0]->Caption(), "ab");
    EXPECT_EQ(labels[1]->Left(), 2);
    std::string joined;
    for (size_t i = 1; i < labels.size(); ++i) joined += labels[i]->Caption();
    // The blank at the break is kept at the start of the next row and not dropped, so the labels
    // together give the text back in full.
    EXPECT_EQ(joined, " " + word);
    TTemplateDialogEntry* narrow = Entry("DLG2", "abc");
    // Five pixels are too narrow for the text, yet each row must take at least one character, or
    // the layout would make no progress. The three letters therefore give three labels.
    TDlgFieldPanel* tiny = narrow->GetPanel(5, FForm.get(), nullptr);
    EXPECT_EQ(tiny->ControlCount(), 3) << "one character per row still";
}

TEST_F(FieldDialogs, FreeingThePanelOrTheEntryFreesEverythingOnce) {
    TTemplateDialogEntry* e = Entry("DLG1", "{FLD:SEVERITY}{FLD:YES NO UNKNOWN}");
    e->GetPanel(400, FForm.get(), nullptr);
    // With this set, the panel takes its entry along when it is freed. OnDestroy fires, the
    // registry is empty afterwards, and e must not be used again.
    e->SetAutoDestroyOnPanelFree(true);
    bool gone = false;
    e->OnDestroy = [&](rtl::TObject*) { gone = true; };
    ui::FreeComponent(e->Panel());
    EXPECT_TRUE(gone);
    EXPECT_EQ(DialogEntries()->Count(), 0);
    TTemplateDialogEntry* second = Entry("DLG2", "{FLD:SEVERITY}");
    const int before = FForm->ComponentCount();
    rtl::TStringList ids;
    ids.Add("DLG2");
    FreeEntries(&ids);
    // A drop of exactly one shows that the form owns the panel alone; the combo box belongs to the
    // panel and goes with it.
    EXPECT_EQ(FForm->ComponentCount(), before - 1) << "its panel went with it";
    (void)second;
    TTemplateDialogEntry* kept = Entry("DLG3", "{FLD:SEVERITY}");
    // The opposite case to DLG1: the entry outlives its panel. It has to clear its pointer, and
    // GetPanel then returns null and builds no new panel, so callers must be ready for that.
    ui::FreeComponent(kept->Panel());
    EXPECT_EQ(kept->Panel(), nullptr) << "without auto-destroy the entry stays and forgets its panel";
    EXPECT_EQ(kept->GetPanel(300, FForm.get(), nullptr), nullptr);
    EXPECT_EQ(DialogEntries()->Count(), 1);
}

// ---- Descriptions and grouping

TEST_F(FieldDialogs, AccessTextJoinsTheTexts) {
    // The component's own name is spoken only when there is text after it, as in "Weight, Edit,
    // pounds,"; with just a text before it, the result is that text alone. The follow text comes
    // last, joined by a blank in "Onset Date" and by the final comma's blank when a list precedes
    // it.
    struct Case { const char* name; const char* follow; const char* before; const char* after; const char* want; };
    const Case cases[] = {
        {"Edit", "", "Weight", "", "Weight"},
        {"Edit", "", "Weight", "pounds", "Weight, Edit, pounds,"},
        {"Edit", "", "", "pounds", "Edit, pounds,"},
        {"Date Edit", "Date", "", "", "Date"},
        {"Date Edit", "Date", "Onset", "", "Onset Date"},
        {"Date Fields", "Year", "When", "roughly", "When, Date Fields, roughly, Year"},
    };
    for (const Case& c : cases) {
        // Built without a control, since joining the texts depends on the strings alone.
        TZELTDialogComponent d(nullptr, c.name, c.follow);
        d.SetBeforeText(c.before);
        d.SetAfterText(c.after);
        EXPECT_EQ(d.AccessText(), c.want) << c.name << "/" << c.before << "/" << c.after;
    }
    auto* plain = rtl::Create<ui::TEdit>(FForm.get());
    EXPECT_EQ(DialogComponentOf(plain), nullptr) << "a plain control has no description";
    auto* edit = rtl::Create<TZELTDialogFieldEdit>(FForm.get());
    EXPECT_EQ(DialogComponentOf(edit), edit->DialogComponent());
    EXPECT_EQ(DialogComponentOf(edit)->Component(), edit);
}

TEST_F(FieldDialogs, ProseGoesBeforeAndAfterTheControlItDescribes) {
    auto* edit = rtl::Create<TZELTDialogFieldEdit>(FForm.get());
    auto* req = rtl::Create<TZELTDialogFieldEdit>(FForm.get());
    auto* box = rtl::Create<TZELTDialogCheckBox>(FForm.get());
    auto* parent = rtl::Create<TZELTDialogParentCheckBox>(FForm.get());
    auto* label = rtl::Create<TZELTDialogStaticLabel>(FForm.get());
    label->SetParent(FForm.get());
    label->SetTabStop(true);
    // The grouping keeps its state between calls, so each round begins by setting the current
    // check box and ends with Stop. Text added before CurrentComponent goes in front of the
    // control, and text added after it goes behind. The star that marks a required field in the
    // prose is not read out.
    ScreenReaderSystem_CurrentCheckBox(nullptr);
    ScreenReaderSystem_CurrentLabel(label);
    ScreenReaderSystem_AddText("Pain level*");
    ScreenReaderSystem_CurrentComponent(DialogComponentOf(edit));
    ScreenReaderSystem_Continue();
    ScreenReaderSystem_AddText("out of 10");
    ScreenReaderSystem_Stop();
    EXPECT_EQ(DialogComponentOf(edit)->AccessText(), "Pain level, Edit, out of 10,");
    EXPECT_FALSE(label->TabStop()) << "its words are read with the edit";

    // No prose is added in this round, so the required mark alone makes up the text before the
    // control.
    DialogComponentOf(req)->SetRequiredField(true);
    ScreenReaderSystem_CurrentCheckBox(nullptr);
    ScreenReaderSystem_CurrentComponent(DialogComponentOf(req));
    ScreenReaderSystem_Stop();
    EXPECT_EQ(DialogComponentOf(req)->GetBeforeText(), "required field");

    auto* prose = rtl::Create<TZELTDialogStaticLabel>(FForm.get());
    prose->SetParent(FForm.get());
    prose->SetCaption("Choose");
    prose->SetTabStop(true);
    ScreenReaderSystem_CurrentCheckBox(nullptr);
    ScreenReaderSystem_CurrentLabel(prose);
    ScreenReaderSystem_AddText("Choose");
    ScreenReaderSystem_CurrentComponent(DialogComponentOf(box));
    ScreenReaderSystem_Stop();
    // A single blank instead of Choose: the words stay with the label, which can still be reached
    // with Tab, and would be heard twice if the box repeated them.
    EXPECT_EQ(DialogComponentOf(box)->GetBeforeText(), " ");
    EXPECT_TRUE(prose->TabStop()) << "a check box keeps the prose as its own label";

    // No component is named in this round, so at Stop the collected prose goes to the check box
    // given here.
    ScreenReaderSystem_CurrentCheckBox(parent);
    ScreenReaderSystem_AddText("Item prose");
    ScreenReaderSystem_Stop();
    EXPECT_EQ(parent->AccessText(), "Item prose") << "handed to the item's check box";
}

TEST_F(FieldDialogs, TheWalkGoesInReadingOrder) {
    TDlgFieldPanel* panel = rtl::Create<TDlgFieldPanel>(FForm.get());
    auto place = [&](int Left, int Top) {
        auto* e = rtl::Create<TZELTDialogFieldEdit>(panel);
        e->SetParent(panel);
        e->SetBounds(Left, Top, 20, 10);
        panel->AddChild(DialogComponentOf(e));
        return e;
    };
    // Created out of order on purpose, so that neither creation order nor the left edge alone
    // gives the right result: d lies furthest left but comes last. Rows are compared by Top first,
    // then by Left, which gives a and b at 0, c at 20 and d at 40.
    auto* c = place(50, 20);
    auto* a = place(10, 0);
    auto* d = place(5, 40);
    auto* b = place(60, 0);
    std::vector<ui::TControl*> order;
    // The panel itself remembers how far the walk has come, as GetNextComponent takes no argument.
    // Each walk must begin with GetFirstComponent, and two walks over one panel cannot be
    // interleaved.
    for (IZELTDialogComponent* i = panel->GetFirstComponent(); i; i = panel->GetNextComponent())
        order.push_back(i->Component());
    EXPECT_EQ(order, (std::vector<ui::TControl*>{a, b, c, d}));
}

TEST_F(FieldDialogs, APanelTakesTheFocusOnlyWhenAskedTo) {
    TTemplateDialogEntry* e = Entry("DLG1", "Plain prose");
    TDlgFieldPanel* panel = e->GetPanel(300, FForm.get(), nullptr);
    FForm->Show();
    // Passing false leaves the focus where it is, so a panel is not made a stop for users who did
    // not ask for it.
    panel->SetTheFocus(false);
    EXPECT_FALSE(panel->GetFocus());
    panel->SetTheFocus(true);
    EXPECT_TRUE(panel->GetFocus());
    const std::string file = (std::filesystem::current_path() / "template-fields-focus.png").string();
    EXPECT_TRUE(ui::test::SaveScreenshot(FForm.get(), file)) << "painted with its focus frame";
    std::filesystem::remove(file);
}

TEST_F(FieldDialogs, TheFieldButtonCyclesOnceUntilReleased) {
    auto* button = rtl::Create<TfraTemplateFieldButton>(FForm.get());
    button->SetParent(FForm.get());
    for (const char* item : {"A", "B", "C"}) button->Items()->Add(item);
    // Set before OnChange is attached, so it is not counted. C is the last item, which makes the
    // first press wrap round to A.
    button->SetButtonText("C");
    int changes = 0;
    button->OnChange = [&](rtl::TObject*) { ++changes; };
    FForm->Show();
    ui::test::MouseDown(button->lblText);
    EXPECT_EQ(button->ButtonText(), "A");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(button->pnlBtn->BevelOuter(), ui::bvLowered);
    ui::test::MouseUp(button->lblText);
    EXPECT_EQ(button->pnlBtn->BevelOuter(), ui::bvRaised);
    ui::test::KeyDown(button, ui::VK_SPACE);
    ui::test::KeyDown(button, ui::VK_SPACE);  // held: the key repeats
    ui::test::KeyDown(button, ui::VK_SPACE);
    EXPECT_EQ(button->ButtonText(), "B") << "one step until released";
    ui::test::KeyUp(button, ui::VK_SPACE);
    ui::test::KeyDown(button, ui::VK_SPACE);
    EXPECT_EQ(button->ButtonText(), "C");
    // One change each for A, B and C; the two repeated key presses add nothing.
    EXPECT_EQ(changes, 3);
    button->SetButtonText("not an item");
    // The space key is still down from the last step. Without this release the next Press would
    // count as a repeat and be ignored. A text that matches no item makes the cycle start at the
    // first one.
    button->Release();
    button->Press();
    EXPECT_EQ(button->ButtonText(), "A");
    // With no prose around it and no follow text, the button has nothing to add to its component
    // name.
    EXPECT_EQ(DialogComponentOf(button)->AccessText(), "");
    EXPECT_EQ(static_cast<TZELTDialogComponent*>(DialogComponentOf(button))->ComponentName(), "multi value button");
    const std::vector<std::string>& notDialogs = UnitNonDialogClassNames();
    EXPECT_NE(std::find(notDialogs.begin(), notDialogs.end(), "TfraTemplateFieldButton"), notDialogs.end())
        << "the reader is told the button is no dialog";
}

TEST_F(FieldDialogs, AVitalComboSelectsOnlyAnItemThatMatchesExactly) {
    auto* combo = rtl::Create<TVitalComboBox>(FForm.get());
    combo->SetParent(FForm.get());
    for (const char* item : {"lb", "kg"}) combo->Items()->Add(item);
    combo->SelectByID("kg");
    EXPECT_EQ(combo->ItemIndex(), 1);
    // A failed lookup gives no sign to the caller: the index stays at 1 and does not go to -1.
    combo->SelectByID("KG");
    EXPECT_EQ(combo->ItemIndex(), 1) << "no item is KG: the selection stays";
    EXPECT_EQ(static_cast<TZELTDialogComponent*>(DialogComponentOf(combo))->ComponentName(), "Edit Combo");
}

TEST_F(FieldDialogs, APanelOfEveryKindIsSavedAsAPicture) {
    const std::string text = Query("SELECT boilerplate FROM template WHERE ien = 5503") + "\r\n" +
                             Query("SELECT boilerplate FROM template WHERE ien = 5502") + "\r\n" +
                             Query("SELECT boilerplate FROM template WHERE ien = 5501");
    // The three boilerplate texts are joined by line breaks into one entry, so their fields share
    // a single panel.
    TTemplateDialogEntry* e = Entry("DLG1", text);
    TDlgFieldPanel* panel = e->GetPanel(FForm->ClientWidth() - 24, FForm.get(), nullptr);
    // The form is made higher than the laid-out panel, so that the whole panel fits into the
    // picture.
    FForm->SetHeight(panel->Height() + 40);
    FForm->Show();
    ui::Application->ProcessMessages();  // what is pending is drawn first
    const std::string file = (std::filesystem::current_path() / "template-fields-panel.png").string();
    // A picture from an earlier run is removed first, so the size checked below belongs to the one
    // just saved. The size is a rough sign that something was drawn; the content is not compared.
    std::filesystem::remove(file);
    ASSERT_TRUE(ui::test::SaveScreenshot(FForm.get(), file));
    EXPECT_GT(std::filesystem::file_size(file), 2000u);
}

}  // namespace
}  // namespace zelt::test
