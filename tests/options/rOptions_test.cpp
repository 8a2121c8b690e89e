// The option server calls: what each sends and how each reads its reply, against per-test
// handlers of the in-process host.
#include <gtest/gtest.h>

#include "OptionsFixture.h"
#include "foundation/QBFn.h"
#include "options/rOptions.h"
#include "platform/rtl/Strings.h"
#include "session/rCore.h"

namespace zelt::test {
namespace {

// Adds nothing to OptionsTest; it only gives these tests their own suite name.
class OptionCalls : public OptionsTest {};

// Mixed case is applied to the whole line, flag pieces included: "ON^MANDATORY" comes back as
// "On^Mandatory", so code that tests such a piece must not expect capitals.
TEST_F(OptionCalls, ReturnedListsComeBackInMixedCaseOrAsSent) {
    AnswerLines("QBWTPP GETNOT", {"3^ABNORMAL LAB RESULTS^ON^MANDATORY"});
    AnswerLines("QBWTPO GETTABS", {"1^COVER SHEET"});
    AnswerLines("QBWTPP GETTU", {"8001^HOSPITALIST NOTE"});
    // Text() ends every line with CR LF, the last one too, hence the trailing "\r\n" on a one-line
    // list.
    EXPECT_EQ(rpcGetNotifications().Text(), "3^Abnormal Lab Results^On^Mandatory\r\n");
    EXPECT_EQ(rpcGetOtherTabs()[0], "1^Cover Sheet");
    EXPECT_EQ(rpcGetTitlesForUser(3)[0], "8001^HOSPITALIST NOTE");  // titles are not mixed
    EXPECT_EQ(OnlyLiteral("QBWTPP GETTU"), "3");
}

// The destination starts with one line of its own, so a call that appended instead of replacing
// would leave three lines and fail the count.
TEST_F(OptionCalls, ListsIntoDestReplaceWhatWasThere) {
    AnswerLines("QBWTPP GETREM", {"601^2^INFLUENZA IMMUNIZATION", "604^0^TOBACCO USE SCREEN"});
    rtl::TStringList dest;
    dest.Add("old line");
    rpcGetReminders(&dest);
    // ASSERT rather than EXPECT: with a wrong count the test stops here and does not index lines
    // that may not exist.
    ASSERT_EQ(dest.Count(), 2);
    EXPECT_EQ(dest[0], "601^2^Influenza Immunization");
    EXPECT_EQ(dest[1], "604^0^Tobacco Use Screen");
}

// One reply and the two numbers expected from it, shared by the lab day and the clinic range
// tests.
struct DayCase {
    const char* reply;
    int first, second;
};

// Both calls read two ^-pieces and take 0 for a piece that is empty, absent or not a number. The
// site values keep their sign ("2^30" gives 2 and 30), while the user's are flipped: "-7^-3" gives
// 7 and 3, and "4^abc" gives -4 and 0.
TEST_F(OptionCalls, LabDaysReadAsNumbersAndTheUsersNegated) {
    const DayCase site[] = {{"2^30", 2, 30}, {"", 0, 0}, {"x^7", 0, 7}, {"5", 5, 0}};
    for (const DayCase& c : site) {
        Answer("QBWTPO CSLABD", c.reply);
        // Starting from -1 shows that the call writes both outputs even for an empty reply, where
        // 0 is expected.
        int in = -1, out = -1;
        rpcGetLabDays(in, out);
        EXPECT_EQ(in, c.first) << c.reply;
        EXPECT_EQ(out, c.second) << c.reply;
    }
    const DayCase user[] = {{"-7^-3", 7, 3}, {"", 0, 0}, {"4^abc", -4, 0}};
    for (const DayCase& c : user) {
        Answer("QBWTPP CSLAB", c.reply);
        int in = -1, out = -1;
        rpcGetLabUserDays(in, out);
        EXPECT_EQ(in, c.first) << c.reply;
        EXPECT_EQ(out, c.second) << c.reply;
    }
}

// Each piece is T followed by a signed offset, and the sign is kept: "T-30^T+30" gives -30 and 30.
// A bare T counts as 0, and so does whatever does not read as a number after the T, such as the
// "ODAY" of "TODAY" or "-x".
TEST_F(OptionCalls, VisitAndClinicRangesReadTheNumberAfterTheT) {
    const DayCase cases[] = {{"T-30^T+30", -30, 30}, {"T^T", 0, 0}, {"", 0, 0}, {"T-5^TODAY", -5, 0}, {"T-x^T+2", 0, 2}};
    for (const DayCase& c : cases) {
        // The three calls ask under different names, so each gets the same reply and must read it
        // alike.
        Answer("QBWTPD1 GETCSDEF", c.reply);
        Answer("QBWTPD1 GETCSRNG", c.reply);
        Answer("QBWTPP CLRANGE", c.reply);
        int a = 9, b = 9;
        rpcGetApptDays(a, b);
        EXPECT_EQ(std::make_pair(a, b), std::make_pair(c.first, c.second)) << c.reply;
        rpcGetApptUserDays(a, b);
        EXPECT_EQ(std::make_pair(a, b), std::make_pair(c.first, c.second)) << c.reply;
        rpcGetClinicUserDays(a, b);
        EXPECT_EQ(std::make_pair(a, b), std::make_pair(c.first, c.second)) << c.reply;
    }
}

// Pins the exact text sent, trailing ^ included where there is one: the day, clinic and patient
// list calls end with it, the encounter range does not. Adding or dropping a delimiter in either
// group fails here.
TEST_F(OptionCalls, SendOnlyCallsWriteTheirParametersInOrder) {
    for (const char* name : {"QBWTPD1 PUTCSRNG", "QBWTPP SAVECD", "QBWTPP SAVEPLD", "QBWTPD1 PUTEDATS", "QBWTPP SAVET",
                             "QBWTPD SUINDV", "QBWTPP SETDCOS", "QBWTPP SETSUB"})
        Answer(name, "1");
    rpcSetDays(7, 3, -30, 30);
    rpcSetClinicDefaults(-1, 2, 10, 11, 12, 13, 14, 15, 16);
    rpcSetPtListDefaults("T", 'A', 1, 2, 3, 4, 5);
    rpcPutRangeForEncs("30", "7");
    rtl::TStringList titles;
    titles.Add("8001");
    // Three parameters, counted from 0 by the checks below: the 8001 is literal 1 and the title
    // list is parameter 2.
    rpcSaveDocumentDefaults(3, 8001, &titles);
    rpcSetIndividualReportSetting("OR_CN", "T-30;T;50");
    rpcSetDefaultCosigner(1201);
    // The flag goes over the wire as a digit: true is sent as "1".
    rpcSetSubject(true);
    EXPECT_EQ(OnlyLiteral("QBWTPD1 PUTCSRNG"), "7^3^-30^30^");
    EXPECT_EQ(OnlyLiteral("QBWTPP SAVECD"), "-1^2^10^11^12^13^14^15^16^");
    EXPECT_EQ(OnlyLiteral("QBWTPP SAVEPLD"), "T^A^1^2^3^4^5^");
    EXPECT_EQ(OnlyLiteral("QBWTPD1 PUTEDATS"), "30^7");
    EXPECT_EQ(OnlyLiteral("QBWTPP SAVET", 1), "8001");
    EXPECT_EQ(OnlyList("QBWTPP SAVET", 2), std::vector<std::string>{"8001"});
    EXPECT_EQ(OnlyLiteral("QBWTPD SUINDV", 1), "T-30;T;50");
    EXPECT_EQ(OnlyLiteral("QBWTPP SETDCOS"), "1201");
    EXPECT_EQ(OnlyLiteral("QBWTPP SETSUB"), "1");
}

// An empty reply does not mean the same everywhere: the default title becomes -1 and the list
// order becomes the null character. Callers have to test for those values.
TEST_F(OptionCalls, SingleValuesAndTheirDefaults) {
    Answer("QBWTPP GETTD", "");
    EXPECT_EQ(rpcGetTitleDefault(3), -1);
    Answer("QBWTPP GETTD", "8002");
    EXPECT_EQ(rpcGetTitleDefault(3), 8002);
    Answer("QBWTPP GETSUB", "0");
    EXPECT_FALSE(rpcGetSubject());
    Answer("QBWTPP SORTDEF", "");
    EXPECT_EQ(rpcGetListOrder(), '\0');
    // Only the first character of the reply is used, so "Alpha" yields 'A'.
    Answer("QBWTPP SORTDEF", "Alpha");
    EXPECT_EQ(rpcGetListOrder(), 'A');
    Answer("QBWTPP GETSURR", "1201^TALLIS,MAREN^3261231.08^");
    EXPECT_EQ(rpcGetSurrogateInfo(), "1201^Tallis,Maren^3261231.08^");
    // Six pieces feed five outputs: the first four go in order and the last output takes piece 6.
    Answer("QBWTPP LSDEF", "1^2^3^4^5^6");
    int p = 0, s = 0, t = 0, w = 0, c = 0;
    rpcGetListSourceDefaults(p, s, t, w, c);
    EXPECT_EQ((std::vector<int>{p, s, t, w, c}), (std::vector<int>{1, 2, 3, 4, 6}));  // piece 5 is not read
    // An empty or non-numeric piece becomes 0 without shifting the later ones: pieces 3 and 4 give
    // 0 and the fifth output is still 5.
    Answer("QBWTPP CLDAYS", "1^2^^x^5^6^7");
    int d[7] = {};
    rpcGetClinicDefaults(d[0], d[1], d[2], d[3], d[4], d[5], d[6]);
    EXPECT_EQ((std::vector<int>(d, d + 7)), (std::vector<int>{1, 2, 0, 0, 5, 6, 7}));
}

// Piece 1 decides the result and piece 2 carries the host's reason for a refusal. Both variables
// start with the opposite of what the refusal should leave in them.
TEST_F(OptionCalls, TheSurrogateSaveReadsTheHostsAnswer) {
    bool ok = true;
    std::string msg = "before";
    Answer("QBWTPP SAVESURR", "0^You cannot be your own surrogate.");
    rpcSetSurrogateInfo("1201^0^0^", ok, msg);
    EXPECT_FALSE(ok);
    EXPECT_EQ(msg, "You cannot be your own surrogate.");
    Answer("QBWTPP SAVESURR", "1");
    // msg still holds the refusal text at this point, so a successful save has to clear it.
    rpcSetSurrogateInfo("1202^0^0^", ok, msg);
    EXPECT_TRUE(ok);
    EXPECT_EQ(msg, "");
}

// Settings are split on semicolons into start offset, stop offset and a maximum. With no stored
// default the caller learns of it only through the text "NODEFAULT", since the three numbers stay
// as they were.
TEST_F(OptionCalls, ReportSettingsAndNoDefault) {
    int a = 1, b = 2, c = 3;
    std::string msg;
    Answer("QBWTPD RSDFLT", "");
    rpcRetrieveDefaultSetting(a, b, c, msg);
    EXPECT_EQ(msg, "NODEFAULT");
    EXPECT_EQ((std::vector<int>{a, b, c}), (std::vector<int>{1, 2, 3}));  // left untouched
    // The third piece is empty, so the maximum falls back to 100 while the two offsets are read as
    // -30 and 2.
    Answer("QBWTPD GETDFLT", "T-30;T+2;");
    rpcGetDefaultReportsSetting(a, b, c);
    EXPECT_EQ((std::vector<int>{a, b, c}), (std::vector<int>{-30, 2, 100}));
    Answer("QBWTPD RSDFLT", "T-7;T;25");
    // Success is expected to leave msg empty, so the "NODEFAULT" from the first call is removed
    // beforehand.
    msg.clear();
    rpcRetrieveDefaultSetting(a, b, c, msg);
    EXPECT_EQ(msg, "");
    EXPECT_EQ((std::vector<int>{a, b, c}), (std::vector<int>{-7, 0, 25}));
}

// Unlike the day ranges, these outputs are dates: the offset in each piece is applied to today. An
// empty piece leaves the caller's value alone, so ";T+1" changes only the stop, whereas "Tx" has a
// T without a usable number and gives today itself.
TEST_F(OptionCalls, TheMedicationRangeMovesTodayAndLeavesAnEmptyPieceAlone) {
    const double today = WQToday();
    struct Case {
        const char* reply;
        double start, stop;  // expected, -1 for untouched
    } cases[] = {
        {"T-120;T+30", WQDateTimeOffsetBy(today, -120), WQDateTimeOffsetBy(today, 30)},
        {"T;T", today, today},
        {";T+1", -1, WQDateTimeOffsetBy(today, 1)},
        {"", -1, -1},
        {"Tx;T-2", today, WQDateTimeOffsetBy(today, -2)},  // no number: today
    };
    for (const Case& c : cases) {
        Answer("QBWTPD GETOCM", c.reply);
        // -1 marks an output the call has not written and matches the -1 in the table.
        double start = -1, stop = -1;
        rpcGetRangeForMeds(start, stop);
        EXPECT_DOUBLE_EQ(start, c.start) << c.reply;
        EXPECT_DOUBLE_EQ(stop, c.stop) << c.reply;
    }
}

TEST_F(OptionCalls, TheCopyPasteAndOtherSettingsGoAsText) {
    Answer("QBWDNX SVCPIDNT", "1");
    Answer("QBWTPP SETOTHER", "1");
    Answer("QBWTPD PUTOCM", "1");
    rpcSetCopyPaste("1,0,0,1,65535");
    rpcSetOther("^1^^");
    // An empty range is still sent, as an empty literal; the call is not skipped.
    rpcPutRangeForMeds("");
    EXPECT_EQ(OnlyLiteral("QBWDNX SVCPIDNT"), "1,0,0,1,65535");
    EXPECT_EQ(OnlyLiteral("QBWTPP SETOTHER"), "^1^^");
    EXPECT_EQ(OnlyLiteral("QBWTPD PUTOCM"), "");
}

}  // namespace
}  // namespace zelt::test
