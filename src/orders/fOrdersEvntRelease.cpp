/*
 * Lets the user pick one of the patient's past events and turns the choice into a description for
 * an order view. The constructor builds the form and loads the event list once; ShowEvents then
 * puts the wanted number of rows into the grid, on showing and after a new count is applied.
 * Clicking or typing in the grid runs ChooseCurrentRow, which fills the form's result fields, and
 * btnOKClick closes the form with them. SelectEvtReleasedOrders runs the dialog and copies those
 * fields to the caller's view after OK.
 */
#include "orders/fOrdersEvntRelease.h"

#include <cctype>

#include "controls/QBCtrlsCaption.h"
#include "foundation/QBFn.h"
#include "orders/fOrders.h"
#include "orders/rOrderEvents.h"
#include "orders/uOrderEvents.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Spin.h"
#include "platform/ui/StdCtrls.h"
#include "session/rMisc.h"
#include "session/uCore.h"

namespace zelt {

namespace {

// Serves as both the message and the mark of an empty list: btnOKClick compares the first row with
// it.
constexpr const char* NoEventFound = "No event order found";

std::string PatientLine() {
    return PatientWhereabouts("  ", "  ", "at", " currently is an outpatient. ") +
           TreatingSpecialtyLine(Piece(GetCurrentSpec(), '^', 1), "  ");
}

// The name cells hold the name, a tab and the patient event's id: "Transfer\t57" gives "57". A
// cell without a tab, like the message for an empty list, gives an empty id.
std::string EventIDOfCell(const std::string& Cell) {
    const size_t tab = Cell.find('\t');
    return tab == std::string::npos ? std::string() : Cell.substr(tab + 1);
}

}  // namespace

TfrmOrdersEvntRelease::TfrmOrdersEvntRelease(rtl::TComponent* AOwner) : TfrmAutoSz(AOwner) {
    FAutoSizeDisabled = true;
    SetName("frmOrdersEvntRelease");
    SetCaption("Auto DC/Release Event Orders");
    SetPosition(ui::poScreenCenter);
    SetClientSize(480, 400);

    pnlTop = ui::Place<ui::TPanel>(this, this, "pnlTop", 0, 0, 480, 110);
    pnlTop->SetAlign(ui::alTop);
    pnlTop->SetBevelOuter(ui::bvNone);
    lblPtInfo = ui::Place<ui::TLabel>(this, pnlTop, "lblPtInfo", 0, 4, 480, 36);
    lblPtInfo->SetAutoSize(false);
    lblPtInfo->SetWordWrap(true);
    lblPtInfo->SetLayout(ui::tlCenter);
    lblNumber = ui::Place<ui::TLabel>(this, pnlTop, "lblNumber", 0, 46, 300, 16);
    lblNumber->SetCaption("  Enter the number of events you would like to view ");
    lblAll = ui::Place<ui::TLabel>(this, pnlTop, "lblAll", 0, 64, 300, 16);
    lblAll->SetCaption("  (Input \"ALL\" to view all events):");
    edtNumber = ui::Place<ui::TEdit>(this, pnlTop, "edtNumber", 8, 84, 80, 22);
    edtNumber->SetText("5");
    edtNumber->SetHint("Enter the number of events you would like to view");
    edtNumber->SetShowHint(true);
    lblNumber->SetFocusControl(edtNumber);
    UpDown1 = ui::Place<ui::TUpDown>(this, pnlTop, "UpDown1", 88, 84, 16, 22);
    UpDown1->SetMin(1);
    UpDown1->SetMax(10000);
    UpDown1->SetPosition(5);
    btnApply = ui::Place<ui::TButton>(this, pnlTop, "btnApply", 112, 82, 75, 25);
    btnApply->SetCaption("Apply");

    pnlButtons = ui::Place<ui::TPanel>(this, this, "pnlButtons", 0, 360, 480, 40);
    pnlButtons->SetAlign(ui::alBottom);
    pnlButtons->SetBevelOuter(ui::bvNone);
    btnOK = ui::Place<ui::TButton>(this, pnlButtons, "btnOK", 316, 8, 75, 25);
    btnOK->SetCaption("OK");
    btnOK->SetAnchors(ui::akRight | ui::akBottom);
    btnCancel = ui::Place<ui::TButton>(this, pnlButtons, "btnCancel", 397, 8, 75, 25);
    btnCancel->SetCaption("Cancel");
    btnCancel->SetCancel(true);
    btnCancel->SetAnchors(ui::akRight | ui::akBottom);

    pnlBottom = ui::Place<ui::TPanel>(this, this, "pnlBottom", 0, 110, 480, 250);
    pnlBottom->SetAlign(ui::alClient);
    pnlBottom->SetBevelOuter(ui::bvNone);
    pnlBottom->SetTabOrder(1);  // the grid of events before OK and Cancel
    lblEvents = ui::Place<ui::TLabel>(this, pnlBottom, "lblEvents", 0, 0, 480, 18);
    lblEvents->SetAlign(ui::alTop);
    lblEvents->SetCaption("  View orders released or discontinued by");
    grdEvtList = ui::Place<TCaptionStringGrid>(this, pnlBottom, "grdEvtList", 0, 18, 480, 232);
    grdEvtList->SetAlign(ui::alClient);
    grdEvtList->SetColCount(2);
    grdEvtList->SetFixedCols(0);
    grdEvtList->SetRowCount(2);
    grdEvtList->SetFixedRows(1);
    // the grid keeps scrolling from column 1 once the fixed column is gone
    grdEvtList->SetLeftCol(0);
    grdEvtList->SetDefaultRowHeight(22);
    grdEvtList->SetOptions(grdEvtList->Options() | ui::goRowSelect);
    // The grid must not paint the cells itself, since the ids behind the tabs would show; DrawCell
    // cuts them off.
    grdEvtList->SetDefaultDrawing(false);
    grdEvtList->SetCaption("View orders released or discontinued by");
    grdEvtList->SetCells(0, 0, "Event Name");
    grdEvtList->SetCells(1, 0, "Date/Time Occured");

    grdEvtList->OnDrawCell = [this](rtl::TObject*, int ACol, int ARow, ui::TRect Rect, ui::TGridDrawState State) {
        DrawCell(ACol, ARow, Rect, State);
    };
    // The cell under the mouse serves to shut out the header and clicks beside the rows. The
    // choice itself reads the grid's current row.
    grdEvtList->OnMouseDown = [this](rtl::TObject*, ui::TMouseButton, ui::TShiftState, int X, int Y) {
        int col = -1, row = -1;
        grdEvtList->MouseToCell(X, Y, col, row);
        if (row >= 1) ChooseCurrentRow(false);
    };
    // Typing chooses the current row and gives the view its keyboard wording; Enter accepts it as
    // well.
    grdEvtList->OnKeyPress = [this](rtl::TObject*, char32_t& Key) {
        if (grdEvtList->Row() < 1) return;
        ChooseCurrentRow(true);
        if (Key == U'\r') btnOKClick();
    };
    grdEvtList->OnDblClick = [this](rtl::TObject*) {
        if (grdEvtList->Row() >= 1) btnOKClick();
    };
    edtNumber->OnChange = [this](rtl::TObject*) { edtNumberChange(); };
    edtNumber->OnClick = [this](rtl::TObject*) { edtNumber->SelectAll(); };
    edtNumber->OnKeyPress = [this](rtl::TObject*, char32_t& Key) {
        if (Key == U'\r') {
            // Enter is used up here, so it applies the count and goes no further as a typed
            // character.
            Key = 0;
            Apply();
        }
    };
    UpDown1->OnClick = [this](rtl::TObject*, ui::TUDBtnType) {
        FTotal = UpDown1->Position();
        edtNumber->SetText(std::to_string(FTotal));
        Apply();
    };
    btnApply->OnClick = [this](rtl::TObject*) { Apply(); };
    btnOK->OnClick = [this](rtl::TObject*) { btnOKClick(); };
    btnCancel->OnClick = [this](rtl::TObject*) { SetModalResult(ui::mrCancel); };
    pnlBottom->OnResize = [this](rtl::TObject*) { SizeColumns(); };
    OnShow = [this](rtl::TObject*) { ShowEvents(FTotal); };
    OnClose = [this](rtl::TObject*, ui::TCloseAction&) { SaveUserBounds(this); };

    lblPtInfo->SetCaption(PatientLine());
    int total = 0;
    // Loaded once for the life of the form; changing the count later picks from this list without
    // another call to the host.
    SetPtEvtList(&FEvtList, Patient ? Patient->DFN() : std::string(), total);
    SizeColumns();
    SetFormPosition(this);
}

void TfrmOrdersEvntRelease::ShowEvents(int Count) {
    // The old texts are wiped before the row count changes, while the old rows can all still be
    // reached.
    for (int row = 1; row < grdEvtList->RowCount(); ++row) {
        grdEvtList->SetCells(0, row, "");
        grdEvtList->SetCells(1, row, "");
    }
    const int events = FEvtList.Count();
    if (events == 0) {
        // The header is a fixed row, so one ordinary row stays below it to carry the message.
        grdEvtList->SetRowCount(2);
        grdEvtList->SetCells(0, 1, NoEventFound);
        btnOK->SetEnabled(false);
        return;
    }
    // Of 8 events, a count of 5 shows 5 and makes 6 rows with the header; 0 or 20 shows all 8.
    if (Count <= 0 || Count > events) Count = events;
    grdEvtList->SetRowCount(Count + 1);
    for (int i = 0; i < Count; ++i) {
        const std::string& line = FEvtList[i];
        // The id travels in the cell behind the tab, so ChooseCurrentRow needs no index into
        // FEvtList.
        grdEvtList->SetCells(0, i + 1, Piece(line, '^', 2) + "\t" + Piece(line, '^', 1));
        grdEvtList->SetCells(1, i + 1, FormatWQDateTimeStr("mm/dd/yy hh:nn", Piece(line, '^', 3)));
    }
}

void TfrmOrdersEvntRelease::edtNumberChange() {
    // SetText below fires the change event again; the flag stops that inner call.
    if (FChanging) return;
    FChanging = true;
    const std::string text = edtNumber->Text();
    // A leading A is enough: typing "a" completes the word and selects it, so the next key
    // replaces it whole. A total of 0 stands for all events in ShowEvents.
    if (!text.empty() && (text[0] == 'A' || text[0] == 'a')) {
        edtNumber->SetText("ALL");
        edtNumber->SelectAll();
        FTotal = 0;
    } else if (const int number = rtl::StrToIntDef(text, 0); number > 0) {
        FTotal = number;
    } else {
        // Text that is neither, such as "12x", "0" or an emptied box, gives way to the last
        // applied text.
        edtNumber->SetText(fPreTxt);
    }
    FChanging = false;
}

void TfrmOrdersEvntRelease::Apply() {
    // Remembered on applying and not while typing, so a rejected entry falls back to a count that
    // was really shown.
    fPreTxt = edtNumber->Text();
    ShowEvents(FTotal);
}

void TfrmOrdersEvntRelease::ChooseCurrentRow(bool ByKeyboard) {
    const int row = grdEvtList->Row();
    if (row < 1 || row >= grdEvtList->RowCount()) return;
    const std::string nameCell = grdEvtList->Cells(0, row);
    FPtEvt = EventIDOfCell(nameCell);
    // Starts from a blank event, so nothing of an earlier choice remains when this row has no
    // usable id.
    FEvent = TOrderDelayEvent();
    const int ptEvent = rtl::StrToIntDef(FPtEvt, 0);
    if (ptEvent > 0) {
        FEvent.PtEventIFN = ptEvent;
        const std::string info = EventInfo(FPtEvt);
        FEvent.EventIFN = rtl::StrToIntDef(Piece(info, '^', 2), 0);
        // Type and name are taken over when the host names an event; without one the patient event
        // number alone is kept.
        if (FEvent.EventIFN > 0) {
            const std::string type = Piece(info, '^', 1);
            FEvent.EventType = type.empty() ? '\0' : type[0];
            FEvent.EventName = Piece(info, '^', 3);
        }
    }
    FDGroup = DGroupAll();
    // Without a tab, find gives npos and substr returns the whole cell.
    const std::string name = nameCell.substr(0, nameCell.find('\t'));
    const std::string when = grdEvtList->Cells(1, row);
    FViewName = ByKeyboard ? "Released orders for event--Delayed " + name + " on " + when
                           : "Patient event -- " + name + " on " + when;
    FChosen = true;
}

void TfrmOrdersEvntRelease::btnOKClick() {
    if (grdEvtList->Row() < 1) {
        InfoBox("You need to select an event first.", ui::Application->Title(), ui::MB_OK);
        return;
    }
    // Enter and a double click reach this point even while the OK button is disabled, so the
    // message row is refused here too.
    if (rtl::SameText(grdEvtList->Cells(0, 1), NoEventFound)) return;
    // Covers OK pressed on the row the grid selected by itself, with no click or key to choose it.
    if (!FChosen) ChooseCurrentRow(false);
    FOkPressed = true;
    SetModalResult(ui::mrOk);
}

void TfrmOrdersEvntRelease::DrawCell(int ACol, int ARow, ui::TRect Rect, unsigned State) {
    ui::TCanvas* canvas = grdEvtList->Canvas();
    const bool header = ARow == 0;
    const bool selected = !header && (State & ui::gdSelected);
    canvas->Brush()->SetColor(header ? ui::clBtnFace : selected ? ui::clHighlight : ui::clWindow);
    canvas->Font()->SetColor(selected ? ui::clHighlightText : ui::clWindowText);
    canvas->FillRect(Rect);
    std::string text = grdEvtList->Cells(ACol, ARow);
    // Cuts the hidden id off before drawing; the date column has no tab and is drawn whole.
    if (ACol == 0) text = text.substr(0, text.find('\t'));
    ui::TRect textRect{Rect.Left + 2, Rect.Top + 2, Rect.Right - 2, Rect.Bottom};
    // DT_NOPREFIX keeps an ampersand in an event's name from being drawn as an underline.
    canvas->DrawText(text, textRect, ui::DT_NOPREFIX | ui::DT_SINGLELINE);
}

void TfrmOrdersEvntRelease::SizeColumns() {
    const int width = grdEvtList->Width();
    // A width of 480 gives 320 for the name and 156 for the date, with 4 pixels left over.
    grdEvtList->SetColWidths(0, width * 2 / 3);
    grdEvtList->SetColWidths(1, width - width * 2 / 3 - 4);
}

// After Cancel the view keeps everything but Changed, so the caller must look at that before using
// the rest.
void SelectEvtReleasedOrders(TOrderView& AnOrderView) {
    auto dialog = rtl::CreateUnique<TfrmOrdersEvntRelease>(nullptr);
    TfrmOrdersEvntRelease* form = dialog.get();
    form->ShowModal();
    if (!form->FOkPressed) {
        AnOrderView.Changed = false;
        return;
    }
    if (frmOrders) frmOrders->FFromDCRelease = true;
    AnOrderView.Changed = true;
    AnOrderView.DGroup = form->FDGroup;
    AnOrderView.CtxtTime = 0;
    AnOrderView.TextView = 0;
    AnOrderView.ViewName = form->FViewName;
    // Without a patient event the view gets a blank delay of type C, so no earlier event of the
    // caller's view lingers.
    if (form->FEvent.PtEventIFN <= 0) {
        AnOrderView.EventDelay = TOrderDelayEvent();
        AnOrderView.EventDelay.EventType = 'C';
    } else {
        AnOrderView.EventDelay = form->FEvent;
        // Puts an empty parent in place, so code that follows the pointer in this view does not
        // meet null.
        AnOrderView.EventDelay.TheParent = std::make_shared<TParentEvent>();
    }
}

}  // namespace zelt
