// The two report tabs in a window of their own over the demo store.
#include "ReportPagesFixture.h"

#include "controls/QBCtrlsCaption.h"
#include "controls/QBCtrlsTree.h"
#include "platform/ui/Forms.h"
#include "platform/ui/TreeView.h"
#include "reports/rReports.h"
#include "session/uCore.h"

namespace zelt::test {

// Builds the surroundings a report page needs and drives the page as a user would. The constructor
// loads the store, drops cached report lists, sets the frame and the patient, and only then shows
// the holder window; Reports() and Labs() put their page into it on first use. Tests pick a node
// by its captions, run it, and read back the page's text or the calls the host recorded. The
// destructor undoes this in reverse, because the report lists and IDs are globals that outlive a
// test.
ReportPagesTest::ReportPagesTest() {
    FHost.DataStore().LoadFixture("demo_reports");
    ReleaseReportLists();
    SetChartFrame(&FFrame);
    SelectPatient("100001");
    FHolder = rtl::Create<ui::TForm>(ui::Application);
    FHolder->SetBounds(0, 0, 1000, 640);
    FHolder->Show();
}

ReportPagesTest::~ReportPagesTest() {
    FreePages();
    ui::FreeComponent(FHolder);
    SetChartFrame(nullptr);
    ReleaseReportLists();
    uRemoteType.clear();
    uReportID.clear();
    uLabRepID.clear();
}

// The pointers are cleared so that a test may free the pages early: the destructor's second call
// then does nothing, and a later Reports() makes a new page.
void ReportPagesTest::FreePages() {
    if (FReports) ui::FreeComponent(FReports);
    if (FLabs) ui::FreeComponent(FLabs);
    FReports = nullptr;
    FLabs = nullptr;
}

namespace {
template <typename T>
T* MakePage(ui::TForm* Holder) {
    T* page = rtl::Create<T>(ui::Application);
    page->SetParent(Holder);
    page->SetBounds(0, 0, Holder->ClientWidth(), Holder->ClientHeight());
    page->SetAlign(ui::alClient);
    page->Show();
    return page;
}
}  // namespace

TfrmReports* ReportPagesTest::Reports() {
    if (!FReports) FReports = MakePage<TfrmReports>(FHolder);
    return FReports;
}

TfrmLabs* ReportPagesTest::Labs() {
    if (!FLabs) FLabs = MakePage<TfrmLabs>(FHolder);
    return FLabs;
}

// For "Clinical Reports>Care Plan" the first round searches the top nodes and the second the
// children of the node found. A caption that is missing at its level ends the search with null.
ui::TTreeNode* ReportPagesTest::NodeAt(TfrmReportPage* Page, const std::string& Path) {
    ui::TTreeNode* node = nullptr;
    size_t start = 0;
    while (start <= Path.size()) {
        size_t end = Path.find('>', start);
        if (end == std::string::npos) end = Path.size();
        const std::string caption = Path.substr(start, end - start);
        ui::TTreeNode* next = node ? node->getFirstChild() : Page->tvReports->Items()->GetFirstNode();
        while (next && next->Text() != caption) next = next->getNextSibling();
        if (!next) return nullptr;
        node = next;
        // After the last caption this is one past the path's length, which ends the loop.
        start = end + 1;
    }
    return node;
}

void ReportPagesTest::Run(TfrmReportPage* Page, const std::string& Path) {
    ui::TTreeNode* node = NodeAt(Page, Path);
    // A failed assertion leaves only this method; the calling test goes on.
    ASSERT_NE(node, nullptr) << Path;
    Page->tvReports->SetSelected(node);
    Page->tvReportsClick(Page->tvReports);
}

Lines ReportPagesTest::SentTo(const std::string& Name) const {
    Lines sent;
    for (const devserver::CallRecord& call : FHost.Calls()) {
        if (call.Name != Name) continue;
        // Each match replaces the one before, so the last call wins. No call and a call without
        // parameters both give an empty list.
        sent.clear();
        for (const devserver::Param& p : call.Params) sent.push_back(p.Value);
    }
    return sent;
}

int ReportPagesTest::CallsOf(const std::string& Name) const {
    int count = 0;
    for (const devserver::CallRecord& call : FHost.Calls()) count += call.Name == Name;
    return count;
}

std::string ReportPagesTest::Text(TfrmReportPage* Page) { return Page->FReportText->Text(); }

}  // namespace zelt::test
