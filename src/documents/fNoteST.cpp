/*
 * Asks for a search text and shows the progress of the scan that follows. SelectSearchText runs
 * the modal dialog and copies its answer into a TSearchContext, whose Changed tells the caller
 * whether to search. The stop window is one shared form reached through frmSearchStop; its button
 * raises SearchTextStopFlag, which the scanning code has to poll and the caller has to lower
 * before a new search.
 */
#include "documents/fNoteST.h"

#include "foundation/QBFn.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "session/rMisc.h"

namespace zelt {

TfrmSearchStop* frmSearchStop = nullptr;
bool SearchTextStopFlag = false;

TfrmNotesSearchText::TfrmNotesSearchText(rtl::TComponent* AOwner) : TfrmBase508Form(AOwner) {
    SetName("frmNotesSearchText");
    SetCaption("Search for Text");
    SetBorderIcons({});
    SetPosition(ui::poScreenCenter);
    SetClientSize(330, 130);
    lblSearchInfo = ui::Place<ui::TLabel>(this, this, "lblSearchInfo", 8, 8, 314, 52);
    lblSearchInfo->SetWordWrap(true);
    lblSearchInfo->SetCaption(
        "Your current view of notes will be searched for the specified string.  If you want to search a larger "
        "range of notes, you need to pull up that view prior to searching.");
    lblAuthor = ui::Place<ui::TLabel>(this, this, "lblAuthor", 8, 64, 100, 13);
    lblAuthor->SetCaption("Search string:");
    edtSearchText = ui::Place<ui::TEdit>(this, this, "edtSearchText", 8, 80, 230, 21);
    lblAuthor->SetFocusControl(edtSearchText);
    cmdOK = ui::Place<ui::TButton>(this, this, "cmdOK", 246, 64, 75, 25);
    cmdOK->SetCaption("OK");
    cmdOK->SetDefault(true);
    cmdOK->OnClick = [this](rtl::TObject* Sender) { cmdOKClick(Sender); };
    cmdCancel = ui::Place<ui::TButton>(this, this, "cmdCancel", 246, 96, 75, 25);
    cmdCancel->SetCaption("Cancel");
    cmdCancel->SetCancel(true);
    cmdCancel->OnClick = [this](rtl::TObject* Sender) { cmdCancelClick(Sender); };
    OnResize = [this](rtl::TObject*) { lblSearchInfo->SetWidth(edtSearchText->Width()); };
}

// An empty box keeps the dialog open with a message, so FChanged becomes true only together with a
// text.
void TfrmNotesSearchText::cmdOKClick(rtl::TObject*) {
    if (edtSearchText->Text().empty()) {
        InfoBox("Select a search string or press Cancel.", "Missing search string", ui::MB_OK | ui::MB_ICONWARNING);
        return;
    }
    FChanged = true;
    FSearchString = edtSearchText->Text();
    Close();
}

void TfrmNotesSearchText::cmdCancelClick(rtl::TObject*) {
    FChanged = false;
    Close();
}

// SearchText only seeds the edit box and is not written back; the answer comes through
// SearchContext.
void SelectSearchText(int FontSize, std::string& SearchText, TSearchContext& SearchContext,
                      const std::string& FormCaption) {
    auto form = rtl::CreateUnique<TfrmNotesSearchText>(nullptr);
    SetFormPosition(form.get());
    form->SetCaption(FormCaption);
    form->edtSearchText->SetText(SearchText);
    form->Font()->SetSize(FontSize);
    form->FChanged = false;
    // shown for a moment so the edit box holds the focus when the dialog comes up modal
    form->Show();
    form->edtSearchText->SetFocus();
    form->Hide();
    form->ShowModal();
    // With an empty box the caller's SearchContext is left as it was passed. After Cancel with
    // text still in the box, Changed is set to false and SearchString to the form's FSearchString,
    // which only OK fills.
    if (!form->edtSearchText->Text().empty()) {
        SearchContext.Changed = form->FChanged;
        SearchContext.SearchString = form->FSearchString;
    }
    SaveUserBounds(form.get());
}

TfrmSearchStop::TfrmSearchStop(rtl::TComponent* AOwner) : TfrmBase508Form(AOwner) {
    SetName("frmSearchStop");
    SetCaption("Scanning Notes....");
    SetBorderIcons({});
    SetBorderStyle(ui::bsDialog);
    SetFormStyle(ui::fsStayOnTop);
    SetPosition(ui::poMainFormCenter);
    SetClientSize(260, 70);
    lblSearchStatus = ui::Place<ui::TLabel>(this, this, "lblSearchStatus", 8, 8, 244, 13);
    btnSearchStop = ui::Place<ui::TButton>(this, this, "btnSearchStop", 92, 36, 75, 25);
    btnSearchStop->SetCaption("Stop Scan");
    // The click only raises the flag. It takes effect because the scan pumps messages between
    // documents and then looks at the flag.
    btnSearchStop->OnClick = [](rtl::TObject*) { SearchTextStopFlag = true; };
}

// The global is reset only if it still points to this window, so destroying an older one does not
// lose a newer one.
TfrmSearchStop::~TfrmSearchStop() {
    if (frmSearchStop == this) frmSearchStop = nullptr;
}

TfrmSearchStop* CreateSearchStop(rtl::TComponent* Owner) {
    frmSearchStop = rtl::Create<TfrmSearchStop>(Owner);
    return frmSearchStop;
}

void ShowSearchStop(bool Show) {
    if (!frmSearchStop) return;
    if (Show)
        frmSearchStop->Show();
    else
        frmSearchStop->Hide();
}

// Does nothing until the window has been made. Repaint draws the label at once, since the busy
// scan may not return to the message loop soon.
void SetSearchStopStatus(const std::string& Text) {
    if (!frmSearchStop) return;
    frmSearchStop->lblSearchStatus->SetCaption(Text);
    frmSearchStop->lblSearchStatus->Repaint();
}

}  // namespace zelt
