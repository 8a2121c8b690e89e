// "Patient Selection Defaults": the list source and sort the patient selection dialog starts with,
// a default entry per source, a clinic per weekday and the clinic appointment range.
#pragma once

#include <array>

#include "foundation/fBase508Form.h"

namespace ui {
class TButton;
class TEdit;
class TRadioButton;
class TRadioGroup;
class TUpDown;
}  // namespace ui

namespace zelt {

class TQBComboBox;

class TfrmOptionsPatientSelection : public TfrmBase508Form {
public:
    explicit TfrmOptionsPatientSelection(rtl::TComponent* AOwner);

    ui::TRadioGroup* radListSource;
    ui::TRadioButton *radAlphabetical, *radRoomBed, *radAppointmentDate, *radTerminalDigit, *radSource;
    TQBComboBox *cboProvider, *cboSpecialty, *cboTeam, *cboWard, *cboTqwz;
    std::array<TQBComboBox*, 7> cboDays{};  // Monday to Sunday
    ui::TEdit *txtVisitStart, *txtVisitStop;
    ui::TUpDown *spnVisitStart, *spnVisitStop;
    ui::TButton *btnOK, *btnCancel;
    bool FStartEntered = false;
    bool FStopEntered = false;
    bool FProviderSpecial = false;

    void ShowDefaults();
    void radListSourceClick();
    void VisitStep(ui::TEdit* Box, int Delta);
    void VisitExit(ui::TEdit* Box);
    void ListExit(TQBComboBox* Box);
    void btnOKClick();
    // The letter the host keeps for the chosen source and sort.
    char SourceLetter() const;
    char SortLetter() const;

private:
    bool& EnteredFlag(ui::TEdit* Box) { return Box == txtVisitStart ? FStartEntered : FStopEntered; }
    void SelectSort(char Letter);
};

void DialogOptionsPatientSelection(int topvalue, int leftvalue, int fontsize, int& actiontype);

}  // namespace zelt
