// The cover-sheet reminder lists behind their editor: the seven levels with their codes and
// addresses, the master list of reminders and categories, the level lists fetched once and kept
// until saved, the cumulative list of one user's levels, the editing rules (sequence numbers,
// statuses) and the preview of what the cover sheet would show.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/Strings.h"

namespace zelt {

enum TRemCoverDataLevel { dlPackage, dlSystem, dlDivision, dlService, dlLocation, dlUserClass, dlUser };

struct TRemCoverLevelInfo {
    char DataCode;
    const char* DataName;
    const char* InternalName;
    double FileNumber;  // 0: the level has no entity
};
const TRemCoverLevelInfo& RemCoverLevel(TRemCoverDataLevel Level);

// The level address the host takes and the class parameter that goes with it.
std::string RemCoverLevelAddress(TRemCoverDataLevel Level, int64_t IEN);
std::string RemCoverLevelClass(TRemCoverDataLevel Level, int64_t IEN);

// "National", "KOBT", "Local" or "" by the master list's class letter.
std::string RemClsText(const std::string& ClassLetter);
// " (print name - class)" with the parts that are there; "" when neither is.
std::string RemCoverSuffix(const std::string& Name, const std::string& PrintName, const std::string& ClassLetter);

// One row of the cumulative or the edited list.
struct TRemCoverRow {
    std::string Name;
    std::string Sequence;
    TRemCoverDataLevel Level = dlPackage;
    std::string EntityName;
    int64_t EntityIEN = 0;
    std::string Status;  // "N", "R" or "L"
    std::string ID;      // type letter and IEN
};

// One line of the preview: what the cover sheet shows, in this order.
struct TRemCoverPreviewLine {
    std::string ID, Name, Sequence, SortKey;
    bool Locked = false;
};

class TRemCoverSheetLists {
public:
    TRemCoverSheetLists();
    ~TRemCoverSheetLists();

    // Fetches and rewrites the master list: "RIEN^name and suffix^suffix" per line.
    void LoadMasterList();
    const rtl::TStringList& MasterList() const { return FMasterList; }
    std::string SuffixOf(const std::string& ID) const;

    // A level's list (lines "seq^<status><type><IEN>^name"), fetched once; nullptr when the
    // host had none and Add is false. Division and lower levels without an entity have none.
    rtl::TStringList* GetCurrent(TRemCoverDataLevel Level, int64_t IEN, bool Add = false);
    bool Changed(TRemCoverDataLevel Level, int64_t IEN) const;
    void MarkListAsChanged(TRemCoverDataLevel Level, int64_t IEN);

    // The members of a category, "RIEN^print name and suffix" or "CIEN^name and suffix", kept.
    const rtl::TStringList& GetCatInfo(int64_t CatIEN);

    // The level rows for the cumulative list of the given entities; Classes are every class the
    // user-class level stands for.
    std::vector<TRemCoverRow> Cumulative(int64_t Division, int64_t Service, int64_t Location,
                                         const std::vector<int64_t>& Classes, int64_t User);

    // The next sequence for an addition: 10, then the highest + 10, at most 999, stepping down past
    // numbers in use; 0 when none is free.
    static int NextSequence(const rtl::TStrings& List);
    // Adds the master line ("RIEN^name...") to the level's list; false (nothing added) when it is
    // there already or no number is free.
    bool AddItem(TRemCoverDataLevel Level, int64_t IEN, const std::string& MasterLine, std::string* Why = nullptr);
    void RemoveItem(TRemCoverDataLevel Level, int64_t IEN, int Index);
    void ChangeStatus(TRemCoverDataLevel Level, int64_t IEN, int Index, char Status);
    // A typed sequence: taken only for a number from 1 to 999 (the row keeps its number otherwise).
    bool SetSequence(TRemCoverDataLevel Level, int64_t IEN, int Index, const std::string& Text);

    // Sends every changed list but the package's, pieces 1 and 2 only, and forgets it, so that it
    // is fetched again. True when anything was saved.
    bool SaveData();
    bool DataSaved() const { return FDataSaved; }

    // What the cover sheet would show for the rows of a cumulative list.
    std::vector<TRemCoverPreviewLine> Preview(const std::vector<TRemCoverRow>& Rows);

    std::string EntityName(TRemCoverDataLevel Level, int64_t IEN);

private:
    struct TEntry {
        TRemCoverDataLevel Level;
        int64_t IEN;
        bool Changed = false;
        std::unique_ptr<rtl::TStringList> List;
    };
    static std::string Key(TRemCoverDataLevel Level, int64_t IEN);
    std::map<std::string, TEntry> FData;
    std::map<int64_t, std::unique_ptr<rtl::TStringList>> FCatInfo;
    std::map<std::string, std::string> FNames;
    rtl::TStringList FMasterList;
    bool FDataSaved = false;
};

// Opens the editor of the cover-sheet reminder lists: the user's own list only (AsUser), or every
// level; the reminders are loaded again after a save.
void EditCoverSheetReminderList(bool AsUser);

}  // namespace zelt
