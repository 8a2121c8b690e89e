// A sample extension: a shared library with two registered classes. The first runs the commands
// in Param1 (separated by "~") against the chart's broker and state and answers what each gave in
// Data1, one line each; Data2 says what it received. It also appends that to the file named by
// ZELT_SAMPLE_EXTENSION_LOG. The second class makes objects that are no extension.
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/extension/ZELTChart.h"

namespace {

// ZELTCreateObject compares these letter by letter, so they must match the identifiers the tests
// use, upper case included.
constexpr const char* SampleClassID = "{B185B4D3-0CB7-45C2-BB38-2A593C5EE27D}";
constexpr const char* NoExtensionClassID = "{81F7DC39-EF12-495F-9E7D-FEEA7AC3F1C3}";

// Set by the keep command and read by ZELTSampleLateCall. It stays null until keep has run, and
// this library does not own the broker.
rtl::IZELTBroker* KeptBroker = nullptr;

std::string Hex(rtl::HRESULT Code) {
    char text[16];
    // The cast makes a negative code print as plain hexadecimal digits: -1 gives FFFFFFFF.
    std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(Code));
    return text;
}

// Object must be the one whose call gave Code, since the description is asked from it. If it has
// none, the text ends after the code, as in "error FFFFFFFF".
std::string Outcome(rtl::IZELTDispatch* Object, rtl::HRESULT Code) {
    if (rtl::Succeeded(Code)) return "ok";
    rtl::TAutomationError error;
    std::string text = "error " + Hex(Code);
    if (Object->GetErrorInfo(error)) text += " " + error.Description + " (" + error.Source + ")";
    return text;
}

// Empty pieces in the middle are kept and one after a final delimiter is not: "a~~b~" gives a, an
// empty piece and b. Empty text gives no pieces, so an empty Param1 runs no command.
std::vector<std::string> Split(const std::string& Text, char Delim) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(Text);
    while (std::getline(in, part, Delim)) parts.push_back(part);
    return parts;
}

// Keeps a result of several lines on one line of Data1: "a\r\nb\r\n" becomes "a|b|".
std::string Lines(const std::string& Text) {
    std::string out;
    for (char c : Text) {
        if (c == '\r') continue;
        out += c == '\n' ? '|' : c;
    }
    return out;
}

class TSampleExtension final : public rtl::IZELTExtension, public rtl::IZELTObject {
public:
    void* QueryInterface(const std::string& InterfaceID) override {
        // The cast picks the IZELTExtension part before the type is lost in void*. With two base
        // classes the parts can lie at different addresses, so the receiver must get exactly the
        // part it casts back to.
        if (InterfaceID == rtl::IID_IZELTExtension) return static_cast<rtl::IZELTExtension*>(this);
        return nullptr;
    }
    bool GetErrorInfo(rtl::TAutomationError&) override { return false; }
    // Deletes the object inside the library that made it with new. The object must not be used
    // afterwards.
    void Free() override { delete this; }

    // Runs the commands in order and collects their answers. A failed broker call becomes text in
    // Data1 and the method still returns S_OK; only fail and throw end it early, and then Data1
    // keeps its incoming value while Data2 is already replaced. Setters add no line, and an
    // unknown verb is skipped.
    rtl::HRESULT Execute(rtl::IZELTBroker* B, rtl::IZELTState* S, const std::string& Param1,
                         const std::string& Param2, const std::string& Param3, std::string& Data1,
                         std::string& Data2, bool& Result) override {
        // Must come before Data1 is rewritten. The whole right side is built before the
        // assignment, so Data2 can quote its own old value.
        Data2 = "P1=" + Param1 + "|P2=" + Param2 + "|P3=" + Param3 + "|D1=" + Data1 + "|D2=" + Data2;
        if (const char* log = std::getenv("ZELT_SAMPLE_EXTENSION_LOG")) {
            // Opened for appending, so the lines of successive calls add up.
            if (FILE* f = std::fopen(log, "a")) {
                std::fprintf(f, "%s\n", Data2.c_str());
                std::fclose(f);
            }
        }
        std::vector<std::string> out;
        Result = true;
        for (const std::string& command : Split(Param1, '~')) {
            const size_t blank = command.find(' ');
            const std::string verb = command.substr(0, blank);
            // The test for npos is needed because npos + 1 wraps to 0, and a command without
            // arguments would then get its own verb as rest.
            const std::string rest = blank == std::string::npos ? "" : command.substr(blank + 1);
            const std::vector<std::string> args = Split(rest, ' ');
            // A missing argument reads as empty text. std::stoi throws on that, so commands that
            // begin with a number need it given.
            auto arg = [&](size_t i) { return i < args.size() ? args[i] : std::string(); };
            if (verb == "context") {
                bool ok = false;
                rtl::HRESULT hr = B->SetContext(rest, ok);
                out.push_back("context=" + std::string(ok ? "1 " : "0 ") + Outcome(B, hr));
            } else if (verb == "param") {
                // Takes everything after the first blank, so a value may hold blanks itself:
                // "param 0 a b c" sets parameter 0 to "a b c".
                B->Set_Param(std::stoi(arg(0)), rest.substr(rest.find(' ') + 1));
            } else if (verb == "type") {
                B->Set_ParamType(std::stoi(arg(0)), static_cast<rtl::BrokerParamType>(std::stoi(arg(1))));
            } else if (verb == "gettype") {
                rtl::BrokerParamType type = rtl::bptUndefined;
                B->Get_ParamType(std::stoi(arg(0)), type);
                out.push_back("type=" + std::to_string(type));
            } else if (verb == "list") {
                B->Set_ParamList(std::stoi(arg(0)), arg(1), arg(2));
            } else if (verb == "getlist") {
                std::string value;
                rtl::HRESULT hr = B->Get_ParamList(std::stoi(arg(0)), arg(1), value);
                out.push_back("list=" + (rtl::Succeeded(hr) ? value : Outcome(B, hr)));
            } else if (verb == "count") {
                // Starts at -1 so that a count the broker never filled in is not mistaken for 0.
                int32_t n = -1;
                B->ParamCount(n);
                out.push_back("count=" + std::to_string(n));
            } else if (verb == "listcount") {
                int32_t n = -1;
                B->ParamListCount(std::stoi(arg(0)), n);
                out.push_back("listcount=" + std::to_string(n));
            } else if (verb == "clearparams") {
                B->Set_ClearParameters(arg(0) == "1");
            } else if (verb == "clearresults") {
                B->Set_ClearResults(arg(0) == "1");
            } else if (verb == "version") {
                B->Set_RPCVersion(arg(0));
            } else if (verb == "setresults") {
                B->Set_Results(rest);
            } else if (verb == "call") {
                out.push_back("call=" + Outcome(B, B->CallRPC(rest)));
            } else if (verb == "results") {
                std::string value;
                B->Get_Results(value);
                out.push_back("results=" + Lines(value));
            } else if (verb == "server") {
                std::string server;
                int32_t port = 0;
                // Starts as true, so an answer without "debug" shows that the broker itself wrote
                // false.
                bool debug = true;
                B->Server(server);
                B->Port(port);
                B->DebugMode(debug);
                out.push_back("server=" + server + ":" + std::to_string(port) + (debug ? " debug" : ""));
            } else if (verb == "state") {
                std::string handle, rur, name, dfn, ptName, dob, ssn, locName;
                int32_t loc = 0;
                S->Handle(handle);
                S->UserRUR(rur);
                S->UserName(name);
                S->PatientDFN(dfn);
                S->PatientName(ptName);
                S->PatientDOB(dob);
                S->PatientSSN(ssn);
                S->LocationIEN(loc);
                S->LocationName(locName);
                out.push_back("state=" + rur + "|" + name + "|" + dfn + "|" + ptName + "|" + dob + "|" + ssn +
                              "|" + std::to_string(loc) + "|" + locName + "|" + handle);
            } else if (verb == "threadcall") {
                rtl::HRESULT hr = rtl::S_OK;
                // Makes the call from a thread other than the one running Execute. The join comes
                // before hr is read, and the error text is then fetched on the original thread.
                std::thread other([&] { hr = B->CallRPC(rest); });
                other.join();
                out.push_back("threadcall=" + Outcome(B, hr));
            } else if (verb == "keep") {
                KeptBroker = B;
            } else if (verb == "false") {
                // Changes just the flag: later commands still run and the return code stays S_OK.
                Result = false;
            } else if (verb == "fail") {
                return rtl::E_FAIL;
            } else if (verb == "throw") {
                throw std::runtime_error("the sample extension gave up");
            }
        }
        Data1.clear();
        // Line breaks go between the answers and not after the last: "count=2" and "type=1" give
        // two lines with no empty third.
        for (size_t i = 0; i < out.size(); ++i) Data1 += (i ? "\n" : "") + out[i];
        return rtl::S_OK;
    }
};

// Not an extension: it answers no interface of the library.
class TNoExtension final : public rtl::IZELTObject {
public:
    // The object can be created, but a query for the extension interface fails.
    void* QueryInterface(const std::string&) override { return nullptr; }
    bool GetErrorInfo(rtl::TAutomationError&) override { return false; }
    void Free() override { delete this; }
};

}  // namespace

extern "C" {

// The C linkage and default visibility let the loader find the function by its plain name. The
// caller owns the object and gives it back through Free. An unknown identifier gives null.
__attribute__((visibility("default"))) rtl::IZELTObject* ZELTCreateObject(const char* ClassID) {
    // A null ClassID becomes empty text, because a std::string must not be built from a null
    // pointer.
    const std::string id = ClassID ? ClassID : "";
    if (id == SampleClassID) return new TSampleExtension;
    if (id == NoExtensionClassID) return new TNoExtension;
    return nullptr;
}

// A call through the broker an earlier Execute kept ("keep"): the code it got and why.
__attribute__((visibility("default"))) int32_t ZELTSampleLateCall(char* Description, int Size) {
    // Description is left untouched when no broker was kept.
    if (!KeptBroker) return rtl::E_FAIL;
    rtl::HRESULT hr = KeptBroker->CallRPC("QBWU DT");
    rtl::TAutomationError error;
    std::string text = KeptBroker->GetErrorInfo(error) ? error.Description : std::string();
    // Cuts the text to Size - 1 characters and ends it with a zero. When the broker has no error
    // to tell, the text is empty.
    std::snprintf(Description, static_cast<size_t>(Size), "%s", text.c_str());
    return hr;
}

}
