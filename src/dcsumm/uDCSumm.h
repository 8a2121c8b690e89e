// Discharge summaries' records: the summary being written, the user's titles and preferences,
// and the display text of discharge-summary lines as the tab's tree and lists show them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/rtl/Component.h"
#include "platform/rtl/Strings.h"

namespace zelt {

// A summary or addendum being created or edited, as loaded for edit or filled by the properties
// dialog. Status: 3 leaves it a draft, 4 sends it to the admissions office; others are not sent.
struct TEditDCSummRec {
    int Title = 0;
    int DocType = 0;
    int Addend = 0;
    int EditIEN = 0;
    double AdmitDateTime = 0;
    double DischargeDateTime = 0;
    std::string TitleName{};
    double DictDateTime = 0;
    int64_t Dictator = 0;
    std::string DictatorName{};
    int64_t Cosigner = 0;
    std::string CosignerName{};
    int64_t Transcriptionist = 0;
    std::string TranscriptionistName{};
    int64_t Attending = 0;
    std::string AttendingName{};
    std::string Urgency{};
    std::string UrgencyName{};
    int Location = 0;
    std::string LocationName{};
    std::string VisitStr{};
    bool NeedCPT = false;
    int Status = 0;
    int64_t LastCosigner = 0;
    std::string LastCosignerName{};
    int IDParent = 0;
    // The text, one entry per line; nothing when the record carries none.
    std::optional<std::vector<std::string>> Lines{};
};

// The user's discharge-summary titles, loaded once per session.
class TDCSummTitles : public rtl::TObject {
public:
    int DfltTitle = 0;
    std::string DfltTitleName{};
    rtl::TStringList ShortList;  // "IEN^name"
};

// The user's preferences for summaries, read once per sign-on; the default cosigner is the
// attending of the patient selected when they were first needed.
class TDCSummPrefs : public rtl::TObject {
public:
    int DfltLoc = 0;
    std::string DfltLocName{};
    bool SortAscending = false;
    bool AskCosigner = false;
    int64_t DfltCosigner = 0;
    std::string DfltCosignerName{};
    int MaxSumms = 0;
};

// Date, title, location, author, status, admission and discharge; the tree's own rows show their
// piece 2. A summary without a discharge shows "Dis: ".
std::string MakeDCSummDisplayText(const std::string& RawText);

// Lets the document tree word discharge summaries (at start-up).
void RegisterDCSummDocTreePart();

}  // namespace zelt
