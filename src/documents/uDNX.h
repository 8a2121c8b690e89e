// The records every document editor shares (a document being edited, the answers of create, sign
// and delete, the view of a document list), the user's titles and preferences, and the display
// text of a document list line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/rtl/Component.h"
#include "platform/rtl/Strings.h"

namespace zelt {

// A document being created or edited, as loaded for edit or filled by the properties dialog.
struct TEditNoteRec {
    int DocType = 0;
    bool IsNewNote = false;
    int Title = 0;
    std::string TitleName{};
    double DateTime = 0;
    int64_t Author = 0;
    std::string AuthorName{};
    int64_t Cosigner = 0;
    std::string CosignerName{};
    std::string Subject{};
    int Location = 0;
    std::string LocationName{};
    double VisitDate = 0;
    std::string PkgRef{};
    int PkgIEN = 0;
    std::string PkgPtr{};
    bool NeedCPT = false;
    int Addend = 0;
    int64_t LastCosigner = 0;
    std::string LastCosignerName{};
    int IDParent = 0;
    int ClinProcSummCode = 0;
    double ClinProcDateTime = 0;
    // The text, one entry per line; nothing when the record carries no text (a create then sends
    // none). The editors copy their lines in when they save.
    std::optional<std::vector<std::string>> Lines{};
    int PRF_IEN = 0;
    std::string ActionIEN{};
};

struct TCreatedDoc {
    int IEN = 0;
    std::string ErrorText{};
};

struct TActionRec {
    bool Success = false;
    std::string Reason{};
};

// The view of one tab's document list: which documents, their order, grouping and search.
struct TDNXContext {
    bool Changed = false;
    std::string BeginDate{};
    std::string EndDate{};
    double WQBeginDate = 0;
    double WQEndDate = 0;
    std::string Status{};
    int64_t Author = 0;
    int MaxDocs = 0;
    bool ShowSubject = false;
    std::string SortBy{};
    bool ListAscending = false;
    std::string GroupBy{};
    bool TreeAscending = false;
    std::string SearchField{};
    std::string KeyWord{};
    bool Filtered = false;
    std::string SearchString{};  // the full-text search; not part of the stored view
};

// The view in its stored form: twelve pieces separated by ";".
std::string DNXContextToStoredText(const TDNXContext& AContext);
// The stored form read back; the resolved dates are left at 0 for the caller to resolve, so a
// relative range stays relative.
TDNXContext DNXContextFromStoredText(const std::string& StoredText);

// The user's progress-note titles, loaded once per session.
class TNoteTitles : public rtl::TObject {
public:
    int DfltTitle = 0;
    std::string DfltTitleName{};
    rtl::TStringList ShortList;  // "IEN^name" in the server's order
};

// The user's document preferences, loaded once per session.
class TDNXPrefs : public rtl::TObject {
public:
    int DfltLoc = 0;
    std::string DfltLocName{};
    bool SortAscending = false;
    std::string SortBy{};
    bool AskNoteSubject = false;
    bool AskCosigner = false;
    int64_t DfltCosigner = 0;
    std::string DfltCosignerName{};
    int MaxNotes = 0;
};

// A WQ date-time text of a list line as a value, 0 when it is none (a line may carry anything).
double ListDateTime(const std::string& Text);
// The text a document list line shows in lists and trees.
std::string MakeNoteDisplayText(const std::string& RawText);
// The text a line of the consults tab's consult list shows.
std::string MakeConsultDisplayText(const std::string& RawText);

// Shown around the error text when saving an edited document's text fails.
inline constexpr const char* TX_SAVE_ERROR1 =
    "An error was encountered while trying to save the note you are editing.\r\n\r\n    Error:  ";
inline constexpr const char* TX_SAVE_ERROR2 =
    "\r\n\r\nPlease try again now using CTRL-SHIFT-S, or 'Save without signature'.\r\n"
    "These actions will improve the likelihood that no text will be lost.\r\n\r\n"
    "If problems continue, or network connectivity is lost, please copy all of your text to\r\n"
    "the clipboard and paste it into a word processor or text editor before continuing or before closing ZELT.";
inline constexpr const char* TC_SAVE_ERROR = "Error saving note text";

}  // namespace zelt
