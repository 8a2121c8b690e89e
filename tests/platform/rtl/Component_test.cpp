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
    void BeforeDestruction() override {
        TComponent::BeforeDestruction();
        FJournal.push_back("ending " + FTagText);
    }

protected:
    void Notification(TComponent* c, rtl::TOperation op) override {
        TComponent::Notification(c, op);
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
    watcher->FreeNotification(watched);
    journal.clear();

    other.reset();
    EXPECT_EQ(journal, (std::vector<std::string>{"watcher told of Watched"}));
    EXPECT_EQ(owner->ComponentCount(), 1);
}

TEST(Component, NamesAreUniqueAmongSiblingsAndFoundWithoutCase) {
    auto owner = rtl::CreateUnique<TComponent>(nullptr);
    auto* first = rtl::Create<TComponent>(owner.get());
    first->SetName("btnOK");
    auto* second = rtl::Create<TComponent>(owner.get());
    EXPECT_THROW(second->SetName("BTNok"), rtl::EComponentError);
    EXPECT_EQ(owner->FindComponent("BTNOK"), first);
    EXPECT_EQ(owner->FindComponent("missing"), nullptr);
    EXPECT_EQ(second->ComponentIndex(), 1);
}

TEST(Component, CreateNeedsAnOwner) {
    EXPECT_THROW(rtl::Create<TComponent>(nullptr), rtl::EComponentError);
}

TEST(Component, ClassNameIsTheUnqualifiedTypeName) {
    auto owner = rtl::CreateUnique<TComponent>(nullptr);
    EXPECT_EQ(owner->ClassName(), "TComponent");
}

}  // namespace
