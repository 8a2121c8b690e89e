#include "support/session/SessionState.h"

#include <gtest/gtest.h>

#include "chart/uInit.h"
#include "chart/uNotifyApps.h"
#include "frame/fFrame.h"
#include "frame/uChartAreas.h"
#include "orderdialogs/rODAllergy.h"
#include "platform/shell/ProgramInfo.h"
#include "session/uCore.h"
#include "surgery/rSurgery.h"

namespace zelt::test {

void ResetSessionState() {
    ShutDownTimeOut();
    ResetTimeoutState();
    ResetAppNotification();
    ResetShowSurgeryTab();
    ResetAllergySessionAnswers();
    SetSelectPatient({});
    SetReviewChanges({});
    rtl::SetCommandLine(std::vector<std::string>{"zelt"});
    User.reset();
    Patient.reset();
    Encounter.reset();
    Changes.reset();
    Notifications.reset();
    RemoteSites.reset();
    RemoteReports.reset();
    uTabList.reset();
    FlaggedPTList.reset();
    FlagList.reset();
    HasFlag = false;
}

namespace {

// Before each test too: the first test of a binary starts from the same state as the others.
class TSessionStateReset : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { ResetSessionState(); }
    void OnTestEnd(const testing::TestInfo&) override { ResetSessionState(); }
};

// Before main: gtest keeps its listeners from its first use on, and owns this one.
const bool gInstalled = [] {
    InstallChartAreas();  // as the program does at start-up
    testing::UnitTest::GetInstance()->listeners().Append(new TSessionStateReset);
    return true;
}();

}  // namespace

}  // namespace zelt::test
