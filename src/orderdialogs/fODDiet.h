// "Diet Order": the diet dialogs of one window, a page each, the page a menu item opens chosen by
// the host from its display group: diets with their delivery, isolations and precautions, and
// additional diet orders.
#pragma once

#include <array>
#include <string>

#include "orderdialogs/fODDietLT.h"
#include "orders/fODBase.h"
#include "orders/rODDiet.h"
#include "accessibility/QZ508AccessibilityManager.h"
#include "platform/ui/Types.h"

namespace ui {
class TCheckBox;
class TGroupBox;
class TLabel;
class TRadioButton;
class TPageControl;
class TTabSheet;
}  // namespace ui

namespace rtl {
class TStringList;
}

namespace zelt {

class TCaptionComboBox;
class TCaptionEdit;
class TCaptionStringGrid;
class TKeyClickRadioGroup;
class TQBComboBox;
class TQBDateBox;
class TQBListBox;

// A tube-feeding product in the grid, held as the object of its row's first cell.
class TTFProduct : public rtl::TObject {
public:
    int IEN = 0;
    std::string Name;
};

// The product grid's screen-reader answers: the current cell with its row and column caption.
class TlbGrid508Manager : public TQZ508ComponentManager {
public:
    TlbGrid508Manager();
    std::string GetValue(ui::TWinControl* Component) override;
    uint64_t GetItem(ui::TWinControl* Component) override;
    std::string GetTextToSpeak(TCaptionStringGrid* Grid) const;
    static std::string ToBlankIfEmpty(const std::string& S) { return S.empty() ? "blank" : S; }

    std::string HeaderStr;  // the column captions joined by '^'
};

// The day letters, Monday (1) to Sunday (7).
inline constexpr char WQDayLetters[] = " MTWRFSX";

// Strength code of a strength text: "1/4" 1 ... "FULL" 4, anything else 0.
int TFStrengthCode(const std::string& Text);
// What the Quantity label's help shows and an invalid quantity's message ends with.
extern const char* const TFQuantityHelp;

class TfrmODDiet : public TfrmODBase {
public:
    explicit TfrmODDiet(rtl::TComponent* AOwner);
    ~TfrmODDiet() override;

    void InitDialog() override;
    void Validate(std::string& AnErrMsg) override;
    void SetupDialog(int OrderAction, const std::string& ID) override;

    // Page entry: Sender is the dialog itself, or the page control when the user moved.
    void nbkDietChange(rtl::TObject* Sender);
    void nbkDietChanging(rtl::TObject* Sender, bool& AllowChange);
    void cmdAcceptDietClick(rtl::TObject* Sender);
    void FormKeyDown(rtl::TObject* Sender, ui::Word& Key, ui::TShiftState Shift);

    // Diet page
    void cboDietAvailSelect();
    void cmdRemoveClick();
    void DietControlChange(rtl::TObject* Sender);
    // Tubefeeding page
    void cboProductSelect();
    void grdSelectedSelectCell(int ACol, int ARow, bool& CanSelect);
    void cboStrengthEnter();
    void cboStrengthKeyDown(ui::Word& Key);
    void txtQuantityEnter();
    void txtQuantityKeyDown(ui::Word& Key);
    void EditorChange(ui::TWinControl* Editor);
    void EditorExit(ui::TWinControl* Editor);
    void cmdTFRemoveClick();
    void TFControlChange(rtl::TObject* Sender);
    void UpdateAmount(int ARow);
    void ClearGrid();
    void SizeTFColumns();
    void grdSelectedMouseMove(int X, int Y);
    void lblQuantityClick();
    int ProductRows() const;
    TTFProduct* ProductAt(int ARow) const;
    TlbGrid508Manager* GridManager();
    // Outpatient Meals page
    void cboOPDietAvailSelect();
    void cmdOPRemoveClick();
    void calOPStartEnter();
    void calOPStartChange();
    void calOPStartExit();
    void calOPStopChange();
    void OPControlChange(rtl::TObject* Sender);
    // Early / Late Tray page
    void grpMealClick();
    void calELStartEnter();
    void calELStartChange();
    void calELStartExit();
    void calELStopChange();
    void ELControlChange(rtl::TObject* Sender);
    // Isolations / Precautions and Additional Order pages
    void IsolationControlChange(rtl::TObject* Sender);
    void AdditionalControlChange(rtl::TObject* Sender);

    // Fills MealList with the outpatient's recurring meals; False, after saying so, when none.
    bool PatientHasRecurringMeals(rtl::TStringList& MealList, const std::string& MealType);

    static const TDietParams& DietParams();

    ui::TPageControl* nbkDiet;
    ui::TTabSheet* pgeDiet;
    ui::TTabSheet* pgeOutPt;
    ui::TTabSheet* pgeTubefeeding;
    ui::TTabSheet* pgeEarlyLate;
    ui::TTabSheet* pgeIsolations;
    ui::TTabSheet* pgeAdditional;

    ui::TLabel *lblDietAvail, *lblDietSelect, *lblComment, *lblDelivery, *lblDietStart, *lblDietStop;
    TQBComboBox* cboDietAvail;
    TQBListBox* lstDietSelect;
    ui::TButton* cmdRemove;
    TCaptionEdit* txtDietComment;
    TQBDateBox* calDietStart;
    TQBDateBox* calDietStop;
    TQBComboBox* cboDelivery;
    ui::TCheckBox* chkCancelTubefeeding;

    ui::TLabel *lblProduct, *lblStrength, *lblQuantity, *lblAmount, *lblTFComment, *lblOPTFStart;
    TQBComboBox* cboProduct;
    TCaptionStringGrid* grdSelected;
    TCaptionComboBox* cboStrength;
    TCaptionEdit* txtQuantity;
    TCaptionEdit* txtTFComment;
    ui::TButton* cmdTFRemove;
    ui::TCheckBox* chkCancelTrays;
    TQBComboBox* cboOPTFRecurringMeals;
    TQBDateBox* calOPTFStart;

    TKeyClickRadioGroup* grpOPMeal;
    ui::TGroupBox* grpOPDoW;
    ui::TCheckBox *chkOPMonday, *chkOPTuesday, *chkOPWednesday, *chkOPThursday, *chkOPFriday, *chkOPSaturday,
        *chkOPSunday;
    ui::TLabel *lblOPStart, *lblOPStop, *lblOPDietAvail, *lblOPDietSelect, *lblOPComment, *lblOPDelivery;
    TQBDateBox* calOPStart;
    TQBDateBox* calOPStop;
    TQBComboBox* cboOPDietAvail;
    TQBListBox* lstOPDietSelect;
    TCaptionEdit* txtOPDietComment;
    TQBComboBox* cboOPDelivery;
    ui::TButton* cmdOPRemove;
    ui::TCheckBox* chkOPCancelTubefeeding;

    TKeyClickRadioGroup* grpMeal;
    ui::TGroupBox* grpMealTime;
    ui::TRadioButton *radET1, *radET2, *radET3, *radLT1, *radLT2, *radLT3;
    ui::TLabel *lblNoTimes, *lblELStart, *lblELStop;
    TQBDateBox* calELStart;
    TQBDateBox* calELStop;
    ui::TGroupBox* grpDoW;
    ui::TCheckBox *chkMonday, *chkTuesday, *chkWednesday, *chkThursday, *chkFriday, *chkSaturday, *chkSunday;
    ui::TCheckBox* chkBagged;
    TQBComboBox* cboOPELRecurringMeals;

    ui::TLabel *lblIsolation, *lblIPComment, *lblIPCurrent;
    TQBListBox* lstIsolation;
    TCaptionEdit* txtIPComment;
    TCaptionEdit* txtIPCurrent;

    ui::TLabel *lblAOComment, *lblOPAOStart;
    TCaptionEdit* txtAOComment;
    TQBComboBox* cboOPAORecurringMeals;
    TQBDateBox* calOPAOStart;

    std::string FIsolationID;
    std::string FDialogName;   // the server dialog entry being opened
    bool FTabChanging = false;

private:
    void EnterPage();
    void ResetDiet();
    void LoadDiet();
    // The Diet and Outpatient Meals pages share these checks, each on its own controls.
    struct TDietControls {
        TQBListBox* Selected;
        TCaptionEdit* Comment;
        ui::TLabel* CommentLabel;
        TQBComboBox* Delivery;
        ui::TLabel* DeliveryLabel;
        ui::TCheckBox* CancelTubefeeding;
    };
    TDietControls DietControls() const;
    TDietControls OPDietControls() const;
    void NPOCheck(const TDietControls& Page);
    void TubefeedingCheck(const TDietControls& Page);
    static std::string FirstDietName(const TQBListBox* List);
    void ResetTubefeeding();
    void LoadTubefeeding();
    void AddProduct(int IEN, const std::string& Name);
    void OpenEditor(ui::TWinControl* Editor, int ACol, int ARow);
    void ResetOutpatient();
    void LoadOutpatient();
    // Enables the days of the week that fall between the two dates; OnLeavingStart compares texts.
    void UpdateOPDays(bool OnLeavingStart);
    bool SwitchToOutpatientMeals();
    void ResetEarlyLate();
    void LoadEarlyLate();
    void ChooseMeal();
    static void EnableDays(ui::TGroupBox* Group, const std::array<ui::TCheckBox*, 7>& Days, bool Enabled);
    // The letters of the checked days, Monday first.
    static std::string CheckedDays(const std::array<ui::TCheckBox*, 7>& Days);
    ui::TRadioButton* CheckedTime() const;
    void ResetIsolation();
    void LoadIsolation();
    void ResetAdditional();
    void LoadAdditional();
    void SetupByLetter(char Letter, int OrderAction);
    void Refuse(const std::string& Text);
    void TellTubefeedingDiscontinued();

    int FOldHintHidePause = 0;
    int FNextCol = -1, FNextRow = -1;  // where the grid moves when an editor closes; -1 for nowhere
    bool FDestroying = false;
    bool FPlacingProduct = false;
    int FTFInstances = 0;
    bool FELStopWasEmpty = false;
    bool FOPStopWasEmpty = false;
    std::array<ui::TCheckBox*, 7> FOPDays{};
    std::array<ui::TCheckBox*, 7> FELDays{};
    char FELMeal = '\0';  // the product rows the last rebuild wrote
    bool FGiveMultiTabMessage = false;
    bool FAcceptedForAnother = false;
    std::unique_ptr<rtl::TStringList> FRecurringMeals;
};

}  // namespace zelt
