// The consult server calls against the in-process host: the list and its filters, one request
// with its documents and medicine results, the tracking actions' refusals and effects, resubmission,
// the saved view, service users, the cached order message and the SF 513 texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "ConsultsFixture.h"
#include "consults/rConsultNotes.h"
#include "consults/rConsults.h"
#include "consults/uConsults.h"
#include "documents/uDNX.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "session/uCore.h"

using namespace zelt;
using zelt::test::AsLines;
using zelt::test::Lines;

namespace {

// Runs the consult client calls against the in-process host and checks each outcome from up to
// three sides: the value or list the call hands back, the rows it leaves in the host's tables
// (Query), and the call text that went out (Sent, SentNames). The session in these tests is user
// 1201 with patient 100008, unless a test switches the patient. GetConsultRec returns nothing and
// fills the shared ConsultRec, so a test reads that record before loading the next request.
// Several tests build on their own earlier steps, so the order of calls inside a test matters.
class ConsultCalls : public zelt::test::ConsultsTest {
protected:
    // Piece 1 of each line, in order.
    static Lines IENs(const rtl::TStrings& List) {
        Lines ids;
        for (int i = 0; i < List.Count(); ++i) ids.push_back(Piece(List[i], '^', 1));
        return ids;
    }
    // Fixed rather than taken from the clock, because a test below matches the sent text
    // "3261228.1" literally.
    static constexpr double Today = 3261228.1;
    // Compares the call's name alone, without its parameters, so two calls for different orders
    // count as 2. The cast lets the result be compared with unsigned literals such as 1u.
    size_t CountOf(const std::string& Name) const {
        const Lines names = SentNames();
        return static_cast<size_t>(std::count(names.begin(), names.end(), Name));
    }
};

TEST_F(ConsultCalls, TheListFiltersByStatusServiceAndDate) {
    struct Case {
        const char* Service;
        const char* Status;
        double Early;
        Lines Want;  // newest first
    };
    // Each row changes one filter against the unfiltered first row. Status takes a comma-separated
    // list of codes: "5,6" keeps the first five requests of the ten and "9" keeps 905 alone.
    const Case cases[] = {
        {"", "", 0, {"901", "910", "903", "909", "911", "904", "905", "907", "906", "908"}},
        {"", "5,6", 0, {"901", "910", "903", "909", "911"}},
        {"", "9", -1, {"905"}},
        // the grouper takes in its subservices
        {"10", "", 0, {"901", "910", "903", "909", "904", "905"}},
        {"11", "", 0, {"903"}},
    };
    for (const Case& c : cases) {
        // A new list for each case keeps the result independent of whether GetConsultsList empties
        // the list it is given.
        rtl::TStringList list;
        GetConsultsList(&list, c.Early, 0, c.Service, c.Status, false);
        EXPECT_EQ(IENs(list), c.Want) << "service " << c.Service << " status " << c.Status;
    }
    // a date of 0 or less goes empty
    const Lines sent = Sent();
    // The third case is the one that sends this: patient 100008, an Early of -1 and a Late of 0
    // both sent as nothing, no service, then status 9. A date sent as -1 or 0 would break the
    // match.
    EXPECT_NE(std::find(sent.begin(), sent.end(), "QBQQCN LIST(100008,,,,9)"), sent.end());
    // ascending reverses the order
    rtl::TStringList ascending;
    GetConsultsList(&ascending, 0, 0, "11", "", true);
    EXPECT_EQ(IENs(ascending), (Lines{"903"}));
}

TEST_F(ConsultCalls, AListItemCarriesTypeStatusAndService) {
    rtl::TStringList list;
    GetConsultsList(&list, 0, 0, "", "", false);
    std::map<std::string, std::string> byIEN;
    for (int i = 0; i < list.Count(); ++i) byIEN[Piece(list[i], '^', 1)] = list[i];
    struct Case {
        const char* IEN;
        const char* Status;
        const char* Type;
        const char* Service;
    };
    const Case cases[] = {{"901", "(a)", "Consult", "CARDIOLOGY"},
                          {"904", "(s)", "Consult - Interfacility", "PULMONARY"},
                          {"905", "(pr)", "Procedure", "CARDIOLOGY"},
                          {"906", "(c)", "Consult", "DERMATOLOGY"},
                          {"907", "(x)", "Consult", "PHYSICAL THERAPY"},
                          {"908", "(dc)", "Consult", "PROSTHETICS REQUEST"},
                          {"909", "(a)", "Procedure - Interfacility", "CARDIOLOGY"}};
    for (const Case& c : cases) {
        // operator[] yields an empty string for a request that is not in the list, so a missing
        // one shows up as failed piece comparisons under its IEN instead of a crash.
        const std::string& item = byIEN[c.IEN];
        EXPECT_EQ(Piece(item, '^', 3), c.Status) << c.IEN;
        EXPECT_EQ(Piece(item, '^', 9), c.Type) << c.IEN;
        EXPECT_EQ(Piece(item, '^', 10), c.Service) << c.IEN;
        EXPECT_EQ(Piece(item, '^', 5), std::string("Consult #: ") + c.IEN);
    }
    // Piece 6 ties the request to its order; 5007 is the number the order message test passes to
    // ConsultMessage.
    EXPECT_EQ(Piece(byIEN["901"], '^', 6), "5007");
}

TEST_F(ConsultCalls, APatientWithoutRequestsGetsNoMatches) {
    // GetConsultsList takes no patient parameter and sends the current patient's DFN, so the
    // switch has to come before the call.
    Patient->SetDFN("100001");
    rtl::TStringList list;
    GetConsultsList(&list, 0, 0, "", "", false);
    // No match is one line with -1 in piece 1, not an empty list. Code that walks the list has to
    // test for that before it takes piece 1 as a request's IEN.
    EXPECT_EQ(AsLines(list), (Lines{"-1^No Matches"}));
}

TEST_F(ConsultCalls, ARequestSplitsItsDocumentsFromItsMedicineResults) {
    GetConsultRec(905);
    EXPECT_EQ(ConsultRec.IEN, 905);
    EXPECT_GT(ConsultRec.EntryDate, 0);
    EXPECT_EQ(ConsultRec.ToService, 1);
    EXPECT_EQ(ConsultRec.QBStatus, 9);
    EXPECT_EQ(ConsultRec.ConsultProcedure, "1;ECHOCARDIOGRAM");
    EXPECT_EQ(ConsultRec.SendingProvider, 1201);
    EXPECT_EQ(ConsultRec.Findings, "N");
    // Both lists are expected to exist even when one has no lines. ASSERT ends the test here,
    // since the next lines dereference them.
    ASSERT_TRUE(ConsultRec.DNXDocuments && ConsultRec.MedResults);
    EXPECT_EQ(ConsultRec.DNXDocuments->Count(), 0);
    ASSERT_EQ(ConsultRec.MedResults->Count(), 1);
    EXPECT_EQ(Piece((*ConsultRec.MedResults)[0], '^', 1), "7101;WKZQ(691.5,");

    // Loading a second request into the same ConsultRec also shows that nothing is carried over:
    // 905 left one medicine result behind, and 901 must end with none.
    GetConsultRec(901);
    ASSERT_TRUE(ConsultRec.DNXDocuments);
    // The part after the semicolon tells the two kinds apart: "4720;DNX(8925," is a document and
    // "7101;WKZQ(691.5," a medicine result.
    EXPECT_EQ(IENs(*ConsultRec.DNXDocuments), (Lines{"4720;DNX(8925,", "4002;DNX(8925,"}));
    EXPECT_EQ(ConsultRec.MedResults->Count(), 0);
    EXPECT_EQ(ConsultRec.Attention, 1210);
}

TEST_F(ConsultCalls, AnUnknownRequestIsClearedWithEntryDateMinusOne) {
    // A known request is loaded first so that there is something to clear. Without it, the zero
    // service and the null document list below could simply be the record's initial values.
    GetConsultRec(905);
    GetConsultRec(999);
    EXPECT_EQ(ConsultRec.IEN, 999);
    EXPECT_EQ(ConsultRec.EntryDate, -1);
    EXPECT_EQ(ConsultRec.ToService, 0);
    // The list pointer itself is null for an unknown request, so EntryDate or the pointer has to
    // be checked before the documents are read.
    EXPECT_FALSE(ConsultRec.DNXDocuments);
}

TEST_F(ConsultCalls, TheDetailResultsAndMedicineResultAreTheRequestsOwn) {
    rtl::TStringList detail;
    LoadConsultDetail(&detail, 904);
    const Lines lines = AsLines(detail);
    // Looks for the text anywhere in any line, so the checks do not depend on the layout or line
    // order of the detail text.
    auto has = [&lines](const std::string& text) {
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
    };
    EXPECT_TRUE(has("PULMONARY"));
    EXPECT_TRUE(has("WITHIN 1 WEEK"));
    EXPECT_TRUE(has("Nodule on chest film"));
    EXPECT_TRUE(has("This is an inter-facility consult request."));
    EXPECT_TRUE(has("Clinic at the regional centre next week."));
    rtl::TStringList results;
    DisplayResults(&results, 901);
    EXPECT_NE(AsLines(results).front().find("CARDIOLOGY CONSULT NOTE"), std::string::npos);
    const Lines echo = AsLines(GetDetailedMedicineResults("7101;WKZQ(691.5,"));
    ASSERT_FALSE(echo.empty());
    EXPECT_EQ(echo.front(), "ECHOCARDIOGRAM (preliminary)");
}

TEST_F(ConsultCalls, TrackingActionsChangeStatusAndActivityOrSayWhyNot) {
    rtl::TStringList comments, reply;
    comments.Add("Seen in clinic.");
    ReceiveConsult(&reply, 903, 1201, Today, &comments);
    ASSERT_EQ(reply.Count(), 1);
    // Piece 1 of a tracking reply is "0" when the action was taken and "1" when it was refused,
    // with the reason in piece 2.
    EXPECT_EQ(Piece(reply[0], '^', 1), "0");
    EXPECT_EQ(Query("SELECT status FROM consult WHERE ien = 903"), "ACTIVE");
    EXPECT_EQ(Query("SELECT comment FROM consult_activity WHERE consult_ien = 903 AND action = 'RECEIVED'"),
              "Seen in clinic.");
    // a request already received cannot be received again
    ReceiveConsult(&reply, 903, 1201, Today, &comments);
    EXPECT_EQ(Piece(reply[0], '^', 1), "1");
    EXPECT_FALSE(Piece(reply[0], '^', 2).empty());
    // denial and discontinuation are one call with their own code
    DenyConsult(&reply, 911, 1201, Today, &comments);
    EXPECT_EQ(Query("SELECT status FROM consult WHERE ien = 911"), "CANCELLED");
    DiscontinueConsult(&reply, 908, 1201, Today, &comments);
    EXPECT_EQ(Piece(reply[0], '^', 1), "1") << "a discontinued request takes no action";
    const Lines sent = Sent();
    // Finds the text at position 0, that is, a line that starts with it. It pins the denial of 911
    // as a DISCONTINUE call with code DY and leaves the parameters after the code open.
    EXPECT_NE(std::find_if(sent.begin(), sent.end(),
                           [](const std::string& s) { return s.rfind("QBQQCN DISCONTINUE(911,1201,3261228.1,DY,", 0) == 0; }),
              sent.end());
    // forwarding moves the request to the other service, not to a grouper
    ForwardConsult(&reply, 909, 10, 1201, 0, 1, Today, &comments);
    // Service 10 is the grouper, so this is refused and 909 stays where it was. The same request
    // can then be forwarded to 12, which the query below shows to be PULMONARY.
    EXPECT_EQ(Piece(reply[0], '^', 1), "1");
    ForwardConsult(&reply, 909, 12, 1201, 0, 1, Today, &comments);
    EXPECT_EQ(Piece(reply[0], '^', 1), "0");
    EXPECT_EQ(Query("SELECT service FROM consult WHERE ien = 909"), "PULMONARY");
}

TEST_F(ConsultCalls, AResubmissionTheHostRefusesIsNotTakenForOne) {
    TEditResubmitRec rec = LoadConsultForEdit(901);
    // LoadConsultForEdit supplies the string lists, so they can be added to directly. A
    // TEditResubmitRec built by hand needs its RequestReason allocated first, as the list test
    // below does.
    rec.NewComments->Add("Please see again.");
    const std::string refused = ResubmitConsult(rec);
    EXPECT_EQ(Piece(refused, '^', 1), "1");
    EXPECT_EQ(Piece(refused, '^', 2), "Only a cancelled request may be resubmitted.");
    EXPECT_EQ(Query("SELECT status FROM consult WHERE ien = 901"), "ACTIVE");
    TEditResubmitRec cancelled = LoadConsultForEdit(907);
    // The loaded reason already holds the stored text, so Add extends it. The host ends up with
    // the old line, a line feed and the new line, not with the new line in place of the old.
    cancelled.RequestReason->Add("Mobility review after discharge.");
    EXPECT_EQ(ResubmitConsult(cancelled), "0");
    EXPECT_EQ(Query("SELECT status FROM consult WHERE ien = 907"), "PENDING");
    EXPECT_EQ(Query("SELECT reason FROM consult WHERE ien = 907"),
              "Mobility after the pneumonia admission.\nMobility review after discharge.");
}

TEST_F(ConsultCalls, TheResubmissionListSendsEachFieldOnlyWhenSet) {
    TEditResubmitRec rec;
    rec.ToService = 3;
    // Attention has three cases: -1 asks for deletion and goes out as "@", 0 means unchanged and
    // sends no entry (see the second half), and another value is a person's IEN, like the 1210
    // read from request 901.
    rec.Attention = -1;
    rec.EarliestDate = 3261230;
    rec.RequestReason = std::make_shared<rtl::TStringList>();
    rec.RequestReason->Add("first");
    rec.RequestReason->Add("second");
    using List = std::vector<std::pair<std::string, std::string>>;
    // The keys are fixed per field, not a running number, so unset fields leave gaps: 1, 5, 9, 11.
    // The reason's header stands under 9 and its text lines under 9,1 and 9,2.
    EXPECT_EQ(ResubmitList(rec), (List{{"1", "KJYQSS^3"},
                                       {"5", "KJYQATN^@"},
                                       {"9", "KJYQRFQ^20"},
                                       {"9,1", "first"},
                                       {"9,2", "second"},
                                       {"11", "KJYQERDT^3261230"}}));
    // Starting again from an empty record drops the service, date and reason set above. With
    // Attention 0 and no reason list, the diagnosis entry is the single one left, its text and
    // code joined in one value.
    rec = TEditResubmitRec();
    rec.Attention = 0;
    rec.ProvDiagnosis = "Chest pain";
    rec.ProvDxCode = "R07.9";
    EXPECT_EQ(ResubmitList(rec), (List{{"8", "KJYQDIAG^Chest pain^R07.9"}}));
}

TEST_F(ConsultCalls, TheSavedViewIsTheUsersOwnAndSavedWhole) {
    TSelectContext context = GetCurrentContext();
    EXPECT_TRUE(context.Changed);
    EXPECT_EQ(context.GroupBy, "S");
    EXPECT_FALSE(context.Ascending);
    context.Status = "5,6";
    context.Service = "1";
    context.GroupBy = "V";
    context.Ascending = true;
    SaveCurrentContext(context);
    // The view is stored as one string of six pieces. The first two stay empty because nothing was
    // set for them, and ";" separates the pieces so that the status list "5,6" can keep its comma
    // inside one piece.
    EXPECT_EQ(Query("SELECT context FROM consult_view WHERE user_ien = 1201"), ";;5,6;1;V;1");
    const TSelectContext again = GetCurrentContext();
    EXPECT_EQ(again.Status, "5,6");
    EXPECT_EQ(again.Service, "1");
    EXPECT_TRUE(again.Ascending);
}

TEST_F(ConsultCalls, ServiceUsersComeFromTheServicesUserIndex) {
    EXPECT_TRUE(ConsultServiceUser(1, 1201));
    EXPECT_FALSE(ConsultServiceUser(2, 1201));
    // 12010 begins with the digits of 1201, who is a user of service 1. The answer must come from
    // comparing whole numbers, not from a match on the leading digits.
    EXPECT_FALSE(ConsultServiceUser(1, 12010));
    const Lines sent = Sent();
    // front() is the first call recorded, so ConsultServiceUser(1, 1201) has to remain the first
    // call of this test.
    EXPECT_EQ(sent.front(), "QBWU GENERIC(,1,^KJY(123.5,1,123.3,\"B\"))");
    const TMenuAccessRec access = GetActionMenuLevel(905);
    EXPECT_EQ(access.UserLevel, 2);
    EXPECT_TRUE(access.AllowMedResulting);
    EXPECT_FALSE(access.AllowResubmit);
    EXPECT_FALSE(access.IsClinicalProcedure);
    EXPECT_TRUE(GetActionMenuLevel(910).IsClinicalProcedure);
    // the demo's clinical procedure requests stand in every state
    for (const auto& [request, state] : {std::pair{913, 1}, {914, 2}, {910, 3}, {915, 4}})
        EXPECT_EQ(GetActionMenuLevel(request).ClinProcFlag, state) << request;
    EXPECT_TRUE(GetActionMenuLevel(907).AllowResubmit);
    EXPECT_EQ(IsProstheticsService(14), "1");
    EXPECT_EQ(IsProstheticsService(1), "0");
}

TEST_F(ConsultCalls, WhatAClinicalProcedureNoteLacks) {
    struct Case {
        const char* Name;
        int Flag;            // the request's clinical procedure state, 0 another request
        bool Addendum;
        bool Author;
        bool Cosigner;       // the title asks for one and none is set
        int Code;
        double Date;
        const char* Lacks;   // the lines in order: A author, C cosigner, F the procedure's fields
    };
    const char* author = "An author must be entered for the note.";
    const char* cosigner = "A cosigner must be identified.";
    const char* fields = "A procedure summary code and valid date/time for the procedure must be entered.";
    // State 3 is the one in this table that demands a code and a date. In state 1 both may be 0,
    // and in state 0 not even a missing author or cosigner is reported.
    const Case cases[] = {
        {"another request lacks nothing", 0, false, false, true, 0, 0, ""},
        {"results to interpret, all given", 3, false, true, false, 2, Today, ""},
        {"results to interpret, no code", 3, false, true, false, 0, Today, "F"},
        {"results to interpret, no date", 3, false, true, false, 1, 0, "F"},
        {"an addendum needs no code", 3, true, true, false, 0, 0, ""},
        {"no results to interpret", 1, false, true, false, 0, 0, ""},
        {"no author and no cosigner", 1, false, false, true, 0, 0, "AC"},
        {"everything lacking", 3, false, false, true, 0, 0, "ACF"},
    };
    for (const Case& c : cases) {
        // Scripts the host's cosignature reply anew for each case, so the reply of the case before
        // does not carry over.
        Answer("DNX REQUIRES COSIGNATURE", {c.Cosigner ? "1" : "0"});
        TEditNoteRec note;
        note.Title = 1013;
        note.DocType = c.Addendum ? 81 : 1013;
        note.Addend = c.Addendum ? 4002 : 0;
        note.Author = c.Author ? 1201 : 0;
        note.DateTime = Today;
        note.ClinProcSummCode = c.Code;
        note.ClinProcDateTime = c.Date;
        TMenuAccessRec access;
        access.ClinProcFlag = c.Flag;
        access.IsClinicalProcedure = c.Flag > 0;
        // Starts with text so that the cases lacking nothing prove the function empties its output
        // as well as returning false.
        std::string lacks = "left over";
        std::string want;
        // Turns the letters into the expected message: "AC" becomes the author line, CR LF, then
        // the cosigner line, and "" stays empty, which also makes the expected return value false.
        for (const char* k = c.Lacks; *k; ++k)
            want += (want.empty() ? "" : "\r\n") + std::string(*k == 'A' ? author : *k == 'C' ? cosigner : fields);
        EXPECT_EQ(LacksClinProcFields(note, access, lacks), !want.empty()) << c.Name;
        EXPECT_EQ(lacks, want) << c.Name;
    }
}

TEST_F(ConsultCalls, ASignatureAsksForTheSavedFieldsOfAProcedureNoteOnly) {
    // Makes document 4002 a note of request 910, which is in clinical procedure state 3, with
    // neither code nor date. The signature check is given just the document's IEN, so the fields
    // have to be in the host before the call.
    FHost.DataStore().Execute(
        "UPDATE document SET title_ien = 1013, clinproc_code = 0, clinproc_at = NULL, consult_ien = 910 "
        "WHERE ien = 4002");
    std::string lacks;
    EXPECT_TRUE(LacksClinProcFieldsForSignature(4002, lacks));
    EXPECT_EQ(lacks, "A procedure summary code and valid date/time for the procedure must be entered.");
    FHost.DataStore().Execute("UPDATE document SET clinproc_code = 3, clinproc_at = datetime('now', '-1 day') WHERE ien = 4002");
    EXPECT_FALSE(LacksClinProcFieldsForSignature(4002, lacks));
    // a consult note, or a note of a consult request, is none of its business
    FHost.DataStore().Execute("UPDATE document SET clinproc_code = 0, consult_ien = 901 WHERE ien = 4002");
    // The code is 0 again, which was refused for 910, so the change of request to 901 is what
    // makes the answer false here.
    EXPECT_FALSE(LacksClinProcFieldsForSignature(4002, lacks));
    EXPECT_EQ(lacks, "");
}

TEST_F(ConsultCalls, TheOrderMessageIsAskedOncePerOrder) {
    Answer("QBWDCN32 ORDRMSG", {"Call the service first."});
    EXPECT_EQ(ConsultMessage(5007), "Call the service first.");
    EXPECT_EQ(ConsultMessage(5007), "Call the service first.");
    // The count is the real proof: both answers would read the same even if the host had been
    // asked twice.
    EXPECT_EQ(CountOf("QBWDCN32 ORDRMSG"), 1u);
    ConsultMessage(5008);
    EXPECT_EQ(CountOf("QBWDCN32 ORDRMSG"), 2u);
}

TEST_F(ConsultCalls, TheSF513GoesToADeviceByNameOrAsPagesForTheLocalPrinter) {
    std::string error;
    PrintSF513ToDevice(901, "P-CCU-DESK", "C", error);
    EXPECT_EQ(error, "0");
    // Joins the queue to the device table to show which device the job went to. The "0" in error
    // says that the call succeeded, not where the print landed.
    EXPECT_EQ(Query("SELECT d.name || '|' || q.procedure FROM device_queue q JOIN device d ON d.ien = q.device_ien"),
              "P-CCU-DESK|QBQQCN PRINT SF513");
    PrintSF513ToDevice(901, "3", "C", error);
    EXPECT_EQ(Piece(error, '^', 1), "1") << "the device's IEN is no device name";
    const Lines pages = AsLines(GetFormattedSF513(901, "W"));
    EXPECT_EQ(std::count(pages.begin(), pages.end(), "**PAGE BREAK**"), 1);
    EXPECT_NE(std::find(pages.begin(), pages.end(), "*** WORK COPY ONLY ***"), pages.end());
    const Lines shown = AsLines(ShowSF513(901));
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front().substr(0, 1), "-");
}

TEST_F(ConsultCalls, StatusesAndTheServiceTreeAreInMixedCase) {
    const Lines statuses = AsLines(SubSetOfStatus());
    EXPECT_NE(std::find(statuses.begin(), statuses.end(), "9^Partial Results"), statuses.end());
    const Lines tree = AsLines(LoadServiceList(0));
    ASSERT_FALSE(tree.empty());
    // piece 6, the orderable item, is empty: these tests load no orderable items
    EXPECT_NE(std::find(tree.begin(), tree.end(), "10^Medicine^0^+^1^"), tree.end());
    // Piece 3 is the parent service and piece 4 a "+" when the service has others below it: 11
    // names 10 as its parent, and 10 carries the "+".
    EXPECT_NE(std::find(tree.begin(), tree.end(), "11^Gastroenterology^10^^^"), tree.end());
}

TEST_F(ConsultCalls, TheOrderAndEditDialogsQuestionsAreAnsweredFromTheRequestsAndServices) {
    const Lines urgencies = AsLines(SubSetOfUrgencies(901));
    EXPECT_NE(std::find(urgencies.begin(), urgencies.end(), "9^Routine"), urgencies.end());
    EXPECT_EQ(AsLines(GetProcedureServices(3)), (Lines{"2^DERMATOLOGY^^^^"}));
    struct Case {
        const char* Service;
        const char* Reqd;
    };
    for (const Case& c : {Case{"1", "R"}, Case{"10", "O"}, Case{"13", "O"}}) {
        TProvisionalDiagnosis dx;
        GetProvDxMode(dx, c.Service);
        EXPECT_EQ(dx.Reqd, c.Reqd) << c.Service;
        EXPECT_EQ(dx.PromptMode, "L");
    }
    // without the order dialogs the host has no entry to give
    EXPECT_EQ(GetNewDialog("C"), "0;KJYQQB CONSULT;;");
    EXPECT_EQ(GetNewDialog("P"), "0;KJYQQB REQUEST;;");
    // Removable results are those attached to the request, assignable ones those not yet held by a
    // request. 7101 and 7102 therefore fall on opposite sides here.
    const Lines attached = AsLines(GetRemovableMedResults(905));
    ASSERT_EQ(attached.size(), 1u);
    EXPECT_EQ(Piece(attached[0], '^', 1), "7101;WKZQ(691.5,");
    const Lines assignable = AsLines(GetAssignableMedResults(905));
    ASSERT_EQ(assignable.size(), 1u) << "his Holter recording, held by no request";
    EXPECT_EQ(Piece(assignable[0], '^', 1), "7102;WKZQ(691.5,");
    // the order dialogs' sections, read as the dialogs read them
    struct Def {
        rtl::TStrings& (*Ask)();
        const char* Urgencies;
    };
    for (const Def& d : {Def{ODForConsults, "Inpt Cslt Urgencies"}, Def{ODForProcedures, "Inpt Proc Urgencies"}}) {
        rtl::TStringList def;
        // Ask returns a reference to a list, so its lines are copied first and the extractions
        // below work on a copy of this test's own.
        def.Assign(&d.Ask());
        rtl::TStringList items;
        ExtractItems(&items, &def, d.Urgencies);
        // piece 3: the urgency's code, which a resubmission compares and sends
        EXPECT_EQ(AsLines(items), (Lines{"1^STAT^1", "2^WITHIN 24 HOURS^2", "3^WITHIN 72 HOURS^3", "9^ROUTINE^9"}))
            << d.Urgencies;
        // The default has two pieces, without the code that the listed item "9^ROUTINE^9" carries
        // as piece 3.
        EXPECT_EQ(ExtractDefault(&def, d.Urgencies), "9^ROUTINE");
        EXPECT_EQ(ExtractDefault(&def, "Inpt Place"), "C^Consultant's choice");
        // Emptied between extractions so that each count covers one section: 0 for ShortList, then
        // 4 for EarliestDate.
        items.Clear();
        ExtractItems(&items, &def, "ShortList");
        EXPECT_EQ(items.Count(), 0);
        items.Clear();
        ExtractItems(&items, &def, "EarliestDate");
        EXPECT_EQ(items.Count(), 4);
    }
    const TEditNoteRec fields = GetSavedCPFields(4720);
    EXPECT_EQ(fields.Author, 1210);
    EXPECT_EQ(fields.Title, 1006);
    EXPECT_GT(fields.DateTime, 0);
    EXPECT_EQ(ReasonForRequestEditable("1"), "1");
    EXPECT_TRUE(AsLines(GetDefaultReasonForRequest("1", true)).empty());
    const Lines sent = Sent();
    // The parameters are the service, the current patient and the true flag, sent as 1.
    EXPECT_NE(std::find(sent.begin(), sent.end(), "QBQQCN DEFAULT REQUEST REASON(1,100008,1)"), sent.end());
}

TEST_F(ConsultCalls, AMedicineResultAttachedToARequestIsListedWithItAndRemovedGoesBack) {
    const double when = Today;
    // Attaching moves 7102 from one list to the other: the assignable results of 905 go from 1 to
    // 0 and its removable ones from 1 to 2.
    AttachMedicineResult(905, "7102;WKZQ(691.5,", when, 1210, "1210;");
    EXPECT_TRUE(AsLines(GetAssignableMedResults(905)).empty());
    EXPECT_EQ(AsLines(GetRemovableMedResults(905)).size(), 2u);
    GetConsultRec(905);
    Lines results;
    for (int i = 0; i < ConsultRec.MedResults->Count(); ++i) results.push_back(Piece((*ConsultRec.MedResults)[i], '^', 1));
    // Sorted because the check is about which results are listed, not about their order.
    std::sort(results.begin(), results.end());
    EXPECT_EQ(results, (Lines{"7101;WKZQ(691.5,", "7102;WKZQ(691.5,"}));
    // The activity names the person passed to the call, 1210, not the signed-on user 1201.
    EXPECT_EQ(Query("SELECT by_ien FROM consult_activity WHERE consult_ien = 905 AND action = 'ASSIGNED MED RESULT'"),
              "1210");
    EXPECT_NE(AsLines(GetDetailedMedicineResults("7102;WKZQ(691.5,")).size(), 0u);

    RemoveMedicineResult(905, "7102;WKZQ(691.5,", when, 1210);
    EXPECT_EQ(AsLines(GetRemovableMedResults(905)).size(), 1u);
    EXPECT_EQ(AsLines(GetAssignableMedResults(905)).size(), 1u);
    // Removal undoes the attachment but is itself recorded as a further activity.
    EXPECT_EQ(Query("SELECT COUNT(*) FROM consult_activity WHERE consult_ien = 905 AND action = 'REMOVED MED RESULT'"),
              "1");
}

TEST_F(ConsultCalls, AMedicineResultIsNotAttachedTwiceNorToAClosedRequestNorRemovedFromAnother) {
    struct Case {
        const char* Name;
        std::function<void()> Call;
    };
    // Gives 7102 to request 905 first. The first and third cases below depend on another request
    // already holding it.
    AttachMedicineResult(905, "7102;WKZQ(691.5,", Today, 1210, "");
    const Case cases[] = {
        {"attached twice", [] { AttachMedicineResult(901, "7102;WKZQ(691.5,", Today, 1210, ""); }},
        {"to a cancelled request", [] { AttachMedicineResult(907, "7101;WKZQ(691.5,", Today, 1210, ""); }},
        {"removed from another request", [] { RemoveMedicineResult(901, "7102;WKZQ(691.5,", Today, 1210); }},
        {"not a medicine result", [] { AttachMedicineResult(901, "4720;DNX(8925,", Today, 1210, ""); }},
    };
    // These refusals arrive as exceptions, unlike those of ReceiveConsult, which come back as a
    // "1" in the reply.
    for (const Case& c : cases) EXPECT_ANY_THROW(c.Call()) << c.Name;
    // After the four refused calls the result must still belong to 905, so a refusal leaves no
    // partial change.
    EXPECT_EQ(Query("SELECT consult_ien FROM consult_med_result WHERE ien = 7102"), "905");
}

}  // namespace

namespace {

TEST_F(ConsultCalls, TrackingActionsAlertTheRequesterTheServiceAndWhomTheUserAdds) {
    // Returns the recipients of the alerts with this text as one comma-separated string. The inner
    // query sorts them by user so that it can be compared with a literal such as "1205,1210".
    auto recipients = [this](const std::string& Message) {
        return Query("SELECT group_concat(r.user_ien) FROM (SELECT r.user_ien FROM alert a JOIN alert_recipient r"
                     " ON r.xqaid = a.xqaid WHERE a.message = '" + Message + "' ORDER BY r.user_ien) r");
    };
    rtl::TStringList comments, reply;
    comments.Add("Echo booked for Tuesday.");
    // she asked for it and is a cardiology user: the alert goes to the service's other user and 1205
    AddComment(&reply, 901, &comments, Today, 1, "1205;");
    EXPECT_EQ(Piece(reply[0], '^', 1), "0");
    EXPECT_EQ(recipients("Comment added to consult: CARDIOLOGY Cons"), "1205,1210");
    // The alert carries the request's IEN as its data, which links it back to request 901.
    EXPECT_EQ(Query("SELECT follow_up || '|' || data FROM alert WHERE message = 'Comment added to consult: CARDIOLOGY Cons'"),
              "63|901");
    // forwarding tells the new service, not the old
    ForwardConsult(&reply, 909, 12, 1201, 0, 1, Today, &comments);
    EXPECT_EQ(recipients("Forwarded consult: PULMONARY Cons"), "1216");
    // an unknown person is refused before anything is written
    EXPECT_ANY_THROW(AddComment(&reply, 901, &comments, Today, 1, "1205;99999;"));
    // Stops the test if no box was recorded, because back() on an empty container is undefined.
    ASSERT_FALSE(FCallLayerBoxes.empty());
    EXPECT_NE(FCallLayerBoxes.back().find("\"99999\" is no person to alert."), std::string::npos);
    // The one row is the comment accepted at the start of this test. A count of 2 would mean the
    // refused call had stored its comment before checking the recipients.
    EXPECT_EQ(Query("SELECT COUNT(*) FROM consult_activity WHERE consult_ien = 901 AND action = 'ADDED COMMENT'"), "1");
}

TEST_F(ConsultCalls, TheMenuLevelIsTheUsersOnTheRequestsService) {
    EXPECT_EQ(GetActionMenuLevel(901).UserLevel, 2) << "a cardiology user";
    EXPECT_EQ(GetActionMenuLevel(904).UserLevel, 1) << "not one of pulmonary's";
    // Changed directly in the host between two calls for the same request. The new level must show
    // at once, so GetActionMenuLevel may not keep an earlier answer.
    FHost.DataStore().Execute("UPDATE consult_service_user SET level = 5 WHERE service_ien = 1 AND user_ien = 1201");
    EXPECT_EQ(GetActionMenuLevel(901).UserLevel, 5);
}

TEST_F(ConsultCalls, ANewConsultOrProcedureStartsTheHostsOrderDialog) {
    // With these fixtures loaded the host can answer with a dialog entry. Without them the same
    // call gives "0;KJYQQB CONSULT;;", as the dialog questions test expects, so they must be
    // loaded before GetNewDialog is called.
    for (const char* fixture : {"demo_orders", "demo_orderdialogs", "demo_lexicon", "demo_consultorders"})
        FHost.DataStore().LoadFixture(fixture);
    EXPECT_EQ(GetNewDialog("C"), "105;KJYQQB CONSULT;Consult;D");
    EXPECT_EQ(GetNewDialog("P"), "106;KJYQQB REQUEST;Procedure;D");
}

}  // namespace
