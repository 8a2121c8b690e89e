#include "surgery/fSurgeryView.h"

#include "controls/QBCtrls.h"
#include "documents/uDateRangeBoxes.h"
#include "foundation/QBFn.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "session/rCore.h"

namespace zelt {

TfrmSurgeryView::TfrmSurgeryView(rtl::TComponent* AOwner) : TfrmBase508Form(AOwner) {
    pnlBase = PlaceDialogBase(this, "frmSurgeryView", "List Selected Cases", 380, 250);
    PlaceDateBoxes(this, pnlBase, 150, 52, lblBeginDate, calBeginDate, lblEndDate, calEndDate);
    lblMaxDocs = ui::Place<ui::TLabel>(this, pnlBase, "lblMaxDocs", 8, 100, 150, 13);
    lblMaxDocs->SetCaption("Max Number to Return");
    edtMaxDocs = ui::Place<ui::TEdit>(this, pnlBase, "edtMaxDocs", 8, 116, 60, 21);
    lblMaxDocs->SetFocusControl(edtMaxDocs);
    grpTreeView = ui::Place<ui::TGroupBox>(this, pnlBase, "grpTreeView", 176, 4, 196, 200);
    grpTreeView->SetCaption("Sorting/Grouping of Cases");
    radTreeSort = PlaceSortOrder(this, grpTreeView, 8, 18, 180, "&Ascending", "&Descending");
    lblGroupBy = ui::Place<ui::TLabel>(this, grpTreeView, "lblGroupBy", 8, 100, 150, 13);
    lblGroupBy->SetCaption("Group By");
    cboGroupBy = ui::Place<TQBComboBox>(this, grpTreeView, "cboGroupBy", 8, 116, 180, 21);
    cboGroupBy->SetPieces("2");
    cboGroupBy->SetCaption("Group By");
    for (const char* line : {"D^Surgery Date", "P^Procedure", "S^Surgeon", "T^Type of Procedure"})
        cboGroupBy->Items()->Add(line);
    lblGroupBy->SetFocusControl(cboGroupBy);
    cmdClear = ui::Place<ui::TButton>(this, grpTreeView, "cmdClear", 8, 150, 180, 25);
    cmdClear->SetCaption("Clear Sort/Group");
    cmdClear->OnClick = [this](rtl::TObject*) { cmdClearClick(); };
    PlaceOKCancel(this, pnlBase, 216, 216, 297, 216, cmdOK, cmdCancel);
    cmdOK->OnClick = [this](rtl::TObject*) { cmdOKClick(); };
    cmdCancel->OnClick = [this](rtl::TObject*) { cmdCancelClick(); };
}

void TfrmSurgeryView::cmdOKClick() {
    const std::string beginText = calBeginDate->Text(), endText = calEndDate->Text();
    const double wqBegin = beginText.empty() ? 0 : StrToWQDateTime(beginText);
    const double wqEnd = endText.empty() ? 0 : StrToWQDateTime(endText);
    if (wqBegin > wqEnd) {
        InfoBox("Enter valid beginning and ending dates or press Cancel.", "Error in Date Range",
                ui::MB_OK | ui::MB_ICONWARNING);
        return;
    }
    TSurgCaseContext& c = FSurgeryContext;
    c.BeginDate = beginText;
    c.WQBeginDate = wqBegin;
    c.EndDate = endText;
    c.WQEndDate = wqEnd;
    c.TreeAscending = radTreeSort->ItemIndex() == 0;
    c.MaxDocs = rtl::StrToIntDef(edtMaxDocs->Text(), 0);
    c.GroupBy = cboGroupBy->ItemIndex() >= 0 ? cboGroupBy->ItemID() : "";
    c.Changed = true;
    Close();
}

void TfrmSurgeryView::cmdCancelClick() {
    FSurgeryContext.Changed = false;
    Close();
}

void TfrmSurgeryView::cmdClearClick() {
    cboGroupBy->SetItemIndex(-1);
    radTreeSort->SetItemIndex(0);
}

bool SelectSurgeryView(int FontSize, bool ShowForm, const TSurgCaseContext& CurrentContext,
                       TSurgCaseContext& SurgeryContext) {
    auto form = rtl::CreateUnique<TfrmSurgeryView>(nullptr);
    FitDialogToFont(form.get(), form->pnlBase, FontSize);
    form->calBeginDate->SetText(CurrentContext.BeginDate);
    form->calEndDate->SetText(CurrentContext.EndDate.empty() ? "TODAY" : CurrentContext.EndDate);
    form->edtMaxDocs->SetText(CurrentContext.MaxDocs >= 1 ? std::to_string(CurrentContext.MaxDocs) : "");
    // the view's own order: a descending view stays descending on OK
    form->radTreeSort->SetItemIndex(CurrentContext.TreeAscending ? 0 : 1);
    for (int i = 0; i < form->cboGroupBy->Items()->Count(); ++i)
        if (!CurrentContext.GroupBy.empty() && Piece((*form->cboGroupBy->Items())[i], '^', 1) == CurrentContext.GroupBy)
            form->cboGroupBy->SetItemIndex(i);
    if (ShowForm)
        form->ShowModal();
    else
        form->cmdOKClick();
    if (!form->FSurgeryContext.Changed) return false;
    const std::string status = SurgeryContext.Status;
    SurgeryContext = form->FSurgeryContext;
    SurgeryContext.OpProc.clear();
    SurgeryContext.Status = status;
    return true;
}

}  // namespace zelt
