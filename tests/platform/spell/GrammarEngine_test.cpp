/*
 * Checks sentences against small test grammars and looks at the verdict and the words left
 * unlinked. Each test builds its own engine from a data folder and a language name, then sets any
 * limits before calling Check.
 */
#include "platform/spell/GrammarEngine.h"

#include <gtest/gtest.h>

#include <string>

using namespace rtl;

namespace {

const std::string Data = std::string(ZELT_SPELL_DATA) + "/grammar";

TEST(GrammarEngine, ALinkedSentencePasses) {
    TGrammarEngine engine(Data, "tiny");
    for (const char* s : {"the nurse signs the chart.", "she reads the note.", "he signs."}) {
        TGrammarResult r = engine.Check(s);
        EXPECT_EQ(r.Verdict, TGrammarVerdict::Linked) << s;
        EXPECT_TRUE(r.UnlinkedWords.empty()) << s;
    }
}

TEST(GrammarEngine, AnUnlinkedSentenceNamesTheWordsLeftOut) {
    TGrammarEngine engine(Data, "tiny");
    TGrammarResult r = engine.Check("the nurse the chart signs.");
    EXPECT_EQ(r.Verdict, TGrammarVerdict::Unlinked);
    // Leaving out the first two words gives "the chart signs", which links.
    EXPECT_EQ(r.UnlinkedWords, (std::vector<std::string>{"the", "nurse"}));
    // the sentence's own capitals come back, not the parser's lower case
    r = engine.Check("The nurse the chart signs.");
    ASSERT_EQ(r.Verdict, TGrammarVerdict::Unlinked);
    EXPECT_EQ(r.UnlinkedWords.front(), "The");
}

TEST(GrammarEngine, ASentenceLongerThanTheLimitIsNotParsed) {
    TGrammarEngine engine(Data, "tiny");
    engine.SetMaxWords(4);
    // Five words exceed the limit of 4, while the four-word sentence below just fits; the full
    // stop is not counted.
    EXPECT_EQ(engine.Check("the nurse the chart signs.").Verdict, TGrammarVerdict::TooLong);
    EXPECT_EQ(engine.Check("he signs the chart.").Verdict, TGrammarVerdict::Linked);
}

TEST(GrammarEngine, AParsePastItsTimeLimitReportsNothing) {
    // every word of this grammar links every way: the parse leaving words out never ends in time
    TGrammarEngine engine(Data, "knotty");
    engine.SetMaxWords(200);
    engine.SetMaxParseSeconds(1);
    std::string sentence = "w";
    for (int i = 0; i < 80; ++i) sentence += " w";
    // That makes 81 times "w" and one "x", 82 words in all. This is below the limit of 200, so the
    // time limit is what stops the parse.
    TGrammarResult r = engine.Check(sentence + " x");
    EXPECT_EQ(r.Verdict, TGrammarVerdict::TimedOut);
    EXPECT_TRUE(r.UnlinkedWords.empty());
}

TEST(GrammarEngine, AMissingDictionaryIsAnError) {
    EXPECT_THROW(TGrammarEngine(Data, "none"), EGrammarEngineError);
}

}  // namespace
