/*
 * Edits a complex dose as a grid with one dose per row, using editors that are laid over the
 * cells. Load turns the responses into rows, ShowEditor opens the editor for a cell, and the exit
 * handler of that editor writes the cell back. Cells hold tab-separated pieces, the shown text
 * first and the values to store behind it, and ValFor reads them by number. The last row is kept
 * blank to start a new dose. ExecuteComplexDose calls SaveResponses only after OK has passed
 * ValidationMessages, so Cancel leaves the responses alone.
 */
#include "orderdialogs/fODMedComplex.h"

#include <array>
#include <initializer_list>
#include <iterator>
#include <map>

#include "controls/QBCtrls.h"
#include "foundation/QBFn.h"
#include "foundation/uConst.h"
#include "orders/rODBase.h"
#include "orders/uODBase.h"
#include "orders/uOrderResponses.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Grids.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Spin.h"
#include "platform/ui/StdCtrls.h"

namespace zelt {

namespace {

// Piece N (1-based) of a cell's tab-separated pieces.
std::string TabPiece(const std::string& Cell, int N) { return Piece(Cell, '\t', N); }

// Gives an empty string when nothing is selected, as with typed text that matches no item, so
// callers can split the result without a check.
std::string SelectedLine(const TQBComboBox* Box) {
    const int i = Box->ItemIndex();
    return i >= 0 && i < Box->Items()->Count() ? (*Box->Items())[i] : std::string();
}

// The positions matter: Load files each response under its index here, so 0 is the amount, 1 the
// unit, 2 the route, 3 the schedule and 4 the days.
constexpr const char* DosePrompts[] = {"INSTR", "MISC", "ROUTE", "SCHEDULE", "DAYS"};

}  // namespace

TfrmODMedComplex::TfrmODMedComplex(rtl::TComponent* AOwner) : TfrmAutoSz(AOwner) {
    SetName("frmODMedComplex");
    SetCaption("Complex Dose");
    SetBorderIcons(0);
    SetPosition(ui::poScreenCenter);
    SetClientSize(520, 260);

    grdDoses = ui::Place<ui::TStringGrid>(this, this, "grdDoses", 8, 8, 420, 244);
    grdDoses->SetAnchors(ui::akLeft | ui::akTop | ui::akRight | ui::akBottom);
    grdDoses->SetColCount(5);
    grdDoses->SetFixedCols(1);
    grdDoses->SetFixedRows(1);
    grdDoses->SetDefaultColWidth(78);
    grdDoses->SetDefaultRowHeight(21);
    grdDoses->SetColWidths(0, 12);
    grdDoses->SetColWidths(1, 160);
    grdDoses->SetOptions(ui::goFixedVertLine | ui::goFixedHorzLine | ui::goVertLine | ui::goHorzLine | ui::goTabs);
    // The grid must not draw the cells itself, since they also hold the pieces behind the first
    // tab.
    grdDoses->SetDefaultDrawing(false);
    grdDoses->OnDrawCell = [this](rtl::TObject*, int ACol, int ARow, ui::TRect Rect, ui::TGridDrawState State) {
        ui::TCanvas* c = grdDoses->Canvas();
        const bool fixed = ACol < grdDoses->FixedCols() || ARow < grdDoses->FixedRows();
        const bool selected = !fixed && (State & ui::gdSelected);
        c->Brush()->SetColor(fixed ? ui::clBtnFace : selected ? ui::clHighlight : ui::clWindow);
        c->Font()->SetColor(selected ? ui::clHighlightText : ui::clWindowText);
        c->FillRect(Rect);
        // a cell shows its text up to the first tab; the rest is what the row keeps
        c->TextOut(Rect.Left + 2, Rect.Top + 2, TabPiece(grdDoses->Cells(ACol, ARow), 1));
    };
    grdDoses->OnMouseDown = [this](rtl::TObject*, ui::TMouseButton Button, ui::TShiftState, int X, int Y) {
        if (Button == ui::mbLeft) grdDosesMouseDown(X, Y);
    };
    grdDoses->OnMouseUp = [this](rtl::TObject*, ui::TMouseButton, ui::TShiftState, int, int) { grdDosesMouseUp(); };
    grdDoses->OnKeyPress = [this](rtl::TObject*, char32_t& Key) { grdDosesKeyPress(Key); };

    pnlInstruct = ui::Place<ui::TPanel>(this, this, "pnlInstruct", 0, 0, 160, 21);
    pnlInstruct->SetBevelOuter(ui::bvNone);
    pnlInstruct->SetVisible(false);
    // An editor's Tag is the grid row it is open on, and -1 means closed. The exit handlers rely
    // on this to know where to write.
    pnlInstruct->SetTag(-1);
    cboInstruct = ui::Place<TQBComboBox>(this, pnlInstruct, "cboInstruct", 0, 0, 90, 21);
    cboInstruct->SetStyle(qbcsDropDown);
    cboInstruct->SetCaption("Amount");
    btnUnits = ui::Place<ui::TSpeedButton>(this, pnlInstruct, "btnUnits", 90, 0, 70, 21);
    btnUnits->SetFlat(true);
    btnUnits->SetCaption("TABLET(S)");
    popUnits = new ui::TPopupMenu(this);
    popUnits->SetName("popUnits");
    btnUnits->OnClick = [this](rtl::TObject*) {
        const ui::TPoint below = pnlInstruct->ClientToScreen({btnUnits->Left(), btnUnits->Top() + btnUnits->Height()});
        popUnits->Popup(below.X, below.Y);
    };
    pnlInstruct->OnEnter = [this](rtl::TObject*) { pnlInstructEnter(); };
    pnlInstruct->OnExit = [this](rtl::TObject*) { pnlInstructExit(); };

    cboRoute = ui::Place<TQBComboBox>(this, this, "cboRoute", 0, 0, 78, 21);
    cboRoute->SetStyle(qbcsDropDown);
    cboRoute->SetPieces("2");
    cboRoute->SetCaption("Route");
    cboRoute->SetVisible(false);
    cboRoute->SetTag(-1);
    cboRoute->OnMouseClick = [this](rtl::TObject*) { cboRouteClick(); };
    cboRoute->OnExit = [this](rtl::TObject*) { cboRouteExit(); };

    cboSchedule = ui::Place<TQBComboBox>(this, this, "cboSchedule", 0, 0, 78, 21);
    cboSchedule->SetStyle(qbcsDropDown);
    cboSchedule->SetCaption("Schedule");
    cboSchedule->SetVisible(false);
    cboSchedule->SetTag(-1);
    cboSchedule->OnExit = [this](rtl::TObject*) { cboScheduleExit(); };

    pnlDays = ui::Place<ui::TPanel>(this, this, "pnlDays", 0, 0, 78, 21);
    pnlDays->SetBevelOuter(ui::bvNone);
    pnlDays->SetVisible(false);
    pnlDays->SetTag(-1);
    txtDays = ui::Place<ui::TEdit>(this, pnlDays, "txtDays", 0, 0, 34, 21);
    txtDays->SetText("0");
    spnDays = ui::Place<ui::TUpDown>(this, pnlDays, "spnDays", 34, 0, 12, 21);
    spnDays->SetMin(0);
    spnDays->SetMax(999);
    spnDays->SetAssociate(txtDays);
    lblDays = ui::Place<ui::TLabel>(this, pnlDays, "lblDays", 50, 4, 28, 13);
    lblDays->SetCaption("days");
    // no days is an empty cell, not "0 day(s)"
    txtDays->OnChange = [this](rtl::TObject*) {
        // FChanging keeps this from acting on text that ShowEditor is loading.
        if (!FChanging && pnlDays->Visible() && txtDays->Text() == "0") txtDays->SetText("");
    };
    pnlDays->OnExit = [this](rtl::TObject*) { pnlDaysExit(); };

    // The days editor is a panel, so the handler goes on the text box inside it, which has the
    // keyboard focus.
    for (ui::TWinControl* editor : std::initializer_list<ui::TWinControl*>{cboInstruct, cboRoute, cboSchedule, txtDays})
        editor->OnKeyDown = [this](rtl::TObject*, ui::Word& Key, ui::TShiftState) { EditorKeyDown(Key); };

    auto button = [this](const char* Name, const char* Caption, int Top) {
        auto* b = ui::Place<ui::TButton>(this, this, Name, 436, Top, 76, 25);
        b->SetCaption(Caption);
        b->SetAnchors(ui::akRight | ui::akTop);
        return b;
    };
    cmdInsert = button("cmdInsert", "Insert Row", 8);
    cmdRemove = button("cmdRemove", "Remove Row", 38);
    cmdOK = button("cmdOK", "OK", 196);
    cmdCancel = button("cmdCancel", "Cancel", 226);
    cmdOK->SetAnchors(ui::akRight | ui::akBottom);
    cmdCancel->SetAnchors(ui::akRight | ui::akBottom);
    cmdOK->SetDefault(true);
    cmdCancel->SetCancel(true);
    cmdInsert->OnClick = [this](rtl::TObject*) { cmdInsertClick(); };
    cmdRemove->OnClick = [this](rtl::TObject*) { cmdRemoveClick(); };
    cmdOK->OnClick = [this](rtl::TObject*) { cmdOKClick(); };
    cmdCancel->OnClick = [this](rtl::TObject*) { cmdCancelClick(); };

    // Takes the message that ShowEditor posts: the typed character is in WParam and the grid
    // column in LParam.
    SetMessageHandler(UM_DELAYEVENT, [this](ui::TMessage& Message) {
        UMDelayEvent(static_cast<char32_t>(Message.WParam), static_cast<int>(Message.LParam));
    });
}

// ---- Loading

void TfrmODMedComplex::Load(TCtrlInits* CtrlInits, const TResponses* Responses) {
    const TCtrlInit* verb = CtrlInits->FindInitByName("Verb");
    grdDoses->SetCells(1, 0, verb && !verb->Text.empty() ? verb->Text : "Amount");
    grdDoses->SetCells(2, 0, "Route");
    grdDoses->SetCells(3, 0, "Schedule");
    grdDoses->SetCells(4, 0, "Duration");
    CtrlInits->SetListOnly(cboInstruct, "Instruct");
    CtrlInits->SetListOnly(cboRoute, "Route");
    CtrlInits->SetListOnly(cboSchedule, "Schedules");
    CtrlInits->SetPopupMenu(
        popUnits,
        [this](rtl::TObject* Sender) {
            if (auto* item = dynamic_cast<ui::TMenuItem*>(Sender)) UnitClick(item->Caption());
        },
        "Nouns");

    // the dose responses by instance, read once: a long dose list loads in linear time
    std::map<int, std::array<const TResponse*, 5>> doses;
    // A new map entry starts with five null pointers, so a prompt without a response stays null
    // and ivalue reads it as empty. If a prompt occurs twice for an instance, the later one
    // counts.
    for (const auto& r : Responses->TheList())
        for (size_t p = 0; p < std::size(DosePrompts); ++p)
            if (r->PromptID == DosePrompts[p]) doses[r->Instance][p] = r.get();
    auto ivalue = [](const std::array<const TResponse*, 5>& Dose, int Prompt) {
        return Dose[Prompt] ? Dose[Prompt]->IValue : std::string();
    };
    std::map<std::string, std::string> routeNames;
    // Maps the first piece of each route line to its second, the name to show; for a repeated key
    // the first name stays.
    for (int i = 0; i < cboRoute->Items()->Count(); ++i)
        routeNames.emplace(Piece((*cboRoute->Items())[i], '^', 1), Piece((*cboRoute->Items())[i], '^', 2));
    int rows = 0;
    // Only instances above 0 with an INSTR response become rows, and the fill loop below must
    // apply the same test for the count to fit.
    for (const auto& [inst, dose] : doses)
        if (inst > 0 && dose[0]) ++rows;
    // One row for the headings and one blank row at the end are added, so 3 doses give 5 rows and
    // no doses give 2.
    grdDoses->SetRowCount(rows + 2);
    int row = 0;
    for (const auto& [inst, dose] : doses) {
        if (inst <= 0 || !dose[0]) continue;
        // Rows are numbered without gaps in the order of the instances: instances 1, 3 and 7 go to
        // rows 1, 2 and 3.
        ++row;
        const std::string instr = ivalue(dose, 0);
        const std::string unit = ivalue(dose, 1);
        // An amount of 2 with the unit TABLET(S) is kept as "2 TABLET(S)", "2" and "TABLET(S)", so
        // the parts need not be split out of the shown text later.
        grdDoses->SetCells(1, row, instr + " " + unit + "\t" + instr + "\t" + unit);
        // The route cell holds the name, the internal value and the external value. A route that
        // is not in the list shows a blank name but keeps the other two.
        if (const TResponse* route = dose[2]) {
            auto name = routeNames.find(route->IValue);
            const std::string shown = name == routeNames.end() ? std::string() : name->second;
            grdDoses->SetCells(2, row, shown + "\t" + route->IValue + "\t" + route->EValue);
        }
        grdDoses->SetCells(3, row, ivalue(dose, 3));
        const std::string days = ivalue(dose, 4);
        grdDoses->SetCells(4, row, (days.empty() ? std::string() : days + " day(s)") + "\t" + days);
    }
}

// Fields 1 to 4 are the texts shown in those columns. Fields 10 to 15 are the values kept for
// amount, unit, route ID, schedule, days and external route. A row outside the doses, or an
// unknown field, gives an empty string.
std::string TfrmODMedComplex::ValFor(int FieldID, int ARow) const {
    if (ARow < 1 || ARow >= grdDoses->RowCount()) return "";
    switch (FieldID) {
        case 1:
        case 2:
        case 3:
        case 4: return TabPiece(grdDoses->Cells(FieldID, ARow), 1);
        case 10: return TabPiece(grdDoses->Cells(1, ARow), 2);
        case 11: return TabPiece(grdDoses->Cells(1, ARow), 3);
        case 12: return TabPiece(grdDoses->Cells(2, ARow), 2);
        // The schedule cell has no hidden pieces, so it is returned whole.
        case 13: return grdDoses->Cells(3, ARow);
        case 14: return TabPiece(grdDoses->Cells(4, ARow), 2);
        case 15: return TabPiece(grdDoses->Cells(2, ARow), 3);
        default: return "";
    }
}

// ---- Editors

void TfrmODMedComplex::PlaceEditor(ui::TWinControl* Editor, int ACol, int ARow) {
    // The cell's rectangle is relative to the grid and the editor is placed on the form, so the
    // grid's own position is added. With the grid at 8, 8, a cell at 13, 22 puts the editor at 22,
    // 31.
    const ui::TRect cell = grdDoses->CellRect(ACol, ARow);
    Editor->SetBounds(grdDoses->Left() + cell.Left + 1, grdDoses->Top() + cell.Top + 1, cell.Right - cell.Left,
                      cell.Bottom - cell.Top);
    // The row must be set before the editor gets the focus, because pnlInstructEnter reads it when
    // the panel is entered.
    Editor->SetTag(ARow);
    Editor->BringToFront();
    Editor->SetVisible(true);
    if (Editor->CanFocus()) SetActiveControl(Editor);
}

// Writes nothing to the grid; saving is up to the exit handlers. The Tag is reset before hiding,
// so an exit event raised by the hiding finds no row and returns.
void TfrmODMedComplex::CloseEditor(ui::TWinControl* Editor) {
    Editor->SetTag(-1);
    Editor->SetVisible(false);
}

ui::TWinControl* TfrmODMedComplex::OpenEditor() const {
    for (ui::TWinControl* editor : std::initializer_list<ui::TWinControl*>{pnlInstruct, cboRoute, cboSchedule, pnlDays})
        if (editor->Visible()) return editor;
    return nullptr;
}

// Opens the editor that belongs to the column, loaded with the cell's value. With a typed
// character AChar it opens empty instead, and the character follows by message.
void TfrmODMedComplex::ShowEditor(int ACol, int ARow, char32_t AChar) {
    if (ARow < 1 || ARow >= grdDoses->RowCount()) return;
    const bool lastRow = ARow == grdDoses->RowCount() - 1;
    // On the blank last row the amount has to come first; its other columns open once there is
    // one.
    if (lastRow && ACol != 1 && ValFor(10, ARow).empty()) return;
    // one route for the whole prescription, chosen on the first row
    if (ACol == 2 && ARow != 1) return;
    // The character is posted, not set at once, so that it arrives after the editor is open and
    // the current key event is done. An AChar of 0 means a click or Return, and nothing is posted.
    auto post = [this, AChar](int Col) {
        if (AChar) ui::PostMessage(Handle(), UM_DELAYEVENT, static_cast<ui::WPARAM>(AChar), Col);
    };
    FChanging = true;
    switch (ACol) {
        case 1: {
            // A new dose starts with the unit, route and schedule of the row above. The two
            // leading tabs leave the shown text and the amount empty and put the unit in the third
            // piece, where ValFor(11) finds it.
            if (lastRow && ARow > 1 && ValFor(10, ARow).empty()) {
                grdDoses->SetCells(1, ARow, "\t\t" + ValFor(11, ARow - 1));
                grdDoses->SetCells(2, ARow, grdDoses->Cells(2, ARow - 1));
                grdDoses->SetCells(3, ARow, grdDoses->Cells(3, ARow - 1));
            }
            // a row without a unit keeps the one the button shows
            if (const std::string unit = ValFor(11, ARow); !unit.empty()) btnUnits->SetCaption(unit);
            // With no units to choose from, the button is hidden and the amount box takes the full
            // width of the panel.
            const bool units = popUnits->Items()->Count() > 0;
            btnUnits->SetVisible(units);
            PlaceEditor(pnlInstruct, 1, ARow);
            cboInstruct->SetBounds(0, 0, units ? pnlInstruct->Width() - 70 : pnlInstruct->Width(), pnlInstruct->Height());
            btnUnits->SetBounds(pnlInstruct->Width() - 70, 0, 70, pnlInstruct->Height());
            cboInstruct->SetItemIndex(-1);
            cboInstruct->SetText(AChar ? std::string() : ValFor(10, ARow));
            // This case returns before the common reset at the end, so the flag is cleared here.
            FChanging = false;
            // Called directly so that the row count and the focus are right even if placing the
            // panel raised no enter event. A second run adds no row, since the panel is then no
            // longer on the last one.
            pnlInstructEnter();
            FDropColumn = 1;
            post(1);
            return;
        }
        case 2:
            // The route is looked up by its ID first; one that is not in the list, such as a typed
            // name, is shown as text.
            if (cboRoute->SelectByID(ValFor(12, ARow)) < 0) cboRoute->SetText(ValFor(2, ARow));
            if (AChar) cboRoute->SetText("");
            PlaceEditor(cboRoute, 2, ARow);
            FDropColumn = 2;
            post(2);
            break;
        case 3:
            cboSchedule->SetItemIndex(-1);
            cboSchedule->SetText(AChar ? std::string() : ValFor(13, ARow));
            PlaceEditor(cboSchedule, 3, ARow);
            FDropColumn = 3;
            post(3);
            break;
        case 4:
            txtDays->SetText(AChar ? std::string() : ValFor(14, ARow));
            PlaceEditor(pnlDays, 4, ARow);
            // PlaceEditor focuses the panel, so the focus is moved on to the text box inside it.
            if (txtDays->CanFocus()) SetActiveControl(txtDays);
            FDropColumn = -1;
            post(4);
            break;
        default: break;
    }
    FChanging = false;
}

void TfrmODMedComplex::UMDelayEvent(char32_t Key, int ACol) {
    std::string typed;
    rtl::AppendUtf8(typed, Key);
    switch (ACol) {
        case 1: cboInstruct->SetTextAutoComplete(typed); break;
        case 2: cboRoute->SetTextAutoComplete(typed); break;
        case 3: cboSchedule->SetTextAutoComplete(typed); break;
        case 4:
            // Replaces the text and puts the caret behind it, so that the next digit follows the
            // first one.
            txtDays->SetText(typed);
            txtDays->SetSelStart(static_cast<int>(txtDays->Text().size()));
            break;
        default: break;
    }
}

void TfrmODMedComplex::grdDosesMouseDown(int X, int Y) {
    int col = 0, row = 0;
    grdDoses->MouseToCell(X, Y, col, row);
    if (row < 1) return;
    // A click on the narrow fixed column selects the row without opening an editor. Insert Row and
    // Remove Row work on that selection.
    if (col == 0) {
        grdDoses->SetCol(1);
        grdDoses->SetRow(row);
        return;
    }
    // Cleared first because ShowEditor may return without opening anything, and the button's
    // release must not drop a list left from before.
    FDropColumn = -1;
    ShowEditor(col, row);
}

// ShowEditor notes in FDropColumn which list belongs to the click, and the list drops when the
// button is released. The days column and a refused click leave -1, which matches no box.
void TfrmODMedComplex::grdDosesMouseUp() {
    TQBComboBox* box = FDropColumn == 1 ? cboInstruct : FDropColumn == 2 ? cboRoute : FDropColumn == 3 ? cboSchedule : nullptr;
    FDropColumn = -1;
    if (box && box->Visible() && box->Items()->Count() > 0) box->SetDroppedDown(true);
}

// Return opens the current cell with its value, and a character from 32 to 127 opens it and starts
// the new text. FDropColumn is reset after each, so a later release of the mouse does not drop the
// list.
void TfrmODMedComplex::grdDosesKeyPress(char32_t& Key) {
    if (Key == '\r') {
        Key = 0;
        ShowEditor(grdDoses->Col(), grdDoses->Row());
        FDropColumn = -1;
    } else if (Key >= 32 && Key <= 127) {
        // Copied because Key is zeroed before the character is used.
        const char32_t typed = Key;
        Key = 0;
        ShowEditor(grdDoses->Col(), grdDoses->Row(), typed);
        FDropColumn = -1;
    }
}

// Return and Escape in an editor write its cell and give the grid the keys back.
void TfrmODMedComplex::EditorKeyDown(ui::Word& Key) {
    if (Key != ui::VK_RETURN && Key != ui::VK_ESCAPE) return;
    Key = 0;
    // The exit handlers are called by hand so that the cell is written before the focus moves.
    // They reset the Tag, so an exit event raised by the move finds nothing left to do.
    if (ui::TWinControl* editor = OpenEditor()) {
        if (editor == pnlInstruct) pnlInstructExit();
        else if (editor == cboRoute) cboRouteExit();
        else if (editor == cboSchedule) cboScheduleExit();
        else pnlDaysExit();
    }
    if (grdDoses->CanFocus()) SetActiveControl(grdDoses);
}

void TfrmODMedComplex::pnlInstructEnter() {
    // typing on the last row starts the next dose
    if (pnlInstruct->Tag() == grdDoses->RowCount() - 1) grdDoses->SetRowCount(grdDoses->RowCount() + 1);
    if (cboInstruct->CanFocus()) SetActiveControl(cboInstruct);
}

// Writes the amount and unit to the row in the panel's Tag. An emptied amount further up keeps its
// row, and ValidationMessages and SaveResponses then pass over it.
void TfrmODMedComplex::pnlInstructExit() {
    const int row = static_cast<int>(pnlInstruct->Tag());
    if (row < 1) return;
    const std::string instr = cboInstruct->Text();
    const std::string unit = btnUnits->Visible() ? btnUnits->Caption() : std::string();
    // With one dose the grid has 3 rows, and opening the blank row 2 makes it 4. Leaving that row
    // empty meets 2 >= 4 - 2, so row 2 is cleared, row 3 is dropped and the count is 3 again.
    if (instr.empty() && row >= grdDoses->RowCount() - 2) {
        // a dose started and left empty at the end: the row goes back to blank, and the row its
        // start added goes again
        ClearRow(row);
        if (row == grdDoses->RowCount() - 2 && ValFor(10, row + 1).empty()) {
            ClearRow(row + 1);
            grdDoses->SetRowCount(grdDoses->RowCount() - 1);
        }
    } else {
        grdDoses->SetCells(1, row, instr + " " + unit + "\t" + instr + "\t" + unit);
    }
    CloseEditor(pnlInstruct);
}

void TfrmODMedComplex::UnitClick(const std::string& AUnit) { btnUnits->SetCaption(AUnit); }

// Applies the route to each row that has an amount, because one route serves the whole
// prescription.
void TfrmODMedComplex::cboRouteClick() {
    const std::string line = SelectedLine(cboRoute);
    // A route picked from the list brings its ID and external form from the line. A typed one has
    // no line, so its text stands in for the external form and the ID stays empty until
    // ValidationMessages looks it up.
    const std::string external = line.empty() ? cboRoute->Text() : Piece(line, '^', 3);
    const std::string cell = cboRoute->Text() + "\t" + Piece(line, '^', 1) + "\t" + external;
    for (int row = 1; row < grdDoses->RowCount(); ++row)
        if (!ValFor(10, row).empty()) grdDoses->SetCells(2, row, cell);
}

void TfrmODMedComplex::cboRouteExit() {
    if (cboRoute->Tag() < 1) return;
    cboRouteClick();
    CloseEditor(cboRoute);
}

void TfrmODMedComplex::cboScheduleExit() {
    const int row = static_cast<int>(cboSchedule->Tag());
    if (row < 1) return;
    grdDoses->SetCells(3, row, cboSchedule->Text());
    CloseEditor(cboSchedule);
}

void TfrmODMedComplex::pnlDaysExit() {
    const int row = static_cast<int>(pnlDays->Tag());
    if (row < 1) return;
    std::string days = rtl::Trim(txtDays->Text());
    // Zero days are stored as empty, so the cell stays blank; 5 is kept as "5 day(s)" with the
    // bare "5" behind it.
    if (days == "0") days.clear();
    grdDoses->SetCells(4, row, (days.empty() ? std::string() : days + " day(s)") + "\t" + days);
    CloseEditor(pnlDays);
}

void TfrmODMedComplex::ClearRow(int ARow) {
    for (int col = 1; col < grdDoses->ColCount(); ++col) grdDoses->SetCells(col, ARow, "");
}

// ---- Rows

void TfrmODMedComplex::cmdInsertClick() {
    // Insert and Remove both work on the grid's current row, and the heading row is refused.
    const int current = grdDoses->Row();
    if (current < 1 || current >= grdDoses->RowCount()) return;
    if (ui::TWinControl* editor = OpenEditor()) CloseEditor(editor);
    // Read before the rows move, as the new row takes over these values once its cells have been
    // cleared.
    const std::string unit = ValFor(11, current), route = grdDoses->Cells(2, current),
                      schedule = grdDoses->Cells(3, current);
    grdDoses->SetRowCount(grdDoses->RowCount() + 1);
    // Copying runs from the bottom up, so each row is read before it is overwritten. With 4 rows
    // and row 1 current, the count becomes 5 and row 3 goes to 4, 2 to 3 and 1 to 2.
    for (int row = grdDoses->RowCount() - 1; row > current; --row)
        for (int col = 1; col < grdDoses->ColCount(); ++col) grdDoses->SetCells(col, row, grdDoses->Cells(col, row - 1));
    ClearRow(current);
    grdDoses->SetCells(1, current, "\t\t" + unit);
    grdDoses->SetCells(2, current, route);
    grdDoses->SetCells(3, current, schedule);
    grdDoses->SetCol(1);
    ShowEditor(1, current);
}

void TfrmODMedComplex::cmdRemoveClick() {
    const int current = grdDoses->Row();
    // Besides the headings and the blank row at least two doses are needed, so the last one cannot
    // be removed: 3 rows are refused, 4 are accepted.
    if (current < 1 || current >= grdDoses->RowCount() || grdDoses->RowCount() - 2 < 2) return;
    if (ui::TWinControl* editor = OpenEditor()) CloseEditor(editor);
    const int last = grdDoses->RowCount() - 1;
    // Copying runs from the top down here, each row taking the one below it, and the emptied last
    // row is then cut off.
    for (int row = current; row < last; ++row)
        for (int col = 1; col < grdDoses->ColCount(); ++col) grdDoses->SetCells(col, row, grdDoses->Cells(col, row + 1));
    ClearRow(last);
    grdDoses->SetRowCount(last);
}

// ---- OK and Cancel

std::string TfrmODMedComplex::ValidationMessages() {
    std::string messages;
    for (int row = 1; row < grdDoses->RowCount(); ++row) {
        // A row without an amount is no dose, which also passes over the blank row at the end.
        if (ValFor(10, row).empty()) continue;
        const std::string number = std::to_string(row);
        if (ValFor(10, row).find('&') != std::string::npos)
            AddMessageLine(messages, number + " Instructions may not contain the ampersand (&) character.");
        if (ValFor(2, row).empty()) AddMessageLine(messages, number + ": Route must be entered.");
        if (ValFor(13, row).empty()) AddMessageLine(messages, number + ": Schedule must be entered.");
        // A route name without an ID was typed and not picked. If LookupRoute knows it, the cell
        // is completed with its ID and abbreviation, so this check can change the grid and has to
        // run before SaveResponses.
        if (ValFor(12, row).empty() && !ValFor(2, row).empty()) {
            std::string id, abbreviation;
            LookupRoute(ValFor(2, row), id, abbreviation);
            // a host that knows no such route answers "0", or nothing
            if (!id.empty() && id != "0")
                grdDoses->SetCells(2, row, ValFor(2, row) + "\t" + id + "\t" + abbreviation);
            else
                AddMessageLine(messages, ValFor(2, row) + " not found in the Medication Routes file.");
        }
    }
    return messages;
}

void TfrmODMedComplex::cmdOKClick() {
    // the open editor writes its cell first
    if (OpenEditor()) {
        // Closing the editor as if Return had been pressed takes the same path as the keyboard, so
        // the checks below see the text just typed.
        ui::Word key = ui::VK_RETURN;
        EditorKeyDown(key);
    }
    const std::string messages = ValidationMessages();
    if (!messages.empty()) {
        InfoBox(messages, "Error", ui::MB_OK);
        return;
    }
    SetModalResult(ui::mrOk);
}

void TfrmODMedComplex::cmdCancelClick() { SetModalResult(ui::mrCancel); }

void TfrmODMedComplex::SaveResponses(TResponses* Responses) const {
    for (const char* prompt : DosePrompts) Responses->Clear(prompt, 0);
    // every prompt of the dose was cleared: each row's responses are new
    for (int row = 1; row < grdDoses->RowCount(); ++row) {
        const std::string amount = grdDoses->Cells(1, row);
        const std::string instr = TabPiece(amount, 2);
        // The row number becomes the instance, so a row skipped here leaves a gap in the
        // instances; Load closes such gaps when it numbers its rows.
        if (instr.empty()) continue;
        const std::string unit = TabPiece(amount, 3), route = grdDoses->Cells(2, row),
                          schedule = grdDoses->Cells(3, row), days = TabPiece(grdDoses->Cells(4, row), 2);
        Responses->Add("INSTR", row, instr, instr);
        if (!unit.empty()) Responses->Add("MISC", row, unit, unit);
        // The internal value comes from the second piece and the external one from the third, the
        // layout that Load, cboRouteClick and ValidationMessages write.
        Responses->Add("ROUTE", row, TabPiece(route, 2), TabPiece(route, 3));
        Responses->Add("SCHEDULE", row, schedule, schedule);
        Responses->Add("DAYS", row, days, days);
    }
}

// Returns true if the dose was accepted and stored. The form takes its data from Responses through
// Load and changes it only in SaveResponses, so any end other than OK leaves it as it was.
bool ExecuteComplexDose(TCtrlInits* CtrlInits, TResponses* Responses) {
    auto form = rtl::CreateUnique<TfrmODMedComplex>(nullptr);
    ResizeFormToFont(form.get());
    form->Load(CtrlInits, Responses);
    if (form->ShowModal() != ui::mrOk) return false;
    form->SaveResponses(Responses);
    return true;
}

}  // namespace zelt
