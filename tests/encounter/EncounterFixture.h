// The encounter tests: the program's broker signed on to an in-process host over the demo store
// with its encounter rules, as the physician TALLIS,MAREN; message boxes recorded and answered.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devserver/server/CallLog.h"
#include "platform/ui/Dialogs.h"
#include "support/host/TestHost.h"

namespace zelt::test {

class EncounterTest : public testing::Test {
protected:
    EncounterTest();
    // The store made from these fixtures, in order.
    explicit EncounterTest(const std::vector<std::string>& Fixtures);
    ~EncounterTest() override;

    // Makes Patient the demo patient DFN, as patient selection leaves it.
    void SelectPatient(const std::string& DFN);
    // The calls of that name since the test began.
    std::vector<devserver::CallRecord> CallsOf(const std::string& Name) const;
    // The literal parameters of a call.
    static std::vector<std::string> Literals(const devserver::CallRecord& Call);

    devserver::TestHost FHost;
    std::vector<std::string> FBoxes;  // "caption: text" of every message box
    int FBoxAnswer = 0;               // 0: the box's default button
    std::vector<std::string> FServerErrors;

private:
    ui::TMessageBoxHandlerScope FBoxScope;
};

}  // namespace zelt::test
