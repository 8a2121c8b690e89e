// Frame tests over loopback: the program's broker signed on to an in-process host, the user made
// from a reply the test chooses, and a main form with a window.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/host/TestHost.h"

namespace zelt::test {

using Lines = std::vector<std::string>;

// A context the test user may use besides the chart's own.
inline constexpr const char* ExtensionContext = "ZZ SAMPLE EXTENSION";

class FrameTest : public testing::Test {
protected:
    FrameTest();
    ~FrameTest() override;

    void Answer(const std::string& Name, const Lines& Reply);
    // Makes User from a user reply (RUR ^ name ^ ... ; piece 11 notifies other programs, piece 13
    // is the domain).
    void MakeUser(const std::string& UserInfo);
    // Makes Patient and selects DFN with the record line given.
    void SelectPatient(const std::string& DFN, const std::string& Record);

    devserver::TestHost FHost;
};

// The application's main form (made once, with a window).
int64_t MainFormHandle();

}  // namespace zelt::test
