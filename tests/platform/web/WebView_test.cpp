// The web view on the real engine: pages of the allowed origin only, no page scripts, the walk of
// a form's elements and their restoring, the veto before a page is left.
#include <gtest/gtest.h>

#include <memory>

#include "devserver/server/PageServer.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "platform/web/WebView.h"
#include "support/ui/UiTestSupport.h"
#include "platform/web/WebPageScript.h"

namespace {

using ui::TWebElement;

// A web engine starting on a machine busy with the parallel X runs once took over 20 s.
constexpr int PageMs = 60000;

// The form's picture and its link "away" name the other server's page.
devserver::PageServer::Pages TestPages(const std::string& Elsewhere) {
    // The view is expected to list ten elements of this page: the meta, six controls, two options
    // and the textarea between them and the links. The title, script, picture and links are not
    // listed. The script changes the title, so a title still reading "Form" shows that it did not
    // run.
    std::string form = R"(<html><head><meta name="Marker" content="Yes"><title>Form</title>
<script>document.title = 'scripted';</script></head><body>
<input type="checkbox" name="A" id="A" checked><input type="radio" name="R" value="X" id="RX">
<input type="radio" name="R" value="Y" id="RY" checked>
<input type="text" name="T" value="it's &quot;quoted&quot;"><input type="hidden" name="H" value="h">
<select name="S" multiple><option value="1" selected>One</option><option>Two</option></select>
<textarea name="W">line 1
line 2</textarea>
<img src="ELSEWHERE" id="img">
<a id="next" href="second.html">next</a> <a id="away" href="ELSEWHERE">away</a>
</body></html>)";
    // The 9 is the length of the placeholder, which stands in the picture and in the link. The
    // search starts from the beginning each time, so an address that held the placeholder itself
    // would keep the loop from ending.
    for (size_t at; (at = form.find("ELSEWHERE")) != std::string::npos;) form.replace(at, 9, Elsewhere);
    return {{"form.html", form},
            {"second.html", "<html><head><title>Second</title></head><body><input name=\"Z\"></body></html>"}};
}

// Gives each test a fresh form with a web view on it, while one pair of servers is shared by the
// whole suite. The view may visit the origin of Pages; Elsewhere stands for the foreign one.
// Completed and Arrived are filled by the view's completion event, and Load measures its wait
// against them.
class WebViewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // This server must exist first, because its address is written into the form page that the
        // other one serves.
        Elsewhere = std::make_unique<devserver::PageServer>(devserver::PageServer::Pages{{"x.html", "<p>x</p>"}});
        Pages = std::make_unique<devserver::PageServer>(TestPages(Elsewhere->Address("x.html")));
        Pages->Start();
    }
    static void TearDownTestSuite() {
        Pages.reset();
        Elsewhere.reset();
    }

    void SetUp() override {
        Form = std::make_unique<ui::TForm>(nullptr);
        Form->SetClientSize(500, 400);
        // The form owns the view, so the raw pointer is valid only from here until the form is
        // reset in TearDown.
        View = new ui::TWebView(Form.get());
        View->SetParent(Form.get());
        View->SetAlign(ui::alClient);
        View->OnDocumentComplete = [this](rtl::TObject*, const std::string& URL) {
            ++Completed;
            Arrived.push_back(URL);
        };
        // A whole page address is passed, yet second.html is allowed as well: what counts is the
        // origin, not the page.
        View->SetAllowedOrigin(Pages->Address("form.html"));
        Form->Show();
    }
    // The view's event handler writes to Completed and Arrived. Those members are declared after
    // Form and would be destroyed before it, so the form and its view go here, while they still
    // exist.
    void TearDown() override { Form.reset(); }

    bool Load(const std::string& Page) {
        // The count is taken before navigating, so that a completion from an earlier page cannot
        // end the wait. The result is false when the page has not arrived and settled within
        // PageMs.
        const int before = Completed;
        View->Navigate(Pages->Address(Page));
        return ui::test::WaitFor([&] { return Completed > before && !View->Busy(); }, PageMs);
    }
    std::string Script(const std::string& S) { return ui::test::RunPageScript(View, S); }
    // The engine now and then drops a script started just after it refused the page's navigation:
    // the link is clicked again only while no navigation was asked for.
    bool ClickUntilAsked(const std::string& Id, const std::vector<std::string>& Asked) {
        // Asked has to be the list that the test's OnBeforeNavigate handler appends to; it is held
        // by reference and seen growing during the wait. Six tries of 10 s each give up after
        // about a minute.
        const size_t before = Asked.size();
        for (int tried = 0; tried < 6; ++tried) {
            ui::test::StartPageScript(View, "document.getElementById('" + Id + "').click()");
            if (ui::test::WaitFor([&] { return Asked.size() > before; }, 10000)) return true;
        }
        return false;
    }

    static std::unique_ptr<devserver::PageServer> Pages;
    static std::unique_ptr<devserver::PageServer> Elsewhere;  // another origin: another port
    std::unique_ptr<ui::TForm> Form;
    ui::TWebView* View = nullptr;
    int Completed = 0;
    std::vector<std::string> Arrived;
};

std::unique_ptr<devserver::PageServer> WebViewTest::Pages;
std::unique_ptr<devserver::PageServer> WebViewTest::Elsewhere;

TEST_F(WebViewTest, WalksTheFormInDocumentOrderWithThePagesOwnScriptsOff) {
    ASSERT_TRUE(Load("form.html"));
    EXPECT_EQ(Arrived.back(), Pages->Address("form.html"));
    // The test's script runs in a world of its own and gets its answer even though the page's
    // scripts are off.
    EXPECT_EQ(Script("document.title"), "Form");  // the page's script did not run
    const std::vector<TWebElement> e = View->Elements();
    // The loop below runs over e but also indexes the ten wanted rows, so a longer list has to
    // stop the test here.
    ASSERT_EQ(e.size(), 10u);
    struct Want {
        const char* Tag; const char* Type; const char* Name; const char* Value; const char* Text; bool Checked;
    };
    // A checkbox without a value attribute reports "on", as HTML defines it. An option without one
    // reports an empty value and its caption only as Text. For options Checked means selected, and
    // the select itself carries no value.
    const Want want[] = {
        {"META", "", "Marker", "Yes", "", false},   {"INPUT", "checkbox", "A", "on", "", true},
        {"INPUT", "radio", "R", "X", "", false},    {"INPUT", "radio", "R", "Y", "", true},
        {"INPUT", "text", "T", "it's \"quoted\"", "", false}, {"INPUT", "hidden", "H", "h", "", false},
        {"SELECT", "select-multiple", "S", "", "", false}, {"OPTION", "", "", "1", "One", true},
        {"OPTION", "", "", "", "Two", false},       {"TEXTAREA", "", "W", "line 1\nline 2", "", false},
    };
    for (size_t i = 0; i < e.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(e[i].Tag, want[i].Tag);
        EXPECT_EQ(e[i].Type, want[i].Type);
        EXPECT_EQ(e[i].Name, want[i].Name);
        EXPECT_EQ(e[i].Value, want[i].Value);
        EXPECT_EQ(e[i].Text, want[i].Text);
        EXPECT_EQ(e[i].Checked, want[i].Checked);
    }
}

TEST_F(WebViewTest, SetsTicksChoicesAndValuesBackWithoutReadingThemAsScript) {
    ASSERT_TRUE(Load("form.html"));
    std::vector<TWebElement> e = View->Elements();
    ASSERT_EQ(e.size(), 10u);
    // The indexes follow the document order of the walk: 1 is the checkbox, 2 and 3 the radio
    // buttons X and Y, 4 the text box, 8 the option "Two" and 9 the textarea.
    e[1].Checked = false;
    e[2].Checked = true;
    e[3].Checked = false;
    // Pasted unescaped into a quoted script string, this value would close the string and set the
    // title; the title check further down would then read "injected".
    e[4].Value = "'); document.title = 'injected'; ('";
    e[8].Checked = true;
    e[9].Value = "a\nb";
    ASSERT_TRUE(View->SetElements(e));
    const std::vector<TWebElement> after = View->Elements();
    ASSERT_EQ(after.size(), 10u);
    EXPECT_FALSE(after[1].Checked);
    EXPECT_TRUE(after[2].Checked);
    EXPECT_FALSE(after[3].Checked);
    EXPECT_EQ(after[4].Value, e[4].Value);
    // The select allows several choices, so the first option stays selected when the second is
    // added.
    EXPECT_TRUE(after[7].Checked);
    EXPECT_TRUE(after[8].Checked);
    EXPECT_EQ(after[9].Value, "a\nb");
    EXPECT_EQ(Script("document.title"), "Form");
    // a list that no longer fits the page is refused whole
    e.pop_back();
    // Nine entries now stand against the ten elements of the page.
    EXPECT_FALSE(View->SetElements(e));
}

TEST_F(WebViewTest, AsksBeforeAPageIsLeftByALinkAndMayRefuse) {
    ASSERT_TRUE(Load("form.html"));
    std::vector<std::string> asked;
    bool refuse = true;
    std::vector<TWebElement> seenBefore;
    View->OnBeforeNavigate = [&](rtl::TObject*, const std::string& URL, bool& Cancel) {
        asked.push_back(URL);
        // Reading the elements calls back into the view from inside its own event, so this must
        // work while the navigation waits for its answer.
        seenBefore = View->Elements();  // the page is still there to be read
        Cancel = refuse;
    };
    ASSERT_TRUE(ClickUntilAsked("next", asked));
    EXPECT_EQ(asked.back(), Pages->Address("second.html"));
    EXPECT_EQ(seenBefore.size(), 10u);
    ui::Application->ProcessMessages();
    EXPECT_EQ(View->LocationURL(), Pages->Address("form.html"));
    refuse = false;
    // Taken before the click, because the page may already be complete when ClickUntilAsked
    // returns.
    const int before = Completed;
    ASSERT_TRUE(ClickUntilAsked("next", asked));
    ASSERT_TRUE(ui::test::WaitFor([&] { return Completed > before && !View->Busy(); }, PageMs));
    EXPECT_EQ(View->LocationURL(), Pages->Address("second.html"));
    // One question for the refused click and one for the granted one; form.html was loaded before
    // the handler was set and is not counted.
    EXPECT_EQ(asked.size(), 2u);
}

TEST_F(WebViewTest, GoesToNoOtherOriginNeitherByNavigateNorByALinkNorForAPicture) {
    ASSERT_TRUE(Load("form.html"));
    EXPECT_TRUE(View->Allowed(Pages->Address("second.html")));
    EXPECT_TRUE(View->Allowed("about:blank"));
    EXPECT_FALSE(View->Allowed(Elsewhere->Address("x.html")));
    EXPECT_FALSE(View->Allowed("file:///etc/passwd"));
    int asked = 0;
    View->OnBeforeNavigate = [&](rtl::TObject*, const std::string&, bool&) { ++asked; };
    View->Navigate(Elsewhere->Address("x.html"));
    View->Navigate("file:///etc/hostname");
    // The click is started without waiting for it. The script after it is waited for, which gives
    // the click time to act before the page is read again.
    ui::test::StartPageScript(View, "document.getElementById('away').click()");
    // the refused link leaves the page as it was, still to be read
    Script("'after'");
    ui::Application->ProcessMessages();
    EXPECT_TRUE(View->HasDocument());
    EXPECT_EQ(View->Elements().size(), 10u);
    // a page of its own origin still loads after it
    ASSERT_TRUE(Load("second.html"));
    EXPECT_EQ(asked, 1);  // only the page of its own origin was asked for
    // form.html and second.html arrived; the refused addresses raised no completion event.
    EXPECT_EQ(Arrived.size(), 2u);
    EXPECT_EQ(View->LocationURL(), Pages->Address("second.html"));
    // neither the links nor the form's picture reached the other server
    EXPECT_TRUE(Elsewhere->Requests().empty());
    // rfind with start 0 can match only at the very beginning, so this tests that the request
    // starts with "GET /".
    for (const std::string& request : Pages->Requests()) EXPECT_EQ(request.rfind("GET /", 0), 0u) << request;
}

TEST_F(WebViewTest, TabStaysInThePageAndCtrlTabLeavesIt) {
    View->SetAlign(ui::alTop);
    View->SetHeight(300);
    auto* after = new ui::TButton(Form.get());
    after->SetParent(Form.get());
    // The view ends at 300 and the button starts at 320 within the 400 high form, so the two do
    // not overlap, and the button is where Ctrl+Tab should lead.
    after->SetTop(320);
    ASSERT_TRUE(Load("form.html"));
    View->SetFocus();
    ASSERT_TRUE(ui::test::WaitFor([&] { return View->Focused(); }));
    ui::test::PressKey(View, ui::VK_TAB);
    // Lets a pending change of focus take effect first, so that the check cannot pass merely by
    // coming too early.
    ui::Application->ProcessMessages();
    EXPECT_TRUE(View->Focused()) << "Tab is the page's";
    ui::test::PressKey(View, ui::VK_TAB, ui::ssCtrl);
    EXPECT_TRUE(ui::test::WaitFor([&] { return after->Focused(); }));
}

TEST_F(WebViewTest, WithoutAnAllowedOriginOnlyAboutPagesLoad) {
    auto* bare = new ui::TWebView(Form.get());
    bare->SetParent(Form.get());
    int done = 0;
    bare->OnDocumentComplete = [&](rtl::TObject*, const std::string&) { ++done; };
    bare->Navigate(Pages->Address("form.html"));
    bare->Navigate("about:blank");
    // The first address is refused, so the one completion awaited is that of the blank page; the
    // location check confirms it.
    ASSERT_TRUE(ui::test::WaitFor([&] { return done > 0 && !bare->Busy(); }, PageMs));
    EXPECT_EQ(bare->LocationURL(), "about:blank");
    EXPECT_TRUE(bare->Elements().empty());
}

}  // namespace
