// The broker's keep-alive timer on the user-interface layer's timer, the one brokers get unless
// a test puts another factory in place.
#include <memory>

#include "broker/Trpcb.h"
#include "platform/ui/ExtCtrls.h"

namespace zelt {

namespace {

class TScreenTimer : public TBrokerTimer {
public:
    TScreenTimer() : FTimer(rtl::CreateUnique<ui::TTimer>(nullptr)) {
        FTimer->SetEnabled(false);
        FTimer->SetInterval(static_cast<unsigned>(Interval()));
        FTimer->OnTimer = [this](rtl::TObject*) { Tick(); };
    }
    void SetInterval(int Milliseconds) override {
        TBrokerTimer::SetInterval(Milliseconds);
        FTimer->SetInterval(static_cast<unsigned>(Milliseconds > 0 ? Milliseconds : 1));
    }
    void SetEnabled(bool Value) override {
        TBrokerTimer::SetEnabled(Value);
        FTimer->SetEnabled(Value);
    }

private:
    std::unique_ptr<ui::TTimer> FTimer;
};

}  // namespace

std::unique_ptr<TBrokerTimer> NewScreenTimer() { return std::make_unique<TScreenTimer>(); }

}  // namespace zelt
