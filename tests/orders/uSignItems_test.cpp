// The treatment-factor registry's own rules: the tags of its boxes and buttons, the host's reply
// read into answer letters, and the two registries the session has.
#include <gtest/gtest.h>

#include "orders/uSignItems.h"
#include "platform/rtl/Exceptions.h"

namespace zelt::test {
namespace {

TEST(SigItemTags, RowAndFactorGoBothWays) {
    struct Case {
        int Row;
        TSigItemType Type;
        int Tag;
    } cases[] = {
        {0, siServiceConnected, 1}, {0, siCL, 9}, {1, siServiceConnected, 10}, {3, siCombatVeteran, 34},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ItemToTag({c.Type, c.Row}), c.Tag) << c.Row << "/" << c.Type;
        const TSigItemTagInfo back = TagToItem(c.Tag);
        EXPECT_EQ(back.Index, c.Row);
        EXPECT_EQ(back.SigType, c.Type);
    }
    EXPECT_EQ(ItemToTag({siAgentOrange, -1}), 0);
    for (int tag : {0, -5}) {
        EXPECT_EQ(TagToItem(tag).Index, -1);
        EXPECT_EQ(TagToItem(tag).SigType, siServiceConnected);
    }
    EXPECT_EQ(ColumnButtonTag + siSHAD, 30007);
    EXPECT_EQ(AllButtonTag, 31000);
}

TEST(SigItemReply, CodesAndValuesBecomeLetters) {
    struct Case {
        const char* Line;
        const char* Flags;
    } cases[] = {
        {"5471;1", "NNNNNNNNN"},
        {"5471;1^SC;1^CV;", "CNNNNN?NN"},
        {"5471;1^SC;0^EC;1^MST;x", "UNNC?NNNN"},   // the host's EC is the SWAC column
        {"5471;1^SC;1^^CV;1", "CNNNNNNNN"},         // read up to the first empty piece
        {"5471;1^ZZ;1^SHD;0", "NNNNNNNUN"},          // an unknown code is left out
    };
    for (const Case& c : cases) EXPECT_EQ(FlagsFromReply(c.Line), c.Flags) << c.Line;
}

TEST(SigItemRegistry, TheSessionHasExactlyTheTwo) {
    EXPECT_NE(&SigItems(), &SigItemsCS());
    EXPECT_EQ(&SigItems(), &SigItems());
    try {
        TSigItems another(nullptr);
        FAIL() << "a third registry was made";
    } catch (const rtl::EInvalidOperation& e) {
        EXPECT_EQ(e.Message(), "Only one instance of TSigItems allowed");
    }
}

TEST(SigItemRegistry, LinesFollowRegistrationAndTheUncheckedMark) {
    TSigItems& registry = SigItemsCS();
    registry.Clear();
    registry.Add(10, "4001", 0);   // a document is no order
    registry.Add(20, "5471;1", 2);
    registry.Add(20, "5472;1", 3);
    ASSERT_EQ(registry.Items().Count(), 2);
    EXPECT_EQ(registry.Items()[0], "5471;1^2^^^");
    registry.EnableSettings(2, false);
    EXPECT_EQ(registry.Items()[0], "5471;1^2^^^1");
    registry.ResetOrders();
    EXPECT_EQ(registry.Items()[1], "5472;1^-1^^^");
    registry.Add(20, "5471;1", 1);
    EXPECT_EQ(registry.Items()[0], "5471;1^1^^^");
    registry.Remove(20, "5471;1");
    EXPECT_EQ(registry.Items().Count(), 1);
    registry.Clear();
    EXPECT_EQ(registry.Items().Count(), 0);
}

}  // namespace
}  // namespace zelt::test
