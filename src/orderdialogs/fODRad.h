// "Order an Imaging Procedure": the imaging type (which names the display group and reloads the
// defaults), a procedure from the type's quick orders, common procedures and long list, the
// modifiers (one makes the exam portable), date desired, urgency, transport, category with the
// contract, sharing or research source, where the exam is submitted, isolation, pregnancy,
// pre-op date, the required reason for study and the clinical history. Its answers are those of
// the host dialog "JX OERR EXAM".
#pragma once

#include <string>

#include "orderdialogs/uConsultDialogs.h"
#include "orders/fODBase.h"
#include "platform/rtl/Strings.h"

namespace ui {
class TButton;
class TCheckBox;
class TGroupBox;
class TLabel;
class TRadioButton;
class TStaticText;
}  // namespace ui

namespace zelt {

class TCaptionEdit;
class TCaptionMemo;
class TQBComboBox;
class TQBDateBox;
class TQBListBox;

namespace fODRad {
// The dialog's state beyond its controls; every initialisation clears it.
extern std::string Radiologist;   // IEN^name of the approving radiologist
extern std::string Contract;      // IEN^name of the contract or sharing source
extern std::string Research;      // the research source
extern int ALocation;             // the ordering location chosen when category and patient differ
extern std::string AName;
extern std::string IsPregnant;    // the pregnancy answer of an existing order
}  // namespace fODRad

class TfrmODRad : public TfrmODBase {
public:
    explicit TfrmODRad(rtl::TComponent* AOwner);
    ~TfrmODRad() override;

    void InitDialog() override;
    void SetupDialog(int OrderAction, const std::string& ID) override;
    void Validate(std::string& AnErrMsg) override;
    void ControlChange(rtl::TObject* Sender = nullptr);

    // The imaging type taken over once its box changed and was left or closed.
    void cboImageTypeChange();
    // A procedure chosen; leaving the box keeps the modifiers chosen before.
    void cboProcedureSelect(bool KeepModifiers = false);
    void cboAvailModSelect();
    void cmdRemoveClick();
    void cboCategoryChange();
    void calPreOpChange();
    void memHistoryExit();
    // Pregnancy answered before the framework's accept.
    void cmdAcceptRadClick(rtl::TObject* Sender);
    // The first bring-to-front: drops the type list down once.
    void FirstOpened();

    const std::string& LastRadID() const { return FLastRadID; }
    const std::string& PreOpDate() const { return FPreOpDate; }
    bool FormFirstOpened() const { return FFormFirstOpened; }

    ui::TLabel* lblImageType;
    TQBComboBox* cboImageType;
    ui::TLabel* lblProcedure;
    TQBComboBox* cboProcedure;
    ui::TLabel* lblAvailMod;
    TQBComboBox* cboAvailMod;
    ui::TLabel* lblSelectMod;
    TQBListBox* lstSelectMod;
    ui::TButton* cmdRemove;
    ui::TLabel* lblRequestDate;
    TQBDateBox* calRequestDate;
    ui::TLabel* lblUrgency;
    TQBComboBox* cboUrgency;
    ui::TLabel* lblTransport;
    TQBComboBox* cboTransport;
    ui::TLabel* lblCategory;
    TQBComboBox* cboCategory;
    ui::TLabel* lblSubmit;
    TQBComboBox* cboSubmit;
    ui::TLabel* lblAskSubmit;
    ui::TStaticText* lblSubmit508;
    ui::TLabel* lblLastExam;
    TQBListBox* lstLastExam;
    ui::TLabel* lblPreOp;
    TQBDateBox* calPreOp;
    ui::TCheckBox* chkIsolation;
    ui::TGroupBox* grpPregnant;
    ui::TRadioButton* radPregnant;
    ui::TRadioButton* radNotPregnant;
    ui::TRadioButton* radUnknown;
    ui::TLabel* lblReason;
    TCaptionEdit* txtReason;
    ui::TLabel* lblHistory;
    TCaptionMemo* memHistory;
    TQBListBox* lstCommon;

private:
    int ProcIEN() const;
    std::string ProcLine() const;
    void LoadDefaults(int DisplayGroup);
    void FillImagingTypes();
    void SetupSubmitTo();
    void SetSubmitEnabled(bool Enabled);
    void SetFromResponses();
    void TakeStart();
    void ShowProcedureMessage();
    void SetTransportForSetting();
    bool PregnancyChecked() const;
    void ReadEventDivision();

    TVisitPanelHold FVisitPanel;
    rtl::TStringList FDefaults;
    std::string FLastRadID;
    bool FEditCopy = false;
    std::string FPreOpDate;
    int FEvtDelayDiv = 0;
    bool FPredefineOrder = false;
    bool ImageTypeChanged = false;
    bool FFormFirstOpened = true;
};

}  // namespace zelt
