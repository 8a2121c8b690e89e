// The surgery area's server calls: whether the tab shows, the report title cache, the case list
// with its reports, one case, report texts, the saved view and the non-O.R. flag of a case.
#pragma once

#include <string>

#include "platform/rtl/Strings.h"
#include "surgery/uSurgery.h"

namespace zelt {

// The tab's view, as saved on the server and as edited in "List Selected Cases".
struct TSurgCaseContext {
    bool Changed = false;
    std::string OpProc;
    std::string BeginDate;
    double WQBeginDate = 0;
    std::string EndDate;
    double WQEndDate = 0;
    int MaxDocs = 0;
    std::string Status;
    std::string GroupBy;  // "", "D", "P", "S" or "T"
    bool TreeAscending = false;
};

// Whether the site shows the surgery tab: asked of the host once, then kept.
bool ShowSurgeryTab();
// For tests: the next use asks the host again.
void ResetShowSurgeryTab();

// The cache of the class last asked for; nullptr before the first load.
TSurgeryTitles* SurgeryTitles();
// Loads the user's short list of the class unless the cache already holds it. A class number that
// is not a whole number shows the "Server Error" box and ends the action.
void LoadSurgeryTitles(const std::string& AClassName);
// For tests and a new sign-on: the next use asks the host again.
void ResetSurgeryTitles();

// The cases with their reports: "-1^No Matches" when the host has none, else newest first.
void GetSurgCaseList(rtl::TStrings* Dest, double Early, double Late, int Context, int Max);
void LoadSurgReportText(rtl::TStrings* Dest, int64_t IEN);
void LoadSurgReportDetail(rtl::TStrings* Dest, int64_t IEN);
TSurgCaseContext GetCurrentSurgCaseContext();
void SaveCurrentSurgCaseContext(const TSurgCaseContext& AContext);
// The case holding the document, with all its documents.
void GetSingleCaseListItemWithDocs(rtl::TStrings* Dest, int64_t NoteIEN);
bool IsNonORProcedure(int64_t ACaseIEN);

}  // namespace zelt
