// The graph setting string read into its object and written back by the settings dialog.
#include <gtest/gtest.h>

#include "graphs/uGraphs.h"

namespace zelt::test {
namespace {

struct NumberCase {
    const char* settings;
    int MaxGraphs, MinGraphHeight, MaxSelect, MaxSelectMax;
    const char* outpatient;
    const char* inpatient;
};

TEST(GraphSetting, ReadsNumberPiecesWithTheirDefaults) {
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
        EXPECT_EQ(setting->MaxSelectMin, 1) << c.settings;
        EXPECT_EQ(setting->MaxSelectMax, c.MaxSelectMax) << c.settings;
        EXPECT_EQ(setting->DateRangeOutpatient, c.outpatient) << c.settings;
        EXPECT_EQ(setting->DateRangeInpatient, c.inpatient) << c.settings;
    }
}

TEST(GraphSetting, AnEmptyStringHasNoOptionsAndTheFixedTimes) {
    auto setting = GraphSettingsInit("");
    EXPECT_EQ(setting->OptionSettings, "");
    EXPECT_FALSE(setting->View3D || setting->ClearBackground || setting->Dates || setting->Gradient ||
                 setting->Hints || setting->Legend || setting->Lines || setting->SortByType || setting->StayOnTop ||
                 setting->Values || setting->HorizontalZoom || setting->VerticalZoom || setting->FixedDateRange ||
                 setting->Turbo || setting->MergeLabs || setting->Points);
    EXPECT_EQ(setting->SortColumn, 0);
    EXPECT_EQ(setting->HighTime, 0);
    EXPECT_EQ(setting->LowTime, 9999999);
    EXPECT_EQ(setting->WQStartDate, 2500101);
    EXPECT_EQ(setting->WQStopDate, 3500101);
    EXPECT_EQ(setting->Sources->Count(), 0);
}

TEST(GraphSetting, EachLetterTurnsOnItsOwnOption) {
    struct LetterCase {
        char letter;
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
        auto setting = GraphSettingsInit(std::string("|") + c.letter + "|");
        EXPECT_EQ(setting->OptionSettings, std::string(1, c.letter));
        for (const auto& other : cases)
            EXPECT_EQ((*setting).*(other.field), other.letter == c.letter) << c.letter << " against " << other.letter;
    }
}

TEST(GraphSetting, LettersInAnyOrderOrTwiceGiveTheSameObject) {
    auto expected = GraphSettingsInit("|ACFJ|");
    for (const char* settings : {"|JFCA|", "|AACFFJ|", "|CJAFC|"}) {
        auto setting = GraphSettingsInit(settings);
        EXPECT_EQ(setting->View3D, expected->View3D) << settings;
        EXPECT_EQ(setting->Dates, expected->Dates) << settings;
        EXPECT_EQ(setting->Legend, expected->Legend) << settings;
        EXPECT_EQ(setting->Values, expected->Values) << settings;
        EXPECT_FALSE(setting->Lines || setting->Gradient || setting->Hints) << settings;
    }
}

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
        TGraphSettingText setting;
        const char* want;
    } cases[] = {
        {{"63;120.5", "OLKJIHGFEDMCBA", 1, 5, 90, 100, "63|ABC|0|5|90|0|100|1000|8|8|", "8", "4"},
         "63;120.5|ABCMDEFGHIJKLO|1|5|90||100|1000|8|4|"},
        {{"", "", 0, 3, 120, 50, "", "S", "1"}, "||0|3|120||50||S|1|"},
        // N is not the dialog's to write
        {{"52", "NFC", 0, 5, 90, 100, "||||||||||", "8", "8"}, "52|CF|0|5|90||100||8|8|"},
    };
    for (const auto& c : cases) EXPECT_EQ(WriteGraphSetting(c.setting), c.want) << c.want;
}

TEST(GraphSetting, AWrittenSettingReadsBack) {
    const std::string text =
        WriteGraphSetting({"63;55", "HJM", 1, 7, 150, 40, "|||||0||500||", "6", "3"});
    auto setting = GraphSettingsInit(text);
    EXPECT_TRUE(setting->SortByType && setting->Values && setting->FixedDateRange);
    EXPECT_FALSE(setting->Turbo);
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
