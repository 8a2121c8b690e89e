// The print device and location lookups over the demo store: where the device list starts, the
// Windows printer offered only when allowed and installed, OK, Cancel and the saved default, and
// the location kinds paged.
#include <gtest/gtest.h>

#include "../frame/ViewersFixture.h"
#include "chart/fDeviceSelect.h"
#include "chart/fLkUpLocation.h"
#include "controls/QBCtrls.h"
#include "platform/ui/Mask.h"
#include "platform/ui/Printers.h"
#include "platform/ui/StdCtrls.h"
#include "session/rCore.h"
#include "session/uCore.h"

namespace zelt::test {

namespace {

// The digits a masked edit shows, without its blanks.
std::string Digits(const std::string& Text) {
    std::string digits;
    for (char c : Text)
        if (c >= '0' && c <= '9') digits += c;
    return digits;
}

class DeviceSelectTest : public ViewersTest {
protected:
    DeviceSelectTest() { ui::SetInstalledPrinters(std::vector<std::string>{"Ward laser"}); }

    struct Seen {
        std::string Caption, Selected, First, Second, Margin, Length;
        int Count = 0;
    };

    // Shows the dialog; Act chooses in it (nothing: Cancel).
    std::string Select(bool AllowWindows, Seen& seen, const std::function<void(TfrmDeviceSelect&)>& Act = {},
                       const std::string& Caption = "") {
        ui::TModalHandlerScope scope([&](ui::TCustomForm& Form) {
            auto& form = dynamic_cast<TfrmDeviceSelect&>(Form);
            TQBComboBox* list = form.cboDevice;
            seen.Caption = form.Caption();
            seen.Count = list->Items()->Count();
            seen.First = seen.Count > 0 ? list->Items()->Strings(0) : "";
            seen.Second = seen.Count > 1 ? list->Items()->Strings(1) : "";
            seen.Selected = list->ItemID();
            seen.Margin = form.txtRightMargin->Text();
            seen.Length = form.txtPageLength->Text();
            if (Act)
                Act(form);
            else
                form.cmdCancel->Click();
            return ui::mrNone;
        });
        return SelectDevice(nullptr, 0, AllowWindows, Caption);
    }
};

}  // namespace

TEST_F(DeviceSelectTest, TheListStartsAtTheUsersPrinterWithItsMarginAndLength) {
    ASSERT_EQ(User->CurrentPrinter(), "1;P-3N-NURSES");
    Seen seen;
    Select(false, seen);
    EXPECT_EQ(seen.Caption, "Orders Print Device Selection");
    EXPECT_EQ(seen.Selected, "1;P-3N-NURSES");
    EXPECT_EQ(Digits(seen.Margin), "80");
    EXPECT_EQ(Digits(seen.Length), "66");
    EXPECT_EQ(seen.First.rfind("1;P-3N-NURSES^", 0), 0u) << seen.First;
}

TEST_F(DeviceSelectTest, TheWindowsPrinterIsOfferedWhenAllowedAndInstalled) {
    struct Case {
        bool allow;
        std::optional<std::vector<std::string>> printers;
        bool offered;
    } cases[] = {
        {true, std::vector<std::string>{"Ward laser"}, true},
        {false, std::vector<std::string>{"Ward laser"}, false},
        {true, std::vector<std::string>{}, false},   // no printer installed
    };
    for (const Case& c : cases) {
        ui::SetInstalledPrinters(c.printers);
        Seen seen;
        Select(c.allow, seen, {}, "Print Device Selection");
        EXPECT_EQ(seen.Caption, "Print Device Selection");
        EXPECT_EQ(seen.First == WindowsPrinterItem, c.offered) << seen.First;
        EXPECT_EQ(seen.Second == OstrelPrintersSeparator, c.offered) << seen.Second;
        EXPECT_EQ(seen.Selected, "1;P-3N-NURSES");
    }
}

TEST_F(DeviceSelectTest, AWindowsPrinterDefaultWithoutTheWindowsPrinterStartsAtTheBeginning) {
    User->SetCurrentPrinter(WindowsPrinterID);
    Seen seen;
    Select(false, seen);
    EXPECT_EQ(seen.Selected, "");
    EXPECT_EQ(seen.First.rfind("1;P-3N-NURSES^", 0), 0u) << seen.First;
    Select(true, seen);
    EXPECT_EQ(seen.Selected, WindowsPrinterID);
}

TEST_F(DeviceSelectTest, WithoutADefaultTheListStartsAtTheBeginning) {
    FHost.DataStore().Execute("DELETE FROM parameter WHERE name = 'QB DEFAULT PRINTER'");
    User->SetCurrentPrinter("");
    Seen seen;
    Select(false, seen);
    EXPECT_EQ(seen.Selected, "");
    EXPECT_EQ(seen.Count, 6);
}

TEST_F(DeviceSelectTest, CancelAndClosingChooseNoDevice) {
    Seen seen;
    auto pickCCU = [](TfrmDeviceSelect& form) {
        form.cboDevice->SelectByID("3;P-CCU-DESK");
        form.cmdOK->Click();
    };
    EXPECT_EQ(Select(false, seen, pickCCU), "3;P-CCU-DESK^P-CCU-DESK^Cardiac care desk^132^66");
    // Cancel means no printing, not the current printer
    EXPECT_EQ(Select(false, seen), "");
    // closed by the window's box: nothing either, not what the earlier call chose
    EXPECT_EQ(Select(false, seen, pickCCU), "3;P-CCU-DESK^P-CCU-DESK^Cardiac care desk^132^66");
    EXPECT_EQ(Select(false, seen, [](TfrmDeviceSelect&) {}), "");
    EXPECT_EQ(User->CurrentPrinter(), "1;P-3N-NURSES");
}

TEST_F(DeviceSelectTest, OKWithoutADeviceSaysSoAndStays) {
    Seen seen;
    int rounds = 0;
    std::string chosen = Select(false, seen, [&](TfrmDeviceSelect& form) {
        ++rounds;
        form.cboDevice->SetItemIndex(-1);
        form.cmdOK->Click();
        EXPECT_TRUE(form.Visible());
        form.cmdCancel->Click();
    });
    EXPECT_EQ(rounds, 1);
    EXPECT_EQ(chosen, "");
    EXPECT_EQ(FBoxes, (std::vector<std::string>{
                          "Device Not Selected: A device must be selected to print, or press 'Cancel' to not print."}));
}

TEST_F(DeviceSelectTest, TheDefaultIsSavedOnTheHostWhenAsked) {
    Seen seen;
    Select(false, seen, [](TfrmDeviceSelect& form) {
        form.cboDevice->SelectByID("6;P-RECORDS");
        form.chkDefault->SetChecked(true);
        form.cmdOK->Click();
    });
    EXPECT_EQ(User->CurrentPrinter(), "6;P-RECORDS");
    EXPECT_EQ(GetDefaultPrinter(User->RUR(), 0), "6;P-RECORDS");
    // the Windows printer is kept as a default too
    Select(true, seen, [](TfrmDeviceSelect& form) {
        form.cboDevice->SelectByID(WindowsPrinterID);
        form.chkDefault->SetChecked(true);
        form.cmdOK->Click();
    });
    EXPECT_EQ(User->CurrentPrinter(), WindowsPrinterID);
    EXPECT_EQ(GetDefaultPrinter(User->RUR(), 0), WindowsPrinterID);
}

// ---- location lookup

using LocationLookupTest = ViewersTest;

TEST_F(LocationLookupTest, EachKindPagesItsLocations) {
    struct Case {
        int type;
        int count;
    } cases[] = {{LOC_ALL, 15}, {LOC_OUTP, 8}, {LOC_INP, 4}, {7, 0}};
    for (const Case& c : cases) {
        int rows = -1;
        std::string info;
        ui::TModalHandlerScope scope([&](ui::TCustomForm& Form) {
            auto& form = dynamic_cast<TfrmLkUpLocation&>(Form);
            EXPECT_EQ(form.Caption(), "Select Location");
            rows = form.cboLocation->Items()->Count();
            info = form.lblInfo->Caption();
            return ui::mrCancel;
        });
        int ien = -1;
        std::string name = "x";
        LookupLocation(ien, name, c.type, "Choose where the patient is seen.");
        EXPECT_EQ(rows, c.count) << c.type;
        EXPECT_EQ(info, "Choose where the patient is seen.");
        EXPECT_EQ(ien, 0);
        EXPECT_EQ(name, "");
    }
}

TEST_F(LocationLookupTest, OKGivesTheChosenLocationOrTheTypedText) {
    int ien = 0;
    std::string name, shown;
    ui::TModalHandlerScope choose([&](ui::TCustomForm& Form) {
        auto& form = dynamic_cast<TfrmLkUpLocation&>(Form);
        form.cboLocation->SelectByID("25");
        shown = form.cboLocation->Text();
        form.cmdOK->Click();
        return ui::mrNone;
    });
    LookupLocation(ien, name, LOC_OUTP, "");
    EXPECT_EQ(ien, 25);
    EXPECT_EQ(rtl::UpperCase(shown), "MENTAL HEALTH CLINIC");
    EXPECT_EQ(name, shown);

    ui::TModalHandlerScope typed([&](ui::TCustomForm& Form) {
        auto& form = dynamic_cast<TfrmLkUpLocation&>(Form);
        form.cboLocation->SetItemIndex(-1);
        form.cboLocation->EditBox()->SetText("Somewhere else");
        form.cmdOK->Click();
        return ui::mrNone;
    });
    LookupLocation(ien, name, LOC_OUTP, "");
    EXPECT_EQ(ien, 0);
    EXPECT_EQ(name, "Somewhere else");
}

}  // namespace zelt::test
