// The document reader: the main story's text with the form fields in order, the field data, the
// files it refuses, and the conversion of an older document by the office suite.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "DocxFixture.h"
#include "platform/docimport/DocImport.h"
#include "platform/shell/Shell.h"
#include "support/EnvironmentGuard.h"
#include "support/ScratchFolder.h"

namespace zelt::test {
namespace {

using rtl::TDocFormFieldKind;
using rtl::TDocTextInputType;

// The texts between the fields, joined by "|" so that a case reads on one line.
std::string Joined(const rtl::TWordDocument& Doc) {
    std::string out;
    // The bar goes before each text but the first, so n texts give n-1 bars, one for each form
    // field between them. A bar inside a document's own text would look the same, so the cases use
    // none.
    for (size_t i = 0; i < Doc.Texts.size(); ++i) out += (i ? "|" : "") + Doc.Texts[i];
    return out;
}

// Opens a field up to its "separate" mark: runs added after it are the field's shown result until
// FieldEnd closes it. Instruction goes into the XML as it stands, so it must need no escaping. The
// field carries no form data, unlike those of the fixture's field functions.
std::string FieldBegin(const std::string& Instruction) {
    return "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText>" + Instruction +
           "</w:instrText></w:r><w:r><w:fldChar w:fldCharType=\"separate\"/></w:r>";
}
// Closes the innermost open field, so nested fields need one for each FieldBegin, as in the DATE
// inside FORMTEXT case.
const std::string FieldEnd = "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r>";

TEST(DocImport, TheStoryReadsAsTheWordProcessorGivesItsText) {
    struct TCase {
        const char* Name;
        std::string Body;
        std::string Want;  // the texts, "|" where a form field stands
    };
    // The codes wanted are \r for a paragraph's end, \t for a tab, \v for a plain w:br and for
    // w:cr, \f for a page break, "-" for the hard hyphen and \x1f for the soft one. The field
    // never ended wants just "a": no bar, no \r and nothing of the next paragraph, as all after
    // the begin mark counts as inside the field.
    const TCase cases[] = {
        {"paragraph ends are CR", Para(TextRun("One")) + Para("") + Para(TextRun("Two")), "One\r\rTwo\r"},
        {"tab, manual break, page break and hyphens as codes",
         Para("<w:r><w:t>a</w:t><w:tab/><w:t>b</w:t><w:br/><w:t>c</w:t><w:br w:type=\"page\"/><w:cr/>"
              "<w:noBreakHyphen/><w:softHyphen/></w:r>"),
         "a\tb\vc\f\v-\x1f\r"},
        {"blanks kept", Para(TextRun("  two  blanks ")), "  two  blanks \r"},
        {"a form field's own text left out, another field's result kept",
         Para(TextRun("Page ") + FieldBegin(" PAGE ") + TextRun("7") + FieldEnd + TextRun(" pain ") +
              TextField("regular", "", 0, "shown text") + TextRun(" end")),
         "Page 7 pain | end\r"},
        {"a field inside a form field's result goes with it",
         Para(FieldBegin(" FORMTEXT ") + TextRun("x") + FieldBegin(" DATE ") + TextRun("today") + FieldEnd + FieldEnd +
              TextRun("after")),
         "|after\r"},
        {"deleted text out, inserted text in, links and content controls read through",
         Para("<w:del><w:r><w:delText>gone</w:delText></w:r></w:del><w:ins><w:r><w:t>new</w:t></w:r></w:ins>"
              "<w:hyperlink><w:r><w:t> link</w:t></w:r></w:hyperlink>") +
             "<w:sdt><w:sdtPr><w:alias w:val=\"not text\"/></w:sdtPr><w:sdtContent>" + Para(TextRun("control")) +
             "</w:sdtContent></w:sdt>",
         "new link\rcontrol\r"},
        {"table cells are paragraphs",
         "<w:tbl><w:tblPr/><w:tr><w:tc><w:tcPr/>" + Para(TextRun("A1")) + "</w:tc><w:tc>" + Para(TextRun("B1")) +
             "</w:tc></w:tr></w:tbl>",
         "A1\rB1\r"},
        {"a simple form field and a simple other field",
         Para(TextRun("x") + "<w:fldSimple w:instr=\" FORMCHECKBOX \"><w:r><w:t>[]</w:t></w:r></w:fldSimple>" +
              "<w:fldSimple w:instr=\" PAGE \"><w:r><w:t>3</w:t></w:r></w:fldSimple>"),
         "x|3\r"},
        {"a field never ended shows nothing after its start",
         Para(TextRun("a") + "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r>") + Para(TextRun("b")), "a"},
        {"text in a text box is not the story's",
         Para(TextRun("out") + "<w:r><w:drawing><w:txbxContent>" + Para(TextRun("boxed")) + "</w:txbxContent></w:drawing></w:r>"),
         "out\r"},
    };
    // The cases call the parser on the XML itself, with no package in between, and a failed one
    // doesn't stop the rest.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(Joined(rtl::ParseDocumentXML(DocumentXml(c.Body))), c.Want);
    }
}

TEST(DocImport, EachFormFieldKeepsItsKindTypeDefaultWidthAndEntries) {
    // The order here fixes the indexes checked below: text inputs are fields 0 to 5, check boxes 6
    // to 8, drop-downs 9 to 11. Texts[i] is what stands before field i, and the last text is what
    // follows field 11. A field added in the middle shifts every later check.
    const std::string body = Para(TextField("regular", "abc", 100) + TextField("number", "5") + TextField("date") +
                                  TextField("currentDate") + TextField("currentTime", "", 0, "12:00") +
                                  TextField("calculated", "=1+1")) +
                             Para(CheckBoxField(true) + CheckBoxField(false) +
                                  "<w:r><w:fldChar w:fldCharType=\"begin\"><w:ffData><w:checkBox/></w:ffData>"
                                  "</w:fldChar></w:r><w:r><w:instrText>FORMCHECKBOX</w:instrText></w:r>" +
                                  FieldEnd) +
                             Para(DropDownField({"Mild", "Moderate & worse", "Severe"}, 2) +
                                  DropDownField({"Only"}) + DropDownField({}));
    TScratchFolder folder("zelt-docimport");
    WriteDocx(folder / "fields.docx", body);
    const rtl::TWordDocument doc = rtl::ReadDocx((folder / "fields.docx").string());
    // These two must stop the test when they fail, since the checks below index both lists without
    // looking at their sizes. Twelve fields cut the story into thirteen texts, empty ones
    // included.
    ASSERT_EQ(doc.Fields.size(), 12u);
    ASSERT_EQ(doc.Texts.size(), 13u);

    struct TText {
        TDocTextInputType Type;
        const char* Default;
        int Width;
    };
    // A width of 0 stands for a field that gives none. The current-time field shows "12:00" but
    // has no default of its own, so its default must stay empty.
    const TText texts[] = {{TDocTextInputType::tiRegular, "abc", 100}, {TDocTextInputType::tiNumber, "5", 0},
                           {TDocTextInputType::tiDate, "", 0},         {TDocTextInputType::tiCurrentDate, "", 0},
                           {TDocTextInputType::tiCurrentTime, "", 0},  {TDocTextInputType::tiCalculation, "=1+1", 0}};
    // The 6 is the length of texts and the number of text inputs at the front of body; the three
    // change together.
    for (size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(doc.Fields[i].Kind, TDocFormFieldKind::fkTextInput);
        EXPECT_EQ(doc.Fields[i].TextType, texts[i].Type);
        EXPECT_EQ(doc.Fields[i].Default, texts[i].Default);
        EXPECT_EQ(doc.Fields[i].Width, texts[i].Width);
    }
    EXPECT_EQ(doc.Fields[6].Kind, TDocFormFieldKind::fkCheckBox);
    EXPECT_TRUE(doc.Fields[6].Checked) << "a bare default element is on";
    EXPECT_FALSE(doc.Fields[7].Checked);
    EXPECT_EQ(doc.Fields[8].Kind, TDocFormFieldKind::fkCheckBox);
    EXPECT_FALSE(doc.Fields[8].Checked) << "no default: unchecked";
    EXPECT_EQ(doc.Fields[9].Kind, TDocFormFieldKind::fkDropDown);
    EXPECT_EQ(doc.Fields[9].Entries, (std::vector<std::string>{"Mild", "Moderate & worse", "Severe"}));
    EXPECT_EQ(doc.Fields[9].DefaultIndex, 3) << "the package's 2, counted from 1";
    EXPECT_EQ(doc.Fields[10].DefaultIndex, 1) << "no default: the first entry";
    EXPECT_TRUE(doc.Fields[11].Entries.empty());
    // Texts[5] lies between the current-time field and the calculated one, so a leaked "12:00"
    // would turn up here.
    EXPECT_EQ(doc.Texts[5], "") << "the current time's shown text is not the document's";
    // Field 5 ends the first paragraph and field 6 starts the second, so only the paragraph's end
    // is between them.
    EXPECT_EQ(doc.Texts[6], "\r");
    EXPECT_EQ(doc.Texts.back(), "\r");
}

// What a converted document keeps of a field is its present state; it stands for the default
// there, and only there (a filled-in form's entries are no defaults).
TEST(DocImport, AConvertedDocumentsPresentStateStandsForTheMissingDefaults) {
    // The first four fields have a present state and no default: a ticked box, a list with result
    // 1, a shown "70", and a shown text of two en spaces and a blank. The fifth has both a default
    // and a different shown text, to show which one counts.
    const std::string fields =
        "<w:r><w:fldChar w:fldCharType=\"begin\"><w:ffData><w:checkBox><w:checked/></w:checkBox></w:ffData>"
        "</w:fldChar></w:r><w:r><w:instrText>FORMCHECKBOX</w:instrText></w:r>" + FieldEnd +
        "<w:r><w:fldChar w:fldCharType=\"begin\"><w:ffData><w:ddList><w:result w:val=\"1\"/>"
        "<w:listEntry w:val=\"a\"/><w:listEntry w:val=\"b\"/></w:ddList></w:ffData></w:fldChar></w:r>"
        "<w:r><w:instrText>FORMDROPDOWN</w:instrText></w:r>" + FieldEnd +
        TextField("number", "", 0, "70") + TextField("regular", "", 0, "\xE2\x80\x82\xE2\x80\x82 ") +
        TextField("regular", "given", 0, "typed");
    const std::string xml = DocumentXml(Para(fields));
    const rtl::TWordDocument native = rtl::ParseDocumentXML(xml);
    // The same XML is read twice, and only the second argument differs, so each difference below
    // comes from it.
    const rtl::TWordDocument converted = rtl::ParseDocumentXML(xml, true);
    ASSERT_EQ(native.Fields.size(), 5u);
    ASSERT_EQ(converted.Fields.size(), 5u);
    EXPECT_FALSE(native.Fields[0].Checked);
    EXPECT_TRUE(converted.Fields[0].Checked);
    EXPECT_EQ(native.Fields[1].DefaultIndex, 1);
    // The result 1 counts from 0 and DefaultIndex from 1, so it becomes 2, the entry "b". The
    // native reading ignores the result and falls back to 1, the first entry.
    EXPECT_EQ(converted.Fields[1].DefaultIndex, 2);
    EXPECT_EQ(native.Fields[2].Default, "");
    EXPECT_EQ(converted.Fields[2].Default, "70");
    EXPECT_EQ(converted.Fields[3].Default, "") << "an empty field's placeholder blanks are no default";
    EXPECT_EQ(converted.Fields[4].Default, "given") << "a given default wins";
    EXPECT_EQ(Joined(converted), "|||||\r") << "the shown texts are still not the document's";
}

TEST(DocImport, AnotherPrefixForTheNamespaceReadsTheSame) {
    // Here x is bound to the word-processing namespace and w to nothing. The run written with w
    // must therefore add no text: a reader that went by the prefix would give "Hi |other
    // namespace" and miss the field.
    const std::string xml =
        "<x:document xmlns:x=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><x:body>"
        "<x:p><x:r><x:t>Hi </x:t></x:r><x:r><x:fldChar x:fldCharType=\"begin\"><x:ffData><x:checkBox>"
        "<x:default/></x:checkBox></x:ffData></x:fldChar></x:r><x:r><x:instrText>FORMCHECKBOX</x:instrText></x:r>"
        "<x:r><x:fldChar x:fldCharType=\"end\"/></x:r><w:r><w:t>other namespace</w:t></w:r></x:p></x:body></x:document>";
    const rtl::TWordDocument doc = rtl::ParseDocumentXML(xml);
    EXPECT_EQ(Joined(doc), "Hi |\r");
    ASSERT_EQ(doc.Fields.size(), 1u);
    EXPECT_TRUE(doc.Fields[0].Checked);
}

TEST(DocImport, FilesThatAreNoDocumentsAreRefusedWithTheirCause) {
    TScratchFolder folder("zelt-docimport");
    // Answers the path so that a case can make its file inside the table. The stream is a
    // temporary that closes at the end of its statement, so the bytes are on disk before anyone
    // opens the path.
    auto write = [&](const std::string& Name, const std::string& Bytes) {
        std::ofstream(folder / Name, std::ios::binary) << Bytes;
        return (folder / Name).string();
    };
    std::string deep;
    // 300 rounds of two elements nest 600 deep, and none is closed. The expected cause is the
    // nesting, so the reader has to stop at its depth limit before it meets the missing end tags,
    // which would be reported as damaged text.
    for (int i = 0; i < 300; ++i) deep += "<w:sdt><w:sdtContent>";
    struct TCase {
        const char* Name;
        std::string File;
        const char* Cause;
    };
    const std::string zipOfOther = (folder / "other.docx").string();
    {
        // a zip package without the document part: a spreadsheet, say
        WriteDocx(zipOfOther, "");
        std::ifstream in(zipOfOther, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Entry names stand uncompressed in a zip file, so the part's name can be found in the raw
        // bytes.
        const size_t at = bytes.find("word/document.xml");
        ASSERT_NE(at, std::string::npos);
        // A zip names each entry in its local header and again in the central directory, so every
        // occurrence is changed. "word" and "xl/a" are both four bytes long, which keeps the
        // stored lengths and offsets right: the package still opens, and only the part is missing.
        // A name once changed no longer matches, so searching on from the same p ends.
        for (size_t p = bytes.find("word/document.xml"); p != std::string::npos; p = bytes.find("word/document.xml", p))
            bytes.replace(p, 4, "xl/a");
        write("other.docx", bytes);
    }
    WriteDocx(folder / "broken.docx", "<w:p><w:r><w:t>open");
    WriteDocx(folder / "deep.docx", deep);
    // Cause is only the start of the message; what follows, such as a position in the text, is
    // left open.
    const TCase cases[] = {
        {"missing", (folder / "none.docx").string(), "The document "},
        {"not a zip", write("text.docx", "just text, no package"), "The file is not a word-processor document"},
        {"no document part", zipOfOther, "The file is not a word-processor document (.docx): it holds no"},
        {"damaged text", (folder / "broken.docx").string(), "The document's text is damaged: Line "},
        {"nested past any real document", (folder / "deep.docx").string(), "The document's structure is nested"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        try {
            rtl::ReadDocx(c.File);
            ADD_FAILURE() << "read";
        } catch (const rtl::EDocImportError& e) {
            // rfind with position 0 can match only at the very start, so this tests for a prefix.
            // An exception of another type isn't caught here and fails the test.
            EXPECT_EQ(std::string(e.what()).rfind(c.Cause, 0), 0u) << e.what();
        }
    }
    // The first text declares an entity and uses it, and is refused rather than expanded. The
    // second is well-formed XML whose root is not a document.
    for (const std::string& xml :
         {std::string("<!DOCTYPE d [<!ENTITY e \"x\">]>") + DocumentXml(Para(TextRun("&e;"))),
          std::string("<root><w:body/></root>")}) {
        EXPECT_THROW(rtl::ParseDocumentXML(xml), rtl::EDocImportError) << xml;
    }
}

// A document's text may hold no more than a template can (16 MiB): a small package that unpacks
// to millions of paragraphs is refused, not read into a tree of gigabytes.
TEST(DocImport, ATextPartPastWhatATemplateHoldsIsRefused) {
    constexpr size_t Cap = 16u * 1024u * 1024u;
    const std::string tooLarge = "The document is too large to be imported.";
    // a body whose document part is exactly `Size` bytes
    auto bodyOf = [](size_t Size) {
        // The frame is the XML's size around an empty text. Filling the rest with x, which needs
        // no escaping, gives exactly Size bytes; a Size below the frame would wrap round to a huge
        // length.
        const size_t frame = DocumentXml(Para(TextRun(""))).size();
        return Para(TextRun(std::string(Size - frame, 'x')));
    };
    std::string paragraphs;
    // To pass the cap of 16,777,216 bytes, 600,000 paragraphs need at least 28 bytes each, nearly
    // all of it markup. The tree they would build is the cost here, not the length of the text.
    for (int i = 0; i < 600000; ++i) paragraphs += Para(TextRun("x"));
    TScratchFolder folder("zelt-docimport");
    struct TCase {
        const char* Name;
        std::string Body;
        bool Read;
    };
    const TCase cases[] = {
        {"at the cap", bodyOf(Cap), true},
        {"a byte past it", bodyOf(Cap + 1), false},
        {"600,000 paragraphs from a small package", paragraphs, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Checks the fixture itself: if the helpers' markup changes, a case could slip to the
        // wrong side of the cap and no longer test what its name says.
        ASSERT_EQ(DocumentXml(c.Body).size() > Cap, !c.Read);
        const std::filesystem::path file = folder / "large.docx";
        WriteDocx(file, c.Body);
        // 16 MiB of text in under 256 KiB is more than 64 to 1, so a limit on the package's own
        // size could not tell these cases apart; it must hold for the unpacked part.
        ASSERT_LT(std::filesystem::file_size(file), 256u * 1024u) << "a small package";
        // The cap has to hold on both ways in, through the package and for XML handed straight to
        // the parser, and with the same message.
        for (bool direct : {false, true}) {
            try {
                const rtl::TWordDocument doc =
                    direct ? rtl::ParseDocumentXML(DocumentXml(c.Body)) : rtl::ReadDocx(file.string());
                EXPECT_TRUE(c.Read) << "read " << doc.Texts[0].size() << " bytes of text";
            } catch (const rtl::EDocImportError& e) {
                EXPECT_FALSE(c.Read) << e.what();
                EXPECT_EQ(e.what(), tooLarge);
            }
        }
    }
}

TEST(DocImport, WithoutTheOfficeSuiteAnOlderDocumentIsRefusedSayingSo) {
    TScratchFolder folder("zelt-docimport");
    std::ofstream(folder / "old.doc") << "binary";
    // PATH names just the scratch folder, which holds no program, so the converter can't be found
    // even where the suite is installed.
    TEnvironmentGuard path("PATH", folder.String());
    EXPECT_EQ(rtl::DocumentConverter(), "");
    try {
        rtl::ReadWordDocument((folder / "old.doc").string());
        ADD_FAILURE() << "read";
    } catch (const rtl::EDocImportError& e) {
        EXPECT_NE(std::string(e.what()).find("not installed"), std::string::npos) << e.what();
    }
}

// A .doc made from a .docx by the office suite comes back with its fields; a file it cannot read
// is reported with the cause.
TEST(DocImport, AnOlderDocumentIsConvertedHeadlessAndRead) {
    const std::string soffice = rtl::DocumentConverter();
    if (soffice.empty()) GTEST_SKIP() << "the office suite is not installed (scripts/setup installs it)";
    TScratchFolder folder("zelt-docimport");
    WriteDocx(folder / "visit.docx", Para(TextRun("Pain ") + DropDownField({"none", "some"}, 1) + TextRun(" checked ") +
                                          CheckBoxField(true)) +
                                         Para(TextRun("Weight ") + TextField("number", "70")));
    rtl::TProcess make;
    // A user profile inside the scratch folder keeps this run apart from the user's own settings
    // and from an office suite already open, which could otherwise take over the command.
    ASSERT_TRUE(make.Start(soffice, {"--headless", "--norestore",
                                     "-env:UserInstallation=file://" + (folder / "maker").string(), "--convert-to",
                                     "doc", "--outdir", (folder / "old").string(), (folder / "visit.docx").string()}));
    ASSERT_TRUE(make.WaitForExit(120000)) << make.ReadOutput();
    // The command's end alone doesn't show that it wrote the file, so the result is checked before
    // it is read.
    ASSERT_TRUE(std::filesystem::exists(folder / "old" / "visit.doc")) << make.ReadOutput();

    const rtl::TWordDocument doc = rtl::ReadWordDocument((folder / "old" / "visit.doc").string());
    ASSERT_EQ(doc.Fields.size(), 3u) << Joined(doc);
    EXPECT_EQ(doc.Fields[0].Kind, TDocFormFieldKind::fkDropDown);
    EXPECT_EQ(doc.Fields[0].Entries, (std::vector<std::string>{"none", "some"}));
    // The fixture's 1 counts from 0, so "some" is entry 2 after the way through .doc and back.
    EXPECT_EQ(doc.Fields[0].DefaultIndex, 2);
    EXPECT_TRUE(doc.Fields[1].Kind == TDocFormFieldKind::fkCheckBox && doc.Fields[1].Checked);
    EXPECT_EQ(doc.Fields[2].TextType, TDocTextInputType::tiNumber);
    EXPECT_EQ(doc.Fields[2].Default, "70");
    EXPECT_EQ(doc.Texts[0], "Pain ");
    EXPECT_EQ(doc.Texts[1], " checked ");
    // The check box ends the first paragraph, so its \r opens the text before the third field.
    EXPECT_EQ(doc.Texts[2], "\rWeight ");

    // a document template (.dot) goes the same road
    std::filesystem::copy_file(folder / "old" / "visit.doc", folder / "old" / "visit form.dot");
    // The blank in the name also shows that the path reaches the converter as one argument.
    EXPECT_EQ(rtl::ReadWordDocument((folder / "old" / "visit form.dot").string()).Fields.size(), 3u);
    // A file that isn't there must end in the reader's own exception too, so callers need to catch
    // only one type.
    EXPECT_THROW(rtl::ReadWordDocument((folder / "old" / "gone.doc").string()), rtl::EDocImportError);
}

}  // namespace
}  // namespace zelt::test
