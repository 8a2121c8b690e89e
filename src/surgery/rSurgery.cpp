#include "surgery/rSurgery.h"

#include <memory>
#include <optional>

#include "broker/QBNet.h"
#include "documents/rDNX.h"
#include "foundation/QBClasses.h"
#include "foundation/QBFn.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"
#include "session/rCore.h"
#include "session/uCore.h"

namespace zelt {

namespace {
std::optional<bool> uShowSurgery;
std::unique_ptr<TSurgeryTitles> uSurgeryTitles;
int64_t uSurgeryTitlesUser = 0;

std::string PatientDFN() { return Patient ? Patient->DFN() : std::string(); }
int64_t UserRUR() { return User ? User->RUR() : 0; }

// A server date as the host takes it: its decimal text, or empty for none.
std::string ServerDate(double Value) { return Value > 0 ? rtl::FloatToStr(Value) : std::string(); }

// The lines sorted by one piece, then reversed.
void SortedReversed(rtl::TStringList* Lines, int PieceNum) {
    SortByPiece(Lines, '^', PieceNum);
    InvertStringList(Lines);
}
}  // namespace

bool ShowSurgeryTab() {
    if (!uShowSurgery) uShowSurgery = sCallV("QBWXV SHOW SURG TAB", {}) == "1";
    return *uShowSurgery;
}

void ResetShowSurgeryTab() { uShowSurgery.reset(); }

TSurgeryTitles* SurgeryTitles() { return uSurgeryTitles.get(); }

void ResetSurgeryTitles() {
    uSurgeryTitles.reset();
    uSurgeryTitlesUser = 0;
}

void LoadSurgeryTitles(const std::string& AClassName) {
    // another user signed on in the same program keeps no list of the last one
    if (uSurgeryTitles && uSurgeryTitles->ClassName == AClassName && uSurgeryTitlesUser == UserRUR()) return;
    uSurgeryTitles.reset();
    const std::string classText = sCallV("DNX IDENTIFY SURGERY CLASS", {AClassName});
    int docClass = 0;
    if (!rtl::TryStrToInt(classText, docClass)) {
        // an unexpected reply is the host's error: shown as one, and the action ends there
        CallLayerInfoBox("An error occurred on the server.\r\n\r\nDNX IDENTIFY SURGERY CLASS: \"" + classText +
                             "\" is not a document class.",
                         "Server Error", 0);
        rtl::Abort();
    }
    auto titles = std::make_unique<TSurgeryTitles>();
    LoadPersonalTitles(docClass, titles->ShortList.get(), titles->DfltTitle, titles->DfltTitleName);
    titles->ClassName = AClassName;
    uSurgeryTitles = std::move(titles);
    uSurgeryTitlesUser = UserRUR();
}

void GetSurgCaseList(rtl::TStrings* Dest, double Early, double Late, int Context, int Max) {
    rtl::TStringList lines;
    tCallV(&lines, "QBWXV LIST", {PatientDFN(), ServerDate(Early), ServerDate(Late), Context, Max});
    Dest->Clear();
    if (lines.Count() == 0) {
        Dest->Add("-1^No Matches");
        return;
    }
    SortedReversed(&lines, 2);
    Dest->Assign(&lines);
}

void LoadSurgReportText(rtl::TStrings* Dest, int64_t IEN) { tCallV(Dest, "DNX GET RECORD TEXT", {IEN}); }

void LoadSurgReportDetail(rtl::TStrings* Dest, int64_t IEN) { tCallV(Dest, "DNX DETAILED DISPLAY", {IEN}); }

TSurgCaseContext GetCurrentSurgCaseContext() {
    const std::string x = sCallV("QBWXV GET SURG CONTEXT", {UserRUR()});
    TSurgCaseContext context;
    context.BeginDate = Piece(x, ';', 1);
    context.EndDate = Piece(x, ';', 2);
    context.Status = Piece(x, ';', 3);
    context.GroupBy = Piece(x, ';', 4);
    context.MaxDocs = rtl::StrToIntDef(Piece(x, ';', 5), 0);
    context.TreeAscending = Piece(x, ';', 6) == "1";
    context.WQBeginDate = context.BeginDate.empty() ? 0 : StrToWQDateTime(context.BeginDate);
    context.WQEndDate = context.EndDate.empty() ? 0 : StrToWQDateTime(context.EndDate);
    context.Changed = true;
    return context;
}

void SaveCurrentSurgCaseContext(const TSurgCaseContext& AContext) {
    const TSurgCaseContext& c = AContext;
    CallV("QBWXV SAVE SURG CONTEXT", {c.BeginDate + ";" + c.EndDate + ";" + c.Status + ";" + c.GroupBy + ";" +
                                          std::to_string(c.MaxDocs) + ";" + (c.TreeAscending ? "1" : "0")});
}

void GetSingleCaseListItemWithDocs(rtl::TStrings* Dest, int64_t NoteIEN) {
    tCallV(Dest, "QBWXV ONECASE", {NoteIEN});
}

bool IsNonORProcedure(int64_t ACaseIEN) { return sCallV("QBWXV IS NON-OR PROCEDURE", {ACaseIEN}) == "1"; }

}  // namespace zelt
