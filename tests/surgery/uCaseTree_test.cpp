// The case tree from small tables of case and report lines: the line list per grouping, the tree's
// nodes, pictures, image counts and the groups left empty.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "controls/QBCtrlsTree.h"
#include "foundation/QBFn.h"
#include "platform/ui/TreeView.h"
#include "surgery/uCaseTree.h"

using namespace zelt;

namespace {

using Lines = std::vector<std::string>;

// Builds a case line by position: the surgeon is piece 4 behind a fixed "9;", the non-O.R. flag
// piece 6, the image count piece 11, the "+" for reports below it piece 13 and the parent piece
// 14. That parent is "1", the number of the top line, so an ungrouped case hangs there. An empty
// surgeon leaves piece 4 empty, without the "9;".
std::string CaseLine(const std::string& IEN, const std::string& Proc, const std::string& Date,
                     const std::string& Surgeon, bool NonOR, int Images, bool Children) {
    return IEN + "^" + Proc + "^" + Date + "^" + (Surgeon.empty() ? "" : "9;" + Surgeon) + "^^" + (NonOR ? "1" : "") +
           "^^^^^" + std::to_string(Images) + "^^" + (Children ? "+" : "") + "^1";
}

// Has the image count, the "+" and the parent in pieces 11, 13 and 14 like a case line. Piece 10
// names the case and piece 14 the line above, and the two differ for an addendum: 4807 has case
// 7303 but parent 4803.
std::string ReportLine(const std::string& IEN, const std::string& Title, const std::string& Date,
                       const std::string& Case, const std::string& Parent, int Images, bool Children = false) {
    return IEN + "^" + Title + "^" + Date + "^ASHFORD,MIRA J^1201;TALLIS,MAREN;TALLIS,MAREN^4 SOUTH^completed^^^" +
           Case + ";XVF(^" + std::to_string(Images) + "^^" + (Children ? "+" : "") + "^" + Parent;
}

// Two operations and a non-O.R. procedure; the hernia has two reports, one with an addendum.
Lines Cases() {
    // The dates run from November (7302) over August (7303) to June (7304), so the order of the
    // cases tells whether a tree is ascending. Two of the three cases share a surgeon, which gives
    // the grouping by surgeon a group of two.
    return {CaseLine("7302", "CHOLECYSTECTOMY", "3261110.07", "OSTROVA,LENKA", false, 0, false),
            CaseLine("7303", "HERNIA REPAIR", "3260801.1", "TALLIS,MAREN", false, 0, true),
            ReportLine("4803", "OPERATION REPORT", "3260801.14", "7303", "7303", 0, true),
            ReportLine("4807", "Addendum to OPERATION REPORT", "3260802.09", "7303", "4803", 3),
            ReportLine("4806", "OPERATIVE NOTE", "3260801.11", "7303", "7303", 0),
            CaseLine("7304", "COLONOSCOPY", "3260601.13", "OSTROVA,LENKA", true, 0, true),
            ReportLine("4804", "ENDOSCOPY REPORT", "3260601.15", "7304", "7304", 2)};
}

class CaseTree : public ::testing::Test {
protected:
    CaseTree() : FTree(rtl::CreateUnique<TQBTreeView>(nullptr)) {}
    // The destructor's body runs before FTree is destroyed, so the case objects are released while
    // the nodes that lead to them still exist. The tests keep the same order when they empty the
    // tree: first the objects, then the nodes.
    ~CaseTree() override { KillCaseTreeObjects(FTree.get()); }

    // The lines of the view, built into the tree, empty groups removed.
    void Build(const Lines& Source, const std::string& GroupBy, bool Ascending = false) {
        // Source lines become an ordered list with a top line and any group lines, and that list
        // becomes nodes. The building starts from "0" because the top line has "0" as its parent
        // in piece 14. FList is copied in between, so it shows the list and not the tree; it is
        // added to, so a test that compares it after several builds must clear it first.
        rtl::TStringList source, list;
        for (const std::string& line : Source) source.Add(line);
        FContext.GroupBy = GroupBy;
        FContext.TreeAscending = Ascending;
        CreateListItemsForCaseTree(&list, &source, 1, Ascending, GroupBy);
        for (int i = 0; i < list.Count(); ++i) FList.push_back(list[i]);
        BuildCaseTree(&list, "0", FTree.get(), FContext, nullptr);
        RemoveParentsWithNoChildren(FTree.get(), FContext);
    }
    // Finds a node by the number in piece 1 alone, so it cannot tell a case from a report with the
    // same number.
    ui::TTreeNode* Node(const std::string& ID) const { return FTree->FindPieceNode(ID, 1, '\0', nullptr); }
    Lines Children(ui::TTreeNode* Parent) const {
        Lines texts;
        // A null parent gives an empty list, so a missing top node shows up as a failed comparison
        // and not as a crash.
        for (ui::TTreeNode* n = Parent ? Parent->getFirstChild() : nullptr; n; n = n->getNextSibling())
            texts.push_back(n->Text());
        return texts;
    }
    ui::TTreeNode* Top() const { return FTree->Items()->GetFirstNode(); }

    std::unique_ptr<TQBTreeView> FTree;
    TSurgCaseContext FContext;
    Lines FList;
};

TEST_F(CaseTree, AnEmptyListIsOneTopNodeCaptionedByTheGrouping) {
    const std::pair<const char*, const char*> cases[] = {
        {"", "Surgery Cases"},
        {"D", "Surgery Cases by Surgery Date"},
        {"P", "Surgery Cases by Procedure"},
        {"S", "Surgery Cases by Surgeon"},
        {"T", "Surgery Cases by Type"},
    };
    for (const auto& [group, caption] : cases) {
        KillCaseTreeObjects(FTree.get());
        FTree->Items()->Clear();
        FList.clear();
        Build({"-1^No Matches"}, group);
        // The list is the same for every grouping, with the "-1" answer turned into a top line.
        // The caption checked below therefore comes from the view's grouping when the tree is
        // built.
        EXPECT_EQ(FList, (Lines{"1^No Surgery Cases Found^^^^^^^^^^^%^0"})) << group;
        ASSERT_EQ(FTree->Items()->Count(), 1) << group;
        EXPECT_EQ(Top()->Text(), caption);
        EXPECT_EQ(Top()->ImageIndex(), IMG_SURG_TOP_LEVEL);
        EXPECT_FALSE(Top()->HasChildren());
    }
}

TEST_F(CaseTree, UngroupedCasesHangUnderTheTopNewestFirstWithTheirReports) {
    Build(Cases(), "");
    EXPECT_EQ(FList[0], "1^Surgery Cases^^^^^^^^^^^%^0");
    ASSERT_EQ(Top()->Count(), 3);
    // 3261110.07 is shown as Nov 10 2026, without its time. Item(2) below is the June case, the
    // oldest.
    EXPECT_EQ(Top()->Item(0)->Text(), "Nov 10 2026  CHOLECYSTECTOMY, OSTROVA,LENKA, Case #: 7302");
    EXPECT_EQ(Piece(static_cast<TQBTreeNode*>(Top()->Item(2))->StringData(), '^', 1), "7304");
    EXPECT_EQ(Node("7302")->ImageIndex(), IMG_SURG_CASE_EMPTY);
    // The picture depends on the "+" and the non-O.R. flag: 7302 has no reports, 7303 has some,
    // and 7304 has some and is flagged. Likewise 4803 differs from 4806 by its addendum.
    EXPECT_EQ(Node("7303")->ImageIndex(), IMG_SURG_CASE_SHUT);
    EXPECT_EQ(Node("7304")->ImageIndex(), IMG_SURG_NON_OR_CASE_SHUT);
    EXPECT_EQ(Node("4803")->ImageIndex(), IMG_SURG_RPT_ADDM);
    EXPECT_EQ(Node("4806")->ImageIndex(), IMG_SURG_RPT_SINGLE);
    EXPECT_EQ(Node("4807")->ImageIndex(), IMG_SURG_ADDENDUM);
    EXPECT_EQ(Node("4807")->Parent(), Node("4803"));
    EXPECT_EQ(Node("4806")->Text(), "Aug 01,26  OPERATIVE NOTE (#4806), 4 SOUTH, TALLIS,MAREN");
    // ascending: the oldest case first
    KillCaseTreeObjects(FTree.get());
    FTree->Items()->Clear();
    Build(Cases(), "", true);
    EXPECT_EQ(Piece(static_cast<TQBTreeNode*>(Top()->Item(0))->StringData(), '^', 1), "7304");
}

TEST_F(CaseTree, GroupsComeInTheirOrderAndEmptyOnesGo) {
    struct Case {
        const char* Group;
        bool Ascending;
        Lines Groups;
    };
    // The types keep their order in both directions, while the surgeons turn round with the flag.
    // Names in capitals in the lines are captioned in mixed case.
    const Case cases[] = {
        {"T", false, {"Non-OR Procedures", "Operations"}},
        {"T", true, {"Non-OR Procedures", "Operations"}},
        // the reports' lines add a group without a surgeon, left empty and removed
        {"S", false, {"Tallis,Maren", "Ostrova,Lenka"}},
        {"S", true, {"Ostrova,Lenka", "Tallis,Maren"}},
        {"P", true, {"Cholecystectomy", "Colonoscopy", "Hernia Repair"}},
        {"D", false, {"Nov 10,2026", "Aug 01,2026", "Jun 01,2026"}},
    };
    for (const Case& c : cases) {
        KillCaseTreeObjects(FTree.get());
        FTree->Items()->Clear();
        FList.clear();
        Build(Cases(), c.Group, c.Ascending);
        EXPECT_EQ(Children(Top()), c.Groups) << c.Group << " ascending " << c.Ascending;
        for (ui::TTreeNode* g = Top()->getFirstChild(); g; g = g->getNextSibling()) {
            EXPECT_EQ(g->ImageIndex(), IMG_SURG_GROUP_SHUT);
            EXPECT_TRUE(g->HasChildren()) << g->Text();
        }
    }
    // the surgeon's group holds her case with its reports
    KillCaseTreeObjects(FTree.get());
    FTree->Items()->Clear();
    // Grouping changes what stands above a case and nothing below it: the addendum still hangs
    // under its report.
    Build(Cases(), "S");
    EXPECT_EQ(Node("7303")->Parent()->Text(), "Tallis,Maren");
    EXPECT_EQ(Node("4807")->Parent(), Node("4803"));
}

TEST_F(CaseTree, AReportListedTwiceUnderACaseIsShownOnce) {
    Lines lines = Cases();
    lines.push_back(ReportLine("4806", "OPERATIVE NOTE", "3260801.11", "7303", "7303", 0));
    Build(lines, "");
    // The two are 4803 and the single 4806; 4807 is a child of 4803 and does not count here.
    EXPECT_EQ(Node("7303")->Count(), 2);
}

TEST_F(CaseTree, OnlyATitleBeginningWithAddendumIsAnAddendum) {
    const std::pair<const char*, int> cases[] = {
        {"Addendum to OPERATION REPORT", IMG_SURG_ADDENDUM},
        {"* Addendum", IMG_SURG_ADDENDUM},
        {"OPERATION REPORT Addendum", IMG_SURG_RPT_SINGLE},
    };
    for (const auto& [title, image] : cases) {
        KillCaseTreeObjects(FTree.get());
        FTree->Items()->Clear();
        Build({CaseLine("7302", "CHOLECYSTECTOMY", "3261110.07", "OSTROVA,LENKA", false, 0, true),
               ReportLine("4801", title, "3261110.11", "7302", "7302", 0)},
              "");
        EXPECT_EQ(Node("4801")->ImageIndex(), image) << title;
    }
}

TEST_F(CaseTree, TheCaseCountsItsReportsImagesOnceAlsoAfterAnEdit) {
    Build(Cases(), "");
    // the non-O.R. case: its one report's two images
    EXPECT_EQ(CaseTreeObject(Node("7304"))->ImageCount, 2);
    EXPECT_EQ(Node("7304")->StateIndex(), IMG_SURG_STATE_HAS_IMAGES);
    EXPECT_EQ(Node("4804")->StateIndex(), IMG_SURG_STATE_HAS_IMAGES);
    // the hernia: the addendum's three, and the report above it marked for its child
    EXPECT_EQ(CaseTreeObject(Node("7303"))->ImageCount, 3);
    EXPECT_EQ(Node("4803")->StateIndex(), IMG_SURG_STATE_CHILD_IMAGES);
    EXPECT_EQ(Node("7302")->StateIndex(), IMG_SURG_STATE_NO_IMAGES);
    // the report being edited hangs again under its holder: counted once
    const std::string line = ReportLine("4804", "ENDOSCOPY REPORT", "3260601.15", "7304", "7304", 2);
    auto* holder = static_cast<TQBTreeNode*>(FTree->Items()->AddFirst(Top(), "Note being edited"));
    holder->SetStringData("EDIT^Note being edited^^^^^^^^^^^%^0");
    auto* edited = static_cast<TQBTreeNode*>(FTree->Items()->AddChildFirst(holder, "edited"));
    // The data and the line must be on the node before the formatting, which is given just the
    // node and the view.
    edited->SetOwnedData(MakeCaseTreeObject(line));
    edited->SetStringData(line);
    // The edited copy has number 4804 and 2 images like the node already under 7304. Adding it up
    // anew would give 4 after the first call and 6 after the second; the case must stay at 2.
    SetCaseTreeNodeImagesAndFormatting(edited, FContext);
    SetCaseTreeNodeImagesAndFormatting(edited, FContext);
    EXPECT_EQ(CaseTreeObject(Node("7304"))->ImageCount, 2);
}

TEST_F(CaseTree, AReportNumberedAsAnotherCaseCountsIntoItsOwnCase) {
    // report 7302 belongs to case 7304; case 7302 keeps no images
    Build({CaseLine("7302", "CHOLECYSTECTOMY", "3261110.07", "OSTROVA,LENKA", false, 0, false),
           CaseLine("7304", "COLONOSCOPY", "3260601.13", "OSTROVA,LENKA", true, 0, true),
           ReportLine("7302", "ENDOSCOPY REPORT", "3260601.15", "7304", "7304", 4)},
          "");
    // The cases are taken by position, since number 7302 fits two nodes here. Newest first,
    // Item(0) is the November case 7302 and Item(1) the June case 7304.
    EXPECT_EQ(CaseTreeObject(Top()->Item(0))->ImageCount, 0);
    EXPECT_EQ(CaseTreeObject(Top()->Item(1))->ImageCount, 4);
}

TEST_F(CaseTree, MissingReportValuesAreFilledIn) {
    Build({CaseLine("7302", "CHOLECYSTECTOMY", "3261110.07", "", false, 0, true),
           "4801^^3261110.11^ASHFORD,MIRA J^^^completed^^^7302;XVF(^0^^^7302"},
          "");
    // The fillers are looked for in the node's own line, not in its caption. The empty author
    // becomes three parts, "0" and the text twice, the same shape as in a full report line.
    const std::string& x = static_cast<TQBTreeNode*>(Node("4801"))->StringData();
    EXPECT_EQ(Piece(x, '^', 2), "** No title **");
    EXPECT_EQ(Piece(x, '^', 6), "** No location **");
    EXPECT_EQ(Piece(x, '^', 5), "0;** No Author **;** No Author **");
}

}  // namespace
