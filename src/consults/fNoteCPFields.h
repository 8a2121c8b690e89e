// "Enter Required Fields": the author, procedure summary code and procedure date/time a clinical
// procedure note needs before it may be saved or signed.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/fAutoSz.h"
#include "platform/ui/StdCtrls.h"

namespace zelt {

class TQBComboBox;
class TQBDateBox;

class TfrmNoteCPFields : public TfrmAutoSz {
public:
    explicit TfrmNoteCPFields(rtl::TComponent* AOwner);

    ui::TLabel* lblAuthor;
    TQBComboBox* cboAuthor;
    ui::TLabel* lblProcSummCode;
    TQBComboBox* cboProcSummCode;
    ui::TLabel* lblProcDateTime;
    TQBDateBox* calProcDateTime;
    ui::TButton* cmdOK;
    ui::TButton* cmdCancel;

    int64_t FAuthor = 0;
    int FProcSummCode = 0;
    double FProcDateTime = 0;
    int FCPStatusFlag = 0;
    bool FOKPressed = false;

    // The lines of what is missing or wrong, each after a line break; '' when all is well.
    std::string ValidateFields();
    void cmdOKClick();
    void cmdCancelClick();
};

// Asks for the fields; the three values, preset by the caller, change only when the user saved.
// ErrMsg is the caller's and is not shown. Answers whether the user saved.
bool EnterClinProcFields(int ACPStatusFlag, const std::string& ErrMsg, int& AProcSummCode, int64_t& AnAuthor,
                         double& AProcDate);

}  // namespace zelt
