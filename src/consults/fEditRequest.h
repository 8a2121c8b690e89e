// The form both dialogs that edit and resubmit a cancelled request derive from: the request as
// loaded (OldRec) and what the user changed of it (NewRec), the fields they share (reason, new
// comments, the cancellation and added comments, urgency, patient category, place, attention,
// earliest date, provisional diagnosis), their validation and the resubmission itself.
#pragma once

#include <string>

#include "consults/uConsults.h"
#include "foundation/fAutoSz.h"
#include "platform/rtl/Strings.h"

namespace ui {
class TButton;
class TLabel;
class TMenuItem;
class TPanel;
class TPopupMenu;
class TRadioButton;
class TRichEdit;
class TStaticText;
class TWinControl;
}  // namespace ui

namespace zelt {

class TCaptionEdit;
class TCaptionMemo;
class TQBComboBox;
class TQBDateBox;

class TfrmEditRequest : public TfrmAutoSz {
public:
    // Old: the request as "QBQQCN LOAD FOR EDIT" gave it.
    TfrmEditRequest(rtl::TComponent* AOwner, TEditResubmitRec Old);
    ~TfrmEditRequest() override;

    // Fills the controls from the request.
    virtual void InitDialog() = 0;
    // The reasons the request cannot be sent as it stands, one a line; empty when it can.
    virtual void Validate(std::string& ErrMsg) = 0;
    bool ValidSave();
    // Validates and sends the changes; true once the host took them (FChanged set).
    bool Resubmit();
    // Rebuilds NewRec from the controls (nothing while the dialog fills itself).
    void ControlChange();
    void cmdAcceptClick();
    void cmdQuitClick();
    virtual void cmdLexSearchClick();
    void DeleteDiagnosis();
    void radInpatientClick();
    void radOutpatientClick();
    // Leaving a text box: its lines re-wrapped.
    void memTextExit(TCaptionMemo* Memo);
    void calEarliestExit();

    // True once the request went back to the service.
    bool Changed() const { return FChanged; }
    const TEditResubmitRec& OldRec() const { return FOldRec; }
    const TEditResubmitRec& NewRec() const { return FNewRec; }
    const TProvisionalDiagnosis& ProvDx() const { return FProvDx; }

    ui::TPanel* pnlCombatVet;
    ui::TStaticText* txtCombatVet;
    ui::TLabel* lblService;
    TQBComboBox* cboService;
    ui::TLabel* lblReason;
    TCaptionMemo* memReason;
    ui::TPopupMenu* popReason;
    ui::TMenuItem* popReasonReformat;
    ui::TLabel* lblComment;
    TCaptionMemo* memComment;
    ui::TLabel* lblComments;
    ui::TButton* btnCmtCancel;
    ui::TButton* btnCmtOther;
    ui::TLabel* lblUrgency;
    TQBComboBox* cboUrgency;
    ui::TLabel* lblInpOutp;
    ui::TRadioButton* radInpatient;
    ui::TRadioButton* radOutpatient;
    TQBComboBox* cboCategory;
    ui::TLabel* lblPlace;
    TQBComboBox* cboPlace;
    ui::TLabel* lblAttn;
    TQBComboBox* txtAttn;
    ui::TLabel* lblProvDiag;
    TCaptionEdit* txtProvDiag;
    ui::TPopupMenu* mnuPopProvDx;
    ui::TButton* cmdLexSearch;
    ui::TLabel* lblEarliest;
    TQBDateBox* calEarliest;
    ui::TLabel* lblLatest;
    TQBDateBox* calLatest;
    ui::TPanel* pnlMessage;
    ui::TRichEdit* memMessage;
    ui::TButton* cmdAccept;
    ui::TButton* cmdQuit;

protected:
    ui::TLabel* LabelAt(ui::TWinControl* Parent, const char* Name, const char* Caption, int X, int Y, int W = 160);
    // Lays out the fields below the service (and procedure) row, which ends at Top.
    void PlaceFields(int Top, const char* CommentCaption);
    // The dialog's own section of inpatient urgencies.
    virtual const char* InpatientUrgencies() const = 0;
    // The service (and procedure) the controls hold now, into the edited request.
    virtual void TakeService(TEditedRequest& Now) const = 0;
    // How the diagnosis is asked: of the service, or of the procedure; "" while none is chosen.
    virtual std::string DiagnosisPointer() const = 0;
    // The patient category, urgency, place, attention, diagnosis, reason and comments from
    // OldRec; EarliestDate: the date box gets the loaded date.
    void LoadRequestFields(bool EarliestDate);
    void SetCategory(bool Inpatient);
    void SetProvDiagPromptingMode();
    void ShowProvDx();
    // The rules both dialogs check alike, each appended to ErrMsg on its own line.
    void AddLine(std::string& ErrMsg, const std::string& Line) const;
    void ValidateUrgency(std::string& ErrMsg) const;
    void ValidatePlace(std::string& ErrMsg) const;
    void ValidateReason(std::string& ErrMsg, const std::string& Message) const;
    void ValidateDiagnosis(std::string& ErrMsg) const;
    void ValidateEarliest(std::string& ErrMsg) const;
    // Hook run before the resubmission is sent (the consult's billing diagnosis).
    virtual void BeforeResubmit() {}
    void FormCloseQuery(bool& CanClose);

    TEditResubmitRec FOldRec;
    TEditResubmitRec FNewRec;
    TProvisionalDiagnosis FProvDx;
    rtl::TStringList FDefaults;
    bool FChanged = false;
    bool FChanging = false;
    bool FQuitting = false;
    bool FLexiconPicked = false;  // the last lookup gave a diagnosis
    double FEarliestDate = 0;
    int FCombatHeight = 0;
};

}  // namespace zelt
