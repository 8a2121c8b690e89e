// links: zelt_chart zelt_testhost
// A clinic's encounter form of 3,000 code lines in 60 sections: loading it once for a location
// (every list of the form from a host on loopback), and listing one section's codes, which asks
// the host nothing and should grow linearly with the section.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "broker/QBNet.h"
#include "broker/Trpcb.h"
#include "encounter/rVOK.h"
#include "platform/ui/Forms.h"
#include "session/uCore.h"
#include "support/host/SignOn.h"
#include "support/host/TestHost.h"

namespace {

constexpr int Sections = 60;
constexpr int CodesPerSection = 50;
int SectionSize = 50;  // the one section of location 22's form

std::vector<std::string> FormLines(int SectionCount, int Codes) {
    std::vector<std::string> lines{"21^PRIMARY CARE BLUE"};
    for (int s = 1; s <= SectionCount; ++s) {
        lines.push_back("^SECTION " + std::to_string(s));
        for (int c = 1; c <= Codes; ++c)
            lines.push_back(std::to_string(10000 + s * 100 + c) + "^PROCEDURE " +
                            std::to_string(c) + " OF SECTION " + std::to_string(s) +
                            "^^^^^^^^^^59^");
    }
    return lines;
}

// One signed-on session over the demo store for the whole run.
devserver::TestHost& Host() {
    static std::unique_ptr<devserver::TestHost> host = [] {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ui::Application->Initialize();
        auto made = std::make_unique<devserver::TestHost>();
        made->DataStore().LoadFixture("demo");
        made->DataStore().LoadFixture("demo_encounter");
        auto form = [](const devserver::Request& request) {
            if (request.Params[0].Value == "22")
                return devserver::Reply::Lines(FormLines(1, SectionSize));
            return devserver::Reply::Lines(FormLines(Sections, CodesPerSection));
        };
        for (const char* name : {"QBWVOK DIAG", "QBWVOK PROC", "QBWVOK VISIT"})
            made->On(name, form);
        zelt::test::SignedOnToHost(*made, "tallis12;maren.1201", "610");
        zelt::User = std::make_unique<zelt::TUser>();
        zelt::Encounter = std::make_unique<zelt::TEncounter>();
        zelt::Encounter->SetDateTime(3261215.103);
        zelt::Patient = std::make_unique<zelt::TPatient>();
        zelt::Patient->SetDFN("100001");
        zelt::test::EndSessionAtExit();
        return made;
    }();
    return *host;
}

// Each round is a change of location, so the whole form is read again.
void LoadClinicForm(benchmark::State& state) {
    Host();
    rtl::TStringList sections;
    bool other = false;
    for (auto _ : state) {
        zelt::SetRPCEncLocation(other ? 23 : 21);
        other = !other;
        sections.Clear();
        zelt::ListProcedureSections(&sections);
    }
    if (sections.Count() != Sections) state.SkipWithError("the form did not load");
}

void ListSectionCodes(benchmark::State& state) {
    devserver::TestHost& host = Host();
    SectionSize = static_cast<int>(state.range(0));
    zelt::ResetVOKCaches();
    zelt::SetRPCEncLocation(22);
    rtl::TStringList sections, codes;
    zelt::ListProcedureSections(&sections);
    const size_t callsBefore = host.Calls().size();
    for (auto _ : state) {
        zelt::ListProcedureCodes(&codes, 0);
        benchmark::DoNotOptimize(codes.Count());
    }
    state.counters["host calls"] = static_cast<double>(host.Calls().size() - callsBefore);
    if (codes.Count() != SectionSize) state.SkipWithError("the section was not listed whole");
    state.SetComplexityN(state.range(0));
}

}  // namespace

BENCHMARK(LoadClinicForm)->Unit(benchmark::kMillisecond);
BENCHMARK(ListSectionCodes)
    ->RangeMultiplier(4)
    ->Range(50, 3200)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMicrosecond);
