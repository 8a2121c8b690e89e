// The servers a user may connect to: entries from the hosts file and the user's list in the
// registry, merged into one list, and the start-up check that the user's list exists.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/Component.h"

namespace zelt {

// The user's server list (HKEY_CURRENT_USER) and its machine-wide copy (HKEY_LOCAL_MACHINE).
inline constexpr const char* ServerListKey = "Software\\Ostrel\\Broker\\Servers";
// The one server a new user starts with when the machine lists none.
inline constexpr const char* DefaultServerEntry = "BROKERSERVER,9200";

// One server: its name as listed, its dotted address (may be empty), port and comment.
class TNetPlace : public rtl::TObject {
public:
    TNetPlace() = default;
    TNetPlace(const std::string& ATitle, const std::string& AIP, int APort,
              const std::string& AComment = {});

    // Title and address are kept trimmed; every setter marks the entry modified.
    const std::string& Title() const { return FTitle; }
    void SetTitle(const std::string& Value);
    const std::string& IP() const { return FIP; }
    void SetIP(const std::string& Value);
    int Port() const { return FPort; }
    void SetPort(int Value);
    const std::string& Comment() const { return FComment; }
    void SetComment(const std::string& Value);
    bool Selected() const { return FSelected; }
    void SetSelected(bool Value);
    bool Modified() const { return FModified; }
    void SetModified(bool Value) { FModified = Value; }

    // "title, address, port" (the address only when known), then ", comment" when there is one.
    std::string DisplayText() const;
    // Copies every field, the modified mark included.
    void Assign(const TNetPlace& Source);

private:
    std::string FTitle;
    std::string FIP;
    int FPort = 0;
    std::string FComment;
    bool FSelected = false;
    bool FModified = false;
};

// An ordered list of servers that owns its entries.
class TNetPlaceList : public rtl::TObject {
public:
    // Appends Place (taken over) and marks the list modified; answers its index.
    int Add(std::unique_ptr<TNetPlace> Place);
    void Clear();
    int Count() const { return static_cast<int>(FItems.size()); }
    // Raises rtl::EListError "NetPlaceList index out of bounds (i)" outside 0..Count-1.
    TNetPlace& GetByIdx(int Index) const;
    // The index of the first entry with exactly this title, or -1.
    int FindTitle(const std::string& Title) const;
    // That entry, or nullptr.
    TNetPlace* GetByTitle(const std::string& Title) const;
    // Removes the entry at Index (a failed save takes back the entry it was given for).
    void Delete(int Index);

    bool Modified() const { return FModified; }

    // Each fills the list anew (not marked modified). A missing file or key gives no entries.
    void PopulateFromHostFile();                            // the hosts file in HostFileLocation
    void PopulateFromHostFile(const std::string& FileName);
    void PopulateFromBrokerRegistry();                      // the user's list
    // Replaces the user's list with this one in one write; raises rtl::ERegistryException when
    // it cannot be written, leaving the stored list as it was. Clears every modified mark.
    void WriteToBrokerRegistry();

private:
    void ClearModifiedMarks();

    std::vector<std::unique_ptr<TNetPlace>> FItems;
    bool FModified = false;
};

// One line of a hosts file: false for blank and comment lines and lines with no name part. The
// address ends at the first run of blanks and tabs; a "#" in the rest starts the comment.
bool ParseHostFileLine(const std::string& Line, std::string& Address, std::string& Title,
                       std::string& Comment);

// The hosts-file entries (one per title, the first wins) merged with the user's registry entries:
// a registry entry with a new title is added, one with a known title gives that entry its port.
std::unique_ptr<TNetPlaceList> BuildServerList();

// Makes sure the user's server list exists: when it does not, it is made from the names of the
// machine-wide list (without addresses), or from DefaultServerEntry when the machine lists none.
// False when the list is missing and could not be written.
bool VerifyOstrelServerRegistry();

}  // namespace zelt
