// The Labs tab with a screen reader running: what it hears on the way through the most recent
// collections, the date's and the developer button's reader texts, and the footer's text on
// its reader twin.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "LabsFixture.h"
#include "accessibility/QZ508AccessibilityRouter.h"
#include "labs/fLabTests.h"
#include "labs/fLabs.h"
#include "platform/ui/StdCtrls.h"
#include "accessibility/QZProcesses.h"
#include "platform/shell/Shell.h"
#include "support/RecordingReader.h"
#include "support/ui/UiTestSupport.h"
#include "controls/QBCtrls.h"

namespace zelt::test {

namespace {
constexpr const char* Key = "  KEY: \"L\" = Abnormal Low, \"H\" = Abnormal High, \"*\" = Critical Value";
}

// The reader's process among the running ones.
class TReaderProcess : public rtl::IProcessTable {
public:
    TReaderProcess() { rtl::SetProcessTable(this); }
    ~TReaderProcess() override { rtl::SetProcessTable(nullptr); }
    std::vector<rtl::TProcessEntry> Processes() const override { return {{7, ScreenReaderProcessName(), "", ""}}; }
};

class LabsSpokenTest : public LabsTest {
protected:
    TReaderProcess FProcess;
    TRecordingReader FReader{"zelt-labs-reader", ZELT_TEST_READER_PLUGIN};
};

TEST_F(LabsSpokenTest, TheButtonsSpeakTheLabelAndTheSpecimen) {
    ASSERT_TRUE(ScreenReaderSystemActive());
    ASSERT_TRUE(FReader.Recording());
    TfrmLabs* page = Page();
    ASSERT_FALSE(FReader.Spoken().empty());
    EXPECT_EQ(FReader.Spoken().back(), "Most Recent Lab DataSpecimen: SERUM") << "Newest speaks both";
    FReader.ClearLog();
    page->cmdPrevClick(page->cmdPrev);   // focus stays on Previous: only the specimen
    EXPECT_EQ(FReader.Spoken(), Lines{"Specimen: SERUM"});
    // Oldest speaks both (the panel may speak them again as the focus comes back from the
    // Previous button it turned off)
    FReader.ClearLog();
    page->cmdOldClick(page->cmdOld);
    EXPECT_THAT(FReader.Spoken(), ::testing::Contains("Oldest Lab DataSpecimen: SERUM"));
    EXPECT_THAT(FReader.Spoken(), ::testing::Each("Oldest Lab DataSpecimen: SERUM"));
    FReader.ClearLog();
    page->cmdNextClick(page->cmdNext);
    EXPECT_EQ(FReader.Spoken(), Lines{"Specimen: SERUM"});
}

TEST_F(LabsSpokenTest, TheFooterIsOnItsReaderTwinAndTheDateSaysWhatItIs) {
    TfrmLabs* page = Page();
    EXPECT_FALSE(page->lblFooter->Visible());
    EXPECT_TRUE(page->lblFooterReader->Visible());
    EXPECT_EQ(page->lblFooterReader->Caption(), Key);
    EXPECT_TRUE(page->lblFooterReader->TabStop()) << "a reader user reaches it with Tab";
    ASSERT_TRUE(page->lblDate->TabStop());
    page->lblDate->SetFocus();
    ui::test::WaitFor([&] { return page->lblDate->Focused(); });
    EXPECT_EQ(page->amgrMain->AccessText(page->lblDate), "Date Collected " + page->lblDate->Caption());
    // another collection, another date
    page->cmdPrevClick(page->cmdPrev);
    page->lblDate->SetFocus();
    ui::test::WaitFor([&] { return page->lblDate->Focused(); });
    EXPECT_EQ(page->amgrMain->AccessText(page->lblDate), "Date Collected " + page->lblDate->Caption());
}

TEST_F(LabsSpokenTest, TheWorksheetsFooterIsOnTheTwinToo) {
    AnswerDialogs([](TfrmLabTestDialog& d) {
        d.lstList->Clear();
        d.AddTest("2^Potassium");
        d.cboSpecimen->SelectByID("72");
        d.cmdOK->Click();
    });
    TfrmLabs* page = Page();
    Run(page, "Worksheet");
    EXPECT_FALSE(page->lblFooter->Visible());
    EXPECT_EQ(page->lblFooterReader->Caption(), std::string(Key) + ", \"c\" = Comments on specimen");
    EXPECT_TRUE(page->lblFooterReader->Visible());
}

TEST_F(LabsSpokenTest, TheDeveloperButtonSaysWhatItWillDo) {
    TfrmLabs* page = Page();
    page->btnClear->SetVisible(true);
    page->btnAppearRt->OnEnter(page->btnAppearRt);
    EXPECT_EQ(page->amgrMain->AccessText(page->btnAppearRt), "Hide Developer options");
    page->btnClear->SetVisible(false);
    page->btnAppearRt->OnEnter(page->btnAppearRt);
    EXPECT_EQ(page->amgrMain->AccessText(page->btnAppearRt), "Unhide Developer options");
}

// Without a reader the footer is the plain label and the button's text is left alone.
TEST_F(LabsTest, WithoutAReaderTheFooterIsThePlainLabel) {
    TfrmLabs* page = Page();
    EXPECT_TRUE(page->lblFooter->Visible());
    EXPECT_FALSE(page->lblFooterReader->Visible());
    page->btnAppearRt->OnEnter(page->btnAppearRt);
    EXPECT_EQ(page->amgrMain->AccessText(page->btnAppearRt), "");
}

}  // namespace zelt::test
