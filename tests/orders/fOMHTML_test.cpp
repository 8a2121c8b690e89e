// HTML ordering on the real web engine against the in-process host and its page server: the
// marked and unmarked pages, Back bringing the ticks back, word-processing lines, the 245 cut for
// display only, Cancel, another origin refused, and no password shown or logged.
#include <gtest/gtest.h>

#include "OrderMenusFixture.h"
#include "foundation/uConst.h"
#include "orders/fOMHTML.h"
#include "orders/fOMSet.h"
#include "orders/uOrderMenus.h"
#include "orders/uOrders.h"
#include "platform/ui/StdCtrls.h"
#include "platform/web/WebPageScript.h"
#include "platform/web/WebView.h"
#include "support/ui/UiTestSupport.h"

namespace zelt::test {

namespace {

bool EndsWith(const std::string& S, const std::string& End) {
    return S.size() >= End.size() && S.compare(S.size() - End.size(), End.size(), End) == 0;
}

class HtmlOrdering : public OrderMenusTest {
protected:
    HtmlOrdering() { FHost.DataStore().LoadFixture("demo_orderhtml"); }
    ~HtmlOrdering() override { delete uOrderHTML; }

    // Waits until the window shows that page, loaded.
    static bool ShowsPage(TfrmOMHTML& Form, const std::string& Page, int Ms = 60000) {
        // a web engine starting on a busy machine takes its time
        return ui::test::WaitFor(
            [&] { return EndsWith(Form.CurrentURL(), Page) && !Form.webView->Busy() && Form.CurrentIndex() >= 0; },
            Ms);
    }
    static std::string Script(TfrmOMHTML& Form, const std::string& S) {
        return ui::test::RunPageScript(Form.webView, S);
    }
    // As the user clicks a link: the page goes on while the test waits for what follows.
    static void Click(TfrmOMHTML& Form, const std::string& LinkId) {
        ui::test::StartPageScript(Form.webView, "document.getElementById('" + LinkId + "').click()");
    }
    // A click on a link. Every link the page follows is refused and done again by the view, and the
    // engine now and then drops a script sent just after such a refusal, so the link is clicked
    // again, as a user would, while the page it leads to has not come and nothing is loading.
    static bool ClickUntilShown(TfrmOMHTML& Form, const std::string& LinkId, const std::string& Page) {
        for (int tried = 0; tried < 6; ++tried) {
            Click(Form, LinkId);
            if (ShowsPage(Form, Page, 10000)) return true;
            if (Form.webView->Busy()) return ShowsPage(Form, Page);
        }
        return false;
    }
    // The value of an element by id: "checked" or "" for boxes, the value otherwise.
    static std::string Field(TfrmOMHTML& Form, const std::string& Id) {
        return Script(Form, "(function(){var e=document.getElementById('" + Id +
                                "'); return (e.type==='checkbox'||e.type==='radio') ? (e.checked?'checked':'') :"
                                " e.value;})()");
    }
    // The (subscript=value) entries of the last call of that name.
    Lines LastList(const std::string& Name) const {
        const std::vector<Lines> calls = Sent(Name);
        if (calls.empty() || calls.back().empty()) return {};
        Lines out;
        const std::string& list = calls.back()[0];
        size_t start = 0;
        for (;;) {
            const size_t bar = list.find('|', start);
            out.push_back(list.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
            if (bar == std::string::npos) break;
            start = bar + 1;
        }
        return out;
    }
    void FillFirstPage(TfrmOMHTML& Form) {
        Script(Form, "document.getElementById('TURN').checked = true;"
                     "document.getElementById('AMBULATE').checked = true;"
                     "var s = document.getElementById('PRECAUTION'); s.options[0].selected = true;"
                     "s.options[2].selected = true;"
                     "document.getElementById('INSTRUCT').value = 'Check the skin\\nat each turn'; ''");
    }
};

}  // namespace

TEST_F(HtmlOrdering, PagesKeepTheirTicksGoingBackAndOKOrdersWhatWasChosen) {
    bool sawBack = false;
    std::string shown;
    ui::TModalHandlerScope modal([&](ui::TCustomForm& F) {
        auto& form = dynamic_cast<TfrmOMHTML&>(F);
        EXPECT_EQ(form.Caption(), "HTML Ordering");
        if (!ShowsPage(form, "admission-1.html")) return ui::mrCancel;
        EXPECT_FALSE(form.btnBack->Enabled());
        FillFirstPage(form);
        if (!ClickUntilShown(form, "next", "admission-2.html")) return ui::mrCancel;
        EXPECT_TRUE(form.btnBack->Enabled());
        Script(form, "document.getElementById('VITALS').checked = true;"
                     "document.getElementById('PULSE').value = '50';"
                     "document.getElementById('WITNESS').value = 'hunter2'; ''");
        form.btnBack->Click();
        if (!ShowsPage(form, "admission-1.html")) return ui::mrCancel;
        sawBack = true;
        // the page came back as the user left it
        EXPECT_EQ(Field(form, "TURN"), "checked");
        EXPECT_EQ(Field(form, "WOUND"), "");
        EXPECT_EQ(Field(form, "AMBULATE"), "checked");
        EXPECT_EQ(Field(form, "BEDREST"), "");
        EXPECT_EQ(Script(form, "(function(){var o=document.getElementById('PRECAUTION').options;"
                               "return ''+o[0].selected+o[1].selected+o[2].selected;})()"),
                  "truefalsetrue");
        EXPECT_EQ(Field(form, "INSTRUCT"), "Check the skin\nat each turn");
        EXPECT_EQ(form.PageCount(), 2);
        EXPECT_EQ(form.History().Count(), 1);
        // and forward again: the second page's ticks and text, but not its password
        if (!ClickUntilShown(form, "next", "admission-2.html")) return ui::mrCancel;
        EXPECT_EQ(Field(form, "VITALS"), "checked");
        EXPECT_EQ(Field(form, "PULSE"), "50");
        EXPECT_EQ(Field(form, "WITNESS"), "");
        Script(form, "document.getElementById('WITNESS').value = 'hunter2'; ''");
        FBoxes.clear();
        form.btnShow->Click();
        shown = FBoxes.empty() ? "" : FBoxes.back();
        form.btnOK->Click();
        return ui::mrOk;
    });
    EXPECT_TRUE(ActivateOrderHTML("630", CurrentRelease(), FOwner.get(), 7));
    ASSERT_TRUE(sawBack);
    EXPECT_EQ(shown, "Current Selections: Turn every 2 hours\r\nActivity: ambulate as tolerated\r\nFall precautions\r\n"
                     "Aspiration precautions\r\nInstructions: Check the skin\r\nat each turn\r\n"
                     "Vital signs every 4 hours\r\nCall the physician if the pulse is below: 50");
    // the display list never had the password; the order set's list has it, and the log hides it
    for (const std::string& entry : LastList("QBWDHTM NV2DNM")) EXPECT_EQ(entry.find("WITNESS"), std::string::npos);
    EXPECT_EQ(LastList("QBWDHTM NV2SET"),
              (Lines{"1=SOURCE\tADMIT", "2=TURN\t1", "3=AMBULATE\t1", "4=PRECAUTION\tFALL",
                     "5=PRECAUTION\tAspiration precautions", "\"WP\",6=INSTRUCT\tNMVAL(\"WP\",6)",
                     "\"WP\",6,1,0=Check the skin", "\"WP\",6,2,0=at each turn", "7=VITALS\t1", "8=PULSE\t50",
                     "9=WITNESS\t<hidden>"}));
    for (const devserver::CallRecord& call : FHost.Calls())
        for (const devserver::Param& param : call.Params) {
            EXPECT_EQ(param.Value.find("hunter2"), std::string::npos) << call.Name;
            for (const auto& entry : param.List) EXPECT_EQ(entry.second.find("hunter2"), std::string::npos) << call.Name;
        }
    // the host's items run as a set, each once
    EXPECT_EQ(SetLines(), (Lines{"Turn every 2 hours", "Patient Care", "Fall precautions", "Text Only Order",
                                 "Nursing Assessment"}));
    EXPECT_EQ(uOrderHTML, nullptr);
}

TEST_F(HtmlOrdering, APageThatCannotBeReadLeavesThePageBeforeItsTicks) {
    bool sawError = false;
    ui::TModalHandlerScope modal([&](ui::TCustomForm& F) {
        auto& form = dynamic_cast<TfrmOMHTML&>(F);
        if (!ShowsPage(form, "admission-1.html")) return ui::mrCancel;
        if (!ClickUntilShown(form, "next", "admission-2.html")) return ui::mrCancel;
        Script(form, "document.getElementById('VITALS').checked = true;"
                     "document.getElementById('PULSE').value = '50'; ''");
        // a page the host does not have: the engine shows its own error in its place
        std::string missing = form.CurrentURL();
        missing.replace(missing.rfind('/') + 1, std::string::npos, "admission-missing.html");
        form.webView->Navigate(missing);
        if (!ui::test::WaitFor([&] { return !form.webView->Busy() && !form.webView->HasDocument(); }, 60000))
            return ui::mrCancel;
        sawError = true;
        // leaving the error page reads nothing, and so takes nothing from the second page
        form.btnBack->Click();
        if (!ShowsPage(form, "admission-1.html")) return ui::mrCancel;
        form.btnOK->Click();
        return ui::mrOk;
    });
    EXPECT_TRUE(ActivateOrderHTML("630", CurrentRelease(), FOwner.get(), 7));
    ASSERT_TRUE(sawError);
    EXPECT_EQ(LastList("QBWDHTM NV2SET"),
              (Lines{"1=SOURCE\tADMIT", "2=INSTRUCT\t", "3=VITALS\t1", "4=PULSE\t50", "5=WITNESS\t<hidden>"}));
}

TEST_F(HtmlOrdering, APageWithoutTheMarkerAddsNothingAndAnotherOriginIsRefused) {
    ui::TModalHandlerScope modal([&](ui::TCustomForm& F) {
        auto& form = dynamic_cast<TfrmOMHTML&>(F);
        if (!ShowsPage(form, "admission-1.html")) return ui::mrCancel;
        Script(form, "document.getElementById('WOUND').checked = true; ''");
        Click(form, "away");
        RunMessages();
        if (!ClickUntilShown(form, "about", "admission-about.html")) return ui::mrCancel;
        EXPECT_EQ(form.History().Count(), 2) << "the other site's page never came";
        Script(form, "document.getElementById('ABOUTTICK').checked = true;"
                     "document.getElementById('ABOUTNOTE').value = 'seen'; ''");
        form.btnOK->Click();
        return ui::mrOk;
    });
    EXPECT_TRUE(ActivateOrderHTML("630", CurrentRelease(), FOwner.get(), 7));
    // the about page's tick and note are not there; an empty text area still sends its name
    EXPECT_EQ(LastList("QBWDHTM NV2SET"), (Lines{"1=SOURCE\tADMIT", "2=WOUND\t1", "3=INSTRUCT\t"}));
    EXPECT_EQ(SetLines(), (Lines{"Wound care daily"}));
}

TEST_F(HtmlOrdering, CancelOrdersNothingAndTheOwnerIsToldAtCloseAndAtTheEnd) {
    ui::TModalHandlerScope modal([&](ui::TCustomForm& F) {
        auto& form = dynamic_cast<TfrmOMHTML&>(F);
        if (!ShowsPage(form, "admission-1.html")) return ui::mrCancel;
        FillFirstPage(form);
        form.btnCancel->Click();
        return ui::mrCancel;
    });
    EXPECT_FALSE(ActivateOrderHTML("630", CurrentRelease(), FOwner.get(), 7));
    RunMessages();
    EXPECT_EQ(CountOf("QBWDHTM NV2SET"), 0u);
    EXPECT_EQ(uOrderSet, nullptr);
    EXPECT_EQ(uOrderHTML, nullptr);
    EXPECT_EQ(FOwnerTold, (std::vector<int>{7, 0}));
}

TEST_F(HtmlOrdering, ADisabledDialogSaysWhyAndOpensNothing) {
    FHost.DataStore().Execute("INSERT INTO order_item_disabled (item_ien, message) VALUES (630, 'Not on this ward.')");
    bool opened = false;
    ui::TModalHandlerScope modal([&](ui::TCustomForm&) {
        opened = true;
        return ui::mrCancel;
    });
    EXPECT_FALSE(ActivateOrderHTML("630", CurrentRelease(), FOwner.get(), 7));
    EXPECT_FALSE(opened);
    EXPECT_EQ(FBoxes, (Lines{"Item Disabled: Not on this ward."}));
}

TEST_F(HtmlOrdering, AMenuActionOfForm1200ShowsTheDialogsPagesAndRunsWhatWasChosen) {
    std::vector<std::string> after;
    ui::TModalHandlerScope modal([&](ui::TCustomForm& F) {
        auto* html = dynamic_cast<TfrmOMHTML*>(&F);
        // the quick order's own window comes after
        if (!html) {
            after.push_back(F.Caption());
            return ui::mrCancel;
        }
        auto& form = *html;
        EXPECT_EQ(form.OrderDialog(), 631);
        if (!ShowsPage(form, "admission-1.html")) return ui::mrCancel;
        Script(form, "document.getElementById('WEIGHT').checked = true; ''");
        form.btnOK->Click();
        return ui::mrOk;
    });
    EXPECT_TRUE(ActivateAction("631", FOwner.get(), 9));
    EXPECT_EQ(uOrderAction, nullptr);
    EXPECT_EQ(LastList("QBWDHTM NV2SET"), (Lines{"1=SOURCE\tADMIT", "2=WEIGHT\t1", "3=INSTRUCT\t"}));
    EXPECT_EQ(ItemsResolved(), (Lines{"504"}));
    // the quick order of the choice is shown to be confirmed, as a set shows it
    EXPECT_EQ(after, (Lines{"New Order"}));
}

TEST_F(HtmlOrdering, TheDisplayListIsCutAt245ButTheOrderSetGetsTheWholeLine) {
    const std::string line = "PULSE\t" + std::string(300, '9');
    rtl::TStringList src, dest;
    src.Add(line);
    NameValueToViewList(src, dest);
    EXPECT_EQ(LastList("QBWDHTM NV2DNM"), (Lines{"1=" + line.substr(0, 245)}));
    NameValueToOrderSet(src, dest);
    EXPECT_EQ(LastList("QBWDHTM NV2SET"), (Lines{"1=" + line}));
    EXPECT_EQ(GetURLforDialog(999), "about:URL not found");
    EXPECT_TRUE(EndsWith(GetURLforDialog(630), "/admission-1.html"));
    EXPECT_EQ(GetURLforDialog(630).rfind("http://127.0.0.1:", 0), 0u);
}

}  // namespace zelt::test
