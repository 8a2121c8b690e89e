// The outside-medication dialog against the in-process host's outside medications: the clerk's
// refusal, choosing with the active-item check alone, typed doses, the responses, validation, a
// change of a released order and of one with two doses, accepting, and the dialog on screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "YQZDialogFixture.h"
#include "controls/QBCtrls.h"
#include "controls/QBDtTm.h"
#include "foundation/QBFn.h"
#include "orders/fOrderDialogs.h"
#include "platform/ui/Keyboard.h"
#include "session/uCore.h"

namespace zelt::test {

namespace {

// Breaks the lines of the dialog's own texts: the ticked statements and the joined validation
// errors. The statements read back from the store in the accept test have bare line feeds instead,
// so the two forms must not be compared with each other.
constexpr const char* CRLFText = "\r\n";

// Builds values with one dosage line, already chosen. The fourth caret piece is itself a list
// parted by ampersands and carries the amount and the noun, so "0.5" and "TABLET" give
// "0.5&MG&0.5&TABLET&81MG&4943&81&MG". The strength stays 81MG whatever amount is passed, since
// the sig test needs just the wording of the dose.
TODMedYQZValues TabletValues(const std::string& Amount, const std::string& Noun) {
    TODMedYQZValues v;
    v.Dose.DosageLines = {"ASPIRIN 81MG EC TAB^81MG^^" + Amount + "&MG&" + Amount + "&" + Noun + "&81MG&4943&81&MG^81MG"};
    v.Dose.DosageIndex = 0;
    return v;
}

// Finds the first line whose caret piece PieceNo equals Text exactly, letter case included, and
// gives -1 when none does. Callers hand the result straight to SetItemIndex, so a miss leaves
// nothing chosen and shows up in the response checks that follow.
int IndexOfLine(const TQBComboBox* Box, const std::string& Text, int PieceNo) {
    for (int i = 0; i < Box->Items()->Count(); ++i)
        if (Piece((*Box->Items())[i], '^', PieceNo) == Text) return i;
    return -1;
}

}  // namespace

// ---- Values, dose words and sig over plain values

TEST(YQZValues, TheScheduleTextsCarryOnePRN) {
    // Short is what code 20 must give and Long what code 21 must give, for a schedule whose line
    // expands to Expanded.
    struct Case {
        const char* Schedule;
        const char* Expanded;
        bool PRN;
        const char* Short;
        const char* Long;
    };
    // The PRN flag adds " PRN" to the short text and " AS NEEDED" to the long one, unless the text
    // already ends so. With a blank schedule the two differ: the short text becomes " PRN" with
    // its leading space, while the long one stays empty.
    const Case cases[] = {
        {"daily", "EVERY DAY", false, "DAILY", "EVERY DAY"},
        {"Q6H", "EVERY 6 HOURS", true, "Q6H PRN", "EVERY 6 HOURS AS NEEDED"},
        {"Q6H PRN", "EVERY 6 HOURS AS NEEDED", true, "Q6H PRN", "EVERY 6 HOURS AS NEEDED"},  // no doubles
        {"", "", true, " PRN", ""},
    };
    for (const Case& c : cases) {
        TODMedYQZValues v;
        v.Dose.ScheduleText = c.Schedule;
        // The schedule line is name, expansion and a type letter parted by carets, so "Q6H"
        // becomes "Q6H^EVERY 6 HOURS^C". The index below must point at this line for the long text
        // to be taken from its second piece.
        v.Dose.ScheduleLines = {std::string(c.Schedule) + "^" + c.Expanded + "^C"};
        v.Dose.ScheduleIndex = 0;
        v.Dose.PRN = c.PRN;
        EXPECT_EQ(YQZValueOf(v, 20, -1), c.Short) << c.Schedule;
        EXPECT_EQ(YQZValueOf(v, 21, -1), c.Long) << c.Schedule;
        EXPECT_EQ(YQZValueOf(v, 20, 1), "") << "a grid row has no values in this dialog";
    }
}

// Ticked runs parallel to Statements, one flag for each text, so a change to one list needs the
// same change to the other.
TEST(YQZValues, AStartDateAndTickedStatementsHaveTheirCodes) {
    TODMedYQZValues v;
    v.StartDate = 3240315;
    v.Statements = {"First.", "Second.", "Third."};
    v.Ticked = {true, false, true};
    EXPECT_EQ(YQZValueOf(v, 88, -1), "Mar 15,24");
    // A ticked statement is written as a line break, its text and two spaces. The value therefore
    // begins with a break even before the first statement, and the unticked second one leaves no
    // blank line behind.
    EXPECT_EQ(YQZValueOf(v, 90, -1), std::string(CRLFText) + "First.  " + CRLFText + "Third.  ");
    v.Ticked = {false, false, false};
    EXPECT_EQ(YQZValueOf(v, 90, -1), "");
    // Zero means that no date was given and must come out as an empty text, not as a formatted
    // date.
    v.StartDate = 0;
    EXPECT_EQ(YQZValueOf(v, 88, -1), "");
}

// The rewriting applies where a number is followed by a tablet noun. Whole numbers are worded up
// to six, so 7 stays a figure, and below one just the known fractions are worded, with 0.333 and
// 0.67 accepted as rounded thirds while 0.4 stays. The noun keeps its letter case, and capsules, a
// bare number or a word in the number's place are left as they were.
TEST(YQZValues, TabletDosesAreWrittenInWords) {
    struct Case {
        const char* Dose;
        const char* Want;
    };
    const Case cases[] = {
        {"0.5 TABLET", "ONE-HALF TABLET"},   {".5 TABLET", "ONE-HALF TABLET"},   {"0.25 TABLET", "ONE-FOURTH TABLET"},
        {"0.333 TABLET", "ONE-THIRD TABLET"}, {"0.67 TABLET", "TWO-THIRDS TABLET"}, {"0.75 TABLET", "THREE-FOURTHS TABLET"},
        {"2 TABLETS", "TWO TABLETS"},        {"6 tablets", "SIX tablets"},
        {"1.5 TABLETS", "1.5 TABLETS"},      // neither whole nor below one
        {"7 TABLETS", "7 TABLETS"},          {"0.4 TABLET", "0.4 TABLET"},       {"2 CAPSULES", "2 CAPSULES"},
        {"0.5", "0.5"},                      {"X TABLET", "X TABLET"},
    };
    for (const Case& c : cases) {
        // The function rewrites its argument in place, so it gets a copy and the typed dose
        // remains for the failure message.
        std::string dose = c.Dose;
        YQZCheckDecimal(dose);
        EXPECT_EQ(dose, c.Want) << c.Dose;
    }
}

// The sig takes its parts from the chosen lines: the dose is worded as in the test above, the
// route is SIGPrep followed by the route line's fourth piece, here "BY MOUTH", and the schedule is
// the expansion in its line's second piece.
TEST(YQZValues, TheSigJoinsVerbDoseRouteAndSchedule) {
    TODMedYQZValues v = TabletValues("0.5", "TABLET");
    v.Dose.SIGVerb = "TAKE";
    v.Dose.SIGPrep = "BY";
    v.Dose.RouteLines = {"1^ORAL^PO^MOUTH^0"};
    v.Dose.RouteIndex = 0;
    v.Dose.ScheduleText = "DAILY";
    v.Dose.ScheduleLines = {"DAILY^EVERY DAY^C"};
    v.Dose.ScheduleIndex = 0;
    EXPECT_EQ(YQZSig(v), "TAKE ONE-HALF TABLET BY MOUTH EVERY DAY");
    // The fourth piece is empty here, so the sig falls back to the second piece, and "BY" is left
    // out with it.
    v.Dose.RouteLines = {"7^TOPICAL^TOP^^0"};
    // The lines and the index are cleared together, because an index of 0 would point into an
    // empty list. With no line to expand it, "DAILY" is used as it was typed.
    v.Dose.ScheduleLines.clear();
    v.Dose.ScheduleIndex = -1;
    EXPECT_EQ(YQZSig(v), "TAKE ONE-HALF TABLET TOPICAL DAILY") << "the route's name without wording, the short schedule";
}

// ---- The dialog against the host

TEST_F(YQZDialogTest, OnlyAnOrderingRoleOneUserIsAskedAndARestrictionClosesTheDialog) {
    // Asked is by how much the count of authorization calls must grow while the dialog is created:
    // one for role 1, none for roles 2 and 3.
    struct Case {
        int Role;
        size_t Asked;
        bool Refused;
    };
    for (const Case c : {Case{1, 1, true}, Case{3, 0, false}, Case{2, 0, false}}) {
        SCOPED_TRACE(c.Role);
        // The role is changed in the host's store first and the session user made anew after it,
        // so that the dialog created below meets a user with this pass's role.
        FHost.DataStore().Execute("UPDATE user_chart SET order_role = " + std::to_string(c.Role) + " WHERE user_ien = 1201");
        User = std::make_unique<TUser>();
        // The call log carries over from one pass to the next, so the checks compare differences
        // from these counts rather than totals.
        const size_t askedBefore = CountOf("QBWDXZ32 AUTHYQZ"), listedBefore = CountOf("QBWUL FV4DG");
        FBoxes.clear();
        TfrmODMedYQZ* dialog = CreateYQZ();
        EXPECT_EQ(CountOf("QBWDXZ32 AUTHYQZ") - askedBefore, c.Asked);
        EXPECT_EQ(dialog->AbortOrder(), c.Refused);
        if (c.Refused) {
            EXPECT_EQ(Sent("QBWDXZ32 AUTHYQZ").back(), Lines{"1201"}) << "the encounter provider";
            ASSERT_EQ(FBoxes.size(), 1u);
            // A search that starts and ends at position 0 tests the beginning of the box's text;
            // the rest of the wording is left open.
            EXPECT_EQ(FBoxes[0].rfind("Ordering Restrictions: Outside medications are documented by", 0), 0u) << FBoxes[0];
            EXPECT_EQ(CountOf("QBWUL FV4DG"), listedBefore) << "nothing else is set up";
        } else {
            EXPECT_TRUE(FBoxes.empty()) << FBoxes.front();
        }
    }
}

TEST_F(YQZDialogTest, ItOpensOnTheOutsideItemsWithTheStatementsAndTodayAsStart) {
    TfrmODMedYQZ* dialog = CreateYQZ();
    EXPECT_EQ(dialog->Caption(), "Document Herbal/OTC/Non-QZ Medications");
    EXPECT_TRUE(dialog->NonQZDlg());
    EXPECT_EQ(Sent("QBWUL FV4DG").back(), Lines{"YQ RX"});
    EXPECT_EQ(Sent("QBWUL QV4DG").back(), Lines{"YQ RX"});
    EXPECT_EQ(dialog->Selection().MedCount(), 4);
    // Without quick orders the list still holds one line, a notice numbered 0. It takes up a row
    // like an item, which is why the end of this test selects it and expects the Select button to
    // stay disabled.
    EXPECT_EQ(dialog->Selection().QuickItems(), Lines{"0^(No quick orders available)"});
    EXPECT_EQ(dialog->Selection().ActiveMedList(), dialog->lstAll) << "typing goes to the list of all items";
    EXPECT_FALSE(dialog->btnSelect->Enabled());
    EXPECT_EQ(dialog->txtMed->Text(), "");
    EXPECT_EQ(dialog->calStart->Text(), "Today");
    ASSERT_EQ(dialog->lbStatements->Items()->Count(), 5);
    EXPECT_EQ((*dialog->lbStatements->Items())[0], Statement(1));
    EXPECT_TRUE(dialog->pnlMeds->Visible());
    EXPECT_FALSE(dialog->pnlFields->Visible());
    // a list's one column keeps clear of its scroll bar when the list is sized
    for (ui::TListView* list : {dialog->lstQuick, dialog->lstAll}) {
        // Setting the width makes the list size its column again. With a client width of 416 and a
        // scroll bar 17 wide, for example, a column from 379 to 396 would pass.
        list->SetWidth(420);
        // the client width read at the resize may still leave room for a vertical bar
        const int column = list->Columns()->Items(0)->Width();
        EXPECT_LE(column, list->ClientWidth() - 20) << list->Name();
        EXPECT_GE(column, list->ClientWidth() - 20 - ui::GetSystemMetrics(ui::SM_CXVSCROLL)) << list->Name();
    }
    // the quick orders' one line cannot be chosen
    dialog->Selection().ListViewEnter(dialog->lstQuick);
    dialog->lstQuick->SetItemIndex(0);
    EXPECT_FALSE(dialog->btnSelect->Enabled());
}

// An outside medication is recorded rather than prescribed, so picking one makes a single check
// call for the item. The zero counts hold the ordering checks out of this path; code shared with a
// dialog that does prescribe must not bring them in.
TEST_F(YQZDialogTest, ChoosingAnItemRunsOnlyTheActiveItemCheck) {
    TfrmODMedYQZ* dialog = CreateYQZ();
    ChooseItem(dialog, "FISH OIL CAP");
    EXPECT_TRUE(FBoxes.empty()) << FBoxes.front();
    EXPECT_EQ(CountOf("QBWDXA ISACTOI"), 1u);
    EXPECT_EQ(CountOf("QBALWORD ALLWORD"), 0u) << "no drug test";
    EXPECT_EQ(CountOf("QBWDXZ1 FAILDEA"), 0u) << "no prescriber check";
    EXPECT_EQ(CountOf("QBWDXZ32 AUTH"), 0u);
    EXPECT_EQ(Sent("QBWDXZ2 OISLCT").back(), (Lines{"4041", "X", Galloway, "Y", "N"}));
    EXPECT_TRUE(dialog->pnlFields->Visible());
    EXPECT_EQ(dialog->btnSelect->Caption(), "Change");
    EXPECT_TRUE(dialog->txtMed->ReadOnly());
    EXPECT_EQ(dialog->cboDosage->Items()->Count(), 2);
    // A response reads as its internal value, a bar and its external text: here the item's number
    // and then its name.
    EXPECT_EQ(Response(*dialog, "ORDERABLE"), "4041|FISH OIL CAP");
    EXPECT_EQ(Response(*dialog, "START"), "Today|Start Date: Today");
    dialog->btnSelectClick();
    EXPECT_TRUE(dialog->pnlMeds->Visible()) << "Change goes back to the lists";
}

// The refusal comes before the item's details are loaded. The item number is still 0 and the
// details call was not made, so nothing of the refused item can reach the responses, and the lists
// stay open for another choice.
TEST_F(YQZDialogTest, AnInactiveItemIsRefusedWithTheHostsReason) {
    TfrmODMedYQZ* dialog = CreateYQZ();
    ChooseItem(dialog, "GINKGO BILOBA TAB");
    ASSERT_EQ(FBoxes.size(), 1u);
    EXPECT_NE(FBoxes[0].find("no longer records this product"), std::string::npos) << FBoxes[0];
    EXPECT_FALSE(dialog->btnSelect->Enabled());
    EXPECT_TRUE(dialog->pnlMeds->Visible());
    EXPECT_EQ(dialog->MedIEN(), 0);
    EXPECT_EQ(CountOf("QBWDXZ2 OISLCT"), 0u);
}

TEST_F(YQZDialogTest, UpAndDownCopyTheCaptionIntoTheBox) {
    TfrmODMedYQZ* dialog = CreateYQZ();
    // The handler takes the key by reference and sets it to 0 once it has dealt with it, so that
    // the edit box does not act on the arrow as well.
    ui::Word key = ui::VK_DOWN;
    dialog->txtMed->OnKeyDown(dialog->txtMed, key, 0);
    EXPECT_EQ(key, 0) << "the key is swallowed";
    ASSERT_NE(dialog->lstAll->Selected(), nullptr);
    EXPECT_EQ(dialog->txtMed->Text(), dialog->lstAll->Selected()->Caption());
    EXPECT_EQ(dialog->txtMed->Text(), "ASPIRIN EC TAB");
    // The first call zeroed the variable, so it has to be loaded again before the second press,
    // which moves from the first item to the next.
    key = ui::VK_DOWN;
    dialog->txtMed->OnKeyDown(dialog->txtMed, key, 0);
    EXPECT_EQ(dialog->txtMed->Text(), "FISH OIL CAP");
    EXPECT_TRUE(dialog->btnSelect->Enabled());
}

// A typed dose becomes a dose line when a whole number of units of a drug makes it up. 2000 over
// capsules of 1000 is 2, so drug 4941 is taken; 1500 gives one and a half and stays typed text.
// Letters are raised to capitals, but no space is added, as "1500MG" shows.
TEST_F(YQZDialogTest, ATypedDoseThatADrugServesBecomesADoseLine) {
    struct Case {
        const char* Typed;
        const char* Drug;
        const char* Instr;
    };
    const Case cases[] = {
        {"2000 mg", "4941|", "2000 MG"},  // two capsules of 1000mg, the line's dose the typed text
        {"0 MG", "|", "0 MG"},           // no amount: stays typed text
        {"1500MG", "|", "1500MG"},       // no whole number of capsules
    };
    TfrmODMedYQZ* dialog = CreateYQZ();
    ChooseItem(dialog, "FISH OIL CAP");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Typed);
        // Counted anew in each pass, because the line made for "2000 mg" stays in the list during
        // the later ones.
        const int lines = dialog->cboDosage->Items()->Count();
        // The selection is cleared before the text is set, so that the recalculation reads the
        // typed text and not a line chosen earlier.
        dialog->cboDosage->SetItemIndex(-1);
        dialog->cboDosage->SetText(c.Typed);
        dialog->UpdateRelated(false);
        EXPECT_EQ(Response(*dialog, "DRUG"), c.Drug);
        const bool made = std::string(c.Drug) != "|";
        EXPECT_EQ(dialog->cboDosage->Items()->Count(), lines + (made ? 1 : 0));
        EXPECT_EQ(dialog->cboDosage->ItemIndex() >= 0, made);
        EXPECT_EQ(Piece(Response(*dialog, "INSTR"), '|', 1), c.Instr);
    }
    // The item arrives with two dosage lines, so the one made from the typed dose is the third, at
    // index 2.
    const std::string made = (*dialog->cboDosage->Items())[2];
    EXPECT_EQ(Piece(made, '^', 1), "FISH OIL 1000MG CAP");
    EXPECT_EQ(Piece(Piece(made, '^', 4), '&', 4), "CAPSULES") << "more than one unit takes the plural";
}

TEST_F(YQZDialogTest, TheResponsesFollowTheDialog) {
    TfrmODMedYQZ* dialog = CreateYQZ();
    ChooseItem(dialog, "FISH OIL CAP");
    dialog->cboDosage->SetItemIndex(IndexOfLine(dialog->cboDosage, "1000MG", 5));
    dialog->cboDosageClick();
    Tick(dialog, Statement(1));
    Tick(dialog, Statement(3));
    dialog->memComment->Lines()->SetText("Takes it at night.");
    EXPECT_EQ(Response(*dialog, "INSTR"), "1000MG|1000MG");
    EXPECT_EQ(Response(*dialog, "DRUG"), "4941|");
    // The dose response is the ampersand list of the chosen line: 1000 MG in all, made up of 1
    // CAPSULE of 1000MG from drug 4941.
    EXPECT_EQ(Response(*dialog, "DOSE"), "1000&MG&1&CAPSULE&1000MG&4941&1000&MG|");
    EXPECT_EQ(Response(*dialog, "STRENGTH"), "1000MG|1000MG");
    EXPECT_EQ(Response(*dialog, "NAME"), "<none>");
    EXPECT_EQ(Response(*dialog, "ROUTE"), "1|PO");
    EXPECT_EQ(Response(*dialog, "SCHEDULE"), "DAILY|DAILY");
    EXPECT_EQ(Response(*dialog, "URGENCY"), "|");
    // For longer texts the internal half holds just the marker "^WP^", and the text itself stands
    // in the external half.
    EXPECT_EQ(Response(*dialog, "COMMENT"), "^WP^|Takes it at night.");
    EXPECT_EQ(Response(*dialog, "STATEMENTS"),
              "^WP^|" + std::string(CRLFText) + Statement(1) + "  " + CRLFText + Statement(3) + "  ");
    EXPECT_EQ(Response(*dialog, "SIG"), "^WP^|TAKE 1 CAPSULE BY MOUTH EVERY DAY");
    EXPECT_EQ(Response(*dialog, "START"), "Today|Start Date: Today");
    dialog->calStart->SetText("");
    EXPECT_EQ(Response(*dialog, "START"), "<none>") << "an empty start box sends no start";
    dialog->chkPRN->SetChecked(true);
    dialog->ControlChange(dialog->chkPRN);
    EXPECT_EQ(Response(*dialog, "SCHEDULE"), "DAILY PRN|DAILY PRN");
    EXPECT_NE(dialog->memOrder->Lines()->Text().find("FISH OIL CAP"), std::string::npos) << dialog->memOrder->Lines()->Text();
}

TEST_F(YQZDialogTest, ASavedScheduleIsSelectedAddedOrDroppedByTheSitesRule) {
    struct Case {
        const char* Schedule;
        bool NonStandard;
        const char* Text;  // the schedule box's text afterwards
        bool PRN;
        bool Added;
    };
    // A trailing PRN is taken off the name and ticks the box instead, so "BID PRN" selects BID.
    // Q3H is not in the list: it is added as a line under the ordinary rule and dropped under the
    // site's rule, and a dropped schedule leaves the PRN box unticked too.
    const Case cases[] = {
        {"BID", false, "BID", false, false},
        {"BID PRN", false, "BID", true, false},
        {"Q3H", false, "Q3H", false, true},
        {"Q3H PRN", false, "Q3H", true, true},
        {"Q3H", true, "", false, false},       // a schedule the site does not know is dropped
        {"Q3H PRN", true, "", false, false},
        {"BID PRN", true, "BID", true, false},  // a known one stays
    };
    TfrmODMedYQZ* dialog = CreateYQZ();
    ChooseItem(dialog, "FISH OIL CAP");
    const int known = dialog->cboSchedule->Items()->Count();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Schedule) + (c.NonStandard ? " (site's rule)" : ""));
        // Takes off what an earlier pass added, so that the next pass again meets a list without
        // Q3H and its expected count holds.
        while (dialog->cboSchedule->Items()->Count() > known)
            dialog->cboSchedule->Items()->Delete(dialog->cboSchedule->Items()->Count() - 1);
        dialog->cboSchedule->SetItemIndex(-1);
        // This is a session-wide switch. It is on just for the one call and is put back before the
        // checks, so that neither the next pass nor another test inherits it.
        NSSchedule = c.NonStandard;
        dialog->SetSchedule(c.Schedule);
        NSSchedule = false;
        EXPECT_EQ(dialog->cboSchedule->Text(), c.Text);
        EXPECT_EQ(dialog->chkPRN->Checked(), c.PRN);
        EXPECT_EQ(dialog->cboSchedule->Items()->Count(), known + (c.Added ? 1 : 0));
    }
}

TEST_F(YQZDialogTest, ValidationRefusesAFutureStartNoDoseAndACaretInTheComments) {
    TfrmODMedYQZ* dialog = CreateYQZ();
    std::string errors;
    dialog->Validate(errors);
    EXPECT_EQ(errors, std::string("Medication must be selected.") + CRLFText + "Dosage must be entered.");
    ChooseItem(dialog, "FISH OIL CAP");
    // The same string is passed again although it still holds two messages. One message is
    // expected now, so Validate must replace the old content rather than add to it.
    dialog->Validate(errors);
    EXPECT_EQ(errors, "Dosage must be entered.") << "an empty dose is no dose";
    dialog->cboDosage->SetItemIndex(0);
    dialog->cboDosageClick();
    struct Case {
        const char* Start;
        const char* Comment;
        const char* Want;
    };
    // An empty start and one in the past are both accepted, while tomorrow is refused. A text that
    // is no date gets the format message alone, not the one about the future as well.
    const Case cases[] = {
        {"Today", "", ""},
        {"", "", ""},
        {"T-30", "", ""},
        {"T+1", "", "Dates in the future are not allowed."},
        {"the first of smarch", "", "Dates must be in the format mm/dd/yy or mm/yy"},
        {"T", "dose^2", "Comments cannot contain a \"^\"."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Start);
        dialog->calStart->SetText(c.Start);
        dialog->memComment->Lines()->SetText(c.Comment);
        dialog->Validate(errors);
        EXPECT_EQ(errors, c.Want);
    }
}

TEST_F(YQZDialogTest, AReleasedOrderKeepsItsMedicationAndComesBackWhole) {
    TfrmODMedYQZ* dialog = OpenYQZ(OA_CHANGE, "X6111;1");
    EXPECT_TRUE(FBoxes.empty()) << FBoxes.front();
    EXPECT_EQ(dialog->MedIEN(), 4040);
    EXPECT_FALSE(dialog->btnSelect->Enabled()) << "a released order cannot change its medication";
    EXPECT_EQ(dialog->btnSelect->Caption(), "Change");
    ASSERT_GE(dialog->cboDosage->ItemIndex(), 0);
    EXPECT_EQ(Piece((*dialog->cboDosage->Items())[dialog->cboDosage->ItemIndex()], '^', 5), "300MG");
    EXPECT_EQ(dialog->memComment->Lines()->Text(), "Takes it for low mood since the winter.\r\n");
    EXPECT_EQ(dialog->calStart->Text(), "T-20");
    // four statements were saved: every one comes back, not only the first three
    for (int seq = 1; seq <= 5; ++seq)
        EXPECT_EQ(dialog->lbStatements->Checked(seq - 1), seq != 2) << Statement(seq);
    EXPECT_EQ(Response(*dialog, "START"), "T-20|Start Date: T-20");
    // the dose still changes
    dialog->cboDosage->SetItemIndex(IndexOfLine(dialog->cboDosage, "600MG", 5));
    dialog->cboDosageClick();
    EXPECT_EQ(Response(*dialog, "INSTR"), "600MG|600MG");
    const std::string statements = Response(*dialog, "STATEMENTS");
    // A ticked statement begins with a line break of its own, so the number of line feeds is the
    // number of statements sent: four, unchanged by the new dose.
    EXPECT_EQ(std::count(statements.begin(), statements.end(), '\n'), 4) << statements;
}

// The controls have room for one dose, so of 325MG and 81MG the last one loaded stays there. The
// comment, start and statements must still load for such an order, and the message panel shows the
// full text with the dose that is not in the controls.
TEST_F(YQZDialogTest, AnOrderOfTwoDosesKeepsItsOtherFieldsAndShowsItsText) {
    TfrmODMedYQZ* dialog = OpenYQZ(OA_CHANGE, "X6112;1");
    EXPECT_EQ(dialog->MedIEN(), 4042);
    ASSERT_GE(dialog->cboDosage->ItemIndex(), 0);
    EXPECT_EQ(Piece((*dialog->cboDosage->Items())[dialog->cboDosage->ItemIndex()], '^', 5), "81MG")
        << "the last dose stays in the controls";
    EXPECT_EQ(dialog->memComment->Lines()->Text(), "Lowered after the cardiology visit.\r\n");
    EXPECT_EQ(dialog->calStart->Text(), "T-10");
    EXPECT_TRUE(dialog->lbStatements->Checked(1));
    EXPECT_TRUE(dialog->MessageShown()) << "the full order is shown beside the one dose";
    EXPECT_NE(dialog->memMessage->Lines()->Text().find("325MG"), std::string::npos) << dialog->memMessage->Lines()->Text();
    // The memo ends its text with a line break, as checked above, but the response goes out
    // without it.
    EXPECT_EQ(Response(*dialog, "COMMENT"), "^WP^|Lowered after the cardiology visit.");
    EXPECT_EQ(Response(*dialog, "START"), "T-10|Start Date: T-10");
    EXPECT_EQ(Response(*dialog, "STATEMENTS"), "^WP^|" + std::string(CRLFText) + Statement(2) + "  ");
}

TEST_F(YQZDialogTest, AnAcceptedDocumentationReachesTheOutsideList) {
    // Accepting records the new order in this global object, so it has to exist before the dialog
    // is used. It is released at the end so that later tests do not find this order in it.
    Changes = std::make_unique<TChanges>();
    TfrmODMedYQZ* dialog = CreateYQZ();
    dialog->SetupDialog(OA_NEW, "");
    dialog->Show();
    ChooseItem(dialog, "FISH OIL CAP");
    dialog->cboDosage->SetItemIndex(0);
    dialog->cboDosageClick();
    Tick(dialog, Statement(2));
    Tick(dialog, Statement(5));
    dialog->calStart->SetText("T-30");
    dialog->cmdAccept->Click();
    EXPECT_TRUE(WUZQOkToSave) << testing::PrintToString(FBoxes);
    // The save adds a row, so the highest number is taken to be the order just accepted. Another
    // order saved before these queries would make them read the wrong one.
    const std::string last = "(SELECT MAX(ien) FROM order_entry)";
    EXPECT_EQ(Value("SELECT display_group FROM order_entry WHERE ien = " + last), "OUTSIDE MEDICATIONS");
    EXPECT_EQ(Value("SELECT evalue FROM dialog_response WHERE prompt_id = 'STATEMENTS' AND order_ien = " + last),
              "\n" + Statement(2) + "  \n" + Statement(5) + "  ") << "the host keeps lines apart by line feeds";
    // The start is stored relative to today as it was typed, not turned into a fixed date.
    EXPECT_EQ(Value("SELECT ivalue FROM dialog_response WHERE prompt_id = 'START' AND order_ien = " + last), "T-30")
        << "a start in the past documents when the patient began it";
    EXPECT_EQ(Changes->Orders().size(), 1u);
    Changes.reset();
}

TEST_F(YQZDialogTest, TheWriteListsItemOpensTheDialog) {
    // The dialogs are registered before one is asked for by its number, so that
    // ActivateOrderDialog can make the right form.
    RegisterOrdersDialogs();
    for (auto [dfn, location] : {std::pair{Galloway, PrimaryCareBlue}, std::pair{Ashford, NorthWard}}) {
        SCOPED_TRACE(dfn);
        ForPatient(dfn, location);
        const std::string item = Value("SELECT item_id FROM write_orders_item WHERE location_ien = " +
                                       std::to_string(location) + " AND item_id LIKE '%;145;%'");
        // An item such as "114;145;9;D" has four pieces. The first is the number passed to
        // ActivateOrderDialog, and the third is the display group the opened dialog must report.
        ASSERT_EQ(Piece(item, ';', 1), "114");
        ASSERT_TRUE(ActivateOrderDialog("114", TOrderDelayEvent{}, nullptr, 0, false)) << testing::PrintToString(FBoxes);
        auto* dialog = dynamic_cast<TfrmODMedYQZ*>(frmODBase);
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->pnlMeds->Visible());
        EXPECT_EQ(dialog->DisplayGroup(), 9);
        // This dialog was made by the activation and not by the test's own helper, so the test
        // ends it here: first marked as aborted, then deleted, before the next patient is set up.
        dialog->SetAbortOrder(true);
        delete dialog;
    }
    EXPECT_NE(Value("SELECT 1 FROM write_orders_item WHERE location_ien = 0 AND item_id = '114;145;9;D'"), "");
}

TEST_F(YQZDialogTest, TheDialogOnScreenWithStatementsTicked) {
    const std::string file = (std::filesystem::current_path() / "outside-medication-dialog.png").string();
    // A picture left by an earlier run would satisfy the check at the end, so it is removed first.
    std::filesystem::remove(file);
    TfrmODMedYQZ* dialog = OpenYQZ(OA_CHANGE, "X6111;1");
    dialog->Show();
    ASSERT_TRUE(dialog->lbStatements->Checked(0));
    EXPECT_TRUE(ui::test::SaveScreenshot(dialog, file));
    EXPECT_TRUE(std::filesystem::exists(file) && std::filesystem::file_size(file) > 0) << file;
}

}  // namespace zelt::test
