// The medication order dialog's reading of its fields: the values by field code of the Dosage
// tab and of the complex dose rows, the short and expanded schedule texts, the dose in words,
// the dose fields of a typed dose, the common dispense drug and the order sig. They read a plain
// value of what the dialog shows, which the dialog fills from its controls.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace zelt {

class TResponses;

// What the medication dialog shows. A selection index of -1 means no line is selected.
struct TODMedsValues {
    // One row of the complex dose grid: cells 0 to 6 as shown (a cell may hold its text, a tab
    // and the chosen line) and cell 7, the row's PRN flag ("1", "0" or empty).
    using TRow = std::array<std::string, 8>;

    bool Inpatient = false;
    bool ComplexTab = false;

    // the Dosage tab: each box's typed text, lines and selection
    std::string DosageText;
    std::vector<std::string> DosageLines;
    int DosageIndex = -1;
    std::string RouteText;
    std::vector<std::string> RouteLines;
    int RouteIndex = -1;
    std::string ScheduleText;
    std::vector<std::string> ScheduleLines;
    int ScheduleIndex = -1;
    bool PRN = false;

    // the complex grid, row 0 its headings
    std::vector<TRow> Rows{TRow{}};

    // the chosen medication: the common dispense drug, the dose list and the dispense drug list
    std::string DrugID;
    std::vector<std::string> AllDoses;
    std::vector<std::string> AllDrugs;
    std::string SIGVerb;
    std::string SIGPrep;

    // the bottom panel
    std::string Supply;
    std::string Quantity;
    std::string Refills;
    char Pickup = 0;             // 'W', 'M', 'C', or 0 when none is ticked
    std::string PriorityLine;    // ID ^ text of the selected priority
    std::string PriorityText;
    bool DoseNowVisible = false;
    bool DoseNowChecked = false;
    std::string Comments;
    bool PtInstructVisible = false;
    bool PtInstructChecked = false;
    std::string PtInstruct;

    int RowCount() const { return static_cast<int>(Rows.size()); }
};

// The dialog's value of a field: ARow < 0 reads the Dosage tab, 1 to RowCount - 1 a grid row;
// row 0, rows beyond the grid and codes without a value give ''.
std::string ValueOf(const TODMedsValues& Dlg, int FieldID, int ARow);
// The internal value of a response already built.
std::string ValueOfResponse(const TResponses& Responses, int FieldID, int AnInstance);

// A tablet or drop dose with a decimal number, in words for the sig.
void CheckDecimal(std::string& AStr);
std::string TextDosage(const std::string& ADosage);

std::string ConstructedDoseFields(const TODMedsValues& Dlg, const std::string& ADose, bool PrependName);
std::string FieldsForDrug(const TODMedsValues& Dlg, const std::string& DrugID);
std::string FieldsForDose(const TODMedsValues& Dlg, int ARow);
std::string FindDoseFields(const TODMedsValues& Dlg, const std::string& Drug, const std::string& ADose);
// The dispense drug that serves every dose of DoseList (lines: dose text, optionally "^" and a
// dispense drug IEN); '' when none does.
std::string FindCommonDrug(const TODMedsValues& Dlg, const std::vector<std::string>& DoseList);

std::string OutpatientSig(const TODMedsValues& Dlg);
std::string InpatientSig(const TODMedsValues& Dlg);

}  // namespace zelt
