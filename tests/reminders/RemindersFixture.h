// The reminders tests: the program's broker signed on to an in-process host over the demo store
// with its reminders, as the physician TALLIS,MAREN; message boxes recorded and answered; the
// reminder lists emptied before and after each test.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devserver/server/CallLog.h"
#include "platform/ui/Dialogs.h"
#include "support/host/TestHost.h"

namespace zelt::test {

inline constexpr const char* Ashford = "100001";    // ASHFORD,MIRA J: reminders due
inline constexpr const char* Brandvold = "100004";  // BRANDVOLD,TOBIAS: every reminder done

class RemindersTest : public testing::Test {
protected:
    RemindersTest();
    ~RemindersTest() override;

    // Makes Patient the demo patient DFN and the encounter's location Location.
    void SelectPatient(const std::string& DFN, int Location = 11);
    std::vector<devserver::CallRecord> CallsOf(const std::string& Name) const;
    static std::vector<std::string> Literals(const devserver::CallRecord& Call);
    // The list parameter's subscript=value pairs.
    static std::vector<std::string> ListOf(const devserver::CallRecord& Call, size_t Index);
    void Answer(const std::string& Name, const std::string& Text);

    devserver::TestHost FHost;
    std::vector<std::string> FBoxes;  // "caption: text" of every message box
    int FBoxAnswer = 0;               // 0: the box's default button
    std::vector<std::string> FServerErrors;

private:
    ui::TMessageBoxHandlerScope FBoxScope;
};

}  // namespace zelt::test
