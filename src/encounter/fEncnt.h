// The provider and location dialog: the encounter provider and the visit (a clinic appointment
// or visit, an admission, or a new visit) that notes, orders and encounter data are tied to.
#pragma once

#include <cstdint>
#include <string>

#include "encounter/uEncnt.h"
#include "foundation/fBase508Form.h"
#include "foundation/uConst.h"  // NPF_ALL, NPF_PROVIDER, NPF_SUPPRESS: the person filters
#include "platform/ui/Forms.h"

namespace ui {
class TButton;
class TCheckBox;
class TEdit;
class TLabel;
class TPageControl;
class TTabSheet;
}  // namespace ui

namespace zelt {

class TQBComboBox;
class TQBListBox;
class TQBDateBox;
class TQBDateRangeDlg;

class TfrmEncounter : public TfrmBase508Form {
public:
    explicit TfrmEncounter(rtl::TComponent* AOwner);
    ~TfrmEncounter() override;

    // Hides the provider part for the location-only filter.
    void SetFilter(int64_t Filter);

    ui::TLabel* lblInstruct;
    ui::TLabel* lblProvider;
    TQBComboBox* cboPtProvider;
    ui::TLabel* lblLocation;
    ui::TEdit* txtLocation;
    ui::TButton* cmdOK;
    ui::TButton* cmdCancel;
    ui::TButton* cmdDateRange;
    ui::TPageControl* pgeVisit;
    ui::TTabSheet* tabClinic;
    ui::TTabSheet* tabAdmit;
    ui::TTabSheet* tabNewVisit;
    ui::TLabel* lblClinic;
    ui::TLabel* lblDateRange;
    TQBListBox* lstClinic;
    TQBListBox* lstAdmit;
    ui::TLabel* lblNewVisit;
    TQBComboBox* cboNewVisit;
    ui::TLabel* lblDateTime;
    TQBDateBox* calVisitDate;
    ui::TCheckBox* ckbHistorical;
    TQBDateRangeDlg* dlgDateRange;

    int64_t FFilter = 0;
    int64_t FProvider = 0;
    int FLocation = 0;
    std::string FLocationName;
    double FDateTime = 0;
    char FVisitCategory = '\0';
    bool FStandAlone = false;
    bool FFromSelf = false;
    double FFromDate = 0;
    double FThruDate = 0;
    std::string FEncFutureLimit;
    bool FFromCreate = false;
    bool OKPressed = false;
    bool DoNotNeedLocation = false;
    std::string CLINIC_TXT;

    void pgeVisitChange(rtl::TObject* Sender);
    void lstClinicClick(rtl::TObject* Sender);
    void lstAdmitClick(rtl::TObject* Sender);
    void cboNewVisitChange(rtl::TObject* Sender);
    void calVisitDateChange(rtl::TObject* Sender);
    void calVisitDateExit(rtl::TObject* Sender);
    void ckbHistoricalClick(rtl::TObject* Sender);
    void cmdDateRangeClick(rtl::TObject* Sender);
    void cmdOKClick(rtl::TObject* Sender);
    void cmdCancelClick(rtl::TObject* Sender);

    // The application's hints while the dialog is open: the historical box's stays up longer.
    void AppShowHint(std::string& HintStr, bool& CanShow, ui::THintInfo& HintInfo);

private:
    ui::TShowHintEvent FOldShowHint;
    void FormCreate();
    void PlaceButtons();
    void SetVisitCat();
    void NewVisitChosen(bool ShowTypedText);
    void ShowLocation(bool WithDateTime);
    void FocusIfAllowed(ui::TWinControl* Control);
    void Focus(ui::TWinControl* Control);
};

// The location and name of the document being written, as the last UpdateEncounter was given.
extern int uDNXLocation;
extern std::string uDNXLocationName;

// Makes UpdateEncounter (encounter/uEncnt.h) show this form; the program does it at start-up.
void RegisterEncounterForm();

}  // namespace zelt
