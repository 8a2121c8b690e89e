// The complex dose editor of the older outpatient medication dialog: a grid of doses (amount and
// unit, one route for all, schedule, days) edited in place and written back as one instance of the
// dose responses per row.
#pragma once

#include <string>

#include "foundation/fAutoSz.h"

namespace ui {
class TButton;
class TEdit;
class TLabel;
class TPanel;
class TPopupMenu;
class TSpeedButton;
class TStringGrid;
class TUpDown;
}  // namespace ui

namespace zelt {

class TCtrlInits;
class TQBComboBox;
class TResponses;

class TfrmODMedComplex : public TfrmAutoSz {
public:
    explicit TfrmODMedComplex(rtl::TComponent* AOwner);

    // The headings, the editors' lists and the rows from the dialog's defaults and responses.
    void Load(TCtrlInits* CtrlInits, const TResponses* Responses);
    // A field of a row: 1 to 4 the shown text of a column, 10 the instruction, 11 the unit, 12 the
    // route IEN, 13 the schedule, 14 the days, 15 the route's external value; '' outside the rows.
    std::string ValFor(int FieldID, int ARow) const;
    // The messages of the rows that would not save, one a line; '' when every row is complete.
    // A typed route the host knows is completed in its cells.
    std::string ValidationMessages();
    // Replaces the dose responses by the rows with an instruction, the row number the instance.
    void SaveResponses(TResponses* Responses) const;

    // Opens the editor of a cell; AChar, when not 0, is typed into it once it shows.
    void ShowEditor(int ACol, int ARow, char32_t AChar = 0);
    void grdDosesMouseDown(int X, int Y);
    void grdDosesMouseUp();
    void grdDosesKeyPress(char32_t& Key);
    void pnlInstructEnter();
    void pnlInstructExit();
    void cboRouteClick();
    void cboRouteExit();
    void cboScheduleExit();
    void pnlDaysExit();
    void UnitClick(const std::string& AUnit);
    void cmdInsertClick();
    void cmdRemoveClick();
    void cmdOKClick();
    void cmdCancelClick();
    // The editor open over the grid, or nullptr.
    ui::TWinControl* OpenEditor() const;
    int DropColumn() const { return FDropColumn; }

    ui::TStringGrid* grdDoses;
    ui::TPanel* pnlInstruct;
    TQBComboBox* cboInstruct;
    ui::TSpeedButton* btnUnits;
    ui::TPopupMenu* popUnits;
    TQBComboBox* cboRoute;
    TQBComboBox* cboSchedule;
    ui::TPanel* pnlDays;
    ui::TEdit* txtDays;
    ui::TUpDown* spnDays;
    ui::TLabel* lblDays;
    ui::TButton *cmdInsert, *cmdRemove, *cmdOK, *cmdCancel;

private:
    void PlaceEditor(ui::TWinControl* Editor, int ACol, int ARow);
    void CloseEditor(ui::TWinControl* Editor);
    void UMDelayEvent(char32_t Key, int ACol);
    void ClearRow(int ARow);
    void EditorKeyDown(ui::Word& Key);
    int FDropColumn = -1;
    bool FChanging = false;
};

// Edits the complex dose of the dialog's responses; true when the user pressed OK and the dose
// responses were replaced by the rows.
bool ExecuteComplexDose(TCtrlInits* CtrlInits, TResponses* Responses);

}  // namespace zelt
