/*
 * Tests spelling, suggestions and the personal word list against a small dictionary. An engine
 * takes its affix and word files when it is built; LoadPersonalWordList then names the file that
 * later additions are written to. Without that call, added words last as long as the engine does.
 */
#include "platform/spell/SpellEngine.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

using namespace rtl;

namespace {

const std::string Data = ZELT_SPELL_DATA;

bool Contains(const std::vector<std::string>& List, const std::string& Word) {
    return std::find(List.begin(), List.end(), Word) != List.end();
}

// A folder of its own for the word list files, removed at the end.
struct TempFolder {
    std::filesystem::path Path;
    TempFolder() {
        // The process number keeps test programs running at once apart. Two of these objects in
        // one process would share the same path, so a test holds one at a time. The constructor
        // clears leftovers but does not create the folder; tests that need it do so themselves.
        Path = std::filesystem::temp_directory_path() / ("zelt-spell-" + std::to_string(::getpid()));
        std::filesystem::remove_all(Path);
    }
    ~TempFolder() { std::filesystem::remove_all(Path); }
};

TEST(SpellEngine, KnowsTheDictionaryWordsAndTheirAffixes) {
    auto engine = std::make_unique<TSpellEngine>(Data + "/dict/test.aff", Data + "/dict/test.dic");
    struct Case {
        const char* Word;
        bool Known;
    } cases[] = {{"patient", true}, {"patients", true}, {"Patient", true},  {"café", true},
                 {"pateint", false}, {"signss", false}, {"cafe", false}, {"reportss", false}};
    // Accents count as part of a word: "café" is known and "cafe" is not.
    for (const Case& c : cases) EXPECT_EQ(engine->Spell(c.Word), c.Known) << c.Word;
}

TEST(SpellEngine, SuggestsTheNearWords) {
    TSpellEngine engine(Data + "/dict/test.aff", Data + "/dict/test.dic");
    EXPECT_TRUE(Contains(engine.Suggest("pateint", false), "patient"));
    EXPECT_TRUE(Contains(engine.Suggest("cafe", false), "café"));
}

TEST(SpellEngine, AMissingOrEmptyDictionaryIsAnError) {
    EXPECT_THROW(TSpellEngine(Data + "/dict/none.aff", Data + "/dict/test.dic"), ESpellEngineError);
    EXPECT_THROW(TSpellEngine(Data + "/dict/test.aff", Data + "/dict/none.dic"), ESpellEngineError);
    TempFolder folder;
    std::filesystem::create_directories(folder.Path);
    // The first line of a .dic file gives the number of words, so this one can be read but holds
    // none. It must be refused just like a missing file.
    std::ofstream(folder.Path / "empty.dic") << "0\n";
    EXPECT_THROW(TSpellEngine(Data + "/dict/test.aff", (folder.Path / "empty.dic").string()), ESpellEngineError);
}

TEST(SpellEngine, ThePersonalListIsLoadedAndAddedTo) {
    TempFolder folder;
    std::filesystem::create_directories(folder.Path);
    std::string file = (folder.Path / "words.dic").string();
    // The line of blanks must be skipped, and "patient" is in the main dictionary, so two of the
    // four lines end up in the personal list.
    std::ofstream(file) << "dyspnea\n  \northopnea\npatient\n";
    TSpellEngine engine(Data + "/dict/test.aff", Data + "/dict/test.dic");
    engine.LoadPersonalWordList(file);
    EXPECT_TRUE(engine.Spell("dyspnea"));
    EXPECT_TRUE(engine.Spell("orthopnea"));
    // a word the main dictionary has is not the list's
    EXPECT_EQ(engine.PersonalWords(), (std::vector<std::string>{"dyspnea", "orthopnea"}));

    EXPECT_FALSE(engine.Spell("tachypnea"));
    engine.AddToPersonalWordList("tachypnea");
    EXPECT_TRUE(engine.Spell("tachypnea"));
    // A second engine reads the file while the first still exists, which shows that the word was
    // written when it was added and not when the engine was destroyed.
    TSpellEngine again(Data + "/dict/test.aff", Data + "/dict/test.dic");
    again.LoadPersonalWordList(file);
    EXPECT_TRUE(again.Spell("tachypnea"));
}

TEST(SpellEngine, AddingCreatesTheListFolder) {
    TempFolder folder;
    // Neither the scratch folder nor "deeper" exists yet, so adding a word has to create both
    // levels.
    std::string file = (folder.Path / "deeper" / "words.dic").string();
    TSpellEngine engine(Data + "/dict/test.aff", Data + "/dict/test.dic");
    engine.LoadPersonalWordList(file);  // missing: an empty list
    EXPECT_TRUE(engine.PersonalWords().empty());
    engine.AddToPersonalWordList("bibasilar");
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "bibasilar");
}

TEST(SpellEngine, MainDictionaryOnlyLeavesThePersonalWordsOut) {
    TSpellEngine engine(Data + "/dict/test.aff", Data + "/dict/test.dic");
    engine.AddToPersonalWordList("chartz");  // no file: this session only
    EXPECT_TRUE(Contains(engine.Suggest("chartx", false), "chartz"));
    // The same misspelling is asked for again with the flag set, so the missing "chartz" is due to
    // the flag alone.
    std::vector<std::string> main = engine.Suggest("chartx", true);
    EXPECT_FALSE(Contains(main, "chartz"));
    EXPECT_TRUE(Contains(main, "chart") || Contains(main, "charts"));
}

TEST(SpellEngine, AnUnwritableListKeepsTheWordForTheSession) {
    TempFolder folder;
    std::filesystem::create_directories(folder.Path / "list.dic");  // a folder where the file should be
    TSpellEngine engine(Data + "/dict/test.aff", Data + "/dict/test.dic");
    engine.LoadPersonalWordList((folder.Path / "list.dic").string());
    // The addition reports the failed write but still takes effect in memory: a caller that
    // catches the error can go on using the word.
    EXPECT_THROW(engine.AddToPersonalWordList("rhonchi"), ESpellEngineError);
    EXPECT_TRUE(engine.Spell("rhonchi"));
}

}  // namespace
