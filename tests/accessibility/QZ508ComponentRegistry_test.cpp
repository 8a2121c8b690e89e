// The component registry against the recording plug-in: what the reader is told of each control
// it asks about, the change notices after keys and clicks, windows that are not usable, controls
// that get their window later, and no registry at all while support is off.
#include "accessibility/QZ508ComponentRegistry.h"
#include "accessibility/QZ508AccessibilityManager.h"
#include "accessibility/QZ508AccessibilityRouter.h"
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

// A shown form with a labelled edit and a check box, its manager made after the standard
// adapters were registered with a linked plug-in.
class RegistryTest : public zelt::test::RouterTest {
protected:
    void SetUp() override {
        RouterTest::SetUp();
        LinkedRouter(fake);
        RegisterStandardComponents();
        form = rtl::CreateUnique<ui::TForm>(nullptr);
        form->SetBounds(0, 0, 300, 200);
        label = rtl::Create<ui::TLabel>(form.get());
        label->SetParent(form.get());
        label->SetCaption("Patient name");
        edit = rtl::Create<ui::TEdit>(form.get());
        edit->SetParent(form.get());
        edit->SetText("Doe,Jane");
        box = rtl::Create<ui::TCheckBox>(form.get());
        box->SetParent(form.get());
        box->SetBounds(10, 60, 120, 20);
        box->SetCaption("Allergies");
        manager = rtl::Create<TQZ508AccessibilityManager>(form.get());
        manager->SetAccessLabel(edit, label);
        form->Show();
        registry = AccessibilitySystem().GlobalRegistry();
        ASSERT_NE(registry, nullptr);
        fake->ClearLog();
    }
    void TearDown() override {
        form.reset();
        RouterTest::TearDown();
    }

    // The data answers and notices the reader got.
    std::vector<std::string> Answers() const {
        std::vector<std::string> answers;
        for (const std::string& line : fake->Lines())
            if (line.rfind("ComponentData ", 0) == 0) answers.push_back(line);
        return answers;
    }
    std::string Line(ui::HWND Handle, const char* Rest) const {
        return "ComponentData " + std::to_string(Handle) + " " + Rest;
    }
    // Runs what the hooks queued for after the message.
    void Settle() { ui::Application->ProcessMessages(); }

    zelt::test::TFakeReader* fake = nullptr;
    std::unique_ptr<ui::TForm> form;
    ui::TLabel* label = nullptr;
    ui::TEdit* edit = nullptr;
    ui::TCheckBox* box = nullptr;
    TQZ508AccessibilityManager* manager = nullptr;
    TQZGlobalComponentRegistry* registry = nullptr;
};

constexpr int32_t kCheckBoxRequest = DATA_CAPTION | DATA_CONTROL_TYPE | DATA_STATE | DATA_INSTRUCTIONS;

}  // namespace

TEST_F(RegistryTest, TheReaderHearsEachControlsCaptionValueStateAndInstructions) {
    fake->Request(box->Handle(), kCheckBoxRequest);
    fake->Request(edit->Handle(), DATA_CAPTION | DATA_VALUE | DATA_CONTROL_TYPE);
    // the check box's caption is left to the reader's own reading; the edit's comes from its label
    EXPECT_THAT(Answers(),
                ElementsAre(Line(box->Handle(), "1C <null>|<null>|<null>|Check Box|not checked|to check press space bar|<null>"),
                            Line(edit->Handle(), "3 Patient name|Doe,Jane|<null>|<null>|<null>|<null>|<null>")));
}

TEST_F(RegistryTest, AKeyOrClickThatChangesTheStateSendsOneChangeNotice) {
    fake->Request(box->Handle(), kCheckBoxRequest);
    fake->ClearLog();
    ui::test::PressKey(box, ui::VK_SPACE);
    ASSERT_TRUE(ui::test::WaitFor([&] { return !Answers().empty(); }));
    EXPECT_THAT(Answers(), ElementsAre(Line(box->Handle(), "100C <null>|<null>|<null>|Check Box|checked|<null>|<null>")));

    fake->ClearLog();
    ui::test::ClickMouse(box);
    ASSERT_TRUE(ui::test::WaitFor([&] { return !Answers().empty(); }));
    EXPECT_THAT(Answers(),
                ElementsAre(Line(box->Handle(), "100C <null>|<null>|<null>|Check Box|not checked|<null>|<null>")));
}

TEST_F(RegistryTest, AKeyThatChangesNothingSendsNothing) {
    fake->Request(box->Handle(), kCheckBoxRequest);
    fake->ClearLog();
    ui::test::PressKey(box, ui::VK_SHIFT);
    Settle();
    // the check ran (it asked about a configuration change) and found nothing to tell
    EXPECT_THAT(fake->Lines(), ElementsAre("ConfigChangePending"));
}

TEST_F(RegistryTest, NoNoticeForAControlWithoutAdapterOrWhenNothingWasAskedYet) {
    ui::test::PressKey(box, ui::VK_SPACE);  // nothing asked about yet
    Settle();
    EXPECT_THAT(fake->Lines(), IsEmpty());
    fake->Request(edit->Handle(), DATA_CAPTION | DATA_VALUE);
    fake->ClearLog();
    ui::test::TypeText(edit, "x");
    Settle();
    // an edit has an adapter (its value) but no item or state to watch: nothing to tell
    EXPECT_THAT(Answers(), IsEmpty());
}

TEST_F(RegistryTest, WindowsThatAreUnknownHiddenOrGoneAnswerDataError) {
    auto stray = rtl::CreateUnique<ui::TForm>(nullptr);
    stray->Show();
    const ui::HWND strayHandle = stray->Handle();
    box->Hide();
    const ui::HWND boxHandle = box->Handle();
    for (ui::HWND handle : {strayHandle, boxHandle, ui::HWND{0}, ui::HWND{0x7FFFFFFF}}) {
        SCOPED_TRACE(handle);
        fake->ClearLog();
        fake->Request(handle, kCheckBoxRequest);
        EXPECT_THAT(Answers(), ElementsAre(Line(handle, "800000 <null>|<null>|<null>|<null>|<null>|<null>|<null>")));
    }
}

TEST_F(RegistryTest, AControlWithoutAWindowIsFoundOnceTheRecheckSeesIt) {
    // the form was hidden when its controls were registered: they waited for the recheck
    EXPECT_EQ(registry->PendingCount(), 3);  // the form, the edit and the check box
    registry->PendingRecheckTimer()->Timer();
    EXPECT_EQ(registry->PendingCount(), 0);
    EXPECT_FALSE(registry->PendingRecheckTimer()->Enabled());

    auto* late = rtl::Create<ui::TCheckBox>(form.get());
    late->SetBounds(10, 100, 120, 20);
    EXPECT_TRUE(manager->IsComponentRegistered(late));  // takes it in: no parent yet, so pending
    EXPECT_EQ(registry->PendingCount(), 1);
    ASSERT_NE(registry->PendingRecheckTimer(), nullptr);
    EXPECT_TRUE(registry->PendingRecheckTimer()->Enabled());
    registry->PendingRecheckTimer()->Timer();
    EXPECT_EQ(registry->PendingCount(), 1);
    late->SetParent(form.get());
    registry->PendingRecheckTimer()->Timer();
    EXPECT_EQ(registry->PendingCount(), 0);
    EXPECT_FALSE(registry->PendingRecheckTimer()->Enabled());
    fake->Request(late->Handle(), DATA_STATE);
    EXPECT_THAT(Answers(), ElementsAre(Line(late->Handle(), "8 <null>|<null>|<null>|<null>|not checked|<null>|<null>")));
}

TEST_F(RegistryTest, AControlThatGoesLeavesTheRegistry) {
    const ui::HWND handle = box->Handle();
    fake->Request(handle, kCheckBoxRequest);
    delete box;
    box = nullptr;
    fake->ClearLog();
    fake->Request(handle, kCheckBoxRequest);
    EXPECT_THAT(Answers(), ElementsAre(Line(handle, "800000 <null>|<null>|<null>|<null>|<null>|<null>|<null>")));
}

TEST_F(RegistryTest, NothingIsRegisteredOrSentWhileSupportIsOff) {
    form.reset();
    SetAccessibilitySystem(nullptr);
    TQZ508AccessibilitySystem& system = MakeSystem({Folder("empty")});
    RegisterStandardComponents();
    auto offForm = rtl::CreateUnique<ui::TForm>(nullptr);
    auto* offBox = rtl::Create<ui::TCheckBox>(offForm.get());
    offBox->SetParent(offForm.get());
    rtl::Create<TQZ508AccessibilityManager>(offForm.get());
    offForm->Show();
    ui::test::PressKey(offBox, ui::VK_SPACE);
    Settle();
    EXPECT_EQ(system.GlobalRegistry(), nullptr);
    EXPECT_TRUE(system.Adapters().ManagedClasses.empty());
    EXPECT_TRUE(system.Adapters().AltHandleClasses.empty());
}

TEST_F(RegistryTest, AControlWhoseWindowIsRecreatedAnswersUnderItsNewWindow) {
    registry->CheckPendingList();
    const ui::HWND before = box->Handle();
    fake->Request(before, DATA_STATE);
    box->DestroyHandle();
    const ui::HWND after = box->Handle();
    ASSERT_NE(after, before);
    ASSERT_TRUE(box->IsShowing());
    fake->ClearLog();
    fake->Request(after, DATA_STATE);
    fake->Request(before, DATA_STATE);
    EXPECT_THAT(Answers(), ElementsAre(Line(after, "8 <null>|<null>|<null>|<null>|not checked|<null>|<null>"),
                                       Line(before, "800000 <null>|<null>|<null>|<null>|<null>|<null>|<null>")));
}
