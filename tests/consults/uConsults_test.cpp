// Consult list items, tree lines and the consult tree from small tables of host lines: type texts,
// the three groupings, an empty view, pictures and captions, duplicates, and the service tree.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DocumentsFixture.h"
#include "consults/rConsults.h"
#include "consults/uConsults.h"
#include "controls/QBCtrlsTree.h"
#include "foundation/QZUtils.h"
#include "platform/ui/Forms.h"

using namespace zelt;
using zelt::test::AsLines;
using zelt::test::Lines;

namespace {

// A host consult line: IEN ^ WQ date ^ status ^ service ^ word ^ text ^ text ^ order ^ type.
std::string HostLine(const std::string& IEN, const std::string& Date, const std::string& Status,
                     const std::string& Service, const std::string& Type, const std::string& Word = "Consult") {
    // Pieces 6 and 7 carry the display text: the service again, then " Cons". The order piece is
    // the IEN with "0;1" behind it, so IEN 21 gives order "210;1". An empty Type still leaves its
    // caret, which keeps piece 9 in place for a test that appends a piece 10.
    return IEN + "^" + Date + "^" + Status + "^" + Service + "^" + Word + "^" + Service + "^ Cons^" + IEN +
           "0;1^" + Type;
}

// Passes host lines through MakeConsultListItem first, because the tree code reads list items and
// not raw host lines. The items keep the order of the host lines, so any sorting seen in a test
// comes from the code under test.
std::unique_ptr<rtl::TStringList> Items(const std::vector<std::string>& HostLines) {
    auto list = std::make_unique<rtl::TStringList>();
    for (const std::string& line : HostLines) list->Add(MakeConsultListItem(line));
    return list;
}

// The form owns the tree view and frees it, so Tree stays a plain pointer. Form has to be declared
// before Tree, since members are built in that order and Tree's initialiser takes the form as
// owner.
struct TTree {
    std::unique_ptr<ui::TForm> Form = rtl::CreateUnique<ui::TForm>(nullptr);
    TQBTreeView* Tree = rtl::Create<TQBTreeView>(Form.get());
    TTree() { Tree->SetParent(Form.get()); }

    // Each node as depth dots, text, "|" image "/" selected image.
    Lines Rows() const {
        Lines rows;
        // GetNext walks depth first, a node's children before its next sibling, so the flat list
        // of rows together with the dots fixes the whole shape of the tree.
        for (ui::TTreeNode* n = Tree->Items()->GetFirstNode(); n; n = n->GetNext())
            rows.push_back(std::string(static_cast<size_t>(n->Level()), '.') + n->Text() + "|" +
                           std::to_string(n->ImageIndex()) + "/" + std::to_string(n->SelectedIndex()));
        return rows;
    }
};

// A known letter decides the text by itself: "P" gives Procedure although the word says Consult.
// With no letter the word decides, and a word other than Consult counts as a procedure, as "Other"
// shows.
TEST(ConsultListItem, TypeLettersGiveTheirTextAndOthersKeepTheHostsPiece) {
    struct Case {
        const char* Letter;
        const char* Word;
        const char* Want;
    };
    const Case cases[] = {
        {"C", "Consult", "Consult"},
        {"I", "Consult", "Consult - Interfacility"},
        {"M", "Procedure", "Procedure"},
        {"P", "Consult", "Procedure"},
        {"R", "Procedure", "Procedure - Interfacility"},
        {"", "Consult", "Consult"},
        {"", "Procedure", "Procedure"},
        {"", "Other", "Procedure"},
        {"Z", "Consult", "HOSTS OWN"},  // any other letter: the line's piece 10 as it came
    };
    for (const Case& c : cases) {
        std::string line = HostLine("7", "3261228.094", "a", "CARDIOLOGY", c.Letter, c.Word);
        // HostLine ends at piece 9, so this becomes piece 10. It is added in each case, which also
        // shows that the known letters and the empty letter ignore it.
        line += "^HOSTS OWN";
        EXPECT_EQ(Piece(MakeConsultListItem(line), '^', 9), c.Want) << "letter " << c.Letter << " word " << c.Word;
    }
}

// The item keeps the raw date in piece 11 and the type letter in piece 12 next to the readable
// forms: 3261228.094 stays as it came, while piece 2 shows "Dec 28,26" with two blanks behind it.
// Pieces 7 and 8 are still empty here; the tree lines use them for the "+" mark and the parent.
TEST(ConsultListItem, HasTwelvePiecesAndTheDisplayTextJoinsFour) {
    const std::string item = MakeConsultListItem("42^3261228.094^pr^CARDIOLOGY^Procedure^^Echo^42;1^P");
    EXPECT_EQ(item, "42^Dec 28,26  ^(pr)^ Echo^Consult #: 42^42;1^^^Procedure^CARDIOLOGY^3261228.094^P");
    // Pieces 2 to 5 are joined by one blank each. The two blanks that end the date piece plus the
    // joining one make the three before "(pr)", and the blank that starts " Echo" makes two after
    // it.
    EXPECT_EQ(MakeConsultListDisplayText(item), "Dec 28,26   (pr)  Echo Consult #: 42");
}

TEST(ConsultTreeLines, AnEmptyListIsOneLineAndOneTopNode) {
    rtl::TStringList source, dest;
    // A first piece of -1 is how the host reports that nothing matched; it must not turn into a
    // request row.
    source.Add("-1^No Matches");
    CreateListItemsForConsultTree(&dest, &source, 4, false, "V");
    // Piece 1 is the view number, piece 4 the text and piece 8 the parent. Parent "0" puts the
    // line at the top when the tree is built from "0".
    EXPECT_EQ(AsLines(dest), (Lines{"4^^^No Matching Consults Found^^^^0^^^^"}));
    TTree t;
    TSelectContext context;
    context.GroupBy = "V";
    BuildConsultsTree(t.Tree, &dest, "0", context, nullptr);
    // The text keeps the blanks from joining the empty pieces 2, 3 and 5, two in front and one
    // behind. The grouping "V" adds no "by Service" to this caption.
    EXPECT_EQ(t.Rows(), (Lines{"  No Matching Consults Found |0/0"}));
}

// A group's key is the view number followed by the bracketed status, so view 1 and status "a" give
// "1(a)". The group names the view as its parent in piece 8, and a request names its group there.
TEST(ConsultTreeLines, ByStatusPutsTheGroupsInKeyOrderAheadOfTheViewLine) {
    auto source = Items({HostLine("11", "3261201.1", "p", "GI", "C"), HostLine("12", "3261203.1", "a", "CARDIOLOGY", "C"),
                         HostLine("13", "3261202.1", "p", "PULMONARY", "I")});
    rtl::TStringList dest;
    CreateListItemsForConsultTree(&dest, source.get(), 1, false, "S");
    const Lines lines = AsLines(dest);
    // Two groups, one view line and three requests. It is an ASSERT because the checks below index
    // into the lines and must not run on a shorter list.
    ASSERT_EQ(lines.size(), 6u);
    // The groups stand ahead of the view line that is their parent, so a tree builder has to place
    // lines by piece 8 and cannot rely on a parent coming before its children.
    EXPECT_EQ(lines[0], "1(a)^^^Active^^^+^1^^^^");
    EXPECT_EQ(lines[1], "1(p)^^^Pending^^^+^1^^^^");
    EXPECT_EQ(lines[2], "1^^^All consults^^^+^0^^^^");
    // newest first, each under its group
    const Lines order = {Piece(lines[3], '^', 1), Piece(lines[4], '^', 1), Piece(lines[5], '^', 1)};
    EXPECT_EQ(order, (Lines{"12", "13", "11"}));
    EXPECT_EQ(Piece(lines[3], '^', 8), "1(a)");
    EXPECT_EQ(Piece(lines[4], '^', 8), "1(p)");
}

// Each grouping of the same three requests as tree rows, with pictures and the top caption.
TEST(ConsultTree, EachGroupingGivesItsRowsPicturesAndCaption) {
    // The four requests differ in type letter, status and service, and one status and one service
    // are empty. With any of the three groupings each request therefore gets a group node of its
    // own.
    const std::vector<std::string> host = {
        HostLine("21", "3261201.1", "p", "GASTROENTEROLOGY", "C"), HostLine("22", "3261203.1", "pr", "CARDIOLOGY", "P"),
        HostLine("23", "3261202.1", "zz", "", "R"), HostLine("24", "3261204.1", "", "PULMONARY", "I")};
    struct Case {
        int View;
        const char* GroupBy;
        bool Ascending;
        Lines Want;
    };
    // every row shows pieces 2 to 5 joined by blanks, so the own rows' texts stand between blanks
    const Case cases[] = {
        {1, "", false,
         {"  All consults |0/0", ".Dec 04,26   () PULMONARY Cons Consult #: 24|7/7",
          ".Dec 03,26   (pr) CARDIOLOGY Cons Consult #: 22|6/6", ".Dec 02,26   (zz)   Cons Consult #: 23|8/8",
          ".Dec 01,26   (p) GASTROENTEROLOGY Cons Consult #: 21|3/3"}},
        // groups by key: "()" and "(zz)" are both "Other"
        {2, "S", true,
         {"Consults by Status by Status|0/0", ".  Other |1/2", "..Dec 04,26   () PULMONARY Cons Consult #: 24|7/7",
          ".  Pending |1/2", "..Dec 01,26   (p) GASTROENTEROLOGY Cons Consult #: 21|3/3", ".  Partial Results |1/2",
          "..Dec 03,26   (pr) CARDIOLOGY Cons Consult #: 22|6/6", ".  Other |1/2",
          "..Dec 02,26   (zz)   Cons Consult #: 23|8/8"}},
        {6, "T", false,
         {"Custom List by Type|0/0", ".  Consult |1/2", "..Dec 01,26   (p) GASTROENTEROLOGY Cons Consult #: 21|3/3",
          ".  Consult - Interfacility |1/2", "..Dec 04,26   () PULMONARY Cons Consult #: 24|7/7", ".  Procedure |1/2",
          "..Dec 03,26   (pr) CARDIOLOGY Cons Consult #: 22|6/6", ".  Procedure - Interfacility |1/2",
          "..Dec 02,26   (zz)   Cons Consult #: 23|8/8"}},
        {4, "V", false,
         {"Consults by Service by Service|0/0", ".  ** No Service ** |1/2", "..Dec 02,26   (zz)   Cons Consult #: 23|8/8",
          ".  Cardiology |1/2", "..Dec 03,26   (pr) CARDIOLOGY Cons Consult #: 22|6/6", ".  Gastroenterology |1/2",
          "..Dec 01,26   (p) GASTROENTEROLOGY Cons Consult #: 21|3/3", ".  Pulmonary |1/2",
          "..Dec 04,26   () PULMONARY Cons Consult #: 24|7/7"}},
    };
    for (const Case& c : cases) {
        // The items are built afresh for each case, so no case depends on what an earlier one did
        // to the list.
        auto source = Items(host);
        rtl::TStringList lines;
        CreateListItemsForConsultTree(&lines, source.get(), c.View, c.Ascending, c.GroupBy);
        TTree t;
        TSelectContext context;
        // The grouping letter goes to both steps: to the line builder, which makes the group
        // lines, and in the context to the tree builder.
        context.GroupBy = c.GroupBy;
        BuildConsultsTree(t.Tree, &lines, "0", context, nullptr);
        EXPECT_EQ(t.Rows(), c.Want) << "view " << c.View << " by " << c.GroupBy;
    }
}

// The node's children are what a new line is compared with, so a repeat is dropped both within one
// list and across two builds. Without that, the first build would give three children and the
// second would add more.
TEST(ConsultTree, ALineAlreadyUnderTheNodeIsNotAddedTwice) {
    auto source = Items({HostLine("31", "3261201.1", "a", "CARDIOLOGY", "C"), HostLine("32", "3261202.1", "a", "CARDIOLOGY", "C")});
    rtl::TStringList lines;
    CreateListItemsForConsultTree(&lines, source.get(), 1, true, "");
    lines.Add(lines[2]);  // request 31 once more
    TTree t;
    BuildConsultsTree(t.Tree, &lines, "0", TSelectContext(), nullptr);
    ui::TTreeNode* top = t.Tree->Items()->GetFirstNode();
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->Count(), 2);
    // building again under the same node adds nothing it already holds
    BuildConsultsTree(t.Tree, &lines, "1", TSelectContext(), top);
    // The second build starts from parent "1", the key of the view line, with the existing top
    // node passed in, so it looks at the same requests again and the count stays at 2.
    EXPECT_EQ(top->Count(), 2);
    EXPECT_EQ(top->StateIndex(), -1);
}

// Piece 3 of a service line is the parent's IEN and piece 5 a flag. The "S" line shares IEN 11
// with Gastroenterology and is dropped by its flag, not by its number; the flags "1" and "2" keep
// their lines. A parent that is not in the list, such as 77, leaves the service at the top level
// instead of losing it.
TEST(ServiceTree, SynonymsAreLeftOutAndSubservicesHangUnderTheirGrouper) {
    rtl::TStringList services;
    for (const char* line : {"10^Medicine^^+^1", "1^Cardiology^10^^", "11^Gastroenterology^10^^", "11^Gi^^^S",
                             "13^Home Telehealth^^^2", "99^Orphan^77^^"})
        services.Add(line);
    TTree t;
    BuildServiceTree(t.Tree, &services);
    Lines rows;
    for (ui::TTreeNode* n = t.Tree->Items()->GetFirstNode(); n; n = n->GetNext())
        rows.push_back(std::string(static_cast<size_t>(n->Level()), '.') + n->Text() + "|" +
                       Piece(static_cast<TQBTreeNode*>(n)->StringData(), '^', 1));
    // The number after the bar comes from the node's StringData, which shows that each node can be
    // traced back to the IEN of its service.
    EXPECT_EQ(rows, (Lines{"Medicine|10", ".Cardiology|1", ".Gastroenterology|11", "Home Telehealth|13", "Orphan|99"}));
}

// A note line has the author in piece 5, as number, semicolon and name, and the location in piece
// 6. The text shows the location first and the name without its number. The result line leaves
// both pieces empty, and its text ends at the number without stray commas.
TEST(ConsultNoteText, AMedicineResultHasNeitherLocationNorAuthor) {
    EXPECT_EQ(MakeConsultNoteDisplayText("7101;WKZQ(691.5,^ECHOCARDIOGRAM (Preliminary)^3261218.1^^^^^^^905;KJY(123,"),
              "Dec 18,26  ECHOCARDIOGRAM (Preliminary) (#7101)");
    EXPECT_EQ(MakeConsultNoteDisplayText("4720;DNX(8925,^CARDIOLOGY CONSULT NOTE^3261218.1^^1210;ASHDOWN,PERCIVAL^CCU"),
              "Dec 18,26  CARDIOLOGY CONSULT NOTE (#4720), CCU, ASHDOWN,PERCIVAL");
    EXPECT_TRUE(IsMedResultID("7101;WKZQ(691.5,"));
    EXPECT_FALSE(IsMedResultID("4720;DNX(8925,"));
}

}  // namespace

// A cancelled request edited for resubmission sends only what changed, each case from the request
// as loaded; the diagnosis goes with text and code whenever either changed.
TEST(ResubmitChanges, OnlyTheChangedFieldsAreSent) {
    TEditResubmitRec old;
    old.IEN = 907;
    old.RequestType = "C";
    old.ToService = 3;
    old.Urgency = 9;
    old.Place = "C";
    old.Attention = 1210;
    old.InpOutp = "I";
    old.EarliestDate = 3270101;
    old.ProvDiagnosis = "Deconditioning";
    old.ProvDxCode = "R53.81";
    // The reason is held by a shared pointer, so the list has to be created before a line can be
    // added.
    old.RequestReason = std::make_shared<rtl::TStringList>();
    old.RequestReason->Add("Mobility after the pneumonia admission.");
    // Gives a fresh, unedited copy for each case, so edits do not pile up. It copies no request
    // type, so the type that is sent must come from the old record.
    auto loaded = [&old] {
        TEditedRequest now;
        now.ToService = old.ToService;
        now.InpOutp = old.InpOutp;
        // The edited side holds the urgency as text and the loaded side as a number; 9 has to
        // become "9" for the two to count as equal.
        now.UrgencyPiece3 = std::to_string(old.Urgency);
        now.EarliestDate = old.EarliestDate;
        now.Place = old.Place;
        now.Attention = old.Attention;
        now.DxText = old.ProvDiagnosis;
        now.DxCode = old.ProvDxCode;
        now.Reason = {"Mobility after the pneumonia admission."};
        return now;
    };
    struct Case {
        const char* Name;
        std::function<void(TEditedRequest&)> Edit;
        Lines Sent;
    };
    // "@" stands for a deleted value: attention 0 sends "5=KJYQATN^@", and an emptied diagnosis
    // sends "@" with an empty code behind it. A new urgency sends its number and not its name.
    // Word-processing fields send a header and then their numbered lines, as in "9" followed by
    // "9,1".
    const Case cases[] = {
        {"unchanged", [](TEditedRequest&) {}, {}},
        {"attention cleared", [](TEditedRequest& n) { n.Attention = 0; }, {"5=KJYQATN^@"}},
        {"attention changed", [](TEditedRequest& n) { n.Attention = 1216; }, {"5=KJYQATN^1216"}},
        {"diagnosis deleted", [](TEditedRequest& n) { n.DxText.clear(); n.DxCode.clear(); }, {"8=KJYQDIAG^@^"}},
        {"code changed", [](TEditedRequest& n) { n.DxCode = "R26.89"; }, {"8=KJYQDIAG^Deconditioning^R26.89"}},
        {"urgency", [](TEditedRequest& n) { n.UrgencyPiece3 = "1"; n.UrgencyName = "STAT"; }, {"3=KJYQURG^1"}},
        {"earliest date", [](TEditedRequest& n) { n.EarliestDate = 3270105; }, {"11=KJYQERDT^3270105"}},
        {"reason and a comment",
         [](TEditedRequest& n) {
             n.Reason = {"Mobility goals: walk 50 m with a frame."};
             n.NewComments = {"Goals added."};
         },
         {"9=KJYQRFQ^20", "9,1=Mobility goals: walk 50 m with a frame.", "10=COMMENT^", "10,1=Goals added."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TEditedRequest now = loaded();
        c.Edit(now);
        const TEditResubmitRec rec = ResubmitChanges(old, now);
        Lines sent;
        bool type = false;
        for (const auto& [subscript, value] : ResubmitList(rec)) {
            // The type entry is taken aside so that the remaining entries can be compared with the
            // changes alone. If subscript 6 is missing, the flag stays false and the check after
            // the loop fails.
            if (subscript == "6") type = value == "KJYQRQT^C";
            else sent.push_back(subscript + "=" + value);
        }
        EXPECT_TRUE(type) << "the request type goes every time";
        EXPECT_EQ(sent, c.Sent);
        // Changed ignores the type entry: in the "unchanged" case the type is still sent, yet
        // Changed must be false.
        EXPECT_EQ(rec.Changed, !c.Sent.empty());
        EXPECT_EQ(rec.IEN, 907);
    }
}
