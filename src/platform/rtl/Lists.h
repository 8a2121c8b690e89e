// Lists of pointers: TList holds what it is given, TObjectList<T> frees its objects unless told not to.
#pragma once

#include <functional>
#include <vector>

#include "platform/rtl/Exceptions.h"

namespace rtl {

enum TListNotification { lnAdded, lnExtracted, lnDeleted };

using TListSortCompare = std::function<int(void* Item1, void* Item2)>;

class TList {
public:
    TList() = default;
    TList(const TList&) = delete;
    TList& operator=(const TList&) = delete;
    // Clears the list, the last item first.
    virtual ~TList();

    int Add(void* Item);
    void Insert(int Index, void* Item);
    void Delete(int Index);
    // Deletes the first occurrence and answers where it was, -1 when it is not in the list.
    int Remove(const void* Item);
    int IndexOf(const void* Item) const;
    int Count() const { return static_cast<int>(FList.size()); }
    void* Items(int Index) const;
    // A different item in its place counts as the old one deleted and the new one added.
    void SetItems(int Index, void* Item);
    void Exchange(int Index1, int Index2);
    void Move(int CurIndex, int NewIndex);
    // Quick sort; equal items end in no particular order.
    void Sort(const TListSortCompare& Compare);
    // Deletes every item, the last first.
    void Clear();
    void* First() const { return Items(0); }
    void* Last() const { return Items(Count() - 1); }
    // Takes out the nil items.
    void Pack();

protected:
    // Told of every item that comes into the list or leaves it.
    virtual void Notify(void* Ptr, TListNotification Action);

private:
    void CheckIndex(int Index) const;
    void QuickSort(int L, int R, const TListSortCompare& Compare);

    std::vector<void*> FList;
};

// A list of T that frees the objects it deletes while OwnsObjects is set.
template <typename T>
class TObjectList : public TList {
public:
    explicit TObjectList(bool AOwnsObjects = true) : FOwnsObjects(AOwnsObjects) {}
    ~TObjectList() override { Clear(); }  // while Notify is still ours

    int Add(T* Item) { return TList::Add(Item); }
    void Insert(int Index, T* Item) { TList::Insert(Index, Item); }
    int Remove(const T* Item) { return TList::Remove(Item); }
    int IndexOf(const T* Item) const { return TList::IndexOf(Item); }
    T* Items(int Index) const { return static_cast<T*>(TList::Items(Index)); }
    void SetItems(int Index, T* Item) { TList::SetItems(Index, Item); }
    T* First() const { return static_cast<T*>(TList::First()); }
    T* Last() const { return static_cast<T*>(TList::Last()); }
    void Sort(const std::function<int(T* Item1, T* Item2)>& Compare) {
        TList::Sort([&](void* a, void* b) { return Compare(static_cast<T*>(a), static_cast<T*>(b)); });
    }

    bool OwnsObjects() const { return FOwnsObjects; }
    void SetOwnsObjects(bool Value) { FOwnsObjects = Value; }

protected:
    void Notify(void* Ptr, TListNotification Action) override {
        if (FOwnsObjects && Action == lnDeleted)
            delete static_cast<T*>(Ptr);  // ownership code: the list owns its objects
        TList::Notify(Ptr, Action);
    }

private:
    bool FOwnsObjects;
};

}  // namespace rtl
