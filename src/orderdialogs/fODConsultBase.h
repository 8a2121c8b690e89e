// The form both consult and procedure order dialogs derive from: the request fields they lay out
// alike (patient category, urgency, place, attention, earliest date, provisional diagnosis with its
// lexicon button) and what those fields do the same way in both.
#pragma once

#include <string>

#include "consults/uConsults.h"
#include "orders/fODBase.h"

namespace ui {
class TButton;
class TGroupBox;
class TLabel;
class TPanel;
class TPopupMenu;
class TRadioButton;
class TWinControl;
}  // namespace ui

namespace zelt {

class TCaptionEdit;
class TCaptionMemo;
class TQBComboBox;
class TQBDateBox;

class TfrmODConsultBase : public TfrmODBase {
public:
    explicit TfrmODConsultBase(rtl::TComponent* AOwner);
    ~TfrmODConsultBase() override;

    virtual void ControlChange(rtl::TObject* Sender = nullptr) = 0;

    void cmdLexSearchClick();
    void radInpatientClick();
    void radOutpatientClick();
    void DeleteDiagnosis();

    const TProvisionalDiagnosis& ProvDx() const { return FProvDx; }

    ui::TLabel* lblUrgency = nullptr;
    TQBComboBox* cboUrgency = nullptr;
    ui::TLabel* lblPlace = nullptr;
    TQBComboBox* cboPlace = nullptr;
    ui::TLabel* lblAttn = nullptr;
    TQBComboBox* txtAttn = nullptr;
    ui::TLabel* lblProvDiag = nullptr;
    TCaptionEdit* txtProvDiag = nullptr;
    ui::TPopupMenu* mnuPopProvDx = nullptr;
    ui::TButton* cmdLexSearch = nullptr;
    ui::TGroupBox* gbInptOpt = nullptr;
    ui::TRadioButton* radInpatient = nullptr;
    ui::TRadioButton* radOutpatient = nullptr;
    TQBComboBox* cboCategory = nullptr;
    ui::TLabel* lblEarliest = nullptr;
    TQBDateBox* calEarliest = nullptr;
    ui::TPanel* pnlReason = nullptr;
    ui::TLabel* lblReason = nullptr;
    TCaptionMemo* memReason = nullptr;
    ui::TPopupMenu* popReason = nullptr;

    // Leaving the reason rewraps it to the host's line length.
    void memReasonExit();

protected:
    // A label of the dialogs' usual height.
    ui::TLabel* LabelAt(ui::TWinControl* Parent, const char* Name, const char* Caption, int X, int Y, int W = 160);
    // The "Reason for Request" box at Top, Height pixels high, with its popup and keys.
    void PlaceReasonBox(int Top, int Height);
    // The request fields from Row down (they take 140 pixels), in the dialogs' tab order.
    void PlaceRequestFields(int Row);
    // The inpatient urgencies of the dialog's own kind ("Inpt Cslt Urgencies", "Inpt Proc Urgencies").
    virtual const char* InpatientUrgencies() const = 0;
    // The patient category as inpatient or outpatient, with the place and urgency lists for it.
    void SetCategory(bool Inpatient);
    // The answers "URGENCY", "PLACE", "PROVIDER" and "EARLIEST" into their fields.
    void TakeRequestResponses();
    // The diagnosis field shows FProvDx; the dialog does not take it as the user's change.
    void ShowProvDx();
    // The diagnosis from the answers "MISC" and "CODE", then shown. A code no longer active is
    // dropped with a warning that says whether another must be chosen; the text stays.
    void GetProvDxandValidateCode();

    TProvisionalDiagnosis FProvDx;
};

}  // namespace zelt
