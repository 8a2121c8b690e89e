// What the older inpatient and outpatient medication dialogs share: the two medication combos
// that swap after a choice, the dispense drug with its message and formulary alternatives, the
// route, schedule, priority and comments, and the checks both make before an order is saved.
#pragma once

#include <string>

#include "orders/fODBase.h"

namespace ui {
class TLabel;
class TMemo;
}  // namespace ui

namespace zelt {

class TQBComboBox;

class TfrmODMedOld : public TfrmODBase {
public:
    ~TfrmODMedOld() override;
    void InitDialog() override;

    // A choice in either medication combo, on leaving or clicking it.
    void cboMedicationSelect(rtl::TObject* Sender);
    void cboMedicationNeedData(TQBComboBox* Combo, const std::string& StartFrom, int Direction);
    void cboDispenseExit();
    void cboDispenseMouseClick();
    void SetAltCombo();
    void CheckFormAlt();
    virtual void ResetOnMedChange() = 0;
    virtual void SetOnOISelect() = 0;
    virtual void ControlChange(rtl::TObject* Sender = nullptr) = 0;

    // 'U' for the inpatient dialog, 'O' for the outpatient one.
    char OrderType() const { return FOrderType; }
    int LastDrug() const { return FLastDrug; }
    const std::string& LastMedID() const { return FLastMedID; }
    TQBComboBox* MedCombo() const { return FMedCombo; }
    // The item of the medication combo in use; 0 when none is chosen.
    int MedIEN() const;
    // The chosen dispense drug's IEN; 0 when none is chosen.
    int DrugIEN() const;
    // The chosen dispense drug's line; '' when none is chosen.
    std::string DrugLine() const;

    ui::TLabel *lblMedication, *lblDispense, *lblRoute, *lblSchedule, *lblPriority, *lblComments;
    TQBComboBox* cboMedication;
    TQBComboBox* cboMedAlt;
    TQBComboBox* cboDispense;
    TQBComboBox* cboRoute;
    TQBComboBox* cboSchedule;
    TQBComboBox* cboPriority;
    ui::TMemo* memComments;

protected:
    TfrmODMedOld(rtl::TComponent* AOwner, char AnOrderType);
    // Creation after the twin has placed its controls: the medication check, the dialog and its
    // defaults (asked last: the call layer's lines last only until its next call). False when
    // ordering is refused and the order aborted.
    bool CreateDialog(const std::string& AFillerID, const std::string& ADialog, const rtl::TStrings& (*Defaults)());
    // The fields a quick order brings, once its medication is selected.
    virtual void RestoreQuickOrder() = 0;
    // Steps of the dispense handling the outpatient dialog adds.
    virtual void BeforeDispense() {}
    virtual void AfterFormularyAlt() {}
    virtual std::string DispenseMessageText(int Drug) const;
    // Selects the medication of the ORDERABLE response in the combo in use.
    void SelectMedicationFromResponses();
    void SelectDispenseFromResponses();
    // Chooses the route of the ROUTE response: by its ID when listed, else its text.
    void SelectRouteFromResponses(int AnInstance);
    void SelectScheduleText(const std::string& AText);
    void SelectPriorityFromResponses();
    std::string CommentText() const;
    void SetCommentText(const std::string& AText);
    // Writes the response, after removing the old one, when the value is not empty.
    void WriteResponse(const std::string& APromptID, const std::string& AnIValue, const std::string& AnEValue);
    // The responses every dialog writes the same way: medication, dispense drug, priority, comments.
    void WriteCommonResponses();
    void WriteRouteResponse();
    // The checks of the medication, route and schedule, as both dialogs make them.
    void ValidateMedication(std::string& AnErrMsg);
    // EmptyAllowed: a supply needs no route.
    void ValidateRoute(std::string& AnErrMsg, bool EmptyAllowed = false);
    void ValidateScheduleEntered(std::string& AnErrMsg);
    // What the host says of the schedule typed.
    void ValidateScheduleText(std::string& AnErrMsg, const std::string& Q0Message);
    // The end of InitDialog: the medication list from its start, in the combo shown first.
    void StartMedicationList(const std::string& AStatus);
    // The restore of a changed, copied or quick order up to the dispense drug.
    void RestoreMedicationAndDrug();
    void ShowOrderText();

    int FLastDrug = 0;
    std::string FLastMedID;
    TQBComboBox* FMedCombo = nullptr;
    char FOrderType;
    bool FLoading = true;

private:
    void DispenseChosen(bool OnClick);
};

}  // namespace zelt
