// The template store: roots, loaded IDs reused, unsaved entries, links, access and the link-root
// editor cache, cloning, and the release that trees hear of before anything is freed.
#include <gtest/gtest.h>

#include "TemplatesFixture.h"
#include "session/uCore.h"
#include "templates/uTemplates.h"

namespace zelt::test {
namespace {

// Exercises the template store through the globals it fills, such as RootTemplate, MyTemplate and
// Templates, and through the log of host calls. The tests share a pattern: ForgetSent drops the
// calls made during setup, an action runs, and Sent() is compared with the exact list, so a
// missing, repeated or reordered call fails. TRecordingTree plays a registered tree, to check the
// order in which a release is announced and the roots are loaded again.
class TemplateStore : public TemplatesTest {};

TEST_F(TemplateStore, RootsLoadOnceAndLoadedIDsAreReusedUnchanged) {
    LoadTemplateData();
    LoadTemplateData();
    EXPECT_EQ(Sent(), (Lines{"DNX TEMPLATE GETROOTS(1201)"}));
    ASSERT_NE(RootTemplate, nullptr);
    EXPECT_EQ(RootTemplate->ID(), "5001");
    EXPECT_EQ(MyTemplate->ID(), "5100");
    EXPECT_EQ(TitlesTemplate->ID(), "5200");
    EXPECT_EQ(ConsultsTemplate->ID(), "5300");
    EXPECT_EQ(ProceduresTemplate->ID(), "5400");
    EXPECT_EQ(RootTemplate->GetChildren(), TTemplateChildren::tcActive);
    EXPECT_EQ(ConsultsTemplate->GetChildren(), TTemplateChildren::tcNone);

    // ID 5001 is already in the store, so AddTemplate returns the existing object and drops the
    // new line; the name read below is still the loaded one.
    EXPECT_EQ(AddTemplate("5001^R^A^Other name"), RootTemplate);
    EXPECT_EQ(RootTemplate->PrintName(), "Shared Templates");
    TTemplate* a = AddTemplate("0^T^A^One");
    TTemplate* b = AddTemplate("0^T^A^Two");
    EXPECT_NE(a, b) << "unsaved entries stay apart";
    // an inactive root does not become the global one
    TTemplate* old = AddTemplate("9999^R^I^Retired root");
    EXPECT_NE(RootTemplate, old);
    EXPECT_EQ(RootTemplate->ID(), "5001");
}

TEST_F(TemplateStore, ChildrenLoadWithOneCallAndShowTheirStatuses) {
    LoadTemplateData();
    ForgetSent();
    TTemplate* medicine = RootTemplate->GetItems().at(0);
    EXPECT_EQ(medicine->PrintName(), "Medicine");
    // Mixed statuses give tcBoth: the list holds active children, while the fourth, items[3], is
    // inactive.
    EXPECT_EQ(medicine->GetChildren(), TTemplateChildren::tcBoth) << "piece 8 from the children's statuses";
    const auto& items = medicine->GetItems();
    ASSERT_EQ(items.size(), 4u);
    EXPECT_FALSE(items[3]->Active());
    EXPECT_EQ(Sent(), (Lines{"DNX TEMPLATE GETITEMS(5001)", "DNX TEMPLATE GETITEMS(5002)"}));
    // Loading the children also fills the backup, with every ID followed by a comma, the last
    // included. SavedItemIENs is therefore true although nobody has edited the list.
    EXPECT_EQ(medicine->Backup().BItemIENs, "5010,5011,5012,5016,");
    EXPECT_TRUE(medicine->Backup().SavedItemIENs);
    ForgetSent();
    ConsultsTemplate->GetItems();
    EXPECT_TRUE(Sent().empty()) << "no call for a template without children";
}

TEST_F(TemplateStore, LinkedTemplatesAreFoundLoadedFirst) {
    TTemplate* hospitalist = GetLinkedTemplate("1001", TTemplateLinkType::ltTitle);
    ASSERT_NE(hospitalist, nullptr);
    EXPECT_EQ(hospitalist->ID(), "5201");
    EXPECT_EQ(GetLinkedTemplate("1001", TTemplateLinkType::ltTitle), hospitalist);
    EXPECT_EQ(GetLinkedTemplate("1002", TTemplateLinkType::ltTitle), nullptr);
    EXPECT_EQ(GetLinkedTemplate("1002", TTemplateLinkType::ltTitle), nullptr);
    EXPECT_EQ(GetLinkedTemplate("1001", TTemplateLinkType::ltNone), nullptr);
    // Five lookups make three calls. The hit for 1001 is reused, the miss for 1002 is not
    // remembered and is asked again, and ltNone returns null without a call.
    EXPECT_EQ(Sent(), (Lines{"DNX TEMPLATE GETLINK(1001;DNX(8925.1,)", "DNX TEMPLATE GETLINK(1002;DNX(8925.1,)",
                             "DNX TEMPLATE GETLINK(1002;DNX(8925.1,)"}));
    EXPECT_EQ(hospitalist->LinkName(), "HOSPITALIST PROGRESS NOTE");
    EXPECT_EQ(ConvertFileLink("1004", TTemplateLinkType::ltTitle), "1004;DNX(8925.1,");
    // An IEN that is zero or not a number gives an empty link, as does a type that has no file.
    EXPECT_EQ(ConvertFileLink("0", TTemplateLinkType::ltTitle), "");
    EXPECT_EQ(ConvertFileLink("x", TTemplateLinkType::ltConsult), "");
    EXPECT_EQ(ConvertFileLink("5", TTemplateLinkType::ltNone), "");

    // The release frees what hospitalist points at, so from here on the lookup is only compared
    // with null.
    ReleaseTemplates();
    EXPECT_EQ(RootTemplate, nullptr);
    ForgetSent();
    EXPECT_NE(GetLinkedTemplate("1001", TTemplateLinkType::ltTitle), nullptr);
    EXPECT_EQ(Sent(), (Lines{"DNX TEMPLATE GETLINK(1001;DNX(8925.1,)"})) << "fetched again after a release";
}

TEST_F(TemplateStore, AccessIsCachedPerLocationAndLinkEditorsPerSession) {
    EXPECT_EQ(UserTemplateAccessLevel(), TTemplateAccess::taEditor);
    EXPECT_EQ(UserTemplateAccessLevel(), TTemplateAccess::taEditor);
    // The level is asked for root 5001, user 1201 and location 11, which is why the roots are read
    // first. The second request is answered from the cache.
    EXPECT_EQ(Sent(), (Lines{"DNX TEMPLATE GETROOTS(1201)", "DNX TEMPLATE ACCESS LEVEL(5001,1201,11)"}));
    ForgetSent();
    Encounter->SetLocation(21);
    UserTemplateAccessLevel();
    // A new location misses the cache, and GETROOTS goes out again because the access check reads
    // the roots without loading them into the store.
    EXPECT_EQ(Sent(), (Lines{"DNX TEMPLATE GETROOTS(1201)", "DNX TEMPLATE ACCESS LEVEL(5001,1201,21)"}));

    ForgetSent();
    EXPECT_FALSE(CanEditLinkType(TTemplateType::ttClass));
    // This refusal must not be cached: once the roots are loaded, the same question below has to
    // reach the host and give true.
    EXPECT_FALSE(CanEditLinkType(TTemplateType::ttTitles)) << "no titles root loaded";
    EXPECT_TRUE(Sent().empty());
    LoadTemplateData();
    ForgetSent();
    EXPECT_TRUE(CanEditLinkType(TTemplateType::ttTitles));
    EXPECT_TRUE(CanEditLinkType(TTemplateType::ttTitles));
    EXPECT_FALSE(CanEditLinkType(TTemplateType::ttConsults));
    EXPECT_FALSE(CanEditLinkType(TTemplateType::ttConsults));
    // Two questions for each type make one call each, so a refusal by the host (5300) is cached
    // just like a grant (5200).
    EXPECT_EQ(Sent(), (Lines{"DNX TEMPLATE ISEDITOR(5200,1201)", "DNX TEMPLATE ISEDITOR(5300,1201)"}));
}

TEST_F(TemplateStore, WithoutASharedRootTheLevelIsAskedEachTime) {
    // The reply holds only a personal root (type P), so there is no shared root ID to ask an
    // access level for.
    Answer("DNX TEMPLATE GETROOTS", {"5100^P^A^My Templates^0^0^1201^1"});
    EXPECT_EQ(UserTemplateAccessLevel(), TTemplateAccess::taAll);
    EXPECT_EQ(UserTemplateAccessLevel(), TTemplateAccess::taAll);
    // Without a shared root the answer is taAll and no ACCESS LEVEL call is made, but nothing is
    // cached, so each request reads the roots again.
    EXPECT_EQ(Sent(), (Lines{"DNX TEMPLATE GETROOTS(1201)", "DNX TEMPLATE GETROOTS(1201)"}));
}

TEST_F(TemplateStore, CloneSharesTheChildrenAndTrueCloneCopiesTheTexts) {
    TTemplate* medicine = Loaded("5002");
    // Clone can return the very object it was called on, so a caller must not assume that the
    // result is a separate copy.
    EXPECT_EQ(RootTemplate->Clone(1201), RootTemplate) << "roots are not cloned";
    EXPECT_EQ(MyTemplate->Clone(1201), MyTemplate) << "already the user's";
    TTemplate* copy = medicine->Clone(1201);
    ASSERT_NE(copy, medicine);
    EXPECT_EQ(Templates->IDAt(Templates->IndexOf(copy)), "0") << "in the store as unsaved";
    EXPECT_EQ(copy->ID(), "0");
    EXPECT_EQ(copy->PersonalOwner(), 1201);
    // Only the parent is new. A child changed through the copy is changed for the original as
    // well.
    EXPECT_EQ(copy->GetItems(), medicine->GetItems()) << "the same child objects";
    EXPECT_EQ(copy->PrintName(), "Medicine");
    EXPECT_EQ(copy->GetDescription(), "Templates of the medicine wards.");

    TTemplate* soap = Loaded("5010");
    // The caller owns this copy through the unique_ptr. Unlike Clone it keeps the ID, 5010, which
    // is why it has to stay outside the store.
    std::unique_ptr<TTemplate> twin = soap->TrueClone();
    EXPECT_EQ(twin->ID(), "5010");
    EXPECT_EQ(twin->GetBoilerplate(), soap->GetBoilerplate());
    EXPECT_EQ(Templates->IndexOf(twin.get()), -1) << "not in the store";
    EXPECT_FALSE(soap->Locked()) << "cloning takes no lock";
}

// A tree that holds nodes on templates, as the drawers' trees do.
class TRecordingTree : public ITemplateTreeHolder {
public:
    // Borrowed pointers into the store, valid only until TemplatesReleasing.
    std::vector<TTemplate*> Nodes;
    std::string Pending;
    int Reloads = 0;
    void Show() {
        LoadTemplateData();
        // The search keeps a root from being listed twice when Show runs again on nodes that are
        // still held.
        for (TTemplate* root : {RootTemplate, MyTemplate})
            if (std::find(Nodes.begin(), Nodes.end(), root) == Nodes.end()) Nodes.push_back(root);
    }
    // Runs while the templates are still alive, so reading the IDs is allowed; the pointers must
    // be dropped before it returns.
    void TemplatesReleasing() override {
        // every node still points at a live template here
        for (TTemplate* t : Nodes) Pending += t->ID() + ";";
        Nodes.clear();
    }
    void TemplatesReleased() override {
        ++Reloads;
        Show();
    }
};

TEST_F(TemplateStore, ARegisteredTreeDropsItsNodesBeforeTheReleaseAndReloadsOnce) {
    TRecordingTree tree;
    AddTemplateTreeHolder(&tree);
    tree.Show();
    TTemplate* oldRoot = RootTemplate;
    ReleaseTemplates();
    // The tree is a local object, so it has to be taken off the holder list before it goes out of
    // scope.
    RemoveTemplateTreeHolder(&tree);
    EXPECT_EQ(tree.Pending, "5001;5100;");
    EXPECT_EQ(tree.Reloads, 1);
    ASSERT_EQ(tree.Nodes.size(), 2u) << "the roots once";
    for (TTemplate* t : tree.Nodes) EXPECT_GE(Templates->IndexOf(t), 0) << "every node holds a live template";
    (void)oldRoot;
}

TEST_F(TemplateStore, TheSessionsEndGivesTheLocksBackAndFreesTheStore) {
    TTemplate* soap = Loaded("5010");
    // The first real change takes the server lock, which leaves a row for the end of the session
    // to remove.
    soap->SetGap(1);
    ASSERT_EQ(Query("SELECT COUNT(*) FROM template_lock WHERE template_ien = 5010"), "1");
    ForgetSent();
    EndTemplateSession();
    EXPECT_EQ(Sent(), (Lines{"DNX TEMPLATE UNLOCK(5010)"}));
    EXPECT_EQ(Templates, nullptr);
    EXPECT_EQ(RootTemplate, nullptr);
    EXPECT_EQ(Query("SELECT COUNT(*) FROM template_lock WHERE template_ien = 5010"), "0");
}

TEST_F(TemplateStore, PersonalObjectsAreAskedOnce) {
    UpdatePersonalObjects();
    UpdatePersonalObjects();
    EXPECT_EQ(Sent(), (Lines{"DNX TEMPLATE PERSONAL OBJECTS()"}));
    EXPECT_EQ(AsLines(*PersonalObjects()), (Lines{"301", "302", "303", "304", "305"}));
}

}  // namespace
}  // namespace zelt::test
