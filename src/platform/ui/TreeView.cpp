// The tree view's nodes, selection, expansion, scrolling, sorting, drawing and the user's input.
#include "platform/ui/TreeView.h"
#include "platform/ui/DragDrop.h"

#include <QFontMetrics>
#include <QToolTip>

#include "platform/ui/ImgList.h"
#include "platform/ui/QtBridge.h"
#include "platform/ui/StdCtrls.h"

#include <algorithm>
#include <cstdlib>

namespace ui {

namespace {

// Keeps a tree of owned nodes and shows its expanded part as a scrollable list of equally high
// rows. A node owns its children and the node list owns the roots; two lists of plain pointers,
// one of the whole tree and one of the visible rows, are built on demand and marked stale by
// changes. Adding, moving and deleting run through the node list, which tells the view to clamp
// its scrolling and repaint. Selecting, expanding and editing first ask a handler, which may
// refuse. Before a node is freed, the view drops its own pointers to it.
constexpr int DragThreshold = 5;
constexpr int ButtonSize = 9;

[[noreturn]] void IndexError(int Index) {
    throw rtl::EListError("List index out of bounds (" + std::to_string(Index) + ")");
}

template <typename V>
int IndexIn(const V& Nodes, const TTreeNode* Node) {
    for (size_t i = 0; i < Nodes.size(); ++i)
        if (Nodes[i].get() == Node) return static_cast<int>(i);
    return -1;
}

}  // namespace

// --- nodes ---------------------------------------------------------------------------------------

TTreeNode::TTreeNode(TTreeNodes* AOwner) : FOwner(AOwner) {}

TTreeNode::~TTreeNode() = default;

TTreeView* TTreeNode::TreeView() const {
    return FOwner->Owner();
}

// Stamp 0 never equals the view's measuring stamp once a measure has begun, so the new text is
// measured again. The raised texts stamp makes the view work out its widest row anew. Sorting
// comes last, when the new text is in place.
void TTreeNode::SetText(const std::string& Value) {
    if (Value == FText) return;
    FText = Value;
    FTextWidth = -1;
    FWidthStamp = 0;
    ++TreeView()->FTextsStamp;
    TreeView()->Invalidate();
    TreeView()->SortIfNeeded();
}

// A state picture can widen the row, so the remembered content width must be worked out again,
// just as after a change of text.
void TTreeNode::SetStateIndex(int Value) {
    if (Value == FStateIndex) return;
    FStateIndex = Value;
    ++TreeView()->FTextsStamp;
}

void TTreeNode::SetImageIndex(int Value) {
    FImageIndex = Value;
    TreeView()->Invalidate();
}

void TTreeNode::SetSelectedIndex(int Value) {
    FSelectedIndex = Value;
    TreeView()->Invalidate();
}

// An owned object is freed as soon as a different pointer is set; setting the same pointer again
// keeps it.
void TTreeNode::SetData(void* Value) {
    if (FOwnedData && Value != FOwnedData.get()) FOwnedData.reset();
    FData = Value;
}

// The node takes the object over and frees the one it owned before. FData points at the same
// object, so both ways of setting data are read alike.
void TTreeNode::SetOwnedData(std::unique_ptr<TObject> Value) {
    FOwnedData = std::move(Value);
    FData = FOwnedData.get();
}

void TTreeNode::SetBold(bool Value) {
    FBold = Value;
    TreeView()->Invalidate();
}

void TTreeNode::SetCut(bool Value) {
    if (FCut == Value) return;
    FCut = Value;
    TreeView()->Invalidate();
}

TTreeNode* TTreeNode::Item(int Index) const {
    if (Index < 0 || Index >= Count()) IndexError(Index);
    return FChildren[static_cast<size_t>(Index)].get();
}

// A node left with nothing to expand is closed here directly, without asking CanCollapse and
// without the collapse events.
void TTreeNode::SetHasChildren(bool Value) {
    FHasChildren = Value;
    if (!HasChildren() && FExpanded) {
        FExpanded = false;
        TreeView()->FRowsValid = false;
    }
    TreeView()->Invalidate();
}

// Roots have no parent, so their siblings are the list's own roots. Anything that looks up
// siblings depends on FParent being right at that moment.
std::vector<std::unique_ptr<TTreeNode>>& TTreeNode::Siblings() const {
    return FParent ? FParent->FChildren : FOwner->FRoots;
}

// The hint is only a guess and is checked against the list before use. A node last seen at 4 is
// found at 3 straight away when one before it was removed. With a hint of 0 the subtraction wraps
// to the largest size_t and fails the range test. A node not in its list gives -1.
int TTreeNode::Index() const {
    // the place found last time is tried first: walks along siblings stay linear
    const auto& s = Siblings();
    if (FIndexHint < s.size() && s[FIndexHint].get() == this) return static_cast<int>(FIndexHint);
    // one placed before or taken out before this node moved it by one
    for (size_t near : {FIndexHint + 1, FIndexHint - 1})
        if (near < s.size() && s[near].get() == this) return static_cast<int>(FIndexHint = near);
    const int i = IndexIn(s, this);
    if (i >= 0) FIndexHint = static_cast<size_t>(i);
    return i;
}

int TTreeNode::Level() const {
    int level = 0;
    for (TTreeNode* p = FParent; p; p = p->FParent) ++level;
    return level;
}

// The position in the whole tree, parents before their children and collapsed branches included,
// found by a linear search; -1 when the node is not in the list.
int TTreeNode::AbsoluteIndex() const {
    const auto& flat = FOwner->Flat();
    auto it = std::find(flat.begin(), flat.end(), this);
    return it == flat.end() ? -1 : static_cast<int>(it - flat.begin());
}

TTreeNode* TTreeNode::getNextSibling() const {
    auto& s = Siblings();
    int i = Index();
    return i >= 0 && i + 1 < static_cast<int>(s.size()) ? s[static_cast<size_t>(i) + 1].get()
                                                        : nullptr;
}

TTreeNode* TTreeNode::getPrevSibling() const {
    auto& s = Siblings();
    int i = Index();
    return i > 0 ? s[static_cast<size_t>(i) - 1].get() : nullptr;
}

// Walks the tree parents first: the first child, else the next sibling of the node or of its
// nearest ancestor that has one. With A holding B and C, and D after A, the step from C climbs to
// A and gives D.
TTreeNode* TTreeNode::GetNext() const {
    if (!FChildren.empty()) return FChildren.front().get();
    for (const TTreeNode* n = this; n; n = n->FParent)
        if (TTreeNode* next = n->getNextSibling()) return next;
    return nullptr;
}

// The reverse of GetNext: the node before is the last and deepest descendant of the previous
// sibling, or the parent when there is no such sibling.
TTreeNode* TTreeNode::GetPrev() const {
    TTreeNode* prev = getPrevSibling();
    if (!prev) return FParent;
    while (!prev->FChildren.empty()) prev = prev->FChildren.back().get();
    return prev;
}

// The same walk as GetNext, but a collapsed node's children are passed over. Started at the first
// root, as Rows() does, it reaches visible nodes only.
TTreeNode* TTreeNode::GetNextVisible() const {
    if (FExpanded && !FChildren.empty()) return FChildren.front().get();
    for (const TTreeNode* n = this; n; n = n->FParent)
        if (TTreeNode* next = n->getNextSibling()) return next;
    return nullptr;
}

TTreeNode* TTreeNode::GetPrevVisible() const {
    TTreeNode* prev = getPrevSibling();
    if (!prev) return FParent;
    while (prev->FExpanded && !prev->FChildren.empty()) prev = prev->FChildren.back().get();
    return prev;
}

// Looks at any depth above the node. A node is not its own parent, and nullptr gives false.
bool TTreeNode::HasAsParent(const TTreeNode* Value) const {
    for (TTreeNode* p = FParent; p; p = p->FParent)
        if (p == Value) return true;
    return false;
}

void TTreeNode::SetExpanded(bool Value) {
    if (Value == FExpanded) return;
    TTreeView* tree = TreeView();
    if (Value) {
        // The handler is asked before anything changes, so a refusal leaves the node as it was,
        // with no event afterwards.
        if (!HasChildren() || !tree->CanExpand(this)) return;
        FExpanded = true;
        tree->NodesChanged();
        if (tree->OnExpanded) tree->OnExpanded(tree, this);
    } else {
        if (!tree->CanCollapse(this)) return;
        FExpanded = false;
        // a selection that the collapse hides moves up to the collapsed node, and so does the focus
        if (tree->FSelected && tree->FSelected->HasAsParent(this)) tree->SetSelected(this);
        // Handled apart from the selection, since the focus can rest on a node while nothing is
        // selected.
        if (tree->FCurrent && tree->FCurrent->HasAsParent(this)) tree->FCurrent = this;
        tree->NodesChanged();
        if (tree->OnCollapsed) tree->OnCollapsed(tree, this);
    }
}

// The node is opened first, so children that an expanding handler adds are taken in too. The loop
// reads the size at each step for the same reason.
void TTreeNode::Expand(bool Recurse) {
    SetExpanded(true);
    if (Recurse)
        for (size_t i = 0; i < FChildren.size(); ++i) FChildren[i]->Expand(true);
}

// The children close before the node itself, so a selection deep in the branch moves up one open
// level at a time until it reaches this node.
void TTreeNode::Collapse(bool Recurse) {
    if (Recurse)
        for (size_t i = 0; i < FChildren.size(); ++i) FChildren[i]->Collapse(true);
    SetExpanded(false);
}

bool TTreeNode::Selected() const {
    return TreeView()->FSelected == this;
}

// Passing false clears the selection only when this node holds it; another node's selection is
// left alone.
void TTreeNode::SetSelected(bool Value) {
    if (Value)
        TreeView()->SetSelected(this);
    else if (Selected())
        TreeView()->SetSelected(nullptr);
}

// Tells whether the ancestors are all expanded. The node may still be scrolled out of view.
bool TTreeNode::IsVisible() const {
    for (TTreeNode* p = FParent; p; p = p->FParent)
        if (!p->FExpanded) return false;
    return true;
}

// The parents are collected from the node upwards and opened from the root downwards. A handler
// may refuse any of them, so callers must still check that the node has a row.
void TTreeNode::ExpandParents() {
    std::vector<TTreeNode*> parents;
    for (TTreeNode* p = FParent; p; p = p->FParent) parents.push_back(p);
    for (auto it = parents.rbegin(); it != parents.rend(); ++it) (*it)->SetExpanded(true);
}

void TTreeNode::MakeVisible() {
    ExpandParents();
    TreeView()->ScrollIntoView(this);
}

// A node hidden in a collapsed branch gives an empty rectangle. Otherwise the top counts from the
// first row shown: with rows 16 high and row 3 on top, row 5 begins 32 below the border, and row 1
// begins 32 above it.
TRect TTreeNode::DisplayRect(bool TextOnly) const {
    const TTreeView* tree = TreeView();
    int row = tree->RowOf(this);
    if (row < 0) return TRect{};
    int top = tree->Border() + (row - tree->FTopRow) * tree->RowHeight();
    if (!TextOnly)
        return Rect(tree->Border(), top, tree->Width() - tree->Border(), top + tree->RowHeight());
    int left = tree->NodeLeft(this) + tree->StateSpace(this) + tree->ImageSpace();
    // The 4 extra pixels match Paint, which draws the text 2 pixels in from the left. ContentWidth
    // adds the same amount.
    int width = tree->Canvas()->TextWidth(FText) + 4;
    return Rect(left, top, left + width, top + tree->RowHeight());
}

void TTreeNode::Delete() {
    FOwner->Delete(this);
}

void TTreeNode::DeleteChildren() {
    if (FChildren.empty()) return;
    // last to first, as one by one, but the view is told once
    while (!FChildren.empty()) FOwner->DropLast(FChildren);
    if (!HasChildren()) FExpanded = false;
    FOwner->Changed();
}

// Changed follows the sort because both pointer lists still hold the old order.
bool TTreeNode::AlphaSort(bool ARecurse) {
    TreeView()->SortNodes(FChildren, ARecurse);
    FOwner->Changed();
    return true;
}

// A node may not go to itself or into its own branch: the branch would then own itself and be cut
// off from the tree. Without a destination it goes among the roots.
void TTreeNode::MoveTo(TTreeNode* Destination, TNodeAttachMode Mode) {
    if (Destination == this || (Destination && Destination->HasAsParent(this))) return;
    // Taken out before the new place is worked out, so that the destination's index is counted
    // without this node. The branch moves whole, and no deletion is reported.
    std::unique_ptr<TTreeNode> self = FOwner->Detach(this);
    FOwner->Attach(std::move(self), Destination, Mode);
}

// --- the node list -------------------------------------------------------------------------------

TTreeNodes::TTreeNodes(TTreeView* AOwner) : FOwner(AOwner) {}

TTreeNodes::~TTreeNodes() = default;

TTreeNode* TTreeNodes::Add(TTreeNode* Sibling, const std::string& S) {
    return AddNode(Sibling, S, nullptr, naAdd);
}

TTreeNode* TTreeNodes::AddFirst(TTreeNode* Sibling, const std::string& S) {
    return AddNode(Sibling, S, nullptr, naAddFirst);
}

TTreeNode* TTreeNodes::AddChild(TTreeNode* Parent, const std::string& S) {
    return AddNode(Parent, S, nullptr, naAddChild);
}

TTreeNode* TTreeNodes::AddChildFirst(TTreeNode* Parent, const std::string& S) {
    return AddNode(Parent, S, nullptr, naAddChildFirst);
}

TTreeNode* TTreeNodes::Insert(TTreeNode* Sibling, const std::string& S) {
    return AddNode(Sibling, S, nullptr, naInsert);
}

TTreeNode* TTreeNodes::AddObject(TTreeNode* Sibling, const std::string& S, void* Ptr) {
    return AddNode(Sibling, S, Ptr, naAdd);
}

TTreeNode* TTreeNodes::AddChildObject(TTreeNode* Parent, const std::string& S, void* Ptr) {
    return AddNode(Parent, S, Ptr, naAddChild);
}

// The fields are filled before Attach, since that already tells the view of the change. The
// returned pointer stays good through the sort, which moves the owning pointers and not the nodes.
TTreeNode* TTreeNodes::AddNode(TTreeNode* Relative, const std::string& S, void* Ptr,
                               TNodeAttachMode Mode) {
    std::unique_ptr<TTreeNode> node = FOwner->CreateNode();
    TTreeNode* result = node.get();
    result->FItemId = FNextId++;
    result->FText = S;
    result->FData = Ptr;
    Attach(std::move(node), Relative, Mode);
    FOwner->SortIfNeeded();
    return result;
}

// Without a relative, each mode works on the roots. The sibling modes use the relative's own list,
// the child modes use its children.
void TTreeNodes::Attach(std::unique_ptr<TTreeNode> Node, TTreeNode* Relative,
                        TNodeAttachMode Mode) {
    TTreeNode* parent = nullptr;
    std::vector<std::unique_ptr<TTreeNode>>* list = &FRoots;
    size_t at = 0;
    switch (Mode) {
        case naAdd:
        case naAddFirst:
        case naInsert:
            if (Relative) {
                parent = Relative->FParent;
                list = &Relative->Siblings();
            }
            // Among three siblings naAdd gives 3 and naAddFirst gives 0, while naInsert gives the
            // relative's own index, so the new node lands just before it.
            at = Mode == naAdd        ? list->size()
                 : Mode == naAddFirst ? 0
                 : Relative           ? static_cast<size_t>(Relative->Index())
                                      : list->size();
            break;
        case naAddChild:
        case naAddChildFirst:
            if (Relative) {
                parent = Relative;
                list = &Relative->FChildren;
            }
            at = Mode == naAddChild ? list->size() : 0;
            break;
    }
    Node->FParent = parent;
    Node->FIndexHint = at;  // a first walk along a big folder does not search it node by node
    list->insert(list->begin() + static_cast<std::ptrdiff_t>(at), std::move(Node));
    Changed();
}

// Hands the node over to the caller with its children still attached. Siblings() and Index() both
// read FParent, so it is cleared only after the node has left the list.
std::unique_ptr<TTreeNode> TTreeNodes::Detach(TTreeNode* Node) {
    auto& list = Node->Siblings();
    int i = Node->Index();
    // Ownership is moved out first; erasing the entry would otherwise free the node.
    std::unique_ptr<TTreeNode> held = std::move(list[static_cast<size_t>(i)]);
    list.erase(list.begin() + i);
    TTreeNode* parent = Node->FParent;
    Node->FParent = nullptr;
    // A parent that lost its last child must not stay marked as expanded.
    if (parent && !parent->HasChildren()) parent->FExpanded = false;
    Changed();
    return held;
}

// Announces the whole branch, a parent before its children, while the nodes are still alive and
// linked.
void TTreeNodes::Going(TTreeNode* Node) {
    Node->FDeleting = true;
    FOwner->NodeGoing(Node);
    for (auto& child : Node->FChildren) Going(child.get());
}

// The announcement runs on the intact tree, then the branch is taken out. It is freed when held
// goes out of scope, after the view has been told of the change.
void TTreeNodes::Delete(TTreeNode* Node) {
    if (!Node) return;
    Going(Node);
    std::unique_ptr<TTreeNode> held = Detach(Node);
}

// Within the update, Changed marks the lists stale but leaves scrolling and repainting to
// EndUpdate. If a caller has an update of its own open, that work waits for the caller's
// EndUpdate.
void TTreeNodes::Clear() {
    if (FRoots.empty()) return;
    BeginUpdate();
    while (!FRoots.empty()) DropLast(FRoots);
    Changed();
    EndUpdate();
}

// The list must not be empty. The node leaves it before being freed at the end of the function, so
// the list never holds a node that is half gone.
void TTreeNodes::DropLast(std::vector<std::unique_ptr<TTreeNode>>& List) {
    Going(List.back().get());
    std::unique_ptr<TTreeNode> held = std::move(List.back());
    List.pop_back();
    held->FParent = nullptr;
    // Needed at each node, not once at the end: a deletion handler called for the next node may
    // walk the lists, which would still hold a pointer to this one.
    Forget();
}

// Marks both lists stale without touching the view; Changed does this and then lets the view
// settle.
void TTreeNodes::Forget() {
    FFlatValid = false;
    FOwner->FRowsValid = false;
}

void TTreeNodes::Changed() {
    Forget();
    FOwner->NodesChanged();
}

// The whole tree, parents before children, rebuilt on the first call after a change. The pointers
// in it do not own the nodes, so a kept reference is of no use after a deletion.
const std::vector<TTreeNode*>& TTreeNodes::Flat() const {
    if (!FFlatValid) {
        FFlat.clear();
        for (TTreeNode* n = GetFirstNode(); n; n = n->GetNext()) FFlat.push_back(n);
        FFlatValid = true;
    }
    return FFlat;
}

// Counts the nodes at every level, hidden ones too.
int TTreeNodes::Count() const {
    return static_cast<int>(Flat().size());
}

TTreeNode* TTreeNodes::Item(int Index) const {
    const auto& flat = Flat();
    if (Index < 0 || Index >= static_cast<int>(flat.size())) IndexError(Index);
    return flat[static_cast<size_t>(Index)];
}

// Searches the whole tree for the id given out by AddNode; an unknown id gives nullptr.
TTreeNode* TTreeNodes::GetNode(HTREEITEM ItemId) const {
    for (TTreeNode* n : Flat())
        if (n->FItemId == ItemId) return n;
    return nullptr;
}

void TTreeNodes::BeginUpdate() {
    ++FUpdateCount;
}

// Updates nest: only the call that brings the count back to 0 settles the view. A call without a
// matching BeginUpdate does nothing.
void TTreeNodes::EndUpdate() {
    if (FUpdateCount == 0 || --FUpdateCount > 0) return;
    FOwner->NodesChanged();
}

// --- the view ------------------------------------------------------------------------------------

TTreeView::TTreeView(TComponent* AOwner)
    : TCustomControl(AOwner), FItems(std::make_unique<TTreeNodes>(this)) {
    SetParentColor(false);
    SetColor(clWindow);
    SetBounds(0, 0, 121, 97);
    SetTabStop(true);
}

namespace {

// The box of an in-place label edit: Enter and Escape are its own, not the dialog's.
class TTreeEditBox : public TEdit {
public:
    using TEdit::TEdit;
    unsigned DialogCode() const override { return TEdit::DialogCode() | dlgcWantAllKeys; }
};

}  // namespace

// An edit in progress is cancelled, so its text is not applied.
void TTreeView::SetReadOnly(bool Value) {
    FReadOnly = Value;
    if (Value && FEditNode) EndEditing(true);
}

TEdit* TTreeView::EditBox() const { return FEditNode ? FEditBox : nullptr; }

// Refuses while another edit is open, and returns true only when the box is shown.
bool TTreeView::EditText(TTreeNode* Node) {
    if (!Node || FReadOnly || FEditNode || Node->TreeView() != this) return false;
    bool allow = true;
    if (OnEditing) OnEditing(this, Node, allow);
    if (!allow) return false;
    // The node has to be on a row before its rectangle is read. If a parent's expansion was
    // refused, the rectangle is empty and the edit does not start.
    Node->MakeVisible();
    const TRect r = Node->DisplayRect(true);
    if (r.Right <= r.Left) return false;
    if (!FEditBox) {
        FEditBox = rtl::Create<TTreeEditBox>(this);
        FEditBox->SetParent(this);
        FEditBox->OnKeyDown = [this](TObject*, Word& Key, TShiftState) {
            if (Key == VK_RETURN || Key == VK_ESCAPE) {
                const bool cancel = Key == VK_ESCAPE;
                // The key is used up here, so that it has no further effect once the box is
                // closed.
                Key = 0;
                EndEditing(cancel);
            }
        };
        // Leaving the box by any other way, such as a click elsewhere, keeps the text.
        FEditBox->OnExit = [this](TObject*) { EndEditing(false); };
    }
    FEditNode = Node;
    // The box reaches to the right edge but is at least 60 wide: with a client width of 200, a
    // text at 30 gets 170 and one at 180 gets 60.
    FEditBox->SetBounds(r.Left - 2, r.Top - 1, std::max(60, ClientWidth() - r.Left), r.Bottom - r.Top + 4);
    FEditBox->SetText(Node->Text());
    FEditBox->SetVisible(true);
    if (CanFocus()) FEditBox->SetFocus();
    FEditBox->SelectAll();
    return true;
}

// Hiding the box or moving the focus can raise its exit event, which calls this method again.
// FEnding and the cleared FEditNode make that second call return at once.
void TTreeView::EndEditing(bool Cancel) {
    if (!FEditNode || FEnding) return;
    FEnding = true;
    // Kept in a field rather than a local variable so that NodeGoing can clear it when a handler
    // deletes the node.
    FEndingNode = FEditNode;
    std::string text = FEditBox->Text();
    FEditNode = nullptr;
    // the box is kept for the next edit: it may be the one whose key ended this one
    FEditBox->SetVisible(false);
    if (Focused() || (FEditBox->Focused() && CanFocus())) SetFocus();
    if (!Cancel) {
        if (OnEdited) OnEdited(this, FEndingNode, text);
        // the handler may have rebuilt the tree: the node takes the text only while it is still there
        if (FEndingNode) FEndingNode->SetText(text);
    }
    FEndingNode = nullptr;
    FEnding = false;
}

// The nodes are freed here, while the rest of the view still exists. FDestroying is set first, so
// that no call made meanwhile scrolls, repaints or runs the deletion handler.
TTreeView::~TTreeView() {
    FDestroying = true;
    FEditNode = nullptr;
    FSelected = nullptr;
    FCurrent = nullptr;
    FItems.reset();
}

// A handler may supply a node of a derived class; the tree takes ownership of whatever is
// returned.
std::unique_ptr<TTreeNode> TTreeView::CreateNode() {
    if (OnCreateNode) return OnCreateNode(FItems.get());
    return std::make_unique<TTreeNode>(FItems.get());
}

// The rows are marked stale even during an update, since a handler may ask for them before it
// ends. Only the scrolling and the repaint wait.
void TTreeView::NodesChanged() {
    FRowsValid = false;
    if (!FItems || FDestroying) return;
    // while the nodes are being updated the scroll range is settled once, at the end
    if (FItems->FUpdateCount > 0) return;
    ClampScroll();
    Invalidate();
}

// Each pointer the view holds to the node is dropped before the deletion handler runs. The
// selection is simply emptied: it passes to no other node and raises no change event.
void TTreeView::NodeGoing(TTreeNode* Node) {
    if (FPressedNode == Node) FPressedNode = nullptr;
    if (FEndingNode == Node) FEndingNode = nullptr;
    if (FEditNode == Node) {
        // Cleared before the box is hidden, so that the box's exit event finds no edit to finish
        // and the text is dropped.
        FEditNode = nullptr;
        if (FEditBox) FEditBox->SetVisible(false);
    }
    if (FSelected == Node) FSelected = nullptr;
    if (FCurrent == Node) FCurrent = nullptr;
    if (!FDestroying) Delete(Node);
}

void TTreeView::Delete(TTreeNode* Node) {
    if (OnDeletion) OnDeletion(this, Node);
}

// Without a handler the change is allowed. CanExpand and CanCollapse follow the same pattern.
bool TTreeView::CanChange(TTreeNode* Node) {
    bool allow = true;
    if (OnChanging) OnChanging(this, Node, allow);
    return allow;
}

void TTreeView::Change(TTreeNode* Node) {
    if (OnChange) OnChange(this, Node);
}

bool TTreeView::CanExpand(TTreeNode* Node) {
    bool allow = true;
    if (OnExpanding) OnExpanding(this, Node, allow);
    return allow;
}

bool TTreeView::CanCollapse(TTreeNode* Node) {
    bool allow = true;
    if (OnCollapsing) OnCollapsing(this, Node, allow);
    return allow;
}

// Selecting the selected node again only brings it into view and raises no events.
void TTreeView::SetSelected(TTreeNode* Value) {
    if (Value == FSelected) {
        if (Value) Value->MakeVisible();
        return;
    }
    if (!CanChange(Value)) return;
    FSelected = Value;
    // Clearing the selection leaves FCurrent in place, so the keyboard can go on from the node
    // last selected.
    if (Value) {
        FCurrent = Value;
        Value->MakeVisible();
    }
    Invalidate();
    Change(Value);
}

// The selected node comes first, then the one last focused if no collapsed parent hides it, then
// the top row. An empty tree gives nullptr.
TTreeNode* TTreeView::FocusedNode() const {
    if (FSelected) return FSelected;
    if (FCurrent && FCurrent->IsVisible()) return FCurrent;
    return TopItem();
}

// The scroll position can lie past the last row until the next clamp, for instance while an update
// is open, hence the check.
TTreeNode* TTreeView::TopItem() const {
    const std::vector<TTreeNode*>& rows = Rows();
    return FTopRow < static_cast<int>(rows.size()) ? rows[static_cast<size_t>(FTopRow)] : nullptr;
}

// The node comes to the top only as far as the range allows: with 20 rows of which 8 fit, the top
// row goes no further than 12, even for row 15.
void TTreeView::SetTopItem(TTreeNode* Value) {
    if (!Value) return;
    Value->ExpandParents();
    int row = RowOf(Value);
    if (row < 0) return;
    FTopRow = row;
    ClampScroll();
    Invalidate();
}

void TTreeView::FullExpand() {
    for (TTreeNode* n = FItems->GetFirstNode(); n; n = n->getNextSibling()) n->Expand(true);
}

void TTreeView::FullCollapse() {
    for (TTreeNode* n = FItems->GetFirstNode(); n; n = n->getNextSibling()) n->Collapse(true);
}

// The sort is stable, so nodes that compare equal keep their order. A compare handler replaces the
// text comparison altogether; a negative result puts the first node ahead.
void TTreeView::SortNodes(std::vector<std::unique_ptr<TTreeNode>>& Nodes, bool Recurse) {
    auto less = [this](const std::unique_ptr<TTreeNode>& a, const std::unique_ptr<TTreeNode>& b) {
        int result = 0;
        if (OnCompare)
            OnCompare(this, a.get(), b.get(), 0, result);
        else
            result = rtl::AnsiCompareText(a->FText, b->FText);
        return result < 0;
    };
    std::stable_sort(Nodes.begin(), Nodes.end(), less);
    // The sort moved the nodes, so the hints are set to the new places and the next Index() needs
    // no search.
    for (size_t i = 0; i < Nodes.size(); ++i) Nodes[i]->FIndexHint = i;
    if (Recurse)
        for (auto& n : Nodes) SortNodes(n->FChildren, true);
}

bool TTreeView::AlphaSort(bool ARecurse) {
    SortNodes(FItems->FRoots, ARecurse);
    FItems->Changed();
    return true;
}

void TTreeView::SetSortType(TSortType Value) {
    if (Value == FSortType) return;
    FSortType = Value;
    SortIfNeeded();
}

// Sorts every level, and is called after each added node and each changed text. The other sort
// types leave the order alone until AlphaSort is called.
void TTreeView::SortIfNeeded() {
    if (FSortType == stText || FSortType == stBoth) AlphaSort(true);
}

void TTreeView::SetIndent(int Value) {
    FIndent = std::max(0, Value);
    Invalidate();
}

void TTreeView::SetShowButtons(bool Value) {
    FShowButtons = Value;
    Invalidate();
}

void TTreeView::SetShowLines(bool Value) {
    FShowLines = Value;
    Invalidate();
}

void TTreeView::SetShowRoot(bool Value) {
    FShowRoot = Value;
    Invalidate();
}

void TTreeView::SetRowSelect(bool Value) {
    FRowSelect = Value;
    Invalidate();
}

void TTreeView::SetHideSelection(bool Value) {
    FHideSelection = Value;
    Invalidate();
}

void TTreeView::SetBorderStyle(TBorderStyle Value) {
    FBorderStyle = Value;
    Invalidate();
}

// --- rows and scrolling --------------------------------------------------------------------------

int TTreeView::RowHeight() const {
    // A height that was set wins over the font's. Otherwise a text height of 13 gives the least
    // value of 16, and one of 20 gives 22. The result is above 0, which the divisions by it rely
    // on.
    if (FItemHeight > 0) return FItemHeight;
    return std::max(16, Canvas()->TextHeight("Wg") + 2);
}

void TTreeView::SetItemHeight(int Value) {
    if (Value == FItemHeight) return;
    // Zero or less brings back the height taken from the font.
    FItemHeight = std::max(0, Value);
    Invalidate();
}

// Counts rows that fit in full: a height of 97 with a border of 2 and rows of 16 gives 93 / 16,
// that is 5.
int TTreeView::VisibleRowCount() const {
    return std::max(0, (Height() - 2 * Border()) / RowHeight());
}

const std::vector<TTreeNode*>& TTreeView::Rows() const {
    if (!FRowsValid) {
        FRows.clear();
        for (TTreeNode* n = FItems->GetFirstNode(); n; n = n->GetNextVisible()) FRows.push_back(n);
        FRowsValid = true;
        // Tells ContentWidth that the set of rows may differ, so its remembered result no longer
        // holds.
        ++FRowsStamp;
    }
    return FRows;
}

// A copy, so that the caller's list keeps its order and size when nodes open or close meanwhile.
std::vector<TTreeNode*> TTreeView::VisibleNodes() const {
    return Rows();
}

// Gives -1 for nullptr and for a node in a collapsed branch.
int TTreeView::RowOf(const TTreeNode* Node) const {
    if (!Node || !Node->IsVisible()) return -1;
    const std::vector<TTreeNode*>& rows = Rows();
    auto it = std::find(rows.begin(), rows.end(), Node);
    return it == rows.end() ? -1 : static_cast<int>(it - rows.begin());
}

int TTreeView::ImageSpace() const {
    return FImages ? FImages->Width() + 2 : 0;
}

// A node whose state index names no picture takes no room for one. ImageSpace differs: it is kept
// on each row as soon as there is an image list.
int TTreeView::StateSpace(const TTreeNode* Node) const {
    const int index = Node->StateIndex();
    return FStateImages && index >= 0 && index < FStateImages->Count() ? FStateImages->Width() + 2 : 0;
}

// With roots shown, a node at level 2 stands three slots in: a border of 2 and an indent of 19
// give 2 + 57 + 2 = 61 when not scrolled sideways.
int TTreeView::NodeLeft(const TTreeNode* Node) const {
    int indentSlots = Node->Level() + (FShowRoot ? 1 : 0);
    return Border() + indentSlots * FIndent + 2 - FHorzPos;
}

// The button has the slot just left of the node: for a node at 61 and an indent of 19, X from 42
// to 60. Roots have no such slot unless FShowRoot is set.
bool TTreeView::OnButton(const TTreeNode* Node, int X) const {
    if (!FShowButtons || !Node->HasChildren() || (!FShowRoot && !Node->FParent)) return false;
    int left = NodeLeft(Node) - FIndent;
    return X >= left && X < left + FIndent;
}

// With a border of 2, rows of 16 and row 3 on top, Y = 40 gives 3 + 38 / 16 = 5. The check against
// the border comes first, because a small negative difference would round to 0 and hit the top
// row.
TTreeNode* TTreeView::GetNodeAt(int X, int Y) const {
    if (Y < Border() || Y >= Height() - Border()) return nullptr;
    int row = FTopRow + (Y - Border()) / RowHeight();
    const std::vector<TTreeNode*>& rows = Rows();
    if (row < 0 || row >= static_cast<int>(rows.size())) return nullptr;
    (void)X;  // the whole row belongs to its node
    return rows[static_cast<size_t>(row)];
}

int TTreeView::ContentWidth() const {
    const std::vector<TTreeNode*>& rows = Rows();
    if (rows.empty()) return Border();
    // the scroll range is asked after every change: each text is measured once per font
    const QFont font = ToQFont(*Canvas()->Font());
    const std::string key = font.key().toStdString();
    // Holds what the result depends on besides the measured texts themselves. While nothing in it
    // has changed, the last widest value is returned without a walk over the rows.
    TWidestOf of{FRowsStamp, FTextsStamp, key, FIndent, Border(), ImageSpace(),
                 FStateImages ? FStateImages->Width() : 0, FStateImages ? FStateImages->Count() : 0, FShowRoot};
    if (FWidest >= 0 && of == FWidestOf) return FWidest + Border();
    // Raising the stamp makes the widths stored in the nodes stale at once, without visiting them.
    // The first measure raises it to 1, which leaves 0 to mean not measured.
    if (FMeasureStamp == 0 || key != FMeasureFont) {
        FMeasureFont = key;
        ++FMeasureStamp;
        FWidths.clear();
    }
    // texts of nodes long gone are let go; counting every node here would walk the whole tree
    // at each node added. The bound follows the most rows shown since, so that a tree cleared
    // and filled again with the same texts (fewer rows for a moment) keeps its measures.
    FWidthsRows = std::max(FWidthsRows, rows.size());
    // With at most 100 rows shown so far, the table is emptied once it holds more than 1224 texts.
    if (FWidths.size() > 2 * FWidthsRows + 1024) {
        FWidths.clear();
        FWidthsRows = rows.size();
    }
    std::unique_ptr<QFontMetrics> metrics;
    int widest = 0;
    for (TTreeNode* n : rows) {
        if (n->FWidthStamp != FMeasureStamp) {
            // Nodes with equal texts share one measurement through the table.
            auto known = FWidths.find(n->FText);
            if (known != FWidths.end()) {
                n->FTextWidth = known->second;
            } else {
                // The metrics are built only when a text is missing from the table, and then serve
                // the rest of the walk.
                if (!metrics) {
                    n->FTextWidth = Canvas()->TextWidth(n->FText);  // fails as it should without a toolkit
                    metrics = std::make_unique<QFontMetrics>(font);
                } else {
                    n->FTextWidth = metrics->horizontalAdvance(ToQ(n->FText));
                }
                FWidths.emplace(n->FText, n->FTextWidth);
            }
            n->FWidthStamp = FMeasureStamp;
        }
        // NodeLeft takes the scroll position off: the widest is the same at any position
        widest = std::max(widest, NodeLeft(n) + StateSpace(n) + ImageSpace() + FHorzPos + n->FTextWidth + 4);
    }
    FWidestOf = std::move(of);
    FWidest = widest;
    return widest + Border();
}

// Counted in rows, while the horizontal range is in pixels.
int TTreeView::VertScrollRange() const {
    return std::max(0, static_cast<int>(Rows().size()) - VisibleRowCount());
}

int TTreeView::HorzScrollRange() const {
    // Content 300 wide in a view of 121 with a border of 2 leaves 300 - 119 = 181 to scroll.
    return std::max(0, ContentWidth() - (Width() - Border()));
}

// Neither range is below 0, as std::clamp needs its lower bound not to exceed the upper one.
void TTreeView::ClampScroll() {
    FTopRow = std::clamp(FTopRow, 0, VertScrollRange());
    FHorzPos = std::clamp(FHorzPos, 0, HorzScrollRange());
}

// Scrolls no further than needed: with 5 rows from row 0, row 7 moves the top to 3, so that rows 3
// to 7 show. A node without a row changes nothing.
void TTreeView::ScrollIntoView(TTreeNode* Node) {
    int row = RowOf(Node);
    if (row < 0) return;
    // A view too low for a full row counts as one row, which puts the node's row at the top.
    int rows = std::max(1, VisibleRowCount());
    if (row < FTopRow)
        FTopRow = row;
    else if (row >= FTopRow + rows)
        FTopRow = row - rows + 1;
    ClampScroll();
    Invalidate();
}

void TTreeView::Scroll(bool Horizontal, WPARAM Code, int Position) {
    // A reference to the field itself, so one switch serves both directions. The cases may
    // overshoot, and ClampScroll brings the value back into range.
    int& pos = Horizontal ? FHorzPos : FTopRow;
    int line = Horizontal ? 10 : 1;
    int page = Horizontal ? std::max(1, Width() - 2 * Border()) : std::max(1, VisibleRowCount());
    switch (Code) {
        case SB_LINEUP:
            pos -= line;
            break;
        case SB_LINEDOWN:
            pos += line;
            break;
        case SB_PAGEUP:
            pos -= page;
            break;
        case SB_PAGEDOWN:
            pos += page;
            break;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK:
            pos = Position;
            break;
        case SB_TOP:
            pos = 0;
            break;
        case SB_BOTTOM:
            pos = Horizontal ? HorzScrollRange() : VertScrollRange();
            break;
        default:
            return;
    }
    ClampScroll();
    Invalidate();
}

void TTreeView::WndProc(TMessage& Message) {
    if (Message.Msg == WM_VSCROLL || Message.Msg == WM_HSCROLL) {
        // The low word is the scroll code and the high word the position: 0x00070005 means code 5
        // at position 7. A position sent this way cannot exceed 65535.
        int position = static_cast<int>((Message.WParam >> 16) & 0xFFFF);
        Scroll(Message.Msg == WM_HSCROLL, Message.WParam & 0xFFFF, position);
        Message.Result = 0;
        return;
    }
    TCustomControl::WndProc(Message);
}

void TTreeView::SetImages(TCustomImageList* Value) {
    if (Value == FImages) return;
    // One list may serve both as images and as state images. Its notification is given up only
    // when the other property does not use it.
    if (FImages && FImages != FStateImages) RemoveFreeNotification(FImages);
    FImages = Value;
    if (Value) FreeNotification(Value);
    Invalidate();
}

void TTreeView::SetStateImages(TCustomImageList* Value) {
    if (Value == FStateImages) return;
    if (FStateImages && FStateImages != FImages) RemoveFreeNotification(FStateImages);
    FStateImages = Value;
    if (Value) FreeNotification(Value);
    Invalidate();
}

void TTreeView::Notification(TComponent* AComponent, rtl::TOperation Operation) {
    TCustomControl::Notification(AComponent, Operation);
    if (Operation != rtl::opRemove) return;
    // Both fields are tested, since the same list may stand in both.
    if (AComponent == static_cast<TComponent*>(FImages)) FImages = nullptr;
    if (AComponent == static_cast<TComponent*>(FStateImages)) FStateImages = nullptr;
}

// A larger view has less to scroll, so the old position may now be out of range.
void TTreeView::Resize() {
    ClampScroll();
    Invalidate();
    TCustomControl::Resize();
}

// --- the user ------------------------------------------------------------------------------------

void TTreeView::CNNotify(TTVNotify& Notify) {
    // A result that is already set stops the drag here, before any state changes.
    if (Notify.Code != tvnBeginDrag || Notify.Result != 0) return;
    TTreeNode* node = Notify.Node ? Notify.Node : FItems->GetNode(Notify.ItemId);
    // Stays set until the left button is released, which keeps MouseMove from starting a second
    // drag.
    FDragging = true;
    if (OnStartDrag) OnStartDrag(this, node);
    // in automatic mode the node's drag may go to other controls
    if (TDragEvents* events = FindDragEvents(this); events && events->DragMode == dmAutomatic) BeginDrag(this);
}

unsigned TTreeView::GetHitTestInfoAt(int X, int Y) const {
    TTreeNode* node = GetNodeAt(X, Y);
    if (!node) return htNowhere;
    // The button lies within the indent, so it has to be tested before the indent is.
    if (OnButton(node, X)) return htOnButton;
    const int left = NodeLeft(node);
    if (X < left) return htOnIndent;
    if (X < node->DisplayRect(true).Right) return htOnItem;
    return htOnRight;
}

void TTreeView::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (CanFocus() && !Focused()) SetFocus();
    TTreeNode* node = GetNodeAt(X, Y);
    // A click on the button opens or closes the node without selecting it.
    if (node && Button == mbLeft && OnButton(node, X)) {
        node->SetExpanded(!node->Expanded());
    } else if (node && (Button == mbLeft || Button == mbRight) &&
               (FRowSelect || (X >= NodeLeft(node) && X < node->DisplayRect(true).Right))) {
        SetSelected(node);
        // The right button selects too, but only a left press is remembered as the possible start
        // of a drag.
        if (Button == mbLeft) {
            FPressedNode = node;
            FPressX = X;
            FPressY = Y;
        }
    }
    TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TTreeView::MouseMove(TShiftState Shift, int X, int Y) {
    if (FPressedNode && !FDragging && (Shift & ssLeft) &&
        (std::abs(X - FPressX) >= DragThreshold || std::abs(Y - FPressY) >= DragThreshold)) {
        // Reached once the pointer has moved 5 pixels or more along either axis from the press.
        TTVNotify notify;
        notify.Code = tvnBeginDrag;
        notify.Node = FPressedNode;
        notify.ItemId = FPressedNode->ItemId();
        // Cleared before the drag is announced, so one press starts one drag at most.
        FPressedNode = nullptr;
        CNNotify(notify);
    }
    TCustomControl::MouseMove(Shift, X, Y);
    // Tips are asked for only while no mouse button is down, and shown only when the message is
    // answered with 1 and a text.
    if (FToolTips && !(Shift & (ssLeft | ssRight | ssMiddle))) {
        TToolTipText tip;
        tip.Cursor = ClientToScreen(TPoint{X, Y});
        tip.Margins = Rect(4, 2, 4, 2);
        if (Perform(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&tip)) == 1 && !tip.Text.empty() && FView)
            QToolTip::showText(QPoint(tip.Moved ? tip.Position.X : tip.Cursor.X,
                                      tip.Moved ? tip.Position.Y : tip.Cursor.Y),
                               ToQ(tip.Text), FView);
    }
}

void TTreeView::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (Button == mbLeft) {
        FPressedNode = nullptr;
        FDragging = false;
    }
    TCustomControl::MouseUp(Button, Shift, X, Y);
}

void TTreeView::DblClick() {
    TCustomControl::DblClick();
    if (FSelected && FSelected->HasChildren()) FSelected->SetExpanded(!FSelected->Expanded());
}

void TTreeView::KeyDown(Word& Key, TShiftState Shift) {
    TCustomControl::KeyDown(Key, Shift);
    // The base class has run first and may have used the key up.
    if (Key == 0) return;
    if (Key == VK_F2 && Shift == 0) {
        // The key is taken only if the edit really starts.
        if (EditText(FSelected)) Key = 0;
        return;
    }
    std::vector<TTreeNode*> rows = VisibleNodes();
    if (rows.empty()) return;
    // the keys start from the focused node, selected or not
    TTreeNode* current = FocusedNode();
    // With no current row, -1 lets both Up and Down land on the first row.
    int row = current ? RowOf(current) : -1;
    int last = static_cast<int>(rows.size()) - 1;
    // One row less than fits, so that a row of the old page stays in view: 5 visible rows move by
    // 4.
    int page = std::max(1, VisibleRowCount() - 1);
    TTreeNode* target = nullptr;
    switch (Key) {
        case VK_UP:
            target = rows[static_cast<size_t>(std::max(0, row - 1))];
            break;
        case VK_DOWN:
            target = rows[static_cast<size_t>(std::min(last, row + 1))];
            break;
        case VK_HOME:
            target = rows.front();
            break;
        case VK_END:
            target = rows.back();
            break;
        case VK_PRIOR:
            target = rows[static_cast<size_t>(std::max(0, row - page))];
            break;
        case VK_NEXT:
            target = rows[static_cast<size_t>(std::min(last, std::max(0, row + page)))];
            break;
        case VK_SPACE:
            // selects the focused node when nothing is; otherwise Space is the page's
            if (!current || current == FSelected) return;
            target = current;
            break;
        case VK_LEFT:
            if (!current) return;
            // The first press closes an open node, the next goes to its parent. On a closed root
            // there is no target, yet the key still counts as used.
            if (current->Expanded())
                current->SetExpanded(false);
            else
                target = current->Parent();
            break;
        case VK_RIGHT:
            if (!current) return;
            // The first press opens the node, the next goes to its first child. A node without
            // children stays as it is.
            if (!current->Expanded())
                current->SetExpanded(true);
            else
                target = current->getFirstChild();
            break;
        case VK_ADD:
        case VK_OEM_PLUS:
            if (current) current->SetExpanded(true);
            break;
        case VK_SUBTRACT:
        case VK_OEM_MINUS:
            if (current) current->SetExpanded(false);
            break;
        default:
            // Other keys leave here with Key unchanged, so they are not marked as used.
            return;
    }
    Key = 0;
    if (target) SetSelected(target);
}

// --- drawing -------------------------------------------------------------------------------------

namespace {

// An image list's picture is masked by its see-through colour (its bottom-left pixel).
void SeeThrough(TBitmap& Image) {
    const TColor clear = Image.TransparentColor();
    // Without a see-through colour the picture stays solid.
    if (clear == clNone) return;
    QImage& pixels = Image.Data().Image;
    // The loop below reads each pixel as a 32-bit value with alpha, so the picture must be in that
    // format first.
    pixels = pixels.convertToFormat(QImage::Format_ARGB32);
    // The alpha byte is masked off on both sides, so that only the colour is compared. A match
    // becomes 0, which is fully transparent.
    const QRgb key = ToQColor(clear).rgb() & 0xFFFFFF;
    for (int y = 0; y < pixels.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(pixels.scanLine(y));
        for (int x = 0; x < pixels.width(); ++x)
            if ((line[x] & 0xFFFFFF) == key) line[x] = 0;
    }
}

}  // namespace

void TTreeView::Paint() {
    TCanvas* c = Canvas();
    c->Font()->Assign(Font());
    c->Brush()->SetColor(Color());
    c->FillRect(ClientRect());
    const int rowHeight = RowHeight();
    const bool showSelection = Focused() || !FHideSelection;
    // The focus frame appears only while the view has the focus, and on the node from which the
    // keys would start.
    const TTreeNode* focusNode = Focused() ? FocusedNode() : nullptr;
    std::vector<TTreeNode*> rows = VisibleNodes();
    for (int row = FTopRow; row < static_cast<int>(rows.size()); ++row) {
        TTreeNode* node = rows[static_cast<size_t>(row)];
        int top = Border() + (row - FTopRow) * rowHeight;
        // A last row that fits only in part is still drawn; the loop ends at the first one wholly
        // below the view.
        if (top >= Height() - Border()) break;
        int left = NodeLeft(node);
        int mid = top + rowHeight / 2;
        if (FShowLines) {
            c->Pen()->SetColor(clGray);
            int lineX = left - FIndent / 2;
            if (FShowRoot || node->Parent()) {
                c->MoveTo(lineX, mid);
                c->LineTo(left - 2, mid);
                c->MoveTo(lineX, top);
                // The line runs on to the next row when a sibling follows, and ends at the middle
                // of the row for the last one.
                c->LineTo(lineX, node->getNextSibling() ? top + rowHeight : mid);
            }
        }
        // Asking about the middle of the slot tells whether the node has a button at all, by the
        // same rule that the mouse uses. An indent of 0 leaves no slot and so no button.
        if (OnButton(node, left - FIndent / 2)) {
            // Half of 9 rounds down to 4, so the box covers 4 pixels on each side of its middle
            // one.
            int bx = left - FIndent / 2 - ButtonSize / 2, by = mid - ButtonSize / 2;
            c->Pen()->SetColor(clGray);
            c->Brush()->SetColor(clWindow);
            c->Rectangle(bx, by, bx + ButtonSize, by + ButtonSize);
            c->Pen()->SetColor(clWindowText);
            c->MoveTo(bx + 2, mid);
            c->LineTo(bx + ButtonSize - 2, mid);
            // The upright stroke turns the minus into a plus for a closed node.
            if (!node->Expanded()) {
                c->MoveTo(bx + ButtonSize / 2, by + 2);
                c->LineTo(bx + ButtonSize / 2, by + ButtonSize - 2);
            }
        }
        // the state picture stands before the picture, as on the platform
        if (const int space = StateSpace(node)) {
            TBitmap image;
            if (FStateImages->GetBitmap(node->StateIndex(), &image))
                c->Draw(left, top + (rowHeight - FStateImages->Height()) / 2, &image);
            left += space;
        }
        const int index = node->ImageIndex();
        if (FImages && index >= 0 && index < FImages->Count()) {
            TBitmap image;
            if (FImages->GetBitmap(index, &image)) {
                // the cut look: the picture faded halfway into the background
                if (node->Cut()) {
                    const TColor back = ColorToRGB(Color());
                    for (int y = 0; y < image.Height(); ++y)
                        for (int x = 0; x < image.Width(); ++x) {
                            const TColor p = image.Pixel(x, y);
                            // Averages one colour channel in its place: 200 over a background of
                            // 100 gives 150. The average stays within 255, so nothing spills into
                            // the next channel.
                            auto mix = [&](int shift) {
                                return ((((p >> shift) & 0xFF) + ((back >> shift) & 0xFF)) / 2) << shift;
                            };
                            image.SetPixel(x, y, static_cast<TColor>(mix(0) | mix(8) | mix(16)));
                        }
                }
                c->Draw(left, top + (rowHeight - FImages->Height()) / 2, &image);
            }
            // the overlay goes over the picture through its mask, so that the picture shows round it
            const int overlay = FImages->OverlayImage(node->OverlayIndex());
            if (TBitmap mark; overlay >= 0 && FImages->GetBitmap(overlay, &mark)) {
                SeeThrough(mark);
                c->Draw(left, top + (rowHeight - FImages->Height()) / 2, &mark);
            }
        }
        // Added even when the node has no picture, so that texts at one level line up.
        left += ImageSpace();
        TRect text = FRowSelect
                         ? Rect(Border(), top, Width() - Border(), top + rowHeight)
                         : Rect(left, top, left + c->TextWidth(node->Text()) + 4, top + rowHeight);
        const bool highlight = node == FSelected && showSelection;
        c->Brush()->SetColor(highlight ? clHighlight : Color());
        c->Font()->SetColor(highlight ? clHighlightText : node->Cut() ? clGrayText : Font()->Color());
        c->Font()->SetStyle(node->Bold() ? (Font()->Style() | fsBold) : Font()->Style());
        c->FillRect(text);
        TRect inner = Rect(left + 2, top, text.Right, top + rowHeight);
        // The background is already filled, so the text is drawn with a clear brush. The solid
        // style comes back for the fills of the next row.
        c->Brush()->SetStyle(bsClear);
        c->DrawText(node->Text(), inner, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        c->Brush()->SetStyle(bsSolid);
        if (node == focusNode) c->DrawFocusRect(text);
    }
    // The border is drawn last, over whatever the rows painted at the edges.
    if (FBorderStyle == bsSingle) {
        c->Brush()->SetColor(clBtnShadow);
        c->FrameRect(ClientRect());
    }
    // The last row may have left its own colour or bold style on the canvas. The same font is used
    // later to measure texts, so it must be the plain one again.
    c->Font()->Assign(Font());
}

}  // namespace ui
