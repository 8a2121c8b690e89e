// The tree grid frame of the code lookups: a coded-term search result as a tree of terms, and
// under it a detail area with the selected term's description, code and target code.
#pragma once

#include <string>

#include "platform/rtl/Strings.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/TreeView.h"

namespace zelt {

// One result line of a lookup, as a tree node.
class TLexTreeNode : public ui::TTreeNode {
public:
    using ui::TTreeNode::TTreeNode;
    std::string VUID, Code, CodeSys, CodeIEN, CodeDescription, TargetCodeSys, TargetCode,
        TargetCodeIEN, TargetCodeDescription, ParentIndex, ResultLine;
};

class TTreeGridFrame : public ui::TFrame {
public:
    explicit TTreeGridFrame(rtl::TComponent* AOwner);

    ui::TPanel* pnlTop;
    ui::TStaticText* stTitle;
    ui::TTreeView* tv;
    ui::TPanel* pnlHint;
    ui::TPanel* pnlDesc;
    ui::TPanel* pnlDescText;
    ui::TMemo* mmoDesc;
    ui::TPanel* pnlCode;
    ui::TPanel* pnlCodeSys;
    ui::TMemo* mmoCode;
    ui::TPanel* pnlTarget;
    ui::TPanel* pnlTargetCodeSys;
    ui::TMemo* mmoTargetCode;
    ui::TPanel* pnlSpace;

    TLexTreeNode* SelectedNode() const;
    void SetSelectedNode(TLexTreeNode* Value);
    bool ShowDescription() const { return fShowDesc; }
    void SetShowDescription(bool Value);
    bool ShowCode() const { return fShowCode; }
    void SetShowCode(bool Value);
    bool ShowTargetCode() const { return fShowTargetCode; }
    void SetShowTargetCode(bool Value);
    std::string Title() const { return stTitle->Caption(); }
    void SetTitle(const std::string& Value) { stTitle->SetCaption(Value); }
    int HorizPanelSpace() const { return fHorizPanelSpace; }
    void SetHorizPanelSpace(int Value);
    int VertPanelSpace() const { return fVertPanelSpace; }
    void SetVertPanelSpace(int Value);
    std::string DescTitle() const { return pnlDescText->Caption(); }
    void SetDescTitle(const std::string& Value) { pnlDescText->SetCaption(Value); }
    std::string CodeTitle() const { return pnlCodeSys->Caption(); }
    void SetCodeTitle(const std::string& Value) { pnlCodeSys->SetCaption(Value); }
    std::string TargetTitle() const { return pnlTargetCodeSys->Caption(); }
    void SetTargetTitle(const std::string& Value) { pnlTargetCodeSys->SetCaption(Value); }
    int SeparatorSpace() const { return pnlSpace->Height(); }
    void SetSeparatorSpace(int Value) { pnlSpace->SetHeight(Value); }
    const ui::TMessageHandler& DefTreeViewWndProc() const { return fDefTreeViewWndProc; }
    void SetDefTreeViewWndProc(ui::TMessageHandler Value) { fDefTreeViewWndProc = std::move(Value); }

    // The first node, in tree order, whose text up to its first " *" equals AValue ignoring
    // case; made visible and selected. nullptr when none.
    TLexTreeNode* FindNode(const std::string& AValue);
    void ClearData();
    // Loads the lines of a lookup: piece 2 is the term (lines without one are skipped), piece 9
    // the 1-based index of the parent among the nodes added before.
    void SetColumnTreeModel(const rtl::TStrings* ResultSet);
    // The window procedure a host installs on tv: answers the row tooltips.
    void TreeViewWndProc(ui::TMessage& Message);
    // The text of the tooltip being shown.
    const std::string& HintText() const { return tvHintText; }

protected:
    void FontChanged() override;

private:
    void FillDetail();
    void LayoutDetail();
    int RowHeight(ui::TMemo* Memo) const;

    int fHorizPanelSpace = 0;
    int fVertPanelSpace = 0;
    bool fShowDesc = false;
    bool fShowCode = false;
    bool fShowTargetCode = false;
    std::string tvHintText;
    ui::TMessageHandler fDefTreeViewWndProc;
};

}  // namespace zelt
