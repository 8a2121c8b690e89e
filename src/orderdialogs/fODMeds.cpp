/*
 * Turns a snapshot of the dialog, TODMedsValues, into single field values, and those into the
 * finished sig text. ValueOf is the way in: a negative row goes to the Dosage tab's reader, a grid
 * row to the row reader, and both pass codes they don't handle to BottomPanel. The sig builders
 * take their fields through ValueOf, choose among codes when one is empty, and put tablet and drop
 * doses in words. List lines are split by '^', and their dose fields again by '&'; a grid cell may
 * carry such a line after a tab. No function changes the snapshot, so a drug found by
 * FindCommonDrug affects later reads once the caller has stored it in DrugID.
 */
#include "orderdialogs/fODMeds.h"

#include <cmath>
#include <regex>

#include "controls/QBCtrls.h"
#include "foundation/QBFn.h"
#include "orders/uOrderResponses.h"
#include "platform/rtl/SysUtils.h"

namespace zelt {

namespace {

// whole-number and one-half tests allow for binary rounding (0.7 / 0.1 is 6.999...)
constexpr double Tolerance = 1e-9;

bool IsWhole(double x) { return std::fabs(x - std::round(x)) < Tolerance; }

// The tolerance is added before the floor so that a value just under a whole number, such as
// 2.9999999999, floors to 3 and is not measured from 2.
bool IsOneHalfOver(double x) { return std::fabs(x - std::floor(x + Tolerance) - 0.5) < Tolerance; }

std::string Upper(const std::string& S) { return rtl::UpperCase(S); }

bool EndsText(const std::string& S, const std::string& End) {
    return S.size() >= End.size() && rtl::CompareText(S.substr(S.size() - End.size()), End) == 0;
}

bool SameText(const std::string& A, const std::string& B) { return rtl::CompareText(A, B) == 0; }

// An empty Part counts as not contained; without that test, find would report a match at position
// 0 in any text.
bool ContainsText(const std::string& S, const std::string& Part) {
    return !Part.empty() && Upper(S).find(Upper(Part)) != std::string::npos;
}

std::string BeforeTab(const std::string& Cell) { return Cell.substr(0, Cell.find('\t')); }

// A cell without a tab gives an empty line here, which is how the row readers tell typed text from
// a line chosen in a list.
std::string AfterTab(const std::string& Cell) {
    const size_t tab = Cell.find('\t');
    return tab == std::string::npos ? std::string() : Cell.substr(tab + 1);
}

std::string Field(const std::string& Fields, int N) { return Piece(Fields, '&', N); }

// Takes any index, including the -1 of no selection, and gives an empty string outside the list,
// so the pieces cut from it later are empty too.
std::string Selected(const std::vector<std::string>& Lines, int Index) {
    return Index >= 0 && Index < static_cast<int>(Lines.size()) ? Lines[Index] : std::string();
}

// "PRN PRN" at the end, when the typed schedule had its own PRN, is said once
std::string WithPRN(std::string Schedule, bool PRN) {
    if (PRN) Schedule += " PRN";
    // With the flag set, "Q6H PRN" first becomes "Q6H PRN PRN"; dropping the last four characters,
    // blank included, brings it back to "Q6H PRN".
    if (EndsText(Schedule, "PRN PRN")) Schedule.erase(Schedule.size() - 4);
    return Schedule;
}

// A trailing PRN ("EVERY 6 HOURS PRN", "Q6H-PRN") is said AS NEEDED.
std::string PRNAsNeeded(std::string Schedule) {
    if (EndsText(Schedule, "PRN")) {
        Schedule.erase(Schedule.size() - 3);
        // The separator goes with the PRN, so that "Q6H-PRN" becomes "Q6H AS NEEDED" and not "Q6H-
        // AS NEEDED".
        if (!Schedule.empty() && (Schedule.back() == ' ' || Schedule.back() == '-')) Schedule.pop_back();
        Schedule += " AS NEEDED";
    }
    return Schedule;
}

std::string NoDoubleAsNeeded(std::string Schedule) {
    // The 10 characters are " AS NEEDED" with its leading blank. This step comes first because
    // what it leaves may still end in "PRN AS NEEDED", which the next test handles.
    if (EndsText(Schedule, "AS NEEDED AS NEEDED")) Schedule.erase(Schedule.size() - 10);
    if (EndsText(Schedule, "PRN AS NEEDED")) {
        // The 13 characters are "PRN AS NEEDED". From "Q6H PRN AS NEEDED" this leaves "Q6H " with
        // its blank, so the text is then added without a second one.
        Schedule.erase(Schedule.size() - 13);
        Schedule += !Schedule.empty() && Schedule.back() == ' ' ? "AS NEEDED" : " AS NEEDED";
    }
    return Schedule;
}

// A number read with a point whatever the user's locale.
double NumberOf(const std::string& S) { return rtl::StrToFloatDef(rtl::Trim(S), 0); }

std::string NumberText(double Value) { return rtl::FloatToStr(Value); }

// The quantity without the commas of its thousands; any other comma stays for the host to refuse.
std::string QuantityText(const std::string& Typed) {
    const std::string text = rtl::Trim(Typed);
    if (text.find(',') == std::string::npos) return text;
    // Commas are dropped when they group thousands properly: "1,500" becomes "1500" and "12,345.5"
    // becomes "12345.5", while "12,34" is returned with its comma.
    static const std::regex grouped(R"(^\d{1,3}(,\d{3})+(\.\d*)?$)");
    if (!std::regex_match(text, grouped)) return text;
    std::string plain;
    for (char c : text)
        if (c != ',') plain += c;
    return plain;
}

// These values belong to the order as a whole and do not depend on a row. Both readers end here,
// so a new code for the bottom panel is added once, and an unknown code gives an empty string.
std::string BottomPanel(const TODMedsValues& Dlg, int FieldID) {
    switch (FieldID) {
    case 51: return rtl::Trim(Dlg.Supply);
    case 52: return QuantityText(Dlg.Quantity);
    case 53: return Dlg.Refills;
    case 55: return Dlg.Pickup == 'W' || Dlg.Pickup == 'M' || Dlg.Pickup == 'C' ? std::string(1, Dlg.Pickup) : "";
    case 60: return Piece(Dlg.PriorityLine, '^', 1);
    case 61: return Dlg.PriorityText;
    case 75: return Dlg.DoseNowVisible && Dlg.DoseNowChecked ? "1" : "";
    case 76: return Dlg.DoseNowVisible && Dlg.DoseNowChecked ? "NOW" : "";
    case 80: return Dlg.Comments;
    // A hidden or unticked instruction gives one blank, not an empty string, so a test for empty
    // does not detect it.
    case 85: return Dlg.PtInstructVisible && Dlg.PtInstructChecked ? Dlg.PtInstruct : " ";
    default: return "";
    }
}

// Reads the selected list line where there is one; the dose, route and short schedule can also
// come from the typed text. In a dose line, piece 4 holds the '&' fields, piece 5 the dose text
// and piece 8 the quantity unit.
std::string DosageTabValue(const TODMedsValues& Dlg, int FieldID) {
    const std::string dose = Selected(Dlg.DosageLines, Dlg.DosageIndex);
    const bool hasDose = Dlg.DosageIndex >= 0 && Dlg.DosageIndex < static_cast<int>(Dlg.DosageLines.size());
    const std::string fields = Piece(dose, '^', 4);
    const std::string route = Selected(Dlg.RouteLines, Dlg.RouteIndex);
    const std::string schedule = Selected(Dlg.ScheduleLines, Dlg.ScheduleIndex);
    switch (FieldID) {
    case 1: return hasDose ? Field(fields, 5) : Upper(Dlg.DosageText);
    case 2: return Piece(dose, '^', 2);
    case 3: return Field(fields, 6);
    case 4: return Piece(dose, '^', 1);
    case 5: return fields;
    // The test for a selected dose keeps the result empty when there is none; joining two empty
    // fields would leave a lone blank.
    case 6: return hasDose ? Field(fields, 3) + " " + Field(fields, 4) : "";
    case 7: return Field(fields, 1);
    case 8: return Upper(hasDose ? Piece(dose, '^', 5) : Dlg.DosageText);
    case 15: return Piece(route, '^', 1);
    case 16: return route.empty() ? Dlg.RouteText : Piece(route, '^', 2);
    case 17: return Piece(route, '^', 3);
    case 18: return Piece(route, '^', 4);
    // The short schedule comes from the typed text, while code 21 reads the selected line. A typed
    // schedule with no line selected therefore has a value here and none there.
    case 20: return WithPRN(Upper(rtl::Trim(Dlg.ScheduleText)), Dlg.PRN);
    case 21: {
        std::string text = PRNAsNeeded(Piece(schedule, '^', 2));
        // An empty expansion stays empty even with PRN ticked, because OutpatientSchedule takes
        // emptiness as the sign to fall back on code 20.
        if (!text.empty() && Dlg.PRN) text += " AS NEEDED";
        return NoDoubleAsNeeded(text);
    }
    case 22: return Piece(schedule, '^', 3);
    case 56: {
        std::string unit = Piece(dose, '^', 8);
        // Without a unit on the selected dose, the first dose line's unit serves for the caption.
        if (unit.empty() && !Dlg.DosageLines.empty()) unit = Piece(Dlg.DosageLines[0], '^', 8);
        return unit.empty() ? "Quantity" : "Qty (" + unit + ")";
    }
    default: return BottomPanel(Dlg, FieldID);
    }
}

std::string RowDoseFields(const TODMedsValues& Dlg, int ARow) {
    if (Dlg.DrugID.empty()) return Piece(AfterTab(Dlg.Rows[ARow][1]), '^', 4);
    return FieldsForDose(Dlg, ARow);
}

// Cells read here are 1 dose, 2 route, 3 schedule, 4 duration, 6 conjunction and 7 the PRN flag.
// ARow must already be in range, since the row is indexed unchecked; ValueOf sees to that.
std::string RowValue(const TODMedsValues& Dlg, int FieldID, int ARow) {
    const TODMedsValues::TRow& row = Dlg.Rows[ARow];
    const std::string route = AfterTab(row[2]);
    const std::string schedule = AfterTab(row[3]);
    const bool prn = row[7] == "1";
    // Finding a row's dose fields can mean a search of AllDoses, so it is put off until a case
    // needs it.
    auto fields = [&] { return RowDoseFields(Dlg, ARow); };
    switch (FieldID) {
    case 1: {
        const std::string f = fields();
        // Without a common drug the dose is the cell's shown text in capitals, even if its line
        // carries dose fields.
        return !f.empty() && !Dlg.DrugID.empty() ? Field(f, 5) : Upper(BeforeTab(row[1]));
    }
    case 2: {
        const std::string f = fields();
        return Field(f, 7) + Field(f, 8);
    }
    case 3: return Field(fields(), 6);
    case 4: {
        const std::string drug = Field(fields(), 6);
        return drug.empty() ? "" : Piece(FieldsForDrug(Dlg, drug), '^', 4);
    }
    case 5: return fields();
    case 6: {
        const std::string f = fields();
        return f.empty() ? "" : Field(f, 3) + " " + Field(f, 4);
    }
    case 7: return Field(fields(), 1);
    case 8: return Upper(BeforeTab(row[1]));
    case 15: return Piece(route, '^', 1);
    case 16: return route.empty() ? BeforeTab(row[2]) : Piece(route, '^', 2);
    case 17: return Piece(route, '^', 3);
    case 18: return Piece(route, '^', 4);
    case 20: return WithPRN(schedule.empty() ? BeforeTab(row[3]) : Piece(schedule, '^', 1), prn);
    case 21: {
        std::string text = Piece(schedule, '^', 2);
        // The expansion falls back from piece 2 to the schedule's name and then to the cell's
        // shown text. With the row's flag set, "Q6H PRN" becomes "Q6H AS NEEDED AS NEEDED" on the
        // way and leaves as "Q6H AS NEEDED".
        if (text.empty()) text = Piece(schedule, '^', 1);
        if (text.empty()) text = BeforeTab(row[3]);
        text = PRNAsNeeded(text);
        if (prn) text += " AS NEEDED";
        return NoDoubleAsNeeded(text);
    }
    case 22: return Piece(schedule, '^', 3);
    case 30: return row[4];
    case 31: return row[6];
    default: return BottomPanel(Dlg, FieldID);
    }
}

// An empty part still gets its separating blank, so a caller that wants no gap must leave the part
// out.
std::string Join(const std::vector<std::string>& Parts) {
    std::string text;
    for (size_t i = 0; i < Parts.size(); ++i) text += (i ? " " : "") + Parts[i];
    return text;
}

// The dose of a sig, in words where that applies.
std::string SigDose(const TODMedsValues& Dlg, int ARow, bool Outpatient) {
    // An outpatient dose with an amount in field 7 is told as units per dose and noun, so "2
    // TABLETS" goes on to become "TWO TABLETS". Otherwise the dose text of code 1 is used, or the
    // shown text of code 8 for a grid row without a common drug.
    std::string dose;
    if (ARow < 0 || !Dlg.DrugID.empty())
        dose = Outpatient && !ValueOf(Dlg, 7, ARow).empty() ? ValueOf(Dlg, 6, ARow) : ValueOf(Dlg, 1, ARow);
    else dose = ValueOf(Dlg, 8, ARow);
    CheckDecimal(dose);
    return dose;
}

std::string OutpatientRoute(const TODMedsValues& Dlg, int ARow) {
    const std::string sigText = ValueOf(Dlg, 18, ARow);
    if (sigText.empty()) return ValueOf(Dlg, 16, ARow);
    // The preposition is joined to the route's sig text alone; the fallback to the route's name
    // goes without it.
    return Dlg.SIGPrep.empty() ? sigText : Dlg.SIGPrep + " " + sigText;
}

std::string OutpatientSchedule(const TODMedsValues& Dlg, int ARow) {
    std::string text = ValueOf(Dlg, 21, ARow);
    return text.empty() ? PRNAsNeeded(ValueOf(Dlg, 20, ARow)) : text;
}

std::string InpatientRoute(const TODMedsValues& Dlg, int ARow) {
    std::string route = ValueOf(Dlg, 17, ARow);
    return route.empty() ? ValueOf(Dlg, 16, ARow) : route;
}

}  // namespace

std::string ValueOf(const TODMedsValues& Dlg, int FieldID, int ARow) {
    if (ARow < 0) return DosageTabValue(Dlg, FieldID);
    // Row 0 holds the headings and is refused like a row past the end. RowValue relies on this
    // test for its indexing.
    if (ARow == 0 || ARow >= Dlg.RowCount()) return "";
    return RowValue(Dlg, FieldID, ARow);
}

std::string ValueOfResponse(const TResponses& Responses, int FieldID, int AnInstance) {
    switch (FieldID) {
    case 3: return Responses.IValueFor("DRUG", AnInstance);
    case 6: {
        const std::string dose = Responses.IValueFor("DOSE", AnInstance);
        // Units per dose and noun are fields 3 and 4 of the DOSE response; when both are empty the
        // result is a single blank, not an empty string.
        return Field(dose, 3) + " " + Field(dose, 4);
    }
    case 10: return Responses.IValueFor("INSTR", AnInstance);
    case 11: return Field(Responses.IValueFor("DOSE", AnInstance), 3);
    case 15: return Responses.IValueFor("ROUTE", AnInstance);
    case 20: return Responses.IValueFor("SCHEDULE", AnInstance);
    case 51: return Responses.IValueFor("SUPPLY", AnInstance);
    case 52: return Responses.IValueFor("QTY", AnInstance);
    case 72: return Responses.IValueFor("DAYS", AnInstance);
    case 73: return Responses.IValueFor("CONJ", AnInstance);
    default: return "";
    }
}

void CheckDecimal(std::string& AStr) {
    const size_t blank = AStr.find(' ');
    std::string number = AStr.substr(0, blank);
    const std::string unit = blank == std::string::npos ? std::string() : rtl::Trim(AStr.substr(blank + 1));
    // The leading zero is added whatever the unit, so ".5 MG" becomes "0.5 MG" although the number
    // is put in words just for tablets and drops. For those, ".5 TABLET" goes on to "ONE-HALF
    // TABLET".
    if (number.size() > 1 && number[0] == '.' && std::isdigit(static_cast<unsigned char>(number[1]))) {
        number = "0" + number;
        AStr = "0" + AStr;
    }
    if (!(ContainsText(unit, "TABLET") || ContainsText(unit, "DROP"))) return;
    if (number.empty() || unit.empty()) return;
    // A dose that does not start with a digit, such as "ONE TABLET", is left as it is.
    if (!std::isdigit(static_cast<unsigned char>(number[0]))) return;
    AStr = TextDosage(number) + " " + unit;
}

// Words the whole part and the fraction separately: "2.5" gives "TWO AND ONE-HALF", "12" stays
// "12", and "2.4" gives "TWO AND 0.4".
std::string TextDosage(const std::string& ADosage) {
    static const char* const Words[] = {"",    "ONE",   "TWO",   "THREE", "FOUR", "FIVE",
                                        "SIX", "SEVEN", "EIGHT", "NINE",  "TEN"};
    const size_t point = ADosage.find('.');
    const int whole = rtl::StrToIntDef(ADosage.substr(0, point), 0);
    // The digits after the point are parsed on their own, so no rounding error comes in from
    // subtracting the whole part.
    const double fraction =
        point == std::string::npos ? 0 : rtl::StrToFloatDef("0." + ADosage.substr(point + 1), 0);
    auto near = [](double x, double y) { return std::fabs(x - y) < Tolerance; };
    std::string fractionText;
    // thirds only in narrow bands: 0.4 is not a third of a tablet
    if (near(fraction, 0.5)) fractionText = "ONE-HALF";
    else if (fraction > 0.33 - Tolerance && fraction < 0.334 + Tolerance) fractionText = "ONE-THIRD";
    else if (near(fraction, 0.25)) fractionText = "ONE-FOURTH";
    else if (fraction > 0.66 - Tolerance && fraction < 0.67 + Tolerance) fractionText = "TWO-THIRDS";
    else if (near(fraction, 0.75)) fractionText = "THREE-FOURTHS";
    else if (fraction > 0) fractionText = NumberText(fraction);
    std::string wholeText;
    if (whole >= 1 && whole <= 10) wholeText = Words[whole];
    else if (whole > 10) wholeText = std::to_string(whole);
    if (!wholeText.empty() && fractionText.size() > 1) fractionText = " AND " + fractionText;
    const std::string text = wholeText + fractionText;
    // Text that yields neither a whole number nor a fraction, such as "0", is returned unchanged,
    // so a dose never becomes empty here.
    return text.empty() ? ADosage : text;
}

// The loop runs to the end, so the last of several lines for one drug wins. The result is the
// whole '^' line: ID, strength, units, name and, in piece 5, the split-tablet flag.
std::string FieldsForDrug(const TODMedsValues& Dlg, const std::string& DrugID) {
    std::string found;
    for (const std::string& line : Dlg.AllDrugs)
        if (SameText(Piece(line, '^', 1), DrugID)) found = line;
    return found;
}

// Builds for a typed dose the fields a listed one would have. For "1000MG" of a 500 MG drug with
// the noun TABLET, an amount of 1000 gives "1000&MG&2&TABLETS&1000MG&", then the drug's ID and
// "&500&MG". An unknown drug gives an empty string.
std::string ConstructedDoseFields(const TODMedsValues& Dlg, const std::string& ADose, bool PrependName) {
    const std::string drug = FieldsForDrug(Dlg, Dlg.DrugID);
    if (drug.empty()) return "";
    const double strength = NumberOf(Piece(drug, '^', 2));
    const std::string units = Piece(drug, '^', 3);
    const std::string name = Piece(drug, '^', 4);
    // The typed dose names no dosage form, so the noun is borrowed from the first listed dose.
    std::string noun = Dlg.AllDoses.empty() ? "" : Field(Piece(Dlg.AllDoses[0], '^', 3), 4);
    const double amount = ExtractFloat(ADose);
    // A strength that is missing or zero gives 0 units per dose instead of a division by zero.
    const double unitsPerDose = strength == 0 ? 0 : amount / strength;
    if (unitsPerDose > 1 && !noun.empty() && !EndsText(noun, "S")) noun += "S";
    const std::string fields = NumberText(amount) + "&" + units + "&" + NumberText(unitsPerDose) + "&" + noun + "&" +
                               ADose + "&" + Dlg.DrugID + "&" + NumberText(strength) + "&" + units;
    if (!PrependName) return Upper(fields);
    // The pieces follow a dose line's layout, with an empty third piece, so the fields land in
    // piece 4 and the dose text in piece 5, where DosageTabValue looks for them.
    return Upper(name + "^" + NumberText(strength) + units + "^^" + fields + "^" + ADose);
}

std::string FindDoseFields(const TODMedsValues& Dlg, const std::string& Drug, const std::string& ADose) {
    // The closing '^' makes the drug match in full; without it, drug 12 would also match a line
    // for drug 123.
    const std::string start = Upper(ADose + "^" + Drug + "^");
    for (const std::string& line : Dlg.AllDoses)
        if (Upper(line).compare(0, start.size(), start) == 0) return Piece(line, '^', 3);
    return "";
}

// With a common drug set, the fields stored in the cell are passed over: they are looked up in
// AllDoses by dose text and drug, and constructed when no line matches both.
std::string FieldsForDose(const TODMedsValues& Dlg, int ARow) {
    if (ARow < 1 || ARow >= Dlg.RowCount()) return "";
    const std::string& cell = Dlg.Rows[ARow][1];
    const std::string doseLine = AfterTab(cell);
    std::string fields = Piece(doseLine, '^', 4);
    if (Dlg.DrugID.empty()) return fields;
    std::string doseText = Piece(doseLine, '^', 5);
    if (doseText.empty()) doseText = BeforeTab(cell);
    for (const std::string& line : Dlg.AllDoses)
        if (SameText(Piece(line, '^', 1), doseText) && SameText(Piece(line, '^', 2), Dlg.DrugID))
            return Piece(line, '^', 3);
    return ConstructedDoseFields(Dlg, doseText, false);
}

// For an inpatient the dose lines must all name the same drug. Otherwise each dispense drug is
// tried against the whole dose list and dropped at its first failure. Doses of 500 MG and 1000 MG
// with drugs of 250 MG and 500 MG keep 4 and 2 as their highest units per dose, so the 500 MG drug
// is taken.
std::string FindCommonDrug(const TODMedsValues& Dlg, const std::vector<std::string>& DoseList) {
    if (Dlg.Inpatient) {
        if (DoseList.empty()) return "";
        const std::string first = Piece(DoseList[0], '^', 2);
        for (const std::string& line : DoseList) {
            const std::string drug = Piece(line, '^', 2);
            if (drug.empty() || !SameText(drug, first)) return "";
        }
        return first;
    }
    // The first listed dose decides for the whole list whether doses can be worked out from
    // strengths; if its amount is empty, a drug must have a listed line for each dose instead.
    const bool possibleDoses = !Dlg.AllDoses.empty() && !Field(Piece(Dlg.AllDoses[0], '^', 3), 1).empty();
    struct TCandidate {
        std::string Drug;
        double UnitsPerDose;
    };
    std::vector<TCandidate> candidates;
    for (const std::string& drugLine : Dlg.AllDrugs) {
        const std::string drug = Piece(drugLine, '^', 1);
        const double strength = NumberOf(Piece(drugLine, '^', 2));
        const std::string drugUnits = Piece(drugLine, '^', 3);
        const bool splitTab = Piece(drugLine, '^', 5) == "1";
        bool failed = false;
        int candidate = -1;
        // Adds the drug once, at its first fitting dose, and then holds the largest units per dose
        // seen, so the final choice is judged by the drug's biggest dose.
        auto keep = [&](double units) {
            if (candidate < 0) {
                candidates.push_back({drug, units});
                candidate = static_cast<int>(candidates.size()) - 1;
            } else if (units > candidates[candidate].UnitsPerDose) candidates[candidate].UnitsPerDose = units;
        };
        for (const std::string& doseLine : DoseList) {
            const std::string dose = Piece(doseLine, '^', 1);
            const std::string fields = FindDoseFields(Dlg, drug, dose);
            if (possibleDoses) {
                double doseValue = NumberOf(Field(fields, 1));
                if (doseValue == 0) doseValue = ExtractFloat(dose);
                const double unitsPerDose = strength == 0 ? 0 : doseValue / strength;
                // Half units pass just for a drug flagged as splittable: 250 MG from a 500 MG
                // tablet is 0.5 and fails without the flag.
                if (IsWhole(unitsPerDose) || (splitTab && IsOneHalfOver(unitsPerDose))) keep(unitsPerDose);
                else failed = true;
                std::string doseUnit;
                if (!fields.empty()) doseUnit = Field(fields, 2);
                else {
                    // An unlisted dose gets its unit from the text after its leading digits and
                    // points, "500MG" giving "MG".
                    size_t i = 0;
                    while (i < dose.size() && (std::isdigit(static_cast<unsigned char>(dose[i])) || dose[i] == '.')) ++i;
                    doseUnit = rtl::Trim(dose.substr(i));
                }
                // The number alone is not enough: a drug in other units fails even when the
                // division came out whole.
                if (!SameText(doseUnit, drugUnits)) failed = true;
            } else if (!fields.empty()) keep(0);
            else failed = true;
            if (failed) break;
        }
        // A drug may have been added by an earlier dose before a later one failed, so it is taken
        // out again.
        if (failed && candidate >= 0) candidates.erase(candidates.begin() + candidate);
    }
    if (candidates.empty()) return "";
    if (!possibleDoses) return candidates.front().Drug;
    double best = 99999999;
    std::string taken;
    for (const TCandidate& c : candidates) {
        // A drug whose largest dose is exactly one unit wins at once. Otherwise the smallest count
        // wins, and the strict comparison below leaves a tie to the drug listed first.
        if (IsWhole(c.UnitsPerDose) && std::round(c.UnitsPerDose) == 1) return c.Drug;
        if (c.UnitsPerDose < best) {
            taken = c.Drug;
            best = c.UnitsPerDose;
        }
    }
    return taken;
}

std::string OutpatientSig(const TODMedsValues& Dlg) {
    if (!Dlg.ComplexTab)
        return Join({Dlg.SIGVerb, SigDose(Dlg, -1, true), OutpatientRoute(Dlg, -1), OutpatientSchedule(Dlg, -1)});
    std::string sig;
    int previous = 0;   // the last row with a dose, whose conjunction ties it to the next
    for (int row = 1; row < Dlg.RowCount(); ++row) {
        // Rows without a dose are skipped and do not become the previous row, so with doses in
        // rows 1 and 3 the conjunction of row 1 joins them.
        if (ValueOf(Dlg, 1, row).empty()) continue;
        const std::string duration = ValueOf(Dlg, 30, row);
        const std::string text = Join({Dlg.SIGVerb, SigDose(Dlg, row, true), OutpatientRoute(Dlg, row),
                                       OutpatientSchedule(Dlg, row), duration.empty() ? "" : "FOR " + duration});
        // The conjunction is written when the next dose arrives, so one left on the last dose row
        // never reaches the sig.
        if (previous != 0) sig += " " + ValueOf(Dlg, 31, previous) + " ";
        sig += text;
        previous = row;
    }
    return sig;
}

// Differs from the outpatient sig in having no verb, preferring route code 17 and using the short
// schedule of code 20.
std::string InpatientSig(const TODMedsValues& Dlg) {
    if (!Dlg.ComplexTab) return Join({SigDose(Dlg, -1, false), InpatientRoute(Dlg, -1), ValueOf(Dlg, 20, -1)});
    std::string sig;
    int previous = 0;
    for (int row = 1; row < Dlg.RowCount(); ++row) {
        if (ValueOf(Dlg, 1, row).empty()) continue;
        std::vector<std::string> parts{SigDose(Dlg, row, false), InpatientRoute(Dlg, row), ValueOf(Dlg, 20, row)};
        const std::string duration = ValueOf(Dlg, 30, row);
        // The duration is added as a part just when there is one, so Join leaves no blank at the
        // end for it.
        if (!duration.empty()) parts.push_back("FOR " + duration);
        const std::string text = Join(parts);
        if (previous != 0) sig += " " + ValueOf(Dlg, 31, previous) + " ";
        sig += text;
        previous = row;
    }
    return sig;
}

}  // namespace zelt
