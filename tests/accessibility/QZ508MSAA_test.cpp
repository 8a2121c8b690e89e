// Names the platform's accessibility reports for list items and controls whose names the program
// composes: the list view's item names once it has its window, per-control queries, and the
// widget's own names when nothing is registered or support is off.
#include "accessibility/QZ508MSAA.h"
#include "accessibility/QZ508AccessibilityManager.h"
#include "accessibility/QZ508AccessibilityRouter.h"
#include "accessibility/QZ508ComponentRegistry.h"
#include "accessibility/QZ508StandardComponents.h"

#include <gtest/gtest.h>

#include "ReaderFixture.h"
#include "platform/ui/AccessibleNames.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ListView.h"
#include "platform/ui/StdCtrls.h"

using namespace zelt;

namespace {

// A form with a report-style list view of two rows, its manager made after the standard
// adapters were registered with a linked plug-in; the form is shown by the test.
class MSAATest : public zelt::test::RouterTest {
protected:
    // The order matters. LinkedRouter installs a new framework state, so the adapters have to be
    // registered after it or they would go into the state it replaces. The manager is made last,
    // when the list view already belongs to the form.
    void SetUp() override {
        RouterTest::SetUp();
        LinkedRouter(fake);
        RegisterStandardComponents();
        form = rtl::CreateUnique<ui::TForm>(nullptr);
        form->SetBounds(0, 0, 300, 200);
        view = rtl::Create<ui::TListView>(form.get());
        view->SetParent(form.get());
        view->SetBounds(0, 0, 280, 150);
        view->SetViewStyle(ui::vsReport);
        auto* drug = view->Columns()->Add();
        drug->SetCaption("Drug");
        drug->SetWidth(100);
        auto* dose = view->Columns()->Add();
        dose->SetCaption("Dose");
        dose->SetWidth(60);
        ui::TListItem* first = view->Items()->Add();
        first->SetCaption("Aspirin");
        first->SubItems()->Add("81 mg");
        // This row gets no sub-item, so its Dose column is expected to read "blank" instead of a
        // dose.
        view->Items()->Add()->SetCaption("Warfarin");
        manager = rtl::Create<TQZ508AccessibilityManager>(form.get());
        registry = AccessibilitySystem().GlobalRegistry();
        // A fatal failure here keeps the test body from running, so ShowForm can use the pointer
        // without a check.
        ASSERT_NE(registry, nullptr);
    }
    // The form goes first because it owns the view and the manager, which must be destroyed while
    // the framework state they work with is still there. The base class then drops that state and
    // closes the plug-in.
    void TearDown() override {
        form.reset();
        RouterTest::TearDown();
    }
    // Showing the form gives the list view its window. The pending list is then checked by hand,
    // so no test has to wait for a timer.
    void ShowForm() {
        form->Show();
        registry->CheckPendingList();  // what the recheck timer does
    }

    zelt::test::TFakeReader* fake = nullptr;
    std::unique_ptr<ui::TForm> form;
    // The view and the manager are owned by the form and the registry comes from the framework
    // state, so none of the three is deleted in TearDown.
    ui::TListView* view = nullptr;
    TQZ508AccessibilityManager* manager = nullptr;
    TQZGlobalComponentRegistry* registry = nullptr;
};

void NameOfControl(rtl::TObject* Sender, std::string& Text) {
    Text = "Orders of " + dynamic_cast<ui::TControl*>(Sender)->Name();
}
// Overwrites the text while Suffix appends to it, which makes the calling order visible. Prefix
// then Suffix gives "row 2 of two" for index 1; the reverse order, or a second Prefix call at the
// end, would leave just "row 2".
void Prefix(rtl::TObject*, int ItemIndex, std::string& Text) {
    Text = "row " + std::to_string(ItemIndex + 1);
}
void Suffix(rtl::TObject*, int, std::string& Text) {
    Text += " of two";
}

}  // namespace

TEST_F(MSAATest, AListViewRegisteredBeforeItIsShownReportsItsItemNamesOnceShown) {
    // hidden: the list view waits for its window, and Qt reports what the widget has of its own
    EXPECT_TRUE(AccessibilitySystem().MSAAServers().Servers.empty());
    ShowForm();
    ASSERT_EQ(AccessibilitySystem().MSAAServers().Servers.count(view), 1u);
    ASSERT_EQ(ui::ReportedAccessibleChildCount(view), 2);
    EXPECT_EQ(ui::ReportedAccessibleChildName(view, 0), "Drug, Aspirin, Dose, 81 mg,");
    EXPECT_EQ(ui::ReportedAccessibleChildName(view, 1), "Drug, Warfarin, Dose, blank,");
}

// Nothing is registered again and the pending list is not checked after the changes, so the new
// names can only come from reading the items at the time of each query.
TEST_F(MSAATest, ItemNamesFollowTheItemsWhenTheyAreAskedFor) {
    ShowForm();
    view->Items()->Item(1)->SetCaption("Heparin");
    view->Columns()->Items(1)->SetWidth(0);  // a hidden column adds nothing
    view->Items()->Add()->SetCaption("Insulin");
    ASSERT_EQ(ui::ReportedAccessibleChildCount(view), 3);
    EXPECT_EQ(ui::ReportedAccessibleChildName(view, 0), "Drug, Aspirin,");
    EXPECT_EQ(ui::ReportedAccessibleChildName(view, 1), "Drug, Heparin,");
    EXPECT_EQ(ui::ReportedAccessibleChildName(view, 2), "Drug, Insulin,");
    view->Items()->Clear();
    EXPECT_EQ(ui::ReportedAccessibleChildCount(view), 0);
}

TEST_F(MSAATest, ItemProceduresFillTheNameInRegistrationOrderAndTheControlsNameComesFromItsQuery) {
    ShowForm();
    auto* names = rtl::Create<ui::TListBox>(form.get());
    names->SetName("lstOrders");
    names->SetParent(form.get());
    names->Items()->Add("one");
    names->Items()->Add("two");
    // Kept from before any registration, to compare with what is reported once all the procedures
    // are gone.
    const std::string ownName = ui::ReportedAccessibleName(names);
    RegisterMSAAComponentListQueryProc(names, &Prefix);
    RegisterMSAAComponentListQueryProc(names, &Suffix);
    RegisterMSAAComponentListQueryProc(names, &Prefix);  // listed once
    RegisterMSAAComponentQueryProc(names, &NameOfControl);
    EXPECT_EQ(ui::ReportedAccessibleName(names), "Orders of lstOrders");
    ASSERT_EQ(ui::ReportedAccessibleChildCount(names), 2);
    EXPECT_EQ(ui::ReportedAccessibleChildName(names, 1), "row 2 of two");
    // the server keeps answering until its last procedure goes
    UnregisterMSAAComponentListQueryProc(names, &Suffix);
    EXPECT_EQ(ui::ReportedAccessibleChildName(names, 0), "row 1");
    // One call is enough although Prefix was registered twice, since the second registration added
    // no entry.
    UnregisterMSAAComponentListQueryProc(names, &Prefix);
    UnregisterMSAAComponentQueryProc(names, &NameOfControl);
    // The server entry goes only now that both the item procedures and the control's own query are
    // unregistered.
    EXPECT_EQ(AccessibilitySystem().MSAAServers().Servers.count(names), 0u);
    EXPECT_EQ(ui::ReportedAccessibleName(names), ownName);
}

TEST_F(MSAATest, NullControlsAreIgnoredAndAControlThatGoesTakesItsServerWithIt) {
    RegisterMSAAComponentListQueryProc(nullptr, &Prefix);
    RegisterMSAAComponentQueryProc(nullptr, &NameOfControl);
    // The form is still hidden here, so the view has no server yet and an entry could only have
    // come from the two null calls.
    EXPECT_TRUE(AccessibilitySystem().MSAAServers().Servers.empty());
    ShowForm();
    ASSERT_EQ(AccessibilitySystem().MSAAServers().Servers.count(view), 1u);
    delete view;
    // Cleared so that nothing uses the deleted view; the form no longer owns it when TearDown
    // runs.
    view = nullptr;
    EXPECT_TRUE(AccessibilitySystem().MSAAServers().Servers.empty());
}

TEST_F(MSAATest, AControlTakenOffTheRegistryLosesItsComposedNames) {
    ShowForm();
    // Proves that the composed name was in place first. Without this, the inequality at the end
    // would also hold if no name had ever been composed.
    ASSERT_EQ(ui::ReportedAccessibleChildName(view, 0), "Drug, Aspirin, Dose, 81 mg,");
    registry->UnregisterComponent(view);
    EXPECT_EQ(AccessibilitySystem().MSAAServers().Servers.count(view), 0u);
    EXPECT_NE(ui::ReportedAccessibleChildName(view, 0), "Drug, Aspirin, Dose, 81 mg,");
}

TEST_F(MSAATest, WhileSupportIsOffNoNamesAreComposed) {
    // The form made by SetUp is destroyed before its framework state is, in the same order as in
    // TearDown.
    form.reset();
    SetAccessibilitySystem(nullptr);
    // The folder holds no plug-in, so there is nothing to link to and support stays off.
    MakeSystem({Folder("empty")});
    RegisterStandardComponents();
    auto offForm = rtl::CreateUnique<ui::TForm>(nullptr);
    auto* offView = rtl::Create<ui::TListView>(offForm.get());
    offView->SetParent(offForm.get());
    offView->SetViewStyle(ui::vsReport);
    offView->Columns()->Add()->SetCaption("Drug");
    offView->Items()->Add()->SetCaption("Aspirin");
    rtl::Create<TQZ508AccessibilityManager>(offForm.get());
    offForm->Show();
    EXPECT_TRUE(AccessibilitySystem().Adapters().MSAAQueryClasses.empty());
    EXPECT_TRUE(AccessibilitySystem().MSAAServers().Servers.empty());
    // Compared by inequality because the widget's own name for the row is not laid down here, only
    // that it isn't the composed one.
    EXPECT_NE(ui::ReportedAccessibleChildName(offView, 0), "Drug, Aspirin,");
}
