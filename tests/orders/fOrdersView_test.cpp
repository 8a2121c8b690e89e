// The orders page's View menu: its place in the main menu while the page shows, the canned views,
// saving the default view, the custom view dialog, the details, results and results history of
// highlighted orders; and the alerts processed on the page, by follow-up type.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "OrdersPageFixture.h"
#include "controls/QBDtTm.h"
#include "foundation/QBFn.h"
#include "foundation/uConst.h"
#include "orders/fOrderView.h"
#include "orders/rOrders.h"
#include "platform/ui/Menus.h"
#include "platform/ui/RichEdit.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/TreeView.h"
#include "reports/fRptBox.h"
#include "session/rCore.h"
#include "session/uCore.h"
#include "support/ui/UiTestSupport.h"

namespace zelt::test {

namespace {

// Text copied out of a report box while the modal handler has the form in hand, so a test can
// check title, lines and print button after the box has been answered. Printable is the visibility
// of the print button, not whether anything was printed.
struct TShownReport {
    std::string Title;
    std::vector<std::string> Lines;
    bool Printable = false;
};

}  // namespace

// Fixture for tests of the page's View menu and its alerts. Modal windows are answered by a
// handler instead of a user: report boxes are recorded in FShown, the order view dialog is handed
// to FCompose, and other windows are cancelled with their captions kept in FWindows. The helpers
// read the list, the host's call record and the host's data store, so a test can compare what the
// user sees with what the host was asked and what it kept.
class OrdersView : public OrdersPage {
protected:
    // The report boxes shown, and every other modal window's caption.
    ui::TModalHandlerScope FReports{[this](ui::TCustomForm& Form) {
        // A report box is answered with mrOk as soon as its text is copied, so a walk over several
        // orders goes on to the next one. FShown therefore grows by one entry per box, in the
        // order the boxes opened.
        if (auto* box = dynamic_cast<TfrmReportBox*>(&Form)) {
            TShownReport shown{box->Caption(), {}, box->cmdPrint->Visible()};
            for (int i = 0; i < box->memReport->Lines()->Count(); ++i)
                shown.Lines.push_back((*box->memReport->Lines())[i]);
            FShown.push_back(shown);
            return ui::mrOk;
        }
        // The dialog is composed only when the test has set FCompose. With it empty, an order view
        // dialog falls through to the lines below and is cancelled like other windows, its caption
        // recorded.
        if (auto* view = dynamic_cast<TfrmOrderView*>(&Form); view && FCompose) return FCompose(*view);
        FWindows.push_back(Form.Caption());
        return ui::mrCancel;
    }};
    std::vector<TShownReport> FShown;
    // Plays the user in the order view dialog: it works the controls and returns the modal result
    // handed to the dialog's caller. It stays set until replaced, so a later opening in the same
    // test runs the same steps again.
    std::function<ui::TModalResult(TfrmOrderView&)> FCompose;

    // Makes the selection exactly the given orders by clearing what was highlighted first. An ID
    // that is not listed fails the assertion, which leaves only this helper: the IDs after it stay
    // unhighlighted and the calling test runs on with the failure recorded.
    void Highlight(const std::vector<std::string>& IDs) {
        Page().lstOrders->ClearSelection();
        for (const std::string& id : IDs) {
            ASSERT_GE(RowOf(id), 0) << id;
            Page().lstOrders->SetSelected(RowOf(id), true);
        }
    }
    // Gives the IDs in the order of the rows, not in the order they were passed to Highlight.
    // Asking for 6004;1 and then 6005;1 reads back as 6005;1, 6004;1, because the list is newest
    // first; callers that don't care about order sort both sides.
    std::vector<std::string> Highlighted() const {
        std::vector<std::string> ids;
        for (int i = 0; i < Rows(); ++i)
            if (Page().lstOrders->Selected(i)) ids.push_back(Page().OrderOfItem(i)->ID);
        return ids;
    }
    // From is the length of the host's call record at an earlier moment, so the result holds just
    // the calls made since then. Take it right before the action under test, or calls from setting
    // up the page are counted too.
    std::vector<std::string> CallsFrom(size_t From) const {
        std::vector<std::string> names;
        const std::vector<devserver::CallRecord> calls = FHost.Calls();
        for (size_t i = From; i < calls.size(); ++i) names.push_back(calls[i].Name);
        return names;
    }
    static bool Has(const std::vector<std::string>& Names, const std::string& Name) {
        return std::find(Names.begin(), Names.end(), Name) != Names.end();
    }
    // Picks from the message boxes seen so far those carrying the wording of a server error, so an
    // empty result means no call failed visibly up to this point in the test.
    std::vector<std::string> FServerErrorsSeen() const {
        std::vector<std::string> texts;
        for (const ui::TMessageBoxRequest& box : FBoxes)
            if (box.Text.find("error occurred on the server") != std::string::npos) texts.push_back(box.Text);
        return texts;
    }
    // Looks in the host's own store rather than at the page, so it tells whether a deletion really
    // took effect and not just whether the call was sent.
    bool AlertStands(const std::string& Xqaid) {
        return FHost.DataStore().QueryValue("SELECT 1 FROM alert WHERE xqaid = ?1", {Xqaid}).has_value();
    }
    // Makes the alert the one being processed, as the alert walk does.
    void Process(int FollowUp, const std::string& Xqaid) {
        // The entry is built in the form "name:message^xqaid". The message is read from the host's
        // row because its wording can decide the view, as with follow-up 26; an alert that has no
        // row gets an empty message. The name is fixed, so this helper suits only the one patient.
        const std::string message =
            FHost.DataStore().QueryValue("SELECT message FROM alert WHERE xqaid = ?1", {Xqaid}).value_or("");
        // The list is emptied first so that Next lands on the alert just added and not on one left
        // from an earlier call. Next must come before ProcessNotifications, which works on the
        // current alert.
        Notifications->Clear();
        Notifications->Add(Patient->DFN(), FollowUp, "ASHFORD,MIRA J:" + message + "^" + Xqaid);
        Notifications->Next();
        Page().ProcessNotifications();
    }
};

TEST_F(OrdersView, ThePagesViewMenuStandsInTheMainMenuWhileThePageShows) {
    ShowOrders(AshfordMira);
    ui::TMainMenu* menu = FFrame->Menu();
    // Fetches the top items anew at each call, since the page's menu and the main window's menu
    // take each other's place as the tab changes. A list taken once would go stale after the first
    // change.
    auto shown = [&](ui::TMenuItem* Item) {
        const std::vector<ui::TMenuItem*> top = menu->TopItems();
        return std::find(top.begin(), top.end(), Item) != top.end();
    };
    EXPECT_TRUE(shown(Page().mnuView));
    EXPECT_FALSE(shown(FFrame->mnuView));
    EXPECT_TRUE(shown(FFrame->mnuFile));
    EXPECT_TRUE(shown(FFrame->mnuTools));
    EXPECT_EQ(menu->TopItems()[2], Page().mnuView) << "in the View menu's place";
    // Ctrl+R on the page's Chart Tab item reaches the main window, which changes the tab
    ASSERT_TRUE(menu->IsShortCut(ui::ShortCut('R', ui::ssCtrl)));
    // Polls for the tab rather than reading it at once, so the test doesn't depend on the change
    // being finished when IsShortCut returns.
    ASSERT_TRUE(ui::test::WaitFor([&] { return ShownPage() == CT_REPORTS; }));
    EXPECT_FALSE(shown(Page().mnuView)) << "the page's menu goes with the page";
    EXPECT_TRUE(shown(FFrame->mnuView));
    FFrame->SetActiveTab(CT_ORDERS);
    EXPECT_TRUE(shown(Page().mnuView));
    // Compared with TabExists instead of a fixed value, so the check holds whether or not this
    // chart has a surgery tab.
    EXPECT_EQ(Page().mnuChartSurgery->Visible(), FFrame->TabExists(CT_SURGERY)) << "only the tabs that exist";
    EXPECT_TRUE(Page().mnuChartReports->Visible());
}

TEST_F(OrdersView, TheInformationItemsFollowTheMainWindowsHeader) {
    ShowOrders(AshfordMira);
    // Each menu sets the enabled state of its items in its own click handler, so both handlers run
    // before the comparison. Items are matched by position: the two submenus must keep the same
    // order, and the main window's must have at least as many items as the page's.
    Page().mnuViewInformationClick();
    FFrame->mnuViewInformationClick(nullptr);
    for (int i = 0; i < Page().mnuViewInformation->Count(); ++i)
        EXPECT_EQ(Page().mnuViewInformation->Items(i)->Enabled(), FFrame->mnuViewInformation->Items(i)->Enabled())
            << Page().mnuViewInformation->Items(i)->Caption();
    EXPECT_TRUE(Page().mnuViewDemo->Enabled()) << "the patient's panel is enabled";
    // Changing the panel does not by itself alter the menu item here; the handler is run again so
    // that it reads the new state. The panel is enabled again at the end so the window is left as
    // it was found.
    FFrame->pnlPatient->SetEnabled(false);
    Page().mnuViewInformationClick();
    EXPECT_FALSE(Page().mnuViewDemo->Enabled());
    FFrame->pnlPatient->SetEnabled(true);
}

TEST_F(OrdersView, EachCannedViewSendsItsFilterAndShowsItsName) {
    ShowOrders(AshfordMira);
    // One canned view: the menu item to click, the filter argument the host should receive, and
    // the name shown for the view. The number before the caret is the view's filter, so Active
    // Orders, whose filter is 2, sends "2^0".
    struct TCase {
        ui::TMenuItem* Item;
        const char* Filter;
        const char* Name;
    };
    const TCase cases[] = {
        {Page().mnuViewCurrent, "23^0", "Current Orders (Active & Pending Status Only) - ALL SERVICES"},
        {Page().mnuViewExpiring, "5^0", "Expiring Orders - ALL SERVICES"},
        {Page().mnuViewExpired, "27^0", "Recently Expired Orders - ALL SERVICES"},
        {Page().mnuViewUnsigned, "11^0", "Unsigned Orders - ALL SERVICES"},
        {Page().mnuViewActive, "2^0", "Active Orders (includes Pending & Recent Activity) - ALL SERVICES"},
    };
    for (const TCase& c : cases) {
        c.Item->Click();
        // Opening the page and the earlier cases may have sent list calls as well, so only the
        // newest one, at the back, belongs to the click just made.
        const auto sent = Sent("QBWORR AGET");
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(sent.back()[1], c.Filter) << c.Name;
        EXPECT_EQ(sent.back()[2], "1") << "all services";
        EXPECT_EQ(Page().lblOrders->Caption(), c.Name);
        EXPECT_EQ((*Page().lstSheets->Items())[0], std::string("C;0^") + c.Name);
    }
    // The loop ended on Active Orders, so the unsigned view is chosen again before its rows are
    // checked. One known order must be listed first; without that, an empty list would pass the
    // loop over the rows unnoticed.
    Page().mnuViewUnsigned->Click();
    EXPECT_GE(RowOf("6010;1"), 0);
    for (int i = 0; i < Rows(); ++i) EXPECT_EQ(Page().OrderOfItem(i)->Signature, 2) << Page().OrderOfItem(i)->ID;
}

TEST_F(OrdersView, SavingTheDefaultViewAsksAboutTheViewAndSendsItOnYes) {
    ShowOrders(AshfordMira);
    // A reference to the page's own current view, so the fields set below are what
    // DefaultViewQuestion and the save read. The list is not reloaded and still shows the view it
    // was opened with.
    TOrderView& view = *Page().FCurrentView;
    view.ViewName = "Unsigned Orders - ALL SERVICES";
    view.TimeFrom = 0;
    view.TimeThru = 0;
    view.InvChrono = false;
    view.ByService = false;
    EXPECT_EQ(Page().DefaultViewQuestion(),
              "The current order view is: \r\n\r\nUnsigned Orders - ALL SERVICES\r\n\r\n"
              "Sort order dates in chronological order\r\nDon't group orders by service\r\n\r\n"
              "Do you wish to save this as your default view?")
        << "a name without \"(\" whole, and no From or Thru without times";
    // This name has a parenthesis, so the question shows only what stands before it: "Active
    // Orders ", with its trailing space. The remaining fields are the opposite of the first half,
    // so both wordings of the sort and the grouping line are covered.
    view.ViewName = "Active Orders (includes Pending & Recent Activity) - ALL SERVICES";
    // Rounding down drops the time of day from both ends. The period then falls on whole days and
    // reads as T-30 and T in the question, whatever the hour the test runs at.
    view.TimeFrom = WQDateTimeOffsetBy(std::floor(WQNow()), -30);
    view.TimeThru = std::floor(WQNow());
    view.InvChrono = true;
    view.ByService = true;
    const std::string question = Page().DefaultViewQuestion();
    EXPECT_EQ(question,
              "The current order view is: \r\n\r\nActive Orders \r\nFrom: T-30  Thru: T\r\n"
              "Sort order dates in reverse chronological order\r\nGroup orders by service\r\n\r\n"
              "Do you wish to save this as your default view?");

    // The same question is answered No first and Yes afterwards. The count of zero after No, then
    // exactly one after Yes, shows that the save depends on the answer and is sent once.
    FAnswer = [](const ui::TMessageBoxRequest&) { return ui::mrNo; };
    Page().mnuViewDfltSave->Click();
    ASSERT_FALSE(FBoxes.empty());
    EXPECT_EQ(FBoxes.back().Caption, "Save Default Order View");
    EXPECT_EQ(FBoxes.back().Text, question);
    EXPECT_EQ(CountOf("QBWOR VWSET"), 0u);
    FAnswer = [](const ui::TMessageBoxRequest&) { return ui::mrYes; };
    Page().mnuViewDfltSave->Click();
    ASSERT_EQ(Sent("QBWOR VWSET").size(), 1u);
    // The period is saved in relative form, T-30 and T, just as the question words it, so the
    // saved default moves along with the current day instead of naming fixed dates.
    EXPECT_EQ(Sent("QBWOR VWSET")[0][0], "T-30;T;2;1;;R;1");
}

// What the dialog shows after a status is chosen, from a view with no period.
TEST_F(OrdersView, TheCustomViewDialogsPeriodAndNameFollowTheStatusChosen) {
    ShowOrders(AshfordMira);
    auto form = rtl::CreateUnique<TfrmOrderView>(nullptr);
    TOrderView start;
    start.Filter = 2;
    start.DGroup = 3;  // IMAGING
    form->TakeView(start);
    EXPECT_EQ(form->lblView->Caption(), "Active (includes Pending & Recent Activity) Orders - IMAGING");
    // statuses the host does not list, as another host may
    for (int extra : {9, 10, 20, 19})
        form->trFilters->Items()->AddChildObject(nullptr, "Filter " + std::to_string(extra),
                                                 reinterpret_cast<void*>(static_cast<std::intptr_t>(extra)));
    // Each node carries its filter number in its data pointer, as the extra nodes added above do,
    // so a status is found by number and not by caption. Returns false when no node has that
    // number, which the callers assert on.
    auto choose = [&](int Filter) {
        for (ui::TTreeNode* node = form->trFilters->Items()->GetFirstNode(); node; node = node->GetNext())
            if (reinterpret_cast<std::intptr_t>(node->Data()) == Filter) {
                form->trFilters->SetSelected(node);
                return true;
            }
        return false;
    };
    // A status choice with the state before it and the state expected after it. Ticked and Enabled
    // describe the period box; Name is the caption without dates, because dates taken from the
    // clock differ from day to day.
    struct TCase {
        int Filter;
        bool PeriodBefore;    // the period ticked before the choice
        bool Ticked;
        bool Enabled;
        std::string Name;     // without the period's dates
    };
    const TCase cases[] = {
        {8, false, true, true, "Unverified by Nursing - IMAGING"},  // ticked, through NOW
        {2, true, false, true, "Active (includes Pending & Recent Activity) Orders - IMAGING"},
        {10, false, true, true, "Filter 10 - IMAGING"},
        {5, true, false, false, "Expiring Orders - IMAGING"},
        {9, false, true, true, "Filter 9 - IMAGING"},
        {20, false, true, true, "Filter 20 - IMAGING"},
        {11, false, false, true, "Unsigned Orders - IMAGING"},  // both boxes empty: unticked
        {19, false, false, true, "Filter 19 - IMAGING"},
        {6, false, false, true, "Recent Activity - IMAGING"},
    };
    for (const TCase& c : cases) {
        // Every case sets its own starting state, since the form is shared and a case can leave
        // the box disabled, as filter 5 does. For cases starting unticked the date boxes are
        // emptied too, because some statuses decide by whether the boxes hold dates.
        form->chkDateRange->SetEnabled(true);
        form->chkDateRange->SetChecked(c.PeriodBefore);
        if (!c.PeriodBefore) {
            form->calFrom->SetText("");
            form->calThru->SetText("");
        }
        ASSERT_TRUE(choose(c.Filter)) << c.Filter;
        EXPECT_EQ(form->FFilter, c.Filter);
        EXPECT_EQ(form->chkDateRange->Checked(), c.Ticked) << c.Filter;
        EXPECT_EQ(form->chkDateRange->Enabled(), c.Enabled) << c.Filter;
        EXPECT_EQ(form->calFrom->Enabled(), c.Ticked) << c.Filter;
        const std::string name = form->lblView->Caption();
        if (c.Ticked) {
            EXPECT_EQ(form->calThru->Text(), "NOW") << c.Filter;
            // Two more characters than the name are compared, so for filter 8 the caption must
            // begin with "Unverified by Nursing - IMAGING (". That proves a period follows the
            // name without fixing its dates.
            EXPECT_EQ(name.substr(0, c.Name.size() + 2), c.Name + " (") << name;
        } else {
            EXPECT_EQ(name, c.Name);
            EXPECT_TRUE(form->calFrom->Text().empty()) << "an unticked period empties the boxes";
        }
    }
    // a status that keeps the period when its boxes hold dates
    form->chkDateRange->SetChecked(true);
    // With both boxes filled, filters 11 and 6 keep the period that they left unticked in the
    // table above. The four-digit years typed here come out with two digits in the caption:
    // 12/01/2026 becomes 12/01/26.
    form->calFrom->SetText("12/01/2026");
    form->calThru->SetText("12/15/2026");
    ASSERT_TRUE(choose(11));
    EXPECT_TRUE(form->chkDateRange->Checked());
    EXPECT_EQ(form->lblView->Caption(), "Unsigned Orders - IMAGING (12/01/26 thru 12/15/26)");
    ASSERT_TRUE(choose(6));
    EXPECT_EQ(form->lblView->Caption(), "Recent Activity - IMAGING (12/01/26 thru 12/15/26)");
}

TEST_F(OrdersView, OKWithAnIncompletePeriodStaysAndCancelLeavesTheViewButForChanged) {
    ShowOrders(AshfordMira);
    TOrderView view;
    view.Filter = 2;
    view.DGroup = 1;
    view.ViewName = "as it was";
    view.InvChrono = true;
    view.ByService = true;
    // Starts out true so that the check after Cancel means something: SelectOrderView has to clear
    // it, and a false value there could not have been left from before.
    view.Changed = true;
    int boxesBefore = 0;
    FCompose = [&](TfrmOrderView& Form) {
        Form.chkDateRange->SetChecked(true);
        Form.calFrom->SetText("");
        // Counted inside the dialog, just before the first OK, so that only the refusals are
        // measured. The empty From date and the unreadable one add one message each, which makes
        // the two expected later.
        boxesBefore = static_cast<int>(FBoxes.size());
        Form.cmdOK->Click();
        EXPECT_FALSE(Form.FChanged) << "the dialog stays open";
        Form.calFrom->SetText("no such date");
        Form.cmdOK->Click();
        EXPECT_FALSE(Form.FChanged);
        // An edit made in the dialog before it is cancelled. The caller's view must still have
        // ByService true afterwards, which shows that the dialog's controls don't write to it
        // directly.
        Form.chkByService->SetChecked(false);
        return ui::mrCancel;
    };
    SelectOrderView(view);
    ASSERT_EQ(static_cast<int>(FBoxes.size()), boxesBefore + 2);
    EXPECT_EQ(FBoxes.back().Caption, "Error in Date Range");
    EXPECT_EQ(FBoxes.back().Text, "To list orders for a specific date range, both From & Thru dates are required.");
    EXPECT_FALSE(view.Changed);
    EXPECT_EQ(view.ViewName, "as it was");
    EXPECT_TRUE(view.ByService);
    EXPECT_EQ(view.TimeFrom, 0);
    EXPECT_EQ(view.Filter, 2);
}

TEST_F(OrdersView, ACustomViewOfOneServiceInAPeriodIsListedAndPictured) {
    ShowOrders(AshfordMira);
    const std::string picture = (std::filesystem::current_path() / "custom-view.png").string();
    // An old picture is removed first, so the size check further down can only pass on one written
    // in this run.
    std::filesystem::remove(picture);
    FCompose = [&](TfrmOrderView& Form) {
        Form.Show();
        // The service and the status are picked by their captions, and the numbers they stand for
        // are checked later in the host's call: LABORATORY sends "2" and All sends "1^0".
        for (ui::TTreeNode* node = Form.treService->Items()->GetFirstNode(); node; node = node->GetNext())
            if (node->Text() == "LABORATORY") Form.treService->SetSelected(node);
        for (ui::TTreeNode* node = Form.trFilters->Items()->GetFirstNode(); node; node = node->GetNext())
            if (node->Text() == "All") Form.trFilters->SetSelected(node);
        Form.chkDateRange->SetChecked(true);
        Form.calFrom->SetText("T-7");
        Form.calThru->SetText("NOW");
        Form.chkByService->SetChecked(false);
        ui::Application->ProcessMessages();  // what is pending is drawn first
        EXPECT_TRUE(ui::test::SaveScreenshot(&Form, picture));
        // The click runs the dialog's own OK handling, with its check of the dates and its taking
        // over of the choices. The value returned next is just the modal result the caller
        // receives.
        Form.cmdOK->Click();
        return ui::mrOk;
    };
    Page().mnuViewCustom->Click();
    EXPECT_GT(std::filesystem::file_size(picture), 3000u);
    const auto sent = Sent("QBWORR AGET");
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back()[1], "1^0");
    EXPECT_EQ(sent.back()[2], "2") << "LABORATORY";
    EXPECT_NE(sent.back()[3], "0") << "from a week back";
    const std::string name = Page().lblOrders->Caption();
    // Finding the text at position 0 is a test of how the name begins. What follows the
    // parenthesis depends on the current date, so it is left out.
    EXPECT_EQ(name.rfind("All Orders - LABORATORY (", 0), 0u) << name;
    EXPECT_EQ((*Page().lstSheets->Items())[0], "C;0^" + name);
    EXPECT_EQ(Page().FDfltSort, 2) << "newest first, not grouped";
    EXPECT_FALSE(Page().FCurrentView->ByService);
    ASSERT_GT(Rows(), 0);
    for (int i = 0; i < Rows(); ++i) EXPECT_EQ(Page().OrderOfItem(i)->DGroupName, "Laboratory");
    EXPECT_LT(RowOf("6019;1"), 0) << "placed 200 days ago";
    // Cancel leaves the list as it is
    const size_t calls = Sent("QBWORR AGET").size();
    FCompose = [](TfrmOrderView&) { return ui::mrCancel; };
    Page().mnuViewCustom->Click();
    EXPECT_EQ(Sent("QBWORR AGET").size(), calls);
    EXPECT_EQ(Page().lblOrders->Caption(), name);
}

TEST_F(OrdersView, AutoDCReleaseCancelledKeepsTheListButClearsTheViewsPeriod) {
    ShowOrders(AshfordMira);
    // Any period other than zero would serve here. What matters is that both ends are found
    // cleared afterwards, although the choice was cancelled and no list was requested.
    Page().FCurrentView->TimeFrom = 3261201;
    Page().FCurrentView->TimeThru = 3261215;
    const int rows = Rows();
    const size_t lists = Sent("QBWORR AGET").size();
    // A hook shared by all instances of the page, standing in for the choice of an event. False
    // means the user cancelled; true means the view was filled in and is to be listed.
    TfrmOrders::SelectEvtReleasedOrders = [](TOrderView&) { return false; };
    Page().EventRealeasedOrder1->Click();
    EXPECT_EQ(Rows(), rows);
    EXPECT_EQ(Page().lstSheets->ItemIndex(), 0);
    EXPECT_EQ(Sent("QBWORR AGET").size(), lists);
    EXPECT_EQ(Page().FCurrentView->TimeFrom, 0);
    EXPECT_EQ(Page().FCurrentView->TimeThru, 0);

    // chosen: the event's released and discontinued orders, no sheet selected
    TfrmOrders::SelectEvtReleasedOrders = [](TOrderView& View) {
        // The hook's view is what the page goes on to use: the name becomes the caption, event
        // number 41 goes to the host as an argument of the released orders call, and ByService
        // false gives sort 2.
        View.ViewName = "Admission to 3 NORTH MEDICINE";
        View.EventDelay.PtEventIFN = 41;
        View.ByService = false;
        return true;
    };
    Page().EventRealeasedOrder1->Click();
    // The hook is static and would reach into later tests if left set. It is cleared before the
    // first ASSERT that follows, so a failing assertion cannot skip the reset.
    TfrmOrders::SelectEvtReleasedOrders = nullptr;
    ASSERT_EQ(Sent("QBWORR RGET").size(), 1u);
    EXPECT_EQ(Sent("QBWORR RGET")[0][5], "41");
    EXPECT_EQ(Page().lstSheets->ItemIndex(), -1);
    EXPECT_EQ(Page().lblOrders->Caption(), "Admission to 3 NORTH MEDICINE");
    EXPECT_EQ(Page().FDfltSort, 2);
    EXPECT_FALSE(Page().FFromDCRelease) << "the next refresh is an ordinary one";
}

TEST_F(OrdersView, DetailsOfTwoInpatientMedicationsDropOnlyTheFirstsPickUpLine) {
    ShowOrders(AshfordMira);
    Highlight({"6004;1", "6005;1"});
    Page().mnuViewDetail->Click();
    ASSERT_EQ(FShown.size(), 2u);
    // in the list's order, newest first
    EXPECT_EQ(FShown[0].Title, "Order Details - 6005;1");
    EXPECT_EQ(FShown[1].Title, "Order Details - 6004;1");
    // The boxes opened in list order, 6005;1 first. After the swap, index 0 is 6004;1 and index 1
    // is 6005;1, matching the order in which they were highlighted; the checks below rely on this.
    std::swap(FShown[0], FShown[1]);
    EXPECT_TRUE(FShown[0].Printable);
    auto has = [](const TShownReport& Report, const std::string& Text) {
        return std::any_of(Report.Lines.begin(), Report.Lines.end(),
                           [&](const std::string& Line) { return Line.find(Text) != std::string::npos; });
    };
    EXPECT_FALSE(has(FShown[0], "Pick Up:")) << "an inpatient picks nothing up";
    const auto& lines = FShown[0].Lines;
    // The administration history is set apart by an empty line, a rule of 74 equals signs, another
    // empty line and then its heading. The rule is located first and its neighbours are checked
    // relative to it.
    auto rule = std::find(lines.begin(), lines.end(), std::string(74, '='));
    ASSERT_NE(rule, lines.end());
    ASSERT_GE(rule - lines.begin(), 1);
    EXPECT_EQ(*(rule - 1), "");
    ASSERT_LT(rule + 2, lines.end());
    EXPECT_EQ(*(rule + 1), "");
    EXPECT_EQ(*(rule + 2), "Administration History:");
    EXPECT_TRUE(has(FShown[0], "HELD  systolic BP 88"));
    EXPECT_TRUE(has(FShown[0], "Ordering Location:      3 NORTH MEDICINE"));
    EXPECT_TRUE(has(FShown[0], "Ordered by:"));
    EXPECT_TRUE(has(FShown[1], "80MG SC  by QUILLER,JONAS"));
    EXPECT_TRUE(has(FShown[1], "ENOXAPARIN INJ 80MG/0.8ML")) << "nothing else went from the second";
    // the first line of a text is never taken, though it holds "PICK UP"
    const size_t second = FShown[1].Lines.size();
    EXPECT_EQ(FHost.DataStore().QueryValue("SELECT COUNT(*) FROM med_admin WHERE order_ien = 6005").value_or(""), "2");
    EXPECT_GT(second, 20u);
    EXPECT_EQ(Highlighted(), std::vector<std::string>{}) << "each order is let go once shown";

    // an outpatient prescription keeps where it is picked up
    FShown.clear();
    Page().mnuViewCurrent->Click();
    Highlight({"6015;1"});
    Page().mnuViewDetail->Click();
    ASSERT_EQ(FShown.size(), 1u);
    EXPECT_TRUE(has(FShown[0], "Pick Up:                MAIL"));
    EXPECT_TRUE(has(FShown[0], "Administration History:")) << "Out. Meds is a medication group";
}

TEST_F(OrdersView, DetailsWithNothingHighlightedAreRefused) {
    ShowOrders(AshfordMira);
    Page().lstOrders->ClearSelection();
    for (ui::TMenuItem* item : {Page().mnuViewDetail, Page().mnuViewResult, Page().popResultsHistory}) {
        // Counted again for each item, so every one of the three must bring up its own single
        // message. None of them may reach the host for details, which the zero count at the end
        // confirms.
        const size_t boxes = FBoxes.size();
        item->Click();
        ASSERT_EQ(FBoxes.size(), boxes + 1) << item->Caption();
        EXPECT_EQ(FBoxes.back().Caption, "No Orders Selected");
        EXPECT_EQ(FBoxes.back().Text, "No orders are highlighted.  Highlight the orders\r\nyou wish to take action on.");
    }
    EXPECT_TRUE(FShown.empty());
    EXPECT_EQ(CountOf("QBQOR DETAIL"), 0u);
}

TEST_F(OrdersView, ADetailCheckThatIsNoNumberEndsTheWalkAndIsShown) {
    ShowOrders(AshfordMira);
    // The host's answer to the medication group check is replaced by text that can't be read as a
    // number. The conversion fails on the first order, before any report box opens, and the
    // message carries the offending text.
    FHost.On("QBWDXZ2 CHKGRP", [](const devserver::Request&) { return devserver::Reply::Text("unit dose"); });
    Highlight({"6004;1", "6005;1"});
    const size_t boxes = FBoxes.size();
    Page().mnuViewDetail->Click();
    EXPECT_TRUE(FShown.empty()) << "the walk ends at the first order";
    ASSERT_EQ(FBoxes.size(), boxes + 1) << "the conversion error is shown";
    EXPECT_NE(FBoxes.back().Text.find("unit dose"), std::string::npos) << FBoxes.back().Text;
    // Orders are let go only once shown, so with the walk cut short both are still highlighted.
    EXPECT_EQ(Highlighted(), (std::vector<std::string>{"6005;1", "6004;1"}));
}

TEST_F(OrdersView, ResultsAndTheirHistoryComeInTheReportBoxUnderTheirTitles) {
    ShowOrders(AshfordMira);
    Highlight({"6008;1"});
    Page().mnuViewResult->Click();
    // Highlighted anew so that the history request doesn't depend on whether showing the results
    // left the order highlighted.
    Highlight({"6008;1"});
    Page().popResultsHistory->Click();
    ASSERT_EQ(FShown.size(), 2u);
    EXPECT_EQ(FShown[0].Title, "Order Results - 6008;1");
    EXPECT_EQ(FShown[1].Title, "Order Results History- 6008;1");
    // Counts lines that contain the text, not occurrences within a line. The same order has one
    // collection in its results and three in its history, which tells the two reports apart by
    // content as well as by title.
    auto count = [](const TShownReport& Report, const std::string& Text) {
        return std::count_if(Report.Lines.begin(), Report.Lines.end(),
                             [&](const std::string& Line) { return Line.find(Text) != std::string::npos; });
    };
    EXPECT_EQ(count(FShown[0], "Collected:"), 1);
    EXPECT_EQ(count(FShown[1], "Collected:"), 3);
    EXPECT_EQ(Sent("QBWOR RESULT HISTORY")[0], (std::vector<std::string>{AshfordMira, "6008;1", "6008;1"}));
    // the popup opens with the three View items
    EXPECT_EQ(Page().popOrder->Items()->Items(0), Page().popOrderDetail);
    EXPECT_EQ(Page().popOrder->Items()->Items(1), Page().popOrderResult);
    EXPECT_EQ(Page().popOrder->Items()->Items(2), Page().popResultsHistory);
}

TEST_F(OrdersView, EachAlertGetsItsViewItsHighlightAndItsFollowUp) {
    ShowOrders(AshfordMira);
    // An alert and what processing it should bring about. Calls lists host calls that must be
    // among those made, in any order; Stands settles separately whether the alert is deleted.
    // Report must be an empty string, never null, when no report is expected, since its first
    // character is read.
    struct TCase {
        int FollowUp;
        const char* Xqaid;
        const char* Name;
        std::vector<std::string> Highlighted;
        std::vector<std::string> Calls;  // besides the view's
        bool Stands;                     // the alert is still on the host afterwards
        const char* Report = "";
    };
    // The cases share one page and one host, and each leaves its changes behind for the next, so
    // their order matters. For follow-ups 48 and 59, the alert whose order is no longer unverified
    // comes before the one that still has an order to show.
    const std::vector<TCase> cases = {
        {6, "QB,100001,6;1216;3261230.1420", "All Services, Flagged", {"6012;1", "6005;1"}, {"QBWORB AUTOUNFLAG ORDERS"}, true},
        {26, "QB,100001,26;1216;3261230.1422", "Imaging, On Hold", {"6025;1"}, {"QBB DELETE ALERT"}, false},
        {26, "QB,100001,26;1216;3261230.1423", "Imaging, Cancelled", {"6026;1"}, {"QBB DELETE ALERT"}, false},
        {42, "QB,100001,42;1216;3261230.1424", "Lab, Cancelled", {"6019;1"}, {"QBB DELETE ALERT"}, false},
        {45, "QB,100001,45;1216;3261230.1425", "All Services, Expiring", {"6005;1"}, {}, true},
        // verified since: not in the view, so deleted (taken first: the host's clean-up after an
        // alert of the same kind takes the alerts whose orders are verified)
        {48, "QB,100001,48;1216;3261230.1427", "Medications, Unverified", {}, {"QBB DELETE ALERT", "QBWORB KILL UNVER MEDS ALERT"},
         false},
        {48, "QB,100001,48;1216;3261230.1426", "Medications, Unverified", {"6006;1"},
         {"QBWDXA VALID", "QBWORB KILL UNVER MEDS ALERT"}, true},
        {59, "QB,100001,59;1216;3261230.1429", "All Services, Unverified", {}, {"QBB DELETE ALERT"}, false},
        {59, "QB,100001,59;1216;3261230.1428", "All Services, Unverified", {"6010;1"},
         {"QBWDXA VALID", "QBWORB KILL UNVER ORDERS ALERT"}, true},
        {33, "QB,100001,33;1216;3261230.1431", "All Services, Orderer-Flagged", {"6011;1"}, {"QBWOR RESULT", "QBB DELETE ALERT"},
         false, "Order Results - 6011;1"},
        {60, "QB,100001,60;1216;3261230.1421", "All Services, Orderable Item Flagged", {"6008;1"},
         {"QBWOR RESULT", "QBB DELETE ALERT"}, false, "Order Results - 6008;1"},
        {50, "QB,100001,50;1216;3261230.1432", "All Services, Recent Activity", {"6009;1"}, {"QBB DELETE ALERT"}, false},
        {74, "QB,100001,74;1216;3261230.1433", "Pharmacy, PKI Issues", {"6028;1"}, {"QBB DELETE ALERT"}, false},
        {73, "QB,100001,73;1212;3261230.1434", "Outpatient Medications", {"6015;1", "6014;1"},
         {"QBB FOLLOW-UP ARRAY", "QBB DELETE ALERT"}, false},
        {99, "QB,100001,99;1216;3261230.1499", "Unsigned Orders - ALL SERVICES", {}, {}, true},
    };
    // Follow-up 99 has no handling of its own, so its alert is added here to show the fallback:
    // the user's own view is listed, nothing is highlighted and the alert stays.
    FHost.DataStore().Execute(
        "INSERT INTO alert (xqaid, dfn, follow_up, message, created_at) VALUES"
        " ('QB,100001,99;1216;3261230.1499', 100001, 99, 'Something new', datetime('now'))");
    FHost.DataStore().Execute("INSERT INTO alert_recipient (xqaid, user_ien) VALUES ('QB,100001,99;1216;3261230.1499', 1201)");
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Xqaid);
        FShown.clear();
        const size_t from = FHost.Calls().size();
        Process(c.FollowUp, c.Xqaid);
        const std::vector<std::string> calls = CallsFrom(from);
        EXPECT_EQ(Page().lblOrders->Caption(), c.Name);
        std::vector<std::string> highlighted = Highlighted(), expected = c.Highlighted;
        std::sort(highlighted.begin(), highlighted.end());
        std::sort(expected.begin(), expected.end());
        // For these follow-ups the whole list is highlighted, so the expected orders are only a
        // sample that must be among them, and the number highlighted must equal the number of
        // rows. For the others the highlight must match exactly.
        if (c.FollowUp == 6 || c.FollowUp == 45 || c.FollowUp == 73) {
            // every listed order is highlighted: the expected ones among them
            for (const std::string& id : expected) EXPECT_TRUE(Page().lstOrders->Selected(RowOf(id))) << id;
            EXPECT_EQ(static_cast<int>(highlighted.size()), Rows());
        } else {
            EXPECT_EQ(highlighted, expected);
        }
        for (const std::string& name : c.Calls) EXPECT_TRUE(Has(calls, name)) << name;
        // An exact count, so an alert deleted twice fails just as one not deleted at all.
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "QBB DELETE ALERT"), c.Stands ? 0 : 1);
        EXPECT_EQ(AlertStands(c.Xqaid), c.Stands);
        if (*c.Report) {
            ASSERT_EQ(FShown.size(), 1u);
            EXPECT_EQ(FShown[0].Title, c.Report);
        } else {
            EXPECT_TRUE(FShown.empty());
        }
        // an alert's view is sorted newest first, not grouped; the unknown alert's is the user's
        EXPECT_EQ(Page().FCurrentView->ByService, c.FollowUp == 99);
    }
}

TEST_F(OrdersView, AnUnsignedOrdersAlertIsFollowedUpUnlessItWentForWantOfOrders) {
    ShowOrders(AshfordMira);
    // Two alerts of the same kind: the first is processed while unsigned orders exist, the second
    // after they have all been signed.
    for (const char* id : {"QB,100001,12;1216;3261230.1501", "QB,100001,12;1216;3261230.1502"}) {
        FHost.DataStore().Execute("INSERT INTO alert (xqaid, dfn, follow_up, message, created_at) VALUES"
                                  " (?1, 100001, 12, 'Order requires electronic signature', datetime('now'))",
                                  {std::string(id)});
        FHost.DataStore().Execute("INSERT INTO alert_recipient (xqaid, user_ien) VALUES (?1, 1201)", {std::string(id)});
    }
    size_t from = FHost.Calls().size();
    Process(12, "QB,100001,12;1216;3261230.1501");
    EXPECT_EQ(Page().lblOrders->Caption(), "All Services, Unsigned");
    EXPECT_NE(std::find(Highlighted().begin(), Highlighted().end(), "6010;1"), Highlighted().end());
    ASSERT_EQ(Sent("QBWORB UNSIG ORDERS FOLLOWUP").size(), 1u);
    EXPECT_EQ(Sent("QBWORB UNSIG ORDERS FOLLOWUP")[0][0], "QB,100001,12;1216;3261230.1501");
    EXPECT_FALSE(Has(CallsFrom(from), "QBB DELETE ALERT"));
    // signed elsewhere meanwhile: nothing to show, the alert goes and is not followed up
    FHost.DataStore().Execute("UPDATE order_entry SET signature = 1 WHERE dfn = 100001");
    FHost.DataStore().Execute("UPDATE order_entry SET status = 'ACTIVE' WHERE dfn = 100001 AND status = 'UNSIGNED'");
    from = FHost.Calls().size();
    Process(12, "QB,100001,12;1216;3261230.1502");
    EXPECT_EQ(Rows(), 0);
    EXPECT_TRUE(Has(CallsFrom(from), "QBB DELETE ALERT"));
    EXPECT_FALSE(AlertStands("QB,100001,12;1216;3261230.1502"));
    // Still one, the call made for the first alert. The second was deleted for want of orders and
    // so got no follow-up.
    EXPECT_EQ(Sent("QBWORB UNSIG ORDERS FOLLOWUP").size(), 1u);
    EXPECT_TRUE(FServerErrorsSeen().empty());
}

TEST_F(OrdersView, TheAlertSortsPeriodsAndTheHeldAlertInAnyCase) {
    ShowOrders(AshfordMira);
    // Follow-up 26 serves both held and cancelled imaging requests, and the message decides which
    // view is shown. Here the word is in lower case and must still lead to the On Hold view.
    FHost.DataStore().Execute("UPDATE alert SET message = 'Imaging request held: CT' WHERE xqaid = 'QB,100001,26;1216;3261230.1422'");
    Process(26, "QB,100001,26;1216;3261230.1422");
    EXPECT_EQ(Page().lblOrders->Caption(), "Imaging, On Hold");
    const auto aget = Sent("QBWORR AGET").back();
    EXPECT_EQ(aget[1], "18^0");
    EXPECT_EQ(aget[2], "3") << "IMAGING, found by its name";
    // the PKI alert looks 30 days back
    Process(74, "QB,100001,74;1216;3261230.1433");
    const auto pki = Sent("QBWORR AGET").back();
    EXPECT_EQ(pki[1], "3^0");
    EXPECT_EQ(pki[2], "4") << "PHARMACY";
    // The day 30 days back is rounded down to drop the time and turned into a whole number before
    // it becomes text; converting the floating value directly would add decimals and never match.
    EXPECT_EQ(pki[3], std::to_string(static_cast<long long>(std::floor(DateTimeToWQDateTime(rtl::Date() - 30)))));
}

TEST_F(OrdersView, AnAlertWhoseViewFailedToLoadStaysOnTheHost) {
    ShowOrders(AshfordMira);
    // Set only after the page has opened, so the first list loads normally and just the alert's
    // own list fails. The fault stays in force until an empty one replaces it.
    devserver::Fault fault;
    fault.ErrorText = "the order index is being rebuilt";
    FHost.SetFault("QBWORR AGET", fault);
    const size_t from = FHost.Calls().size();
    // Read before the walk begins, because the wait below looks for a further display. The list
    // itself gives nothing to wait for, as a failed load leaves it empty.
    const int displays = Page().DisplayCount;
    Notifications->Clear();
    Notifications->Add(AshfordMira, 26, "ASHFORD,MIRA J:Imaging request HELD^QB,100001,26;1216;3261230.1422");
    // the main window's alert walk shows the page for the alert
    FFrame->mnuFileNextClick(nullptr);
    ASSERT_TRUE(ui::test::WaitFor([&] { return Page().DisplayCount > displays; }));
    EXPECT_EQ(Page().CallingContext(), CC_NOTIFICATION);
    FHost.SetFault("QBWORR AGET", devserver::Fault{});
    EXPECT_TRUE(Has(CallsFrom(from), "QBWORR AGET"));
    EXPECT_FALSE(Has(CallsFrom(from), "QBB DELETE ALERT"));
    EXPECT_TRUE(AlertStands("QB,100001,26;1216;3261230.1422"));
    EXPECT_EQ(Rows(), 0);
    EXPECT_TRUE(std::any_of(FBoxes.begin(), FBoxes.end(), [](const ui::TMessageBoxRequest& Box) {
        return Box.Text.find("the order index is being rebuilt") != std::string::npos;
    })) << "the user saw the server's error";

    // with the host answering again, the same alert is shown and, being followed up, goes
    Notifications->Clear();
    // The alert is put in the list again, as Clear has just emptied it. The wait is for the
    // alert's row to leave the host, which shows that this time the follow-up ran through to the
    // deletion.
    Notifications->Add(AshfordMira, 26, "ASHFORD,MIRA J:Imaging request HELD^QB,100001,26;1216;3261230.1422");
    FFrame->mnuFileNextClick(nullptr);
    ASSERT_TRUE(ui::test::WaitFor([&] { return !AlertStands("QB,100001,26;1216;3261230.1422"); }));
    EXPECT_EQ(Page().lblOrders->Caption(), "Imaging, On Hold");
    EXPECT_EQ(Highlighted(), std::vector<std::string>{"6025;1"});
}

TEST_F(OrdersView, AnOutpatientMedicationsAlertWithoutDataShowsTheActiveOrders) {
    ShowOrders(JessupWilhelmina);
    const size_t from = FHost.Calls().size();
    // The alert is set up by hand because Process puts the other patient's name into the entry. No
    // row for it is added here, and the page falls back to the active orders without asking for
    // the follow-up data.
    Notifications->Clear();
    Notifications->Add(JessupWilhelmina, 73, "JESSUP,WILHELMINA:Outpatient medications need review^QB,100013,73;1212;3261230.1435");
    Notifications->Next();
    Page().ProcessNotifications();
    EXPECT_EQ(Page().lblOrders->Caption(), "Active Orders (includes Pending & Recent Activity) - ALL SERVICES");
    EXPECT_EQ(Sent("QBWORR AGET").back()[1], "2^0");
    EXPECT_FALSE(Has(CallsFrom(from), "QBB FOLLOW-UP ARRAY"));
    EXPECT_TRUE(AlertStands("QB,100013,73;1212;3261230.1435"));
    // a teratogenic order comes in its own list, and the alert goes once shown
    Notifications->Clear();
    Notifications->Add(JessupWilhelmina, 79, "JESSUP,WILHELMINA:Teratogenic medication^QB,100013,79;1212;3261230.1437");
    Notifications->Next();
    Page().ProcessNotifications();
    EXPECT_EQ(Page().lblOrders->Caption(), "Teratogenic Orders - SINGLE SERVICE");
    EXPECT_EQ(Highlighted(), std::vector<std::string>{"6027;1"});
    EXPECT_FALSE(AlertStands("QB,100013,79;1212;3261230.1437"));
    // The flag for showing an alert's orders must be down again once they have been shown, so that
    // it does not carry over to later displays.
    EXPECT_FALSE(Notifications->IndOrderDisplay());
}

}  // namespace zelt::test
