// The drawers form of the consults, discharge-summary and surgery tabs on the test page: its open
// size from the parent and from the user's resizing, the splitter refused while all drawers are
// closed, the same set given twice, disabling the open drawer, the font, the screen-reader texts,
// its differences from the frame; and the store released under an open frame and an open form.
#include <gtest/gtest.h>

#include <filesystem>

#include "DrawersFixture.h"
#include "foundation/QBFn.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Keyboard.h"
#include "support/ui/UiTestSupport.h"
#include "templates/rTemplates.h"

namespace zelt::test {
namespace {

using TLog = std::vector<std::string>;

class FormTest : public DrawersTest {
protected:
    FormTest() { MakeForm(); }
    TTemplatesDrawer& T() { return Form->Templates(); }
    void DragSplitter(int Dy) {
        ui::test::MouseDown(Splitter, 5, 2);
        ui::test::MouseMove(Splitter, 5, 2 + Dy, ui::ssLeft);
        ui::test::MouseUp(Splitter, 5, 2 + Dy);
    }
};

TEST_F(FormTest, CreatedEmptyThenShownTheFirstOpeningTakesThreeQuartersOfTheParent) {
    EXPECT_EQ(Form->Parent(), pnlForm);
    EXPECT_EQ(Form->ClientHeight(), 0) << "both sets empty: no button";
    Form->DisplayDrawers(true, {odTemplates, odReminders}, {odTemplates, odReminders});
    ASSERT_TRUE(Form->pnlTemplatesButton->Visible());
    EXPECT_FALSE(Form->pnlEncounterButton->Visible());
    const int buttons = Form->ButtonHeights();
    EXPECT_EQ(buttons, 2 * Form->pnlTemplatesButton->Height());
    EXPECT_EQ(Form->ClientHeight(), buttons);
    EXPECT_FALSE(Form->SplitterActive());
    Form->sbTemplates->Click();
    EXPECT_EQ(Form->TheOpenDrawer(), odTemplates);
    EXPECT_TRUE(Form->sbTemplates->Down());
    EXPECT_TRUE(Form->SplitterActive());
    EXPECT_EQ(Splitter->Cursor(), ui::crVSplit);
    EXPECT_EQ(Form->LastOpenSize(), (400 / 4) * 3 - buttons);
    EXPECT_EQ(Form->pnlTemplates->Height(), Form->LastOpenSize());
    EXPECT_EQ(Form->ClientHeight(), buttons + Form->LastOpenSize());
    EXPECT_EQ(TopTexts(T().tvTemplates), (TLog{"My Templates", "Shared Templates"}));
    // the panel's Space toggles it closed: the buttons may all be up
    ui::test::PressKey(Form->pnlTemplatesButton, ui::VK_SPACE);
    EXPECT_EQ(Form->TheOpenDrawer(), odNone);
    EXPECT_FALSE(Form->sbTemplates->Down());
    EXPECT_FALSE(Form->sbReminders->Down());
    EXPECT_FALSE(Form->SplitterActive());
    EXPECT_EQ(Splitter->Cursor(), ui::crDefault);
    EXPECT_EQ(Form->ClientHeight(), buttons);
}

// What the drawers open (a reminder dialog from a template, the template editor) belongs to the
// tab they stand on, also when the tab stands inside the main window.
TEST_F(FormTest, TheDrawersBelongToTheTabThatHoldsThem) {
    EXPECT_EQ(Form->DrawerOwnerForm(), Page.get());
    MakeFrame();
    EXPECT_EQ(Frame->DrawerOwnerForm(), Page.get());
    auto outer = rtl::CreateUnique<ui::TForm>(nullptr);
    Page->SetParent(outer.get());
    EXPECT_EQ(Form->DrawerOwnerForm(), Page.get()) << "not the window around the tab";
    EXPECT_EQ(Frame->DrawerOwnerForm(), Page.get());
    Page->SetParent(nullptr);
}

// The form's button panels take Tab from the top as the frame's buttons do.
TEST_F(FormTest, TabGoesThroughTheDrawersFromTheTop) {
    const TDrawers all = {odTemplates, odEncounter, odReminders, odOrders};
    Form->DisplayDrawers(true, all, all);
    const std::vector<ui::TWinControl*> panels = {Form->pnlTemplatesButton, Form->pnlEncounterButton,
                                                  Form->pnlRemindersButton, Form->pnlOrdersButton};
    std::vector<ui::TWinControl*> reached;
    ui::TWinControl* at = nullptr;
    for (size_t i = 0; i < panels.size(); ++i) reached.push_back(at = Form->FindNextControl(at, true, true, false));
    EXPECT_EQ(reached, panels);
    EXPECT_EQ(Form->FindNextControl(Form->pnlRemindersButton, false, true, false), Form->pnlEncounterButton);
}

TEST_F(FormTest, TheSplitterIsRefusedWhileClosedAndItsSizeIsTheNextOpenings) {
    Form->DisplayDrawers(true, {odTemplates, odOrders}, {odTemplates, odOrders});
    const int closed = pnlForm->Height();
    DragSplitter(-40);
    EXPECT_EQ(pnlForm->Height(), closed) << "all drawers closed: the splitter does nothing";
    Form->OpenDrawer(odOrders);
    ASSERT_EQ(Form->TheOpenDrawer(), odOrders);
    DragSplitter(-40);
    EXPECT_EQ(pnlForm->Height(), closed + 40);
    EXPECT_EQ(Form->LastOpenSize(), pnlForm->ClientHeight() - Form->ButtonHeights());
    const int size = Form->LastOpenSize();
    Form->OpenDrawer(odNone);
    Form->OpenDrawer(odTemplates);
    EXPECT_EQ(Form->pnlTemplates->Height(), size) << "the user's size is the next opening's";
}

TEST_F(FormTest, SetsGivenTwiceDisablingAndHiding) {
    Form->DisplayDrawers(true, {odTemplates, odEncounter}, {odTemplates, odEncounter});
    Form->OpenDrawer(odEncounter);
    Form->ShowDrawers({odTemplates, odEncounter});
    EXPECT_EQ(Form->TheOpenDrawer(), odEncounter) << "the same set keeps the open drawer";
    Form->EnableDrawers({odTemplates});
    EXPECT_EQ(Form->TheOpenDrawer(), odNone) << "disabling the open drawer closes it";
    EXPECT_FALSE(Form->pnlEncounterButton->Enabled());
    Form->OpenDrawer(odEncounter);
    EXPECT_EQ(Form->TheOpenDrawer(), odNone) << "a disabled drawer does not open";
    Form->OpenDrawer(odTemplates);
    Form->DisplayDrawers(false);
    for (ui::TPanel* p : {static_cast<ui::TPanel*>(Form->pnlTemplatesButton), static_cast<ui::TPanel*>(Form->pnlEncounterButton),
                          static_cast<ui::TPanel*>(Form->pnlRemindersButton), static_cast<ui::TPanel*>(Form->pnlOrdersButton)})
        EXPECT_FALSE(p->Visible());
    EXPECT_EQ(Form->TheOpenDrawer(), odNone);
    EXPECT_FALSE(Form->SplitterActive());
    EXPECT_EQ(Form->ClientHeight(), 0);
    Form->OpenDrawer(odOrders);
    EXPECT_EQ(Form->TheOpenDrawer(), odNone) << "a hidden drawer cannot be opened";
}

TEST_F(FormTest, ALargerFontWidensTheButtonsAndTheReaderHearsTheDrawersState) {
    Form->DisplayDrawers(true, {odTemplates, odReminders}, {odTemplates, odReminders});
    const int before = Form->TextIconWidth();
    EXPECT_EQ(Form->Constraints()->MinWidth(), before);
    Form->Font()->SetSize(18);
    EXPECT_GT(Form->TextIconWidth(), before);
    EXPECT_EQ(Form->Constraints()->MinWidth(), Form->TextIconWidth());
    EXPECT_EQ(Form->sbOrders->Margin(), std::max(0, (Form->sbOrders->Width() - Form->TextIconWidth()) / 2));
    EXPECT_EQ(T().btnFind->Width(), TextWidthByFont(T().pnlTemplateSearch->Font(), "Find Next") + 10);
    EXPECT_EQ(Form->DrawerStateText(odTemplates), ", Drawer Closed");
    EXPECT_EQ(Form->DrawerInstructionsText(odTemplates), "to open drawer press space bar");
    Form->OpenDrawer(odTemplates);
    EXPECT_EQ(Form->DrawerStateText(odTemplates), ", Drawer Open");
    EXPECT_EQ(Form->DrawerInstructionsText(odTemplates), "to close drawer press space bar");
    EXPECT_EQ(Form->DrawerStateText(odReminders), ", Drawer Closed");
}

TEST_F(FormTest, LeavingADrawerButtonWithAnArrowKeepsTheFocusOnIt) {
    Form->DisplayDrawers(true, {odTemplates, odEncounter}, {odTemplates, odEncounter});
    Form->pnlTemplatesButton->SetFocus();
    EXPECT_EQ(Form->pnlTemplatesButton->BevelOuter(), ui::bvRaised);
    ui::test::KeyDown(Form->pnlTemplatesButton, ui::VK_DOWN);
    Form->pnlEncounterButton->SetFocus();
    EXPECT_TRUE(Form->pnlTemplatesButton->Focused()) << "arrow keys stay on the panel";
    ui::test::KeyUp(Form->pnlTemplatesButton, ui::VK_DOWN);
    Form->pnlEncounterButton->SetFocus();
    EXPECT_TRUE(Form->pnlEncounterButton->Focused());
}

TEST_F(FormTest, TheFormsDifferencesFromTheFrame) {
    Form->DisplayDrawers(true, {odTemplates}, {odTemplates});
    Form->OpenDrawer(odTemplates);
    T().ReloadTemplates();
    EXPECT_EQ(T().mnuPreviewTemplate->Caption(), "&Preview/Print Template");
    // btnFind follows the search text at once
    EXPECT_FALSE(T().btnFind->Enabled());
    T().edtSearch->SetText("plan");
    EXPECT_TRUE(T().btnFind->Enabled());
    T().edtSearch->SetText("");
    EXPECT_FALSE(T().btnFind->Enabled());
    // Find Templates shows and hides the row itself
    T().ToggleFindTemplates();
    EXPECT_TRUE(T().pnlTemplateSearch->Visible());
    T().ToggleFindTemplates();
    EXPECT_FALSE(T().pnlTemplateSearch->Visible());
    // this tab's piece of the defaults
    GetUserTemplateDefaults(true);
    ui::TTreeNode* soap = Walk(T(), {"Shared Templates", "Medicine", "SOAP Note"});
    ASSERT_NE(soap, nullptr);
    T().MarkDefault();
    EXPECT_EQ(GetUserTemplateDefaults(), "5102;5101;5100/5010;5002;5001");
    // the words after copying
    Walk(T(), {"Shared Templates", "Medicine", "Admission Bundle", "Plan"});
    T().CopyTemplateText();
    EXPECT_EQ(ui::Clipboard()->AsText().substr(0, 5), "Plan:");
    // the form is registered with the shared tree module
    EXPECT_GE(EnsureShared().IndexOfDrawer(&T()), 0);
}

// A release of the store (the template editor's Refresh) while drawers are open: no node is left
// on a freed template; each drawer shows the reloaded roots once, opened to the node it had.
TEST_F(FormTest, TheStoreReleasedUnderAnOpenFrameAndAnOpenFormLeavesNoFreedNode) {
    MakeFrame();
    Frame->DisplayDrawers(true, odNone, {odTemplates}, {odTemplates});
    Frame->btnTemplate->Click();
    ASSERT_EQ(Frame->TemplateState(), dsOpen);
    Form->DisplayDrawers(true, {odTemplates}, {odTemplates});
    Form->sbTemplates->Click();
    ASSERT_EQ(Form->TheOpenDrawer(), odTemplates);
    ASSERT_NE(Walk(Frame->Templates(), {"Shared Templates", "Medicine", "SOAP Note"}), nullptr);
    ASSERT_NE(Walk(Form->Templates(), {"Shared Templates", "Dialogs", "Review of Systems"}), nullptr);
    EnsureShared().Reload();
    ASSERT_NE(RootTemplate, nullptr);
    for (TTemplatesDrawer* d : {&Frame->Templates(), &Form->Templates()}) {
        EXPECT_EQ(TopTexts(d->tvTemplates), (TLog{"My Templates", "Shared Templates"})) << "the roots once";
        for (int i = 0; i < d->tvTemplates->Items()->Count(); ++i) {
            TTemplate* t = NodeTemplate(d->tvTemplates->Items()->Item(i));
            if (!t) continue;
            EXPECT_GE(Templates->IndexOf(t), 0) << "a node on a template the store no longer holds";
        }
    }
    EXPECT_EQ(Frame->Templates().tvTemplates->Selected()->Text(), "SOAP Note");
    EXPECT_EQ(Form->Templates().tvTemplates->Selected()->Text(), "Review of Systems");
    // a closed drawer reloads when it opens
    Frame->btnTemplate->Click();
    ReleaseTemplates();
    EXPECT_EQ(Frame->Templates().tvTemplates->Items()->Count(), 0) << "closed: dropped, not reloaded";
    EXPECT_EQ(TopTexts(Form->Templates().tvTemplates), (TLog{"My Templates", "Shared Templates"}));
    Frame->btnTemplate->Click();
    EXPECT_EQ(TopTexts(Frame->Templates().tvTemplates), (TLog{"My Templates", "Shared Templates"}));
    EXPECT_EQ(Frame->Templates().tvTemplates->Selected()->Text(), "SOAP Note") << "opened to the node it had";
}

}  // namespace
}  // namespace zelt::test

namespace zelt::test {
namespace {

// The test page as the user sees it: the notes tab's frame with the templates drawer open at the
// physician's default, the search row shown, and a tab's drawers form open beside the editor.
TEST_F(FormTest, AScreenshotOfTheTestPageWithTheTemplatesDrawersOpen) {
    MakeFrame();
    GetUserTemplateDefaults(true);
    Frame->ResetTemplates();
    Frame->DisplayDrawers(true, odNone, {odTemplates, odReminders}, {odTemplates, odEncounter, odReminders, odOrders});
    Frame->btnTemplate->Click();
    Frame->acFindTemplate->Execute();
    ASSERT_EQ(Frame->Templates().tvTemplates->Selected()->Text(), "Diabetes Follow-up");
    Walk(Frame->Templates(), {"Shared Templates", "Medicine", "Admission Bundle", "History"});
    Editor->SetText("Hospital day 3.\nOvernight events: none.\n");
    Form->DisplayDrawers(true, {odTemplates, odReminders}, {odTemplates, odReminders});
    Form->sbTemplates->Click();
    Walk(Form->Templates(), {"Shared Templates", "Field Dialogs", "Pain Assessment"});
    const std::string file = (std::filesystem::current_path() / "drawers-templates.png").string();
    std::filesystem::remove(file);
    ui::Application->ProcessMessages();  // what is pending is drawn first
    ASSERT_TRUE(ui::test::SaveScreenshot(Page.get(), file));
    EXPECT_GT(std::filesystem::file_size(file), 2000u);
}

}  // namespace
}  // namespace zelt::test
