// "Diet Order": the diet dialogs of one window, a page each, the page a menu item opens chosen by
// the host from its display group: diets with their delivery, isolations and precautions, and
// additional diet orders.
#pragma once

#include <string>

#include "orderdialogs/fODDietLT.h"
#include "orders/fODBase.h"
#include "orders/rODDiet.h"
#include "platform/ui/Types.h"

namespace ui {
class TCheckBox;
class TLabel;
class TPageControl;
class TTabSheet;
}  // namespace ui

namespace rtl {
class TStringList;
}

namespace zelt {

class TCaptionEdit;
class TQBComboBox;
class TQBDateBox;
class TQBListBox;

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
    // Isolations / Precautions and Additional Order pages
    void IsolationControlChange(rtl::TObject* Sender);
    void AdditionalControlChange(rtl::TObject* Sender);

    // Fills MealList with the outpatient's recurring meals; False, after saying so, when none.
    bool PatientHasRecurringMeals(rtl::TStringList& MealList, const std::string& MealType);

    static const TDietParams& DietParams();

    ui::TPageControl* nbkDiet;
    ui::TTabSheet* pgeDiet;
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
    void NPOCheck();
    void TubefeedingCheck();
    std::string FirstDietName() const;
    void ResetIsolation();
    void LoadIsolation();
    void ResetAdditional();
    void LoadAdditional();
    void SetupByLetter(char Letter, int OrderAction);
    void Refuse(const std::string& Text);
    void TellTubefeedingDiscontinued();

    int FOldHintHidePause = 0;
    bool FGiveMultiTabMessage = false;
    bool FAcceptedForAnother = false;
    std::unique_ptr<rtl::TStringList> FRecurringMeals;
};

}  // namespace zelt
