// Editing a note's or the current encounter: which record the dialog runs on, the choice window
// when the two differ, and the refusals (an admission, no visit, an encounter that may not be
// edited), judged on the record reloaded for the current encounter.
#include <gtest/gtest.h>

#include "VOKDialogFixture.h"
#include "encounter/fEncnt.h"
#include "encounter/fVOKEdit.h"
#include "foundation/QBFn.h"
#include "platform/ui/StdCtrls.h"
#include "session/rCore.h"
#include "session/uCore.h"

namespace zelt::test {

namespace {

using Strings = std::vector<std::string>;

// Puts a recorder where the edit dialog would run, so a test sees which record EditVOKData chose.
// An empty FEdited means the edit was refused or cancelled.
class VOKEditTest : public VOKDialogTest {
protected:
    VOKEditTest() {
        ResetVOKEditRecords();
        SetUpdateVOKSeam([this](TVOKData& Data, bool SaveOnExit) {
            FEdited.push_back(&Data);
            FSaveOnExit.push_back(SaveOnExit);
            // The day is copied at the time of the call by cutting off the time, 3261215.103
            // giving 3261215, so a later change to the record cannot alter what was noted.
            FEditedDay.push_back(static_cast<int>(Data.FEncDateTime));
            return false;
        });
        // Years count from 1700 and the time loses its final zeros: 3261215.103 is 326 + 1700 =
        // 2026, Dec 15, 10:30.
        Current(21, 3261215.103, 'A');
    }
    ~VOKEditTest() override {
        // The recorder captures this fixture, so it has to be taken out before the fixture's
        // members are gone.
        SetUpdateVOKSeam(nullptr);
        ResetVOKEditRecords();
    }
    void Current(int Location, double When, char Category) {
        Encounter->SetLocation(Location);
        Encounter->SetDateTime(When);
        Encounter->SetVisitCategory(Category);
    }
    // Answers the modal windows: the choice window with that button, the provider and location
    // dialog with Cancel.
    bool Edit(TVOKData* Note, const char* Button = nullptr) {
        ui::TModalHandlerScope scope([&](ui::TCustomForm& Form) -> ui::TModalResult {
            if (auto* choice = dynamic_cast<TfrmVOKEdit*>(&Form)) {
                // Captions are read before the click, while the window still holds them. FChoice
                // stays empty if the window never came up, which is how a test proves that nothing
                // was asked.
                FChoice = {choice->lblNew->Caption(), choice->btnNew->Caption(), choice->lblNote->Caption()};
                auto* button = dynamic_cast<ui::TButton*>(choice->FindComponent(Button ? Button : "btnCancel"));
                button->Click();
                return ui::mrNone;
            }
            if (auto* visit = dynamic_cast<TfrmEncounter*>(&Form)) {
                ++FVisitAsked;
                visit->cmdCancel->Click();
                return ui::mrNone;
            }
            ADD_FAILURE() << "unexpected window " << Form.Caption();
            return ui::mrCancel;
        });
        // The result tells whether the note's own record was edited, not whether an edit took
        // place: btnNote gives true, while btnNew, which edits as well, gives false.
        return EditVOKData(Note);
    }

    std::vector<TVOKData*> FEdited;
    std::vector<bool> FSaveOnExit;
    std::vector<int> FEditedDay;
    Strings FChoice;
    int FVisitAsked = 0;
};

}  // namespace

TEST_F(VOKEditTest, ANoteOfTheCurrentVisitIsEditedWithoutAsking) {
    TVOKData note;
    MakeRecord(note);
    EXPECT_TRUE(Edit(&note));
    ASSERT_EQ(FEdited.size(), 1u);
    EXPECT_EQ(FEdited[0], &note);
    EXPECT_TRUE(FSaveOnExit[0]);
    EXPECT_TRUE(FChoice.empty());
}

TEST_F(VOKEditTest, AnAdmissionIsRefusedUnlessANoteIsGiven) {
    Current(21, 3261210.08, 'H');
    EXPECT_FALSE(Edit(nullptr));
    EXPECT_EQ(FBoxes, (Strings{"Error: Can not edit admission encounter"}));
    EXPECT_TRUE(FEdited.empty());
    TVOKData note;
    MakeRecord(note);
    // The dates now differ, yet no choice comes up, since the admission cannot be edited. A choice
    // window would have been answered with btnCancel and given false.
    note.FEncDateTime = 3261201.09;
    EXPECT_TRUE(Edit(&note)) << "the note's own encounter, without asking";
    ASSERT_EQ(FEdited.size(), 1u);
    EXPECT_EQ(FEdited[0], &note);
}

TEST_F(VOKEditTest, ANoteOfAnotherVisitAsksWhichEncounter) {
    TVOKData note;
    MakeRecord(note);
    note.FEncDateTime = 3261201.09;
    EXPECT_FALSE(Edit(&note, "btnCancel"));
    EXPECT_EQ(FChoice, (Strings{"Edit Encounter for PRIMARY CARE BLUE on Dec 15 2026 10:30", "Edit Current Encounter",
                                "Edit Note Encounter for PRIMARY CARE BLUE on Dec 01 2026 09:00"}));
    EXPECT_TRUE(FEdited.empty());
    EXPECT_TRUE(Edit(&note, "btnNote"));
    // FEdited grows over the three calls: still empty after Cancel, one entry after btnNote, two
    // after btnNew.
    ASSERT_EQ(FEdited.size(), 1u);
    EXPECT_EQ(FEdited[0], &note);
    EXPECT_FALSE(Edit(&note, "btnNew")) << "the current encounter: not the note's";
    ASSERT_EQ(FEdited.size(), 2u);
    EXPECT_NE(FEdited[1], &note);
}

TEST_F(VOKEditTest, WithoutAVisitTheVisitIsAskedForAndItsAbsenceRefused) {
    Current(0, 0, 'A');
    TVOKData note;
    MakeRecord(note);
    EXPECT_FALSE(Edit(&note, "btnNew"));
    // at() throws if the choice window was never shown, so the test fails there instead of reading
    // past the end.
    EXPECT_EQ(FChoice.at(0), "Create New Encounter");
    EXPECT_EQ(FChoice.at(1), "New Encounter");
    EXPECT_EQ(FVisitAsked, 1);
    EXPECT_EQ(FBoxes, (Strings{"Insufficient Visit Information: A visit is required before entering encounter information."}));
    EXPECT_TRUE(FEdited.empty());
}

TEST_F(VOKEditTest, AFutureEncounterIsRefusedAndDoesNotBarTheNextEdit) {
    // a month ahead of the host's clock
    Current(21, DateTimeToWQDateTime(WQDateTimeToDateTime(WQNow()) + 30), 'A');
    EXPECT_FALSE(Edit(nullptr));
    EXPECT_EQ(FBoxes, (Strings{"Can not edit encounter: You can not edit encounter information because the encounter "
                               "date is in the future."}));
    EXPECT_TRUE(FEdited.empty());
    // the same patient's encounter of today: judged on its own record, not on the last one
    FBoxes.clear();
    Current(21, 3261215.103, 'A');
    EXPECT_FALSE(Edit(nullptr));
    // The streamed front() is evaluated only when the expectation fails, so an empty FBoxes is
    // never read here.
    EXPECT_TRUE(FBoxes.empty()) << FBoxes.front();
    ASSERT_EQ(FEdited.size(), 1u);
    EXPECT_EQ(FEditedDay[0], 3261215);
    EXPECT_TRUE(FSaveOnExit[0]);
}

TEST_F(VOKEditTest, AClinicThatDisablesEntryIsRefusedWithItsReason) {
    // The setting is stored for location 23 alone, so the encounter has to be moved there from the
    // fixture's 21 for the refusal to show.
    FHost.DataStore().Execute("UPDATE parameter SET value = '7' WHERE entity = 'LOC.23' AND name = 'QBWVOK ASKVOK'", {});
    Current(23, 3261215.103, 'A');
    EXPECT_FALSE(Edit(nullptr));
    EXPECT_EQ(FBoxes, (Strings{"Can not edit encounter: You can not edit encounter information because encounter "
                               "entry has been disabled."}));
    EXPECT_TRUE(FEdited.empty());
}

}  // namespace zelt::test
