// A word-processor document turned into template file lines: the template's name, each form
// field's template field, identical fields sharing a number, the boilerplate between them, the
// description with the host's time, the progress window of a long document and its Cancel.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "TemplatesFixture.h"
#include "foundation/QBFn.h"
#include "platform/docimport/DocxFixture.h"
#include "platform/ui/Messages.h"
#include "session/rCore.h"
#include "support/Lines.h"
#include "support/ScratchFolder.h"
#include "templates/editor/fTemplateImport.h"

namespace zelt::test {
namespace {

// The fixture writes a made-up document body to a scratch folder, runs GetXMLFromWord on it and
// hands back the resulting lines for comparison. Boxes lives as long as the test does, so a
// message raised at any point of an import stays in Boxes.Texts to be checked afterwards.
class TemplateImportTest : public TemplatesTest {
protected:
    // The document's template file lines; Boxes answers (and keeps) the message boxes.
    std::vector<std::string> Import(const std::string& Body, bool* Result = nullptr,
                                    const std::string& Name = "visit.docx") {
        // Name matters beyond the file itself: the template's name, the description's path and the
        // progress window's caption are made from it, so a test that checks one of these passes
        // its own.
        WriteDocx(FFolder / Name, Body);
        rtl::TStringList data;
        const bool ok = GetXMLFromWord((FFolder / Name).string(), &data);
        // Most callers look at the lines alone, hence the null default. A cancelled import gives
        // false together with an empty list.
        if (Result) *Result = ok;
        return LinesOf(data);
    }
    // The lines from the boilerplate's start tag to its end tag.
    static std::vector<std::string> Between(const std::vector<std::string>& Lines, const std::string& From,
                                            const std::string& To) {
        // Both tags are part of the result, because the start line sets the flag before the push
        // and the end line is pushed before the break. Lines must match whole, leading spaces
        // included. Without a start line the result is empty; without an end line it runs to the
        // last line.
        std::vector<std::string> out;
        bool in = false;
        for (const std::string& line : Lines) {
            if (line == From) in = true;
            if (in) out.push_back(line);
            if (in && line == To) break;
        }
        return out;
    }
    // The prefix has no space in it. The description is wrapped at spaces, and the test of it
    // expects the path unbroken on a line of its own.
    TScratchFolder FFolder{"zelt-wordimport"};
    TBoxes Boxes;
};

TEST_F(TemplateImportTest, EachFormFieldBecomesItsTemplateFieldInTheTemplateFileLines) {
    // The description holds the time of the import down to the minute. The minute may turn while
    // the import runs, so the time is taken on both sides of it and either one is accepted.
    const std::string before = FormatWQDateTime("mmm dd yyyy hh:nn", WQNow());
    const std::vector<std::string> lines =
        Import(Para(TextRun("Pain ") + TextField("number", "3") + TextRun(" on ") + TextField("date", "T-1")) +
               Para(TextRun("Seen ") + TextField("currentDate") + TextRun(" at ") + TextField("currentTime")) +
               Para(TextField("regular", "", 100) + TextField("regular", "abc") + TextField("calculated")) +
               Para(CheckBoxField(true) + DropDownField({"Mild", "Severe & <sharp>"}, 1) + DropDownField({})));
    const std::string after = FormatWQDateTime("mmm dd yyyy hh:nn", WQNow());
    // The next check reads four lines from the start, which a shorter list could not give. ASSERT
    // ends the test here instead of letting the iterator run past the end.
    ASSERT_GT(lines.size(), 8u);
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 4),
              (std::vector<std::string>{"<ZELT_TEMPLATE>", "<TEMPLATE NAME=\"visit\">", "  <TYPE>T</TYPE>",
                                        "  <STATUS>A</STATUS>"}));
    // Numbers run per kind of template field, not per kind of document field: date, currentDate
    // and currentTime count together as DATE_1 to DATE_3, and the calculated field follows the two
    // regular ones as EDIT_3.
    EXPECT_EQ(Between(lines, "  <BOILERPLATE_TEXT>", "  </BOILERPLATE_TEXT>"),
              (std::vector<std::string>{
                  "  <BOILERPLATE_TEXT>", "    <p>Pain {FLD:WORDFLD_NUMB_1} on {FLD:WORDFLD_DATE_1}</p>",
                  "    <p>Seen {FLD:WORDFLD_DATE_2} at {FLD:WORDFLD_DATE_3}</p>",
                  "    <p>{FLD:WORDFLD_EDIT_1}{FLD:WORDFLD_EDIT_2}{FLD:WORDFLD_EDIT_3}</p>",
                  "    <p>{FLD:WORDFLD_BTTN_1}{FLD:WORDFLD_LIST_1}</p>", "  </BOILERPLATE_TEXT>"}))
        << "a drop-down without entries is no field";
    const std::vector<std::string> description = Between(lines, "  <DESCRIPTION>", "  </DESCRIPTION>");
    // The start tag, two paragraphs and the end tag. The indexes 1 and 2 used below depend on this
    // count.
    ASSERT_EQ(description.size(), 4u);
    const std::string file = (FFolder / "visit.docx").string();
    const std::string text = description[1] + description[2];
    EXPECT_TRUE(text == "    <p>Imported on " + before + " from Word Document: </p>    <p>" + file + "</p>" ||
                text == "    <p>Imported on " + after + " from Word Document: </p>    <p>" + file + "</p>")
        << text << " (the folder's name is one long word, on a line of its own)";
    // DEFAULT_INDEX counts from 1: the ticked box points at the second item, [X], and the
    // drop-down's choice 1, counted from 0, becomes 2. The regular field made with 100 gets
    // MAX_LENGTH 100 and LENGTH 70, while those without a limit get 240 and 10. An empty value
    // leaves DEFAULT_TEXT out, as in EDIT_1 and EDIT_3, and the characters & and < in an entry are
    // written as entities.
    EXPECT_EQ(Between(lines, "</TEMPLATE>", "</ZELT_TEMPLATE>"),
              (std::vector<std::string>{
                  "</TEMPLATE>", "<TEMPLATE_FIELDS>",
                  "<FIELD NAME=\"WORDFLD_NUMB_1\">", "<TYPE>N</TYPE>", "<DEFAULT_TEXT>3</DEFAULT_TEXT>",
                  "<MIN_VALUE>-9999</MIN_VALUE>", "<MAX_VALUE>9999</MAX_VALUE>", "</FIELD>",
                  "<FIELD NAME=\"WORDFLD_DATE_1\">", "<TYPE>D</TYPE>", "<DEFAULT_TEXT>T-1</DEFAULT_TEXT>",
                  "<DATE_TYPE>D</DATE_TYPE>", "</FIELD>",
                  "<FIELD NAME=\"WORDFLD_DATE_2\">", "<TYPE>D</TYPE>", "<DEFAULT_TEXT>T</DEFAULT_TEXT>",
                  "<DATE_TYPE>D</DATE_TYPE>", "</FIELD>",
                  "<FIELD NAME=\"WORDFLD_DATE_3\">", "<TYPE>D</TYPE>", "<DEFAULT_TEXT>NOW</DEFAULT_TEXT>",
                  "<DATE_TYPE>T</DATE_TYPE>", "</FIELD>",
                  "<FIELD NAME=\"WORDFLD_EDIT_1\">", "<TYPE>E</TYPE>", "<LENGTH>70</LENGTH>",
                  "<MAX_LENGTH>100</MAX_LENGTH>", "</FIELD>",
                  "<FIELD NAME=\"WORDFLD_EDIT_2\">", "<TYPE>E</TYPE>", "<LENGTH>10</LENGTH>",
                  "<DEFAULT_TEXT>abc</DEFAULT_TEXT>", "<MAX_LENGTH>240</MAX_LENGTH>", "</FIELD>",
                  "<FIELD NAME=\"WORDFLD_EDIT_3\">", "<TYPE>E</TYPE>", "<LENGTH>10</LENGTH>",
                  "<MAX_LENGTH>240</MAX_LENGTH>", "</FIELD>",
                  "<FIELD NAME=\"WORDFLD_BTTN_1\">", "<TYPE>B</TYPE>", "<DEFAULT_INDEX>2</DEFAULT_INDEX>", "<ITEMS>",
                  "<p>[ ]</p>", "<p>[X]</p>", "</ITEMS>", "</FIELD>",
                  "<FIELD NAME=\"WORDFLD_LIST_1\">", "<TYPE>C</TYPE>", "<DEFAULT_INDEX>2</DEFAULT_INDEX>", "<ITEMS>",
                  "<p>Mild</p>", "<p>Severe &amp; &lt;sharp&gt;</p>", "</ITEMS>", "</FIELD>",
                  "</TEMPLATE_FIELDS>", "</ZELT_TEMPLATE>"}));
    EXPECT_TRUE(Boxes.Texts.empty());
}

TEST_F(TemplateImportTest, IdenticalFieldsShareTheirNumberAndADifferentOneTakesTheNext) {
    // The ticked state is part of what makes two check boxes identical: the two unticked ones
    // share BTTN_1 and the ticked one takes BTTN_2. Three places in the text therefore lead to two
    // definitions.
    const std::vector<std::string> lines = Import(Para(CheckBoxField(false) + TextRun(" and ") + CheckBoxField(false) +
                                                       TextRun(" or ") + CheckBoxField(true)));
    const std::vector<std::string> text = Between(lines, "  <BOILERPLATE_TEXT>", "  </BOILERPLATE_TEXT>");
    ASSERT_EQ(text.size(), 3u);
    EXPECT_EQ(text[1], "    <p>{FLD:WORDFLD_BTTN_1} and {FLD:WORDFLD_BTTN_1} or {FLD:WORDFLD_BTTN_2}</p>");
    int fields = 0;
    // Searching backwards from position 0 can match at the start of the line alone, so this counts
    // the lines that begin a field definition.
    for (const std::string& line : lines) fields += line.rfind("<FIELD NAME=", 0) == 0;
    EXPECT_EQ(fields, 2);
}

TEST_F(TemplateImportTest, AFieldValueCarriesNoPieceDelimiter) {
    // The caret separates the pieces of a record, so one inside a default text or a list entry
    // would split it. It becomes a space there, x^y giving x y, while the boilerplate around the
    // fields keeps a^b.
    const std::vector<std::string> lines =
        Import(Para(TextRun("a^b ") + TextField("regular", "x^y") + DropDownField({"one^two", "three"})));
    for (const char* want : {"    <p>a^b {FLD:WORDFLD_EDIT_1}{FLD:WORDFLD_LIST_1}</p>", "<DEFAULT_TEXT>x y</DEFAULT_TEXT>",
                             "<p>one two</p>"})
        EXPECT_NE(std::find(lines.begin(), lines.end(), want), lines.end()) << want << " (the text keeps its own)";
}

TEST_F(TemplateImportTest, ADocumentWithoutFieldsIsItsTextWrappedWithoutTabsAndBreaks) {
    // Up to the hyphen the text takes 77 columns. The word climbing would end at column 85, beyond
    // 80, so it moves to the next line whole.
    const std::string longLine =
        "Reports intermittent chest pain over the past three weeks, worse after stair-climbing today.";
    // The tab and the line break vanish without leaving a space, which is why the words run
    // together in the expected text. An empty paragraph still gives a line of its own.
    const std::vector<std::string> lines =
        Import(Para(TextRun("First\tline") + "<w:r><w:br/><w:t>same paragraph</w:t></w:r>") + Para("") +
               Para(TextRun(longLine)));
    EXPECT_EQ(Between(lines, "  <BOILERPLATE_TEXT>", "  </BOILERPLATE_TEXT>"),
              (std::vector<std::string>{
                  "  <BOILERPLATE_TEXT>", "    <p>Firstlinesame paragraph</p>", "    <p></p>",
                  "    <p>Reports intermittent chest pain over the past three weeks, worse after stair-</p>",
                  "    <p>climbing today.</p>", "  </BOILERPLATE_TEXT>"}))
        << "broken after the hyphen at column 77, the last break within 80";
    // The section is left out altogether when there are no fields, rather than written with
    // nothing between its tags. The search finds its start tag and its end tag alike.
    for (const std::string& line : lines) EXPECT_EQ(line.find("TEMPLATE_FIELDS"), std::string::npos) << line;
}

TEST_F(TemplateImportTest, TheTemplateIsNamedByTheFileWithoutItsFinalExtension) {
    struct TCase {
        const char* File;
        const char* Name;
    };
    // Only the last extension goes, so my.document keeps its dot. The general name replaces New
    // Template, the two-letter ab and a name that starts with an underscore, and a long name is
    // cut to 60 characters. The paths are plain text here; no such files are written.
    const TCase cases[] = {
        {"/notes/my.document.doc", "my.document"},
        {"/notes/Visit Note.docx", "Visit Note"},
        {"/notes/New Template.dot", "Imported Word Document"},
        {"/notes/ab.docx", "Imported Word Document"},
        {"/notes/_draft.docx", "Imported Word Document"},
        {"/notes/A234567890123456789012345678901234567890123456789012345678901234567890.docx",
         "A23456789012345678901234567890123456789012345678901234567890"},
    };
    for (const TCase& c : cases) EXPECT_EQ(WordTemplateName(c.File), c.Name) << c.File;
}

// The progress window is seen from a message posted before the import: it is delivered while the
// window lets pending messages run, and not at all during a short document's import.
TEST_F(TemplateImportTest, OnlyADocumentOfMoreThanThreeFieldsShowsTheProgressAndItsCancelEndsTheImport) {
    struct TSeen {
        bool During = false;
        std::string Caption;
        int Max = 0;
    } seen;
    bool cancel = false;
    // The handler runs inside the import's own message pumping, the one moment when the window can
    // be observed. With no window open it returns early and leaves seen as it was reset.
    ui::Application->OnMessage = [&](ui::TMsg&, bool& Handled) {
        Handled = true;
        if (!frmTemplateImport) return;
        seen.During = true;
        seen.Caption = frmTemplateImport->lblImporting->Caption();
        seen.Max = frmTemplateImport->gaugeImport->MaxValue();
        // The click happens in the middle of the import, which learns of it at its next progress
        // update.
        if (cancel) frmTemplateImport->btnCancel->Click();
    };
    auto run = [&](int Fields, bool Cancel, bool* Result) {
        seen = {};
        cancel = Cancel;
        std::string runs;
        // The defaults d0, d1 and so on keep the fields different. Identical ones would share a
        // number, and the document would then hold fewer distinct fields than the test asks for.
        for (int i = 0; i < Fields; ++i) runs += TextRun(" x ") + TextField("regular", "d" + std::to_string(i));
        ui::PostMessage(0, ui::WM_APP + 7, 0, 0);
        std::vector<std::string> lines = Import(Para(runs), Result, "long form.docx");
        // A short import leaves the posted message in the queue. Draining it here keeps it from
        // reaching the window of a later run.
        ui::Application->ProcessMessages();
        return lines;
    };
    bool result = false;
    EXPECT_FALSE(run(3, false, &result).empty());
    EXPECT_TRUE(result);
    EXPECT_FALSE(seen.During) << "three fields: no progress window";

    EXPECT_FALSE(run(4, false, &result).empty());
    EXPECT_TRUE(result);
    EXPECT_TRUE(seen.During);
    EXPECT_EQ(seen.Caption, "Importing long form.docx");
    EXPECT_EQ(seen.Max, 5) << "the fields and one more";
    EXPECT_EQ(frmTemplateImport, nullptr) << "the window goes with the import";
    EXPECT_TRUE(Boxes.Texts.empty());

    EXPECT_TRUE(run(5, true, &result).empty()) << "cancelled: no lines";
    EXPECT_FALSE(result);
    EXPECT_EQ(frmTemplateImport, nullptr);
    EXPECT_EQ(Boxes.Texts, (std::vector<std::string>{"Importing Word Document Canceled."}));
    // The handler refers to locals of this test, so it is taken off before they end.
    ui::Application->OnMessage = nullptr;
}

TEST_F(TemplateImportTest, CancelSaysCancelingAndTheNextUpdateReportsIt) {
    // Here the three progress functions are driven by hand, without a document, so the state
    // between two updates can be looked at.
    StartImportMessage("form.docx", 6);
    ASSERT_NE(frmTemplateImport, nullptr);
    StartImportMessage("other.docx", 9);  // one at a time: the open window stays
    EXPECT_EQ(frmTemplateImport->lblImporting->Caption(), "Importing form.docx");
    EXPECT_EQ(frmTemplateImport->lblImporting->Hint(), "Importing form.docx");
    // The result answers whether the import was cancelled; false means go on, and the gauge has
    // moved to the given position.
    EXPECT_FALSE(UpdateImportMessage(2));
    EXPECT_EQ(frmTemplateImport->gaugeImport->Progress(), 2);
    // Cancel leaves the window open and merely marks the wish: the caption changes and the button
    // goes grey. The importer ends the work once an update returns true.
    frmTemplateImport->btnCancel->Click();
    EXPECT_EQ(frmTemplateImport->lblImporting->Caption(), "Canceling...");
    EXPECT_FALSE(frmTemplateImport->btnCancel->Enabled());
    EXPECT_TRUE(UpdateImportMessage(3));
    EXPECT_EQ(frmTemplateImport->gaugeImport->Progress(), 2) << "no progress after Cancel";
    StopImportMessage();
    EXPECT_EQ(frmTemplateImport, nullptr);
    EXPECT_FALSE(UpdateImportMessage(4)) << "no window: nothing to cancel";
}

TEST_F(TemplateImportTest, ADocumentThatCannotBeReadRaisesTheImportErrorWithItsCause) {
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the import opens the file.
    std::ofstream(FFolder / "plain.docx") << "not a package";
    rtl::TStringList data;
    try {
        // Import is not used here, since it would write a proper document over the plain text.
        GetXMLFromWord((FFolder / "plain.docx").string(), &data);
        ADD_FAILURE() << "imported";
    } catch (const ETemplateImportError& e) {
        // The general heading and the start of the cause are compared; the remainder of the
        // message is left open.
        EXPECT_EQ(std::string(e.what()).rfind("Error Importing Word Document.\r\nThe file is not a word-processor", 0),
                  0u)
            << e.what();
    }
    EXPECT_EQ(data.Count(), 0);
    EXPECT_EQ(ui::Screen->Cursor(), ui::crDefault) << "the busy cursor goes back";
}

}  // namespace
}  // namespace zelt::test
