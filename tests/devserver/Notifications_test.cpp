// The patient notification procedures against the demo hospital: a patient's alerts page by page
// with the user's own marked, deferred alerts left out, alert descriptions, and the notes of a
// title an alert may addend.
#include <gtest/gtest.h>

#include <algorithm>

#include "DemoDispatch.h"

namespace devserver {
namespace {

using namespace test;

// Calls the notification procedures by name through a DemoDispatch and checks the caret-separated
// pieces of the lines that come back. A page reply is a header of total and page count, then a
// line per alert with the alert's ID in piece 8, which is how LineOf finds one alert among them.
// Tests that need another state, such as a deferral or 45 more alerts, write it straight into the
// host's store and then call again, so each check after such a write depends on it having run
// first.
constexpr const char* NurseOnlyLab = "QB,100008,14;1202;2";
constexpr const char* SharedFlagged = "QB,100008,6;1201;2";
constexpr const char* ConsultNoteAlert = "DNX,4002,1201;1";
constexpr const char* NoteRequest = "QB,100013,81;1201;2";

class NotificationCalls : public ::testing::Test {
protected:
    // The test framework builds a new fixture object for each test, so each one gets its own host
    // and loads the demo alerts again.
    NotificationCalls() { host.store.LoadFixture("demo_notif"); }

    Result Page(const char* user, const std::string& dfn, int page) {
        return host.Call(user, "QBB3UTL NOTIFPG", {L(dfn), L(std::to_string(page))});
    }
    // The alert's line on page 1, or "".
    std::string LineOf(const char* user, const std::string& dfn, const std::string& xqaid) {
        // The lines are held in a named copy because both iterators of the search must come from
        // one container; two calls to Page would give two.
        std::vector<std::string> lines = Page(user, dfn, 1).Lines;
        // The search starts after the header. The guard matters for a reply with no lines at all,
        // where begin() + 1 would lie past the end.
        auto it = std::find_if(lines.begin() + (lines.empty() ? 0 : 1), lines.end(),
                               [&](const std::string& l) { return PieceOf(l, 8) == xqaid; });
        return it == lines.end() ? "" : *it;
    }
    // Changes one recipient's row only and leaves the others' alone. The last argument is an
    // SQLite time modifier added to the present local time: "+1 day" defers until tomorrow, "-1
    // minutes" gives a deferral that has already run out. An ID and user that match no row change
    // nothing and raise no error.
    void Defer(const std::string& xqaid, const char* user, const char* when) {
        host.store.Execute("UPDATE alert_recipient SET deferred_until = datetime('now', 'localtime', ?3)"
                           " WHERE xqaid = ?1 AND user_ien = ?2",
                           {xqaid, std::stoll(user), when});
    }

    DemoDispatch host;
};

TEST_F(NotificationCalls, APageListsEveryRecipientsAlertsOfThePatientAndMarksTheUsersOwn) {
    Result page = Page(Tallis, "100008", 1);
    ASSERT_FALSE(page.IsError) << page.Body;
    // The expected total is counted in the store, so it follows the fixture; an alert without a
    // recipient row is not counted.
    const std::string count =
        host.Value("SELECT COUNT(*) FROM alert a WHERE a.dfn = 100008 AND EXISTS"
                   " (SELECT 1 FROM alert_recipient r WHERE r.xqaid = a.xqaid)");
    EXPECT_EQ(page.Line(0), count + "^1");
    ASSERT_EQ(page.Lines.size(), std::stoul(count) + 1);
    // Empty pieces still have to be there, or the piece numbers used below would shift.
    for (size_t i = 1; i < page.Lines.size(); ++i) EXPECT_EQ(PieceCount(page.Lines[i]), 11u) << page.Lines[i];

    std::string nurses = LineOf(Tallis, "100008", NurseOnlyLab);
    EXPECT_EQ(PieceOf(nurses, 1), "I");
    EXPECT_EQ(PieceOf(nurses, 2), "EVERSHED,CORMAC (E0008)");
    EXPECT_EQ(PieceOf(nurses, 3), "CCU");
    EXPECT_EQ(PieceOf(nurses, 4), "HIGH");
    EXPECT_EQ(PieceOf(nurses, 6), "Critical lab: TROPONIN T 0.92 H*");
    EXPECT_EQ(PieceOf(nurses, 11), "0");   // another user's
    EXPECT_EQ(PieceOf(LineOf(Quiller, "100008", NurseOnlyLab), 11), "1");
    std::string when = PieceOf(nurses, 5);
    // Stops the test on any other length, since the checks below index into the text as far as
    // position 13.
    ASSERT_EQ(when.size(), 16u) << when;
    EXPECT_EQ(when[2], '/');
    EXPECT_EQ(when[5], '/');
    EXPECT_EQ(when[10], '@');
    EXPECT_EQ(when[13], ':');

    // the forwarder shows to the recipient it was forwarded to, not to its other recipients
    EXPECT_EQ(PieceOf(LineOf(Tallis, "100008", SharedFlagged), 7), "");
    EXPECT_EQ(PieceOf(LineOf(Tallis, "100008", SharedFlagged), 11), "1");
    std::string forwarded = LineOf(Quiller, "100008", SharedFlagged);
    // rfind with position 0 can only match at the start, so this asks whether the piece begins
    // with the name, whatever follows it.
    EXPECT_EQ(PieceOf(forwarded, 7).rfind("TALLIS,MAREN ", 0), 0u) << forwarded;
    EXPECT_EQ(PieceOf(forwarded, 10), "Please check the leads");
    EXPECT_EQ(PieceOf(forwarded, 11), "1");

    // newest first
    std::vector<std::string> times;
    for (size_t i = 1; i < page.Lines.size(); ++i) {
        std::string t = PieceOf(page.Lines[i], 5);
        // Rearranged with the year first so that plain text order is time order: 03/09/2031@14:05
        // becomes 2031030914:05.
        times.push_back(t.substr(6, 4) + t.substr(0, 2) + t.substr(3, 2) + t.substr(11));
    }
    // Ascending when read backwards means newest first when read forwards. Equal times pass, which
    // is needed because the text stops at the minute.
    EXPECT_TRUE(std::is_sorted(times.rbegin(), times.rend()));
}

TEST_F(NotificationCalls, PagesHoldTwentyAlertsAndAPagePastTheLastHoldsNone) {
    // The last part of the ID runs from 100 to 144, keeping the IDs distinct, and each alert is a
    // minute older than the one before it.
    for (int i = 0; i < 45; ++i)
        host.store.Execute(
            "INSERT INTO alert (xqaid, dfn, follow_up, info_only, message, created_at) VALUES"
            " (?1, 100016, 3, 1, ?2, datetime('now', 'localtime', ?3))",
            {"QB,100016,3;1201;" + std::to_string(100 + i), "Lab result " + std::to_string(i),
             "-" + std::to_string(i) + " minutes"});
    // Gives every alert of the patient a recipient, so the plain count below equals what the pages
    // list, without the EXISTS condition of the first test.
    host.store.Execute("INSERT INTO alert_recipient (xqaid, user_ien) SELECT xqaid, 1202 FROM alert WHERE dfn = 100016");
    const std::string total = host.Value("SELECT COUNT(*) FROM alert WHERE dfn = 100016");
    const struct {
        int page;
        // With a total of 45 the third page holds 45 - 40 = 5. The three pages expected below hold
        // for totals from 41 to 60.
        size_t alerts;
    } cases[] = {{1, 20}, {2, 20}, {3, std::stoul(total) - 40}, {4, 0}};
    std::vector<std::string> seen;
    for (const auto& c : cases) {
        Result page = Page(Tallis, "100016", c.page);
        ASSERT_FALSE(page.IsError) << page.Body;
        EXPECT_EQ(page.Line(0), total + "^3") << "page " << c.page;
        EXPECT_EQ(page.Lines.size(), c.alerts + 1) << "page " << c.page;
        for (size_t i = 1; i < page.Lines.size(); ++i) seen.push_back(PieceOf(page.Lines[i], 8));
    }
    std::sort(seen.begin(), seen.end());
    // unique only finds neighbours that are equal, hence the sort before it. No duplicates here,
    // together with the matching total below, means that no alert was skipped between pages
    // either.
    EXPECT_EQ(std::unique(seen.begin(), seen.end()), seen.end()) << "an alert on two pages";
    EXPECT_EQ(std::to_string(seen.size()), total);
}

TEST_F(NotificationCalls, APatientWithoutAlertsHasOneEmptyPage) {
    Result page = Page(Tallis, "100012", 1);
    ASSERT_FALSE(page.IsError) << page.Body;
    // No alerts still count as one page, not zero, and comparing all the lines shows that nothing
    // follows the header.
    EXPECT_EQ(page.Lines, std::vector<std::string>{"0^1"});
}

TEST_F(NotificationCalls, ADeferredAlertLeavesTheListUntilItsTimeHasCome) {
    // Without this check first, the empty results below would also pass if the alert had never
    // been listed.
    ASSERT_NE(LineOf(Tallis, "100008", ConsultNoteAlert), "");
    Defer(ConsultNoteAlert, Tallis, "+1 day");   // its only recipient
    EXPECT_EQ(LineOf(Tallis, "100008", ConsultNoteAlert), "");
    EXPECT_EQ(LineOf(Quiller, "100008", ConsultNoteAlert), "");
    // The row still holds a deferral time, only a past one, so the alert returns by comparison
    // with the clock and not because the deferral was cleared.
    Defer(ConsultNoteAlert, Tallis, "-1 minutes");
    EXPECT_EQ(PieceOf(LineOf(Tallis, "100008", ConsultNoteAlert), 11), "1");

    // deferred by one recipient, it stays listed for the other's, no longer as the deferrer's own
    Defer(SharedFlagged, Tallis, "+2 hours");
    EXPECT_EQ(PieceOf(LineOf(Tallis, "100008", SharedFlagged), 11), "0");
    EXPECT_EQ(PieceOf(LineOf(Quiller, "100008", SharedFlagged), 11), "1");
}

TEST_F(NotificationCalls, BadPagesAndRecordsTheUserMayNotReadAreRefused) {
    // The first four cases fail on a bad value; the last two are valid requests refused because of
    // who asks.
    const struct {
        const char* user;
        std::string dfn, page;
    } cases[] = {
        {Tallis, "100008", "0"},  {Tallis, "100008", "x"}, {Tallis, "", "1"}, {Tallis, "999999", "1"},
        {Quiller, "100006", "1"},   // sensitive, warning not accepted today
        {Quiller, "100007", "1"},   // his own record
    };
    for (const auto& c : cases)
        EXPECT_TRUE(host.Call(c.user, "QBB3UTL NOTIFPG", {L(c.dfn), L(c.page)}).IsError) << c.dfn << " " << c.page;
    EXPECT_TRUE(host.Call(Tallis, "QBB3UTL NOTIFPG", {L("100008")}).IsError);
    EXPECT_FALSE(host.Call(Tallis, "QBB3UTL NOTIFPG", {L("100006"), L("1")}).IsError);   // she holds the key
}

TEST_F(NotificationCalls, TheDescriptionSaysWhatTheUsersAlertIsAbout) {
    Result description = host.Call(Tallis, "QBB3UTL GET DESCRIPTION", {L(NoteRequest)});
    ASSERT_FALSE(description.IsError) << description.Body;
    EXPECT_EQ(description.Line(0), "Progress note requested: HOSPITALIST PROGRESS NOTE");
    EXPECT_NE(std::find(description.Lines.begin(), description.Lines.end(), "Patient:  JESSUP,WILHELMINA (J0013)"),
              description.Lines.end());
    EXPECT_NE(std::find(description.Lines.begin(), description.Lines.end(), "Location: 3N"), description.Lines.end());

    // The ID is the one just described for Tallis, so the refusal comes from the user and not from
    // the ID.
    EXPECT_TRUE(host.Call(Quiller, "QBB3UTL GET DESCRIPTION", {L(NoteRequest)}).IsError);   // not his
    EXPECT_TRUE(host.Call(Tallis, "QBB3UTL GET DESCRIPTION", {L("")}).IsError);
    EXPECT_TRUE(host.Call(Tallis, "QBB3UTL GET DESCRIPTION", {L("QB,1,1;1;1")}).IsError);
}

TEST_F(NotificationCalls, ExistingNotesAreThePatientsSignedNotesOfTheTitleNewestFirst) {
    Result notes = host.Call(Tallis, "QBB3UTL GET EXISTING NOTES", {L("8001"), L("100013")});
    ASSERT_FALSE(notes.IsError) << notes.Body;
    ASSERT_EQ(notes.Lines.size(), 3u);   // the unsigned note of the title is not offered
    EXPECT_EQ(notes.Line(0), "2");
    EXPECT_EQ(PieceOf(notes.Line(1), 1), "4602");
    EXPECT_EQ(PieceOf(notes.Line(1), 2), "HOSPITALIST PROGRESS NOTE");
    EXPECT_EQ(PieceOf(notes.Line(1), 3).size(), 16u);
    EXPECT_EQ(PieceOf(notes.Line(2), 1), "4601");

    // A known title with nothing to offer is a plain count of 0, whereas the title 9999 below is
    // an error.
    Result none = host.Call(Tallis, "QBB3UTL GET EXISTING NOTES", {L("8003"), L("100008")});   // unsigned only
    ASSERT_FALSE(none.IsError) << none.Body;
    EXPECT_EQ(none.Lines, std::vector<std::string>{"0"});

    EXPECT_TRUE(host.Call(Tallis, "QBB3UTL GET EXISTING NOTES", {L("9999"), L("100013")}).IsError);
    EXPECT_TRUE(host.Call(Quiller, "QBB3UTL GET EXISTING NOTES", {L("8001"), L("100007")}).IsError);   // his own
}

}  // namespace
}  // namespace devserver
