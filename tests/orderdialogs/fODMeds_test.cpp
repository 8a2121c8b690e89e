// The medication dialog's field values over a plain value of what it shows: every code of the
// Dosage tab and of a complex row, the schedule texts with PRN, the dose in words, the quantity's
// commas, the dose fields, the common dispense drug in both modes, both sigs, and the responses.
#include <gtest/gtest.h>

#include <clocale>
#include <locale>

#include "orderdialogs/fODMeds.h"
#include "orders/uOrderResponses.h"

namespace zelt::test {

namespace {

using TRow = TODMedsValues::TRow;

// Lisinopril: tablets of 10 mg that may be split and of 20 mg that may not.
TODMedsValues Lisinopril() {
    // Every test starts from this value and then changes single fields, so a changed number here
    // moves expected texts throughout the tests that use it.
    TODMedsValues v;
    // A drug line holds the drug's ID, strength, unit, name and a flag that is 1 when the tablet
    // may be split. The ID is what ties a drug to the dose lines below.
    v.AllDrugs = {"901^10^MG^LISINOPRIL 10MG TAB^1", "902^20^MG^LISINOPRIL 20MG TAB^0"};
    // The third piece holds eight fields parted by '&': amount, unit, tablets per dose, their
    // noun, dose text, drug ID, strength and strength unit. 20MG is listed for both drugs, as
    // 20/20 = 1 TABLET of 902 and 20/10 = 2 TABLETS of 901, so a look-up by text alone would be
    // ambiguous.
    v.AllDoses = {"5MG^901^5&MG&0.5&TABLET&5MG&901&10&MG", "10MG^901^10&MG&1&TABLET&10MG&901&10&MG",
                  "20MG^902^20&MG&1&TABLET&20MG&902&20&MG", "20MG^901^20&MG&2&TABLETS&20MG&901&10&MG"};
    // The fourth piece repeats the '&' fields and the eighth is the unit for the quantity label.
    // Only the first line has that unit, which the label fallback relies on.
    v.DosageLines = {"LISINOPRIL 10MG TAB^10MG^^10&MG&1&TABLET&10MG&901&10&MG^10MG^$0.03^^TAB",
                     "LISINOPRIL 20MG TAB^20MG^NF^20&MG&1&TABLET&20MG&902&20&MG^20MG^$0.04^^"};
    // The outpatient sig takes the fourth piece, the wording after the preposition, while the
    // inpatient sig takes the short form in the third.
    v.RouteLines = {"1^ORAL^PO^MOUTH", "8^SUBLINGUAL^SL^UNDER THE TONGUE"};
    v.ScheduleLines = {"DAILY^EVERY DAY^C^09", "Q6H PRN^EVERY 6 HOURS PRN^P^", "BID^TWICE A DAY^C^09-17"};
    v.SIGVerb = "TAKE";
    v.SIGPrep = "BY";
    return v;
}

// A grid row: dose cell, route cell, schedule cell, duration, admin times, conjunction, PRN flag.
TRow Row(std::string Dose, std::string Route, std::string Schedule, std::string Duration = "",
         std::string Conjunction = "", std::string PRN = "") {
    // The first cell and the admin times stay empty, so the dose is cell 1, the route 2, the
    // schedule 3, the duration 4, the conjunction 6 and the PRN flag 7. A dose, route or schedule
    // cell holds its shown text, optionally followed by a tab and the list line it was chosen
    // from.
    return TRow{"", std::move(Dose), std::move(Route), std::move(Schedule), std::move(Duration), "",
                std::move(Conjunction), std::move(PRN)};
}

// Same text as the first dosage line of Lisinopril(), to be put after the tab of a dose cell.
const std::string TenMgLine = "LISINOPRIL 10MG TAB^10MG^^10&MG&1&TABLET&10MG&901&10&MG^10MG^$0.03^^TAB";

}  // namespace

// Row -1 asks for the Dosage tab; rows from 1 upwards ask for the complex grid.
TEST(ODMedsValueOf, EveryCodeOfTheDosageTab) {
    TODMedsValues v = Lisinopril();
    v.DosageText = "10mg";
    // The indexes count from 0 into the matching list, and -1 means that nothing is chosen.
    v.DosageIndex = 0;
    v.RouteIndex = 0;
    // Typed in lower case on purpose: code 20 must give DAILY.
    v.ScheduleText = "daily";
    v.ScheduleIndex = 0;
    v.Supply = " 30 ";
    v.Quantity = "30";
    v.Refills = "3";
    v.Pickup = 'M';
    v.PriorityLine = "9^ROUTINE";
    v.PriorityText = "ROUTINE";
    v.DoseNowVisible = v.DoseNowChecked = true;
    v.Comments = "with food";
    v.PtInstructVisible = v.PtInstructChecked = true;
    v.PtInstruct = "Rise slowly.";
    // Codes 3, 5, 6 and 7 all draw on the chosen line's '&' fields: 901 is the sixth, 10 the
    // first, and "1 TABLET" joins the third and fourth. Codes 9 and 99 stand for codes without a
    // value, which give '' and not an error.
    const std::pair<int, std::string> cases[] = {
        {1, "10MG"}, {2, "10MG"}, {3, "901"}, {4, "LISINOPRIL 10MG TAB"}, {5, "10&MG&1&TABLET&10MG&901&10&MG"},
        {6, "1 TABLET"}, {7, "10"}, {8, "10MG"}, {15, "1"}, {16, "ORAL"}, {17, "PO"}, {18, "MOUTH"},
        {20, "DAILY"}, {21, "EVERY DAY"}, {22, "C"}, {30, ""}, {31, ""}, {56, "Qty (TAB)"},
        {51, "30"}, {52, "30"}, {53, "3"}, {55, "M"}, {60, "9"}, {61, "ROUTINE"}, {75, "1"}, {76, "NOW"},
        {80, "with food"}, {85, "Rise slowly."}, {9, ""}, {99, ""}};
    for (const auto& [code, value] : cases) EXPECT_EQ(ValueOf(v, code, -1), value) << "code " << code;

    // nothing chosen: the typed texts where the codes name them, '' elsewhere
    v.DosageIndex = v.RouteIndex = v.ScheduleIndex = -1;
    // A typed dose comes back in upper case but a typed route keeps its case. The schedule still
    // gives DAILY because its typed text was left in place when its index was cleared.
    v.DosageText = "two puffs";
    v.RouteText = "inhaled";
    v.Pickup = 0;
    v.DoseNowChecked = false;
    // With the box unchecked, code 85 gives a single blank and not ''.
    v.PtInstructChecked = false;
    const std::pair<int, std::string> typed[] = {
        {1, "TWO PUFFS"}, {2, ""}, {3, ""}, {4, ""}, {5, ""}, {6, ""}, {7, ""}, {8, "TWO PUFFS"}, {15, ""},
        {16, "inhaled"}, {17, ""}, {18, ""}, {20, "DAILY"}, {21, ""}, {22, ""}, {55, ""}, {75, ""}, {76, ""},
        {85, " "}};
    for (const auto& [code, value] : typed) EXPECT_EQ(ValueOf(v, code, -1), value) << "code " << code;
    // the quantity label falls back to the first dose line's unit, then to the plain caption
    EXPECT_EQ(ValueOf(v, 56, -1), "Qty (TAB)");
    // Drops the eighth piece of the first line. The second line has no unit either, so only the
    // plain caption remains.
    v.DosageLines[0] = "LISINOPRIL 10MG TAB^10MG^^10&MG&1&TABLET&10MG&901&10&MG^10MG^$0.03^^";
    EXPECT_EQ(ValueOf(v, 56, -1), "Quantity");
    v.DoseNowVisible = false;
    v.DoseNowChecked = true;
    EXPECT_EQ(ValueOf(v, 75, -1), "") << "a hidden dose-now box is not read";
}

TEST(ODMedsValueOf, EveryCodeOfAGridRow) {
    TODMedsValues v = Lisinopril();
    // The parts of this cell disagree on purpose: its line is headed LISINOPRIL 20MG TAB, but its
    // fields name drug 901. Code 4 must therefore give the 10MG name, found in AllDrugs by ID, and
    // code 2 that drug's strength, 10MG.
    v.Rows.push_back(Row("20mg\t" + std::string("LISINOPRIL 20MG TAB^20MG^^20&MG&2&TABLETS&20MG&901&10&MG^20MG^^^TAB"),
                         "PO\t1^ORAL^PO^MOUTH", "BID\tBID^TWICE A DAY^C^09-17", "5 DAYS", "THEN", "0"));
    // No cell here has a tab, so there is no list line behind the texts, and codes that need an ID
    // or a piece of a line give ''. The flag is 1 although the text already ends in prn, which
    // must not add a second PRN.
    v.Rows.push_back(Row("half a tab", "by mouth", "q6h prn", "", "", "1"));
    v.Supply = "10";
    v.Quantity = "1,000";
    // without a common drug the row's own dose line gives the fields
    const std::pair<int, std::string> first[] = {
        {1, "20MG"}, {2, "10MG"}, {3, "901"}, {4, "LISINOPRIL 10MG TAB"}, {5, "20&MG&2&TABLETS&20MG&901&10&MG"},
        {6, "2 TABLETS"}, {7, "20"}, {8, "20MG"}, {15, "1"}, {16, "ORAL"}, {17, "PO"}, {18, "MOUTH"}, {20, "BID"},
        {21, "TWICE A DAY"}, {22, "C"}, {30, "5 DAYS"}, {31, "THEN"}, {51, "10"}, {52, "1000"}, {56, ""}, {9, ""}};
    // Supply and quantity belong to the whole order, yet codes 51 and 52 answer for a grid row
    // too. The quantity label, code 56, is '' there.
    for (const auto& [code, value] : first) EXPECT_EQ(ValueOf(v, code, 1), value) << "code " << code;
    const std::pair<int, std::string> second[] = {
        {1, "HALF A TAB"}, {2, ""}, {3, ""}, {4, ""}, {5, ""}, {6, ""}, {7, ""}, {8, "HALF A TAB"}, {15, ""},
        {16, "by mouth"}, {17, ""}, {20, "q6h prn"}, {21, "q6h AS NEEDED"}, {22, ""}, {30, ""}, {31, ""}};
    for (const auto& [code, value] : second) EXPECT_EQ(ValueOf(v, code, 2), value) << "code " << code;

    // with the 20 mg tablet common to the order, the row's dose is looked up for that drug
    v.DrugID = "902";
    // The row's own line says 2 TABLETS of 901, but a common drug overrides it: 20MG is looked up
    // again for 902 and gives 1 TABLET.
    EXPECT_EQ(ValueOf(v, 5, 1), "20&MG&1&TABLET&20MG&902&20&MG");
    EXPECT_EQ(ValueOf(v, 6, 1), "1 TABLET");
    EXPECT_EQ(ValueOf(v, 4, 1), "LISINOPRIL 20MG TAB");
    // a typed dose the list lacks is built for the common drug
    EXPECT_EQ(ValueOf(v, 5, 2), "0&MG&0&TABLET&HALF A TAB&902&20&MG");

    // row 0 and rows beyond the grid have no value, the bottom panel's included
    for (int code = 0; code <= 100; ++code) {
        // Supply and quantity are still filled in at this point, so codes 51 and 52 would show up
        // here if they were answered before the row was checked.
        EXPECT_EQ(ValueOf(v, code, 0), "") << "code " << code;
        EXPECT_EQ(ValueOf(v, code, 3), "") << "code " << code;
        EXPECT_EQ(ValueOf(v, code, 40), "") << "code " << code;
    }
}

// Two rules hold at once: the short text (code 20) ends in PRN at most once, and the expanded text
// (code 21) says AS NEEDED at most once, whether the need comes from the typed text, the list
// line, the box or several of them.
TEST(ODMedsValueOf, ScheduleTextsWithPRN) {
    // Dosage tab: the typed text, the chosen line and the PRN box
    struct Case {
        const char* Typed;
        // Index into ScheduleLines. 0 to 2 come from Lisinopril() and 3 to 5 are the lines pushed
        // in the loop below, so their order matters.
        int Line;
        bool PRN;
        const char* Short;
        // Without a chosen line this is '' on the Dosage tab, even when the box is checked.
        const char* Expanded;
    } dosage[] = {
        {"Q6H", -1, false, "Q6H", ""},
        {"Q6H", -1, true, "Q6H PRN", ""},
        {"Q6H PRN", -1, true, "Q6H PRN", ""},
        {"q6h prn", -1, false, "Q6H PRN", ""},
        {" daily ", 0, false, "DAILY", "EVERY DAY"},
        {"DAILY", 0, true, "DAILY PRN", "EVERY DAY AS NEEDED"},
        {"Q6H PRN", 1, false, "Q6H PRN", "EVERY 6 HOURS AS NEEDED"},
        {"Q6H PRN", 1, true, "Q6H PRN", "EVERY 6 HOURS AS NEEDED"},
        {"Q6H-PRN", 3, false, "Q6H-PRN", "EVERY 6 HOURS AS NEEDED"},
        {"Q4H", 4, true, "Q4H PRN", "EVERY 4 HOURS AS NEEDED"},
        {"X", 5, false, "X", "EVERY 4 HOURS AS NEEDED"},
        {"X", 5, true, "X PRN", "EVERY 4 HOURS AS NEEDED"},
    };
    for (const Case& c : dosage) {
        TODMedsValues v = Lisinopril();
        // PRN after a hyphen counts as well: the expanded text loses the hyphen along with it,
        // while the short text keeps Q6H-PRN.
        v.ScheduleLines.push_back("Q6H-PRN^EVERY 6 HOURS-PRN^P^");
        v.ScheduleLines.push_back("Q4H^EVERY 4 HOURS^C^");
        // Holds both PRN and AS NEEDED; the result must be "EVERY 4 HOURS AS NEEDED", with the
        // phrase once.
        v.ScheduleLines.push_back("X^EVERY 4 HOURS PRN AS NEEDED^P^");
        v.ScheduleText = c.Typed;
        v.ScheduleIndex = c.Line;
        v.PRN = c.PRN;
        EXPECT_EQ(ValueOf(v, 20, -1), c.Short) << c.Typed << " line " << c.Line << " PRN " << c.PRN;
        EXPECT_EQ(ValueOf(v, 21, -1), c.Expanded) << c.Typed << " line " << c.Line << " PRN " << c.PRN;
    }
    // a grid row: its schedule cell and its PRN flag
    struct RowCase {
        const char* Cell;
        // Only "1" turns PRN on; "" and "0" both leave it off.
        const char* Flag;
        const char* Short;
        // Unlike the Dosage tab, a row without a line, or whose line has no expansion (QAM), falls
        // back on its shown text. An empty cell with the flag set keeps the leading blank, as in "
        // AS NEEDED".
        const char* Expanded;
    } rows[] = {
        {"Q6H", "", "Q6H", "Q6H"},
        {"Q6H", "0", "Q6H", "Q6H"},
        {"Q6H PRN", "1", "Q6H PRN", "Q6H AS NEEDED"},
        {"Q6H PRN", "", "Q6H PRN", "Q6H AS NEEDED"},
        {"", "1", " PRN", " AS NEEDED"},
        {"BID\tBID^TWICE A DAY^C^09-17", "1", "BID PRN", "TWICE A DAY AS NEEDED"},
        {"Q6H PRN\tQ6H PRN^EVERY 6 HOURS PRN^P^", "1", "Q6H PRN", "EVERY 6 HOURS AS NEEDED"},
        {"QAM\tQAM^^C^", "", "QAM", "QAM"},
    };
    for (const RowCase& c : rows) {
        TODMedsValues v = Lisinopril();
        v.Rows.push_back(Row("10MG", "PO", c.Cell, "", "", c.Flag));
        EXPECT_EQ(ValueOf(v, 20, 1), c.Short) << c.Cell << " flag " << c.Flag;
        EXPECT_EQ(ValueOf(v, 21, 1), c.Expanded) << c.Cell << " flag " << c.Flag;
    }
}

TEST(ODMedsDoseWords, TabletsAndDropsInWords) {
    // Whole numbers from 1 to 10 become words, while 0 and 12 stay digits. Known fractions become
    // words, with a small tolerance for thirds: 0.33 to 0.334 is ONE-THIRD, but 0.3 and 0.35 are
    // not. Any other fraction keeps its digits after AND, so 1.2 gives "ONE AND 0.2". A strength
    // in MG stays in digits and only gains its leading zero.
    const std::pair<std::string, std::string> cases[] = {
        {"1.5 TABLETS", "ONE AND ONE-HALF TABLETS"},
        {".5 TABLET", "ONE-HALF TABLET"},
        {"2 TABLETS", "TWO TABLETS"},
        {"10 TABLETS", "TEN TABLETS"},
        {"12.5 TABLETS", "12 AND ONE-HALF TABLETS"},
        {"1.2 TABLETS", "ONE AND 0.2 TABLETS"},
        {"0.25 TABLET", "ONE-FOURTH TABLET"},
        {"2.75 tablets", "TWO AND THREE-FOURTHS tablets"},
        {"0.33 DROPS", "ONE-THIRD DROPS"},
        {"0.333 DROPS", "ONE-THIRD DROPS"},
        {"0.334 DROPS", "ONE-THIRD DROPS"},
        {"1.66 DROPS", "ONE AND TWO-THIRDS DROPS"},
        {"0.667 TABLET", "TWO-THIRDS TABLET"},
        {"0.67 TABLET", "TWO-THIRDS TABLET"},
        // not a third, not two thirds: the digits stay
        {"0.4 TABLET", "0.4 TABLET"},
        {"1.4 TABLETS", "ONE AND 0.4 TABLETS"},
        {"0.3 TABLET", "0.3 TABLET"},
        {"0.65 TABLET", "0.65 TABLET"},
        {"0.7 TABLET", "0.7 TABLET"},
        {"0.35 DROPS", "0.35 DROPS"},
        {"1 TABLET", "ONE TABLET"},
        {"0 TABLETS", "0 TABLETS"},
        {"250 MG", "250 MG"},
        {".5 MG", "0.5 MG"},
        {"1.5", "1.5"},
        {"TWO TABLETS", "TWO TABLETS"},
        {"", ""},
    };
    for (const auto& [dose, words] : cases) {
        std::string text = dose;
        // Rewrites the string in place, hence the copy of the constant case.
        CheckDecimal(text);
        EXPECT_EQ(text, words) << dose;
    }
    // TextDosage converts a bare number, whereas CheckDecimal leaves "1.5" alone when no tablets
    // or drops follow it.
    EXPECT_EQ(TextDosage("3"), "THREE");
    EXPECT_EQ(TextDosage("11"), "11");
    EXPECT_EQ(TextDosage("0.5"), "ONE-HALF");
    EXPECT_EQ(TextDosage("0"), "0");
}

TEST(ODMedsValueOf, TheQuantityDropsOnlyTheCommasOfThousands) {
    // Commas go only if the first group has one to three digits and each later group exactly
    // three. "1000,000" fails on its first group and "1,000,00" on its last, and then no comma is
    // removed, not even the well-placed one.
    const std::pair<std::string, std::string> cases[] = {
        {"1,000", "1000"}, {"1,000,000", "1000000"}, {"12,345.5", "12345.5"}, {" 30 ", "30"},
        // any other comma leaves the text as typed, for the host's check to refuse
        {"2,5", "2,5"}, {"1,00", "1,00"}, {"1000,000", "1000,000"}, {",500", ",500"}, {"1,000,00", "1,000,00"},
        {"30", "30"}, {"", ""}};
    for (const auto& [typed, sent] : cases) {
        TODMedsValues v = Lisinopril();
        v.Quantity = typed;
        EXPECT_EQ(ValueOf(v, 52, -1), sent) << typed;
    }
}

TEST(ODMedsDoseFields, ATypedDoseAndTheListsLookUps) {
    TODMedsValues v;
    // The second drug has strength 0, for which tablets per dose cannot be worked out by division.
    v.AllDrugs = {"7001^250^MG^AMOXICILLIN 250MG TAB^0", "7002^0^MG^AMOXICILLIN SUSP^0"};
    v.AllDoses = {"250MG^7001^250&MG&1&TABLET&250MG&7001&250&MG"};
    v.DrugID = "7001";
    // 500/250 = 2 tablets, and since that is more than one the listed noun TABLET gains an S.
    EXPECT_EQ(ConstructedDoseFields(v, "500MG", false), "500&MG&2&TABLETS&500MG&7001&250&MG");
    // With the last argument true the result is a whole dosage line: drug name, strength, an empty
    // piece, the '&' fields and the dose in upper case.
    EXPECT_EQ(ConstructedDoseFields(v, "500mg", true), "AMOXICILLIN 250MG TAB^250MG^^500&MG&2&TABLETS&500MG&7001&250&MG^500MG");
    // 125/250 = 0.5, and a part of a tablet keeps the singular noun.
    EXPECT_EQ(ConstructedDoseFields(v, "125MG", false), "125&MG&0.5&TABLET&125MG&7001&250&MG");
    v.DrugID = "7002";
    // The unit is the drug's MG and not the typed ML. The noun comes from the dose list although
    // its one line belongs to another drug.
    EXPECT_EQ(ConstructedDoseFields(v, "5ML", false), "5&MG&0&TABLET&5ML&7002&0&MG") << "no strength, no units";
    v.DrugID = "9999";
    EXPECT_EQ(ConstructedDoseFields(v, "500MG", false), "") << "without the drug's line";
    v.AllDoses = {"250MG^7001^250&MG&1&TABS&250MG&7001&250&MG"};
    v.DrugID = "7001";
    // 750/250 = 3, but TABS already ends in S and must not become TABSS.
    EXPECT_EQ(ConstructedDoseFields(v, "750MG", false), "750&MG&3&TABS&750MG&7001&250&MG") << "a plural stays";

    TODMedsValues l = Lisinopril();
    // A second line with the same ID, to settle which one wins.
    l.AllDrugs.push_back("901^10^MG^LISINOPRIL 10MG TAB (NEW)^1");
    EXPECT_EQ(FieldsForDrug(l, "901"), "901^10^MG^LISINOPRIL 10MG TAB (NEW)^1") << "the last such line";
    EXPECT_EQ(FieldsForDrug(l, "903"), "");
    // The dose text is matched without regard to case, and the drug ID picks between the two 20MG
    // lines.
    EXPECT_EQ(FindDoseFields(l, "901", "20mg"), "20&MG&2&TABLETS&20MG&901&10&MG");
    EXPECT_EQ(FindDoseFields(l, "902", "20MG"), "20&MG&1&TABLET&20MG&902&20&MG");
    EXPECT_EQ(FindDoseFields(l, "902", "5MG"), "");
    // 90 is only the start of 901 and 902, so a prefix match would wrongly find a dose.
    EXPECT_EQ(FindDoseFields(l, "90", "20MG"), "") << "the whole IEN";

    l.Rows.push_back(Row("10MG\t" + TenMgLine, "PO", "DAILY"));
    l.Rows.push_back(Row("30MG", "PO", "DAILY"));
    EXPECT_EQ(FieldsForDose(l, 1), "10&MG&1&TABLET&10MG&901&10&MG") << "no common drug: the row's line";
    EXPECT_EQ(FieldsForDose(l, 2), "");
    l.DrugID = "901";
    // The list has no 30MG dose for 901, so the fields are built: 30/10 = 3 TABLETS.
    EXPECT_EQ(FieldsForDose(l, 2), "30&MG&3&TABLETS&30MG&901&10&MG") << "built for the common drug";
    l.DrugID = "902";
    // The row's line for 901 is passed over. 902 has no 10MG dose in the list, so 10/20 = 0.5 is
    // built even though that tablet may not be split: building fields does not look at the split
    // flag, while the choice of a common drug does.
    EXPECT_EQ(FieldsForDose(l, 1), "10&MG&0.5&TABLET&10MG&902&20&MG");
}

// Each dose is divided by a drug's strength, and the result must be whole, or a half if the drug
// may be split. The division needs a tolerance: in binary floating point 0.7/0.1 falls just below
// 7, 0.3/0.1 just below 3 and 0.3/0.2 just below 1.5, so an exact test would reject all three.
TEST(ODMedsCommonDrug, OutpatientWholeAndSplitTabletsUnitsAndFewestUnits) {
    struct Case {
        // Shown when a case fails, so it words the rule that the case pins down.
        const char* Why;
        std::vector<std::string> Drugs;
        std::vector<std::string> Doses;      // the dose list
        std::vector<std::string> Ordered;    // the order's doses
        // ID of the drug to dispense for all the ordered doses, or '' when none serves them all.
        std::string Common;
    } cases[] = {
        {"only the 250 mg tablet serves both doses",
         {"1^250^MG^A 250MG TAB^0", "2^500^MG^A 500MG TAB^0"},
         {"250MG^1^250&MG&1&TABLET&250MG&1&250&MG", "500MG^1^500&MG&2&TABLETS&500MG&1&250&MG",
          "500MG^2^500&MG&1&TABLET&500MG&2&500&MG"},
         {"250MG", "500MG"}, "1"},
        {"a half of a tablet that may be split",
         {"1^250^MG^A 250MG TAB^1"}, {"250MG^1^250&MG&1&TABLET&250MG&1&250&MG"}, {"125MG"}, "1"},
        {"no half of a tablet that may not",
         {"1^250^MG^A 250MG TAB^0"}, {"250MG^1^250&MG&1&TABLET&250MG&1&250&MG"}, {"125MG"}, ""},
        {"one unit a dose is taken even when it comes second",
         {"1^5^MG^B 5MG TAB^0", "2^10^MG^B 10MG TAB^0"},
         {"10MG^1^10&MG&2&TABLETS&10MG&1&5&MG", "10MG^2^10&MG&1&TABLET&10MG&2&10&MG"}, {"10MG"}, "2"},
        {"otherwise the fewest units",
         {"1^5^MG^B 5MG TAB^0", "2^10^MG^B 10MG TAB^0"},
         {"20MG^1^20&MG&4&TABLETS&20MG&1&5&MG", "20MG^2^20&MG&2&TABLETS&20MG&2&10&MG"}, {"20MG"}, "2"},
        {"a candidate counts its largest units a dose (4 against 2), not its one unit of the 5 mg dose",
         {"1^5^MG^B 5MG TAB^0", "2^10^MG^B 10MG TAB^1"},
         {"5MG^1^5&MG&1&TABLET&5MG&1&5&MG", "20MG^1^20&MG&4&TABLETS&20MG&1&5&MG",
          "5MG^2^5&MG&0.5&TABLET&5MG&2&10&MG", "20MG^2^20&MG&2&TABLETS&20MG&2&10&MG"},
         {"5MG", "20MG"}, "2"},
        {"a unit other than the drug's fails it",
         {"1^250^MG^A 250MG TAB^0"}, {"250MG^1^250&MG&1&TABLET&250MG&1&250&MG"}, {"250ML"}, ""},
        {"a typed dose's unit follows its number",
         {"1^250^MG^A 250MG TAB^0"}, {"250MG^1^250&MG&1&TABLET&250MG&1&250&MG"}, {"500 mg"}, "1"},
        {"a fraction that is whole but for rounding counts as whole",
         {"1^0.1^ML^C 0.1ML^0"}, {"0.7ML^1^0.7&ML&7&DROPS&0.7ML&1&0.1&ML"}, {"0.7ML"}, "1"},
        {"three tenths of a tenth is three",
         {"1^0.1^ML^C 0.1ML^0"}, {"0.3ML^1^0.3&ML&3&DROPS&0.3ML&1&0.1&ML"}, {"0.3ML"}, "1"},
        {"one half but for rounding may be split",
         {"1^0.2^ML^C 0.2ML^1"}, {"0.3ML^1^0.3&ML&1.5&DROPS&0.3ML&1&0.2&ML"}, {"0.3ML"}, "1"},
        {"no doses in the list: the first drug with fields for every dose",
         {"1^250^MG^A^0", "2^500^MG^B^0"}, {"ONE PUFF^2^&&&&ONE PUFF&2&&", "ONE PUFF^1^&&&&ONE PUFF&1&&"},
         {"ONE PUFF"}, "1"},
        {"no doses in the list and no fields",
         {"1^250^MG^A^0"}, {"ONE PUFF^1^&&&&ONE PUFF&1&&"}, {"TWO PUFFS"}, ""},
        {"no drugs", {}, {"250MG^1^250&MG&1&TABLET&250MG&1&250&MG"}, {"250MG"}, ""},
    };
    for (const Case& c : cases) {
        TODMedsValues v;
        v.AllDrugs = c.Drugs;
        v.AllDoses = c.Doses;
        // Drug order decides only where the units do not: in the ONE PUFF case both drugs have
        // fields, and drug 1 wins as the first in AllDrugs although the dose list names drug 2
        // first.
        EXPECT_EQ(FindCommonDrug(v, c.Ordered), c.Common) << c.Why;
    }
}

TEST(ODMedsCommonDrug, InpatientEveryDoseOfOneDrug) {
    // Inpatient doses carry their drug ID as a second piece, and the answer is that ID if all
    // doses share it. Case is ignored and the first spelling is returned. No strengths are
    // compared, and abc is accepted although it is not in AllDrugs. One dose without an ID, or an
    // empty list, gives ''.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"10MG^901", "20MG^901"}, "901"},
        {{"10MG^abc", "20MG^ABC"}, "abc"},
        {{"10MG^901", "20MG^902"}, ""},
        {{"10MG^901", "20MG"}, ""},
        {{"10MG", "20MG"}, ""},
        {{}, ""},
    };
    for (const auto& [doses, common] : cases) {
        TODMedsValues v = Lisinopril();
        v.Inpatient = true;
        EXPECT_EQ(FindCommonDrug(v, doses), common) << doses.size();
    }
}

TEST(ODMedsSig, OutpatientDosageTabAndComplexRows) {
    TODMedsValues v = Lisinopril();
    v.DosageIndex = 0;
    v.RouteIndex = 0;
    v.ScheduleIndex = 0;
    v.ScheduleText = "DAILY";
    // The parts come in a fixed order: verb, dose in words, preposition with the route's wording,
    // then the schedule's expanded text. "1 TABLET" from the fields becomes ONE TABLET, and MOUTH
    // follows BY.
    EXPECT_EQ(OutpatientSig(v), "TAKE ONE TABLET BY MOUTH EVERY DAY");
    // a typed schedule without an expanded text
    v.ScheduleIndex = -1;
    for (const char* schedule : {"Q6H PRN", "Q6H-PRN", "q6h prn"}) {
        v.ScheduleText = schedule;
        // Code 21 is '' without a chosen line, so the sig uses the typed schedule, in upper case
        // and with its PRN turned into AS NEEDED.
        EXPECT_EQ(OutpatientSig(v), "TAKE ONE TABLET BY MOUTH Q6H AS NEEDED") << schedule;
    }
    v.ScheduleText = "Q6H";
    v.PRN = true;
    EXPECT_EQ(OutpatientSig(v), "TAKE ONE TABLET BY MOUTH Q6H AS NEEDED");
    // a route without its wording is named; a typed dose is written as typed
    v.PRN = false;
    v.DosageIndex = -1;
    v.DosageText = "1.5 tablets";
    v.RouteIndex = -1;
    v.RouteText = "NG TUBE";
    // The preposition goes only with a listed wording, so the typed NG TUBE gets no BY.
    EXPECT_EQ(OutpatientSig(v), "TAKE ONE AND ONE-HALF TABLETS NG TUBE Q6H");
    // With an empty preposition no extra blank may be left before UNDER THE TONGUE.
    v.SIGPrep = "";
    v.RouteIndex = 1;
    EXPECT_EQ(OutpatientSig(v), "TAKE ONE AND ONE-HALF TABLETS UNDER THE TONGUE Q6H");
    // an empty part keeps its blanks
    v.SIGVerb = "";
    v.ScheduleText = "";
    EXPECT_EQ(OutpatientSig(v), " ONE AND ONE-HALF TABLETS UNDER THE TONGUE ");

    // the complex tab with the 10 mg tablet common to the order
    TODMedsValues c = Lisinopril();
    // From here the sig is built from Rows, and the Dosage tab's fields play no part.
    c.ComplexTab = true;
    c.DrugID = "901";
    c.Rows.push_back(Row("20MG\t" + std::string("LISINOPRIL 10MG TAB^10MG^^20&MG&2&TABLETS&20MG&901&10&MG^20MG"),
                         "PO\t1^ORAL^PO^MOUTH", "BID\tBID^TWICE A DAY^C^09-17", "7 DAYS", "THEN"));
    // Only the dose text is given. With 901 as common drug it is found in the list as half a
    // tablet, giving ONE-HALF TABLET. The row has no duration, which leaves two blanks before AND
    // in the expected text.
    c.Rows.push_back(Row("5MG", "PO\t1^ORAL^PO^MOUTH", "DAILY\tDAILY^EVERY DAY^C^09", "", "AND"));
    // Blank rows, here and at the end, are skipped without breaking the chain of conjunctions.
    c.Rows.push_back(Row("", "", ""));
    // 15MG is not listed for 901, so 15/10 = 1.5 is built and worded as ONE AND ONE-HALF TABLETS.
    c.Rows.push_back(Row("15MG", "PO\t1^ORAL^PO^MOUTH", "Q6H PRN", "2 WEEKS", "", "1"));
    c.Rows.push_back(Row("", "", ""));
    EXPECT_EQ(OutpatientSig(c), "TAKE TWO TABLETS BY MOUTH TWICE A DAY FOR 7 DAYS THEN TAKE ONE-HALF TABLET BY MOUTH "
                                "EVERY DAY  AND TAKE ONE AND ONE-HALF TABLETS BY MOUTH Q6H AS NEEDED FOR 2 WEEKS");
    // without a common drug each row's dosage is written as entered
    c.DrugID = "";
    // The first row's own line still says 2 TABLETS, but without a common drug the sig does not
    // use it.
    EXPECT_EQ(OutpatientSig(c), "TAKE 20MG BY MOUTH TWICE A DAY FOR 7 DAYS THEN TAKE 5MG BY MOUTH EVERY DAY  "
                                "AND TAKE 15MG BY MOUTH Q6H AS NEEDED FOR 2 WEEKS");
}

TEST(ODMedsSig, InpatientDosageTabAndComplexRows) {
    TODMedsValues v = Lisinopril();
    v.Inpatient = true;
    v.DosageIndex = 0;
    v.RouteIndex = 0;
    v.ScheduleText = "BID";
    v.PRN = true;
    // An inpatient sig has no verb or preposition and takes short forms: the dose text, the
    // route's abbreviation and the schedule with PRN, not AS NEEDED.
    EXPECT_EQ(InpatientSig(v), "10MG PO BID PRN");
    v.DosageIndex = -1;
    v.DosageText = ".5 tablet";
    v.RouteIndex = -1;
    v.RouteText = "G TUBE";
    EXPECT_EQ(InpatientSig(v), "ONE-HALF TABLET G TUBE BID PRN");

    TODMedsValues c = Lisinopril();
    c.Inpatient = true;
    c.ComplexTab = true;
    c.DrugID = "901";
    c.Rows.push_back(Row("10MG\t" + TenMgLine, "PO\t1^ORAL^PO^MOUTH", "BID", "3 DAYS", "THEN"));
    c.Rows.push_back(Row("20MG", "SL\t8^SUBLINGUAL^SL^UNDER THE TONGUE", "DAILY", "", "", "1"));
    // The common drug does not change these doses: they stay 10MG and 20MG and are not turned into
    // tablets.
    EXPECT_EQ(InpatientSig(c), "10MG PO BID FOR 3 DAYS THEN 20MG SL DAILY PRN");
    // Index 2 is the second row pushed, since Rows already holds an entry at 0 that is not a row
    // of the order. The second index is the route cell; without a tab it has no line to take an
    // abbreviation from.
    c.Rows[2][2] = "NASAL";
    EXPECT_EQ(InpatientSig(c), "10MG PO BID FOR 3 DAYS THEN 20MG NASAL DAILY PRN") << "a typed route is named";
}

TEST(ODMedsDoseFields, AmountsAreReadWithAPointWhateverTheLocale) {
    // a program-wide locale whose decimal mark is a comma
    struct Comma : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
    };
    // Streams created from now on take this locale, under which reading "1.5" would stop at the
    // point. The locale owns the new facet and deletes it. The checks below are EXPECT and not
    // ASSERT, so that a failed one still reaches the line that restores the saved locale.
    const std::locale saved = std::locale::global(std::locale(std::locale::classic(), new Comma));
    TODMedsValues v;
    v.AllDrugs = {"1^0.5^MG^D 0.5MG TAB^1"};
    v.AllDoses = {"0.25MG^1^0.25&MG&0.5&TABLET&0.25MG&1&0.5&MG"};
    v.DrugID = "1";
    // 1.5/0.5 = 3 tablets; an amount cut at the point would be 1 and change both the first field
    // and the count.
    EXPECT_EQ(ConstructedDoseFields(v, "1.5MG", false), "1.5&MG&3&TABLETS&1.5MG&1&0.5&MG");
    EXPECT_EQ(FindCommonDrug(v, {"0.25MG"}), "1");
    std::string dose = "2.5 TABLETS";
    CheckDecimal(dose);
    EXPECT_EQ(dose, "TWO AND ONE-HALF TABLETS");
    // The global locale is shared by the whole process, so leaving it changed would affect tests
    // that run later.
    std::locale::global(saved);
}

TEST(ODMedsValueOfResponse, TheResponsesAlreadyBuilt) {
    TResponses responses;
    // The arguments are the prompt, the instance, the internal value and the shown text. The
    // instance plays the part of the row number.
    responses.Update("DRUG", 1, "901", "LISINOPRIL 10MG TAB");
    responses.Update("DOSE", 1, "20&MG&2&TABLETS&20MG&901&10&MG", "20MG");
    responses.Update("INSTR", 1, "20MG", "20MG");
    responses.Update("ROUTE", 1, "1", "ORAL");
    responses.Update("SCHEDULE", 1, "BID", "BID");
    responses.Update("SUPPLY", 1, "30", "30");
    responses.Update("QTY", 1, "120", "120");
    // The internal 7 and the shown "7 DAYS" differ so that code 72 proves which one is read; CONJ
    // does the same for code 73 with T and THEN.
    responses.Update("DAYS", 1, "7", "7 DAYS");
    responses.Update("CONJ", 1, "T", "THEN");
    responses.Update("DOSE", 2, "10&MG&1&TABLET&10MG&901&10&MG", "10MG");
    const std::pair<int, std::string> first[] = {{3, "901"}, {6, "2 TABLETS"}, {10, "20MG"}, {11, "2"}, {15, "1"},
                                                 {20, "BID"}, {51, "30"}, {52, "120"}, {72, "7"}, {73, "T"},
                                                 {1, ""}, {56, ""}};
    // Codes 1 and 56 have values on the Dosage tab but give '' when read from responses.
    for (const auto& [code, value] : first) EXPECT_EQ(ValueOfResponse(responses, code, 1), value) << "code " << code;
    EXPECT_EQ(ValueOfResponse(responses, 6, 2), "1 TABLET");
    // DRUG was stored for instance 1 only. The second DOSE names 901 in its fields, but the drug
    // is not taken from there.
    EXPECT_EQ(ValueOfResponse(responses, 3, 2), "");
}

}  // namespace zelt::test
