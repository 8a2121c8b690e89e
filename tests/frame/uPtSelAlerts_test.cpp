// The alert list without windows: lines read into rows with forwarding folded in, kinds, queue
// values, sort letters, date sorting, column widths and comment lines.
#include <gtest/gtest.h>

#include "frame/uPtSelAlerts.h"

namespace zelt {
namespace {

using Lines = std::vector<std::string>;

// The leading caret makes the first piece, the caption, empty. The pieces after it are sub-items
// counted from 0: patient 0, location 1, urgency 2, date 3, message 4, forwarder 5, identifier 6,
// removable 7, comment 8.
const std::string OrderLine =
    "^ASHFORD,MIRA J (A4821)^3N^Moderate^12/30/2026@09:15^Flagged orders^^QB,100001,6;1216;1^1^";
const std::string InfoLine =
    "I^EVERSHED,CORMAC (E0008)^CCU^HIGH^12/31/2026@02:10^Abnormal labs^^QB,100008,3;1210;1^1^";

TEST(PtSelAlerts, ReadsPiecesIntoCaptionAndSubItems) {
    std::vector<TAlertRow> rows = ParseAlertLines({InfoLine, OrderLine});
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].Caption, "I");
    EXPECT_EQ(rows[0].Patient(), "EVERSHED,CORMAC (E0008)");
    EXPECT_EQ(rows[0].SubItem(1), "CCU");
    EXPECT_EQ(rows[0].SubItem(2), "HIGH");
    EXPECT_EQ(rows[0].DateTime(), "12/31/2026@02:10");
    EXPECT_EQ(rows[0].Message(), "Abnormal labs");
    EXPECT_EQ(rows[0].XQAID(), "QB,100008,3;1210;1");
    EXPECT_TRUE(rows[0].Removable());
    EXPECT_EQ(rows[0].Comment(), "");
    EXPECT_EQ(rows[0].RecordID(), "EVERSHED,CORMAC (E0008): Abnormal labs^QB,100008,3;1210;1");
    EXPECT_EQ(rows[1].Caption, "");
    // a short line still has every sub-item
    std::vector<TAlertRow> shortRow = ParseAlertLines({"I^X"});
    // Missing pieces are filled up to nine, so reading a fixed index such as 8 for the comment
    // works on a row cut short.
    EXPECT_EQ(shortRow[0].SubItems.size(), 9u);
    EXPECT_FALSE(shortRow[0].Removable());
}

TEST(PtSelAlerts, FoldsForwardingLinesIntoTheAlertBefore) {
    // A forwarding line makes no row of its own: its second piece goes to the forwarder and its
    // third to the comment of the row before. Five lines therefore give two rows.
    std::vector<TAlertRow> rows = ParseAlertLines(
        {"Forwarded by: ^NOBODY^stray",   // nothing before it: dropped
         OrderLine, "Forwarded by: ^BRANDT,OLE 12/30/2026@22:00^Please renew", InfoLine,
         "Forwarded by: ^QUILLER,JONAS 12/31/2026@01:00^"});
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].ForwardedBy(), "BRANDT,OLE 12/30/2026@22:00");
    EXPECT_EQ(rows[0].Comment(), "Fwd Comment: Please renew");
    EXPECT_EQ(rows[1].ForwardedBy(), "QUILLER,JONAS 12/31/2026@01:00");
    // an empty comment leaves none, so Show Comments has nothing to show
    EXPECT_EQ(rows[1].Comment(), "");
}

TEST(PtSelAlerts, ClassifiesAlertsByCaptionThenIdentifier) {
    struct Case {
        const char *caption, *xqaid;
        TAlertKind kind;
    };
    // Caption "I" decides before the identifier is looked at. After that the whole leading code
    // counts, not just its first letters: QBX is not QB, and DNXERR is told apart from DNX.
    const Case cases[] = {
        {"I", "QB,1,3;2;1", TAlertKind::Info},
        {"I", "DNX,4,5;1", TAlertKind::Info},
        {"", "QB,100001,6;1216;1", TAlertKind::Order},
        {"", "QBX,1,6;1", TAlertKind::Other},
        {"", "DNXERR,4009,1201;1", TAlertKind::DocumentError},
        {"", "DNX,4002,1201;1", TAlertKind::Document},
        {"", "YK,5,1", TAlertKind::Other},
        {"", "", TAlertKind::Other},
    };
    for (const Case& c : cases) {
        TAlertRow row;
        row.Caption = c.caption;
        row.SetSubItem(6, c.xqaid);
        EXPECT_EQ(AlertKind(row), c.kind) << c.caption << " " << c.xqaid;
    }
}

TEST(PtSelAlerts, CutsPatientAndFollowUpFromOrderIdentifiers) {
    EXPECT_EQ(OrderAlertDFN("QB,100001,6;1216;1"), "100001");
    // The number is the third comma piece, cut at the first semicolon if there is one: "6;1216;1"
    // gives 6. Text that is no number, or a missing piece, gives 0.
    EXPECT_EQ(OrderAlertFollowUp("QB,100001,6;1216;1"), 6);
    EXPECT_EQ(OrderAlertFollowUp("QB,100001,12"), 12);
    EXPECT_EQ(OrderAlertFollowUp("QB,100001,x;1"), 0);
    EXPECT_EQ(OrderAlertFollowUp("QB,100001"), 0);
}

TEST(PtSelAlerts, MapsColumnsAndSortLetters) {
    const std::string letters = "IPLUDMF";
    for (int column = 0; column < AlertColumnCount; ++column) {
        EXPECT_EQ(SortLetterOf(column), letters[static_cast<size_t>(column)]);
        EXPECT_EQ(SortColumnOf(letters[static_cast<size_t>(column)]), column);
        // Adding 32 turns an ASCII capital into its small letter, so either case finds the column.
        EXPECT_EQ(SortColumnOf(static_cast<char>(letters[static_cast<size_t>(column)] + 32)), column);
    }
    EXPECT_EQ(SortColumnOf('X'), -1);
    // The two directions treat unknown input differently: an unknown letter gives -1, while a
    // column past the last falls back to the letter of the date column.
    EXPECT_EQ(SortLetterOf(7), 'D');
}

TEST(PtSelAlerts, TakesKeptColumnWidthsAndDefaultsTheRest) {
    EXPECT_EQ(AlertColumnWidths(""), AlertColumnDefaultWidths);
    std::array<int, AlertColumnCount> want = {50, 195, 80, 95, 150, 310, 290};
    // A width that is no number keeps its column's default, here 195, and columns the text doesn't
    // reach keep theirs.
    EXPECT_EQ(AlertColumnWidths("50,x,80"), want);
    want = {1, 2, 3, 4, 5, 6, 7};
    EXPECT_EQ(AlertColumnWidths("1,2,3,4,5,6,7,8"), want);
    want = {40, 195, 75, 95, 150, 310, 290};
    // A negative width is refused like an empty one, so all seven defaults come back.
    EXPECT_EQ(AlertColumnWidths("-5,,"), want);
}

TEST(PtSelAlerts, RewritesDatesForSortingAndBack) {
    // With the year first, plain text order is also time order. Text that isn't a date passes
    // through unchanged both ways.
    EXPECT_EQ(AlertDateToSortable("12/30/2026@09:15"), "2026/12/30@09:15");
    EXPECT_EQ(AlertDateFromSortable("2026/12/30@09:15"), "12/30/2026@09:15");
    EXPECT_EQ(AlertDateToSortable("soon"), "soon");
    EXPECT_EQ(AlertDateFromSortable("soon"), "soon");
}

std::vector<std::string> Dates(const std::vector<TAlertRow>& Rows) {
    std::vector<std::string> dates;
    for (const TAlertRow& row : Rows) dates.push_back(row.DateTime());
    return dates;
}

TEST(PtSelAlerts, SortsDatesByYearMonthDayAndTime) {
    std::vector<TAlertRow> rows;
    // Compared as written, 01/02/2027 would come before 02/01/2026; the expected order holds only
    // if the year is compared first.
    for (const char* when : {"01/02/2027@08:00", "12/31/2026@23:59", "12/31/2026@07:00", "02/01/2026@12:00"}) {
        TAlertRow row;
        row.SetSubItem(3, when);
        rows.push_back(row);
    }
    // Column 0 is the caption, so a column is one more than its sub-item: column 4 sorts on
    // sub-item 3, the date.
    SortAlertRows(rows, 4, true);
    EXPECT_EQ(Dates(rows), (Lines{"02/01/2026@12:00", "12/31/2026@07:00", "12/31/2026@23:59",
                                  "01/02/2027@08:00"}));
    SortAlertRows(rows, 4, false);
    EXPECT_EQ(Dates(rows), (Lines{"01/02/2027@08:00", "12/31/2026@23:59", "12/31/2026@07:00",
                                  "02/01/2026@12:00"}));
}

TEST(PtSelAlerts, SortsOtherColumnsByOrdinalText) {
    std::vector<TAlertRow> rows = ParseAlertLines({OrderLine, InfoLine});
    SortAlertRows(rows, 0, false);
    EXPECT_EQ(rows[0].Caption, "I");
    SortAlertRows(rows, 1, true);
    EXPECT_EQ(rows[0].Patient(), "ASHFORD,MIRA J (A4821)");
    // ordinal: capitals before small letters
    TAlertRow lower, upper;
    lower.SetSubItem(4, "abc");
    upper.SetSubItem(4, "Xyz");
    // Ordinal order goes by character code: "X" is 88 and "a" is 97, so "abc" ranks after "Xyz".
    // Descending order turns the sign round.
    EXPECT_GT(CompareAlertRows(lower, upper, 5, true), 0);
    EXPECT_LT(CompareAlertRows(lower, upper, 5, false), 0);
}

TEST(PtSelAlerts, BuildsCommentLinesWrappedAt74) {
    TAlertRow row = ParseAlertLines({OrderLine})[0];
    std::string comment;
    // Ten words of 6 characters and ten of 7, spaces included, make 130; with the 13 of the prefix
    // that is 143, too long for one line of 74. Four heading lines and at least two of comment
    // give the minimum of 6.
    for (int i = 0; i < 20; ++i) comment += "word" + std::to_string(i) + " ";
    row.SetSubItem(8, "Fwd Comment: " + comment);
    std::vector<std::string> lines = AlertCommentLines(row);
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(lines[0], "ASHFORD,MIRA J (A4821)");
    EXPECT_EQ(lines[1], "12/30/2026@09:15");
    EXPECT_EQ(lines[2], "Flagged orders");
    EXPECT_EQ(lines[3], std::string(74, '-'));
    EXPECT_EQ(lines[4].rfind("Fwd Comment: word0", 0), 0u);
    std::string joined;
    for (size_t i = 4; i < lines.size(); ++i) {
        EXPECT_LE(lines[i].size(), 74u) << lines[i];
        joined += lines[i];
    }
    // The last word must survive the wrapping, which shows that the end of the comment isn't cut
    // off. The lines are joined without a separator, so a word broken across two would still be
    // found.
    EXPECT_NE(joined.find("word19"), std::string::npos);
}

}  // namespace
}  // namespace zelt
