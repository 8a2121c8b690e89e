/*
 * Builds the yes/no dialog that asks whether an unmatched term should be filed under a nonspecific
 * code, and prepares it for one term and coding system. The constructor lays out the controls with
 * the 799.9 wording and wires the handlers; CreateFreetextMessage then swaps in the R69 wording
 * where it applies and puts the term into the question. The answer comes back as the modal result,
 * while RequestKZQY and KZQYComment carry the wish for a new term and its comment.
 */
#include "encounter/fProbFreetext.h"

#include "accessibility/QZ508AccessibilityRouter.h"
#include "encounter/uProbs.h"
#include "foundation/QBFn.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/StdCtrls.h"

namespace zelt {

TfrmProbFreetext::TfrmProbFreetext(rtl::TComponent* AOwner) : TfrmBase508Form(AOwner) {
    SetName("frmProbFreetext");
    SetCaption("Unresolved Entry");
    SetBorderStyle(ui::bsDialog);
    SetPosition(ui::poOwnerFormCenter);
    SetClientSize(480, 190);
    lblIcon = ui::Place<ui::TLabel>(this, this, "lblIcon", 12, 10, 32, 40);
    lblIcon->SetCaption("?");
    lblIcon->Font()->SetSize(24);
    lblIcon->Font()->SetStyle(ui::fsBold);
    memMessage = ui::Place<ui::TMemo>(this, this, "memMessage", 52, 10, 420, 64);
    memMessage->SetReadOnly(true);
    memMessage->SetBorderStyle(ui::bsNone);
    memMessage->SetColor(ui::clBtnFace);
    memMessage->Lines()->Add("A suitable term was not found based on user input and current defaults.");
    memMessage->Lines()->Add("If you proceed with this nonspecific term, an ICD code of \"799.9 - OTHER ");
    memMessage->Lines()->Add("UNKNOWN AND UNSPECIFIED CAUSE OF MORBIDITY OR ");
    memMessage->Lines()->Add("MORTALITY\" will be filed.");
    lblUse = ui::Place<ui::TStaticText>(this, this, "lblUse", 52, 80, 420, 16);
    lblUse->SetCaption("Use ");
    ckbKZQY = ui::Place<ui::TCheckBox>(this, this, "ckbKZQY", 52, 102, 200, 17);
    ckbKZQY->SetCaption("&Request New Term");
    lblComment = ui::Place<ui::TLabel>(this, this, "lblComment", 52, 122, 420, 13);
    lblComment->SetCaption("New Term Request Comment (up to 80 characters):");
    lblComment->SetVisible(false);
    edtComment = ui::Place<ui::TEdit>(this, this, "edtComment", 52, 136, 420, 21);
    edtComment->SetMaxLength(80);
    edtComment->SetHint("Enter descriptive information to help evaluate your request.");
    edtComment->SetVisible(false);
    lblComment->SetFocusControl(edtComment);
    bbYes = ui::Place<ui::TButton>(this, this, "bbYes", 316, 162, 75, 25);
    bbYes->SetCaption("&Yes");
    bbNo = ui::Place<ui::TButton>(this, this, "bbNo", 397, 162, 75, 25);
    bbNo->SetCaption("&No");
    bbNo->SetDefault(true);
    bbNo->SetModalResult(ui::mrNo);
    // the message is read out only when a screen reader walks the form
    const bool reader = ScreenReaderSystemActive();
    memMessage->SetTabStop(reader);
    lblUse->SetTabStop(reader);

    // The comment field is visible only while the box is ticked. Unticking also blanks it, so text
    // the user can no longer see is not copied to KZQYComment by Yes.
    ckbKZQY->OnClick = [this](rtl::TObject*) {
        const bool requested = ckbKZQY->Checked();
        lblComment->SetVisible(requested);
        edtComment->SetVisible(requested);
        if (requested) {
            if (edtComment->IsShowing() && edtComment->CanFocus()) edtComment->SetFocus();
        } else {
            edtComment->SetText("");
        }
    };
    // No is the default button until the user edits the comment; from then on Enter means Yes.
    edtComment->OnChange = [this](rtl::TObject*) {
        bbYes->SetDefault(true);
        bbNo->SetDefault(false);
    };
    // Yes gets no modal result at design time because the box and the comment must be copied out
    // before the dialog closes. No closes through its own modal result and leaves both variables
    // as they were.
    bbYes->OnClick = [this](rtl::TObject*) {
        RequestKZQY = ckbKZQY->Checked();
        KZQYComment = edtComment->Text();
        SetModalResult(ui::mrYes);
    };
}

std::unique_ptr<TfrmProbFreetext> CreateFreetextMessage(const std::string& Term, const std::string& ICDVersion) {
    auto form = rtl::CreateUnique<TfrmProbFreetext>(nullptr);
    // ICDVersion is split at the caret: "10D^ICD-10-CM" yields "10D" and replaces the message. For
    // another system the constructor's 799.9 text stays.
    if (Piece(ICDVersion, '^', 1) == "10D") {
        form->memMessage->Lines()->Clear();
        form->memMessage->Lines()->Add("A suitable term was not found based on user input and current defaults.");
        form->memMessage->Lines()->Add(
            "If you proceed with this nonspecific term, an ICD code of \"R69 - ILLNESS, UNSPECIFIED\" will be filed.");
    }
    form->lblUse->SetCaption(form->lblUse->Caption() + " " + Term + "?");
    form->bbNo->SetDefault(true);
    form->SetActiveControl(form->bbNo);
    form->ckbKZQY->SetHint("Check this box if you would like " + rtl::UpperCase(Term) +
                           " to be considered for inclusion\r\nin future revisions of SNOMED CT.");
    form->ckbKZQY->SetShowHint(true);
    return form;
}

}  // namespace zelt
