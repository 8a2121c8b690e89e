/*
 * Lets the user read drug interaction monographs one at a time. ShowMonographs copies the number ^
 * name lines into the form, fills the combo box with the names and runs the form modally. Each
 * change of selection calls DisplayMonograph, which finds the number again by name and fetches
 * that text, so nothing is cached between selections.
 */
#include "orders/fOCMonograph.h"

#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "orders/rOrders.h"
#include "orders/uOrderChecks.h"
#include "platform/ui/AccessibleNames.h"
#include "platform/ui/StdCtrls.h"

namespace zelt {

TfrmOCMonograph::TfrmOCMonograph(rtl::TComponent* AOwner) : TfrmBase508Form(AOwner) {
    SetName("frmOCMonograph");
    SetCaption("Monographs for Order Checks");
    SetPosition(ui::poScreenCenter);
    SetClientSize(620, 460);
    lblChoose = ui::Place<ui::TLabel>(this, this, "lblChoose", 8, 8, 300, 16);
    lblChoose->SetCaption("Choose a Monograph to view");
    cboMonograph = ui::Place<ui::TComboBox>(this, this, "cboMonograph", 8, 26, 604, 24);
    cboMonograph->SetStyle(ui::csDropDownList);
    cboMonograph->SetTabStop(true);
    lblChoose->SetFocusControl(cboMonograph);
    lblInfo = ui::Place<ui::TLabel>(this, this, "lblInfo", 8, 58, 300, 16);
    lblInfo->SetCaption("Monograph Information");
    memMonograph = ui::Place<ui::TMemo>(this, this, "memMonograph", 8, 76, 604, 340);
    memMonograph->SetReadOnly(true);
    memMonograph->SetScrollBars(ui::ssBoth);
    memMonograph->SetAnchors(ui::akLeft | ui::akTop | ui::akRight | ui::akBottom);
    cmdOK = ui::Place<ui::TButton>(this, this, "cmdOK", 537, 426, 75, 25);
    cmdOK->SetCaption("OK");
    // Being both the default and the cancel button, OK closes the viewer on Enter and on Escape.
    cmdOK->SetDefault(true);
    cmdOK->SetCancel(true);
    cmdOK->SetModalResult(ui::mrOk);
    cmdOK->SetAnchors(ui::akRight | ui::akBottom);
    cboMonograph->OnChange = [this](rtl::TObject*) { DisplayMonograph(); };
    SetAccessibleCaption(cboMonograph, [this] { return cboMonograph->Text(); });
}

void TfrmOCMonograph::DisplayMonograph() {
    // Cleared first, so a name without a matching number leaves an empty memo rather than the
    // previous monograph.
    memMonograph->Lines()->Clear();
    const std::string name = cboMonograph->Text();
    std::string number;
    for (int i = 0; i < MonoList.Count(); ++i)
        if (Piece(MonoList[i], '^', 2) == name) number = Piece(MonoList[i], '^', 1);
    if (number.empty()) return;
    rtl::TStringList monograph;
    // For a line such as "12^Drug A/Drug B", choosing "Drug A/Drug B" fetches monograph 12. A
    // number that does not parse is passed on as 0.
    GetMonograph(&monograph, rtl::StrToIntDef(number, 0));
    std::string text;
    for (int i = 0; i < monograph.Count(); ++i) text += monograph[i] + "\r\n";
    memMonograph->SetText(text);
}

void ShowMonographs(const rtl::TStrings* MonoList) {
    if (!MonoList || MonoList->Count() == 0) return;
    auto form = rtl::CreateUnique<TfrmOCMonograph>(nullptr);
    ResizeFormToFont(form.get());
    // The copy must be made before DisplayMonograph runs, since that method looks names up in the
    // form's own MonoList.
    form->MonoList.Assign(MonoList);
    for (int i = 0; i < MonoList->Count(); ++i) form->cboMonograph->Items()->Add(Piece((*MonoList)[i], '^', 2));
    form->cboMonograph->SetItemIndex(0);
    // The first monograph is loaded by a direct call, so it does not depend on whether setting the
    // index from code raises OnChange.
    form->DisplayMonograph();
    form->ShowModal();
}

}  // namespace zelt
