// The laboratory's server calls: pages of tests, specimens and group owners, the personal test
// groups, the specimen defaults, the data of the lab views and their remote-site forms, lab
// printing and the two availability checks. Every result is the caller's own copy.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/rtl/Strings.h"
#include "reports/rReports.h"   // UseRadioButtons, which both tabs ask

namespace zelt {

using TLabLines = std::unique_ptr<rtl::TStringList>;

// One page of a long list (IEN^name, mixed case) from StartFrom in Direction (1 or -1).
TLabLines AtomicTests(const std::string& StartFrom, int Direction);
TLabLines Specimens(const std::string& StartFrom, int Direction);
TLabLines AllTests(const std::string& StartFrom, int Direction);
TLabLines ChemTest(const std::string& StartFrom, int Direction);
TLabLines Users(const std::string& StartFrom, int Direction);

// The user's groups (number^name), a group's tests, a test's member tests; mixed case.
TLabLines TestGroups(std::int64_t AUser);
TLabLines ATestGroup(int ATestGroup, std::int64_t AUser);
TLabLines ATest(int ATest);
// The signed-on user's groups: a new one, its tests replaced, or it deleted.
void UTGAdd(const rtl::TStrings& ATests);
void UTGReplace(const rtl::TStrings& ATests, int ATestGroup);
void UTGDelete(int ATestGroup);

struct TSpecimenDefaults {
    std::string Blood, Urine, Serum, Plasma;
};
TSpecimenDefaults SpecimenDefaults();

// The lab views' data through the procedure the view's definition names; a definition without
// one gives the two lines that say so, and no call is made. End is the later date.
void Cumulative(rtl::TStrings* Dest, const std::string& DFN, int DaysBack, double End, double Start,
                const std::string& RPC);
void Interim(rtl::TStrings* Dest, const std::string& DFN, const std::string& RPC, double Start, double End);
void Micro(rtl::TStrings* Dest, const std::string& DFN, const std::string& RPC, double Start, double End);
void Reports(rtl::TStrings* Dest, const std::string& DFN, const std::string& ReportID, const std::string& Third,
             const std::string& Fourth, const std::string& Fifth, double End, double Start, const std::string& RPC);

TLabLines InterimSelect(const std::string& DFN, const rtl::TStrings& Tests, double Start, double End);
TLabLines InterimGrid(const std::string& DFN, int Direction, int Format, double ADate);
TLabLines Worksheet(const std::string& DFN, const std::string& Spec, const rtl::TStrings& Tests, double Start,
                    double End);
TLabLines GetChart(const std::string& DFN, const std::string& Spec, const std::string& Test, double Start,
                   double End);
void GetNewestOldest(const std::string& DFN, std::string& Newest, std::string& Oldest);
TLabLines TestInfo(const std::string& Test);

// The views asked of another facility.
void RemoteLabCumulative(rtl::TStrings* Dest, const std::string& DFN, int DaysBack, const std::string& RemoteRPC,
                         const std::string& Site, double End, double Start);
void RemoteLabInterim(rtl::TStrings* Dest, const std::string& DFN, const std::string& Site,
                      const std::string& RemoteRPC, double Start, double End);
void RemoteLabMicro(rtl::TStrings* Dest, const std::string& DFN, const std::string& Site,
                    const std::string& RemoteRPC, double Start, double End);
void RemoteLabReports(rtl::TStrings* Dest, const std::string& DFN, const std::string& ReportID,
                      const std::string& RemoteRPC, const std::string& Site, const std::string& Third,
                      const std::string& Fourth, const std::string& Fifth, double Start, double End);
void RemoteLab(rtl::TStrings* Dest, const std::string& DFN, const std::string& ReportID, const std::string& RemoteRPC,
               const std::string& Site, const std::string& Third, const std::string& Fourth,
               const std::string& Fifth, double Start, double End);

// The site's line "site^handle^start^end" for a finished remote query, or none (empty list).
void RemoteLabHandle(rtl::TStrings* Dest, const std::string& RemoteQuery, const std::string& RemoteSiteID);
// Prints on a host device; ErrMsg gets the host's words when it refused, or says the print was
// not confirmed or that the remote site's data were never retrieved (nothing is sent then).
void PrintLabsToDevice(const std::string& Report, int DaysBack, const std::string& DFN,
                       const std::string& RemoteQuery, const std::string& RemoteSiteID, double End, double Start,
                       std::string& ErrMsg, const rtl::TStrings& Tests, const std::string& Device);
// The host's pages for this workstation's printer. A remote site whose data were never retrieved
// gets, without a call, the one line "1^why" that a host's refusal would be.
TLabLines GetFormattedLabReport(const std::string& Report, int DaysBack, const std::string& DFN,
                                const std::string& RemoteQuery, const std::string& RemoteSiteID, double End,
                                double Start, const rtl::TStrings& Tests);

// Whether the host has the lab package's patch for this program; asked once in a session.
bool LabPatchInstalled();
// Forgets the answer (a new session, tests).
void ResetLabPatchCheck();

}  // namespace zelt
