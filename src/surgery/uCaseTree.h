// The surgery tab's case tree: the host's case and report lines turned into the tree's lines
// (grouped by date, procedure, surgeon or type), their nodes with pictures and image counts.
#pragma once

#include <memory>
#include <string>

#include "foundation/uConst.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/Strings.h"
#include "surgery/rSurgery.h"

namespace ui {
class TTreeNode;
class TTreeView;
}  // namespace ui

namespace zelt {

class TQBTreeView;

// The tree's pictures are uConst's IMG_SURG_*; its state pictures, of the image state list:
enum : int {
    IMG_SURG_STATE_HAS_IMAGES = 1,
    IMG_SURG_STATE_CHILD_IMAGES = 4,
    IMG_SURG_STATE_IMAGES_UNKNOWN = 5,
    IMG_SURG_STATE_NO_IMAGES = 6,
};

// The record of every case tree node; the node owns it.
struct TCaseTreeObject : rtl::TObject {
    std::string CaseID;
    std::string OperativeProc;
    std::string SurgeryDate;
    std::string Surgeon;
    bool IsNonORProc = false;
    std::string DocID;
    std::string DocDate;
    std::string DocTitle;
    std::string NodeText;
    int ImageCount = 0;
    std::string VisitDate;
    std::string DocWQDate;
    std::string DocHasChildren;
    std::string DocParent;
    std::string Author;
    std::string PkgRef;  // not empty: the node is a report
    std::string Location;
    std::string Status;
    std::string Subject;
    std::string OrderID;
    bool OrderByTitle = false;
};

TCaseTreeObject* CaseTreeObject(const ui::TTreeNode* Node);
std::unique_ptr<TCaseTreeObject> MakeCaseTreeObject(const std::string& x);

// Dest gets the tree's lines: the top node, the group nodes, and the cases and reports (newest
// first unless Ascending). Source is not changed.
void CreateListItemsForCaseTree(rtl::TStrings* Dest, const rtl::TStrings* Source, int Context, bool Ascending,
                                const std::string& GroupBy);
// Adds the lines whose parent is Parent under Node (the top level for nullptr), and their children.
void BuildCaseTree(const rtl::TStrings* CaseList, const std::string& Parent, TQBTreeView* Tree,
                   const TSurgCaseContext& CaseContext, ui::TTreeNode* Node);
// The node's pictures and state picture; a report's images counted into its case.
void SetCaseTreeNodeImagesAndFormatting(ui::TTreeNode* Node, const TSurgCaseContext& CurrentContext);
void SetImageFlag(ui::TTreeNode* Node);
// Deletes the group nodes left without children.
void RemoveParentsWithNoChildren(ui::TTreeView* Tree, const TSurgCaseContext& Context);
void KillCaseTreeObjects(ui::TTreeView* Tree);
void KillCaseTreeNode(ui::TTreeNode* Node);

}  // namespace zelt
