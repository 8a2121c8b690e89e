// The one-step clinic administration against the in-process host: the library of the shared
// components folder is loaded under the folder's file rules, its version is tested, and LaunchMOB
// is handed the session's connection and the patient's texts (as UTF-16); a non-zero result
// refreshes the patient.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "OrdersFixture.h"
#include "foundation/QBFn.h"
#include "orders/uOneStepAdmin.h"
#include "platform/extension/ComponentLoader.h"
#include "session/uCore.h"
#include "support/EnvironmentGuard.h"
#include "support/ScratchFolder.h"

namespace zelt::test {

namespace {

namespace fs = std::filesystem;

std::string FileText(const fs::path& Path) {
    std::ifstream file(Path);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

}  // namespace

class OneStepAdmin : public OrdersTest {
protected:
    OneStepAdmin() {
        Install();
        rtl::SetSharedComponentsFolder(FFolder.String());
        Encounter->SetProvider(1201);
        OneStepRefreshPatient = [this] { ++FRefreshed; };
    }
    ~OneStepAdmin() override {
        OneStepRefreshPatient = nullptr;
        UnloadMOBDLL();
        rtl::SetSharedComponentsFolder("");
    }
    void Install(fs::perms Mode = fs::perms(0644)) {
        fs::copy_file(ZELT_TEST_ONESTEP, FFolder / MOBLibraryName, fs::copy_options::overwrite_existing);
        fs::permissions(FFolder / MOBLibraryName, Mode);
    }

    TScratchFolder FFolder{"zelt-onestep"};
    fs::path FOut = FFolder / "launched.txt";
    TEnvironmentGuard FOutName{"ZELT_TEST_MOB_OUT", FOut.string()};
    TEnvironmentGuard FVersion{"ZELT_TEST_MOB_VERSION", std::nullopt};
    TEnvironmentGuard FResult{"ZELT_TEST_MOB_RESULT", std::string("1")};
    int FRefreshed = 0;
};

TEST_F(OneStepAdmin, TheLibraryIsHandedTheSessionAndThePatientAndTheRecordRefreshesHim) {
    ShowOneStepAdmin();
    EXPECT_TRUE(FBoxes.empty()) << FBoxes.front();
    ASSERT_TRUE(fs::exists(FOut));
    const std::string launched = FileText(FOut);
    const std::string connection = launched.substr(0, launched.find('\n'));
    const std::string function = launched.substr(launched.find('\n') + 1);
    ASSERT_EQ(CountOf("QBZUKT5 JOB"), 1u);
    const std::string job = Value("SELECT MAX(job) FROM one_step_job WHERE user_ien = 1201");
    EXPECT_EQ(function, "100013^ZELT^1201^^11^" + job + "\n");
    EXPECT_FALSE(Piece(connection, '^', 1).empty()) << "the hand-off token: " << connection;
    EXPECT_EQ(CountOf("YKS GET TOKEN"), 1u);
    EXPECT_EQ(Piece(connection, '^', 2), "127.0.0.1");
    EXPECT_EQ(FRefreshed, 1);
    // nothing recorded: the patient stays as he is
    TEnvironmentGuard nothing{"ZELT_TEST_MOB_RESULT", std::string("0")};
    ShowOneStepAdmin();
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
        fs::remove(FOut);
        FBoxes.clear();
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

TEST_F(OneStepAdmin, ALibraryTheFileRulesRefuseIsNeitherLoadedNorGivenTheToken) {
    for (fs::perms mode : {fs::perms(0664), fs::perms(0646)}) {
        Install(mode);
        FBoxes.clear();
        ShowOneStepAdmin();
        ASSERT_EQ(FBoxes.size(), 1u);
        EXPECT_NE(FBoxes[0].find("but version <FILE MISSING OR INVALID> was found"), std::string::npos) << FBoxes[0];
        EXPECT_FALSE(fs::exists(FOut));
    }
    EXPECT_EQ(CountOf("YKS GET TOKEN"), 0u);
    EXPECT_EQ(CountOf("QBZUKT5 JOB"), 0u);
    fs::remove(FFolder / MOBLibraryName);
    FBoxes.clear();
    ShowOneStepAdmin();
    ASSERT_EQ(FBoxes.size(), 1u);
    EXPECT_NE(FBoxes[0].find("<FILE MISSING OR INVALID>"), std::string::npos);
}

}  // namespace zelt::test
