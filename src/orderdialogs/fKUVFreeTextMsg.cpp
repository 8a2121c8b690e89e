/*
 * Shows a modal box that collects optional comments and tells the caller whether the user chose to
 * go on. GetFreeTextKUVComment empties a shared line list, shows the form, then reads back the
 * form's flag and the list. Only the Continue button fills the list and sets the flag, so both
 * must be read after ShowModal returns.
 */
#include "orderdialogs/fKUVFreeTextMsg.h"

#include "controls/QBCtrlsCaption.h"
#include "foundation/QBFn.h"
#include "platform/rtl/Component.h"
#include "platform/ui/RichEdit.h"
#include "platform/ui/StdCtrls.h"

namespace zelt {

namespace {

// the lines Continue collected, read by the caller after the modal show
rtl::TStringList& CollectedComments() {
    // One list for the whole program, made at first use. Each run must clear it, or it would hand
    // back the previous run's lines.
    static rtl::TStringList lines;
    return lines;
}

}  // namespace

std::string KUVFreeTextMessageText() {
    return "You may now add any comments you may have to the message that\r\n"
           "is going to be sent with the request to add this reactant.\r\n"
           "\r\n"
           "You may want to add things like sign/symptoms, observed or historical, etc.,\r\n"
           "that may be useful to the reviewer.\r\n"
           "\r\n"
           "Already included are the entry you attempted, the patient you attempted to\r\n"
           "enter it for, and your name, title, and contact information.";
}

TfrmKUVFreeTextMsg::TfrmKUVFreeTextMsg(rtl::TComponent* AOwner) : TfrmBase508Form(AOwner) {
    SetName("frmKUVFreeTextMsg");
    SetCaption("Enter Optional Comments");
    SetBorderStyle(ui::bsDialog);
    SetPosition(ui::poScreenCenter);
    SetClientSize(470, 330);
    lblText = ui::Place<ui::TLabel>(this, this, "lblText", 8, 8, 454, 120);
    lblText->SetAutoSize(false);
    lblText->SetWordWrap(true);
    lblComments = ui::Place<ui::TLabel>(this, this, "lblComments", 8, 134, 200, 15);
    lblComments->SetCaption("Comments (optional):");
    memComments = ui::Place<TCaptionRichEdit>(this, this, "memComments", 8, 152, 454, 136);
    memComments->SetPlainText(true);
    memComments->SetScrollBars(ui::ssVertical);
    memComments->SetCaption("Additional comments:");
    memComments->SetTabOrder(0);
    lblComments->SetFocusControl(memComments);
    cmdContinue = ui::Place<ui::TButton>(this, this, "cmdContinue", 387, 298, 75, 25);
    cmdContinue->SetCaption("&Continue");
    cmdContinue->SetTabOrder(1);
    cmdContinue->OnClick = [this](rtl::TObject* Sender) { cmdContinueClick(Sender); };
}

void TfrmKUVFreeTextMsg::cmdContinueClick(rtl::TObject*) {
    // The lines are copied before the modal result is set, because the caller reads this list and
    // not the memo.
    CollectedComments().Assign(memComments->Lines());
    FContinue = true;
    SetModalResult(ui::mrOk);
}

// Closing the box without Continue leaves OKtoContinue as the caller passed it and yields no
// lines, so a caller should pass false to tell the two apart. AFreeTextComment may be null when
// the lines are not wanted.
void GetFreeTextKUVComment(rtl::TStrings* AFreeTextComment, bool& OKtoContinue) {
    CollectedComments().Clear();
    auto form = rtl::CreateUnique<TfrmKUVFreeTextMsg>(nullptr);
    form->FContinue = OKtoContinue;
    form->lblText->SetCaption(KUVFreeTextMessageText());
    ResizeFormToFont(form.get());
    form->SetActiveControl(form->memComments);
    form->ShowModal();
    OKtoContinue = form->FContinue;
    if (AFreeTextComment) AFreeTextComment->Assign(&CollectedComments());
}

}  // namespace zelt
