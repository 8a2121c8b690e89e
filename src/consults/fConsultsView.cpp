// The custom view dialog.
#include "consults/fConsultsView.h"

#include "consults/fConsultBD.h"
#include "consults/fConsultBS.h"
#include "consults/fConsultBSt.h"
#include "consults/rConsults.h"
#include "controls/QBCtrls.h"
#include "controls/QBCtrlsTree.h"
#include "documents/uDateRangeBoxes.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Menus.h"
#include "session/uCore.h"

namespace zelt {

// Lays out the dialog, checks the choices on OK and hands them back as a filter for the list.
// SelectConsultsView creates the form, fills it from the current filter and shows it modally;
// cmdOKClick copies the controls into the form's F fields and closes it; SelectConsultsView then
// copies those fields to the caller's context. FChanged is set only by an accepted OK, so Cancel,
// which just closes, is reported as no change.
TfrmConsultsView::TfrmConsultsView(rtl::TComponent* AOwner) : TfrmBase508Form(AOwner) {
    pnlBase = PlaceDialogBase(this, "frmConsultsView", "List Selected Consults", 560, 360);
    PlaceDateBoxes(this, pnlBase, 150, 52, lblBeginDate, calBeginDate, lblEndDate, calEndDate);
    grpService = ui::Place<ui::TGroupBox>(this, pnlBase, "grpService", 168, 4, 200, 348);
    grpService->SetCaption("Service");
    cboService = ui::Place<TQBComboBox>(this, grpService, "cboService", 8, 18, 184, 21);
    cboService->SetPieces("2");
    cboService->SetCaption("Service");
    treService = ui::Place<TQBTreeView>(this, grpService, "treService", 8, 46, 184, 294);
    treService->SetCaption("Service");
    treService->SetReadOnly(true);
    // Keeps the chosen service marked while the focus is in another control.
    treService->SetHideSelection(false);
    lblStatus = ui::Place<ui::TLabel>(this, pnlBase, "lblStatus", 376, 8, 150, 13);
    lblStatus->SetCaption("Status");
    lstStatus = ui::Place<TQBListBox>(this, pnlBase, "lstStatus", 376, 24, 176, 120);
    lstStatus->SetPieces("2");
    lstStatus->SetMultiSelect(true);
    lstStatus->SetCaption("Status");
    lblStatus->SetFocusControl(lstStatus);
    popStatus = rtl::Create<ui::TPopupMenu>(this);
    popStatus->SetName("popStatus");
    mnuSelectNone = rtl::Create<ui::TMenuItem>(this);
    mnuSelectNone->SetName("mnuSelectNone");
    mnuSelectNone->SetCaption("Select None");
    mnuSelectNone->OnClick = [this](rtl::TObject*) { mnuSelectNoneClick(); };
    popStatus->Items()->Add(mnuSelectNone);
    lstStatus->SetPopupMenu(popStatus);
    lblGrouping = ui::Place<ui::TLabel>(this, pnlBase, "lblGrouping", 8, 100, 150, 13);
    lblGrouping->SetCaption("Group By");
    cboGroupBy = ui::Place<TQBComboBox>(this, pnlBase, "cboGroupBy", 8, 116, 150, 21);
    cboGroupBy->SetPieces("2");
    cboGroupBy->SetCaption("Group By");
    // Each line is a code and a text parted by ^, and SetPieces("2") shows the text. The code of
    // (none) is empty, the same value cmdOKClick stores when nothing is chosen.
    for (const char* line : {"^(none)", "T^Consults/Procedures", "V^Service", "S^Status"}) cboGroupBy->Items()->Add(line);
    lblGrouping->SetFocusControl(cboGroupBy);
    radSort = PlaceSortOrder(this, pnlBase, 376, 152, 176, "&Ascending (oldest first)", "&Descending (newest first)");
    PlaceOKCancel(this, pnlBase, 477, 296, 477, 327, cmdOK, cmdCancel);
    cmdOK->OnClick = [this](rtl::TObject*) { cmdOKClick(); };
    cmdCancel->OnClick = [this](rtl::TObject*) { Close(); };
    // Created after the tree and the combo box it works on. The form holds it by plain pointer, so
    // the destructor has to delete it.
    Picker = new TServicePicker(treService, cboService);
}

TfrmConsultsView::~TfrmConsultsView() { delete Picker; }

void TfrmConsultsView::mnuSelectNoneClick() {
    // In a multi-select list each line carries its own mark, so the marks are cleared one by one
    // and the current line separately.
    for (int i = 0; i < lstStatus->Items()->Count(); ++i) lstStatus->SetSelected(i, false);
    lstStatus->SetItemIndex(-1);
}

void TfrmConsultsView::cmdOKClick() {
    const std::string beginText = calBeginDate->Text(), endText = calEndDate->Text();
    // Checked before any field is written, so a refused range leaves the results untouched and the
    // dialog open.
    if (!ValidConsultDates(beginText, endText, true)) {
        InfoBox("Enter valid beginning and ending dates or press Cancel.", "Error in Date Range",
                ui::MB_OK | ui::MB_ICONWARNING);
        return;
    }
    FAscending = radSort->ItemIndex() == 0;
    FBeginDate = beginText;
    FEndDate = endText;
    // Both a selected node and a filled SvcInfo are needed. "12^CARDIOLOGY" gives service 12 and
    // its name; otherwise both are cleared and the filter names no service.
    if (treService->Selected() && !Picker->SvcInfo().empty()) {
        FService = Piece(Picker->SvcInfo(), '^', 1);
        FServiceName = Piece(Picker->SvcInfo(), '^', 2);
        // A service that is not a number counts as 0, and so does a missing user.
        FConsultUser = ConsultServiceUser(rtl::StrToIntDef(FService, 0), User ? User->RUR() : 0);
    } else {
        FService.clear();
        FServiceName.clear();
    }
    // When SelectedStatuses returns false, both strings are emptied so that nothing it may have
    // written is kept.
    if (!SelectedStatuses(lstStatus, FStatus, FStatusName)) {
        FStatus.clear();
        FStatusName.clear();
    }
    FGroupBy = cboGroupBy->ItemIndex() >= 0 ? cboGroupBy->ItemID() : "";
    FChanged = true;
    Close();
}

bool SelectConsultsView(int FontSize, const TSelectContext& CurrentContext, TSelectContext& SelectContext) {
    // The form has no owner and is freed when this function returns, so the results are copied out
    // before that.
    auto form = rtl::CreateUnique<TfrmConsultsView>(nullptr);
    FitDialogToFont(form.get(), form->pnlBase, FontSize);
    // Index 1 is descending, newest first; cmdOKClick reads index 0 as ascending.
    form->radSort->SetItemIndex(1);
    form->Picker->Load(CurrentContext.Service);
    LoadStatusList(form->lstStatus, CurrentContext.Status);
    if (!CurrentContext.BeginDate.empty()) form->calBeginDate->SetText(CurrentContext.BeginDate);
    // An empty end date is shown as TODAY, while an empty beginning date leaves its box as it is.
    form->calEndDate->SetText(CurrentContext.EndDate.empty() ? "TODAY" : CurrentContext.EndDate);
    // Finds the line by its code: S selects Status, the fourth line, and an empty GroupBy selects
    // (none).
    for (int i = 0; i < form->cboGroupBy->Items()->Count(); ++i)
        if (Piece((*form->cboGroupBy->Items())[i], '^', 1) == CurrentContext.GroupBy) form->cboGroupBy->SetItemIndex(i);
    form->ShowModal();
    // The fields are copied after Cancel too, and then hold their initial values. A caller should
    // use SelectContext only when the result is true, and keep its old filter otherwise.
    SelectContext.Changed = form->FChanged;
    SelectContext.BeginDate = form->FBeginDate;
    SelectContext.EndDate = form->FEndDate;
    SelectContext.Ascending = form->FAscending;
    SelectContext.Service = form->FService;
    SelectContext.ServiceName = form->FServiceName;
    SelectContext.ConsultUser = form->FConsultUser;
    SelectContext.Status = form->FStatus;
    SelectContext.StatusName = form->FStatusName;
    SelectContext.GroupBy = form->FGroupBy;
    return SelectContext.Changed;
}

}  // namespace zelt
