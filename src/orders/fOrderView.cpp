#include "orders/fOrderView.h"

#include <algorithm>

#include "controls/QBDtTm.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/TreeView.h"

namespace zelt {

namespace {

constexpr int MinTreeWidth = 15;

// Node data: the line's ID as a whole number.
int IDOf(const ui::TTreeNode* Node) {
    return Node ? static_cast<int>(reinterpret_cast<std::intptr_t>(Node->Data())) : 0;
}

ui::TTreeNode* NodeOfID(ui::TTreeView* Tree, int ID) {
    for (ui::TTreeNode* node = Tree->Items()->GetFirstNode(); node; node = node->GetNext())
        if (IDOf(node) == ID) return node;
    return nullptr;
}

// Filters whose names read without " Orders" after them.
bool NameStandsAlone(int Filter) {
    return Filter == 6 || Filter == 8 || Filter == 9 || Filter == 10 || Filter == 19 || Filter == 20;
}

}  // namespace

TfrmOrderView::TfrmOrderView(rtl::TComponent* AOwner) : TfrmAutoSz(AOwner) {
    SetName("frmOrderView");
    SetCaption("Custom Order View");
    SetPosition(ui::poScreenCenter);
    SetClientSize(460, 400);

    pnlView = ui::Place<ui::TPanel>(this, this, "pnlView", 4, 4, 452, 26);
    pnlView->SetBevelOuter(ui::bvLowered);
    pnlView->SetCaption("");
    lblView = ui::Place<ui::TLabel>(this, pnlView, "lblView", 2, 5, 448, 16);
    lblView->SetAlignment(ui::taCenter);
    lblView->SetAutoSize(false);
    lblView->SetShowAccelChar(false);
    lblView->Font()->SetStyle(ui::TFontStyles(ui::fsBold));

    lblFilter = ui::Place<ui::TLabel>(this, this, "lblFilter", 4, 36, 200, 16);
    lblFilter->SetCaption("Order Status");
    trFilters = ui::Place<ui::TTreeView>(this, this, "trFilters", 4, 54, 220, 190);
    trFilters->SetHideSelection(false);
    Splitter1 = ui::Place<ui::TSplitter>(this, this, "Splitter1", 226, 54, 4, 190);
    Splitter1->SetMinSize(MinTreeWidth);
    lblService = ui::Place<ui::TLabel>(this, this, "lblService", 232, 36, 200, 16);
    lblService->SetCaption("Service/Section");
    treService = ui::Place<ui::TTreeView>(this, this, "treService", 232, 54, 224, 190);
    treService->SetHideSelection(false);
    lblFilter->SetFocusControl(trFilters);
    lblService->SetFocusControl(treService);

    chkDateRange = ui::Place<ui::TCheckBox>(this, this, "chkDateRange", 4, 252, 452, 20);
    chkDateRange->SetCaption("Only List Orders Placed During Time Period");
    grpDates = ui::Place<ui::TGroupBox>(this, this, "grpDates", 4, 274, 452, 52);
    grpDates->SetCaption("");
    lblFrom = ui::Place<ui::TLabel>(this, grpDates, "lblFrom", 8, 20, 40, 16);
    lblFrom->SetCaption("From:");
    calFrom = ui::Place<TQBDateBox>(this, grpDates, "calFrom", 50, 16, 160, 22);
    calFrom->SetCaption("From Date");
    lblThru = ui::Place<ui::TLabel>(this, grpDates, "lblThru", 226, 20, 56, 16);
    lblThru->SetCaption("Through:");
    calThru = ui::Place<TQBDateBox>(this, grpDates, "calThru", 284, 16, 160, 22);
    calThru->SetCaption("Through Date");
    lblFrom->SetFocusControl(calFrom);
    lblThru->SetFocusControl(calThru);

    chkInvChrono = ui::Place<ui::TCheckBox>(this, this, "chkInvChrono", 4, 334, 280, 20);
    chkInvChrono->SetCaption("Reverse Chronological Sequence");
    chkInvChrono->SetChecked(true);
    chkByService = ui::Place<ui::TCheckBox>(this, this, "chkByService", 4, 356, 280, 20);
    chkByService->SetCaption("Group Orders by Service");
    chkByService->SetChecked(true);
    cmdOK = ui::Place<ui::TButton>(this, this, "cmdOK", 300, 368, 75, 25);
    cmdOK->SetCaption("OK");
    cmdOK->SetDefault(true);
    cmdCancel = ui::Place<ui::TButton>(this, this, "cmdCancel", 381, 368, 75, 25);
    cmdCancel->SetCaption("Cancel");
    cmdCancel->SetCancel(true);

    // closed periods look like buttons until chosen
    for (TQBDateBox* box : {calFrom, calThru}) {
        box->SetEnabled(false);
        box->SetColor(ui::clBtnFace);
    }
    lblFrom->SetEnabled(false);
    lblThru->SetEnabled(false);

    FChanged = false;
    rtl::TStringList lines;
    ListDGroupAll(&lines);
    BuildTree(treService, &lines, "0", nullptr);
    lines.Clear();
    ListOrderFiltersAll(&lines);
    BuildTree(trFilters, &lines, "0", nullptr);

    treService->OnChange = [this](rtl::TObject*, ui::TTreeNode*) { treServiceClick(); };
    trFilters->OnChange = [this](rtl::TObject*, ui::TTreeNode*) { trFiltersClick(); };
    chkDateRange->OnClick = [this](rtl::TObject*) { chkDateRangeClick(); };
    calFrom->OnChange = [this](rtl::TObject*) { UpdateViewName(); };
    calThru->OnChange = [this](rtl::TObject*) { UpdateViewName(); };
    cmdOK->OnClick = [this](rtl::TObject*) { cmdOKClick(); };
    cmdCancel->OnClick = [this](rtl::TObject*) { Close(); };
    Splitter1->OnMoved = [this](rtl::TObject*) { Splitter1->SetLeft(trFilters->Left() + trFilters->Width()); };
    OnResize = [this](rtl::TObject*) { FormResize(); };
}

void TfrmOrderView::BuildTree(ui::TTreeView* Tree, const rtl::TStrings* Lines, const std::string& Parent,
                              ui::TTreeNode* Node) {
    for (int i = 0; i < Lines->Count(); ++i) {
        const std::string& line = (*Lines)[i];
        if (Piece(line, '^', 3) != Parent) continue;
        const std::string id = Piece(line, '^', 1);
        ui::TTreeNode* child = Tree->Items()->AddChildObject(
            Node, Piece(line, '^', 2), reinterpret_cast<void*>(static_cast<std::intptr_t>(rtl::StrToIntDef(id, 0))));
        // a line that names itself its parent would never end
        if (Piece(line, '^', 4) == "+" && id != Parent) BuildTree(Tree, Lines, id, child);
    }
}

void TfrmOrderView::TakeView(const TOrderView& AView) {
    FDGroup = AView.DGroup;
    FFilter = AView.Filter;
    FInvChrono = AView.InvChrono;
    FByService = AView.ByService;
    FTimeFrom = AView.TimeFrom;
    FTimeThru = AView.TimeThru;
    FSyncing = true;
    if (ui::TTreeNode* node = NodeOfID(treService, FDGroup)) {
        node->SetExpanded(true);
        treService->SetSelected(node);
        FDGroupName = node->Text();
    }
    if (ui::TTreeNode* node = NodeOfID(trFilters, FFilter)) {
        node->SetExpanded(true);
        trFilters->SetSelected(node);
        FFilterName = node->Text();
    }
    FSyncing = false;
    if (FTimeFrom > 0 || FTimeThru > 0) {
        calFrom->SetWQDateTime(FTimeFrom);
        calThru->SetWQDateTime(FTimeThru);
        if (chkDateRange->Checked())
            chkDateRangeClick();
        else
            chkDateRange->SetChecked(true);
    }
    UpdateViewName();
    chkByService->SetChecked(FByService);
    chkInvChrono->SetChecked(FInvChrono);
}

void TfrmOrderView::UpdateViewName() {
    std::string name = NameStandsAlone(FFilter) ? FFilterName : FFilterName + " Orders";
    name += " - " + FDGroupName;
    if (chkDateRange->Checked())
        name += " (" + FormatWQDateTime("mm/dd/yy", calFrom->WQDateTime()) + " thru " +
                FormatWQDateTime("mm/dd/yy", calThru->WQDateTime()) + ")";
    lblView->SetCaption(name);
}

void TfrmOrderView::treServiceClick() {
    if (FSyncing || !treService->Selected()) return;
    FDGroup = IDOf(treService->Selected());
    FDGroupName = treService->Selected()->Text();
    UpdateViewName();
}

void TfrmOrderView::trFiltersClick() {
    if (FSyncing || !trFilters->Selected()) return;
    FFilter = IDOf(trFilters->Selected());
    FFilterName = trFilters->Selected()->Text();
    chkDateRange->SetEnabled(true);
    if (FFilter == 2 || FFilter == 5) {
        chkDateRange->SetChecked(false);
        if (FFilter == 5) chkDateRange->SetEnabled(false);
    } else if (FFilter == 8 || FFilter == 9 || FFilter == 10 || FFilter == 20) {
        chkDateRange->SetChecked(true);
    } else if (calFrom->Text().empty() && calThru->Text().empty()) {
        chkDateRange->SetChecked(false);
    }
    UpdateViewName();
}

void TfrmOrderView::chkDateRangeClick() {
    const bool ranged = chkDateRange->Checked();
    for (ui::TControl* control : std::initializer_list<ui::TControl*>{lblFrom, lblThru, calFrom, calThru})
        control->SetEnabled(ranged);
    if (ranged) {
        calFrom->SetColor(ui::clWindow);
        calThru->SetColor(ui::clWindow);
        if (calThru->Text().empty()) calThru->SetText("NOW");
    } else {
        calFrom->SetWQDateTime(0);
        calThru->SetWQDateTime(0);
        calFrom->SetColor(ui::clBtnFace);
        calThru->SetColor(ui::clBtnFace);
    }
    UpdateViewName();
}

void TfrmOrderView::cmdOKClick() {
    if (chkDateRange->Checked() &&
        (calFrom->Text().empty() || calThru->Text().empty() || !calFrom->IsValid() || !calThru->IsValid())) {
        InfoBox("To list orders for a specific date range, both From & Thru dates are required.",
                "Error in Date Range", ui::MB_OK | ui::MB_ICONWARNING);
        return;
    }
    if (chkDateRange->Checked()) {
        FTimeFrom = calFrom->WQDateTime();
        FTimeThru = calThru->WQDateTime();
    } else {
        FTimeFrom = 0;
        FTimeThru = 0;
    }
    FChanged = true;
    FInvChrono = chkInvChrono->Checked();
    FByService = chkByService->Checked();
    Close();
}

void TfrmOrderView::FormResize() {
    const int width = ClientWidth() - 8;
    const int half = std::max(MinTreeWidth, (width - 4) / 2);
    pnlView->SetWidth(width);
    lblView->SetWidth(width - 4);
    if (trFilters->Width() > width - 4 - MinTreeWidth) trFilters->SetWidth(std::max(MinTreeWidth, half));
    Splitter1->SetLeft(trFilters->Left() + trFilters->Width());
    treService->SetLeft(Splitter1->Left() + Splitter1->Width());
    treService->SetWidth(std::max(MinTreeWidth, ClientWidth() - 4 - treService->Left()));
    lblService->SetLeft(treService->Left());
}

void SelectOrderView(TOrderView& OrderView) {
    auto form = rtl::CreateUnique<TfrmOrderView>(nullptr);
    ResizeFormToFont(form.get());
    form->TakeView(OrderView);
    form->ShowModal();
    if (!form->FChanged) {
        OrderView.Changed = false;
        return;
    }
    OrderView.Changed = true;
    OrderView.DGroup = form->FDGroup;
    OrderView.Filter = form->FFilter;
    OrderView.InvChrono = form->FInvChrono;
    OrderView.ByService = form->FByService;
    OrderView.TimeFrom = form->FTimeFrom;
    OrderView.TimeThru = form->FTimeThru;
    OrderView.CtxtTime = 0;
    OrderView.TextView = 0;
    OrderView.ViewName = form->lblView->Caption();
    OrderView.EventDelay.EventType = 'C';
    OrderView.EventDelay.Specialty = 0;
    OrderView.EventDelay.Effective = 0;
}

}  // namespace zelt
