// The author dialog of the view "Signed notes by author".
#include "documents/fNotesBA.h"

#include "foundation/QBFn.h"
#include "platform/ui/Dialogs.h"
#include "session/rCore.h"
#include "session/uCore.h"

namespace zelt {

// Lets the user pick one author and a sort order, then hands the choice back to the caller.
// SelectAuthor creates the form, presets it from the current view and blocks in ShowModal until a
// button handler closes it. The handlers pass their outcome through the form's own fields, which
// SelectAuthor copies out before the form is destroyed on return.
TfrmNotesByAuthor::TfrmNotesByAuthor(rtl::TComponent* AOwner) : TfrmBase508Form(AOwner) {
    SetName("frmNotesByAuthor");
    SetCaption("List Signed Notes by Author");
    SetBorderIcons({});
    SetPosition(ui::poScreenCenter);
    SetClientSize(340, 250);
    pnlBase = ui::Place<ui::TPanel>(this, this, "pnlBase", 0, 0, 340, 250);
    pnlBase->SetBevelOuter(ui::bvNone);
    lblAuthor = ui::Place<ui::TLabel>(this, pnlBase, "lblAuthor", 8, 8, 100, 13);
    lblAuthor->SetCaption("Author");
    cboAuthor = ui::Place<TQBComboBox>(this, pnlBase, "cboAuthor", 8, 24, 200, 216);
    cboAuthor->SetStyle(qbcsSimple);
    cboAuthor->SetLongList(true);
    cboAuthor->SetPieces("2");
    cboAuthor->SetCaption("Author");
    lblAuthor->SetFocusControl(cboAuthor);
    // The long list is filled on demand: each request fetches persons from StartFrom in the given
    // direction.
    cboAuthor->OnNeedData = [this](rtl::TObject*, const std::string& StartFrom, int Direction, int) {
        cboAuthor->ForDataUse(SubSetOfActiveAndInactivePersons(StartFrom, Direction));
    };
    radSort = ui::Place<ui::TRadioGroup>(this, pnlBase, "radSort", 216, 24, 116, 70);
    radSort->SetCaption("Sort Order");
    // The order of the two items matters: index 0 is read and preset as ascending elsewhere.
    radSort->Items()->Add("&Ascending (oldest first)");
    radSort->Items()->Add("&Descending (newest first)");
    cmdOK = ui::Place<ui::TButton>(this, pnlBase, "cmdOK", 240, 180, 75, 25);
    cmdOK->SetCaption("OK");
    cmdOK->SetDefault(true);
    cmdOK->OnClick = [this](rtl::TObject* Sender) { cmdOKClick(Sender); };
    cmdCancel = ui::Place<ui::TButton>(this, pnlBase, "cmdCancel", 240, 212, 75, 25);
    cmdCancel->SetCaption("Cancel");
    cmdCancel->SetCancel(true);
    cmdCancel->OnClick = [this](rtl::TObject* Sender) { cmdCancelClick(Sender); };
}

// Without a chosen author (IEN 0) it warns and returns with the dialog still open, so FChanged
// becomes true only together with a nonzero author.
void TfrmNotesByAuthor::cmdOKClick(rtl::TObject*) {
    if (cboAuthor->ItemIEN() == 0) {
        InfoBox("Select a progress note author or press Cancel.", "Missing Author", ui::MB_OK | ui::MB_ICONWARNING);
        return;
    }
    FChanged = true;
    FAuthor = cboAuthor->ItemIEN();
    FAuthorName = cboAuthor->DisplayText(cboAuthor->ItemIndex());
    FAscending = radSort->ItemIndex() == 0;
    Close();
}

void TfrmNotesByAuthor::cmdCancelClick(rtl::TObject*) {
    FChanged = false;
    Close();
}

void SelectAuthor(int FontSize, const TDNXContext& CurrentContext, TAuthorContext& AuthorContext) {
    auto form = rtl::CreateUnique<TfrmNotesByAuthor>(nullptr);
    form->Font()->SetSize(FontSize);
    int w = form->ClientWidth(), h = form->ClientHeight();
    ResizeToFont(FontSize, w, h);
    form->SetClientSize(w, h);
    form->pnlBase->SetAlign(ui::alClient);
    TQBComboBox* authors = form->cboAuthor;
    // The view's own author is offered first, otherwise the current user. The list is started at
    // the person's name before the IEN is selected, so that the entry is there to be found.
    if (CurrentContext.Author > 0) {
        authors->InitLongList(ExternalName(CurrentContext.Author, 200));
        authors->SelectByIEN(CurrentContext.Author);
    } else {
        authors->InitLongList(User->Name());
        authors->SelectByIEN(User->RUR());
    }
    // Presetting the field as well as the radio group matters for Cancel, as only OK reads the
    // radio group. With TreeAscending true, choosing descending and then cancelling still returns
    // Ascending true.
    form->FAscending = CurrentContext.TreeAscending;
    form->radSort->SetItemIndex(CurrentContext.TreeAscending ? 0 : 1);
    form->ShowModal();
    AuthorContext.Changed = form->FChanged;
    AuthorContext.Author = form->FChanged ? form->FAuthor : 0;
    AuthorContext.AuthorName = form->FChanged ? form->FAuthorName : "";
    AuthorContext.Ascending = form->FAscending;
}

}  // namespace zelt
