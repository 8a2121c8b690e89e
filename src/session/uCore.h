// The session: the signed-on user, the selected patient, the current visit, the patient's remote
// facilities and remote queries, the unsigned work, the alert queue, and the globals that hold them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/QBClasses.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Strings.h"
#include "session/rCore.h"

namespace zelt {

class TCombatVet;

// ---- The user

class TUser : public rtl::TObject {
public:
    // Loads the user and his default printer from the host.
    TUser();

    int64_t RUR() const { return FInfo.RUR; }
    const std::string& Name() const { return FInfo.Name; }
    int UserClass() const { return FInfo.UserClass; }
    bool CanSignOrders() const { return FInfo.CanSignOrders; }
    bool IsProvider() const { return FInfo.IsProvider; }
    int OrderRole() const { return FInfo.OrderRole; }
    bool NoOrdering() const { return FInfo.NoOrdering; }
    bool EnableVerify() const { return FInfo.EnableVerify; }
    // Seconds of inactivity before the time-out dialog, and seconds it counts down.
    int DTIME() const { return FInfo.DTIME; }
    int CountDown() const { return FInfo.CountDown; }
    const std::string& CurrentPrinter() const { return FCurrentPrinter; }
    void SetCurrentPrinter(const std::string& Value) { FCurrentPrinter = Value; }
    bool NotifyAppsWM() const { return FInfo.NotifyAppsWM; }
    const std::string& Domain() const { return FInfo.Domain; }
    int PtMsgHang() const { return FInfo.PtMsgHang; }
    int Service() const { return FInfo.Service; }
    int AutoSave() const { return FInfo.AutoSave; }
    int InitialTab() const { return FInfo.InitialTab; }
    bool UseLastTab() const { return FInfo.UseLastTab; }
    bool WebAccess() const { return FInfo.WebAccess; }
    const std::string& IsRPL() const { return FInfo.IsRPL; }
    const std::string& RPLList() const { return FInfo.RPLList; }
    bool HasCorTabs() const { return FInfo.HasCorTabs; }
    bool HasRptTab() const { return FInfo.HasRptTab; }
    bool IsReportsOnly() const { return FInfo.IsReportsOnly; }
    bool ToolsRptEdit() const { return true; }
    bool DisableHold() const { return FInfo.DisableHold; }
    bool GECStatus() const { return FInfo.GECStatus; }
    const std::string& StationNumber() const { return FInfo.StationNumber; }
    bool IsProductionAccount() const { return FInfo.IsProductionAccount; }

    // Asks the host each time; nothing is kept.
    bool HasKey(const std::string& KeyName) const;

private:
    TUserInfo FInfo;
    std::string FCurrentPrinter;
};

// ---- The patient

class TPatient : public rtl::TObject {
public:
    TPatient();
    ~TPatient() override;

    const std::string& DFN() const { return FDFN; }
    // Loads the patient; an empty value or the current one sends nothing.
    void SetDFN(const std::string& Value);
    const std::string& ICN() const { return FICN; }
    const std::string& Name() const { return FName; }
    const std::string& SSN() const { return FSSN; }
    double DOB() const { return FDOB; }
    int Age() const { return FAge; }
    char Sex() const { return FSex; }
    const std::string& CWAD() const { return FCWAD; }
    bool Restricted() const { return FRestricted; }
    bool Inpatient() const { return FInpatient; }
    const std::string& Status() const { return FStatus; }
    int Location() const { return FLocation; }
    const std::string& WardService() const { return FWardService; }
    int Specialty() const { return FSpecialty; }
    const std::string& SpecialtySvc() const { return FSpecialtySvc; }
    double AdmitTime() const { return FAdmitTime; }
    bool SrvConn() const { return FSrvConn; }
    int SCPercent() const { return FSCPercent; }
    const std::string& PrimTeam() const { return FPrimTeam; }
    const std::string& PrimProv() const { return FPrimProv; }
    const std::string& Attending() const { return FAttending; }
    const std::string& Associate() const { return FAssociate; }
    const std::string& InProvider() const { return FInProvider; }
    const std::string& MHTC() const { return FMHTC; }
    // Asked of the host on the first read after Clear, then kept.
    double DateDied() { return GetDateDied(); }
    double GetDateDied();
    TCombatVet* CombatVet() { return GetCombatVet(); }
    TCombatVet* GetCombatVet();

    void Clear();

private:
    std::string FDFN, FICN, FName, FSSN;
    double FDOB = 0;
    int FAge = 0;
    char FSex = 'U';
    std::string FCWAD;
    bool FRestricted = false;
    bool FInpatient = false;
    std::string FStatus;
    int FLocation = 0;
    std::string FWardService;
    int FSpecialty = 0;
    std::string FSpecialtySvc;
    double FAdmitTime = 0;
    bool FSrvConn = false;
    int FSCPercent = 0;
    std::string FPrimTeam, FPrimProv, FAttending, FAssociate, FInProvider, FMHTC;
    double FDateDied = 0;
    bool FDateDiedLoaded = false;
    std::unique_ptr<TCombatVet> FCombatVet;
};

// ---- The visit

class TEncounter : public rtl::TObject {
public:
    TEncounter();
    ~TEncounter() override;

    // The display texts are stale and are fetched on the next read.
    bool Changed() const { return FChanged; }
    double DateTime() const { return FDateTime; }
    void SetDateTime(double Value);
    bool Inpatient() const { return FInpatient; }
    void SetInpatient(bool Value);
    int Location() const { return FLocation; }
    // Also tells the notifier's listeners when the location changes.
    void SetLocation(int Value);
    const std::string& LocationName() { return GetLocationName(); }
    const std::string& LocationText() { return GetLocationText(); }
    const std::string& GetLocationName();
    const std::string& GetLocationText();
    int64_t Provider() const { return FProvider; }
    void SetProvider(int64_t Value);
    const std::string& ProviderName() { return GetProviderName(); }
    const std::string& GetProviderName();
    // The stored letter, 'A' (ambulatory) when none is set.
    char VisitCategory() const { return GetVisitCategory(); }
    char GetVisitCategory() const;
    void SetVisitCategory(char Value);
    bool StandAlone() const { return FStandAlone; }
    void SetStandAlone(bool Value);
    IQBNotifier* Notifier() const { return FNotifier.get(); }

    // location;date-time;category, as the host expects a visit.
    std::string VisitStr() const { return GetVisitStr(); }
    std::string GetVisitStr() const;
    std::string GetICDVersion() const;
    bool NeedVisit() const;

    void Clear();
    void EncounterSwitch(int Loc, const std::string& LocName, char VisitCategory, double DT,
                         const std::string& LocText);
    // Keeps this visit aside (around a clinic-orders session) and puts it back.
    void CreateSaved(const std::string& Reason);
    void SwitchToSaved(bool ShowInfoBox);
    void EmptySaved();

private:
    void UpdateText();

    bool FChanged = false;
    double FDateTime = 0;
    bool FInpatient = false;
    int FLocation = 0;
    std::string FLocationName;
    std::string FLocationText;
    int64_t FProvider = 0;
    std::string FProviderName;
    char FVisitCategory = '\0';
    bool FStandAlone = false;
    IQBNotifierRef FNotifier;
};

// ---- Remote facilities and remote queries

class TRemoteSite : public rtl::TObject {
public:
    // From a facility line: ID ^ name ^ date of the last data.
    explicit TRemoteSite(const std::string& ASite);
    ~TRemoteSite() override;

    std::string SiteID;
    std::string SiteName;
    double LastDate = 0;   // 0 when the host could not read it as a date
    bool Selected() const { return FSelected; }
    void SetSelected(bool Value) { FSelected = Value; }
    std::string RemoteHandle;
    std::string LabRemoteHandle;
    std::string QueryStatus;
    std::string LabQueryStatus;
    rtl::TStringList Data;     // the reports page's cache for this site
    rtl::TStringList LabData;  // the labs page's cache
    std::string CurrentLabQuery;
    std::string CurrentReportQuery;

    void ReportClear();
    void LabClear();

private:
    bool FSelected = false;
};

class TRemoteSiteList : public rtl::TObject {
public:
    int Count() const { return static_cast<int>(FSiteList.size()); }
    const std::vector<std::unique_ptr<TRemoteSite>>& SiteList() const { return FSiteList; }
    TRemoteSite* Sites(int Index) const { return FSiteList.at(static_cast<size_t>(Index)).get(); }
    bool RemoteDataExists() const { return FRemoteDataExists; }
    const std::string& NoDataReason() const { return FNoDataReason; }

    void Add(const std::string& ASite);
    void Clear();
    // Loads the facilities that hold data of the patient.
    void ChangePatient(const std::string& DFN);

private:
    std::vector<std::unique_ptr<TRemoteSite>> FSiteList;
    bool FRemoteDataExists = false;
    std::string FNoDataReason;
};

class TRemoteReport : public rtl::TObject {
public:
    explicit TRemoteReport(const std::string& AReport) : Report(AReport) {}
    std::string Report;   // the report list text of the query
    std::string Handle;   // the host's handle of the query
};

class TRemoteReportList : public rtl::TObject {
public:
    int Count() const { return static_cast<int>(FReportList.size()); }
    const std::vector<std::unique_ptr<TRemoteReport>>& ReportList() const { return FReportList; }
    void Add(const std::string& AReportList, const std::string& AHandle);
    void Clear() { FReportList.clear(); }

private:
    std::vector<std::unique_ptr<TRemoteReport>> FReportList;
};

// ---- Combat-veteran status

class TCombatVet : public rtl::TObject {
public:
    // Loads the status of the patient.
    explicit TCombatVet(const std::string& DFN);

    const std::string& ServiceBranch() const { return FServiceBranch; }
    const std::string& OIF_OEF() const { return FOIF_OEF; }
    const std::string& ExpirationDate() const { return FExpirationDate; }
    const std::string& EligibilityDate() const { return FEligibilityDate; }
    const std::string& Status() const { return FStatus; }
    const std::string& SeperationDate() const { return FSeperationDate; }
    const std::string& DFN() const { return FDFN; }
    const std::string& Location() const { return FLocation; }
    bool IsEligible() const { return FIsEligible; }

    void UpdateData();
    void ClearProperties();

private:
    std::string FServiceBranch, FOIF_OEF, FExpirationDate, FEligibilityDate, FStatus,
        FSeperationDate, FDFN, FLocation;
    bool FIsEligible = false;
};

// ---- Unsigned work

class TChangeItem : public rtl::TObject {
public:
    TChangeItem(int AItemType, const std::string& AnID, const std::string& AText,
                const std::string& AGroupName, int ASignState, const std::string& AParentID,
                int64_t AUser, const std::string& AOrderDG, bool ADCOrder, bool ADelay)
        : ItemType(AItemType), ID(AnID), Text(AText), GroupName(AGroupName), SignState(ASignState),
          ParentID(AParentID), User(AUser), OrderDG(AOrderDG), DCOrder(ADCOrder), Delay(ADelay) {}

    int ItemType;
    std::string ID;          // a document IEN, or an order IEN, ";" and the action number
    std::string Text;        // what the review dialog shows
    std::string GroupName;   // its heading there
    int SignState;           // 0 not applicable, 1 to sign, 2 not to sign
    std::string ParentID;
    int64_t User;            // who entered the order, 0 when unknown
    std::string OrderDG;     // the order's display group
    bool DCOrder;            // the change is a discontinue
    bool Delay;              // an event-delayed order

    // The order is a controlled substance (asked of the host).
    bool CSValue() const;
};

using TChangeItemList = std::vector<std::unique_ptr<TChangeItem>>;
// The handler takes the item over.
using TRemoveChangesEvent =
    std::function<void(rtl::TObject* Sender, std::unique_ptr<TChangeItem> ChangeItem)>;

class TChanges : public rtl::TObject {
public:
    TChanges();
    // Runs Clear.
    ~TChanges() override;

    int Count() const { return FCount; }
    const TChangeItemList& Documents() const { return FDocuments; }
    const TChangeItemList& Orders() const { return FOrders; }
    const rtl::TStringList& OrderGrp() const { return FOrderGrp; }
    const TChangeItemList& VOK() const { return FVOK; }
    const rtl::TStringList& VOKGrp() const { return FVOKGrp; }
    // Set by the review dialog while it is open.
    TRemoveChangesEvent OnRemove;
    bool RefreshCoverPL() const { return FRefreshCoverPL; }
    void SetRefreshCoverPL(bool Value) { FRefreshCoverPL = Value; }
    bool RefreshProblemList() const { return FRefreshProblemList; }
    void SetRefreshProblemList(bool Value) { FRefreshProblemList = Value; }

    // An ID already listed under the type only takes the new text and sign state.
    void Add(int ItemType, const std::string& AnID, const std::string& ItemText,
             const std::string& GroupName, int SignState, const std::string& AParentID = "",
             int64_t User = 0, const std::string& OrderDG = "", bool DCOrder = false,
             bool Delay = false, bool ProblemAdded = false);
    // Takes out every item of the type with the ID and unlocks it on the host.
    void Remove(int ItemType, const std::string& AnID);
    // Unlocks every document (and a consult's order) and empties the lists.
    void Clear();
    // Empties the lists and unlocks nothing: the items are still being edited and come back.
    void Forget();
    bool Exist(int ItemType, const std::string& AnID) const;
    // The same order under any action: 123;1 and 123;4 are one order.
    bool ExistForOrder(const std::string& AnID) const;
    TChangeItem* Locate(int ItemType, const std::string& AnID) const;
    void ReplaceID(int ItemType, const std::string& OldID, const std::string& NewID);
    void ReplaceSignState(int ItemType, const std::string& AnID, int NewState);
    void ReplaceText(int ItemType, const std::string& AnID, const std::string& NewText);
    // Moves the order's items to the group in place (no unlock); the group joins the order groups.
    void ReplaceODGrpName(const std::string& AnODID, const std::string& NewGrp);
    void ChangeOrderGrp(const std::string& oldGrpName, const std::string& newGrpName);
    // Some document or order may be signed.
    bool CanSign() const;
    // Brings in the patient's other unsigned orders first; then: any order, or a document that
    // may be signed.
    bool RequireReview();
    void AddUnsignedToChanges();

private:
    TChangeItemList* ListFor(int ItemType);
    const TChangeItemList* ListFor(int ItemType) const;

    int FCount = 0;
    TChangeItemList FDocuments;
    TChangeItemList FOrders;
    rtl::TStringList FOrderGrp;
    TChangeItemList FVOK;
    rtl::TStringList FVOKGrp;
    bool FRefreshCoverPL = false;
    bool FRefreshProblemList = false;
};

// ---- The alert queue

class TNotifyItem : public rtl::TObject {
public:
    std::string DFN;
    int FollowUp = 0;
    // Piece 1: type code, ":" and the text; piece 2: the host's alert identifier.
    std::string RecordID;
    std::string HighLightSection;
};

class TNotifications : public rtl::TObject {
public:
    TNotifications();
    ~TNotifications() override;

    // Alerts remain to be processed.
    bool Active() const { return FActive; }
    const std::vector<std::unique_ptr<TNotifyItem>>& List() const { return FList; }
    int CurrentIndex() const { return FCurrentIndex; }
    TNotifyItem* NotifyItem() const { return FNotifyItem; }

    void Add(const std::string& ADFN, int AFollowUp, const std::string& ARecordID,
             const std::string& AHighLightSection = "");
    void Clear();
    void Next();
    void Prior();
    // Delete the current alert on the host (for everyone, or for this user only); the queue
    // keeps it.
    void Delete();
    void DeleteForCurrentUser();

    // Of the current alert: '' or 0 when there is none.
    std::string DFN() const;
    int FollowUp() const;
    std::string RecordID() const;
    std::string Text() const;
    std::string HighLightSection() const;
    // The alert's data, asked of the host on every read.
    std::string AlertData() const;
    // The current alert is being shown order by order.
    bool IndOrderDisplay() const { return GetIndOrderDisplay(); }
    bool GetIndOrderDisplay() const { return FIndOrderDisplay; }
    void SetIndOrderDisplay(bool Value) { FIndOrderDisplay = Value; }

private:
    std::string CurrentXQAID() const;

    bool FActive = false;
    std::vector<std::unique_ptr<TNotifyItem>> FList;
    int FCurrentIndex = -1;
    TNotifyItem* FNotifyItem = nullptr;
    bool FIndOrderDisplay = false;
};

// ---- The session's globals, created and freed by the main window

extern std::unique_ptr<TUser> User;
extern std::unique_ptr<TPatient> Patient;
extern std::unique_ptr<TEncounter> Encounter;
extern std::unique_ptr<TChanges> Changes;
extern std::unique_ptr<TNotifications> Notifications;
extern std::unique_ptr<TRemoteSiteList> RemoteSites;
extern std::unique_ptr<TRemoteReportList> RemoteReports;
// The patient's record flags.
extern bool HasFlag;
extern std::unique_ptr<rtl::TStringList> FlagList;

// The visit kept aside by TEncounter::CreateSaved.
extern int SavedEncounterLoc;
extern std::string SavedEncounterLocName;
extern std::string SavedEncounterText;
extern double SavedEncounterDateTime;
extern char SavedEncounterVisitCat;
extern std::string SavedEncounterReason;
// Scratch of the main window and the encounter dialogs.
extern int TempEncounterLoc;
extern std::string TempEncounterLocName;
extern std::string TempEncounterText;
extern double TempEncounterDateTime;
extern char TempEncounterVistCat;

// ---- Helpers of the session

// The sensitive-record check with its messages; false when the patient must not be opened.
bool AllowAccessToSensitivePatient(const std::string& NewDFN, int& AccessStatus);

// Opens a web page with the desktop's browser; only http and https addresses are opened.
void GotoWebPage(const std::string& URL);
rtl::TDateTime subtractMinutesFromDateTime(rtl::TDateTime Time1, double Minutes);
// Whether web pages can be opened here; the user's web access depends on it.
void LoadURLMon();
void ReleaseURLMon();
bool URLMonLoaded();

}  // namespace zelt
