// The chart's main window.
#include "frame/fFrame.h"
#include "orders/uSignItems.h"
#include "orders/UBACore.h"

#include <algorithm>
#include <cstdio>

#include "accessibility/QZ508AccessibilityRouter.h"
#include "broker/EBrokerError.h"
#include "broker/QBNet.h"
#include "chart/fDeviceSelect.h"
#include "chart/uEventHooks.h"
#include "chart/uInit.h"
#include "chart/uNotifyApps.h"
#include "consults/fConsults.h"
#include "templates/drawers/fDrawers.h"
#include "controls/QBCtrls.h"
#include "cover/fCover.h"
#include "cover/fFlags.h"
#include "dcsumm/fDCSumm.h"
#include "documents/copypaste/CopyMonitor.h"
#include "documents/fIconLegend.h"
#include "documents/fNoteST.h"
#include "documents/fNotes.h"
#include "documents/uSpell.h"
#include "encounter/fEncnt.h"
#include "encounter/fProbs.h"
#include "encounter/uVitals.h"
#include "foundation/QBFn.h"
#include "foundation/QBSystem.h"
#include "foundation/QZUtils.h"
#include "foundation/uConst.h"
#include "foundation/uGlobalVar.h"
#include "frame/fDebugReport.h"
#include "frame/fPtCWAD.h"
#include "frame/fPtDemo.h"
#include "frame/fPtSelMsg.h"
#include "frame/uFormMonitor.h"
#include "graphs/fGraphData.h"
#include "graphs/fGraphs.h"
#include "labs/fLabs.h"
#include "orderdialogs/fMeds.h"
#include "orderdialogs/rODAllergy.h"
#include "orders/fOrders.h"
#include "orders/fPrintLocation.h"
#include "orders/oPKIEncryption.h"
#include "orders/uOneStepAdmin.h"
#include "orders/uOrders.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/shell/ProgramInfo.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Messages.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/RichEdit.h"
#include "platform/ui/StdCtrls.h"
#include "reminders/fReminderDialog.h"
#include "reminders/fReminderTree.h"
#include "reminders/uMHDll.h"
#include "reminders/uReminders.h"
#include "reports/fReportPage.h"
#include "reports/fReports.h"
#include "reports/fRptBox.h"
#include "reports/rReports.h"  // AutoRDV
#include "reports/rWZJ.h"
#include "session/rCore.h"
#include "session/rMisc.h"
#include "session/uCore.h"
#include "session/uOrPtf.h"
#include "surgery/fSurgery.h"
#include "surgery/rSurgery.h"
#include "templates/drawers/mDrawers.h"
#include "templates/editor/fTemplateEditor.h"
#include "templates/fields/uQZ508ZELTCompatibility.h"
#include "templates/rTemplates.h"

namespace zelt {

using namespace ui;

// Runs the chart's main window from sign-on to shut-down. DoCreate signs on, makes the session
// objects and the page tabs, then posts UM_INITIATE, whose handler starts the first patient
// selection. Tab changes pass through tabPageChange and SwitchToPage, and the posted UM_SHOWPAGE
// completes them. A patient change first asks the pages for consent in AllowContextChangeAll.
// FCreateProgress records how far start-up came, and FormCloseQuery and FormClose read it to
// decide what there is to review, save or end. DoDestroy frees the session objects last.
TfrmFrame* frmFrame = nullptr;
std::unique_ptr<rtl::TStringList> uTabList;
std::unique_ptr<rtl::TStringList> FlaggedPTList;
int NextTab = 0;
int LastTab = 0;
int ChangingTab = 0;
bool PTSwitchRefresh = false;
bool TabCtrlClicked = false;
std::string uRemoteType, uReportID, uLabRepID;
bool uUseOstrelWeb = false;

namespace {

// The encounter the order location dialog remembers while the review runs or the patient was
// admitted; location 0 means none.
void RememberTempEncounter() {
    TempEncounterLoc = Encounter->Location();
    TempEncounterLocName = Encounter->LocationName();
    TempEncounterText = Encounter->LocationText();
    TempEncounterDateTime = Encounter->DateTime();
    TempEncounterVistCat = Encounter->VisitCategory();
}

void ForgetTempEncounter() {
    TempEncounterLoc = 0;
    TempEncounterLocName.clear();
    TempEncounterText.clear();
    TempEncounterDateTime = 0;
    TempEncounterVistCat = '\0';
}

// The patient selection is plugged in from outside through SetSelectPatient. While it is empty,
// mnuFileOpenClick treats a selection as cancelled.
TSelectPatient uSelectPatient;

constexpr const char* CRLF = "\r\n";

// The constructor of this static object registers the class name during static initialization,
// before any window is made. The name is a plain string, so it has to follow a renaming of the
// class by hand.
struct TRegisterFrame {
    TRegisterFrame() { SpecifyFormIsNotADialog("TfrmFrame"); }
} RegisterFrame;

// Joins captions for the panels with single blanks and skips empty parts, so {"A", "", "C"} gives
// "A C" with no double blank.
std::string JoinNonEmpty(std::initializer_list<std::string> Parts) {
    std::string text;
    for (const std::string& part : Parts) {
        if (part.empty()) continue;
        if (!text.empty()) text += " ";
        text += part;
    }
    return text;
}

// The chart's pages, in the order their tabs are made (the cover sheet goes first once made). A
// new page is one line here.

template <class TPage>
TfrmPage* MakePage(TComponent* Owner) {
    return rtl::Create<TPage>(Owner);
}

// The template argument is the global page pointer itself, not its value, so each call reads what
// the pointer holds at that moment. This lets the table below be built before any page exists.
template <auto& Page>
TfrmPage* PageInstance() {
    return Page;
}

// The last field decides whether the page is made: a null pointer means yes, otherwise the
// function is asked in DoCreate. The cover sheet stands last here, yet CreateTab inserts its tab
// at position 0.
const TChartPage ChartPages[] = {
    {CT_PROBLEMS, "Problems", MakePage<TfrmProblems>, PageInstance<frmProblems>, nullptr},
    {CT_MEDS, "Meds", MakePage<TfrmMeds>, PageInstance<frmMeds>, nullptr},
    {CT_ORDERS, "Orders", MakePage<TfrmOrders>, PageInstance<frmOrders>, nullptr},
    {CT_NOTES, "Notes", MakePage<TfrmNotes>, PageInstance<frmNotes>, nullptr},
    {CT_CONSULTS, "Consults", MakePage<TfrmConsults>, PageInstance<frmConsults>, nullptr},
    {CT_SURGERY, "Surgery", MakePage<TfrmSurgery>, PageInstance<frmSurgery>, ShowSurgeryTab},
    {CT_DCSUMM, "D/C Summ", MakePage<TfrmDCSumm>, PageInstance<frmDCSumm>, nullptr},
    {CT_LABS, "Labs", MakePage<TfrmLabs>, PageInstance<frmLabs>, nullptr},
    {CT_REPORTS, "Reports", MakePage<TfrmReports>, PageInstance<frmReports>, nullptr},
    {CT_COVER, "Cover Sheet", MakePage<TfrmCover>, PageInstance<frmCover>, nullptr},
};

// Answers null for an ID that is not in the table, including the -1 that TabToPageID gives for no
// tab. Callers test for it.
const TChartPage* ChartPageOfID(int PageID) {
    for (const TChartPage& page : ChartPages)
        if (page.PageID == PageID) return &page;
    return nullptr;
}

}  // namespace

// Has to run before the first CreateTab, which writes to uTabList, and before any code that reads
// Patient, Encounter or Changes without a test. Calling it again would replace the objects and
// lose the work they hold.
void CreateSessionObjects() {
    Patient = std::make_unique<TPatient>();
    Encounter = std::make_unique<TEncounter>();
    Changes = std::make_unique<TChanges>();
    Notifications = std::make_unique<TNotifications>();
    RemoteSites = std::make_unique<TRemoteSiteList>();
    RemoteReports = std::make_unique<TRemoteReportList>();
    uTabList = std::make_unique<rtl::TStringList>();
    FlaggedPTList = std::make_unique<rtl::TStringList>();
    HasFlag = false;
    FlagList = std::make_unique<rtl::TStringList>();
}

// For a patient who is not an inpatient the encounter is left untouched. For an inpatient the ward
// and the admission time become the encounter, with visit category 'H', the same values
// UpdatePtInfoOnRefresh sets when it finds an admission.
void SeedEncounterFromInpatientStay() {
    if (!Patient->Inpatient()) return;
    Encounter->SetInpatient(true);
    Encounter->SetLocation(Patient->Location());
    Encounter->SetDateTime(Patient->AdmitTime());
    Encounter->SetVisitCategory('H');
}

// The function is moved in and replaces the former one. Passing an empty function takes the
// selection away again.
void SetSelectPatient(TSelectPatient Select) { uSelectPatient = std::move(Select); }
const TSelectPatient& GetSelectPatient() { return uSelectPatient; }

std::string InUseCaption(const std::string& UserName, const std::string& ServerName) {
    return std::string(TX_IN_USE) + MixedCase(UserName) + "  (" + ServerName + ")";
}
std::string VersionMismatchText(const std::string& ClientVer, const std::string& ServerReq,
                                const std::string& ServerVer, const std::string& Ending) {
    return "This is version " + ClientVer + " of ZELTChart.exe." + CRLF + ServerReq +
           " version server is required." + CRLF + "The running server version is " + ServerVer +
           "." + CRLF + Ending;
}

// ---- Creation of the window's controls

namespace {
TfrmFrame* uReportLinksFrame = nullptr;  // the window whose parts the report tabs' links lend
}  // namespace

// Builds the controls and connects the handlers; signing on is left to DoCreate. The menus, body
// and header come first because the later statements and handlers use their controls. Callbacks
// placed in globals or in other classes capture this window, so each one set here has to be
// cleared again in the destructor.
TfrmFrame::TfrmFrame(rtl::TComponent* AOwner) : TfrmBase508Form(AOwner) {
    SetName("frmFrame");
    SetCaption(Application ? Application->Title() : std::string("ZELT - Patient Chart"));
    SetKeyPreview(true);
    BuildMenus();
    BuildBody();
    BuildHeader();
    BuildLinkAlertAndToolMenus();
    // the screen's work area (menu bar and frame included) until the user's saved bounds, if
    // any, come at the second stage
    SetPosition(poDesigned);
    SetBoundsRect(Screen->WorkAreaRect());
    CopyApplicationMonitor = new TCopyApplicationMonitor(this);
    CopyApplicationMonitor->SetName("CopyApplicationMonitor");
    CreateSearchStop(this);
    CopyApplicationMonitor->MonitoringApplication = "ZELT";
    CopyApplicationMonitor->MonitoringPackage = "QB";
    CopyApplicationMonitor->UserRur = 0;
    CopyApplicationMonitor->HighlightColor = clBlack;
    CopyApplicationMonitor->MatchStyle = 0;
    CopyApplicationMonitor->MatchHighlight = true;
    CopyApplicationMonitor->BreakUpLimit = 80;
    CopyApplicationMonitor->LoadBuffer = [this](rtl::TObject* Sender, rtl::TStrings* List, bool Process) {
        LoadBuffer(Sender, List, Process);
    };
    CopyApplicationMonitor->SaveBuffer = [this](rtl::TObject* Sender, const rtl::TStrings* List, rtl::TStrings* Reply) {
        SaveBuffer(Sender, List, Reply);
    };
    CopyApplicationMonitor->LoadProperties = [this](rtl::TObject* Sender) { LoadProperties(Sender); };
    // Status texts go to the first panel and are drawn before the send returns.
    SetMessageHandler(UM_STATUSTEXT, [this](TMessage& Message) {
        // LParam carries a borrowed pointer to the text, so the message must be sent, not posted:
        // the text need live no longer than the send. A null pointer clears the panel.
        const char* text = reinterpret_cast<const char*>(Message.LParam);
        stsArea->Panels()->Items(0)->SetText(text ? text : "");
        stsArea->Repaint();
    });
    SetMessageHandler(UM_INITIATE, [this](TMessage&) { UMInitiate(); });
    SetMessageHandler(WM_SYSCOMMAND, [this](TMessage& Message) { WMSysCommand(Message); });
    // The second half of a page change, posted by SwitchToPage once the new page is in place.
    // FLastPage is read again after DisplayPage, so a page change made inside that call is
    // respected. OnTabChanged is raised last, when the page has been displayed.
    SetMessageHandler(UM_SHOWPAGE, [this](TMessage&) {
        CCOWDrivedChange = false;
        if (FLastPage) {
            FLastPage->DisplayPage();
            // a page without a control of its own to focus takes the keyboard at its first control;
            // shown while another window is active, it takes it when the user comes back
            FPageFocusPending = FLastPage && !Active();
            if (FLastPage && Active() && !FLastPage->ContainsControl(ActiveControl())) FLastPage->FocusFirstControl();
        }
        FChangeSource = 0;
        if (OnTabChanged) OnTabChanged(this);
    });
    SetMessageHandler(UM_NEWORDER, [this](TMessage& Message) {
        UMNewOrder(static_cast<int>(Message.WParam), reinterpret_cast<TOrder*>(Message.LParam));
    });
    OnCloseQuery = [this](rtl::TObject* Sender, bool& CanClose) { FormCloseQuery(Sender, CanClose); };
    OnClose = [this](rtl::TObject* Sender, TCloseAction& Action) { FormClose(Sender, Action); };
    OnResize = [this](rtl::TObject* Sender) { FormResize(Sender); };
    // The first showing puts the user in the shown page; coming back from another of the
    // program's windows keeps the user's place (a page change moves the focus itself).
    OnActivate = [this](rtl::TObject*) {
        if (!FLastPage || !FPageFocusPending) return;
        FPageFocusPending = false;
        FLastPage->FocusFirstControl();
    };
    OnKeyDown = [this](rtl::TObject* Sender, Word& Key, TShiftState Shift) {
        FormKeyDown(Sender, Key, Shift);
    };
    // the report tabs' remote queries: their site statuses and the context survey
    ReportFrameLinks.ContextSurveyed = [this] { return FCCOWContextChanging; };
    ReportFrameLinks.Locations = [this] { return lstTAZQLocations; };
    uReportLinksFrame = this;
    // a one-step administration that changed something reads the patient again
    OneStepRefreshPatient = [this] { UpdatePtInfoOnRefresh(); };
    // an order whose status changed on the host meanwhile: the chart is read again as File > Refresh does
    TfrmOrders::RefreshPatient = [this] { mnuFileRefreshClick(nullptr); };
}

// A panel number outside the status bar is ignored.
void TfrmFrame::SetStatusPanelText(int Panel, const std::string& Text) {
    if (Panel >= 0 && Panel < stsArea->Panels()->Count()) stsArea->Panels()->Items(Panel)->SetText(Text);
}

// Clears the callbacks that capture this window before its members go. The globals frmFrame, the
// chart frame, the report links and the tab-changed event are reset only while they still point at
// this window, so a newer frame's registration survives.
TfrmFrame::~TfrmFrame() {
    OneStepRefreshPatient = nullptr;
    TfrmOrders::RefreshPatient = nullptr;
    if (uReportLinksFrame == this) {
        ReportFrameLinks = {};
        uReportLinksFrame = nullptr;
    }
    // The controls are freed after this part of the window is gone; their last layout passes must
    // not reach the handlers of a half-freed window.
    OnResize = nullptr;
    OnActivate = nullptr;
    UnhookAppEvents();
    OnKeyDown = nullptr;
    if (FRemindersRegistered) RemoveNotifyRemindersChange(TNotifyMethod(this, &TfrmFrame::RemindersChanged));
    if (PtSelMsgTabChangedEvent == &OnTabChanged) PtSelMsgTabChangedEvent = nullptr;
    if (frmFrame == this) frmFrame = nullptr;
    if (ChartFrame() == this) SetChartFrame(nullptr);
}

// ---- IChartFrame

void TfrmFrame::SelectTabOfPage(int PageID) {
    // A page without a tab gives -1 and leaves the selection as it is. Unlike SetActiveTab, this
    // makes no call to tabPageChange.
    const int index = PageIDToTab(PageID);
    if (index >= 0 && tabPage->TabIndex() != index) tabPage->SetTabIndex(index);
}

bool TfrmFrame::Enabled() const { return TfrmBase508Form::Enabled(); }
bool TfrmFrame::Visible() const { return TfrmBase508Form::Visible(); }

void TfrmFrame::EnablePatientSelection(bool Enabled) {
    if (mnuFileOpen) mnuFileOpen->SetEnabled(Enabled);
}

TCoverBarControls TfrmFrame::CoverBarControls() {
    return {paQZA, laQZA2, laTKQ, pnlPrimaryCare, lblPtCWAD, lblPtPostings, pnlPostings, imgReminder, anmtRemSearch,
            mnuFilePrintSetup};
}

bool TfrmFrame::GetTimedOut() const { return TimedOut(); }

// File > Review/Sign Changes marks the File menu while its review runs.
bool TfrmFrame::ReviewFromFileMenu() const { return mnuFile && mnuFile->Tag() != 0; }

// No vitals library is loaded by this program yet.
bool TfrmFrame::DLLActive() const { return MHDLLHandle() || VitalsDLLHandle(); }

// ---- Start-up

void TfrmFrame::CloseDuringCreate() { Close(); }

bool TfrmFrame::ConnectAndSignOn() {
    // The call layer may have shown the reason already; the broker's last error is then not
    // shown a second time.
    struct TWatchBoxes {
        std::string Shown;
        TCallLayerScreen Previous;
        // Starts from a copy of the present screen functions and replaces only InfoBox, which
        // notes the text and then passes the call on to the former function. The new function
        // points back at this object, so the destructor must put the former screen back before the
        // object is gone.
        TWatchBoxes() : Previous(SetCallLayerScreen({})) {
            TCallLayerScreen screen = Previous;
            screen.InfoBox = [this](const std::string& Text, const std::string& Caption, unsigned Flags) {
                Shown = Text;
                if (Previous.InfoBox) return Previous.InfoBox(Text, Caption, Flags);
                return Application->MessageBox(Text, Caption, Flags | MB_TOPMOST);
            };
            SetCallLayerScreen(std::move(screen));
        }
        ~TWatchBoxes() { SetCallLayerScreen(std::move(Previous)); }
    };
    bool connected = false;
    std::string shown;
    {
        TWatchBoxes boxes;
        connected = ConnectToServer(ChartContext);
        // The text is copied out here because the watcher ends with this block, and the message
        // boxes below should already go through the restored screen functions.
        shown = boxes.Shown;
    }
    if (connected) return true;
    const std::string error = RPCBrokerV ? RPCBrokerV->RPCBError() : std::string();
    // The broker's error is shown when it differs from the last text the call layer showed. Two
    // identical texts therefore give one box, not two.
    if (!error.empty() && error != shown) InfoBox(error, "Error", MB_ICONSTOP);
    return false;
}

// Start-up in fixed stages. A failed sign-on, context, version check or lack of tabs calls
// CloseDuringCreate and returns. At those points FCreateProgress is 30 or 40, so FormCloseQuery
// asks nothing and FormClose marks the start as ended and terminates the application.
void TfrmFrame::DoCreate() {
    TfrmBase508Form::DoCreate();
    // The globals are set before any other stage, since code called during start-up reaches the
    // window through them. PtSelMsgTabChangedEvent gets the address of the event, so a handler
    // assigned to OnTabChanged later is seen as well.
    frmFrame = this;
    SetChartFrame(this);
    PtSelMsgTabChangedEvent = &OnTabChanged;
    SizeHolder = std::make_unique<TSizeHolder>();
    FCCOWJustJoined = false;
    // "CCOW=DISABLE" leaves the context feature out and hides its panel and both menu items. With
    // "PATIENTONLY" the contextor is started but not given to the broker, so it plays no part in
    // the sign-on below.
    if (ParamSearch("CCOW") != "DISABLE") {
        StartCCOWContextor();
        FCCOWJustJoined = FCCOWInstalled;
    } else {
        FCCOWInstalled = false;
        pnlCCOW->SetVisible(false);
        mnuFileResumeContext->SetVisible(false);
        mnuFileBreakContext->SetVisible(false);
    }
    RefreshFixedStatusWidth();
    FTerminate = false;
    FCreateProgress = 20;
    // The time-out is given its two functions before the connection is made. The interval from the
    // user's settings follows further down, once User exists.
    InitTimeOut([this] { TimeOutAction(); }, [this] { return TimeoutCondition(); });
    FCreateProgress = 30;
    EnsureBroker();
    if (ctxContextor && ParamSearch("CCOW") != "PATIENTONLY") RPCBrokerV->SetContextor(ctxContextor.get());
    if (!ConnectAndSignOn()) {
        CloseDuringCreate();
        return;
    }
    // User changes are added to the contextor's filter only after the sign-on has succeeded, and
    // not at all when the context is limited to patients.
    if (ctxContextor && ParamSearch("CCOW") != "PATIENTONLY")
        ctxContextor->SetNotificationFilter(ctxContextor->NotificationFilter() + ";User");
    // The workload-capture interface is open to users who may enter its context; the chart's own
    // context must then be made current again, or every later call would be refused.
    FWZJAuthUser = RPCBrokerV->CreateContext("WZ GUI CONTEXT");
    uWZJReport = std::make_unique<TWZJReport>();
    uWZJReport->FWZJPermit = FWZJAuthUser;
    if (!RPCBrokerV->CreateContext(ChartContext)) {
        InfoBox("The chart's context could not be restored after the workload-capture check.",
                "Error", MB_ICONSTOP);
        CloseDuringCreate();
        return;
    }
    if (Application) {
        Application->OnException = [this](rtl::TObject* Sender, const rtl::Exception& E) {
            AppException(Sender, E);
        };
        FOldActivate = Application->OnActivate;
        // Others chain behind these and may put them back after the window is gone: once it is,
        // they only pass on to what was there before.
        auto alive = FAppEventsAlive;
        // The function copies both the shared flag and the former handler. Once the flag is false
        // it can still pass the event on without touching the window it was made by.
        Application->OnActivate = [this, alive, old = FOldActivate](rtl::TObject* Sender) {
            if (*alive) AppActivated(Sender);
            else if (old) old(Sender);
        };
        FOldDeactivate = Application->OnDeactivate;
        Application->OnDeactivate = [this, alive, old = FOldDeactivate](rtl::TObject* Sender) {
            if (*alive) AppDeActivated(Sender);
            else if (old) old(Sender);
        };
        FOldMessage = Application->OnMessage;
        Application->OnMessage = [this, alive, old = FOldMessage](TMsg& Msg, bool& Handled) {
            if (*alive) AppEventsMessage(Msg, Handled);
            else if (old) old(Msg, Handled);
        };
        if (Screen) {
            FOldActiveFormChange = Screen->OnActiveFormChange;
            Screen->OnActiveFormChange = [this, alive, old = FOldActiveFormChange](rtl::TObject* Sender) {
                if (*alive) ScreenActiveFormChange(Sender);
                else if (old) old(Sender);
            };
        }
        FAppEventsHooked = true;
    }
    FCreateProgress = 50;
    // Needs the signed-on broker. The version check, tabs, caption, time-out and debug menu that
    // follow all read the user or the connection, so none of them can move above this point.
    User = std::make_unique<TUser>();
    FCreateProgress = 40;
    if (!CheckVersion()) {
        CloseDuringCreate();
        return;
    }
    // A user with neither the chart tabs nor the reports tab has nothing to see, so start-up ends
    // here.
    if (!User->HasCorTabs() && !User->HasRptTab()) {
        InfoBox("No valid tabs assigned", "Tab Access Problem", MB_OK);
        CloseDuringCreate();
        return;
    }
    IsVuvedevActive = ServerHasPatch("QB*3.0*393");
    SpansIntlDateLine = SiteSpansIntlDateLine();
    // The lists made here have to exist before the loop below, as CreateTab enters each page ID in
    // uTabList.
    CreateSessionObjects();
    SetCaption(InUseCaption(User->Name(), RPCBrokerV->Server()));
    SetDebugMenu();
    FCreateProgress = 60;
    // With the surgery page allowed this makes ten tabs. They read Cover Sheet, Problems, Meds,
    // Orders and so on to Reports, because the cover sheet, made last, is inserted in front.
    for (const TChartPage& page : ChartPages)
        if (!page.Allowed || page.Allowed()) CreateTab(page.PageID, page.Caption);
    ShowHideChartTabMenus(mnuViewChart);
    // DTIME is in seconds and the timer wants milliseconds: 300 becomes 300000. A negative setting
    // is raised to 0 before the cast, which would otherwise turn it into a huge unsigned number.
    UpdateTimeOutInterval(static_cast<unsigned>(std::max(0, User->DTIME())) * 1000u);
    Handle();
    FCreateProgress = 70;
    // The window takes no input until UMInitiate has run the first patient selection and enables
    // it again.
    SetEnabled(false);
    // Makes DetermineNextTab start on the user's initial tab even when the user prefers the last
    // one used. mnuFileOpenClick clears it when the first selection is done.
    FFirstLoad = true;
    // From this value on, closing counts as the end of a full session: FormClose then saves the
    // copies and preferences, clears the changes and tells the other programs.
    FCreateProgress = CreateProgressStarted;
    SetUpReminders();
    rtl::Create<TfrmGraphData>(this)->GraphDataOnUser();
    // a site without a graph setting offers no graphing
    mnuToolsGraphing->SetEnabled(!GetCurrentSetting().empty());
    TfrmLabs::GraphingConfigured = [] { return !GetCurrentSetting().empty(); };
    TfrmGraphs::MarkStayOnTop = [](ui::TCustomForm* Form, bool IsStayOnTop) { MarkFormAsStayOnTop(Form, IsStayOnTop); };
    // The labs page opens graphing through this function. The context travels in the menu item's
    // hint, so it has to be set before the click is run.
    TfrmLabs::OpenGraphing = [this](const std::string& Context) {
        mnuToolsGraphing->SetHint(Context);
        mnuToolsGraphingClick();
    };
    // the pages were made before the graph settings were read
    if (frmLabs) frmLabs->uGraphingActivated = TfrmLabs::GraphingConfigured();
    uRemoteType.clear();
    uReportID.clear();
    uLabRepID.clear();
    SetUserTools();
    EnduringPtSelSplitterPos = 0;
    EnduringPtSelColumns.clear();
    // Comes after the tabs were made, since it hides the other pages and rebuilds the tab list
    // with the reports page alone.
    if (User->IsReportsOnly()) ReportsOnlyDisplay();
    InitialOrderVariables();
    // Posted, not called, so the rest of DoCreate finishes before the patient selection opens from
    // the message loop.
    PostMessage(Handle(), UM_INITIATE, 0, 0);
    SetFormMonitoring(true);
}

// Answers whether start-up may go on. The program file carries two versions: its own and, as the
// first word of InternalName, the server version it requires. They must be equal before the
// server's version is compared at all.
bool TfrmFrame::CheckVersion() {
    const std::string clientVer = ClientVersion(rtl::ProgramFileName());
    const std::string serverVer = ServerVersion(ChartContext, clientVer);
    if (serverVer == "0.0.0.0" || serverVer.empty()) {
        InfoBox("Unable to determine current version of server.", ChartContext, MB_OK);
        return false;
    }
    const std::string serverReq =
        Piece(FileVersionValue(rtl::ProgramFileName(), "InternalName"), ' ', 1);
    if (clientVer != serverReq) {
        InfoBox("Client \"version\" does not match client \"required\" server.",
                "Client Specifications Mismatch", MB_OK);
        return false;
    }
    mnuToolsDigitalSigning->SetVisible(sCallV("YKS PKI GET UPN", {}).empty());
    // compare is negative for a server older than required and positive for a newer one. A version
    // text that cannot be converted raises EConvertError, which ends the start with a message
    // instead of reaching the general handler.
    int compare = 0;
    try {
        compare = CompareVersion(serverVer, serverReq);
    } catch (const rtl::EConvertError&) {
        InfoBox("Unable to determine current version of server.", ChartContext, MB_OK);
        return false;
    }
    if (compare == 0) return true;
    auto incompatible = [&](const std::string& Ending) {
        InfoBox(VersionMismatchText(clientVer, serverReq, serverVer, Ending),
                "Server/Client Incompatibility", MB_OK);
    };
    // Where the host answers "1", the user is asked first. "No" ends the start, and "Yes" is still
    // overruled when the server is older than required. With a newer server the program then goes
    // on without a further message.
    if (sCallV("QBWU DEFAULT DIVISION", {}) == "1") {
        // The site lets the user decide; an older server still cannot serve this client.
        if (InfoBox("Proceed with mismatched Client and Server versions?",
                    "Client Specifications Mismatch", MB_YESNO) == IDNO)
            return false;
        if (compare < 0) {
            incompatible("The program cannot be run until the server is upgraded.");
            return false;
        }
        return true;
    }
    if (compare > 0) {
        incompatible("The program cannot be run until the client is upgraded.");
        return false;
    }
    // An older server: the user is warned and goes on.
    incompatible("It is strongly recommended that you upgrade.");
    return true;
}

// Runs from the message loop after DoCreate. Sizes and template defaults are loaded before the
// first patient, so the selection already appears in the user's font.
void TfrmFrame::UMInitiate() {
    NotifyOtherApps("BEG", std::to_string(User ? User->RUR() : 0));
    LoadUserPreferences();
    // billing awareness is decided once, before the first patient
    GetBAStatus(User ? User->RUR() : 0, Patient ? Patient->DFN() : std::string());
    // The sender is the window, not the Open item, so the selection dialog appears only if the
    // shared context has not supplied a patient already.
    mnuFileOpenClick(this);
    SetEnabled(true);
    // Leaving the first selection without a patient ends the program. After a time-out this is
    // skipped, as TimeOutAction closes the window itself.
    if (!TimedOut() && Patient && Patient->DFN().empty()) Close();
}

// ---- Tabs

TfrmPage* TfrmFrame::PageOfID(int PageID) const {
    // Null means either an unknown ID or a page that was not made, such as surgery for a site that
    // does not show it.
    const TChartPage* page = ChartPageOfID(PageID);
    return page ? page->Instance() : nullptr;
}

// Visits the pages in the order of FixedPageOrder, not the order of the tabs, and passes over
// pages that do not exist. The function given may therefore use its argument without a test.
void TfrmFrame::CallAllPages(const std::function<void(TfrmPage*)>& Call) const {
    for (int id : FixedPageOrder)
        if (TfrmPage* page = PageOfID(id)) Call(page);
}

// Makes the page and its tab. uTabList and the tab control are always changed together and at the
// same position, because a tab's index is the only link to its page ID. An ID missing from the
// table makes nothing.
void TfrmFrame::CreateTab(int ATabID, const std::string& ALabel) {
    const TChartPage* entry = ChartPageOfID(ATabID);
    if (!entry) return;
    TfrmPage* page = entry->Create(this);
    page->SetParent(pnlPage);
    page->SetBounds(0, 0, pnlPage->ClientWidth(), pnlPage->ClientHeight());
    if (ATabID == CT_MEDS) frmMeds->InitfMedsSize();
    if (ATabID == CT_COVER) {
        uTabList->Insert(0, std::to_string(ATabID));
        tabPage->Tabs()->Insert(0, ALabel);
        tabPage->SetTabIndex(0);
    } else {
        uTabList->Add(std::to_string(ATabID));
        tabPage->Tabs()->Add(ALabel);
    }
}

// IDs are kept as decimal text, so the search compares strings. It answers -1 for a page without a
// tab and before the list exists.
int TfrmFrame::PageIDToTab(int PageID) const {
    return uTabList ? uTabList->IndexOf(std::to_string(PageID)) : -1;
}

// The reverse of PageIDToTab. An index outside the list, such as -1 for no tab, gives -1; an entry
// that is not a number gives 0.
int TfrmFrame::TabToPageID(int Index) const {
    if (!uTabList || Index < 0 || Index >= uTabList->Count()) return -1;
    return rtl::StrToIntDef((*uTabList)[Index], 0);
}

// Each menu item carries a page ID in its Tag and is shown only when that page has a tab.
void TfrmFrame::ShowHideChartTabMenus(TMenuItem* AMenuItem) {
    for (int i = 0; i < AMenuItem->Count(); ++i)
        AMenuItem->Items(i)->SetVisible(TabExists(static_cast<int>(AMenuItem->Items(i)->Tag())));
}

// Selects the tab and then calls the change handler itself, so the page is switched without
// relying on the control to raise its event.
void TfrmFrame::SetActiveTab(int PageID) {
    tabPage->SetTabIndex(PageIDToTab(PageID));
    tabPageChange(tabPage);
}

// Turns the selected tab into a page. Without a tab the present page is hidden, which ClearPatient
// uses; an ID whose page does not exist leaves the present page up.
void TfrmFrame::tabPageChange(rtl::TObject*) {
    const int id = TabToPageID(tabPage->TabIndex());
    if (id != -1 && FLastPage && tabPage->CanFocus() && !tabPage->Focused() && Visible())
        tabPage->SetFocus();
    // A reports-only user stays on the reports page whatever the index says, even when
    // ClearPatient has selected no tab.
    if (User && User->IsReportsOnly()) {
        SwitchToPage(frmReports);
    } else if (id == -1) {
        SwitchToPage(nullptr);
    } else if (TfrmPage* page = PageOfID(id)) {
        SwitchToPage(page);
    }
    // The patient is spoken only for a change made with Ctrl+Tab. The flag is dropped after each
    // change, so a later mouse click does not speak.
    if (FCtrlTabUsed && ScreenReaderSystemActive()) SpeakPatient();
    FCtrlTabUsed = false;
    ChangingTab = id;
}

void TfrmFrame::SwitchToPage(TfrmPage* NewForm) {
    // The page is already up. It is displayed again only while notifications are being worked
    // through, since the next one may concern the same page.
    if (NewForm == FLastPage) {
        if (NewForm && Notifications && Notifications->Active())
            PostMessage(Handle(), UM_SHOWPAGE, 0, 0);
        return;
    }
    // The old page's menu is taken out before the new one is merged, so the main menu does not
    // hold both at once.
    if (FLastPage && FLastPage->PageMenu()) mnuFrame->Unmerge(FLastPage->PageMenu());
    if (FLastPage) FLastPage->Hide();
    if (NewForm && NewForm->PageMenu()) mnuFrame->Merge(NewForm->PageMenu());
    if (NewForm) NewForm->Show();
    lstTAZQLocations->SetVisible(false);
    pnlTAZQ->SetBevelOuter(bvRaised);
    lstTAZQLocations->SendToBack();
    // Printing starts switched off for each page. A page that can print turns it on through
    // EnablePrintFor.
    mnuFilePrint->SetEnabled(false);
    mnuFilePrintSetup->SetEnabled(false);
    mnuFilePrintSelectedItems->SetEnabled(false);
    // Set before the messages are processed and UM_SHOWPAGE is posted, because that handler
    // displays whatever FLastPage points at.
    FLastPage = NewForm;
    if (!NewForm) return;
    // Of these pages only the one shown fills the panel; the others give up their alignment so
    // that they take no room from it.
    for (TfrmPage* page : {static_cast<TfrmPage*>(frmNotes), static_cast<TfrmPage*>(frmConsults),
                           static_cast<TfrmPage*>(frmReports), static_cast<TfrmPage*>(frmDCSumm),
                           static_cast<TfrmPage*>(frmSurgery)})
        if (page) page->SetAlign(page == NewForm ? alClient : alNone);
    NewForm->SetBounds(0, 0, pnlPage->ClientWidth(), pnlPage->ClientHeight());
    NewForm->BringToFront();
    if (Application) Application->ProcessMessages();
    PostMessage(Handle(), UM_SHOWPAGE, 0, 0);
}

void TfrmFrame::mnuChartTabClick(rtl::TObject* Sender) {
    auto* item = dynamic_cast<TMenuItem*>(Sender);
    if (!item) return;
    tabPage->SetTabIndex(PageIDToTab(static_cast<int>(item->Tag())));
    LastTab = TabToPageID(tabPage->TabIndex());
    tabPageChange(tabPage);
}

// The base class sees the key first and sets it to 0 when it has used it. The two keys handled
// here are cleared in the same way, so the focused control does not act on them as well.
void TfrmFrame::FormKeyDown(rtl::TObject* Sender, Word& Key, TShiftState Shift) {
    TfrmBase508Form::FormKeyDown(Sender, Key, Shift);
    if (Key == 0) return;
    if (Key == VK_TAB && (Shift & ssCtrl)) {
        // A memo that accepts tabs keeps Ctrl+Tab for itself.
        auto* memo = Screen ? dynamic_cast<TMemo*>(Screen->ActiveControl()) : nullptr;
        if (memo && memo->WantTabs()) return;
        const int count = tabPage->Tabs()->Count();
        if (count == 0) return;
        // Wraps at both ends. With five tabs, index 4 goes forward to 5 and becomes 0, while index
        // 0 goes back to -1 and becomes 4.
        int index = tabPage->TabIndex() + ((Shift & ssShift) ? -1 : 1);
        if (index < 0) index = count - 1;
        if (index >= count) index = 0;
        tabPage->SetTabIndex(index);
        FCtrlTabUsed = true;
        tabPageChange(tabPage);
        Key = 0;
    } else if (Key == 'R' && (Shift & ssAlt)) {
        ViewInfo(mnuViewRemoteData);
        Key = 0;
    }
}

// Chooses the page to show after the patient change. A refresh, or a user who prefers the last
// tab, keeps the present one, except at the first load; otherwise the user's initial tab is taken.
// Reports-only users always get the reports page. A page without a tab falls back to the cover
// sheet, so the result should be worked out while the tab control still has its selection.
void TfrmFrame::DetermineNextTab() {
    if ((FRefreshing || (User && User->UseLastTab())) && !FFirstLoad) {
        NextTab = tabPage->TabIndex() >= 0 ? TabToPageID(tabPage->TabIndex()) : LastTab;
    } else {
        NextTab = User ? User->InitialTab() : CT_COVER;
    }
    if (NextTab == -1 && User) NextTab = User->InitialTab();
    if (User && User->IsReportsOnly()) NextTab = CT_REPORTS;
    if (!TabExists(NextTab)) NextTab = CT_COVER;
    // an event whose delayed orders are being written may have occurred meanwhile
    if (NextTab == CT_ORDERS && frmOrders && frmOrders->FCurrentView &&
        frmOrders->FCurrentView->EventDelay.PtEventIFN > 0)
        frmOrders->PtEvtCompleted(frmOrders->FCurrentView->EventDelay.PtEventIFN,
                                  frmOrders->FCurrentView->EventDelay.EventName);
}

// ---- Patient change

bool TfrmFrame::AllowContextChangeAll(std::string& Reason) {
    // With the no-patient panel up, no chart is open whose pages could object.
    if (pnlNoPatientSelected->Visible()) return true;
    FContextChanging = true;
    bool result = true;
    if (COMObjectActive() || SpellCheckInProgress() || DLLActive()) {
        Reason = "COM_OBJECT_ACTIVE";
        result = false;
    }
    if (result) {
        // The first page that refuses ends the round, and the pages after it are not asked. Its
        // Reason is what the caller receives.
        for (int id : FixedPageOrder) {
            TfrmPage* page = PageOfID(id);
            if (page && !page->AllowContextChange(Reason)) {
                result = false;
                break;
            }
        }
    }
    if (result && frmGraphData && !frmGraphData->AllowContextChange(Reason)) result = false;
    // The review of unsigned items comes last, so the user is not asked to sign when a page would
    // have refused the change anyway.
    if (result && User && !User->IsReportsOnly() && Changes && Changes->RequireReview()) {
        // another program's survey is answered, not held up by the review dialog
        if (FCCOWContextChanging) {
            Reason = "Items will be left unsigned.";
            result = false;
        } else {
            // Reason also carries a request in: a caller that passes "COMMIT" gets the same first
            // argument as a session that has timed out.
            result = ReviewChanges(TimedOut() || Reason == "COMMIT", false);
        }
    }
    FContextChanging = false;
    return result;
}

// Puts back the pending items when a patient change was refused after the review had already
// begun. The snapshot has to be taken before AllowContextChangeAll, as mnuFileOpenClick does, and
// each item keeps its former sign state.
void TfrmFrame::RestoreChanges(const std::vector<std::unique_ptr<TChangeItem>>& Snapshot) {
    // The items are still being edited: their server locks stay.
    Changes->Forget();
    for (const auto& item : Snapshot)
        Changes->Add(item->ItemType, item->ID, item->Text, item->GroupName, item->SignState,
                     item->ParentID, item->User, item->OrderDG, item->DCOrder, item->Delay);
}

// Serves the first load, File > Open, the next-alert step, the way out of the demographics and,
// with FRefreshing set, the refresh. Sender decides whether the selection dialog must appear. The
// order is fixed: remember the tab, ask for consent, choose or reread the patient, then set the
// chart up.
void TfrmFrame::mnuFileOpenClick(rtl::TObject* Sender) {
    // Keeps the patient panel from starting a second selection while this one runs. Both early
    // returns below enable it again.
    pnlPatient->SetEnabled(false);
    PTSwitchRefresh = Sender == mnuFileOpen || FRefreshing;
    mnuFile->SetTag(FRefreshing ? 1 : 0);
    // Has to come before the chart is cleared: ClearPatient selects no tab, and the user's present
    // page could not be read after that.
    DetermineNextTab();
    std::vector<std::unique_ptr<TChangeItem>> snapshot = SnapshotChanges();
    std::string reason;
    if (!AllowContextChangeAll(reason)) {
        pnlPatient->SetEnabled(true);
        RestoreChanges(snapshot);
        return;
    }
    snapshot.clear();
    stsArea->Panels()->Items(1)->SetText("");
    if (!User->IsReportsOnly() && !FRefreshing) {
        // Looks one step ahead to learn whether another notification is waiting, then steps back
        // on either path. If one is, the user must agree to stop; any answer but Yes keeps the
        // present patient.
        Notifications->Next();
        if (Notifications->Active()) {
            const bool stop = InfoBox("Stop processing notifications?",
                                      "Currently Processing Notifications", MB_YESNO) == IDYES;
            Notifications->Prior();
            if (!stop) {
                pnlPatient->SetEnabled(true);
                return;
            }
        } else {
            Notifications->Prior();
        }
    }
    // Empty when no patient was selected. Choosing the same patient again then still differs from
    // saveDFN, so the chart is set up and not left hidden.
    const std::string saveDFN = FNoPatientSelected ? std::string() : Patient->DFN();
    // Reminder handling goes on only when the change ends on the same patient.
    const bool saveRemindersStarted = RemindersStarted;
    RemindersStarted = false;
    // Runs on each way out from here, also when an exception passes through. A refresh is left
    // out: the chart is set up again, and the former reminder state is not put back.
    rtl::TScopeExit restoreReminders([this, &saveDFN, saveRemindersStarted] {
        if (!FRefreshing && Patient && Patient->DFN() == saveDFN) RemindersStarted = saveRemindersStarted;
    });
    bool setUp = false;
    bool cancelled = false;
    // A refresh shows no selection dialog. The same patient is read again and the chart is always
    // set up anew.
    if (FRefreshing) {
        UpdatePtInfoOnRefresh();
        setUp = true;
    } else if (User->IsReportsOnly()) {
        Notifications->Clear();
        if (uSelectPatient) uSelectPatient(false, MainFontSize(), cancelled);
        else cancelled = true;
        if (!cancelled) {
            ShowEverything();
            DisplayEncounterText();
            FPrevInPatient = Patient->Inpatient();
            setUp = true;
        }
    } else {
        TakeContextPatientBeforeSelection();
        // The dialog is passed over when a patient is already known and the call did not come from
        // one of these three items. That is how a patient taken from the shared context at the
        // first load opens without a question.
        if (Patient->DFN().empty() || Sender == mnuFileOpen || Sender == mnuFileNext ||
            Sender == mnuViewDemo) {
            if (uSelectPatient) uSelectPatient(true, MainFontSize(), cancelled);
            else cancelled = true;
        }
        if (cancelled) {
            pnlPatient->SetEnabled(true);
        } else {
            ShowEverything();
            DisplayEncounterText();
            FPrevInPatient = Patient->Inpatient();
            // When notifications were chosen, mnuFileNextClick takes over from here, so setUp
            // stays false and the common set-up below is not run a second time.
            if (Notifications->Active()) {
                SetUpNextButton();
                FNextButtonActive = true;
                mnuFileNext->SetEnabled(true);
                mnuFileNextClick(mnuFileOpen);
            } else {
                StopAlertWalk();
                // Choosing the patient who is already open leaves the chart as it stands.
                setUp = Patient->DFN() != saveDFN;
            }
        }
    }
    if (setUp && !cancelled) SetUpChosenPatient(saveDFN);
    if (setUp && !cancelled && !FRefreshing && BILLING_AWARE) SetBADxList();   // the last patient's diagnoses
    FFirstLoad = false;
    if (!cancelled) {
        // A refresh keeps the remembered encounter location and the hold on the visit texts; a
        // newly chosen patient starts without them.
        if (!FRefreshing) {
            FDoNotChangeEncWindow = false;
            FOrderPrintForm = false;
            TempEncounterLoc = 0;
            TempEncounterLocName.clear();
        }
        pnlPatient->SetEnabled(true);
    }
}

void TfrmFrame::mnuFileRefreshClick(rtl::TObject*) {
    // The flag changes what mnuFileOpenClick does, so it must not outlive the call. The scope exit
    // clears it even when the refresh ends in an exception.
    FRefreshing = true;
    rtl::TScopeExit restore([this] {
        FRefreshing = false;
        FOrderPrintForm = false;
    });
    mnuFileOpenClick(this);
}

// Reads the patient again and brings the encounter into line with any admission, transfer or
// discharge found. FPrevInPatient holds the state known before, and its four combinations with the
// new state drive the branches; when neither is inpatient only the texts are shown again.
void TfrmFrame::UpdatePtInfoOnRefresh() {
    const std::string dfn = Patient->DFN();
    // Clearing first and setting the same DFN makes the object start afresh. The local copy is
    // needed because the object's own DFN goes with the clearing.
    Patient->Clear();
    Patient->SetDFN(dfn);
    ForgetTempEncounter();
    if (!FRefreshing && !FReviewclick) FDoNotChangeEncWindow = false;
    const bool nowIn = Patient->Inpatient();
    if (FPrevInPatient && nowIn) {
        if (FReviewclick) {
            RememberTempEncounter();
        } else if (Patient->Location() != Encounter->Location()) {
            // the ward changed under an open chart: the user says where to go on working
            if (!FOrderPrintForm) {
                TfrmPrintLocation::SwitchEncounterLoction(Encounter->Location(), Encounter->LocationName(),
                                                          Encounter->VisitCategory(), Encounter->DateTime(),
                                                          Encounter->LocationText());
                DisplayEncounterText();
            } else {
                FOrderPrintForm = false;
            }
            // The location was settled above, so this return keeps the statement below from
            // replacing the user's choice with the new ward.
            return;
        }
        if (!FOrderPrintForm) Encounter->SetLocation(Patient->Location());
    } else if (FPrevInPatient && !nowIn) {
        Encounter->SetInpatient(false);
        Encounter->SetLocation(0);
        FPrevInPatient = false;
        lblPtName->SetCaption(Patient->Name() + Patient->Status());
    } else if (!FPrevInPatient && nowIn) {
        Encounter->SetInpatient(true);
        RememberTempEncounter();
        lblPtName->SetCaption(Patient->Name() + Patient->Status());
        // During a review, or when the encounter is already at the ward, the admission becomes the
        // encounter without a question. A pending order print leaves the encounter alone. In the
        // remaining case the user decides, and the remembered encounter is dropped afterwards.
        if (FReviewclick || Encounter->Location() == Patient->Location() || FOrderPrintForm) {
            if (!FOrderPrintForm) {
                Encounter->SetLocation(Patient->Location());
                Encounter->SetDateTime(Patient->AdmitTime());
                Encounter->SetVisitCategory('H');
            }
        } else {
            TfrmPrintLocation::SwitchEncounterLoction(Encounter->Location(), Encounter->LocationName(),
                                                      Encounter->VisitCategory(), Encounter->DateTime(),
                                                      Encounter->LocationText());
            ForgetTempEncounter();
        }
        // Recorded once the change has been handled, so the next refresh takes the branch for a
        // patient who was and still is in the ward.
        FPrevInPatient = true;
    }
    DisplayEncounterText();
}

// Empties what the window and the pages show of a patient. It runs from SetupPatient when Patient
// already holds the new one, so it must not clear Patient or Encounter.
void TfrmFrame::ClearPatient() {
    // report boxes left open show the previous patient's text
    CloseModelessReportBoxes();
    lblPtName->SetCaption("");
    lblPtSSN->SetCaption("");
    lblPtAge->SetCaption("");
    pnlPatient->SetCaption("");
    lblPtCWAD->SetCaption("");
    // While the hold is on, the visit panel keeps the encounter the user is working in.
    if (!FDoNotChangeEncWindow) {
        lblPtLocation->SetCaption("Visit Not Selected");
        lblPtProvider->SetCaption("Current Provider Not Selected");
        pnlVisit->SetCaption(lblPtLocation->Caption() + CRLF + lblPtProvider->Caption());
    }
    lblPtCare->SetCaption("Primary Care Team Unassigned");
    lblPtAttending->SetCaption("");
    lblPtMHTC->SetCaption("");
    pnlPrimaryCare->SetCaption(
        JoinNonEmpty({lblPtCare->Caption(), lblPtAttending->Caption(), lblPtMHTC->Caption()}));
    for (int id : FixedPageOrder) {
        // The graph data has no entry among the chart pages, so it is cleared together with the
        // reports page's turn.
        if (id == CT_REPORTS && frmGraphData) frmGraphData->ClearPtData();
        if (TfrmPage* page = PageOfID(id)) page->ClearPtData();
    }
    // The ID -1 has no tab, so no tab is selected and tabPageChange hides the present page. The
    // page to show for the new patient is chosen afterwards.
    tabPage->SetTabIndex(PageIDToTab(-1));
    tabPageChange(tabPage);
    ClearReminderData();
    Changes->Clear();
    SigItems().Clear();   // the treatment-factor answers were the patient's
    RemoteSites->Clear();
    ClearFlag();
    FlagList->Clear();
    HasFlag = false;
    HidePatientSelectMessages();
    // A floating graph window stays open across the change. It is started again at once for the
    // patient now in Patient, so it does not go on showing the former one.
    if (GraphFloat && FGraphFloatActive && Patient && !Patient->DFN().empty()) {
        GraphFloat->Initialize();
        GraphFloat->DisplayData("top");
        GraphFloat->DisplayData("bottom");
        GraphFloat->SetCaption("ZELT Graphing - Patient: " + MixedCase(Patient->Name()));
    }
    if (TimedOut()) {
        // Nobody is there to answer a message box: the chart closes at once.
        std::fprintf(stderr, "zelt: the session timed out while the patient was being cleared\n");
        Close();
    }
}

// Fills the window for the patient in Patient. The old contents go first, because several labels
// below are written only when there is something to show and otherwise keep the text ClearPatient
// gave them.
void TfrmFrame::SetupPatient() {
    ClearPatient();
    if (TCombatVet* vet = Patient->CombatVet()) {
        btnCombatVet->SetCaption("CV " + vet->ExpirationDate());
        btnCombatVet->SetVisible(vet->IsEligible());
    }
    SetVisible(true);
    lblPtName->SetCaption(Patient->Name() + Patient->Status());
    lblPtSSN->SetCaption(Patient->SSN());
    lblPtAge->SetCaption(FormatWQDateTime("mmm dd,yyyy", Patient->DOB()) + " (" +
                         std::to_string(Patient->Age()) + ")");
    pnlPatient->SetCaption(
        JoinNonEmpty({lblPtName->Caption(), lblPtSSN->Caption(), lblPtAge->Caption()}));
    lblPtPostings->SetCaption(Patient->CWAD().empty() ? "No Postings" : "Postings");
    lblPtCWAD->SetCaption(Patient->CWAD());
    pnlPostings->SetCaption(JoinNonEmpty({lblPtPostings->Caption(), lblPtCWAD->Caption()}));
    if (!Patient->PrimTeam().empty() || !Patient->PrimProv().empty()) {
        std::string care = Patient->PrimTeam() + " / " + MixedCase(Patient->PrimProv());
        if (!Patient->Associate().empty()) care += " / " + MixedCase(Patient->Associate());
        lblPtCare->SetCaption(care);
    }
    if (!Patient->Attending().empty())
        lblPtAttending->SetCaption("(Inpatient) Attending:  " + MixedCase(Patient->Attending()));
    // Added to the attending caption, so this has to follow the statement above that writes it.
    // Without an attending the label starts with the separator and the provider.
    if (!Patient->InProvider().empty())
        lblPtAttending->SetCaption(lblPtAttending->Caption() + " - (Inpatient) Provider: " +
                                   MixedCase(Patient->InProvider()));
    if (!Patient->MHTC().empty())
        lblPtMHTC->SetCaption("MH Treatment Coordinator: " + MixedCase(Patient->MHTC()));
    else if (Patient->Inpatient() && Patient->SpecialtySvc() == "P")
        lblPtMHTC->SetCaption("MH Treatment Coordinator Unassigned");
    // The panel's caption repeats its labels as one text. It is built after the three labels are
    // final and is written again here because ClearPatient filled it with the empty state.
    pnlPrimaryCare->SetCaption(
        JoinNonEmpty({lblPtCare->Caption(), lblPtAttending->Caption(), lblPtMHTC->Caption()}));
    SetUpTAZQ();
    // Ends with FitToolbar, which measures the labels, so the captions have to be set before it.
    DisplayEncounterText();
    SetShareNode(Patient->DFN(), static_cast<uintptr_t>(Handle()));
    // The other programs receive SSN, date of birth as a number and name, parted by "^".
    NotifyOtherApps("XPT", Patient->SSN() + "^" + rtl::FloatToStr(Patient->DOB()) + "^" +
                               Patient->Name());
    // The notices are gathered here, each on its own line, and shown at the very end, when the
    // chart already belongs to the new patient.
    std::string messages, text;
    if (MeansTestRequired(Patient->DFN(), text)) messages = text;
    if (HasLegacyData(Patient->DFN(), text)) messages += (messages.empty() ? "" : CRLF) + text;
    HasActiveFlg(FlagList.get(), HasFlag, Patient->DFN());
    if (HasFlag) {
        txtCmdFlags->SetVisible(false);
        pnlFlag->SetEnabled(true);
        lblFlag->SetEnabled(true);
        lblFlag->Font()->SetColor(clMaroon);
        // A refresh does not raise the flags window again for a patient whose flags the user has
        // already been shown.
        if (!FRefreshing && TriggerPRFPopUp(Patient->DFN())) ShowFlags();
    } else {
        // Without flags the label takes the colour of its background and vanishes. A screen reader
        // user gets a separate text control instead.
        txtCmdFlags->SetVisible(ScreenReaderActive());
        pnlFlag->SetEnabled(false);
        lblFlag->SetEnabled(false);
        lblFlag->Font()->SetColor(clBtnFace);
    }
    if (frmCover) frmCover->UpdateQZAButton();
    ProcessPatientChangeEventHook();
    if (!messages.empty()) ShowPatientSelectMessages(messages);
}

void TfrmFrame::SetVisitPanelEnabled(bool Value) { pnlVisit->SetEnabled(Value); }

void TfrmFrame::FormMonitorBringToFrontEvent(ui::TCustomForm* Form, int Seconds, rtl::TNotifyEvent Event) {
    zelt::FormMonitorBringToFrontEvent(Form, Seconds, std::move(Event));
}

// The hold keeps the visit texts, but the toolbar is still fitted, since other labels may have
// changed their width.
void TfrmFrame::DisplayEncounterText() {
    if (!FDoNotChangeEncWindow) {
        const std::string location = Encounter->LocationText();
        const std::string provider = Encounter->ProviderName();
        lblPtLocation->SetCaption(location.empty() ? "Visit Not Selected" : location);
        lblPtProvider->SetCaption(provider.empty() ? "Current Provider Not Selected"
                                                   : "Provider:  " + provider);
        pnlVisit->SetCaption(lblPtLocation->Caption() + CRLF + lblPtProvider->Caption());
    }
    FitToolbar();
}

// Covers the chart with a message and disables the menus that need a patient. While the panel is
// visible, AllowContextChangeAll consents without asking the pages.
void TfrmFrame::HideEverything(const std::string& AMessage) {
    FNoPatientSelected = true;
    pnlNoPatientSelected->SetCaption(AMessage);
    pnlNoPatientSelected->SetVisible(true);
    pnlNoPatientSelected->BringToFront();
    for (TMenuItem* item : {mnuFileReview, mnuFilePrint, mnuFilePrintSelectedItems, mnuFileEncounter,
                            mnuFileNext, mnuFileRefresh, mnuFilePrintSetup, mnuFileNotifRemove,
                            mnuFileResumeContext, mnuFileBreakContext, mnuEdit, mnuView, mnuTools})
        item->SetEnabled(false);
    if (FNextButtonActive && FNextButton) FNextButton->SetVisible(false);
}

// Undoes HideEverything except for the notification items: mnuFileNext is enabled by
// mnuFileOpenClick when there are notifications to work through.
void TfrmFrame::ShowEverything() {
    FNoPatientSelected = false;
    pnlNoPatientSelected->SetCaption("");
    pnlNoPatientSelected->SetVisible(false);
    pnlNoPatientSelected->SendToBack();
    for (TMenuItem* item : {mnuFileReview, mnuFilePrint, mnuFilePrintSelectedItems, mnuFileEncounter,
                            mnuFileRefresh, mnuFilePrintSetup, mnuEdit, mnuView, mnuTools})
        item->SetEnabled(true);
    if (!FCCOWError) {
        // The name of the icon serves as the link state: a broken link can be resumed, any other
        // can be broken. After a context error both items stay as they are.
        mnuFileResumeContext->SetEnabled(FCCOWIconName == "BMP_CCOW_BROKEN");
        mnuFileBreakContext->SetEnabled(FCCOWIconName != "BMP_CCOW_BROKEN");
    }
    if (FNextButtonActive && FNextButton) FNextButton->SetVisible(true);
}

// Reduces the window to the reports page: under Edit only the font preference is left, and the
// visit panel no longer reacts to clicks. The other pages exist already and are merely hidden.
void TfrmFrame::ReportsOnlyDisplay() {
    for (int i = 0; i < mnuEdit->Count(); ++i)
        mnuEdit->Items(i)->SetVisible(mnuEdit->Items(i) == mnuEditPref);
    for (int i = 0; i < mnuEditPref->Count(); ++i)
        mnuEditPref->Items(i)->SetVisible(mnuEditPref->Items(i) == mnuPrefFonts);
    for (TMenuItem* item : {mnuView, mnuFileRefresh, mnuFileEncounter, mnuFileReview, mnuFileNext,
                            mnuFileNotifRemove, mnuHelpBroker, mnuHelpLists, mnuHelpSymbolTable})
        item->SetVisible(false);
    pnlVisit->SetHint("Provider/Location");
    pnlVisit->OnClick = nullptr;
    lblPtLocation->OnClick = lblPtProvider->OnClick = nullptr;
    CallAllPages([](TfrmPage* page) {
        if (page != frmReports) page->SetVisible(false);
    });
    // Both lists are rebuilt together, because a tab's index is looked up in uTabList. Index 0 now
    // means the reports page.
    uTabList->Clear();
    uTabList->Add(std::to_string(CT_REPORTS));
    tabPage->Tabs()->Clear();
    tabPage->Tabs()->Add("Reports");
    tabPage->SetTabIndex(0);
}

// Spreads an order's change to the pages and then reads the postings again from the host, so the
// header follows without a refresh. Actions without a code here are not passed on to other
// programs, and a missing order sends an empty ID after the code.
void TfrmFrame::UMNewOrder(int OrderAction, TOrder* AnOrder) {
    CallAllPages([&](TfrmPage* page) { page->NotifyOrder(OrderAction, AnOrder); });
    const std::string cwad = GetCWADInfo(Patient->DFN());
    lblPtPostings->SetCaption(cwad.empty() ? "No Postings" : "Postings");
    lblPtCWAD->SetCaption(cwad);
    pnlPostings->SetCaption(JoinNonEmpty({lblPtPostings->Caption(), lblPtCWAD->Caption()}));
    const char* code = nullptr;
    switch (OrderAction) {
        case ORDER_NEW: code = "NW"; break;
        case ORDER_DC: code = "DC"; break;
        case ORDER_RENEW: code = "RN"; break;
        case ORDER_HOLD: code = "HD"; break;
        case ORDER_EDIT: code = "XX"; break;
        case ORDER_ACT: code = "AC"; break;
        default: break;
    }
    if (code) NotifyOtherApps("ORD", std::string(code) + "^" + (AnOrder ? AnOrder->ID : ""));
}

void TfrmFrame::mnuFileEncounterClick(rtl::TObject*) {
    UpdateEncounter(NPF_ALL, 0, 0);
    DisplayEncounterText();
}

// FReviewclick tells UpdatePtInfoOnRefresh that a review is the cause, so it asks no question
// about the location. It is therefore cleared only after that call, and the patient is read again
// even when there was nothing to review.
void TfrmFrame::mnuFileReviewClick(rtl::TObject*) {
    FReviewclick = true;
    mnuFile->SetTag(1);
    if (Changes->Count() == 0) {
        InfoBox("No new changes to review/sign.", "Review Changes", MB_OK);
    } else {
        // The view's name is kept before PtEvtCompleted runs, because the view may be another one
        // afterwards. It is handed to the order sheets when the meds page is up.
        std::string delayedView;
        if (frmOrders && frmOrders->FCurrentView && frmOrders->FCurrentView->EventDelay.PtEventIFN > 0) {
            delayedView = frmOrders->FCurrentView->ViewName;
            frmOrders->PtEvtCompleted(frmOrders->FCurrentView->EventDelay.PtEventIFN,
                                      frmOrders->FCurrentView->EventDelay.EventName);
        }
        ReviewChanges(TimedOut(), false);
        if (frmOrders && TabToPageID(tabPage->TabIndex()) == CT_MEDS)
            frmOrders->InitOrderSheets2(delayedView);
    }
    UpdatePtInfoOnRefresh();
    FOrderPrintForm = false;
    FReviewclick = false;
}

// ---- Header

void TfrmFrame::PanelClick(int Action, rtl::TObject* Sender) {
    (void)Sender;
    // Action counts from 1 while the menu's items count from 0, so action 3 takes item 2. With too
    // few items the result is null, and ViewInfo does nothing for it.
    auto* item = mnuViewInformation->Count() >= Action ? mnuViewInformation->Items(Action - 1) : nullptr;
    if (Action != 1) {
        ViewInfo(item);
        return;
    }
    // The demographics may lead to another patient: no second selection meanwhile.
    const TCursor cursor = Screen ? Screen->Cursor() : crDefault;
    if (Screen) Screen->SetCursor(crHourGlass);
    mnuFileOpen->SetEnabled(false);
    pnlPatient->SetEnabled(false);
    // Gives back the cursor, the Open item and the panel even if the demographics end in an
    // exception.
    rtl::TScopeExit restore([this, cursor] {
        if (Screen) Screen->SetCursor(cursor);
        mnuFileOpen->SetEnabled(true);
        pnlPatient->SetEnabled(true);
    });
    ViewInfo(item);
}

// The sender's Tag names the information wanted, so menu items and panels can share this method. A
// sender that is no component gives -1, which matches no case, and nothing is shown without a
// patient.
void TfrmFrame::ViewInfo(rtl::TObject* Sender) {
    auto* component = dynamic_cast<rtl::TComponent*>(Sender);
    const int action = component ? static_cast<int>(component->Tag()) : -1;
    if (!Patient || Patient->DFN().empty()) return;
    switch (action) {
        case 1: {
            StatusText("Retrieving demographic information...");
            bool newPatient = false;
            PatientInquiry(newPatient);
            if (FLastPage) FLastPage->FocusFirstControl();
            StatusText("");
            // The inquiry reports through newPatient that the user wants another patient. Passing
            // mnuViewDemo as sender makes mnuFileOpenClick open the selection dialog although a
            // patient is loaded.
            if (newPatient) mnuFileOpenClick(mnuViewDemo);
            break;
        }
        case 2:
            if (User && !User->IsReportsOnly()) mnuFileEncounterClick(Sender);
            break;
        case 3:
            ReportBox(&DetailPrimaryCare(Patient->DFN()), "Primary Care", true);
            break;
        case 5:
            if (QZAFlag.Count() > 12 && QZAFlag[0] != "0") {
                rtl::TStringList lines;
                lines.Assign(&QZAFlag);
                const std::string title = Piece(lines[12], ':', 1) + ":  " + rtl::Trim(Piece(lines[12], ':', 2));
                lines.Put(0, "");
                ReportBox(&lines, title, true);
            }
            break;
        case 6:
            ShowFlags();
            break;
        case 8:
            ViewReminderTree();
            break;
        case 9:
            ShowCWAD();
            break;
        case 7:
            // Either opens the web page or works as a switch for the list of sites: a second click
            // closes it. The bevel and the hint change with the list, so the panel shows which
            // state it is in.
            if (uUseOstrelWeb) {
                lstTAZQLocations->SetVisible(false);
                GotoWebPage(GetOstrelWebAddress(Patient->DFN()));
                pnlTAZQ->SetBevelOuter(bvRaised);
            } else if (RemoteSites->RemoteDataExists()) {
                if (lstTAZQLocations->Visible()) {
                    lstTAZQLocations->SetVisible(false);
                    pnlTAZQ->SetBevelOuter(bvRaised);
                    pnlTAZQ->SetHint("Click to display other facilities having data for this patient.");
                } else {
                    lstTAZQLocations->SetVisible(true);
                    lstTAZQLocations->BringToFront();
                    pnlTAZQ->SetBevelOuter(bvLowered);
                    pnlTAZQ->SetHint("Click to close list.");
                }
            }
            break;
        default:
            break;  // the other information windows come with their own units
    }
}

void TfrmFrame::mnuFilePrintSetupClick(rtl::TObject* Sender) {
    const std::string device =
        SelectDevice(Sender, Encounter ? Encounter->Location() : 0, true, "Print Device Selection");
    if (User && !device.empty()) User->SetCurrentPrinter(Piece(device, '^', 1));
}

void TfrmFrame::mnuHelpDebugReportClick(rtl::TObject*) {
    // Made at the first use, owned by the window and shown again afterwards.
    if (!FDebugReport) FDebugReport = rtl::Create<TfrmDebugReport>(this);
    FDebugReport->Show();
}

void TfrmFrame::mnuViewInformationClick(rtl::TObject*) {
    // Run before the menu is used, so each item follows the panel it stands for. The two items
    // without an enabled state of their own go by the hint: one that begins with "No" disables the
    // item.
    mnuViewDemo->SetEnabled(pnlPatient->Enabled());
    mnuViewVisits->SetEnabled(pnlVisit->Enabled());
    mnuViewPrimaryCare->SetEnabled(pnlPrimaryCare->Enabled());
    mnuViewMyTarvolin->SetEnabled(laTKQ->Hint().rfind("No", 0) != 0);
    mnuInsurance->SetEnabled(laQZA2->Hint().rfind("No", 0) != 0);
    mnuViewFlags->SetEnabled(lblFlag->Enabled());
    mnuViewRemoteData->SetEnabled(lblTAZQ->Enabled());
    mnuViewReminders->SetEnabled(pnlReminders->Enabled());
    mnuViewPostings->SetEnabled(pnlPostings->Enabled());
}

void TfrmFrame::WMSysCommand(TMessage& Message) {
    // Climbs from the focused control through its parents, since the focus may be in a part inside
    // the named box.
    auto focusIn = [this](const char* Name) {
        for (TControl* c = ActiveControl(); c; c = c->Parent())
            if (c->Name() == Name) return true;
        return false;
    };
    TfrmPage* page = FLastPage;
    const bool toPage = page && (((page == frmNotes || page == frmConsults) && focusIn("cboCosigner")) ||
                                 (page == frmDCSumm && focusIn("cboAttending")));
    // The command goes either to the page or to the default handling, not to both. Result 0 marks
    // it as dealt with.
    if (toPage) {
        page->Perform(WM_SYSCOMMAND, Message.WParam, Message.LParam);
        Message.Result = 0;
    } else {
        DefaultHandler(Message);
    }
    // the lists' columns follow the window's new width
    if (Message.WParam == SC_MAXIMIZE || Message.WParam == SC_RESTORE) {
        if (frmOrders) frmOrders->mnuOptimizeFieldsClick(this);
        if (frmProblems) frmProblems->mnuOptimizeFieldsClick();
        if (frmMeds) frmMeds->mnuOptimizeFieldsClick();
    }
}

// Refreshes the menu items first, so the answer reflects the panels as they are now. A Tag that no
// item carries answers false.
bool TfrmFrame::InformationEnabled(int Tag) {
    mnuViewInformationClick(nullptr);
    for (int i = 0; i < mnuViewInformation->Count(); ++i)
        if (mnuViewInformation->Items(i)->Tag() == Tag) return mnuViewInformation->Items(i)->Enabled();
    return false;
}

// Lays the header out from the font's width and height, so it must run after a change of font or
// captions. Widths are multiples of the character width w: at w = 7 the patient panel is at least
// 203 pixels wide.
void TfrmFrame::FitToolbar() {
    const int w = MainFontWidth();
    const int nameHeight = std::max(lblPtName->Height(), MainFontHeight());
    // A third text row is opened only when both captions exist and differ. With a name height of
    // 16 the toolbar is 62 pixels high, and 44 with two rows.
    if (!lblPtMHTC->Caption().empty() && !lblPtAttending->Caption().empty() &&
        lblPtMHTC->Caption() != lblPtAttending->Caption()) {
        lblPtMHTC->SetVisible(true);
        pnlToolbar->SetHeight(3 * nameHeight + 14);
    } else {
        // A coordinator without an attending moves up into the attending's label. Both captions
        // are then equal, and the comparison above keeps the next call from opening a third row
        // for the same text.
        if (!lblPtMHTC->Caption().empty() && lblPtAttending->Caption().empty()) {
            lblPtAttending->SetCaption(lblPtMHTC->Caption());
        }
        lblPtMHTC->SetVisible(false);
        pnlToolbar->SetHeight(2 * nameHeight + 12);
    }
    pnlPatient->SetWidth(std::max(29 * w, lblPtName->Width() + 12));
    lblPtSSN->SetTop(nameHeight + 6);
    lblPtAge->SetTop(lblPtSSN->Top());
    lblPtAge->SetLeft(pnlPatient->ClientWidth() - lblPtAge->Width() - 6);
    // The visit panel follows its longer label between 29 and 36 characters. At w = 7 that is 203
    // to 252 pixels, so a label 230 pixels wide gives 242.
    pnlVisit->SetWidth(std::max(
        29 * w, std::min(36 * w, std::max(lblPtProvider->Width(), lblPtLocation->Width()) + 12)));
    lblPtProvider->SetTop(lblPtSSN->Top());
    lblPtAttending->SetTop(lblPtSSN->Top());
    lblPtMHTC->SetTop(lblPtSSN->Top() + nameHeight + 2);
    pnlPostings->SetWidth(static_cast<int>(11.5 * w + 0.5));
    const int flagWidth = btnCombatVet->Visible() ? 15 * w : 5 * w;
    pnlCVnFlag->SetWidth(flagWidth);
    pnlFlag->SetWidth(flagWidth);
    if (btnCombatVet->Visible()) btnCombatVet->SetHeight(pnlCVnFlag->Height() / 2);
    pnlRemoteData->SetWidth(11 * w + 6);
    pnlOstrelWeb->SetHeight(pnlRemoteData->Height() / 2);
    paQZA->SetWidth(6 * w + 8);
    lblPtPostings->SetBounds(6, 4, pnlPostings->Width() - 12, nameHeight);
    lblPtCWAD->SetBounds(6, lblPtSSN->Top(), pnlPostings->Width() - 12, nameHeight);
}

// Decides which remote sources the header offers. The site list is enabled when at least one site
// is not web-only; with web-only sites alone just the web link is coloured; otherwise the hint
// gives the reason why there is no data.
void TfrmFrame::SetUpTAZQ() {
    uUseOstrelWeb = false;
    RemoteSites->ChangePatient(Patient->DFN());
    lblTAZQ->SetCaption(" Remote Data");
    pnlOstrelWeb->SetBevelOuter(bvRaised);
    lstTAZQLocations->Clear();
    // allWebOnly starts false for an empty list, so having no sites does not count as having only
    // web sites. A site ID that begins with "200N" is web-only: with 200N1 and 500 listed,
    // anyLocal is true and allWebOnly false.
    bool anyLocal = false, allWebOnly = RemoteSites->Count() > 0;
    for (const auto& site : RemoteSites->SiteList()) {
        const bool webOnly = site->SiteID.rfind("200N", 0) == 0;
        anyLocal = anyLocal || !webOnly;
        allWebOnly = allWebOnly && webOnly;
    }
    if (RemoteSites->RemoteDataExists() && anyLocal) {
        lblTAZQ->SetEnabled(true);
        pnlTAZQ->SetTabStop(true);
        lblTAZQ->Font()->SetColor(clBlue);
        lblOstrelWeb->Font()->SetColor(clBlue);
        lblTAZQ->SetCaption("Remote Data");
        pnlTAZQ->SetHint("Click to display other facilities having data for this patient.");
        pnlOstrelWeb->SetHint(
            "Click to go to OstrelWeb to see data from other facilities for this patient.");
        // This extra row shifts the list by one against the sites: row n stands for Sites(n - 1),
        // as lstTAZQLocationsClick assumes.
        lstTAZQLocations->Items()->Add("0^All Available Sites");
        for (const auto& site : RemoteSites->SiteList())
            lstTAZQLocations->Items()->Add(site->SiteID + "^" + site->SiteName + "^" +
                                           FormatWQDateTime("mmm dd yyyy hh:nn", site->LastDate));
    } else {
        lblTAZQ->Font()->SetColor(clWindowText);
        lblOstrelWeb->Font()->SetColor(clWindowText);
        lblTAZQ->SetEnabled(false);
        pnlTAZQ->SetTabStop(false);
        pnlTAZQ->SetHint(RemoteSites->NoDataReason());
        if (RemoteSites->RemoteDataExists() && allWebOnly) {
            lblOstrelWeb->Font()->SetColor(clBlue);
            pnlOstrelWeb->SetHint("Click to go to OstrelWeb to see data from other facilities for "
                                  "this patient (includes Non-QZ data).");
        }
    }
    // Needs a row beyond the "All" row. The row is checked before the click handler is called,
    // because the handler copies the check mark to the site.
    if (lstTAZQLocations->Items()->Count() > 1 && AutoRDV() == "1") {
        lstTAZQLocations->SetItemIndex(1);
        lstTAZQLocations->SetChecked(1, true);
        lstTAZQLocationsClick(lstTAZQLocations);
    }
}

void TfrmFrame::lstTAZQLocationsClick(rtl::TObject*) {
    const int index = lstTAZQLocations->ItemIndex();
    if (index < 0) return;
    if (!CheckHL7TCPLink()) {
        InfoBox(std::string("Local HL7 TCP Link is down.") + CRLF + "Unable to retrieve remote data.",
                "Remote Data Error", MB_OK);
        // The control has already changed the mark when this runs, so it is taken off again; no
        // site is selected while the link is down.
        lstTAZQLocations->SetChecked(index, false);
        return;
    }
    StatusText("Checking Remote Sites...");
    const bool checked = lstTAZQLocations->Checked(index);
    // The first row passes its mark to all sites and drops their stored results in both
    // directions. A single site drops its results only when it is checked, so unchecking it keeps
    // what was fetched.
    if (index == 0) {
        for (int i = 1; i < lstTAZQLocations->Items()->Count(); ++i) {
            lstTAZQLocations->SetChecked(i, checked);
            RemoteSites->Sites(i - 1)->SetSelected(checked);
            RemoteSites->Sites(i - 1)->ReportClear();
            RemoteSites->Sites(i - 1)->LabClear();
        }
    } else if (index - 1 < RemoteSites->Count()) {
        TRemoteSite* site = RemoteSites->Sites(index - 1);
        site->SetSelected(checked);
        if (checked) {
            site->ReportClear();
            site->LabClear();
        }
    }
    StatusText("");
}

// ---- Sizes, font, menus

void TfrmFrame::LoadUserPreferences() {
    LoadSizesForUser();
    GetUserTemplateDefaults(true);
}

void TfrmFrame::SaveUserPreferences() {
    SaveSizesForUser();
    SaveUserTemplateDefaults();
}

void TfrmFrame::LoadSizesForUser() {
    // The font comes first, since it resizes panels and pages; the saved bounds and widths are
    // then applied on top of that layout. For many settings below a value of 0 means nothing was
    // saved and the default stays.
    ChangeFont(UserFontSize());
    SetUserBounds(this);
    for (int id : {CT_PROBLEMS, CT_ORDERS, CT_NOTES, CT_CONSULTS, CT_DCSUMM, CT_SURGERY, CT_LABS,
                   CT_REPORTS})
        if (auto* page = dynamic_cast<TfrmHSplit*>(PageOfID(id))) SetUserWidths(page->pnlLeft);
    if (frmOrders) SetUserColumns(frmOrders->hdrOrders);
    if (frmMeds) {
        SetUserColumns(frmMeds->hdrMedsOut);
        SetUserColumns(frmMeds->hdrMedsIn);
        SetUserColumns(frmMeds->hdrMedsNonQZ);
    }
    if (frmNotes) {
        int d = 0, h = 0, l = 0, v = 0;
        SetUserBounds2("frmNotesSplitters", d, h, l, v);
        frmNotes->LoadUserSettings(d, h, l, v);
        // The four saved numbers are the drawers' sizes for notes, consults, summaries and
        // surgery, in that order. The variable unused4 does carry the surgery value.
        int open = 0, consults = 0, summaries = 0, unused4 = 0;
        SetUserBounds2("frmDrawersSplitters", open, consults, summaries, unused4);
        if (open > 0) frmNotes->Drawers->SetLastOpenSize(open);
        if (consults > 0 && frmConsults) frmConsults->GetDrawers()->SetLastOpenSize(consults);
        if (summaries > 0 && frmDCSumm) frmDCSumm->GetDrawers()->SetLastOpenSize(summaries);
        if (unused4 > 0 && frmSurgery) frmSurgery->GetDrawers()->SetLastOpenSize(unused4);
    }
    SetUserString("SpellCheckerSettings", SpellCheckerSettings);
    SetUserString("frmPtSel.lstvAlerts", EnduringPtSelColumns);
    int splitter = 0, unused2 = 0, unused3 = 0, unused4 = 0;
    SetUserBounds2("frmPtSel.sptVert", splitter, unused2, unused3, unused4);
    if (splitter > 0) EnduringPtSelSplitterPos = splitter;
    LoadTemplateEditorSizes();
    SetUserBounds2("frmReminderTree", RemTreeDlgLeft, RemTreeDlgTop, RemTreeDlgWidth, RemTreeDlgHeight);
    SetUserBounds2("frmRemDlg", RemDlgLeft, RemDlgTop, RemDlgWidth, RemDlgHeight);
    {
        int unused3 = 0, unused4 = 0;
        SetUserBounds2("frmRemDlgSplitters", RemDlgSpltr1, RemDlgSpltr2, unused3, unused4);
    }
    if (frmMeds) {
        int bottom = 0, inpatient = 0, unused3 = 0, unused4 = 0;
        SetUserBounds2(frmMeds->Name() + "Split", bottom, inpatient, unused3, unused4);
        if (bottom > 0) {
            // Limits sizes saved in a larger window. With a page height of 400, a saved bottom of
            // 390 becomes 350, and the inpatient part can then be at most 300.
            bottom = std::min(bottom, frmMeds->Height() - 50);
            inpatient = std::min(inpatient, bottom - 50);
            frmMeds->pnlBottom->SetHeight(bottom);
            if (inpatient > 0) frmMeds->pnlMedIn->SetHeight(inpatient);
        }
    }
    if (frmCover) {
        int v1 = 0, v2 = 0, v3 = 0, v4 = 0;
        // Leaves at least 5 pixels of the surrounding area free, so a splitter can still be
        // reached: in an area 300 wide a saved 400 becomes 295.
        auto within = [](int Value, TWinControl* Area, bool Width) {
            const int limit = (Width ? Area->ClientWidth() : Area->ClientHeight()) - 5;
            return std::min(Value, limit);
        };
        SetUserBounds2("frmCoverSplitters1", v1, v2, v3, v4);
        if (v1 > 0) frmCover->pnl_1->SetWidth(within(v1, frmCover->pnl_Not3, true));
        if (v2 > 0) frmCover->pnl_3->SetWidth(within(v2, frmCover->pnlTop, true));
        if (v3 > 0) frmCover->pnlTop->SetHeight(within(v3, frmCover->pnlBase, false));
        if (v4 > 0) frmCover->pnl_4->SetWidth(within(v4, frmCover->pnlMiddle, true));
        // Cleared so that a number from the first set cannot be taken for one of the second.
        v1 = v2 = v3 = v4 = 0;
        SetUserBounds2("frmCoverSplitters2", v1, v2, v3, v4);
        if (v1 > 0) frmCover->pnlBottom->SetHeight(within(v1, frmCover->pnlBase, false));
        if (v2 > 0) frmCover->pnl_6->SetWidth(within(v2, frmCover->pnlBottom, true));
        if (v3 > 0) frmCover->pnl_8->SetWidth(within(v3, frmCover->pnlBottom, true));
    }
    if (ParamSearch("rez") == "640") SetBounds(Left(), Top(), 648, 488);
}

// The template editor's values: the first three are kept as read; a box height only when one
// was saved, else the editor's own.
void TfrmFrame::LoadTemplateEditorSizes() {
    int boil = 0, notes = 0, unused2 = 0, unused3 = 0, unused4 = 0;
    SetUserBounds2("frmTempEditSplitters", tmplEditorSplitterMiddle, tmplEditorSplitterProperties,
                   tmplEditorSplitterMain, boil);
    if (boil > 0) tmplEditorSplitterBoil = boil;
    SetUserBounds2("frmTempEditSplitters2", notes, unused2, unused3, unused4);
    if (notes > 0) tmplEditorSplitterNotes = notes;
}

// Gathers the sizes in one list and sends them with a single call at the end; only the font size
// is saved on its own. The names have to match those LoadSizesForUser asks for.
void TfrmFrame::SaveSizesForUser() {
    SaveUserFontSize(Font()->Size());  // the main window's font is the main font
    rtl::TStringList list;
    list.Add(StrUserBounds(this));
    for (int id : {CT_PROBLEMS, CT_ORDERS, CT_NOTES, CT_CONSULTS, CT_DCSUMM, CT_SURGERY, CT_LABS,
                   CT_REPORTS})
        if (auto* page = dynamic_cast<TfrmHSplit*>(PageOfID(id))) list.Add(StrUserWidth(page->pnlLeft));
    if (frmOrders) list.Add(StrUserColumns(frmOrders->hdrOrders));
    list.Add(StrUserString("SpellCheckerSettings", SpellCheckerSettings));
    list.Add(StrUserBounds2("frmTempEditSplitters", tmplEditorSplitterMiddle, tmplEditorSplitterProperties,
                            tmplEditorSplitterMain, tmplEditorSplitterBoil));
    list.Add(StrUserBounds2("frmTempEditSplitters2", tmplEditorSplitterNotes, 0, 0, 0));
    if (frmNotes) {
        int d = 0, h = 0, l = 0, v = 0;
        frmNotes->SaveUserSettings(d, h, l, v);
        list.Add(StrUserBounds2("frmNotesSplitters", d, h, l, v));
        // values 3 and 4 are the other pages' drawers: write back what was loaded for them
        int open = 0, consults = 0, summaries = 0, surgery = 0;
        SetUserBounds2("frmDrawersSplitters", open, consults, summaries, surgery);
        if (frmConsults) consults = frmConsults->GetDrawers()->LastOpenSize();
        if (frmDCSumm) summaries = frmDCSumm->GetDrawers()->LastOpenSize();
        if (frmSurgery) surgery = frmSurgery->GetDrawers()->LastOpenSize();
        list.Add(StrUserBounds2("frmDrawersSplitters", frmNotes->Drawers->LastOpenSize(), consults,
                                summaries, surgery));
    }
    if (frmCover)
        list.Add(StrUserBounds2("frmCoverSplitters1", frmCover->pnl_1->Width(),
                                frmCover->pnl_3->Width(), frmCover->pnlTop->Height(),
                                frmCover->pnl_4->Width()));
    if (frmCover)
        list.Add(StrUserBounds2("frmCoverSplitters2", frmCover->pnlBottom->Height(),
                                frmCover->pnl_6->Width(), frmCover->pnl_8->Width(), 0));
    if (frmMeds)
        list.Add(StrUserBounds2(frmMeds->Name() + "Split", frmMeds->pnlBottom->Height(),
                                frmMeds->pnlMedIn->Height(), 0, 0));
    // 0 means the splitter was neither loaded nor moved, and it is not written, so the loading
    // side keeps its default.
    if (EnduringPtSelSplitterPos != 0)
        list.Add(StrUserBounds2("frmPtSel.sptVert", EnduringPtSelSplitterPos, 0, 0, 0));
    if (frmReminderTree) frmReminderTree->KeepBounds();
    list.Add(StrUserBounds2("frmReminderTree", RemTreeDlgLeft, RemTreeDlgTop, RemTreeDlgWidth, RemTreeDlgHeight));
    // A reminder dialog with no known size writes nothing, so a zero size is not stored for the
    // next session.
    if (RemDlgWidth > 0 && RemDlgHeight > 0) {
        list.Add(StrUserBounds2("frmRemDlg", RemDlgLeft, RemDlgTop, RemDlgWidth, RemDlgHeight));
        list.Add(StrUserBounds2("frmRemDlgSplitters", RemDlgSpltr1, RemDlgSpltr2, 0, 0));
    }
    if (frmOrders) list.Add(StrUserColumns(frmOrders->hdrOrders));
    if (frmMeds) {
        list.Add(StrUserColumns(frmMeds->hdrMedsOut));
        list.Add(StrUserColumns(frmMeds->hdrMedsIn));
        list.Add(StrUserColumns(frmMeds->hdrMedsNonQZ));
    }
    if (!EnduringPtSelColumns.empty())
        list.Add("C^frmPtSel.lstvAlerts^" + EnduringPtSelColumns);
    if (SizeHolder) SizeHolder->AddSizesToStrList(&list);
    SaveUserSizes(list);
}

// Applies one size to the window, the pages and the separate windows. A size of 0 or less takes
// BaseFontSize. The former font is copied first, as the status panels are widened in proportion to
// the old and the new font.
void TfrmFrame::ChangeFont(int NewFontSize) {
    if (NewFontSize <= 0) NewFontSize = BaseFontSize;
    TFont previous;
    previous.Assign(Font());
    Font()->SetSize(NewFontSize);
    for (TLabel* label : {lblPtName, lblPtSSN, lblPtAge, lblPtLocation, lblPtProvider, lblPtPostings,
                          lblPtCare, lblPtAttending, lblPtMHTC, lblFlag, lblPtCWAD, lblTAZQ,
                          lblOstrelWeb})
        label->Font()->SetSize(NewFontSize);
    lstTAZQLocations->Font()->SetSize(NewFontSize);
    lstTAZQLocations->SetItemHeight(NewFontSize + 6);
    tabPage->Font()->SetSize(NewFontSize);
    laQZA2->Font()->SetSize(NewFontSize);
    laTKQ->Font()->SetSize(NewFontSize);
    tabPage->SetHeight(MainFontHeight() + 7);
    FitToolbar();
    stsArea->Font()->SetSize(NewFontSize);
    stsArea->SetHeight(MainFontHeight() + 7);
    // the status text and the Next button's panel grow with the characters they show
    for (int i : {0, 2}) {
        TStatusPanel* panel = stsArea->Panels()->Items(i);
        panel->SetWidth(ResizeWidth(&previous, Font(), panel->Width()));
    }
    if (laQZA2->Visible() && laTKQ->Visible()) {
        // The two labels share the toolbar's height: at 44 pixels each gets 21, the second
        // starting where the first ends. FitToolbar has to run before this, since it sets that
        // height.
        const int half = pnlToolbar->Height() / 2 - 1;
        laTKQ->SetHeight(half);
        laQZA2->SetHeight(half);
        laTKQ->SetTop(0);
        laQZA2->SetTop(half);
    }
    // Panels 0 and 2 have just changed their width. The fixed sum must be taken anew before
    // FormResize uses it to give panel 1 the rest.
    RefreshFixedStatusWidth();
    FormResize(this);
    for (TMenuItem* item : mnuFontSize) item->SetChecked(item->Tag() == NewFontSize);
    CallAllPages([NewFontSize](TfrmPage* page) { page->SetFontSize(NewFontSize); });
    TfrmIconLegend::SetFontSize(NewFontSize);
    if (frmReminderTree) frmReminderTree->SetFontSize(NewFontSize);
    if (frmRemDlgWindow) frmRemDlgWindow->SetFontSize();
    zelt::SetFontSize(NewFontSize);
}

void TfrmFrame::mnuFontSizeClick(rtl::TObject* Sender) {
    auto* item = dynamic_cast<TMenuItem*>(Sender);
    if (!item) return;
    // the reminder dialog's controls are laid out for one font: it is closed first
    if (ReminderDialogActive()) {
        ShowMsg("Please close the reminder dialog before changing font sizes.", smiNone, smbOK);
        return;
    }
    oldFont = Font()->Size();
    ChangeFont(static_cast<int>(item->Tag()));
}

void TfrmFrame::FormResize(rtl::TObject*) {
    // A window that is closing no longer lays out its pages.
    if (FTerminate || FClosing || InDestruction()) return;
    CallAllPages([this](TfrmPage* page) {
        page->SetBounds(0, 0, pnlPage->ClientWidth(), pnlPage->ClientHeight());
    });
    // Panel 1 takes what the fixed panels leave: 800 pixels with 300 fixed give 500. A bar
    // narrower than the fixed part leaves its width unchanged.
    const int rest = stsArea->Width() - FFixedStatusWidth;
    if (rest > 0) stsArea->Panels()->Items(1)->SetWidth(rest);
    const int nextLeft = stsArea->Panels()->Items(0)->Width() + stsArea->Panels()->Items(1)->Width();
    // The list starts 100 pixels left of panel 2 and reaches to the window's right edge. Panels of
    // 200 and 500 put it at 600, so a window 900 wide gives it 300; it is not made narrower than
    // 100.
    lstTAZQLocations->SetBounds(nextLeft - 100, pnlToolbar->Height(),
                                std::max(100, ClientWidth() - (nextLeft - 100)),
                                lstTAZQLocations->Height());
    if (FNextButton) {
        FNextButtonL = nextLeft;
        FNextButton->SetBounds(FNextButtonL, 0, stsArea->Panels()->Items(2)->Width(), stsArea->ClientHeight());
    }
    // a maximise or a restore fits the order columns to the new width
    const TWindowState state = WindowState();
    // Compared with the last state so that dragging the window's edge, which also comes here, does
    // not refit the columns at each step.
    if (state != FLastWindowState) {
        const bool maximisedOrRestored = state == wsMaximized || state == wsNormal;
        FLastWindowState = state;
        if (maximisedOrRestored && frmOrders) frmOrders->mnuOptimizeFieldsClick();
        if (maximisedOrRestored && frmMeds) frmMeds->mnuOptimizeFieldsClick();
    }
}

// Called by a page that can print. The page ID is kept in the item's Tag for the later click, and
// printing of selected items is offered for notes and consults only.
void TfrmFrame::EnablePrintFor(int PageID) {
    mnuFilePrint->SetTag(PageID);
    mnuFilePrint->SetEnabled(true);
    mnuFilePrintSetup->SetEnabled(true);
    mnuFilePrintSelectedItems->SetEnabled(PageID == CT_NOTES || PageID == CT_CONSULTS);
}

void TfrmFrame::DisablePrint() {
    mnuFilePrint->SetEnabled(false);
    mnuFilePrintSelectedItems->SetEnabled(false);
}

// ---- Copy buffer

void TfrmFrame::LoadBuffer(rtl::TObject*, rtl::TStrings* LoadList, bool) {
    // The user was not known when the monitor was made with 0, so the number is set here before it
    // is sent.
    CopyApplicationMonitor->UserRur = User ? User->RUR() : 0;
    tCallV(LoadList, "QBWDNX GETCOPY", {std::to_string(CopyApplicationMonitor->UserRur), GetDivisionID()});
}

// Sends the copied texts to the host as a list keyed by numbers joined with commas. "1,0" is the
// head of entry 1 and "1,-1" its number of parts. Part "1,2" holds its text directly unless
// "1,2,-1" exists; then the text is in "1,2,1", "1,2,2" and so on.
void TfrmFrame::SaveBuffer(rtl::TObject*, const rtl::TStrings* SaveList, rtl::TStrings* ReturnList) {
    auto number = [SaveList](const std::string& Name) {
        return rtl::StrToIntDef(SaveList->Values(Name), -1);
    };
    const int count = number("TotalBufferToSave");
    const std::string division = GetDivisionID();
    // A missing or unreadable total reads as -1 and ends here, before the broker's parameters are
    // touched. A total of 0 still makes the call, with an empty list.
    if (count < 0) return;
    RPCBrokerV->SetRemoteProcedure("QBWDNX SVCOPY");
    // The parameters belong to the shared broker, so those of the call before are removed first.
    RPCBrokerV->Param().Clear();
    RPCBrokerV->Param()[0].SetPType(TParamType::list);
    RPCBrokerV->Param()[1].SetPType(TParamType::literal);
    RPCBrokerV->Param()[1].SetValue(division);
    TMult& list = RPCBrokerV->Param()[0].Mult();
    for (int i = 1; i <= count; ++i) {
        const std::string line = std::to_string(i);
        list.SetValue(line + ",0", SaveList->Values(line + ",0"));
        const int parts = number(line + ",-1");
        for (int j = 1; j <= parts; ++j) {
            const std::string part = line + "," + std::to_string(j);
            const int pieces = number(part + ",-1");
            // -1 means there is no count of pieces, so the part is one text and is sent under its
            // own key.
            if (pieces < 0) {
                list.SetValue(part, FilteredString(SaveList->Values(part), 8));
                continue;
            }
            for (int k = 1; k <= pieces; ++k) {
                const std::string piece = part + "," + std::to_string(k);
                list.SetValue(piece, FilteredString(SaveList->Values(piece), 8));
            }
        }
    }
    CallBroker();
    if (ReturnList) ReturnList->Assign(&RPCBrokerV->Results());
}

void TfrmFrame::LoadProperties(rtl::TObject*) {
    TCopyApplicationMonitor& monitor = *CopyApplicationMonitor;
    const std::string division = GetDivisionID();
    const std::string words = sCallV("QBWDNX WRDCOPY", {division});
    monitor.NumberOfWordsToBegin = rtl::StrToFloatDef(Piece(words, '^', 1), 0);
    monitor.BackGroundLimit = rtl::StrToIntDef(Piece(words, '^', 2), -1);
    // The host answers a fraction: 0.9 becomes 90 percent. An answer that is no number gives 0.
    monitor.PercentToVerify = 100 * rtl::StrToFloatDef(sCallV("QBWDNX PCTCOPY", {division}), 0);
    const std::string style = rtl::Trim(sCallV("QBWDNX LDCPIDNT", {}));
    // "-1" switches the marking of pasted text off. An empty answer leaves the values set in the
    // constructor. "1,0,1,1,255" gives bold and underline, with highlighting on and colour 255.
    if (style == "-1") {
        monitor.DisplayPaste = false;
    } else if (!style.empty()) {
        if (Piece(style, ',', 1) == "1") monitor.MatchStyle |= msBold;
        if (Piece(style, ',', 2) == "1") monitor.MatchStyle |= msItalic;
        if (Piece(style, ',', 3) == "1") monitor.MatchStyle |= msUnderline;
        monitor.MatchHighlight = Piece(style, ',', 4) == "1";
        monitor.HighlightColor = rtl::StrToIntDef(Piece(style, ',', 5), 0x00FFFF);
    }
}

void TfrmFrame::RefreshFixedStatusWidth() {
    // Panel 1 is left out, since FormResize gives it whatever remains. The sum must be refreshed
    // after one of these panels changes its width.
    FFixedStatusWidth = 0;
    for (int i : {0, 2, 3, 4}) FFixedStatusWidth += stsArea->Panels()->Items(i)->Width();
}

void TfrmFrame::mnuEditClick(rtl::TObject*) {
    // Without an edit control in focus the five items have nothing to work on. Undo is offered
    // only while there is nothing to redo, so the two are not enabled together.
    auto* edit = Screen ? dynamic_cast<TCustomEdit*>(Screen->ActiveControl()) : nullptr;
    if (!edit) {
        for (TMenuItem* item : {mnuEditUndo, mnuEditRedo, mnuEditCut, mnuEditCopy, mnuEditPaste})
            item->SetEnabled(false);
        return;
    }
    const bool readOnly = edit->ReadOnly();
    const bool canRedo = edit->CanRedo();
    mnuEditRedo->SetEnabled(canRedo);
    mnuEditUndo->SetEnabled(edit->CanUndo() && !canRedo);
    mnuEditCut->SetEnabled(edit->SelLength() > 0);
    mnuEditCopy->SetEnabled(edit->SelLength() > 0);
    mnuEditPaste->SetEnabled(!readOnly && ClipboardHasText());
}

// ---- Application events

void TfrmFrame::AppActivated(rtl::TObject* Sender) {
    // The handler that was there before runs first, then the window's own work.
    if (FOldActivate) FOldActivate(Sender);
    // Remembered until the next change of the active form, where ScreenActiveFormChange uses it
    // once and clears it.
    FJustEnteredApp = true;
    if (ScreenReaderSystemActive() && Patient && !Patient->Name().empty() && !Patient->Status().empty())
        SpeakTabAndPatient();
}

void TfrmFrame::AppDeActivated(rtl::TObject* Sender) {
    if (FOldDeactivate) FOldDeactivate(Sender);
    // a value's hint does not stay over the program the user went to
    TfrmGraphs::ReleaseHint();
}

void TfrmFrame::ScreenActiveFormChange(rtl::TObject* Sender) {
    if (FOldActiveFormChange) FOldActiveFormChange(Sender);
    // Coming back to the program, a stay-on-top form (a dialog of another window) is not left behind.
    if (FJustEnteredApp) FocusApplicationTopForm();
    FJustEnteredApp = false;
}

// Goes through the forms from last to first, so of the visible stay-on-top forms the one listed
// first gets the focus last and keeps it. Disabled forms are passed over.
void TfrmFrame::FocusApplicationTopForm() {
    if (!Screen) return;
    std::vector<TCustomForm*> forms;
    for (int i = 0; i < Screen->FormCount(); ++i) forms.push_back(Screen->Forms(i));
    // Focusing a form reorders the screen's list: walk a copy.
    for (auto it = forms.rbegin(); it != forms.rend(); ++it) {
        TCustomForm* form = *it;
        if (form->FormStyle() == fsStayOnTop && form->Visible() && form->Enabled()) form->SetFocus();
    }
}

// The former handler sees each message first, and one it has handled goes no further.
void TfrmFrame::AppEventsMessage(TMsg& Msg, bool& Handled) {
    if (FOldMessage) FOldMessage(Msg, Handled);
    if (Handled) return;
    // Alt+F1 brings the stay-on-top forms forward. A negative key state means the key is held down
    // at this moment.
    if ((Msg.message == WM_SYSKEYDOWN || Msg.message == WM_KEYDOWN) && Msg.wParam == VK_F1 &&
        (GetKeyState(VK_MENU) < 0)) {
        FocusApplicationTopForm();
        Handled = true;
        return;
    }
    if (Msg.message == WM_MOUSEWHEEL && GetKeyState(VK_LBUTTON) < 0) {
        // Wheeling while dragging: outside the program's controls it goes nowhere, and a rich
        // edit would scroll its selection away; the main window is told instead.
        TWinControl* target = Msg.hwnd ? FindControl(Msg.hwnd) : nullptr;
        if (!target) {
            Handled = true;
        } else if (dynamic_cast<TCustomRichEdit*>(target)) {
            Handled = true;
            SendMessage(Handle(), UM_WHEELINRICHEDIT, 0, 0);
        }
    }
}

// The debugging items appear for holders of the key or when the call list is asked for. User has
// to exist by then to have its key checked.
void TfrmFrame::SetDebugMenu() {
    const bool show = (User && User->HasKey("YKPROGMODE")) || ShowRPCList();
    for (TMenuItem* item : {mnuHelpBroker, mnuHelpLists, mnuHelpSymbolTable, mnuHelpShowFocus, mnuHelpSep})
        item->SetVisible(show);
    mnuHelpTutor->SetVisible(false);
    mnuHelpTutor->SetEnabled(false);
}

// ---- Errors, time-out and shut-down

void TfrmFrame::AppException(rtl::TObject*, const rtl::Exception& E) {
    // The order of the tests matters. An abort is silent by design. Broker errors come before the
    // time-out test, so a lost connection still ends the session when the user is away.
    if (dynamic_cast<const rtl::EAbort*>(&E)) return;
    if (auto* broker = dynamic_cast<const EBrokerError*>(&E)) {
        if (!TimedOut()) InfoBox(broker->Message(), "Error", MB_ICONSTOP);
        // A call that timed out on a connection still up leaves the session as it was.
        if (RPCBrokerV && RPCBrokerV->Connected()) return;
        EndSessionAfterLostConnection();
        return;
    }
    // Nobody may be there after a time-out: no box waits for an answer then.
    if (TimedOut()) return;
    // A range error also reports the start-up stage and the last remote call, to help find where
    // it arose.
    if (dynamic_cast<const rtl::ERangeError*>(&E)) {
        ShowMsg(E.Message() + CRLF + "CreateProgress: " + std::to_string(FCreateProgress) + CRLF +
                "RPC Info: " + RPCLastCall, smiNone, smbOK);
        return;
    }
    InfoBox(E.Message(), Application ? Application->Title() : std::string("Error"), MB_ICONERROR);
}

void TfrmFrame::EndSessionAfterLostConnection() {
    // The flag is raised before Close, so FormCloseQuery skips the review and FormClose makes no
    // calls that would need the connection. A further error during the closing finds it set and
    // returns.
    if (FClosingInOrder) return;
    FClosingInOrder = true;
    Close();
}

void TfrmFrame::TimeOutAction() {
    if (FInTimeOutAction) std::_Exit(1);  // closing again within the same time-out: stop at once
    FInTimeOutAction = true;
    try {
        // An external library still open would make AllowContextChangeAll refuse, so both are
        // closed before the window.
        if (DLLActive()) {
            CloseMHDLL();
            CloseVitalsDLL();
        }
        Close();
    } catch (...) {
        std::_Exit(1);  // the session timed out: it must not stay open
    }
    FInTimeOutAction = false;
}

void TfrmFrame::FormCloseQuery(rtl::TObject*, bool& CanClose) {
    // A close asked for once the window has closed (a timer's or a second menu request still in
    // the queue) would review, save and end the session a second time.
    if (FClosing) {
        CanClose = false;
        return;
    }
    CanClose = true;
    // Start-up that did not finish, and a reports-only user, leave nothing to review, so the
    // window may close at once.
    if (FCreateProgress <= 98 || (User && User->IsReportsOnly())) return;
    if (TimedOut()) {
        // After a time-out the review runs in its unattended form, and its result is not asked
        // for: CanClose stays true.
        if (Changes && Changes->RequireReview()) ReviewChanges(true, false);
        return;
    }
    // Without a connection nothing can be reviewed: every call would sign on again.
    if (FClosingInOrder) return;
    std::string reason;
    // Closing asks the same consent as a change of patient, so a page or the user can still stop
    // it.
    CanClose = AllowContextChangeAll(reason);
}

void TfrmFrame::FormClose(rtl::TObject*, TCloseAction& Action) {
    // Set first: it makes FormCloseQuery refuse a second close and stops FormResize while the
    // steps below run.
    FClosing = true;
    SetFormMonitoring(false);
    if (FCreateProgress < CreateProgressStarted) FTerminate = true;
    FlushNotifierBuffer();
    // The session's copies go to the host while it still answers; a lost connection keeps them.
    if (FCreateProgress == CreateProgressStarted && !FClosingInOrder && Patient && !Patient->DFN().empty()) {
        try {
            CopyApplicationMonitor->SaveTheBuffer();
        } catch (const rtl::Exception&) {
        }
    }
    // The other programs hear of the end while notification still works; the next statement shuts
    // it down.
    if (FCreateProgress == CreateProgressStarted) NotifyOtherApps("END", "");
    TerminateOtherAppNotification();
    ShutDownTimeOut();
    if (FCreateProgress == CreateProgressStarted && FClosingInOrder) {
        // The connection is lost: any call now would only ask for a new sign-on.
        Changes->Forget();
    } else if (FCreateProgress == CreateProgressStarted) {
        // An error on the way out must not keep the rest of the shut-down from running.
        try {
            // Clear may call the host, so a failure falls back to Forget, which drops the items
            // and lets the shut-down go on.
            Changes->Clear();
        } catch (const rtl::Exception&) {
            Changes->Forget();
        }
        if (BILLING_AWARE) SetBADxList();
        try {
            ClearFlag();
            SaveUserPreferences();
        } catch (const rtl::Exception&) {
        }
    }
    if (GraphFloat) {
        if (FGraphFloatActive) GraphFloat->Close();
        delete GraphFloat;
    }
    // Above 60 the session objects and tabs have been made, so there are pages to hide.
    if (FCreateProgress > 60) {
        CallAllPages([](TfrmPage* page) { page->Hide(); });
        // closing stops the host's fast cache; a lost connection must not stop the shut-down
        try {
            if (frmGraphData) frmGraphData->Close();
        } catch (const rtl::Exception&) {
            if (frmGraphData) frmGraphData->Hide();
        }
    }
    // Start-up never finished, so the application is told to end. The window itself is only
    // hidden; DoDestroy releases the session objects later.
    if (FCreateProgress < CreateProgressStarted && Application) Application->Terminate();
    Action = caHide;
}

void TfrmFrame::mnuFileExitClick(rtl::TObject*) { Close(); }

void TfrmFrame::UnhookAppEvents() {
    *FAppEventsAlive = false;
    // The flag is already down, so handlers that others still hold just pass events on. Both
    // DoDestroy and the destructor come here; the second call finds FAppEventsHooked false and
    // does not put the old handlers back again.
    if (Application && FAppEventsHooked) {
        Application->OnActivate = FOldActivate;
        Application->OnDeactivate = FOldDeactivate;
        Application->OnMessage = FOldMessage;
        if (Screen) Screen->OnActiveFormChange = FOldActiveFormChange;
    }
    FAppEventsHooked = false;
}

void TfrmFrame::DoDestroy() {
    // These functions belong to the classes, not to the pages, and two of them outlive the window
    // unless cleared; OpenGraphing captures it and must not be called afterwards.
    TfrmLabs::OpenGraphing = nullptr;
    TfrmLabs::GraphingConfigured = nullptr;
    TfrmGraphs::MarkStayOnTop = nullptr;
    UnhookAppEvents();
    if (Application && FCreateProgress >= 50) Application->OnException = nullptr;
    TfrmBase508Form::DoDestroy();
    // The session objects go after the base class has finished, since code run during its
    // destruction may still read them. Each reset leaves a null pointer, which the tests on User,
    // Patient and Changes in this unit rely on.
    uTabList.reset();
    FlaggedPTList.reset();
    RemoteSites.reset();
    RemoteReports.reset();
    Notifications.reset();
    // The unsigned work was handed back at close; what is left is freed without calls.
    if (Changes) Changes->Forget();
    Changes.reset();
    Encounter.reset();
    Patient.reset();
    User.reset();
    SizeHolder.reset();
}

}  // namespace zelt
