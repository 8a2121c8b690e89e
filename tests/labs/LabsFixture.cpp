// The Labs tab over the demo store with its lab results.
#include "LabsFixture.h"

#include "controls/QBCtrls.h"
#include "labs/fLabTests.h"

namespace zelt::test {

// Loads the demo lab results into the host's store and gives the lab tests shared steps for
// showing the page, answering its test dialogs, choosing a date line and reading back what was
// sent.
LabsTest::LabsTest() { FHost.DataStore().LoadFixture("demo_labs"); }

TfrmLabs* LabsTest::Page() {
    TfrmLabs* page = Labs();
    // An empty report tree means the page has not been shown yet; later calls return it as the
    // test left it.
    if (page->tvReports->Items()->Count() == 0) page->DisplayPage();
    return page;
}

void LabsTest::AnswerDialogs(std::function<void(TfrmLabTestDialog&)> Answer) {
    FModal.reset();   // the old scope puts back what came before it: it goes first
    FModal = std::make_unique<ui::TModalHandlerScope>([this, Answer](ui::TCustomForm& Form) {
        if (auto* dialog = dynamic_cast<TfrmLabTestDialog*>(&Form)) {
            ++DialogsShown;
            Answer(*dialog);
        }
        // Forms of other kinds pass through uncounted with the result they already hold.
        return Form.ModalResult();
    });
}

std::vector<Lines> LabsTest::AllSentTo(const std::string& Name) const {
    std::vector<Lines> all;
    for (const devserver::CallRecord& call : FHost.Calls()) {
        if (call.Name != Name) continue;
        Lines sent;
        for (const devserver::Param& p : call.Params) {
            if (p.List.empty()) {
                sent.push_back(p.Value);
                continue;
            }
            std::string joined;
            // A list parameter becomes one entry, its values joined by | without their keys.
            for (const auto& entry : p.List) joined += (joined.empty() ? "" : "|") + entry.second;
            sent.push_back(joined);
        }
        all.push_back(sent);
    }
    return all;
}

void LabsTest::ChooseDate(const std::string& ID) {
    TfrmLabs* page = Page();
    page->lstDates->SelectByID(ID);
    page->lstDates->OnClick(page->lstDates);
}

}  // namespace zelt::test
