// The main window for tests of its context link, alert walk and tools: built with its menus,
// header and tabs, and the session's objects made for a signed-on user, without the start-up of
// the creation handler (no sign-on of its own, no patient selection).
#pragma once

#include <map>
#include <memory>
#include <string>

#include "FrameFixture.h"
#include "frame/fFrame.h"

namespace zelt::test {

class TTestFrame : public TfrmFrame {
public:
    using TfrmFrame::TfrmFrame;
    // What FormCreate finds out by entering the workload-capture context.
    void SetWZJAuthUser(bool Value) { FWZJAuthUser = Value; }

protected:
    void DoCreate() override;
};

// A patient the host answers "QBWPT SELECT" for: DFN ^ the record line.
struct TTestPatient {
    std::string DFN;
    std::string Name;
    std::string ICN;
    bool Inpatient = false;
};

class FrameWindowTest : public FrameTest {
protected:
    FrameWindowTest();
    ~FrameWindowTest() override;

    // Makes the session's objects and the window with the usual tabs (surgery when asked).
    void MakeFrame(bool WithSurgery = false, const std::string& UserInfo = {});
    // Frees the window (without closing it: its resizing must not reach controls already gone).
    void FreeFrame();
    void AddPatient(const TTestPatient& Patient);
    // Patient->SetDFN through the host, and the chart set up for it.
    void ShowPatient(const std::string& DFN);
    // How often the host was asked for a procedure (with the first parameter, when given).
    int CallCount(const std::string& Name, const std::string& FirstParam = "\x01") const;
    // The chart's page now shown, by page ID; -1 for none.
    int ShownPage() const;

    std::unique_ptr<TTestFrame> FFrame;
    std::map<std::string, TTestPatient> FPatients;
};

}  // namespace zelt::test
