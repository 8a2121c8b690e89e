// The document tree from small tables of document lines: tree lines with their root and group
// rows, the level-by-level build, pictures and state pictures, context and keyword matches, the
// list-view rows of a group, and the removal of group rows; root captions with the host's names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DocumentsFixture.h"
#include "controls/QBCtrlsTree.h"
#include "consults/uConsults.h"
#include "dcsumm/uDCSumm.h"
#include "documents/uDocTree.h"
#include "foundation/QZUtils.h"
#include "foundation/uConst.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ListView.h"
#include "session/uCore.h"

using namespace zelt;
using zelt::test::AsLines;
using zelt::test::Lines;

namespace {

// A document line: the pieces the tree reads, the others empty.
struct TDoc {
    std::string IEN{}, Title{}, Date{};
    std::string Author = "1201;Tallis,Maren;TALLIS,MAREN";
    std::string Location = "3 NORTH";
    std::string Status = "completed";
    std::string Visit = "Adm: 12/20/26  3 NORTH;3261220.1";
    std::string Images = "0";
    std::string Subject{}, Children{};
    std::string Parent = "1";
    std::string Line() const {
        return IEN + "^" + Title + "^" + Date + "^^" + Author + "^" + Location + "^" + Status + "^" + Visit +
               "^^^" + Images + "^" + Subject + "^" + Children + "^" + Parent + "^";
    }
};

std::unique_ptr<rtl::TStringList> ListOf(const std::vector<TDoc>& Docs) {
    auto list = std::make_unique<rtl::TStringList>();
    for (const TDoc& d : Docs) list->Add(d.Line());
    return list;
}

std::string Row(const std::string& ID, const std::string& Caption, const std::string& Parent) {
    return ID + "^" + Caption + "^^^^^^^^^^^%^" + Parent;
}

// A form with the tree and a list view, and the helpers to build and read the tree.
struct TTreeFixture {
    std::unique_ptr<ui::TForm> Form = rtl::CreateUnique<ui::TForm>(nullptr);
    TQBTreeView* Tree = rtl::Create<TQBTreeView>(Form.get());
    ui::TListView* List = rtl::Create<ui::TListView>(Form.get());
    TTreeFixture() {
        Tree->SetParent(Form.get());
        List->SetParent(Form.get());
    }
    void Build(const std::vector<TDoc>& Docs, const TDNXContext& Context, int ContextID = 1) {
        auto source = ListOf(Docs);
        rtl::TStringList lines;
        CreateListItemsForDocumentTree(&lines, source.get(), ContextID, Context.GroupBy, Context.TreeAscending,
                                       CT_NOTES);
        BuildDocumentTree2(&lines, Tree, Context, CT_NOTES);
        EXPECT_EQ(lines.Count(), 0);
    }
    // Each node as its level in dots, its ID and its picture.
    Lines Shape() const {
        Lines out;
        for (int i = 0; i < Tree->Items()->Count(); ++i) {
            auto* n = static_cast<TQBTreeNode*>(Tree->Items()->Item(i));
            out.push_back(std::string(static_cast<size_t>(n->Level()), '.') + Piece(n->StringData(), '^', 1) +
                          " " + std::to_string(n->ImageIndex()));
        }
        return out;
    }
    ui::TTreeNode* Node(const std::string& ID) const {
        for (int i = 0; i < Tree->Items()->Count(); ++i) {
            auto* n = static_cast<TQBTreeNode*>(Tree->Items()->Item(i));
            if (Piece(n->StringData(), '^', 1) == ID) return n;
        }
        return nullptr;
    }
};

TDNXContext Grouped(const std::string& GroupBy, bool Ascending = true) {
    TDNXContext c;
    c.Status = "1";
    c.GroupBy = GroupBy;
    c.TreeAscending = Ascending;
    return c;
}

}  // namespace

TEST(DocTreeLines, AnEmptyListGivesTheNoMatchRowOnly) {
    rtl::TStringList source, dest;
    CreateListItemsForDocumentTree(&dest, &source, 2, "A", false, CT_NOTES);
    EXPECT_EQ(AsLines(dest), (Lines{"2^No Matching Documents Found^^^^^^^^^^^%^0"}));
}

TEST(DocTreeLines, AuthorGroupsHoldTheTopLevelNotesAndAddendaAddNoGroup) {
    TDoc a{.IEN = "11", .Title = "NURSING NOTE", .Date = "3261221.08", .Status = "unsigned", .Children = "+"};
    TDoc b{.IEN = "12", .Title = "PROGRESS NOTE", .Date = "3261222.08", .Status = "unsigned"};
    TDoc add{.IEN = "13", .Title = "Addendum to NURSING NOTE", .Date = "3261223.08", .Parent = "11"};
    add.Author = "1202;Quiller,Jonas;QUILLER,JONAS";
    for (TDoc* d : {&a, &b}) d->Parent = "2";
    TDoc ga = a, gb = b;
    ga.Parent = gb.Parent = "2TALLIS,MAREN";
    auto own = ListOf({a, b, add});
    rtl::TStringList grouped;
    CreateListItemsForDocumentTree(&grouped, own.get(), 2, "A", false, CT_NOTES);
    EXPECT_EQ(AsLines(grouped), (Lines{Row("2TALLIS,MAREN", "Tallis,Maren", "2"), Row("2", "All unsigned notes", "0"),
                                       add.Line(), gb.Line(), ga.Line()}));
}

TEST(DocTreeLines, BlankTitlesAndLocationsAreNamedAndVisitGroupsNestByKind) {
    TDoc in{.IEN = "21", .Title = " ", .Date = "3261220.1", .Location = ""};
    TDoc out{.IEN = "22", .Title = "CLINIC NOTE", .Date = "3261110.09",
             .Visit = "Vis: 11/10/26  GREEN CLINIC;3261110.09"};
    TDoc none{.IEN = "23", .Title = "TELEPHONE NOTE", .Date = "3261201.1", .Visit = "Vis:"};
    auto source = ListOf({in, out, none});
    rtl::TStringList dest;
    CreateListItemsForDocumentTree(&dest, source.get(), 1, "D", false, CT_NOTES);
    const Lines got = AsLines(dest);
    ASSERT_EQ(got.size(), 9u);
    // visit groups descend when the tree does; the kind rows come after them in key order
    // group rows in key order, the visit dates descending as the tree does
    EXPECT_EQ(got[0], Row("1Vis", "Outpatient Notes", "1"));
    EXPECT_EQ(got[1], Row("1No VisitVis", "Vis:  No Visit", "1Vis"));
    EXPECT_EQ(got[2], Row("1Adm", "Inpatient Notes", "1"));
    EXPECT_EQ(got[3], Row("13261220Adm", "Adm: 12/20/26  3 North", "1Adm"));
    EXPECT_EQ(got[4], Row("13261110Vis", "Vis: 11/10/26  Green Clinic", "1Vis"));
    EXPECT_EQ(got[5], Row("1", "All signed notes", "0"));
    EXPECT_EQ(Piece(got[6], '^', 1), "21");  // newest first
    EXPECT_EQ(Piece(got[6], '^', 2), "** No Title **");
    EXPECT_EQ(Piece(got[6], '^', 6), "** No Location **");
    EXPECT_EQ(Piece(got[6], '^', 14), "13261220Adm");
    EXPECT_EQ(Piece(got[7], '^', 14), "1No VisitVis");
    EXPECT_EQ(Piece(got[8], '^', 14), "13261110Vis");
}

TEST(DocTreeBuild, GroupedNotesHangUnderTheirGroupsAndOrphansAtTheTop) {
    TTreeFixture f;
    TDoc a{.IEN = "11", .Title = "NURSING NOTE", .Date = "3261221.08", .Children = "+"};
    TDoc add{.IEN = "13", .Title = "Addendum to NURSING NOTE", .Date = "3261223.08", .Parent = "11"};
    TDoc b{.IEN = "12", .Title = "PROGRESS NOTE", .Date = "3261222.08"};
    b.Author = "1202;Quiller,Jonas;QUILLER,JONAS";
    TDoc orphan{.IEN = "14", .Title = "Addendum to LOST NOTE", .Date = "3261224.08", .Parent = "99"};
    f.Build({a, add, b, orphan}, Grouped("A"));
    EXPECT_EQ(f.Shape(), (Lines{"1 0", ".1QUILLER,JONAS 1", "..12 3", ".1TALLIS,MAREN 1", "..11 4", "...13 11",
                                "14 11"}));
    EXPECT_EQ(f.Node("1QUILLER,JONAS")->Text(), "Quiller,Jonas");
    EXPECT_EQ(f.Node("12")->Text(), "Dec 22,26  PROGRESS NOTE, 3 NORTH, Quiller,Jonas");
    TDocTreeObject* r = DocTreeObject(f.Node("12"));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->DocDate, "Dec 22,26");
    EXPECT_EQ(r->Author, "1202;QUILLER,JONAS");
    EXPECT_EQ(r->DocParent, "1QUILLER,JONAS");
}

TEST(DocTreeBuild, PicturesFollowTheTitleAndTheChildrenMark) {
    struct Case {
        const char* Title;
        const char* Children;
        const char* Images;
        int Image, State;
    };
    const Case cases[] = {
        {"PROGRESS NOTE", "", "0", IMG_SINGLE, IMG_NO_IMAGES},
        {"PROGRESS NOTE", "*+", "2", IMG_PARENT, IMG_1_IMAGE},  // the leading "*" is dropped
        {"PROGRESS NOTE", "<", "-1", IMG_IDNOTE_SHUT, IMG_IMAGES_HIDDEN},
        {"PROGRESS NOTE", "+<", "0", IMG_IDPAR_ADDENDA_SHUT, IMG_NO_IMAGES},
        {"PROGRESS NOTE", ">", "1", IMG_ID_CHILD, IMG_1_IMAGE},
        {"PROGRESS NOTE", "+>", "0", IMG_ID_CHILD_ADD, IMG_NO_IMAGES},
        {"Addendum to PROGRESS NOTE", "+", "0", IMG_ADDENDUM, IMG_NO_IMAGES},
        {"* Addendum to NOTE", "", "x", IMG_ADDENDUM, IMG_NO_IMAGES},  // read after the first "*"
    };
    for (const Case& c : cases) {
        TTreeFixture f;
        f.Build({TDoc{.IEN = "11", .Title = c.Title, .Date = "3261221.08", .Images = c.Images, .Children = c.Children}},
                Grouped(""));
        ui::TTreeNode* n = f.Node("11");
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(n->ImageIndex(), c.Image) << c.Title << " " << c.Children;
        EXPECT_EQ(n->SelectedIndex(), c.Image);
        EXPECT_EQ(n->StateIndex(), c.State) << c.Title << " " << c.Children;
        EXPECT_EQ(f.Node("1")->StateIndex(), IMG_NONE);
    }
}

TEST(DocTreeBuild, AChildWithImagesMarksItsParent) {
    TTreeFixture f;
    TDoc parent{.IEN = "11", .Title = "NOTE", .Date = "3261221.08", .Images = "0", .Children = "+"};
    TDoc plain{.IEN = "12", .Title = "NOTE", .Date = "3261222.08", .Images = "0", .Children = "+"};
    TDoc add{.IEN = "13", .Title = "Addendum to NOTE", .Date = "3261223.08", .Images = "1", .Parent = "11"};
    TDoc add2{.IEN = "14", .Title = "Addendum to NOTE", .Date = "3261223.09", .Images = "0", .Parent = "12"};
    f.Build({parent, plain, add, add2}, Grouped(""));
    EXPECT_EQ(f.Node("11")->StateIndex(), IMG_CHILD_HAS_IMAGES);
    EXPECT_EQ(f.Node("12")->StateIndex(), IMG_NO_IMAGES);
}

TEST(DocTreeMatch, EachRootTakesItsStatusSet) {
    struct Case {
        const char* Root;
        const char* Status;
        bool Want;
    };
    const Case cases[] = {
        {"1", "completed", true},  {"1", "amended", true},     {"1", "unsigned", false},
        {"2", "unsigned", true},   {"2", "unverified", true},  {"2", "completed", false},
        {"3", "uncosigned", true}, {"3", "unsigned", true},    {"3", "amended", false},
        {"4", "completed", true},  {"EDIT", "unsigned", true}, {"NEW", "completed", true},
        {"ADDENDUM", "x", true},   {"ALERT", "x", true},       {"1", " ", true},
    };
    TTreeFixture f;
    f.Build({TDoc{.IEN = "11", .Title = "NOTE", .Date = "3261221.08"}}, Grouped(""));
    ui::TTreeNode* n = f.Node("11");
    for (const Case& c : cases) {
        DocTreeObject(n)->Status = c.Status;
        TDNXContext context;
        context.Status = std::string(1, c.Root[0]);
        context.Author = 1201;  // the note's author, so no user is asked
        EXPECT_EQ(ContextMatch(n, c.Root, context), c.Want) << c.Root << " " << c.Status;
    }
    DocTreeObject(n)->Status = "completed";
    TDNXContext other;
    other.Status = "4";
    other.Author = 1202;
    EXPECT_FALSE(ContextMatch(n, "4", other));
}

TEST(DocTreeMatch, ADateRangeEndingOnADayTakesTheWholeDay) {
    struct Case {
        const char* Date;
        bool Want;
    };
    const Case cases[] = {
        {"3261228.235959", true}, {"3261228", true},  {"3261220", true}, {"3261219.235959", false},
        {"3261229.0001", false},  {"SOON", false},  // no number: no range holds it
    };
    TTreeFixture f;
    f.Build({TDoc{.IEN = "11", .Title = "NOTE", .Date = "3261221.08"}}, Grouped(""));
    ui::TTreeNode* n = f.Node("11");
    TDNXContext context;
    context.WQBeginDate = 3261220;
    context.WQEndDate = 3261228;
    for (const Case& c : cases) {
        DocTreeObject(n)->DocWQDate = c.Date;
        EXPECT_EQ(ContextMatch(n, "5", context), c.Want) << c.Date;
    }
    EXPECT_TRUE(ContextMatch(f.Node("1"), "5", context)) << "own rows have no status";
    DocTreeObject(f.Node("1"))->Status = "completed";
    EXPECT_FALSE(ContextMatch(f.Node("1"), "5", context)) << "a grouping row";
}

TEST(DocTreeMatch, KeywordsAreSoughtWhereTheContextSaysAndMatchesGoBold) {
    struct Case {
        const char* Field;
        const char* Keyword;
        bool Want;
    };
    const Case cases[] = {
        {"T", "nurs", true}, {"T", "wound", false}, {"S", "wound", true}, {"S", "nurs", false},
        {"B", "wound", true}, {"B", "nursing", true}, {"", "nurs", false}, {"T", "", false},
    };
    for (const Case& c : cases) {
        TDNXContext context = Grouped("");
        context.SearchField = c.Field;
        context.KeyWord = c.Keyword;
        context.Filtered = true;
        TTreeFixture f;
        f.Build({TDoc{.IEN = "11", .Title = "NURSING NOTE", .Date = "3261221.08", .Subject = "Wound care"}}, context);
        ui::TTreeNode* n = f.Node("11");
        EXPECT_EQ(TextFound(n, context), c.Want) << c.Field << " " << c.Keyword;
        EXPECT_EQ(n->Bold(), c.Want) << c.Field << " " << c.Keyword;
        EXPECT_EQ(f.Node("1")->Expanded(), c.Want);
    }
    TDNXContext open;
    EXPECT_FALSE(TextFound(nullptr, open));
}

TEST(DocTreeMatch, AMatchingAddendumOpensItsParentsOnlyWhenTheKeywordNamesAddenda) {
    for (const char* keyword : {"NURS", "ADDENDUM"}) {
        TDNXContext context = Grouped("A");
        context.SearchField = "T";
        context.KeyWord = keyword;
        context.Filtered = true;
        TTreeFixture f;
        f.Build({TDoc{.IEN = "11", .Title = "PROGRESS NOTE", .Date = "3261221.08", .Children = "+"},
                 TDoc{.IEN = "13", .Title = "Addendum to NURSING", .Date = "3261223.08", .Parent = "11"}},
                context);
        const bool addenda = std::string(keyword) == "ADDENDUM";
        EXPECT_TRUE(f.Node("13")->Bold());
        EXPECT_EQ(f.Node("11")->Expanded(), addenda) << keyword;
        // the levels above the note open in either case
        EXPECT_TRUE(f.Node("1TALLIS,MAREN")->Expanded()) << keyword;
        EXPECT_TRUE(f.Node("1")->Expanded()) << keyword;
    }
}

TEST(DocTreeList, ASelectedGroupListsItsDocumentsOnly) {
    TTreeFixture f;
    TDoc a{.IEN = "11", .Title = "NURSING NOTE", .Date = "3261221.08", .Subject = "Wound"};
    TDoc b{.IEN = "12", .Title = "PROGRESS NOTE", .Date = "3261222.08"};
    b.Author = "1202;Quiller,Jonas;QUILLER,JONAS";
    TDNXContext context = Grouped("A");
    f.Build({a, b}, context);
    f.Tree->SetSelected(f.Node("1TALLIS,MAREN"));
    TraverseTree(f.Tree, f.List, f.Tree->Items()->GetFirstNode(), context, "1");
    ASSERT_EQ(f.List->Items()->Count(), 1);
    ui::TListItem* item = f.List->Items()->Item(0);
    EXPECT_EQ(item->Caption(), "Dec 21,26");
    EXPECT_EQ(item->ImageIndex(), IMG_SINGLE);
    EXPECT_EQ(item->StateIndex(), IMG_NO_IMAGES);
    EXPECT_EQ(AsLines(*item->SubItems()),
              (Lines{"NURSING NOTE", "Wound", "Tallis,Maren", "3 NORTH", "3261221.08", "11"}));

    f.List->Items()->Clear();
    f.Tree->SetSelected(f.Node("1"));  // the root: every document
    TraverseTree(f.Tree, f.List, f.Tree->Items()->GetFirstNode(), context, "1");
    EXPECT_EQ(f.List->Items()->Count(), 2);
}

TEST(DocTreeList, AVisitKindRowListsTheVisitsOfItsKind) {
    TTreeFixture f;
    TDoc in{.IEN = "21", .Title = "ADMISSION NOTE", .Date = "3261220.1"};
    TDoc out{.IEN = "22", .Title = "CLINIC NOTE", .Date = "3261110.09", .Visit = "Vis: 11/10/26  GREEN;3261110.09"};
    TDNXContext context = Grouped("D");
    f.Build({in, out}, context);
    for (auto [row, want] : {std::pair{"1Adm", "21"}, {"1Vis", "22"}, {"13261110Vis", "22"}}) {
        f.List->Items()->Clear();
        f.Tree->SetSelected(f.Node(row));
        TraverseTree(f.Tree, f.List, f.Tree->Items()->GetFirstNode(), context, "1");
        ASSERT_EQ(f.List->Items()->Count(), 1) << row;
        EXPECT_EQ(f.List->Items()->Item(0)->SubItems()->Strings(5), want) << row;
    }
}

TEST(DocTreeRemove, AFilteredViewKeepsTheGroupsThatHoldAMatch) {
    TDoc a{.IEN = "11", .Title = "NURSING NOTE", .Date = "3261221.08"};
    TDoc b{.IEN = "12", .Title = "PROGRESS NOTE", .Date = "3261222.08"};
    b.Author = "1202;Quiller,Jonas;QUILLER,JONAS";
    TDNXContext context = Grouped("A");
    context.SearchField = "T";
    context.KeyWord = "nursing";
    context.Filtered = true;
    TTreeFixture f;
    f.Build({a, b}, context);
    f.Tree->Items()->AddChild(f.Node("1"), "empty group")->SetImageIndex(IMG_GROUP_SHUT);
    RemoveParentsWithNoChildren(f.Tree, context);
    // the group of the match stays with it; the other and the empty one go
    EXPECT_EQ(f.Shape(), (Lines{"1 0", ".1TALLIS,MAREN 1", "..11 3"}));

    TDNXContext plain = Grouped("A");
    TTreeFixture g;
    g.Build({a, b}, plain);
    g.Tree->Items()->AddChild(g.Node("1"), "empty group")->SetImageIndex(IMG_GROUP_SHUT);
    RemoveParentsWithNoChildren(g.Tree, plain);
    EXPECT_EQ(g.Shape(), (Lines{"1 0", ".1QUILLER,JONAS 1", "..12 3", ".1TALLIS,MAREN 1", "..11 3"}));
}

TEST(DocTreeRemove, KillingNodesFreesTheirRecords) {
    TTreeFixture f;
    f.Build({TDoc{.IEN = "11", .Title = "NOTE", .Date = "3261221.08"}}, Grouped(""));
    ui::TTreeNode* n = f.Node("11");
    ASSERT_NE(DocTreeObject(n), nullptr);
    KillDocTreeObjects(f.Tree);
    EXPECT_EQ(DocTreeObject(n), nullptr);
    EXPECT_EQ(DocTreeObject(f.Node("1")), nullptr);
    KillDocTreeNode(f.Node("1"));
    EXPECT_EQ(f.Tree->Items()->Count(), 0);
}

// Root captions name people through the host.
class DocTreeCaptions : public zelt::test::DocumentsTest {};

TEST_F(DocTreeCaptions, RootsNameTheirGroupingAndTheirPerson) {
    struct Case {
        int Context;
        const char* Status;
        int64_t Author;
        const char* GroupBy;
        const char* Want;
    };
    const Case cases[] = {
        {1, "1", 0, "A", "All signed notes by author"},
        {1, "1", 0, "", "All signed notes"},
        {2, "2", 0, "T", "All unsigned notes by title for TALLIS,MAREN"},
        {2, "2", 1202, "", "All unsigned notes for QUILLER,JONAS"},
        {3, "1", 1202, "L", nullptr},  // another status: the user's own name
        {4, "4", 1203, "D", "Signed notes by author by visit date for BRENT,OTTILIE"},
    };
    for (const Case& c : cases) {
        TTreeFixture f;
        TDNXContext context = Grouped(c.GroupBy);
        context.Status = c.Status;
        context.Author = c.Author;
        f.Build({TDoc{.IEN = "11", .Title = "NOTE", .Date = "3261221.08", .Parent = std::to_string(c.Context)}},
                context, c.Context);
        const std::string want =
            c.Context == 3 ? "All uncosigned notes by location for " + User->Name() : std::string(c.Want);
        EXPECT_EQ(f.Node(std::to_string(c.Context))->Text(), want) << c.Context << " " << c.GroupBy;
    }
}

TEST(DocTreeTexts, ConsultAndDischargeSummaryLinesShowTheirOwnTexts) {
    const std::string consult =
        "4801;KJY(123,^CARDIOLOGY CONSULT NOTE^3261221.1^^1201;Tallis,Maren;TALLIS,MAREN^3 NORTH^completed^^^901;KJY(123,";
    const std::string medicine = "77;WKZQ(691.5,^ECHO RESULT^3261221.1^^1201;Tallis,Maren^CARDIOLOGY^^^^77;WKZQ(691.5,";
    EXPECT_EQ(MakeConsultNoteDisplayText(consult), "Dec 21,26  CARDIOLOGY CONSULT NOTE (#4801), 3 NORTH, Tallis,Maren");
    EXPECT_EQ(MakeConsultNoteDisplayText(medicine), "Dec 21,26  ECHO RESULT (#77)") << "no location or author";
    EXPECT_EQ(MakeConsultNoteDisplayText("EDIT^Note being edited"), "Note being edited");
    const std::string summary = "51^DISCHARGE SUMMARY^3261228.1^^1201;Tallis,Maren^3 NORTH^unsigned^Adm: 12/20/26;3261220^"
                                "    ";
    EXPECT_EQ(MakeDCSummDisplayText(summary),
              "Dec 28,26  DISCHARGE SUMMARY, 3 NORTH, Tallis,Maren  (unsigned), Adm: 12/20/26, Dis: ");
    EXPECT_EQ(MakeDCSummDisplayText("NEW^New summary"), "New summary");
    auto record = MakeDCSummTreeObject(summary);
    EXPECT_EQ(record->NodeText, MakeDCSummDisplayText(summary));
    EXPECT_EQ(record->DocID, "51");
}

TEST_F(DocTreeCaptions, AConsultDocumentKnowsTheOrderOfItsConsult) {
    auto record = MakeConsultsNoteTreeObject(
        "4801^CARDIOLOGY CONSULT NOTE^3261221.1^^1201;Tallis,Maren;TALLIS,MAREN^3 NORTH^completed^^^901;KJY(123,");
    EXPECT_EQ(record->OrderID, "5007");
    EXPECT_EQ(record->NodeText, "Dec 21,26  CARDIOLOGY CONSULT NOTE (#4801), 3 NORTH, Tallis,Maren");
    auto other = MakeConsultsNoteTreeObject("4802^NOTE^3261221.1^^^^^^^12;KJYQ(");
    EXPECT_EQ(other->OrderID, "") << "not a consult's document: no call";
}
