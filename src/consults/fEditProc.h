// "Edit and resubmit a cancelled procedure": a procedure request the service cancelled, corrected
// (the service that performs it among the procedure's own) and sent back; only what the user
// changed is sent.
#pragma once

#include "consults/fEditRequest.h"

namespace zelt {

class TfrmEditProc : public TfrmEditRequest {
public:
    TfrmEditProc(rtl::TComponent* AOwner, TEditResubmitRec Old);

    void InitDialog() override;
    void Validate(std::string& ErrMsg) override;
    // The procedure taken: its performing services, the first chosen, and its message.
    void cboProcSelect();
    // The procedure's message, shown only when it has visible text.
    void OrderMessage(const std::string& AMessage);

    ui::TLabel* lblProc;
    TQBComboBox* cboProc;

protected:
    const char* InpatientUrgencies() const override { return "Inpt Proc Urgencies"; }
    void TakeService(TEditedRequest& Now) const override;
    std::string DiagnosisPointer() const override;

private:
    // Piece 4 of the procedure's row: how the host knows the procedure.
    std::string ProcPointer() const;

    std::string FLastProcID;
};

// Loads the cancelled procedure request, shows the dialog and answers true when it was resubmitted.
bool EditResubmitProcedure(int FontSize, int ConsultIEN);

}  // namespace zelt
