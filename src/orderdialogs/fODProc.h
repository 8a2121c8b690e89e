// "Order a Procedure": a procedure from the host's long list (quick orders first), then the service
// that performs it; urgency, place, attention, patient category, earliest date, provisional
// diagnosis and reason for request as the consult dialog asks them. Its answers are those of the
// host dialog "KJYQQB REQUEST".
#pragma once

#include <string>

#include "consults/uConsults.h"
#include "orderdialogs/uConsultDialogs.h"
#include "orderdialogs/fODConsultBase.h"
#include "platform/rtl/Strings.h"

namespace ui {
class TButton;
class TLabel;
class TPanel;
class TPopupMenu;
class TStaticText;
}  // namespace ui

namespace zelt {

class TCaptionMemo;
class TQBComboBox;

class TfrmODProc : public TfrmODConsultBase {
public:
    explicit TfrmODProc(rtl::TComponent* AOwner);
    ~TfrmODProc() override;

    void InitDialog() override;
    void SetupDialog(int OrderAction, const std::string& ID) override;
    void Validate(std::string& AnErrMsg) override;
    void SetFontSize(int FontSize) override;
    void ControlChange(rtl::TObject* Sender = nullptr) override;

    // The procedure combo's change: what a user's pick of a procedure does.
    void cboProcSelect();
    void cboServiceChange();

    const std::string& LastProcID() const { return FLastProcID; }

    ui::TPanel* pnlCombatVet;
    ui::TStaticText* txtCombatVet;
    ui::TLabel* lblProc;
    TQBComboBox* cboProc;
    ui::TLabel* lblService;
    TQBComboBox* cboService;
    ui::TStaticText* servicelbl508;

protected:
    const char* InpatientUrgencies() const override { return "Inpt Proc Urgencies"; }

private:
    // Piece 4 of the procedure's row: how the host knows the procedure.
    std::string ProcPointer() const;
    int ProcIEN() const;
    void FillServices();
    void LockProcedure();
    void updateService();
    void ReadServerVariables();
    void SetProvDiagPromptingMode();
    void SetupReasonForRequest(int OrderAction);
    std::string DefaultReasonForRequest();
    void AbortAndClose();
    void StartOver();

    TVisitPanelHold FVisitPanel;
    rtl::TStringList FDefaults;
    std::string KJYQREAF;
    std::string FLastProcID;
};

}  // namespace zelt
