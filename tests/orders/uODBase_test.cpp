// The dialog base's other parts: the default sections shown in controls, responses shown by
// control class, the order's inpatient kind by its event, the items for order checking, quick
// orders saved and loaded, the generic dialog's prompts and names, and the treatment-factor
// answers carried to a new order.
#include <gtest/gtest.h>

#include "OrderDialogsFixture.h"
#include "controls/QBCtrls.h"
#include "controls/QBDtTm.h"
#include "foundation/uConst.h"
#include "orders/fODMisc.h"
#include "orders/rODBase.h"
#include "orders/uODBase.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "session/uCore.h"

namespace zelt::test {

// Dialogs here are built from creation settings that outlive a single dialog, and the open one is
// reached through frmODBase. OpenText sets those values before it builds a dialog, and the
// destructor puts the event settings back.
class DialogBase : public OrderDialogsTest {
protected:
    ~DialogBase() override {
        // Catches a dialog that the test left open. A test that deleted its own relies on this
        // pointer being null by now. The abort mark comes before the delete so that an unfinished
        // order is dropped without a question or a save.
        if (frmODBase) {
            frmODBase->SetAbortOrder(true);
            delete frmODBase;
        }
        // Without this the event type and ID of one test would reach the dialogs of the next.
        SetOrderEventTypeOnCreate('\0');
        SetOrderEventIDOnCreate(0);
    }
    TfrmODText* OpenText(char EventType = '\0', int EventID = 0) {
        // The three creation settings must be in place before new, since the dialog takes them up
        // while it is being built. Group and dialog number follow on the finished object, and
        // SetupDialog comes last because it works from them.
        SetOrderFormIDOnCreate(OD_TEXTONLY);
        SetOrderEventTypeOnCreate(EventType);
        SetOrderEventIDOnCreate(EventID);
        auto* dialog = new TfrmODText(ui::Application);
        dialog->SetDisplayGroup(10);
        dialog->SetDialogIEN(111);
        dialog->SetupDialog(OA_NEW, "");
        return dialog;
    }
};

TEST_F(DialogBase, DefaultSectionsGoIntoControlsByTheirClass) {
    auto form = rtl::CreateUnique<ui::TForm>(nullptr);
    auto* edit = ui::Place<ui::TEdit>(form.get(), form.get(), "edit", 0, 0, 100, 21);
    auto* list = ui::Place<ui::TListBox>(form.get(), form.get(), "list", 0, 30, 100, 60);
    auto* memo = ui::Place<ui::TMemo>(form.get(), form.get(), "memo", 0, 100, 100, 60);
    auto* combo = ui::Place<TQBComboBox>(form.get(), form.get(), "combo", 0, 170, 100, 21);
    // The combo shows piece 2 of an item, while its ItemID comes from piece 1.
    combo->SetPieces("2");
    TCtrlInits inits;
    // "~" opens a section, and the first character of the other lines gives their kind: "i" an
    // item to choose, "d" the default, "t" a line of text. The default repeats an item, so
    // Priority puts two entries into a list, not three.
    auto src = ListOf({"~Priority", "i9^ROUTINE", "i2^ASAP", "d2^ASAP", "~Comment", "tline one", "tline two"});
    inits.LoadDefaults(src.get());
    inits.SetControl(edit, "Priority");
    EXPECT_EQ(edit->Text(), "ASAP");
    inits.SetControl(list, "Priority");
    EXPECT_EQ(list->Items()->Count(), 2);
    inits.SetControl(memo, "Comment");
    EXPECT_EQ(memo->Lines()->Text(), "line one\r\nline two\r\n");
    inits.SetControl(combo, "Priority");
    EXPECT_EQ(combo->ItemID(), "2") << "the default item is chosen";
    inits.SetControl(edit, "Missing");
    EXPECT_EQ(edit->Text(), "") << "a missing section leaves the control cleared";
    // Text is put in first, so that the two calls can be told apart: SetControl clears a control
    // when the section is absent, SetListOnly does not touch it.
    memo->Lines()->SetText("kept");
    inits.SetListOnly(memo, "Missing");
    EXPECT_EQ(memo->Lines()->Text(), "kept\r\n") << "and SetListOnly leaves it as it was";
    inits.SetListOnly(list, "Comment");
    EXPECT_EQ((*list->Items())[0], "line one");
    // ResetControl drops the selection and keeps the items; ClearControl removes the items too.
    ResetControl(list);
    EXPECT_EQ(list->Items()->Count(), 2) << "a reset keeps the items";
    EXPECT_EQ(list->ItemIndex(), -1);
    ClearControl(list);
    EXPECT_EQ(list->Items()->Count(), 0);

    ui::TPopupMenu menu(form.get());
    int clicked = 0;
    // Builds one menu item per line of the section, all with the same handler, and leaves the
    // widest caption in the menu's Tag. An absent section empties the menu and sets Tag back to 0,
    // so nothing from the previous use remains.
    inits.SetPopupMenu(&menu, [&](rtl::TObject*) { ++clicked; }, "Comment");
    ASSERT_EQ(menu.Items()->Count(), 2);
    EXPECT_EQ(menu.Items()->Items(1)->Caption(), "line two");
    EXPECT_GT(menu.Tag(), 0) << "the widest caption in pixels";
    menu.Items()->Items(0)->Click();
    EXPECT_EQ(clicked, 1);
    inits.SetPopupMenu(&menu, nullptr, "Missing");
    EXPECT_EQ(menu.Items()->Count(), 0);
    EXPECT_EQ(menu.Tag(), 0);
}

TEST_F(DialogBase, ResponsesShowInControlsByTheirClass) {
    auto form = rtl::CreateUnique<ui::TForm>(nullptr);
    auto* check = ui::Place<ui::TCheckBox>(form.get(), form.get(), "check", 0, 0, 100, 21);
    auto* list = ui::Place<ui::TListBox>(form.get(), form.get(), "list", 0, 30, 100, 60);
    auto* qblist = ui::Place<TQBListBox>(form.get(), form.get(), "qblist", 0, 100, 100, 60);
    auto* combo = ui::Place<ui::TComboBox>(form.get(), form.get(), "combo", 0, 170, 100, 21);
    auto* label = ui::Place<ui::TLabel>(form.get(), form.get(), "label", 0, 200, 100, 21);
    list->Items()->Add("BID");
    list->Items()->Add("TID");
    qblist->Items()->Add("2^ASAP");
    qblist->Items()->Add("9^ROUTINE");
    combo->Items()->Add("ORAL");
    auto responses = ResponsesOf();
    struct Case {
        const char* ivalue;
        // The box follows the internal value: "1", "Y" and "y" check it, "0" and "N" do not.
        bool checked;
    } cases[] = {{"1", true}, {"Y", true}, {"y", true}, {"0", false}, {"N", false}};
    for (const Case& c : cases) {
        responses->Update("CHECK", 1, c.ivalue, "");
        // The box starts in the opposite state, so that a SetControl that did nothing would fail.
        check->SetChecked(!c.checked);
        responses->SetControl(check, "CHECK", 1);
        EXPECT_EQ(check->Checked(), c.checked) << c.ivalue;
    }
    // A plain list has no codes, so the external text "TID" finds the line, not the internal "T".
    responses->Update("SCHEDULE", 1, "T", "TID");
    responses->SetControl(list, "SCHEDULE", 1);
    EXPECT_EQ(list->ItemIndex(), 1);
    responses->Update("PRIORITY", 1, "9", "ROUTINE");
    responses->SetControl(qblist, "PRIORITY", 1);
    EXPECT_EQ(qblist->ItemIndex(), 1) << "by the internal value";
    // "BY MOUTH" is not among the combo's items, which hold just "ORAL"; the text is shown all the
    // same.
    responses->Update("ROUTE", 1, "1", "BY MOUTH");
    responses->SetControl(combo, "ROUTE", 1);
    EXPECT_EQ(combo->Text(), "BY MOUTH");
    responses->SetControl(label, "ROUTE", 1);
    EXPECT_EQ(label->Caption(), "BY MOUTH");
    label->SetCaption("kept");
    responses->SetControl(label, "ABSENT", 1);
    EXPECT_EQ(label->Caption(), "kept") << "nothing happens without a response";
}

// With types A and O the order is for an inpatient and with D it is not. For T the host decides by
// the event, 42 yes and 43 no. Without an event the patient's own state counts.
TEST_F(DialogBase, AnOrdersInpatientKindComesFromItsEvent) {
    struct Case {
        char type;
        int event;
        bool inpatient;
    } cases[] = {{'A', 0, true}, {'O', 0, true}, {'D', 0, false}, {'T', 42, true}, {'T', 43, false}, {'\0', 0, true}};
    for (const Case& c : cases) {
        TfrmODText* dialog = OpenText(c.type, c.event);
        EXPECT_EQ(dialog->OrderForInpatient(), c.inpatient) << c.type << c.event;
        // Marked as aborted so that the delete does not treat the dialog as an unsaved order.
        dialog->SetAbortOrder(true);
        delete dialog;
    }
    // The case without an event ran after 43, yet 43 is still the last question sent: without an
    // event the host is not asked.
    EXPECT_EQ(Sent("QBEVNTX1 ISPASS1").back(), (Lines{"43", "T"}));
}

// Orderable items and additives each give a line, and the filler decides what is added to it. QB
// has the bare ID, ZW the specimen 70, XZY the drug 901. XZUK marks the base solution with
// "B;500", its volume, and an additive with "A".
TEST_F(DialogBase, TheItemsForOrderChecksFollowTheFiller) {
    auto responses = ResponsesOf();
    responses->Update("ORDERABLE", 1, "301", "CBC");
    responses->Update("SPECIMEN", 1, "70", "BLOOD");
    responses->Update("DRUG", 1, "901", "LISINOPRIL");
    responses->Update("VOLUME", 1, "500", "500");
    responses->Update("ADDITIVE", 2, "77", "KCL");
    // This response must appear in none of the lists. For XZY and XZUK the other responses follow
    // the items in full, as filler, prompt, instance, internal and external value.
    responses->Update("COMMENT", 1, "x", "x");
    responses->Update("START", 1, "3270101", "Jan 1");
    struct Case {
        const char* filler;
        Lines lines;
    } cases[] = {
        {"QB", {"301", "77"}},
        {"ZW", {"301^ZW^70", "77^ZW^"}},
        {"XZY", {"301^XZY^901", "77^XZY^", "XZY^ORDERABLE^1^301^CBC", "XZY^SPECIMEN^1^70^BLOOD", "XZY^DRUG^1^901^LISINOPRIL",
                 "XZY^VOLUME^1^500^500", "XZY^ADDITIVE^2^77^KCL", "XZY^START^1^3270101^Jan 1"}},
        {"XZUK", {"301^XZUK^B;500", "77^XZUK^A", "XZUK^ORDERABLE^1^301^CBC", "XZUK^SPECIMEN^1^70^BLOOD",
                  "XZUK^DRUG^1^901^LISINOPRIL", "XZUK^VOLUME^1^500^500", "XZUK^ADDITIVE^2^77^KCL",
                  "XZUK^START^1^3270101^Jan 1"}},
    };
    for (const Case& c : cases) {
        rtl::TStringList items;
        std::string start;
        responses->BuildOCItems(&items, start, c.filler);
        EXPECT_EQ(LinesOf(items), c.lines) << c.filler;
        // The start comes back through its own parameter as the internal value of START, whatever
        // the filler.
        EXPECT_EQ(start, "3270101");
    }
}

TEST_F(DialogBase, TheAcceptAsksTheOrderChecksWithTheItems) {
    SetOrderFormIDOnCreate(OD_MISC);
    auto* dialog = new TfrmODMisc(ui::Application);
    dialog->SetDisplayGroup(10);
    dialog->SetDialogIEN(110);
    dialog->SetupDialog(OA_NEW, "");
    // The list must be filled before an entry can be selected by its ID. ControlChange then
    // carries the choice into the responses, from which the accept builds its items.
    dialog->cboCare->InitLongList("");
    dialog->cboCare->SelectByID("324");
    dialog->ControlChange();
    dialog->cmdAccept->Click();
    const std::vector<Lines> accepted = Sent("QBWDXC ACCEPT");
    ASSERT_EQ(accepted.size(), 1u);
    EXPECT_EQ(accepted[0][1], "QB");
    // The test enters no start, so "Now" comes from the dialog itself.
    EXPECT_EQ(accepted[0][2], "Now");
    EXPECT_EQ(accepted[0][4], "1=324");
}

TEST_F(DialogBase, AQuickOrderIsSavedUnderItsNameAndLoadsAgain) {
    auto responses = ResponsesOf("QB GXMISC GENERAL");
    responses->SetDisplayGroup(10);
    responses->Update("ORDERABLE", 1, "323", "INTAKE AND OUTPUT");
    responses->Update("COMMENT", 1, "Every shift", "Every shift");
    // Goes in as 0 for a new quick order and comes back with the number the host gave it, which
    // SetQuickOrder needs below.
    int ien = 0;
    responses->SaveQuickOrder(ien, "Strict I and O");
    ASSERT_GT(ien, 0);
    const Lines sent = Sent("QBWDXQ DLGSAVE").back();
    EXPECT_EQ(sent[0], responses->OrderCRC());
    EXPECT_EQ(sent[1], "Strict I and O");
    EXPECT_EQ(sent[2], "10");
    // Responses are keyed by prompt number and instance, and carry internal values: 323, not
    // INTAKE AND OUTPUT. That the loaded order shows the name again means it was found anew from
    // the number.
    EXPECT_EQ(sent[3], "4,1=323|15,1=Every shift");
    auto loaded = ResponsesOf("QB GXMISC GENERAL");
    loaded->SetQuickOrder(ien);
    EXPECT_EQ(loaded->OrderText(), "INTAKE AND OUTPUT Every shift");
    EXPECT_EQ(loaded->OrderCRC(), responses->OrderCRC());
}

TEST_F(DialogBase, TheGenericDialogsNamesAndPrompts) {
    TDialogNames names;
    IdentifyDialog(names, 110);
    EXPECT_EQ(names.Internal, "QB GXMISC GENERAL");
    EXPECT_EQ(names.Display, "Patient Care");
    EXPECT_EQ(names.BaseIEN, 110);
    std::vector<std::unique_ptr<TDialogItem>> items;
    LoadOrderPrompting(items, 110);
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0]->ID, "ORDERABLE");
    EXPECT_TRUE(items[0]->Required);
    EXPECT_EQ(items[0]->DataType, 'P');
    EXPECT_EQ(items[0]->Prompt, "Patient Care");
    // The text line before the first "~" belongs to no item and is dropped, as is the line of
    // unknown kind "x". The "t" lines after the item extend its default without a break before the
    // first, hence "firstline one".
    auto src = ListOf({"tignored", "~NOTE^0^1^Note^W^^first^^help", "tline one", "tline two", "xother"});
    std::vector<std::unique_ptr<TDialogItem>> parsed;
    ExtractOrderPrompting(parsed, src.get());
    ASSERT_EQ(parsed.size(), 1u);
    // The line itself says W; for a hidden item that type is replaced by H.
    EXPECT_EQ(parsed[0]->DataType, 'H') << "a hidden item";
    EXPECT_EQ(parsed[0]->EDefault, "firstline one\r\nline two\r\n");
    EXPECT_EQ(parsed[0]->HelpText, "help");
}

TEST_F(DialogBase, TheTreatmentFactorAnswersGoToTheNewOrder) {
    FHost.DataStore().Execute("INSERT INTO order_copay (order_ien, answers) VALUES (5001, 'SC;1^AO;0')");
    TfrmODText* dialog = OpenText();
    // Fetches the answers of the older order and keeps them in the dialog, prefixed with that
    // order's ID, until the accept.
    dialog->SetDefaultCoPay("5001;1");
    EXPECT_EQ(dialog->DfltCopay(), "5001;1^SC;1^AO;0");
    EXPECT_EQ(Sent("QBWDXZ4 CPLST").back(), (Lines{Jessup, "1=5001;1"}));
    dialog->memText->Lines()->SetText("Check the pulses");
    dialog->cmdAccept->Click();
    // The new order has no number until it is accepted, so the answers can be sent only after the
    // save, under the ID read here.
    const std::string id = LastOrderIen() + ";1";
    // The answers travel as a string of seven letters, and the host turns them back into the
    // "SC;1^AO;0" it stores.
    EXPECT_EQ(Sent("QBWDXZ4 CPINFO").back(), (Lines{"1=" + id + "^CUNNNNN"}));
    EXPECT_EQ(Value("SELECT answers FROM order_copay WHERE order_ien = " + LastOrderIen()), "SC;1^AO;0");
    EXPECT_EQ(GetDefaultCopay("424242;1"), "") << "an order without answers";
}

TEST_F(DialogBase, ATabbedDialogAsksAndStartsAfreshWhenItsTabCloses) {
    TfrmODText* dialog = OpenText();
    dialog->memText->Lines()->SetText("Turn every two hours");
    FBoxAnswer = ui::mrNo;
    // Starts as the opposite of the expected result, so that a TabClose that set nothing would
    // fail.
    bool canClose = false;
    dialog->TabClose(canClose);
    EXPECT_TRUE(canClose);
    EXPECT_EQ(FBoxes.back(), "Unsaved Order: Accept the following order?\r\n\r\nTurn every two hours");
    EXPECT_EQ(dialog->memText->Lines()->Text(), "") << "re-initialised";
    EXPECT_EQ(CountOf("QBWDX SAVE"), 0u);
    dialog->memText->Lines()->SetText("Turn every two hours");
    // An unreadable start makes the save fail, which is what the Yes answer has to run into.
    dialog->txtStart->SetText("NOT A DATE");
    FBoxAnswer = ui::mrNone;
    // Two different boxes come up now, so one fixed answer no longer serves: the question gets Yes
    // and the error message gets OK. They are still recorded in FBoxes.
    ui::TMessageBoxHandlerScope answers([this](const ui::TMessageBoxRequest& Request) {
        FBoxes.push_back(Request.Caption + ": " + Request.Text);
        return Request.Caption == "Unsaved Order" ? ui::mrYes : ui::mrOk;
    });
    dialog->TabClose(canClose);
    EXPECT_FALSE(canClose) << "Yes with a failing save refuses";
    // After a refused close the text is still there for the user to correct; after No, above, it
    // was discarded.
    EXPECT_EQ(dialog->memText->Lines()->Text(), "Turn every two hours\r\n");
}

}  // namespace zelt::test
