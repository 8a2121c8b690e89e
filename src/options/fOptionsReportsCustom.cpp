// "Individual ZELT Report Settings".
#include "options/fOptionsReportsCustom.h"

#include <algorithm>

#include "broker/QBNet.h"
#include "controls/QBCtrlsCaption.h"
#include "controls/QBDtTm.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "labs/fLabs.h"
#include "options/fOptionsReportsDefault.h"
#include "options/rOptions.h"
#include "options/uOptions.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Grids.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/StdCtrls.h"
#include "reports/fReports.h"
#include "session/rCore.h"
#include "session/uCore.h"

namespace zelt {

using ui::Place;

namespace {

// Lists the reports in a grid, lets start, stop and maximum be edited in place, and sends the
// changed rows to the host. FormShow fills the grid; a click or key opens an overlay editor
// through ShowEditor, which stores the row in the editor's Tag, and leaving the editor runs the
// checks that write the cell back. The name cell holds hidden data: name, a tab, the report ID,
// then "^M" once the row is changed. btnApplyClick sends the rows with that mark. FHiding must be
// set while code hides editors, so that their exit handlers do nothing.
enum TReportColumn { colName, colStart, colStop, colMax };
constexpr const char* InvalidMax = "Invalid value of max occurences";
// an empty maximum goes to the host as this
constexpr const char* EmptyMax = "7";

void Warn(const std::string& Text) { InfoBox(Text, "Warning", ui::MB_OK | ui::MB_ICONWARNING); }

// Value is written even when the result is false for a parsed zero or negative number, so it may
// be used only after a true result.
bool PositiveNumber(const std::string& Text, int& Value) { return rtl::TryStrToInt(Text, Value) && Value > 0; }

// The grid wants every key: Return and printable keys open editors, Escape goes to the search box.
class TReportGrid : public TCaptionStringGrid {
public:
    using TCaptionStringGrid::TCaptionStringGrid;
    // Adds to the flags of the base grid instead of replacing them, so the keys the grid already
    // asked for are kept.
    unsigned DialogCode() const override { return TCaptionStringGrid::DialogCode() | ui::dlgcWantAllKeys; }
};

// Returns the hidden part of a name cell, "ID" or "ID^M". A cell without a tab gives an empty
// string, so a blank row has an empty ID and counts as unchanged.
std::string AfterTab(const std::string& Cell) {
    const size_t tab = Cell.find('\t');
    return tab == std::string::npos ? std::string() : Cell.substr(tab + 1);
}

// The relative date of a grid date, as the host reads it.
std::string RelativeOfCell(const std::string& Cell) { return MakeRelativeDateTime(StrToWQDateTime(Cell)); }

}  // namespace

TfrmOptionsReportsCustom::TfrmOptionsReportsCustom(rtl::TComponent* AOwner, bool AEditRight)
    : TfrmBase508Form(AOwner), FEditRight(AEditRight) {
    SetName("frmOptionsReportsCustom");
    SetCaption("Individual ZELT Report Settings");
    SetBorderStyle(ui::bsDialog);
    SetClientSize(560, 420);
    lblSearch = Place<ui::TLabel>(this, this, "lblSearch", 8, 8, 420, 16);
    lblSearch->SetCaption("Type the first few letters of the report you are looking for:");
    edtSearch = Place<ui::TEdit>(this, this, "edtSearch", 8, 26, 260, 21);
    grdReport = Place<TReportGrid>(this, this, "grdReport", 8, 56, 544, 318);
    grdReport->SetCaption("Individual report settings");
    grdReport->SetColCount(4);
    grdReport->SetFixedCols(0);
    grdReport->SetFixedRows(1);
    grdReport->SetRowCount(2);
    grdReport->SetDefaultRowHeight(24);
    grdReport->SetOptions(grdReport->Options() | ui::goTabs);
    // With default drawing off, the OnDrawCell handler below must paint background and text of the
    // cells, including the header row.
    grdReport->SetDefaultDrawing(false);
    grdReport->SetColWidths(colName, 250);
    grdReport->SetColWidths(colStart, 100);
    grdReport->SetColWidths(colStop, 100);
    grdReport->SetColWidths(colMax, 60);
    grdReport->SetCells(colName, 0, "Report Name");
    grdReport->SetCells(colStart, 0, "Start Date");
    grdReport->SetCells(colStop, 0, "Stop Date");
    grdReport->SetCells(colMax, 0, "Max");
    odbStart = Place<TQBDateBox>(this, this, "odbStart", 0, 0, 100, 21);
    odbStop = Place<TQBDateBox>(this, this, "odbStop", 0, 0, 100, 21);
    edtMax = Place<ui::TEdit>(this, this, "edtMax", 0, 0, 60, 21);
    odbTool = Place<TQBDateBox>(this, this, "odbTool", 0, 0, 100, 21);
    // The grid holds whole days and compares them as day offsets, so the boxes take no time of
    // day.
    for (TQBDateBox* box : {odbStart, odbStop, odbTool}) box->SetDateOnly(true);
    odbStart->SetCaption("Start Date");
    odbStop->SetCaption("Stop Date");
    for (ui::TWinControl* editor : {static_cast<ui::TWinControl*>(odbStart), static_cast<ui::TWinControl*>(odbStop),
                                    static_cast<ui::TWinControl*>(edtMax), static_cast<ui::TWinControl*>(odbTool)}) {
        // The editors start hidden at the corner of the form; ShowEditor moves one over its cell,
        // sizes it and shows it.
        editor->SetVisible(false);
        editor->SetTabStop(false);
    }
    btnOK = Place<ui::TButton>(this, this, "btnOK", 315, 386, 75, 25);
    btnOK->SetCaption("OK");
    btnApply = Place<ui::TButton>(this, this, "btnApply", 396, 386, 75, 25);
    btnApply->SetCaption("Apply");
    btnApply->SetEnabled(false);
    btnCancel = Place<ui::TButton>(this, this, "btnCancel", 477, 386, 75, 25);
    btnCancel->SetCancel(true);
    btnCancel->SetModalResult(ui::mrCancel);

    grdReport->OnDrawCell = [this](rtl::TObject*, int ACol, int ARow, ui::TRect Rect, ui::TGridDrawState State) {
        ui::TCanvas* canvas = grdReport->Canvas();
        canvas->Font()->Assign(lblSearch->Font());
        const bool selected = (State & ui::gdSelected) && ARow > 0;
        canvas->Brush()->SetColor(ARow == 0 ? ui::clBtnFace : selected ? ui::clHighlight : ui::clWindow);
        canvas->Font()->SetColor(selected ? ui::clHighlightText : ui::clWindowText);
        canvas->FillRect(Rect);
        // Draws just the text before the tab, which keeps the report ID and the change mark out of
        // sight. Cells without a tab, such as dates and maxima, come out whole.
        canvas->TextRect(Rect, Rect.Left + 2, Rect.Top + 2, Piece(grdReport->Cells(ACol, ARow), '\t', 1));
    };
    edtSearch->OnChange = [this](rtl::TObject*) { edtSearchChange(); };
    edtSearch->OnKeyDown = [this](rtl::TObject*, ui::Word& Key, ui::TShiftState) {
        if (Key != ui::VK_RETURN) return;
        Key = 0;
        SelectNext(edtSearch, true, true);
        // Clearing the box fires edtSearchChange, which treats an empty search as "go to row 1".
        // The flag stops that, so the report just found stays selected when the focus moves on.
        FSearchSet = true;
        edtSearch->SetText("");
        FSearchSet = false;
    };
    for (ui::TWinControl* editor :
         {static_cast<ui::TWinControl*>(odbStart), static_cast<ui::TWinControl*>(odbStop), static_cast<ui::TWinControl*>(edtMax)})
        editor->OnKeyDown = [this, editor](rtl::TObject*, ui::Word& Key, ui::TShiftState) {
            if (Key != ui::VK_RETURN) return;
            Key = 0;
            // leaving runs the editor's checks, which hide it when the value is taken
            SelectNext(editor, true, true);
        };
    btnApply->OnClick = [this](rtl::TObject*) { btnApplyClick(); };
    btnOK->OnClick = [this](rtl::TObject*) { btnOKClick(); };
    // Receives the message ShowEditor posts when a printable key opened the editor.
    SetMessageHandler(UM_REPORTEDITOR, [this](ui::TMessage& Message) { UMShowEditor(Message); });
    // The handlers that open editors and store their values are attached only with the edit right.
    // Without it nothing calls ShowEditor, so the grid stays a plain list that can still be
    // searched and left by keyboard.
    if (FEditRight) {
        grdReport->OnMouseDown = [this](rtl::TObject*, ui::TMouseButton, ui::TShiftState, int X, int Y) {
            grdReportMouseDown(X, Y);
        };
        grdReport->OnKeyPress = [this](rtl::TObject*, char32_t& Key) { grdReportKeyPress(Key); };
        odbStart->OnExit = [this](rtl::TObject*) { odbStartExit(); };
        odbStop->OnExit = [this](rtl::TObject*) { odbStopExit(); };
        edtMax->OnExit = [this](rtl::TObject*) { edtMaxExit(); };
    } else {
        for (TQBDateBox* box : {odbStart, odbStop, odbTool}) {
            box->SetReadOnly(true);
            box->OnKeyDown = nullptr;
        }
        edtMax->SetReadOnly(true);
        btnOK->SetVisible(false);
        btnApply->SetVisible(false);
    }
    grdReport->OnKeyDown = [this](rtl::TObject*, ui::Word& Key, ui::TShiftState Shift) { grdReportKeyDown(Key, Shift); };
    btnCancel->SetCaption(FEditRight ? "Cancel" : "Close");
    OnShow = [this](rtl::TObject*) { FormShow(); };
}

// Loads one line for each report, in the form ID^name^start;stop;max. For example, "5^SOME
// NAME^T-7;T;10" becomes a row with the date seven days ago, today's date and 10, while "5" is
// kept behind the name.
void TfrmOptionsReportsCustom::FormShow() {
    CallV("QBWTPD GETSETS", {});
    rtl::TStringList lines;
    lines.Assign(&RPCBrokerV->Results());
    // only the name is made readable: the ID goes back to the host as it came
    for (int i = 0; i < lines.Count(); ++i) {
        const std::string& line = lines[i];
        // When there is no first caret, second is npos too, and the line is left as it came. When
        // only the second is missing, the name runs to the end of the line.
        const size_t first = line.find('^'), second = first == std::string::npos ? first : line.find('^', first + 1);
        if (first == std::string::npos) continue;
        const std::string name = line.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
        lines.Put(i, line.substr(0, first + 1) + MixedCase(name) +
                         (second == std::string::npos ? std::string() : line.substr(second)));
    }
    // Sorting comes after the change of case, so the order is that of the names as shown. The grid
    // rows follow it, which also decides which report a search finds first.
    SortByPiece(&lines, '^', 2);
    // One header row plus one row for each report, but never fewer than two, so that a row remains
    // below the fixed header when the reply is empty.
    grdReport->SetRowCount(std::max(2, lines.Count() + 1));
    // Read once, so that the offsets of all rows count from the same day.
    const double today = WQToday();
    for (int i = 0; i < lines.Count(); ++i) {
        const std::string settings = Piece(lines[i], '^', 3);
        const int row = i + 1;
        grdReport->SetCells(colName, row, Piece(lines[i], '^', 2) + "\t" + Piece(lines[i], '^', 1));
        grdReport->SetCells(colStart, row,
                            FormatWQDateTime(ReportDateFormat, WQDateTimeOffsetBy(today, RelativeDays(Piece(settings, ';', 1)))));
        grdReport->SetCells(colStop, row,
                            FormatWQDateTime(ReportDateFormat, WQDateTimeOffsetBy(today, RelativeDays(Piece(settings, ';', 2)))));
        grdReport->SetCells(colMax, row, Piece(settings, ';', 3));
    }
    FocusOn(edtSearch);
}

// Maps a grid column to its overlay editor; the name column has none and gives null. Callers must
// either check for null or limit the column first.
ui::TWinControl* TfrmOptionsReportsCustom::EditorOf(int Index) const {
    switch (Index) {
        case colStart: return odbStart;
        case colStop: return odbStop;
        case colMax: return edtMax;
        default: return nullptr;
    }
}

std::string TfrmOptionsReportsCustom::ReportID(int ARow) const {
    return Piece(AfterTab(grdReport->Cells(colName, ARow)), '^', 1);
}

// The mark is the second caret piece behind the tab: "5^M" is changed, "5" is not. ReportID reads
// the first piece, so marking a row does not alter its ID.
bool TfrmOptionsReportsCustom::Changed(int ARow) const {
    return Piece(AfterTab(grdReport->Cells(colName, ARow)), '^', 2) == "M";
}

void TfrmOptionsReportsCustom::MarkRow(int ARow) {
    // The check keeps the mark from being appended twice when several cells of one row are edited.
    if (!Changed(ARow)) grdReport->SetCells(colName, ARow, grdReport->Cells(colName, ARow) + "^M");
}

void TfrmOptionsReportsCustom::ShowEditor(int ACol, int ARow, char32_t AKey) {
    // Limiting the column to start, stop and maximum also guarantees that EditorOf returns an
    // editor below.
    if (ARow < 1 || ARow >= grdReport->RowCount() || ACol <= colName || ACol > colMax) return;
    int number = 0;
    // A row whose maximum is empty or not a positive number gets no editor for it; its dates can
    // still be edited.
    if (ACol == colMax && !PositiveNumber(grdReport->Cells(colMax, ARow), number)) return;
    auto* editor = static_cast<ui::TCustomEdit*>(EditorOf(ACol));
    const ui::TRect rect = grdReport->CellRect(ACol, ARow);
    editor->SetBounds(grdReport->Left() + rect.Left + 2, grdReport->Top() + rect.Top + 2, rect.Right - rect.Left - 1,
                      rect.Bottom - rect.Top - 1);
    editor->SetVisible(true);
    editor->BringToFront();
    // The exit handlers take the row from here, not from the grid's selection, which may have
    // moved by the time the editor is left.
    editor->SetTag(ARow);
    FocusOn(editor);
    editor->SetText(grdReport->Cells(ACol, ARow));
    editor->SelectAll();
    // Posted rather than done at once, so the key's character replaces the text after this method
    // has finished filling and selecting the editor.
    if (AKey != 0) ui::PostMessage(Handle(), UM_REPORTEDITOR, static_cast<ui::WPARAM>(AKey), ACol);
}

void TfrmOptionsReportsCustom::UMShowEditor(ui::TMessage& Message) {
    auto* editor = static_cast<ui::TCustomEdit*>(EditorOf(static_cast<int>(Message.LParam)));
    if (!editor) return;
    editor->SetVisible(true);
    // printable keys only, which are single bytes
    editor->SetText(std::string(1, static_cast<char>(Message.WParam)));
    // The caret goes behind the first character, so that further typing continues it instead of
    // going in front.
    editor->SetSelStart(static_cast<int>(editor->Text().size()));
}

void TfrmOptionsReportsCustom::HideEditors() {
    // Hiding an editor that has the focus can fire its exit handler. With the flag set, that
    // handler returns at once and neither checks nor stores the text.
    FHiding = true;
    for (int column : {colStart, colStop, colMax}) EditorOf(column)->SetVisible(false);
    FHiding = false;
}

void TfrmOptionsReportsCustom::grdReportMouseDown(int X, int Y) {
    int col = 0, row = 0;
    grdReport->MouseToCell(X, Y, col, row);
    // Hides the editors of the other columns before a new one opens. The editor of the clicked
    // column may stay visible, because ShowEditor moves it to the new row.
    FHiding = true;
    if (row < 1 || col == colName) {
        for (int column : {colStart, colStop, colMax}) EditorOf(column)->SetVisible(false);
    } else if (col == colStart || col == colStop) {
        EditorOf(col == colStart ? colStop : colStart)->SetVisible(false);
        edtMax->SetVisible(false);
    } else {
        odbStart->SetVisible(false);
        odbStop->SetVisible(false);
    }
    FHiding = false;
    if (row < 1 || row >= grdReport->RowCount()) return;
    if (col == colStart) {
        // Keeps the date from before the edit. DateExit compares with it to detect an unchanged
        // text and restores it when the input is not a valid date.
        sDate = grdReport->Cells(colStart, row);
        ShowEditor(colStart, row, 0);
    } else if (col == colStop) {
        eDate = grdReport->Cells(colStop, row);
        ShowEditor(colStop, row, 0);
    } else if (col == colMax) {
        int number = 0;
        if (grdReport->Cells(colMax, row).empty()) return;
        if (PositiveNumber(grdReport->Cells(colMax, row), number)) {
            maxOcurs = number;
            ShowEditor(colMax, row, 0);
        }
    }
    // The selection returns to the name column after a click, while the editor keeps the row in
    // its Tag.
    grdReport->SetCol(colName);
    grdReport->SetRow(row);
}

// Opens the editor of the current cell: Return with the cell's text, a printable key with that
// character in its place. The old value is remembered first, as for a mouse click, since the exit
// checks fall back to it.
void TfrmOptionsReportsCustom::grdReportKeyPress(char32_t& Key) {
    const int col = grdReport->Col(), row = grdReport->Row();
    if (col == colStart) sDate = grdReport->Cells(colStart, row);
    else if (col == colStop) eDate = grdReport->Cells(colStop, row);
    else if (col == colMax && grdReport->Cells(colMax, row).empty()) return;
    int number = 0;
    if (rtl::TryStrToInt(grdReport->Cells(colMax, row), number)) maxOcurs = number;
    if (Key == '\r') {
        ShowEditor(col, row, 0);
    } else if (Key == '\t') {
        HideEditors();
        // Column and row are read from the grid again, so the editor opens on the cell that is
        // current after the others were hidden.
        ShowEditor(grdReport->Col(), grdReport->Row(), 0);
    } else if (Key >= 32 && Key <= 127) {
        ShowEditor(col, row, Key);
    }
}

void TfrmOptionsReportsCustom::grdReportKeyDown(ui::Word& Key, ui::TShiftState Shift) {
    if ((Key == ui::VK_TAB && (Shift & ui::ssShift)) || Key == ui::VK_ESCAPE) {
        FocusOn(edtSearch);
        Key = 0;
    } else if (Key == ui::VK_TAB && (Shift & ui::ssCtrl)) {
        // Without the edit right Apply is hidden, so the focus goes to the remaining button.
        FocusOn(FEditRight ? btnApply : btnCancel);
        Key = 0;
    }
}

void TfrmOptionsReportsCustom::Refuse(ui::TWinControl* Editor, const std::string& Message, const std::string& Text) {
    Warn(Message);
    auto* edit = static_cast<ui::TCustomEdit*>(Editor);
    edit->SetVisible(true);
    edit->SetText(Text);
    FocusOn(edit);
    edit->SelectAll();
}

// Shared exit check of both date editors. Column is the one being edited and OtherColumn the
// opposite end of the range, so the same code serves start and stop. A refused value never reaches
// the grid, and the row is marked only after the cell has been written.
void TfrmOptionsReportsCustom::DateExit(TQBDateBox* Editor, int Column, int OtherColumn, const std::string& Kept,
                                        const char* Invalid, const char* WrongOrder) {
    if (FHiding || !Editor->Visible()) return;
    const int row = static_cast<int>(Editor->Tag());
    if (row < 1 || row >= grdReport->RowCount()) return;
    if (Editor->Text().empty()) return Refuse(Editor, Invalid, Kept);
    if (Editor->Text() == Kept) return;
    std::string error;
    Editor->Validate(error);
    // Validate reports a problem by filling the string. A date value of zero or less is refused as
    // well, even without an error text.
    if (!error.empty() || Editor->WQDateTime() <= 0) return Refuse(Editor, Invalid, Kept);
    const int own = RelativeDays(Editor->RelativeTime());
    const int other = RelativeDays(RelativeOfCell(grdReport->Cells(OtherColumn, row)));
    // Both ends are compared as days from today, and equal days are allowed. With a stop five days
    // ago (-5), a start two days ago (-2) is refused because -5 < -2; the editor then shows the
    // stop date, the latest start that passes.
    if (Column == colStart ? other < own : own < other)
        return Refuse(Editor, WrongOrder, grdReport->Cells(OtherColumn, row));
    grdReport->SetCells(Column, row, FormatWQDateTime(ReportDateFormat, Editor->WQDateTime()));
    // This runs inside the exit handler, and hiding the box may fire it again; the flag makes that
    // second pass return at once.
    FHiding = true;
    Editor->SetVisible(false);
    FHiding = false;
    btnApply->SetEnabled(true);
    MarkRow(row);
}

void TfrmOptionsReportsCustom::odbStartExit() {
    DateExit(odbStart, colStart, colStop, sDate, "The start date is not valid.",
             "The start date must not be after the stop date.");
}

void TfrmOptionsReportsCustom::odbStopExit() {
    DateExit(odbStop, colStop, colStart, eDate, "The stop date is not valid.",
             "The stop date must not be earlier than start date.");
}

void TfrmOptionsReportsCustom::edtMaxExit() {
    if (FHiding || !edtMax->Visible()) return;
    const int row = static_cast<int>(edtMax->Tag());
    if (row < 1 || row >= grdReport->RowCount() || edtMax->Text() == grdReport->Cells(colMax, row)) return;
    int value = 0;
    // Empty text does not parse and is refused here, too; zero and negative numbers parse and get
    // the message below. Both fall back to maxOcurs, the number stored when the editor was opened.
    if (!rtl::TryStrToInt(edtMax->Text(), value)) return Refuse(edtMax, InvalidMax, std::to_string(maxOcurs));
    if (value <= 0) return Refuse(edtMax, "the value of max should be greater than 0", std::to_string(maxOcurs));
    grdReport->SetCells(colMax, row, std::to_string(value));
    MarkRow(row);
    FHiding = true;
    edtMax->SetVisible(false);
    FHiding = false;
    btnApply->SetEnabled(true);
}

// Selects the first report whose name starts with the typed text, ignoring case, and scrolls it to
// the top. An empty search goes to row 1; a text that matches nothing leaves the selection where
// it was.
void TfrmOptionsReportsCustom::edtSearchChange() {
    if (FSearchSet || grdReport->RowCount() < 2) return;
    const std::string wanted = rtl::UpperCase(edtSearch->Text());
    int found = wanted.empty() ? 1 : -1;
    for (int row = 1; found < 0 && row < grdReport->RowCount(); ++row)
        if (rtl::UpperCase(Piece(grdReport->Cells(colName, row), '\t', 1)).rfind(wanted, 0) == 0) found = row;
    if (found < 0) return;
    grdReport->SetCol(colName);
    grdReport->SetRow(found);
    grdReport->SetTopRow(found);
}

void TfrmOptionsReportsCustom::btnApplyClick() {
    for (int row = 1; row < grdReport->RowCount(); ++row) {
        if (!Changed(row)) continue;
        // The grid holds calendar dates but the host is sent relative ones, so each date passes
        // through the hidden box. The start must be read out before the stop is put in, because
        // both use the same box.
        odbTool->SetText(grdReport->Cells(colStart, row));
        const std::string start = odbTool->RelativeTime();
        odbTool->SetText(grdReport->Cells(colStop, row));
        const std::string stop = odbTool->RelativeTime();
        const std::string max = grdReport->Cells(colMax, row);
        // Sends start;stop;max, the same layout FormShow reads.
        rpcSetIndividualReportSetting(ReportID(row), start + ";" + stop + ";" + (max.empty() ? EmptyMax : max));
    }
    btnApply->SetEnabled(false);
    HideEditors();
    // Reloads the pages that show reports, so that they pick up the new settings; a page that does
    // not exist is passed over.
    ReloadReportPage(frmReports);
    ReloadReportPage(frmLabs);
}

void TfrmOptionsReportsCustom::btnOKClick() {
    // Apply is enabled exactly while an accepted edit has not been sent, so OK without such edits
    // closes the page and does not call the host.
    if (btnApply->Enabled()) btnApplyClick();
    SetModalResult(ui::mrOk);
}

void DialogOptionsHSCustom(int topvalue, int leftvalue, int, int& actiontype) {
    actiontype = 0;
    // Without a user the page opens for viewing only.
    auto form = rtl::CreateUnique<TfrmOptionsReportsCustom>(nullptr, User && User->ToolsRptEdit());
    PlaceOptionPage(form.get(), topvalue, leftvalue);
    // the rescaling to the user's font leaves the rows as they are drawn: 24 pixels, the label's font
    form->grdReport->Font()->Assign(form->lblSearch->Font());
    form->grdReport->SetDefaultRowHeight(24);
    form->ShowModal();
}

}  // namespace zelt
