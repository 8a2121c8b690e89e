// The graph setting string read into its object and written back by the settings dialog.
#include <gtest/gtest.h>

#include <algorithm>

#include "graphs/uGraphs.h"

namespace zelt::test {
namespace {

// Checks how a graph setting string becomes an object and is written back, and how the list of
// items chosen for graphing is kept. GraphSettingsInit takes the string apart at each | into
// numbered pieces; WriteGraphSetting builds such a string, and one test feeds its result back to
// the reader. The item tests fill a sorted list with Displayed, change it through AddToList or
// RemoveDisplayedItem and compare its lines through Rows, so order counts as well as content. Each
// test builds its own input, so none depends on another having run.
struct NumberCase {
    const char* settings;
    int MaxGraphs, MinGraphHeight, MaxSelect, MaxSelectMax;
    const char* outpatient;
    const char* inpatient;
};

TEST(GraphSetting, ReadsNumberPiecesWithTheirDefaults) {
    // In 63|ABC|0|7|120||50|200|6|4| piece four gives 7 graphs, piece five height 120, pieces
    // seven and eight 50 and 200, and the last two the date ranges. A number piece that is empty,
    // missing or holds letters takes its default, while an explicit 0 or -1 is kept. The date
    // ranges are text, so S passes through unchanged.
    const NumberCase cases[] = {
        {"", 5, 90, 100, 1000, "8", "8"},
        {"||||||||||", 5, 90, 100, 1000, "8", "8"},
        {"63|ABC|0|7|120||50|200|6|4|", 7, 120, 50, 200, "6", "4"},
        {"63||0|abc|120||x5|2OO|S|", 5, 120, 100, 1000, "S", "8"},   // letters in number pieces
        {"63||0|3", 3, 90, 100, 1000, "8", "8"},                        // pieces missing at the end
        {"|||-1|0||0|0||", -1, 0, 0, 0, "8", "8"},
    };
    for (const auto& c : cases) {
        auto setting = GraphSettingsInit(c.settings);
        EXPECT_EQ(setting->MaxGraphs, c.MaxGraphs) << c.settings;
        EXPECT_EQ(setting->MinGraphHeight, c.MinGraphHeight) << c.settings;
        EXPECT_EQ(setting->MaxSelect, c.MaxSelect) << c.settings;
        // No piece sets this bound: it stays 1 even in the row where MaxSelect and MaxSelectMax
        // are both 0.
        EXPECT_EQ(setting->MaxSelectMin, 1) << c.settings;
        EXPECT_EQ(setting->MaxSelectMax, c.MaxSelectMax) << c.settings;
        EXPECT_EQ(setting->DateRangeOutpatient, c.outpatient) << c.settings;
        EXPECT_EQ(setting->DateRangeInpatient, c.inpatient) << c.settings;
    }
}

TEST(GraphSetting, AnEmptyStringHasNoOptionsAndTheFixedTimes) {
    auto setting = GraphSettingsInit("");
    EXPECT_EQ(setting->OptionSettings, "");
    // Points is checked here because it has no entry in the letter table of the next test.
    EXPECT_FALSE(setting->View3D || setting->ClearBackground || setting->Dates || setting->Gradient ||
                 setting->Hints || setting->Legend || setting->Lines || setting->SortByType || setting->StayOnTop ||
                 setting->Values || setting->HorizontalZoom || setting->VerticalZoom || setting->FixedDateRange ||
                 setting->Turbo || setting->MergeLabs || setting->Points);
    EXPECT_EQ(setting->SortColumn, 0);
    // The two times start crossed, high at 0 and low at 9999999, so they do not describe a real
    // span until something fills them in.
    EXPECT_EQ(setting->HighTime, 0);
    EXPECT_EQ(setting->LowTime, 9999999);
    EXPECT_EQ(setting->WQStartDate, 2500101);
    EXPECT_EQ(setting->WQStopDate, 3500101);
    EXPECT_EQ(setting->Sources->Count(), 0);
}

TEST(GraphSetting, EachLetterTurnsOnItsOwnOption) {
    struct LetterCase {
        char letter;
        // A pointer to member lets one loop read a different bool for each letter.
        bool TGraphSetting::*field;
    };
    const LetterCase cases[] = {
        {'A', &TGraphSetting::View3D},          {'B', &TGraphSetting::ClearBackground},
        {'C', &TGraphSetting::Dates},           {'D', &TGraphSetting::Gradient},
        {'E', &TGraphSetting::Hints},           {'F', &TGraphSetting::Legend},
        {'G', &TGraphSetting::Lines},           {'H', &TGraphSetting::SortByType},
        {'I', &TGraphSetting::StayOnTop},       {'J', &TGraphSetting::Values},
        {'K', &TGraphSetting::HorizontalZoom},  {'L', &TGraphSetting::VerticalZoom},
        {'M', &TGraphSetting::FixedDateRange},  {'N', &TGraphSetting::Turbo},
        {'O', &TGraphSetting::MergeLabs},
    };
    for (const auto& c : cases) {
        // The leading | leaves piece one empty and puts the letter in piece two, where the options
        // are read.
        auto setting = GraphSettingsInit(std::string("|") + c.letter + "|");
        EXPECT_EQ(setting->OptionSettings, std::string(1, c.letter));
        // Every letter is checked against every field, so a letter that also turned on a neighbour
        // would fail: with C only Dates may be true.
        for (const auto& other : cases)
            EXPECT_EQ((*setting).*(other.field), other.letter == c.letter) << c.letter << " against " << other.letter;
    }
}

TEST(GraphSetting, LettersInAnyOrderOrTwiceGiveTheSameObject) {
    auto expected = GraphSettingsInit("|ACFJ|");
    // Letters count by presence, not position, and a repeated one does not switch its option off
    // again: AACFFJ equals ACFJ.
    for (const char* settings : {"|JFCA|", "|AACFFJ|", "|CJAFC|"}) {
        auto setting = GraphSettingsInit(settings);
        EXPECT_EQ(setting->View3D, expected->View3D) << settings;
        EXPECT_EQ(setting->Dates, expected->Dates) << settings;
        EXPECT_EQ(setting->Legend, expected->Legend) << settings;
        EXPECT_EQ(setting->Values, expected->Values) << settings;
        // These letters are in none of the strings, which rules out a reader that simply turns
        // everything on.
        EXPECT_FALSE(setting->Lines || setting->Gradient || setting->Hints) << settings;
    }
}

// Reading ignores piece three: |H|0| gives column 1 because H is there, and |AB|1| gives 0 because
// it is not.
TEST(GraphSetting, SortColumnFollowsLetterHNotPieceThree) {
    const struct {
        const char* settings;
        bool SortByType;
        int SortColumn;
    } cases[] = {
        {"|H|0|", true, 1},
        {"|H||", true, 1},
        {"||1|", false, 0},
        {"|AB|1|", false, 0},
        {"|H|1|", true, 1},
    };
    for (const auto& c : cases) {
        auto setting = GraphSettingsInit(c.settings);
        EXPECT_EQ(setting->SortByType, c.SortByType) << c.settings;
        EXPECT_EQ(setting->SortColumn, c.SortColumn) << c.settings;
    }
}

// Piece six can only switch Turbo off; a 1 there without the letter N does nothing. Counting the
// empty piece in front, |N|0|5|90|0| has N as piece two and the deciding 0 as piece six.
TEST(GraphSetting, TurboNeedsLetterNAndNoZeroInPieceSix) {
    const struct {
        const char* settings;
        bool Turbo;
    } cases[] = {
        {"|N|0|5|90||", true},
        {"|N|0|5|90|1|", true},
        {"|N|0|5|90|0|", false},
        {"|AB|0|5|90|1|", false},
        {"|N|0|5|90| 0|", true},   // only "0" itself turns it off
    };
    for (const auto& c : cases) EXPECT_EQ(GraphSettingsInit(c.settings)->Turbo, c.Turbo) << c.settings;
}

TEST(GraphSetting, WritesLettersInTheDialogsOrderWithTheSitesBound) {
    const struct {
        // The first six values are the item types, letters, sort column, graph count, height and
        // selection limit. The seventh is a stored setting string, of which only piece eight
        // reaches the output: 1000 is carried over in the first case, while the 0 in piece six is
        // not. The last two are the date ranges.
        TGraphSettingText setting;
        const char* want;
    } cases[] = {
        {{"63;120.5", "OLKJIHGFEDMCBA", 1, 5, 90, 100, "63|ABC|0|5|90|0|100|1000|8|8|", "8", "4"},
         "63;120.5|ABCMDEFGHIJKLO|1|5|90||100|1000|8|4|"},
        {{"", "", 0, 3, 120, 50, "", "S", "1"}, "||0|3|120||50||S|1|"},
        // N is not the dialog's to write
        {{"52", "NFC", 0, 5, 90, 100, "||||||||||", "8", "8"}, "52|CF|0|5|90||100||8|8|"},
    };
    // Letters come out in a fixed order with M between C and D, whatever order they arrive in.
    for (const auto& c : cases) EXPECT_EQ(WriteGraphSetting(c.setting), c.want) << c.want;
}

TEST(GraphSetting, AWrittenSettingReadsBack) {
    // The stored string has 0 in piece six and 500 in piece eight; the 500 must survive the round
    // trip.
    const std::string text =
        WriteGraphSetting({"63;55", "HJM", 1, 7, 150, 40, "|||||0||500||", "6", "3"});
    auto setting = GraphSettingsInit(text);
    EXPECT_TRUE(setting->SortByType && setting->Values && setting->FixedDateRange);
    EXPECT_FALSE(setting->Turbo);
    // This comes back through the letter H, not through the 1 written in piece three.
    EXPECT_EQ(setting->SortColumn, 1);
    EXPECT_EQ(setting->MaxGraphs, 7);
    EXPECT_EQ(setting->MinGraphHeight, 150);
    EXPECT_EQ(setting->MaxSelect, 40);
    EXPECT_EQ(setting->MaxSelectMax, 500);
    EXPECT_EQ(setting->DateRangeOutpatient, "6");
    EXPECT_EQ(setting->DateRangeInpatient, "3");
}

}  // namespace
}  // namespace zelt::test

namespace zelt::test {
namespace {

std::vector<std::string> Rows(const rtl::TStrings& List) {
    std::vector<std::string> rows;
    for (int i = 0; i < List.Count(); ++i) rows.push_back(List.Strings(i));
    return rows;
}

// Sorting is switched on before the rows go in, so they may be given in any order. Inside this
// function Rows is the parameter, not the helper above.
std::unique_ptr<rtl::TStringList> Displayed(const std::vector<std::string>& Rows) {
    auto list = std::make_unique<rtl::TStringList>();
    list->SetSorted(true);
    for (const std::string& row : Rows) list->Add(row);
    return list;
}

// A row reads type^item^name, as in 63^4^Glucose. A leading 0 marks a whole type, whose number
// then stands in piece two, as in 0^63^.
TEST(ItemsForGraphing, AddToListKeepsEachItemOnceAndWholeTypesOverTheirItems) {
    const struct {
        const char* name;
        std::vector<std::string> before;
        // Two rows are the same item when their first two pieces agree, so 63^4^GLUCOSE^extra adds
        // nothing beside 63^4^Glucose. Those two pieces are raised to capitals; the name keeps its
        // case.
        const char* added;
        // Expected rows stand in text order, which is why 120.5 comes before 63.
        std::vector<std::string> after;
    } cases[] = {
        {"a new item", {"63^4^Glucose"}, "120.5^bp^Blood Pressure", {"120.5^BP^Blood Pressure", "63^4^Glucose"}},
        {"the same item again", {"63^4^Glucose"}, "63^4^GLUCOSE^extra", {"63^4^Glucose"}},
        {"an item under its whole type", {"0^63^ Lab Tests <any>"}, "63^4^Glucose", {"0^63^ Lab Tests <any>"}},
        {"a whole type over its items", {"63^1^Sodium", "63^4^Glucose", "120.5^PU^Pulse"}, "0^63^ Lab Tests <any>",
         {"0^63^ Lab Tests <any>", "120.5^PU^Pulse"}},
        {"the whole type twice", {"0^63^ Lab Tests <any>"}, "0^63^ Lab Tests <any>", {"0^63^ Lab Tests <any>"}},
        {"an item inside a whole subtype", {"0^63AP;S^ Surgical <any>"}, "63AP^A;S;812^Biopsy",
         {"0^63AP;S^ Surgical <any>"}},
        {"an item of another subtype", {"0^63AP;S^ Surgical <any>"}, "63AP^A;C;813^Cytology",
         {"0^63AP;S^ Surgical <any>", "63AP^A;C;813^Cytology"}},
        {"further pieces dropped, case raised", {}, "63ap^a;s;9^Biopsy^x^y", {"63AP^A;S;9^Biopsy"}},
    };
    for (const auto& c : cases) {
        auto list = Displayed(c.before);
        // For a subtype the middle part of the item decides: 63AP^A;S;812 falls under 0^63AP;S,
        // while 63AP^A;C;813 does not and gets its own row.
        AddToList(c.added, list.get());
        EXPECT_EQ(Rows(*list), c.after) << c.name;
    }
}

TEST(ItemsForGraphing, TheWholeDrugClassBringsTheWholeMedicationTypes) {
    auto list = Displayed({"52^501U;O^Metformin", "0^55^ Medication,Inpatitent <any>"});
    // The single drug of type 52 gives way to the whole type, and the type 55 row already there is
    // not doubled.
    AddToList("0^50.605^ Drug Class <any>", list.get());
    EXPECT_EQ(Rows(*list), (std::vector<std::string>{"0^50.605^ Drug Class <any>",
                                                      "0^52^ Medication,Outpatitent <any>",
                                                      "0^53.79^ Medication,ZUKT <any>",
                                                      "0^55^ Medication,Inpatitent <any>",
                                                      "0^55YQZ^ Medication,Non-QZ <any>"}));
    // a single class brings nothing along
    auto single = Displayed({});
    AddToList("50.605^301^Oral Hypoglycemic Agents", single.get());
    EXPECT_EQ(Rows(*single), (std::vector<std::string>{"50.605^301^Oral Hypoglycemic Agents"}));
}

// Removing whole type 52 or 55 also takes out the 50.605 row. It does not work the other way:
// removing the class leaves the medication types, and removing a lab item touches nothing else.
TEST(ItemsForGraphing, RemovingAWholeMedicationTypeTakesTheWholeDrugClass) {
    const struct {
        const char* removed;
        std::vector<std::string> after;
    } cases[] = {
        {"0^52^ Medication,Outpatitent <any>", {"0^55^ Medication,Inpatitent <any>", "63^4^Glucose"}},
        {"0^55^ Medication,Inpatitent <any>", {"0^52^ Medication,Outpatitent <any>", "63^4^Glucose"}},
        {"63^4^Glucose",
         {"0^50.605^ Drug Class <any>", "0^52^ Medication,Outpatitent <any>", "0^55^ Medication,Inpatitent <any>"}},
        {"0^50.605^ Drug Class <any>",
         {"0^52^ Medication,Outpatitent <any>", "0^55^ Medication,Inpatitent <any>", "63^4^Glucose"}},
    };
    for (const auto& c : cases) {
        // The list is built anew for each case because the removal changes it.
        auto list = Displayed({"0^50.605^ Drug Class <any>", "0^52^ Medication,Outpatitent <any>",
                               "0^55^ Medication,Inpatitent <any>", "63^4^Glucose"});
        // IndexOf looks up the complete row text, so the removed strings must match the list
        // entries exactly.
        RemoveDisplayedItem(list.get(), list->IndexOf(c.removed));
        EXPECT_EQ(Rows(*list), c.after) << c.removed;
    }
}

// Rows and stored views are divided at ^, | and ~, so a name holding one would read as extra
// pieces. The names with separators here are long enough, so it is the separator that gets them
// refused.
TEST(ItemsForGraphing, ViewNamesAreThreeToThirtyCharactersWithoutSeparators) {
    const struct {
        const char* name;
        bool accepted;
    } cases[] = {
        {"abc", true},        {"ab", false},   {"", false},
        {"A NAME OF EXACTLY THIRTY CHARS", true}, {"A NAME OF THIRTY-ONE CHARACTERS", false},
        {"a^b", false},       {"a|bc", false}, {"a~bc", false},
        {"\xC3\x89t\xC3\xA9", true},   // three characters in five bytes
    };
    for (const auto& c : cases) EXPECT_EQ(ViewNameAccepted(c.name), c.accepted) << c.name;
}

TEST(ItemsForGraphing, AStoredViewHoldsNineComponentsThenTen) {
    // Each component ends with its own |, so counting bars counts components.
    auto packed = [](int Count) {
        std::string text;
        for (int i = 1; i <= Count; ++i) text += "63~" + std::to_string(i) + "~|";
        return text;
    };
    auto counts = [](const std::vector<std::string>& Lines) {
        std::vector<int> sizes;
        for (const std::string& line : Lines) sizes.push_back(static_cast<int>(std::count(line.begin(), line.end(), '|')));
        return sizes;
    };
    // 25 components split as 9 + 10 + 6: only the first line is held to nine.
    EXPECT_EQ(counts(StoredViewLines(packed(25))), (std::vector<int>{9, 10, 6}));
    EXPECT_EQ(counts(StoredViewLines(packed(9))), (std::vector<int>{9}));
    // 19 fills both lines exactly and must not leave an empty third one.
    EXPECT_EQ(counts(StoredViewLines(packed(19))), (std::vector<int>{9, 10}));
    EXPECT_EQ(counts(StoredViewLines(packed(1))), (std::vector<int>{1}));
    EXPECT_TRUE(StoredViewLines("").empty());
    EXPECT_EQ(StoredViewLines("0~120.5~|8925~progress note~|"),
              (std::vector<std::string>{"0~120.5~|8925~PROGRESS NOTE~|"}));
    const std::vector<std::string> lines = StoredViewLines(packed(12));
    // The first line took components 1 to 9, so the second starts at 10 and nothing is lost or
    // repeated at the break.
    EXPECT_EQ(lines.at(1), "63~10~|63~11~|63~12~|");
}

}  // namespace
}  // namespace zelt::test
