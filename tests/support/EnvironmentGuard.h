// An environment variable set for a test's time and given back after it, as it was (or unset
// again when it was not set): #include "support/EnvironmentGuard.h".
#pragma once

#include <stdlib.h>

#include <optional>
#include <string>

namespace zelt::test {

class TEnvironmentGuard {
public:
    // Sets Name to Value; with no value, unsets it.
    TEnvironmentGuard(std::string Name, const std::optional<std::string>& Value) : FName(std::move(Name)) {
        if (const char* was = ::getenv(FName.c_str())) FSaved = was;
        if (Value)
            ::setenv(FName.c_str(), Value->c_str(), 1);
        else
            ::unsetenv(FName.c_str());
    }
    ~TEnvironmentGuard() {
        if (FSaved)
            ::setenv(FName.c_str(), FSaved->c_str(), 1);
        else
            ::unsetenv(FName.c_str());
    }
    TEnvironmentGuard(const TEnvironmentGuard&) = delete;
    TEnvironmentGuard& operator=(const TEnvironmentGuard&) = delete;

private:
    std::string FName;
    std::optional<std::string> FSaved;
};

}  // namespace zelt::test
