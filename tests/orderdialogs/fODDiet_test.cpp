// "Diet Order" on JESSUP,WILHELMINA at 3 NORTH MEDICINE, through the message and modal handlers
// (boxes take their default button unless a test answers): the replacement warning, the ward's delivery, the Diet page's checks in their order, the NPO
// and tube-feeding rules, the trailing text around midnight, the tube feeding discontinued only
// by a saved diet, the isolation and additional orders, each page's validation, page changes, and
// the refusals at creation and set-up for outpatients.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "OrderDialogsFixture.h"
#include "chart/uChartFrame.h"
#include "controls/QBCtrls.h"
#include "controls/QBCtrlsCaption.h"
#include "controls/QBDtTm.h"
#include "foundation/QZUtils.h"
#include "foundation/uConst.h"
#include "orderdialogs/fODDiet.h"
#include "orders/rODDiet.h"
#include "orders/rOrders.h"
#include "orders/uODBase.h"
#include "orders/uOrderResponses.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Messages.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/StdCtrls.h"
#include "session/uCore.h"
#include "support/ui/UiTestSupport.h"

namespace zelt::test {

namespace {

// The display group decides which page the dialog opens on, and through it which order dialog the
// responses belong to: 11 the Diet page, 19 the isolations, 20 the additional orders.
constexpr int DietGroup = 11;
constexpr int IsolationGroup = 19;
constexpr int AdditionalGroup = 20;

// The unnamed namespace keeps this class apart from the one of the same name in the late-tray
// tests, so both can be linked into one program. Messages grows in order of arrival, which lets a
// test check that a new order is told before another is discontinued.
class TMessageFrame : public ui::TForm, public IChartFrame {
public:
    TMessageFrame() : ui::TForm(nullptr) {
        SetMessageHandler(UM_NEWORDER, [this](ui::TMessage& Message) {
            const auto* order = reinterpret_cast<const TOrder*>(Message.LParam);
            Messages.push_back(std::to_string(Message.WParam) + ":" + (order ? order->ID : std::string("-")));
        });
    }
    int ChangeSource() const override { return 0; }
    void SelectTabOfPage(int) override {}
    bool Enabled() const override { return true; }
    bool Visible() const override { return true; }
    Lines Messages;
};

}  // namespace

class DietDialog : public OrderDialogsTest {
protected:
    DietDialog() {
        FHost.DataStore().LoadFixture("demo_orderevents");
        FHost.DataStore().LoadFixture("demo_diet");
        // after every cut-off: no late tray is offered unless a test asks for one
        FHost.DataStore().Execute("UPDATE diet_location SET alarms = '0000^0001^0002^0003^0004^0005'");
        // The answer about the outpatient version is kept outside the fixture, so it is dropped
        // here and again in the destructor; otherwise a version set by one test could decide the
        // next.
        ResetOutpatientPatchCache();
        FBefore = ChartFrame();
        SetChartFrame(&FFrame);
    }
    // A dialog that the test left open is deleted here. The comparison with frmODBase leaves out
    // one that is no longer current, and tests that delete theirs set FDialog to null. The dialog
    // goes while FFrame is still the chart frame, so a message sent on closing would find a
    // receiver.
    ~DietDialog() override {
        if (FDialog && frmODBase == FDialog) {
            FDialog->SetAbortOrder(true);
            delete FDialog;
        }
        SetChartFrame(FBefore);
        ResetOutpatientPatchCache();
    }

    // The order of the calls matters: the form ID is set before construction, the group and dialog
    // number before SetupDialog, which works from them and may refuse. A refused dialog is
    // returned unshown with AbortOrder() true; a test that opens several has to delete each one
    // and clear FDialog.
    TfrmODDiet* Open(int Group, int DialogIEN = 102) {
        SetOrderFormIDOnCreate(OD_DIET);
        FDialog = new TfrmODDiet(ui::Application);
        FDialog->SetDisplayGroup(Group);
        FDialog->SetDialogIEN(DialogIEN);
        FDialog->SetupDialog(OA_NEW, "");
        if (!FDialog->AbortOrder()) FDialog->Show();
        return FDialog;
    }
    // Chooses the diet in the available list as a click does.
    void Pick(const std::string& Line) {
        // Line is an ID and a name joined by ^. A diet missing from the list is added first, so a
        // test can choose diets that the list does not hold at the moment. The selection is made
        // from code, so the click's handler is called by hand.
        TQBComboBox* list = FDialog->cboDietAvail;
        if (list->SelectByID(Piece(Line, '^', 1)) < 0) {
            list->Items()->Add(Line);
            list->SelectByID(Piece(Line, '^', 1));
        }
        FDialog->cboDietAvailSelect();
    }
    Lines Selected() const { return LinesOf(*FDialog->lstDietSelect->Items()); }

    TfrmODDiet* FDialog = nullptr;
    TMessageFrame FFrame;
    IChartFrame* FBefore = nullptr;
};

// With no answer set, the default button accepts the warning and the dialog opens. T, the first of
// the ward's deliveries, is chosen on its own, and the Q before 962 marks a quick order, listed
// above the plain diets.
TEST_F(DietDialog, TheDietPageWarnsOfTheCurrentDietAndOffersTheWardsDelivery) {
    auto* dialog = Open(DietGroup);
    ASSERT_FALSE(dialog->AbortOrder());
    EXPECT_EQ(dialog->Caption(), "Diet Order");
    EXPECT_EQ(dialog->nbkDiet->ActivePage(), dialog->pgeDiet);
    ASSERT_FALSE(FBoxes.empty());
    const std::string& warning = FBoxes[0];
    // With a start position of 0, rfind can match at the very beginning alone, so a result of 0
    // means that the text starts with this prefix.
    EXPECT_EQ(warning.rfind("Confirm: A new diet order will CANCEL and REPLACE this current diet now", 0), 0u) << warning;
    EXPECT_NE(warning.find("\r\nAre you sure?"), std::string::npos);
    EXPECT_EQ(LinesOf(*dialog->cboDelivery->Items()), (Lines{"T^Tray", "C^Cafeteria", "D^Dining Room"}));
    EXPECT_EQ(dialog->cboDelivery->ItemID(), "T");
    EXPECT_EQ(dialog->calDietStart->Text(), "Now");
    EXPECT_FALSE(dialog->chkCancelTubefeeding->Visible());
    EXPECT_EQ(dialog->FillerID(), "YV");
    EXPECT_EQ(LinesOf(*dialog->cboDietAvail->Items()).front(), "Q962^NPO after midnight");
}

TEST_F(DietDialog, AnsweringNoToTheWarningEndsTheDialog) {
    FBoxAnswer = ui::mrNo;
    auto* dialog = Open(DietGroup);
    EXPECT_TRUE(dialog->AbortOrder());
    EXPECT_EQ(CountOf("QBWDX SAVE"), 0u);
}

// The cases fix the precedence: the refusal of a single diet comes before the combination rules,
// and the maximum of five before the duplicate. LOW FAT chosen again as the sixth entry is
// therefore reported as one too many, and RENAL after REGULAR gets the dietitian's message.
// Regular and NPO each stand alone, whether chosen first or second.
TEST_F(DietDialog, TheDietChecksRunInTheirOrderAndTheFirstFailureIsReported) {
    struct Case {
        const char* Name;
        Lines Before;   // chosen first, answered as they come
        const char* Diet;
        const char* Box;   // '' for an added diet
    } cases[] = {
        {"regular alone", {}, "701^REGULAR", ""},
        {"regular with others", {"703^2 GM SODIUM"}, "701^REGULAR", "A regular diet may not be combined with other diets."},
        {"after regular", {"701^REGULAR"}, "703^2 GM SODIUM", "A regular diet may not be combined with other diets."},
        {"NPO with others", {"703^2 GM SODIUM"}, "307^NPO", "NPO may not be combined with other diets."},
        {"after NPO", {"307^NPO"}, "703^2 GM SODIUM", "NPO may not be combined with other diets."},
        {"a duplicate", {"703^2 GM SODIUM"}, "703^2 GM SODIUM", "This diet has already been selected."},
        {"a conflict", {"705^CLEAR LIQUID"}, "706^FULL LIQUID", "This diet conflicts with CLEAR LIQUID"},
        {"a sixth", {"703^2 GM SODIUM", "704^DIABETIC 1800 KCAL", "705^CLEAR LIQUID", "707^MECHANICAL SOFT", "708^LOW FAT"},
         "710^HIGH PROTEIN", "A maximum of 5 diet modifications may be selected."},
        {"a sixth duplicate: the maximum first",
         {"703^2 GM SODIUM", "704^DIABETIC 1800 KCAL", "705^CLEAR LIQUID", "707^MECHANICAL SOFT", "708^LOW FAT"},
         "708^LOW FAT", "A maximum of 5 diet modifications may be selected."},
        {"refused beats a combination", {"701^REGULAR"}, "709^RENAL",
         "A renal diet needs the renal dietitian's assessment first (none on file)."},
    };
    FHost.DataStore().Execute("INSERT INTO patient_order_lock (dfn, user_ien, connection) VALUES (100013, 1201, 1)");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto* dialog = Open(DietGroup);
        // Each earlier diet has to get in; the size check stops a case whose starting point is
        // wrong. The boxes shown on the way, such as the replacement warning, are then cleared so
        // that FBoxes holds the answer to c.Diet alone.
        for (const std::string& before : c.Before) Pick(before);
        ASSERT_EQ(Selected().size(), c.Before.size());
        FBoxes.clear();
        Pick(c.Diet);
        if (*c.Box) {
            EXPECT_EQ(FBoxes, Lines{std::string("Unable to Add Diet: ") + c.Box});
            EXPECT_EQ(Selected().size(), c.Before.size());
        } else {
            EXPECT_EQ(Selected().back().rfind(c.Diet, 0), 0u);
        }
        EXPECT_EQ(dialog->cboDietAvail->ItemIndex(), -1) << "the choice is cleared in every case";
        // The dialog is closed within the loop because the next case needs a fresh one; the null
        // pointer keeps the destructor from deleting it a second time.
        dialog->SetAbortOrder(true);
        delete dialog;
        FDialog = nullptr;
    }
}

// The trailing text is worked out again on each change of the start, and one minute separates the
// cases: 23:59 gives "at Midnight", 23:58 nothing. Delivery follows the selection: NPO hides the
// control and takes the DELIVERY response away, and removing NPO brings the control back.
TEST_F(DietDialog, NPOTakesInstructionsAndNoDeliveryAndEndsAtMidnightOnlyLateAtNight) {
    auto* dialog = Open(DietGroup);
    Pick("307^NPO");
    EXPECT_TRUE(dialog->txtDietComment->Visible());
    EXPECT_FALSE(dialog->cboDelivery->Visible());
    EXPECT_FALSE(dialog->chkCancelTubefeeding->Visible()) << "NPO asks nothing of the tube feeding";
    EXPECT_EQ(dialog->Responses()->VarTrailing(), "") << "NPO now";
    EXPECT_EQ(dialog->Responses()->FindResponseByName("DELIVERY", 1), nullptr);
    dialog->calDietStart->SetText("T@2359");
    EXPECT_EQ(dialog->Responses()->VarTrailing(), "at Midnight");
    dialog->calDietStart->SetText("T@2358");
    EXPECT_EQ(dialog->Responses()->VarTrailing(), "");
    dialog->lstDietSelect->SetItemIndex(0);
    dialog->cmdRemoveClick();
    EXPECT_TRUE(dialog->cboDelivery->Visible()) << "the last diet removed gives the delivery back";
    Pick("703^2 GM SODIUM");
    Pick("704^DIABETIC 1800 KCAL");
    EXPECT_EQ(dialog->Responses()->VarTrailing(), "Diet");
    EXPECT_EQ(dialog->Responses()->IValueFor("ORDERABLE", 2), "704");
    EXPECT_EQ(dialog->Responses()->IValueFor("DELIVERY", 1), "T");
    // a removed diet leaves the order too
    dialog->lstDietSelect->SetItemIndex(0);
    // With 703 at index 0 removed, 704 moves from instance 2 to instance 1; an instance 2 left
    // behind would be saved as a diet the user took out.
    dialog->cmdRemoveClick();
    EXPECT_EQ(dialog->Responses()->InstanceCount("ORDERABLE"), 1);
    EXPECT_EQ(dialog->Responses()->IValueFor("ORDERABLE", 1), "704");
}

// The question comes once, with the first diet, and Yes just sets the check box and CANCEL to 1.
// The running feeding, order 8621;1, is discontinued after the save. If it went first, an accept
// that fails, as with the empty start date here, would leave the patient with neither order.
TEST_F(DietDialog, TheTubeFeedingIsDiscontinuedOnlyByASavedDiet) {
    auto* dialog = Open(DietGroup);
    FBoxes.clear();
    FBoxAnswer = ui::mrYes;
    Pick("703^2 GM SODIUM");
    ASSERT_EQ(FBoxes.size(), 1u);
    EXPECT_EQ(FBoxes[0].rfind("Cancel Tubefeeding: Cancel the current tubefeeding order?\r\n\r\nSTANDARD FORMULA", 0), 0u)
        << FBoxes[0];
    EXPECT_TRUE(dialog->chkCancelTubefeeding->Checked());
    EXPECT_TRUE(dialog->chkCancelTubefeeding->Visible());
    EXPECT_EQ(dialog->Responses()->IValueFor("CANCEL", 1), "1");
    FBoxAnswer = ui::mrNone;
    // a refused accept leaves the tube feeding alone
    dialog->calDietStart->SetText("");
    dialog->cmdAcceptDietClick(dialog->cmdAccept);
    EXPECT_FALSE(dialog->AcceptOK());
    EXPECT_TRUE(FFrame.Messages.empty()) << "nothing discontinued";
    EXPECT_EQ(CountOf("QBWDX SAVE"), 0u);
    dialog->calDietStart->SetText("Now");
    dialog->cmdAcceptDietClick(dialog->cmdAccept);
    ASSERT_EQ(CountOf("QBWDX SAVE"), 1u);
    // The save keeps the CANCEL response under 142; the 1 after the comma is its instance.
    EXPECT_EQ(SavedUnder("142,1"), "1");
    ASSERT_EQ(FFrame.Messages.size(), 2u);
    EXPECT_EQ(FFrame.Messages[0], std::to_string(OA_NEW) + ":" + LastOrderIen() + ";1");
    EXPECT_EQ(FFrame.Messages[1], std::to_string(ORDER_DC) + ":8621;1") << "after the diet is saved";
}

// The error text may hold several messages, as the second case shows: no diet has been chosen
// there either. The loop therefore looks for its message inside the text. Spaces alone do not
// count as text for an additional order.
TEST_F(DietDialog, EachPagesValidation) {
    struct Case {
        int Group;
        std::function<void(TfrmODDiet&)> Fill;
        std::string Message;
    } cases[] = {
        {DietGroup, [](TfrmODDiet&) {}, "At least one diet must be selected."},
        {DietGroup, [](TfrmODDiet& d) { d.calDietStart->SetText("yesterday-ish"); }, "The effective date is not valid."},
        {DietGroup, [](TfrmODDiet& d) { d.calDietStop->SetText("not a date"); }, "The expiration date is not valid."},
        {DietGroup, [](TfrmODDiet& d) { d.calDietStart->SetText("T+2"); d.calDietStop->SetText("T+1"); },
         "The expiration date must be after the effective date."},
        {IsolationGroup, [](TfrmODDiet&) {}, "An isolation type must be selected."},
        {AdditionalGroup, [](TfrmODDiet& d) { d.txtAOComment->SetText("   "); },
         "Text for additional order has not been entered."},
    };
    FBoxAnswer = ui::mrYes;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Message);
        auto* dialog = Open(c.Group);
        c.Fill(*dialog);
        std::string errors;
        dialog->Validate(errors);
        EXPECT_NE(errors.find(c.Message), std::string::npos) << errors;
        dialog->SetAbortOrder(true);
        delete dialog;
        FDialog = nullptr;
    }
}

// The orderable is the general 713, Isolation Procedures; the kind chosen travels separately in
// ISOLATION and is saved under 150.
TEST_F(DietDialog, AnIsolationIsOrderedAsIsolationProcedures) {
    auto* dialog = Open(IsolationGroup);
    EXPECT_EQ(dialog->nbkDiet->ActivePage(), dialog->pgeIsolations);
    EXPECT_EQ(dialog->txtIPCurrent->Text(), "CONTACT PRECAUTIONS since Dec 28, 2026");
    EXPECT_EQ(dialog->lstIsolation->Items()->Count(), 5);
    dialog->lstIsolation->SelectByID("2");
    dialog->IsolationControlChange(dialog->lstIsolation);
    dialog->txtIPComment->SetText("mask at the door");
    EXPECT_EQ(dialog->Responses()->IValueFor("ORDERABLE", 1), "713");
    EXPECT_EQ(dialog->Responses()->EValueFor("ORDERABLE", 1), "Isolation Procedures");
    EXPECT_EQ(dialog->Responses()->IValueFor("ISOLATION", 1), "2");
    dialog->cmdAcceptDietClick(dialog->cmdAccept);
    ASSERT_EQ(CountOf("QBWDX SAVE"), 1u);
    EXPECT_EQ(Sent("QBWDX SAVE")[0][3], "YVW3");
    EXPECT_EQ(SavedUnder("150,1"), "2");
}

// nbkDietChanging runs before the page is left and reports through allow whether the change may go
// on. Both answers let it: No empties the order text and saves nothing, Yes saves the order first.
// Text left in place after No would bring up the same question at the next change.
TEST_F(DietDialog, AnUnsavedOrderIsAcceptedOrDroppedWhenThePageChanges) {
    auto* dialog = Open(IsolationGroup);
    dialog->lstIsolation->SelectByID("1");
    dialog->IsolationControlChange(dialog->lstIsolation);
    FBoxes.clear();
    FBoxAnswer = ui::mrNo;
    bool allow = true;
    dialog->nbkDietChanging(dialog->nbkDiet, allow);
    ASSERT_EQ(FBoxes.size(), 1u);
    EXPECT_EQ(FBoxes[0].rfind("Unsaved Order: Accept the following order?\r\n\r\n", 0), 0u) << FBoxes[0];
    EXPECT_TRUE(allow);
    EXPECT_EQ(dialog->memOrder->Lines()->Text(), "");
    EXPECT_EQ(CountOf("QBWDX SAVE"), 0u);

    dialog->lstIsolation->SelectByID("3");
    dialog->IsolationControlChange(dialog->lstIsolation);
    FBoxAnswer = ui::mrYes;
    dialog->nbkDietChanging(dialog->nbkDiet, allow);
    EXPECT_EQ(CountOf("QBWDX SAVE"), 1u) << "Yes accepts it";
    EXPECT_TRUE(allow);
}

// The cases run from the general refusal to the particular one: the dietetics version, the
// clinic's set-up, the type of diet, the lack of a recurring meal. Each case has to pass the
// checks of those before it, which is why the version rises to 5.5 and the location returns to the
// clinic that is set up.
TEST_F(DietDialog, OutpatientsAreRefusedWhatIsForInpatients) {
    SelectPatient("100003");
    Encounter->SetLocation(BlueClinic);
    struct Case {
        const char* Name;
        int Group;
        const char* Version;
        int Location;
        std::string Box;
    } cases[] = {
        {"an old dietetics version", DietGroup, "5.0", BlueClinic,
         "Ordering Restriction: Diet orders may only be entered for inpatients."},
        {"a clinic not set up", IsolationGroup, "5.5", 22,
         "Unable to order from this location: This location has not been configured to\r\nallow ordering of meals for "
         "outpatients.\r\n\r\nPlease contact your IRM diet package coordinator."},
        {"a diet", DietGroup, "5.5", BlueClinic, "Ordering Restriction: This type of diet may be entered for inpatients only."},
        {"an additional order without recurring meals", AdditionalGroup, "5.5", BlueClinic,
         "Unable to order Additional Order: For outpatients, this type of order requires association with an existing "
         "recurring\r\nmeal order.  There are currently no active recurring meal orders for this patient.\r\n\r\nThose "
         "orders must be signed and released before they can be linked to this item."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The cache is emptied before the version in the table changes; the answer kept from the
        // previous case could otherwise decide this one too.
        ResetOutpatientPatchCache();
        FHost.DataStore().Execute("UPDATE package_version SET version = ?1 WHERE namespace = 'YV'", {std::string(c.Version)});
        Encounter->SetLocation(c.Location);
        FBoxes.clear();
        auto* dialog = Open(c.Group);
        EXPECT_TRUE(dialog->AbortOrder());
        EXPECT_EQ(FBoxes, Lines{c.Box});
        delete dialog;
        FDialog = nullptr;
    }
}

// The additional order takes its date and time from the recurring meal chosen, which stands at the
// start of the list line. The second line is chosen, so that a page that simply took the first
// would fail.
TEST_F(DietDialog, AnOutpatientsAdditionalOrderJoinsARecurringMeal) {
    SelectPatient("100002");
    Encounter->SetLocation(BlueClinic);
    Encounter->SetProvider(1201);
    auto* dialog = Open(AdditionalGroup);
    ASSERT_FALSE(dialog->AbortOrder());
    EXPECT_TRUE(dialog->cboOPAORecurringMeals->Visible());
    ASSERT_EQ(dialog->cboOPAORecurringMeals->Items()->Count(), 2);
    dialog->cboOPAORecurringMeals->SetItemIndex(1);
    dialog->txtAOComment->SetText("extra milk");
    const std::string meal = Piece(dialog->cboOPAORecurringMeals->Items()->Strings(1), '^', 1);
    EXPECT_EQ(dialog->Responses()->IValueFor("COMMENT", 1), "extra milk");
    // The two are compared as numbers, since the same moment can be written with or without
    // trailing zeros.
    EXPECT_DOUBLE_EQ(std::stod(dialog->Responses()->IValueFor("DATETIME", 1)), std::stod(meal));
    std::string errors;
    dialog->Validate(errors);
    EXPECT_EQ(errors, "");
}

TEST_F(DietDialog, ADietStartingInsideTheBreakfastCutOffPlacesTheLateTrayChosenOnceSaved) {
    // Ward 11 gets a breakfast window of 06:30 to 09:00 in place of the fixture's early ones, and
    // the host answers 07:00 to whatever date is asked, so a start of now falls inside.
    FHost.DataStore().Execute("UPDATE diet_location SET alarms = '0630^0900^1100^1330^1600^1900' WHERE location_ien = 11");
    FHost.On("QBWU DT", [](const devserver::Request&) { return devserver::Reply::Text("3270102.07"); });
    auto* dialog = Open(DietGroup);
    FBoxAnswer = ui::mrNo;   // the tube feeding stays
    Pick("703^2 GM SODIUM");
    FBoxAnswer = ui::mrNone;
    Lines offered;
    ui::TModalHandlerScope scope([&](ui::TCustomForm& AForm) {
        auto& form = dynamic_cast<TfrmODDietLT&>(AForm);
        offered = {form.radLT1->Caption(), form.radLT2->Caption()};
        form.radLT2->SetChecked(true);
        form.cmdYesClick();
        return form.ModalResult();
    });
    // One accept runs the whole chain: the late tray is chosen in the modal window, the diet is
    // saved and ADDLATE places the tray as an order of its own. LastOrderIen() below is therefore
    // the tray's number, and its message is the last one.
    dialog->cmdAcceptDietClick(dialog->cmdAccept);
    EXPECT_EQ(offered, (Lines{"8:00A", "9:30A"}));
    ASSERT_EQ(CountOf("QBWDX SAVE"), 1u);
    ASSERT_EQ(CountOf("QBWDYV ADDLATE"), 1u);
    EXPECT_EQ(Sent("QBWDYV ADDLATE")[0], (Lines{Jessup, "1201", "11", "B", "9:30A", "0"}));
    const std::string late = LastOrderIen() + ";1";
    EXPECT_TRUE(Changes->Exist(CH_ORD, late));
    EXPECT_EQ(FFrame.Messages.back(), std::to_string(OA_NEW) + ":" + late);
    EXPECT_EQ(SavedUnder("142,1"), "0") << "the tube feeding was kept";
}


// ---- Tubefeeding

namespace {

constexpr int TubefeedingGroup = 17;

}  // namespace

// The helpers drive the product grid as a user would: a product is added, its strength editor
// opens over column 1, and the quantity goes in through the editor of column 2. Columns run
// product, strength, quantity, amount; the page fills in the amount from the quantity.
class TubefeedingPage : public DietDialog {
protected:
    // The answer Yes stays set after the page is open, so tests that accept an order set
    // FBoxAnswer back. EXPECT is used because the ASSERT macros return without a value and cannot
    // stand in a function that returns the dialog.
    TfrmODDiet* OpenPage() {
        FBoxAnswer = ui::mrYes;
        auto* dialog = Open(TubefeedingGroup);
        EXPECT_FALSE(dialog->AbortOrder());
        EXPECT_EQ(dialog->nbkDiet->ActivePage(), dialog->pgeTubefeeding);
        return dialog;
    }
    // Chooses a product in the list as a click does.
    void AddProduct(int IEN) {
        ASSERT_GE(FDialog->cboProduct->SelectByID(std::to_string(IEN)), 0);
        FDialog->cboProductSelect();
    }
    // Types a quantity into a row's quantity editor and leaves it.
    void EnterQuantity(int Row, const std::string& Quantity) {
        // Moving to column 2 is what opens the quantity editor, over the row set just before.
        // EditorExit then writes the text to the cell and has the amount worked out; without it
        // the typed text would stay in the editor.
        TCaptionStringGrid* grid = FDialog->grdSelected;
        grid->SetRow(Row);
        grid->SetCol(2);
        ASSERT_TRUE(FDialog->txtQuantity->Visible());
        FDialog->txtQuantity->SetText(Quantity);
        FDialog->EditorExit(FDialog->txtQuantity);
    }
    std::string Cell(int Col, int Row) const { return FDialog->grdSelected->Cells(Col, Row); }
};

// Strength is kept in quarters: FULL is 4 and 1/2 is 2, with the readable form as the external
// value. A quantity that can be read is rewritten and turned into an amount, 4 CANS giving 948ml
// at 237 ml a can. One that cannot, such as "a lot", stays as typed with no amount.
TEST_F(TubefeedingPage, AProductArrivesAtFullStrengthAndItsAmountFollowsTheQuantity) {
    auto* dialog = OpenPage();
    EXPECT_NE(dialog->memMessage->Text().find("STANDARD FORMULA 1.0 FULL Strength 4 CANS"), std::string::npos)
        << dialog->memMessage->Text();
    EXPECT_EQ(dialog->Responses()->Dialog(), "YVW8");
    AddProduct(721);
    EXPECT_EQ(Cell(0, 0), "STANDARD FORMULA");
    EXPECT_EQ(Cell(1, 0), "FULL");
    EXPECT_EQ(Cell(3, 0), "");
    EXPECT_EQ(dialog->grdSelected->Col(), 1);
    EXPECT_TRUE(dialog->cboStrength->Visible());
    // An open editor carries its cell in Tag as 256 times the column plus the row, so column 1 and
    // row 0 give 256. A Tag of -1 means that it is editing no cell.
    EXPECT_EQ(dialog->cboStrength->Tag(), 256 * 1 + 0);
    EXPECT_EQ(dialog->cboStrength->Text(), "FULL");
    dialog->EditorExit(dialog->cboStrength);
    EXPECT_FALSE(dialog->cboStrength->Visible());
    EXPECT_EQ(dialog->cboStrength->Tag(), -1);

    AddProduct(723);
    EXPECT_EQ(dialog->grdSelected->RowCount(), 2);
    EXPECT_EQ(dialog->grdSelected->Row(), 1);
    dialog->cboStrength->SetItemIndex(dialog->cboStrength->Items()->IndexOf("1/2"));
    dialog->EditorChange(dialog->cboStrength);
    EXPECT_EQ(Cell(1, 1), "1/2");
    dialog->EditorExit(dialog->cboStrength);

    EnterQuantity(0, "4 cans");
    EXPECT_EQ(Cell(2, 0), "4 CANS");
    EXPECT_EQ(Cell(3, 0), "948ml");
    EnterQuantity(1, "a lot");
    EXPECT_EQ(Cell(2, 1), "a lot");
    EXPECT_EQ(Cell(3, 1), "");

    const TResponses& r = *dialog->Responses();
    EXPECT_EQ(r.IValueFor("ORDERABLE", 1), "721");
    EXPECT_EQ(r.EValueFor("ORDERABLE", 2), "HIGH PROTEIN");
    EXPECT_EQ(r.IValueFor("STRENGTH", 1), "4");
    EXPECT_EQ(r.IValueFor("STRENGTH", 2), "2");
    EXPECT_EQ(r.EValueFor("STRENGTH", 2), "1/2");
    EXPECT_EQ(r.IValueFor("INSTR", 1), "4 CANS");
    EXPECT_EQ(r.IValueFor("CANCEL", 1), "0");
    dialog->chkCancelTrays->SetChecked(true);
    EXPECT_EQ(dialog->Responses()->IValueFor("CANCEL", 1), "1");
    EXPECT_EQ(dialog->Responses()->EValueFor("CANCEL", 1), "Yes");
}

// The list has three parts: one quick order, two divider lines with nothing before the ^, and the
// five products, which makes 8 lines. Choosing the quick order fills product, strength, quantity
// and amount in one go and clears the choice, so the same entry can be chosen again.
TEST_F(TubefeedingPage, TheQuickOrdersStandAboveTheProductsAndOneFillsTheGrid) {
    auto* dialog = OpenPage();
    const Lines items = LinesOf(*dialog->cboProduct->Items());
    ASSERT_GE(items.size(), 4u);
    EXPECT_EQ(items[0], "Q963^Standard formula, full strength, 4 cans");
    EXPECT_EQ(items[1], "^" + std::string(76, '_'));
    EXPECT_EQ(items[2], "^ ");
    EXPECT_EQ(items.size(), 3u + 5u);
    dialog->cboProduct->SetItemIndex(0);
    dialog->cboProductSelect();
    EXPECT_EQ(dialog->cboProduct->ItemIndex(), -1);
    EXPECT_EQ(dialog->ProductRows(), 1);
    EXPECT_EQ(Cell(0, 0), "STANDARD FORMULA");
    EXPECT_EQ(Cell(1, 0), "FULL");
    EXPECT_EQ(Cell(2, 0), "4 CANS");
    EXPECT_EQ(Cell(3, 0), "948ml");
    EXPECT_EQ(dialog->Responses()->IValueFor("STRENGTH", 1), "4");
    std::string errors;
    dialog->Validate(errors);
    EXPECT_EQ(errors, "");
}

// The saved values show where each response goes: the product under 4, the strength 3 for three
// quarters under 143, the rewritten quantity under 144 and the tray choice under 142.
TEST_F(TubefeedingPage, AnAcceptedTubeFeedingIsSavedWithItsProductsAndTheTrayChoice) {
    auto* dialog = OpenPage();
    AddProduct(722);
    dialog->cboStrength->SetItemIndex(dialog->cboStrength->Items()->IndexOf("3/4"));
    dialog->EditorChange(dialog->cboStrength);
    dialog->EditorExit(dialog->cboStrength);
    EnterQuantity(0, "2 cans");
    dialog->txtTFComment->SetText("flush with 30 ml water");
    dialog->chkCancelTrays->SetChecked(true);
    FBoxAnswer = ui::mrNone;
    dialog->cmdAcceptDietClick(dialog->cmdAccept);
    ASSERT_EQ(CountOf("QBWDX SAVE"), 1u);
    EXPECT_EQ(SavedUnder("4,1"), "722");
    EXPECT_EQ(SavedUnder("143,1"), "3");
    EXPECT_EQ(SavedUnder("144,1"), "2 CANS");
    EXPECT_EQ(SavedUnder("142,1"), "1");
    // A diet that replaces a tube feeding sends a second message for the discontinued order; here
    // the choice travels in CANCEL and the one message is the new order's.
    EXPECT_EQ(FFrame.Messages, Lines{std::to_string(OA_NEW) + ":" + LastOrderIen() + ";1"})
        << "a tube feeding discontinues nothing itself";
}

// A divider line has an empty ID, which sets it apart from a product. ProductRows() counts filled
// rows, so it is 0 although the grid keeps a blank first row.
TEST_F(TubefeedingPage, TheSeparatorLinesAddNothing) {
    auto* dialog = OpenPage();
    dialog->cboProduct->Items()->Insert(0, "^" + std::string(76, '_'));
    dialog->cboProduct->SetItemIndex(0);
    dialog->cboProductSelect();
    EXPECT_EQ(dialog->ProductRows(), 0);
    EXPECT_EQ(Cell(0, 0), "");
}

// Rows are checked for their quantities and the amounts are added up: 3000 and 2500 ml make 5500
// and are refused, while 2500 twice makes exactly 5000 and passes. No product and six products
// share one message. The last case shows that a missing quantity does not stop the total from
// being checked, and that a line break joins the messages with none after the last.
TEST_F(TubefeedingPage, EachValidationMessage) {
    const std::string help = TFQuantityHelp;
    // The length guards the help text against an unnoticed change, since the message expected
    // below is built from the same constant.
    EXPECT_EQ(help.size(), 492u);
    struct Case {
        const char* Name;
        std::vector<std::pair<int, std::string>> Products;  // product and quantity per row
        std::string Errors;
    } cases[] = {
        {"no product", {}, "At least 1 product must be selected (maximum: 5)."},
        {"no quantity", {{721, ""}}, "A quantity must be entered for STANDARD FORMULA"},
        {"a quantity the host cannot read", {{722, "plenty"}}, "The quantity is invalid for FIBER FORMULA" + help},
        {"more than 5000ml", {{721, "3000 ml"}, {722, "2500 ml"}}, "The total quantity ordered may not exceed 5000ml."},
        {"exactly 5000ml", {{721, "2500 ml"}, {722, "2500 ml"}}, ""},
        {"six products",
         {{721, "100"}, {722, "100"}, {723, "100"}, {724, "100"}, {725, "100"}, {721, "100"}},
         "At least 1 product must be selected (maximum: 5)."},
        {"two faults together", {{721, ""}, {723, "9000 ml"}},
         "A quantity must be entered for STANDARD FORMULA\r\nThe total quantity ordered may not exceed 5000ml."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto* dialog = OpenPage();
        // The strength editor opened by each new product is left before the quantity is typed. An
        // empty quantity is not entered at all, so its cell stays as the new row left it.
        for (size_t row = 0; row < c.Products.size(); ++row) {
            AddProduct(c.Products[row].first);
            dialog->EditorExit(dialog->cboStrength);
            if (!c.Products[row].second.empty()) EnterQuantity(static_cast<int>(row), c.Products[row].second);
        }
        EXPECT_EQ(dialog->ProductRows(), static_cast<int>(c.Products.size()));
        std::string errors;
        dialog->Validate(errors);
        EXPECT_EQ(errors, c.Errors);
        dialog->SetAbortOrder(true);
        delete dialog;
        FDialog = nullptr;
    }
}

// Removing row 1 of three must carry all the cells of the row below upward: HIGH PROTEIN arrives
// in row 1 with its 2 CARTONS and 500ml. The responses follow the grid, so instance 2 becomes 723
// and instance 3 disappears.
TEST_F(TubefeedingPage, RemovingMovesTheLaterRowsUpAndTheLastLeavesNoProduct) {
    auto* dialog = OpenPage();
    for (int ien : {721, 722, 723}) {
        AddProduct(ien);
        dialog->EditorExit(dialog->cboStrength);
    }
    EnterQuantity(2, "2 cartons");
    dialog->grdSelected->SetCol(0);
    dialog->grdSelected->SetRow(1);
    dialog->cmdTFRemoveClick();
    EXPECT_EQ(dialog->grdSelected->RowCount(), 2);
    EXPECT_EQ(Cell(0, 0), "STANDARD FORMULA");
    EXPECT_EQ(Cell(0, 1), "HIGH PROTEIN");
    EXPECT_EQ(Cell(2, 1), "2 CARTONS");
    EXPECT_EQ(Cell(3, 1), "500ml");
    EXPECT_EQ(dialog->Responses()->IValueFor("ORDERABLE", 2), "723");
    EXPECT_EQ(dialog->Responses()->InstanceCount("ORDERABLE"), 2);
    // Both clicks act on row 0. After the second the grid still has one blank row, so a row count
    // of 1 says nothing about products; ProductRows() does.
    dialog->grdSelected->SetRow(0);
    dialog->cmdTFRemoveClick();
    dialog->cmdTFRemoveClick();
    EXPECT_EQ(dialog->grdSelected->RowCount(), 1);
    EXPECT_EQ(dialog->ProductRows(), 0);
    EXPECT_EQ(Cell(0, 0), "");
    std::string errors;
    dialog->Validate(errors);
    EXPECT_EQ(errors, "At least 1 product must be selected (maximum: 5).");
}

// The middle of three rows is used so that there is a row to go to both above and below. "4 cans"
// has six characters, so a caret at 6 is at its end and one at 0 at its start. Right and Home
// leave the cell from the edge of the text alone; inside it they stay with the editor as ordinary
// caret keys.
TEST_F(TubefeedingPage, TheQuantityEditorsKeysChooseTheNextCell) {
    auto* dialog = OpenPage();
    for (int ien : {721, 722, 723}) {
        AddProduct(ien);
        dialog->EditorExit(dialog->cboStrength);
    }
    struct Case {
        const char* Name;
        ui::Word Key;
        int Caret;  // where the caret stands in "4 cans"
        int Col, Row;  // the cell the grid moves to; the quantity cell itself when the key stays in the text
    } cases[] = {
        {"Page Up", ui::VK_PRIOR, 3, 2, 0},
        {"Page Down", ui::VK_NEXT, 3, 2, 2},
        {"End at the end", ui::VK_END, 6, 3, 1},
        {"Right at the end", ui::VK_RIGHT, 6, 3, 1},
        {"Right inside the text", ui::VK_RIGHT, 3, 2, 1},
        {"Home at the start", ui::VK_HOME, 0, 0, 1},
        {"Home inside the text", ui::VK_HOME, 2, 2, 1},
        {"Left at the start", ui::VK_LEFT, 0, 1, 1},
        {"Up", ui::VK_UP, 3, 2, 0},
        {"Down", ui::VK_DOWN, 3, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Going through column 0 first makes the later SetCol(2) a real move, even when the case
        // before ended on a quantity cell, so the editor opens anew.
        dialog->grdSelected->SetCol(0);
        dialog->grdSelected->SetRow(1);
        dialog->grdSelected->SetCol(2);
        ASSERT_TRUE(dialog->txtQuantity->Visible());
        dialog->txtQuantity->SetText("4 cans");
        dialog->txtQuantity->SetSelStart(c.Caret);
        dialog->txtQuantity->SetSelLength(0);
        // The handler takes the key by reference and sets it to 0 once it has used it, so a copy
        // is passed and the table's value stays for the comparison.
        ui::Word key = c.Key;
        dialog->txtQuantityKeyDown(key);
        // a consumed key gives the focus back to the grid, whose editor's exit moves on
        EXPECT_EQ(key == 0, c.Col != 2 || c.Row != 1);
        EXPECT_EQ(dialog->grdSelected->Col(), c.Col);
        EXPECT_EQ(dialog->grdSelected->Row(), c.Row);
        dialog->txtTFComment->SetFocus();
        EXPECT_FALSE(dialog->txtQuantity->Visible());
        EXPECT_FALSE(dialog->cboStrength->Visible());
    }
    // the strength editor's arrows go to the product or the quantity
    for (const auto& [key, col] : {std::pair{ui::VK_LEFT, 0}, std::pair{ui::VK_RIGHT, 2}}) {
        dialog->grdSelected->SetCol(0);
        dialog->grdSelected->SetCol(1);
        ASSERT_TRUE(dialog->cboStrength->Focused());
        ui::Word pressed = key;
        dialog->cboStrengthKeyDown(pressed);
        EXPECT_EQ(pressed, 0);
        EXPECT_EQ(dialog->grdSelected->Col(), col);
        EXPECT_FALSE(dialog->cboStrength->Visible());
        dialog->txtTFComment->SetFocus();
    }
}

// Keys as the window system delivers them: Tab goes from the strength to the quantity of the same
// row and then to the grid, the editors' arrows move between cells and rows, and no key leaves the
// focus on Remove, where Space would take a product out of the grid.
TEST_F(TubefeedingPage, TheGridIsDrivenByKeysThroughItsEditors) {
    auto* dialog = OpenPage();
    // Keys go to the window here and not straight to a handler, so the dialog has to be on screen
    // and reported as active before a control can hold the keyboard focus.
    ASSERT_TRUE(ui::test::WaitUntilOnScreen(dialog));
    ui::test::ReportWindowActivated(dialog);
    ui::Application->ProcessMessages();
    // Focus may arrive later than the key that caused it, so each step waits for it. Going on at
    // once could send the next key to the control being left.
    auto focusIs = [&](ui::TWinControl* Control) {
        return ui::test::WaitFor([&] { return ui::test::KeyboardFocusControl() == Control; });
    };
    auto press = [&](ui::Word Key, ui::TShiftState Shift = 0) {
        ui::test::PressKeyInWindow(dialog, Key, Shift);
        ui::Application->ProcessMessages();
    };
    dialog->cboProduct->SetFocus();
    ASSERT_TRUE(focusIs(dialog->cboProduct->EditBox()));
    ui::test::TypeText(dialog->cboProduct->EditBox(), "RENAL");
    press(ui::VK_TAB);
    ASSERT_TRUE(focusIs(dialog->cboStrength));
    // In the strength editor Up changes the value, from FULL to 3/4, whereas in the quantity
    // editor it changes the row.
    press(ui::VK_UP);
    EXPECT_EQ(Cell(1, 0), "3/4");
    press(ui::VK_TAB);
    ASSERT_TRUE(focusIs(dialog->txtQuantity)) << "Tab from the strength reaches the quantity";
    EXPECT_FALSE(dialog->cboStrength->Visible());
    EXPECT_EQ(dialog->grdSelected->Col(), 2);
    EXPECT_EQ(dialog->grdSelected->Row(), 0);
    ui::test::TypeText(dialog->txtQuantity, "4 cans");
    press(ui::VK_TAB);
    ASSERT_TRUE(focusIs(dialog->grdSelected)) << "Tab from the quantity stays in the grid";
    EXPECT_FALSE(dialog->txtQuantity->Visible());
    EXPECT_EQ(Cell(2, 0), "4 CANS");
    EXPECT_EQ(Cell(3, 0), "948ml");

    // back to the list for a second product
    press(ui::VK_TAB, ui::ssShift);
    ASSERT_TRUE(focusIs(dialog->cboProduct->EditBox()));
    ui::test::TypeText(dialog->cboProduct->EditBox(), "PEPTIDE");
    press(ui::VK_TAB);
    ASSERT_TRUE(focusIs(dialog->cboStrength));
    EXPECT_EQ(dialog->grdSelected->Row(), 1);
    press(ui::VK_RIGHT);
    ASSERT_TRUE(focusIs(dialog->txtQuantity)) << "Right from the strength reaches the quantity";
    ui::test::TypeText(dialog->txtQuantity, "2 cartons");
    // Up has to write the text being typed before the editor moves: row 1 gets 2 CARTONS, and the
    // editor opens again on row 0 with that row's 4 CANS.
    press(ui::VK_UP);
    ASSERT_TRUE(focusIs(dialog->txtQuantity)) << "Up moves to the quantity of the row above";
    EXPECT_EQ(dialog->grdSelected->Row(), 0);
    EXPECT_EQ(dialog->txtQuantity->Text(), "4 CANS");
    EXPECT_EQ(Cell(2, 1), "2 CARTONS");
    press(ui::VK_DOWN);
    ASSERT_TRUE(focusIs(dialog->txtQuantity));
    EXPECT_EQ(dialog->grdSelected->Row(), 1);
    press(ui::VK_HOME);  // the caret to the start of the text, as in any edit
    // The caret stands at the start, so Left leaves the text; anywhere else in it the key would
    // just move the caret.
    press(ui::VK_LEFT);
    ASSERT_TRUE(focusIs(dialog->cboStrength)) << "Left at the start reaches the strength";
    EXPECT_EQ(dialog->grdSelected->Col(), 1);
    press(ui::VK_LEFT);
    ASSERT_TRUE(focusIs(dialog->grdSelected)) << "Left from the strength reaches the product";
    EXPECT_EQ(dialog->grdSelected->Col(), 0);
    EXPECT_FALSE(dialog->cboStrength->Visible());

    // The focus is on the product cell, so Space must take nothing out. The responses then show
    // both rows complete, with strength 3 for the 3/4 chosen by Up.
    press(ui::VK_SPACE);
    EXPECT_EQ(dialog->ProductRows(), 2);
    EXPECT_EQ(dialog->Responses()->IValueFor("INSTR", 1), "4 CANS");
    EXPECT_EQ(dialog->Responses()->IValueFor("INSTR", 2), "2 CARTONS");
    EXPECT_EQ(dialog->Responses()->IValueFor("STRENGTH", 1), "3");
}

// The spoken text is the row counted from 1, the column's heading and the cell's value, with
// "blank" for an empty cell, as in the amount of a product that has no quantity yet.
TEST_F(TubefeedingPage, TheGridTellsTheScreenReaderTheCellWithItsRowAndColumn) {
    auto* dialog = OpenPage();
    AddProduct(721);
    dialog->EditorExit(dialog->cboStrength);
    TlbGrid508Manager* manager = dialog->GridManager();
    ASSERT_NE(manager, nullptr);
    struct Case {
        int Col;
        std::string Spoken;
    } cases[] = {
        {0, "Row 1, Product, STANDARD FORMULA"},
        {1, "Row 1, Strength, FULL"},
        {3, "Row 1, Amount, blank"},
    };
    for (const Case& c : cases) {
        dialog->grdSelected->SetCol(c.Col);
        EXPECT_EQ(manager->GetValue(dialog->grdSelected), c.Spoken);
        // Entering column 1 opens the strength editor, seen by a Tag of 0 or more; it is closed
        // before the next column is asked for.
        if (dialog->cboStrength->Tag() >= 0) dialog->EditorExit(dialog->cboStrength);
    }
}

// The pause belongs to the whole application, so the dialog has to put back the value it found:
// 2500 is set before opening, 10000 is in use meanwhile and 2500 must be there after the delete.
TEST_F(TubefeedingPage, TheGridsHintPauseIsLongWhileTheDialogIsOpenAndRestoredAfter) {
    ui::Application->SetHintHidePause(2500);
    auto* dialog = OpenPage();
    dialog->SizeTFColumns();
    // The widths of columns 0 and 1 plus 4 pixels put the mouse just inside the quantity column,
    // whose hint the dialog then shows; at 2 pixels it is over the product and the hint is empty.
    // The columns are sized first, because the sum is taken from their widths.
    const int quantityLeft = dialog->grdSelected->ColWidths(0) + dialog->grdSelected->ColWidths(1) + 4;
    dialog->grdSelectedMouseMove(quantityLeft, 4);
    EXPECT_EQ(ui::Application->HintHidePause(), 10000);
    EXPECT_EQ(dialog->Hint(), dialog->txtQuantity->Hint());
    dialog->grdSelectedMouseMove(2, 4);
    EXPECT_EQ(dialog->Hint(), "");
    dialog->SetAbortOrder(true);
    delete dialog;
    FDialog = nullptr;
    EXPECT_EQ(ui::Application->HintHidePause(), 2500);
}

// An outpatient's tube feeding shows no start field: the date comes from the recurring meal
// chosen, and until one is chosen validation reports the effective date. A patient without
// recurring meals is refused as the dialog opens.
TEST_F(TubefeedingPage, AnOutpatientsTubeFeedingJoinsARecurringMealOrIsRefusedWithoutOne) {
    SelectPatient("100003");
    Encounter->SetLocation(BlueClinic);
    auto* refused = Open(TubefeedingGroup);
    EXPECT_TRUE(refused->AbortOrder());
    ASSERT_FALSE(FBoxes.empty());
    EXPECT_EQ(FBoxes.back().rfind("Unable to order Tubefeeding: For outpatients, this type of order requires", 0), 0u)
        << FBoxes.back();
    delete refused;
    FDialog = nullptr;

    SelectPatient("100002");
    Encounter->SetLocation(BlueClinic);
    Encounter->SetProvider(1201);
    auto* dialog = Open(TubefeedingGroup);
    ASSERT_FALSE(dialog->AbortOrder());
    EXPECT_TRUE(dialog->cboOPTFRecurringMeals->Visible());
    EXPECT_FALSE(dialog->calOPTFStart->Visible());
    AddProduct(721);
    dialog->EditorExit(dialog->cboStrength);
    EnterQuantity(0, "2 cans");
    std::string errors;
    dialog->Validate(errors);
    EXPECT_EQ(errors, "The effective date is not valid.");
    dialog->cboOPTFRecurringMeals->SetItemIndex(0);
    dialog->TFControlChange(dialog);
    const std::string meal = Piece(dialog->cboOPTFRecurringMeals->Items()->Strings(0), '^', 1);
    EXPECT_DOUBLE_EQ(std::stod(dialog->Responses()->IValueFor("DATETIME", 1)), std::stod(meal));
    errors.clear();
    dialog->Validate(errors);
    EXPECT_EQ(errors, "");
}

}  // namespace zelt::test

// ---- Early / Late Tray

namespace zelt::test {

// The clock is fixed by the tests, so they can state which tray times lie ahead. Group 18 opens
// the page, and each meal's times come as six pieces, three early followed by three late.
class TrayPage : public DietDialog {
protected:
    static constexpr int TrayGroup = 18;
    static constexpr int Ward = 11;  // 3 NORTH MEDICINE

    // The host's now is 2 Jan 2027 at that HHMM; the relative dates the tests type convert from it.
    void SetNow(const std::string& Hhmm) {
        // FNow is read at each request, while the table is the same for all calls. T+30 and T+31
        // lie on the two sides of the 30-day limit; a text not listed gets -1 and counts as
        // unreadable.
        FNow = "3270102." + Hhmm;
        FHost.On("QBWU DT", [this](const devserver::Request& r) {
            static const std::map<std::string, std::string> dates = {
                {"T", "3270102"}, {"T-1", "3270101"}, {"T+1", "3270103"}, {"T+2", "3270104"},
                {"T+3", "3270105"}, {"T+30", "3270201"}, {"T+31", "3270202"}};
            const std::string text = r.Params.at(0).Value;
            if (text == "NOW") return devserver::Reply::Text(FNow);
            auto known = dates.find(text);
            return devserver::Reply::Text(known != dates.end() ? known->second : "-1");
        });
    }
    void SetTimes(const std::string& Breakfast) {
        FHost.DataStore().Execute("UPDATE diet_location SET b_times = ?1 WHERE location_ien = ?2",
                                  {Breakfast, static_cast<std::int64_t>(Ward)});
    }
    TfrmODDiet* OpenPage() {
        auto* dialog = Open(TrayGroup);
        EXPECT_FALSE(dialog->AbortOrder());
        EXPECT_EQ(dialog->nbkDiet->ActivePage(), dialog->pgeEarlyLate);
        return dialog;
    }
    Lines Times() const {
        Lines shown;
        // The buttons are read early before late, leaving out hidden ones; the star marks the
        // chosen time.
        for (ui::TRadioButton* b : {FDialog->radET1, FDialog->radET2, FDialog->radET3, FDialog->radLT1, FDialog->radLT2,
                                    FDialog->radLT3})
            if (b->Visible()) shown.push_back(b->Caption() + (b->Checked() ? "*" : ""));
        return shown;
    }
    std::string FNow;
};

// The meal group counts breakfast as 0 and noon as 1, with 3 for no choice, so the page opens
// without times. Choosing breakfast checks the first time shown. The kind of tray follows the
// button: 6:30A as an early time gives orderable 711, 9:30A as a late one 712.
TEST_F(TrayPage, AMealShowsItsTimesAndTheEarlyOrLateTrayFollowsTheTimeChosen) {
    SetNow("0500");
    auto* dialog = OpenPage();
    EXPECT_EQ(dialog->grpMeal->ItemIndex(), 3);
    EXPECT_TRUE(Times().empty());
    EXPECT_TRUE(dialog->chkBagged->Visible());
    EXPECT_TRUE(dialog->calELStart->Visible());
    EXPECT_FALSE(dialog->cboOPELRecurringMeals->Visible());
    EXPECT_EQ(dialog->Responses()->Dialog(), "YVW2");
    dialog->grpMeal->SetItemIndex(0);
    EXPECT_EQ(Times(), (Lines{"6:30A*", "7:00A", "8:00A", "9:30A"}));
    EXPECT_FALSE(dialog->lblNoTimes->Visible());
    const TResponses& r = *dialog->Responses();
    EXPECT_EQ(r.IValueFor("MEAL", 1), "B");
    EXPECT_EQ(r.EValueFor("MEAL", 1), "BREAKFAST");
    EXPECT_EQ(r.IValueFor("TIME", 1), "6:30A");
    EXPECT_EQ(r.EValueFor("ORDERABLE", 1), "EARLY TRAY");
    EXPECT_EQ(r.IValueFor("ORDERABLE", 1), "711");
    EXPECT_EQ(r.IValueFor("YN", 1), "0");
    dialog->radLT2->SetChecked(true);
    EXPECT_EQ(dialog->Responses()->IValueFor("TIME", 1), "9:30A");
    EXPECT_EQ(dialog->Responses()->IValueFor("ORDERABLE", 1), "712");
    EXPECT_EQ(dialog->Responses()->EValueFor("ORDERABLE", 1), "LATE TRAY");
    dialog->calELStart->SetText("T+1");
    dialog->calELStop->SetText("T+3");
    dialog->chkMonday->SetChecked(true);
    dialog->chkThursday->SetChecked(true);
    dialog->chkSunday->SetChecked(true);
    dialog->chkBagged->SetChecked(true);
    EXPECT_EQ(dialog->Responses()->IValueFor("START", 1), "T+1");
    EXPECT_EQ(dialog->Responses()->IValueFor("STOP", 1), "T+3");
    // Each day has one letter, with R for Thursday and X for Sunday, so Monday, Thursday and
    // Sunday give MRX in week order.
    EXPECT_EQ(dialog->Responses()->IValueFor("SCHEDULE", 1), "MRX");
    EXPECT_EQ(dialog->Responses()->EValueFor("YN", 1), "YES");
    std::string errors;
    dialog->Validate(errors);
    EXPECT_EQ(errors, "");
}

// Each piece has its own button, and an empty piece hides it: in ^7:00A^^^9:30A^ the second early
// and the second late button show. The first visible one is checked, be it early or late. With six
// empty pieces the label for no times appears and validation reports the missing time.
TEST_F(TrayPage, TheTimesStringDecidesWhichButtonsShow) {
    struct Case {
        const char* Times;
        Lines Shown;
        bool NoTimes;
    } cases[] = {
        {"^7:00A^^^9:30A^", {"7:00A*", "9:30A"}, false},
        {"^^^8:00A^^", {"8:00A*"}, false},
        {"^^^^^", {}, true},
    };
    SetNow("0500");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Times);
        SetTimes(c.Times);
        auto* dialog = OpenPage();
        dialog->grpMeal->SetItemIndex(0);
        EXPECT_EQ(Times(), c.Shown);
        EXPECT_EQ(dialog->lblNoTimes->Visible(), c.NoTimes);
        std::string errors;
        dialog->Validate(errors);
        EXPECT_EQ(errors.find("A meal time must be selected.") != std::string::npos, c.NoTimes) << errors;
        dialog->SetAbortOrder(true);
        delete dialog;
        FDialog = nullptr;
    }
}

// With no times for all three meals the page cannot be used, so the dialog stays open but goes
// back to Tubefeeding. Its responses must change to YVW8 as well; with the tray's dialog name left
// in place, the next order would be saved as the wrong kind.
TEST_F(TrayPage, AWardWithoutTrayTimesSendsTheUserBackAPage) {
    FHost.DataStore().Execute("UPDATE diet_location SET b_times = '^^^^^', n_times = '^^^^^', e_times = '^^^^^'"
                              " WHERE location_ien = 11");
    auto* dialog = Open(TrayGroup);
    EXPECT_EQ(FBoxes.back(),
              "Unable to Order Early/Late Tray: Placing Early or Late tray orders is not allowed until the IRM diet "
              "package\r\ncoordinator enters times for E/L trays for this location.");
    EXPECT_EQ(dialog->nbkDiet->ActivePage(), dialog->pgeTubefeeding);
    EXPECT_EQ(dialog->Responses()->Dialog(), "YVW8");
}

// One mistake can give two messages or three: an empty start is also reported as earlier than
// today, and an empty end also fails against today and the start. The limit is inclusive, T+30
// passing and T+31 failing for both dates. The meal time is held against the clock for a start of
// today: 6:30A has passed at 06:31 but not at 06:29, and tomorrow's is still ahead at 23:00.
TEST_F(TrayPage, EachValidationMessageInItsOrder) {
    struct Case {
        const char* Name;
        int Meal;
        const char* Start;
        const char* Stop;
        std::string Days;  // letters to check
        const char* Now;
        std::string Errors;
    } cases[] = {
        {"no meal", 3, "T", "T", "", "0700", "A meal must be selected.\r\nA meal time must be selected."},
        {"no start", 0, "", "T", "M", "0600",
         "A valid start date must be entered.\r\nThe start date may not be earlier than today."},
        // the base dialog's own check of the start comes first
        {"a start yesterday", 0, "T-1", "T", "M", "0600",
         "The start date may not be earlier than the present.\r\nThe start date may not be earlier than today."},
        {"a start too far ahead", 0, "T+31", "T+31", "", "0600",
         "The start date may not be more than 30 days in the future.\r\nThe end date may not be more than 30 days in "
         "the future."},
        {"no end", 0, "T+1", "", "M", "0600",
         "A valid end date must be entered.\r\nThe end date may not be earlier than today.\r\nThe end date may not be "
         "earlier than the start date."},
        {"an end before the start", 0, "T+2", "T+1", "M", "0600", "The end date may not be earlier than the start date."},
        {"30 days ahead", 0, "T+30", "T+30", "", "0600", ""},
        {"one day needs no days of the week", 0, "T+1", "T+1", "", "0600", ""},
        {"more days need them", 0, "T+1", "T+3", "", "0600",
         "The days of the week must be selected for time ranges greater than 1 day."},
        {"the time has passed", 0, "T", "T", "", "0631", "The selected meal time has already passed."},
        {"the time still to come", 0, "T", "T", "", "0629", ""},
        {"tomorrow's time", 0, "T+1", "T+1", "", "2300", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        SetNow(c.Now);
        auto* dialog = OpenPage();
        dialog->grpMeal->SetItemIndex(c.Meal);
        // Enter and Exit are called as the focus would call them. The end is set after the start,
        // because a new start is copied into an end not yet given.
        dialog->calELStartEnter();
        dialog->calELStart->SetText(c.Start);
        dialog->calELStop->SetText(c.Stop);
        dialog->calELStartExit();
        ui::TCheckBox* days[] = {dialog->chkMonday, dialog->chkTuesday, dialog->chkWednesday, dialog->chkThursday,
                                 dialog->chkFriday, dialog->chkSaturday, dialog->chkSunday};
        // The letter's place in MTWRFSX is the box's place in days, so M gives 0 and X gives 6.
        for (char letter : c.Days) days[std::string("MTWRFSX").find(letter)]->SetChecked(true);
        std::string errors;
        dialog->Validate(errors);
        EXPECT_EQ(errors, c.Errors);
        dialog->SetAbortOrder(true);
        delete dialog;
        FDialog = nullptr;
    }
}

// Hour 12 with A means hour 0, while 12 with P stays 12. If 12:30A were read as 12:30 it would
// still be ahead at 00:31, where the case expects it to have passed. Bounds are tested a minute to
// each side, such as 13:14 and 13:16 around 1:15P.
TEST_F(TrayPage, MidnightWithTheMorningMarkerIsTheStartOfTheDay) {
    SetTimes("12:00A^12:30A^^12:30P^1:15P^");
    struct Case {
        const char* Now;
        int Button;  // 0-3 among the shown buttons
        bool Passed;
    } cases[] = {
        {"0001", 0, true},    // 12:00A is 00:00
        {"0029", 1, false},   // 12:30A is 00:30
        {"0031", 1, true},
        {"1229", 2, false},   // 12:30P is 12:30
        {"1314", 3, false},   // 1:15P is 13:15
        {"1316", 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Now);
        SetNow(c.Now);
        auto* dialog = OpenPage();
        dialog->grpMeal->SetItemIndex(0);
        // The third early and the third late piece are empty, so the four buttons shown are the
        // first two of each kind.
        ui::TRadioButton* buttons[] = {dialog->radET1, dialog->radET2, dialog->radLT1, dialog->radLT2};
        buttons[c.Button]->SetChecked(true);
        dialog->calELStartEnter();
        dialog->calELStart->SetText("T");
        std::string errors;
        dialog->Validate(errors);
        EXPECT_EQ(errors.find("The selected meal time has already passed.") != std::string::npos, c.Passed) << errors;
        dialog->SetAbortOrder(true);
        delete dialog;
        FDialog = nullptr;
    }
}

// After calELStartEnter the end follows each change of the start, until it is given a date of its
// own: T+3 stays when the start moves to T+2. Days of the week matter for more than one day, so
// T+1 to T+1 disables the group.
TEST_F(TrayPage, TheEndDateFollowsTheStartUntilItIsGivenAndOneDayDisablesTheDays) {
    SetNow("0700");
    auto* dialog = OpenPage();
    dialog->grpMeal->SetItemIndex(1);
    dialog->calELStartEnter();
    dialog->calELStart->SetText("T+1");
    EXPECT_EQ(dialog->calELStop->Text(), "T+1");
    dialog->calELStartExit();
    EXPECT_FALSE(dialog->grpDoW->Enabled());
    EXPECT_FALSE(dialog->chkFriday->Enabled());
    dialog->calELStop->SetText("T+3");
    EXPECT_TRUE(dialog->grpDoW->Enabled());
    EXPECT_TRUE(dialog->chkFriday->Enabled());
    dialog->calELStartEnter();
    dialog->calELStart->SetText("T+2");
    EXPECT_EQ(dialog->calELStop->Text(), "T+3") << "a given end date stays";
    EXPECT_EQ(dialog->Responses()->IValueFor("START", 1), "T+2");
}

// The list holds recurring meals of the chosen kind. Breakfast finds none for this patient, so it
// brings the box, returns the group to 3 and leaves the list empty; noon lists two. The chosen
// meal's date goes into both date controls, so START and STOP name the same single day.
TEST_F(TrayPage, AnOutpatientsTrayJoinsARecurringMealOfItsKind) {
    SelectPatient("100002");
    Encounter->SetLocation(BlueClinic);
    Encounter->SetProvider(1201);
    auto* dialog = OpenPage();
    EXPECT_TRUE(dialog->cboOPELRecurringMeals->Visible());
    EXPECT_FALSE(dialog->calELStart->Visible());
    EXPECT_FALSE(dialog->grpDoW->Visible());
    FBoxes.clear();
    dialog->grpMeal->SetItemIndex(0);  // ASHFORD has lunches only
    ASSERT_EQ(FBoxes.size(), 1u);
    EXPECT_EQ(FBoxes[0].rfind("Unable to order Early / Late Tray: For outpatients", 0), 0u) << FBoxes[0];
    EXPECT_EQ(dialog->grpMeal->ItemIndex(), 3);
    EXPECT_EQ(dialog->cboOPELRecurringMeals->Items()->Count(), 0);
    dialog->grpMeal->SetItemIndex(1);
    ASSERT_EQ(dialog->cboOPELRecurringMeals->Items()->Count(), 2);
    dialog->cboOPELRecurringMeals->SetItemIndex(1);
    const double meal = std::stod(Piece(dialog->cboOPELRecurringMeals->Items()->Strings(1), '^', 1));
    dialog->ELControlChange(dialog->cboOPELRecurringMeals);
    EXPECT_DOUBLE_EQ(dialog->calELStart->WQDateTime(), meal);
    EXPECT_DOUBLE_EQ(dialog->calELStop->WQDateTime(), meal);
    EXPECT_EQ(dialog->Responses()->IValueFor("MEAL", 1), "N");
    EXPECT_EQ(dialog->Responses()->IValueFor("START", 1), dialog->calELStart->Text());
    EXPECT_EQ(dialog->Responses()->IValueFor("STOP", 1), dialog->calELStart->Text());
}

// ---- Outpatient Meals

class MealsPage : public DietDialog {
protected:
    // One page serves two order dialogs: number 125 opens it for a recurring meal, 126 for a
    // special meal.
    static constexpr int MealGroup = 21;
    static constexpr int RecurringMeal = 125;
    static constexpr int SpecialMeal = 126;

    // This runs after the base constructor has moved all windows to just past midnight, so clinic
    // 21 gets usable ones again, with noon at 11:00 to 14:00. Patient, clinic and provider are in
    // place before a page is opened, as set-up depends on who is ordering where.
    MealsPage() {
        SelectPatient("100002");  // ASHFORD,MYRA, with recurring lunches
        Encounter->SetLocation(BlueClinic);
        Encounter->SetProvider(1201);
        FHost.DataStore().Execute("UPDATE diet_location SET alarms = '0700^1000^1100^1400^1600^1900' WHERE location_ien = 21");
    }
    // The host's now is Saturday 2 Jan 2027 at that HHMM; the typed dates convert from it.
    void SetNow(const std::string& Hhmm) {
        // Weekdays matter on this page: from a Saturday, T+2 is Monday the 4th, T+4 Wednesday and
        // T+9 the Monday after. T+14 and T+15 lie on the two sides of the limit.
        FNow = "3270102." + Hhmm;
        FHost.On("QBWU DT", [this](const devserver::Request& r) {
            static const std::map<std::string, std::string> dates = {
                {"T", "3270102"}, {"TODAY", "3270102"}, {"T+1", "3270103"}, {"T+2", "3270104"},
                {"T+4", "3270106"}, {"T+9", "3270111"}, {"T+14", "3270116"}, {"T+15", "3270117"}};
            const std::string text = r.Params.at(0).Value;
            if (text == "NOW") return devserver::Reply::Text(FNow);
            auto known = dates.find(text);
            return devserver::Reply::Text(known != dates.end() ? known->second : "-1");
        });
    }
    TfrmODDiet* OpenPage(int DialogIEN = RecurringMeal) {
        auto* dialog = Open(MealGroup, DialogIEN);
        EXPECT_FALSE(dialog->AbortOrder());
        EXPECT_EQ(dialog->nbkDiet->ActivePage(), dialog->pgeOutPt);
        return dialog;
    }
    void Dates(const std::string& Start, const std::string& Stop) {
        // An empty Stop is not typed, which leaves the end to follow the start. The start goes
        // first, so that an end that is given has the last word.
        FDialog->calOPStartEnter();
        FDialog->calOPStart->SetText(Start);
        if (!Stop.empty()) FDialog->calOPStop->SetText(Stop);
        FDialog->calOPStartExit();
    }
    std::string EnabledDays() const {
        std::string letters;
        ui::TCheckBox* days[] = {FDialog->chkOPMonday, FDialog->chkOPTuesday, FDialog->chkOPWednesday,
                                 FDialog->chkOPThursday, FDialog->chkOPFriday, FDialog->chkOPSaturday,
                                 FDialog->chkOPSunday};
        for (int i = 0; i < 7; ++i)
            if (days[i]->Enabled()) letters += "MTWRFSX"[i];
        return letters;
    }
    std::string FNow;
};

// The page opens with a default diet already chosen in its own list, yet writes no response until
// something changes; choosing the meal then writes them all at once. This meal, with no days of
// the week, gets the schedule ONCE, and the delivery starts on C, the first of the clinic's two.
TEST_F(MealsPage, ARecurringMealStartsFromTheDefaultDietAndWritesItsResponses) {
    auto* dialog = OpenPage();
    EXPECT_FALSE(dialog->pgeDiet->TabVisible());
    EXPECT_TRUE(dialog->pgeOutPt->TabVisible());
    EXPECT_EQ(dialog->grpOPMeal->Caption(), "Recurring Meal");
    EXPECT_EQ(dialog->Responses()->Dialog(), "YVW OP MEAL");
    const Lines items = LinesOf(*dialog->cboOPDietAvail->Items());
    ASSERT_GE(items.size(), 3u);
    EXPECT_EQ(items[0], "Q964^Outpatient lunch, diabetic");
    EXPECT_EQ(items[1], "^" + std::string(76, '_'));
    EXPECT_EQ(Selected(), Lines{}) << "the Diet page's list is not used";
    EXPECT_EQ(LinesOf(*dialog->lstOPDietSelect->Items()).size(), 1u);
    EXPECT_EQ(Piece(dialog->lstOPDietSelect->Items()->Strings(0), '^', 2), "DIABETIC 1800 KCAL");
    EXPECT_EQ(LinesOf(*dialog->cboOPDelivery->Items()), (Lines{"C^Cafeteria", "D^Dining Room"}));
    EXPECT_FALSE(dialog->grpOPDoW->Enabled());
    EXPECT_EQ(dialog->memOrder->Lines()->Text(), "") << "nothing is written before the user changes something";
    dialog->grpOPMeal->SetItemIndex(1);
    const TResponses& r = *dialog->Responses();
    EXPECT_EQ(r.IValueFor("ORDERABLE", 1), "704");
    EXPECT_EQ(r.IValueFor("MEAL", 1), "N");
    EXPECT_EQ(r.EValueFor("MEAL", 1), "NOON");
    EXPECT_EQ(r.IValueFor("SCHEDULE", 1), "ONCE");
    EXPECT_EQ(r.IValueFor("DELIVERY", 1), "C");
    EXPECT_EQ(dialog->Responses()->VarTrailing(), "Meal");
    EXPECT_NE(dialog->memOrder->Lines()->Text().find("NOON DIABETIC 1800 KCAL"), std::string::npos)
        << dialog->memOrder->Lines()->Text();
    // another diet replaces the one chosen
    dialog->cboOPDietAvail->SelectByIEN(708);
    dialog->cboOPDietAvailSelect();
    // The list stays at one diet, unlike the Diet page with its five: 708 takes the place of 704
    // at instance 1.
    ASSERT_EQ(dialog->lstOPDietSelect->Items()->Count(), 1);
    EXPECT_EQ(dialog->Responses()->IValueFor("ORDERABLE", 1), "708");
}

// Monday to Wednesday enables just the days that occur in the range. T+2 to T+9 runs from one
// Monday to the next, eight days, so all seven are open. A single day, a missing end or an
// unreadable start disables the whole group.
TEST_F(MealsPage, TheDaysOfTheWeekFollowTheDates) {
    SetNow("0700");
    struct Case {
        const char* Name;
        const char* Start;
        const char* Stop;
        bool GroupEnabled;
        std::string Enabled;
    } cases[] = {
        {"Monday to Wednesday", "T+2", "T+4", true, "MTW"},
        {"a week or more", "T+2", "T+9", true, "MTWRFSX"},
        {"one day", "T+2", "T+2", false, ""},
        {"no end yet", "T+2", "", false, ""},
        {"a start the host cannot read", "whenever", "", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto* dialog = OpenPage();
        dialog->chkOPSunday->SetChecked(true);
        // For no end the field is emptied twice: the start copies itself into the end while it is
        // typed, so the end has to be cleared once more afterwards.
        if (std::string(c.Stop).empty()) {
            dialog->calOPStartEnter();
            dialog->calOPStop->SetText("");
            FDialog->calOPStart->SetText(c.Start);
            dialog->calOPStop->SetText("");
            dialog->calOPStartExit();
        } else {
            Dates(c.Start, c.Stop);
        }
        EXPECT_EQ(dialog->grpOPDoW->Enabled(), c.GroupEnabled);
        EXPECT_EQ(EnabledDays(), c.Enabled);
        dialog->SetAbortOrder(true);
        delete dialog;
        FDialog = nullptr;
    }
}

// The end of the meal's window decides whether today's lunch can still be ordered: with 1100-1400
// it passes at 14:00 and fails at 14:01. The limit here is 14 days, inclusive, against 30 on the
// tray page. An empty start gives just the one message about the effective date.
TEST_F(MealsPage, EachValidationMessageInItsOrder) {
    struct Case {
        const char* Name;
        int Meal;
        bool Diet;
        const char* Start;
        const char* Stop;
        const char* Days;
        const char* Now;
        std::string Errors;
    } cases[] = {
        {"no meal and no diet", 3, false, "T+2", "T+2", "", "0700",
         "A meal must be selected.\r\nOne and only one diet must be selected."},
        {"lunch today after its window", 1, true, "T", "T", "", "1401", "The selected meal time has already passed."},
        {"lunch today at its window's end", 1, true, "T", "T", "", "1400", ""},
        {"lunch tomorrow", 1, true, "T+1", "T+1", "", "2300", ""},
        {"no start", 1, true, "", "", "", "0700", "The effective date is not valid."},
        {"an end before the start", 1, true, "T+4", "T+2", "M", "0700",
         "The end date may not be earlier than the start date."},
        {"too far ahead", 1, true, "T+15", "T+15", "", "0700",
         "The start date may not be more than 14 days in the future.\r\nThe end date may not be more than 14 days in "
         "the future."},
        {"14 days ahead", 1, true, "T+14", "T+14", "", "0700", ""},
        {"days not chosen", 1, true, "T+2", "T+4", "", "0700",
         "The days of the week must be selected for time ranges greater than 1 day."},
        {"days chosen", 1, true, "T+2", "T+4", "MW", "0700", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        SetNow(c.Now);
        auto* dialog = OpenPage();
        dialog->grpOPMeal->SetItemIndex(c.Meal);
        if (!c.Diet) {
            dialog->lstOPDietSelect->SetItemIndex(0);
            dialog->cmdOPRemoveClick();
        }
        Dates(c.Start, c.Stop);
        ui::TCheckBox* days[] = {dialog->chkOPMonday, dialog->chkOPTuesday, dialog->chkOPWednesday};
        for (char letter : std::string(c.Days)) days[std::string("MTW").find(letter)]->SetChecked(true);
        std::string errors;
        dialog->Validate(errors);
        EXPECT_EQ(errors, c.Errors);
        dialog->SetAbortOrder(true);
        delete dialog;
        FDialog = nullptr;
    }
}

// One dialog saves the order and a new one loads it, so what the second shows has to come from the
// saved responses. T+2 and T+9 come back as 3270104 and 3270111, and the schedule MW checks Monday
// and Wednesday. The diet must be 708 alone: the page's default, 704, may neither replace it nor
// join it.
TEST_F(MealsPage, ASavedRecurringMealLoadsBackIntoItsPage) {
    SetNow("0700");
    auto* dialog = OpenPage();
    dialog->grpOPMeal->SetItemIndex(1);
    dialog->cboOPDietAvail->SelectByIEN(708);
    dialog->cboOPDietAvailSelect();
    Dates("T+2", "T+9");
    dialog->chkOPMonday->SetChecked(true);
    dialog->chkOPWednesday->SetChecked(true);
    dialog->cboOPDelivery->SelectByID("D");
    dialog->OPControlChange(dialog->cboOPDelivery);
    FBoxAnswer = ui::mrNone;
    dialog->cmdAcceptDietClick(dialog->cmdAccept);
    ASSERT_EQ(CountOf("QBWDX SAVE"), 1u) << testing::PrintToString(FBoxes);
    const std::string id = LastOrderIen() + ";1";
    dialog->SetAbortOrder(true);
    delete dialog;
    FDialog = nullptr;

    for (int action : {OA_COPY, OA_CHANGE}) {
        SCOPED_TRACE(action);
        SetOrderFormIDOnCreate(OD_DIET);
        FDialog = new TfrmODDiet(ui::Application);
        FDialog->SetDisplayGroup(MealGroup);
        FDialog->SetDialogIEN(RecurringMeal);
        // The letter before the ID goes with the action: C for a copy, X for a change.
        FDialog->SetupDialog(action, (action == OA_COPY ? "C" : "X") + id);
        ASSERT_FALSE(FDialog->AbortOrder()) << testing::PrintToString(FBoxes);
        FDialog->Show();
        EXPECT_EQ(FDialog->nbkDiet->ActivePage(), FDialog->pgeOutPt);
        EXPECT_EQ(FDialog->grpOPMeal->ItemIndex(), 1);
        ASSERT_EQ(FDialog->lstOPDietSelect->Items()->Count(), 1);
        EXPECT_EQ(Piece(FDialog->lstOPDietSelect->Items()->Strings(0), '^', 1), "708");
        EXPECT_EQ(FDialog->cboOPDelivery->ItemID(), "D");
        EXPECT_EQ(FDialog->calOPStart->WQDateTime(), 3270104.0);
        EXPECT_EQ(FDialog->calOPStop->WQDateTime(), 3270111.0);
        EXPECT_TRUE(FDialog->chkOPMonday->Checked());
        EXPECT_FALSE(FDialog->chkOPTuesday->Checked());
        EXPECT_TRUE(FDialog->chkOPWednesday->Checked());
        EXPECT_TRUE(FDialog->grpOPDoW->Enabled());
        const TResponses& r = *FDialog->Responses();
        EXPECT_EQ(r.IValueFor("ORDERABLE", 1), "708");
        EXPECT_EQ(r.IValueFor("SCHEDULE", 1), "MW");
        EXPECT_EQ(r.IValueFor("DELIVERY", 1), "D");
        std::string errors;
        FDialog->Validate(errors);
        EXPECT_EQ(errors, "");
        FDialog->SetAbortOrder(true);
        delete FDialog;
        FDialog = nullptr;
    }
}

// A special meal is for the present day alone, so both dates read TODAY and the start cannot be
// edited. Without a range there are no days to choose, and without days no schedule to write.
TEST_F(MealsPage, ASpecialMealIsForTodayAndHidesTheOtherPages) {
    SetNow("0700");
    auto* dialog = OpenPage(SpecialMeal);
    EXPECT_EQ(dialog->grpOPMeal->Caption(), "Special Meal");
    EXPECT_EQ(dialog->Responses()->Dialog(), "YVW SPECIAL MEAL");
    EXPECT_EQ(dialog->calOPStart->Text(), "TODAY");
    EXPECT_EQ(dialog->calOPStop->Text(), "TODAY");
    EXPECT_FALSE(dialog->calOPStart->Enabled());
    EXPECT_FALSE(dialog->grpOPDoW->Visible());
    for (ui::TTabSheet* page : {dialog->pgeTubefeeding, dialog->pgeIsolations, dialog->pgeAdditional, dialog->pgeEarlyLate})
        EXPECT_FALSE(page->TabVisible()) << page->Caption();
    EXPECT_NE(LinesOf(*dialog->cboOPDietAvail->Items()).front().rfind("Q", 0), 0u) << "no quick orders";
    dialog->grpOPMeal->SetItemIndex(2);
    EXPECT_EQ(dialog->Responses()->IValueFor("START", 1), "TODAY");
    // The value is asked for once the prompt is known to exist; a missing schedule and an empty
    // one both count as none.
    EXPECT_FALSE(dialog->Responses()->PromptExists("SCHEDULE") && !dialog->Responses()->IValueFor("SCHEDULE", 1).empty());
    std::string errors;
    dialog->Validate(errors);
    EXPECT_EQ(errors, "");
}

TEST_F(MealsPage, InpatientsAreRefusedAndAnOutpatientWithoutMealsIsSentHere) {
    // An inpatient asking for outpatient meals is refused at set-up and the dialog ends. An
    // outpatient without recurring meals who turns to Tubefeeding also gets a box, but the dialog
    // is already open on a page that works, so it stays and goes back there, with that page's
    // dialog name restored.
    SelectPatient(Jessup);
    Encounter->SetLocation(11);
    FBoxes.clear();
    auto* refused = Open(MealGroup, RecurringMeal);
    EXPECT_TRUE(refused->AbortOrder());
    EXPECT_EQ(FBoxes, Lines{"Ordering Restriction: This type of diet may be entered for outpatients only."});
    delete refused;
    FDialog = nullptr;

    SelectPatient("100003");  // ASHFORTH,MIRANDA has no recurring meals
    Encounter->SetLocation(BlueClinic);
    auto* dialog = OpenPage();
    FBoxes.clear();
    dialog->nbkDiet->SetActivePage(dialog->pgeTubefeeding);
    dialog->nbkDietChange(dialog->nbkDiet);
    ASSERT_EQ(FBoxes.size(), 1u);
    EXPECT_EQ(FBoxes[0].rfind("Unable to order Tubefeeding: For outpatients", 0), 0u) << FBoxes[0];
    EXPECT_FALSE(dialog->AbortOrder());
    EXPECT_EQ(dialog->nbkDiet->ActivePage(), dialog->pgeOutPt);
    EXPECT_EQ(dialog->Responses()->Dialog(), "YVW OP MEAL");
}

}  // namespace zelt::test
