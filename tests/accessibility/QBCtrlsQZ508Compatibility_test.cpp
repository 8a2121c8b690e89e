// The control library's adapters: what a list box of each kind tells the reader, its item
// identities in long lists, its change notices after arrow keys, and the framework's start that
// installs them and the library's class kinds.
#include "accessibility/QZ508AccessibilityManager.h"
#include "accessibility/QZ508AccessibilityRouter.h"
#include "controls/QBCtrlsQZ508Compatibility.h"
#include "accessibility/QZ508ComponentRegistry.h"
#include "accessibility/QZ508StandardComponents.h"
#include "controls/QZ508AccessibilityStart.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "ReaderFixture.h"
#include "controls/QBCtrls.h"
#include "controls/QBCtrlsCheckBox.h"
#include "controls/QBDtTm.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Keyboard.h"
#include "support/ui/UiTestSupport.h"

using namespace zelt;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Picks the flag that MakeList turns on. kStandard turns on neither, so the list keeps its plain
// form.
enum TKind { kStandard, kMultiSelect, kCheckBoxes };

// Builds a list without owner, parent or window, so the returned pointer is what frees it. With
// Rows 0 the loop does not run and the list stays empty, which the empty cases below rely on.
std::unique_ptr<TQBListBox> MakeList(TKind Kind, int Rows) {
    auto list = rtl::CreateUnique<TQBListBox>(nullptr);
    if (Kind == kMultiSelect) list->SetMultiSelect(true);
    if (Kind == kCheckBoxes) list->SetCheckBoxes(true);
    for (int i = 0; i < Rows; ++i)
        list->Items()->Add(std::to_string(i + 1) + "^Row " + std::to_string(i + 1));
    // Each row has two parts split by the caret, and piece 2 is what gets shown and read: the row
    // "2^Row 2" answers as "Row 2", not with its leading number.
    list->SetPieces("2");
    return list;
}

}  // namespace

// Calls the adapter directly on lists that have no form and no reader, so what is compared is the
// adapter's own text before any routing.
TEST(ListBoxAdapter, EachKindNamesItselfAndDescribesTheFocusRowOrTheFirstRow) {
    struct Case {
        const char* name;
        TKind kind;
        int rows;
        int focus;    // -1: no focus row
        bool marked;  // the described row checked or selected
        std::string componentName, state, itemInstructions, value;
    };
    // Three rules run through the table. An empty list still has its component name but no state,
    // instructions or value. A list without focus row describes its first row and says so in the
    // state, "Not Selected" or "not selected not checked". Item instructions follow the described
    // row's mark, so a marked row is told how to clear it and an unmarked one how to set it.
    const Case cases[] = {
        {"plain, focus row", kStandard, 3, 1, false, "List Box", "", "", "Row 2"},
        {"plain, no focus row", kStandard, 3, -1, false, "List Box", "Not Selected", "", "Row 1"},
        {"plain, empty", kStandard, 0, -1, false, "List Box", "", "", ""},
        {"multi-select, selected", kMultiSelect, 3, 2, true, "Multi Select List Box", "Selected",
         "to un select press space bar", "Row 3"},
        {"multi-select, not selected", kMultiSelect, 3, 0, false, "Multi Select List Box",
         "Not Selected", "to select press space bar", "Row 1"},
        {"multi-select, empty", kMultiSelect, 0, -1, false, "Multi Select List Box", "", "", ""},
        {"check boxes, checked", kCheckBoxes, 3, 1, true, "Check List Box", "checked",
         "to clear check mark press space bar", "Row 2"},
        {"check boxes, no focus row", kCheckBoxes, 3, -1, false, "Check List Box",
         "not selected not checked", "to check press space bar", "Row 1"},
        {"check boxes, empty", kCheckBoxes, 0, -1, false, "Check List Box", "", "", ""},
    };
    // One adapter answers for lists of all three kinds, so its replies have to come from the
    // control it is given and not from something remembered from the case before.
    TQBListBox508Manager adapter;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto list = MakeList(c.kind, c.rows);
        // With -1 the focus index is left untouched, so those cases depend on a new list having no
        // focus row.
        if (c.focus >= 0) list->SetFocusIndex(c.focus);
        // The row to mark is the row the adapter will speak of. Focus 2 gives row index 2 and "Row
        // 3"; focus -1 gives index 0 and "Row 1".
        const int described = c.focus >= 0 ? c.focus : 0;
        if (c.marked && c.kind == kMultiSelect) list->SetSelected(described, true);
        if (c.marked && c.kind == kCheckBoxes) list->SetChecked(described, true);
        EXPECT_EQ(adapter.GetComponentName(list.get()), c.componentName);
        EXPECT_EQ(adapter.GetState(list.get()), c.state);
        EXPECT_EQ(adapter.GetItemInstructions(list.get()), c.itemInstructions);
        EXPECT_EQ(adapter.GetValue(list.get()), c.value);
    }
}

// The grayed state and the missing focus row are told independently: "not selected " stands in
// front while there is no focus row, and falls away once row 0 has the focus, though the row's
// check state is the same both times.
TEST(ListBoxAdapter, AGrayedRowOfACheckListIsPartiallyChecked) {
    TQBListBox508Manager adapter;
    auto list = MakeList(kCheckBoxes, 2);
    // Graying is allowed before row 0 is given state 2, the value that the adapter has to read as
    // partially checked.
    list->SetAllowGrayed(true);
    list->SetCheckedState(0, 2);
    EXPECT_EQ(adapter.GetState(list.get()), "not selected Partially Checked");
    list->SetFocusIndex(0);
    EXPECT_EQ(adapter.GetState(list.get()), "Partially Checked");
}

TEST(ListBoxAdapter, ItemIdentitiesStayApartInListsPastTheThirtyTwoBitRange) {
    // from 46,341 rows count x (count + 2) no longer fits a signed 32-bit number
    TQBListBox508Manager adapter;
    // Kept at the full 64 bits that GetItem returns. A narrower element type would drop the upper
    // bits and could make two different identities look equal.
    std::set<uint64_t> seen;
    int probes = 0;
    auto list = rtl::CreateUnique<TQBListBox>(nullptr);
    // The bulk load is bracketed as one update, unlike the single rows added later between the
    // probes.
    list->Items()->BeginUpdate();
    for (int i = 0; i < 46340; ++i) list->Items()->Add("x^Row");
    list->Items()->EndUpdate();
    // count has to match the real number of rows, so one row is added at the end of each pass: the
    // first pass sees the 46340 loaded rows, the next 46341, the last 46342.
    for (int count = 46340; count <= 46342; ++count) {
        SCOPED_TRACE(count);
        // First, middle and last row. Row 0 comes up at all three counts, and row 23170 at both
        // 46340 and 46341 because the halving rounds down, so an identity has to change with the
        // row count as well as with the row.
        for (int focus : {0, count / 2, count - 1}) {
            list->SetFocusIndex(focus);
            const uint64_t item = adapter.GetItem(list.get());
            // For the smallest list no lower bound is asked, just that its identities differ from
            // the others.
            if (count > 46340) {
                EXPECT_GT(item, uint64_t{0x7FFFFFFF});
            }
            seen.insert(item);
            ++probes;
        }
        list->Items()->Add("x^Row");
    }
    // Three counts with three focus rows make nine probes. A set drops duplicates, so a size below
    // nine means that two probes shared an identity.
    EXPECT_EQ(seen.size(), static_cast<size_t>(probes));
}

namespace {

// A shown form with a plain library list box of three rows, with the framework started.
class LibraryListTest : public zelt::test::RouterTest {
protected:
    // The order matters: the reader is linked and the library's adapters are registered before
    // there is a control to manage, and the manager comes after the list, so that the list is
    // already on the form when it starts.
    void SetUp() override {
        RouterTest::SetUp();
        LinkedRouter(fake);
        RegisterQBComponents();
        form = rtl::CreateUnique<ui::TForm>(nullptr);
        form->SetBounds(0, 0, 300, 200);
        list = rtl::Create<TQBListBox>(form.get());
        list->SetParent(form.get());
        list->SetBounds(10, 10, 200, 120);
        for (const char* row : {"1^Aspirin", "2^Heparin", "3^Warfarin"}) list->Items()->Add(row);
        list->SetPieces("2");
        // The form owns the manager, so no pointer to it is kept here.
        rtl::Create<TQZ508AccessibilityManager>(form.get());
        form->Show();
        // Works off the pending controls at once, so that the tests can ask about the list without
        // first pumping messages.
        AccessibilitySystem().GlobalRegistry()->CheckPendingList();
        // Focus and row 0 are set before the log is cleared. The tests therefore start on
        // "Aspirin", and what the set-up itself sent does not count as an answer.
        list->SetFocus();
        list->SetFocusIndex(0);
        fake->ClearLog();
    }
    // The form goes first and takes the list and the manager with it; the base class's part is
    // torn down after the controls that use it.
    void TearDown() override {
        form.reset();
        RouterTest::TearDown();
    }
    // Keeps the lines that begin with "ComponentData ", in the order logged. Other calls to the
    // plug-in, such as registrations, do not disturb the exact comparisons.
    std::vector<std::string> Answers() const {
        std::vector<std::string> answers;
        for (const std::string& line : fake->Lines())
            if (line.rfind("ComponentData ", 0) == 0) answers.push_back(line);
        return answers;
    }
    // Rest is the set of data flags in hexadecimal, a space, then seven fields split by bars. The
    // first two are caption and value; the fourth to seventh are component name, state,
    // instructions and item instructions. A field that is not sent reads <null>.
    std::string Line(const char* Rest) const {
        return "ComponentData " + std::to_string(list->Handle()) + " " + Rest;
    }

    zelt::test::TFakeReader* fake = nullptr;
    // Owns the list and the manager; the raw pointers beside it are valid no longer than the
    // fixture's set-up lasts.
    std::unique_ptr<ui::TForm> form;
    TQBListBox* list = nullptr;
};

}  // namespace

TEST_F(LibraryListTest, MovingToAnotherRowSendsOneNoticeWithTheNewValue) {
    // Three kinds of data are asked for but the answer carries 6, value (2) plus control type (4).
    // A plain list with a focus row has an empty state, so the state flag (8) is left out and its
    // field is <null>.
    fake->Request(list->Handle(), DATA_VALUE | DATA_CONTROL_TYPE | DATA_STATE);
    EXPECT_THAT(Answers(),
                ElementsAre(Line("6 <null>|Aspirin|<null>|List Box|<null>|<null>|<null>")));
    fake->ClearLog();
    ui::test::PressKey(list, ui::VK_DOWN);
    // The notice does not have to arrive during the key press, so the test waits for a first line.
    // The exact match afterwards then checks that it came alone.
    ASSERT_TRUE(ui::test::WaitFor([&] { return !Answers().empty(); }));
    EXPECT_THAT(Answers(),
                ElementsAre(Line("3006 <null>|Heparin|<null>|List Box|<null>|<null>|<null>")));
    fake->ClearLog();
    ui::test::PressKey(list, ui::VK_SHIFT);  // the row stays: nothing to tell
    // Lets a notice that was put off come through. Without this the empty log could merely mean
    // that it was looked at too early.
    ui::Application->ProcessMessages();
    EXPECT_THAT(Answers(), IsEmpty());
}

// The memory of sent instructions reaches back further than the last text. "to check" goes out
// with the first answer, "to clear check mark" with the move to Heparin, and on Warfarin "to
// check" is held back although another text was sent in between.
TEST_F(LibraryListTest, ACheckListsItemInstructionsAreSentOncePerWindow) {
    // The list becomes a check list while it is already shown and managed, and its rows stay, so
    // the first answer is still about Aspirin.
    list->SetCheckBoxes(true);
    const int32_t request = DATA_VALUE | DATA_STATE | DATA_ITEM_INSTRUCTIONS;
    // Control type is not asked for, so its field is <null> here and the flags are 2A: value 2,
    // state 8, item instructions 20. The change notices below name the control type on their own
    // account.
    fake->Request(list->Handle(), request);
    EXPECT_THAT(
        Answers(),
        ElementsAre(
            Line("2A <null>|Aspirin|<null>|<null>|not checked|<null>|to check press space bar")));
    // Both marks are set before the first move, and the loop clears the log before each key, so
    // lines caused by the marking itself are not compared.
    list->SetChecked(1, true);
    list->SetChecked(2, false);
    // to a checked row: new instructions; to an unchecked row: those were sent already
    const std::string expected[] = {
        "302E <null>|Heparin|<null>|Check List Box|checked|<null>|to clear check mark press space "
        "bar",
        "300E <null>|Warfarin|<null>|Check List Box|not checked|<null>|<null>",
    };
    // Each pass moves one row down from where the last one stopped, so the expected lines must
    // stay in row order. The second lacks the 20 of the item instructions: 300E instead of 302E.
    for (const std::string& rest : expected) {
        fake->ClearLog();
        ui::test::PressKey(list, ui::VK_DOWN);
        ASSERT_TRUE(ui::test::WaitFor([&] { return !Answers().empty(); }));
        EXPECT_THAT(Answers(), ElementsAre(Line(rest.c_str())));
    }
}

namespace {
// Adds no set-up of its own, because the tests have to arrange plug-in and form names before they
// call StartAccessibility themselves.
class StartTest : public zelt::test::RouterTest {};
}  // namespace

// Covers what the start sends to the plug-in and in which order: the class names are gathered
// beforehand, and the registrations checked here come after the purge line.
TEST_F(StartTest, TheStartRegistersTheLibraryKindsAndTheUnitsNonDialogFormsBeforeThePurge) {
    const std::string file = AddPlugin("common", "reader.SR3");
    zelt::test::TFakeReader& fake = Fake(file);
    MakeSystem({Folder("common")});
    // This name goes into both lists. The non-dialog one has to win: the class is expected under 3
    // and must not also appear as a Dialog under 2.
    UnitNonDialogClassNames().push_back("TfrmStartedEarly");
    RegisterFormClassName("TfrmOrderDialog");
    RegisterFormClassName("TfrmStartedEarly");
    RegisterFormClassName("TfrmOrderDialog");  // named once
    StartAccessibility();
    // The two name lists outlive the test, so its entries are taken out again. Otherwise a later
    // start in the same process would register them too.
    UnitNonDialogClassNames().pop_back();
    UnitFormClassNames().clear();
    // Works on its own copy of the log, so the iterators taken below stay valid and belong to one
    // container.
    const std::vector<std::string> lines = fake.Lines();
    EXPECT_THAT(lines, Contains("RegisterCustomBehavior 2 TQBListBox|ListBox"));
    EXPECT_THAT(lines, Contains("RegisterCustomBehavior 5 TQBListBox|ListBox"));
    EXPECT_THAT(lines, Contains("RegisterCustomBehavior 2 TQBComboEdit|EditCombo"));
    EXPECT_THAT(lines, Contains("RegisterCustomBehavior 2 TQBfrmDtTm|Dialog"));
    EXPECT_THAT(lines, Contains("RegisterCustomBehavior 2 TListView|ListView"));
    EXPECT_THAT(lines, Contains("RegisterCustomBehavior 3 TfrmStartedEarly|"));
    // the program's forms are dialogs unless their units said otherwise
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "RegisterCustomBehavior 2 TfrmOrderDialog|Dialog"), 1);
    EXPECT_THAT(lines, ::testing::Not(Contains("RegisterCustomBehavior 2 TfrmStartedEarly|Dialog")));
    // The purge is the line with both names empty. The search stops at the first one.
    const auto purge = std::find(lines.begin(), lines.end(), "RegisterCustomBehavior 8 |");
    // Has to hold before the count below, which uses this position as the end of its range.
    ASSERT_NE(purge, lines.end());
    // nothing was sent before the application's initialisation step
    EXPECT_EQ(std::count_if(lines.begin(), purge,
                            [](const std::string& line) {
                                // True when the line begins with the call's name. The purge line
                                // begins with it as well but is not counted, since the range ends
                                // just before it.
                                return line.rfind("RegisterCustomBehavior", 0) == 0;
                            }),
              0);
    // Registration has to reach the adapters as well as the plug-in: a new library list box finds
    // one that takes it.
    auto list = rtl::CreateUnique<TQBListBox>(nullptr);
    EXPECT_NE(AccessibilitySystem().Adapters().FindManagedClass(list.get()), nullptr);
}

TEST_F(StartTest, WhileTheReaderDoesNotRunTheStartCallsNothingOfThePlugin) {
    const std::string file = AddPlugin("common", "reader.SR3");
    zelt::test::TFakeReader& fake = Fake(file);
    // The second argument is what differs from the other start tests: the plug-in file is there,
    // but the reader counts as not running.
    MakeSystem({Folder("common")}, false);
    StartAccessibility();
    auto form = rtl::CreateUnique<ui::TForm>(nullptr);
    auto* list = rtl::Create<TQBListBox>(form.get());
    list->SetParent(form.get());
    list->Items()->Add("1^Aspirin");
    // From here to the message pump the test does what would normally produce calls: a manager, a
    // shown form, a key press and direct speech. An empty log straight after the start would show
    // much less.
    rtl::Create<TQZ508AccessibilityManager>(form.get());
    form->Show();
    ui::test::PressKey(list, ui::VK_DOWN);
    GetScreenReader()->Speak("anything");
    ui::Application->ProcessMessages();
    // Looks at the whole log and not just the ComponentData lines, so a single registration would
    // fail it too.
    EXPECT_THAT(fake.Lines(), IsEmpty());
    // Callers still get an object, one that does nothing, which is why Speak could be called above
    // without a null check.
    EXPECT_NE(dynamic_cast<TNullScreenReader*>(GetScreenReader()), nullptr);
    EXPECT_TRUE(AccessibilitySystem().Adapters().ManagedClasses.empty());
}

TEST(CheckBoxAdapter, ARadioStyleBoxIsARadioButtonAndAGrayedQuestionMarkIsSaidSo) {
    struct Case {
        const char* name;
        bool radio, allowGrayed;
        ui::TCheckBoxState state;
        TGrayedStyle grayedStyle;
        std::string componentName, instructions, stateText;
    };
    // Radio style decides the name even when graying is allowed, but leaves instructions and state
    // text as they are for a check box. The question mark styles matter in the grayed state alone:
    // a checked box with that style still says "checked". A grayed box is told how to check, like
    // an unchecked one.
    const Case cases[] = {
        {"plain, unchecked", false, false, ui::cbUnchecked, gsNormal, "Check Box", "to check press space bar",
         "not checked"},
        {"plain, checked", false, false, ui::cbChecked, gsNormal, "Check Box",
         "to clear check mark press space bar", "checked"},
        {"three states, grayed", false, true, ui::cbGrayed, gsNormal, "Three State Check Box",
         "to check press space bar", "Partially Checked"},
        {"grayed as a question mark", false, true, ui::cbGrayed, gsQuestionMark, "Three State Check Box",
         "to check press space bar", "Question Mark"},
        {"grayed as a blue question mark", false, true, ui::cbGrayed, gsBlueQuestionMark,
         "Three State Check Box", "to check press space bar", "Question Mark"},
        {"question-mark style, not grayed", false, true, ui::cbChecked, gsQuestionMark, "Three State Check Box",
         "to clear check mark press space bar", "checked"},
        {"radio style that allows grayed", true, true, ui::cbUnchecked, gsNormal, "radio button",
         "to check press space bar", "not checked"},
    };
    TQBCheckBox508Manager adapter;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto box = rtl::CreateUnique<TQBCheckBox>(nullptr);
        // Graying is allowed before the state is set, so that cbGrayed is a permitted state by the
        // time it arrives.
        box->SetAllowGrayed(c.allowGrayed);
        box->SetRadioStyle(c.radio);
        box->SetGrayedStyle(c.grayedStyle);
        box->SetState(c.state);
        EXPECT_EQ(adapter.GetComponentName(box.get()), c.componentName);
        EXPECT_EQ(adapter.GetInstructions(box.get()), c.instructions);
        EXPECT_EQ(adapter.GetState(box.get()), c.stateText);
    }
}

TEST(DatePartAdapters, EachPartHasItsCaptionAndTheListsTheirEditText) {
    TQBDayCombo508Manager day;
    TQBMonthCombo508Manager month;
    TQBYearEdit508Manager year;
    TQBDateButton508Manager button;
    // The captions are fixed texts that do not depend on the control, so no control is needed to
    // ask for them.
    EXPECT_EQ(day.GetCaption(nullptr), "Day");
    EXPECT_EQ(month.GetCaption(nullptr), "Month");
    EXPECT_EQ(year.GetCaption(nullptr), "Year");
    EXPECT_EQ(button.GetCaption(nullptr), "Date");
    // The Manage calls tell which data an adapter supplies. The day list supplies caption and
    // value; the year edit and the button leave their value alone, and both must say no for the
    // next check to pass.
    EXPECT_TRUE(day.ManageCaption(nullptr) && day.ManageValue(nullptr));
    EXPECT_FALSE(year.ManageValue(nullptr) || button.ManageValue(nullptr));
    auto combo = rtl::CreateUnique<TQBDayCombo>(nullptr);
    combo->Items()->Add("14");
    combo->SetItemIndex(0);
    EXPECT_EQ(day.GetValue(combo.get()), "14");
}

namespace {

// A shown form of the library's check box, date combo and date box, with the framework started
// and the recording plug-in linked.
class LibraryControlsTest : public zelt::test::RouterTest {
protected:
    // Stops short of creating the manager, so that a test can still reshape the date combo first.
    // Each test calls Manage when its controls are ready.
    void SetUp() override {
        RouterTest::SetUp();
        LinkedRouter(fake);
        RegisterStandardComponents();
        RegisterQBComponents();
        form = rtl::CreateUnique<ui::TForm>(nullptr);
        form->SetBounds(0, 0, 400, 300);
        box = rtl::Create<TQBCheckBox>(form.get());
        box->SetParent(form.get());
        box->SetBounds(10, 10, 150, 20);
        box->SetCaption("Urgent");
        date = rtl::Create<TQBDateCombo>(form.get());
        date->SetParent(form.get());
        date->SetBounds(10, 50, 250, 24);
        // Year and month come before the day, so that day 31 meets a month that has 31 days.
        date->SetYear(2026);
        date->SetMonth(12);
        date->SetDay(31);
        dateBox = rtl::Create<TQBDateBox>(form.get());
        dateBox->SetParent(form.get());
        dateBox->SetBounds(10, 100, 150, 24);
    }
    // To be called once per test, since a form refuses a second manager. Until then manager and
    // registry are null. The log is cleared last, so that the tests start without the lines from
    // showing the form.
    void Manage() {
        manager = rtl::Create<TQZ508AccessibilityManager>(form.get());
        form->Show();
        registry = AccessibilitySystem().GlobalRegistry();
        registry->CheckPendingList();
        fake->ClearLog();
    }
    void TearDown() override {
        form.reset();
        RouterTest::TearDown();
    }
    std::vector<std::string> Answers() const {
        std::vector<std::string> answers;
        for (const std::string& line : fake->Lines())
            if (line.rfind("ComponentData ", 0) == 0) answers.push_back(line);
        return answers;
    }
    // The answer to one request about a window, without the window.
    std::string Ask(ui::HWND Handle, int32_t Request) {
        // Clears earlier lines first, so that exactly one answer can be expected. With none or
        // several it returns "?", which matches no expected text and fails the comparison.
        fake->ClearLog();
        fake->Request(Handle, Request);
        const auto answers = Answers();
        // "ComponentData " is 14 characters long, so the search begins at the window number and
        // finds the space behind it. "ComponentData 77 1 Day|" becomes "1 Day|".
        return answers.size() == 1 ? answers[0].substr(answers[0].find(' ', 14) + 1) : "?";
    }

    zelt::test::TFakeReader* fake = nullptr;
    std::unique_ptr<ui::TForm> form;
    TQBCheckBox* box = nullptr;
    TQBDateCombo* date = nullptr;
    TQBDateBox* dateBox = nullptr;
    TQZ508AccessibilityManager* manager = nullptr;
    TQZGlobalComponentRegistry* registry = nullptr;
};

// Together these flags are 1F; item instructions are left out. An answer carries just the flags
// for which there was data.
constexpr int32_t kAsk = DATA_CAPTION | DATA_VALUE | DATA_CONTROL_TYPE | DATA_STATE | DATA_INSTRUCTIONS;

}  // namespace

TEST_F(LibraryControlsTest, TheLibraryCheckBoxIsReadAndItsSpaceKeySendsTheNewState) {
    Manage();
    // Of the 1F asked, 1C comes back: control type 4, state 8 and instructions 10. The box has the
    // caption "Urgent", yet caption and value stay <null>.
    EXPECT_EQ(Ask(box->Handle(), kAsk), "1C <null>|<null>|<null>|Check Box|not checked|to check press space bar|<null>");
    box->SetFocus();
    // Cleared after the focus change, so that the lines compared are those of the space key.
    fake->ClearLog();
    ui::test::PressKey(box, ui::VK_SPACE);
    ASSERT_TRUE(ui::test::WaitFor([&] { return !Answers().empty(); }));
    // The notice repeats name and state but not the instructions, which is why its low part is C
    // and not 1C.
    EXPECT_THAT(Answers(), ElementsAre("ComponentData " + std::to_string(box->Handle()) +
                                       " 100C <null>|<null>|<null>|Check Box|checked|<null>|<null>"));
}

TEST_F(LibraryControlsTest, TheDateComboIsReadAsItsYearMonthAndDayParts) {
    Manage();
    // A date combo without helper gives null here, so the assertion below reports it instead of
    // the test crashing.
    auto* complex = registry->HelperOf(date) ? registry->HelperOf(date)->ComplexManager() : nullptr;
    ASSERT_NE(complex, nullptr);
    ASSERT_EQ(complex->SubControlCount(date), 3);
    // The parts come in a fixed order, year, month, day, which the shorter combos in the next test
    // keep.
    EXPECT_EQ(complex->GetSubControl(date, 0), date->YearEdit());
    EXPECT_EQ(complex->GetSubControl(date, 1), date->MonthCombo());
    EXPECT_EQ(complex->GetSubControl(date, 2), date->DayCombo());
    // the lists answer under their edit windows
    EXPECT_EQ(Ask(date->MonthCombo()->EditBox()->Handle(), DATA_CAPTION | DATA_VALUE),
              "3 Month|" + date->MonthCombo()->Text() + "|<null>|<null>|<null>|<null>|<null>");
    EXPECT_EQ(Ask(date->DayCombo()->EditBox()->Handle(), DATA_CAPTION | DATA_VALUE),
              "3 Day|31|<null>|<null>|<null>|<null>|<null>");
    EXPECT_EQ(Ask(date->YearEdit()->Handle(), DATA_CAPTION), "1 Year|<null>|<null>|<null>|<null>|<null>|<null>");
    // the calendar button is not one of the parts, but a date box's button says what it is
    if (date->CalBtn()) {
        // Runs just when the combo has a calendar button, and checks that no index yields it.
        for (int i = 0; i < complex->SubControlCount(date); ++i)
            EXPECT_NE(complex->GetSubControl(date, i), date->CalBtn());
    }
    ASSERT_NE(dateBox->Button(), nullptr);
    manager->EnsureItemExists(dateBox->Button());  // sits inside the edit, so no walk finds it
    // The item made by hand puts the button on the pending list; its window can be asked about
    // once that list is worked off.
    registry->CheckPendingList();
    EXPECT_EQ(Ask(dateBox->Button()->Handle(), DATA_CAPTION), "1 Date|<null>|<null>|<null>|<null>|<null>|<null>");
}

TEST_F(LibraryControlsTest, ADateComboWithoutDayListHasTwoPartsYearFirst) {
    // Done before Manage, so the manager meets a combo that never had a day list while it was
    // managed.
    date->SetIncludeDay(false);
    Manage();
    auto* complex = registry->HelperOf(date)->ComplexManager();
    ASSERT_EQ(complex->SubControlCount(date), 2);
    EXPECT_EQ(complex->GetSubControl(date, 0), date->YearEdit());
    EXPECT_EQ(complex->GetSubControl(date, 1), date->MonthCombo());

    // a year alone: one part; the month list that went is off the registry
    TQBMonthCombo* month = date->MonthCombo();
    // Here the part goes while the combo is already managed. The count has to follow at once,
    // without another walk, and the month list's pointer was taken beforehand to ask the registry
    // about it afterwards.
    date->SetIncludeMonth(false);
    EXPECT_EQ(complex->SubControlCount(date), 1);
    EXPECT_FALSE(registry->IsRegistered(month));
}

TEST_F(StartTest, TheLibraryAdaptersAreRegisteredInOrderAndTheDateComboAsComposite) {
    AddPlugin("common", "reader.SR3");
    MakeSystem({Folder("common")});
    StartAccessibility();
    std::vector<std::string> classes;
    for (const auto& adapter : AccessibilitySystem().Adapters().ManagedClasses)
        classes.push_back(adapter->ComponentClassType().Name());
    // The order is checked exactly: standard adapters first, then the library's. The day list's
    // adapter stands behind the combo box's, so a lookup must not simply stop at the first adapter
    // that accepts a descendant.
    EXPECT_THAT(classes, ElementsAre("TCheckBox", "TCheckListBox", "TCustomGrid", "TQZ508StaticText", "TEdit",
                                     "TComboBox", "TQBCheckBox", "TQBComboBox", "TQBListBox", "TQBDayCombo",
                                     "TQBMonthCombo", "TQBYearEdit", "TQBDateButton"));
    // Guards the index in the next line.
    ASSERT_EQ(AccessibilitySystem().Adapters().ComplexClasses.size(), 1u);
    EXPECT_EQ(AccessibilitySystem().Adapters().ComplexClasses[0]->ComponentClass().Name(), "TQBDateCombo");
    // a day list is read by its own adapter, not the combo box's that takes descendants
    auto day = rtl::CreateUnique<TQBDayCombo>(nullptr);
    // A found adapter is not enough here; the cast tells the day list's own adapter from the combo
    // box's.
    EXPECT_NE(dynamic_cast<TQBDayCombo508Manager*>(AccessibilitySystem().Adapters().FindManagedClass(day.get())),
              nullptr);
}
