// The order-entry controller against the in-process host: readiness and the patient's ordering
// lock, the launcher, opening new dialogs and quick orders at each level, the verification window,
// and the faults that are mended (the lock kept after a refused close, key variables left on the
// stack, comment lines lost in the verification).
#include <gtest/gtest.h>

#include <memory>

#include "OrderDialogsFixture.h"
#include "chart/fPage.h"
#include "foundation/QBFn.h"
#include "foundation/uConst.h"
#include "orders/fODAuto.h"
#include "orders/fODBase.h"
#include "orders/fODMisc.h"
#include "orders/fOMVerify.h"
#include "orders/uODBase.h"
#include "orders/uOrderDialogs.h"
#include "orders/uOrders.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/ui/Forms.h"
#include "platform/ui/RichEdit.h"
#include "platform/ui/StdCtrls.h"
#include "session/rCore.h"
#include "session/uCore.h"
#include "support/ui/UiTestSupport.h"

namespace zelt::test {

namespace {

// a form id no dialog of the program is made for
constexpr int UnknownForm = 4242;

// Ids are passed as text, the way ActivateOrderDialog takes them. 111 opens the text dialog, 503
// can be placed at level 1 without a window, 504 passes through the verification window at level
// 2, and 505 is refused by the host with a reason.
constexpr const char* TextDialog = "111";
constexpr const char* AutoQuick = "503";
constexpr const char* VerifyQuick = "504";
constexpr const char* RefusedQuick = "505";

// Sets nothing but the type, so the other members keep their defaults. The host then receives the
// event as "0;C;0;0", which the modeless dialog test checks.
TOrderDelayEvent CurrentRelease() {
    TOrderDelayEvent event;
    event.EventType = 'C';
    return event;
}

}  // namespace

// Order entry keeps its state in globals (uOrderDialog, uPatientLocked, uKeepLock and others) that
// outlive a test. The constructor sets them afresh and the destructor takes down what a test left
// open, so a test may end with a dialog on screen or the patient locked.
class OrderEntry : public OrderDialogsTest {
protected:
    OrderEntry() {
        InitialOrderVariables();
        FOwner = std::make_unique<ui::TForm>(nullptr);
    }
    ~OrderEntry() override {
        if (uOrderDialog) {
            // The open dialog is deleted here, in the destructor's body, because FOwner is a
            // member and is destroyed only after the body has run. The dialog is therefore gone
            // before the form that owns it.
            uOrderDialog->SetAbortOrder(true);
            delete uOrderDialog;
        }
        // Cleared before UnlockIfAble, since a lock still marked to be kept could otherwise stay
        // on the host and reach the next test.
        uKeepLock = false;
        UnlockIfAble();
        ResetOrderVariables();
    }
    // Asks the host's own table rather than the client, so that a test can compare uPatientLocked
    // with what the host really holds. Exactly one row counts as locked.
    bool PatientLockedOnHost() const {
        return Value("SELECT count(*) FROM patient_order_lock WHERE dfn = " + std::string(Jessup)) == "1";
    }
    // Reads the user's settings from the host again after the store changed them.
    void SignOnAgainAs(int OrderRole) {
        FHost.DataStore().Execute("UPDATE user_chart SET order_role = " + std::to_string(OrderRole) +
                                  " WHERE user_ien = 1201");
        // Has to follow the update: a TUser built before it would still carry the old role.
        User = std::make_unique<TUser>();
    }
    std::unique_ptr<ui::TForm> FOwner;
};

// Role and provider vary by case, and the lock must follow the answer on both sides: a ready case
// holds it in the client and on the host, a refused one holds it in neither.
TEST_F(OrderEntry, ReadinessByCase) {
    struct Case {
        const char* name;
        int role;
        std::int64_t provider;
        bool ready;
        const char* box;
    };
    const Case cases[] = {
        {"the inpatient's provider", 3, 1201, true, ""},
        {"mutually exclusive keys", 5, 1201, false,
         "Multiple Keys: You have mutually exclusive order entry keys (QBES, QBELSE, or QBEMAS).\r\n"
         "This must be resolved before you can take actions on orders."},
        {"a provider without the key", 3, 1218, false,
         "PROVIDER Key Required: The provider selected for this encounter must\r\nhold the PROVIDER key to enter orders."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SignOnAgainAs(c.role);
        Encounter->SetProvider(c.provider);
        FBoxes.clear();
        // the provider and location dialog is left as it is
        ui::TModalHandlerScope encounter([](ui::TCustomForm&) { return ui::mrCancel; });
        EXPECT_EQ(ReadyForNewOrder(CurrentRelease()), c.ready);
        EXPECT_EQ(uPatientLocked, c.ready);
        EXPECT_EQ(PatientLockedOnHost(), c.ready);
        if (*c.box) {
            // Stops the test before front() is called on an empty list. Just the first box is
            // compared, so further boxes after it would not fail the case.
            ASSERT_FALSE(FBoxes.empty());
            EXPECT_EQ(FBoxes.front(), c.box);
        } else {
            EXPECT_TRUE(FBoxes.empty());
        }
        // Gives back the lock of a ready case so that the next one starts unlocked. After a
        // refusal there is nothing to give back, and the host must show no lock either way.
        UnlockIfAble();
        EXPECT_FALSE(PatientLockedOnHost());
    }
}

// EventName is left empty on purpose: ReadyForNewOrder refuses such an event silently, while
// ReadyForNewOrder1 accepts the same event.
TEST_F(OrderEntry, ADelayedEventWithoutANameRefusesWithoutAMessage) {
    TOrderDelayEvent event;
    event.EventType = 'A';
    event.EventIFN = 41;
    EXPECT_FALSE(ReadyForNewOrder(event));
    EXPECT_TRUE(FBoxes.empty());
    // the default-dialog variant does not need the name
    EXPECT_TRUE(ReadyForNewOrder1(event));
    // The key of the last confirmation is the event type followed by the specialty. With 'A' and a
    // specialty that was not set, it reads "A0".
    EXPECT_EQ(uLastConfirm, "A0");
}

// Follows the remembered confirmation through five calls: specialty 5 is told, 5 again is silent,
// 6 is told, 6 is told once more after SetConfirmEventDelay, and a current-release order empties
// the memory.
TEST_F(OrderEntry, NowWritingOrdersIsToldOncePerEventTypeAndSpecialty) {
    FHost.DataStore().Execute(
        "INSERT INTO patient_event (ien, dfn, event_type, event_ien, name) VALUES (77, 100013, 'A', 41, 'ADMIT TO MEDICINE')");
    TOrderDelayEvent event;
    event.EventType = 'A';
    event.EventIFN = 41;
    event.EventName = "ADMIT TO MEDICINE";
    event.Specialty = 5;
    const std::string told =
        "Ordering Information: Now writing orders for ADMIT TO MEDICINE\r\n\r\n(To write orders for current release "
        "rather than delayed release,\r\nclose the next window and select Active Orders from the View Orders pane.)";
    ASSERT_TRUE(ReadyForNewOrder(event));
    ASSERT_TRUE(ReadyForNewOrder(event));
    // Compares the whole list after two calls, so it proves both the wording and that the second
    // call added no box.
    EXPECT_EQ(FBoxes, Lines{told});
    event.Specialty = 6;
    ASSERT_TRUE(ReadyForNewOrder(event));
    EXPECT_EQ(FBoxes.size(), 2u) << "another specialty is told again";
    // Forgets what was last told. Without it the next call, with the same type and specialty 6,
    // would be silent and the count would stay at 2.
    SetConfirmEventDelay();
    ASSERT_TRUE(ReadyForNewOrder(event));
    EXPECT_EQ(FBoxes.size(), 3u);
    ASSERT_TRUE(ReadyForNewOrder(CurrentRelease()));
    EXPECT_EQ(uLastConfirm, "");
}

TEST_F(OrderEntry, ADialogThatRefusesToCloseKeepsNoLockForever) {
    ASSERT_TRUE(ActivateOrderDialog(TextDialog, CurrentRelease(), FOwner.get(), 4));
    auto* dialog = dynamic_cast<TfrmODText*>(uOrderDialog);
    ASSERT_NE(dialog, nullptr);
    // ReadyForNewOrder first tries to close the open dialog. This handler turns that down, which
    // makes the call return false.
    dialog->OnCloseQuery = [](rtl::TObject*, bool& CanClose) { CanClose = false; };
    EXPECT_FALSE(ReadyForNewOrder(CurrentRelease()));
    EXPECT_TRUE(uPatientLocked) << "the patient stays locked while the dialog is open";
    EXPECT_FALSE(uKeepLock) << "the lock may be given back once ordering ends";
    // The handler must go before Close, or it would refuse this close as well and the dialog would
    // stay open with its lock.
    dialog->OnCloseQuery = nullptr;
    dialog->SetAbortOrder(true);
    dialog->Close();
    // Runs the pending messages, so that a dialog whose release is put off until after Close
    // returns is gone before the checks.
    ui::Application->ProcessMessages();
    EXPECT_EQ(uOrderDialog, nullptr);
    EXPECT_FALSE(uPatientLocked);
    EXPECT_FALSE(PatientLockedOnHost());
    EXPECT_GE(CountOf("QBWDXM2 CLRRCL"), 1u);
}

TEST_F(OrderEntry, ANewDialogOpensModelessBesideTheMainWindowAndOwnedByItsCaller) {
    ASSERT_TRUE(ActivateOrderDialog(TextDialog, CurrentRelease(), FOwner.get(), 4));
    auto* dialog = dynamic_cast<TfrmODText*>(uOrderDialog);
    // Fails both when no dialog is open and when the open one is of another class, as the cast
    // gives null in either case.
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->Caption(), "Text Only Order");
    EXPECT_TRUE(dialog->Visible());
    EXPECT_FALSE(dialog->Modal());
    EXPECT_EQ(dialog->FormStyle(), ui::fsStayOnTop);
    // The number is the last argument given to ActivateOrderDialog, found again through the owner.
    // A null owner has none and gives -1.
    EXPECT_EQ(RefNumFor(FOwner.get()), 4);
    EXPECT_EQ(RefNumFor(nullptr), -1);
    EXPECT_TRUE(ActiveOrdering());
    // Takes the parameters of the latest BLDQRSP call: the dialog id, a '^' string with patient,
    // location, provider and, in piece 7, the event, then "0" and the location again. The size is
    // asserted first because the checks index up to sent[3].
    const Lines sent = Sent("QBWDXM1 BLDQRSP").back();
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[0], TextDialog);
    EXPECT_EQ(Piece(sent[1], '^', 1), Jessup);
    EXPECT_EQ(Piece(sent[1], '^', 2), std::to_string(NorthWard));
    EXPECT_EQ(Piece(sent[1], '^', 3), "1201");
    EXPECT_EQ(Piece(sent[1], '^', 4), "1");
    EXPECT_EQ(Piece(sent[1], '^', 7), "0;C;0;0");
    EXPECT_EQ(sent[2], "0");
    EXPECT_EQ(sent[3], std::to_string(NorthWard));
    EXPECT_TRUE(CloseOrdering());
    EXPECT_FALSE(ActiveOrdering());
}

TEST_F(OrderEntry, TheLauncherOpensOnlyTheDialogsItKnows) {
    struct Case {
        int form;
        const char* caption;
    };
    // An empty caption marks a form id the launcher must answer with null. Both an unknown id and
    // 0 belong there.
    for (const Case& c : {Case{OD_MISC, "Patient Care Order"}, Case{OD_TEXTONLY, "Text Only Order"},
                          Case{OD_AUTOACK, "Auto-Accept Order"}, Case{UnknownForm, ""}, Case{0, ""}}) {
        SCOPED_TRACE(c.form);
        TfrmODBase* dialog = CreateOrderDialog(FOwner.get(), c.form, CurrentRelease());
        if (!*c.caption) {
            EXPECT_EQ(dialog, nullptr);
            continue;
        }
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->Caption(), c.caption);
        EXPECT_EQ(dialog->DlgFormID(), c.form);
        // The form id reaches a new dialog through a shared value. If that were not back at 0
        // after the launcher returns, a later dialog could pick up the id of an earlier one.
        EXPECT_EQ(OrderFormIDOnCreate(), 0) << "the next creation starts clean";
        dialog->SetAbortOrder(true);
        delete dialog;
        // Deleting the dialog must also clear the global pointer, or the next round of the loop
        // would start with one that dangles.
        EXPECT_EQ(uOrderDialog, nullptr);
    }
}

TEST_F(OrderEntry, ADialogAnotherAreaRegistersForAFormIdOpensThroughTheLauncher) {
    // Shows that nothing is registered for the id beforehand, so the dialog opened later can only
    // come from the registration.
    ASSERT_EQ(CreateOrderDialog(FOwner.get(), UnknownForm, CurrentRelease()), nullptr);
    RegisterOrderDialog(UnknownForm, [](rtl::TComponent* Owner) -> TfrmODBase* {
        // release() hands the dialog over as a raw pointer. From there it belongs to Owner, or to
        // whoever deletes it first, as this test does below.
        return std::make_unique<TfrmODText>(Owner).release();
    });
    // Registrations are shared by the whole program. One left behind would break the launcher
    // test, which expects null for this same id; the scope exit removes it even when an ASSERT
    // returns early.
    rtl::TScopeExit unregister([] { RegisterOrderDialog(UnknownForm, nullptr); });
    TfrmODBase* dialog = CreateOrderDialog(FOwner.get(), UnknownForm, CurrentRelease());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->Caption(), "Text Only Order");
    EXPECT_EQ(dialog->DlgFormID(), UnknownForm) << "the dialog is made for the form id it was asked for";
    EXPECT_EQ(uOrderDialog, dialog);
    dialog->SetAbortOrder(true);
    delete dialog;
    EXPECT_EQ(uOrderDialog, nullptr);
}

// uNewMedDialog caches the host's answer: 0 means not asked yet and -1 means not in use. Starting
// from 0, the inpatient form triggers the single CHK94 call and the outpatient form relies on the
// stored -1.
TEST_F(OrderEntry, TheNewerMedicationDialogTakesTheInpatientOutpatientAndClinicForms) {
    // the host answers that the newer dialog is not in use: the forms stay as they are
    uNewMedDialog = 0;
    EXPECT_EQ(CreateOrderDialog(FOwner.get(), OD_MEDINPT, CurrentRelease()), nullptr);
    EXPECT_EQ(uNewMedDialog, -1);
    EXPECT_EQ(CountOf("QBWDXZ1 CHK94"), 1u);
    CreateOrderDialog(FOwner.get(), OD_MEDOUTPT, CurrentRelease());
    EXPECT_EQ(CountOf("QBWDXZ1 CHK94"), 1u) << "asked once";
}

TEST_F(OrderEntry, AQuickOrderAtLevelOneIsPlacedWithoutAWindow) {
    // Counted before the call and compared at the end: what the quick order pushes on the stack
    // must be popped again, or every order would leave a level behind.
    const int levels = KeyVarLevels();
    // Any modal window fails the test, and the cancel answer lets the call return instead of
    // waiting for a user.
    ui::TModalHandlerScope none([](ui::TCustomForm& Form) {
        ADD_FAILURE() << "no window: " << Form.Caption();
        return ui::mrCancel;
    });
    EXPECT_TRUE(ActivateOrderDialog(AutoQuick, CurrentRelease(), FOwner.get(), 1));
    EXPECT_EQ(uOrderDialog, nullptr);
    ASSERT_EQ(CountOf("QBWDX SAVE"), 1u);
    // "4,1" is prompt 4, instance 1, the prompt that holds the orderable item.
    EXPECT_EQ(SavedUnder("4,1"), "324");
    // Compares just the first eight characters, the length of "TURN Q2H", so text that follows it
    // is left open.
    EXPECT_EQ(Value("SELECT text FROM order_entry WHERE ien = " + LastOrderIen()).substr(0, 8), "TURN Q2H");
    EXPECT_EQ(KeyVarLevels(), levels);
}

TEST_F(OrderEntry, UnderCopyingToAnEventEvenAPlainCopyIsAcceptedWithoutAWindow) {
    ASSERT_TRUE(ActivateOrderDialog(AutoQuick, CurrentRelease(), FOwner.get(), 1));
    const std::string source = LastOrderIen() + ";1";
    ui::TModalHandlerScope none([](ui::TCustomForm& Form) {
        ADD_FAILURE() << "no window: " << Form.Caption();
        return ui::mrCancel;
    });
    // Set after the source order has been placed, so it applies to the copy alone. The "C" in
    // front of the order id is what asks for a copy.
    uAutoAc = true;
    EXPECT_TRUE(ActivateOrderDialog("C" + source, CurrentRelease(), FOwner.get(), 1));
    EXPECT_EQ(uOrderDialog, nullptr);
    ASSERT_EQ(CountOf("QBWDX SAVE"), 2u);
    EXPECT_EQ(SavedUnder("4,1"), "324");
    // The copy must be an order of its own, with an id that differs from its source.
    EXPECT_NE(LastOrderIen() + ";1", source);
    // front() is evaluated only when the expectation fails, and then the list has at least one
    // box, so it is not called on an empty list.
    EXPECT_TRUE(FBoxes.empty()) << FBoxes.front();
}

// R07.9 is the code added to the lexicon here, so its copy is placed at once, as is a copy without
// a code. 786.50 is not added, so its copy opens a window, which the handler cancels, and nothing
// is saved.
TEST_F(OrderEntry, AConsultCopyGoesAtOnceUnlessItsDiagnosisIsNoLongerActive) {
    FHost.DataStore().Execute("INSERT INTO lexicon_term (ien, text, code_system, code) VALUES"
                              " (9901, 'Chest pain, unspecified', 'ICD-10-CM', 'R07.9')");
    struct Case {
        const char* code;  // "" for none
        bool shown;
    } cases[] = {{"R07.9", false}, {"", false}, {"786.50", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        ASSERT_TRUE(ActivateOrderDialog(AutoQuick, CurrentRelease(), FOwner.get(), 1));
        const std::string source = LastOrderIen();
        // the order stands as a consult written in the text dialog (which keeps answers it does not
        // show), with the diagnosis it was written for
        FHost.DataStore().Execute("UPDATE order_entry SET dgroup_ien = 12, dialog_name = 'QB GXTEXT WORD PROCESSING"
                                  " ORDER' WHERE ien = " + source);
        // The answers of the quick order are removed first, so the copy carries nothing but the
        // comment, the orderable item and, where given, the code.
        FHost.DataStore().Execute("DELETE FROM dialog_response WHERE order_ien = " + source);
        FHost.DataStore().Execute(
            "INSERT INTO dialog_response (order_ien, prompt_ien, instance, prompt_id, ivalue, evalue) VALUES (" + source +
            ", 15, 1, 'COMMENT', '^WP^', 'Cardiology consult: chest pain'), (" + source +
            ", 4, 1, 'ORDERABLE', '331', 'CARDIOLOGY CONSULT')");
        if (*c.code)
            FHost.DataStore().Execute(
                "INSERT INTO dialog_response (order_ien, prompt_ien, instance, prompt_id, ivalue) VALUES (" + source +
                ", 90, 1, 'CODE', '" + c.code + "')");
        // Read after the source order was placed, whose own save would otherwise be counted as the
        // copy's.
        const size_t saves = CountOf("QBWDX SAVE");
        int shown = 0;
        ui::TModalHandlerScope windows([&](ui::TCustomForm&) {
            ++shown;
            return ui::mrCancel;
        });
        ActivateOrderDialog("C" + source + ";1", CurrentRelease(), FOwner.get(), 1);
        EXPECT_EQ(shown, c.shown ? 1 : 0);
        EXPECT_EQ(CountOf("QBWDX SAVE"), saves + (c.shown ? 0 : 1)) << (FBoxes.empty() ? "" : FBoxes.back());
        EXPECT_EQ(uOrderDialog, nullptr);
    }
}

// Presses each button of the verification window in turn: accept saves once and closes, edit saves
// nothing and leaves the order dialog open, cancel saves nothing and closes.
TEST_F(OrderEntry, AQuickOrderAtLevelTwoIsShownFirst) {
    struct Case {
        const char* button;
        bool dialogStays;
        size_t saves;
    };
    for (const Case& c : {Case{"cmdAccept", false, 1}, Case{"cmdEdit", true, 0}, Case{"cmdCancel", false, 0}}) {
        SCOPED_TRACE(c.button);
        const size_t savesBefore = CountOf("QBWDX SAVE");
        std::string text, caption;
        ui::TModalHandlerScope verify([&](ui::TCustomForm& Form) {
            auto* form = dynamic_cast<TfrmOMVerify*>(&Form);
            // A modal window of another kind is cancelled without touching caption or text. Both
            // then stay empty, and the checks after the call fail.
            if (!form) return ui::mrCancel;
            caption = form->Caption();
            text = form->memOrder->Text();
            if (std::string(c.button) == "cmdAccept") {
                EXPECT_TRUE(ui::test::SaveScreenshot(form, "verify-quick-order.png"));
            }
            // Click sets the form's modal result just as a user's press would, and the handler
            // returns that result to the code that showed the window.
            dynamic_cast<ui::TButton*>(form->FindComponent(c.button))->Click();
            return form->ModalResult();
        });
        ActivateOrderDialog(VerifyQuick, CurrentRelease(), FOwner.get(), 2);
        EXPECT_EQ(caption, "New Order");
        EXPECT_NE(text.find("DAILY WEIGHT"), std::string::npos) << text;
        EXPECT_NE(text.find("Weigh before breakfast"), std::string::npos) << text;
        EXPECT_EQ(uOrderDialog != nullptr, c.dialogStays);
        EXPECT_EQ(CountOf("QBWDX SAVE") - savesBefore, c.saves);
        if (uOrderDialog) {
            EXPECT_EQ(uOrderDialog->Caption(), "Patient Care Order");
            // Reached after cmdEdit, the case that leaves a dialog open. It has to be gone before
            // the cmdCancel case, which expects none at the end.
            uOrderDialog->SetAbortOrder(true);
            delete uOrderDialog;
        }
    }
}

TEST_F(OrderEntry, AQuickOrderTheHostWillNotOrderShowsItsReason) {
    // A refusal leaves early, so the stack is compared here too: the key variables pushed for the
    // quick order must be gone although no dialog was made.
    const int levels = KeyVarLevels();
    EXPECT_FALSE(ActivateOrderDialog(RefusedQuick, CurrentRelease(), FOwner.get(), 3));
    EXPECT_EQ(FBoxes, Lines{"Unable to Order: Restraint orders must be written on the restraint order form.\r\n"
                            "Call the nursing supervisor.\r\n"});
    EXPECT_EQ(uOrderDialog, nullptr);
    EXPECT_EQ(KeyVarLevels(), levels);
}

// Two ways to end without a dialog. Quick order 591 belongs to dialog 191, which has no form id at
// all; dialog 192 has form id 777, which the launcher does not know. Each gives its own message
// and must leave the stack as it was.
TEST_F(OrderEntry, ASelectionWithoutAFormOrADialogSaysSoAndLeavesNoKeyVariablesBehind) {
    // a quick order of a dialog no write-orders list names
    FHost.DataStore().Execute(
        "INSERT INTO order_dialog (ien, name, display_name, dgroup_ien) VALUES (191, 'ZZ NO FORM', 'None', 10)");
    FHost.DataStore().Execute(
        "INSERT INTO quick_order (ien, dialog_ien, name, dgroup_ien) VALUES (591, 191, 'Nowhere', 10)");
    // The item id holds the dialog, its form id and its display group in ';' pieces, so
    // '192;777;10;D' gives dialog 192 the form 777.
    FHost.DataStore().Execute(
        "INSERT INTO write_orders_item (location_ien, seq, item_id, name) VALUES (12, 1, '192;777;10;D', 'Unknown')");
    FHost.DataStore().Execute(
        "INSERT INTO order_dialog (ien, name, display_name, dgroup_ien) VALUES (192, 'ZZ UNKNOWN FORM', 'Unknown', 10)");
    const int levels = KeyVarLevels();
    EXPECT_FALSE(ActivateOrderDialog("591", CurrentRelease(), FOwner.get(), 1));
    EXPECT_EQ(FBoxes, Lines{"Missing Form ID: This selection does not have an associated windows form."});
    EXPECT_EQ(KeyVarLevels(), levels);
    FBoxes.clear();
    EXPECT_FALSE(ActivateOrderDialog("192", CurrentRelease(), FOwner.get(), 1));
    EXPECT_EQ(FBoxes, Lines{"Order Dialog Not Available: The order dialog for this selection is not available."})
        << "a form the launcher does not know opens nothing and says so";
    EXPECT_EQ(uOrderDialog, nullptr);
    EXPECT_EQ(KeyVarLevels(), levels);
}

// A line is dropped by the label it starts with, whatever its case, and not by words inside it.
// "supply: 30" goes, "Days Supply: 30" stays because its label is a different one, and a comment
// that mentions a quantity or a refill is kept whole.
TEST_F(OrderEntry, TheVerificationDropsOnlyTheLinesLabelledAsSupplyFields) {
    struct Case {
        const char* text;
        const char* kept;
    };
    const Case cases[] = {
        {"AMOXICILLIN 500MG\r\nQuantity: 30\r\nRefills: 2\r\n", "AMOXICILLIN 500MG\r\n"},
        {"DOSE 1 TAB\r\nDays Supply: 30\r\nPick Up: WINDOW\r\nPRIORITY: ROUTINE\r\n", "DOSE 1 TAB\r\nDays Supply: 30\r\n"},
        {"DOSE 1 TAB\r\nsupply: 30\r\n", "DOSE 1 TAB\r\n"},
        {"Comment: check the quantity of fluid taken\r\nGive with the evening refill of water\r\n",
         "Comment: check the quantity of fluid taken\r\nGive with the evening refill of water\r\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(WithoutSupplyLines(c.text), c.kept) << c.text;
}

// At level 2 this quick order normally shows the verification window. With a {FLD:...} field in
// its comment it must go straight to its dialog, which stays open for the fixture's destructor to
// delete.
TEST_F(OrderEntry, AQuickOrderWithATemplateFieldOpensItsDialogInsteadOfTheVerification) {
    FHost.DataStore().Execute("UPDATE dialog_response SET evalue = 'Weigh {FLD:WEIGHT SCALE}' WHERE quick_ien = 504"
                              " AND prompt_id = 'COMMENT'");
    ui::TModalHandlerScope none([](ui::TCustomForm& Form) {
        ADD_FAILURE() << "no window: " << Form.Caption();
        return ui::mrCancel;
    });
    EXPECT_TRUE(ActivateOrderDialog(VerifyQuick, CurrentRelease(), FOwner.get(), 2));
    ASSERT_NE(uOrderDialog, nullptr);
    EXPECT_EQ(uOrderDialog->Caption(), "Patient Care Order");
}

}  // namespace zelt::test

namespace zelt::test {

// An answer is a code, with a detail after '^' that goes into the text: the date in
// "4^01/15/2026", the schedule in "2^II". The place decides the wording around it; the auto-accept
// message leaves out the drug name although it is passed. Code 0 and the unknown code 7 give no
// message.
TEST_F(OrderEntry, ThePrescriberChecksWordTheirRefusalsByPlace) {
    struct Case {
        const char* answer;
        TDEAPlace place;
        const char* message;
    };
    const Case cases[] = {
        {"4^01/15/2026", TDEAPlace::ChangeOrder,
         "Order for controlled substance,\r\n\rOXYCODONE 5MG\r\r\ncould not be completed. Provider's DEA# expired on "
         "01/15/2026\r\nand no QZ# is assigned. Provider is ineligible to sign the order."},
        {"2^II", TDEAPlace::OrderSetItem,
         "Order for controlled substance OXYCODONE 5MG\r\ncould not be completed. Provider is not authorized\r\nto "
         "prescribe medications in Federal Schedule II."},
        {"1", TDEAPlace::AutoAccept,
         "Order for controlled substance could not be completed.\r\nProvider does not have a current, valid DEA# on "
         "record\r\nand is ineligible to sign the order."},
        {"6", TDEAPlace::OrderSetItem,
         "Order for controlled substance OXYCODONE 5MG could not be completed.\r\nElectronic prescription of medications "
         "in Federal Schedule 1 is prohibited.\r\n\r\nValid Schedule 1 investigational medications require paper "
         "prescription."},
        {"0", TDEAPlace::ChangeOrder, ""},
        {"7^x", TDEAPlace::AutoAccept, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(DEAMessage(c.answer, c.place, "OXYCODONE 5MG"), c.message) << c.answer;
}

// The check asks again only after a retry. An expired DEA# followed by "0" passes on the second
// question, cancel ends it after the first, code 6 ends it after one box, and "0" passes without a
// box.
TEST_F(OrderEntry, RetryChecksAgainAndCancelEndsTheOrder) {
    struct Case {
        std::vector<std::string> answers;
        ui::TModalResult reply;
        bool passes;
        size_t boxes;
    };
    const Case cases[] = {
        {{"4^01/15/2026", "0"}, ui::mrRetry, true, 1},  // another provider passes
        {{"4^01/15/2026"}, ui::mrCancel, false, 1},
        {{"6"}, ui::mrOk, false, 1},  // no retry for schedule 1
        {{"0"}, ui::mrCancel, true, 0},
    };
    for (const Case& c : cases) {
        FBoxes.clear();
        FBoxAnswer = c.reply;
        size_t asked = 0;
        // Gives the answers in order and repeats the last one when they run out. With two answers
        // the indexes are 0, 1, 1 and so on, so an extra question cannot read past the end.
        const bool passes = PassesPrescriberCheck([&] { return c.answers[std::min(asked++, c.answers.size() - 1)]; },
                                                  TDEAPlace::ChangeOrder, "OXYCODONE 5MG");
        EXPECT_EQ(passes, c.passes) << c.answers[0];
        EXPECT_EQ(FBoxes.size(), c.boxes) << c.answers[0];
        // The box text starts with its title and ": ", here 21 characters together.
        if (!FBoxes.empty()) { EXPECT_EQ(FBoxes[0].substr(0, 21), "Order not completed: "); }
        // Only the retry case both passes and shows a box, so two questions are expected: the
        // refused one and the one after the retry.
        if (c.passes && c.boxes) {
            EXPECT_EQ(asked, 2u);
            EXPECT_NE(FBoxes[0].find("Click RETRY to select another provider."), std::string::npos);
        }
    }
    // A global flag, set back here so that nothing the checks did to it carries over into later
    // tests.
    DEAContext = false;
}

}  // namespace zelt::test

namespace zelt::test {

TEST_F(OrderEntry, TheOneStepLibraryVersionIsCheckedByItsPieces) {
    struct Case {
        const char* version;
        bool ok;
    };
    for (const Case& c : {Case{"2.0.0.12", false}, Case{"2.0.0.13", true}, Case{"2.0.0.20", true}, Case{"2.0.0.*", true},
                          Case{"2.0.1.13", false}, Case{"3.0.0.13", false}, Case{"2.0.0.x", false},
                          Case{"<FILE MISSING OR INVALID>", false}})
        EXPECT_EQ(IsMOBVersionOK(c.version), c.ok) << c.version;
}

TEST_F(OrderEntry, ClinicRulesForTheInpatientOnAWard) {
    // the ward is not designated for clinic orders: no clinic order, and none may be acted on
    EXPECT_FALSE(IsIMODialog(MedsInDlgIen));
    EXPECT_FALSE(AllowActionOnIMO('C'));
    EXPECT_FALSE(AllowActionOnIMO('A')) << "the admission exception is the outpatient's";
    // Starts as true so that the false expected afterwards proves the validation wrote its answer.
    bool isIMO = true;
    std::string errMsg;
    EXPECT_TRUE(IMOActionValidation("C6001;1", isIMO, errMsg, 'C')) << "a copy of an ordinary order goes on";
    EXPECT_FALSE(isIMO);
    EXPECT_TRUE(errMsg.empty());
    const double frame = IMOTimeFrame();
    // The time frame begins 23 hours before now. Both times are converted to days before they are
    // subtracted, and one minute (1/1440 of a day) is allowed because the two are read one after
    // the other.
    EXPECT_NEAR(WQDateTimeToDateTime(WQNow()) - WQDateTimeToDateTime(frame), 23.0 / 24.0, 1.0 / 1440.0);
}

}  // namespace zelt::test
