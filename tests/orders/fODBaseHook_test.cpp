// The accept of an order dialog with the order-accept extension and with a release event: an
// extension that turns the order down has it removed from the host (or, when the host keeps it,
// listed like any other); a delayed order is tied to the patient's event.
#include <gtest/gtest.h>

#include "OrderDialogsFixture.h"
#include "chart/uEventHooks.h"
#include "foundation/uConst.h"
#include "orders/fODMisc.h"
#include "orders/uODBase.h"
#include "platform/extension/Extension.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "session/uCore.h"
#include "support/EnvironmentGuard.h"
#include "tests/platform/extension/RegistryFolder.h"

namespace zelt::test {

// Runs a text-only order dialog against the in-process host and follows one accept through the
// save request, the host's order table and the session's changes. The extension tests script the
// host's reply first, then open the dialog, fill in the text and click accept. The display group
// set in OpenText is the one the scripted reply looks for, so the two must stay the same. The
// shared pointer frmODBase still holds the dialog after an accept, so the destructor deletes it
// before the hook objects are freed.
class OrderAccept : public OrderDialogsTest {
protected:
    OrderAccept() {
        rtl::RegisterTypeLib();
        rtl::RegisterExtensionClass(SampleClassID, ZELT_SAMPLE_EXTENSION);
    }
    ~OrderAccept() override {
        // The abort flag is set before the delete so that a dialog holding unsaved text goes
        // without asking about it.
        if (frmODBase) {
            frmODBase->SetAbortOrder(true);
            delete frmODBase;
        }
        FreeEventHookObjects();
    }
    TfrmODText* OpenText() {
        SetOrderFormIDOnCreate(OD_TEXTONLY);
        auto* dialog = new TfrmODText(ui::Application);
        dialog->SetDisplayGroup(10);
        dialog->SetDialogIEN(111);
        dialog->SetupDialog(OA_NEW, "");
        dialog->Show();
        return dialog;
    }
    // The sample extension answers for the nursing group; without a parameter it turns orders down.
    void TurnDownNursingOrders() {
        // Group 10, the display group of OpenText, gets a reply naming the sample extension by its
        // class ID. Another group gets "0", and then no extension is named.
        FHost.On("QBWCOM ORDEROBJ", [](const devserver::Request& r) {
            return devserver::Reply::Lines(
                {r.Params.at(0).Value == "10" ? std::string("3^ORDER CHECK^") + SampleClassID + "^^" : "0"});
        });
    }

    TRegistryFolder FRegistry;
    // This has to stay below FRegistry: members are initialised in declaration order, and the log
    // path is built from FRegistry's folder.
    TEnvironmentGuard FLogVariable{"ZELT_SAMPLE_EXTENSION_LOG", FRegistry.Folder() + "/calls.log"};
};

TEST_F(OrderAccept, AnOrderTheExtensionTurnsDownIsRemovedFromTheHostAndTheInputStays) {
    TurnDownNursingOrders();
    auto* dialog = OpenText();
    dialog->memText->Lines()->SetText("Sit up for meals");
    dialog->cmdAccept->Click();
    // The order does get a number, because the save comes before the extension's refusal takes
    // effect. Its removal then names it by that number followed by ";1".
    const std::string ien = LastOrderIen();
    ASSERT_EQ(CountOf("QBWDX SAVE"), 1u);
    const std::vector<Lines> dc = Sent("QBWDXA DC");
    ASSERT_EQ(dc.size(), 1u);
    EXPECT_EQ(dc[0][0], ien + ";1");
    EXPECT_EQ(dc[0][5], "1") << "removed as a new order";
    EXPECT_EQ(Value("SELECT status FROM order_entry WHERE ien = " + ien), "DISCONTINUED");
    EXPECT_FALSE(Changes->Exist(CH_ORD, ien + ";1"));
    EXPECT_FALSE(dialog->AcceptOK());
    EXPECT_FALSE(WUZQOkToSave) << "the accept is not done";
    EXPECT_EQ(frmODBase, dialog);
    EXPECT_EQ(dialog->memText->Lines()->Text(), "Sit up for meals\r\n");
}

TEST_F(OrderAccept, AnOrderTheHostKeepsAfterTheExtensionTurnedItDownIsListedAsSaved) {
    FExpectServerErrors = true;
    TurnDownNursingOrders();
    // The removal is answered with an error, so the saved order still stands on the host. Leaving
    // it out of the changes would hide an order that exists.
    FHost.On("QBWDXA DC", [](const devserver::Request&) { return devserver::Reply::Error("The order is locked."); });
    auto* dialog = OpenText();
    dialog->memText->Lines()->SetText("Sit up for meals");
    dialog->cmdAccept->Click();
    const std::string id = LastOrderIen() + ";1";
    EXPECT_EQ(CountOf("QBWDXA DC"), 1u);
    EXPECT_TRUE(Changes->Exist(CH_ORD, id)) << "never lost";
    EXPECT_TRUE(WUZQOkToSave);
}

TEST_F(OrderAccept, ADelayedOrderIsTiedToThePatientsEvent) {
    auto* dialog = OpenText();
    TOrderDelayEvent admit;
    admit.EventType = 'A';
    admit.EventIFN = 41;
    admit.EventName = "ADMIT TO MEDICINE";
    dialog->Responses()->SetEventDelay(admit);
    EXPECT_EQ(dialog->Responses()->ViewName(), "Delayed Admit To Medicine");
    dialog->memText->Lines()->SetText("NPO after midnight");
    dialog->cmdAccept->Click();
    const std::string first = LastOrderIen();
    // The first save sends an empty event, and the host then files a patient event for event 41
    // and links the order to it. The second save sends that patient event's number, so both orders
    // share one row.
    EXPECT_EQ(SavedUnder("\"QBEVENT\""), "") << "the patient has no event of it yet";
    const std::string ptEvent = Value("SELECT event_ien FROM order_entry WHERE ien = " + first);
    EXPECT_EQ(Value("SELECT event_ien || '/' || dfn FROM patient_event WHERE ien = " + ptEvent), "41/100013");
    const TChangeItem* item = Changes->Locate(CH_ORD, first + ";1");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GroupName, "Delayed Admit To Medicine");
    EXPECT_TRUE(item->Delay);

    dialog->memText->Lines()->SetText("Admission labs");
    dialog->cmdAccept->Click();
    EXPECT_EQ(SavedUnder("\"QBEVENT\""), ptEvent) << "the second order names the existing event";
    EXPECT_EQ(Value("SELECT event_ien FROM order_entry WHERE ien = " + LastOrderIen()), ptEvent);
}

}  // namespace zelt::test
