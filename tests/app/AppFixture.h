// A host with the demo store on loopback, and settings of the test's own: the registry in a
// folder that goes with the test.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "devserver/server/CallLog.h"
#include "support/host/TestHost.h"

namespace zelt::test {

// Sets an environment variable for a scope and puts the earlier value back.
class TEnvScope {
public:
    TEnvScope(const char* Name, const std::string& Value) : FName(Name) {
        if (const char* old = std::getenv(Name)) FOld = old, FHadOld = true;
        ::setenv(Name, Value.c_str(), 1);
    }
    ~TEnvScope() {
        if (FHadOld) ::setenv(FName, FOld.c_str(), 1);
        else ::unsetenv(FName);
    }
    TEnvScope(const TEnvScope&) = delete;
    TEnvScope& operator=(const TEnvScope&) = delete;

private:
    const char* FName;
    std::string FOld;
    bool FHadOld = false;
};

class DemoHost : public testing::Test {
protected:
    DemoHost()
        : FFolder(std::filesystem::temp_directory_path() /
                  ("zelt-app-" + std::to_string(::getpid()) + "-" + std::to_string(++Counter()))),
          FRegistry("ZELT_REGISTRY_DIR", (std::filesystem::create_directories(FFolder), FFolder.string())) {
        FHost.DataStore().LoadFixture("demo");
    }
    ~DemoHost() override {
        std::error_code ignored;
        std::filesystem::remove_all(FFolder, ignored);
    }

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

    static int& Counter() {
        static int counter = 0;
        return counter;
    }

    std::filesystem::path FFolder;
    TEnvScope FRegistry;
    devserver::TestHost FHost;
};

}  // namespace zelt::test
