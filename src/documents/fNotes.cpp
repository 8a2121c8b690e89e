/*
 * Builds the notes page, loads a patient's documents under the current view and shows the one
 * selected. A view choice goes to mnuViewClick, which fills FCurrentContext and calls LoadNotes;
 * that fills the hidden lstNotes and the tree, and tvNotesChange then shows a group in lvNotes or
 * a document in memNote. Tree and list both select through lstNotes by IEN, so its lines are the
 * common index. uChanging mutes the selection handlers while lists are rebuilt, and FEditingIndex,
 * when 0 or more, is the line of the note being written and blocks a change of view. ResizeAll
 * derives pane visibility and placement from this state.
 */
#include "documents/fNotes.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <vector>

#include "accessibility/QZ508StaticText.h"
#include "broker/QBNet.h"
#include "chart/uNotifyApps.h"
#include "controls/QBCtrls.h"
#include "controls/QBCtrlsCaption.h"
#include "controls/QBCtrlsTree.h"
#include "controls/QBSplitter.h"
#include "documents/copypaste/CopyMonitor.h"
#include "documents/fDNXView.h"
#include "documents/fIconLegend.h"
#include "documents/fNoteST.h"
#include "documents/fNotesBA.h"
#include "documents/fNotesBD.h"
#include "documents/rDNX.h"
#include "documents/uDocReading.h"
#include "documents/uDocTree.h"
#include "documents/uSpell.h"
#include "encounter/rVitals.h"
#include "encounter/uVOK.h"
#include "foundation/QBFn.h"
#include "foundation/uConst.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Menus.h"
#include "platform/ui/RichEdit.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/TreeView.h"
#include "session/rCore.h"
#include "session/uCore.h"
#include "templates/drawers/mDrawers.h"

namespace zelt {

TfrmNotes* frmNotes = nullptr;
// The NC_ code of the view last asked for, set by mnuViewClick from the menu item's Tag.
int ViewContext = NC_RECENT;
// Carries the answer of the custom view dialog. SetViewContext also fills it and sets Changed,
// which lets the custom branch of mnuViewClick apply a ready context without asking.
TDNXContext uDNXContext;
// Index of the lvNotes column that sorts the rows. A sort by date uses 5, the hidden fmdate
// column, instead of the visible date in column 0.
int ColumnToSort = 5;
bool ColumnSortForward = false;
// While true, tvNotesChange and the selection handler of lvNotes return at once. UpdateTreeView
// sets it back to false when it ends, so a caller with more changes to make has to raise it again.
bool uChanging = false;
// Fetched in DisplayPage and emptied in ClearPtData; mnuViewClick appends it to the view's
// caption.
std::string NoteTotal;

namespace {

constexpr const char* NoNotes = "No Progress Notes Found";

ui::TMenuItem* AddLine(rtl::TComponent* Owner, ui::TMenuItem* Parent) { return AddMenuItem(Owner, Parent, nullptr, "-"); }

// Works byte by byte and keeps the length, so a position found in the result is valid in the
// original text; HighlightSearchTerm relies on that. The cast to unsigned char is needed because
// toupper is undefined for negative values other than EOF.
std::string Upper(std::string Text) {
    for (char& c : Text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return Text;
}

// Takes the shortcut marks out of a menu caption before it titles a dialog: "Search for Te&xt"
// becomes "Search for Text".
std::string StripAmpersands(std::string Text) {
    Text.erase(std::remove(Text.begin(), Text.end(), '&'), Text.end());
    return Text;
}

// Images 0 to 2 mark group nodes; tvNotesChange looks for documents among the higher ones. A null
// node or a negative image counts as no group.
bool IsGroupNode(const ui::TTreeNode* Node) { return Node && Node->ImageIndex() >= 0 && Node->ImageIndex() <= 2; }

// The cast is unchecked: Node must not be null and must come from a tree that makes TQBTreeNode
// nodes.
std::string NodeString(ui::TTreeNode* Node) { return static_cast<TQBTreeNode*>(Node)->StringData(); }

// The whole text has to be a number: "12" gives 12, while "", "12;3" and a value too large for int
// give Default. The catch covers the exceptions stoi throws for the first and last of these.
int ToInt(const std::string& Text, int Default) {
    try {
        size_t used = 0;
        const int value = std::stoi(Text, &used);
        return used == Text.size() ? value : Default;
    } catch (...) {
        return Default;
    }
}

void SetStatus(const std::string& Text) { StatusText(Text); }

}  // namespace

// BuildControls has to come first, since the menus and the drawer set-up below use the controls it
// makes. The layout waits until the end, when the drawer height and the encounter pane's state
// have their starting values.
TfrmNotes::TfrmNotes(rtl::TComponent* AOwner) : TfrmHSplit(AOwner), FDocList(std::make_unique<rtl::TStringList>()) {
    SetName("frmNotes");
    SetCaption("Progress Notes Page");
    SetPageID(CT_NOTES);
    frmNotes = this;
    BuildControls();
    BuildMenus();
    BuildPageExtras();
    BuildWriting();
    BuildSigning();
    BuildIDLinks();
    BuildVOK();
    BuildTextMenu();
    BuildOptionsMenu();
    BuildPasteTracking();
    // -1 means that no note is being written; 0 or more is an index into lstNotes.
    FEditingIndex = -1;
    FLastNoteID.clear();
    Drawers->Init();
    Drawers->SetNewNoteButton(cmdNewNote);
    Drawers->SetRichEditControl(memNewNote);
    Drawers->OnDrawerStateChange = [this](TDrawer, TDrawerState) { DrawersChanged(); };
    Drawers->OnDrawerButtonClick = [this](rtl::TObject*) { DrawersChanged(); };
    DrawerSplitPos = splDrawers->Top();
    fExpandedDrawerHeight = 171;
    fVOKShowing = false;
    SwapVOK = false;
    NotifyWhenVitalsStored(TNotifyMethod(this, &TfrmNotes::VitalsStored));
    ResizeAll();
}

// Takes back the notifications first, so that neither source calls into a destroyed page. The
// objects attached to the tree nodes are freed while the tree still exists, because they are
// reached through it.
TfrmNotes::~TfrmNotes() {
    RemoveNotifyVitalsStored(TNotifyMethod(this, &TfrmNotes::VitalsStored));
    if (Encounter) Encounter->Notifier()->RemoveNotify(TNotifyMethod(this, &TfrmNotes::EncounterLocationChanged));
    if (tvNotes) KillDocTreeObjects(tvNotes);
    if (frmNotes == this) frmNotes = nullptr;
}

// Wraps event handlers that may call the server. An exception skips the rest of the handler, so
// flags such as uChanging are reset by scope guards rather than by a last statement. Without an
// Application object the exception is dropped silently.
void TfrmNotes::Guarded(const std::function<void()>& Handler) {
    try {
        Handler();
    } catch (...) {
        // a server error ends the operation; the tab stays usable
        if (ui::Application) ui::Application->HandleException(this);
    }
}

void TfrmNotes::BuildControls() {
    splHorz = sptHorz;
    splHorz->SetMinSize(MIN_DRAWER_WIDTH);
    splHorz->OnMoved = [this](rtl::TObject*) { splHorzMoved(); };
    pnlLeft->SetBevelOuter(ui::bvNone);
    pnlRight->SetBevelOuter(ui::bvNone);

    stNotes = rtl::Create<TQZ508StaticText>(this);
    stNotes->SetName("stNotes");
    stNotes->SetParent(pnlLeft);
    stNotes->SetCaption("Last 100 Notes");
    stNotes->SetBounds(0, 0, pnlLeft->Width(), 16);

    // Stays invisible for good: it holds the caret-delimited document lines, and its selected
    // index says which document is current for the tree, the list and the details command.
    lstNotes = rtl::Create<TQBListBox>(this);
    lstNotes->SetName("lstNotes");
    lstNotes->SetParent(pnlLeft);
    lstNotes->SetVisible(false);
    lstNotes->SetPieces("2,3");

    tvNotes = rtl::Create<TQBTreeView>(this);
    tvNotes->SetName("tvNotes");
    tvNotes->SetParent(pnlLeft);
    tvNotes->SetReadOnly(true);
    tvNotes->SetShortNodeCaptions(true);
    tvNotes->SetHideSelection(false);
    tvNotes->SetCaption("Last 100 Notes");
    tvNotes->OnChange = [this](rtl::TObject* Sender, ui::TTreeNode* Node) {
        Guarded([&] { tvNotesChange(Sender, Node); });
    };
    tvNotes->OnExpanded = [this](rtl::TObject*, ui::TTreeNode* Node) { tvNotesExpanded(Node); };
    tvNotes->OnCollapsed = [this](rtl::TObject*, ui::TTreeNode* Node) { tvNotesCollapsed(Node); };

    splDrawers = rtl::Create<TQBSplitter>(this);
    splDrawers->SetName("splDrawers");
    splDrawers->SetParent(pnlLeft);
    splDrawers->SetSplitOrientation(soHorizontal);
    splDrawers->SetHeight(3);
    splDrawers->SetVisible(false);
    splDrawers->OnMoved = [this](rtl::TObject*) { splDrawersMoved(); };

    pnlDrawers = rtl::Create<ui::TPanel>(this);
    pnlDrawers->SetName("pnlDrawers");
    pnlDrawers->SetParent(pnlLeft);
    pnlDrawers->SetCaption("");
    pnlDrawers->SetBevelOuter(ui::bvNone);
    // Drawers is created only after this panel, so a resize in between finds it null.
    pnlDrawers->OnResize = [this](rtl::TObject*) {
        if (Drawers) Drawers->SetBaseHeight(pnlDrawers->Height());
    };
    Drawers = rtl::Create<TfraDrawers>(this);
    Drawers->SetName("Drawers");
    Drawers->SetParent(pnlDrawers);
    Drawers->SetAlign(ui::alClient);

    cmdNewNote = rtl::Create<TQBAlignButton>(this);
    cmdNewNote->SetName("cmdNewNote");
    cmdNewNote->SetParent(pnlLeft);
    cmdNewNote->SetCaption("New Note");
    cmdNewNote->SetHint("Creates a new progress note");
    cmdNewNote->SetHeight(21);
    cmdVOK = rtl::Create<TQBAlignButton>(this);
    cmdVOK->SetName("cmdVOK");
    cmdVOK->SetParent(pnlLeft);
    cmdVOK->SetCaption("Encounter");
    cmdVOK->SetHeight(21);
    // the encounter panel's buttons are shown by the encounter work
    cmdVOK->SetVisible(false);

    lvNotes = rtl::Create<TCaptionListView>(this);
    lvNotes->SetName("lvNotes");
    lvNotes->SetParent(pnlRight);
    lvNotes->SetViewStyle(ui::vsReport);
    lvNotes->SetRowSelect(true);
    lvNotes->SetReadOnly(true);
    lvNotes->SetHideSelection(false);
    lvNotes->SetCaption(NoNotes);
    lvNotes->SetVisible(false);
    // The widths of 0 hide columns that still carry data: fmdate is the sort key for dates and
    // DNXDA holds the document's IEN. Subject is opened by SizeListColumns when the view shows
    // subjects.
    const struct { const char* Caption; int Width; } columns[] = {
        {"Date", 123}, {"Title", 150}, {"Subject", 0}, {"Author", 120}, {"Location", 120}, {"fmdate", 0}, {"DNXDA", 0}};
    for (const auto& c : columns) {
        ui::TListColumn* column = lvNotes->Columns()->Add();
        column->SetCaption(c.Caption);
        column->SetWidth(c.Width);
    }
    // Deselection and changes made while the list is being filled are ignored, otherwise a refill
    // would fetch documents needlessly. Sub-items start at the second column, so index 5 is the
    // seventh column, DNXDA.
    lvNotes->OnSelectItem = [this](rtl::TObject*, ui::TListItem* Item, bool Selected) {
        if (uChanging || !Selected || !Item) return;
        Guarded([&] {
            SetStatus("Retrieving selected progress note...");
            const std::string ien = (*Item->SubItems())[5];
            lstNotes->SelectByIEN(ToInt(ien, 0));
            lstNotesClick(this);
            memNote->SetSelStart(0);
        });
    };
    lvNotes->OnResize = [this](rtl::TObject*) { SizeListColumns(); };
    lvNotes->OnColumnClick = [this](rtl::TObject*, ui::TListColumn* Column) {
        lvNotesColumnClick(Column ? Column->Index() : 0);
    };
    // Compares as text without regard to case. Column 0 is the item's caption and column n is
    // sub-item n - 1, so column 5 reads sub-item 4; a row lacking that sub-item sorts as empty
    // text. A descending order just flips the sign.
    lvNotes->OnCompare = [](rtl::TObject*, ui::TListItem* Item1, ui::TListItem* Item2, int, int& Compare) {
        auto text = [](ui::TListItem* Item) {
            if (ColumnToSort == 0) return Upper(Item->Caption());
            const int sub = ColumnToSort - 1;
            return sub < Item->SubItems()->Count() ? Upper((*Item->SubItems())[sub]) : std::string();
        };
        const std::string a = text(Item1), b = text(Item2);
        Compare = a < b ? -1 : (a > b ? 1 : 0);
        if (!ColumnSortForward) Compare = -Compare;
    };

    splList = rtl::Create<TQBSplitter>(this);
    splList->SetName("splList");
    splList->SetParent(this);
    splList->SetSplitOrientation(soHorizontal);
    splList->SetHeight(3);
    splList->SetVisible(false);
    splList->OnMoved = [this](rtl::TObject*) { splListMoved(); };

    stTitle = rtl::Create<TQZ508StaticText>(this);
    stTitle->SetName("stTitle");
    stTitle->SetParent(pnlRight);
    stTitle->SetCaption(NoNotes);

    pnlNote = rtl::Create<ui::TPanel>(this);
    pnlNote->SetName("pnlNote");
    pnlNote->SetParent(pnlRight);
    pnlNote->SetCaption("");
    pnlNote->SetBevelOuter(ui::bvNone);
    memNote = rtl::Create<ui::TRichEdit>(this);
    memNote->SetName("memNote");
    memNote->SetParent(pnlNote);
    memNote->SetAlign(ui::alClient);
    memNote->SetPlainText(true);
    memNote->SetReadOnly(true);
    memNote->SetWordWrap(false);
    memNote->SetScrollBars(ui::ssBoth);
    memNote->Font()->SetName("Courier New");
    memNote->Font()->SetHeight(-13);
    ReadOnlyEditMonitor = rtl::Create<TCopyPasteDetails>(this);
    ReadOnlyEditMonitor->SetName("ReadOnlyEditMonitor");
    ReadOnlyEditMonitor->SetParent(pnlNote);
    ReadOnlyEditMonitor->SetAlign(ui::alBottom);
    ReadOnlyEditMonitor->SetVisible(false);
    spReadDetails = rtl::Create<TQBSplitter>(this);
    spReadDetails->SetName("spReadDetails");
    spReadDetails->SetParent(pnlNote);
    spReadDetails->SetAlign(ui::alBottom);
    spReadDetails->SetVisible(false);
    AttachReadOnlyMonitor(ReadOnlyEditMonitor, memNote);

    pnlWrite = rtl::Create<ui::TPanel>(this);
    pnlWrite->SetName("pnlWrite");
    pnlWrite->SetParent(pnlRight);
    pnlWrite->SetCaption("");
    pnlWrite->SetBevelOuter(ui::bvNone);
    pnlWrite->SetVisible(false);
    pnlFields = rtl::Create<ui::TPanel>(this);
    pnlFields->SetName("pnlFields");
    pnlFields->SetParent(pnlWrite);
    pnlFields->SetCaption("");
    pnlFields->SetAlign(ui::alTop);
    pnlFields->SetHeight(60);
    memNewNote = rtl::Create<ui::TRichEdit>(this);
    memNewNote->SetName("memNewNote");
    memNewNote->SetParent(pnlWrite);
    memNewNote->SetAlign(ui::alClient);
    memNewNote->SetPlainText(true);
    memNewNote->SetWantTabs(true);
    memNewNote->SetScrollBars(ui::ssVertical);
    memNewNote->SetMaxLength(2147483645);
    memNewNote->Font()->SetName("Courier New");
    NewEditMonitor = rtl::Create<TCopyPasteDetails>(this);
    NewEditMonitor->SetName("NewEditMonitor");
    NewEditMonitor->SetParent(pnlWrite);
    NewEditMonitor->SetAlign(ui::alBottom);
    NewEditMonitor->SetVisible(false);
    spEditDetails = rtl::Create<TQBSplitter>(this);
    spEditDetails->SetName("spEditDetails");
    spEditDetails->SetParent(pnlWrite);
    spEditDetails->SetAlign(ui::alBottom);
    spEditDetails->SetVisible(false);
    // Pasted text is tracked in the editor whenever a monitor exists, but the copy monitor belongs
    // to the chart frame and is joined only if that frame is there.
    if (NewEditMonitor->EditMonitor()) {
        NewEditMonitor->EditMonitor()->SetObjectToMonitor(memNewNote);
        if (IChartFrame* frame = ChartFrame()) NewEditMonitor->EditMonitor()->SetCopyMonitor(frame->CopyMonitor());
    }

    splVert = rtl::Create<TQBSplitter>(this);
    splVert->SetName("splVert");
    splVert->SetParent(this);
    splVert->SetSplitOrientation(soHorizontal);
    splVert->SetHeight(3);
    splVert->SetVisible(false);
    splVert->OnMoved = [this](rtl::TObject*) { splVertMoved(); };

    memVOKShow = rtl::Create<ui::TRichEdit>(this);
    memVOKShow->SetName("memVOKShow");
    memVOKShow->SetParent(pnlRight);
    memVOKShow->SetReadOnly(true);
    memVOKShow->SetColor(ui::TColor(0x00E0FFFF));  // cream
    memVOKShow->SetText("<No encounter information entered>");
    memVOKShow->SetVisible(false);

    pnlReminder = rtl::Create<ui::TPanel>(this);
    pnlReminder->SetName("pnlReminder");
    pnlReminder->SetParent(pnlRight);
    pnlReminder->SetCaption("");
    pnlReminder->SetVisible(false);

    timAutoSave = rtl::Create<ui::TTimer>(this);
    timAutoSave->SetName("timAutoSave");
    // Off until something enables it. The 300000 ms, five minutes, hold until DisplayPage puts in
    // the user's own setting.
    timAutoSave->SetEnabled(false);
    timAutoSave->SetInterval(300000);
}

// The view items of the main menu and of the popup carry their NC_ code as Tag and share one
// handler, so mnuViewClick need not know which menu was used. A new view needs an item in both
// menus and a case there.
void TfrmNotes::BuildMenus() {
    mnuNotes = rtl::Create<ui::TMainMenu>(this);
    mnuNotes->SetName("mnuNotes");
    mnuView = AddMenuItem(this, mnuNotes->Items(), "mnuView", "&View");
    mnuView->SetGroupIndex(3);  // stands in for the main window's View menu
    mnuViewChart = AddPageChartTabMenu(this, mnuView,
                                       {&mnuChartCover, &mnuChartProbs, &mnuChartMeds, &mnuChartOrders, &mnuChartNotes,
                                        &mnuChartCslts, &mnuChartSurgery, &mnuChartDCSumm, &mnuChartLabs, &mnuChartReports});
    mnuViewInformation = AddMenuItem(this, mnuView, "mnuViewInformation", "Information");
    mnuViewInformation->OnClick = [this](rtl::TObject*) { ViewInformationPopup(); };
    AddInformationItems(this, mnuViewInformation,
                        {&mnuViewDemo, &mnuViewVisits, &mnuViewPrimaryCare, &mnuViewMyTarvolin, &mnuInsurance,
                         &mnuViewFlags, &mnuViewRemoteData, &mnuViewReminders, &mnuViewPostings},
                        [this](rtl::TObject* Sender) {
                            // The frame is looked up at the click rather than kept from
                            // construction, so a missing frame makes the command do nothing.
                            Guarded([Sender] {
                                if (IChartFrame* frame = ChartFrame()) frame->ViewInfoClick(Sender);
                            });
                        });
    auto view = [this](rtl::TObject* Sender) { Guarded([&] { mnuViewClick(Sender); }); };
    AddLine(this, mnuView);
    mnuViewAll = AddMenuItem(this, mnuView, "mnuViewAll", "&Signed Notes (All)", NC_ALL);
    mnuViewByAuthor = AddMenuItem(this, mnuView, "mnuViewByAuthor", "Signed Notes by &Author", NC_BY_AUTHOR);
    mnuViewByDate = AddMenuItem(this, mnuView, "mnuViewByDate", "Signed Notes by Date &Range", NC_BY_DATE);
    mnuViewUncosigned = AddMenuItem(this, mnuView, "mnuViewUncosigned", "Un&cosigned Notes", NC_UNCOSIGNED);
    mnuViewUnsigned = AddMenuItem(this, mnuView, "mnuViewUnsigned", "&Unsigned Notes", NC_UNSIGNED);
    mnuViewCustom = AddMenuItem(this, mnuView, "mnuViewCustom", "Custo&m View", NC_CUSTOM);
    mnuSearchForText =
        AddMenuItem(this, mnuView, "mnuSearchForText", "Search for Te&xt (Within Current View)", NC_SEARCHTEXT);
    for (ui::TMenuItem* item :
         {mnuViewAll, mnuViewByAuthor, mnuViewByDate, mnuViewUncosigned, mnuViewUnsigned, mnuViewCustom, mnuSearchForText})
        item->OnClick = view;
    AddLine(this, mnuView);
    mnuViewSaveAsDefault = AddMenuItem(this, mnuView, "mnuViewSaveAsDefault", "Sa&ve as Default View");
    mnuViewSaveAsDefault->OnClick = [this](rtl::TObject* Sender) {
        Guarded([&] { mnuViewSaveAsDefaultClick(Sender); });
    };
    mnuViewReturnToDefault = AddMenuItem(this, mnuView, "mnuViewReturnToDefault", "Return to De&fault View");
    mnuViewReturnToDefault->OnClick = [this](rtl::TObject* Sender) {
        Guarded([&] { mnuViewReturnToDefaultClick(Sender); });
    };
    AddLine(this, mnuView);
    mnuViewDetail = AddMenuItem(this, mnuView, "mnuViewDetail", "&Details");
    mnuViewDetail->OnClick = [this](rtl::TObject* Sender) { Guarded([&] { mnuViewDetailClick(Sender); }); };
    AddLine(this, mnuView);
    mnuIconLegend = AddMenuItem(this, mnuView, "mnuIconLegend", "Icon Legend");
    mnuIconLegend->OnClick = [](rtl::TObject*) { ShowIconLegend(ilNotes); };

    popNoteList = rtl::Create<ui::TPopupMenu>(this);
    popNoteList->SetName("popNoteList");
    ui::TMenuItem* root = popNoteList->Items();
    popNoteListAll = AddMenuItem(this, root, "popNoteListAll", "&Signed Notes (All)", NC_ALL);
    popNoteListByAuthor = AddMenuItem(this, root, "popNoteListByAuthor", "Signed Notes by &Author", NC_BY_AUTHOR);
    popNoteListByDate = AddMenuItem(this, root, "popNoteListByDate", "Signed Notes by Date &Range", NC_BY_DATE);
    popNoteListUncosigned = AddMenuItem(this, root, "popNoteListUncosigned", "Un&cosigned Notes", NC_UNCOSIGNED);
    popNoteListUnsigned = AddMenuItem(this, root, "popNoteListUnsigned", "&Unsigned Notes", NC_UNSIGNED);
    popNoteListCustom = AddMenuItem(this, root, "popNoteListCustom", "Custo&m View", NC_CUSTOM);
    popSearchForText =
        AddMenuItem(this, root, "popSearchForText", "Search for Te&xt (Within Current View)", NC_SEARCHTEXT);
    for (ui::TMenuItem* item : {popNoteListAll, popNoteListByAuthor, popNoteListByDate, popNoteListUncosigned,
                                popNoteListUnsigned, popNoteListCustom, popSearchForText})
        item->OnClick = view;
    N1 = AddLine(this, root);
    popNoteListExpandSelected = AddMenuItem(this, root, "popNoteListExpandSelected", "&Expand Selected");
    popNoteListExpandSelected->OnClick = [this](rtl::TObject*) {
        if (ui::TTreeNode* node = tvNotes->Selected(); node && node->HasChildren()) node->Expand(true);
    };
    popNoteListExpandAll = AddMenuItem(this, root, "popNoteListExpandAll", "E&xpand All");
    popNoteListExpandAll->OnClick = [this](rtl::TObject*) { tvNotes->FullExpand(); };
    popNoteListCollapseSelected = AddMenuItem(this, root, "popNoteListCollapseSelected", "C&ollapse Selected");
    popNoteListCollapseSelected->OnClick = [this](rtl::TObject*) {
        if (ui::TTreeNode* node = tvNotes->Selected(); node && node->HasChildren()) node->Collapse(true);
    };
    popNoteListCollapseAll = AddMenuItem(this, root, "popNoteListCollapseAll", "Co&llapse All");
    // The selection and both panes are emptied before the collapse, so no document stays on show
    // whose node has just been hidden. Selecting the first node at the end fills the panes again
    // through tvNotesChange.
    popNoteListCollapseAll->OnClick = [this](rtl::TObject*) {
        Guarded([this] {
            tvNotes->SetSelected(nullptr);
            lvNotes->Items()->Clear();
            memNote->Clear();
            tvNotes->FullCollapse();
            tvNotes->SetSelected(tvNotes->Items()->GetFirstNode());
        });
    };
    popNoteList->OnPopup = [this](rtl::TObject*) { popNoteListPopup(); };
    tvNotes->SetPopupMenu(popNoteList);
}

// The expand and collapse commands act on the tree, so they and their separator are hidden when
// the menu was opened from another control.
void TfrmNotes::popNoteListPopup() {
    const bool onTree = popNoteList->PopupComponent() == tvNotes;
    for (ui::TMenuItem* item : {N1, popNoteListExpandSelected, popNoteListExpandAll, popNoteListCollapseSelected,
                                popNoteListCollapseAll})
        item->SetVisible(onTree);
}

// The enabled state is asked for each time the submenu opens, by the item's Tag, because it
// depends on the chart at that moment. Without a frame the items are all disabled.
void TfrmNotes::ViewInformationPopup() {
    IChartFrame* frame = ChartFrame();
    for (int i = 0; i < mnuViewInformation->Count(); ++i) {
        ui::TMenuItem* item = mnuViewInformation->Items(i);
        item->SetEnabled(frame && frame->InformationEnabled(static_cast<int>(item->Tag())));
    }
}

// ---- The page protocol

bool TfrmNotes::AllowContextChange(std::string& WhyNot) {
    // Runs in two modes. In a change driven by CCOW it only adds reasons to WhyNot and answers
    // false for a note in progress, leaving that note alone; otherwise it saves the note, and a
    // save that fails vetoes the change. If the first dialog check refuses, it returns before the
    // note is touched.
    bool result = TfrmHSplit::AllowContextChange(WhyNot);
    IChartFrame* frame = ChartFrame();
    const bool askMode = frame && frame->CCOWDrivenChange();
    if (!AllowDialogsChange(WhyNot, askMode, true, result)) return result;
    if (FEditingIndex >= 0) {
        if (askMode) {
            // The wording follows what awaits the note: an empty one is announced as deleted, one
            // with text as saved unsigned.
            if (memNewNote->Text().empty())
                WhyNot += "An empty note in progress will be deleted.  ";
            else
                WhyNot += "A note in progress will be saved as unsigned.  ";
            result = false;
        } else {
            // WhyNot doubles as input: the word "COMMIT" from the caller asks for a save under
            // FSilent, which is lowered again right after it.
            if (WhyNot == "COMMIT") FSilent = true;
            bool saved = false;
            SaveCurrentNote(saved);
            FSilent = false;
            if (!saved) result = false;
        }
    }
    AllowDialogsChange(WhyNot, askMode, false, result);
    return result;
}

// A find or replace left open would search another patient's note, or a note the new view
// does not show.
void TfrmNotes::CloseFindDialogs() {
    // The cast gives both entries one type, as the braced list needs. Either dialog may still be
    // null.
    for (ui::TFindDialog* dialog : {dlgFindText, static_cast<ui::TFindDialog*>(dlgReplaceText)})
        if (dialog && dialog->Showing()) dialog->CloseDialog();
}

// Empties the controls that show the patient's data. The edit controls are cleared while the lists
// still exist, and the paste monitors are pointed at no document last.
void TfrmNotes::ClearPtData() {
    TfrmHSplit::ClearPtData();
    CloseFindDialogs();
    ClearEditControls();
    if (uVOKShow) uVOKShow->Clear();
    {
        // Emptying the tree and list changes their selection, and the handlers would otherwise act
        // on lines that are about to go. The guard lowers the flag at the end of this block, even
        // on an exception.
        uChanging = true;
        rtl::TScopeExit done([] { uChanging = false; });
        KillDocTreeObjects(tvNotes);
        tvNotes->Items()->Clear();
        lvNotes->Items()->Clear();
    }
    lstNotes->Clear();
    memNote->Clear();
    memVOKShow->Clear();
    Drawers->ResetTemplates();
    // read again at the next patient's first display: a patient change clears pages before the
    // host knows the new patient
    NoteTotal.clear();
    // -1 stands for no document, so paste details of the previous patient's note are not tied to
    // what is shown next.
    if (ReadOnlyEditMonitor->EditMonitor()) ReadOnlyEditMonitor->EditMonitor()->SetItemIEN(-1);
    if (NewEditMonitor->EditMonitor()) NewEditMonitor->EditMonitor()->SetItemIEN(-1);
}

// Does three kinds of work: menus at each display, page set-up when InitPage answers true, and the
// patient's list when InitPatient does. ResizeAll comes last, since each of these may change what
// is visible.
void TfrmNotes::DisplayPage() {
    TfrmHSplit::DisplayPage();
    if (IChartFrame* frame = ChartFrame()) {
        frame->ShowChartTabMenus();
        for (int i = 0; i < mnuViewChart->Count(); ++i)
            mnuViewChart->Items(i)->SetVisible(frame->TabExists(static_cast<int>(mnuViewChart->Items(i)->Tag())));
        frame->EnablePrintFor(CT_NOTES);
    }
    if (InitPage()) {
        // The user's stored view becomes both the default and the current one; "Return to Default
        // View" goes back to this copy.
        FDefaultContext = GetCurrentDNXContext();
        FCurrentContext = FDefaultContext;
        uIDNotesActive = IDNotesInstalled();
        EnableDisableIDNotes();
        // AutoSave is in seconds and the timer in milliseconds: 180 gives 180000. A setting of 0
        // or less is raised to one second, so that it cannot switch the timer off or wrap around
        // in the unsigned type.
        if (User) timAutoSave->SetInterval(static_cast<unsigned>(std::max(1, User->AutoSave())) * 1000u);
        const bool spelling = SpellCheckAvailable();
        for (ui::TMenuItem* item : {popNoteMemoSpellSep, popNoteMemoGrammar, popNoteMemoSpell})
            item->SetVisible(spelling);
        SetEqualTabStops(memNewNote, 8);
        Drawers->UpdateVisual();
    }
    OptionsMenuOpened();
    // alert processing (the writing of notes) loads its own list; the total comes with the view
    if (InitPatient() && CallingContext() != CC_NOTIFICATION) {
        // Read before SetViewContext because mnuViewClick writes the total into the caption.
        // Without a patient it stays empty and no call is made.
        if (Patient && !Patient->DFN().empty()) NoteTotal = sCallV("QBCNOTE GET TOTAL", {Patient->DFN()});
        SetViewContext(FDefaultContext);
    }
    if (CallingContext() == CC_NOTIFICATION) Guarded([this] { ProcessNotifications(); });
    ResizeAll();
}

// Tab stops are set anew because their distance depends on the width of the font. ResizeAll
// follows, as button and label heights may have changed.
void TfrmNotes::SetFontSize(int NewFontSize) {
    TfrmHSplit::SetFontSize(NewFontSize);
    SetEqualTabStops(memNewNote, 8);
    memNote->Font()->SetSize(NewFontSize);
    Drawers->UpdateVisual();
    ResizeAll();
}

// ---- Layout

void TfrmNotes::Resize() {
    TfrmHSplit::Resize();
    // Tells ResizeAll that the window itself changed size, so it keeps the encounter pane's height
    // instead of its splitter's position.
    FormResizing = true;
    rtl::TScopeExit done([this] { FormResizing = false; });
    ResizeAll();
}

// The single place where visibility and bounds are settled; handlers change state and then call
// it. Setting bounds can raise further resize events, which ResizingAll turns away. The test on
// memVOKShow ignores resizes that arrive while the controls are still being made.
void TfrmNotes::ResizeAll() {
    if (ResizingAll || !memVOKShow) return;
    ResizingAll = true;
    rtl::TScopeExit done([this] { ResizingAll = false; });
    const bool editing = pnlWrite->Visible() && FEditingIndex >= 0;
    ui::TTreeNode* selected = tvNotes->Selected();
    // The document list belongs to a selected group node and gives way to a note being written or
    // a reminder. The reading pane gives way to the same two, and the title only when the note
    // being written is also the current line.
    lvNotes->SetVisible(IsGroupNode(selected) && !editing && !fReminderToggled);
    splDrawers->SetVisible(Drawers->DrawerIsOpen());
    splList->SetVisible(lvNotes->Visible());
    pnlNote->SetVisible(!editing && !fReminderToggled);
    stTitle->SetVisible(!(editing && lstNotes->ItemIndex() == FEditingIndex) && !fReminderToggled);
    splVert->SetVisible(fVOKShowing);
    memVOKShow->SetVisible(fVOKShowing && !fReminderToggled);

    const int pageH = ClientHeight();
    // Skipped while a splitter handler is at work, so that the position it is setting is not
    // overwritten halfway.
    if (!ChangingSplitter) {
        ChangingSplitter = true;
        rtl::TScopeExit done2([this] { ChangingSplitter = false; });
        if (pnlLeft->Width() < MIN_DRAWER_WIDTH) pnlLeft->SetWidth(MIN_DRAWER_WIDTH);
        const int rightLeft = splHorz->Left() + splHorz->Width();
        splList->SetBounds(rightLeft, splList->Top(), ClientWidth() - rightLeft, 3);
        // In a window resize the encounter pane keeps its height: with FVOKHeight at 150 its
        // splitter sits at 450 on a page 600 high and at 550 on one of 700.
        if (FormResizing && FVOKHeight > 0)
            splVert->SetBounds(rightLeft, pageH - FVOKHeight, ClientWidth() - rightLeft, 3);
        else {
            // Otherwise the splitter keeps its top. A top of 0, as before its first placement, or
            // one leaving less than MIN_VOK_HEIGHT below it is replaced by the lowest permitted
            // position.
            int top = splVert->Top();
            if (top == 0 || top > pageH - MIN_VOK_HEIGHT) top = pageH - MIN_VOK_HEIGHT;
            splVert->SetBounds(rightLeft, top, ClientWidth() - rightLeft, 3);
        }
    }
    // the left side
    const int leftW = pnlLeft->ClientWidth();
    const int leftH = pnlLeft->ClientHeight();
    if (mnuActVOK) mnuActVOK->SetEnabled(cmdVOK->Visible());
    // The left side is stacked from the bottom up, with limit as the lowest free line. With a
    // height of 500 and both buttons visible at 21, the lower one starts at 476 and the upper at
    // 452, leaving limit at 449; a hidden button takes no room.
    TQBAlignButton* lower = SwapVOK ? cmdNewNote : cmdVOK;
    TQBAlignButton* upper = SwapVOK ? cmdVOK : cmdNewNote;
    upper->SetTabOrder(7);
    int limit = leftH;
    if (lower->Visible()) {
        lower->SetBounds(0, leftH - 3 - lower->Height(), leftW, lower->Height());
        limit = lower->Top() - 3;
    } else {
        limit = leftH - 3;
    }
    if (upper->Visible()) {
        upper->SetBounds(0, limit - upper->Height(), leftW, upper->Height());
        limit = upper->Top() - 3;
    }
    // An open drawer gets its remembered height, a closed set just its buttons. From a limit of
    // 449 with 171 for the drawer, the splitter lands at 275 and the panel fills 278 to 449.
    const int drawersH = Drawers->DrawerIsOpen() ? fExpandedDrawerHeight : Drawers->GetTotalButtonHeight();
    if (splDrawers->Visible()) {
        const int top = std::max(0, limit - drawersH - splDrawers->Height());
        splDrawers->SetBounds(0, top, leftW, 3);
        pnlDrawers->SetBounds(0, top + 3, leftW, std::max(0, limit - top - 3));
    } else {
        pnlDrawers->SetBounds(0, std::max(0, limit - drawersH), leftW, drawersH);
    }
    stNotes->SetBounds(0, 0, leftW, stNotes->Height());
    const int treeTop = stNotes->Top() + stNotes->Height() + 3;
    lstNotes->SetBounds(0, treeTop, leftW, lstNotes->Height());
    // The tree takes what is left between the label and the drawers; the max with 0 keeps a small
    // window from giving it a negative height.
    tvNotes->SetBounds(0, treeTop, leftW, std::max(0, pnlDrawers->Top() - splDrawers->Height() - treeTop));

    // the right side, in the page's coordinates of pnlRight
    const int rightW = pnlRight->ClientWidth();
    const int rightH = pnlRight->ClientHeight();
    // splList and splVert are children of the page, while the panes are children of pnlRight. The
    // splitters' left edge therefore needs this offset and the panes start at 0.
    const int offset = pnlRight->Left();
    stTitle->SetBounds(0, 0, rightW, stTitle->Height());
    pnlReminder->SetBounds(0, stTitle->Height(), rightW, std::max(0, rightH - stTitle->Height()));
    int paneTop = stTitle->Visible() ? stTitle->Height() : 0;
    const int paneBottom = splVert->Visible() ? splVert->Top() : rightH;
    // The list keeps the height the user gave it, but at least 62. With a title 16 high and a list
    // of 200, the list starts at 19, its splitter at 219 and the pane below at 222.
    if (lvNotes->Visible()) {
        if (lvNotes->Height() < 62) lvNotes->SetHeight(62);
        lvNotes->SetBounds(0, stTitle->Height() + 3, rightW, lvNotes->Height());
        splList->SetBounds(offset, lvNotes->Top() + lvNotes->Height(), rightW, 3);
        paneTop = splList->Top() + 3;
    }
    pnlWrite->SetTabStop(pnlWrite->Visible());
    pnlNote->SetTabStop(pnlNote->Visible());
    // Writing and reading panes share one rectangle and Visible decides which is seen, so
    // switching between them needs no new arithmetic. The floor of 0 covers a window too low for
    // either.
    for (ui::TPanel* pane : {pnlWrite, pnlNote})
        pane->SetBounds(0, paneTop, rightW, std::max(0, paneBottom - paneTop));
    if (splVert->Visible()) memVOKShow->SetBounds(0, splVert->Top() + 3, rightW, std::max(0, rightH - splVert->Top() - 3));
    // The splitters lie over pnlRight as its siblings and would otherwise be covered by it.
    splList->BringToFront();
    splVert->BringToFront();
    if (lvNotes->Visible()) SizeListColumns();
    // Remembered for the next window resize, where the splitter is placed by this height.
    FVOKHeight = pageH - splVert->Top();
}

// Keeps the left side between MIN_DRAWER_WIDTH and a width that leaves the splitter and 3 pixels.
// The inner max matters in a narrow window, as std::clamp is undefined when the upper bound is
// below the lower. The flag is lowered before ResizeAll, which would otherwise not move the other
// splitters along.
void TfrmNotes::splHorzMoved() {
    ChangingSplitter = true;
    {
        rtl::TScopeExit done([this] { ChangingSplitter = false; });
        const int most = ClientWidth() - splHorz->Width() - 3;
        int width = std::clamp(pnlLeft->Width(), MIN_DRAWER_WIDTH, std::max(MIN_DRAWER_WIDTH, most));
        pnlLeft->SetWidth(width);
    }
    ResizeAll();
}

void TfrmNotes::splDrawersMoved() {
    ChangingSplitter = true;
    {
        rtl::TScopeExit done([this] { ChangingSplitter = false; });
        // Room taken by the visible command buttons below the drawers, plus a margin of 3.
        const int commandH = (cmdNewNote->Visible() ? cmdNewNote->Height() : 0) +
                             (cmdVOK->Visible() ? cmdVOK->Height() : 0) + 3;
        const int leftH = pnlLeft->ClientHeight();
        int top = splDrawers->Top();
        // If the drag leaves less than the drawer buttons need, the splitter springs back to where
        // the panel keeps its present height.
        if (leftH - top - commandH < Drawers->GetTotalButtonHeight())
            top = leftH - commandH - pnlDrawers->Height() - splDrawers->Height();
        top = std::max(0, top);
        splDrawers->SetTop(top);
        if (Drawers->DrawerIsOpen()) {
            DrawerSplitPos = top;
            // Stored only for an open drawer, because ResizeAll uses it when one is open. With a
            // height of 500, a top of 300 and 45 for the commands, the drawer becomes 155 high.
            fExpandedDrawerHeight = leftH - top - commandH;
        }
    }
    ResizeAll();
}

// The list splitter may not go below the encounter splitter. What lasts is the list's height, at
// least 62: dragged to 50 above a list that starts at 19, the splitter is put back at 81 by
// ResizeAll.
void TfrmNotes::splListMoved() {
    ChangingSplitter = true;
    {
        rtl::TScopeExit done([this] { ChangingSplitter = false; });
        int top = std::max(0, splList->Top());
        if (splVert->Visible()) top = std::min(top, splVert->Top() - 3);
        splList->SetTop(top);
        lvNotes->SetHeight(std::max(62, top - lvNotes->Top()));
    }
    ResizeAll();
}

// Leaves at least MIN_VOK_HEIGHT for the encounter pane, then stays 3 below the list's splitter.
// The second rule is applied last and wins when both cannot be met.
void TfrmNotes::splVertMoved() {
    ChangingSplitter = true;
    {
        rtl::TScopeExit done([this] { ChangingSplitter = false; });
        int top = std::min(splVert->Top(), ClientHeight() - MIN_VOK_HEIGHT);
        if (splList->Visible()) top = std::max(top, splList->Top() + 3);
        splVert->SetTop(top);
    }
    ResizeAll();
}

void TfrmNotes::DrawersChanged() { ResizeAll(); }

// The other right-hand panes need no handling here, because ResizeAll hides them while the flag is
// set.
void TfrmNotes::SetReminderToggled(bool Value) {
    fReminderToggled = Value;
    pnlReminder->SetVisible(Value);
    ResizeAll();
}

// During a splitter move only the value is kept; the splitter handler runs the layout itself once
// it has finished.
void TfrmNotes::SetExpandedDrawerHeight(int Value) {
    if (Value == fExpandedDrawerHeight) return;
    fExpandedDrawerHeight = Value;
    if (!ChangingSplitter) ResizeAll();
}

// Takes the four values in the order SaveUserSettings gives them: posH is the width of the left
// side, the others are splitter tops. A value of 0 or less leaves that control as it is.
// FVOKHeight is derived before the layout, so a later window resize starts from the restored
// position.
void TfrmNotes::LoadUserSettings(int posD, int posH, int posL, int posV) {
    ChangingSplitter = true;
    {
        rtl::TScopeExit done([this] { ChangingSplitter = false; });
        if (posD > 0) splDrawers->SetTop(posD);
        if (posH > 0) pnlLeft->SetWidth(std::max(MIN_DRAWER_WIDTH, posH));
        if (posL > 0) {
            splList->SetTop(posL);
            lvNotes->SetHeight(std::max(62, posL - lvNotes->Top()));
        }
        if (posV > 0) splVert->SetTop(posV);
        FVOKHeight = ClientHeight() - splVert->Top();
    }
    ResizeAll();
}

void TfrmNotes::SaveUserSettings(int& posD, int& posH, int& posL, int& posV) const {
    posD = splDrawers->Top();
    posH = pnlLeft->Width();
    posL = splList->Top();
    posV = splVert->Top();
}

// Covers the seven columns built in BuildControls; another index gets IMG_NONE instead of reading
// past the array.
int TfrmNotes::ColumnImage(int Column) const {
    return Column >= 0 && Column < 7 ? FColumnImages[Column] : IMG_NONE;
}

// ---- The list

void TfrmNotes::UpdateTreeView(rtl::TStringList* DocList) {
    // Appends to lstNotes and to the tree without emptying them, so LoadNotes can call it once per
    // list. The lines go into lstNotes as well, because selecting a tree node finds its document
    // there by IEN.
    uChanging = true;
    rtl::TScopeExit done([] { uChanging = false; });
    for (int i = 0; i < DocList->Count(); ++i) lstNotes->Items()->Add((*DocList)[i]);
    BuildDocumentTree2(DocList, tvNotes, FCurrentContext, CT_NOTES);
}

// Filters Lines in place and answers whether a document matched. One pass fetches each document's
// text and marks matches, a second marks the parents of matches, and the last deletes what is
// neither. Marks are kept by line index, so nothing may be removed before the last pass.
bool TfrmNotes::ScanForText(rtl::TStringList* Lines) {
    // only document lines are fetched: a group or root line has "%" in piece 13 or no positive IEN
    const std::string term = Upper(FCurrentContext.SearchString);
    const int total = Lines->Count();
    int matches = 0;
    std::vector<bool> scanned(static_cast<size_t>(total), false), matched(static_cast<size_t>(total), false);
    const auto isDocument = [Lines](int x) {
        const std::string line = (*Lines)[x];
        return ToInt(Piece(line, '^', 1), -1) > 0 && Piece(line, '^', 13) != "%";
    };
    // Counted beforehand so that the progress text can name a total that leaves out group lines.
    int toScan = 0;
    for (int x = 0; x < total; ++x)
        if (isDocument(x)) ++toScan;
    int scannedCount = 0;
    for (int x = total - 1; x >= 0; --x) {
        if (!isDocument(x)) continue;
        const int ien = ToInt(Piece((*Lines)[x], '^', 1), -1);
        ++scannedCount;
        // how far the scan has got: the user sees it and may stop it
        const std::string status = "Scanning " + std::to_string(scannedCount) + " of " + std::to_string(toScan) + ", " +
                                   std::to_string(matches) + (matches == 1 ? " match" : " matches");
        stNotes->SetCaption(status);
        if (FSearchStatus) FSearchStatus(status);
        // Lets the labels redraw and a click on "Stop Scan" arrive; without it the flag could not
        // change until the scan was over.
        for (int i = 0; i < 3 && ui::Application; ++i) ui::Application->ProcessMessages();
        // After a stop the loop runs on without fetching text. The documents passed over stay
        // unmarked as scanned and so remain in the list, since only scanned ones may be deleted
        // below.
        if (SearchTextStopFlag) continue;
        rtl::TStringList text;
        LoadDocumentText(&text, ien);
        bool found = false;
        for (int i = 0; i < text.Count() && !found; ++i) found = Upper(text[i]).find(term) != std::string::npos;
        scanned[static_cast<size_t>(x)] = true;
        if (found) {
            matched[static_cast<size_t>(x)] = true;
            ++matches;
        }
    }
    // a non-matching document goes unless a match hangs below it; ancestors of matches stay
    std::map<std::string, int> byID;
    // Finds a line by its id; if an id occurs twice, the later line wins.
    for (int x = 0; x < total; ++x) byID[Piece((*Lines)[x], '^', 1)] = x;
    std::vector<bool> needed(static_cast<size_t>(total), false);
    for (int x = 0; x < total; ++x) {
        if (!matched[static_cast<size_t>(x)]) continue;
        std::string parent = Piece((*Lines)[x], '^', 14);
        // Climbs from a match through piece 14, the parent's id. If 30 matches and hangs under 20,
        // which hangs under 10, both 20 and 10 are kept whatever their own text says. The climb
        // ends at an unknown parent, and the guard ends it if the ids form a circle.
        for (int guard = 0; guard < total && !parent.empty(); ++guard) {
            auto it = byID.find(parent);
            if (it == byID.end()) break;
            needed[static_cast<size_t>(it->second)] = true;
            parent = Piece((*Lines)[it->second], '^', 14);
        }
    }
    // Runs from the end, because a deletion moves the later lines up and would separate them from
    // their marks.
    for (int x = total - 1; x >= 0; --x)
        if (scanned[static_cast<size_t>(x)] && !matched[static_cast<size_t>(x)] && !needed[static_cast<size_t>(x)])
            Lines->Delete(x);
    return matches > 0;
}

// Rebuilds tree and list from FCurrentContext in a fixed order: clear, add the unsigned and
// uncosigned notes, add the main list, prune empty parents, choose a selection, then show it. The
// handlers are muted until the last step, so just the final selection fetches a document.
void TfrmNotes::LoadNotes() {
    FDocList->Clear();
    uChanging = true;
    rtl::TScopeExit done([] { uChanging = false; });
    lstNotes->Clear();
    KillDocTreeObjects(tvNotes);
    tvNotes->Items()->Clear();
    lvNotes->Items()->Clear();
    memNote->Clear();
    stTitle->SetCaption("");
    const TDNXContext& c = FCurrentContext;
    rtl::TStringList source;
    auto hangUnderRoot = [&source](int Context) { HangUnderRoot(&source, Context); };
    // Loads one extra group for the tree. When there are no such notes it returns before hanging a
    // root, so no empty group is built.
    auto addContext = [&](int Context) {
        source.Clear();
        ListNotesForTree(&source, Context, 0, 0, 0, 0, c.TreeAscending);
        if (source.Count() == 0) return;
        hangUnderRoot(Context);
        rtl::TStringList lines;
        CreateListItemsForDocumentTree(&lines, &source, Context, c.GroupBy, c.TreeAscending, CT_NOTES);
        UpdateTreeView(&lines);
    };
    // Each group is left out when the view itself asks for that status, as the main list below
    // brings it and it would appear twice.
    if (c.Status != "2") addContext(NC_UNSIGNED);
    if (c.Status != "3") addContext(NC_UNCOSIGNED);
    // UpdateTreeView lowered the flag on its way out; without raising it again, changes below
    // would reach the handlers. The same holds for the later call.
    uChanging = true;
    // the last N notes are the last N signed ones: asking nothing for them would list none
    const int context = ToInt(c.Status, 0) <= 0 ? NC_ALL : ToInt(c.Status, 0);
    source.Clear();
    ListNotesForTree(&source, context, std::max(0.0, c.WQBeginDate), std::max(0.0, c.WQEndDate), c.Author, c.MaxDocs,
                     c.TreeAscending);
    hangUnderRoot(context);
    CreateListItemsForDocumentTree(FDocList.get(), &source, context, c.GroupBy, c.TreeAscending, CT_NOTES);
    // The scan reports its progress in the stNotes caption, so the view's label is set only when
    // there is no search. Just FDocList is filtered; the unsigned and uncosigned lines are already
    // in the tree by now.
    if (!c.SearchString.empty())
        ScanForText(FDocList.get());
    else
        stNotes->SetCaption(SetNoteTreeLabel(c));
    UpdateTreeView(FDocList.get());
    uChanging = true;
    RemoveParentsWithNoChildren(tvNotes, c);
    ui::TTreeNode* selected = nullptr;
    // Returns to the document that was selected before the reload, if the new view still contains
    // it.
    if (!FLastNoteID.empty()) selected = tvNotes->FindPieceNode(FLastNoteID, 1, '\0');
    if (selected) {
        tvNotes->SetSelected(selected);
    } else if (!c.GroupBy.empty() || c.Filtered) {
        // Each top-level node is opened and selected in turn, so the last one ends up selected.
        for (ui::TTreeNode* node = tvNotes->Items()->GetFirstNode(); node; node = node->getNextSibling()) {
            node->Expand(false);
            tvNotes->SetSelected(node);
        }
    } else {
        // Without grouping, the view's own root is opened, and the selection prefers the unsigned
        // group "2", then the uncosigned "3", then that root. In the node found, the first child
        // is taken, or the node itself if it is empty. An empty status is looked up as "0".
        if (ui::TTreeNode* status = tvNotes->FindPieceNode(c.Status.empty() ? "0" : c.Status, 1, '\0'))
            status->Expand(false);
        ui::TTreeNode* node = tvNotes->FindPieceNode("2", 1, '\0');
        if (!node) node = tvNotes->FindPieceNode("3", 1, '\0');
        if (!node) node = tvNotes->FindPieceNode(c.Status.empty() ? "0" : c.Status, 1, '\0');
        if (node) {
            node->Expand(false);
            tvNotes->SetSelected(node->getFirstChild() ? node->getFirstChild() : node);
        }
    }
    memNote->Clear();
    lvNotes->ClearSelection();
    if (!c.SortBy.empty()) {
        // The letter's place in "RDSAL" is the column: D gives 1, S 2, A 3 and L 4, while R, at 0,
        // becomes 5, the hidden date key. An unknown letter leaves the sort column alone.
        const size_t at = std::string("RDSAL").find(c.SortBy[0]);
        if (at != std::string::npos) ColumnToSort = static_cast<int>(at) - 1 < 0 ? 5 : static_cast<int>(at);
    }
    SizeListColumns();
    uChanging = false;
    tvNotes->SetTopItem(tvNotes->Items()->GetFirstNode());
    // Selections made above were muted, so the handler is called once by hand now that the flag is
    // down.
    if (tvNotes->Selected()) tvNotesChange(tvNotes, tvNotes->Selected());
}

// On a client width of 500, title and subject get 100 each when subjects are shown; otherwise the
// title takes 200 and the subject closes to 0.
void TfrmNotes::SizeListColumns() {
    const int width = lvNotes->ClientWidth();
    if (FCurrentContext.ShowSubject) {
        lvNotes->Columns()->Items(1)->SetWidth(width / 5);
        lvNotes->Columns()->Items(2)->SetWidth(width / 5);
    } else {
        lvNotes->Columns()->Items(1)->SetWidth(2 * width / 5);
        lvNotes->Columns()->Items(2)->SetWidth(0);
    }
}

// Shows a group's documents as rows and selects the first, which in turn loads its text. It relies
// on uChanging being down on entry, since the selection at the end has to reach the handler.
void TfrmNotes::FillListView(ui::TTreeNode* Node) {
    lvNotes->SetVisible(true);
    lvNotes->Items()->Clear();
    // Two fifths of the right side, at least 62: a height of 600 gives the list 240.
    lvNotes->SetHeight(std::max(62, 2 * pnlRight->ClientHeight() / 5));
    std::string caption = rtl::Trim(Node->Text());
    const TDNXContext& c = FCurrentContext;
    if (c.Filtered && !c.KeyWord.empty()) {
        const std::string field = c.SearchField == "B" ? "TITLE or SUBJECT" : c.SearchField == "S" ? "SUBJECT" : "TITLE";
        caption += " where " + field + " contains \"" + Upper(c.KeyWord) + "\"";
        lvNotes->SetCaption(caption);
    }
    stTitle->SetCaption(caption);
    // Looks for the top-level node the group belongs to, at most two levels up, since the first
    // piece of its data tells TraverseTree which context is listed. If none is found there, the
    // node itself is used.
    ui::TTreeNode* owner = Node;
    if (Node->ImageIndex() != IMG_TOP_LEVEL) {
        if (Node->Parent() && Node->Parent()->ImageIndex() == IMG_TOP_LEVEL)
            owner = Node->Parent();
        else if (Node->Parent() && Node->Parent()->Parent() &&
                 Node->Parent()->Parent()->ImageIndex() == IMG_TOP_LEVEL)
            owner = Node->Parent()->Parent();
    }
    {
        uChanging = true;
        rtl::TScopeExit done([] { uChanging = false; });
        if (Node->getFirstChild())
            TraverseTree(tvNotes, lvNotes, Node->getFirstChild(), c, Piece(NodeString(owner), '^', 1));
        for (int& image : FColumnImages) image = IMG_NONE;
        ColumnSortForward = c.ListAscending;
        if (ColumnToSort == 0) ColumnToSort = 5;
        // The arrow for a sort by the hidden column 5 is recorded for column 0, the date the user
        // sees.
        FColumnImages[ColumnToSort == 5 ? 0 : ColumnToSort] = ColumnSortForward ? IMG_ASCENDING : IMG_DESCENDING;
        SortListView();
        lvNotes->Columns()->Items(5)->SetWidth(0);
        lvNotes->Columns()->Items(6)->SetWidth(0);
    }
    ResizeAll();
    SizeListColumns();
    // With no rows there is no current document either: the index goes to -1, so lstNotesClick and
    // the details command return at once.
    if (lvNotes->Items()->Count() == 0) {
        lvNotes->ClearSelection();
        lstNotes->SetItemIndex(-1);
        memVOKShow->Clear();
        fVOKShowing = false;
    } else {
        // Runs the list's selection handler, because the flag was lowered with the block above.
        lvNotes->SetSelected(lvNotes->Items()->Item(0));
    }
    pnlWrite->SetVisible(false);
    pnlNote->SetVisible(true);
    // Set once more because selecting the row went through DisplayVOK; a group is shown without
    // the encounter pane. The caller's ResizeAll applies it.
    fVOKShowing = false;
}

void TfrmNotes::SortListView() { lvNotes->AlphaSort(); }

// A click on the date column sorts by the hidden key in column 5. A second click on the same
// column reverses the order, and a new column starts ascending.
void TfrmNotes::lvNotesColumnClick(int Column) {
    const int column = Column == 0 ? 5 : Column;
    if (column == ColumnToSort)
        ColumnSortForward = !ColumnSortForward;
    else
        ColumnSortForward = true;
    for (int& image : FColumnImages) image = IMG_NONE;
    FColumnImages[column == 5 ? 0 : column] = ColumnSortForward ? IMG_ASCENDING : IMG_DESCENDING;
    ColumnToSort = column;
    static const char letters[] = "RDSAL";
    // The choice is written to the view as a letter, the reverse of the lookup in LoadNotes, so it
    // can be saved as the default: Author, column 3, gives 'A', and a sort by date gives 'R'. The
    // direction is stored beside it because FillListView reads it at the next fill.
    FCurrentContext.SortBy = std::string(1, column >= 1 && column <= 4 ? letters[column] : 'R');
    FCurrentContext.ListAscending = ColumnSortForward;
    SortListView();
}

// Decides by the node what the right side shows: a document, a group's list, or nothing if it is
// neither. The cursor is put back by a guard, so it also returns when a server call throws.
void TfrmNotes::tvNotesChange(rtl::TObject*, ui::TTreeNode* Node) {
    if (uChanging) return;
    ui::TCursor previous = ui::Screen ? ui::Screen->Cursor() : ui::crDefault;
    if (ui::Screen) ui::Screen->SetCursor(ui::crHourGlass);
    rtl::TScopeExit cursor([previous] {
        if (ui::Screen) ui::Screen->SetCursor(previous);
    });
    memNote->Clear();
    if (!Node) return;
    popNoteListExpandSelected->SetEnabled(Node->HasChildren());
    popNoteListCollapseSelected->SetEnabled(Node->HasChildren());
    const int ien = ToInt(Piece(NodeString(Node), '^', 1), 0);
    // Both tests are needed: the image tells documents from groups, and a positive IEN makes sure
    // there is something to fetch.
    if (Node->ImageIndex() > 2 && ien > 0) {
        lvNotes->SetVisible(false);
        lstNotes->SelectByIEN(ien);
        lstNotesClick(this);
        memNote->SetSelStart(0);
    } else if (IsGroupNode(Node)) {
        FillListView(Node);
    }
    tvNotes->SetHorzScrollPos(0);
    ResizeAll();
    UpdateActMenu(Piece(NodeString(Node), '^', 1), tvNotes);
}

// Answers an empty text for an index outside the list, so callers may pass -1 for no selection.
std::string TfrmNotes::GetTitleText(int AnIndex) const {
    if (AnIndex < 0 || AnIndex >= lstNotes->Items()->Count()) return "";
    const std::string x = (*lstNotes->Items())[AnIndex];
    return FormatWQDateTime("mmm dd,yy", ListDateTime(Piece(x, '^', 3))) + "  " + Piece(x, '^', 2) + ", " +
           Piece(x, '^', 6) + ", " + Piece(Piece(x, '^', 5), ';', 2);
}

// Index must be a valid line of lstNotes; it is not checked here. The text is loaded before the
// highlight, which works on what memNote contains, and the paste details are fetched for the same
// IEN.
void TfrmNotes::DisplayNote(int Index) {
    const std::string x = (*lstNotes->Items())[Index];
    SetStatus("Retrieving selected progress note...");
    pnlNote->SetVisible(true);
    pnlWrite->SetVisible(false);
    stTitle->SetCaption(Piece(Piece(x, '^', 8), ';', 1) + "\t" + Piece(x, '^', 2) + ", " + Piece(x, '^', 6) + ", " +
                        Piece(Piece(x, '^', 5), ';', 2) + "  (" +
                        FormatWQDateTime("mmm dd,yy@hh:nn", ListDateTime(Piece(x, '^', 3))) + ")");
    rtl::TStringList text;
    LoadDocumentText(&text, ToInt(Piece(x, '^', 1), 0));
    memNote->Lines()->Assign(&text);
    memNote->SetSelStart(0);
    mnuViewDetail->SetEnabled(true);
    // Unchecked because plain note text has just replaced any details, so the next click on the
    // command shows them.
    mnuViewDetail->SetChecked(false);
    SetStatus("");
    if (GlobalSearch) HighlightSearchTerm();
    LoadReadOnlyPastes(ReadOnlyEditMonitor, ToInt(Piece(x, '^', 1), 0));
}

// Tree and list both arrive here after selecting the line by IEN. The line being edited just
// brings back the writing pane with its text as it stands, while another line is fetched by
// DisplayNote.
void TfrmNotes::lstNotesClick(rtl::TObject*) {
    const int index = lstNotes->ItemIndex();
    if (index < 0) return;
    if (index == FEditingIndex) {
        pnlWrite->SetVisible(true);
        pnlNote->SetVisible(false);
        mnuViewDetail->SetEnabled(false);
        if (NewEditMonitor->EditMonitor()) NewEditMonitor->EditMonitor()->LoadPasteText();
    } else {
        DisplayNote(index);
    }
    DisplayVOK();
    memNote->Repaint();
    memNewNote->Repaint();
    // Other applications learn of the selection through a caret-delimited event: for id 123 it
    // starts "DNX^123", and piece 11 of the list line travels as piece 10.
    std::string event = "DNX^" + lstNotes->ItemID();
    SetPiece(event, '^', 10, Piece((*lstNotes->Items())[index], '^', 11));
    NotifyOtherApps("RPT", event);
}

void TfrmNotes::tvNotesExpanded(ui::TTreeNode* Node) { DocTreeNodeExpanded(Node); }

void TfrmNotes::tvNotesCollapsed(ui::TTreeNode* Node) { DocTreeNodeCollapsed(Node); }

// A switch between details and note text. Without a current document, or with one whose IEN is not
// positive, it returns before the check mark changes; switching off goes back through
// lstNotesClick, which loads the text again.
void TfrmNotes::mnuViewDetailClick(rtl::TObject*) {
    const int index = lstNotes->ItemIndex();
    if (index < 0 || lstNotes->ItemIEN() <= 0) return;
    mnuViewDetail->SetChecked(!mnuViewDetail->Checked());
    if (mnuViewDetail->Checked()) {
        SetStatus("Retrieving progress note details...");
        rtl::TStringList text;
        LoadDetailText(&text, static_cast<int>(lstNotes->ItemIEN()));
        memNote->Lines()->Assign(&text);
        if (ReadOnlyEditMonitor->EditMonitor()) ReadOnlyEditMonitor->EditMonitor()->LoadPasteText();
        memNote->SetSelStart(0);
        SetStatus("");
    } else {
        lstNotesClick(this);
    }
    memNote->SetSelStart(0);
}

// ---- Views

void TfrmNotes::ClearSearchHighlight() {
    if (!GlobalSearch) return;
    memNote->SelectAll();
    memNote->SelAttributes()->SetBackColor(memNote->Color());
    memNote->SelAttributes()->SetColor(ui::clWindowText);
    memNote->SelAttributes()->SetStyle(0);
    memNote->SetSelLength(0);
    GlobalSearch = false;
    GlobalSearchTerm.clear();
}

// Marks each occurrence without regard to case. The search resumes behind the last match, so
// occurrences do not overlap: "aa" in "aaaa" is marked at 0 and at 2. The selection is taken back
// to the start so that the text opens at its top.
void TfrmNotes::HighlightSearchTerm() {
    if (GlobalSearchTerm.empty()) return;
    const std::string text = Upper(memNote->Text());
    const std::string term = Upper(GlobalSearchTerm);
    for (size_t at = text.find(term); at != std::string::npos; at = text.find(term, at + term.size())) {
        memNote->SetSelStart(static_cast<int>(at));
        memNote->SetSelLength(static_cast<int>(term.size()));
        memNote->SelAttributes()->SetStyle(ui::fsBold | ui::fsItalic);
        memNote->SelAttributes()->SetBackColor(ui::clYellow);
    }
    memNote->SetSelStart(0);
    memNote->SetSelLength(0);
}

// The one entry for changing the view. It turns the choice into FCurrentContext, calls LoadNotes
// and writes the caption. A dialog answered without a change leaves context and list as they are.
void TfrmNotes::mnuViewClick(rtl::TObject* Sender) {
    ClearSearchHighlight();
    if (FEditingIndex >= 0) return;  // a note in progress is saved first by the writing of notes
    // LoadNotes uses this id to come back to the same document in the new view.
    if (lstNotes->ItemIndex() >= 0) FLastNoteID = lstNotes->ItemID();
    mnuViewDetail->SetChecked(false);
    SetStatus("Retrieving progress note list...");
    // A Sender that is no menu item, as from SetViewContext, means that the context is already set
    // and no dialog should open. A context without status then falls back to the recent notes.
    auto* item = dynamic_cast<ui::TMenuItem*>(Sender);
    if (item)
        ViewContext = static_cast<int>(item->Tag());
    else
        ViewContext = FCurrentContext.Status.empty() ? NC_RECENT : NC_CUSTOM;
    const int fontSize = Font()->Size();
    switch (ViewContext) {
        case NC_RECENT: {
            // Starting from an empty context drops filters, dates and grouping left over from the
            // former view; the fixed views below do the same.
            FCurrentContext = TDNXContext{};
            const int n = ReturnMaxNotes();
            stNotes->SetCaption("Last " + std::to_string(n) + " Notes");
            FCurrentContext.Status = "0";
            FCurrentContext.MaxDocs = n;
            LoadNotes();
            break;
        }
        case NC_ALL:
        case NC_UNSIGNED:
        case NC_UNCOSIGNED: {
            FCurrentContext = TDNXContext{};
            stNotes->SetCaption(ViewContext == NC_ALL        ? "All Signed Notes"
                                : ViewContext == NC_UNSIGNED ? "Unsigned Notes"
                                                             : "Uncosigned Notes");
            FCurrentContext.Status = std::to_string(ViewContext);
            LoadNotes();
            break;
        }
        case NC_BY_AUTHOR: {
            TAuthorContext answer;
            SelectAuthor(fontSize, FCurrentContext, answer);
            if (answer.Changed) {
                FCurrentContext = TDNXContext{};
                stNotes->SetCaption(answer.AuthorName + ": Signed Notes");
                FCurrentContext.Status = "4";
                FCurrentContext.Author = answer.Author;
                FCurrentContext.TreeAscending = answer.Ascending;
                LoadNotes();
            }
            break;
        }
        case NC_BY_DATE: {
            TNoteDateRange answer;
            SelectNoteDateRange(fontSize, FCurrentContext, answer);
            if (answer.Changed) {
                FCurrentContext = TDNXContext{};
                stNotes->SetCaption(FormatWQDateTime("mmm dd,yy", answer.WQBeginDate) + " to " +
                                    FormatWQDateTime("mmm dd,yy", answer.WQEndDate) + ": Signed Notes");
                FCurrentContext.BeginDate = answer.BeginDate;
                FCurrentContext.EndDate = answer.EndDate;
                FCurrentContext.WQBeginDate = answer.WQBeginDate;
                FCurrentContext.WQEndDate = answer.WQEndDate;
                FCurrentContext.TreeAscending = answer.Ascending;
                FCurrentContext.Status = "5";
                LoadNotes();
            }
            break;
        }
        case NC_CUSTOM: {
            // Without a menu item the dialog is skipped, and uDNXContext already holds what
            // SetViewContext put there. The fields are then copied one by one, leaving out the
            // search text and the Changed flag.
            if (item) SelectDNXView(fontSize, true, FCurrentContext, uDNXContext);
            if (uDNXContext.Changed) {
                TDNXContext& c = FCurrentContext;
                const TDNXContext& u = uDNXContext;
                c.BeginDate = u.BeginDate;
                c.EndDate = u.EndDate;
                c.WQBeginDate = u.WQBeginDate;
                c.WQEndDate = u.WQEndDate;
                c.Status = u.Status;
                c.Author = u.Author;
                c.MaxDocs = u.MaxDocs;
                c.ShowSubject = u.ShowSubject;
                c.SortBy = u.SortBy;
                c.ListAscending = u.ListAscending;
                c.GroupBy = u.GroupBy;
                c.TreeAscending = u.TreeAscending;
                c.SearchField = u.SearchField;
                c.KeyWord = u.KeyWord;
                c.Filtered = u.Filtered;
                LoadNotes();
            }
            break;
        }
        // Keeps the present context and only adds a search text, so the search covers the current
        // view. The stop flag is lowered first, or a former stop would end this scan before it
        // began.
        case NC_SEARCHTEXT: {
            SearchTextStopFlag = false;
            TSearchContext answer;
            if (item) {
                std::string text = FCurrentContext.SearchString;
                SelectSearchText(fontSize, text, answer, StripAmpersands(item->Caption()));
            }
            if (answer.Changed) {
                // The stop window has to be up before LoadNotes, which does the scanning.
                // FSearchStatus exists just for this load; the guard drops it even if the load
                // throws.
                ShowSearchStop(true);
                const std::string caption = "Search: " + answer.SearchString;
                stNotes->SetCaption(caption);
                SetSearchStopStatus(caption);
                FCurrentContext.SearchString = answer.SearchString;
                FSearchStatus = [](const std::string& Text) { SetSearchStopStatus(Text); };
                rtl::TScopeExit forget([this] { FSearchStatus = nullptr; });
                LoadNotes();
                // Raised after the load, so the document shown during it was not yet marked; the
                // call below does that one. Documents opened later are marked by DisplayNote.
                GlobalSearch = true;
                GlobalSearchTerm = answer.SearchString;
                HighlightSearchTerm();
            }
            break;
        }
        default:
            break;
    }
    // The caption is put together before the search text is cleared, as it quotes it. Fifty signed
    // notes searched for fall, with a total of 240, read: Last 50 Signed Notes, containing "fall"
    // (Total: 240).
    std::string caption = SetNoteTreeLabel(FCurrentContext);
    if (!FCurrentContext.SearchString.empty()) caption += ", containing \"" + FCurrentContext.SearchString + "\"";
    if (SearchTextStopFlag) caption = "Search for \"" + FCurrentContext.SearchString + "\" was stopped!";
    // Cleared so that the next load of this context lists its documents without scanning them
    // again.
    FCurrentContext.SearchString.clear();
    // a stopped search says so once; the next view is not "stopped"
    SearchTextStopFlag = false;
    ShowSearchStop(false);
    caption += " (Total: " + NoteTotal + ")";
    stNotes->SetCaption(caption);
    stNotes->SetHint(caption);
    tvNotes->SetCaption(caption);
    SetStatus("");
}

// Applies a ready context, such as the default view, by handing it to mnuViewClick as if the
// custom dialog had just returned it. Nothing happens while a note is being written.
void TfrmNotes::SetViewContext(const TDNXContext& AContext) {
    if (FEditingIndex >= 0) return;  // a note in progress is saved first by the writing of notes
    CloseFindDialogs();
    FCurrentContext = AContext;
    FEditingIndex = -1;
    tvNotes->SetEnabled(true);
    lvNotes->BringToFront();
    pnlNote->BringToFront();
    if (!FCurrentContext.Status.empty()) {
        uDNXContext = FCurrentContext;
        // Stands for the dialog's OK; without it the custom branch would load nothing.
        uDNXContext.Changed = true;
    } else {
        ViewContext = NC_RECENT;
    }
    mnuViewClick(this);
}

// Describes a context in words. With MaxDocs 50, status "5", a begin date of "t-30" and no end
// date, the text holds "Last 50 Signed Notes" and "from T-30 to TODAY". A status that is empty,
// not a number or outside 1 to 5 gives "Custom List".
std::string TfrmNotes::SetNoteTreeLabel(const TDNXContext& AContext) const {
    const std::string prefix = AContext.MaxDocs <= 0 ? "All " : "Last " + std::to_string(AContext.MaxDocs) + " ";
    std::string range;
    if (!AContext.BeginDate.empty())
        range = " from " + Upper(AContext.BeginDate) +
                (AContext.EndDate.empty() ? std::string(" to TODAY") : " to " + Upper(AContext.EndDate));
    // Unsigned and uncosigned views without an author are labelled with the current user's name.
    auto personName = [&]() -> std::string {
        if (AContext.Author > 0) return ExternalName(AContext.Author, 200);
        return User ? User->Name() : std::string();
    };
    switch (ToInt(AContext.Status, -1)) {
        case 1: return prefix + "Signed Notes";
        case 2: return prefix + "Unsigned Notes for " + personName() + range;
        case 3: return prefix + "Uncosigned Notes for " + personName() + range;
        case 4: return prefix + "Signed Notes for " + ExternalName(AContext.Author, 200) + range;
        case 5: return prefix + "Signed Notes " + range;
        default: return "Custom List";
    }
}

void TfrmNotes::mnuViewReturnToDefaultClick(rtl::TObject*) { SetViewContext(FDefaultContext); }

// Asks twice before saving. A view without a maximum brings a warning first, and "No" there opens
// the custom view, where a limit can be given, and saves nothing.
void TfrmNotes::mnuViewSaveAsDefaultClick(rtl::TObject* Sender) {
    constexpr const char* NoMax =
        "You have not specified a maximum number of notes to be returned.\r\n"
        "If you save this preference, the result will be that ALL notes for every\r\n"
        "patient will be saved as your default view.\r\n\r\n"
        "For patients with large numbers of notes, this could result in some lengthy\r\n"
        "delays in loading the list of notes.\r\n\r\n"
        "Are you sure you mean to do this?";
    if (FCurrentContext.MaxDocs <= 0 &&
        InfoBox(NoMax, "Warning", ui::MB_YESNO | ui::MB_ICONWARNING) == ui::IDNO) {
        (void)Sender;
        // Passing the menu item matters: its Tag selects the custom view and its presence makes
        // the dialog open.
        mnuViewClick(mnuViewCustom);
        return;
    }
    if (InfoBox("Replace current defaults?", "Confirmation", ui::MB_YESNO | ui::MB_ICONQUESTION) == ui::IDYES) {
        SaveCurrentDNXContext(FCurrentContext);
        // The copy in memory follows the saved one, so "Return to Default View" uses the new
        // default without asking the host again.
        FDefaultContext = FCurrentContext;
    }
}

}  // namespace zelt
