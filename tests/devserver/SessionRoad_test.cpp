// The session's road over a real socket to the demo hospital: the physician signs on, the chart
// reads her record and preferences, finds a patient and loads the record, as the chart calls it.
#include <gtest/gtest.h>

#include "DemoDispatch.h"
#include "RawClient.h"
#include "SignonSupport.h"
#include "support/host/TestHost.h"

namespace devserver {
namespace {

using test::CallMessage;
using test::Lit;
using test::PieceOf;
using test::Scramble;

struct Answer {
    bool IsError = false;
    std::vector<std::string> Lines;
    std::string Line(size_t i) const { return i < Lines.size() ? Lines[i] : std::string(); }
};

class ChartConnection {
public:
    explicit ChartConnection(const TestHost& host) : FClient(host.Port()) {
        FClient.Send(test::ConnectMessage());
        std::optional<test::RawReply> reply = FClient.Read();
        if (!reply || reply->Text != "accept") throw std::runtime_error("connect exchange failed");
    }

    Answer Call(const std::string& name, const std::string& params = "") {
        FClient.Send(CallMessage(name, params));
        std::optional<test::RawReply> reply = FClient.Read();
        if (!reply) throw std::runtime_error("no reply to " + name);
        Answer answer;
        std::string text = reply->Text;
        if (!text.empty() && text[0] == '\x18') {
            answer.IsError = true;
            text.erase(0, 1);
        }
        for (size_t start = 0; start < text.size();) {
            size_t end = text.find("\r\n", start);
            if (end == std::string::npos) end = text.size();
            answer.Lines.push_back(text.substr(start, end - start));
            start = end + 2;
        }
        return answer;
    }

private:
    test::RawClient FClient;
};

class SessionRoad : public ::testing::Test {
protected:
    SessionRoad() { host.DataStore().LoadFixture("demo"); }

    // Signs the physician on with her demo codes and opens the chart's context.
    ChartConnection& SignedOn() {
        EXPECT_EQ(chart.Call("YKS AV CODE", Lit(Scramble("tallis12;maren.1201"))).Line(0), "1201");
        EXPECT_EQ(chart.Call("JQW CREATE CONTEXT", Lit(Scramble("QB ZELT GUI CHART", 6, 15))).Line(0), "1");
        return chart;
    }

    TestHost host;
    ChartConnection chart{host};
};

TEST_F(SessionRoad, StartUpAndPatientLoadAnswerTheChartsCalls) {
    ChartConnection& c = SignedOn();
    Answer user = c.Call("QBWU USERINFO");
    ASSERT_FALSE(user.IsError);
    EXPECT_EQ(PieceOf(user.Line(0), 24), "610");   // the division she signed on to
    EXPECT_EQ(c.Call("QBWRP GET DEFAULT PRINTER", Lit("1201") + Lit("0")).Line(0), "1;P-3N-NURSES");
    EXPECT_EQ(c.Call("QBWU VERSRV", Lit("QB ZELT GUI CHART") + Lit(DEVSERVER_TEST_CHART_VERSION)).Line(0),
              DEVSERVER_TEST_CHART_VERSION);
    EXPECT_EQ(c.Call("QBWU HASKEY", Lit("YKPROGMODE")).Line(0), "0");
    EXPECT_EQ(c.Call("QBWU TOOLMENU").Lines.size(), 6u);
    EXPECT_EQ(c.Call("QBWCH LDFONT").Line(0), "8");
    EXPECT_EQ(c.Call("QBWCH LOADALL").Line(0), "~Bounds");

    // patient selection: her ward list, the alert list, then the patient chosen
    EXPECT_EQ(c.Call("QBQPT DEFAULT LIST SOURCE").Line(0), "11^3 NORTH MEDICINE^Ward");
    std::vector<std::string> ward = c.Call("QBQPT DEFAULT PATIENT LIST").Lines;
    EXPECT_NE(std::find_if(ward.begin(), ward.end(),
                           [](const std::string& l) { return l == "100013^JESSUP,WILHELMINA^311-B"; }),
              ward.end());
    EXPECT_GT(c.Call("QBWORB FASTUSER").Lines.size(), 5u);
    EXPECT_EQ(c.Call("QBWPT ID INFO", Lit("100013")).Line(0),
              "666010013^2440628^F^Y^10^3 NORTH MEDICINE^311-B^JESSUP,WILHELMINA");
    EXPECT_EQ(c.Call("VX CHK BS5 XREF ARRAY", Lit("100013")).Line(0), "0");
    EXPECT_EQ(c.Call("VX SENSITIVE RECORD ACCESS", Lit("100013")).Line(0), "0");
    EXPECT_EQ(c.Call("QBWPT DIEDON", Lit("100013")).Lines.size(), 0u);

    // setting the patient: the record, primary care, and the inpatient location
    std::string record = c.Call("QBWPT SELECT", Lit("100013")).Line(0);
    EXPECT_EQ(PieceOf(record, 1), "JESSUP,WILHELMINA");
    EXPECT_EQ(PieceOf(record, 6), "3 NORTH MEDICINE");
    EXPECT_EQ(c.Call("QBWPT1 PRCARE", Lit("100013")).Line(0),
              "GREEN TEAM^TALLIS,MAREN^TALLIS,MAREN^NAKASHIMA,RIO^^TALLIS,MAREN");
    EXPECT_EQ(c.Call("QBWPT INPLOC", Lit("100013")).Line(0), "11^3 NORTH MEDICINE^MEDICINE");

    // her unsigned work for the patient, as the review before a patient change finds it
    std::vector<std::string> unsigned_ = c.Call("QBWOR UNSIGN", Lit("100013") + test::ListParam({{"0", ""}})).Lines;
    ASSERT_EQ(unsigned_.size(), 4u);
    EXPECT_EQ(c.Call("QBWORR GETTXT", Lit(PieceOf(unsigned_[0], 1))).Line(0), "CBC W/ DIFF BLOOD   LB #2231 WC");
    EXPECT_EQ(c.Call("DNX UNLOCK RECORD", Lit("4001")).Line(0), "1");
    EXPECT_EQ(c.Call("QBWDX UNLOCK ORDER", Lit("5001;1")).Line(0), "1");
}

TEST_F(SessionRoad, ChartCallsAreRefusedBeforeSignOnAndOutsideTheContext) {
    EXPECT_TRUE(chart.Call("QBWPT SELECT", Lit("100013")).IsError);
    EXPECT_EQ(chart.Call("YKS AV CODE", Lit(Scramble("tallis12;maren.1201"))).Line(0), "1201");
    Answer outside = chart.Call("QBWPT SELECT", Lit("100013"));
    EXPECT_TRUE(outside.IsError);
    EXPECT_NE(outside.Line(0).find("context"), std::string::npos);
}

}  // namespace
}  // namespace devserver
