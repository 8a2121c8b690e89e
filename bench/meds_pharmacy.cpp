// links: zelt_chart zelt_testhost
// The medication lists of the pharmacy on the loopback host, and the outpatient sig of a complex
// dose. A display group of 20,000 items: a block of 100 near its end, and the place of an item
// found by its search key, should each take within twice the time of the group's first block.
// The sig of a complex dose of 500 rows should take within eleven times that of 50 rows.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "orderdialogs/fODMeds.h"
#include "orders/rODMeds.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Forms.h"
#include "session/uCore.h"
#include "support/host/SignOn.h"
#include "support/host/TestHost.h"

namespace {

constexpr int Items = 20000;
constexpr int Block = 100;

// One signed-on session over the demo pharmacy with a group of 20,000 items; its list's IEN.
int BenchList() {
    static std::unique_ptr<devserver::TestHost> host;
    static int list = 0;
    if (host) return list;
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ui::Application->Initialize();
    host = std::make_unique<devserver::TestHost>();
    for (const char* fixture : {"demo", "demo_orderchecks", "demo_orders", "demo_orderdialogs", "demo_pharmacy"})
        host->DataStore().LoadFixture(fixture);
    host->DataStore().Execute(
        "INSERT INTO display_group (ien, name, display_name, short_name, parent_ien, seq) VALUES"
        " (99, 'BENCH MEDICATIONS', 'Bench Meds', 'BENCH RX', 4, 99)");
    host->DataStore().Execute(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?1)"
        " INSERT INTO orderable_item (ien, name, filler) SELECT 100000 + i, printf('BENCH ITEM %05d TAB', i), 'PSO' FROM n",
        {static_cast<std::int64_t>(Items)});
    host->DataStore().Execute(
        "INSERT INTO med_list_item (dgroup_ien, orderable_ien, name) SELECT 99, ien, name FROM orderable_item"
        " WHERE ien > 100000");
    zelt::test::SignedOnToHost(*host, "tallis12;maren.1201", "610");
    zelt::User = std::make_unique<zelt::TUser>();
    zelt::Patient = std::make_unique<zelt::TPatient>();
    zelt::Patient->SetDFN("100010");
    zelt::Encounter = std::make_unique<zelt::TEncounter>();
    zelt::test::EndSessionAtExit();
    int count = 0;
    zelt::ListForOrderable(list, count, "BENCH RX");
    if (count != Items) std::abort();
    return list;
}

void BM_FirstBlock(benchmark::State& state) {
    const int list = BenchList();
    for (auto _ : state) {
        rtl::TStringList items;
        zelt::SubsetOfOrderable(&items, true, list, 0, Block - 1);
        if (items.Count() != Block) state.SkipWithError("the first block is short");
    }
}
BENCHMARK(BM_FirstBlock)->Unit(benchmark::kMillisecond);

void BM_BlockNearTheEnd(benchmark::State& state) {
    const int list = BenchList();
    for (auto _ : state) {
        rtl::TStringList items;
        zelt::SubsetOfOrderable(&items, true, list, Items - 2 * Block, Items - Block - 1);
        if (items.Count() != Block) state.SkipWithError("the block near the end is short");
    }
}
BENCHMARK(BM_BlockNearTheEnd)->Unit(benchmark::kMillisecond);

void BM_IndexOfOrderable(benchmark::State& state) {
    const int list = BenchList();
    for (auto _ : state) {
        const int at = zelt::IndexOfOrderable(list, "BENCH ITEM 19950");
        if (at != 19949) state.SkipWithError("the item was not found where it stands");
    }
}
BENCHMARK(BM_IndexOfOrderable)->Unit(benchmark::kMillisecond);

// A complex dose of that many rows, each joined to the next by THEN.
zelt::TODMedsValues ComplexDose(int Rows) {
    zelt::TODMedsValues v;
    v.ComplexTab = true;
    v.SIGVerb = "TAKE";
    v.SIGPrep = "BY";
    v.DrugID = "901";
    v.AllDrugs = {"901^10^MG^LISINOPRIL 10MG TAB^1"};
    v.AllDoses = {"10MG^901^10&MG&1&TABLET&10MG&901&10&MG", "20MG^901^20&MG&2&TABLETS&20MG&901&10&MG"};
    for (int row = 1; row <= Rows; ++row)
        v.Rows.push_back({"", row % 2 ? "10MG" : "20MG", "PO\t1^ORAL^PO^MOUTH", "BID\tBID^TWICE A DAY^C^09-17",
                          std::to_string(row) + " DAYS", "", "THEN", ""});
    v.Rows.push_back({});
    return v;
}

void BM_OutpatientSig(benchmark::State& state) {
    const zelt::TODMedsValues dose = ComplexDose(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(zelt::OutpatientSig(dose));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_OutpatientSig)->Arg(50)->Arg(500)->Unit(benchmark::kMicrosecond)->Complexity();

}  // namespace

BENCHMARK_MAIN();
