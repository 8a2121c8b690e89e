// "Surrogate for Notifications": the person who receives the user's notifications while the user
// is away, for all time or within a date-time range.
#pragma once

#include <string>

#include "foundation/fBase508Form.h"

namespace ui {
class TButton;
class TLabel;
}  // namespace ui

namespace zelt {

class TQBComboBox;
class TQBDateRangeDlg;
class TSurrogate;

class TfrmOptionsSurrogate : public TfrmBase508Form {
public:
    explicit TfrmOptionsSurrogate(rtl::TComponent* AOwner);

    ui::TLabel *lblSurrogate, *lblSurrogateText, *lblStart, *lblStop;
    TQBComboBox* cboSurrogate;
    ui::TButton *btnSurrogateDateRange, *btnRemove, *btnOK, *btnCancel;
    TQBDateRangeDlg* dlgSurrogateDateRange;

    void FormShow();
    void cboSurrogateChange();
    void btnSurrogateDateRangeClick();
    void btnRemoveClick();
    void btnOKClick();
    void LabelInfo();
};

// The surrogate as last saved, and the one being edited: they live while the dialog is open.
TSurrogate* Surrogate();
TSurrogate* TempSurrogate();

// info enters as the host's surrogate text and leaves as the surrogate in force after the
// dialog: IEN ^ name ^ start ^ stop ^.
void DialogOptionsSurrogate(int topvalue, int leftvalue, int fontsize, std::string& info);

}  // namespace zelt
