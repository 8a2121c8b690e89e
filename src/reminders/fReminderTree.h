// The "Available Reminders" window: the reminder tree with the due date, last occurrence and
// priority of every visible row beside it, sorting by any column, and the reminder actions in its
// menu. It stays on top, follows every change of the reminder lists and reopens where it was left.
#pragma once

#include <string>

#include "foundation/fBase508Form.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/HeaderControl.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/TreeView.h"

namespace zelt {

class TQBListBox;
class TQBMenuItem;
class TQBTreeNode;
class TQBTreeView;

class TfrmReminderTree : public TfrmBase508Form {
public:
    explicit TfrmReminderTree(rtl::TComponent* AOwner);
    ~TfrmReminderTree() override;

    ui::TPanel* pnlTop;
    ui::THeaderControl* hcRem;
    TQBTreeView* tvRem;
    ui::TPanel* pnlTopRight;
    TQBListBox* lbRem;
    ui::TBevel* bvlGap;
    ui::TMainMenu* mmMain;
    TQBMenuItem* memView = nullptr;
    ui::TMenuItem* memAction;
    ui::TMenuItem* memEval;
    ui::TMenuItem* memEvalCat;
    ui::TMenuItem* memEvalAll;
    ui::TMenuItem* memRefresh;
    ui::TMenuItem* mnuCoverSheet;
    ui::TMenuItem* mnuExit;

    int DateColWidth = 70;
    int LastDateColWidth = 89;
    int PriorityColWidth = 43;
    int FSortOrder = -1;
    bool FSortAssending = true;

    void SetFontSize(int NewFontSize);
    // Keeps the window's bounds for its next opening (and the saved sizes).
    void KeepBounds();
    void EnableActions();
    void RemindersChanged(rtl::TObject* Sender);
    void ProcessedRemindersChanged(rtl::TObject* Sender);
    // The rows beside the tree: for the whole tree (nullptr) or below a node just expanded or
    // collapsed.
    void ResetlbItems(ui::TTreeNode* RootNode);
    void LinkTopControls(bool FromTree);
    void SyncTopControls(bool FromTree);
    void Resync(bool FromTree);
    void pnlTopResize(rtl::TObject* Sender = nullptr);
    void hcRemSectionClick(ui::THeaderControl* HeaderControl, ui::THeaderSection* Section);
    void SortNode(ui::TTreeNode* Node);
    std::string SortData(ui::TTreeNode* Node) const;
    // The row of a node, -1 when it has none.
    int RowOf(const ui::TTreeNode* Node) const;

private:
    void FocusTree();
    void lbRemDrawItem(ui::TWinControl* Control, int Index, ui::TRect Rect, ui::TOwnerDrawState State);
    void tvRemChange(rtl::TObject* Sender, ui::TTreeNode* Node);
    void tvRemExpandedOrCollapsed(rtl::TObject* Sender, ui::TTreeNode* Node);
    void tvRemNodeCaptioning(rtl::TObject* Sender, std::string& Caption);
    void memEvalClick(rtl::TObject* Sender);
    void memRefreshClick(rtl::TObject* Sender);

    bool FLinking = false;
    bool FSorting = false;
    bool FUpdating = false;
};

// The one window, or nullptr.
extern TfrmReminderTree* frmReminderTree;
// The window's last bounds while the program runs; 0 until it was first closed.
extern int RemTreeDlgLeft, RemTreeDlgTop, RemTreeDlgWidth, RemTreeDlgHeight;

// Places Frm inside the desktop's work area: at (ALeft, ATop) with the kept size when it fits,
// else at the default (centred when DefX and DefY are 0; DefY is then the form's bottom edge).
void SetReminderFormBounds(ui::TCustomForm* Frm, int DefX, int DefY, int DefW, int DefH, int ALeft, int ATop,
                           int AWidth, int AHeight);

}  // namespace zelt
