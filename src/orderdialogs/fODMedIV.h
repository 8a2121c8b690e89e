// The infusion order dialog: solutions and additives in a grid, each with its volume or strength,
// the infusion type, route, priority, schedule, rate or infuse-over time, an optional duration or
// total volume, comments and an additional dose now; every change rebuilds the responses.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "orders/fODBase.h"
#include "platform/rtl/Component.h"

namespace ui {
class TButton;
class TCheckBox;
class TEdit;
class TLabel;
class TMemo;
class TPanel;
class TScrollBox;
class TStaticText;
class TTabControl;
}  // namespace ui

namespace zelt {

class TCaptionStringGrid;
class TQBComboBox;

// One solution or additive of the order, the object of its grid row.
class TIVComponent : public rtl::TObject {
public:
    int IEN = 0;
    std::string Name;
    char Fluid = 'B';      // 'B' a base solution, 'A' an additive
    int Amount = 0;
    std::string Units;
    std::string Volumes;   // '^'-separated, the default first
    std::string AddFreq;
};

// The grid's columns.
enum : int { colName = 0, colAmount = 1, colUnits = 2, colAddFreq = 3, colPrevAddFreq = 4 };

class TfrmODMedIV : public TfrmODBase {
public:
    explicit TfrmODMedIV(rtl::TComponent* AOwner);
    ~TfrmODMedIV() override;

    void InitDialog() override;
    void Validate(std::string& AnErrMsg) override;
    void SetupDialog(int OrderAction, const std::string& ID) override;
    void SetFontSize(int FontSize) override;

    void ControlChange(rtl::TObject* Sender = nullptr);
    void ClearAllFields();
    void SetValuesFromResponses();

    // --- components
    void cboSolutionClick();
    void cboAdditiveClick();
    void cboSolutionExit();
    void cboAdditiveExit();
    // False when the encounter provider may not order the item (a refusal was shown).
    bool PassesControlledSubstanceCheck(int IEN, char OIType);
    std::string UpdateAddFreq(int OI);
    void cmdRemoveClick();
    void ClickOnGridCell(char32_t KeyPressed);
    void SelectedEditorClosed(TQBComboBox* Editor);
    void txtSelectedChange();
    void txtSelectedExit();
    void tabFluidChange();
    // The component of a row, nullptr for an empty row.
    TIVComponent* ComponentAt(int ARow) const;
    int ComponentRows() const;

    // --- route
    void UpdateRoute();
    void cboRouteChange();
    void cboRouteClick();
    std::string CreateOtherRoute();
    void txtAllIVRoutesClick();

    // --- type, schedule, admin time and dose now
    void cboTypeChange();
    static std::string IVTypeHelpText();
    void lblTypeHelpClick();
    void UpdateDuration(const std::string& SchType);
    void SetSchedule(const std::string& x);
    std::string CreateOtherSchedule();
    void cboScheduleChange();
    void cboScheduleClick();
    void cboScheduleExit();
    void txtNSSClick();
    void loadExpectFirstDose();
    void DisplayDoseNow(bool Status);
    void chkDoseNowClick();
    void chkPRNClick();

    // --- rate, duration, priority
    static std::string ValidateInfusionRate(const std::string& Rate);
    void cboInfusionTimeEnter();
    void cboInfusionTimeChange();
    void txtRateChange();
    void cboDurationEnter();
    void cboDurationChange();
    void txtXDurationChange();
    void txtXDurationExit();
    void SetLimitationControl(const std::string& aValue);
    void cboPriorityChange();
    void cboPriorityExit();

    // What a screen reader hears of the grid: the header of the current column.
    std::string GridCaption() const;
    // Ctrl+Alt+L opens the link beside the combo.
    static bool IsAltCtrl_L_Pressed(ui::TShiftState Shift, ui::Word Key);
    void FormKeyDown(ui::Word& Key, ui::TShiftState Shift);
    void DoSetFontSize(int FontSize);
    void SetScrollBarHeight(int FontSize);
    void ScrollBoxResize();
    void FormResize();

    int OrdAction() const { return FOrdAction; }
    const std::string& OrderIEN() const { return FOrderIEN; }
    const std::string& AdminTimeText() const { return FAdminTimeText; }
    bool IVTypeDefined() const { return FIVTypeDefined; }
    int MinFormWidth() const { return FMinFormWidth; }
    int MinFormHeight() const { return FMinFormHeight; }
    // The editor of a cell remembers the cell; -1 when it is closed.
    int EditorCol() const { return FEditCol; }
    int EditorRow() const { return FEditRow; }

    ui::TScrollBox* sbContent;
    ui::TPanel* pnlContent;
    ui::TTabControl* tabFluid;
    TQBComboBox* cboSolution;
    TQBComboBox* cboAdditive;
    ui::TLabel *lblSolAdd, *lblVolume, *lblAddFreq, *lblPrevAddFreq;
    TCaptionStringGrid* grdSelected;
    TQBComboBox* cboSelected;
    ui::TEdit* txtSelected;
    TQBComboBox* cboAddFreq;
    ui::TButton* cmdRemove;
    ui::TLabel* lblComments;
    ui::TMemo* memComments;
    ui::TLabel* lblRoute;
    TQBComboBox* cboRoute;
    ui::TLabel* txtAllIVRoutes;
    ui::TLabel* lblPriority;
    TQBComboBox* cboPriority;
    ui::TLabel* lblType;
    TQBComboBox* cboType;
    ui::TLabel* lblTypeHelp;
    ui::TLabel* lblSchedule;
    TQBComboBox* cboSchedule;
    ui::TLabel* txtNSS;
    ui::TCheckBox* chkPRN;
    ui::TPanel* pnlXDuration;
    ui::TLabel* lblXDuration;
    ui::TEdit* txtXDuration;
    TQBComboBox* cboDuration;
    ui::TLabel* lblRate;
    ui::TEdit* txtRate;
    TQBComboBox* cboInfusionTime;
    ui::TCheckBox* chkDoseNow;
    ui::TStaticText* lblAdminTime;
    ui::TStaticText* lblFirstDose;
    ui::TLabel* lblRequired;

private:
    void SetTabOrders();
    void SetupScreenReaderAnswers();
    void AddComponentRow(std::unique_ptr<TIVComponent> Component);
    void ClearGrid();
    void PlaceEditor(ui::TWinControl* Editor);
    bool TypeIsContinuous() const;
    std::string TypeText() const;
    std::string ChosenScheduleType() const;
    std::string DurationPhrase() const;
    std::string RateValue(std::string& External) const;
    void WriteResponses();
    void RestoreComponents(const char* PromptID, char Fluid);
    void AbortRestore();
    void RestoreIntermittent();
    int IndexOfDisplay(const TQBComboBox* Box, const std::string& Text) const;

    int FOrdAction = -1;
    std::string FOrderIEN;
    bool FInpatient = false;
    std::string FAdminTimeText;
    std::string FNSSAdminTime, FNSSScheduleType;
    int OSolIEN = 0, OAddIEN = 0;
    std::string OSchedule, oAdmin;
    bool JAWSON = false;
    int FOriginalDurationType = -1, FOriginalInfusionType = -1;
    bool FIVTypeDefined = false;
    int FTypeIndexShown = -1;   // the type the fields were last laid out for
    int FMinFormWidth = 600, FMinFormHeight = 0;
    int FEditCol = -1, FEditRow = -1;
    bool FRestoreFailed = false;
    bool FVisitPanelDisabled = false;
    // the objects of the grid's rows, in row order
    std::vector<std::unique_ptr<TIVComponent>> FRowComponents;
};

}  // namespace zelt
