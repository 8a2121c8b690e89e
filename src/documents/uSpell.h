// The spelling and grammar check of a memo or rich-edit control: the public operations, the
// user's checker options, the division of the text, the walk through its problems and the worker
// thread that looks for them. The checker window is fSpellCheck.
#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/rtl/Threads.h"
#include "platform/spell/GrammarEngine.h"
#include "platform/spell/SpellEngine.h"
#include "platform/spell/TextScan.h"

namespace ui {
class TMemo;
}

namespace zelt {

// --- Public operations ---------------------------------------------------------------------------

// The user's checker options, eleven "T"/"F" characters; the main window loads it from and saves
// it to the user's stored sizes as "SpellCheckerSettings".
extern std::string SpellCheckerSettings;

// Whether the user may check at all: the user parameter "QBWOR SPELL CHECK ENABLED?" is "1".
// Asked of the server once.
bool SpellCheckAvailable();
// For tests: the parameter is asked again.
void ResetSpellCheckAvailable();
void SpellCheckForControl(ui::TMemo* AnEditControl);
void GrammarCheckForControl(ui::TMemo* AnEditControl);
// True while a check runs; the main window then refuses a change of patient or context.
bool SpellCheckInProgress();
// Brings the checker window to the front while a check runs.
void RefocusSpellCheckWindow();
// Cancels a running check and waits for its worker; at program end.
void KillSpellCheck();

// --- The checker's options -----------------------------------------------------------------------

inline constexpr char sTrueCode = 'T';
inline constexpr char sFalseCode = 'F';
inline constexpr int usCheckSpellingAsYouType = 1;
inline constexpr int usCheckGrammarAsYouType = 2;
inline constexpr int usIgnoreInternetAndFileAddresses = 3;
inline constexpr int usIgnoreMixedDigits = 4;
inline constexpr int usIgnoreUppercase = 5;
inline constexpr int usCheckGrammarWithSpelling = 6;
inline constexpr int usShowReadabilityStatistics = 7;
inline constexpr int usSuggestFromMainDictionaryOnly = 8;
inline constexpr int usSuggestSpellingCorrections = 9;
inline constexpr int usHideSpellingErrors = 10;
inline constexpr int usHideGrammarErrors = 11;
inline constexpr int SpellOptionCount = 11;
// What an empty settings string means.
inline constexpr const char* DefaultSpellCheckerSettings = "TFTTTFFFTFT";

// The eleven options, by the index of the constants above (1 to 11).
class TSpellOptions {
public:
    TSpellOptions() = default;
    // Empty: the defaults; a position past the end of a shorter string, or any other letter: off.
    static TSpellOptions FromSettings(const std::string& Settings);
    std::string ToSettings() const;
    bool operator[](int Index) const { return Index >= 1 && Index <= SpellOptionCount && FValue[Index]; }
    void Set(int Index, bool Value);
    bool operator==(const TSpellOptions&) const = default;

private:
    std::array<bool, SpellOptionCount + 1> FValue{};
};

// One option of SpellCheckerSettings, read under the options lock.
bool UserSetting(int Index);
// Reads the eleven options back into SpellCheckerSettings. The new string is made aside and
// replaces the stored one only when every option was read: a read that fails keeps the old one.
void SaveUserSettings(const std::function<bool(int Index)>& ReadOption);

// --- The text of a check -------------------------------------------------------------------------

// The lines kept out of the check and the text that is checked (its lines joined with CRLF).
struct TSpellTextDivision {
    std::vector<std::string> BeforeLines;  // leading blank lines and lines without a letter, digit,
                                           // apostrophe or hyphen (separators of asterisks...)
    std::vector<std::string> AfterLines;   // trailing blank lines
    std::string Text;
};
TSpellTextDivision DivideSpellText(const std::vector<std::string>& Lines);
// The control's new lines: the checked text without its trailing blank lines, between the kept ones.
std::vector<std::string> RejoinSpellText(const TSpellTextDivision& Division, const std::string& Checked);

// --- The walk through a text's problems ----------------------------------------------------------

enum class TSpellProblemKind { None, Spelling, Grammar };

struct TSpellProblem {
    TSpellProblemKind Kind = TSpellProblemKind::None;
    size_t Start = 0;   // bytes into the session's text
    size_t Length = 0;
    std::string Text;   // the word, or the sentence
    std::vector<std::string> Suggestions;
    bool SuggestionsMade = false;  // without option 9 they wait for the user to ask
    std::vector<std::string> UnlinkedWords;
};

// A check over a copy of the text, without windows: it finds one problem at a time and applies
// the user's answer to it. The engines are the caller's; one that is missing skips its pass.
class TSpellCheckSession {
public:
    TSpellCheckSession(std::string Text, bool SpellCheck, TSpellOptions Options);

    void SetEngines(rtl::TSpellEngine* Spelling, rtl::TGrammarEngine* Grammar);
    bool SpellCheck() const { return FSpellCheck; }
    // Which engines the walk needs with its options as they stand.
    bool NeedsSpelling() const { return FSpellCheck; }
    bool NeedsGrammar() const;

    // Looks for the next problem from where the walk stands: false at the end of the text
    // (Completed) or when Cancel was set.
    bool FindNext(const std::atomic<bool>* Cancel = nullptr);
    const TSpellProblem& Problem() const { return FProblem; }
    bool Completed() const { return FCompleted; }
    const std::string& Text() const { return FText; }
    // Bumped by every change to the text.
    int TextVersion() const { return FTextVersion; }
    // A grammar pass ran over the text (readability statistics follow it).
    bool GrammarChecked() const { return FGrammarChecked; }

    const TSpellOptions& Options() const { return FOptions; }
    void SetOptions(const TSpellOptions& Value);

    // The answers to the current problem; the walk goes on with the next FindNext.
    void IgnoreOnce();
    // This word for the rest of this check only.
    void IgnoreAll();
    // Raises rtl::ESpellEngineError when the word list cannot be written (the word is taken all
    // the same).
    void AddToDictionary();
    void Change(const std::string& NewText);
    // Also every later appearance of the word.
    void ChangeAll(const std::string& NewText);
    // The suggestions for the current word, when they were not made with it.
    void MakeSuggestions();

private:
    bool SkipWord(const rtl::TWordToken& Word) const;
    void Replace(size_t Start, size_t Length, const std::string& NewText);
    void Clear() { FProblem = TSpellProblem{}; }

    std::string FText;
    const bool FSpellCheck;
    TSpellOptions FOptions;
    rtl::TSpellEngine* FSpelling = nullptr;
    rtl::TGrammarEngine* FGrammar = nullptr;

    bool FHaveUnit = false;
    rtl::TTextUnit FUnit;
    size_t FNextUnitFrom = 0;
    size_t FPos = 0;
    bool FGrammarPending = false;
    bool FCompleted = false;
    bool FGrammarChecked = false;
    int FTextVersion = 0;
    TSpellProblem FProblem;
    std::set<std::string> FIgnoreAll;
    std::map<std::string, std::string> FChangeAll;
};

// --- The engines and the worker ------------------------------------------------------------------

// Where the engines load from; the tests point them at their own small dictionaries.
struct TSpellDictionaries {
    std::string AffixFile = rtl::DefaultAffixFile;
    std::string DictionaryFile = rtl::DefaultDictionaryFile;
    std::string PersonalWordList = rtl::DefaultPersonalWordListFile();
    std::string GrammarFolder;  // empty: the installed dictionaries
    std::string GrammarLanguage = "en";
    int MaxParseSeconds = 2;
};
// Drops the loaded engines; the next check loads from these.
void SetSpellDictionaries(const TSpellDictionaries& Value);
const TSpellDictionaries& SpellDictionaries();

// What the worker tells the window, on the main thread.
enum class TSpellReport { Found, Finished, SpellingUnavailable, GrammarUnavailable };

// The one worker of a check. Each Next request loads the engines the walk needs (once per
// program) and looks for the next problem, so the window stays painted and answers Cancel.
class TSpellCheckThread : public rtl::TThread {
public:
    explicit TSpellCheckThread(TSpellCheckSession* Session);
    ~TSpellCheckThread() override;

    void RequestNext();
    // Ends the walk and the thread; WaitFor then returns once the current step is over.
    void Stop();
    bool Busy() const { return FBusy; }

    // Runs on the main thread; Detail is the engine's error text.
    std::function<void(TSpellReport Report, const std::string& Detail)> OnReport;

protected:
    void Execute() override;

private:
    void Report(TSpellReport What, const std::string& Detail);

    TSpellCheckSession* FSession;
    std::mutex FLock;
    std::condition_variable FWake;
    bool FRequested = false;
    std::atomic<bool> FBusy{false};
    std::atomic<bool> FCancel{false};
};

}  // namespace zelt
