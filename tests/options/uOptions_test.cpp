// The shared option helpers: relative day entries, their limits, the display and exit step of a
// relative day box, the surrogate's line and the "Patient ID" report.
#include <gtest/gtest.h>

#include "OptionsFixture.h"
#include "options/uOptions.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "reports/fRptBox.h"

namespace zelt::test {
namespace {

// An entry is a base (T, TODAY, N or NOW, in either case), a signed number, or both, with an
// optional unit: W is 7 days, M 30 and Y 365. So "T+2W" is 14 and "3M" is 90. Blanks around the
// sign are accepted, but after a base the sign is required ("T 5" fails) and may appear only once
// ("T--5" fails).
TEST(RelativeDate, ReadsEveryForm) {
    struct Case {
        const char* entry;
        int days;
    } cases[] = {
        {"t", 0},          {"today", 0},      {"n", 0},          {"now", 0},        {"NOW", 0},
        {"TODAY", 0},      {"30", 30},        {"-2W", -14},      {"3M", 90},        {"1m", 30},
        {"T+2W", 14},      {"T-1Y", -365},    {"TODAY-3D", -3},  {"T+5", 5},        {"T-1", -1},
        {"T-1W", -7},      {"T + 5", 5},      {"TODAY -3", -3},  {"NOW+ 5", 5},     {"T- 4", -4},
        {"T+-5", INVALID_DAYS}, {"T - -5", INVALID_DAYS}, {"T--5", INVALID_DAYS}, {"T+5X", INVALID_DAYS},
        {"T*5", INVALID_DAYS},  {"5 days", INVALID_DAYS}, {"Y", INVALID_DAYS},    {"T 5", INVALID_DAYS},
        {"", INVALID_DAYS},     {"-99999", INVALID_DAYS}, {"X+5", INVALID_DAYS},  {"T+", INVALID_DAYS},
    };
    // The quotes in the failure message keep the empty entry visible.
    for (const auto& c : cases) EXPECT_EQ(RelativeDate(c.entry), c.days) << '"' << c.entry << '"';
}

class Helpers : public OptionsTest {};

// The limit is inclusive on both sides: 999 and -999 pass silently, while 1000 and -1000 each
// raise one warning box and one beep and turn the value into INVALID_DAYS.
TEST_F(Helpers, DateLimitsWarnOutsideTheLimitAndMarkTheValue) {
    struct Case {
        int value, want;
        const char* box;
    } cases[] = {
        {999, 999, nullptr},
        {-999, -999, nullptr},
        {1000, INVALID_DAYS, "Warning: Date cannot be greater than Today + 999"},
        {-1000, INVALID_DAYS, "Warning: Date cannot be less than Today - 999"},
    };
    for (const auto& c : cases) {
        // Boxes and beeps accumulate in the fixture, so each case starts from none.
        FBoxes.clear();
        FBeeps = 0;
        // DateLimits overwrites its argument, so it works on a copy and the row keeps the input
        // for the messages.
        int value = c.value;
        DateLimits(999, value);
        EXPECT_EQ(value, c.want) << c.value;
        EXPECT_EQ(FBoxes, c.box ? std::vector<std::string>{c.box} : std::vector<std::string>{}) << c.value;
        EXPECT_EQ(FBeeps, c.box ? 1 : 0) << c.value;
    }
}

// The steps share one edit box and depend on their order: the two bad entries fall back to the
// "Today - 21" that "T-3W" left behind (3 weeks of 7 days). Moving or inserting a row changes what
// the later ones should show.
TEST_F(Helpers, TheExitStepKeepsTheLastGoodValue) {
    ui::TForm form(nullptr);
    ui::TEdit* box = new ui::TEdit(&form);
    box->SetParent(&form);
    form.Show();
    struct Step {
        const char* typed;
        bool entered;
        const char* shown;
        size_t boxes;
    } steps[] = {
        {"T-3W", true, "Today - 21", 0},
        {"rubbish", true, "Today - 21", 1},   // "Date entry was invalid"
        {"T+1000", true, "Today - 21", 1},    // beyond the limit
        {"T+7", false, "T+7", 0},             // not typed since the last evaluation: nothing runs
        {"T", true, "Today", 0},
    };
    for (const Step& s : steps) {
        FBoxes.clear();
        box->SetText(s.typed);
        box->SetHint(s.typed);
        // TextExit clears this flag through the reference, so it gets a copy; afterwards it must
        // be false in every step, also when it was false already.
        bool entered = s.entered;
        TextExit(box, entered, 999);
        EXPECT_FALSE(entered) << s.typed;
        EXPECT_EQ(box->Text(), s.shown) << s.typed;
        EXPECT_EQ(FBoxes.size(), s.boxes) << s.typed;
    }
    // Agrees with the last good entry, "T", which is 0 days from today.
    EXPECT_EQ(box->Tag(), 0);
}

// A surrogate is shown only when piece 1 is a number above 0, so a name behind "x" is ignored.
// Pieces 3 and 4 are the start and stop; an empty one or -1 drops its part of the text. In
// 3150101.08 the year is 1700 + 315 = 2015, then month 01 and day 01, and .08 is 08:00 with its
// trailing zeros dropped.
TEST_F(Helpers, TheSurrogateLine) {
    ui::TForm form(nullptr);
    ui::TLabel* label = new ui::TLabel(&form);
    struct Case {
        const char* info;
        const char* shown;
    } cases[] = {
        {"0^^^", "<no surrogate designated>"},
        {"", "<no surrogate designated>"},
        {"x^Quiller,Jonas^^", "<no surrogate designated>"},
        {"1^Moss,Ada^^", "Moss,Ada"},  // IEN 1 is a person too
        {"1202^Quiller,Jonas^3150101.08^-1", "Quiller,Jonas (from Jan 1,2015@08:00)"},
        {"1202^Quiller,Jonas^^3150102.1730", "Quiller,Jonas (until Jan 2,2015@17:30)"},
        {"1202^Quiller,Jonas^3150101.08^3150102.1730", "Quiller,Jonas (from Jan 1,2015@08:00 until Jan 2,2015@17:30)"},
        {"1202^Quiller,Jonas^-1^", "Quiller,Jonas"},
    };
    for (const auto& c : cases) {
        LabelSurrogate(c.info, label);
        EXPECT_EQ(label->Caption(), c.shown) << c.info;
    }
}

TEST_F(Helpers, ThePatientIDReportListsTheIdentification) {
    std::string title, text;
    // Takes the user's place while a modal form is up: it copies the caption and text, then
    // answers OK so that DisplayPtInfo can return. It has to stay in scope for both calls below.
    ui::TModalHandlerScope modal([&](ui::TCustomForm& form) {
        title = form.Caption();
        text = ui::FormText(form);
        // Carriage returns are removed so that the expected text can be written with "\n" alone.
        for (size_t at; (at = text.find('\r')) != std::string::npos;) text.erase(at, 1);
        return ui::mrOk;
    });
    // This call has to come first: title is still empty, so an unchanged title shows that no form
    // appeared.
    DisplayPtInfo("-1");
    EXPECT_EQ(title, "");  // nothing for no patient
    DisplayPtInfo("100001");
    EXPECT_EQ(title, "Patient ID");
    // A substring search, so other text on the form does not matter, but the order, blank lines
    // and leading spaces of this block do.
    EXPECT_NE(text.find("     Ashford,Mira J\nSSN: 666-01-4821\nDOB: Mar 14,1958\n\nFemale\n30% Service Connected\n"
                        "Veteran\n\nLocation: 3 NORTH MEDICINE\nRoom/Bed: 310-A"),
              std::string::npos)
        << text;
}

}  // namespace
}  // namespace zelt::test
