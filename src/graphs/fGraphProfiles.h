// The views dialog: collects graph items from the data sources, other views and lab groups, saves
// them as personal or public views, renames and deletes views, reports their definitions and,
// from the graph window, hands the collected items back for display.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/fBase508Form.h"
#include "platform/rtl/Strings.h"

namespace ui {
class TButton;
class TEdit;
class TLabel;
class TPanel;
class TRadioButton;
}  // namespace ui

namespace zelt {

class TQBComboBox;
class TQBListBox;
class TGraphSetting;

// The counter the Options dialog passes: no temporary view is numbered there.
inline constexpr int GraphViewsDefinitionsOnly = 9999999;

class TfrmGraphProfiles : public TfrmBase508Form {
public:
    explicit TfrmGraphProfiles(rtl::TComponent* AOwner);
    ~TfrmGraphProfiles() override;

    // Fills the sources; Apply shows the panel "Display Items for Graphing to:".
    void Setup(bool Apply, const std::string& PatientDFN);

    TQBListBox* lstSources;
    ui::TRadioButton *radSourceAll, *radSourcePat;
    TQBComboBox* cboAllItems;
    TQBListBox* lstItemsSelection;
    TQBListBox* lstItemsDisplayed;
    ui::TLabel *lblSources, *lblItems, *lblDisplayed, *lblApply;
    ui::TButton *btnAdd, *btnAddAll, *btnRemoveOne, *btnRemoveAll, *btnClear;
    ui::TButton *btnSave, *btnSavePublic, *btnRename, *btnDelete, *btnDefinitions, *btnClose, *btnHelp;
    ui::TPanel* pnlApply;
    ui::TLabel *lblPerson, *lblOthers;
    TQBComboBox* cboExternal;
    TQBListBox* lstOther;
    std::int64_t FOtherUser = 0;
    ui::TRadioButton *radTop, *radBottom, *radBoth, *radNeither;

    // The displayed items, sorted; the list box mirrors it.
    rtl::TStringList FDisplayed;
    bool FActionOK = false;
    std::string FSavedName;  // the view last saved

    void SourceClick();
    // Another person chosen in "Select Person:": that person's views and lab groups.
    void PersonChange();
    void OtherClick();
    void AllItemsBefore(std::string& typedata);
    void AllItemsAfter(std::string& filetype, std::string& typedata);
    void AssignProfile(rtl::TStrings* aList, const std::string& aProfile, std::int64_t UserNum, bool allitems);
    void AddSelected(bool FirstRow);
    void RemoveOne();
    void RemoveAll();
    void btnClearClick();
    void SaveView(bool Public);
    void RenameView();
    void DeleteView();
    void ShowDefinitions();
    void CheckPublic();
    void UpdateButtons();
    // The item list in view.
    rtl::TStrings* ItemsInView() const;
    int ItemIndexInView() const;

private:
    void FillSources();
    void SelectSourceNamed(const std::string& Kind, const std::string& Name);
    void ShowDisplayed();
    void CheckToClear();
    bool AskName(const std::string& Caption, const std::string& Prompt, std::string& Name);
    bool ViewExists(bool Public, const std::string& Name) const;
    void StoreView(const std::string& Name, bool Public);
    void Refresh(const std::string& Kind, const std::string& Name);
    void HelpClick();
    std::string TypeName(const std::string& TypeID) const;

    std::string FPatientDFN;
    bool FPatientRead = false;
    rtl::TStringList FPatientItems, FDrugClasses;
    int FOldHintPause = 0;
};

// The prompt for a view's name.
class TfrmGraphViewName : public TfrmBase508Form {
public:
    explicit TfrmGraphViewName(rtl::TComponent* AOwner);
    ui::TLabel* lblPrompt;
    ui::TEdit* txtName;
    ui::TButton *btnOK, *btnCancel;
};

void DialogGraphProfiles(bool& actionOK, bool checkaction, TGraphSetting& aGraphSetting, const rtl::TStrings* aSelections,
                         bool apply, int& aCounter, const std::string& PatientDFN, std::string& aSection,
                         std::string& aProfilestring, std::string& aProfname);
// From the Options dialog: only defines views.
void DialogOptionsGraphProfiles(int& actiontype);

}  // namespace zelt
