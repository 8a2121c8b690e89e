// "Personal Lists" against the demo store: the physician's three lists, gathering patients from a
// ward and a last-5 lookup, the save question, deleting, and the page with a list loaded drawn.
#include <gtest/gtest.h>

#include <filesystem>

#include "OptionsFixture.h"
#include "controls/QBCtrls.h"
#include "foundation/QZUtils.h"
#include "options/fOptionsLists.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "support/ui/UiTestSupport.h"

namespace zelt::test {
namespace {

class ListsPage : public OptionsTest {
protected:
    // Finds a row by its displayed text and returns -1 when there is none; Choose passes that on
    // as the item index, which means no list chosen.
    static int IndexOf(TQBListBox* Box, const std::string& Shown) {
        for (int i = 0; i < Box->Items()->Count(); ++i)
            if (Box->DisplayText(i) == Shown) return i;
        return -1;
    }
    static void Choose(TfrmOptionsLists& Form, const std::string& List) {
        Form.lstPersonalLists->SetItemIndex(IndexOf(Form.lstPersonalLists, List));
        Form.lstPersonalListsChange();
    }
    // Reads the store, not the page, so changes that are pending on the page and not yet saved do
    // not show here.
    std::vector<std::string> PatientsOf(int List) {
        std::vector<std::string> dfns;
        for (const auto& row : FHost.DataStore().Query("SELECT dfn FROM team_patient WHERE team_ien = ?1 ORDER BY dfn",
                                                       {std::int64_t{List}}))
            dfns.push_back(row[0].value_or(""));
        return dfns;
    }
};

TEST_F(ListsPage, OpensOnTheFirstListWithItsVisibility) {
    TfrmOptionsLists form(nullptr);
    form.ShowFirstList();
    EXPECT_TRUE(FBoxes.empty());
    ASSERT_EQ(form.lstPersonalLists->Items()->Count(), 3);
    EXPECT_EQ(form.lstPersonalLists->ItemIndex(), 0);
    EXPECT_EQ(form.lstPersonalLists->DisplayText(0), "Tallis Follow Up");
    EXPECT_TRUE(form.btnDeleteList->Enabled());
    EXPECT_TRUE(form.radVisibility->Enabled());
    // The radio index follows the list's stored visibility: 1 for Tallis Follow Up, 0 for Tallis
    // Rounds.
    EXPECT_EQ(form.radVisibility->ItemIndex(), 1);
    EXPECT_FALSE(form.btnListSaveChanges->Enabled());
    Choose(form, "Tallis Rounds");
    EXPECT_EQ(form.radVisibility->ItemIndex(), 0);
    EXPECT_EQ(form.lstPersonalPatients->Items()->Count(), 3);
    // Remove all needs only patients in the box, while Remove needs a selected one, and none is
    // selected yet.
    EXPECT_TRUE(form.btnPersonalPatientRA->Enabled());
    EXPECT_FALSE(form.btnPersonalPatientR->Enabled());
    EXPECT_FALSE(form.btnListSaveChanges->Enabled()) << "setting the visibility is no change";
}

TEST_F(ListsPage, AWardAndALast5PatientMakeAListThatIsSavedWhenLeavingIt) {
    TfrmOptionsLists form(nullptr);
    form.ShowFirstList();  // Tallis Follow Up, empty
    form.radAddByType->SetItemIndex(1);
    EXPECT_EQ(form.lblAddBy->Caption(), "Ward:");
    form.lstAddBy->SetItemIndex(form.lstAddBy->SelectByIEN(12));
    form.lstAddByClick();
    // The count is taken before Add all, which moves the candidates over and leaves their box
    // empty.
    const int fromWard = form.lstListPats->Items()->Count();
    ASSERT_GT(fromWard, 0);
    EXPECT_TRUE(form.btnListAddAll->Enabled());
    form.btnListAddAllClick();
    EXPECT_EQ(form.lstPersonalPatients->Items()->Count(), fromWard);
    EXPECT_EQ(form.lstListPats->Items()->Count(), 0);
    EXPECT_TRUE(form.btnListSaveChanges->Enabled());

    // A patient by the last-5 form: his name's letter and the last four of his number.
    const std::string name = FHost.DataStore().QueryValue("SELECT name FROM patient WHERE dfn = 100001").value_or("");
    // The lookup key is built from the store. A number ending in 4821, for example, gives the
    // name's first letter followed by 4821.
    const std::string ssn = FHost.DataStore().QueryValue("SELECT ssn FROM patient WHERE dfn = 100001").value_or("");
    ASSERT_GE(ssn.size(), 4u);
    form.radAddByType->SetItemIndex(0);
    form.lstAddBy->SetText(name.substr(0, 1) + ssn.substr(ssn.size() - 4));
    form.lstAddByChange();  // as the typing's change does
    // Three patients share the last four and the letter: all on top, none chosen for the user.
    ASSERT_EQ(Piece(form.lstAddBy->Items()->Strings(0), '^', 1), "100001");
    EXPECT_EQ(Piece(form.lstAddBy->Items()->Strings(1), '^', 1), "100002");
    EXPECT_EQ(Piece(form.lstAddBy->Items()->Strings(2), '^', 1), "100003");
    EXPECT_EQ(form.lstAddBy->ItemIndex(), -1);
    // The matches are set off from what follows by a ruled line and a blank one. Both have an
    // empty first piece, so neither stands for a patient.
    EXPECT_EQ(form.lstAddBy->Items()->Strings(3), "^" + std::string(76, '_'));
    EXPECT_EQ(form.lstAddBy->Items()->Strings(4), "^ ");
    form.lstAddBy->SetItemIndex(0);
    form.lstAddByClick();
    // rfind with position 0 tests for a prefix, which leaves the number at the end of the caption
    // out of the comparison.
    EXPECT_EQ(form.lblAddBy->Caption().rfind("Patient:   SSN: ", 0), 0u);
    // The chosen patient is now the sole candidate; the ward's patients had already been moved to
    // the list.
    ASSERT_EQ(form.lstListPats->Items()->Count(), 1);
    form.lstListPats->SetSelected(0, true);
    // The rule that enables Add is run by hand, because the test selects the row in code and not
    // by a user's click.
    form.CandidateRule();
    ASSERT_TRUE(form.btnListAdd->Enabled());
    form.btnListAddClick();
    EXPECT_EQ(form.lstPersonalPatients->Items()->Count(), fromWard + 1);

    const std::string shot = (std::filesystem::temp_directory_path() / "options-personal-lists.png").string();
    EXPECT_TRUE(ui::test::SaveScreenshot(&form, shot));
    EXPECT_GT(std::filesystem::file_size(shot), 0u);

    // The answer must be queued before Choose, since the save question is asked while the
    // selection is changing.
    FBoxAnswers.push_back(ui::mrYes);
    Choose(form, "Tallis Rounds");
    // The question names the list being left, not the one just chosen. Yes saves the ward's
    // patients and the added one to list 46, and the move to Tallis Rounds then goes through.
    EXPECT_EQ(FBoxes, std::vector<std::string>{"Confirmation: Do you want to save changes to Tallis Follow Up?"});
    EXPECT_EQ(PatientsOf(46).size(), static_cast<size_t>(fromWard + 1));
    EXPECT_EQ(form.lstPersonalLists->DisplayText(form.lstPersonalLists->ItemIndex()), "Tallis Rounds");
}

TEST_F(ListsPage, AFullNumberWithOneMatchChoosesItAtOnce) {
    TfrmOptionsLists form(nullptr);
    form.ShowFirstList();
    // A full nine-digit number has a single match, so the page can choose it without asking. The
    // last-5 form above had three matches and chose none.
    form.lstAddBy->SetText("666334821");
    form.lstAddByChange();
    ASSERT_EQ(form.lstAddBy->ItemIndex(), 0);
    EXPECT_EQ(Piece(form.lstAddBy->Items()->Strings(0), '^', 1), "100003");
    EXPECT_EQ(CallsOf("QBWPT FULLSSN").size(), 1u);
}

TEST_F(ListsPage, AnsweringNoOrCancellingDropsTheChanges) {
    {
        // The form lives in its own block, so the store and the call log are read after it is
        // destroyed and would show a save made on the way out as well.
        TfrmOptionsLists form(nullptr);
        form.ShowFirstList();
        Choose(form, "Tallis Rounds");
        // Remove all changes the page alone. Answering No lets OK close the page, and the three
        // stored patients remain with no SAVELIST call made.
        form.btnPersonalPatientRAClick();
        FBoxAnswers.push_back(ui::mrNo);
        form.btnOKClick();
        EXPECT_EQ(FBoxes.size(), 1u);
        EXPECT_EQ(form.ModalResult(), ui::mrOk);
    }
    EXPECT_EQ(PatientsOf(45).size(), 3u);
    EXPECT_TRUE(CallsOf("QBWTPP SAVELIST").empty());
}

TEST_F(ListsPage, DeletingChoosesTheNeighbour) {
    TfrmOptionsLists form(nullptr);
    form.ShowFirstList();
    // One answer for each of the three delete clicks, in order. Choosing Tallis Rounds in between
    // must not ask anything, or it would use up the last one.
    FBoxAnswers = {ui::mrNo, ui::mrYes, ui::mrYes};
    form.btnDeleteListClick();  // answered No
    EXPECT_EQ(form.lstPersonalLists->Items()->Count(), 3);
    EXPECT_EQ(FBoxes.at(0), "Confirmation: You have selected \"Tallis Follow Up\" to be deleted.\r\n"
                            "Are you sure you want to delete this list?");
    form.btnDeleteListClick();  // the first of three: the new first is chosen
    ASSERT_EQ(form.lstPersonalLists->Items()->Count(), 2);
    EXPECT_EQ(form.lstPersonalLists->DisplayText(form.lstPersonalLists->ItemIndex()), "Tallis Personal List");
    Choose(form, "Tallis Rounds");
    form.btnDeleteListClick();  // the last: the new last is chosen
    ASSERT_EQ(form.lstPersonalLists->Items()->Count(), 1);
    EXPECT_EQ(form.lstPersonalLists->ItemIndex(), 0);
    // Three clicks but two calls: the click answered No sent nothing to the host.
    EXPECT_EQ(CallsOf("QBWTPP DELLIST").size(), 2u);
    EXPECT_TRUE(PatientsOf(45).empty());
}

TEST_F(ListsPage, PatientIDIsArmedForOnePatientTheBoxMayMove) {
    TfrmOptionsLists form(nullptr);
    form.ShowFirstList();
    Choose(form, "Tallis Rounds");  // three patients
    TQBListBox* patients = form.lstPersonalPatients;
    // Arming succeeds for exactly one selected patient whose move button is enabled. On success
    // the box gets the popup menu; on refusal the menu is taken away, so a stale one cannot open.
    EXPECT_FALSE(form.ArmPatientID(patients)) << "none selected";
    patients->SetItemIndex(0);
    // The item index alone does not select a row in this box, so the selection is set as well, and
    // PatientRule then brings the Remove button up to date.
    patients->SetSelected(0, true);
    form.PatientRule();
    ASSERT_TRUE(form.btnPersonalPatientR->Enabled());
    EXPECT_TRUE(form.ArmPatientID(patients));
    EXPECT_EQ(patients->PopupMenu(), form.popPatients);
    patients->SetSelected(1, true);
    form.PatientRule();
    EXPECT_FALSE(form.ArmPatientID(patients)) << "two selected";
    EXPECT_EQ(patients->PopupMenu(), nullptr);
    patients->SetSelected(1, false);
    form.PatientRule();
    ASSERT_TRUE(form.ArmPatientID(patients));
    const std::string dfn = Piece(patients->Items()->Strings(0), '^', 1);
    // The name is read from the store by the row's first piece, to be compared later with what the
    // report shows.
    const std::string name = FHost.DataStore()
                                 .QueryValue("SELECT name FROM patient WHERE dfn = ?1", {std::stoll(dfn)})
                                 .value_or("?");

    // a candidate: armed while Add is on, no longer once it is off
    form.radAddByType->SetItemIndex(1);
    form.radAddByTypeClick();
    form.lstAddBy->SetItemIndex(form.lstAddBy->SelectByIEN(12));
    form.lstAddByClick();
    ASSERT_GT(form.lstListPats->Items()->Count(), 0);
    form.lstListPats->SetItemIndex(0);
    form.lstListPats->SetSelected(0, true);
    form.CandidateRule();
    EXPECT_TRUE(form.ArmPatientID(form.lstListPats));
    // The patient stays selected here, so the refusal that follows comes from the disabled Add
    // button alone.
    form.btnListAdd->SetEnabled(false);
    EXPECT_FALSE(form.ArmPatientID(form.lstListPats));

    // the menu shows the patient of the box that armed it last
    ASSERT_TRUE(form.ArmPatientID(patients));
    std::string title, text;
    // The caption and text are copied while the report is open, because the form cannot be relied
    // on after its modal call returns.
    ui::TModalHandlerScope modal([&](ui::TCustomForm& report) {
        title = report.Caption();
        text = ui::FormText(report);
        return ui::mrOk;
    });
    form.mnuPatientIDClick();
    EXPECT_EQ(title, "Patient ID");
    // The report may show the name in mixed case, so its text is put in capitals to match the name
    // as stored.
    EXPECT_NE(rtl::UpperCase(text).find(name), std::string::npos) << name << " in " << text;
}

class ListsPageWithoutLists : public OptionsTest {
protected:
    // Signs on with the second demo user's codes, whose account has no personal lists, because the
    // physician's three would hide the empty case.
    ListsPageWithoutLists() : OptionsTest(NurseCodes) {}
};

TEST_F(ListsPageWithoutLists, SaysSoOnceAndLeavesDeleteAndVisibilityOff) {
    TfrmOptionsLists form(nullptr);
    form.ShowFirstList();
    // The message appears once, from ShowFirstList. With no list to act on, Delete and the
    // visibility choice have to stay disabled.
    EXPECT_EQ(FBoxes.size(), 1u);
    EXPECT_NE(FBoxes.at(0).find("You have no personal lists. Use \"New List...\" to create one."), std::string::npos);
    EXPECT_FALSE(form.btnDeleteList->Enabled());
    EXPECT_FALSE(form.radVisibility->Enabled());
}

}  // namespace
}  // namespace zelt::test
