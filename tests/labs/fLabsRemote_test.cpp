// The Labs tab's date views asking EVERSHED,CORMAC's other facilities: the queries each view
// starts, the sites left out, and a site's tab filled by the poll.
#include <gtest/gtest.h>

#include <memory>
#include <cmath>

#include "LabsFixture.h"
#include "controls/QBCtrls.h"
#include "foundation/QBFn.h"
#include "labs/fLabs.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/PageControl.h"
#include "session/uCore.h"
#include "support/reports/RemoteSitesForTest.h"
#include "support/ui/UiTestSupport.h"

namespace zelt::test {

// Checks how a date view sends its query to the patient's remote sites and how a site's answer
// reaches its tab. The constructor first marks the views as remote, then selects the patient and
// builds the sites for the same patient; the tests open the page after that. Choosing a date range
// starts the queries and leaves a query text, a handle and a status on each TRemoteSite.
// Timer1Timer is the poll that later moves a site from "0^initialization..." to "1^Done".
class LabsRemoteTest : public LabsTest {
protected:
    LabsRemoteTest() {
        // every lab view but All Tests by Date is local in the demo tree: here they all ask the sites
        FHost.DataStore().Execute("UPDATE report_definition SET line = replace(line, ';;;0^^^^^R^', ';;;0^^^^1^R^')"
                                  " WHERE tab = 'LABS' AND seq < 0");
        SelectPatient("100008");
        FSites = std::make_unique<TRemoteSitesForTest>("100008");
    }
    ~LabsRemoteTest() override {
        // The page's tabs point at the sites, so pages go first: this body runs before the member
        // FSites is destroyed.
        FreePages();
    }
    TRemoteSite* Site(const std::string& ID) { return FSites->Site(ID); }
    // A pointer, because the sites can be built only after the constructor has selected the
    // patient.
    std::unique_ptr<TRemoteSitesForTest> FSites;
};

TEST_F(LabsRemoteTest, EachDateViewAsksTheSitesForItsOwnReport) {
    TfrmLabs* page = Page();
    const std::string icn = *FHost.DataStore().QueryValue("SELECT icn FROM patient WHERE dfn = 100008", {});
    const double start = std::floor(DateTimeToWQDateTime(rtl::Date() - 8));
    // The fraction holds hours and minutes, so the range runs to 23:59 of the last day: 3261203
    // becomes 3261203.2359.
    const double end = std::floor(DateTimeToWQDateTime(rtl::Date())) + 0.2359;
    const std::string from = FormatWQDateTime("mm/dd/yyyy", start), to = FormatWQDateTime("mm/dd/yyyy", end);
    // "start" and "end" in Rest stand for the dates computed above; other entries are compared as
    // text. The order differs by procedure: QBWZWR REPORTS takes the start first, the others the
    // end.
    struct Case {
        const char* View;
        const char* Rpc;
        const char* Report;   // the remote report number and item of the query
        const char* Item;
        // what goes after the site, the procedure, the empty text and the patient
        std::vector<std::string> Rest;
    } cases[] = {
        {"Cumulative", "QBWZWR CUMULATIVE", "2", "21", {"8", "end", "start"}},
        {"All Tests by Date", "QBWZWR INTERIM", "3", "3", {"end", "start"}},
        {"Microbiology", "QBWZWR MICRO", "4", "4", {"end", "start"}},
        {"Lab Status", "QBWZWR REPORTS", "1", "10", {"L:10;1", "0", "8", "1", "start", "end"}},
        {"Anatomic Pathology", "QBWZWR REPORTS", "1", "1", {"L:1;1", "0", "8", "1", "start", "end"}},
    };
    for (const Case& c : cases) {
        Run(page, c.View);
        // Calls pile up over the cases, so each view is measured against the count before it.
        const int before = CallsOf("JQW REMOTE RPC");
        ChooseDate("8");
        EXPECT_EQ(CallsOf("JQW REMOTE RPC"), before + 3) << c.View << ": the three facilities, not 200HD or 200";
        const std::vector<Lines> sent = AllSentTo("JQW REMOTE RPC");
        for (int i = 0; i < 3; ++i) {
            // The last three calls belong to this view: with twelve sent, these are indexes 9 to
            // 11.
            const Lines& call = sent[sent.size() - 3 + i];
            ASSERT_EQ(call.size(), 4 + c.Rest.size()) << c.View;
            EXPECT_EQ(call[1], c.Rpc) << c.View;
            EXPECT_EQ(call[2], "") << c.View;
            EXPECT_EQ(call[3], "100008") << c.View;
            for (size_t k = 0; k < c.Rest.size(); ++k) {
                // Dates are compared as numbers, since their text may differ in digits; 1e-6 is
                // far below one minute, 0.0001.
                if (c.Rest[k] == "end" || c.Rest[k] == "start")
                    EXPECT_NEAR(std::stod(call[4 + k]), c.Rest[k] == "end" ? end : start, 1e-6) << c.View << " " << k;
                else
                    EXPECT_EQ(call[4 + k], c.Rest[k]) << c.View << " " << k;
            }
        }
        for (const char* id : {"611", "615", "619"}) {
            // For Cumulative at 611 this reads Lab100008;icn^L:21^2^^QBWZWR
            // CUMULATIVE^0^8^1^from^to^611.
            EXPECT_EQ(Site(id)->CurrentLabQuery, "Lab100008;" + icn + "^L:" + c.Item + "^" + c.Report + "^^" + c.Rpc +
                                                     "^0^8^1^" + from + "^" + to + "^" + id)
                << c.View << " " << id;
            EXPECT_FALSE(Site(id)->LabRemoteHandle.empty()) << c.View << " " << id;
            EXPECT_EQ(Site(id)->LabQueryStatus, "0^initialization...") << c.View << " " << id;
        }
        for (const char* id : {"200HD", "200"}) {
            EXPECT_EQ(Site(id)->LabQueryStatus, "1^Not Included") << c.View << " " << id;
            EXPECT_TRUE(Site(id)->LabRemoteHandle.empty()) << c.View << " " << id;
        }
        EXPECT_TRUE(page->Timer1->Enabled()) << c.View;
        EXPECT_TRUE(page->TabControl1->Visible()) << c.View;
    }
}

TEST_F(LabsRemoteTest, TheFirstTabKeepsTheLocalTextAndAFinishedSiteShowsItsOwn) {
    TfrmLabs* page = Page();
    Run(page, "All Tests by Date");
    ChooseDate("8");
    // rfind with position 0 tests for a prefix.
    EXPECT_EQ(Text(page).rfind("<No results for this date range.>", 0), 0u) << "the local text on the first tab";
    // One poll run by hand, without waiting for the timer.
    page->Timer1Timer(page->Timer1);
    EXPECT_EQ(Site("611")->LabQueryStatus, "1^Done");
    // The tab is found by the site object attached to it, so the order of the tabs doesn't matter.
    for (int i = 0; i < page->TabControl1->Tabs()->Count(); ++i)
        if (page->TabControl1->Tabs()->Objects(i) == Site("611")) {
            page->TabControl1->SetTabIndex(i);
            page->TabControl1Change(page->TabControl1);
        }
    EXPECT_NE(Text(page).find("ALDER CROSSING MEDICAL CENTER"), std::string::npos) << Text(page);
}

}  // namespace zelt::test
