// The grammar engine: a link-grammar dictionary. A sentence the parser cannot link completely is a
// grammar problem, reported with the words it left unlinked; no parse runs past its time limit.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/rtl/Exceptions.h"

namespace rtl {

class EGrammarEngineError : public Exception {
public:
    using Exception::Exception;
};

enum class TGrammarVerdict {
    Linked,    // the parser linked every word
    Unlinked,  // some words could not be linked: a problem
    TimedOut,  // the parse ran out of time: nothing is known
    TooLong,   // more words than the parser is given: not parsed
};

struct TGrammarResult {
    TGrammarVerdict Verdict = TGrammarVerdict::Linked;
    std::vector<std::string> UnlinkedWords;  // as the sentence writes them
};

class TGrammarEngine {
public:
    // DataFolder holds a folder named Language with the dictionary files; empty means the
    // installed dictionaries. Raises EGrammarEngineError when the dictionary cannot be loaded.
    explicit TGrammarEngine(const std::string& DataFolder = "", const std::string& Language = "en");
    ~TGrammarEngine();
    TGrammarEngine(const TGrammarEngine&) = delete;
    TGrammarEngine& operator=(const TGrammarEngine&) = delete;

    TGrammarResult Check(const std::string& Sentence);

    int MaxParseSeconds() const { return FMaxParseSeconds; }
    void SetMaxParseSeconds(int Value) { FMaxParseSeconds = Value > 0 ? Value : 1; }
    int MaxWords() const { return FMaxWords; }
    void SetMaxWords(int Value) { FMaxWords = Value > 0 ? Value : 1; }

private:
    struct TState;
    std::mutex FLock;
    std::unique_ptr<TState> FState;
    int FMaxParseSeconds = 2;
    int FMaxWords = 60;
};

}  // namespace rtl
