// Extensions the server names: the registered sample library run on patient change, order accept
// and template text, its calls through the chart's broker to the in-process host, what is refused,
// and the failures each shown once.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "../frame/FrameFixture.h"
#include "broker/QBNet.h"
#include "chart/uEventHooks.h"
#include "platform/extension/Extension.h"
#include "platform/ui/Dialogs.h"
#include "session/uCore.h"
#include "support/EnvironmentGuard.h"
#include "tests/platform/extension/RegistryFolder.h"

namespace zelt::test {
namespace {

constexpr const char* NotifyingUser = "42^MOSS,ADA^3^1^1^1^0^300^10^0^1^5^DEV.OSTREL.TEST";
// The state test gets the third and fourth pieces back reformatted: 2500101 as 01/01/1950 (1700 +
// 250, then month and day) and 666123456 as 666-12-3456.
constexpr const char* OakRecord = "OAK,OLIVE^F^2500101^666123456";

std::string Line(const std::string& IEN, const std::string& Name, const std::string& ClassID,
                 const std::string& Param1 = "") {
    // Param1 is the fifth piece, behind an empty fourth: Line("11", "BAD", "not-a-guid") gives
    // "11^BAD^not-a-guid^^", and with "fail" as Param1 the text ends in "^^fail".
    return IEN + "^" + Name + "^" + ClassID + "^^" + Param1;
}

class Extensions : public FrameTest {
protected:
    Extensions() {
        rtl::RegisterTypeLib();
        rtl::RegisterExtensionClass(SampleClassID, ZELT_SAMPLE_EXTENSION);
        // Points at the same library as the class above, so the lookup succeeds and the run gets
        // as far as asking for the interface, which this class does not offer.
        rtl::RegisterExtensionClass(NoExtensionClassID, ZELT_SAMPLE_EXTENSION);
        // Texts are collected and the first button is the answer. The handler holds this, so the
        // destructor has to take it out again.
        ui::SetMessageBoxHandler([this](const ui::TMessageBoxRequest& Request) {
            FBoxes.push_back(Request.Text);
            EXPECT_EQ(Request.Type, ui::mtCustom) << "shown without an icon";
            return Request.Buttons.front();
        });
        MakeUser(NotifyingUser);
        Encounter = std::make_unique<TEncounter>();
        SelectPatient("7", OakRecord);
    }
    // Frees the manager together with its record of failed extensions, so that a failure in one
    // test does not silence the same number in the next. The first test also relies on starting
    // without a manager.
    ~Extensions() override {
        FreeEventHookObjects();
        ui::SetMessageBoxHandler({});
    }

    // The calls the sample extension received, one line each.
    Lines Log() const {
        Lines lines;
        // Opened anew for each reading, so it shows the calls so far. If the extension was not
        // called there is no file, the first getline fails and the list is empty.
        std::ifstream in(FLog);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    // Runs an extension as a template's text, answering its details line; Data1 comes back.
    std::string RunText(const std::string& DetailsLine, const std::string& Data1 = "") {
        // The lookup below asks for number 9, so callers pass lines that begin with 9. An
        // extension that answers false leaves the returned text equal to Data1.
        Answer("QBWCOM DETAILS", {DetailsLine});
        std::string data1 = Data1, data2;
        GetCOMObjectText(9, "A", "B", data1, data2);
        return data1;
    }
    int CallsNamed(const std::string& Name) const {
        int n = 0;
        for (const auto& call : FHost.Calls()) n += call.Name == Name;
        return n;
    }

    TRegistryFolder FRegistry;
    // Uses FRegistry and is used by FLogVariable, so these three members have to stay in this
    // order. On the way out the variable is undone before the folder goes.
    std::string FLog = FRegistry.Folder() + "/calls.log";
    TEnvironmentGuard FLogVariable{"ZELT_SAMPLE_EXTENSION_LOG", FLog};
    Lines FBoxes;
};

TEST_F(Extensions, NoPatientChangeExtensionRunsWhenTheServerNamesNone) {
    for (const char* reply : {"0", ""}) {
        Answer("QBWCOM PTOBJ", {reply});
        ProcessPatientChangeEventHook();
        // The manager is made on first need, so a null pointer shows that neither reply got as far
        // as preparing a run.
        EXPECT_FALSE(uZELTEventHookManager) << "reply '" << reply << "'";
    }
    EXPECT_TRUE(Log().empty());
    EXPECT_TRUE(FBoxes.empty());
}

TEST_F(Extensions, ThePatientChangeExtensionIsCalledWithThePatient) {
    Answer("QBWCOM PTOBJ", {Line("7", "SAMPLE VIEWER", SampleClassID, "state")});
    ProcessPatientChangeEventHook();
    // The log labels each argument. P1 is the line's fifth piece, and the value of P2 is itself
    // "P=7", the selected patient behind a P= prefix.
    EXPECT_EQ(Log(), Lines{"P1=state|P2=P=7|P3=|D1=|D2="});
    EXPECT_FALSE(COMObjectActive());
    EXPECT_TRUE(COMObjectOK(7));
    EXPECT_TRUE(FBoxes.empty());
}

TEST_F(Extensions, TheStateShowsTheSessionAndTheHandleOfTheWorkstation) {
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08llX", static_cast<unsigned long long>(MainFormHandle()));
    EXPECT_EQ(RunText(Line("9", "TEXT", SampleClassID, "state")),
              "state=42|MOSS,ADA|7|OAK,OLIVE|01/01/1950|666-12-3456|0||" + DottedIPStr() + "x" + hex);
}

TEST_F(Extensions, TemplateTextComesBackOnlyWhenTheExtensionAnswersTrue) {
    Answer("QBWCOM DETAILS", {Line("9", "TEXT", SampleClassID, "server")});
    std::string data1 = "x", data2 = "y";
    GetCOMObjectText(9, "A", "B", data1, data2);
    EXPECT_EQ(data1, "server=127.0.0.1:" + std::to_string(FHost.Port()));
    // The extension gets the caller's texts in D1 and D2 and writes over both: data1 with the
    // host's address, data2 with the arguments it saw.
    EXPECT_EQ(data2, "P1=server|P2=A|P3=B|D1=x|D2=y");

    // The ~ separates the steps the sample performs. The last one makes it answer false, so
    // neither text reaches the caller.
    Answer("QBWCOM DETAILS", {Line("9", "TEXT", SampleClassID, "server~false")});
    data1 = "x";
    data2 = "y";
    GetCOMObjectText(9, "A", "B", data1, data2);
    EXPECT_EQ(data1, "x");
    EXPECT_EQ(data2, "y");

    const int before = CallsNamed("QBWCOM DETAILS");
    GetCOMObjectText(0, "A", "B", data1, data2);  // no extension 0: nothing asked
    EXPECT_EQ(CallsNamed("QBWCOM DETAILS"), before);
}

TEST_F(Extensions, AnOrderAcceptExtensionAnswersForTheOrdersDisplayGroup) {
    std::vector<std::string> groups;
    FHost.On("QBWCOM ORDEROBJ", [&](const devserver::Request& r) {
        groups.push_back(r.Params.at(0).Value);
        return devserver::Reply::Lines({r.Params.at(0).Value == "5" ? Line("3", "ORDER CHECK", SampleClassID)
                                        : r.Params.at(0).Value == "6" ? Line("4", "NO", SampleClassID, "false")
                                                                      : "0"});
    });
    EXPECT_TRUE(ProcessOrderAcceptEventHook("301;1", 5));
    EXPECT_FALSE(ProcessOrderAcceptEventHook("302;1", 6));
    EXPECT_FALSE(ProcessOrderAcceptEventHook("303;1", 7));
    EXPECT_EQ(groups, (std::vector<std::string>{"5", "6", "7"}));
    // Groups 6 and 7 both answered false; that the log has no third line shows that for 7 nothing
    // ran.
    EXPECT_EQ(Log(), (Lines{"P1=|P2=O=301;1|P3=|D1=|D2=", "P1=false|P2=O=302;1|P3=|D1=|D2="}));
}

TEST_F(Extensions, AFailingExtensionIsReportedOnceAndNotTriedAgain) {
    struct Case {
        const char* ien;
        std::string line;
        std::string message;
    };
    // Each case stops at a different point: reading the identifier, finding the class, getting the
    // interface, and in the run itself by an error result or an exception. The texts name the
    // extension by its second piece, while failures are remembered by the number in the first.
    const Case cases[] = {
        {"11", Line("11", "BAD", "not-a-guid"), "COM Object BAD has an invalid GUID\r\nnot-a-guid"},
        {"12", Line("12", "GONE", "{00000000-0000-0000-0000-000000000002}"),
         "COM Object GONE not found on this workstation."},
        {"13", Line("13", "PLAIN", NoExtensionClassID), "COM Object PLAIN does not support IZELTExtension"},
        {"14", Line("14", "FAILS", SampleClassID, "fail"), "Error executing FAILS"},
        {"15", Line("15", "THROWS", SampleClassID, "throw"), "Error executing THROWS"},
    };
    for (const auto& c : cases) {
        FBoxes.clear();
        const size_t logged = Log().size();
        Answer("QBWCOM PTOBJ", {c.line});
        ProcessPatientChangeEventHook();
        EXPECT_EQ(FBoxes, Lines{c.message}) << c.ien;
        EXPECT_FALSE(COMObjectOK(std::stoi(c.ien))) << c.ien;
        const size_t afterFirst = Log().size();
        ProcessPatientChangeEventHook();  // skipped silently from now on
        EXPECT_EQ(FBoxes.size(), 1u) << c.ien;
        EXPECT_EQ(Log().size(), afterFirst) << c.ien;
        EXPECT_LE(afterFirst - logged, 1u) << c.ien;
    }
    // Each case ran twice in one manager, so five and not ten shows that a skipped run adds no
    // second entry. A number that was not tried, 16, stays usable.
    EXPECT_EQ(uZELTEventHookManager->Errors->Count(), 5);
    EXPECT_TRUE(COMObjectOK(16));
}

TEST_F(Extensions, ALineWithoutAClassIdentifierRunsNothingAndIsNoError) {
    Answer("QBWCOM PTOBJ", {"16^NOGUID^"});
    ProcessPatientChangeEventHook();
    EXPECT_TRUE(FBoxes.empty());
    EXPECT_TRUE(COMObjectOK(16));
}

TEST_F(Extensions, ABrokerCallNeedsAContextOfTheExtensionsOwn) {
    FHost.On("ZZ SAMPLE LOOKUP", [](const devserver::Request&) { return devserver::Reply::Lines({"x"}); });
    const std::string invalid = "error 80040000 Invalid Broker Context (test_chart)";
    // Without a context step the call is refused, and the refusal comes back as the text of the
    // call step.
    EXPECT_EQ(RunText(Line("9", "T", SampleClassID, "call ZZ SAMPLE LOOKUP")), "call=" + invalid);
    // Being granted a context is not enough: with the chart's own, the context step gives 1 and
    // the call is refused all the same.
    EXPECT_EQ(RunText(Line("9", "T", SampleClassID, "context QB ZELT GUI CHART~call ZZ SAMPLE LOOKUP")),
              "context=1 ok\ncall=" + invalid);
    EXPECT_EQ(RunText(Line("9", "T", SampleClassID, "context NOT ALLOWED~call ZZ SAMPLE LOOKUP")),
              "context=0 ok\ncall=" + invalid);
    // Counted after all three runs: the refusal comes before anything is sent to the host.
    EXPECT_EQ(CallsNamed("ZZ SAMPLE LOOKUP"), 0);
}

TEST_F(Extensions, ACallThroughTheChartsBrokerLeavesTheChartsOwnSettingsAsTheyWere) {
    std::vector<devserver::Param> seen;
    FHost.On("ZZ SAMPLE LOOKUP", [&](const devserver::Request& r) {
        seen = r.Params;
        return devserver::Reply::Lines({"line one", "line two"});
    });
    TRPCBroker& broker = *RPCBrokerV;
    // Values unlike those the extension sets, and both clear flags off, so that a setting not put
    // back afterwards would show.
    broker.SetRemoteProcedure("QBWU DT");
    broker.SetRpcVersion("7");
    broker.SetClearParameters(false);
    broker.SetClearResults(false);
    broker.Param()[0].SetPType(TParamType::literal);
    broker.Param()[0].SetValue("T-1");
    broker.Results().Clear();
    broker.Results().Add("the chart's last reply");

    // run directly: a chart call made with these settings would itself read the wrong reply
    EnsureEventHookObjects();
    std::string data1, data2;
    // Setting steps (param, type, list) write no line; the others write one each, in order.
    // getlist 1 b reads back the 2 stored under b, and gettype 5 asks about a parameter that was
    // not set and gets 3.
    EXPECT_TRUE(uZELTEventHookManager->ProcessComObject(
        Line("9", "T", SampleClassID,
             "context ZZ SAMPLE EXTENSION~param 0 hello~type 0 0~list 1 a 1~list 1 b 2~type 1 2"
             "~call ZZ SAMPLE LOOKUP~results~count~listcount 1~getlist 1 b~gettype 5"),
        "", "", data1, data2));
    EXPECT_EQ(data1,
              "context=1 ok\ncall=ok\nresults=line one|line two|\ncount=2\nlistcount=2\nlist=2\n"
              "type=3");
    EXPECT_TRUE(FBoxes.empty());
    // Two parameters, the extension's own: the chart's T-1 did not travel with them. The size is
    // asserted because the next lines index into the list.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].Value, "hello");
    ASSERT_EQ(seen[1].List.size(), 2u);
    EXPECT_EQ(seen[1].List[1], (std::pair<std::string, std::string>{"b", "2"}));

    EXPECT_EQ(broker.RemoteProcedure(), "QBWU DT");
    EXPECT_EQ(broker.RpcVersion(), "7");
    EXPECT_FALSE(broker.ClearParameters());
    EXPECT_FALSE(broker.ClearResults());
    // The extension used parameters 0 and 1, so a count of 1 shows that the whole list was put
    // back and not just its first entry.
    ASSERT_EQ(broker.Param().Count(), 1);
    EXPECT_EQ(broker.Param()[0].Value(), "T-1");
    EXPECT_EQ(broker.Results().Text(), "the chart's last reply\r\n");

    // a call without a name empties the results, the extension's and the broker's
    EXPECT_TRUE(uZELTEventHookManager->ProcessComObject(
        Line("9", "T", SampleClassID, "context ZZ SAMPLE EXTENSION~setresults old~call ~results"), "", "",
        data1, data2));
    EXPECT_EQ(data1, "context=1 ok\ncall=ok\nresults=");
    EXPECT_EQ(broker.Results().Count(), 0);
}

TEST_F(Extensions, AFailedCallIsTheExtensionsErrorAndTheChartsBrokerIsPutBack) {
    FHost.On("ZZ SAMPLE LOOKUP", [](const devserver::Request&) { return devserver::Reply::Error("no such entry"); });
    Lines boxes;
    SetCallLayerScreen({.InfoBox = [&](const std::string& text, const std::string& caption, unsigned) {
        boxes.push_back(caption + ": " + text);
        return 1;
    }});
    TRPCBroker& broker = *RPCBrokerV;
    broker.SetRemoteProcedure("QBWU DT");
    broker.Param()[0].SetPType(TParamType::literal);
    broker.Param()[0].SetValue("T-1");
    EnsureEventHookObjects();
    std::string data, data2;
    // True, although the call inside failed: the error goes into the extension's text, and the run
    // itself completed.
    EXPECT_TRUE(uZELTEventHookManager->ProcessComObject(
        Line("9", "T", SampleClassID, "context ZZ SAMPLE EXTENSION~param 0 x~call ZZ SAMPLE LOOKUP"), "", "", data, data2));
    EXPECT_EQ(data.rfind("context=1 ok\ncall=error 80004005 ", 0), 0u) << data;
    ASSERT_EQ(boxes.size(), 1u);  // the host's error is shown, as for every call
    EXPECT_NE(boxes[0].find("no such entry"), std::string::npos) << boxes[0];
    EXPECT_EQ(broker.RemoteProcedure(), "QBWU DT");
    ASSERT_EQ(broker.Param().Count(), 1);
    EXPECT_EQ(broker.Param()[0].Value(), "T-1");
    EXPECT_TRUE(COMObjectOK(9)) << "a failed call is the extension's to handle, not a failure of it";
}

TEST_F(Extensions, TheBrokerRefusesCallsFromAnotherThreadOrAfterExecuteReturned) {
    FHost.On("QBWU DT", [](const devserver::Request&) { return devserver::Reply::Lines({"3250101"}); });
    void* library = dlopen(ZELT_SAMPLE_EXTENSION, RTLD_NOW);  // kept loaded past the extension's run
    ASSERT_TRUE(library) << dlerror();
    const std::string refused =
        std::string("error 80070005 ") + TX_BROKER_CALL_OUTSIDE_EXECUTE + " (test_chart)";
    // threadcall makes the call from a second thread during the run, and keep holds on to the
    // broker for the late call below.
    EXPECT_EQ(RunText(Line("9", "T", SampleClassID, "context ZZ SAMPLE EXTENSION~threadcall QBWU DT~keep")),
              "context=1 ok\nthreadcall=" + refused);

    using TLateCall = int32_t (*)(char*, int);
    auto lateCall = reinterpret_cast<TLateCall>(dlsym(library, "ZELTSampleLateCall"));
    ASSERT_TRUE(lateCall);
    char why[256] = {};
    EXPECT_EQ(lateCall(why, sizeof why), rtl::E_ACCESSDENIED);
    EXPECT_STREQ(why, TX_BROKER_CALL_OUTSIDE_EXECUTE);
    EXPECT_EQ(CallsNamed("QBWU DT"), 0);
    // lateCall points into the library, so it must not be used after this.
    dlclose(library);
}

TEST_F(Extensions, WithoutTheRegisteredTypeLibraryTheFirstUseFails) {
    rtl::UnRegisterTypeLib();
    Answer("QBWCOM PTOBJ", {Line("7", "SAMPLE VIEWER", SampleClassID)});
    try {
        ProcessPatientChangeEventHook();
        // Reached only when nothing was thrown, since this failure leaves as an exception and not
        // as a message box.
        ADD_FAILURE() << "ran without the type library";
    } catch (const rtl::EOleSysError& e) {
        EXPECT_EQ(e.Message(), "Library not registered.");
    }
    EXPECT_TRUE(Log().empty());
}

}  // namespace
}  // namespace zelt::test
