// "Enter Allergy or Adverse Reaction": enters a new allergy for the patient, edits one on file,
// marks one entered in error, or records that the patient has no known allergies. Modeless and
// on top; one at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "orderdialogs/rODAllergy.h"
#include "orders/fOMAction.h"

namespace ui {
class TButton;
class TCheckBox;
class TLabel;
class TPageControl;
class TRadioGroup;
class TStaticText;
class TTabSheet;
}  // namespace ui

namespace zelt {

class TCaptionRichEdit;
class TQZ508ComponentAccessibility;
class TQBComboBox;
class TQBDateBox;
class TQBListBox;

class TfrmKUVAllergy : public TfrmOMAction {
public:
    explicit TfrmKUVAllergy(rtl::TComponent* AOwner);
    ~TfrmKUVAllergy() override;

    ui::TButton* cmdOK;
    ui::TButton* cmdCancel;
    ui::TLabel* lblAllergyType;
    TQBComboBox* cboAllergyType;
    ui::TPageControl* pgAllergy;
    ui::TTabSheet* tabGeneral;
    ui::TTabSheet* tabEnteredInError;
    // General
    ui::TLabel* lblAgent;
    TQBListBox* lstAllergy;
    ui::TButton* btnAgent;
    ui::TLabel* lblNatureOfReaction;
    TQBComboBox* cboNatureOfReaction;
    ui::TLabel* lblOriginator;
    TQBComboBox* cboOriginator;
    ui::TStaticText* lblOriginator508;
    ui::TLabel* lblOriginateDate;
    TQBDateBox* calOriginated;
    ui::TStaticText* lblOriginateDate508;
    ui::TCheckBox* ckIDBand;
    ui::TCheckBox* ckChartMarked;
    ui::TLabel* lblSymptoms;
    TQBComboBox* cboSymptoms;
    ui::TLabel* lblSelectedSymptoms;
    TQBListBox* lstSelectedSymptoms;
    ui::TButton* btnRemove;
    TQBDateBox* dlgReactionDateTime;
    ui::TRadioGroup* grpObsHist;
    ui::TLabel* lblSeverity;
    TQBComboBox* cboSeverity;
    ui::TButton* btnSevHelp;
    ui::TLabel* lblObservedDate;
    TQBDateBox* calObservedDate;
    ui::TLabel* lblComments;
    TCaptionRichEdit* memComments;
    ui::TButton* btnDetails;
    ui::TButton* btnCurrent;
    ui::TButton* btnPrevObs;
    ui::TCheckBox* ckNoKnownAllergies;
    ui::TStaticText* NoAllergylbl508;
    // Entered In Error
    ui::TCheckBox* ckEnteredInError;
    ui::TLabel* lblEnteredInError;
    ui::TLabel* lblErrCmts;
    TCaptionRichEdit* memErrCmts;
    // What a screen reader hears of the comments, the agent and the error comments.
    TQZ508ComponentAccessibility* QZ508CompComments;
    TQZ508ComponentAccessibility* QZ508CompAgent;
    TQZ508ComponentAccessibility* QZ508CompErrCmts;

    std::string FLastAllergyID;
    int64_t FEditAllergyIEN = 0;
    bool FNKAOrder = false;
    bool FChanged = false;
    int FOldHintPause = 0;

    // The messages that keep the entry from being saved, joined by line breaks; empty when none.
    std::string ValidateMessages();
    void ControlChange(rtl::TObject* Sender);
    void cmdOKClick(rtl::TObject* Sender);
    void cmdCancelClick(rtl::TObject* Sender);
    void btnAgentClick(rtl::TObject* Sender);
    void btnRemoveClick(rtl::TObject* Sender);
    void AddSymptom();
    void lstSelectedSymptomsClick(rtl::TObject* Sender);
    void dlgReactionDateTimeExit(rtl::TObject* Sender);
    void grpObsHistClick(rtl::TObject* Sender);
    void ckNoKnownAllergiesClick(rtl::TObject* Sender);
    void lstAllergySelect();
    // The dialog's creation steps: defaults, long lists, the page, its initialisation.
    void Create();
    void FillForEdit();
    void SetupEnteredInErrorPage();
    void TakeAgent(const std::string& Line);

private:
    void InitDialogControls();
    void FormCloseQuery(rtl::TObject* Sender, bool& CanClose);
    void FormClose(rtl::TObject* Sender, ui::TCloseAction& Action);
};

// The dialog while it exists.
extern TfrmKUVAllergy* frmKUVAllergy;

// Opens the dialog to add (AllergyIEN 0, AddNew), edit (both flags false) or mark entered in error;
// true only when the no-known-allergies road saved, since the dialog itself does not wait.
bool EnterEditAllergy(int64_t AllergyIEN, bool AddNew, bool MarkAsEnteredInError, rtl::TComponent* AnOwner = nullptr,
                      int ARefNum = -1);
bool MarkEnteredInError(int64_t AllergyIEN);
// Records that the patient has no known allergies; true when the host did.
bool EnterNKAForPatient();

// The entry's state while the dialog exists (for the change handler and tests).
const TAllergyRec* AllergyEntryNewRec();
const rtl::TStrings& AllergyEntryDeletedSymptoms();

// Gives the cover sheet and the order menus the allergy entry; the program does it at start-up.
void RegisterAllergyEntry();

}  // namespace zelt
