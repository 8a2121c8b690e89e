// "Select Specimen": any specimen of the laboratory, from its long list.
#pragma once

#include <string>

#include "foundation/fBase508Form.h"
#include "platform/rtl/Strings.h"

namespace ui {
class TButton;
}

namespace zelt {

class TQBAutoPanel;
class TQBComboBox;

class TfrmODLabOtherSpecimen : public TfrmBase508Form {
public:
    explicit TfrmODLabOtherSpecimen(rtl::TComponent* AOwner);
    void cmdOKClick();
    void cmdCancelClick();

    TQBAutoPanel* pnlBase;
    TQBComboBox* cboOtherSpecimen;
    ui::TButton* cmdOK;
    ui::TButton* cmdCancel;
    std::string FOtherSpecimen = "-1";
};

// The chosen IEN^name line, or "-1"; the host pages the list, SpecimenList is not read.
std::string SelectOtherSpecimen(int FontSize, const rtl::TStrings* SpecimenList);

}  // namespace zelt
