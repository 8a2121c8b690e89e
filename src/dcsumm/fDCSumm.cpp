/*
 * Runs the discharge summary tab, where a patient's summaries are listed, read, and written one at
 * a time, then saved, signed, addended or deleted through server calls. The hidden list lstSumms
 * holds the raw lines, split by '^', behind both the tree and the list view; selecting a document
 * in either ends in lstSummsClick, which shows the stored text or the editor. FEditingIndex is the
 * row being written, or -1, and has to be settled before rows are rebuilt or shifted.
 * FCurrentContext says what LoadSumms fetches, while uChanging keeps the change handlers quiet
 * during a rebuild. Handlers wrapped in Guarded pass an exception to the application instead of
 * letting it escape.
 */
#include "dcsumm/fDCSumm.h"

#include <algorithm>
#include <cctype>

#include "accessibility/QZ508StaticText.h"
#include "broker/QBNet.h"
#include "chart/uChartFrame.h"
#include "chart/uInit.h"
#include "chart/uNotifyApps.h"
#include "controls/QBCtrls.h"
#include "controls/QBCtrlsCaption.h"
#include "controls/QBCtrlsTree.h"
#include "controls/QBSplitter.h"
#include "dcsumm/fDCSummProps.h"
#include "dcsumm/rDCSumm.h"
#include "documents/copypaste/CopyMonitor.h"
#include "documents/fAddlSigners.h"
#include "documents/fDNXView.h"
#include "documents/fNoteDR.h"
#include "documents/fNotePrt.h"
#include "documents/fNotesBA.h"
#include "documents/fNotesBD.h"
#include "documents/fNotesBP.h"
#include "documents/fPrintList.h"
#include "documents/rDNX.h"
#include "documents/uDocEditing.h"
#include "documents/uDocReading.h"
#include "documents/uDocTree.h"
#include "documents/uIconLegend.h"
#include "documents/uSpell.h"
#include "encounter/fEncounterFrame.h"
#include "encounter/rVOK.h"
#include "encounter/uVOK.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "foundation/uConst.h"
#include "orders/fReview.h"
#include "orders/fSignItem.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/FindDialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Menus.h"
#include "platform/ui/RichEdit.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/TreeView.h"
#include "session/rCore.h"
#include "session/uCore.h"
#include "templates/dShared.h"
#include "templates/drawers/mDrawers.h"
#include "templates/editor/fTemplateEditor.h"
#include "templates/editor/fTemplateFieldEditor.h"
#include "templates/fields/fTemplateDialog.h"
#include "templates/rTemplates.h"
#include "templates/uTemplates.h"

namespace zelt {

// Set by the constructor and cleared by the destructor if it still points to that page; the
// callbacks registered with other modules test it before use.
TfrmDCSumm* frmDCSumm = nullptr;

namespace {

// The view now shown, the custom view carried into the view handler, the list's sort and the
// flag that keeps the change handlers quiet while the page itself changes the tree or list.
int ViewContext = 0;
// Its Changed flag is what makes view 6 load: SetViewContext sets it by hand for a saved view, and
// the menu hands the context to SelectDNXView.
TDNXContext uDCSummContext;
// Counts columns from 0, where 0 is an item's caption and column n is its subitem n - 1; 5 is the
// hidden fmdate column.
int ColumnToSort = 5;
bool ColumnSortForward = false;
// A plain flag and no counter: the end of an inner block sets it to false even if an outer one
// still runs, so blocks that set it must not be nested.
bool uChanging = false;

constexpr const char* NoSumms = "No Discharge Summaries Found";
constexpr const char* TC_NO_AUTH = "Insufficient Authorization";
constexpr const char* TX_NONE_EDITED = "No Discharge Summary is currently being edited";
constexpr const char* TX_NO_TEXT = "This document contains no text and can not be signed.";
constexpr const char* TX_NO_ALERT =
    "There is insufficient information to process this alert.\r\n"
    "Either the alert has already been deleted, or it contained invalid data.\r\n\r\n"
    "Click the NEXT button if you wish to continue processing more alerts.";
constexpr const char* TX_RELEASE =
    "Do you want to release this summary from DRAFT mode to UNSIGNED\r\n"
    "status? This does not release the summary as the official,\r\n"
    "completed Discharge Summary until it is COSIGNED.";

// Works byte by byte; the cast to unsigned char is needed because std::toupper is undefined for
// negative values other than EOF.
std::string Upper(std::string Text) {
    for (char& c : Text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return Text;
}

// Images 0 to 2 mark grouping rows and not documents; tvSummsChange relies on the same bound. A
// null node gives false.
bool IsGroupNode(const ui::TTreeNode* Node) { return Node && Node->ImageIndex() >= 0 && Node->ImageIndex() <= 2; }

// The cast is unchecked, so Node must be a TQBTreeNode and not null. The string is the node's raw
// line, whose first piece is a document number or a group key such as NEW or EDIT.
std::string NodeString(ui::TTreeNode* Node) { return static_cast<TQBTreeNode*>(Node)->StringData(); }

// Text that is no whole number gives 0, which the tests for a positive document number then
// reject.
int ToInt(const std::string& Text) { return rtl::StrToIntDef(Text, 0); }

// Drops the '+' together with the character after it, whatever that is: "+ Summary" becomes
// "Summary", and a lone "+" becomes empty.
std::string StripLeadingPlus(std::string Title) {
    if (!Title.empty() && Title[0] == '+') Title.erase(0, std::min<size_t>(2, Title.size()));
    return Title;
}

// Searching backwards from position 0 can match only at the start, so this is a prefix test; a
// leading blank makes it fail, which cmdChangeClick has to allow for.
bool StartsAddendum(const std::string& Text) { return Upper(Text).rfind("ADDENDUM", 0) == 0; }

// The date and title of a line, as the signature list names a summary.
std::string ShortTitleText(const std::string& Line) {
    // Pieces count from 1: piece 3 of a line is its date and piece 2 its title.
    return FormatWQDateTime("mmm dd,yy", ListDateTime(Piece(Line, '^', 3))) + " " + Piece(Line, '^', 2);
}

}  // namespace

// The builders run in order of dependence: BuildControls creates the tree, the edit boxes and the
// two paste panels, to which the menu and paste tracking builders then attach their handlers.
TfrmDCSumm::TfrmDCSumm(rtl::TComponent* AOwner)
    : TfrmHSplit(AOwner),
      FDocList(std::make_unique<rtl::TStringList>()),
      uVOKEdit(std::make_unique<TVOKData>()),
      uVOKShow(std::make_unique<TVOKData>()) {
    SetName("frmDCSumm");
    SetCaption("Discharge Summary Page");
    SetPageID(CT_DCSUMM);
    frmDCSumm = this;
    FDischargeDate = 0;
    FEditingIndex = -1;
    BuildControls();
    BuildMenus();
    BuildPasteTracking();
    BuildTextMenu();
    BuildOptionsMenu();
    frmDrawers->Init();
    frmDrawers->SetNewNoteButton(cmdNewSumm);
    frmDrawers->SetRichEditControl(memNewSumm);
    // the review dialog signs the session's summaries through the tab
    SetSaveSignItem(CH_SUM, [](const std::string& ID, const std::string& ESCode) {
        if (frmDCSumm) frmDCSumm->SaveSignItem(ID, ESCode);
    });
    SetRequestMultiplePrint(CT_DCSUMM, [](TfrmPrintList* AForm) {
        if (frmDCSumm) frmDCSumm->RequestMultiplePrint(AForm);
    });
    // Assigning OnClose replaces the handler the base class may have set, so that one is kept and
    // run first.
    auto baseClose = OnClose;
    OnClose = [this, baseClose](rtl::TObject* Sender, ui::TCloseAction& Action) {
        if (baseClose) baseClose(Sender, Action);
        // Goes on only if the session has timed out with a summary still open; a normal close has
        // nothing more to do here.
        if (!TimedOut() || FEditingIndex < 0) return;
        Guarded([this] {
            // With nobody there to answer, the save must not ask: FSilent skips the attending
            // check and takes the release question as a no.
            FSilent = true;
            bool saved = false;
            if (HoldsText(memNewSumm->Text())) {
                SaveCurrentSumm(saved);
            } else if (!LastSaveClean(ToInt(Piece((*lstSumms->Items())[FEditingIndex], '^', 1)))) {
                // Reached only when the editor holds no text and the last save was not a clean
                // one; the document is then deleted under its own lock, which is given back
                // afterwards.
                const int ien = ToInt(Piece((*lstSumms->Items())[FEditingIndex], '^', 1));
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

// Takes back the two callbacks first, so that the review and print dialogs cannot call into a page
// being destroyed, and clears the tree's attached objects while the tree still exists.
TfrmDCSumm::~TfrmDCSumm() {
    SetSaveSignItem(CH_SUM, nullptr);
    SetRequestMultiplePrint(CT_DCSUMM, nullptr);
    if (tvSumms) KillDocTreeObjects(tvSumms);
    if (frmDCSumm == this) frmDCSumm = nullptr;
}

// Hands whatever Handler throws to the application's exception handler. The rest of Handler is
// skipped, so state it must restore belongs in an rtl::TScopeExit. Without an Application object
// the exception is dropped.
void TfrmDCSumm::Guarded(const std::function<void()>& Handler) {
    try {
        Handler();
    } catch (...) {
        // a server error ends the operation; the tab stays usable
        if (ui::Application) ui::Application->HandleException(this);
    }
}

// Builds both halves of the page in code. pnlRead and pnlWrite fill the same area on the right,
// and ShowWriting shows one of them at a time.
void TfrmDCSumm::BuildControls() {
    pnlLeft->SetBevelOuter(ui::bvNone);
    pnlRight->SetBevelOuter(ui::bvNone);

    lblSumms = rtl::Create<TQZ508StaticText>(this);
    lblSumms->SetName("lblSumms");
    lblSumms->SetParent(pnlLeft);
    lblSumms->SetCaption("Last 100 Summaries");
    lblSumms->SetAlign(ui::alTop);
    lblSumms->SetHeight(16);

    lstSumms = rtl::Create<TQBListBox>(this);
    lstSumms->SetName("lstSumms");
    lstSumms->SetParent(pnlLeft);
    // Kept hidden: it stores the raw lines and the current row, which the tree, the list view and
    // the actions look up by document number.
    lstSumms->SetVisible(false);
    lstSumms->SetPieces("3,2");

    cmdPCE = rtl::Create<TQBAlignButton>(this);
    cmdPCE->SetName("cmdPCE");
    cmdPCE->SetParent(pnlLeft);
    cmdPCE->SetCaption("Encounter");
    cmdPCE->SetAlign(ui::alBottom);
    cmdPCE->SetHeight(21);
    // DisplayVOK shows this button, and the drawers below, only while the selected row is the one
    // being written; otherwise the New Summary button stands there.
    cmdPCE->SetVisible(false);
    cmdNewSumm = rtl::Create<TQBAlignButton>(this);
    cmdNewSumm->SetName("cmdNewSumm");
    cmdNewSumm->SetParent(pnlLeft);
    cmdNewSumm->SetCaption("New Summary");
    cmdNewSumm->SetHint("Creates a new discharge summary");
    cmdNewSumm->SetAlign(ui::alBottom);
    cmdNewSumm->SetHeight(21);
    cmdNewSumm->OnClick = [this](rtl::TObject*) { Guarded([this] { mnuActNewClick(); }); };

    pnlDrawers = rtl::Create<ui::TPanel>(this);
    pnlDrawers->SetName("pnlDrawers");
    pnlDrawers->SetParent(pnlLeft);
    pnlDrawers->SetCaption("");
    pnlDrawers->SetBevelOuter(ui::bvNone);
    pnlDrawers->SetAlign(ui::alBottom);
    pnlDrawers->SetHeight(100);  // the four drawer buttons
    frmDrawers = rtl::Create<TfraDrawers>(this);
    frmDrawers->SetName("frmDrawers");
    frmDrawers->SetParent(pnlDrawers);
    frmDrawers->SetAlign(ui::alClient);
    pnlDrawers->SetVisible(false);

    tvSumms = rtl::Create<TQBTreeView>(this);
    tvSumms->SetName("tvSumms");
    tvSumms->SetParent(pnlLeft);
    tvSumms->SetAlign(ui::alClient);
    tvSumms->SetReadOnly(true);
    tvSumms->SetShortNodeCaptions(true);
    tvSumms->SetHideSelection(false);
    tvSumms->SetCaption("Last 100 Summaries");
    tvSumms->OnChange = [this](rtl::TObject*, ui::TTreeNode* Node) { Guarded([&] { tvSummsChange(Node); }); };
    tvSumms->OnExpanded = [](rtl::TObject*, ui::TTreeNode* Node) {
        if (!Node) return;
        // Images 1, 5 and 7 are closed forms whose open form has the next number, so 5 becomes 6;
        // other images stay as they are.
        auto opened = [](int Image) { return Image == 1 || Image == 5 || Image == 7 ? Image + 1 : Image; };
        Node->SetImageIndex(opened(Node->ImageIndex()));
        Node->SetSelectedIndex(opened(Node->SelectedIndex()));
    };
    tvSumms->OnCollapsed = [](rtl::TObject*, ui::TTreeNode* Node) {
        if (!Node) return;
        // The reverse of the expanding step: 2, 6 and 8 go back by one, so a node opened and shut
        // again has its first image.
        auto shut = [](int Image) { return Image == 2 || Image == 6 || Image == 8 ? Image - 1 : Image; };
        Node->SetImageIndex(shut(Node->ImageIndex()));
        Node->SetSelectedIndex(shut(Node->SelectedIndex()));
    };

    lblTitle = rtl::Create<TQZ508StaticText>(this);
    lblTitle->SetName("lblTitle");
    lblTitle->SetParent(pnlRight);
    lblTitle->SetCaption(NoSumms);
    lblTitle->SetAlign(ui::alTop);
    lblTitle->SetHeight(16);

    memVOKShow = rtl::Create<ui::TRichEdit>(this);
    memVOKShow->SetName("memVOKShow");
    memVOKShow->SetParent(pnlRight);
    memVOKShow->SetReadOnly(true);
    memVOKShow->SetColor(ui::TColor(0x00E0FFFF));  // cream
    memVOKShow->SetScrollBars(ui::ssVertical);
    memVOKShow->SetAlign(ui::alBottom);
    memVOKShow->SetHeight(70);
    memVOKShow->SetVisible(false);

    lvSumms = rtl::Create<TCaptionListView>(this);
    lvSumms->SetName("lvSumms");
    lvSumms->SetParent(pnlRight);
    lvSumms->SetViewStyle(ui::vsReport);
    lvSumms->SetRowSelect(true);
    lvSumms->SetReadOnly(true);
    lvSumms->SetHideSelection(false);
    lvSumms->SetCaption(NoSumms);
    lvSumms->SetAlign(ui::alTop);
    lvSumms->SetHeight(120);
    lvSumms->SetVisible(false);
    // A width of 0 hides a column that still carries data: Subject is opened by SizeListColumns
    // when the view wants it, fmdate is the sort key of the date, and DNXDA holds the document
    // number.
    const struct { const char* Caption; int Width; } columns[] = {
        {"Date", 100}, {"Title", 150}, {"Subject", 0}, {"Author", 120}, {"Location", 120}, {"fmdate", 0}, {"DNXDA", 0}};
    for (const auto& c : columns) {
        ui::TListColumn* column = lvSumms->Columns()->Add();
        column->SetCaption(c.Caption);
        column->SetWidth(c.Width);
    }
    lvSumms->OnSelectItem = [this](rtl::TObject*, ui::TListItem* Item, bool Selected) {
        // The event also comes for the row losing the selection, and while FillListView refills
        // the list; neither may load a document.
        if (uChanging || !Selected || !Item) return;
        Guarded([&] {
            StatusText("Retrieving selected discharge summary...");
            // Subitem 5 is column 6, the hidden document number, because the caption is column 0
            // and no subitem.
            lstSumms->SelectByIEN(ToInt((*Item->SubItems())[5]));
            lstSummsClick();
            memSumm->SetSelStart(0);
        });
    };
    lvSumms->OnResize = [this](rtl::TObject*) { SizeListColumns(); };
    lvSumms->OnColumnClick = [this](rtl::TObject*, ui::TListColumn* Column) {
        lvSummsColumnClick(Column ? Column->Index() : 0);
    };
    // the date column sorts by the hidden date text; the others by their text, case-blind
    lvSumms->OnCompare = [](rtl::TObject*, ui::TListItem* Item1, ui::TListItem* Item2, int, int& Compare) {
        auto text = [](ui::TListItem* Item) {
            // Column 0 is read from the caption and column n from subitem n - 1; a row with too
            // few subitems compares as empty text.
            if (ColumnToSort == 0) return Upper(Item->Caption());
            const int sub = ColumnToSort - 1;
            return sub < Item->SubItems()->Count() ? Upper((*Item->SubItems())[sub]) : std::string();
        };
        const std::string a = text(Item1), b = text(Item2);
        Compare = a < b ? -1 : (a > b ? 1 : 0);
        // Negating the result gives the descending order, and equal rows stay at 0.
        if (!ColumnSortForward) Compare = -Compare;
    };

    pnlRead = rtl::Create<ui::TPanel>(this);
    pnlRead->SetName("pnlRead");
    pnlRead->SetParent(pnlRight);
    pnlRead->SetCaption("");
    pnlRead->SetBevelOuter(ui::bvNone);
    pnlRead->SetAlign(ui::alClient);
    memSumm = rtl::Create<ui::TRichEdit>(this);
    memSumm->SetName("memSumm");
    memSumm->SetParent(pnlRead);
    memSumm->SetAlign(ui::alClient);
    memSumm->SetPlainText(true);
    memSumm->SetReadOnly(true);
    memSumm->SetWordWrap(false);
    memSumm->SetScrollBars(ui::ssBoth);
    memSumm->SetColor(ui::TColor(0x00E0FFFF));
    memSumm->Font()->SetName("Courier New");
    ReadOnlyMonitor = rtl::Create<TCopyPasteDetails>(this);
    ReadOnlyMonitor->SetName("ReadOnlyMonitor");
    ReadOnlyMonitor->SetParent(pnlRead);
    ReadOnlyMonitor->SetAlign(ui::alBottom);
    ReadOnlyMonitor->SetVisible(false);
    spReadDetails = rtl::Create<TQBSplitter>(this);
    spReadDetails->SetName("spReadDetails");
    spReadDetails->SetParent(pnlRead);
    spReadDetails->SetAlign(ui::alBottom);
    spReadDetails->SetVisible(false);
    AttachReadOnlyMonitor(ReadOnlyMonitor, memSumm);

    pnlWrite = rtl::Create<ui::TPanel>(this);
    pnlWrite->SetName("pnlWrite");
    pnlWrite->SetParent(pnlRight);
    pnlWrite->SetCaption("");
    pnlWrite->SetBevelOuter(ui::bvNone);
    pnlWrite->SetAlign(ui::alClient);
    pnlWrite->SetVisible(false);
    pnlHeader = rtl::Create<ui::TPanel>(this);
    pnlHeader->SetName("pnlHeader");
    pnlHeader->SetParent(pnlWrite);
    pnlHeader->SetCaption("");
    pnlHeader->SetAlign(ui::alTop);
    pnlHeader->SetHeight(40);
    auto label = [this](const char* Name, int Left, int Top, int Width) {
        return ui::Place<ui::TLabel>(this, pnlHeader, Name, Left, Top, Width, 15);
    };
    lblNewTitle = label("lblNewTitle", 4, 3, 300);
    lblRefDate = label("lblRefDate", 310, 3, 130);
    lblDictator = label("lblDictator", 450, 3, 160);
    lblVisit = label("lblVisit", 4, 21, 300);
    lblDischarge = label("lblDischarge", 310, 21, 130);
    lblCosigner = label("lblCosigner", 450, 21, 200);
    cmdChange = ui::Place<ui::TButton>(this, pnlHeader, "cmdChange", 660, 8, 70, 25);
    cmdChange->SetCaption("Change...");
    cmdChange->OnClick = [this](rtl::TObject* Sender) { Guarded([&] { cmdChangeClick(Sender); }); };
    memNewSumm = rtl::Create<ui::TRichEdit>(this);
    memNewSumm->SetName("memNewSumm");
    memNewSumm->SetParent(pnlWrite);
    memNewSumm->SetAlign(ui::alClient);
    memNewSumm->SetPlainText(true);
    memNewSumm->SetWantTabs(true);
    memNewSumm->SetScrollBars(ui::ssVertical);
    memNewSumm->SetMaxLength(2147483645);
    memNewSumm->Font()->SetName("Courier New");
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
    // EditMonitor can be null, so the code on this page tests it before each use.
    if (NewEditMonitor->EditMonitor()) {
        NewEditMonitor->EditMonitor()->SetObjectToMonitor(memNewSumm);
        if (IChartFrame* frame = ChartFrame()) NewEditMonitor->EditMonitor()->SetCopyMonitor(frame->CopyMonitor());
    }
    memNewSumm->OnChange = [this](rtl::TObject*) {
        // Changes made by code can arrive here too, which is why the loading code resets FChanged
        // after filling the editor. With no summary open there is nothing to save, so the flag is
        // left alone.
        if (FEditingIndex >= 0) FChanged = true;
    };
    memNewSumm->OnKeyDown = [this](rtl::TObject*, ui::Word& Key, ui::TShiftState Shift) {
        // Shift+Tab and Ctrl+Tab walk the page; Escape steps back out of the editor
        if (Key == ui::VK_TAB && ((Shift & ui::ssShift) || (Shift & ui::ssCtrl))) {
            // The second argument is the direction: forward for Ctrl+Tab, back as soon as Shift is
            // held. Setting Key to 0 marks the key as handled, so that the editor does not insert
            // a tab as well.
            SelectNext(memNewSumm, !(Shift & ui::ssShift), true);
            Key = 0;
        } else if (Key == ui::VK_ESCAPE) {
            SelectNext(memNewSumm, false, true);
            Key = 0;
        }
    };
    // while writing, the tree gives way before the editor gets narrower than its lines
    sptHorz->OnCanResize = [this](rtl::TObject*, int& NewSize, bool&) {
        if (!Writing()) return;
        // NewSize is the width of the left side. With a client width of 1000, a splitter of 5 and
        // an editor minimum of 700, a drag to 400 is cut to 295; the splitter's own minimum still
        // wins over a smaller result.
        NewSize = std::min(NewSize, std::max(sptHorz->MinSize(), ClientWidth() - sptHorz->Width() - EditorMinWidth()));
    };
    // The base class's resize handler is kept and run first, so that KeepEditorWidth corrects the
    // layout it leaves.
    auto pageResize = OnResize;
    OnResize = [this, pageResize](rtl::TObject* Sender) {
        if (pageResize) pageResize(Sender);
        KeepEditorWidth();
    };

    // the tree first, then its buttons: the page opens with the focus on the tree
    tvSumms->SetTabOrder(0);

    timAutoSave = rtl::Create<ui::TTimer>(this);
    timAutoSave->SetName("timAutoSave");
    timAutoSave->SetEnabled(false);
    // Five minutes in milliseconds, in force until DisplayPage puts in the user's own interval.
    timAutoSave->SetInterval(300000);
    timAutoSave->OnTimer = [this](rtl::TObject*) { Guarded([this] { DoAutoSave(1); }); };
}

// The view items of the main menu and of the tree's popup share one handler, which reads the view
// number from the item's Tag; tags 1 to 6 must therefore match the cases in mnuViewClick.
void TfrmDCSumm::BuildMenus() {
    mnuDCSumm = rtl::Create<ui::TMainMenu>(this);
    mnuDCSumm->SetName("mnuDCSumm");
    mnuView = AddMenuItem(this, mnuDCSumm->Items(), "mnuView", "&View");
    mnuView->SetGroupIndex(3);  // stands in for the main window's View menu
    mnuViewChart = AddPageChartTabMenu(this, mnuView,
                                       {&mnuChartCover, &mnuChartProbs, &mnuChartMeds, &mnuChartOrders, &mnuChartNotes,
                                        &mnuChartCslts, &mnuChartSurgery, &mnuChartDCSumm, &mnuChartLabs, &mnuChartReports});
    mnuViewInformation = AddMenuItem(this, mnuView, "mnuViewInformation", "Information");
    AddInformationItems(this, mnuViewInformation,
                        {&mnuViewDemo, &mnuViewVisits, &mnuViewPrimaryCare, &mnuViewMyTarvolin, &mnuInsurance,
                         &mnuViewFlags, &mnuViewRemoteData, &mnuViewReminders, &mnuViewPostings},
                        [this](rtl::TObject* Sender) {
                            Guarded([Sender] {
                                if (IChartFrame* frame = ChartFrame()) frame->ViewInfoClick(Sender);
                            });
                        });
    AddMenuItem(this, mnuView, nullptr, "-");
    auto view = [this](rtl::TObject* Sender) { Guarded([&] { mnuViewClick(Sender); }); };
    mnuViewAll = AddMenuItem(this, mnuView, "mnuViewAll", "&Signed Summaries (All)", 1);
    mnuViewUnsigned = AddMenuItem(this, mnuView, "mnuViewUnsigned", "&Unsigned Summaries", 2);
    mnuViewUncosigned = AddMenuItem(this, mnuView, "mnuViewUncosigned", "Un&cosigned Summaries", 3);
    mnuViewByAuthor = AddMenuItem(this, mnuView, "mnuViewByAuthor", "Signed Summaries by &Author", 4);
    mnuViewByDate = AddMenuItem(this, mnuView, "mnuViewByDate", "Signed Summaries by Date &Range", 5);
    mnuViewCustom = AddMenuItem(this, mnuView, "mnuViewCustom", "Custo&m View", 6);
    for (ui::TMenuItem* item :
         {mnuViewAll, mnuViewUnsigned, mnuViewUncosigned, mnuViewByAuthor, mnuViewByDate, mnuViewCustom})
        item->OnClick = view;
    AddMenuItem(this, mnuView, nullptr, "-");
    mnuViewSaveAsDefault = AddMenuItem(this, mnuView, "mnuViewSaveAsDefault", "Sa&ve as Default View");
    mnuViewSaveAsDefault->OnClick = [this](rtl::TObject*) { Guarded([this] { mnuViewSaveAsDefaultClick(); }); };
    mnuViewReturntoDefault = AddMenuItem(this, mnuView, "mnuViewReturntoDefault", "Return to De&fault View");
    mnuViewReturntoDefault->OnClick = [this](rtl::TObject*) { Guarded([this] { mnuViewReturnToDefaultClick(); }); };
    AddMenuItem(this, mnuView, nullptr, "-");
    mnuViewDetail = AddMenuItem(this, mnuView, "mnuViewDetail", "&Details");
    mnuViewDetail->OnClick = [this](rtl::TObject*) { Guarded([this] { mnuViewDetailClick(); }); };
    AddMenuItem(this, mnuView, nullptr, "-");
    // the summaries' pictures are the notes' own
    mnuIconLegend = AddMenuItem(this, mnuView, "mnuIconLegend", "Icon Legend");
    mnuIconLegend->OnClick = [](rtl::TObject*) { ShowIconLegend(ilNotes); };

    popSummList = rtl::Create<ui::TPopupMenu>(this);
    popSummList->SetName("popSummList");
    ui::TMenuItem* root = popSummList->Items();
    const struct { const char* Name; const char* Caption; int Tag; } views[] = {
        {"popSummListAll", "&Signed Discharge Summaries (All)", 1},
        {"popSummListUnsigned", "&Unsigned Discharge Summaries", 2},
        {"popSummListUncosigned", "Un&cosigned Discharge Summaries", 3},
        {"popSummListByAuthor", "Signed Discharge Summaries by &Author", 4},
        {"popSummListByDate", "Signed Discharge Summaries by Date &Range", 5},
        {"popSummListCustom", "Cus&tom View", 6}};
    for (const auto& v : views) AddMenuItem(this, root, v.Name, v.Caption, v.Tag)->OnClick = view;
    ui::TMenuItem* folding = AddMenuItem(this, root, nullptr, "-");
    popSummListExpandSelected = AddMenuItem(this, root, "popSummListExpandSelected", "&Expand Selected");
    popSummListExpandSelected->OnClick = [this](rtl::TObject*) {
        if (ui::TTreeNode* node = tvSumms->Selected(); node && node->HasChildren()) node->Expand(true);
    };
    popSummListExpandAll = AddMenuItem(this, root, "popSummListExpandAll", "E&xpand All");
    popSummListExpandAll->OnClick = [this](rtl::TObject*) { tvSumms->FullExpand(); };
    popSummListCollapseSelected = AddMenuItem(this, root, "popSummListCollapseSelected", "C&ollapse Selected");
    popSummListCollapseSelected->OnClick = [this](rtl::TObject*) {
        if (ui::TTreeNode* node = tvSumms->Selected(); node && node->HasChildren()) node->Collapse(true);
    };
    popSummListCollapseAll = AddMenuItem(this, root, "popSummListCollapseAll", "Co&llapse All");
    popSummListCollapseAll->OnClick = [this](rtl::TObject*) {
        Guarded([this] {
            // Taking the selection off first makes selecting the first node a real change, even if
            // it was selected before, so tvSummsChange runs and fills the cleared right side
            // again.
            tvSumms->SetSelected(nullptr);
            lvSumms->Items()->Clear();
            memSumm->Clear();
            tvSumms->FullCollapse();
            tvSumms->SetSelected(tvSumms->Items()->GetFirstNode());
        });
    };
    // the folding items only on the tree
    popSummList->OnPopup = [this, folding](rtl::TObject*) {
        const bool onTree = popSummList->PopupComponent() == tvSumms;
        for (ui::TMenuItem* item : {folding, popSummListExpandSelected, popSummListExpandAll,
                                    popSummListCollapseSelected, popSummListCollapseAll})
            item->SetVisible(onTree);
        const bool children = tvSumms->Selected() && tvSumms->Selected()->HasChildren();
        popSummListExpandSelected->SetEnabled(children);
        popSummListCollapseSelected->SetEnabled(children);
    };
    tvSumms->SetPopupMenu(popSummList);
    lblSumms->SetPopupMenu(popSummList);

    mnuAction = AddMenuItem(this, mnuDCSumm->Items(), "mnuAction", "&Action");
    mnuAction->SetGroupIndex(4);
    // Adds an item to the Action menu and runs its Run through Guarded. Run is captured by value
    // because the click comes long after this function has returned.
    auto action = [this](const char* Name, const std::string& Caption, std::function<void()> Run,
                         ui::TShortCut Key = 0) {
        ui::TMenuItem* item = AddMenuItem(this, mnuAction, Name, Caption);
        item->OnClick = [this, Run](rtl::TObject*) { Guarded(Run); };
        if (Key) item->SetShortCut(Key);
        return item;
    };
    const auto ctrlShift = [](char Key) { return ui::ShortCut(Key, ui::ssCtrl | ui::ssShift); };
    mnuActNew = action("mnuActNew", "&New Discharge Summary...", [this] { mnuActNewClick(); }, ctrlShift('N'));
    mnuActAddend = action("mnuActAddend", "&Make Addendum...", [this] { mnuActAddendClick(); }, ctrlShift('M'));
    mnuActEdit = action("mnuActEdit", "&Edit Discharge Summary...", [this] { mnuActEditClick(); }, ctrlShift('E'));
    mnuActChange = action("mnuActChange", "&Change Title...", [this] {
        // Works only while the summary being written is also the selected one. Passing the menu
        // item and not the page as sender makes cmdChangeClick open the properties dialog.
        if (FEditingIndex >= 0 && lstSumms->ItemIndex() == FEditingIndex) cmdChangeClick(mnuActChange);
    }, ctrlShift('C'));
    mnuActLoadBoiler = action("mnuActLoadBoiler", "Reload &Boilerplate Text",
                              [this] { ReloadBoilerplate(TBoilerplateReload::FromMenu); });
    mnuActSignList = action("mnuActSignList", "Add to Signature &List", [this] { mnuActSignListClick(); });
    mnuActDelete = action("mnuActDelete", "&Delete Discharge Summary...", [this] { mnuActDeleteClick(); },
                          ctrlShift('D'));
    mnuActSave = action("mnuActSave", "S&ave without Signature", [this] { mnuActSaveClick(); }, ctrlShift('A'));
    mnuActSign = action("mnuActSign", "Si&gn Discharge Summary Now...", [this] { mnuActSignClick(); },
                        ctrlShift('G'));
    mnuActIdentifyAddlSigners = action("mnuActIdentifyAddlSigners", "&Identify Additional Signers",
                                       [this] { mnuActIdentifyAddlSignersClick(); });
    // a hidden item: its shortcut saves and goes on writing
    action("mnuActSaveContinue", "Save && Continue Editing", [this] {
        // DoAutoSave skips unchanged text, so the flag is raised first to force the save.
        FChanged = true;
        DoAutoSave(1);
    }, ctrlShift('S'))->SetVisible(false);
    mnuActVOK = action("mnuActVOK", "Edit Encounter Information", [this] { cmdPCEClick(); },
                       ui::ShortCut('E', ui::ssCtrl));
    // DisplayVOK enables the item together with the Encounter button.
    mnuActVOK->SetEnabled(false);
    cmdPCE->OnClick = [this](rtl::TObject*) { Guarded([this] { cmdPCEClick(); }); };
}

void TfrmDCSumm::BuildTextMenu() {
    popSummMemo = rtl::Create<ui::TPopupMenu>(this);
    popSummMemo->SetName("popSummMemo");
    ui::TMenuItem* root = popSummMemo->Items();
    // Run may be empty, as for the separators; the item then gets no handler.
    auto make = [this, root](const char* Name, const char* Caption, std::function<void()> Run) {
        ui::TMenuItem* item = AddMenuItem(this, root, Name, Caption);
        if (Run) item->OnClick = [this, Run](rtl::TObject*) { Guarded(Run); };
        return item;
    };
    // through the box itself, so that its copy/paste monitor sees them
    popSummMemoCut = make("popSummMemoCut", "Cu&t", [this] {
        if (ui::TCustomEdit* edit = ClipboardTarget(); edit && !edit->ReadOnly()) edit->CutToClipboard();
    });
    popSummMemoCopy = make("popSummMemoCopy", "&Copy", [this] {
        if (ui::TCustomEdit* edit = ClipboardTarget()) edit->CopyToClipboard();
    });
    popSummMemoPaste = make("popSummMemoPaste", "&Paste", [this] {
        if (ui::TCustomEdit* edit = ClipboardTarget(); edit && !edit->ReadOnly()) edit->PasteFromClipboard();
    });
    make(nullptr, "-", nullptr);
    popSummMemoReformat = make("popSummMemoReformat", "Re&format Paragraph", [this] {
        if (FEditingIndex >= 0) ReformatMemoParagraph(memNewSumm);
    });
    popSummMemoFind = make("popSummMemoFind", "&Find in Selected Summary", [this] { ShowFindDialog(false); });
    popSummMemoReplace = make("popSummMemoReplace", "&Replace Text", [this] { ShowFindDialog(true); });
    popSummMemoSpellSep = make("popSummMemoSpellSep", "-", nullptr);
    popSummMemoSpell = make("popSummMemoSpell", "C&heck Spelling", [this] { CheckSummText(false); });
    popSummMemoGrammar = make("popSummMemoGrammar", "Check &Grammar", [this] { CheckSummText(true); });
    make(nullptr, "-", nullptr);
    popSummMemoPreview = make("popSummMemoPreview", "Previe&w/Print Template",
                              [this] { frmDrawers->acPreviewTemplateExecute(this); });
    popSummMemoInsTemplate =
        make("popSummMemoInsTemplate", "&Insert Template", [this] { frmDrawers->acInsertTemplateExecute(this); });
    popSummMemoTemplate = make("popSummMemoTemplate", "Copy Into New &Template", [this] {
        // FEditCtrl is the box the menu was opened on, as noted by popSummMemoPopup; without a
        // selection there is nothing to make a template from.
        if (FEditCtrl && FEditCtrl->SelLength() > 0)
            EditTemplates(ui::GetParentForm(this), true, FEditCtrl->SelText());
    });
    popSummMemo->OnPopup = [this](rtl::TObject*) { popSummMemoPopup(); };
    memSumm->SetPopupMenu(popSummMemo);
    memNewSumm->SetPopupMenu(popSummMemo);

    dlgFindText = rtl::Create<ui::TFindDialog>(this);
    dlgFindText->SetName("dlgFindText");
    dlgFindText->OnFind = [this](rtl::TObject*) { EnsureShared().FindRichEditText(dlgFindText, FindTarget()); };
    dlgReplaceText = rtl::Create<ui::TReplaceDialog>(this);
    dlgReplaceText->SetName("dlgReplaceText");
    dlgReplaceText->OnFind = [this](rtl::TObject*) { EnsureShared().FindRichEditText(dlgReplaceText, FindTarget()); };
    dlgReplaceText->OnReplace = [this](rtl::TObject*) {
        EnsureShared().ReplaceRichEditText(dlgReplaceText, FindTarget());
    };
}

// Notes in FEditCtrl the box the menu opened on, which the menu's actions use afterwards, and
// enables each item by what that box allows. If the popup names no edit box, the editor is taken
// when it has the focus, otherwise the reader.
void TfrmDCSumm::popSummMemoPopup() {
    FEditCtrl = dynamic_cast<ui::TCustomEdit*>(popSummMemo->PopupComponent());
    if (!FEditCtrl) FEditCtrl = memNewSumm->Focused() ? static_cast<ui::TCustomEdit*>(memNewSumm) : memSumm;
    const bool selected = FEditCtrl->SelLength() > 0;
    const bool hasText = !FEditCtrl->Text().empty();
    popSummMemoCut->SetEnabled(selected && !FEditCtrl->ReadOnly());
    popSummMemoCopy->SetEnabled(selected);
    // Pasting needs both a box that can be changed and Unicode text on the clipboard.
    popSummMemoPaste->SetEnabled(!FEditCtrl->ReadOnly() && ui::Clipboard()->HasFormat(ui::CF_UNICODETEXT));
    popSummMemoTemplate->SetEnabled(selected && frmDrawers->CanEditTemplates());
    popSummMemoFind->SetEnabled(hasText);
    // what changes the text only for the summary being written
    const bool writing = FEditCtrl == memNewSumm && FEditingIndex >= 0 && pnlWrite->Visible();
    popSummMemoSpell->SetEnabled(writing);
    popSummMemoGrammar->SetEnabled(writing);
    popSummMemoReformat->SetEnabled(writing);
    popSummMemoReplace->SetEnabled(writing && hasText);
    const bool chosen = writing && frmDrawers->ActiveDrawer() == odTemplates && frmDrawers->tvTemplates()->Selected();
    popSummMemoPreview->SetEnabled(chosen);
    popSummMemoInsTemplate->SetEnabled(chosen);
}

// A box with the focus comes before the one of the last popup. The fallback may be null, so
// callers test the result.
ui::TCustomEdit* TfrmDCSumm::ClipboardTarget() const {
    if (memNewSumm->Focused()) return memNewSumm;
    if (memSumm->Focused()) return memSumm;
    return FEditCtrl;
}

// The box of the last popup is searched if it is a rich edit; otherwise the one now on screen.
ui::TCustomRichEdit* TfrmDCSumm::FindTarget() const {
    if (auto* edit = dynamic_cast<ui::TCustomRichEdit*>(FEditCtrl)) return edit;
    return pnlWrite->Visible() ? memNewSumm : memSumm;
}

void TfrmDCSumm::ShowFindDialog(bool Replace) {
    // at the main window's top, right of the tree
    OpenTextSearch(Replace ? dlgReplaceText : dlgFindText, FindTarget(), sptHorz->Left() + sptHorz->Width());
}

// Called before a change of patient or view, when an open dialog would otherwise go on searching
// text that is about to be replaced.
void TfrmDCSumm::CloseFindDialogs() {
    // The cast gives both elements of the braced list one pointer type, without which the loop
    // would not compile.
    for (ui::TFindDialog* dialog : {dlgFindText, static_cast<ui::TFindDialog*>(dlgReplaceText)})
        if (dialog && dialog->Showing()) dialog->CloseDialog();
}

void TfrmDCSumm::CheckSummText(bool Grammar) {
    if (FEditingIndex < 0) return;
    // the host holds the text as it was before the check, and whatever the check made of it
    DoAutoSave(0);
    // Must follow the save above, which may switch the timer on again; a tick during the check
    // would store half-corrected text.
    timAutoSave->SetEnabled(false);
    // Runs even if the check throws. FChanged is set because DoAutoSave would skip text it takes
    // for unchanged.
    rtl::TScopeExit after([this] {
        if (FEditingIndex < 0) return;
        FChanged = true;
        DoAutoSave(0);
        StartAutoSave();
    });
    if (Grammar)
        GrammarCheckForControl(memNewSumm);
    else
        SpellCheckForControl(memNewSumm);
}

void TfrmDCSumm::BuildOptionsMenu() {
    mnuOptions = AddMenuItem(this, mnuDCSumm->Items(), "mnuOptions", "&Options");
    mnuOptions->SetGroupIndex(5);
    auto item = [this](const char* Name, const char* Caption, std::function<void()> Run) {
        ui::TMenuItem* it = AddMenuItem(this, mnuOptions, Name, Caption);
        it->OnClick = [this, Run](rtl::TObject*) { Guarded(Run); };
        return it;
    };
    mnuEditTemplates = item("mnuEditTemplates", "Edit &Templates...",
                            [this] { EditTemplatesFrom(ui::GetParentForm(this), frmDrawers->tvTemplates()); });
    mnuNewTemplate =
        item("mnuNewTemplate", "Create &New Template...", [this] { EditTemplates(ui::GetParentForm(this), true); });
    mnuEditSharedTemplates = item("mnuEditSharedTemplates", "Edit &Shared Templates...", [this] {
        EditTemplatesFrom(ui::GetParentForm(this), frmDrawers->tvTemplates(), false, "", true);
    });
    mnuNewSharedTemplate = item("mnuNewSharedTemplate", "&Create New Shared Template...",
                                [this] { EditTemplates(ui::GetParentForm(this), true, "", true); });
    mnuEditDialgFields = item("mnuEditDialgFields", "Edit Template &Fields", [] { EditDialogFields(); });
    mnuOptions->OnClick = [this](rtl::TObject*) { OptionsMenuOpened(); };
}

// Asks for the rights each time the menu opens. Personal and shared templates are separate rights,
// so a user may be able to edit one kind and not the other.
void TfrmDCSumm::OptionsMenuOpened() {
    const bool personal = frmDrawers->CanEditTemplates();
    const bool shared = frmDrawers->CanEditShared();
    mnuEditTemplates->SetEnabled(personal);
    mnuNewTemplate->SetEnabled(personal);
    mnuEditSharedTemplates->SetEnabled(shared);
    mnuNewSharedTemplate->SetEnabled(shared);
    mnuEditDialgFields->SetEnabled(CanEditTemplateFields());
}

void TfrmDCSumm::BuildPasteTracking() {
    // Pairs each paste panel with its own splitter, so that the two show and hide together.
    for (auto [details, splitter] : {std::pair{ReadOnlyMonitor, spReadDetails}, std::pair{NewEditMonitor, spEditDetails}}) {
        // the splitter stands on the panel's top edge while the panel shows
        details->OnShow = [details, splitter](rtl::TObject*) {
            splitter->SetTop(details->Top() - splitter->Height());
            splitter->SetVisible(true);
        };
        details->OnHide = [splitter](rtl::TObject*) { splitter->SetVisible(false); };
    }
    // The callbacks read the list when they are called and not now, so the monitors follow the
    // selection as it moves.
    TrackDocumentPastes(
        ReadOnlyMonitor, NewEditMonitor, [this] { return lstSumms->ItemIEN(); },
        [this] { return lstSumms->ItemIndex() == FEditingIndex; },
        [this](const std::function<void()>& Step) { Guarded(Step); });
}

// ---- Page operations

void TfrmDCSumm::ClearPtData() {
    TfrmHSplit::ClearPtData();
    CloseFindDialogs();
    // Resets FEditingIndex before lstSumms is emptied, since an index left behind would point past
    // its end. Nothing is saved here; text in progress is dealt with earlier, in
    // AllowContextChange.
    ClearEditControls();
    {
        // Emptying the tree and the list can fire their change handlers, which would read lines of
        // the patient being left.
        uChanging = true;
        rtl::TScopeExit done([] { uChanging = false; });
        // Has to come before Clear: the objects attached to the nodes can be reached only while
        // the nodes exist.
        KillDocTreeObjects(tvSumms);
        tvSumms->Items()->Clear();
        lvSumms->Items()->Clear();
    }
    lstSumms->Clear();
    memSumm->Clear();
    memVOKShow->Clear();
    uVOKEdit->Clear();
    uVOKShow->Clear();
    frmDrawers->ResetTemplates();
    // no paste record of the last patient's summaries is shown or saved for the next one
    ForgetReadOnlyPastes(ReadOnlyMonitor);
    if (NewEditMonitor->EditMonitor()) NewEditMonitor->EditMonitor()->SetItemIEN(-1);
}

void TfrmDCSumm::DisplayPage() {
    TfrmHSplit::DisplayPage();
    if (IChartFrame* frame = ChartFrame()) {
        frame->ShowChartTabMenus();
        for (int i = 0; i < mnuViewChart->Count(); ++i)
            mnuViewChart->Items(i)->SetVisible(frame->TabExists(static_cast<int>(mnuViewChart->Items(i)->Tag())));
        frame->EnablePrintFor(CT_DCSUMM);
    }
    if (InitPage()) {
        FDefaultContext = GetCurrentDCSummContext();
        FCurrentContext = FDefaultContext;
        // The user's setting is in seconds and the timer counts milliseconds: 180 gives 180000.
        // The lower bound turns a setting of 0 into one second, since StartAutoSave takes an
        // interval of 0 as no autosave.
        if (User) timAutoSave->SetInterval(static_cast<unsigned>(std::max(1, User->AutoSave())) * 1000u);
        const bool spelling = SpellCheckAvailable();
        for (ui::TMenuItem* item : {popSummMemoSpellSep, popSummMemoSpell, popSummMemoGrammar})
            item->SetVisible(spelling);
        SetEqualTabStops(memNewSumm, 8);
        // a summary's lines are written 79 columns wide
        LimitEditWidth(memNewSumm, 79);
    }
    // An alert skips the default view because ProcessNotifications puts its own single summary in
    // the list.
    if (InitPatient() && CallingContext() != CC_NOTIFICATION) SetViewContext(FDefaultContext);
    if (CallingContext() == CC_NOTIFICATION) Guarded([this] { ProcessNotifications(); });
}

void TfrmDCSumm::SetFontSize(int NewFontSize) {
    TfrmHSplit::SetFontSize(NewFontSize);
    memSumm->Font()->SetSize(NewFontSize);
    memNewSumm->Font()->SetSize(NewFontSize);
    lblTitle->Font()->SetSize(NewFontSize);
    frmDrawers->UpdateVisual();
    SetEqualTabStops(memNewSumm, 8);
    // EditorMinWidth is measured in the editor's font, so the room has to be checked again once
    // that font has its new size.
    KeepEditorWidth();
}

void TfrmDCSumm::RequestPrint() {
    // Printing works from the stored document, so a summary being written is saved first. The
    // second test is needed because both indexes are -1, and so equal, when nothing is selected
    // and nothing is being written.
    if (lstSumms->ItemIndex() == FEditingIndex && FEditingIndex >= 0) {
        bool saved = false;
        SaveCurrentSumm(saved);
        if (!saved) return;
    }
    // with nothing being written the request goes on to the selection checks
    if (lstSumms->ItemIndex() < 0) {
        InfoBox(TX_NONE_EDITED, "No Summary Selected", ui::MB_OK);
        return;
    }
    const int64_t ien = lstSumms->ItemIEN();
    // A number of 0 or less belongs to a row without a stored document, so there is nothing to
    // print by number.
    if (ien > 0)
        PrintNote(static_cast<int>(ien), MakeDCSummDisplayText((*lstSumms->Items())[lstSumms->ItemIndex()]), false);
    else
        InfoBox("This Discharge Summary may not be printed until it is saved", "Save Discharge Summary", ui::MB_OK);
}

void TfrmDCSumm::LstSummsToPrint() {
    if (lstSumms->ItemIndex() < 0) return;
    if (FEditingIndex >= 0) {
        // Taken before the save because ReloadAndSelect rebuilds the rows, after which an index
        // would no longer name the same summary.
        const std::string id = lstSumms->ItemID();
        bool saved = false;
        SaveCurrentSumm(saved);
        if (!saved) return;
        ReloadAndSelect(id);
    }
    // The dialog answers with the ID of the chosen document, or with empty text for none.
    // Selecting its node then shows it through tvSummsChange.
    const std::string chosen = TfrmPrintList::SelectParentFromList(tvSumms, CT_DCSUMM);
    if (chosen.empty()) return;
    if (ui::TTreeNode* node = tvSumms->FindPieceNode(chosen, 1, '\0')) tvSumms->SetSelected(node);
}

// Prints the rows selected in the dialog one by one. The heading comes from the tree's line if the
// tree has the document, otherwise from the dialog's. A refusal concerns its own row only, so
// later rows are still printed.
void TfrmDCSumm::RequestMultiplePrint(TfrmPrintList* AForm) {
    if (!AForm) return;
    TQBListBox* list = AForm->lbIDParents;
    for (int i = 0; i < list->Items()->Count(); ++i) {
        if (!list->Selected(i)) continue;
        const std::string id = Piece(list->Items()->Strings(i), '^', 1);
        std::string line = list->Items()->Strings(i);
        if (ui::TTreeNode* node = tvSumms->FindPieceNode(id, 1, '\0')) line = NodeString(node);
        const int ien = ToInt(id);
        if (ien > 0)
            PrintNote(ien, MakeDCSummDisplayText(line), true);
        else if (id.empty())
            InfoBox(TX_NONE_EDITED, "No Summary Selected", ui::MB_OK);
        else
            InfoBox("This Discharge Summary may not be printed until it is saved", "Save Discharge Summary",
                    ui::MB_OK);
    }
}

// Asks the base class first, then collects what this page could lose as callbacks and leaves the
// questions and their order to AllowDocumentContextChange.
bool TfrmDCSumm::AllowContextChange(std::string& WhyNot) {
    CloseFindDialogs();
    bool result = TfrmHSplit::AllowContextChange(WhyNot);
    IChartFrame* frame = ChartFrame();
    // a change driven from outside only asks what would be lost
    const bool askMode = frame && frame->CCOWDrivenChange();
    // A dialog opened from this page may be on top. Each callback is filled only if the active
    // form is of its kind and stays empty otherwise.
    ui::TCustomForm* active = ui::Screen ? ui::Screen->ActiveForm() : nullptr;
    std::function<void()> cancelTemplate, closeEncounter;
    if (auto* dialog = dynamic_cast<TfrmTemplateDialog*>(active))
        cancelTemplate = [dialog] { dialog->SetModalResult(ui::mrCancel); };
    if (auto* dialog = dynamic_cast<TfrmEncounterFrame*>(active))
        closeEncounter = [dialog] {
            dialog->SetCancel(true);
            dialog->SetAbort(false);
            dialog->Close();
        };
    std::function<bool()> saveWriting;
    // Left empty when nothing is being written. Otherwise its answer is the save's own result, so
    // a refused or failed save is reported as false.
    if (FEditingIndex >= 0)
        saveWriting = [this] {
            bool saved = false;
            SaveCurrentSumm(saved);
            return saved;
        };
    // The wording follows SaveEditedSumm, which stores an editor with text and offers to delete
    // one without.
    const std::string loss = HoldsText(memNewSumm->Text())
                                 ? "A discharge summary in progress will be saved as unsigned.  "
                                 : "An empty discharge summary in progress will be deleted.  ";
    return AllowDocumentContextChange(WhyNot, result, askMode, FSilent, cancelTemplate, saveWriting, loss,
                                      closeEncounter);
}

// ---- Views

void TfrmDCSumm::SetViewContext(const TDNXContext& AContext) {
    CloseFindDialogs();
    // Keeps its starting value if nothing is being written, so the view may then change; false
    // here means a save that was refused or failed.
    bool saved = true;
    SaveCurrentSumm(saved);
    if (!saved) return;
    FEditingIndex = -1;
    tvSumms->SetEnabled(true);
    ShowWriting(false);
    FCurrentContext = AContext;
    // A context with a status goes through uDCSummContext with Changed set. The call below passes
    // the page as sender, which is no menu item, so mnuViewClick takes case 6 without opening its
    // dialog. Without a status it takes case 0.
    if (!FCurrentContext.Status.empty()) {
        uDCSummContext = FCurrentContext;
        uDCSummContext.Changed = true;
    } else {
        ViewContext = 0;
    }
    mnuViewClick(this);
}

// Serves the menus and SetViewContext: a menu item gives the view number by its Tag, and another
// sender stands for the context already in FCurrentContext. Views 4 and 5 ask first and reload
// only if the dialog reports a change.
void TfrmDCSumm::mnuViewClick(rtl::TObject* Sender) {
    bool saved = true;
    SaveCurrentSumm(saved);
    if (!saved) return;
    // Remembered so that LoadSumms can select the same summary again if the new view contains it.
    if (lstSumms->ItemIndex() >= 0) FLastSummID = lstSumms->ItemID();
    StatusText("Retrieving Discharge Summary list...");
    mnuViewDetail->SetChecked(false);
    auto* item = dynamic_cast<ui::TMenuItem*>(Sender);
    ViewContext = item ? static_cast<int>(item->Tag()) : FCurrentContext.Status.empty() ? 0 : 6;
    const int fontSize = Font()->Size();
    switch (ViewContext) {
        case 0:
        case 1:
        case 2:
        case 3:
            // Starting from an empty context drops the author, dates, grouping and filter of the
            // view before, which would otherwise narrow the new one.
            FCurrentContext = TDNXContext{};
            FCurrentContext.Status = std::to_string(ViewContext);
            // Only view 0 limits the number of summaries; the other three leave MaxDocs at its
            // default.
            if (ViewContext == 0) FCurrentContext.MaxDocs = ReturnMaxDCSumms();
            LoadSumms();
            break;
        case 4: {
            TAuthorContext answer;
            SelectAuthor(fontSize, FCurrentContext, answer);
            if (answer.Changed) {
                FCurrentContext = TDNXContext{};
                FCurrentContext.Status = "4";
                FCurrentContext.Author = answer.Author;
                FCurrentContext.TreeAscending = answer.Ascending;
                LoadSumms();
            }
            break;
        }
        case 5: {
            TNoteDateRange answer;
            SelectNoteDateRange(fontSize, FCurrentContext, answer);
            if (answer.Changed) {
                FCurrentContext = TDNXContext{};
                FCurrentContext.BeginDate = answer.BeginDate;
                FCurrentContext.EndDate = answer.EndDate;
                FCurrentContext.WQBeginDate = answer.WQBeginDate;
                FCurrentContext.WQEndDate = answer.WQEndDate;
                FCurrentContext.TreeAscending = answer.Ascending;
                FCurrentContext.Status = "5";
                LoadSumms();
            }
            break;
        }
        case 6: {
            if (item) SelectDNXView(fontSize, true, FCurrentContext, uDCSummContext);
            if (uDCSummContext.Changed) {
                // Saved around the assignment, which would otherwise replace it with the value in
                // the dialog's context.
                const std::string search = FCurrentContext.SearchString;
                FCurrentContext = uDCSummContext;
                FCurrentContext.SearchString = search;
                LoadSumms();
            }
            break;
        }
        default:
            break;
    }
    const std::string caption = SetSummTreeLabel(FCurrentContext);
    lblSumms->SetCaption(caption);
    lblSumms->SetHint(caption);
    tvSumms->SetCaption(caption);
    StatusText("");
}

// Puts the size of the view before its kind: status 1 with MaxDocs 100 gives "Last 100 Signed
// Summaries", with MaxDocs 0 "All Signed Summaries". A range appears only with a begin date, and a
// missing end date reads "to TODAY".
std::string TfrmDCSumm::SetSummTreeLabel(const TDNXContext& AContext) const {
    const std::string prefix = AContext.MaxDocs <= 0 ? "All " : "Last " + std::to_string(AContext.MaxDocs) + " ";
    std::string range;
    if (!AContext.BeginDate.empty())
        range = " from " + Upper(AContext.BeginDate) +
                (AContext.EndDate.empty() ? std::string(" to TODAY") : " to " + Upper(AContext.EndDate));
    auto personName = [&]() -> std::string {
        // A context without an author means the current user's own summaries.
        if (AContext.Author > 0) return ExternalName(AContext.Author, 200);
        return User ? User->Name() : std::string();
    };
    switch (rtl::StrToIntDef(AContext.Status, -1)) {
        case 1: return prefix + "Signed Summaries";
        case 2: return prefix + "Unsigned Summaries for " + personName() + range;
        case 3: return prefix + "Uncosigned Summaries for " + personName() + range;
        case 4: return prefix + "Signed Summaries for " + ExternalName(AContext.Author, 200) + range;
        case 5: return prefix + "Signed Summaries " + range;
        default: return "Custom List";
    }
}

void TfrmDCSumm::mnuViewReturnToDefaultClick() { SetViewContext(FDefaultContext); }

void TfrmDCSumm::mnuViewSaveAsDefaultClick() {
    constexpr const char* NoMax =
        "You have not specified a maximum number of summaries to be returned.\r\n"
        "If you save this preference, the result will be that ALL summaries for every\r\n"
        "patient will be saved as your default view.\r\n\r\n"
        "For patients with large numbers of summaries, this could result in some lengthy\r\n"
        "delays in loading the list of summaries.\r\n\r\n"
        "Are you sure you mean to do this?";
    // A limit of 0 or less stands for all summaries. Answering No saves nothing and opens the
    // custom view dialog, where a limit can be given.
    if (FCurrentContext.MaxDocs <= 0 && InfoBox(NoMax, "Warning", ui::MB_YESNO | ui::MB_ICONQUESTION) == ui::IDNO) {
        mnuViewClick(mnuViewCustom);
        return;
    }
    if (InfoBox("Replace current defaults?", "Confirmation", ui::MB_YESNO | ui::MB_ICONQUESTION) == ui::IDYES) {
        // Stored for later sessions and also kept in FDefaultContext, so that Return to Default
        // View uses it at once.
        SaveCurrentDCSummContext(FCurrentContext);
        FDefaultContext = FCurrentContext;
    }
}

// The check mark holds the state: it is turned first and then acted on. Turning it off goes
// through lstSummsClick, which loads the normal text again. Rows without a stored document are
// ignored.
void TfrmDCSumm::mnuViewDetailClick() {
    if (lstSumms->ItemIndex() < 0 || lstSumms->ItemIEN() <= 0) return;
    mnuViewDetail->SetChecked(!mnuViewDetail->Checked());
    if (mnuViewDetail->Checked()) {
        StatusText("Retrieving discharge summary details...");
        rtl::TStringList text;
        LoadDetailText(&text, static_cast<int>(lstSumms->ItemIEN()));
        memSumm->Lines()->Assign(&text);
        StatusText("");
    } else {
        lstSummsClick();
    }
    memSumm->SetSelStart(0);
}

// ---- The list and the tree

void TfrmDCSumm::UpdateTreeView(rtl::TStringList* DocList) {
    // The old cursor is put back on leaving the function, even if building the tree throws.
    ui::TCursor previous = ui::Screen ? ui::Screen->Cursor() : ui::crDefault;
    if (ui::Screen) ui::Screen->SetCursor(ui::crHourGlass);
    rtl::TScopeExit cursor([previous] {
        if (ui::Screen) ui::Screen->SetCursor(previous);
    });
    // Appends and does not replace: LoadSumms calls this once for each group it fetches, and
    // lstSumms must end up with the rows of them all.
    for (int i = 0; i < DocList->Count(); ++i) lstSumms->Items()->Add((*DocList)[i]);
    BuildDocumentTree2(DocList, tvSumms, FCurrentContext, CT_DCSUMM);
}

// Rebuilds lstSumms and the tree for FCurrentContext: unsigned and uncosigned groups first, then
// the view's own rows, then the choice of a node to show. Since the rows are replaced, a caller
// that keeps a summary open has to set FEditingIndex anew.
void TfrmDCSumm::LoadSumms() {
    FDocList->Clear();
    uChanging = true;
    // Covers an exception on the way; the normal path clears the flag itself further down, before
    // the selection is shown.
    rtl::TScopeExit done([] { uChanging = false; });
    lstSumms->Clear();
    KillDocTreeObjects(tvSumms);
    tvSumms->Items()->Clear();
    lvSumms->Items()->Clear();
    memSumm->Clear();
    lblTitle->SetCaption("");
    lblTitle->SetHint("");
    lvSumms->SetCaption("");
    const TDNXContext& c = FCurrentContext;
    rtl::TStringList source;
    // the unsigned and uncosigned summaries always stand in their own groups
    auto addContext = [&](int Context) {
        source.Clear();
        // The zeros stand for the dates, the author and the count, so the limits of the chosen
        // view do not apply to these two groups.
        ListSummsForTree(&source, Context, 0, 0, 0, 0, c.TreeAscending);
        if (source.Count() == 0) return;
        HangUnderRoot(&source, Context);
        rtl::TStringList lines;
        CreateListItemsForDocumentTree(&lines, &source, Context, c.GroupBy, c.TreeAscending, CT_DCSUMM);
        UpdateTreeView(&lines);
    };
    // The view's own status is left out here because the call below fetches it; those summaries
    // would otherwise be listed twice.
    if (c.Status != "2") addContext(2);
    if (c.Status != "3") addContext(3);
    // view 0, the last N, lists the last N signed ones
    const int context = ToInt(c.Status) <= 0 ? 1 : ToInt(c.Status);
    source.Clear();
    // Negative dates are cut to 0 before they reach the call.
    ListSummsForTree(&source, context, std::max(0.0, c.WQBeginDate), std::max(0.0, c.WQEndDate), c.Author, c.MaxDocs,
                     c.TreeAscending);
    HangUnderRoot(&source, context);
    CreateListItemsForDocumentTree(FDocList.get(), &source, context, c.GroupBy, c.TreeAscending, CT_DCSUMM);
    UpdateTreeView(FDocList.get());
    RemoveParentsWithNoChildren(tvSumms, c);
    ui::TTreeNode* selected = nullptr;
    // The summary selected before comes first. Without it, a grouped or filtered view expands and
    // selects each top node in turn, so the last one stays selected. Other views take the first
    // child of the unsigned group, else of the uncosigned group, else of the view's own; an empty
    // group is selected itself.
    if (!FLastSummID.empty()) selected = tvSumms->FindPieceNode(FLastSummID, 1, '\0');
    if (selected) {
        tvSumms->SetSelected(selected);
    } else if (!c.GroupBy.empty() || c.Filtered) {
        for (ui::TTreeNode* node = tvSumms->Items()->GetFirstNode(); node; node = node->getNextSibling()) {
            node->Expand(false);
            tvSumms->SetSelected(node);
        }
    } else {
        const std::string status = std::to_string(context);
        if (ui::TTreeNode* node = tvSumms->FindPieceNode(status, 1, '\0')) node->Expand(false);
        ui::TTreeNode* node = tvSumms->FindPieceNode("2", 1, '\0');
        if (!node) node = tvSumms->FindPieceNode("3", 1, '\0');
        if (!node) node = tvSumms->FindPieceNode(status, 1, '\0');
        if (node) {
            node->Expand(false);
            tvSumms->SetSelected(node->getFirstChild() ? node->getFirstChild() : node);
        }
    }
    memSumm->Clear();
    lvSumms->ClearSelection();
    // The letter's place in RDSAL is the column number: 'D' at 1 is Title and 'A' at 3 is Author,
    // while 'R' at 0 stands for the hidden date column 5. An unknown letter leaves the last sort
    // column in force.
    if (!c.SortBy.empty()) {
        const size_t at = std::string("RDSAL").find(c.SortBy[0]);
        if (at != std::string::npos) ColumnToSort = at == 0 ? 5 : static_cast<int>(at);
    }
    SizeListColumns();
    // Cleared before the end of the function because tvSummsChange returns at once while the flag
    // is set, and the node chosen above has not been shown yet.
    uChanging = false;
    tvSumms->SetTopItem(tvSumms->Items()->GetFirstNode());
    if (tvSumms->Selected()) tvSummsChange(tvSumms->Selected());
}

// Title and subject share two fifths of the list. Of 500 pixels they get 100 each, or the title
// gets all 200 and the subject is hidden with a width of 0.
void TfrmDCSumm::SizeListColumns() {
    const int width = lvSumms->ClientWidth();
    if (FCurrentContext.ShowSubject) {
        lvSumms->Columns()->Items(1)->SetWidth(width / 5);
        lvSumms->Columns()->Items(2)->SetWidth(width / 5);
    } else {
        lvSumms->Columns()->Items(1)->SetWidth(2 * width / 5);
        lvSumms->Columns()->Items(2)->SetWidth(0);
    }
}

// Answers for the seven columns of the list; a number outside 0 to 6 gives no image and does not
// read past the array.
int TfrmDCSumm::ColumnImage(int Column) const {
    return Column >= 0 && Column < 7 ? FColumnImages[Column] : IMG_NONE;
}

// Shows a group: the documents below Node fill the list view above the reader, sorted, and the
// first of them is selected, which displays it.
void TfrmDCSumm::FillListView(ui::TTreeNode* Node) {
    lvSumms->SetVisible(true);
    lvSumms->Items()->Clear();
    // Two fifths of the right side, but at least 62 pixels: a height of 500 gives 200, and 100
    // gives 62 instead of 40.
    lvSumms->SetHeight(std::max(62, 2 * pnlRight->ClientHeight() / 5));
    std::string caption = rtl::Trim(Node->Text());
    const TDNXContext& c = FCurrentContext;
    if (c.Filtered && !c.SearchField.empty()) {
        const std::string field = c.SearchField == "B" ? "TITLE or SUBJECT" : c.SearchField == "S" ? "SUBJECT" : "TITLE";
        caption += " where " + field + " contains \"" + Upper(c.KeyWord) + "\"";
    }
    lblTitle->SetCaption(caption);
    lblTitle->SetHint(caption);
    lvSumms->SetCaption(caption);
    // TraverseTree is given the key of the top-level group that Node belongs to. The search climbs
    // at most two levels and falls back to Node itself.
    ui::TTreeNode* owner = Node;
    if (Node->ImageIndex() != IMG_TOP_LEVEL) {
        if (Node->Parent() && Node->Parent()->ImageIndex() == IMG_TOP_LEVEL)
            owner = Node->Parent();
        else if (Node->Parent() && Node->Parent()->Parent() && Node->Parent()->Parent()->ImageIndex() == IMG_TOP_LEVEL)
            owner = Node->Parent()->Parent();
    }
    {
        uChanging = true;
        rtl::TScopeExit done([] { uChanging = false; });
        if (Node->getFirstChild())
            TraverseTree(tvSumms, lvSumms, Node->getFirstChild(), c, Piece(NodeString(owner), '^', 1));
        for (int& image : FColumnImages) image = IMG_NONE;
        ColumnSortForward = c.ListAscending;
        if (ColumnToSort == 0) ColumnToSort = 5;
        // Dates are sorted by the hidden column 5, but the arrow has to stand on the visible
        // column 0.
        FColumnImages[ColumnToSort == 5 ? 0 : ColumnToSort] = ColumnSortForward ? IMG_ASCENDING : IMG_DESCENDING;
        lvSumms->AlphaSort();
        lvSumms->Columns()->Items(5)->SetWidth(0);
        lvSumms->Columns()->Items(6)->SetWidth(0);
    }
    SizeListColumns();
    if (lvSumms->Items()->Count() == 0) {
        lvSumms->ClearSelection();
        // With no row selected, the menu actions find nothing to work on; otherwise they would
        // still act on the summary selected before.
        lstSumms->SetItemIndex(-1);
        memVOKShow->Clear();
        memVOKShow->SetVisible(false);
    } else {
        // Done after uChanging has been cleared, so that the list's select handler runs and shows
        // the first row's text.
        lvSumms->SetSelected(lvSumms->Items()->Item(0));
    }
    ShowWriting(false);
}

// A click on the current sort column turns the order round; another column starts ascending.
// Column 0 becomes 5 and sets SortBy to 'R', column 3 sets 'A'. The choice is kept in
// FCurrentContext, from which FillListView and a saved default view take it.
void TfrmDCSumm::lvSummsColumnClick(int Column) {
    const int column = Column == 0 ? 5 : Column;
    ColumnSortForward = column == ColumnToSort ? !ColumnSortForward : true;
    for (int& image : FColumnImages) image = IMG_NONE;
    FColumnImages[column == 5 ? 0 : column] = ColumnSortForward ? IMG_ASCENDING : IMG_DESCENDING;
    ColumnToSort = column;
    static const char letters[] = "RDSAL";
    FCurrentContext.SortBy = std::string(1, column >= 1 && column <= 4 ? letters[column] : 'R');
    FCurrentContext.ListAscending = ColumnSortForward;
    lvSumms->AlphaSort();
}

// An image above 2 with a positive number is a document and is shown by that number; images 0 to 2
// are groups and fill the list. A node that is neither leaves the reader empty.
void TfrmDCSumm::tvSummsChange(ui::TTreeNode* Node) {
    if (uChanging) return;
    memSumm->Clear();
    if (!Node) return;
    const int ien = ToInt(Piece(NodeString(Node), '^', 1));
    if (Node->ImageIndex() > 2 && ien > 0) {
        lvSumms->SetVisible(false);
        lstSumms->SelectByIEN(ien);
        lstSummsClick();
        memSumm->SetSelStart(0);
    } else if (IsGroupNode(Node)) {
        FillListView(Node);
    }
    tvSumms->SetHorzScrollPos(0);
}

// Joins the date, title, location (piece 6) and author. Piece 5 reads "number;name", of which only
// the name is used. An index outside the list gives empty text.
std::string TfrmDCSumm::GetTitleText(int AnIndex) const {
    if (AnIndex < 0 || AnIndex >= lstSumms->Items()->Count()) return "";
    const std::string x = (*lstSumms->Items())[AnIndex];
    return FormatWQDateTime("mmm dd,yy", ListDateTime(Piece(x, '^', 3))) + "  " + Piece(x, '^', 2) + ", " +
           Piece(x, '^', 6) + ", " + Piece(Piece(x, '^', 5), ';', 2);
}

// Only switches what is on screen and leaves FEditingIndex alone, so another summary can be read
// while one is still being written.
void TfrmDCSumm::ShowWriting(bool Writing) {
    // the summary being written takes the whole right side, without a group's list above it
    if (Writing) lvSumms->SetVisible(false);
    pnlWrite->SetVisible(Writing);
    pnlRead->SetVisible(!Writing);
    lblTitle->SetVisible(!Writing);
    KeepEditorWidth();
}

// False also for an open summary that is hidden because another one is being read; the editor's
// width matters only when it shows.
bool TfrmDCSumm::Writing() const { return FEditingIndex >= 0 && pnlWrite->Visible(); }

// Room for 80 characters, one more than the 79 a line may have, plus the scroll bar and 8 pixels.
// With characters 8 pixels wide and a scroll bar of 17 that makes 640 + 17 + 8 = 665.
int TfrmDCSumm::EditorMinWidth() const {
    return TextWidthByFont(memNewSumm->Font(), std::string(80, 'X')) + ScrollBarWidth() + 8;
}

// Only ever narrows the left side and does not widen it again. In a small window it stops at the
// splitter's minimum, and the editor then gets less than it wants.
void TfrmDCSumm::KeepEditorWidth() {
    if (!Writing()) return;
    const int room = ClientWidth() - sptHorz->Width() - EditorMinWidth();
    if (pnlLeft->Width() > room) pnlLeft->SetWidth(std::max(sptHorz->MinSize(), room));
}

// Index must be a valid row, which lstSummsClick has checked. The text is read from the server
// each time, so a summary saved a moment ago shows its stored form.
void TfrmDCSumm::DisplaySumm(int Index) {
    const std::string x = (*lstSumms->Items())[Index];
    StatusText("Retrieving selected Discharge Summary...");
    ShowWriting(false);
    const std::string caption = MakeDCSummDisplayText(x);
    lblTitle->SetCaption(caption);
    lblTitle->SetHint(caption);
    lvSumms->SetCaption(caption);
    rtl::TStringList text;
    LoadDocumentText(&text, ToInt(Piece(x, '^', 1)));
    memSumm->Lines()->Assign(&text);
    memSumm->SetSelStart(0);
    mnuViewDetail->SetEnabled(true);
    mnuViewDetail->SetChecked(false);
    mnuActChange->SetEnabled(false);
    StatusText("");
    // Comes last, when memSumm already holds the text these paste records belong to.
    LoadReadOnlyPastes(ReadOnlyMonitor, ToInt(Piece(x, '^', 1)));
}

// Turns the selected row into a display: the row being written brings back the editor with the
// text it still holds, another row is loaded for reading. The encounter panel and the other
// applications are brought up to date in both cases.
void TfrmDCSumm::lstSummsClick() {
    const int index = lstSumms->ItemIndex();
    if (index < 0) return;
    if (index == FEditingIndex) {
        ShowWriting(true);
        mnuViewDetail->SetEnabled(false);
        mnuActChange->SetEnabled(true);
        if (NewEditMonitor->EditMonitor()) NewEditMonitor->EditMonitor()->LoadPasteText();
    } else {
        DisplaySumm(index);
    }
    DisplayVOK();
    // For document 45 the event starts with DNX^45 and carries piece 11 of the list line as its
    // tenth piece.
    std::string event = "DNX^" + lstSumms->ItemID();
    SetPiece(event, '^', 10, Piece((*lstSumms->Items())[index], '^', 11));
    NotifyOtherApps("RPT", event);
}

// ---- The encounter panel

void TfrmDCSumm::DisplayVOK() {
    memVOKShow->Clear();
    rtl::TStringList lines;
    const int index = lstSumms->ItemIndex();
    // The summary being written shows uVOKEdit, while another row is read into uVOKShow. The first
    // test is needed because with no selection and nothing being written both indexes are -1.
    if (index >= 0 && index == FEditingIndex) {
        uVOKEdit->AddStrData(&lines);
        // Noted before the vitals are added, since vitals alone do not count as encounter
        // information.
        const bool noData = lines.Count() == 0;
        rtl::TStringList vitals;
        GetVitalsFromDate(&vitals, *uVOKEdit);
        uVOKEdit->AddVitalData(&vitals, &lines);
        cmdPCE->SetVisible(true);
        cmdPCE->SetEnabled(CanEditVOK(uVOKEdit.get()));
        const bool show = cmdPCE->Enabled() || lines.Count() > 0;
        if (noData && show) lines.Insert(0, "<No encounter information entered>");
        memVOKShow->SetVisible(show);
        pnlDrawers->SetVisible(true);
        cmdNewSumm->SetVisible(false);
    } else {
        cmdPCE->SetEnabled(false);
        cmdPCE->SetVisible(false);
        pnlDrawers->SetVisible(false);
        cmdNewSumm->SetVisible(true);
        bool noData = true;
        // The test for a negative index comes first, so the list is not read when nothing is
        // selected.
        if (index < 0 || !ReadNoteEncounter((*lstSumms->Items())[index], *uVOKShow, uVOKEdit.get(), &lines, noData)) {
            memVOKShow->SetVisible(false);
        } else {
            if (noData && lines.Count() > 0) lines.Insert(0, "<No encounter information entered>");
            memVOKShow->SetVisible(lines.Count() > 0);
        }
    }
    memVOKShow->Lines()->Assign(&lines);
    memVOKShow->SetSelStart(0);
    // The menu item copies the button's state and so has to be set after both branches have
    // decided it.
    mnuActVOK->SetEnabled(cmdPCE->Visible() && cmdPCE->Enabled());
}

void TfrmDCSumm::cmdPCEClick() {
    // The menu item and its shortcut come here as well, so the button's state is tested and not
    // taken for granted.
    if (!cmdPCE->Visible() || !cmdPCE->Enabled()) return;
    // Off while the encounter dialog is open, so that it cannot be started a second time; the
    // scope below switches it on again even after an exception.
    cmdPCE->SetEnabled(false);
    {
        rtl::TScopeExit enable([this] { cmdPCE->SetEnabled(true); });
        UpdateVOK(*uVOKEdit, true);
    }
    // Comes after that scope because DisplayVOK sets the button itself, by what CanEditVOK allows.
    if (!VOKFrameClosing()) DisplayVOK();
}

// ---- Alerts

void TfrmDCSumm::ProcessNotifications() {
    if (!Notifications) return;
    // An alert replaces the whole list by one summary, so a summary in progress is saved first; if
    // that fails the alert is not shown and the page stays as it is.
    bool saved = true;
    SaveCurrentSumm(saved);
    if (!saved) return;
    lblSumms->SetCaption(Notifications->Text());
    tvSumms->SetCaption(Notifications->Text());
    FEditingIndex = -1;
    lstSumms->SetEnabled(true);
    ShowWriting(false);
    const std::string data = Notifications->AlertData();
    // The first piece of the alert's data is the document number; if it is missing or no number it
    // becomes 0 and ends in the message below.
    const int ien = ToInt(Piece(data, '^', 1));
    if (ien <= 0) {
        InfoBox(TX_NO_ALERT, "Unable to Process Alert", ui::MB_OK);
        return;
    }
    {
        uChanging = true;
        rtl::TScopeExit done([] { uChanging = false; });
        KillDocTreeObjects(tvSumms);
        tvSumms->Items()->Clear();
        lstSumms->Clear();
        // The line has to be in lstSumms before the node is shown, because tvSummsChange finds the
        // row there by its number.
        const std::string x = GetDNXListItem(ien);
        lstSumms->Items()->Add(x);
        const std::string top = "ALERT^Alerted Note^^^^^^^^^^^%^0";
        auto* group = static_cast<TQBTreeNode*>(tvSumms->Items()->AddFirst(nullptr, Piece(top, '^', 2)));
        group->SetStringData(top);
        group->SetImageIndex(IMG_TOP_LEVEL);
        group->SetSelectedIndex(IMG_TOP_LEVEL);
        auto* node = static_cast<TQBTreeNode*>(tvSumms->Items()->AddChild(group, MakeDCSummDisplayText(x)));
        node->SetOwnedData(MakeDCSummTreeObject(x));
        node->SetStringData(x);
        SetTreeNodeImagesAndFormatting(node, FCurrentContext, CT_DCSUMM);
        tvSumms->SetSelected(node);
    }
    // Called by hand because the node was selected while uChanging kept the handler quiet.
    tvSummsChange(tvSumms->Selected());
    const std::string recordID = Piece(Notifications->RecordID(), '^', 2);
    // Alerts of these two kinds are done once the document has been shown; other kinds are not
    // deleted here.
    if (recordID.rfind("DNXADD", 0) == 0 || recordID.rfind("DNXID", 0) == 0) Notifications->Delete();
}

// ---- Writing

void TfrmDCSumm::ClearEditControls() {
    // Reset first: the editor's change handler ignores changes while no summary is open, so
    // emptying the text below does not count as an edit. Nothing is saved, so callers must have
    // saved or mean to discard.
    FEditingIndex = -1;
    FEditDCSumm = TEditDCSummRec{};
    FChanged = false;
    memNewSumm->Clear();
    FChanged = false;
    for (ui::TLabel* l : {lblNewTitle, lblVisit, lblRefDate, lblDictator, lblCosigner, lblDischarge}) l->SetCaption("");
    timAutoSave->SetEnabled(false);
    uVOKEdit->Clear();
}

// An interval of 0 means no autosave, and the timer then stays off.
void TfrmDCSumm::StartAutoSave() {
    if (timAutoSave->Interval() != 0) timAutoSave->SetEnabled(true);
}

// Frees the editor for another action: true at once if nothing is open, otherwise after asking,
// saving and reloading. False means a No or a failed save, and the caller must stop. After true
// the rows may have been rebuilt, so callers find theirs again by ID.
bool TfrmDCSumm::StartNewEdit(int NewNoteType) {
    if (FEditingIndex < 0) return true;
    struct Ending { const char* Text; const char* Caption; };
    static const Ending endings[] = {
        {"\r\n\r\nDo you wish to save this summary and begin a new one?", "Create New Summary"},
        {"\r\n\r\nDo you wish to save this summary and begin a new addendum?", "Create New Addendum"},
        {"\r\n\r\nDo you wish to save this summary and edit the one selected?", "Edit Different Summary"},
        {"\r\n\r\nDo you wish to save this summary and begin a new Interdisciplinary entry?",
         "Create New Interdisciplinary Entry"}};
    // Types 2 to 5 choose entries 0 to 3, so 3 gives the addendum text; other numbers are pulled
    // into that range and cannot index past the table.
    const Ending& e = endings[std::clamp(NewNoteType, 2, 5) - 2];
    if (InfoBox("You are currently editing:\r\n\r\n" + MakeDCSummDisplayText((*lstSumms->Items())[FEditingIndex]) +
                    e.Text,
                e.Caption, ui::MB_YESNO) == ui::IDNO)
        return false;
    bool saved = false;
    SaveCurrentSumm(saved);
    if (!saved) return false;
    LoadSumms();
    return true;
}

// True if the properties dialog must be shown before the server can create the document: a title,
// dictator or admission is missing, or a cosigner is required and none is given. An addendum is
// checked by its parent document, other summaries by their title.
bool TfrmDCSumm::LacksRequiredForCreate() const {
    const TEditDCSummRec& r = FEditDCSumm;
    // The need for a cosigner is judged at the discharge date, or at the dictation date while no
    // discharge is known.
    const double refDate = r.DischargeDateTime > 0 ? r.DischargeDateTime : r.DictDateTime;
    if (r.DocType != TYP_ADDENDUM) {
        if (AskCosignerForTitle(r.Title > 0 ? r.Title : r.DocType, r.Dictator, refDate) && r.Cosigner == 0) return true;
    } else if (AskCosignerForDocument(r.Addend, r.Dictator, refDate) && r.Cosigner == 0) {
        return true;
    }
    return r.Title < 1 || r.Dictator == 0 || r.AdmitDateTime <= 0;
}

void TfrmDCSumm::mnuActNewClick() {
    if (!StartNewEdit(DC_ACT_NEW_SUMM)) return;
    InsertNewSumm(false, 0);
}

// Puts one summary under a top group such as NEW, EDIT or ADDENDUM and selects it while the change
// handler is quiet. The caller has to display it afterwards.
void TfrmDCSumm::InsertTopNode(const std::string& TopLine, const std::string& Line, int Image) {
    uChanging = true;
    rtl::TScopeExit done([] { uChanging = false; });
    // one top row of its kind: the summary being edited replaces the one there before
    TQBTreeNode* group = nullptr;
    for (ui::TTreeNode* n = tvSumms->Items()->GetFirstNode(); n; n = n->getNextSibling())
        if (Piece(NodeString(n), '^', 1) == Piece(TopLine, '^', 1)) group = static_cast<TQBTreeNode*>(n);
    // A group found again is emptied child by child; each pass removes the first child, so the
    // loop ends when none is left.
    if (group) {
        while (ui::TTreeNode* child = group->getFirstChild()) KillDocTreeNode(child);
    } else {
        group = static_cast<TQBTreeNode*>(
            tvSumms->Items()->AddFirst(tvSumms->Items()->GetFirstNode(), Piece(TopLine, '^', 2)));
        group->SetStringData(TopLine);
        group->SetOwnedData(MakeDCSummTreeObject(TopLine));
        group->SetImageIndex(IMG_TOP_LEVEL);
        group->SetSelectedIndex(IMG_TOP_LEVEL);
    }
    auto* node = static_cast<TQBTreeNode*>(tvSumms->Items()->AddChildFirst(group, MakeDCSummDisplayText(Line)));
    node->SetOwnedData(MakeDCSummTreeObject(Line));
    node->SetStringData(Line);
    node->SetImageIndex(Image);
    node->SetSelectedIndex(Image);
    tvSumms->SetSelected(node);
}

namespace {
// The line of a summary just created, in the list's layout.
std::string NewSummLine(int IEN, const TEditDCSummRec& R, bool Addendum) {
    const std::string dfnName = Patient ? Patient->Name() : std::string();
    // Piece 5 is "number;name" of the dictator, 6 the location and 7 the status; 8 and 9 are
    // admission and discharge, each as shown text, ';' and raw date. GetTitleText and the
    // additional signers read the pieces by these positions, so the order must stay.
    return std::to_string(IEN) + "^" + (Addendum ? "Addendum to " + R.TitleName : R.TitleName) + "^" +
           TRPCArg(R.DischargeDateTime).Text() + "^" + dfnName + "^" + std::to_string(R.Dictator) + ";" +
           R.DictatorName + "^" + R.LocationName + "^new^Adm: " + FormatWQDateTime("mmm dd,yyyy", R.AdmitDateTime) +
           ";" + TRPCArg(R.AdmitDateTime).Text() + "^Dis: " + FormatWQDateTime("mmm dd,yyyy", R.DischargeDateTime) +
           ";" + TRPCArg(R.DischargeDateTime).Text() + "^^^^^^";
}
}  // namespace

// The document is created and locked on the server before a word is written: properties, creation,
// lock, list row, then the editor. A cancelled dialog or a failed creation ends in
// ClearEditControls, so no summary stays half open.
void TfrmDCSumm::InsertNewSumm(bool IsIDChild, int AnIDParent) {
    ClearEditControls();
    FShowAdmissions = true;
    FEditDCSumm = TEditDCSummRec{};
    FEditDCSumm.DocType = CLS_DC_SUMM;
    FEditDCSumm.Title = DfltDCSummTitle();
    FEditDCSumm.TitleName = DfltDCSummTitleName();
    std::string whyNot;
    // A default title that may not stand under an interdisciplinary parent is dropped; a title of
    // 0 then makes LacksRequiredForCreate ask for another.
    if (IsIDChild && FEditDCSumm.Title > 0 && !CanTitleBeIDChild(FEditDCSumm.Title, whyNot)) {
        FEditDCSumm.Title = 0;
        FEditDCSumm.TitleName.clear();
    }
    FEditDCSumm.DictDateTime = WQNow();
    FEditDCSumm.Dictator = User ? User->RUR() : 0;
    FEditDCSumm.DictatorName = User ? User->Name() : std::string();
    FEditDCSumm.IDParent = IsIDChild ? AnIDParent : 0;
    // 0 means not asked yet, 2 that the title must be confirmed every time and 1 that it need not
    // be. The parameter is thus read only once.
    if (FVerifySummTitle == 0) FVerifySummTitle = GetUserParam("QBWQB VERIFY NOTE TITLE") == "1" ? 2 : 1;
    std::string listItem;
    if (LacksRequiredForCreate() || FVerifySummTitle == 2) {
        if (!ExecuteDCSummProperties(FEditDCSumm, listItem, true, IsIDChild)) {
            ClearEditControls();
            return;
        }
    }
    if (!listItem.empty()) {
        // the admission's unsigned summary, chosen in the dialog: edit it with the dialog's values
        lstSumms->SetItemIndex(-1);
        // The current view may not contain that summary. Its line is then put in row 0, because
        // LoadForEdit works on the selected row.
        if (lstSumms->SelectByID(Piece(listItem, '^', 1)) < 0) {
            lstSumms->Items()->Insert(0, listItem);
            lstSumms->SetItemIndex(0);
        }
        LoadForEdit(true);
        return;
    }
    uVOKEdit->Clear();
    uVOKEdit->FNoteDateTime = FEditDCSumm.DischargeDateTime;
    uVOKEdit->VOKForNote(-2, uVOKShow.get());
    FEditDCSumm.NeedCPT = uVOKEdit->GetCPTRequired();
    TCreatedDoc created;
    PutNewDCSumm(created, FEditDCSumm);
    std::string error = created.ErrorText;
    if (created.IEN > 0) {
        if (TCopyEditMonitor* monitor = NewEditMonitor->EditMonitor()) monitor->SaveTheMonitor(created.IEN);
        uVOKEdit->FNoteIEN = created.IEN;
        std::string lockError;
        // An error from creating the document is more useful than one from locking it, so the
        // lock's message is taken only if there is none yet.
        if (!LockDocument(created.IEN, lockError) && error.empty()) error = lockError;
    }
    // Both tests are needed: a refused lock brings an error along with a valid number, and a
    // missing number may come without a message, for which the general text is shown.
    if (!error.empty() || created.IEN <= 0) {
        InfoBox(error.empty() ? "The summary could not be created." : error, "Error Creating Summary", ui::MB_OK);
        ClearEditControls();
        return;
    }
    const std::string line = NewSummLine(created.IEN, FEditDCSumm, false);
    // Inserting at the top moves the other rows down by one. That does no harm here, as
    // FEditingIndex is still -1 and is set to the new row only afterwards.
    lstSumms->Items()->Insert(0, line);
    InsertTopNode("NEW^New Summary in Progress^^^^^^^^^^^%^0", line, IMG_SINGLE);
    if (Changes) Changes->Add(CH_SUM, std::to_string(created.IEN), GetTitleText(0), "", CH_SIGN_YES);
    lstSumms->SetItemIndex(0);
    FEditingIndex = 0;
    rtl::TStringList boilerplate;
    LoadBoilerPlate(&boilerplate, FEditDCSumm.Title);
    FChanged = false;
    // With the page as sender only the header, the list line and the sign state are filled in,
    // without the dialog. It needs FEditingIndex, since it returns at once while that is negative.
    cmdChangeClick(this);
    lstSummsClick();
    // A title linked to a template takes this path even when it has no boilerplate text of its
    // own.
    if (boilerplate.Count() > 0 || GetLinkedTemplate(std::to_string(FEditDCSumm.Title), TTemplateLinkType::ltTitle)) {
        std::string docInfo = MakeXMLParamDNX(std::to_string(created.IEN), FEditDCSumm);
        ExecuteTemplateOrBoilerPlate(&boilerplate, FEditDCSumm.Title, TTemplateLinkType::ltTitle, this,
                                     "Title: " + FEditDCSumm.TitleName, docInfo);
        memNewSumm->Lines()->Assign(&boilerplate);
        // Text put in by the page is no edit of the user's, so autosave leaves it alone until
        // something is typed.
        FChanged = false;
    }
    StartAutoSave();
    if (memNewSumm->CanFocus()) memNewSumm->SetFocus();
}

// Works only if the summary being written is also the selected one, because its ID is taken from
// the selection. An answer of 2 marks the editor as unchanged, so the next autosave skips it.
void TfrmDCSumm::ReloadBoilerplate(TBoilerplateReload From) {
    if (FEditingIndex < 0 || lstSumms->ItemIndex() != FEditingIndex) return;
    std::string docInfo = MakeXMLParamDNX(lstSumms->ItemID(), FEditDCSumm);
    if (ReloadTitleBoilerplate(memNewSumm, FEditDCSumm.Title, FEditDCSumm.TitleName, docInfo, this,
                               "discharge summary", From) == 2)
        FChanged = false;
}

void TfrmDCSumm::mnuActAddendClick() {
    if (lstSumms->ItemIndex() < 0) {
        InfoBox("No Discharge Summary is currently selected.", "No Summary Selected", ui::MB_OK | ui::MB_ICONWARNING);
        return;
    }
    // Kept because StartNewEdit may save and reload; the row and the tree node are then found
    // again by this ID.
    const std::string id = lstSumms->ItemID();
    if (!StartNewEdit(DC_ACT_ADDENDUM)) return;
    lstSumms->SelectByID(id);
    if (ui::TTreeNode* node = tvSumms->FindPieceNode(id, 1, '\0')) tvSumms->SetSelected(node);
    if (lstSumms->ItemIndex() == FEditingIndex && FEditingIndex >= 0) {
        InfoBox("Cannot make an addendum to a Summary that is being edited", "Unable to Make Addendum", ui::MB_OK);
        return;
    }
    TActionRec sts;
    ActOnDCDocument(sts, static_cast<int>(lstSumms->ItemIEN()), "MAKE ADDENDUM");
    if (!sts.Success) {
        InfoBox(sts.Reason, TC_NO_AUTH, ui::MB_OK);
        return;
    }
    // An addendum carries TYP_ADDENDUM as its title number, which is how one is recognised as the
    // target.
    if (TitleForNote(lstSumms->ItemIEN()) == TYP_ADDENDUM) {
        InfoBox("Cannot make an addendum to an addendum\r\nPlease select the parent note or document, and try again.",
                "Unable to Make Addendum", ui::MB_OK);
        return;
    }
    InsertAddendum();
}

// Follows the steps of InsertNewSumm, but takes the title from the parent and the location and
// admission from the parent's encounter, and inserts no boilerplate. The parent is the selected
// row, which the caller has checked.
void TfrmDCSumm::InsertAddendum() {
    const int target = static_cast<int>(lstSumms->ItemIEN());
    const std::string targetLine = (*lstSumms->Items())[lstSumms->ItemIndex()];
    ClearEditControls();
    FShowAdmissions = false;
    FEditDCSumm = TEditDCSummRec{};
    FEditDCSumm.DocType = TYP_ADDENDUM;
    FEditDCSumm.Title = TitleForNote(target);
    FEditDCSumm.TitleName = StripLeadingPlus(Piece(targetLine, '^', 2));
    FEditDCSumm.DictDateTime = WQNow();
    FEditDCSumm.Dictator = User ? User->RUR() : 0;
    FEditDCSumm.DictatorName = User ? User->Name() : std::string();
    FEditDCSumm.Addend = target;
    std::string listItem;
    if (LacksRequiredForCreate() && !ExecuteDCSummProperties(FEditDCSumm, listItem, false, false)) {
        ClearEditControls();
        return;
    }
    uVOKEdit->Clear();
    uVOKEdit->VOKForNote(target, uVOKShow.get());
    FEditDCSumm.Location = uVOKEdit->FEncLocation;
    FEditDCSumm.LocationName = FEditDCSumm.Location > 0 ? ExternalName(FEditDCSumm.Location, 44) : std::string();
    FEditDCSumm.AdmitDateTime = uVOKEdit->FEncDateTime;
    const std::string dfn = Patient ? Patient->DFN() : std::string();
    // The discharge date is looked up by patient and admission; if none is found the current time
    // stands in, so that the addendum has a date.
    const double discharge = StrToWQDateTime(GetDischargeDate(dfn, TRPCArg(FEditDCSumm.AdmitDateTime).Text()));
    FEditDCSumm.DischargeDateTime = discharge > 0 ? discharge : WQNow();
    TCreatedDoc created;
    PutDCAddendum(created, FEditDCSumm, target);
    std::string error = created.ErrorText;
    if (created.IEN > 0) {
        if (TCopyEditMonitor* monitor = NewEditMonitor->EditMonitor()) monitor->SaveTheMonitor(created.IEN);
        uVOKEdit->FNoteIEN = created.IEN;
        std::string lockError;
        if (!LockDocument(created.IEN, lockError) && error.empty()) error = lockError;
    }
    if (!error.empty() || created.IEN <= 0) {
        InfoBox(error.empty() ? "The addendum could not be created." : error, "Error Creating Summary", ui::MB_OK);
        ClearEditControls();
        return;
    }
    const std::string line = NewSummLine(created.IEN, FEditDCSumm, true);
    lstSumms->Items()->Insert(0, line);
    InsertTopNode("ADDENDUM^New Addendum in Progress^^^^^^^^^^^%^0", line, IMG_ADDENDUM);
    if (Changes) Changes->Add(CH_SUM, std::to_string(created.IEN), GetTitleText(0), "", CH_SIGN_YES);
    lstSumms->SetItemIndex(0);
    FEditingIndex = 0;
    cmdChangeClick(this);
    lstSummsClick();
    StartAutoSave();
    if (memNewSumm->CanFocus()) memNewSumm->SetFocus();
}

// A summary already in Changes was locked when it was added, so it is not locked twice. Otherwise
// a refusal is shown with its reason and gives false. Who locks without adding to Changes has to
// unlock again.
bool TfrmDCSumm::LockSumm(int64_t AnIEN) {
    if (Changes && Changes->Exist(CH_SUM, std::to_string(AnIEN))) return true;
    std::string error;
    if (LockDocument(AnIEN, error)) return true;
    InfoBox(error, "Unable to Lock Summary", ui::MB_OK);
    return false;
}

void TfrmDCSumm::mnuActEditClick() {
    // Nothing selected, or the summary already open, needs no action; loading the open one again
    // would throw away its unsaved text.
    if (lstSumms->ItemIndex() < 0 || lstSumms->ItemIndex() == FEditingIndex) return;
    const std::string id = lstSumms->ItemID();
    if (!StartNewEdit(DC_ACT_EDIT_SUMM)) return;
    lstSumms->SelectByID(id);
    if (ui::TTreeNode* node = tvSumms->FindPieceNode(id, 1, '\0')) tvSumms->SetSelected(node);
    TActionRec sts;
    // Asked only now, when an earlier summary has been saved and the wanted row selected again,
    // because the right concerns that row's document.
    ActOnDCDocument(sts, static_cast<int>(lstSumms->ItemIEN()), "EDIT RECORD");
    if (!sts.Success) {
        InfoBox(sts.Reason, TC_NO_AUTH, ui::MB_OK);
        return;
    }
    LoadForEdit(false);
}

// Opens the selected row in the editor. PreserveValues is true when the properties dialog has
// already filled FEditDCSumm; neither the clearing nor the read from the server may then overwrite
// it.
void TfrmDCSumm::LoadForEdit(bool PreserveValues) {
    if (!PreserveValues) ClearEditControls();
    const int index = lstSumms->ItemIndex();
    if (index < 0) return;
    const int64_t ien = lstSumms->ItemIEN();
    // Comes before FEditingIndex is set, so that a refused lock leaves no summary open.
    if (!LockSumm(ien)) return;
    // what was copied before the edit is no paste into it
    if (IChartFrame* frame = ChartFrame(); frame && frame->CopyMonitor()) frame->CopyMonitor()->ClearCopyPasteClipboard();
    FEditingIndex = index;
    const std::string line = (*lstSumms->Items())[index];
    if (Changes) Changes->Add(CH_SUM, std::to_string(ien), GetTitleText(index), "", CH_SIGN_YES);
    if (!PreserveValues) GetDCSummForEdit(FEditDCSumm, static_cast<int>(ien));
    memNewSumm->Clear();
    // Lines may be unset, and the editor then stays empty.
    if (FEditDCSumm.Lines)
        for (const std::string& l : *FEditDCSumm.Lines) memNewSumm->Lines()->Add(l);
    // Filling the editor raised the flag through its change handler; loaded text is not yet an
    // edit.
    FChanged = false;
    // An addendum is known by its title number alone, so its type and name are rebuilt from the
    // list line: "+ Discharge Summary" becomes "Addendum to Discharge Summary".
    if (FEditDCSumm.Title == TYP_ADDENDUM) {
        FEditDCSumm.DocType = TYP_ADDENDUM;
        FEditDCSumm.TitleName = StripLeadingPlus(Piece(line, '^', 2));
        if (!StartsAddendum(FEditDCSumm.TitleName)) FEditDCSumm.TitleName = "Addendum to " + FEditDCSumm.TitleName;
    }
    const std::string edited = (*lstSumms->Items())[index];
    InsertTopNode("EDIT^Summary being edited^^^^^^^^^^^%^0", edited,
                  StartsAddendum(FEditDCSumm.TitleName) ? IMG_ADDENDUM : IMG_SINGLE);
    uVOKEdit->Clear();
    uVOKEdit->VOKForNote(static_cast<int>(ien), uVOKShow.get());
    FEditDCSumm.NeedCPT = uVOKEdit->GetCPTRequired();
    // Needs FEditingIndex and the node that InsertTopNode has just selected, since it writes the
    // title back to both the row and that node.
    cmdChangeClick(this);
    lstSummsClick();
    StartAutoSave();
    if (memNewSumm->CanFocus()) memNewSumm->SetFocus();
}

// The sender decides what happens: the page itself only refreshes the header, list line, tree node
// and Changes from FEditDCSumm, while a button or menu item opens the properties dialog first. A
// cancelled dialog returns before anything is refreshed.
void TfrmDCSumm::cmdChangeClick(rtl::TObject* Sender) {
    if (FEditingIndex < 0) return;
    // Kept because the dialog writes straight into FEditDCSumm, after which the old title could
    // not be compared.
    const int lastTitle = FEditDCSumm.Title;
    if (Sender != this) {
        FShowAdmissions = false;
        std::string listItem;
        if (!ExecuteDCSummProperties(FEditDCSumm, listItem, false, false)) return;
    }
    std::string title = " " + FEditDCSumm.TitleName + " ";
    // The title starts with a blank, which substr(1) skips, as the prefix test would fail on it. A
    // title that already begins with "Addendum" is not given the words twice.
    if (FEditDCSumm.Addend > 0 && !StartsAddendum(title.substr(1))) title = "Addendum to: " + title;
    lblNewTitle->SetCaption(title);
    lblRefDate->SetCaption(FormatWQDateTime("mmm dd,yyyy@hh:nn", FEditDCSumm.DischargeDateTime));
    lblDictator->SetCaption(FEditDCSumm.DictatorName);
    lblVisit->SetCaption("Adm: " + FormatWQDateTime("mm/dd/yy", FEditDCSumm.AdmitDateTime) + "  " +
                         FEditDCSumm.LocationName);
    lblDischarge->SetCaption("  Dis: " + FormatWQDateTime("mm/dd/yy", FEditDCSumm.DischargeDateTime));
    lblCosigner->SetCaption(FEditDCSumm.Attending > 0 ? "Attending: " + FEditDCSumm.AttendingName : std::string());
    const std::string id = Piece((*lstSumms->Items())[FEditingIndex], '^', 1);
    const int64_t user = User ? User->RUR() : 0;
    // The entry is marked for signature only if the user is the dictator or the attending; for
    // others it stays listed without one.
    if (Changes)
        Changes->ReplaceSignState(CH_SUM, id,
                                  user == FEditDCSumm.Dictator || user == FEditDCSumm.Attending ? CH_SIGN_YES
                                                                                                : CH_SIGN_NA);
    std::string line = (*lstSumms->Items())[FEditingIndex];
    // The list line is changed first, because the node's text and the title in Changes are both
    // made from it.
    SetPiece(line, '^', 2, rtl::Trim(lblNewTitle->Caption()));
    SetPiece(line, '^', 3, TRPCArg(FEditDCSumm.DischargeDateTime).Text());
    lstSumms->Items()->SetStrings(FEditingIndex, line);
    // Another node may be selected at this time, so it is changed only if its ID is that of the
    // summary being written.
    if (ui::TTreeNode* node = tvSumms->Selected()) {
        if (Piece(NodeString(node), '^', 1) == id) {
            node->SetText(MakeDCSummDisplayText(line));
            static_cast<TQBTreeNode*>(node)->SetStringData(line);
        }
    }
    if (Changes) Changes->ReplaceText(CH_SUM, id, GetTitleText(FEditingIndex));
    // Only a title changed in the dialog brings new boilerplate; a refresh after loading must not
    // touch the text.
    if (Sender != this && FEditDCSumm.Title != lastTitle) ReloadBoilerplate(TBoilerplateReload::FromTitleChange);
}

// ---- Saving

void TfrmDCSumm::SaveCurrentSumm(bool& Saved) {
    // Leaves Saved as it was when nothing is being written, so the caller's starting value decides
    // what that means: those that start with true take it as success.
    if (FEditingIndex < 0) return;
    SaveEditedSumm(Saved);
}

// Stores the open summary and closes it: on success FEditingIndex is -1 and Saved true. Empty text
// is handed to the delete instead, with FDeleted set so that callers do not go on with the
// document. In other cases Saved stays false.
void TfrmDCSumm::SaveEditedSumm(bool& Saved) {
    Saved = false;
    if (FEditingIndex < 0) return;
    const std::string line = (*lstSumms->Items())[FEditingIndex];
    const int ien = ToInt(Piece(line, '^', 1));
    if (!HoldsText(memNewSumm->Text())) {
        // The delete works on the selected row, so the empty summary has to be selected first,
        // whatever was being read.
        lstSumms->SetItemIndex(FEditingIndex);
        if (FSilent ||
            InfoBox(GetTitleText(FEditingIndex) +
                        "\r\n\r\nThis discharge summary contains no text and will not be saved.\r\n"
                        "Do you wish to delete this discharge summary?",
                    "Empty Note", ui::MB_YESNO) == ui::IDYES) {
            FConfirmed = true;
            // The argument skips the delete's own confirmation, as the question has just been
            // answered or cannot be asked.
            mnuActDeleteClick(true);
            Saved = true;
            FDeleted = true;
        } else {
            FConfirmed = false;
        }
        return;
    }
    // A summary needs an attending, but a silent save has nobody to ask and goes ahead without
    // one. Otherwise the dialog is opened and the user has to save again.
    if (FEditDCSumm.Attending == 0 && !FSilent) {
        InfoBox("This document can not be saved.  An ATTENDING must first be entered.", "Unable to save", ui::MB_OK);
        cmdChangeClick(mnuActSave);
        return;
    }
    FEditDCSumm.NeedCPT = uVOKEdit->GetCPTRequired();
    FEditDCSumm.Lines = EditorTextLines(memNewSumm);
    // 0 is the plain save, 4 a summary that needs MAS verification and 3 one that stays a draft
    // because its release was declined or could not be asked. 3 is set last and so wins over 4.
    FEditDCSumm.Status = 0;
    if (RequireMASVerification(ien, CLS_DC_SUMM)) FEditDCSumm.Status = 4;
    if (RequireRelease(ien, CLS_DC_SUMM) &&
        (FSilent || InfoBox(TX_RELEASE, "Release Document", ui::MB_YESNO) == ui::IDNO))
        FEditDCSumm.Status = 3;
    // No tick may save during the call. The scope switches the timer on again for the failure
    // case, where writing goes on; success switches it off below.
    timAutoSave->SetEnabled(false);
    TCreatedDoc updated;
    {
        rtl::TScopeExit again([this] { StartAutoSave(); });
        PutEditedDCSumm(updated, FEditDCSumm, ien);
        if (NewEditMonitor->EditMonitor()) NewEditMonitor->EditMonitor()->SaveTheMonitor(ien);
    }
    if (updated.IEN > 0) {
        if (FEditDCSumm.Status == 3 || FEditDCSumm.Status == 4) {
            // a draft or a summary for the admissions office is no unsigned work of the user's
            if (Changes) Changes->Remove(CH_SUM, std::to_string(ien));
            UnlockDocument(ien);
        }
        // Compared before FEditingIndex is reset. If the saved summary is on screen, lstSummsClick
        // then finds it no longer being written and shows the stored text.
        const bool shown = lstSumms->ItemIndex() == FEditingIndex;
        FEditingIndex = -1;
        timAutoSave->SetEnabled(false);
        if (shown) lstSummsClick();
        Saved = true;
        FChanged = false;
    } else if (!FSilent) {
        // A silent save fails without a message; its caller learns of it only from Saved, and the
        // summary stays open.
        ShowTextSaveError(updated.ErrorText);
    }
}

void TfrmDCSumm::mnuActSaveClick() {
    if (FEditingIndex < 0) {
        InfoBox(TX_NONE_EDITED, "Save Discharge Summary", ui::MB_OK | ui::MB_ICONWARNING);
        return;
    }
    // Read now because a successful save resets FEditingIndex.
    FLastSummID = Piece((*lstSumms->Items())[FEditingIndex], '^', 1);
    bool saved = false;
    SaveCurrentSumm(saved);
    // If the empty summary went to the delete there is nothing to select again. The flag is
    // cleared afterwards so that it does not affect the next action.
    if (saved && !FDeleted) ReloadAndSelect(FLastSummID);
    FDeleted = false;
}

// LoadSumms already prefers FLastSummID; the explicit selection makes sure that its text is shown
// too. ID may refer to FLastSummID itself, which the assignment leaves unchanged.
void TfrmDCSumm::ReloadAndSelect(const std::string& ID) {
    FLastSummID = ID;
    LoadSumms();
    if (ui::TTreeNode* node = tvSumms->FindPieceNode(ID, 1, '\0')) {
        tvSumms->SetSelected(node);
        tvSummsChange(node);
    }
}

// Stores the text while the summary stays open; does nothing unless one is open and changed.
// Suppress is passed on to SetText: the timer uses 1, the spelling check 0.
void TfrmDCSumm::DoAutoSave(int Suppress) {
    if (FEditingIndex < 0 || !FChanged) return;
    StatusText("Autosaving note...");
    timAutoSave->SetEnabled(false);
    std::string error;
    {
        rtl::TScopeExit again([this] { StartAutoSave(); });
        const int ien = ToInt(Piece((*lstSumms->Items())[FEditingIndex], '^', 1));
        // The namespace is spelled out so that a member named SetText cannot hide the free
        // function.
        zelt::SetText(error, EditorTextLines(memNewSumm), ien, Suppress);
        if (NewEditMonitor->EditMonitor()) NewEditMonitor->EditMonitor()->SaveTheMonitor(ien);
    }
    // a failed autosave leaves the text changed, so the next tick tries again
    if (error.empty()) FChanged = false;
    StatusText("");
    if (!error.empty()) ShowTextSaveError(error);
}

// ---- Deleting and signing

void TfrmDCSumm::RemoveVOKFromChanges(int64_t IEN) { RemoveVisitEncounterFromChanges(VisitStrForNote(static_cast<int>(IEN))); }

// Goes from permission and reason through confirmation and lock to the delete, and returns at the
// first refusal. FromPage is true when SaveEditedSumm calls it for a summary without text.
void TfrmDCSumm::mnuActDeleteClick(bool FromPage) {
    if (lstSumms->ItemIndex() < 0) return;
    const int64_t ien = lstSumms->ItemIEN();
    const std::string id = std::to_string(ien);
    TActionRec sts;
    ActOnDocument(sts, static_cast<int>(ien), "DELETE RECORD");
    if (!sts.Success) {
        InfoBox(sts.Reason, TC_NO_AUTH, ui::MB_OK);
        return;
    }
    const std::string reason = SelectDeleteReason(static_cast<int>(ien));
    if (reason == "CANCEL") return;
    // No is the default button, so pressing Enter without thought deletes nothing.
    if (!FromPage &&
        InfoBox(MakeDCSummDisplayText((*lstSumms->Items())[lstSumms->ItemIndex()]) +
                    "\r\n\r\nDelete this Discharge Summary?",
                "Confirm Deletion", ui::MB_YESNO | ui::MB_DEFBUTTON2) != ui::IDYES)
        return;
    if (!LockSumm(ien)) return;
    if (JustifyDocumentDelete(static_cast<int>(ien)))
        InfoBox("This document will now be RETRACTED.  As Such, it has been removed\r\n"
                " from public view, and from typical Releases of Information,\r\n"
                " but will remain indefinitely discoverable to HIMS.\r\n\r\n",
                "Retraction Notice", ui::MB_OK);
    // The delete reloads the list and clears the editor, so another summary being written must be
    // saved first; if that fails, the delete is given up.
    if (FEditingIndex >= 0 && lstSumms->ItemIndex() != FEditingIndex && !FConfirmed) {
        bool saved = false;
        SaveCurrentSumm(saved);
        if (!saved) return;
    }
    // Looked up while the document still exists, as the visit is needed after the delete.
    const std::string visit = VisitStrForNote(static_cast<int>(ien));
    const bool wasEdited = lstSumms->ItemIndex() == FEditingIndex;
    // Closed beforehand so that nothing tries to save it meanwhile; if the server refuses the
    // delete, the index is put back.
    if (wasEdited) {
        FEditingIndex = -1;
        timAutoSave->SetEnabled(false);
    }
    FConfirmed = false;
    TActionRec deleted;
    // Assumed for a row without a positive number: the server holds nothing for it, and only the
    // page has to be cleared.
    deleted.Success = true;
    if (ien > 0) deleted = DeleteDocumentOfChanges(CH_SUM, ien, reason, GetTitleText(lstSumms->ItemIndex()));
    if (deleted.Success) {
        // its visit's encounter items leave the unsigned work only once the summary is gone
        RemoveVisitEncounterFromChanges(visit);
        DeleteVOK(visit);
        ClearEditControls();
        LoadSumms();
        ShowWriting(false);
        pnlDrawers->SetVisible(false);
        cmdNewSumm->SetVisible(true);
        cmdPCE->SetVisible(false);
    } else {
        if (wasEdited) FEditingIndex = lstSumms->ItemIndex();
        InfoBox(deleted.Reason, "Unable to Delete Summary", ui::MB_OK | ui::MB_ICONWARNING);
    }
}

// What has to hold before a signature, shared by signing now, the signature list and the review
// dialog. It asks by document number, so text still in the editor must be saved before.
bool TfrmDCSumm::SignChecksPass(int64_t IEN, bool WarningIcon) {
    if (!NoteHasText(static_cast<int>(IEN))) {
        InfoBox(TX_NO_TEXT, "Empty Note", ui::MB_OK | ui::MB_ICONERROR);
        return false;
    }
    (void)WarningIcon;
    return ConfirmSignDespiteUncleanSave(IEN);
}

// Signs or cosigns the selected summary. If it is the one being written it is saved first. If
// another one is, that line is kept as text, because the reload below rebuilds the rows, and goes
// back to the top afterwards.
void TfrmDCSumm::mnuActSignClick() {
    if (lstSumms->ItemIndex() < 0) return;
    FLastSummID = lstSumms->ItemID();
    std::string otherLine, otherID;
    if (FEditingIndex >= 0 && lstSumms->ItemIndex() == FEditingIndex) {
        bool saved = false;
        SaveCurrentSumm(saved);
        if (!saved) return;
        if (FDeleted) {
            FDeleted = false;
            return;
        }
        lstSumms->SelectByID(FLastSummID);
    } else if (FEditingIndex >= 0) {
        otherLine = (*lstSumms->Items())[FEditingIndex];
        otherID = Piece(otherLine, '^', 1);
    }
    const int64_t ien = rtl::StrToInt64Def(FLastSummID, 0);
    if (ien <= 0 || lstSumms->ItemIndex() < 0) return;
    const std::string id = std::to_string(ien);
    const int index = lstSumms->ItemIndex();
    if (!SignChecksPass(ien, true)) return;
    // Decides both the wording of the prompt and the action for which the server is asked for
    // permission.
    const bool cosign = CosignDocument(static_cast<int>(ien));
    const std::string prompt = cosign ? "Cosign Summary" : "Sign Summary";
    if (!LockSumm(ien)) return;
    bool released = false;
    TActionRec sts;
    ActOnDCDocument(sts, static_cast<int>(ien), cosign ? "COSIGNATURE" : "SIGNATURE");
    if (!sts.Success) {
        InfoBox(sts.Reason, TC_NO_AUTH, ui::MB_OK);
    } else {
        bool ok = IsOK2Sign(uVOKShow.get(), static_cast<int>(ien));
        if (VOKFrameClosing()) return;
        if (uVOKShow->FUpdated) {
            uVOKShow->CopyVOKData(*uVOKEdit);
            uVOKShow->FUpdated = false;
            lstSummsClick();
        }
        // Asked only if the encounter check has passed and the author has not signed; an answer
        // other than Yes stops the signing.
        if (ok && !AuthorSignedDocument(static_cast<int>(ien)) &&
            InfoBox("Author has not signed, are you SURE you want to sign.\r\n" + GetTitleText(index), "Sign Summary",
                    ui::MB_YESNO) != ui::IDYES)
            ok = false;
        if (ok) {
            std::string code;
            SignatureForItem(Font()->Size(), MakeDCSummDisplayText((*lstSumms->Items())[index]), prompt, code);
            if (!code.empty()) {
                TActionRec signedSts;
                SignDCDocument(signedSts, static_cast<int>(ien), code);
                WipeText(code);
                if (signedSts.Success) {
                    RemoveVOKFromChanges(ien);
                    if (Changes && Changes->Exist(CH_SUM, id)) {
                        Changes->Remove(CH_SUM, id);
                        released = true;
                    }
                    lstSummsClick();
                } else {
                    InfoBox(signedSts.Reason, "Unable to Sign Summary", ui::MB_OK);
                }
            }
        }
    }
    // Gives back only a lock this call has taken itself: a summary still in Changes keeps its
    // lock, and one just removed from there is skipped through released.
    if (!released && !(Changes && Changes->Exist(CH_SUM, id))) UnlockDocument(ien);
    LoadSumms();
    // The line has to be row 0 again before FEditingIndex points there. The editor's text has
    // stayed in memNewSumm throughout.
    if (!otherLine.empty()) {
        lstSumms->Items()->Insert(0, otherLine);
        InsertTopNode("EDIT^Summary being edited^^^^^^^^^^^%^0", otherLine,
                      StartsAddendum(Piece(otherLine, '^', 2)) ? IMG_ADDENDUM : IMG_SINGLE);
        FEditingIndex = 0;
    }
    if (ui::TTreeNode* node = tvSumms->FindPieceNode(FLastSummID, 1, '\0')) {
        tvSumms->SetSelected(node);
        tvSummsChange(node);
    }
}

// Adds the summary to Changes to be signed later with the others. The lock is taken after the
// checks, so a refusal leaves none behind, and it stays with the entry, by which LockSumm knows
// it.
void TfrmDCSumm::mnuActSignListClick() {
    const int index = lstSumms->ItemIndex();
    if (index < 0 || index == FEditingIndex) return;
    const int64_t ien = lstSumms->ItemIEN();
    if (ien <= 0 || !SignChecksPass(ien, true)) return;
    TActionRec sts;
    ActOnDCDocument(sts, static_cast<int>(ien), CosignDocument(static_cast<int>(ien)) ? "COSIGNATURE" : "SIGNATURE");
    if (!sts.Success) {
        InfoBox(sts.Reason, TC_NO_AUTH, ui::MB_OK);
        return;
    }
    if (!LockSumm(ien)) return;
    if (Changes) Changes->Add(CH_SUM, std::to_string(ien), ShortTitleText((*lstSumms->Items())[index]), "", CH_SIGN_YES);
}

// Works on the stored document, so an open summary is saved first and the list reloaded. It then
// locks, asks for the signers and sends only what was changed.
void TfrmDCSumm::mnuActIdentifyAddlSignersClick() {
    if (lstSumms->ItemIndex() < 0) return;
    const std::string id = lstSumms->ItemID();
    const int64_t ien = rtl::StrToInt64Def(id, 0);
    if (ien <= 0) return;
    if (FEditingIndex >= 0 && lstSumms->ItemIndex() == FEditingIndex) {
        bool saved = false;
        SaveCurrentSumm(saved);
        if (!saved || FDeleted) {
            FDeleted = false;
            return;
        }
        ReloadAndSelect(id);
    }
    // After the reload the view may not contain the summary, or another one may be selected; going
    // on would change the signers of the wrong document.
    if (lstSumms->ItemIndex() < 0 || lstSumms->ItemID() != id) return;
    const int sigAction = SignersTheUserMayChange(static_cast<int>(ien));
    if (sigAction == 0) return;
    // the host changes a document's signers only under its edit lock
    if (!LockSumm(ien)) return;
    // Noted so that the lock is given back at the end only if this action took it; a listed
    // summary keeps the lock it came with.
    const bool listed = Changes && Changes->Exist(CH_SUM, id);
    const std::string line = (*lstSumms->Items())[lstSumms->ItemIndex()];
    // Piece 9 holds the discharge as "shown text;raw date", of which the second part is used.
    // Without a usable value the list date in piece 3 stands in.
    double refDate = rtl::StrToFloatDef(Piece(Piece(line, '^', 9), ';', 2), 0);
    if (refDate <= 0) refDate = ListDateTime(Piece(line, '^', 3));
    TSignerList signers;
    SelectAdditionalSigners(Font()->Size(), static_cast<int>(ien), sigAction, GetCurrentSigners(static_cast<int>(ien)),
                            signers, CT_DCSUMM, refDate);
    if (signers.Changed) {
        std::string whyNot;
        // The update is the last operand, so it runs only if additional signers may be set and
        // some were chosen; the message then appears only if it fails.
        if ((sigAction == SG_ADDITIONAL || sigAction == SG_BOTH) && signers.Signers && signers.Signers->Count() > 0 &&
            !UpdateAdditionalSigners(static_cast<int>(ien), *signers.Signers, whyNot))
            InfoBox(whyNot, "Unable to Identify Additional Signers", ui::MB_OK | ui::MB_ICONWARNING);
        // the cosigner of a summary is its attending
        if ((sigAction == SG_COSIGNER || sigAction == SG_BOTH) && signers.Cosigner > 0)
            ChangeAttending(static_cast<int>(ien), signers.Cosigner);
    }
    if (!listed) UnlockDocument(ien);
    lstSummsClick();
}

// The review dialog calls this for a summary it signs. If that summary is being written it is
// saved first; the signing itself is left to SignReviewedDocument with this page's checks.
void TfrmDCSumm::SaveSignItem(const std::string& ItemID, const std::string& ESCode) {
    const int ien = rtl::StrToIntDef(ItemID, 0);
    // Converting back rejects text that yields a number without being an ID: "045" gives 45, whose
    // text "45" differs.
    if (ien <= 0 || ItemID != std::to_string(ien)) return;
    if (TimedOut() && FEditingIndex >= 0) FSilent = true;
    // Stays -1 if the current view does not contain the summary; it can still be signed, only
    // without the saving step.
    int index = -1;
    for (int i = 0; i < lstSumms->Items()->Count(); ++i)
        if (Piece((*lstSumms->Items())[i], '^', 1) == ItemID) index = i;
    if (index >= 0 && index == FEditingIndex) {
        bool saved = false;
        SaveCurrentSumm(saved);
        if (!saved) return;
        if (FDeleted) {
            FDeleted = false;
            return;
        }
        lstSumms->SelectByIEN(ien);
    }
    // Handed over as a function, so that the signing code decides when the encounter is checked
    // and can refresh the page through lstSummsClick.
    const auto checkEncounter = [this, ien](bool shown, bool& ok) {
        return CheckEncounterToSign(ien, shown, uVOKShow.get(), uVOKEdit.get(), [this] { lstSummsClick(); }, ok);
    };
    if (!SignReviewedDocument(lstSumms, ien, ESCode, [this, ien] { return SignChecksPass(ien, true); }, checkEncounter,
                              "Unable to Sign Summary"))
        return;
    // The list is loaded again only if the signed summary is still the selected one and the
    // patient is not just being changed, when the page would be reloaded for nothing.
    if (lstSumms->ItemIndex() >= 0 && lstSumms->ItemIEN() == ien && !(ChartFrame() && ChartFrame()->ContextChanging()))
        ReloadAndSelect(ItemID);
}

}  // namespace zelt
