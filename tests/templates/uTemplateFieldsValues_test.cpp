// Field values: each control kind read and written back by its control ID, the field values
// string, resolved text and the required-field check, against the demo fields.
#include <gtest/gtest.h>

#include "TemplatesFixture.h"
#include "controls/QBDtTm.h"
#include "platform/ui/Forms.h"
#include "templates/fields/mTemplateFieldButton.h"
#include "templates/fields/uTemplateFields.h"

namespace zelt::test {
namespace {

// Fixture for reading and writing field values. Live entries are shared state: the free functions
// that resolve text or check required fields are given only the text and find the controls by the
// IDs in it, so a test has to build its entry first.
class FieldValues : public TemplatesTest {
protected:
    FieldValues() {
        FForm = rtl::CreateUnique<ui::TForm>(nullptr);
        FForm->SetBounds(0, 0, 700, 600);
    }
    // Entries go before the form, because their controls are parented to it; the field definitions
    // go last.
    ~FieldValues() override {
        FinalizeDialogEntries();
        FForm.reset();
        FinalizeTemplateFields();
    }
    // An entry of the text with control IDs given; the text with its IDs comes back in Text.
    TTemplateDialogEntry* Entry(std::string& Text, const std::string& ID = "DLG1") {
        // This changes the caller's string, and it must run before the entry is made: the entry
        // and later calls with the same text then agree on the IDs. Numbering follows the text, so
        // its first field is control 1.
        AssignFieldIDs(Text);
        TTemplateDialogEntry* e = GetDialogEntry(FForm.get(), ID, Text);
        e->GetPanel(600, FForm.get(), nullptr);
        return e;
    }
    // Gives the first control of the wanted class in entry order, or null when there is none.
    template <typename T>
    T* First(TTemplateDialogEntry* E) {
        for (int i = 0; i < E->Controls()->Count(); ++i)
            if (auto* c = dynamic_cast<T*>(E->Controls()->Objects(i))) return c;
        return nullptr;
    }
    // An unknown ID also reads as an empty string, so the found flag is checked here to keep
    // "empty" and "no such control" apart.
    std::string Value(TTemplateDialogEntry* E, int ID, bool NoCommas = false, bool AutoWrap = false) {
        bool found = false;
        std::string v = E->GetControlText(ID, NoCommas, found, AutoWrap);
        EXPECT_TRUE(found) << "control " << ID;
        return v;
    }
    std::unique_ptr<ui::TForm> FForm;
};

TEST_F(FieldValues, CheckBoxesGiveCommasForTheNoteAndBarsForTheValuesString) {
    std::string text = "{FLD:SYMPTOMS}";
    TTemplateDialogEntry* e = Entry(text);
    std::vector<TZELTDialogCheckBox*> boxes;
    for (int i = 0; i < e->Controls()->Count(); ++i)
        if (auto* b = dynamic_cast<TZELTDialogCheckBox*>(e->Controls()->Objects(i))) boxes.push_back(b);
    ASSERT_EQ(boxes.size(), 4u);
    boxes[0]->SetChecked(true);
    boxes[1]->SetChecked(true);
    // pad 2 of the symptoms field: in the note, not in the values string
    EXPECT_EQ(Value(e, 1), "  Fever, Cough");
    // With NoCommas set, the same two checked boxes are joined by a bar and the two leading spaces
    // of the pad are gone. The values string below uses this form.
    EXPECT_EQ(Value(e, 1, true), "Fever|Cough");
    EXPECT_EQ(e->GetFieldValues(), "1^Fever|Cough");
    // The last box is checked first so that the write has something to clear: it must uncheck
    // boxes 0 and 3, which its list does not name, as well as check box 2.
    boxes[3]->SetChecked(true);
    e->SetControlText(1, "Cough|Shortness of breath");
    EXPECT_FALSE(boxes[0]->Checked());
    EXPECT_TRUE(boxes[1]->Checked());
    EXPECT_TRUE(boxes[2]->Checked());
    EXPECT_FALSE(boxes[3]->Checked());
}

TEST_F(FieldValues, EachKindReadsAndWritesBack) {
    std::string text =
        "{FLD:FREE TEXT}{FLD:SEVERITY}{FLD:YES NO UNKNOWN}{FLD:WEIGHT LBS}{FLD:PROGRESS COMMENT}{FLD:SMOKING STATUS}";
    TTemplateDialogEntry* e = Entry(text);
    int changes = 0;
    e->OnChange = [&](rtl::TObject*) { ++changes; };
    struct Case {
        int ID;
        std::string Value;
    } cases[] = {{1, "swollen ankle"}, {2, "Severe"}, {3, "No"}, {4, "155"}, {6, "Former smoker"}};
    // Control 5 is left out of the table because its text does not read back exactly as written;
    // it is checked separately below.
    for (const Case& c : cases) {
        e->SetControlText(c.ID, c.Value);
        EXPECT_EQ(Value(e, c.ID, true), c.Value) << "control " << c.ID;
    }
    e->SetControlText(5, "line one\r\nline two");
    // Reading adds a line break after the last line. With AutoWrap the breaks become single spaces
    // and none trails.
    EXPECT_EQ(Value(e, 5, true), "line one\r\nline two\r\n");
    EXPECT_EQ(Value(e, 5, true, true), "line one line two");
    EXPECT_EQ(changes, 0) << "writing values fires no change";
    // Control 3 is the button, so the value written by ID must also show on its face.
    EXPECT_EQ(First<TfraTemplateFieldButton>(e)->ButtonText(), "No");
    bool found = false;
    EXPECT_EQ(e->GetControlText(99, false, found, false), "");
    EXPECT_FALSE(found);
}

TEST_F(FieldValues, ANumberNobodyEnteredHasNoValue) {
    std::string text = "{FLD:PAIN SCALE} {FLD:WEIGHT LBS}";
    TTemplateDialogEntry* e = Entry(text);
    // A number box nobody touched must read as empty and not as some number, or a required field
    // would look filled. The weight field has a default, hence 150.
    EXPECT_EQ(Value(e, 1), "") << "no default: nothing entered";
    EXPECT_EQ(Value(e, 2), "150");
    e->SetControlText(1, "7");
    EXPECT_EQ(Value(e, 1), "7");
    e->SetControlText(1, "");
    EXPECT_EQ(Value(e, 1), "") << "an empty value leaves the box empty";
    // True means that a required field is still empty. The weight already has its 150, so the
    // answer hangs on the pain scale alone, and writing 4 turns it to false.
    EXPECT_TRUE(AreTemplateFieldsRequired(text));
    e->SetControlText(1, "4");
    EXPECT_FALSE(AreTemplateFieldsRequired(text));
}

TEST_F(FieldValues, TheValuesStringQuotesAndKeepsEverythingAfterTheFirstCaret) {
    std::string text = "{FLD:FREE TEXT}, {FLD:SEVERITY}";
    TTemplateDialogEntry* e = Entry(text);
    e->SetControlText(1, "a \"quoted\", word");
    const std::string values = e->GetFieldValues();
    // The comma separates controls, so an item holding a comma or quotes is quoted as a whole, ID
    // included, and its inner quotes are doubled. The second item needs no quotes.
    EXPECT_EQ(values, "\"1^a \"\"quoted\"\", word\",2^Moderate");
    // Emptied first, so the text read back can only have come from the values string.
    e->SetControlText(1, "");
    e->SetFieldValues(values);
    EXPECT_EQ(Value(e, 1), "a \"quoted\", word");
    e->SetFieldValues("1^x^y^z");
    EXPECT_EQ(Value(e, 1), "x^y^z") << "a second caret belongs to the value";
    // FieldValues gives back the string last set, which names control 1 only, while GetFieldValues
    // above listed both controls.
    EXPECT_EQ(e->FieldValues(), "1^x^y^z");
}

TEST_F(FieldValues, ResolvingPutsValuesInAndHiddenKeepsUnknownMarkers) {
    std::string text = "Weight {FLD:WEIGHT LBS} lbs";
    // The return value is not needed: resolving finds the live entry through the IDs now in the
    // text.
    Entry(text);
    EXPECT_EQ(ResolveTemplateFields(text, true, false), "Weight 150 lbs");
    // a marker of a control no entry has
    std::string other = "Then {FLD:`00077SEVERITY} and {FLD:FREE TEXT}.";
    // Both markers vanish but the text around them stays, which leaves two spaces after "Then".
    EXPECT_EQ(ResolveTemplateFields(other, true, false), "Then  and .");
    EXPECT_EQ(ResolveTemplateFields(other, true, true), "Then {FLD:SEVERITY} and .") << "a marker without ID goes";
}

TEST_F(FieldValues, AValueHoldingAMarkerIsNotResolvedAgain) {
    std::string text = "{FLD:FREE TEXT} end";
    TTemplateDialogEntry* e = Entry(text);
    // The value is the marker of the very control that holds it. If inserted text were scanned
    // again, it would match control 1 once more; it has to come out as plain text.
    e->SetControlText(1, "{FLD:`00001FREE TEXT}");
    EXPECT_EQ(ResolveTemplateFields(text, true, false), "{FLD:`00001FREE TEXT} end");
}

TEST_F(FieldValues, WithoutAutoWrapTheTextIsWrappedAt80) {
    // 70 letters and a space, then a value of 19 characters, make 90 columns, so the line has to
    // break once wrapping applies.
    std::string text = std::string(70, 'a') + " {FLD:FREE TEXT}";
    TTemplateDialogEntry* e = Entry(text);
    e->SetControlText(1, "words past the edge");
    const std::string wrapped = ResolveTemplateFields(text, false, false);
    EXPECT_NE(wrapped.find("\r\n"), std::string::npos);
    EXPECT_EQ(ResolveTemplateFields(text, true, false).find("\r\n"), std::string::npos);
}

TEST_F(FieldValues, AWordProcessingValueIsIndentedByItsPadOrJoined) {
    std::string text = "{FLD:SYMPTOMS}";  // pad 2
    TTemplateDialogEntry* e = Entry(text);
    // the pad goes to the first control of the ID; a rich edit of the same pad joins its lines
    auto rich = std::make_unique<TZELTDialogRichEdit>(nullptr);
    rich->SetParent(e->Panel());
    // An ID the symptoms field does not use, so the lookup can only reach this rich edit.
    rich->SetTag(9);
    rich->Lines()->SetText("one\r\ntwo\r\nthree");
    e->Controls()->AddObject("", rich.get());
    // The same object is the key in both lists: Controls finds the text, and the second piece of
    // "0^2" gives the pad of 2 put before each line below.
    e->Indents()->AddObject("0^2", rich.get());
    EXPECT_EQ(Value(e, 9), "  one\r\n  two\r\n  three");
    EXPECT_EQ(Value(e, 9, false, true), "one two three");
    // The rich edit is destroyed at the end of this test, before the fixture finalizes the
    // entries, so its row is taken out of the control list. It was added last, hence the last
    // index.
    e->Controls()->Delete(e->Controls()->Count() - 1);
}

TEST_F(FieldValues, PartDatesResolveToTheDateTextAndKeepTheirNumber) {
    std::string text = "{FLD:DIAGNOSIS YEAR}";
    TTemplateDialogEntry* e = Entry(text);
    auto* combo = First<TZELTDialogDateCombo>(e);
    ASSERT_NE(combo, nullptr);
    combo->SetWQDate(3210000);  // 2021
    // The stored form is the date text, a colon and the number. Resolved text shows only the part
    // before the colon, while writing the stored form back restores the number.
    const std::string stored = Value(e, 1, true);
    EXPECT_EQ(stored, combo->DateText() + ":3210000");
    EXPECT_EQ(ResolveTemplateFields(text, true, false), combo->DateText());
    combo->SetWQDate(0);
    e->SetControlText(1, stored);
    EXPECT_EQ(combo->WQDate(), 3210000);
}

TEST_F(FieldValues, RequiredFieldsFromLiveEntriesOrTheValuesOnly) {
    // PROCEDURE TIME and SMOKING STATUS are required
    std::string text = "At {FLD:`00005PROCEDURE TIME} smoking {FLD:`00006SMOKING STATUS}";
    // No entry is built in this test, so the check has only the values list to go by, and without
    // one it reports nothing missing.
    EXPECT_FALSE(AreTemplateFieldsRequired(text)) << "no entry and no values: filled";
    rtl::TStringList values;
    values.Add("5^3260101.1200");
    // A line with an ID but nothing after the caret counts as not filled in.
    values.Add("6^");
    EXPECT_TRUE(AreTemplateFieldsRequired(text, &values));
    values.SetStrings(1, "6^Current smoker");
    EXPECT_FALSE(AreTemplateFieldsRequired(text, &values));
    // Takes out the line of control 5. Once a list is given, a control without a line in it is
    // missing, unlike the case with no list at all.
    values.Delete(0);
    EXPECT_TRUE(AreTemplateFieldsRequired(text, &values)) << "no line for the control";
    EXPECT_FALSE(AreTemplateFieldsRequired("{FLD:`00005PROCEDURE TIME", &values)) << "no closing brace, no field";
}

TEST_F(FieldValues, ARequiredDateComboWithoutADateIsMissing) {
    std::string text = "Last exam on {FLD:REQUIRED EXAM DATE}";
    TTemplateDialogEntry* e = Entry(text);
    auto* combo = First<TZELTDialogDateCombo>(e);
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(Value(e, 1, true).find(':'), 0u) << "nothing before the colon";
    // Testing the stored value for emptiness would not be enough here, because the colon alone
    // makes it non-empty.
    EXPECT_TRUE(AreTemplateFieldsRequired(text)) << "the stored value still has \":\" and a number";
    combo->SetWQDate(3261215);
    EXPECT_FALSE(AreTemplateFieldsRequired(text));
    // With the live combo gone, the checks below can only use the list, though the text still
    // carries its IDs.
    FinalizeDialogEntries();
    rtl::TStringList values;
    values.Add("1^:0");
    EXPECT_TRUE(AreTemplateFieldsRequired(text, &values));
    // The number holds the year less 1700, then month and day: 326 + 1700 = 2026, 12, 15.
    values.SetStrings(0, "1^Dec 15, 2026:3261215");
    EXPECT_FALSE(AreTemplateFieldsRequired(text, &values));
}

}  // namespace
}  // namespace zelt::test
