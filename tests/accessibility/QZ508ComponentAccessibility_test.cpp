// Per-control overrides, composite controls and redirected answers, as the recording plug-in
// hears them: fixed texts and query events over the adapters, overrides bound before their
// control is known, a composite's parts registered and dropped with it, and one kind of answer
// taken from another control.
#include "accessibility/QZ508AccessibilityManager.h"
#include "accessibility/QZ508AccessibilityRouter.h"
#include "accessibility/QZ508ComponentRegistry.h"
#include "accessibility/QZ508StandardComponents.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ReaderFixture.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/StdCtrls.h"
#include "support/ui/UiTestSupport.h"

using namespace zelt;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// A composite of three edits, read as one.
class TTestTriple : public ui::TPanel {
public:
    explicit TTestTriple(rtl::TComponent* AOwner) : ui::TPanel(AOwner) {
        SetBounds(10, 120, 200, 24);
        for (int i = 0; i < 3; ++i) {
            Parts[i] = rtl::Create<ui::TEdit>(this);
            Parts[i]->SetParent(this);
            Parts[i]->SetBounds(i * 60, 0, 50, 20);
            Parts[i]->SetText("part " + std::to_string(i + 1));
        }
    }
    bool SkipMiddle = false;
    ui::TEdit* Parts[3] = {};
};

class TTestTripleManager : public TQZ508ComplexComponentManager {
public:
    TTestTripleManager() : TQZ508ComplexComponentManager(TControlClass::Of<TTestTriple>("TTestTriple")) {}
    void Refresh(ui::TWinControl* Component, TQZ508AccessibilityManager* AccessibilityManager) override {
        ++Refreshes;
        auto* triple = dynamic_cast<TTestTriple*>(Component);
        ClearSubControls(Component);
        for (int i = 0; i < 3; ++i)
            if (!(triple->SkipMiddle && i == 1)) AddSubControl(Component, triple->Parts[i], AccessibilityManager);
    }
    int Refreshes = 0;
};

// Tells the reader the value of another control: the check box's value is read from the edit.
class TRedirectingCheckBoxManager : public TQZ508ManagedComponentClass {
public:
    explicit TRedirectingCheckBoxManager(ui::TWinControl*& Target)
        : TQZ508ManagedComponentClass(TControlClass::Of<ui::TCheckBox>("TCheckBox"),
                                      zelt::ManagedTypes({mtComponentName, mtComponentRedirect}), false),
          FTarget(Target) {}
    std::string GetComponentName(ui::TWinControl*) override { return "Redirecting Box"; }
    ui::TWinControl* Redirect(ui::TWinControl*, TManagedType& ManagedType) override {
        ManagedType = mtValue;
        return FTarget;
    }

private:
    ui::TWinControl*& FTarget;
};

class OverrideTest : public zelt::test::RouterTest {
protected:
    void SetUp() override {
        RouterTest::SetUp();
        LinkedRouter(fake);
    }
    void TearDown() override {
        form.reset();
        RouterTest::TearDown();
    }
    // A shown form with an edit and a check box; its manager made by Manage().
    void BuildForm() {
        form = rtl::CreateUnique<ui::TForm>(nullptr);
        form->SetBounds(0, 0, 300, 200);
        edit = rtl::Create<ui::TEdit>(form.get());
        edit->SetName("edtName");
        edit->SetParent(form.get());
        edit->SetText("Doe,Jane");
        box = rtl::Create<ui::TCheckBox>(form.get());
        box->SetName("chkAllergies");
        box->SetParent(form.get());
        box->SetBounds(10, 60, 120, 20);
    }
    void Manage() {
        manager = rtl::Create<TQZ508AccessibilityManager>(form.get());
        form->Show();
        registry = AccessibilitySystem().GlobalRegistry();
        ASSERT_NE(registry, nullptr);
        registry->CheckPendingList();
        fake->ClearLog();
    }
    std::vector<std::string> Answers() const {
        std::vector<std::string> answers;
        for (const std::string& line : fake->Lines())
            if (line.rfind("ComponentData ", 0) == 0) answers.push_back(line);
        return answers;
    }
    std::string Ask(ui::TWinControl* Control, int32_t Request) {
        fake->ClearLog();
        fake->Request(Control->Handle(), Request);
        const auto answers = Answers();
        return answers.size() == 1 ? answers[0].substr(answers[0].find(' ', 14) + 1) : "?";
    }

    zelt::test::TFakeReader* fake = nullptr;
    std::unique_ptr<ui::TForm> form;
    ui::TEdit* edit = nullptr;
    ui::TCheckBox* box = nullptr;
    TQZ508AccessibilityManager* manager = nullptr;
    TQZGlobalComponentRegistry* registry = nullptr;
};

constexpr int32_t kAll = DATA_CAPTION | DATA_VALUE | DATA_CONTROL_TYPE | DATA_STATE | DATA_INSTRUCTIONS |
                         DATA_ITEM_INSTRUCTIONS;

}  // namespace

TEST_F(OverrideTest, FixedTextsAndQueryEventsGoOverTheAdapters) {
    RegisterStandardComponents();
    BuildForm();
    Manage();
    EXPECT_EQ(Ask(box, kAll), "1C <null>|<null>|<null>|Check Box|not checked|to check press space bar|<null>");

    auto* over = rtl::Create<TQZ508ComponentAccessibility>(form.get());
    over->SetComponent(box);
    over->ComponentName = "Allergy Switch";
    over->Caption = "Known allergies";
    over->Instructions = "press space to change";
    over->ItemInstructions = "one item only";
    over->OnStateQuery = [](rtl::TObject*, std::string& Text) { Text = "state: " + Text; };
    over->OnValueQuery = [](rtl::TObject*, std::string& Text) { Text = "none recorded"; };
    // the manager's item has the default (no caption of its own), so the override's caption holds
    EXPECT_EQ(Ask(box, kAll),
              "3F Known allergies|none recorded|<null>|Allergy Switch|state: not checked|press space to change|"
              "one item only");

    // an event may also empty an answer: its bit goes with it
    over->OnCaptionQuery = [](rtl::TObject*, std::string& Text) { Text.clear(); };
    EXPECT_EQ(Ask(box, DATA_CAPTION | DATA_CONTROL_TYPE), "4 <null>|<null>|<null>|Allergy Switch|<null>|<null>|<null>");

    // once it goes, the adapter answers again
    delete over;
    EXPECT_EQ(Ask(box, DATA_CONTROL_TYPE | DATA_VALUE), "4 <null>|<null>|<null>|Check Box|<null>|<null>|<null>");
}

TEST_F(OverrideTest, AControlWithOnlyAnOverrideIsNoLongerReadTheReadersOwnWay) {
    // no adapters registered: the edit is a standard control until an override watches its state
    BuildForm();
    Manage();
    fake->Request(edit->Handle(), DATA_STATE);
    fake->ClearLog();
    ui::test::TypeText(edit, "x");
    ui::Application->ProcessMessages();
    EXPECT_THAT(fake->Lines(), IsEmpty());  // standard: not even the configuration is asked

    auto* over = rtl::Create<TQZ508ComponentAccessibility>(form.get());
    over->SetComponent(edit);
    ui::TEdit* watched = edit;
    over->OnStateQuery = [watched](rtl::TObject*, std::string& Text) { Text = "length " + std::to_string(watched->Text().size()); };
    fake->Request(edit->Handle(), DATA_STATE);
    fake->ClearLog();
    ui::test::TypeText(edit, "y");
    ASSERT_TRUE(ui::test::WaitFor([&] { return !Answers().empty(); }));
    EXPECT_THAT(Answers(), ElementsAre("ComponentData " + std::to_string(edit->Handle()) +
                                       " 1008 <null>|<null>|<null>|<null>|length 2|<null>|<null>"));
}

TEST_F(OverrideTest, AnOverrideBoundBeforeItsControlIsRegisteredIsTakenOnRegistration) {
    BuildForm();
    auto* over = rtl::Create<TQZ508ComponentAccessibility>(form.get());
    over->SetComponent(box);
    over->ComponentName = "Early Box";
    registry = AccessibilitySystem().GlobalRegistry();
    ASSERT_NE(registry, nullptr);  // the override made the registry
    EXPECT_EQ(registry->GetFieldObject(box), over);
    Manage();
    EXPECT_EQ(registry->HelperOf(box)->FieldObject(), over);
    EXPECT_EQ(Ask(box, DATA_CONTROL_TYPE), "4 <null>|<null>|<null>|Early Box|<null>|<null>|<null>");

    // unbinding leaves nothing behind, bound or pending
    over->SetComponent(nullptr);
    EXPECT_EQ(registry->GetFieldObject(box), nullptr);
}

TEST_F(OverrideTest, OneControlTakesOneOverridePerOwner) {
    BuildForm();
    auto* first = rtl::Create<TQZ508ComponentAccessibility>(form.get());
    first->SetComponent(box);
    auto* second = rtl::Create<TQZ508ComponentAccessibility>(form.get());
    try {
        second->SetComponent(box);
        FAIL() << "a second override was taken";
    } catch (const EQZ508AccessibilityException& e) {
        EXPECT_STREQ(e.what(), "chkAllergies is already assigned to another TQZ508ComponentAccessibility component");
    }
    EXPECT_EQ(second->Component(), nullptr);
    second->SetComponent(edit);  // another control is fine
    EXPECT_EQ(second->Component(), edit);

    // a control that goes leaves its override empty
    delete box;
    box = nullptr;
    EXPECT_EQ(first->Component(), nullptr);
}

TEST_F(OverrideTest, AnOverrideNeedsAFormAsOwner) {
    EXPECT_THROW(TQZ508ComponentAccessibility(nullptr), EQZ508AccessibilityException);
}

TEST_F(OverrideTest, ACompositesPartsAreRegisteredWithItAndGoWithIt) {
    auto complex = std::make_unique<TTestTripleManager>();
    TTestTripleManager* triple = complex.get();
    RegisterComplexComponentManager(std::move(complex));
    RegisterComplexComponentManager(std::make_unique<TTestTripleManager>());  // the first stays
    ASSERT_EQ(AccessibilitySystem().Adapters().ComplexClasses.size(), 1u);
    RegisterStandardComponents();
    BuildForm();
    auto* control = rtl::Create<TTestTriple>(form.get());
    control->SetParent(form.get());
    Manage();

    TComponentHelper* helper = registry->HelperOf(control);
    ASSERT_NE(helper, nullptr);
    EXPECT_EQ(helper->ComplexManager(), triple);
    ASSERT_EQ(triple->SubControlCount(control), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(triple->GetSubControl(control, i), control->Parts[i]);
        EXPECT_TRUE(registry->IsRegistered(control->Parts[i]));
    }
    EXPECT_EQ(triple->GetSubControl(control, 3), nullptr);
    EXPECT_EQ(triple->SubControlCount(nullptr), 0);
    EXPECT_EQ(Ask(control->Parts[1], DATA_VALUE), "2 <null>|part 2|<null>|<null>|<null>|<null>|<null>");

    // a refresh that leaves a part out takes it off the registry
    control->SkipMiddle = true;
    triple->Refresh(control, manager);
    EXPECT_EQ(triple->SubControlCount(control), 2);
    EXPECT_FALSE(registry->IsRegistered(control->Parts[1]));
    EXPECT_EQ(Ask(control->Parts[1], DATA_VALUE), "800000 <null>|<null>|<null>|<null>|<null>|<null>|<null>");

    // a part that goes is taken off its composite
    delete control->Parts[2];
    control->Parts[2] = nullptr;
    EXPECT_EQ(triple->SubControlCount(control), 1);
    EXPECT_EQ(triple->GetSubControl(control, 0), control->Parts[0]);

    // the composite that goes takes its parts off the registry
    ui::TEdit* first = control->Parts[0];
    delete control;
    EXPECT_FALSE(registry->IsRegistered(first));
}

TEST_F(OverrideTest, ACompositeIsAskedForItsPartsAgainWhenWindowsAreLookedUpAgain) {
    auto complex = std::make_unique<TTestTripleManager>();
    TTestTripleManager* triple = complex.get();
    RegisterComplexComponentManager(std::move(complex));
    BuildForm();
    auto* control = rtl::Create<TTestTriple>(form.get());
    control->SetParent(form.get());
    Manage();
    const int before = triple->Refreshes;
    auto stray = rtl::CreateUnique<ui::TForm>(nullptr);
    stray->Show();
    fake->Request(stray->Handle(), DATA_VALUE);  // an unknown window makes the registry look again
    EXPECT_GT(triple->Refreshes, before);
    EXPECT_EQ(triple->SubControlCount(control), 3);
}

TEST_F(OverrideTest, CompositesAreDroppedWhileSupportIsOff) {
    form.reset();
    SetAccessibilitySystem(nullptr);
    TQZ508AccessibilitySystem& system = MakeSystem({Folder("empty")});
    RegisterComplexComponentManager(std::make_unique<TTestTripleManager>());
    EXPECT_TRUE(system.Adapters().ComplexClasses.empty());
}

TEST_F(OverrideTest, AnAdapterMayHaveOneKindOfAnswerGivenByAnotherControl) {
    ui::TWinControl* target = nullptr;
    RegisterManagedComponentClass(std::make_unique<TRedirectingCheckBoxManager>(target));
    RegisterStandardComponents();  // the edit's value adapter
    BuildForm();
    Manage();
    // no target yet: the box has no value of its own
    EXPECT_EQ(Ask(box, DATA_VALUE | DATA_CONTROL_TYPE), "4 <null>|<null>|<null>|Redirecting Box|<null>|<null>|<null>");
    target = edit;
    EXPECT_EQ(Ask(box, DATA_VALUE | DATA_CONTROL_TYPE), "6 <null>|Doe,Jane|<null>|Redirecting Box|<null>|<null>|<null>");
    EXPECT_EQ(registry->HelperOf(box)->RedirectedHelper(), registry->HelperOf(edit));
    EXPECT_EQ(registry->HelperOf(box)->RedirectedHelperType(), mtValue);
    // a hidden target is not asked
    edit->Hide();
    EXPECT_EQ(Ask(box, DATA_VALUE | DATA_CONTROL_TYPE), "4 <null>|<null>|<null>|Redirecting Box|<null>|<null>|<null>");
    // a target that goes takes the redirection with it
    edit->Show();
    Ask(box, DATA_VALUE);
    delete edit;
    edit = nullptr;
    target = nullptr;
    EXPECT_EQ(registry->HelperOf(box)->RedirectedHelper(), nullptr);
}
