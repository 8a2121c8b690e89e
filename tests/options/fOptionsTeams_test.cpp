// "Team Information" against the demo store: the physician's teams, their patients and members
// together or in common only, the placeholders, leaving and joining with both answers, keys in
// the subscribe box joining nothing, the host's refusal, and "Patient ID...".
#include <gtest/gtest.h>

#include <set>

#include "OptionsFixture.h"
#include "controls/QBCtrls.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "options/fOptions.h"
#include "options/fOptionsTeams.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "support/ui/UiTestSupport.h"

namespace zelt::test {
namespace {

using Ids = std::set<std::string>;

// Fixture for the page's tests. Its helpers read list rows as caret-separated text with the id in
// piece 1, and read the expected ids from the host's store with SQL, so the page is compared with
// the data and not with itself.
class TeamsPage : public OptionsTest {
protected:
    // Gives the first row with that id, or -1. A placeholder such as "^No patients found." has an
    // empty piece 1, so no real id matches it.
    static int IndexOf(TQBListBox* Box, const std::string& Id) {
        for (int i = 0; i < Box->Items()->Count(); ++i)
            if (Piece(Box->Items()->Strings(i), '^', 1) == Id) return i;
        return -1;
    }
    // A set drops order and duplicates. A list holding just a placeholder gives {""}, which is not
    // equal to the empty set.
    static Ids IdsOf(TQBListBox* Box) {
        Ids ids;
        for (int i = 0; i < Box->Items()->Count(); ++i) ids.insert(Piece(Box->Items()->Strings(i), '^', 1));
        return ids;
    }
    // Whole rows in list order, for the placeholder checks, where the id alone would say nothing.
    static std::vector<std::string> Lines(TQBListBox* Box) {
        std::vector<std::string> lines;
        for (int i = 0; i < Box->Items()->Count(); ++i) lines.push_back(Box->Items()->Strings(i));
        return lines;
    }
    // Clears the old selection first, then runs the click handler once, after the last team is
    // marked, so the page sees the complete selection.
    static void Select(TfrmOptionsTeams& Form, std::initializer_list<const char*> Teams) {
        for (int i = 0; i < Form.lstTeams->Items()->Count(); ++i) Form.lstTeams->SetSelected(i, false);
        for (const char* team : Teams) {
            const int at = IndexOf(Form.lstTeams, team);
            // In a helper ASSERT_GE leaves only the helper: with an unknown team the click is not
            // run, but the calling test goes on.
            ASSERT_GE(at, 0) << team;
            Form.lstTeams->SetSelected(at, true);
            Form.lstTeams->SetItemIndex(at);
        }
        Form.lstTeamsClick();
    }
    // Sql must have the id as its first column and the team as ?1. A NULL id becomes "".
    Ids FromStore(const std::string& Sql, int Team) {
        Ids ids;
        for (const auto& row : FHost.DataStore().Query(Sql, {std::int64_t{Team}})) ids.insert(row[0].value_or(""));
        return ids;
    }
    Ids PatientsOf(int Team) { return FromStore("SELECT dfn FROM team_patient WHERE team_ien = ?1", Team); }
    Ids MembersOf(int Team) { return FromStore("SELECT user_ien FROM team_member WHERE team_ien = ?1", Team); }
    // What both sets hold: {1,2,3} and {2,3,4} give {2,3}.
    static Ids Both(const Ids& A, const Ids& B) {
        Ids common;
        for (const std::string& id : A)
            if (B.count(id)) common.insert(id);
        return common;
    }
    // A is taken by value and filled up with B, so the caller's set stays as it was.
    static Ids Either(Ids A, const Ids& B) {
        A.insert(B.begin(), B.end());
        return A;
    }
    // Asks the store whether user 1201 is on the team, so it shows what the host really did,
    // whatever the page displays.
    bool Member(int Team) {
        return FHost.DataStore()
            .QueryValue("SELECT 1 FROM team_member WHERE team_ien = ?1 AND user_ien = 1201", {std::int64_t{Team}})
            .has_value();
    }
};

TEST_F(TeamsPage, OpensWithHerTeamsAndNothingSelected) {
    TfrmOptionsTeams form(nullptr);
    // Three teams to begin with; personal lists and TQWZ teams come in only when their boxes are
    // ticked, as later tests do.
    EXPECT_EQ(IdsOf(form.lstTeams), (Ids{"41", "47", "52"}));
    EXPECT_EQ(form.lstTeams->SelCount(), 0);
    EXPECT_EQ(form.lstPatients->Items()->Count(), 0);
    EXPECT_EQ(form.lstUsers->Items()->Count(), 0);
    EXPECT_FALSE(form.chkRestrict->Enabled());
    EXPECT_FALSE(form.btnRemoveTeam->Enabled());
    // open for joining: 41, 42 and 48; she is on 41 already
    EXPECT_EQ(IdsOf(form.cboSubscribe->ListBox()), (Ids{"42", "48"}));
    EXPECT_TRUE(form.cboSubscribe->Enabled());
    EXPECT_TRUE(form.lblSubscribe->Enabled());
}

TEST_F(TeamsPage, TwoTeamsShowTheirUnionOrOnlyWhatTheyHaveInCommon) {
    TfrmOptionsTeams form(nullptr);
    Select(form, {"41", "47"});
    EXPECT_TRUE(form.chkRestrict->Enabled());
    // Kept for the whole test: the same union must come back once the restriction is taken off
    // again.
    const Ids patients = Either(PatientsOf(41), PatientsOf(47)), members = Either(MembersOf(41), MembersOf(47));
    EXPECT_EQ(IdsOf(form.lstPatients), patients);
    EXPECT_EQ(IdsOf(form.lstUsers), members);
    EXPECT_FALSE(form.btnRemoveTeam->Enabled()) << "two teams are never left at once";

    form.chkRestrict->SetChecked(true);  // its click runs the selection rule
    const Ids common = Both(PatientsOf(41), PatientsOf(47)), commonMembers = Both(MembersOf(41), MembersOf(47));
    // With nothing in common the page would have no id to show, and with equal sets a restriction
    // that did nothing would still pass.
    ASSERT_FALSE(common.empty());
    ASSERT_LT(common.size(), patients.size()) << "the demo teams share some patients, not all";
    EXPECT_EQ(IdsOf(form.lstPatients), common);
    EXPECT_EQ(IdsOf(form.lstUsers), commonMembers);
    // The same guard for members: at least one must have gone from the union.
    EXPECT_LT(commonMembers.size(), members.size());

    form.chkRestrict->SetChecked(false);
    EXPECT_EQ(IdsOf(form.lstPatients), patients);
    EXPECT_EQ(IdsOf(form.lstUsers), members);

    // With one team there is nothing to intersect, so the box is disabled again.
    Select(form, {"41"});
    EXPECT_FALSE(form.chkRestrict->Enabled());
}

TEST_F(TeamsPage, ATeamWithoutPatientsOrMembersShowsThePlaceholders) {
    TfrmOptionsTeams form(nullptr);
    form.chkPersonal->SetChecked(true);  // her personal lists join the teams
    // The three teams and three personal lists.
    EXPECT_EQ(form.lstTeams->Items()->Count(), 6);
    Select(form, {"46"});  // Tallis Follow Up: nobody on it
    EXPECT_EQ(Lines(form.lstPatients), std::vector<std::string>{"^No patients found."});
    EXPECT_EQ(Lines(form.lstUsers), std::vector<std::string>{"^No team members found."});

    // a host that answers a team without patients with its own placeholder line
    AnswerLines("QBQPT TEAM PATIENTS", {"^No patients on this team"});
    // Only the patient call has the canned answer; the members still come from the store. The
    // host's own wording must not reach the list, which shows the page's placeholder instead.
    Select(form, {"41"});
    EXPECT_EQ(Lines(form.lstPatients), std::vector<std::string>{"^No patients found."});
    EXPECT_EQ(IdsOf(form.lstUsers), MembersOf(41));

    // Unticking brings back the three teams and drops the selection, and the patient list is
    // emptied with it.
    form.chkPersonal->SetChecked(false);
    EXPECT_EQ(form.lstTeams->Items()->Count(), 3);
    EXPECT_EQ(form.lstTeams->SelCount(), 0);
    EXPECT_EQ(form.lstPatients->Items()->Count(), 0) << "nothing selected, no placeholder";
}

TEST_F(TeamsPage, OnlyASingleTeamSheMayLeaveOffersLeaving) {
    TfrmOptionsTeams form(nullptr);
    form.chkTqwz->SetChecked(true);
    ASSERT_EQ(form.lstTeams->Items()->Count(), 4);  // Green Team as a team and as a TQWZ team
    struct TCase {
        const char* Team;
        bool Leave;
    };
    // Each team is selected alone, since two at once would disable the button whatever the team
    // allows.
    for (const TCase& c : {TCase{"41", true}, TCase{"47", false}, TCase{"52", false}}) {
        Select(form, {c.Team});
        EXPECT_EQ(form.btnRemoveTeam->Enabled(), c.Leave) << c.Team;
    }
    // The TQWZ line of Green Team: type E, its patients and members from the TQWZ calls.
    int tqwz = -1;
    for (int i = 0; i < form.lstTeams->Items()->Count(); ++i)
        if (Piece(form.lstTeams->Items()->Strings(i), '^', 3) == "E") tqwz = i;
    ASSERT_GE(tqwz, 0);
    // even one that says she may leave it
    std::string line = form.lstTeams->Items()->Strings(tqwz);
    // Piece 7 is changed in the row the list box holds. Type E must still win over it, so the
    // button stays disabled.
    SetPiece(line, '^', 7, "Y");
    form.lstTeams->Items()->SetStrings(tqwz, line);
    // Counted beforehand so that just the call made by this selection is measured.
    const size_t before = CallsOf("QBWTPT GETPTEAM").size();
    // The row is picked by the position found through type E, not by id as Select does.
    for (int i = 0; i < form.lstTeams->Items()->Count(); ++i) form.lstTeams->SetSelected(i, i == tqwz);
    form.lstTeams->SetItemIndex(tqwz);
    form.lstTeamsClick();
    EXPECT_FALSE(form.btnRemoveTeam->Enabled());
    EXPECT_EQ(CallsOf("QBWTPT GETPTEAM").size(), before + 1);
    EXPECT_FALSE(CallsOf("QBQPT PTEAM PATIENTS").empty());
    // The text after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(FServerErrors.empty()) << FServerErrors.front();
}

TEST_F(TeamsPage, LeavingAsksAndTheTeamIsOfferedAgain) {
    TfrmOptionsTeams form(nullptr);
    Select(form, {"41"});
    // The answer has to be queued before the click, because the question is asked and answered
    // inside it.
    FBoxAnswers.push_back(ui::mrNo);
    form.btnRemoveTeam->Click();
    EXPECT_EQ(FBoxes, std::vector<std::string>{"Confirmation: Do you want to remove yourself from Medicine Team A?"});
    // After No, neither the call nor the store row may have changed.
    EXPECT_TRUE(CallsOf("QBWTPP REMLIST").empty());
    EXPECT_TRUE(Member(41));

    FBoxAnswers.push_back(ui::mrYes);
    form.btnRemoveTeam->Click();
    EXPECT_EQ(OnlyLiteral("QBWTPP REMLIST"), "41");
    EXPECT_FALSE(Member(41));
    // The team moves from one list to the other, and with the selection gone there is nothing left
    // to leave.
    EXPECT_EQ(IndexOf(form.lstTeams, "41"), -1);
    EXPECT_GE(IndexOf(form.cboSubscribe->ListBox(), "41"), 0) << "open, so offered again";
    EXPECT_FALSE(form.btnRemoveTeam->Enabled());
}

TEST_F(TeamsPage, KeysInTheSubscribeBoxJoinNothingEnterAsks) {
    TfrmOptionsTeams form(nullptr);
    const int night = IndexOf(form.cboSubscribe->ListBox(), "48");
    ASSERT_GE(night, 0);
    // moving through the box with the arrow keys, as the list's own click follows them
    form.cboSubscribe->SetItemIndex(night);
    // The key marks the click that follows as the keyboard's. That click must join nothing and
    // take the mark away again, and the mouse click further down does ask.
    form.cboSubscribeKeyDown(ui::VK_DOWN);
    form.cboSubscribeMouseClick();
    EXPECT_TRUE(FBoxes.empty());
    EXPECT_FALSE(form.FKeyBoarding);

    FBoxAnswers.push_back(ui::mrNo);
    form.cboSubscribe->SetItemIndex(night);
    // Enter asks by itself, without a click after it.
    form.cboSubscribeKeyDown(ui::VK_RETURN);
    EXPECT_EQ(FBoxes, std::vector<std::string>{"Confirmation: Do you want to join Night Cover Team?"});
    EXPECT_TRUE(CallsOf("QBWTPP ADDLIST").empty());
    // A refused question empties the box, so the next attempt has to choose its row again.
    EXPECT_EQ(form.cboSubscribe->ItemIndex(), -1);
    EXPECT_EQ(form.cboSubscribe->Text(), "");

    FBoxAnswers.push_back(ui::mrYes);
    // The row is looked up afresh instead of reusing the earlier index.
    form.cboSubscribe->SetItemIndex(IndexOf(form.cboSubscribe->ListBox(), "48"));
    form.cboSubscribeMouseClick();
    EXPECT_EQ(OnlyLiteral("QBWTPP ADDLIST"), "48");
    EXPECT_TRUE(Member(48));
    EXPECT_GE(IndexOf(form.lstTeams, "48"), 0);
    EXPECT_EQ(IndexOf(form.cboSubscribe->ListBox(), "48"), -1);
    EXPECT_TRUE(form.cboSubscribe->Enabled());

    // the last open team: the box and its label go dark
    FBoxAnswers.push_back(ui::mrYes);
    // Of the two teams offered at the start, 48 has just been joined, so 42 is the last.
    form.cboSubscribe->SetItemIndex(IndexOf(form.cboSubscribe->ListBox(), "42"));
    form.cboSubscribeKeyDown(ui::VK_RETURN);
    EXPECT_TRUE(Member(42));
    EXPECT_EQ(form.cboSubscribe->Items()->Count(), 0);
    EXPECT_FALSE(form.cboSubscribe->Enabled());
    EXPECT_FALSE(form.lblSubscribe->Enabled());
}

TEST_F(TeamsPage, AJoinOrLeaveTheHostRefusesLeavesThePageAsItWas) {
    TfrmOptionsTeams form(nullptr);
    // the site closes both teams while the page is open
    FHost.DataStore().Execute("DELETE FROM parameter WHERE name = 'QBWTPT OPEN TEAM' AND instance IN ('41', '48')");
    FBoxAnswers.push_back(ui::mrYes);
    form.cboSubscribe->SetItemIndex(IndexOf(form.cboSubscribe->ListBox(), "48"));
    // The handler is called directly and EAbort must come out of it, before the page has moved the
    // team between its lists.
    EXPECT_THROW(form.cboSubscribeKeyDown(ui::VK_RETURN), rtl::EAbort);
    EXPECT_EQ(FServerErrors.size(), 1u);
    EXPECT_FALSE(Member(48));
    EXPECT_EQ(IndexOf(form.lstTeams, "48"), -1);
    // Still offered, as the join did not take place.
    EXPECT_GE(IndexOf(form.cboSubscribe->ListBox(), "48"), 0);

    Select(form, {"41"});
    ASSERT_TRUE(form.btnRemoveTeam->Enabled());  // the page still has the old line
    FBoxAnswers.push_back(ui::mrYes);
    EXPECT_THROW(form.btnRemoveTeamClick(), rtl::EAbort);
    // The errors add up over the test: one from the join, one from the leave.
    EXPECT_EQ(FServerErrors.size(), 2u);
    EXPECT_TRUE(Member(41));
    EXPECT_GE(IndexOf(form.lstTeams, "41"), 0);
}

TEST_F(TeamsPage, PatientIDNeedsAFocusedPatient) {
    TfrmOptionsTeams form(nullptr);
    EXPECT_FALSE(form.ArmPatientID()) << "no patients yet";
    Select(form, {"47"});
    ASSERT_GT(form.lstPatients->Items()->Count(), 0);
    EXPECT_FALSE(form.ArmPatientID()) << "no patient has the focus";
    // A refusal must also leave no menu attached to the list.
    EXPECT_EQ(form.lstPatients->PopupMenu(), nullptr);
    const int at = IndexOf(form.lstPatients, "100001");
    ASSERT_GE(at, 0);
    // The item index is what counts as the focused patient here; selecting the team alone does not
    // set it.
    form.lstPatients->SetItemIndex(at);
    EXPECT_TRUE(form.ArmPatientID());
    EXPECT_EQ(form.lstPatients->PopupMenu(), form.popPatientList);
    std::string title, text;
    // Stands in for the user and must be in place before the click, which shows the report modally
    // and returns only when it is closed.
    ui::TModalHandlerScope modal([&](ui::TCustomForm& report) {
        title = report.Caption();
        text = ui::FormText(report);
        return ui::mrOk;
    });
    form.mnuPatientID->Click();
    EXPECT_EQ(title, "Patient ID");
    EXPECT_NE(text.find("Ashford,Mira J"), std::string::npos) << text;
}

TEST_F(TeamsPage, TheOptionsDialogOpensThePage) {
    std::string shown;
    // One handler serves two nested dialogs: the click inside the first call opens the team page,
    // which calls the handler again before the first call returns.
    ui::TModalHandlerScope modal([&](ui::TCustomForm& form) {
        if (auto* options = dynamic_cast<TfrmOptions*>(&form)) {
            options->btnTeamsInfo->Click();
            return ui::mrCancel;
        }
        shown = form.Caption();
        return ui::mrClose;
    });
    // DialogOptions takes its action by reference, so it needs a variable.
    int action = 0;
    DialogOptions(action);
    // Stays empty if the page never opened.
    EXPECT_EQ(shown, "Team Information");
    EXPECT_TRUE(CallsOf("QBWTPP ADDLIST").empty());
    EXPECT_TRUE(CallsOf("QBWTPP REMLIST").empty());
}

}  // namespace
}  // namespace zelt::test
