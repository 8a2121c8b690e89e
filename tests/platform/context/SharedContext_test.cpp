// The shared context in one process: joining, the survey of the other participants, the user's
// decision on objections, suspension, filters, and what a committed change leaves in the context.
#include <gtest/gtest.h>

#include "platform/context/SharedContext.h"

namespace zelt::test {
namespace {

using rtl::TContextItemCollection;

// Exercises a context manager by joining several contextors to it directly, with no user
// interface. Each test of the fixture starts with a chart and a viewer already joined under the
// filter "Patient"; the chart usually proposes items, and the viewer's callbacks record what
// reaches it. A proposal runs in a fixed order: start the change, survey the others, ask the user
// if someone objected, then commit or cancel. The assertions read the recorded surveys and
// counters, the response and the context afterwards. The answer to objections is set through a
// global function, so the fixture clears it after each test.
TContextItemCollection PatientItems(const std::string& DFN, const std::string& Name, const std::string& ICN = "") {
    TContextItemCollection items;
    items.SetValue("Patient.co.PatientName", Name);
    items.SetValue("Patient.id.MRN.DFN_500", DFN);
    if (!ICN.empty()) items.SetValue("Patient.id.MRN.NationalIDNumber", ICN);
    return items;
}

// A participant that keeps what it was told and may object when surveyed.
struct TWatcher {
    // The callbacks capture this, so a watcher must stay at the address where it was built;
    // copying or moving one would leave them writing into the old object. The constructor does not
    // join, so each test picks the name and filter in its own Run call.
    explicit TWatcher(rtl::TContextManager& Manager) : Contextor(Manager) {
        Contextor.OnPending = [this](const TContextItemCollection& Items) {
            Surveys.push_back(Items.ValueOf("Patient.co.PatientName"));
            // Read in the middle of the survey, to show whether the proposed items are already
            // visible before the outcome is known.
            ContextWhileSurveyed = Contextor.CurrentContext().ValueOf("Patient.co.PatientName");
            // An empty Objection means consent: no survey response is set at all.
            if (!Objection.empty()) Contextor.SetSurveyResponse(Objection);
        };
        Contextor.OnCommitted = [this] { ++Committed; };
        Contextor.OnCanceled = [this] { ++Canceled; };
    }
    rtl::TLocalContextor Contextor;
    std::vector<std::string> Surveys;
    std::string ContextWhileSurveyed;
    std::string Objection;
    int Committed = 0;
    int Canceled = 0;
};

class SharedContext : public testing::Test {
protected:
    // Both watchers join here, so a test body begins with two participants and an empty context.
    SharedContext() : FChart(FManager), FViewer(FManager) {
        FChart.Contextor.Run("ZELTChart", "", true, "Patient");
        FViewer.Contextor.Run("ImagingViewer", "", true, "Patient");
    }
    // A test's decision may capture its local variables by reference, so it must not stay
    // installed once the test body has ended.
    ~SharedContext() override { rtl::SetSurveyDecision({}); }

    // The chart proposes a patient; answers the response.
    int Propose(const TContextItemCollection& Items) {
        // The two calls belong together: EndContextChange throws if no change was started by this
        // contextor.
        FChart.Contextor.StartContextChange();
        return FChart.Contextor.EndContextChange(true, Items);
    }

    // Declared before the watchers, which take a reference to it when built. Members are destroyed
    // in reverse order, so the manager also outlives both of them.
    rtl::TContextManager FManager;
    TWatcher FChart;
    TWatcher FViewer;
};

TEST_F(SharedContext, TwoParticipantsTheOtherIsSurveyedThenTheChangeIsCommitted) {
    ASSERT_EQ(Propose(PatientItems("7", "OAK^OLIVE^^^^")), rtl::urCommit);
    EXPECT_EQ(FViewer.Surveys, std::vector<std::string>{"OAK^OLIVE^^^^"});
    // This is the first proposal, so the context the viewer sees during its survey is still empty,
    // although the survey's own items already carry the name.
    EXPECT_EQ(FViewer.ContextWhileSurveyed, "") << "the context changes only after the survey";
    EXPECT_EQ(FViewer.Committed, 1);
    EXPECT_TRUE(FChart.Surveys.empty()) << "the instigator is not surveyed";
    EXPECT_EQ(FChart.Committed, 0);
    // The item was set as "Patient.id.MRN.DFN_500" and is read in lower case: lookups ignore case.
    EXPECT_EQ(FViewer.Contextor.CurrentContext().ValueOf("patient.id.mrn.dfn_500"), "7");
    EXPECT_EQ(FChart.Contextor.State(), rtl::csParticipating);
}

// Every turn first commits patient 7 without objection, then proposes patient 8 against one. Only
// urCommit moves the context on to 8; urCancel and urBreak both keep 7 and tell the viewer of a
// cancellation, and urBreak also suspends the chart that proposed.
TEST_F(SharedContext, AnObjectionIsPutToTheUserWhoseAnswerDecides) {
    struct Case {
        int decision;
        int response;
        const char* dfnAfter;
        int committed, canceled, chartState;
    };
    const Case cases[] = {
        {rtl::urCommit, rtl::urCommit, "8", 1, 0, rtl::csParticipating},
        {rtl::urCancel, rtl::urCancel, "7", 0, 1, rtl::csParticipating},
        {rtl::urBreak, rtl::urBreak, "7", 0, 1, rtl::csSuspended},
    };
    for (const auto& c : cases) {
        // Undoes the suspension that a urBreak turn leaves, so cases can be added after it or
        // reordered. On other turns it is called on a contextor that is already participating.
        FChart.Contextor.Resume();
        // Must come before the setup proposal. The decision of the previous turn is still
        // installed and refers to that turn's seen vector, which no longer exists, so nothing may
        // object until a new decision is set.
        FViewer.Objection.clear();
        ASSERT_EQ(Propose(PatientItems("7", "OAK^OLIVE^^^^")), rtl::urCommit);
        // The setup proposal has just counted one commit; without the reset the first case would
        // see 2 instead of 1.
        FViewer.Committed = FViewer.Canceled = 0;
        FViewer.Objection = "Items will be left unsigned.";
        std::vector<std::string> seen;
        rtl::SetSurveyDecision([&](const std::vector<std::string>& Reasons) {
            seen = Reasons;
            return c.decision;
        });
        EXPECT_EQ(Propose(PatientItems("8", "ELM^EDDA^^^^")), c.response) << c.decision;
        EXPECT_EQ(seen, std::vector<std::string>{"Items will be left unsigned."});
        EXPECT_EQ(FManager.CurrentContext().ValueOf("Patient.id.MRN.DFN_500"), c.dfnAfter) << c.decision;
        EXPECT_EQ(FViewer.Committed, c.committed) << c.decision;
        EXPECT_EQ(FViewer.Canceled, c.canceled) << c.decision;
        EXPECT_EQ(FChart.Contextor.State(), c.chartState) << c.decision;
    }
}

TEST_F(SharedContext, ASuspendedParticipantIsNeitherSurveyedNorToldAndRejoinsTheContextAsItIsNow) {
    FViewer.Contextor.Suspend();
    EXPECT_EQ(FViewer.Contextor.State(), rtl::csSuspended);
    // If the suspended viewer were surveyed after all, this text would be put forward as an
    // objection, so the plain commit below also shows that it was passed over.
    FViewer.Objection = "would object";
    ASSERT_EQ(Propose(PatientItems("7", "OAK^OLIVE^^^^")), rtl::urCommit);
    EXPECT_TRUE(FViewer.Surveys.empty());
    EXPECT_EQ(FViewer.Committed, 0);
    // A suspended participant cannot propose either; it has to resume first.
    EXPECT_THROW(FViewer.Contextor.StartContextChange(), rtl::EContextManagerError);
    FViewer.Contextor.Resume();
    // The viewer was never told of this change, so the name can only come from the context it
    // found on resuming.
    EXPECT_EQ(FViewer.Contextor.CurrentContext().ValueOf("Patient.co.PatientName"), "OAK^OLIVE^^^^");
}

TEST_F(SharedContext, OnlyParticipantsWhoseFilterTakesTheSubjectAreSurveyed) {
    // A local of the test body, so it leaves the manager before the fixture destroys it.
    TWatcher users(FManager);
    users.Contextor.Run("UserOnly", "", true, "User");
    ASSERT_EQ(Propose(PatientItems("7", "OAK^OLIVE^^^^")), rtl::urCommit);
    EXPECT_TRUE(users.Surveys.empty());
    // The filter can be changed while joined and applies from the next proposal. The getter gives
    // back the text as it was set, which is why appending to it works.
    users.Contextor.SetNotificationFilter(users.Contextor.NotificationFilter() + ";Patient");
    EXPECT_EQ(users.Contextor.NotificationFilter(), "User;Patient");
    ASSERT_EQ(Propose(PatientItems("8", "ELM^EDDA^^^^")), rtl::urCommit);
    EXPECT_EQ(users.Surveys, std::vector<std::string>{"ELM^EDDA^^^^"});
}

TEST(ContextSubjects, ComeFromTheItemNamesAndFiltersTakeThem) {
    struct Case {
        const char* item;
        const char* subject;
    };
    // The subject is the part before the first dot in lower case, without a leading bracketed
    // prefix. A name with no dot is its own subject.
    const Case subjects[] = {
        {"Patient.id.MRN.DFN_500", "patient"},
        {"user.id.logon.ostreltoken", "user"},
        {"[hds_med_domain]request.id.name", "request"},
        {"NoDot", "nodot"},
    };
    for (const auto& c : subjects) EXPECT_EQ(rtl::ItemSubject(c.item), c.subject) << c.item;

    TContextItemCollection patient;
    patient.SetValue("Patient.co.PatientName", "OAK^OLIVE^^^^");
    struct FilterCase {
        const char* filter;
        bool takes;
    };
    // A filter is a list split at semicolons, with blanks around each entry ignored. An entry must
    // equal the whole subject apart from case, so "Pat" does not take "patient"; "*" takes
    // everything and an empty filter nothing.
    const FilterCase filters[] = {
        {"Patient", true}, {"patient", true}, {"User", false}, {"User;Patient", true},
        {" User ; Patient ", true}, {"*", true}, {"", false}, {"Pat", false},
    };
    for (const auto& c : filters) EXPECT_EQ(rtl::FilterTakes(c.filter, patient), c.takes) << "'" << c.filter << "'";
}

// A commit replaces items subject by subject: the last proposal names only patient items, so the
// identifier it lacks disappears while the user's name stays.
TEST_F(SharedContext, ANewPatientReplacesEveryPatientItemAndLeavesTheUsersAlone) {
    TContextItemCollection user;
    user.SetValue("user.co.name", "MOSS,ADA");
    ASSERT_EQ(Propose(user), rtl::urCommit);
    ASSERT_EQ(Propose(PatientItems("7", "OAK^OLIVE^^^^", "1234567890V123456")), rtl::urCommit);
    ASSERT_EQ(Propose(PatientItems("8", "ELM^EDDA^^^^")), rtl::urCommit);  // no national identifier
    const TContextItemCollection now = FManager.CurrentContext();
    EXPECT_FALSE(now.Present("Patient.id.MRN.NationalIDNumber")) << "the last patient's identifier would name the wrong patient";
    EXPECT_EQ(now.ValueOf("Patient.id.MRN.DFN_500"), "8");
    EXPECT_EQ(now.ValueOf("user.co.name"), "MOSS,ADA");
}

TEST_F(SharedContext, NamesTransactionsAndWhatIsRefused) {
    TWatcher second(FManager);
    // Names are compared without regard to case, so this one collides with the chart's
    // "ZELTChart". The failed Run leaves the contextor not running, and it can be run again under
    // another name.
    EXPECT_THROW(second.Contextor.Run("ZELTCHART", "", true, "Patient"), rtl::EContextManagerError);
    EXPECT_EQ(second.Contextor.State(), rtl::csNotRunning);
    EXPECT_THROW(second.Contextor.CurrentContext(), rtl::EContextManagerError);
    second.Contextor.Run("ZELTChart#", "", true, "Patient");
    TWatcher third(FManager);
    EXPECT_NO_THROW(third.Contextor.Run("ZELTChart#", "", true, "Patient")) << "a name with # is never taken";

    // No change is open at this point, so there is nothing to end.
    EXPECT_THROW(FChart.Contextor.EndContextChange(true, PatientItems("7", "X")), rtl::EContextManagerError);
    FChart.Contextor.StartContextChange();
    EXPECT_THROW(FViewer.Contextor.StartContextChange(), rtl::EContextManagerError) << "one change at a time";
    // Ending with false abandons the change: the items are dropped, nobody is surveyed, and the
    // context stays empty.
    EXPECT_EQ(FChart.Contextor.EndContextChange(false, PatientItems("7", "X")), rtl::urCancel);
    EXPECT_TRUE(FViewer.Surveys.empty());
    EXPECT_EQ(FManager.CurrentContext().Count(), 0);
}

// Uses the narrower manager interface, where items are handed over by SetContext between start and
// end instead of with the closing call.
TEST_F(SharedContext, TheBrokersChangeOfTheUserIsOneAcceptedChange) {
    rtl::IContextManager& manager = FChart.Contextor;
    TContextItemCollection user;
    user.SetValue("user.id.logon.ostrelname", "MOSS,ADA");
    manager.StartContextChange();
    manager.SetContext(user);
    manager.EndContextChange(true);
    EXPECT_EQ(manager.CurrentContext().ValueOf("user.id.logon.ostrelname"), "MOSS,ADA");
}

TEST_F(SharedContext, AParticipantThatLeavesIsNoLongerWaitedForAndItsNameIsFree) {
    {
        TWatcher leaving(FManager);
        // The enclosing block ends the watcher's life here, and its destruction alone has to take
        // it off the manager's list.
        leaving.Contextor.Run("Leaving", "", true, "Patient");
    }
    ASSERT_EQ(Propose(PatientItems("7", "OAK^OLIVE^^^^")), rtl::urCommit);
    TWatcher again(FManager);
    EXPECT_NO_THROW(again.Contextor.Run("Leaving", "", true, "Patient"));
}

TEST(Contextors, WithoutAManagerJoiningFailsSoTheProgramGoesOnWithoutALink) {
    // No manager is set up for this contextor, so Run has to throw and leave the state unchanged.
    std::unique_ptr<rtl::IContextor> contextor = rtl::NewContextor();
    EXPECT_THROW(contextor->Run("ZELTChart", "", true, "Patient"), rtl::EContextManagerError);
    EXPECT_EQ(contextor->State(), rtl::csNotRunning);
}

}  // namespace
}  // namespace zelt::test
