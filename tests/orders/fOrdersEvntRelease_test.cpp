// The occurred-events dialog through the modal handler against the in-process host: the first
// five of EVERSHED,CORMAC's events newest first, "ALL" and other texts in the count box, a patient
// without events, the two view names by mouse and by keyboard, and the chosen event's released
// and discontinued orders on the orders tab.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "EventReleaseFixture.h"
#include "controls/QBCtrlsCaption.h"
#include "foundation/QBFn.h"
#include "orders/fOrdersEvntRelease.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Spin.h"
#include "platform/ui/StdCtrls.h"
#include "session/uCore.h"
#include "support/ui/UiTestSupport.h"

namespace zelt::test {

namespace {

using Lines = std::vector<std::string>;

// The offscreen and the X display runs go at once: each names its screenshot for its display.
std::string OnDisplay() {
    const char* platform = std::getenv("ZELT_UI_TEST_PLATFORM");
    return platform && *platform ? std::string("-") + platform : std::string();
}

// The grid's data rows: the event's name as drawn, and the patient event behind it.
Lines GridRows(const TfrmOrdersEvntRelease& F) {
    Lines rows;
    for (int row = 1; row < F.grdEvtList->RowCount(); ++row) {
        const std::string cell = F.grdEvtList->Cells(0, row);
        const size_t tab = cell.find('\t');
        rows.push_back(tab == std::string::npos ? cell : cell.substr(0, tab) + " #" + cell.substr(tab + 1));
    }
    return rows;
}

const Lines Newest5 = {"Admit To Cardiology #302", "Transfer To 3 North #304", "Discharge Home #318",
                       "Move To Step-Down #316", "Observation #315"};

}  // namespace

class EventsOccurred : public EventRelease {
protected:
    // Runs the dialog with Act as the user; FView is what it gives back.
    TOrderView& Run(const std::function<void(TfrmOrdersEvntRelease&)>& Act) {
        Handle<TfrmOrdersEvntRelease>(Act);
        FView.Changed = true;  // the dialog says either way
        SelectEvtReleasedOrders(FView);
        return FView;
    }
    TOrderView FView;
    // When the event occurred as the grid shows it, from the store's "YYYY-MM-DD HH:MM:SS".
    std::string When(const std::string& PtEvent) {
        const std::string at = Value("SELECT occurred_at FROM patient_event WHERE ien = " + PtEvent);
        return at.substr(5, 2) + "/" + at.substr(8, 2) + "/" + at.substr(2, 2) + " " + at.substr(11, 5);
    }
};

TEST_F(EventsOccurred, TheFirstFiveEventsShowNewestFirstWithTheirTimes) {
    ShowOnWard();
    Lines rows;
    std::string patient, when, header0, header1, count;
    bool okEnabled = false, saved = false;
    const TOrderView& view = Run([&](TfrmOrdersEvntRelease& F) {
        rows = GridRows(F);
        patient = F.lblPtInfo->Caption();
        header0 = F.grdEvtList->Cells(0, 0);
        header1 = F.grdEvtList->Cells(1, 0);
        when = F.grdEvtList->Cells(1, 1);
        count = F.edtNumber->Text();
        okEnabled = F.btnOK->Enabled();
        const std::string file = (std::filesystem::current_path() / ("occurred-events" + OnDisplay() + ".png")).string();
        std::filesystem::remove(file);
        saved = ui::test::SaveScreenshot(&F, file) && std::filesystem::exists(file);
        F.btnCancel->Click();
    });
    EXPECT_TRUE(saved);
    EXPECT_FALSE(view.Changed) << "Cancel";
    EXPECT_EQ(rows, Newest5);
    EXPECT_EQ(count, "5");
    EXPECT_TRUE(okEnabled);
    EXPECT_EQ(header0, "Event Name");
    EXPECT_EQ(header1, "Date/Time Occured");
    EXPECT_EQ(when, When("302"));
    EXPECT_EQ(when.size(), 14u) << when;
    EXPECT_EQ(patient.rfind("  EVERSHED,CORMAC is currently admitted to ", 0), 0u) << patient;
    EXPECT_NE(patient.find("\r\n  The current treating specialty is CARDIOLOGY"), std::string::npos) << patient;
}

TEST_F(EventsOccurred, TheCountBoxTakesAllANumberOrGoesBackToTheLastApplied) {
    ShowOnWard();
    struct Step {
        std::string Typed;
        bool Apply;
        std::string Box;  // the box's text afterwards
        size_t Rows;      // shown afterwards
    };
    const Step steps[] = {
        {"all", true, "ALL", 6},   // every event
        {"b", false, "ALL", 6},    // another letter: the last applied text again
        {"2", true, "2", 2},
        {"0", false, "2", 2},      // not a count
        {"", false, "2", 2},
        {"x", false, "2", 2},
        {"Also", true, "ALL", 6},
        {"40", true, "40", 6},     // more than there are: all
    };
    Lines seen;
    Run([&](TfrmOrdersEvntRelease& F) {
        for (const Step& step : steps) {
            F.edtNumber->SetText(step.Typed);
            if (step.Apply) F.btnApply->Click();
            EXPECT_EQ(F.edtNumber->Text(), step.Box) << "typed " << step.Typed;
            EXPECT_EQ(GridRows(F).size(), step.Rows) << "typed " << step.Typed;
        }
        // the up-down sets the box and applies at once
        F.UpDown1->SetPosition(3);
        F.UpDown1->Click(ui::btNext);
        EXPECT_EQ(F.edtNumber->Text(), "4");
        EXPECT_EQ(GridRows(F).size(), 4u);
        // Enter in the box applies
        F.edtNumber->SetText("1");
        ui::test::PressKey(F.edtNumber, ui::VK_RETURN, 0, "\r");
        EXPECT_EQ(GridRows(F), Lines{Newest5[0]});
        F.btnCancel->Click();
    });
}

TEST_F(EventsOccurred, APatientWithoutEventsSeesNoEventOrderFoundAndOKDoesNothing) {
    ShowOnWard(Darrow);
    Lines rows;
    bool okEnabled = true;
    ui::TModalResult afterEnter = ui::mrOk;
    const TOrderView& view = Run([&](TfrmOrdersEvntRelease& F) {
        rows = GridRows(F);
        okEnabled = F.btnOK->Enabled();
        F.SetActiveControl(F.grdEvtList);
        ui::test::PressKey(F.grdEvtList, ui::VK_RETURN, 0, "\r");
        F.btnOKClick();
        afterEnter = F.ModalResult();
        F.btnCancel->Click();
    });
    EXPECT_EQ(rows, Lines{"No event order found"});
    EXPECT_FALSE(okEnabled);
    EXPECT_EQ(afterEnter, ui::mrNone);
    EXPECT_FALSE(view.Changed);
}

TEST_F(EventsOccurred, TheSameEventByMouseAndByKeyboardGetsTwoViewNames) {
    ShowOnWard();
    std::string byMouse, byKeyboard;
    const TOrderView& view = Run([&](TfrmOrdersEvntRelease& F) {
        const ui::TRect cell = F.grdEvtList->CellRect(0, 2);
        ui::test::MouseDown(F.grdEvtList, cell.Left + 5, cell.Top + 5);
        ui::test::MouseUp(F.grdEvtList, cell.Left + 5, cell.Top + 5);
        byMouse = F.FViewName;
        ui::test::PressKey(F.grdEvtList, 'A', 0, "a");
        byKeyboard = F.FViewName;
        F.btnOK->Click();
    });
    const std::string when = When("304");
    EXPECT_EQ(byMouse, "Patient event -- Transfer To 3 North on " + when);
    EXPECT_EQ(byKeyboard, "Released orders for event--Delayed Transfer To 3 North on " + when);
    ASSERT_TRUE(view.Changed);
    EXPECT_EQ(view.ViewName, byKeyboard);
    EXPECT_EQ(view.DGroup, DGroupAll());
    EXPECT_EQ(view.EventDelay.PtEventIFN, 304);
    EXPECT_EQ(view.EventDelay.EventIFN, 62);
    EXPECT_EQ(view.EventDelay.EventType, 'T');
    EXPECT_EQ(view.EventDelay.EventName, "TRANSFER TO 3 NORTH");
    EXPECT_EQ(view.EventDelay.TheParent->ParentIFN, 0);
}

TEST_F(EventsOccurred, TabWalksTheCountBoxTheGridAndThenOKAndCancel) {
    // "a" and Return in the count box show every event; Tab reaches the grid before the buttons,
    // where Down and Return choose the second event
    ShowOnWard();
    std::vector<ui::TWinControl*> walked;
    size_t shownAfterAll = 0;
    const TOrderView& view = Run([&](TfrmOrdersEvntRelease& F) {
        EXPECT_TRUE(ui::test::WaitFor([&] { return ui::test::KeyboardFocusControl() == F.edtNumber; }))
            << "the dialog did not open in its count box";
        ui::test::PressKeyInWindow(&F, 'A', 0, "a");
        ui::test::PressKeyInWindow(&F, ui::VK_RETURN, 0, "\r");
        shownAfterAll = GridRows(F).size();
        for (int i = 0; i < 4; ++i) {
            ui::test::PressKeyInWindow(&F, ui::VK_TAB);
            walked.push_back(ui::test::KeyboardFocusControl());
        }
        EXPECT_EQ(walked, (std::vector<ui::TWinControl*>{F.btnApply, F.grdEvtList, F.btnOK, F.btnCancel}));
        while (ui::test::KeyboardFocusControl() != F.grdEvtList && walked.size() < 12) {
            ui::test::PressKeyInWindow(&F, ui::VK_TAB);
            walked.push_back(ui::test::KeyboardFocusControl());
        }
        ui::test::PressKeyInWindow(&F, ui::VK_DOWN);
        ui::test::PressKeyInWindow(&F, ui::VK_RETURN, 0, "\r");
    });
    EXPECT_EQ(shownAfterAll, Newest5.size() + 1);
    ASSERT_TRUE(view.Changed);
    EXPECT_EQ(view.ViewName, "Released orders for event--Delayed Transfer To 3 North on " + When("304"));
    EXPECT_EQ(view.EventDelay.PtEventIFN, 304);
}

TEST_F(EventsOccurred, OKWithoutAChoiceTakesTheCurrentRowAsTheMouseWould) {
    ShowOnWard();
    const TOrderView& view = Run([&](TfrmOrdersEvntRelease& F) { F.btnOK->Click(); });
    ASSERT_TRUE(view.Changed);
    EXPECT_EQ(view.ViewName, "Patient event -- Admit To Cardiology on " + When("302"));
    EXPECT_EQ(view.EventDelay.PtEventIFN, 302);
}

TEST_F(EventsOccurred, ASheetChosenAfterAnEventsOrdersShowsItsOwnName) {
    // the event's view name was written into the sheet's view, whose title and write list then
    // read "Released orders for event--..." over the sheet's own orders
    ShowOnWard();
    for (const char* sheet : {"C;0", "301"}) {
        SCOPED_TRACE(sheet);
        ShowSheet(sheet);
        const std::string title = Page().lblOrders->Caption(), write = Page().lblWrite->Caption();
        Handle<TfrmOrdersEvntRelease>([](TfrmOrdersEvntRelease& F) {
            const ui::TRect cell = F.grdEvtList->CellRect(0, 1);
            ui::test::DoubleClickMouse(F.grdEvtList, cell.Left + 5, cell.Top + 5);
        });
        Page().EventRealeasedOrder1->Click();
        ASSERT_EQ(Page().lblOrders->Caption(), "Patient event -- Admit To Cardiology on " + When("302"));
        ShowSheet(sheet);
        EXPECT_EQ(Page().lblOrders->Caption(), title);
        EXPECT_EQ(Page().lblWrite->Caption(), write);
    }
}

TEST_F(EventsOccurred, TheChosenEventsReleasedThenDiscontinuedOrdersFillTheOrdersTab) {
    ShowOnWard();
    Handle<TfrmOrdersEvntRelease>([](TfrmOrdersEvntRelease& F) {
        const ui::TRect cell = F.grdEvtList->CellRect(0, 1);
        ui::test::DoubleClickMouse(F.grdEvtList, cell.Left + 5, cell.Top + 5);
    });
    Page().EventRealeasedOrder1->Click();
    ASSERT_EQ(FShown, 1);
    ASSERT_EQ(Sent("QBWORR RGET").size(), 1u);
    EXPECT_EQ(Sent("QBWORR RGET")[0][5], "302");
    EXPECT_EQ(Page().lblOrders->Caption(), "Patient event -- Admit To Cardiology on " + When("302"));
    EXPECT_EQ(Page().lstSheets->ItemIndex(), -1);
    EXPECT_FALSE(Page().mnuActRel->Visible());
    Lines ids;
    for (int i = 0; i < Rows(); ++i) ids.push_back(Page().OrderOfItem(i)->ID);
    // released first, then the one it discontinued
    ASSERT_EQ(ids.size(), 4u);
    EXPECT_EQ(ids.back(), "8432;1");
    for (const char* released : {"8403;1", "8430;1", "8431;1"})
        EXPECT_NE(std::find(ids.begin(), ids.end() - 1, released), ids.end() - 1) << released;
    EXPECT_FALSE(Page().FFromDCRelease) << "the next refresh is an ordinary one";
}

}  // namespace zelt::test
