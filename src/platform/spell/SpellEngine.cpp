// The spelling engine over Hunspell.
#include "platform/spell/SpellEngine.h"

#include <hunspell/hunspell.hxx>

#include <QStandardPaths>
#include <filesystem>
#include <fstream>

#include "platform/rtl/Strings.h"

namespace rtl {

namespace {

// A Latin-1 byte equals its Unicode code point, so each byte is encoded by itself: 0xE9 becomes
// the two bytes of "é".
std::string Latin1ToUtf8(const std::string& S) {
    std::string out;
    for (unsigned char c : S) AppendUtf8(out, c);
    return out;
}

// Characters outside Latin-1 cannot be in such a dictionary: they become '?', which it rejects.
std::string Utf8ToLatin1(const std::string& S) {
    std::string out;
    for (size_t i = 0; i < S.size();) {
        const TUtf8Char c = Utf8Decode(S, i);
        if (c.Valid) {
            // Codes up to 0xFF fit in one Latin-1 byte with the same value.
            out += c.Code < 0x100 ? static_cast<char>(c.Code) : '?';
            i += c.Length;
        } else {
            out += '?';
            i = Utf8CharEnd(S, i);  // a broken sequence is one '?'
        }
    }
    return out;
}

std::string Trimmed(const std::string& S) {
    size_t b = S.find_first_not_of(" \t\r\n");
    // Text of blanks alone gives an empty string, which both callers take as no word.
    if (b == std::string::npos) return "";
    size_t e = S.find_last_not_of(" \t\r\n");
    return S.substr(b, e - b + 1);
}

}  // namespace

std::string DefaultPersonalWordListFile() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return (folder + "/Ostrel/zelt-words.dic").toStdString();
}

TSpellEngine::TSpellEngine(const std::string& AffixFile, const std::string& DictionaryFile) {
    // Both paths are checked before Hunspell is built, so the error can name the file that is
    // missing.
    for (const std::string& file : {AffixFile, DictionaryFile}) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec))
            throw ESpellEngineError("The dictionary file " + file + " cannot be found.");
    }
    FHunspell = std::make_unique<Hunspell>(AffixFile.c_str(), DictionaryFile.c_str());
    std::string encoding = FHunspell->get_dict_encoding();
    // Words are converted only under these two names for the encoding; with any other they pass
    // through unchanged.
    FLatin1 = encoding == "ISO8859-1" || encoding == "ISO-8859-1";
    // An unreadable or empty word file leaves Hunspell with nothing: every word would be wrong.
    std::ifstream dic(DictionaryFile);
    // A .dic file opens with its word count. A first token that is not a number, or a count of
    // zero, is refused here.
    long long count = 0;
    if (!(dic >> count) || count <= 0)
        throw ESpellEngineError("The dictionary file " + DictionaryFile + " holds no words.");
}

TSpellEngine::~TSpellEngine() = default;

std::string TSpellEngine::ToDictionary(const std::string& Word) const {
    return FLatin1 ? Utf8ToLatin1(Word) : Word;
}

std::string TSpellEngine::FromDictionary(const std::string& Word) const {
    return FLatin1 ? Latin1ToUtf8(Word) : Word;
}

bool TSpellEngine::Spell(const std::string& Word) const {
    // Spell is const, but the one Hunspell object is shared, so lookups take the lock as well. The
    // mutex is not recursive: code already holding it must not call a public method that locks.
    std::lock_guard<std::mutex> hold(FLock);
    return FHunspell->spell(ToDictionary(Word));
}

std::vector<std::string> TSpellEngine::Suggest(const std::string& Word, bool MainDictionaryOnly) const {
    std::lock_guard<std::mutex> hold(FLock);
    std::vector<std::string> result;
    for (const std::string& s : FHunspell->suggest(ToDictionary(Word))) {
        std::string word = FromDictionary(s);
        // The comparison comes after the conversion back because FPersonal holds words in UTF-8,
        // not in the dictionary's encoding.
        if (MainDictionaryOnly && FPersonal.count(word)) continue;
        result.push_back(word);
    }
    return result;
}

// Both callers already hold FLock, so this must not lock again. Words added earlier also pass the
// spell test, which keeps a repeated word from being added twice.
void TSpellEngine::AddWord(const std::string& Word) {
    // A word the main dictionary knows already is not the personal list's to offer or withhold.
    if (FHunspell->spell(ToDictionary(Word))) return;
    FHunspell->add(ToDictionary(Word));
    FPersonal.insert(Word);
}

void TSpellEngine::LoadPersonalWordList(const std::string& FileName) {
    std::lock_guard<std::mutex> hold(FLock);
    // The name is kept even if the file cannot be opened, so a later AddToPersonalWordList can
    // create it.
    FPersonalFile = FileName;
    std::ifstream in(FileName);
    std::string line;
    while (std::getline(in, line)) {
        // Trimming also removes the carriage return that getline leaves on files with CRLF line
        // ends.
        std::string word = Trimmed(line);
        if (!word.empty()) AddWord(word);
    }
}

void TSpellEngine::AddToPersonalWordList(const std::string& Word) {
    std::lock_guard<std::mutex> hold(FLock);
    std::string word = Trimmed(Word);
    if (word.empty()) return;
    AddWord(word);
    // With no list loaded the word lasts only as long as this engine.
    if (FPersonalFile.empty()) return;
    std::error_code ec;
    std::filesystem::path path(FPersonalFile);
    // The error code is not looked at here: if the folder cannot be made, opening the file fails
    // and the check after the write raises the error.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream out(FPersonalFile, std::ios::app);
    out << word << '\n';
    if (!out) throw ESpellEngineError("The word list " + FPersonalFile + " cannot be written.");
}

std::vector<std::string> TSpellEngine::PersonalWords() const {
    std::lock_guard<std::mutex> hold(FLock);
    // The copy is made under the lock and comes out in byte order, as the set keeps it.
    return {FPersonal.begin(), FPersonal.end()};
}

}  // namespace rtl
