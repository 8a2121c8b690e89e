// The report tree, the dispatcher and the report surfaces that the Reports and Labs tabs share.
#include "reports/fReportPage.h"

#include <cmath>

#include "accessibility/QZ508AccessibilityRouter.h"
#include "controls/QBCtrls.h"
#include "controls/QBCtrlsCaption.h"
#include "controls/QBCtrlsTree.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/ImgList.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Menus.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/TreeView.h"
#include "platform/ui/WebBrowser.h"
#include "reports/rReports.h"
#include "broker/QBNet.h"
#include "broker/Trpcb.h"
#include "session/rCore.h"
#include "session/uCore.h"

namespace zelt {

namespace {

// Goes into uReportInstruction while RunTextReport loads; ShowLocalText then clears it or replaces
// it with the text for an empty report. The leading line break puts the words on the second line
// of whatever shows them.
constexpr const char* Retrieving = "\r\nRetrieving data...";

// The hourglass for the length of a block, however it ends.
class TBusyCursor {
public:
    TBusyCursor() {
        if (ui::Screen) ui::Screen->SetCursor(ui::crHourGlass);
    }
    // The destructor runs on return and on a thrown exception alike, so a failing report call does
    // not leave the hourglass up. It sets the default cursor, not the one found at the start, so
    // the end of a nested block would also end the outer block's hourglass. Screen is tested here
    // too, as it may be gone by then.
    ~TBusyCursor() {
        if (ui::Screen) ui::Screen->SetCursor(ui::crDefault);
    }
    // A copy would reset the cursor a second time, when the copy itself goes out of scope.
    TBusyCursor(const TBusyCursor&) = delete;
    TBusyCursor& operator=(const TBusyCursor&) = delete;
};

// Items appear in the menu in the order of the calls. Owner owns the new item, so the pointer
// returned is a borrowed one, kept by the page to enable or disable the item later.
ui::TMenuItem* AddItem(ui::TPopupMenu* Menu, rtl::TComponent* Owner, const char* Name, const char* Caption,
                       ui::TNotifyEvent OnClick) {
    auto* item = rtl::Create<ui::TMenuItem>(Owner);
    item->SetName(Name);
    item->SetCaption(Caption);
    item->OnClick = std::move(OnClick);
    Menu->Items()->Add(item);
    return item;
}

ui::TPanel* NewPanel(rtl::TComponent* Owner, ui::TWinControl* Parent, const char* Name, ui::TAlign Align) {
    auto* panel = rtl::Create<ui::TPanel>(Owner);
    panel->SetName(Name);
    panel->SetParent(Parent);
    // The caption is blanked after SetName because a VCL-style control takes its name as its text
    // until it gets a caption of its own.
    panel->SetCaption("");
    panel->SetShowCaption(false);
    panel->SetBevelOuter(ui::bvNone);
    panel->SetAlign(Align);
    return panel;
}

// The line break goes between lines only, so "A" and "B" give "A\r\nB" with no break at the end.
// An empty list and a list of one blank line both give an empty string; callers that must tell
// them apart test Count() first.
std::string JoinedLines(const rtl::TStrings& Lines) {
    std::string text;
    for (int i = 0; i < Lines.Count(); ++i) {
        if (i > 0) text += "\r\n";
        text += Lines[i];
    }
    return text;
}

}  // namespace

// Works in one pass over the source and never reads its own output, so the ampersand that starts
// an entity is not escaped again. Both kinds of quote are covered, which lets the result stand
// inside an attribute value as well as between tags. Other bytes pass through unchanged, so
// multi-byte characters stay whole.
std::string HtmlEscape(const std::string& Text) {
    std::string out;
    out.reserve(Text.size());
    for (char c : Text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            default: out += c;
        }
    }
    return out;
}

// ---- creation

TfrmReportPage::TfrmReportPage(rtl::TComponent* AOwner, bool ALabs) : TfrmHSplit(AOwner), FLabs(ALabs) {
    // The controls must exist before the menus: BuildMenus attaches its popups to FReportText and
    // lvReports, and the constructor goes on to use btnAppearRt.
    BuildControls();
    BuildMenus();
    uFrozen = 0;
    uRemoteCount = 0;
    // uRDOStick says that a date button choice carries over from one report to the next, and
    // uRDOPick holds that choice. tvReportsClick checks the button again from this pair, so they
    // start out as "nothing carried over".
    uRDOStick = false;
    uRDOPick = 0;
    uDateOverride = false;
    // the developer controls are for holders of the host's programmer-mode key
    btnAppearRt->SetEnabled(User && User->HasKey(ProgrammerModeKey));
}

// FRecords is destroyed when this body ends, before the base class destroys the controls the page
// owns. The deletion handler would then erase from a map that no longer exists, so it is unhooked
// first.
TfrmReportPage::~TfrmReportPage() {
    // the records go before the nodes that point at them
    if (tvReports) tvReports->OnDeletion = nullptr;
    if (Timer1) Timer1->SetEnabled(false);
    if (RPCBrokerV && RPCBrokerV->Connected()) {
        // Both calls may need the host, hence the test for a live connection. An exception that
        // leaves a destructor ends the program, so host errors stop here; the connection can still
        // drop between the test and the calls.
        try {
            SaveChangedColumns();
            RemoteQueryAbortAll();
        } catch (const rtl::Exception&) {
            // the host went first: nothing is left to save or abort
        }
    }
}

// Creates the controls for both tabs; FLabs changes only captions, a few names and the drawing of
// the range list. Parts that depend on the report start hidden, and tvReportsClick and its helpers
// show them as a report needs them. The page owns the controls, and their handlers capture it.
void TfrmReportPage::BuildControls() {
    const char* treeCaption = FLabs ? "Lab Results" : "Available Reports";

    pnlLeftBottom = NewPanel(this, pnlLeft, "pnlLeftBottom", ui::alBottom);
    pnlLeftBottom->SetHeight(120);
    pnlLeftBottom->SetVisible(false);
    lblQualifier = rtl::Create<ui::TLabel>(this);
    lblQualifier->SetName("lblQualifier");
    lblQualifier->SetParent(pnlLeftBottom);
    lblQualifier->SetAlign(ui::alTop);
    lblQualifier->SetCaption("Date Range");
    lstQualifier = rtl::Create<TQBListBox>(this);
    lstQualifier->SetName("lstQualifier");
    lstQualifier->SetParent(pnlLeftBottom);
    lstQualifier->SetAlign(ui::alClient);
    lstQualifier->SetPieces("2,3");
    lstQualifier->SetTabPositions("10");
    lstQualifier->SetCaption("Date Range");
    lstQualifier->OnClick = [this](rtl::TObject* s) { lstQualifierClick(s); };
    // On the Reports tab the range lines are painted by lstQualifierDrawItem; the Labs list keeps
    // the standard drawing.
    if (!FLabs) {
        lstQualifier->SetStyle(ui::lbOwnerDrawFixed);
        lstQualifier->OnDrawItem = [this](ui::TWinControl* c, int index, ui::TRect rect, ui::TOwnerDrawState state) {
            lstQualifierDrawItem(c, index, rect, state);
        };
    }

    lblHeaders = rtl::Create<ui::TLabel>(this);
    lblHeaders->SetName("lblHeaders");
    lblHeaders->SetParent(pnlLeftBottom);
    lblHeaders->SetAlign(ui::alBottom);
    lblHeaders->SetCaption("Headings");
    lblHeaders->SetVisible(false);
    lstHeaders = rtl::Create<TQBListBox>(this);
    lstHeaders->SetName("lstHeaders");
    lstHeaders->SetParent(pnlLeftBottom);
    lstHeaders->SetAlign(ui::alBottom);
    lstHeaders->SetHeight(60);
    lstHeaders->SetPieces("2");
    lstHeaders->SetCaption("Headings");
    lstHeaders->SetVisible(false);
    lstHeaders->SetTabStop(false);
    lstHeaders->OnClick = [this](rtl::TObject* s) { lstHeadersClick(s); };

    Splitter1 = rtl::Create<ui::TSplitter>(this);
    Splitter1->SetName("Splitter1");
    Splitter1->SetParent(pnlLeft);
    Splitter1->SetAlign(ui::alBottom);
    Splitter1->SetHeight(3);
    Splitter1->SetVisible(false);
    Splitter1->OnCanResize = [this](rtl::TObject* s, int& size, bool& accept) { Splitter1CanResize(s, size, accept); };

    pnlLeftTop = NewPanel(this, pnlLeft, "pnlLeftTop", ui::alClient);
    lblReports = rtl::Create<ui::TLabel>(this);
    lblReports->SetName("lblReports");
    lblReports->SetParent(pnlLeftTop);
    lblReports->SetAlign(ui::alTop);
    lblReports->SetCaption(treeCaption);
    tvReports = rtl::Create<TCaptionTreeView>(this);
    tvReports->SetName("tvReports");
    tvReports->SetParent(pnlLeftTop);
    tvReports->SetAlign(ui::alClient);
    tvReports->SetCaption(treeCaption);
    tvReports->SetHideSelection(false);
    tvReports->SetReadOnly(true);
    tvReports->OnClick = [this](rtl::TObject* s) { tvReportsClick(s); };
    tvReports->OnKeyDown = [this](rtl::TObject* s, ui::Word& key, ui::TShiftState shift) { tvReportsKeyDown(s, key, shift); };
    tvReports->OnExpanding = [this](rtl::TObject* s, ui::TTreeNode* n, bool& allow) { tvReportsExpanding(s, n, allow); };
    tvReports->OnCollapsing = [this](rtl::TObject* s, ui::TTreeNode* n, bool& allow) { tvReportsCollapsing(s, n, allow); };
    // Records are found by node address. Dropping the record together with its node keeps a later
    // node that lands on the same address from picking up an old one.
    tvReports->OnDeletion = [this](rtl::TObject*, ui::TTreeNode* node) { FRecords.erase(node); };

    pnlRightTop = NewPanel(this, pnlRight, "pnlRightTop", ui::alTop);
    pnlRightTop->SetHeight(TitleHeight);
    btnAppearRt = rtl::Create<ui::TButton>(this);
    btnAppearRt->SetName("btnAppearRt");
    btnAppearRt->SetParent(pnlRightTop);
    btnAppearRt->SetAlign(ui::alRight);
    btnAppearRt->SetWidth(16);
    btnAppearRt->SetCaption("      ");
    btnAppearRt->OnClick = [this](rtl::TObject* s) { btnAppearRtClick(s); };
    btnClear = rtl::Create<ui::TButton>(this);
    btnClear->SetName("btnClear");
    btnClear->SetParent(pnlRightTop);
    btnClear->SetAlign(ui::alRight);
    btnClear->SetWidth(50);
    btnClear->SetCaption("Clear");
    btnClear->SetHint("Clear default settings and reload (only shown for programmers)");
    btnClear->SetShowHint(true);
    // This button and chkMaxFreq stay hidden until btnAppearRtClick shows them, and that button is
    // enabled only for holders of the programmer key.
    btnClear->SetVisible(false);
    btnClear->OnClick = [this](rtl::TObject* s) { btnClearClick(s); };
    chkMaxFreq = rtl::Create<ui::TCheckBox>(this);
    chkMaxFreq->SetName("chkMaxFreq");
    chkMaxFreq->SetParent(pnlRightTop);
    chkMaxFreq->SetAlign(ui::alRight);
    chkMaxFreq->SetWidth(100);
    chkMaxFreq->SetCaption("Max/Site OFF");
    chkMaxFreq->SetHint("Remove Max/Site limit (shown for programmers only)");
    chkMaxFreq->SetShowHint(true);
    chkMaxFreq->SetVisible(false);
    chkMaxFreq->OnClick = [this](rtl::TObject* s) { chkMaxFreqClick(s); };
    lblTitle = rtl::Create<TQBOffsetLabel>(this);
    lblTitle->SetName("lblTitle");
    lblTitle->SetParent(pnlRightTop);
    lblTitle->SetAlign(ui::alClient);
    lblTitle->SetCaption("");

    BuildDateButtons();

    TabControl1 = rtl::Create<ui::TTabControl>(this);
    TabControl1->SetName("TabControl1");
    TabControl1->SetParent(pnlRight);
    TabControl1->SetAlign(ui::alTop);
    TabControl1->SetHeight(24);
    TabControl1->SetVisible(false);
    TabControl1->OnChange = [this](rtl::TObject* s) { TabControl1Change(s); };
    Timer1 = rtl::Create<ui::TTimer>(this);
    Timer1->SetName("Timer1");
    // The timer starts switched off, and each report click switches it off again and puts the
    // interval back to 3000 ms, so a change of interval lasts no longer than the report it was
    // made for.
    Timer1->SetEnabled(false);
    Timer1->SetInterval(3000);
    Timer1->OnTimer = [this](rtl::TObject* s) { Timer1Timer(s); };

    pnlRightMiddle = NewPanel(this, pnlRight, "pnlRightMiddle", ui::alTop);
    pnlRightMiddle->SetHeight(180);
    pnlRightMiddle->SetVisible(false);
    lvReports = rtl::Create<TCaptionListView>(this);
    lvReports->SetName("lvReports");
    lvReports->SetParent(pnlRightMiddle);
    lvReports->SetAlign(ui::alClient);
    lvReports->SetViewStyle(ui::vsReport);
    lvReports->SetRowSelect(true);
    lvReports->SetMultiSelect(true);
    lvReports->SetReadOnly(true);
    lvReports->SetHideSelection(false);
    lvReports->OnColumnClick = [this](rtl::TObject* s, ui::TListColumn* c) { lvReportsColumnClick(s, c); };
    // CompareRows receives only the two rows, so the sort column and direction have to come from
    // the page's own state.
    lvReports->OnCompare = [this](rtl::TObject*, ui::TListItem* a, ui::TListItem* b, int, int& result) {
        result = CompareRows(a, b);
    };
    lvReports->OnSelectItem = [this](rtl::TObject* s, ui::TListItem* i, bool on) { lvReportsSelectItem(s, i, on); };
    lvReports->OnKeyUp = [this](rtl::TObject* s, ui::Word& key, ui::TShiftState shift) { lvReportsKeyUp(s, key, shift); };
    sptVert = rtl::Create<ui::TSplitter>(this);
    sptVert->SetName("sptVert");
    sptVert->SetParent(pnlRight);
    sptVert->SetAlign(ui::alTop);
    sptVert->SetHeight(3);
    sptVert->SetVisible(false);

    pnlRightBottom = NewPanel(this, pnlRight, "pnlRightBottom", ui::alClient);
    Memo1 = rtl::Create<ui::TMemo>(this);
    Memo1->SetName("Memo1");
    Memo1->SetParent(pnlRightBottom);
    // Memo1 is aligned to the top of the panel that FReportText fills, so showing it pushes the
    // report text down and hiding it gives the room back.
    Memo1->SetAlign(ui::alTop);
    Memo1->SetReadOnly(true);
    Memo1->SetScrollBars(ui::ssVertical);
    Memo1->SetVisible(false);
    Memo1->SetTabStop(false);
    Memo1->OnKeyUp = [this](rtl::TObject* s, ui::Word& key, ui::TShiftState shift) { Memo1KeyUp(s, key, shift); };
    FReportText = rtl::Create<TCaptionRichEdit>(this);
    FReportText->SetName(FLabs ? "memLab" : "memText");
    FReportText->SetParent(pnlRightBottom);
    FReportText->SetAlign(ui::alClient);
    FReportText->SetReadOnly(true);
    FReportText->SetPlainText(true);
    // No wrapping and a fixed-width font keep columns that the host lined up with spaces in line;
    // long lines scroll sideways instead.
    FReportText->SetWordWrap(false);
    FReportText->SetScrollBars(ui::ssBoth);
    FReportText->Font()->SetName("Courier New");
    FReportText->SetHideSelection(false);
    FReportText->SetCaption("Report Text");
    WebBrowser = rtl::Create<ui::TWebBrowser>(this);
    WebBrowser->SetName("WebBrowser");
    WebBrowser->SetParent(pnlRightBottom);
    // The browser and FReportText both fill pnlRightBottom, so only one can be seen at a time.
    // PrepareSurface chooses which is visible, and tvReportsClick brings that one to the front.
    WebBrowser->SetAlign(ui::alClient);
    WebBrowser->SetVisible(false);
    WebBrowser->SetTabStop(false);
    WebBrowser->OnDocumentComplete = [this](rtl::TObject* s, const std::string& url) { WebBrowserDocumentComplete(s, url); };

    FEmptyImages = rtl::Create<ui::TImageList>(this);
    FEmptyImages->SetName("uEmptyImageList");
    FRowImages = rtl::Create<ui::TImageList>(this);
    FRowImages->SetName("FRowImages");
    // An image's index is the order in which it was added, so the blank ones are needed as well:
    // they keep the two drawn images at positions 1 and 6.
    for (int i = 0; i <= 6; ++i) {
        // 1 a marked row (a filled square), 6 an unmarked one (an outline); the rest blank
        ui::TBitmap image;
        image.SetSize(16, 16);
        ui::TCanvas* c = image.Canvas();
        c->Brush()->SetColor(ui::clWindow);
        c->FillRect(ui::Rect(0, 0, 16, 16));
        if (i == 1 || i == 6) {
            c->Pen()->SetColor(ui::clWindowText);
            c->Brush()->SetColor(i == 1 ? ui::clNavy : ui::clWindow);
            // The square runs from 4 to 12 in a 16 by 16 image, which leaves a margin of four
            // pixels around it. The pen draws the outline in both cases; only the fill differs.
            c->Rectangle(ui::Rect(4, 4, 12, 12));
        }
        FRowImages->Add(&image);
    }

    FClipboardText = rtl::Create<ui::TMemo>(this);
    FClipboardText->SetName("FClipboardText");
    FClipboardText->SetVisible(false);
    // The memo is never seen, but an edit control needs a window, and so a parent, to hold a
    // selection and copy it. Copy2Click sends the table text to the clipboard through it.
    FClipboardText->SetParent(this);
    FClipboardText->SetTabStop(false);
}

void TfrmReportPage::BuildMenus() {
    FTextMenu = rtl::Create<ui::TPopupMenu>(this);
    FTextMenu->SetName(FLabs ? "PopupMenu3" : "PopupMenu1");
    Print1 = AddItem(FTextMenu, this, "Print1", "Print", [this](rtl::TObject*) { RequestPrint(); });
    Copy1 = AddItem(FTextMenu, this, "Copy1", "Copy", [this](rtl::TObject* s) { Copy1Click(s); });
    SelectAll1 = AddItem(FTextMenu, this, "SelectAll1", "Select All", [this](rtl::TObject* s) { SelectAll1Click(s); });
    GotoTop1 = AddItem(FTextMenu, this, "GotoTop1", "Go to Top", [this](rtl::TObject* s) { GotoTop1Click(s); });
    GotoBottom1 = AddItem(FTextMenu, this, "GotoBottom1", "Go to Bottom", [this](rtl::TObject* s) { GotoBottom1Click(s); });
    FreezeText1 = AddItem(FTextMenu, this, "FreezeText1", "Freeze Text", [this](rtl::TObject* s) { FreezeText1Click(s); });
    UnFreezeText1 =
        AddItem(FTextMenu, this, "UnFreezeText1", "Un-Freeze Text", [this](rtl::TObject* s) { UnFreezeText1Click(s); });
    // Nothing is frozen at the start. TextMenuPopup sets the state of this item and of Freeze Text
    // again whenever the menu opens.
    UnFreezeText1->SetEnabled(false);
    FTextMenu->OnPopup = [this](rtl::TObject* s) { TextMenuPopup(s); };
    FReportText->SetPopupMenu(FTextMenu);

    PopupMenu2 = rtl::Create<ui::TPopupMenu>(this);
    PopupMenu2->SetName("PopupMenu2");
    Print2 = AddItem(PopupMenu2, this, "Print2", "Print", [this](rtl::TObject*) { RequestPrint(); });
    Copy2 = AddItem(PopupMenu2, this, "Copy2", "Copy Data From Table", [this](rtl::TObject* s) { Copy2Click(s); });
    SelectAll2 =
        AddItem(PopupMenu2, this, "SelectAll2", "Select All From Table", [this](rtl::TObject* s) { SelectAll2Click(s); });
    lvReports->SetPopupMenu(PopupMenu2);
}

// Gives null for a null node or one without a record, so callers test the result. The cast is
// there only because the map's key is a non-const pointer; the node is not changed. The record
// stays owned by FRecords and is gone once its node is deleted or the tree is cleared.
TReportTreeObject* TfrmReportPage::NodeRecord(const ui::TTreeNode* Node) const {
    auto found = FRecords.find(const_cast<ui::TTreeNode*>(Node));
    return found == FRecords.end() ? nullptr : found->second.get();
}

// ---- the tree

void TfrmReportPage::ClearTree() {
    // Deleting the nodes fires OnDeletion, which erases their records one by one, so the map must
    // still be intact here. Clearing it afterwards removes whatever is left.
    tvReports->Items()->Clear();
    FRecords.clear();
}

// Rebuilds the tree from the caret-delimited lines of ListTreeLines. A start marker opens a
// folder, an end marker closes the innermost open one, and a plain line becomes a report under the
// innermost open folder. For example, start A, B, start C, D, end, end, E gives A holding B and C,
// C holding D, and E beside A.
void TfrmReportPage::LoadTreeView() {
    ClearTree();
    FReportText->Clear();
    uHTMLDoc.clear();
    BlankWeb();
    lvReports->Items()->Clear();
    uTreeStrings.Clear();
    lblTitle->SetCaption("");
    lvReports->SetCaption("");
    ClearOwnViews();
    ListTreeLines(&uTreeStrings);

    ui::TTreeNodes* nodes = tvReports->Items();
    nodes->BeginUpdate();
    // Each flag is named for the level that may now be filled: childOpen means that top is open
    // and takes children, grandchildOpen that child is open, greatOpen that grandchild is open.
    // They are set in that order and cleared in reverse.
    bool childOpen = false, grandchildOpen = false, greatOpen = false;
    ui::TTreeNode *top = nullptr, *child = nullptr, *grandchild = nullptr, *last = nullptr;
    // A node without a parent is added as a sibling of last. That puts it at the root, because
    // last is null or a root node whenever childOpen is false; the closing branches below set last
    // back to keep this true.
    auto hang = [&](ui::TTreeNode* Parent, std::unique_ptr<TReportTreeObject> Record) {
        ui::TTreeNode* node =
            Parent ? nodes->AddChildObject(Parent, Record->Heading, Record.get()) : nodes->AddObject(last, Record->Heading, Record.get());
        // The node was given the record's raw pointer above. Moving the unique_ptr into the map
        // does not move the record itself, so that pointer stays good.
        FRecords[node] = std::move(Record);
        return node;
    };
    for (int i = 0; i < uTreeStrings.Count(); ++i) {
        const std::string& line = uTreeStrings[i];
        // Only the copy used for comparing is put in upper case, so markers match in any case
        // while headings keep theirs.
        const std::string first = rtl::UpperCase(Piece(line, '^', 1));
        if (first == "[PARENT START]") {
            // Leaving out piece 1, the marker, gives a folder's record the same piece layout as a
            // plain line.
            auto record = MakeReportTreeObject(Pieces(line, '^', 2, 21));
            if (!childOpen) {
                top = hang(nullptr, std::move(record));
                last = top;
                childOpen = true;
            } else if (!grandchildOpen) {
                child = hang(top, std::move(record));
                last = child;
                grandchildOpen = true;
            } else if (!greatOpen) {
                grandchild = hang(child, std::move(record));
                last = grandchild;
                greatOpen = true;
            } else {
                last = hang(grandchild, std::move(record));   // nesting stops at four levels
            }
        } else if (first == "[PARENT END]") {
            if (greatOpen) {
                greatOpen = false;
                last = grandchild;
            } else if (grandchildOpen) {
                grandchildOpen = false;
                last = child;
            } else if (childOpen) {
                childOpen = false;
                last = top;
            }
        } else {
            auto record = MakeReportTreeObject(line);
            // Picks the deepest open folder, or null for a report at the root. Only in the null
            // case does last move on, since it must not point into a folder once that folder is
            // closed.
            ui::TTreeNode* parent = greatOpen ? grandchild : grandchildOpen ? child : childOpen ? top : nullptr;
            ui::TTreeNode* node = hang(parent, std::move(record));
            if (!parent) last = node;
        }
    }
    if (!FLabs) {
        // a health-summary type list gets one child per type
        std::vector<ui::TTreeNode*> typeLists;
        // The lists are collected before any children are added, because adding nodes during this
        // walk would change the count and the positions it relies on.
        for (int i = 0; i < nodes->Count(); ++i) {
            ui::TTreeNode* node = nodes->Item(i);
            if (const TReportTreeObject* record = NodeRecord(node); record && Piece(record->Qualifier, ';', 4) == "1")
                typeLists.push_back(node);
        }
        rtl::TStringList types;
        for (ui::TTreeNode* node : typeLists) {
            types.Clear();
            HealthSummaryCheck(&types, "1");
            for (int i = 0; i < types.Count(); ++i) hang(node, MakeReportTreeObject(types[i]));
        }
    }
    nodes->EndUpdate();
}

// Arrow keys only move the selection, since a report runs on a click and not on a change of
// selection; Enter and Space do the same work as a click. Setting Key to 0 marks the key as used,
// so the tree does not act on it too.
void TfrmReportPage::tvReportsKeyDown(rtl::TObject* Sender, ui::Word& Key, ui::TShiftState) {
    if (Key == 1 || Key == ui::VK_RETURN || Key == ui::VK_SPACE) {
        tvReportsClick(Sender);
        Key = 0;
    }
}

void TfrmReportPage::tvReportsExpanding(rtl::TObject*, ui::TTreeNode* Node, bool& AllowExpansion) {
    // a folder opened to bring the selected node into sight leaves the selection where it is
    ui::TTreeNode* selected = tvReports->Selected();
    // HasAsParent is true when the selected node lies below the folder being opened. In other
    // cases the folder itself becomes the selection, but no report runs, because only
    // tvReportsClick starts one.
    if (!selected || !selected->HasAsParent(Node)) tvReports->SetSelected(Node);
    AllowExpansion = true;
}

void TfrmReportPage::tvReportsCollapsing(rtl::TObject*, ui::TTreeNode* Node, bool& AllowCollapse) {
    // The selected node may be about to vanish inside the folder, so the folder takes over the
    // selection.
    tvReports->SetSelected(Node);
    AllowCollapse = true;
}

// A size that is too small is raised to the minimum rather than refused, so the drag stops at the
// limit: on the Labs tab a size of 90 becomes 150.
void TfrmReportPage::Splitter1CanResize(rtl::TObject*, int& NewSize, bool&) {
    const int least = FLabs ? 150 : 50;
    if (NewSize < least) NewSize = least;
}

// ---- the dispatcher

void TfrmReportPage::tvReportsClick(rtl::TObject*) {
    ui::TTreeNode* selected = tvReports->Selected();
    // With nothing selected, or a node without a record, the report on screen is left as it is.
    // Nothing may be cleared before this test.
    if (!selected || !NodeRecord(selected)) return;
    if (FLabs) lblTitle->SetCaption("");
    ReportChosen();
    lvReports->SetHint("To sort, click on column headers|");
    tvReports->SetTopItem(selected);
    uRemoteCount = 0;
    Timer1->SetInterval(3000);
    uReportInstruction.clear();

    // A copy, because the type, ID and call name may be rewritten below. The tree's own record
    // keeps what the host sent, so the next click starts from the same values.
    TReportTreeObject node = *NodeRecord(selected);
    std::string reportCode = Piece(node.Qualifier, ';', 4);
    uTVReportSet = true;
    // Must come before uRptID changes and the list's columns are cleared: until then both still
    // belong to the report being left.
    SaveChangedColumns();
    // a health-summary node runs as report "1" of its type
    if (node.RptType != "M" && node.RPCName.empty() && !node.ID.empty() && node.ID[0] == 'H') {
        node.RptType = "R";
        // An ID of "H12" gives the report code "h12" and the report ID "1". The code is not a
        // number, so uQualifierType becomes 0 further down.
        reportCode = "h" + node.ID.substr(1);
        node.ID = "1";
        node.RPCName = "QBWRP REPORT TEXT";
        node.HSTAG.clear();
    }
    if (!uRDOStick) CheckDateButton(-1);
    if (FLabs) {
        uLocalReportData.Clear();
        uRemoteReportData.Clear();
    }
    // A record without a type counts as a text report. This has to happen before the type is
    // copied into uReportType, uRemoteType and FCurrent.
    if (node.RptType.empty()) node.RptType = "R";
    uDateOverride = false;

    uReportRPC = node.RPCName;
    uRptID = node.ID;
    (FLabs ? uLabRepID : uReportID) = node.ID;
    uDirect = node.Direct;
    uReportType = node.RptType;
    uQualifier = node.Qualifier;
    uSortOrder = node.SortOrder;
    // The order of the pieces is a contract with the code that reads this string: DisplayHeading,
    // for one, takes piece 9, QUXKONLY. An IFN that is not a number goes in as 0.
    uRemoteType = node.Remote + "^" + node.RptType + "^" + std::to_string(rtl::StrToIntDef(node.IFN, 0)) + "^" +
                  node.Heading + "^" + reportCode + "^" + node.MaxDaysBack + "^" + node.ZUQ + "^" + node.QUXK + "^" +
                  node.QUXKONLY;
    FCurrent = node;
    SizeRightTopToTitle();
    uHState = node.HSTAG;
    Timer1->SetEnabled(false);
    HideTabControl();
    const bool remote = node.Remote == "1" || node.Remote == "2";
    // Remote reports get their tabs built here, but for types V and M the tab row is not shown at
    // this point. Other reports get an empty tab list, which RunTextReport tests before it picks a
    // tab.
    if (remote) BuildRemoteTabs();
    else TabControl1->Tabs()->Clear();
    if (remote && node.RptType != "V" && node.RptType != "M") ShowTabControl();
    if (FLabs) {
        sptVert->SetVisible(true);
        pnlRightMiddle->SetVisible(false);
    }

    StatusText("");
    // The document has to go before the blank page is loaded. WebBrowserDocumentComplete writes
    // uHTMLDoc into a page that has finished loading, so the old report would come back.
    uHTMLDoc.clear();
    BlankWeb();
    FReportText->Clear();
    FReportText->SetAlign(ui::alClient);
    lvReports->Items()->Clear();
    lvReports->Columns()->Clear();
    DisplayHeading("");
    double maxDays = 0;
    // A report with its own limit on days does not take over the carried-over date button: "30"
    // sets the override, while an empty value, "0" or text that is no number leaves it off.
    if (rtl::TryStrToFloat(node.MaxDaysBack, maxDays) && maxDays > 0) uDateOverride = true;
    if (uRDOStick && !uDateOverride) CheckDateButton(uRDOPick);

    if (node.RptType == "V") PrepareTable(node);
    else PrepareSurface(node.RptType);

    uLocalReportData.Clear();
    uRemoteReportData.Clear();
    Rows().Clear();
    lstHeaders->Clear();
    lstHeaders->SetVisible(false);
    lblHeaders->SetVisible(false);
    uTVReportSet = false;
    // Filled only when empty, so the range the user picked stays selected from one report to the
    // next. Clearing the list elsewhere is what makes this line load it again.
    if (lstQualifier->Items()->Count() == 0) ListReportDateRanges(lstQualifier->Items());
    if (uFrozen == 1) Memo1->SetVisible(false);
    if (RemoteSites)
        for (const auto& site : RemoteSites->SiteList()) ClearSite(*site);
    {
        TBusyCursor busy;
        uQualifierType = rtl::StrToIntDef(reportCode, 0);
        if (node.RptType != "G" && node.RptType != "M" && lstQualifier->ItemIndex() >= 0) {
            const std::string chosen = lstQualifier->ItemID();
            // An item ID that starts with "d" carries a number of days: "d30" has 30 checked
            // against the report's maximum. Other IDs, and reports of type G or M, are not checked
            // here.
            if (!chosen.empty() && chosen[0] == 'd') RefuseOverMaximum(ExtractInteger(chosen));
        }
        DispatchReport(node, reportCode);
    }
    HeadingAfterDispatch();

    if (WebBrowser->Visible()) {
        // Loads the blank page once more, so that its completion writes the document the dispatch
        // may have left in uHTMLDoc.
        BlankWeb();
        WebBrowser->BringToFront();
        if (FLabs) HideQualifierPanel();
    } else if (!ShowOwnSurface()) {
        FReportText->SetTabStop(true);
        FReportText->BringToFront();
    }
}

// Type H gets the browser and the rest get the text control. The control not in use is hidden and
// also taken out of the tab order in the H case, so the keyboard cannot land on it. Type V does
// not come through here from tvReportsClick, which sends it to PrepareTable.
void TfrmReportPage::PrepareSurface(const std::string& TypeLetter) {
    if (TypeLetter == "H") {
        pnlRightMiddle->SetVisible(false);
        pnlRightBottom->SetVisible(true);
        WebBrowser->SetVisible(true);
        WebBrowser->SetTabStop(true);
        BlankWeb();
        WebBrowser->BringToFront();
        FReportText->SetVisible(false);
        FReportText->SetTabStop(false);
        if (FLabs) pnlRightMiddle->SetVisible(false);
        return;
    }
    pnlRightMiddle->SetVisible(false);
    sptVert->SetVisible(false);
    WebBrowser->SetVisible(false);
    WebBrowser->SetTabStop(false);
    FReportText->SetVisible(true);
    pnlRightTop->SetVisible(true);
}

void TfrmReportPage::HideQualifierPanel() {
    // The splitter is a separate child of pnlLeft, so hiding the panel alone would leave a loose
    // bar behind.
    pnlLeftBottom->SetVisible(false);
    Splitter1->SetVisible(false);
}

void TfrmReportPage::SizeRightTopToTitle() {
    RightTopHeader(0);
    pnlRightTop->SetVisible(true);
}

void TfrmReportPage::RunTextReport(const TReportTreeObject& Node, const std::string& Item, const std::string& Qualifier,
                                   bool WithHtml) {
    HideQualifierPanel();
    SizeRightTopToTitle();
    const ui::TTreeNode* selected = tvReports->Selected();
    StatusText("Retrieving " + (selected ? selected->Text() : Node.Heading) + "...");
    uReportInstruction = Retrieving;
    if (TabControl1->Tabs()->Count() > 0) TabControl1->SetTabIndex(0);
    // With QUXKONLY at "1" nothing is loaded locally. The lines are then still empty from the
    // click, and ShowLocalText puts up the text for an empty report.
    if (Node.QUXKONLY != "1") LoadReportText(&uLocalReportData, Item, Qualifier, uHState, Node.RPCName);
    ShowLocalText("<No Report Available>");
    if (uLocalReportData.Count() > 0) TabControl1Change(TabControl1);
    if (WithHtml && WebBrowser->Visible()) BuildHtmlDocument();
    StatusText("");
}

// Keeps uReportInstruction in step with the data: it holds the message when there are no lines and
// is empty when there are. BuildHtmlDocument relies on this when it chooses between the two.
// Moving the caret to 0 makes the report open at its top.
void TfrmReportPage::ShowLocalText(const std::string& EmptyText) {
    if (uLocalReportData.Count() == 0) {
        uReportInstruction = EmptyText;
        FReportText->SetText(EmptyText);
    } else {
        uReportInstruction.clear();
        FReportText->SetText(JoinedLines(uLocalReportData));
    }
    FReportText->SetSelStart(0);
}

void TfrmReportPage::BuildHtmlDocument() {
    BuildHtmlDocument(uLocalReportData.Count() > 0 ? JoinedLines(uLocalReportData) : uReportInstruction);
}

void TfrmReportPage::BuildHtmlDocument(const std::string& text) {
    if (uReportType != "R") {
        uHTMLDoc = uHTMLPatient + text;   // the host's own HTML, as it sent it
    } else {
        // text is shown as it is: its "<...>" parts must not read as markup
        uHTMLDoc = "<html><head><style>\r\nPRE {font-size:8pt;font-family: \"Courier New\", \"monospace\"}\r\n"
                   "</style></head><body><pre>" +
                   HtmlEscape(text) + "\r\n</pre></body></html>";
    }
    // Nothing is written to the browser here. Loading the blank page ends in
    // WebBrowserDocumentComplete, which does the writing, so uHTMLDoc must be complete before this
    // call.
    BlankWeb();
}

// ---- page operations

void TfrmReportPage::DisplayPage() {
    TfrmHSplit::DisplayPage();
    PageShown();
    FReportText->SetSelStart(0);
    if (Patient) {
        // Built anew each time the page is shown, so the heading of HTML reports follows the
        // current patient. Name and number are escaped because they are placed inside markup.
        uHTMLPatient = "<DIV align left><TABLE width=\"75%\" border=\"0\" cellspacing=\"0\" cellpadding=\"1\">"
                       "<TR valign=\"bottom\" align=\"left\"><TD nowrap><B>Patient: " +
                       HtmlEscape(Patient->Name()) + "</B></TD><TD nowrap><B>" + HtmlEscape(Patient->SSN()) +
                       "</B></TD><TD nowrap><B>Age: " + std::to_string(Patient->Age()) +
                       "</B></TD></TR></TABLE></DIV><HR>";
    } else {
        uHTMLPatient.clear();
    }
    uUseRadioButton = UseRadioButtons();
    // hidden for the date buttons, never shown here: the Labs views and a graph report's panel
    // keep the range list as they left it
    if (uUseRadioButton) {
        lblQualifier->SetVisible(false);
        lstQualifier->SetVisible(false);
    }
    // The tree is loaded before the patient part below, which selects the tree's first node and
    // runs it.
    if (InitPage()) {
        HideQualifierPanel();
        uMaxOcc.clear();
        uColChange.clear();
        LoadTreeView();
    }
    // When the page opens for an alert, the default first report is skipped and
    // ProcessNotifications takes over at the end of this method.
    if (InitPatient() && CallingContext() != CC_NOTIFICATION) {
        uColChange.clear();
        // Emptying the list makes the click below load the date ranges again for the new patient.
        // The Labs tab keeps its list.
        if (!FLabs) lstQualifier->Clear();
        ClearOwnViews();
        lvReports->Items()->Clear();
        lvReports->Columns()->Clear();
        lblTitle->SetCaption("");
        lvReports->SetCaption("");
        HideQualifierPanel();
        FReportText->SetAlign(ui::alClient);
        FReportText->Clear();
        uReportInstruction.clear();
        uLocalReportData.Clear();
        if (!FLabs) SizeRightTopToTitle();
        StatusText("");
        if (ui::TTreeNode* first = tvReports->Items()->GetFirstNode()) {
            // tvReportsClick works on the selected node, so the selection has to be made first. An
            // empty tree has no first node and runs nothing.
            tvReports->SetSelected(first);
            tvReportsClick(tvReports);
        }
    }
    if (CallingContext() == CC_NOTIFICATION) {
        try {
            ProcessNotifications();
        } catch (...) {
            // a server error ends the alert's handling (the alert stays); the tab stays usable
            if (ui::Application) ui::Application->HandleException(this);
        }
    }
}

// Removes what belongs to the patient: document, text, rows, local and remote lines, tabs and
// titles. The tree is kept, and DisplayPage runs its first node again for the next patient.
void TfrmReportPage::ClearPtData() {
    TfrmHSplit::ClearPtData();
    uHTMLDoc.clear();
    BlankWeb();
    Timer1->SetEnabled(false);
    FReportText->Clear();
    lvReports->Items()->Clear();
    uLocalReportData.Clear();
    uRemoteReportData.Clear();
    TabControl1->Tabs()->Clear();
    TabControl1->SetVisible(false);
    lblTitle->SetCaption("");
    lvReports->SetCaption("");
}

// The tests run in order and stop at the first that fails, so the user sees one message at a time.
// Chosen comes from the caller and says whether there is a report at all.
bool TfrmReportPage::ReadyToPrint(bool Chosen) {
    if (!Chosen) {
        InfoBox("No report is currently selected.", "No Report Selected", 0);
        return false;
    }
    // Rows must be picked only when piece 2 of uHState is filled: "A;B" asks for a selection, "A"
    // does not.
    if (uReportType == "V" && !Piece(uHState, ';', 2).empty()) {
        if (lvReports->Items()->Count() == 0) {
            InfoBox("There are no items to be printed.", "No Items to Print", 0);
            return false;
        }
        if (lvReports->SelCount() == 0) {
            InfoBox("Please select one or more items from the list to be printed.", "No Items Selected", 0);
            return false;
        }
    }
    if (uQualifierType == 2 && lstQualifier->ItemIndex() < 0) {
        InfoBox("Please select from one of the Date Range items before printing", "Incomplete Information", 0);
        return false;
    }
    return true;
}

void TfrmReportPage::SetFontSize(int NewFontSize) {
    // the table part keeps its share of the right side
    const int oldMiddle = pnlRightMiddle->Height();
    const int oldSplitter = sptVert->Height();
    const int oldTop = pnlRightTop->Height();
    const int oldRight = pnlRight->Height();
    TfrmHSplit::SetFontSize(NewFontSize);
    FReportText->Font()->SetSize(NewFontSize);
    if (FLabs) Memo1->Font()->SetSize(NewFontSize);
    const int available = (Parent() ? Parent()->ClientHeight() : Height());
    const int bottom = shpPageBottom ? shpPageBottom->Height() : 0;
    const int share = oldRight - oldSplitter - oldTop;
    // A right side without height left over gives no ratio to keep and would mean dividing by
    // zero. The fonts are already set by then; the table part just keeps its height.
    if (share <= 0) return;
    const double middle = static_cast<double>(available - bottom - sptVert->Height() - pnlRightTop->Height()) *
                          oldMiddle / share;
    // With old heights of 600 for the right side, 3 for the splitter, 37 for the title and 180 for
    // the table, the share is 560. If 655 are free now, 655 * 180 / 560 rounds to 211, and less 14
    // the table gets 197. It never goes below 20.
    pnlRightMiddle->SetHeight(std::max(20, static_cast<int>(std::lround(middle)) - 14));
}

// ---- heading and surfaces

void TfrmReportPage::DisplayHeading(const std::string& aRanges) {
    ui::TTreeNode* node = tvReports->Selected();
    if (!node) {
        // With no selection the first node is selected as a side effect, so the heading and the
        // tree agree.
        node = tvReports->Items()->GetFirstNode();
        if (node) tvReports->SetSelected(node);
    }
    std::string title;
    // Only the direct parent is put in front: "Chemistry" under "Lab" reads "Lab Chemistry",
    // whatever lies above "Lab".
    if (node) title = node->Parent() ? node->Parent()->Text() + " " + node->Text() : node->Text();
    const bool noRange = uReportType == "M" || (FLabs && uRptID == "1:MOST RECENT");
    if (!noRange && !aRanges.empty()) {
        try {
            title += RangeTitle(aRanges, uQualifierType, FLabs);
        } catch (const rtl::Exception&) {
            // a range the host cannot read leaves the heading without it
        }
    }
    if (Piece(uRemoteType, '^', 9) == "1") title += " <<ONLY REMOTE DATA INCLUDED IN REPORT>>";
    lblTitle->SetCaption(title);
    lvReports->SetCaption(title);
}

void TfrmReportPage::BlankWeb() { WebBrowser->Navigate("about:blank"); }

void TfrmReportPage::WebBrowserDocumentComplete(rtl::TObject*, const std::string&) {
    // Only type H is written; for other types the page stays blank. uHTMLDoc is kept after the
    // write, so a later load of the blank page shows the same document again.
    if (uHTMLDoc.empty() || uReportType != "H") return;
    WebBrowser->DocumentWrite(uHTMLDoc);
    WebBrowser->DocumentClose();
}

// ---- text commands

void TfrmReportPage::TextMenuPopup(rtl::TObject*) {
    ui::TCustomForm* form = GetParentForm(FReportText);
    if (form && form->ActiveControl() != FReportText) {
        // CanFocus is asked first because a hidden control cannot take the focus. Moving the caret
        // to 0 also drops the selection, so the item states are worked out afterwards, and Freeze
        // Text is then off.
        if (FReportText->CanFocus()) FReportText->SetFocus();
        FReportText->SetSelStart(0);
    }
    FreezeText1->SetEnabled(FReportText->SelLength() > 0);
    UnFreezeText1->SetEnabled(Memo1->Visible());
}

void TfrmReportPage::Copy1Click(rtl::TObject*) { FReportText->CopyToClipboard(); }

void TfrmReportPage::SelectAll1Click(rtl::TObject*) { FReportText->SelectAll(); }

// A scroll message moves the view only; the caret and the selection stay.
void TfrmReportPage::GotoTop1Click(rtl::TObject*) { FReportText->Perform(ui::WM_VSCROLL, ui::SB_TOP, 0); }

void TfrmReportPage::GotoBottom1Click(rtl::TObject*) { FReportText->Perform(ui::WM_VSCROLL, ui::SB_BOTTOM, 0); }

void TfrmReportPage::FreezeText1Click(rtl::TObject*) {
    if (FReportText->SelLength() <= 0) return;
    const std::string selected = FReportText->SelText();
    // Taken before Memo1 appears and the text control shrinks, and used below to scroll to the
    // line on which the selection ends.
    const int selectionEnd = FReportText->SelStart() + FReportText->SelLength();
    Memo1->SetVisible(true);
    if (!FLabs) Memo1->SetTabStop(true);
    Memo1->SetText(selected);
    const int lines = Memo1->Lines()->Count();
    // A short selection gets room for one line more than it has, a long one gets five and scrolls:
    // 2 lines give 3, 20 lines give 5. The height of one line is measured on the first line of the
    // selection.
    const int shown = lines > 5 ? 5 : lines + 1;
    Memo1->SetHeight(shown * TextHeightByFont(Font(), Piece(selected, '\r', 1)));
    // the line that holds the end of the selection becomes the first one shown
    FReportText->LineScroll(FReportText->LineFromChar(selectionEnd) - FReportText->FirstVisibleLine());
    uFrozen = 1;
}

void TfrmReportPage::UnFreezeText1Click(rtl::TObject*) {
    // uFrozen is 1 only after FreezeText1Click, so without a frozen text this changes nothing.
    if (uFrozen != 1) return;
    uFrozen = 0;
    UnFreezeText1->SetEnabled(false);
    Memo1->SetVisible(false);
    if (!FLabs) Memo1->SetTabStop(false);
    Memo1->Clear();
}

void TfrmReportPage::Copy2Click(rtl::TObject*) {
    std::string text;
    ui::TListItems* items = lvReports->Items();
    ui::TListColumns* columns = lvReports->Columns();
    for (int i = 0; i < items->Count(); ++i) {
        ui::TListItem* row = items->Item(i);
        if (!row->Selected()) continue;
        std::string line;
        // Column 0 is the row's caption, so column c takes its text from sub-item c - 1. Columns
        // of width 0 are hidden from the user and left out; a row with fewer sub-items than
        // columns just ends early.
        for (int c = 1; c < columns->Count(); ++c)
            if (columns->Items(c)->Width() != 0 && c - 1 < row->SubItems()->Count())
                line += "  " + (*row->SubItems())[c - 1];
        if (!line.empty() && columns->Count() > 0 && columns->Items(0)->Width() != 0)
            line = row->Caption() + "  " + line;
        if (!text.empty()) text += "\r\n";
        text += line;
    }
    FClipboardText->SetText(text);
    FClipboardText->SelectAll();
    FClipboardText->CopyToClipboard();
}

void TfrmReportPage::SelectAll2Click(rtl::TObject*) {
    // Works because the list allows multiple selection. OnSelectItem is hooked, so
    // lvReportsSelectItem can run once for each row selected here.
    for (int i = 0; i < lvReports->Items()->Count(); ++i) lvReports->Items()->Item(i)->SetSelected(true);
}

void TfrmReportPage::Memo1KeyUp(rtl::TObject*, ui::Word& Key, ui::TShiftState Shift) {
    const bool shift = (Shift & ui::ssShift) != 0, ctrl = (Shift & ui::ssCtrl) != 0;
    // Shift is tested before Ctrl, so Ctrl+Shift+Tab goes back. Escape also goes back, and Tab
    // alone is not handled here. The last argument, false, lets the focus move to controls that
    // are not tab stops.
    if (Key == ui::VK_TAB && shift) {
        SelectNext(Memo1, false, false);
        Key = 0;
    } else if (Key == ui::VK_TAB && ctrl) {
        SelectNext(Memo1, true, false);
        Key = 0;
    } else if (Key == ui::VK_ESCAPE) {
        SelectNext(Memo1, false, false);
        Key = 0;
    }
}

// ---- programmer buttons

void TfrmReportPage::btnAppearRtClick(rtl::TObject*) {
    // The state is read from the button itself, so no separate flag has to be kept in step. The
    // spoken text names what the next press will do: after the options are shown, it says Hide.
    const bool show = !btnClear->Visible();
    btnClear->SetVisible(show);
    chkMaxFreq->SetVisible(show);
    if (FLabs && ScreenReaderActive())
        GetScreenReader()->Speak(show ? "Hide Developer options, button, to activate press spacebar"
                                      : "Unhide Developer options, button, to activate press spacebar");
}

void TfrmReportPage::btnClearClick(rtl::TObject*) {
    // Drops the carried-over date choice and empties the range list, which the next report click
    // fills again. The Labs tab then runs its first report at once; the Reports tab waits for the
    // user to choose one.
    uRDOStick = false;
    uRDOPick = 0;
    lstQualifier->Clear();
    LoadTreeView();
    if (FLabs) {
        if (ui::TTreeNode* first = tvReports->Items()->GetFirstNode()) {
            tvReports->SetSelected(first);
            tvReportsClick(tvReports);
        }
    }
}

}  // namespace zelt
