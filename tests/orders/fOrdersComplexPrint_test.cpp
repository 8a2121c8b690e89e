// On the orders page shown for JESSUP,WILHELMINA: the checks before an action on a child of a
// complex medication (siblings found and selected in the page's list, one question per complex
// order, the statement after an earlier error, the invalid-schedule refusal, the whole order
// recorded for renewal, a list of another name), and File > Print of the highlighted orders.
#include <gtest/gtest.h>

#include "OrdersPageFixture.h"
#include "chart/fLkUpLocation.h"
#include "controls/QBCtrlsCaption.h"
#include "frame/fFrame.h"
#include "orderdialogs/fClinicWardMeds.h"
#include "orders/fODChild.h"
#include "orders/fOrdersPrint.h"
#include "orders/uOrderChange.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "session/rCore.h"
#include "session/uCore.h"

namespace zelt::test {

// Calls IsValidActionOnComplexOrder directly on the page's list, and File > Print through the
// frame's menu item, then reads the results from the list's selection, the message boxes in FBoxes
// and the calls sent to the host. A test shows the patient's orders first, then selects rows and
// installs a modal handler before acting, since the checks open modal dialogs that the test itself
// has to answer.
class ComplexAndPrint : public OrdersPage {
protected:
    ComplexAndPrint() {
        // GoogleTest builds a new fixture object for each test, so this data is loaded anew every
        // time and no test sees rows changed by another. The clinics' print settings are not among
        // these; the one test that relies on them loads them itself.
        FHost.DataStore().LoadFixture("demo_pki");
        FHost.DataStore().LoadFixture("demo_review");
        FHost.DataStore().LoadFixture("demo_orderactions");
        FHost.DataStore().LoadFixture("demo_ordchange");
    }
    // Replaces the selection instead of adding to it. The ASSERT leaves only this helper, so an ID
    // that is not in the list is reported as a failure while the calling test goes on with the
    // rows selected up to then.
    void Select(std::initializer_list<const char*> IDs) {
        Page().lstOrders->ClearSelection();
        for (const char* id : IDs) {
            const int row = RowOf(id);
            ASSERT_GE(row, 0) << id;
            Page().lstOrders->SetSelected(row, true);
        }
    }
    // The row is not checked here, so pass only IDs that are in the list.
    bool IsSelected(const char* ID) const { return Page().lstOrders->Selected(RowOf(ID)); }
    // Each complex-order dialog: its message and whether it offers Cancel; answered by Answer.
    void OnComplexDialogs(bool Answer) {
        // Counts start at zero with each installation. Calls made under one installation add up,
        // which the hold test uses to compare its first and second dialog.
        FComplex.clear();
        // The handler outlives this call, so Answer is captured by value. It stays installed
        // through the member FScope until a test replaces it or the fixture ends.
        FScope = std::make_unique<ui::TModalHandlerScope>([this, Answer](ui::TCustomForm& Form) {
            // Any other window is noted by its caption and cancelled, so an unexpected dialog does
            // not wait for a user.
            auto* child = dynamic_cast<TfrmODChild*>(&Form);
            if (!child) {
                FWindows.push_back(Form.Caption());
                return ui::mrCancel;
            }
            // Recorded before the click, while the dialog is still as it was presented. Whether
            // Cancel is offered is read from btnOK: when btnOK is hidden, btnCancel is the only
            // way out and there is no choice, so it is clicked even if Answer is true.
            FComplex.push_back({child->lblWarning->Caption(), child->btnOK->Visible(), child->lstODComplex->Count()});
            (Answer && child->btnOK->Visible() ? child->btnOK : child->btnCancel)->Click();
            // A click that sets no modal result counts as Cancel, so this branch never returns
            // mrNone.
            return child->ModalResult() == ui::mrNone ? ui::mrCancel : child->ModalResult();
        });
    }
    // Filled by position in OnComplexDialogs, so the order of the fields must match the braces
    // there.
    struct TComplexShown {
        std::string Message;
        bool Cancel;
        int Children;
    };
    std::vector<TComplexShown> FComplex;
    // Declared after FComplex and therefore destroyed before it: the handler writes to that vector
    // and must be gone first.
    std::unique_ptr<ui::TModalHandlerScope> FScope;
};

TEST_F(ComplexAndPrint, DiscontinuingTwoChildrenAsksOnceAndSelectsBoth) {
    ShowOrders(JessupWilhelmina);
    // Only one child is selected, so finding 5603;1 selected afterwards proves that the check did
    // it.
    Select({"5602;1"});
    OnComplexDialogs(true);
    // Shared by both calls below. It carries the handled parent from the first call to the second,
    // which is why the second child raises no question.
    rtl::TStringList checked;
    std::string err, parent;
    EXPECT_TRUE(IsValidActionOnComplexOrder("5602;1", "DC", Page().lstOrders, &checked, err, parent));
    EXPECT_EQ(parent, "5601;1");
    EXPECT_TRUE(IsSelected("5603;1")) << "the sibling is selected for the discontinue";
    EXPECT_TRUE(IsValidActionOnComplexOrder("5603;1", "DC", Page().lstOrders, &checked, err, parent));
    ASSERT_EQ(FComplex.size(), 1u) << "the second child finds its parent handled";
    EXPECT_EQ(FComplex[0].Message,
              "You have requested to discontinue a medication order which was entered as part of a complex order. "
              "The following are all of the associated orders. Do you want to dicscontinue all of them?");
    EXPECT_TRUE(FComplex[0].Cancel);
    EXPECT_EQ(FComplex[0].Children, 2);
    EXPECT_EQ(err, "");
    // Cancel deselects them again
    checked.Clear();
    // With the list of handled parents emptied the question comes up again. Both rows are still
    // selected from the first half, so the deselection seen below is the work of Cancel.
    OnComplexDialogs(false);
    EXPECT_FALSE(IsValidActionOnComplexOrder("5602;1", "DC", Page().lstOrders, &checked, err, parent));
    EXPECT_FALSE(IsSelected("5602;1"));
    EXPECT_FALSE(IsSelected("5603;1"));
}

TEST_F(ComplexAndPrint, AHoldAfterAnEarlierErrorShowsTheStatementWithoutQuestionOrCancel) {
    ShowOrders(JessupWilhelmina);
    Select({"5602;1"});
    OnComplexDialogs(true);
    rtl::TStringList checked;
    // The error text is input as well as output: it goes in as the earlier error, heads the
    // dialog's message followed by two carriage returns, and comes back empty once it has been
    // shown.
    std::string err = "5483;1 may not be held.", parent;
    IsValidActionOnComplexOrder("5602;1", "HD", Page().lstOrders, &checked, err, parent);
    ASSERT_EQ(FComplex.size(), 1u);
    EXPECT_EQ(FComplex[0].Message,
              "5483;1 may not be held.\r\rYou have requested to hold a medication order which was entered as part of "
              "a complex order. The following are all of the associated orders.");
    EXPECT_FALSE(FComplex[0].Cancel);
    EXPECT_EQ(err, "");
    // without an earlier error the question and Cancel are there
    checked.Clear();
    // The first call left err empty, so the same hold now gets its question. The handler was not
    // reinstalled, so this dialog is the second entry in FComplex.
    IsValidActionOnComplexOrder("5602;1", "HD", Page().lstOrders, &checked, err, parent);
    ASSERT_EQ(FComplex.size(), 2u);
    EXPECT_TRUE(FComplex[1].Cancel);
    EXPECT_NE(FComplex[1].Message.find(" Do you want to hold all of them?"), std::string::npos);
}

TEST_F(ComplexAndPrint, ARenewalOfAComplexOrderWithAnInvalidScheduleIsRefused) {
    ShowOrders(JessupWilhelmina);
    // Both children are selected beforehand, so that the refusal can be seen to deselect the
    // sibling too and not just the order it was called for.
    Select({"5608;1", "5609;1"});
    OnComplexDialogs(true);
    rtl::TStringList checked;
    std::string err = "earlier", parent;
    EXPECT_FALSE(IsValidActionOnComplexOrder("5608;1", "RN", Page().lstOrders, &checked, err, parent));
    ASSERT_EQ(FBoxes.size(), 1u);
    EXPECT_EQ(FBoxes[0].Caption, "Warning");
    EXPECT_EQ(FBoxes[0].Text, "Invalid schedule!\r\rThe selected order is a part of a complex order:\r"
                              "FUROSEMIDE TAB 40MG PO Q77H  then 20MG PO DAILY\r\r It contains an invalid schedule.");
    EXPECT_FALSE(IsSelected("5608;1"));
    EXPECT_FALSE(IsSelected("5609;1"));
    // The refusal is a plain message box that takes the place of the dialog listing the children.
    // The earlier error does not appear in it, yet err is emptied all the same.
    EXPECT_TRUE(FComplex.empty());
    EXPECT_EQ(err, "");
}

TEST_F(ComplexAndPrint, AWholeComplexOrderIsRecordedForRenewal) {
    ShowOrders(JessupWilhelmina);
    Page().FParentComplexOrderID.clear();
    // Cancel has to come first: the page's recorded parent is cleared only once, before the loop,
    // and the OK round leaves 5601;1 in it.
    struct Case {
        const char* name;
        ui::TModalResult answer;
        const char* recorded;
    } cases[] = {{"Cancel", ui::mrCancel, ""}, {"OK", ui::mrOk, "5601;1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FBoxes.clear();
        Select({"5602;1"});
        OnComplexDialogs(true);
        FAnswer = [&](const ui::TMessageBoxRequest&) { return c.answer; };
        rtl::TStringList checked;
        std::string err, parent;
        // Both answers return true and deselect the child. Only the parent ID recorded on the page
        // tells them apart.
        EXPECT_TRUE(IsValidActionOnComplexOrder("5602;1", "RN", Page().lstOrders, &checked, err, parent));
        ASSERT_EQ(FBoxes.size(), 1u);
        // Searching backwards from position 0 can match only at the start, so a result of 0 means
        // the text begins with this. The list of orders that follows is not compared, but is
        // printed on failure.
        EXPECT_EQ(FBoxes[0].Text.rfind("The selected order for renew: \rPREDNISONE TAB 40MG PO DAILY for 3 days is a "
                                       "part of a complex order.\r\rThe following whole complex order will be renewed.\r",
                                       0),
                  0u)
            << FBoxes[0].Text;
        EXPECT_EQ(Page().FParentComplexOrderID, c.recorded);
        EXPECT_FALSE(IsSelected("5602;1")) << "the whole order is renewed in the child's place";
        EXPECT_TRUE(FComplex.empty());
    }
    // a complex order that is held may not be renewed as a whole: the user must write a new one
    FBoxes.clear();
    Select({"5605;1"});
    // Answering yes makes no difference here: the dialog hides btnOK, so the handler clicks
    // btnCancel and the call returns false.
    OnComplexDialogs(true);
    rtl::TStringList checked;
    std::string err, parent;
    EXPECT_FALSE(IsValidActionOnComplexOrder("5605;1", "RN", Page().lstOrders, &checked, err, parent));
    ASSERT_EQ(FComplex.size(), 1u);
    EXPECT_EQ(FComplex[0].Message, "You can not take the renew action on a complex medication which has the "
                                   "following associated orders. You must enter a new order.");
    EXPECT_FALSE(FComplex[0].Cancel);
}

TEST_F(ComplexAndPrint, AListOfAnotherNameFindsNoSiblingsAndACopyIsNoComplexAction) {
    ShowOrders(JessupWilhelmina);
    // The list is empty and bears another name than the page's. The check then finds no siblings
    // to ask about and lets the action pass, but still reports the parent order.
    ui::TListBox other(nullptr);
    other.SetName("lstOther");
    OnComplexDialogs(true);
    rtl::TStringList checked;
    std::string err = "earlier", parent;
    EXPECT_TRUE(IsValidActionOnComplexOrder("5602;1", "DC", &other, &checked, err, parent));
    EXPECT_EQ(err, "");
    EXPECT_EQ(parent, "5601;1");
    // These two calls go back to the page's own list: first a child with the copy action, then an
    // order that is not part of a complex one.
    EXPECT_TRUE(IsValidActionOnComplexOrder("5602;1", "RW", Page().lstOrders, &checked, err, parent));
    EXPECT_TRUE(IsValidActionOnComplexOrder("5483;1", "DC", Page().lstOrders, &checked, err, parent));
    EXPECT_TRUE(FComplex.empty());
}

// ---- File > Print

TEST_F(ComplexAndPrint, PrintingWithNothingHighlightedIsRefused) {
    ShowOrders(JessupWilhelmina);
    Page().lstOrders->ClearSelection();
    FFrame->mnuFilePrint->Click();
    ASSERT_EQ(FBoxes.size(), 1u);
    EXPECT_EQ(FBoxes[0].Caption, "No Orders Selected");
    EXPECT_EQ(FBoxes[0].Text, "No orders are highlighted.  Highlight the orders\r\nyou wish to take action on.");
    // The refusal comes before anything is sent to the host for printing.
    EXPECT_TRUE(Sent("QBWD1 PRINTGUI").empty());
}

TEST_F(ComplexAndPrint, PrintingWithoutAnyLocationIsRefused) {
    ShowOrders(JessupWilhelmina);
    // Takes away both sources of a location, the orders' own and the encounter's. The host is
    // still asked once for a common location, and only when that gives nothing does the box
    // appear.
    FHost.DataStore().Execute("UPDATE order_entry SET location_ien = NULL WHERE ien IN (5483, 5489)");
    Encounter->SetLocation(0);
    Select({"5483;1", "5489;1"});
    FFrame->mnuFilePrint->Click();
    ASSERT_EQ(FBoxes.size(), 1u);
    EXPECT_EQ(FBoxes[0].Caption, "Location Required");
    EXPECT_EQ(FBoxes[0].Text, "A location must be selected to print orders.");
    EXPECT_EQ(Sent("QBWD1 COMLOC").size(), 1u);
    EXPECT_TRUE(Sent("QBWD1 PRINTGUI").empty());
}

TEST_F(ComplexAndPrint, TheHighlightedOrdersPrintAtTheirCommonLocation) {
    ShowOrders(JessupWilhelmina);
    FHost.DataStore().LoadFixture("demo_orderchecks");  // the clinics' print settings
    // both were written at the blue clinic, which prints chart copies
    FHost.DataStore().Execute("UPDATE order_entry SET location_ien = 21 WHERE ien IN (5483, 5489)");
    // With no encounter location, the 21 expected below can only have come from the orders.
    Encounter->SetLocation(0);
    Select({"5483;1", "5489;1"});
    // OnComplexDialogs would cancel the print dialog as an unknown window, so this test installs a
    // handler of its own that checks the chart copy and presses OK.
    FScope = std::make_unique<ui::TModalHandlerScope>([this](ui::TCustomForm& Form) {
        auto* print = dynamic_cast<TfrmOrdersPrint*>(&Form);
        if (!print) {
            FWindows.push_back(Form.Caption());
            return ui::mrCancel;
        }
        print->ckChartCopy->SetChecked(true);
        print->cmdOK->Click();
        return print->ModalResult() == ui::mrNone ? ui::mrOk : print->ModalResult();
    });
    FFrame->mnuFilePrint->Click();
    // GoogleTest evaluates the streamed part only when the expectation fails, and then the vector
    // has a first element.
    EXPECT_TRUE(FBoxes.empty()) << FBoxes.front().Text;
    EXPECT_EQ(Encounter->Location(), 21) << "the orders' common location";
    ASSERT_EQ(Sent("QBWD1 PRINTGUI").size(), 1u);
    EXPECT_EQ(Sent("QBWD1 PRINTGUI")[0][0], "21");
    // The rows were selected as 5483 and then 5489, but go out the other way round because the
    // selection is read from the top of the list down.
    EXPECT_EQ(Sent("QBWD1 PRINTGUI")[0][2], "1=5489;1|2=5483;1") << "in the order of the list";
    // Reads the newest job. If none was recorded, the empty default makes this a failed
    // comparison.
    EXPECT_EQ(FHost.DataStore()
                  .QueryValue("SELECT orders FROM print_job WHERE procedure = 'QBWD1 PRINTGUI' ORDER BY ien DESC")
                  .value_or(""),
              "5489;1,5483;1");
}


// A patient on a ward seen at a clinic: the user says whether the orders print at the clinic or
// the ward, and the encounter takes the answer; at the ward itself nothing is asked.
TEST_F(ComplexAndPrint, PrintingAtAClinicForAPatientOnAWardAsksClinicOrWard) {
    ShowOrders(JessupWilhelmina);
    int ward = 0;
    std::string wardName, service;
    // The ward and its name are read from the host, so the expected text follows the data. Without
    // a ward there would be no choice to test.
    CurrentLocationForPatient(JessupWilhelmina, ward, wardName, service);
    ASSERT_GT(ward, 0);
    for (const bool atWard : {false, true}) {
        SCOPED_TRACE(atWard);
        // Set anew in each round because the first one moves the encounter to the ward. Both
        // rounds end there: one through the answer, the other because it never left.
        Encounter->SetLocation(atWard ? ward : 21);
        Select({"5483;1"});
        std::vector<std::string> asked;
        FScope = std::make_unique<ui::TModalHandlerScope>([&asked](ui::TCustomForm& Form) {
            if (auto* where = dynamic_cast<TfrmClinicWardMeds*>(&Form)) {
                asked.push_back(where->Caption() + ": " + where->stxtLine1->Caption());
                where->btnWard->Click();
                return ui::mrOk;
            }
            // The print dialog is cancelled too, since only the question and the encounter's
            // location matter here.
            return ui::mrCancel;
        });
        FFrame->mnuFilePrint->Click();
        EXPECT_EQ(Encounter->Location(), ward);
        if (atWard)
            EXPECT_TRUE(asked.empty());
        else
            EXPECT_EQ(asked, (std::vector<std::string>{"Patient Location: This patient is currently admitted to ward :" +
                                                       wardName}));
    }
}

}  // namespace zelt::test
