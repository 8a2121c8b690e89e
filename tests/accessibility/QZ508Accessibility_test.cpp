// Screen-reader support while no plug-in is found: it is off, and every call of the program goes
// to a reader that does nothing; every form still carries its manager.
#include "accessibility/QZ508AccessibilityManager.h"
#include "accessibility/QZ508AccessibilityRouter.h"

#include <gtest/gtest.h>

#include "platform/ui/Forms.h"

#include <memory>

using namespace zelt;

namespace {

void NoKey() {}

}  // namespace

TEST(ScreenReader, SupportIsOffAndTheReaderDoesNothing) {
    TScreenReaderSettings settings;
    settings.ProgramFileName = "/opt/ostrel/zelt";
    SetAccessibilitySystem(std::make_unique<TQZ508AccessibilitySystem>(
        settings, [] { return true; }, [] { return true; }));
    EXPECT_FALSE(ScreenReaderSystemActive());
    TQZ508ScreenReader* reader = GetScreenReader();
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(GetScreenReader(), reader);  // one reader for the program
    EXPECT_NE(dynamic_cast<TNullScreenReader*>(reader), nullptr);
    EXPECT_NO_THROW({
        reader->Speak("Multi Tab Form");
        reader->RegisterCustomClassBehavior("TQBListBox", "ListBox");
        reader->RegisterClassAsMSAA("TQBTreeView");
        reader->RegisterDictionaryChange("BID", "twice daily");
        reader->RegisterCustomKeyMapping("Ctrl+Shift+R", &NoKey, "short", std::string(300, 'x'));
        reader->AddComponentDataNeededEventHandler({});
        reader->RemoveComponentDataNeededEventHandler({});
        SpecifyFormIsNotADialog("TfrmBase508Form");
    });
    EXPECT_FALSE(ScreenReaderSystemActive());  // the decision stays
}

TEST(AccessibilityManager, IsAComponentOfItsForm) {
    auto owner = rtl::CreateUnique<ui::TForm>(nullptr);
    auto* manager = rtl::Create<TQZ508AccessibilityManager>(owner.get());
    EXPECT_EQ(manager->Owner(), owner.get());
    EXPECT_EQ(owner->ComponentCount(), 1);
    EXPECT_NO_THROW(manager->RefreshComponents());
}
