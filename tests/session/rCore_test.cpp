// The core server calls against the in-process host: what each sends, and how each reads its reply.
#include <gtest/gtest.h>

#include <functional>
#include <mutex>

#include "SessionFixture.h"
#include "broker/QBNet.h"
#include "devserver/rpc/Areas.h"
#include "foundation/QZUtils.h"
#include "platform/rtl/Exceptions.h"
#include "session/rCore.h"
#include "session/uCore.h"
#include "session/uOrPtf.h"
#include "support/Lines.h"

namespace zelt::test {
namespace {


// Reduces each line to its ID, so the sorting tests can compare the order alone.
Lines FirstPieces(const rtl::TStrings& List) {
    Lines ids;
    for (int i = 0; i < List.Count(); ++i) ids.push_back(Piece(List[i], '^', 1));
    return ids;
}

// ---- Local helpers

TEST(IdentifierTexts, FormatAndTestIdentifiers) {
    // The two functions use different rules. Formatting goes by length: from nine characters on,
    // dashes are put in whatever the characters are. IsSSN also wants nine digits and at most one
    // character after them, so "12345678P" gets its dashes but is no identifier.
    struct Case { const char* text; const char* formatted; bool ssn; };
    const Case cases[] = {
        {"12345678", "12345678", false},         // too short: unchanged
        {"123456789", "123-45-6789", true},
        {"123456789P", "123-45-6789P", true},    // pseudo identifier: dashes after 3 and 5
        {"12345678P", "123-45-678P", false},     // ninth character not a digit
        {"1234567890A", "123-45-67890A", false}, // too long for an identifier
        {"", "", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatSSN(c.text), c.formatted) << c.text;
        EXPECT_EQ(IsSSN(c.text), c.ssn) << c.text;
    }
}

// Exactly seven digits are wanted: a time part, a missing digit or a letter O in place of a zero
// each make it no date.
TEST(IdentifierTexts, WQDateIsSevenDigits) {
    struct Case { const char* text; bool date; };
    const Case cases[] = {{"3140512", true}, {"314051", false}, {"31405120", false},
                          {"3140512.1", false}, {"314O512", false}, {"", false}};
    for (const Case& c : cases) EXPECT_EQ(IsWQDate(c.text), c.date) << c.text;
}

// ---- Dates

TEST_F(SessionTest, RelativeDateTimesCountDaysFromTheHostsToday) {
    Answer("QBWU DT", {"3140512.1030"});   // the host's now: 12 May 2014 10:30
    // The first three digits are the year less 1700, so 3140509.1405 is 9 May 2014 at 14:05, three
    // days before the host's today. Whole days are counted and the host's 10:30 plays no part.
    // From 31 December 2013 it is 31 + 28 + 31 + 30 + 12 = 132 days. Zero and negative values give
    // an empty text.
    struct Case { double value; const char* text; };
    const Case cases[] = {
        {3140509.1405, "T-3@14:05"},
        {3140512, "T"},           // today at midnight: no time
        {3140512.0001, "T@00:01"},
        {3140514.08, "T+2@08:00"},
        {3131231.2359, "T-132@23:59"},
        {0, ""},
        {-1, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(MakeRelativeDateTime(c.value), c.text) << c.value;
}

TEST_F(SessionTest, HostDatesThatAreNoNumbers) {
    // The same bad reply is handled in two ways: WQNow gives 0, while StrToWQDateTime and
    // ValidDateTimeStr raise. A caller of WQNow has to look for the 0 itself.
    Answer("QBWU DT", {"not a date"});
    EXPECT_EQ(WQNow(), 0);
    EXPECT_THROW(StrToWQDateTime("T-1"), rtl::EConvertError);
    Answer("QBWU VALDT", {"x"});
    EXPECT_THROW(ValidDateTimeStr("T", "TS"), rtl::EConvertError);
    EXPECT_EQ(Sent(), (Lines{"QBWU DT(NOW)", "QBWU DT(T-1)", "QBWU VALDT(T,TS)"}));
}

TEST_F(SessionTest, ICD10StartDate) {
    // With no answer the start date falls back to 3141001, 1 October 2014, and no conversion is
    // asked for. A text answer goes back to the host through QBWU DT, which makes two calls. The
    // new answer is picked up at the second request, so the first date was not kept.
    Answer("QBWVOK I10IMPDT", {});
    EXPECT_EQ(GetICD10ImplementationDate(), 3141001);
    EXPECT_EQ(SentNames(), (Lines{"QBWVOK I10IMPDT"}));   // no second call
    ForgetSent();
    Answer("QBWVOK I10IMPDT", {"OCT 1,2015"});
    Answer("QBWU DT", {"3151001"});
    EXPECT_EQ(GetICD10ImplementationDate(), 3151001);
    EXPECT_EQ(Sent(), (Lines{"QBWVOK I10IMPDT()", "QBWU DT(OCT 1,2015)"}));
}

TEST_F(SessionTest, ExternalNameAndGlobalReference) {
    // Only the first line of a reply counts; the second is there to show that it is left out.
    Answer("QBWU EXTNAME", {"MOSS,ADA", "ignored"});
    Answer("QBWU GBLREF", {"^VA(200,"});
    EXPECT_EQ(ExternalName(42, 200), "MOSS,ADA");
    EXPECT_EQ(GlobalRefForFile("200"), "^VA(200,");
    EXPECT_EQ(Sent(), (Lines{"QBWU EXTNAME(42,200)", "QBWU GBLREF(200)"}));
}

// ---- User and rights

TEST_F(SessionTest, UserInfoPiecesAndTheirDefaults) {
    // Each case pairs a raw reply with the checks for it, because the cases look at different
    // fields.
    struct Case {
        const char* reply;
        std::function<void(const TUserInfo&)> check;
    };
    const Case cases[] = {
        {"42^MOSS,ADA^3^1^1^3^0^600^15^1^1^0^dev.ostrel.test^17^60^4^1^0^1^^^1^0^500^1^1",
         [](const TUserInfo& u) {
             EXPECT_EQ(u.RUR, 42);
             EXPECT_EQ(u.Name, "MOSS,ADA");
             EXPECT_EQ(u.UserClass, 3);
             EXPECT_TRUE(u.CanSignOrders);
             EXPECT_TRUE(u.IsProvider);
             EXPECT_EQ(u.OrderRole, 3);
             EXPECT_FALSE(u.NoOrdering);
             EXPECT_EQ(u.DTIME, 600);
             EXPECT_EQ(u.CountDown, 15);
             EXPECT_TRUE(u.EnableVerify);
             EXPECT_TRUE(u.NotifyAppsWM);
             EXPECT_EQ(u.PtMsgHang, 0);   // a number: the window stays
             EXPECT_EQ(u.Domain, "dev.ostrel.test");
             EXPECT_EQ(u.Service, 17);
             EXPECT_EQ(u.AutoSave, 60);
             EXPECT_EQ(u.InitialTab, 4);
             EXPECT_TRUE(u.UseLastTab);
             // The mark in piece 18 works the other way round: 1 takes web access away, and 0 or
             // nothing leaves it.
             EXPECT_TRUE(u.WebAccess);
             EXPECT_TRUE(u.DisableHold);
             EXPECT_TRUE(u.HasCorTabs);
             EXPECT_FALSE(u.HasRptTab);
             EXPECT_FALSE(u.IsReportsOnly);
             EXPECT_EQ(u.StationNumber, "500");
             EXPECT_TRUE(u.GECStatus);
             EXPECT_TRUE(u.IsProductionAccount);
         }},
        {"",   // nothing at all: every default
         [](const TUserInfo& u) {
             EXPECT_EQ(u.RUR, 0);
             EXPECT_EQ(u.Name, "");
             // The numbers that have defaults take them when their pieces are empty: 300, 10, 5,
             // 180 and 1. In the first case piece 12 held 0, which is a number and is therefore
             // kept.
             EXPECT_EQ(u.DTIME, 300);
             EXPECT_EQ(u.CountDown, 10);
             EXPECT_EQ(u.PtMsgHang, 5);
             EXPECT_EQ(u.AutoSave, 180);
             EXPECT_EQ(u.InitialTab, 1);
             EXPECT_TRUE(u.WebAccess);   // piece 18 empty
             EXPECT_FALSE(u.CanSignOrders);
             EXPECT_FALSE(u.IsReportsOnly);
         }},
        {"x^NAME^y^yes^1^role^1^soon^later^^^never^^svc^often^tab",   // numbers that are none
         [](const TUserInfo& u) {
             // Text that is no number counts as missing. Fields with a default fall back to it, so
             // "soon" gives 300 for DTIME, while RUR, UserClass, OrderRole and Service become 0.
             EXPECT_EQ(u.RUR, 0);
             EXPECT_EQ(u.UserClass, 0);
             EXPECT_FALSE(u.CanSignOrders);   // only "1" is yes
             EXPECT_EQ(u.OrderRole, 0);
             EXPECT_TRUE(u.NoOrdering);
             EXPECT_EQ(u.DTIME, 300);
             EXPECT_EQ(u.CountDown, 10);
             EXPECT_EQ(u.PtMsgHang, 5);
             EXPECT_EQ(u.Service, 0);
             EXPECT_EQ(u.AutoSave, 180);
             EXPECT_EQ(u.InitialTab, 1);
         }},
        {"7^CLERK,REPORTS^^^^^^^^^^^^^^^^1^^1^RPL9^0^1",   // reports only, no web access
         [](const TUserInfo& u) {
             EXPECT_FALSE(u.WebAccess);
             // Reports only means that piece 23 grants the reports tab while piece 22 does not
             // grant the clinical ones. The next case grants both and is not reports only.
             EXPECT_TRUE(u.IsReportsOnly);
             EXPECT_EQ(u.IsRPL, "1");
             EXPECT_EQ(u.RPLList, "RPL9");
         }},
        {"8^NURSE,RPL^^^^^^^^^^^^^^^^^^1^RPL9^1^1",   // clinical tabs: never a restricted list
         [](const TUserInfo& u) {
             // Piece 20 says 1, but the clinical tabs in piece 22 override it. The list name in
             // piece 21 is still kept.
             EXPECT_EQ(u.IsRPL, "0");
             EXPECT_FALSE(u.IsReportsOnly);
             EXPECT_EQ(u.RPLList, "RPL9");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        // A new Answer for the same procedure replaces the earlier one, and GetUserInfo asks the
        // host each time, so the cases do not affect one another.
        Answer("QBWU USERINFO", {c.reply});
        c.check(GetUserInfo());
    }
}

TEST_F(SessionTest, UserLoadsHisRecordAndDefaultPrinter) {
    Answer("QBWU USERINFO", {"42^MOSS,ADA^3^1^1^3^0^600^15"});
    Answer("QBWRP GET DEFAULT PRINTER", {"P12;LASER 3 WEST"});
    TUser user;
    EXPECT_EQ(user.RUR(), 42);
    EXPECT_EQ(user.DTIME(), 600);
    EXPECT_EQ(user.CurrentPrinter(), "P12;LASER 3 WEST");
    EXPECT_TRUE(user.ToolsRptEdit());
    // The printer is asked for with number 42 from the first reply, so the order of the two calls
    // is fixed.
    EXPECT_EQ(Sent(), (Lines{"QBWU USERINFO()", "QBWRP GET DEFAULT PRINTER(42,0)"}));
    user.SetCurrentPrinter("P13");
    EXPECT_EQ(user.CurrentPrinter(), "P13");
}

TEST_F(SessionTest, WebAccessNeedsTheWebOpener) {
    Answer("QBWU USERINFO", {"42^MOSS,ADA"});
    Answer("QBWRP GET DEFAULT PRINTER", {});
    // The host's reply leaves web access on, yet the user has it only while the web opener is
    // loaded. A new TUser is built for each check, and LoadURLMon puts the opener back for what
    // follows.
    ReleaseURLMon();
    EXPECT_FALSE(TUser().WebAccess());
    LoadURLMon();
    EXPECT_TRUE(TUser().WebAccess());
}

TEST_F(SessionTest, KeysAreAskedEveryTime) {
    AnswerBy("QBWU HASKEY", {{"PROVIDER", {"1"}}, {"YKPROGMODE", {"0"}}});
    Answer("QBWU USERINFO", {"42^MOSS,ADA"});
    Answer("QBWRP GET DEFAULT PRINTER", {});
    TUser user;
    // Building the user made calls of its own. Once they are dropped, the list shows one call per
    // question, the repeated one included, so no answer is remembered. An answer of no lines means
    // the key is not held.
    ForgetSent();
    EXPECT_TRUE(user.HasKey("PROVIDER"));
    EXPECT_TRUE(user.HasKey("PROVIDER"));
    EXPECT_FALSE(user.HasKey("YKPROGMODE"));
    EXPECT_FALSE(user.HasKey("NOSUCHKEY"));   // no lines
    EXPECT_EQ(Sent(), (Lines{"QBWU HASKEY(PROVIDER)", "QBWU HASKEY(PROVIDER)",
                             "QBWU HASKEY(YKPROGMODE)", "QBWU HASKEY(NOSUCHKEY)"}));
}

TEST_F(SessionTest, RightsAndParameters) {
    Answer("QBWU PARAM", {"T-30", "second"});
    Answer("QBWU PARAMS", {"one", "two"});
    Answer("QBWU NPHASKEY", {"1"});
    Answer("QBWU HAS OPTION ACCESS", {"0"});
    EXPECT_EQ(GetUserParam("QB DEFAULT RANGE"), "T-30");
    rtl::TStringList list;
    // The old entry shows that the list is replaced and not added to. GetUserParam, by contrast,
    // takes only the first line of its reply.
    list.Add("old");
    GetUserListParam(&list, "QB LIST");
    EXPECT_EQ(LinesOf(list), (Lines{"one", "two"}));
    EXPECT_TRUE(PersonHasKey(77, "PROVIDER"));
    EXPECT_FALSE(HasMenuOptionAccess("QB OPTION"));
    EXPECT_EQ(Sent(), (Lines{"QBWU PARAM(QB DEFAULT RANGE)", "QBWU PARAMS(QB LIST)",
                             "QBWU NPHASKEY(77,PROVIDER)", "QBWU HAS OPTION ACCESS(QB OPTION)"}));
}

TEST_F(SessionTest, SignatureCodeGoesOutScrambledAndIsHiddenInTheLog) {
    std::string received;
    std::mutex lock;
    // The host's record of calls hides this parameter, so the handler has to catch the value as it
    // arrives. The mutex guards the text shared between the handler and the test.
    FHost.On("QBWU VALIDSIG", [&](const devserver::Request& request) {
        std::lock_guard guard(lock);
        received = request.Params.at(0).Value;
        return devserver::Reply::Lines({"1"});
    });
    EXPECT_TRUE(ValidESCode("SIGN42"));
    // Taken only now, after ValidESCode has returned. Held during the call, it would block the
    // handler while the test waited for the handler's reply.
    std::lock_guard guard(lock);
    EXPECT_NE(received, "SIGN42");
    EXPECT_EQ(devserver::Descramble(received).value_or(""), "SIGN42");
    EXPECT_EQ(Sent(), (Lines{"QBWU VALIDSIG(<hidden>)"}));
}

// ---- Long-list paging

TEST_F(SessionTest, PagingCallsSendTheirParameters) {
    // Every procedure gives the same upper-case name, so the expected line shows which functions
    // turn it into mixed case and which pass it on unchanged.
    for (const char* name : {"QBWU DEVICE", "QBWU NEWPERS", "QBWU2 COSIGNER", "QBWU CLINLOC",
                             "QBWU HOSPLOC", "QBWU1 NEWLOC", "QBWU INPLOC", "QBWPT LIST ALL",
                             "QBQPT READ RPL"})
        Answer(name, {"5^SMITH,JOHN"});
    struct Case { std::function<rtl::TStrings&()> call; const char* sent; const char* line; };
    // Parameters are told apart by position, so skipped ones go out empty to keep later ones in
    // place: a date in fourth place follows an empty third. The cosigner call sends the document
    // type before the title, the reverse of the function's arguments, and sends 0 for the type
    // once a title is given.
    const Case cases[] = {
        {[]() -> rtl::TStrings& { return SubsetOfDevices("LAS", 1); }, "QBWU DEVICE(LAS,1)", "5^SMITH,JOHN"},
        {[]() -> rtl::TStrings& { return SubSetOfPersons("MO", -1); }, "QBWU NEWPERS(MO,-1)", "5^SMITH,JOHN"},
        {[]() -> rtl::TStrings& { return SubSetOfProviders("", 1); }, "QBWU NEWPERS(,1,PROVIDER)", "5^SMITH,JOHN"},
        {[]() -> rtl::TStrings& { return SubSetOfUsersWithClass("A", 1, "3140512"); },
         "QBWU NEWPERS(A,1,,3140512)", "5^Smith,John"},
        {[]() -> rtl::TStrings& { return SubSetOfActiveAndInactivePersons("B", -1); },
         "QBWU NEWPERS(B,-1,,,,1)", "5^Smith,John"},
        {[]() -> rtl::TStrings& { return SubSetOfCosigners("C", 1, 3140512.1, 0, 3); },
         "QBWU2 COSIGNER(C,1,3140512.1,3,0)", "5^SMITH,JOHN"},
        // with a title the document type is not sent
        {[]() -> rtl::TStrings& { return SubSetOfCosigners("C", 1, 3140512, 1101, 3); },
         "QBWU2 COSIGNER(C,1,3140512,0,1101)", "5^SMITH,JOHN"},
        {[]() -> rtl::TStrings& { return SubSetOfClinics("CAR", 1); }, "QBWU CLINLOC(CAR,1)", "5^Smith,John"},
        {[]() -> rtl::TStrings& { return SubSetOfLocations("3", 1); }, "QBWU HOSPLOC(3,1)", "5^SMITH,JOHN"},
        {[]() -> rtl::TStrings& { return SubSetOfNewLocs("", -1); }, "QBWU1 NEWLOC(,-1)", "5^SMITH,JOHN"},
        {[]() -> rtl::TStrings& { return SubSetOfInpatientLocations("W", 1); }, "QBWU INPLOC(W,1)", "5^SMITH,JOHN"},
        {[]() -> rtl::TStrings& { return SubSetOfPatients("SMI", 1); }, "QBWPT LIST ALL(SMI,1)", "5^Smith,John"},
        {[]() -> rtl::TStrings& { return ReadRPLPtList("J77", "", 1); }, "QBQPT READ RPL(J77,,1)", "5^Smith,John"},
    };
    for (const Case& c : cases) {
        ForgetSent();
        // The function returns a reference to a list and not a list of its own, so the lines are
        // compared before the next case makes another call.
        rtl::TStrings& results = c.call();
        EXPECT_EQ(Sent(), Lines{c.sent});
        EXPECT_EQ(LinesOf(results), Lines{c.line}) << c.sent;
    }
}

// ---- Patient lists

TEST_F(SessionTest, DefaultListSourceSortAndSaving) {
    // The list is pieces 2 and 3 of this reply, so "T^14^GREEN TEAM^x" becomes "14^GREEN TEAM".
    // The source is the first character of its own reply: W for "Ward", and the null character
    // when nothing comes back.
    Answer("QBQPT DEFAULT LIST SOURCE", {"T^14^GREEN TEAM^x"});
    Answer("QBWPT DFLTSRC", {"Ward"});
    Answer("QBQPT DEFAULT LIST SORT", {});
    Answer("QBWPT SAVDFLT", {});
    EXPECT_EQ(DfltPtList(), "14^GREEN TEAM");
    EXPECT_EQ(DfltPtListSrc(), 'W');
    EXPECT_EQ(GetDfltSort(), "A");   // nothing named: alphabetic
    SavePtListDflt("T14");
    // The second round asks the same questions with other replies, which shows that neither list,
    // source nor sort is remembered.
    Answer("QBQPT DEFAULT LIST SOURCE", {});
    Answer("QBWPT DFLTSRC", {});
    Answer("QBQPT DEFAULT LIST SORT", {"R"});
    EXPECT_EQ(DfltPtList(), "");
    EXPECT_EQ(DfltPtListSrc(), '\0');
    EXPECT_EQ(GetDfltSort(), "R");
    EXPECT_EQ(Sent(), (Lines{"QBQPT DEFAULT LIST SOURCE()", "QBWPT DFLTSRC()",
                             "QBQPT DEFAULT LIST SORT()", "QBWPT SAVDFLT(T14)",
                             "QBQPT DEFAULT LIST SOURCE()", "QBWPT DFLTSRC()",
                             "QBQPT DEFAULT LIST SORT()"}));
}

TEST_F(SessionTest, DefaultListIsSortedBySourceAndSort) {
    // DFN ^ name ^ 3 ^ 4 ^ 5 ^ 6 ^ 7 ^ 8
    const Lines combined = {
        "1^DELTA,DAN^B^^2^^^X",
        "2^ALPHA,AMY^B^^3^^^Y",
        "3^CHARLIE,CY^A^^1^^^Y",
        "4^BRAVO,BEA^b^^4^^^X",
    };
    // The source decides which sorts apply, and the name settles ties. For M with S, A comes
    // first, which is patient 3. The other three share B; two of them have X in piece 8, so
    // patient 4 (BRAVO) precedes patient 1 (DELTA), and patient 2 with Y is last.
    struct Case { const char* source; const char* sort; Lines order; };
    const Case cases[] = {
        {"M", "S", {"3", "4", "1", "2"}},   // piece 3, then 8, then name; "b" equals "B"
        {"M", "P", {"4", "1", "2", "3"}},   // piece 8, then name
        {"M", "T", {"3", "1", "2", "4"}},   // piece 5
        {"M", "A", {"2", "4", "3", "1"}},   // name
        {"W", "R", {"3", "2", "4", "1"}},   // piece 3 (room-bed), then name
        {"W", "A", {"2", "4", "3", "1"}},
        {"T", "R", {"2", "4", "3", "1"}},   // any other source: by name
    };
    Answer("QBQPT DEFAULT PATIENT LIST", combined);
    for (const Case& c : cases) {
        Answer("QBWPT DFLTSRC", {c.source});
        Answer("QBQPT DEFAULT LIST SORT", {c.sort});
        ForgetSent();
        // A new list for each case, so an order left by the previous case cannot pass for this
        // one.
        rtl::TStringList dest;
        ListPtByDflt(&dest);
        EXPECT_EQ(FirstPieces(dest), c.order) << c.source << " " << c.sort;
        EXPECT_EQ(SentNames(), (Lines{"QBQPT DEFAULT LIST SORT", "QBQPT DEFAULT PATIENT LIST",
                                      "QBWPT DFLTSRC"}));
    }
}

TEST_F(SessionTest, DefaultClinicListShowsAppointmentTimes) {
    // The clinic stands before the time in the reply and is moved to the end of the line. The time
    // appears twice in the result: as readable text in piece 3 and unchanged in piece 4.
    Answer("QBQPT DEFAULT PATIENT LIST", {"1^ZULU,ANN^CARDIOLOGY^3140512.08",
                                          "2^ALPHA,BOB^CARDIOLOGY^3140512.0930"});
    Answer("QBWPT DFLTSRC", {"C"});
    struct Case { const char* sort; Lines lines; };
    // Sort P orders by appointment, so 08:00 comes before 09:30 although the names would say
    // otherwise; sort A goes by name.
    const Case cases[] = {
        {"A", {"2^Alpha,Bob^09:30  May 12, 2014^3140512.0930^Cardiology",
               "1^Zulu,Ann^08:00  May 12, 2014^3140512.08^Cardiology"}},
        {"P", {"1^Zulu,Ann^08:00  May 12, 2014^3140512.08^Cardiology",
               "2^Alpha,Bob^09:30  May 12, 2014^3140512.0930^Cardiology"}},
    };
    for (const Case& c : cases) {
        Answer("QBQPT DEFAULT LIST SORT", {c.sort});
        rtl::TStringList dest;
        ListPtByDflt(&dest);
        EXPECT_EQ(LinesOf(dest), c.lines) << c.sort;
    }
}

TEST_F(SessionTest, ClinicListEndsWithTheClinicName) {
    // One line has an extra fifth piece. It keeps its place ahead of the clinic, which goes to the
    // very end, so the clinic is the last piece and not one with a fixed number.
    Answer("QBQPT CLINIC PATIENTS", {"9^OAK,OLIVE^EYE CLINIC^3140513.1415^x",
                                     "8^ELM,ED^EYE CLINIC^3140513.09"});
    Answer("QBQPT DEFAULT LIST SORT", {"P"});
    rtl::TStringList dest;
    ListPtByClinic(&dest, 31, "T", "T+7");
    EXPECT_EQ(LinesOf(dest), (Lines{"8^Elm,Ed^09:00  May 13, 2014^3140513.09^Eye Clinic",
                                    "9^Oak,Olive^14:15  May 13, 2014^3140513.1415^X^Eye Clinic"}));
    EXPECT_EQ(Sent(), (Lines{"QBQPT CLINIC PATIENTS(31,T,T+7)", "QBQPT DEFAULT LIST SORT()"}));
}

TEST_F(SessionTest, WardListByRoomBedOrName) {
    Answer("QBWPT BYWARD", {"1^BIRCH,BO^301-B", "2^ASH,AL^302-A", "3^CEDAR,CI^301-A"});
    struct Case { const char* sort; Lines order; };
    // R compares the room-bed text, giving 301-A, 301-B, 302-A. An empty sort counts as by name.
    const Case cases[] = {{"R", {"3", "1", "2"}}, {"A", {"2", "1", "3"}}, {"", {"2", "1", "3"}}};
    for (const Case& c : cases) {
        Answer("QBQPT DEFAULT LIST SORT", {c.sort});
        ForgetSent();
        rtl::TStringList dest;
        ListPtByWard(&dest, 12);
        EXPECT_EQ(FirstPieces(dest), c.order) << c.sort;
        EXPECT_EQ(Sent(), (Lines{"QBWPT BYWARD(12)", "QBQPT DEFAULT LIST SORT()"}));
    }
}

TEST_F(SessionTest, ListsByProviderTeamAndSpecialtyAreSortedByName) {
    const Lines reply = {"2^YEW,YVONNE", "1^ASPEN,ABE"};
    for (const char* name : {"QBQPT PROVIDER PATIENTS", "QBQPT TEAM PATIENTS",
                             "QBQPT PTEAM PATIENTS", "QBQPT SPECIALTY PATIENTS"})
        Answer(name, reply);
    struct Case { std::function<void(rtl::TStrings*)> call; const char* sent; };
    // 9007199254740993 is 2 to the power of 53 plus 1, the first whole number a double cannot
    // hold. Its arrival digit for digit shows that the provider's number is not passed through a
    // floating-point value.
    const Case cases[] = {
        {[](rtl::TStrings* d) { ListPtByProvider(d, 9007199254740993); },
         "QBQPT PROVIDER PATIENTS(9007199254740993)"},
        {[](rtl::TStrings* d) { ListPtByTeam(d, 14); }, "QBQPT TEAM PATIENTS(14)"},
        {[](rtl::TStrings* d) { ListPtByTqwzTeam(d, 15); }, "QBQPT PTEAM PATIENTS(15)"},
        {[](rtl::TStrings* d) { ListPtBySpecialty(d, 16); }, "QBQPT SPECIALTY PATIENTS(16)"},
    };
    for (const Case& c : cases) {
        ForgetSent();
        rtl::TStringList dest;
        c.call(&dest);
        EXPECT_EQ(LinesOf(dest), (Lines{"1^Aspen,Abe", "2^Yew,Yvonne"})) << c.sent;
        EXPECT_EQ(Sent(), Lines{c.sent});
    }
}

TEST_F(SessionTest, SourceListsAndTheListsThatStartEmpty) {
    Answer("QBQPT SPECIALTIES", {"4^GENERAL MEDICINE"});
    Answer("QBQPT TEAMS", {"5^GREEN TEAM"});
    Answer("QBQPT PTEAMPR", {"6^RED PACT"});
    Answer("QBQPT WARDS", {"7^3 WEST"});
    Answer("QBWPT TOP", {"8^LARCH,LEE"});
    // One list is used for all the calls without being cleared between them, so each function that
    // asks the host must replace what the previous one left.
    rtl::TStringList dest;
    ListSpecialtyAll(&dest);
    EXPECT_EQ(LinesOf(dest), Lines{"4^General Medicine"});
    ListTeamAll(&dest);
    EXPECT_EQ(LinesOf(dest), Lines{"5^Green Team"});
    ListTqwzAll(&dest);
    EXPECT_EQ(LinesOf(dest), Lines{"6^Red Pact"});
    ListWardAll(&dest);
    EXPECT_EQ(LinesOf(dest), Lines{"7^3 WEST"});   // as sent
    ListPtTop(&dest);
    EXPECT_EQ(LinesOf(dest), Lines{"8^Larch,Lee"});
    // These two make no call and leave the list alone. A caller that passes a used list keeps its
    // old lines, as the next check shows.
    ListProviderTop(&dest);
    ListClinicTop(&dest);
    EXPECT_EQ(LinesOf(dest), Lines{"8^Larch,Lee"});   // untouched
    EXPECT_EQ(SentNames(), (Lines{"QBQPT SPECIALTIES", "QBQPT TEAMS", "QBQPT PTEAMPR",
                                  "QBQPT WARDS", "QBWPT TOP"}));
}

TEST_F(SessionTest, IdentifierLookupsFormatIdentifierAndDate) {
    // The three lines cover a plain identifier with a full date, one with a trailing letter and a
    // date of only five digits, and one too short to format with no date at all.
    const Lines reply = {"5^WILLOW,WANDA^2500101^666123456",
                         "4^BIRCH,BEN^25001^666123456P",
                         "6^ASH,ADA^^1234"};
    for (const char* name : {"QBWPT LAST5", "QBWPT LAST5 RPL", "QBWPT FULLSSN", "QBWPT FULLSSN RPL"})
        Answer(name, reply);
    // Piece 3 joins the formatted identifier and the date with three spaces, and piece 4 repeats
    // the identifier without dashes. A value that cannot be formatted is shown as sent, so 25001
    // stays and the line without a date ends in the bare spaces. The lines are sorted by name.
    const Lines shown = {"6^Ash,Ada^1234   ^1234",
                         "4^Birch,Ben^666-12-3456p   25001^666123456p",
                         "5^Willow,Wanda^666-12-3456   Jan 1, 1950^666123456"};
    struct Case { std::function<void(rtl::TStrings*)> call; const char* sent; };
    // What the user types is put into the host's form first: letters become upper case and dashes
    // are taken out, so "666-12-3456p" goes out as 666123456P.
    const Case cases[] = {
        {[](rtl::TStrings* d) { ListPtByLast5(d, "w3456"); }, "QBWPT LAST5(W3456)"},
        {[](rtl::TStrings* d) { ListPtByRPLLast5(d, "w3456"); }, "QBWPT LAST5 RPL(W3456)"},
        {[](rtl::TStrings* d) { ListPtByFullSSN(d, "666-12-3456p"); }, "QBWPT FULLSSN(666123456P)"},
        {[](rtl::TStrings* d) { ListPtByRPLFullSSN(d, "666-12-3456"); }, "QBWPT FULLSSN RPL(666123456)"},
    };
    for (const Case& c : cases) {
        ForgetSent();
        rtl::TStringList dest;
        c.call(&dest);
        EXPECT_EQ(LinesOf(dest), shown) << c.sent;
        EXPECT_EQ(Sent(), Lines{c.sent});
    }
}

TEST_F(SessionTest, RestrictedListsAndClinicDateRanges) {
    Answer("QBQPT MAKE RPL", {"J77"});
    Answer("QBQPT KILL RPL", {});
    Answer("QBWPT CLINRNG", {"T;Today", "T-7;Last week"});
    Answer("QBQPT DEFAULT CLINIC DATE RANG", {"T-1^T+1"});
    // The text returned is the handle of the list made at the host. The same handle is given to
    // KillRPLPtList, which ends the list's life there.
    EXPECT_EQ(MakeRPLPtList("RPL9"), "J77");
    KillRPLPtList("J77");
    rtl::TStringList ranges;
    ListDateRangeClinic(&ranges);
    EXPECT_EQ(LinesOf(ranges), (Lines{"T;Today", "T-7;Last week"}));
    EXPECT_EQ(DfltDateRangeClinic(), "T-1^T+1");
    EXPECT_EQ(Sent(), (Lines{"QBQPT MAKE RPL(RPL9)", "QBQPT KILL RPL(J77)", "QBWPT CLINRNG()",
                             "QBQPT DEFAULT CLINIC DATE RANG()"}));
}

// ---- Patient identification and checks

TEST_F(SessionTest, IdentificationTexts) {
    // The reply runs identifier, birth date, sex, veteran mark, percentage, ward, room-bed and
    // name, while the wanted record starts with the name. Age is expected empty even when a birth
    // date is known. Sex is read in either case, and an empty or unknown letter gives "Unknown".
    struct Case { const char* reply; TPtIDInfo want; };
    const Case cases[] = {
        {"666123456^2500101^F^Y^50^3 WEST^301-B^WILLOW,WANDA",
         {"Willow,Wanda", "666-12-3456", "Jan 01,1950", "", "Female", "50% Service Connected",
          "Veteran", "3 WEST", "301-B"}},
        {"1234^25001^m^N^^^^OAK,OLIVE",
         {"Oak,Olive", "1234", "25001", "", "Male", "", "", "", ""}},
        {"^^^^^^^", {"", "", "", "", "Unknown", "", "", "", ""}},   // no sex given: unknown
        {"^^X", {"", "", "", "", "Unknown", "", "", "", ""}},
    };
    for (const Case& c : cases) {
        Answer("QBWPT ID INFO", {c.reply});
        TPtIDInfo got = GetPtIDInfo("5");
        EXPECT_EQ(got.Name, c.want.Name) << c.reply;
        EXPECT_EQ(got.SSN, c.want.SSN) << c.reply;
        EXPECT_EQ(got.DOB, c.want.DOB) << c.reply;
        EXPECT_EQ(got.Age, "") << c.reply;
        EXPECT_EQ(got.Sex, c.want.Sex) << c.reply;
        EXPECT_EQ(got.SCSts, c.want.SCSts) << c.reply;
        EXPECT_EQ(got.Vet, c.want.Vet) << c.reply;
        EXPECT_EQ(got.Location, c.want.Location) << c.reply;
        EXPECT_EQ(got.RoomBed, c.want.RoomBed) << c.reply;
    }
}

TEST_F(SessionTest, LocationDeathIcnAndEncounterTitle) {
    // The replies go by the patient number in the first parameter, so one set of answers serves
    // both a good and a bad reply.
    AnswerBy("QBWPT INPLOC", {{"5", {"12^3 WEST^MEDICINE"}}, {"6", {"x^^"}}});
    AnswerBy("QBWPT DIEDON", {{"5", {}}, {"6", {"3140301.1200"}}});
    Answer("QZFCTFU CONVERT ICN TO DFN", {"5^extra"});
    Answer("QBWPT ENCTITL", {"3 WEST^3W^301-B^PROVIDER,ONE"});
    int location = -1;
    std::string name, service;
    CurrentLocationForPatient("5", location, name, service);
    EXPECT_EQ(location, 12);
    EXPECT_EQ(name, "3 WEST");
    EXPECT_EQ(service, "MEDICINE");
    // The variables still hold ward 12 from the first patient. Getting 0 shows that a reply that
    // is no number overwrites the old location and does not leave it standing.
    CurrentLocationForPatient("6", location, name, service);
    EXPECT_EQ(location, 0);
    EXPECT_EQ(DateOfDeath("5"), -1);   // living
    EXPECT_EQ(DateOfDeath("6"), 3140301.12);
    // Only the first piece of the reply is the patient number; "5^extra" gives 5.
    EXPECT_EQ(GetDFNFromICN("1234567890V123456"), "5");
    TEncounterText text = GetEncounterText("5", 12, 77);
    EXPECT_EQ(text.LocationName, "3 WEST");
    EXPECT_EQ(text.LocationAbbr, "3W");
    EXPECT_EQ(text.RoomBed, "301-B");
    EXPECT_EQ(text.ProviderName, "PROVIDER,ONE");
    EXPECT_EQ(Sent(), (Lines{"QBWPT INPLOC(5)", "QBWPT INPLOC(6)", "QBWPT DIEDON(5)",
                             "QBWPT DIEDON(6)", "QZFCTFU CONVERT ICN TO DFN(1234567890V123456)",
                             "QBWPT ENCTITL(5,12,77)"}));
}

TEST_F(SessionTest, AppointmentsNewestFirstAndAdmissions) {
    // The patient has no number set, so the appointment call below starts with an empty parameter.
    // ListApptAll takes the patient from this global, while ListAdmitAll is given one.
    Patient = std::make_unique<TPatient>();
    Answer("QBWCV VST", {"A;3140101;12^3140101.09^EYE CLINIC^CHECKED OUT",
                         "A;3140201;12^3140201.1330^EYE CLINIC^FUTURE", "A;x^bad^EYE CLINIC"});
    Answer("QBWPT ADMITLST", {"3140110.08^x^3 WEST^y", "bad^^"});
    rtl::TStringList dest;
    ListApptAll(&dest, 3140101, 3140301);
    // The lines come out in the reverse of the order sent, which puts the newest first when the
    // host sends the oldest first. A time that cannot be read becomes empty and its line is kept.
    EXPECT_EQ(LinesOf(dest), (Lines{"A;x^^Eye Clinic",
                                    "A;3140201;12^Feb 01,2014 13:30^Eye Clinic^Future",
                                    "A;3140101;12^Jan 01,2014 09:00^Eye Clinic^Checked Out"}));
    ListAdmitAll(&dest, "5");
    // The readable date is added as piece 5 and the original stays in piece 1. The bad line is
    // filled up to five pieces, so a reader still finds an empty date in the fixed place.
    EXPECT_EQ(LinesOf(dest), (Lines{"3140110.08^x^3 WEST^y^Jan 10, 2014 08:00", "bad^^^^"}));
    EXPECT_EQ(Sent(), (Lines{"QBWCV VST(,3140101,3140301,1)", "QBWPT ADMITLST(5)"}));
}

TEST_F(SessionTest, SensitiveRecordCheckReadsStatusAndMessage) {
    struct Case { Lines reply; int status; const char* message; };
    const Case cases[] = {
        {{}, -1, ""},
        {{"0"}, 0, ""},
        {{"1", "RESTRICTED RECORD", "Access is logged."}, 1, "RESTRICTED RECORD\r\nAccess is logged.\r\n"},
        {{"x", "text"}, -1, "text\r\n"},
        {{"3"}, 3, ""},
    };
    for (const Case& c : cases) {
        Answer("VX SENSITIVE RECORD ACCESS", c.reply);
        // Both variables start with values no case expects, so a function that left either one
        // unchanged would fail.
        int status = 99;
        std::string message = "stale";
        CheckSensitiveRecordAccess("5", status, message);
        EXPECT_EQ(status, c.status) << c.message;
        EXPECT_EQ(message, c.message);
    }
    Answer("VX SENSITIVE RECORD BULLETIN", {"1"});
    EXPECT_TRUE(LogSensitiveRecordAccess("5"));
}

TEST_F(SessionTest, LegacyDataAndMeansTestMessages) {
    struct Case { Lines reply; bool result; const char* message; };
    // The message is filled independently of the answer: "0" with a text gives false and still
    // returns the text. Both functions read their replies by the same rules, so they share the
    // cases.
    const Case cases[] = {
        {{}, false, ""},
        {{"1"}, true, ""},
        {{"1", "Data exist in the old system.", "Ask the clerk."}, true,
         "Data exist in the old system.\r\nAsk the clerk.\r\n"},
        {{"0", "unused"}, false, "unused\r\n"},
    };
    for (const char* name : {"QBWPT LEGACY", "VX CHK PAT/DIV MEANS TEST"}) {
        for (const Case& c : cases) {
            Answer(name, c.reply);
            std::string message = "stale";
            bool result = std::string(name) == "QBWPT LEGACY" ? HasLegacyData("5", message)
                                                               : MeansTestRequired("5", message);
            EXPECT_EQ(result, c.result) << name << " " << c.message;
            EXPECT_EQ(message, c.message) << name;
        }
    }
}

TEST_F(SessionTest, RemoteFacilitiesLinkAndWebAddress) {
    struct Case { Lines reply; bool remote; };
    // A first piece of -1 means that there is no remote data. The reply is copied to the list even
    // then, so a caller has to go by the result and not by the list being empty.
    const Case cases[] = {{{"-1^No remote data"}, false},
                          {{"612^NORTH CAMPUS^3140101^^1"}, true},
                          {{}, false}};   // the host named no facility
    for (const Case& c : cases) {
        Answer("QBWTAZQ FACLIST", c.reply);
        rtl::TStringList locations;
        EXPECT_EQ(HasRemoteData("5", &locations), c.remote);
        EXPECT_EQ(LinesOf(locations), c.reply);
    }
    Answer("QBWTAZQ CHECKLINK", {"1"});
    Answer("QBWTAZQ WEBADDR", {"https://portal.ostrel.test/5"});
    EXPECT_TRUE(CheckHL7TCPLink());
    EXPECT_EQ(GetOstrelWebAddress("5"), "https://portal.ostrel.test/5");
}

// ---- Record flags

TEST_F(SessionTest, RecordFlags) {
    AnswerBy("QBPRF HASFLG", {{"5", {"1^BEHAVIORAL^I", "2^RESEARCH^II"}}});
    rtl::TStringList flags;
    flags.Add("stale");
    bool hasFlag = true;
    // Patient 6 gets no lines. The list and the flag start out filled, and both must be reset.
    HasActiveFlg(&flags, hasFlag, "6");
    EXPECT_FALSE(hasFlag);
    EXPECT_EQ(flags.Count(), 0);
    HasActiveFlg(&flags, hasFlag, "5");
    EXPECT_TRUE(hasFlag);
    EXPECT_EQ(LinesOf(flags), (Lines{"1^BEHAVIORAL^I", "2^RESEARCH^II"}));

    Answer("QBPRF TRIGGER POPUP", {"1", "rest"});
    EXPECT_TRUE(TriggerPRFPopUp("5"));
    // The rest of the reply stays in the broker's results, where the popup's text can be read
    // until the next call.
    EXPECT_EQ(LinesOf(RPCBrokerV->Results()), Lines{"rest"});   // line 1 is taken out
    Answer("QBPRF TRIGGER POPUP", {});
    EXPECT_FALSE(TriggerPRFPopUp("5"));

    AnswerBy("QBPRF GETFLG", {{"5", {"Flag: BEHAVIORAL", "Assigned: 2014"}}});
    rtl::TStringList info;
    info.Add("kept");
    // Unlike HasActiveFlg, this one leaves the list as it was when the host sends nothing. A
    // caller that reuses a list would therefore go on showing the previous flag's text.
    GetActiveFlg(&info, "6", "1");
    EXPECT_EQ(LinesOf(info), Lines{"kept"});
    GetActiveFlg(&info, "5", "1");
    EXPECT_EQ(LinesOf(info), (Lines{"Flag: BEHAVIORAL", "Assigned: 2014"}));
    Answer("QBPRF CLEAR", {});
    ClearFlag();
    EXPECT_EQ(Sent(), (Lines{"QBPRF HASFLG(6)", "QBPRF HASFLG(5)", "QBPRF TRIGGER POPUP(5)",
                             "QBPRF TRIGGER POPUP(5)", "QBPRF GETFLG(6,1)", "QBPRF GETFLG(5,1)",
                             "QBPRF CLEAR()"}));
}

// ---- Alerts

TEST_F(SessionTest, AlertCallsSendTheirParameters) {
    // An empty result marks a call that returns nothing, and its lambda supplies an empty text so
    // that all the cases have one type. Deleting for the user alone differs from deleting for
    // everyone only in the extra parameter 1.
    struct Case { const char* rpc; std::function<std::string()> call; const char* sent; const char* result; };
    const Case cases[] = {
        {"QBWORB FASTUSER", [] { rtl::TStringList d; LoadNotifications(&d); return d.Count() ? d[0] : std::string(); },
         "QBWORB FASTUSER()", "reply"},
        {"QBWORB GETSORT", [] { return GetSortMethod(); }, "QBWORB GETSORT()", "reply"},
        {"QBWORB SETSORT", [] { SetSortMethod("P", "F"); return std::string(); }, "QBWORB SETSORT(P,F)", ""},
        {"QBWORB GETDATA", [] { return GetXQAData("QB,5,50;42;3140512"); }, "QBWORB GETDATA(QB,5,50;42;3140512)", "reply"},
        {"DNX GET ALERT INFO", [] { return GetDNXAlertInfo("DNX,5,9"); }, "DNX GET ALERT INFO(DNX,5,9)", "reply"},
        {"QBWORB TEXT FOLLOWUP", [] { return GetNotificationFollowUpText("5", 27, "data")[0]; },
         "QBWORB TEXT FOLLOWUP(5,27,data)", "reply"},
        {"QBB DELETE ALERT", [] { DeleteAlert("A1"); return std::string(); }, "QBB DELETE ALERT(A1)", ""},
        {"QBB DELETE ALERT", [] { DeleteAlertForUser("A1"); return std::string(); }, "QBB DELETE ALERT(A1,1)", ""},
        {"QBB FORWARD ALERT", [] { ForwardAlert("A1", "77", "A", "see this"); return std::string(); },
         "QBB FORWARD ALERT(A1,77,A,see this)", ""},
        {"QBB RENEW ALERT", [] { RenewAlert("A1"); return std::string(); }, "QBB RENEW ALERT(A1)", ""},
        {"QBWORB KILL UNSIG ORDERS ALERT", [] { UpdateUnsignedOrderAlerts("5"); return std::string(); },
         "QBWORB KILL UNSIG ORDERS ALERT(5)", ""},
        {"QBWORB UNSIG ORDERS FOLLOWUP", [] { return UnsignedOrderAlertFollowup("A1"); },
         "QBWORB UNSIG ORDERS FOLLOWUP(A1)", "reply"},
        {"QBWORB KILL EXPIR MED ALERT", [] { UpdateExpiringMedAlerts("5"); return std::string(); },
         "QBWORB KILL EXPIR MED ALERT(5)", ""},
        {"QBWORB KILL EXPIR OI ALERT", [] { UpdateExpiringFlaggedOIAlerts("5", 64); return std::string(); },
         "QBWORB KILL EXPIR OI ALERT(5,64)", ""},
        {"QBWORB KILL UNVER MEDS ALERT", [] { UpdateUnverifiedMedAlerts("5"); return std::string(); },
         "QBWORB KILL UNVER MEDS ALERT(5)", ""},
        {"QBWORB KILL UNVER ORDERS ALERT", [] { UpdateUnverifiedOrderAlerts("5"); return std::string(); },
         "QBWORB KILL UNVER ORDERS ALERT(5)", ""},
        {"QBWORB AUTOUNFLAG ORDERS", [] { AutoUnflagAlertedOrders("5", "A1"); return std::string(); },
         "QBWORB AUTOUNFLAG ORDERS(5,A1)", ""},
    };
    for (const Case& c : cases) {
        // Two lines are sent so that a function returning a single text shows that it takes the
        // first.
        Answer(c.rpc, {"reply", "more"});
        ForgetSent();
        std::string result = c.call();
        // True when the expected text is not empty; the other cases are judged by the call they
        // send.
        if (*c.result) {
            EXPECT_EQ(result, c.result) << c.sent;
        }
        EXPECT_EQ(Sent(), Lines{c.sent});
    }
}

TEST_F(SessionTest, IndividualOrderDisplayEndsWithTheAlertDeleted) {
    Notifications = std::make_unique<TNotifications>();
    // The part after the caret is the alert's ID and comes back unchanged in the delete call. Next
    // must run first, so that there is a current alert to delete.
    Notifications->Add("5", 12, "OR:Unsigned orders^QB,5,12;42;3140512");
    Notifications->Next();
    Answer("QBB DELETE ALERT", {});
    UpdateIndOrderAlerts();
    EXPECT_EQ(Sent(), Lines{});   // not shown order by order: nothing happens
    // The mark lets the update run once: it deletes the alert and clears the mark, so a further
    // update would again do nothing.
    Notifications->SetIndOrderDisplay(true);
    UpdateIndOrderAlerts();
    EXPECT_FALSE(Notifications->IndOrderDisplay());
    EXPECT_EQ(Sent(), Lines{"QBB DELETE ALERT(QB,5,12;42;3140512)"});
}

}  // namespace
}  // namespace zelt::test
