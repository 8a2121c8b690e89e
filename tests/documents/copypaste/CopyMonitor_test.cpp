// The copy/paste monitor: its text helpers, the matching of pastes against the session buffer,
// the buffer's save and load lines, the clipboard it fills, and the edit monitor on a rich edit
// (copy, cut and paste through the control's WindowProc, saves that wait for their match, the
// document's paste records grouped).
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>
#include <string>
#include <vector>

#include "documents/copypaste/CopyMonitor.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Forms.h"
#include "platform/ui/RichEdit.h"
#include "support/ui/UiTestSupport.h"

using namespace zelt;

namespace {

std::vector<std::string> LinesOf(const rtl::TStrings& List) {
    std::vector<std::string> lines;
    for (int i = 0; i < List.Count(); ++i) lines.push_back(List[i]);
    return lines;
}

std::unique_ptr<TCopyApplicationMonitor> NewMonitor(double Words = 0, double Percent = 50) {
    auto monitor = std::make_unique<TCopyApplicationMonitor>(nullptr);
    monitor->MonitoringApplication = "ZELT";
    monitor->MonitoringPackage = "QB";
    monitor->NumberOfWordsToBegin = Words;
    monitor->PercentToVerify = Percent;
    monitor->BackGroundLimit = -1;
    monitor->LoadProperties = [](rtl::TObject*) {};
    monitor->LoadTheProperties();
    monitor->LoadTheBuffer();
    return monitor;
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
    auto monitor = NewMonitor();
    monitor->CopyToCopyPasteClipboard("The patient is well today", "8925", 100);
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
        auto monitor = NewMonitor(0, 10);
        std::string copied(c.Length, 'a');
        monitor->CopyToCopyPasteClipboard(copied, "8925", 1);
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
    auto monitor = NewMonitor(0, 50);
    monitor->CopyToCopyPasteClipboard("abcdefgh", "8925", 11);
    monitor->CopyToCopyPasteClipboard("abcdefgX", "8925", 12);  // equally similar to the paste
    // "abcdefYZ" with its CR LF against "abcdefgh": 4 of 10 differ (60 %); "abcdefgX" the same.
    monitor->PasteToCopyPasteClipboard("abcdefYZ", "", 20);
    auto buffer = monitor->Buffer();
    ASSERT_EQ(buffer.size(), 3u);
    EXPECT_EQ(buffer[2].PercentData, "11;8925");
    EXPECT_EQ(buffer[2].PercentMatch, 60);
    EXPECT_EQ(buffer[2].CopiedFromPackage, "Outside of current ZELT tracking");
    EXPECT_EQ(buffer[2].OriginalText, std::vector<std::string>{"abcdefgh"});

    // Exactly at the threshold is no match: it comes from outside when it has the words.
    auto strict = NewMonitor(1, 60);
    strict->CopyToCopyPasteClipboard("abcdefgh", "8925", 11);
    strict->PasteToCopyPasteClipboard("abcdefYZ", "", 20);
    buffer = strict->Buffer();
    ASSERT_EQ(buffer.size(), 2u);
    EXPECT_EQ(buffer[1].PercentData, "");
    EXPECT_EQ(buffer[1].CopiedFromPackage, "Outside of current ZELT tracking");

    // With too few words it leaves no trace.
    auto few = NewMonitor(3, 60);
    few->CopyToCopyPasteClipboard("one two three four", "8925", 11);
    few->PasteToCopyPasteClipboard("abcdefYZ", "", 20);
    EXPECT_EQ(few->BufferCount(), 1);

    // A close match of the very document pasted into records nothing.
    auto own = NewMonitor(0, 50);
    own->CopyToCopyPasteClipboard("abcdefgh", "8925", 20);
    own->PasteToCopyPasteClipboard("abcdefYZ", "", 20);
    EXPECT_EQ(own->BufferCount(), 1);
}

TEST(CopyPasteMatching, PercentagesAreRecalculatedForTheEntriesTheServerNames) {
    auto monitor = NewMonitor();
    monitor->CopyToCopyPasteClipboard("abcd\r\nefgh", "8925", 1);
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

TEST(CopyPasteMatching, SeveralPastesMatchedAtOnceRunOneAtATime) {
    auto monitor = NewMonitor(0, 30);
    for (int i = 0; i < 20; ++i)
        monitor->CopyToCopyPasteClipboard("entry number " + std::to_string(i) + " with some words", "8925", i);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&monitor, t] {
            std::lock_guard guard(monitor->CriticalSection());
            monitor->PasteToCopyPasteClipboard("pasted text " + std::to_string(t) + " from elsewhere", "", 1000 + t);
        });
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(monitor->BufferCount(), 28);
}

// ---- Application monitor: copies, the clipboard and the buffer lines

TEST(CopyPasteMonitor, CopiesAreRecordedOnceAndAlwaysFillTheClipboard) {
    auto monitor = NewMonitor(3);
    monitor->CopyToCopyPasteClipboard("one two three", "8925", 10);
    monitor->CopyToCopyPasteClipboard(" ONE two three ", "8925", 10);  // the same, once
    EXPECT_EQ(monitor->BufferCount(), 1);
    monitor->CopyToCopyPasteClipboard("one two three", "8925", 11);  // another document
    EXPECT_EQ(monitor->BufferCount(), 2);
    monitor->CopyToCopyPasteClipboard("too short", "report;DOE,JOHN", -1);
    EXPECT_EQ(monitor->BufferCount(), 2);
    ui::TClipboard* clipboard = ui::Clipboard();
    EXPECT_EQ(clipboard->AsText(), "too short");
    ASSERT_TRUE(clipboard->HasFormat(monitor->CF_CopyPaste()));
    EXPECT_EQ(clipboard->GetFormatData(monitor->CF_CopyPaste()), "-1^REPORT;DOE,JOHN^QB^ZELT");
    EXPECT_EQ(ui::RegisterClipboardFormat("CF_CopyPaste"), monitor->CF_CopyPaste());
}

TEST(CopyPasteMonitor, TheBufferIsSavedAsLinesAndLoadedBack) {
    auto monitor = std::make_unique<TCopyApplicationMonitor>(nullptr);
    monitor->MonitoringApplication = "ZELT";
    monitor->MonitoringPackage = "QB";
    monitor->BreakUpLimit = 10;
    rtl::TStringList server;
    server.Add("(0,0)=2");
    server.Add("(1,0)=3240115.143005^x^QB^77;8925^1^ZELT");
    server.Add("(1,1)=loaded line");
    monitor->LoadBuffer = [&server](rtl::TObject*, rtl::TStrings* List, bool Process) {
        EXPECT_TRUE(Process);
        List->Assign(&server);
    };
    std::vector<std::string> sent;
    monitor->SaveBuffer = [&sent](rtl::TObject*, const rtl::TStrings* List, rtl::TStrings*) { sent = LinesOf(*List); };
    monitor->UserRur = 1234;
    monitor->CopyToCopyPasteClipboard("a copied line that is long", "8925", 5678);
    auto buffer = monitor->Buffer();
    ASSERT_EQ(buffer.size(), 3u);
    EXPECT_EQ(buffer[0].CopiedFromIEN, 77);
    EXPECT_EQ(buffer[0].CopiedText, std::vector<std::string>{"loaded line"});
    EXPECT_FALSE(buffer[0].SaveToTheBuffer);
    // The second item has no lines: empty fields and no text.
    EXPECT_EQ(buffer[1].CopiedFromIEN, -1);
    EXPECT_TRUE(buffer[1].CopiedText.empty());
    monitor->SaveTheBuffer();
    ASSERT_EQ(sent.size(), 6u);
    EXPECT_EQ(sent[0], "1,0=1234^" + buffer[2].DateTimeOfCopy + "^5678;8925^QB^ZELT");
    EXPECT_EQ(sent[1], "1,-1=3");
    EXPECT_EQ(sent[2], "1,1=a copied ");
    EXPECT_EQ(sent.back(), "TotalBufferToSave=1");
    // Loaded once per run.
    server.Clear();
    monitor->LoadTheBuffer();
    EXPECT_EQ(monitor->BufferCount(), 3);
}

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
