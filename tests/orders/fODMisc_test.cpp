// The patient care and text-only order dialogs on the dialog base: filled, accepted and saved on
// the host, added to the session's changes; their validation, the close question, the "another
// order" loop, and the faults of the base that are mended (a refused lab change, a save without an
// order, an emptied box of a copied order).
#include <gtest/gtest.h>

#include "OrderDialogsFixture.h"
#include "accessibility/QZ508AccessibilityManager.h"
#include "chart/fPage.h"
#include "controls/QBCtrls.h"
#include "controls/QBCtrlsCaption.h"
#include "controls/QBDtTm.h"
#include "foundation/uConst.h"
#include "orders/fODMisc.h"
#include "orders/uODBase.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/StdCtrls.h"
#include "session/uCore.h"
#include "support/ui/UiTestSupport.h"

namespace zelt::test {

namespace {

// Drives the text-only and patient care dialogs from opening to closing and checks the request
// sent, the host's row and the session's changes. Open sets up a dialog the way a caller must, and
// Gone lets a closed dialog finish its deferred destruction before anything is concluded from
// frmODBase. That global holds the current dialog, so a test gets rid of one dialog before it
// opens the next. Message boxes are answered by the fixture, which records their texts in FBoxes,
// so the answer has to be set before the step that raises the question.
constexpr int TextDialog = 111;
constexpr int CareDialog = 110;
constexpr int NursingGroup = 10;

}  // namespace

class OrderDialogs : public OrderDialogsTest {
protected:
    ~OrderDialogs() override {
        // a dialog still open goes without its close question
        if (frmODBase) {
            frmODBase->SetAbortOrder(true);
            delete frmODBase;
        }
    }

    // The form ID is set before the constructor runs, and the display group and dialog number
    // before SetupDialog. For a change or a copy the ID is the order's ID behind an "X" or a "C";
    // for a quick order it is the bare number of the quick order.
    template <class T>
    T* Open(int FormID, int DialogIEN, int Action = OA_NEW, const std::string& ID = "") {
        SetOrderFormIDOnCreate(FormID);
        auto* dialog = new T(ui::Application);
        dialog->SetDisplayGroup(NursingGroup);
        dialog->SetDialogIEN(DialogIEN);
        dialog->SetupDialog(Action, ID);
        dialog->Show();
        return dialog;
    }
    // Runs what a closed dialog left to do; true when it is gone.
    bool Gone() {
        // A closed dialog is destroyed from the message queue, not inside Close. Without this call
        // frmODBase could still point to a dialog that is about to go.
        ui::Application->ProcessMessages();
        return frmODBase == nullptr;
    }
    void PickCare(TfrmODMisc* Dialog, const std::string& ID) {
        // The list is loaded from its start before the item is selected by ID. ControlChange
        // follows explicitly, so that the order text takes in the selection made in code.
        Dialog->cboCare->InitLongList("");
        ASSERT_GE(Dialog->cboCare->SelectByID(ID), 0);
        Dialog->ControlChange();
    }
};

// The text and patient care dialogs keep their buttons' captions as given ("Accept Order",
// "Quit"): no two of their captions share an accelerator.
TEST_F(OrderDialogs, TheTextAndCareDialogsShareNoAccelerator) {
    struct Case {
        const char* Name;
        // A function rather than a ready dialog, so that the second dialog is not created until
        // the first one is deleted.
        std::function<TfrmODBase*()> Open;
    };
    const Case cases[] = {
        {"text only", [this] { return Open<TfrmODText>(OD_TEXTONLY, TextDialog); }},
        {"patient care", [this] { return Open<TfrmODMisc>(OD_MISC, CareDialog); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TfrmODBase* dialog = c.Open();
        EXPECT_EQ(dialog->cmdAccept->Caption(), "Accept Order");
        EXPECT_EQ(dialog->cmdQuit->Caption(), "Quit");
        EXPECT_EQ(ui::test::SharedAccelerators(dialog), std::vector<std::string>{});
        dialog->SetAbortOrder(true);
        delete dialog;
        ASSERT_EQ(frmODBase, nullptr);
    }
}

TEST_F(OrderDialogs, ATextOrderIsSavedAddedToTheChangesAndTheDialogOffersAnother) {
    auto* dialog = Open<TfrmODText>(OD_TEXTONLY, TextDialog);
    EXPECT_EQ(dialog->Caption(), "Text Only Order");
    EXPECT_EQ(dialog->txtStart->Text(), "NOW");
    EXPECT_EQ(dialog->FillerID(), "QB");
    dialog->memText->Lines()->SetText("Keep the head of the bed at 30 degrees.\r\nCheck every shift.");
    EXPECT_EQ(dialog->memOrder->Lines()->Text(), "Keep the head of the bed at 30 degrees.\r\nCheck every shift.\r\n");
    std::string heard;
    // The query handler is called directly, in the way the accessibility layer would call it for a
    // screen reader.
    dialog->QZ508CompMemOrder->OnStateQuery(dialog->QZ508CompMemOrder, heard);
    EXPECT_EQ(heard, dialog->memOrder->Lines()->Text()) << "a screen reader hears the order text";
    dialog->cmdAccept->Click();
    EXPECT_TRUE(WUZQOkToSave);
    const std::vector<Lines> saves = Sent("QBWDX SAVE");
    ASSERT_EQ(saves.size(), 1u);
    const Lines& p = saves[0];
    // This has to be an ASSERT, because the checks below index the parameters up to 11 and would
    // read past the end of a shorter list.
    ASSERT_EQ(p.size(), 12u);
    EXPECT_EQ(p[0], Jessup);
    EXPECT_EQ(p[1], "1201");
    EXPECT_EQ(p[2], std::to_string(NorthWard));
    EXPECT_EQ(p[3], "QB GXTEXT WORD PROCESSING ORDER");
    EXPECT_EQ(p[4], std::to_string(NursingGroup));
    EXPECT_EQ(p[5], std::to_string(TextDialog));
    EXPECT_EQ(p[6], "");
    EXPECT_EQ(p[9], "") << "an inpatient's nursing order is no clinic order";
    EXPECT_EQ(p[11], "0");
    // A word-processing answer is sent in two parts: the answer itself holds a reference to the
    // "WP" array, and the lines follow there under 1, 2 and so on. The two lines typed here give
    // two entries.
    EXPECT_EQ(SavedUnder("15,1"), "QBDIALOG(\"WP\",15,1)");
    EXPECT_EQ(SavedUnder("\"WP\",15,1,1,0"), "Keep the head of the bed at 30 degrees.");
    EXPECT_EQ(SavedUnder("\"WP\",15,1,2,0"), "Check every shift.");
    EXPECT_EQ(SavedUnder("6,1"), "NOW");
    EXPECT_EQ(SavedUnder("\"QBCHECK\""), "0");
    const std::string ien = LastOrderIen();
    const std::string id = ien + ";1";
    EXPECT_EQ(Value("SELECT status || '/' || text || '/' || provider_ien || '/' || location_ien FROM order_entry"
                    " WHERE ien = " + ien),
              "UNSIGNED/Keep the head of the bed at 30 degrees.\nCheck every shift./1201/11");
    ASSERT_TRUE(Changes->Exist(CH_ORD, id));
    const TChangeItem* item = Changes->Locate(CH_ORD, id);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->SignState, CH_SIGN_YES) << "TALLIS writes for herself and signs orders";
    // The change's text has no line break at its end, whereas a memo's Text() ends in one. That is
    // why this string differs from the one compared with memOrder above.
    EXPECT_EQ(item->Text, "Keep the head of the bed at 30 degrees.\r\nCheck every shift.");
    // the text dialog offers another order: it stays, empty
    EXPECT_EQ(frmODBase, dialog);
    EXPECT_EQ(dialog->memText->Lines()->Text(), "");
    EXPECT_EQ(dialog->Responses()->TheList().size(), 0u);
    EXPECT_FALSE(Gone());
}

TEST_F(OrderDialogs, APatientCareOrderShowsItsItemAndInstructionsAndCloses) {
    auto* dialog = Open<TfrmODMisc>(OD_MISC, CareDialog);
    EXPECT_EQ(dialog->Caption(), "Patient Care Order");
    EXPECT_EQ(dialog->cmdQuit->Caption(), "Quit");
    PickCare(dialog, "326");
    dialog->txtComment->SetText("Change the dressing at night");
    // the start "Now" is the prompt's omitted value
    EXPECT_EQ(dialog->memOrder->Lines()->Text(), "WOUND CARE Change the dressing at night \r\n");
    dialog->txtComment->SetText("");
    EXPECT_EQ(dialog->memOrder->Lines()->Text(), "WOUND CARE \r\n") << "every change rebuilds the answers";
    dialog->calStart->SetText("T+1");
    // T+1 is not the omitted value, so the start now appears in the text. Setting it back to "Now"
    // takes it out again.
    EXPECT_EQ(dialog->memOrder->Lines()->Text(), "WOUND CARE Start: T+1\r\n");
    dialog->calStart->SetText("Now");
    dialog->txtComment->SetText("Change the dressing at night");
    EXPECT_EQ(Sent("QBWDX ORDITM").back(), (Lines{"", "1", "S.NURS", "0"}));
    dialog->cmdAccept->Click();
    EXPECT_EQ(SavedUnder("4,1"), "326");
    EXPECT_EQ(SavedUnder("15,1"), "Change the dressing at night");
    EXPECT_EQ(Value("SELECT text || '/' || orderable_ien FROM order_entry WHERE ien = " + LastOrderIen()),
              "WOUND CARE Change the dressing at night/326")
        << "the host words the order from the answers; NOW is left out";
    EXPECT_TRUE(Gone()) << "the patient care dialog offers no other order";
}

TEST_F(OrderDialogs, TheValidationTextsOfBothDialogs) {
    auto* care = Open<TfrmODMisc>(OD_MISC, CareDialog);
    // One string serves all the calls: Validate replaces what an earlier call left in it, and a
    // valid order leaves it empty.
    std::string errors;
    care->Validate(errors);
    EXPECT_EQ(errors, "A patient care item must be selected.");
    PickCare(care, "325");
    care->calStart->SetText("T+1");
    // Equal dates are the boundary case, and the two dialogs differ on it: this one refuses T+1
    // for both, while the text dialog below accepts the same pair.
    care->calStop->SetText("T+1");
    care->Validate(errors);
    EXPECT_EQ(errors, "The stop date must be after the start date.") << "a stop equal to the start is refused";
    care->calStop->SetText("T+2");
    care->Validate(errors);
    EXPECT_EQ(errors, "");
    care->calStop->SetText("SOMEDAY");
    care->Validate(errors);
    EXPECT_NE(errors.find("The stop date is not valid."), std::string::npos) << errors;
    care->SetAbortOrder(true);
    delete care;

    auto* text = Open<TfrmODText>(OD_TEXTONLY, TextDialog);
    // Lines made up of blanks count as no text, so the check has to look past the number of lines.
    text->memText->Lines()->SetText("  \r\n  \r\n");
    text->Validate(errors);
    EXPECT_EQ(errors, "Some text must be entered.");
    text->memText->Lines()->SetText("Ambulate in the hall");
    text->txtStart->SetText("T+1");
    text->txtStop->SetText("T+1");
    text->Validate(errors);
    EXPECT_EQ(errors, "") << "equal start and stop are accepted";
    // T is today and the start is T+1, so the stop now falls a day before the start, which the
    // text dialog does refuse.
    text->txtStop->SetText("T");
    text->Validate(errors);
    EXPECT_EQ(errors, "Stop date must be greater than start date.");
    text->txtStart->SetText("NOT A DATE");
    text->txtStop->SetText("");
    text->Validate(errors);
    EXPECT_EQ(errors, "Unable to interpret start date.");
    text->txtStart->SetText("NOW");

    // the base checks: only the last failing one is told
    Encounter->SetLocation(0);
    Encounter->SetProvider(0);
    // Provider and location are both missing, but the provider's text alone comes back. Once the
    // provider is restored, the same call tells of the location.
    text->Validate(errors);
    EXPECT_EQ(errors, "A provider who is authorized to write orders must be indentified.\r\n"
                      "(Select File | Update Provider/Location)");
    Encounter->SetProvider(1201);
    text->Validate(errors);
    EXPECT_EQ(errors, "A location must be identified.\r\n(Select File | Update Provider/Location)");
    Encounter->SetLocation(NorthWard);
    text->Responses()->Update("START", 1, "3000101", "Jan 1, 2000");
    // The qualified call runs the base class's checks alone. The past start was written straight
    // into the responses, and the text dialog's own Validate, which works from its boxes, is left
    // out.
    text->TfrmODBase::Validate(errors);
    EXPECT_EQ(errors, "The start date may not be earlier than the present.");
}

TEST_F(OrderDialogs, ATextOrderTakesTheTypedTextAndEscapeQuitsIt) {
    auto* dialog = Open<TfrmODText>(OD_TEXTONLY, TextDialog);
    // A window gets the keyboard focus some time after Show. Typing before that could send the
    // keys to another control.
    ASSERT_TRUE(ui::test::WaitFor([&] { return ui::test::KeyboardFocusControl() == dialog->memText; }))
        << "the keys go to " << (ui::test::KeyboardFocusControl() ? ui::test::KeyboardFocusControl()->Name() : "nothing");
    ui::test::TypeText(dialog->memText, "Ambulate");
    EXPECT_EQ(dialog->memText->Text(), "Ambulate");
    FBoxAnswer = ui::mrNo;
    ui::test::PressKeyInWindow(dialog, ui::VK_ESCAPE);
    EXPECT_EQ(FBoxes.size(), 1u) << "Escape asks about the typed order as Quit does";
    EXPECT_TRUE(Gone());
    EXPECT_EQ(CountOf("QBWDX SAVE"), 0u);
}

TEST_F(OrderDialogs, ClosingANewOrderAsksToAcceptIt) {
    auto* dialog = Open<TfrmODText>(OD_TEXTONLY, TextDialog);
    dialog->memText->Lines()->SetText("Weigh the patient daily");
    FBoxAnswer = ui::mrNo;
    dialog->cmdQuit->Click();
    ASSERT_FALSE(FBoxes.empty());
    EXPECT_EQ(FBoxes.back(), "Unsaved Order: Accept the following order?\r\n\r\nWeigh the patient daily");
    EXPECT_TRUE(Gone());
    EXPECT_EQ(CountOf("QBWDX SAVE"), 0u) << "No discards the order";

    auto* again = Open<TfrmODText>(OD_TEXTONLY, TextDialog);
    again->memText->Lines()->SetText("Weigh the patient daily");
    FBoxAnswer = ui::mrYes;
    // Close raises the same question as the Quit button, and the answer Yes runs the full accept,
    // save included, before the dialog goes.
    again->Close();
    EXPECT_EQ(CountOf("QBWDX SAVE"), 1u) << "Yes saves it";
    EXPECT_TRUE(Gone());

    // a save that fails keeps the dialog and the text
    auto* failing = Open<TfrmODText>(OD_TEXTONLY, TextDialog);
    failing->memText->Lines()->SetText("  ");
    failing->memText->Lines()->SetText("x");
    failing->txtStart->SetText("NOT A DATE");
    FBoxes.clear();
    // Two boxes with different answers are expected here, which the single FBoxAnswer cannot give:
    // Yes to the question, then OK to the message that the save failed.
    ui::TMessageBoxHandlerScope answers([this](const ui::TMessageBoxRequest& Request) {
        FBoxes.push_back(Request.Caption + ": " + Request.Text);
        return Request.Caption == "Unsaved Order" ? ui::mrYes : ui::mrOk;
    });
    failing->Close();
    EXPECT_FALSE(Gone());
    EXPECT_EQ(failing->memText->Lines()->Text(), "x\r\n");
    // The question comes first and the refusal second. Because the accept failed, the close is
    // called off and the typed "x" is still in the memo.
    ASSERT_EQ(FBoxes.size(), 2u);
    EXPECT_EQ(FBoxes[1], "Unable to Save Order: This order cannot be saved for the following reason(s):\r\n\r\n"
                         "Unable to interpret start date.");
}

TEST_F(OrderDialogs, AChangeOffersCancelAsksNothingAndClosesAfterOneOrder) {
    auto* first = Open<TfrmODMisc>(OD_MISC, CareDialog);
    PickCare(first, "322");
    first->txtComment->SetText("Before breakfast");
    first->cmdAccept->Click();
    ASSERT_TRUE(Gone());
    const std::string id = LastOrderIen() + ";1";

    auto* change = Open<TfrmODMisc>(OD_MISC, CareDialog, OA_CHANGE, "X" + id);
    EXPECT_EQ(change->cmdQuit->Caption(), "Cancel");
    // The leading "X" marks the action and is taken off, so EditOrder is the plain order ID again.
    EXPECT_EQ(change->Responses()->EditOrder(), id);
    EXPECT_EQ(change->txtComment->Text(), "Before breakfast");
    EXPECT_EQ(change->cboCare->ItemID(), "322");
    EXPECT_EQ(change->memOrder->Lines()->Text(), "DAILY WEIGHT Before breakfast \r\n");
    // Emptied so that the check after Quit sees just the boxes raised by closing the change.
    FBoxes.clear();
    change->cmdQuit->Click();
    EXPECT_TRUE(Gone());
    EXPECT_TRUE(FBoxes.empty()) << "a change is not asked about";
}

TEST_F(OrderDialogs, ARefusedChangeOfALabOrderIsNotSavedAndTheDialogStays) {
    auto* first = Open<TfrmODMisc>(OD_MISC, CareDialog);
    PickCare(first, "321");
    first->cmdAccept->Click();
    ASSERT_TRUE(Gone());
    const std::string id = LastOrderIen() + ";1";
    // This setting makes the host turn down the lab check with the given text. It is added after
    // the first order is saved, so that there is an order to change.
    FHost.DataStore().Execute("INSERT INTO setting (name, value) VALUES ('les_rejection', 'The lab has collected it.')");
    auto* change = Open<TfrmODMisc>(OD_MISC, CareDialog, OA_CHANGE, "X" + id);
    change->SetDisplayGroup(2);  // LABORATORY: the changed-lab check applies
    // The count is taken after the first order's own save, so an unchanged count means that the
    // refused change sent nothing.
    const size_t saves = CountOf("QBWDX SAVE");
    change->cmdAccept->Click();
    EXPECT_EQ(CountOf("QBWDX SAVE"), saves) << "nothing saved";
    EXPECT_FALSE(change->AcceptOK());
    EXPECT_FALSE(Gone());
    ASSERT_FALSE(FBoxes.empty());
    EXPECT_NE(FBoxes.back().find("\rThe lab has collected it."), std::string::npos) << FBoxes.back();
    const Lines les = Sent("QBWDXZ5 LESAPI").back();
    // The check sends patient, item, location, provider and start as one string: 321 is the item
    // picked above, 11 the ward and 1201 the provider.
    EXPECT_EQ(les[0], std::string(Jessup) + "^321^11^1201^Now");
}

TEST_F(OrderDialogs, ASaveWithoutAnOrderIsAFailureThatKeepsTheInput) {
    auto* dialog = Open<TfrmODText>(OD_TEXTONLY, TextDialog);
    dialog->memText->Lines()->SetText("Bed rest");
    dialog->Responses()->SetDialog("QB GXTEXT UNKNOWN");  // the host files nothing for it
    dialog->ControlChange();
    dialog->cmdAccept->Click();
    EXPECT_EQ(CountOf("QBWDX SAVE"), 1u);
    EXPECT_FALSE(dialog->AcceptOK());
    EXPECT_FALSE(WUZQOkToSave);
    ASSERT_FALSE(FBoxes.empty());
    EXPECT_EQ(FBoxes.back(), "Unable to Save Order: Unexpected error - it was not possible to save this order.");
    EXPECT_EQ(dialog->memText->Lines()->Text(), "Bed rest\r\n");
    EXPECT_FALSE(Gone());
}

TEST_F(OrderDialogs, AHostThatRefusesTheSaveKeepsTheDialogAndItsInput) {
    FExpectServerErrors = true;
    // The lock belongs to user 1202, not to the 1201 who writes the order here, so the host
    // refuses the save with an error rather than an empty reply.
    FHost.DataStore().Execute("INSERT INTO patient_order_lock (dfn, user_ien, connection) VALUES (100013, 1202, 1)");
    auto* dialog = Open<TfrmODText>(OD_TEXTONLY, TextDialog);
    dialog->memText->Lines()->SetText("Bed rest");
    try {
        dialog->cmdAccept->Click();
    } catch (const rtl::EAbort&) {
        // the call layer showed the host's refusal and ended the accept
    }
    ASSERT_EQ(FServerErrors.size(), 1u);
    EXPECT_NE(FServerErrors[0].find("is writing orders for this patient"), std::string::npos) << FServerErrors[0];
    EXPECT_FALSE(dialog->AcceptOK());
    EXPECT_EQ(dialog->memText->Lines()->Text(), "Bed rest\r\n");
    EXPECT_EQ(Changes->Count(), 0);
    EXPECT_FALSE(Gone());
}

TEST_F(OrderDialogs, AnEmptiedBoxOfACopiedOrderTakesItsAnswerAway) {
    auto* first = Open<TfrmODText>(OD_TEXTONLY, TextDialog);
    first->memText->Lines()->SetText("Out of bed to chair");
    first->txtStop->SetText("T+3");
    first->cmdAccept->Click();
    const std::string id = LastOrderIen() + ";1";
    // After its accept the text dialog stays open for another order. It has to be closed here
    // without a question, because the copy needs frmODBase to be free.
    first->SetAbortOrder(true);
    first->Close();
    ASSERT_TRUE(Gone());

    auto* copy = Open<TfrmODText>(OD_TEXTONLY, TextDialog, OA_COPY, "C" + id);
    EXPECT_EQ(copy->txtStop->Text(), "T+3");
    EXPECT_EQ(copy->memText->Lines()->Text(), "Out of bed to chair\r\n");
    copy->txtStop->SetText("");
    // Emptying the box removes the response itself. If the copied T+3 stayed among the responses,
    // the new order would be saved with a stop date the user had deleted.
    EXPECT_EQ(copy->Responses()->FindResponseByName("STOP", 1), nullptr);
    copy->cmdAccept->Click();
    EXPECT_EQ(SavedUnder("7,1"), "<none>") << "the old stop date is not sent";
    EXPECT_TRUE(Gone()) << "a copy closes after one order";
}

TEST_F(OrderDialogs, KeyVariablesAreReadByNameAndTheDialogPopsItsLevel) {
    PushKeyVars("X^Y^Z");
    // The second piece is left empty on purpose: the lookup still finds "Y" from the level below,
    // while the first piece gives the newer "A" and not "X". Names are matched without regard to
    // case.
    PushKeyVars("A^^C");
    auto* dialog = Open<TfrmODText>(OD_TEXTONLY, TextDialog);
    dialog->SetKeyVariables(GetKeyVars());
    EXPECT_EQ(dialog->GetKeyVariable("zwfsamp"), "Y");
    EXPECT_EQ(dialog->GetKeyVariable("ZWFZX"), "A");
    EXPECT_EQ(dialog->GetKeyVariable("OTHER"), "");
    dialog->cmdQuit->Click();
    EXPECT_TRUE(Gone());
    // Two levels were pushed and the closing dialog takes one away, so the caller's own level is
    // left in place.
    EXPECT_EQ(KeyVarLevels(), 1) << "a closing dialog pops one level";
}

TEST_F(OrderDialogs, TheMessagePanelShowsOnlyVisibleText) {
    auto* dialog = Open<TfrmODText>(OD_TEXTONLY, TextDialog);
    // Blanks and line breaks alone do not bring up the panel, so an empty message from the host
    // would not take up room in the dialog.
    dialog->OrderMessage("   \r\n  ");
    EXPECT_FALSE(dialog->MessageShown());
    dialog->OrderMessage("Check the wound daily.");
    EXPECT_TRUE(dialog->MessageShown());
    EXPECT_EQ(dialog->pnlMessage->Caption(), "Informational Message.");
    ASSERT_NE(dialog->imgMessage->Picture()->Graphic(), nullptr) << "the system's information picture";
    EXPECT_EQ(dialog->imgMessage->Picture()->Width(), 32);
    EXPECT_EQ(dialog->imgMessage->Picture()->Height(), 32);
    dialog->InitDialog();
    EXPECT_FALSE(dialog->MessageShown()) << "clearing the dialog hides it";
}

TEST_F(OrderDialogs, TheFillersDisplayChecksAreAskedOncePerFiller) {
    const size_t before = CountOf("QBWDXC DISPLAY");
    auto* dialog = Open<TfrmODText>(OD_TEXTONLY, TextDialog);
    EXPECT_EQ(CountOf("QBWDXC DISPLAY"), before + 1);
    // Opening the dialog has already set the filler "QB". The list of fillers asked about is kept
    // outside the dialog and compared without regard to case, so "qb" sends no request until the
    // list is cleared.
    dialog->SetFillerID("qb");
    EXPECT_EQ(CountOf("QBWDXC DISPLAY"), before + 1) << "the same filler in another case";
    ClearFillerAppList();
    dialog->SetFillerID("QB");
    EXPECT_EQ(CountOf("QBWDXC DISPLAY"), before + 2);
}

TEST_F(OrderDialogs, TheTextOrderScreenshot) {
    auto* dialog = Open<TfrmODText>(OD_TEXTONLY, TextDialog);
    dialog->memText->Lines()->SetText("Fall precautions.\r\nBed in the lowest position, call light within reach.");
    dialog->OrderMessage("Text orders are read by the ward's nurses.");
    EXPECT_TRUE(ui::test::SaveScreenshot(dialog, "text-order.png"));
}

namespace {

// A main window that is changing the patient.
class ChangingFrame : public IChartFrame {
public:
    int ChangeSource() const override { return 0; }
    void SelectTabOfPage(int) override {}
    bool Enabled() const override { return true; }
    bool Visible() const override { return true; }
    // This is the answer that matters to the test: it reports a patient change in progress while
    // the dialog closes.
    bool ContextChanging() const override { return true; }
};

}  // namespace

TEST_F(OrderDialogs, ANewOrderIsAskedAboutAlsoWhileThePatientChanges) {
    ChangingFrame frame;
    IChartFrame* before = ChartFrame();
    SetChartFrame(&frame);
    auto* dialog = Open<TfrmODText>(OD_TEXTONLY, TextDialog);
    dialog->memText->Lines()->SetText("Elevate the legs");
    FBoxAnswer = ui::mrYes;
    dialog->Close();
    // The frame is a local object, so the former one is put back before the test ends; otherwise
    // the global pointer would outlive what it points to.
    SetChartFrame(before);
    ASSERT_FALSE(FBoxes.empty());
    EXPECT_EQ(FBoxes.back(), "Unsaved Order: Accept the following order?\r\n\r\nElevate the legs");
    EXPECT_EQ(CountOf("QBWDX SAVE"), 1u) << "the order being written is not dropped";
    EXPECT_TRUE(Gone());
}

TEST_F(OrderDialogs, AClosedDialogTellsItsOwnerAndItsCaller) {
    auto owner = rtl::CreateUnique<ui::TForm>(nullptr);
    ui::WPARAM told = 0;
    // The message carries the reference number set below as its WParam. As told starts at 0, a
    // message that did not arrive would show up as 0 and not 77.
    owner->SetMessageHandler(UM_DESTROY, [&](ui::TMessage& Message) { told = Message.WParam; });
    SetOrderFormIDOnCreate(OD_TEXTONLY);
    auto* dialog = new TfrmODText(owner.get());
    dialog->SetDialogIEN(TextDialog);
    dialog->SetRefNum(77);
    TfrmODBase* exited = nullptr;
    dialog->SetCallOnExit([&](TfrmODBase* Dialog) { exited = Dialog; });
    dialog->SetupDialog(OA_NEW, "");
    dialog->Show();
    dialog->cmdQuit->Click();
    EXPECT_TRUE(Gone());
    // The dialog is already destroyed at this point, so the two pointers are compared but must not
    // be dereferenced.
    EXPECT_EQ(exited, dialog);
    EXPECT_EQ(told, 77u) << "the owner learns which dialog closed";
}

TEST_F(OrderDialogs, EnterOutsideAMemoMovesToTheNextControl) {
    auto* care = Open<TfrmODMisc>(OD_MISC, CareDialog);
    care->SetActiveControl(care->txtComment);
    ui::test::PressKey(care->txtComment, ui::VK_RETURN);
    EXPECT_NE(care->ActiveControl(), care->txtComment);
    EXPECT_EQ(CountOf("QBWDX SAVE"), 0u) << "Enter does not accept the order";
    care->SetAbortOrder(true);
    delete care;
    auto* text = Open<TfrmODText>(OD_TEXTONLY, TextDialog);
    text->SetActiveControl(text->memText);
    // The same key has two meanings: in a single-line box it moves on to the next control, while a
    // memo needs it for a new line and keeps the focus.
    ui::test::PressKey(text->memText, ui::VK_RETURN);
    EXPECT_EQ(text->ActiveControl(), text->memText) << "a memo takes its line breaks";
}

TEST_F(OrderDialogs, QuickOrdersFillBothDialogs) {
    // 501 is the number of a stored quick order, which supplies the item and the comment that a
    // new order would leave empty.
    auto* care = Open<TfrmODMisc>(OD_MISC, CareDialog, OA_QUICK, "501");
    EXPECT_EQ(care->cboCare->ItemID(), "326");
    EXPECT_EQ(care->txtComment->Text(), "Change the dressing every morning");
    EXPECT_EQ(care->calStart->Text(), "NOW");
    EXPECT_EQ(care->cmdQuit->Caption(), "Quit");
    FBoxes.clear();
    care->cmdQuit->Click();
    EXPECT_TRUE(Gone());
    EXPECT_TRUE(FBoxes.empty()) << "a quick order is not asked about";

    auto* text = Open<TfrmODText>(OD_TEXTONLY, TextDialog, OA_QUICK, "502");
    EXPECT_EQ(text->memText->Lines()->Text(),
              "Fall precautions for JESSUP,WILHELMINA.\r\nBed in the lowest position, call light within reach.\r\n")
        << "the comment's boilerplate object is expanded";
    // The dialog remembers that the text came from an expanded object. The expanded words, with
    // the patient's name, are what the save sends further down.
    EXPECT_TRUE(text->Responses()->OrderContainsObjects());
    text->cmdAccept->Click();
    // The sixth parameter is the dialog number 111 for an ordinary text order, but for a quick
    // order its own number, 502, takes that place.
    EXPECT_EQ(Sent("QBWDX SAVE").back()[5], "502") << "the quick order is the order's item";
    EXPECT_EQ(SavedUnder("\"WP\",15,1,1,0"), "Fall precautions for JESSUP,WILHELMINA.");
}

}  // namespace zelt::test
