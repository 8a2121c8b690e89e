// The discharge-summary calls against the in-process host: what they send, in which order, and
// how they read the replies.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "DCSummFixture.h"
#include "dcsumm/rDCSumm.h"
#include "foundation/QBFn.h"
#include "platform/rtl/Strings.h"
#include "session/uCore.h"

namespace zelt::test {
namespace {

// Pins down the exact text of the requests and the values read from the replies. Answer sets the
// reply a named call gets, Sent returns the requests recorded so far in call order, and ForgetSent
// empties that record so that a later comparison starts clean. Query looks into the host's store,
// which shows that a request also had its effect there. Titles and preferences are kept after the
// first load, so a test that changes their reply calls FinalizeDCSumm first.
class DCSummCalls : public DCSummTest {};

TEST_F(DCSummCalls, TitlesComeWithTheirSeparatorRowsOnlyWhenThereAreAny) {
    rtl::TStringList titles;
    ListDCSummTitlesShort(&titles);
    ASSERT_EQ(titles.Count(), 5);
    EXPECT_EQ(titles[0], "2001^DISCHARGE SUMMARY");
    // Rows with the number 0 are not titles: a line of 72 underscores and then a blank row set the
    // short list apart.
    EXPECT_EQ(titles[3], "0^" + std::string(72, '_'));
    EXPECT_EQ(titles[4], "0^ ");
    EXPECT_EQ(DfltDCSummTitle(), 2001);
    // One request serves both the list and the default title, because the loaded titles are kept
    // between calls.
    EXPECT_EQ(Sent(), (Lines{"DNX PERSONAL TITLE LIST(1201,244)"}));

    // Without this the titles already loaded would be used again and the empty reply never read.
    FinalizeDCSumm();
    Answer("DNX PERSONAL TITLE LIST", {});
    rtl::TStringList none;
    ListDCSummTitlesShort(&none);
    EXPECT_EQ(none.Count(), 0);
    EXPECT_EQ(DfltDCSummTitle(), 0);
}

TEST_F(DCSummCalls, PreferencesTakeThePatientsAttendingAsDefaultCosigner) {
    EXPECT_EQ(ReturnMaxDCSumms(), 100) << "no maximum set";
    const TDCSummPrefs& prefs = DCSummPrefs();
    EXPECT_EQ(prefs.DfltCosigner, 1211);
    EXPECT_EQ(prefs.DfltCosignerName, "OSTROVA,LENKA");
    EXPECT_TRUE(prefs.AskCosigner);
    FinalizeDCSumm();
    Answer("DNX GET PERSONAL PREFERENCES", {"1201^11^R^A^^^^0^^25"});
    // The maximum is the tenth ^-piece of the reply, here 25; the first reply had none, which gave
    // 100.
    EXPECT_EQ(ReturnMaxDCSumms(), 25);
    EXPECT_TRUE(DCSummPrefs().SortAscending);
}

TEST_F(DCSummCalls, TheListAsksForTheClassWithNineParameters) {
    rtl::TStringList lines;
    ListSummsForTree(&lines, 0, 0, 0, 0, 0, false);
    EXPECT_TRUE(Sent().empty()) << "no call for context 0";
    ListSummsForTree(&lines, 2, 0, 0, 0, 0, true);
    // The context 2 goes second, the four zero arguments follow 100004, and the ascending flag
    // travels as A.
    EXPECT_EQ(Sent(), (Lines{"DNX DOCUMENTS BY CONTEXT(244,2,100004,0,0,0,0,A,1)"}));
    ASSERT_EQ(lines.Count(), 1);
    EXPECT_EQ(Piece(lines[0], '^', 1), "4802");
}

TEST_F(DCSummCalls, ASavedContextWithAStatusOutsideOneToFiveReadsAsAllSigned) {
    // 0 and 6 lie just outside the range on either side; x and the empty string are not numbers at
    // all.
    for (const char* status : {"0", "6", "x", ""}) {
        Answer("QBWDNX GET DCSUMM CONTEXT", {std::string(";;") + status + ";;0;0;R;0;0;;;"});
        const TDNXContext context = GetCurrentDCSummContext();
        EXPECT_EQ(context.Status, "1") << status;
        EXPECT_EQ(context.WQBeginDate, 0);
        EXPECT_TRUE(context.Changed);
    }
    TDNXContext saved;
    saved.Status = "2";
    saved.MaxDocs = 50;
    saved.ListAscending = true;
    ForgetSent();
    SaveCurrentDCSummContext(saved);
    // Status is the third ;-piece, the maximum the fifth and the ascending flag the eighth, sent
    // as 1. Empty pieces keep their separators, since the position alone tells what a piece means.
    EXPECT_EQ(Sent(), (Lines{"QBWDNX SAVE DCSUMM CONTEXT(;;2;;50;0;;1;0;;;)"}));
}

TEST_F(DCSummCalls, AnEditRecordReadsItsFieldsAndText) {
    TEditDCSummRec rec;
    GetDCSummForEdit(rec, 4802);
    EXPECT_EQ(rec.Title, 2001);
    EXPECT_EQ(rec.Dictator, 1201);
    EXPECT_EQ(rec.Attending, 1211);
    EXPECT_EQ(rec.AttendingName, "OSTROVA,LENKA");
    EXPECT_EQ(rec.Cosigner, 1211);
    EXPECT_EQ(rec.Urgency, "R");
    EXPECT_EQ(rec.LocationName, "4 SOUTH SURGERY");
    EXPECT_GT(rec.AdmitDateTime, 0);
    EXPECT_GT(rec.DischargeDateTime, rec.AdmitDateTime);
    ASSERT_TRUE(rec.Lines);
    EXPECT_EQ(rec.Lines->size(), 2u);

    Answer("DNX LOAD RECORD FOR EDIT", {".01^2001^DISCHARGE SUMMARY"});
    // The record still holds dictator 1201 and two lines from the first load, so this also shows
    // that a load clears what the reply leaves out.
    GetDCSummForEdit(rec, 4802);
    EXPECT_EQ(rec.Dictator, 0) << "a field missing from the reply";
    ASSERT_TRUE(rec.Lines);
    EXPECT_TRUE(rec.Lines->empty()) << "no $TXT, no text";
}

TEST_F(DCSummCalls, ActionsOnNoDocumentNeedNoCall) {
    TActionRec sts;
    ActOnDCDocument(sts, 0, "SIGNATURE");
    EXPECT_TRUE(sts.Success);
    EXPECT_TRUE(Sent().empty());
    ActOnDCDocument(sts, 4802, "EDIT RECORD");
    EXPECT_TRUE(sts.Success);
    EXPECT_EQ(Sent(), (Lines{"DNX AUTHORIZATION(4802,EDIT RECORD)"}));
}

TEST_F(DCSummCalls, TheAttendingRuleOfTheCosigner) {
    Answer("DNX UPDATE RECORD", {"4806"});
    ChangeAttending(4806, 1201);
    ChangeAttending(4806, 1211);
    // Attending 1201 goes out with an empty 1208 and 1506=0, while 1211 is sent as 1208 too, with
    // 1506=1.
    EXPECT_EQ(Sent(), (Lines{"DNX UPDATE RECORD(4806,{1209=1201;1208=;1506=0})",
                             "DNX UPDATE RECORD(4806,{1209=1211;1208=1211;1506=1})"}));
}

// A date-time of the store ("YYYY-MM-DD HH:MM:SS") as the host's date-time text: the demo's stays
// are dated back from today.
std::string HostDateTime(const std::string& StoreText) {
    int y = 0, m = 0, d = 0, hour = 0, minute = 0;
    // The seconds are left unread, as the host text built here stops at minutes.
    std::sscanf(StoreText.c_str(), "%d-%d-%d %d:%d", &y, &m, &d, &hour, &minute);
    char text[32];
    // Years count from 1700, so 2026-09-11 11:10 becomes 3260911.1110, and 3260911.111 once the
    // trailing zero is gone.
    std::snprintf(text, sizeof text, "%d%02d%02d.%02d%02d", y - 1700, m, d, hour, minute);
    std::string out = text;
    while (out.back() == '0') out.pop_back();
    // Midnight leaves a bare point: 3260910.0000 shrinks to "3260910." and then to 3260910. The
    // point has stopped the loop before the day's own zero.
    if (out.back() == '.') out.pop_back();
    return out;
}

TEST_F(DCSummCalls, CreateAddendumAndUpdateSendTheirFieldsInOrder) {
    // his first stay's admission
    const std::string admitted = HostDateTime(Query("SELECT admitted_at FROM admission WHERE ien = 8801"));
    TEditDCSummRec rec;
    rec.Title = 2004;
    rec.AdmitDateTime = std::stod(admitted);
    rec.DischargeDateTime = 3260911.11;
    rec.DictDateTime = 3261201.1;
    rec.Urgency = "R";
    rec.Dictator = 1201;
    rec.Attending = 1211;
    rec.Cosigner = 1211;
    rec.VisitStr = "11;" + admitted + ";H";
    rec.Lines = std::vector<std::string>{"Course uneventful."};
    TCreatedDoc created;
    PutNewDCSumm(created, rec);
    ASSERT_GT(created.IEN, 0) << created.ErrorText;
    const Lines sent = Sent();
    // The create request carries no text, so at least one more call must follow to file the lines.
    ASSERT_GE(sent.size(), 2u);
    EXPECT_EQ(sent[0], "DNX CREATE RECORD(100004,2004,,,,{.07=" + admitted + ";.09=R;1202=1201;1205=12;1301=3260911.11;"
                       "1307=3261201.1;1208=1211;1506=1;1209=1211;1302=0},11;" + admitted + ";H,1)");
    EXPECT_EQ(Query("SELECT text FROM document WHERE ien = " + std::to_string(created.IEN)), "Course uneventful.");

    ForgetSent();
    rec.Status = 3;
    // No cosigner must empty 1208 and turn 1506 to 0, even though the attending stays 1211.
    rec.Cosigner = 0;
    TCreatedDoc updated;
    PutEditedDCSumm(updated, rec, created.IEN);
    EXPECT_EQ(updated.IEN, created.IEN) << updated.ErrorText;
    EXPECT_EQ(Sent()[0], "DNX UPDATE RECORD(" + std::to_string(created.IEN) +
                             ",{.01=2004;.05=3;1202=1201;1209=1211;1301=3260911.11;1208=;1506=0})");
    EXPECT_EQ(Query("SELECT status FROM document WHERE ien = " + std::to_string(created.IEN)), "UNRELEASED");

    // A first piece of 0 means failure; the second piece becomes the error text, with the document
    // number added below it.
    Answer("DNX UPDATE RECORD", {"0^Locked elsewhere"});
    PutEditedDCSumm(updated, rec, 4806);
    EXPECT_EQ(updated.ErrorText, "Locked elsewhere\r\n\r\nDocument #:  4806");

    ForgetSent();
    TEditDCSummRec add;
    add.Urgency = "R";
    add.Dictator = 1201;
    add.DischargeDateTime = 3260911.11;
    add.DictDateTime = 3261201.1;
    Answer("DNX CREATE ADDENDUM RECORD", {"0^An addendum may be made only to a signed document."});
    PutDCAddendum(created, add, 4802);
    EXPECT_EQ(Sent()[0], "DNX CREATE ADDENDUM RECORD(4802,{.09=R;1202=1201;1301=3260911.11;1307=3261201.1;1208=;1506=0},1)");
    // The variable still held the number of the document created above, so the refusal has to
    // overwrite it.
    EXPECT_EQ(created.IEN, 0);
}

TEST_F(DCSummCalls, AdmissionRulesReleaseAndUrgencies) {
    EXPECT_EQ(Piece(GetAttending("100004"), '^', 1), "1211");
    // With document 0 the title alone decides: 2001 needs no release, 2002 does.
    EXPECT_FALSE(RequireRelease(0, 2001));
    EXPECT_TRUE(RequireRelease(0, 2002));
    EXPECT_TRUE(RequireMASVerification(0, 2003));
    EXPECT_FALSE(RequireMASVerification(4802, 0));
    rtl::TStrings& urgencies = LoadDCUrgencies();
    ASSERT_EQ(urgencies.Count(), 3);
    EXPECT_EQ(urgencies[0], "R^Routine");
    EXPECT_EQ(GetDischargeDate("100004", "3261227.1405"), "0");
}

}  // namespace
}  // namespace zelt::test
