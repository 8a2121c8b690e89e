// The order menu and order set tests: the order dialogs' session with the demo menus and sets,
// an owner window that records every end it is told of, and the controller's windows put away
// after each test.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "OrderDialogsFixture.h"
#include "orders/rOrders.h"

namespace ui {
class TForm;
}

namespace zelt {
class TfrmOMNavA;
class TfrmOMSet;
}  // namespace zelt

namespace zelt::test {

class OrderMenusTest : public OrderDialogsTest {
protected:
    OrderMenusTest();
    ~OrderMenusTest() override;

    static TOrderDelayEvent CurrentRelease();
    // Opens the menu for the owner; the window the controller keeps.
    TfrmOMNavA& OpenMenu(int MenuIEN, int RefNum = 3);
    // The item lines of the set window, in order.
    std::vector<std::string> SetLines() const;
    std::vector<std::string> CheckedLines() const;
    // The first parameter of every "QBWDXM1 BLDQRSP" since the test began: the items opened.
    std::vector<std::string> ItemsResolved() const;
    // Quick orders accepted without a window, as many as asked, from IEN 701 on.
    void AddAutoQuickOrders(int Count);
    void RunMessages();

    std::unique_ptr<ui::TForm> FOwner;
    std::vector<int> FOwnerTold;   // the reference numbers of UM_DESTROY to the owner
};

}  // namespace zelt::test
