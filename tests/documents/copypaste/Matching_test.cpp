// The copy/paste monitor without windows: its text helpers, the matching of pastes against the
// session buffer, the matching threads beside the main thread, and the log. Nothing here makes a
// window or touches the clipboard, so the binary also runs under the thread sanitizer, which sees
// the races the monitor's lock prevents.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "documents/copypaste/CopyMonitor.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/SysUtils.h"

using namespace zelt;

namespace {

std::vector<std::string> LinesOf(const rtl::TStrings& List) {
    std::vector<std::string> lines;
    for (int i = 0; i < List.Count(); ++i) lines.push_back(List[i]);
    return lines;
}

// A copy already in the session buffer: its text, the package it came from and its document.
struct Copied {
    std::string Text;
    std::string From;
    int32_t IEN;
};

// A monitor whose buffer holds the copies given, loaded as the host hands a session's buffer over
// (a copy itself also fills the clipboard, which needs the window system).
std::unique_ptr<TCopyApplicationMonitor> NewMonitor(double Words, double Percent, const std::vector<Copied>& Copies) {
    auto monitor = std::make_unique<TCopyApplicationMonitor>(nullptr);
    monitor->MonitoringApplication = "ZELT";
    monitor->MonitoringPackage = "QB";
    monitor->NumberOfWordsToBegin = Words;
    monitor->PercentToVerify = Percent;
    monitor->BackGroundLimit = -1;
    monitor->LoadProperties = [](rtl::TObject*) {};
    rtl::TStringList server;
    server.Add("(0,0)=" + std::to_string(Copies.size()));
    for (size_t i = 0; i < Copies.size(); ++i) {
        const std::string key = "(" + std::to_string(i + 1) + ",";
        const std::vector<std::string> lines = SplitLines(Copies[i].Text);
        server.Add(key + "0)=3240115.143005^^QB^" + std::to_string(Copies[i].IEN) + ";" + Copies[i].From + "^" +
                   std::to_string(lines.size()) + "^ZELT");
        for (size_t j = 0; j < lines.size(); ++j) server.Add(key + std::to_string(j + 1) + ")=" + lines[j]);
    }
    monitor->LoadBuffer = [&server](rtl::TObject*, rtl::TStrings* List, bool) { List->Assign(&server); };
    monitor->LoadTheProperties();
    monitor->LoadTheBuffer();
    monitor->LoadBuffer = nullptr;
    return monitor;
}

std::unique_ptr<TCopyApplicationMonitor> NewMonitor(double Words = 0, double Percent = 50) {
    return NewMonitor(Words, Percent, {});
}

std::vector<Copied> TwentyEntries() {
    std::vector<Copied> copies;
    for (int i = 0; i < 20; ++i) copies.push_back({"entry number " + std::to_string(i) + " with some words", "8925", i});
    return copies;
}

}  // namespace

// ---- Text helpers

TEST(CopyPasteHelpers, PiecesDatesAndFilteringFollowTheirExamples) {
    EXPECT_EQ(Piece("a^b^c", '^', 2), "b");
    EXPECT_EQ(Piece("a^b^c", '^', 4), "");
    EXPECT_EQ(Piece("a^b^c", '^', 0), "a");
    EXPECT_EQ(FormatWQDateTime("mmm dd,yyyy hh:nn", 3240105.0915), "Jan 05,2024 09:15");
    EXPECT_EQ(FormatWQDateTime("mmm dd,yyyy hh:nn", 0), "");
    EXPECT_EQ(FormatWQDateTime("m/d/yy", 3240105), "1/5/24");
    EXPECT_DOUBLE_EQ(DateTimeToWQDateTime(rtl::EncodeDate(2024, 1, 15) + rtl::EncodeTime(14, 30, 5, 0)), 3240115.143005);
    EXPECT_EQ(FilteredString("a\t", 8), "a ");
    EXPECT_EQ(FilteredString("a\r\n", 8), "a ");
    // Characters beyond one byte stay, so that a saved paste is found again in the note.
    EXPECT_EQ(FilteredString("\xE2\x89\xA5 5 \xE2\x80\x94 ok", 8), "\xE2\x89\xA5 5 \xE2\x80\x94 ok");
}

TEST(CopyPasteHelpers, LongLinesAreCutAtTheirLastBlankThatFits) {
    struct Case {
        const char* Name;
        std::vector<std::string> Source;
        int Limit;
        std::vector<std::string> Lines;
    };
    const std::string third = std::string(77, 'x') + " " + std::string(72, 'y');  // last blank at 78
    const Case cases[] = {
        {"exactly the limit", {"abcd"}, 4, {"3,-1=1", "3,1=abcd"}},
        {"one more cuts", {"abcde"}, 4, {"3,-1=2", "3,1=abcd", "3,2=e"}},
        {"the remainder's blank in position 1", {"abcd efgh"}, 4, {"3,-1=3", "3,1=abcd", "3,2= ", "3,3=efgh"}},
        {"an empty line", {""}, 4, {"3,-1=1", "3,1="}},
        {"the worked example",
         {"one", "two", third},
         80,
         {"3,-1=4", "3,1=one", "3,2=two", "3,3=" + std::string(77, 'x') + " ", "3,4=" + std::string(72, 'y')}},
        {"a limit below 1 is 1", {"ab"}, 0, {"3,-1=2", "3,1=a", "3,2=b"}},
    };
    for (const auto& c : cases) {
        rtl::TStringList list;
        BreakUpLongLines(&list, "3", c.Source, c.Limit);
        EXPECT_EQ(LinesOf(list), c.Lines) << c.Name;
    }
}

TEST(CopyPasteHelpers, WordsAreRunsBetweenTheSeparators) {
    struct Case {
        const char* Text;
        int Words;
    };
    const Case cases[] = {
        {"", 0}, {"one", 1}, {"one two\tthree\r\nfour", 4}, {"a,b.c/d:e;f?g\\h(i)j", 10},
        {"well-known \"quoted\" yes!", 3}, {"caf\xC3\xA9 \xE2\x80\x94 x", 3}, {"   ", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(TCopyApplicationMonitor::WordCount(c.Text), c.Words) << c.Text;
}

TEST(CopyPasteHelpers, SimilarityIsTheEditDistanceWithinTheBand) {
    struct Case {
        const char* Name;
        std::string A, B;
        int CutOff;
        double Percent;
    };
    const Case cases[] = {
        {"the worked example", "flaw", "lawn", -1, 50},
        {"an empty text", "", "abc", -1, 0},
        {"equal", "abc", "abc", 0, 100},
        {"lengths further apart than the band", "abcdef", "ab", 2, -1},
        {"case counts", "ABC", "abc", -1, 0},
        {"characters, not bytes", "caf\xC3\xA9", "cafe", -1, 75},
        // A narrow band cannot use the stale cells of two rows back: a shift by three costs six
        // within a band of one, and the answer is never better than the real distance (3).
        {"a shift outside the band", "xxxabcdefghij", "abcdefghijyyy", 1, 0},
        {"the same shift with the whole table", "xxxabcdefghij", "abcdefghijyyy", -1, (1 - 6.0 / 13) * 100},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(TCopyApplicationMonitor::LevenshteinDistance(c.A, c.B, c.CutOff), c.Percent, 1e-9) << c.Name;
    // Within the band the distance is never below the real one, whatever the band.
    for (int cut = 0; cut < 14; ++cut)
        EXPECT_LE(TCopyApplicationMonitor::LevenshteinDistance("xxxabcdefghij", "abcdefghijyyy", cut), 100 - 300.0 / 13 + 1e-9)
            << cut;
}

// The band's table cell by cell, characters as the monitor reads them: the answer the word-wise
// distance must give.
double CellByCellSimilarity(const std::string& String1, const std::string& String2, int CutOff) {
    const std::vector<std::string> a = rtl::Utf8Chars(String1), b = rtl::Utf8Chars(String2);
    if (a.empty() || b.empty()) return 0;
    const auto& s = a.size() < b.size() ? a : b;
    const auto& l = a.size() < b.size() ? b : a;
    const int m = static_cast<int>(s.size()), n = static_cast<int>(l.size());
    if (CutOff < 0) CutOff = n;
    if (n - m > CutOff) return -1;
    const int far = n + m + 1;
    std::vector<std::vector<int>> d(static_cast<size_t>(n) + 1, std::vector<int>(static_cast<size_t>(m) + 1, far));
    for (int i = 0; i <= n; ++i)
        for (int j = 0; j <= m; ++j) {
            if (std::abs(i - j) > CutOff + 1) continue;
            int& cell = d[static_cast<size_t>(i)][static_cast<size_t>(j)];
            if (i == 0 || j == 0) {
                cell = i + j;
                continue;
            }
            const int same = l[static_cast<size_t>(i - 1)] == s[static_cast<size_t>(j - 1)] ? 0 : 1;
            cell = std::min({d[static_cast<size_t>(i - 1)][static_cast<size_t>(j - 1)] + same,
                             d[static_cast<size_t>(i - 1)][static_cast<size_t>(j)] + 1,
                             d[static_cast<size_t>(i)][static_cast<size_t>(j - 1)] + 1});
        }
    const int distance = std::min(d[static_cast<size_t>(n)][static_cast<size_t>(m)], n);
    return (1.0 - static_cast<double>(distance) / n) * 100.0;
}

// Text of Length characters from Letters, the same for the same Seed.
std::string RandomText(int Length, const std::string& Letters, unsigned Seed) {
    std::string text;
    unsigned v = Seed;
    for (int i = 0; i < Length; ++i) {
        v = v * 1103515245u + 12345u;
        text.push_back(Letters[(v >> 16) % Letters.size()]);
    }
    return text;
}

// Text with Edits characters changed, dropped or put in, so that the distance is small.
std::string Edited(std::string Text, int Edits, unsigned Seed) {
    unsigned v = Seed;
    for (int e = 0; e < Edits && !Text.empty(); ++e) {
        v = v * 1103515245u + 12345u;
        const size_t at = (v >> 8) % Text.size();
        switch ((v >> 4) % 3) {
            case 0: Text[at] = static_cast<char>('a' + (v >> 20) % 26); break;
            case 1: Text.erase(at, 1); break;
            default: Text.insert(at, 1, static_cast<char>('a' + (v >> 20) % 26));
        }
    }
    return Text;
}

TEST(CopyPasteHelpers, SimilarityIsTheSameAsTheBandsTableCellByCell) {
    struct Case {
        std::string Name, A, B;
        int CutOff;
    };
    const std::string x64 = RandomText(64, "abc", 1), y64 = RandomText(64, "abc", 2);
    std::vector<Case> cases = {
        {"empty first", "", "abc", 2},
        {"empty second", "abc", "", -1},
        {"both empty", "", "", -1},
        {"equal", "patient is well", "patient is well", 0},
        {"one character, the same", "a", "a", 0},
        {"one character, another", "a", "b", 0},
        {"one character against three", "a", "bab", 2},
        {"the cut-off exactly met by the lengths", "abcdef", "abc", 3},
        {"one past the cut-off", "abcdef", "abc", 2},
        {"a word of rows exactly", x64, y64, 10},
        {"one row past a word", x64 + "a", y64 + "b", 10},
        {"one row short of a word", x64.substr(1), y64.substr(1), 10},
        {"two words and one across", RandomText(129, "ab", 3), RandomText(127, "ab", 4), 5},
        {"wide characters", "caf\xC3\xA9 \xE2\x80\x94 na\xC3\xAFve", "cafe - naive", -1},
        {"a stray byte", std::string("ab\x80") + "cd", "abcd", 1},
    };
    // Random pairs around the word boundaries, with small alphabets so that distances vary, and
    // each with a narrow band, a middle one and the whole table.
    const int lengths[] = {1, 2, 5, 31, 63, 64, 65, 100, 127, 128, 129, 200, 300};
    unsigned seed = 11;
    for (int la : lengths)
        for (int lb : {la, la + 1, la + 3, std::max(1, la - 7)})
            for (const std::string& letters : {std::string("ab"), std::string("acgt"), std::string("abcdefghijklmnopqrstuvwxyz ")}) {
                const std::string a = RandomText(la, letters, ++seed), b = RandomText(lb, letters, ++seed);
                for (int cut : {-1, 0, 1, std::abs(la - lb), la / 5, la / 2 + 3})
                    cases.push_back({"random " + std::to_string(la) + "/" + std::to_string(lb) + " by " + letters +
                                         " cut " + std::to_string(cut),
                                     a, b, cut});
            }
    // Near copies, whose distance falls inside the band, and long enough for many words.
    for (int length : {70, 500, 2000}) {
        const std::string a = RandomText(length, "abcdefghijklmnopqrstuvwxyz ", ++seed);
        for (int edits : {1, 5, length / 10, length / 3}) {
            const std::string b = Edited(a, edits, ++seed);
            for (int cut : {-1, 2, edits, length / 5})
                cases.push_back({"near copy " + std::to_string(length) + " with " + std::to_string(edits) +
                                     " edits, cut " + std::to_string(cut),
                                 a, b, cut});
        }
    }
    for (const auto& c : cases) {
        const double want = CellByCellSimilarity(c.A, c.B, c.CutOff);
        EXPECT_EQ(TCopyApplicationMonitor::LevenshteinDistance(c.A, c.B, c.CutOff), want) << c.Name;
        EXPECT_EQ(TCopyApplicationMonitor::LevenshteinDistance(c.B, c.A, c.CutOff), want) << c.Name << ", swapped";
    }
}

TEST(CopyPasteHelpers, PasteDetailsAreTakenOnlyWhenWellFormed) {
    struct Case {
        const char* Details;
        bool Valid;
    };
    const Case cases[] = {
        {"5678^8925^QB^ZELT", true},   {"-1^8925^QB^ZELT", true},    {"x^8925^QB^ZELT", false},
        {"5678^89;25^QB^ZELT", false}, {"5678^8925^QB^ZE\x01LT", false}, {"5678^8925^QB^ZELT^more", false},
        {"5678^8925^QB", false},       {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(ValidPasteDetails(c.Details), c.Valid) << c.Details;
}

TEST(CopyPasteHelpers, TheLogColumnsArePaddedAndCounted) {
    const std::string thread = TCopyApplicationMonitor::LogBlock("14:30:05", "thread", "Thread created");
    EXPECT_EQ(thread, "14:30:05 [THREAD]  - Thread created\r\n");
    const std::string text = TCopyApplicationMonitor::LogBlock("14:30:05", "TEXT", "Pasted Text:\r\nline one");
    EXPECT_EQ(text, "14:30:05 [TEXT]    - Pasted Text:\r\n     [1 of 1]      - line one\r\n");
    const std::string other = TCopyApplicationMonitor::LogBlock("14:30:05", "PASTE", "a\r\nb");
    EXPECT_EQ(other, "14:30:05 [PASTE]   - a\r\n14:30:05 ^^^^^^^   - b\r\n");
}

// ---- Matching

TEST(CopyPasteMatching, ExactPastesMarkTheirEntryForEachTargetOnItsOwn) {
    auto monitor = NewMonitor(0, 50, {{"The patient is well today", "8925", 100}});
    ASSERT_EQ(monitor->BufferCount(), 1);
    // Apart from case and blanks it is the same text.
    monitor->PasteToCopyPasteClipboard("  the PATIENT is well today \r\n", "", 200);
    auto buffer = monitor->Buffer();
    ASSERT_EQ(buffer.size(), 1u);
    EXPECT_TRUE(buffer[0].SaveForDocument());
    EXPECT_EQ(buffer[0].PercentMatch, 100);
    EXPECT_EQ(buffer[0].PasteToIEN(), 200);
    // Pasted into a second document, it is pending for both.
    monitor->PasteToCopyPasteClipboard("The patient is well today", "", 300);
    buffer = monitor->Buffer();
    EXPECT_TRUE(buffer[0].PendingFor(200));
    EXPECT_TRUE(buffer[0].PendingFor(300));
    // Back into its own document: nothing.
    monitor->PasteToCopyPasteClipboard("The patient is well today", "", 100);
    EXPECT_FALSE(monitor->Buffer()[0].PendingFor(100));
    EXPECT_EQ(monitor->BufferCount(), 1);
}

TEST(CopyPasteMatching, OverLimitPastesAreRecordedWithoutComparison) {
    struct Case {
        int Length;
        std::string Details;
        bool Compared;
        const char* Package;
    };
    // 19998 characters and the final CR LF make 20000.
    const Case cases[] = {
        {19998, "", false, "Paste exceeds maximum compare limit"},
        {19998, "55^8925^QB^ZELT", false, "8925"},
        {19997, "", true, nullptr},
    };
    for (const auto& c : cases) {
        std::string copied(c.Length, 'a');
        auto monitor = NewMonitor(0, 10, {{copied, "8925", 1}});
        std::string pasted = copied;
        pasted[0] = 'b';  // not an exact match
        monitor->PasteToCopyPasteClipboard(pasted, c.Details, 2);
        const auto buffer = monitor->Buffer();
        ASSERT_EQ(buffer.size(), 2u) << c.Length;
        const TZeltClipboard& added = buffer[1];
        EXPECT_EQ(added.PasteToIEN(), 2);
        if (c.Compared) {
            EXPECT_EQ(added.PercentData, "1;8925") << c.Length;
            EXPECT_TRUE(added.HasOriginalText);
            EXPECT_EQ(added.PercentMatch, 100) << "rounded: 1 of 19997 differs";
        } else {
            EXPECT_EQ(added.CopiedFromPackage, c.Package) << c.Length;
            EXPECT_EQ(added.PercentMatch, 100);
            EXPECT_EQ(added.PercentData, "");
            EXPECT_EQ(added.CopiedFromIEN, c.Details.empty() ? -1 : 55);
        }
    }
}

TEST(CopyPasteMatching, PartialMatchesAreStrictAndTheEarliestOfEqualsWins) {
    // The second is equally similar to the paste.
    auto monitor = NewMonitor(0, 50, {{"abcdefgh", "8925", 11}, {"abcdefgX", "8925", 12}});
    // "abcdefYZ" with its CR LF against "abcdefgh": 4 of 10 differ (60 %); "abcdefgX" the same.
    monitor->PasteToCopyPasteClipboard("abcdefYZ", "", 20);
    auto buffer = monitor->Buffer();
    ASSERT_EQ(buffer.size(), 3u);
    EXPECT_EQ(buffer[2].PercentData, "11;8925");
    EXPECT_EQ(buffer[2].PercentMatch, 60);
    EXPECT_EQ(buffer[2].CopiedFromPackage, "Outside of current ZELT tracking");
    EXPECT_EQ(buffer[2].OriginalText, std::vector<std::string>{"abcdefgh"});

    // Exactly at the threshold is no match: it comes from outside when it has the words.
    auto strict = NewMonitor(1, 60, {{"abcdefgh", "8925", 11}});
    strict->PasteToCopyPasteClipboard("abcdefYZ", "", 20);
    buffer = strict->Buffer();
    ASSERT_EQ(buffer.size(), 2u);
    EXPECT_EQ(buffer[1].PercentData, "");
    EXPECT_EQ(buffer[1].CopiedFromPackage, "Outside of current ZELT tracking");

    // With too few words it leaves no trace.
    auto few = NewMonitor(3, 60, {{"one two three four", "8925", 11}});
    few->PasteToCopyPasteClipboard("abcdefYZ", "", 20);
    EXPECT_EQ(few->BufferCount(), 1);

    // A close match of the very document pasted into records nothing.
    auto own = NewMonitor(0, 50, {{"abcdefgh", "8925", 20}});
    own->PasteToCopyPasteClipboard("abcdefYZ", "", 20);
    EXPECT_EQ(own->BufferCount(), 1);
}

TEST(CopyPasteMatching, PercentagesAreRecalculatedForTheEntriesTheServerNames) {
    auto monitor = NewMonitor(0, 50, {{"abcd\r\nefgh", "8925", 1}});
    monitor->PasteToCopyPasteClipboard("abcd\r\nefgh", "", 2);
    TCopyEditMonitor edit(nullptr);
    edit.SetCopyMonitor(monitor.get());
    edit.SetItemIEN(2);
    edit.RelatedPackage = "8925";
    rtl::TStringList save;
    monitor->SaveCopyPasteClipboard(&edit, &save);
    ASSERT_EQ(monitor->Buffer()[0].SaveItemID, 1);
    rtl::TStringList reply, recalculated;
    for (const char* line : {"(0,0)=3", "(1,0)=1^345^8925^2", "(1,1)=abcd", "(1,2)=efXX", "(2,0)=9^346^8925^1",
                             "(2,1)=whatever", "(3,0)=1^347^8925^0"})
        reply.Add(line);
    monitor->RecalPercentage(&reply, &recalculated);
    // The record naming no entry is left out; the count counts what is written.
    EXPECT_EQ(LinesOf(recalculated), (std::vector<std::string>{"0=2", "1=345^8925^75", "2=347^8925^0"}));
}

// A buffer large enough that its comparisons are shared among threads: the answer is still the
// earliest of the most similar entries.
TEST(CopyPasteMatching, ALargeBufferGivesTheSameMatchAsOneByOne) {
    const std::string letters = "abcdefghijklmnopqrstuvwxyz ";
    const std::string paste = RandomText(1500, letters, 5);
    const std::string close = Edited(paste, 20, 6);
    std::vector<Copied> copies = {
        {RandomText(1500, letters, 7), "8925", 11}, {Edited(paste, 150, 8), "8925", 12},
        {close, "8925", 13},                        {close, "8926", 14},
        {Edited(paste, 60, 9), "8925", 15},
    };
    for (int i = 0; i < 7; ++i) copies.push_back({RandomText(1500, letters, 20u + i), "8925", 16 + i});
    auto monitor = NewMonitor(0, 20, copies);
    // Each on its own, as the comparison rule reads the entries.
    const std::string t = paste + "\r\n";
    std::vector<double> alone;
    for (const Copied& c : copies)
        alone.push_back(TCopyApplicationMonitor::LevenshteinDistance(
            c.Text, t, static_cast<int>(std::ceil(0.2 * std::min<size_t>(c.Text.size(), t.size())))));
    ASSERT_EQ(alone[2], alone[3]);
    for (size_t i = 0; i < alone.size(); ++i)
        if (i != 2 && i != 3) {
            ASSERT_LT(alone[i], alone[2]) << i;
        }

    monitor->PasteToCopyPasteClipboard(paste, "", 30);
    const auto buffer = monitor->Buffer();
    ASSERT_EQ(buffer.size(), copies.size() + 1);
    EXPECT_EQ(buffer.back().PercentData, "13;8925");
    EXPECT_EQ(buffer.back().PercentMatch, std::nearbyint(alone[2]));
}

TEST(CopyPasteMatching, SeveralPastesMatchedAtOnceRunOneAtATime) {
    auto monitor = NewMonitor(0, 30, TwentyEntries());
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&monitor, t] {
            std::lock_guard guard(monitor->CriticalSection());
            monitor->PasteToCopyPasteClipboard("pasted text " + std::to_string(t) + " from elsewhere", "", 1000 + t);
        });
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(monitor->BufferCount(), 28);
}

// The matching threads as the edit monitor starts them (counted under the lock, then started),
// while the main thread saves, clears and reads the buffer as a save and the details panel do.
TEST(CopyPasteMatching, MatchingThreadsAndTheMainThreadShareTheBufferUnderTheLock) {
    auto monitor = NewMonitor(0, 30, TwentyEntries());
    TCopyEditMonitor edit(nullptr);
    edit.SetCopyMonitor(monitor.get());
    edit.RelatedPackage = "8925";
    edit.SetItemIEN(1003);
    std::vector<std::unique_ptr<TCopyPasteThread>> threads;
    for (int t = 0; t < 8; ++t) {
        threads.push_back(std::make_unique<TCopyPasteThread>("Entry number " + std::to_string(t) + " with some words",
                                                             "", 1000 + t, &edit, monitor.get()));
        {
            std::lock_guard guard(monitor->CriticalSection());
            monitor->MatchStarted();
        }
        threads.back()->Start();
        rtl::TStringList save;
        monitor->SaveCopyPasteClipboard(&edit, &save);
        monitor->ClearPastesInto(999);
        EXPECT_GE(monitor->BufferCount(), 20);
    }
    // One more from outside the buffer adds an entry of its own.
    threads.push_back(std::make_unique<TCopyPasteThread>("pasted text from elsewhere", "", 2000, &edit, monitor.get()));
    {
        std::lock_guard guard(monitor->CriticalSection());
        monitor->MatchStarted();
    }
    threads.back()->Start();
    {
        std::unique_lock lock(monitor->CriticalSection());
        monitor->ThreadsChanged().wait(lock, [&threads] {
            return std::all_of(threads.begin(), threads.end(), [](const auto& t) { return t->Done(); });
        });
    }
    const std::vector<TZeltClipboard> buffer = monitor->Buffer();
    ASSERT_EQ(buffer.size(), 21u);
    for (int t = 0; t < 8; ++t) {
        EXPECT_TRUE(buffer[static_cast<size_t>(t)].PendingFor(1000 + t)) << t;
        EXPECT_EQ(buffer[static_cast<size_t>(t)].Pastes.size(), 1u) << t;
    }
    EXPECT_FALSE(buffer[8].SaveForDocument());
    EXPECT_TRUE(buffer[20].PendingFor(2000));
    // The save of document 1003 writes its one paste.
    rtl::TStringList save;
    monitor->SaveCopyPasteClipboard(&edit, &save);
    EXPECT_EQ(save[save.Count() - 1], "TotalToSave=1");
    threads.clear();
}

// ---- The log

TEST(CopyPasteMonitor, TheLogIsUtf16AndReadableByItsUserOnly) {
    auto monitor = NewMonitor();
    monitor->SetLogToFile(true);
    const std::string name = monitor->GetLogFileName();
    ASSERT_FALSE(name.empty());
    std::filesystem::remove(name);
    monitor->LogText("COPY", "\xE2\x89\xA5 x");
    std::ifstream in(name, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    ASSERT_GE(bytes.size(), 4u);
    // No byte-order mark; the first character is the time's first digit, as UTF-16LE.
    EXPECT_NE(bytes[0], '\xFF');
    EXPECT_EQ(bytes[1], '\0');
    EXPECT_NE(bytes.find(std::string("\x65\x22", 2)), std::string::npos);  // U+2265 little-endian
    const auto perms = std::filesystem::status(name).permissions();
    EXPECT_EQ(perms & (std::filesystem::perms::group_all | std::filesystem::perms::others_all), std::filesystem::perms::none);
    std::filesystem::remove(name);
    monitor->SetLogToFile(false);
}
