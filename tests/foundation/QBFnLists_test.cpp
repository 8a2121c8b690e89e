// The item-string helpers that work on string lists.
#include "foundation/QBFn.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/Lines.h"
#include "support/ScratchFolder.h"

using namespace zelt;

namespace {

using zelt::test::LinesOf;

// Clears the list first, so one list can serve several steps of a test.
void Fill(rtl::TStrings& list, const std::vector<std::string>& lines) {
    list.Clear();
    for (const auto& l : lines) list.Add(l);
}

using Lines = std::vector<std::string>;

// An object that writes its name to a log when it is freed.
class TLogged : public rtl::TObject {
public:
    // Keeps a reference to the log, which the destructor writes to. The log must therefore outlive
    // the object, which is why the tests declare it before the lists and objects.
    TLogged(std::string name, std::vector<std::string>& log) : FName(std::move(name)), FLog(log) {}
    ~TLogged() override { FLog.push_back(FName); }

private:
    std::string FName;
    std::vector<std::string>& FLog;
};

// Only one empty piece at the end is dropped: "a^^" still gives "a" and an empty line. The last
// case passes its length of 6 explicitly, because a plain literal would end at the zero byte; the
// pieces stop at that byte, so "c" does not appear.
TEST(PiecesToList, OneLinePerPiece) {
    struct Case {
        std::string text;
        Lines want;
    } cases[] = {
        {"a^^b^", {"a", "", "b"}},  // a single trailing delimiter adds nothing
        {"", {}},
        {"^a", {"", "a"}},
        {"a^^", {"a", ""}},
        {"x", {"x"}},
        {std::string("a^b\0^c", 6), {"a", "b"}},
    };
    for (const auto& c : cases) {
        rtl::TStringList list;
        // Shows that the list is cleared first, even when the text is empty and adds nothing.
        list.Add("old line");
        PiecesToList(c.text, '^', &list);
        EXPECT_EQ(LinesOf(list), c.want) << c.text;
    }
}

// A line without the wanted piece sorts as if the piece were empty, so "5" comes first.
TEST(SortByPiece, OrdersByOnePieceIgnoringCase) {
    rtl::TStringList list;
    Fill(list, {"1^pear", "2^Apple", "3^banana", "4^apricot", "5"});
    SortByPiece(&list, '^', 2);
    EXPECT_EQ(LinesOf(list), (Lines{"5", "2^Apple", "4^apricot", "3^banana", "1^pear"}));
    // The delimiter and the piece number live in these two shared variables, which still hold the
    // values of the last call after it returns.
    EXPECT_EQ(SortADelim, '^');
    EXPECT_EQ(SortPieceNum, 2);
}

TEST(SortByPiece, KeepsObjectsWithTheirLinesAndLeavesSortedListsAlone) {
    rtl::TStringList list;
    list.AddObject("b;2", rtl::IntToObject(2));
    list.AddObject("a;9", rtl::IntToObject(9));
    list.AddObject("c;1", rtl::IntToObject(1));
    SortByPiece(&list, ';', 2);
    EXPECT_EQ(LinesOf(list), (Lines{"c;1", "b;2", "a;9"}));
    EXPECT_EQ(rtl::ObjectToInt(list.Objects(0)), 1);
    EXPECT_EQ(rtl::ObjectToInt(list.Objects(2)), 9);

    rtl::TStringList sorted;
    // Set before filling, so the list keeps its lines in order of their whole text. Sorting by the
    // second piece would give b, c, a; the order has to stay a, b, c.
    sorted.SetSorted(true);
    Fill(sorted, {"a^3", "b^1", "c^2"});
    SortByPiece(&sorted, '^', 2);
    EXPECT_EQ(LinesOf(sorted), (Lines{"a^3", "b^1", "c^2"}));
}

// A line "~name" opens a section that runs to the next such header. Inside it the first letter
// tells the kind of line: i for an item, t for text, d for a default. The rest is the value, so a
// lone "i" is an empty item, while a wholly empty line belongs to no kind and is skipped.
TEST(SectionedReply, ReadsItemsTextAndDefaults) {
    rtl::TStringList src;
    Fill(src, {"~A", "iOne", "tText", "i", "", "dFirst", "~B", "iTwo", "tMore", "~C"});
    struct Case {
        const char* section;
        Lines items;
        Lines text;
        const char* def;
    } cases[] = {
        {"A", {"One", ""}, {"Text"}, "First"},
        {"B", {"Two"}, {"More"}, ""},
        {"C", {}, {}, ""},
        {"Z", {}, {}, ""},  // no such section
        {"a", {}, {}, ""},  // the header must match exactly
        {"", {}, {}, ""},
    };
    for (const auto& c : cases) {
        rtl::TStringList items, text;
        items.Add("kept");
        ExtractItems(&items, &src, c.section);
        ExtractText(&text, &src, c.section);
        Lines wantItems{"kept"};
        wantItems.insert(wantItems.end(), c.items.begin(), c.items.end());
        EXPECT_EQ(LinesOf(items), wantItems) << c.section;  // Dest is not cleared
        EXPECT_EQ(LinesOf(text), c.text) << c.section;
        EXPECT_EQ(ExtractDefault(&src, c.section), c.def) << c.section;
    }
}

TEST(SectionedReply, ExampleOfItemsWithAnEmptyItem) {
    rtl::TStringList src, dest;
    Fill(src, {"~A", "iOne", "tText", "i", "~B", "iTwo"});
    ExtractItems(&dest, &src, "A");
    EXPECT_EQ(LinesOf(dest), (Lines{"One", ""}));
}

// The search for a default ends with its section. When S holds only empty defaults the result is
// empty, and the "dZ" of the next section is not taken.
TEST(SectionedReply, DefaultSkipsEmptyValuesAndTakesTheFirstOther) {
    rtl::TStringList src;
    Fill(src, {"~S", "d", "dX", "dY"});
    EXPECT_EQ(ExtractDefault(&src, "S"), "X");
    Fill(src, {"~S", "d", "d", "~T", "dZ"});
    EXPECT_EQ(ExtractDefault(&src, "S"), "");
    Fill(src, {"~S", "iA", "~S", "iB"});  // only the first header counts
    rtl::TStringList dest;
    ExtractItems(&dest, &src, "S");
    EXPECT_EQ(LinesOf(dest), (Lines{"A"}));
}

// The "II" after a name stays in capitals. The piece variant changes only the piece asked for, so
// "WARD A" is left alone, and it pads a line that lacks the piece: "13" becomes "13^".
TEST(MixedCaseLists, ChangeEveryLineOrOnePiece) {
    rtl::TStringList list;
    Fill(list, {"SMITH,JOHN", "DOE,JANE II"});
    MixedCaseList(&list);
    EXPECT_EQ(LinesOf(list), (Lines{"Smith,John", "Doe,Jane II"}));

    Fill(list, {"12^SMITH,JOHN^WARD A", "13", "14^^X"});
    MixedCaseByPiece(&list, '^', 2);
    EXPECT_EQ(LinesOf(list), (Lines{"12^Smith,John^WARD A", "13^", "14^^X"}));
}

struct LimitCase {
    Lines in;
    int max;
    Lines want;
};

// A line over the limit is cut after the last blank within the first max characters, and that
// blank stays at the end of the upper line. The rest is treated the same way again: "a bcdefghij"
// at 5 gives "a ", then "bcdefghij" has no blank and is cut into "bcdef" and "ghij".
TEST(LimitStringLength, WrapsAtTheLastBlankThatFits) {
    const LimitCase cases[] = {
        {{"aaaa bbbb cccc"}, 10, {"aaaa bbbb ", "cccc"}},
        {{"short", ""}, 10, {"short", ""}},
        {{"abcdefghijkl"}, 5, {"abcde", "fghij", "kl"}},  // no blank: cut at the limit
        {{"a bcdefghij"}, 5, {"a ", "bcdef", "ghij"}},
        {{" abcdefgh"}, 4, {" abc", "defg", "h"}},  // a blank at position 1 does not count
        {{"abcd efgh"}, 4, {"abcd", " efg", "h"}},  // a blank just past the limit neither
        {{"abcde"}, 5, {"abcde"}},
        {{"aaaaa bbbbb"}, 5, {"aaaaa", " bbbb", "b"}},
        {{"ab"}, 1, {"a", "b"}},
        {{"\xC3\xA9\xC3\xA9\xC3\xA9 \xC3\xA9\xC3\xA9"},
         4,
         {"\xC3\xA9\xC3\xA9\xC3\xA9 ", "\xC3\xA9\xC3\xA9"}},  // counts characters, not bytes
    };
    for (const auto& c : cases) {
        rtl::TStringList list;
        Fill(list, c.in);
        LimitStringLength(&list, c.max);
        EXPECT_EQ(LinesOf(list), c.want) << c.in[0] << " max " << c.max;
    }
}

// Cutting off pieces of zero characters would never shorten a line, so such a limit has to be
// turned away before any wrapping.
TEST(LimitStringLength, LimitBelowOneLeavesTheList) {
    rtl::TStringList list;
    Fill(list, {"some text", "more"});
    LimitStringLength(&list, 0);
    EXPECT_EQ(LinesOf(list), (Lines{"some text", "more"}));
}

// Lengths 0 to 5 cover the empty list and both odd and even counts; with an odd count the middle
// line stays where it is. Each object must travel with its line, so position i ends up with object
// n - 1 - i.
TEST(InvertStringList, ReversesLinesWithObjects) {
    for (int n = 0; n <= 5; ++n) {
        rtl::TStringList list;
        Lines want;
        for (int i = 0; i < n; ++i) list.AddObject(std::to_string(i), rtl::IntToObject(i));
        for (int i = n - 1; i >= 0; --i) want.push_back(std::to_string(i));
        InvertStringList(&list);
        EXPECT_EQ(LinesOf(list), want) << n;
        for (int i = 0; i < n; ++i) EXPECT_EQ(rtl::ObjectToInt(list.Objects(i)), n - 1 - i);
    }
}

struct SplitCase {
    std::string value;
    Lines want;
};

// Blanks, tabs and carriage returns part words and are dropped, and a run of them gives no empty
// word. Other separators stay in the text. In "a,,b" the first comma ends "a,"; the second meets
// an empty word, counts as a letter and so begins ",b".
TEST(SplitUsingSeparators, SplitsIntoWords) {
    const SplitCase cases[] = {
        {"one two\tthree\rfour", {"one", "two", "three", "four"}},
        {"  lead  trail  ", {"lead", "trail"}},
        {"end. next", {"end.", "next"}},
        {"a-b", {"a-", "b"}},  // a post-separator ends its word
        {"(note)", {"(note)"}},
        {"x(y", {"x", "(y"}},  // a pre-separator starts one
        {"\"quoted\" word", {"\"quoted\"", "word"}},
        {"-lead", {"-lead"}},  // a post-separator on an empty word is a letter
        {"a,,b", {"a,", ",b"}},
        {"", {}},
        {"caf\xC3\xA9-bar", {"caf\xC3\xA9-", "bar"}},
    };
    for (const auto& c : cases) {
        auto words = SplitUsingSeparators(c.value, PreSeparatorChars, PostSeparatorChars);
        EXPECT_EQ(LinesOf(*words), c.want) << c.value;
    }
}

TEST(FastAssign, ReplacesLinesAndObjects) {
    rtl::TStringList source, dest;
    source.AddObject("a", rtl::IntToObject(1));
    source.AddObject("b", rtl::IntToObject(2));
    dest.Add("old");
    FastAssign(&source, &dest);
    EXPECT_EQ(LinesOf(dest), (Lines{"a", "b"}));
    EXPECT_EQ(rtl::ObjectToInt(dest.Objects(1)), 2);
    // With one list on both sides, clearing the target before reading the source would lose all
    // the lines.
    FastAssign(&dest, &dest);  // onto itself: unchanged
    EXPECT_EQ(LinesOf(dest), (Lines{"a", "b"}));
    // A null source is allowed and simply empties the target.
    FastAssign(nullptr, &dest);
    EXPECT_EQ(dest.Count(), 0);
}

TEST(FastAddStrings, AppendsLinesKeepingObjectsAndCharacters) {
    rtl::TStringList source, dest;
    dest.AddObject("first", rtl::IntToObject(7));
    source.AddObject("\xE2\x80\x9Cquoted\xE2\x80\x9D \xE2\x80\x93 dash", rtl::IntToObject(8));
    source.AddObject("", rtl::IntToObject(9));
    FastAddStrings(&source, &dest);
    EXPECT_EQ(LinesOf(dest),
              (Lines{"first", "\xE2\x80\x9Cquoted\xE2\x80\x9D \xE2\x80\x93 dash", ""}));
    EXPECT_EQ(rtl::ObjectToInt(dest.Objects(0)), 7);  // destination keeps its objects
    EXPECT_EQ(rtl::ObjectToInt(dest.Objects(1)), 8);
    EXPECT_EQ(rtl::ObjectToInt(dest.Objects(2)), 9);
    // The list holds three lines by now, so adding it to itself must give six; the loop may not
    // follow the growing count.
    FastAddStrings(&dest, &dest);  // onto itself: doubled once
    EXPECT_EQ(dest.Count(), 6);
}

// KillObj takes the owning variable itself and leaves it empty. With the second argument true it
// also frees the objects attached to the lines, from the last to the first, and passes over null
// ones.
TEST(KillObj, FreesTheLineObjectsLastFirstThenTheList) {
    std::vector<std::string> log;
    auto list = std::make_unique<rtl::TStringList>();
    list->AddObject("a", new TLogged("a", log));
    list->AddObject("b", nullptr);
    list->AddObject("c", new TLogged("c", log));
    KillObj(list, true);
    EXPECT_EQ(list, nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"c", "a"}));

    auto owning = std::make_unique<rtl::TStringList>(true);  // owns its objects: freed once
    owning->AddObject("x", new TLogged("x", log));
    // The list would free its objects by itself, so KillObj must not delete them as well. The log
    // then has three entries: c, a and x.
    KillObj(owning, true);
    EXPECT_EQ(log.back(), "x");
    EXPECT_EQ(log.size(), 3u);

    std::unique_ptr<rtl::TStringList> none;
    KillObj(none, true);  // nothing when the variable is empty
    auto plain = std::make_unique<TLogged>("plain", log);
    // Without the second argument only the object itself is freed; any object held in a unique_ptr
    // variable will do, not just a list.
    KillObj(plain);
    EXPECT_EQ(log.back(), "plain");
}

// Checks the same order for lists of plain pointers, whether the items are freed by KillObj or by
// a list that owns them. The null item in the first list has to be passed over.
TEST(KillObj, FreesTheItemsOfPointerListsLastFirst) {
    std::vector<std::string> log;
    auto plain = std::make_unique<rtl::TList>();
    plain->Add(new TLogged("p1", log));
    plain->Add(nullptr);
    plain->Add(new TLogged("p2", log));
    KillObj(plain, true);
    EXPECT_EQ(plain, nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"p2", "p1"}));

    log.clear();
    auto notOwning = std::make_unique<rtl::TObjectList<TLogged>>(false);
    notOwning->Add(new TLogged("n1", log));
    notOwning->Add(new TLogged("n2", log));
    KillObj(notOwning, true);
    EXPECT_EQ(log, (std::vector<std::string>{"n2", "n1"}));

    log.clear();
    auto owning = std::make_unique<rtl::TObjectList<TLogged>>(true);
    owning->Add(new TLogged("o1", log));
    owning->Add(new TLogged("o2", log));
    KillObj(owning, true);  // freed once, by the list, the last first
    EXPECT_EQ(log, (std::vector<std::string>{"o2", "o1"}));
}

TEST(KillObj, WithoutKillObjectsLeavesTheLineObjects) {
    std::vector<std::string> log;
    // This object lives on the stack, so a KillObj that deleted it would corrupt the test. The log
    // is checked while the object still exists; its own entry is written only when the test ends.
    TLogged kept("kept", log);
    auto list = std::make_unique<rtl::TStringList>();
    list->AddObject("a", &kept);
    KillObj(list);
    EXPECT_EQ(list, nullptr);
    EXPECT_TRUE(log.empty());
}

// The order is the reverse of KillObj's: the first line's object goes first. Code that depends on
// the order of destruction cannot swap one routine for the other.
TEST(FreeAndNilTStringsAndObjects, FreesObjectsFirstToLastAndEmptiesTheVariable) {
    std::vector<std::string> log;
    auto list = std::make_unique<rtl::TStringList>();
    list->AddObject("a", new TLogged("a", log));
    list->AddObject("b", new TLogged("b", log));
    FreeAndNilTStringsAndObjects(list);
    EXPECT_EQ(list, nullptr);  // no dangling pointer left behind
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
    FreeAndNilTStringsAndObjects(list);  // a second call finds nothing to free
    EXPECT_EQ(log.size(), 2u);
}

// CRCForStrings returns the running value without the final inversion. An empty list therefore
// gives the start value 0xFFFFFFFF, and "abc" gives 0xCADBBE3D, which is the complement of the
// usual CRC-32 0x352441C2.
TEST(CRC, KnownValues) {
    rtl::TStringList list;
    EXPECT_EQ(CRCForStrings(&list), 0xFFFFFFFFu);
    list.Add("abc");
    EXPECT_EQ(CRCForStrings(&list), 0xCADBBE3Du);
    // UpdateCrc32 takes and returns the running value as well, so the caller supplies the start
    // value and inverts the result.
    EXPECT_EQ(~UpdateCrc32(0xFFFFFFFFu, "abc", 3), 0x352441C2u);
    EXPECT_EQ(~UpdateCrc32(0xFFFFFFFFu, "123456789", 9), 0xCBF43926u);  // the standard check value
    EXPECT_EQ(CRC32_TABLE[1], 0x77073096u);
    EXPECT_EQ(CRC32_TABLE[255], 0x2D02EF8Du);
}

// Line breaks do not enter the sum, so equal values do not prove that two lists have the same
// lines: "ab", "", "c" and a single "abc" cannot be told apart.
TEST(CRC, StringsRunOverLinesWithNothingBetween) {
    rtl::TStringList split, whole;
    Fill(split, {"ab", "", "c"});
    Fill(whole, {"abc"});
    EXPECT_EQ(CRCForStrings(&split), CRCForStrings(&whole));
    // A character counts by the low byte of its code: e-acute is 0xE9, not its two UTF-8 bytes.
    Fill(whole, {"\xC3\xA9"});
    const unsigned char e9 = 0xE9;
    EXPECT_EQ(CRCForStrings(&whole), UpdateCrc32(0xFFFFFFFFu, &e9, 1));
}

// CRCForFile does invert at the end, unlike CRCForStrings, so its values are ordinary CRC-32 sums
// and the two routines give different results for the same text.
TEST(CRC, ForFile) {
    const zelt::test::TScratchFolder dir("zelt_crc");
    const std::string empty = (dir / "empty.bin").string();
    const std::string abc = (dir / "abc.bin").string();
    const std::string big = (dir / "big.bin").string();
    { std::ofstream(empty, std::ios::binary); }
    { std::ofstream(abc, std::ios::binary) << "abc"; }
    std::string content;
    // Makes 32771 bytes. The low byte of i * 7 runs through all 256 values before it repeats, so a
    // stretch that is lost or read twice is unlikely to go unnoticed.
    for (int i = 0; i < 16383 * 2 + 5; ++i) content += static_cast<char>(i * 7);
    { std::ofstream(big, std::ios::binary) << content; }
    // The streams above are temporaries that close at the end of their statements, so the files
    // are complete before they are read. An empty file gives the complement of the start value,
    // which is 0, and a missing file gives 0 too, so the result alone cannot tell them apart.
    EXPECT_EQ(CRCForFile(empty), 0u);
    EXPECT_EQ(CRCForFile(abc), 0x352441C2u);
    // The expected value comes from one call over the whole content, so reading the file in parts
    // must not change the sum.
    EXPECT_EQ(CRCForFile(big), ~UpdateCrc32(0xFFFFFFFFu, content.data(), content.size()));
    EXPECT_EQ(CRCForFile((dir / "missing.bin").string()), 0u);
}

}  // namespace
