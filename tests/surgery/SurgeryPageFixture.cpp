// The surgery page fixtures: the main window on the surgery tab, and its dialogs answered.
#include "SurgeryPageFixture.h"

#include "controls/QBCtrls.h"
#include "controls/QBCtrlsTree.h"
#include "documents/fNoteProps.h"
#include "foundation/uConst.h"
#include "orders/fSignItem.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/TreeView.h"
#include "session/rCore.h"
#include "session/uCore.h"
#include "surgery/fSurgery.h"
#include "surgery/rSurgery.h"

namespace zelt::test {

// The surgery rows go in after the documents ones, and both before ShowSurgery starts the window,
// since the page reads them from the host.
SurgeryPage::SurgeryPage() {
    FHost.DataStore().LoadFixture("demo_documents");
    FHost.DataStore().LoadFixture("demo_surgery");
}

// Both are kept outside the window, so without the reset the next test would start with what this
// one had cached.
SurgeryPage::~SurgeryPage() {
    ResetSurgeryTitles();
    ResetShowSurgeryTab();
}

// The ASSERTs end only this helper, not the calling test, which goes on with its next line.
void SurgeryPage::ShowSurgery(const std::string& DFN) {
    Start("tallis12;maren.1201", DFN, "610");
    ASSERT_NE(frmSurgery, nullptr);
    FFrame->SetBounds(0, 0, 1100, 720);
    FFrame->SetActiveTab(CT_SURGERY);
    // One node is enough to wait for: a patient without cases still gets the top node.
    ASSERT_TRUE(ui::test::WaitFor([&] { return Page().tvSurgery->Items()->Count() > 0; }));
}

TfrmSurgery& SurgeryPage::Page() const { return *frmSurgery; }

Lines SurgeryPage::Shape() const {
    Lines out;
    for (ui::TTreeNode* n = Page().tvSurgery->Items()->GetFirstNode(); n; n = n->GetNext())
        out.push_back(std::string(static_cast<size_t>(n->Level()), '.') + n->Text());
    return out;
}

// Looks for ID in the first piece of each node's line and gives null when no node has it, which
// the tests use to prove a report is gone.
ui::TTreeNode* SurgeryPage::Node(const std::string& ID) const {
    return Page().tvSurgery->FindPieceNode(ID, 1, '\0', nullptr);
}

void SurgeryPage::Select(const std::string& ID) {
    ui::TTreeNode* node = Node(ID);
    ASSERT_NE(node, nullptr) << ID;
    Page().tvSurgery->SetSelected(node);
}

// Compares the start of the newest event only, and waits for it; an event that came earlier does
// not count once another has followed.
bool SurgeryPage::LastEventIs(const std::string& Start) {
    return ui::test::WaitFor([&] {
        const Lines events = FEvents.Events();
        return !events.empty() && events.back().rfind(Start, 0) == 0;
    });
}

// Each window's caption is noted before it is answered, so cancelled ones are in FWindows too.
// FProps and FCode are read when a dialog opens, so a test may set them at any time before that. A
// window of another kind is cancelled.
SurgeryWriting::SurgeryWriting()
    : FModal([this](ui::TCustomForm& Form) {
          FWindows.push_back(Form.Caption());
          if (auto* props = dynamic_cast<TfrmNoteProperties*>(&Form)) {
              if (!FProps) return ui::mrCancel;
              FProps(*props);
              return ui::mrNone;
          }
          if (auto* sign = dynamic_cast<TfrmSignItem*>(&Form)) {
              if (FCode.empty()) return ui::mrCancel;
              sign->txtESCode->SetText(FCode);
              sign->cmdOK->Click();
              return ui::mrNone;
          }
          return ui::mrCancel;
      }) {}

std::string SurgeryWriting::Query(const std::string& Sql) {
    return FHost.DataStore().QueryValue(Sql, {}).value_or("");
}

std::string SurgeryWriting::NewestReport() { return Query("SELECT COALESCE(MAX(ien), '') FROM document"); }

bool SurgeryWriting::Boxed(const std::string& Caption) const {
    for (const ui::TMessageBoxRequest& box : FBoxes)
        if (box.Caption == Caption) return true;
    return false;
}

std::string SurgeryWriting::Captions() const {
    std::string out;
    for (const ui::TMessageBoxRequest& box : FBoxes) out += box.Caption + ": " + box.Text + "|";
    for (const std::string& w : FWindows) out += "[" + w + "]";
    return out;
}

// Replaces the answer set before. On a Yes/No box with another caption the first button means Yes.
void SurgeryWriting::AnswerBox(const std::string& Caption, ui::TModalResult Result) {
    FAnswer = [Caption, Result](const ui::TMessageBoxRequest& Box) {
        return Box.Caption == Caption ? Result : Box.Buttons.front();
    };
}

void SurgeryWriting::GiveVisit() {
    if (!Encounter->NeedVisit()) return;
    Encounter->SetLocation(11);
    Encounter->SetDateTime(WQNow());
    Encounter->SetVisitCategory('A');
}

// The visit and the case must be in place before the click, or the page refuses. A report counts
// as created when the highest IEN has changed. FProps stays set for later dialogs.
std::string SurgeryWriting::NewReport(const std::string& CaseID, int Title) {
    GiveVisit();
    Select(CaseID);
    FProps = [Title](TfrmNoteProperties& f) {
        f.cboNewTitle->SelectByIEN(Title);
        f.cmdOK->Click();
    };
    const std::string before = NewestReport();
    Page().mnuActNewClick();
    const std::string ien = NewestReport();
    return ien == before ? std::string() : ien;
}

}  // namespace zelt::test
