// The document calls that change documents: load for edit, locks, create, update, text pages,
// signing, deleting, signers, interdisciplinary entries and printing, read from the host's call
// log.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>

#include "DocumentsFixture.h"
#include "broker/Hash.h"
#include "broker/QBNet.h"
#include "devserver/server/CallLog.h"
#include "documents/rDNX.h"
#include "session/uCore.h"

namespace zelt::test {
namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// Adds two things to the base fixture: a position in the host's call log, from which CallsOf reads
// parameters as they arrived, and ready-made input and answers. Sent and SentNames give the same
// traffic as formatted lines, which suits whole-call comparisons, while CallsOf suits looking into
// a single list parameter.
class DocumentChanges : public DocumentsTest {
protected:
    // The calls of one procedure since the last ForgetSent, with their parameters.
    std::vector<devserver::CallRecord> CallsOf(const std::string& Name) {
        std::vector<devserver::CallRecord> calls;
        std::vector<devserver::CallRecord> all = FHost.Calls();
        // The host's log is not shortened, so earlier calls are skipped by index. Starting at
        // FFirst keeps calls from a previous case out of the result.
        for (size_t i = FFirst; i < all.size(); ++i)
            if (all[i].Name == Name) calls.push_back(all[i]);
        return calls;
    }
    // Moves both marks together: ForgetSent for Sent and SentNames, FFirst for CallsOf. FFirst
    // moves nowhere else, so after a plain ForgetSent, CallsOf still counts the older calls.
    void ForgetCalls() {
        ForgetSent();
        FFirst = FHost.Calls().size();
    }
    // Text pages answer success, or the error text on the page numbered FailPage.
    void AnswerTextPages(int FailPage = 0) {
        // FailPage is copied into the handler, which stays in use after this method returns. The
        // default 0 matches no page, since pages are numbered from 1.
        FHost.On("DNX SET DOCUMENT TEXT", [FailPage](const devserver::Request& request) {
            std::string header;
            for (const auto& [subscript, value] : request.Params.at(1).List)
                if (subscript == "\"HDR\"") header = value;
            // The header reads page^pages. With \"2^3\" the part before the caret is 2, so a
            // FailPage of 2 fails this page and lets pages 1 and 3 pass.
            const bool fail = header.substr(0, header.find('^')) == std::to_string(FailPage);
            // The error text is the fourth piece of the reply, after the document number and two
            // empty pieces; an empty fourth piece means the page was saved.
            return devserver::Reply::Text(request.Params[0].Value + "^^^" +
                                          (fail ? "Disk full" : ""));
        });
    }
    // A record with no text, subject, cosigner or package reference. Tests add the parts they are
    // about, so an extra field in a sent list can be traced to the line that set it.
    static TEditNoteRec NewNote() {
        TEditNoteRec note;
        note.DocType = 3;
        note.IsNewNote = true;
        note.Title = 1001;
        note.DateTime = 3261230.0915;
        note.Author = 1201;
        note.Location = 24;  // not the encounter's: the create sends the encounter's
        return note;
    }
    // Each line carries its own number, counted from 1, so a lost, doubled or misplaced line shows
    // in its text. A count of 0 gives an empty list.
    static std::vector<std::string> NumberedLines(int Count) {
        std::vector<std::string> lines;
        for (int i = 1; i <= Count; ++i) lines.push_back("line " + std::to_string(i));
        return lines;
    }

    // Zero lets CallsOf see the whole log until ForgetCalls is first called.
    size_t FFirst = 0;
};

// Loads from the host's own data: a single call names all the fields wanted, and the text comes
// back in the same reply. The stale subject shows that the record is reset before it is filled.
TEST_F(DocumentChanges, GetNoteForEditFillsTheRecord) {
    TEditNoteRec note;
    note.Subject = "stale";
    ASSERT_TRUE(GetNoteForEdit(note, 4708));
    EXPECT_EQ(Sent(),
              (Lines{"DNX LOAD RECORD FOR "
                     "EDIT(4708,.01;.06;.07;1301;1204;1208;1701;1205;1405;2101;70201;70202)"}));
    EXPECT_EQ(note.Title, 1001);
    EXPECT_EQ(note.TitleName, "HOSPITALIST PROGRESS NOTE");
    EXPECT_EQ(note.Author, 1201);
    EXPECT_EQ(note.AuthorName, "TALLIS,MAREN");
    EXPECT_EQ(note.Location, 11);
    EXPECT_EQ(note.LocationName, "3 NORTH MEDICINE");
    EXPECT_EQ(note.Subject, "");
    EXPECT_GT(note.DateTime, 3261200);
    EXPECT_GT(note.VisitDate, 3261200);
    EXPECT_EQ(note.Addend, 0);
    ASSERT_TRUE(note.Lines);
    EXPECT_EQ(*note.Lines,
              (std::vector<std::string>{"S: Slept well.", "O: Afebrile, ulcer granulating.",
                                        "A/P: (to be completed)"}));
}

// Each reply line reads field^internal value^display text, and the lines after the $TXT mark are
// the document's text. The prepared reply packs one special case into nearly every line.
TEST_F(DocumentChanges, GetNoteForEditReadsFieldsByTheirRules) {
    Answer("DNX LOAD RECORD FOR EDIT",
           {".01^81^Addendum to X", ".06^4702^4702", "1301^3261230.1^Dec 30", "1208^^",
            "1405^901;KJY(123,^", "70202^^", "70201^12^", "1204^1201^TALLIS,MAREN",
            "1204^9^second line ignored", "$TXT", "first", "", "$TXT", "last"});
    TEditNoteRec note;
    ASSERT_TRUE(GetNoteForEdit(note, 4703));
    EXPECT_EQ(note.Title, 81);
    EXPECT_EQ(note.Addend, 4702);
    EXPECT_EQ(note.DateTime, 3261230.1);
    // An empty number reads as 0, but an empty date reads as -1, and a date whose line is missing
    // stays 0. Code that sends dates back has to tell these apart.
    EXPECT_EQ(note.Cosigner, 0);
    // The reference is kept whole and also split at the semicolon: 901;KJY(123, gives the number
    // 901 and the pointer KJY(123, with its trailing comma.
    EXPECT_EQ(note.PkgRef, "901;KJY(123,");
    EXPECT_EQ(note.PkgIEN, 901);
    EXPECT_EQ(note.PkgPtr, "KJY(123,");
    EXPECT_EQ(note.ClinProcSummCode, 12);
    EXPECT_EQ(note.ClinProcDateTime, -1) << "an empty date";
    EXPECT_EQ(note.VisitDate, 0) << "no line";
    EXPECT_EQ(note.Author, 1201) << "the first line of a field";
    // Only the first $TXT is the mark. A later one is ordinary text, and an empty line within the
    // text is kept.
    EXPECT_EQ(*note.Lines, (std::vector<std::string>{"first", "", "$TXT", "last"}));

    // .06 is read only for the addendum title, and an addendum without it keeps 0
    Answer("DNX LOAD RECORD FOR EDIT", {".01^1001^NOTE", ".06^4702^", "$TXT"});
    // The same record is used again and still holds 4702 from the load above, so the 0 shows both
    // that the load resets it and that .06 is passed over for title 1001.
    ASSERT_TRUE(GetNoteForEdit(note, 4708));
    EXPECT_EQ(note.Addend, 0);
    Answer("DNX LOAD RECORD FOR EDIT", {".01^81^ADDENDUM", "$TXT"});
    ASSERT_TRUE(GetNoteForEdit(note, 4703));
    EXPECT_EQ(note.Addend, 0);
    // A mark with nothing after it is a document with empty text, which is a success. That is
    // different from having no text at all, as after a failed load.
    EXPECT_TRUE(note.Lines && note.Lines->empty());
}

// The four replies are an empty one, one without the mark, one without any field line and one that
// has the mark but no title. Both the title and the mark are needed for a load to count.
TEST_F(DocumentChanges, ALoadWithoutTitleOrTextMarkIsAFailure) {
    const Lines replies[] = {{},
                             {".01^1001^NOTE", "1204^1201^TALLIS,MAREN", "text without a mark"},
                             {"$TXT", "text"},
                             {"1204^1201^TALLIS,MAREN", "$TXT"}};
    for (const Lines& reply : replies) {
        Answer("DNX LOAD RECORD FOR EDIT", reply);
        TEditNoteRec note;
        // Set beforehand so that the 0 expected after the failure must come from the reset and not
        // from a fresh record.
        note.Title = 1001;
        EXPECT_FALSE(GetNoteForEdit(note, 4708)) << reply.size() << " lines";
        EXPECT_EQ(note.Title, 0) << "the record is left reset";
        EXPECT_FALSE(note.Lines);
    }
}

// The first piece has to be an actual 0. An empty reply or an empty line must not pass for 0
// through number conversion, or the user would edit a document that was not locked.
TEST_F(DocumentChanges, OnlyTheServersZeroIsALock) {
    struct Case {
        Lines reply;
        bool locked;
        const char* why;
    };
    const Case cases[] = {
        {{"0"}, true, ""},
        {{"0^"}, true, ""},
        {{}, false, "The server did not lock the document."},
        {{""}, false, "The server did not lock the document."},
        {{"1^OSTROVA,LENKA is editing this document."},
         false,
         "OSTROVA,LENKA is editing this document."},
    };
    for (const Case& c : cases) {
        Answer("DNX LOCK RECORD", c.reply);
        // The old reason must be replaced in every case, by an empty string when the lock is
        // granted and by the default wording when the server gives none.
        std::string why = "stale";
        EXPECT_EQ(LockDocument(4708, why), c.locked) << (c.reply.empty() ? "no lines" : c.reply[0]);
        EXPECT_EQ(why, c.why);
    }
}

// Runs against the host's data, where 4003 is held by another user. The refused request takes no
// lock, and the unlock sends a call of its own.
TEST_F(DocumentChanges, LocksAgainstTheHost) {
    std::string why;
    EXPECT_TRUE(LockDocument(4708, why));
    EXPECT_FALSE(LockDocument(4003, why));
    EXPECT_EQ(why, "OSTROVA,LENKA is editing this document.");
    UnlockDocument(4708);
    // COALESCE turns the NULL of an unlocked row into a word that can be compared.
    EXPECT_EQ(Query("SELECT COALESCE(locked_by, 'none') FROM document WHERE ien = 4708"), "none");
    EXPECT_EQ(SentNames(), (Lines{"DNX LOCK RECORD", "DNX LOCK RECORD", "DNX UNLOCK RECORD"}));
}

// Nothing unlocks the document here. The lock has to go because the connection that took it has
// ended.
TEST_F(DocumentChanges, AConnectionThatEndsGivesUpItsLocks) {
    std::string why;
    ASSERT_TRUE(LockDocument(4708, why));
    EXPECT_EQ(Query("SELECT locked_by FROM document WHERE ien = 4708"), "1201");
    FinalizeCallLayer();
    // The host notices the closed connection in its own time, so the test waits for the count of
    // open connections to reach 0 before it looks at the row; querying at once could still find
    // the lock.
    ASSERT_TRUE(FHost.Host().WaitForOpenConnections(0, std::chrono::seconds(10)));
    EXPECT_EQ(Query("SELECT COALESCE(locked_by, 'none') FROM document WHERE ien = 4708"), "none");
}

// Field order is part of what is compared. The author, date, location and subject go out even when
// the subject is empty, while the cosigner, package reference and parent appear only once they are
// set.
TEST_F(DocumentChanges, PutNewNoteSendsItsListInOrder) {
    FHost.On("DNX CREATE RECORD",
             [](const devserver::Request&) { return devserver::Reply::Text("9001"); });
    TEditNoteRec note = NewNote();
    TCreatedDoc created;
    PutNewNote(created, note);
    EXPECT_EQ(created.IEN, 9001);
    EXPECT_EQ(created.ErrorText, "");
    std::string visit = VisitStr;
    EXPECT_EQ(
        Sent(),
        (Lines{"DNX CREATE RECORD(100001,1001,,,,{1202=1201;1301=3261230.0915;1205=11;1701=}," +
               visit + ",1)"}))
        << "no text is sent for a record without lines";

    // Without this, Sent would still begin with the first call and the comparison below would see
    // two lines.
    ForgetSent();
    note.Cosigner = 1210;
    note.PkgRef = "901;KJY(123,";
    note.IDParent = 4705;
    note.Subject = "Ward round";
    PutNewNote(created, note);
    EXPECT_EQ(
        Sent(),
        (Lines{"DNX CREATE RECORD(100001,1001,,,,{1202=1201;1301=3261230.0915;1205=11;1208=1210;"
               "1405=901;KJY(123,;1701=Ward round;2101=4705}," +
               visit + ",1)"}));
}

// The order matters: filter first, then cut. A tab and 79 letters are 80 characters, become 87
// once the tab is 8 blanks, and are cut to 8 blanks and 72 letters. Cutting first would send 87.
// The last case is 81 characters in 83 bytes and keeps 80 characters in 81 bytes, with the
// accented letter whole.
TEST_F(DocumentChanges, SubjectIsFilteredThenCutToEightyCharacters) {
    FHost.On("DNX CREATE RECORD",
             [](const devserver::Request&) { return devserver::Reply::Text("9001"); });
    struct Case {
        std::string subject;
        std::string sent;
    };
    const Case cases[] = {
        {std::string(100, 's'), std::string(80, 's')},
        {"\t" + std::string(79, 'x'),
         std::string(8, ' ') + std::string(72, 'x')},  // the tab widens first
        {"a\r\nb", "a  b"},
        {std::string(79, 'e') + "\xC3\xA9\xC3\xA9",
         std::string(79, 'e') + "\xC3\xA9"},  // characters, not bytes
    };
    for (const Case& c : cases) {
        // Each case expects exactly one create call, so the calls of the cases before it must be
        // out of view.
        ForgetCalls();
        TEditNoteRec note = NewNote();
        note.Subject = c.subject;
        TCreatedDoc created;
        PutNewNote(created, note);
        std::vector<devserver::CallRecord> calls = CallsOf("DNX CREATE RECORD");
        ASSERT_EQ(calls.size(), 1u);
        // The sixth parameter is the field list. Turning it into a map lets the case look at the
        // subject alone, whatever the other fields are.
        std::map<std::string, std::string> fields(calls[0].Params.at(5).List.begin(),
                                                  calls[0].Params.at(5).List.end());
        EXPECT_EQ(fields["1701"], c.sent) << c.subject;
    }
}

// Follows one note all the way into the host's table. The create call comes first because its
// reply supplies the document number the text call needs.
TEST_F(DocumentChanges, ANewNoteWithTextIsCreatedAndSavedOnTheHost) {
    TEditNoteRec note = NewNote();
    note.Subject = "Ward round";
    note.Lines = std::vector<std::string>{"S: comfortable", "\tO: stable"};
    TCreatedDoc created;
    PutNewNote(created, note);
    ASSERT_GT(created.IEN, 0) << created.ErrorText;
    EXPECT_EQ(SentNames(), (Lines{"DNX CREATE RECORD", "DNX SET DOCUMENT TEXT"}));
    // The tab at the start of the second line goes out as 8 blanks, and the header 1^1 marks the
    // first page of one.
    EXPECT_EQ(Sent().back(),
              "DNX SET DOCUMENT TEXT(" + std::to_string(created.IEN) +
                  ",{\"TEXT\",1,0=S: comfortable;\"TEXT\",2,0=        O: stable;\"HDR\"=1^1},1)");
    const std::string ien = std::to_string(created.IEN);
    EXPECT_EQ(Query("SELECT text FROM document WHERE ien = " + ien),
              "S: comfortable\n        O: stable");
    // The stored location is 11, that of the encounter, although the record says 24.
    EXPECT_EQ(Query("SELECT location_ien || ' ' || status FROM document WHERE ien = " + ien),
              "11 UNSIGNED");
    EXPECT_FALSE(LastSaveClean(created.IEN)) << "until the next update";
}

// The result counts as a failure if either step fails. Here the create call does return 9001, but
// the page after it fails, so the number is handed back as 0 with the page's error.
TEST_F(DocumentChanges, AFailedTextSaveOfANewNoteReportsTheError) {
    FHost.On("DNX CREATE RECORD",
             [](const devserver::Request&) { return devserver::Reply::Text("9001"); });
    // One line of text makes one page, so failing page 1 fails the whole text.
    AnswerTextPages(1);
    TEditNoteRec note = NewNote();
    note.Lines = std::vector<std::string>{"text"};
    TCreatedDoc created;
    PutNewNote(created, note);
    EXPECT_EQ(created.IEN, 0);
    EXPECT_EQ(created.ErrorText, "Disk full");

    FHost.On("DNX CREATE RECORD",
             [](const devserver::Request&) { return devserver::Reply::Text("0^No such title"); });
    ForgetSent();
    PutNewNote(created, note);
    EXPECT_EQ(created.IEN, 0);
    EXPECT_EQ(created.ErrorText, "No such title");
    // The record still has its line of text, so the single call shows that a refused create stops
    // before the text is sent.
    EXPECT_EQ(SentNames(), (Lines{"DNX CREATE RECORD"}));
}

// An addendum sends a shorter list than a new note: neither location nor subject, and the parent
// document travels as the first parameter instead of in the list. The cosigner joins only when one
// is set.
TEST_F(DocumentChanges, PutAddendumSendsAuthorDateAndCosigner) {
    FHost.On("DNX CREATE ADDENDUM RECORD",
             [](const devserver::Request&) { return devserver::Reply::Text("9002"); });
    TEditNoteRec note = NewNote();
    TCreatedDoc created;
    PutAddendum(created, note, 4702);
    note.Cosigner = 1210;
    PutAddendum(created, note, 4702);
    EXPECT_EQ(
        Sent(),
        (Lines{"DNX CREATE ADDENDUM RECORD(4702,{1202=1201;1301=3261230.0915},1)",
               "DNX CREATE ADDENDUM RECORD(4702,{1202=1201;1301=3261230.0915;1208=1210},1)"}));
    EXPECT_EQ(created.IEN, 9002);
}

// Three updates of one record that grows between them. Each update is followed by a text page, so
// the calls at 0, 2 and 4 are the updates and those between them the text.
TEST_F(DocumentChanges, PutEditedNoteSendsWhatTheRecordHolds) {
    FHost.On("DNX UPDATE RECORD",
             [](const devserver::Request& r) { return devserver::Reply::Text(r.Params[0].Value); });
    AnswerTextPages();
    TEditNoteRec note = NewNote();
    note.Subject = "Review";
    note.Lines = std::vector<std::string>{"one"};
    TCreatedDoc updated;
    PutEditedNote(updated, note, 4708);
    note.Addend = 4702;  // an addendum's title cannot change
    note.Cosigner = 1210;
    note.PkgRef = "901;KJY(123,";
    note.ClinProcSummCode = 12;
    // A date of -1 means that the field was empty when loaded. It must not go out as a value, so
    // the second update has no 70202, and the third, with a real date, has it.
    note.ClinProcDateTime = -1;  // as loaded from an empty field
    PutEditedNote(updated, note, 4709);
    note.ClinProcDateTime = 3261229.08;
    PutEditedNote(updated, note, 4709);
    Lines sent = Sent();
    EXPECT_EQ(sent.at(0),
              "DNX UPDATE RECORD(4708,{.01=1001;1202=1201;1301=3261230.0915;1701=Review})");
    EXPECT_EQ(sent.at(1), "DNX SET DOCUMENT TEXT(4708,{\"TEXT\",1,0=one;\"HDR\"=1^1},0)");
    EXPECT_EQ(sent.at(2),
              "DNX UPDATE "
              "RECORD(4709,{1202=1201;1208=1210;1405=901;KJY(123,;1301=3261230.0915;1701=Review;"
              "70201=12})");
    EXPECT_EQ(sent.at(4),
              "DNX UPDATE "
              "RECORD(4709,{1202=1201;1208=1210;1405=901;KJY(123,;1301=3261230.0915;1701=Review;"
              "70201=12;70202=3261229.08})");
    EXPECT_EQ(updated.IEN, 4709);
}

// A refusal of the update gets a blank line and the document number added to the server's reason.
// An error from the text pages is passed on as it is.
TEST_F(DocumentChanges, AFailedUpdateNamesTheDocument) {
    FHost.On("DNX UPDATE RECORD", [](const devserver::Request&) {
        return devserver::Reply::Text("0^The note is signed.");
    });
    TEditNoteRec note = NewNote();
    note.Lines = std::vector<std::string>{"one"};
    TCreatedDoc updated;
    PutEditedNote(updated, note, 4702);
    EXPECT_EQ(updated.IEN, 0);
    EXPECT_EQ(updated.ErrorText, "The note is signed.\r\n\r\nDocument #:  4702");
    EXPECT_EQ(SentNames(), (Lines{"DNX UPDATE RECORD"})) << "no text after a refused update";

    FHost.On("DNX UPDATE RECORD",
             [](const devserver::Request& r) { return devserver::Reply::Text(r.Params[0].Value); });
    AnswerTextPages(1);
    PutEditedNote(updated, note, 4708);
    EXPECT_EQ(updated.IEN, 0);
    EXPECT_EQ(updated.ErrorText, "Disk full");
}

// The number of pages is the line count divided by 300, rounded up: 300 lines fit one page, and
// 301 make a full page and one with a single line. Without lines nothing is sent and the error
// text is left as it was.
TEST_F(DocumentChanges, SetTextSavesInPagesOfThreeHundredLines) {
    AnswerTextPages();
    struct Case {
        int lines;
        std::vector<std::string> headers;
    };
    const Case cases[] = {{0, {}},
                          {1, {"1^1"}},
                          {300, {"1^1"}},
                          {301, {"1^2", "2^2"}},
                          {600, {"1^2", "2^2"}},
                          {601, {"1^3", "2^3", "3^3"}}};
    for (const Case& c : cases) {
        ForgetCalls();
        std::string error = "untouched";
        SetText(error, NumberedLines(c.lines), 4708, 0);
        std::vector<devserver::CallRecord> calls = CallsOf("DNX SET DOCUMENT TEXT");
        ASSERT_EQ(calls.size(), c.headers.size()) << c.lines << " lines";
        EXPECT_EQ(error, c.lines == 0 ? "untouched" : "") << c.lines << " lines";
        int next = 1;
        for (size_t page = 0; page < calls.size(); ++page) {
            const auto& params = calls[page].Params;
            ASSERT_EQ(params.size(), 3u);
            EXPECT_EQ(params[0].Value, "4708");
            EXPECT_EQ(params[2].Value, "0");
            const auto& list = params[1].List;
            // The header has to be the last entry of the list; the loop below relies on that when
            // it leaves out the final element.
            EXPECT_EQ(list.back(),
                      (std::pair<std::string, std::string>{"\"HDR\"", c.headers[page]}));
            // At most 300 lines of text and the header.
            EXPECT_LE(list.size(), 301u);
            // next is not reset between pages: the subscripts run on through the document, so page
            // 2 starts at 301.
            for (size_t i = 0; i + 1 < list.size(); ++i, ++next) {
                EXPECT_EQ(list[i].first, "\"TEXT\"," + std::to_string(next) + ",0");
                EXPECT_EQ(list[i].second, "line " + std::to_string(next));
            }
        }
        // next ends one past the last line seen, so after 601 lines it is 602. A missing or
        // repeated line would already have upset the comparison in the loop.
        EXPECT_EQ(next, c.lines + 1) << "every line once, counted across pages";
    }
}

// 900 lines make three pages and the second fails, so the third must not be sent. In the second
// half 700 lines also make three pages, and an empty reply counts as a failure at the first.
TEST_F(DocumentChanges, SetTextStopsAtTheFirstPageThatFails) {
    AnswerTextPages(2);
    std::string error;
    SetText(error, NumberedLines(900), 4708, 1);
    EXPECT_EQ(error, "Disk full");
    EXPECT_EQ(CallsOf("DNX SET DOCUMENT TEXT").size(), 2u);

    ForgetCalls();
    Answer("DNX SET DOCUMENT TEXT", {});
    SetText(error, NumberedLines(700), 4708, 1);
    // The server gave no text of its own, so a general one is used. An empty error would look like
    // a successful save to the caller.
    EXPECT_EQ(error, "An error occurred on the server.");
    EXPECT_EQ(CallsOf("DNX SET DOCUMENT TEXT").size(), 1u);
}

// The same paging against the real host: 650 lines arrive in pages of 300, 300 and 50 and are
// stored as one text.
TEST_F(DocumentChanges, ALongTextReachesTheHostWhole) {
    std::string why;
    ASSERT_TRUE(LockDocument(4708, why)) << why;
    std::string error;
    SetText(error, NumberedLines(650), 4708, 0);
    EXPECT_EQ(error, "");
    const std::string text = Query("SELECT text FROM document WHERE ien = 4708");
    // Line breaks stand between the lines and not after the last one, so 650 lines have 649
    // breaks. A page joined wrongly would change the count.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 649);
    EXPECT_EQ(text.substr(text.size() - 8), "line 650");
}

// Signing and deleting read their replies by the same rule, so one table serves both: 0 is
// success, other numbers are failures, and the second piece is the reason. An empty reply fails
// with an empty reason, unlike a lock, which supplies wording of its own.
TEST_F(DocumentChanges, SignAndDeleteAnswerZeroForSuccess) {
    struct Case {
        Lines reply;
        bool success;
        const char* reason;
    };
    const Case cases[] = {{{"0"}, true, ""},
                          {{"1^Not yours."}, false, "Not yours."},
                          {{}, false, ""},
                          {{"-1^odd"}, false, "odd"}};
    for (const Case& c : cases) {
        Answer("DNX SIGN RECORD", c.reply);
        Answer("DNX DELETE RECORD", c.reply);
        TActionRec signSts, deleteSts;
        SignDocument(signSts, 4708, "scrambled");
        DeleteDocument(deleteSts, 4708, "P");
        EXPECT_EQ(signSts.Success, c.success);
        EXPECT_EQ(signSts.Reason, c.reason);
        EXPECT_EQ(deleteSts.Success, c.success);
        EXPECT_EQ(deleteSts.Reason, c.reason);
    }
    // Sign and delete take turns in the loop, so index 1 is the delete call of the first case.
    EXPECT_EQ(Sent().at(1), "DNX DELETE RECORD(4708,P)");
}

// A signature code passes through two logs, the host's and the one the client retains. A wrong and
// a right code are both sent, because a refused attempt must not leave its code behind either.
TEST_F(DocumentChanges, ASignatureLeavesNoCodeInEitherLog) {
    std::string why;
    ASSERT_TRUE(LockDocument(4708, why));
    const std::string scrambled = Encrypt("signmt1");
    TActionRec sts;
    SignDocument(sts, 4708, Encrypt("wrong1"));
    EXPECT_FALSE(sts.Success);
    EXPECT_EQ(sts.Reason, "The electronic signature code is not correct.");
    SignDocument(sts, 4708, scrambled);
    EXPECT_TRUE(sts.Success) << sts.Reason;
    EXPECT_EQ(Query("SELECT status FROM document WHERE ien = 4708"), "COMPLETED");

    // Looks for the plain codes without regard to case and for the scrambled form of the right
    // code exactly as it was sent.
    auto holdsCode = [&scrambled](const std::string& text) {
        std::string upper = text;
        // The characters go through unsigned char because toupper is undefined for negative
        // values, which bytes outside ASCII may have as plain char.
        std::transform(upper.begin(), upper.end(), upper.begin(),
                       [](unsigned char c) { return std::toupper(c); });
        return upper.find("SIGNMT1") != std::string::npos ||
               text.find(scrambled) != std::string::npos ||
               upper.find("WRONG1") != std::string::npos;
    };
    // The record is searched both as formatted for display and parameter by parameter, so a code
    // hidden only by the formatting would still be found.
    for (const devserver::CallRecord& call : FHost.Calls()) {
        EXPECT_FALSE(holdsCode(devserver::FormatCallRecord(call)))
            << devserver::FormatCallRecord(call);
        for (const devserver::Param& param : call.Params)
            EXPECT_FALSE(holdsCode(param.Value)) << call.Name;
    }
    EXPECT_EQ(Sent().back(),
              std::string("DNX SIGN RECORD(4708,") + devserver::SecretPlaceholder + ")");
    // The client's log is read entry by entry over all it retains, which takes in the calls for
    // both signatures.
    for (int i = 0; i < RetainedRPCCount(); ++i) {
        rtl::TStringList logged;
        LoadRPCData(logged, i);
        EXPECT_FALSE(holdsCode(logged.Text())) << logged.Text();
    }
}

// Each line is user number, name and role. The expected names are in mixed case, whereas the
// signer lists sent elsewhere in these tests write them in capitals.
TEST_F(DocumentChanges, SignersAreReadInMixedCase) {
    EXPECT_EQ(AsLines(GetCurrentSigners(4720)),
              (Lines{"1210^Ashdown,Percival^Author", "1201^Tallis,Maren^Additional Signer"}));
}

// The result must come from the server's answer, not from the call having been made. The three
// parts are a refusal with the server's reason, a change found in the table, and an empty reply,
// which is a failure with the client's own wording.
TEST_F(DocumentChanges, ARefusedSignerChangeIsNotTakenAsMade) {
    rtl::TStringList signers;
    signers.Add("1210^ASHDOWN,PERCIVAL^CARDIOLOGIST");
    std::string why;
    EXPECT_FALSE(UpdateAdditionalSigners(4720, signers, why)) << "the physician is not the author";
    EXPECT_EQ(why, "Only the author or the expected cosigner may identify additional signers.");
    EXPECT_TRUE(UpdateAdditionalSigners(4702, signers, why));
    EXPECT_EQ(why, "");
    EXPECT_EQ(Query("SELECT user_ien FROM additional_signer WHERE document_ien = 4702"), "1210");
    EXPECT_EQ(Sent().back(),
              "DNX UPDATE ADDITIONAL SIGNERS(4702,{1=1210^ASHDOWN,PERCIVAL^CARDIOLOGIST})");
    Answer("DNX UPDATE ADDITIONAL SIGNERS", {});
    EXPECT_FALSE(UpdateAdditionalSigners(4702, signers, why));
    EXPECT_EQ(why, "The additional signers could not be changed.");
}

// The same change is refused before the lock and accepted after it, so a caller must lock the
// document first. Only the cosigner field is sent, which leaves the rest of the document alone.
TEST_F(DocumentChanges, ARefusedCosignerChangeIsNotTakenAsMade) {
    std::string why;
    EXPECT_FALSE(ChangeCosigner(4708, 1210, why)) << "not locked";
    EXPECT_EQ(why, "The document must first be locked for editing by this session.");
    ASSERT_TRUE(LockDocument(4708, why));
    EXPECT_TRUE(ChangeCosigner(4708, 1210, why));
    EXPECT_EQ(Query("SELECT cosigner_ien FROM document WHERE ien = 4708"), "1210");
    // A cosigner of 0 means none. It is sent as @, and the column is NULL afterwards.
    EXPECT_TRUE(ChangeCosigner(4708, 0, why));
    EXPECT_EQ(Query("SELECT COALESCE(cosigner_ien, 'none') FROM document WHERE ien = 4708"),
              "none");
    Lines sent = Sent();
    // Counted from the end because the refused attempt and the lock call come before it in the
    // list.
    EXPECT_EQ(sent.at(sent.size() - 2), "DNX UPDATE RECORD(4708,{1208=1210})");
    EXPECT_EQ(sent.back(), "DNX UPDATE RECORD(4708,{1208=@})");
    Answer("DNX UPDATE RECORD", {});
    EXPECT_FALSE(ChangeCosigner(4708, 1210, why));
    EXPECT_EQ(why, "The expected cosigner could not be changed.");
}

// A successful attach leaves the reason as it was, unlike the signer and lock calls, which clear
// it. Callers should therefore look at the result before the reason.
TEST_F(DocumentChanges, InterdisciplinaryEntriesAttachAndDetach) {
    std::string why = "untouched";
    EXPECT_TRUE(AttachEntryToParent("4708", "4705", why));
    EXPECT_EQ(why, "untouched");
    EXPECT_EQ(Query("SELECT id_parent FROM document WHERE ien = 4708"), "4705");
    EXPECT_TRUE(DetachEntryFromParent("4708", why));
    // The first detach has already removed the parent, so the host refuses the second.
    EXPECT_FALSE(DetachEntryFromParent("4708", why));
    EXPECT_EQ(why, "This note is not an interdisciplinary entry.");
    // A first piece that is not a number counts as a failure, and the second piece is still shown
    // as the reason.
    Answer("DNX ID ATTACH ENTRY", {"x^garbled"});
    EXPECT_FALSE(AttachEntryToParent("4708", "4705", why));
    EXPECT_EQ(why, "garbled");
    EXPECT_EQ(Sent().back(), "DNX ID ATTACH ENTRY(4708,4705)");
}

// The document's parameters are read first. If they allow a chart print, no second call is made;
// otherwise the authorization call decides, as it does for the first document here.
TEST_F(DocumentChanges, ChartPrintAsksAuthorizationOnlyWhenTheTitleDoesNotAllowIt) {
    EXPECT_TRUE(AllowChartPrintForNote(4702));
    EXPECT_EQ(Sent(),
              (Lines{"DNX GET DOCUMENT PARAMETERS(4702)", "DNX AUTHORIZATION(4702,PRINT RECORD)"}));
    ForgetSent();
    Answer("DNX GET DOCUMENT PARAMETERS", {"1002^1^0^0^0^0^0^0^1"});
    EXPECT_TRUE(AllowChartPrintForNote(4711));
    EXPECT_EQ(SentNames(), (Lines{"DNX GET DOCUMENT PARAMETERS"}));
    // An empty line of parameters does not count as permission.
    Answer("DNX GET DOCUMENT PARAMETERS", {""});
    EXPECT_FALSE(AllowChartPrintForNote(4711)) << "a retracted note";
}

// Only 0 clears the error. A failure without a reason, including no reply at all, gets the default
// wording, so an empty error can be taken by the caller as a successful print.
TEST_F(DocumentChanges, PrintingSucceedsOnlyOnTheServersZero) {
    struct Case {
        Lines reply;
        const char* error;
    };
    const Case cases[] = {{{"0"}, ""},
                          {{"1"}, "The document could not be printed."},
                          {{"1^"}, "The document could not be printed."},
                          {{}, "The document could not be printed."},
                          {{"1^Printer offline"}, "Printer offline"}};
    for (const Case& c : cases) {
        Answer("DNX PRINT RECORD", c.reply);
        std::string error = "stale";
        PrintNoteToDevice(4702, "P-3N-NURSES", true, error);
        EXPECT_EQ(error, c.error) << (c.reply.empty() ? "no lines" : c.reply[0]);
    }
    // The flag for a chart copy goes out as the last parameter, 1 for true.
    EXPECT_EQ(Sent().at(0), "DNX PRINT RECORD(4702,P-3N-NURSES,1)");
}

TEST_F(DocumentChanges, PrintingAgainstTheHost) {
    std::string error = "stale";
    PrintNoteToDevice(4702, "P-3N-NURSES", false, error);
    EXPECT_EQ(error, "");
    PrintNoteToDevice(4702, "P-NOWHERE", false, error);
    // An unknown printer is refused by the host itself, and the reason names the device asked for.
    EXPECT_EQ(error, "There is no printer \"P-NOWHERE\".");
    Lines page = AsLines(GetFormattedNote(4702, true));
    // The chart copy mark stands in the last line of the formatted page, so that is the line
    // searched.
    EXPECT_NE(page.back().find("CHART COPY"), std::string::npos);
    EXPECT_EQ(Sent().back(), "QBWDNX WINPRINT NOTE(4702,1)");
}

}  // namespace
}  // namespace zelt::test
