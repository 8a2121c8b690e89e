// Text between the host's UTF-8 and the wire's Windows-1252.
#include "devserver/server/CodePage.h"

#include <gtest/gtest.h>

namespace devserver {
namespace {

// One row of a conversion table. The round-trip test reads it in both directions; the
// question-mark test only from utf8 to wire, since a replaced character cannot be recovered.
struct CodeCase {
    const char* what;
    std::string utf8;
    std::string wire;
};

TEST(CodePage, WireLengthIsTheLengthOfTheConvertedText) {
    // The third text puts multi-byte characters after runs of forty ASCII bytes, so 85 bytes of
    // UTF-8 become 82 on the wire. The last gives its length because a plain literal would end at
    // the first NUL.
    const std::string texts[] = {
        "", "plain ASCII longer than the thirty-two bytes a step takes",
        std::string(40, 'a') + "\xc3\xa9" + std::string(40, 'b') + "\xe2\x82\xac",
        "\xf0\x9f\x98\x80 four bytes", "cut \xe2\x82", "\xff\xfe bad", "\xc0\xaf overlong",
        "\x80\x80 stray", std::string("nul\0inside", 11),
    };
    for (const std::string& text : texts) {
        EXPECT_EQ(WireLength(text), ToWire(text).size()) << text;
        // Starting from a non-empty string shows that AppendToWire adds to its target instead of
        // replacing it.
        std::string out = "kept";
        AppendToWire(out, text);
        EXPECT_EQ(out, "kept" + ToWire(text)) << text;
    }
}

TEST(CodePage, ConvertsBothWays) {
    // Some literals are split, as in "\x80" "5", because a hex escape would otherwise take the
    // following hex digit into itself.
    const CodeCase cases[] = {
        {"ASCII", "PATIENT,ONE^123", "PATIENT,ONE^123"},
        {"Latin-1 letter", "caf\xc3\xa9", "caf\xe9"},
        {"euro sign", "\xe2\x82\xac" "5", "\x80" "5"},
        {"curly quotes", "\xe2\x80\x98x\xe2\x80\x99", "\x91x\x92"},
        {"dash and ellipsis", "a\xe2\x80\x93" "b\xe2\x80\xa6", "a\x96" "b\x85"},
        {"control bytes pass", std::string("\x01\x04\x18", 3), std::string("\x01\x04\x18", 3)},
        {"NUL passes", std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const CodeCase& c : cases) {
        EXPECT_EQ(ToWire(c.utf8), c.wire) << c.what;
        EXPECT_EQ(FromWire(c.wire), c.utf8) << c.what;
    }
}

TEST(CodePage, CharactersOutsideTheCodePageBecomeQuestionMarks) {
    // A well-formed character gives one question mark whatever its length, so the four-byte emoji
    // gives one. Malformed input gives one for each byte here: two for the overlong slash, three
    // for the surrogate.
    const CodeCase cases[] = {
        {"Greek", "\xce\xb1\xce\xb2", "??"},
        {"CJK", "\xe4\xb8\xad", "?"},
        {"emoji", "\xf0\x9f\x98\x80", "?"},
        {"lone continuation byte", "a\x80" "b", "a?b"},
        {"cut sequence", "a\xc3", "a?"},
        {"overlong slash", "\xc0\xaf", "??"},
        {"surrogate", "\xed\xa0\x80", "???"},
    };
    for (const CodeCase& c : cases) EXPECT_EQ(ToWire(c.utf8), c.wire) << c.what;
}

TEST(CodePage, EveryWireByteComesBackUnchanged) {
    std::string all;
    // The counter is an int because a char could not reach 256 to end the loop. Starting from the
    // wire side also covers bytes to which Windows-1252 assigns no character; these must survive
    // as well.
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    EXPECT_EQ(ToWire(FromWire(all)), all);
}

}  // namespace
}  // namespace devserver
