// The outside-medication dialog's reading of its fields: the values by field code, the dose in
// words and the sig; and the server calls of the dialog.
#include "orderdialogs/fODMedYQZ.h"

#include <cctype>
#include <cmath>
#include <locale>
#include <sstream>

#include "broker/QBNet.h"
#include "foundation/QBFn.h"
#include "platform/rtl/Lists.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/SysUtils.h"
#include "session/uCore.h"

namespace zelt {

namespace {

std::string Upper(const std::string& S) { return rtl::UpperCase(S); }

// An index out of range, such as -1 for no selection, gives an empty line, so the callers can take
// pieces of the result without checking first.
std::string Selected(const std::vector<std::string>& Lines, int Index) {
    return Index >= 0 && Index < static_cast<int>(Lines.size()) ? Lines[Index] : std::string();
}

// The fourth "^" piece of a dosage line is itself a list separated by "&"; this reads one field of
// it.
std::string Field(const std::string& Fields, int N) { return Piece(Fields, '&', N); }

bool EndsWithText(const std::string& Text, const std::string& End) {
    return Text.size() >= End.size() && rtl::SameText(Text.substr(Text.size() - End.size()), End);
}

// A number as typed in a dose, with "." whatever the locale; false when the word is no number.
bool ReadNumber(const std::string& Word, double& Value) {
    std::istringstream in(Word);
    in.imbue(std::locale::classic());
    in >> Value;
    // The whole word must be used up: "0.5" passes, "5MG" stops at the M and fails. fail() has to
    // be asked before peek(), because peek() at the end of the stream sets the fail bit itself.
    return !in.fail() && in.peek() == std::char_traits<char>::eof();
}

std::string DFNText() { return Patient ? Patient->DFN() : std::string(); }

}  // namespace

// Gives the dialog's value for a field code, or an empty string for an unknown code or any row of
// 0 and up; callers here pass -1. With "500&MG&1&TABLET&500MG" as the selected dose's fields, code
// 1 gives "500MG", code 6 "1 TABLET" and code 7 "500". With no line selected, codes 1 and 8 fall
// back to the typed dose in capitals.
std::string YQZValueOf(const TODMedYQZValues& Dlg, int FieldID, int ARow) {
    if (ARow >= 0) return "";
    const TODMedsValues& d = Dlg.Dose;
    const bool hasDose = d.DosageIndex >= 0 && d.DosageIndex < static_cast<int>(d.DosageLines.size());
    const std::string dose = Selected(d.DosageLines, d.DosageIndex);
    const std::string fields = Piece(dose, '^', 4);
    const std::string route = Selected(d.RouteLines, d.RouteIndex);
    const std::string schedule = Selected(d.ScheduleLines, d.ScheduleIndex);
    switch (FieldID) {
    case 1: return hasDose ? Field(fields, 5) : Upper(d.DosageText);
    case 2: return Piece(dose, '^', 2);
    case 3: return Field(fields, 6);
    case 4: return Piece(dose, '^', 1);
    case 5: return fields;
    case 6: return hasDose ? Field(fields, 3) + " " + Field(fields, 4) : std::string();
    case 7: return Field(fields, 1);
    case 8: return hasDose ? Upper(Piece(dose, '^', 5)) : Upper(d.DosageText);
    case 15: return Piece(route, '^', 1);
    case 16: return route.empty() ? d.RouteText : Piece(route, '^', 2);
    case 17: return Piece(route, '^', 3);
    case 18: return Piece(route, '^', 4);
    case 20: {
        std::string text = Upper(d.ScheduleText);
        if (d.PRN) text += " PRN";
        // A typed "BID PRN" with PRN ticked becomes "BID PRN PRN"; dropping the last 4 characters
        // leaves "BID PRN".
        if (EndsWithText(text, "PRN PRN")) text.erase(text.size() - 4);
        return text;
    }
    case 21: {
        std::string text = Piece(schedule, '^', 2);
        // An empty text gets no suffix, so YQZSig can still see that it is empty and use code 20,
        // which adds PRN itself.
        if (!text.empty() && d.PRN) text += " AS NEEDED";
        if (EndsWithText(text, "AS NEEDED AS NEEDED")) text.erase(text.size() - 10);
        return text;
    }
    case 22: return Piece(schedule, '^', 3);
    case 56: {
        std::string unit = Piece(dose, '^', 8);
        // With no unit on the chosen dose, the first line of the list supplies it.
        if (unit.empty() && !d.DosageLines.empty()) unit = Piece(d.DosageLines[0], '^', 8);
        return unit.empty() ? "Quantity" : "Qty (" + unit + ")";
    }
    case 80: return d.Comments;
    case 88: return Dlg.StartDate > 0 ? FormatWQDateTime("mmm dd,yy", Dlg.StartDate) : std::string();
    case 90: {
        std::string text;
        for (size_t i = 0; i < Dlg.Statements.size() && i < Dlg.Ticked.size(); ++i)
            if (Dlg.Ticked[i]) text += "\r\n" + Dlg.Statements[i] + "  ";
        return text;
    }
    default: return "";
    }
}

void YQZCheckDecimal(std::string& AStr) {
    std::string number = Piece(AStr, ' ', 1);
    const std::string unit = Piece(AStr, ' ', 2);
    if (number.size() > 1 && number[0] == '.' && std::isdigit(static_cast<unsigned char>(number[1]))) {
        number = "0" + number;
        AStr = "0" + AStr;
    }
    if (number.empty() || unit.empty() || Upper(unit).find("TABLET") == std::string::npos) return;
    double value = 0;
    if (!ReadNumber(number, value)) return;
    const bool whole = value == std::floor(value);
    if (number[0] != '0' && !whole) return;
    static const char* const Ones[] = {"ONE", "TWO", "THREE", "FOUR", "FIVE", "SIX"};
    std::string word;
    // Halves and quarters are exact in binary and can be compared directly; thirds are typed
    // rounded, as 0.333 or 0.67, and need a range.
    if (value == 0.5) word = "ONE-HALF";
    else if (value >= 0.333 && value <= 0.334) word = "ONE-THIRD";
    else if (value == 0.25) word = "ONE-FOURTH";
    else if (value >= 0.66 && value <= 0.67) word = "TWO-THIRDS";
    else if (value == 0.75) word = "THREE-FOURTHS";
    else if (whole && value >= 1 && value <= 6) word = Ones[static_cast<int>(value) - 1];
    if (!word.empty()) AStr = word + " " + unit;
}

// Joins verb, dose, route and schedule, each with its fallback: "TAKE", "0.5 TABLET", "BY" with
// "MOUTH" and "TWICE A DAY" give "TAKE ONE-HALF TABLET BY MOUTH TWICE A DAY". The preposition goes
// only before the route's fourth piece, not before the route name or typed text used in its place.
std::string YQZSig(const TODMedYQZValues& Dlg) {
    std::string dose = !YQZValueOf(Dlg, 7, -1).empty() ? YQZValueOf(Dlg, 6, -1) : YQZValueOf(Dlg, 1, -1);
    YQZCheckDecimal(dose);
    std::string route = YQZValueOf(Dlg, 18, -1);
    if (route.empty()) route = YQZValueOf(Dlg, 16, -1);
    else if (!Dlg.Dose.SIGPrep.empty()) route = Dlg.Dose.SIGPrep + " " + route;
    std::string schedule = YQZValueOf(Dlg, 21, -1);
    if (schedule.empty()) schedule = YQZValueOf(Dlg, 20, -1);
    std::string sig;
    // Code 6 gives a lone space when both its fields are empty; trimming makes it empty, so it is
    // skipped like any other missing part.
    for (const std::string& part : {Dlg.Dose.SIGVerb, rtl::Trim(dose), route, schedule}) {
        if (part.empty()) continue;
        if (!sig.empty()) sig += " ";
        sig += part;
    }
    return sig;
}

// ---- Server calls

void OIForYQZ(rtl::TStrings* Dest, int AnIEN, bool ForNonQZ, bool HavePI, bool PKIActive) {
    tCallV(Dest, "QBWDXZ2 OISLCT",
           {AnIEN, ForNonQZ ? "X" : "O", DFNText(), HavePI ? "Y" : "N", PKIActive ? "Y" : "N"});
}

void CheckAuthForYQZMeds(std::string& x) {
    // x is output only. Without an encounter the provider is sent as 0.
    x = Piece(sCallV("QBWDXZ32 AUTHYQZ", {Encounter ? Encounter->Provider() : std::int64_t{0}}), '^', 2);
}

void LoadOTCStatements(rtl::TStrings* Dest) {
    rtl::TStringList reply;
    tCallV(&reply, "QBWXZ REASON", {});
    // An empty reply leaves Dest as it was; it is cleared only once there are statements to
    // replace its lines.
    if (reply.Count() == 0) return;
    Dest->Clear();
    for (int i = 0; i < reply.Count(); ++i) Dest->Add(Piece(reply[i], '^', 2));
}

}  // namespace zelt
