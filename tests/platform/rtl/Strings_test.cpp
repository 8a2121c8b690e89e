/*
 * Tests string lists in their two forms, TStringList and the behaviour that TStrings gives to any
 * list that supplies only basic access, together with the comparison and UTF-8 functions of the
 * same library. Many tests fill a list, change it and compare all its lines through LinesOf, so a
 * lost or misplaced line shows up wherever it is. Long lists are checked against a plain vector
 * changed by the same rules, object lifetimes against a journal, and file handling in a directory
 * made for the process. Integers packed into object pointers serve as marks that show whether an
 * object stayed with its line; they must never be used as real objects.
 */
#include "platform/rtl/Strings.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iterator>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "support/Lines.h"

namespace {

using rtl::TStringList;
using Lines = std::vector<std::string>;

using zelt::test::LinesOf;

// Adds one line at a time, so a sorted list puts each in its place and applies its rule for
// duplicates on the way.
void Fill(rtl::TStrings& list, const Lines& lines) {
    for (const auto& line : lines) list.Add(line);
}

// A list kept outside TStringList, as a control's items are: only the required slots are written,
// the rest comes from TStrings.
class VectorStrings : public rtl::TStrings {
public:
    std::string Get(int i) const override { return FLines.at(static_cast<size_t>(i)).first; }
    int GetCount() const override { return static_cast<int>(FLines.size()); }
    rtl::TObject* GetObject(int i) const override {
        return FLines.at(static_cast<size_t>(i)).second;
    }
    void PutObject(int i, rtl::TObject* o) override { FLines.at(static_cast<size_t>(i)).second = o; }
    void Insert(int i, const std::string& s) override {
        // Raises the library's own list error with the index. The end itself is a valid place, so
        // only values past GetCount() are refused.
        if (i < 0 || i > GetCount()) IndexError(i);
        // A line starts with no object; one that belongs to it has to be set afterwards through
        // PutObject. That is why the base class must carry objects over by itself when it rebuilds
        // a line.
        FLines.insert(FLines.begin() + i, {s, nullptr});
    }
    void Delete(int i) override {
        if (i < 0 || i >= GetCount()) IndexError(i);
        FLines.erase(FLines.begin() + i);
    }
    void Clear() override { FLines.clear(); }

private:
    std::vector<std::pair<std::string, rtl::TObject*>> FLines;
};

// Writes its name to a journal when freed, and what the list looked like at that moment.
class Tracked : public rtl::TObject {
public:
    Tracked(std::string name, std::vector<std::string>& journal, const TStringList* list = nullptr)
        : FName(std::move(name)), FJournal(journal), FList(list) {}
    // Reads the list's count while being freed, which tells whether the line had already left the
    // list by then. A list passed in must therefore still be alive at that moment.
    ~Tracked() override {
        FJournal.push_back(FList ? FName + " (" + std::to_string(FList->Count()) + " left)"
                                 : FName);
    }

private:
    std::string FName;
    std::vector<std::string>& FJournal;
    const TStringList* FList;
};

TEST(StringList, IndexErrorsCarryTheIndex) {
    TStringList list;
    Fill(list, {"a", "b", "c"});
    struct Case {
        const char* what;
        std::function<void()> call;
        const char* message;
    };
    // With three lines the valid indexes are 0 to 2, and Insert also takes 3. Exchange and Move
    // are tried with one good and one bad index and must name the bad one.
    const Case cases[] = {
        {"Get past the end", [&] { (void)list[3]; }, "List index out of bounds (3)"},
        {"Get below zero", [&] { (void)list.Strings(-1); }, "List index out of bounds (-1)"},
        {"Put", [&] { list.SetStrings(5, "x"); }, "List index out of bounds (5)"},
        {"Objects", [&] { (void)list.Objects(3); }, "List index out of bounds (3)"},
        {"SetObjects", [&] { list.SetObjects(-2, nullptr); }, "List index out of bounds (-2)"},
        {"Insert past the end", [&] { list.Insert(4, "x"); }, "List index out of bounds (4)"},
        {"Delete", [&] { list.Delete(3); }, "List index out of bounds (3)"},
        {"Exchange", [&] { list.Exchange(0, 7); }, "List index out of bounds (7)"},
        {"Move to", [&] { list.Move(0, 3); }, "List index out of bounds (3)"},
        {"Move from", [&] { list.Move(9, 0); }, "List index out of bounds (9)"},
        {"Names", [&] { (void)list.Names(3); }, "List index out of bounds (3)"},
        {"ValueFromIndex", [&] { (void)list.ValueFromIndex(-1); }, "List index out of bounds (-1)"},
    };
    for (const auto& c : cases) {
        try {
            c.call();
            ADD_FAILURE() << c.what << " did not raise";
        } catch (const rtl::EStringListError& e) {
            EXPECT_EQ(e.Message(), c.message) << c.what;
        }
        // Checked after each call, since an operation such as Move could notice the bad index only
        // after taking the line out.
        EXPECT_EQ(LinesOf(list), (Lines{"a", "b", "c"})) << c.what << " changed the list";
    }
    EXPECT_THROW((void)list[9], rtl::EListError) << "string list errors are list errors";
    list.Insert(3, "d");  // the end itself is a place to insert
    EXPECT_EQ(LinesOf(list), (Lines{"a", "b", "c", "d"}));
}

TEST(StringList, SortedAddPlacesLinesAndAnswersTheirIndex) {
    TStringList list;
    list.SetSorted(true);
    // The index answered is the place at the time of adding: m goes to 0, c before it to 0, x
    // after both to 2, and e between c and m to 1.
    EXPECT_EQ(list.Add("m"), 0);
    EXPECT_EQ(list.Add("c"), 0);
    EXPECT_EQ(list.Add("x"), 2);
    EXPECT_EQ(list.Add("e"), 1);
    EXPECT_EQ(LinesOf(list), (Lines{"c", "e", "m", "x"}));
}

TEST(StringList, SortedDuplicatesFollowTheDuplicatesSetting) {
    // The number 7 disguised as a pointer; it is only compared.
    auto object = rtl::IntToObject(7);
    {
        TStringList list;  // dupIgnore is the default
        list.SetSorted(true);
        Fill(list, {"b", "a", "c"});
        // "B" equals "b" without regard to case. The index of the old line is answered, and
        // neither the new spelling nor the object is stored.
        EXPECT_EQ(list.AddObject("B", object), 1) << "ignored, answering the line already there";
        EXPECT_EQ(LinesOf(list), (Lines{"a", "b", "c"}));
        EXPECT_EQ(list.Objects(1), nullptr);
    }
    {
        TStringList list;
        list.SetSorted(true);
        list.SetDuplicates(rtl::dupError);
        Fill(list, {"b", "a", "c"});
        try {
            list.Add("b");
            ADD_FAILURE() << "duplicate accepted";
        } catch (const rtl::EStringListError& e) {
            EXPECT_EQ(e.Message(), "String list does not allow duplicates");
        }
        EXPECT_EQ(LinesOf(list), (Lines{"a", "b", "c"}));
    }
    {
        TStringList list;
        list.SetSorted(true);
        list.SetDuplicates(rtl::dupAccept);
        Fill(list, {"b", "a", "b", "c", "b"});
        // The list holds a, b, b, b, c here. The new line goes to 1, ahead of the others, so the
        // position is that of the first equal line.
        EXPECT_EQ(list.AddObject("b", object), 1) << "goes before the equal lines";
        EXPECT_EQ(LinesOf(list), (Lines{"a", "b", "b", "b", "b", "c"}));
        EXPECT_EQ(list.Objects(1), object);
    }
}

// A long list, whose lines are kept in blocks, against a plain vector kept by the same rules: the
// index each sorted Add answers, duplicates, Find, the change events, and changes by index in an
// unsorted list across many blocks.
TEST(StringList, LongListsKeepTheirLinesAsShortOnes) {
    struct Line {
        std::string Text;
        intptr_t Object;
    };
    uint32_t seed = 99;
    // A small generator with a fixed seed, so each run sees the same lines and a failure can be
    // repeated. The lowest eight bits are dropped because in generators of this kind they repeat
    // after short cycles.
    auto next = [&seed](uint32_t Below) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % Below;
    };
    // From a pool small enough for many equal lines, in both cases.
    auto someLine = [&] {
        // 3000 additions drawn from 700 texts make repeats certain, and the random capital makes
        // some of them equal only without regard to case.
        std::string text = "line " + std::to_string(next(700));
        if (next(2)) text[0] = 'L';
        return text;
    };
    auto before = [](const Line& A, const std::string& S) { return rtl::AnsiCompareText(A.Text, S) < 0; };
    for (const rtl::TDuplicates duplicates : {rtl::dupAccept, rtl::dupIgnore, rtl::dupError}) {
        SCOPED_TRACE(static_cast<int>(duplicates));
        TStringList list;
        list.SetSorted(true);
        list.SetDuplicates(duplicates);
        int changes = 0;
        list.OnChange = [&](rtl::TObject*) { ++changes; };
        std::vector<Line> model;
        for (int i = 0; i < 3000; ++i) {
            const std::string text = someLine();
            // The first line that is not less than the text is both the place of an existing equal
            // line and the place to insert a new one, so one search gives the index expected under
            // each duplicates setting.
            const auto place = std::lower_bound(model.begin(), model.end(), text, before);
            const bool there = place != model.end() && rtl::AnsiCompareText(place->Text, text) == 0;
            const int index = static_cast<int>(place - model.begin());
            if (there && duplicates == rtl::dupError) {
                // The model is left alone as well, so a refused line that got into the list anyway
                // would show up in the checks that follow.
                EXPECT_THROW(list.AddObject(text, rtl::IntToObject(i)), rtl::EStringListError);
                continue;
            }
            ASSERT_EQ(list.AddObject(text, rtl::IntToObject(i)), index) << i << " " << text;
            // The iterator from the search is still valid because the model has not changed since.
            // Inserting invalidates it, so the probe below searches afresh.
            if (!there || duplicates == rtl::dupAccept) model.insert(place, {text, i});
            int found = -1;
            const std::string probe = someLine();
            const auto at = std::lower_bound(model.begin(), model.end(), probe, before);
            const bool has = at != model.end() && rtl::AnsiCompareText(at->Text, probe) == 0;
            ASSERT_EQ(list.Find(probe, found), has) << probe;
            EXPECT_EQ(found, at - model.begin()) << probe;
        }
        ASSERT_EQ(list.Count(), static_cast<int>(model.size()));
        // One event for each line really added: an ignored or refused duplicate must not report a
        // change.
        EXPECT_EQ(changes, static_cast<int>(model.size()));
        for (size_t i = 0; i < model.size(); ++i) {
            ASSERT_EQ(list[static_cast<int>(i)], model[i].Text) << i;
            // Each object is the number of the round that added it, so it tells apart lines whose
            // text is the same and shows that they sit in the right order.
            ASSERT_EQ(rtl::ObjectToInt(list.Objects(static_cast<int>(i))), model[i].Object) << i;
        }
        for (size_t i = 0; i < model.size(); i += 101) {
            const auto first = std::lower_bound(model.begin(), model.end(), model[i].Text, before);
            EXPECT_EQ(list.IndexOf(model[i].Text), first - model.begin()) << model[i].Text;
        }
    }

    // Unsorted: lines put in, taken out and moved anywhere, until the list is empty again.
    TStringList list;
    std::vector<std::string> model;
    for (int i = 0; i < 2000; ++i) {
        const std::string text = "row " + std::to_string(i);
        if (i % 3 == 0 || model.empty()) {
            list.Add(text);
            model.push_back(text);
        } else {
            // One more than the size, so that the end can be drawn too.
            const int at = static_cast<int>(next(static_cast<uint32_t>(model.size()) + 1));
            list.Insert(at, text);
            model.insert(model.begin() + at, text);
        }
        if (i % 5 == 4) {
            const int from = static_cast<int>(next(static_cast<uint32_t>(model.size())));
            const int to = static_cast<int>(next(static_cast<uint32_t>(model.size())));
            // The model below spells out the meaning: take the line out, then put it in at the
            // target index of the shortened list. Equal indexes may be drawn and must change
            // nothing.
            list.Move(from, to);
            std::string moved = model[static_cast<size_t>(from)];
            model.erase(model.begin() + from);
            model.insert(model.begin() + to, moved);
            const int gone = static_cast<int>(next(static_cast<uint32_t>(model.size())));
            list.Delete(gone);
            model.erase(model.begin() + gone);
        }
    }
    ASSERT_EQ(LinesOf(list), model);
    // 2000 lines were added and one deleted in every fifth round, which leaves 1600, so index 1234
    // exists. Each text occurs once, so the search can find no earlier match.
    EXPECT_EQ(list.IndexOf(model[1234]), 1234);
    EXPECT_EQ(list.IndexOfName("nothing"), -1);
    while (!model.empty()) {
        const int gone = static_cast<int>(next(static_cast<uint32_t>(model.size())));
        list.Delete(gone);
        model.erase(model.begin() + gone);
        // Comparing all the lines after each deletion would be slow, so this is done at multiples
        // of 97, which include the empty list at the end.
        if (model.size() % 97 == 0) {
            ASSERT_EQ(LinesOf(list), model);
        }
    }
    EXPECT_EQ(list.Count(), 0);
    // A list that was emptied line by line must still accept new lines.
    list.Add("again");
    EXPECT_EQ(LinesOf(list), (Lines{"again"}));
}

TEST(StringList, FindAnswersPositionOrInsertionPoint) {
    TStringList list;
    list.SetSorted(true);
    list.SetDuplicates(rtl::dupAccept);
    Fill(list, {"delta", "bravo", "bravo", "bravo", "foxtrot", "alpha"});
    // alpha bravo bravo bravo delta foxtrot
    struct Case {
        const char* text;
        bool found;
        int index;
    };
    // When a text is missing, the index is where it would go: charlie falls between the last bravo
    // at 3 and delta at 4, so 4; zulu goes after all six lines, so 6.
    const Case cases[] = {
        {"alpha", true, 0},  {"BRAVO", true, 1},  // first of the equal lines
        {"delta", true, 4},  {"foxtrot", true, 5}, {"aardvark", false, 0},
        {"charlie", false, 4}, {"zulu", false, 6}, {"", false, 0},
    };
    for (const auto& c : cases) {
        // An index that Find cannot give, so a call that leaves it unset is noticed.
        int index = -99;
        EXPECT_EQ(list.Find(c.text, index), c.found) << c.text;
        EXPECT_EQ(index, c.index) << c.text;
    }
    EXPECT_EQ(list.IndexOf("Delta"), 4);
    EXPECT_EQ(list.IndexOf("echo"), -1);

    TStringList empty;
    int index = -1;
    EXPECT_FALSE(empty.Find("x", index));
    // On an empty list the place to insert is 0, and the index is set although nothing was found.
    EXPECT_EQ(index, 0);
}

TEST(StringList, SortedListRefusesChangesByIndexAndLosesNothing) {
    TStringList list;
    Fill(list, {"c", "a", "b"});
    // Switching sorting on puts the lines already present in order.
    list.SetSorted(true);
    EXPECT_EQ(LinesOf(list), (Lines{"a", "b", "c"}));
    // These would let the caller choose a place or change a text in place, and either could break
    // the order that Find relies on. The refusal must come before any line is touched.
    const std::vector<std::function<void()>> calls = {
        [&] { list.Insert(0, "z"); },   [&] { list.InsertObject(1, "z", nullptr); },
        [&] { list.SetStrings(0, "z"); }, [&] { list.Exchange(0, 2); },
        [&] { list.Move(0, 2); },
    };
    for (size_t i = 0; i < calls.size(); ++i) {
        try {
            calls[i]();
            ADD_FAILURE() << "call " << i << " allowed";
        } catch (const rtl::EStringListError& e) {
            EXPECT_EQ(e.Message(), "Operation not allowed on sorted list") << "call " << i;
        }
        EXPECT_EQ(LinesOf(list), (Lines{"a", "b", "c"})) << "call " << i;
    }
    list.SetObjects(1, rtl::IntToObject(3));  // objects may change: the order stays
    EXPECT_EQ(rtl::ObjectToInt(list.Objects(1)), 3);
    list.Delete(0);
    EXPECT_EQ(LinesOf(list), (Lines{"b", "c"}));
}

TEST(StringList, UnsortedExchangeAndMoveCarryObjects) {
    TStringList list;
    for (int i = 0; i < 4; ++i) list.AddObject(std::string(1, char('a' + i)), rtl::IntToObject(i));
    // From a, b, c, d this makes d, b, c, a. Moving 0 to 2 then takes d out and puts it after c,
    // and moving 3 to 0 brings a back to the front.
    list.Exchange(0, 3);
    EXPECT_EQ(LinesOf(list), (Lines{"d", "b", "c", "a"}));
    EXPECT_EQ(rtl::ObjectToInt(list.Objects(0)), 3);
    list.Move(0, 2);
    EXPECT_EQ(LinesOf(list), (Lines{"b", "c", "d", "a"}));
    EXPECT_EQ(rtl::ObjectToInt(list.Objects(2)), 3);
    list.Move(3, 0);
    EXPECT_EQ(LinesOf(list), (Lines{"a", "b", "c", "d"}));
    // The object marked 3 came in with d and is found at d's present place, after one exchange and
    // two moves.
    EXPECT_EQ(list.IndexOfObject(rtl::IntToObject(3)), 3);
    EXPECT_EQ(list.IndexOfObject(rtl::IntToObject(9)), -1);
}

TEST(StringList, CompareOrdersLowerCaseBeforeCapital) {
    struct Case {
        const char* a;
        const char* b;
        int text;  // without case
        int str;   // with case
    };
    // Text is compared without case first, and case decides only between texts otherwise equal, at
    // the first place where they differ: "Ab" comes after "aB" because A follows a. So "a" stands
    // before "B" in both columns, although the byte of B is lower. "Z" comes after "_" because it
    // is compared as z, whose byte is higher than that of the underscore. The results are exactly
    // -1, 0 or 1.
    const Case cases[] = {
        {"abc", "ABC", 0, -1}, {"ABC", "abc", 0, 1},  {"a", "B", -1, -1}, {"B", "a", 1, 1},
        {"Ab", "aB", 0, 1},    {"ab", "abc", -1, -1}, {"", "", 0, 0},     {"", "a", -1, -1},
        {"a b", "ab", -1, -1}, {"Z", "_", 1, 1},  // letters compare as lower case
        {"\xC3\xA9", "e", 1, 1},  // bytes above ASCII keep their byte order
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rtl::AnsiCompareText(c.a, c.b), c.text) << c.a << " / " << c.b;
        EXPECT_EQ(rtl::AnsiCompareStr(c.a, c.b), c.str) << c.a << " / " << c.b;
    }
}

TEST(StringList, CaseSensitivityChangesOrderAndLookup) {
    TStringList list;
    list.SetDuplicates(rtl::dupAccept);
    Fill(list, {"b", "B", "a", "A"});
    EXPECT_EQ(list.IndexOf("b"), 0);
    EXPECT_EQ(list.IndexOf("A"), 2) << "without case the first equal line answers";
    list.SetCaseSensitive(true);
    // With case the same text is found at its own line, 3, and no longer at the small a before it.
    EXPECT_EQ(list.IndexOf("A"), 3);
    list.SetSorted(true);
    EXPECT_EQ(LinesOf(list), (Lines{"a", "A", "b", "B"}));
    list.SetCaseSensitive(false);  // re-sorts: every order of equal-but-case lines is sorted
    int index = -1;
    EXPECT_TRUE(list.Find("b", index));
    // Without case b and B may stand in either order, so only equality without case can be
    // expected of the line found.
    EXPECT_EQ(rtl::AnsiCompareText(list[index], "b"), 0);
    list.SetCaseSensitive(true);
    EXPECT_EQ(LinesOf(list), (Lines{"a", "A", "b", "B"}));
    EXPECT_EQ(list.IndexOf("B"), 3);
    EXPECT_EQ(list.IndexOf("C"), -1);
}

TEST(StringList, NamesAndValues) {
    TStringList list;
    // These lines cover the special shapes: no separator at all, an empty name, a second separator
    // inside the value, and a name that comes twice in different case. Names gives an empty text
    // both for "flag" and for "=lonely", but only the latter has an empty name that Values can
    // find.
    Fill(list, {"Server=broker.example", "port=9200", "flag", "=lonely", "Path=a=b", "Port=1"});
    EXPECT_EQ(list.Names(0), "Server");
    EXPECT_EQ(list.Names(2), "");
    EXPECT_EQ(list.Names(3), "");
    EXPECT_EQ(list.Values("PORT"), "9200") << "names compare without case, first wins";
    EXPECT_EQ(list.Values("path"), "a=b") << "only the first separator splits";
    EXPECT_EQ(list.Values("flag"), "") << "a line without separator has no name";
    EXPECT_EQ(list.Values(""), "lonely");
    EXPECT_EQ(list.Values("missing"), "");
    EXPECT_EQ(list.ValueFromIndex(2), "") << "no separator: no value, nothing cut from the text";
    EXPECT_EQ(list.ValueFromIndex(4), "a=b");
    EXPECT_EQ(list.IndexOfName("port"), 1);
    EXPECT_EQ(list.IndexOfName("flag"), -1);

    list.SetValues("port", "9300");
    EXPECT_EQ(list[1], "port=9300") << "replaced in place";
    list.SetValues("Timeout", "30");
    EXPECT_EQ(list[6], "Timeout=30") << "new names are added at the end";
    list.SetValues("server", "");
    EXPECT_EQ(list.IndexOfName("server"), -1) << "an empty value deletes the line";
    // Six lines at the start, one added for Timeout and one deleted for server.
    EXPECT_EQ(list.Count(), 6);

    list.SetCaseSensitive(true);
    // With case regarded, "port=9300" no longer matches and the later "Port=1" answers.
    EXPECT_EQ(list.Values("Port"), "1");

    TStringList colon;
    colon.SetNameValueSeparator(':');
    // With a colon as separator the equals sign is ordinary text, so "a=b" is a whole name.
    Fill(colon, {"a=b:c", "d:e"});
    EXPECT_EQ(colon.Values("a=b"), "c");
    EXPECT_EQ(colon.Names(1), "d");
}

TEST(StringList, SetValuesOnSortedListKeepsOrderAndObject) {
    TStringList list;
    list.SetSorted(true);
    list.AddObject("b=2", rtl::IntToObject(20));
    list.AddObject("d=4", rtl::IntToObject(40));
    list.SetValues("c", "3");
    list.SetValues("a", "1");
    EXPECT_EQ(LinesOf(list), (Lines{"a=1", "b=2", "c=3", "d=4"}));
    // A sorted list refuses to have a line replaced by index, so SetValues must find another way,
    // and the object 20 has to come along.
    list.SetValues("b", "22");
    EXPECT_EQ(list.Values("b"), "22");
    // The line is looked up again by name, because a new value can change its place in the order.
    EXPECT_EQ(rtl::ObjectToInt(list.Objects(list.IndexOfName("b"))), 20);
    list.SetValues("d", "");
    EXPECT_EQ(LinesOf(list), (Lines{"a=1", "b=22", "c=3"}));
}

TEST(StringList, TextSplitsOnAnyLineBreak) {
    struct Case {
        const char* text;
        Lines lines;
    };
    // A break ends a line, and what follows the last break counts only if it is not empty. CR
    // followed by LF is one break; each other CR or LF is a break of its own. In "a\r\r\nb\n\n"
    // the first CR ends a, the pair ends an empty line, one LF ends b and the last LF ends another
    // empty line, which makes four lines.
    const Case cases[] = {
        {"", {}},
        {"one", {"one"}},
        {"one\r\ntwo\r\n", {"one", "two"}},  // a final break adds no line
        {"one\ntwo", {"one", "two"}},
        {"one\rtwo\r", {"one", "two"}},
        {"\r\n", {""}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"a\n\rb", {"a", "", "b"}},  // LF then CR is two breaks
        {"a\n\r\nb", {"a", "", "b"}},
        {"a\r\r\nb\n\n", {"a", "", "b", ""}},
        {"\n\n", {"", ""}},
        {"\r", {""}},
        {"  padded  \n", {"  padded  "}},
    };
    for (const auto& c : cases) {
        TStringList list;
        // Shows that SetText replaces the lines instead of adding to them.
        list.Add("gone");
        list.SetText(c.text);
        EXPECT_EQ(LinesOf(list), c.lines) << '"' << c.text << '"';
        // the list's own reading and the one every list gets read alike
        VectorStrings other;
        other.SetText(c.text);
        EXPECT_EQ(LinesOf(other), c.lines) << '"' << c.text << '"';
    }
    TStringList nul;
    // The length is given because a plain literal would end at the zero byte. The zero is an
    // ordinary character of the line and must not cut it.
    nul.SetText(std::string("a\0b\nc", 5));
    EXPECT_EQ(LinesOf(nul), (Lines{std::string("a\0b", 3), "c"}));
    TStringList sorted;
    sorted.SetSorted(true);
    sorted.SetText("c\r\na\r\nb\r\na");
    // The second "a" disappears because duplicates are ignored by default.
    EXPECT_EQ(LinesOf(sorted), (Lines{"a", "b", "c"})) << "a sorted list puts each line in place";
    TStringList list;
    Fill(list, {"a", "", "b"});
    // Each line is followed by CR and LF, including the last, so an empty line in the middle
    // survives being read back.
    EXPECT_EQ(list.Text(), "a\r\n\r\nb\r\n");
    EXPECT_EQ(TStringList().Text(), "");
}

// Lines of every length up to past the wide steps of the search, each break kind at every place,
// and lists long enough that their room is guessed from the first lines.
TEST(StringList, LongTextsSplitLikeShortOnes) {
    const std::string breaks[] = {"\r\n", "\n", "\r", "\n\r"};
    for (const std::string& brk : breaks) {
        std::string text;
        Lines want;
        for (int length = 0; length <= 200; ++length) {
            // The letter changes from one length to the next, so lines that were joined, cut or
            // mixed up differ in content as well as in size.
            std::string line(static_cast<size_t>(length), static_cast<char>('a' + length % 26));
            // The shortest line touched has three characters, so the middle index exists. The
            // control byte has a value below both CR and LF and must not be taken for a break.
            if (length % 7 == 3) line[static_cast<size_t>(length) / 2] = '\x04';  // other bytes pass
            text += line + brk;
            want.push_back(line);
            // Only the first line is empty, so the CR that ends one break never meets the LF of
            // the next and cannot pair up with it.
            if (brk == "\n\r") want.push_back("");  // LF then CR is two breaks
        }
        text += std::string(1000, 'z');  // a last line without a break
        want.push_back(std::string(1000, 'z'));
        TStringList list;
        list.SetText(text);
        EXPECT_EQ(LinesOf(list), want) << "break of " << brk.size() << " bytes";
    }
    // many empty lines after a few long ones, and the other way round
    for (bool longFirst : {true, false}) {
        std::string text;
        Lines want;
        for (int i = 0; i < 3000; ++i) {
            // In the first round 100 lines of 300 characters come before 2900 empty ones, in the
            // second 100 empty lines before 2900 long ones. Any estimate made from the start is
            // far off in both directions, and the result must still be exact.
            const bool isLong = (i < 100) == longFirst;
            std::string line = isLong ? std::string(300, 'q') : std::string();
            text += line + "\r\n";
            want.push_back(line);
        }
        TStringList list;
        list.SetText(text);
        EXPECT_EQ(LinesOf(list), want);
    }
}

// A list of lines and its delimited form. One test goes both ways with it, the other only reads
// the text.
struct DelimitedCase {
    Lines lines;
    const char* text;
};

TEST(StringList, CommaTextQuotesWhatWouldNotSurvive) {
    // An item is quoted when it holds a blank, a tab, a comma or a quote, and quotes inside it are
    // doubled. Bytes above ASCII need none. A list with one empty line is written as a pair of
    // quotes, since an empty text already stands for an empty list; with two empty lines the comma
    // alone is enough.
    const DelimitedCase cases[] = {
        {{}, ""},
        {{""}, "\"\""},  // one empty line is not an empty list
        {{"", ""}, ","},
        {{"a", "b c", "d"}, "a,\"b c\",d"},
        {{"say \"hi\""}, "\"say \"\"hi\"\"\""},
        {{"a,b", "c"}, "\"a,b\",c"},
        {{"a", "", "b"}, "a,,b"},
        {{" lead", "trail "}, "\" lead\",\"trail \""},
        {{"tab\there"}, "\"tab\there\""},
        {{"caf\xC3\xA9"}, "caf\xC3\xA9"},
    };
    for (const auto& c : cases) {
        TStringList list;
        Fill(list, c.lines);
        list.SetDelimiter('^');  // CommaText keeps to "," and '"' whatever these say
        list.SetQuoteChar('\'');
        list.SetStrictDelimiter(true);
        EXPECT_EQ(list.CommaText(), c.text);
        TStringList back;
        back.SetCommaText(c.text);
        // Reads with default settings, so the text must not depend on the unusual ones of the list
        // that wrote it.
        EXPECT_EQ(LinesOf(back), c.lines) << c.text;
    }
}

TEST(StringList, CommaTextReadsLooseInput) {
    // Blanks around items are dropped, and a blank between two items separates them like a comma.
    // Delimiters count even with nothing beside them: "a," has an empty second item, and three
    // commas make four items.
    const DelimitedCase cases[] = {
        {{"a", "b", "c"}, "a b c"},  // blanks separate when not quoted
        {{"a", "b"}, "  a ,  b  "},
        {{"a", ""}, "a,"},
        {{"", "a"}, ",a"},
        {{"open end"}, "\"open end"},  // no closing quote: the rest of the text
        {{"x", "y", "z"}, "\"x\"y,z"},  // text after a closing quote is an item of its own
        {{"a\"b"}, "\"a\"\"b\""},
        {{"", "", "", ""}, ",,,"},
    };
    for (const auto& c : cases) {
        TStringList list;
        list.SetCommaText(c.text);
        EXPECT_EQ(LinesOf(list), c.lines) << c.text;
    }
}

TEST(StringList, DelimitedTextRoundTripsWithOwnDelimiterAndQuote) {
    // The items hold the delimiter, the quote character, or nothing but quotes, so they survive
    // only if writing and reading agree on the quoting.
    const Lines samples[] = {
        {},
        {""},
        {"", ""},
        {"plain", "two words", " edge ", ""},
        {"it's", "a|b", "''", "|"},
        {"\"double\"", "x"},
    };
    for (bool strict : {false, true}) {
        for (const auto& lines : samples) {
            TStringList list;
            list.SetDelimiter('|');
            list.SetQuoteChar('\'');
            list.SetStrictDelimiter(strict);
            Fill(list, lines);
            std::string text = list.DelimitedText();
            TStringList back;
            back.SetDelimiter('|');
            back.SetQuoteChar('\'');
            // The text does not say how it was written, so the reading list needs the same three
            // settings as the writing one.
            back.SetStrictDelimiter(strict);
            back.SetDelimitedText(text);
            EXPECT_EQ(LinesOf(back), lines) << (strict ? "strict " : "loose ") << text;
        }
    }
}

TEST(StringList, StrictDelimiterKeepsBlanks) {
    TStringList list;
    list.SetDelimiter('^');
    list.SetStrictDelimiter(true);
    list.SetDelimitedText(" a b ^c^^ d");
    // Only the delimiter splits here. The blanks stay part of the items, and the two delimiters in
    // a row enclose an empty one.
    EXPECT_EQ(LinesOf(list), (Lines{" a b ", "c", "", " d"}));
    EXPECT_EQ(list.DelimitedText(), " a b ^c^^ d") << "blanks need no quotes when strict";
    list.SetStrictDelimiter(false);
    list.SetDelimitedText(" a b ^c");
    // Without the strict setting blanks separate too, so the same kind of text falls into a, b and
    // c and the blank at the front is dropped.
    EXPECT_EQ(LinesOf(list), (Lines{"a", "b", "c"}));
}

TEST(StringList, ChangeEventsAreReportedOncePerUpdate) {
    TStringList list;
    std::vector<std::string> events;
    list.OnChanging = [&](rtl::TObject* sender) {
        EXPECT_EQ(sender, &list);
        events.push_back("changing");
    };
    // The count in the entry shows that the event comes after the change is complete.
    list.OnChange = [&](rtl::TObject*) { events.push_back("change " + std::to_string(list.Count())); };
    list.Add("a");
    EXPECT_EQ(events, (std::vector<std::string>{"changing", "change 1"}));

    events.clear();
    // Updates nest. "changing" is reported when the first one begins and "change" when the last
    // one ends, by which time b and c were added and a deleted, so the count is 2.
    list.BeginUpdate();
    list.BeginUpdate();
    Fill(list, {"b", "c"});
    list.Delete(0);
    list.EndUpdate();
    EXPECT_EQ(list.UpdateCount(), 1);
    EXPECT_EQ(events, (std::vector<std::string>{"changing"}));
    list.EndUpdate();
    EXPECT_EQ(events, (std::vector<std::string>{"changing", "change 2"}));

    events.clear();
    list.SetCommaText("x,y,z");
    // Clearing the old lines and adding three new ones counts as one update.
    EXPECT_EQ(events, (std::vector<std::string>{"changing", "change 3"}));

    events.clear();
    list.EndUpdate();  // unmatched: ignored
    // The count must not fall below zero; otherwise the next update would open at zero and its
    // events would be lost or doubled. The Add that follows reports its usual two.
    EXPECT_EQ(list.UpdateCount(), 0);
    list.Add("w");
    EXPECT_EQ(events.size(), 2u);

    events.clear();
    TStringList other;
    other.SetSorted(true);
    other.SetDuplicates(rtl::dupError);
    other.OnChange = [&](rtl::TObject*) { events.push_back("other"); };
    // a and b go in before the second a is refused. The update must be closed while the exception
    // passes through, which reports the change once; a count left above zero would silence the
    // list for good.
    EXPECT_THROW(other.SetCommaText("a,b,a"), rtl::EStringListError);
    EXPECT_EQ(other.UpdateCount(), 0) << "a failed update still ends";
    EXPECT_EQ(events, (std::vector<std::string>{"other"}));
}

TEST(StringList, OwnedObjectsAreFreedAfterTheirLinesInIndexOrder) {
    std::vector<std::string> journal;
    {
        TStringList list(true);
        for (const char* name : {"a", "b", "c"})
            list.AddObject(name, new Tracked(name, journal, &list));
        list.Clear();
        // The count is 0 for the first object already, so all lines leave the list before any
        // object is freed. A destructor that looks at the list never finds a line pointing to a
        // freed object.
        EXPECT_EQ(journal, (std::vector<std::string>{"a (0 left)", "b (0 left)", "c (0 left)"}));

        journal.clear();
        for (const char* name : {"d", "e", "f", "g"})
            list.AddObject(name, new Tracked(name, journal, &list));
        list.Delete(1);
        EXPECT_EQ(journal, (std::vector<std::string>{"e (3 left)"}));
        // d, f, g becomes f, g, d, and the exchange makes it g, f, d. That is the order in which
        // the objects are freed at the end of the scope: by index from the front, unlike
        // TObjectList, which starts from the last.
        list.Move(0, 2);
        list.Exchange(0, 1);
        EXPECT_EQ(journal.size(), 1u) << "moving lines frees nothing";
        journal.clear();
    }
    EXPECT_EQ(journal, (std::vector<std::string>{"g (0 left)", "f (0 left)", "d (0 left)"}));

    journal.clear();
    // Owned by the unique_ptr. The list below gives it up once through Delete and once by being
    // destroyed, and must free it neither time.
    auto kept = std::make_unique<Tracked>("kept", journal);
    {
        TStringList list;  // not owning
        list.AddObject("k", kept.get());
        list.Delete(0);
        list.AddObject("k", kept.get());
    }
    EXPECT_TRUE(journal.empty());
}

TEST(StringList, AssignCopiesLinesObjectsAndDelimiters) {
    // A list that is not a TStringList, so Assign has only the common TStrings functions to read
    // it with.
    VectorStrings source;
    source.AddObject("b", rtl::IntToObject(2));
    source.AddObject("a", rtl::IntToObject(1));
    source.SetDelimiter(';');
    source.SetQuoteChar('\'');
    source.SetNameValueSeparator(':');
    source.SetStrictDelimiter(true);

    TStringList target;
    target.SetSorted(true);  // the target keeps its own order rules
    target.Add("old");
    target.Assign(&source);
    EXPECT_EQ(LinesOf(target), (Lines{"a", "b"}));
    // The object 1 came with "a", which stood second in the source, so it followed its line
    // through the sorting.
    EXPECT_EQ(rtl::ObjectToInt(target.Objects(0)), 1);
    EXPECT_EQ(target.Delimiter(), ';');
    EXPECT_EQ(target.QuoteChar(), '\'');
    EXPECT_EQ(target.NameValueSeparator(), ':');
    EXPECT_TRUE(target.StrictDelimiter());

    // If the target were cleared before the source was read, nothing would be left to copy.
    target.Assign(&target);
    EXPECT_EQ(LinesOf(target), (Lines{"a", "b"})) << "assigning a list to itself keeps it";

    VectorStrings back;
    back.Assign(&target);
    EXPECT_EQ(LinesOf(back), (Lines{"a", "b"}));

    rtl::TPersistent stranger;
    // An object that is not a string list cannot be assigned, and the refusal is a conversion
    // error and not a list error.
    EXPECT_THROW(target.Assign(&stranger), rtl::EConvertError);
}

TEST(StringList, AddStringsOfItselfDoublesTheLines) {
    TStringList list;
    Fill(list, {"a", "b"});
    // Only the lines present at the start are added. A loop that asked for the count again after
    // each addition would never reach the end.
    list.AddStrings(&list);
    EXPECT_EQ(LinesOf(list), (Lines{"a", "b", "a", "b"}));
}

TEST(StringList, AddStringsKeepsObjectsAndTheTargetsOrder) {
    TStringList source;
    source.AddObject("b", rtl::IntToObject(2));
    source.AddObject("a", rtl::IntToObject(1));
    // A line much longer than the others, to show that copying does not depend on the size.
    source.AddObject(std::string(100, 'x'), rtl::IntToObject(3));

    TStringList plain;
    plain.Add("first");
    int changes = 0;
    plain.OnChange = [&](rtl::TObject*) { ++changes; };
    plain.AddStrings(&source);
    EXPECT_EQ(LinesOf(plain), (Lines{"first", "b", "a", std::string(100, 'x')}));
    EXPECT_EQ(rtl::ObjectToInt(plain.Objects(3)), 3);
    EXPECT_EQ(changes, 1) << "one change for all the lines";

    TStringList sorted;
    sorted.SetSorted(true);
    sorted.Add("a");
    sorted.AddStrings(&source);  // each line at its place, the equal one ignored
    EXPECT_EQ(LinesOf(sorted), (Lines{"a", "b", std::string(100, 'x')}));
    EXPECT_EQ(rtl::ObjectToInt(sorted.Objects(1)), 2);

    VectorStrings other;
    other.AddObject("v", rtl::IntToObject(9));
    TStringList fromOther;
    fromOther.AddStrings(&other);
    EXPECT_EQ(LinesOf(fromOther), (Lines{"v"}));
    EXPECT_EQ(rtl::ObjectToInt(fromOther.Objects(0)), 9);
    // A null source adds nothing and raises nothing.
    fromOther.AddStrings(nullptr);
    EXPECT_EQ(fromOther.Count(), 1);
}

TEST(StringList, BaseImplementationsWorkOnAnyList) {
    // What this class does not define itself, such as Exchange, Move and IndexOf, comes from
    // TStrings and is built on the few functions above.
    VectorStrings list;
    for (int i = 0; i < 3; ++i) list.AddObject(std::string(1, char('a' + i)), rtl::IntToObject(i));
    list.SetStrings(1, "B");
    EXPECT_EQ(rtl::ObjectToInt(list.Objects(1)), 1) << "Put keeps the object";
    list.Exchange(0, 2);
    EXPECT_EQ(LinesOf(list), (Lines{"c", "B", "a"}));
    EXPECT_EQ(rtl::ObjectToInt(list.Objects(0)), 2);
    // c, B, a becomes B, a, c: the first line is taken out and goes in at index 2 of what is left.
    list.Move(0, 2);
    EXPECT_EQ(LinesOf(list), (Lines{"B", "a", "c"}));
    // Three lines leave 2 as the last target, so 3 must be refused before the line is taken out.
    EXPECT_THROW(list.Move(0, 3), rtl::EStringListError);
    EXPECT_EQ(LinesOf(list), (Lines{"B", "a", "c"})) << "a bad target loses no line";
    EXPECT_EQ(list.IndexOf("b"), 0);
    list.SetValues("k", "v");
    EXPECT_EQ(list.Values("K"), "v");
    list.SetCommaText("x,\"y z\"");
    EXPECT_EQ(LinesOf(list), (Lines{"x", "y z"}));
}

TEST(StringList, CustomSortUsesTheComparisonAndSparesSortedLists) {
    TStringList list;
    Fill(list, {"ccc", "a", "bb", "dddd", ""});
    // The comparison gets the list and two indexes, not texts, so the lines have to stay where
    // they are while it is being called. The lengths in the first list all differ, which leaves
    // one possible order.
    auto byLength = [](TStringList* l, int i, int j) {
        return static_cast<int>(l->Strings(i).size()) - static_cast<int>(l->Strings(j).size());
    };
    list.CustomSort(byLength);
    EXPECT_EQ(LinesOf(list), (Lines{"", "a", "bb", "ccc", "dddd"}));

    TStringList sorted;
    sorted.SetSorted(true);
    Fill(sorted, {"b", "aaa", "cc"});
    sorted.CustomSort(byLength);
    // Ordering by length would give b, cc, aaa. The sorted list keeps its own order, which Find
    // depends on.
    EXPECT_EQ(LinesOf(sorted), (Lines{"aaa", "b", "cc"}));
}

TEST(StringList, InconsistentComparisonKeepsEveryLine) {
    for (int result : {-1, 1}) {
        TStringList list;
        Lines lines;
        for (int i = 0; i < 50; ++i) lines.push_back(std::to_string(i));
        Fill(list, lines);
        // Such a comparison contradicts itself, since i cannot be both before and after j. The
        // order that results is not checked; both sides are sorted before being compared, so only
        // a lost or repeated line fails.
        list.CustomSort([result](TStringList*, int, int) { return result; });
        Lines after = LinesOf(list);
        std::sort(after.begin(), after.end());
        std::sort(lines.begin(), lines.end());
        EXPECT_EQ(after, lines) << "always " << result;
    }
}

TEST(StringList, SortIsCaseAware) {
    TStringList list;
    Fill(list, {"beta", "Alpha", "alpha", "Beta", "gamma"});
    list.SetCaseSensitive(true);
    list.Sort();
    EXPECT_EQ(LinesOf(list), (Lines{"alpha", "Alpha", "beta", "Beta", "gamma"}));
}

// Gives each test an empty directory and removes it afterwards, also when the test fails. The
// process number in its name keeps test programs that run at the same time out of each other's
// files.
class StringListFiles : public ::testing::Test {
protected:
    void SetUp() override {
        FDir = std::filesystem::path(::testing::TempDir()) /
               ("rtl_strings_" + std::to_string(::getpid()));
        std::filesystem::create_directories(FDir);
    }
    void TearDown() override { std::filesystem::remove_all(FDir); }
    std::string PathOf(const char* name) const { return (FDir / name).string(); }

    std::filesystem::path FDir;
};

TEST_F(StringListFiles, SaveAndLoadRoundTrip) {
    TStringList list;
    Fill(list, {"first", "", "caf\xC3\xA9 \"quoted\"", "last"});
    list.SaveToFile(PathOf("lines.txt"));
    // Opened in binary mode so that the line breaks are compared byte for byte on any platform.
    std::ifstream raw(PathOf("lines.txt"), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(raw)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, "first\r\n\r\ncaf\xC3\xA9 \"quoted\"\r\nlast\r\n");

    TStringList back;
    // Must be gone after loading, which replaces the lines.
    back.Add("stale");
    back.LoadFromFile(PathOf("lines.txt"));
    EXPECT_EQ(LinesOf(back), LinesOf(list));
}

TEST_F(StringListFiles, LoadSkipsTheUtf8MarkAndSortsSortedLists) {
    {
        // The inner scope closes the stream, so the bytes are in the file before the list reads
        // it.
        std::ofstream out(PathOf("marked.txt"), std::ios::binary);
        out << "\xEF\xBB\xBFzulu\nalpha\nmike";
    }
    TStringList list;
    list.SetSorted(true);
    list.LoadFromFile(PathOf("marked.txt"));
    // Had the three bytes of the mark stayed, they would be part of "zulu"; the comparison of
    // whole lines would show them.
    EXPECT_EQ(LinesOf(list), (Lines{"alpha", "mike", "zulu"}));
}

TEST_F(StringListFiles, MissingFilesRaise) {
    TStringList list;
    list.Add("kept");
    std::string missing = PathOf("no-such.txt");
    try {
        list.LoadFromFile(missing);
        ADD_FAILURE() << "loaded a missing file";
    } catch (const rtl::EFOpenError& e) {
        // Checks only that the message begins with this text. What follows is not compared.
        EXPECT_EQ(e.Message().rfind("Cannot open file \"" + missing + "\". ", 0), 0u)
            << e.Message();
    }
    // The file has to be opened before the old lines are dropped, so a failed load costs nothing.
    EXPECT_EQ(LinesOf(list), (Lines{"kept"}));
    // The directory in the path does not exist, and saving does not create it.
    EXPECT_THROW(list.SaveToFile(PathOf("no-dir/out.txt")), rtl::EFCreateError);
}

TEST(StringList, IntegersRideInObjects) {
    // Zero becomes a null pointer, and the two extremes check that no bit is lost on the way.
    const intptr_t values[] = {0, 1, -1, 123456789, INTPTR_MAX, INTPTR_MIN};
    for (intptr_t v : values) EXPECT_EQ(rtl::ObjectToInt(rtl::IntToObject(v)), v);
}

}  // namespace

// ---- UTF-8 text ----

namespace {

// One text with what the character functions should give for it. Start and Count are in
// characters, not bytes.
struct TUtf8Case {
    const char* Name;
    std::string Text;
    int Length;                   // characters
    int Start, Count;             // a copy of Count characters from Start
    std::string Copy;             // and what it gives
    std::vector<std::string> Chars;
    bool Valid;
};

}  // namespace

TEST(Utf8, TableOfTexts) {
    const std::string e = "\xC3\xA9";          // e acute, two bytes
    const std::string euro = "\xE2\x82\xAC";   // three bytes
    const std::string clef = "\xF0\x9D\x84\x9E";  // four bytes, outside the basic plane
    // Lengths come out as the number of bytes that do not continue a sequence. So a lone \x80 adds
    // nothing to the count and "\x80z" has length 1, although Utf8Chars still gives it as a piece
    // of its own; copying one character from there takes both bytes. Malformed bytes are kept as
    // they are, and only IsValidUtf8 reports them. A copy that starts or runs past the end gives
    // what there is.
    const TUtf8Case cases[] = {
        {"empty", "", 0, 0, 3, "", {}, true},
        {"ascii", "abcdef", 6, 2, 3, "cde", {"a", "b", "c", "d", "e", "f"}, true},
        {"two-byte", "caf" + e, 4, 3, 1, e, {"c", "a", "f", e}, true},
        {"mixed widths", "a" + euro + clef + "b", 4, 1, 2, euro + clef, {"a", euro, clef, "b"}, true},
        {"copy past the end", e + e, 2, 1, 9, e, {e, e}, true},
        {"start past the end", "ab", 2, 5, 1, "", {"a", "b"}, true},
        {"cut-short sequence", "a\xC3", 2, 0, 2, "a\xC3", {"a", "\xC3"}, false},
        {"lone continuation", "\x80z", 1, 0, 1, "\x80z", {"\x80", "z"}, false},
        {"lead without its follower", "\xC3z", 2, 1, 1, "z", {"\xC3", "z"}, false},
        {"byte that leads nothing", "\xF8x", 2, 0, 1, "\xF8", {"\xF8", "x"}, false},
    };
    for (const TUtf8Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(rtl::Utf8Length(c.Text), c.Length);
        EXPECT_EQ(rtl::Utf8Copy(c.Text, c.Start, c.Count), c.Copy);
        EXPECT_EQ(rtl::Utf8Chars(c.Text), c.Chars);
        EXPECT_EQ(rtl::IsValidUtf8(c.Text), c.Valid);
        // Offsets and lengths agree: the offset of the last character's end is the whole text.
        EXPECT_EQ(rtl::Utf8Offset(c.Text, c.Length), c.Text.size());
        // Holds even for a text that starts with a continuation byte, so nothing at the front is
        // skipped.
        EXPECT_EQ(rtl::Utf8Offset(c.Text, 0), 0u);
        // Taking all the characters gives the text back unchanged, malformed bytes included.
        EXPECT_EQ(rtl::Utf8Left(c.Text, c.Length), c.Text);
    }
}

namespace {

// Length and CharEnd differ for malformed input: decoding steps over one byte, while the end of
// the character takes in the continuation bytes that follow.
struct TDecodeCase {
    const char* Name;
    std::string Text;  // the character is read at its first byte
    char32_t Code;
    size_t Length;
    bool Valid;
    size_t CharEnd;  // where the character ends as Utf8Length counts
};

}  // namespace

TEST(Utf8, DecodesOneCharacterAndRefusesMalformedSequences) {
    // The refused rows include sequences whose form looks right. C0 80 and E0 80 AF spell U+0000
    // and U+002F in more bytes than they need, ED A0 80 would be the surrogate U+D800, and F4 90
    // 80 80 would be U+110000, one past the last code. Each gives U+FFFD with length 1, so a
    // caller that moves on by Length always gets further.
    const TDecodeCase cases[] = {
        {"ascii", "az", U'a', 1, true, 1},
        {"two bytes", "\xC3\xA9x", U'\u00E9', 2, true, 2},
        {"three bytes", "\xE2\x82\xAC", U'\u20AC', 3, true, 3},
        {"four bytes", "\xF0\x9D\x84\x9E", U'\U0001D11E', 4, true, 4},
        {"highest code", "\xF4\x8F\xBF\xBF", 0x10FFFF, 4, true, 4},
        {"cut short", "\xE2\x82", 0xFFFD, 1, false, 2},
        {"follower missing", "\xC3z", 0xFFFD, 1, false, 1},
        {"stray continuation", "\x80\x80z", 0xFFFD, 1, false, 2},
        {"overlong two bytes", "\xC0\x80", 0xFFFD, 1, false, 2},
        {"overlong three bytes", "\xE0\x80\xAF", 0xFFFD, 1, false, 3},
        {"surrogate", "\xED\xA0\x80", 0xFFFD, 1, false, 3},
        {"past U+10FFFF", "\xF4\x90\x80\x80", 0xFFFD, 1, false, 4},
        {"byte that leads nothing", "\xFF\x80", 0xFFFD, 1, false, 2},
    };
    for (const TDecodeCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const rtl::TUtf8Char got = rtl::Utf8Decode(c.Text, 0);
        EXPECT_EQ(got.Code, c.Code);
        EXPECT_EQ(got.Length, c.Length);
        EXPECT_EQ(got.Valid, c.Valid);
        EXPECT_EQ(rtl::Utf8CharEnd(c.Text, 0), c.CharEnd);
        // Writing the code again must give the same bytes. Only the first character is compared,
        // since texts such as "az" go on after it.
        if (c.Valid) {
            std::string again;
            rtl::AppendUtf8(again, c.Code);
            EXPECT_EQ(again, c.Text.substr(0, c.Length));
        }
    }
    EXPECT_EQ(rtl::Utf8CharEnd("ab", 2), 2u);  // at the end nothing is taken
}

TEST(Utf8, WritesOnlyCodesThatUtf8Holds) {
    const std::string replacement = "\xEF\xBF\xBD";
    // The first and last surrogate and the first code past U+10FFFF, which are the edges of what
    // UTF-8 leaves out.
    for (char32_t code : {char32_t(0xD800), char32_t(0xDFFF), char32_t(0x110000)}) {
        // The text already there must stay in front, as the function appends.
        std::string out = "x";
        rtl::AppendUtf8(out, code);
        // The cast to a number lets the stream print the code in hexadecimal.
        EXPECT_EQ(out, "x" + replacement) << std::hex << static_cast<unsigned>(code);
    }
}

TEST(Utf8, ConvertsToUtf16AndBack) {
    struct Case {
        const char* Name;
        std::string Utf8;
        std::u16string Utf16;
    };
    // Some literals are split in two because a hexadecimal escape takes in every hexadecimal digit
    // after it, so \x9E directly followed by b would be read as one escape. The pair for U+1D11E
    // comes from subtracting 0x10000, which leaves 0xD11E: its upper ten bits, 0x34, give D834 and
    // its lower ten, 0x11E, give DD1E.
    const Case cases[] = {
        {"empty", "", u""},
        {"ascii and Latin", "Gr\xC3\xB6\xC3\x9F" "e", u"Gr\u00F6\u00DFe"},
        {"outside the basic plane is a pair", "a\xF0\x9D\x84\x9E" "b", u"a\xD834\xDD1E" "b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(rtl::Utf8ToUtf16(c.Utf8), c.Utf16);
        EXPECT_EQ(rtl::Utf16ToUtf8(c.Utf16), c.Utf8);
    }
    // what neither side can carry becomes U+FFFD, one for each byte or lone surrogate
    EXPECT_EQ(rtl::Utf8ToUtf16("a\xC3z\xE2\x82"), u"a\uFFFDz\uFFFD\uFFFD");
    // D834 is followed by a letter and DD1E has no first half before it, so each stands alone and
    // becomes the three bytes of U+FFFD, while the b between them is kept.
    EXPECT_EQ(rtl::Utf16ToUtf8(u"a\xD834" "b\xDD1E"), "a\xEF\xBF\xBD" "b\xEF\xBF\xBD");
}
