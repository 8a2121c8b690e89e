// The generic order dialog against the in-process host: its editors placed in a table by data
// type with their names, hidden prompts, the discharge filter, the validation texts, a saved order
// and the screenshot.
#include <gtest/gtest.h>

#include <regex>

#include "OrderMenusFixture.h"
#include "controls/QBCtrls.h"
#include "controls/QBCtrlsCaption.h"
#include "controls/QBDtTm.h"
#include "foundation/QBFn.h"
#include "foundation/uConst.h"
#include "orders/fODGen.h"
#include "orders/uOrderResponses.h"
#include "orders/uOrders.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/StdCtrls.h"
#include "support/ui/UiTestSupport.h"

namespace zelt::test {

// Builds the generic order dialog from prompt definitions held by the in-process host and checks
// what comes of them: editors, layout, validation and the saved answers. Open activates dialog 150
// and picks the form up from the global uOrderDialog, and EditorOf reaches an editor through its
// prompt's ID. Tests that fill editors in code call ControlChange before they read the order text,
// validate changed values or accept. A delayed discharge order runs as a modal form, so its checks
// sit inside a modal handler.
class GenericDialog : public OrderMenusTest {
protected:
    TfrmODGen& Open() {
        // These are EXPECT checks because gtest's ASSERT macros return without a value and so do
        // not compile in a function that returns a reference.
        EXPECT_TRUE(ActivateOrderDialog("150", CurrentRelease(), FOwner.get(), 1));
        auto* dialog = dynamic_cast<TfrmODGen*>(uOrderDialog);
        EXPECT_NE(dialog, nullptr);
        return *dialog;
    }
    // Gives nullptr for an unknown prompt, for a hidden one without an editor and for an editor of
    // another class. A non-null result therefore also proves the type of the editor.
    template <class T>
    static T* EditorOf(TfrmODGen& Dialog, const std::string& ID) {
        TDialogCtrl* ctrl = Dialog.CtrlFor(ID);
        return ctrl ? dynamic_cast<T*>(ctrl->Editor) : nullptr;
    }
};

TEST_F(GenericDialog, EachDataTypeGetsItsEditorNameAndPlace) {
    TfrmODGen& dialog = Open();
    EXPECT_EQ(dialog.Caption(), "Nursing Assessment");
    // The line height is read from the dialog, so the expected positions follow the font in use.
    const int h = dialog.CharHt();
    struct Case {
        const char* id;
        const char* name;
        int lines;   // how many lines of text it takes
    };
    const Case cases[] = {{"START", "START_1", 1}, {"COMMENT", "COMMENT_2", 1}, {"PULSE", "PULSE_3", 1},
                          {"POSITION", "POSITION_4", 1}, {"REPORT", "REPORT_5", 1}, {"DELIVER", "DELIVER_6", 1},
                          {"NOTES", "NOTES_7", 3}, {"STOP", "STOP_8", 1}, {"NURSE", "NURSE_9", 1}};
    // every editor stands 14 pixels below the lines of the one above it
    int top = 6;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        TDialogCtrl* ctrl = dialog.CtrlFor(c.id);
        ASSERT_NE(ctrl, nullptr);
        ASSERT_NE(ctrl->Editor, nullptr);
        ASSERT_NE(ctrl->Prompt, nullptr);
        EXPECT_EQ(ctrl->Editor->Name(), c.name);
        EXPECT_EQ(ctrl->Editor->Left(), dialog.EditorLeft());
        EXPECT_EQ(ctrl->Editor->Top(), top);
        EXPECT_EQ(ctrl->Prompt->Top(), top + 3);
        EXPECT_EQ(ctrl->Prompt->Left(), 6);
        // With a line height of 13, START stands at 6, COMMENT at 6 + 13 + 14 = 33 and NOTES, the
        // seventh, at 168. NOTES takes three lines, so STOP follows at 168 + 39 + 14 = 221.
        top += c.lines * h + 14;
    }
    EXPECT_NE(EditorOf<TQBDateBox>(dialog, "START"), nullptr);
    EXPECT_FALSE(EditorOf<TQBDateBox>(dialog, "START")->DateOnly()) << "a date with time";
    EXPECT_EQ(EditorOf<TCaptionEdit>(dialog, "COMMENT")->MaxLength(), 60);
    EXPECT_EQ(EditorOf<TCaptionEdit>(dialog, "PULSE")->MaxLength(), 16);
    // The hint carries the help text and, after the bar, the limits. The 40 and 200 here are the
    // numbers that the validation message names for a pulse of 20.
    EXPECT_EQ(EditorOf<TCaptionEdit>(dialog, "PULSE")->Hint(), "Call when the pulse is below this|40:200:0");
    EXPECT_EQ(EditorOf<TCaptionEdit>(dialog, "PULSE")->Width(), 16 * dialog.CharWd());
    TQBComboBox* position = EditorOf<TQBComboBox>(dialog, "POSITION");
    ASSERT_NE(position, nullptr);
    ASSERT_EQ(position->Items()->Count(), 3);
    // Items have the form code^text. SelectByID works on the code, so "F" picks Fowler in the
    // accept test.
    EXPECT_EQ((*position->Items())[0], "S^Supine");
    EXPECT_EQ((*position->Items())[2], "L^Left side");
    TQBComboBox* report = EditorOf<TQBComboBox>(dialog, "REPORT");
    ASSERT_NE(report, nullptr);
    EXPECT_EQ((*report->Items())[1], "1^Yes");
    EXPECT_EQ(report->Width(), 9 * dialog.CharWd());
    TQBComboBox* deliver = EditorOf<TQBComboBox>(dialog, "DELIVER");
    ASSERT_NE(deliver, nullptr);
    EXPECT_TRUE(deliver->LongList());
    EXPECT_EQ(deliver->RpcCall(), "|^QSC(\"B\")\t^QSC(\t");
    EXPECT_NE(EditorOf<ui::TMemo>(dialog, "NOTES"), nullptr);
    // For a line height of 13 the memo is 47 pixels high, while the table moves on by 53, which
    // leaves 6 pixels before the next editor.
    EXPECT_EQ(EditorOf<ui::TMemo>(dialog, "NOTES")->Height(), 3 * h + 8);
    // the hidden orderable: no editor, no label, no space
    TDialogCtrl* hidden = dialog.CtrlFor("ORDERABLE");
    ASSERT_NE(hidden, nullptr);
    EXPECT_EQ(hidden->Editor, nullptr);
    EXPECT_EQ(hidden->Prompt, nullptr);
    // The hidden prompt still holds its default, and the accept test finds this 325 saved as the
    // orderable item.
    EXPECT_EQ(hidden->IHidden, "325");
    EXPECT_EQ(dialog.FirstCtrl(), dialog.CtrlFor("START")->Editor);
    EXPECT_NE(CountOf("QBEVNTX1 PROMPT IDS"), 0u);
    EXPECT_FALSE(dialog.FilterOut());
}

TEST_F(GenericDialog, APromptsNameKeepsItsLettersAndDigitsAndItsPlace) {
    // The dialog, its prompts and its menu item must be in the host's data before the activation,
    // which builds the editors from them.
    FHost.DataStore().Execute("INSERT INTO order_dialog (ien, name, display_name, base_ien, base_name, dgroup_ien)"
                              " VALUES (151, 'ZZ NAMES', 'Names', 151, 'ZZ NAMES', 10)");
    FHost.DataStore().Execute("INSERT INTO dialog_prompt (dialog_ien, prompt_id, prompt_ien, sequence, caption,"
                              " data_type, domain) VALUES (151, 'A', 41, 1, 'A', 'F', ''), (151, 'B', 42, 2, 'B', 'F', ''),"
                              " (151, 'C', 43, 3, 'C', 'F', ''), (151, 'START-DATE', 44, 4, 'Start', 'D', ''),"
                              " (151, 'CODE', 45, 5, 'Code', 'S', 'a:Alpha;b:Beta')");
    FHost.DataStore().Execute("INSERT INTO write_orders_item (location_ien, seq, item_id, name) VALUES"
                              " (11, 204, '151;152;10;D', 'Names')");
    ASSERT_TRUE(ActivateOrderDialog("151", CurrentRelease(), FOwner.get(), 1));
    auto& dialog = *dynamic_cast<TfrmODGen*>(uOrderDialog);
    // START-DATE is the fourth prompt yet gets the number 3, so the count starts from 0. The
    // hyphen is dropped, since a component name takes letters, digits and underscores.
    EXPECT_EQ(dialog.CtrlFor("START-DATE")->Editor->Name(), "STARTDATE_3");
    TQBComboBox* code = EditorOf<TQBComboBox>(dialog, "CODE");
    ASSERT_EQ(code->Items()->Count(), 2);
    // The domain "a:Alpha;b:Beta" is split at the semicolons and then at the colons, so index 1
    // has the ID "b" and the text "Beta".
    code->SetItemIndex(1);
    EXPECT_EQ(code->ItemID(), "b");
    EXPECT_EQ(code->Text(), "Beta");
}

TEST_F(GenericDialog, ADischargeOrderDoesNotShowThePrimaryPrompts) {
    TOrderDelayEvent discharge;
    discharge.EventType = 'D';
    discharge.EventIFN = 44;
    discharge.EventName = "DISCHARGE";
    bool seen = false;
    ui::TModalHandlerScope modal([&](ui::TCustomForm& Form) {
        auto* dialog = dynamic_cast<TfrmODGen*>(&Form);
        EXPECT_NE(dialog, nullptr);
        // A failed EXPECT does not stop the handler, so this return keeps a null form from being
        // used below it.
        if (!dialog) return ui::mrCancel;
        seen = true;
        EXPECT_TRUE(dialog->FilterOut());
        EXPECT_EQ(dialog->CtrlFor("NURSE"), nullptr) << "Primary nurse is not asked";
        EXPECT_NE(dialog->CtrlFor("COMMENT"), nullptr);
        return ui::mrCancel;
    });
    FBoxAnswer = ui::mrNo;   // the unsaved order is not accepted as the dialog closes
    ActivateOrderDialog("150", discharge, FOwner.get(), 1);
    // Without this check the test would pass even if no modal form had come up, because the other
    // checks are inside the handler.
    EXPECT_TRUE(seen);
}

TEST_F(GenericDialog, ValidationNamesEachPromptByItsLabel) {
    TfrmODGen& dialog = Open();
    std::string err;
    dialog.Validate(err);
    EXPECT_NE(err.find("Instructions is required."), std::string::npos) << err;
    EditorOf<TCaptionEdit>(dialog, "COMMENT")->SetText("Watch the breathing");
    EditorOf<TCaptionEdit>(dialog, "PULSE")->SetText("20");
    // T-1 is yesterday, which puts the stop before the start. The pulse of 20 is below its lower
    // limit, so one call has to report both faults.
    EditorOf<TQBDateBox>(dialog, "STOP")->SetText("T-1");
    dialog.ControlChange();
    // The first call's text is removed so that its "is required" cannot be mistaken for a result
    // of the second call.
    err.clear();
    dialog.Validate(err);
    EXPECT_EQ(err.find("is required"), std::string::npos) << err;
    EXPECT_NE(err.find("For Pulse below:  Enter a number between 40 and 200."), std::string::npos) << err;
    EXPECT_NE(err.find("The stop date must be after the start date."), std::string::npos) << err;
}

TEST_F(GenericDialog, AnAcceptedOrderSavesEveryAnswerAndTheHiddenDefault) {
    TfrmODGen& dialog = Open();
    EditorOf<TCaptionEdit>(dialog, "COMMENT")->SetText("Watch the breathing");
    EditorOf<TCaptionEdit>(dialog, "PULSE")->SetText("50");
    EditorOf<TQBComboBox>(dialog, "POSITION")->SelectByID("F");
    EditorOf<TQBComboBox>(dialog, "REPORT")->SelectByID("1");
    EditorOf<ui::TMemo>(dialog, "NOTES")->Lines()->SetText("First line\r\nSecond line\r\n\r\n");
    dialog.ControlChange();
    const std::string text = dialog.memOrder->Lines()->Text();
    EXPECT_NE(text.find("Watch the breathing"), std::string::npos) << text;
    EXPECT_NE(text.find("Call if pulse below 50"), std::string::npos) << text;
    EXPECT_NE(text.find("Position: Fowler"), std::string::npos) << text;
    dialog.cmdAccept->Click();
    ASSERT_EQ(CountOf("QBWDX SAVE"), 1u) << (FBoxes.empty() ? "" : FBoxes.back());
    EXPECT_EQ(SavedUnder("4,1"), "325") << "the hidden orderable's default";
    EXPECT_EQ(SavedUnder("31,1"), "50");
    EXPECT_EQ(SavedUnder("32,1"), "F");
    EXPECT_EQ(SavedUnder("33,1"), "1");
    EXPECT_EQ(SavedUnder("15,1"), "Watch the breathing");
    EXPECT_EQ(Value("SELECT orderable_ien FROM order_entry WHERE ien = " + LastOrderIen()), "325");
    // the start goes as a WQ time; the order's text words it as users read dates
    const std::string saved = Value("SELECT text FROM order_entry WHERE ien = " + LastOrderIen());
    EXPECT_TRUE(std::regex_search(saved, std::regex("Start: [A-Z]{3} [0-9]{2},[0-9]{4}"))) << saved;
}

namespace {

// Windows black, texts white: the black high-contrast scheme.
class TBlackScheme {
public:
    // The overrides are global to the process. The flag is raised after the colours are in place,
    // so that a check of the scheme finds the finished set.
    TBlackScheme() {
        for (ui::TColor c : {ui::clWindow, ui::clBtnFace, ui::clInfoBk}) ui::SetSysColorOverride(c, ui::clBlack);
        for (ui::TColor c : {ui::clWindowText, ui::clBtnText, ui::clInfoText, ui::clHighlightText})
            ui::SetSysColorOverride(c, ui::clWhite);
        ui::SetSysColorOverride(ui::clGrayText, ui::clLime);
        uCheckColorScheme = true;
    }
    // Raises the flag again after the colours are cleared, or later tests could go on with the
    // black scheme.
    ~TBlackScheme() {
        ui::ClearSysColorOverrides();
        uCheckColorScheme = true;
    }
};

}  // namespace

TEST_F(GenericDialog, InABlackSchemeTheBuiltControlsAreRecolouredOnceTheyExist) {
    // The scheme has to be in force before Open, because the editors are created and coloured
    // during the activation.
    TBlackScheme scheme;
    TfrmODGen& dialog = Open();
    EXPECT_FALSE(dialog.Actions().test(aaColorConversion)) << "the dialog re-colours its controls itself";
    TQBComboBox* lookup = EditorOf<TQBComboBox>(dialog, "DELIVER");
    ASSERT_NE(lookup, nullptr);
    EXPECT_TRUE(lookup->BlackColorMode());
    TQBComboBox* codes = EditorOf<TQBComboBox>(dialog, "POSITION");
    ASSERT_NE(codes, nullptr);
    EXPECT_TRUE(codes->BlackColorMode());
}

TEST_F(GenericDialog, TheScreenshot) {
    TfrmODGen& dialog = Open();
    EditorOf<TCaptionEdit>(dialog, "COMMENT")->SetText("Watch the breathing");
    EditorOf<TQBComboBox>(dialog, "POSITION")->SelectByID("F");
    dialog.ControlChange();
    EXPECT_TRUE(ui::test::SaveScreenshot(&dialog, "generic-dialog.png"));
}

}  // namespace zelt::test
