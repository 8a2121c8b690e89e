// links: zelt_testhost zelt_base
// Time from starting the zelt program to its main window showing a demo patient (the last call of
// the patient's set-up reaching the host), against a host on loopback, beside its goal of half a
// second, and the number of server calls the program made by then. Runs the built program on Qt's
// offscreen platform; ZELT_PROGRAM names another program file than the build's own.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <unistd.h>

#include "platform/shell/ProgramInfo.h"
#include "platform/shell/Shell.h"
#include "support/host/TestHost.h"

namespace {

// The last call the main window makes while it shows a newly chosen patient.
constexpr const char* PatientShownCall = "QBWCOM PTOBJ";

std::string ProgramFile() {
    if (const char* given = std::getenv("ZELT_PROGRAM"); given && *given) return given;
    return (std::filesystem::path(rtl::ProgramFileName()).parent_path().parent_path() / "src" / "app" / "zelt")
        .string();
}

// Index of the first call of that name, -1 while none came.
int FirstCall(const devserver::TestHost& Host, const std::string& Name) {
    const auto calls = Host.Calls();
    for (size_t i = 0; i < calls.size(); ++i)
        if (calls[i].Name == Name) return static_cast<int>(i);
    return -1;
}

constexpr double StartGoalMs = 500;

void StartToPatientShown(benchmark::State& state) {
    const std::string program = ProgramFile();
    if (!std::filesystem::exists(program)) {
        state.SkipWithError(("no program at " + program).c_str());
        return;
    }
    const auto folder = std::filesystem::temp_directory_path() / ("zelt-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    ::setenv("ZELT_REGISTRY_DIR", folder.c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("ZELT_SIGNON_CODES_FD", "0", 1);
    ::setenv("ZELT_SELECT_PATIENT", "100001", 1);
    ::setenv("ZELT_CLOSE_AFTER_MS", "60000", 1);
    double calls = 0, totalMs = 0, runs = 0;
    for (auto _ : state) {
        devserver::TestHost host;
        host.DataStore().LoadFixture("demo");
        rtl::TProcess process;
        const auto started = std::chrono::steady_clock::now();
        if (!process.Start(program, {"S=127.0.0.1", "P=" + std::to_string(host.Port()), "SPLASH=OFF"},
                           folder.string(), "quiller12;jonas.1202")) {
            state.SkipWithError("the program did not start");
            break;
        }
        int shown = -1;
        while ((shown = FirstCall(host, PatientShownCall)) < 0 && process.Running() &&
               std::chrono::steady_clock::now() - started < std::chrono::seconds(60))
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - started;
        process.Terminate();
        if (shown < 0) {
            state.SkipWithError(("the patient was not shown: " + process.ReadOutput()).c_str());
            break;
        }
        state.SetIterationTime(elapsed.count());
        totalMs += elapsed.count() * 1e3;
        ++runs;
        calls = shown + 1;
    }
    state.counters["server_calls"] = calls;
    if (runs > 0) {
        state.counters["goal_ms"] = StartGoalMs;
        state.counters["within_goal"] = totalMs / runs <= StartGoalMs ? 1 : 0;
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

}  // namespace

BENCHMARK(StartToPatientShown)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
