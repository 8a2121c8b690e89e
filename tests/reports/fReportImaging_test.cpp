// The Reports tab's imaging exams: the procedures tree grouping the exams of one parent
// procedure, the tree and the exam table following each other by keys and mouse, the message
// label, a set's shared report and the notices of shown reports to the user's other programs.
#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>

#include "ReportPagesFixture.h"
#include "chart/uNotifyApps.h"
#include "controls/QBCtrlsCaption.h"
#include "controls/QBCtrlsTree.h"
#include "foundation/QBFn.h"
#include "platform/broadcast/Broadcast.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ListView.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/TreeView.h"
#include "reports/rReports.h"
#include "session/uCore.h"
#include "support/ui/UiTestSupport.h"

namespace zelt::test {

namespace {

// Keeps the plain messages that would go out to the user's other programs.
class TBroadcastLog : public rtl::IBroadcastTransport {
public:
    // The transport reports itself as present, so that messages are handed to Send.
    bool Available() override { return true; }
    // Only the text of ZELT_EVENT_MSG is kept. Messages of other names are dropped but still
    // answered with true, so the sender sees a delivery in both cases.
    bool Send(const std::string& Name, int64_t, const std::string& Text, unsigned) override {
        std::lock_guard<std::mutex> lock(FLock);
        if (Name == ZELT_EVENT_MSG) FSent.push_back(Text);
        return true;
    }
    // A copy is returned, so the caller can go through it without the lock while a worker adds
    // further messages.
    std::vector<std::string> Sent() {
        std::lock_guard<std::mutex> lock(FLock);
        return FSent;
    }
    void Reset() {
        std::lock_guard<std::mutex> lock(FLock);
        FSent.clear();
    }

private:
    // Guards FSent, which is written from the sending worker and read from the test's thread. Each
    // access above takes it.
    std::mutex FLock;
    std::vector<std::string> FSent;
};

// Outlives the tests: a worker stopped at shut-down may still finish a send into it.
TBroadcastLog& Log() {
    static TBroadcastLog log;
    return log;
}

// The report events the plain message carried ("RPT^ZELT^dfn^" and the text), in order.
std::vector<std::string> ReportNotices() {
    // Notices wait in a buffer before they are sent. Without the flush a notice could be missed,
    // and a test that expects none could pass too early.
    FlushNotifierBuffer();
    std::vector<std::string> notices;
    // A search from the end limited to position 0 is a test for the beginning of the text, so
    // other kinds of events are left out.
    for (const std::string& text : Log().Sent())
        if (text.rfind("RPT^ZELT^", 0) == 0) notices.push_back(text);
    return notices;
}

// An exam line as the tab reads it: procedure (4), member-of-set code (10), parent (11).
std::string ExamLine(const std::string& Procedure, const std::string& Set, const std::string& Parent) {
    // ExamLine("A1", "1", "A") gives "SITE^i1^01/02/2026 10:00^A1^^^^^^1^A". The six carets after
    // the procedure leave pieces 5 to 9 empty and bring the set code to piece 10.
    return "SITE^i1^01/02/2026 10:00^" + Procedure + "^^^^^^" + Set + "^" + Parent;
}

// The tree as text: each node's caption, its children in brackets.
std::string Shape(ui::TTreeNode* First) {
    std::string text;
    for (ui::TTreeNode* node = First; node; node = node->getNextSibling()) {
        if (!text.empty()) text += " ";
        text += node->Text();
        if (node->getFirstChild()) text += "(" + Shape(node->getFirstChild()) + ")";
    }
    return text;
}

// The three top nodes stand for the three kinds of procedure: a single exam, a parent whose exams
// have reports of their own, and a parent whose exams share one report.
constexpr const char* Chest = "CHEST 2 VIEWS PA&LAT";
constexpr const char* Spine = "SPINE SERIES";
constexpr const char* CtSet = "CT CHEST ABDOMEN PELVIS W CONT";

}  // namespace

class ImagingTest : public ReportPagesTest {
protected:
    ImagingTest() {
        // events go out only once the program has its main window
        if (!ui::Application->MainForm()) ui::Application->CreateForm<ui::TForm>();
        // The notifier's state and the log outlive a test, so both are cleared first. The
        // transport is in place before notices are switched on, so none can go out by another way.
        ResetAppNotification();
        Log().Reset();
        rtl::SetBroadcastTransport(&Log());
        NotifyOtherPrograms(true);
        SelectPatient("100008");
    }
    ~ImagingTest() override {
        // The pages go first, then the notifier is released, and the transport is taken away last.
        // Whatever the first two steps still send therefore finds the log in place.
        FreePages();
        ReleaseAppNotification();
        ResetAppNotification();
        rtl::SetBroadcastTransport(nullptr);
    }
    void NotifyOtherPrograms(bool On) {
        // The insert makes sure that the user has a row, since an update of a missing row would
        // change nothing and report no error. An existing row is kept as it is.
        FHost.DataStore().Execute("INSERT OR IGNORE INTO user_chart (user_ien) VALUES (1201)");
        FHost.DataStore().Execute("UPDATE user_chart SET notify_apps = ?1 WHERE user_ien = 1201",
                                  {static_cast<std::int64_t>(On)});
        // Signing on comes after the update, so the new session begins with the changed setting.
        // The patient is chosen again after it.
        SignOn("tallis12;maren.1201");
        SelectPatient("100008");
    }
    // The imaging report run for EVERSHED,CORMAC.
    TfrmReports* Imaging() {
        TfrmReports* page = Reports();
        page->DisplayPage();
        Run(page, "Date Range Reports>Imaging");
        return page;
    }
    // Looks among the top nodes only and compares the caption exactly. An exam inside a group is
    // not found and gives null, like an unknown caption.
    static ui::TTreeNode* TopNode(TfrmReports* Page, const std::string& Caption) {
        for (ui::TTreeNode* n = Page->tvProcedures->Items()->GetFirstNode(); n; n = n->getNextSibling())
            if (n->Text() == Caption) return n;
        return nullptr;
    }
    // A row number, or -1 when no row is selected, the value the step table below uses for group
    // nodes.
    static int SelectedRow(TfrmReports* Page) {
        ui::TListItem* row = Page->lvReports->Selected();
        return row ? row->Index() : -1;
    }
    static std::string SelectedNode(TfrmReports* Page) {
        ui::TTreeNode* node = Page->tvProcedures->Selected();
        // The dash stands for no selection, so that it differs from a node with an empty caption.
        return node ? node->Text() : std::string("-");
    }
};

TEST_F(ImagingTest, ConsecutiveExamsOfOneParentMakeOneGroup) {
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        const char* shape;
    } cases[] = {
        {"parents A, A, B, standalone, A",
         {ExamLine("A1", "1", "A"), ExamLine("A2", "1", "A"), ExamLine("B1", "2", "B"), ExamLine("S", "", ""),
          ExamLine("A3", "1", "A")},
         "A(A1 A2) B(B1) S A(A3)"},
        {"a standalone first", {ExamLine("S", "", ""), ExamLine("A1", "2", "A"), ExamLine("A2", "2", "A")}, "S A(A1 A2)"},
        {"standalone exams only", {ExamLine("S1", "", ""), ExamLine("S2", "", "")}, "S1 S2"},
        {"a parent's name compared exactly", {ExamLine("A1", "1", "A"), ExamLine("a1", "1", "a")}, "A(A1) a(a1)"},
    };
    TfrmReports* page = Reports();
    for (const Case& c : cases) {
        // Clearing the tree frees its nodes, so each case also starts with fresh null pointers for
        // the parent and the current node.
        page->tvProcedures->Items()->Clear();
        ui::TTreeNode* parent = nullptr;
        ui::TTreeNode* current = nullptr;
        std::vector<ui::TTreeNode*> added;
        for (const std::string& line : c.lines) {
            // The parent and the current node are carried from one line to the next, and only
            // neighbouring lines are joined. In the first case the standalone S ends group B, so
            // A3 opens a second A instead of joining the first.
            page->LoadProceduresTreeView(line, parent, current);
            ASSERT_NE(current, nullptr) << c.name;
            EXPECT_EQ(current->Text(), Piece(line, '^', 4)) << c.name << ": the current node is the exam's";
            added.push_back(current);
        }
        EXPECT_EQ(Shape(page->tvProcedures->Items()->GetFirstNode()), c.shape) << c.name;
        for (size_t i = 0; i < added.size(); ++i) {
            const TProcedureTreeObject* record = page->ProcedureRecord(added[i]);
            ASSERT_NE(record, nullptr);
            EXPECT_EQ(record->ProcedureName, Piece(c.lines[i], '^', 4));
            EXPECT_EQ(record->MemberOfSet, Piece(c.lines[i], '^', 10));
            EXPECT_EQ(record->Associate, -1) << "the caller gives the row";
            // Only an exam inside a group has a parent node. The group's record has an empty
            // procedure name, takes its parent name from piece 11 and shares the set code of its
            // first child.
            if (ui::TTreeNode* group = added[i]->Parent()) {
                const TProcedureTreeObject* opened = page->ProcedureRecord(group);
                ASSERT_NE(opened, nullptr);
                EXPECT_EQ(opened->ProcedureName, "") << c.name;
                EXPECT_EQ(opened->ParentName, Piece(c.lines[i], '^', 11));
                EXPECT_EQ(opened->MemberOfSet, page->ProcedureRecord(group->getFirstChild())->MemberOfSet);
                EXPECT_EQ(opened->Associate, -1);
            }
        }
    }
}

TEST_F(ImagingTest, TheImagingReportListsTheExamsBesideTheirProcedures) {
    TfrmReports* page = Imaging();
    EXPECT_EQ(SentTo("QBWJX IMAGING EXAMS1"), (Lines{"100008"}));
    EXPECT_EQ(CallsOf("QBWTPD GETIMG"), 1);
    EXPECT_EQ(page->uQualifier, "T-730;T;100;3");
    ui::TListItems* rows = page->lvReports->Items();
    ASSERT_EQ(rows->Count(), 8);
    // Column 0 is the row's caption, so column 1 is the first sub-item: the hidden ID is read
    // below as (*first)[0], and the procedure in column 3 as (*first)[2].
    EXPECT_EQ(page->lvReports->Columns()->Items(1)->Width(), 0) << "the exam's ID is not shown";
    const rtl::TStrings* first = rows->Item(0)->SubItems();
    EXPECT_EQ(rows->Item(0)->Caption(), "KESTREL VALE");
    EXPECT_EQ((*first)[0], "i6979887.8891-1041");
    EXPECT_EQ((*first)[2], Chest);
    EXPECT_EQ((*first)[3], "COMPLETE - Abnormal");
    EXPECT_EQ((*first)[4], "General Radiology");
    EXPECT_EQ((*first)[5], "1041");
    EXPECT_EQ(rows->Item(0)->SubItemImage(1), 1) << "an exam with images";
    EXPECT_EQ(rows->Item(6)->SubItemImage(1), 6) << "an exam without";
    EXPECT_EQ(Shape(page->tvProcedures->Items()->GetFirstNode()),
              "CHEST 2 VIEWS PA&LAT SPINE SERIES(CERVICAL SPINE 2 OR 3 VIEWS LUMBAR SPINE 2 OR 3 VIEWS) "
              "CT CHEST ABDOMEN PELVIS W CONT(CT CHEST W CONTRAST CT ABDOMEN W CONTRAST CT PELVIS W CONTRAST) "
              "ANKLE 3+ VIEWS LEFT US ABDOMEN COMPLETE");
    // each exam's node knows its row
    ui::TTreeNodes* nodes = page->tvProcedures->Items();
    std::vector<int> rowsOfExams;
    // The node list is flat and includes the children: ten nodes here, two of them groups. The
    // groups are skipped by their empty procedure name, which leaves eight exams with rows 0 to 7
    // in tree order.
    for (int i = 0; i < nodes->Count(); ++i)
        if (const TProcedureTreeObject* r = page->ProcedureRecord(nodes->Item(i)); !r->ProcedureName.empty())
            rowsOfExams.push_back(r->Associate);
    EXPECT_EQ(rowsOfExams, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_TRUE(page->pnlProcedures->Visible());
    EXPECT_EQ(page->lblProcedures->Caption(), "Radiology Procedures");
    EXPECT_TRUE(page->lblProcTypeMsg->Visible());
    EXPECT_FALSE(page->pnlLeftBottom->Visible());
    EXPECT_EQ(SelectedNode(page), Chest) << "the first procedure is selected";
    EXPECT_EQ(page->lvReports->SelCount(), 0) << "and nothing fetched before the user chooses";
    EXPECT_EQ(Text(page), "\r\nSelect an imaging exam...");
    // Selecting the first procedure while the report loads must not fetch its text, or the
    // instruction in the text box would be replaced at once.
    EXPECT_EQ(CallsOf("QBWRP REPORT TEXT"), 0);

    // another report takes the procedures away
    Run(page, "Dietetics Profile");
    EXPECT_FALSE(page->pnlProcedures->Visible());
    EXPECT_FALSE(page->lblProcTypeMsg->Visible());
    EXPECT_EQ(page->tvProcedures->Items()->Count(), 0);
}

TEST_F(ImagingTest, APatientWithoutExamsIsToldSo) {
    SelectPatient("100001");
    TfrmReports* page = Reports();
    page->DisplayPage();
    Run(page, "Date Range Reports>Imaging");
    EXPECT_EQ(page->lvReports->Items()->Count(), 0);
    EXPECT_EQ(page->tvProcedures->Items()->Count(), 0);
    // The text box tells this case from a loaded list, which asks the user to select an exam
    // instead.
    EXPECT_EQ(Text(page), "\r\nNo imaging reports found...");
}

TEST_F(ImagingTest, APatientChangeOrAReloadedTreeEmptiesTheProcedures) {
    TfrmReports* page = Imaging();
    ASSERT_GT(page->tvProcedures->Items()->Count(), 0);
    page->ClearPtData();
    EXPECT_EQ(page->tvProcedures->Items()->Count(), 0);
    EXPECT_FALSE(page->pnlProcedures->Visible());
    EXPECT_EQ(page->lblProcTypeMsg->Caption(), "");
    // the programmer's "Clear" builds the report tree again: the exams' rows go, and their tree
    Run(page, "Date Range Reports>Imaging");
    // Selecting a group fills the label, so the checks after the clearing have something to see
    // disappear.
    page->tvProcedures->SetSelected(TopNode(page, Spine));
    ASSERT_NE(page->lblProcTypeMsg->Caption(), "");
    page->btnClearClick(page->btnClear);
    EXPECT_EQ(page->lvReports->Items()->Count(), 0);
    EXPECT_EQ(page->tvProcedures->Items()->Count(), 0);
    EXPECT_FALSE(page->pnlProcedures->Visible());
    EXPECT_FALSE(page->lblProcTypeMsg->Visible());
}

TEST_F(ImagingTest, TheTreesKeysSelectTheExamsAndSetTheLabel) {
    TfrmReports* page = Imaging();
    page->tvProcedures->SetFocus();
    // The window system may grant the focus a little later, and the keys below are meant for the
    // focused tree, so the test waits for it.
    ASSERT_TRUE(ui::test::WaitFor([&] { return page->tvProcedures->Focused(); }));
    struct Step {
        ui::Word key;
        const char* node;
        int row;          // the exam row selected, -1 none
        const char* label;
        const char* text; // a part of the report box's text
    } steps[] = {
        {ui::VK_DOWN, Spine, -1, "Descendent Procedures - Select to view individual reports",
         "Descendent Procedures - Select to view individual reports..."},
        {ui::VK_RIGHT, Spine, -1, "Descendent Procedures - Select to view individual reports", "individual reports..."},
        {ui::VK_DOWN, "CERVICAL SPINE 2 OR 3 VIEWS", 1, "Descendent Procedure", "DEGENERATIVE CHANGE C5-C6"},
        {ui::VK_DOWN, "LUMBAR SPINE 2 OR 3 VIEWS", 2, "Descendent Procedure", "FACET ARTHROPATHY"},
        {ui::VK_DOWN, CtSet, -1, "Descendent Procedures with shared report", "NO EVIDENCE OF METASTATIC DISEASE"},
        {ui::VK_RIGHT, CtSet, -1, "Descendent Procedures with shared report", "NO EVIDENCE OF METASTATIC DISEASE"},
        {ui::VK_DOWN, "CT CHEST W CONTRAST", 3, "Descendent Procedure with shared report", "Cases 1020-1022"},
        {ui::VK_DOWN, "CT ABDOMEN W CONTRAST", 4, "Descendent Procedure with shared report", "Cases 1020-1022"},
        {ui::VK_DOWN, "CT PELVIS W CONTRAST", 5, "Descendent Procedure with shared report", "Cases 1020-1022"},
        {ui::VK_DOWN, "ANKLE 3+ VIEWS LEFT", 6, "Standalone (single) procedure", "NO FRACTURE"},
        {ui::VK_UP, "CT PELVIS W CONTRAST", 5, "Descendent Procedure with shared report", "Cases 1020-1022"},
        {ui::VK_LEFT, CtSet, -1, "Descendent Procedures with shared report", "NO EVIDENCE OF METASTATIC DISEASE"},
        {ui::VK_HOME, Chest, 0, "Standalone (single) procedure", "RIGHT LOWER LOBE PNEUMONIA"},
    };
    // Each step starts where the one before it ended, so their order matters. Right on a closed
    // group opens it without moving, which is why the next Down reaches its first exam. Left on an
    // exam goes to its parent, and Up from the ankle exam enters the CT group from below because
    // it is still open.
    for (const Step& s : steps) {
        ui::test::PressKey(page->tvProcedures, s.key);
        const std::string at = std::string("after key ") + std::to_string(s.key) + " to " + s.node;
        EXPECT_EQ(SelectedNode(page), s.node) << at;
        EXPECT_EQ(SelectedRow(page), s.row) << at;
        // The table allows several rows to be selected, so moving through the tree has to drop the
        // previous row before it takes the next.
        EXPECT_LE(page->lvReports->SelCount(), 1) << at;
        EXPECT_EQ(page->lblProcTypeMsg->Caption(), s.label) << at;
        EXPECT_NE(Text(page).find(s.text), std::string::npos) << at << ": " << Text(page);
    }
    // Enter runs the click: the exam shown again, and the key taken up
    const int fetches = CallsOf("QBWRP REPORT TEXT");
    ui::Word key = ui::VK_RETURN;
    page->tvProceduresKeyDown(page->tvProcedures, key, 0);
    // The key is passed by reference and set to 0 when the handler has used it. The letter X
    // further down comes back unchanged, so it stays available to others.
    EXPECT_EQ(key, 0);
    EXPECT_EQ(CallsOf("QBWRP REPORT TEXT"), fetches + 1);
    EXPECT_EQ(SelectedRow(page), 0);
    key = 'X';
    page->tvProceduresKeyDown(page->tvProcedures, key, 0);
    EXPECT_EQ(key, 'X');
}

TEST_F(ImagingTest, ClickingARowSelectsItsProcedureAndClickingANodeItsRow) {
    TfrmReports* page = Imaging();
    auto clickRow = [&](int Row) {
        // The click goes to the middle of the row's height and 40 pixels in from its left edge.
        const ui::TRect r = page->lvReports->ItemRect(Row);
        ui::test::ClickMouse(page->lvReports, r.Left + 40, (r.Top + r.Bottom) / 2);
    };
    auto clickNode = [&](ui::TTreeNode* Node) {
        ASSERT_NE(Node, nullptr);
        // With true the rectangle covers only the caption, so the click lands on the text and not
        // on the button that opens a group.
        const ui::TRect r = Node->DisplayRect(true);
        ui::test::ClickMouse(page->tvProcedures, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    };
    // Row 4 is the second exam of the CT set, whose node has not been opened yet, so the tree has
    // to open it to show the selection.
    clickRow(4);
    EXPECT_EQ(SelectedNode(page), "CT ABDOMEN W CONTRAST") << "the set opens to show the exam";
    EXPECT_EQ(page->lblProcTypeMsg->Caption(), "Descendent Procedure with shared report");
    EXPECT_EQ(SentTo("QBWRP REPORT TEXT")[4], "6979894.8587-1021#1021") << "the exam and its case";
    // The same exam is written in two ways: the page's own variable keeps the leading "i", while
    // the call sends the ID without it. Both end with "#" and the case number.
    EXPECT_EQ(Piece(uRemoteType, '^', 5), "i6979894.8587-1021#1021");
    clickRow(7);
    EXPECT_EQ(SelectedNode(page), "US ABDOMEN COMPLETE");
    EXPECT_EQ(page->lblProcTypeMsg->Caption(), "Standalone (single) procedure");
    EXPECT_NE(Text(page).find("NORMAL ABDOMINAL ULTRASOUND"), std::string::npos);
    EXPECT_EQ(Text(page).find("Select an imaging exam"), std::string::npos) << "the exam's report replaces the instruction";

    clickNode(TopNode(page, "ANKLE 3+ VIEWS LEFT"));
    EXPECT_EQ(SelectedRow(page), 6);
    EXPECT_EQ(page->lvReports->SelCount(), 1);
    EXPECT_NE(Text(page).find("Case 1007"), std::string::npos) << Text(page);
    EXPECT_EQ(Text(page).find("Case 1001"), std::string::npos) << "one exam's report at a time";
    clickNode(TopNode(page, Spine));
    // This parent has no report of its own, so no row stays selected and an instruction takes the
    // place of the previous exam's text.
    EXPECT_EQ(page->lvReports->SelCount(), 0);
    EXPECT_EQ(Text(page), "Descendent Procedures - Select to view individual reports...");
    EXPECT_EQ(page->lblProcTypeMsg->Caption(), "Descendent Procedures - Select to view individual reports");
}

TEST_F(ImagingTest, ASetsSharedReportIsItsFirstExamsAndIsToldToOtherPrograms) {
    TfrmReports* page = Imaging();
    page->tvProcedures->SetSelected(TopNode(page, CtSet));
    EXPECT_EQ(page->lvReports->SelCount(), 0) << "no exam row is chosen for the set";
    EXPECT_EQ(page->lblProcTypeMsg->Caption(), "Descendent Procedures with shared report");
    const Lines sent = SentTo("QBWRP REPORT TEXT");
    ASSERT_EQ(sent.size(), 7u);
    EXPECT_EQ(sent[0], "100008");
    EXPECT_EQ(sent[1], "QB_R18:IMAGING~") << "the shared report goes without the report's tag";
    // The set's first exam, case 1020, stands for all three in the call, although no row is
    // selected for it.
    EXPECT_EQ(sent[4], "6979894.8588-1020#1020");
    EXPECT_EQ(Piece(uRemoteType, '^', 5), "i6979894.8588-1020#1020");
    EXPECT_EQ(Text(page).rfind("Exam: CT CHEST ABDOMEN PELVIS W CONT (shared report)", 0), 0u) << Text(page);
    // The caret is at the start, so the report is shown from its first line.
    EXPECT_EQ(page->memText->SelStart(), 0);
    // a row of an exam with images, and one without
    const int rowWithout = 6;
    page->lvReports->Items()->Item(rowWithout)->SetSelected(true);
    // Two notices are expected in the order of the choices: the set is told as its first exam,
    // then the ankle exam as itself. The ID comes without the "#" part, the case number has a
    // piece of its own, and the last piece is 1 with images and 0 without.
    EXPECT_EQ(ReportNotices(),
              (std::vector<std::string>{"RPT^ZELT^100008^JX^i6979894.8588-1020^1020^^^^^^^1",
                                        "RPT^ZELT^100008^JX^i6979912.8489-1007^1007^^^^^^^0"}));
}

TEST_F(ImagingTest, AReportOfOnlyTheExchangesDataIsNeitherFetchedNorTold) {
    TfrmReports* page = Imaging();
    // The flag is piece 9 of the page's report variable. It is set once the list is loaded and
    // before anything is chosen, so it governs both choices below, a set in the tree and a row in
    // the table.
    SetPiece(uRemoteType, '^', 9, "1");
    page->tvProcedures->SetSelected(TopNode(page, CtSet));
    page->lvReports->Items()->Item(0)->SetSelected(true);
    EXPECT_EQ(CallsOf("QBWRP REPORT TEXT"), 0);
    EXPECT_EQ(Text(page), "");
    EXPECT_TRUE(ReportNotices().empty());
}

TEST_F(ImagingTest, SeveralExamsChosenFollowEachOtherBelowASeparator) {
    TfrmReports* page = Imaging();
    page->lvReports->Items()->Item(6)->SetSelected(true);
    // Selecting a second row in code keeps the first one selected, so both reports are shown in
    // row order with a line of 79 equal signs between them.
    page->lvReports->Items()->Item(7)->SetSelected(true);
    EXPECT_NE(Text(page).find("NO FRACTURE.\r\n" + std::string(79, '=') + "\r\nExam: US ABDOMEN COMPLETE"),
              std::string::npos)
        << Text(page);
}

TEST_F(ImagingTest, WithoutOtherProgramsToldAnExamsImagesCannotBeOpened) {
    // The fixture switched the notices on. Switching them off signs the user on again, so it has
    // to come before the page is made and the exams are loaded.
    NotifyOtherPrograms(false);
    TfrmReports* page = Imaging();
    page->lvReports->Items()->Item(0)->SetSelected(true);
    EXPECT_EQ(Text(page).rfind("<Imaging links not active at this site>\r\nExam: CHEST 2 VIEWS", 0), 0u) << Text(page);
    // The first exam must be deselected. Otherwise the ankle report would be added below it, and
    // the check of the text's beginning would still see the chest exam.
    page->lvReports->ClearSelection();
    page->lvReports->Items()->Item(6)->SetSelected(true);
    EXPECT_EQ(Text(page).rfind("Exam: ANKLE", 0), 0u) << "an exam without images needs no link: " << Text(page);
    EXPECT_TRUE(ReportNotices().empty());
}

TEST_F(ImagingTest, AFlaggedExamLineShowsTheFlagBeforeItsText) {
    ui::TBitmap flag;
    flag.LoadFromResourceName("BMP_IMAGEFLAG_1");
    // The width is checked first because it limits the strip of pixels that is searched in each
    // line.
    ASSERT_EQ(flag.Width(), 16);
    TfrmReports* page = Reports();
    page->DisplayPage();
    page->pnlLeftBottom->SetVisible(true);
    // The list is set up by hand for imaging lines, with no report run. The two lines differ in
    // their last piece, Y for the flagged exam and N for the other.
    page->uQualifierType = 3;
    page->lstQualifier->Clear();
    page->lstQualifier->Items()->Add("i1^CHEST^Jan 02,26@10:00^Y");
    page->lstQualifier->Items()->Add("i2^ANKLE^Jan 03,26@11:00^N");
    // With no line selected, the blue of a highlight cannot be counted as part of the flag.
    page->lstQualifier->SetItemIndex(-1);
    // Waiting paint messages are handled first, so that the picture is taken of the finished list.
    ui::Application->ProcessMessages();
    const std::string file = (std::filesystem::current_path() / "reports-imaging-flag.png").string();
    // A picture left by an earlier run is removed, so the one read below can only be the one just
    // saved.
    std::filesystem::remove(file);
    ASSERT_TRUE(ui::test::SaveScreenshot(page, file));
    ui::TBitmap shot;
    shot.LoadFromFile(file);
    const ui::TPoint origin = page->lstQualifier->ClientToScreen({0, 0});
    const ui::TPoint pageOrigin = page->ClientToScreen({0, 0});
    // The picture begins at the page's corner, while line rectangles are relative to the list. The
    // difference between the two screen positions turns one into the other.
    const int dx = origin.X - pageOrigin.X, dy = origin.Y - pageOrigin.Y;
    // the picture's navy frame at the left of the flagged line only
    auto framed = [&](int Row) {
        const ui::TRect r = page->lstQualifier->ItemRect(Row);
        int hits = 0;
        for (int x = r.Left; x < r.Left + flag.Width(); ++x)
            for (int y = r.Top; y < r.Bottom; ++y) {
                const ui::TColor c = shot.Pixel(dx + x, dy + y);
                // A colour keeps red in its lowest byte and blue in its third. Navy, 0x800000,
                // gives red 0, green 0 and blue 128 and is counted, while white fails on red and
                // black on blue.
                const int red = c & 0xff, green = (c >> 8) & 0xff, blue = (c >> 16) & 0xff;
                hits += red < 60 && green < 60 && blue > 100;
            }
        return hits;
    };
    // A minimum is asked for rather than an exact number of pixels, while the unflagged line must
    // have none at all.
    EXPECT_GE(framed(0), 12);
    EXPECT_EQ(framed(1), 0);
}

}  // namespace zelt::test
