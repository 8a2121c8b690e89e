// The spelling engine: a Hunspell dictionary and the user's personal word list beside it.
#pragma once

#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/rtl/Exceptions.h"

class Hunspell;

namespace rtl {

// A dictionary or word list that cannot be read or written.
class ESpellEngineError : public Exception {
public:
    using Exception::Exception;
};

// The installed American English dictionary.
inline constexpr const char* DefaultAffixFile = "/usr/share/hunspell/en_US.aff";
inline constexpr const char* DefaultDictionaryFile = "/usr/share/hunspell/en_US.dic";
// <the user's config folder>/Ostrel/zelt-words.dic
std::string DefaultPersonalWordListFile();

// Words are UTF-8 in and out, whatever the dictionary's own encoding. Safe to call from more than
// one thread; one call runs at a time.
class TSpellEngine {
public:
    // Raises ESpellEngineError when either file is missing or the dictionary holds no word.
    TSpellEngine(const std::string& AffixFile, const std::string& DictionaryFile);
    ~TSpellEngine();
    TSpellEngine(const TSpellEngine&) = delete;
    TSpellEngine& operator=(const TSpellEngine&) = delete;

    bool Spell(const std::string& Word) const;
    // Without MainDictionaryOnly the words of the personal list may be offered too.
    std::vector<std::string> Suggest(const std::string& Word, bool MainDictionaryOnly) const;

    // Reads one word a line; a missing file is an empty list. Words already there stay.
    void LoadPersonalWordList(const std::string& FileName);
    // Accepts the word from now on and, when a list file was loaded, appends it there (creating
    // the file and its folder). Raises ESpellEngineError when the file cannot be written; the word
    // is accepted for this session all the same.
    void AddToPersonalWordList(const std::string& Word);
    // The words the personal list adds to the main dictionary.
    std::vector<std::string> PersonalWords() const;
    const std::string& PersonalWordListFile() const { return FPersonalFile; }

private:
    std::string ToDictionary(const std::string& Word) const;
    std::string FromDictionary(const std::string& Word) const;
    void AddWord(const std::string& Word);

    mutable std::mutex FLock;
    std::unique_ptr<Hunspell> FHunspell;
    bool FLatin1 = false;  // the dictionary is ISO8859-1, not UTF-8
    std::string FPersonalFile;
    std::set<std::string> FPersonal;  // words only the personal list knows
};

}  // namespace rtl
