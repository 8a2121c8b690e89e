// The consults page: views, the consult and document trees, and what a selection shows.
#include "consults/fConsults.h"

#include <algorithm>

#include "accessibility/QZ508AccessibilityRouter.h"
#include "accessibility/QZ508StaticText.h"
#include "chart/uChartFrame.h"
#include "chart/uNotifyApps.h"
#include "consults/fConsult513Prt.h"
#include "consults/fConsultBD.h"
#include "consults/fConsultBS.h"
#include "consults/fConsultBSt.h"
#include "consults/fConsultsView.h"
#include "consults/fEditConsult.h"
#include "consults/fEditProc.h"
#include "consults/rConsultNotes.h"
#include "consults/rConsults.h"
#include "controls/QBCtrls.h"
#include "controls/QBCtrlsTree.h"
#include "controls/QBSplitter.h"
#include "documents/copypaste/CopyMonitor.h"
#include "documents/fPrintList.h"
#include "documents/rDNX.h"
#include "documents/uDocEditing.h"
#include "documents/uDocReading.h"
#include "documents/uIconLegend.h"
#include "documents/uSpell.h"
#include "encounter/fEncounterFrame.h"
#include "encounter/uVOK.h"
#include "documents/uDocTree.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "foundation/uConst.h"
#include "orders/fReview.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/FindDialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Menus.h"
#include "platform/ui/RichEdit.h"
#include "platform/ui/TreeView.h"
#include "reports/uRptBox.h"
#include "session/rCore.h"
#include "session/uCore.h"
#include "templates/dShared.h"
#include "templates/drawers/fDrawers.h"
#include "templates/fields/fTemplateDialog.h"

namespace zelt {

// Runs the consults tab: it lists consults by the chosen view and shows the text, documents and
// encounter data of the selected one. A view passes through mnuViewClick, UpdateList and
// LoadConsults; a selection through tvConsultsChange and lstConsultsClick, which fetches the
// shared ConsultRec and fills the document tree; a document through tvCsltNotesChange and
// lstNotesClick. The hidden lists lstConsults and lstNotes hold the rows behind the trees and say
// what is current. FChanging mutes tree events while code rebuilds a tree, and FEditingIndex is
// the lstNotes row being written, negative when there is none.
TfrmConsults* frmConsults = nullptr;

namespace {

// The cast is unchecked, so Node has to come from one of the TQBTreeView trees; null stays null.
TQBTreeNode* AsNode(ui::TTreeNode* Node) { return static_cast<TQBTreeNode*>(Node); }

// The document node whose ID (up to its ";") is IEN.
ui::TTreeNode* NoteNodeOf(ui::TTreeView* Tree, const std::string& IEN) {
    // An empty number would match a document node whose ID is empty, so it is turned away first.
    if (IEN.empty()) return nullptr;
    // Headings have picture 0 and are passed over. For a node line "9001;x^Title" the compared
    // number is "9001".
    for (ui::TTreeNode* n = Tree->Items()->GetFirstNode(); n; n = n->GetNext())
        if (n->ImageIndex() != 0 && Piece(Piece(AsNode(n)->StringData(), '^', 1), ';', 1) == IEN) return n;
    return nullptr;
}

bool ContainsNoCase(const std::string& Text, const std::string& Part) {
    return rtl::UpperCase(Text).find(rtl::UpperCase(Part)) != std::string::npos;
}

// The page lives in the main window, never as a dialog of its own.
struct TRegisterConsultsPage {
    // The object below has namespace scope, so the registration happens at program start without a
    // call from the page.
    TRegisterConsultsPage() { SpecifyFormIsNotADialog("TfrmConsults"); }
} RegisterConsultsPage;

}  // namespace

// BuildControls has to come before BuildMenus, which hangs its pop-up menus on the trees and the
// list label made there.
TfrmConsults::TfrmConsults(rtl::TComponent* AOwner) : TfrmHSplit(AOwner) {
    SetName("frmConsults");
    SetCaption("Consults Page");
    SetPageID(CT_CONSULTS);
    // The print and sign callbacks registered below capture no page; they go through this pointer
    // and do nothing while it is null.
    frmConsults = this;
    FDocList = std::make_unique<rtl::TStringList>();
    uVOKShow = std::make_unique<TVOKData>();
    uVOKEdit = std::make_unique<TVOKData>();
    FCsltList = std::make_unique<rtl::TStringList>();
    FCurrentNoteContext.GroupBy = "";
    FCurrentNoteContext.TreeAscending = false;
    FCurrentNoteContext.Status = "1";
    BuildControls();
    BuildWriteControls();
    BuildMenus();
    BuildTextMenu();
    BuildOptionsMenu();
    WireFocusChain();
    // a new or signed order from the signing of a note or another tab: the list may have changed
    SetMessageHandler(UM_NEWORDER, [this](ui::TMessage&) {
        // With FViewContext at 0 there is no list to refresh. Guarded keeps a host error from
        // leaving the message handler.
        if (FViewContext != 0) Guarded([this] { UpdateList(); });
    });
    SetRequestMultiplePrint(CT_CONSULTS, [](TfrmPrintList* AForm) {
        if (frmConsults) frmConsults->RequestMultiplePrint(AForm);
    });
    // the review dialog signs the session's result notes through the tab
    SetSaveSignItem(CH_CON, [](const std::string& ID, const std::string& ESCode) {
        if (frmConsults) frmConsults->SaveSignItem(ID, ESCode);
    });
}

TfrmConsults::~TfrmConsults() {
    // The document nodes carry data objects of their own, which have to be freed while the tree
    // still has its nodes.
    if (tvCsltNotes) KillDocTreeObjects(tvCsltNotes);
    // the shared image lists may go before the page
    tvConsults->SetImages(nullptr);
    tvCsltNotes->SetImages(nullptr);
    // If a newer page has already taken over frmConsults, its pointer and its callbacks must stay.
    if (frmConsults == this) {
        frmConsults = nullptr;
        SetRequestMultiplePrint(CT_CONSULTS, nullptr);
        SetSaveSignItem(CH_CON, nullptr);
    }
}

// The exception goes to the application's handler and no further, so the caller cannot tell a
// failure from a success; what followed the throwing line in Handler is skipped.
void TfrmConsults::Guarded(const std::function<void()>& Handler) {
    try {
        Handler();
    } catch (...) {
        // a server error ends the operation; the tab stays usable
        if (ui::Application) ui::Application->HandleException(this);
    }
}

void TfrmConsults::BuildControls() {
    pnlLeft->SetBevelOuter(ui::bvNone);
    pnlRight->SetBevelOuter(ui::bvNone);
    pnlConsultList = rtl::Create<ui::TPanel>(this);
    pnlConsultList->SetName("pnlConsultList");
    pnlConsultList->SetParent(pnlLeft);
    pnlConsultList->SetCaption("");
    pnlConsultList->SetBevelOuter(ui::bvNone);
    pnlConsultList->SetAlign(ui::alTop);
    // Divides first, so a height of 604 gives 604 / 5 * 3 = 360. The resize handler below replaces
    // this starting value.
    pnlConsultList->SetHeight(pnlLeft->Height() / 5 * 3);
    // the consult list takes half the left side while no note is being edited (a fifth while one is)
    pnlLeft->OnResize = [this](rtl::TObject*) {
        pnlConsultList->SetHeight(FEditingIndex < 0 ? pnlLeft->Height() / 2 : pnlLeft->Height() / 5);
    };
    lblConsults = rtl::Create<TQZ508StaticText>(this);
    lblConsults->SetName("lblConsults");
    lblConsults->SetParent(pnlConsultList);
    lblConsults->SetAlign(ui::alTop);
    lblConsults->SetCaption("Consults");
    // Holds the host's consult rows out of sight. Its ItemIndex and ItemIEN are what the menu
    // commands, printing and the detail display take as the current consult; the tree only sets
    // them.
    lstConsults = rtl::Create<TQBListBox>(this);
    lstConsults->SetName("lstConsults");
    lstConsults->SetParent(pnlConsultList);
    lstConsults->SetVisible(false);
    lstConsults->SetPieces("2,3,4,5");
    tvConsults = rtl::Create<TQBTreeView>(this);
    tvConsults->SetName("tvConsults");
    tvConsults->SetParent(pnlConsultList);
    tvConsults->SetAlign(ui::alClient);
    tvConsults->SetCaption("Consults");
    tvConsults->SetReadOnly(true);
    tvConsults->SetHideSelection(false);
    tvConsults->SetImages(EnsureShared().imgConsults());
    tvConsults->OnChange = [this](rtl::TObject*, ui::TTreeNode* Node) {
        // Code that rebuilds or selects under FChanging calls tvConsultsChange itself where the
        // details are wanted; without the test each such step would fetch a consult from the host.
        if (FChanging) return;
        Guarded([&] { tvConsultsChange(Node); });
    };
    // Return shows the consult's details again, where the arrow keys already took the selection
    tvConsults->OnKeyDown = [this](rtl::TObject*, ui::Word& Key, ui::TShiftState) {
        if (Key != ui::VK_RETURN || !tvConsults->Selected()) return;
        // A zero key marks Return as handled, so it goes no further. With nothing selected the key
        // is left as it is.
        Key = 0;
        Guarded([&] { tvConsultsChange(tvConsults->Selected()); });
    };
    tvConsults->OnExpanded = [](rtl::TObject*, ui::TTreeNode* Node) {
        // Swaps the picture only from shut to open, so consult nodes that have children keep their
        // own picture.
        if (Node && Node->ImageIndex() == IMG_KJYQ_GROUP_SHUT) Node->SetImageIndex(IMG_KJYQ_GROUP_OPEN);
    };
    tvConsults->OnCollapsed = [](rtl::TObject*, ui::TTreeNode* Node) {
        if (Node && Node->ImageIndex() == IMG_KJYQ_GROUP_OPEN) Node->SetImageIndex(IMG_KJYQ_GROUP_SHUT);
    };

    pnlAction = rtl::Create<ui::TPanel>(this);
    pnlAction->SetName("pnlAction");
    pnlAction->SetParent(pnlLeft);
    pnlAction->SetCaption("");
    pnlAction->SetBevelOuter(ui::bvNone);
    pnlAction->SetAlign(ui::alClient);
    // Holds the document rows out of sight. FEditingIndex is an index into this list, so emptying
    // or reordering it while a note is being written would make that index point elsewhere.
    lstNotes = rtl::Create<TQBListBox>(this);
    lstNotes->SetName("lstNotes");
    lstNotes->SetParent(pnlAction);
    lstNotes->SetVisible(false);
    lstNotes->SetPieces("2,3");
    tvCsltNotes = rtl::Create<TQBTreeView>(this);
    tvCsltNotes->SetName("tvCsltNotes");
    tvCsltNotes->SetParent(pnlAction);
    tvCsltNotes->SetAlign(ui::alClient);
    tvCsltNotes->SetCaption("Consult Notes");
    tvCsltNotes->SetReadOnly(true);
    tvCsltNotes->SetHideSelection(false);
    tvCsltNotes->SetImages(EnsureShared().imgNotes());
    tvCsltNotes->OnChange = [this](rtl::TObject*, ui::TTreeNode* Node) {
        if (FChanging) return;
        Guarded([&] { tvCsltNotesChange(Node); });
    };
    // interdisciplinary children in order (addenda first) and the open or shut picture
    tvCsltNotes->OnExpanded = [](rtl::TObject*, ui::TTreeNode* Node) { DocTreeNodeExpanded(Node); };
    tvCsltNotes->OnCollapsed = [](rtl::TObject*, ui::TTreeNode* Node) { DocTreeNodeCollapsed(Node); };
    frmDrawers = rtl::Create<TfrmDrawers>(this, pnlAction, TDrawers{}, TDrawers{});
    frmDrawers->SetAlign(ui::alBottom);
    frmDrawers->SetDefTempPiece(2);
    splDrawers = rtl::Create<ui::TSplitter>(this);
    splDrawers->SetName("splDrawers");
    splDrawers->SetParent(pnlAction);
    splDrawers->SetAlign(ui::alBottom);
    splDrawers->SetVisible(false);
    frmDrawers->SetSplitter(splDrawers);
    // they show with a note being edited
    frmDrawers->SetVisible(false);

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
    lblTitle->SetCaption("Details of Selected Consult");
    memConsult = rtl::Create<ui::TRichEdit>(this);
    memConsult->SetName("memConsult");
    memConsult->SetParent(pnlRead);
    memConsult->SetAlign(ui::alClient);
    memConsult->SetPlainText(true);
    memConsult->SetReadOnly(true);
    memConsult->SetWordWrap(false);
    memConsult->SetScrollBars(ui::ssBoth);
    memConsult->Font()->SetName("Courier New");
    ReadOnlyMonitor = rtl::Create<TCopyPasteDetails>(this);
    ReadOnlyMonitor->SetName("ReadOnlyMonitor");
    ReadOnlyMonitor->SetParent(pnlRead);
    ReadOnlyMonitor->SetAlign(ui::alBottom);
    ReadOnlyMonitor->SetVisible(false);
    AttachReadOnlyMonitor(ReadOnlyMonitor, memConsult);
    spReadDetails = rtl::Create<TQBSplitter>(this);
    spReadDetails->SetName("spReadDetails");
    spReadDetails->SetParent(pnlRead);
    spReadDetails->SetAlign(ui::alBottom);
    spReadDetails->SetVisible(false);

    memVOKShow = rtl::Create<ui::TRichEdit>(this);
    memVOKShow->SetName("memVOKShow");
    memVOKShow->SetParent(pnlRight);
    memVOKShow->SetAlign(ui::alBottom);
    memVOKShow->SetHeight(80);
    memVOKShow->SetReadOnly(true);
    memVOKShow->SetPlainText(true);
    memVOKShow->SetTabStop(false);  // read with the note; the keyboard passes it by
    memVOKShow->SetVisible(false);
    sptVert = rtl::Create<TQBSplitter>(this);
    sptVert->SetName("sptVert");
    sptVert->SetParent(pnlRight);
    sptVert->SetAlign(ui::alBottom);
    sptVert->SetHeight(3);
    sptVert->SetVisible(false);
}

// Shows the encounter data for the current lstNotes row. There are three cases: the row being
// written takes its data from uVOKEdit, a stored document has it read into uVOKShow, and a
// heading, a medicine result or no row at all hides the box and its splitter.
void TfrmConsults::DisplayVOK() {
    memVOKShow->Clear();
    auto hide = [this] {
        memVOKShow->SetVisible(false);
        sptVert->SetVisible(false);
    };
    auto showLines = [this](const rtl::TStrings& Lines) {
        memVOKShow->Lines()->Assign(&Lines);
        memVOKShow->SetSelStart(0);
        memVOKShow->SetVisible(true);
        sptVert->SetVisible(true);
        // Both controls are aligned to the bottom, where Top decides their order; without this
        // line the splitter could end up under the box it is meant to resize.
        sptVert->SetTop(memVOKShow->Top() - sptVert->Height());
    };
    const int index = lstNotes->ItemIndex();
    const bool edited = index >= 0 && index == FEditingIndex;
    // the encounter button stands where the order buttons are while a note is written
    cmdVOK->SetVisible(edited);
    cmdNewConsult->SetVisible(!edited);
    cmdNewProc->SetVisible(!edited);
    if (edited) {
        rtl::TStringList lines;
        uVOKEdit->AddStrData(&lines);
        // Taken before the vitals are added, so vitals alone do not count as encounter data: with
        // no data and two lines of vitals the box shows three lines, the first being the notice
        // inserted below.
        const bool noData = lines.Count() == 0;
        rtl::TStringList vitals;
        GetVitalsFromDate(&vitals, *uVOKEdit);
        uVOKEdit->AddVitalData(&vitals, &lines);
        cmdVOK->SetEnabled(CanEditVOK(uVOKEdit.get()));
        popNoteMemoVOK->SetEnabled(cmdVOK->Enabled());
        // Hides the box only if the encounter cannot be edited and there is nothing to show. If it
        // can be edited, the notice below still tells the user that nothing has been entered.
        if (!cmdVOK->Enabled() && lines.Count() == 0) return hide();
        if (noData) lines.Insert(0, "<No encounter information entered>");
        showLines(lines);
        return;
    }
    popNoteMemoVOK->SetEnabled(false);
    // The drawers go with the note being written; they are hidden when the user looks at another
    // row while that note is still open.
    if (frmDrawers->Visible() && FEditingIndex >= 0) frmDrawers->SetVisible(false);
    if (index < 0) return hide();
    const std::string line = (*lstNotes->Items())[index];
    // Medicine results have no encounter to read here, and placeholder rows such as "-1^None" give
    // -1 and are turned away by the same test.
    if (IsMedResultID(line) || rtl::StrToIntDef(Piece(Piece(line, '^', 1), ';', 1), 0) <= 0) return hide();
    rtl::TStringList lines;
    bool noData = true;
    if (!ReadNoteEncounter(line, *uVOKShow, uVOKEdit.get(), &lines, noData) || lines.Count() == 0) return hide();
    showLines(lines);
}

void TfrmConsults::cmdVOKClick() {
    if (!cmdVOK->Visible() || !cmdVOK->Enabled() || FEditingIndex < 0) return;
    cmdVOK->SetEnabled(false);
    {
        // The button is off while UpdateVOK runs, so it cannot be started twice, and comes back on
        // even if UpdateVOK throws. The inner block ends before DisplayVOK, which sets the button
        // by CanEditVOK; a later scope exit would overwrite that answer.
        rtl::TScopeExit enable([this] { cmdVOK->SetEnabled(true); });
        UpdateVOK(*uVOKEdit, true);
    }
    // DisplayVOK touches the page's controls and reads vitals, so it is left out when the
    // encounter frame reports that it is closing.
    if (VOKFrameClosing()) return;
    DisplayVOK();
}

void TfrmConsults::BuildMenus() {
    mnuConsults = rtl::Create<ui::TMainMenu>(this);
    mnuConsults->SetName("mnuConsults");
    mnuView = AddMenuItem(this, mnuConsults->Items(), "mnuView", "&View");
    mnuView->SetGroupIndex(3);  // stands in for the main window's View menu
    mnuViewChart = AddPageChartTabMenu(this, mnuView,
                                       {&mnuChartCover, &mnuChartProbs, &mnuChartMeds, &mnuChartOrders, &mnuChartNotes,
                                        &mnuChartCslts, &mnuChartSurgery, &mnuChartDCSumm, &mnuChartLabs, &mnuChartReports});
    mnuViewInformation = AddMenuItem(this, mnuView, "mnuViewInformation", "Information");
    // Asked anew each time the submenu opens, because what is available can change with the chart.
    // Without a chart frame every item is disabled.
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
    AddMenuItem(this, mnuView, nullptr, "-");
    // One handler serves the main menu and the pop-up menu: each item carries its CC_ value as
    // Tag, and mnuViewClick goes by the Tag, not by which item was clicked.
    auto view = [this](rtl::TObject* Sender) { Guarded([&] { mnuViewClick(Sender); }); };
    mnuViewAll = AddMenuItem(this, mnuView, "mnuViewAll", "&All Consults", CC_ALL);
    mnuViewByStatus = AddMenuItem(this, mnuView, "mnuViewByStatus", "Consults by &Status...", CC_BY_STATUS);
    mnuViewByService = AddMenuItem(this, mnuView, "mnuViewByService", "Consults by Se&rvice...", CC_BY_SERVICE);
    mnuViewByDate = AddMenuItem(this, mnuView, "mnuViewByDate", "Consults by &Date Range...", CC_BY_DATE);
    mnuViewCustom = AddMenuItem(this, mnuView, "mnuViewCustom", "&Custom View...", CC_CUSTOM);
    for (ui::TMenuItem* item : {mnuViewAll, mnuViewByStatus, mnuViewByService, mnuViewByDate, mnuViewCustom})
        item->OnClick = view;
    popConsultList = rtl::Create<ui::TPopupMenu>(this);
    popConsultList->SetName("popConsultList");
    popConsultAll = AddMenuItem(this, popConsultList->Items(), "popConsultAll", "&All Consults", CC_ALL);
    popConsultStatus = AddMenuItem(this, popConsultList->Items(), "popConsultStatus", "Consults by &Status...", CC_BY_STATUS);
    popConsultService =
        AddMenuItem(this, popConsultList->Items(), "popConsultService", "Consults by Se&rvice...", CC_BY_SERVICE);
    popConsultDates =
        AddMenuItem(this, popConsultList->Items(), "popConsultDates", "Consults by &Date Range...", CC_BY_DATE);
    popConsultCustom = AddMenuItem(this, popConsultList->Items(), "popConsultCustom", "&Custom View...", CC_CUSTOM);
    for (ui::TMenuItem* item : {popConsultAll, popConsultStatus, popConsultService, popConsultDates, popConsultCustom})
        item->OnClick = view;
    lblConsults->SetPopupMenu(popConsultList);
    pnlConsultList->SetPopupMenu(popConsultList);
    AddMenuItem(this, mnuView, nullptr, "-");
    mnuViewSaveAsDefault = AddMenuItem(this, mnuView, "mnuViewSaveAsDefault", "Sa&ve as Default View");
    mnuViewSaveAsDefault->OnClick = [this](rtl::TObject*) { Guarded([&] { mnuViewSaveAsDefaultClick(); }); };
    mnuViewReturnToDefault = AddMenuItem(this, mnuView, "mnuViewReturnToDefault", "Return to De&fault View");
    mnuViewReturnToDefault->OnClick = [this](rtl::TObject*) { Guarded([&] { mnuViewReturnToDefaultClick(); }); };
    AddMenuItem(this, mnuView, nullptr, "-");
    mnuIconLegend = AddMenuItem(this, mnuView, "mnuIconLegend", "Icon Legend");
    mnuIconLegend->OnClick = [](rtl::TObject*) { ShowIconLegend(ilConsults); };

    popNoteList = rtl::Create<ui::TPopupMenu>(this);
    popNoteList->SetName("popNoteList");
    auto pop = [this](rtl::TObject* Sender) { Guarded([&] { popNoteListClick(Sender); }); };
    popNoteListExpandAll = AddMenuItem(this, popNoteList->Items(), "popNoteListExpandAll", "E&xpand All");
    popNoteListCollapseAll = AddMenuItem(this, popNoteList->Items(), "popNoteListCollapseAll", "C&ollapse All");
    popNoteListExpandSelected = AddMenuItem(this, popNoteList->Items(), "popNoteListExpandSelected", "&Expand Selected");
    popNoteListCollapseSelected =
        AddMenuItem(this, popNoteList->Items(), "popNoteListCollapseSelected", "&Collapse Selected");
    for (ui::TMenuItem* item :
         {popNoteListExpandAll, popNoteListCollapseAll, popNoteListExpandSelected, popNoteListCollapseSelected})
        item->OnClick = pop;
    // Both trees share this menu, so the tree is found through PopupComponent each time it opens.
    // The two "Selected" commands need a node with children to act on.
    popNoteList->OnPopup = [this](rtl::TObject*) {
        auto* tree = dynamic_cast<TQBTreeView*>(popNoteList->PopupComponent());
        const bool children = tree && tree->Selected() && tree->Selected()->HasChildren();
        popNoteListExpandSelected->SetEnabled(children);
        popNoteListCollapseSelected->SetEnabled(children);
    };
    tvConsults->SetPopupMenu(popNoteList);
    tvCsltNotes->SetPopupMenu(popNoteList);

    mnuAction = AddMenuItem(this, mnuConsults->Items(), "mnuAction", "&Action");
    mnuAction->SetGroupIndex(4);
    mnuActDisplayDetails = AddMenuItem(this, mnuAction, "mnuActDisplayDetails", "Display &Details");
    mnuActDisplayDetails->OnClick = [this](rtl::TObject*) { Guarded([&] { mnuActDisplayDetailsClick(); }); };
    mnuActDisplayResults = AddMenuItem(this, mnuAction, "mnuActDisplayResults", "Display &Results");
    mnuActDisplayResults->OnClick = [this](rtl::TObject*) { Guarded([&] { mnuActDisplayResultsClick(); }); };
    mnuActDisplaySF513 = AddMenuItem(this, mnuAction, "mnuActDisplaySF513", "Display &SF 513");
    mnuActDisplaySF513->OnClick = [this](rtl::TObject*) { Guarded([&] { mnuActDisplaySF513Click(); }); };
    mnuActPrintSF513 = AddMenuItem(this, mnuAction, "mnuActPrintSF513", "&Print SF 513");
    mnuActPrintSF513->OnClick = [this](rtl::TObject*) { Guarded([&] { RequestPrint(); }); };
    mnuActEditResubmit = AddMenuItem(this, mnuAction, "mnuActEditResubmit", "&Edit/Resubmit");
    // Stays off until a selected request has been checked by SetEditResubmitEnabled.
    mnuActEditResubmit->SetEnabled(false);
    mnuActEditResubmit->OnClick = [this](rtl::TObject*) { Guarded([&] { mnuActEditResubmitClick(); }); };
    BuildTrackingMenu();
    BuildResultMenu();
}

void TfrmConsults::SetEditResubmitEnabled() {
    // only a cancelled request (status 13) is asked about, so that other selections cost no extra call
    bool allowed = false;
    if (ConsultRec.IEN > 0 && ConsultRec.QBStatus == 13 && User && !User->NoOrdering()) {
        // The request an alert has opened may be resubmitted without asking for the user's menu
        // level; the "or" below then skips the host call. FCurrNotifIEN goes back to 0 when a view
        // is loaded, which ends this exception.
        const bool alerted = Notifications && Notifications->Active() && ConsultRec.IEN == FCurrNotifIEN;
        allowed = alerted || GetActionMenuLevel(ConsultRec.IEN).AllowResubmit;
    }
    mnuActEditResubmit->SetEnabled(allowed);
    cmdEditResubmit->SetVisible(allowed);
}

void TfrmConsults::mnuActEditResubmitClick() {
    // Read before LoadConsults, which empties lstConsults and with it the current number.
    const int ien = static_cast<int>(lstConsults->ItemIEN());
    if (ien <= 0) return;
    const std::string answer = ConsultCanBeResubmitted(ien);
    // An answer "0^reason" refuses and its second piece is shown to the user; any other first
    // piece goes on to the edit dialog.
    if (Piece(answer, '^', 1) == "0") {
        InfoBox(Piece(answer, '^', 2), "Unable to resubmit", ui::MB_OK | ui::MB_ICONWARNING);
        return;
    }
    // The kind of request is read from ConsultRec, which lstConsultsClick filled when this row was
    // selected. Row and record therefore have to belong to the same consult.
    const bool resubmitted = !ConsultRec.ConsultProcedure.empty() ? EditResubmitProcedure(Font()->Size(), ien)
                                                                   : EditResubmitConsult(Font()->Size(), ien);
    if (!resubmitted) return;
    // Rebuilds the list and selects its first consult, so the request is looked up again by
    // number. If its new status takes it out of the view, the first consult stays selected.
    LoadConsults();
    // the request again, with its new status
    SelectConsultNode(ien);
}

// Compares the first piece of each consult node as text and passes over headings and groups, which
// have the lower pictures. Selecting the node raises the tree's change event, which loads the
// details; when nothing matches, the selection stays as it was.
bool TfrmConsults::SelectConsultNode(int ConsultIEN) {
    for (ui::TTreeNode* node = tvConsults->Items()->GetFirstNode(); node; node = node->GetNext())
        if (node->ImageIndex() > IMG_KJYQ_GROUP_OPEN &&
            Piece(AsNode(node)->StringData(), '^', 1) == std::to_string(ConsultIEN)) {
            tvConsults->SetSelected(node);
            node->MakeVisible();
            return true;
        }
    return false;
}

void TfrmConsults::popNoteListClick(rtl::TObject* Sender) {
    auto* tree = dynamic_cast<TQBTreeView*>(popNoteList->PopupComponent());
    // Without a pop-up component, as when a command does not come from a right click, the consult
    // tree is meant.
    if (!tree) tree = tvConsults;
    ui::TTreeNode* selected = tree->Selected();
    if (Sender == popNoteListExpandAll) {
        tree->FullExpand();
    } else if (Sender == popNoteListCollapseAll) {
        tree->FullCollapse();
        // Selecting the node that is already selected raises no change event; clearing the
        // selection first makes the step to the top row a real change.
        tree->SetSelected(nullptr);
        if (ui::TTreeNode* top = tree->Items()->GetFirstNode()) tree->SetSelected(top);
        lblTitle->SetCaption("");
        memConsult->Clear();
    } else if (Sender == popNoteListExpandSelected) {
        if (selected && selected->HasChildren()) selected->Expand(true);
    } else if (Sender == popNoteListCollapseSelected) {
        if (selected && selected->HasChildren()) selected->Collapse(true);
    }
}

void TfrmConsults::DisplayPage() {
    TfrmHSplit::DisplayPage();
    if (IChartFrame* frame = ChartFrame()) {
        frame->ShowChartTabMenus();
        for (int i = 0; i < mnuViewChart->Count(); ++i)
            mnuViewChart->Items(i)->SetVisible(frame->TabExists(static_cast<int>(mnuViewChart->Items(i)->Tag())));
        frame->EnablePrintFor(CT_CONSULTS);
    }
    if (InitPage()) {
        // The default view is read from the host when InitPage says so and then kept in
        // FDefaultContext, which later patients and "Return to Default View" use without asking
        // again.
        FDefaultContext = GetCurrentContext();
        FCurrentContext = FDefaultContext;
        const bool spelling = SpellCheckAvailable();
        for (ui::TMenuItem* item : {popNoteMemoSpellSep, popNoteMemoSpell, popNoteMemoGrammar}) item->SetVisible(spelling);
    }
    // Drops a flag left from an earlier alert, so that a plain selection does not jump to that
    // alert's note.
    FNotifPending = false;
    EnableDisableOrdering();
    ChainPatientPanel();
    // A new patient starts with the default view, except when an alert brought the user here:
    // ProcessNotifications then fills the list with the alerted consult, and loading the default
    // first would be wasted.
    if (InitPatient() && CallingContext() != CC_NOTIFICATION) SetViewContext(FDefaultContext);
    // Covers a patient start in which InitPatient did not already load the default, so the list is
    // fetched at most once for a display.
    if (CallingContext() == CC_INIT_PATIENT && !InitPatient())
        SetViewContext(FDefaultContext);
    else if (CallingContext() == CC_NOTIFICATION)
        Guarded([this] { ProcessNotifications(); });
}

void TfrmConsults::ProcessNotifications() {
    if (!Notifications || !Notifications->Active()) return;
    bool saved = true;
    // The alert takes over both trees and the reading pane, so a note being written is saved
    // first; if that fails, the alert is not opened and the note stays.
    SaveCurrentNote(saved);
    if (!saved) return;
    FNotifPending = true;
    // While the flag is set, lstConsultsClick also marks the alert's note in the tree. The scope
    // exit clears it on each way out, exceptions included.
    rtl::TScopeExit pending([this] { FNotifPending = false; });
    FCurrNotifIEN = 0;
    SetHeading(Notifications->Text());
    FEditingIndex = -1;
    tvConsults->SetEnabled(true);
    tvCsltNotes->SetEnabled(true);
    pnlRead->BringToFront();
    lstConsults->Clear();
    // Finds a consult's row in lstConsults by its number, so it has to be filled again whenever
    // the rows change; an old copy would lead to the wrong row.
    FConsultRows.Assign(lstConsults->Items());

    const std::string recordID = Notifications->RecordID();
    const std::string data = Notifications->AlertData();
    const int followUp = Notifications->FollowUp();
    const std::string xqaid = Piece(recordID, '^', 2);
    const bool sigFindings = recordID.find("Sig Findings") != std::string::npos;
    std::string consult, note;
    // Where the consult number stands depends on the alert. If the alert ID starts with "DNX" it
    // is in the fourth piece of the record ID, after the ";". For follow-up 44 the data
    // "x|512;y@z" gives 512; for 66, and for 23 without "Sig Findings", "512|9001;y" gives 512.
    // Otherwise the whole data is the number.
    if (Piece(xqaid, ';', 1).rfind("DNX", 0) == 0) {
        consult = Piece(Piece(recordID, '^', 4), ';', 2);
        note = Piece(Piece(data, '^', 1), ';', 1);
    } else if (followUp == 44) {
        consult = Piece(Piece(Piece(data, '|', 2), '@', 1), ';', 1);
    } else if (followUp == 66 || (followUp == 23 && !sigFindings)) {
        consult = Piece(data, '|', 1);
    } else {
        consult = data;
    }
    const int ien = rtl::StrToIntDef(consult, 0);
    const std::string line = FindConsult(ien);
    // Set before the consult is selected, since the selection runs SetEditResubmitEnabled, which
    // compares this number with ConsultRec.IEN.
    FCurrNotifIEN = ien;
    lstConsults->Items()->Add(line);
    FConsultRows.Assign(lstConsults->Items());
    ui::TTreeNode* alerted = nullptr;
    {
        FChanging = true;
        rtl::TScopeExit done([this] { FChanging = false; });
        tvConsults->Items()->Clear();
        const std::string top = "-1^Alerted Consult^^^^^^0";
        auto* heading = AsNode(tvConsults->Items()->AddFirst(nullptr, "Alerted Consult"));
        heading->SetStringData(top);
        SetNodeImage(heading, FCurrentContext);
        auto* node = AsNode(tvConsults->Items()->AddChild(heading, MakeConsultListDisplayText(line)));
        node->SetStringData(line);
        SetNodeImage(node, FCurrentContext);
        tvConsults->FullExpand();
        alerted = node;
    }
    // Selects without the change event and then calls the handler directly, so the details are
    // fetched exactly once, whether or not the tree would have raised the event.
    FChanging = true;
    tvConsults->SetSelected(alerted);
    FChanging = false;
    tvConsultsChange(alerted);

    // the note the alert is about
    if (followUp == 23 && !sigFindings) {
        // Replaces a note number found above. "512|9001;DNX" gives 9001; if the part after the ";"
        // does not start with "DNX", there is no note to open.
        const std::string second = Piece(data, '|', 2);
        note = Piece(second, ';', 2).rfind("DNX", 0) == 0 ? Piece(second, ';', 1) : "";
    } else if (followUp == 66) {
        note = Piece(Piece(data, '|', 2), ';', 1);
    } else if (followUp == 44) {
        // These alerts open the request alone, even if the first branch above has found a note
        // number.
        note.clear();
    }
    tvCsltNotes->FullExpand();
    if (rtl::StrToIntDef(note, 0) > 0) {
        ui::TTreeNode* node = NoteNodeOf(tvCsltNotes, note);
        if (!node) {
            // a note the request does not list: shown alone under its own heading
            FChanging = true;
            rtl::TScopeExit done([this] { FChanging = false; });
            ClearNoteTree();
            // lstNotesClick reads the current row of lstNotes, so the added note needs a row there
            // as well as a node in the tree.
            lstNotes->Items()->Add(data);
            const std::string top = "ALERT^Alerted Note^^^^^^^^^^^%^0";
            auto* heading = AsNode(tvCsltNotes->Items()->AddFirst(nullptr, "Alerted Note"));
            heading->SetStringData(top);
            heading->SetImageIndex(0);
            heading->SetSelectedIndex(0);
            auto* child = AsNode(tvCsltNotes->Items()->AddChild(heading, MakeConsultNoteDisplayText(data)));
            // The object belongs to the node and is freed through KillDocTreeObjects, which is why
            // the tree is emptied through ClearNoteTree and not by its Clear alone.
            child->SetOwnedData(MakeNoteTreeObject(data));
            child->SetStringData(data);
            SetTreeNodeImagesAndFormatting(child, FCurrentNoteContext, CT_CONSULTS);
            tvCsltNotes->FullExpand();
            node = child;
        }
        FChanging = true;
        tvCsltNotes->SetSelected(node);
        FChanging = false;
        tvCsltNotesChange(node);
    } else if (ConsultRec.QBStatus == 2 &&
               (ConsultRec.DNXDocuments->Count() > 0 || ConsultRec.MedResults->Count() > 0) &&
               !ContainsNoCase(Notifications->Text(), "Comment added")) {
        // A request of status 2 with documents or results and no alerted note shows its results in
        // place of the details. Alerts about an added comment keep the details, because the
        // comment is marked there.
        mnuActDisplayResultsClick();
    }
    if (!Notifications->HighLightSection().empty() && ContainsNoCase(Notifications->Text(), "Comment added"))
        HighlightAlertComment(Notifications->HighLightSection());
    // The listed follow-ups, and alerts whose ID starts with "DNXADD" or "DNXID", are done once
    // they have been shown; others stay. The step comes last, so a host error above leaves the
    // alert for another try.
    switch (followUp) {
    case 23: case 27: case 30: case 44: case 63: case 66: Notifications->Delete(); break;
    default:
        if (xqaid.rfind("DNXADD", 0) == 0 || xqaid.rfind("DNXID", 0) == 0) Notifications->Delete();
    }
}

// The added comment the alert is about: its line of the details in red, scrolled into view.
void TfrmConsults::HighlightAlertComment(const std::string& HighLightSection) {
    std::string when = HighLightSection;
    // The section gives the time with an "@", which becomes a space before it is parsed. A text
    // that is no date gives 0 or less, and nothing is marked.
    std::replace(when.begin(), when.end(), '@', ' ');
    const double at = StrToWQDateTime(when);
    if (at <= 0) return;
    const std::string stamp = FormatWQDateTime("mm/dd/yy hh:nn", at);
    rtl::TStrings* lines = memConsult->Lines();
    int found = -1, start = 0;
    for (int i = 0; i < lines->Count(); ++i) {
        const std::string& text = lines->Strings(i);
        // The stamp goes down to the minute and may stand in other lines too, so the words are
        // required in the same line.
        if (text.find(stamp) != std::string::npos && ContainsNoCase(text, "ADDED COMMENT")) {
            found = i;
            break;
        }
        // Adds up the position of the line in the whole text, with one for each line break: lines
        // of 10 and 0 characters before it give 10 + 1 + 0 + 1 = 12. Utf8Length is used because
        // size() would count bytes.
        start += rtl::Utf8Length(text) + 1;
    }
    if (found < 0) return;
    if (memConsult->CanFocus()) memConsult->SetFocus();
    memConsult->SetSelStart(start);
    memConsult->SetSelLength(rtl::Utf8Length(lines->Strings(found)));
    memConsult->SelAttributes()->SetBackColor(ui::clRed);
    // the line comes into view with as many lines under it as the box shows
    const int lineHeight = std::max(1, TextHeightByFont(memConsult->Font(), "X"));
    const int shown = std::max(1, memConsult->ClientHeight() / lineHeight);
    const int target = std::min(found + shown - 1, lines->Count() - 1);
    memConsult->SetCaretPos({0, target});
    memConsult->SetSelLength(0);
    memConsult->SetSelStart(start);
}

void TfrmConsults::SetFontSize(int NewFontSize) {
    TfrmHSplit::SetFontSize(NewFontSize);
    memConsult->Font()->SetSize(NewFontSize);
    lblTitle->Font()->SetSize(NewFontSize);
    frmDrawers->Font()->SetSize(NewFontSize);
}

// The caption is more than a label: UpdateList compares it with "Default List" to decide whether
// to keep it, and lstConsultsClick prints it when no consult was found.
void TfrmConsults::SetHeading(const std::string& Text) {
    lblConsults->SetCaption(Text);
    tvConsults->SetCaption(Text);
}

void TfrmConsults::SetViewContext(const TSelectContext& AContext) {
    FCurrentContext = AContext;
    FCurrNotifIEN = 0;
    uSelectContext = AContext;
    // UpdateList takes over uSelectContext only when Changed is set, and a stored default need not
    // have it set.
    uSelectContext.Changed = true;
    FEditingIndex = -1;
    tvConsults->SetEnabled(true);
    tvCsltNotes->SetEnabled(true);
    pnlRead->BringToFront();
    // Passes the page itself, which is no menu item, so mnuViewClick opens no dialog and derives
    // the view from FCurrentContext.
    mnuViewClick(this);
}

void TfrmConsults::mnuViewClick(rtl::TObject* Sender) {
    bool chosen = true;
    auto* item = dynamic_cast<ui::TMenuItem*>(Sender);
    if (item) {
        // Set before the dialog opens, so after Cancel it already names the new view. The dialog's
        // answer then has Changed false, and a later UpdateList keeps the filters that are in
        // force.
        FViewContext = static_cast<int>(item->Tag());
        const int size = Font()->Size();
        switch (FViewContext) {
        case CC_BY_STATUS: chosen = SelectStatus(size, FCurrentContext, StsCtxt); break;
        case CC_BY_SERVICE: chosen = SelectService(size, FCurrentContext, SvcCtxt); break;
        case CC_BY_DATE: chosen = SelectConsultDateRange(size, FCurrentContext, DateRange); break;
        case CC_CUSTOM:
            chosen = SelectConsultsView(size, FCurrentContext, uSelectContext);
            if (chosen) SetHeading("Custom List");
            break;
        default: break;
        }
    } else {
        const TSelectContext& c = FCurrentContext;
        // A context without any filter or grouping is loaded as CC_ALL. Any other has to be
        // CC_CUSTOM, the one case in which UpdateList takes its filters from uSelectContext.
        const bool anything =
            !c.BeginDate.empty() || !c.EndDate.empty() || !c.Status.empty() || !c.Service.empty() || !c.GroupBy.empty();
        FViewContext = anything ? CC_CUSTOM : CC_ALL;
        SetHeading(anything ? "Default List" : "All Consults");
    }
    if (!chosen) return;
    StatusText("Retrieving Consult list...");
    lblTitle->SetCaption("");
    UpdateList();
    StatusText("");
    // LoadConsults makes its selection while FChanging is set, so the details of the selected
    // consult have not been fetched yet.
    if (tvConsults->Selected()) tvConsultsChange(tvConsults->Selected());
}

void TfrmConsults::UpdateList() {
    switch (FViewContext) {
    case CC_ALL:
        FCurrentContext = TSelectContext();
        SetHeading("All Consults");
        break;
    case CC_BY_STATUS:
        if (!StsCtxt.Changed) break;
        // Starts from an empty context, so that dates, services or groupings of an earlier view do
        // not narrow this one; the other dialog views do the same.
        FCurrentContext = TSelectContext();
        SetHeading("All " + StsCtxt.StatusName + " Consults");
        FCurrentContext.Status = StsCtxt.Status;
        FCurrentContext.StatusName = StsCtxt.StatusName;
        FCurrentContext.Ascending = StsCtxt.Ascending;
        break;
    case CC_BY_SERVICE:
        if (!SvcCtxt.Changed) break;
        FCurrentContext = TSelectContext();
        SetHeading("Consults to " + SvcCtxt.ServiceName);
        FCurrentContext.Service = SvcCtxt.Service;
        FCurrentContext.ServiceName = SvcCtxt.ServiceName;
        FCurrentContext.ConsultUser = SvcCtxt.ConsultUser;
        FCurrentContext.Ascending = SvcCtxt.Ascending;
        break;
    case CC_BY_DATE: {
        if (!DateRange.Changed) break;
        FCurrentContext = TSelectContext();
        // The dialog leaves the texts as typed, so "TODAY" is turned into a date such as "Mar
        // 05,24" for the heading.
        auto shown = [](const std::string& Text) { return FormatWQDateTime("mmm dd,yy", StrToWQDateTime(Text)); };
        SetHeading(shown(DateRange.BeginDate) + " to " + shown(DateRange.EndDate));
        // The typed text is stored, not the date it stands for; LoadConsults works it out at each
        // load, so "TODAY" moves with the calendar.
        FCurrentContext.BeginDate = DateRange.BeginDate;
        FCurrentContext.EndDate = DateRange.EndDate;
        FCurrentContext.Ascending = DateRange.Ascending;
        break;
    }
    case CC_CUSTOM:
        if (!uSelectContext.Changed) break;
        // mnuViewClick has already written "Default List" for the default view, which is loaded
        // through this same case.
        if (lblConsults->Caption() != "Default List") SetHeading("Custom List");
        FCurrentContext = uSelectContext;
        // Clears the mark in the copy alone. uSelectContext keeps it, so a later refresh takes the
        // same custom view again.
        FCurrentContext.Changed = false;
        break;
    default: break;
    }
    // While the chart is changing, the new filters are kept but no consults are fetched.
    if (IChartFrame* frame = ChartFrame(); frame && frame->ContextChanging()) return;
    LoadConsults();
}

// The nodes' data objects are freed first, because they can be reached only through the nodes.
// Callers set FChanging beforehand, since removing nodes may raise the tree's change event.
void TfrmConsults::ClearNoteTree() {
    KillDocTreeObjects(tvCsltNotes);
    tvCsltNotes->Items()->Clear();
    lstNotes->Clear();
}

void TfrmConsults::LoadConsults() {
    FCurrNotifIEN = 0;  // a view replaces the alerted consult
    FChanging = true;
    // The scope exit unmutes the tree also when the host call fails; otherwise the user's later
    // clicks would do nothing.
    rtl::TScopeExit done([this] { FChanging = false; });
    FCsltList->Clear();
    lstConsults->Clear();
    tvConsults->Items()->Clear();
    ClearNoteTree();
    memConsult->Clear();
    lblTitle->SetCaption("");
    const TSelectContext& c = FCurrentContext;
    // An empty text goes to the host as 0.0; any other is worked out at the moment of loading.
    auto serverDate = [](const std::string& Text) { return Text.empty() ? 0.0 : StrToWQDateTime(Text); };
    rtl::TStringList raw;
    GetConsultsList(&raw, serverDate(c.BeginDate), serverDate(c.EndDate), c.Service, c.Status, c.Ascending);
    // FCsltList gets the rows with their headings and groups for the tree, while raw stays as the
    // host sent it and fills lstConsults.
    CreateListItemsForConsultTree(FCsltList.get(), &raw, FViewContext, c.Ascending, c.GroupBy);
    BuildConsultsTree(tvConsults, FCsltList.get(), "0", c, nullptr);
    tvConsults->FullExpand();
    lstConsults->Items()->Assign(&raw);
    // Filled from the same rows in the same order as lstConsults, so a position found here is a
    // valid ItemIndex there.
    FConsultRows.Assign(&raw);
    ui::TTreeNode* top = tvConsults->Items()->GetFirstNode();
    // In a grouped view the path runs from the heading through a group to a consult, and the loop
    // below follows first children down to it. With an empty list the heading itself is selected.
    ui::TTreeNode* first = top ? top->getFirstChild() : nullptr;
    // the first consult under the heading, past any group rows
    while (first && first->ImageIndex() <= IMG_KJYQ_GROUP_OPEN && first->getFirstChild()) first = first->getFirstChild();
    if (first || top) tvConsults->SetSelected(first ? first : top);
    memConsult->Clear();
}

void TfrmConsults::tvConsultsChange(ui::TTreeNode* Node) {
    if (!Node) return;
    // Headings and groups have pictures up to IMG_KJYQ_GROUP_OPEN; a higher one marks a consult.
    // The same test decides on printing and on finding nodes.
    const bool consult = Node->ImageIndex() > IMG_KJYQ_GROUP_OPEN;
    // a heading has no form to print
    if (IChartFrame* frame = ChartFrame()) {
        if (consult)
            frame->EnablePrintFor(CT_CONSULTS);
        else
            frame->DisablePrint();
    }
    tvConsults->SetEnabled(true);
    tvCsltNotes->SetEnabled(true);
    if (consult) {
        const std::string id = Piece(AsNode(Node)->StringData(), '^', 1);
        if (rtl::StrToIntDef(id, 0) > 0) {
            memConsult->Clear();
            // Moves the hidden list to the clicked consult before lstConsultsClick, which takes
            // the number from that list and not from the tree.
            lstConsults->SetItemIndex(FConsultRows.IndexOf(id));
            lstConsultsClick();
            memConsult->SetSelStart(0);
        }
        return;
    }
    // a heading: nothing is shown
    pnlRead->BringToFront();
    // DisplayVOK goes by the current lstNotes row; with none it hides the encounter box of the
    // document shown before.
    lstNotes->SetItemIndex(-1);
    DisplayVOK();
    FChanging = true;
    ClearNoteTree();
    FChanging = false;
    lblTitle->SetCaption("");
    memConsult->Clear();
}

// Adds the rows of one context to lstNotes and the tree without clearing them, so it can run once
// for each context. Rows whose piece 14 is "0" are headings at the top level: they get a node but
// no row in lstNotes, since there is no document to open.
void TfrmConsults::UpdateNoteTreeView(rtl::TStringList* DocList, int Context) {
    FChanging = true;
    rtl::TScopeExit done([this] { FChanging = false; });
    for (int i = 0; i < DocList->Count(); ++i)
        if (Piece(DocList->LineRef(i), '^', 14) != "0") lstNotes->Items()->Add(DocList->LineRef(i));
    // Tells the tree builder which context these rows belong to; the next call replaces it.
    FCurrentNoteContext.Status = std::to_string(Context);
    BuildDocumentTree2(DocList, tvCsltNotes, FCurrentNoteContext, CT_CONSULTS);
}

void TfrmConsults::lstConsultsClick() {
    lstNotes->Clear();
    memConsult->Clear();
    const int64_t ien = lstConsults->ItemIEN();
    // An empty list, or a position without a consult, comes out here with the heading of the view
    // as explanation, and the Action menu goes off as a whole.
    if (ien <= 0) {
        memConsult->Lines()->Add("No consults were found which met the criteria specified: ");
        memConsult->Lines()->Add("");
        memConsult->Lines()->Add(lblConsults->Caption());
        mnuAction->SetEnabled(false);
        return;
    }
    mnuAction->SetEnabled(true);
    pnlRead->BringToFront();
    StatusText("Retrieving selected consult...");
    rtl::TScopeExit status([] { StatusText(""); });
    // Fills the shared ConsultRec. The menu and button checks below read it, so they have to
    // follow this call; run earlier, they would judge the consult selected before.
    GetConsultRec(static_cast<int>(ien));
    FOrderID.clear();
    memVOKShow->SetVisible(false);
    sptVert->SetVisible(false);
    ForgetReadOnlyPastes(ReadOnlyMonitor);
    SetEditResubmitEnabled();
    SetActionMenus();
    SetResultMenus();
    // An entry date of -1 marks a record the host could not deliver; its text and documents are
    // not asked for.
    if (ConsultRec.EntryDate == -1) {
        memConsult->Lines()->Add("Unable to retrieve the information for this consult.");
        lblTitle->SetCaption("Invalid consult record");
        return;
    }
    const int index = lstConsults->ItemIndex();
    lblTitle->SetCaption(MakeConsultListDisplayText((*lstConsults->Items())[index]));
    rtl::TStringList detail;
    LoadConsultDetail(&detail, static_cast<int>(ien));
    memConsult->Lines()->Assign(&detail);
    // the request's own text, as package 123's item
    LoadReadOnlyPastes(ReadOnlyMonitor, static_cast<int>(ien));
    FDocList->Clear();
    FChanging = true;
    ClearNoteTree();
    FChanging = false;
    if (ConsultRec.DNXDocuments->Count() == 0 && ConsultRec.MedResults->Count() == 0) {
        auto* node = AsNode(tvCsltNotes->Items()->AddChild(nullptr, "No related documents found"));
        // The number -1 makes tvCsltNotesChange treat the node as a heading, so a click on it
        // fetches nothing.
        node->SetStringData("-1^No related documents found");
        lstNotes->Items()->Add("-1^None");
        return;
    }
    auto addContext = [&](rtl::TStringList* Lines, int Context) {
        if (Lines->Count() == 0) return;
        rtl::TStringList source;
        // Works on a copy, so the parent numbers filled in below do not get into ConsultRec.
        source.Assign(Lines);
        // a document with no parent hangs under its context's heading
        for (int i = 0; i < source.Count(); ++i) {
            std::string x = source[i];
            if (!Piece(x, '^', 14).empty()) continue;
            // In context 2 a row with an empty piece 14 gets "2" there, the number of the heading
            // it is to hang under. Rows that name a parent, such as addenda, keep it.
            SetPiece(x, '^', 14, std::to_string(Context));
            source.Put(i, x);
        }
        FDocList->Clear();
        CreateListItemsForDocumentTree(FDocList.get(), &source, Context, FCurrentNoteContext.GroupBy,
                                       FCurrentNoteContext.TreeAscending, CT_CONSULTS);
        UpdateNoteTreeView(FDocList.get(), Context);
    };
    // The two calls share one tree: documents go in as context 1 and medicine results as context
    // 2, and a kind without rows adds no heading.
    addContext(ConsultRec.DNXDocuments.get(), 1);
    addContext(ConsultRec.MedResults.get(), 2);
    tvCsltNotes->FullExpand();
    // the alert's note is opened by the alert's processing, which knows whether it is there
    if (FNotifPending && Notifications && Notifications->Active()) {
        const std::string alerted = Piece(Piece(Notifications->AlertData(), '^', 1), ';', 1);
        if (ui::TTreeNode* node = NoteNodeOf(tvCsltNotes, alerted)) {
            // Marks the note without loading it; ProcessNotifications opens it afterwards, and a
            // change event here would fetch the text twice.
            FChanging = true;
            tvCsltNotes->SetSelected(node);
            FChanging = false;
            lstNotes->SelectByID(Piece(AsNode(node)->StringData(), '^', 1));
            DisplayVOK();
        }
    }
}

void TfrmConsults::tvCsltNotesChange(ui::TTreeNode* Node) {
    if (!Node) return;
    const std::string id = Piece(Piece(AsNode(Node)->StringData(), '^', 1), ';', 1);
    if (Node->ImageIndex() == 0 || rtl::StrToIntDef(id, 0) <= 0) {
        // a heading shows the request again
        lblTitle->SetCaption("");
        return;
    }
    // The number before the ";" decided whether there is a document; the list is searched with the
    // whole ID, which also tells medicine results from notes.
    lstNotes->SelectByID(Piece(AsNode(Node)->StringData(), '^', 1));
    lstNotesClick();
    memConsult->SetSelStart(0);
}

void TfrmConsults::lstNotesClick() {
    const int index = lstNotes->ItemIndex();
    if (index < 0) return;
    const std::string line = (*lstNotes->Items())[index];
    const std::string id = Piece(line, '^', 1);
    // The placeholder row "-1^None" has nothing to show.
    if (Piece(id, ';', 1) == "-1") return;
    SetResultMenus();
    // The note being written is shown in its editor with the text as it stands; fetching it from
    // the host would show the last saved text instead.
    if (index == FEditingIndex) {
        lblTitle->SetCaption(MakeConsultNoteDisplayText(line));
        ShowWriting(true);
        if (TCopyEditMonitor* monitor = NewEditMonitor->EditMonitor()) monitor->LoadPasteText();
        DisplayVOK();
        return;
    }
    StatusText("Retrieving selected item...");
    rtl::TScopeExit status([] { StatusText(""); });
    lblTitle->SetCaption(MakeConsultNoteDisplayText(line));
    pnlRead->BringToFront();
    memConsult->Clear();
    std::string event;
    if (IsMedResultID(id))
        ForgetReadOnlyPastes(ReadOnlyMonitor);
    else
        LoadReadOnlyPastes(ReadOnlyMonitor, rtl::StrToIntDef(Piece(id, ';', 1), 0));
    if (IsMedResultID(id)) {
        memConsult->Lines()->Assign(&GetDetailedMedicineResults(id));
        const std::string root = Piece(id, ';', 2);
        // An ID "77;ABC(123," gives "MED^123;77": the number between "(" and "," and then the
        // entry number.
        event = "MED^" + Piece(Piece(root, '(', 2), ',', 1) + ";" + Piece(id, ';', 1);
    } else {
        rtl::TStringList text;
        LoadDocumentText(&text, rtl::StrToIntDef(Piece(id, ';', 1), 0));
        memConsult->Lines()->Assign(&text);
        event = "DNX^" + id;
    }
    // The row's piece 11 becomes piece 10 of the event, behind the two pieces set above.
    SetPiece(event, '^', 10, Piece(line, '^', 11));
    // Sent after the text has been fetched, so a host error does not announce a document the user
    // never saw.
    NotifyOtherApps("RPT", event);
    DisplayVOK();
}

void TfrmConsults::mnuActDisplayDetailsClick() {
    if (lstConsults->ItemIEN() <= 0) return;
    if (tvConsults->Selected()) tvConsultsChange(tvConsults->Selected());
    if (memConsult->CanFocus()) memConsult->SetFocus();
}

void TfrmConsults::mnuActDisplayResultsClick() {
    if (lstConsults->ItemIEN() <= 0) return;
    // The box now shows results and no single document, so no document row may stay current; the
    // same is done before the SF 513 is shown.
    lstNotes->SetItemIndex(-1);
    rtl::TStringList results;
    DisplayResults(&results, static_cast<int>(lstConsults->ItemIEN()));
    memConsult->Lines()->Assign(&results);
    memConsult->SetSelStart(0);
    if (memConsult->CanFocus()) memConsult->SetFocus();
}

void TfrmConsults::mnuActDisplaySF513Click() {
    if (lstConsults->ItemIEN() <= 0) return;
    lstNotes->SetItemIndex(-1);
    rtl::TStringList form;
    form.Assign(&ShowSF513(static_cast<int>(lstConsults->ItemIEN())));
    ReportBox(&form, lblTitle->Caption(), false);
}

void TfrmConsults::RequestPrint() {
    // The tree decides here, not lstConsults: when a heading is selected, the hidden list still
    // stands on the consult chosen before, and that one would be printed.
    const int64_t ien = tvConsults->Selected() && tvConsults->Selected()->ImageIndex() > IMG_KJYQ_GROUP_OPEN
                            ? lstConsults->ItemIEN()
                            : 0;
    if (ien > 0) {
        PrintSF513(static_cast<int>(ien), MakeConsultListDisplayText((*lstConsults->Items())[lstConsults->ItemIndex()]));
        return;
    }
    InfoBox("No consult is currently selected.", "No Consult Selected", ui::MB_OK | ui::MB_ICONWARNING);
}

void TfrmConsults::RequestMultiplePrint(TfrmPrintList* AForm) {
    if (!AForm) return;
    TQBListBox* list = AForm->lbIDParents;
    for (int i = 0; i < list->Items()->Count(); ++i) {
        if (!list->Selected(i)) continue;
        const std::string row = list->Items()->Strings(i);
        // The sign sorts the rows: "512^Title" prints consult 512, a row without a number gives 0
        // and reports that none is selected, and a negative number reports a note that has to be
        // saved first.
        const int64_t ien = rtl::StrToInt64Def(Piece(row, '^', 1), 0);
        if (ien > 0)
            PrintSF513(static_cast<int>(ien), Piece(row, '^', 2));
        else if (ien == 0)
            InfoBox("No consult is currently selected.", "No Consult Selected", ui::MB_OK | ui::MB_ICONWARNING);
        else
            InfoBox("This consult may not be printed until the current note is saved", "Save Consult Result",
                    ui::MB_OK | ui::MB_ICONWARNING);
    }
}

void TfrmConsults::LstConsultsToPrint() {
    if (lstConsults->ItemIEN() <= 0 || !tvConsults->Selected()) return;
    const std::string chosen = TfrmPrintList::SelectParentFromList(tvConsults, CT_CONSULTS);
    if (chosen.empty()) return;
    if (ui::TTreeNode* node = tvConsults->FindPieceNode(chosen, 1, '\0', nullptr)) {
        // Selecting the node that is already selected raises no change event, so in that case the
        // handler is called directly.
        if (tvConsults->Selected() == node)
            tvConsultsChange(node);
        else
            tvConsults->SetSelected(node);
    }
}

void TfrmConsults::mnuViewSaveAsDefaultClick() {
    if (InfoBox("Replace current defaults?", "Confirmation", ui::MB_YESNO | ui::MB_ICONQUESTION) != ui::IDYES) return;
    // Saved on the host first; if that fails, the exception ends the method and the page keeps its
    // old default.
    SaveCurrentContext(FCurrentContext);
    SetHeading("Default List");
    FDefaultContext = FCurrentContext;
}

void TfrmConsults::mnuViewReturnToDefaultClick() {
    SetHeading("Default List");
    // With an empty default, mnuViewClick changes the heading to "All Consults" and loads every
    // consult.
    SetViewContext(FDefaultContext);
}

void TfrmConsults::NotifyOrder(int OrderAction, TOrder*) {
    // A reload empties lstNotes, and FEditingIndex would then point at a row that is gone, so
    // nothing is refreshed while a note is being written.
    if (FViewContext == 0 || FEditingIndex != -1) return;
    // Remembered by number, because UpdateList removes the nodes. If the consult is not in the new
    // list, the one LoadConsults chose stays selected.
    std::string selected;
    if (ui::TTreeNode* node = tvConsults->Selected(); node && node->ImageIndex() > IMG_KJYQ_GROUP_OPEN)
        selected = Piece(AsNode(node)->StringData(), '^', 1);
    // only new and signed or released orders change the list
    if (OrderAction == ORDER_NEW || OrderAction == ORDER_SIGN) UpdateList();
    if (selected.empty()) return;
    if (ui::TTreeNode* node = tvConsults->FindPieceNode(selected, 1, '\0', nullptr)) {
        tvConsults->SetSelected(node);
        tvConsultsChange(node);
    }
}

bool TfrmConsults::AllowContextChange(std::string& WhyNot) {
    CloseFindDialogs();
    const bool result = TfrmHSplit::AllowContextChange(WhyNot);
    IChartFrame* frame = ChartFrame();
    // a change driven from outside only asks what would be lost
    const bool askMode = frame && frame->CCOWDrivenChange();
    ui::TCustomForm* active = ui::Screen ? ui::Screen->ActiveForm() : nullptr;
    // These functions say how each open window is given up. This method runs none of them; it
    // hands them to AllowDocumentContextChange, and one that stays empty means there is nothing of
    // that kind to close.
    std::function<void()> cancelTemplate, closeEncounter;
    if (auto* dialog = dynamic_cast<TfrmTemplateDialog*>(active))
        cancelTemplate = [dialog] { dialog->SetModalResult(ui::mrCancel); };
    if (auto* dialog = dynamic_cast<TfrmEncounterFrame*>(active))
        closeEncounter = [dialog] {
            dialog->SetCancel(true);
            dialog->SetAbort(false);
            dialog->Close();
        };
    // the note being written is saved (or, empty, deleted) before the chart moves on
    std::function<bool()> saveWriting;
    if (FEditingIndex >= 0)
        saveWriting = [this] {
            // Starts as false, so the chart moves on only when SaveCurrentNote reports success.
            // After a failure the editor stays open with its text.
            bool saved = false;
            SaveCurrentNote(saved);
            if (saved) {
                pnlRead->BringToFront();
                pnlWrite->SetVisible(false);
                tvConsults->SetEnabled(true);
                lstConsults->SetEnabled(true);
            }
            return saved;
        };
    // The wording depends on whether the editor holds any text, so that the user learns whether
    // the note will be kept or lost.
    const std::string loss = HoldsText(memResults->Text()) ? "A note in progress will be saved as unsigned.  "
                                                           : "An empty note in progress will be deleted.  ";
    return AllowDocumentContextChange(WhyNot, result, askMode, FSilent, cancelTemplate, saveWriting, loss,
                                      closeEncounter);
}

void TfrmConsults::CloseFindDialogs() {
    // Either dialog may still be null. The cast gives both list entries the same type, which the
    // loop over a braced list needs.
    for (ui::TFindDialog* dialog : {dlgFindText, static_cast<ui::TFindDialog*>(dlgReplaceText)})
        if (dialog && dialog->Showing()) dialog->CloseDialog();
}

void TfrmConsults::ClearPtData() {
    TfrmHSplit::ClearPtData();
    CloseFindDialogs();
    // Emptying the trees may raise change events, which would ask the host about a patient whose
    // data is just being removed.
    FChanging = true;
    rtl::TScopeExit done([this] { FChanging = false; });
    lstConsults->Clear();
    FConsultRows.Assign(lstConsults->Items());
    memConsult->Clear();
    memVOKShow->Clear();
    memVOKShow->SetVisible(false);
    // A new object takes the last patient's encounter data away entirely. uVOKEdit, which belongs
    // to a note being written, is not replaced here.
    uVOKShow = std::make_unique<TVOKData>();
    ForgetReadOnlyPastes(ReadOnlyMonitor);
    tvConsults->Items()->Clear();
    ClearNoteTree();
    frmDrawers->ResetTemplates();
    FOrderID.clear();
    // ConsultRec is shared and outlives the lists; left filled, it would let the last patient's
    // consult decide which actions are offered.
    ClearConsultRec();
}

}  // namespace zelt
