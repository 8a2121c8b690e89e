// The graph export's texts and rows, and the workbook read back from its file.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

#include "WorkbookReader.h"
#include "graphs/uGraphExport.h"
#include "graphs/uGraphWorkbook.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Strings.h"
#include "support/ScratchFolder.h"

namespace zelt::test {
namespace {

// The header tests print these fields in another order: name, identifier, location, then birth
// date with the age in brackets. Tests that need another location change a copy.
const TGraphPatient Mira{"ASHFORD,MIRA J", "666-01-0001", "Jun 02, 1956", "68", "GENERAL MEDICINE"};

// A date cell stores a serial day number as text, and it counts days the same way as the date type
// here, so no conversion is needed: 45366.5 is noon on 03/15/2024. Minutes are written nn because
// mm is the month. A cell holding plain text makes stod throw, which fails the test.
std::string DateOf(const TSheetCell& Cell) {
    return rtl::FormatDateTime("mm/dd/yyyy hh:nn", std::stod(Cell.Value));
}

// The mask keeps the nine permission bits and drops the file type. A file that cannot be read by
// stat gives 0, so a missing file cannot pass for one with mode 0600.
unsigned ModeOf(const std::string& File) {
    struct stat info{};
    return ::stat(File.c_str(), &info) == 0 ? (info.st_mode & 0777) : 0;
}

class Workbook : public testing::Test {
protected:
    // Builds the sheet the workbook tests write. Row 1 is the heading and rows 2 and 3 are the lab
    // results. With the bottom section, row 4 stays empty and row 5 holds the medication, and the
    // cell addresses in the tests depend on this layout.
    TWorkbookSheet Sheet(bool WithBottom) const {
        TWorkbookSheet sheet;
        sheet.Name = GraphTitle;
        // Points become inches in the page setup: 120 / 72 = 1.6666..., which is the top margin
        // the first test looks for.
        sheet.TopMarginPoints = 120;
        sheet.CenterHeader = "line one\nWarning: a special function";
        sheet.LeftFooter = GraphSheetFooter(GraphTitle, "Mar 15, 2024  14:30");
        sheet.Heading = GraphSheetHeading();
        rtl::TStringList data;
        // Pieces are split by carets: file, item, first date, second date, value, and the specimen
        // or status in the eighth. The date counts years from 1700 and drops trailing zeros of the
        // time, so 3240315.143 is 03/15/2024 at 14:30.
        data.Add("63^3^3240315.143^^1.2^^^SERUM");
        data.Add("63^3^3240316^^1.4^^^SERUM");
        data.Add("52^77^3240301^3240310^40 MG^^^ACTIVE");
        GraphExportRows({{"63", "3", "Lab Tests", "Creatinine"}}, data, 3240101, 3241231, sheet.Rows);
        if (WithBottom) {
            // The rows are appended to what is already there, so this blank row separates the two
            // sections and pushes the second one down to row 5.
            sheet.Rows.emplace_back();
            GraphExportRows({{"52", "77", "Outpatient Meds", "Lisinopril"}}, data, 3240101, 3241231, sheet.Rows);
        }
        return sheet;
    }
    TScratchFolder FDir{"zelt-workbook"};
};

TEST_F(Workbook, HoldsTheSheetItsPageTextsAndTheRowsWithDateCells) {
    const std::string file = (FDir / "graph.xlsx").string();
    WriteGraphWorkbook(file, Sheet(true));
    // The workbook holds patient data, so only its owner may read or write it.
    EXPECT_EQ(ModeOf(file), 0600u);
    EXPECT_NE(ZipPart(file, "xl/workbook.xml").find("<sheet name=\"ZELT Graphing\""), std::string::npos);
    const std::string sheet = ZipPart(file, "xl/worksheets/sheet1.xml");
    // The page text carries its layout codes: &C starts the centre part, &L the left and &R the
    // right, while &P and &N give the page number and the page count. In the XML each ampersand
    // appears as &amp;.
    EXPECT_NE(sheet.find("<oddHeader>&amp;Cline one\nWarning: a special function</oddHeader>"), std::string::npos) << sheet;
    EXPECT_NE(sheet.find("<oddFooter>&amp;LZELT Graphing                    *** WORK COPY ONLY ***"), std::string::npos);
    EXPECT_NE(sheet.find("Printed: Mar 15, 2024  14:30&amp;RPage &amp;P of &amp;N</oddFooter>"), std::string::npos);
    EXPECT_NE(sheet.find("top=\"1.66666"), std::string::npos);

    const auto cells = SheetCells(file);
    const char* heading[] = {"Type", "Item", "Date1", "Date2", "Value", "Other"};
    // The column letter is counted up from A, so c = 2 checks cell C1 against Date1.
    for (int c = 0; c < 6; ++c) EXPECT_EQ(cells.at(std::string(1, char('A' + c)) + "1").Value, heading[c]);
    EXPECT_EQ(cells.at("A2").Value, "Lab Tests");
    EXPECT_EQ(cells.at("B2").Value, "Creatinine");
    EXPECT_EQ(DateOf(cells.at("C2")), "03/15/2024 14:30");
    // This is the spreadsheet's own format code, where mm after hh means minutes, unlike the nn
    // used in DateOf.
    EXPECT_EQ(StyleFormat(file, cells.at("C2").Style), "mm/dd/yyyy hh:mm");
    EXPECT_EQ(cells.count("D2"), 0u);  // no second date
    EXPECT_EQ(cells.at("E2").Value, "1.2");
    EXPECT_EQ(cells.at("F2").Value, "SERUM");
    // midnight shows the day alone
    EXPECT_EQ(DateOf(cells.at("C3")), "03/16/2024 00:00");
    // The number format is chosen cell by cell: 3240316 has no time part, so this cell drops the
    // hours although the one above it shows them.
    EXPECT_EQ(StyleFormat(file, cells.at("C3").Style), "mm/dd/yyyy");
    // an empty row, then the bottom section's span
    EXPECT_EQ(cells.count("A4"), 0u);
    EXPECT_EQ(cells.at("B5").Value, "Lisinopril");
    EXPECT_EQ(DateOf(cells.at("D5")), "03/10/2024 00:00");
    // The table runs across the empty row: one heading, two lab rows, the blank and one medication
    // row make five.
    EXPECT_NE(ZipPart(file, "xl/tables/table1.xml").find("ref=\"A1:F5\""), std::string::npos);
}

TEST_F(Workbook, WithoutBottomRowsTheTableEndsAtTheLastRowWritten) {
    const std::string file = (FDir / "top.xlsx").string();
    WriteGraphWorkbook(file, Sheet(false));
    const auto cells = SheetCells(file);
    EXPECT_EQ(cells.at("B3").Value, "Creatinine");
    EXPECT_EQ(cells.count("A4"), 0u);
    EXPECT_EQ(cells.count("B5"), 0u);
    EXPECT_NE(ZipPart(file, "xl/tables/table1.xml").find("ref=\"A1:F3\""), std::string::npos);
    // the columns fit their longest text
    const std::string sheet = ZipPart(file, "xl/worksheets/sheet1.xml");
    // Creatinine, ten characters, is the longest text in column B. Only the start of the width is
    // compared, so a fraction may follow the 12.
    EXPECT_NE(sheet.find("<col min=\"2\" max=\"2\" width=\"12"), std::string::npos) << sheet;
}

TEST_F(Workbook, AnExistingFileBecomesTheUsersAloneAndAFolderThatIsNotThereIsSaid) {
    const std::string file = (FDir / "shared.xlsx").string();
    // The temporary stream is closed at the end of this statement, so the old content is on disk
    // before the mode is widened. Setting the mode explicitly makes the starting point 0644
    // whatever the umask is.
    std::ofstream(file) << "old";
    ::chmod(file.c_str(), 0644);
    WriteGraphWorkbook(file, Sheet(false));
    EXPECT_EQ(ModeOf(file), 0600u);
    // Reading a cell back shows that the old text was replaced by a whole workbook, not just that
    // the mode changed.
    EXPECT_EQ(SheetCells(file).at("A2").Value, "Lab Tests");
    try {
        WriteGraphWorkbook((FDir / "missing" / "graph.xlsx").string(), Sheet(false));
        // FAIL returns from the test without throwing, so it cannot land in the handler below. An
        // exception of another type would pass that handler by and fail the test as well.
        FAIL() << "a workbook was written into a folder that is not there";
    } catch (const EGraphWorkbook& e) {
        EXPECT_EQ(std::string(e.what()), "No such file or directory");
    }
}

TEST_F(Workbook, ASheetThatCannotBeWrittenLeavesNoFile) {
    const std::string file = (FDir / "bad.xlsx").string();
    TWorkbookSheet sheet = Sheet(false);
    // Square brackets are not allowed in a sheet name, so the failure comes from the content while
    // the folder itself is writable.
    sheet.Name = "no [brackets]";  // not a sheet name
    EXPECT_THROW(WriteGraphWorkbook(file, sheet), EGraphWorkbook);
    struct stat info{};
    // A stat that fails means nothing is left under that name, not even a partly written file.
    EXPECT_NE(::stat(file.c_str(), &info), 0);
}

TEST_F(Workbook, AnAmpersandInAPageTextIsNoCode) {
    const std::string file = (FDir / "amp.xlsx").string();
    TWorkbookSheet sheet = Sheet(false);
    sheet.CenterHeader = "ROE & SONS";
    WriteGraphWorkbook(file, sheet);
    // Two escapes are applied in turn. The ampersand is doubled so that the page text does not
    // read it as a code, then each of the two becomes &amp; in the XML. The &C in front is a real
    // code and stays single.
    EXPECT_NE(ZipPart(file, "xl/worksheets/sheet1.xml").find("<oddHeader>&amp;CROE &amp;&amp; SONS</oddHeader>"),
              std::string::npos);
}

TEST(GraphExportRows, TakeTheItemsLinesInTheLoadedRangeInTheItemsOrder) {
    rtl::TStringList data;
    // The lab item is test and specimen joined by a dot. An item ending in .0 stands for the
    // merged test and takes the lines of each specimen, so 3.0 picks up both 3.1 and 3.2, while
    // 3.1 takes its own lines alone.
    for (const char* line : {"63^3.1^3240315.143^^1.2^^^SERUM",      // in range
                             "63^3.1^3230101^^0.9^^^SERUM",          // before the range
                             "63^3.2^3240401^^1.0^^^PLASMA",         // another specimen: the merged test only
                             "120.5^1^3240320.08^^120/80^^^SITTING",  // the second item
                             "52^77^3231201^3240110^40 MG^^^ACTIVE",  // a span reaching into the range
                             "52^77^3231201^3231231^20 MG^^^ACTIVE"})  // a span that ends before it
        data.Add(line);
    struct Case {
        const char* name;
        std::vector<TGraphExportItem> items;
        std::vector<std::string> want;  // item, date1, value
    };
    // A span counts when any part of it touches the range: 12/01/2023 to 01/10/2024 is kept and
    // its start is shown unclipped, although the range begins on 01/01/2024. The span ending
    // 12/31/2023 is left out. Rows follow the order of the items, so the blood pressure of 03/20
    // comes before the creatinine of 03/15.
    const Case cases[] = {
        {"one specimen", {{"63", "3.1", "Lab Tests", "Creatinine (serum)"}}, {"Creatinine (serum)|03/15/2024 14:30|1.2"}},
        {"merged test", {{"63", "3.0", "Lab Tests", "Creatinine*"}},
         {"Creatinine*|03/15/2024 14:30|1.2", "Creatinine*|04/01/2024 00:00|1.0"}},
        {"items in order",
         {{"120.5", "1", "Vitals", "Blood Pressure"}, {"63", "3.1", "Lab Tests", "Creatinine (serum)"}},
         {"Blood Pressure|03/20/2024 08:00|120/80", "Creatinine (serum)|03/15/2024 14:30|1.2"}},
        {"spans", {{"52", "77", "Outpatient Meds", "Lisinopril"}}, {"Lisinopril|12/01/2023 00:00|40 MG"}},
        {"nothing of it", {{"63", "9.1", "Lab Tests", "Sodium"}}, {}},
    };
    for (const Case& c : cases) {
        // Each case needs its own vector, because rows are added to the ones already present.
        std::vector<TWorkbookRow> rows;
        GraphExportRows(c.items, data, 3240101, 3241231, rows);
        std::vector<std::string> got;
        for (const TWorkbookRow& row : rows) {
            // The size is asserted before the cells are indexed, since a shorter row would be read
            // past its end.
            ASSERT_EQ(row.size(), 6u);
            ASSERT_TRUE(row[2].IsDate) << c.name;
            got.push_back(row[1].Text + "|" + rtl::FormatDateTime("mm/dd/yyyy hh:nn", row[2].Date) + "|" + row[4].Text);
        }
        EXPECT_EQ(got, c.want) << c.name;
    }
}

TEST(GraphWarning, KeepsTheSpecialFunctionAndMergedLabsWhateverTheStripShows) {
    const std::string zoom = "Zoomed Date Range: 03/01/24 to 03/31/24.";
    struct Case {
        std::string info;
        bool special, merged;
        std::string want;
    };
    // The default text counts as no warning. The special function warning goes in front and the
    // merged labs warning is added even when the strip is empty, but neither is repeated when the
    // strip already holds it.
    const Case cases[] = {
        {GraphDefaultInfo, false, false, ""},
        {"", false, false, ""},
        {zoom, false, false, zoom},
        {zoom, true, false, std::string(GraphSpecialWarning) + " " + zoom},
        {zoom + " " + GraphMergedWarning, true, true, std::string(GraphSpecialWarning) + " " + zoom + " " + GraphMergedWarning},
        {GraphSpecialWarning, true, false, GraphSpecialWarning},
        {"", false, true, GraphMergedWarning},
    };
    for (const Case& c : cases) EXPECT_EQ(GraphWarning(c.info, c.special, c.merged), c.want) << c.info;
}

TEST(GraphHeader, TenLinesOfSeventyFourColumns) {
    const auto lines = GraphHeader(GraphTitle, "Date Range: One Year", "", Mira, "Mar 15, 2024  14:30");
    ASSERT_EQ(lines.size(), 10u);
    // Centred lines get half of the free columns in front: the title has 13 characters, so (74 -
    // 13) / 2 gives 30. The date range has 20 and gets 27, and the two blanks standing for no
    // warning get 36.
    EXPECT_EQ(lines[1], std::string(30, ' ') + "ZELT Graphing");
    // Name and identifier take 28 columns and the right-hand part 35, so 11 blanks fill the line
    // to 74.
    EXPECT_EQ(lines[3], "ASHFORD,MIRA J   666-01-0001" + std::string(11, ' ') + "GENERAL MEDICINE  Jun 02, 1956 (68)");
    EXPECT_EQ(rtl::Utf8Length(lines[3]), 74);
    EXPECT_EQ(lines[4], std::string(74, '='));
    EXPECT_EQ(lines[5], " *** WORK COPY ONLY *** " + std::string(24, ' ') + "Printed: Mar 15, 2024  14:30");
    EXPECT_EQ(lines[6], "  Note: Graphs display limited data, view details for more information.");
    EXPECT_EQ(lines[7], std::string(27, ' ') + "Date Range: One Year");
    EXPECT_EQ(lines[8], std::string(36, ' ') + "  ");  // no warning: two blanks
    EXPECT_EQ(GraphHeader(GraphTitle, "", GraphSpecialWarning, Mira, "")[8], std::string(6, ' ') + GraphSpecialWarning);
}

TEST(GraphDateRangeText, NamesTheSpanOfTheItemsWhenSomethingIsDrawn) {
    const double low = 45366.5, high = 45380.25;  // 03/15/24 and 03/29/24
    EXPECT_EQ(GraphDateRangeText("One Year", low, high), "Date Range: One Year  Selected Items from 03/15/24 to 03/29/24");
    // A low bound above the high one means that nothing was drawn, so only the name of the range
    // remains.
    EXPECT_EQ(GraphDateRangeText("One Year", 9999999, 0), "Date Range: One Year");
}

TEST(GraphSheetCenterHeader, LeavesOutWhatPassesTheLimitButNeverTheWarningNorThePatient) {
    const std::string patient = "ASHFORD,MIRA J         666-01-0001          GENERAL MEDICINE" + std::string(28, ' ') +
                                "Jun 02, 1956 (68)";
    const std::string range = "Date Range: One Year";
    const std::string longRange = range + "  Selected Items from 03/11/25 to 12/31/26";
    const std::string warning = GraphSpecialWarning;
    struct Case {
        const char* name;
        std::string range, warning, location;
        std::string want;
    };
    const Case cases[] = {
        {"all fits", range, "", "GENERAL MEDICINE",
         " \nZELT Graphing\n \n" + patient + "\n" + GraphNote + "\n" + range + "\n  \n"},
        // the note and the range would push the warning past the limit: they go, the warning stays
        {"warning kept", longRange, warning, "GENERAL MEDICINE", " \nZELT Graphing\n \n" + patient + "\n" + warning + "\n"},
    };
    for (const Case& c : cases) {
        TGraphPatient p = Mira;
        p.Location = c.location;
        // The warning is passed on its own as well as among the lines, so it can be kept when
        // other lines have to go.
        const std::string got = GraphSheetCenterHeader(GraphSheetHeaderLines(GraphTitle, c.range, c.warning, p), p, c.warning);
        EXPECT_EQ(got, c.want) << c.name;
        EXPECT_LE(got.size(), GraphSheetHeaderLimit) << c.name;
    }

    // a patient line that cannot stay beside the warning: the short header, cut at the limit
    TGraphPatient far = Mira;
    // With a location this long even the short header passes the limit, so it ends exactly there.
    // It still begins with the patient's name, and the title is gone.
    far.Location = std::string(200, 'L');
    const std::string cut = GraphSheetCenterHeader(GraphSheetHeaderLines(GraphTitle, range, warning, far), far, warning);
    EXPECT_EQ(cut.rfind("ASHFORD,MIRA J", 0), 0u);
    EXPECT_EQ(cut.find("ZELT Graphing"), std::string::npos);
    EXPECT_EQ(cut.size(), GraphSheetHeaderLimit);
    // At 80 characters the full header still does not fit, but the short one holds the whole
    // patient line. The warning comes right after it and before the note, so a cut at the end
    // would reach the note first.
    far.Location = std::string(80, 'L');
    const std::string shortHeader =
        GraphSheetCenterHeader(GraphSheetHeaderLines(GraphTitle, range, warning, far), far, warning);
    EXPECT_EQ(shortHeader.find("ZELT Graphing"), std::string::npos);
    EXPECT_NE(shortHeader.find("L" + std::string(28, ' ') + "Jun 02, 1956 (68)\n" + warning + "\nNote: Graphs"), std::string::npos)
        << shortHeader;
}

TEST(GraphExportFileName, HoldsNoPatientIdentifier) {
    // The name is built from the time alone, so nothing about the patient can get into it: 45366.5
    // gives 20240315 and, for the half day, 1200.
    EXPECT_EQ(GraphExportFileName(45366.5), "graph-export-20240315-1200.xlsx");
}

}  // namespace
}  // namespace zelt::test
