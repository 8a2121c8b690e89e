// The development vitals library: a view of the patient's measurements between two dates, an
// entry window that checks each value with the host's rate check and stores them, the latest
// measurement of each type as a table, and a close call for the session's time-out. Its server
// calls go through the call table the chart hands it.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "devserver/instruments/ComponentCaller.h"
#include "platform/componentui/ComponentWindow.h"

// Shows, enters and lists a patient's measurements, with times held as local seconds since 1970 so
// that ranges and sorting are plain integer comparisons. The view walks back through the host's
// latest-of-each-type answers until the range is used up. The entry window checks and converts the
// filled fields one by one and then stores them in a single call. The list export returns pointers
// into buffers at file level, which its next call clears. The host uses one set of codes in
// replies and another in store lines, and the Kinds table holds both.
#define ZELT_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

using namespace component;

std::vector<std::u16string> KeptLines;        // the latest list last handed out
// These point into the strings of KeptLines, so the two are cleared and rebuilt together.
std::vector<const ZcChar*> KeptPointers;

// ---- Dates: a local date-time as seconds from 1 January 1970, with no time zone

std::int64_t DaysFromCivil(int y, unsigned m, unsigned d) {
    // The year is counted from March, which puts the leap day last; January and February belong to
    // the year before.
    y -= m <= 2;
    // An era is 400 years or 146097 days. Taking off 399 first makes the division round down for
    // negative years too.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Day of the year from 1 March, which is 0; 1 January is (153 * 10 + 2) / 5 = 306.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 719468 moves the zero point from 1 March of year 0 to 1 January 1970. For that day era is 4,
    // yoe 369 and doe 135080, and 584388 + 135080 - 719468 is 0.
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// Month and Day count from 1, as DaysFromCivil and ValidDay take them.
struct TCivil {
    int Year;
    unsigned Month, Day, Hour, Minute, Second;
};

TCivil CivilFrom(std::int64_t Seconds) {
    // Rounds down, so the clock part stays within 0 to 86399 before 1970 as well: -1 second is day
    // -1 at 23:59:59.
    std::int64_t days = Seconds >= 0 ? Seconds / 86400 : (Seconds - 86399) / 86400;
    const std::int64_t clock = Seconds - days * 86400;
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(days - era * 146097);
    // Takes the leap days out before dividing by 365; without that the last days of a span would
    // fall into the next year.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months from March, 0 to 11. Day 306 gives mp 10, then d = 306 - 306 + 1 = 1 and m = 1, which
    // is 1 January.
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    // January and February close the March-based year, so they get the next calendar year.
    const int y = static_cast<int>(yoe) + static_cast<int>(era) * 400 + (m <= 2);
    return {y, m, d, static_cast<unsigned>(clock / 3600), static_cast<unsigned>(clock / 60 % 60),
            static_cast<unsigned>(clock % 60)};
}

// The month is checked before it indexes the table. Callers cast signed numbers to unsigned, so a
// negative month or day arrives as a huge value and is refused here. 2000 counts as a leap year,
// 1900 does not.
bool ValidDay(int y, unsigned m, unsigned d) {
    if (m < 1 || m > 12 || d < 1) return false;
    static constexpr unsigned length[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return d <= length[m - 1] + (m == 2 && leap ? 1 : 0);
}

// The whole text must be the number: blanks, a plus sign, trailing characters, an empty text and a
// value too large for long all give nothing. Leading zeros are fine, so "08" is 8.
std::optional<long> Whole(const std::string& Text) {
    long value = 0;
    const char* end = Text.data() + Text.size();
    auto [at, ec] = std::from_chars(Text.data(), end, value);
    if (ec != std::errc() || at != end || Text.empty()) return std::nullopt;
    return value;
}

// A text of blanks alone returns early; past that point a last non-blank character is sure to
// exist.
std::string Trimmed(const std::string& Text) {
    const size_t first = Text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return Text.substr(first, Text.find_last_not_of(" \t\r\n") - first + 1);
}

// Width is a minimum: a longer number is written in full, and 16 characters hold the ten digits of
// the largest 32-bit value.
std::string Padded(unsigned Value, int Width) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*u", Width, Value);
    return text;
}

// "3261231.1430": years since 1700, month, day, then hours, minutes and seconds.
std::optional<std::int64_t> FromWQ(const std::string& Text) {
    const std::vector<std::string> parts = Split(Text, '.');
    const std::optional<long> date = Whole(parts[0]);
    if (!date || *date <= 0) return std::nullopt;
    // For 3261231 the year is 1700 + 326 = 2026, the month 12 and the day 31.
    const int y = 1700 + static_cast<int>(*date / 10000);
    const unsigned m = static_cast<unsigned>(*date / 100 % 100), d = static_cast<unsigned>(*date % 100);
    // Trailing zeros are dropped in this form, so they are put back on the right: "1430" is
    // 14:30:00, "1" is 10:00:00, and a date without a time is midnight.
    const std::string clock = (At(parts, 1) + "000000").substr(0, 6);
    const std::optional<long> hh = Whole(clock.substr(0, 2)), mm = Whole(clock.substr(2, 2)), ss = Whole(clock.substr(4, 2));
    if (!ValidDay(y, m, d) || !hh || !mm || !ss || *hh > 23 || *mm > 59 || *ss > 59) return std::nullopt;
    return DaysFromCivil(y, m, d) * 86400 + *hh * 3600 + *mm * 60 + *ss;
}

// The reverse of FromWQ for years from 1700 on. 14:30:00 shrinks from "143000" to "1430"; at
// midnight no digits are left and the date stands without a point.
std::string ToWQ(std::int64_t At) {
    const TCivil c = CivilFrom(At);
    std::string clock = Padded(c.Hour, 2) + Padded(c.Minute, 2) + Padded(c.Second, 2);
    while (!clock.empty() && clock.back() == '0') clock.pop_back();
    const std::string date = Padded(static_cast<unsigned>(c.Year - 1700), 3) + Padded(c.Month, 2) + Padded(c.Day, 2);
    return clock.empty() ? date : date + "." + clock;
}

// "mm/dd/yy" as the chart writes it; two-digit years from 1950. The start of that day.
std::optional<std::int64_t> FromShortDate(const std::string& Text) {
    const std::vector<std::string> parts = Split(Text, '/');
    // Each piece must have exactly two characters, so an empty text, a one-digit month or a
    // four-digit year gives nothing.
    if (parts.size() != 3 || parts[0].size() != 2 || parts[1].size() != 2 || parts[2].size() != 2) return std::nullopt;
    const std::optional<long> m = Whole(parts[0]), d = Whole(parts[1]), y = Whole(parts[2]);
    if (!m || !d || !y) return std::nullopt;
    // 49 becomes 2049 and 50 becomes 1950.
    const int year = static_cast<int>(*y) + (*y < 50 ? 2000 : 1900);
    if (!ValidDay(year, static_cast<unsigned>(*m), static_cast<unsigned>(*d))) return std::nullopt;
    return DaysFromCivil(year, static_cast<unsigned>(*m), static_cast<unsigned>(*d)) * 86400;
}

// The class library's date-time: days since 30 December 1899, the time as the fraction.
std::optional<std::int64_t> FromDateTimeNumber(double Value) {
    // Written as a negated comparison so that a NaN is refused along with zero and negative
    // values.
    if (!(Value > 0)) return std::nullopt;
    const double days = std::floor(Value);
    // Rounded, because a binary fraction may fall just short of the second: 0.75 is 64800, or
    // 18:00. Should it round up to 86400, the sum below carries into the next day.
    const std::int64_t seconds = std::llround((Value - days) * 86400.0);
    return (DaysFromCivil(1899, 12, 30) + static_cast<std::int64_t>(days)) * 86400 + seconds;
}

// Turns the local wall clock into the same zone-free seconds as the other times here, so they can
// be compared and written alike.
std::int64_t Now() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return DaysFromCivil(local.tm_year + 1900, static_cast<unsigned>(local.tm_mon + 1), static_cast<unsigned>(local.tm_mday)) * 86400 +
           local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
}

std::string ShownDay(std::int64_t At) {
    const TCivil c = CivilFrom(At);
    return Padded(c.Month, 2) + "/" + Padded(c.Day, 2) + "/" + Padded(static_cast<unsigned>(c.Year), 4);
}

std::string Shown(std::int64_t At) {
    const TCivil c = CivilFrom(At);
    return ShownDay(At) + " " + Padded(c.Hour, 2) + ":" + Padded(c.Minute, 2);
}

// Equal sizes are required first because std::equal reads as many characters of B as A has. The
// casts are needed since tolower is undefined for negative char values.
bool SameText(const std::string& A, const std::string& B) {
    return A.size() == B.size() && std::equal(A.begin(), A.end(), B.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

struct VitalKind {
    const char* Reply;  // the code in the host's replies
    const char* Store;  // the code in store lines and the rate check
    const char* Name;
};

// The order is also the sort order that KindOrder gives, both in the latest list and among
// measurements of the same time in the view, so moving an entry changes what users see.
constexpr VitalKind Kinds[] = {{"BP", "BP", "Blood Pressure"}, {"T", "TMP", "Temperature"},
                               {"R", "RS", "Respiration"},     {"P", "PU", "Pulse"},
                               {"HT", "HT", "Height"},         {"WT", "WT", "Weight"},
                               {"PN", "PN", "Pain Score"},     {"PO2", "PO2", "Pulse Oximetry"},
                               {"CVP", "CVP", "Central Venous Pressure"}, {"CG", "CG", "Circumference/Girth"}};

// An unknown code is its own name, so such a measurement still appears.
std::string KindName(const std::string& ReplyCode) {
    for (const VitalKind& kind : Kinds)
        if (ReplyCode == kind.Reply) return kind.Name;
    return ReplyCode;
}

// T gives 1; a code not in the table gives the table's length and sorts after the known ones.
int KindOrder(const std::string& ReplyCode) {
    for (size_t i = 0; i < std::size(Kinds); ++i)
        if (ReplyCode == Kinds[i].Reply) return static_cast<int>(i);
    return static_cast<int>(std::size(Kinds));
}

// A measurement as the host answers it: ien ^ code ^ value ^ WQ time ^ unit.
struct Measurement {
    std::string Ien, Code, Value, Unit;
    // Empty when the time cannot be read: the view leaves such a measurement out, while the latest
    // list shows it with a blank date.
    std::optional<std::int64_t> At;
};

Measurement ReadMeasurement(const std::string& Line) {
    const std::vector<std::string> pieces = Split(Line, '^');
    // The fields are filled in the struct's order, not the line's: unit is piece 4 and comes
    // before the time, piece 3. Missing pieces become empty.
    return {At(pieces, 0), At(pieces, 1), At(pieces, 2), At(pieces, 4), FromWQ(At(pieces, 3))};
}

std::string ValueText(const Measurement& M) { return M.Unit.empty() ? M.Value : M.Value + " " + M.Unit; }

// Every measurement taken between the two days, latest first: the host answers the latest of
// each type up to a time, so the view asks again just before the latest it was given.
bool MeasurementsBetween(const TCaller& caller, const std::string& DFN, std::int64_t FromDay, std::int64_t ToDay,
                         std::vector<Measurement>& Found) {
    const std::int64_t first = FromDay;
    // ToDay is the start of its day, and 86399 more seconds reach 23:59:59.
    std::int64_t upTo = ToDay + 86399;
    std::set<std::string> seen;
    // Each round that goes on lowers upTo by at least a second, and the cap bounds the number of
    // server calls.
    for (int asked = 0; asked < 10000 && upTo >= first; ++asked) {
        std::vector<std::string> reply;
        if (!caller.Call("QBQQVI VITALS", std::vector<std::string>{DFN, ToWQ(upTo)}, reply)) return false;
        std::optional<std::int64_t> latest;
        for (const std::string& line : reply) {
            const Measurement m = ReadMeasurement(line);
            if (!m.At || *m.At < first || *m.At > upTo) continue;
            // Counts measurements already seen too. With BP at 10:00 and 8:00 and T at 9:00, the
            // rounds ask up to the day's end, 9:59:59, 8:59:59 and 7:59:59; skipping the repeated
            // T would jump past times not yet asked for.
            if (!latest || *m.At > *latest) latest = m.At;
            // A type's latest comes back in each round until upTo passes it, so ien and code
            // together let it in once.
            if (seen.insert(m.Ien + "|" + m.Code).second) Found.push_back(m);
        }
        if (!latest) break;
        upTo = *latest - 1;
    }
    // The times are all present here, since undated lines were skipped above. Same time and kind
    // keep the order in which the host gave them.
    std::stable_sort(Found.begin(), Found.end(), [](const Measurement& a, const Measurement& b) {
        return a.At != b.At ? a.At > b.At : KindOrder(a.Code) < KindOrder(b.Code);
    });
    return true;
}

}  // namespace

ZELT_EXPORT void KJX_VitalsViewDLG(const ZcCallTable* Table, ZcHost* Host, const ZcChar* PatientDFN,
                                   const ZcChar*, const ZcChar* StartDate, const ZcChar* EndDate, const ZcChar*,
                                   const ZcChar* Context, const ZcChar*, const ZcChar* PatientName,
                                   const ZcChar* SSNAndAge, const ZcChar* LocationNameAndType) {
    const TCaller caller{Table, Host};
    // The context comes from the chart and is entered only if it is not current already; an empty
    // one leaves things as they are.
    if (!caller.Usable() || !cui::WindowsAvailable() || cui::TComponentWindow::AnyRunning() ||
        !caller.EnterContext(Text(Context), false))
        return;
    const std::optional<std::int64_t> from = FromShortDate(Text(StartDate)), to = FromShortDate(Text(EndDate));
    std::vector<Measurement> found;
    // Both dates must be read before they are dereferenced in the call. A bad date or a failed
    // call opens no window.
    if (!from || !to || !MeasurementsBetween(caller, Text(PatientDFN), *from, *to, found)) return;
    const std::vector<std::string> place = Split(Text(LocationNameAndType), '^');

    cui::TComponentWindow window("VitalsViewWindow", "Vitals: " + Text(PatientName));
    window.AddLabel("lblPatient", Text(PatientName) + "  " + Text(SSNAndAge));
    window.AddLabel("lblRange", ShownDay(*from) + " to " + ShownDay(*to) +
                                    (At(place, 0).empty() ? std::string() : "  at " + At(place, 0)));
    // Despite the parameter's name, the second piece holds the vital to select, either as its name
    // or as its reply code, in upper or lower case.
    const std::string wanted = Trimmed(At(place, 1));
    int firstWanted = -1;
    std::vector<std::vector<std::string>> rows;
    for (const Measurement& m : found) {
        const std::string name = KindName(m.Code);
        // The row number is taken before the row is added, so it is that row's index. As the list
        // runs latest first, the newest measurement of that kind is chosen.
        if (firstWanted < 0 && !wanted.empty() && (SameText(name, wanted) || SameText(m.Code, wanted)))
            firstWanted = static_cast<int>(rows.size());   // the entry the user opened
        rows.push_back({Shown(*m.At), name, ValueText(m)});
    }
    window.AddTable("grdVitals", {"Date/Time", "Vital", "Value"}, rows, firstWanted);
    window.AddButton("btnClose", "Close", cui::TButtonRole::Close);
    window.Run();
}

namespace {

struct EntryRow {
    const char* Store;
    const char* Field;
    const char* Caption;
    std::vector<std::string> Units;  // the first is the one the host keeps
    // Skips the three letters "edt", so "edtTemp" gives "cboTempUnit"; a Field must therefore
    // start with a three-letter prefix.
    std::string UnitField() const { return std::string("cbo") + (Field + 3) + "Unit"; }
};

// Decimals must be at least 1: the point is what stops the removal of zeros, so "100.00" ends as
// "100" and not as "1".
std::string Written(double Value, int Decimals) {
    const double scale = std::pow(10.0, Decimals);
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", Decimals, std::nearbyint(Value * scale) / scale);
    std::string out = text;
    while (out.back() == '0') out.pop_back();
    if (out.back() == '.') out.pop_back();
    return out;
}

// To the unit the host keeps, as the chart converts (weight by 2.2).
void ToStoredUnit(const std::string& Code, std::string& Value, std::string& Unit) {
    double x = 0;
    const char* end = Value.data() + Value.size();
    // The value must be a plain number up to its end, so a blood pressure such as "120/80" is left
    // as typed.
    auto [at, ec] = std::from_chars(Value.data(), end, x);
    if (ec != std::errc() || at != end || !(x > 0)) return;   // the rate check has refused such a value already
    // Value and unit change together: 37 C becomes 98.6 F, 170 CM becomes 66.929 IN and 70 KG
    // becomes 154 LB. Other units stay as they are.
    if (Code == "TMP" && Unit == "C") Value = Written(x * 9 / 5 + 32, 2), Unit = "F";
    else if (Code == "HT" && Unit == "CM") Value = Written(x / 2.54, 3), Unit = "IN";
    else if (Code == "WT" && Unit == "KG") Value = Written(x * 2.2, 3), Unit = "LB";
}

}  // namespace

ZELT_EXPORT void KJX_VitalsEnterDLG(const ZcCallTable* Table, ZcHost* Host, const ZcChar* PatientDFN,
                                    const ZcChar* LocationIEN, const ZcChar*, const ZcChar*, double VisitDateTime,
                                    const ZcChar* PatientName, const ZcChar* SSNAndAge) {
    const TCaller caller{Table, Host};
    // Unlike the view, this enters no context; its calls run in the one that is current.
    if (!caller.Usable() || !cui::WindowsAvailable() || cui::TComponentWindow::AnyRunning()) return;
    std::vector<std::string> reply;
    if (!caller.Call("YKS GET USER INFO", std::vector<std::string>{}, reply) || reply.empty()) return;
    const std::string user = reply.front();
    // Fixed once before the window opens, so the time shown is the time stored however long the
    // entry takes. A visit time of zero or less means now.
    const std::int64_t taken = FromDateTimeNumber(VisitDateTime).value_or(Now());

    cui::TComponentWindow window("VitalsEntryWindow", "Enter Vitals: " + Text(PatientName));
    window.AddLabel("lblPatient", Text(PatientName) + "  " + Text(SSNAndAge));
    window.AddLabel("lblTaken", "Taken " + Shown(taken));
    // The first column uses the store codes, and the first unit of each pair is the one
    // ToStoredUnit converts to.
    const std::vector<EntryRow> rows = {{"BP", "edtBP", "Blood Pressure", {}},
                                        {"TMP", "edtTemp", "Temperature", {"F", "C"}},
                                        {"RS", "edtResp", "Respiration", {}},
                                        {"PU", "edtPulse", "Pulse", {}},
                                        {"HT", "edtHeight", "Height", {"IN", "CM"}},
                                        {"WT", "edtWeight", "Weight", {"LB", "KG"}},
                                        {"PN", "edtPain", "Pain (0-10, 99 unable to respond)", {}}};
    for (const EntryRow& row : rows) window.AddField(row.Caption, row.Field, row.UnitField(), row.Units);
    window.AddLabel("lblError", "", true);
    auto save = [&] {
        const std::string when = ToWQ(taken);
        // These three lines lead each set; the test for nothing entered below counts on there
        // being exactly three.
        std::vector<std::string> lines{"VST^DT^" + when, "VST^PT^" + Text(PatientDFN), "VST^HL^" + Text(LocationIEN)};
        for (const EntryRow& row : rows) {
            std::string value = Trimmed(window.FieldText(row.Field));
            std::string unit = row.Units.empty() ? std::string() : window.UnitText(row.UnitField());
            if (value.empty()) continue;
            std::vector<std::string> checked;
            if (!caller.Call("QBQQVI2 VITALS RATE CHECK", std::vector<std::string>{row.Store, value, unit}, checked))
                return;
            // The first refused field ends the save with a message and the focus on it. Nothing
            // has been stored by then, because the store call comes after the whole loop.
            if (At(checked, 0) != "1") {
                window.SetLabel("lblError", Trimmed("Invalid " + std::string(row.Caption) + ": " + value + " " + unit));
                window.FocusField(row.Field);
                return;
            }
            // Converted only after the check, which gets the value and unit as the user typed
            // them.
            ToStoredUnit(row.Store, value, unit);
            const bool pain = std::string(row.Store) == "PN";
            lines.push_back("VIT^" + std::string(row.Store) + "^^^" + value + "^" + user + "^" + (pain ? "^" : unit) +
                            "^" + when);
        }
        if (lines.size() == 3) {
            window.Accept();   // nothing entered
            return;
        }
        // The texts are all built before pointers to them are taken, since growing the vectors
        // would move them. They must also live until the store call returns.
        std::vector<std::u16string> subscripts, values;
        for (size_t i = 0; i < lines.size(); ++i) {
            // List subscripts are texts counted from 1.
            subscripts.push_back(ToUtf16(std::to_string(i + 1)));
            values.push_back(ToUtf16(lines[i]));
        }
        std::vector<const ZcChar*> subscriptPointers, valuePointers;
        for (size_t i = 0; i < values.size(); ++i) {
            subscriptPointers.push_back(reinterpret_cast<const ZcChar*>(subscripts[i].c_str()));
            valuePointers.push_back(reinterpret_cast<const ZcChar*>(values[i].c_str()));
        }
        const std::vector<ZcParam> params{{ZC_LIST, nullptr, static_cast<int32_t>(values.size()),
                                           subscriptPointers.data(), valuePointers.data()}};
        std::vector<std::string> stored;
        if (!caller.Call("QBQQVI2 VITALS VAL & STORE", params, stored)) return;
        const std::string count = Trimmed(At(stored, 0));
        const std::optional<long> whole = Whole(count);
        // Success is a whole number from 0 up in the first reply line. The test for "-" also
        // refuses "-0", which would otherwise read as 0; front is reached only when the text held
        // a number.
        if (whole && *whole >= 0 && count.front() != '-') {
            window.Accept();
            return;
        }
        // On a refusal the second reply line gives the reason in its pieces 1 to 3.
        const std::vector<std::string> why = Split(At(stored, 1), '^');
        window.SetLabel("lblError", stored.size() > 1 ? At(why, 1) + ": " + At(why, 2) + " Value: " + At(why, 3)
                                                      : "Vitals could not be stored.");
    };
    window.AddButton("btnSave", "Save", cui::TButtonRole::Accept, save);
    window.AddButton("btnCancel", "Cancel", cui::TButtonRole::Reject);
    window.Run();
}

ZELT_EXPORT const ZcChar* const* KJX_LatestVitalsList(const ZcCallTable* Table, ZcHost* Host, const ZcChar* PatientDFN,
                                                      const ZcChar* Delimiter, int32_t) {
    // Cleared before the checks, so a list handed out earlier ends with this call even if it
    // fails. The pointers returned belong to this library and the caller must not free them.
    KeptLines.clear();
    KeptPointers.clear();
    const TCaller caller{Table, Host};
    if (!caller.Usable()) return nullptr;
    // A null or empty delimiter falls back to "^".
    const std::string delimiter = Text(Delimiter).empty() ? std::string("^") : Text(Delimiter);
    std::vector<std::string> reply;
    if (!caller.Call("QBQQVI VITALS", std::vector<std::string>{Text(PatientDFN)}, reply)) return nullptr;
    std::vector<Measurement> found;
    for (const std::string& line : reply) found.push_back(ReadMeasurement(line));
    // Sorts by kind alone; within a kind the host's order stays.
    std::stable_sort(found.begin(), found.end(),
                     [](const Measurement& a, const Measurement& b) { return KindOrder(a.Code) < KindOrder(b.Code); });
    auto joined = [&delimiter](const std::vector<std::string>& pieces) {
        std::string line;
        for (size_t i = 0; i < pieces.size(); ++i) line += (i > 0 ? delimiter : std::string()) + pieces[i];
        return line;
    };
    std::vector<std::string> lines{joined({"Vital", "Value", "Date Taken"})};
    for (const Measurement& m : found)
        lines.push_back(joined({KindName(m.Code), ValueText(m), m.At ? Shown(*m.At) : std::string()}));
    // The lines are all in place before their pointers are taken, because a growing vector would
    // move the strings.
    for (const std::string& line : lines) KeptLines.push_back(ToUtf16(line));
    for (const std::u16string& line : KeptLines) KeptPointers.push_back(reinterpret_cast<const ZcChar*>(line.c_str()));
    // The null marks the end for the caller, who gets no count.
    KeptPointers.push_back(nullptr);
    return KeptPointers.data();
}

ZELT_EXPORT void KJX_VitalsExit() { cui::TComponentWindow::RejectRunning(); }
