// Starting and stopping the test's own session bus.
#include "PrivateBus.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// The daemon is started with this process's environment, which posix_spawnp must be given
// explicitly.
extern char** environ;

namespace zelt::test {

namespace {

constexpr int StartWaitMs = 10000;

// The bus listens on a socket inside its own folder, so it does not meet the user's real session
// bus. The service folder is named only when there is one; otherwise the bus has no services to
// start.
std::string Config(const std::string& Folder, const std::string& ServiceDir) {
    std::string config =
        "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
        " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
        "<busconfig>\n"
        "  <type>session</type>\n"
        "  <listen>unix:dir=" + Folder + "</listen>\n"
        "  <auth>EXTERNAL</auth>\n";
    if (!ServiceDir.empty()) config += "  <servicedir>" + ServiceDir + "</servicedir>\n";
    config +=
        "  <policy context=\"default\">\n"
        "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
        "    <allow eavesdrop=\"true\"/>\n"
        "    <allow own=\"*\"/>\n"
        "  </policy>\n"
        "</busconfig>\n";
    return config;
}

}  // namespace

// A failing step stores its reason in FError and returns without throwing; the destructor then
// cleans up whatever had been made by that point.
TPrivateBus::TPrivateBus(const std::string& ServiceDir) {
    // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char folder[] = "/tmp/zelt-bus-XXXXXX";
    if (!mkdtemp(folder)) {
        FError = std::string("mkdtemp: ") + std::strerror(errno);
        return;
    }
    FFolder = folder;
    const std::string configFile = FFolder + "/bus.conf";
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the daemon reads it.
    std::ofstream(configFile) << Config(FFolder, ServiceDir);

    int out[2];
    if (pipe(out) != 0) {
        FError = "pipe failed";
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The daemon's standard output becomes the write end of the pipe, which is where
    // --print-address=1 sends the address.
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::string configArg = "--config-file=" + configFile;
    char* argv[] = {const_cast<char*>("dbus-daemon"), configArg.data(),
                    const_cast<char*>("--nofork"), const_cast<char*>("--print-address=1"), nullptr};
    const int spawned = posix_spawnp(&FPid, "dbus-daemon", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // While this process held the write end open, a daemon that died early would not show up as
    // end of file in the loop below.
    close(out[1]);
    if (spawned != 0) {
        // posix_spawnp returns the error number and does not set errno; the process ID is reset so
        // that the destructor does not signal or wait for anything.
        FPid = -1;
        close(out[0]);
        FError = std::string("dbus-daemon could not be started: ") + std::strerror(spawned);
        return;
    }
    // the daemon prints its address once it listens
    std::string line;
    pollfd p{out[0], POLLIN, 0};
    // The address may come in several parts, so reading goes on until a line break. The limit
    // applies to each wait, not to the sum of them; a timeout or end of file leaves the line
    // incomplete, which is reported below.
    while (line.find('\n') == std::string::npos && poll(&p, 1, StartWaitMs) > 0) {
        char buffer[512];
        const ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n <= 0) break;
        line.append(buffer, static_cast<size_t>(n));
    }
    close(out[0]);
    const size_t end = line.find('\n');
    if (end == std::string::npos) {
        FError = "dbus-daemon printed no address";
        return;
    }
    FAddress = line.substr(0, end);
    // Libraries look up the session bus through this variable and child processes inherit it, so
    // it has to be set before the first connection is made or the first listener started.
    setenv("DBUS_SESSION_BUS_ADDRESS", FAddress.c_str(), 1);
}

TPrivateBus::~TPrivateBus() {
    if (FPid > 0) {
        kill(FPid, SIGTERM);
        int status = 0;
        // Waiting collects the ended process, so no zombie remains, and makes sure the daemon is
        // gone before its folder is removed.
        waitpid(FPid, &status, 0);
    }
    if (!FFolder.empty()) {
        // the daemon leaves its socket file behind; the folder is the bus's own
        std::error_code ignored;
        // The form with an error code does not throw, which matters in a destructor; a folder that
        // cannot be removed is left behind without notice.
        std::filesystem::remove_all(FFolder, ignored);
    }
}

// The bus is created at the first call and stopped when the program ends; the variable is read
// only then, so setting it later has no effect.
TPrivateBus& PrivateBus() {
    // a test binary whose tests need services started by the bus names their folder first
    static TPrivateBus bus(std::getenv("ZELT_TEST_BUS_SERVICES") ? std::getenv("ZELT_TEST_BUS_SERVICES") : "");
    return bus;
}

}  // namespace zelt::test

namespace {

// Every test binary that links this file gets its own bus before the first test runs.
class TPrivateBusEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        // The first call to PrivateBus happens here and starts the daemon; if that failed, the
        // stored reason is printed with the failure.
        ASSERT_TRUE(zelt::test::PrivateBus().Running()) << zelt::test::PrivateBus().Error();
    }
};

// The initialiser runs before main, so linking the file is enough to register the environment. The
// test framework takes ownership of the object, which must therefore not be deleted here.
[[maybe_unused]] ::testing::Environment* const PrivateBusEnvironment =
    ::testing::AddGlobalTestEnvironment(new TPrivateBusEnvironment);

}  // namespace
