// The session, the orders and the call records of the signing and order-action tests.
#include "OrdersHostFixture.h"

#include "session/uCore.h"

namespace zelt::test {

// A UM_NEWORDER message stops here and is kept as text, so later changes to the order don't alter
// the record. WParam 1 with an order marked "ES" gives "1:ES"; a null LParam gives "1:-". Other
// messages go on to the form.
void TRecordingFrame::WndProc(ui::TMessage& Message) {
    if (Message.Msg == UM_NEWORDER) {
        const auto* order = reinterpret_cast<const TOrder*>(Message.LParam);
        Messages.push_back(std::to_string(Message.WParam) + ":" + (order ? order->ActionOn : std::string("-")));
        return;
    }
    ui::TForm::WndProc(Message);
}

OrdersHostTest::OrdersHostTest(TActionOrders ActionOrders) {
    FHost.DataStore().LoadFixture("demo_orders");
    FHost.DataStore().LoadFixture("demo_pki");
    FHost.DataStore().LoadFixture("demo_review");
    if (ActionOrders == WithActionOrders) FHost.DataStore().LoadFixture("demo_orderactions");
    Encounter->SetProvider(User->RUR());
}

// Reads the order anew on each call and appends it, so asking twice for one ID puts two objects in
// Selected(). The returned pointer is owned by FOrders; it stays good while the vector grows,
// because the growth moves the owners and not the orders.
TOrder* OrdersHostTest::Order(const std::string& ID) {
    FOrders.push_back(GetOrderByIFN(ID));
    EXPECT_EQ(FOrders.back()->ID, ID);
    return FOrders.back().get();
}

TOrderRefs OrdersHostTest::Selected() const {
    TOrderRefs refs;
    for (const auto& order : FOrders) refs.push_back(order.get());
    return refs;
}

void OrdersHostTest::Handle(TAct Act) {
    // The old scope ends before the new one is built. Assignment alone would build the new scope
    // first and destroy the old one after it.
    FScope.reset();
    FScope = std::make_unique<ui::TModalHandlerScope>([this, Act](ui::TCustomForm& Form) {
        FShown.push_back(Form.Name());
        return Act(Form);
    });
}

// Keeps the number of calls made so far; CallsSince starts at that index, and without a mark it
// starts at the first call.
void OrdersHostTest::Mark() { FMark = FHost.Calls().size(); }

std::vector<Lines> OrdersHostTest::CallsSince(const std::string& Name, bool Subscripts) const {
    std::vector<Lines> calls;
    const std::vector<devserver::CallRecord> records = FHost.Calls();
    for (size_t r = FMark; r < records.size(); ++r) {
        if (records[r].Name != Name) continue;
        Lines params;
        for (const devserver::Param& param : records[r].Params) {
            if (param.Type != devserver::ParamType::List) {
                params.push_back(param.Value);
                continue;
            }
            std::string list;
            // A list of 1=a and 2=b becomes "1=a|2=b" with Subscripts and "a|b" without.
            for (const auto& [subscript, value] : param.List)
                list += (list.empty() ? "" : "|") + (Subscripts ? subscript + "=" : std::string()) + value;
            params.push_back(list);
        }
        calls.push_back(params);
    }
    return calls;
}

std::vector<Lines> OrdersHostTest::Since(const std::string& Name) const { return CallsSince(Name, true); }

std::vector<Lines> OrdersHostTest::ValuesSince(const std::string& Name) const { return CallsSince(Name, false); }

Lines OrdersHostTest::Unlocked() const {
    Lines ids;
    // A call without parameters still gives an entry, an empty one, so the entries match the
    // unlock calls in number.
    for (const Lines& call : Since("QBWDX UNLOCK ORDER")) ids.push_back(call.empty() ? "" : call[0]);
    return ids;
}

}  // namespace zelt::test
