// A session bus of the test's own: a dbus-daemon started for the test binary, its address put in
// DBUS_SESSION_BUS_ADDRESS before anything connects, so no test ever reaches the user's bus.
#pragma once

#include <string>
#include <sys/types.h>

namespace zelt::test {

class TPrivateBus {
public:
    // Starts the daemon; ServiceDir, when given, is where it finds services to start on demand.
    explicit TPrivateBus(const std::string& ServiceDir = {});
    // Stops the daemon it started.
    ~TPrivateBus();
    TPrivateBus(const TPrivateBus&) = delete;
    TPrivateBus& operator=(const TPrivateBus&) = delete;

    bool Running() const { return FPid > 0 && !FAddress.empty(); }
    const std::string& Address() const { return FAddress; }
    const std::string& Error() const { return FError; }

private:
    pid_t FPid = -1;
    std::string FAddress;
    std::string FError;
    std::string FFolder;
};

// The bus of this test binary, started on first use and stopped at exit; the environment variable
// ZELT_TEST_BUS_SERVICES, when set before, names the folder of services it may start.
TPrivateBus& PrivateBus();

}  // namespace zelt::test
