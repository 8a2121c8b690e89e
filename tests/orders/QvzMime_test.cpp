// Base64 as the signed data uses it: the standard alphabet with padding, and a decoder that skips
// what is not in the alphabet and gives what the characters it took make.
#include <gtest/gtest.h>

#include "orders/QvzMime.h"

namespace zelt {
namespace {

TEST(QvzMime, EncodesWithPaddingAndNoLineBreaks) {
    struct TCase {
        std::string Bytes;
        const char* Want;
    };
    const TCase cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foobar", "Zm9vYmFy"},
        {std::string("\xFF\xFE\x00", 3), "//4A"},
        {std::string(100, 'x'), nullptr},   // no line breaks however long
    };
    for (const TCase& c : cases) {
        const std::string encoded = MimeEncodeString(c.Bytes);
        EXPECT_EQ(encoded.size(), MimeEncodedSize(c.Bytes.size())) << c.Bytes;
        if (c.Want) EXPECT_EQ(encoded, c.Want);
        else EXPECT_EQ(encoded.find_first_of("\r\n"), std::string::npos);
        EXPECT_EQ(MimeDecodeString(encoded), c.Bytes);
    }
}

TEST(QvzMime, DecodingSkipsWhatIsNotInTheAlphabet) {
    struct TCase {
        const char* Text;
        std::string Want;
    };
    const TCase cases[] = {
        {"Zm9v YmFy", "foobar"},
        {"Zm9v\r\nYmFy", "foobar"},
        {"Zm9vYmFy====", "foobar"},
        {"Zm9vYmE", "fooba"},   // three characters left: two bytes
        {"Zm9vYm", "foob"},     // two: one byte
        {"Zm9vY", "foo"},       // one: none
        {"*&%", ""},
    };
    for (const TCase& c : cases) EXPECT_EQ(MimeDecodeString(c.Text), c.Want) << c.Text;
}

TEST(QvzMime, SizesAreTheUpperBounds) {
    EXPECT_EQ(MimeEncodedSize(0), 0u);
    EXPECT_EQ(MimeEncodedSize(1), 4u);
    EXPECT_EQ(MimeEncodedSize(32), 44u);
    EXPECT_EQ(MimeDecodedSize(4), 3u);
    EXPECT_EQ(MimeDecodedSize(5), 6u);
}

TEST(QvzMime, PartialDecodingCarriesTheGroupAcrossCalls) {
    const std::string text = "Zm9vYmFyYg";   // "foobarb"
    std::string out(16, '\0');
    std::uint32_t buffer = 0, space = 4;
    size_t written = 0;
    for (char c : text) written += MimeDecodePartial(&c, 1, out.data() + written, buffer, space);
    written += MimeDecodePartialEnd(out.data() + written, buffer, space);
    out.resize(written);
    EXPECT_EQ(out, "foobarb");
}

}  // namespace
}  // namespace zelt
