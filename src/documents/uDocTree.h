// The document tree of the notes, consults and discharge-summary tabs: the server's document lines
// turned into root, group and document rows, their icons and captions, the documents that match a
// keyword, and the list-view rows of a selected part of the tree.
#pragma once

#include <memory>
#include <string>

#include "documents/uDNX.h"
#include "foundation/uConst.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/Strings.h"

namespace ui {
class TListView;
class TTreeNode;
class TTreeView;
}  // namespace ui

namespace zelt {

class TQBTreeView;

// The pictures (IMG_*) and the root captions (NC_TV_TEXT) are the shared constants of uConst.
// The caption of a tab's context; '' outside the table.
std::string TreeCaption(int TabIndex, int Context);

// The record each document tree node carries; the node owns it.
struct TDocTreeObject : rtl::TObject {
    std::string DocID;
    std::string DocDate;
    std::string DocTitle;
    std::string NodeText;
    int ImageCount = 0;
    std::string VisitDate;
    std::string DocWQDate;
    std::string DocHasChildren;
    std::string DocParent;
    std::string Author;  // RUR;name
    std::string PkgRef;
    std::string Location;
    std::string Status;
    std::string Subject;
    std::string OrderID;
    bool OrderByTitle = false;
};

// The node's record, nullptr when it has none.
TDocTreeObject* DocTreeObject(const ui::TTreeNode* Node);

// Appends to Dest the tree lines of the context's document lines: documents (moved under their
// groups), the root row and the group rows. Source is not changed.
void CreateListItemsForDocumentTree(rtl::TStrings* Dest, const rtl::TStrings* Source, int Context,
                                    const std::string& GroupBy, bool Ascending, int TabIndex);
// Adds the lines to the tree level by level and empties DocList. A level that places nothing puts
// the lines left at the top level, so no document is dropped.
void BuildDocumentTree2(rtl::TStrings* DocList, TQBTreeView* Tree, const TDNXContext& DNXContext, int TabIndex);
void SetTreeNodeImagesAndFormatting(ui::TTreeNode* Node, const TDNXContext& CurrentContext, int TabIndex);
// A document tree's node opened: interdisciplinary children ("<" among its marks) in order, addenda
// first by date, the others by title or date; and the node's open picture. Every document tab's
// tree takes these two.
void DocTreeNodeExpanded(ui::TTreeNode* Node);
// Closed: its shut picture again.
void DocTreeNodeCollapsed(ui::TTreeNode* Node);
bool ContextMatch(const ui::TTreeNode* ANode, const std::string& AParentID, const TDNXContext& AContext);
bool TextFound(const ui::TTreeNode* ANode, const TDNXContext& CurrentContext);
// Adds to AListView every document from ANode on (its later siblings and all descendants) that
// matches the context, the keyword and the selected group row. MyNodeID is the root row's ID.
void TraverseTree(ui::TTreeView* ATree, ui::TListView* AListView, ui::TTreeNode* ANode,
                  const TDNXContext& AContext, const std::string& MyNodeID);
void AddListViewItem(ui::TTreeNode* ANode, ui::TListView* AListView);
// Deletes group rows without children; in a view filtered by a keyword also those with no
// matching document below them.
void RemoveParentsWithNoChildren(ui::TTreeView* Tree, const TDNXContext& Context);

// The consult and discharge-summary parts of the document tree: how their areas word a line and
// find a consult's order. Each area fills its part at start-up; a tree whose part is not there
// words its lines as notes.
class IDocTreePart {
public:
    virtual ~IDocTreePart() = default;
    virtual std::string DisplayText(const std::string& RawText) = 0;
    virtual std::string ConsultOrderID(int ConsultIEN) { (void)ConsultIEN; return ""; }
};
void SetDocTreePart(int TabIndex, IDocTreePart* Part);  // CT_CONSULTS or CT_DCSUMM

std::unique_ptr<TDocTreeObject> MakeNoteTreeObject(const std::string& x);
std::unique_ptr<TDocTreeObject> MakeDCSummTreeObject(const std::string& x);
std::unique_ptr<TDocTreeObject> MakeConsultsNoteTreeObject(const std::string& x);

void KillDocTreeObjects(ui::TTreeView* TreeView);
void KillDocTreeNode(ui::TTreeNode* ANode);
void ResetDocTreeObjectStrings(TDocTreeObject* AnObject);

}  // namespace zelt
