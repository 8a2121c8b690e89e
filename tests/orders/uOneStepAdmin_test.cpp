// The one-step clinic administration against the in-process host: the library of the shared
// components folder is loaded under the folder's file rules, its version is tested, and LaunchMOB
// is handed the session's connection and the patient's texts (as UTF-16); a non-zero result
// refreshes the patient.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "OrdersFixture.h"
#include "broker/QBNet.h"
#include "foundation/QBFn.h"
#include "orders/uOneStepAdmin.h"
#include "platform/extension/ComponentLoader.h"
#include "session/uCore.h"
#include "support/EnvironmentGuard.h"
#include "support/ScratchFolder.h"

namespace zelt::test {

namespace {

namespace fs = std::filesystem;

// Reads the file to its end through stream-buffer iterators. A file that cannot be opened gives an
// empty string, so the caller asserts that it exists first.
std::string FileText(const fs::path& Path) {
    std::ifstream file(Path);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

}  // namespace

class OneStepAdmin : public OrdersTest {
protected:
    // The members are built before this body runs, so the folder exists and the environment is set
    // by the time the library is copied in. The refresh hook captures this fixture and only counts
    // its calls.
    OneStepAdmin() {
        Install();
        rtl::SetSharedComponentsFolder(FFolder.String());
        Encounter->SetProvider(1201);
        OneStepRefreshPatient = [this] { ++FRefreshed; };
    }
    // The hook points into this object, so it is emptied before the members go. The library is
    // unloaded while its folder still exists, because the members are destroyed after this body.
    ~OneStepAdmin() override {
        OneStepRefreshPatient = nullptr;
        UnloadMOBDLL();
        rtl::SetSharedComponentsFolder("");
    }
    // Overwrites an earlier copy, so a test can install again with another mode or another library
    // under the same name. The default 0644 lets the owner alone write.
    void Install(fs::perms Mode = fs::perms(0644), const char* Library = ZELT_TEST_ONESTEP) {
        fs::copy_file(Library, FFolder / MOBLibraryName, fs::copy_options::overwrite_existing);
        fs::permissions(FFolder / MOBLibraryName, Mode);
    }

    TScratchFolder FFolder{"zelt-onestep"};
    // The order of declaration matters here: this path is built from FFolder, and FOutName takes
    // its value from this path.
    fs::path FOut = FFolder / "launched.txt";
    TEnvironmentGuard FOutName{"ZELT_TEST_MOB_OUT", FOut.string()};
    TEnvironmentGuard FVersion{"ZELT_TEST_MOB_VERSION", std::nullopt};
    // With "1" a launch counts as recorded and refreshes the patient; a test overrides it with a
    // guard of its own.
    TEnvironmentGuard FResult{"ZELT_TEST_MOB_RESULT", std::string("1")};
    int FRefreshed = 0;
};

TEST_F(OneStepAdmin, TheLibraryIsHandedTheSessionAndThePatientAndTheRecordRefreshesHim) {
    ShowOneStepAdmin();
    EXPECT_TRUE(FBoxes.empty()) << FBoxes.front();
    ASSERT_TRUE(fs::exists(FOut));
    const std::string launched = FileText(FOut);
    // The library writes two lines, the connection and then the function. The second part keeps
    // its closing newline, which is why the expected text below ends in one.
    const std::string connection = launched.substr(0, launched.find('\n'));
    const std::string function = launched.substr(launched.find('\n') + 1);
    ASSERT_EQ(CountOf("QBZUKT5 JOB"), 1u);
    // The host numbers the jobs, so the newest one of user 1201 is looked up instead of being
    // written into the test.
    const std::string job = Value("SELECT MAX(job) FROM one_step_job WHERE user_ien = 1201");
    // With job 7 this would be "100013^ZELT^1201^^11^7": the patient comes first, the fourth piece
    // is empty, and the location and the job close it.
    EXPECT_EQ(function, "100013^ZELT^1201^^11^" + job + "\n");
    EXPECT_FALSE(Piece(connection, '^', 1).empty()) << "the hand-off token: " << connection;
    EXPECT_EQ(CountOf("YKS GET TOKEN"), 1u);
    EXPECT_EQ(Piece(connection, '^', 2), "127.0.0.1");
    EXPECT_EQ(FRefreshed, 1);
    // nothing recorded: the patient stays as he is
    TEnvironmentGuard nothing{"ZELT_TEST_MOB_RESULT", std::string("0")};
    ShowOneStepAdmin();
    // A job is issued before the library's result is known, so the count rises to 2 although the
    // refresh count stays at 1.
    EXPECT_EQ(CountOf("QBZUKT5 JOB"), 2u);
    EXPECT_EQ(FRefreshed, 1);
}

TEST_F(OneStepAdmin, OnlyAVersionTwoZeroZeroOfThirteenOrLaterIsUsed) {
    struct Case {
        const char* version;
        bool used;
    };
    for (const Case& c : {Case{"2.0.0.12", false}, Case{"2.0.0.13", true}, Case{"2.0.0.20", true},
                          Case{"2.0.0.*", true}, Case{"2.0.1.13", false}, Case{"3.0.0.13", false}}) {
        SCOPED_TRACE(c.version);
        TEnvironmentGuard version{"ZELT_TEST_MOB_VERSION", std::string(c.version)};
        // The file of an accepted version would otherwise still be there in the next pass and make
        // a refused version look launched.
        fs::remove(FOut);
        FBoxes.clear();
        // The host's calls add up over the whole test, so each pass compares against the count at
        // its start.
        const size_t jobs = CountOf("QBZUKT5 JOB");
        ShowOneStepAdmin();
        EXPECT_EQ(fs::exists(FOut), c.used);
        EXPECT_EQ(CountOf("QBZUKT5 JOB") - jobs, c.used ? 1u : 0u);
        if (c.used) {
            EXPECT_TRUE(FBoxes.empty());
        } else {
            ASSERT_EQ(FBoxes.size(), 1u);
            EXPECT_EQ(FBoxes[0], "Unable to launch the One Step Clinc Admin DLL: A problem with the ZUKTOrderCom.so file "
                                 "was detected. The One Step Clinc Administrion can not be used at this time.\r\rZELT "
                                 "requires a minimum version of 2.0.0.13 but version " +
                                     std::string(c.version) + " was found or should be in the following path " +
                                     MOBDLLPath());
        }
    }
}

// Each mode adds one write bit to 0644: 0664 for the group, 0646 for everyone else. A refused file
// is reported in the same words as a missing one, which the last part tries by removing it.
TEST_F(OneStepAdmin, ALibraryTheFileRulesRefuseIsNeitherLoadedNorGivenTheToken) {
    for (fs::perms mode : {fs::perms(0664), fs::perms(0646)}) {
        Install(mode);
        FBoxes.clear();
        ShowOneStepAdmin();
        ASSERT_EQ(FBoxes.size(), 1u);
        EXPECT_NE(FBoxes[0].find("but version <FILE MISSING OR INVALID> was found"), std::string::npos) << FBoxes[0];
        EXPECT_FALSE(fs::exists(FOut));
    }
    // Counted over both passes: the file is refused before a token or a job is asked of the host.
    EXPECT_EQ(CountOf("YKS GET TOKEN"), 0u);
    EXPECT_EQ(CountOf("QBZUKT5 JOB"), 0u);
    fs::remove(FFolder / MOBLibraryName);
    FBoxes.clear();
    ShowOneStepAdmin();
    ASSERT_EQ(FBoxes.size(), 1u);
    EXPECT_NE(FBoxes[0].find("<FILE MISSING OR INVALID>"), std::string::npos);
}

// The project's own library: it signs on to the host with the hand-off token and records there.
class DevelopmentOneStep : public OneStepAdmin {
protected:
    // The base constructor has already installed the test library and set the folder; this copy
    // replaces it before a test launches anything.
    DevelopmentOneStep() { Install(fs::perms(0644), ZELT_ONESTEP_LIBRARY); }

    // The connections that carried a call of that name.
    std::vector<int> ConnectionsOf(const std::string& Name) const {
        // One entry for each call, in the order of the calls, so a connection that made several
        // appears several times.
        std::vector<int> connections;
        for (const devserver::CallRecord& record : FHost.Calls())
            if (record.Name == Name) connections.push_back(record.Connection);
        return connections;
    }
    // Gives for example "100013^11^1201", or "<null>" when the job has no row. The job goes into
    // the statement unquoted and has to be a number.
    std::string Recorded(const std::string& Job) const {
        return Value("SELECT dfn || '^' || location_ien || '^' || user_ien FROM one_step_admin WHERE job = " + Job);
    }
};

TEST_F(DevelopmentOneStep, TheLibrarySignsOnWithTheTokenAndTheHostRecordsTheAdministration) {
    ShowOneStepAdmin();
    EXPECT_TRUE(FBoxes.empty()) << FBoxes.front();
    const std::string job = Value("SELECT MAX(job) FROM one_step_job WHERE user_ien = 1201");
    EXPECT_EQ(Recorded(job), "100013^11^1201");
    EXPECT_EQ(FRefreshed, 1);
    // over a connection of its own, signed on with the token the chart fetched for it
    const std::vector<int> recorded = ConnectionsOf("QBZUKT5 RECORD");
    ASSERT_EQ(recorded.size(), 1u);
    // The chart asked for the job over its own connection, so the record must have come over a
    // different one.
    EXPECT_NE(recorded[0], ConnectionsOf("QBZUKT5 JOB").at(0));
    EXPECT_EQ(Sent("QBZUKT5 RECORD")[0], (Lines{Jessup, "11", job}));
    const std::vector<int> signOns = ConnectionsOf("YKS AV CODE");
    // The chart may have signed on with the same call, so the recording connection is looked for
    // among the sign-ons and not expected to be the sole one.
    EXPECT_NE(std::find(signOns.begin(), signOns.end(), recorded[0]), signOns.end());
    EXPECT_EQ(Value("SELECT COUNT(*) FROM one_step_admin"), "1");
    // the next administration has a job of its own
    ShowOneStepAdmin();
    EXPECT_EQ(Value("SELECT COUNT(*) FROM one_step_admin"), "2");
    EXPECT_EQ(FRefreshed, 2);
}

// Calls the library directly, past ShowOneStepAdmin, so that a bad token can be handed over with a
// job that is otherwise valid.
TEST_F(DevelopmentOneStep, WithoutAGoodTokenNothingIsRecordedAndThePatientStays) {
    // The launch address below lies inside the loaded library, so this object has to outlive the
    // calls.
    rtl::TComponentLibrary library;
    std::string error;
    ASSERT_TRUE(library.Load(MOBLibraryName, error)) << error;
    auto launch = reinterpret_cast<ZmobLaunchProc>(library.Symbol("LaunchMOB"));
    ASSERT_NE(launch, nullptr);
    const std::string job = sCallV("QBZUKT5 JOB", {});
    const std::string port = std::to_string(FHost.Port());
    for (const std::string& token : {std::string("not-a-token"), std::string()}) {
        SCOPED_TRACE(token);
        // Both texts are kept in named variables because the library gets bare pointers into them,
        // which must hold until the call returns.
        const std::u16string connection = rtl::ComponentText(token + "^127.0.0.1^" + port + "^");
        const std::u16string function = rtl::ComponentText(std::string(Jessup) + "^ZELT^1201^^11^" + job);
        // Starts at -1 so that a 0 afterwards shows that the library wrote it.
        std::int32_t result = -1;
        launch(reinterpret_cast<const ZcChar*>(connection.c_str()), reinterpret_cast<const ZcChar*>(function.c_str()),
               &result);
        EXPECT_EQ(result, 0);
    }
    EXPECT_EQ(CountOf("QBZUKT5 RECORD"), 0u);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM one_step_admin"), "0");
}

TEST_F(DevelopmentOneStep, TheHostRecordsAJobOnceAndOnlyForTheUserItWasHandedTo) {
    const std::string job = sCallV("QBZUKT5 JOB", {});
    // Job 900 belongs to user 1202 while the session is user 1201's, and job 901 does not exist;
    // the host answers both in the same way.
    FHost.DataStore().Execute("INSERT INTO one_step_job (job, user_ien, issued_at) VALUES (900, 1202, '2026-01-01')");
    struct Case {
        std::string job, location, reply;
    };
    // The order of the cases counts: the unknown location must leave the job open, so that the
    // fourth case can still record it and the fifth finds it used.
    for (const Case& c : {Case{"900", "11", "0^Job 900 was not handed to you."},
                          Case{"901", "11", "0^Job 901 was not handed to you."},
                          Case{job, "999", "0^There is no location 999."},
                          Case{job, "11", "1"},
                          Case{job, "11", "0^Job " + job + " is already recorded."}}) {
        SCOPED_TRACE(c.job + " at " + c.location);
        EXPECT_EQ(sCallV("QBZUKT5 RECORD", {std::string(Jessup), c.location, c.job}), c.reply);
    }
    EXPECT_EQ(Recorded(job), "100013^11^1201");
    EXPECT_EQ(Recorded("900"), "<null>");
}

}  // namespace zelt::test
