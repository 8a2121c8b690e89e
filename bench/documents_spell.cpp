// links: zelt_chart
// The spelling walk over notes of 250 to 2,000 lines with the installed dictionaries: the time
// until the first problem stays flat in the note's length (the walk reads only as far as it has
// to), the whole walk grows linearly, and each grammar parse stays within its limit.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "documents/uSpell.h"

using namespace zelt;

namespace {

// A clinic note's paragraph of eight lines: a heading, wrapped sentences, values, and one
// misspelling ("pateint") in its second line.
const char* Paragraph[] = {
    "S:",
    "The pateint reports chest pain that began three days ago and is worse",
    "when climbing stairs. She denies fever, cough or shortness of breath.",
    "O:",
    "BP 128/82   HR 76   Temp 36.8",
    "Lungs are clear to auscultation and the heart sounds are regular.",
    "A/P: Stable angina is likely. Continue aspirin and review the stress test",
    "result at the next visit in two weeks.",
};

std::string Note(int Lines) {
    std::string text;
    for (int i = 0; i < Lines; ++i) {
        if (i > 0) text += "\r\n";
        text += Paragraph[i % 8];
    }
    return text;
}

rtl::TSpellEngine& Spelling() {
    static rtl::TSpellEngine engine(rtl::DefaultAffixFile, rtl::DefaultDictionaryFile);
    return engine;
}

rtl::TGrammarEngine& Grammar() {
    static rtl::TGrammarEngine engine;
    return engine;
}

void BM_FirstProblem(benchmark::State& state) {
    const std::string text = Note(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        TSpellCheckSession session(text, true, TSpellOptions::FromSettings(""));
        session.SetEngines(&Spelling(), nullptr);
        benchmark::DoNotOptimize(session.FindNext());
    }
}
BENCHMARK(BM_FirstProblem)->Arg(250)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMicrosecond);

// Besides the whole walk's time: each later step (the next problem after Ignore Once) against the
// first one (goal: within 2x), and the time per 1,000 lines, which stays flat while the walk is
// linear (goal: at most 2.2x per doubling of the note, that is 1.1x per 1,000 lines).
void BM_WholeWalk(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const int lines = static_cast<int>(state.range(0));
    const std::string text = Note(lines);
    int problems = 0;
    double first = 0, later = 0, whole = 0;
    int firsts = 0, laters = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        TSpellCheckSession session(text, true, TSpellOptions::FromSettings(""));
        session.SetEngines(&Spelling(), nullptr);
        problems = 0;
        for (;;) {
            const auto before = Clock::now();
            const bool found = session.FindNext();
            const double took = std::chrono::duration<double>(Clock::now() - before).count();
            if (problems == 0) first += took, ++firsts;
            else if (found) later += took, ++laters;
            if (!found) break;
            ++problems;
            session.IgnoreOnce();
        }
        whole += std::chrono::duration<double>(Clock::now() - start).count();
    }
    state.counters["problems"] = problems;
    if (firsts > 0 && laters > 0) state.counters["step_vs_first"] = (later / laters) / (first / firsts);
    state.counters["goal_step_vs_first"] = 2;
    state.counters["ms_per_1000_lines"] = whole / static_cast<double>(state.iterations()) * 1e3 * 1000 / lines;
}
BENCHMARK(BM_WholeWalk)->Arg(250)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

// Ignore All on the first misspelling: the rest of the walk reads the note without stopping.
void BM_WalkAfterIgnoreAll(benchmark::State& state) {
    const std::string text = Note(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        TSpellCheckSession session(text, true, TSpellOptions::FromSettings(""));
        session.SetEngines(&Spelling(), nullptr);
        if (session.FindNext()) session.IgnoreAll();
        while (session.FindNext()) session.IgnoreOnce();
    }
}
BENCHMARK(BM_WalkAfterIgnoreAll)->Arg(250)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_GrammarSentence(benchmark::State& state) {
    const char* sentences[] = {
        "Lungs are clear to auscultation and the heart sounds are regular.",
        "She denies fever, cough or shortness of breath.",
        "The patient reports chest pain that began three days ago and is worse when climbing stairs.",
        "Continue aspirin and review the stress test result at the next visit in two weeks.",
    };
    const char* sentence = sentences[state.range(0)];
    rtl::TGrammarEngine& engine = Grammar();
    for (auto _ : state) benchmark::DoNotOptimize(engine.Check(sentence));
    state.counters["limit_s"] = engine.MaxParseSeconds();
}
BENCHMARK(BM_GrammarSentence)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

}  // namespace
