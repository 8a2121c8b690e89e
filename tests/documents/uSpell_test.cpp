// The spelling check without windows: the options string, the division of the text, the walk
// through its problems and the worker, over the test folder's small dictionaries.
#include "documents/uSpell.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/ui/Forms.h"
#include "session/SessionFixture.h"
#include "support/ui/UiTestSupport.h"

namespace zelt {
namespace {

const std::string Data = ZELT_SPELL_DATA;

struct TestEngines {
    rtl::TSpellEngine Spelling{Data + "/dict/test.aff", Data + "/dict/test.dic"};
    rtl::TGrammarEngine Grammar{Data + "/grammar", "tiny"};
};

TSpellOptions With(const std::string& Settings, std::initializer_list<std::pair<int, bool>> Changes = {}) {
    TSpellOptions options = TSpellOptions::FromSettings(Settings);
    for (auto [index, value] : Changes) options.Set(index, value);
    return options;
}

// Every problem's text, answering each with Ignore Once.
std::vector<std::string> Walk(TSpellCheckSession& Session) {
    std::vector<std::string> found;
    while (Session.FindNext()) {
        found.push_back(Session.Problem().Text);
        Session.IgnoreOnce();
    }
    return found;
}

bool Contains(const std::vector<std::string>& List, const std::string& Word) {
    return std::find(List.begin(), List.end(), Word) != List.end();
}

// ---- Options

TEST(SpellOptions, AnEmptyStringMeansTheDefaults) {
    TSpellOptions o = TSpellOptions::FromSettings("");
    const bool expected[] = {false, true, false, true, true, true, false, false, false, true, false, true};
    for (int i = 1; i <= SpellOptionCount; ++i) EXPECT_EQ(o[i], expected[i]) << i;
    EXPECT_EQ(o.ToSettings(), "TFTTTFFFTFT");
    SpellCheckerSettings = "";
    EXPECT_TRUE(UserSetting(usCheckSpellingAsYouType));
    EXPECT_FALSE(UserSetting(usCheckGrammarAsYouType));
    EXPECT_TRUE(UserSetting(usHideGrammarErrors));
}

TEST(SpellOptions, AShortStringReadsTheMissingOptionsAsOff) {
    TSpellOptions o = TSpellOptions::FromSettings("TTT");
    for (int i = 1; i <= SpellOptionCount; ++i) EXPECT_EQ(o[i], i <= 3) << i;
    EXPECT_EQ(o.ToSettings(), "TTTFFFFFFFF");
    // only the upper-case T is on
    EXPECT_EQ(TSpellOptions::FromSettings("tT FT").ToSettings(), "FTFFTFFFFFF");
    EXPECT_FALSE(o[0]);
    EXPECT_FALSE(o[12]);
}

TEST(SpellOptions, TheReadBackReplacesTheWholeString) {
    SpellCheckerSettings = "TTTTTTTTTTTTTT";
    SaveUserSettings([](int Index) { return Index % 2 == 0; });
    EXPECT_EQ(SpellCheckerSettings, "FTFTFTFTFTF");
    // the options 1, 2, 10 and 11 our checker does not use go round unchanged
    TSpellOptions o = TSpellOptions::FromSettings("FTFTTFFFTTF");
    SaveUserSettings([&o](int Index) { return o[Index]; });
    EXPECT_EQ(SpellCheckerSettings, "FTFTTFFFTTF");
}

TEST(SpellOptions, AReadBackThatFailsKeepsTheStoredString) {
    SpellCheckerSettings = "FFTTFFFFTFT";
    EXPECT_THROW(SaveUserSettings([](int Index) -> bool {
                     if (Index == 6) throw rtl::Exception("the options went away");
                     return true;
                 }),
                 rtl::Exception);
    EXPECT_EQ(SpellCheckerSettings, "FFTTFFFFTFT");
}

// ---- The text division

TEST(SpellText, SeparatorsAndBlankLinesStayOutOfTheCheck) {
    struct Case {
        std::vector<std::string> Lines, Before, After;
        std::string Text;
    } cases[] = {
        {{"", "*****", "___", "Patient well.", "", "Plan: none", "  ", ""},
         {"", "*****", "___"}, {"  ", ""}, "Patient well.\r\n\r\nPlan: none"},
        // a hyphen, an apostrophe or a digit makes a line the text's
        {{"-- note --", "***"}, {}, {}, "-- note --\r\n***"},
        {{"  '  ", "x"}, {}, {}, "  '  \r\nx"},
        {{"==== 2 ====", "x"}, {}, {}, "==== 2 ====\r\nx"},
        {{"****", "=====", ""}, {"****", "====="}, {""}, ""},
        {{"one"}, {}, {}, "one"},
    };
    for (const Case& c : cases) {
        TSpellTextDivision d = DivideSpellText(c.Lines);
        EXPECT_EQ(d.BeforeLines, c.Before) << c.Text;
        EXPECT_EQ(d.AfterLines, c.After) << c.Text;
        EXPECT_EQ(d.Text, c.Text);
    }
}

TEST(SpellText, TheCheckedTextGoesBackBetweenTheKeptLines) {
    TSpellTextDivision d = DivideSpellText({"", "*****", "The pateint note.", "", "Plan", " ", ""});
    EXPECT_EQ(RejoinSpellText(d, "The patient note.\r\n\r\nPlan\r\n  \r\n\r\n"),
              (std::vector<std::string>{"", "*****", "The patient note.", "", "Plan", " ", ""}));
    EXPECT_EQ(RejoinSpellText(d, "One\nTwo"), (std::vector<std::string>{"", "*****", "One", "Two", " ", ""}));
}

// ---- The walk

TEST(SpellWalk, FindsTheUnknownWordsInOrderWithSuggestions) {
    TestEngines e;
    TSpellCheckSession s("The pateint denies fevr today.\r\nNo chest pain.", true, With(""));
    s.SetEngines(&e.Spelling, nullptr);
    ASSERT_TRUE(s.FindNext());
    EXPECT_EQ(s.Problem().Kind, TSpellProblemKind::Spelling);
    EXPECT_EQ(s.Problem().Text, "pateint");
    EXPECT_EQ(s.Problem().Start, 4u);
    EXPECT_EQ(s.Problem().Length, 7u);
    EXPECT_TRUE(s.Problem().SuggestionsMade);
    EXPECT_TRUE(Contains(s.Problem().Suggestions, "patient"));
    s.IgnoreOnce();
    ASSERT_TRUE(s.FindNext());
    EXPECT_EQ(s.Problem().Text, "fevr");
    s.IgnoreOnce();
    EXPECT_FALSE(s.FindNext());
    EXPECT_TRUE(s.Completed());
    EXPECT_EQ(s.Text(), "The pateint denies fevr today.\r\nNo chest pain.");
}

TEST(SpellWalk, ChangeAndChangeAllRewriteTheCopy) {
    TestEngines e;
    TSpellCheckSession s("The pateint reports pain and the pateint denies fevr.\r\nA pateint.", true, With(""));
    s.SetEngines(&e.Spelling, nullptr);
    ASSERT_TRUE(s.FindNext());
    s.ChangeAll("patient");
    ASSERT_TRUE(s.FindNext());
    EXPECT_EQ(s.Problem().Text, "fevr");  // the later "pateint" were changed on the way
    s.Change("fever");
    EXPECT_FALSE(s.FindNext());
    EXPECT_EQ(s.Text(), "The patient reports pain and the patient denies fever.\r\nA patient.");
    EXPECT_TRUE(s.Completed());
}

TEST(SpellWalk, IgnoreAllHoldsForThisCheckOnly) {
    TestEngines e;
    TSpellCheckSession first("zorp note zorp blit.", true, With(""));
    first.SetEngines(&e.Spelling, nullptr);
    ASSERT_TRUE(first.FindNext());
    first.IgnoreAll();
    EXPECT_EQ(Walk(first), (std::vector<std::string>{"blit"}));
    TSpellCheckSession second("zorp note.", true, With(""));
    second.SetEngines(&e.Spelling, nullptr);
    EXPECT_EQ(Walk(second), (std::vector<std::string>{"zorp"}));
}

TEST(SpellWalk, AddToDictionaryKeepsTheWordInThePersonalList) {
    std::filesystem::path file = std::filesystem::temp_directory_path() / ("zelt-walk-" + std::to_string(::getpid()) + ".dic");
    std::filesystem::remove(file);
    {
        TestEngines e;
        e.Spelling.LoadPersonalWordList(file.string());
        TSpellCheckSession s("The dyspnea note. The dyspnea chart.", true, With(""));
        s.SetEngines(&e.Spelling, nullptr);
        ASSERT_TRUE(s.FindNext());
        s.AddToDictionary();
        EXPECT_FALSE(s.FindNext());  // the second one is known now
    }
    TestEngines later;
    later.Spelling.LoadPersonalWordList(file.string());
    EXPECT_TRUE(later.Spelling.Spell("dyspnea"));
    std::filesystem::remove(file);
}

TEST(SpellWalk, TheSkipOptionsLeaveAddressesWordsWithDigitsAndCapitalsAlone) {
    TestEngines e;
    const std::string text = "The note is www.exampel.org and /usr/notz and x3d and QQZX.";
    struct Case {
        int Option;
        std::vector<std::string> Found;
    } cases[] = {
        {0, {}},  // the defaults skip them all
        {usIgnoreInternetAndFileAddresses, {"www", "exampel", "org", "usr", "notz"}},
        {usIgnoreMixedDigits, {"x3d"}},
        {usIgnoreUppercase, {"QQZX"}},
    };
    for (const Case& c : cases) {
        TSpellCheckSession s(text, true, c.Option ? With("", {{c.Option, false}}) : With(""));
        s.SetEngines(&e.Spelling, nullptr);
        EXPECT_EQ(Walk(s), c.Found) << c.Option;
    }
    // numbers and single letters are never words to check
    TSpellCheckSession numbers("S: The note 120 80 37.5 x Q.", true, With("FFFFFFFFFFF"));
    numbers.SetEngines(&e.Spelling, nullptr);
    EXPECT_TRUE(Walk(numbers).empty());
}

TEST(SpellWalk, WithoutAlwaysSuggestTheSuggestionsWaitToBeAsked) {
    TestEngines e;
    TSpellCheckSession s("The pateint.", true, With("", {{usSuggestSpellingCorrections, false}}));
    s.SetEngines(&e.Spelling, nullptr);
    ASSERT_TRUE(s.FindNext());
    EXPECT_FALSE(s.Problem().SuggestionsMade);
    EXPECT_TRUE(s.Problem().Suggestions.empty());
    s.MakeSuggestions();
    EXPECT_TRUE(s.Problem().SuggestionsMade);
    EXPECT_TRUE(Contains(s.Problem().Suggestions, "patient"));
}

TEST(SpellWalk, MainDictionaryOnlyLeavesThePersonalWordsOutOfTheSuggestions) {
    TestEngines e;
    e.Spelling.AddToPersonalWordList("chartz");
    for (bool mainOnly : {false, true}) {
        TSpellCheckSession s("The chartx.", true, With("", {{usSuggestFromMainDictionaryOnly, mainOnly}}));
        s.SetEngines(&e.Spelling, nullptr);
        ASSERT_TRUE(s.FindNext());
        EXPECT_EQ(Contains(s.Problem().Suggestions, "chartz"), !mainOnly) << mainOnly;
    }
}

TEST(SpellWalk, GrammarRunsWithinTheSpellingCheckOnlyWithItsOption) {
    TestEngines e;
    const std::string text = "the nurse the chart signs. she reads the note.";
    TSpellCheckSession plain(text, true, With(""));
    plain.SetEngines(&e.Spelling, &e.Grammar);
    EXPECT_FALSE(plain.NeedsGrammar());
    EXPECT_TRUE(Walk(plain).empty());
    EXPECT_FALSE(plain.GrammarChecked());

    TSpellCheckSession both(text, true, With("", {{usCheckGrammarWithSpelling, true}}));
    both.SetEngines(&e.Spelling, &e.Grammar);
    EXPECT_TRUE(both.NeedsGrammar());
    ASSERT_TRUE(both.FindNext());
    EXPECT_EQ(both.Problem().Kind, TSpellProblemKind::Grammar);
    EXPECT_EQ(both.Problem().Text, "the nurse the chart signs.");
    both.IgnoreOnce();
    EXPECT_FALSE(both.FindNext());
    EXPECT_TRUE(both.GrammarChecked());
}

TEST(GrammarWalk, ASentenceThatCannotBeLinkedIsReportedWithItsWords) {
    TestEngines e;
    TSpellCheckSession s("the nurse signs the chart.\r\nthe nurse the chart signs.\r\nS:\r\nshe reads the note.",
                         false, With(""));
    s.SetEngines(nullptr, &e.Grammar);
    ASSERT_TRUE(s.FindNext());
    const TSpellProblem& p = s.Problem();
    EXPECT_EQ(p.Kind, TSpellProblemKind::Grammar);
    EXPECT_EQ(p.Text, "the nurse the chart signs.");
    EXPECT_EQ(p.Start, 28u);
    EXPECT_EQ(p.UnlinkedWords, (std::vector<std::string>{"the", "nurse"}));
    s.Change("the nurse signs the chart.");
    EXPECT_FALSE(s.FindNext());  // the heading stands alone and is no sentence to parse
    EXPECT_TRUE(s.Completed());
    EXPECT_EQ(s.Text(), "the nurse signs the chart.\r\nthe nurse signs the chart.\r\nS:\r\nshe reads the note.");
}

TEST(SpellWalk, ACancelledWalkIsNotCompleted) {
    TestEngines e;
    std::atomic<bool> cancel{true};
    TSpellCheckSession s("The pateint.", true, With(""));
    s.SetEngines(&e.Spelling, nullptr);
    EXPECT_FALSE(s.FindNext(&cancel));
    EXPECT_FALSE(s.Completed());
    TSpellCheckSession empty("", true, With(""));
    EXPECT_FALSE(empty.FindNext());
    EXPECT_TRUE(empty.Completed());
}

// ---- The worker

class SpellWorker : public testing::Test {
protected:
    SpellWorker() {
        SetSpellDictionaries({Data + "/dict/test.aff", Data + "/dict/test.dic", "", Data + "/grammar", "tiny", 1});
    }
    ~SpellWorker() override { SetSpellDictionaries({}); }

    // Starts the worker on the session and answers the first report.
    std::pair<TSpellReport, std::string> FirstReport(TSpellCheckSession& Session) {
        auto thread = rtl::CreateUnique<TSpellCheckThread>(&Session);
        bool reported = false;
        std::pair<TSpellReport, std::string> report;
        thread->OnReport = [&](TSpellReport What, const std::string& Detail) {
            report = {What, Detail};
            reported = true;
        };
        thread->RequestNext();
        // the answer comes through the main thread's queue, never within the request (the
        // worker itself may already be done)
        EXPECT_FALSE(reported);
        EXPECT_TRUE(ui::test::WaitFor([&] { return reported; }, 30000));  // the worker loads the engines first
        EXPECT_FALSE(thread->Busy());
        thread->OnReport = nullptr;
        thread->Stop();
        thread->WaitFor();
        return report;
    }
};

TEST_F(SpellWorker, LooksForTheNextProblemOffTheMainThread) {
    TSpellCheckSession s("The pateint note.", true, With(""));
    EXPECT_EQ(FirstReport(s).first, TSpellReport::Found);
    EXPECT_EQ(s.Problem().Text, "pateint");
    TSpellCheckSession clean("The patient note.", true, With(""));
    EXPECT_EQ(FirstReport(clean).first, TSpellReport::Finished);
    EXPECT_TRUE(clean.Completed());
    TSpellCheckSession grammar("the nurse the chart signs.", false, With(""));
    EXPECT_EQ(FirstReport(grammar).first, TSpellReport::Found);
    EXPECT_EQ(grammar.Problem().Kind, TSpellProblemKind::Grammar);
}

TEST_F(SpellWorker, ADictionaryThatCannotBeLoadedIsReportedWithItsReason) {
    SetSpellDictionaries({Data + "/dict/test.aff", Data + "/dict/missing.dic", "", Data + "/grammar", "none", 1});
    TSpellCheckSession spelling("The note.", true, With(""));
    auto report = FirstReport(spelling);
    EXPECT_EQ(report.first, TSpellReport::SpellingUnavailable);
    EXPECT_NE(report.second.find("missing.dic"), std::string::npos);
    TSpellCheckSession grammar("the nurse signs the chart.", false, With(""));
    EXPECT_EQ(FirstReport(grammar).first, TSpellReport::GrammarUnavailable);
}

// ---- Availability from the host

class SpellAvailable : public test::DemoHospitalTest {
protected:
    SpellAvailable() { ResetSpellCheckAvailable(); }
    ~SpellAvailable() override { ResetSpellCheckAvailable(); }
};

TEST_F(SpellAvailable, TheParameterIsAskedOnce) {
    ForgetSent();
    EXPECT_TRUE(SpellCheckAvailable());
    EXPECT_TRUE(SpellCheckAvailable());
    EXPECT_EQ(Sent(), (test::Lines{"QBWU PARAM(QBWOR SPELL CHECK ENABLED?)"}));
}

TEST_F(SpellAvailable, AnythingButOneMeansNo) {
    for (const char* value : {"0", "", "Y", "11"}) {
        ResetSpellCheckAvailable();
        Answer("QBWU PARAM", {value});
        EXPECT_FALSE(SpellCheckAvailable()) << value;
    }
}

}  // namespace
}  // namespace zelt
