// The document tree: tree lines, the level-by-level build, icons, captions and keyword matches.
#include "documents/uDocTree.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "controls/QBCtrlsTree.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "foundation/uConst.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ListView.h"
#include "session/rCore.h"
#include "session/uCore.h"

namespace zelt {

// Turns caret-delimited document rows into a tree and filters that tree into a list view.
// CreateListItemsForDocumentTree adds root and group rows and rehangs documents under them;
// BuildDocumentTree2 then places the rows, gives each node its record and sets its icon. The later
// steps (matching, listing, pruning, expanding) read that record through DocTreeObject, and tell
// documents from group and root nodes by image index, so a node needs its record and icon before
// they run. The display text of consults and discharge summaries comes from parts registered
// through SetDocTreePart.
std::string TreeCaption(int TabIndex, int Context) {
    // An empty answer covers both a tab outside the table and a context outside 0 to 5;
    // SetRootCaption takes it as a sign to keep the row's own caption.
    if (TabIndex < CT_NOTES || TabIndex > CT_DCSUMM || Context < 0 || Context > 5) return "";
    return NC_TV_TEXT[TabIndex - CT_NOTES][Context];
}

TDocTreeObject* DocTreeObject(const ui::TTreeNode* Node) {
    if (!Node || !Node->Data()) return nullptr;
    // Data is an untyped pointer, so whatever is stored there must have been stored as an
    // rtl::TObject; an object of another class then gives null instead of a wrong cast.
    return dynamic_cast<TDocTreeObject*>(static_cast<rtl::TObject*>(Node->Data()));
}

namespace {

// Appended after "ID^caption", this puts "%" in piece 13, the mark of a row made here and not of a
// document, and leaves piece 14 for the parent ID that the caller adds.
constexpr const char* OwnRowTail = "^^^^^^^^^^^%^";

std::string Upper(const std::string& S) {
    return rtl::UpperCase(S);
}

bool Contains(const std::string& S, const std::string& Part) {
    return S.find(Part) != std::string::npos;
}

// Sorted by the upper-cased text of one piece; equal pieces keep their order.
void StableSortByPiece(std::vector<std::string>& Lines, int PieceNum) {
    std::vector<std::pair<std::string, std::string>> keyed;
    keyed.reserve(Lines.size());
    // The upper-cased key is a finished temporary before the pair takes over the line's text,
    // because std::move by itself moves nothing. Keeping the keys also spares upper-casing them
    // again at each comparison.
    for (std::string& line : Lines) keyed.emplace_back(Upper(Piece(line, '^', PieceNum)), std::move(line));
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < keyed.size(); ++i) Lines[i] = std::move(keyed[i].second);
}

void StableSortIgnoringCase(std::vector<std::string>& Lines) {
    std::stable_sort(Lines.begin(), Lines.end(),
                     [](const std::string& a, const std::string& b) { return Upper(a) < Upper(b); });
}

// The visit date of a document's visit piece: the date without its time, '' when none.
std::string VisitDay(const std::string& VisitPiece) {
    // For "Vis: 03/04/20;3200304.1015" the inner Piece gives "3200304.1015" and the outer one
    // "3200304".
    return Piece(Piece(VisitPiece, ';', 2), '.', 1);
}

// Borrowed pointers, never deleted here. While one is null, its tab's lines get the plain note
// text from DisplayText.
IDocTreePart* uConsultPart = nullptr;
IDocTreePart* uDCSummPart = nullptr;

std::string DisplayText(const std::string& Line, int TabIndex) {
    IDocTreePart* part = TabIndex == CT_CONSULTS ? uConsultPart : TabIndex == CT_DCSUMM ? uDCSummPart : nullptr;
    return part ? part->DisplayText(Line) : MakeNoteDisplayText(Line);
}

std::unique_ptr<TDocTreeObject> MakeTreeObject(const std::string& x, const std::string& NodeText) {
    auto obj = std::make_unique<TDocTreeObject>();
    obj->DocID = Piece(x, '^', 1);
    obj->DocDate = FormatWQDateTime("mmm dd,yy", ListDateTime(Piece(x, '^', 3)));
    obj->DocTitle = Piece(x, '^', 2);
    obj->NodeText = NodeText;
    // A count that is no number becomes 0. Negative values are kept, since -1 has its own state
    // icon in SetTreeNodeImagesAndFormatting.
    obj->ImageCount = rtl::StrToIntDef(Piece(x, '^', 11), 0);
    obj->VisitDate = Piece(x, '^', 8);
    obj->DocWQDate = Piece(x, '^', 3);
    obj->DocHasChildren = Piece(x, '^', 13);
    // A leading star is dropped and at most five characters after it are kept, so "*+<" becomes
    // "+<". The icon choice compares some of these marks whole, or by first character, and would
    // miss them with the star in front.
    if (!obj->DocHasChildren.empty() && obj->DocHasChildren[0] == '*')
        obj->DocHasChildren = obj->DocHasChildren.substr(1, 5);
    obj->DocParent = Piece(x, '^', 14);
    const std::string author = Piece(x, '^', 5);
    // Only the first and third parts are kept: "77;a;b" becomes "77;b". Readers of the record
    // therefore find the person's number in piece 1 and the name in piece 2, not in piece 3 as in
    // the raw row.
    obj->Author = Piece(author, ';', 1) + ";" + Piece(author, ';', 3);
    obj->PkgRef = Piece(x, '^', 10);
    obj->Location = Piece(x, '^', 6);
    obj->Status = Piece(x, '^', 7);
    obj->Subject = Piece(x, '^', 12);
    obj->OrderByTitle = Piece(x, '^', 15) == "1";
    return obj;
}

// An unknown tab gives no record; its nodes then keep their text but get no icon, and searches
// pass over them.
std::unique_ptr<TDocTreeObject> MakeRecord(const std::string& Line, int TabIndex) {
    switch (TabIndex) {
    case CT_NOTES: return MakeNoteTreeObject(Line);
    case CT_CONSULTS: return MakeConsultsNoteTreeObject(Line);
    case CT_DCSUMM: return MakeDCSummTreeObject(Line);
    default: return nullptr;
    }
}

// The person whose name a root caption carries.
std::string PersonName(int64_t Person) {
    return ExternalName(Person, 200);
}

void SetRootCaption(ui::TTreeNode* Node, const TDocTreeObject& R, const TDNXContext& Context, int TabIndex) {
    std::string caption = R.DocTitle;  // the row's own caption, so that a second call adds nothing twice
    // The child test also protects the "No Matching Documents Found" row: it has the context
    // number as its ID too, and would otherwise lose its message to the standard caption.
    if (Node->HasChildren() && !Context.GroupBy.empty()) {
        int context = -1;
        // a root ID that is no number leaves the caption as it is
        if (rtl::TryStrToInt(R.DocID, context) && !TreeCaption(TabIndex, context).empty()) {
            caption = TreeCaption(TabIndex, context);
            switch (Context.GroupBy[0]) {
            case 'A': caption += " by author"; break;
            case 'D': caption += " by visit date"; break;
            case 'L': caption += " by location"; break;
            case 'T': caption += " by title"; break;
            default: break;
            }
        }
    }
    if (TabIndex != CT_CONSULTS) {
        // With ID "2", Status "2" and Author 45 the caption ends in the name of person 45. With
        // Author 0 it names the current user, and so it does when Status is neither "2" nor "3",
        // whatever Author holds.
        if (R.DocID == "2" || R.DocID == "3") {
            if (Context.Status == "2" || Context.Status == "3")
                caption += " for " + PersonName(Context.Author > 0 ? Context.Author : User->RUR());
            else
                caption += " for " + User->Name();
        } else if (R.DocID == "4") {
            caption += " for " + PersonName(Context.Author);
        }
    }
    Node->SetText(caption);
}

// Any document below Node matches the keyword.
bool HasMatchBelow(const ui::TTreeNode* Node, const TDNXContext& Context) {
    for (ui::TTreeNode* child = Node->getFirstChild(); child; child = child->getNextSibling()) {
        // Images up to IMG_GROUP_OPEN belong to roots and groups, whose captions must not count as
        // matches. The search still goes down through them, as groups can be nested.
        if (child->ImageIndex() > IMG_GROUP_OPEN && TextFound(child, Context)) return true;
        if (HasMatchBelow(child, Context)) return true;
    }
    return false;
}

}  // namespace

// Dest is both input and output: rows already in it are sorted together with those of Source, then
// it is refilled with groups, root and documents. With an empty Source, Dest only gains the
// message row at its top and keeps its other rows unsorted.
void CreateListItemsForDocumentTree(rtl::TStrings* Dest, const rtl::TStrings* Source, int Context,
                                    const std::string& GroupBy, bool Ascending, int TabIndex) {
    const std::string c = std::to_string(Context);
    if (Source->Count() == 0) {
        Dest->Insert(0, c + "^No Matching Documents Found" + OwnRowTail + "0");
        return;
    }
    // the lines Dest already holds are sorted with the new ones
    std::vector<std::string> lines;
    std::vector<std::string> groups;
    lines.reserve(static_cast<size_t>(Dest->Count() + Source->Count()));
    for (int i = 0; i < Dest->Count(); ++i) lines.push_back(Dest->Strings(i));
    for (int i = 0; i < Source->Count(); ++i) {
        std::string x = Source->Strings(i);
        const std::string parent = Piece(x, '^', 14);
        std::string title = Piece(x, '^', 2);
        if (rtl::Trim(title).empty()) {
            title = "** No Title **";
            SetPiece(x, '^', 2, title);
        }
        std::string location = Piece(x, '^', 6);
        if (rtl::Trim(location).empty()) {
            location = "** No Location **";
            SetPiece(x, '^', 6, location);
        }
        if (!GroupBy.empty()) {
            std::string key, caption, groupParent = c;
            switch (GroupBy[0]) {
            case 'A': {
                std::string name = Piece(Piece(x, '^', 5), ';', 3);
                if (name.empty()) name = "** No Author **";
                key = name;
                caption = MixedCase(name);
                break;
            }
            case 'D': {
                std::string visitText = Piece(Piece(x, '^', 8), ';', 1);
                std::string date = VisitDay(Piece(x, '^', 8));
                if (date.empty()) {
                    // Without a visit date the text is cut at the colon, so "Vis: x" becomes "Vis:
                    // No Visit" and its first three letters still choose the outpatient or
                    // inpatient branch.
                    date = "No Visit";
                    visitText = Piece(visitText, ':', 1) + ":  No Visit";
                }
                const std::string prefix = visitText.substr(0, 3);
                // Example for context 1 with the visit "Vis: 03/04/20;3200304.1015": the key is
                // "3200304Vis", the group's ID becomes "13200304Vis" and its parent "1Vis".
                // TraverseTree takes the date back out of that ID by position, so both places must
                // change together.
                key = date + prefix;
                caption = MixedCase(visitText);
                groupParent = c + MixedCase(prefix);
                break;
            }
            case 'L':
                key = location;
                caption = MixedCase(location);
                break;
            case 'T':
                key = title;
                caption = MixedCase(title);
                break;
            default: break;
            }
            // Only rows hanging directly under the root move into a group. An addendum or a child
            // entry keeps its real parent and so stays beneath that document.
            if (parent == c) SetPiece(x, '^', 14, c + key);
            // Addenda open no group of their own; otherwise grouping by title would add a group
            // for each addendum title.
            if (title.compare(0, 8, "Addendum") != 0) {
                const std::string group = key + "^" + caption + "^" + groupParent;
                if (std::find(groups.begin(), groups.end(), group) == groups.end()) groups.push_back(group);
            }
        }
        lines.push_back(std::move(x));
    }
    StableSortByPiece(lines, 3);
    // Piece 3 is compared as text, ascending. Reversing the whole list also turns round rows with
    // equal dates, which a descending stable sort would not do.
    if (!Ascending) std::reverse(lines.begin(), lines.end());
    if (!GroupBy.empty() && GroupBy[0] == 'D') {
        groups.push_back("Adm^Inpatient Notes^" + c);
        groups.push_back("Vis^Outpatient Notes^" + c);
    }
    // the own rows go before the documents: groups (inserted at the top one by one), then the root
    std::vector<std::string> head;
    // The loop below walks the groups backwards, which undoes the first reverse: the rows come out
    // ascending. Only visit-date groups in descending order are reversed twice and come out newest
    // first.
    StableSortIgnoringCase(groups);
    std::reverse(groups.begin(), groups.end());
    if (!GroupBy.empty() && GroupBy[0] == 'D' && !Ascending) std::reverse(groups.begin(), groups.end());
    for (auto g = groups.rbegin(); g != groups.rend(); ++g)
        head.push_back(c + Piece(*g, '^', 1) + "^" + Piece(*g, '^', 2) + OwnRowTail + Piece(*g, '^', 3));
    head.push_back(c + "^" + TreeCaption(TabIndex, Context) + OwnRowTail + "0");
    Dest->Clear();
    for (const std::string& line : head) Dest->Add(line);
    for (const std::string& line : lines) Dest->Add(line);
}

// Places the rows level by level, so a child may stand before its parent in DocList. DocList is
// emptied on the way, and rows are added to whatever Tree already holds; only nodes placed during
// this call can become parents.
void BuildDocumentTree2(rtl::TStrings* DocList, TQBTreeView* Tree, const TDNXContext& DNXContext, int TabIndex) {
    struct TLine {
        std::string Text;
        std::string ParentKey;  // piece 14, upper-cased
        bool HasChildren = false;
        bool Placed = false;
    };
    std::vector<TLine> lines;
    lines.reserve(static_cast<size_t>(DocList->Count()));
    // the lines waiting under each parent ID, in list order
    std::unordered_map<std::string, std::vector<size_t>> byParent;
    for (int i = 0; i < DocList->Count(); ++i) {
        TLine line;
        line.Text = DocList->Strings(i);
        // IDs are matched in upper case on both sides, because group IDs mix raw and MixedCase
        // text: a parent written "1VIS" must still find the row "1Vis".
        line.ParentKey = Upper(Piece(line.Text, '^', 14));
        line.HasChildren = !Piece(line.Text, '^', 13).empty();
        byParent[line.ParentKey].push_back(lines.size());
        lines.push_back(std::move(line));
    }
    DocList->Clear();
    std::unordered_map<std::string, ui::TTreeNode*> placed;  // upper-cased ID -> first node placed
    std::vector<ui::TTreeNode*> roots;
    size_t left = lines.size();

    auto place = [&](size_t index, ui::TTreeNode* parent) {
        TLine& line = lines[index];
        line.Placed = true;
        --left;
        const std::string text =
            Piece(line.Text, '^', 13) == "%" ? Piece(line.Text, '^', 2) : DisplayText(line.Text, TabIndex);
        // The cast is unchecked: the tree has to create its nodes as TQBTreeNode.
        auto* node = static_cast<TQBTreeNode*>(Tree->Items()->AddChild(parent, text));
        if (auto record = MakeRecord(line.Text, TabIndex)) node->SetOwnedData(std::move(record));
        node->SetStringData(line.Text);
        // This has to follow the record, which it reads, and the AddChild under the parent, whose
        // state icon and expansion it may change.
        SetTreeNodeImagesAndFormatting(node, DNXContext, TabIndex);
        // With a repeated ID, emplace keeps the first node, so children go under the first of the
        // two.
        placed.emplace(Upper(Piece(line.Text, '^', 1)), node);
        if (!parent && Piece(line.Text, '^', 13) == "%") roots.push_back(node);
    };

    std::vector<std::string> parents;  // upper-cased IDs of this level's parents
    // Each pass places at least one row: if no parent has rows waiting, all rows left are taken as
    // orphans. That ends the loop even when two rows name each other as parent.
    while (left > 0) {
        if (parents.empty()) parents.push_back("0");
        std::vector<std::pair<size_t, ui::TTreeNode*>> queued;
        std::vector<std::string> next;
        for (const std::string& parentID : parents) {
            ui::TTreeNode* parentNode = nullptr;
            if (parentID != "0") {
                auto at = placed.find(parentID);
                if (at != placed.end()) parentNode = at->second;
            }
            auto waiting = byParent.find(parentID);
            if (waiting == byParent.end()) continue;
            for (size_t index : waiting->second) {
                if (lines[index].Placed) continue;
                queued.emplace_back(index, parentNode);
                // Only rows with a mark in piece 13 are looked up as parents on the next level.
                // Rows under an unmarked parent are thus never found by ID and end up among the
                // orphans.
                if (lines[index].HasChildren) next.push_back(Upper(Piece(lines[index].Text, '^', 1)));
            }
            // Erasing the list makes a second parent with the same ID find nothing, so children
            // are not queued twice.
            byParent.erase(waiting);
        }
        if (queued.empty()) {
            // orphans: lines whose parent never came; they go to the top level in list order
            for (size_t index = 0; index < lines.size(); ++index) {
                if (lines[index].Placed) continue;
                queued.emplace_back(index, nullptr);
                if (lines[index].HasChildren) next.push_back(Upper(Piece(lines[index].Text, '^', 1)));
            }
            byParent.clear();
        }
        for (auto& [index, parent] : queued)
            if (!lines[index].Placed) place(index, parent);
        parents = std::move(next);
    }
    // a root's caption says how it is grouped only once it has its rows
    for (ui::TTreeNode* root : roots) SetTreeNodeImagesAndFormatting(root, DNXContext, TabIndex);
}

void DocTreeNodeExpanded(ui::TTreeNode* Node) {
    if (!Node) return;
    TDocTreeObject* object = DocTreeObject(Node);
    if (object && object->DocHasChildren.find('<') != std::string::npos) {
        // interdisciplinary children: addenda first by date, then the entries by title or date
        std::vector<ui::TTreeNode*> kids;
        // The children are copied out first because MoveTo changes their positions under Node.
        for (int i = 0; i < Node->Count(); ++i) kids.push_back(Node->Item(i));
        auto isAddendum = [](ui::TTreeNode* N) {
            TDocTreeObject* o = DocTreeObject(N);
            return o && Upper(o->DocTitle).rfind("ADDENDUM", 0) == 0;
        };
        std::stable_sort(kids.begin(), kids.end(), [&](ui::TTreeNode* a, ui::TTreeNode* b) {
            const bool aa = isAddendum(a), ab = isAddendum(b);
            if (aa != ab) return aa;
            TDocTreeObject* oa = DocTreeObject(a);
            TDocTreeObject* ob = DocTreeObject(b);
            if (!oa || !ob) return false;
            // The title order applies to entries alone; addenda are in date order even when
            // OrderByTitle is set. Dates are compared as text.
            if (!aa && object->OrderByTitle) return Upper(oa->DocTitle) < Upper(ob->DocTitle);
            return oa->DocWQDate < ob->DocWQDate;
        });
        // Moving each child to the end in sorted order leaves the whole row sorted after the last
        // move.
        for (size_t i = 0; i < kids.size(); ++i) kids[i]->MoveTo(Node, ui::naAddChild);
    }
    // An open icon directly follows its shut one: 1 becomes 2, 5 becomes 6, 7 becomes 8. Other
    // images stay, so expanding a node twice changes nothing more; DocTreeNodeCollapsed reverses
    // it.
    auto opened = [](int Image) { return Image == 1 || Image == 5 || Image == 7 ? Image + 1 : Image; };
    Node->SetImageIndex(opened(Node->ImageIndex()));
    Node->SetSelectedIndex(opened(Node->SelectedIndex()));
}

void DocTreeNodeCollapsed(ui::TTreeNode* Node) {
    if (!Node) return;
    auto shut = [](int Image) { return Image == 2 || Image == 6 || Image == 8 ? Image - 1 : Image; };
    Node->SetImageIndex(shut(Node->ImageIndex()));
    Node->SetSelectedIndex(shut(Node->SelectedIndex()));
}

void SetTreeNodeImagesAndFormatting(ui::TTreeNode* Node, const TDNXContext& CurrentContext, int TabIndex) {
    TDocTreeObject* r = DocTreeObject(Node);
    if (!r) return;
    const size_t star = r->DocTitle.find('*');
    // Skips a star and the character after it: in "* Addendum to X" the star is at 0, the text is
    // read from 2 and head is "Addendum".
    const size_t from = star == std::string::npos ? 0 : star + 2;
    // The size test is needed because a title ending in a star puts from beyond its end, where
    // substr would throw.
    const std::string head = from < r->DocTitle.size() ? r->DocTitle.substr(from, 8) : "";
    const std::string& children = r->DocHasChildren;
    bool noState = false;
    if (head == "Addendum")
        Node->SetImageIndex(IMG_ADDENDUM);
    else if (children.empty())
        Node->SetImageIndex(IMG_SINGLE);
    else if (Contains(children, "+>"))
        Node->SetImageIndex(IMG_ID_CHILD_ADD);
    else if (children == ">")
        Node->SetImageIndex(IMG_ID_CHILD);
    else if (Contains(children, "+<"))
        Node->SetImageIndex(IMG_IDPAR_ADDENDA_SHUT);
    else if (r->DocParent != "0") {
        // The first character exists, since empty marks were handled above. The combined marks
        // "+>" and "+<" were also tested earlier; here "+<" would be taken for a plain "+".
        switch (children[0]) {
        case '%':
            Node->SetImageIndex(IMG_GROUP_SHUT);
            noState = true;
            break;
        case '+': Node->SetImageIndex(IMG_PARENT); break;
        case '<': Node->SetImageIndex(IMG_IDNOTE_SHUT); break;
        default: break;
        }
    } else {
        Node->SetImageIndex(IMG_TOP_LEVEL);
        Node->SetSelectedIndex(IMG_TOP_LEVEL);
        Node->SetStateIndex(IMG_NONE);
        // Roots leave here, before the state icons and keyword marking. BuildDocumentTree2 calls
        // again for them once the rows hang below, when the grouping can be added to the caption.
        SetRootCaption(Node, *r, CurrentContext, TabIndex);
        return;
    }
    Node->SetSelectedIndex(Node->ImageIndex());
    if (noState || Node->ImageIndex() <= IMG_GROUP_OPEN)
        Node->SetStateIndex(IMG_NONE);
    else if (r->ImageCount >= 1)
        Node->SetStateIndex(IMG_1_IMAGE);
    else if (r->ImageCount == 0)
        Node->SetStateIndex(IMG_NO_IMAGES);
    else if (r->ImageCount == -1)
        Node->SetStateIndex(IMG_IMAGES_HIDDEN);
    ui::TTreeNode* parent = Node->Parent();
    if (parent && parent->ImageIndex() >= IMG_PARENT && parent->ImageIndex() <= IMG_IDPAR_ADDENDA_OPEN &&
        (Node->StateIndex() == IMG_1_IMAGE || Node->StateIndex() == IMG_IMAGES_HIDDEN))
        parent->SetStateIndex(IMG_CHILD_HAS_IMAGES);
    if (parent && CurrentContext.Filtered && TextFound(Node, CurrentContext)) {
        Node->SetBold(true);
        const bool addendaToo = Contains(Upper(CurrentContext.KeyWord), "ADDENDUM");
        ui::TTreeNode* below = Node;
        // Opens up to three ancestors of a match. A matching addendum does not open its own
        // document unless the keyword contains "addendum", but the levels above that document are
        // still opened.
        for (int level = 0; level < 3 && below->Parent(); ++level) {
            if (below->ImageIndex() != IMG_ADDENDUM || addendaToo) below->Parent()->Expand(false);
            below = below->Parent();
        }
    }
}

bool ContextMatch(const ui::TTreeNode* ANode, const std::string& AParentID, const TDNXContext& AContext) {
    const TDocTreeObject* r = DocTreeObject(ANode);
    // A node without a record or status, such as a group row, matches here whatever the context.
    if (!r || rtl::Trim(r->Status).empty()) return true;
    const char kind = AParentID.empty() ? '\0' : AParentID[0];
    auto person = [&] {
        // The context's author counts only when its Status is the kind being tested: for kind '2',
        // Status "2" and Author 45 look for "45", while Status "1" looks for the current user.
        return std::to_string(AContext.Status == std::string(1, kind) && AContext.Author != 0 ? AContext.Author
                                                                                             : User->RUR());
    };
    const std::string& s = r->Status;
    auto oneOf = [&s](std::initializer_list<const char*> Values) {
        return std::any_of(Values.begin(), Values.end(), [&s](const char* v) { return s == v; });
    };
    switch (kind) {
    case '1': return oneOf({"completed", "deleted", "amended", "uncosigned", "retracted"});
    case '2':
        return oneOf({"unsigned", "unreleased", "deleted", "retracted", "unverified"}) &&
               Piece(r->Author, ';', 1) == person();
    case '3': return oneOf({"uncosigned", "unsigned", "unreleased", "deleted", "retracted", "unverified"});
    case '4': return Piece(r->Author, ';', 1) == person();
    case '5': {
        if (r->DocHasChildren == "%") return false;
        double when = 0;
        // a reference date that is no number matches no range
        if (!rtl::TryStrToFloat(r->DocWQDate, when)) return false;
        // Dropping the time from the upper comparison keeps the whole last day: with an end date
        // of 3200304, a document at 3200304.15 is compared as 3200304 and matches.
        return when >= AContext.WQBeginDate && static_cast<double>(static_cast<int64_t>(when)) <= AContext.WQEndDate;
    }
    default: return true;
    }
}

bool TextFound(const ui::TTreeNode* ANode, const TDNXContext& CurrentContext) {
    const TDocTreeObject* r = DocTreeObject(ANode);
    if (!r) return false;
    if (!CurrentContext.Filtered) return true;
    std::string searched;
    if (CurrentContext.SearchField == "T")
        searched = r->DocTitle;
    else if (CurrentContext.SearchField == "S")
        searched = r->Subject;
    else if (CurrentContext.SearchField == "B")
        searched = r->DocTitle + " " + r->Subject;
    const std::string keyword = Upper(CurrentContext.KeyWord);
    // An empty keyword is ruled out first, because find would report it in every text. An unknown
    // SearchField leaves nothing to search, so it matches nothing.
    return !keyword.empty() && Contains(Upper(searched), keyword);
}

void TraverseTree(ui::TTreeView* ATree, ui::TListView* AListView, ui::TTreeNode* ANode,
                  const TDNXContext& AContext, const std::string& MyNodeID) {
    const ui::TTreeNode* selected = ATree->Selected();
    const TDocTreeObject* s = DocTreeObject(selected);
    const bool inGroup = !AContext.GroupBy.empty() && selected && s &&
                         (selected->ImageIndex() == IMG_GROUP_SHUT || selected->ImageIndex() == IMG_GROUP_OPEN);
    // Starts at ANode and goes on through its later siblings and everything below them. Children
    // of a node left out are still visited, so a matching addendum is listed without its document.
    for (ui::TTreeNode* node = ANode; node; node = node->getNextSibling()) {
        bool included = ContextMatch(node, MyNodeID, AContext) && TextFound(node, AContext);
        if (included && inGroup) {
            // The record cannot be null here, as TextFound answers false without one.
            const TDocTreeObject* r = DocTreeObject(node);
            switch (AContext.GroupBy[0]) {
            // Rebuilds the group's ID from the document: context "1" and author name "b" must give
            // "1b", as CreateListItemsForDocumentTree wrote it.
            case 'A': included = MyNodeID + Piece(r->Author, ';', 2) == s->DocID; break;
            case 'D': {
                const std::string middle = s->DocID.size() >= 4 ? s->DocID.substr(1, 3) : "";
                if (middle == "Vis" || middle == "Adm")
                    included = r->VisitDate.substr(0, 3) == middle;
                else
                    included = s->DocID.size() >= 4 &&
                               VisitDay(r->VisitDate) == s->DocID.substr(1, s->DocID.size() - 4);
                break;
            }
            case 'L': included = MyNodeID + r->Location == s->DocID; break;
            case 'T':
                included = Upper(r->DocTitle) == Upper(s->DocTitle) ||
                           Upper(r->DocTitle) == Upper("Addendum to " + s->DocTitle) ||
                           (AContext.Filtered && TextFound(node, AContext));
                break;
            default: included = false; break;
            }
        }
        if (included) AddListViewItem(node, AListView);
        if (node->getFirstChild()) TraverseTree(ATree, AListView, node->getFirstChild(), AContext, MyNodeID);
    }
}

void AddListViewItem(ui::TTreeNode* ANode, ui::TListView* AListView) {
    const TDocTreeObject* r = DocTreeObject(ANode);
    // Groups and roots are passed over, so TraverseTree can offer each matching node without
    // checking its kind.
    if (!r || ANode->ImageIndex() <= IMG_GROUP_OPEN) return;
    ui::TListItem* item = AListView->Items()->Add();
    item->SetCaption(r->DocDate);
    item->SetImageIndex(ANode->ImageIndex());
    item->SetStateIndex(ANode->StateIndex());
    rtl::TStrings* sub = item->SubItems();
    sub->Add(r->DocTitle);
    sub->Add(r->Subject);
    sub->Add(MixedCase(Piece(r->Author, ';', 2)));
    sub->Add(r->Location);
    sub->Add(r->DocWQDate);
    sub->Add(r->DocID);
}

void RemoveParentsWithNoChildren(ui::TTreeView* Tree, const TDNXContext& Context) {
    ui::TTreeNodes* nodes = Tree->Items();
    // Going backwards reaches inner groups before the group holding them, so an outer group
    // emptied by these deletions is removed in the same run. Groups showing the open icon are left
    // alone.
    for (int i = nodes->Count() - 1; i >= 0; --i) {
        if (i >= nodes->Count()) continue;
        ui::TTreeNode* node = nodes->Item(i);
        if (node->ImageIndex() != IMG_GROUP_SHUT) continue;
        // a filtered view keeps the groups that hold a match
        if (!node->HasChildren() || (Context.Filtered && !HasMatchBelow(node, Context))) KillDocTreeNode(node);
    }
}

// Part is not owned and must outlive its use here, or be replaced by null first. Tabs other than
// consults and discharge summaries are ignored.
void SetDocTreePart(int TabIndex, IDocTreePart* Part) {
    if (TabIndex == CT_CONSULTS) uConsultPart = Part;
    else if (TabIndex == CT_DCSUMM) uDCSummPart = Part;
}

std::unique_ptr<TDocTreeObject> MakeNoteTreeObject(const std::string& x) {
    return MakeTreeObject(x, MakeNoteDisplayText(x));
}

std::unique_ptr<TDocTreeObject> MakeDCSummTreeObject(const std::string& x) {
    std::string line = x;
    // The change is made on a copy, and piece 9 reaches the record only by way of NodeText.
    if (Piece(line, '^', 9).rfind("    ", 0) == 0) SetPiece(line, '^', 9, "Dis: ");
    return MakeTreeObject(line, DisplayText(line, CT_DCSUMM));
}

std::unique_ptr<TDocTreeObject> MakeConsultsNoteTreeObject(const std::string& x) {
    auto obj = MakeTreeObject(x, DisplayText(x, CT_CONSULTS));
    // A reference of "45;KJY(123," asks for the order of consult 45. Without a registered consults
    // part, OrderID stays empty.
    if (Piece(obj->PkgRef, ';', 2) == "KJY(123," && uConsultPart)
        obj->OrderID = uConsultPart->ConsultOrderID(rtl::StrToIntDef(Piece(obj->PkgRef, ';', 1), 0));
    return obj;
}

// Clears the text fields only; ImageCount and OrderByTitle keep their values.
void ResetDocTreeObjectStrings(TDocTreeObject* AnObject) {
    if (!AnObject) return;
    for (std::string* field :
         {&AnObject->DocID, &AnObject->DocDate, &AnObject->DocTitle, &AnObject->NodeText, &AnObject->VisitDate,
          &AnObject->DocWQDate, &AnObject->DocHasChildren, &AnObject->DocParent, &AnObject->Author,
          &AnObject->PkgRef, &AnObject->Location, &AnObject->Status, &AnObject->Subject, &AnObject->OrderID})
        field->clear();
}

void KillDocTreeObjects(ui::TTreeView* TreeView) {
    ui::TTreeNodes* nodes = TreeView->Items();
    for (int i = 0; i < nodes->Count(); ++i) {
        ui::TTreeNode* node = nodes->Item(i);
        if (TDocTreeObject* r = DocTreeObject(node)) {
            // The strings are cleared while the record is still attached. The node was given
            // ownership of it when the tree was built, so r must not be used after SetData.
            ResetDocTreeObjectStrings(r);
            node->SetData(nullptr);
        }
    }
}

// Clears the record before deleting the node; callers must not use ANode afterwards.
void KillDocTreeNode(ui::TTreeNode* ANode) {
    if (!ANode) return;
    if (TDocTreeObject* r = DocTreeObject(ANode)) {
        ResetDocTreeObjectStrings(r);
        ANode->SetData(nullptr);
    }
    ANode->Delete();
}

}  // namespace zelt
