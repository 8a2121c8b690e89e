// Replies on the wire: segments, text, end mark, the server's error mark.
#include "devserver/server/ReplyWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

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

// What the stream hands out, put together, with the sizes of the pieces.
std::string Streamed(const ReplyStream& stream, size_t slice, std::vector<size_t>* pieces = nullptr) {
    std::string out;
    EXPECT_TRUE(stream.Send(
        [&](std::string_view bytes) {
            out += bytes;
            if (pieces) pieces->push_back(bytes.size());
            return true;
        },
        slice));
    return out;
}

TEST(ReplyWriter, AStreamedReplyIsTheFramedReplyInPieces) {
    // characters of two and three bytes, and bytes that are not UTF-8, wherever a piece may end
    const std::string text = "ab\xc3\xa9" "c\xe2\x82\xac" "d\xff\xe2\x82" "e\x80\x80\x80\x80" "f\xc3";
    const Reply replies[] = {
        Reply::Text(text),
        Reply::Text(text + text + "\r\n" + text),
        Reply::Error(std::string("bad\x04") + text),
        Reply::Text(std::string("x\x04y")),  // refused: the end mark
        Reply::Text(""),
        Reply::Lines({"1", "2"}),
    };
    for (const Reply& reply : replies) {
        const std::string whole = WireReply(reply, "sec", "app");
        ReplyStream stream(reply, "sec", "app");
        EXPECT_EQ(stream.Size(), whole.size()) << reply.Body;
        for (size_t slice = 1; slice <= text.size() + 2; ++slice)
            EXPECT_EQ(Streamed(stream, slice), whole) << reply.Body << " in pieces of " << slice;
    }
    const std::string big(200 * 1024, 'z');
    std::vector<size_t> pieces;
    Reply reply = Reply::Text(big);
    EXPECT_EQ(Streamed(ReplyStream(reply), 64 * 1024, &pieces), WireReply(reply));
    EXPECT_GT(pieces.size(), 3u) << "a long reply goes out in pieces";
    EXPECT_LE(*std::max_element(pieces.begin(), pieces.end()), 64u * 1024 + 3);
}

TEST(ReplyWriter, AStreamStopsWhenTheSendFails) {
    Reply reply = Reply::Text(std::string(300 * 1024, 'z'));
    ReplyStream stream(reply);
    int sends = 0;
    EXPECT_FALSE(stream.Send([&](std::string_view) { return ++sends < 2; }, 64 * 1024));
    EXPECT_EQ(sends, 2);
    EXPECT_THROW(ReplyStream(reply, std::string(256, 's')), std::invalid_argument);
}

TEST(ReplyWriter, TheTextIsLookedAtWholeWhereverTheMarkOrAHighByteLies) {
    // the look goes in blocks with a tail: a byte at every place of both must count
    const std::string plain(131, 'a');
    for (size_t at = 0; at < plain.size(); ++at) {
        std::string marked = plain;
        marked[at] = '\x04';
        std::string wire = WireReply(Reply::Text(marked));
        EXPECT_EQ(wire.substr(0, 3), std::string("\0\0\x18", 3)) << "the mark at " << at;

        // a character outside ASCII there converts; the rest goes as it is
        std::string accented = plain.substr(0, at) + "\xc3\xa9" + plain.substr(at + 1);
        std::string want = std::string("\0\0", 2) + plain.substr(0, at) + "\xe9" +
                           plain.substr(at + 1) + "\x04";
        EXPECT_EQ(WireReply(Reply::Text(accented)), want) << "the accent at " << at;
    }
}

// What a gathering stream hands out, put together, with the number of pieces of every call.
std::string Gathered(const ReplyStream& stream, size_t slice, std::vector<size_t>* calls = nullptr) {
    std::string out;
    EXPECT_TRUE(stream.SendGathered(
        [&](std::span<const std::string_view> pieces) {
            for (std::string_view piece : pieces) out += piece;
            if (calls) calls->push_back(pieces.size());
            return true;
        },
        slice));
    return out;
}

TEST(ReplyWriter, AGatheredReplyIsTheFramedReplyAndAPlainTextGoesInOneCall) {
    const std::string text = "ab\xc3\xa9" "c\xe2\x82\xac" "d\xff";
    const Reply replies[] = {
        Reply::Text(text),  Reply::Error("bad"),        Reply::Text(std::string("x\x04y")),
        Reply::Text(""),    Reply::Lines({"1", "2"}),   Reply::Text(std::string(300 * 1024, 'z')),
    };
    for (const Reply& reply : replies) {
        const std::string whole = WireReply(reply, "sec", "app");
        for (size_t slice : {size_t{1}, size_t{5}, size_t{64 * 1024}})
            EXPECT_EQ(Gathered(ReplyStream(reply, "sec", "app"), slice), whole)
                << reply.Body.substr(0, 20) << " in pieces of " << slice;
    }
    // a text that needs no conversion goes out from where it lies, in one write
    Reply plain = Reply::Text(std::string(300 * 1024, 'z'));
    std::vector<size_t> calls;
    Gathered(ReplyStream(plain, "s"), 64 * 1024, &calls);
    EXPECT_EQ(calls, std::vector<size_t>{3});

    // a failed call stops the stream
    Reply converted = Reply::Text(std::string(300 * 1024, 'z') + "\xc3\xa9");
    int sends = 0;
    EXPECT_FALSE(ReplyStream(converted).SendGathered(
        [&](std::span<const std::string_view>) { return ++sends < 2; }, 64 * 1024));
    EXPECT_EQ(sends, 2);
    EXPECT_FALSE(ReplyStream(plain).SendGathered([](std::span<const std::string_view>) {
        return false;
    }));
}

}  // namespace
}  // namespace devserver
