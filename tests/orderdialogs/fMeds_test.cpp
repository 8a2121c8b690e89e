// The medications tab's row texts: the pending action's word, the medication column cut at its
// break (before the solution for an infusion), the dates, status and location, and the plain text
// read aloud.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orderdialogs/fMeds.h"

namespace zelt::test {
namespace {

// Captions are matched to columns by position, so this list must keep the order and the number of
// the six outpatient columns.
const std::vector<std::string> OutCaptions = {"Action", "Outpatient Medications", "Expires", "Status", "Last Filled",
                                              "Refills Remaining"};

TEST(MedRows, EachPendingCodeShowsItsWord) {
    // XX and XC share one word, and a code without a word of its own, such as ZZ, comes back as it
    // is.
    const struct {
        const char* Code;
        const char* Word;
    } cases[] = {{"", ""},         {"XX", "Change"},   {"XC", "Change"}, {"NW", "New"},  {"RN", "Renew"},
                 {"RF", "Refill"}, {"HD", "Hold"},     {"DL", "Deleted"}, {"DC", "DC"},  {"UH", "Unhold"},
                 {"ZZ", "ZZ"}};
    for (const auto& c : cases) EXPECT_EQ(PendingActionText(c.Code), c.Word) << c.Code;
}

TEST(MedRows, TheMedicationColumnBreaksAtItsLineOrBeforeTheSolution) {
    // Text is what stands before the break and Detail what follows it. Without a break, the whole
    // text stays in Text and Detail is empty.
    const struct {
        bool IVFluid;
        const char* Instruct;
        const char* Pending;
        const char* Text;
        const char* Detail;
    } cases[] = {
        {false, "WARFARIN 5MG TAB \r\nTAKE ONE", "", "WARFARIN 5MG TAB ", "TAKE ONE"},
        {false, "ONE LINE", "", "ONE LINE", ""},
        // an infusion keeps its additive's lines together and breaks before "in "
        {true, "HEPARIN \r\n25,000 UNITS \r\nin D5W 250 ML", "", "HEPARIN \r\n25,000 UNITS ", "in D5W 250 ML"},
        {true, "SALINE \r\n100 ML", "", "SALINE \r\n100 ML", ""},
        // a change shows the changed order's text
        {false, "OLD TEXT", "XX^99;1^NEW TEXT \r\nNEW SIG^", "NEW TEXT ", "NEW SIG"},
    };
    for (const auto& c : cases) {
        TMedListRec med;
        med.IVFluid = c.IVFluid;
        med.Instruct = c.Instruct;
        // Pending is split at carets: the first piece is the action's code and the third the
        // changed order's text, which replaces Instruct for XX.
        const std::vector<TMedColumn> columns = MedRowColumns(med, c.Pending, 6);
        EXPECT_EQ(columns[1].Text, c.Text) << c.Instruct;
        EXPECT_EQ(columns[1].Detail, c.Detail) << c.Instruct;
    }
}

TEST(MedRows, DatesStatusLocationAndThePlainText) {
    TMedListRec out;
    out.Instruct = "WARFARIN 5MG TAB \r\nTAKE ONE";
    // The last four digits are month and day, and the two before them the year: 3270315 shows as
    // 03/15/27.
    out.StopDate = 3270315;
    // The fraction is a time of day, and the Last Filled column leaves it out.
    out.LastFill = 3261201.1430;
    out.Status = "Suspended";
    out.Refills = "3";
    // The call also writes to the record it is given: Suspended becomes Active/Susp in out itself,
    // not just in the column.
    const std::vector<TMedColumn> columns = MedRowColumns(out, "RF^711;1^^", 6);
    EXPECT_EQ(columns[0].Text, "Refill");
    EXPECT_EQ(columns[2].Text, "03/15/27");
    EXPECT_EQ(columns[3].Text, "Active/Susp");
    EXPECT_EQ(out.Status, "Active/Susp") << "kept in the record";
    EXPECT_EQ(columns[4].Text, "Dec 01,26");
    EXPECT_EQ(columns[5].Text, "3");
    // Text and detail are joined by a space. The medication's own trailing blank therefore gives
    // two spaces before TAKE ONE, and a column without detail ends in a blank, except at the very
    // end of the text.
    EXPECT_EQ(MedPlainText(columns, OutCaptions),
              "Action: Refill \r\nOutpatient Medications: WARFARIN 5MG TAB  TAKE ONE\r\nExpires: 03/15/27 \r\n"
              "Status: Active/Susp \r\nLast Filled: Dec 01,26 \r\nRefills Remaining: 3");

    TMedListRec in;
    // An inpatient row has five columns, with the location last and in mixed case. Columns without
    // text, here action, stop date and status, are left out of the plain text.
    in.Inpatient = true;
    in.Instruct = "HEPARIN";
    in.Location = "PRIMARY CARE BLUE";
    const std::vector<TMedColumn> inpatient = MedRowColumns(in, "", 5);
    ASSERT_EQ(inpatient.size(), 5u);
    EXPECT_EQ(inpatient[2].Text, "") << "no stop date";
    EXPECT_EQ(inpatient[4].Text, "Primary Care Blue");
    EXPECT_EQ(MedPlainText(inpatient, {"Action", "Inpatient Medications", "Stop Date", "Status", "Location"}),
              "Inpatient Medications: HEPARIN \r\nLocation: Primary Care Blue");
}

}  // namespace
}  // namespace zelt::test
