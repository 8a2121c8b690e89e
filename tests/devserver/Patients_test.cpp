// The session area's patient calls against the demo hospital: list sources and their default,
// identifier lookups, paging, the patient record, and who may open which record.
#include <gtest/gtest.h>

#include <set>

#include "DemoDispatch.h"
#include "devserver/store/WQDates.h"

namespace devserver {
namespace {

using namespace test;

// Calls the host's remote procedures by name as one of several demo users and compares each reply
// with fixed text or with an SQL count taken from the same store. GoogleTest builds a new fixture,
// and with it a new DemoDispatch, for each test, while the calls inside one test share that host.
// Order therefore matters within a test: saving a default, opening a patient, accepting a warning
// or making a list job changes what later calls answer. Replies are read as lines of
// caret-separated pieces, counted from 1.
class PatientCalls : public ::testing::Test {
protected:
    DemoDispatch host;

    // Gives the count as text. Callers compare it with std::to_string of a size, or convert it
    // first; std::stoi throws on text that is not a number, so the query has to yield one numeric
    // value.
    std::string Count(const std::string& sql) { return host.Value(sql); }
};

TEST_F(PatientCalls, TheDemoHospitalHasTheRecordsAClinicianExpects) {
    // Minimums stay true when demo patients are added, but the exact counts below do not: a second
    // patient with a died_at, for example, fails the test.
    EXPECT_GE(std::stoi(Count("SELECT COUNT(*) FROM patient")), 200);
    EXPECT_GE(std::stoi(Count("SELECT COUNT(*) FROM patient WHERE ward_ien IS NOT NULL")), 20);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM patient WHERE died_at IS NOT NULL"), "1");
    EXPECT_GE(std::stoi(Count("SELECT COUNT(*) FROM patient WHERE sensitive = 1")), 1);
    // NOT LIKE on a NULL is not true in SQL, so a patient without an ssn is not counted here; only
    // a filled ssn with another start is.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM patient WHERE ssn NOT LIKE '666%'"), "0");
    // GROUP BY 1, 2 means the two selected columns, ward and bed. SQL puts NULLs into one group,
    // so two patients on the same ward without a room_bed also count as a clash.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM (SELECT ward_ien, room_bed FROM patient WHERE ward_ien IS NOT NULL"
                    " GROUP BY 1, 2 HAVING COUNT(*) > 1)"),
              "0");   // no bed holds two patients
    // Today is worked out when the test runs, in local time, so the demo appointments have to be
    // laid out around the current day; fixed dates would soon fail this.
    EXPECT_GT(std::stoi(Count("SELECT COUNT(*) FROM appointment WHERE date(at) = date('now', 'localtime')")), 10);
    EXPECT_GT(std::stoi(Count("SELECT COUNT(*) FROM order_entry WHERE status = 'UNSIGNED'")), 3);
    EXPECT_GT(std::stoi(Count("SELECT COUNT(*) FROM document WHERE status <> 'COMPLETED'")), 1);
}

TEST_F(PatientCalls, DefaultSourceIsTheUsersSavedList) {
    // Two procedures report the same saved default: this one as number, name and kind, DFLTSRC as
    // the kind's letter alone. For a user with nothing saved, the first gives no lines and the
    // second an empty body; neither is an error.
    EXPECT_EQ(host.Call(Tallis, "QBQPT DEFAULT LIST SOURCE").Body, "11^3 NORTH MEDICINE^Ward");
    EXPECT_EQ(host.Call(Tallis, "QBWPT DFLTSRC").Body, "W");
    EXPECT_EQ(host.Call(Quiller, "QBQPT DEFAULT LIST SOURCE").Body, "41^MEDICINE TEAM A^Team/Personal");
    EXPECT_EQ(host.Call(Vanterpool, "QBQPT DEFAULT LIST SOURCE").Lines.size(), 0u);
    EXPECT_EQ(host.Call(Vanterpool, "QBWPT DFLTSRC").Body, "");
    EXPECT_EQ(host.Call(Tallis, "QBQPT DEFAULT LIST SORT").Body, "A");

    std::vector<std::string> ward = host.Call(Tallis, "QBQPT DEFAULT PATIENT LIST").Lines;
    // Ward 11 is the default shown for this user above, so the list must be exactly that ward's
    // patients. If the demo default moves to another ward, the number in this query has to move
    // too.
    EXPECT_EQ(std::to_string(ward.size()), Count("SELECT COUNT(*) FROM patient WHERE ward_ien = 11"));
    for (const std::string& line : ward) {
        EXPECT_EQ(PieceCount(line), 3u) << line;
        EXPECT_FALSE(PieceOf(line, 3).empty()) << "room-bed: " << line;
    }
}

// One save and its outcome. The item has four caret pieces: kind letter, entry number, date range
// (empty for kinds without one) and a label. In C^23^T;T+7^Clinic = ... the range runs from today
// to a week ahead.
struct SaveCase {
    const char* item;
    bool saved;
    // Left empty for refused items, where the test compares with the source read before the call
    // instead.
    const char* source;   // DEFAULT LIST SOURCE afterwards when saved
};

TEST_F(PatientCalls, SavingTheDefaultSourceChecksWhatItNames) {
    const SaveCase cases[] = {
        {"P^1212^^Provider = FAIRWEATHER,CALLUM", true, "1212^FAIRWEATHER,CALLUM^Provider"},
        {"S^2^^Specialty = CARDIOLOGY", true, "2^CARDIOLOGY^Specialty"},
        {"E^52^^TQWZ Team = GREEN TEAM", true, "52^GREEN TEAM^Primary Care Team"},
        {"C^23^T;T+7^Clinic = CARDIOLOGY CLINIC,  Next Week", true, "23^CARDIOLOGY CLINIC^Clinic"},
        {"W^23^^Ward = CARDIOLOGY CLINIC", false, ""},   // a clinic is no ward
        {"C^23^^Clinic = CARDIOLOGY CLINIC", false, ""},  // a clinic needs its range
        {"C^23^T;SOON^Clinic", false, ""},
        {"P^99999^^Provider = NOBODY", false, ""},
        {"Q^1^^", false, ""},
        {"T^43^^Team = TALLIS PERSONAL LIST", true, "43^TALLIS PERSONAL LIST^Team/Personal"},
    };
    // The cases build on each other, because a successful save stays in force for the next round.
    // After C^23 is saved, the refused W^23, C^23 without a range, P^99999 and Q^1 must all leave
    // 23^CARDIOLOGY CLINIC^Clinic in place, which is why the source is read again before each
    // save.
    for (const auto& c : cases) {
        std::string before = host.Call(Tallis, "QBQPT DEFAULT LIST SOURCE").Body;
        Result reply = host.Call(Tallis, "QBWPT SAVDFLT", {L(c.item)});
        EXPECT_EQ(!reply.IsError, c.saved) << c.item << ": " << reply.Body;
        // The expected kind is the host's own word, not the label's: the item labelled TQWZ Team
        // reads back as Primary Care Team.
        EXPECT_EQ(host.Call(Tallis, "QBQPT DEFAULT LIST SOURCE").Body, c.saved ? c.source : before) << c.item;
    }
    // The last case left list 43 as the default, so the empty reply after this save shows that A
    // really replaced it.
    EXPECT_EQ(host.Call(Tallis, "QBWPT SAVDFLT", {L("A")}).Body, "1");
    EXPECT_EQ(host.Call(Tallis, "QBQPT DEFAULT LIST SOURCE").Lines.size(), 0u);
}

TEST_F(PatientCalls, AClinicSavedForTodayOnlyWinsToday) {
    // The rest of the test reads back this default, so a refusal stops it here. Kind CT is
    // reported afterwards as an ordinary clinic, with the letter C.
    ASSERT_FALSE(host.Call(Tallis, "QBWPT SAVDFLT", {L("CT^24^T;T^Clinic = DIABETES CLINIC,  Today")}).IsError);
    EXPECT_EQ(host.Call(Tallis, "QBQPT DEFAULT LIST SOURCE").Body, "24^DIABETES CLINIC^Clinic");
    EXPECT_EQ(host.Call(Tallis, "QBWPT DFLTSRC").Body, "C");
    std::vector<std::string> today = host.Call(Tallis, "QBQPT DEFAULT PATIENT LIST").Lines;
    // The list has one line for each appointment, not each patient: someone booked twice today in
    // clinic 24 appears twice, and the query counts the same way.
    EXPECT_EQ(std::to_string(today.size()),
              Count("SELECT COUNT(*) FROM appointment WHERE clinic_ien = 24 AND date(at) = date('now', 'localtime')"));
    // Without this, a day with no appointments would let the loop below pass without checking a
    // line.
    EXPECT_FALSE(today.empty());
    for (const std::string& line : today) {
        // As a default list, clinic lines carry ten pieces, the last two naming the clinic and its
        // number. QBQPT CLINIC PATIENTS gives only eight for the same kind of list.
        EXPECT_EQ(PieceCount(line), 10u) << line;
        EXPECT_EQ(PieceOf(line, 9), "DIABETES CLINIC");
        EXPECT_EQ(PieceOf(line, 10), "24");
        EXPECT_TRUE(ParseWQ(PieceOf(line, 4))) << line;
    }
}

TEST_F(PatientCalls, ListsBySourceHoldTheirPatients) {
    // Each query restates in SQL who belongs to the list. The rules differ by source: a primary
    // care team leaves out the dead, specialty and provider lists take only patients on a ward,
    // and a provider counts as either attending or inpatient provider.
    struct {
        const char* procedure;
        std::vector<Param> params;
        std::string countSql;
    } cases[] = {
        {"QBWPT BYWARD", {L("13")}, "SELECT COUNT(*) FROM patient WHERE ward_ien = 13"},
        {"QBQPT TEAM PATIENTS", {L("41")}, "SELECT COUNT(*) FROM team_patient WHERE team_ien = 41"},
        {"QBQPT PTEAM PATIENTS", {L("53")},
         "SELECT COUNT(*) FROM patient WHERE primary_team_ien = 53 AND died_at IS NULL"},
        {"QBQPT SPECIALTY PATIENTS", {L("2")},
         "SELECT COUNT(*) FROM patient WHERE specialty_ien = 2 AND ward_ien IS NOT NULL"},
        {"QBQPT PROVIDER PATIENTS", {L("1210")},
         "SELECT COUNT(*) FROM patient WHERE ward_ien IS NOT NULL AND (attending_ien = 1210 OR"
         " inpatient_provider_ien = 1210)"},
        {"QBQPT CLINIC PATIENTS", {L("21"), L("T"), L("T")},
         "SELECT COUNT(*) FROM appointment WHERE clinic_ien = 21 AND date(at) = date('now', 'localtime')"},
        {"QBQPT CLINIC PATIENTS", {L("22"), L("T+7"), L("T-7")},   // ends given the wrong way round
         "SELECT COUNT(*) FROM appointment WHERE clinic_ien = 22 AND date(at) BETWEEN date('now', 'localtime',"
         " '-7 days') AND date('now', 'localtime', '+7 days')"},
    };
    for (const auto& c : cases) {
        Result reply = host.Call(Tallis, c.procedure, c.params);
        ASSERT_FALSE(reply.IsError) << c.procedure << ": " << reply.Body;
        EXPECT_EQ(std::to_string(reply.Lines.size()), Count(c.countSql)) << c.procedure;
        // Equal counts alone would also hold for two empty lists, so each source needs at least
        // one patient in the demo data.
        EXPECT_GT(reply.Lines.size(), 0u) << c.procedure;
        for (const std::string& line : reply.Lines) EXPECT_FALSE(PieceOf(line, 2).empty()) << line;
    }
    for (const std::string& line : host.Call(Tallis, "QBQPT CLINIC PATIENTS", {L("21"), L("T"), L("T")}).Lines) {
        EXPECT_EQ(PieceCount(line), 8u) << line;   // the chart appends the clinic as piece 9
        EXPECT_EQ(PieceOf(line, 3), "PRIMARY CARE BLUE");
    }
}

TEST_F(PatientCalls, SourceListsAndTheirRefusals) {
    // These totals are exact, so adding a ward, primary care team or specialty to the demo data
    // means changing them here.
    EXPECT_EQ(host.Call(Tallis, "QBQPT WARDS").Lines.size(), 4u);
    EXPECT_EQ(host.Call(Tallis, "QBQPT PTEAMPR").Lines.size(), 3u);
    EXPECT_EQ(host.Call(Tallis, "QBQPT SPECIALTIES").Lines.size(), 6u);
    // each user sees the shared team lists and his own personal lists only
    std::vector<std::string> hers = host.Call(Tallis, "QBQPT TEAMS").Lines;
    std::vector<std::string> his = host.Call(Quiller, "QBQPT TEAMS").Lines;
    // The search needs the whole line to match. This positive check gives the next one its worth:
    // if the line's form changed, the search in his lists would find nothing for the wrong reason,
    // but this one would fail.
    EXPECT_NE(std::find(hers.begin(), hers.end(), "43^TALLIS PERSONAL LIST"), hers.end());
    EXPECT_EQ(std::find(his.begin(), his.end(), "43^TALLIS PERSONAL LIST"), his.end());
    EXPECT_TRUE(host.Call(Quiller, "QBQPT TEAM PATIENTS", {L("43")}).IsError);
    EXPECT_TRUE(host.Call(Quiller, "QBWPT SAVDFLT", {L("T^43^^Team = TALLIS PERSONAL LIST")}).IsError);
    // The owner makes the same call that was refused above, which shows that the refusal hangs on
    // the user and not on the list number.
    EXPECT_FALSE(host.Call(Tallis, "QBQPT TEAM PATIENTS", {L("43")}).IsError);
    EXPECT_TRUE(host.Call(Tallis, "QBWPT BYWARD", {L("21")}).IsError);   // a clinic is no ward
    EXPECT_TRUE(host.Call(Tallis, "QBQPT CLINIC PATIENTS", {L("21"), L("T"), L("SOMEDAY")}).IsError);
    std::vector<std::string> ranges = host.Call(Tallis, "QBWPT CLINRNG").Lines;
    // The first piece has the start;end form that SAVDFLT takes as its range, so the order and
    // text of these entries matter to whoever passes one on.
    EXPECT_EQ(ranges.front(), "T;T^Today");
    EXPECT_EQ(ranges.back(), "S^Date Range...");
    EXPECT_EQ(host.Call(Tallis, "QBQPT DEFAULT CLINIC DATE RANG").Body, "T^T");
}

TEST_F(PatientCalls, LastFourAndFullIdentifierFindPatientsAndHideSensitiveOnes) {
    std::vector<std::string> ashfords = host.Call(Quiller, "QBWPT LAST5", {L("A4821")}).Lines;
    // The lines are indexed below, so a shorter reply has to stop the test here.
    ASSERT_EQ(ashfords.size(), 3u);
    EXPECT_EQ(PieceOf(ashfords[0], 2), "ASHFORD,MIRA J");
    EXPECT_EQ(PieceOf(ashfords[0], 3), "2580314");
    EXPECT_EQ(PieceOf(ashfords[0], 4), "666014821");
    // Without the initial, the four digits alone select. substr counts from 1, so in 666014821 the
    // characters from the sixth on are 4821.
    EXPECT_EQ(host.Call(Quiller, "QBWPT LAST5", {L("4821")}).Lines.size(),
              std::stoul(Count("SELECT COUNT(*) FROM patient WHERE substr(ssn, 6, 4) = '4821'")));
    // the nurse has not been let into the sensitive record, the physician holds the key
    std::string nurse = host.Call(Quiller, "QBWPT FULLSSN", {L("666010006")}).Line(0);
    // Only the birth date and the identifier are masked; the line itself still comes back, so the
    // patient can be found but not identified by number.
    EXPECT_EQ(PieceOf(nurse, 3), "*SENSITIVE*");
    EXPECT_EQ(PieceOf(nurse, 4), "*SENSITIVE*");
    EXPECT_EQ(PieceOf(host.Call(Tallis, "QBWPT FULLSSN", {L("666010006")}).Line(0), 4), "666010006");
    // One trailing p is accepted after the nine digits, while the X tried below is refused.
    EXPECT_EQ(PieceOf(host.Call(Tallis, "QBWPT FULLSSN", {L("666010014p")}).Line(0), 2), "KOWALCZYK,BARNABY");
    // Malformed input must be an error, not an empty result: too few digits, two letters, five
    // digits, a letter at the end, and nothing at all.
    for (const char* bad : {"482", "AB4821", "48211", "A482X", ""})
        EXPECT_TRUE(host.Call(Tallis, "QBWPT LAST5", {L(bad)}).IsError) << bad;
    for (const char* bad : {"66601000", "666-01-0006", "666010006X"})
        EXPECT_TRUE(host.Call(Tallis, "QBWPT FULLSSN", {L(bad)}).IsError) << bad;
}

TEST_F(PatientCalls, SimilarPatientsShareInitialAndLastFour) {
    Result similar = host.Call(Tallis, "VX CHK BS5 XREF ARRAY", {L("100002")});
    // One line for the flag and three for patients. The patient asked about, 100002, is among
    // them.
    ASSERT_EQ(similar.Lines.size(), 4u);
    EXPECT_EQ(similar.Line(0), "1");
    std::set<std::string> dfns;
    for (size_t i = 1; i < similar.Lines.size(); ++i) {
        EXPECT_EQ(PieceOf(similar.Line(i), 1), "1");
        EXPECT_EQ(PieceCount(similar.Line(i)), 5u);
        dfns.insert(PieceOf(similar.Line(i), 2));
    }
    // Three lines giving three different numbers also rules out a patient listed twice. The set
    // ignores the order of the lines.
    EXPECT_EQ(dfns, (std::set<std::string>{"100001", "100002", "100003"}));
    // A patient with no such namesake gets a plain 0, while an unknown patient number is an error.
    EXPECT_EQ(host.Call(Tallis, "VX CHK BS5 XREF ARRAY", {L("100016")}).Body, "0");
    EXPECT_TRUE(host.Call(Tallis, "VX CHK BS5 XREF ARRAY", {L("999999")}).IsError);
}

TEST_F(PatientCalls, AllPatientsPageForwardAndBackWithAliases) {
    std::vector<std::string> all;
    std::string start;
    // The loop ends at the first empty page. The limit of 20 pages, at most 880 lines of 44 each,
    // stops it if paging fails to move on; patients and aliases together have to stay below that.
    for (int page = 0; page < 20; ++page) {
        std::vector<std::string> lines = host.Call(Tallis, "QBWPT LIST ALL", {L(start), L("1")}).Lines;
        if (lines.empty()) break;
        EXPECT_LE(lines.size(), 44u);
        all.insert(all.end(), lines.begin(), lines.end());
        start = PieceOf(lines.back(), 1) + "^" + PieceOf(lines.back(), 2);   // as the chart pages on
    }
    size_t expected = std::stoul(Count("SELECT (SELECT COUNT(*) FROM patient) + (SELECT COUNT(*) FROM patient_alias)"));
    // Each alias adds a line of its own. A line repeated or skipped at a page edge changes the
    // total.
    EXPECT_EQ(all.size(), expected);
    EXPECT_TRUE(std::is_sorted(all.begin(), all.end(), [](const std::string& a, const std::string& b) {
        return PieceOf(a, 2) < PieceOf(b, 2);
    }));
    auto alias = std::find_if(all.begin(), all.end(), [](const std::string& l) { return PieceOf(l, 2) == "IVERSON,KAJ"; });
    ASSERT_NE(alias, all.end());
    // An alias line has the alias in piece 2, where the list is sorted, and the patient's real
    // name in piece 6.
    EXPECT_EQ(*alias, "100012^IVERSON,KAJ^^^^IVERSEN,KAJ");

    // a start key the chart makes from a typed name, and the end of the list backwards
    std::vector<std::string> fromM = host.Call(Tallis, "QBWPT LIST ALL", {L("MORCAMBD~"), L("1")}).Lines;
    // The tilde sorts after letters and commas, so MORCAMBD~ falls behind names starting MORCAMBD
    // and just before MORCAMBE: the typed name with its last letter lowered by one.
    EXPECT_EQ(PieceOf(fromM.at(0), 2), "MORCAMBE,ALISTAIR");
    std::vector<std::string> last = host.Call(Tallis, "QBWPT LIST ALL", {L(""), L("-1")}).Lines;
    ASSERT_EQ(last.size(), 44u);
    EXPECT_EQ(last.front(), all.back());   // nearest first
    std::vector<std::string> before = host.Call(Tallis, "QBWPT LIST ALL", {L("MORCAMBE,ALISTAIR"), L("-1")}).Lines;
    // The start key itself is left out when paging back, so the first line must come strictly
    // before it.
    EXPECT_LT(PieceOf(before.at(0), 2), "MORCAMBE,ALISTAIR");
    EXPECT_TRUE(host.Call(Tallis, "QBWPT LIST ALL", {L(""), L("0")}).IsError);
}

TEST_F(PatientCalls, ARestrictedUserWorksOnlyFromHisList) {
    // The list call takes a start key first and the lookups an identifier, hence the choice of
    // parameter. Building a std::string makes the comparison one of text and not of pointers.
    for (const char* procedure : {"QBWPT LIST ALL", "QBWPT LAST5", "QBWPT FULLSSN"})
        EXPECT_TRUE(host.Call(Halvorsen, procedure, {L(procedure == std::string("QBWPT LIST ALL") ? "" : "4821"), L("1")}).IsError)
            << procedure;
    // A list the user may not use gives an empty job name without an error, so callers have to
    // test the body.
    EXPECT_EQ(host.Call(Halvorsen, "QBQPT MAKE RPL", {L("41")}).Body, "");   // not her list
    std::string job = host.Call(Halvorsen, "QBQPT MAKE RPL", {L("44")}).Body;
    ASSERT_FALSE(job.empty());
    std::vector<std::string> lines = host.Call(Halvorsen, "QBQPT READ RPL", {L(job), L(""), L("1")}).Lines;
    EXPECT_EQ(std::to_string(lines.size()), Count("SELECT COUNT(*) FROM team_patient WHERE team_ien = 44"));
    // The job belongs to the user who made it; knowing its name does not let another user read it.
    EXPECT_TRUE(host.Call(Tallis, "QBQPT READ RPL", {L(job), L(""), L("1")}).IsError);   // not his job
    EXPECT_TRUE(host.Call(Tallis, "QBQPT MAKE RPL", {L("44")}).Body.empty());
    // inside the list, the record opens; outside it, it does not
    EXPECT_FALSE(host.Call(Halvorsen, "QBWPT SELECT", {L("100013")}).IsError);
    EXPECT_TRUE(host.Call(Halvorsen, "QBWPT SELECT", {L("100001")}).IsError);
    EXPECT_EQ(host.Call(Halvorsen, "QBWPT LAST5 RPL", {L("J0013")}).Lines.size(), 1u);
    EXPECT_TRUE(host.Call(Tallis, "QBWPT LAST5 RPL", {L("J0013")}).IsError);
    // This has to come after the calls that use the job, since the same READ RPL that worked above
    // is refused once it is gone.
    EXPECT_EQ(host.Call(Halvorsen, "QBQPT KILL RPL", {L(job)}).Body, "1");
    EXPECT_TRUE(host.Call(Halvorsen, "QBQPT READ RPL", {L(job), L(""), L("1")}).IsError);
}

TEST_F(PatientCalls, SelectGivesTheRecordOfAnInpatientAndAnOutpatient) {
    std::string inpatient = host.Call(Tallis, "QBWPT SELECT", {L("100001")}).Body;
    ASSERT_EQ(PieceCount(inpatient), 17u) << inpatient;
    struct {
        int piece;
        std::string want;
    } in[] = {{1, "ASHFORD,MIRA J"}, {2, "F"}, {3, "2580314"}, {4, "666014821"}, {5, "11"},
              {6, "3 NORTH MEDICINE"}, {7, "310-A"}, {8, "CA"}, {9, "0"}, {12, "1"}, {13, "30"},
              {14, "9990100001V000007"}, {16, "1"}, {17, "MEDICINE"},
              {10, StoreToWQ(host.Value("SELECT admitted_at FROM patient WHERE dfn = 100001"))}};
    // Piece 10 is compared with the stored admission time turned into the reply's date form, so it
    // holds wherever the demo data places the admission.
    for (const auto& c : in) EXPECT_EQ(PieceOf(inpatient, c.piece), c.want) << "piece " << c.piece;
    // Age grows with the calendar, so only a minimum is checked. Dates count years from 1700:
    // 2580314 is 14 March 1958, which makes 60 in 2018.
    EXPECT_GE(std::stoi(PieceOf(inpatient, 15)), 60);   // born 1958

    // This must stay the last successful SELECT before QBWPT TOP is read. The INPLOC and PRCARE
    // calls in between name other patients and must not change that list.
    std::string outpatient = host.Call(Tallis, "QBWPT SELECT", {L("100016")}).Body;
    for (int piece : {5, 6, 7, 10, 16, 17}) EXPECT_EQ(PieceOf(outpatient, piece), "") << "piece " << piece;
    EXPECT_EQ(host.Call(Tallis, "QBWPT INPLOC", {L("100016")}).Body, "0^^");
    EXPECT_EQ(host.Call(Tallis, "QBWPT INPLOC", {L("100001")}).Body, "11^3 NORTH MEDICINE^MEDICINE");
    // An unfilled role keeps its place as an empty piece: the fifth here, the third and the sixth
    // for patient 100019.
    EXPECT_EQ(host.Call(Tallis, "QBWPT1 PRCARE", {L("100001")}).Body,
              "GREEN TEAM^TALLIS,MAREN^TALLIS,MAREN^NAKASHIMA,RIO^^RASK,HELENA");
    EXPECT_EQ(host.Call(Tallis, "QBWPT1 PRCARE", {L("100019")}).Body,
              "BLUE TEAM^FAIRWEATHER,CALLUM^^NAKASHIMA,RIO^BELLWETHER,SOREN^");
    // the last patient opened heads the user's own short list
    EXPECT_EQ(host.Call(Tallis, "QBWPT TOP").Lines, (std::vector<std::string>{"100016^MORCAMBE,ALISTAIR"}));
    EXPECT_TRUE(host.Call(Tallis, "QBWPT SELECT", {L("999999")}).IsError);
}

TEST_F(PatientCalls, IdentificationVisitsAndDeath) {
    EXPECT_EQ(host.Call(Quiller, "QBWPT ID INFO", {L("100008")}).Body,
              "666010008^2660823^M^Y^70^2 WEST CARDIAC CARE^207-1^EVERSHED,CORMAC");
    // Masking covers the first two pieces only; sex and name stay readable for a user who has not
    // accepted the warning.
    EXPECT_EQ(host.Call(Quiller, "QBWPT ID INFO", {L("100006")}).Body,
              "*SENSITIVE*^*SENSITIVE*^F^Y^^^^DARROW,PENELOPE");
    EXPECT_EQ(host.Call(Tallis, "QBWPT DIEDON", {L("100005")}).Body,
              StoreToWQ(host.Value("SELECT died_at FROM patient WHERE dfn = 100005")));
    EXPECT_EQ(host.Call(Tallis, "QBWPT DIEDON", {L("100016")}).Body, "");
    EXPECT_EQ(host.Call(Tallis, "QZFCTFU CONVERT ICN TO DFN", {L("9990100013V000091")}).Body, "100013");
    // An unknown identifier is answered with -1 in the first piece and not as an error.
    EXPECT_EQ(PieceOf(host.Call(Tallis, "QZFCTFU CONVERT ICN TO DFN", {L("1")}).Body, 1), "-1");
    EXPECT_EQ(host.Call(Tallis, "QBWPT ENCTITL", {L("100001"), L("11"), L("1201")}).Body,
              "3 NORTH MEDICINE^3N^310-A^TALLIS,MAREN");
    // With a clinic and provider 0, the room-bed and provider pieces stay empty, although this
    // patient has a bed on ward 11.
    EXPECT_EQ(host.Call(Tallis, "QBWPT ENCTITL", {L("100001"), L("22"), L("0")}).Body, "PRIMARY CARE GREEN^PCG^^");

    std::vector<std::string> visits =
        host.Call(Tallis, "QBWCV VST", {L("100016"), L("2000101"), L("3991231"), L("1")}).Lines;
    ASSERT_EQ(visits.size(), 2u);
    // The first piece is itself divided by semicolons, so it is split with that separator.
    EXPECT_EQ(PieceOf(visits[0], 1, ';'), "A");
    EXPECT_EQ(PieceOf(visits[0], 3), "PRIMARY CARE GREEN");
    EXPECT_EQ(PieceOf(visits[0], 4), "CHECKED OUT");
    EXPECT_EQ(PieceOf(visits[1], 3), "DIABETES CLINIC");
    std::vector<std::string> stays = host.Call(Tallis, "QBWPT ADMITLST", {L("100008")}).Lines;
    ASSERT_GE(stays.size(), 1u);
    EXPECT_EQ(PieceOf(stays[0], 3), "2 WEST CARDIAC CARE");
    EXPECT_TRUE(ParseWQ(PieceOf(stays[0], 1)));
    // This call takes dates only in numeric form. Relative ones such as T-30 are refused, unlike
    // in QBQPT CLINIC PATIENTS, which accepts T-7.
    EXPECT_TRUE(host.Call(Tallis, "QBWCV VST", {L("100016"), L("T-30"), L("T"), L("1")}).IsError);
}

struct AccessCase {
    const char* user;
    const char* dfn;
    const char* status;
    bool opensBefore;   // SELECT before any warning was accepted
    bool opensAfter;    // after the bulletin
};

TEST_F(PatientCalls, SensitiveAndOwnRecordsOpenOnlyAsTheRulesSay) {
    const AccessCase cases[] = {
        {Quiller, "100016", "0", true, true},
        {Tallis, "100006", "1", true, true},      // holds the sensitive-records key: a warning only
        {Quiller, "100006", "2", false, true},    // must accept the warning, which is logged
        {Quiller, "100007", "3", false, false},   // his own record
        {Tallis, "100007", "1", true, true},      // a member of staff's record is sensitive to others
        {Quiller, "999999", "-1", false, false},
    };
    // Each user and patient pair occurs once, so no case inherits its own acceptance. The
    // physician's bulletin for 100006 comes before the nurse's case and must not open the record
    // for him: access is kept per user.
    for (const auto& c : cases) {
        Result check = host.Call(c.user, "VX SENSITIVE RECORD ACCESS", {L(c.dfn)});
        ASSERT_FALSE(check.IsError) << check.Body;
        EXPECT_EQ(check.Line(0), c.status) << c.user << " " << c.dfn;
        // Statuses 1 to 3 carry warning text after the first line; 0 and -1 stand alone.
        EXPECT_EQ(check.Lines.size() > 1, std::string(c.status) != "0" && std::string(c.status) != "-1");
        EXPECT_EQ(!host.Call(c.user, "QBWPT SELECT", {L(c.dfn)}).IsError, c.opensBefore) << c.user << " " << c.dfn;
        // The reply is not checked, because what counts is whether SELECT and PRCARE open the
        // record afterwards.
        host.Call(c.user, "VX SENSITIVE RECORD BULLETIN", {L(c.dfn)});
        EXPECT_EQ(!host.Call(c.user, "QBWPT SELECT", {L(c.dfn)}).IsError, c.opensAfter) << c.user << " " << c.dfn;
        EXPECT_EQ(!host.Call(c.user, "QBWPT1 PRCARE", {L(c.dfn)}).IsError, c.opensAfter) << c.user << " " << c.dfn;
    }
    // A bulletin on one's own record neither opens it nor leaves an entry, whereas the accepted
    // one for 100006 is logged exactly once.
    EXPECT_EQ(host.Value("SELECT COUNT(*) FROM sensitive_access WHERE user_ien = 1202 AND dfn = 100007"), "0");
    EXPECT_EQ(host.Value("SELECT COUNT(*) FROM sensitive_access WHERE user_ien = 1202 AND dfn = 100006"), "1");
    // once let in, the nurse sees the identifiers too; his own stay hidden
    EXPECT_EQ(PieceOf(host.Call(Quiller, "QBWPT ID INFO", {L("100006")}).Body, 1), "666010006");
    EXPECT_EQ(PieceOf(host.Call(Quiller, "QBWPT ID INFO", {L("100007")}).Body, 1), "*SENSITIVE*");
}

TEST_F(PatientCalls, FlagsCombatServiceNoticesAndOtherSites) {
    EXPECT_EQ(host.Call(Tallis, "QBPRF HASFLG", {L("100001")}).Lines, (std::vector<std::string>{"701^BEHAVIORAL^1"}));
    EXPECT_EQ(host.Call(Tallis, "QBPRF HASFLG", {L("100015")}).Lines.size(), 2u);
    EXPECT_EQ(host.Call(Tallis, "QBPRF HASFLG", {L("100016")}).Lines.size(), 0u);
    EXPECT_EQ(host.Call(Tallis, "QBPRF TRIGGER POPUP", {L("100001")}).Body, "1");
    EXPECT_EQ(host.Call(Tallis, "QBPRF TRIGGER POPUP", {L("100015")}).Body, "0");   // category II only
    std::vector<std::string> text = host.Call(Tallis, "QBPRF GETFLG", {L("100001"), L("701")}).Lines;
    ASSERT_GT(text.size(), 4u);
    EXPECT_NE(text[0].find("BEHAVIORAL"), std::string::npos);
    // Flag 701 exists, but the patient must match as well; a mismatch gives no lines instead of an
    // error.
    EXPECT_EQ(host.Call(Tallis, "QBPRF GETFLG", {L("100016"), L("701")}).Lines.size(), 0u);   // another's flag

    std::vector<std::string> combat = host.Call(Tallis, "QB GET COMBAT VET", {L("100008")}).Lines;
    ASSERT_EQ(combat.size(), 5u);
    EXPECT_EQ(combat[0], "Service Branch^ARMY");
    EXPECT_EQ(PieceOf(combat[1], 2), "ELIGIBLE");
    EXPECT_EQ(PieceCount(PieceOf(combat[3], 2), '/'), 3u);
    EXPECT_EQ(combat[4], "OEF: 04/2010 - 02/2011");
    EXPECT_EQ(host.Call(Tallis, "QB GET COMBAT VET", {L("100016")}).Body, "NOTCV");

    std::vector<std::string> legacy = host.Call(Tallis, "QBWPT LEGACY", {L("100010")}).Lines;
    ASSERT_EQ(legacy.size(), 3u);
    EXPECT_EQ(legacy[0], "1");
    EXPECT_EQ(host.Call(Tallis, "VX CHK PAT/DIV MEANS TEST", {L("100010")}).Line(1), "MEANS TEST REQUIRED");
    EXPECT_EQ(host.Call(Tallis, "QBWPT LEGACY", {L("100016")}).Lines.size(), 0u);

    std::vector<std::string> sites = host.Call(Tallis, "QBWTAZQ FACLIST", {L("100008")}).Lines;
    ASSERT_EQ(sites.size(), 2u);
    EXPECT_EQ(PieceOf(sites[0], 2), "ALDER CROSSING MEDICAL CENTER");
    EXPECT_EQ(PieceOf(sites[0], 5), "1");
    EXPECT_TRUE(ParseWQ(PieceOf(sites[0], 3)));
    EXPECT_EQ(PieceOf(host.Call(Tallis, "QBWTAZQ FACLIST", {L("100016")}).Body, 1), "-1");
    EXPECT_EQ(host.Call(Tallis, "QBWTAZQ CHECKLINK").Body, "1");
    // Searching backwards from position 0 can only match at the start, so this tests the prefix.
    EXPECT_EQ(host.Call(Tallis, "QBWTAZQ WEBADDR", {L("100008")}).Body.rfind("https://", 0), 0u);
    std::vector<std::string> care = host.Call(Tallis, "QBWPT1 PCDETAIL", {L("100001")}).Lines;
    EXPECT_NE(care.at(0).find("GREEN TEAM"), std::string::npos);
}

TEST_F(PatientCalls, PersonsPlacesAndDevicesPage) {
    std::vector<std::string> providers = host.Call(Tallis, "QBWU NEWPERS", {L(""), L("1"), L("PROVIDER")}).Lines;
    // A single reply is compared with the full count, so the active providers in the demo data
    // have to fit into one reply.
    EXPECT_EQ(std::to_string(providers.size()),
              Count("SELECT COUNT(*) FROM person_key k JOIN user_account u ON u.ien = k.user_ien"
                    " WHERE k.key_name = 'PROVIDER' AND u.inactive = 0"));
    // The sixth parameter asks for inactive people too; the empty ones before it only hold their
    // places.
    std::vector<std::string> everyone =
        host.Call(Tallis, "QBWU NEWPERS", {L(""), L("1"), L(""), L(""), L(""), L("1")}).Lines;
    auto has = [](const std::vector<std::string>& lines, const std::string& name) {
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return PieceOf(l, 2) == name; });
    };
    EXPECT_TRUE(has(everyone, "GRIMSHAW,ODELL"));   // retired, shown when asked for
    EXPECT_FALSE(has(host.Call(Tallis, "QBWU NEWPERS", {L(""), L("1")}).Lines, "GRIMSHAW,ODELL"));
    // persons of a class on a date: the hospitalist began in 2019
    EXPECT_FALSE(has(host.Call(Tallis, "QBWU NEWPERS", {L(""), L("1"), L(""), L("3180101")}).Lines, "RASK,HELENA"));
    // 3180101 is 1 January 2018 and 3200101 the same day in 2020, one on each side of the start in
    // 2019.
    EXPECT_TRUE(has(host.Call(Tallis, "QBWU NEWPERS", {L(""), L("1"), L(""), L("3200101")}).Lines, "RASK,HELENA"));
    std::vector<std::string> cosigners =
        host.Call(Tallis, "QBWU2 COSIGNER", {L(""), L("1"), L("3240101"), L("3"), L("0")}).Lines;
    EXPECT_TRUE(has(cosigners, "ASHDOWN,PERCIVAL"));
    EXPECT_FALSE(has(cosigners, "TALLIS,MAREN"));    // never herself
    EXPECT_FALSE(has(cosigners, "NAKASHIMA,RIO"));   // not a physician

    // These totals are exact and the lists overlap, so adding one location to the demo data can
    // change several of them.
    EXPECT_EQ(host.Call(Tallis, "QBWU CLINLOC", {L(""), L("1")}).Lines.size(), 8u);   // the closed one is left out
    EXPECT_EQ(host.Call(Tallis, "QBWU INPLOC", {L(""), L("1")}).Lines.size(), 4u);
    EXPECT_EQ(host.Call(Tallis, "QBWU HOSPLOC", {L(""), L("1")}).Lines.size(), 15u);
    EXPECT_EQ(host.Call(Tallis, "QBWU1 NEWLOC", {L(""), L("1")}).Lines.size(), 12u);
    EXPECT_EQ(host.Call(Tallis, "QBWU CLINLOC", {L("M"), L("1")}).Line(0), "25^MENTAL HEALTH CLINIC");
    std::vector<std::string> devices = host.Call(Tallis, "QBWU DEVICE", {L(""), L("1")}).Lines;
    ASSERT_EQ(devices.size(), 6u);
    EXPECT_EQ(devices[0], "1;P-3N-NURSES^P-3N-NURSES^3 North nurses' station^80^66");
    EXPECT_EQ(devices[2], "3;P-CCU-DESK^P-CCU-DESK^Cardiac care desk^132^66");
}

TEST_F(PatientCalls, ThePatientSharedByAWorkstationIsRecorded) {
    EXPECT_EQ(host.Call(Tallis, "QBWPT SHARE", {L("127.0.0.1"), L("0001A2B3"), L("100001")}).Body, "1");
    EXPECT_EQ(host.Call(Tallis, "QBWPT SHARE", {L("127.0.0.1"), L("0001A2B3"), L("100013")}).Body, "1");
    // The second share for the same address must take the place of the first, so 100013 is read
    // back and not 100001.
    EXPECT_EQ(host.Value("SELECT dfn FROM shared_patient WHERE address = '127.0.0.1'"), "100013");
    // Each set breaks one rule: an address of three parts, a part above 255, a handle of five
    // digits instead of eight, and a G, which is no hexadecimal digit.
    for (const auto& params : {std::vector<Param>{L("127.0.0"), L("0001A2B3"), L("100001")},
                               std::vector<Param>{L("127.0.0.300"), L("0001A2B3"), L("100001")},
                               std::vector<Param>{L("127.0.0.1"), L("1A2B3"), L("100001")},
                               std::vector<Param>{L("127.0.0.1"), L("0001A2BG"), L("100001")}})
        EXPECT_TRUE(host.Call(Tallis, "QBWPT SHARE", params).IsError) << params[0].Value << " " << params[1].Value;
}

}  // namespace
}  // namespace devserver
