// The medication dialog's complex dose grid: inserting and removing rows, each row a record of
// its seven cells and its PRN flag; the conjunction left dangling; the days the durations cover;
// the warnings of a "THEN" without a duration.
#include <algorithm>
#include <cmath>

#include "controls/QBCtrls.h"
#include "controls/QBCtrlsCaption.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "orderdialogs/fODMeds.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"

namespace zelt {

namespace {

// Inserting and removing shift columns 0 to 7 through this count; a column added to the grid must
// raise it, or its values stay behind when rows move.
constexpr int Cells = 8;  // the seven shown and the PRN flag

// Without a tab, find gives npos and the whole text comes back.
std::string BeforeTab(const std::string& S) { return S.substr(0, S.find('\t')); }

}  // namespace

void TfrmODMeds::btnXInsertClick() {
    if (FocusableWhenShown(grdDoses)) SetActiveControl(grdDoses);
    const int current = grdDoses->Row();
    // Row 0 is the heading and cannot be inserted above.
    if (current < 1 || current >= grdDoses->RowCount()) return;
    const std::string route = grdDoses->Cells(2, current);
    const std::string schedule = grdDoses->Cells(3, current);
    grdDoses->SetRowCount(grdDoses->RowCount() + 1);
    // Copying runs from the bottom up so that a row is read before it is overwritten. With rows 1
    // to 3 and row 2 current, row 4 takes row 3, row 3 takes row 2, and row 2 is then blanked.
    for (int r = grdDoses->RowCount() - 1; r > current; --r)
        for (int c = 0; c < Cells; ++c) grdDoses->SetCells(c, r, grdDoses->Cells(c, r - 1));
    for (int c = 0; c < Cells; ++c) grdDoses->SetCells(c, current, "");
    // The new row starts with the route and schedule of the row it pushed down; dose, duration,
    // conjunction and PRN flag stay blank.
    grdDoses->SetCells(2, current, route);
    grdDoses->SetCells(3, current, schedule);
    grdDoses->SetCol(1);
    ShowEditor(1, current);
    DropLastSequence(0);
}

void TfrmODMeds::btnXRemoveClick() {
    if (FocusableWhenShown(grdDoses)) SetActiveControl(grdDoses);
    const int current = grdDoses->Row();
    // More than two rows are needed, so the heading and one dose row remain.
    if (current >= 1 && current < grdDoses->RowCount() && grdDoses->RowCount() > 2) {
        const int last = grdDoses->RowCount() - 1;
        // Here copying runs downwards from the removed row, the reverse of inserting, because the
        // values move up.
        for (int r = current; r < last; ++r)
            for (int c = 0; c < Cells; ++c) grdDoses->SetCells(c, r, grdDoses->Cells(c, r + 1));
        for (int c = 0; c < Cells; ++c) grdDoses->SetCells(c, last, "");
        grdDoses->SetRowCount(last);
    }
    DropLastSequence(0);
    ControlChange(btnXRemove);
}

// Clears the conjunction that leads to no dose: it looks for the first row after row 1 with
// neither dose nor route and empties cell 6 of the row above. With doses in rows 1 and 2 and row 3
// blank, the "AND" of row 2 goes. ASign 1 also warns and moves the focus to memOrder; other values
// work silently.
void TfrmODMeds::DropLastSequence(int ASign) {
    for (int r = 1; r < grdDoses->RowCount(); ++r) {
        if (r == 1 && BeforeTab(grdDoses->Cells(1, 1)).empty()) return;
        if (r > 1 && BeforeTab(grdDoses->Cells(1, r)).empty() && BeforeTab(grdDoses->Cells(2, r)).empty()) {
            const std::string conjunction = grdDoses->Cells(6, r - 1);
            if (conjunction.empty()) return;
            if (ASign == 1)
                InfoBox("The \"" + conjunction + "\" is not associated with the comment field, and has been deleted.",
                        "Warning", ui::MB_OK);
            grdDoses->SetCells(6, r - 1, "");
            if (ASign == 1 && FocusableWhenShown(memOrder)) SetActiveControl(memOrder);
            return;
        }
    }
}

// Adds up the rows that have a dose. Rows joined by "AND" run together and count as their longest;
// other conjunctions end the group and add it. "3 DAYS" AND "1 WEEKS" THEN "2 DAYS" gives
// max(4320, 10080) + 2880 = 12960 minutes, so 9 days.
int TfrmODMeds::DurationToDays() const {
    std::vector<int> rows;
    for (int r = 1; r < grdDoses->RowCount(); ++r)
        if (!BeforeTab(grdDoses->Cells(1, r)).empty()) rows.push_back(r);
    // One dose without a duration leaves the total open, which is returned as 0.
    for (int r : rows)
        if (BeforeTab(grdDoses->Cells(4, r)).empty()) return 0;
    long long total = 0, andMax = 0;
    for (int r : rows) {
        const std::string duration = BeforeTab(grdDoses->Cells(4, r));
        const int amount = rtl::StrToIntDef(Piece(duration, ' ', 1), 0);
        const std::string unit = rtl::UpperCase(Piece(duration, ' ', 2));
        long long perUnit = 0;
        // The factors are minutes, with a month taken as 30 days; an unknown unit adds nothing.
        if (unit == "MONTHS") perUnit = 43200;
        else if (unit == "WEEKS") perUnit = 10080;
        else if (unit.find("DAY") != std::string::npos) perUnit = 1440;
        else if (unit == "HOURS") perUnit = 60;
        else if (unit == "MINUTES") perUnit = 1;
        const long long minutes = amount * perUnit;
        const std::string conjunction = rtl::UpperCase(rtl::Trim(BeforeTab(grdDoses->Cells(6, r))));
        if (conjunction != "AND") {
            total += andMax == 0 ? minutes : std::max(andMax, minutes);
            andMax = 0;
            // Rows after an "EXCEPT" are left out of the sum.
            if (conjunction == "EXCEPT") break;
        } else {
            andMax = std::max(andMax, minutes);
        }
    }
    // A last row that still says "AND" leaves its group open, so it is added here.
    if (andMax > 0) total += andMax;
    // Rounds up to whole days: 1440 minutes give 1, 1441 give 2, and 0 stays 0.
    return static_cast<int>((total + 1439) / 1440);
}

void TfrmODMeds::cboXSequenceChange(int ARow, const std::string& Text) {
    std::string text = Text;
    const std::string duration = BeforeTab(grdDoses->Cells(4, ARow));
    // The list holds the word in lower case while the cell stores it in upper case, hence the
    // comparison with "then".
    if (text == "then" && (duration.empty() || duration == "0")) {
        InfoBox("A duration is required when using \"Then\" as a conjunction\r\n\r\n"
                "The patient will be instructed to take these doses consecutively, not concurrently.",
                "Duration Warning", ui::MB_OK);
        text.clear();
    }
    // Under FChanging the combo's OnChange does nothing, so writing the text back does not come
    // round to this method again.
    FChanging = true;
    cboXSequence->SetText(text);
    cboXSequence->SetItemIndex(-1);
    for (int i = 0; i < cboXSequence->Items()->Count(); ++i)
        if ((*cboXSequence->Items())[i] == text) cboXSequence->SetItemIndex(i);
    FChanging = false;
    grdDoses->SetCells(6, ARow, rtl::UpperCase(text));
    ControlChange(cboXSequence);
}

void TfrmODMeds::txtXDurationChange(int ARow, const std::string& Text) {
    // Kept before the cell is touched, so that Cancel below can put it back.
    const std::string previous = grdDoses->Cells(4, ARow);
    if (Text != "0" && !Text.empty()) {
        size_t good = 0;
        while (good < Text.size() && Text[good] >= '0' && Text[good] <= '9') ++good;
        if (good < Text.size()) {
            InfoBox("Please use numeric characters only.", "", ui::MB_OK);
            FChanging = true;
            txtXDuration->SetText(Text.substr(0, good));
            FChanging = false;
            // The leading digits are kept: "12a" becomes "12" and is stored by this second call,
            // which finds digits alone and goes no deeper. "a1" leaves the box empty and the cell
            // as it was.
            if (good > 0) txtXDurationChange(ARow, Text.substr(0, good));
            return;
        }
        // the unit button's, which the editor took from the cell as it opened
        const std::string unit = btnXDuration->Caption();
        // "5" with the button at "days" is stored as "5 DAYS", the form DurationToDays splits at
        // the space.
        grdDoses->SetCells(4, ARow, unit.empty() ? Text : Text + " " + rtl::UpperCase(unit));
    } else {
        if (!FInptDlg) grdDoses->SetCells(4, ARow, "");
        // A "THEN" needs a duration, so emptying it has to be confirmed; OK takes out the duration
        // and the conjunction together.
        if (rtl::UpperCase(BeforeTab(grdDoses->Cells(6, ARow))) != "THEN") {
            grdDoses->SetCells(4, ARow, Text);
        } else if (InfoBox("A duration is required when using \"Then\" as a sequence.\r\n"
                           "\"Then\" will be remove from the sequence field if you continue\r\n"
                           "Click \"OK\" to continue or click \"Cancel\"",
                           "Duration Warning", ui::MB_OKCANCEL) == ui::IDOK) {
            grdDoses->SetCells(4, ARow, "");
            grdDoses->SetCells(6, ARow, "");
            cboXSequence->SetText("");
            cboXSequence->SetItemIndex(-1);
        } else {
            grdDoses->SetCells(4, ARow, previous);
        }
    }
    ControlChange(txtXDuration);
}

}  // namespace zelt
