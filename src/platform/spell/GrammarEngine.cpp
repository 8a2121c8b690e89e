// The grammar engine over link-grammar.
#include "platform/spell/GrammarEngine.h"

#include <link-grammar/link-includes.h>

#include <cctype>

namespace rtl {

namespace {

// The library reports its notices (locale, missing optional files) through this; the engine
// answers for itself, so they are dropped.
void QuietHandler(lg_errinfo*, void*) {}

// The data folder is the library's one global: dictionaries are loaded one at a time.
std::mutex LoadLock;

std::string Lower(std::string S) {
    for (char& c : S) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return S;
}

int CountWords(const std::string& S) {
    int n = 0;
    bool inWord = false;
    for (char c : S) {
        bool space = std::isspace(static_cast<unsigned char>(c)) != 0;
        if (!space && !inWord) ++n;
        inWord = !space;
    }
    return n;
}

// The parser lower-cases a capital at the start; the sentence's own spelling is shown instead.
std::string AsWritten(const std::string& Word, const std::string& Sentence) {
    std::string lower = Lower(Sentence), word = Lower(Word);
    size_t at = lower.find(word);
    return at == std::string::npos ? Word : Sentence.substr(at, Word.size());
}

}  // namespace

struct TGrammarEngine::TState {
    Dictionary Dict = nullptr;
    Parse_Options Options = nullptr;
    ~TState() {
        if (Options) parse_options_delete(Options);
        if (Dict) dictionary_delete(Dict);
    }
};

TGrammarEngine::TGrammarEngine(const std::string& DataFolder, const std::string& Language)
    : FState(std::make_unique<TState>()) {
    std::lock_guard<std::mutex> hold(LoadLock);
    lg_error_set_handler(QuietHandler, nullptr);
    if (!DataFolder.empty()) dictionary_set_data_dir(DataFolder.c_str());
    FState->Dict = dictionary_create_lang(Language.c_str());
    if (!DataFolder.empty()) dictionary_set_data_dir(nullptr);
    if (!FState->Dict)
        throw EGrammarEngineError("The grammar dictionary \"" + Language + "\" cannot be loaded.");
    FState->Options = parse_options_create();
    parse_options_set_verbosity(FState->Options, 0);
    parse_options_set_islands_ok(FState->Options, false);
}

TGrammarEngine::~TGrammarEngine() = default;

TGrammarResult TGrammarEngine::Check(const std::string& Text) {
    std::lock_guard<std::mutex> hold(FLock);
    TGrammarResult result;
    if (CountWords(Text) > FMaxWords) {
        result.Verdict = TGrammarVerdict::TooLong;
        return result;
    }
    Parse_Options opts = FState->Options;
    parse_options_set_max_parse_time(opts, FMaxParseSeconds);
    Sentence sentence = sentence_create(Text.c_str(), FState->Dict);
    if (!sentence) return result;
    // Linked as it stands? Only then a second parse that may leave words out says which.
    parse_options_set_min_null_count(opts, 0);
    parse_options_set_max_null_count(opts, 0);
    int found = sentence_parse(sentence, opts);
    if (found > 0) {
        sentence_delete(sentence);
        return result;
    }
    if (parse_options_timer_expired(opts)) {
        sentence_delete(sentence);
        result.Verdict = TGrammarVerdict::TimedOut;
        return result;
    }
    parse_options_set_max_null_count(opts, sentence_length(sentence));
    found = sentence_parse(sentence, opts);
    if (parse_options_timer_expired(opts) || found <= 0) {
        sentence_delete(sentence);
        // no linkage even with words left out, and no time left: nothing to report
        if (parse_options_timer_expired(opts)) result.Verdict = TGrammarVerdict::TimedOut;
        return result;
    }
    result.Verdict = TGrammarVerdict::Unlinked;
    if (Linkage linkage = linkage_create(0, sentence, opts)) {
        int count = linkage_get_num_words(linkage);
        for (int i = 0; i < count; ++i) {
            std::string word = linkage_get_word(linkage, i);
            // an unlinked word comes back in brackets
            if (word.size() > 2 && word.front() == '[' && word.back() == ']')
                result.UnlinkedWords.push_back(AsWritten(word.substr(1, word.size() - 2), Text));
        }
        linkage_delete(linkage);
    }
    sentence_delete(sentence);
    return result;
}

}  // namespace rtl
