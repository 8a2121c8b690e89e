// A screen-reader plug-in for the tests: it records every call of the program, one line each,
// and lets the test play the reader (running or not, requests, configuration changes).
#include "platform/screenreader/ScreenReaderPlugin.h"

#include <cstdio>
#include <mutex>
#include <string>
#include <thread>

namespace {

// Guards gLog and gLogCopy, since calls may be recorded from more than one thread.
std::mutex gLock;
std::string gLog;
// FakeLog hands out a pointer into this copy, so lines recorded later cannot invalidate it; the
// next FakeLog call does.
std::string gLogCopy;
int32_t gRunning = 1;
int32_t gInitializeResult = 1;
int32_t gConfigPending = 0;
ZsrComponentCallBackProc gCallBack = nullptr;

// Shows a null pointer as "<null>", so the log tells it apart from an empty string. U+00E9 takes
// the two-byte branch and becomes C3 A9; U+20AC takes the three-byte one and becomes E2 82 AC.
std::string Utf8(const ZsrChar* Text) {
    if (!Text) return "<null>";
    std::string out;
    for (const ZsrChar* p = Text; *p; ++p) {
        const char32_t c = *p;
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

// The text and its newline are added under one lock, so lines from different threads do not mix.
void Record(const std::string& Line) {
    std::lock_guard<std::mutex> guard(gLock);
    gLog += Line;
    gLog += '\n';
}

}  // namespace

extern "C" {

// --- The seven entry points ---

int32_t Initialize(ZsrComponentCallBackProc ComponentCallBackProc) {
    // The callback is kept even when the test has set a result that reports failure.
    Record(ComponentCallBackProc ? "Initialize" : "Initialize <null>");
    gCallBack = ComponentCallBackProc;
    return gInitializeResult;
}

void ShutDown(void) {
    Record("ShutDown");
    // From here on FakeRequest does nothing until the next Initialize.
    gCallBack = nullptr;
}

void RegisterCustomBehavior(int32_t Action, const ZsrChar* Before, const ZsrChar* After) {
    Record("RegisterCustomBehavior " + std::to_string(Action) + " " + Utf8(Before) + "|" + Utf8(After));
}

void SpeakText(const ZsrChar* Text) { Record("SpeakText " + Utf8(Text)); }

int32_t IsRunning(int32_t HighVersion, int32_t LowVersion) {
    Record("IsRunning " + std::to_string(HighVersion) + " " + std::to_string(LowVersion));
    return gRunning;
}

void ComponentData(ZsrWindow WindowHandle, int32_t DataStatus, const ZsrChar* Caption,
                   const ZsrChar* Value, const ZsrChar* Data, const ZsrChar* ControlType,
                   const ZsrChar* State, const ZsrChar* Instructions,
                   const ZsrChar* ItemInstructions) {
    char status[16];
    // The status is logged in upper-case hexadecimal without a prefix: 26 appears as 1A. Eight
    // digits and the terminator fit the buffer.
    std::snprintf(status, sizeof status, "%X", static_cast<unsigned>(DataStatus));
    Record("ComponentData " + std::to_string(WindowHandle) + " " + status + " " + Utf8(Caption) +
           "|" + Utf8(Value) + "|" + Utf8(Data) + "|" + Utf8(ControlType) + "|" + Utf8(State) +
           "|" + Utf8(Instructions) + "|" + Utf8(ItemInstructions));
}

int32_t ConfigChangePending(void) {
    Record("ConfigChangePending");
    return gConfigPending;
}

// --- The test's side ---

const char* FakeLog(void) {
    std::lock_guard<std::mutex> guard(gLock);
    gLogCopy = gLog;
    return gLogCopy.c_str();
}

// Clears only the recorded lines; the settings, the callback and a pointer from FakeLog keep their
// values.
void FakeClearLog(void) {
    std::lock_guard<std::mutex> guard(gLock);
    gLog.clear();
}

void FakeSetRunning(int32_t Running) { gRunning = Running; }
void FakeSetInitializeResult(int32_t Result) { gInitializeResult = Result; }
void FakeSetConfigPending(int32_t Pending) { gConfigPending = Pending; }

// The reader asks, as it would from its own thread or from the window's.
void FakeRequest(ZsrWindow WindowHandle, int32_t DataRequest) {
    if (gCallBack) gCallBack(WindowHandle, DataRequest);
}

// Runs the callback on a second thread and waits for it, so its effects are complete on return. A
// callback that itself waits for the calling thread would block both.
void FakeRequestFromThread(ZsrWindow WindowHandle, int32_t DataRequest) {
    std::thread reader([=] { FakeRequest(WindowHandle, DataRequest); });
    reader.join();
}

}  // extern "C"
