// The shared page of sections, codes and chosen items.
#include "encounter/fVOKBaseMain.h"

#include "controls/QBCtrls.h"
#include "controls/QBCtrlsCaption.h"
#include "controls/QBCtrlsQZ508Compatibility.h"
#include "encounter/fEncounterFrame.h"
#include "encounter/fHFSearch.h"
#include "encounter/fVOKOther.h"
#include "foundation/QBFn.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ListView.h"

namespace zelt {

namespace {

// Lets the user pick a section, check its codes and edit the resulting items in the grid. InitTab
// fills the sections and the grid; a section click loads that section's codes and CheckOffEntries
// checks those already in the grid. After that, check clicks, the "Other" lookup and Remove change
// the rows. No index links a code line to a row: ItemMatches compares their contents each time.
// FUpdateCount and FUpdatingGrid keep changes made by the code itself from being handled as the
// user's, and a typed comment waits in the edit until CommitComment.
const char* const CRLF = "\r\n";
const char* const ProblemSection = "Problem List Items";

// The section list's words to a screen reader: how to fill the codes, and how many came.
class TLBSectionManager : public TQBListBox508Manager {
public:
    explicit TLBSectionManager(TfrmVOKBaseMain* Page) : FPage(Page) {}
    std::string GetItemInstructions(ui::TWinControl* Component) override {
        auto* list = dynamic_cast<TQBListBox*>(Component);
        // The hint is given only when the focused line is also the selected one; otherwise the
        // standard instructions are read.
        if (list && list->FocusIndex() >= 0 && list->FocusIndex() == list->ItemIndex())
            return "Press space bar to populate " + FPage->TabName() + " section";
        return TQBListBox508Manager::GetItemInstructions(Component);
    }
    std::string GetState(ui::TWinControl*) override {
        // Taking the flag also clears it, so each filling of the code list is announced once.
        if (!FPage->TakeSectionPopulated()) return {};
        return FPage->TabName() + " section populated with " + std::to_string(FPage->lbxSection->Items()->Count()) +
               " items";
    }

private:
    TfrmVOKBaseMain* FPage;
};

// A label treats a single ampersand as the mark of an accelerator key, so "Cuts & Burns" has to be
// passed as "Cuts && Burns" to show as written.
std::string DoubleAmpersands(const std::string& S) {
    std::string out;
    for (char c : S) {
        out += c;
        if (c == '&') out += '&';
    }
    return out;
}

// Size serves as both width and height; the alignment then stretches one of them, so it is the
// height of a top or bottom panel and the width of a left one.
ui::TPanel* NewPanel(rtl::TComponent* Owner, ui::TWinControl* Parent, const char* Name, ui::TAlign Align, int Size) {
    auto* panel = ui::Place<ui::TPanel>(Owner, Parent, Name, 0, 0, Size, Size);
    panel->SetCaption("");
    panel->SetBevelOuter(ui::bvNone);
    panel->SetAlign(Align);
    return panel;
}

}  // namespace

bool OccursWithin(const std::string& Needle, const std::string& Haystack) {
    // std::string::find reports an empty needle at position 0, so without the first test an item
    // with no code would match every line.
    return !Needle.empty() && Haystack.find(Needle) != std::string::npos;
}

TfrmVOKBaseMain::TfrmVOKBaseMain(rtl::TComponent* AOwner) : TfrmVOKBaseGrid(AOwner) {
    FProblems = std::make_unique<rtl::TStringList>();
    // The height of 33 is the 25 pixel button plus the 4 pixel gap PlaceButtons leaves below it
    // and 4 above.
    pnlOKCancel = NewPanel(this, this, "pnlOKCancel", ui::alBottom, 33);
    pnlLeft = NewPanel(this, this, "pnlLeft", ui::alLeft, 180);
    lblSection = ui::Place<ui::TLabel>(this, pnlLeft, "lblSection", 0, 0, 180, 16);
    lblSection->SetAlign(ui::alTop);
    lblSection->SetCaption("Section");
    btnOther = ui::Place<ui::TButton>(this, pnlLeft, "btnOther", 0, 0, 180, 25);
    btnOther->SetAlign(ui::alBottom);
    btnOther->SetCaption("Other");
    lbSection = ui::Place<TQBListBox>(this, pnlLeft, "lbSection", 0, 16, 180, 200);
    lbSection->SetAlign(ui::alClient);
    lbSection->SetPieces("3");
    lbSection->SetCaption("Section");
    lblSection->SetFocusControl(lbSection);
    splLeft = ui::Place<ui::TSplitter>(this, this, "splLeft", 180, 0, 3, 100);
    splLeft->SetAlign(ui::alLeft);
    pnlMain = NewPanel(this, this, "pnlMain", ui::alClient, 400);

    pnlCodes = NewPanel(this, pnlMain, "pnlCodes", ui::alTop, 190);
    lblList = ui::Place<ui::TLabel>(this, pnlCodes, "lblList", 0, 0, 300, 16);
    lblList->SetAlign(ui::alTop);
    lbxSection = ui::Place<TQBListBox>(this, pnlCodes, "lbxSection", 0, 16, 300, 170);
    lbxSection->SetAlign(ui::alClient);
    lbxSection->SetCheckBoxes(true);
    lbxSection->SetCheckEntireLine(true);
    lbxSection->SetStyle(ui::lbOwnerDrawFixed);
    lbxSection->SetPieces("2");
    lbxSection->SetTabPosInPixels(true);
    lbxSection->SetCaption("Section Name");
    lblList->SetFocusControl(lbxSection);

    pnlDetails = NewPanel(this, pnlMain, "pnlDetails", ui::alBottom, 64);
    pnlGridButtons = NewPanel(this, pnlMain, "pnlGridButtons", ui::alBottom, 50);
    btnSelectAll = ui::Place<ui::TButton>(this, pnlGridButtons, "btnSelectAll", 0, 2, 75, 23);
    btnSelectAll->SetCaption("Select All");
    btnSelectAll->SetTabStop(false);
    btnRemove = ui::Place<ui::TButton>(this, pnlGridButtons, "btnRemove", 0, 26, 75, 23);
    btnRemove->SetCaption("Remove");
    lblComment = ui::Place<ui::TLabel>(this, pnlGridButtons, "lblComment", 80, 4, 70, 16);
    lblComment->SetCaption("Comments:");
    edtComment = ui::Place<TCaptionEdit>(this, pnlGridButtons, "edtComment", 150, 2, 250, 21);
    edtComment->SetCaption("Comments");
    lblComment->SetFocusControl(edtComment);
    // The base class put the grid panel directly on the form; here it moves into pnlMain to take
    // the space left between the codes and the bottom panels.
    pnlGrid->SetParent(pnlMain);
    pnlGrid->SetAlign(ui::alClient);
    lblGrid = ui::Place<ui::TLabel>(this, pnlGrid, "lblGrid", 0, 0, 300, 16);
    lblGrid->SetAlign(ui::alTop);
    lblGrid->SetFocusControl(lstRenameMe);
    // The base class created these buttons before pnlOKCancel, which covers the same bottom strip,
    // so they have to be raised above it.
    btnOK->BringToFront();
    btnCancel->BringToFront();

    lbSection->OnClick = [this](rtl::TObject* Sender) { lbSectionClick(Sender); };
    lbxSection->OnClickCheck = [this](rtl::TObject* Sender, int Index) { lbxSectionClickCheck(Sender, Index); };
    btnOther->OnClick = [this](rtl::TObject* Sender) { btnOtherClick(Sender); };
    btnRemove->OnClick = [this](rtl::TObject* Sender) { btnRemoveClick(Sender); };
    btnSelectAll->OnClick = [this](rtl::TObject* Sender) { btnSelectAllClick(Sender); };
    edtComment->OnChange = [this](rtl::TObject* Sender) { edtCommentChange(Sender); };
    edtComment->OnExit = [this](rtl::TObject* Sender) { edtCommentExit(Sender); };
    edtComment->OnKeyPress = [this](rtl::TObject* Sender, char32_t& Key) { edtCommentKeyPress(Sender, Key); };
    // Code that selects rows itself raises one of the two guards, so the controls are not
    // refreshed for each row in turn.
    lstRenameMe->OnSelectItem = [this](rtl::TObject*, ui::TListItem*, bool) {
        if (!Updating() && !FUpdatingGrid) UpdateControls();
    };
    lstRenameMe->OnClick = [this](rtl::TObject*) { UpdateControls(); };
    splLeft->OnMoved = [this](rtl::TObject*) {
        lblList->SetLeft(lbxSection->Left());
        FSplitterMove = true;
        FormResize(this);
    };
    // This replaces the handler set by TfrmVOKBase, hence the call to PlaceButtons.
    OnResize = [this](rtl::TObject* Sender) {
        PlaceButtons();
        FormResize(Sender);
    };
}

TfrmVOKBaseMain::~TfrmVOKBaseMain() = default;

void TfrmVOKBaseMain::Loaded() {
    TfrmVOKBaseGrid::Loaded();
    // the accessibility manager builds its items while the form loads; the adapter goes on after
    if (amgrMain) amgrMain->SetComponentManager(lbSection, std::make_unique<TLBSectionManager>(this));
}

bool TfrmVOKBaseMain::TabKey(bool Backward) {
    ui::TWinControl* active = ActiveCtrl();
    // The target stays null at the ends of the chain, for Shift+Tab in the sections and Tab in the
    // grid, and for any other active control.
    ui::TWinControl* target = nullptr;
    if (active == lbSection && !Backward) target = lbxSection;
    else if (active == lbxSection) target = Backward ? static_cast<ui::TWinControl*>(lbSection) : btnOther;
    else if (active == btnOther) target = Backward ? static_cast<ui::TWinControl*>(lbxSection) : lstRenameMe;
    else if (active == lstRenameMe && Backward) target = btnOther;
    if (!target || !target->CanFocus()) return false;
    target->SetFocus();
    return true;
}

// Call this before InitTab. Without a code list procedure a section click leaves the codes empty,
// and AddNewItem calls ItemClass untested, which throws std::bad_function_call if it is empty.
void TfrmVOKBaseMain::SetKind(const std::string& VOKCode, TVOKItemClass ItemClass, TVOKListCodesProc ListCodes) {
    FVOKCode = VOKCode;
    FVOKItemClass = std::move(ItemClass);
    FVOKListCodesProc = std::move(ListCodes);
}

// Columns are appended and numbered from 1, so three of them give the pieces "1,2,3" and column n
// shows piece n of the row's text. A second call would add to the columns of the first while its
// pieces started again at 1.
void TfrmVOKBaseMain::SetGridColumns(const std::string& Caption,
                                     std::initializer_list<std::pair<const char*, int>> Columns) {
    lblGrid->SetCaption(Caption);
    lstRenameMe->SetCaption(Caption);
    std::string pieces;
    int piece = 0;
    for (const auto& [title, width] : Columns) {
        ui::TListColumn* column = lstRenameMe->Columns()->Add();
        column->SetCaption(title);
        column->SetWidth(width);
        // A width of 0 asks for a column that sizes itself.
        if (width == 0) column->SetAutoSize(true);
        if (!pieces.empty()) pieces += ',';
        pieces += std::to_string(++piece);
    }
    lstRenameMe->SetPieces(pieces);
}

bool TfrmVOKBaseMain::TakeSectionPopulated() {
    const bool populated = FSectionPopulated;
    FSectionPopulated = false;
    return populated;
}

std::string TfrmVOKBaseMain::GetCat() const {
    const int index = lbSection->ItemIndex();
    if (index < 0 || lbSection->Items()->Count() == 0) return {};
    // The category comes from piece 2 of the stored line: "3^Burns^BURNS" gives "Burns". Items
    // keep this same text in Category, and the two are compared exactly.
    return Piece(lbSection->Items()->Strings(index), '^', 2);
}

// The two containment tests run in opposite directions: an item with code "12.3" and narrative
// "Burn of hand" matches the line "12.34^Burn" when its category is the selected one. An item with
// an empty code, or a line with an empty text, matches nothing.
bool TfrmVOKBaseMain::ItemMatches(const TVOKItem& Item, const std::string& CodeLine) const {
    return Item.Category == GetCat() && OccursWithin(Item.Code, Piece(CodeLine, '^', 1)) &&
           OccursWithin(Piece(CodeLine, '^', 2), Item.Narrative);
}

// The objects are borrowed: the grid still owns the items, so the returned list must not outlive
// the rows or free them.
std::unique_ptr<rtl::TStringList> TfrmVOKBaseMain::GridStrings() const {
    auto list = std::make_unique<rtl::TStringList>();
    for (int i = 0; i < GridCount(); ++i) list->AddObject(lstRenameMe->Get(i), GridItem(i));
    return list;
}

// The order matters: the old items are freed before the copies come in, and the rows must be there
// before the first section is opened, because its codes are checked from them.
void TfrmVOKBaseMain::InitTab(const TVOKListSectionsProc& AListProc, const TVOKCopyProc& ACopyProc) {
    lbSection->Clear();
    if (AListProc) AListProc(lbSection->Items());
    FreeGridItems();
    if (ACopyProc) {
        TVOKItemRefs copies;
        ACopyProc(copies);
        for (auto& item : copies) AddGridItem(std::move(item));
    }
    if (lbSection->Items()->Count() > 0) {
        lbSection->SetItemIndex(0);
        // The handler is called directly so that the codes load whether or not setting the index
        // raises a click. It can already remove rows that hold inactive codes.
        lbSectionClick(lbSection);
    }
    lstRenameMe->ClearSelection();
    GridChanged();
}

void TfrmVOKBaseMain::lbSectionClick(rtl::TObject*) {
    lstRenameMe->ClearSelection();
    lbxSection->Clear();
    const int index = lbSection->ItemIndex();
    // With no section selected the code list simply stays empty after the Clear above.
    if (FVOKListCodesProc && index >= 0)
        FVOKListCodesProc(lbxSection->Items(), static_cast<int>(lbSection->ItemIEN()));
    // The newly loaded lines know nothing of earlier choices, so their checks are rebuilt from the
    // grid on every section change.
    CheckOffEntries();
    FSectionPopulated = true;
    if (lbSection->Items()->Count() > 0 && index >= 0) {
        const std::string shown = lbSection->DisplayText(index);
        lblList->SetCaption(DoubleAmpersands(shown));
        lbxSection->SetCaption(lblList->Caption());
        if (shown == ProblemSection) FProblems->Assign(lbxSection->Items());
    }
}

void TfrmVOKBaseMain::RemoveAndFree(int Row) { DeleteGridRow(Row); }

void TfrmVOKBaseMain::CheckOffEntries() {
    if (lbSection->Items()->Count() == 0) return;
    // SetChecked could otherwise come back through lbxSectionClickCheck, which returns at once
    // while this flag is up. The earlier value is restored at the end, so a caller that had
    // already raised the flag keeps it.
    const bool wasUpdating = FUpdatingGrid;
    FUpdatingGrid = true;
    const std::string category = GetCat();
    const bool problems = category == ProblemSection;
    // Rows are visited from the last to the first so that removing one does not shift those still
    // to be visited.
    for (int row = GridCount() - 1; row >= 0; --row) {
        TVOKItem* item = GridItem(row);
        if (!item || item->Category != category) continue;
        for (int line = 0; line < lbxSection->Items()->Count(); ++line) {
            const std::string codeLine = lbxSection->Items()->Strings(line);
            if (!ItemMatches(*item, codeLine)) continue;
            // Only the problem section heeds these flags: there a line whose piece 4 contains "#"
            // or "$" costs the item its row, while in other sections the line is just checked.
            const std::string flags = Piece(codeLine, '^', 4);
            if (!problems || (flags.find('#') == std::string::npos && flags.find('$') == std::string::npos)) {
                lbxSection->SetChecked(line, true);
                // The search goes on after a match, so one item may check several lines.
                continue;
            }
            std::string msg;
            // A line that carries both flags gets the ICD message only.
            if (flags.find('#') != std::string::npos)
                msg = "The diagnosis of \"" + item->Narrative + "\" entered for this encounter contains an inactive ICD code of \"" +
                      item->Code + " as of the encounter date, and will be removed.";
            else
                msg = "The diagnosis of \"" + item->Narrative +
                      "\" entered for this encounter contains an inactive SNOMED CT code as of the encounter date, and will be removed.";
            msg += std::string(CRLF) + CRLF + "Please select another diagnosis.";
            InfoBox(msg, "Diagnosis Contains Inactive Code", ui::MB_ICONWARNING | ui::MB_OK);
            lbxSection->SetChecked(line, false);
            // This frees the item, so the loop over the lines must end here; another pass would
            // read a deleted object.
            RemoveAndFree(row);
            break;
        }
    }
    FUpdatingGrid = wasUpdating;
}

void TfrmVOKBaseMain::AddNewItem(std::string Line) {
    // A throwaway item shows whether this page makes procedures. Those get the provider's number
    // in piece 6, or "0" when uProviders is null, and UpdateNewItemStr can still alter the line
    // afterwards.
    if (dynamic_cast<TVOKProc*>(FVOKItemClass().get()))
        SetPiece(Line, '^', 6, std::to_string(uProviders ? uProviders->VOKProvider() : 0));
    UpdateNewItemStr(Line);
    std::unique_ptr<TVOKItem> item = FVOKItemClass();
    // The item must be filled before it is added, because AddGridItem takes the row's text from it
    // at that moment.
    item->SetFromString(Line);
    const int row = AddGridItem(std::move(item));
    // The new row becomes the only selected one, so the comment and detail controls apply to it.
    lstRenameMe->ClearSelection();
    lstRenameMe->Items()->Item(row)->SetSelected(true);
}

// Compares every code line with the grid instead of relying on the index of the clicked one: a
// checked line without a row gains one, and an unchecked line loses all its matching rows.
void TfrmVOKBaseMain::lbxSectionClickCheck(rtl::TObject*, int) {
    if (FUpdatingGrid || FClosing) return;
    const std::string category = GetCat();
    for (int line = 0; line < lbxSection->Items()->Count(); ++line) {
        const std::string codeLine = lbxSection->Items()->Strings(line);
        const bool checked = lbxSection->Checked(line);
        bool found = false;
        // For a checked line the first match is enough; for an unchecked line the loop runs on,
        // and going downwards keeps the remaining row numbers valid as rows are deleted.
        for (int row = GridCount() - 1; row >= 0; --row) {
            TVOKItem* item = GridItem(row);
            if (!item || !ItemMatches(*item, codeLine)) continue;
            if (checked) {
                found = true;
                break;
            }
            DeleteGridRow(row);
        }
        // On a page whose line code is "X", the line "12.3^Burn" in section "Skin" becomes
        // "X^12.3^Skin^Burn".
        if (checked && !found)
            AddNewItem(FVOKCode + "^" + Piece(codeLine, '^', 1) + "^" + category + "^" + Piece(codeLine, '^', 2));
    }
    UpdateControls();
}

// A tag of 15 or less leaves Code empty, and btnOtherClick then adds nothing; pages with another
// lookup override this method.
void TfrmVOKBaseMain::LookupOther(std::string& Code) {
    const int tag = btnOther->Tag();
    if (tag <= 15) return;  // the lexicon lookup belongs to the diagnoses and procedures pages
    if (tag == VOK_HF)
        HFLookup(Code);
    else
        OtherLookup(Code, tag);
}

void TfrmVOKBaseMain::btnOtherClick(rtl::TObject*) {
    lstRenameMe->ClearSelection();
    std::string code;
    LookupOther(code);
    if (IsShowing() && btnOther->CanFocus()) btnOther->SetFocus();
    // An empty first piece means that nothing was chosen. Otherwise "77^Smoker" becomes
    // "X^77^^Smoker" on a page with line code "X"; its empty category keeps the item from matching
    // lines of a named section.
    if (!Piece(code, '^', 1).empty())
        AddNewItem(FVOKCode + "^" + Piece(code, '^', 1) + "^^" + Piece(code, '^', 2));
    UpdateControls();
}

void TfrmVOKBaseMain::btnRemoveClick(rtl::TObject*) {
    const bool wasUpdating = FUpdatingGrid;
    FUpdatingGrid = true;
    const std::string category = GetCat();
    for (int row = GridCount() - 1; row >= 0; --row) {
        if (!RowSelected(row)) continue;
        TVOKItem* item = GridItem(row);
        // Only items of the selected section can have a line on show. Their checks are cleared
        // before the row is deleted, since matching reads the item.
        if (item && item->Category == category)
            for (int line = 0; line < lbxSection->Items()->Count(); ++line)
                if (ItemMatches(*item, lbxSection->Items()->Strings(line))) lbxSection->SetChecked(line, false);
        DeleteGridRow(row);
    }
    FUpdatingGrid = wasUpdating;
    // With the flag restored, this clears the selection and refreshes the buttons and the comment
    // once for the whole removal.
    ClearGrid();
}

void TfrmVOKBaseMain::btnSelectAllClick(rtl::TObject*) {
    // The raised count silences the selection events of the single rows; the one refresh must
    // follow EndUpdate, because UpdateControls stops early while an update is running.
    BeginUpdate();
    lstRenameMe->SelectAll();
    EndUpdate();
    UpdateControls();
}

void TfrmVOKBaseMain::UpdateControls() {
    // The two buttons are set even during an update; only the comment part below is held back.
    btnSelectAll->SetEnabled(GridCount() > 0);
    btnRemove->SetEnabled(GridCount() > 0);
    if (Updating()) return;
    // Setting the text may raise OnChange, and edtCommentChange would then take the loaded comment
    // for one typed by the user.
    BeginUpdate();
    // A comment belongs to a single item, so with no row or several rows selected the edit is
    // emptied and disabled.
    const bool one = lstRenameMe->SelCount() == 1;
    lblComment->SetEnabled(one);
    edtComment->SetEnabled(one);
    if (one) {
        TVOKItem* item = GridItem(GetGridIndex());
        edtComment->SetText(item ? item->Comment() : std::string());
    } else {
        edtComment->SetText("");
    }
    EndUpdate();
}

// Only notes which row is being typed for; the text stays in the edit until CommitComment moves it
// into the item.
void TfrmVOKBaseMain::edtCommentChange(rtl::TObject*) {
    if (Updating()) return;
    FCommentItem = GetGridIndex();
    FCommentChanged = true;
}

// Runs both when the edit loses the focus and when the tab changes; the flag makes a second call
// do nothing. A row number outside the grid yields no item, and the text is then dropped.
void TfrmVOKBaseMain::CommitComment() {
    if (!FCommentChanged) return;
    if (TVOKItem* item = GridItem(FCommentItem)) item->SetComment(edtComment->Text());
    FCommentChanged = false;
}

void TfrmVOKBaseMain::edtCommentExit(rtl::TObject*) { CommitComment(); }

// Setting Key to 0 swallows the keystroke. Only the start of the text is guarded, so "better?" can
// be typed.
void TfrmVOKBaseMain::edtCommentKeyPress(rtl::TObject*, char32_t& Key) {
    // a comment may not begin with a question mark
    if (Key == U'?' && (edtComment->Text().empty() || edtComment->SelStart() == 0)) Key = 0;
}

void TfrmVOKBaseMain::AllowTabChange(bool& AllowChange) {
    // The comment may still be only in the edit at this point, so it is stored before the page is
    // left. AllowChange is passed on untouched.
    CommitComment();
    TfrmVOKBaseGrid::AllowTabChange(AllowChange);
}

// Call this after changing items in place. The selection is saved and put back around the
// rewriting of the rows, inside an update so that the controls are refreshed once, at the end.
void TfrmVOKBaseMain::GridChanged() {
    BeginUpdate();
    SaveGridSelected();
    for (int i = 0; i < GridCount(); ++i)
        if (TVOKItem* item = GridItem(i)) lstRenameMe->Put(i, item->ItemStr());
    RestoreGridSelected();
    EndUpdate();
    UpdateControls();
}

// Moves the focus of the code list to the first line that matches the selected row. It becomes -1
// unless exactly one row is selected, of the current section and with a matching line.
void TfrmVOKBaseMain::Sync2Grid() {
    if (FUpdatingGrid || FClosing) return;
    FUpdatingGrid = true;
    int focus = -1;
    if (lstRenameMe->SelCount() == 1) {
        TVOKItem* item = GridItem(GetGridIndex());
        if (item && item->Category == GetCat())
            for (int line = 0; line < lbxSection->Items()->Count() && focus < 0; ++line)
                if (ItemMatches(*item, lbxSection->Items()->Strings(line))) focus = line;
    }
    lbxSection->SetFocusIndex(focus);
    // Plain false is enough here, as the test on entry returned if the flag was already up.
    FUpdatingGrid = false;
}

// The reverse of Sync2Grid: selects every row that matches the focused code line and deselects the
// others, so with no focused line nothing stays selected.
void TfrmVOKBaseMain::Sync2Section() {
    if (FUpdatingGrid || FClosing) return;
    FUpdatingGrid = true;
    const int focus = lbxSection->FocusIndex();
    const std::string line = focus >= 0 && focus < lbxSection->Items()->Count() ? lbxSection->Items()->Strings(focus) : "";
    for (int row = 0; row < GridCount(); ++row) {
        TVOKItem* item = GridItem(row);
        lstRenameMe->Items()->Item(row)->SetSelected(focus >= 0 && item && ItemMatches(*item, line));
    }
    FUpdatingGrid = false;
}

void TfrmVOKBaseMain::FormResize(rtl::TObject*) {
    // a splitter move lays out by itself; skip the rescale once
    if (FSplitterMove) {
        FSplitterMove = false;
        return;
    }
    // The stops are in pixels, as the constructor set with SetTabPosInPixels.
    lbxSection->SetTabPositions(SectionString());
}

}  // namespace zelt

namespace zelt {

// For "A", "A" the combo selects A; for "A", "B" or an empty list it stays blank. It is cleared
// first so that the previous selection's value does not linger.
void ShowSharedCode(TQBComboBox* Combo, const std::vector<std::string>& Values) {
    bool same = !Values.empty();
    for (const std::string& value : Values) same = same && value == Values.front();
    Combo->SetItemIndex(-1);
    Combo->SetText("");
    if (same && Values.front() != NoVOKValue) Combo->SelectByID(Values.front());
}

TQBComboBox* NewCodeCombo(rtl::TComponent* Owner, ui::TWinControl* Parent, const char* Name, int Tag, int Left,
                          int Top, int Width, const std::string& Caption) {
    auto* combo = rtl::Create<TQBComboBox>(Owner);
    combo->SetName(Name);
    combo->SetParent(Parent);
    combo->SetStyle(qbcsDropDown);
    combo->SetBounds(Left, Top, Width, 21);
    combo->SetPieces("2");
    // The tag must be set before VOKLoadQBCombo runs, since it tells which code set to load.
    combo->SetTag(Tag);
    combo->SetCaption(Caption);
    combo->SetListItemsOnly(true);
    VOKLoadQBCombo(combo);
    combo->SetEnabled(false);
    return combo;
}

}  // namespace zelt
