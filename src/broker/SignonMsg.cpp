// The sign-on message window.
#include "broker/SignonMsg.h"

#include "platform/ui/StdCtrls.h"

namespace zelt {

// Lays out a read-only text box and a Close button in code; ShowSignonMessage then fills the box
// before the modal loop starts, so the lines are already there when the window appears.
TfrmSignonMsg::TfrmSignonMsg(rtl::TComponent* AOwner) : ui::TForm(AOwner) {
    SetName("frmSignonMsg");
    SetCaption("Signon Message");
    SetPosition(ui::poScreenCenter);
    SetClientSize(520, 320);
    memMessage = rtl::Create<TJQWRichEdit>(this);
    memMessage->SetName("memMessage");
    memMessage->SetURLDetect(true);
    memMessage->SetParent(this);
    memMessage->SetBounds(8, 8, 504, 264);
    memMessage->SetReadOnly(true);
    memMessage->SetScrollBars(ui::ssBoth);
    memMessage->SetAnchors(ui::akLeft | ui::akTop | ui::akRight | ui::akBottom);
    btnClose = rtl::Create<ui::TButton>(this);
    btnClose->SetName("btnClose");
    btnClose->SetParent(this);
    btnClose->SetCaption("&Close");
    // The left of 0 is provisional: CenterCloseButton, called below and on each resize, sets the
    // real one, while the bottom anchor governs only the height.
    btnClose->SetBounds(0, 284, 75, 25);
    btnClose->SetDefault(true);
    btnClose->SetCancel(true);
    btnClose->SetModalResult(ui::mrOk);
    btnClose->SetAnchors(ui::akBottom);
    CenterCloseButton();
    OnResize = [this](rtl::TObject*) { CenterCloseButton(); };
}

void TfrmSignonMsg::CenterCloseButton() {
    // Whole-number division: at the initial client width of 520 the button's left is (520 - 75) /
    // 2 = 222.
    btnClose->SetLeft((ClientWidth() - btnClose->Width()) / 2);
}

void ShowSignonMessage(const std::vector<std::string>& Lines) {
    std::unique_ptr<TfrmSignonMsg> form = rtl::CreateUnique<TfrmSignonMsg>(nullptr);
    rtl::TStrings* lines = form->memMessage->Lines();
    lines->BeginUpdate();
    for (const std::string& line : Lines) lines->Add(line);
    lines->EndUpdate();
    form->ShowModal();
}

}  // namespace zelt
