// The reminder tree of folders, categories and reminders built from the reminder lists, the
// folder choice the host keeps for the user, the node pictures, and the reminder menus with the
// education-topic and reference-page caches behind them.
#include <map>
#include <memory>
#include <set>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "controls/QBCtrlsMenus.h"
#include "controls/QBCtrlsTree.h"
#include "documents/uIconLegend.h"
#include "foundation/QBFn.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Controls.h"
#include "reminders/rReminders.h"
#include "reminders/uReminders.h"
#include "reports/uRptBox.h"
#include "session/uCore.h"

namespace zelt {

// A node's ID is piece 1 of its "^"-separated data: a code letter and then a number, such as "R12"
// or "C7". The fixed folders below use negative numbers under the same "C", so a test of the first
// letter treats them as categories. "E" occurs in the keys of the education-topic cache, not in
// node IDs.
const char* const CatCode = "C";
const char* const RemCode = "R";
const char* const EduCode = "E";
const char* const DueCatID = "C-2";
const char* const ApplCatID = "C-3";
const char* const NotApplCatID = "C-4";
const char* const EvaluatedCatID = "C-5";
const char* const OtherCatID = "C-6";
const char* const LostCatID = "C-7";

// May be left unset; ReminderDialogActive then answers false instead of calling an empty function,
// which would throw.
std::function<bool()> ReminderDialogActiveProc;

bool ReminderDialogActive() { return ReminderDialogActiveProc && ReminderDialogActiveProc(); }

namespace {

// Both the order of the folders in the tree and the order of their menu commands: MenuFolder
// indexes this array with Cmd - rmDue, so rmDue to rmOther must run without gaps in this same
// sequence. FolderData is matched to it by position, so the two arrays change together.
const TRemFolder FolderOrder[] = {rfDue, rfApplicable, rfNotApplicable, rfEvaluated, rfOther};
const char* const FolderData[] = {"C-2^Due", "C-3^Applicable", "C-4^Not Applicable", "C-5^All Evaluated",
                                  "C-6^Other Categories"};

// rfUnknown marks a choice that has not been fetched yet. It is distinct from an empty set, which
// is a valid choice of no folders.
TRemFolders uRemFolders = {rfUnknown};

// Created on first use and kept until ResetReminderTreeData frees them. The two string lists are
// reached through EduList and PageList, which create them when needed.
std::unique_ptr<TQBPopupMenu> ReminderTreeMenu;
std::unique_ptr<TQBPopupMenu> ReminderTreeMenuDlg;
std::unique_ptr<ui::TPopupMenu> ReminderCatMenu;
std::unique_ptr<TQBStringList> EducationTopics;
std::unique_ptr<TQBStringList> WebPages;

TQBStringList& EduList() {
    if (!EducationTopics) EducationTopics = std::make_unique<TQBStringList>();
    return *EducationTopics;
}

TQBStringList& PageList() {
    if (!WebPages) WebPages = std::make_unique<TQBStringList>();
    return *WebPages;
}

std::string First(const std::string& Data) { return Piece(Data, '^', 1); }

// The first ten ^-pieces of Data, empty where Data has fewer; views into Data.
void SplitPieces(const std::string& Data, std::string_view (&Pieces)[10]) {
    // After the last piece, start becomes Data.size() + 1, which is what marks the text as used
    // up. A start equal to the size is still a piece: "a^" gives "a", then an empty second piece
    // at start 2, and from start 3 on the rest are blank.
    size_t start = 0;
    for (int i = 0; i < 10; ++i) {
        if (start > Data.size()) {
            Pieces[i] = {};
            continue;
        }
        size_t end = Data.find('^', start);
        if (end == std::string::npos) end = Data.size();
        Pieces[i] = std::string_view(Data).substr(start, end - start);
        start = end + 1;
    }
}

// Where piece Count of Data ends (at its ^ or the end); Data.size() when it has fewer.
size_t PieceEnd(const std::string& Data, int Count) {
    size_t at = 0;
    for (int i = 0; i < Count; ++i) {
        // For "a^b^c" and Count 2 the carets are found at 1 and then 3, so 3 is returned and
        // everything before it is the first two pieces.
        at = Data.find('^', i == 0 ? 0 : at + 1);
        if (at == std::string::npos) return Data.size();
    }
    return at;
}

bool StartsWith(const std::string& S, char C) { return !S.empty() && S[0] == C; }

// The number after the first character of piece 1, 0 when there is none.
int IENOf(const std::string& Data) {
    const std::string first = First(Data);
    // "R12^Foot Exam" gives 12. A lone letter, an empty string or text that is not a number gives
    // 0, which the menu code takes as no reminder.
    return first.size() > 1 ? rtl::StrToIntDef(first.substr(1), 0) : 0;
}

// Any status not named here, the empty one included, falls into Not Applicable. SetImages groups
// 1, 3 and 4 in the same way for the node picture, so the two must stay in step.
TRemFolder FolderOfStatus(const std::string& Status) {
    if (Status == "1" || Status == "3" || Status == "4") return rfDue;
    if (Status == "0") return rfApplicable;
    return rfNotApplicable;
}

TQBMenuItem* AsQBItem(rtl::TObject* Sender) { return dynamic_cast<TQBMenuItem*>(Sender); }

// Menu items carry their argument in Tag. Zero doubles as "nothing to act on", both for a sender
// that is no component and for items that only hold a submenu.
int TagOf(rtl::TObject* Sender) {
    auto* component = dynamic_cast<rtl::TComponent*>(Sender);
    return component ? static_cast<int>(component->Tag()) : 0;
}

void ShowReport(const TReplyLines& Lines, const std::string& Title) {
    rtl::TStringList text;
    for (const std::string& line : Lines) text.Add(line);
    ReportBox(&text, Title, true);
}

void ReminderClinMaintClicked(rtl::TObject* Sender) {
    const int ien = TagOf(Sender);
    if (ien > 0) ShowReport(DetailReminder(ien), "Clinical Maintenance: " + ReminderName(ien));
}

void ReminderEduClicked(rtl::TObject* Sender) {
    const int ien = TagOf(Sender);
    auto* item = dynamic_cast<ui::TMenuItem*>(Sender);
    if (ien > 0 && item) ShowReport(EducationTopicDetail(ien), "Education Topic: " + item->Caption());
}

void ReminderInqClicked(rtl::TObject* Sender) {
    const int ien = TagOf(Sender);
    if (ien > 0) ShowReport(ReminderInquiry(ien), "Reminder Inquiry: " + ReminderName(ien));
}

void ReminderWebClicked(rtl::TObject* Sender) {
    const int tag = TagOf(Sender);
    // GotoWebPage opens web addresses only: a page line from the host may hold anything
    if (tag >= 1) GotoWebPage(GetWebPageAddress(tag - 1));
}

void ReminderEvalClicked(rtl::TObject* Sender) { EvalReminder(TagOf(Sender)); }

// Toggles one folder in a copy of the set. The copy matters: SetRemFolders compares it with the
// stored set and does nothing when the two are equal.
void ReminderViewFolderClicked(rtl::TObject* Sender) {
    const auto folder = static_cast<TRemFolder>(TagOf(Sender));
    TRemFolders folders = GetRemFolders();
    if (folders.count(folder)) folders.erase(folder);
    else folders.insert(folder);
    SetRemFolders(folders);
}

void ReminderIconLegendClicked(rtl::TObject*) { ShowIconLegend(ilReminders); }

ui::TNotifyEvent ActionOf(TRemMenuCmd Cmd) {
    switch (Cmd) {
        case rmClinMaint: return ReminderClinMaintClicked;
        case rmEdu: return ReminderEduClicked;
        case rmInq: return ReminderInqClicked;
        case rmWeb: return ReminderWebClicked;
        case rmEval: return ReminderEvalClicked;
        case rmDue:
        case rmApplicable:
        case rmNotApplicable:
        case rmEvaluated:
        case rmOther: return ReminderViewFolderClicked;
        case rmLegend: return ReminderIconLegendClicked;
        default: return nullptr;
    }
}

// Valid for rmDue to rmOther only; any other command would index outside FolderOrder.
TRemFolder MenuFolder(TRemMenuCmd Cmd) { return FolderOrder[Cmd - rmDue]; }

// The popup handlers rebuild the menu each time it opens, from the reminder data last stored in
// the menu's Data. They differ only in the flags they pass on.
void ReminderTreePopup(rtl::TObject* Sender) {
    if (auto* menu = dynamic_cast<TQBPopupMenu*>(Sender)) ReminderMenuBuilder(menu->Items(), menu->Data(), true, false, false);
}

void ReminderTreePopupDlg(rtl::TObject* Sender) {
    if (auto* menu = dynamic_cast<TQBPopupMenu*>(Sender)) ReminderMenuBuilder(menu->Items(), menu->Data(), false, true, false);
}

void ReminderTreePopupCover(rtl::TObject* Sender) {
    if (auto* menu = dynamic_cast<TQBPopupMenu*>(Sender))
        ReminderMenuBuilder(menu->Items(), menu->Data(), false, false, false);
}

// Rebuilds the submenu under the clicked item itself, and this is the one route here that adds the
// folder choices.
void ReminderMenuItemSelect(rtl::TObject* Sender) {
    if (auto* item = AsQBItem(Sender)) ReminderMenuBuilder(item, item->Data(), false, false, true);
}

// Builds one menu: the items already under MI are taken in order before new ones are made.
class TMenuBuild {
public:
    TMenuBuild(ui::TMenuItem* MI, std::string RemStr) : FMI(MI), FRemStr(std::move(RemStr)) {}

    // Only direct children of FMI are reused, by position, with FUsed counting those already
    // taken. A reused item is first stripped of its old state and submenu, otherwise a disabled
    // flag, tick or child from the previous reminder would show up under the new caption. An empty
    // Text takes the standard name of Kind, and a Tag of 0 leaves the item without a click
    // handler.
    ui::TMenuItem* Add(const std::string& Text, ui::TMenuItem* Parent, int Tag, TRemMenuCmd Kind) {
        ui::TMenuItem* item = nullptr;
        if (Parent == FMI && FUsed < FMI->Count()) {
            item = FMI->Items(FUsed);
            item->SetEnabled(true);
            item->SetVisible(true);
            item->SetChecked(false);
            if (auto* qb = dynamic_cast<TQBMenuItem*>(item)) qb->SetImageIndex(-1);
            while (item->Count() > 0) ui::FreeComponent(item->Items(item->Count() - 1));
        } else {
            item = rtl::Create<TQBMenuItem>(Parent);
            Parent->Add(item);
        }
        if (Parent == FMI) ++FUsed;
        item->SetCaption(Text.empty() ? RemMenuName(Kind) : Text);
        item->SetTag(Tag);
        if (auto* qb = dynamic_cast<TQBMenuItem*>(item)) qb->SetData(FRemStr);
        item->OnClick = Tag != 0 ? ActionOf(Kind) : ui::TNotifyEvent();
        if (Kind >= rmDue && Kind <= rmOther) {
            const bool shown = GetRemFolders().count(MenuFolder(Kind)) > 0;
            // Each folder has a pair of pictures, hidden then shown. For rmNotApplicable the
            // offset is 2, so the index is 4 when the folder is hidden and 5 when it is shown.
            if (auto* qb = dynamic_cast<TQBMenuItem*>(item)) qb->SetImageIndex((Kind - rmDue) * 2 + (shown ? 1 : 0));
            // the tick of the picture, also where the menu shows no pictures
            item->SetChecked(shown);
        }
        return item;
    }

    // EduStr has the form that GetEducationTopics returns, such as "5;Diet^7;Salt": one caret, so
    // two topics. Each topic is looked up for subtopics of its own and the method calls itself for
    // those. Path holds the topics between the root and the current level, which ends the
    // recursion where topics refer back to each other.
    void AddEducationTopics(ui::TMenuItem* Item, const std::string& EduStr, std::set<std::string>& Path) {
        int count = 1;
        for (const char c : EduStr)
            if (c == '^') ++count;
        for (int i = 1; i <= count; ++i) {
            const std::string part = Piece(EduStr, '^', i);
            if (part.empty()) continue;
            const std::string ien = Piece(part, ';', 1);
            const std::string name = Piece(part, ';', 2);
            const int tag = rtl::StrToIntDef(ien, 0);
            // a topic already on the way down is not followed again
            const std::string sub = Path.count(ien) ? std::string() : GetEducationTopics(EduCode + ien);
            if (sub.empty()) {
                Add(name, Item, tag, rmEdu);
            } else {
                // An item with a submenu opens that submenu instead of acting, so the holder gets
                // tag 0 and the topic is repeated as its own first entry, set off by a separator,
                // to keep its definition reachable.
                ui::TMenuItem* holder = Add(name, Item, 0, rmEdu);
                Add(name, holder, tag, rmEdu);
                Add("-", holder, 0, rmDash);
                Path.insert(ien);
                AddEducationTopics(holder, sub, Path);
                // Removed again on the way back up, so the same topic can still unfold in another
                // branch; only its own ancestors block it.
                Path.erase(ien);
            }
        }
    }

    // Frees the items left over from a longer earlier menu. It has to run after the last Add,
    // since anything beyond FUsed is taken as stale.
    void Finish() {
        while (FMI->Count() > FUsed) ui::FreeComponent(FMI->Items(FMI->Count() - 1));
    }

private:
    ui::TMenuItem* FMI;
    std::string FRemStr;
    int FUsed = 0;
};

// Every node of the tree in tree order (by the tree's flat index: walking siblings is slow in
// folders of thousands).
template <typename F>
void ForEachNode(TQBTreeView* Tree, F&& Proc) {
    ui::TTreeNodes* items = Tree->Items();
    // The count is read once, so Proc may change nodes but must not add or remove them.
    const int count = items->Count();
    for (int i = 0; i < count; ++i) Proc(items->Item(i));
}

// The pictures of one node, with the evaluated and processed reminders looked up in sets.
void SetImages(rtl::TObject* Sender, ui::TTreeNode* Node, const std::unordered_set<std::string>& Evaluated,
               const std::unordered_set<std::string>& Processed);

// For the reminder lists these are the numbers without the leading "R", so a node's ID must lose
// its letter before it is looked up. A null list gives an empty set.
std::unordered_set<std::string> FirstPieces(const TQBStringList* List) {
    std::unordered_set<std::string> iens;
    if (List) iens.reserve(static_cast<size_t>(List->Count()));
    if (List)
        for (int i = 0; i < List->Count(); ++i) iens.insert(Piece(List->Strings(i), '^', 1));
    return iens;
}

// An unchecked cast: it holds only for trees whose nodes are created as TQBTreeNode.
TQBTreeNode* QB(ui::TTreeNode* Node) { return static_cast<TQBTreeNode*>(Node); }

// Piece 1 of a node's data, its ID, without a copy.
std::string_view IDOf(ui::TTreeNode* Node) {
    const std::string& data = QB(Node)->StringData();
    return std::string_view(data).substr(0, data.find('^'));
}

// Whether the node's path ID (its ID, ";", its parent's path ID...) is Path, compared in place:
// the tree's own search builds every node's path and walks the tree once per path.
bool PathIs(ui::TTreeNode* Node, std::string_view Path) {
    // For path "R12;C-2", the node must have ID R12, then its parent is compared with "C-2", and
    // that parent must have no parent itself. A bare "R12" therefore does not match a node inside
    // a folder, and a path longer than the node's ancestry runs out of parents and fails.
    for (ui::TTreeNode* n = Node; n; n = n->Parent()) {
        const size_t cut = Path.find(';');
        if (IDOf(n) != Path.substr(0, cut)) return false;
        if (cut == std::string_view::npos) return n->Parent() == nullptr;
        Path.remove_prefix(cut + 1);
    }
    return false;
}

// The first node in tree order with this path ID, or with this ID.
ui::TTreeNode* FindPathNode(TQBTreeView* Tree, std::string_view Path) {
    ui::TTreeNodes* items = Tree->Items();
    for (int i = 0, count = items->Count(); i < count; ++i)
        if (PathIs(items->Item(i), Path)) return items->Item(i);
    return nullptr;
}
ui::TTreeNode* FindIDNode(TQBTreeView* Tree, std::string_view ID) {
    ui::TTreeNodes* items = Tree->Items();
    for (int i = 0, count = items->Count(); i < count; ++i)
        if (IDOf(items->Item(i)) == ID) return items->Item(i);
    return nullptr;
}

// Opens the nodes of the "^"-separated path IDs in one walk of the new tree (only a node with
// children opens), the first node of each path as the tree's own restore would; the scroll range
// is settled once at the end.
void ExpandPaths(TQBTreeView* Tree, const std::string& Paths) {
    // The keys and paths are views into Paths, so the caller's string must outlive the call.
    // Grouping by the node's own ID means that only nodes with a wanted ID have their ancestors
    // compared.
    std::map<std::string_view, std::vector<std::string_view>, std::less<>> byID;  // own ID -> paths
    std::string_view rest = Paths;
    while (!rest.empty()) {
        const size_t cut = rest.find('^');
        const std::string_view path = rest.substr(0, cut);
        if (!path.empty()) byID[path.substr(0, path.find(';'))].push_back(path);
        rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
    }
    if (byID.empty()) return;
    ui::TTreeNodes* items = Tree->Items();
    items->BeginUpdate();
    rtl::TScopeExit endUpdate([items] { items->EndUpdate(); });
    std::vector<ui::TTreeNode*> open;
    for (int i = 0, count = items->Count(); i < count && !byID.empty(); ++i) {
        ui::TTreeNode* node = items->Item(i);
        if (!node->HasChildren()) continue;
        auto found = byID.find(IDOf(node));
        if (found == byID.end()) continue;
        std::vector<std::string_view>& paths = found->second;
        for (size_t k = 0; k < paths.size(); ++k)
            if (PathIs(node, paths[k])) {
                open.push_back(node);
                // A path is used up by its first match, so a later node with the same path stays
                // closed, and the walk ends early once no paths are left. The break must follow
                // the erase, which shifts the vector being looped over.
                paths.erase(paths.begin() + static_cast<std::ptrdiff_t>(k));
                break;
            }
        if (paths.empty()) byID.erase(found);
    }
    // opened after the walk: an opening handler may change the flat list
    for (ui::TTreeNode* node : open) node->Expand(false);
}

// Swaps a category between its open and closed picture. BuildReminderTree installs it only where
// the tree has no handler of its own.
void KeepCategoryPicture(rtl::TObject* Sender, ui::TTreeNode* Node) { GetImageIndex(Sender, Node); }

}  // namespace

// The letters in which the folder choice is stored with the host. They must stay distinct, since
// GetRemFolders looks for each one anywhere in the reply. The empty default would be found in any
// text, so rfUnknown must not be added to FolderOrder.
std::string RemFolderCode(TRemFolder Folder) {
    switch (Folder) {
        case rfDue: return "D";
        case rfApplicable: return "A";
        case rfNotApplicable: return "N";
        case rfEvaluated: return "E";
        case rfOther: return "O";
        default: return "";
    }
}

std::string RemMenuName(TRemMenuCmd Cmd) {
    // Indexed directly by the command, so the names must follow the order of TRemMenuCmd, with "-"
    // for the separator at rmDash.
    static const char* const names[] = {"Clinical Maintenance", "Education Topic Definition", "Reminder Inquiry",
                                        "Reference Information", "-", "Evaluate Reminder", "Due", "Applicable",
                                        "Not Applicable", "All Evaluated", "Other Categories",
                                        "Reminder Icon Legend"};
    return names[Cmd];
}

// --- Folders ------------------------------------------------------------------------------------

TRemFolders GetRemFolders() {
    // Asks the host once. A reply of "DA" selects Due and Applicable; a reply without any of the
    // letters leaves an empty set, which no longer holds rfUnknown and so is not fetched again.
    if (uRemFolders.count(rfUnknown)) {
        const std::string reply = GetReminderFolders();
        uRemFolders.clear();
        for (TRemFolder folder : FolderOrder)
            if (reply.find(RemFolderCode(folder)) != std::string::npos) uRemFolders.insert(folder);
    }
    return uRemFolders;
}

void SetRemFolders(const TRemFolders& Value) {
    // An unchanged choice is neither saved nor followed by an update. Otherwise the end of the
    // update is tied to scope exit, so it runs after the new set and its letters are stored, even
    // if saving throws. Due plus Other is saved as "DO".
    if (Value == uRemFolders) return;
    BeginReminderUpdate();
    rtl::TScopeExit end([] { EndReminderUpdate(true); });
    uRemFolders = Value;
    std::string letters;
    for (TRemFolder folder : FolderOrder)
        if (Value.count(folder)) letters += RemFolderCode(folder);
    SetReminderFolders(letters);
}

// --- The tree -----------------------------------------------------------------------------------

TQBTreeNode* ReminderNode(ui::TTreeNode* Node) {
    // Null for a null node, a category or a node without data, so callers can test and convert in
    // one step.
    auto* node = dynamic_cast<TQBTreeNode*>(Node);
    return node && StartsWith(node->StringData(), 'R') ? node : nullptr;
}

// Rebuilds the tree from scratch and then restores what the user had: the selection, the open
// nodes and the scroll position. The order is fixed: remember the state, clear, add folders,
// evaluated, other and in-process reminders, complete the data and pictures, then restore. The
// reminder lists are read here, not changed.
void BuildReminderTree(TQBTreeView* Tree) {
    if (!Tree) return;
    ui::TTreeNodes* items = Tree->Items();
    // "^" stands for "nothing remembered". It separates the pieces, so it cannot occur inside an
    // ID.
    std::string topPath = "^", topID = "^", selPath = "^", selID = "^", expanded;
    bool openDue = false;
    {
        // This block ends the update before anything is selected or scrolled below.
        items->BeginUpdate();
        rtl::TScopeExit endUpdate([items] { items->EndUpdate(); });
        Tree->SetNodeDelim('^');
        Tree->SetNodePiece(2);
        Tree->OnContextPopup = RemContextPopup;
        if (!Tree->OnExpanded) Tree->OnExpanded = KeepCategoryPicture;
        if (!Tree->OnCollapsed) Tree->OnCollapsed = KeepCategoryPicture;

        // Position and selection are kept twice, as a path and as a bare ID. If reminder 12 moves
        // from Due to Applicable, "R12;C-2" no longer matches anything, but "R12" still finds it
        // in its new folder. All of it must be read before Clear.
        if (ui::TTreeNode* top = Tree->TopItem()) {
            topPath = Tree->GetNodeID(top, 1, ';');
            topID = Tree->GetNodeID(top, 1);
        }
        if (ui::TTreeNode* selected = Tree->Selected()) {
            selPath = Tree->GetNodeID(selected, 1, ';');
            selID = Tree->GetNodeID(selected, 1);
        }
        expanded = Tree->GetExpandedIDStr(1, ';');
        // With nothing open before, as on the first build, the Due folder is opened at the end.
        openDue = expanded.empty();

        items->Clear();
        const TRemFolders folders = GetRemFolders();
        std::map<TRemFolder, ui::TTreeNode*> folderNodes;
        // the first node made for each ID: the data of a reminder and the home of a category
        std::unordered_map<std::string, TQBTreeNode*> firstOfID;
        firstOfID.reserve(static_cast<size_t>(EvaluatedReminders->Count() + OtherReminders->Count()) + 8);
        auto addNode = [&](ui::TTreeNode* Parent, const std::string& Data) {
            auto* node = QB(items->AddChild(Parent, Piece(Data, '^', 2)));
            node->SetStringData(Data);
            // emplace leaves an existing entry alone, which is what keeps the first node for an ID
            // when a reminder appears in several folders.
            firstOfID.emplace(First(Data), node);
            return node;
        };
        for (size_t i = 0; i < std::size(FolderOrder); ++i)
            if (folders.count(FolderOrder[i])) folderNodes[FolderOrder[i]] = addNode(nullptr, FolderData[i]);
        // Hidden folders have no entry in folderNodes, so a reminder meant for one is skipped and
        // null comes back.
        auto add2Tree = [&](TRemFolder Folder, const std::string& Data) -> TQBTreeNode* {
            auto found = folderNodes.find(Folder);
            return found == folderNodes.end() ? nullptr : addNode(found->second, Data);
        };

        // An evaluated reminder can get two nodes, one in the folder of its status and one under
        // All Evaluated, both with the same data.
        for (int i = 0; i < EvaluatedReminders->Count(); ++i) {
            const std::string data = RemCode + EvaluatedReminders->Strings(i);
            add2Tree(FolderOfStatus(Piece(data, '^', 6)), data);
            add2Tree(rfEvaluated, data);
        }

        if (folderNodes.count(rfOther)) {
            // A line "7^C^Labs" makes category "C7"; a later "8^R^Lipid^7^12^1" makes reminder
            // "R12", named Lipid, under it, with "1" in piece 7. A parent category has to come
            // before its children: one not yet in firstOfID leaves the child directly under the
            // Other folder.
            for (int i = 0; i < OtherReminders->Count(); ++i) {
                const std::string& line = OtherReminders->Strings(i);
                std::string data;
                if (Piece(line, '^', 2) != CatCode) {
                    const std::string id = RemCode + Piece(line, '^', 5);
                    auto found = firstOfID.find(id);
                    if (found != firstOfID.end()) {
                        // Starting from the data of a node already in the tree carries over its
                        // dates, priority and status; name and piece 7 are then replaced from this
                        // line.
                        data = found->second->StringData();
                    } else {
                        data = id;
                        const int evaluated = EvaluatedReminders->IndexOfPiece(Piece(line, '^', 5));
                        // The reminder may have been evaluated while its folders are hidden, so no
                        // node holds its data. Its status is taken from the list so that the right
                        // picture is still chosen.
                        if (evaluated >= 0) SetPiece(data, '^', 6, Piece(EvaluatedReminders->Strings(evaluated), '^', 6));
                    }
                } else {
                    data = CatCode + Piece(line, '^', 1);
                }
                SetPiece(data, '^', 2, Piece(line, '^', 3));
                SetPiece(data, '^', 7, Piece(line, '^', 6));
                ui::TTreeNode* parent = folderNodes[rfOther];
                auto home = firstOfID.find(CatCode + Piece(line, '^', 4));
                if (!Piece(line, '^', 4).empty() && home != firstOfID.end() && home->second != parent)
                    parent = home->second;
                addNode(parent, data);
            }
        }

        TQBTreeNode* lostNode = nullptr;
        for (int i = 0; i < RemindersInProcess->Count(); ++i) {
            auto* reminder = dynamic_cast<TReminder*>(RemindersInProcess->Objects(i));
            if (!reminder) continue;
            const std::string id = RemCode + reminder->GetIEN();
            const bool bold = reminder->Processing();
            bool found = false;
            // A reminder can sit in several folders, so the walk goes on after a match and sets
            // the bold state on each of its nodes.
            ForEachNode(Tree, [&](ui::TTreeNode* node) {
                if (First(QB(node)->StringData()) == id) {
                    QB(node)->SetBold(bold);
                    found = true;
                }
            });
            if (found) continue;
            // Puts the fields in the same piece order as an evaluated line, status in piece 6, so
            // that the pass below treats this node like the others.
            const std::string data = id + "^" + reminder->GetPrintName() + "^" + reminder->GetDueDateStr() + "^" +
                                     reminder->GetLastDateStr() + "^" + std::to_string(reminder->GetPriority()) +
                                     "^" + reminder->GetStatus();
            const std::string status = reminder->GetStatus();
            TQBTreeNode* node = nullptr;
            // Status 1 or 0 goes to its folder, or nowhere if that folder is hidden. Any other
            // status goes under an "In Process" node, which is created at the top of the tree when
            // the first such reminder turns up.
            if (status == "1" || status == "0") {
                node = add2Tree(status == "1" ? rfDue : rfApplicable, data);
            } else {
                if (!lostNode) {
                    lostNode = QB(items->AddFirst(items->GetFirstNode(), "In Process"));
                    lostNode->SetStringData(std::string(LostCatID) + "^In Process");
                }
                node = addNode(lostNode, data);
            }
            if (node) node->SetBold(bold);
        }

        // the reminders share few dates: each is formatted once
        std::unordered_map<std::string, std::string> shownDates;
        auto shown = [&](std::string_view Date) -> const std::string& {
            std::string date(Date);
            auto known = shownDates.find(date);
            if (known == shownDates.end()) known = shownDates.emplace(date, FormatWQDateTimeStr("mm/dd/yyyy", date)).first;
            return known->second;
        };
        // the pictures in the same walk; a category opened below takes its open picture then
        const auto evaluated = FirstPieces(EvaluatedReminders);
        const auto processed = FirstPieces(ProcessedReminders);
        int index = 0;
        std::string data;
        // Completes each node's data: a priority other than 1 or 3 becomes 2, pieces 8 and 9 get
        // the display form of the dates in pieces 3 and 4, and piece 10 gets the node's place in
        // tree order. "R12^Foot Exam^D1^D2^^1" on the first node becomes "R12^Foot
        // Exam^D1^D2^2^1^^d1^d2^0", with d1 and d2 the formatted dates.
        ForEachNode(Tree, [&](ui::TTreeNode* node) {
            const std::string& old = QB(node)->StringData();
            std::string_view pieces[10];
            SplitPieces(old, pieces);
            const std::string_view priority = pieces[4];
            data.clear();
            for (int i = 0; i < 10; ++i) {
                if (i > 0) data += '^';
                if (i == 4 && priority != "1" && priority != "3") data += '2';
                else if (i == 7) data += shown(pieces[2]);
                else if (i == 8) data += shown(pieces[3]);
                else if (i == 9) data += std::to_string(index);
                else data += pieces[i];
            }
            ++index;
            // pieces past the tenth are kept as they were
            if (const size_t past = PieceEnd(old, 10); past < old.size()) data.append(old, past);
            // The pieces are views into the old string, so the new text is built in a separate
            // buffer and stored only when the views are no longer needed. SetImages reads the
            // stored data and therefore comes after.
            QB(node)->SetStringData(data);
            SetImages(Tree, node, evaluated, processed);
        });
    }

    ui::TTreeNode* selected = selPath == "^" ? nullptr : FindPathNode(Tree, selPath);
    if (!selected && selID != "^") selected = FindIDNode(Tree, selID);
    // A null result clears the selection, when neither the path nor the ID exists any more.
    Tree->SetSelected(selected);
    if (selected) QB(selected)->EnsureVisible();
    ExpandPaths(Tree, expanded);
    if (openDue)
        if (ui::TTreeNode* due = FindIDNode(Tree, DueCatID)) due->Expand(false);
    // Restored last, because making the selection visible and opening nodes can both scroll the
    // tree. If the old top row is gone, the first node takes its place.
    ui::TTreeNode* top = topPath == "^" ? nullptr : FindPathNode(Tree, topPath);
    if (!top && topID != "^") top = FindIDNode(Tree, topID);
    if (!top) top = items->GetFirstNode();
    if (top) Tree->SetTopItem(top);
}

void GetImageIndex(rtl::TObject* Sender, ui::TTreeNode* Node) {
    // a category's picture needs no lookups: opening one in a tree of thousands makes no sets
    auto* node = dynamic_cast<TQBTreeNode*>(Node);
    if (node && StartsWith(node->StringData(), 'C')) {
        static const std::unordered_set<std::string> none;
        SetImages(Sender, Node, none, none);
        return;
    }
    // Builds both sets for a single node. A walk over many nodes should build them once and call
    // SetImages, as BuildReminderTree does.
    SetImages(Sender, Node, FirstPieces(EvaluatedReminders), FirstPieces(ProcessedReminders));
}

namespace {

// Categories use picture 0 closed and 1 open. Reminders use 2 for status 1, 3 or 4, and 3 for
// status 0; for any other status, 4 if the reminder is in the evaluated list and 5 if not. So
// status "0" gives 3 without a lookup.
void SetImages(rtl::TObject* Sender, ui::TTreeNode* Node, const std::unordered_set<std::string>& Evaluated,
               const std::unordered_set<std::string>& Processed) {
    auto* node = dynamic_cast<TQBTreeNode*>(Node);
    if (!node) return;
    const std::string& data = node->StringData();
    int image = 0;
    int overlay = -1;
    if (StartsWith(data, 'C')) {
        image = node->Expanded() ? 1 : 0;
    } else {
        std::string_view pieces[10];
        SplitPieces(data, pieces);
        const std::string_view status = pieces[5];
        // the IEN is looked up only when the picture needs it
        auto ien = [&] { return std::string(pieces[0].empty() ? pieces[0] : pieces[0].substr(1)); };
        if (status == "1" || status == "3" || status == "4") image = 2;
        else if (status == "0") image = 3;
        else image = Evaluated.count(ien()) ? 4 : 5;
        // The overlay depends on piece 7: without a "1" there it stays -1, none. With it, 1 means
        // the reminder is in the processed list and 0 that it is not.
        if (pieces[6] == "1") overlay = Processed.count(ien()) ? 1 : 0;
    }
    node->SetImageIndex(image);
    node->SetSelectedIndex(image);
    // Repaints only when the overlay really changes, which spares a redraw per node when the whole
    // tree is gone through.
    if (node->OverlayIndex() != overlay) {
        node->SetOverlayIndex(overlay);
        if (auto* tree = dynamic_cast<ui::TTreeView*>(Sender)) tree->Invalidate();
    }
}

}  // namespace

// Picks the menu for the row under the mouse. Empty space, a category without children and the
// Other Categories folder get none, and Handled is then set so that no popup follows.
void RemContextPopup(rtl::TObject* Sender, const ui::TPoint& MousePos, bool& Handled) {
    auto* tree = dynamic_cast<TQBTreeView*>(Sender);
    if (!tree) return;
    ui::TPopupMenu* menu = nullptr;
    ui::TTreeNode* under = tree->GetNodeAt(MousePos.X, MousePos.Y);
    // a right click selects the row under the mouse first
    if (under && tree->Selected() != under) tree->SetSelected(under);
    ui::TTreeNode* selected = tree->Selected();
    if (under && selected) {
        auto* node = QB(selected);
        const std::string& data = node->StringData();
        if (StartsWith(data, 'R')) {
            TQBPopupMenu* remMenu = ReminderMenu(tree);
            // Must be set before the menu opens: its popup handler reads this data to decide which
            // entries to build.
            remMenu->SetData(data);
            menu = remMenu;
        } else if (StartsWith(data, 'C') && node->Count() > 0 && First(data) != OtherCatID) {
            menu = ReminderCategoryMenu();
            // The one item of the category menu is shared by all categories, so the node travels
            // in its Tag as a pointer, rewritten on each right click. EvaluateCategoryClicked
            // casts it back at full width; TagOf would cut it down to an int.
            menu->Items()->Items(0)->SetTag(reinterpret_cast<long long>(node));
        }
    }
    tree->SetPopupMenu(menu);
    tree->SetSelected(selected);
    Handled = menu == nullptr;
}

// --- Menus --------------------------------------------------------------------------------------

TQBPopupMenu* ReminderMenu(rtl::TComponent* Sender) {
    if (Sender && Sender->Tag() == 999) {
        if (!ReminderTreeMenuDlg) {
            ReminderTreeMenuDlg = rtl::CreateUnique<TQBPopupMenu>(nullptr);
            SetReminderPopupDlgRoutine(ReminderTreeMenuDlg.get());
        }
        return ReminderTreeMenuDlg.get();
    }
    if (!ReminderTreeMenu) {
        ReminderTreeMenu = rtl::CreateUnique<TQBPopupMenu>(nullptr);
        SetReminderPopupRoutine(ReminderTreeMenu.get());
    }
    return ReminderTreeMenu.get();
}

ui::TPopupMenu* ReminderCategoryMenu() {
    if (!ReminderCatMenu) {
        ReminderCatMenu = rtl::CreateUnique<ui::TPopupMenu>(nullptr);
        auto* item = rtl::Create<ui::TMenuItem>(ReminderCatMenu.get());
        item->SetCaption("Evaluate Category Reminders");
        item->OnClick = EvaluateCategoryClicked;
        // This must remain the item at index 0, where RemContextPopup stores the category node.
        ReminderCatMenu->Items()->Add(item);
    }
    return ReminderCatMenu.get();
}

void SetReminderPopupRoutine(TQBPopupMenu* Menu) {
    if (Menu) Menu->OnPopup = ReminderTreePopup;
}
void SetReminderPopupCoverRoutine(TQBPopupMenu* Menu) {
    if (Menu) Menu->OnPopup = ReminderTreePopupCover;
}
void SetReminderPopupDlgRoutine(TQBPopupMenu* Menu) {
    if (Menu) Menu->OnPopup = ReminderTreePopupDlg;
}
void SetReminderMenuSelectRoutine(TQBMenuItem* Item) {
    if (Item) Item->OnClick = ReminderMenuItemSelect;
}

// Fills MI for the reminder in RemStr. Data without a positive number after its first letter gives
// no reminder entries, just the folder choices, if asked for, and the legend. The Add calls on MI
// must run in display order, since existing items are reused by position.
void ReminderMenuBuilder(ui::TMenuItem* MI, const std::string& RemStr, bool IncludeActions, bool IncludeEval,
                         bool ViewFolders) {
    if (!MI) return;
    TMenuBuild build(MI, RemStr);
    const int ien = IENOf(RemStr);
    if (ien > 0) {
        const std::string iens = std::to_string(ien);
        build.Add("", MI, ien, rmClinMaint);
        const std::string topics = GetEducationTopics(RemCode + iens);
        // The parent item has tag 0 and is disabled when there are no topics; the entries below it
        // carry the topic numbers. The reference pages further down follow the same pattern.
        ui::TMenuItem* edu = build.Add("", MI, 0, rmEdu);
        if (topics.empty()) {
            edu->SetEnabled(false);
        } else {
            std::set<std::string> path;
            build.AddEducationTopics(edu, topics, path);
        }
        build.Add("", MI, ien, rmInq);
        const std::string pages = GetWebPages(iens);
        ui::TMenuItem* web = build.Add("", MI, 0, rmWeb);
        if (pages.empty()) {
            web->SetEnabled(false);
        } else {
            // With pages "0^2" the entries get tags 1 and 3, and the loop ends at the empty third
            // piece. Text that is not a number is passed over without ending the list.
            for (int i = 1;; ++i) {
                const std::string index = Piece(pages, '^', i);
                if (index.empty()) break;
                const int idx = rtl::StrToIntDef(index, -1);
                if (idx >= 0) build.Add(GetWebPageName(idx), web, idx + 1, rmWeb);
            }
        }
        // Either flag adds the same Evaluate entry.
        if (IncludeActions || IncludeEval) {
            build.Add("", MI, 0, rmDash);
            build.Add("", MI, ien, rmEval);
        }
    }
    if (ViewFolders) {
        build.Add("", MI, 0, rmDash);
        for (int cmd = rmDue; cmd <= rmOther; ++cmd)
            build.Add("", MI, static_cast<int>(MenuFolder(static_cast<TRemMenuCmd>(cmd))), static_cast<TRemMenuCmd>(cmd));
    }
    build.Add("", MI, 0, rmDash);
    // The tag has no meaning of its own; it only has to be non-zero for Add to attach the click
    // handler.
    build.Add("", MI, 1, rmLegend);
    build.Finish();
}

void EvaluateCategoryClicked(rtl::TObject* Sender) {
    auto* component = dynamic_cast<rtl::TComponent*>(Sender);
    if (!component || component->Tag() == 0) return;
    auto* node = reinterpret_cast<TQBTreeNode*>(component->Tag());
    BeginReminderUpdate();
    // Runs on leaving the function, after CheckReminders, so the changes to both lists fall within
    // one update.
    rtl::TScopeExit end([] { EndReminderUpdate(true); });
    // Covers direct children only: reminders inside nested categories are skipped along with the
    // category nodes.
    for (int i = 0; i < node->Count(); ++i) {
        auto* child = QB(node->Item(i));
        const std::string& data = child->StringData();
        if (!StartsWith(data, 'R')) continue;
        // Drops the "R", so a node's "R12^Foot Exam" is queued as "12^Foot Exam", the form in
        // which the reminder lists hold their lines.
        ReminderCallList->Add(data.substr(1));
        const std::string ien = First(data).substr(1);
        // Goes backwards because Delete moves the later lines down; forwards, the line after each
        // deleted one would be missed.
        for (int j = EvaluatedReminders->Count() - 1; j >= 0; --j)
            if (First(EvaluatedReminders->Strings(j)) == ien) EvaluatedReminders->Delete(j);
    }
    CheckReminders();
}

// --- Caches -------------------------------------------------------------------------------------

std::string GetEducationTopics(const std::string& EIEN) {
    TQBStringList& cache = EduList();
    int index = cache.IndexOfPiece(EIEN);
    if (index < 0) {
        TReplyLines reply;
        const int ien = EIEN.size() > 1 ? rtl::StrToIntDef(EIEN.substr(1), 0) : 0;
        if (StartsWith(EIEN, 'R')) reply = GetEducationTopicsForReminder(ien);
        else if (StartsWith(EIEN, 'E')) reply = GetEducationSubtopics(ien);
        std::string line = EIEN;
        for (const std::string& r : reply) {
            std::string name = Piece(r, '^', 3);
            // Piece 3 of the reply is the preferred name, with piece 2 used when it is blank.
            if (name.empty()) name = Piece(r, '^', 2);
            line += "^" + Piece(r, '^', 1) + ";" + name;
        }
        // A reply without topics is cached too, as the bare key. It has no caret, so later calls
        // return an empty string without asking the host again.
        index = cache.Add(line);
    }
    const std::string& line = cache.Strings(index);
    const size_t caret = line.find('^');
    return caret == std::string::npos ? std::string() : line.substr(caret + 1);
}

// Returns the line numbers of the reminder's pages, joined by "^". The cache mixes two kinds of
// line: pages as "^title^address", and reminders as a key with page numbers. If pages are added at
// 0 and 1, reminder 12 is stored as "R12^0^1" and "0^1" comes back. Those numbers also end up in
// menu tags, so lines must not be sorted, inserted or removed.
std::string GetWebPages(const std::string& RIEN) {
    TQBStringList& cache = PageList();
    const std::string key = RemCode + RIEN;
    int index = cache.IndexOfPiece(key);
    if (index < 0) {
        std::string line = key;
        for (const std::string& r : GetReminderWebPages(RIEN)) {
            if (Piece(r, '^', 1) != "1" || Piece(r, '^', 3).empty()) continue;
            const std::string address = Piece(r, '^', 3);
            std::string title = Piece(r, '^', 4);
            // A long address standing in for a missing title is cut to 57 characters plus three
            // dots, 60 in all.
            if (title.empty()) title = address.size() > 60 ? address.substr(0, 57) + "..." : address;
            const std::string page = "^" + title + "^" + address;
            // Reminders that share a page, with the same title and address, share one cache line.
            int at = cache.IndexOf(page);
            if (at < 0) at = cache.Add(page);
            line += "^" + std::to_string(at);
        }
        index = cache.Add(line);
    }
    const std::string& line = cache.Strings(index);
    const size_t caret = line.find('^');
    return caret == std::string::npos ? std::string() : line.substr(caret + 1);
}

std::string GetWebPageName(int Idx) {
    TQBStringList& cache = PageList();
    // Page lines begin with an empty piece 1, so the title is piece 2 and the address piece 3. An
    // index outside the cache gives an empty string.
    return Idx >= 0 && Idx < cache.Count() ? Piece(cache.Strings(Idx), '^', 2) : std::string();
}

std::string GetWebPageAddress(int Idx) {
    TQBStringList& cache = PageList();
    return Idx >= 0 && Idx < cache.Count() ? Piece(cache.Strings(Idx), '^', 3) : std::string();
}

// Returns the module to its initial state: the folder choice is fetched again when next needed,
// and menus and caches are rebuilt on demand. Menu pointers handed out earlier are invalid
// afterwards, and page numbers no longer refer to anything.
void ResetReminderTreeData() {
    uRemFolders = {rfUnknown};
    ReminderTreeMenu.reset();
    ReminderTreeMenuDlg.reset();
    ReminderCatMenu.reset();
    EducationTopics.reset();
    WebPages.reset();
}

}  // namespace zelt
