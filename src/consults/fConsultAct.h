// The tracking action dialog: records one action (receive, schedule, deny, discontinue, forward,
// comment, significant findings, administrative complete) on the selected consult.
#pragma once

#include <cstdint>
#include <string>

#include "consults/fConsultAlertTo.h"
#include "foundation/fBase508Form.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"

namespace ui {
class TTreeNode;
}

namespace zelt {

class TQBComboBox;
class TQBDateBox;
class TQBTreeView;

// The tracking actions' captions, by action code 1 to 11; '' outside.
std::string ConsultActionCaption(int ActionCode);

class TfrmConsultAction : public TfrmBase508Form {
public:
    explicit TfrmConsultAction(rtl::TComponent* AOwner);

    ui::TPanel* pnlForward;
    ui::TLabel* lblToService;
    TQBTreeView* treService;
    TQBComboBox* cboService;
    ui::TMemo* txtProcedureNote;
    ui::TLabel* lblAttentionOf;
    TQBComboBox* cboAttentionOf;
    ui::TLabel* lblUrgency;
    TQBComboBox* cboUrgency;
    ui::TPanel* pnlSigFind;
    ui::TRadioGroup* radSigFind;
    ui::TPanel* pnlComments;
    ui::TLabel* lblComments;
    ui::TMemo* memComments;
    ui::TLabel* lblAutoAlerts;
    ui::TCheckBox* ckAlert;
    ui::TPanel* pnlBottom;
    ui::TLabel* lblActionBy;
    TQBComboBox* cboPerson;
    ui::TLabel* lblDateofAction;
    TQBDateBox* calDateofAction;
    ui::TButton* cmdOK;
    ui::TButton* cmdCancel;

    int FActionType = 0;
    bool FChanged = false;
    int64_t FActionBy = 0;
    double FActionDate = 0;
    int FToService = 0;
    int64_t FAttentionOf = 0;
    int FUrgency = 0;
    std::string FSigFind;
    rtl::TStringList FComments;
    int FAlert = 0;
    std::string FAlertTo;
    bool FIsProcedure = false;
    int FProcIEN = 0;
    int FUserLevel = 0;
    bool FUserIsRequester = false;
    TRecipientList RecipientList;

    void SetupReceive();
    void SetupOther();
    bool SetupForward(bool IsProcedure, int ProcIEN);
    void SetupAddComment();
    void SetupSigFindings();
    void SetupAdminComplete();
    void SetupSchedule();
    void SigFindPanelShow();
    void ShowAutoAlertText();
    void treServiceChange(ui::TTreeNode* Node);
    void cboServiceChoose();
    void ckAlertClick();
    void cmdOKClick();
    // Stacks the panels shown and fits the form to them.
    void Arrange();

private:
    void SetupPerson(const std::string& Label);
    void HidePerson();
    bool Refuse(const std::string& Text, const std::string& Caption);
    rtl::TStringList SvcList;
    bool uChanging = false;
};

// Sets the dialog up for ActionCode, shows it and answers whether the host took the action; False
// without a dialog when a forward finds nowhere to go.
bool SetActionContext(int FontSize, int ActionCode, bool IsProcedure, int UserLevel, const std::string& ProcID);

}  // namespace zelt
