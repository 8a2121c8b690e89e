// The options tests: the program's broker signed on to an in-process host over the demo store
// with its options, as the physician TALLIS,MAREN (or another demo user); message boxes and
// beeps recorded and answered in turn.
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

class OptionsTest : public testing::Test {
protected:
    // Extra: fixtures loaded before the options' own (the documents', the reports').
    explicit OptionsTest(const std::string& Codes = PhysicianCodes, std::vector<const char*> Extra = {});
    ~OptionsTest() override;

    std::vector<devserver::CallRecord> CallsOf(const std::string& Name) const;
    // The literal of the only call of Name; fails when there was none or more than one.
    std::string OnlyLiteral(const std::string& Name, size_t Index = 0) const;
    // The list parameter's values in order.
    std::vector<std::string> OnlyList(const std::string& Name, size_t Index = 0) const;
    void Answer(const std::string& Name, const std::string& Text);
    void AnswerLines(const std::string& Name, const std::vector<std::string>& Lines);
    // A parameter's value at the entity ("USR.1201", "SYS"), "" when it has none.
    std::string Param(const std::string& Entity, const std::string& Name, const std::string& Instance = "1");

    devserver::TestHost FHost;
    std::vector<std::string> FBoxes;                 // "caption: text" of every message box
    std::deque<ui::TModalResult> FBoxAnswers;        // answered in turn; then the default button
    std::vector<std::vector<ui::TModalResult>> FBoxButtons;
    std::vector<std::string> FServerErrors;
    int FBeeps = 0;

private:
    ui::TMessageBoxHandlerScope FBoxScope;
    std::function<void()> FOldBeep;
};

}  // namespace zelt::test
