// The orders tab of a patient with delayed orders, against the host's demo events: EVERSHED,CORMAC
// (inpatient on the cardiac care unit) waits for his discharge (301: 8401, 8402) and here also for
// a transfer to surgery (312: 8410); the modal windows are answered by the test.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "OrdersPageFixture.h"

namespace zelt::test {

inline constexpr const char* Evershed = "100008";
inline constexpr const char* Darrow = "100006";  // an outpatient with one active order (8405)

class DelayedOrders : public OrdersPage {
protected:
    DelayedOrders();
    ~DelayedOrders() override;

    // The patient's orders tab, the encounter on the cardiac care unit with the physician.
    void ShowOnWard(const std::string& DFN);
    // Shows the tab's sheet of the patient event (its list waited for).
    void ShowSheet(const std::string& PtEvtID);
    std::vector<std::string> SheetIDs() const;
    void Highlight(const std::vector<std::string>& IDs);
    // The orders of the tab's rows, in the order asked.
    TOrderRefs OrdersOf(const std::vector<std::string>& IDs) const;
    std::string Store(const std::string& Sql);
    std::vector<std::string> BoxTexts() const;
    // The order is opened in the text dialog, which the controller can accept by itself.
    void WrittenInTheTextDialog(int Ien);

    // Each modal window other than a message box: its caption is kept and OnForm answers it
    // (Cancel when unset).
    std::function<ui::TModalResult(ui::TCustomForm&)> FOnForm;
    std::vector<std::string> FForms;
    ui::TModalResult FQuestionAnswer = ui::mrOk;
    ui::TModalHandlerScope FFormHandler{[this](ui::TCustomForm& Form) {
        FForms.push_back(Form.Caption());
        return FOnForm ? FOnForm(Form) : ui::mrCancel;
    }};
};

}  // namespace zelt::test
