// The other visit information dialog of a reminder dialog: it shows the allowed questions with
// the answers given, the vitals date or now, and gives back what was chosen on OK only.
#include <gtest/gtest.h>

#include <cmath>

#include "EncounterFixture.h"
#include "controls/QBDtTm.h"
#include "encounter/fRemVisitInfo.h"
#include "encounter/mVisitRelated.h"
#include "foundation/QBFn.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "session/rCore.h"

namespace zelt::test {

namespace {

// Drives the dialog through its public entry point, with a modal handler standing in for the user:
// each test passes a callback that inspects the form, changes controls and returns the modal
// result, then checks what came back through the reference arguments.
class RemVisitInfoTest : public EncounterTest {
protected:
    bool Show(TSCConditions Cond, TVisitRelatedAnswers& Answers, double& Date,
              const std::function<ui::TModalResult(TfrmRemVisitInfo&)>& Act) {
        // The scope must be in place before ShowRemVisitInfo runs and last until it returns. The
        // cast to a reference throws std::bad_cast if a different form is shown.
        ui::TModalHandlerScope scope([&](ui::TCustomForm& Form) {
            auto& form = dynamic_cast<TfrmRemVisitInfo&>(Form);
            FCaption = form.Caption();
            return Act(form);
        });
        return ShowRemVisitInfo(Cond, Answers, Date);
    }
    // Allows two questions only, so the others can serve as the not-allowed case.
    static TSCConditions SCAndAO() {
        TSCConditions cond;
        cond.SCAllow = cond.AOAllow = true;
        return cond;
    }
    std::string FCaption;
};

}  // namespace

TEST_F(RemVisitInfoTest, ShowsTheAnswersAndGivesBackTheChoiceOnOK) {
    // Slot 0 holds the SC answer and slot 1 the AO one: 1 is Yes, 0 is No, -1 is unanswered.
    TVisitRelatedAnswers answers = {1, -1, -1, -1, -1, -1, -1, -1, -1};
    // Yesterday with a time fraction, so a dialog that fell back to now or dropped the time would
    // miss the 0.0001 tolerance.
    const double given = WQDateTimeOffsetBy(WQToday(), -1) + 0.1015;
    double date = given;
    const bool ok = Show(SCAndAO(), answers, date, [&](TfrmRemVisitInfo& F) {
        EXPECT_TRUE(F.fraVisitRelated->chkSCYes->Checked());
        EXPECT_FALSE(F.fraVisitRelated->chkSCNo->Checked());
        EXPECT_NEAR(F.dteVitals->WQDateTime(), given, 0.0001);
        F.fraVisitRelated->chkSCNo->SetChecked(true);
        EXPECT_TRUE(F.fraVisitRelated->chkAOYes->Enabled());
        EXPECT_FALSE(F.fraVisitRelated->chkIRYes->Enabled()) << "a question not allowed stays off";
        F.fraVisitRelated->chkAOYes->SetChecked(true);
        return ui::mrOk;
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(FCaption, "Other Visit Information");
    EXPECT_EQ(answers[0], 0) << "No replaces Yes";
    EXPECT_EQ(answers[1], 1);
    EXPECT_EQ(answers[2], -1);
    EXPECT_NEAR(date, given, 0.0001);
}

TEST_F(RemVisitInfoTest, CancelGivesNothingBack) {
    TVisitRelatedAnswers answers = {1, 0, -1, -1, -1, -1, -1, -1, -1};
    // Both controls are changed before cancelling, so the comparison with this copy would catch
    // edits written back regardless of the result.
    const TVisitRelatedAnswers before = answers;
    double date = 0;
    EXPECT_FALSE(Show(SCAndAO(), answers, date, [](TfrmRemVisitInfo& F) {
        F.fraVisitRelated->chkSCNo->SetChecked(true);
        F.dteVitals->SetText("T-3");
        return ui::mrCancel;
    }));
    EXPECT_EQ(answers, before);
    EXPECT_EQ(date, 0);
}

TEST_F(RemVisitInfoTest, NoDateYetOffersNowAndTheNowButtonSetsIt) {
    TVisitRelatedAnswers answers = {-1, -1, -1, -1, -1, -1, -1, -1, -1};
    double date = 0;
    const double before = WQNow();
    EXPECT_TRUE(Show(SCAndAO(), answers, date, [&](TfrmRemVisitInfo& F) {
        // Flooring drops the time of day, so only the day is compared and a time cut to the minute
        // still passes.
        EXPECT_GE(F.dteVitals->WQDateTime(), std::floor(before));
        // An earlier day is typed first; if the button left it in place, the final date would fall
        // below today's floor.
        F.dteVitals->SetText("T-2");
        F.btnNow->Click();
        EXPECT_EQ(F.dteVitals->Text(), "NOW");
        return ui::mrOk;
    }));
    EXPECT_GE(date, std::floor(before)) << "NOW is today, not the date typed before it";
}

}  // namespace zelt::test
