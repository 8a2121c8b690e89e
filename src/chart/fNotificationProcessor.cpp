// The note alert processor dialog.
#include "chart/fNotificationProcessor.h"

#include "broker/QBNet.h"
#include "foundation/QBFn.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/StdCtrls.h"

namespace zelt {

// Builds only the controls and the two empty lists that receive the server's replies. Setup must
// run before the dialog is shown, as it supplies the texts, the notes and the starting state of
// the buttons.
TfrmNotificationProcessor::TfrmNotificationProcessor(rtl::TComponent* AOwner)
    : ui::TForm(AOwner),
      fNoteDescription(std::make_unique<rtl::TStringList>()),
      fNoteList(std::make_unique<rtl::TStringList>()) {
    SetName("frmNotificationProcessor");
    SetCaption("ZELT Notification Processor");
    SetBorderStyle(ui::bsDialog);
    SetPosition(ui::poMainFormCenter);
    Font()->Assign(MainFont());
    SetClientSize(500, 400);

    stxtNotificationName = ui::Place<ui::TStaticText>(this, this, "stxtNotificationName",
        8, 8, 484, 17);

    memNotificationSpecifications = ui::Place<ui::TMemo>(this, this, "memNotificationSpecifications",
                         8, 28, 484, 130);
    memNotificationSpecifications->SetReadOnly(true);
    memNotificationSpecifications->SetScrollBars(ui::ssVertical);

    rbtnNewNote = ui::Place<ui::TRadioButton>(this, this, "rbtnNewNote", 8, 168, 484, 17);
    rbtnNewNote->SetCaption("Create New Note");

    rbtnAddendOneOfTheFollowing = ui::Place<ui::TRadioButton>(this, this, "rbtnAddendOneOfTheFollowing",
                         8, 192, 484, 17);
    rbtnAddendOneOfTheFollowing->SetCaption("Addend one of the following notes");

    lbxCurrentNotesAvailable = ui::Place<ui::TListBox>(this, this, "lbxCurrentNotesAvailable",
                         24, 214, 468, 142);

    btnOK = ui::Place<ui::TButton>(this, this, "btnOK", 336, 366, 75, 25);
    btnOK->SetCaption("&OK");
    // The modal result ends ShowModal, but btnOKClick still runs before ShowModal returns, so the
    // chosen action is recorded by the time Execute reads it.
    btnOK->SetModalResult(ui::mrOk);
    btnOK->SetDefault(true);

    btnCancel = ui::Place<ui::TButton>(this, this, "btnCancel", 417, 366, 75, 25);
    btnCancel->SetCaption("&Cancel");
    // Cancel needs no click handler: Execute turns any result other than mrOk into naCancel.
    btnCancel->SetModalResult(ui::mrCancel);
    btnCancel->SetCancel(true);

    // All three share one handler because whether OK is allowed depends on them together.
    for (ui::TControl* control :
         std::initializer_list<ui::TControl*>{rbtnNewNote, rbtnAddendOneOfTheFollowing, lbxCurrentNotesAvailable})
        control->OnClick = [this](rtl::TObject* Sender) { ControlClick(Sender); };
    btnOK->OnClick = [this](rtl::TObject* Sender) { btnOKClick(Sender); };
}

TfrmNotificationProcessor::~TfrmNotificationProcessor() {
    // the rows point at the notes; they go first
    if (lbxCurrentNotesAvailable) lbxCurrentNotesAvailable->Clear();
}

TAvailableNote* TfrmNotificationProcessor::NoteAt(int Index) const {
    // Also covers -1, the index when no row is selected. The note returned still belongs to
    // FNotes.
    if (Index < 0 || Index >= lbxCurrentNotesAvailable->Items()->Count()) return nullptr;
    return static_cast<TAvailableNote*>(lbxCurrentNotesAvailable->Items()->Objects(Index));
}

void TfrmNotificationProcessor::Setup(rtl::TStringList* aParams) {
    // Keeps the caller's own list and not a copy, because btnOKClick writes the chosen note back
    // into it. The list must outlive the dialog.
    fParams = aParams;
    fAlert = aParams->Values("ALERT");
    // A missing or non-numeric number becomes -1 here, for the note title and for each note below.
    fNotificationIEN = rtl::StrToIntDef(aParams->Values("NOTIFICATION IEN"), -1);
    fNotificationName = aParams->Values("NOTIFICATION NAME");
    fNoteTitle = aParams->Values("NOTE TITLE");
    fNoteTitleIEN = rtl::StrToIntDef(aParams->Values("NOTE TITLE IEN"), -1);
    // Only the exact text "1" allows addenda; a missing value counts as no.
    fNoteAllowAddendum = aParams->Values("ALLOW ADDENDUM") == "1";
    fDFN = aParams->Values("DFN");
    tCallV(fNoteDescription.get(), "QBB3UTL GET DESCRIPTION", {fAlert});

    // The rows hold plain pointers to the notes, so they are emptied before FNotes destroys what
    // they point at.
    lbxCurrentNotesAvailable->Clear();
    FNotes.clear();
    if (fNoteAllowAddendum) {
        tCallV(fNoteList.get(), "QBB3UTL GET EXISTING NOTES", {fNoteTitleIEN, fDFN});
        // A reply of three lines therefore gives two notes.
        for (int i = 1; i < fNoteList->Count(); ++i) {   // the first line is not a note
            const std::string& line = (*fNoteList)[i];
            auto note = std::make_unique<TAvailableNote>();
            // A line "45^Progress^Jan 5" becomes note 45 with the row text "Progress Jan 5".
            note->FIEN = rtl::StrToIntDef(Piece(line, '^', 1), -1);
            note->FTitle = Piece(line, '^', 2);
            note->FDate = Piece(line, '^', 3);
            // The pointer is taken before the move empties note. It stays valid afterwards, since
            // moving a unique_ptr, even when the vector grows, leaves the note itself in place.
            lbxCurrentNotesAvailable->AddItem(note->FTitle + " " + note->FDate, note.get());
            FNotes.push_back(std::move(note));
        }
        // With no notes the choice is disabled and its caption says so; two notes read "2 Notes
        // available to addend".
        const int count = lbxCurrentNotesAvailable->Items()->Count();
        rbtnAddendOneOfTheFollowing->SetCaption(count == 0 ? std::string("No notes available to addend")
                                                           : rtl::Format("%d Notes available to addend", {count}));
        rbtnAddendOneOfTheFollowing->SetEnabled(count > 0);
        lbxCurrentNotesAvailable->SetEnabled(false);
    } else {
        rbtnAddendOneOfTheFollowing->SetCaption("Addendums not allowed for this notification");
        rbtnAddendOneOfTheFollowing->SetEnabled(false);
        lbxCurrentNotesAvailable->SetEnabled(false);
    }
    stxtNotificationName->SetCaption(rtl::Format("Notification - %s", {fNotificationName}));
    rbtnNewNote->SetCaption(rtl::Format("Create New Note [Title: %s]", {fNoteTitle}));
    rbtnNewNote->SetChecked(true);
    memNotificationSpecifications->Lines()->Assign(fNoteDescription.get());
    lbxCurrentNotesAvailable->SetItemIndex(-1);
    // Called directly so that the list and OK match the starting choice without relying on the
    // lines above to raise a click.
    ControlClick(nullptr);
}

// Sets the state of list and OK from the current choice. Choosing the addendum enables the list
// but disables OK while the index is -1; clicking the first row makes it 0 and enables OK. Going
// back to a new note drops the selection, so returning to the addendum requires a fresh pick.
void TfrmNotificationProcessor::ControlClick(rtl::TObject*) {
    const bool addend = rbtnAddendOneOfTheFollowing->Checked();
    lbxCurrentNotesAvailable->SetEnabled(addend);
    if (!addend) lbxCurrentNotesAvailable->SetItemIndex(-1);
    if (fNoteAllowAddendum && addend)
        btnOK->SetEnabled(lbxCurrentNotesAvailable->ItemIndex() >= 0);
    else
        btnOK->SetEnabled(rbtnNewNote->Checked());
}

void TfrmNotificationProcessor::btnOKClick(rtl::TObject*) {
    if (rbtnNewNote->Checked()) {
        fNotificationAction = naNewNote;
    } else if (rbtnAddendOneOfTheFollowing->Checked()) {
        fNotificationAction = naAddendum;
        fNoteIndex = lbxCurrentNotesAvailable->ItemIndex();
        // The caller's list changes only for an addendum with a valid row; a new note leaves it as
        // it was passed in.
        if (TAvailableNote* note = NoteAt(fNoteIndex)) {
            fParams->SetValues("ADDEND NOTE IEN", std::to_string(note->FIEN));
            fParams->SetValues("ADDEND NOTE TITLE", note->FTitle);
        }
    } else {
        fNotificationAction = naCancel;
    }
}

TNotificationAction TfrmNotificationProcessor::Execute(rtl::TStringList* aParams) {
    auto form = rtl::CreateUnique<TfrmNotificationProcessor>(nullptr);
    form->Setup(aParams);
    // On any other result the action is not looked at. On OK it is read while the form still
    // exists, and the caller finds the note to addend in aParams.
    if (form->ShowModal() != ui::mrOk) return naCancel;
    return form->NotificationAction();
}

}  // namespace zelt
