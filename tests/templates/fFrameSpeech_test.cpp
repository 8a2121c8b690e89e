// What the main window says to a running screen reader: the patient after a tab change made with
// Ctrl+Tab (not after a click), the tab and the patient on activation, and the tab control's
// caption, with the accessibility tests' recording reader linked.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "../frame/MainWindowFixture.h"
#include "accessibility/QZ508AccessibilityManager.h"
#include "frame/fFrame.h"
#include "platform/shell/Shell.h"
#include "platform/ui/PageControl.h"
#include "session/uCore.h"
#include "support/RecordingReader.h"
#include "templates/fields/uQZ508ZELTCompatibility.h"

namespace zelt::test {
namespace {

// Lists one fixed process, jfw.exe, whatever runs on the machine, so ScreenReaderSystemActive can
// answer true on a computer without a reader.
class TReaderRunning : public rtl::IProcessTable {
public:
    std::vector<rtl::TProcessEntry> Processes() const override { return {{4242, "jfw.exe", "", "jfw.exe"}}; }
};

class SpokenMainWindow : public MainWindow {
protected:
    // The process table goes in before the recording reader and both before a test calls Start,
    // which brings the screen-reader system up.
    SpokenMainWindow() {
        rtl::SetProcessTable(&FRunning);
        FReader.emplace("zelt-frame-reader", ZELT_TEST_READER_PLUGIN);
    }
    // Restart ends the main window while reader and table still exist. The table pointer is
    // cleared last but before FRunning dies, as it points into this object.
    ~SpokenMainWindow() override {
        Restart();
        FReader.reset();
        rtl::SetProcessTable(nullptr);
    }
    std::string PatientSpoken() const { return Patient->Name() + Patient->Status(); }
    TReaderRunning FRunning;
    std::optional<TRecordingReader> FReader;
};

TEST_F(SpokenMainWindow, CtrlTabSpeaksThePatientAndActivationTheTabToo) {
    Start("tallis12;maren.1201", "100001", "610");
    ASSERT_TRUE(ScreenReaderSystemActive());
    ASSERT_TRUE(Patient && !Patient->Status().empty());
    // Drops what was spoken during the start, so the log holds only the tab change.
    FReader->ClearLog();
    FFrame->tabPage->SetTabIndex(1);
    // Setting the index in code stands for the click; the handler is called by hand, and without
    // the Ctrl+Tab key it must stay silent.
    FFrame->tabPageChange(FFrame->tabPage);
    EXPECT_TRUE(FReader->Spoken().empty()) << "a click on a tab speaks nothing";
    ui::test::PressKey(FFrame->tabPage, ui::VK_TAB, ui::ssCtrl, "");
    EXPECT_EQ(FReader->Spoken(), (std::vector<std::string>{PatientSpoken()}));
    FReader->ClearLog();
    FFrame->AppActivated(FFrame.get());
    // Activation gives one utterance with the tab first, not two.
    EXPECT_EQ(FReader->Spoken(), (std::vector<std::string>{GetTabText() + " tab, " + PatientSpoken()}));
    EXPECT_FALSE(GetTabText().empty());
}

TEST_F(SpokenMainWindow, TheTabControlsCaptionIsTheTabsFullName) {
    Start("tallis12;maren.1201", "100001", "610");
    auto* acc = dynamic_cast<TQZ508ComponentAccessibility*>(FFrame->FindComponent("accTabPage"));
    ASSERT_NE(acc, nullptr);
    EXPECT_EQ(acc->Component(), FFrame->tabPage);
    const std::vector<std::string> tabs = Tabs();
    const auto summary = std::find(tabs.begin(), tabs.end(), "D/C Summ");
    ASSERT_NE(summary, tabs.end());
    // The tab is found by its short label, "D/C Summ", so the test holds wherever that tab stands.
    FFrame->tabPage->SetTabIndex(static_cast<int>(summary - tabs.begin()));
    std::string caption;
    acc->OnCaptionQuery(acc, caption);
    EXPECT_EQ(caption, "Discharge Summary");
}

}  // namespace
}  // namespace zelt::test
