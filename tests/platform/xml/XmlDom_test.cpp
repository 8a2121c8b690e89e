/*
 * Checks the XML document class by loading short texts and walking the resulting nodes, by writing
 * documents out and reading them again, and by feeding it input it must refuse. Each test works on
 * its own documents and reaches the nodes from DocumentElement through plain pointers that it
 * never frees. Failure shows in two ways: loading returns false, can fill an error text and leaves
 * no root element, while a bad index, a misplaced child or a failed save throws EXMLError.
 */
#include "platform/xml/XmlDom.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/ScratchFolder.h"

using namespace rtl;

namespace {

TEST(XMLDocument, KeepsChildrenInDocumentOrder) {
    TXMLDocument doc;
    // The root gets one child of each kind in turn: element, text, element with an attribute,
    // comment, and an element that holds a CDATA section.
    ASSERT_TRUE(doc.LoadXML("<root><a/>text<b x='1'/><!--note--><c><![CDATA[<raw>]]></c></root>"));
    TXMLNode* root = doc.DocumentElement();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->NodeName(), "root");
    ASSERT_EQ(root->ChildCount(), 5);
    const char* names[] = {"a", "#text", "b", "#comment", "c"};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(root->ChildNodes(i)->NodeName(), names[i]) << i;
    EXPECT_EQ(root->ChildNodes(1)->NodeValue(), "text");
    EXPECT_EQ(root->ChildNodes(3)->NodeValue(), "note");
    EXPECT_EQ(root->ChildNodes(4)->ChildNodes(0)->NodeType(), TXMLNodeType::ntCData);
    EXPECT_EQ(root->ChildNodes(2)->ParentNode(), root);
    // With five children the last index is 4; one past it throws instead of returning null.
    EXPECT_THROW(root->ChildNodes(5), EXMLError);
}

TEST(XMLDocument, KeepsAttributesInDocumentOrder) {
    TXMLDocument doc;
    // NAME and name differ only in case and are two attributes, and z before b shows that the
    // order is not alphabetical.
    ASSERT_TRUE(doc.LoadXML("<e z='1' b='2' NAME='x' name='y' m='&amp;&quot;'/>"));
    TXMLNode* e = doc.DocumentElement();
    ASSERT_EQ(e->AttributeCount(), 5);
    const char* names[] = {"z", "b", "NAME", "name", "m"};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(e->Attributes(i).Name, names[i]) << i;
    EXPECT_EQ(e->GetAttribute("m"), "&\"");
    EXPECT_EQ(e->GetAttribute("Name"), "");  // exact names here; the helpers ignore case
    EXPECT_TRUE(e->HasAttribute("NAME"));
}

TEST(XMLDocument, TextJoinsDescendantsAndKeepsBlanks) {
    TXMLDocument doc;
    ASSERT_TRUE(
        doc.LoadXML("<t>\n  <p>   </p>\n  <p> x &lt;y&gt; </p><!--no--><q><![CDATA[z]]></q></t>"));
    TXMLNode* t = doc.DocumentElement();
    // The line breaks between tags are text nodes of their own: child 0 is "\n  ", child 1 the
    // first p, child 2 again "\n  " and child 3 the second p.
    EXPECT_EQ(t->ChildNodes(1)->Text(), "   ");  // a line of blanks is text too
    EXPECT_EQ(t->ChildNodes(3)->Text(), " x <y> ");
    // The comment adds nothing to the joined text, while the CDATA content counts like other text.
    EXPECT_EQ(t->Text(),
              "\n  "
              "   "
              "\n  "
              " x <y> "
              "z");
}

TEST(XMLDocument, WritesBackWhatItRead) {
    const std::string texts[] = {
        "<ZELT_TEMPLATE>\n  <TEMPLATE NAME=\"A &amp; &quot;B&quot;\">\n    <p>   </p>\n  "
        "</TEMPLATE>\n</ZELT_TEMPLATE>",
        "<a><!--c--><?pi data?><b/>x<![CDATA[<y>]]></a>",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><r>\xC3\xA9\xE2\x80\x99</r>",
    };
    for (const auto& text : texts) {
        TXMLDocument doc;
        ASSERT_TRUE(doc.LoadXML(text)) << text;
        TXMLDocument again;
        ASSERT_TRUE(again.LoadXML(doc.XML())) << doc.XML();
        // The second output is compared with the first and not with the source, since the same
        // document may be spelled in more than one way; only the first text must come back
        // character for character.
        EXPECT_EQ(again.XML(), doc.XML());
        EXPECT_EQ(again.DocumentElement()->Text(), doc.DocumentElement()->Text());
    }
    TXMLDocument doc;
    ASSERT_TRUE(doc.LoadXML(texts[0]));
    EXPECT_EQ(doc.XML(), texts[0]);
}

TEST(XMLDocument, RejectsMalformedTextAndStaysEmpty) {
    // In turn: nothing at all, an unclosed element, a wrong end tag, no element, a repeated
    // attribute, and two roots.
    const std::string bad[] = {"", "<a>", "<a></b>", "text only", "<a x='1' x='2'/>", "<a/><b/>"};
    for (const auto& text : bad) {
        TXMLDocument doc;
        // A good document is loaded first, so that the failing load has something to clear away.
        ASSERT_TRUE(doc.LoadXML("<old/>"));
        std::string error;
        EXPECT_FALSE(doc.LoadXML(text, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
        EXPECT_EQ(doc.DocumentElement(), nullptr) << text;
    }
}

// Nesting at the limit loads; far deeper nesting is refused instead of running the stack out.
TEST(XMLDocument, RefusesNestingPastTheLimit) {
    auto nested = [](int Depth) {
        std::string text;
        for (int i = 0; i < Depth; ++i) text += "<a>";
        for (int i = 0; i < Depth; ++i) text += "</a>";
        return text;
    };
    TXMLDocument doc;
    EXPECT_TRUE(doc.LoadXML(nested(TXMLDocument::MaxElementDepth)));
    std::string error;
    EXPECT_FALSE(doc.LoadXML(nested(TXMLDocument::MaxElementDepth + 1), &error));
    EXPECT_NE(error.find("nested too deeply"), std::string::npos) << error;
    // At seven characters a level this is a text of 14 million characters.
    EXPECT_FALSE(doc.LoadXML(nested(2000000), &error));
    EXPECT_EQ(doc.DocumentElement(), nullptr);
}

TEST(XMLDocument, DoesNotFetchExternalEntities) {
    const zelt::test::TScratchFolder folder("zelt_xml_secret");
    const std::string path = folder / "secret.txt";
    { std::ofstream(path) << "secret"; }
    TXMLDocument doc;
    const std::string text = "<!DOCTYPE r [<!ENTITY e SYSTEM \"file://" + path + "\">]><r>&e;</r>";
    // Either the reference is refused or it stays unresolved; the file's text never comes in.
    const bool loaded = doc.LoadXML(text);
    const TXMLNode* root = doc.DocumentElement();
    // A root element must be there exactly when loading reported success.
    EXPECT_EQ(loaded, root != nullptr);
    // The file's path contains the word too, so it must not turn up in the output either.
    EXPECT_EQ(doc.XML().find("secret"), std::string::npos);
}

TEST(XMLDocument, BuildsAndSavesADocument) {
    TXMLDocument doc;
    TXMLNode* root = doc.CreateDocumentElement("ZELT_TEMPLATE");
    TXMLNode* t = root->AppendElement("TEMPLATE");
    t->SetAttribute("NAME", "A<B>&\"C\"");
    // Setting a name again replaces its value and adds no second attribute, hence the count of 1.
    t->SetAttribute("NAME", "second");
    t->AppendElement("p")->AppendText("line & <more>");
    EXPECT_EQ(t->AttributeCount(), 1);
    // The first child of the p is its text node, and a text node takes no child elements.
    EXPECT_THROW(t->ChildNodes(0)->ChildNodes(0)->AppendElement("x"), EXMLError);

    const zelt::test::TScratchFolder folder("zelt_xml_save_test");
    const auto path = (folder / "saved.xml").string();
    doc.Save(path);
    TXMLDocument read;
    ASSERT_TRUE(read.Load(path));
    EXPECT_EQ(read.DocumentElement()->ChildNodes(0)->GetAttribute("NAME"), "second");
    EXPECT_EQ(read.DocumentElement()->Text(), "line & <more>");
    std::filesystem::remove(path);

    std::string error;
    // The file has just been removed: a missing file makes Load return false, whereas Save throws
    // when it cannot write.
    EXPECT_FALSE(read.Load(path, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_THROW(doc.Save("/nonexistent-folder/x.xml"), EXMLError);
}

}  // namespace
