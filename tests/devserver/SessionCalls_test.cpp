// The session area's calls about the user and the host, against the demo hospital: the user
// record, keys and options, printers, dates, saved sizes and fonts, the tool menu, and the calls
// that look at the host itself.
#include <gtest/gtest.h>

#include <algorithm>

#include "DemoDispatch.h"
#include "devserver/store/WQDates.h"

namespace devserver {
namespace {

using namespace test;

class SessionCalls : public ::testing::Test {
protected:
    // gtest builds a new fixture for each test, so what one test saves or deletes in the store
    // can't reach another.
    DemoDispatch host;
};

// A user, a piece of the reply counted from 1, and the text it must hold. The last field only
// labels a failure.
struct UserInfoCase {
    const char* user;
    int piece;
    const char* want;
    const char* what;
};

TEST_F(SessionCalls, UserInfoGivesEachDemoUserTheRecordTheChartReads) {
    // Pieces of the same number are set against each other between users, such as piece 4 for a
    // physician and a nurse, so a record filled with constants could not pass.
    const UserInfoCase cases[] = {
        {Tallis, 1, "1201", "RUR"},
        {Tallis, 2, "TALLIS,MAREN", "name"},
        {Tallis, 4, "1", "physician signs orders"},
        {Tallis, 5, "1", "holds the provider key"},
        {Tallis, 6, "3", "order role"},
        {Tallis, 8, "900", "time-out seconds"},
        {Tallis, 9, "10", "count-down default"},
        {Tallis, 11, "1", "broadcasts to other programs"},
        {Tallis, 13, "DEV.OSTREL.EXAMPLE", "domain"},
        {Tallis, 20, "0", "no restricted list"},
        {Tallis, 22, "1", "clinical tabs"},
        {Tallis, 23, "1", "reports tab"},
        {Tallis, 24, "610", "station of the division signed on to"},
        {Tallis, 25, "1", "geriatric referral status"},
        {Tallis, 26, "0", "not a production account"},
        {Quiller, 4, "0", "a nurse does not sign orders"},
        {Quiller, 5, "0", "no provider key"},
        {Quiller, 6, "2", "nurse's order role"},
        {Quiller, 16, "4", "opens on the orders tab"},
        {Quiller, 19, "1", "may not hold orders"},
        {Halvorsen, 7, "1", "no ordering"},
        {Halvorsen, 20, "1", "restricted list"},
        {Halvorsen, 21, "44", "the list"},
        {Halvorsen, 22, "0", "no clinical tabs"},
        {Halvorsen, 23, "1", "reports only"},
        {Vanterpool, 8, "3600", "long time-out"},
        {Vanterpool, 17, "1", "uses the last tab"},
    };
    for (const auto& c : cases) {
        Result info = host.Call(c.user, "QBWU USERINFO");
        ASSERT_FALSE(info.IsError) << info.Body;
        ASSERT_EQ(info.Lines.size(), 1u);
        // The count is checked for each case because callers read the record by position: a piece
        // lost in the middle would shift those after it.
        EXPECT_EQ(PieceCount(info.Line(0)), 26u) << c.user;
        EXPECT_EQ(PieceOf(info.Line(0), c.piece), c.want) << c.user << " piece " << c.piece << ": " << c.what;
    }
}

TEST_F(SessionCalls, AUserWithoutChartSettingsGetsTheDefaults) {
    // Only the number and the name are given, so the values below can't come from the user's own
    // settings and show what the host falls back to.
    host.store.Execute("INSERT INTO user_account (ien, name) VALUES (1300, 'PLAIN,USER')");
    std::string line = host.Call("1300", "QBWU USERINFO").Line(0);
    EXPECT_EQ(PieceOf(line, 8), "300");    // time-out
    EXPECT_EQ(PieceOf(line, 12), "5");     // message hang
    EXPECT_EQ(PieceOf(line, 15), "180");   // autosave
    EXPECT_EQ(PieceOf(line, 16), "1");     // initial tab
    EXPECT_EQ(PieceOf(line, 20), "0");     // the list flag is set, never empty
}

// One question about a key or an option, asked by a user who is signed on. The wanted reply is "1"
// or "0".
struct KeyCase {
    const char* user;
    const char* procedure;
    std::vector<Param> params;
    const char* want;
};

TEST_F(SessionCalls, KeysAndOptionsAreTheSignedOnUsersOwn) {
    // QBWU HASKEY asks about the user who is signed on, while QBWU NPHASKEY names another in its
    // first parameter. That is why Quiller, who lacks PROVIDER, gets "1" when asking about 1201.
    const KeyCase cases[] = {
        {Tallis, "QBWU HASKEY", {L("PROVIDER")}, "1"},
        {Quiller, "QBWU HASKEY", {L("PROVIDER")}, "0"},
        {Vanterpool, "QBWU HASKEY", {L("YKPROGMODE")}, "1"},
        {Tallis, "QBWU HASKEY", {L("YKPROGMODE")}, "0"},
        {Tallis, "QBWU HASKEY", {L("provider")}, "0"},   // key names are exact
        {Quiller, "QBWU NPHASKEY", {L("1201"), L("PROVIDER")}, "1"},
        {Quiller, "QBWU NPHASKEY", {L("1219"), L("PROVIDER")}, "0"},
        {Vanterpool, "QBWU HAS OPTION ACCESS", {L("QB PARAMETER EDITOR")}, "1"},
        {Tallis, "QBWU HAS OPTION ACCESS", {L("QB PARAMETER EDITOR")}, "0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(host.Call(c.user, c.procedure, c.params).Body, c.want)
            << c.user << " " << c.procedure << " " << c.params[0].Value;
}

TEST_F(SessionCalls, DefaultPrinterComesFromTheLocationThenTheUserThenTheDivision) {
    // A location of "0" falls through to the user and then to the division. The first and third
    // cases name the same printer but reach it at different levels: Tallis has a setting of her
    // own, Quiller does not. The second shows that the location wins over the user's own.
    struct {
        const char* user;
        const char* location;
        const char* want;
    } cases[] = {
        {Tallis, "0", "1;P-3N-NURSES"},     // her own
        {Tallis, "13", "3;P-CCU-DESK"},     // the cardiac unit's, wherever she is
        {Quiller, "0", "1;P-3N-NURSES"},    // the division's
        {"1210", "0", "5;P-CLINIC-BLUE"},   // the clinic division's (the test signs him on there)
    };
    for (const auto& c : cases)
        EXPECT_EQ(host.Call(c.user, "QBWRP GET DEFAULT PRINTER", {L(c.user), L(c.location)}).Body, c.want)
            << c.user << " at " << c.location;
    // With the setting gone at every level the reply is empty and not an error.
    host.store.Execute("DELETE FROM parameter WHERE name = 'QB DEFAULT PRINTER'");
    EXPECT_EQ(host.Call(Tallis, "QBWRP GET DEFAULT PRINTER", {L(Tallis), L("0")}).Body, "");
}

TEST_F(SessionCalls, DatesAreReadAgainstTheHostsClock) {
    // A clock that stands still makes "NOW" exact. With the real one, a second might pass between
    // the call and the comparison.
    auto fixed = [] { return std::chrono::system_clock::time_point(std::chrono::seconds(1715781909)); };
    // The clock is given when the host is built, so this test needs a host of its own beside the
    // fixture's.
    DemoDispatch clocked({.Clock = fixed});
    LocalTime now = ToLocalTime(fixed());
    // The members left out are zero, which makes this the start of the day. Expected values go
    // through the same local time conversion as the host's, so the test does not depend on the
    // machine's time zone.
    LocalTime today{now.Year, now.Month, now.Day};
    EXPECT_EQ(clocked.Call(Tallis, "QBWU DT", {L("NOW")}).Body, WQText(now));
    EXPECT_EQ(clocked.Call(Tallis, "QBWU DT", {L("T-1"), L("TSX")}).Body, WQText(AddDays(today, -1)));
    EXPECT_EQ(clocked.Call(Tallis, "QBWU DT", {L("nonsense")}).Body, "-1");

    // T allows a time, R demands one, and S next to T allows seconds. Without T or R, "NOW" is
    // still valid but is cut to its date, while a written time such as "T@10:00" is refused. With
    // R a bare "T" fails, because it has no time.
    struct {
        const char* text;
        const char* flags;
        bool valid;
        bool withClock;
    } cases[] = {
        {"T@10:00", "T", true, true},      {"T@10:00", "", false, false},  {"T", "R", false, false},
        {"T@10:00", "R", true, true},      {"NOW", "T", true, true},       {"NOW", "", true, false},
        {"T@10:00:30", "T", false, false}, {"T@10:00:30", "TS", true, true}, {"junk", "TS", false, false},
    };
    for (const auto& c : cases) {
        std::string reply = clocked.Call(Tallis, "QBWU VALDT", {L(c.text), L(c.flags)}).Body;
        EXPECT_EQ(reply != "-1", c.valid) << c.text << " with " << c.flags;
        if (c.valid) {
            // A date with a time has a decimal point before the time part, so the point alone
            // tells whether the clock was kept.
            EXPECT_EQ(reply.find('.') != std::string::npos, c.withClock) << c.text << " with " << c.flags;
        }
    }
}

TEST_F(SessionCalls, NamesFilesAndTheICD10Date) {
    // The first parameter is the record and the second the file to look in, so equal numbers in
    // different files are different things. An unknown file gives an empty reply and no error.
    EXPECT_EQ(host.Call(Tallis, "QBWU EXTNAME", {L("100013"), L("2")}).Body, "JESSUP,WILHELMINA");
    EXPECT_EQ(host.Call(Tallis, "QBWU EXTNAME", {L("13"), L("44")}).Body, "2 WEST CARDIAC CARE");
    EXPECT_EQ(host.Call(Tallis, "QBWU EXTNAME", {L("1211"), L("200")}).Body, "OSTROVA,LENKA");
    EXPECT_EQ(host.Call(Tallis, "QBWU EXTNAME", {L("1"), L("999")}).Body, "");
    EXPECT_EQ(host.Call(Tallis, "QBWU GBLREF", {L("123")}).Body, "^KJY(123,");
    EXPECT_EQ(host.Call(Tallis, "QBWVOK I10IMPDT").Body, "3141001");
}

TEST_F(SessionCalls, TheWardsEncounterFormOffersHospitalVisitsAndItsPatientsDiagnoses) {
    // Loaded on top of the demo data the fixture already holds, and only for this test.
    host.store.LoadFixture("demo_encounter");
    const std::vector<std::string> visits = host.Call(Tallis, "QBWVOK VISIT", {L("11"), L("3261231")}).Lines;
    ASSERT_GE(visits.size(), 3u);
    EXPECT_EQ(visits[0], "11^3 NORTH MEDICINE");
    // A line with an empty first piece is a heading within the list. The lines that can be chosen
    // have a code there, as the next one does.
    EXPECT_EQ(visits[1], "^HOSPITAL CARE");
    EXPECT_EQ(visits[2], "99221^INITIAL HOSPITAL CARE, LOW");
    const std::vector<std::string> diagnoses = host.Call(Tallis, "QBWVOK DIAG", {L("11"), L("3261231")}).Lines;
    // Searched for anywhere in the reply, so the order of the diagnoses is left open.
    EXPECT_NE(std::find(diagnoses.begin(), diagnoses.end(), "I10^Essential (primary) hypertension^^^"), diagnoses.end());
}

TEST_F(SessionCalls, SizesSavedComeBackAsTheyWereSaved) {
    // With nothing saved the three headings still come, so a reader always finds its sections.
    EXPECT_EQ(host.Call(Tallis, "QBWCH LOADALL").Lines, (std::vector<std::string>{"~Bounds", "~Widths", "~Columns"}));
    // The letter picks the section: B for bounds, W for widths, C for columns. The name ends at
    // the second caret and the rest is kept as it stands, so "a^b,c" is stored with its caret.
    Result saved = host.Call(Tallis, "QBWCH SAVEALL",
                             {M({{"1", "B^frmFrame^10,20,1024,768"},
                                 {"2", "B^frmPtSel^0,0,0,0"},
                                 {"3", "W^frmNotes.pnlLeft^180"},
                                 {"4", "C^frmOrders.hdrOrders^40,120,300"},
                                 {"5", "C^SpellCheckerSettings^a^b,c"}})});
    ASSERT_FALSE(saved.IsError) << saved.Body;
    // Entries come back sorted by name within a section, not in the order saved:
    // SpellCheckerSettings was sent last but stands before frmOrders, since capitals sort before
    // small letters.
    EXPECT_EQ(host.Call(Tallis, "QBWCH LOADALL").Lines,
              (std::vector<std::string>{"~Bounds", "ifrmFrame^10,20,1024,768", "ifrmPtSel^0,0,0,0", "~Widths",
                                        "ifrmNotes.pnlLeft^180", "~Columns", "iSpellCheckerSettings^a^b,c",
                                        "ifrmOrders.hdrOrders^40,120,300"}));
    EXPECT_EQ(host.Call(Tallis, "QBWCH LOADSIZ", {L("frmPtSel")}).Body, "0,0,0,0");
    EXPECT_EQ(host.Call(Tallis, "QBWCH LOADSIZ", {L("frmNever")}).Body, "");
    // another user's sizes are his own
    EXPECT_EQ(host.Call(Quiller, "QBWCH LOADSIZ", {L("frmPtSel")}).Body, "");
}

TEST_F(SessionCalls, ABadSizeLineSavesNothing) {
    // The ways a line can be wrong: too few numbers, a bound or a width that is not a number, an
    // unknown letter, an empty name, and no pieces at all.
    const char* bad[] = {"B^frmA^1,2,3", "B^frmA^1,2,x,4", "W^frmA^wide", "X^frmA^1", "B^^1,2,3,4", "no pieces"};
    for (const char* line : bad) {
        // A valid line goes first, so a host that stored lines as it read them would leave frmGood
        // behind. A count of 3 afterwards, just the headings, shows that the whole list is checked
        // before anything is written.
        Result reply = host.Call(Tallis, "QBWCH SAVEALL", {M({{"1", "W^frmGood^100"}, {"2", line}})});
        EXPECT_TRUE(reply.IsError) << line;
        EXPECT_EQ(host.Call(Tallis, "QBWCH LOADALL").Lines.size(), 3u) << line;
    }
    // Even a well-formed line is refused as a literal, because the call takes a list.
    EXPECT_TRUE(host.Call(Tallis, "QBWCH SAVEALL", {L("B^frmA^1,2,3,4")}).IsError);
}

TEST_F(SessionCalls, FontSizeDefaultsToEightAndKeepsWhatIsSaved) {
    EXPECT_EQ(host.Call(Tallis, "QBWCH LDFONT").Body, "8");
    EXPECT_EQ(host.Call(Tallis, "QBWCH SAVFONT", {L("14")}).Body, "1");
    EXPECT_EQ(host.Call(Tallis, "QBWCH LDFONT").Body, "14");
    EXPECT_EQ(host.Call(Quiller, "QBWCH LDFONT").Body, "8");
    // Both ends of the range, a fraction, a sign, a word and an empty value are refused. The last
    // check shows that none of them replaced the 14 saved before.
    for (const char* bad : {"", "5", "73", "12.5", "-8", "big"})
        EXPECT_TRUE(host.Call(Tallis, "QBWCH SAVFONT", {L(bad)}).IsError) << bad;
    EXPECT_EQ(host.Call(Tallis, "QBWCH LDFONT").Body, "14");
}

TEST_F(SessionCalls, ToolMenuIsTheUsersElseTheSites) {
    // The user's own menu replaces the site's and is not merged with it: Tallis gets her six
    // entries, and Quiller, who has none, gets the site's five.
    std::vector<std::string> own = host.Call(Tallis, "QBWU TOOLMENU").Lines;
    ASSERT_EQ(own.size(), 6u);
    EXPECT_EQ(own[1], "Clinical Links=SUBMENU [LINKS]");
    EXPECT_EQ(own[5], "Patient Portal=https://portal.kestrelvale.example/?patient=%DFN");
    std::vector<std::string> site = host.Call(Quiller, "QBWU TOOLMENU").Lines;
    ASSERT_EQ(site.size(), 5u);
    EXPECT_EQ(site[2], "Wound Care Guide [LINKS]=https://intranet.kestrelvale.example/wound-care");
}

TEST_F(SessionCalls, AWorkloadProgramChosenByTheUserStandsInHerToolMenuFromThenOn) {
    // The user's entry and the site's are spelled in different case on purpose. The saved path
    // must find the user's entry all the same, and keep the name as it was stored.
    host.store.Execute("INSERT INTO parameter (entity, name, instance, value) VALUES"
                       " ('USR.1201', 'QB TOOL MENU', '7', 'TARSEL INTERFACE=C:\\WZJ\\WZJ GUI.exe'),"
                       " ('SYS', 'QB TOOL MENU', '6', 'Tarsel Interface=C:\\WZJ\\WZJ GUI.exe')");
    // The value has to be a name, an equals sign and a path, with neither side empty.
    for (const char* bad : {"", "/opt/wzj gui.exe", "=/opt/wzj gui.exe", "Tarsel Interface="})
        EXPECT_TRUE(host.Call(Tallis, "QBWZJ01 SAVPATH", {L(bad)}).IsError) << bad;
    EXPECT_EQ(host.Call(Tallis, "QBWZJ01 SAVPATH", {L("Tarsel Interface=/opt/site apps/WZJ GUI.exe")}).Body,
              "/opt/site apps/WZJ GUI.exe");
    std::vector<std::string> own = host.Call(Tallis, "QBWU TOOLMENU").Lines;
    ASSERT_EQ(own.size(), 7u);
    // The reply to the save gives the bare path, but the menu puts quotes round it, because a path
    // with spaces would otherwise fall apart as a command line.
    EXPECT_EQ(own[6], "TARSEL INTERFACE=\"/opt/site apps/WZJ GUI.exe\"");
    EXPECT_EQ(own[4], "Dose Calculator=xcalc");
    // another user's menu keeps the site's path
    EXPECT_EQ(host.Call(Quiller, "QBWU TOOLMENU").Lines.back(), "Tarsel Interface=C:\\WZJ\\WZJ GUI.exe");
}

TEST_F(SessionCalls, ParametersComeFromTheMostParticularEntity) {
    // Read before the user has rows of his own, so this list comes from a more general level.
    EXPECT_EQ(host.Call(Quiller, "QBWU PARAMS", {L("QB FLAGGED ORD REASONS")}).Lines,
              (std::vector<std::string>{"Please clarify the dose", "Wrong patient?", "Duplicate order"}));
    // Instance 10 is inserted before 2 and must come back after it. Sorting as text would put "10"
    // first, so this shows that instances are ordered as numbers.
    host.store.Execute("INSERT INTO parameter (entity, name, instance, value) VALUES"
                       " ('USR.1202', 'QB FLAGGED ORD REASONS', '10', 'Ask me first'),"
                       " ('USR.1202', 'QB FLAGGED ORD REASONS', '2', 'Allergy?')");
    EXPECT_EQ(host.Call(Quiller, "QBWU PARAMS", {L("QB FLAGGED ORD REASONS")}).Lines,
              (std::vector<std::string>{"Allergy?", "Ask me first"}));
    // The call for a single value gives the first of the same list, so it follows the same choice
    // of level and the same order.
    EXPECT_EQ(host.Call(Quiller, "QBWU PARAM", {L("QB FLAGGED ORD REASONS")}).Body, "Allergy?");
    EXPECT_EQ(host.Call(Tallis, "QBWU PARAM", {L("QB FLAGGED ORD REASONS")}).Body, "Please clarify the dose");
    EXPECT_EQ(host.Call(Tallis, "QBWU PARAM", {L("NO SUCH PARAMETER")}).Body, "");
}

// The options' "verify the note title" is the parameter the notes tab reads for a new note.
TEST_F(SessionCalls, TheNoteTitleVerifiedInTheOptionsIsTheOneTheNotesTabReads) {
    host.store.LoadFixture("demo_documents");
    EXPECT_EQ(PieceOf(host.Call(Tallis, "QBWTPP GETOTHER").Body, 4), "1");
    EXPECT_EQ(host.Call(Quiller, "QBWU PARAM", {L("QBWOR VERIFY NOTE TITLE")}).Body, "");
    // Three empty pieces put the 1 in the fourth place, which is where GETOTHER reports it. The
    // next two lines read it back both ways, to prove that both calls use one stored value.
    EXPECT_EQ(host.Call(Quiller, "QBWTPP SETOTHER", {L("^^^1")}).Body, "1");
    EXPECT_EQ(host.Call(Quiller, "QBWU PARAM", {L("QBWOR VERIFY NOTE TITLE")}).Body, "1");
    EXPECT_EQ(PieceOf(host.Call(Quiller, "QBWTPP GETOTHER").Body, 4), "1");
}

TEST_F(SessionCalls, TheSymbolTableIsForTheProgrammerKeyOnly) {
    Result refused = host.Call(Tallis, "QBWUX SYMTAB");
    EXPECT_TRUE(refused.IsError);
    Result table = host.Call(Vanterpool, "QBWUX SYMTAB");
    ASSERT_FALSE(table.IsError) << table.Body;
    ASSERT_EQ(table.Lines.size() % 2, 0u);
    EXPECT_EQ(table.Line(0), "JOB");
    EXPECT_EQ(table.Line(1), "7");
    EXPECT_EQ(table.Line(3), Vanterpool);
}

TEST_F(SessionCalls, TheHostEvaluatesNoExpressionButTheJobNumber) {
    // The job number is the one the symbol table shows. Any other expression is an error, the
    // empty one included, so a client can't run code on the host this way.
    EXPECT_EQ(host.Call(Tallis, "JQW GET VARIABLE VALUE", {R("$J")}).Body, "7");
    for (const char* expression : {"$H", "^TMP(1)", "$$DEL^X()", ""})
        EXPECT_TRUE(host.Call(Tallis, "JQW GET VARIABLE VALUE", {R(expression)}).IsError) << expression;
}

TEST_F(SessionCalls, ProceduresAvailableAreThoseThisHostRunsInTheContext) {
    // The answers follow the order of the list, one line for each name: 1 if it can be run,
    // otherwise 0.
    Result reply = host.Call(Tallis, "JQW ARE RPCS AVAILABLE",
                             {L("L"), M({{"1", "QBWU DT"}, {"2", "QBWU NO SUCH CALL"}, {"3", "QBWPT SELECT"}})});
    EXPECT_EQ(reply.Lines, (std::vector<std::string>{"1", "0", "1"}));
    // The empty last argument makes the call without a context. QBWU DT turns from 1 to 0, while
    // JQW IM HERE, which needs none, stays available.
    Result outside = host.Call(Tallis, "JQW ARE RPCS AVAILABLE", {L("L"), M({{"1", "QBWU DT"}, {"2", "JQW IM HERE"}})},
                               "");
    EXPECT_EQ(outside.Lines, (std::vector<std::string>{"0", "1"}));
    EXPECT_TRUE(host.Call(Tallis, "JQW ARE RPCS AVAILABLE", {L("X"), M({})}).IsError);
    EXPECT_TRUE(host.Call(Tallis, "JQW ARE RPCS AVAILABLE", {L("L"), L("QBWU DT")}).IsError);
}

TEST_F(SessionCalls, VersionsAndPatches) {
    // The version comes from the build and is both sent and expected, so a new release needs no
    // change here. An option the host does not know gives an empty reply.
    EXPECT_EQ(host.Call(Tallis, "QBWU VERSRV", {L(ChartContext), L(DEVSERVER_TEST_CHART_VERSION)}).Body,
              DEVSERVER_TEST_CHART_VERSION);
    EXPECT_EQ(host.Call(Tallis, "QBWU VERSRV", {L("SOME OTHER OPTION"), L("1.0")}).Body, "");
    EXPECT_EQ(host.Call(Tallis, "QBWU VERSION", {L("QB")}).Body, "3.0");
    EXPECT_EQ(host.Call(Tallis, "QBWU PATCH", {L("QB*3.0*393")}).Body, "1");
    EXPECT_EQ(host.Call(Tallis, "QBWU PATCH", {L("QB*3.0*999")}).Body, "0");
    EXPECT_EQ(host.Call(Tallis, "QBWU OVERDL").Body, "0");
}

TEST_F(SessionCalls, ChartCallsNeedTheChartsContext) {
    for (const char* procedure : {"QBWU USERINFO", "QBWPT SELECT", "QBWORB FASTUSER", "QBWOR UNSIGN"}) {
        // The parameter does not suit every one of these calls, which does not matter: the missing
        // context must be refused before a procedure looks at its parameters.
        Result refused = host.Call(Tallis, procedure, {L("100001")}, "");
        EXPECT_TRUE(refused.IsError) << procedure;
        EXPECT_NE(refused.Body.find("context"), std::string::npos) << refused.Body;
    }
}

}  // namespace
}  // namespace devserver

namespace devserver {
namespace {

// The availability check reads "NAME^version": the host's procedures are at version 1.
TEST_F(SessionCalls, TheAvailabilityCheckReadsAVersionAfterTheName) {
    // A name alone takes any version, "^1" is met by the host's version 1, and "^2" asks for more
    // than it has. An unknown name gives 0 with or without a version.
    Result r = host.Call(test::Tallis, "JQW ARE RPCS AVAILABLE",
                         {test::L("L"), test::M({{"1", "QBWU DT"}, {"2", "QBWU DT^1"}, {"3", "QBWU DT^2"},
                                                 {"4", "NO SUCH PROCEDURE"}, {"5", "NO SUCH PROCEDURE^1"}})});
    ASSERT_FALSE(r.IsError) << r.Body;
    EXPECT_EQ(r.Lines, (std::vector<std::string>{"1", "1", "0", "0", "0"}));
}

}  // namespace
}  // namespace devserver
