// The host's template calls against the demo templates: record lines, per-session locks, and the
// rights the host checks on every change and deletion.
#include <algorithm>

#include <gtest/gtest.h>

#include "DemoDispatch.h"

namespace devserver {
namespace {

using namespace test;
using Lines = std::vector<std::string>;

// Each test drives the host the way a client would: On builds a session and a call, Dispatch runs
// it against the host's procedure table and store, and ResultOf turns the answer into
// caret-separated lines. Value then reads the same store by SQL, so a test can compare what the
// host answered with what it really kept. GoogleTest builds the fixture anew for each test, so
// locks and edits made in one never reach the next. Within a test the order of calls matters,
// because locks, item lists and deletions build on each other.
class TemplateCalls : public ::testing::Test {
protected:
    TemplateCalls() {
        host.store.LoadFixture("demo_documents");
        host.store.LoadFixture("demo_templates");
    }

    // The session object is made afresh for each call, so whatever must last between calls, such
    // as a lock, is found again by connection and user. Passing another connection with the same
    // user therefore plays the same person signed on twice.
    Result On(int connection, const std::string& user, const std::string& name, std::vector<Param> params = {}) {
        Session session;
        session.Connection = connection;
        session.User = user;
        session.Division = "610";
        session.Context = ChartContext;
        return ResultOf(Dispatch(host.table, {name, "0", std::move(params)}, session, host.store));
    }
    // Only connection and user are filled in here. The store is handed over because the locks of a
    // session are rows in it and have to go when the session ends.
    void EndConnection(int connection, const std::string& user) {
        Session session;
        session.Connection = connection;
        session.User = user;
        host.table.EndSession(session, host.store);
    }
    std::string Value(const std::string& sql) { return host.Value(sql, {}); }

    DemoDispatch host;
};

TEST_F(TemplateCalls, RootsAndItemsAreRecordLines) {
    const Result roots = On(1, Tallis, "DNX TEMPLATE GETROOTS", {L(Tallis)});
    ASSERT_EQ(roots.Lines.size(), 5u);
    // The whole line is compared, trailing empty pieces included, so a piece added, lost or
    // shifted shows up here. The other checks read single pieces: piece 1 is the record number, 4
    // the name, 8 whether there are items.
    EXPECT_EQ(roots.Line(0), "5001^R^A^Shared Templates^0^0^0^1^0^0^0^0^0^0^0^^^0^0^^^^^^");
    EXPECT_EQ(PieceOf(roots.Line(1), 4), "My Templates");
    EXPECT_EQ(PieceOf(roots.Line(3), 8), "0") << "the consults root is empty";
    // the nurse has no personal root yet, and never sees the physician's
    const Result nurse = On(2, Quiller, "DNX TEMPLATE GETROOTS", {L(Quiller)});
    // One root fewer than the physician's five, since no personal root is listed.
    EXPECT_EQ(nurse.Lines.size(), 4u);
    // Asking for the items of somebody else's personal root gives an empty list, while asking for
    // the roots in that person's name, as in the next call, is an error.
    EXPECT_TRUE(On(2, Quiller, "DNX TEMPLATE GETITEMS", {L("5100")}).Lines.empty());
    EXPECT_TRUE(On(2, Quiller, "DNX TEMPLATE GETROOTS", {L(Tallis)}).IsError);

    const Result medicine = On(1, Tallis, "DNX TEMPLATE GETITEMS", {L("5002")});
    ASSERT_EQ(medicine.Lines.size(), 4u);
    // Lines count from 0 and pieces from 1, so this is the third item's piece 8.
    EXPECT_EQ(PieceOf(medicine.Line(2), 8), "1") << "the bundle's items are active";
    // An inactive template is still listed, marked "I" in piece 3.
    EXPECT_EQ(PieceOf(medicine.Line(3), 3), "I");
    EXPECT_EQ(On(1, Tallis, "DNX TEMPLATE GET DESCRIPTION", {L("0")}).Lines, Lines{});
    // The number ahead of the semicolon picks the record: 1004 leads to template 5202, while 1002
    // has no link and gives no line at all, not a line with an empty piece.
    EXPECT_EQ(PieceOf(On(1, Tallis, "DNX TEMPLATE GETLINK", {L("1004;DNX(8925.1,")}).Line(0), 1), "5202");
    EXPECT_EQ(On(1, Tallis, "DNX TEMPLATE GETLINK", {L("1002;DNX(8925.1,")}).Lines, Lines{});
}

TEST_F(TemplateCalls, AccessLevelsByLocation) {
    EXPECT_EQ(On(1, Tallis, "DNX TEMPLATE ACCESS LEVEL", {L("5001"), L(Tallis), L("11")}).Line(0), "3");
    // The same nurse and the same root give "0" at location 11 and "1" at location 21 in the next
    // call, so the level has to be worked out from the location as well as from the user.
    EXPECT_EQ(On(2, Quiller, "DNX TEMPLATE ACCESS LEVEL", {L("5001"), L(Quiller), L("11")}).Line(0), "0");
    EXPECT_EQ(On(2, Quiller, "DNX TEMPLATE ACCESS LEVEL", {L("5001"), L(Quiller), L("21")}).Line(0), "1");
    EXPECT_EQ(On(3, Halvorsen, "DNX TEMPLATE ACCESS LEVEL", {L("5001"), L(Halvorsen), L("11")}).Line(0), "2");
    EXPECT_EQ(On(1, Tallis, "DNX TEMPLATE ISEDITOR", {L("5200"), L(Tallis)}).Line(0), "1");
    // Being an editor goes by root, not by user: the physician is one for 5200 and not for 5300.
    EXPECT_EQ(On(1, Tallis, "DNX TEMPLATE ISEDITOR", {L("5300"), L(Tallis)}).Line(0), "0");
}

TEST_F(TemplateCalls, LocksBelongToOneSession) {
    EXPECT_EQ(PieceOf(On(1, Tallis, "DNX TEMPLATE LOCK", {L("5006")}).Line(0), 1), "0")
        << "another user's session holds it";
    EXPECT_EQ(On(1, Tallis, "DNX TEMPLATE LOCK", {L("5010")}).Line(0), "1");
    EXPECT_EQ(PieceOf(On(4, Tallis, "DNX TEMPLATE LOCK", {L("5010")}).Line(0), 1), "0") << "the user's other session";
    // Connection 4 has the same user as connection 1, which holds the lock, so a check by user
    // alone would let this change through.
    const Result change = On(4, Tallis, "DNX TEMPLATE CREATE/MODIFY", {L("5010"), M({{".01", "Mine"}})});
    EXPECT_EQ(PieceOf(change.Line(0), 1), "0");
    EXPECT_EQ(Value("SELECT name FROM template WHERE ien = 5010"), "SOAP Note");
    On(4, Tallis, "DNX TEMPLATE UNLOCK", {L("5010")});
    EXPECT_EQ(Value("SELECT COUNT(*) FROM template_lock WHERE template_ien = 5010"), "1")
        << "a session releases only its own lock";
    // Ending connection 1 must drop its lock row. Otherwise 5010 would stay out of reach for
    // connection 4, whose own unlock did not remove it.
    EndConnection(1, Tallis);
    EXPECT_EQ(On(4, Tallis, "DNX TEMPLATE LOCK", {L("5010")}).Line(0), "1") << "gone with its session";
}

TEST_F(TemplateCalls, ChangesNeedTheRight) {
    struct Case {
        const char* User;
        const char* Ien;
        const char* Why;
    };
    const Case refused[] = {
        {Quiller, "5010", "a shared template, not an editor"},
        {Quiller, "5102", "another user's personal template"},
        {Halvorsen, "5010", "no access"},
        {Vanterpool, "5201", "a title template, not an editor of the titles root"},
    };
    // Both ways into an edit are tried for each case, the change itself and the lock before it. A
    // refusal is "0" in piece 1 with a reason in piece 2, and the reason may not be empty.
    for (const Case& c : refused) {
        const Result r = On(5, c.User, "DNX TEMPLATE CREATE/MODIFY", {L(c.Ien), M({{".01", "Changed"}})});
        EXPECT_EQ(PieceOf(r.Line(0), 1), "0") << c.Why;
        EXPECT_FALSE(PieceOf(r.Line(0), 2).empty()) << c.Why;
        EXPECT_EQ(PieceOf(On(5, c.User, "DNX TEMPLATE LOCK", {L(c.Ien)}).Line(0), 1), "0") << c.Why;
    }
    EXPECT_NE(Value("SELECT name FROM template WHERE ien = 5010"), "Changed");
    // a personal template of her own is the nurse's to make, a shared one is not
    EXPECT_EQ(PieceOf(On(2, Quiller, "DNX TEMPLATE CREATE/MODIFY",
                         {L("0"), M({{".01", "Mine"}, {".03", "T"}, {".06", Quiller}})})
                          .Line(0),
                      1) != "0",
              true);
    // This differs from the accepted call above in its name and in an empty ".06". With her own
    // number there the template is personal and she may create it; with nothing there it is shared
    // and she may not.
    EXPECT_EQ(PieceOf(On(2, Quiller, "DNX TEMPLATE CREATE/MODIFY", {L("0"), M({{".01", "Ours"}, {".03", "T"}, {".06", ""}})})
                          .Line(0),
                      1),
              "0");
    // the physician edits shared text; "@" deletes a value
    const Result ok = On(1, Tallis, "DNX TEMPLATE CREATE/MODIFY",
                         {L("5012"), M({{"2,1", "@"}, {".02", "@"}, {".01", "Bundle"}})});
    EXPECT_EQ(ok.Line(0), "5012");
    // In SQL a NULL in a concatenation makes the whole result NULL, so "Bundle|0|" also shows that
    // "@" leaves an empty text and a gap of 0, not NULLs.
    EXPECT_EQ(Value("SELECT name || '|' || gap || '|' || boilerplate FROM template WHERE ien = 5012"), "Bundle|0|");
    // The right to edit is not enough: an unknown type is refused even for the physician who has
    // just changed this template.
    EXPECT_EQ(PieceOf(On(1, Tallis, "DNX TEMPLATE CREATE/MODIFY", {L("5012"), M({{".03", "X"}})}).Line(0), 1), "0");
}

TEST_F(TemplateCalls, ItemsAreStoredInOrderOrNotAtAll) {
    const Result r = On(1, Tallis, "DNX TEMPLATE SET ITEMS", {L("5012"), M({{"1", "5015"}, {"2", "5013"}})});
    // The reply has one line for each item sent, holding its position when it was accepted.
    EXPECT_EQ(r.Lines, (Lines{"1", "2"}));
    // The inner query sorts by position first, so the joined list shows the stored order. 5015
    // comes ahead of 5013, which an order by record number would not give.
    EXPECT_EQ(Value("SELECT group_concat(child_ien) FROM (SELECT child_ien FROM template_item WHERE parent_ien = 5012 "
                    "ORDER BY position)"),
              "5015,5013");
    // The first item is good and the second does not exist. The reply still judges them one by
    // one, "1" and then a refusal, but nothing of the list may be stored.
    const Result bad = On(1, Tallis, "DNX TEMPLATE SET ITEMS", {L("5012"), M({{"1", "5014"}, {"2", "99999"}})});
    EXPECT_EQ(bad.Line(0), "1");
    EXPECT_EQ(PieceOf(bad.Line(1), 1), "0");
    // Still the two items from the first call. A count of 1 would mean the good half of the
    // refused list had replaced them.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM template_item WHERE parent_ien = 5012"), "2") << "unchanged";
    EXPECT_EQ(PieceOf(On(2, Quiller, "DNX TEMPLATE SET ITEMS", {L("5012"), M({{"1", "5013"}})}).Line(0), 1), "0");
}

TEST_F(TemplateCalls, DeletionKeepsWhatIsStillInUseAndRefusesWithoutTheRight) {
    // the plan is still an item of the bundle: kept without a word
    EXPECT_EQ(On(1, Tallis, "DNX TEMPLATE DELETE", {M({{"1", "5015"}})}).Lines, Lines{});
    // The empty reply above looks the same as a successful deletion, so only the row count tells
    // that the template was kept.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM template WHERE ien = 5015"), "1");
    // detached, it goes; the nurse may not delete a shared one
    On(1, Tallis, "DNX TEMPLATE SET ITEMS", {L("5012"), M({{"1", "5013"}, {"2", "5014"}})});
    const Result nurse = On(2, Quiller, "DNX TEMPLATE DELETE", {M({{"1", "5015"}})});
    ASSERT_EQ(nurse.Lines.size(), 1u);
    // A refused deletion is answered with a line that begins with the template's number; templates
    // not refused get no line.
    EXPECT_EQ(PieceOf(nurse.Line(0), 1), "5015");
    EXPECT_EQ(Value("SELECT COUNT(*) FROM template WHERE ien = 5015"), "1");
    EXPECT_EQ(On(1, Tallis, "DNX TEMPLATE DELETE", {M({{"1", "5015"}})}).Lines, Lines{});
    EXPECT_EQ(Value("SELECT COUNT(*) FROM template WHERE ien = 5015"), "0");
    // a folder listed before its items takes them along once it is gone
    On(1, Tallis, "DNX TEMPLATE SET ITEMS", {L("5001"), M({{"1", "5002"}, {"2", "5003"}, {"3", "5004"}, {"4", "5006"}})});
    // The new list for 5001 leaves out 5005. Both rows must then go in a single call, and the
    // empty reply says that neither was refused.
    EXPECT_EQ(On(1, Tallis, "DNX TEMPLATE DELETE", {M({{"1", "5040"}, {"2", "5005"}})}).Lines, Lines{});
    EXPECT_EQ(Value("SELECT COUNT(*) FROM template WHERE ien IN (5005, 5040)"), "0");
}

TEST_F(TemplateCalls, TheObjectsOfTheDemoTemplatesAreKnownAndFilledFromThePatientsRecord) {
    host.store.LoadFixture("demo_cover");
    host.store.LoadFixture("demo_encounter");  // the vitals
    // Sends one line of text and returns Line(1), because the reply puts a line of its own ahead
    // of the filled text. It works through On, so it can be used only while the fixture and its
    // host exist.
    const auto text = [&](const std::string& dfn, const std::string& line) {
        const Param lines{ParamType::List, "", {{"1", line}}};
        return On(1, Tallis, "DNX TEMPLATE GETTEXT", {L(dfn), L("11;3261231.1;A"), lines}).Line(1);
    };
    // ASHFORD,MIRA J has vitals and active medications on her cover sheet
    const std::string vitals = text("100001", "Vitals: |VITALS|");
    // A bar left in the line would mean the object was not replaced, or was replaced only in part.
    EXPECT_EQ(vitals.find('|'), std::string::npos) << vitals;
    EXPECT_NE(vitals.find("BP: "), std::string::npos) << vitals;
    const std::string meds = text("100001", "Medications: |ACTIVE MEDS|");
    EXPECT_NE(meds.find("METFORMIN 500MG TAB"), std::string::npos) << meds;
    EXPECT_NE(meds.find("LISINOPRIL 10MG TAB"), std::string::npos) << meds;
    // UNDERHILL,PIPPA has neither
    const std::string none = "100062";
    // Two objects in one line are each filled, and the " / " between them is kept. A patient
    // without data gets a sentence, not an empty space.
    EXPECT_EQ(text(none, "|VITALS| / |ACTIVE MEDS|"), "No vitals on file / No active medications");
    // and the boilerplate check knows both names
    const Param checked{ParamType::List, "", {{"2,1,0", "|VITALS| |ACTIVE MEDS|"}}};
    EXPECT_TRUE(On(1, Tallis, "DNX TEMPLATE CHECK BOILERPLATE", {checked}).Lines.empty());
}

TEST_F(TemplateCalls, TheNursingFolderShowsItsTemplatesAndEveryDemoTextUsesOnlyKnownObjects) {
    host.store.LoadFixture("demo_cover");
    const Result shared = On(2, Quiller, "DNX TEMPLATE GETITEMS", {L("5001")});
    const auto nursing = std::find_if(shared.Lines.begin(), shared.Lines.end(),
                                      [](const std::string& line) { return PieceOf(line, 4) == "Nursing"; });
    // This has to stop the test, because the next line dereferences the iterator, which points
    // into shared.Lines.
    ASSERT_NE(nursing, shared.Lines.end());
    EXPECT_EQ(PieceOf(*nursing, 14), "0") << "the drawer shows the folder's items";
    Lines names;
    // Looping over the Lines member of the returned Result keeps the whole Result alive until the
    // loop ends.
    for (const std::string& line : On(2, Quiller, "DNX TEMPLATE GETITEMS", {L("5003")}).Lines) {
        names.push_back(PieceOf(line, 4));
        EXPECT_EQ(PieceOf(line, 3), "A") << line;
    }
    EXPECT_EQ(names, (Lines{"Shift Handoff", "Pain Reassessment", "Vital Signs Check", "Medication Administration",
                            "Discharge Teaching", "Fall Risk Reassessment"}));

    // every object named in a template's or a title's text is one the host knows
    const Lines names_of_objects = [&] {
        Lines known;
        for (const std::string& line : On(2, Quiller, "DNX GET LIST OF OBJECTS").Lines) known.push_back(PieceOf(line, 2));
        return known;
    }();
    int texts = 0;
    for (const char* sql : {"SELECT boilerplate FROM template WHERE instr(boilerplate, '|') > 0",
                            "SELECT boilerplate FROM note_title WHERE instr(boilerplate, '|') > 0"}) {
        for (const SqlRow& row : host.store.Query(sql)) {
            const std::string text = row[0].value_or("");
            ++texts;
            // Walks the bars in pairs. In "Vitals: |VITALS|" open is 8 and close is 15, so the
            // name is the 6 characters from position 9. The next search starts after the closing
            // bar, so that bar is never taken for an opening one.
            for (size_t open = text.find('|'); open != std::string::npos;) {
                const size_t close = text.find('|', open + 1);
                // An unpaired bar must end the test here: close + 1 would wrap round to 0, the
                // search would find the first bar again and the loop would never finish.
                ASSERT_NE(close, std::string::npos) << text;
                const std::string name = text.substr(open + 1, close - open - 1);
                EXPECT_NE(std::find(names_of_objects.begin(), names_of_objects.end(), name), names_of_objects.end())
                    << name << " in " << text;
                open = text.find('|', close + 1);
            }
        }
    }
    // Without a lower limit the loops above would also pass if the queries found no text with
    // objects at all.
    EXPECT_GE(texts, 10);

    // the nurse's discharge teaching, filled for ASHFORD,MIRA J: her active medications, no inactive one
    const Param teaching{ParamType::List, "", {{"1", "Medications reviewed: |ACTIVE MEDS|"}, {"2", "Taught by: |USER NAME|"}}};
    const Result text = On(2, Quiller, "DNX TEMPLATE GETTEXT", {L("100001"), L("11;3261231.1;A"), teaching});
    // Two lines were sent and three come back, the extra one at index 0.
    ASSERT_EQ(text.Lines.size(), 3u);
    EXPECT_EQ(text.Line(1), "Medications reviewed: LISINOPRIL 10MG TAB TAKE ONE TABLET BY MOUTH EVERY MORNING; "
                            "METFORMIN 500MG TAB TAKE ONE TABLET BY MOUTH TWICE A DAY");
    EXPECT_EQ(text.Line(2), "Taught by: QUILLER,JONAS");
}

TEST_F(TemplateCalls, TheBoilerplateCheckNamesLongLinesAndUnknownObjects) {
    // Exactly 240 characters is still allowed; the 241 used below is the first length refused.
    const Param fine{ParamType::List, "", {{"2,1,0", "Seen: |PATIENT NAME|"}, {"2,2,0", std::string(240, 'x')}}};
    EXPECT_EQ(On(1, Tallis, "DNX TEMPLATE CHECK BOILERPLATE", {fine}).Lines, Lines{});
    const Param bad{ParamType::List,
                    "",
                    {{"2,1,0", "|PATIENT NAME| and |NO SUCH THING|"}, {"2,2,0", std::string(241, 'x')},
                     {"2,3,0", "|patient name| | unclosed"}}};
    EXPECT_EQ(On(1, Tallis, "DNX TEMPLATE CHECK BOILERPLATE", {bad}).Lines,
              (Lines{"Line 1: the object |NO SUCH THING| is not known.", "Line 2 is longer than 240 characters.",
                     "Line 3: the object |patient name| is not known."}));
}

TEST_F(TemplateCalls, FieldExportIsOneElementWithEachFieldTagOnItsOwnLine) {
    const Param names{ParamType::List, "", {{"1", "SEVERITY"}, {"2", "NOT A FIELD"}}};
    const Result exported = On(1, Tallis, "DNX FIELD EXPORT", {names});
    ASSERT_GE(exported.Lines.size(), 4u);
    EXPECT_EQ(exported.Line(0), "<TEMPLATE_FIELDS>");
    EXPECT_EQ(exported.Line(1), "  <FIELD NAME=\"SEVERITY\">");
    EXPECT_EQ(exported.Lines.back(), "</TEMPLATE_FIELDS>");
    // Whole lines are compared, indentation included, so a closing tag sharing a line with
    // anything else would not be counted. An unknown name is passed over and does not fail the
    // export.
    EXPECT_EQ(std::count(exported.Lines.begin(), exported.Lines.end(), "  </FIELD>"), 1) << "the unknown name left out";
}

}  // namespace
}  // namespace devserver
