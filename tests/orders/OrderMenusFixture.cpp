/*
 * Opens order menus for an owner form made by the fixture and reads back what the menu and set
 * windows show. The controller keeps its windows in globals, so the helpers read them there and
 * the destructor has to delete what a test left open. Calls to the host are read from its record,
 * and the owner notes each UM_DESTROY it receives.
 */
#include "OrderMenusFixture.h"

#include "foundation/uConst.h"
#include "orders/fODBase.h"
#include "orders/fOMAction.h"
#include "orders/fOMNavA.h"
#include "orders/fOMSet.h"
#include "orders/uODBase.h"
#include "orders/uOrderMenus.h"
#include "orders/uOrders.h"
#include "platform/ui/CheckLst.h"
#include "platform/ui/Forms.h"
#include "support/ui/UiTestSupport.h"

namespace zelt::test {

OrderMenusTest::OrderMenusTest() {
    FHost.DataStore().LoadFixture("demo_ordermenus");
    InitialOrderVariables();
    FOwner = std::make_unique<ui::TForm>(nullptr);
    FOwner->SetName("frmMenuOwner");
    FOwner->SetMessageHandler(UM_DESTROY, [this](ui::TMessage& M) { FOwnerTold.push_back(static_cast<int>(M.WParam)); });
}

OrderMenusTest::~OrderMenusTest() {
    if (uOrderDialog) {
        uOrderDialog->SetAbortOrder(true);
        delete uOrderDialog;
    }
    // Deleting a null pointer does nothing, so these need no test; the dialog above needs one
    // because it is used before its deletion.
    delete uOrderSet;
    delete uOrderMenu;
    delete uOrderAction;
    // Messages still waiting are delivered while FOwner and FOwnerTold exist, since members are
    // destroyed only after this body.
    RunMessages();
    // A test may leave this set, so it is cleared before the unlocking.
    uKeepLock = false;
    UnlockIfAble();
    ResetOrderVariables();
}

TOrderDelayEvent OrderMenusTest::CurrentRelease() {
    TOrderDelayEvent event;
    event.EventType = 'C';
    return event;
}

TfrmOMNavA& OrderMenusTest::OpenMenu(int MenuIEN, int RefNum) {
    EXPECT_TRUE(ActivateOrderMenu(std::to_string(MenuIEN), CurrentRelease(), FOwner.get(), RefNum));
    return *uOrderMenu;
}

std::vector<std::string> OrderMenusTest::SetLines() const {
    std::vector<std::string> lines;
    // No set window and an empty one both give an empty list.
    if (!uOrderSet) return lines;
    for (int i = 0; i < uOrderSet->lstSet->Items()->Count(); ++i) lines.push_back((*uOrderSet->lstSet->Items())[i]);
    return lines;
}

std::vector<std::string> OrderMenusTest::CheckedLines() const {
    std::vector<std::string> lines;
    if (!uOrderSet) return lines;
    for (int i = 0; i < uOrderSet->lstSet->Items()->Count(); ++i)
        if (uOrderSet->lstSet->Checked(i)) lines.push_back((*uOrderSet->lstSet->Items())[i]);
    return lines;
}

std::vector<std::string> OrderMenusTest::ItemsResolved() const {
    std::vector<std::string> items;
    for (const Lines& call : Sent("QBWDXM1 BLDQRSP")) items.push_back(call.empty() ? "" : call[0]);
    return items;
}

void OrderMenusTest::AddAutoQuickOrders(int Count) {
    for (int i = 0; i < Count; ++i) {
        // A count of 3 gives 701, 702 and 703. Each call starts again at 701, so a test should ask
        // for all it needs at once.
        const std::string ien = std::to_string(701 + i);
        FHost.DataStore().Execute("INSERT INTO quick_order (ien, dialog_ien, name, owner_ien, dgroup_ien, crc,"
                                  " quick_level, refusal) VALUES (" + ien + ", 110, 'Auto " + ien + "', 0, 10, '', 1, '')");
        // The response belongs to the quick order, so order_ien stays null.
        FHost.DataStore().Execute("INSERT INTO dialog_response (quick_ien, order_ien, prompt_ien, instance, prompt_id,"
                                  " ivalue, evalue) VALUES (" + ien + ", NULL, 4, 1, 'ORDERABLE', '324', 'TURN Q2H')");
    }
}

void OrderMenusTest::RunMessages() {
    // Application can be null, and then there is no queue to run.
    if (ui::Application) ui::Application->ProcessMessages();
}

}  // namespace zelt::test
