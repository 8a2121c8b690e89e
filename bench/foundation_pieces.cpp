// links: zelt_base
// Item-string pieces over a 100,000-line reply and the server date-time formatting, so that later
// changes to the hottest helpers can be compared.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "foundation/QBFn.h"

namespace {

// A reply as the host sends it: IEN, name, date-time, location and flags per line.
const std::vector<std::string>& Reply() {
    // Built once, on the first call, and shared by reference, so whichever benchmark runs first
    // pays for the 100,000 lines before its timed loop starts. The list is const: a benchmark that
    // edits lines must take its own copy.
    static const std::vector<std::string> lines = [] {
        std::vector<std::string> result;
        result.reserve(100000);
        // Each line has eight pieces, the fifth empty. For i = 0 it is 1000^PATIENT,NAME
        // 0^3140101.100000^WARD 0;BED 0^^1^A^0.
        for (int i = 0; i < 100000; ++i)
            result.push_back(std::to_string(1000 + i) + "^PATIENT,NAME " + std::to_string(i) +
                             "^3140101." + std::to_string(100000 + i % 135959) + "^WARD " +
                             std::to_string(i % 40) + ";BED " + std::to_string(i % 12) + "^^1^A^" +
                             std::to_string(i * 7));
        return result;
    }();
    return lines;
}

void BM_PieceOverReply(benchmark::State& state) {
    const auto& lines = Reply();
    const int pieceNum = static_cast<int>(state.range(0));
    for (auto _ : state) {
        size_t total = 0;
        // Summing the sizes uses every result, so the optimizer cannot drop the calls.
        for (const auto& line : lines) total += zelt::Piece(line, '^', pieceNum).size();
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(lines.size()));
}
// Piece 1 ends at the first delimiter, 4 lies mid-line, and 9 is one past the last piece, so the
// whole line is searched in vain.
BENCHMARK(BM_PieceOverReply)->Arg(1)->Arg(4)->Arg(9);

void BM_PiecesOverReply(benchmark::State& state) {
    const auto& lines = Reply();
    for (auto _ : state) {
        size_t total = 0;
        for (const auto& line : lines) total += zelt::Pieces(line, '^', 2, 4).size();
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(lines.size()));
}
BENCHMARK(BM_PiecesOverReply);

void BM_SetPieceOverReply(benchmark::State& state) {
    const auto& lines = Reply();
    const int pieceNum = static_cast<int>(state.range(0));
    // The copy is made once and keeps its edits: from the second iteration on, the calls get lines
    // that an earlier pass has already changed.
    std::vector<std::string> work(lines);
    for (auto _ : state) {
        for (auto& line : work) zelt::SetPiece(line, '^', pieceNum, "X");
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(lines.size()));
}
// Piece 2 exists in each line; 12 lies beyond the eight that the lines start with.
BENCHMARK(BM_SetPieceOverReply)->Arg(2)->Arg(12);

void BM_FormatWQDateTime(benchmark::State& state) {
    const auto& lines = Reply();
    std::vector<double> values;
    values.reserve(lines.size());
    // Conversion to numbers happens before the timed loop, so only the formatting is measured.
    for (const auto& line : lines)
        values.push_back(zelt::MakeWQDateTime(zelt::Piece(line, '^', 3)));
    for (auto _ : state) {
        size_t total = 0;
        for (double v : values) total += zelt::FormatWQDateTime("mmm dd,yyyy@hh:nn", v).size();
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(values.size()));
}
BENCHMARK(BM_FormatWQDateTime);

void BM_SetListWQDateTime(benchmark::State& state) {
    const auto& lines = Reply();
    for (auto _ : state) {
        // The list is handed over for changing, so each iteration fills a new one with the clock
        // stopped. Its destruction at the end of the body is still timed.
        state.PauseTiming();
        rtl::TStringList list;
        for (const auto& line : lines) list.Add(line);
        state.ResumeTiming();
        zelt::SetListWQDateTime("mm/dd/yy hh:nn", &list, '^', 3, false);
        benchmark::DoNotOptimize(list.Count());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(lines.size()));
}
BENCHMARK(BM_SetListWQDateTime);

void BM_WQDateTimeRoundTrip(benchmark::State& state) {
    for (auto _ : state) {
        // Each conversion takes the previous result, which makes the 1000 round trips one
        // dependent chain. Restarting from the same value keeps iterations alike.
        double v = 3140101.123045;
        for (int i = 0; i < 1000; ++i)
            v = zelt::DateTimeToWQDateTime(zelt::WQDateTimeToDateTime(v));
        benchmark::DoNotOptimize(v);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_WQDateTimeRoundTrip);

}  // namespace
