// The field editor's editing rules, New, Copy, Delete, Preview, saving and closing, and the text
// menu of its boxes.
#include <algorithm>

#include "documents/uSpell.h"
#include "foundation/QBFn.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "templates/editor/fTemplateFieldEditor.h"
#include "templates/editor/fTemplateFields.h"
#include "templates/fields/fTemplateDialog.h"
#include "templates/fields/uTemplateFields.h"
#include "templates/rTemplates.h"

namespace zelt {

namespace {

const std::string CRLF = "\r\n";

// Action opens a sentence in the middle of the text, so it is passed capitalised: "Deleting" gives
// "Deleting this template field will cause any boilerplates...". The text ends without a line
// break, and callers append their own question or advice.
std::string SavedFieldWarning(const std::string& Action) {
    return "*** WARNING ***" + CRLF + CRLF +
           "This template field has been saved, and may have been used in one or more" + CRLF +
           "boilerplates.  Boilerplates can be found in templates, titles, reasons for request" + CRLF +
           "and reminder dialogs.  " + Action + " this template field will cause any boilerplates" + CRLF +
           "that use it to no longer function correctly.";
}

}  // namespace

// Shared by the numeric change handlers. FEnsuring covers the tidying of the box and FUpdating the
// move of the up-down; the numeric handlers return at once while either flag is up, so one
// keystroke is handled once.
int TfrmTemplateFieldEditor::UDValue(TCaptionEdit* Edit, ui::TUpDown* UpDown) {
    {
        // the box may be rewritten, which comes back here as a change
        const bool was = FEnsuring;
        FEnsuring = true;
        // Restores the earlier value instead of plain false, so a call made while the flag is
        // already up does not drop the outer guard.
        const rtl::TScopeExit back([this, was] { FEnsuring = was; });
        EnsureText(Edit, UpDown);
    }
    // Starts from the up-down's own position; the box's number replaces it when the text converts.
    int value = UpDown->Position();
    if (rtl::TryStrToInt(Edit->Text(), value) && value != UpDown->Position()) {
        const bool was = FUpdating;
        FUpdating = true;
        const rtl::TScopeExit back([this, was] { FUpdating = was; });
        UpDown->SetPosition(value);
    }
    return value;
}

// Runs on each edit of the name. A saved field asks for confirmation while NameChanged is still
// false, so once a rename is accepted and stored, further typing goes through without asking
// again.
void TfrmTemplateFieldEditor::edtNameChange(rtl::TObject*) {
    if (FUpdating || !FFld) return;
    if (!FFld->NewField() && !FFld->NameChanged()) {
        const std::string text = SavedFieldWarning("Renaming") + CRLF + CRLF +
                                 "Are you sure you want to rename the " + FFld->FldName() + " template field?";
        if (InfoBox(text, "Warning", ui::MB_YESNO | ui::MB_ICONWARNING) != ui::IDYES) {
            // A refused rename puts the stored name back in the box and leaves the field and
            // FChangesPending untouched.
            SetNameText(FFld->FldName());
            return;
        }
        InfoBox("Template field will be renamed when OK or Apply is pressed.", "Information",
                ui::MB_OK | ui::MB_ICONINFORMATION);
    }
    FFld->SetFldName(edtName->Text());
    // Shows the name as the field holds it, which need not be exactly what was typed.
    SetNameText(FFld->FldName());
    FChangesPending = true;
    const int index = cbxObjs->ItemIndex();
    // A new field's line in the list is written here by hand as "id^name", so it follows the
    // typing. A saved field's line keeps its old name until the list is loaded again.
    if (FFld->NewField() && index >= 0) cbxObjs->Items()->SetStrings(index, FFld->ID() + "^" + FFld->FldName());
}

// Checks the name when focus leaves the box, not at each keystroke, since a half-typed name may
// clash for a moment. On a problem the focus goes back to the box.
void TfrmTemplateFieldEditor::edtNameExit(rtl::TObject*) {
    if (FDestroying || !FFld) return;
    ui::TWinControl* going = ActiveControl();
    // Leaving for Cancel or Delete skips the check: the field is about to be dropped, and a bad
    // name must not block the way out.
    if (going == btnCancel || going == btnDelete) return;
    bool problem = false;
    const std::string name = FFld->FldName();
    // Deleted names stay taken until the deletions have been sent. The comparison ignores case, so
    // "Weight" clashes with a deleted "WEIGHT".
    for (int i = 0; i < FDeleted->Count() && !problem; ++i)
        if (rtl::SameText(Piece((*FDeleted)[i], '^', 2), name)) problem = true;
    if (problem)
        InfoBox("Template field can not be named the same as a deleted" + CRLF + "field until OK or Apply has been pressed.",
                "", ui::MB_OK);
    else
        problem = TemplateFieldNameProblem(FFld);
    if (problem && edtName->CanFocus()) edtName->SetFocus();
}

// The position in the combo box is cast straight to TTemplateFieldType, so the order of its lines
// must match the order of the enum.
void TfrmTemplateFieldEditor::cbxTypeChange(rtl::TObject*) {
    if (FUpdating || !FFld) return;
    int index = cbxType->ItemIndex();
    // With no line selected the first one is taken. The flag is up while the index is set, so that
    // this handler does not start again from inside itself.
    if (index < 0) {
        const bool was = FUpdating;
        FUpdating = true;
        const rtl::TScopeExit back([this, was] { FUpdating = was; });
        cbxType->SetItemIndex(0);
        index = 0;
    }
    FFld->SetFldType(static_cast<TTemplateFieldType>(index));
    EnableButtons();
    UpdateControls();
}

// Keeps the length and the text length of a field consistent: raising the length pulls the text
// length up with it, while edtTextLenChange works the other way and pulls the length down.
void TfrmTemplateFieldEditor::edtLenChange(rtl::TObject*) {
    if (FUpdating || FEnsuring || !FFld || !edtLen->Enabled()) return;
    FFld->SetMaxLen(UDValue(edtLen, udLen));
    if (edtDefault->Visible()) {
        edtDefault->SetMaxLength(FFld->MaxLen());
        const std::string cut = rtl::Utf8Left(edtDefault->Text(), FFld->MaxLen());
        // FUpdating is not raised here, so the change handler of the box can store the shortened
        // default in the field.
        if (cut != edtDefault->Text()) edtDefault->SetText(cut);
    }
    const TTemplateFieldType type = FFld->FldType();
    // In an edit box the text length may not be below the length: with length 20 and text length
    // 30, entering 50 makes both 50. A combo box follows the same rule only when its text length
    // is above 0; a 0 there is left alone.
    if ((type == TTemplateFieldType::dftEditBox || (type == TTemplateFieldType::dftComboBox && FFld->TextLen() > 0)) &&
        FFld->TextLen() < FFld->MaxLen()) {
        FFld->SetTextLen(FFld->MaxLen());
        ShowNumber(edtTextLen, udTextLen, FFld->TextLen());
    }
    // The setter may have kept another value than the one asked for; the box then shows what the
    // field really holds.
    if (FFld->MaxLen() != udLen->Position()) ShowNumber(edtLen, udLen, FFld->MaxLen());
}

void TfrmTemplateFieldEditor::edtTextLenChange(rtl::TObject*) {
    if (FUpdating || FEnsuring || !FFld || !edtTextLen->Enabled()) return;
    FFld->SetTextLen(UDValue(edtTextLen, udTextLen));
    // The reverse of the rule in edtLenChange, for edit boxes: with length 20 and text length 40,
    // entering 10 as text length brings the length down to 10.
    if (FFld->FldType() == TTemplateFieldType::dftEditBox && FFld->MaxLen() > FFld->TextLen()) {
        // an edit box is at least one character wide
        FFld->SetMaxLen(std::max(udLen->Min(), FFld->TextLen()));
        ShowNumber(edtLen, udLen, FFld->MaxLen());
    }
    if (FFld->TextLen() != udTextLen->Position()) ShowNumber(edtTextLen, udTextLen, FFld->TextLen());
}

// Serves both the plain default box and the date default box; Sender tells which one to read. The
// type check keeps text from being stored as the default of a type that does not use these boxes.
void TfrmTemplateFieldEditor::edtDefaultChange(rtl::TObject* Sender) {
    if (FUpdating || !FFld) return;
    const TTemplateFieldType type = FFld->FldType();
    if (type != TTemplateFieldType::dftEditBox && type != TTemplateFieldType::dftDate &&
        type != TTemplateFieldType::dftHyperlink)
        return;
    auto* box = Sender == edtDateDef ? edtDateDef : edtDefault;
    FFld->SetEditDefault(box->Text());
}

// The default and the item list depend on each other, so a change to either ends in SyncItems.
void TfrmTemplateFieldEditor::cbxDefaultChange(rtl::TObject*) {
    if (FUpdating || !FFld) return;
    FFld->SetItemDefault(cbxDefault->Text());
    SyncItems(true);
}

void TfrmTemplateFieldEditor::reItemsChange(rtl::TObject*) {
    if (FUpdating || !FFld) return;
    FFld->SetItems(reItems->Text());
    SyncItems(true);
}

// The caret counts from 0 and the labels from 1: a caret at X 0, Y 2 shows "Line: 3" and "Col: 1".
// Nothing is done while the line label is hidden.
void TfrmTemplateFieldEditor::reItemsSelectionChange(rtl::TObject*) {
    if (!lblLine->Visible()) return;
    const ui::TPoint caret = reItems->CaretPos();
    lblLine->SetCaption("Line: " + std::to_string(caret.Y + 1));
    lblCol->SetCaption("Col: " + std::to_string(caret.X + 1));
}

// A typed default wins over the limits and widens them. With minimum 10 and maximum 50, a default
// of 5 lowers the minimum to 5, and a default of 60 raises the maximum to 60.
void TfrmTemplateFieldEditor::edtDefNumChange(rtl::TObject*) {
    if (FUpdating || FEnsuring || !FFld || FFld->FldType() != TTemplateFieldType::dftNumber) return;
    const int value = UDValue(edtDefNum, udDefNum);
    FFld->SetEditDefault(std::to_string(value));
    if (FFld->MinVal() > value) {
        FFld->SetMinVal(value);
        ShowNumber(edtMinVal, udMinVal, FFld->MinVal());
    }
    if (FFld->MaxVal() < value) {
        FFld->SetMaxVal(value);
        ShowNumber(edtMaxVal, udMaxVal, FFld->MaxVal());
    }
}

// A typed limit wins over the default and the opposite limit. With minimum 0, default 50 and
// maximum 100, a minimum of 120 moves the default to 120 and then the maximum to 120.
void TfrmTemplateFieldEditor::edtMinValChange(rtl::TObject*) {
    if (FUpdating || FEnsuring || !FFld || FFld->FldType() != TTemplateFieldType::dftNumber) return;
    const int value = UDValue(edtMinVal, udMinVal);
    FFld->SetMinVal(value);
    if (udDefNum->Position() < FFld->MinVal()) {
        FFld->SetEditDefault(std::to_string(FFld->MinVal()));
        ShowNumber(edtDefNum, udDefNum, FFld->MinVal());
    }
    if (FFld->MaxVal() < FFld->MinVal()) {
        FFld->SetMaxVal(FFld->MinVal());
        ShowNumber(edtMaxVal, udMaxVal, FFld->MaxVal());
    }
}

// Mirror of edtMinValChange: with minimum 20 and default 50, a maximum of 10 takes both the
// default and the minimum down to 10.
void TfrmTemplateFieldEditor::edtMaxValChange(rtl::TObject*) {
    if (FUpdating || FEnsuring || !FFld || FFld->FldType() != TTemplateFieldType::dftNumber) return;
    const int value = UDValue(edtMaxVal, udMaxVal);
    FFld->SetMaxVal(value);
    if (udDefNum->Position() > FFld->MaxVal()) {
        FFld->SetEditDefault(std::to_string(FFld->MaxVal()));
        ShowNumber(edtDefNum, udDefNum, FFld->MaxVal());
    }
    if (FFld->MinVal() > FFld->MaxVal()) {
        FFld->SetMinVal(FFld->MaxVal());
        ShowNumber(edtMinVal, udMinVal, FFld->MinVal());
    }
}

void TfrmTemplateFieldEditor::edtIncChange(rtl::TObject*) {
    if (FUpdating || FEnsuring || !FFld || FFld->FldType() != TTemplateFieldType::dftNumber) return;
    FFld->SetIncrement(UDValue(edtInc, udInc));
}

void TfrmTemplateFieldEditor::cbxDateTypeChange(rtl::TObject*) {
    if (FUpdating || !FFld || FFld->FldType() != TTemplateFieldType::dftDate) return;
    const int index = cbxDateType->ItemIndex();
    FFld->SetDateType(index >= 0 ? static_cast<TTmplFldDateType>(index + 1) : TTmplFldDateType::dtDate);
    const bool was = FUpdating;
    FUpdating = true;
    const rtl::TScopeExit back([this, was] { FUpdating = was; });
    // Writes the stored type back to the combo box, less 1 for the same offset, so that an empty
    // selection or a value the field did not take is replaced by the real one.
    cbxDateType->SetItemIndex(static_cast<int>(FFld->DateType()) - 1);
}

void TfrmTemplateFieldEditor::edtURLChange(rtl::TObject*) {
    if (FUpdating || !FFld || FFld->FldType() != TTemplateFieldType::dftHyperlink) return;
    FFld->SetURL(edtURL->Text());
}

void TfrmTemplateFieldEditor::edtJRTextChange(rtl::TObject*) {
    if (FUpdating || !FFld) return;
    FFld->SetJRText(edtJRText->Text());
}

void TfrmTemplateFieldEditor::edtIndentChange(rtl::TObject*) {
    if (FUpdating || FEnsuring || !FFld) return;
    FFld->SetIndent(UDValue(edtIndent, udIndent));
}

void TfrmTemplateFieldEditor::edtPadChange(rtl::TObject*) {
    if (FUpdating || FEnsuring || !FFld) return;
    FFld->SetPad(UDValue(edtPad, udPad));
}

void TfrmTemplateFieldEditor::reNotesChange(rtl::TObject*) {
    if (FUpdating || !FFld) return;
    // Notes are stored only if the field can be modified.
    if (FFld->CanModify()) FFld->SetNotes(reNotes->Text());
}

void TfrmTemplateFieldEditor::cbActiveClick(rtl::TObject*) {
    if (FUpdating || !FFld) return;
    // A tick in this box means inactive, despite the box's name, so Checked goes to SetInactive
    // without being reversed.
    FFld->SetInactive(cbActive->Checked());
    FChangesPending = true;
    // When the field did not take the new state, the controls are refreshed so that the box does
    // not show something the field does not hold.
    if (cbActive->Checked() != FFld->Inactive()) UpdateControls();
}

void TfrmTemplateFieldEditor::cbRequiredClick(rtl::TObject*) {
    if (FUpdating || !FFld) return;
    FFld->SetRequired(cbRequired->Checked());
    const bool was = FUpdating;
    FUpdating = true;
    const rtl::TScopeExit back([this, was] { FUpdating = was; });
    // Reads the flag back from the field, which may not have accepted the click; FUpdating keeps
    // this correction from being handled as another click.
    cbRequired->SetChecked(FFld->GetRequired());
}

void TfrmTemplateFieldEditor::cbSepLinesClick(rtl::TObject*) {
    if (FUpdating || !FFld) return;
    FFld->SetSepLines(cbSepLines->Checked());
    if (cbSepLines->Checked() != FFld->SepLines()) UpdateControls();
}

void TfrmTemplateFieldEditor::cbExcludeClick(rtl::TObject*) {
    if (FUpdating || !FFld) return;
    // cbExclude and cbSepLines both edit the field's SepLines flag; the controls are refreshed
    // afterwards to agree with it.
    FFld->SetSepLines(cbExclude->Checked());
    UpdateControls();
}

// ---- New, Copy, Delete, Preview

void TfrmTemplateFieldEditor::btnNewClick(rtl::TObject*) {
    // the cache holds every field made and frees them
    TTemplateField* fld = std::make_unique<TTemplateField>(nullptr).release();
    FChangesPending = true;
    // An empty short list first gets its divider. Each insertion goes to the top, so the order
    // ends as new field, separator, blank row, and later new fields go above the divider that is
    // already there.
    if (cbxObjs->ShortCount() == 0) {
        cbxObjs->Items()->Insert(0, LLS_BLANK_ROW);
        cbxObjs->Items()->Insert(0, LLS_SEPARATOR);
    }
    // The copy is made before the list line is built, so that the line carries the name the field
    // has after Assign.
    if (CopyFld) fld->Assign(CopyFld);
    cbxObjs->Items()->Insert(0, fld->ID() + "^" + fld->FldName());
    cbxObjs->SetItemIndex(0);
    // The new field is made current here, before the buttons and controls are refreshed, because
    // both work from FFld.
    FFld = fld;
    EnableButtons();
    UpdateControls();
    if (edtName->CanFocus()) edtName->SetFocus();
}

// A copy is a New with CopyFld set. The scope exit clears it even if btnNewClick throws; otherwise
// the next New would make a copy too.
void TfrmTemplateFieldEditor::btnCopyClick(rtl::TObject* Sender) {
    if (!FFld) return;
    CopyFld = FFld;
    const rtl::TScopeExit clear([this] { CopyFld = nullptr; });
    btnNewClick(Sender);
}

// Drops the divider once no new field stands above it: the separator is then the top line and the
// short list holds at most the separator and the blank row. The blank row moves to the top when
// the separator goes, so it is tested at index 0 again.
void TfrmTemplateFieldEditor::RemoveShortListSeparator() {
    if (cbxObjs->Items()->Count() > 0 && cbxObjs->Items()->Strings(0) == LLS_SEPARATOR && cbxObjs->ShortCount() <= 2) {
        cbxObjs->Items()->Delete(0);
        if (cbxObjs->Items()->Count() > 0 && cbxObjs->Items()->Strings(0) == LLS_BLANK_ROW) cbxObjs->Items()->Delete(0);
    }
}

// A new field is dropped without asking, along with its line in the short list. A saved one needs
// confirmation and, if it can be modified, is queued in FDeleted for SaveChanges to send.
void TfrmTemplateFieldEditor::btnDeleteClick(rtl::TObject*) {
    if (!FFld) return;
    if (!FFld->NewField()) {
        const bool active = !FFld->Inactive();
        std::string text = SavedFieldWarning("Deleting");
        if (active)
            text += "  Rather than deleting, you may want" + CRLF +
                    "to inactivate this template field instead.  You may inactivate this template by" + CRLF +
                    "pressing the Ignore button now.";
        text += CRLF + CRLF + "Are you sure you want to delete the " + FFld->FldName() + " template field?";
        // The Ignore button, which inactivates the field instead, is offered only while the field
        // is still active.
        const ui::TModalResult answer =
            ui::MessageDlg(text, ui::mtWarning, ui::mbYes | ui::mbNo | (active ? ui::mbIgnore : 0u));
        if (answer == ui::mrIgnore) {
            // Ticking the box leaves the work to cbActiveClick, which stores the state and marks
            // the change as pending.
            cbActive->SetChecked(true);
            return;
        }
        if (answer != ui::mrYes) return;
    }
    TTemplateField* gone = FFld;
    if (gone->NewField()) {
        for (int i = 0; i < cbxObjs->ShortCount(); ++i)
            if (Piece(cbxObjs->Items()->Strings(i), '^', 1) == gone->ID()) {
                cbxObjs->Items()->Delete(i);
                break;
            }
        RemoveShortListSeparator();
    } else if (gone->CanModify()) {
        // Kept as "id^name": the id is used to delete or unlock the field, the name to report a
        // refusal and to block reuse in edtNameExit.
        FDeleted->Add(gone->ID() + "^" + gone->FldName());
        cbxObjs->SetItemIndex(-1);
    }
    // the field leaves the cache; one locked elsewhere comes back from the host with the list
    FFld = nullptr;
    delete gone;
    UpdateControls();
    EnableButtons();
    cbxObjs->InitLongList("");
    FChangesPending = true;
}

// Builds a one-field boilerplate, the field's name between the begin and end signatures, and runs
// it through the ordinary boilerplate check. A field of unknown type has nothing to show.
void TfrmTemplateFieldEditor::btnPreviewClick(rtl::TObject*) {
    if (!FFld || FFld->FldType() == TTemplateFieldType::dftUnknown) return;
    const std::string name = FFld->FldName();
    std::string text = TemplateFieldBeginSignature + name + TemplateFieldEndSignature;
    CheckBoilerplate4Fields(text, "Preview Template Field: " + name, true);
}

// ---- Saving and closing

void TfrmTemplateFieldEditor::ForgetModifiedSelection() {
    if (FFld && FFld->Modified()) FFld = nullptr;
    if (CopyFld && CopyFld->Modified()) CopyFld = nullptr;
}

// Gives back the host locks of the queued deletions before the queue is emptied, since their ids
// are known only from it. Nothing is sent for deletion.
void TfrmTemplateFieldEditor::DiscardChanges() {
    for (int i = 0; i < FDeleted->Count(); ++i) UnlockTemplateField(Piece((*FDeleted)[i], '^', 1));
    FDeleted->Clear();
    ForgetModifiedSelection();
    ClearModifiedTemplateFields();
}

// A refused deletion makes the result false even if all saves succeed. Refused fields are unlocked
// and leave the queue with the rest, so calling this again does not retry them.
bool TfrmTemplateFieldEditor::SaveChanges() {
    std::string refused;
    for (int i = 0; i < FDeleted->Count(); ++i) {
        const std::string line = (*FDeleted)[i];
        const std::string reason = DeleteTemplateField(Piece(line, '^', 1));
        if (!reason.empty()) {
            refused += CRLF + Piece(line, '^', 2) + ": " + reason;
            UnlockTemplateField(Piece(line, '^', 1));
        }
    }
    FDeleted->Clear();
    bool result = true;
    if (!refused.empty()) {
        // a refused deletion must not pass for a done one: the field is still on the host
        InfoBox("These Template Fields could not be deleted:" + refused, "Error", ui::MB_OK | ui::MB_ICONERROR);
        result = false;
    }
    // Saving comes after the deletions, so a name freed by a deletion is no longer in use on the
    // host when the saves are sent.
    const std::string errors = SaveTemplateFieldErrors();
    if (!errors.empty()) {
        if (InfoBox(errors + CRLF + CRLF + "Cancel changes to these Template Fields?", "Confirmation",
                    ui::MB_YESNO | ui::MB_ICONQUESTION) == ui::IDYES) {
            // the discarded fields are freed: none of them may stay selected
            ForgetModifiedSelection();
            ClearModifiedTemplateFields();
        } else {
            // The user keeps the failed fields: they stay modified, and the false result tells
            // callers that something is still unsaved.
            result = false;
        }
    }
    // Set even when some of the work failed, because other changes may have reached the host and
    // the lists of fields would then be out of date.
    if (FChangesPending) FReloadChanges = true;
    return result;
}

void TfrmTemplateFieldEditor::PruneNewFieldLines() {
    const auto& cache = TemplateFieldCache();
    // Goes from the bottom up, so that deleting a line does not shift the ones still to be looked
    // at.
    for (int i = cbxObjs->ShortCount() - 1; i >= 0; --i) {
        const std::string line = cbxObjs->Items()->Strings(i);
        if (line == LLS_SEPARATOR || line == LLS_BLANK_ROW) continue;
        const std::string id = Piece(line, '^', 1);
        // A field that has been saved is no longer new, so its line is dropped here too; it is
        // then found in the long list.
        const bool kept = std::any_of(cache.begin(), cache.end(),
                                      [&id](TTemplateField* f) { return f->NewField() && f->ID() == id; });
        if (!kept) cbxObjs->Items()->Delete(i);
    }
    RemoveShortListSeparator();
}

void TfrmTemplateFieldEditor::btnOKClick(rtl::TObject*) {
    SaveChanges();
    // a modal window closes on its result (asking whether unsaved fields should be saved)
    SetModalResult(ui::mrOk);
    if (!Modal()) Close();
}

void TfrmTemplateFieldEditor::btnApplyClick(rtl::TObject*) {
    // taken before saving: discarding the failed saves frees their fields
    const std::string name = FFld ? FFld->FldName() : "";
    SaveChanges();
    // Read after saving, because SaveChanges clears FFld when the selected field is among those
    // discarded.
    const std::string id = FFld ? FFld->ID() : "";
    // The list is rebuilt with nothing selected, and cbxObjsChange at the end picks up the field
    // from the line chosen below.
    FFld = nullptr;
    PruneNewFieldLines();
    cbxObjs->InitLongList(name);
    int index = id.empty() ? -1 : cbxObjs->SelectByID(id);
    // A field that is no longer listed, or no field at all, leaves the selection on the first
    // line.
    if (index < 0 && cbxObjs->Items()->Count() > 0) cbxObjs->SetItemIndex(0);
    cbxObjsChange(cbxObjs);
}

void TfrmTemplateFieldEditor::btnCancelClick(rtl::TObject*) {
    // Discarding first leaves nothing modified or queued, so FormCloseQuery lets the window close
    // without asking about changes.
    DiscardChanges();
    SetModalResult(ui::mrCancel);
    if (!Modal()) Close();
}

void TfrmTemplateFieldEditor::EscapePressed(ui::Word& Key) {
    // the rich edits take Escape as a move to the previous control
    ui::TWinControl* active = ActiveControl();
    if (active == reItems || active == reNotes) return;
    // With a list dropped down, Escape is left to the combo box.
    for (TQBComboBox* combo : {cbxType, cbxDateType, cbxDefault})
        if (combo->DroppedDown()) return;
    // Without changes the key is passed on untouched and has its usual cancelling effect.
    if (!AnyTemplateFieldsModified() && FDeleted->Count() == 0) return;
    // a key pressed by mistake must not throw the changes away unasked
    Key = 0;
    switch (InfoBox("Save Changes?", "Confirmation", ui::MB_YESNOCANCEL | ui::MB_ICONQUESTION)) {
        case ui::IDYES:
            // The window stays open when something could not be saved, so the user can correct it.
            if (!SaveChanges()) return;
            SetModalResult(ui::mrOk);
            if (!Modal()) Close();
            break;
        case ui::IDNO:
            btnCancelClick(btnCancel);
            break;
        default:
            break;
    }
}

void TfrmTemplateFieldEditor::FormCloseQuery(rtl::TObject*, bool& CanClose) {
    CanClose = true;
    // deletions not sent yet are changes too
    if (!AnyTemplateFieldsModified() && FDeleted->Count() == 0) return;
    switch (InfoBox("Save Changes?", "Confirmation", ui::MB_YESNOCANCEL | ui::MB_ICONQUESTION)) {
        case ui::IDYES:
            // A failed save keeps the window open.
            CanClose = SaveChanges();
            break;
        case ui::IDNO:
            // the edits must not stay in the session's fields, nor their locks on the host
            DiscardChanges();
            break;
        default:
            // Cancel, or any answer other than Yes and No, keeps both the window and the changes.
            CanClose = false;
            break;
    }
}

// ---- The text menu, and the keys of the rich edits

bool TfrmTemplateFieldEditor::IsTextBox(rtl::TObject* Sender) const {
    return Sender == edtName || Sender == edtJRText || Sender == edtDefault || Sender == edtDateDef ||
           Sender == edtURL || Sender == reItems || Sender == reNotes;
}

// The box the menu was opened on comes first, since a right click need not move the focus;
// otherwise the last box entered is used.
ui::TCustomEdit* TfrmTemplateFieldEditor::MenuBox() const {
    rtl::TComponent* on = popText->PopupComponent();
    if (on && IsTextBox(on)) return dynamic_cast<ui::TCustomEdit*>(on);
    return FTextBox;
}

void TfrmTemplateFieldEditor::TextEnter(rtl::TObject* Sender) {
    if (FDestroying || !IsTextBox(Sender)) return;
    FTextBox = dynamic_cast<ui::TCustomEdit*>(Sender);
    if (!FFieldWindow) return;
    const bool fieldBox = Sender == reItems || Sender == edtDefault;
    // Only the items box and the default box accept inserted fields. Entering another text box
    // leaves the field window's target as it was but disables its Insert button.
    if (fieldBox) FFieldWindow->Setre(FTextBox);
    FFieldWindow->btnInsert->SetEnabled(fieldBox && FFieldWindow->InsertAllowed());
}

void TfrmTemplateFieldEditor::TextExit(rtl::TObject* Sender) {
    if (FDestroying) return;
    if (FFieldWindow && (Sender == reItems || Sender == edtDefault)) FFieldWindow->btnInsert->SetEnabled(false);
}

void TfrmTemplateFieldEditor::popTextPopup(rtl::TObject*) {
    ui::TCustomEdit* box = MenuBox();
    auto* rich = dynamic_cast<ui::TCustomRichEdit*>(box);
    mnuGrammar->SetVisible(rich != nullptr);
    mnuSpelling->SetVisible(rich != nullptr);
    if (!box) {
        for (ui::TMenuItem* mi : {mnuUndo, mnuCut, mnuCopyText, mnuPaste, mnuSelectAll, mnuGrammar, mnuSpelling,
                                  mnuInsertField})
            mi->SetEnabled(false);
        return;
    }
    const bool readOnly = box->ReadOnly();
    // A rich edit counts as holding text when it has at least one line; a plain edit when its text
    // is not empty.
    const bool holdsText = rich ? rich->Lines()->Count() > 0 : !box->Text().empty();
    mnuUndo->SetEnabled(!readOnly && box->CanUndo());
    mnuSelectAll->SetEnabled(holdsText);
    mnuCopyText->SetEnabled(holdsText && box->SelLength() > 0);
    mnuPaste->SetEnabled(!readOnly && ui::ClipboardHasText());
    mnuCut->SetEnabled(!readOnly && holdsText && box->SelLength() > 0);
    // Insert Field is off while the field window is already showing, and for boxes other than the
    // items and the default.
    mnuInsertField->SetEnabled(!readOnly && !(FFieldWindow && FFieldWindow->Visible()) &&
                               (box == reItems || box == edtDefault));
    const bool spell = rich && holdsText && !readOnly && SpellCheckAvailable();
    mnuGrammar->SetEnabled(spell);
    mnuSpelling->SetEnabled(spell);
}

void TfrmTemplateFieldEditor::mnuInsertFieldClick(rtl::TObject*) {
    ui::TCustomEdit* box = MenuBox();
    if (!box) return;
    if (ActiveControl() != box && box->CanFocus()) {
        SetActiveControl(box);
        box->SetSelStart(box->SelLength());
    }
    // The field window is created at the first use and kept for later ones. FreeNotification makes
    // its destruction reach Notification, as FFieldWindow is a plain pointer.
    if (!FFieldWindow) {
        FFieldWindow = rtl::Create<TfrmTemplateFields>(this);
        FFieldWindow->FreeNotification(this);
        FFieldWindow->Font()->Assign(Font());
    }
    FFieldWindow->Setre(box);
    FFieldWindow->btnInsert->SetEnabled((box == reItems || box == edtDefault) && FFieldWindow->InsertAllowed());
    FFieldWindow->Show();
}

// Tab alone is left to the rich edit, so the keyboard needs other ways out: Shift+Tab or Escape
// goes to the previous control, Ctrl+Tab to the next. Ctrl+Shift+Tab matches neither case and
// passes through.
void TfrmTemplateFieldEditor::RichEditKeyDown(rtl::TObject* Sender, ui::Word& Key, ui::TShiftState Shift) {
    auto* box = dynamic_cast<ui::TWinControl*>(Sender);
    if (!box) return;
    const bool shiftTab = Key == ui::VK_TAB && (Shift & ui::ssShift) && !(Shift & ui::ssCtrl);
    const bool ctrlTab = Key == ui::VK_TAB && (Shift & ui::ssCtrl) && !(Shift & ui::ssShift);
    if (shiftTab || Key == ui::VK_ESCAPE) {
        SelectNext(box, false, true);
        // Clearing the key stops the rich edit from acting on it as well.
        Key = 0;
    } else if (ctrlTab) {
        SelectNext(box, true, true);
        Key = 0;
    }
}

}  // namespace zelt
