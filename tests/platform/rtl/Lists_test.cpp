/*
 * Checks a list of untyped pointers and the typed list of objects built for the same operations,
 * one that can own what it holds. Pointers to integers show the order after each change, a
 * subclass records the notifications, and Item writes to a journal when it is freed, so a missing,
 * doubled or misplaced deletion becomes a difference between two journals. The journals and plain
 * variables are declared before the lists, since a list may still reach them while it is being
 * destroyed.
 */
#include "platform/rtl/Lists.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Journal = std::vector<std::string>;

class Item {
public:
    Item(std::string name, Journal& journal) : FName(std::move(name)), FJournal(journal) {}
    ~Item() { FJournal.push_back("free " + FName); }
    const std::string& Name() const { return FName; }

private:
    std::string FName;
    Journal& FJournal;
};

// Reads through each pointer, so it must not be used on a list that still holds nil.
std::vector<int> Values(const rtl::TList& list) {
    std::vector<int> result;
    for (int i = 0; i < list.Count(); ++i) result.push_back(*static_cast<int*>(list.Items(i)));
    return result;
}

// Tells what the list was told.
class WatchedList : public rtl::TList {
public:
    Journal Seen;
    // Clears here because Notify is virtual: once this destructor has finished, a call from the
    // base destructor would no longer reach the override below, and Seen would be gone.
    ~WatchedList() override { Clear(); }

protected:
    void Notify(void* ptr, rtl::TListNotification action) override {
        // Indexed by the notification's numeric value, so the words must stay in the order of its
        // enumerators.
        static const char* names[] = {"added", "extracted", "deleted"};
        Seen.push_back(std::string(names[action]) + " " + std::to_string(*static_cast<int*>(ptr)));
    }
};

TEST(List, KeepsPointersInOrder) {
    int v[6] = {0, 1, 2, 3, 4, 5};
    rtl::TList list;
    EXPECT_EQ(list.Add(&v[1]), 0);
    EXPECT_EQ(list.Add(&v[3]), 1);
    list.Insert(1, &v[2]);
    list.Insert(0, &v[0]);
    // Four items are present, so index 4 is the end, which Insert accepts as a place.
    list.Insert(4, &v[4]);
    EXPECT_EQ(Values(list), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(list.IndexOf(&v[3]), 3);
    EXPECT_EQ(list.IndexOf(&v[5]), -1);
    EXPECT_EQ(list.First(), &v[0]);
    EXPECT_EQ(list.Last(), &v[4]);
    list.Exchange(0, 4);
    EXPECT_EQ(Values(list), (std::vector<int>{4, 1, 2, 3, 0}));
    // The target index counts after the item has been taken out: 4 leaves 1, 2, 3, 0 behind and
    // goes back in at index 3, giving 1, 2, 3, 4, 0.
    list.Move(0, 3);
    EXPECT_EQ(Values(list), (std::vector<int>{1, 2, 3, 4, 0}));
    // Remove gives the index the item had, here 2, and -1 when it is not in the list.
    EXPECT_EQ(list.Remove(&v[3]), 2);
    EXPECT_EQ(list.Remove(&v[3]), -1);
    list.Delete(0);
    EXPECT_EQ(Values(list), (std::vector<int>{2, 4, 0}));
    list.SetItems(1, &v[5]);
    EXPECT_EQ(Values(list), (std::vector<int>{2, 5, 0}));
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
}

TEST(List, IndexErrorsCarryTheIndex) {
    int v = 7;
    rtl::TList list;
    list.Add(&v);
    struct Case {
        const char* what;
        std::function<void()> call;
        const char* message;
    };
    // With one item in the list, 1 is already out of range for all of these except Insert, which
    // takes the end and fails only from 2. Exchange names the index that is wrong, not the first
    // one it was given.
    const Case cases[] = {
        {"Items", [&] { (void)list.Items(1); }, "List index out of bounds (1)"},
        {"SetItems", [&] { list.SetItems(-1, &v); }, "List index out of bounds (-1)"},
        {"Insert", [&] { list.Insert(2, &v); }, "List index out of bounds (2)"},
        {"Delete", [&] { list.Delete(1); }, "List index out of bounds (1)"},
        {"Exchange", [&] { list.Exchange(0, 3); }, "List index out of bounds (3)"},
        {"Move", [&] { list.Move(0, 1); }, "List index out of bounds (1)"},
    };
    for (const auto& c : cases) {
        try {
            c.call();
            ADD_FAILURE() << c.what << " did not raise";
        } catch (const rtl::EListError& e) {
            EXPECT_EQ(e.Message(), c.message) << c.what;
        }
        EXPECT_EQ(list.Count(), 1) << c.what;
    }
    rtl::TList empty;
    EXPECT_THROW(empty.First(), rtl::EListError);
    EXPECT_THROW(empty.Last(), rtl::EListError);
}

TEST(List, PackDropsNilAndSortOrders) {
    int v[4] = {30, 10, 20, 10};
    rtl::TList list;
    list.Add(nullptr);
    // Puts nil before, between and after the values, so Pack has to deal with both ends and keep
    // the order of the rest.
    for (int& x : v) {
        list.Add(&x);
        list.Add(nullptr);
    }
    list.Pack();
    EXPECT_EQ(Values(list), (std::vector<int>{30, 10, 20, 10}));
    list.Sort([](void* a, void* b) { return *static_cast<int*>(a) - *static_cast<int*>(b); });
    EXPECT_EQ(Values(list), (std::vector<int>{10, 10, 20, 30}));

    // A comparison that gives the same answer for every pair contradicts itself, and std::sort has
    // undefined behaviour with such a function. No order is expected here, only that all 40 items
    // are still there once; hence the sorting of the result before the check.
    for (int result : {-1, 1}) {
        std::vector<int> many(40);
        rtl::TList messy;
        // The vector has its full size from the start, so the addresses stored in the list stay
        // valid.
        for (int i = 0; i < 40; ++i) messy.Add(&(many[static_cast<size_t>(i)] = i));
        messy.Sort([result](void*, void*) { return result; });
        std::vector<int> after = Values(messy);
        std::sort(after.begin(), after.end());
        for (int i = 0; i < 40; ++i) EXPECT_EQ(after[static_cast<size_t>(i)], i) << "always " << result;
    }
}

TEST(List, NotifiesArrivalsAndDepartures) {
    int v[3] = {1, 2, 3};
    Journal seen;
    {
        WatchedList list;
        list.Add(&v[0]);
        list.Insert(0, &v[1]);
        list.Add(nullptr);  // nil is never announced
        // Replacing nil announces just the arrival of 3, with no departure for the empty place.
        list.SetItems(2, &v[2]);
        list.SetItems(2, &v[2]);  // the same item again is no change
        // The list goes from 2, 1, 3 to 1, 2, 3 without a notification, as nothing came or went.
        // Removing 2 and adding it again then leaves 1, 3, 2, which is why Clear reports 2, 3, 1.
        list.Exchange(0, 1);
        list.Remove(&v[1]);
        list.Add(&v[1]);
        // Copied out because the list and its record end with this scope, and because Clear gets a
        // record of its own.
        seen = list.Seen;
        list.Seen.clear();
        list.Clear();
        EXPECT_EQ(list.Seen, (Journal{"deleted 2", "deleted 3", "deleted 1"})) << "last first";
    }
    EXPECT_EQ(seen, (Journal{"added 1", "added 2", "added 3", "deleted 2", "added 2"}));
}

TEST(ObjectList, FreesWhatItDeletesLastFirst) {
    Journal journal;
    {
        rtl::TObjectList<Item> list;
        for (const char* name : {"a", "b", "c", "d", "e"}) list.Add(new Item(name, journal));
        EXPECT_EQ(list.First()->Name(), "a");
        EXPECT_EQ(list.Last()->Name(), "e");
        list.Delete(1);
        EXPECT_EQ(journal, (Journal{"free b"}));
        Item* c = list.Items(1);
        // The list is a, c, d, e at this point, so c is found at 1. Remove frees it, and the
        // pointer must not be used afterwards.
        EXPECT_EQ(list.Remove(c), 1);
        EXPECT_EQ(journal, (Journal{"free b", "free c"}));
        list.SetItems(0, new Item("z", journal));
        EXPECT_EQ(journal.back(), "free a") << "the replaced object goes";
        list.Move(0, 2);
        // After z replaced a the list was z, d, e; the move makes it d, e, z and this exchange e,
        // d, z. Freed from the end, that gives z, d, e.
        list.Exchange(0, 1);
        EXPECT_EQ(journal.size(), 3u) << "moving frees nothing";
        journal.clear();
    }
    // d, e, z after the moves: freed from the last.
    EXPECT_EQ(journal, (Journal{"free z", "free d", "free e"}));
}

TEST(ObjectList, LeavesObjectsAloneWhenNotOwning) {
    Journal journal;
    // This object lives on the stack, so a list that freed it would destroy it twice. It is put in
    // more than once, which only a list that does not own may hold.
    Item kept("kept", journal);
    {
        rtl::TObjectList<Item> list(false);
        EXPECT_FALSE(list.OwnsObjects());
        list.Add(&kept);
        list.Add(&kept);
        list.Delete(0);
        list.Clear();
        list.Add(&kept);
    }
    EXPECT_TRUE(journal.empty());

    rtl::TObjectList<Item> list;
    list.Add(new Item("a", journal));
    // Ownership has to be given up before the pointer goes to the unique_ptr and the list is
    // cleared; otherwise both would free the object.
    list.SetOwnsObjects(false);
    std::unique_ptr<Item> handedOver(list.First());
    list.Clear();
    EXPECT_TRUE(journal.empty());
    handedOver.reset();
    EXPECT_EQ(journal, (Journal{"free a"}));
}

TEST(ObjectList, SortsTyped) {
    Journal journal;
    rtl::TObjectList<Item> list;
    for (const char* name : {"pear", "apple", "fig"}) list.Add(new Item(name, journal));
    // The typed list passes Item pointers to the comparison, so no casts are needed as with the
    // untyped list.
    list.Sort([](Item* a, Item* b) { return a->Name().compare(b->Name()); });
    EXPECT_EQ(list.Items(0)->Name(), "apple");
    EXPECT_EQ(list.Items(1)->Name(), "fig");
    EXPECT_EQ(list.Items(2)->Name(), "pear");
    EXPECT_EQ(list.IndexOf(list.Items(2)), 2);
}

}  // namespace
