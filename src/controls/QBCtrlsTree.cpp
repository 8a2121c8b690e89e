// The library's tree: piece-string nodes, node IDs, expanded-node strings, captions and the drag
// veto.
#include "controls/QBCtrlsTree.h"

#include <algorithm>
#include <vector>

#include "platform/rtl/Strings.h"
#include "platform/rtl/SysUtils.h"

namespace zelt {

// Makes the label on the first call and stores it through the reference, so later calls return the
// same one. Control is its owner. It has no width or height, so it takes no room on the form
// although it is marked visible, and auto-sizing is off so that a caption cannot widen it.
ui::TStaticText* CaptionComponentFor(ui::TWinControl* Control, ui::TStaticText*& Component) {
    if (!Component) {
        Component = rtl::Create<ui::TStaticText>(Control);
        Component->SetAutoSize(false);
        Component->SetBounds(Control->Left(), Control->Top(), 0, 0);
        Component->SetVisible(true);
        if (Control->Parent()) Component->SetParent(Control->Parent());
        Component->BringToFront();
    }
    return Component;
}

// --- the caption tree ----------------------------------------------------------------------------

void TCaptionTreeView::SetCaption(const std::string& Value) {
    // The label and the tree's own text are written together so that both carry the same caption.
    CaptionComponentFor(this, FCaptionComponent)->SetCaption(Value);
    SetText(Value);
}

bool TCaptionTreeView::SupportsDynamicProperty(int PropertyID) {
    return PropertyID == DynaPropAccesibilityCaption;
}

// Answers the same single ID that SupportsDynamicProperty accepts; another ID gives an empty
// string.
std::string TCaptionTreeView::GetDynamicProperty(int PropertyID) {
    return PropertyID == DynaPropAccesibilityCaption ? Caption() : "";
}

// --- short names ---------------------------------------------------------------------------------

namespace {

// Takes the half-open range from From up to but not including To, counted from 0. A To past the
// end is cut short, and a From past the end gives an empty string.
std::string Join(const std::vector<std::string>& Chars, size_t From, size_t To) {
    std::string out;
    for (size_t i = From; i < To && i < Chars.size(); ++i) out += Chars[i];
    return out;
}

}  // namespace

// Moves the words shared with the previous name to the back. "Chest pain acute" after "Chest pain
// mild" first differs at position 12, where a word starts, so the result is "acute (Chest pain)".
// Names that differ within the first word leave from at 1 and come back unchanged.
std::string CalcShortName(const std::string& LongName, const std::string& PrevLongName) {
    // Splitting into whole characters keeps a multi-byte character from being cut in half.
    const std::vector<std::string> name = rtl::Utf8Chars(LongName), prev = rtl::Utf8Chars(PrevLongName);
    size_t from = 1;  // 1-based, as the positions below
    for (size_t i = 1; i <= name.size(); ++i) {
        const bool blank = name[i - 1] == " ";
        const bool wordStart = i > 1 && name[i - 2] == " ";
        // The loop gets this far only while all characters match, so this means the names are
        // identical. It moves from off 1 for a repeated single word such as "Pain", which has no
        // blank to do so.
        const bool lastOfBoth = i == name.size() && i == prev.size() && name[i - 1] == prev[i - 1];
        // Must come before the mismatch test: in the example above, the "a" at position 12 both
        // starts a word and differs, and breaking first would leave from on the blank before it.
        if (blank || wordStart || lastOfBoth) from = i;
        if (i > prev.size() || name[i - 1] != prev[i - 1]) break;
    }
    if (from == 1) return LongName;
    if (LongName == PrevLongName) return "Same as above (" + LongName + ")";
    return Join(name, from - 1, name.size()) + " (" + rtl::Trim(Join(name, 0, from - 1)) + ")";
}

// --- nodes ---------------------------------------------------------------------------------------

TQBTreeView* TQBTreeNode::TreeView() const {
    // The cast is unchecked and relies on these nodes living only in a TQBTreeView, whose
    // CreateNode makes them.
    return static_cast<TQBTreeView*>(ui::TTreeNode::TreeView());
}

bool TQBTreeNode::PieceDisplay() const {
    const TQBTreeView* tree = TreeView();
    return tree->NodeDelim() != '\0' && tree->NodePiece() > 0;
}

void TQBTreeNode::ShowPiece() {
    // Calls the base setter on purpose: the override would write the text back into FStringData
    // and rebuild the caption as well.
    ui::TTreeNode::SetText(
        QBCtrls::Piece(FStringData, TreeView()->NodeDelim(), TreeView()->NodePiece()));
}

void TQBTreeNode::SetStringData(const std::string& Value) {
    if (Value != FStringData) {
        FStringData = Value;
        if (PieceDisplay()) ShowPiece();
    }
    // Runs even when the data has not changed, so the captioning handler and the comparison with
    // the previous sibling are applied again.
    SetCaption(Text());
}

// Text flows back into the data: with "12^Blue" and piece 2 shown, setting "Red" gives "12^Red".
// The captioning handler runs before that write, so FStringData still holds the old piece while it
// executes.
void TQBTreeNode::SetText(const std::string& Value) {
    ui::TTreeNode::SetText(Value);
    SetCaption(Value);
    if (PieceDisplay())
        QBCtrls::SetPiece(FStringData, TreeView()->NodeDelim(), TreeView()->NodePiece(), Value);
}

void TQBTreeNode::SetPiece(int PieceNum, const std::string& NewPiece) {
    QBCtrls::SetPiece(FStringData, TreeView()->NodeDelim(), PieceNum, NewPiece);
    // Other pieces change only the data; the visible text and caption follow just the piece on
    // display. Here the data is already updated when the captioning handler runs.
    if (PieceNum == TreeView()->NodePiece()) {
        ui::TTreeNode::SetText(NewPiece);
        SetCaption(NewPiece);
    }
}

// The handler may rewrite the caption first, and shortening then works on its result. The
// comparison uses the previous sibling's full text, not its caption, so one shortened name does
// not feed into the next. The node's own text stays as it is.
void TQBTreeNode::SetCaption(const std::string& Value) {
    std::string caption = Value;
    TQBTreeView* tree = TreeView();
    if (tree->OnNodeCaptioning) tree->OnNodeCaptioning(this, caption);
    if (tree->ShortNodeCaptions())
        if (ui::TTreeNode* prev = getPrevSibling()) caption = CalcShortName(caption, prev->Text());
    FCaption = caption;
}

void TQBTreeNode::EnsureVisible() {
    // Must come first, since a node under a collapsed parent has no row to measure until its
    // parents are expanded.
    MakeVisible();
    TQBTreeView* tree = TreeView();
    ui::TRect r = DisplayRect(false);
    if (r.Top < 0) {
        tree->SetTopItem(this);
    } else if (r.Bottom > tree->ClientHeight()) {
        int rowHeight = r.Bottom - r.Top + 1;
        // The + 1 covers the part row lost in the integer division. With a client height of 200
        // and a row from 210 to 226, rowHeight is 17 and 26 / 17 + 1 scrolls 2 lines.
        int lines = (r.Bottom - tree->ClientHeight()) / rowHeight + 1;
        for (int i = 0; i < lines; ++i) tree->Perform(ui::WM_VSCROLL, ui::SB_LINEDOWN, 0);
    }
}

// --- the tree ------------------------------------------------------------------------------------

TQBTreeView::TQBTreeView(rtl::TComponent* AOwner) : TCaptionTreeView(AOwner) {
    SetNodeDelim('^');
}

// The handler gets a borrowed pointer before the node is handed back to the caller, so it must not
// delete it. RenameNodes casts items to TQBTreeNode unchecked and depends on this type.
std::unique_ptr<ui::TTreeNode> TQBTreeView::CreateNode() {
    auto node = std::make_unique<TQBTreeNode>(Items());
    if (OnAddition) OnAddition(this, node.get());
    return node;
}

void TQBTreeView::SetNodeDelim(char Value) {
    if (Value == FDelim) return;
    FDelim = Value;
    RenameNodes();
}

void TQBTreeView::SetNodePiece(int Value) {
    if (Value == FPiece) return;
    FPiece = Value;
    RenameNodes();
}

// Unlike the delimiter and piece setters, this does not compare with the old value, so setting the
// same value again still rebuilds captions while pieces are displayed.
void TQBTreeView::SetShortNodeCaptions(bool Value) {
    FShortNodeCaptions = Value;
    RenameNodes();
}

void TQBTreeView::RenameNodes() {
    if (FDelim == '\0' || FPiece <= 0) return;
    // Going in item order matters: a previous sibling comes earlier, so its text is already
    // refreshed when SetCaption compares against it.
    for (int i = 0; i < Items()->Count(); ++i) {
        auto* node = static_cast<TQBTreeNode*>(Items()->Item(i));
        node->ShowPiece();
        node->SetCaption(node->Text());
    }
}

// The message carries the scroll code in its low word and the position in the word above, hence
// the shift by 16. Negative positions become 0.
void TQBTreeView::SetHorzScrollPos(int Value) {
    Perform(ui::WM_HSCROLL,
            ui::SB_THUMBPOSITION | (static_cast<ui::WPARAM>(std::max(0, Value)) << 16), 0);
}

void TQBTreeView::SetVertScrollPos(int Value) {
    Perform(ui::WM_VSCROLL,
            ui::SB_THUMBPOSITION | (static_cast<ui::WPARAM>(std::max(0, Value)) << 16), 0);
}

std::string TQBTreeView::GetNodeID(ui::TTreeNode* Node, char ParentDelim) const {
    return GetNodeID(Node, FPiece, ParentDelim);
}

// Builds the ID from the node up to the root: piece 1 of "5^x" under "2^y" with '|' gives "5|2". A
// ParentDelim of '\0' or equal to FDelim leaves out the parents; FDelim already separates whole
// IDs in the expanded-node string.
std::string TQBTreeView::GetNodeID(ui::TTreeNode* Node, int APiece, char ParentDelim) const {
    auto* node = dynamic_cast<TQBTreeNode*>(Node);
    if (!node) return "";
    std::string id = QBCtrls::Piece(node->StringData(), FDelim, APiece);
    if (ParentDelim != '\0' && ParentDelim != FDelim && node->Parent())
        id += ParentDelim + GetNodeID(node->Parent(), APiece, ParentDelim);
    return id;
}

ui::TTreeNode* TQBTreeView::FindPieceNode(const std::string& Value, char ParentDelim,
                                          ui::TTreeNode* StartNode) const {
    return FindPieceNode(Value, FPiece, ParentDelim, StartNode);
}

// StartNode itself is not tested, so passing the last match continues the search after it. Null
// starts at the first node.
ui::TTreeNode* TQBTreeView::FindPieceNode(const std::string& Value, int APiece, char ParentDelim,
                                          ui::TTreeNode* StartNode) const {
    ui::TTreeNode* node = StartNode ? StartNode->GetNext() : Items()->GetFirstNode();
    for (; node; node = node->GetNext())
        if (GetNodeID(node, APiece, ParentDelim) == Value) return node;
    return nullptr;
}

std::string TQBTreeView::GetExpandedIDStr(int APiece, char ParentDelim) const {
    std::string result;
    bool first = true;
    for (ui::TTreeNode* node = Items()->GetFirstNode(); node; node = node->GetNext()) {
        if (!node->Expanded()) continue;
        // A flag is used instead of testing result for emptiness, because the first ID may itself
        // be empty and still needs a delimiter after it.
        if (!first) result += FDelim;
        result += GetNodeID(node, APiece, ParentDelim);
        first = false;
    }
    return result;
}

void TQBTreeView::SetExpandedIDStr(int APiece, const std::string& Value) {
    SetExpandedIDStr(APiece, '\0', Value);
}

// APiece and ParentDelim must match those used to build the string, or the IDs will not be found;
// unknown IDs are skipped. The top node and selection are saved first because collapsing and
// expanding can move both, and they are put back before updates resume.
void TQBTreeView::SetExpandedIDStr(int APiece, char ParentDelim, const std::string& Value) {
    Items()->BeginUpdate();
    ui::TTreeNode* top = TopItem();
    ui::TTreeNode* selected = Selected();
    FullCollapse();
    SetSelected(selected);
    std::string rest = Value;
    do {
        // Takes one ID off the front each time: "3^7^9" gives "3" and leaves "7^9".
        size_t cut = rest.find(FDelim);
        std::string id = cut == std::string::npos ? rest : rest.substr(0, cut);
        rest = cut == std::string::npos ? std::string() : rest.substr(cut + 1);
        if (ui::TTreeNode* node = FindPieceNode(id, APiece, ParentDelim, nullptr))
            node->Expand(false);
    } while (!rest.empty());
    SetTopItem(top);
    SetSelected(selected);
    Items()->EndUpdate();
}

// Dragging is allowed unless the handler clears canDrag. A refusal sets Result to 1, selects the
// node and returns, so the base class never sees that notification; the others go on to it.
void TQBTreeView::CNNotify(ui::TTVNotify& Notify) {
    if (Notify.Code == ui::tvnBeginDrag && OnDragging) {
        ui::TTreeNode* node = Notify.Node ? Notify.Node : Items()->GetNode(Notify.ItemId);
        bool canDrag = true;
        OnDragging(this, node, canDrag);
        if (!canDrag) {
            Notify.Result = 1;
            SetSelected(node);
            return;
        }
    }
    TCaptionTreeView::CNNotify(Notify);
}

}  // namespace zelt
