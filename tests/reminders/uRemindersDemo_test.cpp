// The demo store's reminder dialogs loaded over the broker: the definitions and prompt blocks the
// host keeps, the note text and encounter lines of scripted checks, and the host's answers to
// the calls the prompts make.
#include <gtest/gtest.h>

#include "RemindersFixture.h"
#include "broker/QBNet.h"
#include "controls/QBCtrlsTree.h"
#include "foundation/QZUtils.h"
#include "reminders/rReminders.h"
#include "reminders/uReminders.h"
#include "platform/rtl/ScopeExit.h"
#include "reports/fRptBox.h"
#include "reports/uRptBox.h"
#include "platform/ui/Forms.h"
#include "session/uCore.h"

namespace zelt::test {
namespace {

using Lines = std::vector<std::string>;

// Runs each test on the demo store with one patient and one visit time. The dialog cache is freed
// before and after each test, so the server calls a test counts are its own. The static helpers
// copy the lists a dialog fills into vectors, which can be compared with a literal in one step.
class DemoDialogTest : public RemindersTest {
protected:
    DemoDialogTest() {
        FHost.DataStore().LoadFixture("demo_encounter");
        SelectPatient(Ashford);
        // Dates are written as year less 1700, month and day, with the time as a fraction: 326 11
        // 15 is November 15, 2026, and .143 is 14:30 with its last zero dropped.
        Encounter->SetDateTime(3261115.143);
        FreeReminderDialogInfo();
    }
    ~DemoDialogTest() override { FreeReminderDialogInfo(); }

    static Lines ToLines(const rtl::TStrings& List) {
        Lines lines;
        for (int i = 0; i < List.Count(); ++i) lines.push_back(List[i]);
        return lines;
    }
    static Lines Text(TReminderDialog& Dialog) {
        rtl::TStringList list;
        Dialog.AddText(&list);
        return ToLines(list);
    }
    static Lines Data(TReminderDialog& Dialog, bool Finishing) {
        rtl::TStringList list;
        // The last argument asks for the historical visits' lines. It is false here, so a test
        // that wants those calls AddData itself.
        Dialog.AddData(&list, Finishing, false);
        return ToLines(list);
    }
    TRemDlgElement* Elem(TReminderDialog& Dialog, const std::string& DlgID) {
        TRemDlgElement* element = Dialog.ElementByDlgID(DlgID);
        // EXPECT and not ASSERT, since an ASSERT can't be used in a function that returns a value.
        // An unknown ID is reported by name and the null pointer still goes back to the caller.
        EXPECT_NE(element, nullptr) << DlgID;
        return element;
    }
};

TEST_F(DemoDialogTest, TheDemoRemindersWithADialogLoadTheirElements) {
    struct Case { const char* data; int elements; int wipe; };
    const Case cases[] = {
        {"R601^Influenza Immunization", 3, 0},
        {"R604^Tobacco Use Screen", 6, 0},
        {"R605^Mood Screen", 1, 1},
        {"R606^Mood Scale Follow-up", 2, 0},
        {"R610^Fall Risk Screen", 7, 0},
        {"R602^Colorectal Cancer Screen", 0, 0},   // its dialog is inactive
    };
    for (const Case& c : cases) {
        TReminder* reminder = GetReminder(c.data);
        ASSERT_NE(reminder, nullptr) << c.data;
        EXPECT_EQ(reminder->ElementCount(), c.elements) << c.data;
        EXPECT_EQ(reminder->FRemWipe, c.wipe) << c.data;
    }
    // One call for each of the six rows: the inactive dialog is asked for as well and comes back
    // without elements.
    EXPECT_EQ(CallsOf("QBQQKYJW REMINDER DIALOG").size(), 6u);
    EXPECT_TRUE(FServerErrors.empty());
}

TEST_F(DemoDialogTest, TheInfluenzaVaccineGivenWritesItsNoteAndEncounterLines) {
    TReminder* flu = GetReminder("R601^Influenza Immunization");
    ASSERT_NE(flu, nullptr);
    TRemDlgElement* given = Elem(*flu, "10");
    given->SetChecked(true);
    // Checking the element is what fetches its prompt block, so the prompts and the finding can be
    // used only from here on.
    EXPECT_EQ(CallsOf("QBQQKYJW DIALOG PROMPTS").size(), 1u);
    ASSERT_EQ(given->PromptCount(), 4);
    ASSERT_EQ(given->DataCount(), 1);
    given->FCommentPrompt->SetValue("left arm");
    given->Prompt(2)->SetValue("1");   // repeat contraindicated
    // The indent grows by two at each step: 2 for the heading, 4 for the element's text, 6 for its
    // prompts. The prompts left unanswered add no line.
    EXPECT_EQ(Text(*flu), (Lines{"  Influenza Immunization:", "    Influenza vaccine given today.",
                                 "      Repeat contraindicated", "      Comment: left arm"}));
    const Lines lines = Data(*flu, true);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(Piece(lines[0], '^', 1), "D15");
    EXPECT_EQ(Piece(lines[0], '^', 4), "INFLUENZA");
    // Each answer has its own place in the line: the contraindication mark goes to piece 8 and the
    // comment to piece 10.
    EXPECT_EQ(Piece(lines[0], '^', 8), "1");
    EXPECT_EQ(Piece(lines[0], '^', 10), "left arm");
    EXPECT_TRUE(flu->Processing());
}

TEST_F(DemoDialogTest, TheVaccineGivenElsewhereAsksAMonthAndWhere) {
    TReminder* flu = GetReminder("R601^Influenza Immunization");
    ASSERT_NE(flu, nullptr);
    TRemDlgElement* elsewhere = Elem(*flu, "20");
    elsewhere->SetChecked(true);
    ASSERT_EQ(elsewhere->PromptCount(), 2);
    rtl::TStringList problems;
    bool missingFields = false;
    flu->FinishProblems(&problems, missingFields);
    const Lines got = ToLines(problems);
    // Each unanswered prompt gives two lines, one for the element and one for the item, so the
    // items stand at 1 and 3.
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(rtl::Trim(got[1]), "Item: Date received (Month Required)");
    EXPECT_EQ(rtl::Trim(got[3]), "Item: Where");
    // A day of 00 means that only the month is known: 326 09 00 is September, 2026, which meets
    // "Month Required" and is written in the note as an inexact date.
    elsewhere->Prompt(0)->SetValue("3260900");
    // The text after the caret is what reaches both the note and piece 11 of the encounter line.
    elsewhere->Prompt(1)->SetValue("0^Corner pharmacy");
    // Emptied so that the count below speaks for the second check alone.
    problems.Clear();
    flu->FinishProblems(&problems, missingFields);
    EXPECT_EQ(problems.Count(), 0);
    EXPECT_TRUE(Data(*flu, true).empty());   // filed with the historical visits only
    rtl::TStringList historical;
    // The same data with the historical flag set: now the line appears, with the place and the
    // date in pieces 11 and 12.
    flu->AddData(&historical, true, true);
    const Lines lines = ToLines(historical);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(Piece(lines[0], '^', 11), "Corner pharmacy");
    EXPECT_EQ(Piece(lines[0], '^', 12), "3260900");
    const Lines text = Text(*flu);
    ASSERT_EQ(text.size(), 4u);
    EXPECT_EQ(rtl::Trim(text[2]), "Date received: September, 2026 \u2013 Exact date is unknown");
    EXPECT_EQ(rtl::Trim(text[3]), "Where: Corner pharmacy");
}

TEST_F(DemoDialogTest, TheTobaccoGroupTakesOneAnswerAndSharesItsComment) {
    TReminder* tobacco = GetReminder("R604^Tobacco Use Screen");
    ASSERT_NE(tobacco, nullptr);
    TRemDlgElement* group = Elem(*tobacco, "10");
    EXPECT_TRUE(group->FChecked);   // display-only
    Elem(*tobacco, "10.1")->SetChecked(true);
    ASSERT_EQ(group->PromptCount(), 1);
    // The children's comment prompts have become one prompt on the group, which knows all three
    // children even though only one has been checked.
    EXPECT_EQ(group->Prompt(0)->FSharedChildren.size(), 3u);
    // The group takes one answer, so checking the second child unchecks the first.
    Elem(*tobacco, "10.2")->SetChecked(true);
    EXPECT_FALSE(Elem(*tobacco, "10.1")->FChecked);
    group->Prompt(0)->SetValue("quit in 2019");
    EXPECT_EQ(Text(*tobacco), (Lines{"  Tobacco Use Screen:", "    Tobacco use:", "      Former smoker",
                                     "        Comment: quit in 2019"}));
    const Lines lines = Data(*tobacco, true);
    ASSERT_EQ(lines.size(), 1u);
    // The comment was set on the group's prompt but is filed with the child that is checked, here
    // in piece 10.
    EXPECT_EQ(lines[0], "G812^812^^FORMER SMOKER^^^^^^quit in 2019^^^^");
}

TEST_F(DemoDialogTest, TheTwoCounselingItemsForceDifferentLevelsOfOneHealthFactor) {
    TReminder* tobacco = GetReminder("R604^Tobacco Use Screen");
    ASSERT_NE(tobacco, nullptr);
    Elem(*tobacco, "20")->SetChecked(true);
    // The first item already forces the level, so this check is taken back and a message box says
    // why. The one line left to file keeps the first item's H in piece 5.
    Elem(*tobacco, "30")->SetChecked(true);
    EXPECT_FALSE(Elem(*tobacco, "30")->FChecked);
    EXPECT_EQ(FBoxes, (Lines{"Error: Forced Value Error:\r\n\r\nLevel is already being forced to another value."}));
    const Lines lines = Data(*tobacco, true);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(Piece(lines[0], '^', 5), "H");
}

TEST_F(DemoDialogTest, TheFallRiskScreenOffersTheActiveCodesAndFollowsItsLink) {
    TReminder* falls = GetReminder("R610^Fall Risk Screen");
    ASSERT_NE(falls, nullptr);
    TRemDlgElement* diagnosis = Elem(*falls, "30");
    diagnosis->SetChecked(true);
    ASSERT_EQ(diagnosis->DataCount(), 1);
    TRemData* finding = diagnosis->Data(0);
    ASSERT_NE(finding->FChoicePrompt, nullptr);
    // The visit time decides which codes are offered; the numbers returned are the positions of
    // those active then.
    EXPECT_EQ(finding->ChoicesOffered(3261115.143), (std::vector<int>{0, 1}));
    // One flag for each offered choice, in order: "01" leaves the first out and takes the second,
    // which is the code filed below.
    finding->FChoicePrompt->SetValue("01");
    const Lines lines = Data(*falls, true);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(Piece(lines[0], '^', 2), "R26.81");
    // Element 40 has a link to element 50: checking the one checks the other, though the test
    // never touches 50 itself.
    Elem(*falls, "40")->SetChecked(true);
    EXPECT_TRUE(Elem(*falls, "50")->FChecked);
    const Lines orders = Data(*falls, true);
    // Searched for rather than compared as a whole, because the diagnosis checked earlier is still
    // in the list.
    EXPECT_NE(std::find(orders.begin(), orders.end(), "J^529^Q^PHYSICAL THERAPY CONSULT"), orders.end());
    const Lines text = Text(*falls);
    EXPECT_NE(std::find(text.begin(), text.end(), "    Refer to physical therapy."), text.end());
}

TEST_F(DemoDialogTest, TheHostAnswersThePromptCalls) {
    EXPECT_EQ(getLinkPromptValue("A", "61020", "61040", "ELEMENT", ""), "CHECKED");
    EXPECT_EQ(getLinkPromptValue("N", "61020", "61040", "ELEMENT", ""), "");
    rtl::TStringList groups, scores, links;
    groups.Add("60510");
    scores.Add("4");
    std::string text;
    // Groups and scores are lists that run side by side: the score 4 belongs to group 60510. The
    // call gives back the text in its first argument and any element to be checked in links.
    GetMHResultText(text, &groups, &scores, "60510", &links);
    EXPECT_NE(text.find("Mood screen positive"), std::string::npos);
    EXPECT_EQ(ToLines(links), (Lines{"60610^ELEMENT^CHECKED"}));
    rtl::TStringList report;
    tCallV(&report, "QBQQKYJW GET WH REPORT TEXT", {"5501"});
    EXPECT_EQ(report.Count(), 2);
    rtl::TStringList letter;
    tCallV(&letter, "QBQQKYJW GET WH LETTER TEXT", {"5502"});
    EXPECT_EQ(letter.Count(), 2);
    EXPECT_TRUE(FServerErrors.empty());
}

TEST_F(DemoDialogTest, AReminderBeingProcessedIsBoldUnderInProcessInTheTree) {
    Answer("QBQQKY GET FOLDERS", "DA");
    // Reset after the folder answer is set, so that the tree is built with that answer and not
    // with data from before.
    ResetReminderTreeData();
    auto form = rtl::CreateUnique<ui::TForm>(nullptr);
    auto* tree = rtl::Create<TQBTreeView>(form.get());
    tree->SetParent(form.get());
    TReminder* flu = GetReminder("R601^Influenza Immunization^^^1^2^1");
    ASSERT_NE(flu, nullptr);
    BuildReminderTree(tree);
    auto* node = static_cast<TQBTreeNode*>(tree->FindPieceNode("R601", 1));
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->Parent()->Text(), "In Process");
    // Opening the dialog is enough to put the reminder under "In Process", but it turns bold only
    // once an element is checked.
    EXPECT_FALSE(node->Bold());
    Elem(*flu, "30")->SetChecked(true);
    BuildReminderTree(tree);
    // Looked up afresh: the node found before belongs to the earlier build of the tree and must
    // not be used after it.
    node = static_cast<TQBTreeNode*>(tree->FindPieceNode("R601", 1));
    ASSERT_NE(node, nullptr);
    EXPECT_TRUE(node->Bold());
    // The form goes first and takes its tree with it, then the tree data is reset for the next
    // test.
    form.reset();
    ResetReminderTreeData();
}

// What one report box was asked to show. The field has the same name as the alias Lines, so its
// type is written out in full.
struct TShownBox { std::vector<std::string> Lines; std::string Title; bool Print = false; };
// Kept outside the test because the function set as the box below captures nothing. It outlives
// the test and is therefore cleared at its start.
std::vector<TShownBox> ShownBoxes;

TEST_F(DemoDialogTest, TheWomensHealthButtonsShowTheReportAndTheLetter) {
    ShownBoxes.clear();
    SetReportBoxForm([](const rtl::TStrings* Text, const std::string& Title, bool AllowPrint) {
        ShownBoxes.push_back({ToLines(*Text), Title, AllowPrint});
    });
    // Puts the usual box back on every way out, including an ASSERT that returns early; otherwise
    // later tests would go on writing to ShownBoxes.
    rtl::TScopeExit restore([] { RegisterReportBox(); });
    TReminder* falls = GetReminder("R610^Fall Risk Screen");
    ASSERT_NE(falls, nullptr);
    TRemDlgElement* review = Elem(*falls, "60");
    review->SetChecked(true);
    ASSERT_EQ(review->PromptCount(), 2);
    // The buttons' handlers are called directly, without a sender. The first prompt shows the
    // report, which may be printed; the second shows the letter, which may not.
    review->Prompt(0)->DoWHReport(nullptr);
    review->Prompt(1)->ViewWHText(nullptr);
    ASSERT_EQ(ShownBoxes.size(), 2u);
    EXPECT_EQ(ShownBoxes[0].Title, "Procedure Report Results");
    EXPECT_EQ(ShownBoxes[0].Lines, (Lines{"Screening mammogram, both sides.", "Result: no evidence of malignancy."}));
    EXPECT_TRUE(ShownBoxes[0].Print);
    EXPECT_EQ(ShownBoxes[1].Title, "Women Health Notification Purpose: RESULT NOTIFICATION");
    EXPECT_EQ(ShownBoxes[1].Lines.size(), 2u);
    EXPECT_FALSE(ShownBoxes[1].Print);
}

TEST_F(DemoDialogTest, APatientChangeEmptiesTheInProcessListAndTheCache) {
    ASSERT_NE(GetReminder("R601^Influenza Immunization"), nullptr);
    EXPECT_NE(ReminderDialogInfo, nullptr);
    // Empties the list of reminders in process and frees the cache. Both are checked before the
    // next patient is selected, so it is this call that did it.
    ClearReminderData();
    EXPECT_EQ(RemindersInProcess->Count(), 0);
    EXPECT_EQ(ReminderDialogInfo, nullptr);
    SelectPatient(Brandvold);
    ASSERT_NE(GetReminder("R601^Influenza Immunization"), nullptr);
    const auto calls = CallsOf("QBQQKYJW REMINDER DIALOG");
    // The same dialog is asked for a second time, because its definition was read for the earlier
    // patient. The call passes the number without its R, then the patient.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(Literals(calls[1]), (Lines{"601", Brandvold}));
}

}  // namespace
}  // namespace zelt::test
