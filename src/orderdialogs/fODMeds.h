// The medication order dialog's reading of its fields: the values by field code of the Dosage
// tab and of the complex dose rows, the short and expanded schedule texts, the dose in words,
// the dose fields of a typed dose, the common dispense drug and the order sig. They read a plain
// value of what the dialog shows, which the dialog fills from its controls.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "orderdialogs/uMedFormularyAlt.h"
#include "orderdialogs/uMedSelection.h"
#include "orders/fODBase.h"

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
    bool operator==(const TODMedsValues&) const = default;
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

// The reasons the pharmacy cannot read a schedule it answered -1 for, each appended as a line of
// AnErrMsg; the dialogs word the "Q0" one differently.
void AddMalformedScheduleMessages(std::string& AnErrMsg, const std::string& Schedule, const std::string& Q0Message);

std::string OutpatientSig(const TODMedsValues& Dlg);
std::string InpatientSig(const TODMedsValues& Dlg);

}  // namespace zelt

// ---- The dialog

namespace ui {
class TTimer;
class TCheckBox;
class TPopupMenu;
class TUpDown;
class TEdit;
class TLabel;
class TListView;
class TMemo;
class TPanel;
class TRadioButton;
class TStaticText;
class TTabControl;
}  // namespace ui

namespace rtl {
class TStringList;
}  // namespace rtl

namespace zelt {

class TCaptionStringGrid;
class TQBComboBox;

// The medication order dialog: a medication or quick order chosen from two lists, then its dose,
// route and schedule on the Dosage tab or several doses on the Complex tab, and the rest of the
// order below; every change rebuilds the responses and the order text.
class TfrmODMeds : public TfrmODBase {
public:
    explicit TfrmODMeds(rtl::TComponent* AOwner);
    ~TfrmODMeds() override;

    void InitDialog() override;
    void Validate(std::string& AnErrMsg) override;
    void SetupDialog(int OrderAction, const std::string& ID) override;

    void ControlChange(rtl::TObject* Sender = nullptr);
    void updateSig() override;
    // Accept: the day-of-week builder for "OTHER", the recalculation a change still waits for,
    // the conjunctions of the rows and the display group, then the base dialog's accept.
    void cmdAcceptClick(rtl::TObject* Sender);

    // The recalculation after a change: with DelayUpdate it waits for a pause of 500 ms in the
    // typing, else it runs at once.
    void UpdateRelated(bool DelayUpdate = true);
    void timCheckChangesTimer();
    bool ChangesPending() const;
    void UpdateDefaultSupply(const std::string& CurUnits, const std::string& CurSchedule,
                             const std::string& CurDuration, const std::string& CurDispDrug, double& CurQuantity,
                             int& CurSupply, bool& SkipQtyCheck);
    void UpdateSupplyQuantity(const std::string& CurUnits, const std::string& CurSchedule,
                              const std::string& CurDuration, const std::string& CurDispDrug,
                              const std::string& CurInstruct, int& CurSupply, double& CurQuantity);
    void UpdateRefills(const std::string& CurDispDrug, int CurSupply);
    // Inpatient administration times and the expected first dose of a schedule.
    void UpdateStartExpires(const std::string& CurSchedule);
    void DisplayDoseNow(bool Status);
    // The inpatient rule that a schedule comes from the list; false when the box was refused.
    bool ValidateInpatientSchedule(TQBComboBox* ScheduleCombo);
    int GetSchedListIndex(TQBComboBox* SchedCombo, const std::string& Schedule) const;
    // The day-of-week builder for the Dosage tab's schedule box and for a grid row's editor.
    bool CreateOtherScheduel(std::string& Schedule);
    bool CreateOtherScheduelComplex(std::string& Schedule);
    void chkDoseNowClick();
    void chkPRNClick();
    void txtNSSClick();
    void cboScheduleExit();
    void txtRefillsChange();
    void UMShowNSSBuilder();
    void memPIClick();
    bool IfIsIMODialog() const;
    bool IsSupplyAndOutPatient() const;
    bool isUniqueQuickOrder(const std::string& Text) const { return FSelection->UniqueQuickOrder(Text); }
    int GetCacheChunkIndex(int Index) const { return Index / 100; }
    const std::string& NSSAdminTime() const { return FNSSAdminTime; }
    const std::string& NSSScheduleType() const { return FNSSScheduleType; }
    const std::string& AdminTimeLbl() const { return FAdminTimeLbl; }
    // The user moved to the other dose tab; false when the move was taken back.
    bool tabDoseChange();
    void ShowMedSelect();
    void ShowMedFields();
    void ShowControlsSimple();
    void ShowControlsComplex();
    void ResetOnMedChange();
    void ResetOnTabChange();
    void SetOnMedSelect();
    void SetOnQuickOrder();
    void SetDosage(const std::string& x);
    void SetSchedule(const std::string& x);
    void SetPickup(const std::string& x);
    void lblAdminSchSetText(const std::string& Str);
    std::string lblAdminSchGetText() const;
    void SetVisibleCommentRows(int Rows);

    // What the dialog shows, as its field values read it.
    TODMedsValues Values() const;

    // The selection lists: medication lines fetched in blocks of 100 as they are shown.
    void LoadMedCache(int First, int Last) { FSelection->LoadMedCache(First, Last); }
    void lstAllDataHint(int StartIndex, int EndIndex) { FSelection->lstAllDataHint(StartIndex, EndIndex); }
    // The caption of item Index, its block fetched first.
    std::string lstAllData(int Index) { return FSelection->lstAllData(Index); }
    int FindQuickOrder(const std::string& x) const { return FSelection->FindQuickOrder(x); }
    void StartKeyTimer() { FSelection->StartKeyTimer(); }
    void StopKeyTimer() { FSelection->StopKeyTimer(); }
    bool KeyTimerActive() const { return FSelection->KeyTimerActive(); }
    // The key timer's tick: the match of the typed text.
    void KeyTimerTick() { FSelection->KeyTimerTick(); }
    void ChangeDelayed() { FSelection->ChangeDelayed(); }
    // Scrolls the list's selected item to its top.
    void ScrollToVisible(ui::TListView* List) { FSelection->ScrollToVisible(List); }
    void ListViewEnter(ui::TListView* List) { FSelection->ListViewEnter(List); }
    void ListViewClick(ui::TListView* List) { FSelection->ListViewClick(List); }
    // A change of either list's selection: "OK" follows what is chosen.
    void ListSelectionChanged() { FSelection->ListSelectionChanged(); }
    void btnSelectClick();
    ui::TListView* ActiveMedList() const { return FSelection->ActiveMedList(); }

    // The Dosage tab's handlers.
    void cboDosageClick();
    void cboDosageChange();
    void cboDosageExit();
    void cboRouteChange();
    void cboRouteExit();
    // Days supply and quantity: a change the user made marks the box as his.
    void txtSupplyChange();
    void txtQuantityChange();
    void cboScheduleClick();
    void lblGuidelineClick();
    void CheckFormAltDose(int DispDrug);
    void QuantityMessageCheck(int ARow);
    // The drug message area under the supply: shown, with its icon, for a text with something to
    // read; hidden otherwise. The fields grow and shrink by the message's height.
    void DispOrderMessage(const std::string& AMessage);
    const std::vector<std::string>& Guideline() const { return FGuideline; }

    // The complex dose grid.
    void btnXInsertClick();
    void btnXRemoveClick();
    // Clears a conjunction left on the last dose row; ASign 1 tells the user first.
    void DropLastSequence(int ASign);
    // The days the rows' durations cover; 0 when a dose row has none.
    int DurationToDays() const;
    // The conjunction and duration editors of a row, as the user leaves a value in them.
    void cboXSequenceChange(int ARow, const std::string& Text);
    void txtXDurationChange(int ARow, const std::string& Text);
    // Opens the editor of a cell, the character typed on the cell given to it once it shows
    // (0 for none); a refused cell opens nothing.
    void ShowEditor(int ACol, int ARow, char32_t AChar = 0);
    // The editor open over the grid, or nullptr.
    ui::TWinControl* OpenEditor() const;
    // The mouse and keys on the grid, as the grid's own events deliver them.
    void grdDosesMouseDown(int X, int Y);
    void grdDosesMouseUp();
    void grdDosesKeyPress(char32_t& Key);
    void grdDosesKeyDown(ui::Word& Key, ui::TShiftState Shift);
    // The grid's column widths for the fields panel's width.
    void LayoutGrid();
    // Each editor's leaving: it writes its cell and closes.
    void cboXDosageExit();
    void cboXRouteExit();
    void pnlXScheduleExit();
    void pnlXDurationExit();
    void cboXSequenceExit();
    void popDurationClick(int Tag);
    TQBComboBox* cboXDosage;
    TQBComboBox* cboXRoute;
    ui::TPanel* pnlXSchedule;
    TQBComboBox* cboXSchedule;
    ui::TCheckBox* chkXPRN;
    ui::TPanel* pnlXDuration;
    ui::TEdit* txtXDuration;
    ui::TUpDown* spnXDuration;
    ui::TPanel* pnlXDurationButton;
    ui::TButton* btnXDuration;
    ui::TPopupMenu* popDuration;
    ui::TPanel* pnlXAdminTime;
    TQBComboBox* cboXSequence;
    int DropColumn() const { return FDropColumn; }
    bool BlockLoaded(int Block) const { return FSelection->BlockLoaded(Block); }

    bool InptDlg() const { return FInptDlg; }
    bool OutptIV() const { return FOutptIV; }
    const std::string& AdminTimeText() const { return FAdminTimeText; }
    bool IsQuickOrder() const { return FIsQuickOrder; }
    bool QOInitial() const { return FQOInitial; }
    const std::string& PtInstruct() const { return FPtInstruct; }
    const std::string& MedName() const { return FMedName; }
    const std::string& DrugID() const { return FDrugID; }
    bool NSSOther() const { return FNSSOther; }
    int CacheIEN() const { return FSelection->CacheIEN(); }
    int MedCount() const { return FSelection->MedCount(); }
    const std::vector<std::string>& QuickItems() const { return FSelection->QuickItems(); }
    bool ComplexTab() const;
    // The item of the medication box (its tag).
    int MedIEN() const;
    void SetMedIEN(int Value);

    ui::TEdit* txtMed;
    ui::TButton* btnSelect;
    ui::TPanel* pnlMeds;
    ui::TLabel* lblQuick;
    ui::TListView* lstQuick;
    ui::TLabel* lblAll;
    ui::TListView* lstAll;
    ui::TPanel* pnlFields;
    ui::TTabControl* tabDose;
    ui::TLabel *lblDosage, *lblRoute, *lblSchedule;
    TQBComboBox* cboDosage;
    TQBComboBox* cboRoute;
    TQBComboBox* cboSchedule;
    ui::TCheckBox* chkPRN;
    TCaptionStringGrid* grdDoses;
    ui::TButton* btnXInsert;
    ui::TButton* btnXRemove;
    ui::TLabel* lblComment;
    ui::TMemo* memComment;
    ui::TLabel *lblDays, *lblQuantity, *lblRefills, *lblPriority, *lblQtyMsg, *lblGuideline;
    ui::TEdit* txtSupply;
    ui::TEdit* txtQuantity;
    ui::TEdit* txtRefills;
    ui::TPanel* grpPickup;
    ui::TRadioButton *radPickWindow, *radPickMail, *radPickClinic;
    TQBComboBox* cboPriority;
    ui::TCheckBox* chkDoseNow;
    ui::TMemo* lblAdminSch;
    ui::TCheckBox* chkPtInstruct;
    ui::TMemo* memPI;
    ui::TUpDown *spnSupply, *spnQuantity, *spnRefills;
    ui::TStaticText* lblAdminTime;
    ui::TLabel* txtNSS;
    ui::TTimer* timCheckChanges;
    ui::TMemo* memDrugMsg;
    ui::TImage* Image1;

private:
    // the formulary alternative of a dose starts the dialog over with another orderable
    template <class TMedDialog>
    friend bool TakeFormularyAltDose(TMedDialog& Dialog, int DispDrug, bool ForInpatient);

    void FormCloseQueryMeds(bool& CanClose);
    // The fields end above the order text, which the form holds; the drug's message stands below
    // the dose fields; an outpatient's priority follows the pick-up choices.
    void FormResizeMeds();
    void MoveBottom(int By);
    void ShowDispenseMessage(int Drug);
    void RefreshRecalculated();
    void ShowFirstDose();
    void SetFirstDoseCaption(double AdminTime, const std::string& Schedule);
    void TabStopsForScreenReader();
    void SetControlsInpatient();
    void SetControlsOutpatient();
    void LoadSelectionLists();
    void SetupGrid();
    void ComplexResponses();
    // What the responses are built from: the dialog's values and what the dialog keeps besides.
    struct TResponsesSource {
        TODMedsValues Values;
        int Med = 0;
        std::string MedName, MedText, AdminSchedule, AdminTimeText;
        bool SimplePRN = false;
        const TResponses* Responses = nullptr;
        bool operator==(const TResponsesSource&) const = default;
    };
    TResponsesSource ResponsesSource() const;
    // The responses are those the last full build made from what the dialog shows now.
    bool ResponsesCurrent() const;
    bool PassesPrescriber(int AnOI);
    std::string RouteLineOf(int Index) const;
    void SetRowsFromResponses();
    int RowCountFor(int Rows) const;
    void SetupDelayedClick();
    void CreateGridEditors();
    void PlaceEditor(ui::TWinControl* Editor, int ACol, int ARow);
    void CloseEditor(ui::TWinControl* Editor);
    void SyncCombo(TQBComboBox* Box, const std::string& Cell);
    void UMDelayEvent(char32_t Key, int ACol);
    void DisableButtons();
    void RestoreButtons();
    void EditorKeyDown(ui::Word& Key);
    void FocusAfterEditor();
    void cboXDosageChange();
    void cboXDosageClick();
    void cboXRouteChange();
    void cboXScheduleChange();
    void cboXScheduleClick();
    void FormKeyDown(ui::Word& Key, ui::TShiftState Shift);
    bool FCtrlTabbing = false;
    int FDropColumn = -1;
    int ARow1 = -1;
    ui::TButton* FDisabledDefaultButton = nullptr;
    ui::TButton* FDisabledCancelButton = nullptr;
    bool FShowPnlXScheduleOk = true;
    std::string FNSSAdminTime, FNSSScheduleType;

    bool FInptDlg = false;
    bool FOutptIV = false;
    std::string FAdminTimeText;
    bool FSuppressMsg = false, FOrigiMsgDisp = false;
    std::string FMedName;
    std::string FDrugID;
    std::vector<std::string> FAllDoses, FAllDrugs, FGuideline;
    std::string FGroupName;
    bool FIsQuickOrder = false, FQOInitial = false;
    std::string FQODosage;
    double FQOQuantity = 0;
    std::string FLastUnits, FLastSchedule, FLastDuration, FLastInstruct, FLastDispDrug = "-1";
    double FLastQuantity = 0;
    int FLastSupply = 0;
    std::string FLastPickup;
    std::string FPtInstruct;
    bool FPIUnticked = false;
    std::string FSIGVerb, FSIGPrep;
    bool FNSSOther = false;
    bool FSmplPRNChkd = false;
    bool FAltChecked = false;
    bool FNoZERO = false;
    bool FUpdated = false, FScheduleChanged = false;
    std::optional<TResponsesSource> FBuiltFrom;
    unsigned long FBuiltGeneration = 0;
    std::string FAdminTimeLbl;
    ui::TTimer* FNSSTimer = nullptr;
    bool FInAccept = false;
    bool FLoading = true;
    int FLastTab = 0;
    bool FVisitPanelDisabled = false;
    std::unique_ptr<TMedSelection> FSelection;
    bool FShrinkDrugMsg = true;  // the drug message area is collapsed
    bool FCloseCalled = false;
    bool FInResize = false;
};

}  // namespace zelt
