// The control library's adapters: what a list box of each kind tells the reader, its item
// identities in long lists, its change notices after arrow keys, and the framework's start that
// installs them and the library's class kinds.
#include "accessibility/QBCtrlsQZ508Compatibility.h"
#include "accessibility/QZ508AccessibilityManager.h"
#include "accessibility/QZ508AccessibilityRouter.h"
#include "accessibility/QZ508AccessibilityStart.h"
#include "accessibility/QZ508ComponentRegistry.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "ReaderFixture.h"
#include "controls/QBCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Keyboard.h"
#include "support/ui/UiTestSupport.h"

using namespace zelt;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

enum TKind { kStandard, kMultiSelect, kCheckBoxes };

std::unique_ptr<TQBListBox> MakeList(TKind Kind, int Rows) {
    auto list = rtl::CreateUnique<TQBListBox>(nullptr);
    if (Kind == kMultiSelect) list->SetMultiSelect(true);
    if (Kind == kCheckBoxes) list->SetCheckBoxes(true);
    for (int i = 0; i < Rows; ++i)
        list->Items()->Add(std::to_string(i + 1) + "^Row " + std::to_string(i + 1));
    list->SetPieces("2");
    return list;
}

}  // namespace

TEST(ListBoxAdapter, EachKindNamesItselfAndDescribesTheFocusRowOrTheFirstRow) {
    struct Case {
        const char* name;
        TKind kind;
        int rows;
        int focus;    // -1: no focus row
        bool marked;  // the described row checked or selected
        std::string componentName, state, itemInstructions, value;
    };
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
    TQBListBox508Manager adapter;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto list = MakeList(c.kind, c.rows);
        if (c.focus >= 0) list->SetFocusIndex(c.focus);
        const int described = c.focus >= 0 ? c.focus : 0;
        if (c.marked && c.kind == kMultiSelect) list->SetSelected(described, true);
        if (c.marked && c.kind == kCheckBoxes) list->SetChecked(described, true);
        EXPECT_EQ(adapter.GetComponentName(list.get()), c.componentName);
        EXPECT_EQ(adapter.GetState(list.get()), c.state);
        EXPECT_EQ(adapter.GetItemInstructions(list.get()), c.itemInstructions);
        EXPECT_EQ(adapter.GetValue(list.get()), c.value);
    }
}

TEST(ListBoxAdapter, AGrayedRowOfACheckListIsPartiallyChecked) {
    TQBListBox508Manager adapter;
    auto list = MakeList(kCheckBoxes, 2);
    list->SetAllowGrayed(true);
    list->SetCheckedState(0, 2);
    EXPECT_EQ(adapter.GetState(list.get()), "not selected Partially Checked");
    list->SetFocusIndex(0);
    EXPECT_EQ(adapter.GetState(list.get()), "Partially Checked");
}

TEST(ListBoxAdapter, ItemIdentitiesStayApartInListsPastTheThirtyTwoBitRange) {
    // from 46,341 rows count x (count + 2) no longer fits a signed 32-bit number
    TQBListBox508Manager adapter;
    std::set<uint64_t> seen;
    int probes = 0;
    auto list = rtl::CreateUnique<TQBListBox>(nullptr);
    list->Items()->BeginUpdate();
    for (int i = 0; i < 46340; ++i) list->Items()->Add("x^Row");
    list->Items()->EndUpdate();
    for (int count = 46340; count <= 46342; ++count) {
        SCOPED_TRACE(count);
        for (int focus : {0, count / 2, count - 1}) {
            list->SetFocusIndex(focus);
            const uint64_t item = adapter.GetItem(list.get());
            if (count > 46340) {
                EXPECT_GT(item, uint64_t{0x7FFFFFFF});
            }
            seen.insert(item);
            ++probes;
        }
        list->Items()->Add("x^Row");
    }
    EXPECT_EQ(seen.size(), static_cast<size_t>(probes));
}

namespace {

// A shown form with a plain library list box of three rows, with the framework started.
class LibraryListTest : public zelt::test::RouterTest {
protected:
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
        rtl::Create<TQZ508AccessibilityManager>(form.get());
        form->Show();
        AccessibilitySystem().GlobalRegistry()->CheckPendingList();
        list->SetFocus();
        list->SetFocusIndex(0);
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
    std::string Line(const char* Rest) const {
        return "ComponentData " + std::to_string(list->Handle()) + " " + Rest;
    }

    zelt::test::TFakeReader* fake = nullptr;
    std::unique_ptr<ui::TForm> form;
    TQBListBox* list = nullptr;
};

}  // namespace

TEST_F(LibraryListTest, MovingToAnotherRowSendsOneNoticeWithTheNewValue) {
    fake->Request(list->Handle(), DATA_VALUE | DATA_CONTROL_TYPE | DATA_STATE);
    EXPECT_THAT(Answers(),
                ElementsAre(Line("6 <null>|Aspirin|<null>|List Box|<null>|<null>|<null>")));
    fake->ClearLog();
    ui::test::PressKey(list, ui::VK_DOWN);
    ASSERT_TRUE(ui::test::WaitFor([&] { return !Answers().empty(); }));
    EXPECT_THAT(Answers(),
                ElementsAre(Line("3006 <null>|Heparin|<null>|List Box|<null>|<null>|<null>")));
    fake->ClearLog();
    ui::test::PressKey(list, ui::VK_SHIFT);  // the row stays: nothing to tell
    ui::Application->ProcessMessages();
    EXPECT_THAT(Answers(), IsEmpty());
}

TEST_F(LibraryListTest, ACheckListsItemInstructionsAreSentOncePerWindow) {
    list->SetCheckBoxes(true);
    const int32_t request = DATA_VALUE | DATA_STATE | DATA_ITEM_INSTRUCTIONS;
    fake->Request(list->Handle(), request);
    EXPECT_THAT(
        Answers(),
        ElementsAre(
            Line("2A <null>|Aspirin|<null>|<null>|not checked|<null>|to check press space bar")));
    list->SetChecked(1, true);
    list->SetChecked(2, false);
    // to a checked row: new instructions; to an unchecked row: those were sent already
    const std::string expected[] = {
        "302E <null>|Heparin|<null>|Check List Box|checked|<null>|to clear check mark press space "
        "bar",
        "300E <null>|Warfarin|<null>|Check List Box|not checked|<null>|<null>",
    };
    for (const std::string& rest : expected) {
        fake->ClearLog();
        ui::test::PressKey(list, ui::VK_DOWN);
        ASSERT_TRUE(ui::test::WaitFor([&] { return !Answers().empty(); }));
        EXPECT_THAT(Answers(), ElementsAre(Line(rest.c_str())));
    }
}

namespace {
class StartTest : public zelt::test::RouterTest {};
}  // namespace

TEST_F(StartTest, TheStartRegistersTheLibraryKindsAndTheUnitsNonDialogFormsBeforeThePurge) {
    const std::string file = AddPlugin("common", "reader.SR3");
    zelt::test::TFakeReader& fake = Fake(file);
    MakeSystem({Folder("common")});
    UnitNonDialogClassNames().push_back("TfrmStartedEarly");
    StartAccessibility();
    UnitNonDialogClassNames().pop_back();
    const std::vector<std::string> lines = fake.Lines();
    EXPECT_THAT(lines, Contains("RegisterCustomBehavior 2 TQBListBox|ListBox"));
    EXPECT_THAT(lines, Contains("RegisterCustomBehavior 5 TQBListBox|ListBox"));
    EXPECT_THAT(lines, Contains("RegisterCustomBehavior 2 TQBComboEdit|EditCombo"));
    EXPECT_THAT(lines, Contains("RegisterCustomBehavior 2 TQBfrmDtTm|Dialog"));
    EXPECT_THAT(lines, Contains("RegisterCustomBehavior 2 TListView|ListView"));
    EXPECT_THAT(lines, Contains("RegisterCustomBehavior 3 TfrmStartedEarly|"));
    const auto purge = std::find(lines.begin(), lines.end(), "RegisterCustomBehavior 8 |");
    ASSERT_NE(purge, lines.end());
    // nothing was sent before the application's initialisation step
    EXPECT_EQ(std::count_if(lines.begin(), purge,
                            [](const std::string& line) {
                                return line.rfind("RegisterCustomBehavior", 0) == 0;
                            }),
              0);
    auto list = rtl::CreateUnique<TQBListBox>(nullptr);
    EXPECT_NE(AccessibilitySystem().Adapters().FindManagedClass(list.get()), nullptr);
}

TEST_F(StartTest, WhileTheReaderDoesNotRunTheStartCallsNothingOfThePlugin) {
    const std::string file = AddPlugin("common", "reader.SR3");
    zelt::test::TFakeReader& fake = Fake(file);
    MakeSystem({Folder("common")}, false);
    StartAccessibility();
    auto form = rtl::CreateUnique<ui::TForm>(nullptr);
    auto* list = rtl::Create<TQBListBox>(form.get());
    list->SetParent(form.get());
    list->Items()->Add("1^Aspirin");
    rtl::Create<TQZ508AccessibilityManager>(form.get());
    form->Show();
    ui::test::PressKey(list, ui::VK_DOWN);
    GetScreenReader()->Speak("anything");
    ui::Application->ProcessMessages();
    EXPECT_THAT(fake.Lines(), IsEmpty());
    EXPECT_NE(dynamic_cast<TNullScreenReader*>(GetScreenReader()), nullptr);
    EXPECT_TRUE(AccessibilitySystem().Adapters().ManagedClasses.empty());
}
