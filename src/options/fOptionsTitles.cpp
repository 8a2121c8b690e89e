// "Document Titles".
#include "options/fOptionsTitles.h"

#include <memory>

#include "consults/rConsultNotes.h"
#include "controls/QBCtrls.h"
#include "dcsumm/rDCSumm.h"
#include "documents/rDNX.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "options/rOptions.h"
#include "options/uOptions.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/StdCtrls.h"

namespace zelt {

using ui::Place;

namespace {

// Lets the user keep, for one document class at a time, an ordered list of titles and a default
// title. Choosing a class loads both from the host; adding, removing, moving and setting the
// default change only the controls until they are saved. The controls hold the state: the Save
// Changes button is enabled exactly when there are unsaved edits, and the tag of lblDefault is the
// default's IEN, or 0 for none. FLastClass is the class whose titles are on the page, which
// differs from the class box while a switch is being handled. CheckEnable and CheckSelection must
// follow changes of list or selection to keep the buttons right.
constexpr int ProgressNotesClass = 3;
// Compared, like the class above, with the IEN from the class list; the consults and clinical
// procedure classes are asked for at run time instead.
constexpr int DischargeSummaryClass = 244;
constexpr const char* NoDefault = "<no default specified>";

ui::TLabel* AddLabel(ui::TForm* Form, const char* Name, int Left, int Top, int Width, const char* Text) {
    auto* label = Place<ui::TLabel>(Form, Form, Name, Left, Top, Width, 16);
    label->SetCaption(Text);
    return label;
}

// The first row with this IEN, or -1. Titles are matched by IEN and not by text, here and in the
// checks for duplicates.
int IndexOfIEN(const TQBListBox* List, std::int64_t IEN) {
    for (int i = 0; i < List->Items()->Count(); ++i)
        if (List->GetIEN(i) == IEN) return i;
    return -1;
}

}  // namespace

TfrmOptionsTitles::TfrmOptionsTitles(rtl::TComponent* AOwner) : TfrmBase508Form(AOwner) {
    SetName("frmOptionsTitles");
    SetCaption("Document Titles");
    SetBorderStyle(ui::bsDialog);
    SetClientSize(520, 330);
    AddLabel(this, "lblDocumentClass", 8, 8, 200, "Document class:");
    cboDocumentClass = Place<TQBComboBox>(this, this, "cboDocumentClass", 8, 26, 200, 21);
    cboDocumentClass->SetStyle(qbcsDropDown);
    cboDocumentClass->SetSorted(true);
    cboDocumentClass->SetPieces("2");
    cboDocumentClass->SetListItemsOnly(true);
    cboDocumentClass->SetCaption("Document class");
    AddLabel(this, "lblDocumentTitles", 8, 54, 200, "Document titles:");
    cboDocumentTitles = Place<TQBComboBox>(this, this, "cboDocumentTitles", 8, 72, 200, 210);
    cboDocumentTitles->SetStyle(qbcsSimple);
    cboDocumentTitles->SetLongList(true);
    cboDocumentTitles->SetSorted(true);
    cboDocumentTitles->SetPieces("2");
    cboDocumentTitles->SetCaption("Document titles");
    btnAdd = Place<ui::TButton>(this, this, "btnAdd", 216, 110, 60, 25);
    btnAdd->SetCaption("Add");
    btnRemove = Place<ui::TButton>(this, this, "btnRemove", 216, 140, 60, 25);
    btnRemove->SetCaption("Remove");
    AddLabel(this, "lblTitles", 284, 54, 200, "Your list of titles:");
    lstTitles = Place<TQBListBox>(this, this, "lstTitles", 284, 72, 200, 184);
    // Several titles can be moved or removed together. The list isn't set to sorted, unlike the
    // boxes it is filled from, because its order is the user's own and is saved.
    lstTitles->SetMultiSelect(true);
    lstTitles->SetPieces("2");
    lstTitles->SetCaption("Your list of titles");
    btnUp = Place<ui::TButton>(this, this, "btnUp", 490, 110, 24, 25);
    btnUp->SetCaption("^");
    btnDown = Place<ui::TButton>(this, this, "btnDown", 490, 140, 24, 25);
    btnDown->SetCaption("v");
    AddLabel(this, "lblDefaultTitle", 284, 262, 90, "Default title:");
    lblDefault = Place<ui::TStaticText>(this, this, "lblDefault", 374, 262, 140, 16);
    lblDefault->SetCaption(NoDefault);
    btnSetDefault = Place<ui::TButton>(this, this, "btnSetDefault", 284, 282, 110, 25);
    btnSetDefault->SetCaption("Set as Default");
    btnSetDefault->SetEnabled(false);
    btnSaveChanges = Place<ui::TButton>(this, this, "btnSaveChanges", 8, 296, 100, 25);
    btnSaveChanges->SetCaption("Save Changes");
    // Disabled means nothing to save. The class switch and OK both read this state, so it must
    // change only with the edits.
    btnSaveChanges->SetEnabled(false);
    btnOK = Place<ui::TButton>(this, this, "btnOK", 356, 300, 75, 25);
    btnOK->SetCaption("OK");
    btnOK->SetDefault(true);
    btnCancel = Place<ui::TButton>(this, this, "btnCancel", 437, 300, 75, 25);
    btnCancel->SetCaption("Cancel");
    btnCancel->SetCancel(true);
    // Cancel drops the edits still pending, but can't take back what Save Changes or a class
    // switch has already sent.
    btnCancel->SetModalResult(ui::mrCancel);

    cboDocumentClass->OnChange = [this](rtl::TObject*) { cboDocumentClassClick(); };
    cboDocumentTitles->OnNeedData = [this](rtl::TObject*, const std::string& StartFrom, int Direction, int) {
        // The class is read at each request, so the list follows the class box without being wired
        // anew. Synonyms are hidden for all classes but progress notes.
        const int classIEN = ClassIEN(cboDocumentClass->ItemIndex());
        cboDocumentTitles->SetHideSynonyms(classIEN != ProgressNotesClass);
        cboDocumentTitles->ForDataUse(rpcGetTitlesForClass(classIEN, StartFrom, Direction));
    };
    cboDocumentTitles->OnChange = [this](rtl::TObject*) { CheckEnable(); };
    cboDocumentTitles->OnDblClick = [this](rtl::TObject*) {
        if (cboDocumentTitles->ItemIndex() >= 0) btnAddClick();
    };
    lstTitles->OnClick = [this](rtl::TObject*) {
        CheckSelection();
        CheckEnable();
    };
    lstTitles->OnChange = [this](rtl::TObject*) { CheckSelection(); };
    lstTitles->OnDblClick = [this](rtl::TObject*) {
        if (lstTitles->SelCount() > 0) btnRemoveClick();
    };
    btnAdd->OnClick = [this](rtl::TObject*) { btnAddClick(); };
    btnRemove->OnClick = [this](rtl::TObject*) { btnRemoveClick(); };
    btnSetDefault->OnClick = [this](rtl::TObject*) { btnSetDefaultClick(); };
    btnUp->OnClick = [this](rtl::TObject*) { btnUpClick(); };
    btnDown->OnClick = [this](rtl::TObject*) { btnDownClick(); };
    btnSaveChanges->OnClick = [this](rtl::TObject*) { btnSaveChangesClick(); };
    btnOK->OnClick = [this](rtl::TObject*) { btnOKClick(); };
    OnShow = [this](rtl::TObject*) { FormShow(); };
}

// The IEN in piece 1 of a class row. It is 0 without a valid row or number, and
// btnSaveChangesClick takes 0 as nothing to send.
int TfrmOptionsTitles::ClassIEN(int Index) const {
    if (Index < 0 || Index >= cboDocumentClass->Items()->Count()) return 0;
    return rtl::StrToIntDef(Piece(cboDocumentClass->Items()->Strings(Index), '^', 1), 0);
}

void TfrmOptionsTitles::FormShow() {
    // the class list is the broker's; the consults class's question overwrites it
    rtl::TStringList classes;
    classes.Assign(&rpcGetClasses());
    classes.Add(std::to_string(IdentifyConsultsClass()) + "^Consults");
    for (int i = 0; i < classes.Count(); ++i) cboDocumentClass->Items()->Add(classes[i]);
    // The box is sorted, so a class's position is known only after all rows are in; it is looked
    // up by name.
    for (int i = 0; i < cboDocumentClass->Items()->Count(); ++i)
        if (Piece(cboDocumentClass->Items()->Strings(i), '^', 2) == "Progress Notes") {
            cboDocumentClass->SetItemIndex(i);
            FLastClass = i;
            break;
        }
    // Loads the first class. Save Changes is still disabled here, so no question about unsaved
    // edits appears.
    cboDocumentClassClick();
}

// Switches to the class now in the box: first it settles the edits of the old one, then it loads
// titles and default. Answering no discards the edits, since the list is refilled either way.
void TfrmOptionsTitles::cboDocumentClassClick() {
    if (btnSaveChanges->Enabled() &&
        InfoBox("Do you want to save changes to your " +
                    Piece(FLastClass >= 0 ? cboDocumentClass->Items()->Strings(FLastClass) : std::string(), '^', 2) +
                    " defaults?",
                "Confirmation", ui::MB_YESNO | ui::MB_ICONQUESTION) == ui::IDYES)
        btnSaveChangesClick();
    // Read only after the save above, which works on the old class through FLastClass.
    const int classIEN = ClassIEN(cboDocumentClass->ItemIndex());
    cboDocumentTitles->SetText("");
    cboDocumentTitles->InitLongList("");
    {
        rtl::TStringList titles;
        // Sorting works on this local copy, so the list returned by the call is left as it came.
        titles.Assign(&rpcGetTitlesForUser(classIEN));
        SortByPiece(&titles, '^', 3);
        lstTitles->Clear();
        for (int i = 0; i < titles.Count(); ++i) lstTitles->Items()->Add(titles[i]);
    }
    const int defaultIEN = rpcGetTitleDefault(classIEN);
    // A default below 1 means none. One that isn't in the user's list is treated the same way and
    // shown as no default.
    const int at = defaultIEN >= 1 ? IndexOfIEN(lstTitles, defaultIEN) : -1;
    lstTitles->SetItemIndex(at);
    if (at >= 0) {
        lstTitles->SetSelected(at, true);
        lblDefault->SetCaption(lstTitles->DisplayText(at));
        lblDefault->SetTag(defaultIEN);
    } else {
        ClearDefault();
    }
    // Must come after the tag is set, because the button's caption depends on comparing the
    // selected title with it.
    CheckSelection();
    btnSaveChanges->SetEnabled(false);
    // Moves on only now: until here the question and the save needed the old class.
    FLastClass = cboDocumentClass->ItemIndex();
    CheckEnable();
}

// The tag matters more than the caption: its 0 is what is later saved as no default.
void TfrmOptionsTitles::ClearDefault() {
    lblDefault->SetCaption(NoDefault);
    lblDefault->SetTag(0);
}

void TfrmOptionsTitles::MarkChanged() { btnSaveChanges->SetEnabled(true); }

// Sets Up, Down, Remove and Add from the lists. A selection touching an edge can't move that way:
// with five rows and rows 1 and 4 selected, Up is enabled and Down is not. Add needs a chosen
// title that isn't in the list yet.
void TfrmOptionsTitles::CheckEnable() {
    const int count = lstTitles->Items()->Count();
    if (count == 0 || lstTitles->SelCount() == 0) {
        btnUp->SetEnabled(false);
        btnDown->SetEnabled(false);
        btnRemove->SetEnabled(false);
    } else {
        btnUp->SetEnabled(!lstTitles->Selected(0));
        btnDown->SetEnabled(!lstTitles->Selected(count - 1));
        btnRemove->SetEnabled(true);
    }
    const int chosen = cboDocumentTitles->ItemIndex();
    btnAdd->SetEnabled(chosen >= 0 && IndexOfIEN(lstTitles, cboDocumentTitles->GetIEN(chosen)) < 0);
}

// Only a single selected title can become the default or stop being it. The search below relies on
// that: with a count of 1 it is sure to find a selected row.
void TfrmOptionsTitles::CheckSelection() {
    if (lstTitles->SelCount() != 1) {
        btnSetDefault->SetEnabled(false);
        return;
    }
    int selected = 0;
    while (!lstTitles->Selected(selected)) ++selected;
    // The caption is also state: btnSetDefaultClick compares it with "Remove Default" to choose
    // its action, so the text must be the same in both places.
    btnSetDefault->SetCaption(lstTitles->GetIEN(selected) == lblDefault->Tag() ? "Remove Default" : "Set as Default");
    btnSetDefault->SetEnabled(true);
}

void TfrmOptionsTitles::btnAddClick() {
    const int chosen = cboDocumentTitles->ItemIndex();
    if (chosen < 0) return;
    const std::int64_t ien = cboDocumentTitles->GetIEN(chosen);
    // A title already listed isn't added twice and doesn't count as an edit; it is only selected,
    // which can happen on a double click.
    if (IndexOfIEN(lstTitles, ien) < 0) {
        lstTitles->Items()->Add(cboDocumentTitles->Items()->Strings(chosen));
        MarkChanged();
    }
    // Leaves the added title as the only selected one, so that CheckSelection can offer it as the
    // default.
    for (int i = 0; i < lstTitles->Items()->Count(); ++i) lstTitles->SetSelected(i, false);
    const int at = IndexOfIEN(lstTitles, ien);
    lstTitles->SetItemIndex(at);
    lstTitles->SetSelected(at, true);
    btnAdd->SetEnabled(false);
    CheckEnable();
    CheckSelection();
}

// Removes all selected titles and then selects a neighbour, so that repeated removal works without
// a new click.
void TfrmOptionsTitles::btnRemoveClick() {
    if (lstTitles->SelCount() == 0) return;
    int first = 0;
    while (!lstTitles->Selected(first)) ++first;
    // Backwards, because deleting a row shifts those behind it and the loop would otherwise miss
    // some.
    for (int i = lstTitles->Items()->Count() - 1; i >= 0; --i) {
        if (!lstTitles->Selected(i)) continue;
        // The default must be a title of the list, so it is cleared together with its row.
        if (lstTitles->GetIEN(i) == lblDefault->Tag()) {
            ClearDefault();
            btnSetDefault->SetEnabled(false);
        }
        lstTitles->Items()->Delete(i);
    }
    MarkChanged();
    FocusOn(lstTitles);
    const int count = lstTitles->Items()->Count();
    if (count > 0) {
        // The row that moved into the first gap, or the last row if there is none. Removing rows 1
        // and 3 of five selects row 1; removing row 2 of three selects row 1.
        const int at = std::min(first, count - 1);
        lstTitles->SetItemIndex(at);
        lstTitles->SetSelected(at, true);
    }
    CheckEnable();
    if (count > 0) {
        CheckSelection();
    } else {
        btnSetDefault->SetEnabled(false);
        btnRemove->SetEnabled(false);
    }
}

// Sets or clears the default on the page, depending on the button's caption. The host learns of it
// with the next save.
void TfrmOptionsTitles::btnSetDefaultClick() {
    const int focused = lstTitles->ItemIndex();
    if (focused < 0) {
        ClearDefault();
        btnSetDefault->SetEnabled(false);
    } else if (btnSetDefault->Caption() == "Remove Default") {
        ClearDefault();
        btnSetDefault->SetCaption("Set as Default");
        btnSetDefault->SetEnabled(true);
    } else {
        lblDefault->SetCaption(lstTitles->DisplayText(focused));
        lblDefault->SetTag(lstTitles->GetIEN(focused));
        btnSetDefault->SetCaption("Remove Default");
        btnSetDefault->SetEnabled(true);
    }
    MarkChanged();
}

// Moves each selected title up by one. If the top row is selected nothing moves, so a block keeps
// its shape at the edge. With B and C selected, A B C D becomes B C A D.
void TfrmOptionsTitles::btnUpClick() {
    const int count = lstTitles->Items()->Count();
    if (count == 0 || lstTitles->Selected(0)) return;
    // From the top down, so the row above has already moved away when the next selected one
    // follows.
    for (int i = 1; i < count; ++i) {
        if (!lstTitles->Selected(i)) continue;
        const bool above = lstTitles->Selected(i - 1);
        lstTitles->Items()->Exchange(i, i - 1);
        // The selection is set on both rows so that it follows the moved line; the state of the
        // row above was read before the exchange.
        lstTitles->SetSelected(i - 1, true);
        lstTitles->SetSelected(i, above);
    }
    MarkChanged();
    CheckEnable();
    CheckSelection();
}

void TfrmOptionsTitles::btnDownClick() {
    const int count = lstTitles->Items()->Count();
    if (count == 0 || lstTitles->Selected(count - 1)) return;
    // From the bottom up. In the other direction a moved title would be met again as the next row
    // and carried on to the end. With B and C selected, A B C D becomes A D B C.
    for (int i = count - 2; i >= 0; --i) {
        if (!lstTitles->Selected(i)) continue;
        const bool below = lstTitles->Selected(i + 1);
        lstTitles->Items()->Exchange(i, i + 1);
        lstTitles->SetSelected(i + 1, true);
        lstTitles->SetSelected(i, below);
    }
    MarkChanged();
    CheckEnable();
    CheckSelection();
}

// Sends the whole list in its present order, with the default, for the class on the page.
// FLastClass is used because on a class switch the box already shows the new class.
void TfrmOptionsTitles::btnSaveChangesClick() {
    const int classIEN = ClassIEN(FLastClass);
    if (classIEN > 0) {
        rtl::TStringList lines;
        for (int i = 0; i < lstTitles->Items()->Count(); ++i) lines.Add(lstTitles->Items()->Strings(i));
        rpcSaveDocumentDefaults(classIEN, static_cast<int>(lblDefault->Tag()), &lines);
    }
    // Comes after the host call, so if that raises, the edits still count as unsaved.
    btnSaveChanges->SetEnabled(false);
    // Only the reset belonging to the saved class runs. The two class IENs asked for at run time
    // are needed only if the fixed ones don't match.
    if (classIEN == ProgressNotesClass) ResetNoteTitles();
    else if (classIEN == DischargeSummaryClass) ResetDCSummTitles();
    else if (classIEN == IdentifyConsultsClass()) ResetConsultTitles();
    else if (classIEN == IdentifyClinProcClass()) ResetClinProcTitles();
}

void TfrmOptionsTitles::btnOKClick() {
    // OK saves pending edits without asking, unlike a class switch.
    if (btnSaveChanges->Enabled()) btnSaveChangesClick();
    // Both resets run even with nothing pending, since titles may have been saved earlier while
    // the dialog was open.
    ResetDNXPreferences();
    ResetDCSummPreferences();
    SetModalResult(ui::mrOk);
}

int DialogOptionsTitles(int topvalue, int leftvalue, int, int& actiontype) {
    actiontype = 0;
    auto form = rtl::CreateUnique<TfrmOptionsTitles>(nullptr);
    PlaceOptionPage(form.get(), topvalue, leftvalue);
    form->ShowModal();
    // The tag is read while the form still exists; it is destroyed only after the return value has
    // been formed.
    return form->btnOK->Tag();
}

}  // namespace zelt
