// The ad hoc health summary's two dialogs.
#include "reports/fReportsAdhoc.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "controls/QBCtrls.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/StdCtrls.h"
#include "reports/rReports.h"

namespace zelt {

namespace {

// Lets the user put together an ad hoc health summary in a main dialog and a second one for
// sub-items. ExecuteAdhoc1 opens the main dialog, and adding a component may open the other
// through ExecuteForm2. Each visible list is paired row for row with a vector of full lines or
// entries, so both must change together. Edits stay in the controls until SaveFields writes them
// to the entry at FShown, which is why adding, moving or clicking an entry saves first. On OK the
// entries become "^"-delimited lines that HSReportText receives before the dialog closes.
template <typename T>
T* Place(rtl::TComponent* Owner, ui::TWinControl* Parent, const char* Name, int Left, int Top, int Width, int Height) {
    auto* control = rtl::Create<T>(Owner);
    control->SetName(Name);
    control->SetParent(Parent);
    control->SetBounds(Left, Top, Width, Height);
    return control;
}

// A hint also sets the width: buttons with one are the 30 wide symbol buttons, and those without
// are 75 wide.
ui::TButton* Button(ui::TForm* Form, const char* Name, const char* Caption, int Left, int Top, ui::TNotifyEvent Click,
                    const char* Hint = nullptr) {
    auto* button = Place<ui::TButton>(Form, Form, Name, Left, Top, Hint ? 30 : 75, 24);
    button->SetCaption(Caption);
    if (Hint) {
        button->SetHint(Hint);
        button->SetShowHint(true);
    }
    button->OnClick = std::move(Click);
    return button;
}

ui::TLabel* Label(ui::TForm* Form, const char* Caption, int Left, int Top) {
    auto* label = rtl::Create<ui::TLabel>(Form);
    label->SetParent(Form);
    label->SetCaption(Caption);
    label->SetLeft(Left);
    label->SetTop(Top);
    return label;
}

// How a component line is shown in "Available Components" by lookup mode.
std::string ShownName(const std::string& Line, int Mode) {
    // With mode 1 the part before the first dash keeps its case, so "AB-CD EF" gives "AB-" plus
    // the mixed-case form of "CD EF". In the other modes the text from the first "[" on is kept as
    // it is, and only what precedes it is recased.
    const std::string name = Piece(Line, '^', 2);
    if (Mode == 1) {
        const size_t dash = name.find('-');
        if (dash == std::string::npos) return MixedCase(name);
        return name.substr(0, dash) + "-" + MixedCase(name.substr(dash + 1));
    }
    const size_t bracket = name.find('[');
    if (bracket == std::string::npos) return MixedCase(name);
    return MixedCase(name.substr(0, bracket)) + "[" + name.substr(bracket + 1);
}

void MoveEntry(ui::TListBox* List, int From, int To) {
    rtl::TStrings* items = List->Items();
    // The line is copied before Delete removes it. To counts positions after the removal: moving 0
    // to 2 in A, B, C, D leaves B, C, D and then inserts A at 2, giving B, C, A, D, the same order
    // MoveItem produces.
    const std::string line = (*items)[From];
    items->Delete(From);
    items->Insert(To, line);
    List->SetItemIndex(To);
}

// The row a drag in List would land on: the row under the pointer, the last one below them.
int DropRow(ui::TListBox* List, int X, int Y) {
    const int row = List->ItemAtPos({X, Y}, false);
    // An empty list gives at most -1 here, which both drag handlers treat as no place to drop.
    return std::min(row, List->Count() - 1);
}

// Moves the entry at From to To, the others keeping their order, as repeated arrow presses do.
template <typename T>
void MoveItem(std::vector<T>& Entries, int From, int To) {
    auto from = Entries.begin() + From, to = Entries.begin() + To;
    // Rotating by one shifts the entries in between by a single place. In A, B, C, D, moving 0 to
    // 2 gives B, C, A, D, and moving 3 to 1 gives A, D, B, C. Both indexes must be valid rows,
    // which AllowRowDrags checks for dragged ones.
    if (From < To) std::rotate(from, from + 1, to + 1);
    else std::rotate(to, from, from + 1);
}

// Lets the rows of List be dragged to a new place; Move does the moving.
void AllowRowDrags(ui::TListBox* List, std::function<void(int From, int To)> Move) {
    List->SetDragRows(true);
    List->OnDragOver = [List](rtl::TObject*, int X, int Y, bool& Accept) {
        Accept = List->DragIndex() >= 0 && DropRow(List, X, Y) >= 0;
    };
    List->OnDragDrop = [List, Move](rtl::TObject*, int X, int Y) {
        // The target row is worked out again at the drop, and a drop on the dragged row itself is
        // ignored, so Move gets two different rows that are not negative.
        const int from = List->DragIndex(), to = DropRow(List, X, Y);
        if (from < 0 || to < 0 || from == to) return;
        Move(from, to);
    };
}

}  // namespace

// These texts also fill cboICD, so ShowEntry can find an entry's text there by IndexOf. An unknown
// or empty letter gives an empty text, which leaves that field disabled for the component.
std::string IcdText(const std::string& Letter) {
    if (Letter == "L") return "Long text";
    if (Letter == "S") return "Short text";
    if (Letter == "C") return "Code only";
    if (Letter == "T") return "Text only";
    if (Letter == "N") return "None";
    return "";
}

// ---- the sub-item dialog

TfrmReportsAdhocSubItem1::TfrmReportsAdhocSubItem1(rtl::TComponent* AOwner, const std::string& AFile,
                                                   const std::string& ALimit)
    : ui::TForm(AOwner), FFile(AFile), FLimit(rtl::StrToIntDef(ALimit, 0)) {
    // A limit that is empty or not a number has already become 0 in FLimit, which the label and
    // btnOKClick both take as no limit.
    SetName("frmReportsAdhocSubItem1");
    SetCaption("Sub-items");
    SetClientSize(520, 340);
    SetPosition(ui::poScreenCenter);
    Label(this, "File Selections:", 8, 8);
    lstFile = Place<TQBListBox>(this, this, "lstFile", 8, 26, 200, 240);
    lstFile->SetPieces("2");
    lstFile->SetLongList(true);
    lstFile->OnNeedData = [this](rtl::TObject*, const std::string& Start, int Direction, int) {
        lstFile->ForDataUse(*HSFileLookup(FFile, Start, Direction));
    };
    Label(this, "File Entries Selected:", 260, 8);
    lstChosen = Place<ui::TListBox>(this, this, "lstChosen", 260, 26, 200, 240);
    // Chosen holds whole lines while lstChosen shows only their second piece, so a drag has to
    // move both by the same indexes.
    AllowRowDrags(lstChosen, [this](int From, int To) {
        MoveItem(Chosen, From, To);
        MoveEntry(lstChosen, From, To);
    });
    btnAdd = Button(this, "btnAdd", ">", 216, 60, [this](rtl::TObject* s) { btnAddClick(s); }, "Add");
    btnRemove = Button(this, "btnRemove", "<", 216, 92, [this](rtl::TObject* s) { btnRemoveClick(s); }, "Remove");
    btnRemoveAll =
        Button(this, "btnRemoveAll", "<<", 216, 124, [this](rtl::TObject* s) { btnRemoveAllClick(s); }, "Remove all");
    btnUp = Button(this, "btnUp", "^", 468, 60, [this](rtl::TObject* s) { btnUpClick(s); }, "Move up");
    btnDown = Button(this, "btnDown", "v", 468, 92, [this](rtl::TObject* s) { btnDownClick(s); }, "Move down");
    lblLimit = Label(this, "", 8, 276);
    lblLimit->SetCaption("Selections allowed: " + (FLimit > 0 ? std::to_string(FLimit) : std::string("No Limit")));
    btnOK = Button(this, "btnOK", "OK", 340, 300, [this](rtl::TObject* s) { btnOKClick(s); });
    btnCancel = Button(this, "btnCancel", "Cancel", 424, 300, [this](rtl::TObject*) { SetModalResult(ui::mrCancel); });
    btnCancel->SetCancel(true);
    // The long list is started last, when OnNeedData is already bound to supply its rows.
    lstFile->InitLongList("");
}

void TfrmReportsAdhocSubItem1::btnAddClick(rtl::TObject*) {
    if (lstFile->ItemIndex() < 0) {
        InfoBox("Please select an item to Add.", "Information", ui::MB_OK);
        return;
    }
    const std::string item = (*lstFile->Items())[lstFile->ItemIndex()];
    // Whole lines are compared, not shown names: the same entry is quietly ignored a second time,
    // while two entries sharing a name but differing elsewhere can both be added. The limit is not
    // applied until OK.
    if (std::find(Chosen.begin(), Chosen.end(), item) != Chosen.end()) return;
    Chosen.push_back(item);
    lstChosen->Items()->Add(Piece(item, '^', 2));
    lstChosen->SetItemIndex(lstChosen->Items()->Count() - 1);
}

void TfrmReportsAdhocSubItem1::btnRemoveClick(rtl::TObject*) {
    const int index = lstChosen->ItemIndex();
    if (index < 0) {
        InfoBox("Please select the item you wish to remove", "Information", ui::MB_OK);
        return;
    }
    // One index serves both containers because row and vector position match; erasing from just
    // one would make every later row refer to the wrong entry.
    Chosen.erase(Chosen.begin() + index);
    lstChosen->Items()->Delete(index);
}

void TfrmReportsAdhocSubItem1::btnRemoveAllClick(rtl::TObject*) {
    if (InfoBox("This button will remove all selected items. OK?", "Confirmation", ui::MB_OKCANCEL) != ui::IDOK) return;
    Chosen.clear();
    lstChosen->Items()->Clear();
}

void TfrmReportsAdhocSubItem1::btnUpClick(rtl::TObject*) {
    const int index = lstChosen->ItemIndex();
    if (index < 1) return;
    std::swap(Chosen[index], Chosen[index - 1]);
    MoveEntry(lstChosen, index, index - 1);
}

void TfrmReportsAdhocSubItem1::btnDownClick(rtl::TObject*) {
    const int index = lstChosen->ItemIndex();
    // With nothing selected the index is -1, and on the last row there is nothing below to swap
    // with, so both cases do nothing.
    if (index < 0 || index + 1 >= static_cast<int>(Chosen.size())) return;
    std::swap(Chosen[index], Chosen[index + 1]);
    MoveEntry(lstChosen, index, index + 1);
}

void TfrmReportsAdhocSubItem1::btnOKClick(rtl::TObject*) {
    if (FLimit > 0 && static_cast<int>(Chosen.size()) > FLimit) {
        InfoBox("MAXIMUM SELECTION LIMIT EXCEEDED! Only the first " + std::to_string(FLimit) +
                    " items in the list will be used",
                "Information", ui::MB_OK);
        // Entries are cut from the end, so the order set by the user decides which stay: with a
        // limit of 3 and five chosen, the first three are returned. The dialog still closes with
        // OK.
        Chosen.resize(static_cast<size_t>(FLimit));
    }
    SetModalResult(ui::mrOk);
}

bool ExecuteForm2(const std::string& AFile, const std::string& ALimit, std::vector<std::string>& Chosen) {
    auto form = rtl::CreateUnique<TfrmReportsAdhocSubItem1>(nullptr, AFile, ALimit);
    // Emptied before the dialog opens, so a cancel leaves no old entries behind. OK with nothing
    // chosen returns true and an empty list, so callers have to check for that as well.
    Chosen.clear();
    if (form->ShowModal() != ui::mrOk) return false;
    Chosen = form->Chosen;
    return true;
}

// ---- the main dialog

TfrmReportsAdhocComponent1::TfrmReportsAdhocComponent1(rtl::TComponent* AOwner, int ALookup) : ui::TForm(AOwner) {
    SetName("frmReportsAdhocComponent1");
    SetCaption("ADHOC Health Summary");
    SetClientSize(720, 480);
    SetPosition(ui::poScreenCenter);
    rdoName = Place<ui::TRadioButton>(this, this, "rdoName", 8, 8, 90, 20);
    rdoName->SetCaption("&Name");
    rdoAbbreviation = Place<ui::TRadioButton>(this, this, "rdoAbbreviation", 100, 8, 110, 20);
    rdoAbbreviation->SetCaption("&Abbreviation");
    rdoHeader = Place<ui::TRadioButton>(this, this, "rdoHeader", 212, 8, 120, 20);
    rdoHeader->SetCaption("&Display Header");
    Label(this, "Available Components", 8, 32);
    lstComponents = Place<ui::TListBox>(this, this, "lstComponents", 8, 50, 240, 360);
    btnAdd = Button(this, "btnAdd", ">", 256, 80, [this](rtl::TObject* s) { btnAddClick(s); }, "Add");
    btnRemove = Button(this, "btnRemove", "<", 256, 112, [this](rtl::TObject* s) { btnRemoveClick(s); }, "Remove");
    btnRemoveAll =
        Button(this, "btnRemoveAll", "<<", 256, 144, [this](rtl::TObject* s) { btnRemoveAllClick(s); }, "Remove all");
    Label(this, "Selected Components", 296, 32);
    lstSelected = Place<ui::TListBox>(this, this, "lstSelected", 296, 50, 200, 200);
    lstSelected->OnClick = [this](rtl::TObject* s) { lstSelectedClick(s); };
    // The edits are saved while FShown still gives the entry's old position; afterwards FShown
    // follows the dragged entry to its new row.
    AllowRowDrags(lstSelected, [this](int From, int To) {
        SaveFields();
        MoveItem(Selected, From, To);
        MoveEntry(lstSelected, From, To);
        FShown = To;
    });
    btnUp = Button(this, "btnUp", "^", 500, 80, [this](rtl::TObject* s) { btnUpClick(s); },
                   "Display selected component earlier");
    btnDown = Button(this, "btnDown", "v", 500, 112, [this](rtl::TObject* s) { btnDownClick(s); },
                     "Display selected component later");
    Label(this, "Header Name:", 296, 260);
    edtHeader = Place<ui::TEdit>(this, this, "edtHeader", 400, 256, 150, 22);
    // the name goes into one piece of the host's line: a "^" would shift every later piece
    edtHeader->OnChange = [this](rtl::TObject*) {
        std::string text = edtHeader->Text();
        if (text.find('^') == std::string::npos) return;
        text.erase(std::remove(text.begin(), text.end(), '^'), text.end());
        // Should setting the text fire OnChange again, the second pass finds no "^" and returns,
        // so this does not loop.
        edtHeader->SetText(text);
    };
    Label(this, "Occurrence Limit:", 296, 288);
    edtOccurrence = Place<ui::TEdit>(this, this, "edtOccurrence", 400, 284, 60, 22);
    Label(this, "Time Limit:", 296, 316);
    cboTime = Place<ui::TComboBox>(this, this, "cboTime", 400, 312, 100, 22);
    // Adds 1D to 6D, 1W to 4W, 1M to 12M and 1Y to 10Y, with "No Limit" after them.
    for (const auto& [unit, most] : {std::pair{'D', 6}, {'W', 4}, {'M', 12}, {'Y', 10}})
        for (int n = 1; n <= most; ++n) cboTime->Items()->Add(std::to_string(n) + unit);
    cboTime->Items()->Add("No Limit");
    cboTime->OnExit = [this](rtl::TObject*) { SaveFields(); };
    Label(this, "Sub-items:", 560, 32);
    lstSubItems = Place<ui::TListBox>(this, this, "lstSubItems", 560, 50, 150, 200);
    chkHospital = Place<ui::TCheckBox>(this, this, "chkHospital", 296, 344, 200, 20);
    chkHospital->SetCaption("Display Hospital Location");
    chkNarrative = Place<ui::TCheckBox>(this, this, "chkNarrative", 296, 368, 200, 20);
    chkNarrative->SetCaption("Display Provider Narrative");
    Label(this, "ICD Text Display:", 296, 396);
    cboICD = Place<ui::TComboBox>(this, this, "cboICD", 400, 392, 110, 22);
    cboICD->SetStyle(ui::csDropDownList);
    for (const char* letter : {"L", "S", "C", "T", "N"}) cboICD->Items()->Add(IcdText(letter));
    // Leaving one of these fields stores all enabled fields, as leaving cboTime does, so an entry
    // is kept current without a separate apply step.
    for (ui::TWinControl* field : std::initializer_list<ui::TWinControl*>{edtHeader, edtOccurrence, chkHospital,
                                                                          chkNarrative, cboICD})
        field->OnExit = [this](rtl::TObject*) { SaveFields(); };
    btnOK = Button(this, "btnOK", "OK", 540, 440, [this](rtl::TObject* s) { btnOKClick(s); });
    btnCancel = Button(this, "btnCancel", "Cancel", 624, 440, [this](rtl::TObject*) { SetModalResult(ui::mrCancel); });
    btnCancel->SetCancel(true);
    (ALookup == 1 ? rdoAbbreviation : ALookup == 2 ? rdoHeader : rdoName)->SetChecked(true);
    LoadComponents(ALookup);
    // the radio buttons are bound after the first load: checking one reloads the list
    rdoName->OnClick = [this](rtl::TObject*) { LoadComponents(0); };
    rdoAbbreviation->OnClick = [this](rtl::TObject*) { LoadComponents(1); };
    rdoHeader->OnClick = [this](rtl::TObject*) { LoadComponents(2); };
}

// The result uses the same numbers as LoadComponents and the constructor's ALookup: 1 for
// abbreviation, 2 for header, and 0 for name or when no button is checked.
int TfrmReportsAdhocComponent1::Lookup() const {
    return rdoAbbreviation->Checked() ? 1 : rdoHeader->Checked() ? 2 : 0;
}

// Refills Available and lstComponents in the same order, so a row number in the list is also the
// index of its full line. Entries already selected keep their own copies of the pieces and are not
// touched by a change of mode.
void TfrmReportsAdhocComponent1::LoadComponents(int Mode) {
    rtl::TStringList lines;
    if (Mode == 1) HSABVComponents(&lines);
    else if (Mode == 2) HSDispComponents(&lines);
    else HSComponents(&lines);
    Available.clear();
    lstComponents->Items()->Clear();
    for (int i = 0; i < lines.Count(); ++i) {
        Available.push_back(lines[i]);
        lstComponents->Items()->Add(ShownName(lines[i], Mode));
    }
    // The constructor makes the first load before the dialog is shown, when focus cannot be set
    // yet.
    if (Visible() && lstComponents->CanFocus()) lstComponents->SetFocus();
}

void TfrmReportsAdhocComponent1::btnAddClick(rtl::TObject*) {
    const int index = lstComponents->ItemIndex();
    if (index < 0) {
        InfoBox("Please select a component to Add.", "Information", ui::MB_OK);
        return;
    }
    // The fields still belong to the entry shown before; without this, ShowEntry at the end would
    // overwrite edits not yet stored.
    SaveFields();
    TAdhocComponent entry;
    // The number comes from a running counter rather than the row, so it stays with the entry when
    // rows are moved or removed, and adding the same component twice gives two different numbers.
    entry.Sequence = FNextSequence++;
    const std::string& line = Available[static_cast<size_t>(index)];
    // Pieces counts from 0 and the line's pieces from 1, so Pieces[3] is the fourth piece, the
    // time limit.
    for (int p = 0; p < 8; ++p) entry.Pieces[p] = Piece(line, '^', p + 1);
    entry.Pieces[3] = rtl::UpperCase(entry.Pieces[3]);
    // The letter is replaced by its display text, the form cboICD holds and SaveFields writes
    // back.
    entry.Pieces[6] = IcdText(entry.Pieces[6]);
    rtl::TStringList fileLine;
    HSComponentFiles(&fileLine, entry.Pieces[0]);
    const std::string first = fileLine.Count() > 0 ? fileLine[0] : std::string();
    const std::string file = Piece(first, '^', 3);
    if (!file.empty()) {
        rtl::TStringList predefined;
        HSComponentSubs(&predefined, entry.Pieces[0]);
        std::vector<std::string> chosen;
        // Predefined sub-items are taken as they are, without opening the dialog. Otherwise the
        // user chooses, and a cancel or an empty choice gives the message but still adds the
        // component, without sub-items.
        if (predefined.Count() > 0) {
            for (int i = 0; i < predefined.Count(); ++i) chosen.push_back(predefined[i]);
        } else if (!ExecuteForm2(file, Piece(first, '^', 4), chosen) || chosen.empty()) {
            InfoBox("No sub-items were selected", "Information", ui::MB_OK);
        }
        // Sequence 2, file 9 and item "12^NAME" become "2^9^12^NAME"; the name is then the fourth
        // piece, the one ShowEntry lists.
        for (const std::string& item : chosen)
            entry.SubItems.push_back(std::to_string(entry.Sequence) + "^" + file + "^" + item);
    }
    Selected.push_back(entry);
    // The row takes the name as currently shown, so later changes of lookup mode do not rename it.
    lstSelected->Items()->Add(lstComponents->Items()->Strings(index));
    lstSelected->SetItemIndex(lstSelected->Items()->Count() - 1);
    ShowEntry(lstSelected->ItemIndex());
}

void TfrmReportsAdhocComponent1::btnRemoveClick(rtl::TObject*) {
    if (Selected.empty()) {
        InfoBox("There are no items to remove.", "Information", ui::MB_OK);
        return;
    }
    const int index = lstSelected->ItemIndex();
    if (index < 0) {
        InfoBox("Please select the item you wish to remove", "Information", ui::MB_OK);
        return;
    }
    Selected.erase(Selected.begin() + index);
    lstSelected->Items()->Delete(index);
    // The removed entry must no longer be the target of SaveFields, or its field values could be
    // written into the entry that moved up into its place.
    FShown = -1;
    // Shows the entry that took the removed one's place, or the new last one: removing row 2 of
    // three gives min(2, 1), so row 1. Removing the only entry gives -1, which blanks the fields.
    ShowEntry(std::min(index, static_cast<int>(Selected.size()) - 1));
}

void TfrmReportsAdhocComponent1::btnRemoveAllClick(rtl::TObject*) {
    if (Selected.empty()) {
        InfoBox("There are no items to remove.", "Information", ui::MB_OK);
        return;
    }
    if (InfoBox("This button will remove all selected components. OK?", "Confirmation", ui::MB_OKCANCEL) != ui::IDOK)
        return;
    Selected.clear();
    lstSelected->Items()->Clear();
    FShown = -1;
    ShowEntry(-1);
}

void TfrmReportsAdhocComponent1::btnUpClick(rtl::TObject*) {
    const int index = lstSelected->ItemIndex();
    // Covers both no selection (-1) and the top row (0).
    if (index < 1) return;
    SaveFields();
    std::swap(Selected[index], Selected[index - 1]);
    MoveEntry(lstSelected, index, index - 1);
    // The fields go on showing the same entry, so only its index has to follow; a stale FShown
    // would make the next save overwrite the neighbour.
    FShown = index - 1;
}

void TfrmReportsAdhocComponent1::btnDownClick(rtl::TObject*) {
    const int index = lstSelected->ItemIndex();
    if (index < 0 || index + 1 >= static_cast<int>(Selected.size())) return;
    SaveFields();
    std::swap(Selected[index], Selected[index + 1]);
    MoveEntry(lstSelected, index, index + 1);
    FShown = index + 1;
}

void TfrmReportsAdhocComponent1::lstSelectedClick(rtl::TObject*) {
    // FShown still names the entry shown before the click, so its edits are stored before the
    // fields are filled from the new one.
    SaveFields();
    ShowEntry(lstSelected->ItemIndex());
}

// Makes Index the entry that SaveFields writes to and fills the fields from it. An index outside
// the list, such as -1, clears and disables them all. An empty piece means the component does not
// take that setting, so its field is disabled and SaveFields leaves the piece empty.
void TfrmReportsAdhocComponent1::ShowEntry(int Index) {
    FShown = Index;
    const bool any = Index >= 0 && Index < static_cast<int>(Selected.size());
    const TAdhocComponent* entry = any ? &Selected[static_cast<size_t>(Index)] : nullptr;
    // Takes piece numbers from 1 as in the host's line, so piece(3) reads Pieces[2].
    auto piece = [entry](int p) { return entry ? entry->Pieces[p - 1] : std::string(); };
    edtOccurrence->SetText(piece(3));
    edtOccurrence->SetEnabled(!piece(3).empty());
    cboTime->SetText(piece(4));
    cboTime->SetEnabled(!piece(4).empty());
    edtHeader->SetText(piece(5));
    edtHeader->SetEnabled(!piece(5).empty());
    chkHospital->SetChecked(piece(6) == "Y");
    chkHospital->SetEnabled(!piece(6).empty());
    chkNarrative->SetChecked(piece(8) == "Y");
    chkNarrative->SetEnabled(!piece(6).empty());
    cboICD->SetItemIndex(cboICD->Items()->IndexOf(piece(7)));
    cboICD->SetEnabled(!piece(7).empty());
    lstSubItems->Items()->Clear();
    if (entry)
        for (const std::string& sub : entry->SubItems) lstSubItems->Items()->Add(Piece(sub, '^', 4));
}

void TfrmReportsAdhocComponent1::SaveFields() {
    // Nothing is stored while no entry is shown, as after the last one was removed.
    if (FShown < 0 || FShown >= static_cast<int>(Selected.size())) return;
    TAdhocComponent& entry = Selected[static_cast<size_t>(FShown)];
    // The list's wording is turned into a value of the same form as the others, so "99Y" is what
    // the entry stores and what the field shows from then on.
    if (cboTime->Text() == "No Limit") cboTime->SetText("99Y");
    if (edtHeader->Enabled()) entry.Pieces[4] = edtHeader->Text();
    if (edtOccurrence->Enabled()) entry.Pieces[2] = edtOccurrence->Text();
    if (cboTime->Enabled()) entry.Pieces[3] = rtl::UpperCase(cboTime->Text());
    // One test serves both check boxes, because ShowEntry enables both from the sixth piece.
    if (chkHospital->Enabled()) {
        entry.Pieces[5] = chkHospital->Checked() ? "Y" : "N";
        entry.Pieces[7] = chkNarrative->Checked() ? "Y" : "N";
    }
    if (cboICD->Enabled()) entry.Pieces[6] = cboICD->Text();
}

// Writes a line per entry, in the order of the list, followed by one more line per sub-item that
// repeats the entry's line in front. The second piece, the name, is left out:
// "7^NAME^10^1Y^HDR^Y^Long text^N" becomes "7^10^1Y^HDR^Y^Long text^N", and a sub-item adds
// "^2^9^12^ITEM" to that, starting at piece 8.
void TfrmReportsAdhocComponent1::BuildComponents(rtl::TStrings* Dest) const {
    Dest->Clear();
    for (const TAdhocComponent& entry : Selected) {
        const std::string line = entry.Pieces[0] + "^" + entry.Pieces[2] + "^" + entry.Pieces[3] + "^" +
                                 entry.Pieces[4] + "^" + entry.Pieces[5] + "^" + entry.Pieces[6] + "^" + entry.Pieces[7];
        Dest->Add(line);
        for (const std::string& sub : entry.SubItems) Dest->Add(line + "^" + sub);
    }
}

void TfrmReportsAdhocComponent1::btnOKClick(rtl::TObject*) {
    // OK can be reached while a field still has its edit pending, so the fields are stored before
    // the lines are built.
    SaveFields();
    if (Selected.empty()) {
        InfoBox("Sorry, no Components have been selected", "Selection Error", ui::MB_OK);
        return;
    }
    rtl::TStringList components;
    BuildComponents(&components);
    // ExecuteAdhoc1 sets ReportText before showing the dialog; when it is null the dialog closes
    // with OK and no report is requested.
    if (ReportText) HSReportText(ReportText, &components);
    SetModalResult(ui::mrOk);
}

bool ExecuteAdhoc1(int& ALookup, rtl::TStrings* Components, rtl::TStringList* ReportText) {
    auto form = rtl::CreateUnique<TfrmReportsAdhocComponent1>(nullptr, ALookup);
    form->ReportText = ReportText;
    const bool ok = form->ShowModal() == ui::mrOk;
    // The lookup mode is handed back and stored on cancel too, so it is remembered either way.
    // Components is rebuilt only after OK and otherwise keeps what the caller had in it.
    ALookup = form->Lookup();
    SetAdhocLookup(ALookup);
    if (ok && Components) form->BuildComponents(Components);
    return ok;
}

}  // namespace zelt
