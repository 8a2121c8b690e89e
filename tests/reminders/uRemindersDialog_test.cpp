// The reminder dialog model against per-test definitions: the cache, the element tree, checking
// with its children rules and links, findings with choices and active periods, note text,
// encounter data and the finishing check.
#include <gtest/gtest.h>

#include "ReminderDialogFixture.h"
#include "foundation/QZUtils.h"
#include "controls/QBCtrls.h"
#include "foundation/QBFn.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "session/uCore.h"

namespace zelt::test {
namespace {

// Finds an element by its dialog ID. An ID that isn't there fails the test by name, and the null
// pointer is still returned, so the test must define each ID it asks for.
TRemDlgElement* ByID(TReminderDialog& Dialog, const std::string& DlgID) {
    TRemDlgElement* element = Dialog.ElementByDlgID(DlgID);
    EXPECT_NE(element, nullptr) << DlgID;
    return element;
}

TEST_F(ReminderDialogTest, ElementsFindTheirParentByTheLastPrefixAmongEarlierElements) {
    // The order of this list matters: 5.3 stands before 5, so 5 does not exist yet when 5.3 looks
    // for a parent.
    Define({"900^0", Element("13", "5.3"), Element("14", "5"), Element("15", "5.3.1"), Element("16", "5.4"),
            Element("17", "6.3.1"), Element("18", "5.4.2")});
    auto dialog = Open();
    struct Case { const char* dlgID; const char* parent; };
    const Case cases[] = {
        {"5.3", ""},       // its parent comes after it
        {"5", ""},
        {"5.3.1", "5.3"},
        {"5.4", "5"},
        {"6.3.1", ""},     // no 6.3, and no falling back to 6
        {"5.4.2", "5.4"},
    };
    for (const Case& c : cases) {
        TRemDlgElement* element = ByID(*dialog, c.dlgID);
        // A missing parent is compared as an empty ID, so one column covers both outcomes.
        EXPECT_EQ(element->FParent ? element->FParent->FDlgID : "", c.parent) << c.dlgID;
    }
    // The one child is 5.4. 5.3 came too early to be attached, and the deeper elements hang on
    // their own prefixes.
    EXPECT_EQ(ByID(*dialog, "5")->FChildren.size(), 1u);
}

TEST_F(ReminderDialogTest, TheDefinitionIsAskedOncePerDialogUntilThePatientChanges) {
    Define({"900^0", Element("10", "1"), "2^10^1^Give the vaccine."});
    auto first = Open();
    auto again = Open();
    // Two dialogs were opened on the same definition, and the second was served from the cache.
    EXPECT_EQ(DefinitionCalls(), 1);
    EXPECT_EQ(Literals(CallsOf("QBQQKYJW REMINDER DIALOG")[0]), (Lines{"900", Ashford}));
    EXPECT_EQ(again->Element(0)->FText, "Give the vaccine.");
    // Another dialog number is another entry in the cache, so this adds a call.
    auto other = Open("R901^Other");
    EXPECT_EQ(DefinitionCalls(), 2);
    // the definition is read for the patient: another patient's dialog asks again
    ClearReminderData();
    SelectPatient(Brandvold);
    auto next = Open();
    EXPECT_EQ(DefinitionCalls(), 3);
    EXPECT_EQ(Literals(CallsOf("QBQQKYJW REMINDER DIALOG")[2]), (Lines{"900", Brandvold}));
}

TEST_F(ReminderDialogTest, AnEmptyDefinitionIsCachedAndGivesNoElements) {
    // An empty answer must count as an answer. If the cache took it for "not yet asked", the
    // second Open would call the server again.
    Define({});
    auto dialog = Open();
    auto again = Open();
    EXPECT_EQ(DefinitionCalls(), 1);
    EXPECT_EQ(dialog->ElementCount(), 0);
    // With no elements, each of the outputs must come back empty rather than with a heading of its
    // own.
    EXPECT_FALSE(dialog->Processing());
    EXPECT_TRUE(Text(*dialog).empty());
    EXPECT_TRUE(Data(*dialog).empty());
    EXPECT_TRUE(Problems(*dialog).empty());
}

TEST_F(ReminderDialogTest, ATemplatesDialogUsesTheTemplateCallAndAWipeHeader) {
    // The second piece of the header is what FRemWipe takes, 1 in this case.
    Define({"7001^1", Element("10", "1")});
    // No R before the number: that is what makes this a template's dialog and sends it to the
    // other server call. The print name is the text after the caret.
    TReminderDialog dialog("7001^Template Dialog");
    EXPECT_EQ(CallsOf("KYJW REMINDER DIALOG (DNX)").size(), 1u);
    EXPECT_EQ(dialog.FRemWipe, 1);
    EXPECT_EQ(dialog.GetPrintName(), "Template Dialog");
}

TEST_F(ReminderDialogTest, PromptBlocksAreFetchedOncePerElementAndTaxonomy) {
    // Two elements carry the ID 10 under different dialog IDs, so one prompt block has to serve
    // both.
    Define({"900^0", Element("10", "1"), Element("10", "2"), Element("11", "3", "D")},
           {{"10", {PromptLine("10", "COM", "Comment")}}, {"11", {Finding("11", "HF", "55", "SMOKER")}}});
    auto dialog = Open();
    EXPECT_EQ(PromptCalls(), 1);   // the display-only element, checked at once
    EXPECT_TRUE(ByID(*dialog, "3")->FChecked);
    ByID(*dialog, "1")->SetChecked(true);
    ByID(*dialog, "2")->SetChecked(true);   // same element ID: the block is there
    ByID(*dialog, "1")->SetChecked(false);
    ByID(*dialog, "1")->SetChecked(true);
    // One call for element 11 when the dialog opened and one for ID 10 at its first check. The
    // second element with that ID, and unchecking and checking again, add none.
    EXPECT_EQ(PromptCalls(), 2);
    // Index 1 because the display-only element's call came first.
    EXPECT_EQ(Literals(CallsOf("QBQQKYJW DIALOG PROMPTS")[1]), (Lines{"10", "0", "", "900"}));
    EXPECT_EQ(ByID(*dialog, "2")->PromptCount(), 1);
    // opened again, the fetched blocks are built at once
    auto again = Open();
    EXPECT_TRUE(ByID(*again, "1")->FHaveData);
    EXPECT_EQ(PromptCalls(), 2);
}

TEST_F(ReminderDialogTest, ChildrenRulesUncheckTheOthersOnlyForOneOf) {
    struct Case { const char* rule; bool firstStays; };
    // Rules 1 and 3 allow one child at a time, so checking the second unchecks the first. Rules 2
    // and 4, and no rule, leave both checked.
    const Case cases[] = {{"1", false}, {"3", false}, {"2", true}, {"4", true}, {"", true}};
    for (const Case& c : cases) {
        // Each round defines dialog 900 anew. Without freeing the cache, the definition of the
        // first round would be served in all the others.
        FreeReminderDialogInfo();
        Define({"900^0", Element("10", "1", "S", {{18, c.rule}}), Element("11", "1.1"), Element("12", "1.2")});
        auto dialog = Open();
        // The parent is checked before its children, and the later child stays checked under each
        // of the rules.
        ByID(*dialog, "1")->SetChecked(true);
        ByID(*dialog, "1.1")->SetChecked(true);
        ByID(*dialog, "1.2")->SetChecked(true);
        EXPECT_EQ(ByID(*dialog, "1.1")->FChecked, c.firstStays) << "rule " << c.rule;
        EXPECT_TRUE(ByID(*dialog, "1.2")->FChecked) << "rule " << c.rule;
    }
}

TEST_F(ReminderDialogTest, ChangeNoticesComeOnceAtTheEndOfTheOutermostPair) {
    Define({"900^0"});
    auto dialog = Open();
    int texts = 0, redraws = 0;
    dialog->FOnTextChanged = [&texts](rtl::TObject*) { ++texts; };
    dialog->FOnNeedRedraw = [&redraws](rtl::TObject*) { ++redraws; };
    // An End without a Begin must give no notice, and it must not upset the count for the pairs
    // that follow.
    dialog->EndTextChanged(nullptr);
    dialog->EndNeedRedraw(nullptr);
    EXPECT_EQ(texts + redraws, 0);
    // Three Begins and three Ends make one outermost pair, so the text notice comes once, with the
    // last End.
    for (int i = 0; i < 3; ++i) dialog->BeginTextChanged();
    for (int i = 0; i < 3; ++i) dialog->EndTextChanged(nullptr);
    dialog->BeginNeedRedraw();
    dialog->BeginNeedRedraw();
    dialog->EndNeedRedraw(nullptr);
    // One of two pairs is still open, so nothing may have been sent yet.
    EXPECT_EQ(redraws, 0);
    dialog->EndNeedRedraw(nullptr);
    EXPECT_EQ(texts, 1);
    EXPECT_EQ(redraws, 1);
}

TEST_F(ReminderDialogTest, LinkActionsOnElements) {
    // What the target looks like after its source is checked and after it is unchecked again. The
    // redraws are counted over both steps together.
    struct Case {
        const char* action;
        const char* targetKind;
        const char* kindAfterCheck;
        bool checkedAfterCheck;
        const char* kindAfterUncheck;
        bool checkedAfterUncheck;
        int redraws;
    };
    // SUPPRESS turns the target display-only, and such an element counts as checked. Unchecking
    // the source makes it an S element, unchecked, even where it was D at the start, as in the
    // third row. An action that is not known changes nothing and asks for no redraw.
    const Case cases[] = {
        {"CHECKED", "S", "S", true, "S", false, 2},
        {"SUPPRESS", "S", "D", true, "S", false, 2},
        {"SUPPRESS", "D", "D", true, "S", false, 1},   // already display-only: nothing on checking
        {"OTHER", "S", "S", false, "S", false, 0},
    };
    for (const Case& c : cases) {
        FreeReminderDialogInfo();
        // The link sits on element 20: the values at 22, 23 and 24 name the target's ID, say that
        // the element itself is meant, and give the action.
        Define({"900^0", Element("20", "1", "S", {{22, "21"}, {23, "ELEMENT"}, {24, c.action}}),
                Element("21", "2", c.targetKind)});
        auto dialog = Open();
        int redraws = 0;
        dialog->FOnNeedRedraw = [&redraws](rtl::TObject*) { ++redraws; };
        TRemDlgElement* target = ByID(*dialog, "2");
        ByID(*dialog, "1")->SetChecked(true);
        EXPECT_EQ(Piece(target->FRec1, '^', 4), c.kindAfterCheck) << c.action;
        // A target that is display-only from the start is checked whatever the row says.
        EXPECT_EQ(target->FChecked, c.checkedAfterCheck || std::string(c.targetKind) == "D") << c.action;
        ByID(*dialog, "1")->SetChecked(false);
        EXPECT_EQ(Piece(target->FRec1, '^', 4), c.kindAfterUncheck) << c.action;
        EXPECT_EQ(target->FChecked, c.checkedAfterUncheck) << c.action;
        EXPECT_EQ(redraws, c.redraws) << c.action;
        // The busy mark set while a link runs must be cleared at the end, or later links would be
        // held back.
        EXPECT_FALSE(dialog->LinkBusy());
    }
}

TEST_F(ReminderDialogTest, LinkActionsOnPromptsOfACheckedElement) {
    // Here 23 names a kind of prompt in place of ELEMENT. The action REQUIRED makes that prompt
    // required, while other text, such as "seen today", becomes its value.
    Define({"900^0", Element("20", "1", "S", {{22, "21"}, {23, "COM"}, {24, "REQUIRED"}}),
            Element("22", "2", "S", {{22, "21"}, {23, "COM"}, {24, "seen today"}}), Element("21", "3")},
           {{"21", {PromptLine("21", "COM", "Comment")}}});
    auto dialog = Open();
    TRemDlgElement* target = ByID(*dialog, "3");
    // Checked first, because the target's prompts are built only then and the links need a prompt
    // to act on.
    target->SetChecked(true);
    ASSERT_EQ(target->PromptCount(), 1);
    EXPECT_FALSE(target->Prompt(0)->Required());
    ByID(*dialog, "1")->SetChecked(true);
    EXPECT_TRUE(target->Prompt(0)->Required());
    ByID(*dialog, "2")->SetChecked(true);
    EXPECT_EQ(target->Prompt(0)->GetValue(), "seen today");
}

TEST_F(ReminderDialogTest, ChoicesAreTakenWhenOnlyOneIsActiveOnTheVisit) {
    struct Case { const char* name; Lines choices; const char* code; bool keepsPrompt; };
    // The visit is on 3261115 at .143. In the first row the periods are the years 2025, 2026 and
    // 2024, so one code is left and no question is needed. In the last row the end date 3261115 is
    // a smaller number than 3261115.143, yet the code still counts as active, because the whole
    // end day does.
    const Case cases[] = {
        {"one of three active",
         {Choice("30", "POV", "J45.1:3250101:3251231", "Mild"), Choice("30", "POV", "J45.2:3260101:3261231", "Moderate"),
          Choice("30", "POV", "J45.3:3240101:3241231", "Severe")},
         "J45.2", false},
        {"two active",
         {Choice("30", "POV", "J45.1:3260101:3261231", "Mild"), Choice("30", "POV", "J45.2:3260101:3261231", "Moderate")},
         "J45", true},
        {"a single choice, whatever its dates", {Choice("30", "POV", "J45.9:3200101:3201231", "Other")}, "J45.9", false},
        {"active through the visit day, visit after midnight",
         {Choice("30", "POV", "J45.1:3260101:3261115", "Mild"), Choice("30", "POV", "J45.2:3200101:3201231", "Old")},
         "J45.1", false},
    };
    for (const Case& c : cases) {
        FreeReminderDialogInfo();
        Lines block = {Finding("30", "POV", "J45", "ASTHMA")};
        // The choices follow their finding in the block, all under the same element ID.
        block.insert(block.end(), c.choices.begin(), c.choices.end());
        Define({"900^0", Element("30", "1")}, {{"30", block}});
        auto dialog = Open();
        TRemDlgElement* element = ByID(*dialog, "1");
        element->SetChecked(true);
        ASSERT_EQ(element->DataCount(), 1) << c.name;
        // A code taken without asking replaces the finding's own. With two active codes the
        // finding keeps J45 until the user has chosen, and the prompt stays for that.
        EXPECT_EQ(Piece(element->Data(0)->FRec3, '^', 7), c.code) << c.name;
        EXPECT_EQ(element->Data(0)->FChoicePrompt != nullptr, c.keepsPrompt) << c.name;
        EXPECT_EQ(element->PromptCount(), c.keepsPrompt ? 1 : 0) << c.name;
    }
}

TEST_F(ReminderDialogTest, FindingsWithActivePeriodsCountTheWholeEndDay) {
    struct Case { const char* period; bool filed; };
    // The visit time is 3261115.143, so a plain comparison with an end of 3261115 would leave the
    // first row out. The end counts through its whole day, while a start on the 16th is still
    // ahead and an end on the 14th is past.
    const Case cases[] = {
        {"3261101:3261115", true},    // ends on the visit day; the visit is at 14:30
        {"3261115:3261120", true},
        {"3261101:3261114", false},
        {"3261116:", false},
        {":3261115", true},           // no start: from the beginning
        {"3261101:x", true},          // no end: for ever
    };
    for (const Case& c : cases) {
        FreeReminderDialogInfo();
        Define({"900^0", Element("31", "1")},
               {{"31", {Finding("31", "HF", "55", "SMOKER", {{7, std::string("55:") + c.period}})}}});
        auto dialog = Open();
        ByID(*dialog, "1")->SetChecked(true);
        // A finding outside its period is left out of the encounter data without any message,
        // although its element is checked.
        EXPECT_EQ(Data(*dialog, true).size(), c.filed ? 1u : 0u) << c.period;
    }
}

TEST_F(ReminderDialogTest, EachOfferedChoiceHasOneFlagEvenWithTwoMatchingPeriods) {
    // Both periods of E11.1 take in the visit on November 15, one by the year and one by the
    // month, and E11.3 ended in 2020.
    Define({"900^0", Element("32", "1")},
           {{"32",
             {Finding("32", "POV", "E11", "DIABETES", {{10, "Type"}}), Choice("32", "POV", "E11.1:3260101:3261231", "First"),
              Choice("32", "POV", "E11.1:3261101:3261130", "First"), Choice("32", "POV", "E11.2:3260101:3261231", "Second"),
              Choice("32", "POV", "E11.3:3200101:3201231", "Retired")}}});
    auto dialog = Open();
    TRemDlgElement* element = ByID(*dialog, "1");
    element->SetChecked(true);
    TRemData* finding = element->Data(0);
    ASSERT_NE(finding->FChoicePrompt, nullptr);
    // The numbers count codes, not lines of the block: E11.1 is 0 for both of its periods, so
    // E11.2 is 1 although it stands third. A second entry for E11.1 would shift the flags that
    // follow.
    EXPECT_EQ(finding->ChoicesOffered(VisitDate), (std::vector<int>{0, 1}));
    // The second flag is set, so the second code is taken. With an extra flag for E11.1 this would
    // have picked the wrong one.
    finding->FChoicePrompt->SetValue("01");
    const Lines data = Data(*dialog, true);
    ASSERT_EQ(data.size(), 1u);
    EXPECT_EQ(Piece(data[0], '^', 2), "E11.2");
    // The finding's label, then the choice's text with its code in brackets.
    EXPECT_EQ(finding->FChoicePrompt->NoteText(), "Type Second (E11.2)");
}

TEST_F(ReminderDialogTest, NoteTextWrapsByLevelUnderAHeading) {
    const std::string longText(40, 'a');
    // 40 + 1 + 59 makes 100 characters, too long for one line, and the space is the one place to
    // break.
    const std::string text = longText + " " + std::string(59, 'b');
    Define({"900^0", Element("40", "1", "S", {{21, "1"}}), "2^40^1^" + text, Element("41", "1.1"), "2^41^1.1^" + text,
            Element("42", "2", "S", {{5, "1"}}), "2^42^2^Left out"});
    auto dialog = Open("R900^Flu Shot");
    ByID(*dialog, "1")->SetChecked(true);
    ByID(*dialog, "1.1")->SetChecked(true);
    // Element 2 is checked as well, but its 5 mark is set and its text stays out of the note.
    ByID(*dialog, "2")->SetChecked(true);
    // The heading stands at 2, the first level at 4 and its child at 6. A wrapped part keeps the
    // indent of its own level.
    const Lines want = {
        "  Flu Shot:",
        "    " + longText, "    " + std::string(59, 'b'),
        "      " + longText, "      " + std::string(59, 'b'),
    };
    EXPECT_EQ(Text(*dialog), want);
}

TEST_F(ReminderDialogTest, ATemplatesDialogWritesFourColumnsWiderWithoutAHeading) {
    const std::string text = std::string(40, 'a') + " " + std::string(31, 'b');   // 72 characters
    Define({"900^0", Element("43", "1"), "2^43^1^" + text});
    auto reminder = Open("R900^Flu Shot");
    reminder->Element(0)->SetChecked(true);
    // With the indent of 4 the text would take 76 columns, so it breaks at the space.
    EXPECT_EQ(Text(*reminder), (Lines{"  Flu Shot:", "    " + std::string(40, 'a'), "    " + std::string(31, 'b')}));
    TReminderDialog fromTemplate("900^Flu Shot");
    fromTemplate.Element(0)->SetChecked(true);
    // Without the indent the same 72 characters fit on one line, and no heading is written for a
    // template.
    EXPECT_EQ(Text(fromTemplate), (Lines{text}));
    // ScootOver outlives the dialog, so it must be 0 after the template's text is written; a value
    // left in it could shift the text of the next dialog.
    EXPECT_EQ(ScootOver, 0);
}

TEST_F(ReminderDialogTest, PromptNoteTextByType) {
    struct Case { const char* code; const char* value; const char* want; };
    // Empty text means that the prompt adds nothing to the note: a quantity of 1 goes without
    // saying, as do a date of 0 and an unmarked primary diagnosis. A marked one writes its label
    // alone. A date is written as far as it is known, so 3261100 gives the month and 3260000 the
    // year, and a value that is no date is written as it stands.
    const Case cases[] = {
        {"COM", "tolerated well", "Note: tolerated well"},
        {"CPT_QTY", "1", ""},
        {"CPT_QTY", "2", "Note: 2"},
        {"POV_PRIM", "1", "Note:"},
        {"POV_PRIM", "0", ""},
        {"DATE", "3261115", "Note: November 15, 2026"},
        {"DATE", "3261100", "Note: November, 2026 \u2013 Exact date is unknown"},
        {"DATE", "3260000", "Note: 2026 \u2013 Exact date is unknown"},
        {"DATE", "0", ""},
        {"DATE", "soon", "Note: soon"},
    };
    for (const Case& c : cases) {
        FreeReminderDialogInfo();
        Define({"900^0", Element("50", "1")},
               {{"50", {Finding("50", "CPT", "90658", "FLU SHOT"), Finding("50", "POV", "Z23", "VACCINATION"),
                        PromptLine("50", c.code, "Note:")}}});
        auto dialog = Open();
        TRemDlgElement* element = ByID(*dialog, "1");
        element->SetChecked(true);
        // Findings are not counted as prompts, so the one under test is at index 0.
        ASSERT_EQ(element->PromptCount(), 1) << c.code;
        element->Prompt(0)->SetValue(c.value);
        EXPECT_EQ(element->Prompt(0)->NoteText(), c.want) << c.code << " " << c.value;
    }
}

TEST_F(ReminderDialogTest, EncounterLinesCarryThePromptValues) {
    Define({"900^0", Element("60", "1")},
           {{"60", {Finding("60", "HF", "55", "SMOKER", {{9, "TOBACCO"}}), PromptLine("60", "COM", "Comment"),
                    PromptLine("60", "HF_LVL", "Level")}}});
    auto dialog = Open();
    TRemDlgElement* element = ByID(*dialog, "1");
    element->SetChecked(true);
    element->Prompt(0)->SetValue("quit^ting soon");   // a caret would shift the later pieces
    element->Prompt(1)->SetValue("M");
    const Lines lines = Data(*dialog, true);
    ASSERT_EQ(lines.size(), 1u);
    // The finding gives the first four pieces, with the category in the third. The level goes to
    // piece 5 and the comment to piece 10, with the caret taken out of it: "quit^ting" became
    // "quitting".
    EXPECT_EQ(lines[0], "G55^55^TOBACCO^SMOKER^M^^^^^quitting soon^^^^");
    // The lines are also to be had before finishing, and they start with the same type letter.
    const Lines shown = Data(*dialog, false);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0][0], 'G');
}

TEST_F(ReminderDialogTest, FinishingReportsUnansweredItemsAndGroups) {
    // Element 1 is a group that wants all of its children (18 is 4) under the caption "Vaccines".
    // Its third child is a historical one with a required comment and a visit date. The default
    // date M3260000 asks for a month but holds only the year.
    Define({"900^0", Element("70", "1", "S", {{18, "4"}, {19, "1"}, {20, "Vaccines"}}), "2^70^1^Vaccines given",
            Element("71", "1.1"), Element("72", "1.2"), Element("73", "1.3", "S", {{8, "1"}}), "2^73^1.3^Tetanus"},
           {{"73", {PromptLine("73", "COM", "Comment", {{10, "1"}}), PromptLine("73", "VST_DATE", "Given", {{6, "M3260000"}})}}});
    auto dialog = Open();
    ByID(*dialog, "1")->SetChecked(true);
    // 1.2 is left unchecked on purpose: that is what the group's message is about.
    ByID(*dialog, "1.1")->SetChecked(true);
    ByID(*dialog, "1.3")->SetChecked(true);
    const std::string six(6, ' '), nine(9, ' ');
    // A group's message ends with a blank line of its own. The element is named again for each of
    // its items, and the date is reported as unanswered because its month is still 00.
    const Lines want = {
        six + "Group: Vaccines", nine + "All selections are required", six + " ",
        six + "Element: Tetanus", nine + "Item: Comment",
        six + "Element: Tetanus", nine + "Item: Given (Month Required)",
    };
    EXPECT_EQ(Problems(*dialog), want);
}

TEST_F(ReminderDialogTest, AnInstrumentThatNeedNotBeStartedDoesNotHideLaterRequiredPrompts) {
    // The host says yes when asked whether the instrument may be used, so the finding takes part
    // in the check.
    FHost.On("QBWVOK MHTESTOK", [](const devserver::Request&) { return devserver::Reply::Text("1"); });
    Define({"900^0", Element("80", "1"), "2^80^1^Screen"},
           {{"80", {Finding("80", "MH", "PHQ9", "PHQ-9", {{13, "2"}}), PromptLine("80", "COM", "Comment", {{10, "1"}})}}});
    auto dialog = Open();
    ByID(*dialog, "1")->SetChecked(true);
    // The instrument gives no message of its own, and the check goes on past it to the required
    // comment.
    EXPECT_EQ(Problems(*dialog), (Lines{std::string(6, ' ') + "Element: Screen", std::string(9, ' ') + "Item: Comment"}));
}

TEST_F(ReminderDialogTest, ChildrenShareOnePromptOnTheParent) {
    // The 17 mark on the parent makes its children share their prompts.
    Define({"900^0", Element("90", "1", "S", {{17, "1"}}), Element("91", "1.1"), "2^91^1.1^First",
            Element("92", "1.2"), "2^92^1.2^Second"},
           {{"91", {PromptLine("91", "COM", "Comment")}}, {"92", {PromptLine("92", "COM", "Comment")}}});
    auto dialog = Open();
    TRemDlgElement* parent = ByID(*dialog, "1");
    parent->SetChecked(true);
    // Only the first child is checked, yet the second one's prompt is taken up into the shared one
    // at the same time.
    ByID(*dialog, "1.1")->SetChecked(true);
    ASSERT_EQ(parent->PromptCount(), 1);
    TRemPrompt* shared = parent->Prompt(0);
    EXPECT_TRUE(shared->FIsShared);
    EXPECT_EQ(shared->FSharedChildren, (std::vector<TRemDlgElement*>{ByID(*dialog, "1.1"), ByID(*dialog, "1.2")}));
    // The prompts have moved to the parent. A copy left on a child would be asked for and written
    // twice.
    EXPECT_EQ(ByID(*dialog, "1.1")->PromptCount(), 0);
    EXPECT_EQ(ByID(*dialog, "1.2")->PromptCount(), 0);
    EXPECT_FALSE(ByID(*dialog, "1.2")->FHasComment);
    ByID(*dialog, "1.2")->SetChecked(true);
    shared->SetValue("both given");
    const Lines text = Text(*dialog);
    // One answer, written under each child that is checked.
    EXPECT_EQ(text, (Lines{"  Test Reminder:", "    First", "      Comment both given", "    Second",
                           "      Comment both given"}));
}

TEST_F(ReminderDialogTest, ProcessingCountsCheckedTopLevelElements) {
    Define({"900^0", Element("95", "1"), Element("96", "2", "D", {{5, "1"}}), Element("97", "2.1")});
    auto dialog = Open();
    // The display-only element is checked from the start, but that alone does not mean that
    // someone has begun work on the reminder.
    EXPECT_FALSE(dialog->Processing());
    ByID(*dialog, "2.1")->SetChecked(true);
    EXPECT_TRUE(dialog->Processing());   // through the display-only parent
    // Unchecked first, so that the last check rests on element 1 alone.
    ByID(*dialog, "2.1")->SetChecked(false);
    ByID(*dialog, "1")->SetChecked(true);
    EXPECT_TRUE(dialog->Processing());
}

TEST_F(ReminderDialogTest, TheRemindersListsOpenARemindersDialog) {
    Define({"900^0", Element("98", "1"), "2^98^1^Done"});
    // Opened through the function the reminder lists use, which gives back a reminder with its
    // elements already loaded.
    TReminder* reminder = GetReminder("R900^Test Reminder");
    ASSERT_NE(reminder, nullptr);
    EXPECT_EQ(reminder->ElementCount(), 1);
    EXPECT_EQ(DefinitionCalls(), 1);
}

}  // namespace
}  // namespace zelt::test

namespace zelt::test {
namespace {

TEST_F(ReminderDialogTest, FindingsOfTheSameItemShareTheirPromptValues) {
    // Four findings with the same name: the first two are the same item, the third has another
    // code and the last belongs to a historical element.
    Define({"900^0", Element("110", "1"), Element("111", "2"), Element("112", "3"), Element("113", "4", "S", {{8, "1"}})},
           {{"110", {Finding("110", "HF", "55", "SMOKER"), PromptLine("110", "COM", "Comment")}},
            {"111", {Finding("111", "HF", "55", "SMOKER"), PromptLine("111", "COM", "Comment")}},
            {"112", {Finding("112", "HF", "56", "SMOKER"), PromptLine("112", "COM", "Comment")}},
            {"113", {Finding("113", "HF", "55", "SMOKER"), PromptLine("113", "COM", "Comment")}}});
    auto dialog = Open();
    for (const char* id : {"1", "2", "3", "4"}) ByID(*dialog, id)->SetChecked(true);
    // Both findings hang on one root, which keeps the values for the item. This is why a comment
    // set on the first can be read from the second.
    ASSERT_EQ(ByID(*dialog, "1")->Data(0)->FVOKRoot, ByID(*dialog, "2")->Data(0)->FVOKRoot);
    ByID(*dialog, "1")->FCommentPrompt->SetValue("ten a day");
    EXPECT_EQ(ByID(*dialog, "2")->FCommentPrompt->GetValue(), "ten a day");
    EXPECT_EQ(ByID(*dialog, "3")->FCommentPrompt->GetValue(), "");   // another item
    EXPECT_EQ(ByID(*dialog, "4")->FCommentPrompt->GetValue(), "");   // historical: a root of its own
    EXPECT_NE(ByID(*dialog, "4")->Data(0)->FVOKRoot, ByID(*dialog, "1")->Data(0)->FVOKRoot);
    // the last finding of a root takes it along: the item starts again without values
    dialog.reset();
    // Destroying the dialog frees its findings and with them the roots. The list itself goes with
    // the last root, so it is null and not merely empty.
    EXPECT_EQ(VOKRootList, nullptr);
    auto again = Open();
    ByID(*again, "2")->SetChecked(true);
    // The prompts can come back from the cache, but the values lived in the root and are gone.
    EXPECT_EQ(ByID(*again, "2")->FCommentPrompt->GetValue(), "");
}

TEST_F(ReminderDialogTest, AVitalSignIsSharedByItsCodeAlone) {
    // The two names differ on purpose: a root is shared here because of the code BP alone.
    Define({"900^0", Element("120", "1"), Element("121", "2")},
           {{"120", {Finding("120", "VIT", "BP", "BLOOD PRESSURE")}}, {"121", {Finding("121", "VIT", "BP", "BP READING")}}});
    auto dialog = Open();
    ByID(*dialog, "1")->SetChecked(true);
    ByID(*dialog, "2")->SetChecked(true);
    EXPECT_EQ(ByID(*dialog, "1")->Data(0)->FVOKRoot, ByID(*dialog, "2")->Data(0)->FVOKRoot);
    // The blocks have no prompt lines; the finding brings its own entry prompt.
    ASSERT_EQ(ByID(*dialog, "1")->PromptCount(), 1);
    EXPECT_EQ(ByID(*dialog, "1")->Prompt(0)->PromptType(), ptVitalEntry);
    ByID(*dialog, "1")->Prompt(0)->SetValue("120/80");
    EXPECT_EQ(ByID(*dialog, "2")->Prompt(0)->GetValue(), "120/80");
}

TEST_F(ReminderDialogTest, AForcedValueWinsWhileItsElementIsChecked) {
    // The value at 6 is the level and the F at 7 makes it a forced one. The second element has the
    // same item with a free level.
    Define({"900^0", Element("130", "1"), Element("131", "2")},
           {{"130", {Finding("130", "HF", "57", "COUNSELING"), PromptLine("130", "HF_LVL", "Level", {{6, "H"}, {7, "F"}})}},
            {"131", {Finding("131", "HF", "57", "COUNSELING"), PromptLine("131", "HF_LVL", "Level")}}});
    auto dialog = Open();
    ByID(*dialog, "1")->SetChecked(true);
    ByID(*dialog, "2")->SetChecked(true);
    // Accepted without an error, but reading it back gives the forced H, because both prompts
    // share the item's root.
    ByID(*dialog, "2")->Prompt(0)->SetValue("M");
    EXPECT_EQ(ByID(*dialog, "2")->Prompt(0)->GetValue(), "H");
    ByID(*dialog, "1")->SetChecked(false);
    // Set again after the force has gone, and this time the value holds.
    ByID(*dialog, "2")->Prompt(0)->SetValue("M");
    EXPECT_EQ(ByID(*dialog, "2")->Prompt(0)->GetValue(), "M");
}

TEST_F(ReminderDialogTest, TheSecondOfTwoConflictingForcedValuesIsRefused) {
    Define({"900^0", Element("140", "1"), Element("141", "2"), Element("142", "2.1")},
           {{"140", {Finding("140", "HF", "58", "COUNSELING"), PromptLine("140", "HF_LVL", "Level:", {{6, "H"}, {7, "F"}})}},
            {"141", {Finding("141", "HF", "58", "COUNSELING"), PromptLine("141", "HF_LVL", "Level:", {{6, "M"}, {7, "F"}})}}});
    auto dialog = Open();
    ByID(*dialog, "1")->SetChecked(true);
    // The level is already forced to H, so the check is undone and a box tells the user. The label
    // "Level:" appears in the message without its colon.
    ByID(*dialog, "2")->SetChecked(true);
    EXPECT_FALSE(ByID(*dialog, "2")->FChecked);
    EXPECT_EQ(FBoxes, (Lines{"Error: Forced Value Error:\r\n\r\nLevel is already being forced to another value."}));
    // once the first lets go, the second may force its own
    ByID(*dialog, "1")->SetChecked(false);
    // Emptied so that the check below shows that the second try brought no new message.
    FBoxes.clear();
    ByID(*dialog, "2")->SetChecked(true);
    EXPECT_TRUE(ByID(*dialog, "2")->FChecked);
    EXPECT_TRUE(FBoxes.empty());
}

TEST_F(ReminderDialogTest, ThePrimaryDiagnosisIsTheOneMarkedLast) {
    Define({"900^0", Element("150", "1"), Element("151", "2")},
           {{"150", {Finding("150", "POV", "I10", "HYPERTENSION"), PromptLine("150", "POV_PRIM", "Primary")}},
            {"151", {Finding("151", "POV", "E11", "DIABETES"), PromptLine("151", "POV_PRIM", "Primary")}}});
    auto dialog = Open();
    ByID(*dialog, "1")->SetChecked(true);
    ByID(*dialog, "2")->SetChecked(true);
    ByID(*dialog, "1")->Prompt(0)->SetValue("1");
    EXPECT_EQ(ByID(*dialog, "1")->Prompt(0)->GetValue(), "1");
    // Only one diagnosis can be primary. Marking the second takes the mark from the first,
    // although they are different items with roots of their own.
    ByID(*dialog, "2")->Prompt(0)->SetValue("1");
    EXPECT_EQ(ByID(*dialog, "1")->Prompt(0)->GetValue(), "0");
    const Lines lines = Data(*dialog, true);
    ASSERT_EQ(lines.size(), 2u);
    // Piece 5 holds the primary mark, and the lines come in the order of the elements.
    EXPECT_EQ(Piece(lines[0], '^', 5), "0");
    EXPECT_EQ(Piece(lines[1], '^', 5), "1");
}

}  // namespace
}  // namespace zelt::test

namespace zelt::test {
namespace {

TEST_F(ReminderDialogTest, AChoiceBoxShortensEachCheckedItemToItsShareOfTheWidth) {
    Define({"900^0"});
    auto dialog = Open();
    auto form = rtl::CreateUnique<ui::TForm>(nullptr);
    auto* combo = rtl::Create<TQBComboBox>(form.get());
    combo->SetParent(form.get());
    combo->SetBounds(0, 0, 240, 21);
    combo->SetCheckBoxes(true);
    // Three texts too long for a box of 240 to hold together, and one short one. None has a comma
    // in it, so the text can be split at ", " below.
    for (const char* item : {"History of falling from standing height", "Unsteady gait on uneven ground",
                             "Repeated falls within the last twelve months", "Short"})
        combo->Items()->Add(item);
    dialog->ComboBoxResized(form.get());   // nothing for a sender that is not a box
    // Called by hand in place of a resize, before anything is checked, so that the box knows its
    // width when the texts are put together.
    dialog->ComboBoxResized(combo);
    EXPECT_EQ(combo->Text(), "(None Selected)");
    combo->SetChecked(3, true);
    // Alone, the short text fits and is shown whole.
    EXPECT_EQ(combo->Text(), "Short");
    for (int i : {0, 1, 2}) combo->SetChecked(i, true);
    const std::string text = combo->Text();
    const ui::TFont* font = combo->ListBox()->Font();
    // The joined text must fit inside the box less 15 for what stands beside it, measured in the
    // font of the list.
    EXPECT_LE(TextWidthByFont(font, text), combo->ClientWidth() - 15) << text;
    size_t parts = 0, shortened = 0;
    // Goes from comma to comma and leaves at the last part. Using <= lets an empty text, or one
    // that ends in a comma, still count its empty last part.
    for (size_t start = 0; start <= text.size();) {
        const size_t comma = text.find(", ", start);
        const std::string part = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        ++parts;
        // The size is checked first: with fewer than three characters the unsigned subtraction
        // would wrap round and compare would throw.
        if (part.size() >= 3 && part.compare(part.size() - 3, 3, "...") == 0) ++shortened;
        if (comma == std::string::npos) break;
        start = comma + 2;
    }
    EXPECT_EQ(parts, 4u) << text;
    // Each long text was shortened by itself and the short one left alone, so every checked item
    // can still be recognised.
    EXPECT_EQ(shortened, 3u) << text;
    EXPECT_EQ(text.substr(0, 3), "His");
}

}  // namespace
}  // namespace zelt::test

namespace zelt::test {
namespace {

TEST_F(ReminderDialogTest, CheckedSubCommentsMakeTheComment) {
    // Prompt lines without a type are the sub-comments: check boxes whose captions make up the
    // comment. They stand at 1 to 3, after the comment at 0.
    Define({"900^0", Element("160", "1")},
           {{"160", {Finding("160", "HF", "59", "EXERCISE"), PromptLine("160", "COM", "Comment"),
                     PromptLine("160", "", "walks daily"), PromptLine("160", "", "Swims"),
                     PromptLine("160", "", "cycles")}}});
    auto dialog = Open();
    TRemDlgElement* element = ByID(*dialog, "1");
    element->SetChecked(true);
    ASSERT_EQ(element->PromptCount(), 4);
    auto form = rtl::CreateUnique<ui::TForm>(nullptr);
    auto* box = rtl::Create<ui::TCheckBox>(form.get());
    auto click = [&](int Prompt, bool Checked) {
        // One box plays all three in turn. Its tag holds the address of the prompt it stands for,
        // so the tag and the mark must both be set before the handler is called.
        box->SetTag(reinterpret_cast<long long>(element->Prompt(Prompt)));
        box->SetChecked(Checked);
        element->SubCommentChange(box);
    };
    click(1, true);
    click(3, true);
    // The checked captions joined with a comma in the order of the prompts, with the first letter
    // of the whole made a capital and the others left as they are.
    EXPECT_EQ(element->FCommentPrompt->GetValue(), "Walks daily, cycles");
    click(1, false);
    click(3, false);
    // With the last one unchecked the comment is emptied, not left at its former text.
    EXPECT_EQ(element->FCommentPrompt->GetValue(), "");
    // after a build, without a sender, a comment already written stays
    element->FCommentPrompt->SetValue("typed");
    click(2, true);
    // Written a second time because the click has just replaced "typed" with "Swims".
    element->FCommentPrompt->SetValue("typed");
    element->SubCommentChange(nullptr);
    EXPECT_EQ(element->FCommentPrompt->GetValue(), "typed");
    element->FCommentPrompt->SetValue("");
    // The comment is empty now, so the call without a sender fills it from the sub-comment that is
    // still checked.
    element->SubCommentChange(nullptr);
    EXPECT_EQ(element->FCommentPrompt->GetValue(), "Swims");
}

}  // namespace
}  // namespace zelt::test
