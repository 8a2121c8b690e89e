/*
 * Lets the user pick a route from the full IV route list and hands the chosen line back to the
 * caller. The constructor loads the list, the button handlers set the modal result, and
 * ShowOtherRoutes reads the selection while the form still exists. frmIVRoutes points at the open
 * dialog for that time.
 */
#include "orderdialogs/fIVRoutes.h"

#include "controls/QBCtrls.h"
#include "foundation/QBFn.h"
#include "orders/rODMeds.h"
#include "platform/rtl/Component.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/StdCtrls.h"
#include "session/rMisc.h"

namespace zelt {

TfrmIVRoutes* frmIVRoutes = nullptr;

TfrmIVRoutes::TfrmIVRoutes(rtl::TComponent* AOwner) : TfrmAutoSz(AOwner) {
    SetName("frmIVRoutes");
    SetCaption("Expanded Med Route List");
    SetPosition(ui::poScreenCenter);
    SetClientSize(260, 300);
    cboAllIVRoutes = ui::Place<TQBComboBox>(this, this, "cboAllIVRoutes", 8, 8, 244, 246);
    cboAllIVRoutes->SetStyle(qbcsSimple);
    // Shows piece 2 of each line; the items keep the whole line, which ShowOtherRoutes returns.
    cboAllIVRoutes->SetPieces("2");
    cboAllIVRoutes->SetCaption("IV Routes");
    btnOK = ui::Place<ui::TButton>(this, this, "btnOK", 96, 266, 75, 25);
    btnOK->SetCaption("&OK");
    btnOK->SetDefault(true);
    btnOK->OnClick = [this](rtl::TObject*) { btnOKClick(); };
    btnCancel = ui::Place<ui::TButton>(this, this, "btnCancel", 177, 266, 75, 25);
    btnCancel->SetCaption("&Cancel");
    btnCancel->SetCancel(true);
    btnCancel->OnClick = [this](rtl::TObject*) { btnCancelClick(); };
    rtl::TStringList routes;
    LoadAllIVRoutes(&routes);
    cboAllIVRoutes->Items()->Assign(&routes);
}

TfrmIVRoutes::~TfrmIVRoutes() {
    // Clears the pointer just when it still names this form, so destroying one dialog does not cut
    // off another that has replaced it.
    if (frmIVRoutes == this) frmIVRoutes = nullptr;
}

void TfrmIVRoutes::btnOKClick() {
    if (cboAllIVRoutes->ItemIndex() < 0) {
        InfoBox("A route from the list must be selected", "Warning", ui::MB_OK | ui::MB_ICONWARNING);
        // Without a selection the dialog stays open.
        return;
    }
    SetModalResult(ui::mrOk);
}

// Cancel keeps the route the dialog had: the list closes with OK and nothing chosen.
void TfrmIVRoutes::btnCancelClick() {
    cboAllIVRoutes->SetItemIndex(-1);
    SetModalResult(ui::mrOk);
}

bool ShowOtherRoutes(std::string& Route) {
    auto form = rtl::CreateUnique<TfrmIVRoutes>(nullptr);
    frmIVRoutes = form.get();
    ResizeFormToFont(form.get());
    SetFormPosition(form.get());
    // Any result other than mrOk leaves the caller's Route untouched.
    if (form->ShowModal() != ui::mrOk) return false;
    const int index = form->cboAllIVRoutes->ItemIndex();
    Route.clear();
    if (index >= 0) {
        Route = (*form->cboAllIVRoutes->Items())[index];
        // Route is a copy, so setting piece 5 to "1" marks the returned line and not the list's
        // item.
        SetPiece(Route, '^', 5, "1");
    }
    return true;
}

}  // namespace zelt
