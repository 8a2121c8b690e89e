// The surgery page: views, the case tree and what a selection shows.
#include "surgery/fSurgery.h"

#include <algorithm>

#include "accessibility/QZ508AccessibilityRouter.h"
#include "accessibility/QZ508ImageListLabeler.h"
#include "accessibility/QZ508StaticText.h"
#include "chart/uChartFrame.h"
#include "chart/uInit.h"
#include "chart/uNotifyApps.h"
#include "controls/QBCtrls.h"
#include "controls/QBCtrlsTree.h"
#include "controls/QBSplitter.h"
#include "documents/copypaste/CopyMonitor.h"
#include "documents/rDNX.h"
#include "documents/uDocEditing.h"
#include "documents/uSpell.h"
#include "encounter/fEncounterFrame.h"
#include "orders/fReview.h"
#include "templates/drawers/mDrawers.h"
#include "templates/fields/fTemplateDialog.h"
#include "documents/fNotePrt.h"
#include "documents/uDNX.h"
#include "documents/uDocReading.h"
#include "documents/uIconLegend.h"
#include "encounter/uVOK.h"
#include "foundation/QBFn.h"
#include "foundation/uConst.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/FindDialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "platform/ui/RichEdit.h"
#include "platform/ui/TreeView.h"
#include "reminders/uReminders.h"
#include "session/uCore.h"
#include "surgery/fSurgeryView.h"
#include "surgery/uCaseTree.h"
#include "surgery/uSurgery.h"
#include "templates/dShared.h"
#include "templates/drawers/fDrawers.h"
#include "templates/editor/fTemplateEditor.h"

namespace zelt {

// Fills a tree with surgery cases and their reports and shows the selected one, or the editor when
// the report being written is selected. A view choice sets FCurrentContext and uSurgeryContext,
// LoadSurgeryCases fetches the lines into FCaseList, UpdateTreeView turns them into nodes and
// lstNotes items, and tvSurgeryChange hands a report node on to lstNotesClick. In the hidden
// lstNotes, ItemIndex marks the report shown and FEditingIndex the one being written. uChanging
// mutes the change handler while code rebuilds the tree, so a load ends with a direct call of
// tvSurgeryChange.
TfrmSurgery* frmSurgery = nullptr;

namespace {

// The view codes of the View menu and the tree popup beside uConst's SR_*: shown in neither.
constexpr int SR_UNSIGNED = 2, SR_UNCOSIGNED = 3, SR_BY_SURGEON = 4;

// The cast is unchecked: pass only nodes of a tree whose nodes are TQBTreeNode, as those of
// tvSurgery are. Null stays null.
TQBTreeNode* AsNode(ui::TTreeNode* Node) { return static_cast<TQBTreeNode*>(Node); }

// Goes by the icon alone, so the order of the IMG_SURG_* constants matters: an icon added between
// the two bounds would make its nodes count as groups. Node must not be null.
bool IsGroupNode(const ui::TTreeNode* Node) {
    return Node->ImageIndex() >= IMG_SURG_TOP_LEVEL && Node->ImageIndex() <= IMG_SURG_GROUP_OPEN;
}

// The page lives in the main window, never as a dialog of its own.
struct TRegisterSurgeryPage {
    // The namespace-scope object declared with this type makes the call during static
    // initialisation, so the name is registered without a page having been created. The string has
    // to match the class name.
    TRegisterSurgeryPage() { SpecifyFormIsNotADialog("TfrmSurgery"); }
} RegisterSurgeryPage;

}  // namespace

// The order of the Build calls matters: BuildMenus hangs its popup on tvSurgery and lblCases,
// which BuildControls creates.
TfrmSurgery::TfrmSurgery(rtl::TComponent* AOwner) : TfrmHSplit(AOwner) {
    SetName("frmSurgery");
    SetCaption("Surgery Page");
    SetPageID(CT_SURGERY);
    frmSurgery = this;
    FCaseList = std::make_unique<rtl::TStringList>();
    uVOKShow = std::make_unique<TVOKData>();
    uVOKEdit = std::make_unique<TVOKData>();
    BuildControls();
    BuildWriting();
    BuildMenus();
    BuildActionMenu();
    BuildOptionsMenu();
    BuildTextMenu();
    BuildPasteTracking();
    // the review dialog signs the session's surgery reports through the tab
    SetSaveSignItem(CH_SUR, [](const std::string& ID, const std::string& ESCode) {
        // Looks the page up through the global at the time of the call instead of capturing it, so
        // with no page the call does nothing.
        if (frmSurgery) frmSurgery->SaveSignItem(ID, ESCode);
    });
    // after the page's own close: a session that timed out keeps or discards the report silently
    auto baseClose = OnClose;
    // The former handler is captured by value because this assignment replaces it. The rest runs
    // only after a timeout with a report still being written.
    OnClose = [this, baseClose](rtl::TObject* Sender, ui::TCloseAction& Action) {
        if (baseClose) baseClose(Sender, Action);
        if (!TimedOut() || FEditingIndex < 0) return;
        Guarded([this] {
            // AllowContextChange passes this flag on, so it is set before anything is saved or
            // deleted.
            FSilent = true;
            const int ien = rtl::StrToIntDef(Piece((*lstNotes->Items())[FEditingIndex], '^', 1), 0);
            bool saved = false;
            // With text the report is saved. Without text it is deleted on the host, but only if
            // LastSaveClean denies a clean save and the lock is granted; if either condition
            // fails, the host's copy stays as it is.
            if (HoldsText(memNewNote->Text())) {
                SaveCurrentNote(saved);
            } else if (!LastSaveClean(ien)) {
                std::string error;
                if (LockDocument(ien, error)) {
                    TActionRec sts;
                    DeleteDocument(sts, ien, "");
                    UnlockDocument(ien);
                }
            }
        });
    };
}

TfrmSurgery::~TfrmSurgery() {
    *FAlive = false;
    SetSaveSignItem(CH_SUR, nullptr);
    // The case objects hang on the nodes, so they are released while the tree still has its nodes.
    KillCaseTreeObjects(tvSurgery);
    // the shared image lists may go before the page
    tvSurgery->SetImages(nullptr);
    tvSurgery->SetStateImages(nullptr);
    // Cleared only if it still points here, so destroying an older page doesn't wipe out the
    // pointer to a newer one.
    if (frmSurgery == this) frmSurgery = nullptr;
}

// Wraps the event handlers. A throw ends the handler midway: what it did until then stays, except
// what a TScopeExit puts back, such as uChanging or the status text. Without an Application object
// the exception is dropped silently.
void TfrmSurgery::Guarded(const std::function<void()>& Handler) {
    try {
        Handler();
    } catch (...) {
        // a server error ends the operation; the tab stays usable
        if (ui::Application) ui::Application->HandleException(this);
    }
}

// The page owns the item, whatever its Parent. A null Name leaves it unnamed, as for the
// separators, whose caption is "-". The view items carry their view code in Tag, where
// mnuViewClick reads it.
ui::TMenuItem* TfrmSurgery::AddItem(ui::TMenuItem* Parent, const char* Name, const std::string& Caption, int Tag) {
    auto* item = rtl::Create<ui::TMenuItem>(this);
    if (Name) item->SetName(Name);
    item->SetCaption(Caption);
    item->SetTag(Tag);
    Parent->Add(item);
    return item;
}

void TfrmSurgery::BuildControls() {
    pnlLeft->SetBevelOuter(ui::bvNone);
    pnlRight->SetBevelOuter(ui::bvNone);
    lblCases = rtl::Create<TQZ508StaticText>(this);
    lblCases->SetName("lblCases");
    lblCases->SetParent(pnlLeft);
    lblCases->SetAlign(ui::alTop);
    lblCases->SetCaption("Last 100 Surgery Cases");
    lstNotes = rtl::Create<TQBListBox>(this);
    lstNotes->SetName("lstNotes");
    lstNotes->SetParent(pnlLeft);
    // Hidden, the list serves as a store: code reads an item's full '^' line through Items(), and
    // piece 1 of that line is the report's number.
    lstNotes->SetVisible(false);
    lstNotes->SetPieces("2,3");
    frmDrawers = rtl::Create<TfrmDrawers>(this, pnlLeft, TDrawers{}, TDrawers{});
    frmDrawers->SetAlign(ui::alBottom);
    frmDrawers->SetDefTempPiece(1);
    splDrawers = rtl::Create<ui::TSplitter>(this);
    splDrawers->SetName("splDrawers");
    splDrawers->SetParent(pnlLeft);
    splDrawers->SetAlign(ui::alBottom);
    splDrawers->SetVisible(false);
    frmDrawers->SetSplitter(splDrawers);
    frmDrawers->SetVisible(false);
    tvSurgery = rtl::Create<TQBTreeView>(this);
    tvSurgery->SetName("tvSurgery");
    tvSurgery->SetParent(pnlLeft);
    tvSurgery->SetAlign(ui::alClient);
    tvSurgery->SetCaption(lblCases->Caption());
    tvSurgery->SetReadOnly(true);
    // The selected node stays marked when the focus moves to the report text, so the reader still
    // sees which entry is shown.
    tvSurgery->SetHideSelection(false);
    tvSurgery->SetNodePiece(0);
    tvSurgery->SetShortNodeCaptions(true);
    TdmodShared& shared = EnsureShared();
    tvSurgery->SetImages(shared.imgSurgery());
    tvSurgery->SetStateImages(shared.imgImages());
    imgLblSurgery = rtl::Create<TQZ508ImageListLabeler>(this);
    imgLblSurgery->SetName("imgLblSurgery");
    imgLblSurgery->SetRemoteLabeler(shared.imgLblSurgery());
    imgLblSurgery->Components()->Add()->SetComponent(tvSurgery);
    // The flag is tested here and again in tvSurgeryChange, because that method is also called
    // directly and not just by this event.
    tvSurgery->OnChange = [this](rtl::TObject*, ui::TTreeNode* Node) {
        if (uChanging) return;
        Guarded([&] { tvSurgeryChange(Node); });
    };
    tvSurgery->OnExpanded = [this](rtl::TObject*, ui::TTreeNode* Node) {
        if (!Node) return;
        // Only the three shut icons have an open partner. For another icon, such as one already
        // open, the result is -1 and the node keeps its look.
        const int open = Node->ImageIndex() == IMG_SURG_GROUP_SHUT       ? IMG_SURG_GROUP_OPEN
                         : Node->ImageIndex() == IMG_SURG_CASE_SHUT      ? IMG_SURG_CASE_OPEN
                         : Node->ImageIndex() == IMG_SURG_NON_OR_CASE_SHUT ? IMG_SURG_NON_OR_CASE_OPEN
                                                                           : -1;
        if (open >= 0) {
            Node->SetImageIndex(open);
            // The tree draws a selected node with its selected index, so both indexes change
            // together; otherwise the icon would switch back when the node is selected.
            Node->SetSelectedIndex(open);
        }
        // a deep node opened pushes the tree sideways: back to its left edge
        tvSurgery->SetHorzScrollPos(0);
    };
    // The reverse mapping of the expand handler: a group, case or non-OR case opened and closed
    // again gets back the icon it started with.
    tvSurgery->OnCollapsed = [](rtl::TObject*, ui::TTreeNode* Node) {
        if (!Node) return;
        const int shut = Node->ImageIndex() == IMG_SURG_GROUP_OPEN       ? IMG_SURG_GROUP_SHUT
                         : Node->ImageIndex() == IMG_SURG_CASE_OPEN      ? IMG_SURG_CASE_SHUT
                         : Node->ImageIndex() == IMG_SURG_NON_OR_CASE_OPEN ? IMG_SURG_NON_OR_CASE_SHUT
                                                                           : -1;
        if (shut >= 0) {
            Node->SetImageIndex(shut);
            Node->SetSelectedIndex(shut);
        }
    };

    pnlRead = rtl::Create<ui::TPanel>(this);
    pnlRead->SetName("pnlRead");
    pnlRead->SetParent(pnlRight);
    pnlRead->SetCaption("");
    pnlRead->SetBevelOuter(ui::bvNone);
    pnlRead->SetAlign(ui::alClient);
    lblTitle = rtl::Create<TQZ508StaticText>(this);
    lblTitle->SetName("lblTitle");
    lblTitle->SetParent(pnlRead);
    lblTitle->SetAlign(ui::alTop);
    // Stands until the first load blanks it or a selection puts its own title there.
    lblTitle->SetCaption("No Surgery Cases Found");
    lblTitle->SetHint(lblTitle->Caption());
    memSurgery = rtl::Create<ui::TRichEdit>(this);
    memSurgery->SetName("memSurgery");
    memSurgery->SetParent(pnlRead);
    memSurgery->SetAlign(ui::alClient);
    memSurgery->SetPlainText(true);
    memSurgery->SetReadOnly(true);
    // Together with the fixed-pitch font this keeps text columns aligned: a long line isn't broken
    // but reached with the horizontal scroll bar.
    memSurgery->SetWordWrap(false);
    memSurgery->SetScrollBars(ui::ssBoth);
    memSurgery->Font()->SetName("Courier New");
    ReadOnlyMonitor = rtl::Create<TCopyPasteDetails>(this);
    ReadOnlyMonitor->SetName("ReadOnlyMonitor");
    ReadOnlyMonitor->SetParent(pnlRead);
    ReadOnlyMonitor->SetAlign(ui::alBottom);
    ReadOnlyMonitor->SetVisible(false);
    AttachReadOnlyMonitor(ReadOnlyMonitor, memSurgery);

    memVOKShow = rtl::Create<ui::TRichEdit>(this);
    memVOKShow->SetName("memVOKShow");
    memVOKShow->SetParent(pnlRight);
    memVOKShow->SetAlign(ui::alBottom);
    memVOKShow->SetHeight(80);
    memVOKShow->SetReadOnly(true);
    memVOKShow->SetPlainText(true);
    memVOKShow->SetTabStop(false);
    memVOKShow->Lines()->Add("<No encounter information entered>");
    // This panel and sptVert are shown and hidden as a pair; a splitter left alone would have
    // nothing to resize.
    memVOKShow->SetVisible(false);
    sptVert = rtl::Create<TQBSplitter>(this);
    sptVert->SetName("sptVert");
    sptVert->SetParent(pnlRight);
    sptVert->SetAlign(ui::alBottom);
    sptVert->SetHeight(3);
    sptVert->SetVisible(false);
}

void TfrmSurgery::BuildMenus() {
    mnuSurgery = rtl::Create<ui::TMainMenu>(this);
    mnuSurgery->SetName("mnuSurgery");
    mnuView = AddItem(mnuSurgery->Items(), "mnuView", "&View");
    mnuView->SetGroupIndex(3);  // stands in for the main window's View menu
    mnuViewChart = AddPageChartTabMenu(this, mnuView,
                                       {&mnuChartCover, &mnuChartProbs, &mnuChartMeds, &mnuChartOrders, &mnuChartNotes,
                                        &mnuChartCslts, &mnuChartSurgery, &mnuChartDCSumm, &mnuChartLabs, &mnuChartReports});
    mnuViewInformation = AddItem(mnuView, "mnuViewInformation", "Information");
    // A submenu's own click comes as it opens, so the items are enabled afresh at that moment. Tag
    // tells the frame which information is meant, and without a chart frame all of them are
    // disabled.
    mnuViewInformation->OnClick = [this](rtl::TObject*) {
        IChartFrame* frame = ChartFrame();
        for (int i = 0; i < mnuViewInformation->Count(); ++i) {
            ui::TMenuItem* item = mnuViewInformation->Items(i);
            item->SetEnabled(frame && frame->InformationEnabled(static_cast<int>(item->Tag())));
        }
    };
    AddInformationItems(this, mnuViewInformation,
                        {&mnuViewDemo, &mnuViewVisits, &mnuViewPrimaryCare, &mnuViewMyTarvolin, &mnuInsurance,
                         &mnuViewFlags, &mnuViewRemoteData, &mnuViewReminders, &mnuViewPostings},
                        [this](rtl::TObject* Sender) {
                            Guarded([Sender] {
                                if (IChartFrame* frame = ChartFrame()) frame->ViewInfoClick(Sender);
                            });
                        });
    AddItem(mnuView, nullptr, "-");
    // One handler serves the View menu and the tree popup. mnuViewClick tells the choice from the
    // sender's Tag, so a new item must carry its view code there and needs a branch in that
    // method's switch.
    auto view = [this](rtl::TObject* Sender) { Guarded([&] { mnuViewClick(Sender); }); };
    mnuViewAll = AddItem(mnuView, "mnuViewAll", "&All Cases", SR_ALL);
    mnuViewUnsigned = AddItem(mnuView, "mnuViewUnsigned", "&Unsigned Notes", SR_UNSIGNED);
    mnuViewUncosigned = AddItem(mnuView, "mnuViewUncosigned", "Un&cosigned Notes", SR_UNCOSIGNED);
    mnuViewBySurgeon = AddItem(mnuView, "mnuViewBySurgeon", "Cases by &Surgeon", SR_BY_SURGEON);
    mnuViewByDate = AddItem(mnuView, "mnuViewByDate", "Cases by Date &Range", SR_BY_DATE);
    mnuViewCustom = AddItem(mnuView, "mnuViewCustom", "Custo&m View", SR_CUSTOM);
    for (ui::TMenuItem* item : {mnuViewAll, mnuViewUnsigned, mnuViewUncosigned, mnuViewBySurgeon, mnuViewByDate,
                                mnuViewCustom})
        item->OnClick = view;
    // Hiding an item doesn't switch it off, so these are disabled as well. mnuViewClick has no
    // branch for their codes and would load nothing.
    for (ui::TMenuItem* item : {mnuViewUnsigned, mnuViewUncosigned, mnuViewBySurgeon}) {
        item->SetVisible(false);
        item->SetEnabled(false);
    }
    mnuViewByDate->SetVisible(false);
    AddItem(mnuView, nullptr, "-");
    mnuViewSaveAsDefault = AddItem(mnuView, "mnuViewSaveAsDefault", "Sa&ve as Default View");
    mnuViewSaveAsDefault->OnClick = [this](rtl::TObject*) { Guarded([&] { mnuViewSaveAsDefaultClick(); }); };
    mnuViewReturntoDefault = AddItem(mnuView, "mnuViewReturntoDefault", "Return to De&fault View");
    mnuViewReturntoDefault->OnClick = [this](rtl::TObject*) { Guarded([&] { mnuViewReturnToDefaultClick(); }); };
    AddItem(mnuView, nullptr, "-");
    mnuViewDetail = AddItem(mnuView, "mnuViewDetail", "&Details");
    mnuViewDetail->OnClick = [this](rtl::TObject*) { Guarded([&] { mnuViewDetailClick(); }); };
    AddItem(mnuView, nullptr, "-");
    mnuIconLegend = AddItem(mnuView, "mnuIconLegend", "Icon Legend");
    mnuIconLegend->OnClick = [](rtl::TObject*) { ShowIconLegend(ilSurgery); };

    popNoteList = rtl::Create<ui::TPopupMenu>(this);
    popNoteList->SetName("popNoteList");
    ui::TMenuItem* pop = popNoteList->Items();
    popNoteListAll = AddItem(pop, "popNoteListAll", "&All cases", SR_ALL);
    popNoteListSigned = nullptr;
    popNoteListUnsigned = AddItem(pop, "popNoteListUnsigned", "&Unsigned Notes", SR_UNSIGNED);
    popNoteListUncosigned = AddItem(pop, "popNoteListUncosigned", "Un&cosigned Notes", SR_UNCOSIGNED);
    popNoteListBySurgeon = AddItem(pop, "popNoteListBySurgeon", "Cases by &Surgeon", SR_BY_SURGEON);
    popNoteListByDate = AddItem(pop, "popNoteListByDate", "Cases by Date &Range", SR_BY_DATE);
    popNoteListCustom = AddItem(pop, "popNoteListCustom", "Cus&tom List", SR_CUSTOM);
    for (ui::TMenuItem* item : {popNoteListAll, popNoteListUnsigned, popNoteListUncosigned, popNoteListBySurgeon,
                                popNoteListByDate, popNoteListCustom})
        item->OnClick = view;
    for (ui::TMenuItem* item : {popNoteListUnsigned, popNoteListUncosigned, popNoteListBySurgeon}) {
        item->SetVisible(false);
        item->SetEnabled(false);
    }
    popNoteListByDate->SetEnabled(false);
    popNoteListSep = AddItem(pop, nullptr, "-");
    // Unlike the view items, these are told apart by comparing Sender with the member pointers, so
    // they carry no code of their own.
    auto expand = [this](rtl::TObject* Sender) { Guarded([&] { popNoteListClick(Sender); }); };
    popNoteListExpandSelected = AddItem(pop, "popNoteListExpandSelected", "&Expand Selected");
    popNoteListExpandAll = AddItem(pop, "popNoteListExpandAll", "E&xpand All");
    popNoteListCollapseSelected = AddItem(pop, "popNoteListCollapseSelected", "C&ollapse Selected");
    popNoteListCollapseAll = AddItem(pop, "popNoteListCollapseAll", "Co&llapse All");
    for (ui::TMenuItem* item :
         {popNoteListExpandSelected, popNoteListExpandAll, popNoteListCollapseSelected, popNoteListCollapseAll})
        item->OnClick = expand;
    // The tree and the label above it share this popup. The expand and collapse commands appear
    // only when it was opened on the tree, and the two "Selected" ones work only on a node with
    // children.
    popNoteList->OnPopup = [this](rtl::TObject*) {
        const bool onTree = popNoteList->PopupComponent() == tvSurgery;
        const bool children = tvSurgery->Selected() && tvSurgery->Selected()->HasChildren();
        for (ui::TMenuItem* item :
             {popNoteListSep, popNoteListExpandSelected, popNoteListExpandAll, popNoteListCollapseSelected,
              popNoteListCollapseAll})
            item->SetVisible(onTree);
        popNoteListExpandSelected->SetEnabled(children);
        popNoteListCollapseSelected->SetEnabled(children);
    };
    tvSurgery->SetPopupMenu(popNoteList);
    lblCases->SetPopupMenu(popNoteList);
}

void TfrmSurgery::popNoteListClick(rtl::TObject* Sender) {
    ui::TTreeNode* selected = tvSurgery->Selected();
    if (Sender == popNoteListExpandAll) {
        tvSurgery->FullExpand();
    } else if (Sender == popNoteListCollapseAll) {
        // With nothing selected, folding the tree can't move the selection from a hidden child to
        // its parent. The top node is then selected once, and that change shows it.
        tvSurgery->SetSelected(nullptr);
        // Cleared by hand, since tvSurgeryChange returns at once for a null node and would leave
        // the old report's text standing.
        memSurgery->Clear();
        tvSurgery->FullCollapse();
        if (ui::TTreeNode* top = tvSurgery->Items()->GetFirstNode()) tvSurgery->SetSelected(top);
    } else if (Sender == popNoteListExpandSelected) {
        // Passing true opens the whole subtree, not just the next level. The test covers both no
        // selection and a node without children.
        if (selected && selected->HasChildren()) selected->Expand(true);
    } else if (Sender == popNoteListCollapseSelected) {
        if (selected && selected->HasChildren()) selected->Collapse(true);
    }
}

void TfrmSurgery::DisplayPage() {
    TfrmHSplit::DisplayPage();
    if (IChartFrame* frame = ChartFrame()) {
        frame->ShowChartTabMenus();
        for (int i = 0; i < mnuViewChart->Count(); ++i)
            mnuViewChart->Items(i)->SetVisible(frame->TabExists(static_cast<int>(mnuViewChart->Items(i)->Tag())));
        frame->EnablePrintFor(CT_SURGERY);
    }
    // The default view has to be read before the branches further down: when InitPage and
    // InitPatient are both true, SetViewContext would otherwise get an empty FDefaultContext.
    if (InitPage()) {
        FDefaultContext = GetCurrentSurgCaseContext();
        FCurrentContext = FDefaultContext;
        const bool spelling = SpellCheckAvailable();
        for (ui::TMenuItem* item : {popNoteMemoSpellSep, popNoteMemoSpell, popNoteMemoGrammar})
            item->SetVisible(spelling);
        // Multiplying by 1000 gives milliseconds: a setting of 180 becomes 180000. A negative
        // setting is raised to 0 first, because the cast to unsigned would turn it into a huge
        // interval.
        if (User) timAutoSave->SetInterval(static_cast<unsigned>(std::max(0, User->AutoSave())) * 1000u);
        SetEqualTabStops(memNewNote, 8);
        // a report's lines are written 79 columns wide
        LimitEditWidth(memNewNote, 79);
    }
    // A new patient gets the default view unless an alert opened the page; then
    // ProcessNotifications loads the alert's case alone. A display for none of these reasons
    // leaves the tree and the selection as they were.
    if (InitPatient() && CallingContext() != CC_NOTIFICATION) {
        Guarded([this] { SetViewContext(FDefaultContext); });
    } else if (CallingContext() == CC_INIT_PATIENT) {
        Guarded([this] { SetViewContext(FDefaultContext); });
    } else if (CallingContext() == CC_NOTIFICATION) {
        Guarded([this] { ProcessNotifications(); });
    }
}

// The tree's own caption repeats the label, so both are set here; changing just the label would
// leave the tree announcing a stale heading.
void TfrmSurgery::SetHeading(const std::string& Text) {
    lblCases->SetCaption(Text);
    tvSurgery->SetCaption(Text);
}

// MaxDocs 100 with Status "1" gives "Last 100 Surgery Cases", and MaxDocs 0 gives "All Surgery
// Cases". Status "5" adds the range: BeginDate "t-30" with no EndDate ends in "from T-30 to
// TODAY". An empty or non-numeric Status counts as 0, and other numbers give "Custom List".
std::string TfrmSurgery::SetSurgTreeLabel(const TSurgCaseContext& AContext) {
    std::string x = AContext.MaxDocs <= 0 ? "All " : "Last " + std::to_string(AContext.MaxDocs) + " ";
    switch (rtl::StrToIntDef(AContext.Status, 0)) {
    case 0:
    case 1: return x + "Surgery Cases";
    case 5: {
        std::string range;
        if (!AContext.BeginDate.empty())
            range = "from " + rtl::UpperCase(AContext.BeginDate) +
                    (AContext.EndDate.empty() ? " to TODAY" : " to " + rtl::UpperCase(AContext.EndDate));
        return x + "Surgery Cases " + range;
    }
    default: return "Custom List";
    }
}

void TfrmSurgery::SetViewContext(const TSurgCaseContext& AContext) {
    // Changing the view rebuilds lstNotes, which FEditingIndex points into, so the report being
    // written is saved first. If that fails, the view stays as it is and the writing goes on.
    if (FEditingIndex >= 0) {
        bool saved = false;
        SaveCurrentNote(saved);
        if (!saved) return;
    }
    FCurrentContext = AContext;
    SetEditingIndex(-1);
    tvSurgery->SetEnabled(true);
    pnlRead->BringToFront();
    uSurgeryContext = AContext;
    uSurgeryContext.Changed = true;
    // The page itself is no menu item, so mnuViewClick works out the view from the saved context
    // and opens no dialog.
    mnuViewClick(this);
}

void TfrmSurgery::mnuViewClick(rtl::TObject* Sender) {
    if (FEditingIndex >= 0) {
        bool saved = false;
        SaveCurrentNote(saved);
        if (!saved) return;
    }
    // Remembers the report shown so that LoadSurgeryCases can select it again in the new list. A
    // report node selected in the tree overrides this further down; piece 10 is filled for
    // reports.
    FLastNoteID = lstNotes->ItemIndex() >= 0 ? Piece((*lstNotes->Items())[lstNotes->ItemIndex()], '^', 1) : "";
    mnuViewDetail->SetChecked(false);
    const TSurgCaseContext saved = GetCurrentSurgCaseContext();
    StatusText("Retrieving surgery case list...");
    rtl::TScopeExit status([] { StatusText(""); });
    auto* item = dynamic_cast<ui::TMenuItem*>(Sender);
    if (item) {
        FViewContext = static_cast<int>(item->Tag());
    } else {
        const std::string joined =
            saved.BeginDate + saved.EndDate + saved.Status + saved.GroupBy + std::to_string(saved.MaxDocs);
        // With nothing saved the strings are empty and MaxDocs is 0, so the joined text is "0" and
        // all cases are shown. A saved Status "1" with MaxDocs 100 joins to "1100" and leads to
        // the custom view.
        FViewContext = joined != "0" ? SR_CUSTOM : SR_ALL;
    }
    if (ui::TTreeNode* node = tvSurgery->Selected(); node && !Piece(AsNode(node)->StringData(), '^', 10).empty())
        FLastNoteID = Piece(AsNode(node)->StringData(), '^', 1);
    switch (FViewContext) {
    case 0:
    case SR_ALL:
        // Both contexts are reset before loading, because LoadSurgeryCases takes dates, limit and
        // order from FCurrentContext while building and grouping the tree go by uSurgeryContext.
        FCurrentContext = TSurgCaseContext();
        uSurgeryContext = TSurgCaseContext();
        FCurrentContext.Status = std::to_string(FViewContext);
        LoadSurgeryCases();
        break;
    case SR_CUSTOM:
        // Cancel keeps the view the page shows
        if (item && !SelectSurgeryView(Font()->Size(), true, FCurrentContext, uSurgeryContext)) return;
        // By now uSurgeryContext holds the dialog's choice or, without a menu item, what
        // SetViewContext stored. Copying it field by field makes it the view the page shows.
        FCurrentContext.OpProc = uSurgeryContext.OpProc;
        FCurrentContext.BeginDate = uSurgeryContext.BeginDate;
        FCurrentContext.WQBeginDate = uSurgeryContext.WQBeginDate;
        FCurrentContext.EndDate = uSurgeryContext.EndDate;
        FCurrentContext.WQEndDate = uSurgeryContext.WQEndDate;
        FCurrentContext.MaxDocs = uSurgeryContext.MaxDocs;
        FCurrentContext.GroupBy = uSurgeryContext.GroupBy;
        FCurrentContext.TreeAscending = uSurgeryContext.TreeAscending;
        // Two dates force status "5", which makes SetSurgTreeLabel name the range. With just one
        // date, or none, the chosen status is kept.
        FCurrentContext.Status = FCurrentContext.WQBeginDate > 0 && FCurrentContext.WQEndDate > 0
                                     ? "5"
                                     : uSurgeryContext.Status;
        // Copied back so that the two contexts agree when the tree is built.
        uSurgeryContext.Status = FCurrentContext.Status;
        LoadSurgeryCases();
        break;
    default: break;
    }
    SetHeading(SetSurgTreeLabel(FCurrentContext));
}

// The case objects go first, since clearing the items removes the nodes that lead to them. Indexes
// into lstNotes are void afterwards, so a report being written must be saved or given up before
// this.
void TfrmSurgery::ClearTree() {
    KillCaseTreeObjects(tvSurgery);
    tvSurgery->Items()->Clear();
    lstNotes->Clear();
}

void TfrmSurgery::UpdateTreeView() {
    // The exit sets the flag to false, not back to its former value. A guard set by the caller
    // would end here, so the caller has to set it anew if it goes on changing the tree.
    uChanging = true;
    rtl::TScopeExit done([this] { uChanging = false; });
    tvSurgery->Items()->BeginUpdate();
    // Scope exits run in reverse order: EndUpdate comes first, and changes it may raise are still
    // muted.
    rtl::TScopeExit update([this] { tvSurgery->Items()->EndUpdate(); });
    // A filled piece 10 marks a report. Those lines go into lstNotes as well, while cases and
    // groups exist only as tree nodes.
    for (int i = 0; i < FCaseList->Count(); ++i)
        if (!Piece(FCaseList->LineRef(i), '^', 10).empty()) lstNotes->Items()->Add(FCaseList->LineRef(i));
    BuildCaseTree(FCaseList.get(), "0", tvSurgery, uSurgeryContext, nullptr);
}

// Matches piece 1 of the node's data. An ID that is no longer in the tree leaves the selection
// unchanged, which is how LoadSurgeryCases notices that it needs a fallback.
void TfrmSurgery::SelectNodeByID(const std::string& ID) {
    if (ID.empty()) return;
    if (ui::TTreeNode* node = tvSurgery->FindPieceNode(ID, 1, '\0', nullptr)) tvSurgery->SetSelected(node);
}

void TfrmSurgery::LoadSurgeryCases() {
    FCaseList->Clear();
    {
        // Emptying the tree moves the selection. Muted, it doesn't start showing nodes that are
        // about to go.
        uChanging = true;
        rtl::TScopeExit done([this] { uChanging = false; });
        ClearTree();
        memSurgery->Clear();
        lblTitle->SetCaption("");
        lblTitle->SetHint("");
        memVOKShow->SetVisible(false);
        sptVert->SetVisible(false);
        rtl::TStringList cases;
        const TSurgCaseContext& c = FCurrentContext;
        GetSurgCaseList(&cases, c.WQBeginDate, c.WQEndDate, 1, c.MaxDocs);
        // The host's lines aren't put in the tree directly: they are first turned into tree lines
        // in FCaseList, which UpdateTreeView then reads.
        CreateListItemsForCaseTree(FCaseList.get(), &cases, 1, c.TreeAscending, c.GroupBy);
    }
    UpdateTreeView();
    // Set again because UpdateTreeView has just cleared it, and the selections below must not each
    // fetch a report.
    uChanging = true;
    {
        rtl::TScopeExit done([this] { uChanging = false; });
        SelectNodeByID(FLastNoteID);
        if (!tvSurgery->Selected()) {
            // With grouping, the top nodes are opened one level and selected in turn, so the last
            // group ends up selected.
            if (!uSurgeryContext.GroupBy.empty()) {
                for (ui::TTreeNode* n = tvSurgery->Items()->GetFirstNode(); n; n = n->getNextSibling()) {
                    n->Expand(false);
                    tvSurgery->SetSelected(n);
                }
            } else if (ui::TTreeNode* top = tvSurgery->FindPieceNode("1", 1, '\0', nullptr)) {
                // Without grouping, the first entry under the node with ID "1" is chosen, or that
                // node itself if it has no children.
                tvSurgery->SetSelected(top->getFirstChild() ? top->getFirstChild() : top);
            }
        }
        memSurgery->Clear();
        // This can take nodes out of the tree, so the selection is read afresh below instead of
        // being kept in a variable.
        RemoveParentsWithNoChildren(tvSurgery, uSurgeryContext);
    }
    SetHeading(SetSurgTreeLabel(FCurrentContext));
    tvSurgery->SetTopItem(tvSurgery->Items()->GetFirstNode());
    // The selections above were muted, so the result is shown here with a single call. An empty
    // tree passes null, which the method ignores.
    tvSurgeryChange(tvSurgery->Selected());
}

void TfrmSurgery::EnableDisableMenus(bool IsDocument) {
    // hidden, the item still answers Ctrl+Shift+N while a case is shown: the one way to a new report
    mnuActNew->SetEnabled(!IsDocument && tvSurgery->Selected() && !IsGroupNode(tvSurgery->Selected()));
    mnuActAddIDEntry->SetEnabled(false);
    mnuActDetachFromIDParent->SetEnabled(false);
    // Switches the whole group on for a report. lstNotesClick calls this first and then narrows
    // it, since details, title change and boilerplate depend on whether the report is being
    // written; in the other order its settings would be lost.
    for (ui::TMenuItem* item :
         {mnuActAddend, mnuActEdit, mnuActDelete, mnuActSign, mnuActSignList, mnuActSave, mnuActIdentifyAddlSigners,
          mnuActChange, mnuActLoadBoiler, popNoteMemoAddend, popNoteMemoEdit, popNoteMemoDelete, popNoteMemoSign,
          popNoteMemoSignList, popNoteMemoSave, popNoteMemoAddlSign, mnuViewDetail})
        item->SetEnabled(IsDocument);
    // The two template commands need a report and also a template selected in the drawer.
    const bool template_ = IsDocument && frmDrawers->tvTemplates()->Selected();
    popNoteMemoPreview->SetEnabled(template_);
    popNoteMemoInsTemplate->SetEnabled(template_);
    if (!IsDocument) mnuViewDetail->SetChecked(false);
    if (IChartFrame* frame = ChartFrame()) {
        if (IsDocument)
            frame->EnablePrintFor(CT_SURGERY);
        else
            frame->DisablePrint();
    }
}

void TfrmSurgery::tvSurgeryChange(ui::TTreeNode* Node) {
    if (uChanging || !Node) return;
    // Lets waiting events run before the host is asked, and they may move the selection. The
    // handler goes on only if Node is still the selected one, so moving quickly through the tree
    // doesn't fetch a report at each stop.
    if (ui::Application) ui::Application->ProcessMessages();
    if (!*FAlive || Node != tvSurgery->Selected()) return;
    memSurgery->Clear();
    popNoteListExpandSelected->SetEnabled(Node->HasChildren());
    popNoteListCollapseSelected->SetEnabled(Node->HasChildren());
    if (IsGroupNode(Node)) {
        lblTitle->SetCaption("");
        lblTitle->SetHint("");
        ShowWriting(false);
        memVOKShow->SetVisible(false);
        sptVert->SetVisible(false);
        ShowDrawers({odTemplates}, {odTemplates});
        cmdVOK->SetVisible(false);
        lstNotes->SetItemIndex(-1);
        EnableDisableMenus(false);
    } else {
        StatusText("Retrieving selected surgery report...");
        ui::Screen->SetCursor(ui::crHourGlass);
        // Runs on leaving the block even when a host call throws, since the exception is caught
        // further out in Guarded. The wait cursor and the status text can't get stuck.
        rtl::TScopeExit status([] {
            ui::Screen->SetCursor(ui::crDefault);
            StatusText("");
        });
        ShowWriting(false);
        const TCaseTreeObject* obj = CaseTreeObject(Node);
        // A filled PkgRef marks a report. Without it the node is a case, which has a title but no
        // text, so memSurgery stays as empty as it was made above.
        if (obj && !obj->PkgRef.empty()) {
            EnableDisableMenus(true);
            lstNotes->SelectByID(obj->DocID);
            lstNotesClick();
        } else {
            // Turns off the report commands but leaves New enabled, because a case is selected and
            // a new report belongs to a case.
            EnableDisableMenus(false);
            lblTitle->SetCaption(MakeSurgeryCaseDisplayText(AsNode(Node)->StringData()));
            lblTitle->SetHint(lblTitle->Caption());
            NotifyOtherApps("RPT", "SUR^" + Piece(AsNode(Node)->StringData(), '^', 1));
            lstNotes->SetItemIndex(-1);
        }
        memSurgery->SetSelStart(0);
    }
    // Needed for groups and cases too: they set ItemIndex to -1, and DisplayVOK then hides the
    // encounter panel of the report shown before.
    DisplayVOK();
    tvSurgery->SetHorzScrollPos(0);
}

void TfrmSurgery::lstNotesClick() {
    const int index = lstNotes->ItemIndex();
    if (index < 0) return;
    const std::string line = (*lstNotes->Items())[index];
    // a report shown, also one put in the tree by the page itself while its change handler waited
    EnableDisableMenus(true);
    // The report being written is shown from the editor and not read from the host, which would
    // lose text not yet saved.
    if (index == FEditingIndex) {
        ShowWriting(true);
        mnuViewDetail->SetEnabled(false);
        mnuActChange->SetEnabled(true);
        mnuActLoadBoiler->SetEnabled(true);
        if (TCopyEditMonitor* monitor = NewEditMonitor->EditMonitor()) monitor->LoadPasteText();
        DisplayVOK();
        std::string event = "DNX^" + Piece(line, '^', 1);
        // Piece 10 of the event comes from piece 11 of the line. For report 512 with A in that
        // piece the event is "DNX^512^^^^^^^^A"; pieces 3 to 9 stay empty.
        SetPiece(event, '^', 10, Piece(line, '^', 11));
        NotifyOtherApps("RPT", event);
        return;
    }
    const int ien = rtl::StrToIntDef(Piece(line, '^', 1), 0);
    StatusText("Retrieving selected surgery report...");
    rtl::TScopeExit status([] { StatusText(""); });
    ShowWriting(false);
    lblTitle->SetCaption(MakeSurgeryReportDisplayText(line));
    lblTitle->SetHint(lblTitle->Caption());
    rtl::TStringList text;
    LoadSurgReportText(&text, ien);
    memSurgery->Lines()->Assign(&text);
    memSurgery->SetSelStart(0);
    // The reverse of the editing branch: a stored report offers its details, but not the change
    // and boilerplate commands, which act on the editor.
    mnuViewDetail->SetEnabled(true);
    mnuViewDetail->SetChecked(false);
    mnuActChange->SetEnabled(false);
    mnuActLoadBoiler->SetEnabled(false);
    LoadReadOnlyPastes(ReadOnlyMonitor, ien);
    DisplayVOK();
    std::string event = "DNX^" + Piece(line, '^', 1);
    SetPiece(event, '^', 10, Piece(line, '^', 11));
    NotifyOtherApps("RPT", event);
}

// Toggles between a report's text and its details in the same memo. The check mark holds the
// state, so code that shows a report's text has to clear it, as lstNotesClick does.
void TfrmSurgery::mnuViewDetailClick() {
    ui::TTreeNode* node = tvSurgery->Selected();
    if (!node) return;
    const int image = node->ImageIndex();
    // Leaves groups and cases alone, judged by icon as in IsGroupNode: just the icons between
    // these two ranges belong to nodes that have details.
    if ((image >= IMG_SURG_TOP_LEVEL && image <= IMG_SURG_CASE_OPEN) || image >= IMG_SURG_NON_OR_CASE_EMPTY) return;
    mnuViewDetail->SetChecked(!mnuViewDetail->Checked());
    if (mnuViewDetail->Checked()) {
        StatusText("Retrieving selected surgery report details...");
        rtl::TScopeExit status([] { StatusText(""); });
        pnlRead->BringToFront();
        rtl::TStringList detail;
        LoadSurgReportDetail(&detail, rtl::StrToIntDef(Piece(AsNode(node)->StringData(), '^', 1), 0));
        memSurgery->Lines()->Assign(&detail);
        memSurgery->SetSelStart(0);
    } else {
        // The details replaced the text in the memo, so going back runs the change handler, which
        // fetches the report again.
        tvSurgeryChange(node);
    }
}

void TfrmSurgery::ShowDrawers(const TDrawers& Enabled, const TDrawers& Shown) {
    frmDrawers->SetVisible(true);
    frmDrawers->DisplayDrawers(true, Enabled, Shown);
    // drawers chosen while the form was hidden get their heights now
    frmDrawers->ResizeToVisible();
}

// Shows the encounter data of the report at ItemIndex: from uVOKEdit while it is being written,
// otherwise read through ReadNoteEncounter into uVOKShow. With no report selected, panel and
// drawers are hidden.
void TfrmSurgery::DisplayVOK() {
    memVOKShow->Clear();
    auto show = [this](bool Visible) {
        memVOKShow->SetVisible(Visible);
        sptVert->SetVisible(Visible);
        // Both controls are aligned to the bottom, so their positions decide which is on top. With
        // the panel at 400 and a splitter 3 high, the splitter goes to 397, just above it.
        if (Visible) sptVert->SetTop(memVOKShow->Top() - sptVert->Height());
    };
    const int index = lstNotes->ItemIndex();
    if (index < 0) {
        frmDrawers->SetVisible(false);
        return show(false);
    }
    rtl::TStringList lines;
    if (index == FEditingIndex) {
        uVOKEdit->AddStrData(&lines);
        // Taken before the vitals are added, because they don't count as encounter information.
        // With no encounter data and two lines of vitals, the panel shows three lines and the
        // first is the placeholder.
        const bool noData = lines.Count() == 0;
        rtl::TStringList vitals;
        GetVitalsFromDate(&vitals, *uVOKEdit);
        uVOKEdit->AddVitalData(&vitals, &lines);
        ShowVOKButtons(true);
        // The panel also appears without a single line while the encounter button is enabled; the
        // placeholder then tells the user that nothing has been entered.
        const bool visible = cmdVOK->Enabled() || lines.Count() > 0;
        if (noData && visible) lines.Insert(0, "<No encounter information entered>");
        TDrawers drawers{odTemplates};
        if (InteractiveRemindersActive()) drawers.insert(odReminders);
        // The sets differ on purpose: drawers says what is shown, enabled what can be opened. With
        // reminders active but the status rsNone, their drawer is visible but disabled.
        TDrawers enabled{odTemplates};
        if (drawers.count(odReminders) && GetReminderStatus() != rsNone) enabled.insert(odReminders);
        ShowDrawers(enabled, drawers);
        memVOKShow->Lines()->Assign(&lines);
        memVOKShow->SetSelStart(0);
        return show(visible);
    }
    ShowVOKButtons(false);
    ShowDrawers({odTemplates}, {odTemplates});
    // A failed read or an empty list hides the panel. If there are lines but noData is still true,
    // the placeholder goes on top of them.
    bool noData = true;
    if (!ReadNoteEncounter((*lstNotes->Items())[index], *uVOKShow, uVOKEdit.get(), &lines, noData) ||
        lines.Count() == 0)
        return show(false);
    if (noData) lines.Insert(0, "<No encounter information entered>");
    memVOKShow->Lines()->Assign(&lines);
    memVOKShow->SetSelStart(0);
    show(true);
}

// Replaces the tree by the one case the alert names and selects its report. As with a change of
// view, a report being written is saved first, and a failed save leaves the alert unprocessed.
void TfrmSurgery::ProcessNotifications() {
    if (!Notifications || !Notifications->Active()) return;
    if (FEditingIndex >= 0) {
        bool saved = false;
        SaveCurrentNote(saved);
        if (!saved) return;
    }
    SetHeading(Notifications->Text());
    SetEditingIndex(-1);
    tvSurgery->SetEnabled(true);
    pnlRead->BringToFront();
    const std::string data = Notifications->AlertData();
    // A missing or non-numeric first piece becomes 0, which is taken as an alert without a usable
    // report.
    const int ien = rtl::StrToIntDef(Piece(data, '^', 1), 0);
    if (ien == 0) {
        InfoBox("There is insufficient information to process this alert.\r\nEither the alert has already been "
                "deleted, or it contained invalid data.\r\n\r\nClick the NEXT button if you wish to continue "
                "processing more alerts.",
                "Unable to Process Alert", ui::MB_OK | ui::MB_ICONERROR);
        return;
    }
    {
        // The same steps as in LoadSurgeryCases, with the list fetched for one report. The block
        // ends before UpdateTreeView, which sets and clears the flag itself.
        uChanging = true;
        rtl::TScopeExit done([this] { uChanging = false; });
        FCaseList->Clear();
        ClearTree();
        rtl::TStringList lines;
        GetSingleCaseListItemWithDocs(&lines, ien);
        CreateListItemsForCaseTree(FCaseList.get(), &lines, 1, FCurrentContext.TreeAscending, FCurrentContext.GroupBy);
    }
    UpdateTreeView();
    {
        uChanging = true;
        rtl::TScopeExit done([this] { uChanging = false; });
        // Selected while muted and then shown by the direct call below, so the report is fetched
        // once.
        SelectNodeByID(std::to_string(ien));
    }
    tvSurgeryChange(tvSurgery->Selected());
    const std::string xqaid = Piece(Notifications->RecordID(), '^', 2);
    // rfind with position 0 tests only the start of the text: "DNXADD;512" matches, "XDNXADD"
    // doesn't. Alerts of these two kinds are deleted once their report has been shown; others
    // aren't touched here.
    if (xqaid.rfind("DNXADD", 0) == 0 || xqaid.rfind("DNXID", 0) == 0) Notifications->Delete();
}

void TfrmSurgery::RequestPrint() {
    // Printing goes by the report's number on the host, so the text in the editor is saved first.
    // A report being written but not selected doesn't hold up printing another.
    if (FEditingIndex >= 0 && lstNotes->ItemIndex() == FEditingIndex) {
        bool saved = false;
        SaveCurrentNote(saved);
        if (!saved) return;
    }
    // Read after the save, so that the line as it then stands supplies the number. No selection
    // gives 0, and a number below 0 belongs to a report not yet saved; both end in a message.
    const int index = lstNotes->ItemIndex();
    const int ien = index >= 0 ? rtl::StrToIntDef(Piece((*lstNotes->Items())[index], '^', 1), 0) : 0;
    if (ien > 0) {
        PrintNote(ien, MakeNoteDisplayText((*lstNotes->Items())[index]), false);
    } else if (ien == 0) {
        InfoBox("No surgery report is currently selected.", "No Report Selected", ui::MB_OK | ui::MB_ICONWARNING);
    } else {
        InfoBox("This surgery report may not be printed until it is saved", "Save Surgery Report",
                ui::MB_OK | ui::MB_ICONWARNING);
    }
}

void TfrmSurgery::mnuViewSaveAsDefaultClick() {
    if (InfoBox("Replace current defaults?", "Confirmation", ui::MB_YESNO | ui::MB_ICONQUESTION) != ui::IDYES) return;
    // Both copies have to change: mnuViewClick consults the saved context when no menu item was
    // clicked, and Return to Default View starts from FDefaultContext.
    SaveCurrentSurgCaseContext(FCurrentContext);
    FDefaultContext = FCurrentContext;
    SetHeading("Default List");
}

void TfrmSurgery::mnuViewReturnToDefaultClick() { SetViewContext(FDefaultContext); }

bool TfrmSurgery::AllowContextChange(std::string& WhyNot) {
    // The list needs one element type, hence the cast of the replace dialog to its base. An open
    // search window would otherwise outlast the text it works on.
    for (ui::TFindDialog* dialog : {dlgFindText, static_cast<ui::TFindDialog*>(dlgReplaceText)})
        if (dialog->Showing()) dialog->CloseDialog();
    bool result = TfrmHSplit::AllowContextChange(WhyNot);
    IChartFrame* frame = ChartFrame();
    // a change driven from outside only asks what would be lost
    const bool askMode = frame && frame->CCOWDrivenChange();
    // A template or encounter dialog may be in front of the page. Its callback is filled only in
    // that case; an empty one means there is nothing of that kind to close.
    ui::TCustomForm* active = ui::Screen ? ui::Screen->ActiveForm() : nullptr;
    std::function<void()> cancelTemplate, closeEncounter;
    if (auto* dialog = dynamic_cast<TfrmTemplateDialog*>(active))
        cancelTemplate = [dialog] { dialog->SetModalResult(ui::mrCancel); };
    if (auto* dialog = dynamic_cast<TfrmEncounterFrame*>(active))
        closeEncounter = [dialog] {
            // The two flags are set before Close, so that the dialog's closing code finds them.
            dialog->SetCancel(true);
            dialog->SetAbort(false);
            dialog->Close();
        };
    std::function<bool()> saveWriting;
    // Stays empty when nothing is being written. Otherwise it returns whether the save succeeded,
    // so the shared routine can tell a failed save from a finished one.
    if (FEditingIndex >= 0)
        saveWriting = [this] {
            bool saved = false;
            SaveCurrentNote(saved);
            return saved;
        };
    // The warning follows the editor's content, as the timeout handling does: text is kept as an
    // unsigned report, an empty report is deleted.
    const std::string loss = HoldsText(memNewNote->Text())
                                 ? "A report in progress will be saved as unsigned.  "
                                 : "An empty report in progress will be deleted.  ";
    return AllowDocumentContextChange(WhyNot, result, askMode, FSilent, cancelTemplate, saveWriting, loss,
                                      closeEncounter);
}

void TfrmSurgery::ClearPtData() {
    TfrmHSplit::ClearPtData();
    // The editor is emptied before ClearTree, because the index of the report being written points
    // into lstNotes.
    ClearEditControls();
    ShowWriting(false);
    uChanging = true;
    // Stays muted until the method returns, so emptying the tree doesn't show a node of the
    // patient being left.
    rtl::TScopeExit done([this] { uChanging = false; });
    ClearTree();
    FCaseList->Clear();
    memSurgery->Clear();
    memVOKShow->Clear();
    memVOKShow->SetVisible(false);
    sptVert->SetVisible(false);
    // New objects take the place of the old ones, so no encounter data passes to the next patient.
    // Pointers taken from uVOKShow or uVOKEdit earlier are void from here on.
    uVOKShow = std::make_unique<TVOKData>();
    uVOKEdit = std::make_unique<TVOKData>();
    frmDrawers->ResetTemplates();
    ForgetReadOnlyPastes(ReadOnlyMonitor);
    if (TCopyEditMonitor* monitor = NewEditMonitor->EditMonitor()) monitor->SetItemIEN(-1);
}

void TfrmSurgery::SetFontSize(int NewFontSize) {
    TfrmHSplit::SetFontSize(NewFontSize);
    memSurgery->Font()->SetSize(NewFontSize);
    memNewNote->Font()->SetSize(NewFontSize);
    lblTitle->Font()->SetSize(NewFontSize);
    frmDrawers->Font()->SetSize(NewFontSize);
    // Tab stops and editor width depend on the width of a character, so both are set again after
    // the font has changed.
    SetEqualTabStops(memNewNote, 8);
    KeepEditorWidth();
}

}  // namespace zelt
