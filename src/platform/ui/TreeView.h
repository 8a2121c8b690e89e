// The tree view: nodes in a hierarchy with texts, data and bold states, expanded and collapsed by
// code or by the user, one selected node, scroll positions, sorting, and the begin-drag notice
// that a descendant may refuse.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/ui/Controls.h"
#include "platform/ui/ListView.h"

namespace ui {

class TCustomImageList;

class TTreeView;
class TTreeNodes;

// The native item number of a node: unique within its tree and never reused; 0 is no node.
using HTREEITEM = std::uintptr_t;


enum TNodeAttachMode { naAdd, naAddFirst, naAddChild, naAddChildFirst, naInsert };

class TTreeNode : public TObject {
public:
    explicit TTreeNode(TTreeNodes* AOwner);
    ~TTreeNode() override;

    TTreeNodes* Owner() const { return FOwner; }
    TTreeView* TreeView() const;
    HTREEITEM ItemId() const { return FItemId; }

    const std::string& Text() const { return FText; }
    void SetText(const std::string& Value);
    void* Data() const { return FData; }
    // Another pointer frees the object the node owned.
    void SetData(void* Value);
    // Data that the node owns: freed when the node goes or its data is set again.
    void SetOwnedData(std::unique_ptr<TObject> Value);
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int Value);
    int SelectedIndex() const { return FSelectedIndex; }
    void SetSelectedIndex(int Value);
    // The state and overlay pictures' indexes, -1 for none; told to assistive programs.
    int StateIndex() const { return FStateIndex; }
    void SetStateIndex(int Value);
    int OverlayIndex() const { return FOverlayIndex; }
    void SetOverlayIndex(int Value) { FOverlayIndex = Value; }
    // The bold item state.
    bool Bold() const { return FBold; }
    void SetBold(bool Value);
    // The cut look: text (and picture) dimmed, as for an item that is not in use.
    bool Cut() const { return FCut; }
    void SetCut(bool Value);

    // --- the hierarchy ---
    TTreeNode* Parent() const { return FParent; }
    int Count() const { return static_cast<int>(FChildren.size()); }
    // Raises rtl::EListError outside the children.
    TTreeNode* Item(int Index) const;
    // Children, or the plus button asked for without children (filled when expanded).
    bool HasChildren() const { return !FChildren.empty() || FHasChildren; }
    void SetHasChildren(bool Value);
    int Index() const;
    int Level() const;
    // The place in the whole tree, counted in absolute (depth-first) order from 0.
    int AbsoluteIndex() const;
    TTreeNode* getFirstChild() const {
        return FChildren.empty() ? nullptr : FChildren.front().get();
    }
    TTreeNode* GetLastChild() const { return FChildren.empty() ? nullptr : FChildren.back().get(); }
    TTreeNode* getNextSibling() const;
    TTreeNode* getPrevSibling() const;
    // The next and previous node in absolute order.
    TTreeNode* GetNext() const;
    TTreeNode* GetPrev() const;
    // The next and previous node shown as a row (every parent expanded).
    TTreeNode* GetNextVisible() const;
    TTreeNode* GetPrevVisible() const;
    bool HasAsParent(const TTreeNode* Value) const;

    // --- state ---
    bool Expanded() const { return FExpanded; }
    // Asks OnExpanding or OnCollapsing; a node without children cannot be expanded.
    void SetExpanded(bool Value);
    void Expand(bool Recurse);
    void Collapse(bool Recurse);
    bool Selected() const;
    void SetSelected(bool Value);
    bool Focused() const { return Selected(); }
    // Every parent expanded.
    bool IsVisible() const;
    // Expands the parents and scrolls the row into the view.
    void MakeVisible();
    // The row (or, with TextOnly, the text) in the tree's client area; empty when not a row.
    TRect DisplayRect(bool TextOnly) const;

    void Delete();
    void DeleteChildren();
    // Sorts the children by OnCompare, else by text ignoring case.
    bool AlphaSort(bool ARecurse = false);
    void MoveTo(TTreeNode* Destination, TNodeAttachMode Mode);

private:
    friend class TTreeNodes;
    friend class TTreeView;
    std::vector<std::unique_ptr<TTreeNode>>& Siblings() const;
    void ExpandParents();  // from the top down

    TTreeNodes* FOwner;
    TTreeNode* FParent = nullptr;
    std::vector<std::unique_ptr<TTreeNode>> FChildren;
    mutable size_t FIndexHint = 0;  // where Index found the node last; checked before use
    HTREEITEM FItemId = 0;
    std::string FText;
    void* FData = nullptr;
    std::unique_ptr<TObject> FOwnedData;
    int FImageIndex = -1;
    int FSelectedIndex = -1;
    int FStateIndex = -1;
    int FOverlayIndex = -1;
    bool FBold = false;
    bool FCut = false;
    bool FExpanded = false;
    bool FHasChildren = false;
    bool FDeleting = false;
    // The text's width in the font it was last measured in (the tree's measure stamp).
    mutable int FTextWidth = -1;
    mutable unsigned FWidthStamp = 0;
};

class TTreeNodes {
public:
    explicit TTreeNodes(TTreeView* AOwner);
    ~TTreeNodes();
    TTreeView* Owner() const { return FOwner; }

    // Add: after the last sibling of Sibling (at the top level without one); AddFirst: before the
    // first; AddChild, AddChildFirst: last or first child of Parent (top level without one);
    // Insert: just before Sibling. The node is made by the tree (CreateNode) before it gets S.
    TTreeNode* Add(TTreeNode* Sibling, const std::string& S);
    TTreeNode* AddFirst(TTreeNode* Sibling, const std::string& S);
    TTreeNode* AddChild(TTreeNode* Parent, const std::string& S);
    TTreeNode* AddChildFirst(TTreeNode* Parent, const std::string& S);
    TTreeNode* Insert(TTreeNode* Sibling, const std::string& S);
    TTreeNode* AddObject(TTreeNode* Sibling, const std::string& S, void* Ptr);
    TTreeNode* AddChildObject(TTreeNode* Parent, const std::string& S, void* Ptr);
    void Delete(TTreeNode* Node);
    void Clear();

    // All nodes of the tree.
    int Count() const;
    // The node at an absolute index; raises rtl::EListError outside the nodes.
    TTreeNode* Item(int Index) const;
    TTreeNode* operator[](int Index) const { return Item(Index); }
    TTreeNode* GetFirstNode() const { return FRoots.empty() ? nullptr : FRoots.front().get(); }
    // The node of a native item number, or nullptr.
    TTreeNode* GetNode(HTREEITEM ItemId) const;

    // Repainting (and nothing else) waits for the outermost EndUpdate.
    void BeginUpdate();
    void EndUpdate();
    int UpdateCount() const { return FUpdateCount; }

private:
    friend class TTreeNode;
    friend class TTreeView;
    TTreeNode* AddNode(TTreeNode* Relative, const std::string& S, void* Ptr, TNodeAttachMode Mode);
    void Attach(std::unique_ptr<TTreeNode> Node, TTreeNode* Relative, TNodeAttachMode Mode);
    std::unique_ptr<TTreeNode> Detach(TTreeNode* Node);
    void Going(TTreeNode* Node);
    void Changed();
    // Forgets the absolute order and the rows without telling the view (it is told once later).
    void Forget();
    // Going, then dropped from the end of its list; the caller tells the view.
    void DropLast(std::vector<std::unique_ptr<TTreeNode>>& List);
    const std::vector<TTreeNode*>& Flat() const;

    TTreeView* FOwner;
    std::vector<std::unique_ptr<TTreeNode>> FRoots;
    HTREEITEM FNextId = 1;
    int FUpdateCount = 0;
    mutable std::vector<TTreeNode*> FFlat;  // absolute order, made again after each change
    mutable bool FFlatValid = false;
};

// Notices the tree gives itself through CNNotify; a descendant may answer them.
enum TTVNotifyCode { tvnBeginDrag };
struct TTVNotify {
    TTVNotifyCode Code = tvnBeginDrag;
    TTreeNode* Node = nullptr;  // the item's parameter, when it carries one
    HTREEITEM ItemId = 0;
    LRESULT Result = 0;  // 1 refuses a drag
};

// A tooltip's request for the text of the tool under the cursor: the tree sends WM_NOTIFY with
// lParam pointing to it to its WindowProc while the mouse rests on it; a Result of 1 shows Text.
inline constexpr int TTN_NEEDTEXT = -520;
inline constexpr unsigned TTF_IDISHWND = 1;  // the tool is identified by its window
struct TToolTipText {
    int Code = TTN_NEEDTEXT;
    unsigned Flags = TTF_IDISHWND;
    TPoint Cursor;         // on the screen
    std::string Text;      // the answer
    int MaxWidth = -1;     // -1 while none was set
    TRect Margins;         // what the tip window adds around its text at each side
    bool Moved = false;    // the answer placed the tip window at Position (screen)
    TPoint Position;
};

using TTVChangedEvent = std::function<void(TObject* Sender, TTreeNode* Node)>;
using TTVChangingEvent = std::function<void(TObject* Sender, TTreeNode* Node, bool& AllowChange)>;
using TTVExpandingEvent =
    std::function<void(TObject* Sender, TTreeNode* Node, bool& AllowExpansion)>;
using TTVCollapsingEvent =
    std::function<void(TObject* Sender, TTreeNode* Node, bool& AllowCollapse)>;
using TTVExpandedEvent = std::function<void(TObject* Sender, TTreeNode* Node)>;
using TTVCompareEvent = std::function<void(TObject* Sender, TTreeNode* Node1, TTreeNode* Node2,
                                           int Data, int& Compare)>;
using TTVCreateNodeEvent = std::function<std::unique_ptr<TTreeNode>(TTreeNodes* Owner)>;
using TTVEditingEvent = std::function<void(TObject* Sender, TTreeNode* Node, bool& AllowEdit)>;
// S is the label typed; the handler may change it. The node takes S afterwards.
using TTVEditedEvent = std::function<void(TObject* Sender, TTreeNode* Node, std::string& S)>;
class TEdit;

class TTreeView : public TCustomControl {
public:
    explicit TTreeView(TComponent* AOwner);
    ~TTreeView() override;

    TTreeNodes* Items() const { return FItems.get(); }
    TTreeNode* Selected() const { return FSelected; }
    // Asks OnChanging, then makes the node visible and fires OnChange.
    void SetSelected(TTreeNode* Value);
    // The node the keys move from, drawn with the focus rectangle while the tree has the focus:
    // the selected node, else the last one selected while it is shown, else the top row. A tree
    // reached with nothing selected shows its focus there without selecting anything.
    TTreeNode* FocusedNode() const;
    TTreeNode* TopItem() const;
    void SetTopItem(TTreeNode* Value);
    void FullExpand();
    void FullCollapse();
    bool AlphaSort(bool ARecurse = true);
    TSortType SortType() const { return FSortType; }
    void SetSortType(TSortType Value);

    // --- look ---
    int Indent() const { return FIndent; }
    void SetIndent(int Value);
    bool ShowButtons() const { return FShowButtons; }
    void SetShowButtons(bool Value);
    bool ShowLines() const { return FShowLines; }
    void SetShowLines(bool Value);
    bool ShowRoot() const { return FShowRoot; }
    void SetShowRoot(bool Value);
    bool RowSelect() const { return FRowSelect; }
    void SetRowSelect(bool Value);
    bool HotTrack() const { return FHotTrack; }
    void SetHotTrack(bool Value) { FHotTrack = Value; }
    bool HideSelection() const { return FHideSelection; }
    void SetHideSelection(bool Value);
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value);
    // Editing a node's label in place (F2 on the selected node; never in a read-only tree):
    // Enter or leaving the box keeps the text, Escape drops it.
    bool EditText(TTreeNode* Node);
    void EndEditing(bool Cancel);
    bool IsEditing() const { return FEditNode != nullptr; }
    // The box while editing, nullptr otherwise.
    TEdit* EditBox() const;
    bool ToolTips() const { return FToolTips; }
    void SetToolTips(bool Value) { FToolTips = Value; }
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle Value);
    // The image lists of the nodes' pictures and state pictures; cleared when a list goes.
    TCustomImageList* Images() const { return FImages; }
    void SetImages(TCustomImageList* Value);
    TCustomImageList* StateImages() const { return FStateImages; }
    void SetStateImages(TCustomImageList* Value);

    // --- rows and scrolling ---
    int RowHeight() const;
    // A row height of the owner's choice; 0 follows the font.
    void SetItemHeight(int Value);
    // Rows shown whole in the client area.
    int VisibleRowCount() const;
    // Every node shown as a row, top to bottom.
    std::vector<TTreeNode*> VisibleNodes() const;
    TTreeNode* GetNodeAt(int X, int Y) const;
    // Where a client point lies: on a node's text or picture, on its expand button, in its indent
    // or right of it, or on no row.
    enum THitTest : unsigned { htNowhere = 1, htOnItem = 2, htOnButton = 4, htOnIndent = 8, htOnRight = 16 };
    unsigned GetHitTestInfoAt(int X, int Y) const;
    // The scroll positions: the top row, and the pixels scrolled to the right.
    int VertScrollPosition() const { return FTopRow; }
    int HorzScrollPosition() const { return FHorzPos; }
    int VertScrollRange() const;
    int HorzScrollRange() const;
    unsigned DialogCode() const override { return dlgcWantArrows | dlgcKeyDownFirst; }
    bool Dragging() const { return FDragging; }

    TTVChangedEvent OnChange;
    TTVChangingEvent OnChanging;
    TTVExpandingEvent OnExpanding;
    TTVExpandedEvent OnExpanded;
    TTVCollapsingEvent OnCollapsing;
    TTVExpandedEvent OnCollapsed;
    TTVExpandedEvent OnDeletion;
    TTVCompareEvent OnCompare;
    // The node a drag started on, when the drag was not refused.
    TTVExpandedEvent OnStartDrag;
    // Makes the nodes of a tree that has no class of its own.
    TTVCreateNodeEvent OnCreateNode;
    TTVEditingEvent OnEditing;
    TTVEditedEvent OnEdited;

protected:
    friend class TTreeNode;
    friend class TTreeNodes;
    virtual std::unique_ptr<TTreeNode> CreateNode();
    // The tree's notices; the tree's own handling starts a drag when Result stays 0.
    virtual void CNNotify(TTVNotify& Notify);
    virtual bool CanChange(TTreeNode* Node);
    virtual void Change(TTreeNode* Node);
    virtual bool CanExpand(TTreeNode* Node);
    virtual bool CanCollapse(TTreeNode* Node);
    virtual void Delete(TTreeNode* Node);
    void WndProc(TMessage& Message) override;
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void DblClick() override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void Resize() override;
    void Notification(TComponent* AComponent, rtl::TOperation Operation) override;

private:
    void NodesChanged();
    void NodeGoing(TTreeNode* Node);
    // The rows, made again after a change of the nodes or of an expansion.
    const std::vector<TTreeNode*>& Rows() const;
    int TextWidthOf(const TTreeNode* Node) const;
    void Scroll(bool Horizontal, WPARAM Code, int Position);
    void ClampScroll();
    void ScrollIntoView(TTreeNode* Node);
    int RowOf(const TTreeNode* Node) const;
    int NodeLeft(const TTreeNode* Node) const;
    // Room the picture takes before a node's text: none without an image list.
    int ImageSpace() const;
    // Room the node's state picture takes before its picture: none without one.
    int StateSpace(const TTreeNode* Node) const;
    bool OnButton(const TTreeNode* Node, int X) const;
    int ContentWidth() const;
    int Border() const { return FBorderStyle == bsSingle ? 2 : 0; }
    void SortNodes(std::vector<std::unique_ptr<TTreeNode>>& Nodes, bool Recurse);
    void SortIfNeeded();

    std::unique_ptr<TTreeNodes> FItems;
    TTreeNode* FSelected = nullptr;
    TTreeNode* FCurrent = nullptr;  // the node last selected; kept when the selection is taken away
    int FTopRow = 0;
    int FHorzPos = 0;
    int FIndent = 19;
    bool FShowButtons = true;
    bool FShowLines = true;
    bool FShowRoot = true;
    int FItemHeight = 0;
    bool FRowSelect = false;
    bool FHotTrack = false;
    bool FHideSelection = true;
    bool FReadOnly = false;
    TEdit* FEditBox = nullptr;
    TTreeNode* FEditNode = nullptr;
    TTreeNode* FEndingNode = nullptr;
    bool FEnding = false;
    bool FToolTips = true;
    TBorderStyle FBorderStyle = bsSingle;
    TCustomImageList* FImages = nullptr;
    TCustomImageList* FStateImages = nullptr;
    TSortType FSortType = stNone;
    // The drag the left button may start.
    TTreeNode* FPressedNode = nullptr;
    int FPressX = 0, FPressY = 0;
    bool FDragging = false;
    mutable std::vector<TTreeNode*> FRows;
    mutable bool FRowsValid = false;
    // Text widths are measured once per node and font: a new font gets a new stamp.
    mutable std::string FMeasureFont;
    mutable unsigned FMeasureStamp = 0;
    // Widths by text in that font, so that a tree made again measures nothing twice.
    mutable std::unordered_map<std::string, int> FWidths;
    mutable size_t FWidthsRows = 0;  // the most rows shown since the widths were last let go
    // The widest row, kept until the rows, a text or state picture, or what places the rows
    // changes: a selection asks for it and must not walk every row of a long tree.
    struct TWidestOf {
        unsigned Rows = 0, Texts = 0;
        std::string Font;
        int Indent = 0, Border = 0, Images = 0, StateWidth = 0, StateCount = 0;
        bool ShowRoot = false;
        bool operator==(const TWidestOf&) const = default;
    };
    mutable TWidestOf FWidestOf;
    mutable int FWidest = -1;
    mutable unsigned FRowsStamp = 0;   // a new one each time the rows are made again
    mutable unsigned FTextsStamp = 0;  // a new one when a node's text or state picture changes
};

}  // namespace ui
