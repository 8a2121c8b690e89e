/*
 * Keeps untyped pointers in a vector and reports to the virtual Notify hook when a non-null
 * pointer enters or leaves. The vector is changed first and the hook runs afterwards, so an
 * override sees the new state of the list. The base hook does nothing; TObjectList overrides it to
 * free what was deleted. Exchange, Move, Sort and Pack call no hook, as they only reorder items or
 * drop nulls.
 */
#include "platform/rtl/Lists.h"

#include <algorithm>
#include <string>

namespace rtl {

// By now the object is a plain TList again, so this Clear reaches TList::Notify and no override. A
// descendant that must see the items go clears in its own destructor, as TObjectList does.
TList::~TList() { Clear(); }

void TList::CheckIndex(int Index) const {
    if (Index < 0 || Index >= Count())
        throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
}

int TList::Add(void* Item) {
    FList.push_back(Item);
    if (Item) Notify(Item, lnAdded);
    return Count() - 1;
}

void TList::Insert(int Index, void* Item) {
    if (Index < 0 || Index > Count())
        throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
    FList.insert(FList.begin() + Index, Item);
    if (Item) Notify(Item, lnAdded);
}

void TList::Delete(int Index) {
    CheckIndex(Index);
    void* item = FList[static_cast<size_t>(Index)];
    FList.erase(FList.begin() + Index);
    if (item) Notify(item, lnDeleted);  // already out of the list when it is told
}

int TList::Remove(const void* Item) {
    int index = IndexOf(Item);
    if (index >= 0) Delete(index);
    return index;
}

int TList::IndexOf(const void* Item) const {
    auto found = std::find(FList.begin(), FList.end(), Item);
    return found == FList.end() ? -1 : static_cast<int>(found - FList.begin());
}

void* TList::Items(int Index) const {
    CheckIndex(Index);
    return FList[static_cast<size_t>(Index)];
}

void TList::SetItems(int Index, void* Item) {
    CheckIndex(Index);
    void* old = FList[static_cast<size_t>(Index)];
    // Putting the same pointer back must do nothing: in an owning list the lnDeleted notice would
    // free an object that stays in place.
    if (old == Item) return;
    FList[static_cast<size_t>(Index)] = Item;
    if (old) Notify(old, lnDeleted);
    if (Item) Notify(Item, lnAdded);
}

void TList::Exchange(int Index1, int Index2) {
    CheckIndex(Index1);
    CheckIndex(Index2);
    std::swap(FList[static_cast<size_t>(Index1)], FList[static_cast<size_t>(Index2)]);
}

// NewIndex is the item's place in the finished list: with A B C D, Move(0, 2) gives B C A D.
void TList::Move(int CurIndex, int NewIndex) {
    CheckIndex(CurIndex);
    CheckIndex(NewIndex);
    if (CurIndex == NewIndex) return;
    void* item = FList[static_cast<size_t>(CurIndex)];
    FList.erase(FList.begin() + CurIndex);
    FList.insert(FList.begin() + NewIndex, item);
}

void TList::QuickSort(int L, int R, const TListSortCompare& Compare) {
    // Middle pivot; the scans stay inside [L, R] even when Compare is not a consistent order.
    int i;
    do {
        i = L;
        int j = R;
        // The pivot is a copy of the pointer, so the swaps below cannot change it.
        void* pivot = FList[static_cast<size_t>((L + R) / 2)];
        do {
            while (i < R && Compare(FList[static_cast<size_t>(i)], pivot) < 0) ++i;
            while (j > L && Compare(FList[static_cast<size_t>(j)], pivot) > 0) --j;
            if (i <= j) {
                if (i != j) std::swap(FList[static_cast<size_t>(i)], FList[static_cast<size_t>(j)]);
                ++i;
                --j;
            }
        } while (i <= j);
        // The left part is sorted by recursion, the right part by the next round of the loop.
        if (L < j) QuickSort(L, j, Compare);
        L = i;
    } while (i < R);
}

void TList::Sort(const TListSortCompare& Compare) {
    if (Count() > 1 && Compare) QuickSort(0, Count() - 1, Compare);
}

void TList::Clear() {
    while (!FList.empty()) {
        void* item = FList.back();
        FList.pop_back();
        if (item) Notify(item, lnDeleted);
    }
    FList.shrink_to_fit();
}

void TList::Pack() { FList.erase(std::remove(FList.begin(), FList.end(), nullptr), FList.end()); }

void TList::Notify(void*, TListNotification) {}

}  // namespace rtl
