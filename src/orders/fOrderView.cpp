/*
 * Builds and runs a modal dialog in which the user picks a filter, a service group, an optional
 * period, the sort and the grouping for an orders list. SelectOrderView drives it: the constructor
 * fills both trees, TakeView copies the caller's view into fields and controls, and the handlers
 * then keep the fields and the caption in step with each choice. The period and the two sort boxes
 * are read only when OK is pressed. The caller's view is overwritten after ShowModal returns, and
 * only if cmdOKClick has set FChanged. While TakeView selects nodes, FSyncing holds the tree
 * handlers back.
 */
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

// Shared by both panels' constraints, the splitter and FormResize, so that dragging and resizing
// stop at the same limit.
constexpr int MinTreeWidth = 15;

// Node data: the line's ID as a whole number.
int IDOf(const ui::TTreeNode* Node) {
    // A null node gives 0, and so does a node whose line had no numeric ID, because BuildTree
    // stores 0 for it.
    return Node ? static_cast<int>(reinterpret_cast<std::intptr_t>(Node->Data())) : 0;
}

// Walks the whole tree, child nodes included, and returns the first match. The result is null when
// no line had that ID, and callers must test for it.
ui::TTreeNode* NodeOfID(ui::TTreeView* Tree, int ID) {
    for (ui::TTreeNode* node = Tree->Items()->GetFirstNode(); node; node = node->GetNext())
        if (IDOf(node) == ID) return node;
    return nullptr;
}

// Filters whose names read without " Orders" after them.
bool NameStandsAlone(int Filter) {
    // For these filters UpdateViewName uses the name as it is; every other number gets " Orders"
    // added.
    return Filter == 6 || Filter == 8 || Filter == 9 || Filter == 10 || Filter == 19 || Filter == 20;
}

}  // namespace

// The order matters in three places: panels exist before the controls placed on them, the trees
// are filled before their handlers are attached, and TakeView may run only after all of this.
TfrmOrderView::TfrmOrderView(rtl::TComponent* AOwner) : TfrmAutoSz(AOwner) {
    SetName("frmOrderView");
    SetCaption("Custom Order View");
    SetPosition(ui::poScreenCenter);
    SetClientSize(460, 400);

    pnlView = ui::Place<ui::TPanel>(this, this, "pnlView", 0, 0, 460, 28);
    pnlView->SetAlign(ui::alTop);
    pnlView->SetBevelOuter(ui::bvLowered);
    pnlView->SetCaption("");
    lblView = ui::Place<ui::TLabel>(this, pnlView, "lblView", 2, 6, 456, 16);
    lblView->SetAlign(ui::alClient);
    lblView->SetAlignment(ui::taCenter);
    lblView->SetLayout(ui::tlCenter);
    lblView->SetAutoSize(false);
    lblView->SetShowAccelChar(false);
    lblView->Font()->SetStyle(ui::TFontStyles(ui::fsBold));

    // the period, the sort and the buttons under the trees
    pnlBottom = ui::Place<ui::TPanel>(this, this, "pnlBottom", 0, 250, 460, 150);
    pnlBottom->SetAlign(ui::alBottom);
    pnlBottom->SetBevelOuter(ui::bvNone);
    pnlBottom->SetCaption("");
    chkDateRange = ui::Place<ui::TCheckBox>(this, pnlBottom, "chkDateRange", 4, 4, 452, 20);
    chkDateRange->SetCaption("Only List Orders Placed During Time Period");
    grpDates = ui::Place<ui::TGroupBox>(this, pnlBottom, "grpDates", 4, 26, 452, 44);
    grpDates->SetCaption("");
    lblFrom = ui::Place<ui::TLabel>(this, grpDates, "lblFrom", 8, 16, 40, 16);
    lblFrom->SetCaption("From:");
    calFrom = ui::Place<TQBDateBox>(this, grpDates, "calFrom", 50, 12, 160, 22);
    calFrom->SetCaption("From Date");
    lblThru = ui::Place<ui::TLabel>(this, grpDates, "lblThru", 226, 16, 56, 16);
    lblThru->SetCaption("Through:");
    calThru = ui::Place<TQBDateBox>(this, grpDates, "calThru", 284, 12, 160, 22);
    calThru->SetCaption("Through Date");
    lblFrom->SetFocusControl(calFrom);
    lblThru->SetFocusControl(calThru);
    chkInvChrono = ui::Place<ui::TCheckBox>(this, pnlBottom, "chkInvChrono", 4, 78, 280, 20);
    chkInvChrono->SetCaption("Reverse Chronological Sequence");
    chkInvChrono->SetChecked(true);
    chkByService = ui::Place<ui::TCheckBox>(this, pnlBottom, "chkByService", 4, 100, 280, 20);
    chkByService->SetCaption("Group Orders by Service");
    chkByService->SetChecked(true);
    cmdOK = ui::Place<ui::TButton>(this, pnlBottom, "cmdOK", 300, 118, 75, 25);
    cmdOK->SetCaption("OK");
    cmdOK->SetDefault(true);
    cmdCancel = ui::Place<ui::TButton>(this, pnlBottom, "cmdCancel", 381, 118, 75, 25);
    cmdCancel->SetCaption("Cancel");
    cmdCancel->SetCancel(true);

    // the two trees side by side, the splitter between them
    pnlFilter = ui::Place<ui::TPanel>(this, this, "pnlFilter", 0, 28, 228, 222);
    pnlFilter->SetAlign(ui::alLeft);
    pnlFilter->SetBevelOuter(ui::bvNone);
    pnlFilter->SetCaption("");
    pnlFilter->Constraints()->SetMinWidth(MinTreeWidth);
    lblFilter = ui::Place<ui::TLabel>(this, pnlFilter, "lblFilter", 4, 4, 200, 16);
    lblFilter->SetCaption("Order Status");
    lblFilter->SetAlign(ui::alTop);
    trFilters = ui::Place<ui::TTreeView>(this, pnlFilter, "trFilters", 4, 22, 220, 196);
    trFilters->SetAlign(ui::alClient);
    trFilters->SetHideSelection(false);
    Splitter1 = ui::Place<ui::TSplitter>(this, this, "Splitter1", 228, 28, 4, 222);
    Splitter1->SetAlign(ui::alLeft);
    Splitter1->SetMinSize(MinTreeWidth);
    pnlService = ui::Place<ui::TPanel>(this, this, "pnlService", 232, 28, 228, 222);
    pnlService->SetAlign(ui::alClient);
    pnlService->SetBevelOuter(ui::bvNone);
    pnlService->SetCaption("");
    pnlService->Constraints()->SetMinWidth(MinTreeWidth);
    lblService = ui::Place<ui::TLabel>(this, pnlService, "lblService", 4, 4, 200, 16);
    lblService->SetCaption("Service/Section");
    lblService->SetAlign(ui::alTop);
    treService = ui::Place<ui::TTreeView>(this, pnlService, "treService", 4, 22, 220, 196);
    treService->SetAlign(ui::alClient);
    treService->SetHideSelection(false);
    lblFilter->SetFocusControl(trFilters);
    lblService->SetFocusControl(treService);

    // closed periods look like buttons until chosen
    for (TQBDateBox* box : {calFrom, calThru}) {
        // This is the same closed state that chkDateRangeClick sets, written out here because the
        // check box starts unchecked and no click has run yet.
        box->SetEnabled(false);
        box->SetColor(ui::clBtnFace);
    }
    lblFrom->SetEnabled(false);
    lblThru->SetEnabled(false);

    FChanged = false;
    rtl::TStringList lines;
    ListDGroupAll(&lines);
    // Top-level lines carry "0" as their parent, and the null node makes them roots of the tree.
    BuildTree(treService, &lines, "0", nullptr);
    lines.Clear();
    ListOrderFiltersAll(&lines);
    BuildTree(trFilters, &lines, "0", nullptr);

    // Attached after both trees are built, so that filling them cannot run handlers that overwrite
    // the chosen group or filter.
    treService->OnChange = [this](rtl::TObject*, ui::TTreeNode*) { treServiceClick(); };
    trFilters->OnChange = [this](rtl::TObject*, ui::TTreeNode*) { trFiltersClick(); };
    chkDateRange->OnClick = [this](rtl::TObject*) { chkDateRangeClick(); };
    calFrom->OnChange = [this](rtl::TObject*) { UpdateViewName(); };
    calThru->OnChange = [this](rtl::TObject*) { UpdateViewName(); };
    cmdOK->OnClick = [this](rtl::TObject*) { cmdOKClick(); };
    cmdCancel->OnClick = [this](rtl::TObject*) { Close(); };
    // the splitter stays against the left tree
    Splitter1->OnMoved = [this](rtl::TObject*) { Splitter1->SetLeft(pnlFilter->Left() + pnlFilter->Width()); };
    OnResize = [this](rtl::TObject*) { FormResize(); };
}

// Lines read "id^text^parent^+", the plus marking a line with children. Each call scans the whole
// list for lines whose third piece is Parent and recurses for those with a plus. With "1^All^0^+"
// and "5^Lab^1^", the call for "0" adds All, and the nested call for "1" adds Lab beneath it. Line
// order therefore decides only the order among siblings.
void TfrmOrderView::BuildTree(ui::TTreeView* Tree, const rtl::TStrings* Lines, const std::string& Parent,
                              ui::TTreeNode* Node) {
    for (int i = 0; i < Lines->Count(); ++i) {
        const std::string& line = (*Lines)[i];
        if (Piece(line, '^', 3) != Parent) continue;
        const std::string id = Piece(line, '^', 1);
        // The number itself is stored in the data pointer, so there is nothing to free, and the
        // pointer must never be dereferenced. IDOf is the way to read it back.
        ui::TTreeNode* child = Tree->Items()->AddChildObject(
            Node, Piece(line, '^', 2), reinterpret_cast<void*>(static_cast<std::intptr_t>(rtl::StrToIntDef(id, 0))));
        // a line that names itself its parent would never end
        if (Piece(line, '^', 4) == "+" && id != Parent) BuildTree(Tree, Lines, id, child);
    }
}

// Fields are set before controls, because UpdateViewName builds the caption from the fields. The
// period is handled after the trees, and the two sort boxes have no handler, so they can be set
// last.
void TfrmOrderView::TakeView(const TOrderView& AView) {
    FDGroup = AView.DGroup;
    FFilter = AView.Filter;
    FInvChrono = AView.InvChrono;
    FByService = AView.ByService;
    FTimeFrom = AView.TimeFrom;
    FTimeThru = AView.TimeThru;
    // Selecting a node would otherwise run trFiltersClick, which can check or clear the period box
    // before the view's own period has been applied.
    FSyncing = true;
    // An ID that is not in the tree keeps its number in the field but leaves the name and the
    // selection as they were.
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
    // One nonzero end is enough to count as a period. The dates go in before the box is checked,
    // so that chkDateRangeClick finds the through date filled and does not put "NOW" there.
    if (FTimeFrom > 0 || FTimeThru > 0) {
        calFrom->SetWQDateTime(FTimeFrom);
        calThru->SetWQDateTime(FTimeThru);
        // Checking a box that is already checked changes nothing, so in that case the handler that
        // opens the date controls is called directly.
        if (chkDateRange->Checked())
            chkDateRangeClick();
        else
            chkDateRange->SetChecked(true);
    }
    UpdateViewName();
    chkByService->SetChecked(FByService);
    chkInvChrono->SetChecked(FInvChrono);
}

// A filter 2 named "Active" with a group named "Lab" gives "Active Orders - Lab"; a filter 6 named
// "Expiring" gives "Expiring - Lab". SelectOrderView later returns this caption as the view's
// name, so it must be current when the dialog closes.
void TfrmOrderView::UpdateViewName() {
    std::string name = NameStandsAlone(FFilter) ? FFilterName : FFilterName + " Orders";
    name += " - " + FDGroupName;
    if (chkDateRange->Checked())
        name += " (" + FormatWQDateTime("mm/dd/yy", calFrom->WQDateTime()) + " thru " +
                FormatWQDateTime("mm/dd/yy", calThru->WQDateTime()) + ")";
    lblView->SetCaption(name);
}

void TfrmOrderView::treServiceClick() {
    // With nothing selected the last group stays, so there is always a number to return.
    if (FSyncing || !treService->Selected()) return;
    FDGroup = IDOf(treService->Selected());
    FDGroupName = treService->Selected()->Text();
    UpdateViewName();
}

void TfrmOrderView::trFiltersClick() {
    if (FSyncing || !trFilters->Selected()) return;
    FFilter = IDOf(trFilters->Selected());
    FFilterName = trFilters->Selected()->Text();
    // Enabled again first, since an earlier choice of filter 5 may have left the box disabled.
    chkDateRange->SetEnabled(true);
    // Filters 2 and 5 drop the period, and 5 also forbids one. Filters 8, 9, 10 and 20 turn it on.
    // The rest leave the box alone unless both dates are empty, in which case it is cleared.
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

// Opens or closes the period. Closing also wipes both dates, so checking the box again starts with
// an empty From and "NOW" in Through.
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

// Validation comes before any field is written, so a refused OK leaves the dialog open and
// FChanged untouched.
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
        // Zero at both ends stands for no period, which is how TakeView reads it when the view is
        // opened again.
        FTimeFrom = 0;
        FTimeThru = 0;
    }
    // Set nowhere else, so Cancel or closing the window leaves it false and SelectOrderView
    // discards the choices.
    FChanged = true;
    FInvChrono = chkInvChrono->Checked();
    FByService = chkByService->Checked();
    Close();
}

void TfrmOrderView::FormResize() {
    // both halves keep their minimum width
    const int room = ClientWidth() - Splitter1->Width();
    // With a client width of 460 and a splitter of 4, room is 456 and the left panel may take at
    // most 441. When the form gets very narrow, the outer max keeps the panel at 15 rather than a
    // negative width.
    if (pnlFilter->Width() > room - MinTreeWidth) pnlFilter->SetWidth(std::max(MinTreeWidth, room - MinTreeWidth));
}

// The form is destroyed on return, so everything the caller needs is copied out here. On cancel
// only Changed is written and the rest of the view stays as passed in.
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
    // A custom view lists current orders, so the context time, text view and event delay left from
    // the previous view are reset.
    OrderView.CtxtTime = 0;
    OrderView.TextView = 0;
    OrderView.ViewName = form->lblView->Caption();
    OrderView.EventDelay.EventType = 'C';
    OrderView.EventDelay.Specialty = 0;
    OrderView.EventDelay.Effective = 0;
}

}  // namespace zelt
