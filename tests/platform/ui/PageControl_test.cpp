// Tab and page controls: changes by code fire nothing, the user's ask OnChanging and fire
// OnChange; hidden tabs, page order and the page shown.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <QImage>
#include <QWidget>

#include "platform/ui/Forms.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/QtBridge.h"
#include "platform/ui/StdCtrls.h"
#include "support/ui/UiTestSupport.h"

using namespace ui;

namespace {

using TLog = std::vector<std::string>;

// Sets up a shown form with a page control of three pages and records its two change events in a
// log, which the page tests compare with what code, clicks and keys should cause. OnChanging runs
// while the old page is still active and answers with Allow, and OnChange runs once the new page
// is active, so an accepted click leaves a "changing from" and a "change to" entry. The handlers
// are attached after the pages are added, so the log holds nothing from building them. The tab
// control tests make their own forms and logs instead. The last test checks drawing, by reading
// pixels from a picture of the widget.
struct TPagesFixture {
    std::unique_ptr<TForm> Form = rtl::CreateUnique<TForm>(nullptr);
    TPageControl* Pages = nullptr;
    std::vector<TTabSheet*> Sheets;
    TLog Log;
    bool Allow = true;
    TPagesFixture() {
        Form->SetClientSize(400, 300);
        Pages = rtl::Create<TPageControl>(Form.get());
        Pages->SetParent(Form.get());
        Pages->SetBounds(10, 10, 300, 200);
        // The form owns the sheets, while SetPageControl places them in the control. They join in
        // this order, so Sheets[i] starts out as page i.
        for (const char* caption : {"Notes", "Orders", "Labs"}) {
            auto* sheet = rtl::Create<TTabSheet>(Form.get());
            sheet->SetCaption(caption);
            sheet->SetPageControl(Pages);
            Sheets.push_back(sheet);
        }
        Pages->OnChanging = [this](TObject*, bool& AllowChange) {
            Log.push_back("changing from " + Pages->ActivePage()->Caption());
            AllowChange = Allow;
        };
        Pages->OnChange = [this](TObject*) { Log.push_back("change to " + Pages->ActivePage()->Caption()); };
        Form->Show();
    }
    // Index counts visible tabs, not pages, so the two differ once a tab is hidden. The click goes
    // to the middle of the tab.
    void ClickTab(int Index) {
        TRect r = Pages->TabRect(Index);
        test::ClickMouse(Pages, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    }
};

}  // namespace

TEST(PageControl, TheFirstPageShowsAndCodeChangesFireNothing) {
    TPagesFixture f;
    EXPECT_EQ(f.Pages->PageCount(), 3);
    EXPECT_EQ(f.Pages->ActivePage(), f.Sheets[0]);
    EXPECT_TRUE(f.Sheets[0]->Visible());
    EXPECT_FALSE(f.Sheets[1]->Visible());
    // Changing by index and by page are both tried, and neither may ask or report; the log is
    // checked once at the end.
    f.Pages->SetActivePageIndex(2);
    EXPECT_EQ(f.Pages->ActivePage(), f.Sheets[2]);
    EXPECT_TRUE(f.Sheets[2]->Visible());
    EXPECT_FALSE(f.Sheets[0]->Visible());
    f.Pages->SetActivePage(f.Sheets[1]);
    EXPECT_EQ(f.Pages->ActivePageIndex(), 1);
    EXPECT_TRUE(f.Log.empty());
}

TEST(PageControl, APageFillsTheAreaBelowTheTabs) {
    TPagesFixture f;
    TRect display = f.Pages->DisplayRect();
    EXPECT_EQ(f.Sheets[0]->BoundsRect(), display);
    // The page area starts below the tab strip, so a page cannot cover the tabs.
    EXPECT_GT(display.Top, f.Pages->TabRect(0).Bottom);
    f.Pages->SetBounds(10, 10, 350, 250);
    // The page must follow the control's new size without being told.
    EXPECT_EQ(f.Sheets[0]->Width(), f.Pages->DisplayRect().Width());
}

TEST(PageControl, AClickOnATabAsksOnChangingThenFiresOnChange) {
    TPagesFixture f;
    f.ClickTab(1);
    EXPECT_EQ(f.Log, (TLog{"changing from Notes", "change to Orders"}));
    f.Log.clear();
    f.ClickTab(1);  // the tab already chosen
    EXPECT_TRUE(f.Log.empty());
}

TEST(PageControl, OnChangingCanRefuse) {
    TPagesFixture f;
    f.Allow = false;
    f.ClickTab(2);
    // Moving on by SelectNextPage asks OnChanging just as a click does, hence two "changing"
    // entries and no "change" entry.
    f.Pages->SelectNextPage(true);
    EXPECT_EQ(f.Log, (TLog{"changing from Notes", "changing from Notes"}));
    EXPECT_EQ(f.Pages->ActivePage(), f.Sheets[0]);
    EXPECT_FALSE(f.Sheets[2]->Visible());
}

TEST(PageControl, HiddenTabsAreSkippedAndHidingTheActiveOneMovesOn) {
    TPagesFixture f;
    f.Sheets[1]->SetTabVisible(false);
    EXPECT_EQ(f.Sheets[1]->TabIndex(), -1);
    // Tab indexes skip hidden tabs while page indexes do not: with page 1 hidden, page 2 is tab 1.
    EXPECT_EQ(f.Sheets[2]->TabIndex(), 1);
    EXPECT_EQ(f.Sheets[2]->PageIndex(), 2);
    f.Pages->SelectNextPage(true);
    EXPECT_EQ(f.Pages->ActivePage(), f.Sheets[2]);
    f.Pages->SelectNextPage(true);  // wraps round past the hidden one
    EXPECT_EQ(f.Pages->ActivePage(), f.Sheets[0]);
    f.Sheets[0]->SetTabVisible(false);
    // Page 1 is still hidden, so page 2 is the one page left to move to.
    EXPECT_EQ(f.Pages->ActivePage(), f.Sheets[2]);
    EXPECT_FALSE(f.Sheets[0]->Visible());
    // With hidden tabs skipped, the search wraps round to the page it started from, as no other is
    // visible.
    EXPECT_EQ(f.Pages->FindNextPage(f.Sheets[2], true, true), f.Sheets[2]);
    // Going backward with hidden pages counted, the page before 2 is 1, although its tab is
    // hidden.
    EXPECT_EQ(f.Pages->FindNextPage(f.Sheets[2], false, false), f.Sheets[1]);
}

TEST(PageControl, PagesMoveAndLeave) {
    TPagesFixture f;
    // The order is now Labs, Notes, Orders, and Notes stays active at index 1.
    f.Sheets[2]->SetPageIndex(0);
    EXPECT_EQ(f.Pages->Pages(0), f.Sheets[2]);
    EXPECT_EQ(f.Sheets[0]->PageIndex(), 1);
    f.Sheets[0]->SetPageControl(nullptr);  // the active page leaves: the next one shows
    EXPECT_EQ(f.Pages->PageCount(), 2);
    EXPECT_EQ(f.Pages->ActivePage(), f.Sheets[1]);
    // With Notes gone, Orders is active and last, so freeing it makes Labs active. The pointer in
    // Sheets[1] must not be used after this.
    FreeComponent(f.Sheets[1]);
    EXPECT_EQ(f.Pages->ActivePage(), f.Sheets[2]);
    // One page is left, so index 0 is the last valid one.
    EXPECT_THROW(f.Pages->Pages(1), rtl::EListError);
    // Sheets[0] still exists but has left the control, so it cannot be made active there.
    EXPECT_THROW(f.Pages->SetActivePage(f.Sheets[0]), rtl::EInvalidOperation);
    EXPECT_TRUE(f.Log.empty());
}

TEST(PageControl, CtrlTabTurnsThePagesWhileTheFocusIsInside) {
    TPagesFixture f;
    auto* edit = rtl::Create<TEdit>(f.Form.get());
    edit->SetParent(f.Sheets[0]);
    auto* outside = rtl::Create<TEdit>(f.Form.get());
    outside->SetParent(f.Form.get());
    // The page control ends at 10 + 200 = 210, so this edit lies clear of it.
    outside->SetTop(250);
    edit->SetFocus();
    test::PressKey(edit, VK_TAB, ssCtrl, "");
    EXPECT_EQ(f.Pages->ActivePage(), f.Sheets[1]);
    // Here the tabs themselves have the focus, where the step before had it on an edit inside a
    // page.
    f.Pages->SetFocus();
    test::PressKey(f.Pages, VK_TAB, ssCtrl | ssShift, "");
    EXPECT_EQ(f.Pages->ActivePage(), f.Sheets[0]);
    outside->SetFocus();
    // From outside the control the same key must leave the page alone, so it adds no entry to the
    // log.
    test::PressKey(outside, VK_TAB, ssCtrl, "");
    EXPECT_EQ(f.Pages->ActivePage(), f.Sheets[0]);
    EXPECT_EQ(f.Log, (TLog{"changing from Notes", "change to Orders", "changing from Orders", "change to Notes"}));
}

TEST(PageControl, ArrowKeysOnTheFocusedTabsChangePages) {
    TPagesFixture f;
    f.Pages->SetFocus();
    test::PressKey(f.Pages, VK_RIGHT);
    test::PressKey(f.Pages, VK_END);
    test::PressKey(f.Pages, VK_RIGHT);  // no tab past the last
    EXPECT_EQ(f.Pages->ActivePage(), f.Sheets[2]);
    // Right goes from 0 to 1 and End from 1 to 2, with two entries for each change; the last Right
    // asks nothing.
    EXPECT_EQ(f.Log.size(), 4u);
}

TEST(TabControl, TabIndexByCodeFiresNothingAndKeepsWithinTheTabs) {
    auto form = rtl::CreateUnique<TForm>(nullptr);
    auto* tabs = rtl::Create<TTabControl>(form.get());
    tabs->SetParent(form.get());
    TLog log;
    tabs->OnChange = [&](TObject*) { log.push_back("change"); };
    tabs->OnChanging = [&](TObject*, bool&) { log.push_back("changing"); };
    EXPECT_EQ(tabs->TabIndex(), -1);
    tabs->Tabs()->Add("Active");
    EXPECT_EQ(tabs->TabIndex(), 0) << "the first tab is chosen";
    tabs->Tabs()->Add("Pending");
    tabs->Tabs()->Add("All");
    struct Case {
        int Set, Want;
    };
    // An index outside the three tabs clears the choice instead of being clamped: 5 gives -1, not
    // 2. Choosing 1 in between makes the last case start from a chosen tab.
    for (const Case& c : {Case{2, 2}, Case{5, -1}, Case{1, 1}, Case{-3, -1}}) {
        tabs->SetTabIndex(c.Set);
        EXPECT_EQ(tabs->TabIndex(), c.Want) << c.Set;
    }
    tabs->SetTabIndex(2);
    // Deleting the chosen tab leaves none chosen; the choice does not pass to a neighbour.
    tabs->Tabs()->Delete(2);
    EXPECT_EQ(tabs->TabIndex(), -1) << "the chosen tab went";
    EXPECT_TRUE(log.empty());
}

TEST(TabControl, TheUsersClickAsksAndMayBeRefused) {
    auto form = rtl::CreateUnique<TForm>(nullptr);
    form->SetClientSize(300, 200);
    auto* tabs = rtl::Create<TTabControl>(form.get());
    tabs->SetParent(form.get());
    tabs->SetTabWidth(60);
    for (const char* t : {"One", "Two", "Three"}) tabs->Tabs()->Add(t);
    EXPECT_EQ(tabs->TabRect(1).Left, tabs->TabRect(0).Right);
    EXPECT_EQ(tabs->TabRect(2).Width(), 60);
    // Captured by reference, so changing it between the clicks changes the handler's answer.
    bool allow = false;
    TLog log;
    tabs->OnChanging = [&](TObject*, bool& AllowChange) {
        log.push_back("changing " + std::to_string(tabs->TabIndex()));
        AllowChange = allow;
    };
    tabs->OnChange = [&](TObject*) { log.push_back("change " + std::to_string(tabs->TabIndex())); };
    form->Show();
    TRect r = tabs->TabRect(2);
    test::ClickMouse(tabs, r.Left + 5, r.Top + 3);
    allow = true;
    test::ClickMouse(tabs, r.Left + 5, r.Top + 3);
    // The refused click leaves tab 0 chosen, so the second click again logs "changing 0" before
    // the change to 2.
    EXPECT_EQ(log, (TLog{"changing 0", "changing 0", "change 2"}));
    EXPECT_EQ(tabs->IndexOfTabAt(r.Left + 5, r.Top + 3), 2);
    // Three tabs of 60 take up 180 pixels, so 250 is past the last one.
    EXPECT_EQ(tabs->IndexOfTabAt(250, r.Top + 3), -1);
}

// An owner-drawn control draws each tab's frame and leaves its inside to OnDrawTab, with the
// tab's place and whether it is the current one; without OwnerDraw the handler is not asked.
TEST(PageControl, AnOwnerDrawnControlLeavesEachTabsInsideToOnDrawTab) {
    TPagesFixture f;
    f.Pages->SetActivePageIndex(1);
    struct TCall {
        int Tab;
        TRect Rect;
        bool Active;
    };
    std::vector<TCall> calls;
    f.Pages->OnDrawTab = [&](TCustomTabControl* Control, int TabIndex, const TRect& R, bool Active) {
        EXPECT_EQ(Control, f.Pages);
        calls.push_back({TabIndex, R, Active});
        Control->Canvas()->Brush()->SetColor(Active ? clRed : clBlue);
        Control->Canvas()->FillRect(R);
    };
    // the colour at the middle of a tab
    auto middle = [&](int Tab) {
        // Grabbing the widget renders it, and that is what makes the control call OnDrawTab.
        const QImage image = WidgetOf(f.Pages)->grab().toImage();
        const TRect r = f.Pages->TabRect(Tab);
        return image.pixelColor((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    };
    EXPECT_NE(middle(1), QColor(Qt::red)) << "not owner-drawn yet";
    EXPECT_TRUE(calls.empty());

    f.Pages->SetOwnerDraw(true);
    EXPECT_EQ(middle(1), QColor(Qt::red));
    ASSERT_FALSE(calls.empty());
    for (int tab = 0; tab < 3; ++tab) {
        SCOPED_TRACE(tab);
        // The control may paint more than once, so the search runs from the end to find the latest
        // call for this tab.
        auto call = std::find_if(calls.rbegin(), calls.rend(), [&](const TCall& c) { return c.Tab == tab; });
        ASSERT_NE(call, calls.rend());
        EXPECT_EQ(call->Active, tab == 1);
        TRect outer = f.Pages->TabRect(tab);
        // The current tab is drawn 2 pixels larger on each side than TabRect says. After the
        // 1-pixel frame is taken off, its inside still reaches 1 pixel beyond TabRect.
        if (tab == 1) InflateRect(outer, 2, 2);
        // inside the frame, which the control drew
        EXPECT_EQ(call->Rect, Rect(outer.Left + 1, outer.Top + 1, outer.Right - 1, outer.Bottom - 1));
        EXPECT_EQ(middle(tab), QColor(tab == 1 ? Qt::red : Qt::blue));
    }
}
