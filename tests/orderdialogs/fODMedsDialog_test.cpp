// The medication order dialog against the in-process host's pharmacy, its boxes answered through
// the message box handler: the mode, caption, filler and lists for each form and transfer or copy
// flag; an ordering restriction; the set-up from quick orders, changes and copies with the
// responses it writes; the controlled-substance and drug tests of a quick order; the tab change.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>

#include "chart/uChartFrame.h"
#include "controls/QBCtrls.h"
#include "controls/QBCtrlsCaption.h"
#include "foundation/QZUtils.h"
#include "foundation/uConst.h"
#include "orderdialogs/fODMedOIFA.h"
#include "orderdialogs/fODMeds.h"
#include "orders/fOrderDialogs.h"
#include "orders/rODBase.h"
#include "orders/rODMeds.h"
#include "orders/uODBase.h"
#include "orders/rOrders.h"
#include "orders/uOrderResponses.h"
#include "orders/uOrders.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/ListView.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/StdCtrls.h"
#include "session/uCore.h"
#include "support/HostSignOn.h"
#include "support/host/TestHost.h"
#include "support/ui/UiTestSupport.h"

#include "MedDialogFixture.h"

namespace zelt::test {

// One table drives the mode tests. Each row puts a patient at a location, may switch on one global
// flag, builds the dialog with Create and compares what construction alone has settled. Neither
// SetupDialog nor InitDialog is called in the test body, so mode, caption, filler and lists have
// to be right as soon as Create returns.
TEST_F(MedDialogTest, TheModeCaptionFillerAndListsOfEachFormAndFlag) {
    // Flag points at the global that a row switches on, or is null when the row needs none, so the
    // loop can set and clear different flags with the same two lines. Group is the short name of a
    // display group and serves twice: as the expected group of the dialog and as the filter of the
    // query that counts its medications.
    struct Case {
        const char* Name;
        const char* DFN;
        int Location;
        int FormID;
        bool* Flag;
        bool UDGroup;
        int EventID;
        bool Inpatient;
        const char* Caption;
        const char* Group;
        const char* AdminText;
    };
    // The rows show which input wins. A transfer flag outranks the form: OD_MEDS for the same ward
    // patient is inpatient without a flag and outpatient with XfInToOutNow. With ImmdCopyAct the
    // copied order's group decides: OD_MEDOUTPT becomes inpatient when UDGroup is true, and
    // OD_MEDINPT becomes outpatient when it is false. An event of 41 leaves the mode alone and
    // changes just the administration text.
    const Case cases[] = {
        {"an inpatient's form 135", Ashford, NorthWard, OD_MEDS, nullptr, false, 0, true, "Inpatient Medications", "UD RX", ""},
        {"the same form moving to outpatient", Ashford, NorthWard, OD_MEDS, &XfInToOutNow, false, 0, false,
         "Medications Orders", "O RX", ""},
        {"an outpatient's form 135", Galloway, PrimaryCareBlue, OD_MEDS, nullptr, false, 0, false, "Medications Orders",
         "O RX", ""},
        {"the inpatient form", Ashford, NorthWard, OD_MEDINPT, nullptr, false, 0, true, "Inpatient Medications", "UD RX", ""},
        {"the outpatient form", Galloway, PrimaryCareBlue, OD_MEDOUTPT, nullptr, false, 0, false, "Outpatient Medications",
         "O RX", ""},
        {"the outpatient form moving to inpatient", Ashford, NorthWard, OD_MEDOUTPT, &XferOuttoInOnMeds, false, 0, true,
         "Inpatient Medications", "UD RX", ""},
        {"the clinic form", Galloway, PrimaryCareBlue, OD_CLINICMED, nullptr, false, 0, true, "Clinic Medications", "UD RX",
         "Not defined for Clinic Locations"},
        {"an inpatient form for an outpatient away from a clinic", Galloway, NorthWard, OD_MEDINPT, nullptr, false, 0, true,
         "Inpatient Medications", "IVM RX", "Not defined for Clinic Locations"},
        {"a delayed order", Ashford, NorthWard, OD_MEDINPT, nullptr, false, 41, true, "Inpatient Medications", "UD RX",
         "To Be Determined"},
        {"a copy of a unit-dose order for an inpatient", Ashford, NorthWard, OD_MEDOUTPT, &ImmdCopyAct, true, 0, true,
         "Inpatient Medications", "UD RX", ""},
        {"a copy of any other order", Ashford, NorthWard, OD_MEDINPT, &ImmdCopyAct, false, 0, false,
         "Medications Orders", "O RX", ""},
    };
    // Everything a row changes is global, so each pass has to put back what it set. A flag left on
    // would decide the mode of the rows after it, whatever form they name.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ForPatient(c.DFN, c.Location);
        if (c.Flag) *c.Flag = true;
        IsUDGroup = c.UDGroup;
        // The patient, the location and the flags come first because the dialog takes its mode
        // from them while it is built. Setting them after this call would test the state of the
        // previous row.
        TfrmODMeds* dialog = Create(c.FormID, c.EventID);
        EXPECT_EQ(dialog->InptDlg(), c.Inpatient);
        EXPECT_EQ(dialog->Caption(), c.Caption);
        // The filler follows the mode and not the form: the OD_MEDOUTPT row with XferOuttoInOnMeds
        // expects XZU, the same as a plain OD_MEDINPT.
        EXPECT_EQ(dialog->FillerID(), c.Inpatient ? "XZU" : "XZY");
        EXPECT_EQ(dialog->DisplayGroup(), DisplayGroupByName(c.Group));
        EXPECT_EQ(dialog->AdminTimeText(), c.AdminText);
        // OutptIV is expected true in just one row, the inpatient form opened for an outpatient at
        // the ward location, which is also the one row whose group is IVM RX.
        EXPECT_EQ(dialog->OutptIV(), std::string(c.Group) == "IVM RX");
        // what the mode shows
        EXPECT_EQ(dialog->txtSupply->Visible(), !c.Inpatient);
        EXPECT_EQ(dialog->grpPickup->Visible(), !c.Inpatient);
        EXPECT_EQ(dialog->chkDoseNow->Visible(), c.Inpatient);
        // The expected size of the list is counted in the host's own tables, so adding a
        // medication to the test data needs no change here. COUNT(*) gives a row even for a group
        // without items, which means std::stoi gets a number in that case too.
        EXPECT_EQ(dialog->MedCount(), std::stoi(Value("SELECT COUNT(*) FROM med_list_item l JOIN display_group g"
                                                      " ON g.ien = l.dgroup_ien WHERE g.short_name = '" +
                                                      std::string(c.Group) + "'")));
        EXPECT_FALSE(FFrame.VisitPanelEnabled) << "the visit stays as it is while the dialog is open";
        // The deletion is part of the test: the destructor is what enables the visit panel again,
        // as the check two lines below proves. FDialog is cleared because the object it stood for
        // no longer exists.
        delete dialog;
        FDialog = nullptr;
        EXPECT_TRUE(FFrame.VisitPanelEnabled);
        if (c.Flag) *c.Flag = false;
        IsUDGroup = false;
    }
    // The streamed text is evaluated only when the expectation fails, that is, when FBoxes holds
    // something. That is why front() may stand here although the deque is empty in a passing run.
    // The same form is used throughout the tests.
    EXPECT_TRUE(FBoxes.empty()) << FBoxes.front();
}

// With uNewMedDialog at 0 the launcher's choice follows the host's setting: the four forms give
// TfrmODMeds first, and after the setting is changed to '0' the same call gives another class. The
// variable is therefore put back to 0 before each launch, otherwise an earlier answer could stand
// in for the host's.
TEST_F(MedDialogTest, TheLauncherMakesTheDialogForTheThreeFormsWhenTheHostSaysSo) {
    ForPatient(Ashford, NorthWard);
    RegisterOrdersDialogs();
    for (int form : {OD_MEDINPT, OD_MEDOUTPT, OD_CLINICMED, OD_MEDS}) {
        uNewMedDialog = 0;
        TfrmODBase* made = CreateOrderDialog(nullptr, form, TOrderDelayEvent{});
        // CreateOrderDialog returns the base class, so the cast is the test itself: it yields null
        // when the launcher made a different kind of dialog. The assertion has to come before
        // DlgFormID is read through the pointer.
        auto* dialog = dynamic_cast<TfrmODMeds*>(made);
        ASSERT_NE(dialog, nullptr) << form;
        EXPECT_EQ(dialog->DlgFormID(), form) << "the dialog keeps the form it was made for";
        dialog->SetAbortOrder(true);
        delete dialog;
    }
    // a host that keeps the older dialogs: the forms stay as they are
    FHost.DataStore().Execute("UPDATE setting SET value = '0' WHERE name = 'new medication dialog'");
    uNewMedDialog = 0;
    TfrmODBase* older = CreateOrderDialog(nullptr, OD_MEDINPT, TOrderDelayEvent{});
    EXPECT_EQ(dynamic_cast<TfrmODMeds*>(older), nullptr);
    delete older;
    // Leaves the choice open again, since the answer just obtained belongs to a host setting that
    // this test changed for itself.
    uNewMedDialog = 0;
}

// Made as the launcher makes it, the dialog's resize handler runs: the fields end 4 pixels above
// the order text and the form holds both, the drug's message stands below the dose fields, the
// administration times are worded again, and an outpatient's priority follows the pick-up choices.
TEST_F(MedDialogTest, AResizedDialogLaysOutItsFieldsOrderTextAndPriority) {
    // The launcher's dialogs are registered before the first CreateOrderDialog. The other tests
    // that go through the launcher keep the same order.
    RegisterOrdersDialogs();
    struct Case {
        const char* Name;
        int Form;
        const char* Patient;
        int Location;
    } cases[] = {{"outpatient", OD_MEDOUTPT, Galloway, PrimaryCareBlue}, {"inpatient", OD_MEDINPT, Ashford, NorthWard}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ForPatient(c.Patient, c.Location);
        uNewMedDialog = 0;
        auto* dialog = dynamic_cast<TfrmODMeds*>(CreateOrderDialog(nullptr, c.Form, TOrderDelayEvent{}));
        ASSERT_NE(dialog, nullptr);
        FDialog = dialog;
        dialog->SetupDialog(OA_NEW, "");
        ASSERT_FALSE(dialog->AbortOrder()) << testing::PrintToString(FBoxes);
        // Taken before anything is moved, as the inpatient branch below compares with it: without
        // pick-up choices the resize must leave the priority box where it was.
        const int priorityLeft = dialog->cboPriority->Left();
        // Moving the order text down by 60 breaks the layout on purpose. The fields panel and the
        // form then have to follow it when the resize handler runs, so the checks below can't pass
        // on the original positions.
        dialog->memOrder->SetTop(dialog->memOrder->Top() + 60);
        // The text goes in as "Admin. Time: " with a period and is shown after the resize as
        // "Admin Time: " without it. lblAdminSchGetText gives back the bare times, "09-13-17", so
        // a caller never has to strip the wording itself.
        dialog->lblAdminSchSetText("Admin. Time: 09-13-17");
        dialog->OrderMessage("Take with food.");
        ASSERT_TRUE(dialog->pnlMessage->Visible());
        const int height = dialog->ClientHeight();
        // A wider client area is what sets the resize handler off. Width is used and not height,
        // because the height is one of the results under test.
        dialog->SetClientWidth(dialog->ClientWidth() + 20);
        EXPECT_EQ(dialog->pnlFields->Top() + dialog->pnlFields->Height(), dialog->memOrder->Top() - 4);
        // The form grows but doesn't shrink. With a height of 500 and an order text ending at 520
        // the result is 528, and with one ending at 450 it stays 500.
        EXPECT_EQ(dialog->ClientHeight(), std::max(height, dialog->memOrder->Top() + dialog->memOrder->Height() + 8))
            << "the form grows to hold the order text";
        // The comment label's position counts from the top of the fields panel while the message
        // panel's counts from the form, hence the sum of both tops before the 8 pixels are added.
        EXPECT_EQ(dialog->pnlMessage->Top(), dialog->pnlFields->Top() + dialog->lblComment->Top() + 8);
        EXPECT_EQ(dialog->lblAdminSchGetText(), "09-13-17");
        std::string shown;
        // The label may break its text over several lines depending on its width, so the lines are
        // joined before the comparison.
        for (int i = 0; i < dialog->lblAdminSch->Lines()->Count(); ++i) shown += (*dialog->lblAdminSch->Lines())[i];
        EXPECT_EQ(shown, "Admin Time: 09-13-17");
        if (c.Form == OD_MEDOUTPT) {
            EXPECT_EQ(dialog->cboPriority->Left(), dialog->grpPickup->Left() + dialog->grpPickup->Width() + 2);
            EXPECT_EQ(dialog->lblPriority->Left(), dialog->cboPriority->Left());
        } else {
            EXPECT_EQ(dialog->cboPriority->Left(), priorityLeft) << "an inpatient has no pick-up choices";
        }
        dialog->SetAbortOrder(true);
        delete dialog;
        FDialog = nullptr;
    }
    uNewMedDialog = 0;
}

// OD_MEDS gets the ward patient here and ends with a definition of its own, XZ MEDS, and not with
// that of the inpatient form, although both are opened for the same patient and place.
TEST_F(MedDialogTest, TheDialogDefinitionFollowsTheForm) {
    const std::pair<int, const char*> forms[] = {
        {OD_MEDINPT, "XZQ QB PAT OE"}, {OD_CLINICMED, "XZQ QB CLINIC OE"}, {OD_MEDOUTPT, "XZY OERR"}, {OD_MEDS, "XZ MEDS"}};
    for (const auto& [form, dialog] : forms) {
        // Each form is opened in a setting that suits it: the clinic and outpatient forms for the
        // outpatient at the clinic, the other two for the inpatient on the ward.
        ForPatient(form == OD_CLINICMED || form == OD_MEDOUTPT ? Galloway : Ashford,
                   form == OD_CLINICMED || form == OD_MEDOUTPT ? PrimaryCareBlue : NorthWard);
        TfrmODMeds* made = Create(form);
        EXPECT_EQ(made->Responses()->Dialog(), dialog) << form;
        delete made;
        FDialog = nullptr;
    }
}

// The refusal comes up while the dialog is being built, so one box exists before SetupDialog is
// called. From then on AbortOrder stays true, and the later steps must return before they reach
// the host. The call counts show this better than the empty responses could.
TEST_F(MedDialogTest, AnOrderingRestrictionAbortsTheOrderAndEveryLaterStepDoesNothing) {
    ForPatient(Galloway, PrimaryCareBlue);
    Encounter->SetProvider(1218);  // the social worker holds no provider key
    TfrmODMeds* dialog = Create(OD_MEDOUTPT);
    ASSERT_EQ(FBoxes.size(), 1u);
    // A recorded box is its caption, a colon with a blank, and its text. A box without a caption
    // therefore starts with ": ", as some expectations further down do.
    EXPECT_EQ(FBoxes[0], "Ordering Restrictions: The provider is not authorized to write medication orders.");
    EXPECT_TRUE(dialog->AbortOrder());
    // SetupDialog and InitDialog are called on purpose after the refusal. A caller need not test
    // AbortOrder between the steps, since each one has to check it for itself.
    dialog->SetupDialog(OA_QUICK, "4501");
    dialog->InitDialog();
    EXPECT_TRUE(dialog->AbortOrder());
    EXPECT_EQ(dialog->Responses()->TheList().size(), 0u);
    EXPECT_EQ(CountOf("QBWDX LOADRSP"), 0u) << "the quick order was never read";
    EXPECT_EQ(CountOf("QBWUL FV4DG"), 0u) << "nor the lists";
}

TEST_F(MedDialogTest, AQuickOrderOfOneDoseFillsTheDosageTabAndItsResponses) {
    ForPatient(Galloway, PrimaryCareBlue);
    // The extra responses complete quick order 4501 before it is opened. The supply is stored with
    // a blank on both sides, ' 30 ', and must come out as "30" in the box and as "30|30" in the
    // response, so the loading has to trim it.
    FHost.DataStore().Execute(
        "INSERT INTO dialog_response (quick_ien, order_ien, prompt_ien, instance, prompt_id, ivalue, evalue) VALUES"
        " (4501, NULL, 384, 1, 'INSTR', '10MG', '10MG'), (4501, NULL, 2, 1, 'SCHEDULE', 'DAILY', 'DAILY'),"
        " (4501, NULL, 394, 1, 'QTY', '30', '30'), (4501, NULL, 31, 1, 'SUPPLY', ' 30 ', ' 30 '),"
        " (4501, NULL, 397, 1, 'PICKUP', 'M', 'MAIL')");
    TfrmODMeds* dialog = Open(OD_MEDOUTPT, OA_QUICK, "4501");
    EXPECT_TRUE(FBoxes.empty()) << FBoxes.front();
    EXPECT_EQ(dialog->MedIEN(), 341);
    EXPECT_EQ(dialog->txtMed->Text(), "LISINOPRIL TAB");
    EXPECT_FALSE(dialog->ComplexTab());
    EXPECT_TRUE(dialog->pnlFields->Visible());
    EXPECT_FALSE(dialog->pnlMeds->Visible());
    EXPECT_EQ(dialog->btnSelect->Caption(), "Change");
    EXPECT_TRUE(dialog->cmdAccept->Visible());
    EXPECT_TRUE(dialog->cmdAccept->Enabled()) << "a loaded order may be accepted as it is";
    EXPECT_EQ(rtl::Trim(dialog->cboDosage->Text()).substr(0, 4), "10MG");
    // An index of 0 or more means the dose was found as a line of the list and not merely written
    // into the box as text. The line carries the drug, which is how DRUG and DOSE below get their
    // values.
    EXPECT_GE(dialog->cboDosage->ItemIndex(), 0);
    EXPECT_EQ(dialog->cboRoute->ItemIndex(), 0) << "its one route";
    // Each schedule line holds several pieces separated by "^" with the name first, so the name is
    // cut out before it is compared.
    EXPECT_EQ(Piece((*dialog->cboSchedule->Items())[dialog->cboSchedule->ItemIndex()], '^', 1), "DAILY");
    EXPECT_EQ(dialog->txtSupply->Text(), "30") << "trimmed";
    EXPECT_EQ(dialog->txtQuantity->Text(), "30");
    EXPECT_EQ(dialog->txtRefills->Text(), "5") << "the item's refills, within a year of 30-day fills";
    EXPECT_TRUE(dialog->radPickMail->Checked());
    EXPECT_EQ(dialog->memPI->Lines()->Text().substr(0, 16), "Rise slowly from");
    const std::pair<const char*, const char*> expected[] = {
        {"ORDERABLE", "341|LISINOPRIL TAB"}, {"INSTR", "10MG|10MG"}, {"DRUG", "901|"},
        {"DOSE", "10&MG&1&TABLET&10MG&901&10&MG|"}, {"STRENGTH", "10MG|10MG"}, {"NAME", "<none>"},
        {"ROUTE", "1|PO"}, {"SCHEDULE", "DAILY|DAILY"}, {"ADMIN", "<none>"}, {"SCHTYPE", "<none>"}, {"NOW", "<none>"},
        {"URGENCY", "9|"}, {"SUPPLY", "30|30"}, {"QTY", "30|30"}, {"REFILLS", "5|5"}, {"SC", "|"}, {"PICKUP", "M|"},
        {"PI", "^WP^|Rise slowly from sitting; report a dry cough."}, {"COMMENT", "^WP^|"}};
    for (const auto& [id, value] : expected) EXPECT_EQ(Response(*dialog, id), value) << id;
    EXPECT_EQ(Response(*dialog, "SIG"), "^WP^|TAKE ONE TABLET BY MOUTH EVERY DAY");
    EXPECT_NE(dialog->memOrder->Lines()->Text().find("LISINOPRIL TAB"), std::string::npos);
    EXPECT_NE(dialog->memOrder->Lines()->Text().find("TAKE ONE TABLET BY MOUTH EVERY DAY"), std::string::npos);
    EXPECT_NE(dialog->memOrder->Lines()->Text().find("Quantity: 30"), std::string::npos);
}

TEST_F(MedDialogTest, ComplexQuickOrdersFillEveryRowFromTheSmallestInstance) {
    ForPatient(Galloway, PrimaryCareBlue);
    // Rows is the grid's whole row count: the heading, one row for each dose and an empty one at
    // the end, but at least four. Three doses give 1 + 3 + 1 = 5, two give 4, and a single dose
    // would give 3 and is held at 4.
    struct Case {
        const char* Quick;
        int Rows;
        Lines Doses, Durations, Conjunctions;
    };
    const Case cases[] = {
        {"4503", 5, {"20MG", "10MG", "5MG"}, {"7 DAYS", "7 DAYS", ""}, {"THEN", "THEN", ""}},
        {"4504", 4, {"10MG"}, {"14 DAYS"}, {""}},
        // the first row has no duration: it is kept all the same
        {"4505", 4, {"10MG", "5MG"}, {"", "30 DAYS"}, {"AND", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Quick);
        TfrmODMeds* dialog = Open(OD_MEDOUTPT, OA_QUICK, c.Quick);
        EXPECT_TRUE(dialog->ComplexTab());
        EXPECT_TRUE(dialog->grdDoses->Visible());
        EXPECT_FALSE(dialog->cboDosage->Visible());
        ASSERT_EQ(dialog->grdDoses->RowCount(), c.Rows);
        for (size_t i = 0; i < c.Doses.size(); ++i) {
            // Row 0 is the heading, so the first dose is in row 1. The same number serves as the
            // instance of the responses written for that row.
            const int row = static_cast<int>(i) + 1;
            // The grid keeps more than it shows. A dose cell holds the visible dose, a tab, and
            // the full dose line behind it, so a plain comparison with "20MG" would fail. The
            // columns read here are 1 for the dose, 2 for the route, 4 for the duration and 6 for
            // the conjunction.
            const std::string dose = dialog->grdDoses->Cells(1, row);
            EXPECT_EQ(dose.substr(0, dose.find('\t')), c.Doses[i]) << row;
            EXPECT_NE(dose.find('\t'), std::string::npos) << "the dose line goes with it";
            EXPECT_EQ(dialog->grdDoses->Cells(2, row).substr(0, 4), "ORAL") << row;
            EXPECT_EQ(dialog->grdDoses->Cells(4, row), c.Durations[i]) << row;
            EXPECT_EQ(dialog->grdDoses->Cells(6, row), c.Conjunctions[i]) << row;
            EXPECT_EQ(Response(*dialog, "INSTR", row), c.Doses[i] + "|" + c.Doses[i]);
            EXPECT_EQ(Response(*dialog, "ROUTE", row), "1|PO");
            EXPECT_EQ(Response(*dialog, "DAYS", row), c.Durations[i] + "|" + c.Durations[i]);
            // CONJ has the first letter as its internal value and the whole word as its external
            // one: THEN gives "T|THEN". A row without a conjunction still sends a response, "|",
            // so the empty case is handled apart from the first-letter rule.
            const std::string conj = c.Conjunctions[i].empty() ? "" : c.Conjunctions[i].substr(0, 1);
            EXPECT_EQ(Response(*dialog, "CONJ", row), conj + "|" + c.Conjunctions[i]);
        }
        EXPECT_EQ(dialog->grdDoses->Cells(1, static_cast<int>(c.Doses.size()) + 1), "") << "an empty row follows";
        EXPECT_EQ(Response(*dialog, "INSTR", static_cast<int>(c.Doses.size()) + 1), "<none>");
        delete dialog;
        FDialog = nullptr;
    }
    EXPECT_TRUE(FBoxes.empty()) << FBoxes.front();
}

TEST_F(MedDialogTest, AnInstanceBeyondTheGridsRowsGrowsTheGrid) {
    ForPatient(Galloway, PrimaryCareBlue);
    // six doses, numbered with gaps
    FHost.DataStore().Execute("DELETE FROM dialog_response WHERE quick_ien = 4503");
    // The instances run 1, 3, 5, 7, 9 and 11, from i * 2 + 1, so neither their count nor their
    // highest number equals the row a dose belongs to. A loader that used the instance as the row
    // would leave holes and run past the grid.
    std::string values;
    const char* doses[] = {"5MG", "10MG", "20MG", "10MG", "5MG", "5MG"};
    for (int i = 0; i < 6; ++i) {
        const std::string inst = std::to_string(i * 2 + 1);
        values += std::string(i ? "," : "") + "(4503, NULL, 384, " + inst + ", 'INSTR', '" + doses[i] + "', '" + doses[i] +
                  "'), (4503, NULL, 8, " + inst + ", 'ROUTE', '1', 'PO'), (4503, NULL, 2, " + inst +
                  ", 'SCHEDULE', 'DAILY', 'DAILY'), (4503, NULL, 391, " + inst + ", 'DAYS', '2', '2')";
        // Five conjunctions join six doses. The sixth gets none, which the last expectation of the
        // test relies on.
        if (i < 5) values += ", (4503, NULL, 392, " + inst + ", 'CONJ', 'T', 'THEN')";
    }
    // The orderable item is inserted again along with the doses, because the deletion above took
    // every response of quick order 4503, its medication included.
    FHost.DataStore().Execute(
        "INSERT INTO dialog_response (quick_ien, order_ien, prompt_ien, instance, prompt_id, ivalue, evalue) VALUES "
        "(4503, NULL, 4, 1, 'ORDERABLE', '341', 'LISINOPRIL TAB'), " + values);
    TfrmODMeds* dialog = Open(OD_MEDOUTPT, OA_QUICK, "4503");
    // One heading, six doses and one empty row at the end make 8, so the grid has grown beyond the
    // five rows that the original three doses needed.
    EXPECT_EQ(dialog->grdDoses->RowCount(), 8);
    for (int row = 1; row <= 6; ++row) {
        const std::string dose = dialog->grdDoses->Cells(1, row);
        EXPECT_EQ(dose.substr(0, dose.find('\t')), doses[row - 1]) << row;
        // The responses are numbered by grid row and not by the stored instance: the dose stored
        // as instance 11 is read back as instance 6.
        EXPECT_EQ(Response(*dialog, "INSTR", row), std::string(doses[row - 1]) + "|" + doses[row - 1]) << row;
    }
    EXPECT_EQ(Response(*dialog, "CONJ", 6), "|") << "the last dose row sends no conjunction";
}

TEST_F(MedDialogTest, AQuickOrderWithoutARouteTakesThePickUpOfTheClinic) {
    ForPatient(Galloway, PrimaryCareBlue);
    TfrmODMeds* dialog = Open(OD_MEDOUTPT, OA_QUICK, "4507");
    // No pick-up choice is stored for this test, so the location supplies it. The stored value is
    // printed on failure, which tells a wrong setting in the data from a wrong choice in the
    // dialog.
    EXPECT_TRUE(dialog->radPickClinic->Checked()) << Value("SELECT pickup FROM location_pickup WHERE location_ien = 21");
    EXPECT_EQ(Response(*dialog, "PICKUP"), "C|");
    EXPECT_FALSE(dialog->chkPRN->Checked()) << "Q6H PRN is a schedule of the list";
    // The schedule is found under its full name, so "PRN" stays part of the name and isn't taken
    // off and turned into a tick.
    EXPECT_EQ(Response(*dialog, "SCHEDULE"), "Q6H PRN|Q6H PRN");
}

TEST_F(MedDialogTest, AnInpatientQuickOrderOfADayOfWeekScheduleStillToBuild) {
    ForPatient(Ashford, NorthWard);
    TfrmODMeds* dialog = Open(OD_MEDINPT, OA_QUICK, "4506");
    EXPECT_TRUE(dialog->NSSOther());
    EXPECT_EQ(dialog->cboSchedule->Text(), "OTHER");
    TfrmODMeds* now = nullptr;
    // The first dialog goes before the second is opened, so only one medication dialog is alive at
    // a time and FDialog stands for that one.
    delete dialog;
    FDialog = nullptr;
    now = Open(OD_MEDINPT, OA_QUICK, "4508");
    EXPECT_FALSE(now->NSSOther());
    EXPECT_TRUE(now->chkDoseNow->Checked());
    EXPECT_EQ(Response(*now, "NOW"), "1|NOW");
    EXPECT_EQ(Response(*now, "SUPPLY"), "<none>") << "no supply for a unit dose";
    EXPECT_EQ(Response(*now, "SCHTYPE"), "C|C");
}

// The order id is passed with a leading letter that goes with the action, X for OA_CHANGE here and
// C for OA_COPY in the copy test, followed by the order number and ";1".
TEST_F(MedDialogTest, AChangeOfAUnitDoseOrderRestoresItsControlsAndAdministrationTime) {
    ForPatient(Ashford, NorthWard);
    TfrmODMeds* dialog = Open(OD_MEDINPT, OA_CHANGE, "X6004;1");
    EXPECT_TRUE(FBoxes.empty()) << FBoxes.front();
    EXPECT_EQ(dialog->cmdQuit->Caption(), "Cancel");
    EXPECT_EQ(dialog->Caption(), "Inpatient Medications");
    EXPECT_EQ(dialog->MedIEN(), 5211);
    ASSERT_GE(dialog->cboDosage->ItemIndex(), 0);
    // The fifth piece of a dosage line is the dose as the user sees it. Reading it from the chosen
    // line, and not from the box's text, shows that the saved dose was matched to an entry of the
    // list.
    EXPECT_EQ(Piece((*dialog->cboDosage->Items())[dialog->cboDosage->ItemIndex()], '^', 5), "40MG");
    const std::string schedule = (*dialog->cboSchedule->Items())[dialog->cboSchedule->ItemIndex()];
    EXPECT_EQ(Piece(schedule, '^', 1), "DAILY");
    // The fourth piece of a schedule line holds its administration times. The ward's own line for
    // DAILY has 09 there, as the schedule test's table shows, so a 10 can only have come from the
    // order being changed.
    EXPECT_EQ(Piece(schedule, '^', 4), "10") << "the saved administration time, the order being on the ward";
    // The memo's text ends each line with a line break, while the COMMENT response built from it
    // does not. The two expectations differ in this on purpose.
    EXPECT_EQ(dialog->memComment->Lines()->Text(), "Hold for a systolic pressure below 100.\r\n");
    EXPECT_EQ(Response(*dialog, "START"), "<none>") << "a change starts anew";
    EXPECT_EQ(Response(*dialog, "INSTR"), "40MG|40MG");
    EXPECT_EQ(Response(*dialog, "DRUG"), "4922|");
    EXPECT_EQ(Response(*dialog, "STRENGTH"), "<none>") << "an inpatient dose with its amount has no strength";
    EXPECT_EQ(Response(*dialog, "ROUTE"), "1|PO");
    EXPECT_EQ(Response(*dialog, "SCHTYPE"), "C|C");
    EXPECT_EQ(Response(*dialog, "URGENCY"), "9|");
    EXPECT_EQ(Response(*dialog, "COMMENT"), "^WP^|Hold for a systolic pressure below 100.");
    // An inpatient order's instruction is put together from the short forms, "40MG PO DAILY",
    // where the outpatient quick order writes a full sentence beginning "TAKE ONE TABLET BY
    // MOUTH".
    EXPECT_EQ(Response(*dialog, "SIG"), "^WP^|40MG PO DAILY");
}

TEST_F(MedDialogTest, ACopyOfAPrescriptionKeepsItsInstructionAndTakesTheClinicsPickUp) {
    ForPatient(Galloway, PrimaryCareBlue);
    TfrmODMeds* dialog = Open(OD_MEDOUTPT, OA_COPY, "C6101;1");
    EXPECT_TRUE(FBoxes.empty()) << FBoxes.front();
    EXPECT_EQ(dialog->PtInstruct(), "Rise slowly from sitting; report a dry cough.");
    EXPECT_TRUE(dialog->chkPtInstruct->Checked());
    EXPECT_EQ(Response(*dialog, "PI"), "^WP^|Rise slowly from sitting; report a dry cough.");
    // a copied outpatient order takes the pick-up of the place it is written at
    EXPECT_EQ(Response(*dialog, "PICKUP"), "C|");
    // The refills are those of the copied order, 3, and not the 5 that the quick order test gets
    // for the same item without stored refills. A copy keeps its values but drops START, as a
    // change does.
    const std::pair<const char*, const char*> expected[] = {
        {"ORDERABLE", "341|LISINOPRIL TAB"}, {"INSTR", "10MG|10MG"}, {"DRUG", "901|"}, {"STRENGTH", "10MG|10MG"},
        {"ROUTE", "1|PO"}, {"SCHEDULE", "DAILY|DAILY"}, {"SUPPLY", "30|30"}, {"QTY", "30|30"}, {"REFILLS", "3|3"},
        {"COMMENT", "^WP^|Recheck the potassium in two weeks."}, {"START", "<none>"}};
    for (const auto& [id, value] : expected) EXPECT_EQ(Response(*dialog, id), value) << id;
    // Loading and reading the responses must not repeat the question about the patient
    // instruction, so exactly one such call is expected for the whole opening.
    EXPECT_EQ(CountOf("QBWDXZ2 CHKPI"), 1u);
}

TEST_F(MedDialogTest, AChangeWhoseDoseDidNotLoadShowsTheOrderAndKeepsItsComments) {
    ForPatient(Ashford, NorthWard);
    TfrmODMeds* dialog = Open(OD_MEDINPT, OA_CHANGE, "X6020;1");
    EXPECT_EQ(dialog->cboDosage->Text(), "");
    const std::string text = Value("SELECT text FROM order_entry WHERE ien = 6020");
    std::string flat = text;
    // The order's text may have several lines and a caption has just one, so each line break
    // becomes a single blank. The message panel shows the order's text as well, which leaves the
    // old dose readable while the dose box is empty.
    std::replace(flat.begin(), flat.end(), '\n', ' ');
    EXPECT_EQ(dialog->Caption(), "Change: " + flat);
    EXPECT_TRUE(dialog->pnlMessage->Visible());
    EXPECT_NE(dialog->memMessage->Lines()->Text().find("METOPROLOL TARTRATE TAB 25MG"), std::string::npos);
    EXPECT_EQ(dialog->memComment->Lines()->Text(), "Hold for a heart rate below 55.\r\n");
    EXPECT_EQ(Response(*dialog, "COMMENT"), "^WP^|Hold for a heart rate below 55.");
}

TEST_F(MedDialogTest, TheControlledSubstanceCheckOfAQuickOrder) {
    ForPatient(Galloway, PrimaryCareBlue);
    FHost.DataStore().Execute(
        "INSERT INTO quick_order (ien, dialog_ien, name, owner_ien, dgroup_ien, crc) VALUES"
        " (4590, 107, 'KV-101 50mg daily', 0, 6, '')");
    FHost.DataStore().Execute(
        "INSERT INTO dialog_response (quick_ien, order_ien, prompt_ien, instance, prompt_id, ivalue, evalue) VALUES"
        " (4590, NULL, 4, 1, 'ORDERABLE', '4007', 'KV-101 INVESTIGATIONAL CAP')");
    // Answers are the replies given to the boxes in turn, Next the providers picked in turn in the
    // provider dialog. Traced for the third row: 1214 is refused and RETRY opens dialog 1, which
    // picks 1212; that one is refused too, and RETRY opens dialog 2 with the provider who passes.
    // This makes two boxes and two dialogs. A cancel ends the round after one box and no dialog.
    struct Case {
        const char* Name;
        std::int64_t Provider;
        const char* Quick;
        std::deque<ui::TModalResult> Answers;
        std::deque<std::int64_t> Next;
        bool Passes;
        int Dialogs;
        size_t Boxes;
    };
    const Case cases[] = {
        {"no valid registration, retried with TALLIS", 1214, "4507", {ui::mrRetry}, {Tallis}, true, 1, 1},
        {"no valid registration, cancelled", 1214, "4507", {ui::mrCancel}, {}, false, 0, 1},
        {"two refusals, then TALLIS", 1214, "4507", {ui::mrRetry, ui::mrRetry}, {1212, Tallis}, true, 2, 2},
        {"schedule 1: final", 1212, "4590", {}, {}, false, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Boxes, answers, provider queue, dialog count and DEAContext outlive a dialog, so each
        // row starts them afresh. A box left from the row before would upset the count, and a
        // leftover answer would be used for the wrong question.
        FBoxes.clear();
        FAnswers = c.Answers;
        FFrame.NextProviders = c.Next;
        FFrame.ProviderDialogs = 0;
        DEAContext = false;
        ForPatient(Galloway, PrimaryCareBlue);
        // The row's provider is set after ForPatient, so it is the one in force when the quick
        // order is loaded and checked.
        Encounter->SetProvider(c.Provider);
        TfrmODMeds* dialog = Open(OD_MEDOUTPT, OA_QUICK, c.Quick);
        EXPECT_EQ(dialog->AbortOrder(), !c.Passes);
        EXPECT_EQ(FFrame.ProviderDialogs, c.Dialogs);
        if (c.Dialogs > 0) {
            EXPECT_TRUE(FFrame.ContextOnDialog) << "the provider is changed for a controlled substance";
        }
        // An assertion and not an expectation, since the next lines read FBoxes[0] and must not
        // run on an empty queue.
        ASSERT_EQ(FBoxes.size(), c.Boxes);
        // rfind with position 0 looks at the start of the text only, so a result of 0 means
        // "begins with". The rest of the message varies with the reason for the refusal.
        EXPECT_EQ(FBoxes[0].rfind("Order not completed: Order for controlled substance could not be completed.", 0), 0u)
            << FBoxes[0];
        const bool final = std::string(c.Quick) == "4590";
        // Both directions are tested at once: the offer to pick another provider must be there for
        // an ordinary refusal and missing for quick order 4590, where another provider would not
        // help.
        EXPECT_EQ(FBoxes[0].find("Click RETRY to select another provider.") != std::string::npos, !final);
        EXPECT_EQ(dialog->pnlFields->Visible(), c.Passes);
        EXPECT_EQ(dialog->btnSelect->Enabled(), c.Passes);
        delete dialog;
        FDialog = nullptr;
    }
}

// The same quick order is opened twice with PassDrugTstCall as the only difference. Without it the
// drug test shows its warning and aborts the order. With it the dialog takes the test as done and
// goes on to the fields.
TEST_F(MedDialogTest, TheDrugTestOfAQuickOrderRunsUnlessTheControllerRanIt) {
    ForPatient(Galloway, PrimaryCareBlue);
    FHost.DataStore().Execute(
        "INSERT INTO quick_order (ien, dialog_ien, name, owner_ien, dgroup_ien, crc) VALUES"
        " (4591, 107, 'Isotretinoin 40mg daily', 0, 6, '')");
    FHost.DataStore().Execute(
        "INSERT INTO dialog_response (quick_ien, order_ien, prompt_ien, instance, prompt_id, ivalue, evalue) VALUES"
        " (4591, NULL, 4, 1, 'ORDERABLE', '4006', 'ISOTRETINOIN CAP')");
    TfrmODMeds* dialog = Open(OD_MEDOUTPT, OA_QUICK, "4591");
    EXPECT_TRUE(dialog->AbortOrder());
    ASSERT_EQ(FBoxes.size(), 1u);
    EXPECT_EQ(FBoxes[0].rfind("Drug Warning: Isotretinoin is ordered only", 0), 0u) << FBoxes[0];
    EXPECT_FALSE(dialog->pnlFields->Visible());
    delete dialog;
    FDialog = nullptr;
    // The first opening left its warning in the queue, which would make the later check for an
    // empty queue fail.
    FBoxes.clear();
    PassDrugTstCall = true;
    dialog = Open(OD_MEDOUTPT, OA_QUICK, "4591");
    EXPECT_FALSE(dialog->AbortOrder());
    EXPECT_TRUE(FBoxes.empty());
    EXPECT_TRUE(dialog->pnlFields->Visible());
}

TEST_F(MedDialogTest, ATypedDoseWithABlankIsSearchedWithoutIt) {
    ForPatient(Galloway, PrimaryCareBlue);
    TfrmODMeds* dialog = Open(OD_MEDOUTPT, OA_QUICK, "4501");
    const int lines = dialog->cboDosage->Items()->Count();
    // Clearing the index first makes the box count as typed into. With a line still chosen, the
    // dose would come from that line and the text would not be looked up.
    dialog->cboDosage->SetItemIndex(-1);
    dialog->cboDosage->SetText("20 MG");
    dialog->ControlChange();
    ASSERT_EQ(dialog->cboDosage->Items()->Count(), lines + 1) << "a dose line made for the drug";
    EXPECT_EQ(dialog->cboDosage->ItemIndex(), lines);
    EXPECT_EQ(Response(*dialog, "INSTR"), "20MG|20MG");
    EXPECT_EQ(Response(*dialog, "DRUG"), "902|") << "the one tablet of 20 mg";
}

// tabDoseChange reads the tab index already set and reports whether the change stands. A refused
// change returns false and must leave both the grid and its responses as they were.
TEST_F(MedDialogTest, GoingBackToTheDosageTabAsksFirst) {
    ForPatient(Galloway, PrimaryCareBlue);
    TfrmODMeds* dialog = Open(OD_MEDOUTPT, OA_QUICK, "4503");
    ASSERT_TRUE(dialog->ComplexTab());
    FAnswers = {ui::mrCancel};
    dialog->tabDose->SetTabIndex(0);
    EXPECT_FALSE(dialog->tabDoseChange());
    ASSERT_EQ(FBoxes.size(), 1u);
    EXPECT_EQ(FBoxes[0],
              "Warning: By switching to the Dosage Tab, you will lose all data on this screen. Click \u201cOK\u201d to "
              "continue or \u201cCancel\u201d");
    EXPECT_TRUE(dialog->ComplexTab());
    EXPECT_EQ(Response(*dialog, "INSTR", 3), "5MG|5MG") << "the rows stay";
    // No answer is queued for this second question, yet the change goes through: a box without a
    // prepared answer counts as accepted. The first reply was used up by the cancel above.
    dialog->tabDose->SetTabIndex(0);
    EXPECT_TRUE(dialog->tabDoseChange());
    EXPECT_FALSE(dialog->ComplexTab());
    EXPECT_TRUE(dialog->cboDosage->Visible());
    EXPECT_EQ(dialog->grdDoses->Cells(1, 1), "");
    // The change back has to remove the responses of the grid along with its cells. DAYS and
    // instance 2 would otherwise still be sent with a simple order of one dose.
    EXPECT_EQ(Response(*dialog, "DAYS"), "<none>");
    EXPECT_EQ(Response(*dialog, "INSTR", 2), "<none>");
    // and to the Complex tab: row 1 takes what the Dosage tab holds
    dialog->SetDosage("10MG");
    dialog->cboRoute->SetItemIndex(0);
    dialog->SetSchedule("BID");
    dialog->tabDose->SetTabIndex(1);
    EXPECT_TRUE(dialog->tabDoseChange());
    EXPECT_EQ(FBoxes.size(), 2u) << "no question that way";
    // The first five characters are the dose and the tab, which shows that row 1 received the full
    // dose line too and not just its visible part.
    EXPECT_EQ(dialog->grdDoses->Cells(1, 1).substr(0, 5), "10MG\t");
    EXPECT_EQ(Response(*dialog, "INSTR"), "10MG|10MG");
    EXPECT_EQ(Response(*dialog, "SCHEDULE"), "BID|BID");
}

TEST_F(MedDialogTest, AnEmptyGridGoesBackToTheDosageTabWithoutAQuestion) {
    ForPatient(Galloway, PrimaryCareBlue);
    TfrmODMeds* dialog = Open(OD_MEDOUTPT, OA_QUICK, "4501");
    // Dose, route and schedule are emptied before the change of tab, because the change copies
    // them into row 1 and the grid would not start out blank.
    dialog->SetDosage("");
    dialog->cboRoute->SetItemIndex(-1);
    dialog->SetSchedule("");
    dialog->tabDose->SetTabIndex(1);
    ASSERT_TRUE(dialog->tabDoseChange());
    // The cells from dose to conjunction decide whether there is anything to lose. With columns 1
    // to 6 of the only used row blank, going back must not ask.
    for (int c = 1; c <= 6; ++c) dialog->grdDoses->SetCells(c, 1, "");
    dialog->tabDose->SetTabIndex(0);
    EXPECT_TRUE(dialog->tabDoseChange());
    EXPECT_TRUE(FBoxes.empty()) << FBoxes.front();
}

TEST_F(MedDialogTest, TheSchedulesABoxIsGiven) {
    struct Case {
        bool Inpatient;
        const char* Given;
        const char* Selected;  // the line chosen, whole
        bool PRN;
    };
    // The given text is looked up whole first, so "Q6H PRN" and "PRN" are chosen as they stand,
    // without the tick. Only when that fails is a final PRN taken off: "QID PRN" becomes the line
    // of QID with the box ticked. A name that the list doesn't have, such as Q77H, still ends up
    // as a chosen line. For days with a time after "@" the line carries that time as its fourth
    // piece.
    const Case cases[] = {
        {true, "DAILY", "DAILY^EVERY DAY^C^09", false},
        {true, "Q6H PRN", "Q6H PRN^EVERY 6 HOURS PRN^P^", false},
        {true, "QID PRN", "QID^FOUR TIMES A DAY^C^09-13-17-21", true},
        {false, "Q5H PRN", "Q5H", true},
        {true, "MO-WE-FR@QHS", "MO-WE-FR@", false},  // followed by the whole line of QHS
        {true, "TU-TH@1000", "TU-TH@1000^^^1000", false},
        {true, "PRN", "PRN^AS NEEDED^P^", false},
        {false, "Q77H", "Q77H", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Given);
        ForPatient(c.Inpatient ? Ashford : Galloway, c.Inpatient ? NorthWard : PrimaryCareBlue);
        TfrmODMeds* dialog = Create(c.Inpatient ? OD_MEDINPT : OD_MEDOUTPT);
        std::string expected = c.Selected;
        // The line for days joined to a named schedule is the prefix followed by the whole line of
        // that schedule. It is built from the box's own list, since the times in it depend on the
        // data.
        if (expected == "MO-WE-FR@")
            for (int k = 0; k < dialog->cboSchedule->Items()->Count(); ++k)
                if (Piece((*dialog->cboSchedule->Items())[k], '^', 1) == "QHS") expected += (*dialog->cboSchedule->Items())[k];
        // Fails at once if QHS wasn't in the list. The expectation would otherwise be the bare
        // prefix, and the comparison below would point at the wrong cause.
        ASSERT_NE(expected, "MO-WE-FR@");
        dialog->SetSchedule(c.Given);
        const int i = dialog->cboSchedule->ItemIndex();
        EXPECT_EQ(i >= 0 ? (*dialog->cboSchedule->Items())[i] : std::string(), expected);
        EXPECT_EQ(dialog->chkPRN->Checked(), c.PRN);
        delete dialog;
        FDialog = nullptr;
    }
}

TEST_F(MedDialogTest, TheMedicationListFetchesOnlyTheBlocksItShows) {
    ForPatient(Galloway, PrimaryCareBlue);
    TfrmODMeds* dialog = Open(OD_MEDOUTPT, OA_NEW, "");
    const int count = dialog->MedCount();
    // More than 250 items guarantee that the last item is in a later block than the one fetched
    // first: even 251 items put it in the block starting at 201.
    ASSERT_GT(count, 250);
    EXPECT_EQ(dialog->lstAll->Items()->Count(), count);
    EXPECT_TRUE(Sent("QBWUL FVSUB").empty()) << "nothing is fetched before it is shown";
    dialog->lstAllDataHint(150, 180);
    ASSERT_EQ(Sent("QBWUL FVSUB").size(), 1u);
    // Blocks hold 100 items. The list counts from 0 and the host from 1, so rows 150 to 180 lie in
    // block 1, which is asked for as 101 to 200. The whole block is fetched although only 31 rows
    // were hinted at.
    EXPECT_EQ(Sent("QBWUL FVSUB")[0], (Lines{std::to_string(dialog->CacheIEN()), "101", "200"}));
    EXPECT_TRUE(dialog->BlockLoaded(1));
    EXPECT_FALSE(dialog->BlockLoaded(0));
    // Row 199 is the last one of block 1 and must come from what is already held. An error of one
    // at the block's edge would show here as a second call.
    dialog->lstAllData(199);
    EXPECT_EQ(Sent("QBWUL FVSUB").size(), 1u) << "a block is fetched once";
    // the last block asks up to the last item
    dialog->lstAllData(count - 1);
    ASSERT_EQ(Sent("QBWUL FVSUB").size(), 2u);
    // The integer division drops to the start of the last block. With 260 items, 259 / 100 * 100
    // is 200, so the request runs from 201 to 260 and not to 300.
    const int last = (count - 1) / 100 * 100;
    EXPECT_EQ(Sent("QBWUL FVSUB")[1], (Lines{std::to_string(dialog->CacheIEN()), std::to_string(last + 1), std::to_string(count)}));
    EXPECT_EQ(dialog->lstAll->Items()->Item(count - 1)->Caption(), dialog->lstAllData(count - 1));
    EXPECT_FALSE(dialog->lstAll->Items()->Item(count - 1)->Caption().empty());
    // the quick orders come whole, with the placeholder for a group that has none
    EXPECT_EQ(dialog->lstQuick->Items()->Count(), std::stoi(Value("SELECT COUNT(*) FROM quick_order WHERE dgroup_ien = 6")));
    EXPECT_EQ(dialog->ActiveMedList(), dialog->lstQuick);
    delete dialog;
    FDialog = nullptr;
    // The quick orders are taken away only after the first dialog is gone, and a new dialog is
    // opened to read the empty group.
    FHost.DataStore().Execute("DELETE FROM quick_order WHERE dgroup_ien = 6");
    dialog = Open(OD_MEDOUTPT, OA_NEW, "");
    EXPECT_EQ(dialog->QuickItems(), Lines{"0^(No quick orders available)"});
    EXPECT_EQ(dialog->lstQuick->Items()->Item(0)->Caption(), "(No quick orders available)");
    // The placeholder line is there to be read and not to be chosen, so the medication list
    // becomes the active one when a group has no quick orders.
    EXPECT_EQ(dialog->ActiveMedList(), dialog->lstAll);
}

TEST_F(MedDialogTest, TypingFindsTheFirstMatchesAndCompletesOnlyAUniqueOne) {
    ForPatient(Galloway, PrimaryCareBlue);
    TfrmODMeds* dialog = Open(OD_MEDOUTPT, OA_NEW, "");
    struct Case {
        const char* Typed;
        const char* Shown;      // the box's text afterwards
        int SelectedLength;     // the completion, selected
        const char* Selected;   // caption of the list item still selected, '' for none
        bool QuickActive;
    };
    // The completion is the part after the typed text, and it is selected. "ZESTORIL <LISINOPRIL
    // TAB>" has 25 characters, of which 5 were typed, so 20 are selected. The oxycodone name has
    // 37, less 11 typed, which leaves 26. When several entries match, or none, nothing is
    // completed and the length is 0.
    const Case cases[] = {
        {"ZESTO", "ZESTORIL <LISINOPRIL TAB>", 20, "ZESTORIL <LISINOPRIL TAB>", false},
        {"Oxycodone 5", "Oxycodone 5mg every 6 hours as needed", 26, "Oxycodone 5mg every 6 hours as needed", true},
        {"ATENOLOL", "ATENOLOL", 0, "", false},    // two medications begin so
        {"lis", "lis", 0, "", true},               // quick orders and a medication
        {"QQQ", "QQQ", 0, "", false},              // nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Typed);
        // The counts only ever grow during the test, so each case is measured against the number
        // of calls made before it.
        const size_t lookups = CountOf("QBWUL FVIDX");
        const size_t blocks = CountOf("QBWUL FVSUB");
        Type(dialog, c.Typed);
        EXPECT_FALSE(dialog->KeyTimerActive());
        EXPECT_EQ(CountOf("QBWUL FVIDX"), lookups + 1) << "one look-up a match";
        EXPECT_LE(CountOf("QBWUL FVSUB"), blocks + 2) << "at most the match's block and the next";
        EXPECT_EQ(dialog->txtMed->Text(), c.Shown);
        // The caret stays where the typed text ends, with the selection after it. The next key
        // typed then replaces the completion and not what the user wrote.
        EXPECT_EQ(dialog->txtMed->SelStart(), static_cast<int>(std::string(c.Typed).size()));
        EXPECT_EQ(dialog->txtMed->SelLength(), c.SelectedLength);
        ui::TListItem* selected = dialog->ActiveMedList()->Selected();
        EXPECT_EQ(selected ? selected->Caption() : std::string(), c.Selected);
        EXPECT_EQ(dialog->ActiveMedList() == dialog->lstQuick, c.QuickActive);
    }
    // "LIS" scrolls the list to lisinopril without fetching it whole
    Type(dialog, "LISINOPRIL");
    EXPECT_EQ(dialog->lstAllData(dialog->lstAll->TopIndex()).rfind("LISINOPRIL", 0), 0u)
        << "the match is scrolled to the top, though no longer selected";
    // This limit covers the whole test, the five cases and the last search together. It holds only
    // if blocks fetched for one search are kept and used again by the next.
    EXPECT_LE(CountOf("QBWUL FVSUB"), 4u);
    EXPECT_FALSE(dialog->BlockLoaded(0) && dialog->BlockLoaded(1) && dialog->BlockLoaded(2) && dialog->BlockLoaded(3));
}

TEST_F(MedDialogTest, TheMedicationBoxsOwnKeys) {
    ForPatient(Galloway, PrimaryCareBlue);
    TfrmODMeds* dialog = Open(OD_MEDOUTPT, OA_NEW, "");
    Type(dialog, "ZESTO");
    ASSERT_EQ(dialog->txtMed->Text(), "ZESTORIL <LISINOPRIL TAB>");
    // Backspace takes the completion away; the key then deletes the typed character
    ui::Word key = ui::VK_BACK;
    dialog->txtMed->OnKeyDown(dialog->txtMed, key, 0);
    // The handler removes the completion but leaves the key as it was. If it cleared the key,
    // Backspace would take away just the completion, and the user would have to press it twice to
    // lose a character.
    EXPECT_EQ(dialog->txtMed->Text(), "ZESTO");
    EXPECT_EQ(key, ui::VK_BACK);
    // Down moves the active list and keeps the text selected
    const int at = dialog->lstAll->ItemIndex();
    Type(dialog, "ZESTO");
    const int before = dialog->lstAll->ItemIndex();
    ASSERT_GE(before, 0);
    key = ui::VK_DOWN;
    dialog->txtMed->OnKeyDown(dialog->txtMed, key, 0);
    // A key set to 0 goes no further. Otherwise the edit box would act on Down as well, after the
    // list has moved.
    EXPECT_EQ(key, 0) << "swallowed";
    EXPECT_EQ(dialog->lstAll->ItemIndex(), before + 1);
    EXPECT_EQ(dialog->txtMed->SelLength(), static_cast<int>(dialog->txtMed->Text().size()));
    (void)at;
    // Page keys and arrows start no match
    key = ui::VK_NEXT;
    // The key-up handler starts the delay before a match. Keys that change no text must not start
    // it, or moving through the list would set off a new search that undoes the move.
    dialog->txtMed->OnKeyUp(dialog->txtMed, key, 0);
    EXPECT_FALSE(dialog->KeyTimerActive());
    // in the fields state the box is read-only: typing is swallowed, arrows are not
    dialog->txtMed->SetReadOnly(true);
    key = 'X';
    dialog->txtMed->OnKeyDown(dialog->txtMed, key, 0);
    EXPECT_EQ(key, 0);
    key = ui::VK_LEFT;
    dialog->txtMed->OnKeyDown(dialog->txtMed, key, 0);
    EXPECT_EQ(key, ui::VK_LEFT);
}

TEST_F(MedDialogTest, OKUnderTheListsFollowsWhatIsChosen) {
    ForPatient(Galloway, PrimaryCareBlue);
    TfrmODMeds* dialog = Open(OD_MEDOUTPT, OA_NEW, "");
    Type(dialog, "lis");
    // "lis" matches quick orders and a medication, so no entry is selected and there is nothing
    // for OK to act on.
    EXPECT_FALSE(dialog->btnSelect->Enabled()) << "nothing chosen while several match";
    Type(dialog, "ZESTO");
    EXPECT_TRUE(dialog->btnSelect->Enabled());
    EXPECT_EQ(dialog->txtMed->Text(), "ZESTORIL <LISINOPRIL TAB>") << "the match's own selection keeps the text";
    // moving in the list after the match takes the typed text away: the list's item is the choice
    ui::Word key = ui::VK_DOWN;
    dialog->txtMed->OnKeyDown(dialog->txtMed, key, 0);
    EXPECT_TRUE(dialog->btnSelect->Enabled());
    // Once the user has moved away from the match, the text no longer names the chosen item.
    // Emptying it prevents a box that says one medication while the list has another.
    EXPECT_EQ(dialog->txtMed->Text(), "");
    dialog->lstAll->ClearSelection();
    EXPECT_FALSE(dialog->btnSelect->Enabled());
    // a quick order with an item
    ASSERT_GT(dialog->lstQuick->Items()->Count(), 0);
    dialog->lstQuick->SetItemIndex(0);
    EXPECT_TRUE(dialog->btnSelect->Enabled());
    delete dialog;
    FDialog = nullptr;
    // changing an order: choosing from the lists again is not by the select button
    ForPatient(Ashford, NorthWard);
    dialog = Open(OD_MEDINPT, OA_CHANGE, "X6020;1");
    ASSERT_EQ(dialog->btnSelect->Caption(), "Change");
    // The button has two roles. As "Change" it goes back to the lists, and as "OK" it takes the
    // entry chosen there. The caption is checked before and after, since the click does a
    // different thing in each state.
    dialog->btnSelectClick();
    ASSERT_EQ(dialog->btnSelect->Caption(), "OK");
    ASSERT_GT(dialog->lstAll->Items()->Count(), 0);
    dialog->lstAll->SetItemIndex(0);
    EXPECT_FALSE(dialog->btnSelect->Enabled());
}

TEST_F(MedDialogTest, ReturnInTheMedicationBoxChoosesAndTypesNothing) {
    ForPatient(Galloway, PrimaryCareBlue);
    TfrmODMeds* dialog = Open(OD_MEDOUTPT, OA_NEW, "");
    dialog->Show();
    dialog->txtMed->SetFocus();
    // Focus arrives through the event loop and may not be there straight after SetFocus. The key
    // press below would otherwise go to a control that doesn't have it.
    ASSERT_TRUE(ui::test::WaitFor([&] { return dialog->txtMed->Focused(); }));
    Type(dialog, "ZESTO");
    ASSERT_TRUE(dialog->btnSelect->Enabled());
    // The key is sent with its character, "\r", as a real key press would be. The default button
    // has to act on it while the character is kept out of the medication box, which the last check
    // looks for.
    ui::test::PressKey(dialog->txtMed, ui::VK_RETURN, 0, "\r");
    EXPECT_TRUE(ui::test::WaitFor([&] { return dialog->btnSelect->Caption() == "Change"; })) << "the default button chose";
    EXPECT_EQ(dialog->txtMed->Text().find('\r'), std::string::npos);
}

// Each check either stops the choice, leaving the fields hidden and no medication set, or lets it
// through. At most one box is shown in a row, so a refusal must also keep the later checks from
// adding theirs. The non-formulary item is the one row with a box that still ends in a choice.
TEST_F(MedDialogTest, ChoosingAMedicationRunsItsChecks) {
    struct Case {
        const char* Name;
        const char* Caption;
        std::int64_t Provider;
        bool Chosen;
        const char* Box;  // the start of the one box shown, '' for none
    };
    const Case cases[] = {
        {"a medication", "LISINOPRIL TAB", Tallis, true, ""},
        {"a drug warning stops", "ISOTRETINOIN CAP", Tallis, false, "Drug Warning: Isotretinoin is ordered only"},
        {"an inactive item gives its reason", "RANITIDINE TAB", Tallis, false, ": This item is no longer stocked"},
        {"a schedule 1 refusal is final", "KV-101 INVESTIGATIONAL CAP", 1212, false,
         "Order not completed: Order for controlled substance could not be completed.\r\nElectronic prescription"},
        {"a non-formulary item without alternatives stays chosen", "ZOLPIDEM CR TAB NF", Tallis, true,
         "Warning: This drug is not in the formulary!"},
    };
    // TALLIS may prescribe the schedule 4 sleeping tablet
    FHost.DataStore().Execute("INSERT INTO prescriber_refusal (provider_ien, orderable_ien, answer) VALUES (1201, 4004, '0')");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        FBoxes.clear();
        ForPatient(Galloway, PrimaryCareBlue);
        Encounter->SetProvider(c.Provider);
        TfrmODMeds* dialog = Open(OD_MEDOUTPT, OA_NEW, "");
        ChooseMedication(dialog, c.Caption);
        EXPECT_EQ(dialog->pnlFields->Visible(), c.Chosen);
        // MedIEN stays at 0 or below after a refusal. A number left there would let later steps
        // work with a medication that was turned down.
        EXPECT_EQ(dialog->MedIEN() > 0, c.Chosen);
        if (std::string(c.Box).empty()) {
            EXPECT_TRUE(FBoxes.empty()) << FBoxes.front();
        } else {
            ASSERT_EQ(FBoxes.size(), 1u);
            std::string expected = c.Box;
            expected = rtl::StringReplace(expected, "\\r\\n", "\r\n", rtl::rfReplaceAll);
            EXPECT_EQ(FBoxes[0].rfind(expected, 0), 0u) << FBoxes[0];
        }
        if (c.Chosen) {
            EXPECT_EQ(dialog->btnSelect->Caption(), "Change");
            // The internal value is everything before the "|". It has to be the number of the
            // chosen medication, which ties the written response to the dialog's own state.
            EXPECT_EQ(Response(*dialog, "ORDERABLE").substr(0, Response(*dialog, "ORDERABLE").find('|')),
                      std::to_string(dialog->MedIEN()));
        } else {
            EXPECT_FALSE(dialog->btnSelect->Enabled() && std::string(c.Caption) == "RANITIDINE TAB");
        }
        delete dialog;
        FDialog = nullptr;
    }
}

// The same medication is chosen twice, and only the button pressed in the alternatives form
// differs. Taking the first alternative must replace both the number and the shown name, 4002 for
// 4001, while declining keeps the original and still opens the fields.
TEST_F(MedDialogTest, TheFormularyAlternativesTakenOrDeclined) {
    for (bool take : {true, false}) {
        SCOPED_TRACE(take ? "taken" : "declined");
        ForPatient(Galloway, PrimaryCareBlue);
        TfrmODMeds* dialog = Open(OD_MEDOUTPT, OA_NEW, "");
        Lines offered;
        std::string caption;
        bool yesAtFirst = true;
        // The handler stands in for the user while the modal form is up. It has to be in place
        // before ChooseMedication, which shows the form and returns only when it has been
        // answered. What it captures is checked afterwards, outside the form.
        ui::TModalHandlerScope scope([&](ui::TCustomForm& Form) {
            // The cast to a reference throws if another kind of form comes up, so an unexpected
            // dialog can't pass for the alternatives.
            auto& form = dynamic_cast<TfrmODMedOIFA&>(Form);
            caption = form.Caption();
            for (int i = 0; i < form.lstFormAlt->Items()->Count(); ++i) offered.push_back((*form.lstFormAlt->Items())[i]);
            yesAtFirst = form.cmdYes->Enabled();
            if (take) {
                // Yes is disabled until a line has been chosen, so the line and the click handler
                // of the list come before the press of the button.
                form.lstFormAlt->SetItemIndex(0);
                form.lstFormAltClick();
                form.cmdYes->Click();
            } else {
                form.cmdNo->Click();
            }
            // The return value is the same in both runs and leaves the outcome to the button that
            // was clicked.
            return ui::mrNone;
        });
        ChooseMedication(dialog, "ESOMEPRAZOLE CAP NF");
        EXPECT_EQ(caption, "Formulary Alternatives");
        EXPECT_FALSE(yesAtFirst) << "Yes waits for a choice";
        EXPECT_EQ(offered, (Lines{"4002^OMEPRAZOLE CAP", "4003^PANTOPRAZOLE TAB"}));
        EXPECT_EQ(dialog->MedIEN(), take ? 4002 : 4001);
        EXPECT_EQ(dialog->txtMed->Text(), take ? "OMEPRAZOLE CAP" : "ESOMEPRAZOLE CAP NF");
        EXPECT_TRUE(dialog->pnlFields->Visible());
        delete dialog;
        FDialog = nullptr;
    }
}

TEST_F(MedDialogTest, ChoosingAQuickOrderFillsItsFieldsWithoutAlternatives) {
    ForPatient(Galloway, PrimaryCareBlue);
    TfrmODMeds* dialog = Open(OD_MEDOUTPT, OA_NEW, "");
    int index = -1;
    // The quick order is looked up by its number, the first piece of each line, so the test
    // doesn't depend on where it stands in the list.
    for (int i = 0; i < static_cast<int>(dialog->QuickItems().size()); ++i)
        if (Piece(dialog->QuickItems()[i], '^', 1) == "4503") index = i;
    ASSERT_GE(index, 0);
    dialog->Show();
    dialog->ListViewEnter(dialog->lstQuick);
    dialog->lstQuick->SetItemIndex(index);
    dialog->ListViewClick(dialog->lstQuick);
    // the click's choosing waits for the posted message
    EXPECT_FALSE(dialog->pnlFields->Visible());
    // Lets the posted message arrive. Until then the fields must stay hidden, which the check
    // above makes sure of, so the choice is really made after the click handler has returned.
    ui::Application->ProcessMessages();
    EXPECT_TRUE(dialog->pnlFields->Visible());
    EXPECT_TRUE(dialog->IsQuickOrder());
    EXPECT_TRUE(dialog->ComplexTab());
    EXPECT_EQ(Response(*dialog, "INSTR", 3), "5MG|5MG");
    EXPECT_TRUE(FBoxes.empty()) << FBoxes.front();
    // Change goes back to the lists
    dialog->btnSelectClick();
    EXPECT_TRUE(dialog->pnlMeds->Visible());
    EXPECT_EQ(dialog->btnSelect->Caption(), "OK");
    EXPECT_FALSE(dialog->txtMed->ReadOnly());
}

namespace {

// Sets a grid row's seven cells and its PRN flag.
void SetRow(TfrmODMeds* Dialog, int Row, const Lines& Cells) {
    // A shorter list leaves the remaining cells blank, so an empty list clears a row completely.
    // All eight columns are written each time and nothing of the former content survives.
    for (int c = 0; c < 8; ++c) Dialog->grdDoses->SetCells(c, Row, c < static_cast<int>(Cells.size()) ? Cells[c] : "");
}

// Returns the same eight columns that SetRow writes, with blanks where a cell is empty. A row can
// thus be compared as a whole, and a PRN flag left behind in column 7 shows up.
Lines RowOf(TfrmODMeds* Dialog, int Row) {
    Lines cells;
    for (int c = 0; c < 8; ++c) cells.push_back(Dialog->grdDoses->Cells(c, Row));
    return cells;
}

}  // namespace

TEST_F(MedDialogTest, InsertAndRemoveRowMoveEachRowWithItsPRNFlag) {
    ForPatient(Galloway, PrimaryCareBlue);
    TfrmODMeds* dialog = Open(OD_MEDOUTPT, OA_QUICK, "4503");
    // Four rows are the heading and three data rows. The third is blanked below, so the grid has
    // the empty last row it normally ends with.
    dialog->grdDoses->SetRowCount(4);
    const Lines asNeeded{"", "10MG", "ORAL", "Q6H PRN", "5 DAYS", "", "AND", "1"};
    const Lines daily{"", "5MG", "ORAL", "DAILY", "5 DAYS", "", "", "0"};
    SetRow(dialog, 1, asNeeded);
    SetRow(dialog, 2, daily);
    SetRow(dialog, 3, {});
    dialog->grdDoses->SetRow(1);
    dialog->btnXInsertClick();
    ASSERT_EQ(dialog->grdDoses->RowCount(), 5);
    EXPECT_EQ(RowOf(dialog, 1), (Lines{"", "", "ORAL", "Q6H PRN", "", "", "", ""}))
        << "the new row carries the route and schedule, but no PRN flag";
    EXPECT_EQ(RowOf(dialog, 2), asNeeded);
    EXPECT_EQ(RowOf(dialog, 3), daily);
    // The current row is set again before each removal, so both act on row 1 whatever the removal
    // did to the position. The first takes the inserted row, the second the as-needed one, and 5
    // rows become 3.
    dialog->grdDoses->SetRow(1);
    dialog->btnXRemoveClick();
    dialog->grdDoses->SetRow(1);
    dialog->btnXRemoveClick();
    ASSERT_EQ(dialog->grdDoses->RowCount(), 3);
    EXPECT_EQ(RowOf(dialog, 1), daily) << "the PRN flag went with its row";
    EXPECT_EQ(Response(*dialog, "SCHEDULE", 1), "DAILY|DAILY");
    EXPECT_EQ(Response(*dialog, "INSTR", 2), "<none>");
    // a grid of one data row keeps it
    dialog->grdDoses->SetRowCount(2);
    dialog->btnXRemoveClick();
    // The removal keeps the heading and one data row as a minimum, and the content of that row is
    // left as well.
    EXPECT_EQ(dialog->grdDoses->RowCount(), 2);
    EXPECT_EQ(RowOf(dialog, 1), daily);
}

TEST_F(MedDialogTest, TheDaysTheDurationsCover) {
    ForPatient(Galloway, PrimaryCareBlue);
    TfrmODMeds* dialog = Open(OD_MEDOUTPT, OA_NEW, "");
    struct Case {
        const char* Name;
        std::vector<std::pair<std::string, std::string>> Rows;  // duration, conjunction
        int Days;
    };
    // AND takes the longer of its neighbours and THEN adds: 2 AND 4 THEN 1 is max(2, 4) + 1 = 5.
    // Fractions are rounded up once at the end: 36 hours are 1.5 days, with 2 days 3.5, which
    // gives 4. A month counts 30 days, and 90 minutes on top make it 31. A dose without a duration
    // turns the whole result into 0, because the order then has no known end.
    const Case cases[] = {
        {"AND counts the longest once", {{"5 DAYS", "AND"}, {"7 DAYS", ""}}, 7},
        {"THEN adds", {{"5 DAYS", "THEN"}, {"1 WEEKS", ""}}, 12},
        {"no conjunction adds, rounded up", {{"36 HOURS", ""}, {"2 DAYS", ""}}, 4},
        {"EXCEPT ends the count", {{"3 DAYS", "EXCEPT"}, {"10 DAYS", ""}}, 3},
        {"a dose row without a duration", {{"3 DAYS", "THEN"}, {"", ""}}, 0},
        {"months and minutes", {{"1 MONTHS", "THEN"}, {"90 MINUTES", ""}}, 31},
        {"AND then THEN", {{"2 DAYS", "AND"}, {"4 DAYS", "THEN"}, {"1 DAYS", ""}}, 5},
        {"an unknown unit counts nothing", {{"3 FORTNIGHTS", ""}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        dialog->grdDoses->SetRowCount(static_cast<int>(c.Rows.size()) + 2);
        // The grid is used again for each case, so the rows are blanked first. A duration left
        // from a longer case would be counted in a shorter one.
        for (int r = 1; r < dialog->grdDoses->RowCount(); ++r) SetRow(dialog, r, {});
        int row = 1;
        for (const auto& [duration, conjunction] : c.Rows) SetRow(dialog, row++, {"", "10MG", "ORAL", "DAILY", duration, "", conjunction});
        EXPECT_EQ(dialog->DurationToDays(), c.Days);
    }
}

TEST_F(MedDialogTest, TheThenWarningsAndTheDanglingConjunction) {
    ForPatient(Galloway, PrimaryCareBlue);
    TfrmODMeds* dialog = Open(OD_MEDOUTPT, OA_QUICK, "4503");
    ASSERT_EQ(dialog->grdDoses->Cells(6, 1), "THEN");
    // "then" for a row without a duration
    dialog->grdDoses->SetCells(4, 3, "");
    // The first argument is the grid row, the second the text of the editor. Row 3 has just lost
    // its duration, so "then" is refused: the cell ends up empty and not with the earlier or the
    // typed word.
    dialog->cboXSequenceChange(3, "then");
    ASSERT_EQ(FBoxes.size(), 1u);
    EXPECT_EQ(FBoxes[0],
              "Duration Warning: A duration is required when using \"Then\" as a conjunction\r\n\r\nThe patient will "
              "be instructed to take these doses consecutively, not concurrently.");
    EXPECT_EQ(dialog->grdDoses->Cells(6, 3), "");
    dialog->cboXSequenceChange(3, "and");
    // The editor offers its words in small letters and the cell stores them in capitals.
    EXPECT_EQ(dialog->grdDoses->Cells(6, 3), "AND");
    EXPECT_EQ(FBoxes.size(), 1u);
    // the duration of a THEN row set to 0: Cancel brings it back, OK takes the THEN away
    FAnswers = {ui::mrCancel};
    // A 0 counts as no duration, and a THEN can't stand without one. The row must therefore keep
    // both or lose both: Cancel restores "7 DAYS" with its THEN, and OK empties the two cells
    // together.
    dialog->txtXDurationChange(1, "0");
    ASSERT_EQ(FBoxes.size(), 2u);
    EXPECT_EQ(FBoxes[1],
              "Duration Warning: A duration is required when using \"Then\" as a sequence.\r\n\"Then\" will be "
              "remove from the sequence field if you continue\r\nClick \"OK\" to continue or click \"Cancel\"");
    EXPECT_EQ(dialog->grdDoses->Cells(4, 1), "7 DAYS");
    EXPECT_EQ(dialog->grdDoses->Cells(6, 1), "THEN");
    FAnswers = {ui::mrOk};
    dialog->txtXDurationChange(1, "0");
    EXPECT_EQ(dialog->grdDoses->Cells(4, 1), "");
    EXPECT_EQ(dialog->grdDoses->Cells(6, 1), "");
    EXPECT_EQ(Response(*dialog, "CONJ", 1), "|");
    // a number with its unit, and a typed letter refused
    dialog->txtXDurationChange(2, "10");
    // Only a number is typed. The unit comes from the dialog, so the cell reads "10 DAYS".
    EXPECT_EQ(dialog->grdDoses->Cells(4, 2), "10 DAYS");
    dialog->txtXDurationChange(2, "12x");
    EXPECT_EQ(FBoxes.back(), ": Please use numeric characters only.");
    // The bad character is removed from the box, and what is left is used: "12x" becomes "12" and
    // the cell "12 DAYS". The user doesn't have to type the number again.
    EXPECT_EQ(dialog->txtXDuration->Text(), "12");
    EXPECT_EQ(dialog->grdDoses->Cells(4, 2), "12 DAYS");
    // the last filled row keeps no conjunction: it is named and removed
    FBoxes.clear();
    // Row 3 is the last one with a dose and got its AND earlier in this test. With no dose after
    // it the word joins nothing, so it is taken out and the box names it. A second call finds an
    // empty cell and stays silent.
    dialog->DropLastSequence(1);
    ASSERT_EQ(FBoxes.size(), 1u);
    EXPECT_EQ(FBoxes[0], "Warning: The \"AND\" is not associated with the comment field, and has been deleted.");
    EXPECT_EQ(dialog->grdDoses->Cells(6, 3), "");
    dialog->DropLastSequence(1);
    EXPECT_EQ(FBoxes.size(), 1u) << "nothing left to drop";
}

TEST_F(MedDialogTest, TheDosageTabsHandlers) {
    ForPatient(Galloway, PrimaryCareBlue);
    TfrmODMeds* dialog = Open(OD_MEDOUTPT, OA_QUICK, "4501");
    // a dose picked: its drug's quantity message
    dialog->SetDosage("10MG");
    dialog->cboDosageClick();
    EXPECT_EQ(dialog->lblQtyMsg->Caption(), ">> Quantity Dispensed: Dispense in units of 30. <<");
    EXPECT_EQ(Response(*dialog, "DRUG"), "901|");
    // a "^" typed in the dose
    FBoxes.clear();
    dialog->cboDosage->SetItemIndex(-1);
    // While the changing flag is on, setting the text starts no handling. The handler is then
    // called once by hand, so one box is expected and not one for the assignment and another for
    // the call.
    dialog->SetChanging(true);
    dialog->cboDosage->SetText("1^TAB");
    dialog->SetChanging(false);
    dialog->cboDosageChange();
    ASSERT_EQ(FBoxes.size(), 1u);
    EXPECT_EQ(FBoxes[0], "Dosage Warning: An ^ is not allowed in the dosage value");
    // "^" separates the pieces of the dialog's lines and would split the dose in two. It is cut
    // out of the text and the rest stays, so "1^TAB" becomes "1TAB" and is sent as such.
    EXPECT_EQ(dialog->cboDosage->Text(), "1TAB");
    EXPECT_EQ(Response(*dialog, "INSTR"), "1TAB|1TAB");
    // a route given at a rate names the first tab so
    dialog->cboRoute->Items()->Add("2^INTRAVENOUS^IV^INTRAVENOUSLY^1");
    dialog->cboRoute->SetItemIndex(dialog->cboRoute->Items()->Count() - 1);
    // The added route line has a 1 as its fifth piece, and that makes the dialog speak of a rate.
    // The ROUTE response takes the first and third pieces, "2|IV". Going back to the first route
    // must undo the wording of the tab.
    dialog->cboRouteChange();
    EXPECT_EQ(dialog->tabDose->Tabs()->Get(0), "Dosage / Rate");
    EXPECT_EQ(dialog->cboDosage->Caption(), "Dosage / Rate");
    EXPECT_EQ(Response(*dialog, "ROUTE"), "2|IV");
    dialog->cboRoute->SetItemIndex(0);
    dialog->cboRouteChange();
    EXPECT_EQ(dialog->tabDose->Tabs()->Get(0), "Dosage");
    // the guideline of one line is the link's text, and opens in the report box
    EXPECT_TRUE(dialog->lblGuideline->Visible());
    EXPECT_EQ(dialog->lblGuideline->Caption(), "Not for patients with a history of angioedema.");
    std::string title;
    // The report box is modal, so the click below would not return without a handler to answer it.
    // The caption is copied out since the form is only at hand inside the handler.
    ui::TModalHandlerScope scope([&](ui::TCustomForm& Form) {
        title = Form.Caption();
        return ui::mrOk;
    });
    dialog->lblGuidelineClick();
    EXPECT_EQ(title, "Restrictions/Guidelines");
}

TEST_F(MedDialogTest, TheDrugsMessageShowsUnderTheFieldsWhichGrowOnceForIt) {
    ForPatient(Galloway, PrimaryCareBlue);
    TfrmODMeds* dialog = Open(OD_MEDOUTPT, OA_QUICK, "4501");
    dialog->Show();
    // A dose line is picked as a user would, and the pending messages are then worked off. The
    // layout may be finished by a posted message, and the heights below must not be read before
    // that.
    auto pick = [&](int Line) {
        dialog->cboDosage->SetItemIndex(Line);
        dialog->cboDosageClick();
        ui::Application->ProcessMessages();
    };
    auto fieldsEndAboveTheOrderText = [&] {
        return dialog->pnlFields->Top() + dialog->pnlFields->Height() == dialog->memOrder->Top() - 4;
    };
    // The form grows by the height of the message and a gap of 2 pixels. It is measured once at
    // the start, and the later heights are compared with low + grow.
    const int grow = dialog->memDrugMsg->Height() + 2;
    pick(2);  // 20MG of the drug without a message
    ASSERT_EQ(Response(*dialog, "DRUG"), "902|");
    EXPECT_FALSE(dialog->memDrugMsg->Visible());
    EXPECT_FALSE(dialog->Image1->Visible());
    const int low = dialog->ClientHeight();
    EXPECT_TRUE(fieldsEndAboveTheOrderText());
    // The second pick happens with the message already shown. A dialog that simply added the
    // height each time would end at low + 2 * grow.
    for (int twice = 0; twice < 2; ++twice) {
        pick(1);  // 10MG of the scored tablet
        ASSERT_EQ(Response(*dialog, "DRUG"), "901|");
        EXPECT_TRUE(dialog->memDrugMsg->Visible());
        EXPECT_TRUE(dialog->Image1->Visible());
        EXPECT_EQ(dialog->memDrugMsg->Lines()->Text(), "Scored tablet; may be split.\r\n");
        EXPECT_EQ(dialog->ClientHeight(), low + grow) << "grown once";
        EXPECT_TRUE(fieldsEndAboveTheOrderText());
        EXPECT_LE(dialog->memDrugMsg->Top() + dialog->memDrugMsg->Height(), dialog->pnlFields->Height())
            << "the whole message in sight";
    }
    pick(2);
    EXPECT_FALSE(dialog->memDrugMsg->Visible());
    EXPECT_EQ(dialog->ClientHeight(), low);
    // a blank message is none
    dialog->DispOrderMessage(" \t ");
    // Blanks and tabs alone count as no message, so neither the memo nor the extra height appears.
    EXPECT_FALSE(dialog->memDrugMsg->Visible());
    EXPECT_EQ(dialog->ClientHeight(), low);
    // closed with a message shown, the dialog keeps its own size for the next one
    pick(1);
    ASSERT_EQ(dialog->ClientHeight(), low + grow);
    dialog->Close();
    // Closing has to give back the height added for the message. If the taller size were kept, the
    // next message would be added on top of it and the dialog would grow from one order to the
    // next.
    EXPECT_EQ(dialog->ClientHeight(), low);
}

TEST_F(MedDialogTest, ShownTheDialogKeepsRoomForItsButtonsAndThePriorityFollowsThePickUp) {
    ForPatient(Galloway, PrimaryCareBlue);
    TfrmODMeds* dialog = Open(OD_MEDOUTPT, OA_QUICK, "4501");
    // Read before Show, because showing the dialog is what raises the limit.
    const int before = dialog->Constraints()->MinHeight();
    dialog->Show();
    // The added room is twice the distance from the top of the Cancel button to the bottom of the
    // form. With a height of 500 and the button at 460, the minimum rises by 80.
    EXPECT_EQ(dialog->Constraints()->MinHeight(), before + 2 * (dialog->Height() - dialog->cmdQuit->Top()));
    EXPECT_EQ(dialog->cboPriority->Left(), dialog->grpPickup->Left() + dialog->grpPickup->Width() + 2);
    EXPECT_EQ(dialog->lblPriority->Left(), dialog->cboPriority->Left());
    EXPECT_LE(dialog->pnlFields->Left() + dialog->cboPriority->Left() + dialog->cboPriority->Width(),
              dialog->ClientWidth());
}

TEST_F(MedDialogTest, ALongGuidelineAndAnInstructionOfSeveralLines) {
    ForPatient(Galloway, PrimaryCareBlue);
    FHost.DataStore().Execute("UPDATE orderable_item SET patient_instruction = 'Keep the blood count appointments.' || char(10) ||"
                              " 'Report a fever.' WHERE ien = 342");
    FHost.DataStore().Execute(
        "INSERT INTO quick_order (ien, dialog_ien, name, owner_ien, dgroup_ien, crc) VALUES (4592, 107, 'Morphine', 0, 6, '')");
    // The quick order has a PI response that is only a blank. That is how it tells that the user
    // had left the instruction out, so the instruction is offered but the box stays unticked.
    FHost.DataStore().Execute(
        "INSERT INTO dialog_response (quick_ien, order_ien, prompt_ien, instance, prompt_id, ivalue, evalue) VALUES"
        " (4592, NULL, 4, 1, 'ORDERABLE', '342', 'MORPHINE SULFATE TAB'), (4592, NULL, 398, 1, 'PI', '^WP^', ' ')");
    // Lets the provider used by the fixture order this controlled item. The quick order would
    // otherwise be subject to a refusal, and the test could not get to the guideline.
    FHost.DataStore().Execute("INSERT INTO prescriber_refusal (provider_ien, orderable_ien, answer) VALUES (1201, 342, '0')");
    TfrmODMeds* dialog = Open(OD_MEDOUTPT, OA_QUICK, "4592");
    ASSERT_FALSE(dialog->AbortOrder()) << FBoxes.front();
    EXPECT_EQ(dialog->lblGuideline->Caption(), "Display Restrictions/Guidelines");
    // Three lines don't fit the link, so it shows a general caption. A guideline of one line is
    // put there itself, as the dosage tab's test shows.
    EXPECT_EQ(dialog->Guideline().size(), 3u);
    // The single line break between the sentences comes out as two blanks, so the instruction is
    // one line without the words running together.
    EXPECT_EQ(dialog->PtInstruct(), "Keep the blood count appointments.  Report a fever.") << "one line, blanks for breaks";
    EXPECT_TRUE(dialog->chkPtInstruct->Visible());
    EXPECT_FALSE(dialog->chkPtInstruct->Checked()) << "saved without its instruction";
    EXPECT_EQ(Response(*dialog, "PI"), "^WP^| ");
}

TEST_F(MedDialogTest, TheDosageAndComplexTabsOnScreen) {
    ForPatient(Galloway, PrimaryCareBlue);
    const std::string dosage = (std::filesystem::current_path() / "medication-dosage-tab.png").string();
    const std::string complex = (std::filesystem::current_path() / "medication-complex-tab.png").string();
    // Pictures of an earlier run are removed first. The check for a file that isn't empty would
    // otherwise pass even if no picture had been saved this time.
    std::filesystem::remove(dosage);
    std::filesystem::remove(complex);
    TfrmODMeds* dialog = Open(OD_MEDOUTPT, OA_COPY, "C6101;1");
    dialog->Show();
    EXPECT_TRUE(ui::test::SaveScreenshot(dialog, dosage));
    delete dialog;
    FDialog = nullptr;
    dialog = Open(OD_MEDOUTPT, OA_QUICK, "4503");
    dialog->Show();
    EXPECT_TRUE(dialog->grdDoses->Visible());
    EXPECT_TRUE(ui::test::SaveScreenshot(dialog, complex));
    for (const std::string& file : {dosage, complex})
        EXPECT_TRUE(std::filesystem::exists(file) && std::filesystem::file_size(file) > 0) << file;
}

TEST_F(MedDialogTest, TheWriteListsMedicationItemsOpenTheDialog) {
    RegisterOrdersDialogs();
    struct Case {
        const char* DFN;
        int Location;
        const char* Item;
        const char* Caption;
    };
    const Case cases[] = {
        {Galloway, PrimaryCareBlue, "107", "Outpatient Medications"},
        {Ashford, NorthWard, "108", "Inpatient Medications"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Item);
        ForPatient(c.DFN, c.Location);
        uNewMedDialog = 0;
        // ActivateOrderDialog hands the dialog over through the global frmODBase and returns only
        // whether it worked. The conditional in the message keeps front() from being called when
        // the launch failed without any box.
        ASSERT_TRUE(ActivateOrderDialog(c.Item, TOrderDelayEvent{}, nullptr, 0, false)) << (FBoxes.empty() ? "" : FBoxes.front());
        auto* dialog = dynamic_cast<TfrmODMeds*>(frmODBase);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->Caption(), c.Caption);
        EXPECT_TRUE(dialog->pnlMeds->Visible());
        EXPECT_FALSE(dialog->AbortOrder());
        dialog->SetAbortOrder(true);
        delete dialog;
    }
    uNewMedDialog = 0;
}

}  // namespace zelt::test

namespace zelt::test {

namespace {

// A cell without a tab comes back whole, because find then gives npos and substr takes everything.
std::string BeforeTabOf(const std::string& Cell) { return Cell.substr(0, Cell.find('\t')); }

// The centre of a grid cell, in the grid's client area.
ui::TPoint CentreOf(TfrmODMeds* Dialog, int ACol, int ARow) {
    // The rectangle is in the grid's own client coordinates, which is what the mouse helpers are
    // given together with the grid.
    const ui::TRect cell = Dialog->grdDoses->CellRect(ACol, ARow);
    return {(cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2};
}

}  // namespace

TEST_F(MedDialogTest, ATypedCharacterOpensTheCellsEditorWhichWritesTheCell) {
    ForPatient(Galloway, PrimaryCareBlue);
    TfrmODMeds* dialog = Open(OD_MEDOUTPT, OA_QUICK, "4503");
    dialog->Show();
    ui::TStringGrid* grid = dialog->grdDoses;
    ASSERT_EQ(grid->RowCount(), 5);
    // Showing a dialog in its complex state puts the focus on the grid. The typed characters below
    // depend on that.
    ASSERT_TRUE(grid->Focused());
    // a dose on the empty row below the taper: the editor opens there with the typed 1, takes the
    // route of the row above, and the grid keeps an empty row at its end
    grid->SetCol(1);
    grid->SetRow(4);
    ui::test::TypeText(grid, "1");
    ASSERT_EQ(dialog->OpenEditor(), dialog->cboXDosage);
    // The editor is shared by the rows of its column and remembers in Tag which row it is writing
    // to.
    EXPECT_EQ(dialog->cboXDosage->Tag(), 4);
    // The typed character reaches the box after the editor has opened, and the box completes it
    // from its list. The test waits for the completed text, since pressing Return earlier would
    // store whatever was there.
    ASSERT_TRUE(ui::test::WaitFor([&] { return dialog->cboXDosage->Text().rfind("10MG", 0) == 0; }))
        << dialog->cboXDosage->Text();
    // The dose went into the empty last row, so a new empty row is added at once, 5 rows becoming
    // 6, even before the editor is closed.
    EXPECT_EQ(grid->RowCount(), 6);
    EXPECT_EQ(grid->Cells(2, 4), grid->Cells(2, 3));
    EXPECT_EQ(BeforeTabOf(grid->Cells(2, 4)), "ORAL");
    ui::test::PressKey(dialog->cboXDosage, ui::VK_RETURN);
    EXPECT_EQ(dialog->OpenEditor(), nullptr);
    EXPECT_TRUE(grid->Focused()) << (dialog->ActiveControl() ? dialog->ActiveControl()->Name() : "none");
    EXPECT_EQ(BeforeTabOf(grid->Cells(1, 4)), "10MG");
    EXPECT_EQ(Response(*dialog, "INSTR", 4), "10MG|10MG");
    // a schedule typed on the new row, then "and" joining the third row to it
    grid->SetCol(3);
    ui::test::TypeText(grid, "B");
    // The schedule is edited in a panel, since its box shares the cell with the PRN tick.
    // OpenEditor gives the panel, but the keys have to go to the box inside it.
    ASSERT_EQ(dialog->OpenEditor(), dialog->pnlXSchedule);
    ASSERT_TRUE(ui::test::WaitFor([&] { return dialog->cboXSchedule->Text().rfind("BID", 0) == 0; }))
        << dialog->cboXSchedule->Text();
    ui::test::PressKey(dialog->cboXSchedule, ui::VK_RETURN);
    EXPECT_EQ(BeforeTabOf(grid->Cells(3, 4)), "BID");
    EXPECT_EQ(Response(*dialog, "SCHEDULE", 4), "BID|BID");
    grid->SetRow(3);
    grid->SetCol(6);
    ui::test::TypeText(grid, "a");
    ASSERT_EQ(dialog->OpenEditor(), dialog->cboXSequence);
    ASSERT_TRUE(ui::test::WaitFor([&] { return dialog->cboXSequence->Text() == "and"; })) << dialog->cboXSequence->Text();
    ui::test::PressKey(dialog->cboXSequence, ui::VK_RETURN);
    EXPECT_EQ(grid->Cells(6, 3), "AND");
    // Row 3 was the last dose and sent no conjunction. Now that row 4 has a dose, its AND is sent,
    // and row 4 takes over the rule of the last row.
    EXPECT_EQ(Response(*dialog, "CONJ", 3), "A|AND");
    EXPECT_EQ(Response(*dialog, "CONJ", 4), "|") << "the last dose row sends no conjunction";
    EXPECT_TRUE(FBoxes.empty()) << FBoxes.front();
}

TEST_F(MedDialogTest, ACellWithoutItsDoseOpensNoEditor) {
    ForPatient(Galloway, PrimaryCareBlue);
    TfrmODMeds* dialog = Open(OD_MEDOUTPT, OA_QUICK, "4503");
    dialog->Show();
    struct Case {
        const char* Name;
        int Col, Row;
    };
    // With three doses the grid has rows 0 to 4, and row 4 is the empty one. A new dose may be
    // started only there, and the other columns need a dose in their row first. Requests for the
    // heading or for rows the grid doesn't have must be ignored and not fail.
    const Case cases[] = {
        {"the headings", 1, 0},
        {"a route of a row without a dose", 2, 4},
        {"a schedule of a row without a dose", 3, 4},
        {"a dose below an empty row", 1, 5},
        {"beyond the rows", 1, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        dialog->ShowEditor(c.Col, c.Row, 'x');
        // The messages are worked off before the check, so that an editor opened late would be
        // noticed too.
        ui::Application->ProcessMessages();
        EXPECT_EQ(dialog->OpenEditor(), nullptr);
    }
    // a letter typed on the route cell of a row without a dose
    dialog->grdDoses->SetCol(2);
    dialog->grdDoses->SetRow(4);
    ui::test::TypeText(dialog->grdDoses, "o");
    EXPECT_EQ(dialog->OpenEditor(), nullptr);
}

TEST_F(MedDialogTest, TheScheduleAndDurationEditorsReadTheirCells) {
    ForPatient(Galloway, PrimaryCareBlue);
    TfrmODMeds* dialog = Open(OD_MEDOUTPT, OA_QUICK, "4503");
    dialog->Show();
    ui::TStringGrid* grid = dialog->grdDoses;
    // a PRN row: the box ticked and the schedule before "PRN" chosen; unticking writes the flag
    grid->SetCells(3, 2, "BID PRN");
    // Column 7 holds the PRN flag, "1" or "0". The word is also part of the schedule cell, so the
    // editor has to take it off to find BID in the list and put it back when writing.
    grid->SetCells(7, 2, "1");
    dialog->ShowEditor(3, 2);
    ASSERT_EQ(dialog->OpenEditor(), dialog->pnlXSchedule);
    EXPECT_TRUE(dialog->chkXPRN->Checked());
    EXPECT_EQ(dialog->cboXSchedule->Text(), "BID");
    dialog->chkXPRN->SetChecked(false);
    // Both cells change as soon as the box is clicked, without closing the editor. The flag and
    // the wording have to move together, or the response would contradict the tick.
    EXPECT_EQ(grid->Cells(7, 2), "0");
    EXPECT_EQ(BeforeTabOf(grid->Cells(3, 2)), "BID");
    dialog->chkXPRN->SetChecked(true);
    EXPECT_EQ(grid->Cells(7, 2), "1");
    EXPECT_EQ(BeforeTabOf(grid->Cells(3, 2)), "BID PRN");
    EXPECT_EQ(Response(*dialog, "SCHEDULE", 2), "BID PRN|BID PRN");
    // a schedule whose own name ends in PRN is chosen whole
    grid->SetCells(3, 3, "Q6H PRN");
    grid->SetCells(7, 3, "");
    dialog->ShowEditor(3, 3);
    // The same ending, but no flag in column 7 and a schedule of that full name in the list, so
    // nothing is taken off and the box stays unticked.
    EXPECT_FALSE(dialog->chkXPRN->Checked());
    EXPECT_EQ(dialog->cboXSchedule->Text(), "Q6H PRN");
    // the duration's number and unit from its cell; another unit, then a typed number
    dialog->ShowEditor(4, 1);
    ASSERT_EQ(dialog->OpenEditor(), dialog->pnlXDuration);
    EXPECT_EQ(dialog->txtXDuration->Text(), "7");
    EXPECT_EQ(dialog->btnXDuration->Caption(), "days");
    // The menu entry changes the unit and keeps the number: 7 DAYS becomes 7 WEEKS and not 49 DAYS
    // converted.
    dialog->popDurationClick(4);
    EXPECT_EQ(grid->Cells(4, 1), "7 WEEKS");
    EXPECT_EQ(Response(*dialog, "DAYS", 1), "7 WEEKS|7 WEEKS");
    // Moving the focus to the grid closes the open duration editor, so the next call opens it
    // afresh for another row.
    grid->SetFocus();
    dialog->ShowEditor(4, 2, '3');
    ASSERT_TRUE(ui::test::WaitFor([&] { return dialog->txtXDuration->Text() == "3"; })) << dialog->txtXDuration->Text();
    // The character that opened the editor replaces the old number, so 7 becomes 3 and not 73. The
    // unit of the cell is kept.
    EXPECT_EQ(grid->Cells(4, 2), "3 DAYS");
    EXPECT_TRUE(FBoxes.empty()) << FBoxes.front();
}

TEST_F(MedDialogTest, TheGridsMouseAndKeys) {
    ForPatient(Galloway, PrimaryCareBlue);
    TfrmODMeds* dialog = Open(OD_MEDOUTPT, OA_QUICK, "4503");
    dialog->Show();
    ui::TStringGrid* grid = dialog->grdDoses;
    // a click on a cell opens its editor, whose list drops down as the button comes up
    const ui::TPoint route = CentreOf(dialog, 2, 1);
    ui::test::ClickMouse(grid, route.X, route.Y);
    ASSERT_EQ(dialog->OpenEditor(), dialog->cboXRoute);
    EXPECT_EQ(dialog->cboXRoute->Tag(), 1);
    EXPECT_TRUE(dialog->cboXRoute->DroppedDown());
    // The column waiting for its list to drop is back at -1, so the next release of the button
    // won't open a list again.
    EXPECT_EQ(dialog->DropColumn(), -1);
    dialog->cboXRoute->SetDroppedDown(false);
    grid->SetFocus();
    EXPECT_EQ(dialog->OpenEditor(), nullptr);
    // a click on the indicator column goes to the row's dose
    const ui::TPoint indicator = CentreOf(dialog, 0, 2);
    ui::test::ClickMouse(grid, indicator.X, indicator.Y);
    // The indicator column holds nothing to edit, so the click lands on column 1 of the same row.
    EXPECT_EQ(grid->Col(), 1);
    EXPECT_EQ(grid->Row(), 2);
    // Insert and Delete insert and remove a row
    ui::test::PressKey(grid, ui::VK_INSERT);
    EXPECT_EQ(dialog->OpenEditor(), dialog->cboXDosage) << "the new row's dose is asked for at once";
    // Escape closes the editor without a dose, which leaves the inserted row in place but empty.
    // The old row 2 is now row 3.
    ui::test::PressKey(dialog->cboXDosage, ui::VK_ESCAPE);
    EXPECT_TRUE(grid->Focused());
    EXPECT_EQ(grid->RowCount(), 6);
    EXPECT_EQ(BeforeTabOf(grid->Cells(1, 3)), "10MG");
    ui::test::PressKey(grid, ui::VK_DELETE);
    EXPECT_EQ(dialog->OpenEditor(), nullptr) << "Delete types no dose";
    // The empty row is removed again, and the counts and cells are back where they were before
    // Insert.
    EXPECT_EQ(grid->RowCount(), 5);
    EXPECT_EQ(BeforeTabOf(grid->Cells(1, 2)), "10MG");
    // an outpatient grid has no administration times to stop at
    grid->SetCol(4);
    ui::test::PressKey(grid, ui::VK_RIGHT);
    // Column 5 is for administration times. For an outpatient the arrows and Tab pass from 4
    // straight to 6, and back in the same way.
    EXPECT_EQ(grid->Col(), 6);
    ui::test::PressKey(grid, ui::VK_LEFT);
    EXPECT_EQ(grid->Col(), 4);
    ui::test::PressKey(grid, ui::VK_TAB);
    EXPECT_EQ(grid->Col(), 6);
    // Ctrl+Tab in the grid goes to the comments; from there to the Dosage tab, which asks first
    ui::test::PressKey(grid, ui::VK_TAB, ui::ssCtrl);
    EXPECT_TRUE(dialog->memComment->Focused());
    FAnswers = {ui::mrCancel};
    ui::test::PressKey(dialog->memComment, ui::VK_TAB, ui::ssCtrl);
    ASSERT_EQ(FBoxes.size(), 1u);
    EXPECT_EQ(FBoxes[0].rfind("Warning: By switching to the Dosage Tab, ", 0), 0u) << FBoxes[0];
    EXPECT_TRUE(dialog->ComplexTab());
    // The same key is pressed again with the other answer. The first press was refused and left
    // the complex tab and the focus in the comments, so nothing has to be restored before this
    // one.
    FAnswers = {ui::mrOk};
    ui::test::PressKey(dialog->memComment, ui::VK_TAB, ui::ssCtrl);
    EXPECT_FALSE(dialog->ComplexTab());
    EXPECT_FALSE(grid->Visible());
}

}  // namespace zelt::test

namespace zelt::test {

TEST_F(MedDialogTest, AMatchTheUserTypedPastIsDropped) {
    ForPatient(Galloway, PrimaryCareBlue);
    TfrmODMeds* dialog = Open(OD_MEDOUTPT, OA_NEW, "");
    dialog->txtMed->SetText("ZESTO");
    dialog->txtMed->SetSelStart(5);
    // the user types on while the host looks the text up
    bool typedOn = false;
    // The call hands back the screen that was installed, and that is kept for the restoring below.
    // The copy differs in its SetCursor alone.
    TCallLayerScreen screen = SetCallLayerScreen({});
    TCallLayerScreen typing = screen;
    // SetCursor is called while a host call is under way, which is just the moment when the user
    // could go on typing. The typedOn flag makes it happen once, as the cursor is set more than
    // once in the course of a call.
    typing.SetCursor = [&](int16_t) {
        if (typedOn) return;
        typedOn = true;
        dialog->txtMed->SetText("ZESTOX");
        dialog->txtMed->SetSelStart(6);
    };
    SetCallLayerScreen(typing);
    const size_t lookups = CountOf("QBWUL FVIDX");
    // Runs the delayed match directly, without waiting for the timer. The look-up starts for
    // "ZESTO", and when the answer arrives the box already holds "ZESTOX".
    dialog->ChangeDelayed();
    // Put back before the first assertion. An assertion that fails leaves the test, and the
    // installed function would then refer to variables that are gone.
    SetCallLayerScreen(screen);
    // Without this check the test could pass although the typing never happened during the call,
    // and the comparison below would mean nothing.
    ASSERT_TRUE(typedOn);
    EXPECT_EQ(CountOf("QBWUL FVIDX"), lookups + 1);
    EXPECT_EQ(dialog->txtMed->Text(), "ZESTOX") << "nothing completed over what was typed";
    EXPECT_EQ(dialog->txtMed->SelLength(), 0);
    EXPECT_EQ(dialog->lstAll->Selected(), nullptr);
    // the next pause matches what the box holds then
    Type(dialog, "ZESTO");
    EXPECT_EQ(dialog->txtMed->Text(), "ZESTORIL <LISINOPRIL TAB>");
}

}  // namespace zelt::test

namespace zelt::test {

TEST_F(MedDialogTest, TheSupplyAndQuantityTheUserTypesAreHis) {
    ForPatient(Galloway, PrimaryCareBlue);
    TfrmODMeds* dialog = Open(OD_MEDOUTPT, OA_QUICK, "4501");
    dialog->Show();
    // Tag tells a value worked out by the dialog, 0, from one the user gave, 1. Loading a quick
    // order must leave it at 0 although the box may have been filled.
    EXPECT_EQ(dialog->txtSupply->Tag(), 0);
    dialog->txtSupply->SetText("30");
    EXPECT_EQ(dialog->txtSupply->Tag(), 1);
    EXPECT_EQ(Response(*dialog, "SUPPLY"), "30|30");
    dialog->txtQuantity->SetText("0");
    EXPECT_EQ(dialog->txtQuantity->Tag(), 0) << "a zero is not a quantity the user gave";
    dialog->txtQuantity->SetText("60");
    EXPECT_EQ(dialog->txtQuantity->Tag(), 1);
    EXPECT_EQ(Response(*dialog, "QTY"), "60|60");
}

TEST_F(MedDialogTest, AClickInTheCommentsDropsTheLastRowsConjunction) {
    ForPatient(Galloway, PrimaryCareBlue);
    TfrmODMeds* dialog = Open(OD_MEDOUTPT, OA_QUICK, "4503");
    dialog->Show();
    // The AND is written straight into the cell of the last dose row, so no handler has seen it
    // before the click.
    dialog->grdDoses->SetCells(6, 3, "AND");
    // The mouse is used and not the focus, as entering the comments by a click has to remove the
    // dangling word by itself.
    ui::test::MouseDown(dialog->memComment);
    ui::test::MouseUp(dialog->memComment);
    ASSERT_EQ(FBoxes.size(), 1u);
    EXPECT_EQ(FBoxes[0], "Warning: The \"AND\" is not associated with the comment field, and has been deleted.");
    EXPECT_EQ(dialog->grdDoses->Cells(6, 3), "");
}

}  // namespace zelt::test
