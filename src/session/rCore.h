// The core server calls of the session: the user and his rights, server dates, long-list paging,
// patient lists and their default source and sort, patient identification and checks, and alerts.
#pragma once

#include <cstdint>
#include <string>

#include "platform/rtl/Strings.h"

namespace zelt {

// ---- Records built from replies

// The signed-on user as "QBWU USERINFO" gives him, with the defaults of missing pieces.
struct TUserInfo {
    int64_t RUR = 0;
    std::string Name;
    int UserClass = 0;
    bool CanSignOrders = false;
    bool IsProvider = false;
    int OrderRole = 0;
    bool NoOrdering = false;
    int DTIME = 300;
    int CountDown = 10;
    bool EnableVerify = false;
    bool NotifyAppsWM = false;
    int PtMsgHang = 5;
    std::string Domain;
    int Service = 0;
    int AutoSave = 180;
    int InitialTab = 1;
    bool UseLastTab = false;
    bool WebAccess = true;
    bool DisableHold = false;
    std::string IsRPL;
    std::string RPLList;
    bool HasCorTabs = false;
    bool HasRptTab = false;
    std::string StationNumber;
    bool GECStatus = false;
    bool IsProductionAccount = false;
    bool IsReportsOnly = false;
};

// The patient record of the three selection calls.
struct TPtSelect {
    std::string Name;
    std::string ICN;
    std::string SSN;   // formatted
    double DOB = 0;
    int Age = 0;
    char Sex = 'U';
    std::string LocationName;
    int Location = 0;
    std::string CWAD;
    bool Restricted = false;
    double AdmitTime = 0;
    bool ServiceConnected = false;
    int SCPercent = 0;
    int Specialty = 0;
    std::string SpecialtySvc;
    std::string PrimaryTeam;
    std::string PrimaryProvider;
    std::string Attending;
    std::string Associate;
    std::string MHTC;
    std::string InProvider;
    std::string WardService;
};

// Identification texts for the selection dialog, all ready to show.
struct TPtIDInfo {
    std::string Name, SSN, DOB, Age, Sex, SCSts, Vet, Location, RoomBed;
};

struct TEncounterText {
    std::string LocationName, LocationAbbr, RoomBed, ProviderName;
};

// ---- Identifiers and dates

// "123456789" -> "123-45-6789"; fewer than 9 characters come back unchanged.
std::string FormatSSN(const std::string& x);
// 9 or 10 characters whose first 9 are digits.
bool IsSSN(const std::string& x);
// Exactly 7 digits.
bool IsWQDate(const std::string& x);
// The host's now; 0 when its answer is no number.
double WQNow();
double WQToday();
// T, T-3, T+2, with "@hh:nn" unless the time is midnight; '' for a value <= 0.
std::string MakeRelativeDateTime(double WQDateTime);
// The host's reading of a date text; rtl::EConvertError when the answer is no number.
double StrToWQDateTime(const std::string& AString);
double ValidDateTimeStr(const std::string& AString, const std::string& Flags);
std::string ExternalName(int64_t IEN, double FileNumber);
std::string GlobalRefForFile(const std::string& FileID);
// The date ICD-10 coding starts; 1 October 2014 when the host names none.
double GetICD10ImplementationDate();

// ---- User and rights

TUserInfo GetUserInfo();
std::string GetUserParam(const std::string& AParamName);
void GetUserListParam(rtl::TStrings* Dest, const std::string& AParamName);
bool HasSecurityKey(const std::string& KeyName);
bool PersonHasKey(int64_t APerson, const std::string& AKey);
bool HasMenuOptionAccess(const std::string& OptionName);
// The code goes out scrambled and is wiped here once sent.
bool ValidESCode(std::string ACode);
std::string GetDefaultPrinter(int64_t RUR, int Location);

// ---- Long-list paging: each answers the broker's result lines, to be used before the next call

rtl::TStrings& SubsetOfDevices(const std::string& StartFrom, int Direction);
rtl::TStrings& SubSetOfPersons(const std::string& StartFrom, int Direction);
rtl::TStrings& SubSetOfProviders(const std::string& StartFrom, int Direction);
rtl::TStrings& SubSetOfUsersWithClass(const std::string& StartFrom, int Direction,
                                      const std::string& DateTime);
rtl::TStrings& SubSetOfActiveAndInactivePersons(const std::string& StartFrom, int Direction);
rtl::TStrings& SubSetOfCosigners(const std::string& StartFrom, int Direction, double Date,
                                 int64_t ATitle, int64_t ADocType);
rtl::TStrings& SubSetOfClinics(const std::string& StartFrom, int Direction);
rtl::TStrings& SubSetOfLocations(const std::string& StartFrom, int Direction);
rtl::TStrings& SubSetOfNewLocs(const std::string& StartFrom, int Direction);
rtl::TStrings& SubSetOfInpatientLocations(const std::string& StartFrom, int Direction);
rtl::TStrings& SubSetOfPatients(const std::string& StartFrom, int Direction);
rtl::TStrings& ReadRPLPtList(const std::string& RPLJobNumber, const std::string& StartFrom,
                             int Direction);

// ---- Patient lists and their sources

std::string DfltPtList();
char DfltPtListSrc();
void SavePtListDflt(const std::string& x);
std::string GetDfltSort();
void ResetDfltSort();
void ListPtByDflt(rtl::TStrings* Dest);
void ListSpecialtyAll(rtl::TStrings* Dest);
void ListTeamAll(rtl::TStrings* Dest);
void ListTqwzAll(rtl::TStrings* Dest);
void ListWardAll(rtl::TStrings* Dest);
// These lists start empty: the user pages or types into them.
void ListProviderTop(rtl::TStrings* Dest);
void ListClinicTop(rtl::TStrings* Dest);
void ListPtByProvider(rtl::TStrings* Dest, int64_t ProviderIEN);
void ListPtByTeam(rtl::TStrings* Dest, int64_t TeamIEN);
void ListPtByTqwzTeam(rtl::TStrings* Dest, int64_t TeamIEN);
void ListPtBySpecialty(rtl::TStrings* Dest, int64_t SpecialtyIEN);
void ListPtByClinic(rtl::TStrings* Dest, int64_t ClinicIEN, const std::string& FirstDt,
                    const std::string& LastDt);
void ListPtByWard(rtl::TStrings* Dest, int64_t WardIEN);
void ListPtByLast5(rtl::TStrings* Dest, const std::string& Last5);
void ListPtByRPLLast5(rtl::TStrings* Dest, const std::string& Last5);
void ListPtByFullSSN(rtl::TStrings* Dest, const std::string& FullSSN);
void ListPtByRPLFullSSN(rtl::TStrings* Dest, const std::string& FullSSN);
void ListPtTop(rtl::TStrings* Dest);
std::string MakeRPLPtList(const std::string& RPLList);
void KillRPLPtList(const std::string& RPLJobNumber);
void ListDateRangeClinic(rtl::TStrings* Dest);
std::string DfltDateRangeClinic();

// ---- Patient identification and checks

void SelectPatient(const std::string& DFN, TPtSelect& PtSelect);
TPtIDInfo GetPtIDInfo(const std::string& DFN);
void CurrentLocationForPatient(const std::string& DFN, int& ALocation, std::string& AName,
                               std::string& ASvc);
// -1 for a living patient: callers test for a value above 0.
double DateOfDeath(const std::string& DFN);
std::string GetDFNFromICN(const std::string& AnICN);
TEncounterText GetEncounterText(const std::string& DFN, int Location, int64_t Provider);
void ListApptAll(rtl::TStrings* Dest, double From, double Thru);
void ListAdmitAll(rtl::TStrings* Dest, const std::string& DFN);
// AccessStatus -1 when the check could not be made.
void CheckSensitiveRecordAccess(const std::string& DFN, int& AccessStatus,
                                std::string& MessageText);
bool LogSensitiveRecordAccess(const std::string& DFN);
bool HasLegacyData(const std::string& DFN, std::string& AMsg);
bool MeansTestRequired(const std::string& DFN, std::string& AMsg);
// False also for an empty reply: the host has then named no facility.
bool HasRemoteData(const std::string& DFN, rtl::TStrings* ALocations);
bool CheckHL7TCPLink();
std::string GetOstrelWebAddress(const std::string& DFN);

// ---- Alerts

void LoadNotifications(rtl::TStrings* Dest);
std::string GetSortMethod();
void SetSortMethod(const std::string& Sort, const std::string& Direction);
std::string GetXQAData(const std::string& XQAID);
std::string GetDNXAlertInfo(const std::string& XQAID);
rtl::TStrings& GetNotificationFollowUpText(const std::string& DFN, int Notification,
                                           const std::string& XQAData);
void DeleteAlert(const std::string& XQAID);
void DeleteAlertForUser(const std::string& XQAID);
void ForwardAlert(const std::string& XQAID, const std::string& Recip, const std::string& FWDtype,
                  const std::string& Comment);
void RenewAlert(const std::string& XQAID);
void UpdateUnsignedOrderAlerts(const std::string& DFN);
std::string UnsignedOrderAlertFollowup(const std::string& XQAID);
void UpdateExpiringMedAlerts(const std::string& DFN);
void UpdateExpiringFlaggedOIAlerts(const std::string& DFN, int FollowUp);
void UpdateUnverifiedMedAlerts(const std::string& DFN);
void UpdateUnverifiedOrderAlerts(const std::string& DFN);
void AutoUnflagAlertedOrders(const std::string& DFN, const std::string& XQAID);
// While the current alert is shown order by order: ends that and deletes the alert.
void UpdateIndOrderAlerts();

}  // namespace zelt
