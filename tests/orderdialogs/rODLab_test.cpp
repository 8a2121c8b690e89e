// The laboratory ordering calls against the in-process host's lab catalogue: the dialog's and a
// test's sections, samples and specimens, the whole-number answers and their refusal of anything
// else, routine times with their AM/PM texts, immediate collection, the recalled collection, the
// lab collect to ward collect texts of one order and of orders being signed, and the blood bank's
// look-ups against handlers of the test's own.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "OrderDialogsFixture.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "orders/rODLab.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"

namespace zelt::test {

namespace {

constexpr int CardiacCare = 13;   // one-time orders only

// Kind 'i' takes the section's items, and any other letter takes its text lines. The result is a
// plain vector, so an absent or empty section can be compared with an empty list.
Lines Section(const rtl::TStrings& Src, const std::string& Name, char Kind) {
    rtl::TStringList out;
    if (Kind == 'i') ExtractItems(&out, &Src, Name);
    else ExtractText(&out, &Src, Name);
    Lines lines;
    for (int i = 0; i < out.Count(); ++i) lines.push_back(out[i]);
    return lines;
}

// Looks for the whole line, so one piece that differs counts as not found. Where the line stands
// in the list is not tested.
bool Has(const Lines& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

devserver::Reply Answer(const Lines& lines) { return devserver::Reply::Lines(lines); }

}  // namespace

class LabOrderCalls : public OrderDialogsTest {
protected:
    LabOrderCalls() {
        FHost.DataStore().LoadFixture("demo_labs");
        FHost.DataStore().LoadFixture("demo_labordering");
    }
};

TEST_F(LabOrderCalls, TheDialogDefinitionNamesTypesSchedulesUrgencyAndTheWardsTimes) {
    rtl::TStringList def;
    // The schedule lines read below end in the interval in minutes, so Q8H carries 480 and Q6H
    // 360, while a one-time schedule has 0.
    ODForLab(&def, NorthWard, 0);
    EXPECT_EQ(Sent("QBWDZW32 DEF").back(), (Lines{"11", "0"}));
    // The default is the bare code and not a "code^name" line, so it has to be matched with the
    // first piece of the items that follow.
    EXPECT_EQ(ExtractDefault(&def, "Collection Types"), "LC");
    EXPECT_EQ(Section(def, "Collection Types", 'i'),
              (Lines{"LC^Lab Collect", "WC^Ward collect & deliver", "SP^Send patient to lab",
                     "I^Immediate collect by blood team"}));
    const Lines schedules = Section(def, "Schedules", 'i');
    EXPECT_TRUE(Has(schedules, "1^ONE TIME^O^0"));
    EXPECT_TRUE(Has(schedules, "3^Q8H^C^480"));
    EXPECT_TRUE(Has(schedules, "4^Q6H^D^360"));
    EXPECT_EQ(Section(def, "Default Urgency", 'i'), Lines{"9^ROUTINE"});
    const Lines times = Section(def, "Lab Collection Times", 'i');
    // front() and back() are undefined on an empty vector, so an empty section must stop the test
    // here.
    ASSERT_FALSE(times.empty());
    EXPECT_EQ(times.front(), "LT@0000^00:00 Collection") << "3 NORTH's own times, midnight first";
    EXPECT_EQ(times.back(), "LO^Future");
    EXPECT_TRUE(Has(Section(def, "ShortList", 'i'), "402^POTASSIUM"));
}

// Both counts must be 13. An orderable test without a link to the catalogue, or one whose name
// differs from the catalogue's, drops out of the join and makes the second count smaller.
TEST_F(LabOrderCalls, EachOrderableLabTestIsTheCatalogueTestOfTheLabsTab) {
    EXPECT_EQ(Value("SELECT COUNT(*) FROM orderable_item WHERE filler = 'ZW'"), "13");
    EXPECT_EQ(Value("SELECT COUNT(*) FROM lab_orderable l JOIN orderable_item o ON o.ien = l.orderable_ien"
                    " JOIN lab_test t ON t.ien = l.test_ien WHERE o.name = t.name"),
              "13");
}

TEST_F(LabOrderCalls, ATestsDefinitionCarriesItsRulesAndSamples) {
    // A section without a default gives an empty text, which is how a test with no required
    // comment, no fixed sample or no forced urgency shows itself. Each case loads into a fresh
    // list, so nothing from the test before can answer for it.
    struct Case {
        const char* Test;
        const char* Section;
        const char* Default;
    } cases[] = {
        {"409", "ReqCom", "TDM (PEAK-TROUGH)"}, {"410", "ReqCom", "DOSE/DRAW TIMES"}, {"401", "ReqCom", ""},
        {"405", "Unique CollSamp", "1"},        {"401", "Unique CollSamp", ""},       {"403", "Default CollSamp", "2"},
        {"406", "Lab CollSamp", ""},            {"407", "Default Urgency", "2^STAT"}, {"401", "Default Urgency", ""},
        {"401", "Item ID", "401^CH"},           {"405", "Item ID", "405^HE"},         {"405", "Test Name", "COMPLETE BLOOD COUNT"},
    };
    for (const Case& c : cases) {
        rtl::TStringList test;
        LoadLabTestData(&test, c.Test);
        EXPECT_EQ(ExtractDefault(&test, c.Section), c.Default) << c.Test << " " << c.Section;
    }
    rtl::TStringList urine;
    LoadLabTestData(&urine, "411");
    // The fourth piece is the number of the sample's specimen and the last piece its name: 71 is
    // URINE, as in the short list of specimens further down.
    EXPECT_EQ(Section(urine, "CollSamp", 'i'),
              Lines{"1^5^24 HR URINE^71^ORANGE JUG^0^1^^URINE VOLUME^URINE"});
    // The same section holds both items and text. Asked for by kind 't' it gives the collection
    // instructions and not the sample line.
    EXPECT_EQ(Section(urine, "CollSamp", 't'),
              (Lines{"Discard the first void, then collect every void for 24 hours.", "Keep the jug refrigerated."}));
    rtl::TStringList stat;
    LoadLabTestData(&stat, "407");
    EXPECT_TRUE(Section(stat, "Urgencies", 'i').empty()) << "a forced urgency offers no other";
    rtl::TStringList sodium;
    LoadLabTestData(&sodium, "401");
    // The third piece tells whether lab collect may use the urgency: ROUTINE has a 1 there and
    // ASAP has nothing.
    EXPECT_TRUE(Has(Section(sodium, "Urgencies", 'i'), "9^ROUTINE^1"));
    EXPECT_TRUE(Has(Section(sodium, "Urgencies", 'i'), "4^ASAP^")) << "not for lab collect";
    rtl::TStringList culture;
    LoadLabTestData(&culture, "406");
    EXPECT_TRUE(Section(culture, "CollSamp", 'i').empty()) << "the dialog then loads every sample";
    EXPECT_EQ(Section(culture, "GenWardInstructions", 't'),
              Lines{"Take the sample before the first dose of antibiotics."});

    // The fixture has to be told that a server error is wanted before the call that causes it.
    FExpectServerErrors = true;
    EXPECT_THROW(LoadLabTestData(&sodium, "9999"), rtl::EAbort) << "no such lab test";
}

TEST_F(LabOrderCalls, SamplesAndSpecimensOfTheLaboratory) {
    rtl::TStringList all;
    LoadSamples(&all);
    EXPECT_EQ(Section(all, "CollSamp", 'i').size(), 9u);
    EXPECT_TRUE(Has(Section(all, "CollSamp", 'i'), "7^7^SWAB^0^^0^0^^^")) << "a swab leaves the specimen to the user";
    EXPECT_TRUE(Has(Section(all, "Specimens", 'i'), "78^STOOL"));
    rtl::TStringList one;
    // Loading a single sample gives the same section and the same line layout as loading them all,
    // so one reader serves both.
    GetOneCollSamp(&one, 6);
    EXPECT_EQ(Section(one, "CollSamp", 'i'), Lines{"6^6^BLUE TOP^73^BLUE^0^0^^ANTICOAGULATION^PLASMA"});

    rtl::TStringList shortList;
    LoadSpecimens(&shortList);
    EXPECT_EQ(LinesOf(shortList), (Lines{"70^BLOOD", "71^URINE", "72^SERUM", "73^PLASMA"}));
    rtl::TStringList page;
    // The page runs alphabetically over all specimens, with 77 coming straight after 70. The short
    // list above holds four common ones in the order of their numbers.
    SubsetOfSpecimens(&page, "", 1);
    ASSERT_GE(page.Count(), 9);
    EXPECT_EQ(page[0], "70^BLOOD");
    EXPECT_EQ(page[1], "77^CEREBROSPINAL FLUID");
    EXPECT_EQ(GetOneSpecimen(78), "78^STOOL");
}

TEST_F(LabOrderCalls, TheLocationsLimitsAndRoutineTimes) {
    // The second argument is the schedule's number, with 0 for none. The smaller limit wins: the
    // ward allows 7 days and schedule 3, which is Q8H, allows 2, so the answer is 2.
    EXPECT_EQ(MaxDays(NorthWard, 0), 7);
    EXPECT_EQ(MaxDays(NorthWard, 3), 2) << "Q8H runs two days at most";
    EXPECT_EQ(MaxDays(NorthWard, 5), 7);
    // A negative result is a sign and not a number of days, so a caller has to test for it before
    // reckoning with the limit.
    EXPECT_LT(MaxDays(CardiacCare, 0), 0) << "one-time orders only";
    EXPECT_EQ(LabCollectFutureDays(NorthWard, 0), 5);
    EXPECT_EQ(LabCollectFutureDays(BlueClinic, 0), 0);
    // The floor removes the clock and leaves the date. The digits after the point are hours and
    // minutes, not a part of a day, so adding 0.1 means 10:00 and adding 0.09 means 09:00.
    const double today = std::floor(DateTimeToWQDateTime(rtl::Now()));
    EXPECT_TRUE(IsLabCollectTime(today + 0.1, NorthWard));
    EXPECT_FALSE(IsLabCollectTime(today + 0.09, NorthWard));
    EXPECT_TRUE(IsLabCollectTime(today + 0.09, BlueClinic)) << "the site's times where a location has none";
    EXPECT_TRUE(IsLabCollectTime(today + 1, NorthWard)) << "midnight, a day with no clock digits";
    EXPECT_FALSE(IsLabCollectTime(today + 1, BlueClinic)) << "the site has no midnight round";
}

// Each of the six calls is tried with an empty reply, a word and a decimal. Each must end in
// EAbort, so that a broken reply is not taken for a limit of 0 days or a switch that is off.
TEST_F(LabOrderCalls, AWholeNumberAnswerThatIsNoneIsTheServersErrorNeverZero) {
    struct Case {
        const char* Rpc;
        std::function<void()> Call;
    } cases[] = {
        {"QBWDZW32 MAXDAYS", [] { MaxDays(NorthWard, 0); }},
        {"QBWDZW32 LAB COLL TIME", [] { IsLabCollectTime(3270101.06, NorthWard); }},
        {"QBWDZW33 FUTURE LAB COLLECTS", [] { LabCollectFutureDays(NorthWard, 0); }},
        {"QBWDXKW NURSADMN", [] { NursAdminSuppress(); }},
        {"QBWDXKW3 COLLTIM", [] { RemoveCollTimeDefault(); }},
        {"QBWDXKW3 SWPANEL", [] { GetDiagnosticPanelLocation(); }},
    };
    FExpectServerErrors = true;
    for (const Case& c : cases)
        for (const char* reply : {"", "seven", "2.5"}) {
            FHost.On(c.Rpc, [reply](const devserver::Request&) { return devserver::Reply::Text(reply); });
            // The list gathers errors over the whole test. Emptying it on each pass lets the check
            // for exactly one error speak about this call alone.
            FServerErrors.clear();
            EXPECT_THROW(c.Call(), rtl::EAbort) << c.Rpc << " \"" << reply << "\"";
            ASSERT_EQ(FServerErrors.size(), 1u) << c.Rpc;
            // The message names the call and quotes the reply it could not use, so an empty reply
            // shows up as a pair of quotes.
            EXPECT_NE(FServerErrors[0].find(std::string(c.Rpc) + ": \"" + reply + "\" is not a whole number."),
                      std::string::npos)
                << FServerErrors[0];
        }
}

// The first switch is turned round: a reply of 0 means suppress and 1 means do not. The other two
// are true for the positive replies tried here, and -1 counts as off.
TEST_F(LabOrderCalls, TheBloodBanksSwitchesReadTheirNumbers) {
    struct Case {
        const char* Rpc;
        const char* Reply;
        std::function<bool()> Call;
        bool Expected;
    } cases[] = {
        {"QBWDXKW NURSADMN", "0", NursAdminSuppress, true},
        {"QBWDXKW NURSADMN", "1", NursAdminSuppress, false},
        {"QBWDXKW3 COLLTIM", "1", RemoveCollTimeDefault, true},
        {"QBWDXKW3 COLLTIM", "0", RemoveCollTimeDefault, false},
        {"QBWDXKW3 SWPANEL", "2", GetDiagnosticPanelLocation, true},
        {"QBWDXKW3 SWPANEL", "-1", GetDiagnosticPanelLocation, false},
    };
    for (const Case& c : cases) {
        FHost.On(c.Rpc, [&c](const devserver::Request&) { return devserver::Reply::Text(c.Reply); });
        EXPECT_EQ(c.Call(), c.Expected) << c.Rpc << " " << c.Reply;
    }
    // Unlike the whole-number calls above, this one does not raise an error for an empty or
    // unreadable reply but falls back to 3 days.
    for (const auto& [reply, days] : std::vector<std::pair<std::string, int>>{{"", 3}, {"x", 3}, {"5", 5}}) {
        FHost.On("QBWDXKW KWTNS", [reply](const devserver::Request&) { return devserver::Reply::Text(reply); });
        EXPECT_EQ(TNSDaysBack(), days) << "\"" << reply << "\"";
    }
}

TEST_F(LabOrderCalls, TheBloodBanksLookUpsSendTheirParameters) {
    rtl::TStringList out;
    // The list is owned here and handed over by get(), so it has to stay in scope until the last
    // case has run.
    auto tests = ListOf({"TYPE & SCREEN", "DAT"});
    struct Case {
        const char* Rpc;
        std::function<void()> Call;
        Lines Params;
    } cases[] = {
        {"QBWDXKW COMPORD", [&] { GetBloodComponents(&out); }, {}},
        {"QBWDXKW3 DIAGORD", [&] { GetDiagnosticTests(&out); }, {}},
        {"QBWDXKW GETALL", [&] { GetPatientBBInfo(&out, Jessup, NorthWard); }, {Jessup, "11"}},
        {"QBWDXKW RESULTS", [&] { GetPatientBloodResults(&out, Jessup, tests.get()); },
         {Jessup, "1=TYPE & SCREEN|2=DAT"}},
        {"QBWDXKW RAW", [&] { GetPatientBloodResultsRaw(&out, Jessup, tests.get()); }, {Jessup, "1=TYPE & SCREEN|2=DAT"}},
    };
    for (const Case& c : cases) {
        // Each reply repeats the name of its call. All cases write into the same list, so lines
        // left over from the case before would not match.
        FHost.On(c.Rpc, [&c](const devserver::Request&) { return Answer({std::string(c.Rpc) + " line"}); });
        c.Call();
        // A list is sent as one keyed parameter counted from 1, so the two test names become
        // 1=TYPE & SCREEN and 2=DAT.
        EXPECT_EQ(Sent(c.Rpc).back(), c.Params) << c.Rpc;
        EXPECT_EQ(LinesOf(out), Lines{std::string(c.Rpc) + " line"}) << c.Rpc;
    }
    FHost.On("QBWDXKW SUBCHK", [](const devserver::Request&) { return devserver::Reply::Text("t"); });
    EXPECT_EQ(GetSubtype("DAT"), "t");
    EXPECT_EQ(Sent("QBWDXKW SUBCHK").back(), Lines{"DAT"});
}

TEST_F(LabOrderCalls, RoutineTimesOfADayAreWordedAMOrPM) {
    // The replies stand on both sides of the change at noon: 1159 is still AM and 1200 is already
    // PM, while midnight counts as AM. The bare time is kept as the first piece, before the
    // wording.
    FHost.On("QBWDZW32 GET LAB TIMES", [](const devserver::Request&) { return Answer({"0000", "1159", "1200", "2330"}); });
    rtl::TStringList times;
    GetLabTimesForDate(&times, 3270104, NorthWard);
    EXPECT_EQ(LinesOf(times), (Lines{"0000^AM Collection:  00:00", "1159^AM Collection:  11:59",
                                     "1200^PM Collection:  12:00", "2330^PM Collection:  23:30"}));
    // A first line that begins with -1 means there are no times, and it also stops the rewording
    // of the lines after it. A caller must check that piece before using the list as times.
    FHost.On("QBWDZW32 GET LAB TIMES", [](const devserver::Request&) { return Answer({"-1^None that day", "0600"}); });
    GetLabTimesForDate(&times, 3270104, NorthWard);
    EXPECT_EQ(LinesOf(times), (Lines{"-1^None that day", "0600"})) << "left as they came";
}

TEST_F(LabOrderCalls, TheHostsRoutineTimesFollowTheWeekday) {
    rtl::TStringList times;
    // A day without a round is not an empty list but one line with -1 in its first piece, the same
    // form the rewording leaves alone.
    GetLabTimesForDate(&times, 3270103, SouthWard);   // a Sunday
    ASSERT_EQ(times.Count(), 1);
    EXPECT_EQ(Piece(times[0], '^', 1), "-1");
    GetLabTimesForDate(&times, 3270104, SouthWard);   // Monday
    EXPECT_EQ(LinesOf(times), Lines{"0700^AM Collection:  07:00"});
    GetLabTimesForDate(&times, 3270104, NorthWard);
    EXPECT_EQ(times.Count(), 5);
    EXPECT_EQ(times[0], "0000^AM Collection:  00:00");
}

TEST_F(LabOrderCalls, ImmediateCollectionHasItsWindowsDefaultAndCheck) {
    rtl::TStringList text;
    ImmediateCollectTimes(&text);
    ASSERT_GE(text.Count(), 8);
    EXPECT_EQ(text[1], "  Sunday 07:00 to 22:00");
    // The offered default must lie in the future and also pass the check it is meant for, which
    // the next lines test. It is asserted because the night time below is built from it.
    const double earliest = GetDefaultImmCollTime();
    ASSERT_GT(earliest, DateTimeToWQDateTime(rtl::Now()));
    EXPECT_EQ(ValidImmCollTime(earliest), "1");
    // A refused time gives 0 in the first piece and must bring a reason in the second, while an
    // accepted one gives a plain "1".
    const std::string past = ValidImmCollTime(3200101.12);
    EXPECT_EQ(Piece(past, '^', 1), "0");
    EXPECT_NE(Piece(past, '^', 2), "");
    // The clock is dropped before the day is moved on and 0.03, which means 03:00, is added. The
    // time is then in the future and at night whatever the hour at which the test runs.
    const std::string night = ValidImmCollTime(WQDateTimeOffsetBy(std::floor(earliest), 1) + 0.03);   // 03:00 tomorrow
    EXPECT_EQ(night, "0^Immediate collection is not available at that time.");
}

TEST_F(LabOrderCalls, TheLastLabCollectionIsOfferedToRecall) {
    // With no lab order to recall from, the answer is an empty text and not an error.
    EXPECT_EQ(GetLastCollectionTime(), "") << "no lab order yet";
    // An existing order is made into a lab order entered by user 1201, and the two responses give
    // it a collection type and a start. The result joins both, and the start stays as it was
    // typed, T+1@0600, without being turned into a date.
    FHost.DataStore().Execute("UPDATE order_entry SET dialog_name = 'ZW OTHER LAB TESTS', entered_by = 1201 WHERE ien = 5001");
    FHost.DataStore().Execute(
        "INSERT INTO dialog_response (order_ien, prompt_ien, instance, prompt_id, ivalue, evalue) VALUES"
        " (5001, 124, 1, 'COLLECT', 'LC', 'LC'), (5001, 6, 1, 'START', 'T+1@0600', 'T+1@0600')");
    EXPECT_EQ(GetLastCollectionTime(), "LC^T+1@0600");
}

TEST_F(LabOrderCalls, ANewLabCollectOrderOnAWardIsShownAsChangedToWardCollect) {
    rtl::TStringList text;
    CheckForChangeFromLCtoWCOnAccept(&text, NorthWard, "3270104.06", "LC", "2", "X2");
    EXPECT_EQ(Sent("QBCDZW2 CHECK ONE LC TO WC").back(), (Lines{"11", "", "3270104.06", "LC", "2", "X2"}));
    // Ten lines are five of heading, one for each of the two collections, a blank, the ward's own
    // text and the closing line. The checks below go by index, so the count is asserted first.
    ASSERT_EQ(text.Count(), 10);
    EXPECT_EQ(text[0], "The following Lab orders will be changed to Ward Collect:");
    EXPECT_EQ(text[1], "");
    EXPECT_EQ(text[2], "Patient :\tJESSUP,WILHELMINA");
    EXPECT_EQ(text[3].substr(0, 10), "SSN     :\t");
    // The break belongs to the location line itself. The first collection therefore follows at
    // index 5, with no empty line of its own in between.
    EXPECT_EQ(text[4], "Location:\t3 NORTH MEDICINE\r\n");
    // The duration X2 asks for two days, so the order gives two collections one day apart, and
    // each is listed with its own change.
    EXPECT_EQ(text[5], "Jan 04, 2027@06:00\tLAB COLLECT changed to WARD COLLECT");
    EXPECT_EQ(text[6], "Jan 05, 2027@06:00\tLAB COLLECT changed to WARD COLLECT");
    EXPECT_EQ(text[7], "");
    EXPECT_EQ(text[8], "The ward draws the sample and sends it to the laboratory by the pneumatic tube.");
    EXPECT_EQ(text[9], "You can print this screen for reference.");

    // The list still holds the ten lines from above, so a count of 0 proves that it is emptied
    // when there is nothing to report.
    CheckForChangeFromLCtoWCOnAccept(&text, NorthWard, "3270104.06", "WC", "1", "");
    EXPECT_EQ(text.Count(), 0) << "a ward collect changes nothing";
    CheckForChangeFromLCtoWCOnAccept(&text, BlueClinic, "3270104.06", "LC", "1", "");
    EXPECT_EQ(text.Count(), 0) << "a clinic keeps its lab collect";
    // Immediate collect is changed in the same way. One collection makes one line less than
    // before, and a standard sentence stands where the other ward had its own text.
    CheckForChangeFromLCtoWCOnAccept(&text, SouthWard, "3270104.06", "I", "1", "");
    ASSERT_EQ(text.Count(), 9);
    EXPECT_EQ(text[7], "Please contact the ward staff to insure the specimen is collected.") << "the ward sets no text";

    // The second piece of a reply line decides: 1 means the collection is kept, 0 that it is
    // changed. When all are kept, even the heading is left out.
    FHost.On("QBCDZW2 CHECK ONE LC TO WC",
             [](const devserver::Request&) { return Answer({"3270104.06^1^kept", "3270105.06^1^kept"}); });
    CheckForChangeFromLCtoWCOnAccept(&text, NorthWard, "3270104.06", "LC", "2", "X2");
    EXPECT_EQ(text.Count(), 0) << "no collection is changed";
    // The first piece is no date-time, so the place before the tab stays empty, but the change
    // itself is still reported.
    FHost.On("QBCDZW2 CHECK ONE LC TO WC", [](const devserver::Request&) { return Answer({"soon^0^changed"}); });
    CheckForChangeFromLCtoWCOnAccept(&text, NorthWard, "", "LC", "", "");
    EXPECT_EQ(text[5], "\tchanged") << "no date-time: no date";
}

TEST_F(LabOrderCalls, OrdersBeingSignedAreChangedByTheirSavedCollectionType) {
    // A line carries more pieces than the order's number. The first piece alone is sent, keyed
    // from 1, as the parameters below show.
    auto orders = ListOf({"5001;1^1^1^E", "5003;1^1^1^E"});
    rtl::TStringList text;
    CheckForChangeFromLCtoWCOnRelease(&text, NorthWard, orders.get());
    EXPECT_EQ(Sent("QBCDZW2 CHECK ALL LC TO WC").back(), (Lines{Jessup, "11", "1=5001;1|2=5003;1"}));
    // Neither order has a saved COLLECT response yet, so nothing is reported, whatever words their
    // texts contain.
    EXPECT_EQ(text.Count(), 0) << "the order's text is no collection type";

    // This gives order 5001 a saved type of lab collect. Order 5003 still has none, so one block
    // is expected although both orders are sent again.
    FHost.DataStore().Execute("INSERT INTO dialog_response (order_ien, prompt_ien, instance, prompt_id, ivalue, evalue)"
                              " VALUES (5001, 124, 1, 'COLLECT', 'LC', 'LC')");
    CheckForChangeFromLCtoWCOnRelease(&text, NorthWard, orders.get());
    ASSERT_EQ(text.Count(), 13);
    EXPECT_EQ(text[4], "Location:\t3 NORTH MEDICINE") << "no break here";
    EXPECT_EQ(text[5], "");
    EXPECT_EQ(text[6], "Order   :\tCBC W/ DIFF BLOOD   LB #2231 WC");
    // The nine blanks are as wide as "Order   :", so the second line of the order's text begins
    // under the first.
    EXPECT_EQ(text[7], std::string(9, ' ') + "\tCollect tomorrow morning, ward collect");
    // The rule of dashes is four longer than the line above it: a line of 48 characters gets 52
    // dashes.
    EXPECT_EQ(text[8], std::string(text[7].size() + 4, '-'));
    // The comparison starts at the tab because the date in front of it comes from the stored order
    // and is not what this test is about.
    EXPECT_EQ(text[9].substr(text[9].find('\t')), "\tLAB COLLECT changed to WARD COLLECT");
    CheckForChangeFromLCtoWCOnRelease(&text, BlueClinic, orders.get());
    EXPECT_EQ(text.Count(), 0) << "a clinic keeps its lab collect";
}

TEST_F(LabOrderCalls, EachOrderOfTheReleaseTextIsABlockOfItsOwn) {
    FHost.On("QBCDZW2 CHECK ALL LC TO WC", [](const devserver::Request&) {
        // COUNT says how many ORDER_n sections to read. Within one, the "t" lines are the order's
        // text and the "i" lines its collections, in the same date, flag and text form as for a
        // single order.
        return Answer({"~COUNT", "d2", "~ORDER_1", "tGLUCOSE BLOOD SERUM LC", "i3270104.06^0^changed", "i3270105.06^0^too",
                       "~ORDER_2", "tK", "tsecond line", "i3270104.0930^0^changed"});
    });
    // An empty ward text leads to the standard sentence, which the expected lines have near their
    // end.
    FHost.On("QBWDZW33 LC TO WC", [](const devserver::Request&) { return devserver::Reply::Text(""); });
    auto orders = ListOf({"1;1", "2;1"});
    rtl::TStringList text;
    CheckForChangeFromLCtoWCOnRelease(&text, NorthWard, orders.get());
    // The fourth line is taken from the result itself, so it is not judged here. The other lines
    // must match exactly, including the blank that closes each block.
    const Lines expected{"The following Lab orders will be changed to Ward Collect:", "",
                         "Patient :\tJESSUP,WILHELMINA", text[3], "Location:\t3 NORTH MEDICINE", "",
                         "Order   :\tGLUCOSE BLOOD SERUM LC", std::string(std::string("Order   :\tGLUCOSE BLOOD SERUM LC").size() + 4, '-'),
                         "Jan 04, 2027@06:00\tchanged", "Jan 05, 2027@06:00\ttoo", "", "Order   :\tK",
                         std::string(9, ' ') + "\tsecond line", std::string(9 + 1 + 11 + 4, '-'),
                         "Jan 04, 2027@09:30\tchanged", "",
                         "Please contact the ward staff to insure the specimen is collected.",
                         "You can print this screen for reference."};
    EXPECT_EQ(LinesOf(text), expected);
    // A count that is zero, negative or no number is treated as no orders, and the long text from
    // above has to be gone as well.
    for (const char* count : {"0", "-1", "x"}) {
        FHost.On("QBCDZW2 CHECK ALL LC TO WC",
                 [count](const devserver::Request&) { return Answer({"~COUNT", std::string("d") + count}); });
        CheckForChangeFromLCtoWCOnRelease(&text, NorthWard, orders.get());
        EXPECT_EQ(text.Count(), 0) << count;
    }
}

}  // namespace zelt::test
