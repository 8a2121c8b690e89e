// The graph settings dialog: which sources the graph window offers, its display options, size
// limits and default date ranges; shows and saves the personal and the public default.
#pragma once

#include <string>
#include <vector>

#include "foundation/fBase508Form.h"

namespace ui {
class TButton;
class TCheckListBox;
class TComboBox;
class TEdit;
class TLabel;
class TUpDown;
}  // namespace ui

namespace zelt {

class TGraphSetting;

// The function index that opens the dialog for defaults only.
inline constexpr int GraphDefaultsOnly = 9999999;

class TfrmGraphSettings : public TfrmBase508Form {
public:
    explicit TfrmGraphSettings(rtl::TComponent* AOwner);
    ~TfrmGraphSettings() override;

    // Fills the dialog from the setting and the caller's sources (type ID, name, "1" shown).
    void Fill(const TGraphSetting& aGraphSetting, const rtl::TStrings* DisplaySource, int conv);
    // The setting string of the dialog's state.
    std::string SettingText() const;

    ui::TCheckListBox *lstSources, *chklstOptions;
    ui::TEdit *txtMaxGraphs, *txtMinGraphHeight, *txtMaxSelect;
    ui::TUpDown *spnMaxGraphs, *spnMinGraphHeight, *spnMaxSelect;
    ui::TLabel *lblSources, *lblOptions, *lblMaxGraphs, *lblMinGraphHeight, *lblMaxSelect;
    ui::TLabel *lblMaxGraphsRef, *lblMinGraphHeightRef, *lblMaxSelectRef;
    ui::TLabel *lblOutpatient, *lblInpatient, *lblFunctions, *lblShow, *lblSave, *lblApply;
    ui::TComboBox *cboDateRangeOutpatient, *cboDateRangeInpatient, *cboFunctions;
    ui::TButton *btnAll, *btnClear, *btnPersonal, *btnPublic, *btnPersonalSave, *btnPublicSave, *btnClose,
        *btnHelp;

    std::vector<std::string> FSourceTypes;   // the type ID of each source row
    std::vector<char> FOptionLetters;        // the letter of each option row
    std::vector<std::string> FDateRangeIDs;  // the ID of each date-range row
    std::string FSetting;                    // built at Close
    std::string FPersonal, FPublic;          // the session's defaults while the dialog is open

private:
    void OptionsClickCheck();
    void NumberKeyPress(char32_t& Key, bool& TypedDigit);
    void NumberChange(ui::TEdit* Box, ui::TUpDown* Spin, bool CheckMinimum);
    void NumberExit(ui::TEdit* Box, ui::TUpDown* Spin, bool RaiseToMinimum);
    void ShowDefaults(const std::string& Setting);
    void SaveDefault(bool Public);
    void SelectDateRange(ui::TComboBox* Combo, const std::string& ID);
    std::string DateRangeID(const ui::TComboBox* Combo) const;
    void SetLimits(ui::TUpDown* Spin, ui::TLabel* Ref, ui::TLabel* Caption, int Min, int Max);
    void HelpClick();

    std::vector<bool> FOptionStates;  // the states before the user's last check
    bool FMinTyped = false, FSelectTyped = false, FGraphsTyped = false;
    int FOldHintPause = 0;
};

// The dialog itself: okbutton is true when the user left with "Close"; then aSettings is the
// dialog's setting string, conv the chosen function, and the setting and sources are updated.
void DialogGraphSettings(int fontsize, bool& okbutton, TGraphSetting& aGraphSetting, std::string& aSettings,
                         int& conv, rtl::TStrings* DisplaySource);
// From the Options dialog: defaults only.
void DialogOptionsGraphSettings(int topvalue, int leftvalue, int fontsize, int& actiontype);

}  // namespace zelt
