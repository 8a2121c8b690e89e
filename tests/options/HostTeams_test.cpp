// The host's team procedures: the user's teams with who may leave which, the teams open for
// joining, members, and the refusals of a join or leave the user is not offered.
#include <gtest/gtest.h>

#include "OptionsFixture.h"
#include "options/rOptions.h"
#include "platform/rtl/SysUtils.h"
#include "session/rCore.h"

namespace zelt::test {
namespace {

class HostTeams : public OptionsTest {
protected:
    static std::vector<std::string> LinesOf(void (*Call)(rtl::TStrings*)) {
        rtl::TStringList lines;
        Call(&lines);
        std::vector<std::string> out;
        for (int i = 0; i < lines.Count(); ++i) out.push_back(lines[i]);
        return out;
    }
    bool Member(int Team) {
        return FHost.DataStore()
            .QueryValue("SELECT 1 FROM team_member WHERE team_ien = ?1 AND user_ien = 1201", {std::int64_t{Team}})
            .has_value();
    }
};

TEST_F(HostTeams, TheUsersTeamsSayWhichSheMayLeave) {
    EXPECT_EQ(LinesOf(rpcGetTeams), (std::vector<std::string>{"52^Green Team^P^^^^N", "41^Medicine Team A^Tm^^^^Y",
                                                              "47^Ward Rounds Team^Tm^^^^N"}));
    const auto all = LinesOf(rpcGetAllTeams);
    EXPECT_EQ(all.size(), 6u);  // with her three personal lists
    EXPECT_EQ(LinesOf(rpcGetTqwzTeams), std::vector<std::string>{"52^Green Team^E^^^^N"});
    EXPECT_EQ(LinesOf(rpcGetATeams).size(), 3u);
    rtl::TStringList members;
    rpcListUsersByTeam(&members, 47);
    EXPECT_EQ(members.Count(), 2);
    rpcListUsersByTqwzTeam(&members, 52);
    EXPECT_EQ(members.Count(), 2);
}

TEST_F(HostTeams, JoiningAndLeavingWhatIsOffered) {
    rpcAddList(42);
    EXPECT_TRUE(Member(42));
    rpcRemoveList(42);
    EXPECT_FALSE(Member(42));
    EXPECT_TRUE(FServerErrors.empty());
}

TEST_F(HostTeams, AJoinOrLeaveNotOfferedIsRefusedAndChangesNothing) {
    struct TCase {
        bool Join;
        int Team;
        bool MemberBefore;
    };
    const TCase cases[] = {
        {true, 47, true},    // not open for joining
        {true, 44, false},   // another user's personal list
        {true, 51, false},   // a primary-care team
        {false, 47, true},   // she may not leave it
        {false, 52, true},   // a primary-care team is never left here
        {false, 42, false},  // not on it
    };
    for (const TCase& c : cases) {
        FServerErrors.clear();
        EXPECT_THROW(c.Join ? rpcAddList(c.Team) : rpcRemoveList(c.Team), rtl::EAbort) << c.Team;
        EXPECT_EQ(FServerErrors.size(), 1u) << c.Team;
        EXPECT_EQ(Member(c.Team), c.MemberBefore) << c.Team;
    }
}

// Her primary-care team is among her teams (type P), so the teams page asks the team calls for
// it: they answer its patients and members; a personal list has no members.
TEST_F(HostTeams, APrimaryCareTeamAmongHerTeamsAnswersTheTeamCalls) {
    rtl::TStringList members, patients;
    rpcListUsersByTeam(&members, 52);
    EXPECT_EQ(members.Count(), 2);
    ListPtByTeam(&patients, 52);
    const std::string count =
        FHost.DataStore()
            .QueryValue("SELECT count(*) FROM patient WHERE primary_team_ien = 52 AND died_at IS NULL")
            .value_or("0");
    EXPECT_EQ(std::to_string(patients.Count()), count);
    EXPECT_GT(patients.Count(), 0);
    rpcListUsersByTeam(&members, 45);
    EXPECT_EQ(members.Count(), 0);
    EXPECT_TRUE(FServerErrors.empty());
    EXPECT_THROW(rpcListUsersByTeam(&members, 999), rtl::EAbort);
}

// The combination comes back with only its entry names in mixed case: the source word "TQWZ"
// and the IEN stay as the host sent them, so a page compares and saves the host's own words.
TEST_F(HostTeams, TheCombinationKeepsItsSourceWordsAndIsReplacedWhole) {
    std::vector<std::string> lines;
    for (rtl::TStrings& reply = rpcGetCombo(); static_cast<int>(lines.size()) < reply.Count();)
        lines.push_back(reply[static_cast<int>(lines.size())]);
    EXPECT_EQ(lines, (std::vector<std::string>{"Ward^3 North Medicine^11", "Clinic^Cardiology Clinic^23",
                                               "TQWZ^Green Team^52"}));
    rtl::TStringList saved;
    saved.Add("52^TQWZ");
    saved.Add("12^Ward");
    rpcSetCombo(&saved);
    lines.clear();
    for (rtl::TStrings& reply = rpcGetCombo(); static_cast<int>(lines.size()) < reply.Count();)
        lines.push_back(reply[static_cast<int>(lines.size())]);
    EXPECT_EQ(lines, (std::vector<std::string>{"TQWZ^Green Team^52", "Ward^4 South Surgery^12"}));
    rtl::TStringList none;
    rpcSetCombo(&none);
    EXPECT_EQ(rpcGetCombo().Count(), 0);

    rtl::TStringList wrong;
    wrong.Add("52^Tqwz");  // the word a whole-line mixed case would have made
    EXPECT_THROW(rpcSetCombo(&wrong), rtl::EAbort);
    wrong.Clear();
    wrong.Add("44^List");  // another user's personal list
    EXPECT_THROW(rpcSetCombo(&wrong), rtl::EAbort);
    EXPECT_EQ(FServerErrors.size(), 2u);
}

}  // namespace
}  // namespace zelt::test
