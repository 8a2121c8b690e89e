// The chart's main window: start-up after sign-on, the patient header, the chart tabs and their
// pages, patient changes asked of every page first, order events passed to the pages, the menus,
// the user's sizes and font, and the orderly shut-down.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "chart/fPage.h"
#include "foundation/fBase508Form.h"
#include "platform/context/ContextManager.h"
#include "platform/rtl/Strings.h"

namespace ui {
class TAnimate;
class TBitBtn;
class TImage;
class TBitmap;
class TButton;
class TPopupMenu;
class TLabel;
class TMainMenu;
class TMenuItem;
class TPanel;
class TStaticText;
class TStatusBar;
class TTabControl;
class TCustomEdit;
}  // namespace ui

namespace zelt {

class TQBListBox;
class TfrmGraphData;
class TfrmGraphs;
class TChangeItem;

// The application context the chart runs in.
inline constexpr const char* ChartContext = "QB ZELT GUI CHART";

// The tabs as they are shown, left to right, by page ID (surgery only where the site shows it).
inline constexpr std::array<int, 10> TabPageOrder = {1, 2, 3, 4, 6, 7, 11, 8, 9, 10};
// The order in which the main window calls all its pages.
inline constexpr std::array<int, 10> FixedPageOrder = {1, 2, 3, 4, 6, 7, 8, 11, 9, 10};

// Start-up progress marks; 99: fully started.
inline constexpr int CreateProgressStarted = 99;

// The patient selection dialog, as the main window opens it: with or without the alert half, in
// the main font's size; UserCancelled says whether the user pressed Cancel.
using TSelectPatient = std::function<void(bool ShowNotif, int FontSize, bool& UserCancelled)>;
// The program puts the selection dialog in place; tests put their own chooser.
void SetSelectPatient(TSelectPatient Select);
// The session's patient, visit, unsigned work, alert queue, remote sites and flag lists, new and
// empty; the main window makes them once the user may use the chart.
void CreateSessionObjects();
// Seeds the session's encounter from the patient's inpatient stay (ward, admission, category
// "H"); an outpatient leaves it as it is.
void SeedEncounterFromInpatientStay();
const TSelectPatient& GetSelectPatient();

// Sent to the main window for a wheel turned over a rich edit while the left button is held.
inline constexpr unsigned UM_WHEELINRICHEDIT = 0x04E1;

class TfrmFrame : public TfrmBase508Form, public IChartFrame {
public:
    explicit TfrmFrame(rtl::TComponent* AOwner);
    ~TfrmFrame() override;

    // IChartFrame, for the pages.
    int ChangeSource() const override { return FChangeSource; }
    void SelectTabOfPage(int PageID) override;
    bool Enabled() const override;
    bool Visible() const override;
    bool GetCCOWBusy() const override { return CCOWBusy; }
    void SetCCOWBusy(bool Value) override { CCOWBusy = Value; }
    void EnablePatientSelection(bool Enabled) override;
    TCoverBarControls CoverBarControls() override;
    void SetOrderPrintForm(bool Value) override { FOrderPrintForm = Value; }
    void EnablePrintFor(int PageID) override;
    void DisablePrint() override;
    void ShowChartTabMenus() override { ShowHideChartTabMenus(mnuViewChart); }
    void ChartTabClick(rtl::TObject* Sender) override { mnuChartTabClick(Sender); }
    void ViewInfoClick(rtl::TObject* Sender) override { ViewInfo(Sender); }
    bool InformationEnabled(int Tag) override;
    bool CCOWDrivenChange() const override { return CCOWDrivedChange; }
    ui::TPanel* PatientPanel() const override { return pnlPatient; }

    int CreateProgress() const { return FCreateProgress; }
    TfrmPage* LastPage() const { return FLastPage; }
    bool GetTimedOut() const;
    bool ContextChanging() const override { return FContextChanging; }
    bool ChartClosing() const override { return FClosing; }
    bool InactivityTimedOut() const override { return GetTimedOut(); }
    bool ReviewFromFileMenu() const override;
    void SetStatusPanelText(int Panel, const std::string& Text) override;
    bool NoPatientSelected() const { return FNoPatientSelected; }
    bool FirstLoad() const { return FFirstLoad; }
    bool DLLActive() const override;
    bool CCOWDrivedChange = false;
    bool CCOWBusy = false;

    // Tabs.
    void CreateTab(int ATabID, const std::string& ALabel);
    int PageIDToTab(int PageID) const;
    int TabToPageID(int Index) const;
    bool TabExists(int PageID) const { return PageIDToTab(PageID) >= 0; }
    void SetActiveTab(int PageID);
    void SwitchToPage(TfrmPage* NewForm);
    void tabPageChange(rtl::TObject* Sender);
    void ShowHideChartTabMenus(ui::TMenuItem* AMenuItem);
    TfrmPage* PageOfID(int PageID) const;

    // Patient change.
    void mnuFileOpenClick(rtl::TObject* Sender);
    void mnuFileRefreshClick(rtl::TObject* Sender);
    bool AllowContextChangeAll(std::string& Reason);
    void ClearPatient();
    void SetupPatient();
    void DisplayEncounterText() override;
    void UpdateProviderLocation() override { mnuFileEncounterClick(nullptr); }
    void SetVisitPanelEnabled(bool Value) override;
    void FormMonitorBringToFrontEvent(ui::TCustomForm* Form, int Seconds, rtl::TNotifyEvent Event) override;
    void mnuFileEncounterClick(rtl::TObject* Sender);
    void UpdatePtInfoOnRefresh();
    void DetermineNextTab();
    void HideEverything(const std::string& AMessage);
    void ShowEverything();
    void ReportsOnlyDisplay();

    // Header.
    void ViewInfo(rtl::TObject* Sender);
    void mnuViewInformationClick(rtl::TObject* Sender);
    // The user's minimise, maximise or restore of the window.
    void WMSysCommand(ui::TMessage& Message);
    void FitToolbar();
    void SetUpTAZQ();
    // The reminders panel (fFrameReminders.cpp).
    void BuildRemindersPanel();
    void SetUpReminders();
    void RemindersChanged(rtl::TObject* Sender);
    void pnlRemindersMouseDown(rtl::TObject* Sender, ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y);
    void pnlRemindersMouseUp(rtl::TObject* Sender, ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y);
    void lstTAZQLocationsClick(rtl::TObject* Sender);

    // Sizes, font, menus.
    void LoadUserPreferences();
    void SaveUserPreferences();
    void LoadSizesForUser();
    void SaveSizesForUser();
    void LoadTemplateEditorSizes();
    void ChangeFont(int NewFontSize);
    void mnuFontSizeClick(rtl::TObject* Sender);
    void FormResize(rtl::TObject* Sender);
    void RefreshFixedStatusWidth();
    void mnuEditClick(rtl::TObject* Sender);
    // Application events, hooked once the session's objects exist.
    void AppActivated(rtl::TObject* Sender);
    void AppDeActivated(rtl::TObject* Sender);
    void AppEventsMessage(ui::TMsg& Msg, bool& Handled);
    void ScreenActiveFormChange(rtl::TObject* Sender);
    // Every visible, enabled stay-on-top form, last to first, gets the focus in turn.
    void FocusApplicationTopForm();
    bool JustEnteredApp() const { return FJustEnteredApp; }
    void SetDebugMenu();

    // Life cycle.
    void UMInitiate();
    void UMNewOrder(int OrderAction, class TOrder* AnOrder);
    void TimeOutAction();
    bool TimeoutCondition() const { return FCreateProgress < 70; }
    void AppException(rtl::TObject* Sender, const rtl::Exception& E);
    void FormCloseQuery(rtl::TObject* Sender, bool& CanClose);
    void FormClose(rtl::TObject* Sender, ui::TCloseAction& Action);
    void mnuFileExitClick(rtl::TObject* Sender);

    // Tools menu (fFrameTools.cpp).
    void SetUserTools();
    void ToolClick(rtl::TObject* Sender);
    std::string ExpandCommand(const std::string& x) const;
    void UpdateWZJParameter(std::string& CmdParameter);
    bool ValidWZJUser();
    void mnuGECStatusClick(rtl::TObject* Sender);

    // Alert walk (fFrameAlerts.cpp).
    void mnuFileNextClick(rtl::TObject* Sender);
    void mnuFileNotifRemoveClick(rtl::TObject* Sender);
    void mnuAlertRenewClick(rtl::TObject* Sender);
    void mnuAlertForwardClick(rtl::TObject* Sender);
    void mnuFileViewNotificationsClick(rtl::TObject* Sender);
    void SetUpNextButton();
    void NextButtonClick(rtl::TObject* Sender);
    void NextButtonMouseDown(rtl::TObject* Sender);
    void UpdatePatientInfoForAlert();
    // Ends the walk: the queue cleared, the Next button inactive, both alert items disabled.
    void StopAlertWalk();
    ui::TBitBtn* NextButton() const { return FNextButton; }
    bool NextButtonActive() const { return FNextButtonActive; }

    // Clinical context link (fFrameContext.cpp).
    void StartCCOWContextor();
    void HandleCCOWError(const std::string& Message);
    // Asks the pages and resumes the link; false when either refuses.
    bool ResumeContextLink();
    bool AllowCCOWContextChange(int& Response, const std::string& NewDFN);
    std::string FindBestCCOWDFN();
    void UpdateCCOWContext();
    void CheckForDifferentPatient(const rtl::TContextItemCollection& Items, bool& PtChanged);
    void CheckForDifferentUser(const rtl::TContextItemCollection& Items, bool& UserChanged);
    void CheckHyperlinkResponse(const rtl::TContextItemCollection& Items, std::string& HyperlinkReason);
    void ctxContextorPending(const rtl::TContextItemCollection& Items);
    void ctxContextorCommitted();
    void ctxContextorCanceled();
    void mnuFileBreakContextClick(rtl::TObject* Sender);
    void mnuFileResumeContextGetClick(rtl::TObject* Sender);
    void mnuFileResumeContextSetClick(rtl::TObject* Sender);
    // Patient selection with the link: the context's patient is taken first, and the patient
    // chosen is proposed to the context before the chart is set up for it.
    void TakeContextPatientBeforeSelection();
    void SetUpChosenPatient(const std::string& SaveDFN);
    // Shows the link icon of that name with its hint.
    void SetCCOWIcon(const std::string& IconName);
    bool CCOWInstalled() const { return FCCOWInstalled; }
    bool CCOWError() const { return FCCOWError; }
    bool CCOWJustJoined() const { return FCCOWJustJoined; }
    void SetCCOWJustJoined(bool Value) { FCCOWJustJoined = Value; }
    const std::string& CCOWIconName() const { return FCCOWIconName; }
    const std::string& CCOWShownIcon() const { return FCCOWShownIcon; }
    rtl::IContextor* Contextor() const { return ctxContextor.get(); }

    // The window's controls.
    ui::TMainMenu* mnuFrame;
    ui::TMenuItem *mnuFile, *mnuFileOpen, *mnuFileRefresh, *mnuFileEncounter, *mnuFileReview,
        *mnuFileNext, *mnuFileNotifRemove, *mnuFilePrintSetup, *mnuFilePrint,
        *mnuFilePrintSelectedItems, *mnuFileResumeContext, *mnuFileBreakContext, *mnuFileExit;
    ui::TMenuItem *mnuEdit, *mnuEditUndo, *mnuEditRedo, *mnuEditCut, *mnuEditCopy, *mnuEditPaste,
        *mnuEditPref, *mnuPrefFonts;
    ui::TMenuItem* mnuFontSize[5];  // 8, 10, 12, 14 and 18 points
    ui::TMenuItem *mnuView, *mnuViewChart, *mnuViewInformation;
    ui::TMenuItem *mnuChartCover, *mnuChartProbs, *mnuChartMeds, *mnuChartOrders, *mnuChartNotes,
        *mnuChartCslts, *mnuChartSurgery, *mnuChartDCSumm, *mnuChartLabs, *mnuChartReports;
    ui::TMenuItem *mnuViewDemo, *mnuViewVisits, *mnuViewPrimaryCare, *mnuViewMyTarvolin,
        *mnuInsurance, *mnuViewFlags, *mnuViewRemoteData, *mnuViewReminders, *mnuViewPostings;
    ui::TMenuItem *mnuTools, *mnuToolsOptions, *mnuToolsDigitalSigning;
    ui::TMenuItem *mnuFileViewNotifications, *mnuFileResumeContextSet, *Useexistingcontext1;
    ui::TMenuItem *mnuToolsSep, *mnuToolsGraphing, *mnuToolsLabInfo, *mnuGECStatus = nullptr;
    // The floating graph window: made by Tools > Graphing, re-shown while the patient is the same.
    TfrmGraphs* GraphFloat = nullptr;
    bool GraphFloatActive() const { return FGraphFloatActive; }
    // A context in the menu item's hint ("63^" + test) is preselected in the window.
    void mnuToolsGraphingClick();
    ui::TPopupMenu* popAlerts;
    ui::TMenuItem *mnuAlertContinue, *mnuAlertForward, *mnuAlertRenew;
    ui::TMenuItem *mnuHelp, *mnuHelpContents, *mnuHelpTutor, *mnuHelpDebugReport, *mnuHelpBroker,
        *mnuHelpLists, *mnuHelpSymbolTable, *mnuHelpShowFocus, *mnuHelpSep, *mnuHelpAbout;

    ui::TPanel* pnlToolbar;
    ui::TPanel* pnlCCOW;
    ui::TPanel* pnlPatient;
    ui::TLabel *lblPtName, *lblPtSSN, *lblPtAge;
    ui::TPanel* pnlVisit;
    ui::TLabel *lblPtLocation, *lblPtProvider;
    ui::TPanel* pnlPrimaryCare;
    ui::TLabel *lblPtCare, *lblPtAttending, *lblPtMHTC;
    ui::TPanel* pnlReminders;
    ui::TImage* imgReminder = nullptr;
    ui::TAnimate* anmtRemSearch = nullptr;
    bool FRemindersRegistered = false;
    ui::TPanel* pnlPostings;
    ui::TLabel *lblPtPostings, *lblPtCWAD;
    ui::TPanel* paQZA;
    ui::TButton *laQZA2, *laTKQ;
    ui::TPanel* pnlCVnFlag;
    ui::TButton* btnCombatVet;
    ui::TPanel* pnlFlag;
    ui::TLabel* lblFlag;
    ui::TStaticText* txtCmdFlags;
    ui::TPanel* pnlRemoteData;
    ui::TPanel* pnlOstrelWeb;
    ui::TLabel* lblOstrelWeb;
    ui::TPanel* pnlTAZQ;
    ui::TLabel* lblTAZQ;
    TQBListBox* lstTAZQLocations;
    ui::TPanel* pnlPage;
    ui::TPanel* pnlNoPatientSelected;
    ui::TTabControl* tabPage;
    ui::TStatusBar* stsArea;

    std::string EnduringPtSelColumns;
    int EnduringPtSelSplitterPos = 0;
    // Called after every page display; a window that wants to know chains itself in.
    rtl::TNotifyEvent OnTabChanged;

    // The run's copy/paste monitor and its events: the user's buffer loaded and saved
    // ("TotalBufferToSave" and the numbered lines of SaveList), and its settings from the host.
    TCopyApplicationMonitor* CopyApplicationMonitor = nullptr;
    TCopyApplicationMonitor* CopyMonitor() const override { return CopyApplicationMonitor; }
    void LoadBuffer(rtl::TObject* Sender, rtl::TStrings* LoadList, bool ProcessLoad);
    void SaveBuffer(rtl::TObject* Sender, const rtl::TStrings* SaveList, rtl::TStrings* ReturnList);
    void LoadProperties(rtl::TObject* Sender);

protected:
    bool FGraphFloatActive = false;
    void DoCreate() override;
    void DoDestroy() override;
    // Whether the user may enter the workload-capture interface's context (set by FormCreate).
    bool FWZJAuthUser = false;
    void UnhookAppEvents();

private:
    void BuildMenus();
    void BuildHeader();
    void BuildBody();
    // Leaves the creation handler: the window closes and the program ends.
    void CloseDuringCreate();
    bool ConnectAndSignOn();
    bool CheckVersion();
    void CallAllPages(const std::function<void(TfrmPage*)>& Call) const;
    void RestoreChanges(const std::vector<std::unique_ptr<TChangeItem>>& Snapshot);
    void FormKeyDown(rtl::TObject* Sender, ui::Word& Key, ui::TShiftState Shift);
    void mnuChartTabClick(rtl::TObject* Sender);
    void mnuFileReviewClick(rtl::TObject* Sender);
    void EndSessionAfterLostConnection();
    void PanelClick(int Action, rtl::TObject* Sender);
    void mnuFilePrintSetupClick(rtl::TObject* Sender);
    void mnuHelpDebugReportClick(rtl::TObject* Sender);

    // Menus, icon and button of the context link, the alert walk and the tools.
    void BuildLinkAlertAndToolMenus();
    std::vector<std::unique_ptr<TChangeItem>> SnapshotChanges() const;
    std::unique_ptr<rtl::IContextor> ctxContextor;
    bool FCCOWError = false;
    std::string FCCOWIconName;   // the linked or broken icon, shown again after a change
    std::string FCCOWShownIcon;
    bool FCCOWContextChanging = false;
    bool FCCOWJustJoined = false;
    ui::TBitBtn* FNextButton = nullptr;
    bool FNextButtonActive = false;
    bool FProccessingNextClick = false;
    bool FPopupAllowed = false;
    int FNextButtonL = 0;
    bool FCCOWInstalled = false;
    bool FNoPatientSelected = false;
    bool FRefreshing = false;
    bool FClosing = false;
    bool FContextChanging = false;
    // the window state at the last resize: a maximise or restore refits the order columns
    ui::TWindowState FLastWindowState = ui::wsNormal;
    int FChangeSource = 0;
    int FCreateProgress = 0;
    TfrmPage* FLastPage = nullptr;
    bool FTerminate = false;
    int FFixedStatusWidth = 0;
    bool FPrevInPatient = false;
    bool FFirstLoad = false;
    bool FDoNotChangeEncWindow = false;
    bool FOrderPrintForm = false;
    bool FReviewclick = false;
    bool FCtrlTabUsed = false;
    bool FClosingInOrder = false;  // a lost connection is ending the session
    bool FInTimeOutAction = false;
    rtl::TNotifyEvent FOldActivate;
    rtl::TNotifyEvent FOldDeactivate;
    rtl::TNotifyEvent FOldActiveFormChange;
    ui::TMessageEvent FOldMessage;
    bool FAppEventsHooked = false;
    std::shared_ptr<bool> FAppEventsAlive = std::make_shared<bool>(true);
    bool FJustEnteredApp = false;
    bool FPageFocusPending = true;  // the shown page has not had the keyboard yet (first show, or shown while inactive)
    class TfrmDebugReport* FDebugReport = nullptr;
};

extern TfrmFrame* frmFrame;
// One line per tab in tab order, holding the tab's page ID.
extern std::unique_ptr<rtl::TStringList> uTabList;
extern std::unique_ptr<rtl::TStringList> FlaggedPTList;
extern int NextTab;
extern int LastTab;
extern int ChangingTab;
extern bool PTSwitchRefresh;
extern bool TabCtrlClicked;
extern std::string uRemoteType, uReportID, uLabRepID;
extern bool uUseOstrelWeb;

// "Ostrel ZELT in use by: " + the user's name in mixed case + "  (" + the server + ")".
std::string InUseCaption(const std::string& UserName, const std::string& ServerName);

// The incompatibility message of the version check: the client's and the required and running
// server versions, and one of the three endings.
std::string VersionMismatchText(const std::string& ClientVer, const std::string& ServerReq,
                                const std::string& ServerVer, const std::string& Ending);

}  // namespace zelt
