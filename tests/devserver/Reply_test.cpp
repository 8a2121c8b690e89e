// Replies on the wire: segments, text, end mark, the server's error mark.
#include "devserver/server/ReplyWriter.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace devserver {
namespace {

struct WireCase {
    const char* what;
    Reply reply;
    std::string security;
    std::string application;
    std::string want;
};

TEST(ReplyWriter, FramesEveryKindOfReply) {
    const WireCase cases[] = {
        {"the worked example", Reply::Lines({"1", "1"}), "", "", std::string("\0\0" "1\r\n1\r\n\x04", 9)},
        {"single value", Reply::Text("accept"), "", "", std::string("\0\0" "accept\x04", 9)},
        {"empty", Reply::Text(""), "", "", std::string("\0\0\x04", 3)},
        {"no lines", Reply::Lines({}), "", "", std::string("\0\0\x04", 3)},
        {"empty lines keep their place", Reply::Lines({"", "b", ""}), "", "",
         std::string("\0\0\r\nb\r\n\r\n\x04", 10)},
        {"error", Reply::Error("bad"), "", "", std::string("\0\0\x18" "bad\x04", 7)},
        {"security segment", Reply::Text("x"), "no", "", std::string("\x02no\0x\x04", 6)},
        {"incomplete read", Reply::Text(""), "", "U411", std::string("\0\x04U411\x04", 7)},
        {"UTF-8 goes out in the code page", Reply::Text("\xe2\x82\xac"), "", "",
         std::string("\0\0\x80\x04", 4)},
        {"end mark in an error text", Reply::Error("a\x04" "b"), "", "",
         std::string("\0\0\x18" "a?b\x04", 7)},
    };
    for (const WireCase& c : cases)
        EXPECT_EQ(WireReply(c.reply, c.security, c.application), c.want) << c.what;
}

TEST(ReplyWriter, ATextHoldingTheEndMarkIsAnsweredWithAnError) {
    std::string wire = WireReply(Reply::Lines({"one", std::string("t\x04wo")}));
    ASSERT_GE(wire.size(), 4u);
    EXPECT_EQ(wire.substr(0, 3), std::string("\0\0\x18", 3));
    // exactly one end mark, at the end: the next reply stays in step
    EXPECT_EQ(wire.find('\x04'), wire.size() - 1);
}

TEST(ReplyWriter, SegmentsAreHeldToOneLengthByte) {
    EXPECT_EQ(EncodeReply(std::string(255, 's'), "", "").size(), 258u);
    EXPECT_THROW(EncodeReply(std::string(256, 's'), "", ""), std::invalid_argument);
    EXPECT_THROW(EncodeReply("", std::string(256, 'a'), ""), std::invalid_argument);
}

}  // namespace
}  // namespace devserver
