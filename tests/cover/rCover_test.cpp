// The cover sheet's server calls and list shaping: details and their parameters, the active
// problems, the medication kinds and statuses, and one poll's sections.
#include <gtest/gtest.h>

#include "CoverFixture.h"
#include "broker/QBNet.h"
#include "cover/fCover.h"
#include "cover/rCover.h"
#include "meds/rMeds.h"
#include "session/uCore.h"

namespace zelt::test {
namespace {

using CoverCalls = CoverTest;

TEST_F(CoverCalls, TheProblemDetailGetsTheEncounterTimeInItsShortestDecimalForm) {
    SelectPatient(Ashford);
    // The date is a number: the year less 1700, month and day, then the time as a fraction.
    // 3261231.143 is Dec 31, 2026 at 14:30 with the last zero dropped, and it must be sent with
    // just those digits.
    Encounter->SetDateTime(3261231.143);
    FHost.On("QBWCV VISIT DETAIL", [](const devserver::Request&) { return devserver::Reply::Lines({"visit"}); });
    FHost.On("QBQQPL DETAIL", [](const devserver::Request&) { return devserver::Reply::Lines({"problem"}); });
    DetailGeneric(7001, "7001", "QBQQPL DETAIL");
    // The same routine with another call name sends the patient's ID alone, without the time, as
    // the visit check at the end shows.
    DetailGeneric(0, "V;8001", "QBWCV VISIT DETAIL");
    DetailProblem(7002);
    Encounter->SetDateTime(0);
    DetailProblem(7003);
    auto problems = CallsOf("QBQQPL DETAIL");
    ASSERT_EQ(problems.size(), 3u);
    EXPECT_EQ(Literals(problems[0]), (std::vector<std::string>{"100001^3261231.143", "7001", "7001"}));
    EXPECT_EQ(Literals(problems[1]), (std::vector<std::string>{"100001^3261231.143", "7002", ""}));
    // the problem detail sends the time also when there is none
    EXPECT_EQ(Literals(problems[2]), (std::vector<std::string>{"100001^0", "7003", ""}));
    auto visits = CallsOf("QBWCV VISIT DETAIL");
    ASSERT_EQ(visits.size(), 1u);
    EXPECT_EQ(Literals(visits[0]), (std::vector<std::string>{"100001", "0", "V;8001"}));
}

TEST_F(CoverCalls, APostingDetailWithoutAnIDSendsNothing) {
    SelectPatient(Ashford);
    // Comparing the number of calls before and after proves that the empty ID is answered without
    // asking the host.
    const size_t before = FHost.Calls().size();
    EXPECT_EQ(DetailPosting("").Count(), 0);
    EXPECT_EQ(FHost.Calls().size(), before);
    EXPECT_GT(DetailPosting("A").Count(), 0);
    EXPECT_EQ(FHost.Calls().back().Name, "QBQQAL LIST REPORT");
}

TEST_F(CoverCalls, ActiveProblemsAreMixedCaseWithTheirCodesInCapitals) {
    SelectPatient(Ashford);
    // Covers a code at the end, a code followed by another bracket, and no code at all. Only the
    // ICD brackets keep their capitals: "(REVIEWED)" becomes "(reviewed)".
    Answer("QBQQPL LIST", {"11^HYPERTENSION (ICD-10-CM I10)", "12^DIABETES MELLITUS (ICD-9-CM 250.00) (REVIEWED)",
                           "13^BACK PAIN"});
    rtl::TStringList problems;
    ListActiveProblems(&problems);
    EXPECT_EQ(Lines(&problems), (std::vector<std::string>{"11^Hypertension (ICD-10-CM I10)",
                                                          "12^Diabetes Mellitus (ICD-9-CM 250.00) (reviewed)",
                                                          "13^Back Pain"}));
    EXPECT_EQ(Literals(CallsOf("QBQQPL LIST").back())[1], "A");
}

// Group 2 is finished, 1 is waiting and 0 is everything else, the empty status included. Case is
// ignored but the whole text must match: "DISCONTINUED (EDIT)" is 2, while "DISCONTINUED BY" is 0.
TEST(MedStatus, FinishedAndWaitingStatusesInAnyCase) {
    struct Case {
        const char* status;
        int group;
    };
    const Case cases[] = {{"DONE", 2},         {"expired", 2},    {"DISCONTINUED (EDIT)", 2}, {"Renewed", 2},
                          {"REINSTATED", 2},   {"PENDING", 1},    {"non-verified", 1},        {"ACTIVE", 0},
                          {"", 0},             {"DISCONTINUED BY", 0}};
    for (const Case& c : cases) EXPECT_EQ(MedStatusGroup(c.status), c.group) << c.status;
}

TEST_F(CoverCalls, ActiveMedicationsByThePatientsKinds) {
    const std::vector<std::string> source = {
        "1R;O^WARFARIN^^ACTIVE",       "2U;I^HEPARIN^^ACTIVE",  "3U;I^B12 INJ^^ACTIVE^C",
        "4N;O^FISH OIL^^ACTIVE",       "5R;O^DIGOXIN^^DISCONTINUED", "6N;O^GARLIC^^DISCONTINUED",
        "7^NO KIND^^ACTIVE"};
    rtl::TStringList src;
    for (const std::string& line : source) src.Add(line);
    struct Case {
        const char* dfn;
        std::vector<std::string> want;
    };
    const Case cases[] = {
        // an outpatient: inpatient lines only when given in a clinic; finished statuses go; the
        // kept lines come in the reverse of the host's order. The whole line is mixed case last
        // (the detail call sends the ID in capitals again).
        {Galloway, {"4n;o^Non-Qz  Fish Oil^^Active", "3u;i^Clin Meds  B12 Inj^^Active^C", "1r;o^Warfarin^^Active"}},
        // an inpatient of an ordinary ward
        {Ashford, {"3u;i^Clin Meds  B12 Inj^^Active^C", "2u;i^Heparin^^Active"}},
        // an inpatient on a ward of service "D" sees both kinds, labelled
        {Tremayne,
         {"4n;o^Outpt - Non-Qz  Fish Oil^^Active", "3u;i^Inpt - Clin Meds  B12 Inj^^Active^C", "2u;i^Inpt - Heparin^^Active",
          "1r;o^Outpt - Warfarin^^Active"}},
    };
    for (const Case& c : cases) {
        // The patient must be selected first: ExtractActiveMeds is given only the two lists and
        // takes the kinds to keep from the current patient.
        SelectPatient(c.dfn);
        rtl::TStringList dest;
        ExtractActiveMeds(&dest, &src);
        EXPECT_EQ(Lines(&dest), c.want) << c.dfn;
    }
    rtl::TStringList finished;
    // The patient is still Tremayne, who sees both kinds, so this line is dropped for its status
    // alone. A list left with nothing gets one placeholder line with ID 0.
    finished.Add("5R;O^DIGOXIN^^EXPIRED");
    rtl::TStringList dest;
    ExtractActiveMeds(&dest, &finished);
    EXPECT_EQ(Lines(&dest), (std::vector<std::string>{"0^No active medications found"}));
}

TEST_F(CoverCalls, APollShapesEachSectionThatCameAndLeavesTheOthers) {
    SelectPatient(Galloway);
    // A line starting with ~ opens a section, and the lines under it lose their leading i. MEDS is
    // not in this reply, while LABS is there but empty; the two must end differently.
    Answer("QBWCV POLL", {"~PROB", "i1^ASTHMA (ICD-10-CM J45.909)", "~CWAD", "i4101^CRISIS NOTE^3261230.1",
                          "i4102^CLINICAL WARNING^2026 SUMMER", "~VITL", "iTMP^T^98.6 F^3261230.0815",
                          "~VSIT", "iA;1^3261201.09^CLINIC ONE^SEEN", "iA;2^3261215.1^CLINIC TWO^SEEN",
                          "~LABS", "~RMND", "i600^FLU SHOT^3261231^^2^1^1"});
    rtl::TStringList prob, cwad, meds, rmnd, labs, vitl, vsit;
    meds.Add("untouched");
    // Starts as true so that the false expected below can only have been set by the poll.
    bool done = true;
    ListAllBackGround(done, &prob, &cwad, &meds, &rmnd, &labs, &vitl, &vsit, "10.0.0.1", "0000ABCD");
    EXPECT_FALSE(done);
    EXPECT_EQ(Literals(CallsOf("QBWCV POLL").back()), (std::vector<std::string>{Galloway, "10.0.0.1", "0000ABCD"}));
    EXPECT_EQ(Lines(&prob), (std::vector<std::string>{"1^Asthma (ICD-10-CM J45.909)"}));
    // a date that does not convert keeps its text
    EXPECT_EQ(Lines(&cwad), (std::vector<std::string>{"4101^Crisis Note^Dec 30,26", "4102^Clinical Warning^2026 Summer"}));
    EXPECT_EQ(Lines(&meds), (std::vector<std::string>{"untouched"}));
    EXPECT_EQ(Lines(&vitl), (std::vector<std::string>{"TMP^T^98.6 F^Dec 30,26 08:15"}));
    // Visits come out in the reverse of the order sent, here the latest first, and keep their
    // time: 3261215.1 becomes Dec 15,26 10:00. The notes above show the day only, so 3261230.1 is
    // just Dec 30,26.
    EXPECT_EQ(Lines(&vsit), (std::vector<std::string>{"A;2^Dec 15,26 10:00^Clinic Two^Seen",
                                                      "A;1^Dec 01,26 09:00^Clinic One^Seen"}));
    EXPECT_EQ(Lines(&labs), (std::vector<std::string>{"0^No data found"}));
    EXPECT_EQ(Lines(&rmnd), (std::vector<std::string>{"600^FLU SHOT^3261231^^2^1^1"}));  // interactive: as sent
    // MEDS now comes, but empty, so the placeholder replaces the line that the first poll left
    // alone. Done=1 is what turns done to true.
    Answer("QBWCV POLL", {"~MEDS", "~Done=1"});
    ListAllBackGround(done, &prob, &cwad, &meds, &rmnd, &labs, &vitl, &vsit, "10.0.0.1", "0000ABCD");
    EXPECT_TRUE(done);
    EXPECT_EQ(Lines(&meds), (std::vector<std::string>{"0^No active medications found"}));
}

}  // namespace
}  // namespace zelt::test
