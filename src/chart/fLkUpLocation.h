// The location lookup dialog: picks a hospital location, a clinic or an inpatient location by
// name from the host's long list.
#pragma once

#include <string>

#include "chart/uLkUpLocation.h"
#include "foundation/fAutoSz.h"
#include "foundation/uConst.h"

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

// Makes LookupLocation (chart/uLkUpLocation.h) show this form; the program does it at start-up.
void RegisterLookupLocation();

}  // namespace zelt
