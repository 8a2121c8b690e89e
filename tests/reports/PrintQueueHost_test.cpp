// The host's report print procedures called straight through its dispatch: device jobs in the
// queue and in the spool folder, the refusals answered as "1^reason", and the text formatted for
// the workstation in pages with their own headings between page-break lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "devserver/DemoDispatch.h"

namespace devserver::test {

namespace {

// Calls the host's print procedures and checks three outcomes: a device job leaves a queue row and
// a spool file, a refusal is an ordinary reply beginning "1^", and workstation text comes back as
// lines cut into pages. Each test gets its own host and store, with a spool folder named after the
// process. The reply is checked first, then the queue and the folder, since a refusal must leave
// no trace in either. Lab prints go through the same steps after their own fixture is loaded.
class PrintQueueHost : public testing::Test {
protected:
    PrintQueueHost() : host({.PrintSpool = Folder().string()}) { host.store.LoadFixture("demo_reports"); }
    // Removing a folder that was never made is no error, so the tests in which no job was spooled
    // end here just as well.
    ~PrintQueueHost() override { std::filesystem::remove_all(Folder()); }
    static std::filesystem::path Folder() {
        // The process ID keeps test processes running side by side out of each other's folder;
        // within one process the path stays the same, so the destructor must empty it for the next
        // test.
        return std::filesystem::temp_directory_path() / ("zelt-report-spool-" + std::to_string(::getpid()));
    }
    // The report's "~" is added here, so callers pass only the code and the name: "QB_DS:DISCHARGE
    // SUMMARY" is sent as "QB_DS:DISCHARGE SUMMARY~".
    Result Print(const std::string& device, const std::string& report) {
        return host.Call(Tallis, "QBWRP PRINT REPORT",
                         {L(device), L("100001"), L(report + "~"), L(""), L(""), L(""), M({}), L("0"), L("0")});
    }
    DemoDispatch host;
};

}  // namespace

TEST_F(PrintQueueHost, AJobIsQueuedForItsDeviceAndWrittenToTheSpool) {
    Result printed = Print("1;P-3N-NURSES", "QB_DS:DISCHARGE SUMMARY");
    ASSERT_FALSE(printed.IsError) << printed.Body;
    EXPECT_EQ(printed.Body, "0");
    // Three columns joined into one string check the whole row at once: the device "1;P-3N-NURSES"
    // is stored as 1, its part before the ";".
    EXPECT_EQ(host.store.QueryValue("SELECT device_ien || ':' || user_ien || ':' || dfn FROM device_queue", {}),
              "1:1201:100001");
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(Folder())) files.push_back(entry.path().filename());
    // Comparing the whole list also proves that nothing else was written to the folder.
    EXPECT_EQ(files, (std::vector<std::string>{"P-3N-NURSES-report-1.txt"}));
    std::ifstream in(Folder() / "P-3N-NURSES-report-1.txt");
    std::stringstream text;
    text << in.rdbuf();
    // rfind with position 0 matches only at the very start, so this is a "begins with" test.
    EXPECT_EQ(text.str().rfind("Print job 1 (QBWRP PRINT REPORT)\nDISCHARGE SUMMARY\nASHFORD,MIRA J", 0), 0u)
        << text.str();
}

TEST_F(PrintQueueHost, RefusalsAreAnsweredAsOneAndTheReason) {
    // The calls run while the array is being filled, so all six refusals have been answered before
    // the first check.
    struct Case {
        Result reply;
        const char* body;
    } cases[] = {
        {Print("5", "QB_DS:DISCHARGE SUMMARY"),
         "1^P-CLINIC-BLUE is not taking jobs: it is slow to answer and its queue is full."},
        {Print("999", "QB_DS:DISCHARGE SUMMARY"), "1^There is no such print device."},
        {Print("", "QB_DS:DISCHARGE SUMMARY"), "1^There is no such print device."},
        {host.Call(Tallis, "QBWRP PRINT REMOTE REPORT", {L("1"), L("100001"), L("QB_RAD:RADIOLOGY REPORTS~"),
                                                         M({{"1", "660^77^T-30^T"}})}),
         "1^The data of site 660 are not available."},
        {host.Call(Tallis, "QBWRP PRINT V REPORT", {L("1"), L("100001"), L("Table"), M({})}),
         "1^There are no lines to print."},
        {host.Call(Tallis, "QBWRP PRINT WINDOWS REPORT",
                   {L("100001"), L("QB_WAIT:NOTHING~"), L(""), L(""), L(""), M({}), L("0"), L("0")}),
         "1^No data found for this report."},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(c.reply.IsError) << c.body;
        EXPECT_EQ(c.reply.Body, c.body);
    }
    EXPECT_EQ(host.store.QueryValue("SELECT count(*) FROM device_queue", {}), "0");
    // Even the folder is absent: it is made for a job, not when the host starts.
    EXPECT_FALSE(std::filesystem::exists(Folder()));
}

TEST_F(PrintQueueHost, TheWorkstationsTextComesInPagesWithTheirOwnHeadings) {
    Result text = host.Call(Tallis, "QBWRP PRINT WINDOWS REPORT",
                            {L("100001"), L("QB_NURS:NURSING SHIFT RECORD~"), L(""), L(""), L(""), M({}), L("0"),
                             L("0")});
    ASSERT_FALSE(text.IsError) << text.Body;
    const auto breaks = std::count(text.Lines.begin(), text.Lines.end(), std::string("**PAGE BREAK**"));
    // Breaks stand between pages, so two of them make three pages, which agrees with "Page 3" on
    // the last line.
    EXPECT_EQ(breaks, 2);
    EXPECT_EQ(text.Lines[0], "NURSING SHIFT RECORD");
    EXPECT_EQ(text.Lines[1], "ASHFORD,MIRA J   666014821");
    // Stopping one short of the end keeps the look at line i + 1 inside the list.
    for (size_t i = 0; i + 1 < text.Lines.size(); ++i)
        if (text.Lines[i] == "**PAGE BREAK**") { EXPECT_EQ(text.Lines[i + 1], "NURSING SHIFT RECORD"); }
    EXPECT_EQ(text.Lines.back(), "Page 3");
}

TEST_F(PrintQueueHost, LabPrintsLandInTheSameQueueAndAreRefusedTheSameWay) {
    host.store.LoadFixture("demo_labs");
    auto lab = [&](const std::string& device, const std::string& report, const std::string& days) {
        return host.Call(Tallis, "QBWRP PRINT LAB REPORTS",
                         {L(device), L("100001"), L(report), L(days), M({}), L("0"), L("0")});
    };
    struct Case {
        Result reply;
        const char* body;
    } refusals[] = {
        {lab("5", "3", "3650"), "1^P-CLINIC-BLUE is not taking jobs: it is slow to answer and its queue is full."},
        {lab("", "3", "3650"), "1^There is no such print device."},
        {host.Call(Tallis, "QBWRP PRINT LAB REMOTE", {L("1"), L("100001"), L("21"), M({{"1", "660^77^T-30^T"}})}),
         "1^The data of site 660 are not available."},
        {host.Call(Tallis, "QBWRP PRINT WINDOWS LAB REMOTE", {L("100001"), L("21"), M({{"1", "660^77^T-30^T"}})}),
         "1^The data of site 660 are not available."},
        {host.Call(Tallis, "QBWRP WINPRINT LAB REPORTS", {L("100001"), L("8"), L("30"), M({}), L("0"), L("0")}),
         "1^No data found for this report."},
    };
    for (const Case& c : refusals) {
        EXPECT_FALSE(c.reply.IsError) << c.body;
        EXPECT_EQ(c.reply.Body, c.body);
    }
    EXPECT_EQ(host.store.QueryValue("SELECT count(*) FROM device_queue", {}), "0");
    // Malformed days give an error reply, unlike the refusals above, which are normal replies with
    // a reason.
    EXPECT_TRUE(lab("1", "3", "ten").IsError) << "days back that are no number";

    Result printed = lab("1;P-3N-NURSES", "3", "3650");
    ASSERT_FALSE(printed.IsError) << printed.Body;
    EXPECT_EQ(printed.Body, "0");
    // The number is still 1 after all the calls above, so a refused print uses up no job number.
    std::ifstream in(Folder() / "P-3N-NURSES-report-1.txt");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str().rfind("Print job 1 (QBWRP PRINT LAB REPORTS)\nLABORATORY ALL TESTS BY DATE\nASHFORD,MIRA J", 0),
              0u)
        << text.str();
    EXPECT_NE(text.str().find("POTASSIUM"), std::string::npos);
}

}  // namespace devserver::test
