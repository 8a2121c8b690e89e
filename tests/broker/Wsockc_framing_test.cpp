// The messages of both framings, byte for byte, and the packers' limits.
#include "broker/Wsockc.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "broker/EBrokerError.h"
#include "platform/rtl/Exceptions.h"

namespace zelt {
namespace {

using namespace std::string_literals;

std::string Byte(int code) {
    return std::string(1, static_cast<char>(code));
}

class Framing : public testing::Test {
protected:
    std::unique_ptr<TParams> FParams = rtl::CreateUnique<TParams>(nullptr);
    TJQWWinsock FSocketLayer;
    TParams& Params() { return *FParams; }
};

TEST_F(Framing, WorkedExampleIsEightyBytesFieldByField) {
    Params()[0].SetPType(TParamType::literal);
    Params()[0].SetValue("L");
    Params()[1].SetPType(TParamType::list);
    Params()[1].Mult().SetValue("1", "QBWU DT");
    Params()[1].Mult().SetValue("2", "QBWU USERINFO");

    std::string want = "[JQW]"s + "11" + "3" + "0" + "2" + Byte(1) + "0" + Byte(22) +
                       "JQW ARE RPCS AVAILABLE" + "5" + "0" + "001" + "L" + "f" + "2" + "001" +
                       "1" + "007" + "QBWU DT" + "t" + "001" + "2" + "013" + "QBWU USERINFO" + "f" +
                       Byte(4);
    std::string message = FSocketLayer.BuildPar("JQW ARE RPCS AVAILABLE", Params(), "0");
    EXPECT_EQ(message.size(), 80u);
    EXPECT_EQ(message, want);
}

TEST_F(Framing, CallWithoutParametersCarries54f) {
    EXPECT_EQ(FSocketLayer.BuildPar("JQW IM HERE", Params(), "1.106"),
              "[JQW]11302"s + Byte(5) + "1.106" + Byte(11) + "JQW IM HERE" + "54f" + Byte(4));
}

TEST_F(Framing, UndefinedParametersAreSkippedAndTheOthersKeepTheirOrder) {
    Params()[0].SetPType(TParamType::literal);
    Params()[0].SetValue("A");
    Params()[1];  // read only: stays undefined
    Params()[2].SetPType(TParamType::reference);
    Params()[2].SetValue("X");
    EXPECT_EQ(FSocketLayer.BuildPar("N", Params(), "0"),
              "[JQW]11302"s + Byte(1) + "0" + Byte(1) + "N" + "5" + "0001Af" + "1001Xf" + Byte(4));
}

// A call of plain text is framed by copying its bytes; what it gives must be what the packers
// give, at every length a count or a length byte can take, and beside text that is converted.
TEST_F(Framing, PlainTextCallsGoOutAsThePackersFrameThem) {
    struct TCase {
        const char* What;
        std::string Api, Version;
        std::vector<std::pair<TParamType, std::string>> Values;
    };
    const TCase cases[] = {
        {"one literal", "ZZ SMALL", "0", {{TParamType::literal, "x"}}},
        {"lengths across each digit", "ZZ", "1.108",
         {{TParamType::literal, ""}, {TParamType::reference, std::string(9, 'a')},
          {TParamType::literal, std::string(10, 'b')}, {TParamType::literal, std::string(99, 'c')},
          {TParamType::reference, std::string(100, 'd')}, {TParamType::literal, std::string(999, 'e')}}},
        {"longest name and version", std::string(255, 'N'), std::string(255, 'V'), {{TParamType::literal, "^;|"}}},
        {"no version", "ZZ", "", {{TParamType::literal, "1"}}},
        {"converted text after plain", "ZZ", "0", {{TParamType::literal, "a"}, {TParamType::literal, "caf\xC3\xA9"}}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        auto params = rtl::CreateUnique<TParams>(nullptr);
        std::string want = "[JQW]11302"s + SPack(ToWire(c.Version)) + SPack(ToWire(c.Api)) + "5";
        for (size_t i = 0; i < c.Values.size(); ++i) {
            (*params)[static_cast<int>(i)].SetPType(c.Values[i].first);
            (*params)[static_cast<int>(i)].SetValue(c.Values[i].second);
            want += (c.Values[i].first == TParamType::literal ? "0" : "1") + LPack(ToWire(c.Values[i].second), 3) + "f";
        }
        want += Byte(4);
        EXPECT_EQ(FSocketLayer.BuildPar(c.Api, *params, c.Version), want);
    }
}

TEST_F(Framing, OnlyUndefinedParametersCountAsNone) {
    Params()[3];
    EXPECT_NE(FSocketLayer.BuildPar("N", Params(), "0").find("54f"), std::string::npos);
}

TEST_F(Framing, EmptyListIsSentAs2000f) {
    Params()[0].SetPType(TParamType::list);
    EXPECT_EQ(FSocketLayer.BuildPar("N", Params(), "0"),
              "[JQW]11302"s + Byte(1) + "0" + Byte(1) + "N" + "5" + "2000f" + Byte(4));
}

TEST_F(Framing, EmptyListValueGoesOutAsCode1AndStaysSo) {
    Params()[0].SetPType(TParamType::list);
    Params()[0].Mult().SetValue("a", "");
    std::string message = FSocketLayer.BuildPar("N", Params(), "0");
    EXPECT_NE(message.find("5"
                           "2"
                           "001a"
                           "001\x01"
                           "f"),
              std::string::npos);
    EXPECT_EQ(Params()[0].Mult().Value("a"), "\x01");
}

TEST_F(Framing, LiteralOf999CharactersFitsAndOf1000IsRefused) {
    Params()[0].SetPType(TParamType::literal);
    Params()[0].SetValue(std::string(999, 'x'));
    EXPECT_NE(FSocketLayer.BuildPar("N", Params(), "0").find("0999" + std::string(999, 'x') + "f"),
              std::string::npos);
    Params()[0].SetValue(std::string(1000, 'x'));
    try {
        FSocketLayer.BuildPar("N", Params(), "0");
        FAIL() << "a 1000-character literal was framed";
    } catch (const rtl::Exception& error) {
        EXPECT_EQ(error.Message(),
                  "In generation of message to server, call to LPack where Length of string of 4 "
                  "chars exceeds number of chars for output length (3)");
    }
}

TEST_F(Framing, NameOf256CharactersIsRefused) {
    EXPECT_NO_THROW(FSocketLayer.BuildPar(std::string(255, 'N'), Params(), "0"));
    try {
        FSocketLayer.BuildPar(std::string(256, 'N'), Params(), "0");
        FAIL() << "a 256-character name was framed";
    } catch (const rtl::Exception& error) {
        EXPECT_EQ(error.Message(),
                  "In generation of message to server, call to SPack with Length of string of 256 "
                  "chars which exceeds max of 255 chars");
    }
}

TEST_F(Framing, GlobalEmptyAndStreamNeedTheBackwardsCompatibleFlagOff) {
    struct Case {
        TParamType type;
        const char* word;
        std::string sent;
    };
    const Case cases[] = {
        {TParamType::global, "global", "3001s001vf"},
        {TParamType::empty, "empty", "4f"},
        {TParamType::stream, "stream", "5002abf"},
    };
    for (const Case& c : cases) {
        Params().Clear();
        Params()[0].SetPType(c.type);
        Params()[0].SetValue("ab");
        if (c.type == TParamType::global) Params()[0].Mult().SetValue("s", "v");
        FSocketLayer.FIsBackwardsCompatible = true;
        try {
            FSocketLayer.BuildPar("N", Params(), "0");
            ADD_FAILURE() << c.word << " was framed";
        } catch (const EBrokerError& error) {
            EXPECT_EQ(error.Message(), std::string("Use of ") + c.word +
                                           " parameter type requires setting the TRPCBroker "
                                           "IsBackwardsCompatible property to FALSE");
        }
        FSocketLayer.FIsBackwardsCompatible = false;
        EXPECT_EQ(FSocketLayer.BuildPar("N", Params(), "0"),
                  "[JQW]11302"s + Byte(1) + "0" + Byte(1) + "N" + "5" + c.sent + Byte(4))
            << c.word;
    }
}

TEST_F(Framing, TextGoesOutInTheSingleByteCodePageWithByteCounts) {
    Params()[0].SetPType(TParamType::literal);
    Params()[0].SetValue(
        "caf\xc3\xa9 \xe2\x82\xac \xe4\xb8\xad");  // e-acute, euro sign, a CJK character
    std::string message = FSocketLayer.BuildPar("N", Params(), "0");
    EXPECT_NE(message.find("0"
                           "008"
                           "caf\xe9 \x80 ?"
                           "f"),
              std::string::npos);
}

TEST_F(Framing, LiteralCountsTheCodePageBytesNotTheUtf8Bytes) {
    std::string text;
    for (int i = 0; i < 999; ++i) text += "\xc3\xa9";  // 1998 bytes of UTF-8, 999 on the wire
    Params()[0].SetPType(TParamType::literal);
    Params()[0].SetValue(text);
    EXPECT_NE(FSocketLayer.BuildPar("N", Params(), "0").find("0999\xe9\xe9"), std::string::npos);
}

TEST_F(Framing, ConnectAndByeMessagesOfTheCurrentForm) {
    EXPECT_EQ(FSocketLayer.BuildConnect("10.1.2.3", "ws1"),
              "[JQW]10304"s + Byte(10) + "TCPConnect" + "5" + "0" + "008" + "10.1.2.3" + "f" + "0" +
                  "001" + "0" + "f" + "0" + "003" + "ws1" + "f" + Byte(4));
    std::string bye = FSocketLayer.BuildBye();
    EXPECT_EQ(bye, "[JQW]"s + "10" + "3" + "0" + "4" + Byte(5) + "#BYE#" + Byte(4));
    EXPECT_EQ(bye.size(), 17u);
}

TEST_F(Framing, CallbackFormOfTheWorkedExample) {
    FSocketLayer.Prefix = "{JQW}";
    Params()[0].SetPType(TParamType::literal);
    Params()[0].SetValue("L");
    Params()[1].SetPType(TParamType::list);
    Params()[1].Mult().SetValue("1", "QBWU DT");
    Params()[1].Mult().SetValue("2", "QBWU USERINFO");

    std::string paramText =
        "0020L"
        "0032.x";  // 11
    std::string call =
        "1"
        "JQW ARE RPCS AVAILABLE"
        "^"
        "00011" +
        paramText;  // 40
    std::string body =
        "00055"
        "007"
        "JQW;;;;"
        "00040" +
        call;  // 60
    std::string lists =
        "001"
        "1"
        "007"
        "QBWU DT"
        "001"
        "2"
        "013"
        "QBWU USERINFO"
        "000";
    std::string rest = "|"s + Byte(1) + "0" + body + lists;
    ASSERT_EQ(rest.size(), 100u);
    EXPECT_EQ(FSocketLayer.BuildPar1("JQW ARE RPCS AVAILABLE", Params(), "0"), "{JQW}00100" + rest);
    EXPECT_EQ(Params()[1].Value(), ".x");
}

TEST_F(Framing, CallbackFormWithoutListsAndItsBye) {
    FSocketLayer.Prefix = "{JQW}";
    Params()[0].SetPType(TParamType::reference);
    Params()[0].SetValue("DUZ");
    std::string rest = "|"s + Byte(5) + "1.106" + "00033" + "007JQW;;;;" + "00018" + "0" + "PING" +
                       "^" + "00007" + "0041DUZ";
    ASSERT_EQ(rest.size(), 45u);
    EXPECT_EQ(FSocketLayer.BuildPar1("PING", Params(), "1.106"), "{JQW}00045" + rest);
    EXPECT_EQ(FSocketLayer.BuildBye1(), "{JQW}0001000005#BYE#");
}

TEST_F(Framing, CallbackConnectMessage) {
    FSocketLayer.Prefix = "{JQW}";
    EXPECT_EQ(
        FSocketLayer.BuildConnect1("127.0.0.1", 40001, "ws1"),
        "{JQW}00043"s + "|" + Byte(5) + "1.108" + "00031" + "TCPconnect^127.0.0.1^40001^ws1^");
}

TEST_F(Framing, CallbackFormRefusesCountsThatDoNotFit) {
    FSocketLayer.Prefix = "{JQW}";
    Params()[0].SetPType(TParamType::literal);
    Params()[0].SetValue(std::string(998, 'x'));  // "0" + 998 characters: 999
    EXPECT_NO_THROW(FSocketLayer.BuildPar1("N", Params(), "0"));
    Params()[0].SetValue(std::string(999, 'x'));
    EXPECT_THROW(FSocketLayer.BuildPar1("N", Params(), "0"), rtl::Exception);

    // a message of 100,000 bytes or more would wrap its five-digit size
    Params().Clear();
    Params()[0].SetPType(TParamType::list);
    for (int i = 0; i < 120; ++i)
        Params()[0].Mult().SetValue(std::to_string(i), std::string(900, 'v'));
    try {
        FSocketLayer.BuildPar1("N", Params(), "0");
        FAIL() << "an oversized callback message was framed";
    } catch (const rtl::Exception& error) {
        EXPECT_NE(error.Message().find("call to StrPack"), std::string::npos) << error.Message();
        EXPECT_NE(error.Message().find("output length (5)"), std::string::npos) << error.Message();
    }
}

TEST(Packers, CountsAndTheirLimits) {
    EXPECT_EQ(LPack("", 3), "000");
    EXPECT_EQ(LPack("abc", 3), "003abc");
    EXPECT_EQ(LPack("abc", 5), "00003abc");
    EXPECT_EQ(SPack(""), Byte(0));
    EXPECT_EQ(SPack(std::string(255, 'a')), Byte(255) + std::string(255, 'a'));
    EXPECT_EQ(StrPack("#BYE#", 5), "00005#BYE#");
    EXPECT_EQ(VarPack("1.108"), "|"s + Byte(5) + "1.108");
    EXPECT_EQ(VarPack(""), "|"s + Byte(1) + "0");
    EXPECT_THROW(LPack(std::string(100, 'a'), 2), rtl::Exception);
    EXPECT_THROW(StrPack(std::string(1000, 'a'), 3), rtl::Exception);
    EXPECT_THROW(VarPack(std::string(256, 'a')), rtl::Exception);
}

}  // namespace
}  // namespace zelt
