/*
 * Keeps the reminder lists of the cover-sheet levels, lets them be edited and works out what they
 * show together. GetCurrent fetches a list on first use and caches it in FData; the editing
 * methods change that cached copy and mark it, and SaveData sends the marked lists and drops them.
 * Cumulative flattens the lists of one set of entities into rows, and Preview reduces such rows to
 * the final order of reminders. LoadMasterList has to run first, because name suffixes and known
 * categories are looked up in the master list.
 */
#include "reminders/uRemCoverSheet.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <tuple>
#include <set>

#include "foundation/QBFn.h"
#include "platform/rtl/SysUtils.h"
#include "reminders/rReminders.h"
#include "session/rCore.h"

namespace zelt {

namespace {

// Indexed directly by TRemCoverDataLevel, so the rows must stay in the order of that enum. The
// letters must differ from one another, as they start the cache keys.
const TRemCoverLevelInfo Levels[] = {
    {'P', "Package", "PKG", 0},      {'S', "System", "SYS", 0},          {'D', "Division", "DIV", 4},
    {'R', "Service", "SRV", 49},     {'L', "Location", "LOC", 44},       {'C', "User Class", "CLASS", 8930},
    {'U', "User", "USR", 200},
};

std::string Lower(std::string S) {
    for (char& c : S) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return S;
}

// Makes numbers sort correctly as text: at width 7, 5 becomes 0000005 and comes before 0000010.
// Longer text is not cut.
std::string PadLeft(const std::string& Text, size_t Width, char Fill = '0') {
    return Text.size() >= Width ? Text : std::string(Width - Text.size(), Fill) + Text;
}

int SeqOf(const std::string& Line) { return rtl::StrToIntDef(Piece(Line, '^', 1), 0); }

// The ID (type and IEN) of a level line: piece 2 after its status letter.
std::string IDOf(const std::string& Line) {
    // NR12 gives R12; an empty piece is returned as it is, since substr(1) would throw on it.
    const std::string code = Piece(Line, '^', 2);
    return code.empty() ? code : code.substr(1);
}

}  // namespace

const TRemCoverLevelInfo& RemCoverLevel(TRemCoverDataLevel Level) { return Levels[Level]; }

// Location 12 gives LOC, a dot, a backquote and 12, while the package gives plain PKG. A user
// class gives plain CLASS, and its IEN goes separately through RemCoverLevelClass.
std::string RemCoverLevelAddress(TRemCoverDataLevel Level, int64_t IEN) {
    std::string address = Levels[Level].InternalName;
    if (Level == dlDivision || Level == dlService || Level == dlLocation || Level == dlUser)
        address += ".`" + std::to_string(IEN);
    return address;
}

std::string RemCoverLevelClass(TRemCoverDataLevel Level, int64_t IEN) {
    return Level == dlUserClass ? std::to_string(IEN) : std::string();
}

std::string RemClsText(const std::string& ClassLetter) {
    if (ClassLetter == "N") return "National";
    if (ClassLetter == "V") return "KOBT";
    if (ClassLetter == "L") return "Local";
    return "";
}

// Print name Flu with class L gives (Flu - Local) after a blank; a print name equal to the name is
// dropped, which leaves (Local).
std::string RemCoverSuffix(const std::string& Name, const std::string& PrintName, const std::string& ClassLetter) {
    std::string print = PrintName == Name ? std::string() : PrintName;
    const std::string cls = RemClsText(ClassLetter);
    std::string text = print;
    if (!print.empty() && !cls.empty()) text += " - ";
    text += cls;
    return text.empty() ? text : " (" + text + ")";
}

TRemCoverSheetLists::TRemCoverSheetLists() = default;
TRemCoverSheetLists::~TRemCoverSheetLists() = default;

std::string TRemCoverSheetLists::Key(TRemCoverDataLevel Level, int64_t IEN) {
    return std::string(1, Levels[Level].DataCode) + std::to_string(IEN);
}

void TRemCoverSheetLists::LoadMasterList() {
    FMasterList.Clear();
    for (const std::string& line : GetAllRemindersAndCategories()) {
        const std::string suffix =
            RemCoverSuffix(Piece(line, '^', 3), Piece(line, '^', 4), Piece(line, '^', 5));
        // R^12^Influenza^Flu^L becomes R12^Influenza (Flu - Local)^ (Flu - Local): the suffix also
        // stands alone in piece 3, so that SuffixOf can hand it out for other lists.
        FMasterList.Add(Piece(line, '^', 1) + Piece(line, '^', 2) + "^" + Piece(line, '^', 3) + suffix + "^" + suffix);
    }
}

std::string TRemCoverSheetLists::SuffixOf(const std::string& ID) const {
    for (int i = 0; i < FMasterList.Count(); ++i)
        if (Piece(FMasterList[i], '^', 1) == ID) return Piece(FMasterList[i], '^', 3);
    return "";
}

// An answer without lines is cached too, with a null List, so the host is asked once per level and
// entity until a save drops the entry. The returned pointer belongs to FData and stays good until
// SaveData erases that entry.
rtl::TStringList* TRemCoverSheetLists::GetCurrent(TRemCoverDataLevel Level, int64_t IEN, bool Add) {
    const std::string key = Key(Level, IEN);
    auto found = FData.find(key);
    if (found == FData.end()) {
        // From division down a list belongs to an entity, so IEN 0 yields none and the host is not
        // asked.
        if (Level >= dlDivision && IEN == 0) return nullptr;
        TEntry entry{Level, IEN, false, nullptr};
        TReplyLines lines = GetCoverSheetLevelData(RemCoverLevelAddress(Level, IEN), RemCoverLevelClass(Level, IEN));
        if (!lines.empty() || Add) {
            entry.List = std::make_unique<rtl::TStringList>();
            for (const std::string& line : lines) entry.List->Add(line + SuffixOf(IDOf(line)));
        }
        found = FData.emplace(key, std::move(entry)).first;
    }
    if (Add && !found->second.List) found->second.List = std::make_unique<rtl::TStringList>();
    return found->second.List.get();
}

bool TRemCoverSheetLists::Changed(TRemCoverDataLevel Level, int64_t IEN) const {
    auto found = FData.find(Key(Level, IEN));
    return found != FData.end() && found->second.Changed;
}

void TRemCoverSheetLists::MarkListAsChanged(TRemCoverDataLevel Level, int64_t IEN) {
    GetCurrent(Level, IEN, true);
    FData.at(Key(Level, IEN)).Changed = true;
}

const rtl::TStringList& TRemCoverSheetLists::GetCatInfo(int64_t CatIEN) {
    // A reference into the map, whose nodes do not move, so results handed out earlier stay good
    // while further categories are fetched; the walk in Preview relies on that.
    auto& slot = FCatInfo[CatIEN];
    if (!slot) {
        slot = std::make_unique<rtl::TStringList>();
        for (const std::string& line : GetCategoryItems(static_cast<int>(CatIEN))) {
            const std::string type = Piece(line, '^', 1);
            const std::string id = type + Piece(line, '^', 2);
            const std::string name = type == "C" ? Piece(line, '^', 3) : Piece(line, '^', 4);
            slot->Add(id + "^" + name + SuffixOf(id));
        }
    }
    return *slot;
}

std::string TRemCoverSheetLists::EntityName(TRemCoverDataLevel Level, int64_t IEN) {
    if (Levels[Level].FileNumber == 0 || IEN <= 0) return "";
    const std::string key = Key(Level, IEN);
    auto found = FNames.find(key);
    if (found == FNames.end()) found = FNames.emplace(key, ExternalName(IEN, Levels[Level].FileNumber)).first;
    return found->second;
}

std::vector<TRemCoverRow> TRemCoverSheetLists::Cumulative(int64_t Division, int64_t Service, int64_t Location,
                                                          const std::vector<int64_t>& Classes, int64_t User) {
    std::vector<std::pair<TRemCoverDataLevel, int64_t>> levels = {
        {dlPackage, 0}, {dlSystem, 0}, {dlDivision, Division}, {dlService, Service}, {dlLocation, Location}};
    for (int64_t cls : Classes) levels.emplace_back(dlUserClass, cls);
    levels.emplace_back(dlUser, User);
    std::vector<TRemCoverRow> rows;
    for (const auto& [level, ien] : levels) {
        rtl::TStringList* list = GetCurrent(level, ien);
        if (!list) continue;
        for (int i = 0; i < list->Count(); ++i) {
            const std::string& line = (*list)[i];
            const std::string code = Piece(line, '^', 2);
            rows.push_back({Piece(line, '^', 3), Piece(line, '^', 1), level, EntityName(level, ien), ien,
                            code.substr(0, 1), IDOf(line)});
        }
    }
    return rows;
}

int TRemCoverSheetLists::NextSequence(const rtl::TStrings& List) {
    if (List.Count() == 0) return 10;
    std::set<int> used;
    int highest = 0;
    for (int i = 0; i < List.Count(); ++i) {
        const int seq = SeqOf(List[i]);
        used.insert(seq);
        highest = std::max(highest, seq);
    }
    // A highest number of 40 gives 50. From 990 on the sum would be too large, so the search
    // starts at 999 and steps down: with 999 and 998 taken it gives 997.
    int next = highest + 10;
    if (next > 999) {
        next = 999;
        while (next > 0 && used.count(next)) --next;
    }
    return next;
}

bool TRemCoverSheetLists::AddItem(TRemCoverDataLevel Level, int64_t IEN, const std::string& MasterLine,
                                  std::string* Why) {
    rtl::TStringList* list = GetCurrent(Level, IEN, true);
    const std::string id = Piece(MasterLine, '^', 1);
    // Compared without the status letter, so a reminder that is there with status R or L also
    // counts as present.
    for (int i = 0; i < list->Count(); ++i)
        if (IDOf((*list)[i]) == id) {
            if (Why) *Why = "List already contains this Reminder";
            return false;
        }
    const int seq = NextSequence(*list);
    if (seq == 0) {
        // An emptied reason tells the caller that the numbers ran out, not that the reminder is a
        // duplicate.
        if (Why) Why->clear();
        return false;
    }
    // The N goes straight before the ID: sequence 50 and R12^Flu make 50^NR12^Flu.
    list->Add(std::to_string(seq) + "^N" + MasterLine);
    MarkListAsChanged(Level, IEN);
    return true;
}

void TRemCoverSheetLists::RemoveItem(TRemCoverDataLevel Level, int64_t IEN, int Index) {
    rtl::TStringList* list = GetCurrent(Level, IEN);
    if (!list || Index < 0 || Index >= list->Count()) return;
    list->Delete(Index);
    MarkListAsChanged(Level, IEN);
}

void TRemCoverSheetLists::ChangeStatus(TRemCoverDataLevel Level, int64_t IEN, int Index, char Status) {
    rtl::TStringList* list = GetCurrent(Level, IEN);
    if (!list || Index < 0 || Index >= list->Count()) return;
    std::string line = (*list)[Index];
    std::string code = Piece(line, '^', 2);
    if (code.empty() || code[0] == Status) return;
    code[0] = Status;
    SetPiece(line, '^', 2, code);
    list->Put(Index, line);
    MarkListAsChanged(Level, IEN);
}

bool TRemCoverSheetLists::SetSequence(TRemCoverDataLevel Level, int64_t IEN, int Index, const std::string& Text) {
    rtl::TStringList* list = GetCurrent(Level, IEN);
    if (!list || Index < 0 || Index >= list->Count()) return false;
    // The limit of three characters and the digit test run before stoi, which throws on empty,
    // non-numeric or too large text; 000 passes here and is refused below, and 007 is stored as 7.
    if (Text.empty() || Text.size() > 3 || !std::all_of(Text.begin(), Text.end(), [](unsigned char c) { return std::isdigit(c); }))
        return false;
    const int seq = std::stoi(Text);
    if (seq < 1 || seq > 999) return false;
    if (SeqOf((*list)[Index]) == seq) return true;
    std::string line = (*list)[Index];
    SetPiece(line, '^', 1, std::to_string(seq));
    list->Put(Index, line);
    MarkListAsChanged(Level, IEN);
    return true;
}

bool TRemCoverSheetLists::SaveData() {
    bool saved = false;
    // No increment in the loop header, because erase already returns the next entry. A list
    // emptied by the editing is sent as well, with no lines.
    for (auto it = FData.begin(); it != FData.end();) {
        TEntry& entry = it->second;
        if (!entry.Changed || !entry.List || entry.Level == dlPackage) {
            ++it;
            continue;
        }
        rtl::TStringList lines;
        for (int i = 0; i < entry.List->Count(); ++i)
            lines.Add(Piece((*entry.List)[i], '^', 1) + "^" + Piece((*entry.List)[i], '^', 2));
        SetCoverSheetLevelData(RemCoverLevelAddress(entry.Level, entry.IEN), RemCoverLevelClass(entry.Level, entry.IEN),
                               &lines);
        it = FData.erase(it);
        saved = true;
    }
    if (saved) FDataSaved = true;
    return saved;
}

std::vector<TRemCoverPreviewLine> TRemCoverSheetLists::Preview(const std::vector<TRemCoverRow>& Rows) {
    // by level, entity name, sequence and name: the package first, the user last
    std::vector<const TRemCoverRow*> ordered;
    for (const TRemCoverRow& row : Rows) ordered.push_back(&row);
    std::stable_sort(ordered.begin(), ordered.end(), [](const TRemCoverRow* A, const TRemCoverRow* B) {
        auto key = [](const TRemCoverRow* R) {
            return std::make_tuple(static_cast<int>(R->Level), Lower(R->EntityName), PadLeft(R->Sequence, 7), Lower(R->Name));
        };
        return key(A) < key(B);
    });
    std::vector<TRemCoverPreviewLine> result;
    auto find = [&result](const std::string& ID) {
        return std::find_if(result.begin(), result.end(), [&ID](const TRemCoverPreviewLine& L) { return L.ID == ID; });
    };
    for (const TRemCoverRow* row : ordered) {
        auto found = find(row->ID);
        // What a narrower level can do to a broader one: N at system and R at user leaves nothing,
        // but L at system and R at user keeps the line. A repeated N keeps the sequence of the
        // broader level.
        if (row->Status == "R") {
            if (found != result.end() && !found->Locked) result.erase(found);
        } else if (found == result.end()) {
            std::string entity = std::to_string(row->EntityIEN);
            entity = (entity + std::string(10, '0')).substr(0, 10);
            // Fixed-width parts: sequence, member number, level, entity. Sequence 20 from division
            // 12 gives 0000020, 0000000, 2 and 1200000000, so the text sorts by sequence first.
            const std::string key = PadLeft(row->Sequence, 7) + "0000000" + std::to_string(static_cast<int>(row->Level)) + entity;
            result.push_back({row->ID, row->Name, row->Sequence, key, row->Status == "L"});
        } else if (row->Status == "L") {
            found->Locked = true;
        }
    }
    std::vector<TRemCoverPreviewLine> expanded;
    auto kept = [&expanded](const std::string& ID) {
        return std::any_of(expanded.begin(), expanded.end(), [&ID](const TRemCoverPreviewLine& L) { return L.ID == ID; });
    };
    for (const TRemCoverPreviewLine& line : result) {
        if (line.ID.empty() || line.ID[0] != 'C') {
            if (!kept(line.ID)) expanded.push_back(line);
            continue;
        }
        // only categories the master list knows stand for their members
        bool known = false;
        for (int i = 0; i < FMasterList.Count() && !known; ++i) known = Piece(FMasterList[i], '^', 1) == line.ID;
        if (!known) continue;
        // Counts through nested categories too, so their members follow in the order of the walk.
        int running = 0;
        std::set<std::string> visited;
        std::function<void(const std::string&)> walk = [&](const std::string& CatID) {
            // Ends the walk for categories that contain each other; a category met twice adds its
            // members once.
            if (!visited.insert(CatID).second) return;
            const rtl::TStringList& members = GetCatInfo(rtl::StrToInt64Def(CatID.substr(1), 0));
            for (int i = 0; i < members.Count(); ++i) {
                const std::string id = Piece(members[i], '^', 1);
                if (!id.empty() && id[0] == 'C') {
                    walk(id);
                    continue;
                }
                ++running;
                if (kept(id)) continue;
                // The zeros in the category's key give way to the member number: the third member
                // of a category at 20 starts with 0000020 and 0000003, and so stays in the
                // category's place.
                const std::string key = line.SortKey.substr(0, 7) + PadLeft(std::to_string(running), 7) + line.SortKey.substr(14);
                expanded.push_back({id, Piece(members[i], '^', 2), line.Sequence, key, false});
            }
        };
        walk(line.ID);
    }
    // Needed because the lines were gathered level by level; the keys now order them by sequence
    // across the levels.
    std::stable_sort(expanded.begin(), expanded.end(),
                     [](const TRemCoverPreviewLine& A, const TRemCoverPreviewLine& B) { return A.SortKey < B.SortKey; });
    return expanded;
}

}  // namespace zelt
