// Personal lists: the new-list page's name rule and the host's refusal, and the host's list
// procedures, which keep a list to its owner.
#include <gtest/gtest.h>

#include "OptionsFixture.h"
#include "foundation/QZUtils.h"
#include "options/fOptionsNewList.h"
#include "options/rOptions.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "session/rCore.h"

namespace zelt::test {
namespace {

class PersonalLists : public OptionsTest {
protected:
    // Reads the lists through the host's procedure and keeps piece 2, the name, and piece 9, the
    // visibility, so a list shows as "Tallis Rounds=0".
    std::vector<std::string> Lists() {
        rtl::TStringList lines;
        rpcGetPersonalLists(&lines);
        std::vector<std::string> out;
        for (int i = 0; i < lines.Count(); ++i) out.push_back(Piece(lines[i], '^', 2) + "=" + Piece(lines[i], '^', 9));
        return out;
    }
    // Goes to the store rather than through a procedure, so it can also look at a list that the
    // signed-on user does not own.
    std::vector<std::string> PatientsOf(int List) {
        std::vector<std::string> dfns;
        for (const auto& row : FHost.DataStore().Query("SELECT dfn FROM team_patient WHERE team_ien = ?1 ORDER BY dfn",
                                                       {std::int64_t{List}}))
            dfns.push_back(row[0].value_or(""));
        return dfns;
    }
};

TEST_F(PersonalLists, TheNameRuleAndTheHostsRefusal) {
    TfrmOptionsNewList form(nullptr);
    EXPECT_EQ(form.radVisibility->ItemIndex(), 0);
    EXPECT_FALSE(form.btnOK->Enabled());
    form.edtNewlist->SetText("ABC");
    EXPECT_FALSE(form.btnOK->Enabled()) << "three characters are never enough";
    form.edtNewlist->SetText("ABCD");
    EXPECT_TRUE(form.btnOK->Enabled());

    // Nine characters satisfy the length rule, yet the page refuses this name by itself: one box,
    // the text cleared, and no NEWLIST call in the log.
    form.edtNewlist->SetText("4TH FLOOR");
    form.btnOK->Click();
    EXPECT_EQ(FBoxes.size(), 1u);
    EXPECT_NE(FBoxes.at(0).find("Enter a valid name."), std::string::npos);
    EXPECT_EQ(form.edtNewlist->Text(), "");
    EXPECT_TRUE(CallsOf("QBWTPP NEWLIST").empty());

    // This name passes the page's own rule, so the refusal comes from the host and its reason is
    // appended to the page's message. FNewList stays empty and the result is not mrOk, so a caller
    // cannot take the refused name for a new list.
    form.edtNewlist->SetText("Surgery Team");  // a name the host already has
    form.btnOK->Click();
    ASSERT_EQ(FBoxes.size(), 2u);
    EXPECT_NE(FBoxes[1].find("Enter a valid name. There Is Already A List Or Team With That Name."), std::string::npos)
        << FBoxes[1];
    EXPECT_EQ(form.FNewList, "");
    EXPECT_EQ(form.edtNewlist->Text(), "");
    EXPECT_NE(form.ModalResult(), ui::mrOk);

    form.edtNewlist->SetText("Night Rounds");
    // The radio index goes to the host as the visibility and comes back in piece 9 of the new
    // list, here 1.
    form.radVisibility->SetItemIndex(1);
    form.btnOK->Click();
    EXPECT_EQ(form.ModalResult(), ui::mrOk);
    EXPECT_EQ(Piece(form.FNewList, '^', 2), "Night Rounds");
    EXPECT_GT(rtl::StrToIntDef(Piece(form.FNewList, '^', 1), 0), 0);
    EXPECT_EQ(Piece(form.FNewList, '^', 9), "1");
}

TEST_F(PersonalLists, TheKeysANameMayHold) {
    TfrmOptionsNewList form(nullptr);
    struct TCase {
        char32_t Key;
        bool Kept;
    };
    for (const TCase& c : {TCase{U'a', true}, TCase{U'Z', true}, TCase{U'7', true}, TCase{U' ', true},
                           TCase{U'\b', true}, TCase{U'-', false}, TCase{U'^', false}, TCase{U'\u00e9', false}}) {
        // The handler takes the key by reference and sets it to 0 to swallow it, so each case
        // works on a copy and still has c.Key for the failure message. Backspace has to pass, or
        // typing could not be corrected.
        char32_t key = c.Key;
        form.edtNewlist->OnKeyPress(form.edtNewlist, key);
        EXPECT_EQ(key != 0, c.Kept) << static_cast<unsigned>(c.Key);
    }
    // One beep for each of the three refused keys, and none for the five that are kept.
    EXPECT_EQ(FBeeps, 3);
}

TEST_F(PersonalLists, TheOwnerSavesAndDeletesHerListsWithTheirVisibility) {
    EXPECT_EQ(Lists(), (std::vector<std::string>{"Tallis Follow Up=1", "Tallis Personal List=1", "Tallis Rounds=0"}));
    rtl::TStringList lines;
    lines.Add("100002^SOMEONE");
    lines.Add("^No patients found.");
    lines.Add("100005^ANOTHER");
    // The middle line has an empty first piece and is skipped, so three lines store two patients.
    // The last argument is the new visibility: 0 turns "Tallis Follow Up=1" into "=0".
    rpcSaveListChanges(&lines, 46, 0);
    EXPECT_EQ(PatientsOf(46), (std::vector<std::string>{"100002", "100005"}));
    EXPECT_EQ(Lists()[0], "Tallis Follow Up=0");
    rtl::TStringList onList;
    ListPtByTeam(&onList, 46);
    EXPECT_EQ(onList.Count(), 2);
    rpcDeleteList("46");
    EXPECT_EQ(Lists().size(), 2u);
    // Deleting the list must take its patient rows along, or they would be left pointing at a team
    // that is gone.
    EXPECT_TRUE(PatientsOf(46).empty());
}

TEST_F(PersonalLists, TheHostRefusesAnotherUsersListAndASharedOne) {
    const std::vector<std::string> before = PatientsOf(44);
    rtl::TStringList lines;
    lines.Add("100001^X");
    EXPECT_THROW(rpcSaveListChanges(&lines, 44, 1), rtl::EAbort);  // QUALITY REVIEW PANEL is another's
    EXPECT_THROW(rpcDeleteList("44"), rtl::EAbort);
    EXPECT_THROW(rpcDeleteList("41"), rtl::EAbort);                // a shared team list
    EXPECT_THROW(rpcSaveListChanges(&lines, 51, 1), rtl::EAbort);  // a primary-care team
    // Four refused calls leave four messages, one each. The store is then checked as well, since a
    // refusal that had already changed something would raise the same exception.
    EXPECT_EQ(FServerErrors.size(), 4u);
    EXPECT_EQ(PatientsOf(44), before);
    EXPECT_TRUE(FHost.DataStore().QueryValue("SELECT 1 FROM team WHERE ien = 44").has_value());
    EXPECT_TRUE(FHost.DataStore().QueryValue("SELECT 1 FROM team WHERE ien = 41").has_value());
}

}  // namespace
}  // namespace zelt::test
