// The cover sheet in the main window against the demo store: the first page after a patient is
// chosen, its panels filled after the polls, the header's indicators, and a posting opened from
// it broadcast to the user's other programs.
#include <gtest/gtest.h>

#include <algorithm>

#include "../frame/MainWindowFixture.h"
#include "controls/QBCtrls.h"
#include "cover/fCover.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ExtCtrls.h"

namespace zelt::test {
namespace {

class CoverWindow : public MainWindow {
protected:
    CoverWindow() {
        for (const char* fixture :
             {"demo_viewers", "demo_documents", "demo_labs", "demo_encounter", "demo_reminders", "demo_cover"})
            FHost.DataStore().LoadFixture(fixture);
    }
};

TEST_F(CoverWindow, TheChosenPatientsCoverSheetFillsAndAPostingIsBroadcast) {
    Start("tallis12;maren.1201", "100001", "610");
    ASSERT_NE(frmCover, nullptr);
    EXPECT_EQ(ShownPage(), CT_COVER);
    EXPECT_GE(IndexOf("QBWCV START"), 0);
    // the header's indicators as the host has them for the patient
    EXPECT_TRUE(PtIsQZA);
    EXPECT_TRUE(PtIsTKQ);
    EXPECT_TRUE(FFrame->paQZA->Visible());
    EXPECT_EQ(FFrame->laQZA2->Hint(), "Kestrel Mutual Health Plan (active)");
    frmCover->timPoll->Timer();
    frmCover->timPoll->Timer();
    EXPECT_EQ(frmCover->LoadingForDFN(), "");
    for (int i = 0; i < 8; ++i) EXPECT_TRUE(frmCover->CoverList().CVpln(i)->Visible()) << i;

    TQBListBox* postings = frmCover->ListOfID(30);
    ASSERT_NE(postings, nullptr);
    int crisis = -1;
    for (int i = 0; i < postings->Items()->Count(); ++i)
        if ((*postings->Items())[i].rfind("4101^", 0) == 0) crisis = i;
    ASSERT_GE(crisis, 0);
    postings->SetItemIndex(crisis);
    frmCover->CoverItemClick(postings);
    ASSERT_FALSE(FWindows.empty());
    // the event goes out from the worker thread: waited for, not read at once
    const auto posted = [&] {
        const auto events = FEvents.Events();
        return std::find_if(events.begin(), events.end(), [](const std::string& e) {
                   return e.rfind("RPT^", 0) == 0 && e.find("DNX^4101") != std::string::npos;
               }) != events.end();
    };
    EXPECT_TRUE(ui::test::WaitFor(posted)) << (FEvents.Events().empty() ? "" : FEvents.Events().back());

    // another patient: the finished job sends no stop
    const size_t stops = CountOf("QBWCV STOP");
    frmCover->ClearPtData();
    EXPECT_EQ(CountOf("QBWCV STOP"), stops);
}

}  // namespace
}  // namespace zelt::test
