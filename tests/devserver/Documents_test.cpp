// The host's document calls against the demo hospital's notes: who may do what, edit locks, text
// saves in pages, signatures, deletions, lists and lookups.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "DemoDispatch.h"
#include "SignonSupport.h"

namespace devserver {
namespace {

using namespace test;
using Lines = std::vector<std::string>;

// The demo hospital with its notes; each call names the connection that carries it.
class DocumentCalls : public ::testing::Test {
protected:
    // The base demo data is already loaded when this body runs, since host's own constructor loads
    // it. The document numbers used in the tests, such as 4702 or 4708, rely on these fixtures.
    DocumentCalls() {
        host.store.LoadFixture("demo_viewers");
        host.store.LoadFixture("demo_documents");
    }

    // Does what DemoDispatch::Call does, but lets the test choose the connection. The session is
    // built anew for every call, so anything that lasts from one call to the next, such as a lock
    // or a waiting page, is found again through the connection and user and not through the
    // session object.
    Result On(int connection, const std::string& user, const std::string& name,
              std::vector<Param> params = {}) {
        Session session;
        session.Connection = connection;
        session.User = user;
        session.Division = "610";
        session.Context = ChartContext;
        Reply reply = Dispatch(host.table, {name, "0", std::move(params)}, session, host.store);
        return ResultOf(reply);
    }
    // The physician on connection 1, the nurse on connection 2.
    Result Tallis1(const std::string& name, std::vector<Param> params = {}) {
        return On(1, Tallis, name, std::move(params));
    }
    Result Quiller2(const std::string& name, std::vector<Param> params = {}) {
        return On(2, Quiller, name, std::move(params));
    }
    // Ends the connection as the host would, through the table's EndSession. Connection and user
    // are what identify it here; division and context stay empty.
    void EndConnection(int connection, const std::string& user) {
        Session session;
        session.Connection = connection;
        session.User = user;
        host.table.EndSession(session, host.store);
    }
    // Reads the table directly, so a test can tell what was stored apart from what the reply said.
    std::string Status(const char* ien) {
        return host.Value("SELECT status FROM document WHERE ien = ?1", {std::string(ien)});
    }
    std::string DocText(const char* ien) {
        return host.Value("SELECT text FROM document WHERE ien = ?1", {std::string(ien)});
    }

    static std::vector<std::pair<std::string, std::string>> Page(int first, int last, int page,
                                                                 int pages) {
        std::vector<std::pair<std::string, std::string>> list;
        for (int n = first; n <= last; ++n)
            list.emplace_back("\"TEXT\"," + std::to_string(n) + ",0", "line " + std::to_string(n));
        list.emplace_back("\"HDR\"", std::to_string(page) + "^" + std::to_string(pages));
        return list;
    }

    // The tests use its store and table directly as well, for SQL set-up and for ending a session.
    DemoDispatch host;
};

TEST_F(DocumentCalls, OneLockHolderPerDocumentUntilItsConnectionEnds) {
    // the nurse's note waits for the physician's cosignature: both may reach it
    EXPECT_EQ(Quiller2("DNX LOCK RECORD", {L("4709")}).Body, "0");
    // A granted lock is answered with a bare 0, a refused one with 1 and the reason in piece 2.
    Result refused = Tallis1("DNX LOCK RECORD", {L("4709")});
    EXPECT_EQ(PieceOf(refused.Body, 1), "1");
    EXPECT_EQ(PieceOf(refused.Body, 2), "QUILLER,JONAS is editing this document.");
    // The same user on another connection is refused too, with different wording: the lock belongs
    // to user and connection together.
    EXPECT_EQ(PieceOf(On(3, Quiller, "DNX LOCK RECORD", {L("4709")}).Body, 2),
              "You are editing this document in another session.");
    EXPECT_EQ(Quiller2("DNX LOCK RECORD", {L("4709")}).Body, "0");  // again on its own connection

    EndConnection(2, Quiller);
    // COALESCE gives the freed lock a visible value, so the check is for a NULL column and not for
    // an empty string.
    EXPECT_EQ(host.Value("SELECT COALESCE(locked_by, 'none') FROM document WHERE ien = 4709"),
              "none");
    EXPECT_EQ(Tallis1("DNX LOCK RECORD", {L("4709")}).Body, "0");
    // a lock held outside this host stays its holder's
    EXPECT_EQ(PieceOf(Tallis1("DNX LOCK RECORD", {L("4003")}).Body, 1), "1");
}

// The procedures report failure in different ways, so each is read by its own rule. UPDATE RECORD
// answers the document number or 0 with a reason, SET DOCUMENT TEXT puts its error in piece 4, and
// DELETE RECORD answers 0 for success and 1 for a refusal.
TEST_F(DocumentCalls, UpdateTextAndDeleteNeedTheLock) {
    Result update =
        Tallis1("DNX UPDATE RECORD", {L("4708"), M({{"1701", "Changed without a lock"}})});
    EXPECT_EQ(PieceOf(update.Body, 1), "0");
    // The reply is not trusted alone: the subject must still be empty in the table.
    EXPECT_EQ(host.Value("SELECT subject FROM document WHERE ien = 4708"), "");
    EXPECT_EQ(
        PieceOf(Tallis1("DNX SET DOCUMENT TEXT", {L("4708"), M(Page(1, 1, 1, 1)), L("0")}).Body, 4),
        "The document must first be locked for editing by this session.");
    EXPECT_EQ(PieceOf(Tallis1("DNX DELETE RECORD", {L("4708"), L("")}).Body, 1), "1");
    EXPECT_EQ(Status("4708"), "UNSIGNED");

    // From here on the physician's connection 1 holds the lock, and the update refused above goes
    // through.
    ASSERT_EQ(Tallis1("DNX LOCK RECORD", {L("4708")}).Body, "0");
    EXPECT_EQ(Tallis1("DNX UPDATE RECORD", {L("4708"), M({{"1701", "Morning review"}})}).Body,
              "4708");
    EXPECT_EQ(host.Value("SELECT subject FROM document WHERE ien = 4708"), "Morning review");
    // the same user on another connection does not hold it
    EXPECT_EQ(PieceOf(On(5, Tallis, "DNX UPDATE RECORD", {L("4708"), M({{"1701", "x"}})}).Body, 1),
              "0");
}

// A text sent in several pages is collected first and replaces the old text when the last page
// arrives. The test follows a save broken off halfway, a complete one, one with a missing line and
// one with too large a page.
TEST_F(DocumentCalls, PagesOfATextSaveApplyOnlyWithTheLastPage) {
    ASSERT_EQ(Tallis1("DNX LOCK RECORD", {L("4708")}).Body, "0");
    const std::string before = DocText("4708");
    // An empty piece 4 means the page was accepted, though the document is not changed yet.
    EXPECT_EQ(
        PieceOf(Tallis1("DNX SET DOCUMENT TEXT", {L("4708"), M(Page(1, 300, 1, 2)), L("0")}).Body,
                4),
        "");
    EXPECT_EQ(DocText("4708"), before) << "the first of two pages changes nothing yet";
    // the connection breaks off: the old text stays whole and the pages are dropped
    EndConnection(1, Tallis);
    EXPECT_EQ(DocText("4708"), before);
    // Waiting pages are kept in text_page, so an empty table shows that ending the connection
    // cleared them along with the lock.
    EXPECT_EQ(host.Value("SELECT COUNT(*) FROM text_page"), "0");

    // The lock went with the ended connection and has to be taken again, and the first page has to
    // be sent again as well.
    ASSERT_EQ(Tallis1("DNX LOCK RECORD", {L("4708")}).Body, "0");
    Tallis1("DNX SET DOCUMENT TEXT", {L("4708"), M(Page(1, 300, 1, 2)), L("0")});
    EXPECT_EQ(
        PieceOf(Tallis1("DNX SET DOCUMENT TEXT", {L("4708"), M(Page(301, 301, 2, 2)), L("0")}).Body,
                4),
        "");
    const std::string saved = DocText("4708");
    // The stored lines are joined by a bare newline, without a carriage return.
    EXPECT_EQ(saved.substr(0, 13), "line 1\nline 2");
    EXPECT_EQ(saved.substr(saved.size() - 8), "line 301");

    // a save whose pages leave a gap is refused whole
    Tallis1("DNX SET DOCUMENT TEXT", {L("4708"), M(Page(1, 10, 1, 2)), L("0")});
    EXPECT_NE(
        PieceOf(Tallis1("DNX SET DOCUMENT TEXT", {L("4708"), M(Page(12, 12, 2, 2)), L("0")}).Body,
                4),
        "");
    EXPECT_EQ(DocText("4708"), saved);
    // The 300-line page was accepted above, so 301 lines is the first size beyond the limit.
    EXPECT_NE(
        PieceOf(Tallis1("DNX SET DOCUMENT TEXT", {L("4708"), M(Page(1, 301, 1, 1)), L("0")}).Body,
                4),
        "")
        << "more than 300 lines in a page";
}

// Follows the saved flag of a new note: 1 after creation, 0 after a text save, and 1 again after
// the next update of its fields. The text save here passes "1" as its last argument, where the
// other tests pass "0".
TEST_F(DocumentCalls, ACreateTextIsUncleanUntilTheNextUpdate) {
    Result created =
        Tallis1("DNX CREATE RECORD",
                {L("100001"), L("1001"), L(""), L(""), L(""),
                 M({{"1202", "1201"}, {"1301", "3261230.09"}, {"1205", "11"}, {"1701", "New"}}),
                 L("11;3261228.094;H"), L("1")});
    ASSERT_FALSE(created.IsError) << created.Body;
    // The reply to a creation is just the new document's number, which the later calls use.
    const std::string ien = created.Body;
    EXPECT_EQ(Tallis1("DNX WAS THIS SAVED?", {L(ien)}).Body, "1");
    EXPECT_EQ(
        PieceOf(Tallis1("DNX SET DOCUMENT TEXT", {L(ien), M(Page(1, 2, 1, 1)), L("1")}).Body, 4),
        "")
        << "the creator holds the new note's lock";
    EXPECT_EQ(Tallis1("DNX WAS THIS SAVED?", {L(ien)}).Body, "0");
    EXPECT_EQ(Tallis1("DNX UPDATE RECORD", {L(ien), M({{"1701", "New"}})}).Body, ien);
    EXPECT_EQ(Tallis1("DNX WAS THIS SAVED?", {L(ien)}).Body, "1");
    // Three columns joined into one string, to compare them at once. The H is the last part of the
    // visit string given at creation, and a new note starts as UNSIGNED.
    EXPECT_EQ(host.Value("SELECT location_ien || ' ' || visit_category || ' ' || status FROM "
                         "document WHERE ien = ?1",
                         {ien}),
              "11 H UNSIGNED");
}

TEST_F(DocumentCalls, SignatureCodeIsCheckedAgainstTheStoredHash) {
    // Asked about the author herself the answer is 1 even though the note is still unsigned; asked
    // about another person it is 0 until the author has signed.
    EXPECT_EQ(Tallis1("DNX HAS AUTHOR SIGNED?", {L("4708"), L(Tallis)}).Body, "1")
        << "the author signing her own note is not asked";
    EXPECT_EQ(Tallis1("DNX HAS AUTHOR SIGNED?", {L("4708"), L("1216")}).Body, "0");
    ASSERT_EQ(Tallis1("DNX LOCK RECORD", {L("4708")}).Body, "0");
    // The code has to be sent scrambled, as a client does. The third attempt below shows that the
    // right code in plain form is refused as well.
    Result wrong = Tallis1("DNX SIGN RECORD", {L("4708"), L(Scramble("WRONGCODE"))});
    EXPECT_EQ(wrong.Body, "1^The electronic signature code is not correct.");
    EXPECT_EQ(PieceOf(Tallis1("DNX SIGN RECORD", {L("4708"), L("signmt1")}).Body, 1), "1")
        << "not scrambled";
    // Neither refused attempt may have moved the status.
    EXPECT_EQ(Status("4708"), "UNSIGNED");
    EXPECT_EQ(Tallis1("DNX SIGN RECORD", {L("4708"), L(Scramble("signmt1"))}).Body, "0");
    EXPECT_EQ(Status("4708"), "COMPLETED");
    EXPECT_EQ(Tallis1("DNX HAS AUTHOR SIGNED?", {L("4708"), L(Tallis)}).Body, "1");
}

// The nurse writes under title 1004, which needs a cosigner when she is the author;
// TitlesPreferencesAndRules checks that rule by itself.
TEST_F(DocumentCalls, ANoteThatNeedsACosignerIsNotSignedWithoutOne) {
    Result created = Quiller2("DNX CREATE RECORD",
                              {L("100001"), L("1004"), L(""), L(""), L(""),
                               M({{"1202", Quiller}, {"1301", "3261230.09"}, {"1205", "11"}}),
                               L("11;3261228.094;H"), L("1")});
    ASSERT_FALSE(created.IsError) << created.Body;
    // The code is right here, so the missing cosigner is the reason for the refusal.
    EXPECT_EQ(Quiller2("DNX SIGN RECORD", {L(created.Body), L(Scramble("signjq2"))}).Body,
              "1^This document needs an expected cosigner before it is signed.");
    // Field 1208 names the expected cosigner. The nurse can file it without a separate lock call,
    // since creating the note gave her the lock.
    EXPECT_EQ(Quiller2("DNX UPDATE RECORD", {L(created.Body), M({{"1208", Tallis}})}).Body,
              created.Body);
    EXPECT_EQ(Quiller2("DNX SIGN RECORD", {L(created.Body), L(Scramble("signjq2"))}).Body, "0");
    // With a cosigner expected, the author's signature leads to UNCOSIGNED and not to COMPLETED.
    EXPECT_EQ(host.Value("SELECT status FROM document WHERE ien = ?1", {created.Body}),
              "UNCOSIGNED");
}

TEST_F(DocumentCalls, ALockKeptFromAnEarlierRunOfTheHostIsNoLock) {
    // Written straight into the table, so the running host has not granted this lock on any
    // connection. The nurse's name in it must not keep the physician out.
    host.store.Execute(
        "UPDATE document SET locked_by = 1202, lock_connection = 3 WHERE ien = 4709");
    EXPECT_EQ(Tallis1("DNX LOCK RECORD", {L("4709")}).Body, "0");
    // The physician takes the stale lock over, and the column now holds her number.
    EXPECT_EQ(host.Value("SELECT locked_by FROM document WHERE ien = 4709"), Tallis);
}

TEST_F(DocumentCalls, NoSignatureWhileAnotherUserHoldsTheLock) {
    ASSERT_EQ(Quiller2("DNX LOCK RECORD", {L("4709")}).Body, "0");
    // This call tells which kind of signature is due, not whether it can be given now, so another
    // user's lock does not change its answer.
    EXPECT_EQ(Tallis1("DNX WHICH SIGNATURE ACTION", {L("4709")}).Body, "COSIGNATURE");
    // The code is correct and the physician may cosign, so the nurse's lock alone stops the
    // signature.
    EXPECT_EQ(Tallis1("DNX SIGN RECORD", {L("4709"), L(Scramble("signmt1"))}).Body,
              "1^QUILLER,JONAS is editing this document.");
    EXPECT_EQ(Status("4709"), "UNCOSIGNED");
    EndConnection(2, Quiller);
    // Succeeds once the nurse's connection has ended, without the physician taking a lock first.
    // As the cosignature it moves the note from UNCOSIGNED to COMPLETED.
    EXPECT_EQ(Tallis1("DNX SIGN RECORD", {L("4709"), L(Scramble("signmt1"))}).Body, "0");
    EXPECT_EQ(Status("4709"), "COMPLETED");
}

TEST_F(DocumentCalls, AdditionalSignerSignsOnce) {
    Result signers = Tallis1("DNX GET ADDITIONAL SIGNERS", {L("4720")});
    // The author comes first, followed by the additional signer, each as number, name and role.
    EXPECT_EQ(signers.Lines,
              (Lines{"1210^ASHDOWN,PERCIVAL^Author", "1201^TALLIS,MAREN^Additional Signer"}));
    EXPECT_EQ(Tallis1("DNX AUTHORIZATION", {L("4720"), L("SIGNATURE")}).Body, "1");
    EXPECT_EQ(Tallis1("DNX SIGN RECORD", {L("4720"), L(Scramble("signmt1"))}).Body, "0");
    // The right to sign as an additional signer is used up by signing, so the same question that
    // was answered 1 before now gets 0.
    EXPECT_EQ(PieceOf(Tallis1("DNX AUTHORIZATION", {L("4720"), L("SIGNATURE")}).Body, 1), "0");
}

// Deletion has two outcomes. A signed note needs a reason and stays in the table as RETRACTED,
// while an unsigned one needs no reason and its row is removed.
TEST_F(DocumentCalls, DeletingASignedNoteNeedsAReasonAndRetractsIt) {
    EXPECT_EQ(Tallis1("DNX JUSTIFY DELETE?", {L("4702")}).Body, "1");
    EXPECT_EQ(Tallis1("DNX JUSTIFY DELETE?", {L("4708")}).Body, "0");
    ASSERT_EQ(Tallis1("DNX LOCK RECORD", {L("4702")}).Body, "0");
    // The lock is held, so the empty reason is what makes this fail.
    EXPECT_EQ(PieceOf(Tallis1("DNX DELETE RECORD", {L("4702"), L("")}).Body, 1), "1");
    EXPECT_EQ(Tallis1("DNX DELETE RECORD", {L("4702"), L("P")}).Body, "0");
    EXPECT_EQ(Status("4702"), "RETRACTED");
    EXPECT_EQ(host.Value("SELECT text FROM document WHERE ien = 4703").empty(), false)
        << "the addendum stays";
    // VIEW is refused here even though the physician wrote the note, whereas DNX GET RECORD TEXT
    // still answers a retracted note to its author, as the next test checks.
    EXPECT_EQ(PieceOf(Tallis1("DNX AUTHORIZATION", {L("4702"), L("VIEW")}).Body, 1), "0");

    ASSERT_EQ(Tallis1("DNX LOCK RECORD", {L("4708")}).Body, "0");
    EXPECT_EQ(Tallis1("DNX DELETE RECORD", {L("4708"), L("")}).Body, "0");
    EXPECT_EQ(host.Value("SELECT COUNT(*) FROM document WHERE ien = 4708"), "0")
        << "an unsigned note goes";
}

// Puts one note through several statuses and asks for its text as its author and as the nurse. A
// deleted note is withheld from both, a retracted one from the nurse alone.
TEST_F(DocumentCalls, ADeletedOrRetractedNotesTextIsKeptFromThoseWhoMayNotReadIt) {
    struct Case {
        const char* status;
        int connection;
        const char* user;
        const char* said;  // the whole reply, or empty when the note's text is answered
    };
    const Case cases[] = {
        {"COMPLETED", 2, Quiller, ""},
        {"DELETED", 1, Tallis, "This document has been deleted."},
        {"DELETED", 2, Quiller, "This document has been deleted."},
        {"RETRACTED", 1, Tallis, ""},  // its author
        {"RETRACTED", 2, Quiller, "This document has been retracted and may not be viewed."},
    };
    const std::string text = DocText("4702");
    ASSERT_FALSE(text.empty());
    // Only the first line is looked for, because the reply may hold more than the stored text,
    // such as signature lines.
    const std::string firstLine = text.substr(0, text.find('\n'));
    for (const Case& c : cases) {
        // Only the status changes from case to case, so the differing replies come from status and
        // reader.
        host.store.Execute("UPDATE document SET status = ?1 WHERE ien = 4702", {std::string(c.status)});
        const Result reply = On(c.connection, c.user, "DNX GET RECORD TEXT", {L("4702")});
        const std::string& body = reply.Body;
        // Withheld text is still an ordinary reply that explains itself, not an error reply.
        ASSERT_FALSE(reply.IsError) << c.status << " for " << c.user << ": " << body;
        if (*c.said) {
            // Compares all lines, so no part of the note's text may follow the notice.
            EXPECT_EQ(reply.Lines, Lines{c.said}) << c.status << " for " << c.user;
        } else {
            EXPECT_NE(body.find(firstLine), std::string::npos) << c.status << " for " << c.user << ": " << body;
        }
    }
}

TEST_F(DocumentCalls, ASignedNotesTextEndsWithItsSignature) {
    host.store.Execute("UPDATE document SET status = 'COMPLETED', signed_at = '2026-12-30 09:15:00' WHERE ien = 4702");
    const Result signedNote = On(1, Tallis, "DNX GET RECORD TEXT", {L("4702")});
    ASSERT_FALSE(signedNote.IsError) << signedNote.Body;
    // The name is read from the store, so the test does not depend on who wrote this note in the
    // fixture.
    const std::string author = host.Value("SELECT u.name FROM document d JOIN user_account u ON u.ien = d.author_ien"
                                          " WHERE d.ien = 4702");
    // The check ends at "Signed: ", which leaves the format of the date after it open.
    EXPECT_NE(signedNote.Body.find("/es/ " + author + "  Signed: "), std::string::npos) << signedNote.Body;
    // a note no one has signed has no signature lines
    host.store.Execute("UPDATE document SET status = 'UNSIGNED', signed_at = NULL WHERE ien = 4702");
    const Result unsignedNote = On(1, Tallis, "DNX GET RECORD TEXT", {L("4702")});
    EXPECT_EQ(unsignedNote.Body.find("/es/"), std::string::npos) << unsignedNote.Body;
}

// A table of person, document and action against the expected answer. 4708 is the physician's
// unsigned note, 4702 her signed one, 4703 its addendum, 4709 the nurse's note waiting for
// cosignature and 4711 a retracted one.
TEST_F(DocumentCalls, AuthorizationFollowsStatusAndPerson) {
    struct Case {
        const char* user;
        const char* document;
        const char* action;
        const char* allowed;
    };
    const Case cases[] = {
        {Tallis, "4708", "VIEW", "1"},
        {Quiller, "4708", "VIEW", "0"},  // unsigned: the author's
        {Tallis, "4708", "EDIT RECORD", "1"},
        {Tallis, "4702", "EDIT RECORD", "0"},
        {Tallis, "4709", "EDIT RECORD", "1"},
        {Quiller, "4709", "EDIT RECORD", "0"},  // the cosigner edits
        {Tallis, "4702", "MAKE ADDENDUM", "1"},
        {Tallis, "4703", "MAKE ADDENDUM", "0"},  // not to an addendum
        {Tallis, "4708", "MAKE ADDENDUM", "0"},
        {Quiller, "4702", "DELETE RECORD", "0"},
        {Tallis, "4709", "COSIGNATURE", "1"},
        {Quiller, "4709", "COSIGNATURE", "0"},
        {Quiller, "4709", "SIGNATURE", "0"},
        {Tallis, "4708", "SIGNATURE", "1"},
        {Tallis, "4702", "IDENTIFY SIGNERS", "1"},
        {Quiller, "4702", "IDENTIFY SIGNERS", "0"},
        {Tallis, "4711", "PRINT RECORD", "0"},
        {Quiller, "4702", "PRINT RECORD", "1"},
    };
    // Only piece 1 is compared, because a refusal carries its reason behind the 0.
    for (const Case& c : cases)
        EXPECT_EQ(PieceOf(On(1, c.user, "DNX AUTHORIZATION", {L(c.document), L(c.action)}).Body, 1),
                  c.allowed)
            << c.user << " " << c.action << " " << c.document;
    // An action the host does not know gets an error reply and not a 0, so it cannot be mistaken
    // for a refusal.
    EXPECT_TRUE(Tallis1("DNX AUTHORIZATION", {L("4702"), L("REWRITE")}).IsError);
    EXPECT_NE(PieceOf(Quiller2("DNX AUTHORIZATION", {L("4708"), L("VIEW")}).Body, 2), "")
        << "a refusal says why";
}

// Calls the list with different contexts, limits and directions. Context 1 gives the signed notes,
// 2 the user's unsigned ones and 3 those waiting for her cosignature; 9 is refused. Children
// follow their parents in the list, and piece 14 names the parent.
TEST_F(DocumentCalls, ListsByContextHangChildrenUnderTheirParents) {
    // Shortens each line to "document:parent", so an addendum reads 4703:4702 and a top-level note
    // ends with the colon, as in 4702:.
    auto ids = [](const Result& result) {
        Lines list;
        for (const std::string& line : result.Lines)
            list.push_back(PieceOf(line, 1) + ":" + PieceOf(line, 14));
        return list;
    };
    Result signedNotes =
        Tallis1("DNX DOCUMENTS BY CONTEXT",
                {L("3"), L("1"), L("100001"), L("0"), L("0"), L("0"), L("0"), L("D"), L("1")});
    Lines listed = ids(signedNotes);
    // The position in the list, or the list's size when the entry is absent. The checks below use
    // the size to tell whether a note is listed at all.
    auto at = [&listed](const std::string& id) {
        return std::find(listed.begin(), listed.end(), id) - listed.begin();
    };
    EXPECT_LT(at("4705:"), at("4706:4705"));
    EXPECT_LT(at("4706:4705"), at("4707:4705"));
    // Not merely later: the addendum has to be the very next line after its parent.
    EXPECT_EQ(at("4703:4702"), at("4702:") + 1);
    EXPECT_EQ(at("4708:"), static_cast<long>(listed.size()))
        << "unsigned notes are not signed notes";
    EXPECT_LT(at("4711:"), static_cast<long>(listed.size())) << "retracted notes are listed";
    std::map<std::string, std::string> byId;
    for (const std::string& line : signedNotes.Lines) {
        EXPECT_EQ(PieceCount(line), 15u) << line;
        // Kept by document number, so the piece checks below do not depend on the order of the
        // list.
        byId[PieceOf(line, 1)] = line;
    }
    struct PieceCase {
        const char* id;
        int piece;
        const char* want;
    };
    // Piece 13 marks how a note is related to others: "<" for 4705, which has child entries, ">"
    // for its entry 4706, and "+" for 4702, which has an addendum.
    const PieceCase pieces[] = {
        {"4705", 13, "<"},
        {"4702", 13, "+"},
        {"4706", 13, ">"},
        {"4704", 11, "2"},
        {"4710", 11, "-1"},
        {"4702", 5, "1201;TALLIS,MAREN;TALLIS,MAREN"},
        {"4702", 7, "completed"},
        {"4701", 7, "amended"},
        {"4702", 12, "Annual review"},
        {"4702", 6, "PRIMARY CARE BLUE"},
        {"4703", 2, "Addendum to PRIMARY CARE NOTE"},
    };
    // An unlisted document gives an empty line here and so an empty piece, which fails against the
    // expected text instead of stopping the test.
    for (const PieceCase& c : pieces)
        EXPECT_EQ(PieceOf(byId[c.id], c.piece), c.want) << c.id << " piece " << c.piece;
    // Only the label is compared, since what follows it varies: "Vis: " for the note from a visit,
    // "Adm: " for the one from an admission.
    EXPECT_EQ(PieceOf(byId["4702"], 8).substr(0, 5), "Vis: ");
    EXPECT_EQ(PieceOf(byId["4705"], 8).substr(0, 5), "Adm: ");
    // the physician's unsigned notes, and the ones waiting for her cosignature
    EXPECT_EQ(ids(Tallis1("DNX DOCUMENTS BY CONTEXT", {L("3"), L("2"), L("100001"), L("0"), L("0"),
                                                       L("0"), L("0"), L("D"), L("1")})),
              (Lines{"4708:"}));
    EXPECT_EQ(ids(Tallis1("DNX DOCUMENTS BY CONTEXT", {L("3"), L("3"), L("100001"), L("0"), L("0"),
                                                       L("0"), L("0"), L("D"), L("1")})),
              (Lines{"4709:"}));
    // The sixth argument names the physician, but the nurse is asking, and the list comes back
    // empty.
    EXPECT_EQ(Quiller2("DNX DOCUMENTS BY CONTEXT", {L("3"), L("2"), L("100001"), L("0"), L("0"),
                                                    L(Tallis), L("0"), L("D"), L("1")})
                  .Lines.size(),
              0u)
        << "another user's unsigned notes stay his";
    // the limit counts top-level documents, newest first, or oldest first with "A"
    Result newest = Tallis1("DNX DOCUMENTS BY CONTEXT", {L("3"), L("1"), L("100008"), L("0"),
                                                         L("0"), L("0"), L("2"), L("D"), L("1")});
    EXPECT_EQ(ids(newest), (Lines{"4720:", "4723:"}));
    Result oldest = Tallis1("DNX DOCUMENTS BY CONTEXT", {L("3"), L("1"), L("100008"), L("0"),
                                                         L("0"), L("0"), L("1"), L("A"), L("1")});
    EXPECT_EQ(ids(oldest), (Lines{"4721:"}));
    EXPECT_EQ(PieceOf(newest.Line(0), 10), "901;KJY(123,");
    EXPECT_TRUE(Tallis1("DNX DOCUMENTS BY CONTEXT", {L("3"), L("9"), L("100001")}).IsError);
}

TEST_F(DocumentCalls, AnUnsignedAddendumBringsItsParentButNotItsSignedSiblings) {
    // Adds an unsigned addendum to the signed note 4702. Its time is one hour ago, which puts it
    // after the existing addendum 4703 in oldest-first order.
    host.store.Execute(
        "INSERT INTO document (ien, dfn, kind, title, title_ien, author_ien, written_at, status,"
        " addendum_to, text) VALUES (4790, 100001, 10, 'ADDENDUM', NULL, 1201,"
        " datetime('now', 'localtime', '-1 hours'), 'UNSIGNED', 4702, 'A late thought.')");
    auto ids = [](const Result& result) {
        Lines list;
        for (const std::string& line : result.Lines)
            list.push_back(PieceOf(line, 1) + ":" + PieceOf(line, 14));
        return list;
    };
    // The unsigned list holds 4702 although it is signed, because its addendum 4790 needs a parent
    // to hang under.
    EXPECT_EQ(ids(Tallis1("DNX DOCUMENTS BY CONTEXT", {L("3"), L("2"), L("100001"), L("0"), L("0"),
                                                       L("0"), L("0"), L("D"), L("1")})),
              (Lines{"4708:", "4702:", "4790:4702"}))
        << "the signed addendum 4703 is not the physician's unsigned work";
    Result signedNotes = Tallis1("DNX DOCUMENTS BY CONTEXT", {L("3"), L("1"), L("100001"), L("0"),
                                                              L("0"), L("0"), L("0"), L("D"), L("1")});
    Lines listed = ids(signedNotes);
    const auto parent = std::find(listed.begin(), listed.end(), "4702:");
    // Stops the test when the parent is missing, since the range below starts at it and reads
    // three entries.
    ASSERT_NE(parent, listed.end());
    EXPECT_EQ(Lines(parent, parent + 3), (Lines{"4702:", "4703:4702", "4790:4702"}))
        << "every addendum hangs under the signed note, oldest first";
    // Two lines after the parent stands 4790. It was stored with the bare title ADDENDUM, so the
    // words shown here are built from the parent's title.
    EXPECT_EQ(PieceOf(signedNotes.Line(static_cast<size_t>(parent - listed.begin()) + 2), 2),
              "Addendum to PRIMARY CARE NOTE");
}

TEST_F(DocumentCalls, LoadForEditAnswersTheFieldsThenTheText) {
    Result loaded =
        Tallis1("DNX LOAD RECORD FOR EDIT", {L("4708"), L(".01;.06;1204;1208;1701;1205;1405;$x")});
    // One unknown field fails the whole request; the known ones are not answered by themselves.
    EXPECT_TRUE(loaded.IsError) << "an unknown field is refused";
    loaded = Tallis1("DNX LOAD RECORD FOR EDIT", {L("4708"), L(".01;1204;1208;1701;1205;1405")});
    ASSERT_FALSE(loaded.IsError) << loaded.Body;
    // One line for each of the six fields asked for, in the order asked, as field, stored value
    // and display value. An empty field keeps its line, as in 1208^^, and $TXT then separates the
    // fields from the text.
    EXPECT_EQ(Lines(loaded.Lines.begin(), loaded.Lines.begin() + 7),
              (Lines{".01^1001^HOSPITALIST PROGRESS NOTE", "1204^1201^TALLIS,MAREN", "1208^^",
                     "1701^^", "1205^11^3 NORTH MEDICINE", "1405^^", "$TXT"}));
    // Index 7 is the first line after $TXT, where the note's own text begins.
    EXPECT_EQ(loaded.Line(7), "S: Slept well.");
    Result addendum = Tallis1("DNX LOAD RECORD FOR EDIT", {L("4702"), L(".01")});
    EXPECT_TRUE(addendum.IsError) << "a signed note is not loaded for edit";
    EXPECT_TRUE(Quiller2("DNX LOAD RECORD FOR EDIT", {L("4708"), L(".01")}).IsError);
}

TEST_F(DocumentCalls, TitlesPreferencesAndRules) {
    // The "i" lines are the titles on the personal list. The "d" line repeats one of them, 1001.
    EXPECT_EQ(Tallis1("DNX PERSONAL TITLE LIST", {L(Tallis), L("3")}).Lines,
              (Lines{"i1001^HOSPITALIST PROGRESS NOTE", "i1002^PRIMARY CARE NOTE",
                     "i1005^INTERDISCIPLINARY CARE PLAN", "i1006^CARDIOLOGY CONSULT NOTE",
                     "d1001^HOSPITALIST PROGRESS NOTE"}));
    EXPECT_EQ(Quiller2("DNX GET PERSONAL PREFERENCES", {L(Quiller)}).Body,
              "1202^11^R^D^^^^0^1201^25");
    // The nurse's reply and this one both have ten pieces; a value that is not set stays as an
    // empty piece or 0, so the positions do not shift.
    EXPECT_EQ(Tallis1("DNX GET PERSONAL PREFERENCES", {L("1210")}).Body, "1210^^R^D^^^^0^^0");
    struct Case {
        const char* first;
        const char* second;
        const char* person;
        const char* needs;
    };
    // The question is asked either about a title, with 0 as the document, or about a document,
    // with 0 as the title. Title 1004 needs a cosigner from the nurse but not from the physician,
    // so the person counts as well as the title.
    const Case rules[] = {
        {"1004", "0", Quiller, "1"}, {"1003", "0", Quiller, "0"}, {"1004", "0", Tallis, "0"},
        {"3", "0", Quiller, "0"},    {"0", "4709", Quiller, "1"}, {"0", "4702", Quiller, "0"},
    };
    for (const Case& c : rules)
        EXPECT_EQ(Tallis1("DNX REQUIRES COSIGNATURE", {L(c.first), L(c.second), L(c.person)}).Body,
                  c.needs)
            << c.first << "," << c.second << "," << c.person;
    // The same question with a fourth argument added gets the same answer as without it.
    EXPECT_EQ(
        Tallis1("DNX REQUIRES COSIGNATURE", {L("1004"), L("0"), L(Quiller), L("3261230.1")}).Body,
        "1");
    EXPECT_EQ(Tallis1("DNX IS THIS A CONSULT?", {L("1006")}).Body, "1");
    EXPECT_EQ(Tallis1("DNX ISPRF", {L("8101")}).Body, "1");
    EXPECT_EQ(Tallis1("DNX IS THIS A CLINPROC?", {L("1013")}).Body, "1");
    EXPECT_EQ(Tallis1("DNX IS THIS A CLINPROC?", {L("1001")}).Body, "0");
    EXPECT_EQ(PieceOf(Tallis1("QBWDNX CANLINK", {L("1006")}).Body, 1), "0");
    EXPECT_EQ(Tallis1("DNX GET DOCUMENT TITLE", {L("4703")}).Body, "81");
    EXPECT_EQ(Tallis1("QBWDNX GET DNX CONTEXT", {L(Tallis)}).Body, ";;1;;100;1;R;0;0;;;");
    EXPECT_TRUE(Quiller2("QBWDNX GET DNX CONTEXT", {L(Tallis)}).IsError) << "another user's view";
}

TEST_F(DocumentCalls, BoilerplateResolvesThePatientsObjects) {
    Result boilerplate =
        Tallis1("DNX LOAD BOILERPLATE TEXT", {L("1001"), L("100001"), L("11;3261228.094;H")});
    // The fixed count also guards the checks that follow, which look at particular lines.
    ASSERT_EQ(boilerplate.Lines.size(), 4u) << boilerplate.Body;
    // A bar left in the line would mean that an object in the boilerplate was not replaced.
    EXPECT_EQ(boilerplate.Line(1).find("|"), std::string::npos) << boilerplate.Line(1);
    EXPECT_NE(boilerplate.Line(1).find("ASHFORD,MIRA J"), std::string::npos);
    EXPECT_NE(boilerplate.Line(1).find("3 NORTH MEDICINE"), std::string::npos);
    EXPECT_NE(boilerplate.Line(2).find("PENICILLIN"), std::string::npos);
}

// Prints a long unsigned note and a signed one to the workstation, then sends the signed one to a
// printer by name.
TEST_F(DocumentCalls, WorkstationPrintSplitsPages) {
    ASSERT_EQ(Tallis1("DNX LOCK RECORD", {L("4708")}).Body, "0");
    Tallis1("DNX SET DOCUMENT TEXT", {L("4708"), M(Page(1, 130, 1, 1)), L("0")});
    Result printed = Tallis1("QBWDNX WINPRINT NOTE", {L("4708"), L("0")});
    // Two breaks mean that the 130 lines were spread over three pages.
    EXPECT_EQ(std::count(printed.Lines.begin(), printed.Lines.end(), "**PAGE BREAK**"), 2);
    EXPECT_NE(printed.Lines.back().find("WORK COPY"), std::string::npos);
    Result chart = Tallis1("QBWDNX WINPRINT NOTE", {L("4702"), L("1")});
    // The second argument chooses the footer on the last line: 0 gives WORK COPY above and 1 gives
    // CHART COPY here.
    EXPECT_NE(chart.Lines.back().find("CHART COPY"), std::string::npos);
    EXPECT_EQ(Tallis1("DNX PRINT RECORD", {L("4702"), L("P-3N-NURSES"), L("1")}).Body, "0");
    // An unknown printer is an ordinary reply starting with 1, while an accepted print is a bare
    // 0.
    EXPECT_EQ(
        PieceOf(Tallis1("DNX PRINT RECORD", {L("4702"), L("NO-SUCH-PRINTER"), L("1")}).Body, 1),
        "1");
}

// Asks which notes can be entries and which can take them, then attaches 4708 to 4705, detaches it
// and tries a parent that belongs to someone else.
TEST_F(DocumentCalls, InterdisciplinaryEntries) {
    // A note that already has entries of its own gets -1, a different answer from the 0 used for
    // other refusals.
    EXPECT_EQ(Tallis1("DNX ID CAN ATTACH", {L("4705")}).Body, "-1") << "a parent";
    EXPECT_EQ(Tallis1("DNX ID CAN RECEIVE", {L("4705")}).Body, "1");
    EXPECT_EQ(PieceOf(Tallis1("DNX ID CAN RECEIVE", {L("4703")}).Body, 1), "0");
    EXPECT_EQ(Tallis1("DNX ID CAN ATTACH", {L("4708")}).Body, "1");
    EXPECT_EQ(Tallis1("DNX ID ATTACH ENTRY", {L("4708"), L("4705")}).Body, "4708");
    EXPECT_EQ(host.Value("SELECT id_parent FROM document WHERE ien = 4708"), "4705");
    // Detached first, so the refusal below is not due to 4708 still having a parent.
    EXPECT_EQ(Tallis1("DNX ID DETACH ENTRY", {L("4708")}).Body, "4708");
    EXPECT_EQ(PieceOf(Tallis1("DNX ID ATTACH ENTRY", {L("4708"), L("4720")}).Body, 1), "0")
        << "another patient";
}

// Checks that bad input gets an error reply and not an ordinary refusal. The first part sends bad
// document or record numbers to many procedures, the second sends bad fields, dates and page
// headers to the procedures that write.
TEST_F(DocumentCalls, BadParametersGetAnErrorReply) {
    const char* byDocument[] = {"DNX AUTHORIZATION",
                                "DNX HAS AUTHOR SIGNED?",
                                "DNX WHICH SIGNATURE ACTION",
                                "DNX JUSTIFY DELETE?",
                                "DNX CAN CHANGE COSIGNER?",
                                "DNX WAS THIS SAVED?",
                                "QBWDNX CHKTXT",
                                "DNX GET DOCUMENT TITLE",
                                "QBWVOK NOTEVSTR",
                                "QBWDNX GET LISTBOX ITEM",
                                "DNX DETAILED DISPLAY",
                                "DNX ID CAN ATTACH",
                                "DNX ID CAN RECEIVE",
                                "DNX LOCK RECORD",
                                "DNX LOAD RECORD FOR EDIT",
                                "DNX UPDATE RECORD",
                                "DNX SET DOCUMENT TEXT",
                                "DNX SIGN RECORD",
                                "DNX DELETE RECORD",
                                "DNX GET ADDITIONAL SIGNERS",
                                "DNX UPDATE ADDITIONAL SIGNERS",
                                "DNX GET DOCUMENT PARAMETERS",
                                "DNX PRINT RECORD",
                                "QBWDNX WINPRINT NOTE",
                                "DNX GET PRINT NAME",
                                "DNX IS THIS A CONSULT?",
                                "DNX ISPRF",
                                "QBWDNX CANLINK",
                                "DNX USER INACTIVE?",
                                "DNX CREATE ADDENDUM RECORD"};
    for (const char* procedure : byDocument)
        for (const char* bad : {"", "12x", "-5", "1234567890123456", "999999"})
            EXPECT_TRUE(Tallis1(procedure, {L(bad), L("1")}).IsError)
                << procedure << " with " << bad;
    // Locked, so that the missing lock cannot be the reason the writes below fail.
    ASSERT_EQ(Tallis1("DNX LOCK RECORD", {L("4708")}).Body, "0");
    EXPECT_TRUE(Tallis1("DNX UPDATE RECORD", {L("4708"), M({{"1301", "yesterday"}})}).IsError);
    EXPECT_TRUE(Tallis1("DNX UPDATE RECORD", {L("4708"), M({{".05", "1"}})}).IsError);
    // A literal where the procedure needs a list of fields.
    EXPECT_TRUE(Tallis1("DNX UPDATE RECORD", {L("4708"), L("1701")}).IsError);
    // The text key lacks its final ",0", the form that Page builds.
    EXPECT_TRUE(Tallis1("DNX SET DOCUMENT TEXT",
                        {L("4708"), M({{"\"TEXT\",1", "x"}, {"\"HDR\"", "1^1"}}), L("0")})
                    .IsError);
    // Page 2 of 1 cannot exist.
    EXPECT_TRUE(
        Tallis1("DNX SET DOCUMENT TEXT", {L("4708"), M({{"\"HDR\"", "2^1"}}), L("0")}).IsError);
    // The middle part of the visit string is not a date, while the other arguments match a
    // creation that succeeds in another test.
    EXPECT_TRUE(Tallis1("DNX CREATE RECORD", {L("100001"), L("1001"), L(""), L(""), L(""),
                                              M({{"1202", "1201"}}), L("11;yesterday;H"), L("1")})
                    .IsError);
    // An unknown reason letter is an error, whereas a signed note's missing reason gets an
    // ordinary reply starting with 1.
    EXPECT_TRUE(Tallis1("DNX DELETE RECORD", {L("4708"), L("Z")}).IsError);
}

}  // namespace
}  // namespace devserver
