// The print dialog and the sign-and-release print hand-off through the modal handler against the
// host's print settings: which rows it offers, what each button prints, and the jobs the host
// records.
#include <gtest/gtest.h>

#include <filesystem>

#include "OrdersFixture.h"
#include "chart/fDeviceSelect.h"
#include "chart/fLkUpLocation.h"
#include "chart/fPage.h"
#include "controls/QBCtrls.h"
#include "orders/fOrdersPrint.h"
#include "orders/uOrders.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/StdCtrls.h"
#include "session/uCore.h"
#include "support/ui/UiTestSupport.h"

namespace zelt::test {

namespace {

// Takes the place of the chart's main frame and records what printing does to it: every busy value
// in order, and the number of times the encounter text is redrawn. Keeping the history instead of
// a single flag lets a test see that the busy state was both set and released, as {true, false}
// after one SetupOrdersPrint. The other overrides give fixed answers.
class TBusyFrame : public IChartFrame {
public:
    int ChangeSource() const override { return 0; }
    void SelectTabOfPage(int) override {}
    bool Enabled() const override { return true; }
    bool Visible() const override { return true; }
    void SetCCOWBusy(bool Value) override { Busy.push_back(Value); }
    void DisplayEncounterText() override { ++Redisplays; }
    std::vector<bool> Busy;
    int Redisplays = 0;
};

// Drives SetupOrdersPrint through Setup, and the printing after signing by direct calls. Results
// are read from the returned devices, the orders list, the frame's record and the host's print
// jobs.
class PrintDialog : public OrdersTest {
protected:
    PrintDialog() { SetChartFrame(&FFrame); }
    // Runs before the members are destroyed, so the registered pointer never refers to a frame
    // that is already gone.
    ~PrintDialog() override { SetChartFrame(nullptr); }

    // Devices has four pieces separated by ^, for chart copies, labels, requisitions and work
    // copies. An empty piece means that copy does not print: "5^4^^" is chart copies on device 5
    // and labels on device 4. The last two fields are what the modal handler saw.
    struct Outcome {
        std::string Devices;
        bool PrintIt = false;
        int Shown = 0;
        bool BusyWhileShown = false;
    };
    // SetupOrdersPrint for JESSUP's warfarin and amoxicillin; Act answers the dialog when it shows.
    Outcome Setup(char Nature, int Location, const std::function<void(TfrmOrdersPrint&)>& Act = {},
                  const std::string& Title = "") {
        Outcome outcome;
        ui::TModalHandlerScope scope([&](ui::TCustomForm& Form) {
            // Casting to a reference throws when another form opens, so an unexpected dialog
            // cannot pass for the print dialog.
            auto& form = dynamic_cast<TfrmOrdersPrint&>(Form);
            ++outcome.Shown;
            // Compares the whole history, so it is true only for the first Setup in a test; at a
            // second one the record already reads true, false, true.
            outcome.BusyWhileShown = FFrame.Busy == std::vector<bool>{true};
            FCaption = form.Caption();
            if (Act) Act(form);
            else form.cmdCancel->Click();
            return ui::mrNone;
        });
        // Kept in the fixture because SetupOrdersPrint rewrites the lines in place. With a nature,
        // "5012;1^1^1^E" becomes "5012;1^E^INPATIENT MEDICATIONS"; without one the lines stay as
        // they are.
        FOrders = ListOf({"5012;1^1^1^E", "5014;1^1^1^E"});
        SetupOrdersPrint(FOrders.get(), outcome.Devices, Nature, false, outcome.PrintIt, Title, Location);
        return outcome;
    }
    // The print settings of the 4 SOUTH ward changed for a case.
    void SetSouth(const std::string& Assignments) {
        // The assignments go into the statement as written, so text values bring their own quotes.
        // An UPDATE changes only a row that is already there.
        FHost.DataStore().Execute("UPDATE print_setting SET " + Assignments + " WHERE location_ien = 12");
    }
    Lines Jobs() const {
        Lines jobs;
        // The cast is needed because this method is const and DataStore is not. A null column
        // becomes empty text between its spaces, which is why a service copy without a device
        // reads "SERVICE  21" with two spaces.
        for (const auto& row : const_cast<devserver::TestHost&>(FHost).DataStore().Query(
                 "SELECT procedure, copy_kind, COALESCE(device_ien, ''), COALESCE(location_ien, '') FROM print_job"
                 " ORDER BY ien"))
            jobs.push_back(row[0].value_or("") + " " + row[1].value_or("") + " " + row[2].value_or("") + " " +
                           row[3].value_or(""));
        return jobs;
    }

    TBusyFrame FFrame;
    std::unique_ptr<rtl::TStringList> FOrders;
    std::string FCaption;
};

}  // namespace

TEST_F(PrintDialog, AutomaticRowsWithDevicesPrintWithoutADialog) {
    // A prompt of '0' together with a device makes a row print by itself. All four rows are set
    // that way, so nothing is left to ask, and the devices come back in row order as 2^4^5^6.
    SetSouth("chart_prompt = '0', chart_device = 2, label_prompt = '0', label_device = 4, req_prompt = '0',"
             " req_device = 5, work_prompt = '0', work_device = 6");
    Outcome outcome = Setup('E', SouthWard);
    EXPECT_EQ(outcome.Shown, 0);
    EXPECT_EQ(outcome.Devices, "2^4^5^6");
    EXPECT_TRUE(outcome.PrintIt);
    // The busy state is set and released even when no dialog is shown.
    EXPECT_EQ(FFrame.Busy, (std::vector<bool>{true, false}));
    EXPECT_EQ(LinesOf(*FOrders), (Lines{"5012;1^E^INPATIENT MEDICATIONS", "5014;1^E^INPATIENT MEDICATIONS"}));
}

TEST_F(PrintDialog, AServerErrorStillEndsTheBusyContext) {
    FExpectServerErrors = true;
    // Makes the request for the print settings fail, so SetupOrdersPrint leaves by an exception
    // before any dialog. The frame's record must still end in false, or the chart would stay busy.
    FHost.On("QBWD2 DEVINFO", [](const devserver::Request&) { return devserver::Reply::Error("no printers today"); });
    std::string devices;
    bool printIt = true;
    auto orders = ListOf({"5012;1^1^1^E"});
    EXPECT_THROW(SetupOrdersPrint(orders.get(), devices, 'E', false, printIt, "", BlueClinic), rtl::EAbort);
    EXPECT_EQ(FFrame.Busy, (std::vector<bool>{true, false}));
    EXPECT_EQ(FServerErrors.size(), 1u);
}

TEST_F(PrintDialog, AManualPrintOfferingNothingReturnsNoDevices) {
    // The chart row has no device to print on by itself, and the rows marked '*' are not offered,
    // so there is nothing to show.
    SetSouth("chart_prompt = '0', chart_device = NULL, label_prompt = '*', req_prompt = '*', work_prompt = '*'");
    Encounter->SetLocation(SouthWard);
    // Location 0 leaves the choice to the encounter's location, set just above.
    Outcome outcome = Setup('\0', 0);
    EXPECT_EQ(outcome.Shown, 0);
    EXPECT_EQ(outcome.Devices, "^^^");
    EXPECT_FALSE(outcome.PrintIt);
    EXPECT_EQ(LinesOf(*FOrders), (Lines{"5012;1^1^1^E", "5014;1^1^1^E"})) << "unchanged without a nature";
}

TEST_F(PrintDialog, OfferedRowsStartUncheckedAndChangeWaitsForTheirBox) {
    struct Row {
        bool checked, enabled, change;
        std::string devices;
    };
    // Filled inside the handler, because the form can be read only while it is open.
    std::vector<Row> rows;
    auto read = [&](TfrmOrdersPrint& form) {
        rows.clear();
        for (int i = 0; i < 4; ++i) {
            auto row = form.Row(i);
            std::string devices;
            // Joins the listed devices and ends with the selected index. "5^P-CLINIC-BLUE;0" is
            // one device that is selected, "4^P-PHARM-LABEL;-1" one that is listed but not
            // selected, and a bare "-1" an empty list.
            for (int j = 0; j < row.Devices->Items()->Count(); ++j) devices += row.Devices->Items()->Strings(j) + ";";
            rows.push_back({row.Check->Checked(), row.Check->Enabled(), row.Change->Enabled(),
                            devices + std::to_string(row.Devices->ItemIndex())});
        }
    };
    bool labelChangeAfterCheck = false;
    Outcome outcome = Setup('E', BlueClinic, [&](TfrmOrdersPrint& form) {
        // Read before the box is checked, so the rows show their starting state.
        read(form);
        form.ckLabels->SetChecked(true);
        labelChangeAfterCheck = form.cmdLabels->Enabled();
        form.cmdOK->Click();
    });
    EXPECT_EQ(outcome.Shown, 1);
    EXPECT_TRUE(outcome.BusyWhileShown);
    ASSERT_EQ(rows.size(), 4u);
    // chart copies print by themselves on the clinic's printer; labels and requisitions are offered
    EXPECT_TRUE(rows[0].checked);
    // A row that prints automatically is checked and locked, so the user cannot turn it off.
    EXPECT_FALSE(rows[0].enabled);
    EXPECT_EQ(rows[0].devices, "5^P-CLINIC-BLUE;0");
    EXPECT_FALSE(rows[1].checked);
    EXPECT_TRUE(rows[1].enabled);
    EXPECT_FALSE(rows[1].change);
    EXPECT_EQ(rows[1].devices, "4^P-PHARM-LABEL;-1");
    EXPECT_FALSE(rows[3].enabled) << "work copies are not available";
    EXPECT_EQ(rows[3].devices, "-1");
    EXPECT_TRUE(labelChangeAfterCheck);
    // Checking the labels box was enough to choose device 4, though nothing was selected in its
    // list before.
    EXPECT_EQ(outcome.Devices, "5^4^^");
    EXPECT_TRUE(outcome.PrintIt);
}

TEST_F(PrintDialog, AFixedRowWithoutADeviceNeverPrintsAndHighlightedOnlyIgnoresOfferedRows) {
    bool labelsEnabled = true;
    Outcome all = Setup('E', SouthWard, [&](TfrmOrdersPrint& form) {
        labelsEnabled = form.ckLabels->Enabled();
        form.ckChartCopy->SetChecked(true);
        form.ckWorkCopy->SetChecked(true);
        EXPECT_FALSE(form.cmdWork->Enabled()) << "a fixed device cannot be changed";
        form.cmdOK->Click();
    });
    EXPECT_FALSE(labelsEnabled);
    // Chart copies and work copies print on 2 and 6; the label row, which cannot be checked,
    // leaves its piece empty.
    EXPECT_EQ(all.Devices, "2^^^6");
    // The same boxes are checked, but Cancel prints only the highlighted rows. This ward has none
    // that can print, so the checked ones are dropped and nothing is left.
    Outcome highlighted = Setup('E', SouthWard, [&](TfrmOrdersPrint& form) {
        form.ckChartCopy->SetChecked(true);
        form.ckWorkCopy->SetChecked(true);
        form.cmdCancel->Click();
    });
    EXPECT_EQ(highlighted.Devices, "^^^");
    EXPECT_FALSE(highlighted.PrintIt);
}

TEST_F(PrintDialog, NothingCheckedKeepsTheDialogOpen) {
    int rounds = 0;
    Outcome outcome = Setup('E', BlueClinic, [&](TfrmOrdersPrint& form) {
        ++rounds;
        // The clinic's chart copies print automatically, which would give OK something to do.
        // Laying the rows out again with a single offered row, prompt '1', leaves no box checked.
        form.LayOutRows([] {
            TPrintParams params;   // nothing prints by itself here
            params.PromptForChartCopy = '1';
            params.ChartCopyDevice = "5^P-CLINIC-BLUE";
            return params;
        }());
        form.cmdOK->Click();
        EXPECT_EQ(form.ModalResult(), ui::mrNone);
        // OK only showed its message and set no modal result, so Cancel is still needed to end the
        // dialog.
        form.cmdCancel->Click();
    });
    EXPECT_EQ(rounds, 1);
    EXPECT_EQ(FBoxes, (Lines{"Nothing Selected!: No copies were selected for printing.  Check a copy type, or Cancel."}));
    EXPECT_EQ(outcome.Devices, "^^^");
}

TEST_F(PrintDialog, ADevicePickedWithChangePrintsOnItsIEN) {
    Outcome outcome = Setup('E', BlueClinic, [&](TfrmOrdersPrint& form) {
        // The Change button stays disabled until its box is checked, so this comes before the
        // click on it.
        form.ckLabels->SetChecked(true);
        // Nested inside the handler for the print dialog: the picker opens during the click on
        // cmdLabels and is answered here, and the outer handler is back in charge when this scope
        // ends.
        ui::TModalHandlerScope picker([](ui::TCustomForm& Form) {
            auto& select = dynamic_cast<TfrmDeviceSelect&>(Form);
            select.cboDevice->SelectByID("3;P-CCU-DESK");
            select.cmdOK->Click();
            return ui::mrNone;
        });
        form.cmdLabels->Click();
        EXPECT_EQ(form.lstLabelDevice->DisplayText(0), "P-CCU-DESK");
        form.cmdOK->Click();
    });
    // The labels go to the picked device 3 instead of their configured 4. Only the part of
    // "3;P-CCU-DESK" before the semicolon is returned.
    EXPECT_EQ(outcome.Devices, "5^3^^");
}

TEST_F(PrintDialog, EscapeKeepsTheAutomaticRowsAndTheTitleNamesTheCaption) {
    Outcome outcome = Setup('E', BlueClinic, [&](TfrmOrdersPrint& form) {
        form.ckLabels->SetChecked(true);
        // Escape acts like the Cancel button when there is a nature: the labels just checked are
        // dropped, while the clinic's automatic chart copies still print on 5.
        ui::test::KeyUp(form.ckLabels, ui::VK_ESCAPE);
    }, "PRIMARY CARE BLUE");
    EXPECT_EQ(FCaption, "Print Orders for PRIMARY CARE BLUE");
    EXPECT_EQ(outcome.Devices, "5^^^");
    EXPECT_TRUE(outcome.PrintIt);
    Setup('E', BlueClinic);
    EXPECT_EQ(FCaption, "Print orders");
}

TEST_F(PrintDialog, WithoutANatureCancelPrintsNothing) {
    std::string cancelCaption;
    Outcome outcome = Setup('\0', BlueClinic, [&](TfrmOrdersPrint& form) {
        cancelCaption = form.cmdCancel->Caption();
        form.cmdCancel->Click();
    });
    EXPECT_EQ(cancelCaption, "Cancel Print");
    // With nature 'E' the same clinic would still print its chart copies on device 5 after Cancel.
    // Without a nature the button cancels those as well.
    EXPECT_EQ(outcome.Devices, "^^^");
    EXPECT_FALSE(outcome.PrintIt);
}

TEST_F(PrintDialog, Screenshot) {
    bool saved = false;
    Lines texts;
    Setup('E', BlueClinic, [&](TfrmOrdersPrint& form) {
        form.ckLabels->SetChecked(true);
        const std::string file = (std::filesystem::current_path() / "orders-print.png").string();
        // Removing an earlier picture first means that the file found afterwards was written by
        // this run.
        std::filesystem::remove(file);
        saved = ui::test::SaveScreenshot(&form, file) && std::filesystem::exists(file);
        texts = LinesOf(*form.lblPart1->Lines());
        texts.push_back(form.lblPart2->Lines()->Strings(0));
        form.cmdCancel->Click();
    }, "PRIMARY CARE BLUE");
    EXPECT_TRUE(saved);
    EXPECT_EQ(texts, (Lines{"One or more of the following prints are available for this set of orders. ", " ",
                            "Check those you desire and select a device, if necessary.  ",
                            "Highlighted items are configured to print automatically in all cases "}));
}

// ---- The hand-off after signing

TEST_F(PrintDialog, SigningAtAClinicAsksAboutTheWardAndPrintsWhatTheDialogChose) {
    // The patient is on a ward while the encounter is at the clinic, so the hand-off asks which
    // place to use. Answering No keeps the clinic, for the printing and for the encounter.
    Encounter->SetLocation(BlueClinic);
    FBoxAnswer = ui::mrNo;
    ui::TModalHandlerScope scope([](ui::TCustomForm& Form) {
        dynamic_cast<TfrmOrdersPrint&>(Form).cmdCancel->Click();   // highlighted only
        return ui::mrNone;
    });
    auto sent = ListOf({"5012;1^1^1^E"});
    PrintOrdersOnSignRelease(sent.get(), 'E');
    EXPECT_EQ(FBoxes, (Lines{"New Patient Location: The patient's location has changed to 3 NORTH MEDICINE.\r\n"
                             "Should the orders be printed using the new location?"}));
    EXPECT_EQ(Encounter->Location(), BlueClinic);
    // The chart copy goes to the clinic's automatic device 5. The service copy is a second job,
    // recorded without a device.
    EXPECT_EQ(Jobs(), (Lines{"QBWD1 RVPRINT CHART 5 21", "QBWD1 RVPRINT SERVICE  21"}));
}

TEST_F(PrintDialog, ServiceCopiesPrintWhenNothingElseDoes) {
    // the cardiac care ward has no print settings: nothing is offered or automatic
    Encounter->SetLocation(13);
    FBoxAnswer = ui::mrNo;
    auto sent = ListOf({"5012;1^1^1^E"});
    PrintOrdersOnSignRelease(sent.get(), 'E', 13, "2 WEST CARDIAC CARE");
    EXPECT_TRUE(FBoxes.empty()) << "a given print location asks nothing";
    // With no other copy to print, the service copies are requested by a call of their own in
    // place of RVPRINT.
    EXPECT_EQ(CountOf("QBWD1 SVONLY"), 1u);
    EXPECT_EQ(CountOf("QBWD1 RVPRINT"), 0u);
    EXPECT_EQ(Jobs(), (Lines{"QBWD1 SVONLY SERVICE  13"}));
}

TEST_F(PrintDialog, WithoutAnyLocationTheUserLooksOneUpOrNothingPrints) {
    SelectPatient("100010");   // an outpatient
    // Neither the encounter nor the order has a location. The host is asked once for a common one,
    // and when that fails the user gets the lookup.
    Encounter->SetLocation(0);
    auto sent = ListOf({"5005;1^1^1^E"});   // an order without a location
    ui::TModalHandlerScope cancel([](ui::TCustomForm& Form) {
        dynamic_cast<TfrmLkUpLocation&>(Form).cmdCancel->Click();
        return ui::mrNone;
    });
    PrintOrdersOnSignRelease(sent.get(), 'E');
    EXPECT_EQ(FBoxes, (Lines{"Orders Not Printed: No location was selected.  Orders could not be printed!"}));
    // The encounter text is redrawn after the lookup even though it was cancelled.
    EXPECT_EQ(FFrame.Redisplays, 1);
    EXPECT_TRUE(Jobs().empty());
    EXPECT_EQ(CountOf("QBWD1 COMLOC"), 1u);

    FBoxes.clear();
    // Takes over from the cancelling handler, which is still in scope. It answers two dialogs in
    // turn: the lookup, and then the print dialog that opens once there is a location.
    ui::TModalHandlerScope choose([](ui::TCustomForm& Form) {
        if (auto* lookup = dynamic_cast<TfrmLkUpLocation*>(&Form)) {
            EXPECT_EQ(lookup->lblInfo->Caption(),
                      "The selected location will be used to determine where orders are printed.");
            lookup->cboLocation->SelectByID("21");
            lookup->cmdOK->Click();
        } else {
            dynamic_cast<TfrmOrdersPrint&>(Form).cmdCancel->Click();
        }
        return ui::mrNone;
    });
    // The cancelled lookup left the encounter without a location, so the same call asks again.
    PrintOrdersOnSignRelease(sent.get(), 'E');
    EXPECT_TRUE(FBoxes.empty());
    EXPECT_EQ(Encounter->Location(), BlueClinic) << "the looked-up place becomes the encounter's";
    EXPECT_EQ(Jobs(), (Lines{"QBWD1 RVPRINT CHART 5 21", "QBWD1 RVPRINT SERVICE  21"}));
}

TEST_F(PrintDialog, MultiplePrintsTheClinicsOrdersAtTheClinicAndTheWardsAtTheWard) {
    // The sent list holds the full lines in mixed order, while the clinic and ward lists hold only
    // order IDs. The hand-off uses those IDs to pick the matching sent lines for each place.
    auto sent = ListOf({"5012;1^1^1^E", "5015;1^1^1^E", "5014;1^1^1^E"});
    auto clinic = ListOf({"5015;1"});
    auto ward = ListOf({"5012;1", "5014;1"});
    ui::TModalHandlerScope scope([](ui::TCustomForm& Form) {
        dynamic_cast<TfrmOrdersPrint&>(Form).cmdCancel->Click();
        return ui::mrNone;
    });
    PrintOrdersOnSignReleaseMult(sent.get(), clinic.get(), ward.get(), 'E', BlueClinic, NorthWard,
                                 "PRIMARY CARE BLUE", "3 NORTH MEDICINE");
    const auto devinfo = Sent("QBWD2 DEVINFO");
    // One request for print settings per place, clinic first. Each carries only its own orders in
    // their full form, numbered again from 1.
    ASSERT_EQ(devinfo.size(), 2u);
    EXPECT_EQ(devinfo[0], (Lines{"21", "E", "1=5015;1^1^1^E"}));
    EXPECT_EQ(devinfo[1], (Lines{"11", "E", "1=5012;1^1^1^E|2=5014;1^1^1^E"}));
    // All of the clinic's jobs come before the ward's, and each place uses its own chart device: 5
    // at location 21, 1 at location 11.
    EXPECT_EQ(Jobs(), (Lines{"QBWD1 RVPRINT CHART 5 21", "QBWD1 RVPRINT SERVICE  21", "QBWD1 RVPRINT CHART 1 11",
                             "QBWD1 RVPRINT SERVICE  11"}));
}

}  // namespace zelt::test
