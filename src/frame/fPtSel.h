// The patient selection dialog: the patient list of one source with name, last-four and full
// identifier lookups and the highlighted patient's demographics above; the user's alerts, to be
// sorted, processed, removed, forwarded, commented on and deferred, below.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/fBase508Form.h"
#include "frame/uPtSelAlerts.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/ExtCtrls.h"

namespace ui {
class TButton;
class TLabel;
class TListItem;
class TListView;
class TMenuItem;
class TPanel;
class TPopupMenu;
class TSplitter;
class TStaticText;
}  // namespace ui

namespace zelt {

class TQBComboBox;
class TfrmPtSelOptns;
class TfrmPtSelDemog;

// The progress of deleting information alerts: a bar filled to Position of Max.
class TAlertGauge : public ui::TPanel {
public:
    explicit TAlertGauge(rtl::TComponent* AOwner);
    int MaxValue() const { return FMax; }
    void SetMaxValue(int Value);
    int Progress() const { return FProgress; }
    void SetProgress(int Value);

private:
    void Fill();
    ui::TPanel* FBar;
    int FMax = 100;
    int FProgress = 0;
};

class TfrmPtSel : public TfrmBase508Form {
public:
    explicit TfrmPtSel(rtl::TComponent* AOwner);
    ~TfrmPtSel() override;

    // Patient half
    ui::TPanel* pnlPtSel;
    ui::TLabel* lblPatient;
    TQBComboBox* cboPatient;
    ui::TLabel* lblPtDemo;
    ui::TButton* cmdOK;
    ui::TButton* cmdCancel;
    ui::TButton* cmdSaveList;
    ui::TSplitter* sptVert;
    TfrmPtSelOptns* frmPtSelOptns;
    TfrmPtSelDemog* frmPtSelDemog;

    // Alert half
    ui::TPanel* pnlDivide;
    ui::TLabel* lblNotifications;
    TAlertGauge* ggeInfo;
    ui::TListView* lstvAlerts;
    ui::TPanel* pnlNotifications;
    ui::TButton* cmdProcessInfo;
    ui::TButton* cmdProcessAll;
    ui::TButton* cmdProcess;
    ui::TButton* cmdForward;
    ui::TButton* cmdComments;
    ui::TButton* cmdRemove;
    ui::TButton* cmdDefer;
    ui::TStaticText* txtCmdProcess;
    ui::TStaticText* txtCmdRemove;
    ui::TStaticText* txtCmdForward;
    ui::TStaticText* txtCmdComments;
    ui::TPopupMenu* popNotifications;
    ui::TMenuItem* mnuProcess;
    ui::TMenuItem* mnuForward;
    ui::TMenuItem* mnuRemove;

    // Call-backs of the options form.
    void SetCaptionTop();
    void SetPtListTop(int64_t IEN);

    void cboPatientNeedData(const std::string& StartFrom, int Direction, int InsertAt);
    void cboPatientChange();
    // The highlighted line's demographics and flags (entering the box, key pause, click).
    void ShowHighlighted();
    void cmdOKClick();
    void cmdCancelClick();

    void AlertList();
    void ApplySort();
    void lstvAlertsColumnClick(int Column);
    void lstvAlertsKeyDown(ui::Word& Key, ui::TShiftState Shift);
    void cmdProcessClick();
    void cmdProcessInfoClick();
    void cmdProcessAllClick();
    void cmdRemoveClick();
    void cmdForwardClick();
    void cmdCommentsClick();
    void cmdDeferClick();
    void MakeAlertsReady();
    void ShowButts(bool Enabled);
    void AdjustButtonSizes();
    // The row of a list item as the host's line gave it.
    static TAlertRow RowOf(const ui::TListItem* Item);

    bool UserCancelled() const { return FUserCancelled; }
    void SetUserCancelled(bool Value) { FUserCancelled = Value; }
    const std::string& LastPt() const { return FLastPt; }
    // The flags of the patient last highlighted or chosen, kept here until he is accepted.
    const rtl::TStringList& PendingFlags() const { return FPtFlags; }
    int SortCol() const { return FsortCol; }
    bool SortAscending() const { return FsortAscending; }
    const std::string& SortDirection() const { return FsortDirection; }
    bool AlertsNotReady() const { return FAlertsNotReady; }

    void SetSortCol(int Value) { FsortCol = Value; }

protected:
    void WndProc(ui::TMessage& Message) override;

private:
    void ShowFlagInfo();
    void LoadFlags(const std::string& DFN);
    bool DupLastSSN(std::string& DFN);
    void SeedEncounter(const std::string& DFN);
    void AddSeparator();
    void AfterAlertChange();
    void FormClose(ui::TCloseAction& Action);
    void FormResize();

    std::string FLastPt;
    rtl::TStringList FPtFlags;
    bool FPtHasFlag = false;
    bool FUserCancelled = false;
    int FsortCol = -1;
    bool FsortAscending = true;
    std::string FsortDirection = "F";
    bool FAlertsNotReady = false;
    bool FNotificationBtnsAdjusted = false;
};

// The one dialog while it is shown (for tests and the modal handler), else nullptr.
extern TfrmPtSel* frmPtSel;
extern std::string RPLJob;
extern bool RPLProblem;

// Shows the dialog modally. UserCancelled is true only after Cancel or Esc; it is left alone
// when the list could not be built.
void SelectPatient(bool ShowNotif, int FontSize, bool& UserCancelled);
// Makes the dialog the main window's way of choosing a patient, and the review of the session's
// unsigned work its review.
void RegisterPatientSelection();

// The private message the dialog posts itself to apply an alert selection change.
inline constexpr unsigned UM_MISC_PTSEL = 10275;

}  // namespace zelt
