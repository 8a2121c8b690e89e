/*
 * Checks the XML helpers: Text2XML on plain strings, and the lookups and paragraph joining on
 * parsed documents. XMLHelpers parses one small document afresh for each test, with names that
 * differ only in case so that a match and its order both show. The lookups are also given a null
 * node and an element with no children, and must answer with null or an empty string.
 */
#include "foundation/XMLUtils.h"

#include <gtest/gtest.h>

#include <string>

using namespace zelt;

namespace {

TEST(Text2XML, EscapesTheFiveCharacters) {
    struct Case {
        std::string in, want;
    } cases[] = {
        {"a<b & 'c'", "a&lt;b &amp; &apos;c&apos;"},
        {"&amp;", "&amp;amp;"},  // an entity is escaped again
        {"\"x\" > y", "&quot;x&quot; &gt; y"},
        {"", ""},
        {"plain \xC3\xA9", "plain \xC3\xA9"},
    };
    for (const auto& c : cases) EXPECT_EQ(Text2XML(c.in), c.want) << c.in;
}

class XMLHelpers : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed parse is fatal here, so the test body doesn't run with root still null.
        ASSERT_TRUE(
            doc.LoadXML("<root Name='first' NAME='second' other='o'>"
                        "<Template>one</Template><template>two</template>"
                        "<P>one</P><X>two</X><p>three</p><p><b>four</b> five</p>"
                        "<empty/></root>"));
        root = doc.DocumentElement();
    }
    rtl::TXMLDocument doc;
    // Points into doc, so it is good only as long as doc is.
    rtl::TXMLNode* root = nullptr;
};

TEST_F(XMLHelpers, FindXMLElementIgnoresCaseAndTakesTheFirst) {
    rtl::TXMLNode* found = FindXMLElement(root, "template");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->NodeName(), "Template");
    EXPECT_EQ(found->Text(), "one");
    EXPECT_EQ(FindXMLElement(root, "missing"), nullptr);
    EXPECT_EQ(FindXMLElement(FindXMLElement(root, "empty"), "x"), nullptr);  // no children
    EXPECT_EQ(FindXMLElement(nullptr, "x"), nullptr);
}

TEST_F(XMLHelpers, FindXMLAttributeValueIgnoresCaseAndTakesTheFirst) {
    EXPECT_EQ(FindXMLAttributeValue(root, "name"), "first");
    EXPECT_EQ(FindXMLAttributeValue(root, "OTHER"), "o");
    EXPECT_EQ(FindXMLAttributeValue(root, "none"), "");
    EXPECT_EQ(FindXMLAttributeValue(FindXMLElement(root, "empty"), "name"), "");
    EXPECT_EQ(FindXMLAttributeValue(nullptr, "name"), "");
}

TEST_F(XMLHelpers, GetXMLWPTextJoinsParagraphs) {
    // X is skipped though it lies between matches, P counts as p, and the text inside b runs on
    // into " five".
    EXPECT_EQ(GetXMLWPText(root), "one\r\nthree\r\nfour five");
    EXPECT_EQ(GetXMLWPText(FindXMLElement(root, "empty")), "");
    EXPECT_EQ(GetXMLWPText(nullptr), "");
}

TEST(GetXMLWPText, KeepsBlankAndEmptyParagraphs) {
    rtl::TXMLDocument doc;
    ASSERT_TRUE(doc.LoadXML("<b><p>a</p><p></p><p>   </p><p>b</p></b>"));
    // Four paragraphs give three line breaks and none at the end.
    EXPECT_EQ(GetXMLWPText(doc.DocumentElement()), "a\r\n\r\n   \r\nb");
}

}  // namespace
