// The consult request model: the selected request, what the user may do with it, the tab's view of
// the list, a request being edited for resubmission; and the host's consult lines turned into the
// consult list items and the tree lines and nodes the consults tab shows.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/rtl/Component.h"
#include "platform/rtl/Strings.h"

namespace ui {
class TTreeNode;
}  // namespace ui

namespace zelt {

class TQBTreeView;

// One consult as "QBQQCN GET CONSULT" gives it.
struct TConsultRequest {
    int IEN = 0;
    double EntryDate = 0;  // -1 when the host did not find the consult
    int QBFileNumber = 0;
    int PatientLocation = 0;
    int OrderingFacility = 0;
    int ForeignConsultFileNum = 0;
    int ToService = 0;
    int From = 0;
    double RequestDate = 0;
    std::string ConsultProcedure;
    int Urgency = 0;
    int PlaceOfConsult = 0;
    int64_t Attention = 0;
    int QBStatus = 0;
    int LastAction = 0;
    int64_t SendingProvider = 0;
    std::string SendingProviderName;
    std::string Result;
    std::string ModeOfEntry;
    int RequestType = 0;
    std::string InOut;
    std::string Findings;
    int DNXResultNarrative = 0;
    // Made by each load that found the consult.
    std::unique_ptr<rtl::TStringList> DNXDocuments;
    std::unique_ptr<rtl::TStringList> MedResults;
    std::unique_ptr<rtl::TStringList> RequestReason;
    std::string ProvDiagnosis;
    std::string ProvDxCode;
    std::unique_ptr<rtl::TStringList> RequestProcessingActivity;
    double EarliestDate = 0;
};

// The selected consult, refilled at each selection.
extern TConsultRequest ConsultRec;
// Back to zeros, its lists gone.
void ClearConsultRec();

struct TMenuAccessRec {
    int UserLevel = 1;
    bool AllowMedResulting = false;
    bool AllowMedDissociate = false;
    bool AllowResubmit = false;
    int ClinProcFlag = 0;
    bool IsClinicalProcedure = false;
};

// The consults tab's view of the list; the host keeps it per user as
// BeginDate;EndDate;Status;Service;GroupBy;Ascending.
struct TSelectContext {
    bool Changed = false;
    std::string BeginDate;
    std::string EndDate;
    bool Ascending = false;
    std::string Service;
    std::string ServiceName;
    bool ConsultUser = false;
    std::string Status;
    std::string StatusName;
    std::string GroupBy;  // "S" status, "T" type, "V" service, "" none
};

struct TEditResubmitRec {
    bool Changed = false;
    int IEN = 0;
    int OrderableItem = 0;
    std::string RequestType;
    int ToService = 0;
    std::string ToServiceName;
    std::string ConsultProc;
    std::string ConsultProcName;
    int Urgency = 0;
    std::string UrgencyName;
    double EarliestDate = 0;
    std::string Place;
    std::string PlaceName;
    int64_t Attention = 0;
    std::string AttnName;
    std::string InpOutp;
    // The holder's lists; LoadConsultForEdit makes them.
    std::shared_ptr<rtl::TStringList> RequestReason;
    std::string ProvDiagnosis;
    std::string ProvDxCode;
    bool ProvDxCodeInactive = false;
    std::shared_ptr<rtl::TStringList> DenyComments;
    std::shared_ptr<rtl::TStringList> OtherComments;
    std::shared_ptr<rtl::TStringList> NewComments;
};

struct TProvisionalDiagnosis {
    std::string Code;
    std::string Text;
    bool CodeInactive = false;
    std::string Reqd;
    std::string PromptMode;
    std::string PreviousPromptMode;
};

// What a resubmit dialog's controls hold of a request: the procedure's row piece 4 and text, the
// service, category, urgency (piece 3 of its row and its text), earliest date, place, attention
// person (0 for none), the diagnosis field's text and code, the reason and the new comments.
struct TEditedRequest {
    std::string ConsultProc;
    std::string ConsultProcName;
    int ToService = 0;
    std::string ToServiceName;
    std::string InpOutp;
    std::string UrgencyPiece3;
    std::string UrgencyName;
    double EarliestDate = 0;
    std::string Place;
    std::string PlaceName;
    int64_t Attention = 0;
    std::string AttnName;
    std::string DxText;
    std::string DxCode;
    std::vector<std::string> Reason;
    std::vector<std::string> NewComments;
};

// The fields of a cancelled request that the user changed, as the resubmission sends them: only
// those that differ from the loaded request (Old) are set. An attention person taken away sends
// -1, an emptied diagnosis "@"; a diagnosis goes with its text and code whenever either changed.
TEditResubmitRec ResubmitChanges(const TEditResubmitRec& Old, const TEditedRequest& Now);

// A user's short list of titles of one document class and its default, loaded once.
class TConsultTitles : public rtl::TObject {
public:
    int DfltTitle = 0;
    std::string DfltTitleName;
    rtl::TStringList ShortList;
};

class TClinProcTitles : public rtl::TObject {
public:
    int DfltTitle = 0;
    std::string DfltTitleName;
    rtl::TStringList ShortList;
};

// The type text of a request's type letter; Fallback when the letter is none of C, I, M, P, R.
std::string ConsultTypeText(const std::string& TypeLetter, const std::string& ConsultWord,
                            const std::string& Fallback);
// A host consult line as the twelve-piece consult list item.
std::string MakeConsultListItem(const std::string& InputString);
// Date, status, request text and consult number, as a list row or tree node shows them.
std::string MakeConsultListDisplayText(const std::string& InputString);

// Dest receives the tree lines of the consult list items of Source: group lines, the view line,
// then the consults in date order. Context is the view number (1 all ... 6 custom).
void CreateListItemsForConsultTree(rtl::TStrings* Dest, const rtl::TStrings* Source, int Context,
                                   bool Ascending, const std::string& GroupBy);
// Adds under Node (the top level when nullptr) every line whose piece 8 is Parent, and below each
// line marked "+" its own children.
void BuildConsultsTree(TQBTreeView* Tree, const rtl::TStrings* Lines, const std::string& Parent,
                       const TSelectContext& Context, ui::TTreeNode* Node);
void SetNodeImage(ui::TTreeNode* Node, const TSelectContext& Context);

// The rows of a list of consult lines by their consult IEN (piece 1), so that a selected node's
// line is found without walking the list.
class TConsultRows {
public:
    void Assign(const rtl::TStrings* Lines);
    // -1 when no row has the ID.
    int IndexOf(const std::string& ID) const;

private:
    std::unordered_map<std::string, int> FRows;
};

// The consult services as a tree; synonym rows are left out.
void BuildServiceTree(TQBTreeView* Tree, const rtl::TStrings* ServiceList);

// The display text of a consult's document lines, as the consults tab's document tree shows them:
// date, title with its document number, and (unless a medicine result) location and author; the
// tree's own rows show their piece 2.
std::string MakeConsultNoteDisplayText(const std::string& RawText);
// True for a document line (or ID) whose file root marks a medicine result.
bool IsMedResultID(const std::string& DocID);

// Lets the document tree word consult notes and find their consult's order (at start-up).
void RegisterConsultDocTreePart();

}  // namespace zelt
