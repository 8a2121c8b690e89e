// links: zelt_chart zelt_bench_uimain
// The older outpatient dialog's complex dose editor: its rows loaded from the dose responses,
// checked as OK checks them, and written back as one instance per row, for 10 and for 100 rows.
// The work grows with the rows: 100 rows should take within 11 times the time of 10.
// BM_ComplexEditorRatio gives that ratio from one run, both sizes in turn.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "orderdialogs/fODMedComplex.h"
#include "orders/uODBase.h"
#include "orders/uOrderResponses.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/Strings.h"

namespace {

zelt::TCtrlInits& Inits() {
    static zelt::TCtrlInits inits;
    static bool loaded = false;
    if (!loaded) {
        rtl::TStringList lines;
        for (const char* line : {"~Verb", "dTAKE^TAKE", "~Instruct", "i1", "i2", "~Route", "i1^ORAL^PO", "~Schedules",
                                 "iDAILY", "iBID", "~Nouns", "iTABLET(S)"})
            lines.Add(line);
        inits.LoadDefaults(&lines);
        loaded = true;
    }
    return inits;
}

void FillDoses(zelt::TResponses& Responses, int Rows) {
    Responses.Clear();
    for (int row = 1; row <= Rows; ++row) {
        const std::string amount = std::to_string(row % 4 + 1);
        Responses.Update("INSTR", row, amount, amount);
        Responses.Update("MISC", row, "TABLET(S)", "TABLET(S)");
        Responses.Update("ROUTE", row, "1", "PO");
        Responses.Update("SCHEDULE", row, row % 2 ? "DAILY" : "BID", row % 2 ? "DAILY" : "BID");
        Responses.Update("DAYS", row, "7", "7");
    }
}

// One pass of the editor's work on Rows doses: load, check and save.
void EditorPass(zelt::TfrmODMedComplex& Form, zelt::TResponses& Responses) {
    Form.Load(&Inits(), &Responses);
    benchmark::DoNotOptimize(Form.ValidationMessages());
    Form.SaveResponses(&Responses);
}

void BM_ComplexEditorResponses(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    auto form = rtl::CreateUnique<zelt::TfrmODMedComplex>(nullptr);
    zelt::TResponses responses;
    FillDoses(responses, rows);
    for (auto _ : state) EditorPass(*form, responses);
    if (responses.InstanceCount("INSTR") != rows) state.SkipWithError("the rows were not all written back");
    state.counters["rows"] = rows;
}
BENCHMARK(BM_ComplexEditorResponses)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

double MicrosecondsPerPass(int Rows, int Passes) {
    auto form = rtl::CreateUnique<zelt::TfrmODMedComplex>(nullptr);
    zelt::TResponses responses;
    FillDoses(responses, Rows);
    EditorPass(*form, responses);  // warm
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < Passes; ++i) EditorPass(*form, responses);
    const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
    return took.count() / Passes;
}

void BM_ComplexEditorRatio(benchmark::State& state) {
    double ten = 0, hundred = 0;
    for (auto _ : state) {
        ten = MicrosecondsPerPass(10, 200);
        hundred = MicrosecondsPerPass(100, 20);
    }
    state.counters["us_10"] = ten;
    state.counters["us_100"] = hundred;
    state.counters["ratio"] = ten > 0 ? hundred / ten : 0;
}
BENCHMARK(BM_ComplexEditorRatio)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
