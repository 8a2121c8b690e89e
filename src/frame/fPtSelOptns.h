// The list-source panel of patient selection: the kinds of patient list, the sources of the kind
// chosen, the appointment range for clinics, and saving the choice as the user's default list.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "chart/uPtSelKeys.h"
#include "foundation/fBase508Form.h"
#include "frame/fPtSelOptSave.h"

namespace ui {
class TLabel;
class TPanel;
class TRadioButton;
}  // namespace ui

namespace zelt {

class TQBComboBox;

class TfrmPtSelOptns : public TfrmBase508Form {
public:
    explicit TfrmPtSelOptns(rtl::TComponent* AOwner);

    ui::TLabel* lblPtList;
    ui::TPanel* bvlPtList;
    ui::TRadioButton* radDflt;
    ui::TRadioButton* radProviders;
    ui::TRadioButton* radTeams;
    ui::TRadioButton* radSpecialties;
    ui::TRadioButton* radClinics;
    ui::TRadioButton* radWards;
    ui::TRadioButton* radTqwzTeams;
    ui::TRadioButton* radAll;
    TQBComboBox* cboList;
    ui::TLabel* lblDateRange;
    TQBComboBox* cboDateRange;
    // The appointment range the user picks for the "S" item: relative start and stop, and their
    // texts; false when he cancels. Empty: no range can be picked.
    std::function<bool(std::string& RelStart, std::string& RelStop, std::string& StartText,
                       std::string& StopText)>
        calApptRng;

    int SrcType() const { return FSrcType; }
    std::string FLastTopList;
    int FLastDateIndex = -1;
    std::function<void()> FSetCaptionTop;
    std::function<void(int64_t IEN)> FSetPtListTop;

    void SetDefaultPtList(const std::string& Dflt);
    void UpdateDefault();
    void cmdSaveListClick(rtl::TObject* Sender);
    // A source type picked (a button's click; checking a button by code does the same).
    void radSrcClick(ui::TRadioButton* Button);
    // The source picked: leaving the list, its key pause or a click.
    void cboListPicked();
    void cboDateRangePicked();
    // The range ID of the selected range item ("start;stop"), '' when none.
    std::string DateRangeID() const;
    std::string DateRangeText() const;

private:
    void cboListNeedData(const std::string& StartFrom, int Direction, int InsertAt);
    void ShowDateRange();
    void HideDateRange();

    int FSrcType = 0;
};

// The user's default list source (its name and type), kept by the selection dialog's unit.
extern std::string FDfltSrc;
extern std::string FDfltSrcType;
// The user's restricted-list flag as the dialog last read it.
extern std::string IsRPL;

}  // namespace zelt
