// The host's parser on exact bytes of both framings, malformed frames included.
#include "devserver/server/Wire.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace devserver {
namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// "\x01" "0" style: C hex escapes are greedy, so every escape ends its literal.
const std::string WorkedExample =
    "[JQW]11302\x01" "0\x16" "JQW ARE RPCS AVAILABLE50001Lf20011007QBWU DTt0012013QBWU USERINFOf\x04";

// ReadMessage gives an empty optional when the stream ends before a message begins; that becomes
// an exception here, so tests can use the message without checking. A ProtocolError passes through
// and fails the test.
Message Parse(const std::string& bytes, ParseLimits limits = {}) {
    StringSource source(bytes);
    std::optional<Message> message = ReadMessage(source, limits);
    if (!message) throw std::logic_error("no message");
    return *message;
}

// Gives the text of the ProtocolError the bytes cause. When none is thrown the text is "(no
// error)", which contains none of the fragments the tests look for, so a frame wrongly accepted
// shows up as a failed search.
std::string ErrorOf(const std::string& bytes, ParseLimits limits = {}) {
    StringSource source(bytes);
    try {
        ReadMessage(source, limits);
    } catch (const ProtocolError& e) {
        return e.what();
    }
    return "(no error)";
}

// A call of the current form around a parameter text (which starts after the "5").
std::string CallWith(const std::string& params) {
    // After the first digit of 11302 come the message kind (1 for a call), the width of the counts
    // (3), a fixed 0 and the header mark 2. \x07 is the length of "ZZ ECHO", 5 opens the
    // parameters and \x04 ends the message. What stands before params takes 10 + 2 + 8 + 1 = 21
    // bytes, and the cuts and offsets in later tests rely on that.
    return std::string("[JQW]11302\x01" "0\x07" "ZZ ECHO5") + params + "\x04";
}

TEST(Wire, ReadsTheWorkedExampleCall) {
    // Guards the literal itself: an escape that swallowed the character after it would make the
    // text shorter than 80 bytes.
    ASSERT_EQ(WorkedExample.size(), 80u);
    Message m = Parse(WorkedExample);
    EXPECT_EQ(m.MessageForm, Form::Current);
    EXPECT_EQ(m.Kind, MessageKind::Call);
    EXPECT_EQ(m.Version, "0");
    EXPECT_EQ(m.Name, "JQW ARE RPCS AVAILABLE");
    ASSERT_EQ(m.Params.size(), 2u);
    EXPECT_EQ(m.Params[0].Type, ParamType::Literal);
    EXPECT_EQ(m.Params[0].Value, "L");
    EXPECT_EQ(m.Params[1].Type, ParamType::List);
    EXPECT_EQ(m.Params[1].List, (Pairs{{"1", "QBWU DT"}, {"2", "QBWU USERINFO"}}));
}

TEST(Wire, ReadsTheConnectExchangeAndTheDisconnect) {
    // The \n is no line break but the length byte 10 of "TCPConnect", as \x05 below is the length
    // of "#BYE#". The literals are turned into fields of the message, so Params stays empty.
    Message connect =
        Parse(std::string("[JQW]10304\nTCPConnect50009127.0.0.1f00010f0009ward-pc-7f\x04"));
    EXPECT_EQ(connect.Kind, MessageKind::Connect);
    EXPECT_EQ(connect.Address, "127.0.0.1");
    EXPECT_EQ(connect.Workstation, "ward-pc-7");
    EXPECT_TRUE(connect.Params.empty());

    Message bye = Parse(std::string("[JQW]10304\x05#BYE#\x04"));
    EXPECT_EQ(bye.Kind, MessageKind::Bye);
    EXPECT_EQ(bye.MessageForm, Form::Current);
}

struct ParamCase {
    const char* what;
    std::string params;
    std::vector<Param> want;
};

// Values are bounded by their counts, not by the marks: in "0005f\x04t^5f" the count 005 covers an
// f and a \x04, and just the last f closes the parameter. A lone "4f" means no parameters, but
// between two literals it keeps its place as an Empty one. A one-byte list value of \x01 stands
// for the empty text.
TEST(Wire, ReadsEveryParameterKind) {
    const std::string longValue(999, 'v');
    const ParamCase cases[] = {
        {"no parameters", "4f", {}},
        {"no parameter section", "", {}},
        {"empty literal", "0000f", {{ParamType::Literal, "", {}}}},
        {"reference", "1003abcf", {{ParamType::Reference, "abc", {}}}},
        {"list without pairs", "2000f", {{ParamType::List, "", {}}}},
        {"empty list value sent as code 1", "2001a001\x01" "f", {{ParamType::List, "", {{"a", ""}}}}},
        {"empty subscript", "2000001vf", {{ParamType::List, "", {{"", "v"}}}}},
        {"global", "3001a001bf", {{ParamType::Global, "", {{"a", "b"}}}}},
        {"stream", "5003abcf", {{ParamType::Stream, "abc", {}}}},
        {"empty between literals",
         "0001xf4f0001yf",
         {{ParamType::Literal, "x", {}}, {ParamType::Empty, "", {}}, {ParamType::Literal, "y", {}}}},
        {"999 characters", "0999" + longValue + "f", {{ParamType::Literal, longValue, {}}}},
        {"value holding the marks", "0005f\x04t^5f", {{ParamType::Literal, "f\x04t^5", {}}}},
    };
    for (const ParamCase& c : cases) {
        Message m = Parse(CallWith(c.params));
        // Must stop the test on a mismatch, since the loop below indexes both vectors by the
        // wanted size.
        ASSERT_EQ(m.Params.size(), c.want.size()) << c.what;
        for (size_t i = 0; i < c.want.size(); ++i) {
            EXPECT_EQ(m.Params[i].Type, c.want[i].Type) << c.what << " #" << i;
            EXPECT_EQ(m.Params[i].Value, c.want[i].Value) << c.what << " #" << i;
            EXPECT_EQ(m.Params[i].List, c.want[i].List) << c.what << " #" << i;
        }
    }
}

TEST(Wire, CountWidthOtherThanThreeIsHonoured) {
    // The 5 in 11502 makes the counts five digits wide, so after the type 0 the length is 00003.
    // Read three digits wide it would be 000, an empty literal, and the next byte would not be the
    // closing f.
    Message m = Parse(std::string("[JQW]11502\x01" "0\x01" "X5000003abcf\x04"));
    ASSERT_EQ(m.Params.size(), 1u);
    EXPECT_EQ(m.Params[0].Value, "abc");
}

// Hands out its bytes one call of Next() at a time, holding none: the parser then reads every
// message through its general road, never from bytes at hand.
class ByteByByte : public ByteSource {
public:
    explicit ByteByByte(std::string bytes) : FBytes(std::move(bytes)) {}
    std::optional<unsigned char> Next() override {
        if (FAt == FBytes.size()) return std::nullopt;
        return static_cast<unsigned char>(FBytes[FAt++]);
    }

private:
    std::string FBytes;
    size_t FAt = 0;
};

// A call that is wholly at hand is read straight from the held bytes; what it gives, and where it
// leaves the stream, must be what the byte-by-byte road gives.
TEST(Wire, ReadsTheSameWhetherTheCallIsAtHandOrComesByteByByte) {
    const std::string messages[] = {
        WorkedExample,
        CallWith(""),
        CallWith("4f"),
        CallWith("0000f"),
        CallWith("1003abcf5003abcf"),
        CallWith("2000f"),
        CallWith("2001a001\x01" "f"),
        CallWith("2000001vf3001a001bt002bb000f"),
        CallWith("0001xf4f0001yf"),
        CallWith("0999" + std::string(999, 'v') + "f"),
        CallWith("0005f\x04t^5f"),
        std::string("[JQW]11502\x01" "0\x01" "X5000003abcf\x04"),
        std::string("[JQW]11302\x00\x01" "X\x04", 14),  // no version, no parameters
    };
    // Follows every message in the streams below. A reader that took a byte too many or too few
    // would not find the prefix of this one.
    const std::string next = "[JQW]10304\x05#BYE#\x04";
    for (const std::string& message : messages) {
        SCOPED_TRACE(message);
        StringSource held(message + next);
        ByteByByte single(message + next);
        std::optional<Message> a = ReadMessage(held);
        std::optional<Message> b = ReadMessage(single);
        ASSERT_TRUE(a && b);
        EXPECT_EQ(a->Kind, MessageKind::Call);
        EXPECT_EQ(a->Kind, b->Kind);
        EXPECT_EQ(a->Version, b->Version);
        EXPECT_EQ(a->Name, b->Name);
        ASSERT_EQ(a->Params.size(), b->Params.size());
        for (size_t i = 0; i < a->Params.size(); ++i) {
            EXPECT_EQ(a->Params[i].Type, b->Params[i].Type) << "#" << i;
            EXPECT_EQ(a->Params[i].Value, b->Params[i].Value) << "#" << i;
            EXPECT_EQ(a->Params[i].List, b->Params[i].List) << "#" << i;
        }
        EXPECT_EQ(held.Position(), message.size()) << "not a byte past the message";
        EXPECT_EQ(ReadMessage(held)->Kind, MessageKind::Bye);
        EXPECT_EQ(ReadMessage(single)->Kind, MessageKind::Bye);
    }
}

TEST(Wire, ReadsTheCallbackForm) {
    // The five digits after {JQW} count everything behind them: 1 for |, 1 for the length byte
    // \x05, 5 for "1.108", 5 for 00031 and 31 for the text, together 43. Within the text each
    // piece is closed by a caret, the last one too.
    Message connect =
        Parse(std::string("{JQW}00043|\x05" "1.10800031TCPconnect^127.0.0.1^40000^ws1^"));
    EXPECT_EQ(connect.MessageForm, Form::Callback);
    EXPECT_EQ(connect.Kind, MessageKind::Connect);
    EXPECT_EQ(connect.Version, "1.108");
    EXPECT_EQ(connect.Address, "127.0.0.1");
    EXPECT_EQ(connect.CallbackPort, 40000);
    EXPECT_EQ(connect.Workstation, "ws1");

    // The list's entries come after the call proper: 42 covers the header, the inner length, the
    // flag, the name and the parameters, while the pairs and their closing 000 lie beyond it but
    // inside the 69. Among the parameters 0032.x just holds the place of the list, and the flag 1
    // before the name announces that entries follow.
    Message call = Parse(std::string(
        "{JQW}00069|\x01" "000042007JQW;;;;000271ZZ ECHO^000130040abc0032.x0011001x0012001\x01" "000"));
    EXPECT_EQ(call.Kind, MessageKind::Call);
    EXPECT_EQ(call.Version, "0");
    EXPECT_EQ(call.Name, "ZZ ECHO");
    ASSERT_EQ(call.Params.size(), 2u);
    EXPECT_EQ(call.Params[0].Type, ParamType::Literal);
    EXPECT_EQ(call.Params[0].Value, "abc");
    EXPECT_EQ(call.Params[1].Type, ParamType::List);
    EXPECT_EQ(call.Params[1].List, (Pairs{{"1", "x"}, {"2", ""}}));

    // The disconnect has no | and no version: its 10 bytes are the length 00005 and the text.
    Message bye = Parse("{JQW}0001000005#BYE#");
    EXPECT_EQ(bye.Kind, MessageKind::Bye);
    EXPECT_EQ(bye.MessageForm, Form::Callback);
}

TEST(Wire, CallbackCallsWithoutParametersAndWithTwoLists) {
    // Without parameters the length after the caret is 00000 and the list flag is 0. The inner 14
    // bytes are 1 for the flag, 8 for "ZZ PING^" and 5 for that length.
    Message bare = Parse("{JQW}00037|\x01" "000029007JQW;;;;000140ZZ PING^00000");
    EXPECT_EQ(bare.Name, "ZZ PING");
    EXPECT_TRUE(bare.Params.empty());

    // two lists: each list's entries follow the call in order, each run ended by "000"
    Message lists = Parse(
        "{JQW}00077|\x01" "000047007JQW;;;;000321ZZ TWO^00019" "0032.x0040ref0032.x"
        "001a001b000" "001c001d000");
    // Runs are matched to lists, not to parameter positions: the literal in between takes no run,
    // so the second run goes to the third parameter.
    ASSERT_EQ(lists.Params.size(), 3u);
    EXPECT_EQ(lists.Params[0].List, (Pairs{{"a", "b"}}));
    EXPECT_EQ(lists.Params[1].Type, ParamType::Literal);
    EXPECT_EQ(lists.Params[1].Value, "ref");
    EXPECT_EQ(lists.Params[2].List, (Pairs{{"c", "d"}}));
}

struct BadCase {
    const char* what;
    std::string bytes;
    const char* fragment;   // part of the error text
};

// The parser stops at the first thing it can't accept, so a frame must be right up to the spot its
// row is about. When a callback row changes, its lengths must be counted anew: in the left-over
// row the size 40 is the 37 of the bare call plus 3 extra bytes. The row without a name passes its
// length, 17, because a plain literal would end at the zero byte.
TEST(Wire, MalformedFramesGiveAClearError) {
    // substr(0, 20) keeps the prefix, version and name of the call, so X stands where the 5 or the
    // closing \x04 is due. In "2001a001btf" the t promises a further pair, and so the f is read as
    // the first digit of a count.
    const BadCase cases[] = {
        {"not the protocol", "GET / HTTP/1.1\r\n", "unknown message prefix"},
        {"wrong prefix", "[JQX]11302", "unknown message prefix"},
        {"unknown kind", "[JQW]12302\x01" "0", "unknown message kind"},
        {"count width not a digit", "[JQW]11x02", "count width"},
        {"count width zero", "[JQW]11002", "count width"},
        {"fixed zero missing", "[JQW]11312", "expected '0'"},
        {"call with the command mark", "[JQW]11304\x05#BYE#\x04", "header mark must be '2'"},
        {"command with the call mark", "[JQW]10302\x01" "0\x05#BYE#\x04", "header mark must be '4'"},
        {"unknown command", "[JQW]10304\x05HELLO\x04", "unknown command"},
        {"connect with two parameters", "[JQW]10304\nTCPConnect50001af0001bf\x04",
         "three literal parameters"},
        {"call without a name", std::string("[JQW]11302\x01" "0\x00" "54f\x04", 17),
         "without a procedure name"},
        {"neither parameters nor end", CallWith("").substr(0, 20) + "X", "expected the parameters"},
        {"letter in a count", CallWith("00a1xf"), "expected a digit in the count"},
        {"literal not closed", CallWith("0001xg"), "expected 'f' after a parameter value"},
        {"empty not closed", CallWith("4x"), "after an empty parameter"},
        {"unknown type", CallWith("9001xf"), "unknown parameter type '9'"},
        {"bad list separator", CallWith("2001a001bx"), "expected 't' or 'f' after a list value"},
        {"list pair after t missing", CallWith("2001a001btf"), "expected a digit"},
        {"control byte as type", CallWith("\x07"), "unknown parameter type byte 0x07"},
        {"callback size past the data", "{JQW}00050|\x01" "0", "ends inside the message"},
        {"callback size not digits", "{JQW}0x043", "expected a digit in the count of the message size"},
        {"callback header not JQW", "{JQW}00037|\x01" "000029007ABC;;;;000140ZZ PING^00000",
         "does not begin with \"JQW;\""},
        {"callback list flag without a list", "{JQW}00037|\x01" "000029007JQW;;;;000141ZZ PING^00000",
         "list flag is '1'"},
        {"callback list without its flag",
         "{JQW}00043|\x01" "000032007JQW;;;;000170ZZ L^000060032.x000", "list flag is '0'"},
        {"callback name without caret", "{JQW}00037|\x01" "000029007JQW;;;;000140ZZ PING!00000",
         "no closing '^'"},
        {"callback unknown type", "{JQW}00041|\x01" "000033007JQW;;;;000180ZZ P^000070047abc",
         "unknown parameter type '7'"},
        {"callback bytes left over", "{JQW}00040|\x01" "000029007JQW;;;;000140ZZ PING^00000xyz",
         "3 bytes left over"},
        {"callback bad port", "{JQW}00043|\x05" "1.10800031TCPconnect^127.0.0.1^99999^ws1^",
         "is not a port number"},
        {"callback connect without port", "{JQW}00027|\x05" "1.10800015TCPconnect^1.2^",
         "needs an address, a port"},
    };
    for (const BadCase& c : cases) {
        std::string error = ErrorOf(c.bytes);
        EXPECT_NE(error.find(c.fragment), std::string::npos) << c.what << ": " << error;
    }
}

TEST(Wire, EveryCutOfAMessageIsAnErrorNeverACrash) {
    const std::string messages[] = {
        WorkedExample,
        "{JQW}00069|\x01" "000042007JQW;;;;000271ZZ ECHO^000130040abc0032.x0011001x0012001\x01" "000",
        std::string("[JQW]10304\nTCPConnect50009127.0.0.1f00010f0009ward-pc-7f\x04"),
    };
    for (const std::string& whole : messages) {
        // Starts at one byte, because a stream with no bytes is a normal end and not an error, as
        // the last lines check; the full length is left out since it is a whole message.
        for (size_t length = 1; length < whole.size(); ++length) {
            std::string error = ErrorOf(whole.substr(0, length));
            EXPECT_NE(error.find("ends inside"), std::string::npos)
                << "cut at " << length << ": " << error;
        }
    }
    StringSource nothing("");
    EXPECT_FALSE(ReadMessage(nothing).has_value());
}

TEST(Wire, ErrorsSayWhereTheyHappened) {
    StringSource source(CallWith("0001xg"));
    try {
        ReadMessage(source);
        FAIL() << "no error";
    } catch (const ProtocolError& e) {
        // prefix 10, version 2, name 8, "5", "0001x" 5: the 26th byte is the bad one
        EXPECT_EQ(e.Offset(), 26u);
        // The text and Offset() agree. Counted from zero, 10 + 2 + 8 + 1 + 5 = 26 bytes stand
        // before the g.
        EXPECT_NE(std::string(e.what()).find("at byte 26"), std::string::npos) << e.what();
    }
}

TEST(Wire, MessagesBeyondTheLimitAreRefusedBeforeTheyAreRead) {
    ParseLimits limits{.MaxMessageBytes = 64};
    // a count that points past the limit is refused at once, not read up to
    std::string big = CallWith("0999" + std::string(999, 'x') + "f");
    StringSource source(big);
    try {
        ReadMessage(source, limits);
        FAIL() << "no error";
    } catch (const ProtocolError& e) {
        EXPECT_NE(std::string(e.what()).find("limit of 64 bytes"), std::string::npos) << e.what();
        // The type and count of the long literal end after 25 bytes, so a position under 30 shows
        // that the 999 characters were not fetched first.
        EXPECT_LT(source.Position(), 30u);
    }
    // many small parameters that add up past the limit
    std::string many;
    // Twenty literals of 6 bytes make 120. Each is far below 64 alone, so the limit must be held
    // against the running total and not just against single counts.
    for (int i = 0; i < 20; ++i) many += "0001xf";
    EXPECT_NE(ErrorOf(CallWith(many), limits).find("exceeds the limit of 64 bytes"), std::string::npos);
    // the callback form's own size is held to the limit too
    EXPECT_NE(ErrorOf("{JQW}99999", limits).find("limit of 64 bytes"), std::string::npos);
    // a message just inside the limit passes
    EXPECT_EQ(Parse(CallWith("4f"), limits).Name, "ZZ ECHO");
}

TEST(Wire, ReadsMessagesOneAfterAnotherFromOneStream) {
    StringSource source(WorkedExample + "[JQW]10304\x05#BYE#\x04" + WorkedExample);
    EXPECT_EQ(ReadMessage(source)->Kind, MessageKind::Call);
    EXPECT_EQ(ReadMessage(source)->Kind, MessageKind::Bye);
    EXPECT_EQ(ReadMessage(source)->Name, "JQW ARE RPCS AVAILABLE");
    EXPECT_FALSE(ReadMessage(source).has_value());
}

}  // namespace
}  // namespace devserver
