// The surgery page in the main window against the host's demo cases of ASHFORD,MIRA J, signed on
// as TALLIS,MAREN; the writing tests also answer the report properties dialog and the signature
// prompt as the test says.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "MainWindowFixture.h"

namespace ui {
class TTreeNode;
}

namespace zelt {
class TfrmNoteProperties;
class TfrmSurgery;
}  // namespace zelt

namespace zelt::test {

using Lines = std::vector<std::string>;

class SurgeryPage : public MainWindow {
protected:
    SurgeryPage();
    ~SurgeryPage() override;

    void ShowSurgery(const std::string& DFN = "100001");
    TfrmSurgery& Page() const;
    // Each node as its level in dots and its caption.
    Lines Shape() const;
    ui::TTreeNode* Node(const std::string& ID) const;
    void Select(const std::string& ID);
    bool LastEventIs(const std::string& Start);
};

class SurgeryWriting : public SurgeryPage {
protected:
    SurgeryWriting();

    std::string Query(const std::string& Sql);
    std::string NewestReport();
    bool Boxed(const std::string& Caption) const;
    // The captions of the boxes shown, for a failure's message.
    std::string Captions() const;
    // Answers the message box of that caption with Result; any other with its first button.
    void AnswerBox(const std::string& Caption, ui::TModalResult Result);
    // The encounter of a clinic visit now, which a new report needs.
    void GiveVisit();
    // A new report on the case (with a visit), its properties taken with the title; its IEN, '' when none came.
    std::string NewReport(const std::string& CaseID, int Title = 1031);

    // The properties dialog: the test fills it (and presses OK or Cancel); nothing set cancels.
    std::function<void(TfrmNoteProperties&)> FProps;
    // The signature prompt's code; empty cancels it.
    std::string FCode = "signmt1";

private:
    ui::TModalHandlerScope FModal;
};

}  // namespace zelt::test
