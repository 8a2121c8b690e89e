// "Source Combinations": the wards, clinics, providers, specialties, team lists and TQWZ teams
// whose patients together make the "Combination" list source of patient selection.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/fBase508Form.h"

namespace ui {
class TButton;
class TLabel;
class TListItem;
class TListView;
class TRadioGroup;
}  // namespace ui

namespace zelt {

class TQBComboBox;

// One entry of the combination.
class TCombination : public rtl::TObject {
public:
    std::string IEN;
    std::string Entry;
    std::string Source;
};

class TfrmOptionsCombinations : public TfrmBase508Form {
public:
    explicit TfrmOptionsCombinations(rtl::TComponent* AOwner);

    ui::TRadioGroup* radAddByType;
    ui::TLabel* lblAddBy;
    TQBComboBox* cboAddBy;
    ui::TListView* lvwCombinations;
    ui::TButton *btnAdd, *btnRemove, *btnOK, *btnCancel;
    int FsortCol = 0;
    bool FsortAscending = false;
    bool FDirty = false;

    void LoadCombinations();  // the launcher runs it as the page shows
    void radAddByTypeClick();
    void cboAddByChange();
    void btnAddClick();
    void btnRemoveClick();
    void lvwCombinationsColumnClick(int Column);
    void btnOKClick();
    // The source word of the current kind ("Ward" ... "TQWZ").
    std::string SourceWord() const;
    // A row holds this IEN under this source word, compared exactly.
    bool Duplicate(const std::string& Ien, const std::string& Source) const;
    static TCombination* ComboOf(ui::TListItem* Row);

private:
    void AddRow(const std::string& Ien, const std::string& Entry, const std::string& Source);
    void SortRows();
    std::vector<std::unique_ptr<TCombination>> FCombos;  // what the rows hold
};

void DialogOptionsCombinations(int topvalue, int leftvalue, int fontsize, int& actiontype);

}  // namespace zelt
