/*
 * Shows the order checks of one order as numbered text and asks whether to place the order all the
 * same. AcceptOrderWithChecks is the way in: it skips the dialog when there is nothing to show,
 * otherwise creates the form, fills it through ShowChecks and runs it modally. The answer travels
 * only in the modal result of the two buttons, and the monograph button opens a further viewer
 * without closing this dialog.
 */
#include "orders/fOCAccept.h"

#include <algorithm>

#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "orders/fOCMonograph.h"
#include "orders/rOrders.h"
#include "orders/uOrderChecks.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/RichEdit.h"
#include "platform/ui/StdCtrls.h"

namespace zelt {

TfrmOCAccept::TfrmOCAccept(rtl::TComponent* AOwner) : TfrmBase508Form(AOwner) {
    SetName("frmOCAccept");
    SetCaption("Order Checking");
    SetPosition(ui::poScreenCenter);
    SetBorderIcons(0);
    SetClientSize(600, 200);
    Constraints()->SetMinWidth(600);
    Constraints()->SetMinHeight(200);
    pnlBottom = ui::Place<ui::TPanel>(this, this, "pnlBottom", 0, 163, 600, 37);
    pnlBottom->SetAlign(ui::alBottom);
    pnlBottom->SetBevelOuter(ui::bvNone);
    memChecks = ui::Place<ui::TRichEdit>(this, this, "memChecks", 0, 0, 600, 163);
    memChecks->SetAlign(ui::alClient);
    memChecks->SetReadOnly(true);
    memChecks->SetScrollBars(ui::ssVertical);
    memChecks->SetTabStop(true);
    cmdAccept = ui::Place<ui::TButton>(this, pnlBottom, "cmdAccept", 150, 6, 100, 25);
    cmdAccept->SetCaption("Accept Order");
    cmdAccept->SetDefault(true);
    cmdAccept->SetModalResult(ui::mrYes);
    cmdCancel = ui::Place<ui::TButton>(this, pnlBottom, "cmdCancel", 256, 6, 100, 25);
    cmdCancel->SetCaption("Cancel Order");
    cmdCancel->SetCancel(true);
    cmdCancel->SetModalResult(ui::mrNo);
    cmdMonograph = ui::Place<ui::TButton>(this, pnlBottom, "cmdMonograph", 362, 6, 170, 25);
    cmdMonograph->SetCaption("Drug Interaction Monograph");
    // The click handler drops the monograph data; the modal result set above is what closes the
    // dialog.
    cmdCancel->OnClick = [](rtl::TObject*) { DeleteMonograph(); };
    cmdMonograph->OnClick = [](rtl::TObject*) {
        rtl::TStringList monographs;
        GetMonographList(&monographs);
        ShowMonographs(&monographs);
    };
    OnResize = [this](rtl::TObject*) { memChecks->Invalidate(); };
}

// OCList must not be null here; AcceptOrderWithChecks has tested it. The text to show is the
// fourth '^' piece of each line.
void TfrmOCAccept::ShowChecks(const rtl::TStrings* OCList) {
    rtl::TStringList text;
    const int count = OCList->Count();
    for (int i = 0; i < count; ++i) {
        const std::string prefix = NumberingPrefix(i + 1, count);
        const std::string check = Piece((*OCList)[i], '^', 4);
        std::string a, b;
        // A reference stands for text held elsewhere: b becomes the numbered summary line and the
        // lines fetched with a and b follow it indented. With nothing fetched, the summary still
        // appears alone.
        if (IsExtraTextReference(check, a, b)) {
            rtl::TStringList extra;
            GetXtraTxt(&extra, a, b);
            text.Add(prefix + b);
            for (int j = 0; j < extra.Count(); ++j) text.Add(ExtraTextIndent + extra[j]);
        } else {
            text.Add(prefix + check);
        }
        text.Add("");
    }
    memChecks->Lines()->Assign(&text);
    // Puts the caret back at the start, so that a long list opens at its first check.
    memChecks->SetSelStart(0);
}

bool AcceptOrderWithChecks(const rtl::TStrings* OCList) {
    if (!OCList || OCList->Count() == 0) return true;
    auto form = rtl::CreateUnique<TfrmOCAccept>(nullptr);
    ResizeFormToFont(form.get());
    // Font scaling may change the size, so the minimum of 600 by 200 is applied after it.
    form->SetWidth(std::max(form->Width(), 600));
    form->SetHeight(std::max(form->Height(), 200));
    form->cmdMonograph->SetEnabled(IsMonograph());
    form->ShowChecks(OCList);
    // Only mrYes places the order; any other way of closing counts as a refusal.
    return form->ShowModal() == ui::mrYes;
}

}  // namespace zelt
