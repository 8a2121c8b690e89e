// The notes page's encounter panel: the lines under an edited and a displayed note, a refused
// view, the drawers a present and a future visit allow, and the encounter edit of a shown note.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "NotesPageFixture.h"
#include "documents/fNoteProps.h"
#include "encounter/fEncounterFrame.h"
#include "encounter/rVOK.h"
#include "encounter/rVitals.h"
#include "encounter/uVitals.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/ui/Forms.h"
#include "reminders/uReminders.h"
#include "session/uCore.h"
#include "controls/QBCtrls.h"
#include "encounter/uVOK.h"
#include "foundation/QBFn.h"
#include "platform/ui/Menus.h"
#include "platform/ui/RichEdit.h"
#include "support/ui/UiTestSupport.h"
#include "templates/drawers/mDrawers.h"

namespace zelt::test {
namespace {

using Lines = std::vector<std::string>;

// Drives the notes page over the demo encounter data and checks the lines under a note, the
// drawers offered with them and whose encounter the edit dialog receives. ShowNotes opens the
// page; where a note is written, GiveVisit comes before NewNote so that the note starts with a
// visit. Selecting a note or calling DisplayVOK refreshes the memo, which Panel reads back line by
// line. One modal handler serves the fixture: it confirms the note properties and passes other
// windows to FOther, or cancels them when a test sets none.
class NotesVOK : public NotesPage {
protected:
    // The rows are loaded in the constructor, so they are in the store before a test opens the
    // page.
    NotesVOK() { FHost.DataStore().LoadFixture("demo_encounter"); }
    void GiveVisit(double When) {
        Encounter->SetLocation(11);
        Encounter->SetDateTime(When);
        Encounter->SetVisitCategory('A');
    }
    std::string NewestNote() {
        // The highest number in the whole table stands for the newest note, so a changed value
        // means that a document was added. A query without a value gives an empty string.
        return FHost.DataStore().QueryValue("SELECT MAX(ien) FROM document", {}).value_or("");
    }
    void NewNote() {
        const std::string before = NewestNote();
        // The properties dialog opens inside this call and FModal confirms it. If the note were
        // not created the number would stay the same and the check would fail, but the test would
        // run on, so callers assert the editing index themselves.
        Page().acNewNoteExecute();
        EXPECT_NE(NewestNote(), before);
    }
    std::function<ui::TModalResult(ui::TCustomForm&)> FOther;
    // FOther is read when a window opens, so a test may set it late. It is declared before this
    // member and therefore outlives the handler that uses it.
    ui::TModalHandlerScope FModal{[this](ui::TCustomForm& Form) {
        if (auto* props = dynamic_cast<TfrmNoteProperties*>(&Form)) {
            props->cmdOK->Click();
            return ui::mrNone;
        }
        return FOther ? FOther(Form) : ui::mrCancel;
    }};
    Lines Panel() const {
        Lines out;
        for (int i = 0; i < Page().memVOKShow->Lines()->Count(); ++i) out.push_back((*Page().memVOKShow->Lines())[i]);
        return out;
    }
};

TEST_F(NotesVOK, AShownNoteCarriesItsEncounterLinesAndVitalsWithTheTemplatesDrawerAlone) {
    ShowNotes();
    Select("4702");
    ASSERT_TRUE(Page().VOKShowing());
    Lines panel = Panel();
    ASSERT_FALSE(panel.empty());
    // The placeholder stands first when a visit has no encounter data, so another first line shows
    // that real data was listed.
    EXPECT_NE(panel.front(), "<No encounter information entered>");
    EXPECT_NE(std::find(panel.begin(), panel.end(), "CURRENT SMOKER"), panel.end());
    EXPECT_TRUE(std::any_of(panel.begin(), panel.end(), [](const std::string& l) { return l.rfind("Blood Press.", 0) == 0; }));
    EXPECT_TRUE(Page().memVOKShow->Visible());
    EXPECT_NE(Page().Drawers->TemplateState(), dsHidden);
    EXPECT_EQ(Page().Drawers->ReminderState(), dsHidden);
    // Read this as an implication: a visible button requires a site that allows it, while a hidden
    // button passes either way.
    EXPECT_FALSE(Page().cmdVOK->Visible() && !AnytimeEncounters()) << "a read note shows the button only when the site allows it";
    EXPECT_EQ(Page().mnuActVOK->Enabled(), Page().cmdVOK->Visible());

    // only vitals: the empty-encounter line comes first, the vitals after it
    Select("4704");
    panel = Panel();
    // Asserted rather than expected, because the next lines index the first two entries.
    ASSERT_GE(panel.size(), 2u);
    EXPECT_EQ(panel[0], "<No encounter information entered>");
    EXPECT_EQ(panel[1].rfind("Blood Press.", 0), 0u) << panel[1];
    EXPECT_TRUE(Page().VOKShowing());
}

TEST_F(NotesVOK, ARefusedViewHidesThePanelWithoutAMessage) {
    ShowNotes();
    Select("4702");
    ASSERT_TRUE(Page().VOKShowing());
    // the note becomes someone else's unsigned note, which may not be viewed
    FHost.DataStore().Execute("UPDATE document SET status = 'UNSIGNED', author_ien = 1216 WHERE ien = 4702", {});
    FBoxes.clear();
    // The row was changed directly in the store while the selection stayed the same, so the test
    // has to ask for the refresh itself.
    Page().DisplayVOK();
    EXPECT_FALSE(Page().VOKShowing());
    EXPECT_FALSE(Page().memVOKShow->Visible());
    EXPECT_TRUE(FBoxes.empty()) << (FBoxes.empty() ? "" : FBoxes[0].Text);
}

TEST_F(NotesVOK, TheEditedNotesPanelAndTheDrawersOfAPresentAndAFutureVisit) {
    InteractiveRemindersActiveChecked = true;
    InteractiveRemindersActiveStatus = true;
    // A failed ASSERT returns from the test at once; the guard still clears the checked flag then,
    // so it does not stay set for later tests.
    rtl::TScopeExit reset([] { InteractiveRemindersActiveChecked = false; });
    ShowNotes();
    GiveVisit(WQNow());
    NewNote();
    ASSERT_GE(Page().EditingIndex(), 0);
    EXPECT_TRUE(Page().cmdVOK->Visible());
    EXPECT_TRUE(Page().cmdVOK->Enabled());
    EXPECT_TRUE(Page().mnuActVOK->Enabled());
    ASSERT_TRUE(Page().VOKShowing());
    const Lines panel = Panel();
    ASSERT_FALSE(panel.empty());
    EXPECT_EQ(panel.front(), "<No encounter information entered>");
    EXPECT_NE(Page().Drawers->ReminderState(), dsHidden) << "templates and reminders for a visit today";

    // a visit tomorrow: the encounter may not be edited yet and reminders are not offered
    Page().VOKEdit()->FEncDateTime = WQDateTimeOffsetBy(WQNow(), 1);
    // Only the date differs from the checks above, one day later on the same note, so the changes
    // in the reminder drawer and the button come from the date alone.
    Page().DisplayVOK();
    EXPECT_EQ(Page().Drawers->ReminderState(), dsHidden);
    EXPECT_NE(Page().Drawers->TemplateState(), dsHidden);
    EXPECT_FALSE(Page().cmdVOK->Enabled());
}

TEST_F(NotesVOK, VitalsStoredForTheEditedNotesVisitFollowTheEmptyEncounterLineAtOnce) {
    ShowNotes();
    const double visit = WQNow();
    GiveVisit(visit);
    NewNote();
    ASSERT_GE(Page().EditingIndex(), 0);
    // Cuts each weight line to its label and value. "Weight" and six spaces fill positions 0 to
    // 11, so searching from 12 skips that padding and stops at the next run of four spaces.
    // Without such a run the whole line is kept.
    auto weights = [this] {
        Lines found;
        for (const std::string& line : Panel())
            if (line.rfind("Weight", 0) == 0) found.push_back(line.substr(0, line.find("    ", 12)));
        return found;
    };
    ASSERT_FALSE(Panel().empty());
    EXPECT_EQ(Panel().front(), "<No encounter information entered>");
    const Lines before = weights();
    rtl::TStringList set;
    // The time comes from the edited note's visit and the location is the one GiveVisit set. Of
    // the measurements only the weight is filled in, 150 with its unit LB.
    AssignVitals2List(&set, Page().VOKEdit()->VisitDateTime(), "11", "", "", "", "", "", "", "", "150", "LB", "");
    ASSERT_EQ(ValAndStoreVitals(&set), "True");
    // No DisplayVOK call comes between storing and reading, so a change here shows that the panel
    // was refreshed as a result of the store.
    EXPECT_NE(weights(), before);
    EXPECT_EQ(weights(), (Lines{"Weight      150 lb (68.2 kg)"}));
    EXPECT_EQ(Panel().front(), "<No encounter information entered>");
}

TEST_F(NotesVOK, TheEncounterOfAShownNoteIsEditedOnACopyAndTheEditedNoteKeepsItsOwn) {
    ShowNotes();
    GiveVisit(WQNow());
    NewNote();
    ASSERT_GE(Page().EditingIndex(), 0);
    const std::string editedVisit = Page().VOKEdit()->GetVisitString();
    const double editedDate = Page().VOKEdit()->FEncDateTime;
    Select("4702");
    ASSERT_TRUE(Page().VOKShowing());
    const std::string shownVisit = Page().VOKShow()->GetVisitString();
    // If both visits had the same string, the later checks could not tell which encounter the
    // dialog was given.
    ASSERT_NE(shownVisit, editedVisit);
    std::string dialogVisit;
    FOther = [&](ui::TCustomForm& Form) {
        // Read while the dialog is open, because the edited note's own encounter must be back once
        // the action returns, as the checks after both branches require.
        if (dynamic_cast<TfrmEncounterFrame*>(&Form)) dialogVisit = Page().VOKEdit()->GetVisitString();
        return ui::mrCancel;
    };
    ASSERT_TRUE(Page().cmdVOK->Visible() || AnytimeEncounters() == false);
    if (!Page().cmdVOK->Visible()) {
        // the site does not take encounters at any time: the action is not offered on a read note
        Page().acEditVOKExecute();
        EXPECT_TRUE(dialogVisit.empty());
    } else {
        Page().acEditVOKExecute();
        EXPECT_EQ(dialogVisit, shownVisit) << "the dialog edits the shown note's encounter";
    }
    EXPECT_EQ(Page().VOKEdit()->GetVisitString(), editedVisit);
    EXPECT_EQ(Page().VOKEdit()->FEncDateTime, editedDate);
    EXPECT_TRUE(Page().cmdVOK->Enabled() || !Page().cmdVOK->Visible());
}

TEST_F(NotesVOK, TheEncounterButtonOpensTheDialogForTheEditedNote) {
    ShowNotes();
    GiveVisit(WQNow());
    NewNote();
    bool opened = false;
    FOther = [&](ui::TCustomForm& Form) {
        if (dynamic_cast<TfrmEncounterFrame*>(&Form)) opened = true;
        return ui::mrCancel;
    };
    // Goes through the button itself, whereas the test above calls the action directly.
    Page().cmdVOK->Click();
    EXPECT_TRUE(opened);
    EXPECT_TRUE(Page().cmdVOK->Enabled()) << "enabled again after the dialog";
    EXPECT_TRUE(Page().VOKShowing());
}

}  // namespace
}  // namespace zelt::test
