// A host with the demo store on loopback, and settings of the test's own: the registry in a
// folder that goes with the test.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "devserver/server/CallLog.h"
#include "support/EnvironmentGuard.h"
#include "support/ScratchFolder.h"
#include "support/host/TestHost.h"

namespace zelt::test {

class DemoHost : public testing::Test {
protected:
    DemoHost() { FHost.DataStore().LoadFixture("demo"); }

    // The host's call log, one line a call.
    std::vector<std::string> CallLines() const {
        std::vector<std::string> lines;
        for (const devserver::CallRecord& record : FHost.Calls()) lines.push_back(devserver::FormatCallRecord(record));
        return lines;
    }
    // The calls of that name, in the log's own form.
    std::vector<std::string> CallsOf(const std::string& Name) const {
        std::vector<std::string> lines;
        for (const devserver::CallRecord& record : FHost.Calls())
            if (record.Name == Name) lines.push_back(devserver::FormatCallRecord(record));
        return lines;
    }
    std::string Log() const {
        std::string text;
        for (const std::string& line : CallLines()) text += line + "\n";
        return text;
    }

    TScratchFolder FFolder{"zelt-app"};
    TEnvironmentGuard FRegistry{"ZELT_REGISTRY_DIR", FFolder.String()};
    devserver::TestHost FHost;
};

}  // namespace zelt::test
