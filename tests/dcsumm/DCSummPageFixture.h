// The discharge summaries page on its own against the in-process host: BRANDVOLD,TOBIAS selected,
// message boxes recorded and answered, the properties dialog and the signature prompt answered by
// what a test sets.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "DCSummFixture.h"
#include "dcsumm/fDCSumm.h"
#include "platform/ui/Dialogs.h"

namespace ui {
class TTreeNode;
}

namespace zelt {
class TfrmDCSummProperties;
}

namespace zelt::test {

class DCSummPageTest : public DCSummTest {
protected:
    DCSummPageTest();
    ~DCSummPageTest() override;

    TfrmDCSumm& Page() { return *FPage; }
    // The first display for the patient, as the main window gives it.
    void Show();
    // Each tree row as depth dots and text.
    Lines Rows() const;
    ui::TTreeNode* NodeOf(const std::string& ID) const;
    void Select(const std::string& ID);
    std::string Status(const std::string& IEN) { return Query("SELECT status FROM document WHERE ien = " + IEN); }
    bool Boxed(const std::string& Caption) const;
    // Answers the message box of that caption with Result; any other with its first button.
    void AnswerBox(const std::string& Caption, ui::TModalResult Result);

    std::vector<ui::TMessageBoxRequest> FBoxes;
    std::function<ui::TModalResult(const ui::TMessageBoxRequest&)> FAnswer;
    // The properties dialog: the test fills it (and presses OK or Cancel); nothing set cancels.
    std::function<void(TfrmDCSummProperties&)> FProperties;
    // Any other window (the signers dialog): the test acts on it; nothing set cancels.
    std::function<void(ui::TCustomForm&)> FOther;
    std::string FCode = "signmt1";
    Lines FWindows;

private:
    std::unique_ptr<TfrmDCSumm> FPage;
    ui::TMessageBoxHandlerScope FBoxScope;
    ui::TModalHandlerScope FModal;
};

}  // namespace zelt::test
