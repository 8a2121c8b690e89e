// Renewing, refilling and changing unreleased renewals through the modal handler against the
// in-process host: the prescriber's authority with Retry and Cancel, the renewal rows and their
// changes, the renewals sent last to first, the refills range and pick-up place, the pharmacy's
// refusal of a refill, the change of an unreleased renewal, and the locks of every abandoned path.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "OrdersHostFixture.h"
#include "chart/fPage.h"
#include "controls/QBCtrls.h"
#include "controls/QBDtTm.h"
#include "controls/fDateRange.h"
#include "foundation/uConst.h"
#include "orders/fODChangeUnreleasedRenew.h"
#include "orders/fOrdersRefill.h"
#include "orders/fOrdersRenew.h"
#include "orders/fRenewOutMed.h"
#include "orders/rOrderActions.h"
#include "orders/rOrders.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/ui/Messages.h"
#include "platform/ui/StdCtrls.h"
#include "session/uCore.h"
#include "support/ui/UiTestSupport.h"

namespace zelt::test {
namespace {

// The offscreen and the X display runs go at once: each names its screenshot for its display.
std::string OnDisplay() {
    // An unset variable and an empty one both give no suffix, so a plain run writes a file name
    // without a display part. A value of "x" gives "-x".
    const char* platform = std::getenv("ZELT_UI_TEST_PLATFORM");
    return platform && *platform ? std::string("-") + platform : std::string();
}

// The fixture brings the host, the recorded message boxes and the scripted modal handler. This
// class adds just the comparison of order IDs when their sequence doesn't matter.
class Renewals : public OrdersHostTest {
protected:
    // The list comes by value, so sorting leaves the caller's copy alone. Duplicates are kept:
    // {"5491;1", "5481;1"} gives "5481;1,5491;1", and an order unlocked twice would appear twice
    // and fail an exact comparison.
    static std::string Sorted(Lines L) {
        std::sort(L.begin(), L.end());
        std::string s;
        for (const std::string& x : L) s += (s.empty() ? "" : ",") + x;
        return s;
    }
};

// ---- The authority screen

TEST_F(Renewals, TheAuthorityTextsByCode) {
    // The odd "\r\n\r" is part of the expected text and is compared byte for byte, so it must not
    // be tidied into ordinary line ends.
    const std::string head = "Order for controlled substance,\r\n\rHYDROMORPHONE\r";
    // Each answer is a code, with a second piece after "^" for the codes that need one. That piece
    // goes into the sentence as it stands: "2^2N" ends in "Schedule 2N", and "4^12/31/2026" puts
    // the date after "expired on".
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"1", "\r\ncould not be renewed. Provider does not have a\r\ncurrent, valid DEA# on record and is ineligible\r\nto sign the order."},
        {"2^2N", "\r\ncould not be renewed. Provider is not authorized\r\nto prescribe medications in Federal Schedule 2N."},
        {"3", "\r\ncould not be renewed. Provider does not have a\r\nvalid Detoxification/Maintenance ID number on\r\nrecord and is "
              "ineligible to sign the order."},
        {"4^12/31/2026", "\r\ncould not be renewed. Provider's DEA# expired on 12/31/2026\r\nand no QZ# is assigned. Provider is "
                         "ineligible to sign the order."},
        {"5^12/31/2026", "\r\ncould not be renewed. Provider's Detoxification/Maintenance\r\nID number expired due to an expired DEA# "
                         "on 12/31/2026.\r\nProvider is ineligible to sign the order."},
        {"6", "\r\ncould not be renewed. Electronic prescription of medications in\r\nFederal Schedule 1 is prohibited.\r\n\r\nValid "
              "Schedule 1 investigational medications require paper prescription."},
    };
    for (const auto& [answer, tail] : cases) EXPECT_EQ(RenewRefusalText("HYDROMORPHONE", answer), head + tail) << answer;
    // An empty text means there is nothing to refuse. The passing answer "0" gives it, and so does
    // a code the function has no wording for, such as "7".
    EXPECT_EQ(RenewRefusalText("HYDROMORPHONE", "0"), "");
    EXPECT_EQ(RenewRefusalText("HYDROMORPHONE", "7"), "");
}

TEST_F(Renewals, CancelAtTheAuthorityScreenEndsTheRenewalAndUnlocksEveryOrder) {
    Order("5481;1");
    Order("5491;1");   // the physician may not prescribe its schedule
    TOrderRefs selected = Selected();
    // Since and Unlocked report what happened after the latest Mark, so it comes after the orders
    // are set up and directly before the action under test.
    Mark();
    FBoxAnswer = ui::mrCancel;
    // The refusal must stop the run before any form is shown, so this handler exists only to fail
    // the test. It still returns a result so that an unexpected dialog would close rather than
    // hang.
    Handle([](ui::TCustomForm&) {
        ADD_FAILURE() << "the renewal dialog opened";
        return ui::mrCancel;
    });
    EXPECT_FALSE(ExecuteRenewOrders(selected));
    ASSERT_EQ(FBoxes.size(), 1u);
    EXPECT_EQ(FBoxes[0], "Order not renewed: " + RenewRefusalText(FOrders[1]->Text, "2^2") +
                             "\r\n\r\nClick RETRY to select another provider.\r\nClick CANCEL to cancel the current renewal.");
    // The entries are pointers to the fixture's orders, so this compares which orders are in the
    // list and in what sequence, not what the orders contain.
    EXPECT_EQ(selected, Selected()) << "the caller's list as it was";
    // The first order passed the check and is still released: one cancelled refusal gives up the
    // whole selection, not just the refused order.
    EXPECT_EQ(Sorted(Unlocked()), "5481;1,5491;1");
    EXPECT_TRUE(Since("QBWDXR RENEW").empty());
}

TEST_F(Renewals, ScheduleOneEndsAtOnceAndRetryAsksAgain) {
    // This replaces the usual refusal for the orderable item behind order 5491 with code 6, the
    // one refusal that choosing another provider can't cure.
    FHost.DataStore().Execute("UPDATE prescriber_refusal SET answer = '6' WHERE orderable_ien = 381");
    Order("5491;1");
    TOrderRefs selected = Selected();
    EXPECT_FALSE(ExecuteRenewOrders(selected));
    ASSERT_EQ(FBoxes.size(), 1u);
    // For code 6 the box carries no Retry or Cancel wording, and the call returns false after that
    // single box.
    EXPECT_EQ(FBoxes[0].find("Click RETRY"), std::string::npos);
    EXPECT_NE(FBoxes[0].find("Federal Schedule 1 is prohibited."), std::string::npos);

    // Retry: another provider was chosen meanwhile, and the check passes
    FBoxes.clear();
    FBoxAnswer = ui::mrRetry;
    int asked = 0;
    // The host's own answer is replaced by a scripted one. The count is raised before it is
    // compared, so the first call is refused with "2^2" and any later call passes with "0". The
    // final count of 2 shows that Retry repeated the check once.
    FHost.On("QBWDXZ1 FAILDEA", [&asked](const devserver::Request&) {
        return devserver::Reply::Text(++asked == 1 ? "2^2" : "0");
    });
    bool shown = false;
    Handle([&](ui::TCustomForm& Form) {
        shown = true;
        // No button is pressed, so the form hands back the result it opened with. That is not an
        // OK, which is why the call below returns false although the check passed.
        return As<TfrmRenewOrders>(Form).ModalResult();
    });
    selected = Selected();
    EXPECT_FALSE(ExecuteRenewOrders(selected));
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(DEAContext);
    // The flag outlives the call that set it, so it is cleared by hand here to keep it from
    // leaking into later tests in the same process.
    DEAContext = false;
    EXPECT_TRUE(shown);
}

// ---- The renewal dialog

TEST_F(Renewals, RowsChangeButtonsAndTheRenewalsSentLastToFirst) {
    // The three orders stand for the three kinds of row: one whose refills and pick-up place can
    // change, a text order with start and stop, and one that can't be changed here. The captions
    // checked below follow this sequence.
    Order("5481;1");
    Order("5483;1");
    Order("5486;1");   // a complex infusion
    TOrderRefs selected = Selected();
    Lines rows;
    Lines captions;
    Mark();
    // The handler runs for every modal form, so it is entered again while its own click on
    // cmdChange is still running. The inner form has to be recognised by name first, before the
    // cast to the renewal dialog.
    Handle([&](ui::TCustomForm& Form) {
        if (Form.Name() == "frmRenewOutMed") {
            auto& med = As<TfrmRenewOutMed>(Form);
            EXPECT_EQ(med.txtRefills->Text(), "5");
            med.txtRefills->SetText("2");
            med.cboPickup->SetItemIndex(1);   // by Mail
            med.cmdOK->Click();
            return med.ModalResult();
        }
        auto& renew = As<TfrmRenewOrders>(Form);
        for (int i = 0; i < renew.lstOrders->Count(); ++i) {
            rows.push_back(renew.lstOrders->Items()->Strings(i));
            renew.lstOrders->SetItemIndex(i);
            // The click method is called by hand after the index is set, so that the Change button
            // follows the selected row before its caption is read.
            renew.lstOrdersClick();
            captions.push_back(renew.cmdChange->Caption() + (renew.cmdChange->Enabled() ? "" : " (off)"));
        }
        // The loop ends on the complex order, where Change is off, so the first row has to be
        // selected again before the button can open anything.
        renew.lstOrders->SetItemIndex(0);
        renew.lstOrdersClick();
        renew.cmdChange->Click();
        // The first row is read a second time after the change. It becomes rows[3], behind the
        // three rows gathered in the loop, hence the four entries expected below.
        rows.push_back(renew.lstOrders->Items()->Strings(0));
        renew.cmdOK->Click();
        return renew.ModalResult();
    });
    EXPECT_TRUE(ExecuteRenewOrders(selected));
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0], "Order to be Renewed: " + FOrders[0]->Text + " (pick up at Window)\r\n");
    // rfind with position 0 is a starts-with test. The start time that follows differs from run to
    // run, so just the fixed beginning is compared.
    EXPECT_EQ(rows[1].rfind("Order to be Renewed: Ambulate in the hall twice a day with assistance\r\nStart: ", 0), 0u) << rows[1];
    EXPECT_NE(rows[1].find("\r\nStop: "), std::string::npos);
    EXPECT_NE(rows[1].find("@"), std::string::npos) << "as users read a time";
    EXPECT_EQ(captions, (Lines{"Change Refills/Pick Up...", "Change Start/Stop...", "Change... (off)"}));
    // the refills and the pick-up place rebuilt in the shown text: the refills were not worded
    // "5 refills", so the new number is appended; the pick-up phrase is replaced where it was
    EXPECT_EQ(rows[3], "Order to be Renewed: LISINOPRIL TAB 10MG\r\nTAKE ONE TABLET BY MOUTH EVERY DAY\r\nQuantity: 30 Refills: 5 "
                       "(deliver by Mail) 2 refills\r\n");
    // Each entry is the parameter list of one call. Item 0 is the order ID, item 4 the changed
    // fields and item 5 the complex flag. The orders were selected as 5481, 5483, 5486 and arrive
    // here in reverse.
    const std::vector<Lines> renewals = Since("QBWDXR RENEW");
    ASSERT_EQ(renewals.size(), 3u);
    EXPECT_EQ(renewals[0][0], "5486;1");
    EXPECT_EQ(renewals[0][5], "1") << "the complex order";
    EXPECT_EQ(renewals[1][0], "5483;1");
    EXPECT_EQ(renewals[1][5], "0");
    EXPECT_EQ(renewals[2][0], "5481;1");
    EXPECT_EQ(renewals[2][4].rfind("1=140^", 0), 0u) << renewals[2][4];
    // The 2 and the M are the values chosen in the inner form, which shows that its changes reach
    // the host and not just the displayed row.
    EXPECT_NE(renewals[2][4].find("^2^M|\"QBCHECK\"=0"), std::string::npos) << renewals[2][4];
    // the list holds the renewals, each marked from the order it renews
    ASSERT_EQ(selected.size(), 3u);
    // The entry keeps its place in the list but now describes the new order: its ID is a fresh
    // one, while ActionOn still names the renewed order, followed by "=RN".
    EXPECT_EQ(selected[0]->ActionOn, "5481;1=RN");
    EXPECT_NE(selected[0]->ID, "5481;1");
    EXPECT_EQ(Value("SELECT refills || '^' || pick_up || '^' || status FROM order_entry WHERE renewed_from = 5481"),
              "2^MAIL^UNSIGNED");
    EXPECT_EQ(Unlocked(), Lines{}) << "the renewals stay locked for the changes";
    // the text order's start and stop went back as shown and were read again
    EXPECT_EQ(Value("SELECT strftime('%Y-%m-%d %H:%M', stop_at) = (SELECT strftime('%Y-%m-%d %H:%M', stop_at) FROM "
                    "order_entry WHERE ien = 5483) FROM order_entry WHERE renewed_from = 5483"),
              "1");
}

TEST_F(Renewals, AComplexRenewalTellsTheMainWindowWithItsOwnAction) {
    auto frame = std::make_unique<TRecordingFrame>();
    SetChartFrame(frame.get());
    // Declared after the frame, this guard is destroyed before it, so the global pointer is
    // cleared while the frame still exists. It also runs when a test ends early. Swapping the two
    // declarations would leave the pointer dangling for a moment.
    rtl::TScopeExit unset([] { SetChartFrame(nullptr); });
    Order("5486;1");
    Order("5483;1");
    TOrderRefs selected = Selected();
    Handle([](ui::TCustomForm& Form) {
        auto& renew = As<TfrmRenewOrders>(Form);
        renew.cmdOK->Click();
        return renew.ModalResult();
    });
    EXPECT_TRUE(ExecuteRenewOrders(selected));
    // The messages come in sending sequence, last to first: 5483 was selected second and is
    // announced first with the ordinary action, then 5486 with the complex one.
    EXPECT_EQ(frame->Messages, (Lines{std::to_string(OA_ACTION) + ":5483;1=RN", std::to_string(OA_COMPLEX_RENEW) + ":5486;1=RN"}));
}

TEST_F(Renewals, CancelInTheDialogUnlocksEveryOrderAndKeepsTheOffered) {
    Order("5481;1");
    Order("5483;1");
    TOrderRefs selected = Selected();
    Mark();
    Handle([](ui::TCustomForm& Form) {
        auto& renew = As<TfrmRenewOrders>(Form);
        renew.cmdCancel->Click();
        return renew.ModalResult();
    });
    EXPECT_FALSE(ExecuteRenewOrders(selected));
    EXPECT_EQ(selected, Selected());
    EXPECT_EQ(Sorted(Unlocked()), "5481;1,5483;1");
    EXPECT_TRUE(Since("QBWDXR RENEW").empty());
    // The list comparison above looks at pointers only, so it would miss something left on the
    // orders themselves. A link to the closed dialog's data must not remain after Cancel.
    for (TOrder* order : Selected()) EXPECT_EQ(order->LinkObject, nullptr);
}

TEST_F(Renewals, AnOrderTheClinicMedicationRulesRefuseLeavesTheDialogAndItsLock) {
    // The flag is set on one order only, so the other still gets a dialog and the test can tell a
    // dropped row from a dropped renewal.
    FHost.DataStore().Execute("UPDATE order_entry SET clinic_order = 1 WHERE ien = 5481");
    Order("5481;1");
    Order("5483;1");
    TOrderRefs selected = Selected();
    Mark();
    Lines rows;
    Handle([&](ui::TCustomForm& Form) {
        auto& renew = As<TfrmRenewOrders>(Form);
        for (int i = 0; i < renew.lstOrders->Count(); ++i) rows.push_back(renew.lstOrders->Items()->Strings(i));
        renew.cmdCancel->Click();
        return renew.ModalResult();
    });
    EXPECT_FALSE(ExecuteRenewOrders(selected));
    ASSERT_EQ(FBoxes.size(), 1u);
    EXPECT_EQ(FBoxes[0], "Inpatient medication order on outpatient authorization required: " + FOrders[0]->Text +
                             "\r\r\nYou cannot renew the clinical medication order.");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].find("LISINOPRIL"), std::string::npos);
    // Sorting puts 5481 first whenever it was unlocked at all. A search is used instead of an
    // exact match, so the number of unlocks per order is left open.
    EXPECT_EQ(Sorted(Unlocked()).find("5481;1"), 0u) << Sorted(Unlocked());
    EXPECT_NE(Sorted(Unlocked()).find("5483;1"), std::string::npos);

    // none left: no dialog, false, and still unlocked
    FOrders.erase(FOrders.begin() + 1);
    selected = Selected();
    // The handler set above is still in place and fills this list through its reference. It is
    // emptied so that rows from a second dialog would show up in the check below.
    rows.clear();
    Mark();
    EXPECT_FALSE(ExecuteRenewOrders(selected));
    EXPECT_TRUE(rows.empty());
    EXPECT_NE(Sorted(Unlocked()).find("5481;1"), std::string::npos);
}

TEST_F(Renewals, TheStartAndStopOfATextOrderChangeThroughTheDateRange) {
    Order("5483;1");
    TOrderRefs selected = Selected();
    Mark();
    Handle([](ui::TCustomForm& Form) {
        // Two kinds of form pass through this handler. The cast yields null for the renewal
        // dialog, which then falls through to the code after the block.
        if (auto* range = dynamic_cast<TfrmDateRange*>(&Form)) {
            EXPECT_EQ(range->Caption(), "Change Start/Stop Dates");
            range->txtStart->SetText("T+1");
            range->txtStop->SetText("T+8");
            range->cmdOK->Click();
            return range->ModalResult();
        }
        auto& renew = As<TfrmRenewOrders>(Form);
        renew.lstOrders->SetItemIndex(0);
        renew.lstOrdersClick();
        renew.cmdChange->Click();
        // The row shows the typed expressions unresolved, and the call to the host carries them
        // the same way, as "T+1" and "T+8". The dates are worked out on the host's side.
        EXPECT_NE(renew.lstOrders->Items()->Strings(0).find("Start: T+1\r\nStop: T+8"), std::string::npos);
        renew.cmdOK->Click();
        return renew.ModalResult();
    });
    EXPECT_TRUE(ExecuteRenewOrders(selected));
    ASSERT_EQ(Since("QBWDXR RENEW").size(), 1u);
    EXPECT_EQ(Since("QBWDXR RENEW")[0][4].rfind("1=999^T+1^T+8^", 0), 0u);
    // SQLite's 'now' is UTC, so 'localtime' is needed for "T" to mean the local day. Without it
    // the test would fail in the hours when the two dates differ.
    EXPECT_EQ(Value("SELECT date(start_at) = date('now', 'localtime', '+1 days') AND date(stop_at) = date('now', "
                    "'localtime', '+8 days') FROM order_entry WHERE renewed_from = 5483"),
              "1");
}

// The arguments after the text are the old refills, old comments and old pick-up phrase, which are
// what the function searches for. In the first case "5 refills" becomes "3 refills" and the window
// phrase becomes "(deliver by Mail)"; there were no old comments, so the new ones are put at the
// end, in capitals and without a space.
TEST_F(Renewals, TheShownTextIsRebuiltAfterTheRefillsChange) {
    TOrderRenewFields fields;
    fields.Refills = 3;
    fields.Pickup = "M";
    fields.Comments = "with food";
    // found: replaced where they were
    EXPECT_EQ(RebuildRenewText("DRUG 5 refills take it (pick up at Window)", 5, "", " (pick up at Window)", fields),
              "DRUG 3 refills take it (deliver by Mail)WITH FOOD");
    // old comments found: the new ones in capitals in their place
    EXPECT_EQ(RebuildRenewText("DRUG 5 refills after meals", 5, "after meals", "", fields),
              "DRUG 3 refills WITH FOOD (deliver by Mail)");
    // nothing found: appended at the end
    fields.Comments.clear();
    // The old number is 1 and "1 refills" does not occur, so " 3 refills" is added at the end,
    // then the pick-up phrase. Empty comments add nothing.
    EXPECT_EQ(RebuildRenewText("DRUG", 1, "", "", fields), "DRUG 3 refills (deliver by Mail)");
}

TEST_F(Renewals, TheRefillsAreKeptWithinTheDrugsRange) {
    TOrder* order = Order("5481;1");
    // The entries probe just above the range, just below it, a text that is no number, and the
    // upper limit itself, which is allowed.
    const std::vector<std::pair<std::string, bool>> entries = {{"12", false}, {"-1", false}, {"abc", false}, {"11", true}};
    int refills = 5;
    std::string comments = "kept", pickup = "W";
    Handle([&](ui::TCustomForm& Form) {
        auto& med = As<TfrmRenewOutMed>(Form);
        EXPECT_EQ(med.cboPickup->ItemIndex(), 0);
        for (const auto& [text, accepted] : entries) {
            med.txtRefills->SetText(text);
            med.cmdOK->Click();
            // A refused entry leaves the form without an OK result, so the same form can take the
            // next entry, as a user would correct it.
            EXPECT_EQ(med.ModalResult() == ui::mrOk, accepted) << text;
        }
        // This selection is made after OK was accepted and still comes back as "C", so the pick-up
        // place is not fixed at the moment of the click.
        med.cboPickup->SetItemIndex(2);
        return med.ModalResult();
    });
    EXPECT_TRUE(ExecuteRenewOutMed(refills, comments, pickup, *order));
    EXPECT_EQ(refills, 11);
    EXPECT_EQ(pickup, "C");
    EXPECT_EQ(comments, "kept");
    EXPECT_EQ(RenewMaxRefills, 11);
    // Parentheses matter here: they build a list of three equal messages, one for each refused
    // entry. The accepted 11 adds none.
    EXPECT_EQ(FBoxes, Lines(3, "Refills: The number of refills must be in the range of 0 through 11"));
}

// ---- Refills

TEST_F(Renewals, ARefillRefusedByThePharmacyIsToldAndNotMarked) {
    // REPLACE overwrites a default the user may already have, so the unknown value "X" is the one
    // in force when the form is built.
    FHost.DataStore().Execute("INSERT OR REPLACE INTO parameter (entity, name, instance, value) VALUES ('USR.1201', "
                              "'QB PICKUP DEFAULT', '1', 'X')");
    TOrder* lisinopril = Order("5481;1");
    TOrder* atorvastatin = Order("5482;1");
    Mark();
    Handle([](ui::TCustomForm& Form) {
        auto& refill = As<TfrmRefillOrders>(Form);
        EXPECT_TRUE(refill.radWindow->Checked()) << "an unknown default picks up at the window";
        refill.cmdOK->Click();
        return refill.ModalResult();
    });
    // True means that the dialog was accepted, not that each refill went through: the second one
    // is refused below.
    EXPECT_TRUE(ExecuteRefillOrders(Selected()));
    const std::vector<Lines> refills = Since("QBWXZ1 REFILL");
    ASSERT_EQ(refills.size(), 2u);
    EXPECT_EQ(refills[0][1], "W");
    EXPECT_EQ(lisinopril->ActionOn, "5481;1=RF");
    // An empty mark is how the caller can tell the refused order from the requested one, since the
    // return value doesn't say.
    EXPECT_EQ(atorvastatin->ActionOn, "");
    EXPECT_EQ(FBoxes, Lines{"Refill Not Requested: " + atorvastatin->Text +
                            "\r\n\r\n- could not be refilled.\r\n\r\nReason: No refills remain on this prescription"});
    EXPECT_EQ(Value("SELECT refills_left FROM order_entry WHERE ien = 5481"), "2");
    // The refused order is unlocked along with the successful one; refills, unlike renewals, keep
    // no lock afterwards.
    EXPECT_EQ(Sorted(Unlocked()), "5481;1,5482;1");

    // Cancel still unlocks, and asks nothing of the pharmacy
    Mark();
    Handle([](ui::TCustomForm&) { return ui::mrCancel; });
    EXPECT_FALSE(ExecuteRefillOrders(Selected()));
    EXPECT_TRUE(Since("QBWXZ1 REFILL").empty());
    EXPECT_EQ(Sorted(Unlocked()), "5481;1,5482;1");
}

TEST_F(Renewals, TheDefaultPickUpPlaceIsChecked) {
    for (const auto& [value, expected] : std::vector<std::pair<std::string, std::string>>{{"M", "radMail"}, {"C", "radClinic"}}) {
        FHost.DataStore().Execute("INSERT OR REPLACE INTO parameter (entity, name, instance, value) VALUES ('USR.1201', "
                                  "'QB PICKUP DEFAULT', '1', '" + value + "')");
        // The form is built anew for each value, after the parameter is written, and its radio
        // button is already checked without the form being shown. Accept is then called directly,
        // with no modal loop.
        auto form = rtl::CreateUnique<TfrmRefillOrders>(nullptr);
        EXPECT_TRUE((expected == "radMail" ? form->radMail : form->radClinic)->Checked()) << value;
        EXPECT_TRUE(form->Accept());
        EXPECT_EQ(form->PickupAt, value);
    }
}

// ---- Changing an unreleased renewal

TEST_F(Renewals, TheRenewPrefixIsDropped) {
    // The prefix is matched in either case, with leading blanks and ">>" before it, and only at
    // the start, so "METFORMIN (renew)" stays whole. It is not matched as a whole word: "RENEWAL
    // of" leaves "AL of". Blanks after the prefix survive, while those at the end of the text are
    // lost.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"  >> renew  METFORMIN", "  METFORMIN"},
        {">> RENEW", ""},
        {"RENEWAL of METFORMIN", "AL of METFORMIN"},
        {"renew METFORMIN ", " METFORMIN"},
        {"METFORMIN (renew)", "METFORMIN (renew)"},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(WithoutRenewPrefix(text), expected) << text;
}

TEST_F(Renewals, AnUnreleasedRenewalsRefillsChangeOnlyAfterOK) {
    // The second argument picks what is to be changed: 0 for refills and pick-up place, 1 for
    // start and stop. This order allows the first kind and not the second.
    EXPECT_TRUE(CanEditSuchRenewedOrder("5485;1", 0));
    EXPECT_FALSE(CanEditSuchRenewedOrder("5485;1", 1));
    EXPECT_FALSE(CanEditSuchRenewedOrder("5481;1", 0)) << "released long ago";
    std::string refills = "3", pickup = "W";
    TOrderDelayEvent noEvent;
    Handle([](ui::TCustomForm& Form) {
        auto& change = As<TfrmODChangeUnreleasedRenew>(Form);
        EXPECT_FALSE(change.Panel3->Visible());
        EXPECT_EQ(change.memOrder->Lines()->Strings(0), "METFORMIN TAB 500MG");
        // One above this order's limit of 5. The refusal leaves the result at mrNone, which keeps
        // the modal form open for the correction that follows.
        change.edtRefill->SetText("6");
        change.btnOK->Click();
        EXPECT_EQ(change.ModalResult(), ui::mrNone);
        change.edtRefill->SetText("4");
        change.cboPickup->SetItemIndex(1);
        change.btnOK->Click();
        return change.ModalResult();
    });
    EXPECT_TRUE(ExecuteChangeRenewedOrder("5485;1", refills, pickup, 0, noEvent));
    EXPECT_EQ(refills, "4");
    EXPECT_EQ(pickup, "M");
    EXPECT_EQ(FBoxes, Lines{"Refills: The number of refills must be in the range of 0 through 5"});
    TOrder changed;
    // The form call only hands back the chosen values in its two string arguments. Nothing reaches
    // the host until the caller makes this separate call.
    SaveChangesOnRenewOrder(changed, "5485;1", refills, pickup, 0);
    // Saving gives the order a new ID with the same number and the next suffix, so the Cancel case
    // below has to use "5485;2".
    EXPECT_EQ(changed.ID, "5485;2");
    EXPECT_EQ(Value("SELECT refills || '^' || pick_up FROM order_entry WHERE ien = 5485"), "4^MAIL");

    // Cancel: nothing changes and the caller saves nothing
    refills = "4";
    Handle([](ui::TCustomForm& Form) {
        auto& change = As<TfrmODChangeUnreleasedRenew>(Form);
        change.edtRefill->SetText("1");
        change.btnCancel->Click();
        return change.ModalResult();
    });
    EXPECT_FALSE(ExecuteChangeRenewedOrder("5485;2", refills, pickup, 0, noEvent));
    EXPECT_EQ(refills, "4");
}

TEST_F(Renewals, AStopNotAfterTheStartIsRefused) {
    // Equal values are the edge case: the stop must be strictly later than the start.
    std::string start = "T+1", stop = "T+1";
    TOrderDelayEvent noEvent;
    Handle([](ui::TCustomForm& Form) {
        auto& change = As<TfrmODChangeUnreleasedRenew>(Form);
        EXPECT_FALSE(change.Panel2->Visible());
        change.btnOK->Click();
        EXPECT_EQ(change.ModalResult(), ui::mrNone);
        // With the stop left empty there is nothing to compare, so OK is accepted and the empty
        // text is returned to the caller.
        change.txtStop->SetText("");
        change.btnOK->Click();
        return change.ModalResult();
    });
    // The form opens with kind 1 although CanEditSuchRenewedOrder answers false to it for this
    // order, so asking that question first is up to the caller.
    EXPECT_TRUE(ExecuteChangeRenewedOrder("5485;1", start, stop, 1, noEvent));
    EXPECT_EQ(FBoxes, Lines{"Unable to interpret date/time entry.: The stop date must be after the start date."});
    EXPECT_EQ(start, "T+1");
    EXPECT_EQ(stop, "");
}

TEST_F(Renewals, ScreenshotOfTheRenewalDialog) {
    Order("5481;1");
    Order("5483;1");
    TOrderRefs selected = Selected();
    bool saved = false;
    Handle([&](ui::TCustomForm& Form) {
        auto& renew = As<TfrmRenewOrders>(Form);
        renew.SetBounds(0, 0, 640, 320);
        const std::string file = (std::filesystem::current_path() / ("renew-orders" + OnDisplay() + ".png")).string();
        // An earlier picture is deleted first, so that finding the file afterwards proves this run
        // wrote it. Removing a file that isn't there is not an error.
        std::filesystem::remove(file);
        saved = ui::test::SaveScreenshot(&renew, file) && std::filesystem::exists(file);
        renew.cmdCancel->Click();
        return renew.ModalResult();
    });
    EXPECT_FALSE(ExecuteRenewOrders(selected));
    EXPECT_TRUE(saved);
}

}  // namespace
}  // namespace zelt::test
