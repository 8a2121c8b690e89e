/*
 * Turns the host's '^'-separated case and report lines into a flat list of tree lines, and that
 * list into nodes. CreateListItemsForCaseTree fills blanks, links top-level lines to group rows
 * through piece 14 and puts the group and top rows in front; BuildCaseTree then indexes the lines
 * by parent and adds the nodes recursively. A node owns the record parsed from its line and keeps
 * the line itself as string data, from which duplicates and image counts are read later. Pictures
 * have to be set before state marks, because the marks are chosen by picture.
 */
#include "surgery/uCaseTree.h"

#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "controls/QBCtrlsTree.h"
#include "foundation/QBFn.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/TreeView.h"
#include "surgery/uSurgery.h"

namespace zelt {

namespace {

// Follows "ID^caption" on a group or top row: the empty pieces bring "%" to piece 13, and the
// parent ID appended after it becomes piece 14.
const std::string NoGroupMarks = "^^^^^^^^^^^%^";

// Piece 10 becomes PkgRef. Other pieces change meaning with it: piece 6 is the location of a
// report but the non-O.R. flag of a case.
bool IsDocumentLine(const std::string& x) { return !Piece(x, '^', 10).empty(); }

const std::string& StringDataOf(const ui::TTreeNode* Node) {
    return static_cast<const TQBTreeNode*>(Node)->StringData();
}

// The range test relies on the top-level, shut and open group pictures having consecutive numbers.
bool IsGroupImage(int Image) { return Image >= IMG_SURG_TOP_LEVEL && Image <= IMG_SURG_GROUP_OPEN; }

// A case node: its object is no report and no top, group or holder row.
bool IsCaseNode(const ui::TTreeNode* Node) {
    const TCaseTreeObject* obj = CaseTreeObject(Node);
    // rfind with position 0 can match just at the start, so this is a "starts with %" test.
    return obj && obj->PkgRef.empty() && obj->DocHasChildren.rfind('%', 0) != 0;
}

// The case's count: its own (piece 11 of its line) and every report's once, wherever it hangs
// below the case, with Extra counted too when it is not among them.
void RecountCaseImages(ui::TTreeNode* CaseNode, const TCaseTreeObject* Extra) {
    // Not checked for null: callers pass nodes that IsCaseNode accepted, and those have a record.
    TCaseTreeObject* caseObj = CaseTreeObject(CaseNode);
    // Starts from the line's own count and not from ImageCount, which may already hold an earlier
    // total. With 2 in piece 11 and reports of 1 and 3 images the result is 6, however often this
    // runs.
    int count = rtl::StrToIntDef(Piece(StringDataOf(CaseNode), '^', 11), 0);
    std::unordered_set<std::string> counted;
    // GetNext walks on through the whole tree, so the HasAsParent test is what ends the loop after
    // the case's last descendant.
    for (ui::TTreeNode* n = CaseNode->getFirstChild(); n && n != CaseNode->getNextSibling() && n->HasAsParent(CaseNode);
         n = n->GetNext()) {
        const TCaseTreeObject* obj = CaseTreeObject(n);
        if (obj && !obj->PkgRef.empty() && counted.insert(obj->DocID).second) count += obj->ImageCount;
    }
    if (Extra && counted.insert(Extra->DocID).second) count += Extra->ImageCount;
    caseObj->ImageCount = count;
    SetImageFlag(CaseNode);
}

// Pictures and state of one node, without counting its images into the case.
void SetImages(ui::TTreeNode* Node, const TSurgCaseContext& Context) {
    TCaseTreeObject* obj = CaseTreeObject(Node);
    if (!obj) return;
    const std::string& title = obj->DocTitle;
    const size_t star = title.find('*');
    // the word after a leading "* " mark, or the title's own start
    const int start = star == std::string::npos ? 0 : rtl::Utf8Length(title.substr(0, star)) + 2;
    int image = Node->ImageIndex();
    // Tested first, because an addendum is a report too and would otherwise get a report picture.
    // For "* Addendum to ..." the star is at 0 and start is 2, past the star and its space. Cases
    // have an empty DocTitle and cannot match.
    if (rtl::Utf8Copy(title, start, 8) == "Addendum") {
        image = IMG_SURG_ADDENDUM;
    } else if (obj->DocHasChildren.empty()) {
        image = !obj->PkgRef.empty() ? IMG_SURG_RPT_SINGLE
                : obj->IsNonORProc   ? IMG_SURG_NON_OR_CASE_EMPTY
                                     : IMG_SURG_CASE_EMPTY;
    } else if (obj->DocParent == "0") {
        // The top row carries "%" in piece 13 just as the group rows do, so its parent "0" has to
        // be tested before the "%" branch.
        image = IMG_SURG_TOP_LEVEL;
        Node->SetStateIndex(-1);
        static const std::unordered_map<std::string, std::string> captions = {
            {"D", "Surgery Cases by Surgery Date"}, {"P", "Surgery Cases by Procedure"},
            {"S", "Surgery Cases by Surgeon"},      {"T", "Surgery Cases by Type"},
            {"", "Surgery Cases"}};
        if (auto it = captions.find(Context.GroupBy); it != captions.end()) Node->SetText(it->second);
    } else if (obj->DocHasChildren[0] == '%') {
        Node->SetStateIndex(-1);
        image = IMG_SURG_GROUP_SHUT;
    } else if (obj->DocHasChildren[0] == '+') {
        image = !obj->PkgRef.empty() ? IMG_SURG_RPT_ADDM
                : obj->IsNonORProc   ? IMG_SURG_NON_OR_CASE_SHUT
                                     : IMG_SURG_CASE_SHUT;
    }
    Node->SetImageIndex(image);
    Node->SetSelectedIndex(image);
    // Has to follow SetImageIndex, since it reads the node's picture to choose the state mark.
    SetImageFlag(Node);
}

// Built once per BuildCaseTree call, so that a level finds its children by lookup and not by
// scanning the list again. It holds line positions, so the list must not change while it is in
// use.
struct TCaseTreeIndex {
    // the line indexes of each parent ID, in list order
    std::unordered_map<std::string, std::vector<int>> ByParent;
};

// Makes a node under Node of each line indexed under Parent, then calls itself with the new node's
// ID when piece 13 says there are children. A parent ID without lines ends the descent.
void AddChildren(const rtl::TStrings* CaseList, const TCaseTreeIndex& Index, const std::string& Parent,
                 TQBTreeView* Tree, const TSurgCaseContext& Context, ui::TTreeNode* Node, ui::TTreeNode* CaseNode) {
    const auto found = Index.ByParent.find(Parent);
    if (found == Index.ByParent.end()) return;
    std::unordered_set<std::string> present;  // no line twice under one parent
    // Children already in the tree count as present, so building again under a node adds just the
    // lines it lacks. At the top level, where Node is null, repeated IDs are not dropped.
    if (Node)
        for (ui::TTreeNode* c = Node->getFirstChild(); c; c = c->getNextSibling())
            present.insert(Piece(StringDataOf(c), '^', 1));
    for (int i : found->second) {
        const std::string& x = CaseList->Strings(i);
        const std::string id = Piece(x, '^', 1);
        if (Node && !present.insert(id).second) continue;
        const std::string marks = Piece(x, '^', 13);
        const std::string text = marks == "%"         ? Piece(x, '^', 2)
                                 : IsDocumentLine(x) ? MakeSurgeryReportDisplayText(x)
                                                     : MakeSurgeryCaseDisplayText(x);
        auto* node = static_cast<TQBTreeNode*>(Tree->Items()->AddChild(Node, text));
        // SetImages and IsCaseNode read the record back from the node, and the recount reads its
        // line, so both have to be attached before those calls.
        node->SetOwnedData(MakeCaseTreeObject(x));
        node->SetStringData(x);
        SetImages(node, Context);
        ui::TTreeNode* caseNode = IsCaseNode(node) ? node : CaseNode;
        if (!marks.empty()) AddChildren(CaseList, Index, id, Tree, Context, node, caseNode);
        // the case's count once its reports are all there
        if (caseNode == node) RecountCaseImages(node, nullptr);
    }
}

}  // namespace

// Data is taken as an rtl::TObject before the dynamic_cast: an object of another class gives
// nullptr, but a pointer to something that is no rtl::TObject must not be stored on these nodes.
TCaseTreeObject* CaseTreeObject(const ui::TTreeNode* Node) {
    if (!Node || !Node->Data()) return nullptr;
    return dynamic_cast<TCaseTreeObject*>(static_cast<rtl::TObject*>(Node->Data()));
}

// Fills the fields of the line's own kind and leaves the others at their defaults. The empty
// PkgRef this leaves on a case is what IsCaseNode goes by later.
std::unique_ptr<TCaseTreeObject> MakeCaseTreeObject(const std::string& x) {
    auto obj = std::make_unique<TCaseTreeObject>();
    obj->ImageCount = rtl::StrToIntDef(Piece(x, '^', 11), 0);
    obj->DocHasChildren = Piece(x, '^', 13);
    obj->DocParent = Piece(x, '^', 14);
    if (IsDocumentLine(x)) {
        // A report names its case in the first ';' part of piece 10: "815;X" gives case "815", the
        // key by which SetCaseTreeNodeImagesAndFormatting finds the case node.
        obj->CaseID = Piece(Piece(x, '^', 10), ';', 1);
        obj->NodeText = MakeSurgeryReportDisplayText(x);
        obj->DocID = Piece(x, '^', 1);
        obj->DocDate = FormatWQDateTime("mmm dd,yy", MakeWQDateTime(Piece(x, '^', 3)));
        obj->DocTitle = Piece(x, '^', 2);
        obj->VisitDate = Piece(x, '^', 8);
        obj->DocWQDate = Piece(x, '^', 3);
        obj->Author = Piece(x, '^', 5);
        obj->PkgRef = Piece(x, '^', 10);
        obj->Location = Piece(x, '^', 6);
        obj->Status = Piece(x, '^', 7);
        obj->Subject = Piece(x, '^', 12);
    } else {
        obj->CaseID = Piece(x, '^', 1);
        obj->NodeText = MakeSurgeryCaseDisplayText(x);
        obj->OperativeProc = Piece(x, '^', 2);
        obj->IsNonORProc = Piece(x, '^', 6) == "1";
        obj->SurgeryDate = Piece(x, '^', 3);
        obj->Surgeon = Piece(x, '^', 4);
    }
    return obj;
}

void CreateListItemsForCaseTree(rtl::TStrings* Dest, const rtl::TStrings* Source, int Context, bool Ascending,
                                const std::string& GroupBy) {
    const std::string ctx = std::to_string(Context);
    rtl::TStringList tmpList;
    tmpList.Assign(Source);
    // The host's "no cases" answer is a single line with "-1" in piece 1. An empty Source does not
    // come here; it gets the ordinary top row below.
    if (tmpList.Count() == 1 && Piece(tmpList[0], '^', 1) == "-1") {
        Dest->Insert(0, ctx + "^No Surgery Cases Found" + NoGroupMarks + "0");
        return;
    }
    rtl::TStringList groups;
    std::unordered_set<std::string> groupSeen;
    rtl::TStringList lines;
    for (int i = 0; i < tmpList.Count(); ++i) {
        std::string x = tmpList[i];
        if (IsDocumentLine(x)) {
            // The display text joins these pieces as they are, so blanks get visible placeholders.
            // A missing third ';' part replaces the whole author piece, including part 2, which is
            // the one shown.
            if (Piece(x, '^', 2).empty()) SetPiece(x, '^', 2, "** No title **");
            if (Piece(x, '^', 6).empty()) SetPiece(x, '^', 6, "** No location **");
            if (Piece(Piece(x, '^', 5), ';', 3).empty()) SetPiece(x, '^', 5, "0;** No Author **;** No Author **");
        }
        if (!GroupBy.empty()) {
            // A line whose parent is the context itself hangs directly from the top row. Those
            // lines are moved under a group; reports below a case keep their parent.
            const bool topLevel = Piece(x, '^', 14) == ctx;
            std::string key, caption;
            bool entry = true;
            switch (GroupBy[0]) {
            case 'D': {
                const std::string when = Piece(x, '^', 3);
                key = when.empty() ? "** No Date **" : when;
                caption = when.empty() ? "** No Date **"
                                       : MixedCase(FormatWQDateTime("mmm dd,yyyy", MakeWQDateTime(when)));
                break;
            }
            case 'P':
                key = Piece(x, '^', 2).empty() ? "** No Procedure **" : Piece(x, '^', 2);
                caption = MixedCase(key);
                break;
            case 'S': {
                const std::string surgeon = Piece(Piece(x, '^', 4), ';', 2);
                key = surgeon.empty() ? "** No Surgeon **" : surgeon;
                caption = MixedCase(key);
                break;
            }
            case 'T':
                // Type grouping takes its groups from top-level lines alone. By date, procedure or
                // surgeon a report below a case adds a group as well, which can stay without
                // children until RemoveParentsWithNoChildren deletes it.
                entry = topLevel;
                key = caption = Piece(x, '^', 6) == "1" ? "Non-OR Procedures" : "Operations";
                break;
            default: entry = false;
            }
            if (entry) {
                const std::string group = key + "^" + caption + "^" + ctx;
                if (groupSeen.insert(group).second) groups.Add(group);
                // With Context 1 and key "Operations" the line's parent becomes "1Operations", the
                // same ID that the group row is given below. The two have to be put together
                // alike, or the case would not be found under its group.
                if (topLevel) SetPiece(x, '^', 14, ctx + key);
            }
        }
        lines.Add(x);
    }
    SortByPiece(&lines, '^', 3);
    if (!Ascending) InvertStringList(&lines);
    // Joins after the sort, because its empty piece 3 would otherwise be ordered among the dated
    // lines.
    lines.Insert(0, ctx + "^Surgery Cases" + NoGroupMarks + "0");
    groups.Sort();
    // Groups sorted A, B, C and each put in front end as C, B, A; inverted beforehand they end as
    // A, B, C. Type groups are inverted in both directions, so "Non-OR Procedures" comes before
    // "Operations" whichever way the cases run.
    if (Ascending || GroupBy.rfind('T', 0) == 0) InvertStringList(&groups);
    // each goes to the front: the groups reach the tree in the reverse of this order
    for (int i = 0; i < groups.Count(); ++i) {
        const std::string& g = groups[i];
        lines.Insert(0, ctx + Piece(g, '^', 1) + "^" + Piece(g, '^', 2) + NoGroupMarks + Piece(g, '^', 3));
    }
    // Appends to Dest without clearing it, so a caller that wants a fresh list has to empty it
    // first.
    Dest->AddStrings(&lines);
}

void BuildCaseTree(const rtl::TStrings* CaseList, const std::string& Parent, TQBTreeView* Tree,
                   const TSurgCaseContext& CaseContext, ui::TTreeNode* Node) {
    TCaseTreeIndex index;
    for (int i = 0; i < CaseList->Count(); ++i) index.ByParent[Piece(CaseList->Strings(i), '^', 14)].push_back(i);
    ui::TTreeNode* caseNode = nullptr;
    // Finds the nearest case at or above Node, whose total changes when reports are added further
    // down. From the top level or a group there is none, and AddChildren recounts the cases it
    // creates.
    for (ui::TTreeNode* n = Node; n && !caseNode; n = n->Parent())
        if (IsCaseNode(n)) caseNode = n;
    AddChildren(CaseList, index, Parent, Tree, CaseContext, Node, caseNode);
    if (caseNode && caseNode != Node) RecountCaseImages(caseNode, nullptr);
}

void SetCaseTreeNodeImagesAndFormatting(ui::TTreeNode* Node, const TSurgCaseContext& CurrentContext) {
    SetImages(Node, CurrentContext);
    const TCaseTreeObject* obj = CaseTreeObject(Node);
    if (!obj || obj->PkgRef.empty()) return;
    // the case by its ID among the case nodes only: reports are numbered apart from cases
    ui::TTreeView* tree = Node->TreeView();
    if (!tree) return;
    for (ui::TTreeNode* n = tree->Items()->GetFirstNode(); n; n = n->GetNext())
        if (IsCaseNode(n) && CaseTreeObject(n)->CaseID == obj->CaseID) {
            // A report that hangs outside the case's subtree is passed as Extra, since the walk
            // below the case cannot meet it.
            RecountCaseImages(n, Node->HasAsParent(n) ? nullptr : obj);
            return;
        }
}

// Chooses the state mark from the picture and ImageCount. A negative count other than -1 leaves
// the mark as it was.
void SetImageFlag(ui::TTreeNode* Node) {
    const TCaseTreeObject* obj = CaseTreeObject(Node);
    if (!obj) return;
    if (IsGroupImage(Node->ImageIndex())) {
        Node->SetStateIndex(IMG_SURG_STATE_NO_IMAGES);
    } else if (obj->ImageCount > 0) {
        Node->SetStateIndex(IMG_SURG_STATE_HAS_IMAGES);
    } else if (obj->ImageCount == 0) {
        Node->SetStateIndex(IMG_SURG_STATE_NO_IMAGES);
    } else if (obj->ImageCount == -1) {
        Node->SetStateIndex(IMG_SURG_STATE_IMAGES_UNKNOWN);
    }
    ui::TTreeNode* parent = Node->Parent();
    if (!parent) return;
    const int p = parent->ImageIndex();
    const bool parentShows = p == IMG_SURG_CASE_SHUT || p == IMG_SURG_CASE_OPEN || p == IMG_SURG_RPT_ADDM ||
                             p == IMG_SURG_NON_OR_CASE_SHUT || p == IMG_SURG_NON_OR_CASE_OPEN;
    const int s = Node->StateIndex();
    // The mark climbs one level: a parent set here to CHILD_IMAGES does not pass it on to its own
    // parent. Group rows are not in parentShows and keep their no-images state.
    if (parentShows && (s == IMG_SURG_STATE_HAS_IMAGES || s == IMG_SURG_STATE_IMAGES_UNKNOWN))
        parent->SetStateIndex(IMG_SURG_STATE_CHILD_IMAGES);
}

void RemoveParentsWithNoChildren(ui::TTreeView* Tree, const TSurgCaseContext&) {
    // Nodes are collected first and deleted afterwards, because the walk could not go on from a
    // deleted node. The test goes by picture, so the pictures have to be set before this is
    // called.
    std::vector<ui::TTreeNode*> empty;
    for (ui::TTreeNode* n = Tree->Items()->GetFirstNode(); n; n = n->GetNext()) {
        const int image = n->ImageIndex();
        if ((image == IMG_SURG_GROUP_SHUT || image == IMG_SURG_GROUP_OPEN) && !n->HasChildren()) empty.push_back(n);
    }
    for (auto it = empty.rbegin(); it != empty.rend(); ++it) KillCaseTreeNode(*it);
}

// Frees the records but leaves the nodes standing. CaseTreeObject then gives nullptr for them, and
// the picture and state functions skip them.
void KillCaseTreeObjects(ui::TTreeView* Tree) {
    if (!Tree) return;
    for (ui::TTreeNode* n = Tree->Items()->GetFirstNode(); n; n = n->GetNext())
        if (CaseTreeObject(n)) n->SetOwnedData(nullptr);
}

void KillCaseTreeNode(ui::TTreeNode* Node) {
    if (!Node) return;
    if (CaseTreeObject(Node)) Node->SetOwnedData(nullptr);
    Node->Delete();
}

}  // namespace zelt
