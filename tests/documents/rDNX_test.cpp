// The document calls that read: titles, preferences, cosignature rules, lookups, lists, the
// stored view and the session caches, read from the host's call log.
#include <gtest/gtest.h>

#include "DocumentsFixture.h"
#include "broker/QBNet.h"
#include "documents/rDNX.h"
#include "foundation/QBFn.h"
#include "platform/rtl/DateTime.h"

namespace zelt::test {
namespace {

// Runs the document calls against the fixture's host and checks two things: what each call returns
// and which lines it put in the host's call log. Sent() returns that log, which keeps growing
// until ForgetSent() empties it, so a test clears it before checking a later step on its own.
// Answer() sets the reply to a named call, and AnswerBy() picks the reply by the call's first
// parameter. Several values are kept for the session, so a changed reply shows only if it is set
// before the first question or followed by a reset.
class DocumentReads : public DocumentsTest {};

TEST_F(DocumentReads, NoteTitlesAreAskedOncePerSession) {
    EXPECT_EQ(DfltNoteTitle(), 1001);
    EXPECT_EQ(DfltNoteTitleName(), "HOSPITALIST PROGRESS NOTE");
    // The short list and both default title questions share one load, which is why the log below
    // holds a single line for three calls. The two rows with ID 0 at the end are the separator, a
    // line of 72 underscores and a blank row.
    rtl::TStringList titles;
    ListNoteTitlesShort(&titles);
    EXPECT_EQ(AsLines(titles),
              (Lines{"1001^HOSPITALIST PROGRESS NOTE", "1002^PRIMARY CARE NOTE",
                     "1005^INTERDISCIPLINARY CARE PLAN", "1006^CARDIOLOGY CONSULT NOTE",
                     "0^" + std::string(72, '_'), "0^ "}));
    EXPECT_EQ(Sent(), (Lines{"DNX PERSONAL TITLE LIST(1201,3)"}));
    ForgetSent();
    ResetNoteTitles();
    EXPECT_EQ(Sent(), (Lines{"DNX PERSONAL TITLE LIST(1201,3)"})) << "a reset loads again at once";
}

TEST_F(DocumentReads, AnEmptyShortListAddsNoSeparator) {
    // With no lines in the reply the default title is 0 with an empty name, and the list stays at
    // zero rows because the separator follows only real titles.
    Answer("DNX PERSONAL TITLE LIST", {});
    rtl::TStringList titles;
    ListNoteTitlesShort(&titles);
    EXPECT_EQ(titles.Count(), 0);
    EXPECT_EQ(DfltNoteTitle(), 0);
    EXPECT_EQ(DfltNoteTitleName(), "");
}

TEST_F(DocumentReads, PreferencesAreLoadedOnceWithTheirLookups) {
    // The first preference question triggers the whole load: the preferences, two name lookups and
    // the cosignature rule for user 1201. The questions after ForgetSent() are answered from what
    // was kept, so the log stays empty.
    EXPECT_TRUE(AskSubjectForNotes());
    EXPECT_EQ(Sent(), (Lines{"DNX GET PERSONAL PREFERENCES(1201)", "QBWU EXTNAME(11,44)",
                             "QBWU EXTNAME(0,200)", "DNX REQUIRES COSIGNATURE(3,0,1201)"}));
    ForgetSent();
    // The out values start at -1 and "x", so 0 and an empty name prove that DefaultCosigner writes
    // both even when there is no cosigner.
    int64_t cosigner = -1;
    std::string name = "x";
    DefaultCosigner(cosigner, name);
    EXPECT_EQ(cosigner, 0);
    EXPECT_EQ(name, "");
    EXPECT_EQ(ReturnMaxNotes(), 100) << "no preference";
    EXPECT_EQ(DfltDNXLocation(), 11);
    EXPECT_TRUE(Sent().empty());

    // The new reply counts only after ResetDNXPreferences(), since the earlier one is still held.
    // Its ninth piece, 1202, comes back as the cosigner and its tenth, 25, as the maximum number
    // of notes. The empty second piece goes with a location of 0.
    Answer("DNX GET PERSONAL PREFERENCES", {"1201^^R^A^^^^0^1202^25"});
    ResetDNXPreferences();
    EXPECT_EQ(ReturnMaxNotes(), 25);
    DefaultCosigner(cosigner, name);
    EXPECT_EQ(cosigner, 1202);
    EXPECT_EQ(name, "QUILLER,JONAS");
    EXPECT_FALSE(AskSubjectForNotes());
    EXPECT_EQ(DfltDNXLocation(), 0);
}

TEST_F(DocumentReads, TitleQuestionsAskOnlyForRealTitles) {
    EXPECT_TRUE(IsConsultTitle(1006));
    EXPECT_FALSE(IsConsultTitle(1001));
    EXPECT_TRUE(IsPRFTitle(8101));
    EXPECT_TRUE(IsClinProcTitle(1013));
    ForgetSent();
    // A title of 0 or below is answered with no before any call is made, so the log cleared just
    // above must stay empty.
    EXPECT_FALSE(IsConsultTitle(0));
    EXPECT_FALSE(IsPRFTitle(-1));
    EXPECT_FALSE(IsClinProcTitle(0));
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(PrintNameForTitle(1003), "Nursing Note");
}

TEST_F(DocumentReads, TitlePagesSendTheFourthParameterOnlyForEntries) {
    // The last argument decides whether a fourth parameter is sent at all: false ends the call
    // after the direction 1, true adds another 1. The search text goes second and is left empty
    // when there is none.
    SubSetOfNoteTitles("", 1, false);
    SubSetOfNoteTitles("NURSING", 1, true);
    EXPECT_EQ(Sent(),
              (Lines{"DNX LONG LIST OF TITLES(3,,1)", "DNX LONG LIST OF TITLES(3,NURSING,1,1)"}));
    rtl::TStrings& page = SubSetOfNoteTitles("", 1, true);
    for (int i = 0; i < page.Count(); ++i) EXPECT_NE(page[i], "1006^CARDIOLOGY CONSULT NOTE");
}

TEST_F(DocumentReads, CanTitleBeIDChildReadsItsThreeAnswers) {
    std::string whyNot = "untouched";
    // Only "1" permits the link. The reason is copied out for a "0" reply alone, so "-1^odd"
    // refuses without touching whyNot. Title 3 is asked before title 2 because title 2 overwrites
    // the "untouched" marker.
    AnswerBy("QBWDNX CANLINK", {{"1", {"1"}}, {"2", {"0^Not this title."}}, {"3", {"-1^odd"}}});
    EXPECT_TRUE(CanTitleBeIDChild(1, whyNot));
    EXPECT_EQ(whyNot, "untouched");
    EXPECT_FALSE(CanTitleBeIDChild(3, whyNot));
    EXPECT_EQ(whyNot, "untouched");
    EXPECT_FALSE(CanTitleBeIDChild(2, whyNot));
    EXPECT_EQ(whyNot, "Not this title.");
}

TEST_F(DocumentReads, CosignatureRulesSendTheDateOnlyWithThePatch) {
    EXPECT_TRUE(AskCosignerForTitle(1004, 1202, 3261230.1));
    EXPECT_TRUE(AskCosignerForDocument(4709, 1202, 3261230.1));
    // CanCosign is the reverse of the cosignature question: the host says 1202 needs a cosigner
    // for title 1004, so 1202 may not cosign it. When a title is given, the 3 is not sent; the log
    // shows 1004,0.
    EXPECT_FALSE(CanCosign(1004, 3, 1202, 3261230.1)) << "the nurse needs a cosigner herself";
    // Without a title the 3 moves to the second place, and this form carries no date even with the
    // patch present. The patch itself is asked about once for all four questions.
    EXPECT_TRUE(CanCosign(0, 3, 1201, 3261230.1));
    EXPECT_EQ(Sent(),
              (Lines{"QBWU PATCH(DNX*1.0*175)", "DNX REQUIRES COSIGNATURE(1004,0,1202,3261230.1)",
                     "DNX REQUIRES COSIGNATURE(0,4709,1202,3261230.1)",
                     "DNX REQUIRES COSIGNATURE(1004,0,1202,3261230.1)",
                     "DNX REQUIRES COSIGNATURE(0,3,1201)"}));
}

TEST_F(DocumentReads, WithoutThePatchNoDateIsSent) {
    // The reply must be set before the first cosignature question, because the patch answer is
    // kept. DNXPatch175Installed() below therefore adds no second patch line to the log.
    Answer("QBWU PATCH", {"0"});
    AskCosignerForTitle(1004, 1202, 3261230.1);
    CanCosign(1004, 0, 1202, 3261230.1);
    EXPECT_FALSE(DNXPatch175Installed());
    EXPECT_EQ(Sent(), (Lines{"QBWU PATCH(DNX*1.0*175)", "DNX REQUIRES COSIGNATURE(1004,0,1202)",
                             "DNX REQUIRES COSIGNATURE(1004,0,1202)"}));
}

TEST_F(DocumentReads, ActOnDocumentAllowsANoteNotYetCreated) {
    // Starting from a refusal with a stale reason shows that both fields are overwritten,
    // including for a document number of 0, where no call is sent.
    TActionRec auth{false, "stale"};
    ActOnDocument(auth, 0, "EDIT RECORD");
    EXPECT_TRUE(auth.Success);
    EXPECT_EQ(auth.Reason, "");
    ActOnDocument(auth, -3, "SIGNATURE");
    EXPECT_TRUE(Sent().empty());
    ActOnDocument(auth, 4702, "EDIT RECORD");
    EXPECT_FALSE(auth.Success);
    EXPECT_EQ(auth.Reason, "A signed document may not be edited; make an addendum instead.");
    ActOnDocument(auth, 4708, "SIGNATURE");
    EXPECT_TRUE(auth.Success);
    EXPECT_EQ(Sent(),
              (Lines{"DNX AUTHORIZATION(4702,EDIT RECORD)", "DNX AUTHORIZATION(4708,SIGNATURE)"}));
}

TEST_F(DocumentReads, StateQuestionsOfOneDocument) {
    EXPECT_TRUE(AuthorSignedDocument(4702));
    EXPECT_TRUE(AuthorSignedDocument(4708)) << "she is its author: she is not asked about herself";
    EXPECT_TRUE(CosignDocument(4709));
    EXPECT_FALSE(CosignDocument(4708));
    EXPECT_TRUE(JustifyDocumentDelete(4702));
    EXPECT_FALSE(CanChangeCosigner(4708)) << "it needs no cosigner";
    // The stored document is changed behind the calls, and the next question already sees it, so
    // CanChangeCosigner asks the host afresh instead of reusing its earlier no.
    FHost.DataStore().Execute("UPDATE document SET cosigner_ien = 1216 WHERE ien = 4708", {});
    EXPECT_TRUE(CanChangeCosigner(4708));
    FHost.DataStore().Execute("UPDATE document SET author_ien = 1216 WHERE ien = 4708", {});
    EXPECT_FALSE(AuthorSignedDocument(4708)) << "another author's unsigned note";
    // Puts 1201 back as author, so that the remaining questions meet the document in its former
    // authorship.
    FHost.DataStore().Execute("UPDATE document SET author_ien = 1201 WHERE ien = 4708", {});
    EXPECT_TRUE(LastSaveClean(4708));
    EXPECT_TRUE(NoteHasText(4708));
    EXPECT_FALSE(UserInactive("1202"));
    EXPECT_EQ(Sent().at(0), "DNX HAS AUTHOR SIGNED?(4702,1201)");
    EXPECT_EQ(Sent().back(), "DNX USER INACTIVE?(1202)");
}

TEST_F(DocumentReads, RepliesThatAreNoNumberReadAsNo) {
    struct Case {
        Lines reply;
        bool want;
    };
    // The replies are read as integers and anything above 0 means yes, so "3" counts like "1". An
    // empty line, a word and a reply with no lines all mean no.
    const Case cases[] = {{{"1"}, true}, {{"3"}, true},    {{"0"}, false},
                          {{""}, false}, {{"yes"}, false}, {{}, false}};
    for (const Case& c : cases) {
        Answer("DNX ONE VISIT NOTE?", c.reply);
        Answer("DNX USER INACTIVE?", c.reply);
        Answer("QBWDNX CHKTXT", c.reply);
        // The reply is tested for emptiness before its first line is used in the failure message,
        // because the last case has no line to index.
        EXPECT_EQ(OneNotePerVisit(4708, "100001", VisitStr), c.want)
            << (c.reply.empty() ? "no lines" : c.reply[0]);
        EXPECT_EQ(UserInactive("1202"), c.want);
        EXPECT_EQ(NoteHasText(4708), c.want);
    }
    EXPECT_EQ(Sent().at(0), std::string("DNX ONE VISIT NOTE?(4708,100001,") + VisitStr + ")");
}

TEST_F(DocumentReads, LookupsOnOneDocument) {
    EXPECT_EQ(TitleForNote(4702), 1002);
    EXPECT_EQ(TitleForNote(4703), 81);
    EXPECT_EQ(VisitStrForNote(4705).substr(0, 3), "11;");
    EXPECT_EQ(GetPackageRefForNote(4720), "901;KJY(123,");
    EXPECT_EQ(GetConsultIENforNote(4720), 901);
    // A consult number is taken from the part before ";" only if the rest refers to KJY(123, and
    // the number is valid: "901;KJY(123," gives 901. Any other reference gives -1, as "77;XVF("
    // and "x;KJY(123," do further down.
    EXPECT_EQ(GetConsultIENforNote(4702), -1);
    EXPECT_EQ(GetDNXListItem(4702).substr(0, 23), "4702^PRIMARY CARE NOTE^");
    rtl::TStringList text;
    LoadDetailText(&text, 4702);
    EXPECT_GT(text.Count(), 5);
    // Emptied between the two loads so that lines of the detail text cannot satisfy the count for
    // the document text.
    text.Clear();
    LoadDocumentText(&text, 4702);
    EXPECT_GT(text.Count(), 3);

    Answer("DNX GET DOCUMENT TITLE", {});
    EXPECT_EQ(TitleForNote(4702), 3) << "an empty reply";
    AnswerBy("DNX GET REQUEST",
             {{"1", {"77;XVF("}}, {"2", {"123;KJY(123,"}}, {"3", {"x;KJY(123,"}}});
    EXPECT_EQ(GetConsultIENforNote(1), -1) << "a surgery case";
    EXPECT_EQ(GetConsultIENforNote(2), 123);
    EXPECT_EQ(GetConsultIENforNote(3), -1);
}

TEST_F(DocumentReads, NotesForTheTreeAreAskedOnlyForAContext) {
    rtl::TStringList notes;
    // The marker line shows that a context of 0 returns before the list is touched. After the next
    // call the list holds one note only, so a real load replaces what was there.
    notes.Add("kept");
    ListNotesForTree(&notes, 0, 0, 0, 0, 0, true);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(AsLines(notes), (Lines{"kept"}));
    ListNotesForTree(&notes, 2, 0, 0, 1201, 10, true);
    EXPECT_EQ(notes.Count(), 1);
    EXPECT_EQ(notes[0].substr(0, 5), "4708^") << "the physician's unsigned note";
    // the past year: the demo's notes are dated back from today
    const int from = static_cast<int>(DateTimeToWQDateTime(rtl::IncDay(rtl::Date(), -365)));
    const int to = static_cast<int>(DateTimeToWQDateTime(rtl::Date()));
    ListNotesForTree(&notes, 1, from, to, 0, 5, false);
    EXPECT_EQ(Sent(), (Lines{"DNX DOCUMENTS BY CONTEXT(3,2,100001,0,0,1201,10,A,1)",
                             "DNX DOCUMENTS BY CONTEXT(3,1,100001," + std::to_string(from) + "," +
                                 std::to_string(to) + ",0,5,D,1)"}));
    EXPECT_GT(notes.Count(), 5) << "five signed notes and their children";
}

TEST_F(DocumentReads, ConsultRequestsDropTheCountAndShowTheirDate) {
    // The leading "2" is the count and is not a request, so it is dropped. In the first request
    // 3261229.1430 becomes "Dec 29,26 14:30", while the empty date of the second stays empty.
    Answer("KJYQ LIST CONSULT REQUESTS",
           {"2", "901^3261229.1430^CARDIOLOGY^Consult^ACTIVE^1", "902^^MENTAL HEALTH"});
    rtl::TStringList requests;
    ListConsultRequests(&requests);
    EXPECT_EQ(AsLines(requests),
              (Lines{"901^Dec 29,26 14:30^CARDIOLOGY^Consult^ACTIVE^1", "902^^MENTAL HEALTH"}));
    EXPECT_EQ(Sent(), (Lines{"KJYQ LIST CONSULT REQUESTS(100001)"}));
}

TEST_F(DocumentReads, UserClassesAndDivisions) {
    EXPECT_EQ(AsLines(SubSetOfUserClasses("", 1)).at(0), "5^CLINICAL COORDINATOR");
    Lines info = AsLines(UserDivClassInfo(1202));
    EXPECT_EQ(info.back(), "C^2^STAFF NURSE");
    EXPECT_EQ(info.front().substr(0, 2), "D^");
}

TEST_F(DocumentReads, InterdisciplinaryChecks) {
    std::string whyNot = "untouched";
    // An ID that is not a number, or is 0, is refused locally: no call is sent and whyNot keeps
    // its text.
    EXPECT_FALSE(CanBeAttached("x12", whyNot));
    EXPECT_FALSE(CanBeAttached("0", whyNot));
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(whyNot, "untouched");
    EXPECT_TRUE(CanBeAttached("4708", whyNot));
    EXPECT_FALSE(CanBeAttached("4705", whyNot));
    EXPECT_EQ(whyNot,
              "This note appears to be an interdisciplinary parent.  Please drag the child note "
              "you wish to \r\n"
              "attach instead of attempting to drag the parent, or check with IRM or your\r\n"
              "clinical coordinator.");
    EXPECT_FALSE(CanBeAttached("4703", whyNot));
    EXPECT_EQ(whyNot, "An addendum may not be an interdisciplinary entry.");
    // A reply that is neither 1 nor 0 refuses but supplies no reason, so "strange" must not reach
    // whyNot. The marker is set again first because the earlier refusals have replaced it.
    Answer("DNX ID CAN ATTACH", {"2^strange"});
    whyNot = "untouched";
    EXPECT_FALSE(CanBeAttached("4708", whyNot));
    EXPECT_EQ(whyNot, "untouched");
    EXPECT_TRUE(CanReceiveAttachment("4705", whyNot));
    EXPECT_FALSE(CanReceiveAttachment("4703", whyNot));
    EXPECT_EQ(whyNot, "An addendum may not receive interdisciplinary entries.");
}

TEST_F(DocumentReads, StoredViewIsReadWithItsDatesResolved) {
    TDNXContext view = GetCurrentDNXContext();
    EXPECT_EQ(view.Status, "1");
    EXPECT_EQ(view.MaxDocs, 100);
    EXPECT_TRUE(view.ShowSubject);
    EXPECT_TRUE(view.Changed);
    // Both ends of the date range are resolved by separate calls, even when they are empty.
    EXPECT_EQ(Sent(), (Lines{"QBWDNX GET DNX CONTEXT(1201)", "QBWU DT()", "QBWU DT()"}));
    ForgetSent();

    view.BeginDate = "T-30";
    view.EndDate = "T";
    view.Status = "5";
    SaveCurrentDNXContext(view);
    // The relative texts T-30 and T are saved, not the dates they resolved to, so the range moves
    // with the day. The author piece is empty because no author is set. Reading the view back
    // resolves both texts again.
    EXPECT_EQ(Sent(), (Lines{"QBWDNX SAVE DNX CONTEXT(T-30;T;5;;100;1;R;0;0;;;)"}));
    ForgetSent();
    TDNXContext again = GetCurrentDNXContext();
    EXPECT_EQ(again.BeginDate, "T-30");
    EXPECT_GT(again.WQBeginDate, 3000000);
    EXPECT_GT(again.WQEndDate, again.WQBeginDate);
    EXPECT_EQ(Sent(), (Lines{"QBWDNX GET DNX CONTEXT(1201)", "QBWU DT(T-30)", "QBWU DT(T)"}));
}

TEST_F(DocumentReads, SiteParametersAreAskedOnceEvenWhenEmpty) {
    EXPECT_EQ(DNXSiteParams(), "1^1^0^1");
    EXPECT_EQ(DNXSiteParams(), "1^1^0^1");
    EXPECT_EQ(Sent(), (Lines{"DNX GET SITE PARAMETERS()"}));
    // Drops the kept parameters, so the next question goes to the host again. The empty reply is
    // then kept as well: two questions leave one name in the log.
    FinalizeDNX();
    ForgetSent();
    Answer("DNX GET SITE PARAMETERS", {});
    EXPECT_EQ(DNXSiteParams(), "");
    EXPECT_EQ(DNXSiteParams(), "");
    EXPECT_EQ(SentNames(), (Lines{"DNX GET SITE PARAMETERS"}));
    EXPECT_TRUE(IDNotesInstalled());
}

TEST_F(DocumentReads, BoilerplateIsResolvedForThePatientAndVisit) {
    rtl::TStringList boilerplate;
    LoadBoilerPlate(&boilerplate, 1001);
    EXPECT_EQ(Sent(),
              (Lines{std::string("DNX LOAD BOILERPLATE TEXT(1001,100001,") + VisitStr + ")"}));
    // Stops the test here if the count is wrong, since the next check indexes the second line.
    // That line must hold no "|" once the text is loaded.
    ASSERT_EQ(boilerplate.Count(), 4);
    EXPECT_EQ(boilerplate[1].find('|'), std::string::npos) << boilerplate[1];
}

}  // namespace
}  // namespace zelt::test
