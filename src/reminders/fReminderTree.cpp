/*
 * Shows the available reminders as a tree, with a second list beside it that draws due date, last
 * occurrence and priority for each shown node. The list's rows hold pointers to the tree's nodes,
 * and the row texts are cut from the '^'-separated string kept on each node. A rebuild, a sort, or
 * opening or closing a node changes the tree first; then the rows are made again, and selection
 * and scroll position are matched. Three flags keep the events raised by these steps from running
 * the handlers inside each other: FUpdating, FLinking and FSorting.
 */
#include "reminders/fReminderTree.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <vector>

#include "accessibility/QZ508AccessibilityManager.h"
#include "controls/QBCtrls.h"
#include "controls/QBCtrlsMenus.h"
#include "controls/QBCtrlsTree.h"
#include "foundation/HeaderControlFix.h"
#include "foundation/QBFn.h"
#include "foundation/uConst.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Keyboard.h"
#include "reminders/rReminders.h"
#include "reminders/uRemCoverSheet.h"
#include "reminders/uReminders.h"
#include "templates/dShared.h"

namespace zelt {

// The constructor sets this and the destructor clears it, so a non-null value means the window
// exists.
TfrmReminderTree* frmReminderTree = nullptr;
// Relative to the work area, and kept after the window is freed. A width or height of zero makes
// SetReminderFormBounds use its default size.
int RemTreeDlgLeft = 0, RemTreeDlgTop = 0, RemTreeDlgWidth = 0, RemTreeDlgHeight = 0;

namespace {

// Column widths before scaling; SetFontSize turns them into the pixel widths used for layout and
// drawing.
constexpr int UnscaledDateCol = 70;
constexpr int UnscaledLastDateCol = 89;
constexpr int UnscaledPriorityCol = 43;

// The cast is unchecked, so it may be used only on nodes that really are TQBTreeNode.
TQBTreeNode* QB(ui::TTreeNode* Node) { return static_cast<TQBTreeNode*>(Node); }

// Looks at the parents only, up to the root: a closed node under open parents still counts as
// shown, and a top-level node gives true.
bool AncestorsExpanded(const ui::TTreeNode* Node) {
    for (const ui::TTreeNode* p = Node->Parent(); p; p = p->Parent())
        if (!p->Expanded()) return false;
    return true;
}

// Piece Index (1-based) of Data in place; empty past the last.
std::string_view PieceOf(const std::string& Data, int Index) {
    // With "a^b^c" and Index 2, the loop moves start to 2, end becomes 3 and the result is "b".
    // The view points into Data, so it must not outlive that string.
    size_t start = 0;
    for (int i = 1; i < Index; ++i) {
        start = Data.find('^', start);
        if (start == std::string::npos) return {};
        ++start;
    }
    const size_t end = Data.find('^', start);
    return std::string_view(Data).substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// Makes the row text as "piece 8^piece 9^priority text", the three pieces that lbRemDrawItem later
// draws. A one-digit priority is converted directly; an empty or non-numeric one falls back to 2.
std::string Row(ui::TTreeNode* Node) {
    const std::string& data = QB(Node)->StringData();
    const std::string_view priority = PieceOf(data, 5);
    std::string row;
    row.reserve(40);
    row.append(PieceOf(data, 8)).append(1, '^').append(PieceOf(data, 9)).append(1, '^');
    row += RemPriorityText(priority.size() == 1 && priority[0] >= '0' && priority[0] <= '9'
                               ? priority[0] - '0'
                               : rtl::StrToIntDef(std::string(priority), 2));
    return row;
}

// Zeros on the left to Width characters; a longer text keeps its last Width characters.
std::string Padded(const std::string& Text, size_t Width) {
    // With Width 5, "42" becomes "00042" and "1234567" becomes "34567". Equal lengths let whole
    // numbers sort correctly as text.
    if (Text.size() >= Width) return Text.substr(Text.size() - Width);
    return std::string(Width - Text.size(), '0') + Text;
}

std::string Lower(std::string S) {
    // The step through unsigned char matters because tolower is undefined for negative values
    // other than EOF.
    for (char& c : S) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return S;
}

// Speaks the selected reminder with its picture's label, dates and priority.
class TtvRem508Manager : public TQZ508ComponentManager {
public:
    TtvRem508Manager() : TQZ508ComponentManager(zelt::ManagedTypes({mtValue, mtItemChange})) {}
    std::string GetValue(ui::TWinControl* Component) override {
        auto* tree = dynamic_cast<TQBTreeView*>(Component);
        ui::TTreeNode* node = tree ? tree->Selected() : nullptr;
        if (!node) return "";
        const std::string& data = QB(node)->StringData();
        const auto& labels = EnsureShared().imgLblReminders()->Labels()->ImageData();
        const int image = node->ImageIndex();
        // An image index of -1 or one past the label list gives an empty label, not a read out of
        // bounds.
        std::string text = image >= 0 && image < static_cast<int>(labels.size()) ? labels[image] : std::string();
        text += " " + Piece(data, '^', 2);
        if (!Piece(data, '^', 3).empty()) text += " Due Date: " + FormatWQDateTimeStr("mm/dd/yyyy", Piece(data, '^', 3));
        if (!Piece(data, '^', 4).empty())
            text += " Last Occurrence: " + FormatWQDateTimeStr("mm/dd/yyyy", Piece(data, '^', 4));
        const std::string priority = Piece(data, '^', 5);
        // Priority 2 is left unspoken; it is also the value Row falls back to.
        if (!priority.empty() && priority != "2") text += " Priority: " + priority;
        return text;
    }
    uint64_t GetItem(ui::TWinControl* Component) override {
        auto* tree = dynamic_cast<TQBTreeView*>(Component);
        // The node's address serves as the item's identity, so the value differs when another node
        // is selected; 0 stands for no selection.
        return tree ? reinterpret_cast<uint64_t>(tree->Selected()) : 0;
    }
};

}  // namespace

// ALeft and ATop count from the work area's corner, and area.Left and area.Top are added only in
// the last step. A remembered position is used only if the whole window fits there; otherwise the
// default position is worked out and pushed back inside the edges.
void SetReminderFormBounds(ui::TCustomForm* Frm, int DefX, int DefY, int DefW, int DefH, int ALeft, int ATop,
                           int AWidth, int AHeight) {
    if (!Frm) return;
    const ui::TRect area = ui::Screen->WorkAreaRect();
    const int W = area.Right - area.Left + 1;
    const int H = area.Bottom - area.Top + 1;
    if (AWidth == 0) AWidth = DefW;
    if (AHeight == 0) AHeight = DefH;
    // Both defaults at zero mean centred: with W 1000 and AWidth 400, DefX becomes 300. Otherwise
    // DefY is taken as the window's bottom edge, so the height is subtracted to get the top.
    if (DefX == 0 && DefY == 0) {
        DefX = (W - AWidth) / 2;
        DefY = (H - AHeight) / 2;
    } else {
        DefY -= AHeight;
    }
    if (ALeft < 1 || ATop < 1 || ALeft + AWidth > W || ATop + AHeight > H) {
        if (DefX < 0) DefX = 0;
        else if (DefX + AWidth > W) DefX = W - AWidth;
        if (DefY < 0) DefY = 0;
        else if (DefY + AHeight > H) DefY = H - AHeight;
        ALeft = DefX;
        ATop = DefY;
    }
    Frm->SetBounds(ALeft + area.Left, ATop + area.Top, AWidth, AHeight);
}

TfrmReminderTree::TfrmReminderTree(rtl::TComponent* AOwner) : TfrmBase508Form(AOwner) {
    SetName("frmReminderTree");
    SetCaption("Available Reminders");
    SetHelpContext(11200);
    SetBorderIcons(ui::biSystemMenu);
    SetFormStyle(ui::fsStayOnTop);
    SetClientSize(514, 300);
    // Closing destroys the form, so the destructor runs and remembers the bounds; the next
    // ViewReminderTree makes a new window.
    OnClose = [](rtl::TObject*, ui::TCloseAction& Action) { Action = ui::caFree; };

    mmMain = rtl::Create<ui::TMainMenu>(this);
    mmMain->SetName("mmMain");
    auto item = [this](ui::TMenuItem* Parent, const char* Name, const char* Caption) {
        auto* mi = rtl::Create<ui::TMenuItem>(this);
        mi->SetName(Name);
        mi->SetCaption(Caption);
        Parent->Add(mi);
        return mi;
    };
    memAction = item(mmMain->Items(), "memAction", "&Action");
    memEval = item(memAction, "memEval", "&Evaluate Reminder");
    memEvalCat = item(memAction, "memEvalCat", "Evaluate &Category Reminders");
    memEvalAll = item(memAction, "memEvalAll", "Evaluate Processed &Reminders");
    item(memAction, "N1", "-");
    memRefresh = item(memAction, "memRefresh", "Re&fresh Reminder Dialogs");
    mnuCoverSheet = item(memAction, "mnuCoverSheet", "Edit Cover Sheet Reminder &List");
    mnuExit = item(memAction, "mnuExit", "E&xit Available Reminders");
    mnuExit->SetShortCut(ui::ShortCut(ui::VK_ESCAPE, 0));
    // The entries are checked again as the menu opens, since what they depend on can change
    // without a new selection in the tree.
    memAction->OnClick = [this](rtl::TObject*) { EnableActions(); };
    memEval->OnClick = [this](rtl::TObject* Sender) { memEvalClick(Sender); };
    memEvalCat->OnClick = [](rtl::TObject* Sender) { EvaluateCategoryClicked(Sender); };
    memEvalAll->OnClick = [](rtl::TObject*) { EvalProcessed(); };
    memRefresh->OnClick = [this](rtl::TObject* Sender) { memRefreshClick(Sender); };
    mnuCoverSheet->OnClick = [](rtl::TObject*) { EditCoverSheetReminderList(!CanEditAllRemCoverSheetLists()); };
    mnuExit->OnClick = [this](rtl::TObject*) { Close(); };
    SetMenu(mmMain);

    pnlTop = ui::Place<ui::TPanel>(this, this, "pnlTop", 0, 0, 514, 300);
    pnlTop->SetAlign(ui::alClient);
    pnlTop->SetBevelOuter(ui::bvNone);
    pnlTop->Constraints()->SetMinHeight(120);
    pnlTop->Constraints()->SetMinWidth(300);
    pnlTop->OnResize = [this](rtl::TObject* Sender) { pnlTopResize(Sender); };

    hcRem = ui::Place<ui::THeaderControl>(this, pnlTop, "hcRem", 0, 0, 514, 17);
    hcRem->SetAlign(ui::alTop);
    const std::pair<const char*, int> sections[] = {
        {"Available Reminders", 267}, {"Due Date", 68}, {"Last Occurrence", 91}, {"Priority", 43}};
    for (const auto& [text, width] : sections) {
        ui::THeaderSection* section = hcRem->Sections()->Add();
        section->SetText(text);
        section->SetWidth(width);
    }
    hcRem->Sections()->Items(1)->SetAlignment(ui::taCenter);
    hcRem->Sections()->Items(3)->SetAlignment(ui::taCenter);
    hcRem->OnSectionClick = [this](ui::THeaderControl* Header, ui::THeaderSection* Section) {
        hcRemSectionClick(Header, Section);
    };

    pnlTopRight = ui::Place<ui::TPanel>(this, pnlTop, "pnlTopRight", 310, 17, 204, 283);
    pnlTopRight->SetAlign(ui::alRight);
    pnlTopRight->SetBevelOuter(ui::bvNone);
    bvlGap = ui::Place<ui::TBevel>(this, pnlTopRight, "bvlGap", 0, 270, 204, 13);
    bvlGap->SetAlign(ui::alBottom);
    bvlGap->SetShape(ui::bsSpacer);
    lbRem = ui::Place<TQBListBox>(this, pnlTopRight, "lbRem", 0, 0, 204, 270);
    lbRem->SetAlign(ui::alClient);
    lbRem->SetStyle(ui::lbOwnerDrawFixed);
    lbRem->SetTabStop(false);
    lbRem->SetItemTipEnable(false);
    lbRem->SetCaption("Due Date, last occurance, and priority");
    lbRem->OnDrawItem = [this](ui::TWinControl* Control, int Index, ui::TRect Rect, ui::TOwnerDrawState State) {
        lbRemDrawItem(Control, Index, Rect, State);
    };
    // A click on a row selects its node in the tree, then gives the focus back to the tree, so
    // that keyboard use stays in one control.
    lbRem->OnClick = [this](rtl::TObject*) {
        Resync(false);
        FocusTree();
    };
    lbRem->OnDblClick = [this](rtl::TObject*) {
        FocusTree();
    };

    tvRem = ui::Place<TQBTreeView>(this, pnlTop, "tvRem", 0, 17, 310, 283);
    tvRem->SetTag(999);
    tvRem->SetImages(EnsureShared().imgReminders());
    tvRem->SetStateImages(EnsureShared().imgReminders());
    tvRem->SetIndent(23);
    tvRem->SetReadOnly(true);
    // the layer's whole-row selection paints over the pictures: the text is selected instead
    tvRem->SetRowSelect(false);
    tvRem->SetHideSelection(false);
    tvRem->SetCaption("Available Reminders");
    tvRem->OnChange = [this](rtl::TObject* Sender, ui::TTreeNode* Node) { tvRemChange(Sender, Node); };
    tvRem->OnExpanded = [this](rtl::TObject* Sender, ui::TTreeNode* Node) { tvRemExpandedOrCollapsed(Sender, Node); };
    // One handler serves both events because it reads the node's present state and does not need
    // to know which event came.
    tvRem->OnCollapsed = tvRem->OnExpanded;
    tvRem->OnClick = [this](rtl::TObject*) { Resync(true); };
    // Left and Right can open or close a node, which rewrites the list while FUpdating blocks
    // Resync. The selected row and scroll position are matched again once the key is up.
    tvRem->OnKeyUp = [this](rtl::TObject*, ui::Word& Key, ui::TShiftState) {
        if (Key == ui::VK_LEFT || Key == ui::VK_RIGHT) Resync(true);
    };
    // The selected row's colours depend on whether the tree has the focus, so the list is
    // repainted when the focus comes or goes.
    tvRem->OnEnter = [this](rtl::TObject*) { lbRem->Invalidate(); };
    tvRem->OnExit = [this](rtl::TObject*) { lbRem->Invalidate(); };
    tvRem->OnNodeCaptioning = [this](rtl::TObject* Sender, std::string& Caption) { tvRemNodeCaptioning(Sender, Caption); };

    memView = rtl::Create<TQBMenuItem>(this);
    memView->SetName("memView");
    memView->SetCaption("&View");
    memView->Add(rtl::Create<TQBMenuItem>(memView));
    mmMain->Items()->Insert(0, memView);
    SetReminderMenuSelectRoutine(memView);

    bvlGap->SetHeight(ui::GetSystemMetrics(ui::SM_CYHSCROLL));
    // No column has index -1, so the first click on a header picks a column without flipping the
    // direction.
    FSortOrder = -1;
    FSortAssending = true;
    frmReminderTree = this;
    // Lets other code free the window through a plain procedure. The destructor clears it together
    // with frmReminderTree.
    FreeReminderTreeProc = [] {
        if (frmReminderTree) ui::FreeComponent(frmReminderTree);
    };
    // Both registrations hold a pointer to this form, so the destructor must remove each with the
    // same object and method.
    NotifyWhenRemindersChange(TNotifyMethod(this, &TfrmReminderTree::RemindersChanged));
    ProcessedReminders->GetNotifier()->NotifyWhenChanged(TNotifyMethod(this, &TfrmReminderTree::ProcessedRemindersChanged));
    SetFontSize(MainFontSize());
    // Must come after SetFontSize, which can resize the form: the Width and Height passed here are
    // the default size when none was remembered.
    SetReminderFormBounds(this, 0, 0, Width(), Height(), RemTreeDlgLeft, RemTreeDlgTop, RemTreeDlgWidth,
                          RemTreeDlgHeight);
    amgrMain->SetComponentManager(tvRem, std::make_unique<TtvRem508Manager>());
}

TfrmReminderTree::~TfrmReminderTree() {
    // The globals are cleared only if they still belong to this window.
    if (frmReminderTree == this) {
        frmReminderTree = nullptr;
        FreeReminderTreeProc = nullptr;
    }
    RemoveNotifyRemindersChange(TNotifyMethod(this, &TfrmReminderTree::RemindersChanged));
    // ProcessedReminders may already be gone when the window is destroyed, so it is tested first.
    if (ProcessedReminders)
        ProcessedReminders->GetNotifier()->RemoveNotify(TNotifyMethod(this, &TfrmReminderTree::ProcessedRemindersChanged));
    KeepBounds();
}

// Takes off the work area's offset that SetReminderFormBounds adds: with area.Left 100 and Left
// 300, it keeps 200, which is later placed at 300 again.
void TfrmReminderTree::KeepBounds() {
    const ui::TRect area = ui::Screen->WorkAreaRect();
    RemTreeDlgLeft = Left() - area.Left;
    RemTreeDlgTop = Top() - area.Top;
    RemTreeDlgWidth = Width();
    RemTreeDlgHeight = Height();
}

void TfrmReminderTree::RemindersChanged(rtl::TObject*) {
    EnableActions();
    {
        // The old value is restored instead of plain false, so a call made during another update
        // does not end that update's protection.
        const bool wasUpdating = FUpdating;
        FUpdating = true;
        rtl::TScopeExit restore([this, wasUpdating] { FUpdating = wasUpdating; });
        lbRem->Items()->BeginUpdate();
        rtl::TScopeExit endList([this] { lbRem->Items()->EndUpdate(); });
        BuildReminderTree(tvRem);
        // Old rows may point to nodes the rebuild has removed, and ResetlbItems calls Level() on
        // the rows it finds. The list must therefore be emptied before that call.
        lbRem->Items()->Clear();
        ResetlbItems(nullptr);
        LinkTopControls(true);
        SyncTopControls(true);
        pnlTopResize();
    }
    tvRem->Invalidate();
    lbRem->Invalidate();
    hcRem->Sections()->Items(0)->SetText(RemindersEvaluatingInBackground()
                                             ? "Available Reminders (Evaluating Reminders...)"
                                             : "Available Reminders");
}

void TfrmReminderTree::ProcessedRemindersChanged(rtl::TObject*) { EnableActions(); }

// Compares node pointers one row at a time. The result is -1 for null and for a node hidden in a
// closed branch.
int TfrmReminderTree::RowOf(const ui::TTreeNode* Node) const {
    if (!Node) return -1;
    for (int i = 0; i < lbRem->Items()->Count(); ++i)
        if (lbRem->Items()->Objects(i) == Node) return i;
    return -1;
}

// With nullptr it remakes all rows; with a node it replaces only the rows below that node. The
// work is done on a copy of the rows, and the list is then refilled in one go.
void TfrmReminderTree::ResetlbItems(ui::TTreeNode* RootNode) {
    // Each move during a sort may open or close nodes; hcRemSectionClick remakes the rows once
    // when the sort is done.
    if (FSorting) return;
    ui::TTreeNode* start = nullptr;
    // Every node's level is above -1, so without a root the loop below runs over all the old rows
    // and they are all dropped.
    int level = -1;
    int pos = 0;
    bool add = true;
    if (!RootNode) {
        start = tvRem->Items()->GetFirstNode();
    } else {
        start = RootNode->getFirstChild();
        level = RootNode->Level();
        pos = RowOf(RootNode) + 1;
        if (pos == 0) return;  // a node without a row has no rows below it
        // A closed node loses its old rows and gets no new ones.
        add = RootNode->Expanded();
    }
    std::vector<std::pair<std::string, rtl::TObject*>> rows;
    rows.reserve(static_cast<size_t>(lbRem->Items()->Count()));
    for (int i = 0; i < lbRem->Items()->Count(); ++i) rows.emplace_back(lbRem->Items()->Strings(i), lbRem->Items()->Objects(i));
    // the node's old descendants
    size_t end = static_cast<size_t>(pos);
    while (end < rows.size() && static_cast<ui::TTreeNode*>(rows[end].second)->Level() > level) ++end;
    // For a level 1 node in row 4, pos is 5. If the next rows have levels 2, 3, 2 and 1, end stops
    // at 8 and rows 5 to 7 are erased.
    rows.erase(rows.begin() + pos, rows.begin() + static_cast<std::ptrdiff_t>(end));
    if (add && start) {
        std::vector<std::pair<std::string, rtl::TObject*>> inserted;
        if (!RootNode) {
            inserted.reserve(static_cast<size_t>(tvRem->Items()->Count()));
            // the whole tree: its shown rows, past the closed categories' contents
            for (ui::TTreeNode* node = start; node; node = node->GetNextVisible()) inserted.emplace_back(Row(node), node);
        } else {
            // by the tree's flat index: walking siblings is slow in folders of thousands
            ui::TTreeNodes* items = tvRem->Items();
            const int count = items->Count();
            for (int i = start->AbsoluteIndex(); i < count; ++i) {
                ui::TTreeNode* node = items->Item(i);
                // Descendants follow their parent without a break in the flat order, so the first
                // node at the root's level or higher ends the branch.
                if (node->Level() <= level) break;
                if (AncestorsExpanded(node)) inserted.emplace_back(Row(node), node);
            }
        }
        rows.insert(rows.begin() + pos, inserted.begin(), inserted.end());
    }
    lbRem->Items()->BeginUpdate();
    rtl::TScopeExit endUpdate([this] { lbRem->Items()->EndUpdate(); });
    lbRem->Items()->Clear();
    for (const auto& [text, node] : rows) lbRem->Items()->AddObject(text, node);
}

void TfrmReminderTree::FocusTree() {
    // not while the window is still being made or hidden
    if (Visible() && Enabled() && tvRem->CanFocus()) tvRem->SetFocus();
}

void TfrmReminderTree::LinkTopControls(bool FromTree) {
    // Setting a selection can raise events that lead back here; the nested call returns and the
    // first one finishes.
    if (FLinking) return;
    FLinking = true;
    rtl::TScopeExit done([this] { FLinking = false; });
    // A selected node without a row gives -1, which clears the list's selection.
    if (FromTree) lbRem->SetItemIndex(RowOf(tvRem->Selected()));
    else {
        const int row = lbRem->ItemIndex();
        tvRem->SetSelected(row >= 0 ? static_cast<ui::TTreeNode*>(lbRem->Items()->Objects(row)) : nullptr);
    }
    FocusTree();
}

void TfrmReminderTree::SyncTopControls(bool FromTree) {
    if (lbRem->Items()->Count() == 0) return;
    ui::TTreeNode* top = tvRem->TopItem();
    const int topRow = lbRem->TopIndex();
    // Stops the work once both controls start at the same node. This matters because lbRemDrawItem
    // calls this for each row it draws.
    if (topRow >= 0 && topRow < lbRem->Items()->Count() && lbRem->Items()->Objects(topRow) == top) return;
    if (FromTree) {
        const int row = RowOf(top);
        if (row >= 0) lbRem->SetTopIndex(row);
    } else if (topRow >= 0 && topRow < lbRem->Items()->Count()) {
        tvRem->SetTopItem(static_cast<ui::TTreeNode*>(lbRem->Items()->Objects(topRow)));
    }
}

void TfrmReminderTree::Resync(bool FromTree) {
    // During a rebuild or an expansion the rows may not match the tree yet, so nothing is linked
    // until that work is done.
    if (FUpdating) return;
    FUpdating = true;
    rtl::TScopeExit done([this] { FUpdating = false; });
    LinkTopControls(FromTree);
    SyncTopControls(FromTree);
}

void TfrmReminderTree::tvRemChange(rtl::TObject*, ui::TTreeNode* Node) {
    TQBTreeNode* reminder = ReminderNode(Node);
    // The View menu carries the selected reminder's data; an empty string clears it when a
    // category or nothing is selected.
    memView->SetData(reminder ? reminder->StringData() : std::string());
    EnableActions();
    Resync(true);
}

void TfrmReminderTree::tvRemExpandedOrCollapsed(rtl::TObject* Sender, ui::TTreeNode* Node) {
    // Stands before the FUpdating test so that nodes opened or closed during a rebuild are handled
    // too.
    GetImageIndex(Sender, Node);
    if (FUpdating) return;
    FUpdating = true;
    rtl::TScopeExit done([this] { FUpdating = false; });
    // FUpdating is already set, so the resulting tvRemChange cannot match the list against rows
    // that are about to be replaced.
    tvRem->SetSelected(Node);
    ResetlbItems(Node);
    // The number of rows has changed, so the need for a scroll bar may have changed as well.
    pnlTopResize();
}

void TfrmReminderTree::tvRemNodeCaptioning(rtl::TObject* Sender, std::string& Caption) {
    auto* node = dynamic_cast<TQBTreeNode*>(Sender);
    // The empty test must come first, before the first character is read. Only data starting with
    // 'R' gets a status suffix.
    if (!node || node->StringData().empty() || node->StringData()[0] != 'R') return;
    const std::string_view status = PieceOf(node->StringData(), 6);
    Caption += status == "1"   ? " -- DUE"
               : status == "0" ? " -- Applicable"
               : status == "2" ? " -- Not Applicable"
                               : " -- Not Evaluated";
}

void TfrmReminderTree::lbRemDrawItem(ui::TWinControl*, int Index, ui::TRect Rect, ui::TOwnerDrawState State) {
    // Scrolling the list makes it draw rows, so this is where the tree is brought along to the
    // list's new top row.
    SyncTopControls(false);
    ui::TCanvas* canvas = lbRem->Canvas();
    if (State & ui::odSelected) {
        // Focus in either control counts, because a click on the list passes the focus to the
        // tree.
        if (lbRem->Focused() || tvRem->Focused()) {
            canvas->Brush()->SetColor(ui::clHighlight);
            canvas->Font()->SetColor(ui::clHighlightText);
        } else {
            canvas->Brush()->SetColor(ui::clInactiveBorder);
            canvas->Font()->SetColor(ui::clWindowText);
        }
    }
    canvas->FillRect(Rect);
    // The background is already painted at this point; an index without a row leaves it blank.
    if (Index < 0 || Index >= lbRem->Items()->Count()) return;
    const std::string row = lbRem->Items()->Strings(Index);
    const int y = Rect.Top + (Rect.Height() - canvas->TextHeight("Xy")) / 2;
    int x = Rect.Left + 6;
    canvas->TextOut(x, y, Piece(row, '^', 1));
    x += DateColWidth;
    canvas->TextOut(x, y, Piece(row, '^', 2));
    x += LastDateColWidth;
    canvas->TextOut(x, y, Piece(row, '^', 3));
}

void TfrmReminderTree::pnlTopResize(rtl::TObject*) {
    // Room for a scroll bar is kept only when the rows don't fit: 50 rows of 18 pixels need 900,
    // more than a client height of 270.
    const int s = lbRem->Items()->Count() * std::max(1, lbRem->ItemHeight()) > lbRem->ClientHeight() ? ScrollBarWidth() : 0;
    pnlTopRight->SetWidth(DateColWidth + LastDateColWidth + PriorityColWidth + s + 4);
    const int first = std::max(0, pnlTop->Width() - DateColWidth - LastDateColWidth - PriorityColWidth - s - 2);
    ui::THeaderSection* section = hcRem->Sections()->Items(0);
    // The minimum drops to zero first so that it never exceeds the new maximum. Ending with both
    // limits at first fixes the section's width.
    section->SetMinWidth(0);
    section->SetMaxWidth(first);
    section->SetMinWidth(first);
    section->SetWidth(first);
    tvRem->Items()->BeginUpdate();
    rtl::TScopeExit endUpdate([this] { tvRem->Items()->EndUpdate(); });
    tvRem->SetTop(hcRem->Height());
    tvRem->SetHeight(pnlTop->Height() - hcRem->Height());
    tvRem->SetWidth(first + (tvRem->VertScrollRange() > 0 ? ScrollBarWidth() : 0));
    // A horizontal scroll bar takes height from the tree; the gap takes the same from the list, so
    // both show the same rows.
    bvlGap->SetVisible(tvRem->HorzScrollRange() > 0);
}

void TfrmReminderTree::SetFontSize(int NewFontSize) {
    ui::TFont target;
    target.Assign(MainFont());
    target.SetSize(NewFontSize);
    // The widths are measured from the form's current font to the target, so this must happen
    // before Font()->SetSize below.
    DateColWidth = ResizeWidth(Font(), &target, UnscaledDateCol);
    LastDateColWidth = ResizeWidth(Font(), &target, UnscaledLastDateCol);
    PriorityColWidth = ResizeWidth(Font(), &target, UnscaledPriorityCol);
    ResizeAnchoredFormToFont(this);
    Font()->SetSize(NewFontSize);
    hcRem->Sections()->Items(0)->SetWidth(
        std::max(0, hcRem->Width() - DateColWidth - LastDateColWidth - PriorityColWidth));
    hcRem->Sections()->Items(1)->SetWidth(DateColWidth);
    hcRem->Sections()->Items(2)->SetWidth(LastDateColWidth);
    hcRem->Sections()->Items(3)->SetWidth(PriorityColWidth);
    // Rounds down to an even height: a font 15 pixels high gives 21, then 20. Above size 12 two
    // more pixels are added.
    int height = (QBCtrls::FontHeightPixel(Font()) + 6) / 2 * 2;
    if (NewFontSize > 12) height += 2;
    lbRem->SetItemHeight(height);
    // the tree's rows are as high, so that each row stands beside its node
    tvRem->SetItemHeight(height);
    tvRem->SetTop(hcRem->Height());
    pnlTopResize();
}

void TfrmReminderTree::hcRemSectionClick(ui::THeaderControl*, ui::THeaderSection* Section) {
    if (!Section) return;
    const int index = Section->Index();
    if (index < 0 || index > 3) return;
    // A second click on the same column flips the direction; a click on another column keeps the
    // direction and changes only the key.
    if (index == FSortOrder) FSortAssending = !FSortAssending;
    else FSortOrder = index;
    // Opening or closing nodes during the sort can change the selection, so it is remembered here
    // and set again at the end.
    ui::TTreeNode* selected = tvRem->Selected();
    {
        FSorting = true;
        rtl::TScopeExit done([this] { FSorting = false; });
        tvRem->Items()->BeginUpdate();
        rtl::TScopeExit endUpdate([this] { tvRem->Items()->EndUpdate(); });
        // Top-level nodes keep their order; only what lies below them is sorted.
        std::vector<ui::TTreeNode*> tops;
        for (ui::TTreeNode* node = tvRem->Items()->GetFirstNode(); node; node = node->getNextSibling()) tops.push_back(node);
        for (ui::TTreeNode* node : tops) {
            const bool expanded = node->Expanded();
            SortNode(node);
            if (node->Expanded() != expanded) node->SetExpanded(expanded);
        }
    }
    // The block above has ended, so FSorting is false again; otherwise ResetlbItems would return
    // without filling the list.
    const bool wasUpdating = FUpdating;
    FUpdating = true;
    rtl::TScopeExit restore([this, wasUpdating] { FUpdating = wasUpdating; });
    lbRem->Items()->Clear();
    ResetlbItems(nullptr);
    tvRem->SetSelected(selected);
    LinkTopControls(true);
    SyncTopControls(true);
}

void TfrmReminderTree::SortNode(ui::TTreeNode* Node) {
    if (!Node || Node->Count() == 0) return;
    // All keys and node pointers are collected before the first move, because moving a child
    // changes the positions Item(i) goes by.
    std::vector<std::pair<std::string, ui::TTreeNode*>> keys;
    for (int i = 0; i < Node->Count(); ++i) keys.emplace_back(Lower(SortData(Node->Item(i))), Node->Item(i));
    std::stable_sort(keys.begin(), keys.end(), [](const auto& A, const auto& B) { return A.first < B.first; });
    if (!FSortAssending) std::reverse(keys.begin(), keys.end());
    // each one moved goes before the one moved just before it
    ui::TTreeNode* previous = nullptr;
    for (const auto& [key, child] : keys) {
        // Moving a node can change whether it is open, so its state is noted before the move and
        // put back after its own children are sorted.
        const bool expanded = child->Expanded();
        if (!previous) child->MoveTo(Node, ui::naAddChildFirst);
        else child->MoveTo(previous, ui::naInsert);
        previous = child;
        SortNode(child);
        if (child->Expanded() != expanded) child->SetExpanded(expanded);
    }
}

// Piece 10 ends each key as a tie-breaker. For column 1, a piece 3 of "3050101" and a piece 10 of
// "7" give "000000003050101.00007". Column 0 sorts by piece 10 alone.
std::string TfrmReminderTree::SortData(ui::TTreeNode* Node) const {
    const std::string& data = QB(Node)->StringData();
    const std::string index = Padded(Piece(data, '^', 10), 5);
    switch (FSortOrder) {
        case 1: return Padded(Piece(data, '^', 3), 15) + "." + index;
        case 2: return Padded(Piece(data, '^', 4), 15) + "." + index;
        case 3: return Piece(data, '^', 5) + "." + index;
        default: return index;
    }
}

void TfrmReminderTree::EnableActions() {
    ui::TTreeNode* selected = tvRem->Selected();
    const bool reminder = ReminderNode(selected) != nullptr;
    memEval->SetEnabled(reminder);
    memEvalAll->SetEnabled(ProcessedReminders && ProcessedReminders->Count() > 0);
    memRefresh->SetEnabled(!ReminderDialogActive());
    const bool coverSheet = NewRemCoverSheetListActive() || CanEditAllRemCoverSheetLists();
    mnuCoverSheet->SetEnabled(coverSheet);
    memAction->SetEnabled(memEval->Enabled() || memEvalAll->Enabled() || memRefresh->Enabled() || coverSheet);
    bool category = false;
    if (selected && !reminder) {
        const std::string& data = QB(selected)->StringData();
        // A category can be evaluated only if it has children and is not the one marked by
        // OtherCatID. The empty test protects data[0].
        category = !data.empty() && data[0] == 'C' && Piece(data, '^', 1) != OtherCatID && selected->Count() > 0;
    }
    memEvalCat->SetEnabled(category);
    // EvaluateCategoryClicked receives this menu item as its Sender, so the node's address travels
    // in the tag; 0 means no category.
    memEvalCat->SetTag(category ? reinterpret_cast<long long>(selected) : 0);
}

void TfrmReminderTree::memEvalClick(rtl::TObject*) {
    if (TQBTreeNode* node = ReminderNode(tvRem->Selected())) {
        // A first piece of "R123" gives 123, and text that is not a number gives 0. The piece must
        // not be empty, because substr(1) would throw.
        const std::string first = Piece(node->StringData(), '^', 1);
        EvalReminder(rtl::StrToIntDef(first.substr(1), 0));
    }
}

void TfrmReminderTree::memRefreshClick(rtl::TObject*) {
    // the dialogs are read again the next time they open
    FreeReminderDialogInfo();
    UpdateReminderDialogStatus();
    EnableActions();
}

void ViewReminderTree() {
    // The reminders are loaded before the window is made, and only if that has not happened yet.
    if (!InitialRemindersLoaded) StartupReminders();
    // The result can be ignored because the constructor stores itself in frmReminderTree. An
    // existing window is reused and brought to the front.
    if (!frmReminderTree) rtl::Create<TfrmReminderTree>(ui::Application);
    frmReminderTree->Show();
    frmReminderTree->BringToFront();
}

}  // namespace zelt
