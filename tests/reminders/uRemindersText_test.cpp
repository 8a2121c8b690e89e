// The text helpers of reminder dialogs: line breaks, sentence spacing, wrapping to the note's
// right margin, the boilerplate objects and the two lookups.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RemindersFixture.h"
#include "platform/rtl/ScopeExit.h"
#include "reminders/uReminders.h"
#include "session/uCore.h"

namespace zelt::test {
namespace {

using Lines = std::vector<std::string>;

// Copies the string list that WordWrap fills into a vector, so a test compares all lines at once
// and a missing or extra line fails too.
Lines Wrapped(const std::string& Text, int LineLength, int AutoIndent = 0, bool MHTest = false) {
    rtl::TStringList output;
    WordWrap(Text, &output, LineLength, AutoIndent, MHTest);
    Lines lines;
    for (int i = 0; i < output.Count(); ++i) lines.push_back(output[i]);
    return lines;
}

std::string Blanks(size_t Count) { return std::string(Count, ' '); }

// The leading mark goes only when a second mark follows it with nothing but blanks between. One
// mark of the pair stays, so "<br> <br>Text" still starts with a break, and blank lines further on
// are left alone.
TEST(ReminderText, InitTextDropsABlankFirstLineOnly) {
    struct Case { const char* in; const char* want; };
    const Case cases[] = {
        {"<br> <br>Text", "<br>Text"},
        {"<br><br>Text", "<br>Text"},
        {"<br>Text", "<br>Text"},              // no second mark
        {"<br>Line<br>Text", "<br>Line<br>Text"},
        {"<br>abcd<br>Text", "<br>abcd<br>Text"},  // four characters that are not blank stay
        {"Text<br> <br>", "Text<br> <br>"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(InitText(c.in), c.want) << c.in;
}

TEST(ReminderText, CRLFTextMakesLineBreaks) {
    EXPECT_EQ(CRLFText("A<br>B"), "A\r\nB");
    // The leading pair becomes a single break, the same rule as in InitText, while the pair
    // between A and B keeps both of its breaks.
    EXPECT_EQ(CRLFText("<br>  <br>A<br><br>B"), "\r\nA\r\n\r\nB");
}

// The text is changed in place so that more can be appended: two blanks after a period, one after
// other text, none after a finished "<br>" or on empty text. In "a.<br" the mark is incomplete and
// the last character is no period, so it gets one blank.
TEST(ReminderText, PrepText4NextLineSpacesSentences) {
    struct Case { const char* in; const char* want; };
    const Case cases[] = {
        {"Done.", "Done.  "},
        {"Done", "Done "},
        {"Line<br>", "Line<br>"},
        {"", ""},
        {"a.<br", "a.<br "},
    };
    for (const Case& c : cases) {
        std::string text = c.in;
        PrepText4NextLine(text);
        EXPECT_EQ(text, c.want) << c.in;
    }
}

// The prefix is 74 minus the line length: 14 blanks at 60, 4 at 70, none at 74 or above. Empty
// lines get no prefix, a closing "<br>" adds no line, and empty text gives no lines at all. A word
// longer than the line is cut at the length, so 100 characters at 60 become 60 and 40.
TEST(ReminderText, WordWrapRightAlignsToTheNoteWidth) {
    struct Case { std::string text; int length; Lines want; };
    const std::string hundred(100, 'x');
    const Case cases[] = {
        {hundred, 60, {Blanks(14) + std::string(60, 'x'), Blanks(14) + std::string(40, 'x')}},
        {"one<br><br>two", 70, {Blanks(4) + "one", "", Blanks(4) + "two"}},
        {"<br>one", 74, {"", "one"}},
        {"one<br>", 74, {"one"}},
        {"the quick brown fox", 10, {Blanks(64) + "the quick", Blanks(64) + "brown fox"}},
        // the blank right after a full line is where it breaks; the blanks after it go
        {"abcde   fgh", 5, {Blanks(69) + "abcde", Blanks(69) + "fgh"}},
        {"", 70, {}},
        {"short", 80, {"short"}},   // wider than the note: no prefix
    };
    for (const Case& c : cases) EXPECT_EQ(Wrapped(c.text, c.length), c.want) << c.text << " at " << c.length;
}

// Length 30 gives a prefix of 74 - 30 = 44, and the indent of 4 makes it 48 from the second line
// on. The indent also narrows those lines to 26: "mood of the patient over two" has 28 characters,
// so "two" moves down although it would fit in 30. The tilde itself is dropped and forces a new
// line.
TEST(ReminderText, WordWrapHangsTheInstrumentTextBeforeTheTilde) {
    const std::string first = "Question one asks about the mood of the patient over two weeks";
    const Lines got = Wrapped(first + "~Answer text", 30, 4, true);
    const Lines want = {
        Blanks(44) + "Question one asks about the",
        Blanks(48) + "mood of the patient over",
        Blanks(48) + "two weeks",
        Blanks(48) + "Answer text",   // the second part starts at the narrower width, no further indent
    };
    EXPECT_EQ(got, want);
    // without MHTest the tilde is text
    EXPECT_EQ(Wrapped("a~b", 74), (Lines{"a~b"}));
}

// The global is added to the line length before the prefix is worked out: 74 - (70 + 4) = 0 and 74
// - (60 + 4) = 10. It is set back on leaving, as other wrapping tests in the same process count on
// 0.
TEST(ReminderText, ScootOverWidensTheLines) {
    ScootOver = 4;
    rtl::TScopeExit reset([] { ScootOver = 0; });
    EXPECT_EQ(Wrapped("text", 70), (Lines{"text"}));
    EXPECT_EQ(Wrapped("text", 60), (Lines{Blanks(10) + "text"}));
}

TEST(ReminderText, LookupsOfVitalCodesAndSharedPromptKinds) {
    struct VitalCase { const char* code; TVitalType want; };
    // The whole code has to match, in upper case: a lower-case code, a first letter alone and an
    // empty string all give vtUnknown.
    const VitalCase vitals[] = {{"PO2", vtPO2}, {"TMP", vtTemp}, {"BP", vtBP}, {"CG", vtCircum},
                                {"tmp", vtUnknown}, {"", vtUnknown}, {"T", vtUnknown}};
    for (const VitalCase& c : vitals) EXPECT_EQ(Code2VitalType(c.code), c.want) << c.code;

    const TRemPromptType shared[] = {ptComment, ptQuantity, ptAdd2PL, ptExamResults, ptSkinResults,
                                     ptSkinReading, ptLevelSeverity, ptSeries, ptReaction, ptContraindicated,
                                     ptLevelUnderstanding, ptVitalEntry};
    const TRemPromptType notShared[] = {ptVisitLocation, ptVisitDate, ptPrimaryDiag, ptWHPapResult, ptWHNotPurp,
                                        ptDate, ptDataList, ptMHTest, ptGAF, ptMST, ptSubComment, ptUnknown};
    for (TRemPromptType pt : shared) EXPECT_TRUE(IsSyncPrompt(pt)) << int(pt);
    for (TRemPromptType pt : notShared) EXPECT_FALSE(IsSyncPrompt(pt)) << int(pt);
    // Pins the number behind the name, so adding or moving an enumerator in a way that shifts it
    // fails here.
    EXPECT_EQ(int(ptVitalEntry), 252);
}

class ReminderObjectsTest : public RemindersTest {
protected:
    // The patient is chosen before each test body because the expected texts contain this
    // patient's name.
    ReminderObjectsTest() { SelectPatient(Ashford); }
};

TEST_F(ReminderObjectsTest, ExpandDNXObjectsReplacesEveryOccurrenceOnce) {
    std::string text = "Name: |PATIENT NAME|; again |PATIENT NAME|.";
    ExpandDNXObjects(text);
    EXPECT_EQ(text, "Name: ASHFORD,MIRA J; again ASHFORD,MIRA J.");
    std::string plain = "no objects here";
    ExpandDNXObjects(plain);
    EXPECT_EQ(plain, "no objects here");
    EXPECT_TRUE(FBoxes.empty());
}

TEST_F(ReminderObjectsTest, AnObjectOfSeveralLinesStartsOnANewLine) {
    FHost.On("DNX TEMPLATE GETTEXT", [](const devserver::Request&) {
        // The leading count covers the lines after it, markers included: header, three text lines
        // and closing marker make 5. The header names the object without its bars.
        return devserver::Reply::Lines({"5", "^@@^VITALS", "line 1", "line 2", "line 3", "^@@^"});
    });
    std::string text = "Vitals:|VITALS|";
    ExpandDNXObjects(text);
    EXPECT_EQ(text, "Vitals:<br>line 1<br>line 2<br>line 3");
}

// Inserted text is not scanned again. Repeating the replacement until no mark is left would never
// end here, since each result holds the mark once more.
TEST_F(ReminderObjectsTest, AnObjectWhoseTextHoldsItsMarkIsExpandedOnce) {
    FHost.On("DNX TEMPLATE GETTEXT", [](const devserver::Request&) {
        return devserver::Reply::Lines({"3", "^@@^PATIENT NAME", "see |PATIENT NAME|", "^@@^"});
    });
    std::string text = "|PATIENT NAME|";
    ExpandDNXObjects(text);
    EXPECT_EQ(text, "see |PATIENT NAME|");
}

TEST_F(ReminderObjectsTest, AnUnknownObjectIsReportedAndTheOthersExpand) {
    std::string text = "|NO SUCH THING| for |PATIENT NAME|";
    ExpandDNXObjects(text);
    // The unknown object keeps its bars and its place in the text, and the failure does not stop
    // the expansion of those after it.
    EXPECT_EQ(text, "|NO SUCH THING| for ASHFORD,MIRA J");
    ASSERT_EQ(FBoxes.size(), 1u);
    EXPECT_EQ(FBoxes[0].rfind("Reminder Boilerplate Object Error: ", 0), 0u);
    EXPECT_NE(FBoxes[0].find("Object \"NO SUCH THING\" not found."), std::string::npos);
    EXPECT_NE(FBoxes[0].find("Contact IRM and inform them about this error."), std::string::npos);
}

}  // namespace
}  // namespace zelt::test
