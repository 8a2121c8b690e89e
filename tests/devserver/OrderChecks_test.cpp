// The host's order checks, print jobs and order locations: what it answers from the demo store,
// what it keeps, the spool files, and bad parameters answered with an error.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "DemoDispatch.h"

namespace devserver::test {

namespace {

// Calls the order check, printing and location procedures through a DemoDispatch and checks both
// the replies and what is left in the store or the spool folder. Orders are passed as a numbered
// list of IDs such as 5012;1, some with further pieces after a caret. Several answers depend on
// earlier calls: a session check decides which monographs the user has kept, and a location change
// shows in the order's row. The spool tests reuse this fixture with a print folder set, while the
// last test builds its own host on other demo data.
class OrderChecksHost : public testing::Test {
protected:
    // The default argument lets ordinary tests build the fixture without options, while a derived
    // fixture can hand its own to the host, which takes them when it is constructed.
    explicit OrderChecksHost(HostOptions options = {}) : host(std::move(options)) {
        host.store.LoadFixture("demo_orderchecks");
    }
    DemoDispatch host;
};

// Keys count up from "1" in the order given: {"5014;1", "5012;1"} becomes 1 = 5014;1 and 2 =
// 5012;1.
std::vector<std::pair<std::string, std::string>> Orders(std::initializer_list<const char*> ids) {
    std::vector<std::pair<std::string, std::string>> list;
    int i = 0;
    for (const char* id : ids) list.emplace_back(std::to_string(++i), id);
    return list;
}

}  // namespace

TEST_F(OrderChecksHost, TheSessionsChecksComeOrderByOrderFromTheStore) {
    Result checks = host.Call(Tallis, "QBWDXC SESSION", {L("100013"), M(Orders({"5014;1^^1", "5012;1^^1"}))});
    ASSERT_FALSE(checks.IsError) << checks.Body;
    // The reply keeps the order of the request, 5014 before 5012, and is not sorted by number.
    EXPECT_EQ(checks.Lines, (std::vector<std::string>{
                                "5014;1^3^1^Previous adverse reaction to: PENICILLIN (SEVERE) - AMOXICILLIN is in the "
                                "same drug class",
                                "5012;1^2^1^CRITICAL drug-drug interaction: WARFARIN and ASPIRIN - increased risk of "
                                "bleeding"}));
    // an aspirin stopped meanwhile no longer interacts
    host.store.Execute("UPDATE order_entry SET status = 'DISCONTINUED' WHERE ien = 5013");
    // The same order is asked about again with only the status of 5013 changed, so the check must
    // read the other orders as they stand now.
    EXPECT_TRUE(host.Call(Tallis, "QBWDXC SESSION", {L("100013"), M(Orders({"5012;1"}))}).Lines.empty());
    // Relies on the call just above, which found nothing and so left no monographs from the first
    // check.
    EXPECT_EQ(host.Call(Tallis, "QBCHECK ISMONO").Body, "0") << "the next checks replace the kept monographs";
}

TEST_F(OrderChecksHost, MonographsAreKeptPerUser) {
    host.Call(Tallis, "QBWDXC SESSION", {L("100013"), M(Orders({"5012;1"}))});
    EXPECT_EQ(host.Call(Tallis, "QBCHECK ISMONO").Body, "1");
    EXPECT_EQ(host.Call(Quiller, "QBCHECK ISMONO").Body, "0");
    EXPECT_TRUE(host.Call(Tallis, "QBCHECK GETMONO", {L("2")}).IsError);
    // Quiller deletes under his own name, which must leave what Tallis has kept.
    host.Call(Quiller, "QBCHECK DELMONO");
    EXPECT_EQ(host.Call(Tallis, "QBCHECK ISMONO").Body, "1");
}

TEST_F(OrderChecksHost, BadParametersAreAnsweredWithAnError) {
    struct Case {
        const char* name;
        std::vector<Param> params;
    } cases[] = {
        {"QBWDXC SESSION", {L("100013"), L("5012;1")}},                       // not a list
        {"QBWDXC SESSION", {L("100013"), M(Orders({"abc"}))}},
        {"QBWDXC SESSION", {L("100001"), M(Orders({"5012;1"}))}},             // another patient's order
        {"QBWDXC ACCEPT", {L("100013"), L("PSI"), L(""), L("11"), M({{"1", "x"}}), L(""), L("0")}},
        {"QBWDXC SAVECHK", {L("100013"), L("why"), M({{"\"QBCHECKS\",0", "a^b^2^c"}})}},   // no count
        {"QBWDXC SAVECHK", {L("100013"), L("why"), M({{"\"QBCHECKS\"", "2"}, {"\"QBCHECKS\",0", "a^b^2^c"}})}},
        {"QBWDXC SAVECHK", {L("100013"), L(std::string(81, 'r')), M({{"\"QBCHECKS\"", "0"}})}},
        {"QBWDXC DELORD", {L("5012;x")}},
        {"QBWD2 DEVINFO", {L("0"), L("E"), M(Orders({"5012;1"}))}},
        {"QBWD2 DEVINFO", {L("21"), L("EE"), M(Orders({"5012;1"}))}},
        {"QBWD2 DEVINFO", {L("21"), L("E"), M(Orders({"5012;1", "5005;1"}))}},   // two patients
        {"QBWD1 RVPRINT", {L("21"), L("5^4"), M(Orders({"5012;1"}))}},
        {"QBWD1 RVPRINT", {L("21"), L("99^^^"), M(Orders({"5012;1"}))}},
        {"QBWD1 SVONLY", {L("9999"), M(Orders({"5012;1"}))}},
        {"QBWDX CHANGE", {M(Orders({"5012;1^9999"})), L("100013"), L("0")}},
        {"QBWDX CHANGE", {M(Orders({"5012;1^21"})), L("100013"), L("2")}},
        {"QBWDX CHANGE", {M(Orders({"5005;1^21"})), L("100013"), L("0")}},
        {"QBUTL ISCLORD", {L("")}},
    };
    for (const Case& c : cases) EXPECT_TRUE(host.Call(Tallis, c.name, c.params).IsError) << c.name;
    // Refused calls must leave nothing behind: no job from the printing cases, and 5012 still at
    // location 11 although some of the cases asked to move it to 21.
    EXPECT_EQ(host.Value("SELECT COUNT(*) FROM print_job"), "0");
    EXPECT_EQ(host.Value("SELECT location_ien FROM order_entry WHERE ien = 5012"), "11");
}

TEST_F(OrderChecksHost, OrdersMoveToTheirLocationsAllOrNone) {
    EXPECT_EQ(host.Call(Tallis, "QBWDX1 PATWARD", {L("100013")}).Body, "1^11^3 NORTH MEDICINE");
    EXPECT_EQ(host.Call(Tallis, "QBWDX1 PATWARD", {L("100010")}).Body, "");   // an outpatient
    EXPECT_EQ(host.Call(Tallis, "QBUTL ISCLORD", {L("5015;1")}).Body, "1");
    EXPECT_EQ(host.Call(Tallis, "QBUTL ISCLORD", {L("5012;1")}).Body, "0");
    EXPECT_EQ(host.Call(Tallis, "QBIMO ISCLOC", {L("21")}).Body, "1");
    EXPECT_EQ(host.Call(Tallis, "QBIMO ISCLOC", {L("11")}).Body, "0");
    // The first entry is valid and only the second has a bad location. If entries were stored one
    // by one, 5012 would already be at 21 when the error came, which the next line rules out.
    EXPECT_TRUE(host.Call(Tallis, "QBWDX CHANGE", {M(Orders({"5012;1^21", "5014;1^x"})), L("100013"), L("1")}).IsError);
    EXPECT_EQ(host.Value("SELECT location_ien FROM order_entry WHERE ien = 5012"), "11");
    EXPECT_FALSE(host.Call(Tallis, "QBWDX CHANGE", {M(Orders({"5012;1^21", "5014;1^12"})), L("100013"), L("1")}).IsError);
    EXPECT_EQ(host.Value("SELECT location_ien FROM order_entry WHERE ien = 5012"), "21");
    EXPECT_EQ(host.Value("SELECT location_ien FROM order_entry WHERE ien = 5014"), "12");
}

class PrintSpoolHost : public OrderChecksHost {
protected:
    // Folder is static because it is called here before the base class, and so the object, has
    // been constructed.
    PrintSpoolHost() : OrderChecksHost({.PrintSpool = Folder().string()}) {}
    // Runs before the base class destroys the host. A folder that was never created is no error
    // for remove_all.
    ~PrintSpoolHost() override { std::filesystem::remove_all(Folder()); }
    static std::filesystem::path Folder() {
        // The process ID keeps test programs running at the same time out of each other's folder.
        return std::filesystem::temp_directory_path() / ("zelt-spool-" + std::to_string(::getpid()));
    }
    static std::string Read(const std::filesystem::path& file) {
        // A file that cannot be opened reads as empty text, so it shows up as a failed search in
        // the test and not as an exception.
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(PrintSpoolHost, EachJobIsAlsoATextFileNamedAfterItsDevice) {
    ASSERT_FALSE(host.Call(Tallis, "QBWD1 RVPRINT", {L("21"), L("5^^^"), M(Orders({"5012;1^E^X"}))}).IsError);
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(Folder())) files.push_back(entry.path().filename());
    // A directory is listed in no particular order, so the names are sorted before they are
    // compared.
    std::sort(files.begin(), files.end());
    // One call yields two jobs, and each file name ends in its job number: 1 for the chart, 2 for
    // the service copies.
    EXPECT_EQ(files, (std::vector<std::string>{"P-CLINIC-BLUE-1.txt", "SERVICE-COPIES-2.txt"}));
    const std::string chart = Read(Folder() / "P-CLINIC-BLUE-1.txt");
    EXPECT_NE(chart.find("Print job 1 (QBWD1 RVPRINT): CHART"), std::string::npos) << chart;
    EXPECT_NE(chart.find("Location: PRIMARY CARE BLUE"), std::string::npos) << chart;
    // Searching for the three lines as one string also checks that they follow each other directly
    // and how they are indented.
    EXPECT_NE(chart.find("Order 5012;1 for JESSUP,WILHELMINA\n  WARFARIN TAB 5MG\n  Give: 5MG PO QPM"),
              std::string::npos)
        << chart;
}

TEST(SigningHost, TheFactorsOfAnOrderAreAskedButNotThoseOfADiscontinue) {
    DemoDispatch host;
    host.store.LoadFixture("demo_review");
    host.store.Execute("UPDATE patient SET service_connected = 1 WHERE dfn = 100008");
    // Kept as a lambda so that exactly the same question is put before and after the change to
    // 5473.
    const auto ask = [&] {
        return host.Call(Tallis, "QBWDBA1 SCLST", {L("100008"), M(Orders({"5471;1", "5473;1"}))}).Lines;
    };
    const std::vector<std::string> asked = ask();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].rfind("5471;1^SC;", 0), 0u) << asked[0];
    host.store.Execute("UPDATE order_entry SET discontinue = 1, pending_dc = 1 WHERE ien = 5473");
    // The first order's line must come back unchanged, while the discontinued one is still listed,
    // now as a bare ID with no factors after it.
    EXPECT_EQ(ask(), (std::vector<std::string>{asked[0], "5473;1"}));
}

}  // namespace devserver::test
