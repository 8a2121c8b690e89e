// The infusion order dialog against the in-process host's pharmacy, its boxes answered through the
// message box handler: creation for each form, the component rows, the volume list and the
// additive frequency by type, the route list after each change, quick orders and their
// controlled-substance check, the cell editors, and an accepted order in the store.
#include <gtest/gtest.h>

#include "IVDialogFixture.h"
#include "foundation/uConst.h"
#include "orderdialogs/fODMedIV.h"
#include "orders/fOrderDialogs.h"
#include "orders/rODBase.h"
#include "orders/uOrders.h"
#include "foundation/QBFn.h"
#include "support/ui/UiTestSupport.h"
#include <filesystem>
#include "orders/uOrderResponses.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Grids.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/StdCtrls.h"

namespace zelt::test {

// The form number alone selects the caption and the order dialog; the other defaults are the same
// for both forms. They are read before SetupDialog, which is why the action is still -1 and no
// type is chosen.
TEST_F(IVDialogTest, EachFormOpensWithItsCaptionDialogAndDefaults) {
    struct Case {
        int FormID;
        const char* Caption;
        const char* Dialog;
    };
    for (const Case& c : {Case{OD_MEDIV, "Infusion Order", "XZQK QB PAT FLUID OE"},
                          Case{OD_CLINICINF, "Clinic Infusion Orders", "CLINIC QB PAT FLUID OE"}}) {
        SCOPED_TRACE(c.Caption);
        ForPatient(Ashford, NorthWard);
        TfrmODMedIV* dialog = CreateIV(c.FormID);
        EXPECT_FALSE(dialog->AbortOrder());
        EXPECT_EQ(dialog->Caption(), c.Caption);
        EXPECT_EQ(dialog->FillerID(), "XZUK");
        EXPECT_EQ(dialog->Responses()->Dialog(), c.Dialog);
        EXPECT_EQ(dialog->OrdAction(), -1) << "until the set-up";
        EXPECT_EQ(dialog->cboSolution->Items()->Strings(0).substr(0, 1), "Q") << "the quick orders come first";
        EXPECT_EQ(dialog->cboPriority->Text(), "ROUTINE");
        EXPECT_EQ(dialog->cboType->Items()->Count(), 2);
        EXPECT_EQ(dialog->cboType->ItemIndex(), -1);
        EXPECT_GE(IndexOfPiece(dialog->cboSchedule, "OTHER", 1), 0);
        EXPECT_FALSE(dialog->cboSchedule->Enabled());
        EXPECT_FALSE(dialog->chkDoseNow->Visible());
        EXPECT_EQ(dialog->grdSelected->RowCount(), 1);
        EXPECT_FALSE(FFrame.VisitPanelEnabled) << "the visit stays while the dialog is open";
        // Closing the dialog must release the visit panel it locked. If it did not, the user could
        // no longer change the visit after an infusion order.
        FIV.reset();
        EXPECT_TRUE(FFrame.VisitPanelEnabled);
    }
}

TEST_F(IVDialogTest, AnOrderingRestrictionAbortsTheDialogAtCreation) {
    // A first piece of 1 refuses, and the second piece is the reason shown in the box. The reply
    // is installed before CreateIV because the check runs during creation. The count of zero for
    // the later call shows that creation stopped right there.
    FHost.On("QBWDXZ32 AUTH", [](const devserver::Request&) {
        return devserver::Reply::Text("1^The provider may not write infusions here.");
    });
    ForPatient(Ashford, NorthWard);
    TfrmODMedIV* dialog = CreateIV();
    EXPECT_TRUE(dialog->AbortOrder());
    EXPECT_EQ(FBoxes, Lines{"Ordering Restrictions: The provider may not write infusions here."});
    EXPECT_EQ(CountOf("QBWDXZ32 DLGSLCT"), 0u) << "nothing else runs";
}

// The grid keeps one row even when it is empty, so the first component fills that row and later
// ones append. Going down from two components, the first removal leaves potassium in row 0 and the
// second leaves a blank row, now with the rate, comment, routes and type cleared as well.
TEST_F(IVDialogTest, ComponentsFillTheEmptyRowThenAddRowsAndRemovingTheLastClearsTheFields) {
    TfrmODMedIV* dialog = NewInfusion();
    AddSolution(dialog, Ringers);
    ASSERT_EQ(dialog->grdSelected->RowCount(), 1) << "the empty row is filled";
    EXPECT_EQ(dialog->grdSelected->Cells(colName, 0), "LACTATED RINGERS");
    EXPECT_EQ(dialog->grdSelected->Cells(colAmount, 0), "1000");
    EXPECT_EQ(dialog->grdSelected->Cells(colUnits, 0), "ML");
    EXPECT_EQ(dialog->grdSelected->Cells(colAddFreq, 0), "N/A");
    AddAdditive(dialog, Potassium, "20");
    ASSERT_EQ(dialog->grdSelected->RowCount(), 2);
    EXPECT_EQ(dialog->grdSelected->Cells(colName, 1), "POTASSIUM CHLORIDE INJ");
    EXPECT_EQ(dialog->grdSelected->Cells(colAmount, 1), "20");
    EXPECT_EQ(dialog->grdSelected->Cells(colUnits, 1), "MEQ");
    EXPECT_EQ(dialog->grdSelected->Cells(colAddFreq, 1), "All Bags") << "the host's default with no type";
    // The solution and the additive are stored under different prompts, ORDERABLE and ADDITIVE,
    // each with its number as the internal value and its name as the external one.
    EXPECT_EQ(IVResponse(*dialog, "ORDERABLE"), "4103|LACTATED RINGERS");
    EXPECT_EQ(IVResponse(*dialog, "ADDITIVE"), "4021|POTASSIUM CHLORIDE INJ");
    EXPECT_EQ(IVResponse(*dialog, "STRENGTH"), "20|20");
    EXPECT_EQ(IVResponse(*dialog, "UNITS"), "MEQ|MEQ");
    EXPECT_EQ(IVResponse(*dialog, "ADDFREQ"), "All Bags|All Bags");

    // The comment and the rate give the removals something to keep and then to clear.
    dialog->memComments->Lines()->SetText("Watch the line.");
    dialog->txtRate->SetText("125");
    // The current row decides what cmdRemoveClick takes out, so it is set to the solution first.
    dialog->grdSelected->SetRow(0);
    dialog->cmdRemoveClick();
    ASSERT_EQ(dialog->grdSelected->RowCount(), 1);
    EXPECT_EQ(dialog->grdSelected->Cells(colName, 0), "POTASSIUM CHLORIDE INJ") << "the later row moves up";
    // The component behind a row has to move together with its cells. If the grid text alone
    // shifted, row 0 would show potassium but still belong to the solution.
    EXPECT_EQ(dialog->ComponentAt(0)->IEN, Potassium);
    EXPECT_EQ(dialog->txtRate->Text(), "125") << "one component left keeps the fields";
    dialog->cmdRemoveClick();
    EXPECT_EQ(dialog->grdSelected->RowCount(), 1) << "one row stays";
    EXPECT_EQ(dialog->ComponentAt(0), nullptr);
    EXPECT_EQ(dialog->grdSelected->Cells(colName, 0), "");
    EXPECT_EQ(dialog->txtRate->Text(), "");
    EXPECT_EQ(dialog->memComments->Lines()->Text(), "");
    EXPECT_EQ(dialog->cboRoute->Items()->Count(), 0) << "no routes without a component";
    EXPECT_FALSE(dialog->IVTypeDefined());
}

// The solution box is worked step by step so that the open volume list can be examined. While it
// is open the grid is disabled, which keeps the current cell from changing under the editor.
TEST_F(IVDialogTest, ASolutionWithSeveralVolumesOpensItsListAndOneWithOneDoesNot) {
    TfrmODMedIV* dialog = NewInfusion();
    ASSERT_GE(dialog->cboSolution->SelectByIEN(Dextrose), 0);
    dialog->cboSolutionClick();
    ASSERT_TRUE(dialog->cboSelected->Visible());
    EXPECT_EQ(dialog->cboSelected->Items()->Count(), 4);
    EXPECT_EQ(dialog->cboSelected->Text(), "1000") << "the default volume is highlighted";
    EXPECT_FALSE(dialog->grdSelected->Enabled()) << "the grid waits for the list";
    dialog->cboSelected->SetItemIndex(dialog->cboSelected->Items()->IndexOf("250"));
    // Choosing an item is not the end of it: closing the editor hides the list, enables the grid
    // again and leaves 250 in both the cell and the VOLUME response.
    dialog->SelectedEditorClosed(dialog->cboSelected);
    EXPECT_FALSE(dialog->cboSelected->Visible());
    EXPECT_TRUE(dialog->grdSelected->Enabled());
    EXPECT_EQ(dialog->grdSelected->Cells(colAmount, 0), "250");
    EXPECT_EQ(IVResponse(*dialog, "VOLUME"), "250|250");

    ASSERT_GE(dialog->cboSolution->SelectByIEN(Ringers), 0);
    dialog->cboSolutionClick();
    EXPECT_FALSE(dialog->cboSelected->Visible()) << "one volume, no list";
    EXPECT_EQ(dialog->grdSelected->Col(), colName);
}

// The default is decided when an additive is added. Under Intermittent it is blank; under
// Continuous it is the additive's own, "1 Bag/Day" for the multivitamin where potassium has "All
// Bags" in the other tests.
TEST_F(IVDialogTest, TheAdditiveFrequencyDefaultFollowsTheType) {
    TfrmODMedIV* dialog = NewInfusion();
    AddSolution(dialog, Saline);
    ChooseType(dialog, "Intermittent");
    AddAdditive(dialog, Cefazolin, "1");
    EXPECT_EQ(dialog->grdSelected->Cells(colAddFreq, 1), "") << "an intermittent additive takes none";
    ChooseType(dialog, "Continuous");
    AddAdditive(dialog, Multivitamin, "10");
    EXPECT_EQ(dialog->grdSelected->Cells(colAddFreq, 2), "1 Bag/Day");
}

// The routes are fetched anew whenever a component is added or removed, and the user's choice has
// to survive that. A chosen route stays while it is still offered, a route from the expanded list
// is carried over, and otherwise the default is taken.
TEST_F(IVDialogTest, TheRouteListKeepsTheChosenRouteAndTheExpandedListRoutes) {
    TfrmODMedIV* dialog = NewInfusion();
    EXPECT_EQ(dialog->cboRoute->Items()->Count(), 0) << "no route before a component";
    AddSolution(dialog, Ringers);
    EXPECT_EQ(RouteText(dialog), "INTRAVENOUS") << "the dosage form's default";
    // a route the user took from the expanded list, and then chose another one
    dialog->cboRoute->Items()->Insert(dialog->cboRoute->Items()->Count() - 1, "9^INTRAOSSEOUS^IO^INTO THE BONE^1");
    dialog->cboRoute->SetItemIndex(IndexOfPiece(dialog->cboRoute, "IV PIGGYBACK", 2));
    ASSERT_EQ(RouteText(dialog), "IV PIGGYBACK");

    // The count is taken just before the additive is added, so the check asks for exactly one
    // fetch per added component.
    const size_t calls = CountOf("QBWDXZ33 IVDOSFRM");
    AddAdditive(dialog, Potassium, "20");
    EXPECT_EQ(CountOf("QBWDXZ33 IVDOSFRM"), calls + 1);
    EXPECT_EQ(RouteText(dialog), "IV PIGGYBACK") << "still offered, so it stays";
    EXPECT_GE(IndexOfPiece(dialog->cboRoute, "INTRAOSSEOUS", 2), 0) << "the expanded-list route is kept";
    EXPECT_EQ(dialog->cboRoute->DisplayText(dialog->cboRoute->Items()->Count() - 1), "OTHER");

    dialog->cboRoute->SetItemIndex(IndexOfPiece(dialog->cboRoute, "INTRAOSSEOUS", 2));
    // Removing the additive refreshes the routes too. The host does not offer INTRAOSSEOUS for
    // these components, so the route can remain chosen just because of its mark.
    dialog->grdSelected->SetRow(1);
    dialog->cmdRemoveClick();
    EXPECT_EQ(RouteText(dialog), "INTRAOSSEOUS") << "an expanded-list route is always offered";

    dialog->cboRoute->SetItemIndex(IndexOfPiece(dialog->cboRoute, "IV PIGGYBACK", 2));
    ASSERT_EQ(RouteText(dialog), "IV PIGGYBACK");
    // The new reply leaves out IV PIGGYBACK, the route now chosen. The D in the last piece marks
    // the default, so INTRAVENOUS is taken although it stands second in the reply.
    FHost.On("QBWDXZ33 IVDOSFRM", [](const devserver::Request&) {
        return devserver::Reply::Lines({"6^IV PUSH^IVP^INTRAVENOUSLY^", "2^INTRAVENOUS^IV^INTRAVENOUSLY^D"});
    });
    AddSolution(dialog, Saline);
    EXPECT_EQ(RouteText(dialog), "INTRAVENOUS") << "no longer offered: the default is taken";
}

// The Ringers row and the old comment are there to be wiped. A quick order that merely added its
// parts would leave three rows and keep the comment.
TEST_F(IVDialogTest, AQuickOrderFromTheSolutionsListReplacesEverything) {
    TfrmODMedIV* dialog = NewInfusion();
    AddSolution(dialog, Ringers);
    dialog->memComments->Lines()->SetText("Old comment");
    // Quick orders share the box with the solutions and are found by an identifier with a leading
    // Q, not by an orderable number.
    ASSERT_GE(dialog->cboSolution->SelectByID("Q4601"), 0);
    dialog->cboSolutionClick();
    ASSERT_EQ(dialog->ComponentRows(), 2);
    EXPECT_EQ(dialog->ComponentAt(0)->IEN, Dextrose);
    EXPECT_EQ(dialog->grdSelected->Cells(colAmount, 0), "1000");
    EXPECT_EQ(dialog->ComponentAt(1)->IEN, Potassium);
    EXPECT_EQ(dialog->grdSelected->Cells(colAmount, 1), "20");
    EXPECT_EQ(dialog->grdSelected->Cells(colAddFreq, 1), "All Bags");
    EXPECT_EQ(dialog->cboType->Text(), "Continuous");
    EXPECT_EQ(dialog->txtRate->Text(), "125");
    EXPECT_EQ(RouteText(dialog), "INTRAVENOUS");
    EXPECT_EQ(dialog->memComments->Lines()->Text(), "");
    EXPECT_EQ(IVResponse(*dialog, "RATE"), "125 ml/hr|125 ml/hr");
    // The box is left without a choice, since the quick order is now spread over the other fields.
    EXPECT_EQ(dialog->cboSolution->ItemIndex(), -1);
}

// The refusal concerns the additive, which comes after the solution in the quick order. Keeping
// the solution would leave a plausible but different infusion ready to accept, so the whole dialog
// is emptied, including the Ringers that was there before.
TEST_F(IVDialogTest, AQuickOrderWhoseAdditiveTheProviderMayNotOrderLeavesAnEmptyDialog) {
    FHost.DataStore().Execute("INSERT INTO prescriber_refusal (provider_ien, orderable_ien, answer) VALUES (1201, 4105, '1')");
    TfrmODMedIV* dialog = NewInfusion();
    AddSolution(dialog, Ringers);
    // The box comes up inside cboSolutionClick, so its answer must be waiting before the click.
    FAnswers = {ui::mrCancel};
    ASSERT_GE(dialog->cboSolution->SelectByID("Q4602"), 0);
    dialog->cboSolutionClick();
    ASSERT_EQ(FBoxes.size(), 1u);
    EXPECT_EQ(FBoxes[0].rfind("Order not completed: ", 0), 0u) << FBoxes[0];
    EXPECT_FALSE(dialog->AbortOrder()) << "from the list the dialog stays open";
    EXPECT_EQ(dialog->ComponentRows(), 0) << "not the solution without its additive";
    EXPECT_EQ(dialog->cboType->Text(), "");
    EXPECT_EQ(dialog->txtRate->Text(), "");
    EXPECT_EQ(IVResponse(*dialog, "ORDERABLE"), "<none>");
    std::string errors;
    dialog->Validate(errors);
    EXPECT_NE(errors.find("A solution must be selected."), std::string::npos) << "nothing to accept";
}

// This is the same quick order as in the test before, but opened through SetupDialog. Here a
// refusal aborts the dialog, because the quick order is the reason it was opened. The solution
// restored before the refusal stays in its row, so callers must look at AbortOrder and not at the
// number of rows.
TEST_F(IVDialogTest, AFailedCheckWhileSettingUpAQuickOrderAbortsTheDialog) {
    FHost.DataStore().Execute("INSERT INTO prescriber_refusal (provider_ien, orderable_ien, answer) VALUES (1201, 4105, '6^1')");
    ForPatient(Ashford, NorthWard);
    TfrmODMedIV* dialog = CreateIV();
    dialog->SetupDialog(OA_QUICK, "4602");
    EXPECT_TRUE(dialog->AbortOrder()) << "the launcher closes it";
    EXPECT_EQ(dialog->ComponentRows(), 1) << "the restore stops at the additive";
    ASSERT_EQ(FBoxes.size(), 1u);
}

// The first provider is refused and the second is not. Retry opens the provider choice, which the
// test frame answers with 1202, and the check then runs again for that provider. Both the answer
// and the next provider are queued before the additive is added, since everything happens inside
// that call.
TEST_F(IVDialogTest, RetryChoosesAnotherProviderAndChecksAgain) {
    FHost.DataStore().Execute("INSERT INTO prescriber_refusal (provider_ien, orderable_ien, answer) VALUES"
                              " (1201, 4105, '1'), (1202, 4105, '0')");
    TfrmODMedIV* dialog = NewInfusion();
    FFrame.NextProviders = {1202};
    FAnswers = {ui::mrRetry};
    AddAdditive(dialog, Morphine, "10");
    EXPECT_EQ(FFrame.ProviderDialogs, 1);
    EXPECT_TRUE(FFrame.ContextOnDialog);
    EXPECT_EQ(dialog->ComponentRows(), 1) << "the other provider may order it";
}

// Row numbers above 255 must not be cut down to one byte: 300 would become 300 - 256 = 44, and the
// typed value would land in another additive's row.
TEST_F(IVDialogTest, TheEditorsKeepTheirRowBeyond255) {
    ForPatient(Ashford, NorthWard);
    TfrmODMedIV* dialog = CreateIV();
    dialog->SetupDialog(OA_NEW, "");
    TResponses* r = dialog->Responses();
    r->Update("ORDERABLE", 1, std::to_string(Saline), "SODIUM CHLORIDE 0.9%");
    // The solution takes row 0 and the additives are numbered from 1, so additive i sits in row i,
    // the grid has 301 rows, and row 300 matches STRENGTH number 300.
    for (int i = 1; i <= 300; ++i) {
        r->Update("ADDITIVE", i, std::to_string(Multivitamin), "MULTIVITAMIN INJ");
        r->Update("STRENGTH", i, "1", "1");
    }
    dialog->SetValuesFromResponses();
    ASSERT_EQ(dialog->grdSelected->RowCount(), 301);
    dialog->grdSelected->SetRow(300);
    dialog->grdSelected->SetCol(colAmount);
    dialog->ClickOnGridCell(0);
    ASSERT_TRUE(dialog->txtSelected->Visible());
    EXPECT_EQ(dialog->EditorRow(), 300);
    EXPECT_EQ(dialog->EditorCol(), colAmount);
    // The typed text reaches the cell as it changes; the editor does not have to be closed first.
    dialog->txtSelected->SetText("7");
    EXPECT_EQ(dialog->grdSelected->Cells(colAmount, 300), "7");
    // Row 44 must still hold the 1 it was restored with.
    EXPECT_EQ(dialog->grdSelected->Cells(colAmount, 300 - 256), "1") << "not the row 256 below";
    EXPECT_EQ(IVResponse(*dialog, "STRENGTH", 300), "7|7");
}

// This follows one order the whole way: widgets, order text, Accept and then the rows in the
// store.
TEST_F(IVDialogTest, AnAcceptedInfusionReachesTheStoreWithItsResponses) {
    TfrmODMedIV* dialog = NewInfusion();
    dialog->Show();
    AddSolution(dialog, Dextrose);
    AddAdditive(dialog, Potassium, "20");
    ChooseType(dialog, "Continuous");
    dialog->grdSelected->SetCells(colAddFreq, 1, "All Bags");
    dialog->txtRate->SetText("125");
    dialog->txtXDuration->SetText("1000");
    dialog->cboDuration->SetItemIndex(dialog->cboDuration->Items()->IndexOf("ml"));
    dialog->cboDurationChange();
    EXPECT_NE(dialog->memOrder->Lines()->Text().find("125 ml/hr"), std::string::npos) << dialog->memOrder->Lines()->Text();
    dialog->cmdAccept->Click();
    // The remaining checks read the saved order, so the test stops here if nothing was saved. The
    // recorded boxes are printed because a refused order gives its reason there.
    ASSERT_TRUE(WUZQOkToSave) << testing::PrintToString(FBoxes);
    // These are internal values, so the type is saved as C and the route as 2. The duration is an
    // exception in that it is saved as its full phrase.
    const std::pair<const char*, const char*> expected[] = {
        {"ORDERABLE", "4101"}, {"VOLUME", "1000"}, {"ADDITIVE", "4021"}, {"STRENGTH", "20"}, {"UNITS", "MEQ"},
        {"ADDFREQ", "All Bags"}, {"TYPE", "C"},   {"ROUTE", "2"},       {"RATE", "125 ml/hr"},
        {"URGENCY", "9"},      {"DAYS", "with total volume 1000ml"}};
    for (const auto& [id, value] : expected) EXPECT_EQ(Saved(id), value) << id;
    EXPECT_EQ(CountOf("QBWDX SAVE"), 1u);
    // The highest number belongs to the newest order, the one just accepted.
    EXPECT_EQ(Value("SELECT display_group FROM order_entry WHERE ien = (SELECT MAX(ien) FROM order_entry)"), "INFUSION");
    const std::string text = Value("SELECT text FROM order_entry WHERE ien = (SELECT MAX(ien) FROM order_entry)");
    EXPECT_NE(text.find("DEXTROSE 5% IN WATER 1000 ml POTASSIUM CHLORIDE INJ 20 MEQ"), std::string::npos) << text;
    EXPECT_NE(text.find("INTRAVENOUS 125 ml/hr with total volume 1000ml"), std::string::npos) << text;
}

// Here the dialog is opened through ActivateOrderDialog, as from the write list, and picked up
// from frmODBase. It does not come from CreateIV, so the test deletes it itself. Item 109 leads to
// the inpatient form on a ward and, after two questions, to the clinic form for a clinic patient.
TEST_F(IVDialogTest, TheWriteListsInfusionOpensTheDialogAndAClinicIsSteeredToTheClinicForm) {
    // The dialogs must be registered before one can be activated. The order variables are reset
    // here and again at the end, because they are shared and would otherwise carry over into later
    // tests.
    RegisterOrdersDialogs();
    InitialOrderVariables();
    ForPatient(Ashford, NorthWard);
    ASSERT_TRUE(ActivateOrderDialog("109", TOrderDelayEvent{}, nullptr, 0, false)) << testing::PrintToString(FBoxes);
    auto* dialog = dynamic_cast<TfrmODMedIV*>(frmODBase);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->Caption(), "Infusion Order");
    EXPECT_EQ(dialog->DlgFormID(), OD_MEDIV);
    dialog->SetAbortOrder(true);
    delete dialog;

    ForPatient(Galloway, PrimaryCareBlue);
    Encounter->SetDateTime(DateTimeToWQDateTime(rtl::Now()));
    // The two answers are used in this order, Yes first and then OK, and must be queued before the
    // activation that asks for them.
    FAnswers = {ui::mrYes, ui::mrOk};
    ASSERT_TRUE(ActivateOrderDialog("109", TOrderDelayEvent{}, nullptr, 0, false)) << testing::PrintToString(FBoxes);
    dialog = dynamic_cast<TfrmODMedIV*>(frmODBase);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->DlgFormID(), OD_CLINICINF);
    EXPECT_EQ(dialog->Caption(), "Clinic Infusion Orders");
    EXPECT_EQ(dialog->Responses()->Dialog(), "CLINIC QB PAT FLUID OE");
    AddSolution(dialog, Saline);
    ChooseType(dialog, "Intermittent");
    ChooseSchedule(dialog, "Q8H");
    EXPECT_EQ(dialog->lblAdminTime->Caption(), "Admin. Time: Not defined for Clinic Locations");
    // The caption's explanation is for display; no admin time may be stored for a clinic order.
    EXPECT_EQ(IVResponse(*dialog, "ADMIN"), "|");
    dialog->SetAbortOrder(true);
    delete dialog;
    InitialOrderVariables();
}

TEST_F(IVDialogTest, AContinuousInfusionOnScreen) {
    const std::string file = (std::filesystem::current_path() / "infusion-continuous.png").string();
    // An image left by an earlier run is removed first, so the file found at the end was written
    // by this one.
    std::filesystem::remove(file);
    TfrmODMedIV* dialog = NewInfusion();
    dialog->Show();
    AddSolution(dialog, Dextrose);
    AddAdditive(dialog, Potassium, "20");
    ChooseType(dialog, "Continuous");
    dialog->txtRate->SetText("125");
    dialog->txtXDuration->SetText("1000");
    dialog->cboDuration->SetItemIndex(dialog->cboDuration->Items()->IndexOf("ml"));
    dialog->cboDurationChange();
    EXPECT_TRUE(ui::test::SaveScreenshot(dialog, file));
    EXPECT_TRUE(std::filesystem::exists(file) && std::filesystem::file_size(file) > 0) << file;
}

// The copied order carries "Every Other Bag", which is no longer among the choices. It is not put
// into the frequency cell, where it would look like a valid entry; it is shown in a column of its
// own, and the user has to choose again before the order validates.
TEST_F(IVDialogTest, ACopiedContinuousInfusionShowsTheOldFrequencyBesideAnEmptyOne) {
    ForPatient("100008", 13);
    TfrmODMedIV* dialog = CreateIV();
    dialog->SetupDialog(OA_COPY, "C6201;1");
    EXPECT_FALSE(dialog->AbortOrder());
    ASSERT_EQ(dialog->ComponentRows(), 2);
    EXPECT_EQ(dialog->grdSelected->Cells(colAmount, 0), "1000");
    EXPECT_EQ(dialog->grdSelected->Cells(colAddFreq, 1), "") << "not one of the three";
    EXPECT_EQ(dialog->grdSelected->Cells(colPrevAddFreq, 1), "Every Other Bag");
    EXPECT_TRUE(dialog->lblPrevAddFreq->Visible());
    EXPECT_GT(dialog->grdSelected->ColWidths(colPrevAddFreq), 0);
    EXPECT_EQ(dialog->cboType->Text(), "Continuous");
    EXPECT_EQ(RouteText(dialog), "INTRAVENOUS");
    EXPECT_EQ(dialog->txtRate->Text(), "125");
    EXPECT_EQ(dialog->txtXDuration->Text(), "2000");
    EXPECT_EQ(dialog->cboDuration->Text(), "ml");
    // The line break at the end comes from the string list, which closes each line of its text
    // with one.
    EXPECT_EQ(dialog->memComments->Lines()->Text(), "Recheck the potassium in the morning.\r\n");
    std::string errors;
    dialog->Validate(errors);
    EXPECT_EQ(errors, "A valid additive frequency must be entered for POTASSIUM CHLORIDE INJ");
}

// A copied order may keep its own admin times just when it was written at the patient's present
// location. With the patient at 13, an order from 21 gets the schedule's 06-14-22, while one from
// 13 keeps its own 05-13-21.
TEST_F(IVDialogTest, AnIntermittentInfusionKeepsItsAdminTimesOnlyWhereItWasWritten) {
    struct Case {
        const char* Name;
        int Location;
        const char* AdminTime;
    };
    const Case cases[] = {
        {"written at another location", 21, "Admin. Time: 06-14-22"},
        {"written on his ward", 13, "Admin. Time: 05-13-21"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The location is changed in the store before the dialog is created, since the copy reads
        // it from there.
        FHost.DataStore().Execute("UPDATE order_entry SET location_ien = ?1 WHERE ien = 6202", {c.Location});
        ForPatient("100008", 13);
        TfrmODMedIV* dialog = CreateIV();
        dialog->SetupDialog(OA_COPY, "C6202;1");
        ASSERT_EQ(dialog->ComponentRows(), 2);
        EXPECT_EQ(dialog->cboType->Text(), "Intermittent");
        EXPECT_EQ(dialog->cboSchedule->Text(), "Q8H");
        EXPECT_EQ(dialog->lblAdminTime->Caption(), c.AdminTime);
        EXPECT_EQ(dialog->txtRate->Text(), "30");
        EXPECT_EQ(dialog->cboInfusionTime->Text(), "Minutes");
        EXPECT_EQ(dialog->txtXDuration->Text(), "6");
        EXPECT_EQ(dialog->cboDuration->Text(), "doses");
        EXPECT_EQ(dialog->grdSelected->Cells(colAddFreq, 1), "N/A");
        EXPECT_EQ(RouteText(dialog), "IV PIGGYBACK");
        FIV.reset();
    }
}

// One press of Tab arrives twice: as a key, which switches the list, and as a character, which
// goes to the grid. The current cell is the volume of a solution with several volumes, so an
// unfiltered character would open its list.
TEST_F(IVDialogTest, CtrlTabSwitchesTheListsFromAnywhereAndOpensNoEditorInTheGrid) {
    TfrmODMedIV* dialog = NewInfusion();
    AddSolution(dialog, Dextrose);
    dialog->grdSelected->SetRow(0);
    dialog->grdSelected->SetCol(colAmount);
    ui::Word key = ui::VK_TAB;
    dialog->FormKeyDown(key, ui::ssCtrl);
    // The handler takes the key by reference and sets it to 0, which keeps it from being handled
    // again. That is why it has to be filled anew before the second press.
    EXPECT_EQ(key, 0) << "consumed";
    EXPECT_EQ(dialog->tabFluid->TabIndex(), 1);
    EXPECT_TRUE(dialog->cboAdditive->Visible());
    EXPECT_FALSE(dialog->cboSolution->Visible());
    char32_t typed = '\t';
    dialog->grdSelected->OnKeyPress(dialog->grdSelected, typed);
    EXPECT_FALSE(dialog->cboSelected->Visible()) << "the Tab's character opens no volume list";
    key = ui::VK_TAB;
    dialog->FormKeyDown(key, ui::ssCtrl);
    EXPECT_EQ(dialog->tabFluid->TabIndex(), 0) << "it wraps";
    typed = ' ';
    dialog->grdSelected->OnKeyPress(dialog->grdSelected, typed);
    EXPECT_TRUE(dialog->cboSelected->Visible()) << "a typed key opens the cell's editor";
}

// The caption depends on the current column, so it is read after each move. The units share the
// header of the amount and add their own word to it, and the asterisk that marks a required column
// has to follow the type as it does on screen.
TEST_F(IVDialogTest, AScreenReaderHearsTheHeaderOfTheCurrentColumn) {
    TfrmODMedIV* dialog = NewInfusion();
    const std::pair<int, const char*> cases[] = {{colName, "Solution/Additive*"},
                                                 {colAmount, "Volume/Strength*"},
                                                 {colUnits, "Volume/Strength*, Unit"},
                                                 {colAddFreq, "Additive Frequency*"}};
    for (const auto& [col, caption] : cases) {
        dialog->grdSelected->SetCol(col);
        EXPECT_EQ(dialog->GridCaption(), caption) << col;
    }
    ChooseType(dialog, "Intermittent");
    dialog->grdSelected->SetCol(colAddFreq);
    EXPECT_EQ(dialog->GridCaption(), "Additive Frequency") << "not required for an intermittent order";
}

// The stored route is changed to one that the dosage forms do not offer. The dialog then fetches
// the full list once to find it; without that step the copy would lose its route or fall back to
// the default without notice.
TEST_F(IVDialogTest, ARestoredRouteTheDosageFormsDoNotOfferComesFromTheWholeList) {
    FHost.DataStore().Execute(
        "UPDATE dialog_response SET ivalue = '9', evalue = 'INTRAOSSEOUS' WHERE order_ien = 6201 AND prompt_id = 'ROUTE'");
    ForPatient("100008", 13);
    TfrmODMedIV* dialog = CreateIV();
    dialog->SetupDialog(OA_COPY, "C6201;1");
    EXPECT_EQ(CountOf("QBWDXZ32 ALLIVRTE"), 1u);
    EXPECT_EQ(RouteText(dialog), "INTRAOSSEOUS");
    EXPECT_EQ(IVResponse(*dialog, "ROUTE"), "9|INTRAOSSEOUS");
}

}  // namespace zelt::test
