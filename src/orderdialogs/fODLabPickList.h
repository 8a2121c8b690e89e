// The laboratory's pick-one windows: a list of "IEN^name" lines with OK and Cancel, a choice
// required for OK; and the one that picks any of the laboratory's specimens.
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

class TfrmODLabPickList : public TfrmBase508Form {
public:
    void cmdOKClick();
    void cmdCancelClick();
    // the chosen "IEN^name" line, or "-1"
    const std::string& Chosen() const { return FChosen; }

    TQBAutoPanel* pnlBase;
    ui::TButton* cmdOK;
    ui::TButton* cmdCancel;

protected:
    // What is picked names the window, the list and the refusal of an OK with nothing chosen.
    TfrmODLabPickList(rtl::TComponent* AOwner, const std::string& FormName, const std::string& Caption,
                      const std::string& ListName, const std::string& ListCaption, const std::string& What,
                      const std::string& MissingCaption);

    TQBComboBox* FList;

private:
    std::string FChosen = "-1";
    std::string FWhat, FMissingCaption;
};

// "Select Specimen": any specimen of the laboratory, from its long list.
class TfrmODLabOtherSpecimen : public TfrmODLabPickList {
public:
    explicit TfrmODLabOtherSpecimen(rtl::TComponent* AOwner);

    TQBComboBox* cboOtherSpecimen;
};

// The chosen IEN^name line, or "-1"; the host pages the list, SpecimenList is not read.
std::string SelectOtherSpecimen(int FontSize, const rtl::TStrings* SpecimenList);

}  // namespace zelt
