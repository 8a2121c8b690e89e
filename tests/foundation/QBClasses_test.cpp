/*
 * Checks change notification and the string list built on it. Listeners, plain functions or object
 * methods, are kept in a notify list; a notifier wraps such a list with nested updates, a veto and
 * a Sender, and a registry holds listeners for a class until its first single-instance notifier
 * takes them over. The string list tells its notifier and then its own event, and also searches,
 * compares and sorts lines by delimited pieces. Most notification tests write to one global log,
 * so the order of calls can be compared as a whole.
 */
#include "foundation/QBClasses.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace zelt;

namespace {

// Global because plain functions and lambdas without captures have no other place to write to.
std::vector<std::string> gLog;

void ProcA(rtl::TObject*) {
    gLog.push_back("procA");
}
void ProcB(rtl::TObject*) {
    gLog.push_back("procB");
}

class TListener : public rtl::TObject {
public:
    explicit TListener(std::string name) : FName(std::move(name)) {}
    void Changed(rtl::TObject*) { gLog.push_back(FName); }
    void Other(rtl::TObject*) { gLog.push_back(FName + ".other"); }
    // Built anew on each call; two results for one listener compare equal, which lets Remove and
    // IndexOf find the entry.
    TNotifyMethod Method() { return TNotifyMethod(this, &TListener::Changed); }

private:
    std::string FName;
};

class Notifiers : public ::testing::Test {
protected:
    // Clears the log but not the registry of waiting listeners, so a test that registers some must
    // see them taken again.
    void SetUp() override { gLog.clear(); }
};

TEST_F(Notifiers, ListKeepsEachListenerOnce) {
    TQBNotifyList list;
    TListener a("a"), b("b");
    list.Add(a.Method());
    list.Add(a.Method());                            // same object and method: one entry
    list.Add(TNotifyMethod(&a, &TListener::Other));  // same object, other method
    list.Add(b.Method());
    list.Add(&ProcA);
    list.Add(&ProcA);
    // The cast picks the overload for plain functions; the null is then dropped without an entry.
    list.Add(static_cast<TNotifyProc>(nullptr));  // nothing to call
    list.Add(TNotifyMethod());                    // a method without code
    list.Add(TNotifyMethod(static_cast<TListener*>(nullptr), &TListener::Changed));  // no object
    // Nine calls leave four entries: a's Changed at 0, a's Other at 1, b at 2 and ProcA at 3.
    EXPECT_EQ(list.Count(), 4);
    EXPECT_EQ(list.IndexOf(b.Method()), 2);
    EXPECT_EQ(list.IndexOf(&ProcA), 3);
    EXPECT_EQ(list.IndexOf(&ProcB), -1);
    EXPECT_EQ(list.IndexOf(TNotifyMethod()), -1);
    EXPECT_TRUE(list.IsProc(3));
    EXPECT_FALSE(list.IsProc(0));
    list.Notify(nullptr);
    EXPECT_EQ(gLog, (std::vector<std::string>{"a", "a.other", "b", "procA"}));
    list.Remove(&ProcB);  // not there: ignored
    list.Remove(a.Method());
    EXPECT_EQ(list.Count(), 3);
    // The entries behind a removed one move up, so Other goes from 1 to 0.
    EXPECT_EQ(list.IndexOf(TNotifyMethod(&a, &TListener::Other)), 0);
}

TEST_F(Notifiers, ListItemsAndProcsCanBeReadAndWritten) {
    TQBNotifyList list;
    TListener a("a");
    list.Add(&ProcA);
    list.Add(a.Method());
    EXPECT_EQ(list.Procs(0), &ProcA);
    EXPECT_TRUE(list.Items(1) == a.Method());
    // Writing a function over a method changes the kind of the entry in place; its position and
    // the count stay.
    list.SetProcs(1, &ProcB);
    EXPECT_TRUE(list.IsProc(1));
    list.SetItems(0, a.Method());
    EXPECT_FALSE(list.IsProc(0));
    list.Notify(nullptr);
    EXPECT_EQ(gLog, (std::vector<std::string>{"a", "procB"}));
    // Two entries, so 2 is the first index out of range.
    EXPECT_THROW(list.Items(2), rtl::EListError);
    list.Delete(0);
    EXPECT_EQ(list.Count(), 1);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
}

// A listener that changes the list while it is told.
class TChanger : public rtl::TObject {
public:
    // Keeps a reference, so the list has to outlive the changer.
    TChanger(std::string name, TQBNotifyList& list) : FName(std::move(name)), FList(list) {}
    void RemoveSelf(rtl::TObject*) {
        gLog.push_back(FName);
        FList.Remove(TNotifyMethod(this, &TChanger::RemoveSelf));
    }
    void RemoveNext(rtl::TObject*) {
        gLog.push_back(FName);
        // From the second round on Next is no longer in the list, and removing it again does
        // nothing.
        if (Next) FList.Remove(Next->Method());
    }
    void AddNew(rtl::TObject*) {
        gLog.push_back(FName);
        // Runs in each round, but the list takes a listener once, so later is not doubled in the
        // second round.
        if (Added) FList.Add(Added->Method());
    }
    TListener* Next = nullptr;
    TListener* Added = nullptr;

private:
    std::string FName;
    TQBNotifyList& FList;
};

TEST_F(Notifiers, ListenersChangingTheListDuringNotification) {
    TQBNotifyList list;
    TChanger self("self", list), remover("remover", list), adder("adder", list);
    TListener victim("victim"), later("later"), last("last");
    remover.Next = &victim;
    adder.Added = &later;
    list.Add(TNotifyMethod(&self, &TChanger::RemoveSelf));
    list.Add(TNotifyMethod(&remover, &TChanger::RemoveNext));
    list.Add(victim.Method());
    list.Add(TNotifyMethod(&adder, &TChanger::AddNew));
    list.Add(last.Method());
    list.Notify(nullptr);
    // The one that removed itself was told once; the removed one is not told; the added one
    // waits for the next round; nobody is skipped or told twice.
    EXPECT_EQ(gLog, (std::vector<std::string>{"self", "remover", "adder", "last"}));
    gLog.clear();
    list.Notify(nullptr);
    // self and victim have left for good; later was appended, so it comes after last.
    EXPECT_EQ(gLog, (std::vector<std::string>{"remover", "adder", "last", "later"}));
}

// Updates nest: two BeginUpdate calls need two EndUpdate calls, and the first of them only brings
// the count from 2 to 1.
TEST_F(Notifiers, UpdatesDelayTheNotification) {
    rtl::TObject owner;
    auto n = TQBNotifier::Create(&owner, false);
    rtl::TObject* seen = nullptr;
    TListener a("a");
    n->NotifyWhenChanged(a.Method());
    n->NotifyWhenChanged([](rtl::TObject*) { gLog.push_back("proc"); });
    n->BeginUpdate();
    n->BeginUpdate();
    n->EndUpdate();
    n->Notify();
    EXPECT_TRUE(gLog.empty());  // still in an update
    n->EndUpdate(true);
    EXPECT_EQ(gLog, (std::vector<std::string>{"a", "proc"}));  // told once at the end
    gLog.clear();
    n->BeginUpdate();
    n->EndUpdate(false);
    EXPECT_TRUE(gLog.empty());
    // An EndUpdate too many is ignored: the count stays at 0 and does not go negative, which would
    // upset the next update.
    n->EndUpdate();  // no update running
    EXPECT_TRUE(gLog.empty());
    EXPECT_EQ(n->UpdateCount(), 0);
    n->SetOnNotify([&](rtl::TObject* Sender, bool&) { seen = Sender; });
    n->Notify();
    EXPECT_EQ(seen, &owner);  // the owner is the Sender
}

// The hook is asked once per Notify, and only if there is a listener to tell. Setting CanNotify to
// false stops that round; the listeners stay, as ProcA shows once the hook is taken away.
TEST_F(Notifiers, OnNotifyCanVetoAndIsNotAskedWithoutListeners) {
    auto n = TQBNotifier::Create(nullptr, false);
    int asked = 0;
    n->SetOnNotify([&](rtl::TObject*, bool& CanNotify) {
        ++asked;
        CanNotify = false;
    });
    n->Notify();
    EXPECT_EQ(asked, 0);
    n->NotifyWhenChanged(&ProcA);
    n->Notify();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(gLog.empty());
    n->SetOnNotify(nullptr);
    n->Notify();
    EXPECT_EQ(gLog, (std::vector<std::string>{"procA"}));
    n->RemoveNotify(&ProcA);
    // ProcB was not added; removing it is harmless.
    n->RemoveNotify(&ProcB);
    gLog.clear();
    n->Notify();
    EXPECT_TRUE(gLog.empty());
}

TEST_F(Notifiers, NotifyMethodForwardsToTheNotifier) {
    auto n = TQBNotifier::Create(nullptr, false);
    n->NotifyWhenChanged(&ProcB);
    const TNotifyMethod forward = n->NotifyMethod();
    ASSERT_TRUE(forward.HasCode());
    forward(nullptr);
    EXPECT_EQ(gLog, (std::vector<std::string>{"procB"}));
    // Equal each time it is asked for, so a forwarder added to another list can be removed with a
    // newly fetched one.
    EXPECT_TRUE(forward == n->NotifyMethod());
}

TEST_F(Notifiers, AListenerMayReleaseTheLastReference) {
    IQBNotifierRef n = TQBNotifier::Create(nullptr, false);
    // Static because the lambda must be without captures to be passed as a plain function.
    static IQBNotifierRef* holder = nullptr;
    holder = &n;
    n->NotifyWhenChanged([](rtl::TObject*) { holder->reset(); });
    n->NotifyWhenChanged(&ProcA);
    // The first listener drops the only reference held here while Notify is still running. The
    // notifier must keep itself alive until the round ends, or ProcA would be reached through a
    // freed list.
    n->Notify();
    EXPECT_EQ(n, nullptr);
    EXPECT_EQ(gLog, (std::vector<std::string>{"procA"}));
}

// Empty classes of their own: the registry goes by class name and is shared by the whole process,
// so these names must not be used by other tests here.
class TWatched : public rtl::TObject {};
class TOtherWatched : public rtl::TObject {};

TEST_F(Notifiers, RegistryHandsListenersToTheFirstSingleInstanceNotifier) {
    AddToNotifyWhenCreated<TWatched>(&ProcA);
    AddToNotifyWhenCreated(&ProcB, "twatched");  // class names are compared without case
    AddToNotifyWhenCreated<TOtherWatched>(&ProcB);
    // Three registrations but two lists, because "twatched" joins the list of TWatched.
    EXPECT_EQ(NotifyListsCount(), 2);

    TWatched first, second;
    auto notSingle = TQBNotifier::Create(&first, false);  // takes nothing
    EXPECT_EQ(notSingle->NotifyList(), nullptr);
    // The second argument marks a single-instance notifier. It takes both waiting listeners, in
    // the order they were added, and the list for TWatched disappears.
    auto taker = TQBNotifier::Create(&first, true);
    ASSERT_NE(taker->NotifyList(), nullptr);
    EXPECT_EQ(taker->NotifyList()->Count(), 2);
    taker->Notify();
    EXPECT_EQ(gLog, (std::vector<std::string>{"procA", "procB"}));
    EXPECT_EQ(NotifyListsCount(), 1);

    auto later = TQBNotifier::Create(&second, true);  // later ones start with nothing
    ASSERT_NE(later->NotifyList(), nullptr);
    EXPECT_EQ(later->NotifyList()->Count(), 0);

    TOtherWatched other;
    auto otherNotifier = TQBNotifier::Create(&other, true);
    EXPECT_EQ(otherNotifier->NotifyList()->Count(), 1);
    EXPECT_EQ(NotifyListsCount(), 0);  // freed once empty
}

// --- TQBStringList ---

TEST_F(Notifiers, StringListTellsItsNotifierThenItsOwnEvent) {
    // The own event is set before the notifier exists, so the first Add shows that it works alone.
    TQBStringList list;
    list.OnChange = [](rtl::TObject*) { gLog.push_back("own"); };
    list.Add("a");
    EXPECT_EQ(gLog, (std::vector<std::string>{"own"}));
    gLog.clear();
    rtl::TObject* sender = nullptr;
    // Again static, so that the lambda without captures can reach the local variable.
    static rtl::TObject** senderSlot = nullptr;
    senderSlot = &sender;
    list.GetNotifier()->NotifyWhenChanged([](rtl::TObject* Sender) {
        *senderSlot = Sender;
        gLog.push_back("listener");
    });
    EXPECT_EQ(list.GetNotifier(), list.GetNotifier());  // one notifier
    list.Add("b");
    EXPECT_EQ(gLog, (std::vector<std::string>{"listener", "own"}));
    EXPECT_EQ(sender, &list);
    gLog.clear();
    // The list's own update joins both additions into one round for the listener and the event.
    list.BeginUpdate();
    list.Add("c");
    list.Add("d");
    EXPECT_TRUE(gLog.empty());
    list.EndUpdate();
    EXPECT_EQ(gLog, (std::vector<std::string>{"listener", "own"}));
    gLog.clear();
    list.GetNotifier()->BeginUpdate();  // the notifier's own update
    list.Add("e");
    // An update on the notifier holds back its listeners only; the list's own event still comes.
    EXPECT_EQ(gLog, (std::vector<std::string>{"own"}));
    // Closes the update without telling anyone.
    list.GetNotifier()->EndUpdate(false);
}

TEST_F(Notifiers, StringListRestoresItsEventWhenAListenerFails) {
    TQBStringList list;
    list.OnChange = [](rtl::TObject*) { gLog.push_back("own"); };
    list.GetNotifier()->NotifyWhenChanged([](rtl::TObject*) { throw rtl::Exception("listener"); });
    // The error leaves Add, so the caller sees it, and the own event is not reached in that round.
    EXPECT_THROW(list.Add("x"), rtl::Exception);
    ASSERT_TRUE(list.OnChange);
    list.OnChange(&list);
    // The single entry comes from the direct call above, not from the failed Add.
    EXPECT_EQ(gLog, (std::vector<std::string>{"own"}));  // the own event is back in place
}

TEST(QBStringList, IndexOfPiece) {
    TQBStringList list;
    for (const char* l : {"3^a", "5^b", "5^c", "x^B"}) list.Add(l);
    struct Case {
        const char* value;
        int piece;
        int start;
        int want;
    } cases[] = {
        {"5", 1, -1, 1}, {"5", 1, 1, 2},   {"5", 1, 2, -1},  {"b", 2, -1, 1},
        {"B", 2, -1, 3}, {"9", 1, -1, -1}, {"3", 1, -2, -1},  // StartIdx + 1 below 0
        {"", 3, -1, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(list.IndexOfPiece(c.value, '^', c.piece, c.start), c.want)
            << c.value << " " << c.piece << " " << c.start;
    // Without case "B" already matches "5^b" at 1; going on from there gives "x^B" at 3, where the
    // exact search above found it at once.
    EXPECT_EQ(list.CaseInsensitiveIndexOfPiece("B", '^', 2, -1), 1);
    EXPECT_EQ(list.CaseInsensitiveIndexOfPiece("B", '^', 2, 1), 3);
    EXPECT_EQ(list.IndexOfPiece("5"), 1);
}

// Values are paired with the piece numbers by position; a value without a number is compared with
// the piece at its own position, counted from 1.
TEST(QBStringList, PiecesEqualAndIndexOfPieces) {
    TQBStringList list;
    for (const char* l : {"1^a^x", "2^b^y", "2^b^z", "3;c;z"}) list.Add(l);
    EXPECT_TRUE(list.PiecesEqual(1, {"2", "b"}));
    EXPECT_FALSE(list.PiecesEqual(1, {"2", "B"}));
    EXPECT_TRUE(list.PiecesEqual(2, {"z", "2"}, {3, 1}));
    EXPECT_TRUE(list.PiecesEqual(2, {"z", "b"}, {3}));  // no entry 1: piece 2
    EXPECT_TRUE(list.PiecesEqual(3, {"c"}, {2}, ';'));
    // No values means nothing can differ, so the answer is true.
    EXPECT_TRUE(list.PiecesEqual(0, {}));
    EXPECT_EQ(list.IndexOfPieces({"2", "b"}), 1);
    EXPECT_EQ(list.IndexOfPieces({"2", "b"}, 1), 2);
    EXPECT_EQ(list.IndexOfPieces({"2", "b"}, 2), -1);
    EXPECT_EQ(list.IndexOfPieces({"z"}, '^', {3}, -1), 2);
    // With ';' the line "2^b^z" is a single piece, so only "3;c;z" has "z" as its third.
    EXPECT_EQ(list.IndexOfPieces({"z"}, ';', {3}, -1), 3);
    EXPECT_EQ(list.IndexOfPieces({"1"}, '^', {}, -5), -1);
}

TEST(QBStringList, SortByPieces) {
    TQBStringList list;
    for (const char* l : {"1^b", "2^a", "3^a"}) list.Add(l);
    // Piece 2 decides first and piece 1 breaks the tie: both "a" lines come before "b", with 2
    // before 3.
    list.SortByPieces({2, 1});
    EXPECT_EQ(list.Text(), "2^a\r\n3^a\r\n1^b\r\n");
    list.SortByPiece(1);
    EXPECT_EQ(list.Text(), "1^b\r\n2^a\r\n3^a\r\n");
    TQBStringList mixed;
    for (const char* l : {"x;Beta", "y;alpha", "z;ALPHA2"}) mixed.Add(l);
    mixed.SortByPiece(2, ';');  // case is ignored
    EXPECT_EQ(mixed.Text(), "y;alpha\r\nz;ALPHA2\r\nx;Beta\r\n");
    TQBStringList sorted;
    sorted.SetSorted(true);
    sorted.Add("a^2");
    sorted.Add("b^1");
    // By piece 2 "b^1" would come first, but a list that is kept sorted holds to its own order.
    sorted.SortByPiece(2);
    EXPECT_EQ(sorted.Text(), "a^2\r\nb^1\r\n");
}

TEST(QBStringList, RemoveDuplicatesComparesNeighbours) {
    TQBStringList list;
    for (const char* l : {"a", "a", "A", "b", "a", "a"}) list.Add(l);
    list.RemoveDuplicates(true);
    // Only neighbours are compared: the first pair becomes one, "A" differs by case, and the "a"
    // after "b" stays. Without case "A" then goes too, but the last "a" still has "b" before it.
    EXPECT_EQ(list.Text(), "a\r\nA\r\nb\r\na\r\n");
    list.RemoveDuplicates(false);
    EXPECT_EQ(list.Text(), "a\r\nb\r\na\r\n");
}

// Counts destructor calls in a variable of the test, which must outlive the object.
class TCounted : public rtl::TObject {
public:
    explicit TCounted(int& count) : FCount(count) {}
    ~TCounted() override { ++FCount; }

private:
    int& FCount;
};

TEST(QBStringList, KillObjectsAndSetStrPiece) {
    int freed = 0;
    TQBStringList list;
    list.AddObject("a", new TCounted(freed));
    list.AddObject("b", nullptr);
    // Frees the objects but keeps the strings, skips the null one and clears the slots, so no
    // freed pointer can be read back.
    list.KillObjects();
    EXPECT_EQ(freed, 1);
    EXPECT_EQ(list.Objects(0), nullptr);
    EXPECT_EQ(list.Count(), 2);
    {
        // A list that owns its objects frees them itself when destroyed; the cleared slot keeps
        // the count at 2 after the block.
        TQBStringList owning(true);
        owning.AddObject("x", new TCounted(freed));
        owning.KillObjects();
        EXPECT_EQ(freed, 2);
    }
    EXPECT_EQ(freed, 2);  // not freed a second time with the list
    // "a" has one piece, so an empty second one is filled in before the third is written: "a^^z".
    list.SetStrPiece(0, 3, "z");
    list.SetStrPiece(1, 1, ';', "q");
    EXPECT_EQ(list.Text(), "a^^z\r\nq\r\n");
}

}  // namespace
