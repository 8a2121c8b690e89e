// The wire's code page against UTF-8.
#include "platform/net/CodePage.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace rtl {
namespace {

// Checks the conversion between UTF-8 and Windows-1252 in both directions. A table fixes the
// result for characters the code page has, lacks or leaves undefined, and a round trip covers the
// 256 byte values. Longer mixed text is then compared with the same bytes converted one at a time,
// so a shortcut for ASCII runs cannot change the result.
TEST(CodePage, Utf8ToWindows1252) {
    struct Case {
        const char* why;
        std::string utf8;
        std::string want;
    };
    const Case cases[] = {
        {"ASCII", "ABC ^;~|", "ABC ^;~|"},
        {"Latin-1 range", "\xc3\xa9\xc3\xbf\xc2\xa0", "\xe9\xff\xa0"},
        {"the 0x80 block", "\xe2\x82\xac\xe2\x80\x94\xc5\xb8", "\x80\x97\x9f"},
        {"outside the code page", "\xe4\xb8\xad\xf0\x9f\x98\x80", "??"},
        {"undefined byte kept as its control character", "\xc2\x81", "\x81"},
        {"invalid UTF-8 bytes",
         "a\xff"
         "b\xc3",
         "a?b?"},
        {"overlong form", "\xc0\xaf", "??"},
        {"nul", std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const Case& c : cases) EXPECT_EQ(Utf8ToWindows1252(c.utf8), c.want) << c.why;
}

TEST(CodePage, EveryByteSurvivesTheWayBack) {
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    std::string utf8 = Windows1252ToUtf8(all);
    EXPECT_EQ(Utf8ToWindows1252(utf8), all);
    EXPECT_EQ(Windows1252ToUtf8("\x80"), "\xe2\x82\xac");
    EXPECT_EQ(Windows1252ToUtf8("caf\xe9"), "caf\xc3\xa9");
}

// Each byte on its own, as the code page defines it: the reference for the bulk conversion.
std::string ByteByByte(std::string_view bytes) {
    std::string out;
    for (char c : bytes) out += Windows1252ToUtf8(std::string_view(&c, 1));
    return out;
}

TEST(CodePage, RunsOfAsciiAndHighBytesConvertAsSingleBytesDo) {
    // high bytes before, inside and after the eight-byte steps the ASCII runs are taken in
    for (size_t at = 0; at < 20; ++at) {
        // The four bytes grow differently in UTF-8: 0x80 becomes three bytes, the others two.
        for (char high : {'\x80', '\x9d', '\xa0', '\xff'}) {
            std::string bytes(20, 'a');
            bytes[at] = high;
            bytes += "\x93\x94tail";
            EXPECT_EQ(Windows1252ToUtf8(bytes), ByteByByte(bytes)) << at;
            std::string appended = "kept";
            AppendWindows1252AsUtf8(appended, bytes);
            EXPECT_EQ(appended, "kept" + ByteByByte(bytes)) << at;
            EXPECT_FALSE(IsAscii(bytes));
            // The prefix stops just before the high byte; at 0 it is empty, which counts as ASCII.
            EXPECT_TRUE(IsAscii(std::string_view(bytes).substr(0, at)));
        }
    }
    EXPECT_TRUE(IsAscii(""));
    EXPECT_EQ(Windows1252ToUtf8(std::string(100000, 'x')), std::string(100000, 'x'));
}

}  // namespace
}  // namespace rtl
