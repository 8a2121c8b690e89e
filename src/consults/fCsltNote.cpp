// The note selection dialog.
#include "consults/fCsltNote.h"

#include "consults/fConsultAct.h"
#include "consults/uConsults.h"
#include "controls/QBCtrls.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "session/uCore.h"

namespace zelt {

using ui::Place;

TfrmCsltNote::TfrmCsltNote(rtl::TComponent* AOwner) : TfrmBase508Form(AOwner) {
    SetName("frmCsltNote");
    SetBorderStyle(ui::bsDialog);
    SetPosition(ui::poScreenCenter);
    SetClientSize(420, 110);
    lblAction = Place<ui::TLabel>(this, this, "lblAction", 8, 8, 404, 16);
    lblAction->SetCaption("Select a note for this action:");
    cboCsltNote = Place<TQBComboBox>(this, this, "cboCsltNote", 8, 28, 404, 21);
    cboCsltNote->SetStyle(qbcsDropDown);
    cboCsltNote->SetPieces("2,3");
    cboCsltNote->SetCaption("Select a note for this action");
    lblAction->SetFocusControl(cboCsltNote);
    cmdOK = Place<ui::TButton>(this, this, "cmdOK", 256, 74, 75, 25);
    cmdOK->SetCaption("OK");
    cmdOK->SetDefault(true);
    cmdOK->OnClick = [this](rtl::TObject*) { cmdOKClick(); };
    cmdCancel = Place<ui::TButton>(this, this, "cmdCancel", 337, 74, 75, 25);
    cmdCancel->SetCaption("Cancel");
    cmdCancel->SetCancel(true);
    cmdCancel->OnClick = [this](rtl::TObject*) { cmdCancelClick(); };
}

// The same text goes to the label and to the combo box's own caption, so the two always name the
// same prompt.
void TfrmCsltNote::SetLabel(const std::string& Text) {
    lblAction->SetCaption(Text);
    cboCsltNote->SetCaption(Text);
}

void TfrmCsltNote::cmdOKClick() {
    // Zero is refused but negative numbers are not, because the new-note rows carry -30 or -20 and
    // must pass. A refusal leaves the dialog open and FNoteIEN as it was.
    if (cboCsltNote->ItemIndex() < 0 || cboCsltNote->ItemIEN() == 0) {
        InfoBox("Select a document or press Cancel.", "No Document Selected", ui::MB_OK | ui::MB_ICONWARNING);
        return;
    }
    FChanged = true;
    FNoteIEN = cboCsltNote->ItemID();
    Close();
}

void TfrmCsltNote::cmdCancelClick() {
    FChanged = false;
    FNoteIEN = "-1";
    Close();
}

void SelectNoteForProcessing(int FontSize, int ActionType, const rtl::TStrings& NoteList, int CPStatus,
                             int64_t& NoteIEN) {
    const bool complete = ActionType == 6;
    const bool procedure = ActionType == 11 && (CPStatus == 1 || CPStatus == 4);
    const bool interpret = ActionType == 11 && CPStatus == 3;
    // The early return below relies on this default: ActionType 11 with CPStatus 2, for example,
    // matches none of the three cases and answers -1 without a dialog.
    NoteIEN = -1;
    if (!complete && !procedure && !interpret) return;
    const std::string user = User ? std::to_string(User->RUR()) : std::string();
    rtl::TStringList candidates;
    for (int i = 0; i < NoteList.Count(); ++i) {
        const std::string& line = NoteList[i];
        if (IsMedResultID(line) || Piece(line, '^', 7) == "completed") continue;
        const std::string author = Piece(Piece(line, '^', 5), ';', 1);
        // Completing takes only the user's own notes, and a procedure also takes notes whose
        // author is 0. Interpreting ignores the author and drops lines with "%" in piece 13.
        const bool take = complete    ? author == user
                          : procedure ? author == user || author == "0"
                                      : Piece(line, '^', 13) != "%";
        // The note number must come first, since it is read back from piece 1: a line starting
        // "812;X" becomes "812^" and its display text.
        if (take) candidates.Add(Piece(Piece(line, '^', 1), ';', 1) + "^" + MakeConsultNoteDisplayText(line));
    }
    // Interpreting asks nothing: the first candidate in NoteList order is taken, and an empty list
    // leaves -1.
    if (interpret) {
        if (candidates.Count() > 0) NoteIEN = rtl::StrToInt64Def(Piece(candidates[0], '^', 1), -1);
        return;
    }
    const int newNote = complete ? NewConsultNote : NewClinProcNote;
    if (candidates.Count() == 0) {
        NoteIEN = newNote;
        return;
    }
    auto form = rtl::CreateUnique<TfrmCsltNote>(nullptr);
    int w = form->ClientWidth();
    int h = form->ClientHeight();
    ResizeToFont(FontSize, w, h);
    form->SetClientSize(w, h);
    form->SetCaption(ConsultActionCaption(ActionType));
    form->SetLabel("Select incomplete note to continue with:");
    // Added before the candidates, so the new-note row heads the list.
    form->cboCsltNote->Items()->Add(std::to_string(newNote) + "^<Create new note>");
    form->cboCsltNote->Items()->AddStrings(&candidates);
    // Set before showing, so a window closed without OK or Cancel also ends as -1.
    form->FNoteIEN = "-1";
    form->ShowModal();
    NoteIEN = rtl::StrToInt64Def(form->FNoteIEN, -1);
}

}  // namespace zelt
