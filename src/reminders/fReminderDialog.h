// The reminder dialog window: the generated controls of one reminder dialog at a time, stepping
// through the reminders of the host's drawer tree, the note text and encounter data that all
// reminders in process will give, and Finish, Clear and Cancel. It also runs a note template that
// is a reminder dialog (template mode: one dialog, no stepping).
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "encounter/rVOK.h"
#include "foundation/fBase508Form.h"
#include "foundation/uConst.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/RichEdit.h"
#include "platform/ui/StdCtrls.h"
#include "reminders/uRemDlgFinish.h"
#include "templates/fields/uDlgComponents.h"

namespace zelt {

class TQBTreeNode;
class TReminder;
class TReminderDialog;
class TTemplate;

// The women's-health check box of a reminder dialog, which carries the other controls of its group.
class TWHCheckBox : public TZELTDialogCheckBox {
public:
    using TZELTDialogCheckBox::TZELTDialogCheckBox;

    TZELTDialogCheckBox* FPrintNow = nullptr;
    TZELTDialogCheckBox* FViewLetter = nullptr;
    TWHCheckBox* FCheck1 = nullptr;
    TWHCheckBox* FCheck2 = nullptr;
    TWHCheckBox* FCheck3 = nullptr;
    ui::TEdit* FEdit = nullptr;
    ui::TButton* FButton = nullptr;
    rtl::TNotifyEvent FOnDestroy;
    ui::TControl* Flbl = nullptr;
    ui::TControl* Flbl2 = nullptr;
    std::string FPrintVis;
    std::string FPntNow;
    std::string FPntBatch;
    std::string FButtonText;
    int FCheckNum = 0;
};

// The device for a women's-health letter printed at Finish; empty when none was chosen. Put in
// place at start-up by the program (the device window belongs to the chart).
using TRemSelectDevice = std::function<std::string(rtl::TObject* Sender, const std::string& Caption)>;
void SetRemSelectDevice(TRemSelectDevice Proc);

class TfrmRemDlg : public TfrmBase508Form, public IRemDlgFinishHost {
public:
    explicit TfrmRemDlg(rtl::TComponent* AOwner);
    ~TfrmRemDlg() override;

    ui::TScrollBox* sb1;
    ui::TScrollBox* sb2;
    ui::TSplitter* splTxtData;
    ui::TPanel* pnlFrmBottom;
    ui::TLabel* lblFootnotes;
    ui::TPanel* pnlBottom;
    ui::TSplitter* splText;
    ui::TRichEdit* reData;
    ui::TRichEdit* reText;
    ui::TPanel* pnlButtons;
    ui::TButton* btnClear;
    ui::TButton* btnClinMaint;
    ui::TButton* btnVisit;
    ui::TButton* btnBack;
    ui::TButton* btnNext;
    ui::TButton* btnFinish;
    ui::TButton* btnCancel;

    TSCConditions FSCCond;
    double FVitalsDate = 0;
    int FSCRelated = -1, FAORelated = -1, FIRRelated = -1, FECRelated = -1, FMSTRelated = -1,
        FHNCRelated = -1, FCVRelated = -1, FSHDRelated = -1, FCLRelated = -1;
    int FLastWidth = 0;
    bool FUseBox2 = false;
    bool FExitOK = false;
    TReminderDialog* FReminder = nullptr;   // in template mode owned here, else by the in-process list
    std::vector<std::string> CurReminderList;
    bool FProcessingTemplate = false;
    ui::TCustomForm* FClinMainBox = nullptr;   // the open clinical-maintenance box
    rtl::TNotifyEvent FOldClinMaintOnDestroy;

    void ProcessReminder(const std::string& ARemData, const std::string& NodeID);
    void ProcessTemplate(TTemplate* Template);
    void BuildControls();
    void UpdateText(rtl::TObject* Sender = nullptr);
    void UpdateButtons();
    void ResetProcessing(const std::string& Wipe = "");
    bool KillAll();
    void ClearControls(bool All = false);
    void ClearMHTest(const std::string& RIEN);
    void SetFontSize();
    void ControlsChanged(rtl::TObject* Sender);
    void RemindersChanged(rtl::TObject* Sender);
    // Copies the condition answers of the host's encounter record.
    void CopyConditionAnswers();

    void btnClearClick(rtl::TObject* Sender);
    void btnClinMaintClick(rtl::TObject* Sender);
    void btnVisitClick(rtl::TObject* Sender);
    void btnBackClick(rtl::TObject* Sender);
    void btnNextClick(rtl::TObject* Sender);
    void btnFinishClick(rtl::TObject* Sender);
    void btnCancelClick(rtl::TObject* Sender);
    void FormCloseQuery(rtl::TObject* Sender, bool& CanClose);
    void FormShow(rtl::TObject* Sender);

    // Cancel asks nothing while silent (a context change that already asked).
    void SetSilent(bool Value) { FSilent = Value; }
    // A build or a link action is running: the buttons and closing wait for its end.
    bool Busy() const;
    // The scroll box showing the controls.
    ui::TScrollBox* VisibleBox() const { return FUseBox2 ? sb2 : sb1; }
    ui::TScrollBox* HiddenBox() const { return FUseBox2 ? sb1 : sb2; }

    // IRemDlgFinishHost
    double VitalsDate() const override { return FVitalsDate; }
    void SetVitalsDate(double Value) override { FVitalsDate = Value; }
    TReminderDialog* Reminder() const override { return FReminder; }
    bool ProcessingTemplate() const override { return FProcessingTemplate; }
    std::vector<std::string> WipeIENs(TReminderDialog* Rem) const override;
    void ResetProcessing() override { ResetProcessing(std::string()); }
    void SetFinishEnabled(bool Enabled) override { btnFinish->SetEnabled(Enabled); }
    void HideWindow() override { Hide(); }
    void CloseWindow() override;

private:
    void GetCurReminderList();
    void NextReminder(int Step);
    void PositionTrees(const std::string& NodeID);
    void BoxUpdateDone();
    void FormDestroyWork();

    bool FBuilding = false;
    bool FSilent = false;
    bool FClearing = false;
    bool FCanceling = false;
    bool FDetached = false;
    int FCurIndex = -1;
    std::unique_ptr<TReminderDialog> FTemplateDialog;
    // the lines the note and encounter panes show, each with its bold
    std::vector<std::pair<std::string, bool>> FTextShown, FDataShown;
    std::unique_ptr<rtl::TObject> FDestroyGuard;
};

// The "Other Visit Information" dialog behind Visit Info: it gets the allowed questions, the nine
// answers (FSCRelated to FCLRelated, in that order) and the vitals date (0: none chosen), and on
// OK gives back the answers and the date entered and answers true. The dialog is the encounter
// area's; the program puts it in place at start-up. Without it the button stays off.
using TRemVisitInfoDialog =
    std::function<bool(const TSCConditions& SCCond, std::array<int, 9>& Answers, double& VitalsDate)>;
void SetRemVisitInfoDialog(TRemVisitInfoDialog Dialog);

// The one window, or nullptr.
extern TfrmRemDlg* frmRemDlgWindow;
// The window's bounds and splitter heights, loaded at sign-on and saved at exit by the main window
// as "frmRemDlg" and "frmRemDlgSplitters".
extern int RemDlgLeft, RemDlgTop, RemDlgWidth, RemDlgHeight, RemDlgSpltr1, RemDlgSpltr2;

void ViewReminderDialog(TQBTreeNode* RemNode, bool InitDlg = true);
void ViewRemDlg(TQBTreeNode* RemNode, bool InitDlg = true, bool IsTemplate = false);
void ViewRemDlgTemplateFromForm(ui::TCustomForm* OwningForm, TTemplate* Template, bool InitDlg = true,
                                bool IsTemplate = true);
void ViewRemDlgFromForm(ui::TCustomForm* OwningForm, TQBTreeNode* RemNode, TTemplate* Template, bool InitDlg,
                        bool IsTemplate);
void HideReminderDialog();
TReminderDialog* CurrentReminderInDialog();
void UpdateReminderFinish();
// Closes the window without questions or saving; with a form, only when that form is the host.
void KillReminderDialog(rtl::TObject* frm);
void NotifyWhenProcessingReminderChanges(const TNotifyMethod& Proc);
void RemoveNotifyWhenProcessingReminderChanges(const TNotifyMethod& Proc);

// Which tab a form that opens a reminder dialog is, and its registering as the host; the
// program puts the tabs' answers in place at start-up.
enum class TRemDlgHostKind { Other, Notes, Consults };
struct TRemDlgHosts {
    std::function<TRemDlgHostKind(ui::TCustomForm* Form)> Kind;
    std::function<void(ui::TCustomForm* Form)> Assign;
    // Told when the window opens (true) and when it goes (false).
    std::function<void(TfrmRemDlg* Window, bool Open)> WindowChanged;
};
void SetRemDlgHosts(TRemDlgHosts Hosts);

// Puts the window behind the drawers' reminders, the templates' reminder dialogs and the
// reminder lists' hooks.
void InstallReminderDialogs();

}  // namespace zelt
