// The tests of the dialogs that sign and act on orders: the orders tests' session with the demo
// orders, the smart-card and review data and, unless told otherwise, JESSUP's orders for the
// actions loaded, the signed-on physician as the encounter's provider. The orders are read from
// the host, the dialogs met in the modal handler, and the host's calls counted from a mark.
#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "OrdersFixture.h"
#include "chart/fPage.h"
#include "orders/rOrders.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Messages.h"
#include "support/ui/UiTestSupport.h"

namespace zelt::test {

// A main window that records the order-event messages: the action and the order's mark as they
// are when the message arrives.
class TRecordingFrame : public ui::TForm, public IChartFrame {
public:
    TRecordingFrame() : ui::TForm(nullptr) {}
    int ChangeSource() const override { return 0; }
    void SelectTabOfPage(int) override {}
    bool Enabled() const override { return true; }
    bool Visible() const override { return true; }
    void WndProc(ui::TMessage& Message) override;
    Lines Messages;
};

class OrdersHostTest : public OrdersTest {
protected:
    enum TActionOrders { WithoutActionOrders, WithActionOrders };
    explicit OrdersHostTest(TActionOrders ActionOrders = WithActionOrders);

    using TAct = std::function<ui::TModalResult(ui::TCustomForm&)>;

    // The order as the host lists it, kept by the test.
    TOrder* Order(const std::string& ID);
    TOrderRefs Selected() const;
    // Every window shown goes to the act; its name is kept.
    void Handle(TAct Act);
    template <typename TForm>
    static TForm& As(ui::TCustomForm& Form) {
        auto* form = dynamic_cast<TForm*>(&Form);
        if (!form) throw std::runtime_error("unexpected window " + Form.Name());
        return *form;
    }
    void Mark();
    // The calls of that name since the mark, each parameter as its value or, for a list,
    // "subscript=value" joined by "|".
    std::vector<Lines> Since(const std::string& Name) const;
    // The same with a list as its values alone, joined by "|".
    std::vector<Lines> ValuesSince(const std::string& Name) const;
    // The orders unlocked since the mark.
    Lines Unlocked() const;

    std::vector<std::unique_ptr<TOrder>> FOrders;
    std::unique_ptr<ui::TModalHandlerScope> FScope;
    Lines FShown;
    size_t FMark = 0;

private:
    std::vector<Lines> CallsSince(const std::string& Name, bool Subscripts) const;
};

}  // namespace zelt::test
