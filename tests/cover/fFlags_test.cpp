// The record flags viewer over the demo store: the categories, the flag shown first, its text and
// linked notes, a flag the host has no text for, a linked note opened and printed.
#include <gtest/gtest.h>

#include "../frame/ViewersFixture.h"
#include "controls/QBCtrls.h"
#include "cover/fFlags.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Printers.h"
#include "platform/ui/RichEdit.h"
#include "platform/ui/StdCtrls.h"
#include "reports/fRptBox.h"
#include "reports/rReports.h"
#include "reports/uReports.h"
#include "session/uCore.h"
#include "support/ui/UiTestSupport.h"

namespace zelt::test {

namespace {

using FlagsTest = ViewersTest;

// What one window showed, copied out while it was open so that a test can check it after ShowFlags
// has returned. The starting values are ones no real window gives: a list with nothing selected
// has index -1 and an empty note list counts 0, so -2 and -1 mean that nobody looked.
struct Seen {
    std::string Cat1Label, Cat2Label, Text, NoteTitle;
    int Cat1Index = -2, Cat2Index = -2, Notes = -1;
    bool Flashing = false;
    std::vector<std::string> NoteRows;
};

Seen Look(TfrmFlags& form) {
    Seen seen;
    seen.Cat1Label = form.lblCat1->Caption();
    seen.Cat2Label = form.lblFlags->Caption();
    seen.Text = form.memFlags->Text();
    seen.NoteTitle = form.lblNoteTitle->Caption();
    seen.Cat1Index = form.lstFlagsCat1->ItemIndex();
    seen.Cat2Index = form.lstFlagsCat2->ItemIndex();
    seen.Notes = form.lvPRF->Items()->Count();
    seen.Flashing = form.TimerTextFlash->Enabled();
    for (int i = 0; i < form.lvPRF->Items()->Count(); ++i) {
        ui::TListItem* item = form.lvPRF->Items()->Item(i);
        // Joins the caption with the second and third subitems into one string, so that a test
        // compares a whole row at once. Strings(0) is left out, so no row check covers it.
        seen.NoteRows.push_back(item->Caption() + "|" + item->SubItems()->Strings(1) + "|" +
                                item->SubItems()->Strings(2));
    }
    return seen;
}

// Opens the flags window on FlagId and returns what it showed. 0 asks for no particular flag; any
// other value is the assignment's own number, such as 705 for the row inserted with ien 705. The
// handler must be in scope before ShowFlags, because it is what looks at the window and ends it
// with mrCancel.
Seen ShowAndLook(int FlagId) {
    Seen seen;
    int shown = 0;
    ui::TModalHandlerScope scope([&](ui::TCustomForm& Form) {
        ++shown;
        // A pointer cast, so that a window of another type fails the check by its caption and is
        // still cancelled; a reference cast would throw inside the handler.
        auto* flags = dynamic_cast<TfrmFlags*>(&Form);
        EXPECT_NE(flags, nullptr) << Form.Caption();
        if (flags) seen = Look(*flags);
        return ui::mrCancel;
    });
    ShowFlags(FlagId);
    // Catches both a window that never came, which would leave the defaults in seen, and a second
    // one that would overwrite them.
    EXPECT_EQ(shown, 1);
    return seen;
}

}  // namespace

TEST_F(FlagsTest, ACategoryOneFlagFlashesAndShowsItsTextAndSignedNotes) {
    SelectPatient("100001");
    ASSERT_TRUE(HasFlag);
    Seen seen = ShowAndLook(0);
    // The count is added only to a category that has flags; the empty one keeps its bare label.
    EXPECT_EQ(seen.Cat1Label, "Category I Flags: 1 Item(s)");
    EXPECT_EQ(seen.Cat2Label, "Category II Flags");
    EXPECT_EQ(seen.Cat1Index, 0);
    EXPECT_TRUE(seen.Flashing);
    EXPECT_NE(seen.Text.find("BEHAVIORAL"), std::string::npos) << seen.Text;
    EXPECT_NE(seen.Text.find("Patient has struck staff"), std::string::npos) << seen.Text;
    EXPECT_EQ(seen.NoteTitle, "Signed, Linked Notes of Title: PATIENT RECORD FLAG CATEGORY I - BEHAVIORAL");
    // the unsigned draft is not linked; newest first
    ASSERT_EQ(seen.Notes, 2);
    EXPECT_EQ(seen.NoteRows[0], "Press enter or space bar to view this note:|CONTINUE|RASK,HELENA");
    EXPECT_EQ(seen.NoteRows[1], "Press enter or space bar to view this note:|NEW ASSIGNMENT|TALLIS,MAREN");
}

TEST_F(FlagsTest, ReturnOnTheFlagsTextClosesTheWindow) {
    // the text is read-only: Return is the default Close button's
    SelectPatient("100001");
    bool closedByKey = false;
    ui::TModalHandlerScope scope([&](ui::TCustomForm& Form) {
        auto* flags = dynamic_cast<TfrmFlags*>(&Form);
        if (!flags) return ui::mrCancel;
        // The key goes to whichever control has the focus, so the test waits until that is the
        // text; pressed earlier, Return could pass without ever having reached the memo.
        EXPECT_TRUE(ui::test::WaitFor([&] { return ui::test::KeyboardFocusControl() == flags->memFlags; }));
        ui::test::PressKeyInWindow(&Form, ui::VK_RETURN);
        // Either sign counts as closed: a modal result set by the key, or a window already hidden.
        closedByKey = Form.ModalResult() != ui::mrNone || !Form.Visible();
        // If the key did its work, the handler adds no result of its own. If not, mrCancel ends
        // the window, so the test fails on closedByKey below.
        return closedByKey ? ui::mrNone : ui::mrCancel;
    });
    ShowFlags(0);
    EXPECT_TRUE(closedByKey);
}

TEST_F(FlagsTest, TheFlashTurnsTheCategoryLabelBlackAndWhite) {
    SelectPatient("100001");
    ui::TModalHandlerScope scope([&](ui::TCustomForm& Form) {
        auto& flags = dynamic_cast<TfrmFlags&>(Form);
        const ui::TColor first = flags.lblCat1->Font()->Color();
        // The timer's handler is called directly, so the test waits for no real interval. The
        // first call must change the colour to black or white, and the second must give the other
        // one: white is followed by black, black by white.
        flags.TimerTextFlashTimer(nullptr);
        const ui::TColor second = flags.lblCat1->Font()->Color();
        flags.TimerTextFlashTimer(nullptr);
        EXPECT_NE(first, second);
        EXPECT_TRUE(second == ui::clBlack || second == ui::clWhite);
        EXPECT_EQ(flags.lblCat1->Font()->Color(), second == ui::clWhite ? ui::clBlack : ui::clWhite);
        return ui::mrCancel;
    });
    ShowFlags(0);
}

TEST_F(FlagsTest, OnlyCategoryTwoFlagsShowTheFirstWithoutFlashing) {
    SelectPatient("100015");
    Seen seen = ShowAndLook(0);
    EXPECT_EQ(seen.Cat1Label, "Category I Flags");
    EXPECT_EQ(seen.Cat2Label, "Category II Flags: 2 Item(s)");
    EXPECT_FALSE(seen.Flashing);
    EXPECT_EQ(seen.Cat1Index, -1);
    EXPECT_EQ(seen.Cat2Index, 0);
    EXPECT_EQ(seen.NoteTitle, "Signed, Linked Notes of Title: PATIENT RECORD FLAG CATEGORY II - HIGH RISK FOR FALLS");
    EXPECT_EQ(seen.Notes, 1);
}

TEST_F(FlagsTest, ACategoryTwoFlagAskedForIsShownBesideCategoryOneFlags) {
    FHost.DataStore().Execute(
        "INSERT INTO patient_flag (ien, dfn, flag_ien, assigned_at, narrative) VALUES"
        " (705, 100001, 3, datetime('now', 'localtime', '-2 days'), 'Slipped in the shower.')");
    SelectPatient("100001");
    Seen seen = ShowAndLook(705);
    EXPECT_EQ(seen.Cat1Label, "Category I Flags: 1 Item(s)");
    EXPECT_EQ(seen.Cat2Label, "Category II Flags: 1 Item(s)");
    EXPECT_EQ(seen.Cat1Index, -1);
    EXPECT_EQ(seen.Cat2Index, 0);
    EXPECT_NE(seen.Text.find("HIGH RISK FOR FALLS"), std::string::npos) << seen.Text;
    EXPECT_NE(seen.Text.find("Slipped in the shower."), std::string::npos) << seen.Text;
    // the flag's note title has no notes of this patient
    EXPECT_EQ(seen.Notes, 0);
}

TEST_F(FlagsTest, ThreeCategoryOneFlagsAreCounted) {
    // Both rows name the same flag, 2. With the one the patient already has they make 3, so
    // assignments are counted, not distinct flags.
    FHost.DataStore().Execute(
        "INSERT INTO patient_flag (ien, dfn, flag_ien, assigned_at, narrative) VALUES"
        " (706, 100001, 2, datetime('now', 'localtime'), 'a'), (707, 100001, 2, datetime('now', 'localtime'), 'b')");
    SelectPatient("100001");
    EXPECT_EQ(ShowAndLook(0).Cat1Label, "Category I Flags: 3 Item(s)");
}

TEST_F(FlagsTest, AFlagWithoutTextDoesNotKeepThePreviousFlagsText) {
    SelectPatient("100001");
    // a flag the session lists but the host sends no text for
    FlagList->Add("799^INFECTION CONTROL PRECAUTIONS^2");
    ui::TModalHandlerScope scope([&](ui::TCustomForm& Form) {
        auto& flags = dynamic_cast<TfrmFlags&>(Form);
        // Makes sure there is an earlier text to be left behind; otherwise the empty memo checked
        // below would prove nothing.
        EXPECT_NE(flags.memFlags->Text().find("BEHAVIORAL"), std::string::npos);
        flags.lstFlagsCat2->SetItemIndex(0);
        // The click handler is called by hand after the index is set, with the list as its sender.
        // Choosing in category II must also clear the selection in category I.
        flags.lstFlagsClick(flags.lstFlagsCat2);
        EXPECT_EQ(flags.lstFlagsCat1->ItemIndex(), -1);
        EXPECT_EQ(flags.memFlags->Text(), "");
        EXPECT_EQ(flags.lblNoteTitle->Caption(), "Signed, Linked Notes of Title: ");
        EXPECT_EQ(flags.lvPRF->Items()->Count(), 0);
        return ui::mrCancel;
    });
    ShowFlags(0);
}

TEST_F(FlagsTest, APatientWithoutFlagsGetsNoWindow) {
    SelectPatient("100002");
    ASSERT_FALSE(HasFlag);
    // Here the handler is the failure: the test passes only if it never runs. It still returns
    // mrCancel, so a window shown by mistake is ended.
    ui::TModalHandlerScope scope([](ui::TCustomForm& Form) {
        ADD_FAILURE() << "shown: " << Form.Caption();
        return ui::mrCancel;
    });
    ShowFlags(0);
}

TEST_F(FlagsTest, ALinkedNoteOpensInTheReportBoxAndPrintsPageByPage) {
    SelectPatient("100001");
    const std::string pdf = PrintToPdf();
    std::string boxCaption, boxText;
    // One handler serves two nested windows. It first gets the flags window, where Return on a
    // note opens the report box; that calls the handler again, before OnKeyDown has returned, and
    // the first branch takes the text and prints.
    ui::TModalHandlerScope scope([&](ui::TCustomForm& Form) {
        if (auto* box = dynamic_cast<TfrmReportBox*>(&Form)) {
            boxCaption = box->Caption();
            boxText = box->memReport->Text();
            EXPECT_TRUE(box->cmdPrint->Visible());
            box->cmdPrint->Click();
            return ui::mrCancel;
        }
        auto& flags = dynamic_cast<TfrmFlags&>(Form);
        // Item 1 is the older of the two notes, so the test also shows that the selected row is
        // opened and not simply the first.
        flags.lvPRF->SetSelected(flags.lvPRF->Items()->Item(1));
        ui::Word key = ui::VK_RETURN;
        flags.lvPRF->OnKeyDown(flags.lvPRF, key, 0);
        return ui::mrCancel;
    });
    ShowFlags(0);
    EXPECT_EQ(boxCaption, "PATIENT RECORD FLAG CATEGORY I - BEHAVIORAL");
    EXPECT_NE(boxText.find("striking a nurse"), std::string::npos) << boxText;

    // what was printed: the note's lines under the header, closed by "End of report"
    rtl::TStringList text, header, laid;
    text.SetText(boxText);
    CreatePatientHeader(header, boxCaption);
    // The expected pages are laid out from the text the box showed, with the same layout routine.
    // The comparison therefore checks what reached the printer, not the layout rules themselves.
    LayOutReportPages(text, header.Count(), "End of report", 0, {}, laid);
    std::vector<Lines> want = ExpectedPages(header, laid);
    std::vector<Lines> got = PdfPages(pdf);
    // Fatal on a mismatch, because the loop below indexes got by the page numbers of want.
    ASSERT_EQ(got.size(), want.size());
    for (size_t page = 0; page < want.size(); ++page) EXPECT_EQ(got[page], want[page]) << "page " << page + 1;
    // The closing line ends the first page, so this note fits on one.
    EXPECT_EQ(want[0].back(), "End of report");
}

}  // namespace zelt::test
