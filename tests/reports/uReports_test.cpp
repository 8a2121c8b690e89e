// Report definition lines cut into tree records, procedure records, table cells and rows, and the
// date and number conversions of table text.
#include <gtest/gtest.h>

#include "reports/uReports.h"

namespace zelt::test {

// Pieces are counted from 1 between the carets. Pieces 1 and 2, joined by a colon and upper-cased,
// form the ID; the tag in piece 4 and the procedure name in piece 10 are upper-cased too, while
// heading, qualifier and sort text keep their case. Pieces 7 to 17 fill the fields from Remote to
// QUXKONLY in order, so 365 in piece 13 is MaxDaysBack. Pieces 5, 6 and 18 hold filler that no
// field is expected to take.
TEST(ReportTreeObject, CutsEveryFieldFromItsPiece) {
    auto r = MakeReportTreeObject(
        "qb_ds^Discharge Summary^T-30;T;10;2^hsTag;x^p5^p6^1^V^3^qbwrp report text^101^sort^365^1^1^0^1^extra");
    EXPECT_EQ(r->ID, "QB_DS:DISCHARGE SUMMARY");
    EXPECT_EQ(r->Heading, "Discharge Summary");
    EXPECT_EQ(r->Qualifier, "T-30;T;10;2");
    EXPECT_EQ(r->HSTAG, "HSTAG;X");
    EXPECT_EQ(r->Remote, "1");
    EXPECT_EQ(r->RptType, "V");
    EXPECT_EQ(r->Category, "3");
    EXPECT_EQ(r->RPCName, "QBWRP REPORT TEXT");
    EXPECT_EQ(r->IFN, "101");
    EXPECT_EQ(r->SortOrder, "sort");
    EXPECT_EQ(r->MaxDaysBack, "365");
    EXPECT_EQ(r->Direct, "1");
    EXPECT_EQ(r->ZUQ, "1");
    EXPECT_EQ(r->QUXK, "0");
    EXPECT_EQ(r->QUXKONLY, "1");
}

TEST(ReportTreeObject, ShortAndEmptyLinesLeaveTheMissingFieldsEmpty) {
    // The colon of the ID stays even when both its pieces are missing, so an empty line gives ":"
    // and "A" gives "A:". In the last line the eight carets after b put rpc in piece 10.
    struct Case {
        const char* line;
        const char* id;
        const char* heading;
        const char* rpc;
    } cases[] = {
        {"", ":", "", ""},
        {"A", "A:", "", ""},
        {"a^b^c", "A:B", "b", ""},
        {"a^b^^^^^^^^rpc", "A:B", "b", "RPC"},
    };
    for (const Case& c : cases) {
        auto r = MakeReportTreeObject(c.line);
        EXPECT_EQ(r->ID, c.id) << c.line;
        EXPECT_EQ(r->Heading, c.heading) << c.line;
        EXPECT_EQ(r->RPCName, c.rpc) << c.line;
        EXPECT_EQ(r->QUXKONLY, "") << c.line;
        EXPECT_EQ(r->MaxDaysBack, "") << c.line;
    }
}

// Pieces 2, 4, 10 and 11 are the ones read; the digits between them are filler. Associate stays -1
// until a row is tied to the record.
TEST(ProcedureTreeObject, TakesItsFourPiecesAndNoRow) {
    auto p = MakeProcedureTreeObject("1^3240105.1^x^CHEST 2 VIEWS^5^6^7^8^9^SET A^PARENT");
    EXPECT_EQ(p->ExamDtTm, "3240105.1");
    EXPECT_EQ(p->ProcedureName, "CHEST 2 VIEWS");
    EXPECT_EQ(p->MemberOfSet, "SET A");
    EXPECT_EQ(p->ParentName, "PARENT");
    EXPECT_EQ(p->Associate, -1);
}

TEST(RowObject, CellsCopyTheirLinesAndTheColumnPieces) {
    TRowObject row;
    rtl::TStringList data;
    data.Add("first");
    data.Add("second");
    row.Add("660", "1:2", "Result^1^x^M^I^6^1^RES^2^80", &data);
    // Emptying the caller's list between the two calls tests two things: the first cell must keep
    // its two lines, and the second, built from the empty list, must have none.
    data.Clear();
    row.Add("660", "1:3", "Units", &data);
    ASSERT_EQ(row.Count(), 2);
    // The name comes from piece 1 of the column text, the text type from 4, the include mark from
    // 5 and the data type from 9. The cell is reached through the row's own list, so its checks
    // come before row.Clear() empties that list.
    const TCellObject& cell = *row.ColumnList()[0];
    EXPECT_EQ(cell.Name(), "Result");
    EXPECT_EQ(cell.Visible(), "1");
    EXPECT_EQ(cell.TextType(), "M");
    EXPECT_EQ(cell.Include(), "I");
    EXPECT_EQ(cell.DataType(), "2");
    EXPECT_EQ(cell.Site(), "660");
    EXPECT_EQ(cell.Handle(), "1:2");
    ASSERT_EQ(cell.Count(), 2);
    EXPECT_EQ((*cell.Data())[1], "second");   // a copy: the caller's list was emptied since
    EXPECT_EQ(row.ColumnList()[1]->Count(), 0);
    row.Clear();
    EXPECT_EQ(row.Count(), 0);
    EXPECT_TRUE(row.ColumnList().empty());
}

// Each pair names the thousands separator first and the decimal one second. With {'.', ','} the
// text "1,5" fails as a host number and is then read locally as 1.5. Text after the number is
// ignored, as in "12 H", but text in front of it, as in ">100", makes it no number.
TEST(IsValidNumber, ReadsHostNumbersWithAPointFirstAndLocalSeparatorsSecond) {
    struct Case {
        const char* text;
        TNumberSeparators separators;
        bool valid;
        double value;
    } cases[] = {
        {"1.5", {',', '.'}, true, 1.5},
        {"1.5", {'.', ','}, true, 1.5},         // a decimal-comma workstation still reads the host's 1.5
        {"1,5", {'.', ','}, true, 1.5},
        {"1,234.5 mg/dL", {',', '.'}, true, 1234.5},
        {"12 H", {',', '.'}, true, 12},
        {"pending", {',', '.'}, false, 0},
        {"", {',', '.'}, false, 0},
        {">100", {',', '.'}, false, 0},
    };
    // The separators are a global shared with other tests. The loop uses EXPECT, which goes on
    // after a failure, so the restore at the end is still reached.
    const TNumberSeparators saved = ReportNumberSeparators;
    for (const Case& c : cases) {
        ReportNumberSeparators = c.separators;
        double v = -1;
        EXPECT_EQ(IsValidNumber(c.text, v), c.valid) << c.text;
        if (c.valid) { EXPECT_DOUBLE_EQ(v, c.value) << c.text; }
    }
    ReportNumberSeparators = saved;
}

// The date part is (year - 1700) * 10000 + month * 100 + day, and the time adds hours / 100 +
// minutes / 10000: 01/05/2024 09:05 gives 3240105 + 0.09 + 0.0005. Doubles of this size lie about
// 5e-10 apart, hence a tolerance of 1e-9 in place of equality.
TEST(StringToWQDateTime, AddsTheTimeOfDayAsAFraction) {
    struct Case {
        const char* text;
        double want;
    } cases[] = {
        {"01/05/2024 12:00", 3240105.12},
        {"01/05/2024 09:05", 3240105.0905},
        {"01/05/2024", 3240105},
        {"12/31/1999 23:59", 2991231.2359},
        {"xx/05/2024 aa:10", 3240005.001},   // parts that are no number count 0
    };
    for (const Case& c : cases) EXPECT_NEAR(StringToWQDateTime(c.text), c.want, 1e-9) << c.text;
}

// The month is three letters in either case, then one space, the day, a comma and the year; day
// and month come out with two digits. Bad text gives the word ERROR as the result, so a caller has
// to compare before using it as a date.
TEST(ShortDateStrToDate, ReadsMonthDayAndYearOrSaysError) {
    struct Case {
        const char* text;
        const char* want;
    } cases[] = {
        {"JAN 5,2005", "01/05/2005"},
        {"JAN 15,2005", "01/15/2005"},
        {"dec 31,1999", "12/31/1999"},
        {"JANUARY 5,2005", "ERROR"},
        {"JAN 5, 2005", "ERROR"},   // a space after the comma
        {"JUX 5,2005", "ERROR"},
        {"JAN X,2005", "ERROR"},    // no longer raises
        {"JAN 1X,2005", "ERROR"},
        {"JAN 5,20O5", "ERROR"},
        {"JAN 5,", "ERROR"},
        {"", "ERROR"},
    };
    for (const Case& c : cases) EXPECT_EQ(ShortDateStrToDate(c.text), c.want) << c.text;
}

// Only the space character counts: tabs at the ends stay, inner spaces stay, and a text of nothing
// but spaces becomes empty.
TEST(StripSpace, DropsOnlyLeadingAndTrailingSpaces) {
    struct Case {
        const char* text;
        const char* want;
    } cases[] = {{"  a b  ", "a b"}, {"   ", ""}, {"", ""}, {"\ta\t", "\ta\t"}, {"x", "x"}};
    for (const Case& c : cases) EXPECT_EQ(StripSpace(c.text), c.want) << c.text;
}

}  // namespace zelt::test
