// The outside-medication dialog: herbal and over-the-counter products and medications prescribed
// elsewhere, documented as orders of their own display group with one dose, statements and a
// start date; and the field values, sig and server calls it reads them through.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "orderdialogs/fODMeds.h"
#include "orderdialogs/uMedFormularyAlt.h"
#include "orders/fODBase.h"

namespace rtl {
class TStrings;
}  // namespace rtl

namespace ui {
class TCheckListBox;
class TEdit;
class TImage;
class TLabel;
class TListView;
class TMemo;
class TPanel;
class TTabControl;
class TTimer;
}  // namespace ui

namespace zelt {

class TQBComboBox;
class TQBDateBox;

// What the outside-medication dialog shows: the Dosage tab (as the medication dialog's values
// hold it), the start date and the statements with their ticks.
struct TODMedYQZValues {
    TODMedsValues Dose;
    double StartDate = 0;  // WQ date-time; 0 when the box holds none
    std::vector<std::string> Statements;
    std::vector<bool> Ticked;
};

// The dialog's value of a field; only a row below 0 (the Dosage tab) gives values.
std::string YQZValueOf(const TODMedYQZValues& Dlg, int FieldID, int ARow);
// A tablet dose in words for the sig: halves, thirds, quarters and one to six.
void YQZCheckDecimal(std::string& AStr);
std::string YQZSig(const TODMedYQZValues& Dlg);

// The orderable item's sections for this dialog: "X" asks for the outside medication's.
void OIForYQZ(rtl::TStrings* Dest, int AnIEN, bool ForNonQZ, bool HavePI, bool PKIActive);
// The encounter provider's restriction on documenting outside medications; '' when allowed.
void CheckAuthForYQZMeds(std::string& x);
// The statements a documented medication may carry; an empty reply leaves the list unchanged.
void LoadOTCStatements(rtl::TStrings* Dest);

class TMedSelection;

class TfrmODMedYQZ : public TfrmODBase {
public:
    explicit TfrmODMedYQZ(rtl::TComponent* AOwner);
    ~TfrmODMedYQZ() override;

    void InitDialog() override;
    void Validate(std::string& AnErrMsg) override;
    void SetupDialog(int OrderAction, const std::string& ID) override;

    void ControlChange(rtl::TObject* Sender = nullptr);
    void cmdAcceptClick(rtl::TObject* Sender);
    void btnSelectClick();
    void ShowMedSelect();
    void ShowMedFields();
    void ResetOnMedChange();
    void SetOnMedSelect();
    void SetOnQuickOrder();
    void SetDosage(const std::string& x);
    void SetSchedule(const std::string& x);
    void SetStatements(const std::string& x);
    void DispOrderMessage(const std::string& AMessage);
    void CheckFormAltDose(int DispDrug);
    void lblGuidelineClick();
    // The recalculation after a change: with DelayUpdate it waits for a pause of 500 ms.
    void UpdateRelated(bool DelayUpdate = true);
    void timCheckChangesTimer();
    void cboDosageClick();
    void cboDosageExit();
    void cboRouteChange();

    TODMedYQZValues Values() const;
    TMedSelection& Selection() const { return *FSelection; }
    int MedIEN() const;
    void SetMedIEN(int Value);
    bool NonQZDlg() const { return FNonQZDlg; }
    bool IsQuickOrder() const { return FIsQuickOrder; }
    const std::string& MedName() const { return FMedName; }
    const std::vector<std::string>& Guideline() const { return FGuideline; }

    ui::TEdit* txtMed;
    ui::TButton* btnSelect;
    ui::TPanel* pnlMeds;
    ui::TLabel *lblQuick, *lblAll;
    ui::TListView* lstQuick;
    ui::TListView* lstAll;
    ui::TPanel* pnlFields;
    ui::TPanel *pnlTop, *pnlBottom;
    ui::TLabel* lblGuideline;
    ui::TTabControl* tabDose;
    ui::TLabel *lblDosage, *lblRoute, *lblSchedule, *lblComment, *lblStatements, *lblStart;
    TQBComboBox* cboDosage;
    TQBComboBox* cboRoute;
    TQBComboBox* cboSchedule;
    ui::TCheckBox* chkPRN;
    ui::TMemo* memComment;
    ui::TCheckListBox* lbStatements;
    TQBDateBox* calStart;
    ui::TImage* Image1;
    ui::TMemo* memDrugMsg;
    ui::TTimer* timCheckChanges;

private:
    // the formulary alternative of a dose starts the dialog over with another orderable
    template <class TMedDialog>
    friend bool TakeFormularyAltDose(TMedDialog& Dialog, int DispDrug, bool ForInpatient);

    void MoveBottom(int By);
    void FormResizeYQZ();
    void LoadStatements();

    std::unique_ptr<TMedSelection> FSelection;
    std::vector<std::string> FAllDoses, FAllDrugs, FGuideline;
    std::string FSIGVerb, FSIGPrep, FDrugID, FMedName, FQODosage;
    bool FNonQZDlg = false;
    bool FIsQuickOrder = false;
    bool FLoading = true;
    bool FShrinkDrugMsg = true;
    bool FVisitPanelDisabled = false;
};

}  // namespace zelt
