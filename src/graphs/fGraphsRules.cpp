// The graph window's rules that need no window: numbers and dates of the host, date ranges, the
// drawing kinds, which rows a list and a view hold, limits, colours, margins and stacks.
#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "graphs/fGraphs.h"
#include "platform/rtl/SysUtils.h"

namespace zelt {

// Turns host text and stored lines into the numbers, dates, names and layout measures of the graph
// window. Nothing here keeps state between calls: results come back as the return value or through
// reference arguments, which GraphNumber and GraphWQToDateTime leave untouched when they fail.
// GraphNumber is the shared reader behind DateStepsFor, BPParts and SplitLabTest. Stacked texts
// take two steps, StackNonNum giving the offsets and NonNumAxis then widening the axis by the
// deepest stacks found.
bool GraphNumber(const std::string& Text, double& Value) {
    std::string text;
    // Commas go wherever they stand, so "1,234.5" reads as 1234.5, and a text of commas alone ends
    // up empty and fails.
    for (char c : rtl::Trim(Text))
        if (c != ',') text += c;
    if (text.empty()) return false;
    // the host writes "." whatever this workstation's format says
    size_t i = 0;
    if (text[i] == '+' || text[i] == '-') ++i;
    bool digits = false, point = false;
    for (; i < text.size(); ++i) {
        if (std::isdigit(static_cast<unsigned char>(text[i]))) digits = true;
        else if (text[i] == '.' && !point) point = true;
        else return false;
    }
    if (!digits) return false;
    double whole = 0, scale = 1;
    bool fraction = false;
    for (char c : text) {
        if (c == '.') fraction = true;
        else if (std::isdigit(static_cast<unsigned char>(c))) {
            // Scale shrinks before it is used: "12.34" runs 1, 12, 12 + 3 * 0.1, then + 4 * 0.01.
            // A leading sign passes this loop unused and is applied at the end.
            if (fraction) whole += (c - '0') * (scale /= 10);
            else whole = whole * 10 + (c - '0');
        }
    }
    Value = text[0] == '-' ? -whole : whole;
    return true;
}

// The first digit counts centuries from 1700, followed by two digits each for year, month and day,
// and after the point hhmm. "3240115.0930" gives (3 + 17) * 100 + 24 = 2024, 15 January, 09:30. A
// month or day of 00 is no valid date and fails, so PointDates runs its text through
// WQCorrectedDate first.
bool GraphWQToDateTime(const std::string& Text, rtl::TDateTime& Value) {
    std::string digits = Piece(Text, '.', 1), time = Piece(Text, '.', 2);
    if (digits.size() != 7 || !std::all_of(digits.begin(), digits.end(), ::isdigit)) return false;
    // The zeros restore what a numeric date loses at its end: "3240115.09" becomes "3240115.0900".
    // The cut drops seconds and leaves exactly 12 characters, which the fixed positions below rely
    // on.
    std::string x = (digits + "." + time + "0000000").substr(0, 12);
    if (!std::all_of(x.begin() + 8, x.end(), ::isdigit)) return false;
    // A midnight written as 2400 has no valid hour, so it becomes 2359 of the same day.
    if (std::stoi(x.substr(8, 4)) >= 2360) x = x.substr(0, 8) + "2359";
    const int year = (x[0] - '0' + 17) * 100 + std::stoi(x.substr(1, 2));
    const int month = std::stoi(x.substr(3, 2)), day = std::stoi(x.substr(5, 2));
    const int hour = std::stoi(x.substr(8, 2)), minute = std::stoi(x.substr(10, 2));
    rtl::TDateTime date = 0, clock = 0;
    if (!rtl::TryEncodeDate(year, month, day, date) || !rtl::TryEncodeTime(hour, minute, 0, 0, clock)) return false;
    Value = date + clock;
    return true;
}

// Makes inexact dates readable without changing their length, so a time after the point keeps its
// place: "3240000" becomes "3240101" and "3240500" becomes "3240501".
std::string WQCorrectedDate(const std::string& fmtime) {
    std::string text = fmtime;
    if (text.size() >= 7 && text.substr(3, 4) == "0000") text.replace(3, 4, "0101");
    else if (text.size() >= 7 && text.substr(5, 2) == "00") text.replace(5, 2, "01");
    return text;
}

// Works in host dates. Stop is tomorrow from the outset, while Start keeps the caller's value
// whenever the entry gives no usable range. Piece 1 picks a fixed step back from Today; other
// entries bring their own dates in pieces 6 and 7.
void DateStepsFor(const std::string& Entry, int Position, double Today, double& Start, double& Stop) {
    Stop = WQDateTimeOffsetBy(Today, 1);
    const int number = rtl::StrToIntDef(Piece(Entry, '^', 1), 0);
    switch (number) {
    case 1: Start = Today; return;
    case 2: Start = WQDateTimeOffsetBy(Today, -7); return;
    case 3: Start = WQDateTimeOffsetBy(Today, -14); return;
    case 4: Start = WQDateTimeOffsetBy(Today, -30); return;
    case 5: Start = WQDateTimeOffsetBy(Today, -183); return;
    case 6: Start = WQDateTimeOffsetBy(Today, -365); return;
    case 7: Start = WQDateTimeOffsetBy(Today, -730); return;
    // Read by GraphWQToDateTime this is 1 January 1950, a fixed day and no offset from Today.
    case 8: Start = 2500101; return;
    default: break;
    }
    if (number == 0 && Position >= 0 && Position <= 8) return;
    double start = 0, stop = 0;
    if (!GraphNumber(Piece(Entry, '^', 6), start) || !GraphNumber(Piece(Entry, '^', 7), stop)) return;
    // a day without a time: the whole of the stop day, from the end of the day before the start
    if (stop == std::floor(stop)) stop += 0.2359;
    // With 3240115 to 3240117 the range becomes 3240114.2359 to 3240117.2359, so a strict
    // comparison with the start still takes in the first day from midnight.
    if (start == std::floor(start)) start = WQDateTimeOffsetBy(start, -1) + 0.2359;
    Start = start;
    Stop = stop;
}

// Four types have kind 8 whatever the list says. For the others piece 3 of the first matching line
// decides, with 4 when no line matches or the piece is no number.
int GraphTypeNumOf(const std::string& aType, const rtl::TStrings& AllTypes) {
    if (aType == "52" || aType == "55" || aType == "55YQZ" || aType == "9999911") return 8;
    for (int i = 0; i < AllTypes.Count(); ++i)
        if (rtl::UpperCase(Piece(AllTypes.Strings(i), '^', 1)) == rtl::UpperCase(aType))
            return rtl::StrToIntDef(Piece(AllTypes.Strings(i), '^', 3), 4);
    return 4;
}

// SplitLabTest numbers the merged item ".0" and its combinations from ".1" up, so a list shows
// either the merged line or the separate ones. Other items are always listed.
bool ItemListed(const std::string& aType, const std::string& aItem, bool MergeLabs) {
    if (aType != "63" || aItem.find('.') == std::string::npos) return true;
    const std::string specimen = Piece(aItem, '.', 2);
    return MergeLabs ? specimen == "0" : specimen != "0";
}

// Gives aName if the profile holds the item, else an empty string. The profile is a row of
// "type~item" parts between bars, and the first empty part ends the search.
std::string ProfileNameOf(const std::string& aProfile, const std::string& aName, const std::string& aType,
                          const std::string& aItem, const std::string& DrugClassName,
                          const std::function<std::string(const std::string&)>& ClassName) {
    const std::string type = rtl::UpperCase(aType), item = rtl::UpperCase(aItem);
    const std::string key = type + "^" + item;
    for (int i = 1;; ++i) {
        const std::string part = rtl::UpperCase(Piece(aProfile, '|', i));
        if (part.empty()) break;
        const std::string ptype = Piece(part, '~', 1), pitem = Piece(part, '~', 2);
        // This part holds a class, which ClassName turns into a name to compare. An unset
        // ClassName counts as no match, since calling it would throw.
        if (ptype == "50.605" && !DrugClassName.empty()) {
            if (ClassName && rtl::UpperCase(ClassName(pitem)) == rtl::UpperCase(DrugClassName)) return aName;
        } else if (ptype == "63" && type == "63" && pitem == Piece(item, '.', 1)) {
            return aName;
        } else if (ptype + "^" + pitem == key) {
            return aName;
        } else if (ptype == "0" && pitem == type) {
            // Type 0 takes in a whole type: "0~120.5" matches each item of 120.5.
            return aName;
        }
    }
    return "";
}

namespace {

// One condition "cond:value"; false when it is not well-formed.
bool CheckRef(const std::string& aCond, char Sex, int Age, std::string& Value, bool& Wellformed) {
    // Turns true once the text has split into one condition and one value. SelectRef gives up on a
    // condition that is not well-formed but goes on after one that merely doesn't hold.
    Wellformed = false;
    if (aCond.find("$S") != std::string::npos) return false;
    const size_t colon = aCond.find(':');
    if (colon == std::string::npos || aCond.find(':', colon + 1) != std::string::npos) return false;
    const std::string cond = aCond.substr(0, colon), value = aCond.substr(colon + 1);
    if (cond.empty() || value.empty()) return false;
    Wellformed = true;
    bool holds = false;
    if (cond == "1") holds = true;
    else if (cond == "SEX=\"M\"" || cond == "SEX=\"F\"") holds = Sex == cond[5];
    else if (cond.size() > 4 && (cond.rfind("AGE>", 0) == 0 || cond.rfind("AGE<", 0) == 0 || cond.rfind("AGE=", 0) == 0)) {
        int n = 0;
        if (!rtl::TryStrToInt(cond.substr(4), n)) return false;
        holds = cond[3] == '>' ? Age > n : cond[3] == '<' ? Age < n : Age == n;
    }
    if (holds) Value = value;
    return holds;
}

}  // namespace

// Reads conditions from left to right and gives the first value that holds:
// "$S(AGE<18:10,SEX="F":12,1:14)" gives 14 for a man of 40. A text of another form gives an empty
// string.
std::string SelectRef(const std::string& aRef, char Sex, int Age) {
    if (aRef.size() < 5 || aRef.back() != ')' || aRef.rfind("$S(", 0) != 0) return "";
    const std::string list = aRef.substr(3, aRef.size() - 4);
    for (int i = 1;; ++i) {
        const std::string cond = Piece(list, ',', i);
        if (cond.empty()) return "";
        std::string value;
        bool wellformed = false;
        if (CheckRef(cond, Sex, Age, value, wellformed)) return value;
        if (!wellformed) return "";
    }
}

// Sixteen colours in turn, so 16 looks like 0 again. Negative counts leave early, as they would
// index outside the table.
ui::TColor NextColor(int aCnt) {
    using namespace ui;
    if (aCnt < 0) return clWhite;
    static const ui::TColor colors[16] = {clPurple, clRed, clBlue, clYellow, clGreen, clFuchsia,
                                      static_cast<ui::TColor>(0xC0DCC0), clOlive, clLime,
                                      static_cast<ui::TColor>(0xA4A0A0), clNavy, clAqua, clGray,
                                      static_cast<ui::TColor>(0xF0CAA6), clTeal, clBlack};
    return colors[aCnt % 16];
}

// The first bound above aWidth wins, so the steps must stay in ascending order: 199 gives 28, 200
// gives 24.
int PadLeftEvent(int aWidth) {
    static const std::pair<int, int> steps[] = {{50, 10}, {100, 36}, {200, 28}, {220, 24}, {240, 23},
                                                {270, 21}, {300, 18}, {400, 14}, {500, 11}, {600, 10},
                                                {700, 9},  {800, 8},  {900, 7},  {1000, 6}};
    for (const auto& [below, pad] : steps)
        if (aWidth < below) return pad;
    return 5;
}

int PadLeftNonNumeric(int aWidth) {
    static const std::pair<int, int> steps[] = {{50, 10}, {100, 36}, {200, 16}, {220, 14}, {240, 12},
                                                {270, 10}, {300, 9},  {400, 8},  {500, 7},  {600, 6}};
    for (const auto& [below, pad] : steps)
        if (aWidth < below) return pad;
    return 5;
}

std::string SizeDatesFormat(int64_t Days, int Width) {
    const int64_t years = Days / 365;
    // Ranges under 365 days show the full date, and leaving here keeps years from being a zero
    // divisor below.
    if (years <= 0) return "M/d/yy";
    // 3650 days on a width of 400 leave 40 for each year and give "M/yy"; 40 years leave 10 and no
    // label.
    const double perYear = static_cast<double>(Width) / static_cast<double>(years);
    if (perYear < 18) return "";
    if (perYear < 30) return "yy";
    if (perYear < 66) return "M/yy";
    return "M/d/yy";
}

TBPValue BPParts(const std::string& Value) {
    TBPValue bp;
    bp.HasSystolic = GraphNumber(Piece(Value, '/', 1), bp.Systolic);
    bp.HasDiastolic = GraphNumber(Piece(Value, '/', 2), bp.Diastolic);
    bp.HasMean = GraphNumber(Piece(Value, '/', 3), bp.Mean);
    return bp;
}

// Treats the range as four standard deviations wide, so Low is -2 and High is 2: with 10 to 20, a
// value of 20 gives (20 - 15) / 2.5 = 2.
double StdDevValue(double Value, double Low, double High) {
    const double r = High - Low;
    if (r == 0) return 0;
    return std::round((Value - (Low + r / 2)) / (r / 4) * 100) / 100;
}

double InverseValue(double Value) {
    return std::round(1 / (Value == 0 ? 0.0001 : Value) * 100) / 100;
}

// Three plain texts at one time get 0, 1, 2, while texts starting with ">" hang from the top edge
// with 0, -1, -2. Offsets run parallel to the input.
TNonNumStack StackNonNum(const std::vector<std::pair<std::string, std::string>>& TimesAndTexts) {
    TNonNumStack stack;
    std::map<std::string, int> last;  // time and edge: the last offset there
    for (const auto& [time, text] : TimesAndTexts) {
        if (time.size() < 4) {
            // A time too short to use still needs its entry, or later offsets would slip to the
            // wrong text.
            stack.Offsets.push_back(0);
            continue;
        }
        const bool top = !text.empty() && text[0] == '>';
        const std::string key = time + (top ? ";t" : ";b");
        auto found = last.find(key);
        int offset = 0;
        if (found != last.end()) {
            offset = found->second + (top ? -1 : 1);
            if (top) stack.TopMax = std::max(stack.TopMax, -offset);
            else stack.BottomMax = std::max(stack.BottomMax, offset);
        }
        last[key] = offset;
        stack.Offsets.push_back(offset);
    }
    return stack;
}

// Pads each edge by 3 percent of the span for each text in its deepest stack, at least one. With
// 100 to 200 and a BottomMax of 2 the pad is 3 and the minimum 94.
TNonNumAxis NonNumAxis(bool Numeric, double Low, double High, const TNonNumStack& Stack) {
    TNonNumAxis axis;
    if (!Numeric) {
        Low = 0;
        High = 1;
    }
    const int bmax = std::max(1, Stack.BottomMax), tmax = std::max(1, Stack.TopMax);
    // one value alone still needs a step; a lone 0 would make every stack collapse
    axis.Pad = High != Low ? (High - Low) * 0.03 : High != 0 ? std::fabs(High) / 2 : 0.5;
    axis.Minimum = Low - axis.Pad * bmax;
    axis.Maximum = High + axis.Pad * tmax;
    // Data that stays at or above zero gets no negative stretch of axis, however deep the bottom
    // stack is.
    if (Low >= 0) {
        axis.Minimum = std::max(0.0, axis.Minimum);
        axis.Maximum = std::max(0.0, axis.Maximum);
    }
    axis.Minimum = std::min(axis.Minimum, axis.Maximum);
    return axis;
}

// Neighbouring series lie 6 apart until the count passes a multiple of 16: series 3 gives 3 + 15 +
// 20 = 38 on the dateline and 12 elsewhere.
double GanttLevel(int aSerCnt, bool OnDateline) {
    return aSerCnt + 5 * (aSerCnt % 16) + (OnDateline ? 20 : -6);
}

int VisitGanttHeight(const std::string& aType, int aSerCnt) {
    if (aType == "405") return 19;
    if (aType == "9999911") return 2;
    return aSerCnt % 16 + 26;
}

// The shape changes when the 16 colours of NextColor have been used up, so counts 1 to 112 each
// get their own pair of shape and colour.
ui::TSeriesPointerStyle NextPointerStyle(int aSerCnt) {
    if (aSerCnt <= 16) return ui::psCircle;
    if (aSerCnt <= 32) return ui::psTriangle;
    if (aSerCnt <= 48) return ui::psRectangle;
    if (aSerCnt <= 64) return ui::psStar;
    if (aSerCnt <= 80) return ui::psDownTriangle;
    if (aSerCnt <= 96) return ui::psCross;
    return ui::psDiagCross;
}

ui::TBarStyle NextBarStyle(int aSerCnt) {
    if (aSerCnt <= 16) return ui::bsPyramid;
    if (aSerCnt <= 32) return ui::bsInvPyramid;
    if (aSerCnt <= 48) return ui::bsArrow;
    if (aSerCnt <= 64) return ui::bsEllipse;
    return ui::bsRectangle;
}

// CheckMedNum reads 15, 12 and 9 back as types 52, 55 and 55YQZ, so these numbers have to change
// in both places.
int GanttHeight(const std::string& aType) {
    if (aType == "55") return 12;
    if (aType == "55YQZ") return 9;
    if (aType == "9999911") return 2;
    return 15;
}

// Separates one test's results by specimen, range and units. A single combination passes through
// with no Items. Otherwise Data holds each result twice, as "test.0" and as "test.n", and Items
// one line for each combination, then the merged one. The lines must share one test, because its
// number is taken from the first.
TLabSplit SplitLabTest(const std::vector<std::string>& Lines, const std::string& ItemLine) {
    TLabSplit split;
    // test ^ specimen ^ range ^ units of each line, in the key's order
    std::vector<std::pair<std::string, size_t>> keys;
    for (size_t i = 0; i < Lines.size(); ++i) {
        const std::string& line = Lines[i];
        keys.emplace_back(rtl::UpperCase(Piece(Piece(line, '^', 2), '.', 1) + "^" + Piece(line, '^', 7) + "^" +
                                         Piece(line, '^', 10) + "^" + Piece(line, '^', 11)),
                          i);
    }
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // After sorting, equal first and last keys mean that all keys are equal.
    if (keys.empty() || keys.front().first == keys.back().first) {
        split.Data = Lines;
        return split;
    }
    split.Single = false;
    const std::string test = Piece(Piece(Lines.front(), '^', 2), '.', 1);
    for (std::string line : Lines) {
        SetPiece(line, '^', 2, test + ".0");
        split.Data.push_back(std::move(line));
    }
    struct TCombo {
        std::string Key, Specimen, SpecimenName, Range, Units, Latest;
        std::vector<size_t> Lines;
    };
    std::vector<TCombo> combos;  // numbered from the last key to the first
    for (auto k = keys.rbegin(); k != keys.rend(); ++k) {
        if (combos.empty() || combos.back().Key != k->first) {
            const std::string& line = Lines[k->second];
            combos.push_back({k->first, Piece(line, '^', 7), Piece(line, '^', 8), Piece(line, '^', 10),
                              Piece(line, '^', 11), "", {}});
        }
        combos.back().Lines.push_back(k->second);
    }
    // Gathered before anything is named: a name mentions its specimen only if there are several,
    // and its range only if that specimen has several.
    std::set<std::string> specimens;
    std::map<std::string, std::set<std::string>> ranges;
    for (const TCombo& combo : combos) {
        specimens.insert(combo.Specimen);
        ranges[combo.Specimen].insert(combo.Range);
    }
    // Filled by index, so the numbered copies keep the order of Lines although the combinations
    // are walked in key order.
    std::vector<std::string> numbered(Lines.size());
    for (size_t c = 0; c < combos.size(); ++c) {
        TCombo& combo = combos[c];
        const std::string item = test + "." + std::to_string(c + 1);
        for (size_t i : combo.Lines) {
            numbered[i] = Lines[i];
            SetPiece(numbered[i], '^', 2, item);
            double at = 0, latest = 0;
            // An empty Latest is no number, so the first readable time is taken and later ones
            // replace it only when greater.
            if (GraphNumber(Piece(Lines[i], '^', 3), at) && (!GraphNumber(combo.Latest, latest) || at > latest))
                combo.Latest = Piece(Lines[i], '^', 3);
        }
        std::string line = ItemLine;
        SetPiece(line, '^', 2, item);
        std::string name = Piece(ItemLine, '^', 4);
        if (specimens.size() > 1) name += " (" + rtl::LowerCase(combo.SpecimenName) + ")";
        if (ranges[combo.Specimen].size() > 1)
            name += " [" + Piece(combo.Range, '!', 1) + "-" + Piece(combo.Range, '!', 2) + "]";
        SetPiece(line, '^', 4, name);
        // its own newest result, so a date range lists only the combinations it holds
        if (!combo.Latest.empty()) {
            SetPiece(line, '^', 3, combo.Latest);
            SetPiece(line, '^', 6, combo.Latest);
        }
        SetPiece(line, '^', 7, combo.Specimen);
        SetPiece(line, '^', 10, combo.Range);
        SetPiece(line, '^', 11, combo.Units);
        split.Items.push_back(std::move(line));
    }
    for (std::string& line : numbered) split.Data.push_back(std::move(line));
    std::string merged = ItemLine;
    SetPiece(merged, '^', 2, test + ".0");
    // The asterisk marks the merged name; LabNameResults and AllTypeDate cut the name there before
    // they add a result's specimen.
    SetPiece(merged, '^', 4, Piece(ItemLine, '^', 4) + "*");
    split.Items.push_back(std::move(merged));
    return split;
}

}  // namespace zelt
