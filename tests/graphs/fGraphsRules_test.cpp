// The graph window's rules, case by case: host numbers and dates, date ranges, drawing kinds,
// which rows the item list and a view hold, limit conditions, colours, margins, date labels,
// blood pressure, deviations, inverse values and the stacks of text results.
#include <gtest/gtest.h>

#include <clocale>

#include "foundation/QBFn.h"
#include "graphs/fGraphs.h"
#include "platform/rtl/SysUtils.h"

namespace zelt::test {
namespace {

// Runs tables of inputs through the free functions behind the graphs and compares what comes back;
// no window is opened. Many of the tables sit on the edges of a rule, such as the last width of a
// band or the day before a month begins. Where one function feeds another, the test joins them:
// the stack worked out for text results goes into the axis calculation, which then gives each
// result its level. The process-wide locale is the one piece of shared state changed here, and its
// test puts it back.
TEST(GraphRules, HostNumbersAreReadWithAPointWhateverTheLocale) {
    // a decimal-comma format where the machine has one; the rule holds either way
    const std::string old = std::setlocale(LC_NUMERIC, nullptr);
    // A name the machine does not know gives null and leaves the locale alone, so the loop stops
    // at the first one accepted. The old name was copied into a string because a later call may
    // overwrite the buffer it came from.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "C.UTF-8"})
        if (std::setlocale(LC_NUMERIC, name)) break;
    // Commas are dropped and never read as a decimal sign: "1,250" gives 1250 and "7,5" gives 75.
    // Blanks around the number are allowed, but a leading ">" or a second point makes the text no
    // number.
    struct Case {
        const char* text;
        bool number;
        double value;
    } cases[] = {{"7.5", true, 7.5},   {"1,250", true, 1250}, {" 98.6 ", true, 98.6}, {"-0.25", true, -0.25},
                 {"neg", false, 0},    {">10", false, 0},     {"", false, 0},         {"1.2.3", false, 0},
                 {"+3", true, 3},      {".5", true, 0.5},     {"7,5", true, 75}};
    for (const Case& c : cases) {
        double value = 0;
        EXPECT_EQ(GraphNumber(c.text, value), c.number) << c.text;
        // The value is compared just for texts that were accepted; a refused text promises nothing
        // about it.
        if (c.number) {
            EXPECT_DOUBLE_EQ(value, c.value) << c.text;
        }
    }
    // The locale belongs to the whole process, so tests that run later would inherit it.
    std::setlocale(LC_NUMERIC, old.c_str());
}

TEST(GraphRules, ServerDatesAreBuiltFromTheirDigits) {
    // The first three digits plus 1700 give the year, so 327 is 2027 and 250 is 1950; then come
    // month and day, and the time after the point. Hour 24 and minute 60 are both held at 23:59. A
    // day that does not exist, such as 30 February, and a date with six digits are refused.
    struct Case {
        const char* text;
        bool ok;
        const char* shown;
    } cases[] = {{"3270102.0845", true, "2027-01-02 08:45"}, {"3270102", true, "2027-01-02 00:00"},
                 {"3270102.24", true, "2027-01-02 23:59"},   {"3270102.2360", true, "2027-01-02 23:59"},
                 {"3270230", false, ""},                     {"abc", false, ""},
                 {"327010", false, ""},                      {"2500101", true, "1950-01-01 00:00"}};
    for (const Case& c : cases) {
        rtl::TDateTime value = 0;
        EXPECT_EQ(GraphWQToDateTime(c.text, value), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(rtl::FormatDateTime("yyyy-mm-dd hh:nn", value), c.shown) << c.text;
        }
    }
    // Zero months and days become 01, and a time after the point is kept. A complete date passes
    // through unchanged.
    EXPECT_EQ(WQCorrectedDate("3270000"), "3270101");
    EXPECT_EQ(WQCorrectedDate("3270500.10"), "3270501.10");
    EXPECT_EQ(WQCorrectedDate("3270512"), "3270512");
}

TEST(GraphRules, DateStepsForEveryRange) {
    // Dates here are numbers whose digits are year less 1700, month and day. Stepping them has to
    // go through the calendar: seven days before 3270102 is 3261226, not 3270095.
    const double today = 3270102;  // 2 January 2027
    // The fixed ranges count days and end at the start of tomorrow. From 2 January 2027, 30 days
    // back is 3 December, or 3261203. An entry with its own dates takes them from the entry, and
    // today plays no part in it.
    struct Case {
        std::string entry;
        int position;
        double start, stop;
    } cases[] = {
        {"1^Today", 1, 3270102, 3270103},
        {"2^One Week", 2, 3261226, 3270103},
        {"3^Two Weeks", 3, 3261219, 3270103},
        {"4^One Month", 4, 3261203, 3270103},
        {"5^Six Months", 5, 3260703, 3270103},
        {"6^One Year", 6, 3260102, 3270103},
        {"7^Two Years", 7, 3250102, 3270103},
        {"8^All Results", 8, 2500101, 3270103},
        // no number at a fixed position keeps the start; the stop is still tomorrow
        {"S^Date Range...", 0, 1111111, 3270103},
        // a range of its own: dates only run from 23:59 the day before to 23:59 of the stop day
        {"^JAN 1,27 to JAN 31,27^^^;^3270101^3270131", 9, 3261231.2359, 3270131.2359},
        {"^X^^^;^3270101.08^3270131.17", 9, 3270101.08, 3270131.17},
        // month ends: the day before the first of March is the last of February
        {"^X^^^;^3270301^3270331", 9, 3270228.2359, 3270331.2359},
        {"^X^^^;^3280301^3280301", 9, 3280229.2359, 3280301.2359},
    };
    for (const Case& c : cases) {
        // The odd starting value shows whether start was written at all; the "S" entry must hand
        // it back unchanged.
        double start = 1111111, stop = 0;
        DateStepsFor(c.entry, c.position, today, start, stop);
        // The times after the point have no exact binary form, so a small tolerance is allowed. It
        // is far below 0.0001, the size of one minute.
        EXPECT_NEAR(start, c.start, 1e-7) << c.entry;
        EXPECT_NEAR(stop, c.stop, 1e-7) << c.entry;
    }
    // month ends on the fixed ranges: a month back from 31 March
    double start = 0, stop = 0;
    // A month is 30 days, so 31 March goes back to 1 March and not to the end of February. The
    // stop rolls over into 1 April instead of becoming 3270332.
    DateStepsFor("4^One Month", 4, 3270331, start, stop);
    EXPECT_DOUBLE_EQ(start, 3270301);
    EXPECT_DOUBLE_EQ(stop, 3270401);
}

TEST(GraphRules, GraphTypeNumbers) {
    rtl::TStringList types;
    // The third piece of each line is the number looked up for the type. The line for 8925 has a
    // letter there on purpose.
    for (const char* line : {"63^LAB TESTS^1", "120.5^VITALS^1", "9000010^VISITS^3", "8925^NOTES^x", "405^ADT^2"})
        types.Add(line);
    // A type with a usable number in the list gets that number. The four types expected as 8 get
    // it without a line in the list. An unreadable number, as for 8925, and an unlisted type such
    // as 70 both end as 4.
    const std::pair<const char*, int> cases[] = {{"63", 1},      {"120.5", 1}, {"52", 8},       {"55", 8},
                                                 {"55YQZ", 8},   {"9999911", 8}, {"9000010", 3}, {"405", 2},
                                                 {"8925", 4},    {"70", 4}};
    for (const auto& [type, kind] : cases) EXPECT_EQ(GraphTypeNumOf(type, types), kind) << type;
}

TEST(GraphRules, MergedLabsDecideWhichLabRowsAreListed) {
    // For type 63, an item ending in ".0" is the merged form and other endings are its parts.
    // Merging lists "3.0" and hides "3.1", not merging does the reverse, and plain "3" is listed
    // both ways. Other types are not touched by the rule, as "52" with "1.0" shows.
    struct Case {
        const char* type;
        const char* item;
        bool merge, listed;
    } cases[] = {{"63", "3", true, true},    {"63", "3", false, true},    {"63", "3.0", true, true},
                 {"63", "3.0", false, false}, {"63", "3.1", true, false}, {"63", "3.1", false, true},
                 {"120.5", "BP", true, true}, {"52", "1.0", false, true}};
    for (const Case& c : cases)
        EXPECT_EQ(ItemListed(c.type, c.item, c.merge), c.listed) << c.type << "^" << c.item << " " << c.merge;
}

TEST(GraphRules, ARowBelongsToAViewByItsFirstMatchingPart) {
    // Stands in for the lookup of class names and knows the number 301 alone; other numbers give
    // an empty name.
    auto className = [](const std::string& ien) { return ien == "301" ? "Drug - ORAL HYPOGLYCEMIC AGENTS" : ""; };
    // A profile is a row of parts closed by "|", each holding a type and an item split by "~". A
    // "0" in the first place makes the second a whole type. For 50.605 the number is turned into a
    // class name and compared with the class of the row.
    struct Case {
        const char* profile;
        const char* type;
        const char* item;
        const char* drugClass;
        bool member;
    } cases[] = {
        {"63~3~|", "63", "3", "", true},
        {"63~3~|", "63", "3.2", "", true},           // any specimen of the test
        {"63~3~|", "63", "30", "", false},
        {"120.5~BP~|", "120.5", "Bp", "", true},      // keys compare in capitals
        {"0~120.5~|", "120.5", "PU", "", true},       // a whole type
        {"0~120.5~|", "63", "1", "", false},
        {"50.605~301~|", "55", "501U;I", "Drug - ORAL HYPOGLYCEMIC AGENTS", true},
        {"50.605~301~|", "55", "502U;I", "Drug - ACE INHIBITORS", false},
        {"63~1~||120.5~BP~|", "120.5", "BP", "", false},  // read up to the first empty part
        {"", "63", "1", "", false},
    };
    // The function answers with the view's name for a member and with empty text otherwise, so the
    // flag in the table is turned into one of the two.
    for (const Case& c : cases)
        EXPECT_EQ(ProfileNameOf(c.profile, "My View", c.type, c.item, c.drugClass, className),
                  c.member ? "My View" : "")
            << c.profile << " " << c.type << "^" << c.item;
}

TEST(GraphRules, LimitConditionsChooseByTheFirstThatHolds) {
    // Each condition is followed by a colon and its value, and a condition of 1 holds for
    // everybody. At age 18, "AGE<18" fails and "AGE=18" holds, so the answer is 3 and the closing
    // "1:4" is not reached. A condition that cannot be judged is passed over, while a part without
    // a colon ends the search with empty text, even if a later part would hold.
    struct Case {
        const char* ref;
        char sex;
        int age;
        const char* value;
    } cases[] = {
        {"$S(SEX=\"F\":12.0,SEX=\"M\":13.5)", 'F', 40, "12.0"},
        {"$S(SEX=\"F\":12.0,SEX=\"M\":13.5)", 'M', 40, "13.5"},
        {"$S(AGE>65:40,1:50)", 'F', 40, "50"},
        {"$S(AGE>65:40,1:50)", 'F', 70, "40"},
        {"$S(AGE<18:2,AGE=18:3,1:4)", 'M', 18, "3"},
        {"$S(AGE>X:40,1:50)", 'F', 40, "50"},     // not an integer: that condition gives no value
        {"$S(BAD,1:50)", 'F', 40, ""},            // not well-formed stops the search
        {"$S(1:)", 'F', 40, ""},
        {"$S(FOO:1,1:5)", 'F', 40, "5"},          // an unknown condition gives no value
        {"$S(1:5", 'F', 40, ""},
        {"12", 'F', 40, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(SelectRef(c.ref, c.sex, c.age), c.value) << c.ref << " " << c.sex << c.age;
}

TEST(GraphRules, ColoursMarginsAndDateLabels) {
    // The colours repeat after sixteen: 15 is black and 16 is purple again, as 0 was. A negative
    // number falls outside the cycle and gives white.
    EXPECT_EQ(NextColor(0), ui::clPurple);
    EXPECT_EQ(NextColor(1), ui::clRed);
    EXPECT_EQ(NextColor(6), ui::TColor(0xC0DCC0));
    EXPECT_EQ(NextColor(9), ui::TColor(0xA4A0A0));
    EXPECT_EQ(NextColor(13), ui::TColor(0xF0CAA6));
    EXPECT_EQ(NextColor(15), ui::clBlack);
    EXPECT_EQ(NextColor(16), ui::clPurple);
    EXPECT_EQ(NextColor(-1), ui::clWhite);

    // Each pair is a chart width and its left margin, with many widths at the last value of their
    // band: 99 still gives 36 and 100 gives 28. The narrowest charts break the falling order, with
    // 10 up to a width of 49.
    const std::pair<int, int> events[] = {{0, 10},   {49, 10},  {50, 36},  {99, 36},  {100, 28}, {219, 24},
                                          {239, 23}, {269, 21}, {299, 18}, {399, 14}, {499, 11}, {599, 10},
                                          {699, 9},  {799, 8},  {899, 7},  {999, 6},  {1000, 5}, {4000, 5}};
    for (const auto& [width, pad] : events) EXPECT_EQ(PadLeftEvent(width), pad) << width;
    // Charts of text results have margins of their own. They agree with the event margins below
    // 100 and are smaller at the wider widths listed in both tables.
    const std::pair<int, int> texts[] = {{49, 10}, {99, 36}, {199, 16}, {219, 14}, {239, 12}, {269, 10},
                                         {299, 9}, {399, 8}, {499, 7},  {599, 6},  {600, 5}};
    for (const auto& [width, pad] : texts) EXPECT_EQ(PadLeftNonNumeric(width), pad) << width;

    // The format depends on the days covered and on the width together. Ten years, 3650 days, get
    // month and year at 500 but the full date at 700. Where even the year is too much, as for
    // 10950 days at 500, the format is empty.
    struct Dates {
        int64_t days;
        int width;
        const char* format;
    } dates[] = {{0, 500, "M/d/yy"},     {364, 500, "M/d/yy"}, {3650, 500, "M/yy"},
                 {3650, 700, "M/d/yy"},  {10950, 700, "yy"},   {10950, 500, ""},  {18250, 700, ""}};
    for (const Dates& d : dates) EXPECT_EQ(SizeDatesFormat(d.days, d.width), d.format) << d.days << " " << d.width;
}

TEST(GraphRules, BloodPressureDeviationsAndInverseValues) {
    // The text is split at the slashes, and a flag per part tells whether it was given, so a
    // missing mean can be told from a mean of 0.
    TBPValue bp = BPParts("120/80/93");
    EXPECT_TRUE(bp.HasSystolic && bp.HasDiastolic && bp.HasMean);
    EXPECT_EQ(bp.Systolic, 120);
    EXPECT_EQ(bp.Diastolic, 80);
    EXPECT_EQ(bp.Mean, 93);
    bp = BPParts("130/74");
    EXPECT_TRUE(bp.HasSystolic && bp.HasDiastolic);
    EXPECT_FALSE(bp.HasMean);
    // Text without numbers sets none of the flags and is not an error.
    bp = BPParts("unavailable");
    EXPECT_FALSE(bp.HasSystolic || bp.HasDiastolic || bp.HasMean);

    // the middle of 135-145 is 0 deviations; a quarter of the range is one
    EXPECT_EQ(StdDevValue(140, 135, 145), 0);
    // The range 135 to 145 is 10 wide, so one deviation is 2.5. 145 lies 5 above the middle and
    // gives 2; 132.5 lies 7.5 below and gives -3.
    EXPECT_EQ(StdDevValue(145, 135, 145), 2);
    EXPECT_EQ(StdDevValue(132.5, 135, 145), -3);
    EXPECT_EQ(StdDevValue(141, 135, 145), 0.4);
    // A range without width would mean dividing by zero, and the answer is 0 instead.
    EXPECT_EQ(StdDevValue(5, 3, 3), 0);
    EXPECT_EQ(InverseValue(4), 0.25);
    // The inverse is rounded to two places, so a third is exactly 0.33. Zero has no inverse and
    // gets 10000.
    EXPECT_EQ(InverseValue(3), 0.33);
    EXPECT_EQ(InverseValue(0), 10000);
}

TEST(GraphRules, TextResultsStackAtTheirEdges) {
    // Results at the same time are counted apart by their kind: those starting with ">" step down
    // from the top edge, the others step up from the bottom. The three "neg" get 0, 1 and 2, the
    // two ">10" get 0 and -1, and a result alone at its time gets 0. The two maxima tell how many
    // steps each edge needs.
    const TNonNumStack stack = StackNonNum({{"3270102.08", "neg"},
                                            {"3270102.08", "neg"},
                                            {"3270102.08", "neg"},
                                            {"3270102.08", ">10"},
                                            {"3270102.08", ">10"},
                                            {"3270103.08", "trace"},
                                            {"327", "short"}});
    EXPECT_EQ(stack.Offsets, (std::vector<int>{0, 1, 2, 0, -1, 0, 0}));
    EXPECT_EQ(stack.BottomMax, 2);
    EXPECT_EQ(stack.TopMax, 1);
}

TEST(GraphRules, StackedTextResultsStandInTheRoomMadeAtTheAxisEnds) {
    using Results = std::vector<std::pair<std::string, std::string>>;
    // The offsets for these are 0, 1 and 2, so the bottom needs two steps and the top none.
    const Results threeNeg = {{"3270102.08", "neg"}, {"3270102.08", "neg"}, {"3270102.08", "neg"}};
    // The offsets are 0, -1 and 0. The last result has another date and no ">", so it stands at
    // the bottom.
    const Results twoAbove = {{"3270102.08", ">10"}, {"3270102.08", ">10"}, {"3270103.08", "trace"}};
    // A step is 3% of the range, and each end gets at least one where there is a range of numbers.
    // For 10 to 20 the step is 0.3, so three "neg" need 0.6 below: the axis runs from 9.4 to 20.3
    // and the results stand at 9.4, 9.7 and 10. The minimum does not go below zero unless the
    // values do, so a lone 0 with a step of 0.5 still starts at 0.
    struct Case {
        const char* name;
        bool numeric;
        double low, high;
        Results results;
        double minimum, maximum;
        std::vector<double> levels;  // of each result, in order
    } cases[] = {
        {"no numbers: 0 to 1, stacked up from 0", false, 0, 0, threeNeg, 0, 1.03, {0, 0.03, 0.06}},
        {"numbers 10 to 20: room for two steps below", true, 10, 20, threeNeg, 9.4, 20.3, {9.4, 9.7, 10}},
        {"greater-than results stack down from the top", true, 10, 20, twoAbove, 9.7, 20.3, {20.3, 20, 9.7}},
        {"negative values keep their room below zero", true, -5, 5, threeNeg, -5.6, 5.3, {-5.6, -5.3, -5}},
        {"one value: the step is half of it", true, 4, 4, threeNeg, 0, 6, {0, 2, 4}},
        {"a lone zero still gets a step", true, 0, 0, twoAbove, 0, 0.5, {0.5, 0, 0}},
    };
    for (const Case& c : cases) {
        const TNonNumStack stack = StackNonNum(c.results);
        const TNonNumAxis axis = NonNumAxis(c.numeric, c.low, c.high, stack);
        EXPECT_NEAR(axis.Minimum, c.minimum, 1e-9) << c.name;
        EXPECT_NEAR(axis.Maximum, c.maximum, 1e-9) << c.name;
        // Stops here on a wrong count, as the loop below indexes both lists by the same number.
        ASSERT_EQ(stack.Offsets.size(), c.levels.size()) << c.name;
        // The first character decides which end the offset is counted from, by the same sign that
        // the stacking uses.
        for (size_t i = 0; i < c.levels.size(); ++i)
            EXPECT_NEAR(axis.Level(c.results[i].second[0] == '>', stack.Offsets[i]), c.levels[i], 1e-9) << c.name << " " << i;
    }
}

TEST(GraphRules, SpansStandOnLevelsOfTheirSeriesAndTypes) {
    // Levels lie six apart. With a date line they start at 20, so number 15 is at 20 + 15 * 6 =
    // 110; without one they start at -6 and number 3 is at 12. Number 16 comes back down to 36,
    // between the steps at 32 and 38, so it does not cover the first series.
    struct Case {
        int n;
        bool dateline;
        double level;
    } levels[] = {{0, true, 20}, {1, true, 26}, {15, true, 110}, {16, true, 36}, {0, false, -6}, {3, false, 12}};
    for (const Case& c : levels) EXPECT_EQ(GanttLevel(c.n, c.dateline), c.level) << c.n << " " << c.dateline;
    // The height depends on the type and on the number as well: 9000010 gives 29 at 3 and 27 at
    // 17.
    EXPECT_EQ(VisitGanttHeight("405", 3), 19);
    EXPECT_EQ(VisitGanttHeight("9999911", 3), 2);
    EXPECT_EQ(VisitGanttHeight("9000010", 3), 29);
    EXPECT_EQ(VisitGanttHeight("9000010", 17), 27);
}

TEST(GraphRules, ALabTestIsSplitByItsSpecimensAndRanges) {
    // The item line of the test before it is split. Its date, 3270101, is the one the merged item
    // keeps.
    const std::string item = "63^4^3270101^Glucose^LAB TESTS^3270101";
    // Builds a result line in which the pieces that matter for the split are 7 for the specimen, 8
    // for its name and 10 for the range. The item in piece 2 is 4 in all of them.
    auto line = [](const std::string& at, const std::string& specimen, const std::string& name,
                   const std::string& range) {
        return "63^4^" + at + "^^90^^" + specimen + "^" + name + "^0^" + range + "^mg/dL";
    };
    // Combinations of specimen and range are numbered from 4.1 in the order they first appear, and
    // the merged 4.0 comes last with a star. A name carries just what tells the parts apart: the
    // specimen if there are several, the range if one specimen has more than one. An item's date
    // is that of its later line, so serum from 3260101.07 and 3270101.07 shows 3270101.07.
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        bool single;
        std::vector<std::string> items;  // item^name^date of each item line
    } cases[] = {
        {"one specimen and range stays one item",
         {line("3260101.07", "72", "SERUM", "70!110"), line("3270101.07", "72", "SERUM", "70!110")},
         true,
         {}},
        {"two specimens: one item each, named by specimen, and the merged one",
         {line("3260101.07", "72", "SERUM", "70!110"), line("3250101.07", "71", "URINE", "0!15"),
          line("3270101.07", "72", "SERUM", "70!110")},
         false,
         {"4.1^Glucose (serum)^3270101.07", "4.2^Glucose (urine)^3250101.07", "4.0^Glucose*^3270101"}},
        {"one specimen under two ranges: named by range",
         {line("3260101.07", "72", "SERUM", "70!110"), line("3270101.07", "72", "SERUM", "65!105")},
         false,
         {"4.1^Glucose [70-110]^3260101.07", "4.2^Glucose [65-105]^3270101.07", "4.0^Glucose*^3270101"}},
        {"two specimens, one of them under two ranges",
         {line("3260101.07", "72", "SERUM", "70!110"), line("3270101.07", "72", "SERUM", "65!105"),
          line("3250101.07", "71", "URINE", "0!15")},
         false,
         {"4.1^Glucose (serum) [70-110]^3260101.07", "4.2^Glucose (serum) [65-105]^3270101.07",
          "4.3^Glucose (urine)^3250101.07", "4.0^Glucose*^3270101"}},
    };
    for (const Case& c : cases) {
        const TLabSplit split = SplitLabTest(c.lines, item);
        EXPECT_EQ(split.Single, c.single) << c.name;
        std::vector<std::string> items;
        // Cuts each item line down to number, name and date, which keeps the table short; specimen
        // and range are checked further down.
        for (const std::string& l : split.Items)
            items.push_back(Piece(l, '^', 2) + "^" + Piece(l, '^', 4) + "^" + Piece(l, '^', 6));
        EXPECT_EQ(items, c.items) << c.name;
        // A test that needs no split gives its lines back unchanged and makes no item lines, so
        // the checks on doubled data do not apply.
        if (c.single) {
            EXPECT_EQ(split.Data, c.lines) << c.name;
            continue;
        }
        // every line once under the merged test and once under its own combination
        ASSERT_EQ(split.Data.size(), 2 * c.lines.size()) << c.name;
        for (size_t i = 0; i < c.lines.size(); ++i) {
            EXPECT_EQ(Piece(split.Data[i], '^', 2), "4.0") << c.name;
            // Just the item number in piece 2 is rewritten; date, value, specimen, range and unit
            // stay as they were.
            EXPECT_EQ(Pieces(split.Data[i], '^', 3, 11), Pieces(c.lines[i], '^', 3, 11)) << c.name;
            const std::string own = split.Data[c.lines.size() + i];
            EXPECT_EQ(Pieces(own, '^', 3, 11), Pieces(c.lines[i], '^', 3, 11)) << c.name;
            // the line's own item carries its specimen and range
            bool found = false;
            // Finds the item line with the same number and compares specimen and range with it. A
            // number without an item line leaves found false, so a stray line fails too.
            for (const std::string& l : split.Items)
                if (Piece(l, '^', 2) == Piece(own, '^', 2))
                    found = Piece(l, '^', 7) == Piece(own, '^', 7) && Piece(l, '^', 10) == Piece(own, '^', 10);
            EXPECT_TRUE(found) << c.name << " " << own;
        }
    }
}

TEST(GraphRules, EachSixteenLineSeriesTakeTheNextPointer) {
    // Series are counted from one, so the group is (n - 1) / 16 with the remainder dropped: 16
    // gives 0 and 17 gives 1. From 97 on the last style is kept, as 500 shows, and the styles do
    // not start over.
    const std::pair<int, ui::TSeriesPointerStyle> cases[] = {
        {1, ui::psCircle},       {16, ui::psCircle},     {17, ui::psTriangle}, {32, ui::psTriangle},
        {33, ui::psRectangle},   {48, ui::psRectangle},  {49, ui::psStar},     {64, ui::psStar},
        {65, ui::psDownTriangle}, {80, ui::psDownTriangle}, {81, ui::psCross}, {96, ui::psCross},
        {97, ui::psDiagCross},   {500, ui::psDiagCross}};
    for (const auto& [n, style] : cases) EXPECT_EQ(NextPointerStyle(n), style) << n;
    // The bar styles change at the same numbers, with rectangles from the fifth group: 64 is still
    // an ellipse and 65 is a rectangle.
    const std::pair<int, ui::TBarStyle> bars[] = {{1, ui::bsPyramid},     {16, ui::bsPyramid}, {17, ui::bsInvPyramid},
                                                  {33, ui::bsArrow},      {48, ui::bsArrow},   {49, ui::bsEllipse},
                                                  {64, ui::bsEllipse},    {65, ui::bsRectangle}};
    for (const auto& [n, style] : bars) EXPECT_EQ(NextBarStyle(n), style) << n;
    // The type is matched as a whole, so "55YQZ" has its own height and does not take that of
    // "55".
    EXPECT_EQ(GanttHeight("55"), 12);
    EXPECT_EQ(GanttHeight("55YQZ"), 9);
    EXPECT_EQ(GanttHeight("9999911"), 2);
    EXPECT_EQ(GanttHeight("52"), 15);
}

}  // namespace
}  // namespace zelt::test
