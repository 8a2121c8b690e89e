// EVERSHED,CORMAC's orders tab on the cardiac care unit against the host's event demo data, for
// releasing delayed orders by hand and looking back at his occurred events: his discharge sheet
// shown, orders highlighted, the dialogs answered through the modal handler.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "OrdersPageFixture.h"
#include "platform/ui/Forms.h"

namespace zelt::test {

inline constexpr const char* Evershed = "100008";
inline constexpr const char* Darrow = "100006";

class EventRelease : public OrdersPage {
protected:
    EventRelease();
    ~EventRelease() override;

    // The patient's tab with the encounter on the cardiac care unit and the physician as provider.
    void ShowOnWard(const std::string& DFN = Evershed);
    // Shows the sheet of the patient event (its line's first piece).
    void ShowSheet(const std::string& PtEvent);
    void Highlight(const std::vector<std::string>& IDs);
    std::vector<TOrder*> Orders(const std::vector<std::string>& IDs) const;
    // Each modal form of type TForm is given to Act; others are cancelled and their captions kept.
    template <typename TForm>
    void Handle(std::function<void(TForm&)> Act) {
        FScope.reset();  // the scope before goes first, or its end would take the new handler away
        FScope = std::make_unique<ui::TModalHandlerScope>([this, Act](ui::TCustomForm& Form) -> ui::TModalResult {
            if (auto* form = dynamic_cast<TForm*>(&Form)) {
                ++FShown;
                Act(*form);
                return form->ModalResult() == ui::mrNone ? ui::mrCancel : form->ModalResult();
            }
            FOthers.push_back(Form.Caption());
            return FOtherAct ? FOtherAct(Form) : ui::mrCancel;
        });
    }
    std::string Value(const std::string& Sql);
    // The order IDs each "QBWDX UNLOCK ORDER" gave back, in order.
    std::vector<std::string> Unlocked() const;
    // The boxes shown, as caption: text.
    std::vector<std::string> BoxTexts() const;
    void RevokeManualRelease();

    std::unique_ptr<ui::TModalHandlerScope> FScope;
    std::function<ui::TModalResult(ui::TCustomForm&)> FOtherAct;
    std::vector<std::string> FOthers;
    int FShown = 0;
    int FBeeps = 0;

private:
    std::function<void()> FOldBeep;
};

}  // namespace zelt::test
