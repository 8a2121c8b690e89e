// The manager shared between the user's programs: the bus starts the manager program on the
// first join, two participants survey and commit through it, objections reach the user, and no
// program can act for another's participant or pose as the manager.
#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>

#include <cstdlib>

#include "platform/context/DBusContext.h"
#include "support/ui/UiTestSupport.h"
#include "tests/platform/broadcast/PrivateBus.h"

namespace zelt::test {
namespace {

// The test's bus may start the manager program from the build's service file.
[[maybe_unused]] const int ServiceFolder = setenv("ZELT_TEST_BUS_SERVICES", ZELT_CONTEXT_SERVICE_DIR, 1);

using rtl::TContextItemCollection;

// Makes the items of a context change. Only the identifier varies, so each test can propose a
// patient of its own and recognise it by that item.
TContextItemCollection Patient(const std::string& DFN) {
    TContextItemCollection items;
    items.SetValue("Patient.co.PatientName", "OAK^OLIVE^^^^");
    items.SetValue("Patient.id.MRN.DFN_500", DFN);
    return items;
}

// Stands for one program in the shared context and records what the manager tells it. The handlers
// capture this, so a participant has to stay where it was made.
struct TParticipant {
    TParticipant() {
        Contextor.OnPending = [this](const TContextItemCollection& Items) {
            Surveys.push_back(Items.ValueOf("Patient.id.MRN.DFN_500"));
            // The objection is given from inside the survey's handler. With Objection empty no
            // response is set, which counts as agreement.
            if (!Objection.empty()) Contextor.SetSurveyResponse(Objection);
        };
        Contextor.OnCommitted = [this] { ++Committed; };
        Contextor.OnCanceled = [this] { ++Canceled; };
    }
    rtl::TDBusContextor Contextor;
    std::vector<std::string> Surveys;
    std::string Objection;
    int Committed = 0;
    int Canceled = 0;
};

// Gives each test two participants already joined under different names. Both live in this
// process, but the manager tells them apart as it would two programs.
class SharedManager : public testing::Test {
protected:
    SharedManager() {
        FChart.Contextor.Run("ZELTChart", "", true, "Patient");
        FViewer.Contextor.Run("ImagingViewer", "", true, "Patient");
    }
    // The decision is shared by the whole process. Clearing it keeps a later test from calling a
    // function whose captured locals are gone.
    ~SharedManager() override { rtl::SetSurveyDecision({}); }
    TParticipant FChart, FViewer;
};

TEST_F(SharedManager, TwoParticipantsSurveyAndCommitThroughTheManagerProgram) {
    ASSERT_TRUE(QDBusConnection::sessionBus().interface()->isServiceRegistered(rtl::ContextManagerService));
    FChart.Contextor.StartContextChange();
    // Nobody objects, so the change commits without a decision being asked for.
    EXPECT_EQ(FChart.Contextor.EndContextChange(true, Patient("7")), rtl::urCommit);
    // Checked without waiting: the survey is finished before EndContextChange returns. The commit
    // notice arrives on its own and is waited for.
    EXPECT_EQ(FViewer.Surveys, std::vector<std::string>{"7"});
    EXPECT_TRUE(ui::test::WaitFor([&] { return FViewer.Committed == 1; }));
    EXPECT_EQ(FViewer.Contextor.CurrentContext().ValueOf("Patient.id.MRN.DFN_500"), "7");
    // The participant that starts a change is not surveyed about it.
    EXPECT_TRUE(FChart.Surveys.empty());
    EXPECT_EQ(FChart.Contextor.State(), rtl::csParticipating);
}

TEST_F(SharedManager, AnObjectionReachesTheInstigatingUserAndACancelTellsTheOther) {
    FViewer.Objection = "Items will be left unsigned.";
    std::vector<std::string> seen;
    rtl::SetSurveyDecision([&](const std::vector<std::string>& Reasons) {
        seen = Reasons;
        // Stands in for the user's answer to the listed reasons.
        return rtl::urCancel;
    });
    // Read first instead of assumed empty, as an earlier test on the same bus may have left a
    // patient in the context.
    const std::string before = FChart.Contextor.CurrentContext().ValueOf("Patient.id.MRN.DFN_500");
    FChart.Contextor.StartContextChange();
    EXPECT_EQ(FChart.Contextor.EndContextChange(true, Patient("8")), rtl::urCancel);
    EXPECT_EQ(seen, std::vector<std::string>{"Items will be left unsigned."});
    EXPECT_TRUE(ui::test::WaitFor([&] { return FViewer.Canceled == 1; }));
    EXPECT_EQ(FChart.Contextor.CurrentContext().ValueOf("Patient.id.MRN.DFN_500"), before);
}

TEST_F(SharedManager, ABreakSuspendsTheInstigatorUntilItResumes) {
    FViewer.Objection = "busy";
    rtl::SetSurveyDecision([](const std::vector<std::string>&) { return rtl::urBreak; });
    FChart.Contextor.StartContextChange();
    EXPECT_EQ(FChart.Contextor.EndContextChange(true, Patient("9")), rtl::urBreak);
    // The answer urBreak neither commits nor cancels for good: the instigator steps out of the
    // shared context until Resume().
    EXPECT_EQ(FChart.Contextor.State(), rtl::csSuspended);
    FChart.Contextor.Resume();
    EXPECT_EQ(FChart.Contextor.State(), rtl::csParticipating);
}

TEST_F(SharedManager, ANameHeldByAnotherParticipantIsRefusedUntilItLeaves) {
    {
        rtl::TDBusContextor second;
        EXPECT_THROW(second.Run("ZELTChart", "", true, "Patient"), rtl::EContextManagerError);
        // The refused contextor can run again, and the trailing # lets it join beside the holder
        // of the plain name. It leaves at the end of this block.
        EXPECT_NO_THROW(second.Run("ZELTChart#", "", true, "Patient"));
    }
    rtl::TDBusContextor third;
    EXPECT_THROW(third.Run("ImagingViewer", "", true, "Patient"), rtl::EContextManagerError);
}

TEST_F(SharedManager, NoOtherProgramActsForAParticipantOrPosesAsTheManager) {
    // A connection of its own has its own unique name on the bus, so the receivers see a different
    // caller although the process is the same.
    QDBusConnection other = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "another-program");
    ASSERT_TRUE(other.isConnected());
    for (int id = 1; id <= 64; ++id) {  // whichever numbers this program's participants have
        QDBusMessage call = QDBusMessage::createMethodCall(rtl::ContextManagerService, rtl::ContextManagerPath,
                                                           rtl::ContextManagerInterface, "StartChange");
        call << id;
        // Plain blocking works here because the manager answers from another process.
        QDBusMessage reply = other.call(call);
        EXPECT_EQ(reply.type(), QDBusMessage::ErrorMessage) << "participant " << id;
    }
    // a survey that does not come from the manager is refused
    const QString self = QDBusConnection::sessionBus().baseService();
    // Counts only refusals by access; a number with no object behind it also answers with an
    // error, but a different one.
    int refused = 0;
    for (int n = 1; n <= 64; ++n) {
        QDBusMessage call = QDBusMessage::createMethodCall(self, QString("/org/ostrel/ContextParticipant/%1").arg(n),
                                                           rtl::ContextParticipantInterface, "Pending");
        call << QStringList{"Patient.id.MRN.DFN_500"} << QStringList{"666"};
        // The called objects live in this very process, so events must go on being handled during
        // the wait; a plain block would leave nobody to answer.
        QDBusMessage reply = other.call(call, QDBus::BlockWithGui);
        EXPECT_EQ(reply.type(), QDBusMessage::ErrorMessage);
        refused += reply.errorName() == "org.freedesktop.DBus.Error.AccessDenied";
    }
    // One refusal each from the chart's and the viewer's object.
    EXPECT_EQ(refused, 2) << "the two participants' objects refuse";
    // The refusal came before the handler: no survey was recorded, nor the value 666.
    EXPECT_TRUE(FChart.Surveys.empty());
    EXPECT_TRUE(FViewer.Surveys.empty());
    QDBusConnection::disconnectFromBus("another-program");
}

}  // namespace
}  // namespace zelt::test
