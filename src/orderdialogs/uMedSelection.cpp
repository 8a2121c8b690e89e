// The medication dialogs' shared selection: blocks of the medication list, the quick orders and
// the type-ahead of the medication box.
#include "orderdialogs/uMedSelection.h"

#include <algorithm>
#include <cstdint>

#include "foundation/QBFn.h"
#include "orders/rODMeds.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

namespace zelt {

namespace {

// Rows are fetched in whole blocks: index 250 is entry 50 of block 2, which covers rows 200 to
// 299.
constexpr int BlockSize = 100;

// Ignores case. An empty Start fits every text, which is why the quick order searches turn an
// empty string away first.
bool BeginsWith(const std::string& Text, const std::string& Start) {
    return Text.size() >= Start.size() && rtl::SameText(Text.substr(0, Start.size()), Start);
}

// The number itself is stored as the pointer value, so nothing is allocated or freed and the
// pointer must not be dereferenced; IENOfListItem turns it back.
void* DataOf(int IEN) { return reinterpret_cast<void*>(static_cast<std::intptr_t>(IEN)); }

}  // namespace

void ShowGuideline(ui::TLabel* Label, const std::vector<std::string>& Guideline) {
    Label->SetVisible(!Guideline.empty());
    Label->SetCaption(Guideline.size() == 1 ? Guideline[0] : "Display Restrictions/Guidelines");
}

TMedListsPanel PlaceMedLists(ui::TForm* Form, int Height, int ColumnWidth) {
    auto label = [Form](ui::TWinControl* Parent, const char* Name, const char* Caption, int Y, int W) {
        auto* made = ui::Place<ui::TLabel>(Form, Parent, Name, 0, Y, W, 13);
        made->SetCaption(Caption);
        return made;
    };
    TMedListsPanel lists{};
    lists.pnlMeds = ui::Place<ui::TPanel>(Form, Form, "pnlMeds", 8, 34, 584, Height);
    lists.pnlMeds->SetBevelOuter(ui::bvNone);
    lists.lblQuick = label(lists.pnlMeds, "lblQuick", "Quick Orders", 0, 100);
    lists.lstQuick = ui::Place<ui::TListView>(Form, lists.pnlMeds, "lstQuick", 0, 16, 584, 96);
    lists.lblAll = label(lists.pnlMeds, "lblAll", "All Medication orders", 118, 200);
    // The lower list takes the height left under the quick orders: a Height of 300 gives it 166.
    lists.lstAll = ui::Place<TMedListView>(Form, lists.pnlMeds, "lstAll", 0, 134, 584, Height - 134);
    for (ui::TListView* list : {lists.lstQuick, static_cast<ui::TListView*>(lists.lstAll)}) {
        list->SetViewStyle(ui::vsReport);
        list->SetShowColumnHeaders(false);
        list->SetReadOnly(true);
        list->Columns()->Add()->SetWidth(ColumnWidth);
    }
    return lists;
}

int IENOfListItem(const ui::TListItem* Item) {
    return Item ? static_cast<int>(reinterpret_cast<std::intptr_t>(Item->Data())) : 0;
}

// The hint goes out before the base class draws, so the rows about to appear already have their
// captions. With 1000 items, TopIndex 90 and 20 visible rows it asks for 90 to 110, which touches
// blocks 0 and 1.
void TMedListView::Paint() {
    if (OnDataHint && Items()->Count() > 0)
        OnDataHint(TopIndex(), std::min(Items()->Count() - 1, TopIndex() + VisibleRowCount()));
    ui::TListView::Paint();
}

// The handlers capture this, so the object must stay alive and at the same address for as long as
// the controls and the timer can fire.
TMedSelection::TMedSelection(ui::TForm* Form, ui::TEdit* txtMed, ui::TButton* btnSelect, ui::TListView* lstQuick,
                             TMedListView* lstAll, TOptions Options)
    : FForm(Form), txtMed(txtMed), btnSelect(btnSelect), lstQuick(lstQuick), lstAll(lstAll),
      FOptions(std::move(Options)) {
    lstAll->OnDataHint = [this](int First, int Last) { lstAllDataHint(First, Last); };
    for (ui::TListView* list : {lstQuick, static_cast<ui::TListView*>(lstAll)}) {
        list->OnSelectItem = [this](rtl::TObject*, ui::TListItem*, bool) { ListSelectionChanged(); };
        list->OnEnter = [this, list](rtl::TObject*) { ListViewEnter(list); };
        list->OnClick = [this, list](rtl::TObject*) { ListViewClick(list); };
    }
    txtMed->OnKeyDown = [this](rtl::TObject*, ui::Word& Key, ui::TShiftState Shift) { txtMedKeyDown(Key, Shift); };
    txtMed->OnKeyUp = [this](rtl::TObject*, ui::Word& Key, ui::TShiftState Shift) { txtMedKeyUp(Key, Shift); };
    txtMed->OnChange = [this](rtl::TObject*) {
        // FFromSelf is set around the class's own writes to the box, so only the user's typing
        // leaves a match pending.
        if (!FFromSelf) FChangePending = true;
    };
    txtMed->OnExit = [this](rtl::TObject*) { txtMedExit(); };
    // Return chooses through the default button; the box itself takes nothing of it
    txtMed->OnKeyPress = [](rtl::TObject*, char32_t& Key) {
        if (Key == '\r') Key = 0;
    };
    // the type-ahead waits for a pause in the typing
    FKeyTimer = new ui::TTimer(Form);
    FKeyTimer->SetEnabled(false);
    FKeyTimer->SetInterval(500);
    FKeyTimer->OnTimer = [this](rtl::TObject*) { KeyTimerTick(); };
}

// The cached blocks belong to the previous group's list and go first. FCacheIEN and FMedCount are
// then set together for the new group; later fetches and matches depend on both.
void TMedSelection::Load(const std::string& GroupName) {
    FMedCache.clear();
    ListForOrderable(FCacheIEN, FMedCount, GroupName);
    int quickCount = 0;
    ListForQuickOrders(FQuickList, quickCount, GroupName);
    FQuickItems.clear();
    if (quickCount > 0) {
        rtl::TStringList lines;
        SubsetOfQuickOrders(&lines, FQuickList, 0, quickCount - 1);
        for (int i = 0; i < lines.Count(); ++i) FQuickItems.push_back(lines[i]);
    }
    // The placeholder carries IEN 0, so ListSelectionChanged does not take it as a choice.
    if (FQuickItems.empty()) FQuickItems.push_back("0^(No quick orders available)");
    lstQuick->Items()->BeginUpdate();
    lstQuick->Items()->Clear();
    for (const std::string& line : FQuickItems) {
        ui::TListItem* item = lstQuick->Items()->Add();
        item->SetCaption(Piece(line, '^', 2));
        item->SetData(DataOf(rtl::StrToIntDef(Piece(line, '^', 1), 0)));
    }
    lstQuick->Items()->EndUpdate();
    // the medication list holds an item for each line, its caption fetched with its block
    lstAll->Items()->BeginUpdate();
    lstAll->Items()->Clear();
    // An item for each row keeps the view's index equal to the host's row number, on which
    // LoadMedCache and ChangeDelayed rely.
    for (int i = 0; i < FMedCount; ++i) lstAll->Items()->Add();
    lstAll->Items()->EndUpdate();
    // When the placeholder is the only quick order, the arrow keys start in the full medication
    // list instead.
    FActiveMedList = FQuickItems.size() == 1 && Piece(FQuickItems[0], '^', 1) == "0" ? lstAll : lstQuick;
}

// ---- The medication list's blocks

bool TMedSelection::BlockLoaded(int Block) const {
    // A slot can exist and still be null: fetching block 3 first resizes the cache to four entries
    // and leaves 0 to 2 empty.
    return Block >= 0 && Block < static_cast<int>(FMedCache.size()) && FMedCache[Block] != nullptr;
}

// Widens the range to whole blocks and fetches those not yet held. With 250 medications, First 120
// and Last 210 fetch rows 100 to 199 and 200 to 249. A range outside the list is cut to it, and an
// empty list asks nothing.
void TMedSelection::LoadMedCache(int First, int Last) {
    if (FMedCount <= 0) return;
    First = std::max(0, First);
    Last = std::min(Last, FMedCount - 1);
    for (int block = First / BlockSize; block <= Last / BlockSize; ++block) {
        if (BlockLoaded(block)) continue;
        if (static_cast<int>(FMedCache.size()) <= block) FMedCache.resize(block + 1);
        const int from = block * BlockSize;
        const int to = std::min(from + BlockSize - 1, FMedCount - 1);
        rtl::TStringList lines;
        SubsetOfOrderable(&lines, true, FCacheIEN, from, to);
        auto kept = std::make_unique<std::vector<std::string>>();
        for (int i = 0; i < lines.Count(); ++i) kept->push_back(lines[i]);
        // the block's items take their captions and items
        for (int i = 0; i < static_cast<int>(kept->size()) && from + i < lstAll->Items()->Count(); ++i) {
            ui::TListItem* item = lstAll->Items()->Item(from + i);
            item->SetCaption(Piece((*kept)[i], '^', 2));
            item->SetData(DataOf(rtl::StrToIntDef(Piece((*kept)[i], '^', 1), 0)));
        }
        // An empty answer is stored too, so the block counts as loaded and is not requested again
        // until Load clears the cache.
        FMedCache[block] = std::move(kept);
    }
}

std::string TMedSelection::lstAllData(int Index) {
    if (Index < 0 || Index >= FMedCount) return "";
    LoadMedCache(Index, Index);
    // The slot exists here, because the index was checked and LoadMedCache has just sized the
    // cache for it. The block may still be short, hence the size test below.
    const auto& block = FMedCache[Index / BlockSize];
    const size_t at = static_cast<size_t>(Index % BlockSize);
    return block && block->size() > at ? Piece((*block)[at], '^', 2) : std::string();
}

// Answers the first quick order whose name begins with x, or -1. An empty line ends the search.
int TMedSelection::FindQuickOrder(const std::string& x) const {
    if (x.empty()) return -1;
    for (size_t i = 0; i < FQuickItems.size(); ++i) {
        if (FQuickItems[i].empty()) break;
        if (BeginsWith(Piece(FQuickItems[i], '^', 2), x)) return static_cast<int>(i);
    }
    return -1;
}

// Two names with the same start, such as "Aspirin 81" and "Aspirin 325" for "asp", make this
// false; a longer text that fits just one of them makes it true.
bool TMedSelection::UniqueQuickOrder(const std::string& Text) const {
    if (Text.empty()) return false;
    int found = 0;
    for (const std::string& line : FQuickItems)
        if (BeginsWith(Piece(line, '^', 2), Text)) ++found;
    return found == 1;
}

// ---- The key timer and the match

void TMedSelection::StartKeyTimer() {
    // Switching off and on restarts the interval, so the tick comes half a second after the last
    // key, not the first.
    FKeyTimer->SetEnabled(false);
    FKeyTimer->SetEnabled(true);
}

void TMedSelection::StopKeyTimer() { FKeyTimer->SetEnabled(false); }

bool TMedSelection::KeyTimerActive() const { return FKeyTimer->Enabled(); }

void TMedSelection::KeyTimerTick() {
    // Stopped before the match, so one pause in the typing gives one tick.
    StopKeyTimer();
    ChangeDelayed();
}

// The row's block is loaded first so that its caption and IEN are there when the selection event
// runs. An index outside the list clears the selection.
void TMedSelection::SelectListItem(ui::TListView* List, int Index) {
    if (List == lstAll) LoadMedCache(Index, Index);
    if (Index < 0 || Index >= List->Items()->Count()) {
        List->ClearSelection();
        return;
    }
    // one walk of a long list: the item's own selection lets the one before it go
    ui::TListItem* item = List->Items()->Item(Index);
    item->SetSelected(true);
    List->SetItemFocused(item);
}

// Matches the text before the caret against both lists. A match that is the only one completes the
// box and stays selected; otherwise the lists just scroll to the nearest rows and nothing stays
// chosen.
void TMedSelection::ChangeDelayed() {
    // While this is false, ListSelectionChanged leaves the box alone; otherwise the selections
    // made below would wipe the text being typed.
    FRemoveText = false;
    FChangePending = false;
    const std::string text = txtMed->Text();
    const int caret = txtMed->SelStart();
    if (!text.empty() && caret == 0) return;
    // What stands after the caret may be an earlier completion, so only the part before it counts
    // as typed.
    const std::string userText = text.substr(0, static_cast<size_t>(std::max(0, caret)));
    const int quickIndex = FindQuickOrder(userText);
    const int medIndex = IndexOfOrderable(FCacheIEN, userText);
    // the user typed on while the host answered: the next tick matches the new text
    if (txtMed->Text().substr(0, static_cast<size_t>(std::max(0, txtMed->SelStart()))) != userText) return;
    std::string newText;
    bool unique = false;
    if (medIndex >= 0) {
        SelectListItem(lstAll, medIndex);
        FActiveMedList = lstAll;
    }
    // A quick order takes precedence over a medication for the active list, even when both match.
    if (quickIndex >= 0) {
        SelectListItem(lstQuick, quickIndex);
        newText = Piece(FQuickItems[quickIndex], '^', 2);
        FActiveMedList = lstQuick;
        unique = UniqueQuickOrder(userText);
    } else if (medIndex < 0) {
        lstAll->ClearSelection();
        lstQuick->ClearSelection();
        FActiveMedList = lstAll;
        newText = txtMed->Text();
    } else {
        newText = lstAllData(medIndex);
        lstQuick->ClearSelection();
        FActiveMedList = lstAll;
        // Only the following row is compared, which relies on rows with a common start standing
        // together. For row 99 this also fetches block 1. The last row has no follower and counts
        // as unique.
        unique = medIndex + 1 >= FMedCount || !BeginsWith(lstAllData(medIndex + 1), userText);
    }
    // A text that fits an entry in both lists is ambiguous, however few matches each list has.
    if (quickIndex >= 0 && medIndex >= 0) unique = false;
    FFromSelf = true;
    if (unique) {
        // Typing "asp" with "ASPIRIN TAB" as the match puts the full name in the box, the caret at
        // 3 and the remaining 8 characters selected, so the next key replaces the completion.
        txtMed->SetText(newText);
        txtMed->SetSelStart(static_cast<int>(userText.size()));
        txtMed->SetSelLength(static_cast<int>(newText.size() - userText.size()));
    } else {
        // Without a unique match, anything after the caret is dropped and only the typed part
        // remains.
        txtMed->SetText(userText);
        txtMed->SetSelStart(static_cast<int>(userText.size()));
        txtMed->SetSelLength(0);
    }
    FFromSelf = false;
    // the match found is the item selected: its place is known without a walk of a long list
    if (medIndex >= 0) lstAll->SetTopIndex(medIndex);
    if (quickIndex >= 0) lstQuick->SetTopIndex(quickIndex);
    // Clearing comes after the scrolling: the user sees where the text leads but has to type on or
    // pick a row.
    if (!unique) {
        lstAll->ClearSelection();
        lstQuick->ClearSelection();
    }
    // From here on, a choice made in the lists empties the box again.
    FRemoveText = true;
}

void TMedSelection::txtMedKeyDown(ui::Word& Key, ui::TShiftState) {
    const bool navigation = Key == ui::VK_END || Key == ui::VK_HOME || Key == ui::VK_LEFT || Key == ui::VK_RIGHT ||
                            Key == ui::VK_UP || Key == ui::VK_DOWN;
    if (txtMed->ReadOnly()) {
        // A read-only box lets the caret and arrow keys through and swallows the rest, Page Up and
        // Page Down included.
        if (!navigation) Key = 0;
        return;
    }
    // These keys move the selection in the active list while the focus stays in the box.
    if (Key == ui::VK_PRIOR || Key == ui::VK_NEXT || Key == ui::VK_UP || Key == ui::VK_DOWN) {
        ui::TListView* list = FActiveMedList ? FActiveMedList : lstAll;
        const int count = list->Items()->Count();
        if (count > 0) {
            const int page = std::max(1, list->VisibleRowCount());
            const int step = Key == ui::VK_UP ? -1 : Key == ui::VK_DOWN ? 1 : Key == ui::VK_PRIOR ? -page : page;
            // With nothing selected, a downward key starts at the first row and an upward key at
            // the last. Otherwise the step is clamped: from row 490 of 500, a page of 20 lands on
            // 499.
            const int at = std::clamp(list->ItemIndex() < 0 ? (step > 0 ? 0 : count - 1) : list->ItemIndex() + step, 0,
                                      count - 1);
            SelectListItem(list, at);
        }
        if (FOptions.CopyCaptionOnMove)
            if (ui::TListItem* item = list->Selected()) {
                // The caption is blank until the row's block has been fetched, so this has to come
                // before the copy.
                if (list == lstAll) LoadMedCache(item->Index(), item->Index());
                FFromSelf = true;
                txtMed->SetText(item->Caption());
                FFromSelf = false;
            }
        // With everything selected, the next typed character replaces the whole text.
        txtMed->SelectAll();
        Key = 0;
        return;
    }
    if (Key == ui::VK_BACK) {
        // the completed part goes with the typed character before it
        const int caret = txtMed->SelStart();
        FFromSelf = true;
        // Key is not cleared, so the box still does its own delete afterwards: "ASPIRIN" with the
        // caret at 3 becomes "ASP" here and then "AS". At caret 0 or 1 the box is emptied
        // outright.
        txtMed->SetText(caret <= 1 ? std::string() : txtMed->Text().substr(0, static_cast<size_t>(caret)));
        txtMed->SetSelStart(caret <= 1 ? 0 : caret);
        FFromSelf = false;
    }
}

// Navigation keys leave the typed text as it is, so they do not start a new match.
void TMedSelection::txtMedKeyUp(ui::Word& Key, ui::TShiftState) {
    if (txtMed->ReadOnly()) return;
    switch (Key) {
        case ui::VK_PRIOR:
        case ui::VK_NEXT:
        case ui::VK_END:
        case ui::VK_HOME:
        case ui::VK_LEFT:
        case ui::VK_UP:
        case ui::VK_RIGHT:
        case ui::VK_DOWN: return;
        default: StartKeyTimer();
    }
}

void TMedSelection::txtMedExit() {
    StopKeyTimer();
    ui::TWinControl* next = FForm->ActiveControl();
    // When the focus goes to one of the lists, the user is choosing there, and a late match would
    // move that selection.
    if (txtMed->ReadOnly() || next == lstQuick || next == lstAll) return;
    // Typing that the timer has not yet handled is matched at once instead of being lost with the
    // stopped timer.
    if (FChangePending) ChangeDelayed();
}

// ---- The lists

void TMedSelection::ScrollToVisible(ui::TListView* List) {
    if (ui::TListItem* item = List->Selected()) List->SetTopIndex(item->Index());
}

// Entering a list selects its first row if none is selected, and clears the other list so that the
// two do not both hold a choice.
void TMedSelection::ListViewEnter(ui::TListView* List) {
    FActiveMedList = List;
    if (!List->Selected() && List->Items()->Count() > 0) SelectListItem(List, 0);
    (List == lstAll ? lstQuick : lstAll)->ClearSelection();
}

void TMedSelection::ListViewClick(ui::TListView* List) {
    FActiveMedList = List;
    btnSelect->SetVisible(true);
    btnSelect->SetEnabled(true);
    ui::PostMessage(FForm->Handle(), UM_DELAYCLICK, 0, 0);
}

void TMedSelection::ListSelectionChanged() {
    // the fields state's "Change" is not the lists'
    if (btnSelect->Caption() != "OK") return;
    ui::TListItem* quick = lstQuick->Selected();
    const bool mayChoose = !FOptions.MayChoose || FOptions.MayChoose();
    // Any selected row of the full list counts, but a quick order needs an IEN above 0. Without a
    // MayChoose callback the choice is allowed.
    const bool chosen = mayChoose && (lstAll->Selected() || (quick && IENOfListItem(quick) > 0));
    btnSelect->SetEnabled(chosen);
    if (chosen && FRemoveText) {
        FFromSelf = true;
        txtMed->SetText("");
        FFromSelf = false;
    }
}

}  // namespace zelt
