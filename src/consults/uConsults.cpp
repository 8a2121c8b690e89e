// Consult list items, tree lines and nodes, and the display texts of consult documents.
#include "consults/uConsults.h"

#include <algorithm>
#include <map>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "consults/rConsults.h"
#include "controls/QBCtrlsTree.h"
#include "documents/uDNX.h"
#include "documents/uDocTree.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "foundation/uConst.h"
#include "platform/rtl/SysUtils.h"

namespace zelt {

// Turns the host's "^"-separated consult lines into list items, then tree lines, then tree nodes,
// and works out which edited fields a resubmission sends. MakeConsultListItem lays out the item;
// CreateListItemsForConsultTree adds a parent ID in piece 8 and group and view lines marked "+" in
// piece 7; BuildConsultsTree follows these two pieces and leaves the line on each node, where
// SetNodeImage reads it. The piece numbers are therefore a contract between these functions and
// must change together. ConsultRec is state shared by whoever includes the header.
TConsultRequest ConsultRec;

// Assigning a fresh record destroys the lists the old one owned, so a raw pointer taken from them
// dangles afterwards. The list members are then null, not empty.
void ClearConsultRec() { ConsultRec = TConsultRequest(); }

std::string ConsultTypeText(const std::string& TypeLetter, const std::string& ConsultWord,
                            const std::string& Fallback) {
    // Without a letter the word decides, by exact match: "Consult" gives Consult and anything
    // else, even an empty word, gives Procedure. Fallback is not consulted here.
    if (TypeLetter.empty()) return ConsultWord == "Consult" ? "Consult" : "Procedure";
    if (TypeLetter == "C") return "Consult";
    if (TypeLetter == "I") return "Consult - Interfacility";
    if (TypeLetter == "M" || TypeLetter == "P") return "Procedure";
    if (TypeLetter == "R") return "Procedure - Interfacility";
    return Fallback;
}

std::string MakeConsultListItem(const std::string& InputString) {
    std::string x = InputString;
    const std::string date = Piece(x, '^', 2);
    std::string text = Piece(x, '^', 6);
    if (text.empty()) text = " ";
    const std::string typeText = ConsultTypeText(Piece(x, '^', 9), Piece(x, '^', 5), Piece(x, '^', 10));
    std::string item;
    // Output pieces: 1 IEN, 2 shown date, 3 status in brackets, 4 text, 5 number, 6 input piece 8,
    // 7 and 8 empty, 9 type text, 10 input piece 4, 11 raw date, 12 type letter. Pieces 7 and 8
    // stay free for the tree's "+" mark and parent ID.
    item += Piece(x, '^', 1) + '^';
    item += FormatWQDateTime("mmm dd,yy", ListDateTime(date)) + "  ^";
    item += "(" + Piece(x, '^', 3) + ")^";
    item += text + Piece(x, '^', 7) + '^';
    item += "Consult #: " + Piece(x, '^', 1) + '^';
    item += Piece(x, '^', 8) + "^^^";
    item += typeText + '^';
    item += Piece(x, '^', 4) + '^';
    // The unformatted date goes along because the tree lines are sorted on piece 11; piece 2
    // begins with the month name and would not sort by time.
    item += date + '^';
    item += Piece(x, '^', 9);
    return item;
}

std::string MakeConsultListDisplayText(const std::string& InputString) {
    return Piece(InputString, '^', 2) + " " + Piece(InputString, '^', 3) + " " + Piece(InputString, '^', 4) + " " +
           Piece(InputString, '^', 5);
}

namespace {

// The keys carry brackets because MakeConsultListItem wraps the status: host status "a" arrives as
// "(a)". Groups are keyed by status, not by this name, so two unlisted statuses make two groups
// both called "Other".
std::string StatusGroupName(const std::string& Status) {
    static const std::map<std::string, std::string> names = {
        {"(a)", "Active"},    {"(p)", "Pending"},      {"(pr)", "Partial Results"}, {"(s)", "Scheduled"},
        {"(x)", "Cancelled"}, {"(dc)", "Discontinued"}, {"(c)", "Completed"}};
    const auto found = names.find(Status);
    return found == names.end() ? "Other" : found->second;
}

std::string CaptionOfView(int Context) {
    // CC_TV_TEXT is indexed from 0 and views from 1; the range test keeps a view number such as 0
    // from reading outside the array.
    return Context >= 1 && Context <= 6 ? CC_TV_TEXT[Context - 1] : "";
}

}  // namespace

void CreateListItemsForConsultTree(rtl::TStrings* Dest, const rtl::TStrings* Source, int Context,
                                   bool Ascending, const std::string& GroupBy) {
    // The host's single "-1" line becomes one line with parent "0" and no "+", so it shows at the
    // top level with nothing below it. SetNodeImage recognises it by this exact text, so the two
    // must match.
    if (Source->Count() == 1 && Piece(Source->Strings(0), '^', 1) == "-1") {
        Dest->Insert(0, std::to_string(Context) + "^^^No Matching Consults Found^^^^0^^^^");
        return;
    }
    if (Context == 0) Context = 1;
    const std::string view = std::to_string(Context);
    const char group = GroupBy.empty() ? '\0' : GroupBy[0];
    // key -> text; a key is unique within the one view
    std::map<std::string, std::string> groups;
    rtl::TStringList lines;
    for (int i = 0; i < Source->Count(); ++i) {
        std::string x = Source->Strings(i);
        // Parent of an ungrouped consult is the view line itself; grouping overwrites this below.
        SetPiece(x, '^', 8, view);
        if (rtl::Trim(Piece(x, '^', 10)).empty()) SetPiece(x, '^', 10, "** No Service **");
        if (rtl::Trim(Piece(x, '^', 3)).empty()) SetPiece(x, '^', 3, "** No Status **");
        std::string key, text;
        switch (group) {
        case 'S':
            key = Piece(x, '^', 3);
            text = StatusGroupName(key);
            break;
        case 'T':
            key = Piece(x, '^', 9);
            text = MixedCase(key);
            break;
        case 'V':
            key = Piece(x, '^', 10);
            text = MixedCase(key);
            break;
        default: break;
        }
        if (group == 'S' || group == 'T' || group == 'V') {
            // A group's ID is the view number followed by the key: in view 1 a consult with status
            // "(a)" gets parent "1(a)", the ID its group line is given further down.
            SetPiece(x, '^', 8, view + key);
            groups.emplace(key, text);
        }
        lines.Add(x);
    }
    // One sort of the whole list is enough: the tree builder keeps list order under each parent,
    // so every group comes out in the same date order.
    SortByPiece(&lines, '^', 11);
    if (!Ascending) InvertStringList(&lines);
    // groups first in key order, then the view line, then the consults
    for (const auto& [key, text] : groups) Dest->Add(view + key + "^^^" + text + "^^^+^" + view + "^^^^");
    Dest->Add(view + "^^^" + CaptionOfView(Context) + "^^^+^0^^^^");
    for (int i = 0; i < lines.Count(); ++i) Dest->Add(lines.LineRef(i));
}

// Node must be a TQBTreeNode whose StringData is already set, since image and caption are both
// read from that line.
void SetNodeImage(ui::TTreeNode* Node, const TSelectContext& Context) {
    if (!Node) return;
    auto* node = static_cast<TQBTreeNode*>(Node);
    const std::string& x = node->StringData();
    const bool noMatches = Piece(x, '^', 4) == "No Matching Consults Found";
    // Parent "0" marks the view line. With grouping on, its text is rebuilt from the view number
    // in piece 1, so view 1 grouped by "S" reads as that view's caption plus " by Status".
    if (Piece(x, '^', 8) == "0") {
        node->SetImageIndex(IMG_KJYQ_TOP_LEVEL);
        node->SetSelectedIndex(IMG_KJYQ_TOP_LEVEL);
        if (!noMatches && Piece(x, '^', 1) != "-1" && !Context.GroupBy.empty()) {
            std::string by;
            switch (Context.GroupBy[0]) {
            case 'S': by = " by Status"; break;
            case 'T': by = " by Type"; break;
            case 'V': by = " by Service"; break;
            default: break;
            }
            node->SetText(CaptionOfView(rtl::StrToIntDef(Piece(x, '^', 1), 0)) + by);
        }
    } else if (Piece(x, '^', 7).rfind('+', 0) == 0) {
        node->SetImageIndex(IMG_KJYQ_GROUP_SHUT);
        node->SetSelectedIndex(IMG_KJYQ_GROUP_OPEN);
    } else {
        // The type letter picks the image. Only when it is empty does the type text in piece 9
        // tell a procedure from a consult; an unknown letter keeps the consult image.
        const std::string letter = Piece(x, '^', 12);
        int image = IMG_KJYQ_CONSULT;
        if (letter == "C") image = IMG_KJYQ_CONSULT;
        else if (letter == "I") image = IMG_KJYQ_IFC_CONSULT;
        else if (letter == "M" || letter == "P") image = IMG_KJYQ_ALL_PROC;
        else if (letter == "R") image = IMG_KJYQ_IFC_PROC;
        else if (letter.empty() && Piece(x, '^', 9) == "Procedure") image = IMG_KJYQ_ALL_PROC;
        node->SetImageIndex(image);
        node->SetSelectedIndex(image);
    }
    if (!noMatches) node->SetStateIndex(-1);
}

namespace {

// The lines under each parent ID, in list order, and the IDs already placed under each node, so
// that neither the search for children nor the duplicate check walks the whole list.
struct TConsultTreeBuild {
    TQBTreeView* Tree;
    const rtl::TStrings* Lines;
    const TSelectContext& Context;
    std::unordered_map<std::string, std::vector<int>> ByParent;
    std::unordered_map<const ui::TTreeNode*, std::unordered_set<std::string>> Placed;

    // Starting from parent "0" in view 1 grouped by status, this adds line "1", its "+" leads to
    // "1(a)", and that one's "+" leads to the consults whose piece 8 is "1(a)".
    void Add(const std::string& Parent, ui::TTreeNode* Node) {
        const auto waiting = ByParent.find(Parent);
        if (waiting == ByParent.end()) return;
        const std::vector<int> indexes = waiting->second;
        // The recursive call below inserts into Placed while this reference is in use. That works
        // because unordered_map keeps references to its elements valid on a rehash; a container
        // that moves its elements would break it.
        std::unordered_set<std::string>& below = Placed[Node];
        // Children the node had before this build are counted as placed, so filling the same node
        // again does not double them.
        if (Node && below.empty())
            for (ui::TTreeNode* n = Node->getFirstChild(); n; n = n->getNextSibling())
                below.insert(Piece(static_cast<TQBTreeNode*>(n)->StringData(), '^', 1));
        for (int index : indexes) {
            const std::string& x = Lines->Strings(index);
            const std::string id = Piece(x, '^', 1);
            // The duplicate check applies only below a node; lines added at the top level are not
            // compared with what is there.
            if (Node && !below.insert(id).second) continue;
            auto* child = static_cast<TQBTreeNode*>(Tree->Items()->AddChild(Node, MakeConsultListDisplayText(x)));
            // The line must be stored before SetNodeImage runs, which reads it back from the node.
            child->SetStringData(x);
            SetNodeImage(child, Context);
            if (Piece(x, '^', 7) == "+") Add(id, child);
        }
    }
};

}  // namespace

void BuildConsultsTree(TQBTreeView* Tree, const rtl::TStrings* Lines, const std::string& Parent,
                       const TSelectContext& Context, ui::TTreeNode* Node) {
    TConsultTreeBuild build{Tree, Lines, Context, {}, {}};
    for (int i = 0; i < Lines->Count(); ++i) build.ByParent[Piece(Lines->Strings(i), '^', 8)].push_back(i);
    Tree->Items()->BeginUpdate();
    build.Add(Parent, Node);
    Tree->Items()->EndUpdate();
}

void TConsultRows::Assign(const rtl::TStrings* Lines) {
    FRows.clear();
    FRows.reserve(static_cast<size_t>(Lines->Count()));
    // emplace keeps the first row when an ID repeats. The stored numbers are positions, so Assign
    // must run again after the list is sorted or changed.
    for (int i = 0; i < Lines->Count(); ++i) FRows.emplace(Piece(Lines->Strings(i), '^', 1), i);
}

int TConsultRows::IndexOf(const std::string& ID) const {
    const auto found = FRows.find(ID);
    return found == FRows.end() ? -1 : found->second;
}

void BuildServiceTree(TQBTreeView* Tree, const rtl::TStrings* ServiceList) {
    std::unordered_map<std::string, ui::TTreeNode*> parents;  // the "+" services met so far
    Tree->Items()->BeginUpdate();
    for (int i = 0; i < ServiceList->Count(); ++i) {
        const std::string x = ServiceList->Strings(i);
        if (Piece(x, '^', 5) == "S") continue;
        // A parent is found only if its row came earlier and was marked "+"; otherwise the service
        // lands at the top level. The order of the list therefore matters.
        const auto parent = parents.find(Piece(x, '^', 3));
        auto* node = static_cast<TQBTreeNode*>(
            Tree->Items()->AddChild(parent == parents.end() ? nullptr : parent->second, Piece(x, '^', 2)));
        node->SetStringData(x);
        if (Piece(x, '^', 4) == "+") parents.emplace(Piece(x, '^', 1), node);
    }
    Tree->Items()->EndUpdate();
}

bool IsMedResultID(const std::string& DocID) {
    // Takes either a whole line or a bare ID: piece 1 is cut out first, then the part after ";"
    // must start with the root.
    return Piece(Piece(DocID, '^', 1), ';', 2).rfind("WKZQ", 0) == 0;
}

std::string MakeConsultNoteDisplayText(const std::string& RawText) {
    const std::string id = Piece(RawText, '^', 1);
    // An ID starting with one of these letters belongs to a row of the tree itself, which has no
    // date or author to word.
    if (!id.empty() && (id[0] == 'A' || id[0] == 'E' || id[0] == 'N')) return Piece(RawText, '^', 2);
    std::string result = FormatWQDateTime("mmm dd,yy", ListDateTime(Piece(RawText, '^', 3))) + "  " +
                         Piece(RawText, '^', 2) + " (#" + Piece(id, ';', 1) + ")";
    // medicine results carry neither location nor author
    const bool medResult =
        IsMedResultID(id) || Piece(Piece(RawText, '^', 10), ';', 2).rfind("WKZQ", 0) == 0;
    if (!medResult) result += ", " + Piece(RawText, '^', 6) + ", " + Piece(Piece(RawText, '^', 5), ';', 2);
    return result;
}

namespace {

class TConsultDocTreePart : public IDocTreePart {
public:
    std::string DisplayText(const std::string& RawText) override { return MakeConsultNoteDisplayText(RawText); }
    std::string ConsultOrderID(int ConsultIEN) override { return GetConsultOrderIEN(ConsultIEN); }
};

}  // namespace

void RegisterConsultDocTreePart() {
    // Static because the document tree is handed a pointer to it, which must outlive this call.
    static TConsultDocTreePart part;
    SetDocTreePart(CT_CONSULTS, &part);
}

// A field left at its default means "unchanged". An emptied place or category, or an urgency of 0
// or not a number, thus sends nothing; only attention and diagnosis have a value for removal. The
// result gets new lists of its own, so filling them does not touch Old's.
TEditResubmitRec ResubmitChanges(const TEditResubmitRec& Old, const TEditedRequest& Now) {
    TEditResubmitRec rec;
    rec.IEN = Old.IEN;
    rec.RequestType = Old.RequestType;
    rec.RequestReason = std::make_shared<rtl::TStringList>();
    rec.DenyComments = std::make_shared<rtl::TStringList>();
    rec.OtherComments = std::make_shared<rtl::TStringList>();
    rec.NewComments = std::make_shared<rtl::TStringList>();
    if (!Now.ConsultProc.empty() && Now.ConsultProc != Old.ConsultProc) {
        rec.ConsultProc = Now.ConsultProc;
        rec.ConsultProcName = Now.ConsultProcName;
    }
    if (Now.ToService > 0 && Now.ToService != Old.ToService) {
        rec.ToService = Now.ToService;
        rec.ToServiceName = Now.ToServiceName;
    }
    if (!Now.InpOutp.empty() && Now.InpOutp != Old.InpOutp) rec.InpOutp = Now.InpOutp;
    const int urgency = rtl::StrToIntDef(Now.UrgencyPiece3, 0);
    if (urgency > 0 && urgency != Old.Urgency) {
        rec.Urgency = urgency;
        rec.UrgencyName = Now.UrgencyName;
    }
    if (Now.EarliestDate > 0 && Now.EarliestDate != Old.EarliestDate) rec.EarliestDate = Now.EarliestDate;
    if (!Now.Place.empty() && Now.Place != Old.Place) {
        rec.Place = Now.Place;
        rec.PlaceName = Now.PlaceName;
    }
    if (Now.Attention > 0 && Now.Attention != Old.Attention) {
        rec.Attention = Now.Attention;
        // With 55 loaded and 0 now, -1 goes out; with 0 in both, Attention stays 0 and counts as
        // no change.
        rec.AttnName = Now.AttnName;
    } else if (Now.Attention <= 0 && Old.Attention > 0) {
        rec.Attention = -1;
    }
    if (Now.DxText.empty()) {
        if (!Old.ProvDiagnosis.empty()) rec.ProvDiagnosis = "@";
    } else if (Now.DxText != Old.ProvDiagnosis || Now.DxCode != Old.ProvDxCode) {
        // text and code go together: a replaced inactive code under the same text must reach the host
        rec.ProvDiagnosis = Now.DxText;
        rec.ProvDxCode = Now.DxCode;
    }
    std::vector<std::string> oldReason;
    if (Old.RequestReason)
        for (int i = 0; i < Old.RequestReason->Count(); ++i) oldReason.push_back(Old.RequestReason->Strings(i));
    // The reason is compared line by line and, if any line differs, sent whole. An emptied reason
    // is not sent.
    if (!Now.Reason.empty() && Now.Reason != oldReason)
        for (const std::string& line : Now.Reason) rec.RequestReason->Add(line);
    for (const std::string& line : Now.NewComments) rec.NewComments->Add(line);
    // the request type goes with every resubmission: it alone is no change
    rec.Changed = ResubmitList(rec).size() > (rec.RequestType.empty() ? 0u : 1u);
    return rec;
}

}  // namespace zelt
