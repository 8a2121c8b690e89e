#include "orders/fPrintLocation.h"

#include <algorithm>
#include <cmath>

#include "broker/QBNet.h"
#include "chart/fPage.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "orders/uOrderChecks.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Grids.h"
#include "platform/ui/StdCtrls.h"
#include "session/rCore.h"
#include "session/uCore.h"

namespace zelt {

TfrmPrintLocation* frmPrintLocation = nullptr;

namespace {

constexpr int ColID = 0;
constexpr int ColOrder = 1;
constexpr int ColLocation = 2;
constexpr int MinFormWidth = 542;
constexpr int GridScrollBarWidth = 17;

// The order IDs the user put with the clinic and with the ward.
rtl::TStringList ClinicArr;
rtl::TStringList WardArr;
std::string uService;   // the service that comes with the patient's current location

std::string WithoutLineBreaks(const std::string& Text) {
    std::string out;
    for (size_t i = 0; i < Text.size(); ++i) {
        if (Text[i] == '\r' && i + 1 < Text.size() && Text[i + 1] == '\n') {
            ++i;
            continue;
        }
        out += Text[i];
    }
    return out;
}

void AddOnce(rtl::TStrings& List, const std::string& ID) {
    if (List.IndexOf(ID) < 0) List.Add(ID);
}

void RefreshEncounterText() {
    if (IChartFrame* frame = ChartFrame()) frame->DisplayEncounterText();
}

}  // namespace

TfrmPrintLocation::TfrmPrintLocation(rtl::TComponent* AOwner) : TfrmAutoSz(AOwner) {
    FAutoSizeDisabled = true;
    SetName("frmPrintLocation");
    SetCaption("Order Location");
    SetBorderIcons(0);
    SetPosition(ui::poMainFormCenter);
    SetClientSize(MinFormWidth, 380);
    Constraints()->SetMinWidth(MinFormWidth);
    frmPrintLocation = this;

    pnlTop = ui::Place<ui::TPanel>(this, this, "pnlTop", 0, 0, MinFormWidth, 80);
    pnlTop->SetAlign(ui::alTop);
    pnlTop->SetBevelOuter(ui::bvNone);
    lblText = ui::Place<ui::TLabel>(this, pnlTop, "lblText", 8, 6, MinFormWidth - 16, 70);
    lblText->SetWordWrap(true);
    lblText->SetAnchors(ui::akLeft | ui::akTop | ui::akRight);
    pnlBottom = ui::Place<ui::TPanel>(this, this, "pnlBottom", 0, 300, MinFormWidth, 80);
    pnlBottom->SetAlign(ui::alBottom);
    pnlBottom->SetBevelOuter(ui::bvNone);
    lblEncounter = ui::Place<ui::TLabel>(this, pnlBottom, "lblEncounter", 8, 10, 330, 16);
    lblEncounter->SetCaption("Where would you like to continue processing patient data? ");
    cboEncLoc = ui::Place<ui::TComboBox>(this, pnlBottom, "cboEncLoc", 340, 6, 194, 24);
    cboEncLoc->SetStyle(ui::csDropDownList);
    cboEncLoc->SetTabStop(true);
    lblEncounter->SetFocusControl(cboEncLoc);
    btnOK = ui::Place<ui::TButton>(this, pnlBottom, "btnOK", 459, 44, 75, 25);
    btnOK->SetCaption("OK");
    btnOK->SetDefault(true);
    btnOK->SetAnchors(ui::akRight | ui::akTop);

    pnlOrders = ui::Place<ui::TPanel>(this, this, "pnlOrders", 0, 80, MinFormWidth, 220);
    pnlOrders->SetAlign(ui::alClient);
    pnlOrders->SetBevelOuter(ui::bvNone);
    btnClinic = ui::Place<ui::TButton>(this, pnlOrders, "btnClinic", 150, 4, 110, 25);
    btnClinic->SetCaption("All Clinic");
    btnWard = ui::Place<ui::TButton>(this, pnlOrders, "btnWard", 280, 4, 110, 25);
    btnWard->SetCaption("All Ward");
    orderGrid = ui::Place<ui::TStringGrid>(this, pnlOrders, "orderGrid", 8, 34, MinFormWidth - 16, 180);
    orderGrid->SetAnchors(ui::akLeft | ui::akTop | ui::akRight | ui::akBottom);
    orderGrid->SetColCount(3);
    orderGrid->SetRowCount(2);
    orderGrid->SetFixedCols(0);
    orderGrid->SetLeftCol(0);   // the layer keeps the first scrolled column where the fixed ones ended
    orderGrid->SetFixedRows(1);
    orderGrid->SetDefaultDrawing(false);
    orderGrid->SetOptions(ui::goFixedVertLine | ui::goFixedHorzLine | ui::goVertLine | ui::goHorzLine | ui::goRowSizing);
    orderGrid->SetTabStop(true);
    orderGrid->SetColWidths(ColID, 0);
    orderGrid->SetCells(ColOrder, 0, "Order");
    orderGrid->SetCells(ColLocation, 0, "Location");
    // only the two places can be chosen: an order with any other text would be neither moved
    // nor printed
    cbolocation = ui::Place<ui::TComboBox>(this, this, "cbolocation", 0, 0, 100, 24);
    cbolocation->SetStyle(ui::csDropDownList);
    cbolocation->SetVisible(false);

    btnClinic->OnClick = [this](rtl::TObject*) {
        for (int row = 1; row < orderGrid->RowCount(); ++row) orderGrid->SetCells(ColLocation, row, CLoc);
    };
    btnWard->OnClick = [this](rtl::TObject*) {
        for (int row = 1; row < orderGrid->RowCount(); ++row) orderGrid->SetCells(ColLocation, row, WLoc);
    };
    btnOK->OnClick = [this](rtl::TObject* Sender) { btnOKClick(Sender); };
    cbolocation->OnChange = [this](rtl::TObject*) {
        if (FEditRow > 0) orderGrid->SetCells(ColLocation, FEditRow, cbolocation->Text());
    };
    cbolocation->OnExit = [this](rtl::TObject*) { cbolocation->SetVisible(false); };
    orderGrid->OnKeyPress = [this](rtl::TObject*, char32_t& Key) {
        if (Key >= 32 && Key <= 127) ShowEditor(orderGrid->Col(), orderGrid->Row());
    };
    orderGrid->OnMouseDown = [this](rtl::TObject*, ui::TMouseButton, ui::TShiftState, int X, int Y) {
        int col = -1, row = -1;
        orderGrid->MouseToCell(X, Y, col, row);
        if (row < 1) return;
        if (col == ColID) orderGrid->SetSelection({ColOrder, row, ColOrder, row});
        else ShowEditor(col, row);
    };
    orderGrid->OnDrawCell = [this](rtl::TObject*, int ACol, int ARow, ui::TRect Rect, unsigned) {
        ui::TCanvas* canvas = orderGrid->Canvas();
        canvas->Brush()->SetColor(ARow == 0 ? ui::clBtnFace : ui::clWindow);
        canvas->FillRect(Rect);
        const std::string text = Piece(orderGrid->Cells(ACol, ARow), '\t', 1);
        canvas->TextRect(Rect, Rect.Left + 2, Rect.Top + 2, text);
    };
    OnResize = [this](rtl::TObject*) { pnlFieldsResize(); };
    OnCloseQuery = [this](rtl::TObject*, bool& CanClose) {
        if (CloseOK) {
            CanClose = true;
            return;
        }
        CanClose = CheckAndSort();
        if (CanClose) CloseOK = true;
    };
}

TfrmPrintLocation::~TfrmPrintLocation() {
    if (frmPrintLocation == this) frmPrintLocation = nullptr;
}

std::string TfrmPrintLocation::ClinicText(int ALoc) {
    return sCallV("QBIMO ISCLOC", {ALoc}) == "1" ? "You have the chart open to a clinic location of"
                                                  : "You have the chart open with the patient still on ward";
}

std::string TfrmPrintLocation::rpcIsPatientOnWard(const std::string& DFN) { return sCallV("QBWDX1 PATWARD", {DFN}); }

std::string TfrmPrintLocation::rpcIsClinicOrder(const std::string& OrderID) {
    return sCallV("QBUTL ISCLORD", {OrderID});
}

void TfrmPrintLocation::rpcChangeOrderLocation(const rtl::TStrings* OrderList, bool ContainsIMO) {
    CallV("QBWDX CHANGE", {OrderList, Patient ? Patient->DFN() : std::string(), ContainsIMO ? "1" : "0"});
}

void TfrmPrintLocation::pnlFieldsResize() {
    if (WLoc.empty() && CLoc.empty()) return;
    std::string text = "The patient is admitted to ward: " + WLoc + CRLF;
    if (DisplayOrders) {
        text += ClinicText(CIEN) + ": " + CLoc + CRLF + CRLF + "What Location are these orders associated with?";
        btnClinic->SetCaption("All " + CLoc);
        btnWard->SetCaption("All " + WLoc);
        const int centre = pnlOrders->ClientWidth() / 2;
        ui::TCanvas* canvas = orderGrid->Canvas();
        canvas->Font()->Assign(btnClinic->Font());
        btnClinic->SetWidth(canvas->TextWidth(btnClinic->Caption()) + 20);
        btnWard->SetWidth(canvas->TextWidth(btnWard->Caption()) + 20);
        canvas->Font()->Assign(orderGrid->Font());
        btnClinic->SetLeft(centre - 3 - btnClinic->Width());
        btnWard->SetLeft(centre + 3);
        const int w = orderGrid->ClientWidth() - GridScrollBarWidth - 12;
        orderGrid->SetColWidths(ColID, 0);
        orderGrid->SetColWidths(ColOrder, static_cast<int>(std::lround(w * 0.85)));
        orderGrid->SetColWidths(ColLocation, static_cast<int>(std::lround(w * 0.15)));
        orderGrid->SetCells(ColOrder, 0, "Order");
        orderGrid->SetCells(ColLocation, 0, "Location");
        if (cbolocation->Visible()) {
            const ui::TRect cell = orderGrid->CellRect(ColLocation, FEditRow);
            if (cell.Bottom <= cell.Top) cbolocation->SetVisible(false);
            else ShowEditor(ColLocation, FEditRow);
        }
    } else {
        if (!CLoc.empty()) {
            text += ClinicText(CIEN) + ": " + CLoc + CRLF;
        } else {
            text = "The patient has now been admitted to ward: " + WLoc + CRLF;
            cboEncLoc->SetEnabled(false);
            lblEncounter->SetEnabled(false);
        }
        btnClinic->SetVisible(false);
        btnWard->SetVisible(false);
        pnlOrders->SetVisible(false);
    }
    lblText->SetCaption(text);
}

void TfrmPrintLocation::ShowEditor(int ACol, int ARow) {
    if (ACol != ColLocation || ARow < 1 || ARow >= orderGrid->RowCount()) return;
    FEditRow = ARow;
    const std::string cell = orderGrid->Cells(ColLocation, ARow);
    const int index = cbolocation->Items()->IndexOf(cell);
    cbolocation->SetItemIndex(index);
    ui::TRect rect = orderGrid->CellRect(ColLocation, ARow);
    cbolocation->SetParent(orderGrid->Parent());
    cbolocation->SetBounds(rect.Left + orderGrid->Left() + 1, rect.Top + orderGrid->Top() + 1,
                           rect.Right - rect.Left, rect.Bottom - rect.Top);
    cbolocation->BringToFront();
    cbolocation->SetVisible(true);
    if (cbolocation->CanFocus()) cbolocation->SetFocus();
}

bool TfrmPrintLocation::CheckAndSort() {
    if (cboEncLoc->Enabled() && cboEncLoc->ItemIndex() < 0) {
        InfoBox("A location must be selected to continue processing patient data", "Warning",
                ui::MB_OK | ui::MB_ICONWARNING);
        return false;
    }
    if (DisplayOrders) {
        for (int row = 1; row < orderGrid->RowCount(); ++row) {
            const std::string location = orderGrid->Cells(ColLocation, row);
            if (location.empty() || (location != CLoc && location != WLoc)) {
                InfoBox("Every order must have a location define.", "Location error", ui::MB_OK | ui::MB_ICONWARNING);
                return false;
            }
        }
        for (int row = 1; row < orderGrid->RowCount(); ++row) {
            const std::string id = orderGrid->Cells(ColID, row);
            const std::string location = orderGrid->Cells(ColLocation, row);
            if (location == CLoc) AddOnce(ClinicArr, id);
            else if (location == WLoc) AddOnce(WardArr, id);
        }
    }
    return true;
}

void TfrmPrintLocation::btnOKClick(rtl::TObject*) {
    if (!CheckAndSort()) return;
    CloseOK = true;
    SetModalResult(ui::mrOk);
}

void TfrmPrintLocation::PrintLocation(const rtl::TStrings* OrderLst, int pEncounterLoc, bool ChangeEncounter,
                                      bool ClinicOrders, std::string& WardName, int& WardIEN, rtl::TStrings* WardLst,
                                      rtl::TStrings* ClinicLst, char pEncounterVC, double pEncounterDT,
                                      const std::string& pEncounterLocText, const std::string& pEncounterLocName) {
    auto form = rtl::CreateUnique<TfrmPrintLocation>(nullptr);
    form->DisplayOrders = true;
    form->CloseOK = false;
    ClinicArr.Clear();
    WardArr.Clear();
    CurrentLocationForPatient(Patient->DFN(), WardIEN, WardName, uService);
    form->lblEncounter->SetEnabled(ChangeEncounter);
    form->cboEncLoc->SetEnabled(ChangeEncounter);
    form->CLoc = pEncounterLocName;
    form->WLoc = WardName;
    form->CIEN = pEncounterLoc;
    form->WIEN = WardIEN;
    ResizeFormToFont(form.get());
    form->orderGrid->SetDefaultRowHeight(form->cbolocation->Height());
    int rows = 0;
    for (int i = 0; i < OrderLst->Count(); ++i) {
        const std::string& line = (*OrderLst)[i];
        const std::string id = Piece(line, ':', 1);
        if (rpcIsClinicOrder(id) != "0") {
            ClinicLst->Add(id);
            continue;
        }
        ++rows;
        form->orderGrid->SetRowCount(std::max(rows + 1, 2));
        form->orderGrid->SetCells(ColID, rows, id);
        // the whole text after the ID: order texts hold ":" themselves ("Give: 5MG")
        const size_t colon = line.find(':');
        form->orderGrid->SetCells(ColOrder, rows,
                                  WithoutLineBreaks(colon == std::string::npos ? "" : line.substr(colon + 1)));
        form->orderGrid->SetCells(ColLocation, rows, "");
    }
    form->orderGrid->SetRowCount(std::max(rows + 1, 2));
    form->cbolocation->Items()->Clear();
    form->cbolocation->Items()->Add(form->CLoc);
    form->cbolocation->Items()->Add(form->WLoc);
    if (ChangeEncounter) {
        form->cboEncLoc->Items()->Add(form->CLoc);
        form->cboEncLoc->Items()->Add(form->WLoc);
    }
    form->pnlFieldsResize();
    if (rows > 0) form->ShowModal();
    ClinicLst->AddStrings(&ClinicArr);
    WardLst->AddStrings(&WardArr);
    rtl::TStringList moves;
    for (int i = 0; i < WardLst->Count(); ++i) moves.Add((*WardLst)[i] + "^" + std::to_string(WardIEN));
    for (int i = 0; i < ClinicLst->Count(); ++i) moves.Add((*ClinicLst)[i] + "^" + std::to_string(pEncounterLoc));
    if (moves.Count() > 0) rpcChangeOrderLocation(&moves, ClinicOrders);
    // without the choice both positions are "none" and the given encounter is taken
    const int choice = form->cboEncLoc->ItemIndex();
    if (choice == form->cboEncLoc->Items()->IndexOf(form->CLoc)) {
        Encounter->EncounterSwitch(pEncounterLoc, pEncounterLocName, pEncounterVC, pEncounterDT, pEncounterLocText);
        RefreshEncounterText();
        if (IChartFrame* frame = ChartFrame()) frame->SetOrderPrintForm(true);
    } else if (choice == form->cboEncLoc->Items()->IndexOf(form->WLoc)) {
        Encounter->EncounterSwitch(WardIEN, WardName, 'H', Patient->AdmitTime(), WardName);
        RefreshEncounterText();
    }
}

void TfrmPrintLocation::SwitchEncounterLoction(int pEncounterLoc, const std::string& pEncounterLocName, char,
                                               double, const std::string& pEncounterLocText) {
    auto form = rtl::CreateUnique<TfrmPrintLocation>(nullptr);
    form->DisplayOrders = false;
    form->CloseOK = false;
    int wardIEN = 0;
    std::string wardName;
    CurrentLocationForPatient(Patient->DFN(), wardIEN, wardName, uService);
    form->lblEncounter->SetEnabled(true);
    form->cboEncLoc->SetEnabled(true);
    form->CLoc = pEncounterLocName;
    form->WLoc = wardName;
    form->CIEN = pEncounterLoc;
    form->WIEN = wardIEN;
    ResizeFormToFont(form.get());
    form->cboEncLoc->Items()->Add(form->CLoc);
    form->cboEncLoc->Items()->Add(form->WLoc);
    form->SetCaption("Refresh Encounter Location Form");
    form->pnlFieldsResize();
    form->ShowModal();
    if (!form->cboEncLoc->Enabled()) form->cboEncLoc->SetItemIndex(form->cboEncLoc->Items()->Count() - 1);
    const std::string choice = form->cboEncLoc->ItemIndex() >= 0 ? form->cboEncLoc->Text() : std::string("\x01");
    if (choice == form->CLoc) {
        Encounter->EncounterSwitch(pEncounterLoc, pEncounterLocName, Encounter->VisitCategory(), Encounter->DateTime(),
                                   pEncounterLocText);
        RefreshEncounterText();
    } else if (choice == form->WLoc) {
        Encounter->EncounterSwitch(wardIEN, wardName, 'H', Patient->AdmitTime(), "");
        RefreshEncounterText();
    }
}

}  // namespace zelt
