// The base of every order dialog: the order text, Accept Order and Quit, an informational message
// panel; it owns the dialog's responses and control defaults, validates, runs the order checks,
// saves the order, adds it to the unsigned changes, tells the main window and offers the next
// order or closes.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/fAutoSz.h"
#include "orders/uODBase.h"
#include "orders/uOrderResponses.h"

namespace ui {
class TButton;
class TImage;
class TMemo;
class TPanel;
class TRichEdit;
}  // namespace ui

namespace zelt {

class TCaptionMemo;
class TfrmODBase;

using TCallOnExit = std::function<void(TfrmODBase* Dialog)>;

// Set at the start of an accept, true after a successful save.
extern bool WUZQOkToSave;
extern bool NoFresh;
extern bool ImmdCopyAct;
extern bool IsTransferAction;

class TfrmODBase : public TfrmAutoSz {
public:
    explicit TfrmODBase(rtl::TComponent* AOwner);
    ~TfrmODBase() override;

    // The six operations of every order dialog, in this order.
    virtual void InitDialog();
    virtual void SetDialogIEN(int Value) { FDialogIEN = Value; }
    virtual void Validate(std::string& AnErrMsg);
    virtual void updateSig() {}
    virtual void SetupDialog(int OrderAction, const std::string& ID);
    virtual void SetFontSize(int FontSize) { DoSetFontSize(FontSize); }

    void OrderMessage(const std::string& AMessage);
    void PreserveControl(ui::TControl* AControl);
    bool OrderForInpatient();
    void SetDefaultCoPay(const std::string& AnOrderID);
    void SetKeyVariables(const std::string& VarStr) { FKeyVariables = VarStr; }
    std::string GetKeyVariable(const std::string& Index) const;
    // For hosts that show the dialog on a tab.
    void TabClose(bool& CanClose);
    // Saves the order when it is valid and accepted; false keeps the dialog as it is.
    bool ValidSave();
    bool AcceptOrderChecks();
    bool LESValidationCheck();
    void ClearDialogControls();

    void cmdAcceptClick(rtl::TObject* Sender);
    void cmdQuitClick(rtl::TObject* Sender);

    bool AbortOrder() const { return FAbortOrder; }
    void SetAbortOrder(bool Value) { FAbortOrder = Value; }
    bool AcceptOK() const { return FAcceptOK; }
    bool AllowQuickOrder() const { return FAllowQO; }
    void SetAllowQuickOrder(bool Value) { FAllowQO = Value; }
    bool AutoAccept() const { return FAutoAccept; }
    void SetAutoAccept(bool Value) { FAutoAccept = Value; }
    const TCallOnExit& CallOnExit() const { return FCallOnExit; }
    void SetCallOnExit(TCallOnExit Value) { FCallOnExit = std::move(Value); }
    bool Changing() const { return FChanging; }
    void SetChanging(bool Value) { FChanging = Value; }
    bool Closing() const { return FClosing; }
    TCtrlInits* CtrlInits() const { return FCtrlInits.get(); }
    int DialogIEN() const { return FDialogIEN; }
    int DisplayGroup() const { return FDisplayGroup; }
    void SetDisplayGroup(int Value);
    double EffectiveDate() const { return FResponses->Effective(); }
    const std::string& FillerID() const { return FFillerID; }
    void SetFillerID(const std::string& Value);
    int RefNum() const { return FRefNum; }
    void SetRefNum(int Value) { FRefNum = Value; }
    TResponses* Responses() const { return FResponses.get(); }
    bool TestMode() const { return FTestMode; }
    void SetTestMode(bool Value) { FTestMode = Value; }
    int DlgFormID() const { return FDlgFormID; }
    void SetDlgFormID(int Value) { FDlgFormID = Value; }
    const std::string& DfltCopay() const { return FDfltCopay; }
    void SetDfltCopay(const std::string& Value) { FDfltCopay = Value; }
    char EvtForPassDischarge() const { return FEvtForPassDischarge; }
    void SetEvtForPassDischarge(char Value) { FEvtForPassDischarge = Value; }
    int EvtID() const { return FEvtID; }
    void SetEvtID(int Value) { FEvtID = Value; }
    char EvtType() const { return FEvtType; }
    void SetEvtType(char Value) { FEvtType = Value; }
    const std::string& EvtName() const { return FEvtName; }
    void SetEvtName(const std::string& Value) { FEvtName = Value; }
    const std::string& EvtDlgID() const { return FEvtDlgID; }
    void SetEvtDlgID(const std::string& Value) { FEvtDlgID = Value; }
    bool IncludeOIPI() const { return FIncludeOIPI; }
    void SetIncludeOIPI(bool Value) { FIncludeOIPI = Value; }
    bool IsIMO() const { return FIsIMO; }
    void SetIsIMO(bool Value) { FIsIMO = Value; }
    bool IsSupply() const { return FIsSupply; }
    void SetIsSupply(bool Value) { FIsSupply = Value; }
    int OrderAction() const { return FOrderAction; }
    bool MessageShown() const;

    TCaptionMemo* memOrder;
    ui::TButton* cmdAccept;
    ui::TButton* cmdQuit;
    ui::TPanel* pnlMessage;
    ui::TImage* imgMessage;
    ui::TRichEdit* memMessage;

protected:
    // The dialog is set up before it is shown: whether the control takes the focus once it is.
    bool FocusableWhenShown(const ui::TWinControl* Control) const;
    void DoSetFontSize(int FontSize);
    void ShowOrderMessage(bool Show);
    void FormCloseQuery(bool& CanClose);
    void FormClose(ui::TCloseAction& Action);
    void FormDestroy();
    void FormKeyPress(char32_t& Key);

    bool FIsSupply = false, FAbortOrder = false, FAllowQO = false, FAutoAccept = false, FClosing = false,
         FChanging = false;
    int FDialogIEN = 0;
    int FDisplayGroup = 0;
    std::string FFillerID;
    bool FFromQuit = false, FAcceptOK = false;
    std::unique_ptr<TCtrlInits> FCtrlInits;
    std::unique_ptr<TResponses> FResponses;
    std::vector<ui::TControl*> FPreserve;
    int FRefNum = 0;
    int FOrderAction = 0;
    std::string FKeyVariables;
    TCallOnExit FCallOnExit;
    bool FTestMode = false;
    int FDlgFormID = 0;
    std::string FDfltCopay;
    char FEvtForPassDischarge = '\0';
    int FEvtID = 0;
    char FEvtType = '\0';
    std::string FEvtName;
    std::string FEvtDlgID;
    bool FIncludeOIPI = true;
    bool FIsIMO = false;
    int FMessageClickX = 0, FMessageClickY = 0;

private:
    bool FInCloseQuery = false;
    bool FDestroyed = false;
};

// The order dialog that is open; nullptr when none.
extern TfrmODBase* frmODBase;

}  // namespace zelt
