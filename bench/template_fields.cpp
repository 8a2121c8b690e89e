// links: zelt_chart zelt_bench_uimain
// Building and laying out a dialog entry for a text of 200 to 800 lines with a field marker on
// most lines. The time should grow linearly with the lines (twice the lines in at most about 2.2
// times the time). The fields are in the session's cache before the first build, as after their
// one load from the host: a build that asked the host again would fail here, having none, and the
// counter "fields" shows that the cache holds each distinct field once.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/ui/Forms.h"
#include "templates/fields/uTemplateFields.h"

using namespace zelt;

namespace {

const char* const FieldRecords[][3] = {
    {"1", "EDIT FIELD^E^0^20^^^0^0^0^40^0^0^0^0^0^", ""},
    {"2", "COMBO FIELD^C^0^0^^^2^0^0^0^0^0^0^0^0^", "Mild|Moderate|Severe"},
    {"3", "BUTTON FIELD^B^0^0^^^1^0^0^0^0^0^0^0^0^", "Yes|No|Unknown"},
    {"4", "CHECK FIELD^X^0^0^^^0^0^0^0^0^0^0^0^0^", "Fever|Cough|Chills"},
    {"5", "RADIO FIELD^R^0^0^^^1^1^0^0^0^0^0^0^0^", "Left|Right|Both"},
    {"6", "NUMBER FIELD^N^0^0^^^0^1^0^0^0^0^0^10^1^", ""},
    {"7", "TEXT FIELD^T^0^0^^^0^0^0^0^0^0^0^0^0^", "Read this first."},
    {"8", "WP FIELD^W^0^40^^^0^0^0^2^0^0^0^0^0^", "No change."},
};

void LoadFields() {
    if (!TemplateFieldCache().empty()) return;
    for (const auto& record : FieldRecords) {
        rtl::TStringList lines;
        lines.Add(record[0]);
        lines.Add(record[1]);
        std::string items = record[2];
        for (size_t at = 0; !items.empty();) {
            const size_t bar = items.find('|', at);
            lines.Add("I^" + items.substr(at, bar == std::string::npos ? std::string::npos : bar - at));
            if (bar == std::string::npos) break;
            at = bar + 1;
        }
        // the cache holds every field made
        std::make_unique<TTemplateField>(&lines).release();
    }
}

std::string MarkedText(int Lines) {
    std::string text;
    for (int i = 0; i < Lines; ++i) {
        text += "Line " + std::to_string(i) + " of the assessment with some prose";
        if (i % 5 != 4) text += " {FLD:" + std::string(FieldRecords[i % 8][1]).substr(0, std::string(FieldRecords[i % 8][1]).find('^')) + "} and after";
        text += "\r\n";
    }
    return text;
}

void BM_BuildAndLayOutEntry(benchmark::State& state) {
    LoadFields();
    auto form = rtl::CreateUnique<ui::TForm>(nullptr);
    form->SetBounds(0, 0, 700, 500);
    std::string text = MarkedText(static_cast<int>(state.range(0)));
    AssignFieldIDs(text);
    rtl::TStringList ids;
    ids.Add("DLG1");
    for (auto _ : state) {
        TTemplateDialogEntry* entry = GetDialogEntry(form.get(), "DLG1", text);
        benchmark::DoNotOptimize(entry->GetPanel(660, form.get(), nullptr));
        FreeEntries(&ids);
    }
    state.counters["fields"] = static_cast<double>(TemplateFieldCache().size());
}

BENCHMARK(BM_BuildAndLayOutEntry)->Arg(200)->Arg(400)->Arg(800)->Unit(benchmark::kMillisecond);

}  // namespace
