// The Labs tab over the demo store with its lab results (ASHFORD,MIRA J), and answers for the
// tab's dialogs and message boxes.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ReportPagesFixture.h"
#include "platform/ui/Dialogs.h"

namespace zelt {
class TfrmLabTestDialog;
}

namespace zelt::test {

// Answers every message box, keeping what it said.
struct TLabMessages {
    std::vector<std::string> Texts, Captions;
    ui::TModalResult Answer = ui::mrOk;
    ui::TMessageBoxHandlerScope Scope{[this](const ui::TMessageBoxRequest& r) {
        Texts.push_back(r.Text);
        Captions.push_back(r.Caption);
        return Answer;
    }};
};

class LabsTest : public ReportPagesTest {
protected:
    LabsTest();
    // The labs page, shown once.
    TfrmLabs* Page();
    // The test dialogs answered by Answer (the dialog as it opened); the count of dialogs shown.
    void AnswerDialogs(std::function<void(TfrmLabTestDialog&)> Answer);
    int DialogsShown = 0;
    // The calls of one procedure in order, each its parameters.
    std::vector<Lines> AllSentTo(const std::string& Name) const;
    // Chooses a date line of the list by its ID and runs it as a click does.
    void ChooseDate(const std::string& ID);

private:
    std::unique_ptr<ui::TModalHandlerScope> FModal;
};

}  // namespace zelt::test
