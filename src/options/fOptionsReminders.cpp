// "Clinical Reminders on Cover Sheet".
#include "options/fOptionsReminders.h"

#include <algorithm>
#include <memory>

#include "controls/QBCtrls.h"
#include "foundation/QZUtils.h"
#include "options/rOptions.h"
#include "options/uOptions.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "reminders/rReminders.h"
#include "reminders/uRemCoverSheet.h"

namespace zelt {

using ui::Place;

namespace {

// Lets the user choose which reminders are displayed and in what order, by moving lines between
// two lists. The list boxes hold the whole state: a line has the reminder's ID, position and name
// as pieces 1 to 3, of which only the name is shown. The move and sort handlers copy a list into
// rows with RowsOf, rearrange them and write them back with Fill, which also restores the
// selection. CheckEnable then brings the buttons in line with the result. Only btnOKClick sends
// anything, numbering the displayed reminders by their place in the list.
struct TRow {
    std::string Line;
    bool Selected = false;
};

std::vector<TRow> RowsOf(const TQBListBox* List) {
    std::vector<TRow> rows;
    for (int i = 0; i < List->Items()->Count(); ++i) rows.push_back({List->Items()->Strings(i), List->Selected(i)});
    return rows;
}

// Clearing the list loses its selection, so it is set again from the rows once all lines are in
// and the indexes are final.
void Fill(TQBListBox* List, const std::vector<TRow>& Rows) {
    List->Items()->BeginUpdate();
    List->Clear();
    for (const TRow& row : Rows) List->Items()->Add(row.Line);
    List->Items()->EndUpdate();
    for (size_t i = 0; i < Rows.size(); ++i)
        if (Rows[i].Selected) List->SetSelected(static_cast<int>(i), true);
}

// Names are compared in upper case, so "asthma" and "Asthma" sort as equal and, the sort being
// stable, keep their order.
std::string NameKey(const TRow& Row) { return rtl::UpperCase(Piece(Row.Line, '^', 3)); }

// Positions are numbers: compared as text, 10 would come before 2, and OK would write that
// order back as the user's.
int Position(const TRow& Row) { return rtl::StrToIntDef(Piece(Row.Line, '^', 2), 0); }

void SortByName(std::vector<TRow>& Rows) {
    std::stable_sort(Rows.begin(), Rows.end(), [](const TRow& a, const TRow& b) { return NameKey(a) < NameKey(b); });
}

void SortByPosition(std::vector<TRow>& Rows) {
    std::stable_sort(Rows.begin(), Rows.end(), [](const TRow& a, const TRow& b) { return Position(a) < Position(b); });
}

TQBListBox* ReminderList(TfrmOptionsReminders* Form, const char* Name, int Left, const char* Caption) {
    auto* label = Place<ui::TLabel>(Form, Form, (std::string(Name) + "Label").c_str(), Left, 8, 170, 16);
    label->SetCaption(Caption);
    auto* list = Place<TQBListBox>(Form, Form, Name, Left, 26, 170, 200);
    list->SetMultiSelect(true);
    list->SetPieces("3");
    list->SetCaption(Caption);
    return list;
}

}  // namespace

TfrmOptionsReminders::TfrmOptionsReminders(rtl::TComponent* AOwner) : TfrmBase508Form(AOwner) {
    SetName("frmOptionsReminders");
    SetCaption("Clinical Reminders on Cover Sheet");
    SetBorderStyle(ui::bsDialog);
    SetClientSize(440, 300);
    lstDisplayed = ReminderList(this, "lstDisplayed", 8, "Reminders being displayed:");
    lstNotDisplayed = ReminderList(this, "lstNotDisplayed", 262, "Reminders not being displayed:");
    auto button = [this](const char* name, int left, int top, const char* caption) {
        auto* b = Place<ui::TButton>(this, this, name, left, top, 30, 25);
        b->SetCaption(caption);
        return b;
    };
    btnUp = button("btnUp", 182, 60, "^");
    btnDown = button("btnDown", 182, 90, "v");
    btnDelete = button("btnDelete", 220, 60, "<");
    btnAdd = button("btnAdd", 220, 90, ">");
    radSort = Place<ui::TRadioGroup>(this, this, "radSort", 8, 232, 250, 40);
    radSort->SetCaption("Sort by ");
    radSort->SetColumns(2);
    radSort->Items()->Add("&Display Order");
    radSort->Items()->Add("&Alphabetical");
    btnOK = Place<ui::TButton>(this, this, "btnOK", 276, 268, 75, 25);
    btnOK->SetCaption("&OK");
    btnOK->SetDefault(true);
    btnCancel = Place<ui::TButton>(this, this, "btnCancel", 357, 268, 75, 25);
    btnCancel->SetCaption("&Cancel");
    btnCancel->SetCancel(true);
    btnCancel->SetModalResult(ui::mrCancel);

    rtl::TStringList lines;
    rpcGetReminders(&lines);
    // A position below 1, or one that is not a number, means not displayed: "12^2^Flu Shot" goes
    // to the displayed list, "15^^Eye Exam" to the other.
    std::vector<TRow> displayed, notDisplayed;
    for (int i = 0; i < lines.Count(); ++i)
        (rtl::StrToIntDef(Piece(lines[i], '^', 2), 0) < 1 ? notDisplayed : displayed).push_back({lines[i], false});
    SortByPosition(displayed);
    SortByName(notDisplayed);
    Fill(lstDisplayed, displayed);
    Fill(lstNotDisplayed, notDisplayed);
    // The displayed list is already in order of position, and the click handler is set only
    // afterwards, so no second sort is needed.
    radSort->SetItemIndex(0);

    btnUp->OnClick = [this](rtl::TObject*) { btnUpClick(); };
    btnDown->OnClick = [this](rtl::TObject*) { btnDownClick(); };
    btnDelete->OnClick = [this](rtl::TObject*) { btnDeleteClick(); };
    btnAdd->OnClick = [this](rtl::TObject*) { btnAddClick(); };
    lstDisplayed->OnDblClick = [this](rtl::TObject*) { btnDeleteClick(); };
    lstNotDisplayed->OnDblClick = [this](rtl::TObject*) { btnAddClick(); };
    lstDisplayed->OnClick = [this](rtl::TObject*) { CheckEnable(); };
    lstNotDisplayed->OnClick = [this](rtl::TObject*) { CheckEnable(); };
    radSort->OnClick = [this](rtl::TObject*) { radSortClick(); };
    btnOK->OnClick = [this](rtl::TObject*) { btnOKClick(); };
    CheckEnable();
}

bool TfrmOptionsReminders::Alphabetical() const { return radSort->ItemIndex() == 1; }

// Has to run after every change of content, selection or sort. Up is off when the first row is
// selected and Down when the last one is, and both are off in alphabetical order, where moving a
// row by hand has no meaning. The test for an empty list also keeps Selected(count - 1) from being
// asked for row -1.
void TfrmOptionsReminders::CheckEnable() {
    const int count = lstDisplayed->Items()->Count();
    if (count == 0 || lstDisplayed->SelCount() == 0) {
        btnUp->SetEnabled(false);
        btnDown->SetEnabled(false);
        btnDelete->SetEnabled(false);
    } else {
        btnDelete->SetEnabled(true);
        btnUp->SetEnabled(!lstDisplayed->Selected(0) && !Alphabetical());
        btnDown->SetEnabled(!lstDisplayed->Selected(count - 1) && !Alphabetical());
    }
    btnAdd->SetEnabled(lstNotDisplayed->SelCount() > 0);
}

void TfrmOptionsReminders::btnUpClick() {
    std::vector<TRow> rows = RowsOf(lstDisplayed);
    // Going from the top moves each selected row up by one place at most and keeps a block
    // together. With B and C selected, A B C becomes B A C and then B C A. A selected row at the
    // top stays where it is.
    for (size_t i = 1; i < rows.size(); ++i)
        if (rows[i].Selected && !rows[i - 1].Selected) std::swap(rows[i], rows[i - 1]);
    Fill(lstDisplayed, rows);
    CheckEnable();
}

void TfrmOptionsReminders::btnDownClick() {
    std::vector<TRow> rows = RowsOf(lstDisplayed);
    // Runs from the last index down to 1, the mirror of btnUpClick: with A and B selected, A B C
    // becomes A C B and then C A B. The test precedes the decrement, so an empty list never enters
    // the loop.
    for (size_t i = rows.size(); i-- > 1;)
        if (rows[i - 1].Selected && !rows[i].Selected) std::swap(rows[i], rows[i - 1]);
    Fill(lstDisplayed, rows);
    CheckEnable();
}

// Moves the selected rows to the end of the other list, unselected. The list of reminders not
// displayed is always sorted by name again, the displayed one only in alphabetical mode; otherwise
// new rows stay at the bottom. Callers make sure that something is selected.
void TfrmOptionsReminders::MoveRows(TQBListBox* From, TQBListBox* To) {
    std::vector<TRow> from = RowsOf(From), to = RowsOf(To);
    int first = -1;
    for (size_t i = 0; i < from.size(); ++i)
        if (from[i].Selected && first < 0) first = static_cast<int>(i);
    std::vector<TRow> kept;
    for (TRow& row : from)
        if (row.Selected) to.push_back({row.Line, false});
        else kept.push_back(row);
    if (To == lstNotDisplayed) SortByName(to);
    else if (Alphabetical()) SortByName(to);
    for (TRow& row : kept) row.Selected = false;
    // Selects the row that took the place of the first one moved, so the button can be pressed
    // again. If rows 1 and 3 of 0 to 4 are moved, row 1 of the remaining three is selected; if
    // only row 4 is moved, the index is cut to 3. An empty list must be skipped, since clamp needs
    // an upper bound not below 0.
    if (!kept.empty()) kept[static_cast<size_t>(std::clamp(first, 0, static_cast<int>(kept.size()) - 1))].Selected = true;
    Fill(From, kept);
    Fill(To, to);
    FocusOn(From);
    CheckEnable();
}

void TfrmOptionsReminders::btnDeleteClick() {
    if (lstDisplayed->SelCount() > 0) MoveRows(lstDisplayed, lstNotDisplayed);
}

void TfrmOptionsReminders::btnAddClick() {
    // The count is tested here as well because a double click on the list gets here without the
    // button.
    if (lstNotDisplayed->SelCount() > 0) MoveRows(lstNotDisplayed, lstDisplayed);
}

void TfrmOptionsReminders::SortDisplayed() {
    std::vector<TRow> rows = RowsOf(lstDisplayed);
    if (Alphabetical()) SortByName(rows);
    else SortByPosition(rows);
    Fill(lstDisplayed, rows);
}

// RowsOf and Fill carry the selection through the sort, but a selected row may now be first or
// last, so the buttons are set again.
void TfrmOptionsReminders::radSortClick() {
    SortDisplayed();
    CheckEnable();
}

void TfrmOptionsReminders::btnOKClick() {
    rtl::TStringList lines;
    // The order on screen is what counts, not the position stored in the line. The pieces are also
    // turned round: "12^7^Flu Shot" in the first row is sent as "1^12".
    for (int i = 0; i < lstDisplayed->Items()->Count(); ++i)
        lines.Add(std::to_string(i + 1) + "^" + Piece(lstDisplayed->Items()->Strings(i), '^', 1));
    rpcSetReminders(&lines);
    SetModalResult(ui::mrOk);
}

void DialogOptionsReminders(int topvalue, int leftvalue, int, int& actiontype) {
    actiontype = 0;
    // When the newer cover sheet list is active, its own editor opens and this form is never
    // created. actiontype is set before that, so both ways out return 0.
    if (NewRemCoverSheetListActive()) {
        EditCoverSheetReminderList(true);
        return;
    }
    auto form = rtl::CreateUnique<TfrmOptionsReminders>(nullptr);
    PlaceOptionPage(form.get(), topvalue, leftvalue);
    form->ShowModal();
    actiontype = 0;
}

}  // namespace zelt
