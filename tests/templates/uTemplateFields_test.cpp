// Template fields against the demo host: records read and saved, locks, type defaults, widths,
// the name checks, and the marker procedures.
#include <gtest/gtest.h>

#include "TemplatesFixture.h"
#include "templates/fields/uTemplateFields.h"

namespace zelt::test {
namespace {

// Checks template field objects, the cache that holds them and the procedures that work on
// {FLD:...} markers, against both the returned values and the exact calls the host received.
// Lookups fill a shared cache, a setter on a stored field takes a host lock first, and a
// successful save writes the field and gives the lock back. Cached fields outlive a single call,
// so the fixture finalizes dialog entries and fields after each test. Where a test compares the
// call log, ForgetSent comes before the step it measures, so that loading calls do not show up in
// it.
class TemplateFields : public TemplatesTest {
protected:
    TemplateFields() = default;
    // Lets a derived fixture sign on as another user, as the nurse tests below do.
    explicit TemplateFields(const std::string& Codes) : TemplatesTest(Codes) {}
    // Runs before the base class is torn down, so the entries and fields go while the session of
    // the base fixture still exists.
    ~TemplateFields() override {
        FinalizeDialogEntries();
        FinalizeTemplateFields();
    }
    // The calls of one procedure, as the log shows them.
    Lines SentOf(const std::string& Name) {
        Lines result;
        // The opening parenthesis is part of the prefix, so a procedure whose name merely begins
        // with Name is not counted.
        for (const std::string& call : Sent())
            if (call.rfind(Name + "(", 0) == 0) result.push_back(call);
        return result;
    }
};

TEST_F(TemplateFields, ARecordFromTheHostGivesItsDefaultItemNotesAndItems) {
    // The second argument tells how the first is read: false takes it as a field name, true as a
    // record number.
    TTemplateField* severity = GetTemplateField("SEVERITY", false);
    ASSERT_NE(severity, nullptr);
    EXPECT_EQ(severity->ID(), "7004");
    EXPECT_EQ(severity->FldType(), TTemplateFieldType::dftComboBox);
    EXPECT_EQ(severity->Items(), "Mild\r\nModerate\r\nSevere\r\n");
    // The record holds the default as a position counted from 1, and loading turns it into the
    // item text: 2 in Mild, Moderate, Severe gives Moderate.
    EXPECT_EQ(severity->ItemDefault(), "Moderate") << "item number 2";
    EXPECT_FALSE(severity->Modified());
    EXPECT_EQ(GetTemplateField("SEVERITY", false), severity) << "cached";
    // A lookup by number finds the object that was loaded by name, so both keys lead to one shared
    // object and an edit through either is seen by both.
    EXPECT_EQ(GetTemplateField("7004", true), severity);

    TTemplateField* link = GetTemplateField("7015", true);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->URL(), "https://guidelines.example.org/pain");
    EXPECT_TRUE(link->SepLines());
    TTemplateField* pain = GetTemplateField("PAIN SCALE", false);
    ASSERT_NE(pain, nullptr);
    EXPECT_EQ(pain->Notes(), "Pain score from 0 (none) to 10 (worst).\r\n");
    EXPECT_EQ(pain->MaxVal(), 10);
    EXPECT_TRUE(pain->Required());

    EXPECT_EQ(GetTemplateField("NO SUCH FIELD", false), nullptr);
    EXPECT_EQ(GetTemplateField("NO SUCH FIELD", false), nullptr);
    // SEVERITY and PAIN SCALE make one call each and the unknown name two. The lookup of 7015 by
    // number is not among the four, and the repeated SEVERITY lookups came from the cache.
    EXPECT_EQ(SentOf("DNX FIELD LOAD").size(), 4u) << "an unknown name is asked again";
    EXPECT_EQ(GetTemplateField("severity", false), nullptr) << "a marker names its field exactly";
    // The three are SEVERITY, 7015 and PAIN SCALE; failed lookups leave no entry behind.
    EXPECT_EQ(TemplateFieldCache().size(), 3u) << "no second object for one field";
}

TEST_F(TemplateFields, NewFieldsGetNegativeIDsAndTheNewName) {
    rtl::TStringList zero;
    // A reply of just "0" is handled like no reply at all: the object becomes a new field.
    zero.Add("0");
    TTemplateField first(nullptr), second(&zero);
    // Unsaved fields count downwards, so their IDs cannot collide with the positive record numbers
    // of the host. The exact values hold only while the counter starts afresh for this test.
    EXPECT_EQ(first.ID(), "-1");
    EXPECT_EQ(second.ID(), "-2");
    EXPECT_EQ(first.FldName(), "NEW TEMPLATE FIELD");
    EXPECT_TRUE(first.Modified());
    EXPECT_TRUE(first.NewField());
    // The placeholder name is refused before anything is sent, as the empty call list below
    // confirms.
    EXPECT_EQ(first.SaveError(), "Template Field can not be named \"NEW TEMPLATE FIELD\"");
    EXPECT_TRUE(SentOf("DNX FIELD SAVE").empty());
}

TEST_F(TemplateFields, ANewFieldIsSavedWithItsLinesAndTakesItsIEN) {
    TTemplateField fld(nullptr);
    fld.SetFldName("TEST COLOUR");
    // Choosing the kind also applies its defaults, which raises the length from 0 to 1 here.
    fld.SetFldType(TTemplateFieldType::dftEditBox);
    EXPECT_EQ(fld.MaxLen(), 1) << "an edit box is at least one wide";
    EXPECT_EQ(fld.SaveError(), "");
    // The first argument is 0 because the field has no record yet; a stored field sends its own
    // number there, as 7005 does in the next test.
    EXPECT_EQ(SentOf("DNX FIELD SAVE"),
              (Lines{"DNX FIELD SAVE(0,{.01=TEST COLOUR;.02=E;.03=0;.04=1;.05=;.06=;.07=0;.08=0;.09=0;.1=1;"
                     ".11=0;.12=0;.13=0;.14=0;.15=0;.16=@;3=@})"}))
        << "a new field sends no deletions of notes and items";
    EXPECT_FALSE(fld.NewField());
    EXPECT_FALSE(fld.Modified());
    // ID() now gives the record number the host assigned, so it can be used as the key of the
    // stored row.
    EXPECT_EQ(Query("SELECT type FROM template_field WHERE ien = " + fld.ID()), "E");
}

TEST_F(TemplateFields, AnExistingFieldLocksSavesItsLinesAndUnlocks) {
    TTemplateField* fld = GetTemplateField("YES NO UNKNOWN", false);
    ASSERT_NE(fld, nullptr);
    // Drops the loading call, so that the log compared below starts with the lock.
    ForgetSent();
    // The setter locks the record before it changes the value, which is why the lock call comes
    // first in the log.
    fld->SetItemDefault("No");
    EXPECT_TRUE(fld->Locked());
    EXPECT_TRUE(AnyTemplateFieldsModified());
    // Saves the modified fields of the cache and returns the collected errors; an empty string
    // means that all went through.
    EXPECT_EQ(SaveTemplateFieldErrors(), "");
    // The default goes out as a position again: "No" is the second of Yes, No, Unknown, hence
    // .07=2. The unlock follows only after the save.
    EXPECT_EQ(Sent(), (Lines{"DNX FIELD LOCK(7005)",
                             "DNX FIELD SAVE(7005,{.01=YES NO UNKNOWN;.02=B;.03=0;.04=0;.05=;.06=;.07=2;.08=0;.09=0;"
                             ".1=0;.11=0;.12=0;.13=0;.14=0;.15=0;.16=@;3=@;2,1=@;10,1,0=Yes;10,2,0=No;10,3,0=Unknown})",
                             "DNX FIELD UNLOCK(7005)"}));
    EXPECT_FALSE(AnyTemplateFieldsModified());
    EXPECT_EQ(Query("SELECT default_item FROM template_field WHERE ien = 7005"), "2");
    ForgetSent();
    fld->SetItemDefault("Maybe");
    EXPECT_EQ(fld->SaveError(), "");
    // Index 1 is the save, because index 0 is a new lock: the earlier save had released the first
    // one.
    EXPECT_NE(Sent()[1].find(".07=0;"), std::string::npos) << "a default that is no item is written as 0";
}

TEST_F(TemplateFields, ARefusedSaveKeepsTheFieldModified) {
    TTemplateField* fld = GetTemplateField("FREE TEXT", false);
    ASSERT_NE(fld, nullptr);
    // The host compares names without regard to case, although a lookup by marker name is exact.
    fld->SetFldName("severity");  // another field's name in other case
    EXPECT_EQ(fld->SaveError(), "Field Name is not unique");
    // Edit and lock both survive the refusal, so the name can be corrected and saved again without
    // losing the record to another user.
    EXPECT_TRUE(fld->Modified());
    EXPECT_TRUE(fld->Locked());
    // The field is still modified, so this call tries it again and words the refusal under the
    // name it has now, not the stored one.
    EXPECT_EQ(SaveTemplateFieldErrors(),
              "The following template field save errors have occurred:\r\n\r\n  severity: Field Name is not unique\r\n");
    ForgetSent();
    // Gives up the unsaved edit and releases its lock without a save.
    ClearModifiedTemplateFields();
    EXPECT_EQ(Sent(), (Lines{"DNX FIELD UNLOCK(7003)"}));
    // Looks the field up again instead of reading through fld, since the discarded edit must not
    // be taken for the stored record.
    TTemplateField* again = GetTemplateField("FREE TEXT", false);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->FldName(), "FREE TEXT") << "reloaded as stored";
}

TEST_F(TemplateFields, TheHostRefusesAFieldOfNoKind) {
    TTemplateField fld(nullptr);
    fld.SetFldName("NO KIND");
    // Without a kind the type code is empty. The check is made by the host and not by the object,
    // so the refusal text is the host's.
    EXPECT_EQ(fld.SaveError(), "Bad template field type \"\".");
    // A refused first save must not give the object a record number, or a later attempt would be
    // sent as a change to a record that does not exist.
    EXPECT_TRUE(fld.NewField());
    EXPECT_EQ(Query("SELECT COUNT(*) FROM template_field WHERE name = 'NO KIND'"), "0");
}

// Runs the tests below as a user whom the host does not allow to edit template fields.
class TemplateFieldsOfANurse : public TemplateFields {
protected:
    TemplateFieldsOfANurse() : TemplateFields("quiller12;jonas.1202") {}
};

TEST_F(TemplateFieldsOfANurse, FieldsChangeOnlyForThoseWhoMayEditThem) {
    TTemplateField* fld = GetTemplateField("SEVERITY", false);
    ASSERT_NE(fld, nullptr);
    // Collects the texts of message boxes while it is in scope, so it has to exist before the call
    // that may show one.
    TBoxes boxes;
    fld->SetJRText("x");
    EXPECT_FALSE(fld->Modified()) << "no lock without the right";
    EXPECT_EQ(boxes.Texts.size(), 1u);
    // A new field has no record to lock, so its setters work even for this user; the refusal comes
    // with the save, and the edit is kept.
    TTemplateField mine(nullptr);
    mine.SetFldName("NURSE FIELD");
    mine.SetFldType(TTemplateFieldType::dftEditBox);
    EXPECT_EQ(mine.SaveError(), "You may not edit template fields.");
    EXPECT_TRUE(mine.Modified());
}

TEST_F(TemplateFields, ALockHeldElsewhereRefusesTheChangeWithAMessage) {
    TTemplateField* fld = GetTemplateField("WOUND CARE INSTRUCTIONS", false);
    ASSERT_NE(fld, nullptr);
    TBoxes boxes;
    // The first change asks for the lock. When that is refused, the setter shows the message and
    // leaves both the items and the modified flag as they were.
    fld->SetItems("Changed\r\n");
    EXPECT_EQ(boxes.Texts,
              (Lines{"Template Field WOUND CARE INSTRUCTIONS is currently being edited by another user."}));
    EXPECT_FALSE(fld->Modified());
    EXPECT_NE(fld->Items(), "Changed\r\n");
}

TEST_F(TemplateFields, TypeDefaultsApplyWhenTheKindChanges) {
    TTemplateField wp(nullptr);
    wp.SetFldType(TTemplateFieldType::dftWP);
    // With no length set, word processing takes 80 wide and 2 lines.
    EXPECT_EQ(wp.MaxLen(), 80);
    EXPECT_EQ(wp.TextLen(), 2);
    TTemplateField narrow(nullptr);
    narrow.SetMaxLen(3);
    narrow.SetFldType(TTemplateFieldType::dftWP);
    // A length that is already set is kept unless it is below the minimum: 3 is raised to 5, not
    // replaced by 80.
    EXPECT_EQ(narrow.MaxLen(), 5);
    TTemplateField link(nullptr);
    link.SetFldType(TTemplateFieldType::dftHyperlink);
    EXPECT_EQ(link.URL(), "http://");
    TTemplateField date(nullptr);
    date.SetFldType(TTemplateFieldType::dftDate);
    EXPECT_EQ(date.DateType(), TTmplFldDateType::dtDate);
    TTemplateField combo(nullptr);
    // The items have to be there before the kind is set, because the width is taken from them at
    // that moment: "Unknown" is the longest with 7 characters.
    combo.SetItems("Yes\r\nNo\r\nUnknown\r\n");
    combo.SetFldType(TTemplateFieldType::dftComboBox);
    EXPECT_EQ(combo.MaxLen(), 7);
    TTemplateField edit(nullptr);
    edit.SetMaxLen(20);
    edit.SetTextLen(5);
    edit.SetFldType(TTemplateFieldType::dftEditBox);
    // The text length may not stay below the box length, so 5 is raised to 20.
    EXPECT_EQ(edit.TextLen(), 20);
}

TEST_F(TemplateFields, WidthRequiredAndDefaults) {
    TTemplateField combo(nullptr);
    combo.SetFldType(TTemplateFieldType::dftCheckBoxes);
    EXPECT_EQ(combo.Width(), -1) << "no items";
    combo.SetItems("Yes\r\nNo\r\nOther: {FLD:FREE TEXT}\r\n");
    // The last item counts as "Other: ", 7 characters with its trailing blank, which is longer
    // than "Yes" and "No".
    EXPECT_EQ(combo.Width(), 7) << "the embedded marker does not count";
    combo.SetMaxLen(120);
    // The width is capped at 70, though MaxLen itself was set to 120.
    EXPECT_EQ(combo.Width(), 70);
    TTemplateField text(nullptr);
    text.SetFldType(TTemplateFieldType::dftText);
    text.SetRequired(true);
    // A plain text field has nothing to fill in, so it never reports itself as required even when
    // the flag is set.
    EXPECT_FALSE(text.GetRequired());
    text.SetURL("http://x");
    // With no edit default the URL serves as the text. Once an edit default is set it wins, with
    // complete markers cut out of it.
    EXPECT_EQ(text.GetTemplateFieldDefault(), "http://x");
    text.SetEditDefault("See {FLD:FREE TEXT}now");
    EXPECT_EQ(text.GetTemplateFieldDefault(), "See now");
}

TEST_F(TemplateFields, NameChecksInTheirOrder) {
    // Puts SEVERITY in the cache, so that the case "Severity" is settled there, ignoring case;
    // PAIN SCALE is not loaded and needs the host.
    GetTemplateField("SEVERITY", false);
    struct Case { const char* name; const char* problem; };
    // "AB" starts with a valid letter and fails on length alone, while "abc" has just the three
    // characters needed and so gets as far as the first-character check.
    const Case cases[] = {
        {"NEW TEMPLATE FIELD", "Field Name can not be NEW TEMPLATE FIELD"},
        {"AB", "Field Name must be at least three characters in length"},
        {"abc", "First Field Name character must be \"A\" - \"Z\", or \"0\" - \"9\""},
        {" ABC", "First Field Name character must be \"A\" - \"Z\", or \"0\" - \"9\""},
        {"Severity", "Field Name is not unique"},   // in the cache
        {"PAIN SCALE", "Field Name is not unique"}, // only the host knows it
        {"9 NEW NAME", ""},
    };
    for (const Case& c : cases) {
        TTemplateField fld(nullptr);
        fld.SetFldName(c.name);
        // A fresh collector for each case, so a message from one name cannot be counted for the
        // next.
        TBoxes boxes;
        // An empty problem text marks a name that must pass; no box may appear for it either.
        EXPECT_EQ(TemplateFieldNameProblem(&fld), *c.problem != 0) << c.name;
        EXPECT_EQ(boxes.Texts, *c.problem ? Lines{c.problem} : Lines{}) << c.name;
    }
}

TEST_F(TemplateFields, CodesAndTheirTexts) {
    EXPECT_EQ(TemplateFieldCode2Field("N"), TTemplateFieldType::dftNumber);
    // Codes are matched in exact case; an unknown or empty one gives dftUnknown instead of
    // failing.
    EXPECT_EQ(TemplateFieldCode2Field("n"), TTemplateFieldType::dftUnknown);
    EXPECT_EQ(TemplateFieldCode2Field(""), TTemplateFieldType::dftUnknown);
    EXPECT_EQ(TemplateDateCode2DateType("M"), TTmplFldDateType::dtYearMonth);
    rtl::TStringList list;
    list.Add("7001^PAIN SCALE^N^1^");
    list.Add("7013^LAST VACCINE MONTH^D^0^M");
    // The third piece turns from code into text, prefixed with "* " when the fourth piece is 1 and
    // with two blanks otherwise. A date field is worded by the date type in its fifth piece.
    ConvertCodes2Text(&list, false);
    EXPECT_EQ(AsLines(list), (Lines{"7001^PAIN SCALE^* Number^1^", "7013^LAST VACCINE MONTH^  Year & Month^0^M"}));
    // Converting replaces the code, so a list can be converted once only: "* Number" is no known
    // code and loses its text on the second pass.
    ConvertCodes2Text(&list, true);
    EXPECT_EQ(list[0], "7001^PAIN SCALE^* ^1^") << "the text is no code any more";
}

// ---- Markers

TEST_F(TemplateFields, ControlIDsAreGivenOnceAndShortMarkersAreLeft) {
    std::string text = "A {FLD:SEVERITY} and {FLD:SEVERITY} then {FLD:";
    // Each complete marker gets its own five-digit number after a backquote, even when the field
    // name repeats, so two uses of one field can be told apart.
    AssignFieldIDs(text);
    EXPECT_EQ(text, "A {FLD:`00001SEVERITY} and {FLD:`00002SEVERITY} then {FLD:");
    AssignFieldIDs(text);
    EXPECT_EQ(text, "A {FLD:`00001SEVERITY} and {FLD:`00002SEVERITY} then {FLD:") << "kept";
    std::string two = "{FLD:X}";
    AssignFieldIDs(two);
    // The numbering runs on from the previous text, and "X}" has just the two characters that a
    // marker needs after its opening.
    EXPECT_EQ(two, "{FLD:`00003X}");
    std::string one = "{FLD:}";
    AssignFieldIDs(one);
    EXPECT_EQ(one, "{FLD:}") << "fewer than two characters follow";
    // Only the opening "{FLD:" is looked for, so a marker without its end counts as well.
    EXPECT_TRUE(HasTemplateField("x{FLD:"));
    EXPECT_FALSE(HasTemplateField("{FLD"));
}

TEST_F(TemplateFields, StripEmbeddedRemovesCompleteMarkersOnly) {
    EXPECT_EQ(StripEmbedded("Other: {FLD:FREE TEXT}"), "Other: ");
    // Adjacent markers go one after the other; the last has no closing brace and stays in the
    // text.
    EXPECT_EQ(StripEmbedded("{FLD:A}{FLD:B}x{FLD:C"), "x{FLD:C");
    EXPECT_EQ(StripEmbedded("no marker"), "no marker");
}

TEST_F(TemplateFields, FieldsAreListedOnceAndErrorsWorded) {
    rtl::TStringList names;
    // Names are compared without regard to case and across lines, and the first spelling is the
    // one listed.
    ListTemplateFields("{FLD:SEVERITY} {FLD:severity}\r\n{FLD:SEVERITY}", &names);
    EXPECT_EQ(AsLines(names), (Lines{"SEVERITY"}));

    rtl::TStringList one;
    // With true the list receives an error report instead of names: fields not found, then
    // unclosed markers, then inactive fields, with a blank line between groups.
    ListTemplateFields("{FLD:SEVERITY} {FLD:NOPE} {FLD:OLD PAIN SCORE} {FLD:", &one, true);
    EXPECT_EQ(AsLines(one), (Lines{"Text contains template field errors:", "",
                                   "The following template fields were not found:", "  \"NOPE\"", "",
                                   "A template field marker \"{FLD:\" was found without a matching \"}\"", "",
                                   "The following inactive template fields were found:", "  \"OLD PAIN SCORE\""}));
    rtl::TStringList two;
    ListTemplateFields("{FLD: and {FLD:", &two, true);
    EXPECT_EQ(AsLines(two), (Lines{"Text contains template field errors:", "",
                                   "2 template field markers \"{FLD:\" were found without matching \"}\""}));
    rtl::TStringList none;
    ListTemplateFields("{FLD:SEVERITY}", &none, true);
    // A text without errors leaves the list empty, without even the heading, so the count alone
    // tells whether there is something to show.
    EXPECT_EQ(none.Count(), 0);
}

TEST_F(TemplateFields, BoilerplateCheckOffersAbortAndIgnore) {
    std::vector<ui::TMessageBoxRequest> shown;
    ui::TModalResult answer = ui::mrIgnore;
    // The handler captures answer by reference, so assigning to it later changes the reply to the
    // next box without a new scope.
    ui::TMessageBoxHandlerScope scope([&](const ui::TMessageBoxRequest& r) {
        shown.push_back(r);
        return answer;
    });
    EXPECT_TRUE(BoilerplateTemplateFieldsOK("{FLD:SEVERITY}"));
    EXPECT_TRUE(shown.empty());
    // Ignore lets the insertion go on in spite of the error, so the result is true.
    EXPECT_TRUE(BoilerplateTemplateFieldsOK("{FLD:NOPE}"));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].Buttons, (std::vector<ui::TModalResult>{ui::mrAbort, ui::mrIgnore}));
    EXPECT_NE(shown[0].Text.find("Do you want to Abort text insertion, or Ignore the error and continue?"),
              std::string::npos);
    answer = ui::mrAbort;
    // The second argument replaces "text insertion" in the question.
    EXPECT_FALSE(BoilerplateTemplateFieldsOK("{FLD:NOPE}", "the template"));
    EXPECT_NE(shown[1].Text.find("Abort the template,"), std::string::npos);
    answer = ui::mrOk;
    // Passing "OK" leaves just an OK button; there is no choice to continue, so the result is
    // false.
    EXPECT_FALSE(BoilerplateTemplateFieldsOK("{FLD:NOPE}", "OK"));
    EXPECT_EQ(shown[2].Buttons, (std::vector<ui::TModalResult>{ui::mrOk}));
}

TEST_F(TemplateFields, WrappingNeverSplitsAMarker) {
    std::string line;
    // Twelve words with their blanks take 74 characters. The marker needs 41 more and cannot fit
    // into 80, so it has to move to the next line as a whole.
    for (int i = 0; i < 12; ++i) line += "word" + std::to_string(i) + " ";
    line += "{FLD:`00001A NAME WITH MANY BLANKS IN IT} ";
    for (int i = 0; i < 12; ++i) line += "more" + std::to_string(i) + " ";
    line += std::string(90, 'x');
    ASSERT_GT(line.size(), 200u);
    std::string text = line;
    WordWrapText(text);
    rtl::TStringList lines;
    lines.SetText(text);
    bool markerWhole = false;
    for (int i = 0; i < lines.Count(); ++i) {
        if (lines[i].find("{FLD:`00001A NAME WITH MANY BLANKS IN IT}") != std::string::npos) markerWhole = true;
        // The run of 90 has no blank to break at and is the one line allowed to exceed 80.
        if (lines[i] != std::string(90, 'x')) {
            EXPECT_LE(lines[i].size(), 80u) << lines[i];
        }
    }
    EXPECT_TRUE(markerWhole) << text;
    EXPECT_EQ(lines[lines.Count() - 1], std::string(90, 'x')) << "a long word stays whole";
    std::string shortText = "short {FLD:A B}";
    WordWrapText(shortText);
    // A short text comes back untouched, with no line break added at its end.
    EXPECT_EQ(shortText, "short {FLD:A B}");
}

TEST_F(TemplateFields, ScreenReaderCodesAreRemoved) {
    // {SR-CONT} and {SR-CONTINUE} begin alike; both must go whole, with no "INUE}" left over.
    std::string text = "a{SR-STOP}b{SR-CONT}c{SR-CONTINUE}d{SR-STOP}";
    StripScreenReaderCodes(text);
    EXPECT_EQ(text, "abcd");
    rtl::TStringList list;
    list.Add("x{SR-CONT}");
    list.Add("{SR-CONTINUE}y");
    // The list form changes the strings in place and keeps the number of lines.
    StripScreenReaderCodes(&list);
    EXPECT_EQ(AsLines(list), (Lines{"x", "y"}));
}

}  // namespace
}  // namespace zelt::test
