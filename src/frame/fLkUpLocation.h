// The location lookup dialog: picks a hospital location, a clinic or an inpatient location by
// name from the host's long list.
#pragma once

#include <string>

#include "foundation/fAutoSz.h"
#include "foundation/uConst.h"  // LOC_ALL, LOC_OUTP, LOC_INP: what the lookup pages

namespace ui {
class TButton;
class TLabel;
}  // namespace ui

namespace zelt {

class TQBComboBox;

class TfrmLkUpLocation : public TfrmAutoSz {
public:
    explicit TfrmLkUpLocation(rtl::TComponent* AOwner);

    ui::TLabel* lblLocation;
    ui::TLabel* lblInfo;
    TQBComboBox* cboLocation;
    ui::TButton* cmdOK;
    ui::TButton* cmdCancel;
    bool OKPressed = false;

    void cboLocationNeedData(rtl::TObject* Sender, const std::string& StartFrom, int Direction, int InsertAt);
    void cmdOKClick(rtl::TObject* Sender);
    void cmdCancelClick(rtl::TObject* Sender);
};

// IEN and AName of the chosen location; 0 and empty after Cancel. AType: LOC_ALL, LOC_OUTP or
// LOC_INP (any other type pages nothing).
void LookupLocation(int& IEN, std::string& AName, int AType, const std::string& HelpInfo);

}  // namespace zelt
