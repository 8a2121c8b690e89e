/*
 * Collects the servers a user can connect to and stores the user's own list in the registry.
 * Hosts-file lines pass through ParseHostFileLine, while registry value names are split into title
 * and port with the value's text as address; BuildServerList merges both sources into a fresh
 * list. WriteToBrokerRegistry goes the other way and turns title, port and address back into value
 * names and texts, so comments and selection marks are not stored. Loading a list and saving it
 * successfully both end by clearing the modified marks. VerifyOstrelServerRegistry works on the
 * key itself and needs no list.
 */
#include "broker/uNetPlace.h"

#include <fstream>

#include "broker/Rpcconf1.h"
#include "platform/registry/Registry.h"
#include "platform/rtl/SysUtils.h"

namespace zelt {

namespace {

// ServerListKey has no leading backslash; the one added here makes the path count from the root
// key and not from a key that is already open.
std::string RootedServerKey() { return std::string("\\") + ServerListKey; }

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

// ---- TNetPlace

TNetPlace::TNetPlace(const std::string& ATitle, const std::string& AIP, int APort,
                     const std::string& AComment) {
    // Going through the setters trims title and address and leaves a new entry marked modified,
    // which is why the populate methods clear the marks once they are done.
    SetTitle(ATitle);
    SetIP(AIP);
    SetPort(APort);
    SetComment(AComment);
}

void TNetPlace::SetTitle(const std::string& Value) {
    FTitle = rtl::Trim(Value);
    FModified = true;
}

void TNetPlace::SetIP(const std::string& Value) {
    FIP = rtl::Trim(Value);
    FModified = true;
}

void TNetPlace::SetPort(int Value) {
    FPort = Value;
    FModified = true;
}

void TNetPlace::SetComment(const std::string& Value) {
    // Kept exactly as given, unlike title and address: the blank after the "#" of a hosts line
    // stays in the comment.
    FComment = Value;
    FModified = true;
}

void TNetPlace::SetSelected(bool Value) {
    FSelected = Value;
    FModified = true;
}

std::string TNetPlace::DisplayText() const {
    std::string text = FTitle + ", ";
    if (!FIP.empty()) text += FIP + ", ";
    // The port is shown even when it is 0, as it is for a hosts entry that the registry gave no
    // port. Title MAIN without address or comment and with port 9200 gives "MAIN, 9200".
    text += rtl::IntToStr(FPort);
    if (!FComment.empty()) text += ", " + FComment;
    return text;
}

void TNetPlace::Assign(const TNetPlace& Source) {
    FTitle = Source.FTitle;
    FIP = Source.FIP;
    FPort = Source.FPort;
    FComment = Source.FComment;
    FSelected = Source.FSelected;
    FModified = Source.FModified;
}

// ---- TNetPlaceList

int TNetPlaceList::Add(std::unique_ptr<TNetPlace> Place) {
    // Place must not be null: FindTitle, the save and the clearing of marks dereference each item
    // without a check.
    FItems.push_back(std::move(Place));
    FModified = true;
    return Count() - 1;
}

// Destroys the entries, so references from GetByIdx and pointers from GetByTitle are invalid
// afterwards. The list's own modified mark stays as it was.
void TNetPlaceList::Clear() { FItems.clear(); }

TNetPlace& TNetPlaceList::GetByIdx(int Index) const {
    // The test is made on the signed index, before the cast would turn -1 into a huge position.
    if (Index < 0 || Index >= Count())
        throw rtl::EListError("NetPlaceList index out of bounds (" + rtl::IntToStr(Index) + ")");
    return *FItems[static_cast<size_t>(Index)];
}

int TNetPlaceList::FindTitle(const std::string& Title) const {
    // The comparison is exact, case included. Stored titles are trimmed, so a search text with
    // outer blanks finds nothing.
    for (int i = 0; i < Count(); ++i)
        if (FItems[static_cast<size_t>(i)]->Title() == Title) return i;
    return -1;
}

TNetPlace* TNetPlaceList::GetByTitle(const std::string& Title) const {
    int index = FindTitle(Title);
    // The list keeps ownership; the pointer can be used to change the entry, as BuildServerList
    // does with the port.
    return index < 0 ? nullptr : FItems[static_cast<size_t>(index)].get();
}

void TNetPlaceList::Delete(int Index) {
    GetByIdx(Index);  // raises outside the list
    FItems.erase(FItems.begin() + Index);
    FModified = true;
}

void TNetPlaceList::ClearModifiedMarks() {
    for (auto& place : FItems) place->SetModified(false);
    FModified = false;
}

// When the answer is false the three outputs keep their old contents, so callers must not use them
// then. "addr  MAIN alias # main site" gives address "addr", title "MAIN alias" and comment " main
// site": all the names together form one title.
bool ParseHostFileLine(const std::string& Line, std::string& Address, std::string& Title,
                       std::string& Comment) {
    const std::string line = rtl::Trim(Line);
    if (line.empty() || line[0] == '#') return false;
    // Blanks and tabs mixed in any number part the address from the names.
    size_t gap = 0;
    while (gap < line.size() && !IsBlank(line[gap])) ++gap;
    // The line is already trimmed, so reaching its end without a blank means it holds a single
    // word.
    if (gap == line.size()) return false;
    Address = line.substr(0, gap);
    std::string rest = line.substr(gap);
    // A caller may reuse its strings from line to line; without this, a line with no "#" would
    // keep the comment of an earlier one.
    Comment.clear();
    size_t mark = rest.find('#');
    if (mark != std::string::npos) {
        Comment = rest.substr(mark + 1);
        rest = rest.substr(0, mark);
    }
    Title = rtl::Trim(rest);
    return true;
}

void TNetPlaceList::PopulateFromHostFile() {
    PopulateFromHostFile(HostFileLocation() + "/hosts");
}

void TNetPlaceList::PopulateFromHostFile(const std::string& FileName) {
    Clear();
    // If the file cannot be opened, the first getline fails and the list simply stays empty.
    std::ifstream file(FileName);
    std::string line, address, title, comment;
    while (std::getline(file, line)) {
        if (!ParseHostFileLine(line, address, title, comment)) continue;
        // A hosts file knows no ports, hence 0. Repeated titles are kept here and dropped only in
        // BuildServerList.
        FItems.push_back(std::make_unique<TNetPlace>(title, address, 0, comment));
    }
    ClearModifiedMarks();
}

void TNetPlaceList::PopulateFromBrokerRegistry() {
    Clear();
    rtl::TRegistry registry(rtl::HKEY_CURRENT_USER);
    if (registry.OpenKeyReadOnly(RootedServerKey())) {
        for (const std::string& name : registry.GetValueNames()) {
            // "NAME,port"; the value's text is the address
            size_t comma = name.find(',');
            // For "MAIN,9200" the comma is at 5, giving title "MAIN" and port 9200. Without a
            // comma, substr takes the whole name and the port is 0, as it is when the text after
            // the comma is not a number.
            std::string title = name.substr(0, comma);
            int port = comma == std::string::npos ? 0 : rtl::StrToIntDef(name.substr(comma + 1), 0);
            FItems.push_back(std::make_unique<TNetPlace>(title, registry.ReadString(name), port));
        }
        registry.CloseKey();
    }
    ClearModifiedMarks();
}

namespace {

using TValueList = std::vector<std::pair<std::string, std::string>>;

void ReplaceUserList(const TValueList& Values, bool KeepKey) {
    // One key session: the deletion and the new values reach the file as one replacement.
    rtl::TRegistry registry(rtl::HKEY_CURRENT_USER);
    // Deleting the key first removes values that are not in the new list. With KeepKey false the
    // key stays absent, which restores the state of a user who had no list.
    registry.DeleteKey(RootedServerKey());
    if (KeepKey) {
        registry.OpenKey(RootedServerKey(), true);
        for (const auto& [name, data] : Values) registry.WriteString(name, data);
    }
    registry.CloseKey();
}

}  // namespace

void TNetPlaceList::WriteToBrokerRegistry() {
    TValueList previous;
    bool existed = false;
    {
        // The snapshot is read in its own scope, so this registry object is gone before
        // ReplaceUserList opens another on the same key.
        rtl::TRegistry registry(rtl::HKEY_CURRENT_USER);
        // Remembers a missing key apart from an empty one, because VerifyOstrelServerRegistry
        // treats the two differently.
        existed = registry.OpenKeyReadOnly(RootedServerKey());
        if (existed)
            for (const std::string& name : registry.GetValueNames())
                previous.emplace_back(name, registry.ReadString(name));
    }
    TValueList values;
    // Title and port together form the value name, so two entries that agree in both end up as one
    // value, holding the later address.
    for (const auto& place : FItems)
        values.emplace_back(place->Title() + "," + rtl::IntToStr(place->Port()), place->IP());
    try {
        ReplaceUserList(values, true);
    } catch (const rtl::ERegistryException&) {
        // The file keeps the old list, but the settings layer still holds the unwritten one in
        // memory, where the next write of any other setting would store it: put the old list
        // back there as well. That write is expected to fail the same way.
        try {
            ReplaceUserList(previous, existed);
        } catch (const rtl::ERegistryException&) {
        }
        // The inner handler has ended by now, so this rethrows the first failure and not one from
        // the restore. The modified marks stay set.
        throw;
    }
    ClearModifiedMarks();
}

std::unique_ptr<TNetPlaceList> BuildServerList() {
    auto result = std::make_unique<TNetPlaceList>();
    TNetPlaceList hosts;
    hosts.PopulateFromHostFile();
    for (int i = 0; i < hosts.Count(); ++i) {
        const TNetPlace& place = hosts.GetByIdx(i);
        // Hosts entries are taken in file order, so a later line with the same title is skipped.
        if (result->FindTitle(place.Title()) >= 0) continue;
        // A copy is needed because the source list owns its entries and destroys them when this
        // function returns.
        auto copy = std::make_unique<TNetPlace>();
        copy->Assign(place);
        result->Add(std::move(copy));
    }
    TNetPlaceList registered;
    registered.PopulateFromBrokerRegistry();
    for (int i = 0; i < registered.Count(); ++i) {
        const TNetPlace& place = registered.GetByIdx(i);
        if (TNetPlace* known = result->GetByTitle(place.Title())) {
            // Only the port changes; address and comment from the hosts file stay. MAIN with port
            // 0 becomes 9200 through "MAIN,9200". If the registry holds the title twice, the name
            // read last sets the port.
            known->SetPort(place.Port());
        } else {
            auto copy = std::make_unique<TNetPlace>();
            copy->Assign(place);
            result->Add(std::move(copy));
        }
    }
    return result;
}

bool VerifyOstrelServerRegistry() {
    rtl::TRegistry user(rtl::HKEY_CURRENT_USER);
    // Only the key's existence counts: a user whose list is present but empty does not get it
    // refilled.
    if (user.KeyExists(RootedServerKey())) return true;
    std::vector<std::string> names;
    {
        rtl::TRegistry machine(rtl::HKEY_LOCAL_MACHINE);
        if (machine.OpenKeyReadOnly(RootedServerKey())) names = machine.GetValueNames();
    }
    // Reached with no names both when the machine key is missing and when it has no values.
    if (names.empty()) names.push_back(DefaultServerEntry);
    try {
        user.OpenKey(RootedServerKey(), true);
        for (const std::string& name : names) user.WriteString(name, "");  // no addresses copied
        user.CloseKey();
    } catch (const rtl::ERegistryException&) {
        return false;
    }
    return true;
}

}  // namespace zelt
