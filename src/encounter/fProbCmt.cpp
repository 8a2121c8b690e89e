/*
 * Asks for one line of comment text and returns it as a ^ string whose first piece says whether
 * the user accepted. The buttons only set fCmtResult and the modal result; Run creates the dialog,
 * shows it and reads the string back.
 */
#include "encounter/fProbCmt.h"

#include "foundation/QBFn.h"
#include "platform/ui/StdCtrls.h"
#include "session/rCore.h"
#include "session/uCore.h"

namespace zelt {

TfrmProbCmt::TfrmProbCmt(rtl::TComponent* AOwner) : TfrmBase508Form(AOwner) {
    SetName("frmProbCmt");
    SetCaption("Annotate a problem");
    SetPosition(ui::poScreenCenter);
    SetClientSize(420, 86);
    lblComment = ui::Place<ui::TLabel>(this, this, "lblComment", 8, 8, 404, 13);
    lblComment->SetCaption("Enter a new comment (up to 200 characters):");
    edComment = ui::Place<ui::TEdit>(this, this, "edComment", 8, 26, 404, 21);
    edComment->SetMaxLength(200);
    lblComment->SetFocusControl(edComment);
    bbOK = ui::Place<ui::TButton>(this, this, "bbOK", 256, 54, 75, 25);
    bbOK->SetCaption("OK");
    bbOK->SetDefault(true);
    bbOK->OnClick = [this](rtl::TObject*) {
        // Piece 1 is "1" for callers that test it as a number, and the user falls back to 0 when
        // nobody is signed on.
        fCmtResult = "1^" + FormatWQDateTime("mmm dd yyyy", WQNow()) + "^" + edComment->Text() + "^" +
                     std::to_string(User ? User->RUR() : 0);
        SetModalResult(ui::mrOk);
    };
    bbCancel = ui::Place<ui::TButton>(this, this, "bbCancel", 337, 54, 75, 25);
    bbCancel->SetCaption("Cancel");
    bbCancel->SetCancel(true);
    bbCancel->OnClick = [this](rtl::TObject*) {
        fCmtResult = "0^Cancelled";
        SetModalResult(ui::mrCancel);
    };
}

namespace {

std::string Run(const std::string& Preset, bool Scale) {
    auto form = rtl::CreateUnique<TfrmProbCmt>(nullptr);
    if (Scale) ResizeFormToFont(form.get());
    form->edComment->SetText(Preset);
    form->ShowModal();
    // Closing the window without a button leaves the field's initial "0^Cancelled", so callers see
    // a cancel there too.
    return form->fCmtResult;
}

}  // namespace

std::string NewComment() { return Run("", true); }

// OldValue needs its text in piece 2: "^old text" presets "old text".
std::string EditComment(const std::string& OldValue) { return Run(Piece(OldValue, '^', 2), false); }

}  // namespace zelt
