// A saved order is named for the consult dialog's billing record while the site's billing switch
// is on, and only then.
#include <gtest/gtest.h>

#include "OrderDialogsFixture.h"
#include "foundation/uConst.h"
#include "orders/UBAGlobals.h"
#include "orders/fODMisc.h"
#include "orders/uODBase.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

namespace zelt::test {
namespace {

// Fixture that saves a real text order and watches BAOrderID.
class BillingSave : public OrderDialogsTest {
protected:
    BillingSave() {
        FHost.DataStore().LoadFixture("demo_billing");
        // A marker value lets a test tell "left alone" from "cleared".
        BAOrderID = "earlier";
    }
    ~BillingSave() override { BAOrderID.clear(); }
    // Saves one text order through the dialog and returns its number, without the ";1" that
    // BAOrderID carries.
    std::string SaveTextOrder() {
        // Must precede the constructor, which runs on the next line.
        SetOrderFormIDOnCreate(OD_TEXTONLY);
        auto* dialog = new TfrmODText(ui::Application);
        dialog->SetDisplayGroup(10);
        dialog->SetDialogIEN(111);
        dialog->SetupDialog(OA_NEW, "");
        dialog->Show();
        dialog->memText->Lines()->SetText("Sit up for meals");
        dialog->cmdAccept->Click();
        EXPECT_EQ(CountOf("QBWDX SAVE"), 1u);
        const std::string ien = LastOrderIen();
        dialog->Close();
        return ien;
    }
};

TEST_F(BillingSave, TheSiteSwitchOnNamesTheSavedOrder) {
    FHost.DataStore().Execute("UPDATE billing_site SET enabled = 1");
    const std::string ien = SaveTextOrder();
    EXPECT_EQ(BAOrderID, ien + ";1");
}

// Relies on the billing fixture leaving the site's switch off, so a save must keep the marker.
TEST_F(BillingSave, TheSiteSwitchOffLeavesIt) {
    SaveTextOrder();
    EXPECT_EQ(BAOrderID, "earlier");
}

}  // namespace
}  // namespace zelt::test
