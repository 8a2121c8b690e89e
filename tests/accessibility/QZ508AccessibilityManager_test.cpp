// The accessibility manager on forms: the items its walk makes, controls added and removed at run
// time, the one-of rule of an item's data, the captions it yields, name paths, stored data, and
// the placement checks.
#include "accessibility/QZ508AccessibilityManager.h"
#include "accessibility/QZ508AccessibilityRouter.h"
#include "accessibility/QZ508StandardComponents.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "accessibility/QZClasses.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

using namespace zelt;
using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

namespace {

// Owner and Parent are separate on purpose: the owner frees the control and sets its name path,
// the parent decides where it sits. The name is given before the parent, so the control already
// has it when it arrives on the form. A null Parent leaves it unplaced.
template <typename T>
T* Make(rtl::TComponent* Owner, ui::TWinControl* Parent, const std::string& Name) {
    auto* control = rtl::Create<T>(Owner);
    control->SetName(Name);
    if (Parent) control->SetParent(Parent);
    return control;
}

// A form with a manager, a panel holding an edit, and a button.
class ManagerTest : public ::testing::Test {
protected:
    // The edit sits in the panel but is owned by the form, which is why its path is "edtName"
    // without the panel. The manager is created last, so the controls are there for it to find.
    void SetUp() override {
        form = rtl::CreateUnique<ui::TForm>(nullptr);
        form->SetName("frmSample");
        panel = Make<ui::TPanel>(form.get(), form.get(), "pnlTop");
        edit = Make<ui::TEdit>(form.get(), panel, "edtName");
        button = Make<ui::TButton>(form.get(), form.get(), "btnOK");
        button->SetCaption("OK");
        manager = rtl::Create<TQZ508AccessibilityManager>(form.get());
        manager->SetName("amgrMain");
    }

    // Gives the names in the manager's own item order, which several tests compare exactly.
    std::vector<std::string> ItemNames() {
        std::vector<std::string> names;
        for (int i = 0; i < manager->ItemCount(); ++i)
            names.push_back(manager->Items(i)->Component()->Name());
        return names;
    }

    // Owns the controls and the manager; the raw pointers below just refer to them.
    std::unique_ptr<ui::TForm> form;
    ui::TPanel* panel = nullptr;
    ui::TEdit* edit = nullptr;
    ui::TButton* button = nullptr;
    TQZ508AccessibilityManager* manager = nullptr;
};

// Stands for a control that brings its own caption. GetDynamicProperty ignores the number it is
// given, so the answer makes sense only after SupportsDynamicProperty has said yes to that number.
class TDynamicCaptionEdit : public ui::TEdit, public IQZDynamicProperty {
public:
    using ui::TEdit::TEdit;
    bool SupportsDynamicProperty(int PropertyID) override { return PropertyID == DynaPropAccesibilityCaption; }
    std::string GetDynamicProperty(int) override { return "Start date"; }
};

}  // namespace

// The walk lists a container before its children and finishes them before going on: the edit
// inside the panel comes before the button beside it. The form has an item too.
TEST_F(ManagerTest, EveryWindowedControlWhoseParentTakesChildrenGetsADefaultItem) {
    // Placed inside the button before the walk, so a walk that went down into every control would
    // find it.
    auto* insideButton = Make<ui::TEdit>(form.get(), button, "edtInsideButton");  // buttons take none
    manager->RefreshComponents();
    EXPECT_THAT(ItemNames(), ElementsAre("frmSample", "pnlTop", "edtName", "btnOK"));
    for (int i = 0; i < manager->ItemCount(); ++i) EXPECT_TRUE(manager->Items(i)->UseDefault());
    EXPECT_FALSE(manager->IsComponentRegistered(insideButton));
}

TEST_F(ManagerTest, ControlsAddedAndRemovedAtRunTimeGainAndLoseTheirItems) {
    // No refresh is called before the check: putting the control on the form is enough to give it
    // an item, which goes to the end.
    auto* box = Make<ui::TCheckBox>(form.get(), form.get(), "chkAllergies");
    EXPECT_TRUE(manager->IsComponentRegistered(box));
    EXPECT_EQ(ItemNames().back(), "chkAllergies");
    delete edit;  // the owner is told and the item goes
    // Leaves no pointer to the deleted edit in the fixture.
    edit = nullptr;
    EXPECT_THAT(ItemNames(), ElementsAre("frmSample", "pnlTop", "btnOK", "chkAllergies"));

    // a control that no longer is on the form loses its item at the next walk
    auto other = rtl::CreateUnique<ui::TForm>(nullptr);
    // The form still owns the box, so ownership alone does not keep an item; what counts is where
    // the control sits when the walk runs.
    box->SetParent(other.get());
    manager->RefreshComponents();
    EXPECT_FALSE(manager->IsComponentRegistered(box));
    // The other form goes at the end of this test, while the box belongs to the fixture's form.
    // Taking it out first keeps the two lifetimes apart.
    box->SetParent(nullptr);
}

// Setting one source clears the others, so an item never has two answers for one caption.
TEST_F(ManagerTest, AnItemHoldsOneOfLabelPropertyTextAndDefault) {
    auto* label = rtl::Create<ui::TLabel>(form.get());
    label->SetParent(form.get());
    TQZ508AccessibilityItem* item = manager->EnsureItemExists(button);
    struct Step {
        const char* what;
        std::function<void()> set;
        bool hasLabel;
        std::string property, text;
        bool useDefault;
    };
    // The steps run on one item, each from what the last one left, so their order is part of the
    // test. "Lines" is refused and "Caption" stays from the step before. Turning default on clears
    // the source; turning it off cannot leave the item without one, so the class property
    // "Caption" is filled in. Empty text changes nothing.
    const Step steps[] = {
        {"label", [&] { item->SetAccessLabel(label); }, true, "", "", false},
        {"text", [&] { item->SetAccessText("Accept the order"); }, false, "", "Accept the order", false},
        {"property", [&] { item->SetAccessProperty("Caption"); }, false, "Caption", "", false},
        {"a property the control lacks", [&] { item->SetAccessProperty("Lines"); }, false, "Caption", "", false},
        {"default", [&] { item->SetUseDefault(true); }, false, "", "", true},
        {"default off fills the class property", [&] { item->SetUseDefault(false); }, false, "Caption", "", false},
        {"empty text keeps the rest", [&] { item->SetAccessText(""); }, false, "Caption", "", false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // The functions hold references to the item and the label, which are still alive because
        // the steps run inside this test.
        step.set();
        EXPECT_EQ(item->AccessLabel() != nullptr, step.hasLabel);
        EXPECT_EQ(item->AccessProperty(), step.property);
        EXPECT_EQ(item->AccessText(), step.text);
        EXPECT_EQ(item->UseDefault(), step.useDefault);
    }
}

TEST_F(ManagerTest, TheCaptionComesFromTheItemsOneSource) {
    auto* label = Make<ui::TLabel>(form.get(), form.get(), "lblName");
    label->SetCaption("Patient name");
    auto* dated = Make<TDynamicCaptionEdit>(form.get(), form.get(), "edtStart");
    // Each control is given a different source here, while the dated edit and the form stay on
    // default. That makes the answers below a check of each source in turn.
    manager->SetAccessLabel(edit, label);
    manager->SetAccessText(panel, "Order details");
    manager->SetUseDefault(button, false);  // the class property: Caption
    EXPECT_EQ(manager->ScreenReaderInquiry(edit), "Patient name");
    EXPECT_EQ(manager->ScreenReaderInquiry(panel), "Order details");
    EXPECT_EQ(manager->ScreenReaderInquiry(button), "OK");
    EXPECT_EQ(manager->ScreenReaderInquiry(dated), "Start date");  // the control's own caption
    EXPECT_EQ(manager->ScreenReaderInquiry(form.get()), "");       // left to the reader
    EXPECT_EQ(manager->ScreenReaderInquiry(nullptr), "");
    // Deleting the label has to reach the item that refers to it. The empty answer shows that the
    // item no longer uses the label and does not fall back on another text.
    delete label;  // the label goes; the edit keeps its item without it
    EXPECT_EQ(manager->ScreenReaderInquiry(edit), "");
}

TEST_F(ManagerTest, NamePathsRunFromTheFormThroughOwners) {
    auto* frame = Make<ui::TFrame>(form.get(), form.get(), "fraDates");
    // Owned by the frame and not by the form, and that is what puts "fraDates." in front of its
    // name.
    auto* inFrame = Make<ui::TEdit>(frame, frame, "edtStart");
    EXPECT_EQ(manager->GetComponentName(form.get()), "frmSample");
    EXPECT_EQ(manager->GetComponentName(edit), "edtName");
    EXPECT_EQ(manager->GetComponentName(inFrame), "fraDates.edtStart");
    struct Case {
        const char* path;
        rtl::TComponent* found;
    };
    // The search ignores case, a dot at the end and the form's own name in front. Every step must
    // be owned by the one before: "btnOK.edtStart" finds nothing although both names exist,
    // because the edit belongs to the frame.
    const Case cases[] = {
        {"edtName", edit},           {"fradates.EDTSTART", inFrame}, {"fraDates.edtStart.", inFrame},
        {"frmSample.btnOK", button}, {"btnOK.edtStart", nullptr},   {"fraDates.edtMissing", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(manager->FindComponentOnForm(c.path), c.found);
    }
    // Without an owner there is no chain that leads to the form, so it is refused just like a null
    // pointer.
    auto stray = rtl::CreateUnique<ui::TEdit>(nullptr);
    // The casts give both entries the same type, which the braced list needs to compile in this
    // loop.
    for (const rtl::TComponent* invalid : {static_cast<const rtl::TComponent*>(nullptr),
                                           static_cast<const rtl::TComponent*>(stray.get())}) {
        try {
            manager->GetComponentName(invalid);
            // Reached just when nothing was thrown. It records the failure and lets the loop go on
            // to the next pointer.
            ADD_FAILURE() << "no exception";
        } catch (const EQZ508AccessibilityException& e) {
            EXPECT_EQ(e.Message(), "Internal Error - Invalid Component");
        }
    }
}

// One block is written per item, in item order, as "key = value" lines: the component, its one
// source if it has one, and the status. An item on default has no source line and the status
// stsDefault.
TEST_F(ManagerTest, StoredDataComesBackOnTheControlsThatStillExist) {
    auto* label = Make<ui::TLabel>(form.get(), form.get(), "lblName");
    manager->SetAccessLabel(edit, label);
    manager->SetAccessText(panel, "Order details");
    manager->SetUseDefault(button, false);
    const auto data = manager->WriteData();
    // Checked first, since the blocks are then read by index.
    ASSERT_EQ(data.size(), 4u);
    EXPECT_THAT(data[1], ElementsAre("Component = pnlTop", "Text = Order details", "Status = stsOK"));
    EXPECT_THAT(data[2], ElementsAre("Component = edtName", "Label = lblName", "Status = stsOK"));
    EXPECT_THAT(data[3], ElementsAre("Component = btnOK", "Property = Caption", "Status = stsOK"));
    EXPECT_THAT(data[0], ElementsAre("Component = frmSample", "Status = stsDefault"));

    // The copy is damaged in three ways: a block for a control that does not exist, an unknown
    // key, and a line without separator. Reading has to pass over these and still take the good
    // lines of the same block, so the panel keeps its text.
    auto copy = data;
    copy.push_back({"Component = edtGone", "Text = lost", "Status = stsOK"});
    copy[1].push_back("Colour = red");
    copy[1].push_back("no separator");
    manager->ReadData(copy);
    manager->Loaded();
    EXPECT_EQ(manager->AccessText(panel), "Order details");
    EXPECT_EQ(manager->AccessLabel(edit), label);
    EXPECT_EQ(manager->AccessProperty(button), "Caption");
    EXPECT_TRUE(manager->UseDefault(form.get()));
    // Compared without regard to order. Four names mean that edtGone got no item and that no
    // control got a second one from the reading.
    EXPECT_THAT(ItemNames(), UnorderedElementsAre("frmSample", "pnlTop", "edtName", "btnOK"));
}

// The refusal is an exception during creation, so each half checks two things: the exact message,
// and that the owner keeps nothing of the refused manager.
TEST_F(ManagerTest, PlacementChecksRefuseASecondManagerAndOwnersThatAreNoForms) {
    try {
        rtl::Create<TQZ508AccessibilityManager>(form.get());
        ADD_FAILURE() << "second manager accepted";
    } catch (const EQZ508AccessibilityException& e) {
        EXPECT_EQ(e.Message(), "TForm alread has a TQZ508AccessibilityManager component");
    }
    int managers = 0;
    // Counts the managers among the components the form owns; each comparison adds 0 or 1.
    for (int i = 0; i < form->ComponentCount(); ++i)
        managers += dynamic_cast<TQZ508AccessibilityManager*>(form->Components(i)) != nullptr;
    EXPECT_EQ(managers, 1);  // the refused one is not kept

    auto plain = std::make_unique<rtl::TComponent>(nullptr);
    try {
        rtl::Create<TQZ508AccessibilityManager>(plain.get());
        ADD_FAILURE() << "accepted on a plain component";
    } catch (const EQZ508AccessibilityException& e) {
        EXPECT_EQ(e.Message(), "TQZ508AccessibilityManager component can only be added to a Form");
    }
    EXPECT_EQ(plain->ComponentCount(), 0);
}

// IsClassOf accepts the exact class alone, while InheritedBy also takes descendants and the class
// itself. TEdit and TMemo both come from TCustomEdit but not from each other, so each fails
// against the other.
TEST(ControlClass, TellsExactClassesAndDescendants) {
    const auto edit = TControlClass::Of<ui::TEdit>("TEdit");
    const auto customEdit = TControlClass::Of<ui::TCustomEdit>("TCustomEdit");
    const auto memo = TControlClass::Of<ui::TMemo>("TMemo");
    auto anEdit = rtl::CreateUnique<ui::TEdit>(nullptr);
    EXPECT_TRUE(edit.IsClassOf(anEdit.get()));
    EXPECT_FALSE(customEdit.IsClassOf(anEdit.get()));
    EXPECT_TRUE(customEdit.InheritedBy(anEdit.get()));
    EXPECT_FALSE(memo.InheritedBy(anEdit.get()));
    // The same question can be put to a class description instead of an object, so no memo has to
    // be created.
    EXPECT_TRUE(customEdit.InheritedBy(memo));
    EXPECT_TRUE(memo.InheritedBy(memo));
    EXPECT_FALSE(memo.InheritedBy(customEdit));
    EXPECT_FALSE(edit.InheritedBy(memo));
}

// These texts are spoken to the user and are also what the check box adapters' tests expect, so a
// change of wording here shows up there as well.
TEST(CheckBoxTexts, NameInstructionsAndStates) {
    EXPECT_EQ(GetCheckBoxComponentName(true), "Three State Check Box");
    EXPECT_EQ(GetCheckBoxComponentName(false), "Check Box");
    EXPECT_EQ(GetCheckBoxInstructionMessage(true), "to clear check mark press space bar");
    EXPECT_EQ(GetCheckBoxInstructionMessage(false), "to check press space bar");
    EXPECT_EQ(GetCheckBoxStateText(ui::cbUnchecked), "not checked");
    EXPECT_EQ(GetCheckBoxStateText(ui::cbChecked), "checked");
    EXPECT_EQ(GetCheckBoxStateText(ui::cbGrayed), "Partially Checked");
}

// Calls the adapters directly on controls without form or window. The Manage and Monitor answers
// show the split: a check box is followed for its state and has no value, an edit supplies its
// value and leaves its caption alone.
TEST(StandardAdapters, ACheckBoxIsReadByItsStateAndAnEditByItsText) {
    auto box = rtl::CreateUnique<ui::TCheckBox>(nullptr);
    TCheckBox508Manager checkAdapter;
    EXPECT_TRUE(checkAdapter.ManageComponentName(box.get()));
    EXPECT_TRUE(checkAdapter.MonitorForStateChange(box.get()));
    EXPECT_FALSE(checkAdapter.ManageValue(box.get()));
    EXPECT_FALSE(checkAdapter.MonitorForItemChange(box.get()));
    EXPECT_EQ(checkAdapter.GetState(box.get()), "not checked");
    EXPECT_EQ(checkAdapter.GetInstructions(box.get()), "to check press space bar");
    // Graying is allowed before the grayed state is set. The name follows what the box allows and
    // the state text what it is now; the instructions stay "to check", since a grayed box does not
    // count as checked.
    box->SetAllowGrayed(true);
    box->SetState(ui::cbGrayed);
    EXPECT_EQ(checkAdapter.GetComponentName(box.get()), "Three State Check Box");
    EXPECT_EQ(checkAdapter.GetState(box.get()), "Partially Checked");
    EXPECT_EQ(checkAdapter.GetInstructions(box.get()), "to check press space bar");

    auto edit = rtl::CreateUnique<ui::TEdit>(nullptr);
    edit->SetText("Aspirin 81 mg");
    TQZ508EditManager editAdapter;
    EXPECT_TRUE(editAdapter.ManageValue(edit.get()));
    EXPECT_FALSE(editAdapter.ManageCaption(edit.get()));
    EXPECT_EQ(editAdapter.GetValue(edit.get()), "Aspirin 81 mg");
    // Passed in as the kind of data wanted and changed by the call. A null result with mtNone
    // means that there is no other control to ask.
    TManagedType type = mtValue;
    EXPECT_EQ(editAdapter.Redirect(edit.get(), type), nullptr);
    EXPECT_EQ(type, mtNone);
}

TEST_F(ManagerTest, APropertyNameMustBeOneOfTheClassesTextProperties) {
    const auto& editNames = TQZ508AccessibilityManager::GetPropertList(edit);
    EXPECT_THAT(editNames, ::testing::ElementsAre("Hint", "Name", "Text"));
    // Compares addresses and not contents: a second call for the same class must return the very
    // same list.
    EXPECT_EQ(&TQZ508AccessibilityManager::GetPropertList(edit), &editNames);  // found once per class
    EXPECT_THAT(TQZ508AccessibilityManager::GetPropertList(button), ::testing::ElementsAre("Caption", "Hint", "Name"));
    EXPECT_TRUE(TQZ508AccessibilityManager::GetPropertList(nullptr).empty());
    struct Case {
        ui::TWinControl* control;
        const char* name;
        bool valid;
    };
    // Case does not matter, but the name must be on the control's own list: "Text" suits the edit
    // and not the button. A dotted path, an empty name and a missing control are all invalid.
    const Case cases[] = {
        {button, "Caption", true}, {button, "caption", true}, {button, "Text", false},
        {edit, "Text", true},      {edit, "Caption", false},  {edit, "EditLabel.Caption", false},
        {nullptr, "Text", false},  {edit, "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TQZ508AccessibilityManager::IsPropertyNameValid(c.control, c.name), c.valid) << c.name;
    // an invalid name is not taken
    manager->SetAccessProperty(edit, "Caption");
    // The refused name leaves the item as it was, here without a property, and nothing is thrown.
    EXPECT_EQ(manager->AccessProperty(edit), "");
    manager->SetAccessProperty(edit, "Hint");
    EXPECT_EQ(manager->AccessProperty(edit), "Hint");
}

// Assign copies the source and the default setting but not the control. Were the control copied
// too, the edit would have two items and the button none.
TEST_F(ManagerTest, AnItemTakesAnothersDataButKeepsItsControl) {
    auto* label = Make<ui::TLabel>(form.get(), form.get(), "lblName");
    manager->SetAccessLabel(edit, label);
    TQZ508AccessibilityItem* from = manager->FindItem(edit, false);
    TQZ508AccessibilityItem* to = manager->FindItem(button, false);
    to->Assign(*from);
    EXPECT_EQ(to->AccessLabel(), label);
    EXPECT_FALSE(to->UseDefault());
    EXPECT_EQ(to->Component(), button);
}

TEST_F(ManagerTest, RemakingAnItemDropsItsDataAndKeepsOneItemPerControl) {
    // Walks first, so that the count taken next covers the controls already on the form and later
    // differences come from RemakeItem.
    manager->RefreshComponents();
    const int before = manager->ItemCount();
    // Not used again once the item is remade; the checks below go through the new item.
    TQZ508AccessibilityItem* old = manager->EnsureItemExists(button);
    old->SetAccessText("Accept the order");
    EXPECT_EQ(manager->ScreenReaderInquiry(button), "Accept the order");

    TQZ508AccessibilityItem* fresh = manager->RemakeItem(button);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->Component(), button);
    EXPECT_TRUE(fresh->UseDefault());
    EXPECT_EQ(fresh->AccessText(), "");
    EXPECT_EQ(manager->FindItem(button, false), fresh);
    // The same count shows that the old item was replaced and not kept beside the new one.
    EXPECT_EQ(manager->ItemCount(), before);
    // Back on default, the button has no text of its own to give, and its caption is left to the
    // reader.
    EXPECT_EQ(manager->ScreenReaderInquiry(button), "");

    // a control without an item yet gets one; nothing for no control
    auto* box = Make<ui::TCheckBox>(form.get(), form.get(), "chkNew");
    EXPECT_EQ(manager->RemakeItem(box)->Component(), box);
    // Just one more than before: an item the box gained when it was put on the form would be
    // replaced, not doubled.
    EXPECT_EQ(manager->ItemCount(), before + 1);
    EXPECT_EQ(manager->RemakeItem(nullptr), nullptr);
}
