// The cover-sheet reminder lists against the in-process host: the sequence rule, the typed
// sequence kept within 1 to 999, the statuses, saving only pieces 1 and 2 followed by a reload
// that shows the change, the host's refusal of another level for an ordinary user and of
// malformed lines, and the preview's rules over the demo's lists.
#include <gtest/gtest.h>

#include "RemindersFixture.h"
#include "broker/QBNet.h"
#include "foundation/QZUtils.h"
#include "reminders/rReminders.h"
#include "reminders/uRemCoverSheet.h"
#include "reminders/uReminders.h"
#include "session/uCore.h"
#include "support/HostSignOn.h"

namespace zelt::test {

namespace {

using Strings = std::vector<std::string>;

class CoverSheetListsTest : public RemindersTest {
protected:
    CoverSheetListsTest() { FLists.LoadMasterList(); }
    // The physician's cumulative picture at the ward, in her default division and service.
    std::vector<TRemCoverRow> Physician(int64_t Division = 1) {
        return FLists.Cumulative(Division, 1, 11, {1}, 1201);
    }
    static Strings Ids(const std::vector<TRemCoverPreviewLine>& Lines) {
        Strings ids;
        for (const auto& line : Lines) ids.push_back(line.ID + ":" + line.Sequence);
        return ids;
    }
    TRemCoverSheetLists FLists;
};

}  // namespace

TEST_F(CoverSheetListsTest, TheNextSequenceIsTenMoreUpTo999AndThenTheHighestFree) {
    struct Case {
        Strings Lines;
        int Next;
    };
    Strings full;
    for (int i = 1; i <= 999; ++i) full.push_back(std::to_string(i) + "^NR1");
    const Case cases[] = {
        {{}, 10}, {{"10^NR1"}, 20}, {{"10^NR1", "35^NR2"}, 45}, {{"995^NR1"}, 999}, {{"995^NR1", "999^NR2"}, 998},
        {{"999^NR1", "998^NR2", "997^NR3"}, 996}, {full, 0}};
    for (const Case& c : cases) {
        rtl::TStringList list;
        for (const std::string& line : c.Lines) list.Add(line);
        EXPECT_EQ(TRemCoverSheetLists::NextSequence(list), c.Next) << c.Lines.size();
    }
}

TEST_F(CoverSheetListsTest, TheMasterListCarriesThePrintNameAndClassAsASuffix) {
    const std::tuple<const char*, const char*, const char*, const char*> cases[] = {
        {"FLU", "Influenza", "N", " (Influenza - National)"}, {"FLU", "FLU", "V", " (KOBT)"},
        {"FLU", "", "L", " (Local)"}, {"FLU", "Influenza", "X", " (Influenza)"}, {"FLU", "", "", ""}};
    for (const auto& [name, print, cls, suffix] : cases) EXPECT_EQ(RemCoverSuffix(name, print, cls), suffix) << name;
    EXPECT_EQ(FLists.SuffixOf("R601"), " (Influenza Immunization - National)");
    bool found = false;
    for (int i = 0; i < FLists.MasterList().Count(); ++i)
        if (Piece(FLists.MasterList()[i], '^', 1) == "C703") {
            found = true;
            EXPECT_EQ(FLists.MasterList()[i], "C703^Screening^");
        }
    EXPECT_TRUE(found);
    // a level's lines come with the suffix of their ID
    rtl::TStringList* user = FLists.GetCurrent(dlUser, 1201);
    ASSERT_NE(user, nullptr);
    EXPECT_EQ((*user)[0], "10^NR606^Mood Scale Follow-up (Mood Scale Follow-up - KOBT)");
    EXPECT_EQ(RemCoverLevelAddress(dlUser, 1201), "USR.`1201");
    EXPECT_EQ(RemCoverLevelAddress(dlUserClass, 5), "CLASS");
    EXPECT_EQ(RemCoverLevelClass(dlUserClass, 5), "5");
    // division and lower levels without an entity have no list, and the host is not asked
    const size_t asked = CallsOf("QBQQKY LVREMLST").size();
    EXPECT_EQ(FLists.GetCurrent(dlLocation, 0), nullptr);
    EXPECT_EQ(CallsOf("QBQQKY LVREMLST").size(), asked);
}

TEST_F(CoverSheetListsTest, ATypedSequenceIsTakenOnlyFrom1To999) {
    ASSERT_NE(FLists.GetCurrent(dlUser, 1201), nullptr);
    const std::pair<const char*, bool> cases[] = {{"0", false}, {"1000", false}, {"1234", false}, {"", false},
                                                  {"4x", false}, {"-5", false}, {"999", true}, {"1", true}, {"15", true}};
    for (const auto& [text, taken] : cases) {
        const std::string before = Piece((*FLists.GetCurrent(dlUser, 1201))[0], '^', 1);
        EXPECT_EQ(FLists.SetSequence(dlUser, 1201, 0, text), taken) << text;
        const std::string after = Piece((*FLists.GetCurrent(dlUser, 1201))[0], '^', 1);
        EXPECT_EQ(after, taken ? std::string(text) : before) << text;
    }
}

TEST_F(CoverSheetListsTest, AddingRefusesADuplicateAndStatusesChangeTheFirstLetter) {
    std::string why;
    EXPECT_FALSE(FLists.AddItem(dlUser, 1201, "R606^Mood Scale Follow-up", &why));
    EXPECT_EQ(why, "List already contains this Reminder");
    EXPECT_FALSE(FLists.Changed(dlUser, 1201));
    EXPECT_TRUE(FLists.AddItem(dlUser, 1201, "R612^Weight and Nutrition Screen (Local)^ (Local)"));
    rtl::TStringList* user = FLists.GetCurrent(dlUser, 1201);
    EXPECT_EQ((*user)[user->Count() - 1], "40^NR612^Weight and Nutrition Screen (Local)^ (Local)");
    EXPECT_TRUE(FLists.Changed(dlUser, 1201));
    FLists.ChangeStatus(dlUser, 1201, user->Count() - 1, 'L');
    EXPECT_EQ(Piece((*user)[user->Count() - 1], '^', 2), "LR612");
    // an empty level starts at 10
    EXPECT_TRUE(FLists.AddItem(dlLocation, 12, "C703^Screening^"));
    EXPECT_EQ((*FLists.GetCurrent(dlLocation, 12))[0], "10^NC703^Screening^");
}

TEST_F(CoverSheetListsTest, SavingSendsPiecesOneAndTwoAndTheReloadShowsTheChange) {
    SelectPatient(Ashford, 11);
    StartupReminders();
    EXPECT_LT(ActiveReminders->IndexOfPiece("612"), 0);
    ASSERT_TRUE(FLists.AddItem(dlUser, 1201, "R612^Weight and Nutrition Screen (Local)^ (Local)"));
    EXPECT_TRUE(FLists.SaveData());
    const auto saves = CallsOf("QBQQKY SAVELVL");
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_EQ(Literals(saves[0])[0], "USR.`1201");
    EXPECT_EQ(Literals(saves[0])[1], "");
    EXPECT_EQ(ListOf(saves[0], 2), (Strings{"1=10^NR606", "2=20^NR607", "3=30^RR601", "4=40^NR612"}));
    EXPECT_TRUE(FLists.DataSaved());
    // fetched again when next needed
    const size_t asked = CallsOf("QBQQKY LVREMLST").size();
    ASSERT_NE(FLists.GetCurrent(dlUser, 1201), nullptr);
    EXPECT_EQ(CallsOf("QBQQKY LVREMLST").size(), asked + 1);
    ResetReminderLoad();
    EXPECT_GE(ActiveReminders->IndexOfPiece("612"), 0);
    // nothing changed: nothing sent
    EXPECT_FALSE(FLists.SaveData());
    EXPECT_EQ(CallsOf("QBQQKY SAVELVL").size(), 1u);
}

TEST_F(CoverSheetListsTest, TheHostRefusesAnotherLevelToAnOrdinaryUserAndMalformedLines) {
    rtl::TStringList lines;
    lines.Add("10^NR601");
    EXPECT_THROW(SetCoverSheetLevelData("SYS", "", &lines), std::exception);
    ASSERT_FALSE(FServerErrors.empty());
    EXPECT_NE(FServerErrors.back().find("you may change only your own cover sheet reminder list"), std::string::npos);
    EXPECT_THROW(SetCoverSheetLevelData("USR.`1202", "", &lines), std::exception);
    EXPECT_THROW(SetCoverSheetLevelData("CLASS", "1", &lines), std::exception);
    const std::pair<const char*, const char*> bad[] = {
        {"USR.`1201", "0^NR601"}, {"USR.`1201", "1000^NR601"}, {"USR.`1201", "10^XR601"}, {"USR.`1201", "10^NQ601"},
        {"USR.`1201", "10^NR9999"}, {"USR.1201", "10^NR601"}, {"PKG", "10^NR601"}, {"LOC.`abc", "10^NR601"}};
    for (const auto& [address, line] : bad) {
        rtl::TStringList one;
        one.Add(line);
        EXPECT_THROW(SetCoverSheetLevelData(address, "", &one), std::exception) << address << " " << line;
    }
    // the user's own list is his to change
    EXPECT_NO_THROW(SetCoverSheetLevelData("USR.`1201", "", &lines));
    EXPECT_EQ(GetCoverSheetLevelData("USR.`1201", ""), (TReplyLines{"10^NR601^Influenza Immunization"}));

    // the applications coordinator may change every level
    FinalizeCallLayer();
    SignOnToHost(FHost, "vanterpool12;ruben.1205", "610");
    ResetReminderCallCaches();
    User = std::make_unique<TUser>();
    EXPECT_TRUE(CanEditAllRemCoverSheetLists());
    EXPECT_NO_THROW(SetCoverSheetLevelData("SYS", "", &lines));
    EXPECT_NO_THROW(SetCoverSheetLevelData("CLASS", "1", &lines));
    EXPECT_EQ(GetCoverSheetLevelData("CLASS", "1"), (TReplyLines{"10^NR601^Influenza Immunization"}));
}

TEST_F(CoverSheetListsTest, ThePreviewKeepsLocksTakesTheHighestLevelsSequenceAndExpandsCategories) {
    const auto preview = FLists.Preview(Physician());
    // 601 is removed at the user level but locked at the system level; 608 comes from the package
    // (60) and the system (60) once; 603, removed nowhere, is locked again at the ward
    EXPECT_EQ(Ids(preview), (Strings{"R601:10", "R610:10", "R606:10", "R602:20", "R611:20", "R607:20", "R603:30",
                                     "R604:40", "R605:50", "R608:60"}));
    for (const auto& line : preview) EXPECT_EQ(line.SortKey.size(), 25u) << line.ID;
    EXPECT_TRUE(preview[0].Locked);

    // in the second division the Screening category stands for its reminders not already shown
    const auto second = FLists.Preview(Physician(2));
    Strings ids = Ids(second);
    ASSERT_EQ(ids.size(), 11u);
    EXPECT_EQ(ids.back(), "R612:70");
    EXPECT_EQ(second.back().SortKey.substr(0, 14), "00000700000002");  // the second member of the category
}

}  // namespace zelt::test
