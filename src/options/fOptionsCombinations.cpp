// "Source Combinations".
#include "options/fOptionsCombinations.h"

#include <algorithm>

#include "controls/QBCtrls.h"
#include "foundation/QBFn.h"
#include "options/rOptions.h"
#include "options/uOptions.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/ListView.h"
#include "platform/ui/StdCtrls.h"
#include "session/rCore.h"

namespace zelt {

using ui::Place;

namespace {

// Lets the user put together a list of patient sources and saves it as a whole. Choosing a kind in
// the radio group refills the lookup, with clinics and providers fetched on demand. Adding and
// removing change the rows and set FDirty, without which OK sends nothing. A row points at a
// TCombination that FCombos owns, so row and object must come and go together.
// DialogOptionsCombinations loads the saved rows before it shows the page.
enum TKind { kWard, kClinic, kProvider, kSpecialty, kList, kTqwz };

// W belongs to the wards, so the primary-care teams take Q; they read as before.
const char* const KindCaptions[] = {"&Ward", "&Clinic", "&Provider", "&Specialty", "&List", "T&QWZ"};

// The caption without its accelerator mark, wherever that stands.
std::string WordOf(const std::string& Caption) {
    std::string word = Caption;
    // Takes out the first mark only: "&Ward" gives "Ward" and "T&QWZ" gives "TQWZ". The result is
    // also the source word that gets saved, so changing a caption's letters changes the data.
    const std::string::size_type mark = word.find('&');
    if (mark != std::string::npos) word.erase(mark, 1);
    return word;
}

ui::TButton* AddButton(TfrmOptionsCombinations* Form, const char* Name, int Left, int Top, const char* Caption,
                       bool Enabled) {
    auto* button = Place<ui::TButton>(Form, Form, Name, Left, Top, 75, 25);
    button->SetCaption(Caption);
    button->SetEnabled(Enabled);
    return button;
}

}  // namespace

TfrmOptionsCombinations::TfrmOptionsCombinations(rtl::TComponent* AOwner) : TfrmBase508Form(AOwner) {
    SetName("frmOptionsCombinations");
    SetCaption("Source Combinations");
    SetBorderStyle(ui::bsDialog);
    SetClientSize(560, 380);
    radAddByType = Place<ui::TRadioGroup>(this, this, "radAddByType", 8, 8, 220, 100);
    radAddByType->SetCaption("Select source by ");
    radAddByType->SetColumns(2);
    // The buttons follow KindCaptions, whose order must match TKind, because ItemIndex is read as
    // a TKind.
    for (const char* item : KindCaptions) radAddByType->Items()->Add(item);
    lblAddBy = Place<ui::TLabel>(this, this, "lblAddBy", 8, 116, 220, 16);
    cboAddBy = Place<TQBComboBox>(this, this, "cboAddBy", 8, 132, 220, 200);
    cboAddBy->SetStyle(qbcsSimple);
    cboAddBy->SetSorted(true);
    cboAddBy->SetSynonymChars("<>");
    // Supplies the next stretch of a long list. The other kinds need nothing here, since
    // radAddByTypeClick loads them in one go.
    cboAddBy->OnNeedData = [this](rtl::TObject*, const std::string& StartFrom, int Direction, int) {
        switch (radAddByType->ItemIndex()) {
            case kClinic: cboAddBy->ForDataUse(SubSetOfClinics(StartFrom, Direction)); break;
            case kProvider: cboAddBy->ForDataUse(SubSetOfProviders(StartFrom, Direction)); break;
            default: break;
        }
    };
    btnAdd = AddButton(this, "btnAdd", 236, 150, "Add", false);
    btnRemove = AddButton(this, "btnRemove", 236, 182, "Remove", false);
    auto* label = Place<ui::TLabel>(this, this, "lblCombinations", 320, 8, 232, 16);
    label->SetCaption("Combinations:");
    lvwCombinations = Place<ui::TListView>(this, this, "lvwCombinations", 320, 24, 232, 308);
    lvwCombinations->SetViewStyle(ui::vsReport);
    lvwCombinations->SetMultiSelect(true);
    lvwCombinations->SetReadOnly(true);
    lvwCombinations->SetRowSelect(true);
    for (const char* caption : {"Entry", "Source"}) {
        ui::TListColumn* column = lvwCombinations->Columns()->Add();
        column->SetCaption(caption);
        column->SetWidth(112);
    }
    btnOK = AddButton(this, "btnOK", 396, 346, "OK", true);
    btnOK->SetDefault(true);
    btnCancel = AddButton(this, "btnCancel", 477, 346, "Cancel", true);
    btnCancel->SetCancel(true);
    btnCancel->SetModalResult(ui::mrCancel);

    radAddByType->OnClick = [this](rtl::TObject*) { radAddByTypeClick(); };
    cboAddBy->OnChange = [this](rtl::TObject*) { cboAddByChange(); };
    cboAddBy->OnDblClick = [this](rtl::TObject*) { btnAddClick(); };
    // Enter in the lookup adds; its release goes on to the next control.
    cboAddBy->OnEnter = [this](rtl::TObject*) {
        btnOK->SetDefault(false);
        btnAdd->SetDefault(true);
    };
    cboAddBy->OnExit = [this](rtl::TObject*) {
        btnAdd->SetDefault(false);
        btnOK->SetDefault(true);
    };
    cboAddBy->OnKeyUp = [this](rtl::TObject*, ui::Word& Key, ui::TShiftState) {
        if (Key == ui::VK_RETURN) SelectNext(cboAddBy, true, true);
    };
    btnAdd->OnClick = [this](rtl::TObject*) { btnAddClick(); };
    btnRemove->OnClick = [this](rtl::TObject*) { btnRemoveClick(); };
    lvwCombinations->OnDblClick = [this](rtl::TObject*) { btnRemoveClick(); };
    // Counts the selected rows and ignores the event's own flag, because one row may be deselected
    // while others stay selected.
    lvwCombinations->OnSelectItem = [this](rtl::TObject*, ui::TListItem*, bool) {
        btnRemove->SetEnabled(lvwCombinations->SelCount() > 0);
    };
    lvwCombinations->OnColumnClick = [this](rtl::TObject*, ui::TListColumn* Column) {
        lvwCombinationsColumnClick(Column->Index());
    };
    // Sorts case-sensitively. FsortAscending starts false, so the rows first stand in descending
    // order, and a first click on Entry turns them round.
    lvwCombinations->OnCompare = [this](rtl::TObject*, ui::TListItem* A, ui::TListItem* B, int, int& Compare) {
        auto key = [this](ui::TListItem* Row) {
            if (FsortCol == 0) return Row->Caption();
            // A row gets its caption before its subitems, so a row without any has to compare as
            // empty text.
            return Row->SubItems()->Count() > 0 ? Row->SubItems()->Strings(0) : std::string();
        };
        const int order = key(A).compare(key(B));
        // Only the sign of compare is defined, so it is reduced to -1, 0 or 1 before it may be
        // negated.
        Compare = (order > 0) - (order < 0);
        if (!FsortAscending) Compare = -Compare;
    };
    btnOK->OnClick = [this](rtl::TObject*) { btnOKClick(); };

    radAddByType->SetItemIndex(kWard);
    radAddByTypeClick();
    FDirty = false;
}

std::string TfrmOptionsCombinations::SourceWord() const {
    const int kind = radAddByType->ItemIndex();
    if (kind < 0 || kind > kTqwz) return {};
    return WordOf(KindCaptions[kind]);
}

TCombination* TfrmOptionsCombinations::ComboOf(ui::TListItem* Row) {
    // The object hangs on the second subitem, which has no column and so stays out of sight. A row
    // still being built has fewer than two and yields null.
    if (!Row || Row->SubItems()->Count() < 2) return nullptr;
    return dynamic_cast<TCombination*>(Row->SubItems()->Objects(1));
}

bool TfrmOptionsCombinations::Duplicate(const std::string& Ien, const std::string& Source) const {
    for (int i = 0; i < lvwCombinations->Items()->Count(); ++i) {
        ui::TListItem* row = lvwCombinations->Items()->Item(i);
        const TCombination* combo = ComboOf(row);
        // Both parts must match: IEN 12 under Ward does not block IEN 12 under Clinic.
        if (combo && row->SubItems()->Strings(0) == Source && combo->IEN == Ien) return true;
    }
    return false;
}

void TfrmOptionsCombinations::AddRow(const std::string& Ien, const std::string& Entry, const std::string& Source) {
    auto combo = std::make_unique<TCombination>();
    combo->IEN = Ien;
    combo->Entry = Entry;
    combo->Source = Source;
    ui::TListItem* row = lvwCombinations->Items()->Add();
    row->SetCaption(Entry);
    row->SubItems()->Add(Source);
    // The row gets a plain pointer and FCombos takes ownership below. A growing vector moves the
    // unique_ptrs, not the objects, so the pointers in earlier rows stay valid.
    row->SubItems()->AddObject("combo object", combo.get());
    FCombos.push_back(std::move(combo));
}

void TfrmOptionsCombinations::SortRows() { lvwCombinations->AlphaSort(); }

void TfrmOptionsCombinations::LoadCombinations() {
    rtl::TStringList lines;
    // Lines hold source, entry and IEN: "Ward^3 North^12" becomes entry "3 North" with IEN 12.
    // Rows are appended without clearing, so a second call would double them. FDirty is left
    // alone, so an untouched list is not sent back.
    lines.Assign(&rpcGetCombo());
    for (int i = 0; i < lines.Count(); ++i)
        AddRow(Piece(lines[i], '^', 3), Piece(lines[i], '^', 2), Piece(lines[i], '^', 1));
    SortRows();
}

void TfrmOptionsCombinations::radAddByTypeClick() {
    static const char* const labels[] = {"Ward:", "Clinic:", "Provider:", "Specialty:", "List:", "TQWZ:"};
    const int kind = radAddByType->ItemIndex();
    if (kind < 0) return;
    cboAddBy->Clear();
    const bool longList = kind == kClinic || kind == kProvider;
    cboAddBy->SetLongList(longList);
    cboAddBy->SetListItemsOnly(longList);
    cboAddBy->SetPieces(kind == kProvider ? "2,3" : "2");
    switch (kind) {
        case kWard:
            ListWardAll(cboAddBy->Items());
            MixedCaseList(cboAddBy->Items());
            break;
        case kSpecialty: ListSpecialtyAll(cboAddBy->Items()); break;
        case kList: ListTeamAll(cboAddBy->Items()); break;
        case kTqwz: ListTqwzAll(cboAddBy->Items()); break;
        // Clinics and providers come here; the empty text starts their list at the top, and
        // OnNeedData delivers the rows.
        default: cboAddBy->InitLongList(""); break;
    }
    lblAddBy->SetCaption(labels[kind]);
    cboAddBy->SetCaption(labels[kind]);
    cboAddBy->SetItemIndex(-1);
    cboAddBy->SetText("");
    btnAdd->SetEnabled(false);
}

void TfrmOptionsCombinations::cboAddByChange() {
    const int index = cboAddBy->ItemIndex();
    if (index < 0)
        btnAdd->SetEnabled(false);
    else
        btnAdd->SetEnabled(!Duplicate(Piece(cboAddBy->Items()->Strings(index), '^', 1), SourceWord()));
    btnRemove->SetEnabled(false);
}

void TfrmOptionsCombinations::btnAddClick() {
    // A double click arrives here whatever the state of btnAdd, so the selection and the duplicate
    // check are tested again.
    const int index = cboAddBy->ItemIndex();
    if (index < 0) return;
    const std::string ien = Piece(cboAddBy->Items()->Strings(index), '^', 1);
    // the separator and other lines without an IEN are no entries
    if (ien.empty() || Duplicate(ien, SourceWord())) return;
    AddRow(ien, cboAddBy->DisplayText(index), SourceWord());
    SortRows();
    btnAdd->SetEnabled(false);
    FDirty = true;
}

void TfrmOptionsCombinations::btnRemoveClick() {
    bool removed = false;
    // Runs from the end because a deletion shifts the rows after it: with rows 1 and 2 selected, 2
    // goes first and 1 keeps its index.
    for (int i = lvwCombinations->Items()->Count() - 1; i >= 0; --i) {
        ui::TListItem* row = lvwCombinations->Items()->Item(i);
        if (!row->Selected()) continue;
        TCombination* combo = ComboOf(row);
        // The pointer is read before the row goes and the object is freed afterwards, so no row is
        // left pointing at a freed combination.
        lvwCombinations->Items()->Delete(i);
        std::erase_if(FCombos, [combo](const std::unique_ptr<TCombination>& c) { return c.get() == combo; });
        removed = true;
    }
    btnRemove->SetEnabled(false);
    if (removed) FDirty = true;
}

void TfrmOptionsCombinations::lvwCombinationsColumnClick(int Column) {
    // A first click on Source sorts by it ascending and a second one reverses it; changing the
    // column starts ascending again.
    if (Column == FsortCol) {
        FsortAscending = !FsortAscending;
    } else {
        FsortCol = Column;
        FsortAscending = true;
    }
    SortRows();
}

void TfrmOptionsCombinations::btnOKClick() {
    // Sends the complete list, not the changes, with the IEN first, as in "12^Ward"; the entry
    // text is left out. If the user removed all rows, an empty list goes out.
    if (FDirty) {
        rtl::TStringList lines;
        for (int i = 0; i < lvwCombinations->Items()->Count(); ++i)
            if (const TCombination* combo = ComboOf(lvwCombinations->Items()->Item(i)))
                lines.Add(combo->IEN + "^" + combo->Source);
        rpcSetCombo(&lines);
    }
    SetModalResult(ui::mrOk);
}

// The modal result is not looked at, because btnOKClick has already saved when ShowModal returns.
// The form is freed on return, and FCombos with it.
void DialogOptionsCombinations(int topvalue, int leftvalue, int, int& actiontype) {
    actiontype = 0;
    auto form = rtl::CreateUnique<TfrmOptionsCombinations>(nullptr);
    PlaceOptionPage(form.get(), topvalue, leftvalue);
    form->LoadCombinations();
    form->ShowModal();
}

}  // namespace zelt
