// The page fixture: a page of its own, boxes and windows answered as the test says.
#include "DCSummPageFixture.h"

#include "controls/QBCtrlsTree.h"
#include "dcsumm/fDCSummProps.h"
#include "foundation/QBFn.h"
#include "orders/fSignItem.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/TreeView.h"
#include "session/uCore.h"

namespace zelt::test {

// Puts the page up without a main window and answers each modal box and window from callbacks that
// a test sets. Both handlers record the request first, then read FAnswer, FProperties, FCode or
// FOther at the moment of the call, so a test can change its answers between two clicks. With
// nothing set a box gets its first button and a window is cancelled, except the signature prompt,
// which gets FCode.
DCSummPageTest::DCSummPageTest()
    : FBoxScope([this](const ui::TMessageBoxRequest& Request) {
          FBoxes.push_back(Request);
          return FAnswer ? FAnswer(Request) : Request.Buttons.front();
      }),
      FModal([this](ui::TCustomForm& Form) {
          FWindows.push_back(Form.Caption());
          if (auto* props = dynamic_cast<TfrmDCSummProperties*>(&Form)) {
              if (!FProperties) return ui::mrCancel;
              FProperties(*props);
              // No cancel: the result set by the button the test clicked in the dialog stands.
              return ui::mrNone;
          }
          if (auto* sign = dynamic_cast<TfrmSignItem*>(&Form)) {
              if (FCode.empty()) return ui::mrCancel;
              sign->txtESCode->SetText(FCode);
              sign->cmdOK->Click();
              return ui::mrNone;
          }
          if (FOther) {
              FOther(Form);
              return ui::mrNone;
          }
          return ui::mrCancel;
      }) {
    Changes = std::make_unique<TChanges>();
    Notifications = std::make_unique<TNotifications>();
    FPage = rtl::CreateUnique<TfrmDCSumm>(nullptr);
    FPage->SetBounds(0, 0, 900, 600);
    FPage->Show();
}

DCSummPageTest::~DCSummPageTest() {
    // The page goes first, while the Changes and Notifications it works with still exist.
    FPage.reset();
    Changes.reset();
    Notifications.reset();
}

void DCSummPageTest::Show() { FPage->DisplayPage(); }

Lines DCSummPageTest::Rows() const {
    Lines rows;
    for (ui::TTreeNode* n = FPage->tvSumms->Items()->GetFirstNode(); n; n = n->GetNext())
        rows.push_back(std::string(static_cast<size_t>(n->Level()), '.') + n->Text());
    return rows;
}

ui::TTreeNode* DCSummPageTest::NodeOf(const std::string& ID) const {
    for (ui::TTreeNode* n = FPage->tvSumms->Items()->GetFirstNode(); n; n = n->GetNext())
        if (Piece(static_cast<TQBTreeNode*>(n)->StringData(), '^', 1) == ID) return n;
    return nullptr;
}

void DCSummPageTest::Select(const std::string& ID) {
    ui::TTreeNode* node = NodeOf(ID);
    // A failed ASSERT leaves this helper, not the calling test, which runs on with the old
    // selection.
    ASSERT_NE(node, nullptr) << ID;
    FPage->tvSumms->SetSelected(node);
}

bool DCSummPageTest::Boxed(const std::string& Caption) const {
    for (const ui::TMessageBoxRequest& box : FBoxes)
        if (box.Caption == Caption) return true;
    return false;
}

void DCSummPageTest::AnswerBox(const std::string& Caption, ui::TModalResult Result) {
    // Captures copies, as it runs after this call has returned. It replaces the previous answer,
    // so one caption at a time has its own.
    FAnswer = [Caption, Result](const ui::TMessageBoxRequest& Box) {
        return Box.Caption == Caption ? Result : Box.Buttons.front();
    };
}

}  // namespace zelt::test
