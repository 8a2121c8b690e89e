// The encounter dialog's vitals page: the patient's latest vitals from the vitals library, and
// "Enter Vitals", which opens the library's entry window. The page also carries an entry panel
// that is never shown; the dialog still asks it at closing whether it holds vitals to store.
#pragma once

#include <memory>
#include <string>

#include "encounter/fVOKBase.h"

namespace ui {
class TComboBox;
class TEdit;
class TLabel;
class TPanel;
}  // namespace ui

namespace zelt {

class TCaptionComboBox;
class TCaptionEdit;
class TCaptionListView;
class TQBComboBox;
class TQBDateBox;

class TfrmEncVitals : public TfrmVOKBase {
public:
    explicit TfrmEncVitals(rtl::TComponent* AOwner);
    ~TfrmEncVitals() override;

    void DisplayPage() override;
    bool HasData() const;
    bool AssignVitals();
    bool OK2SaveVitals();
    // Fills the table from the library; a library that gives no list leaves it as it was.
    void LoadVitalsList();
    void btnEnterVitalsClick(rtl::TObject* Sender);
    void FormActivate();
    // Completes the unit typed into the unit box that has the focus.
    void UnitChange(ui::TComboBox* Box);
    // Checks the value of a row when the focus leaves it for a control not of the row.
    void ValueExit(ui::TWinControl* Left, ui::TWinControl* Entered);
    void MovePointer(ui::TWinControl* Control);
    bool DataLoaded() const { return FDataLoaded; }

    rtl::TStringList* UvitalNew() { return &FVitalNew; }

    TCaptionListView* lvVitals;
    ui::TPanel* pnlBottom;
    ui::TButton* btnEnterVitals;
    ui::TPanel* pnlmain;
    TCaptionEdit* txtMeasBP;
    TCaptionEdit* txtMeasTemp;
    TCaptionComboBox* cboTemp;
    TCaptionEdit* txtMeasResp;
    TCaptionEdit* txtMeasPulse;
    TCaptionEdit* txtMeasHt;
    TCaptionComboBox* cboHeight;
    TCaptionEdit* txtMeasWt;
    TCaptionComboBox* cboWeight;
    TQBComboBox* cboPain;
    TQBDateBox* txtMeasDate;
    ui::TLabel* lblVitPointer;
    ui::TLabel *lbllastBP, *lblDateBP, *lblLastTemp, *lblDateTemp, *lblLastResp, *lblDateResp, *lblLastPulse,
        *lblDatePulse, *lblLastHeight, *lblDateHeight, *lblLastWeight, *lblDateWeight, *lblLastPain, *lblDatePain;
    ui::TLabel *lblVital, *lblLastMeasure, *lblDate;

private:
    void PlaceBottomButtons();
    std::string HeightInInches() const;

    bool FDataLoaded = false;
    bool FChangingFocus = false;
    rtl::TStringList FVitalOld;
    rtl::TStringList FVitalNew;
};

}  // namespace zelt
