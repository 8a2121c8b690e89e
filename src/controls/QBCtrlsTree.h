// The library's tree: nodes that carry whole item strings shown by one piece, IDs built from
// pieces, expanded nodes saved and restored as one string, scroll positions, a drag veto and
// screen-reader captions per node, shortened against the node above.
#pragma once

#include <functional>
#include <string>

#include "controls/QBCtrls.h"
#include "platform/ui/TreeView.h"

namespace zelt {

// Gives a control without a visible label its screen-reader caption in a hidden static text,
// made on first use: owned by the control, 0 x 0, placed on the control's parent and in front.
ui::TStaticText* CaptionComponentFor(ui::TWinControl* Control, ui::TStaticText*& Component);

// The platform's tree with a screen-reader caption.
class TCaptionTreeView : public ui::TTreeView, public IQZDynamicProperty {
public:
    using ui::TTreeView::TTreeView;
    // The tree's own window text; writing also fills the hidden caption.
    const std::string& Caption() const { return ui::TTreeView::Caption(); }
    void SetCaption(const std::string& Value);
    bool SupportsDynamicProperty(int PropertyID) override;
    std::string GetDynamicProperty(int PropertyID) override;
    ui::TStaticText* CaptionComponent() const { return FCaptionComponent; }

private:
    ui::TStaticText* FCaptionComponent = nullptr;  // owned as a component
};

class TQBTreeView;

using TQBDraggingEvent =
    std::function<void(rtl::TObject* Sender, ui::TTreeNode* Node, bool& CanDrag)>;
using TNodeCaptioningEvent = std::function<void(rtl::TObject* Sender, std::string& Caption)>;
using TTVExpandedEvent = ui::TTVExpandedEvent;

class TQBTreeNode : public ui::TTreeNode {
public:
    using ui::TTreeNode::TTreeNode;
    bool Bold() const { return ui::TTreeNode::Bold(); }
    void SetBold(bool Value) { ui::TTreeNode::SetBold(Value); }
    int Tag() const { return FTag; }
    void SetTag(int Value) { FTag = Value; }
    const std::string& StringData() const { return FStringData; }
    // With piece display on, the shown text follows the piece (not written back).
    void SetStringData(const std::string& Value);
    TQBTreeView* TreeView() const;
    const std::string& Text() const { return ui::TTreeNode::Text(); }
    // With piece display on, the text is written into piece NodePiece of StringData too.
    void SetText(const std::string& Value);
    TQBTreeNode* Parent() const { return static_cast<TQBTreeNode*>(ui::TTreeNode::Parent()); }
    // The screen-reader caption: OnNodeCaptioning may change it, ShortNodeCaptions shortens it
    // against the previous sibling.
    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& Value);
    void SetPiece(int PieceNum, const std::string& NewPiece);
    // Parents expanded; scrolled so that the whole row shows.
    void EnsureVisible();

private:
    friend class TQBTreeView;
    bool PieceDisplay() const;
    void ShowPiece();
    int FTag = 0;
    std::string FStringData;
    std::string FCaption;
};

class TQBTreeView : public TCaptionTreeView {
public:
    explicit TQBTreeView(rtl::TComponent* AOwner);

    char NodeDelim() const { return FDelim; }
    void SetNodeDelim(char Value);
    int NodePiece() const { return FPiece; }
    void SetNodePiece(int Value);
    bool ShortNodeCaptions() const { return FShortNodeCaptions; }
    void SetShortNodeCaptions(bool Value);
    int HorzScrollPos() const { return HorzScrollPosition(); }
    void SetHorzScrollPos(int Value);
    int VertScrollPos() const { return VertScrollPosition(); }
    void SetVertScrollPos(int Value);

    // Piece APiece (NodePiece for the first form) of the node's string, followed, when
    // ParentDelim is not #0 and differs from NodeDelim, by ParentDelim and the parent's ID.
    std::string GetNodeID(ui::TTreeNode* Node, char ParentDelim = '\0') const;
    std::string GetNodeID(ui::TTreeNode* Node, int APiece, char ParentDelim = '\0') const;
    // The first node after StartNode (from the first without one) whose ID equals Value.
    ui::TTreeNode* FindPieceNode(const std::string& Value, char ParentDelim = '\0',
                                 ui::TTreeNode* StartNode = nullptr) const;
    ui::TTreeNode* FindPieceNode(const std::string& Value, int APiece, char ParentDelim = '\0',
                                 ui::TTreeNode* StartNode = nullptr) const;
    // The IDs of the expanded nodes in absolute order, joined by NodeDelim.
    std::string GetExpandedIDStr(int APiece, char ParentDelim = '\0') const;
    // Collapses all, then expands the node of each ID; top item and selection are kept.
    void SetExpandedIDStr(int APiece, const std::string& Value);
    void SetExpandedIDStr(int APiece, char ParentDelim, const std::string& Value);
    // Shows piece NodePiece of every node's string and recomputes every caption.
    void RenameNodes();

    TTVExpandedEvent OnAddition;
    TQBDraggingEvent OnDragging;
    TNodeCaptioningEvent OnNodeCaptioning;

protected:
    std::unique_ptr<ui::TTreeNode> CreateNode() override;
    void CNNotify(ui::TTVNotify& Notify) override;

private:
    char FDelim = '^';
    int FPiece = 0;
    bool FShortNodeCaptions = false;
};

// The name LongName under PrevLongName, without the words the two share at their start.
std::string CalcShortName(const std::string& LongName, const std::string& PrevLongName);

}  // namespace zelt
