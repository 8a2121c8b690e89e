// links: zelt_chart zelt_testhost
// The order text and the save layout of an order of 50 prompts, each with `instances` answers, and
// a word-processing answer of 100 lines per instance (2,000 lines at 20 instances). Both should
// grow linearly with the number of answers: ten times the answers within eleven times the time.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "orders/uOrderResponses.h"
#include "platform/ui/Forms.h"
#include "session/uCore.h"
#include "support/host/SignOn.h"
#include "support/host/TestHost.h"

namespace {

// Sets both the rows that Host inserts and the answers that Filled gives, so the ids P1 to P50
// match on both sides. Keep it below 99, the number the COMMENT prompt takes.
constexpr int Prompts = 50;
constexpr int WPLinesPerInstance = 100;

// One signed-on session over the demo store with a dialog of 50 prompts and a text prompt.
devserver::TestHost& Host() {
    // The lambda runs on the first call only; both benchmarks, at both sizes, then share this host
    // and the session globals set here.
    static std::unique_ptr<devserver::TestHost> host = [] {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ui::Application->Initialize();
        auto made = std::make_unique<devserver::TestHost>();
        made->DataStore().LoadFixture("demo");
        made->DataStore().LoadFixture("demo_orderchecks");
        made->DataStore().LoadFixture("demo_orders");
        made->DataStore().LoadFixture("demo_orderdialogs");
        made->DataStore().Execute(
            "INSERT INTO order_dialog (ien, name, display_name, dgroup_ien) VALUES (199, 'ZZ BENCH', 'Bench', 10)");
        // The number p serves as both prompt_ien and sequence. Every fifth prompt leads with
        // "Then" and every tenth has new_line set: P5 gets only the lead, P10 gets both, P7
        // neither.
        for (int p = 1; p <= Prompts; ++p)
            made->DataStore().Execute(
                "INSERT INTO dialog_prompt (dialog_ien, prompt_id, prompt_ien, sequence, leading, omit, new_line)"
                " VALUES (199, ?1, ?2, ?2, ?3, 'NONE', ?4)",
                {"P" + std::to_string(p), static_cast<std::int64_t>(p), p % 5 == 0 ? "Then" : "",
                 static_cast<std::int64_t>(p % 10 == 0 ? 1 : 0)});
        made->DataStore().Execute(
            "INSERT INTO dialog_prompt (dialog_ien, prompt_id, prompt_ien, sequence) VALUES (199, 'COMMENT', 99, 99)");
        zelt::test::SignedOnToHost(*made, "tallis12;maren.1201", "610");
        zelt::User = std::make_unique<zelt::TUser>();
        zelt::Patient = std::make_unique<zelt::TPatient>();
        zelt::Patient->SetDFN("100013");
        zelt::Encounter = std::make_unique<zelt::TEncounter>();
        zelt::test::EndSessionAtExit();
        return made;
    }();
    return *host;
}

// Host() is called for its effect: dialog 199 has to be in the store and the session signed on
// before SetDialog names it. With 20 instances this makes 1,000 short answers.
std::unique_ptr<zelt::TResponses> Filled(int Instances) {
    Host();
    auto responses = std::make_unique<zelt::TResponses>();
    responses->SetDialog("ZZ BENCH");
    for (int p = 1; p <= Prompts; ++p)
        for (int i = 1; i <= Instances; ++i) {
            const std::string value = "value " + std::to_string(p) + "." + std::to_string(i);
            responses->Update("P" + std::to_string(p), i, value, value);
        }
    std::string text;
    // Each line is 99 to 102 characters before its line break, more than 74 and less than twice
    // that. The text grows with Instances but is stored as one answer, under instance 1.
    for (int line = 0; line < WPLinesPerInstance * Instances; ++line)
        text += "A line of the order's comment that is long enough to be wrapped once at the seventy-fourth "
                "column " + std::to_string(line) + "\r\n";
    responses->Update("COMMENT", 1, "^WP^", text);
    return responses;
}

void BM_OrderText(benchmark::State& state) {
    auto responses = Filled(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(responses->OrderText());
    // N is the instances per prompt, not the answers; answers are a fixed multiple of it, so
    // linear growth shows the same in either.
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_OrderText)->Arg(2)->Arg(20)->Unit(benchmark::kMillisecond)->Complexity();

void BM_SaveLayout(benchmark::State& state) {
    auto responses = Filled(static_cast<int>(state.range(0)));
    rtl::TStringList checks;
    // These ten long checks are the same at both sizes, adding a constant cost rather than growth.
    for (int i = 0; i < 10; ++i) checks.Add(std::to_string(i) + "^" + std::string(600, 'c') + "^2^x");
    zelt::TConstructOrder order;
    order.DialogName = "ZZ BENCH";
    order.DGroup = 10;
    // The order holds plain pointers to checks and to the list inside responses, so both locals
    // must outlive the timed loop.
    order.OCList = &checks;
    order.ResponseList = &responses->TheList();
    zelt::TOrder none;
    for (auto _ : state) benchmark::DoNotOptimize(zelt::NewOrderParams(none, order, ""));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SaveLayout)->Arg(2)->Arg(20)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
