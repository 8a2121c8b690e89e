// Server calls of consult requests: the list and one request, its texts and results, services,
// the tracking actions, edit and resubmit, the saved view and the SF 513 form.
#pragma once

#include <cstdint>
#include <string>

#include "consults/uConsults.h"
#include "platform/rtl/Strings.h"

namespace zelt {

struct TEditNoteRec;

// Dest: the patient's consult list items, or the one line "-1^No Matches". A date of 0 or less is
// sent empty.
void GetConsultsList(rtl::TStrings* Dest, double Early, double Late, const std::string& Service,
                     const std::string& Status, bool SortAscending);
// The consult list item of one consult.
std::string FindConsult(int ConsultIEN);
// Fills ConsultRec; EntryDate -1 when the host does not know the consult.
void GetConsultRec(int ConsultIEN);
void DisplayResults(rtl::TStrings* Dest, int ConsultIEN);
TMenuAccessRec GetActionMenuLevel(int ConsultIEN);
std::string ConsultCanBeResubmitted(int ConsultIEN);
rtl::TStrings& SubSetOfStatus();
rtl::TStrings& SubSetOfUrgencies(int ConsultIEN);
// True when the user (RUR) is one of the service's users.
bool ConsultServiceUser(int ServiceIEN, int64_t RUR);
std::string GetServiceUserLevel(int ServiceIEN);
rtl::TStrings& LoadServiceList(int Purpose);
rtl::TStrings& LoadServiceList(bool ShowSynonyms, int StartService, int Purpose, int ConsultIEN = -1);
rtl::TStrings& GetProcedureServices(int ProcIEN);

// The order ID of a consult request.
std::string GetConsultOrderIEN(int ConsultIEN);
// The consult service of a consult orderable item; "-1" when the service is inactive.
std::string GetServiceIEN(const std::string& ORIEN);
// The procedure of a procedure orderable item.
std::string GetProcedureIEN(const std::string& ORIEN);
std::string IsProstheticsService(int64_t ServiceIEN);
void GetProvDxMode(TProvisionalDiagnosis& ProvDx, const std::string& ServiceIEN);
rtl::TStrings& GetDefaultReasonForRequest(const std::string& Service, bool Resolve);
std::string ReasonForRequestEditable(const std::string& Service);
rtl::TStrings& GetServicePrerequisites(const std::string& Service);
// Asks the host only when OrderIEN is not the one asked last.
std::string ConsultMessage(int OrderIEN);
rtl::TStrings& ODForConsults();
rtl::TStrings& ODForProcedures();
std::string GetNewDialog(const std::string& OrderType);

// The SF 513 form: as text to show, to a host device, or laid out for a local printer.
rtl::TStrings& ShowSF513(int ConsultIEN);
void PrintSF513ToDevice(int ConsultIEN, const std::string& Device, const std::string& ChartCopy,
                        std::string& ErrMsg);
rtl::TStrings& GetFormattedSF513(int ConsultIEN, const std::string& ChartCopy);

rtl::TStrings& GetAssignableMedResults(int ConsultIEN);
rtl::TStrings& GetRemovableMedResults(int ConsultIEN);
rtl::TStrings& GetDetailedMedicineResults(const std::string& ResultID);
void AttachMedicineResult(int ConsultIEN, const std::string& ResultID, double DateTime, int64_t ResponsiblePerson,
                          const std::string& AlertTo);
void RemoveMedicineResult(int ConsultIEN, const std::string& ResultID, double DateTime, int64_t ResponsiblePerson);

TEditResubmitRec LoadConsultForEdit(int ConsultIEN);
// "0" when the host took the resubmission; otherwise its reply, whose piece 2 says why not.
std::string ResubmitConsult(const TEditResubmitRec& EditResubmitRec);
// The list parameter ResubmitConsult sends.
std::vector<std::pair<std::string, std::string>> ResubmitList(const TEditResubmitRec& Rec);

TSelectContext GetCurrentContext();
void SaveCurrentContext(const TSelectContext& Context);
// The saved context string BeginDate;EndDate;Status;Service;GroupBy;Ascending.
std::string ContextString(const TSelectContext& Context);
TEditNoteRec GetSavedCPFields(int64_t NoteIEN);
// What a clinical procedure note lacks before it may be saved or signed, one line each in ErrMsg:
// its author, the cosigner its title asks for, and (results to interpret, not an addendum) the
// procedure's summary code and date/time. False, with ErrMsg empty, for any other request.
bool LacksClinProcFields(const TEditNoteRec& ANote, const TMenuAccessRec& AMenuAccessRec, std::string& ErrMsg);
// The same of a note's saved fields, when the note answers a clinical procedure request under a
// clinical procedure title.
bool LacksClinProcFieldsForSignature(int64_t NoteIEN, std::string& ErrMsg);

// Tracking actions: Dest gets the reply; no line, or a piece 1 below 1, means done, else piece 2
// says why not.
void ReceiveConsult(rtl::TStrings* Dest, int IEN, int64_t ReceivedBy, double RcptDate, const rtl::TStrings* Comments);
void ScheduleConsult(rtl::TStrings* Dest, int IEN, int64_t ScheduledBy, double SchdDate, int Alert,
                     const std::string& AlertTo, const rtl::TStrings* Comments);
void DenyConsult(rtl::TStrings* Dest, int IEN, int64_t DeniedBy, double DenialDate, const rtl::TStrings* Comments);
void DiscontinueConsult(rtl::TStrings* Dest, int IEN, int64_t DiscontinuedBy, double DiscontinueDate,
                        const rtl::TStrings* Comments);
void ForwardConsult(rtl::TStrings* Dest, int IEN, int ToService, int64_t Forwarder, int64_t AttentionOf,
                    int Urgency, double ActionDate, const rtl::TStrings* Comments);
void AddComment(rtl::TStrings* Dest, int IEN, const rtl::TStrings* Comments, double ActionDate, int Alert,
                const std::string& AlertTo);
void AdminComplete(rtl::TStrings* Dest, int IEN, const std::string& SigFindingsFlag, const rtl::TStrings* Comments,
                   int64_t RespProv, double ActionDate, int Alert, const std::string& AlertTo);
void SigFindings(rtl::TStrings* Dest, int IEN, const std::string& SigFindingsFlag, const rtl::TStrings* Comments,
                 double ActionDate, int Alert, const std::string& AlertTo);

// Back to the state at start: no cached order message.
void ResetConsultCalls();

// Lets the session's change list find a consult's order (at start-up).
void RegisterConsultChangeOwner();

}  // namespace zelt
