// "Order a Procedure": a procedure from the host's long list (quick orders first), then the service
// that performs it; urgency, place, attention, patient category, earliest date, provisional
// diagnosis and reason for request as the consult dialog asks them. Its answers are those of the
// host dialog "KJYQQB REQUEST".
#pragma once

#include <string>

#include "consults/uConsults.h"
#include "orderdialogs/uConsultDialogs.h"
#include "orders/fODBase.h"
#include "platform/rtl/Strings.h"

namespace ui {
class TButton;
class TGroupBox;
class TLabel;
class TPanel;
class TPopupMenu;
class TRadioButton;
class TStaticText;
}  // namespace ui

namespace zelt {

class TCaptionEdit;
class TCaptionMemo;
class TQBComboBox;
class TQBDateBox;

class TfrmODProc : public TfrmODBase {
public:
    explicit TfrmODProc(rtl::TComponent* AOwner);
    ~TfrmODProc() override;

    void InitDialog() override;
    void SetupDialog(int OrderAction, const std::string& ID) override;
    void Validate(std::string& AnErrMsg) override;
    void SetFontSize(int FontSize) override;
    void ControlChange(rtl::TObject* Sender = nullptr);

    // The procedure combo's change: what a user's pick of a procedure does.
    void cboProcSelect();
    void cboServiceChange();
    void cmdLexSearchClick();
    void DeleteDiagnosis();
    void radInpatientClick();
    void radOutpatientClick();
    void memReasonExit();

    const TProvisionalDiagnosis& ProvDx() const { return FProvDx; }
    const std::string& LastProcID() const { return FLastProcID; }

    ui::TPanel* pnlCombatVet;
    ui::TStaticText* txtCombatVet;
    ui::TLabel* lblProc;
    TQBComboBox* cboProc;
    ui::TLabel* lblService;
    TQBComboBox* cboService;
    ui::TPanel* pnlReason;
    ui::TLabel* lblReason;
    TCaptionMemo* memReason;
    ui::TLabel* lblUrgency;
    TQBComboBox* cboUrgency;
    ui::TLabel* lblPlace;
    TQBComboBox* cboPlace;
    ui::TLabel* lblAttn;
    TQBComboBox* txtAttn;
    ui::TLabel* lblProvDiag;
    TCaptionEdit* txtProvDiag;
    ui::TPopupMenu* mnuPopProvDx;
    ui::TButton* cmdLexSearch;
    ui::TGroupBox* gbInptOpt;
    ui::TRadioButton* radInpatient;
    ui::TRadioButton* radOutpatient;
    TQBComboBox* cboCategory;
    ui::TLabel* lblEarliest;
    TQBDateBox* calEarliest;
    ui::TStaticText* servicelbl508;

private:
    // Piece 4 of the procedure's row: how the host knows the procedure.
    std::string ProcPointer() const;
    int ProcIEN() const;
    void FillServices();
    void LockProcedure();
    void updateService();
    void ReadServerVariables();
    void SetProvDiagPromptingMode();
    void GetProvDxandValidateCode();
    void SetupReasonForRequest(int OrderAction);
    std::string DefaultReasonForRequest();
    void SetCategory(bool Inpatient);
    void AbortAndClose();
    void StartOver();

    TVisitPanelHold FVisitPanel;
    rtl::TStringList FDefaults;
    TProvisionalDiagnosis FProvDx;
    std::string KJYQREAF;
    std::string FLastProcID;
};

}  // namespace zelt
