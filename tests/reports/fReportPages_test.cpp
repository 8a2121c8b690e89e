// The Reports and Labs tabs: the tree from the host's definition lines, the dispatcher's branches
// (folders, plain, HTML and health-summary reports, type lists, a definition without a procedure),
// the heading, the tree keys and splitter, freezing and copying text, the programmer buttons, the
// font refit and a patient change.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "ReportPagesFixture.h"
#include "controls/QBCtrls.h"
#include "controls/QBCtrlsCaption.h"
#include "controls/QBCtrlsTree.h"
#include "foundation/QBFn.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Menus.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/TreeView.h"
#include "platform/ui/WebBrowser.h"
#include "session/uCore.h"
#include "support/ui/UiTestSupport.h"

namespace zelt::test {

namespace {

// The captions of a node's children (of the top level for none).
Lines Children(TfrmReportPage* Page, ui::TTreeNode* Node) {
    // Only the direct children are taken: the walk goes from sibling to sibling and never down a
    // level, so the result is in tree order and is empty for a leaf. Without a node it starts at
    // the first top-level node.
    Lines captions;
    for (ui::TTreeNode* n = Node ? Node->getFirstChild() : Page->tvReports->Items()->GetFirstNode(); n;
         n = n->getNextSibling())
        captions.push_back(n->Text());
    return captions;
}

// Builds the whole parameter list expected in a QBWRP REPORT TEXT call, for comparison with what
// SentTo gives. The patient is fixed at 100001, so it fits only while that patient is selected.
// The report's ID gets a closing "~"; the type stays empty unless the report is a health summary.
// ReportTextCall("1", "7:BRIEF CLINICAL"), for example, gives 100001, 1~, 7:BRIEF CLINICAL, two
// empty strings and two zeros.
const Lines ReportTextCall(const std::string& Report, const std::string& Type = "") {
    return {"100001", Report + "~", Type, "", "", "0", "0"};
}

}  // namespace

// The order of the captions is part of the check, since Lines are compared element by element. The
// paths given to NodeAt join the captions from the top level down with ">", so a renamed folder
// breaks the lookup of everything below it.
TEST_F(ReportPagesTest, TheTreeNestsTheHostsFoldersAndHangsTheHealthSummaryTypes) {
    TfrmReports* page = Reports();
    page->DisplayPage();
    EXPECT_EQ(Children(page, nullptr),
              (Lines{"Clinical Reports", "Dietetics Profile", "Wait List (not set up)", "Pathology", "Other Reports",
                     "Graph: Renal Function and Vital Signs", "Graph: Vital Signs", "Graph: Items of Your Choice",
                     "Date Range Reports"}));
    EXPECT_EQ(Children(page, NodeAt(page, "Clinical Reports")),
              (Lines{"Health Summary", "Discharges", "Progress Notes Summary", "Care Plan"}));
    EXPECT_EQ(Children(page, NodeAt(page, "Clinical Reports>Health Summary>Health Summary Types")),
              (Lines{"Brief Clinical", "Medications And Allergies", "Laboratory Summary"}));
    ui::TTreeNode* deepest = NodeAt(page, "Clinical Reports>Discharges>Recent Discharges>Discharge Summary");
    ASSERT_NE(deepest, nullptr);
    // Levels count from 0 at the top, so the fourth caption in the path is at level 3, which is
    // the deepest level the tree makes.
    EXPECT_EQ(deepest->Level(), 3);
    // A node's ID is the host's ID, a colon and the caption in capitals; the upper-case part is
    // not sent by the host in that form.
    EXPECT_EQ(page->NodeRecord(deepest)->ID, "QB_DS:DISCHARGE SUMMARY");
    // a folder's record is cut from the line after its marker
    EXPECT_EQ(page->NodeRecord(NodeAt(page, "Clinical Reports"))->RptType, "M");
    EXPECT_EQ(page->tvReports->Caption(), "Available Reports");
}

// Feeds the loader five nested folders and more end markers than open levels. The first end marker
// comes before any folder, and the last two come when all levels are closed; neither may move the
// nodes that follow.
TEST_F(ReportPagesTest, NestingStopsAtFourLevelsAndAStrayEndIsIgnored) {
    FHost.On("QBWRP3 EXPAND COLUMNS", [](const devserver::Request&) {
        // Traced through: One, Two and Three open levels 0, 1 and 2, while Four and Five become
        // nodes at level 3 without opening anything. The end marker after Deep report therefore
        // closes Three, not Five, and After lands under Two. The next two close Two and One, the
        // remaining two find nothing to close, and Last is at the top level again.
        return devserver::Reply::Lines({"[REPORT LIST]", "[PARENT END]", "A^Top report", "[PARENT START]^F1^One",
                                        "[PARENT START]^F2^Two", "[PARENT START]^F3^Three", "[PARENT START]^F4^Four",
                                        "[PARENT START]^F5^Five", "B^Deep report", "[PARENT END]", "C^After",
                                        "[PARENT END]", "[PARENT END]", "[PARENT END]", "[PARENT END]", "D^Last", "$$END"});
    });
    TfrmReports* page = Reports();
    // The loader is called directly instead of through DisplayPage, so only the building of the
    // tree is exercised.
    page->LoadTreeView();
    EXPECT_EQ(Children(page, nullptr), (Lines{"Top report", "One", "Last"}));
    // below the third folder no level opens: the fourth and fifth folders and what follows them
    // hang side by side at the fourth level
    EXPECT_EQ(Children(page, NodeAt(page, "One>Two>Three")), (Lines{"Four", "Five", "Deep report"}));
    EXPECT_TRUE(Children(page, NodeAt(page, "One>Two>Three>Four")).empty());
    EXPECT_EQ(NodeAt(page, "One>Two>Three>Five")->Level(), 3);
    EXPECT_EQ(Children(page, NodeAt(page, "One>Two")), (Lines{"Three", "After"}));
}

// The first display both loads the tree and runs its first node, which here is a folder: the
// heading and uReportID are set although no text is fetched.
TEST_F(ReportPagesTest, TheFirstDisplayForAPatientRunsTheFirstNode) {
    TfrmReports* page = Reports();
    page->DisplayPage();
    EXPECT_EQ(page->tvReports->Selected(), page->tvReports->Items()->GetFirstNode());
    EXPECT_EQ(page->lblTitle->Caption(), "Clinical Reports");
    EXPECT_EQ(uReportID, "QB_CLIN:CLINICAL REPORTS");
    EXPECT_EQ(CallsOf("QBWRP REPORT TEXT"), 0);   // a folder shows nothing
    EXPECT_FALSE(page->pnlLeftBottom->Visible());
    page->DisplayPage();   // coming back leaves what was shown
    // Still one load after two displays: the tree is kept, and only the lookup mode is asked for
    // again.
    EXPECT_EQ(CallsOf("QBWRP3 EXPAND COLUMNS"), 1);
    EXPECT_EQ(CallsOf("QBWRP2 GETLKUP"), 2);   // the lookup mode is read at every display
    EXPECT_EQ(page->uListState, 0);
}

// Follows one plain report through the dispatcher: the call it sends, the two headings, the
// globals it leaves behind and which of the two viewers is shown. The text memo and the browser
// take turns, so both are checked.
TEST_F(ReportPagesTest, APlainReportShowsItsTextUnderItsHeading) {
    TfrmReports* page = Reports();
    page->DisplayPage();
    Run(page, "Clinical Reports>Discharges>Recent Discharges>Discharge Summary");
    EXPECT_NE(Text(page).find("Community-acquired pneumonia"), std::string::npos) << Text(page);
    EXPECT_NE(Text(page).find("<Signed by TALLIS,MAREN>"), std::string::npos);
    EXPECT_EQ(SentTo("QBWRP REPORT TEXT"), ReportTextCall("QB_DS:DISCHARGE SUMMARY"));
    // Below the top level the heading is the parent's caption, a space and the node's own caption;
    // the folders further up are left out.
    EXPECT_EQ(page->lblTitle->Caption(), "Recent Discharges Discharge Summary");
    EXPECT_EQ(page->lvReports->Caption(), "Recent Discharges Discharge Summary");
    // The pieces between the carets are read by position: the second is the report type, the third
    // the report's number, the fourth its caption and the fifth its qualifier. The ninth, empty
    // here, is 1 for a report of remote data only.
    EXPECT_EQ(uRemoteType, "^R^101^Discharge Summary^0^^^^");
    EXPECT_EQ(uReportID, "QB_DS:DISCHARGE SUMMARY");
    EXPECT_TRUE(page->memText->Visible());
    EXPECT_FALSE(page->WebBrowser->Visible());
}

TEST_F(ReportPagesTest, AnHtmlReportIsWrittenIntoTheBrowserBehindThePatientHeader) {
    TfrmReports* page = Reports();
    page->DisplayPage();
    Run(page, "Clinical Reports>Care Plan");
    ASSERT_TRUE(page->WebBrowser->Visible());
    EXPECT_FALSE(page->memText->Visible());
    EXPECT_TRUE(page->WebBrowser->TabStop());
    const std::string& html = page->WebBrowser->DocumentHtml();
    // A reverse search limited to position 0 is a starts-with test: it gives 0 only if the
    // document begins with the patient header.
    EXPECT_EQ(html.rfind(page->uHTMLPatient, 0), 0u);
    EXPECT_NE(page->uHTMLPatient.find("<B>Patient: ASHFORD,MIRA J</B>"), std::string::npos);
    EXPECT_NE(html.find("<td>Walk without help</td>"), std::string::npos);   // the host's HTML as it came
    // DocumentHtml is the source as written, while Text is what a reader sees: tags are gone and
    // the two table cells are parted by a tab.
    const std::string shown = page->WebBrowser->Text();
    EXPECT_NE(shown.find("Walk without help\t50 metres, twice a day"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("<td>"), std::string::npos);
    // back to a text report, the browser goes
    Run(page, "Dietetics Profile");
    EXPECT_FALSE(page->WebBrowser->Visible());
    EXPECT_TRUE(page->memText->Visible());
}

// The header is HTML made on this side, so a name holding markup characters must be escaped before
// it goes in. Without that the browser would take <B> in the name as a tag and drop it from the
// shown text.
TEST_F(ReportPagesTest, ThePatientsNameIsEscapedInTheHtmlHeader) {
    FHost.DataStore().Execute("UPDATE patient SET name = 'ASHFORD,<B>MIRA</B> & J' WHERE dfn = 100001");
    // The patient is selected again after the store was changed, so that the page works with the
    // new name and not with the one read earlier.
    SelectPatient("100001");
    TfrmReports* page = Reports();
    page->DisplayPage();
    EXPECT_NE(page->uHTMLPatient.find("Patient: ASHFORD,&lt;B&gt;MIRA&lt;/B&gt; &amp; J</B>"), std::string::npos)
        << page->uHTMLPatient;
    Run(page, "Clinical Reports>Care Plan");
    // Shown in the browser, the escapes are undone and the name reads exactly as it is stored.
    EXPECT_NE(page->WebBrowser->Text().find("Patient: ASHFORD,<B>MIRA</B> & J"), std::string::npos);
}

// The document a text report makes for the browser.
class TDocumentReports : public TfrmReports {
public:
    using TfrmReports::TfrmReports;
    using TfrmReports::BuildHtmlDocument;
};

// Builds the document for both report types without any host call, by filling uLocalReportData by
// hand. Type R is text: it is escaped and wrapped in a pre element. Type H is already HTML and is
// only put behind the patient header, so escaping it would show its tags as text.
TEST_F(ReportPagesTest, TextWrappedAsAPreformattedPageKeepsItsAngleBrackets) {
    auto page = rtl::CreateUnique<TDocumentReports>(nullptr);
    page->uReportType = "R";
    page->uLocalReportData.Add("<No Report Available>");
    page->uLocalReportData.Add("A & B");
    page->BuildHtmlDocument();
    // The style block and the line ends are compared exactly. Each text line is followed by a line
    // break, the last one too; "A & B" becomes "A &amp; B".
    EXPECT_EQ(page->uHTMLDoc,
              "<html><head><style>\r\nPRE {font-size:8pt;font-family: \"Courier New\", \"monospace\"}\r\n"
              "</style></head><body><pre>&lt;No Report Available&gt;\r\nA &amp; B\r\n</pre></body></html>");
    // as the browser shows it
    auto browser = rtl::CreateUnique<ui::TWebBrowser>(nullptr);
    // The blank page is opened first and the document closed last, so the text is read from a
    // finished page that holds only this write.
    browser->Navigate("about:blank");
    browser->DocumentWrite(page->uHTMLDoc);
    browser->DocumentClose();
    EXPECT_EQ(browser->Text(), "<No Report Available>\nA & B");
    page->uReportType = "H";
    page->uHTMLPatient = "<B>Patient</B>";
    // The lines of the first case are cleared, because Add appends and the document is made from
    // all the lines held.
    page->uLocalReportData.Clear();
    page->uLocalReportData.Add("<p>host's own</p>");
    page->BuildHtmlDocument();
    EXPECT_EQ(page->uHTMLDoc, "<B>Patient</B><p>host's own</p>");
}

// A health summary is not fetched under an ID of its own: the report sent is always 1 in these
// cases, and the type parameter says which summary is wanted. Both places in the tree where such
// nodes hang, directly under Health Summary and under Health Summary Types, must end in the same
// kind of call.
TEST_F(ReportPagesTest, HealthSummaryNodesRunAsReportOneOfTheirType) {
    // the rows the host writes the summaries from
    FHost.DataStore().LoadFixture("demo_cover");
    TfrmReports* page = Reports();
    page->DisplayPage();
    Run(page, "Clinical Reports>Health Summary>Adverse Reactions/Allergies");
    EXPECT_EQ(SentTo("QBWRP REPORT TEXT"), ReportTextCall("1", "1:ADVERSE REACTIONS/ALLERGIES"));
    EXPECT_NE(Text(page).find("PENICILLIN"), std::string::npos);
    EXPECT_EQ(uReportID, "1");
    // The qualifier piece carries the type with an "h" in front, while the call above sends it
    // without: h1:ADVERSE REACTIONS/ALLERGIES here, 1:ADVERSE REACTIONS/ALLERGIES there.
    EXPECT_EQ(uRemoteType, "^R^302^Adverse Reactions/Allergies^h1:ADVERSE REACTIONS/ALLERGIES^^^^");
    Run(page, "Clinical Reports>Health Summary>Health Summary Types>Brief Clinical");
    EXPECT_EQ(SentTo("QBWRP REPORT TEXT"), ReportTextCall("1", "7:BRIEF CLINICAL"));
    EXPECT_NE(Text(page).find("LISINOPRIL 10MG TAB"), std::string::npos);
    EXPECT_EQ(page->lblTitle->Caption(), "Health Summary Types Brief Clinical");
}

TEST_F(ReportPagesTest, ATypeListFolderFetchesNothing) {
    TfrmReports* page = Reports();
    page->DisplayPage();
    // A report with text is run first; otherwise the empty text below would prove nothing about
    // the folder clearing it.
    Run(page, "Clinical Reports>Discharges>Recent Discharges>Discharge Summary");
    const int before = CallsOf("QBWRP REPORT TEXT");
    Run(page, "Clinical Reports>Health Summary>Health Summary Types");
    EXPECT_EQ(CallsOf("QBWRP REPORT TEXT"), before);
    EXPECT_EQ(Text(page), "");
    EXPECT_FALSE(page->pnlLeftBottom->Visible());
    // The folder leaves qualifier type 1 behind, whereas a plain report leaves 0.
    EXPECT_EQ(page->uQualifierType, 1);
}

// With no procedure in the definition there is nothing to call, so the page writes the two lines
// itself; the count of calls must not change.
TEST_F(ReportPagesTest, ADefinitionWithoutAProcedureShowsTheTwoLines) {
    TfrmReports* page = Reports();
    page->DisplayPage();
    const int before = CallsOf("QBWRP REPORT TEXT");
    Run(page, "Wait List (not set up)");
    EXPECT_EQ(Text(page), "RPC is missing from report definition (file 101.24).\r\nPlease contact Technical Support.");
    EXPECT_EQ(CallsOf("QBWRP REPORT TEXT"), before);
}

// Also shows the steps for changing the patient under an open page: clear the page's data, select
// the patient, display, then run. The last patient has no such report, and the text says so
// instead of staying blank.
TEST_F(ReportPagesTest, AnyOtherKindIsAPlainReportWithoutQualifier) {
    TfrmReports* page = Reports();
    page->DisplayPage();
    Run(page, "Dietetics Profile");
    EXPECT_EQ(Text(page), "Diet: regular, no added salt.  Supplement: none.");
    EXPECT_EQ(SentTo("QBWRP REPORT TEXT"), ReportTextCall("QB_DIET:DIETETICS PROFILE"));
    EXPECT_EQ(page->uQualifierType, 0);
    page->ClearPtData();
    SelectPatient("100003");
    page->DisplayPage();
    Run(page, "Dietetics Profile");
    EXPECT_EQ(Text(page), "<No Report Available>");
}

TEST_F(ReportPagesTest, AReportOfOnlyExchangeDataIsNotFetchedHereAndSaysSoInItsTitle) {
    FHost.On("QBWRP3 EXPAND COLUMNS", [](const devserver::Request&) {
        // Counted from 1, the eighth piece is the type R, the tenth the procedure and the eleventh
        // the number 401. The definition does name a procedure, so it is the remote-only mark at
        // its end, and not a missing procedure, that keeps the report from being fetched.
        return devserver::Reply::Lines(
            {"[REPORT LIST]", "QB_DOD^Defence Notes^;;;0^^^^1^R^0^QBWRP REPORT TEXT^401^^^^^1^1", "$$END"});
    });
    // The definition is the only node in the tree, so displaying the page is enough to run it.
    TfrmReports* page = Reports();
    page->DisplayPage();
    EXPECT_EQ(page->lblTitle->Caption(), "Defence Notes <<ONLY REMOTE DATA INCLUDED IN REPORT>>");
    EXPECT_EQ(CallsOf("QBWRP REPORT TEXT"), 0);
    EXPECT_EQ(Piece(uRemoteType, '^', 9), "1");
}

// The key handler is called directly for each key first, then the same is done with simulated key
// presses. A key that runs the report is set to 0, which tells the caller it was used; other keys
// come back unchanged.
TEST_F(ReportPagesTest, Key1EnterAndSpaceRunTheSelectedReportAndOthersDoNot) {
    TfrmReports* page = Reports();
    page->DisplayPage();
    page->tvReports->SetSelected(NodeAt(page, "Dietetics Profile"));
    struct Case {
        ui::Word key;
        bool runs;
    } cases[] = {{1, true}, {ui::VK_RETURN, true}, {ui::VK_SPACE, true}, {65, false}, {ui::VK_TAB, false}};
    for (const Case& c : cases) {
        const int before = CallsOf("QBWRP REPORT TEXT");
        // A copy is passed, as the handler may overwrite its argument and the expected value is
        // still needed afterwards.
        ui::Word key = c.key;
        page->tvReportsKeyDown(page->tvReports, key, 0);
        EXPECT_EQ(CallsOf("QBWRP REPORT TEXT"), before + (c.runs ? 1 : 0)) << c.key;
        EXPECT_EQ(key, c.runs ? 0 : c.key) << c.key;
    }
    // the user walks the tree with the arrow keys and runs a report with Enter
    page->tvReports->SetSelected(NodeAt(page, "Clinical Reports>Care Plan"));
    const int before = CallsOf("QBWRP REPORT TEXT");
    ui::test::PressKey(page->tvReports, ui::VK_DOWN);
    EXPECT_EQ(page->tvReports->Selected(), NodeAt(page, "Dietetics Profile"));
    EXPECT_EQ(CallsOf("QBWRP REPORT TEXT"), before);   // moving alone runs nothing
    ui::test::PressKey(page->tvReports, ui::VK_RETURN);
    EXPECT_EQ(CallsOf("QBWRP REPORT TEXT"), before + 1);
    EXPECT_EQ(Text(page), "Diet: regular, no added salt.  Supplement: none.");
}

TEST_F(ReportPagesTest, ExpandingOrCollapsingAFolderSelectsIt) {
    TfrmReports* page = Reports();
    page->DisplayPage();
    ui::TTreeNode* folder = NodeAt(page, "Clinical Reports>Discharges");
    // The parent is opened first so that the folder itself is in view; false opens one level and
    // not the whole branch.
    folder->Parent()->Expand(false);
    folder->Expand(false);
    EXPECT_TRUE(folder->Expanded());
    EXPECT_EQ(page->tvReports->Selected(), folder);
    ui::TTreeNode* top = NodeAt(page, "Clinical Reports");
    // Closing the top folder moves the selection up to it, so the selected node is never hidden
    // inside a closed folder.
    top->Collapse(false);
    EXPECT_FALSE(top->Expanded());
    EXPECT_EQ(page->tvReports->Selected(), top);
    // selecting a node inside closed folders opens them and keeps the node selected
    ui::TTreeNode* deep = NodeAt(page, "Clinical Reports>Discharges>Recent Discharges>Discharge Summary");
    page->tvReports->SetSelected(deep);
    EXPECT_TRUE(top->Expanded());
    EXPECT_EQ(page->tvReports->Selected(), deep);
}

// The handler raises a size that is too small to the page's least size instead of refusing the
// move, so accept stays true. The least is 50 for Reports and 150 for Labs: asked for 120, Reports
// keeps 120 and Labs makes it 150.
TEST_F(ReportPagesTest, TheTreesSplitterKeepsItsLeastSize) {
    struct Case {
        int asked, reports, labs;
    } cases[] = {{10, 50, 150}, {50, 50, 150}, {120, 120, 150}, {300, 300, 300}};
    for (const Case& c : cases) {
        int size = c.asked;
        bool accept = true;
        Reports()->Splitter1CanResize(nullptr, size, accept);
        EXPECT_EQ(size, c.reports);
        EXPECT_TRUE(accept);
        // The first handler may have changed size, so it is set back before the Labs page is
        // asked.
        size = c.asked;
        Labs()->Splitter1CanResize(nullptr, size, accept);
        EXPECT_EQ(size, c.labs);
    }
}

TEST_F(ReportPagesTest, FrozenTextShowsAboveTheReportUntilUnfrozen) {
    TfrmReports* page = Reports();
    page->DisplayPage();
    page->memText->SetText("l1\r\nl2\r\nl3\r\nl4\r\nl5\r\nl6\r\nl7\r\nl8\r\nl9\r\nl10\r\nl11");
    // The frozen part's height is measured in lines of the page's own font, so the expected
    // heights follow the font rather than fixed pixels.
    const int lineHeight = TextHeightByFont(page->Font(), "l1");
    page->memText->SetFocus();
    struct Case {
        int length;   // characters from the start
        int lines;    // shown in the frozen text's height
    } cases[] = {{6, 3}, {41, 5}};
    // The first nine lines take 4 characters each with their line breaks, and l10 takes 5. A
    // selection of 6 thus covers l1 and l2 and is shown three lines high; one of 41 covers ten
    // lines and is shown only five lines high, so the report below keeps its room.
    for (const Case& c : cases) {
        page->memText->SetSelStart(0);
        page->memText->SetSelLength(c.length);
        // The popup handler sets which menu items are enabled from the current selection and
        // frozen state, so it has to run before the items are checked.
        page->TextMenuPopup(nullptr);
        EXPECT_TRUE(page->FreezeText1->Enabled());
        page->FreezeText1Click(nullptr);
        EXPECT_TRUE(page->Memo1->Visible());
        EXPECT_TRUE(page->Memo1->TabStop());
        EXPECT_EQ(page->Memo1->Text(), page->memText->Text().substr(0, static_cast<size_t>(c.length)));
        EXPECT_EQ(page->Memo1->Height(), c.lines * lineHeight) << c.length;
        EXPECT_EQ(page->uFrozen, 1);
        page->TextMenuPopup(nullptr);
        EXPECT_TRUE(page->UnFreezeText1->Enabled());
        page->UnFreezeText1Click(nullptr);
        EXPECT_FALSE(page->Memo1->Visible());
        EXPECT_FALSE(page->Memo1->TabStop());
        EXPECT_EQ(page->Memo1->Text(), "");
        // Checked without another popup: unfreezing itself disables its menu item.
        EXPECT_FALSE(page->UnFreezeText1->Enabled());
        EXPECT_EQ(page->uFrozen, 0);
    }
    // nothing selected: nothing to freeze
    page->memText->SetSelLength(0);
    page->TextMenuPopup(nullptr);
    EXPECT_FALSE(page->FreezeText1->Enabled());
    // The click is sent although the item is disabled, so the handler must cope with an empty
    // selection by itself.
    page->FreezeText1Click(nullptr);
    EXPECT_FALSE(page->Memo1->Visible());
    EXPECT_EQ(page->uFrozen, 0);
}

TEST_F(ReportPagesTest, TheTextMenuCopiesAndSelects) {
    TfrmReports* page = Reports();
    page->DisplayPage();
    Run(page, "Dietetics Profile");
    Lines captions;
    // The captions are collected in menu order, so a moved item fails the test as well as a
    // renamed one.
    for (int i = 0; i < page->PopupMenu1->Items()->Count(); ++i) captions.push_back(page->PopupMenu1->Items()->Items(i)->Caption());
    EXPECT_EQ(captions, (Lines{"Print", "Copy", "Select All", "Go to Top", "Go to Bottom", "Freeze Text", "Un-Freeze Text"}));
    page->SelectAll1Click(nullptr);
    EXPECT_EQ(page->memText->SelText(), Text(page));
    page->memText->SetSelStart(0);
    page->memText->SetSelLength(4);
    page->Copy1Click(nullptr);
    // The clipboard is read by pasting into a separate memo, which leaves the report's text and
    // selection untouched.
    auto paste = rtl::CreateUnique<ui::TMemo>(nullptr);
    paste->PasteFromClipboard();
    EXPECT_EQ(paste->Text(), "Diet");
    // Go to Bottom and Go to Top scroll the text; the caret and the selection stay
    std::string longText;
    for (int i = 1; i <= 300; ++i) longText += "Line " + std::to_string(i) + "\r\n";
    page->memText->SetText(longText);
    page->memText->SetSelStart(6);
    page->memText->SetSelLength(4);
    // Scrolling needs a real window behind the memo, so the test stops here if none is made within
    // two seconds.
    ASSERT_TRUE(ui::test::WaitFor([&] { return page->memText->HandleAllocated(); }, 2000));
    page->GotoBottom1Click(nullptr);
    EXPECT_GT(page->memText->FirstVisibleLine(), 200);
    EXPECT_EQ(page->memText->SelStart(), 6);
    EXPECT_EQ(page->memText->SelLength(), 4);
    page->GotoTop1Click(nullptr);
    EXPECT_EQ(page->memText->FirstVisibleLine(), 0);
    EXPECT_EQ(page->memText->SelStart(), 6);
    EXPECT_EQ(page->memText->SelLength(), 4);
    // Freeze Text scrolls the line that holds the selection's end to the top
    const int start = static_cast<int>(longText.find("Line 120\r\n"));
    page->memText->SetSelStart(start);
    page->memText->SetSelLength(static_cast<int>(std::string("Line 120\r\nLine 121").size()));
    page->FreezeText1Click(nullptr);
    EXPECT_EQ(page->memText->FirstVisibleLine(), page->memText->LineFromChar(start + 18));
    EXPECT_EQ(page->memText->LineFromChar(start + 18), page->memText->LineFromChar(start) + 1);
    page->UnFreezeText1Click(nullptr);
}

TEST_F(ReportPagesTest, CtrlCCopiesFromTheTextAndFromTheBrowser) {
    TfrmReports* page = Reports();
    page->DisplayPage();
    Run(page, "Dietetics Profile");
    page->memText->SetFocus();
    page->memText->SetSelStart(0);
    page->memText->SetSelLength(4);
    ui::test::PressKey(page->memText, 'C', ui::ssCtrl, "");
    auto paste = rtl::CreateUnique<ui::TMemo>(nullptr);
    paste->PasteFromClipboard();
    EXPECT_EQ(paste->Text(), "Diet");
    Run(page, "Clinical Reports>Care Plan");
    page->WebBrowser->SetFocus();
    page->WebBrowser->SelectAll();
    ui::test::PressKey(page->WebBrowser, 'C', ui::ssCtrl, "");
    // Pasting inserts into what is already there, so the earlier "Diet" is removed before the
    // browser's copy is read.
    paste->Clear();
    paste->PasteFromClipboard();
    EXPECT_NE(paste->Text().find("Walk without help"), std::string::npos) << paste->Text();
    // The browser's copy arrives as plain text, without the tags of the source.
    EXPECT_EQ(paste->Text().find("<td>"), std::string::npos);
}

// Shift+Tab, Ctrl+Tab and Escape are used up by the handler, which sets the key to 0. A plain Tab
// is left alone, and so is an ordinary key with Shift, so the shift state alone decides nothing.
TEST_F(ReportPagesTest, TheFrozenTextsKeysMoveTheFocusAndAreTakenUp) {
    TfrmReports* page = Reports();
    struct Case {
        ui::Word key;
        ui::TShiftState shift;
        bool taken;
    } cases[] = {{ui::VK_TAB, ui::ssShift, true},
                 {ui::VK_TAB, ui::ssCtrl, true},
                 {ui::VK_ESCAPE, 0, true},
                 {ui::VK_TAB, 0, false},
                 {65, ui::ssShift, false}};
    for (const Case& c : cases) {
        ui::Word key = c.key;
        page->Memo1KeyUp(page->Memo1, key, c.shift);
        EXPECT_EQ(key, c.taken ? 0 : c.key) << c.key << " " << c.shift;
    }
}

TEST_F(ReportPagesTest, CopyingFromTheTableTakesTheShownColumnsOfTheSelectedRows) {
    TfrmReports* page = Reports();
    TCaptionListView* lv = page->lvReports;
    // A width of 0 hides a column. Here the caption and the second subitem are hidden, which
    // leaves the first and third subitems to be copied.
    for (int width : {0, 60, 0, 80}) lv->Columns()->Add()->SetWidth(width);
    for (const char* row : {"r1", "r2", "r3"}) {
        ui::TListItem* item = lv->Items()->Add();
        item->SetCaption(row);
        item->SubItems()->Add(std::string(row) + "a");
        item->SubItems()->Add(std::string(row) + "b");
        item->SubItems()->Add(std::string(row) + "c");
    }
    lv->Items()->Item(0)->SetSelected(true);
    lv->Items()->Item(2)->SetSelected(true);
    page->Copy2Click(nullptr);
    auto paste = rtl::CreateUnique<ui::TMemo>(nullptr);
    paste->PasteFromClipboard();
    // Each shown subitem is put behind two spaces, and rows are joined by a line break with none
    // at the end. Row r2 is not selected and is left out; the b values belong to the hidden third
    // column.
    EXPECT_EQ(paste->Text(), "  r1a  r1c\r\n  r3a  r3c");   // the hidden first column gives no caption
    lv->Columns()->Items(0)->SetWidth(40);
    page->SelectAll2Click(nullptr);
    page->Copy2Click(nullptr);
    paste->Clear();
    paste->PasteFromClipboard();
    // With the first column shown, the caption comes with two spaces of its own, so four stand
    // between r1 and r1a.
    EXPECT_EQ(paste->Text(), "r1    r1a  r1c\r\nr2    r2a  r2c\r\nr3    r3a  r3c");
}

TEST_F(ReportPagesTest, TheProgrammerButtonsAreForHoldersOfTheKey) {
    TfrmReports* page = Reports();
    EXPECT_FALSE(page->btnAppearRt->Enabled());
    EXPECT_FALSE(page->btnClear->Visible());
    EXPECT_FALSE(page->chkMaxFreq->Visible());
    // The button's caption is six spaces, so it looks blank to every user; only its enabled state
    // differs.
    EXPECT_EQ(page->btnAppearRt->Caption(), "      ");
    // The pages are freed before the sign-on so that Reports makes a new one under the new user.
    // The patient has to be selected again before that.
    FreePages();
    SignOn("vanterpool12;ruben.1205");
    SelectPatient("100001");
    page = Reports();
    ASSERT_TRUE(page->btnAppearRt->Enabled());
    // The click is a toggle: this one shows the two controls, and the one at the end of the test
    // hides them again.
    page->btnAppearRtClick(nullptr);
    EXPECT_TRUE(page->btnClear->Visible());
    EXPECT_TRUE(page->chkMaxFreq->Visible());
    EXPECT_EQ(page->btnClear->Caption(), "Clear");
    EXPECT_EQ(page->btnClear->Hint(), "Clear default settings and reload (only shown for programmers)");
    page->DisplayPage();
    // Values other than the defaults are planted here so that the reset by the Clear button can be
    // seen.
    page->uRDOStick = true;
    page->uRDOPick = 3;
    const int loads = CallsOf("QBWRP3 EXPAND COLUMNS");
    page->btnClearClick(nullptr);
    EXPECT_EQ(CallsOf("QBWRP3 EXPAND COLUMNS"), loads + 1);
    EXPECT_FALSE(page->uRDOStick);
    EXPECT_EQ(page->uRDOPick, 0);
    EXPECT_EQ(page->lstQualifier->Items()->Count(), 0);
    page->btnAppearRtClick(nullptr);
    EXPECT_FALSE(page->btnClear->Visible());
    EXPECT_FALSE(page->chkMaxFreq->Visible());
}

// Labs shares the text call with Reports but puts "L:" in front of the report's ID. The prefix
// exists only in the call: uLabRepID keeps the ID without it.
TEST_F(ReportPagesTest, TheLabsTabRunsItsLabReports) {
    TfrmLabs* page = Labs();
    page->DisplayPage();
    EXPECT_EQ(Children(page, nullptr),
              (Lines{"Most Recent", "Cumulative", "All Tests by Date", "Selected Tests by Date", "Worksheet", "Graph",
                     "Microbiology", "Anatomic Pathology", "Blood Bank", "Lab Status", "Autopsy", "Chemistry Panel",
                     "Hematology", "Microbiology Reports"}));
    EXPECT_EQ(page->lblReports->Caption(), "Lab Results");
    EXPECT_EQ(uLabRepID, "1:MOST RECENT") << "the first view runs first";
    Run(page, "Chemistry Panel");
    EXPECT_NE(Text(page).find("POTASSIUM     5.6 H"), std::string::npos) << Text(page);
    EXPECT_EQ(SentTo("QBWRP REPORT TEXT"), ReportTextCall("L:QB_LCH:CHEMISTRY PANEL"));
    EXPECT_EQ(uLabRepID, "QB_LCH:CHEMISTRY PANEL");
    EXPECT_EQ(page->lblTitle->Caption(), "Chemistry Panel");
    Run(page, "Hematology");
    EXPECT_NE(Text(page).find("HEMOGLOBIN"), std::string::npos);
    // After a run, uPrevReportNode points at the node just run, so it is Hematology and no longer
    // Chemistry Panel.
    EXPECT_EQ(page->uPrevReportNode, NodeAt(page, "Hematology"));
    // the Labs tab reloads and runs its first report from the Clear button
    page->btnClearClick(nullptr);
    EXPECT_EQ(uLabRepID, "1:MOST RECENT");
    EXPECT_EQ(page->lblMostRecent->Caption(), "No Lab Data") << "this store has no lab results";
}

TEST_F(ReportPagesTest, TheLabsTabTellsFoldersViewsAndOtherKindsApart) {
    // Three kinds in one list: a folder by its type M, a view with the ID 1, and an ordinary text
    // report. The view's definition names the same procedure as the text report, so the procedure
    // alone does not tell them apart.
    FHost.On("QBWRP3 EXPAND COLUMNS", [](const devserver::Request&) {
        return devserver::Reply::Lines({"[REPORT LIST]", "QB_LMENU^Lab Menu^^^^^^M", "1^Most Recent^;;;0^^^^^R^0^QBWRP REPORT TEXT",
                                        "QB_LCH^Chemistry Panel^;;;42^^^^^R^0^QBWRP REPORT TEXT^201", "$$END"});
    });
    TfrmLabs* page = Labs();
    page->DisplayPage();
    EXPECT_EQ(uLabRepID, "QB_LMENU:LAB MENU");
    EXPECT_EQ(CallsOf("QBWRP REPORT TEXT"), 0);
    EXPECT_EQ(Text(page), "");
    Run(page, "Most Recent");   // a view of its own: not fetched as text
    EXPECT_EQ(CallsOf("QBWRP REPORT TEXT"), 0);
    Run(page, "Chemistry Panel");
    EXPECT_EQ(SentTo("QBWRP REPORT TEXT"), ReportTextCall("L:QB_LCH:CHEMISTRY PANEL"));
    EXPECT_NE(Text(page).find("POTASSIUM"), std::string::npos);
    EXPECT_EQ(page->uQualifierType, 0);
    // The qualifier is the last semicolon piece of the definition's third field: ";;;42" gives 42.
    EXPECT_EQ(Piece(uRemoteType, '^', 5), "42");
}

// Both pages are filled, cleared and shown again for another patient, because text left over from
// the first patient would be read as the second's. The trees themselves do not depend on the
// patient and are kept.
TEST_F(ReportPagesTest, APatientChangeEmptiesBothPagesAndTheNextDisplayStartsAgain) {
    TfrmReports* reports = Reports();
    TfrmLabs* labs = Labs();
    reports->DisplayPage();
    Run(reports, "Clinical Reports>Discharges>Recent Discharges>Discharge Summary");
    labs->DisplayPage();
    Run(labs, "Chemistry Panel");
    // Both pages must hold text before the change, or finding them empty afterwards would show
    // nothing.
    ASSERT_FALSE(Text(reports).empty());
    ASSERT_FALSE(Text(labs).empty());
    // The casts give both pointers the common base type, which the braced list needs to have one
    // element type.
    for (TfrmReportPage* page : {static_cast<TfrmReportPage*>(reports), static_cast<TfrmReportPage*>(labs)}) {
        page->ClearPtData();
        EXPECT_EQ(Text(page), "");
        EXPECT_EQ(page->lblTitle->Caption(), "");
        EXPECT_EQ(page->uLocalReportData.Count(), 0);
        EXPECT_EQ(page->WebBrowser->Text(), "");
    }
    SelectPatient("100002");
    labs->DisplayPage();
    EXPECT_EQ(uLabRepID, "1:MOST RECENT") << "the first view again for the new patient";
    Run(labs, "Chemistry Panel");
    EXPECT_NE(Text(labs).find("SODIUM        141"), std::string::npos) << Text(labs);
    // Potassium was in the first patient's panel, so finding it here would mean that old text had
    // stayed.
    EXPECT_EQ(Text(labs).find("POTASSIUM"), std::string::npos);
    reports->DisplayPage();
    EXPECT_EQ(reports->tvReports->Selected(), reports->tvReports->Items()->GetFirstNode());
    Run(reports, "Clinical Reports>Discharges>Recent Discharges>Discharge Summary");
    EXPECT_NE(Text(reports).find("wrist"), std::string::npos);
    EXPECT_EQ(CallsOf("QBWRP3 EXPAND COLUMNS"), 2);   // each tree loaded once in the session
}

TEST_F(ReportPagesTest, AFontChangeKeepsTheTablePartsShare) {
    TfrmReports* page = Reports();
    page->pnlRightMiddle->SetVisible(true);
    page->pnlRightMiddle->SetHeight(200);
    // The old heights are read before the font changes, since SetFontSize lays out these parts
    // anew and the share is reckoned from the layout before it.
    const int oldMiddle = page->pnlRightMiddle->Height();
    const int oldSplitter = page->sptVert->Height();
    const int oldTop = page->pnlRightTop->Height();
    const int oldRight = page->pnlRight->Height();
    page->SetFontSize(12);
    EXPECT_EQ(page->memText->Font()->Size(), 12);
    const int available = page->Parent()->ClientHeight();
    const int bottom = page->shpPageBottom ? page->shpPageBottom->Height() : 0;
    // The middle part keeps its share of the room that the splitter and the top part leave. For
    // example, 200 of an old 460 with 400 available now gives 173.9, rounded to 174, and less 14
    // that is 160. The result is never below 20. Splitter and top are read after the change here,
    // because they may have grown with the font.
    const double want = static_cast<double>(available - bottom - page->sptVert->Height() - page->pnlRightTop->Height()) *
                        oldMiddle / (oldRight - oldSplitter - oldTop);
    EXPECT_EQ(page->pnlRightMiddle->Height(), std::max(20, static_cast<int>(std::lround(want)) - 14));
}

TEST_F(ReportPagesTest, TheReportsTabIsSavedAsPicturesOfATextAndAnHtmlReport) {
    TfrmReports* page = Reports();
    page->DisplayPage();
    NodeAt(page, "Clinical Reports")->Expand(true);
    struct Case {
        const char* path;
        const char* file;
    } cases[] = {{"Clinical Reports>Discharges>Recent Discharges>Discharge Summary", "reports-text.png"},
                 {"Clinical Reports>Care Plan", "reports-html.png"}};
    for (const Case& c : cases) {
        Run(page, c.path);
        ui::Application->ProcessMessages();  // what is pending is drawn first
        const std::string file = (std::filesystem::current_path() / c.file).string();
        // A picture from an earlier run is removed first, so the checks below can only pass on a
        // file saved now. Removing a file that does not exist is no error.
        std::filesystem::remove(file);
        ASSERT_TRUE(ui::test::SaveScreenshot(page, file)) << file;
        // The size check catches a picture that was saved but holds next to nothing.
        EXPECT_GT(std::filesystem::file_size(file), 2000u) << file;
    }
}


}  // namespace zelt::test

namespace zelt::test {

// Choosing a lab report empties the main window's second status-bar panel; the Reports tab
// leaves it alone.
TEST_F(ReportPagesTest, ChoosingALabReportEmptiesTheMainWindowsSecondStatusPanel) {
    // The panels count from 0, so index 1 is the second. It is filled by hand to see which page
    // empties it.
    FFrame.StatusPanels[1] = "2 notifications";
    TfrmReports* reports = Reports();
    reports->DisplayPage();
    Run(reports, "Dietetics Profile");
    EXPECT_EQ(FFrame.StatusPanels[1], "2 notifications");
    TfrmLabs* labs = Labs();
    // Displaying Labs for the first time runs its first report, and that already counts as
    // choosing one.
    labs->DisplayPage();
    EXPECT_EQ(FFrame.StatusPanels[1], "");
    // The panel is filled again, so that the second check stands for the run of Hematology alone.
    FFrame.StatusPanels[1] = "2 notifications";
    Run(labs, "Hematology");
    EXPECT_EQ(FFrame.StatusPanels[1], "");
}


// The header's height is a sum: the title, an extra that grows with the font, the tabs if shown,
// and the size asked for the middle. Expected values are written as these sums so that a failing
// row shows which part is off.
TEST_F(ReportPagesTest, TheHeaderGrowsWithTheFontAndMakesRoomForSiteTabs) {
    TfrmReports* page = Reports();
    page->DisplayPage();
    page->TabControl1->Tabs()->Clear();
    page->TabControl1->Tabs()->Add("Local");
    page->TabControl1->Tabs()->Add("Remote");
    const int title = TfrmReportPage::TitleHeight;
    const int tab = page->TabControl1->Height();
    struct Case {
        int Points;
        // The height asked for the date buttons' row; 0 means no row, and then nothing is added or
        // raised.
        int MidSize;
        bool Tabs;
        // The whole header, including tabs and date buttons, and not the height of pnlRightTop
        // alone.
        int Want;
    } cases[] = {
        {8, 0, false, title},
        {10, 0, false, title},
        {12, 0, false, 18 + title},
        {14, 0, true, 21 + title + tab},
        {15, 0, false, 21 + 10 + title},
        {18, 70, false, 70 + 27 + 10 + title},
        {12, 10, false, 42 + 18 + title},   // a size below the date buttons' row is raised to 42
        {8, 45, true, 45 + title + tab},
    };
    for (const Case& c : cases) {
        page->Font()->SetSize(c.Points);
        page->TabControl1->SetVisible(c.Tabs);
        EXPECT_EQ(page->RightTopHeader(c.MidSize), c.Want) << c.Points << " points, " << c.MidSize;
        // Tabs and date buttons take their room out of the header's total. What is left goes to
        // pnlRightTop, which never gets less than the title's height.
        const int below = (c.Tabs ? tab : 0) + (page->pnlDateButtons->Visible() ? page->pnlDateButtons->Height() : 0);
        EXPECT_EQ(page->pnlRightTop->Height(), std::max(title, c.Want - below)) << c.Points << " points";
    }
    // one tab alone is never shown, so it takes no room
    page->TabControl1->Tabs()->Delete(1);
    page->Font()->SetSize(8);
    EXPECT_EQ(page->RightTopHeader(0), title);
}

// Three states give three middle sizes: 45 with radio buttons in use but no node selected, 70 with
// a node selected, and none when radio buttons are not in use. The 18 in each sum is the extra for
// a 12 point font.
TEST_F(ReportPagesTest, HidingTheSiteTabsSizesTheHeaderForTheDateButtons) {
    TfrmReports* page = Reports();
    page->DisplayPage();
    page->Font()->SetSize(12);
    const int title = TfrmReportPage::TitleHeight;
    page->uUseRadioButton = true;
    page->tvReports->SetSelected(nullptr);
    page->HideTabControl();
    // The two panels are added up because the date buttons' row is cut from the header's total;
    // the sum holds whether or not the row is shown.
    EXPECT_EQ(page->pnlRightTop->Height() + (page->pnlDateButtons->Visible() ? page->pnlDateButtons->Height() : 0),
              45 + 18 + title);
    page->tvReports->SetSelected(page->tvReports->Items()->GetFirstNode());
    page->HideTabControl();
    // Asking for a middle size of 70 directly must give the same total as HideTabControl reached
    // by itself.
    EXPECT_EQ(page->RightTopHeader(70), 70 + 18 + title);
    EXPECT_EQ(page->pnlRightTop->Height() + (page->pnlDateButtons->Visible() ? page->pnlDateButtons->Height() : 0),
              70 + 18 + title);
    page->uUseRadioButton = false;
    page->HideTabControl();
    EXPECT_EQ(page->pnlRightTop->Height(), 18 + title);
}

}  // namespace zelt::test
