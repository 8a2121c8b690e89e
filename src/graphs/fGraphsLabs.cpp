// Lab tests in the graph window: ranges and units from the test specifications, a test split into
// one item per specimen and range where its results differ, and the data lines of a time window.
#include <cmath>
#include <set>

#include "foundation/QBFn.h"
#include "graphs/fGraphData.h"
#include "graphs/fGraphs.h"
#include "graphs/rGraphs.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ListView.h"
#include "platform/ui/StdCtrls.h"
#include "session/uCore.h"

namespace zelt {

namespace {

// With no patient loaded the identifier is empty rather than a read through a null pointer.
std::string DFN() { return Patient ? Patient->DFN() : ""; }

// Gives "type^item" in upper case, the form in which rows, items and GtslCheck lines are compared
// here. The row must carry its TGraphItem, as Data is read without a test.
std::string KeyOfRow(const ui::TListItem* Row) {
    const std::string& values = static_cast<const TGraphItem*>(Row->Data())->Values;
    return rtl::UpperCase(Piece(values, '^', 1) + "^" + Piece(values, '^', 2));
}

// Range and units at the given pieces of a line whose test and specimen number are at aTest, aSpec.
void FillRef(std::string& aLine, int aTest, int aSpec, int aRange, int aUnits) {
    // A line that already has a range is left alone, its units included, so calling this twice on
    // a line does no harm.
    if (!Piece(aLine, '^', aRange).empty()) return;
    std::string units, high, low;
    RefUnits(Piece(aLine, '^', aTest), Piece(aLine, '^', aSpec), units, high, low);
    // Low and high share one piece, parted by "!": 3.5 and 5.1 become "3.5!5.1".
    SetPiece(aLine, '^', aRange, low + "!" + high);
    // Units that came with the line take precedence over those of the test specification.
    if (Piece(aLine, '^', aUnits).empty()) SetPiece(aLine, '^', aUnits, units);
}

// Text for a date in the graph's numeric form, or an empty text when it cannot be converted. A
// time of exactly midnight is cut off even when the time is asked for, so "01/02/24 00:00" reads
// "01/02/24".
std::string Dated(double aWQ, bool WithTime) {
    rtl::TDateTime at = 0;
    if (!GraphWQToDateTime(rtl::FloatToStr(aWQ), at)) return "";
    std::string text = rtl::FormatDateTime(WithTime ? "mm/dd/yy hh:nn" : "mm/dd/yy", at);
    const size_t midnight = text.find(" 00:00");
    if (midnight != std::string::npos) text.erase(midnight, 6);
    return text;
}

}  // namespace

// Layout of a numeric line: test at piece 2, specimen at 7, range at 10, units at 11.
void SetRef(std::string& aLine) { FillRef(aLine, 2, 7, 10, 11); }

// The same four pieces lie eight places further on in a non-numeric line: 2, 7, 10 and 11 become
// 10, 15, 18 and 19.
void SetRefNonNum(std::string& aLine) { FillRef(aLine, 10, 15, 18, 19); }

// Splits the lines of many tests into one LabData run per test. Sorting, which reorders the
// caller's list, brings the lines of a test together; they gather in GtslScratchLab until the type
// and item change, and SaveTestData then works them off and empties it.
void TfrmGraphs::FastLab(rtl::TStringList& aList) {
    aList.Sort();
    std::string current;
    for (int i = 0; i < aList.Count(); ++i) {
        const std::string line = aList.Strings(i);
        const std::string typeitem = Piece(line, '^', 1) + "^" + Piece(line, '^', 2);
        if (typeitem != current && !current.empty()) SaveTestData(current);
        current = typeitem;
        GtslScratchLab->Add(line);
    }
    // The last test has no following line to set it off, so it is handed over here. An empty list
    // leaves current empty and saves nothing.
    if (!current.empty()) SaveTestData(current);
}

// LabData is told not to fetch, so it works on the lines already in GtslScratchLab. They are
// cleared afterwards, or the next test would take them over as its own.
void TfrmGraphs::SaveTestData(const std::string& typeitem) {
    LabData(typeitem, MixedCase(ItemName(Piece(typeitem, '^', 1), Piece(typeitem, '^', 2))), "top", false);
    GtslScratchLab->Clear();
}

// Stores one test's results, splitting it when SplitLabTest finds more than one combination. A
// split replaces the bare test with its parts in four places that must agree: GtslData, GtslItems,
// GtslCheck and the rows of both sections. The lines come from the server when getdata is set,
// otherwise from GtslScratchLab.
void TfrmGraphs::LabData(const std::string& aItemType, const std::string& aItemName, const std::string& aSection,
                         bool getdata) {
    // Drops the part after the point, so "63^5.2" and "63^5" both lead to test "5".
    const std::string test = Piece(Piece(aItemType, '^', 2), '.', 1);
    if (getdata) {
        TGraphLines data = rpcGetItemData(aItemType, WQTimestamp, DFN());
        GtslScratchLab->Assign(data.get());
    }
    std::vector<std::string> lines;
    for (int i = 0; i < GtslScratchLab->Count(); ++i) {
        std::string line = GtslScratchLab->Strings(i);
        SetRef(line);
        lines.push_back(std::move(line));
    }
    // the test's item line, taken out of the items when the test is split
    const std::string key = rtl::UpperCase("63^" + test);
    int itemAt = -1;
    for (int i = 0; i < GtslItems->Count() && itemAt < 0; ++i)
        if (rtl::UpperCase(Pieces(GtslItems->Strings(i), '^', 1, 2)) == key) itemAt = i;
    // A test missing from the items still gets a line to split from, such as "63^5^^Sodium".
    const std::string itemLine = itemAt >= 0 ? GtslItems->Strings(itemAt) : "63^" + test + "^^" + aItemName;
    GtslSpec1->Clear();
    // Each line is kept behind an upper-case prefix of test, specimen, range and units, which puts
    // the combination at the front of the text.
    for (const std::string& line : lines)
        GtslSpec1->Add(rtl::UpperCase(test + "^" + Piece(line, '^', 7) + "^" + Piece(line, '^', 10) + "^" +
                                      Piece(line, '^', 11)) + "^" + line);
    const TLabSplit split = SplitLabTest(lines, itemLine);
    if (split.Single) {
        // one combination: its lines as they came
        GtslData->AddStrings(GtslScratchLab);
        return;
    }
    for (const std::string& line : split.Data) GtslData->Add(line);
    // Takes the split lines except those of item ".0", the merged row, so each result is listed
    // under its own part.
    GtslSpec3->Clear();
    for (const std::string& line : split.Data)
        if (Piece(Piece(line, '^', 2), '.', 2) != "0") GtslSpec3->Add(line);
    // The index was found before anything was added or removed, so the deletion has to come ahead
    // of the new items below.
    if (itemAt >= 0) GtslItems->Delete(itemAt);
    // Holds the items of this one split; LabAdd reads its new rows from here, so it must be filled
    // before the sections are updated.
    GtslMultiSpec->Clear();
    for (const std::string& line : split.Items) {
        GtslItems->Add(line);
        GtslMultiSpec->Add(line);
    }
    // each test.c has its data now; the bare test is marked as split
    bool marked = false;
    for (int i = 0; i < GtslCheck->Count(); ++i)
        if (rtl::UpperCase(Pieces(GtslCheck->Strings(i), '^', 1, 2)) == key) {
            // The star in piece 3, as in "63^5^*", is what CheckExpandedLabs later looks for to
            // tell that the test was split.
            GtslCheck->SetStrings(i, Pieces(GtslCheck->Strings(i), '^', 1, 2) + "^*");
            marked = true;
        }
    if (!marked) GtslCheck->Add("63^" + test + "^*");
    for (const std::string& line : split.Items) {
        const std::string item = rtl::UpperCase(Pieces(line, '^', 1, 2));
        bool known = false;
        // An item already noted is not added twice when the same test is split again.
        for (int i = 0; i < GtslCheck->Count() && !known; ++i) known = GtslCheck->Strings(i) == item;
        if (!known) GtslCheck->Add(item);
    }
    for (TSection* s : {&FTop, &FBottom}) {
        int position = -1;
        // A section that did not list the bare test leaves the position at -1 and gets no rows.
        LabCheck(*s, test, position);
        // the rows of a click are selected in its section; the fast cache's are not
        if (position >= 0) LabAdd(*s, position, getdata && s->Name == aSection);
        // The new rows went in where the bare one stood, so the list can no longer be taken as
        // sorted.
        s->SortedPlain = false;
        SortRows(*s);
    }
}

// Removes the bare test's rows and reports where its parts should go. Going from the end keeps the
// indexes still to be visited valid, and if the test is listed more than once the position ends as
// that of the topmost row.
void TfrmGraphs::LabCheck(TSection& S, const std::string& aTest, int& Position) {
    Position = -1;
    const std::string key = rtl::UpperCase("63^" + aTest);
    for (int i = S.lvwItems->Items()->Count() - 1; i >= 0; --i)
        if (KeyOfRow(S.lvwItems->Items()->Item(i)) == key) {
            Position = i;
            S.lvwItems->Items()->Delete(i);
        }
}

// Inserts the parts one after another from the given position. A line for which AddRow gives no
// row uses up no place, so the rows stay adjacent.
void TfrmGraphs::LabAdd(TSection& S, int Position, bool Select) {
    int at = Position;
    for (int i = 0; i < GtslMultiSpec->Count(); ++i) {
        const std::string line = GtslMultiSpec->Strings(i);
        // The date test applies to the top section alone, and not when the start date is 2500101.
        // The date in piece 6 must lie strictly inside the window; a line without a readable one
        // is left out.
        if (&S == &FTop && FGraphSetting->WQStartDate != 2500101) {
            double date = -9999999;
            if (!GraphNumber(Piece(line, '^', 6), date) || date <= FGraphSetting->WQStartDate ||
                date >= FGraphSetting->WQStopDate)
                continue;
        }
        ui::TListItem* row = AddRow(S.lvwItems, line, at);
        if (!row) continue;
        ++at;
        if (Select) row->SetSelected(true);
    }
}

// Carries a selection over from a bare test to the parts it was split into. A first pass looks for
// a split test among the selections and returns if there is none, sparing the refresh; a second
// works out the keys to select.
void TfrmGraphs::CheckExpandedLabs(TSection& S) {
    auto bareLab = [](const std::string& key) {
        return Piece(key, '^', 1) == "63" && Piece(key, '^', 2).find('.') == std::string::npos;
    };
    auto checkLines = [](const std::string& key) {
        std::vector<std::string> lines;
        for (int i = 0; i < GtslCheck->Count(); ++i)
            if (rtl::UpperCase(Pieces(GtslCheck->Strings(i), '^', 1, 2)) == key) lines.push_back(GtslCheck->Strings(i));
        return lines;
    };
    bool split = false;
    for (const std::string& key : SelectedKeys(S)) {
        if (!bareLab(key)) continue;
        for (const std::string& line : checkLines(key)) split = split || Piece(line, '^', 3) == "*";
    }
    if (!split) return;
    // A set, because several check lines can lead to the same key.
    std::set<std::string> keys;
    for (const std::string& key : SelectedKeys(S)) {
        if (!bareLab(key)) {
            keys.insert(key);
            continue;
        }
        for (const std::string& line : checkLines(key)) {
            if (Piece(line, '^', 3) != "*") {
                keys.insert(key);
                continue;
            }
            if (FGraphSetting->MergeLabs) {
                // With labs merged the selection goes to the one merged row: "63^5" becomes
                // "63^5.0".
                keys.insert(key + ".0");
            } else {
                // Unmerged, each noted part except ".0" is selected: with "5.0", "5.1" and "5.2"
                // in GtslCheck, "63^5" becomes "63^5.1" and "63^5.2".
                for (int i = 0; i < GtslCheck->Count(); ++i) {
                    const std::string item = rtl::UpperCase(Piece(GtslCheck->Strings(i), '^', 2));
                    if (Piece(GtslCheck->Strings(i), '^', 1) == "63" && "63^" + Piece(item, '.', 1) == key &&
                        item.find('.') != std::string::npos && Piece(item, '.', 2) != "0")
                        keys.insert("63^" + item);
                }
            }
            break;
        }
    }
    // The keys are complete before this call and the rows are looked up by key after it, so the
    // selection does not depend on rows or indexes outliving the change.
    cboDateRangeChange();
    for (int i = S.lvwItems->Items()->Count() - 1; i >= 0; --i)
        if (keys.count(KeyOfRow(S.lvwItems->Items()->Item(i)))) S.lvwItems->Items()->Item(i)->SetSelected(true);
}

// Adds to aList the lines of one type that fall in the window, both ends included. A line with a
// stop date counts as a span, one without as a single moment, and the two are laid out
// differently. A line whose start is not a number is dropped.
void TfrmGraphs::TempData(rtl::TStrings& aList, const std::string& aType, double aFrom, double aTo) {
    const std::string type = rtl::UpperCase(aType);
    for (int i = 0; i < GtslData->Count(); ++i) {
        std::string line = GtslData->Strings(i);
        if (rtl::UpperCase(Piece(line, '^', 1)) != type) continue;
        double start = 0, stop = 0;
        if (!GraphNumber(Piece(line, '^', 3), start)) continue;
        const std::string item = Piece(line, '^', 2);
        const std::string name = ItemName(Piece(line, '^', 1), item);
        if (GraphNumber(Piece(line, '^', 4), stop) && stop > 0) {
            // A span stays if it overlaps the window at all: for 10 to 20, a span of 5 to 12 is
            // kept and one of 21 to 25 is not.
            if (start > aTo || stop < aFrom) continue;
            aList.Add(MixedCase(Piece(line, '^', 3) + "^" + item + "^" + Dated(start, true) + " - " + Dated(stop, true) +
                                "^" + name + "^" + Piece(line, '^', 5)));
            continue;
        }
        if (type == "63") {
            SetRef(line);
            // a test that was never split is its own merged row and passes either way
            const bool merged = Piece(item, '.', 2) == "0";
            // Keeps a split test from being listed twice: merged, "5.0" passes and "5.1" does not;
            // unmerged, it is the other way round.
            if (item.find('.') != std::string::npos && FGraphSetting->MergeLabs != merged) continue;
        }
        if (start < aFrom || start > aTo) continue;
        // The time is shown when the date number has a fraction; a whole number is a date alone.
        aList.Add(MixedCase(Piece(line, '^', 3) + "^" + item + "^" + Piece(line, '^', 5) + "^" +
                            Dated(start, start != std::floor(start)) + "^" + name +
                            "^" + Pieces(line, '^', 6, 11)));
    }
}

}  // namespace zelt
