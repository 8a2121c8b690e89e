// Replays every seed and every regression case of each fuzz target through the target's own entry
// function, so the normal suite (and the sanitizer run) keeps what the fuzzer once found.
#include <gtest/gtest.h>

#include <algorithm>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "fuzz/FuzzTargets.h"

namespace zelt::fuzz {
namespace {

namespace fs = std::filesystem;

struct Target {
    const char* Name;  // its folder under tests/fuzz
    int (*Entry)(const uint8_t*, size_t);
};

const Target Targets[] = {
    {"reply_reader", ReplyReader},
    {"host_request", HostRequest},
    {"item_strings", ItemStrings},
    {"date_time", DateTime},
    {"docx_reader", DocxReader},
    {"template_file", TemplateFile},
};

void PrintTo(const Target& target, std::ostream* out) {
    *out << target.Name;
}

std::vector<fs::path> CasesIn(const fs::path& folder) {
    std::vector<fs::path> cases;
    if (!fs::is_directory(folder)) return cases;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file()) cases.push_back(entry.path());
    std::sort(cases.begin(), cases.end());
    return cases;
}

std::string Contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class Replay : public testing::TestWithParam<Target> {};

TEST_P(Replay, EverySeedAndRegressionCaseHoldsTheTargetsChecks) {
    const Target& target = GetParam();
    const fs::path folder = fs::path(ZELT_FUZZ_DIR) / target.Name;
    std::vector<fs::path> seeds = CasesIn(folder / "corpus");
    ASSERT_FALSE(seeds.empty()) << "no seed corpus in " << folder;
    std::vector<fs::path> cases = seeds;
    std::vector<fs::path> regressions = CasesIn(folder / "regressions");
    cases.insert(cases.end(), regressions.begin(), regressions.end());

    for (const fs::path& file : cases) {
        std::string bytes = Contents(file);
        try {
            EXPECT_EQ(target.Entry(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 0)
                << file;
        } catch (const CheckFailure& failure) {
            ADD_FAILURE() << file << ": " << failure.what();
        } catch (const std::exception& escaped) {
            ADD_FAILURE() << file << ": an exception left the target: " << escaped.what();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, Replay, testing::ValuesIn(Targets),
                         [](const testing::TestParamInfo<Target>& info) {
                             return std::string(info.param.Name);
                         });

}  // namespace
}  // namespace zelt::fuzz
