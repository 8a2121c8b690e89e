/*
 * Tests how text is cut into words and sentence-like units, how addresses are recognised, and how
 * readability and characters are counted. The scanners work on positions: each call starts at a
 * given offset and fills in a token with its start and length, and the caller goes on from the end
 * of that token. The helpers below run those loops to the end of the text and collect the results
 * for comparison. Positions are byte offsets into UTF-8 text.
 */
#include "platform/spell/TextScan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace rtl;

namespace {

std::vector<std::string> Words(const std::string& Text) {
    std::vector<std::string> out;
    TWordToken w;
    // Starting again at the end of the word just found moves the scan forward each round; it stops
    // when NextWord finds no further word.
    for (size_t p = 0; NextWord(Text, p, Text.size(), w); p = w.Start + w.Length) out.push_back(w.Text);
    return out;
}

struct TUnitText {
    std::string Text;
    bool Sentence;
    bool operator==(const TUnitText&) const = default;
};

// Lets a failed comparison print the text and kind of each unit.
std::ostream& operator<<(std::ostream& os, const TUnitText& U) {
    return os << "{\"" << U.Text << "\", " << (U.Sentence ? "sentence" : "fragment") << "}";
}

std::vector<TUnitText> Units(const std::string& Text) {
    std::vector<TUnitText> out;
    TTextUnit u;
    for (size_t p = 0; NextUnit(Text, p, u); p = u.End()) out.push_back({Text.substr(u.Start, u.Length), u.Sentence});
    return out;
}

TEST(TextScan, WordsKeepInnerApostrophesAndPartAtHyphens) {
    // Quotes around a word are dropped while apostrophes between letters stay, and a hyphen parts
    // "well-being" into two words.
    EXPECT_EQ(Words("The patient's well-being 'matters' -- rock'n'roll, x3d."),
              (std::vector<std::string>{"The", "patient's", "well", "being", "matters", "rock'n'roll", "x3d"}));
    // The typographic apostrophe in "café’s" is kept like the plain one, though it takes several
    // bytes.
    EXPECT_EQ(Words("naïve café’s “quoted” — done"),
              (std::vector<std::string>{"naïve", "café’s", "quoted", "done"}));
    EXPECT_TRUE(Words(" ... --- *** ").empty());
}

TEST(TextScan, WordsSayWhetherTheyHoldDigitsOrOnlyCapitals) {
    TWordToken w;
    struct Case {
        const char* Text;
        bool Digit, Letter, Upper;
    } cases[] = {{"x3d", true, true, false}, {"120", true, false, false}, {"COPD", false, true, true},
                 {"I", false, true, false}, {"Pt", false, true, false}, {"B12", true, true, false}};
    for (const Case& c : cases) {
        ASSERT_TRUE(NextWord(c.Text, 0, std::string(c.Text).size(), w)) << c.Text;
        // A single capital does not count as all capitals: "I" and "B12" give false, "COPD" gives
        // true.
        EXPECT_EQ(w.HasDigit, c.Digit) << c.Text;
        EXPECT_EQ(w.HasLetter, c.Letter) << c.Text;
        EXPECT_EQ(w.AllUpper, c.Upper) << c.Text;
    }
}

TEST(TextScan, AddressesAndPathsAreKnown) {
    struct Case {
        const char* Run;
        bool Address;
    } cases[] = {{"https://example.org/page", true}, {"www.example.org", true},
                 {"jane.doe@example.org", true},     {"/usr/share/notes", true},
                 {"C:\\Notes\\today.txt", true},      {"~/notes.txt", true},
                 {"\\\\server\\share", true},         {"patient", false},
                 {"c/o", false},                     {"and/or", false},
                 {"@home", false},                   {"10:30", false}};
    // A slash, an at sign or a colon is not enough by itself, as "and/or", "@home" and "10:30"
    // show.
    for (const Case& c : cases) EXPECT_EQ(IsAddressOrPath(c.Run), c.Address) << c.Run;
    std::string text = "See (https://example.org/a), then stop.";
    // The offset lies in the middle of the address. The run grows both ways from there and leaves
    // out the bracket and comma around it.
    EXPECT_EQ(RunAround(text, text.find("example")), "https://example.org/a");
}

TEST(TextScan, SentencesRunOverWrappedLinesButNotIntoHeadingsOrValues) {
    std::string text =
        "S:\r\n"
        "Patient reports chest pain that began\r\n"
        "three days ago. Denies fever.\r\n"
        "Vitals:\r\n"
        "BP 120/80\r\n"
        "HR 72\r\n"
        "Plan: Continue the current dose and review\r\n"
        "in two weeks.\r\n"
        "- aspirin daily\r\n"
        "\r\n"
        "The nurse signs the chart\r\n"
        "\r\n"
        "Follow up with the clinic team tomorrow";
    // Punctuation alone does not decide the kind: "Denies fever." ends in a full stop and is a
    // fragment, while "The nurse signs the chart" has none and is a sentence. "Plan:" is split
    // from the text on its own line, and a wrapped sentence keeps its line break.
    std::vector<TUnitText> expected = {
        {"S:", false},
        {"Patient reports chest pain that began\r\nthree days ago.", true},
        {"Denies fever.", false},
        {"Vitals:", false},
        {"BP 120/80", false},
        {"HR 72", false},
        {"Plan:", false},
        {"Continue the current dose and review\r\nin two weeks.", true},
        {"- aspirin daily", false},
        {"The nurse signs the chart", true},
        {"Follow up with the clinic team tomorrow", true},
    };
    EXPECT_EQ(Units(text), expected);
}

TEST(TextScan, AFullStopInsideANumberDoesNotEndTheSentence) {
    EXPECT_EQ(Units("Temperature was 37.5 today and stable. Next one here."),
              (std::vector<TUnitText>{{"Temperature was 37.5 today and stable.", true}, {"Next one here.", true}}));
    // A closing bracket after the question mark still belongs to the sentence it ends.
    EXPECT_EQ(Units("Is it (really) over?) Yes it is!"),
              (std::vector<TUnitText>{{"Is it (really) over?)", true}, {"Yes it is!", true}}));
}

TEST(TextScan, ReadabilityCountsWordsSentencesAndSyllables) {
    // The silent final "e" of "note" is not counted, but the one in "table" is.
    EXPECT_EQ(CountSyllables("note"), 1);
    EXPECT_EQ(CountSyllables("table"), 2);
    EXPECT_EQ(CountSyllables("patient"), 2);  // the rule counts vowel groups
    EXPECT_EQ(CountSyllables("comfortably"), 4);
    // A word without a vowel still counts as one syllable.
    EXPECT_EQ(CountSyllables("x"), 1);
    TReadability r = Readability("The cat sat on the mat. The dog ran to the park.");
    EXPECT_EQ(r.Words, 12);
    EXPECT_EQ(r.Sentences, 2);
    EXPECT_EQ(r.Syllables, 12);
    // Twelve words in two sentences make 6 words a sentence, and twelve syllables make 1 a word.
    // The ease comes to 116.145 and the grade to -1.45, so neither is held to a range.
    EXPECT_NEAR(r.ReadingEase, 206.835 - 1.015 * 6 - 84.6, 1e-9);
    EXPECT_NEAR(r.GradeLevel, 0.39 * 6 + 11.8 - 15.59, 1e-9);
    EXPECT_EQ(Readability("  \r\n ***").Words, 0);
}

TEST(TextScan, CharCountCountsCodePoints) {
    std::string text = "café\r\nnaïve";
    // Four letters, the two characters of the line break and five letters make 11, although the
    // text takes 13 bytes. In the next line the byte offset 7 gives 6 characters.
    EXPECT_EQ(CharCount(text, 0, text.size()), 11);
    EXPECT_EQ(CharCount(text, 0, text.find("na")), 6);
}

}  // namespace
