// "Problem List View Filters": the problems page's view (outpatient by clinics, inpatient by
// services, or unfiltered), the clinics or services chosen, the provider, the status and whether
// comments are shown.
#pragma once

#include <string>

#include "foundation/fBase508Form.h"

namespace ui {
class TButton;
class TCheckBox;
class TLabel;
class TRadioGroup;
}  // namespace ui

namespace zelt {

class TQBComboBox;
class TQBListBox;
class TPLFilters;

class TfrmPlVuFilt : public TfrmBase508Form {
public:
    explicit TfrmPlVuFilt(rtl::TComponent* AOwner);

    void FormShow();
    void rgVuClick();
    void SetButtons();
    void bbAddClick();
    void bbRemoveClick();
    void bbRemoveAllClick();
    void bbOKClick();
    void bbCancelClick();

    std::string FContextString, FFilterString;
    bool FFilterChanged = false;

    ui::TRadioGroup* rgVu;
    ui::TLabel *SrcLabel, *DstLabel, *lblProvider, *lblStatus;
    TQBComboBox* cboSource;
    TQBListBox* lstDest;
    ui::TButton *bbAdd, *bbRemove, *bbRemoveAll;
    TQBComboBox *cboProvider, *cboStatus;
    ui::TCheckBox* cmOptions;
    ui::TButton *bbOK, *bbCancel, *bbReturnDefault, *bbSaveDefault;

private:
    void BuildStrings();
};

// Shows the dialog; on OK (FilterChanged) the user's settings and the filters hold the choices,
// and the context and filter strings are the page's new ones.
void GetViewFilters(int FontSize, TPLFilters* Filters, std::string& ContextString, bool& FilterChanged,
                    std::string& FilterString);

}  // namespace zelt
