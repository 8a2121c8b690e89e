/*
 * Exercises ownership, notifications and names in a component tree, using small subclasses that
 * write what happens to them into a vector held by the test. A journal test builds an owner with
 * CreateUnique, hangs children under it with Create, clears the entries left by the set-up, does
 * one thing and compares the whole journal, so order and count matter as much as content. The
 * journal is declared before the owners, because components still write to it while an owner is
 * being destroyed.
 */
#include "platform/rtl/Component.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using rtl::TComponent;

// Records destruction and notifications in a shared journal.
class Probe : public TComponent {
public:
    Probe(TComponent* owner, std::string tag, std::vector<std::string>& journal)
        : TComponent(owner), FTagText(std::move(tag)), FJournal(journal) {}
    ~Probe() override { FJournal.push_back("free " + FTagText); }

    void AfterConstruction() override { FJournal.push_back("made " + FTagText); }
    // The base runs first, so "ending" is written after whatever the base does to announce the
    // end, and "free" follows from the destructor.
    void BeforeDestruction() override {
        TComponent::BeforeDestruction();
        FJournal.push_back("ending " + FTagText);
    }

protected:
    void Notification(TComponent* c, rtl::TOperation op) override {
        TComponent::Notification(c, op);
        // Insertions are left out on purpose of the comparison: a Probe that is told of a new
        // component leaves no trace.
        if (op == rtl::opRemove) FJournal.push_back(FTagText + " told of " + c->Name());
    }

private:
    std::string FTagText;
    std::vector<std::string>& FJournal;
};

TEST(Component, OwnerFreesOwnedInReverseOrderOfCreation) {
    std::vector<std::string> journal;
    {
        auto owner = rtl::CreateUnique<TComponent>(nullptr);
        rtl::Create<Probe>(owner.get(), "a", journal);
        rtl::Create<Probe>(owner.get(), "b", journal);
        rtl::Create<Probe>(owner.get(), "c", journal);
        EXPECT_EQ(owner->ComponentCount(), 3);
        journal.clear();
    }
    // One child finishes both steps before the next one starts. No "told of" entry appears either,
    // since siblings that asked for nothing are not told.
    EXPECT_EQ(journal, (std::vector<std::string>{"ending c", "free c", "ending b", "free b",
                                                 "ending a", "free a"}));
}

TEST(Component, FreedComponentLeavesItsOwnerAndTellsWhoAsked) {
    std::vector<std::string> journal;
    auto owner = rtl::CreateUnique<TComponent>(nullptr);
    auto* watcher = rtl::Create<Probe>(owner.get(), "watcher", journal);
    auto other = rtl::CreateUnique<TComponent>(nullptr);
    auto* watched = rtl::Create<TComponent>(other.get());
    watched->SetName("Watched");
    // The two live under different owners, so this request is the only link between them.
    watcher->FreeNotification(watched);
    journal.clear();

    // Takes watched down with its owner. The watcher's own owner still counts one component, so
    // hearing the news did not remove the listener.
    other.reset();
    EXPECT_EQ(journal, (std::vector<std::string>{"watcher told of Watched"}));
    EXPECT_EQ(owner->ComponentCount(), 1);
}

// Records every notification it hears; listens to its owner when asked to.
class Listener : public TComponent {
public:
    Listener(TComponent* owner, bool listen, std::vector<std::string>& journal)
        : TComponent(owner), FJournal(journal) {
        if (listen) ListenToOwner();
    }

protected:
    void Notification(TComponent* c, rtl::TOperation op) override {
        TComponent::Notification(c, op);
        // An operation other than opInsert is written as a removal. The name is read at the moment
        // of the call, so a component still without one leaves the entry ending in a blank.
        FJournal.push_back(Name() + (op == rtl::opInsert ? " heard insert of " : " heard removal of ") +
                           c->Name());
    }

private:
    std::vector<std::string>& FJournal;
};

// Returns its argument so that it can wrap Create. The name is set only after Create has returned,
// by which time the insertion has already been announced.
TComponent* Named(TComponent* c, const std::string& name) {
    c->SetName(name);
    return c;
}

TEST(Component, OnlyListenersHearOfTheirOwnersInsertionsAndRemovals) {
    std::vector<std::string> journal;
    auto owner = rtl::CreateUnique<TComponent>(nullptr);
    Named(rtl::Create<Listener>(owner.get(), true, journal), "L");
    Named(rtl::Create<Listener>(owner.get(), false, journal), "Q");  // asks about nothing
    journal.clear();

    auto* x = Named(rtl::Create<TComponent>(owner.get()), "X");
    EXPECT_EQ(journal, (std::vector<std::string>{"L heard insert of "}));  // told before it has a name
    journal.clear();
    // Deleting a component directly is allowed while it has an owner. The entry carries "X", so
    // the name is still readable when the removal is announced.
    delete x;
    EXPECT_EQ(journal, (std::vector<std::string>{"L heard removal of X"}));
    journal.clear();

    // moved to another owner: a removal for the old owner's listeners, though it lives on
    auto other = rtl::CreateUnique<TComponent>(nullptr);
    auto* y = Named(rtl::Create<TComponent>(owner.get()), "Y");
    journal.clear();
    // From here on y is freed by other and not by owner. L listens to owner alone, so it hears of
    // the departure and not of the arrival.
    other->InsertComponent(y);
    EXPECT_EQ(journal, (std::vector<std::string>{"L heard removal of Y"}));
}

TEST(Component, NewsFromAboveComesDownToListenersBelow) {
    std::vector<std::string> journal;
    auto top = rtl::CreateUnique<TComponent>(nullptr);
    auto* middle = Named(rtl::Create<TComponent>(top.get()), "M");
    auto* deep = Named(rtl::Create<Listener>(middle, true, journal), "D");
    journal.clear();

    // T2 goes in two levels above D's own level and M2 beside D; both must reach it, which gives
    // two entries with empty names.
    Named(rtl::Create<TComponent>(top.get()), "T2");
    Named(rtl::Create<TComponent>(middle), "M2");
    EXPECT_EQ(journal, (std::vector<std::string>{"D heard insert of ", "D heard insert of "}));

    // once the listener has gone, nothing passes news down to where it was
    delete deep;
    journal.clear();
    Named(rtl::Create<TComponent>(top.get()), "T3");
    EXPECT_TRUE(journal.empty());

    // a listener moved under another owner hears that owner's news, not its old one's
    auto elsewhere = rtl::CreateUnique<TComponent>(nullptr);
    auto* moved = Named(rtl::Create<Listener>(middle, true, journal), "V");
    elsewhere->InsertComponent(moved);
    journal.clear();
    Named(rtl::Create<TComponent>(top.get()), "T4");
    EXPECT_TRUE(journal.empty());
    Named(rtl::Create<TComponent>(elsewhere.get()), "E1");
    EXPECT_EQ(journal, (std::vector<std::string>{"V heard insert of "}));
}

TEST(Component, AReferenceIsClearedByItsFreeNotificationNotByTheOwner) {
    std::vector<std::string> journal;
    auto owner = rtl::CreateUnique<TComponent>(nullptr);
    // Neither of these listens to the owner, so what they hear can come only from a
    // FreeNotification request or from components of their own.
    auto* holder = Named(rtl::Create<Listener>(owner.get(), false, journal), "H");
    auto* bystander = Named(rtl::Create<Listener>(owner.get(), false, journal), "B");
    auto* target = Named(rtl::Create<TComponent>(owner.get()), "T");
    holder->FreeNotification(target);
    journal.clear();

    delete target;
    // the holder hears once, the bystander that asked about nothing not at all
    EXPECT_EQ(journal, (std::vector<std::string>{"H heard removal of T"}));

    // an owner still hears of its own components
    journal.clear();
    Named(rtl::Create<TComponent>(holder), "Own");
    // The holder stays silent here: it neither owns the bystander nor asked about it, so the
    // journal holds just the insertion of its own child.
    delete bystander;
    EXPECT_EQ(journal, (std::vector<std::string>{"H heard insert of "}));
}

TEST(Component, NamesAreUniqueAmongSiblingsAndFoundWithoutCase) {
    auto owner = rtl::CreateUnique<TComponent>(nullptr);
    auto* first = rtl::Create<TComponent>(owner.get());
    first->SetName("btnOK");
    auto* second = rtl::Create<TComponent>(owner.get());
    // "BTNok" differs from "btnOK" in case alone, which is enough to be refused. The second
    // component stays in the owner at index 1.
    EXPECT_THROW(second->SetName("BTNok"), rtl::EComponentError);
    EXPECT_EQ(owner->FindComponent("BTNOK"), first);
    EXPECT_EQ(owner->FindComponent("missing"), nullptr);
    EXPECT_EQ(second->ComponentIndex(), 1);
}

TEST(Component, CreateNeedsAnOwner) {
    // CreateUnique accepts a null owner because the pointer it returns frees the component; Create
    // hands out a plain pointer, so without an owner it raises.
    EXPECT_THROW(rtl::Create<TComponent>(nullptr), rtl::EComponentError);
}

TEST(Component, ClassNameIsTheUnqualifiedTypeName) {
    auto owner = rtl::CreateUnique<TComponent>(nullptr);
    EXPECT_EQ(owner->ClassName(), "TComponent");
}

}  // namespace
