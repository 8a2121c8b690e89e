// The option server calls: one function per user preference the host keeps as a parameter. A
// returned list is the broker's own result list, good until the next call.
#pragma once

#include <string>

#include "platform/rtl/Strings.h"

namespace zelt {

// Notifications, order checks and copy/paste.
rtl::TStrings& rpcGetNotifications();
rtl::TStrings& rpcGetOrderChecks();
std::string rpcGetNotificationDefaults();
std::string rpcGetSurrogateInfo();
void rpcSetSurrogateInfo(const std::string& aString, bool& aResult, std::string& aMsg);
void rpcClearNotifications();
void rpcSetNotifications(const rtl::TStrings* aList);
void rpcSetOrderChecks(const rtl::TStrings* aList);
void rpcSetOtherStuff(const std::string& aString);
void rpcSetCopyPaste(const std::string& aString);

// Other settings, notes and document titles.
rtl::TStrings& rpcGetOtherTabs();
std::string rpcGetOther();
void rpcSetOther(const std::string& info);
rtl::TStrings& rpcGetCosigners(const std::string& StartFrom, int Direction);
std::string rpcGetDefaultCosigner();
void rpcSetDefaultCosigner(int64_t Value);
bool rpcGetSubject();
void rpcSetSubject(bool Value);
rtl::TStrings& rpcGetClasses();
rtl::TStrings& rpcGetTitlesForClass(int Value, const std::string& StartFrom, int Direction);
rtl::TStrings& rpcGetTitlesForUser(int Value);
int rpcGetTitleDefault(int Value);
void rpcSaveDocumentDefaults(int classvalue, int titledefault, const rtl::TStrings* aList);

// Cover-sheet date ranges and reminders.
void rpcGetLabDays(int& InpatientDays, int& OutpatientDays);
// The user's values, each negated.
void rpcGetLabUserDays(int& InpatientDays, int& OutpatientDays);
void rpcGetApptDays(int& StartDays, int& StopDays);
void rpcGetApptUserDays(int& StartDays, int& StopDays);
void rpcSetDays(int InpatientDays, int OutpatientDays, int StartDays, int StopDays);
void rpcGetReminders(rtl::TStrings* Dest);
void rpcSetReminders(const rtl::TStrings* aList);

// Patient selection defaults.
char rpcGetListOrder();
void rpcGetClinicUserDays(int& StartDays, int& StopDays);
void rpcGetClinicDefaults(int& mon, int& tues, int& wed, int& thurs, int& fri, int& sat, int& sun);
void rpcGetListSourceDefaults(int& provider, int& treating, int& list, int& ward, int& pcmm);
void rpcSetClinicDefaults(int StartDays, int StopDays, int mon, int tues, int wed, int thurs, int fri, int sat,
                          int sun);
void rpcSetPtListDefaults(const std::string& PLSource, char PLSort, int prov, int specialty, int team, int ward,
                          int pcmm);

// Personal lists, teams and source combinations.
void rpcGetPersonalLists(rtl::TStrings* Dest);
void rpcGetAllTeams(rtl::TStrings* Dest);
void rpcGetTeams(rtl::TStrings* Dest);
void rpcGetATeams(rtl::TStrings* Dest);
void rpcGetTqwzTeams(rtl::TStrings* Dest);
void rpcDeleteList(const std::string& aString);
std::string rpcNewList(const std::string& aString, int Visibility);
void rpcSaveListChanges(const rtl::TStrings* aList, int aListIEN, int aListVisibility);
void rpcListUsersByTeam(rtl::TStrings* Dest, int teamid);
void rpcListUsersByTqwzTeam(rtl::TStrings* Dest, int teamid);
void rpcRemoveList(int aListIEN);
void rpcAddList(int aListIEN);
rtl::TStrings& rpcGetCombo();
void rpcSetCombo(const rtl::TStrings* aList);

// Report date ranges and occurrence limits.
void rpcGetDefaultReportsSetting(int& int1, int& int2, int& int3);
void rpcDeleteUserLevelReportsSetting();
void rpcActiveDefaultSetting();
void rpcSetDefaultReportsSetting(const std::string& aString);
void rpcSetIndividualReportSetting(const std::string& aString1, const std::string& aString2);
// An empty reply leaves the three alone and sets msg to "NODEFAULT".
void rpcRetrieveDefaultSetting(int& int1, int& int2, int& int3, std::string& msg);

// Medication and encounter date ranges. An empty piece of the medication range leaves its
// date alone.
void rpcGetRangeForMeds(double& startDt, double& stopDt);
void rpcPutRangeForMeds(const std::string& TheVal);
// Days before and after today for the encounter appointment list: the site's defaults when
// SystemDefaults, else the user's own; 0 for a value that is no number.
void rpcGetRangeForEncs(int& StartDays, int& StopDays, bool SystemDefaults);
void rpcPutRangeForEncs(const std::string& StartDays, const std::string& StopDays);
// The number of days into the future a visit may lie, as the host sends it.
void rpcGetEncFutureDays(std::string& FutureDays);

}  // namespace zelt
