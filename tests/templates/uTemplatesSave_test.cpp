// Saving templates: the lines of new and changed templates, new groups with new children in one
// pass, failed saves sent again, deletions, and the host's refusals gathered in one message.
#include <gtest/gtest.h>

#include "TemplatesFixture.h"
#include "broker/QBNet.h"
#include "templates/rTemplates.h"
#include "templates/uTemplates.h"

namespace zelt::test {
namespace {

// Changes templates in memory, saves them and compares the lines sent with the rows the host then
// holds. A change takes a lock and keeps a backup, saving sends what differs from that backup, and
// the unlock follows. New templates carry ID 0 until the host's reply gives them a number, and
// deletions are collected first and sent with the next SaveAllTemplates. Errors are gathered
// instead of stopping the pass. The last test covers the user's drawer defaults, which are stored
// as one host parameter.
class TemplateSaving : public TemplatesTest {};

TEST_F(TemplateSaving, ANewSharedTemplateSendsEveryLineInTheFieldOrder) {
    TTemplate* made = AddTemplate("0^T^A^Sick Day Rules");
    rtl::TStringList errors;
    ASSERT_TRUE(SaveTemplate(made, -1, &errors)) << errors.Text();
    // There is no backup to compare with, so every field is sent, and an empty one goes as "@".
    EXPECT_EQ(Sent(), (Lines{"DNX TEMPLATE GET DESCRIPTION(0)", "DNX TEMPLATE CREATE/MODIFY(0,{2,1=@;.01=Sick Day Rules;.02=@;.03=T;.04=A;.05=0;"
                             ".08=0;.09=0;.1=0;.11=0;.12=0;.13=0;.14=0;.15=@;.16=0;.17=@;.18=@;.19=@;.06=;"
                             "5,1=@})"}));
    EXPECT_TRUE(made->ValidID());
    EXPECT_EQ(Query("SELECT name FROM template WHERE ien = " + made->ID()), "Sick Day Rules");
    // The object must be filed again under its new number, or the next lookup would load a second
    // copy of it.
    EXPECT_EQ(Templates->Find(made->ID()), made) << "filed under its new ID";
    EXPECT_TRUE(made->Backup().SavedItemIENs);
    // The backup now describes the stored state, so a second save would find nothing to send.
    EXPECT_EQ(made->Backup().BItemIENs, "");
}

TEST_F(TemplateSaving, AChangedTemplateSendsOnlyWhatDiffers) {
    TTemplate* soap = Loaded("5010");
    soap->SetPrintName("SOAP Progress Note");
    // Set and put back: the gap equals its backup again, so no line for it appears in the save.
    soap->SetGap(2);
    soap->SetGap(0);
    ForgetSent();
    soap->SetBoilerplate("S:\r\nO:");
    EXPECT_EQ(Sent(), (Lines{"DNX TEMPLATE GETBOIL(5010)"})) << "the old text is read for the backup first";
    ForgetSent();
    ASSERT_TRUE(SaveAllTemplates());
    EXPECT_EQ(Sent(), (Lines{"DNX TEMPLATE CREATE/MODIFY(5010,{2,1,0=S:;2,2,0=O:;.01=SOAP Progress Note})",
                             "DNX TEMPLATE UNLOCK(5010)"}));
    EXPECT_EQ(Query("SELECT name || '|' || boilerplate FROM template WHERE ien = 5010"), "SOAP Progress Note|S:\nO:");
    EXPECT_FALSE(soap->Changed());
    EXPECT_EQ(Query("SELECT COUNT(*) FROM template_lock WHERE connection <> 0"), "0");
}

TEST_F(TemplateSaving, ANameChangedBackSendsNothingAndUnlocks) {
    TTemplate* soap = Loaded("5010");
    soap->SetPrintName("X");
    soap->SetPrintName("SOAP Note");
    ForgetSent();
    ASSERT_TRUE(SaveAllTemplates());
    // The first change took the lock, so it has to be released even though there is nothing left
    // to write.
    EXPECT_EQ(Sent(), (Lines{"DNX TEMPLATE UNLOCK(5010)"}));
}

TEST_F(TemplateSaving, ANewGroupWithNewChildrenIsWrittenInOneApply) {
    TTemplate* medicine = Loaded("5002");
    // Loads the existing items first, so that the new group is added behind them and lands at
    // position 5.
    medicine->GetItems();
    TTemplate* group = AddTemplate("0^G^A^Chest Pain", medicine);
    TTemplate* first = AddTemplate("0^T^A^Onset", group);
    TTemplate* second = AddTemplate("0^T^A^Character", group);
    // A parent's item list needs the numbers of its children, which the host assigns during this
    // same pass; the queries below show that the group and the folder both ended up with the real
    // numbers.
    ASSERT_TRUE(SaveAllTemplates());
    ASSERT_TRUE(group->ValidID() && first->ValidID() && second->ValidID());
    const std::string items = group->ID() + "," + first->ID() + "," + second->ID();
    EXPECT_EQ(Query("SELECT group_concat(child_ien) FROM (SELECT child_ien FROM template_item WHERE parent_ien = " +
                    group->ID() + " ORDER BY position)"),
              first->ID() + "," + second->ID());
    EXPECT_EQ(Query("SELECT child_ien FROM template_item WHERE parent_ien = 5002 AND position = 5"), group->ID());
    EXPECT_FALSE(BackupDiffers());
    (void)items;
}

TEST_F(TemplateSaving, AFailedSaveIsReportedAndSentAgainUnchanged) {
    TTemplate* soap = Loaded("5010");
    soap->SetPrintName("Changed");
    // Replaces the host's reply with a refusal: 0 instead of a record number, then the reason.
    Answer("DNX TEMPLATE CREATE/MODIFY", {"0^The store is busy."});
    ForgetSent();
    TBoxes boxes;
    EXPECT_FALSE(SaveAllTemplates());
    ASSERT_EQ(boxes.Texts.size(), 1u);
    // Each error line holds the name, the ID and the raw reply, under one heading for the whole
    // pass.
    EXPECT_EQ(boxes.Texts[0],
              "Errors Encountered Saving Templates:\r\nError Saving Changed 5010=0^The store is busy.\r\n");
    const Lines first = Sent();
    ForgetSent();
    soap->CanModify();
    // CanModify may call the host itself; its calls are dropped so that the first one logged is
    // the save.
    ForgetSent();
    SaveAllTemplates();
    // The failed save must not update the backup, or the second attempt would see no difference
    // and the change would be lost.
    EXPECT_EQ(Sent().front(), first.front()) << "the same lines again";
}

TEST_F(TemplateSaving, OnlyAWholeNumberIsANewTemplatesID) {
    // An empty reply, plain text, a negative number and digits followed by letters: reading just
    // the leading digits would wrongly accept the last as 12.
    for (const Lines& reply : {Lines{}, Lines{"Template file is locked"}, Lines{"-4"}, Lines{"12abc"}}) {
        TTemplate* made = AddTemplate("0^T^A^Stray");
        Answer("DNX TEMPLATE CREATE/MODIFY", reply);
        rtl::TStringList errors;
        EXPECT_FALSE(SaveTemplate(made, -1, &errors)) << (reply.empty() ? "" : reply[0]);
        // Without a valid number the template stays new, so a later attempt still creates it.
        EXPECT_EQ(made->ID(), "0");
        ASSERT_EQ(errors.Count(), 1);
        EXPECT_EQ(errors[0], "Error Saving Stray 0=" + (reply.empty() ? std::string() : reply[0]));
    }
}

TEST_F(TemplateSaving, DeletingAFolderMarksItsUnloadedDescendants) {
    LoadTemplateData();
    TTemplate* medicine = RootTemplate->GetItems().at(0);
    ForgetSent();
    // Reaches descendants that were never loaded by asking the host for their items. Only 5002 and
    // 5012 are asked, and each parent is listed before its children.
    MarkDeleted(medicine);
    EXPECT_EQ(AsLines(*DeletedTemplates()), (Lines{"5002", "5010", "5011", "5012", "5013", "5014", "5015", "5016"}));
    EXPECT_EQ(Sent(), (Lines{"DNX TEMPLATE GETITEMS(5002)", "DNX TEMPLATE GETITEMS(5012)"}));
}

TEST_F(TemplateSaving, DeletionsOfTemplatesStillInUseAreKeptAndRefusalsReported) {
    LoadTemplateData();
    TTemplate* medicine = RootTemplate->GetItems().at(0);
    TTemplate* procedure = RootTemplate->GetItems().at(4);
    // the bundle's items stay in use by a second parent: the personal folder refers to History
    Loaded("5101")->AddChild(Loaded("5013"));
    // Marking comes before the removal from the folder; marking records the numbers to delete,
    // while removing changes the folder's own item list.
    MarkDeleted(medicine);
    RootTemplate->RemoveChild(medicine);
    TBoxes boxes;
    // the procedure note is locked by another session: its deletion is refused
    MarkDeleted(procedure);
    RootTemplate->RemoveChild(procedure);
    // One refusal makes the result false, but the other deletions are still carried out.
    EXPECT_FALSE(SaveAllTemplates());
    EXPECT_EQ(Query("SELECT COUNT(*) FROM template WHERE ien IN (5002, 5010, 5011, 5012, 5014, 5015, 5016)"), "0");
    EXPECT_EQ(Query("SELECT COUNT(*) FROM template WHERE ien = 5013"), "1") << "still an item of the clinic folder";
    EXPECT_EQ(Query("SELECT COUNT(*) FROM template WHERE ien = 5006"), "1");
    // The refusal is shown in a single box, and the kept 5013 is not reported as an error.
    ASSERT_EQ(boxes.Texts.size(), 1u);
    EXPECT_NE(boxes.Texts[0].find("Errors Encountered Deleting Templates:\r\n5006^"), std::string::npos)
        << boxes.Texts[0];
}

}  // namespace
}  // namespace zelt::test

namespace zelt::test {

class TemplateDefaults : public TemplatesTest {};

// The drawers' defaults go to the host and come back for the same user, not for another one.
TEST_F(TemplateDefaults, TheHostKeepsEachUsersDefaults) {
    // With true the value is read from the host and not from what was set locally, which the line
    // with "lost" relies on.
    EXPECT_EQ(GetUserTemplateDefaults(true), "5102;5101;5100") << "the demo physician's notes default";
    SetUserTemplateDefaults("5010;5002", 1);
    SetUserTemplateDefaults("5201", 3);
    SaveUserTemplateDefaults();
    SetUserTemplateDefaults("lost", 1);
    // The drawers are joined by "/", so defaults for 1 and 3 leave an empty part for 2 between
    // them. "lost" was set after the save and never reached the host.
    EXPECT_EQ(GetUserTemplateDefaults(true), "5010;5002//5201");
    // Saving replaces the user's row instead of adding another.
    EXPECT_EQ(Query("SELECT count(*) FROM parameter WHERE name = 'DNX TEMPLATE DEFAULTS'"), "1");
    EXPECT_EQ(Query("SELECT entity FROM parameter WHERE name = 'DNX TEMPLATE DEFAULTS'"), "USR.1201");
}

}  // namespace zelt::test
