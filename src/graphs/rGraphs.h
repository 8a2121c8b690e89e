// Graphing's server calls: one function per procedure, parameters in the host's order; list
// replies come back as the caller's own copy.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/rtl/Strings.h"

namespace zelt {

using TGraphLines = std::unique_ptr<rtl::TStringList>;

TGraphLines rpcGetGraphSettings();
void rpcSetGraphSettings(const std::string& paramsetting, const std::string& permission);
bool rpcPublicEdit();
TGraphLines rpcGetGraphSizing();
void rpcSetGraphSizing(const rtl::TStrings& values);
TGraphLines rpcGetGraphDateRange(const std::string& reportid);
std::string rpcReportParams(int ien);
TGraphLines rpcGetTypes(const std::string& PatientDFN, const std::string& subtypes);
TGraphLines rpcGetItems(const std::string& typeitem, const std::string& PatientDFN);
TGraphLines rpcGetAllItems(const std::string& PatientDFN);
TGraphLines rpcGetItemData(const std::string& itemdata, const std::string& timestamp, const std::string& PatientDFN);
std::string rpcFastTask(const std::string& PatientDFN, const std::string& oldDFN);
// The caller's list receives every line; ok when at least one came.
void rpcFastItems(const std::string& PatientDFN, rtl::TStrings* allitems, bool& ok);
void rpcFastData(const std::string& PatientDFN, rtl::TStrings* alldata, bool& ok);
void rpcFastLabs(const std::string& PatientDFN, rtl::TStrings* alllabs, bool& ok);
TGraphLines rpcDateItem(double date1, double date2, const std::string& filenum, const std::string& PatientDFN);
TGraphLines rpcClass(const std::string& itemtype);
TGraphLines rpcTaxonomy(bool alltax, const rtl::TStrings& taxonomies);
TGraphLines rpcLookupItems(const std::string& filename, const std::string& startfrom, int direction);
TGraphLines rpcGetTestSpec();
TGraphLines rpcGetViews(const std::string& vtype, std::int64_t user);
// Mixed case only for all names ("1") or one line per component (ext 1): a packed definition
// goes back as the host wrote it.
TGraphLines rpcGetGraphProfiles(const std::string& profiles, const std::string& permission, int ext,
                                std::int64_t user);
void rpcSetGraphProfile(const std::string& paramname, const std::string& permission, const rtl::TStrings& paramvalues);
void rpcDeleteGraphProfile(const std::string& paramname, const std::string& permission);
TGraphLines rpcTestGroups(std::int64_t user);
TGraphLines rpcATestGroup(int testgroup, std::int64_t user);
void rpcDetailDay(rtl::TStrings* Dest, const std::string& PatientDFN, double date1, double date2,
                  const std::string& ATypeItem, bool complete);
TGraphLines rpcDetailSelected(const std::string& PatientDFN, double date1, double date2, const rtl::TStrings& tests,
                              bool complete);
TGraphLines rpcTesting();

}  // namespace zelt
