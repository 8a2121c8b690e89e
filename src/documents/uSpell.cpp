// The spelling and grammar check.
#include "documents/uSpell.h"

#include <algorithm>
#include <cstdio>

#include "chart/uInit.h"
#include "documents/fSpellCheck.h"
#include "foundation/QBFn.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "session/rCore.h"

namespace zelt {

std::string SpellCheckerSettings;

namespace {

constexpr const char* CRLF = "\r\n";

struct TSpellCheckAvailable {
    // Tells "not asked yet" from "asked, and the answer was no".
    bool Evaluated = false;
    bool Available = false;
};
TSpellCheckAvailable uSpellCheckAvailable;

// Guards SpellCheckerSettings against the worker reading the options.
std::mutex uSettingsLock;

TSpellDictionaries uDictionaries;
// Guards uDictionaries and both engine pointers while the worker loads an engine or
// SetSpellDictionaries drops them.
std::mutex uEngineLock;
std::unique_ptr<rtl::TSpellEngine> uSpellEngine;
std::unique_ptr<rtl::TGrammarEngine> uGrammarEngine;

bool uCheckRunning = false;
bool uKilled = false;  // KillSpellCheck ended the check now running
TfrmSpellCheck* uCheckWindow = nullptr;
// Declared after the engines so that, at program end, it stops before they go.
std::unique_ptr<TSpellCheckThread> uSpellThread;

const char* TX_SPELL_COMPLETE = "The spelling check is complete.";
const char* TX_GRAMMAR_COMPLETE = "The grammar check is complete.";
const char* TX_SPELL_CANCELLED = "Spelling check was cancelled before completion.";
const char* TX_GRAMMAR_CANCELLED = "Grammar check was cancelled before completion.";
const char* TX_NO_CORRECTIONS = "Corrections have NOT been applied.";

std::string AppTitle() { return ui::Application ? ui::Application->Title() : std::string(); }

bool IsBlankLine(const std::string& Line) { return rtl::Trim(Line).empty(); }

// Separator lines (asterisks, underscores, equals signs) are no text to check.
bool HoldsCheckable(const std::string& Line) {
    for (unsigned char c : Line)
        if (c == '\'' || c == '-' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
            return true;
    return false;
}

// Loads on the first call and hands out the same engine afterwards; the caller gets a borrowed
// pointer. A failed load raises, and the worker's Execute turns that into a report.
rtl::TSpellEngine* LoadSpellEngine() {
    std::lock_guard<std::mutex> hold(uEngineLock);
    if (!uSpellEngine) {
        auto engine = std::make_unique<rtl::TSpellEngine>(uDictionaries.AffixFile, uDictionaries.DictionaryFile);
        if (!uDictionaries.PersonalWordList.empty()) engine->LoadPersonalWordList(uDictionaries.PersonalWordList);
        // Stored only once the word list is in as well: if either load raises, uSpellEngine stays
        // empty and the next call starts afresh.
        uSpellEngine = std::move(engine);
    }
    return uSpellEngine.get();
}

rtl::TGrammarEngine* LoadGrammarEngine() {
    std::lock_guard<std::mutex> hold(uEngineLock);
    if (!uGrammarEngine) {
        auto engine = std::make_unique<rtl::TGrammarEngine>(uDictionaries.GrammarFolder, uDictionaries.GrammarLanguage);
        // The time limit is set before the engine is stored, so no caller gets one without it.
        engine->SetMaxParseSeconds(uDictionaries.MaxParseSeconds);
        uGrammarEngine = std::move(engine);
    }
    return uGrammarEngine.get();
}

// Does nothing without a worker, so RunCheckerWindow, the clean-up in DoSpellCheck and
// KillSpellCheck can each call it in turn. The window lets go of the worker and the handler is
// cleared first; then the thread is told to stop and waited for, and only then destroyed.
void StopWorker() {
    if (!uSpellThread) return;
    if (uCheckWindow) uCheckWindow->DetachWorker();
    uSpellThread->OnReport = nullptr;
    uSpellThread->Stop();
    uSpellThread->WaitFor();
    uSpellThread.reset();
}

std::string ReadabilityText(const std::string& Text) {
    rtl::TReadability r = rtl::Readability(Text);
    char ease[32], grade[32];
    std::snprintf(ease, sizeof ease, "%.1f", r.ReadingEase);
    std::snprintf(grade, sizeof grade, "%.1f", r.GradeLevel);
    return "Words: " + std::to_string(r.Words) + CRLF + "Sentences: " + std::to_string(r.Sentences) + CRLF +
           "Flesch Reading Ease: " + ease + CRLF + "Flesch-Kincaid Grade Level: " + grade;
}

// How the checker window ended.
enum class TCheckEnd { Completed, NotCompleted, Silent };

// Shows the window over the session while the worker walks it.
TCheckEnd RunCheckerWindow(TSpellCheckSession& Session) {
    auto form = rtl::CreateUnique<TfrmSpellCheck>(nullptr);
    uCheckWindow = form.get();
    // Cleared for each run, or a check killed earlier would silence the outcome of this one.
    uKilled = false;
    uSpellThread = rtl::CreateUnique<TSpellCheckThread>(&Session);
    // The window knows its session and worker before the first request goes out, so it is ready
    // for the first report.
    form->Prepare(&Session, uSpellThread.get());
    uSpellThread->RequestNext();
    form->ShowModal();
    // Runs while uCheckWindow still points to the living form, because StopWorker detaches the
    // worker through it.
    StopWorker();
    uCheckWindow = nullptr;
    // After a time-out nobody may be there to answer a message; after the dictionary error the
    // check never ran; a check ended from outside is the program's end.
    if (form->EndedByTimeout() || TimedOut() || uKilled || form->EndedByError()) return TCheckEnd::Silent;
    return form->Completed() ? TCheckEnd::Completed : TCheckEnd::NotCompleted;
}

// The checked text between the kept lines replaces the control's whole text.
void HandBack(ui::TMemo* AnEditControl, const TSpellTextDivision& Division, const std::string& Checked) {
    rtl::TStringList newLines;
    for (const std::string& line : RejoinSpellText(Division, Checked)) newLines.Add(line);
    AnEditControl->Lines()->Assign(&newLines);
}

void DoSpellCheck(ui::TMemo* AnEditControl, bool SpellCheck) {
    // A modal window still dispatches messages, so a second check could be asked for while one
    // runs; it is dropped without a message.
    if (uCheckRunning) return;
    if (!AnEditControl) {
        InfoBox("Spell Check programming error", AppTitle(), ui::MB_OK);
        return;
    }
    std::vector<std::string> lines;
    rtl::TStrings* controlLines = AnEditControl->Lines();
    for (int i = 0; i < controlLines->Count(); ++i) lines.push_back(controlLines->Strings(i));
    // Also true for a control without lines, so an empty control gets the "complete" message and
    // no window opens.
    if (std::all_of(lines.begin(), lines.end(), IsBlankLine)) {
        InfoBox(SpellCheck ? TX_SPELL_COMPLETE : TX_GRAMMAR_COMPLETE, AppTitle(), ui::MB_OK);
        return;
    }

    TSpellTextDivision division = DivideSpellText(lines);
    TSpellOptions options;
    {
        // The lock covers only the reading of the string; from here on the check works with its
        // own copy of the options.
        std::lock_guard<std::mutex> hold(uSettingsLock);
        options = TSpellOptions::FromSettings(SpellCheckerSettings);
    }
    TSpellCheckSession session(division.Text, SpellCheck, options);
    // After the session: the worker stops before the session it walks goes away.
    uCheckRunning = true;
    // Its destructor runs on each way out, exceptions included. Being declared after the session,
    // it is destroyed before it, so the worker has ended while the session still exists.
    struct TRunning {
        ~TRunning() {
            // the window may be gone already (it lets go of the worker as it goes)
            uCheckWindow = nullptr;
            StopWorker();
            uCheckRunning = false;
        }
    } running;
    TCheckEnd end = division.Text.empty() ? TCheckEnd::NotCompleted : RunCheckerWindow(session);
    // A silent end leaves the control and the stored options as they were, even if some
    // corrections had been made in the session.
    if (end == TCheckEnd::Silent) return;
    // A text that comes back empty has nothing to put back.
    bool succeeded = end == TCheckEnd::Completed && !session.Text().empty();
    if (succeeded) {
        // Options changed during the check are stored only when it succeeds; a cancelled check
        // loses them along with its corrections.
        SaveUserSettings([&session](int Index) { return session.Options()[Index]; });
        HandBack(AnEditControl, division, session.Text());
        if (session.GrammarChecked() && session.Options()[usShowReadabilityStatistics])
            InfoBox(ReadabilityText(session.Text()), "Readability Statistics", ui::MB_OK | ui::MB_ICONINFORMATION);
    }
    std::string message;
    if (!succeeded)
        message = std::string(SpellCheck ? TX_SPELL_CANCELLED : TX_GRAMMAR_CANCELLED) + CRLF + TX_NO_CORRECTIONS;
    else
        message = SpellCheck ? TX_SPELL_COMPLETE : TX_GRAMMAR_COMPLETE;
    InfoBox(message, AppTitle(), ui::MB_OK | (succeeded ? ui::MB_ICONINFORMATION : ui::MB_ICONWARNING));
}

}  // namespace

// --- Public operations ---------------------------------------------------------------------------

bool SpellCheckAvailable() {
    if (!uSpellCheckAvailable.Evaluated) {
        // Evaluated is set after the call, so if the call raises, the next caller asks again.
        uSpellCheckAvailable.Available = GetUserParam("QBWOR SPELL CHECK ENABLED?") == "1";
        uSpellCheckAvailable.Evaluated = true;
    }
    return uSpellCheckAvailable.Available;
}

void ResetSpellCheckAvailable() { uSpellCheckAvailable = TSpellCheckAvailable{}; }

void SpellCheckForControl(ui::TMemo* AnEditControl) { DoSpellCheck(AnEditControl, true); }

void GrammarCheckForControl(ui::TMemo* AnEditControl) { DoSpellCheck(AnEditControl, false); }

bool SpellCheckInProgress() { return uCheckRunning; }

void RefocusSpellCheckWindow() {
    if (uCheckWindow && uCheckWindow->IsShowing()) uCheckWindow->Refocus();
}

void KillSpellCheck() {
    if (uCheckWindow) {
        // Set before the window is cancelled, so that RunCheckerWindow finds it when ShowModal
        // returns and ends without a message.
        uKilled = true;
        uCheckWindow->CancelCheck();
    }
    StopWorker();
}

// --- Options -------------------------------------------------------------------------------------

TSpellOptions TSpellOptions::FromSettings(const std::string& Settings) {
    // Both branches yield a temporary string, which lives as long as the reference s.
    const std::string& s = Settings.empty() ? std::string(DefaultSpellCheckerSettings) : Settings;
    TSpellOptions options;
    // Option i stands at s[i - 1], and FValue[0] stays unused. The default "TFTTTFFFTFT" turns on
    // options 1, 3, 4, 5, 9 and 11; a stored "TF" turns on option 1 alone.
    for (int i = 1; i <= SpellOptionCount; ++i)
        options.FValue[i] = i <= static_cast<int>(s.size()) && s[i - 1] == sTrueCode;
    return options;
}

std::string TSpellOptions::ToSettings() const {
    std::string s;
    for (int i = 1; i <= SpellOptionCount; ++i) s += FValue[i] ? sTrueCode : sFalseCode;
    return s;
}

// An index outside 1 to 11 is ignored, just as operator[] answers false for it.
void TSpellOptions::Set(int Index, bool Value) {
    if (Index >= 1 && Index <= SpellOptionCount) FValue[Index] = Value;
}

bool UserSetting(int Index) {
    std::lock_guard<std::mutex> hold(uSettingsLock);
    return TSpellOptions::FromSettings(SpellCheckerSettings)[Index];
}

void SaveUserSettings(const std::function<bool(int Index)>& ReadOption) {
    std::string settings;
    for (int i = 1; i <= SpellOptionCount; ++i) settings += ReadOption(i) ? sTrueCode : sFalseCode;
    // Taken only after the last ReadOption call. The mutex is not recursive, so a ReadOption that
    // calls UserSetting would deadlock if the lock were held during the loop.
    std::lock_guard<std::mutex> hold(uSettingsLock);
    SpellCheckerSettings = settings;
}

// --- Text division -------------------------------------------------------------------------------

TSpellTextDivision DivideSpellText(const std::vector<std::string>& Lines) {
    TSpellTextDivision d;
    size_t end = Lines.size();
    while (end > 0 && IsBlankLine(Lines[end - 1])) --end;
    // The trailing lines are cut off first, so a wholly blank text goes into AfterLines and leaves
    // BeforeLines and Text empty. The lines "", "****", "Pain today", "====", "" give BeforeLines
    // "" and "****", AfterLines "", and the Text "Pain today", CRLF, "====": separators after the
    // first checkable line stay in the text.
    d.AfterLines.assign(Lines.begin() + static_cast<std::ptrdiff_t>(end), Lines.end());
    size_t begin = 0;
    while (begin < end && (IsBlankLine(Lines[begin]) || !HoldsCheckable(Lines[begin]))) ++begin;
    d.BeforeLines.assign(Lines.begin(), Lines.begin() + static_cast<std::ptrdiff_t>(begin));
    for (size_t i = begin; i < end; ++i) {
        if (i > begin) d.Text += CRLF;
        d.Text += Lines[i];
    }
    return d;
}

std::vector<std::string> RejoinSpellText(const TSpellTextDivision& Division, const std::string& Checked) {
    std::vector<std::string> checked;
    size_t pos = 0;
    // The test is <= so that a text ending in a line break still yields its last, empty line, and
    // an empty text yields one empty line. The trimming below then removes such lines.
    while (pos <= Checked.size()) {
        size_t br = Checked.find('\n', pos);
        std::string line = Checked.substr(pos, br == std::string::npos ? std::string::npos : br - pos);
        // The search is for the line feed alone, so both CRLF and bare LF split a line; the
        // carriage return is dropped here.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        checked.push_back(line);
        if (br == std::string::npos) break;
        pos = br + 1;
    }
    while (!checked.empty() && IsBlankLine(checked.back())) checked.pop_back();
    std::vector<std::string> out = Division.BeforeLines;
    out.insert(out.end(), checked.begin(), checked.end());
    out.insert(out.end(), Division.AfterLines.begin(), Division.AfterLines.end());
    return out;
}

// --- The walk ------------------------------------------------------------------------------------

TSpellCheckSession::TSpellCheckSession(std::string Text, bool SpellCheck, TSpellOptions Options)
    : FText(std::move(Text)), FSpellCheck(SpellCheck), FOptions(Options) {}

void TSpellCheckSession::SetEngines(rtl::TSpellEngine* Spelling, rtl::TGrammarEngine* Grammar) {
    FSpelling = Spelling;
    FGrammar = Grammar;
}

// A grammar check needs it whatever the options say; a spelling check only with option 6 on.
bool TSpellCheckSession::NeedsGrammar() const {
    return !FSpellCheck || FOptions[usCheckGrammarWithSpelling];
}

void TSpellCheckSession::SetOptions(const TSpellOptions& Value) { FOptions = Value; }

// Words passed over here are not looked up, and a change-all answer is not applied to them either,
// since FindNext asks this first.
bool TSpellCheckSession::SkipWord(const rtl::TWordToken& Word) const {
    if (!Word.HasLetter) return true;  // a number
    // a letter alone ("S:", "A.", "x") has no spelling to get wrong
    if (rtl::CharCount(Word.Text, 0, Word.Text.size()) == 1) return true;
    if (Word.HasDigit && FOptions[usIgnoreMixedDigits]) return true;
    if (Word.AllUpper && FOptions[usIgnoreUppercase]) return true;
    if (FOptions[usIgnoreInternetAndFileAddresses] && rtl::IsAddressOrPath(rtl::RunAround(FText, Word.Start)))
        return true;
    // Compared exactly, case included: ignoring "Foo" does not cover "foo".
    return FIgnoreAll.count(Word.Text) > 0;
}

// Walks the text unit by unit, in each one first the words and then, for a sentence, the grammar.
// It returns at the first problem but keeps FUnit, FPos and FGrammarPending, so the next call goes
// on in the same unit right behind that problem.
bool TSpellCheckSession::FindNext(const std::atomic<bool>* Cancel) {
    Clear();
    for (;;) {
        if (Cancel && *Cancel) return false;
        if (!FHaveUnit) {
            if (!rtl::NextUnit(FText, FNextUnitFrom, FUnit)) {
                FCompleted = true;
                return false;
            }
            FHaveUnit = true;
            FPos = FUnit.Start;
            // Decided when the unit is entered: turning the grammar option on halfway through a
            // sentence takes effect from the next unit.
            FGrammarPending = FUnit.Sentence && NeedsGrammar();
        }
        if (FSpellCheck && FSpelling) {
            rtl::TWordToken word;
            while (rtl::NextWord(FText, FPos, FUnit.End(), word)) {
                if (Cancel && *Cancel) return false;
                // Moved past the word before it is judged, so an ignored word is not found again
                // by the next call.
                FPos = word.Start + word.Length;
                if (SkipWord(word)) continue;
                auto changeAll = FChangeAll.find(word.Text);
                if (changeAll != FChangeAll.end()) {
                    Replace(word.Start, word.Length, changeAll->second);
                    // The walk goes on behind the replacement without checking it. If "pt" at 10
                    // becomes "patient", FPos goes from 12 to 17.
                    FPos = word.Start + changeAll->second.size();
                    continue;
                }
                if (FSpelling->Spell(word.Text)) continue;
                FProblem.Kind = TSpellProblemKind::Spelling;
                FProblem.Start = word.Start;
                FProblem.Length = word.Length;
                FProblem.Text = word.Text;
                if (FOptions[usSuggestSpellingCorrections]) MakeSuggestions();
                return true;
            }
        }
        // Comes after the words of the unit, so the sentence is parsed with its spelling already
        // corrected. NeedsGrammar is asked again because the options may have changed since the
        // unit was entered.
        if (FGrammarPending && FGrammar && NeedsGrammar()) {
            // Cleared before the check, so that after a grammar problem the next call leaves this
            // sentence instead of reporting it again.
            FGrammarPending = false;
            FGrammarChecked = true;
            std::string sentence = FText.substr(FUnit.Start, FUnit.Length);
            std::string flat = sentence;
            // Each break character becomes one space in a copy for the parser; the problem keeps
            // the sentence with its own line breaks.
            for (char& c : flat)
                if (c == '\r' || c == '\n') c = ' ';
            rtl::TGrammarResult result = FGrammar->Check(flat);
            if (result.Verdict == rtl::TGrammarVerdict::Unlinked) {
                FProblem.Kind = TSpellProblemKind::Grammar;
                FProblem.Start = FUnit.Start;
                FProblem.Length = FUnit.Length;
                FProblem.Text = sentence;
                FProblem.UnlinkedWords = result.UnlinkedWords;
                return true;
            }
        }
        // End() takes in the length changes made by Replace, so the next unit starts behind the
        // corrected text.
        FNextUnitFrom = FUnit.End();
        FHaveUnit = false;
    }
}

void TSpellCheckSession::MakeSuggestions() {
    if (FProblem.Kind != TSpellProblemKind::Spelling || !FSpelling) return;
    FProblem.Suggestions = FSpelling->Suggest(FProblem.Text, FOptions[usSuggestFromMainDictionaryOnly]);
    // Set even when the list comes back empty, which tells "nothing to suggest" from "not looked
    // up yet".
    FProblem.SuggestionsMade = true;
}

void TSpellCheckSession::Replace(size_t Start, size_t Length, const std::string& NewText) {
    FText.replace(Start, Length, NewText);
    // The replaced piece lies inside the current unit, whose length must follow: in a unit of 20
    // bytes, "teh" changed to "there" makes 22. Without this the word loop and the next unit would
    // use the old end.
    FUnit.Length = FUnit.Length + NewText.size() - Length;
    ++FTextVersion;
}

void TSpellCheckSession::IgnoreOnce() { Clear(); }

void TSpellCheckSession::IgnoreAll() {
    if (FProblem.Kind == TSpellProblemKind::Spelling) FIgnoreAll.insert(FProblem.Text);
    Clear();
}

void TSpellCheckSession::AddToDictionary() {
    if (FProblem.Kind != TSpellProblemKind::Spelling || !FSpelling) return;
    // Clear empties FProblem, so the word is copied first. Clearing before the engine call means
    // the problem counts as answered even when that call raises.
    std::string word = FProblem.Text;
    Clear();
    FSpelling->AddToPersonalWordList(word);
}

void TSpellCheckSession::Change(const std::string& NewText) {
    if (FProblem.Kind == TSpellProblemKind::None) return;
    Replace(FProblem.Start, FProblem.Length, NewText);
    // Continues behind the new text, so the user's own wording is not checked. For a grammar
    // problem that is the end of the sentence, and the walk moves on to the next unit.
    FPos = FProblem.Start + NewText.size();
    Clear();
}

void TSpellCheckSession::ChangeAll(const std::string& NewText) {
    // Recorded before Change, which clears the problem and with it the word used as the key. For a
    // grammar problem nothing is recorded and only this sentence is changed.
    if (FProblem.Kind == TSpellProblemKind::Spelling) FChangeAll[FProblem.Text] = NewText;
    Change(NewText);
}

// --- Engines and worker --------------------------------------------------------------------------

void SetSpellDictionaries(const TSpellDictionaries& Value) {
    // A session keeps plain pointers to the engines dropped here, so call this only while no check
    // is running.
    std::lock_guard<std::mutex> hold(uEngineLock);
    uDictionaries = Value;
    uSpellEngine.reset();
    uGrammarEngine.reset();
}

const TSpellDictionaries& SpellDictionaries() { return uDictionaries; }

TSpellCheckThread::TSpellCheckThread(TSpellCheckSession* Session) : rtl::TThread(false), FSession(Session) {}

// The thread uses FLock, FWake and the session, so it must have ended before the members are
// destroyed.
TSpellCheckThread::~TSpellCheckThread() {
    Stop();
    if (Started() && !Finished()) WaitFor();
}

void TSpellCheckThread::RequestNext() {
    std::lock_guard<std::mutex> hold(FLock);
    FRequested = true;
    // Set under the lock, before the worker can take the request; otherwise a quick Report could
    // clear it first and leave it stuck at true. Requests made before the worker wakes count as
    // one.
    FBusy = true;
    FWake.notify_one();
}

void TSpellCheckThread::Stop() {
    // Set before waiting for the lock, so a walk under way sees it at its next unit or word.
    FCancel = true;
    std::lock_guard<std::mutex> hold(FLock);
    // Done under the lock that the wait in Execute uses, so the thread cannot test its condition,
    // miss the wake-up and then sleep on.
    Terminate();
    FWake.notify_one();
}

void TSpellCheckThread::Report(TSpellReport What, const std::string& Detail) {
    // Cleared before the report is queued: a handler that asks for the next problem sets it again,
    // and a later clearing would undo that.
    FBusy = false;
    Queue([this, What, Detail] {
        // OnReport is looked up when the queued call runs, not when it is queued, so a handler
        // cleared in the meantime is not called.
        if (OnReport) OnReport(What, Detail);
    });
}

void TSpellCheckThread::Execute() {
    for (;;) {
        {
            std::unique_lock<std::mutex> hold(FLock);
            FWake.wait(hold, [this] { return FRequested || Terminated(); });
            if (Terminated()) return;
            // Taken back under the lock, which is then released, so RequestNext and Stop do not
            // have to wait while engines load or the text is walked.
            FRequested = false;
        }
        rtl::TSpellEngine* spelling = nullptr;
        rtl::TGrammarEngine* grammar = nullptr;
        try {
            if (FSession->NeedsSpelling()) spelling = LoadSpellEngine();
        } catch (const rtl::Exception& E) {
            Report(TSpellReport::SpellingUnavailable, E.Message());
            // Back to waiting, with the thread still alive: a further request tries to load the
            // engine again.
            continue;
        }
        try {
            // Asked on each request, since the user may have switched the grammar option between
            // two problems.
            if (FSession->NeedsGrammar()) grammar = LoadGrammarEngine();
        } catch (const rtl::Exception& E) {
            Report(TSpellReport::GrammarUnavailable, E.Message());
            continue;
        }
        // An engine that is not needed is passed as nullptr, and FindNext then skips its pass.
        FSession->SetEngines(spelling, grammar);
        bool found = FSession->FindNext(&FCancel);
        if (Terminated()) return;
        Report(found ? TSpellReport::Found : TSpellReport::Finished, "");
    }
}

}  // namespace zelt
