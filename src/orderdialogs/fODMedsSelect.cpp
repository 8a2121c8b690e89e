// The medication dialog's selection: the medication list, whose lines come from the host in
// blocks of 100 as they are shown, the quick orders, the type-ahead of the medication box, and
// the checks that choosing a medication or a quick order runs.
#include <algorithm>
#include <cstdint>

#include "chart/uChartFrame.h"
#include "controls/QBCtrls.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "foundation/uConst.h"
#include "orderdialogs/fODMedOIFA.h"
#include "orderdialogs/fODMeds.h"
#include "orders/rODMeds.h"
#include "orders/uOrderResponses.h"
#include "orders/uOrders.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Messages.h"
#include "platform/ui/StdCtrls.h"

namespace zelt {

namespace {

constexpr ui::UINT UM_DELAYCLICK = 0x2B1D;
constexpr int BlockSize = 100;

bool BeginsWith(const std::string& Text, const std::string& Start) {
    return Text.size() >= Start.size() && rtl::SameText(Text.substr(0, Start.size()), Start);
}

int IENOf(const ui::TListItem* Item) {
    return Item ? static_cast<int>(reinterpret_cast<std::intptr_t>(Item->Data())) : 0;
}

}  // namespace

// ---- The medication list's blocks

bool TfrmODMeds::BlockLoaded(int Block) const {
    return Block >= 0 && Block < static_cast<int>(FMedCache.size()) && FMedCache[Block] != nullptr;
}

void TfrmODMeds::LoadMedCache(int First, int Last) {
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
            item->SetData(reinterpret_cast<void*>(static_cast<std::intptr_t>(rtl::StrToIntDef(Piece((*kept)[i], '^', 1), 0))));
        }
        FMedCache[block] = std::move(kept);
    }
}

void TfrmODMeds::lstAllDataHint(int StartIndex, int EndIndex) { LoadMedCache(StartIndex, EndIndex); }

std::string TfrmODMeds::lstAllData(int Index) {
    if (Index < 0 || Index >= FMedCount) return "";
    LoadMedCache(Index, Index);
    const auto& block = FMedCache[Index / BlockSize];
    const size_t at = static_cast<size_t>(Index % BlockSize);
    return block && block->size() > at ? Piece((*block)[at], '^', 2) : std::string();
}

int TfrmODMeds::FindQuickOrder(const std::string& x) const {
    if (x.empty()) return -1;
    for (size_t i = 0; i < FQuickItems.size(); ++i) {
        if (FQuickItems[i].empty()) break;
        if (BeginsWith(Piece(FQuickItems[i], '^', 2), x)) return static_cast<int>(i);
    }
    return -1;
}

bool TfrmODMeds::UniqueQuickOrder(const std::string& Text) const {
    if (Text.empty()) return false;
    int found = 0;
    for (const std::string& line : FQuickItems)
        if (BeginsWith(Piece(line, '^', 2), Text)) ++found;
    return found == 1;
}

// ---- The key timer and the match

void TfrmODMeds::StartKeyTimer() {
    FKeyTimer->SetEnabled(false);
    FKeyTimer->SetEnabled(true);
}

void TfrmODMeds::StopKeyTimer() { FKeyTimer->SetEnabled(false); }

bool TfrmODMeds::KeyTimerActive() const { return FKeyTimer->Enabled(); }

void TfrmODMeds::KeyTimerTick() {
    StopKeyTimer();
    ChangeDelayed();
}

void TfrmODMeds::SelectListItem(ui::TListView* List, int Index) {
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

void TfrmODMeds::ChangeDelayed() {
    FRemoveText = false;
    FChangePending = false;
    const std::string text = txtMed->Text();
    const int caret = txtMed->SelStart();
    if (!text.empty() && caret == 0) return;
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
        unique = medIndex + 1 >= FMedCount || !BeginsWith(lstAllData(medIndex + 1), userText);
    }
    if (quickIndex >= 0 && medIndex >= 0) unique = false;
    FFromSelf = true;
    if (unique) {
        txtMed->SetText(newText);
        txtMed->SetSelStart(static_cast<int>(userText.size()));
        txtMed->SetSelLength(static_cast<int>(newText.size() - userText.size()));
    } else {
        txtMed->SetText(userText);
        txtMed->SetSelStart(static_cast<int>(userText.size()));
        txtMed->SetSelLength(0);
    }
    FFromSelf = false;
    // the match found is the item selected: its place is known without a walk of a long list
    if (medIndex >= 0) lstAll->SetTopIndex(medIndex);
    if (quickIndex >= 0) lstQuick->SetTopIndex(quickIndex);
    if (!unique) {
        lstAll->ClearSelection();
        lstQuick->ClearSelection();
    }
    FRemoveText = true;
}

void TfrmODMeds::txtMedKeyDown(ui::Word& Key, ui::TShiftState) {
    const bool navigation = Key == ui::VK_END || Key == ui::VK_HOME || Key == ui::VK_LEFT || Key == ui::VK_RIGHT ||
                            Key == ui::VK_UP || Key == ui::VK_DOWN;
    if (txtMed->ReadOnly()) {
        if (!navigation) Key = 0;
        return;
    }
    if (Key == ui::VK_PRIOR || Key == ui::VK_NEXT || Key == ui::VK_UP || Key == ui::VK_DOWN) {
        ui::TListView* list = FActiveMedList ? FActiveMedList : lstAll;
        const int count = list->Items()->Count();
        if (count > 0) {
            const int page = std::max(1, list->VisibleRowCount());
            const int step = Key == ui::VK_UP ? -1 : Key == ui::VK_DOWN ? 1 : Key == ui::VK_PRIOR ? -page : page;
            const int at = std::clamp(list->ItemIndex() < 0 ? (step > 0 ? 0 : count - 1) : list->ItemIndex() + step, 0,
                                      count - 1);
            SelectListItem(list, at);
        }
        txtMed->SelectAll();
        Key = 0;
        return;
    }
    if (Key == ui::VK_BACK) {
        // the completed part goes with the typed character before it
        const int caret = txtMed->SelStart();
        FFromSelf = true;
        txtMed->SetText(caret <= 1 ? std::string() : txtMed->Text().substr(0, static_cast<size_t>(caret)));
        txtMed->SetSelStart(caret <= 1 ? 0 : caret);
        FFromSelf = false;
    }
}

void TfrmODMeds::txtMedKeyUp(ui::Word& Key, ui::TShiftState) {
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

void TfrmODMeds::txtMedExit() {
    StopKeyTimer();
    ui::TWinControl* next = ActiveControl();
    if (txtMed->ReadOnly() || next == lstQuick || next == lstAll) return;
    if (FChangePending) ChangeDelayed();
}

// ---- The lists

void TfrmODMeds::ScrollToVisible(ui::TListView* List) {
    if (ui::TListItem* item = List->Selected()) List->SetTopIndex(item->Index());
}

void TfrmODMeds::ListViewEnter(ui::TListView* List) {
    FActiveMedList = List;
    if (!List->Selected() && List->Items()->Count() > 0) SelectListItem(List, 0);
    (List == lstAll ? lstQuick : lstAll)->ClearSelection();
}

void TfrmODMeds::ListViewClick(ui::TListView* List) {
    FActiveMedList = List;
    btnSelect->SetVisible(true);
    btnSelect->SetEnabled(true);
    ui::PostMessage(Handle(), UM_DELAYCLICK, 0, 0);
}

void TfrmODMeds::ListSelectionChanged() {
    // the fields state's "Change" is not the lists'
    if (btnSelect->Caption() != "OK") return;
    ui::TListItem* quick = lstQuick->Selected();
    const bool chosen = FOrderAction != OA_CHANGE && (lstAll->Selected() || (quick && IENOf(quick) > 0));
    btnSelect->SetEnabled(chosen);
    if (chosen && FRemoveText) {
        FFromSelf = true;
        txtMed->SetText("");
        FFromSelf = false;
    }
}

void TfrmODMeds::SetupDelayedClick() {
    SetMessageHandler(UM_DELAYCLICK, [this](ui::TMessage&) { btnSelectClick(); });
}

// ---- Choosing

void TfrmODMeds::btnSelectClick() {
    if (FAbortOrder) return;
    FMedName.clear();
    if (btnSelect->Caption() == "Change") {
        ShowMedSelect();
        FNoZERO = false;
        FQOInitial = false;
        return;
    }
    FChanging = true;
    ResetOnMedChange();
    ui::TListView* list = FActiveMedList;
    ui::TListItem* item = list ? list->Selected() : nullptr;
    const bool quick = list == lstQuick && item && IENOf(item) > 0;
    int itemIEN = 0;
    if (quick) {
        FIsQuickOrder = FQOInitial = true;
        FResponses->SetQuickOrder(IENOf(item));
        SetMedIEN(rtl::StrToIntDef(FResponses->IValueFor("ORDERABLE", 1), 0));
    } else if (list == lstAll && item) {
        itemIEN = IENOf(item);
        FMedName = item->Caption();
    } else {
        btnSelect->SetEnabled(false);
        ui::SystemBeep();
        FChanging = false;
        return;
    }
    auto stop = [this] {
        FChanging = false;
        SetMedIEN(0);
        if (FocusableWhenShown(txtMed)) SetActiveControl(txtMed);
    };
    const int tested = quick ? MedIEN() : itemIEN;
    if (!PassDrugTest(tested, "N", FInptDlg)) {
        stop();
        return;
    }
    if (!quick) SetMedIEN(itemIEN);
    std::string why;
    IsActivateOI(why, MedIEN());
    if (!why.empty()) {
        btnSelect->SetEnabled(false);
        InfoBox(why, "", ui::MB_OK);
        stop();
        return;
    }
    if (!PassesPrescriber(MedIEN())) {
        stop();
        return;
    }
    if (quick) {
        if (MedIEN() == 0) {
            btnSelect->SetEnabled(false);
            FChanging = false;
            if (FocusableWhenShown(txtMed)) SetActiveControl(txtMed);
            return;
        }
        FAltChecked = true;
        SetOnMedSelect();
        SetOnQuickOrder();
        const std::string quantity = txtQuantity->Text();
        ShowMedFields();
        if (ComplexTab()) lblAdminSch->SetVisible(false);
        if (txtQuantity->Text() == "0") txtQuantity->SetText(quantity);
    } else {
        if (FMedName.find(" NF") != std::string::npos) {
            int chosen = MedIEN();
            std::string name = FMedName;
            CheckFormularyOI(chosen, name, FInptDlg);
            FAltChecked = true;
            txtMed->SetText("");
            if (chosen != MedIEN()) {
                SetMedIEN(chosen);
                FMedName.clear();
            }
        }
        SetOnMedSelect();
        ShowMedFields();
    }
    FChanging = false;
    ControlChange(btnSelect);
    FNoZERO = false;
    FQOInitial = false;
}

}  // namespace zelt
