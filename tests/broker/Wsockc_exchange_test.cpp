// The exchange fed from memory: the reply reader, incomplete reads, the server's error mark and
// the codes of failures, without a socket.
#include "broker/Wsockc.h"

#include <gtest/gtest.h>

#include <cstring>
#include <span>

#include "platform/net/Winsock.h"

namespace zelt {
namespace {

using namespace std::string_literals;

std::string Reply(const std::string& text, const std::string& security = "",
                  const std::string& application = "") {
    return std::string(1, char(security.size())) + security +
           std::string(1, char(application.size())) + application + text + "\x04";
}

TEST(TReplyReader, ReadsTheSameReplyHoweverItIsCut) {
    const std::string reply = Reply("1\r\n1\r\n", "SEC", "APP");
    // every place one cut can go, and one byte at a time
    for (size_t cut = 0; cut <= reply.size(); ++cut) {
        TReplyReader reader;
        size_t used = reader.Feed(std::string_view(reply).substr(0, cut));
        used += reader.Feed(std::string_view(reply).substr(cut));
        ASSERT_TRUE(reader.Done()) << "cut at " << cut;
        EXPECT_EQ(used, reply.size());
        EXPECT_EQ(reader.SecuritySegment(), "SEC");
        EXPECT_EQ(reader.ApplicationSegment(), "APP");
        EXPECT_EQ(reader.Text(), "1\r\n1\r\n");
    }
    TReplyReader bytewise;
    for (char c : reply) bytewise.Feed(std::string_view(&c, 1));
    EXPECT_TRUE(bytewise.Done());
    EXPECT_EQ(bytewise.Text(), "1\r\n1\r\n");
}

TEST(TReplyReader, ALongTextReadsTheSameInEveryPieceSize) {
    // longer than the reader's blocks, with characters of the code page's upper half here and
    // there, so that blocks fill, end mid-receive and come back for the next reply
    std::string text;
    for (int i = 0; text.size() < 700 * 1024; ++i)
        text += i % 97 == 0 ? "caf\xe9 \x80\r\n" : "line " + std::to_string(i) + "\r\n";
    const std::string reply = Reply(text, "S", "");
    for (size_t piece : {size_t{1} << 20, size_t{32767}, size_t{4093}}) {
        TReplyReader reader;
        for (size_t at = 0; at < reply.size(); at += piece)
            reader.Feed(std::string_view(reply).substr(at, piece));
        ASSERT_TRUE(reader.Done()) << piece;
        EXPECT_EQ(reader.Text(), text) << piece;
        EXPECT_EQ(reader.TakeUtf8Text(), FromWire(text)) << piece;
        EXPECT_EQ(reader.Text(), "") << "the text was handed over";
    }
    const std::string ascii(600 * 1024, 'a');
    TReplyReader whole;
    whole.Feed(Reply(ascii));
    EXPECT_EQ(whole.TakeUtf8Text(), ascii);
}

// Received in place as the socket layer does: room asked for, then the count received.
std::string ReceiveInPlace(const std::string& Wire, size_t Piece) {
    TReplyReader reader;
    size_t at = 0;
    while (!reader.Done() && at < Wire.size()) {
        if (reader.Stage() != TReplyReader::TStage::Text) {
            at += reader.Feed(std::string_view(Wire).substr(at, 1));
            continue;
        }
        std::span<char> room = reader.TextRoom(Piece);
        const size_t count = std::min(room.size(), Wire.size() - at);
        std::memcpy(room.data(), Wire.data() + at, count);
        at += count;
        reader.TextReceived(count);
    }
    EXPECT_TRUE(reader.Done());
    return reader.TakeUtf8Text();
}

TEST(TReplyReader, TextReceivedInPlaceIsHandedOnWithoutTheRoomOfALongerReply) {
    // a long reply, then a shorter one, a short one and a non-ASCII one, each received in place:
    // each reads as sent, the room after the end mark is cut off, and a reply after a longer one
    // does not keep that one's room
    const std::string longText(3 << 20, 'x');
    std::string mixed(200 * 1024, 'y');
    mixed[1000] = '\xe9';
    struct Case {
        std::string text;
        size_t piece;
    } cases[] = {{longText, 32767}, {std::string(300 * 1024, 'z'), 32767}, {"short", 32767},
                 {mixed, 4093}, {longText, 1 << 20}};
    for (const Case& c : cases) {
        const std::string got = ReceiveInPlace(Reply(c.text, "S", "") + "after", c.piece);
        ASSERT_EQ(got.size(), FromWire(c.text).size());
        EXPECT_EQ(got, FromWire(c.text));
        EXPECT_LE(got.capacity(), 2 * got.size() + 2 * size_t{1 << 20}) << c.text.size();
    }
}

TEST(TReplyReader, TheEndMarkAndAnUpperHalfByteCountWhereverTheyLie) {
    // the reader looks at the bytes in blocks with a tail: the mark at every place of two
    // blocks, with a byte of the code page's upper half just before it, just after it (past the
    // text, so it must not matter) or nowhere
    for (size_t mark = 0; mark < 140; ++mark) {
        for (int high : {-1, 0, 1}) {
            std::string bytes(160, 'a');
            bytes[mark] = '\x04';
            if (high < 0 && mark > 0) bytes[mark - 1] = '\xe9';
            if (high > 0) bytes[mark + 1] = '\xe9';
            TReplyReader reader;
            EXPECT_EQ(reader.Feed(std::string(2, '\0') + bytes), 2 + mark + 1) << mark;
            ASSERT_TRUE(reader.Done()) << mark;
            const std::string text = bytes.substr(0, mark);
            EXPECT_EQ(reader.TakeUtf8Text(), FromWire(text)) << "mark at " << mark << ", " << high;
        }
    }
}

TEST(TReplyReader, StopsAtTheEndMarkAndLeavesWhatFollows) {
    TReplyReader reader;
    std::string bytes = Reply("first") + "extra";
    EXPECT_EQ(reader.Feed(bytes), bytes.size() - 5);
    EXPECT_EQ(reader.Text(), "first");
    EXPECT_EQ(reader.Feed("more"), 0u);
}

TEST(TReplyReader, EmptyReplyAndSegmentsHoldingTheEndMark) {
    TReplyReader empty;
    empty.Feed("\0\0\x04"s);
    EXPECT_TRUE(empty.Done());
    EXPECT_EQ(empty.Text(), "");

    TReplyReader marked;  // a segment is counted, so an end mark inside it ends nothing
    marked.Feed("\x02\x04\x04\x00text\x04"s);
    EXPECT_TRUE(marked.Done());
    EXPECT_EQ(marked.SecuritySegment(), "\x04\x04");
    EXPECT_EQ(marked.Text(), "text");
}

class MemoryExchange : public testing::Test {
protected:
    TJQWWinsock FSocketLayer;
    rtl::TMemoryTransport FTransport;
    void SetUp() override { FSocketLayer.HookTimeOut = 30; }
    void ExpectError(const std::string& action, int code) {
        try {
            FSocketLayer.NetCall(FTransport, "MSG");
            ADD_FAILURE() << "no error; wanted " << action;
        } catch (const EBrokerError& error) {
            EXPECT_EQ(error.Action(), action);
            EXPECT_EQ(error.Code(), code);
            EXPECT_EQ(error.Mnemonic(), BrokerErrorMnemonic(code));
            EXPECT_EQ(error.Message(), "Error encountered.\r\nFunction was: " + action +
                                           "\r\nError was: " + BrokerErrorMnemonic(code));
        }
    }
};

TEST_F(MemoryExchange, ReplyTextAndSegmentsComeBackInUtf8) {
    FTransport.AddInput(Reply("caf\xe9\r\n", "s\xe9", "a"));
    EXPECT_EQ(FSocketLayer.NetCall(FTransport, "MSG"), "caf\xc3\xa9\r\n");
    EXPECT_EQ(FSocketLayer.SecuritySegment, "s\xc3\xa9");
    EXPECT_EQ(FSocketLayer.ApplicationSegment, "a");
    EXPECT_EQ(FTransport.Sent(), "MSG");
}

// After a long reply the next text goes into one string made for that length: replies as long,
// longer than its room, much shorter, with upper-half bytes, and a late reply after a time-out
// each read as sent, and the caller's string holds no room of a longer reply.
TEST_F(MemoryExchange, RepliesAfterALongOneReadAsSent) {
    const size_t mb = size_t{1} << 20;
    std::string upper(3 * mb, 'u');
    upper[5] = '\xe9';
    upper[upper.size() - 2] = '\x80';
    const std::string texts[] = {std::string(3 * mb, 'a'), std::string(3 * mb, 'b'),
                                 std::string(7 * mb, 'c'), "short\r\nreply", std::string(4 * mb, 'd'),
                                 upper, std::string(3 * mb, 'e'), std::string(mb, 'f')};
    for (const std::string& text : texts) {
        rtl::TMemoryTransport transport;
        const std::string wire = Reply(text, "S", "");
        for (size_t at = 0; at < wire.size(); at += 100000) transport.AddInput(wire.substr(at, 100000));
        const std::string got = FSocketLayer.NetCall(transport, "MSG");
        ASSERT_EQ(got.size(), FromWire(text).size());
        EXPECT_TRUE(got == FromWire(text)) << "a reply of " << text.size() << " bytes";
        EXPECT_EQ(FSocketLayer.SecuritySegment, "S");
        EXPECT_LE(got.capacity(), 2 * got.size() + 2 * mb) << text.size();
    }
}

TEST_F(MemoryExchange, IncompleteReadsAreSentAgainUpToFourTimes) {
    struct Case {
        int incompleteReads;
        bool succeeds;
    };
    for (Case c : {Case{1, true}, Case{3, true}, Case{4, false}}) {
        rtl::TMemoryTransport transport;
        for (int i = 0; i < c.incompleteReads; ++i) transport.AddInput(Reply("", "", "U411"));
        transport.AddInput(Reply("done"));
        if (c.succeeds) {
            EXPECT_EQ(FSocketLayer.NetCall(transport, "MSG"), "done");
            std::string sentEachTime;
            for (int i = 0; i <= c.incompleteReads; ++i) sentEachTime += "MSG";
            EXPECT_EQ(transport.Sent(), sentEachTime) << c.incompleteReads;
        } else {
            try {
                FSocketLayer.NetCall(transport, "MSG");
                ADD_FAILURE() << "four incomplete reads were accepted";
            } catch (const EBrokerError& error) {
                EXPECT_EQ(error.Code(), 20008);
                EXPECT_EQ(error.Action(), "Repeated Incomplete Reads on the server");
                EXPECT_EQ(error.Mnemonic(), "Server unable to read input data correctly.");
            }
            EXPECT_EQ(transport.Sent(), "MSGMSGMSGMSG");
        }
    }
}

TEST_F(MemoryExchange, ServerErrorMarkRaises20002WithTheServerText) {
    FTransport.AddInput(
        Reply("\x18"
              "M  ERROR=UNDEF^RTN, r\xe9sum\xe9"));
    ExpectError("M  ERROR=UNDEF^RTN, r\xc3\xa9sum\xc3\xa9", 20002);
}

TEST_F(MemoryExchange, ReplyCutShortIsALostConnection) {
    FTransport.AddInput("\0\0partial"s);
    ExpectError("connection lost", rtl::WSAECONNRESET);
}

TEST_F(MemoryExchange, ServerThatNeverAnswersIsATimeOutAndOwesTheReply) {
    FTransport.HangAtEnd = true;
    ExpectError("recv", rtl::WSAETIMEDOUT);
    EXPECT_TRUE(FSocketLayer.xFlush);
}

TEST_F(MemoryExchange, LimitOfZeroIsACancelledCall) {
    FSocketLayer.HookTimeOut = 0;  // 0.05 s, reported as a cancelled call
    FTransport.HangAtEnd = true;
    ExpectError("recv", rtl::WSAEINTR);
    EXPECT_TRUE(FSocketLayer.xFlush);
}

TEST_F(MemoryExchange, LateReplyIsReadBeforeTheNextCall) {
    FTransport.HangAtEnd = true;
    ExpectError("recv", rtl::WSAETIMEDOUT);
    FTransport.AddInput(Reply("late"));
    FTransport.AddInput(Reply("mine"));
    EXPECT_EQ(FSocketLayer.NetCall(FTransport, "MSG"), "mine");
    EXPECT_FALSE(FSocketLayer.xFlush);
}

TEST_F(MemoryExchange, ALongReplyCutByTheTimeLimitIsReadOnBeforeTheNextCall) {
    const int socket = 4242;  // names the connection the reply is owed on; never used as one
    std::string late(300 * 1024, 'l');
    late[1000] = '\xe9';
    const std::string mine = std::string(400 * 1024, 'm') + "\xe9";
    const std::string lateWire = Reply(late);
    FTransport.HangAtEnd = true;
    FTransport.AddInput(lateWire.substr(0, 200 * 1024));
    try {
        FSocketLayer.NetCall(FTransport, "MSG", socket);
        ADD_FAILURE() << "the cut reply was taken";
    } catch (const EBrokerError& error) {
        EXPECT_EQ(error.Code(), rtl::WSAETIMEDOUT);
    }
    EXPECT_TRUE(FSocketLayer.xFlush);
    FTransport.AddInput(lateWire.substr(200 * 1024));
    FTransport.AddInput(Reply(mine));
    EXPECT_EQ(FSocketLayer.NetCall(FTransport, "MSG", socket), FromWire(mine));
    EXPECT_FALSE(FSocketLayer.xFlush);
    EXPECT_EQ(FTransport.Sent(), "MSGMSG");
}

TEST_F(MemoryExchange, LateReplyThatNeverEndsDropsTheConnection) {
    FTransport.HangAtEnd = true;
    ExpectError("recv", rtl::WSAETIMEDOUT);
    FTransport.AddInput("\0\0still work"s);
    ExpectError("connection lost", rtl::WSAECONNABORTED);
    EXPECT_EQ(FTransport.Sent(), "MSG");  // nothing more went out on a connection out of step
}

}  // namespace
}  // namespace zelt
