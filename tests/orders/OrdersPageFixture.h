// The orders page in the main window against the host's demo orders, signed on as the physician
// TALLIS,MAREN: the page shown for a patient, its rows by order, and what the host was asked.
#pragma once

#include <functional>
#include <string>

#include "MainWindowFixture.h"
#include "orders/fOrders.h"

namespace zelt::test {

inline constexpr const char* AshfordMira = "100001";
inline constexpr const char* JessupWilhelmina = "100013";

class OrdersPage : public MainWindow {
protected:
    OrdersPage();
    ~OrdersPage() override;

    // Signs on, chooses the patient and shows the Orders tab; waits until its list is filled.
    void ShowOrders(const std::string& DFN);
    TfrmOrders& Page() const { return *frmOrders; }
    // The row that shows the order, or -1.
    int RowOf(const std::string& ID) const;
    int Rows() const;
    std::string Cell(const std::string& ID, int Column) const;
    // The sent parameters of every call of that name, "subscript=value" joined by "|" for lists.
    std::vector<std::vector<std::string>> Sent(const std::string& Name) const;
    // The lines of the tab's sheets list.
    std::vector<std::string> Sheets() const;
    // A delay event of that type, event IEN and name.
    static TOrderDelayEvent Event(char Type, int IEN, const std::string& Name);

private:
    // a test may put its own copy of active orders in the tab's place: the program's own comes
    // back for the tests after it
    const std::function<void(TOrderView&, TOrderDelayEvent&)> FCopyActive = TfrmOrders::CopyActiveOrdersToEvent;
};

}  // namespace zelt::test
