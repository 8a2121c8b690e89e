// Graph reports on the Reports tab: the graph window embedded in the right-hand panel, and the
// lower-left section turned into its date ranges, "Split Views" and buttons.
#include "reports/fReports.h"

#include <exception>

#include "controls/QBCtrls.h"
#include "controls/QBCtrlsTree.h"
#include "foundation/QBFn.h"
#include "graphs/fGraphData.h"
#include "graphs/fGraphs.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/ListView.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/TreeView.h"
#include "session/rCore.h"
#include "session/uCore.h"

namespace zelt {

namespace {

// Without a patient this is an empty string, so callers can compare and store it without a test of
// their own.
std::string PatientDFN() { return Patient ? Patient->DFN() : std::string(); }

}  // namespace

// Builds a line in the layout of the window's date range list. For "A;B" piece 2 is the text "A to
// B", piece 5 is "A;B", and pieces 6 and 7 are the two dates as numbers; pieces 1, 3 and 4 stay
// empty.
std::string GraphRangeEntry(const std::string& Qualifier) {
    const std::string start = Piece(Qualifier, ';', 1), stop = Piece(Qualifier, ';', 2);
    // a report without a range of its own has no entry to offer
    if (start.empty() || stop.empty()) return "";
    return "^" + start + " to " + stop + "^^^" + start + ";" + stop + "^" + rtl::FloatToStr(StrToWQDateTime(start)) +
           "^" + rtl::FloatToStr(StrToWQDateTime(stop));
}

// The panel is built hidden inside pnlLeftBottom, and GraphPanel later swaps it with the qualifier
// label and list. The form owns the controls created here.
void TfrmReports::BuildGraphControls() {
    pnlViews = rtl::Create<ui::TPanel>(this);
    pnlViews->SetName("pnlViews");
    pnlViews->SetParent(pnlLeftBottom);
    pnlViews->SetAlign(ui::alClient);
    pnlViews->SetBevelOuter(ui::bvNone);
    pnlViews->SetCaption("");
    pnlViews->SetShowCaption(false);
    pnlViews->SetVisible(false);
    pnlTopViews = rtl::Create<ui::TPanel>(this);
    pnlTopViews->SetName("pnlTopViews");
    pnlTopViews->SetParent(pnlViews);
    pnlTopViews->SetAlign(ui::alTop);
    pnlTopViews->SetHeight(80);
    pnlTopViews->SetBevelOuter(ui::bvNone);
    pnlTopViews->SetCaption("");
    pnlTopViews->SetShowCaption(false);
    chkDualViews = ui::Place<ui::TCheckBox>(this, pnlTopViews, "chkDualViews", 4, 4, 120, 20);
    chkDualViews->SetCaption("Split Views");
    chkDualViews->OnClick = [this](rtl::TObject* s) { chkDualViewsClick(s); };
    btnGraphSelections = ui::Place<ui::TButton>(this, pnlTopViews, "btnGraphSelections", 4, 28, 100, 25);
    btnGraphSelections->SetCaption("Select/Define...");
    btnGraphSelections->OnClick = [this](rtl::TObject* s) { btnGraphSelectionsClick(s); };
    btnChangeView = ui::Place<ui::TButton>(this, pnlTopViews, "btnChangeView", 108, 28, 80, 25);
    btnChangeView->SetCaption("Settings...");
    btnChangeView->OnClick = [this](rtl::TObject* s) { btnChangeViewClick(s); };
    lblDateRange = ui::Place<ui::TLabel>(this, pnlTopViews, "lblDateRange", 4, 62, 120, 16);
    lblDateRange->SetCaption("Date Range");
    lstDateRange = rtl::Create<TQBListBox>(this);
    lstDateRange->SetName("lstDateRange");
    lstDateRange->SetParent(pnlViews);
    lstDateRange->SetAlign(ui::alClient);
    // Piece 2 is where GraphRangeEntry puts the readable "start to stop" text.
    lstDateRange->SetPieces("2");
    lstDateRange->SetCaption("Date Range");
    lstDateRange->OnClick = [this](rtl::TObject* s) { lstDateRangeClick(s); };
}

// ---- the embedded window

void TfrmReports::Graph(int reportien) {
    // The first call creates and embeds the window; later calls reuse it. They redraw for another
    // patient or another report, and merely bring the panel back when patient and report are
    // unchanged.
    const std::string dfn = PatientDFN();
    if (!GraphForm) {
        GraphForm = new TfrmGraphs(this);
        bool setUp = false;
        // Runs on each way out of the creation branch. Unless setUp was reached and the window
        // reports no failure, the half-built window is freed, so that the next call starts afresh
        // and does not reuse it.
        rtl::TScopeExit settle([this, &setUp] {
            if (GraphForm->SetupFailed() || !setUp) {
                GraphFormActive = false;
                FreeGraphForm();
            } else {
                GraphFormActive = true;
            }
        });
        if (GraphForm->SetupFailed()) return;   // the window has told the user
        GraphForm->SetFloating(false);
        GraphForm->SetBorderStyle(ui::bsNone);
        GraphForm->SetParent(pnlRight);
        GraphForm->SetAlign(ui::alClient);
        // the window has no Close of its own here: Escape belongs to the tab
        GraphForm->btnClose->SetCancel(false);
        GraphForm->FBottom.pnl->SetHeight(1);
        GraphForm->pnlMain->SetBevelInner(ui::bvLowered);
        GraphForm->pnlMain->SetBevelOuter(ui::bvRaised);
        // Lets a change of the split made in the window reach the tab's check box. FreeGraphForm
        // takes this callback off before it deletes the window.
        GraphForm->OnDualViewsChanged = [this] { FollowDualViews(); };
        GraphForm->ReportIEN = reportien;
        GraphForm->Initialize();
        ResizeAnchoredFormToFont(GraphForm);
        GraphForm->Show();
        GraphForm->DisplayData("top");
        GraphForm->DisplayData("bottom");
        GraphPanel(true);
        // The hint and FGraphDFN are set as a pair, because a later call takes the patient as
        // unchanged only when both agree with the current one.
        if (frmGraphData) frmGraphData->pnlData->SetHint(dfn);
        FGraphDFN = dfn;
        GraphForm->BringToFront();
        setUp = true;
        return;
    }
    if (GraphForm->SetupFailed()) return;
    // The data form's hint alone cannot tell: a floating window sets it for its own patient.
    const bool samePatient = FGraphDFN == dfn && frmGraphData && frmGraphData->pnlData->Hint() == dfn;
    if (!samePatient) {
        // RedrawGraph renews FGraphDFN but not the hint, which is why the hint is set right after
        // it. The branch for another report of the same patient can leave it out, as the hint
        // already matches.
        RedrawGraph(reportien);
        if (frmGraphData) frmGraphData->pnlData->SetHint(dfn);
        GraphPanel(true);
        GraphForm->BringToFront();
    } else if (reportien == Tag()) {
        GraphPanel(true);
    } else {
        // The window goes behind and the qualifier controls return while the new report is drawn;
        // the graph panel and the window come forward again once the data is in.
        GraphForm->SendToBack();
        GraphPanel(false);
        RedrawGraph(reportien);
        GraphPanel(true);
        GraphForm->BringToFront();
    }
    GraphFormActive = true;
}

// GraphForm must exist, as it is not tested here. FGraphDFN is set last: if drawing for a new
// patient throws, the old value remains and the next Graph call draws again.
void TfrmReports::RedrawGraph(int reportien) {
    GraphForm->ReportIEN = reportien;
    GraphForm->Initialize();
    GraphForm->DisplayData("top");
    GraphForm->DisplayData("bottom");
    FGraphDFN = PatientDFN();
}

void TfrmReports::FreeGraphForm() {
    if (!GraphForm) return;
    TfrmGraphs* form = GraphForm;
    // The member is cleared before the delete, so that handlers running during destruction find no
    // window and return early.
    GraphForm = nullptr;
    form->OnDualViewsChanged = nullptr;
    delete form;
    FGraphDFN.clear();
}

// The window is kept alive behind the other controls and only marked inactive, so a later graph
// report can reuse it. With a graph report chosen nothing changes.
void TfrmReports::LeaveGraph() {
    if (!GraphForm || uReportType == "G") return;
    GraphForm->SendToBack();
    GraphPanel(false);
    GraphFormActive = false;
}

// Returns false when no graph window is active, without touching anything. Otherwise the tab's
// list takes both the entries and the chosen line from the window, whose own list is the leading
// one.
bool TfrmReports::ShowOwnSurface() {
    if (!GraphForm || !GraphFormActive) return false;
    GraphPanel(true);
    lstDateRange->Items()->Assign(GraphForm->cboDateRange->Items());
    lstDateRange->SetItemIndex(GraphForm->cboDateRange->ItemIndex());
    GraphForm->ViewSelections();
    GraphForm->BringToFront();
    return true;
}

void TfrmReports::ClearGraphData() {
    // A tag of 0 makes the next GraphPanel(true) load the date ranges anew. It is reset even when
    // there is no active window to redraw.
    lstDateRange->SetTag(0);
    if (!GraphForm || !GraphFormActive) return;
    GraphForm->SendToBack();
    RedrawGraph(0);
    GraphFormActive = false;
}

// ---- the graph control panel

void TfrmReports::GraphPanel(bool active) {
    // Leaving the graph panel gives the lower-left section its qualifier controls back, at a
    // height worked out from the labels and not from the panel.
    if (!active) {
        lblQualifier->SetVisible(true);
        lstQualifier->SetVisible(true);
        pnlViews->SetVisible(false);
        pnlLeftBottom->SetHeight(lblHeaders->Height() + lblQualifier->Height() + 90);
        return;
    }
    const int half = pnlLeft->Height() / 2;
    pnlLeftBottom->SetHeight(half);
    pnlViews->SetHeight(half);
    // On a low form the buttons give way to the date list. With pnlLeft at 300 the section is 150
    // high and 80 goes to the buttons; at 180 it is 90 high and the buttons shrink to 3, leaving
    // nearly all of it to the list.
    pnlTopViews->SetHeight(pnlLeft->Height() >= 200 ? 80 : 3);
    lblQualifier->SetVisible(false);
    lstQualifier->SetVisible(false);
    pnlViews->SetVisible(true);
    // The tag marks the ranges as loaded, so this block runs once until ClearGraphData resets it.
    // Repeated calls therefore keep the range the user has picked.
    if (lstDateRange->Tag() == 0 && GraphForm) {
        lstDateRange->SetTag(1);
        const TReportTreeObject* node = NodeRecord(tvReports->Selected());
        const std::string entry = node ? GraphRangeEntry(node->Qualifier) : std::string();
        rtl::TStrings* ranges = GraphForm->cboDateRange->Items();
        // An empty entry counts as listed, which keeps a blank line out of the list. An entry
        // already there word for word is not added twice.
        bool listed = entry.empty();
        for (int i = 0; !listed && i < ranges->Count(); ++i) listed = ranges->Strings(i) == entry;
        if (!listed) ranges->Add(entry);
        lstDateRange->Items()->Assign(ranges);
        GraphForm->DateDefaults();
        lstDateRange->SetItemIndex(GraphForm->cboDateRange->ItemIndex());
        // With nullptr as Sender the range is applied to the window, but the date buttons and the
        // remembered pick stay as they are; those follow only a click on the list itself.
        lstDateRangeClick(nullptr);
    }
    pnlLeftBottom->SetVisible(true);
    Splitter1->SetVisible(true);
}

void TfrmReports::lstDateRangeClick(rtl::TObject* Sender) {
    if (GraphForm) {
        // The choice goes to the window first and comes back afterwards, because the window's
        // handler can change its list and its chosen line.
        GraphForm->cboDateRange->SetItemIndex(lstDateRange->ItemIndex());
        GraphForm->cboDateRangeChange();
        // a range of the user's own is added to the window's list: the tab's list follows
        lstDateRange->Items()->Assign(GraphForm->cboDateRange->Items());
        lstDateRange->SetItemIndex(GraphForm->cboDateRange->ItemIndex());
    }
    if (Sender == lstDateRange) {
        const int line = lstDateRange->ItemIndex();
        CheckDateButton(line >= 0 && line <= 7 ? line : -1);
        uRDOStick = true;
        uRDOPick = line;
    }
    Timer1->SetInterval(3000);
}

void TfrmReports::FollowDualViews() {
    if (!GraphForm) return;
    // The flag tells chkDualViewsClick that the box is only following the window, so a click event
    // raised by SetChecked is not sent back to it.
    FFollowingDualViews = true;
    chkDualViews->SetChecked(GraphForm->chkDualViews->Checked());
    FFollowingDualViews = false;
}

void TfrmReports::chkDualViewsClick(rtl::TObject*) {
    if (FFollowingDualViews || !GraphForm || !GraphFormActive) return;
    GraphForm->chkDualViews->SetChecked(chkDualViews->Checked());
}

void TfrmReports::btnGraphSelectionsClick(rtl::TObject*) {
    if (!GraphForm || !GraphFormActive) return;
    GraphForm->btnGraphSelectionsClick();
    // The window's dialog may have changed the split, so the tab's box is read again from the
    // window afterwards.
    FollowDualViews();
}

void TfrmReports::btnChangeViewClick(rtl::TObject*) {
    if (!GraphForm || !GraphFormActive) return;
    GraphForm->btnChangeSettingsClick();
    FollowDualViews();
}

// ---- printing

bool TfrmReports::PrintGraphReport() {
    // False means that this is no active graph report and nothing was done. True means the request
    // was dealt with here, even if only the message was shown.
    if (uReportType != "G" || !GraphForm || !GraphFormActive) return false;
    // A selected item in either the upper or the lower list is enough to print.
    if (GraphForm->FTop.lvwItems->SelCount() > 0 || GraphForm->FBottom.lvwItems->SelCount() > 0)
        GraphForm->PrintGraphs();
    else
        InfoBox("There are no items graphed.", "No Items to Print", 0);
    return true;
}

}  // namespace zelt
