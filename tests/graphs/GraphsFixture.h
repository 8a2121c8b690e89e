// The graph tests: the program's broker signed on to an in-process host over the demo patients,
// labs and graphs, as the physician TALLIS,MAREN (a public editor) or the nurse QUILLER,JONAS.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "devserver/server/CallLog.h"
#include "platform/ui/Dialogs.h"
#include "support/host/TestHost.h"

namespace zelt::test {

inline constexpr const char* PhysicianCodes = "tallis12;maren.1201";
inline constexpr const char* NurseCodes = "quiller12;jonas.1202";

class GraphsTest : public testing::Test {
protected:
    // WithGraphs false: a site where graphing is not configured.
    explicit GraphsTest(const std::string& Codes = PhysicianCodes, bool WithGraphs = true);
    ~GraphsTest() override;

    // The procedure names called since the last ForgetCalls, in order.
    std::vector<std::string> CallNames() const;
    std::vector<devserver::CallRecord> CallsOf(const std::string& Name) const;
    void ForgetCalls() { FFirst = FHost.Calls().size(); }
    void AnswerLines(const std::string& Name, const std::vector<std::string>& Lines);
    // Sets the patient as a patient change does.
    void SelectPatient(const std::string& DFN);

    devserver::TestHost FHost;
    std::vector<std::string> FServerErrors;
    std::vector<std::string> FBoxes;            // "caption: text" of every message box
    std::deque<ui::TModalResult> FBoxAnswers;   // answered in turn; then the default button
    int FBeeps = 0;

private:
    size_t FFirst = 0;
    ui::TMessageBoxHandlerScope FBoxScope;
    std::function<void()> FOldBeep;
};

}  // namespace zelt::test
