// Replays every seed and every regression case of each fuzz target through the target's own entry
// function, so the normal suite (and the sanitizer run) keeps what the fuzzer once found.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "broker/Wsockc.h"
#include "fuzz/FuzzTargets.h"

namespace zelt::fuzz {
namespace {

namespace fs = std::filesystem;

struct Target {
    const char* Name;  // its folder under tests/fuzz
    int (*Entry)(const uint8_t*, size_t);
};

// Both the replay and the dictionary test walk this table, so a target left out of it is not
// replayed at all.
const Target Targets[] = {
    {"reply_reader", ReplyReader},
    {"host_request", HostRequest},
    {"item_strings", ItemStrings},
    {"date_time", DateTime},
    {"docx_reader", DocxReader},
    {"template_file", TemplateFile},
};

// GoogleTest finds this by argument-dependent lookup and then shows the name instead of the raw
// bytes of the struct.
void PrintTo(const Target& target, std::ostream* out) {
    *out << target.Name;
}

// A missing folder gives an empty list, so a target needs no regressions folder. The paths are
// sorted because directory iteration has no fixed order.
std::vector<fs::path> CasesIn(const fs::path& folder) {
    std::vector<fs::path> cases;
    if (!fs::is_directory(folder)) return cases;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file()) cases.push_back(entry.path());
    std::sort(cases.begin(), cases.end());
    return cases;
}

// Binary mode keeps line ends and other control bytes as they are on every platform.
std::string Contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class Replay : public testing::TestWithParam<Target> {};

TEST_P(Replay, EverySeedAndRegressionCaseHoldsTheTargetsChecks) {
    const Target& target = GetParam();
    const fs::path folder = fs::path(ZELT_FUZZ_DIR) / target.Name;
    std::vector<fs::path> seeds = CasesIn(folder / "corpus");
    // Without this stop, a wrong path or an empty folder would pass with nothing replayed.
    ASSERT_FALSE(seeds.empty()) << "no seed corpus in " << folder;
    std::vector<fs::path> cases = seeds;
    std::vector<fs::path> regressions = CasesIn(folder / "regressions");
    cases.insert(cases.end(), regressions.begin(), regressions.end());

    for (const fs::path& file : cases) {
        std::string bytes = Contents(file);
        // The try sits inside the loop, so an exception from one file is reported and the files
        // after it still run.
        try {
            EXPECT_EQ(target.Entry(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 0)
                << file;
        } catch (const CheckFailure& failure) {
            // CheckFailure is itself a std::exception, so its handler has to come first or the
            // general one would take it.
            ADD_FAILURE() << file << ": " << failure.what();
        } catch (const std::exception& escaped) {
            ADD_FAILURE() << file << ": an exception left the target: " << escaped.what();
        }
    }
}

// The fuzzer starts from the seeds: between them they end the reply reader in each of its stages
// and take each road of a reply (an error, incomplete reads, a reply left over in the stream).
TEST(Seeds, TheReplyReadersReachEveryStageAndEveryKindOfReply) {
    using TStage = TReplyReader::TStage;
    std::vector<TStage> stages;
    bool error = false, incomplete = false, leftOver = false, upperHalf = false;
    for (const fs::path& file : CasesIn(fs::path(ZELT_FUZZ_DIR) / "reply_reader" / "corpus")) {
        const std::string bytes = Contents(file);
        TReplyReader reader;
        // The whole file goes in with one call. The count of bytes used is what later shows
        // whether something follows the reply.
        const size_t used = reader.Feed(bytes);
        stages.push_back(reader.Stage());
        // A seed that stops early still counts for its stage, but only a finished reply can set
        // the flags below.
        if (!reader.Done()) continue;
        error = error || (!reader.Text().empty() && reader.Text()[0] == '\x18');
        incomplete = incomplete || reader.ApplicationSegment() == "U411";
        leftOver = leftOver || used < bytes.size();
        upperHalf = upperHalf || std::any_of(reader.Text().begin(), reader.Text().end(),
                                             [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    }
    // The list is written out by hand, so a stage added to the reader is covered only once it is
    // named here too.
    for (TStage stage : {TStage::SecurityLength, TStage::Security, TStage::ApplicationLength, TStage::Application,
                         TStage::Text, TStage::Done})
        EXPECT_NE(std::find(stages.begin(), stages.end(), stage), stages.end())
            << "no seed ends in stage " << static_cast<int>(stage);
    EXPECT_TRUE(error) << "a server error";
    EXPECT_TRUE(incomplete) << "an incomplete read";
    EXPECT_TRUE(leftOver) << "bytes after a reply";
    EXPECT_TRUE(upperHalf) << "the code page's upper half";
}

// libFuzzer stops at a dictionary line it cannot read: each is a comment, empty, or
// name="text" with the escapes \\, \" and \xNN only.
TEST(Seeds, EveryDictionaryLineIsOneTheFuzzerReads) {
    size_t dictionaries = 0;
    for (const Target& target : Targets) {
        const fs::path file = fs::path(ZELT_FUZZ_DIR) / target.Name / "dictionary";
        if (!fs::exists(file)) continue;
        ++dictionaries;
        std::ifstream in(file);
        int number = 0;
        size_t entries = 0;
        for (std::string line; std::getline(in, line);) {
            ++number;
            if (line.empty() || line[0] == '#') continue;
            const size_t open = line.find('"');
            // The size test keeps the opening quote from also serving as the closing one, as in a
            // line that ends in name=".
            bool good = open != std::string::npos && line.size() > open + 1 && line.back() == '"';
            for (size_t i = 0; good && i < open; ++i)
                good = std::isalnum(static_cast<unsigned char>(line[i])) || line[i] == '_' || line[i] == '=';
            // The bound leaves out the closing quote, so any other bare quote found here is a
            // fault in the line.
            for (size_t i = open + 1; good && i + 1 < line.size(); ++i) {
                if (line[i] == '"') good = false;
                if (line[i] != '\\') continue;
                // A backslash right before the closing quote has nothing to escape; it gets 0,
                // which matches no escape and fails the line.
                const char next = i + 2 < line.size() ? line[i + 1] : 0;
                if (next == 'x') {
                    // Both hex digits must come before the closing quote: "\x41" passes, "\x4"
                    // does not.
                    good = i + 3 < line.size() - 1 && std::isxdigit(static_cast<unsigned char>(line[i + 2])) &&
                           std::isxdigit(static_cast<unsigned char>(line[i + 3]));
                    i += 3;
                } else {
                    good = next == '\\' || next == '"';
                    ++i;
                }
            }
            EXPECT_TRUE(good) << file << ":" << number << ": " << line;
            ++entries;
        }
        // A dictionary of nothing but comments and empty lines fails.
        EXPECT_GT(entries, 0u) << file;
    }
    // A target may go without a dictionary, but finding none at all means that the path is wrong
    // and nothing was checked.
    EXPECT_GT(dictionaries, 0u);
}

INSTANTIATE_TEST_SUITE_P(Targets, Replay, testing::ValuesIn(Targets),
                         [](const testing::TestParamInfo<Target>& info) {
                             // The name becomes part of the test's name, so it must be unique and
                             // made of letters, digits and underscores.
                             return std::string(info.param.Name);
                         });

}  // namespace
}  // namespace zelt::fuzz
