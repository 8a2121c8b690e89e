// links: zelt_chart zelt_testhost zelt_bench_uimain
// The graph cache's answers over 5,000 and 10,000 cached view lines: the names of the personal
// views, the last personal view packed and one line per component, and the last lab group. The
// walk is linear: twice the lines should cost at most 2.2 times.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "graphs/fGraphData.h"
#include "session/uCore.h"
#include "support/host/SignOn.h"
#include "support/host/TestHost.h"

namespace {

zelt::TfrmGraphData& GraphData() {
    static std::unique_ptr<devserver::TestHost> host;
    static std::unique_ptr<zelt::TfrmGraphData> form = [] {
        host = std::make_unique<devserver::TestHost>();
        host->DataStore().LoadFixture("demo");
        zelt::test::SignedOnToHost(*host, "tallis12;maren.1201", "610");
        zelt::User = std::make_unique<zelt::TUser>();
        zelt::test::EndSessionAtExit();
        return std::make_unique<zelt::TfrmGraphData>(nullptr);
    }();
    return *form;
}

// Views of five components each: public ones first, then personal ones, then lab groups, as the
// cache holds them after sign-on; a third of the lines each.
void HoldViews(int Lines) {
    zelt::GtslAllViews->Clear();
    const int perKind = Lines / 3 / 6;
    const char* kinds[] = {"-2", "-1", "-3"};
    int number = 0;
    for (const char* kind : kinds)
        for (int view = 0; view < perKind; ++view) {
            ++number;
            const std::string id = std::to_string(number);
            const std::string name = std::string(kind) == "-3" ? id + ")GROUP " + id : "VIEW " + id;
            zelt::GtslAllViews->Add(std::string(kind) + "^V^" + id + "^" + name + "^^");
            for (int item = 1; item <= 5; ++item)
                zelt::GtslAllViews->Add(std::string(kind) + "^C^" + id + "^ITEM " + std::to_string(item) + "^63^" +
                                        std::to_string(item));
        }
}

void CachedViews(benchmark::State& state) {
    GraphData();
    const int lines = static_cast<int>(state.range(0));
    HoldViews(lines);
    const int perKind = lines / 3 / 6;
    const std::string lastPersonal = "VIEW " + std::to_string(2 * perKind);
    const int lastGroup = 3 * perKind;
    for (auto _ : state) {
        size_t answered = 0;
        answered += zelt::GetGraphProfiles("1", "0", 0, 0)->Count();
        answered += zelt::GetGraphProfiles(lastPersonal, "0", 0, 0)->Count();
        answered += zelt::GetGraphProfiles(lastPersonal, "0", 1, 0)->Count();
        answered += zelt::GetATestGroup(lastGroup, 0)->Count();
        if (answered != static_cast<size_t>(perKind + 1 + 5 + 5)) {
            state.SkipWithError("the cache did not answer every question");
            break;
        }
        benchmark::DoNotOptimize(answered);
    }
    state.SetComplexityN(lines);
}

}  // namespace

BENCHMARK(CachedViews)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
