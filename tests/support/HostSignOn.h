// The program's broker signed on to a test host with a user's codes and division, in the
// chart's context: #include "support/HostSignOn.h".
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "support/host/SignOn.h"

namespace zelt::test {

inline void SignOnToHost(devserver::TestHost& Host, const std::string& Codes, const std::string& Division) {
    EXPECT_TRUE(SignedOnToHost(Host, Codes, Division));
}

}  // namespace zelt::test
