#include "broker/uNetPlace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "broker/ConnectFixture.h"
#include "platform/registry/Registry.h"

namespace zelt {
namespace {

using test::ConnectFixture;
using test::TFileSizeLimit;

// The user's list as stored: value name -> data.
std::map<std::string, std::string> StoredUserList() {
    std::map<std::string, std::string> values;
    rtl::TRegistry registry(rtl::HKEY_CURRENT_USER);
    if (!registry.OpenKeyReadOnly(std::string("\\") + ServerListKey)) return values;
    for (const std::string& name : registry.GetValueNames()) values[name] = registry.ReadString(name);
    return values;
}

struct HostLineCase {
    const char* line;
    bool parsed;
    const char* address;
    const char* title;
    const char* comment;
};

TEST(HostFileLine, SplitsAtAnyRunOfBlanksAndTabs) {
    const HostLineCase cases[] = {
        {"127.0.0.1\tlocalhost", true, "127.0.0.1", "localhost", ""},
        {"::1\t\tlocalhost ip6-localhost ip6-loopback", true, "::1",
         "localhost ip6-localhost ip6-loopback", ""},
        {"10.1.2.3   srv1   # lab box", true, "10.1.2.3", "srv1", " lab box"},
        {"127.0.0.5\tsrv1 # lab", true, "127.0.0.5", "srv1", " lab"},
        {"10.1.2.4 \t \t srv2", true, "10.1.2.4", "srv2", ""},
        {"  10.1.2.5 srv3  ", true, "10.1.2.5", "srv3", ""},     // the line is trimmed first
        {"10.1.2.6 srv4\r", true, "10.1.2.6", "srv4", ""},       // a file with CR LF line ends
        {"10.1.2.7 srv5#tight", true, "10.1.2.7", "srv5", "tight"},
        {"", false, "", "", ""},
        {" \t ", false, "", "", ""},
        {"# 10.0.0.1 commented", false, "", "", ""},
        {"   # indented comment", false, "", "", ""},
        {"lonelyname", false, "", "", ""},                     // no blank or tab: no name part
    };
    for (const auto& c : cases) {
        std::string address = "?", title = "?", comment = "?";
        ASSERT_EQ(ParseHostFileLine(c.line, address, title, comment), c.parsed) << c.line;
        if (!c.parsed) continue;
        EXPECT_EQ(address, c.address) << c.line;
        EXPECT_EQ(title, c.title) << c.line;
        EXPECT_EQ(comment, c.comment) << c.line;
    }
}

struct DisplayCase {
    const char* title;
    const char* ip;
    int port;
    const char* comment;
    const char* want;
};

TEST(NetPlace, DisplayTextShowsTheAddressAndCommentOnlyWhenPresent) {
    const DisplayCase cases[] = {
        {"BROKERSERVER", "", 9200, "", "BROKERSERVER, 9200"},
        {"lab", "10.0.0.7", 9300, "", "lab, 10.0.0.7, 9300"},
        {"srv1", "127.0.0.5", 0, " lab", "srv1, 127.0.0.5, 0,  lab"},
        {"srv2", "", 0, "note", "srv2, 0, note"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TNetPlace(c.title, c.ip, c.port, c.comment).DisplayText(), c.want);
}

TEST(NetPlace, SettersTrimTitleAndAddressAndMarkTheEntryModified) {
    TNetPlace place;
    EXPECT_FALSE(place.Modified());
    place.SetTitle("  lab \t");
    EXPECT_EQ(place.Title(), "lab");
    EXPECT_TRUE(place.Modified());

    const std::function<void(TNetPlace&)> setters[] = {
        [](TNetPlace& p) { p.SetIP(" 10.0.0.1 "); },
        [](TNetPlace& p) { p.SetPort(9200); },
        [](TNetPlace& p) { p.SetComment("x"); },
        [](TNetPlace& p) { p.SetSelected(true); },
    };
    for (const auto& set : setters) {
        place.SetModified(false);
        set(place);
        EXPECT_TRUE(place.Modified());
    }
    EXPECT_EQ(place.IP(), "10.0.0.1");
}

TEST(NetPlaceList, GetByIdxRefusesIndexesOutsideTheList) {
    TNetPlaceList list;
    list.Add(std::make_unique<TNetPlace>("a", "", 1));
    list.Add(std::make_unique<TNetPlace>("b", "", 2));
    EXPECT_EQ(list.GetByIdx(1).Title(), "b");
    for (int index : {-1, 2}) {
        try {
            list.GetByIdx(index);
            ADD_FAILURE() << "no error for index " << index;
        } catch (const rtl::EListError& e) {
            EXPECT_EQ(e.Message(), "NetPlaceList index out of bounds (" + std::to_string(index) + ")");
        }
    }
}

TEST(NetPlaceList, FindsTheFirstEntryWithExactlyTheTitle) {
    TNetPlaceList list;
    EXPECT_FALSE(list.Modified());
    list.Add(std::make_unique<TNetPlace>("lab", "", 1));
    list.Add(std::make_unique<TNetPlace>("LAB", "", 2));
    list.Add(std::make_unique<TNetPlace>("lab", "", 3));
    EXPECT_TRUE(list.Modified());
    EXPECT_EQ(list.FindTitle("lab"), 0);
    EXPECT_EQ(list.FindTitle("LAB"), 1);
    EXPECT_EQ(list.FindTitle("Lab"), -1);
    EXPECT_EQ(list.GetByTitle("LAB")->Port(), 2);
    EXPECT_EQ(list.GetByTitle("none"), nullptr);
}

class ServerListTest : public ConnectFixture {};

TEST_F(ServerListTest, ReadsTheHostsFileOfTheConfiguredFolder) {
    WriteHostFile(
        "# The hosts of this machine\n"
        "127.0.0.1\tlocalhost\n"
        "::1\t\tlocalhost ip6-localhost ip6-loopback\n"
        "\n"
        "10.1.2.3   srv1   # lab box\n");
    TNetPlaceList list;
    list.PopulateFromHostFile();
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.GetByIdx(0).DisplayText(), "localhost, 127.0.0.1, 0");
    EXPECT_EQ(list.GetByIdx(1).IP(), "::1");
    EXPECT_EQ(list.GetByIdx(2).DisplayText(), "srv1, 10.1.2.3, 0,  lab box");
    EXPECT_FALSE(list.Modified());
    EXPECT_FALSE(list.GetByIdx(0).Modified());
}

TEST_F(ServerListTest, AMissingHostsFileOrKeyGivesAnEmptyList) {
    TNetPlaceList list;
    list.Add(std::make_unique<TNetPlace>("old", "", 1));
    list.PopulateFromHostFile();
    EXPECT_EQ(list.Count(), 0);
    list.PopulateFromBrokerRegistry();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(BuildServerList()->Count(), 0);
}

TEST_F(ServerListTest, ReadsNamePortAndAddressFromTheUsersKey) {
    WriteValues(rtl::HKEY_CURRENT_USER, ServerListKey,
                {{"BROKERSERVER,9200", ""}, {"LAB,9300", "10.0.0.7"}, {"NOPORT", ""},
                 {"ODD,abc", "10.0.0.8"}});
    TNetPlaceList list;
    list.PopulateFromBrokerRegistry();
    ASSERT_EQ(list.Count(), 4);
    std::map<std::string, std::pair<std::string, int>> found;
    for (int i = 0; i < list.Count(); ++i)
        found[list.GetByIdx(i).Title()] = {list.GetByIdx(i).IP(), list.GetByIdx(i).Port()};
    EXPECT_EQ(found["BROKERSERVER"], std::make_pair(std::string(), 9200));
    EXPECT_EQ(found["LAB"], std::make_pair(std::string("10.0.0.7"), 9300));
    EXPECT_EQ(found["NOPORT"], std::make_pair(std::string(), 0));
    EXPECT_EQ(found["ODD"], std::make_pair(std::string("10.0.0.8"), 0));  // not a number
    EXPECT_FALSE(list.Modified());
}

TEST_F(ServerListTest, WritingReplacesTheWholeKeyAndClearsTheMarks) {
    WriteValues(rtl::HKEY_CURRENT_USER, ServerListKey, {{"GONE,9200", "10.9.9.9"}});
    TNetPlaceList list;
    list.Add(std::make_unique<TNetPlace>("BROKERSERVER", "", 9200));
    list.Add(std::make_unique<TNetPlace>("srv1", "10.1.2.3", 9300));
    list.WriteToBrokerRegistry();
    EXPECT_EQ(StoredUserList(), (std::map<std::string, std::string>{
                                    {"BROKERSERVER,9200", ""}, {"srv1,9300", "10.1.2.3"}}));
    EXPECT_FALSE(list.Modified());
    EXPECT_FALSE(list.GetByIdx(1).Modified());
}

TEST_F(ServerListTest, AFailedRewriteKeepsTheOldList) {
    WriteValues(rtl::HKEY_CURRENT_USER, ServerListKey,
                {{"BROKERSERVER,9200", ""}, {"LAB,9300", "10.0.0.7"}});
    const auto before = StoredUserList();
    TNetPlaceList list;
    list.Add(std::make_unique<TNetPlace>("NEW", "", 9400));
    {
        TFileSizeLimit limit;
        EXPECT_THROW(list.WriteToBrokerRegistry(), rtl::ERegistryException);
    }
    EXPECT_EQ(StoredUserList(), before);
    EXPECT_TRUE(list.Modified());  // nothing was written
    // Writing another setting of the user afterwards does not bring the failed list back.
    WriteValues(rtl::HKEY_CURRENT_USER, "Ostrel\\Signon", {{"SignonPos", "0"}});
    EXPECT_EQ(StoredUserList(), before);
    // and a later write goes through
    list.WriteToBrokerRegistry();
    EXPECT_EQ(StoredUserList(), (std::map<std::string, std::string>{{"NEW,9400", ""}}));
}

TEST_F(ServerListTest, MergeKeepsTheFirstHostsEntryPerTitleAndTakesRegistryPorts) {
    WriteHostFile(
        "10.1.2.3 srv1\n"
        "10.1.2.4 srv1\n"          // the same title again: dropped
        "10.1.2.5 lab # bench\n");
    WriteValues(rtl::HKEY_CURRENT_USER, ServerListKey,
                {{"lab,9300", ""}, {"BROKERSERVER,9200", ""}});
    auto list = BuildServerList();
    ASSERT_EQ(list->Count(), 3);
    EXPECT_EQ(list->GetByIdx(0).DisplayText(), "srv1, 10.1.2.3, 0");
    EXPECT_EQ(list->GetByIdx(1).DisplayText(), "lab, 10.1.2.5, 9300,  bench");  // one entry
    EXPECT_EQ(list->GetByIdx(2).DisplayText(), "BROKERSERVER, 9200");
}

TEST_F(ServerListTest, StartUpCheckWritesTheDefaultServerWhenNoListExists) {
    EXPECT_TRUE(VerifyOstrelServerRegistry());
    EXPECT_EQ(StoredUserList(), (std::map<std::string, std::string>{{"BROKERSERVER,9200", ""}}));
    TNetPlaceList list;
    list.PopulateFromBrokerRegistry();
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.GetByIdx(0).DisplayText(), "BROKERSERVER, 9200");
}

TEST_F(ServerListTest, StartUpCheckCopiesTheMachinesNamesWithoutAddresses) {
    WriteValues(rtl::HKEY_LOCAL_MACHINE, ServerListKey,
                {{"SITE,9200", "10.2.0.1"}, {"BACKUP,9201", "10.2.0.2"}});
    EXPECT_TRUE(VerifyOstrelServerRegistry());
    EXPECT_EQ(StoredUserList(),
              (std::map<std::string, std::string>{{"SITE,9200", ""}, {"BACKUP,9201", ""}}));
}

TEST_F(ServerListTest, StartUpCheckLeavesAnExistingListAlone) {
    WriteValues(rtl::HKEY_LOCAL_MACHINE, ServerListKey, {{"SITE,9200", ""}});
    WriteValues(rtl::HKEY_CURRENT_USER, ServerListKey, {{"MINE,9300", "10.0.0.1"}});
    EXPECT_TRUE(VerifyOstrelServerRegistry());
    EXPECT_EQ(StoredUserList(), (std::map<std::string, std::string>{{"MINE,9300", "10.0.0.1"}}));
}

TEST_F(ServerListTest, StartUpCheckAnswersFalseWhenTheListCannotBeWritten) {
    TFileSizeLimit limit;
    EXPECT_FALSE(VerifyOstrelServerRegistry());
}

}  // namespace
}  // namespace zelt
