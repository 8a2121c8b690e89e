// The "Options" dialog against the demo store: its pages per action type and for reports-only
// users, the notification and order-check lists, Apply and OK, Remove Pending Notifications and
// the copy/paste marks, through the modal and message handlers.
#include <algorithm>
#include <cstdlib>

#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include <filesystem>

#include "OptionsFixture.h"
#include "platform/ui/QtBridge.h"
#include "chart/fPage.h"
#include "controls/QBCtrlsCaption.h"
#include "documents/copypaste/CopyMonitor.h"
#include "options/fOptions.h"
#include "platform/ui/CheckLst.h"
#include "platform/ui/ColorBox.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/ListView.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/StdCtrls.h"
#include "session/uCore.h"
#include "support/ui/UiTestSupport.h"

namespace zelt::test {
namespace {

// The main window as the dialog sees it: the copy/paste monitor it edits.
class TMonitorFrame : public IChartFrame {
public:
    TMonitorFrame() : Monitor(nullptr) {}
    int ChangeSource() const override { return 0; }
    void SelectTabOfPage(int) override {}
    bool Enabled() const override { return true; }
    bool Visible() const override { return true; }
    // The interface's method is const but hands out a monitor that can be changed. The cast is
    // valid because the fixture's frame is not a const object; the pointer lasts as long as the
    // frame.
    TCopyApplicationMonitor* CopyMonitor() const override { return const_cast<TCopyApplicationMonitor*>(&Monitor); }
    TCopyApplicationMonitor Monitor;
};

// Fixture that gives each test a chart frame with a known monitor: viewing on, bold matches,
// yellow highlight. A test that wants other values must change the monitor before it builds the
// form, which reads its marks when it opens.
class OptionsDialog : public OptionsTest {
protected:
    explicit OptionsDialog(const std::string& Codes = PhysicianCodes) : OptionsTest(Codes) {
        // FFrame is already built when the constructor's body runs, so its address can be handed
        // out here.
        SetChartFrame(&FFrame);
        FFrame.Monitor.DisplayPaste = true;
        FFrame.Monitor.MatchStyle = msBold;
        FFrame.Monitor.MatchHighlight = true;
        FFrame.Monitor.HighlightColor = ui::clYellow;
    }
    // The body runs before the members are destroyed, so the frame is withdrawn while FFrame still
    // exists.
    ~OptionsDialog() override { SetChartFrame(nullptr); }

    // The caption must match in full, including an ending such as "(action)". A missing row
    // records a failure and gives null.
    static ui::TListItem* Row(ui::TListView* List, const std::string& Caption) {
        for (int i = 0; i < List->Items()->Count(); ++i)
            if (List->Items()->Item(i)->Caption() == Caption) return List->Items()->Item(i);
        ADD_FAILURE() << "no row " << Caption;
        return nullptr;
    }
    // Keeps the rows in shown order, which the sorting tests rely on.
    static std::vector<std::string> Captions(ui::TListView* List) {
        std::vector<std::string> captions;
        for (int i = 0; i < List->Items()->Count(); ++i) captions.push_back(List->Items()->Item(i)->Caption());
        return captions;
    }
    // Skips pages whose tab is hidden, so the result is what the user sees, from left to right.
    static std::vector<std::string> ShownTabs(const TfrmOptions& Form) {
        std::vector<std::string> tabs;
        for (int i = 0; i < Form.pagOptions->PageCount(); ++i)
            if (Form.pagOptions->Pages(i)->TabVisible()) tabs.push_back(Form.pagOptions->Pages(i)->Caption());
        return tabs;
    }

    // Held by value, so each test starts with a fresh monitor. It has to outlive the forms a test
    // builds.
    TMonitorFrame FFrame;
};

TEST_F(OptionsDialog, ShowsItsPagesPerActionType) {
    // Action 0 shows every page; 1 to 4 show one page of their own, which is also the active one,
    // and Notes, Reports and Graphs behind it.
    struct Case {
        int action;
        std::vector<std::string> tabs;
        const char* active;
    } cases[] = {
        {0, {"General", "Notifications", "Order Checks", "Lists/Teams", "Notes", "Reports", "Graphs"}, "General"},
        {1, {"General", "Notes", "Reports", "Graphs"}, "General"},
        {2, {"Notifications", "Notes", "Reports", "Graphs"}, "Notifications"},
        {3, {"Order Checks", "Notes", "Reports", "Graphs"}, "Order Checks"},
        {4, {"Lists/Teams", "Notes", "Reports", "Graphs"}, "Lists/Teams"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> tabs;
        std::string active, caption;
        // Checks inside this handler must be EXPECT: the ASSERT forms return without a value,
        // which a lambda with a result does not allow.
        ui::TModalHandlerScope modal([&](ui::TCustomForm& form) {
            // A cast to a reference throws if some other form is shown, so the checks cannot run
            // on the wrong dialog.
            auto& options = dynamic_cast<TfrmOptions&>(form);
            caption = form.Caption();
            tabs = ShownTabs(options);
            active = options.pagOptions->ActivePage()->Caption();
            // Apply's right edge meets the pages', Cancel and OK 5 pixels apart to its left
            EXPECT_EQ(options.btnApply->Left() + options.btnApply->Width(),
                      options.pagOptions->Left() + options.pagOptions->Width());
            // With Apply at 400 and a Cancel button 75 wide, Cancel must begin at 320: 320 + 75 +
            // 5 = 400.
            EXPECT_EQ(options.btnCancel->Left() + options.btnCancel->Width() + 5, options.btnApply->Left());
            EXPECT_EQ(options.btnOK->Left() + options.btnOK->Width() + 5, options.btnCancel->Left());
            return ui::mrCancel;
        });
        // A copy, because the dialog writes to its argument: whatever action went in, 0 comes out.
        int action = c.action;
        DialogOptions(action);
        EXPECT_EQ(action, 0);
        EXPECT_EQ(caption, "Options");
        EXPECT_EQ(tabs, c.tabs) << c.action;
        EXPECT_EQ(active, c.active) << c.action;
    }
}

TEST_F(OptionsDialog, AReportsOnlyUserSeesOnlyTheReportsAndGraphs) {
    FHost.DataStore().Execute("INSERT OR REPLACE INTO user_chart (user_ien, cor_tabs, rpt_tab) VALUES (1201, 0, 1)");
    // The user is built again after the row is written, so that it is read with the new rights;
    // the assert below confirms it before the dialog opens.
    User = std::make_unique<TUser>();
    ASSERT_TRUE(User->IsReportsOnly());
    std::vector<std::string> tabs;
    std::string reports;
    ui::TModalHandlerScope modal([&](ui::TCustomForm& form) {
        auto& options = dynamic_cast<TfrmOptions&>(form);
        tabs = ShownTabs(options);
        reports = options.memReportsAll->Text();
        return ui::mrCancel;
    });
    int action = 0;
    // Action 0 would show all seven pages to another user, so the two tabs come from the user's
    // rights alone.
    DialogOptions(action);
    EXPECT_EQ(tabs, (std::vector<std::string>{"Reports", "Graphs"}));
    // rfind with position 0 tests whether the text starts with the phrase; the rest of the memo is
    // not checked.
    EXPECT_EQ(reports.rfind("Change the default date range", 0), 0u) << "[" << reports << "]";
}

TEST_F(OptionsDialog, ListsOpenSortedByNameWithTheirMarks) {
    TfrmOptions form(nullptr);
    EXPECT_EQ(Captions(form.lvwNotifications),
              (std::vector<std::string>{"Abnormal Lab Results (action)", "Admission", "Critical Lab Results", "Discharge",
                                        "Flagged Orders", "Progress Note Requested", "Unsigned Orders"}));
    ui::TListItem* critical = Row(form.lvwNotifications, "Critical Lab Results");
    EXPECT_TRUE(critical->Checked());
    // The three sub items are the on/off state, the mandatory mark and a third text, each closed
    // by CR LF.
    EXPECT_EQ(critical->SubItems()->Text(), "On\r\nMandatory\r\nrule object\r\n");
    EXPECT_FALSE(Row(form.lvwNotifications, "Discharge")->Checked());
    EXPECT_TRUE(form.chkNotificationsFlagged->Checked());
    EXPECT_TRUE(form.btnNotificationsRemove->Enabled());
    // Filling the lists sets their check marks, and that must not count as a change by the user.
    EXPECT_FALSE(form.btnApply->Enabled());
    EXPECT_EQ(form.lblNotificationsSurrogateText->Caption(), "<no surrogate designated>");
    EXPECT_TRUE(form.btnPatientSelection->Enabled());
    EXPECT_TRUE(form.btnPersonalLists->Enabled());
    EXPECT_TRUE(form.btnTeamsInfo->Enabled());
    EXPECT_TRUE(form.btnCombinations->Enabled());
    for (ui::TButton* built : {form.btnNotesNotes, form.btnNotesTitles, form.btnReportsDefault, form.btnReportsIndividual,
                               form.btnGraphSettings, form.btnGraphViews})
        EXPECT_TRUE(built->Enabled()) << built->Caption();
    for (ui::TButton* later : {form.btnDiagnoses})
        EXPECT_FALSE(later->Enabled()) << later->Caption();
}

TEST_F(OptionsDialog, AMandatoryRowCannotBeTurnedOffAndIsNeverSent) {
    TfrmOptions form(nullptr);
    ui::TListItem* critical = Row(form.lvwNotifications, "Critical Lab Results");
    critical->SetChecked(false);  // as a click on its box
    EXPECT_TRUE(critical->Checked());
    EXPECT_EQ(critical->SubItems()->Strings(0), "On");
    form.lvwNotifications->SetSelected(critical);
    // Set by hand as the mouse would. Selected row and hit row agree here, so the mandatory rule
    // is the one thing that stops the toggle.
    form.FLastClickedItem = critical;
    form.lvwDblClick(form.lvwNotifications);
    EXPECT_TRUE(critical->Checked());
    // A refused change leaves the page unmarked, so on its own it would cause no save.
    EXPECT_FALSE(form.FdirtyNotifications);
    // A real change, so that a list is sent at all and the absence of the mandatory row can be
    // seen in it.
    Row(form.lvwNotifications, "Discharge")->SetChecked(true);
    // The sender decides: with btnApply the dialog saves and stays open, with btnOK it closes as
    // well.
    form.btnOKClick(form.btnApply);
    EXPECT_EQ(OnlyList("QBWTPP SAVENOT"), std::vector<std::string>{"35^ON"});
}

TEST_F(OptionsDialog, ApplySendsOnlyRowsThatDifferFromWhatWasLoaded) {
    TfrmOptions form(nullptr);
    ui::TListItem* admission = Row(form.lvwNotifications, "Admission");
    admission->SetChecked(false);
    EXPECT_TRUE(form.btnApply->Enabled());
    admission->SetChecked(true);  // back as it was
    form.chkNotificationsFlagged->SetChecked(false);
    form.chkNotificationsFlagged->Click();
    form.btnOKClick(form.btnApply);
    // The dirty mark decides whether the call is made, the comparison with the loaded value
    // decides which rows go in. Here the call goes out with an empty list.
    EXPECT_EQ(OnlyList("QBWTPP SAVENOT"), std::vector<std::string>{});  // dirty, but nothing differs
    EXPECT_EQ(OnlyLiteral("QBWTPP SAVENOTO"), "^0");
    // The order checks were not touched, so their call is not made at all.
    EXPECT_TRUE(CallsOf("QBWTPP SAVEOC").empty());
    EXPECT_FALSE(form.btnApply->Enabled());
    // a second Apply after a change sends that change alone, and then nothing more
    Row(form.lvwNotifications, "Unsigned Orders")->SetChecked(false);
    form.btnOKClick(form.btnApply);
    // An assert, because the next line reads the second call by index.
    ASSERT_EQ(CallsOf("QBWTPP SAVENOT").size(), 2u);
    EXPECT_EQ(CallsOf("QBWTPP SAVENOT")[1].Params[0].List.at(0).second, "27^OFF");
    EXPECT_EQ(Param("USR.1201", "QBWTPP NOTIFICATION STATE", "27"), "OFF");
    // After a save the sent value becomes the one to compare with; otherwise the next Apply would
    // send the row again. The page writes "Off" where the host gets "OFF".
    EXPECT_EQ(form.RuleOf(Row(form.lvwNotifications, "Unsigned Orders"))->OriginalValue, "Off");
}

TEST_F(OptionsDialog, BothListsShareOneSort) {
    TfrmOptions form(nullptr);
    // The list opened by name ascending, so the first click on the same column turns it round.
    form.lvwColumnClick(form.lvwNotifications, 0);  // name column again: descending
    EXPECT_EQ(Captions(form.lvwNotifications).front(), "Unsigned Orders");
    // A click on the other list flips the same direction: descending becomes ascending, although
    // this list was not clicked before.
    form.lvwColumnClick(form.lvwOrderChecks, 0);  // the shared direction flips back
    EXPECT_EQ(Captions(form.lvwOrderChecks),
              (std::vector<std::string>{"Aminoglycoside Ordered", "Critical Drug Interaction", "Drug-Drug Interaction",
                                        "Duplicate Drug Order", "Renal Functions Over Age 65"}));
    // A different column starts ascending again. "Off" comes before "On" because f sorts before n.
    form.lvwColumnClick(form.lvwOrderChecks, 1);  // the on/off column, ascending: "Off" before "On"
    EXPECT_EQ(Captions(form.lvwOrderChecks).front(), "Aminoglycoside Ordered");
    EXPECT_EQ(Captions(form.lvwOrderChecks).back(), "Duplicate Drug Order");
}

TEST_F(OptionsDialog, ADoubleClickTogglesOnlyTheRowTheMouseHit) {
    TfrmOptions form(nullptr);
    ui::TListItem* discharge = Row(form.lvwNotifications, "Discharge");
    form.lvwNotifications->SetSelected(discharge);
    // Selected row and hit row differ, as when the double click lands elsewhere, so neither row
    // may change.
    form.FLastClickedItem = Row(form.lvwNotifications, "Admission");
    form.lvwDblClick(form.lvwNotifications);
    EXPECT_FALSE(discharge->Checked());
    form.FLastClickedItem = discharge;
    form.lvwDblClick(form.lvwNotifications);
    EXPECT_TRUE(discharge->Checked());
    EXPECT_EQ(discharge->SubItems()->Strings(0), "On");
    EXPECT_TRUE(form.FdirtyNotifications);
}

TEST_F(OptionsDialog, RemovePendingNotificationsAsksAndClearsAtOnce) {
    TfrmOptions form(nullptr);
    // One answer for each click, used in this order.
    FBoxAnswers = {ui::mrNo, ui::mrYes};
    form.btnNotificationsRemove->Click();
    EXPECT_TRUE(CallsOf("QBWTPP CLEARNOT").empty());
    form.btnNotificationsRemove->Click();
    EXPECT_EQ(CallsOf("QBWTPP CLEARNOT").size(), 1u);
    ASSERT_EQ(FBoxes.size(), 2u);
    EXPECT_EQ(FBoxes[1],
              "Warning: CAUTION: This will clear all the current notifications you have pending.\r"
              "If you say YES, these changes will take place immediately.\r"
              "Are you sure you want to erase all of your notifications?");
    // The store is already empty of her alerts although neither Apply nor OK was pressed.
    EXPECT_EQ(FHost.DataStore().QueryValue("SELECT COUNT(*) FROM alert_recipient WHERE user_ien = 1201"), "0");
    // The clearing is done at once, so there is nothing left to save.
    EXPECT_FALSE(form.FdirtyNotifications);
}

// The same frame and monitor, signed on with the nurse's codes, for rights and settings the
// physician does not have.
class NurseOptionsDialog : public OptionsDialog {
protected:
    NurseOptionsDialog() : OptionsDialog(NurseCodes) {}
};

TEST_F(NurseOptionsDialog, AMandatoryOrderCheckArrivingOffIsSentOnOnceTicked) {
    TfrmOptions form(nullptr);
    EXPECT_FALSE(form.btnNotificationsRemove->Enabled());
    // Only the beginning of the caption is compared; what follows "from" is left open.
    EXPECT_EQ(form.lblNotificationsSurrogateText->Caption().rfind("Tallis,Maren (from ", 0), 0u)
        << form.lblNotificationsSurrogateText->Caption();
    ui::TListItem* critical = Row(form.lvwOrderChecks, "Critical Drug Interaction");
    EXPECT_FALSE(critical->Checked());
    // The mandatory rule blocks turning a row off, not turning it on.
    critical->SetChecked(true);
    form.btnOKClick(form.btnOK);
    // The row was loaded as off, so ticking it is a difference and it is sent although it is
    // mandatory.
    EXPECT_EQ(OnlyList("QBWTPP SAVEOC"), std::vector<std::string>{"8^ON"});
    EXPECT_EQ(form.ModalResult(), ui::mrOk);
}

// ---- copy/paste

TEST_F(OptionsDialog, CopyPasteMarksOpenFromTheMonitor) {
    TfrmOptions form(nullptr);
    // Entry 0 comes from the monitor's msBold and entry 3 from its MatchHighlight; entry 1 has
    // nothing set for it.
    EXPECT_TRUE(form.cbCopyPaste->Checked(0));
    EXPECT_FALSE(form.cbCopyPaste->Checked(1));
    EXPECT_TRUE(form.cbCopyPaste->Checked(3));
    EXPECT_FALSE(form.lblCopyPasteDisabled->Visible());
    EXPECT_TRUE(form.cbHighlightColor->Visible());
    EXPECT_EQ(form.cbHighlightColor->Selected(), ui::clYellow);
    EXPECT_EQ(form.cbHighlightColor->ColorNames(form.cbHighlightColor->ItemIndex()), "Yellow");
    form.cbCopyPaste->SetChecked(3, false);
    // Setting the mark from code is followed by the handler a click would run; it updates the
    // colour box and Apply.
    form.cbCopyPasteClickCheck();
    EXPECT_FALSE(form.cbHighlightColor->Visible());
    EXPECT_TRUE(form.btnApply->Enabled());
}

TEST_F(OptionsDialog, NothingTickedWhileViewingIsOnIsNeverSaved) {
    TfrmOptions form(nullptr);
    // These were the two marks that were ticked, so now none is left while viewing is still on.
    form.cbCopyPaste->SetChecked(0, false);
    form.cbCopyPaste->SetChecked(3, false);
    form.cbCopyPasteClickCheck();
    form.btnOKClick(form.btnApply);
    ASSERT_EQ(FBoxButtons.size(), 1u);
    EXPECT_EQ(FBoxButtons[0], std::vector<ui::TModalResult>{ui::mrOk});  // Apply: OK alone
    EXPECT_EQ(FBoxes[0],
              "Error: Copy/Paste GUI options DID NOT save. You must have at least one option selected.\r\n"
              "Click OK to reverify your selection");
    EXPECT_TRUE(CallsOf("QBWDNX SVCPIDNT").empty());
    FBoxAnswers = {ui::mrOk};
    form.btnOKClick(form.btnOK);  // OK then OK: stay
    EXPECT_EQ(FBoxButtons[1], (std::vector<ui::TModalResult>{ui::mrOk, ui::mrIgnore}));
    EXPECT_EQ(form.ModalResult(), ui::mrNone);
    FBoxAnswers = {ui::mrIgnore};
    form.btnOKClick(form.btnOK);  // Ignore: closes without them
    EXPECT_EQ(form.ModalResult(), ui::mrOk);
    EXPECT_TRUE(CallsOf("QBWDNX SVCPIDNT").empty());
    // The dialog works on its own check boxes, so the monitor keeps its style until a save goes
    // through.
    EXPECT_EQ(FFrame.Monitor.MatchStyle, static_cast<unsigned>(msBold));
}

TEST_F(OptionsDialog, TickingWhileViewingIsOffAsksToReEnable) {
    FFrame.Monitor.DisplayPaste = false;  // as the host's "-1" leaves it
    // With no style and viewing off, the form opens with entry 0 unticked.
    FFrame.Monitor.MatchStyle = 0;
    {
        // The block ends the form before the monitor and the store are read, so what is checked
        // below has outlived the dialog.
        TfrmOptions form(nullptr);
        EXPECT_TRUE(form.lblCopyPasteDisabled->Visible());
        EXPECT_FALSE(form.cbCopyPaste->Checked(0));
        form.cbCopyPaste->SetChecked(0, true);
        form.cbCopyPasteClickCheck();
        FBoxAnswers = {ui::mrNo};
        form.btnOKClick(form.btnApply);
        ASSERT_EQ(FBoxes.size(), 1u);
        EXPECT_EQ(FBoxes.back(), "Warning: Saving will re-enable copy/paste. Are you sure?");
        // No takes the tick back, which is why it has to be set again before the second Apply.
        EXPECT_FALSE(form.cbCopyPaste->Checked(0));
        EXPECT_TRUE(CallsOf("QBWDNX SVCPIDNT").empty());
        form.cbCopyPaste->SetChecked(0, true);
        form.cbCopyPasteClickCheck();
        FBoxAnswers = {ui::mrYes};
        form.btnOKClick(form.btnApply);
        EXPECT_FALSE(form.lblCopyPasteDisabled->Visible());
    }
    const std::string sent = OnlyLiteral("QBWDNX SVCPIDNT");
    // Four marks, then the colour: only entry 0 is ticked. Entry 3 goes out as 0 although the
    // monitor still has MatchHighlight set, because viewing was off when the form opened.
    EXPECT_EQ(sent.rfind("1,0,0,0,", 0), 0u) << sent;
    EXPECT_TRUE(FFrame.Monitor.DisplayPaste);
    EXPECT_EQ(FFrame.Monitor.MatchStyle, static_cast<unsigned>(msBold));
    // The host keeps the string exactly as it was sent.
    EXPECT_EQ(FHost.DataStore().QueryValue("SELECT value FROM setting WHERE name = 'copy display'"), sent);
}

TEST_F(OptionsDialog, AChosenHighlightColourIsSaved) {
    TfrmOptions form(nullptr);
    // Choosing from code is followed by the change handler, which enables Apply.
    form.cbHighlightColor->SetSelected(ui::clAqua);
    form.cbHighlightColorChange();
    EXPECT_TRUE(form.btnApply->Enabled());
    form.btnOKClick(form.btnOK);
    // Entries 0 and 3 are ticked, giving 1,0,0,1, and the colour follows as a decimal number.
    EXPECT_EQ(OnlyLiteral("QBWDNX SVCPIDNT"), "1,0,0,1," + std::to_string(static_cast<long long>(ui::clAqua)));
    EXPECT_EQ(FFrame.Monitor.HighlightColor, ui::clAqua);
}

// The dialog draws its tabs, each caption in the middle of its tab on the tab's background, and
// each page's background is the button face, whatever the colours around it.
TEST_F(OptionsDialog, TheTabsAreDrawnWithTheirCaptionInTheMiddleOnPagesOfTheButtonFace) {
    TfrmOptions form(nullptr);
    // White around the pages, so that a page taking its colour from its surroundings would not
    // pass for the button face.
    form.SetColor(ui::clWhite);
    form.pagOptions->SetColor(ui::clWhite);
    form.Show();
    ASSERT_TRUE(form.pagOptions->OwnerDraw());
    const QImage image = ui::WidgetOf(form.pagOptions)->grab().toImage();
    const QColor background = ui::ToQColor(form.pagOptions->Color());
    ui::TCanvas measure;
    // The expected position is worked out with the same font the tabs are drawn in.
    measure.SetFont(form.pagOptions->Font());
    // Counts visible tabs only. TabRect goes by this number, not by the page index, so hidden
    // pages must not advance it.
    int tab = 0;
    for (int i = 0; i < form.pagOptions->PageCount(); ++i) {
        ui::TTabSheet* page = form.pagOptions->Pages(i);
        if (!page->TabVisible()) continue;
        SCOPED_TRACE(page->Caption());
        ui::TRect r = form.pagOptions->TabRect(tab);
        // The active tab is drawn 2 pixels larger on each side than its rectangle says.
        if (page == form.pagOptions->ActivePage()) ui::InflateRect(r, 2, 2);
        const ui::TRect inside{r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1};
        // where the caption's ink lies within the tab (inside the focus frame the current one
        // may have)
        ui::TRect ink{9999, 9999, -1, -1};
        // The search rectangle starts inside out, so the first pixel found sets all four sides. If
        // none is found, Left stays 9999 and Right -1, and the assert below fails.
        for (int y = inside.Top + 3; y < inside.Bottom - 3; ++y)
            for (int x = inside.Left + 3; x < inside.Right - 3; ++x)
                if (image.pixelColor(x, y) != background) {
                    // Right and Bottom lie one past the last inked pixel, hence the + 1 on the
                    // next line.
                    ink.Left = std::min(ink.Left, x), ink.Top = std::min(ink.Top, y);
                    ink.Right = std::max(ink.Right, x + 1), ink.Bottom = std::max(ink.Bottom, y + 1);
                }
        ASSERT_LT(ink.Left, ink.Right) << "no caption";
        const int width = inside.Right - inside.Left, height = inside.Bottom - inside.Top;
        // Both halves are rounded down separately: a tab 80 wide with a caption of 41 gives 40 -
        // 20 = 20 from the left.
        const int left = inside.Left + width / 2 - measure.TextWidth(page->Caption()) / 2;
        const int top = inside.Top + height / 2 - measure.TextHeight(page->Caption()) / 2;
        EXPECT_GE(ink.Left, left);
        // One pixel to spare on the right for the caption's last letter.
        EXPECT_LE(ink.Right, left + measure.TextWidth(page->Caption()) + 1);
        EXPECT_GE(ink.Top, top);
        EXPECT_LE(ink.Bottom, top + measure.TextHeight(page->Caption()));
        ++tab;
    }
    // Makes sure the loop really checked tabs and did not skip them all as hidden.
    EXPECT_GE(tab, 5);
    // an empty corner of the page shown
    ui::TTabSheet* page = form.pagOptions->ActivePage();
    const QImage shown = ui::WidgetOf(page)->grab().toImage();
    EXPECT_EQ(shown.pixelColor(page->Width() - 3, page->Height() - 3), ui::ToQColor(ui::clBtnFace));
    // If the two colours were the same, the check before it would prove nothing.
    EXPECT_NE(ui::ToQColor(ui::clBtnFace), ui::ToQColor(ui::clWhite));
}

// A new font closes the colour box's list and gives its rows and the box the font's height,
// keeping the width; rows already taller stay so.
TEST_F(OptionsDialog, TheColourBoxTakesTheHeightOfANewFont) {
    TfrmOptions form(nullptr);
    form.pagOptions->SetActivePage(form.tsNotes);
    form.Show();
    ui::TColorBox* box = form.cbHighlightColor;
    const int width = box->Width();
    struct TCase {
        int Size;
        int ItemHeightBefore;
    };
    // The first two cases have rows lower than the new font needs, so they grow; the last has rows
    // of 60, taller than a size 10 font needs, and they must stay.
    for (const TCase c : {TCase{14, 10}, TCase{20, 10}, TCase{10, 60}}) {
        SCOPED_TRACE(c.Size);
        box->SetItemHeight(c.ItemHeightBefore);
        // Opened on purpose, so that the font change can be seen to close it.
        box->SetDroppedDown(true);
        // The font is set on the dialog, not on the box, which has to follow it.
        form.Font()->SetSize(c.Size);
        // A font's height can be negative, so its size is taken without the sign: -19 gives 19 + 8
        // = 27.
        const int height = std::abs(box->Font()->Height()) + 8;
        EXPECT_EQ(box->Font()->Size(), c.Size) << "the box takes the dialog's font";
        EXPECT_FALSE(box->DroppedDown());
        EXPECT_EQ(box->ItemHeight(), std::max(height, c.ItemHeightBefore));
        // The box itself follows the font even where its rows stay taller.
        EXPECT_EQ(box->Height(), height);
        EXPECT_EQ(box->Width(), width);
    }
}

TEST(ColorBox, ListsTheStandardColoursWithTheirNames) {
    ui::TForm form(nullptr);
    ui::TColorBox* box = rtl::Create<ui::TColorBox>(&form);
    ASSERT_EQ(box->Items()->Count(), 16);
    EXPECT_EQ(box->Items()->Strings(0), "Black");
    EXPECT_EQ(box->Items()->Strings(15), "White");
    box->SetSelected(ui::clTeal);
    EXPECT_EQ(box->Text(), "Teal");
    EXPECT_EQ(box->Selected(), ui::clTeal);
    // A colour outside the sixteen selects no row.
    box->SetSelected(ui::clCream);  // no standard colour
    EXPECT_EQ(box->ItemIndex(), -1);
}

TEST_F(OptionsDialog, ScreenshotsOfTheGeneralAndNotesPages) {
    TfrmOptions form(nullptr);
    form.PrepareAllPages();
    for (auto [page, name] : {std::pair{form.tsCoverSheet, "options-general.png"}, std::pair{form.tsNotes, "options-notes.png"}}) {
        form.pagOptions->SetActivePage(page);
        const std::string file = (std::filesystem::current_path() / name).string();
        // Takes away a picture from an earlier run, which could otherwise pass for this one. A
        // file that is not there is no error.
        std::filesystem::remove(file);
        ASSERT_TRUE(ui::test::SaveScreenshot(&form, file));
        // A rough lower limit that catches an empty or broken picture; what it shows is not
        // compared.
        EXPECT_GT(std::filesystem::file_size(file), 2000u) << name;
    }
}

}  // namespace
}  // namespace zelt::test
namespace zelt::test {
namespace {

// The option pages' descriptions are borderless read-only memos.
TEST(BorderlessMemo, KeepsItsTextWhenShown) {
    ui::TForm form(nullptr);
    auto* memo = ui::Place<ui::TMemo>(&form, &form, "memText", 8, 8, 100, 40);
    memo->SetReadOnly(true);
    memo->SetBorderStyle(ui::bsNone);
    memo->SetText("first line\r\nsecond line");
    std::string shown;
    // The text is read while the form is showing, since that is the moment at which it must still
    // be whole.
    ui::TModalHandlerScope modal([&](ui::TCustomForm&) {
        shown = memo->Text();
        return ui::mrCancel;
    });
    form.ShowModal();
    EXPECT_EQ(shown, "first line\r\nsecond line");
}

}  // namespace
}  // namespace zelt::test

namespace zelt::test {
namespace {

// Built straight on OptionsTest, so these tests run without the chart frame that OptionsDialog
// sets up.
class OptionsKeyboard : public OptionsTest {};

TEST_F(OptionsKeyboard, CtrlTabAndTabReachTheNotificationListAndSpaceTurnsARowOff) {
    std::vector<std::string> focus;
    ui::TModalHandlerScope modal([&](ui::TCustomForm& form) {
        auto& options = dynamic_cast<TfrmOptions&>(form);
        focus.push_back(form.ActiveControl() ? form.ActiveControl()->Name() : "<none>");
        ui::test::PressKeyInWindow(&form, ui::VK_TAB, ui::ssCtrl);
        EXPECT_EQ(options.pagOptions->ActivePage(), options.tsNotifications);
        // Four steps after the starting control make the five names expected at the end.
        for (int i = 0; i < 4; ++i) {
            ui::test::PressKeyInWindow(&form, ui::VK_TAB);
            focus.push_back(form.ActiveControl() ? form.ActiveControl()->Name() : "<none>");
        }
        // Home goes to the first row, so that Space acts on row 0 whichever row had the focus
        // before.
        ui::test::PressKey(options.lvwNotifications, ui::VK_HOME);
        ui::test::PressKey(options.lvwNotifications, ui::VK_SPACE);
        EXPECT_FALSE(options.lvwNotifications->Items()->Item(0)->Checked());
        // Apply sends the change and makes it the new starting value, so OK right after it has
        // nothing more to send.
        options.btnApply->Click();
        options.btnOK->Click();
        // Hands back the result that the click on OK has set, so the dialog ends as it would for a
        // user.
        return options.ModalResult();
    });
    int action = 0;
    DialogOptions(action);
    EXPECT_EQ(focus, (std::vector<std::string>{"pagOptions", "btnNotificationsRemove", "chkNotificationsFlagged",
                                               "btnSurrogateChange", "lvwNotifications"}));
    EXPECT_EQ(OnlyList("QBWTPP SAVENOT"), std::vector<std::string>{"3^OFF"});
    EXPECT_EQ(Param("USR.1201", "QBWTPP NOTIFICATION STATE", "3"), "OFF");
}

}  // namespace
}  // namespace zelt::test
