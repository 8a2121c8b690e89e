// Copying the active orders into a new delayed event through the modal handler against the
// in-process host: what is offered and what is left out, transfer or copy by the destination and
// the patient, the order fields read in blocks as rows are measured, auto-accept after the copy.
#include <gtest/gtest.h>

#include <stdexcept>

#include "DelayedOrdersFixture.h"
#include "controls/QBCtrlsCaption.h"
#include "foundation/QBFn.h"
#include "orders/fODActive.h"
#include "orders/rOrderEvents.h"
#include "orders/uOneStepAdmin.h"
#include "orders/uOrderEvents.h"
#include "orders/uOrders.h"
#include "platform/ui/HeaderControl.h"
#include "platform/ui/StdCtrls.h"
#include "session/uCore.h"
#include "support/ui/UiTestSupport.h"

namespace zelt::test {

using Lines = std::vector<std::string>;

class ODActive : public DelayedOrders {
protected:
    // The release event as the picker's line makes it, with the patient's event when he has one.
    TOrderDelayEvent EventOf(int EventIEN) {
        rtl::TStringList lines;
        ListSpecialtiesED('\0', &lines);
        TOrderDelayEvent event;
        for (int i = 0; i < lines.Count(); ++i)
            if (Piece(lines[i], '^', 1) == std::to_string(EventIEN)) {
                DelayEventFromLine(lines[i], event, true, true, 0);
                break;
            }
        if (event.EventIFN == 0) {
            // not offered to this patient (an outpatient is offered no transfers): its own line
            const std::string info = EventInfo1(std::to_string(EventIEN));
            DelayEventFromLine(std::to_string(EventIEN) + "^" + Piece(info, '^', 3) + "^" + Piece(info, '^', 1) +
                                   "^^^^^^" + Piece(info, '^', 4),
                               event, true, true, 0);
        }
        EXPECT_EQ(event.EventIFN, EventIEN);
        std::string ptEvt;
        if (isExistedEvent(Patient->DFN(), std::to_string(EventIEN), ptEvt)) event.PtEventIFN = rtl::StrToIntDef(ptEvt, 0);
        return event;
    }
    // Runs the copy for the event; the dialog's offered order IDs are kept and OK pressed with
    // every line highlighted (or Cancel when Select is false).
    void Copy(int EventIEN, bool Select = true) {
        TOrderView view;
        view.ByService = true;
        view.InvChrono = true;
        FOnForm = [this, Select](ui::TCustomForm& Form) {
            auto* dialog = dynamic_cast<TfrmODActive*>(&Form);
            if (!dialog) return ui::mrCancel;
            FOffered.clear();
            for (int i = 0; i < dialog->lstActiveOrders->Items()->Count(); ++i) {
                FOffered.push_back((*dialog->lstActiveOrders->Items())[i]);
                dialog->lstActiveOrders->SetSelected(i, Select);
            }
            FCaption = dialog->lblCaption->Caption();
            if (FInDialog) FInDialog(*dialog);
            dialog->btnOK->Click();
            FOKEnabledAfter = dialog->btnOK->Enabled();
            return dialog->ModalResult() == ui::mrNone ? ui::mrCancel : dialog->ModalResult();
        };
        CopyActiveOrdersToEvent(view, EventOf(EventIEN));
        EXPECT_EQ(view.Filter, 2) << "the view is set to active orders";
    }
    size_t DialogsShown() const { return std::count(FForms.begin(), FForms.end(), "Copy active orders for selected event"); }
    // The source each saved copy went with: "C" copy, "X" transfer.
    Lines SavedSources() const {
        Lines sources;
        for (const auto& params : Sent("QBWDX SAVE")) sources.push_back(params.size() > 10 ? params[10] : "?");
        return sources;
    }

    Lines FOffered;
    std::string FCaption;
    bool FOKEnabledAfter = false;
    std::function<void(TfrmODActive&)> FInDialog;
};

TEST_F(ODActive, ActiveOrdersAreOfferedWithoutTheDiscontinuedOnesUnderTheEventsName) {
    ShowOnWard(Evershed);
    Copy(62, false);
    ASSERT_EQ(DialogsShown(), 1u);
    // 8412 was discontinued this morning: listed among the active orders by the host, not offered
    EXPECT_EQ(FOffered, (Lines{"8403;1", "8411;1", "5007;1"}));
    EXPECT_EQ(FCaption, "  Highlight orders to be copied to delayed release event Delayed Transfer to 3 North Medicine:");
    EXPECT_EQ(BoxTexts(), (Lines{"No Orders Selected: No orders are highlighted.  Select the orders\r\nyou wish to take "
                                 "action on."}))
        << "OK with nothing highlighted stays in the dialog";
    EXPECT_TRUE(FOKEnabledAfter);
    EXPECT_EQ(CountOf("QBWDX SAVE"), 0u);
}

TEST_F(ODActive, TheKeyboardHighlightsOrdersInTheListAndTabReachesOK) {
    // the dialog opens in its list: Down highlights the first order, Shift+Down adds the second,
    // Tab goes to OK and Space copies the two
    ShowOnWard(Evershed);
    for (int ien : {8403, 8411}) WrittenInTheTextDialog(ien);
    FOnForm = [](ui::TCustomForm& Form) {
        auto* dialog = dynamic_cast<TfrmODActive*>(&Form);
        if (!dialog) return ui::mrCancel;
        EXPECT_TRUE(ui::test::WaitFor([&] { return ui::test::KeyboardFocusControl() == dialog->lstActiveOrders; }))
            << "the dialog did not open in its list";
        ui::test::PressKeyInWindow(&Form, ui::VK_DOWN);
        ui::test::PressKeyInWindow(&Form, ui::VK_DOWN, ui::ssShift);
        ui::test::PressKeyInWindow(&Form, ui::VK_TAB);
        EXPECT_EQ(ui::test::KeyboardFocusControl(), dialog->btnOK);
        ui::test::PressKeyInWindow(&Form, ui::VK_SPACE);
        return dialog->ModalResult() == ui::mrNone ? ui::mrCancel : dialog->ModalResult();
    };
    TOrderView view;
    view.ByService = true;
    view.InvChrono = true;
    CopyActiveOrdersToEvent(view, EventOf(62));
    ASSERT_EQ(DialogsShown(), 1u);
    EXPECT_TRUE(BoxTexts().empty()) << BoxTexts().front();
    const auto saves = Sent("QBWDX SAVE");
    ASSERT_EQ(saves.size(), 2u);
    EXPECT_NE(std::string(saves[0].size() > 7 ? saves[0][7] : "").find("Cardiac monitoring"), std::string::npos);
    EXPECT_NE(std::string(saves[1].size() > 7 ? saves[1][7] : "").find("Daily weights"), std::string::npos);
}

TEST_F(ODActive, NoDialogWhenEveryActiveOrderIsDiscontinuedOrDelayedForTheParentEvent) {
    ShowOnWard(Evershed);
    // 8411 becomes an unsigned order delayed for the transfer to surgery (63), the parent of the
    // post-op event (65); 8403 is discontinued
    FHost.DataStore().Execute("UPDATE order_entry SET status = 'UNRELEASED', status_no = 11, signature = 2,"
                              " delayed = 1, event_ien = 312 WHERE ien = 8411");
    FHost.DataStore().Execute("UPDATE order_entry SET status = 'DISCONTINUED', status_no = 1 WHERE ien IN (8403, 5007)");
    Copy(65);
    EXPECT_EQ(DialogsShown(), 0u);
    EXPECT_GT(CountOf("QBEVNTX1 ODPTEVID"), 0u);
    // for another event the delayed order is offered again
    Copy(62, false);
    EXPECT_EQ(FOffered, (Lines{"8411;1"}));
}

TEST_F(ODActive, TheOrderTheEventsDefaultDialogWroteIsNeverOffered) {
    ShowOnWard(Evershed);
    Page().FEventDefaultOrder = "8411;1";
    Copy(62, false);
    EXPECT_EQ(FOffered, (Lines{"8403;1", "5007;1"}));
    Page().FEventDefaultOrder.clear();
}

TEST_F(ODActive, TheDestinationAndThePatientChooseTransferOrCopy) {
    struct Case {
        const char* dfn;
        int event;
        const char* source;
    } cases[] = {
        {Evershed, 61, "C"},  // an inpatient's admission copies
        {Evershed, 62, "C"},  // and so does his transfer
        {Evershed, 64, "X"},  // any discharge transfers
        {Darrow, 61, "X"},    // an outpatient's admission transfers
        {Darrow, 62, "X"},    // and so does a transfer
        {Darrow, 66, "C"},    // other kinds copy
    };
    for (int ien : {8403, 8405, 8411}) WrittenInTheTextDialog(ien);
    std::string shown;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.dfn) + " event " + std::to_string(c.event));
        if (shown != c.dfn) {
            if (!shown.empty()) Restart();
            ShowOnWard(c.dfn);
            shown = c.dfn;
        }
        const size_t before = CountOf("QBWDX SAVE");
        FInDialog = [](TfrmODActive& Dialog) {
            // one order is enough to tell the two apart
            for (int i = 1; i < Dialog.lstActiveOrders->Items()->Count(); ++i) Dialog.lstActiveOrders->SetSelected(i, false);
        };
        Copy(c.event);
        ASSERT_EQ(CountOf("QBWDX SAVE"), before + 1) << (FBoxes.empty() ? "" : FBoxes.back().Text);
        EXPECT_EQ(SavedSources().back(), c.source);
        EXPECT_FALSE(uAutoAc) << "auto-accept is off after the copy";
        EXPECT_TRUE(FOKEnabledAfter);
    }
}

TEST_F(ODActive, FieldsAreReadInBlocksOf101AsRowsAreMeasured) {
    ShowOnWard(Evershed);
    // 150 more active orders for the patient
    FHost.DataStore().Execute(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 150)"
        " INSERT INTO order_entry (ien, dfn, action, display_group, dgroup_ien, entered_by, provider_ien, entered_at,"
        " start_at, status, status_no, signature, location_ien, text)"
        " SELECT 90000 + i, 100008, 1, 'NURSING', 10, 1201, 1201, datetime('now', 'localtime', '-2 days'),"
        " datetime('now', 'localtime', '-2 days'), 'ACTIVE', 6, 1, 13, 'Nursing order ' || i FROM n");
    const size_t before = Sent("QBWORR GET4LST").size();
    size_t listCalls = 0;
    FInDialog = [&](TfrmODActive& Dialog) {
        // every row measured: 153 orders come in two blocks
        for (int i = 0; i < Dialog.lstActiveOrders->Items()->Count(); ++i) {
            int height = 0;
            Dialog.lstActiveOrders->OnMeasureItem(Dialog.lstActiveOrders, i, height);
            EXPECT_GT(height, 0);
        }
        listCalls = Sent("QBWORR GET4LST").size() - before;
    };
    Copy(62, false);
    ASSERT_EQ(FOffered.size(), 153u);
    EXPECT_EQ(listCalls, 2u);
    const auto calls = Sent("QBWORR GET4LST");
    ASSERT_GE(calls.size(), before + 2);
    auto count = [](const std::string& List) { return std::count(List.begin(), List.end(), '=') ; };
    EXPECT_EQ(count(calls[before].back()), 101);
    EXPECT_EQ(count(calls[before + 1].back()), 52);
}

TEST_F(ODActive, AutoAcceptIsOffAndOKBackAfterAnError) {
    ShowOnWard(Evershed);
    const auto saved = OneStepRefreshPatient;
    OneStepRefreshPatient = [] { throw std::runtime_error("the host went away"); };
    bool autoDuring = false, raised = false;
    FOnForm = [&](ui::TCustomForm& Form) {
        auto* dialog = dynamic_cast<TfrmODActive*>(&Form);
        if (!dialog) return ui::mrCancel;
        dialog->lstActiveOrders->SetSelected(0, true);
        OneStepRefreshPatient = [&] {
            autoDuring = uAutoAc;
            throw std::runtime_error("the host went away");
        };
        try {
            dialog->btnOKClick();
        } catch (const std::runtime_error&) {
            raised = true;
        }
        FOKEnabledAfter = dialog->btnOK->Enabled();
        return ui::mrCancel;
    };
    TOrderView view;
    CopyActiveOrdersToEvent(view, EventOf(62));
    OneStepRefreshPatient = saved;
    EXPECT_TRUE(raised);
    EXPECT_TRUE(autoDuring);
    EXPECT_FALSE(uAutoAc);
    EXPECT_TRUE(FOKEnabledAfter);
}

TEST_F(ODActive, TheGroupNameIsDrawnOncePerGroup) {
    ShowOnWard(Evershed);
    Lines services;
    FOnForm = [&](ui::TCustomForm& Form) {
        auto* dialog = dynamic_cast<TfrmODActive*>(&Form);
        if (!dialog) return ui::mrCancel;
        for (int i = 0; i < dialog->lstActiveOrders->Items()->Count(); ++i) services.push_back(dialog->CellText(i, 0));
        EXPECT_EQ(dialog->hdControl->Sections()->Count(), 4);
        EXPECT_EQ(dialog->hdControl->Sections()->Items(1)->Text(), "Orders");
        return ui::mrCancel;
    };
    TOrderView view;
    view.ByService = true;
    CopyActiveOrdersToEvent(view, EventOf(62));
    EXPECT_EQ(services, (Lines{"Nursing", "", "Consults"}));
}

}  // namespace zelt::test

namespace zelt::test {

TEST_F(ODActive, WritingDelayedOrdersForANewEventOffersTheCopy) {
    ShowOnWard(Evershed);
    // the transfer to 3 North has no default dialog and the host offers the copy for it
    TOrderDelayEvent event = EventOf(62);
    Page().FEventForCopyActiveOrders = event;
    Page().FAskForCancel = false;
    Page().InitOrderSheets();
    rtl::TStringList none;
    Page().ResetOrderPage(event, none, false);
    EXPECT_EQ(DialogsShown(), 1u);
    EXPECT_EQ(Page().FEventForCopyActiveOrders.EventIFN, 0) << "offered once";
}

}  // namespace zelt::test
