/*
 * Links the application to a screen reader's plug-in library. The system object looks for plug-ins
 * and decides once whether support is active. It then hands out either a master reader that talks
 * to the plug-in or a null reader. The master records custom behaviours as encoded strings and
 * sends them in bulk once the application is initialised; later ones go out singly. Requests from
 * the plug-in arrive at a plain callback, move to the user-interface thread and reach the current
 * system through a global pointer. Teardown closes the plug-in link last, after everything that
 * could still call it.
 */
#include "accessibility/QZ508AccessibilityRouter.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdio>
#include <typeinfo>

#include "accessibility/QZ508AccessibilityManager.h"
#include "accessibility/QZ508ComponentRegistry.h"
#include "accessibility/QZ508MSAA.h"
#include "accessibility/QZProcesses.h"
#include "platform/registry/Registry.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/SysUtils.h"
#include "platform/shell/ProgramInfo.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"

namespace zelt {

namespace {

// Made on first use by AccessibilitySystem() or put in place by SetAccessibilitySystem(). The
// plug-in's callback receives no context pointer, so it finds its way back through this global.
std::unique_ptr<TQZ508AccessibilitySystem> gSystem;
// Atomic because the callback may read it on a thread of the plug-in while the user-interface
// thread raises it.
std::atomic<unsigned> gSystemGeneration{0};  // which system a queued plug-in request was for

// Folds A to Z and nothing else, so the bytes of multi-byte UTF-8 characters pass unchanged and
// the result does not depend on the locale.
std::string Lower(std::string Text) {
    std::transform(Text.begin(), Text.end(), Text.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    });
    return Text;
}

// Counts characters, not bytes, as the reader counts them.
size_t CharacterCount(const std::string& Text) { return ToScreenReaderText(Text).size(); }

// Writes to stderr because a failure at this point has no caller that could receive an exception.
void ReportBoundaryFailure(const char* What) {
    std::fprintf(stderr, "screen reader: request of the plug-in failed: %s\n", What);
}

// The callback the plug-in is given. Nothing may unwind into the plug-in's frames, and a request
// from another thread is handed to the user-interface thread.
void ComponentDataRequestedCallback(ZsrWindow WindowHandle, int32_t DataRequest) noexcept {
    try {
        // Read when the request arrives, not when it runs. If the request is queued under
        // generation 1 and SetAccessibilitySystem() raises the count to 2 before it runs, the
        // numbers differ and the request is dropped.
        const unsigned generation = gSystemGeneration.load();
        // The captures are copies: the callback may have returned to the plug-in before this runs.
        rtl::RunOnScreenReaderMainThread([WindowHandle, DataRequest, generation] {
            // Needs handlers of its own, since the outer ones no longer cover the request when it
            // runs after the callback has returned.
            try {
                if (generation != gSystemGeneration.load() || !gSystem) return;
                if (TMasterScreenReader* master = gSystem->MasterScreenReader())
                    master->ComponentDataRequested(static_cast<ui::HWND>(WindowHandle), DataRequest);
            } catch (const std::exception& e) {
                ReportBoundaryFailure(e.what());
            } catch (...) {
                ReportBoundaryFailure("unknown failure");
            }
        });
    } catch (const std::exception& e) {
        ReportBoundaryFailure(e.what());
    } catch (...) {
        ReportBoundaryFailure("unknown failure");
    }
}

// The pointer is into Text, so the string passed must outlive the plug-in call that uses it.
const char16_t* TextOrNull(const std::u16string& Text) { return Text.empty() ? nullptr : Text.c_str(); }

// ActivationTimerEvent() replaces the %s by string search, not by printf. The marker must stay in
// the text: without it the replace would throw.
const char* const kRestartText =
    "In an effort to more fully comply with Section 508 of the Rehabilitation\r\n"
    "Act, the software development team has created a special Accessibility\r\n"
    "Framework that directly communicates with screen reader applications.\r\n"
    "\r\n"
    "The Accessibility Framework can only communicate with the screen\r\n"
    "reader if the screen reader is running before you start this application.\r\n"
    "Please restart %s to take advantage of the enhanced\r\n"
    "accessibility features offered by the Accessibility Framework.";

}  // namespace

// --- Text ---------------------------------------------------------------------------------------

std::u16string ToScreenReaderText(const std::string& Text) { return rtl::Utf8ToUtf16(Text); }

// A null pointer counts as empty text.
std::string FromScreenReaderText(const char16_t* Text) { return Text ? rtl::Utf16ToUtf8(Text) : std::string(); }

// --- Router -------------------------------------------------------------------------------------

std::string TMasterScreenReader::EncodeBehavior(int32_t Action, const std::string& Before,
                                                const std::string& After) {
    // every part, the action's digits too, follows its length as two hex digits
    const std::string action = std::to_string(Action);
    // Action 3 with Before "Edit" and an empty After gives "01" "3", "04" "Edit" and "00", that is
    // "01304Edit00". The lengths make separators unnecessary, so the texts may hold any character.
    // RegisterCustomBehavior also compares these strings to find duplicates.
    std::string code;
    for (const std::string* text : {&action, &Before, &After}) {
        const size_t count = CharacterCount(*text);
        // 255 is FF, the largest length that two hex digits can hold.
        if (count > 255)
            throw rtl::Exception("RegisterCustomBehavior parameter can not be more than 255 characters long");
        char digits[3];
        std::snprintf(digits, sizeof digits, "%02X", static_cast<unsigned>(count));
        code += digits;
        code += *text;
    }
    return code;
}

// Reverses EncodeBehavior. The results go to local parts first and the outputs are set after the
// last check, so a corrupted code leaves the caller's variables as they were.
void TMasterScreenReader::DecodeBehavior(const std::string& Code, int32_t& Action,
                                         std::string& Before, std::string& After) {
    const rtl::Exception corrupted("Corrupted Custom Behavior");
    size_t pos = 0;
    std::string parts[3];
    for (std::string& part : parts) {
        // Both length digits must be present before they are cut out.
        if (pos + 2 > Code.size()) throw corrupted;
        const std::string hex = Code.substr(pos, 2);
        // Checked beforehand because stoul would also accept leading blanks, a sign or a 0x
        // prefix, and would stop quietly at the first character that is no digit.
        if (hex.find_first_not_of("0123456789ABCDEFabcdef") != std::string::npos) throw corrupted;
        const unsigned count = static_cast<unsigned>(std::stoul(hex, nullptr, 16));
        pos += 2;
        // count characters of UTF-8
        size_t end = pos;
        // The length is in characters, while positions in Code are bytes: a length of 1 before "é"
        // has to move end by two bytes.
        for (unsigned n = 0; n < count; ++n) {
            if (end >= Code.size()) throw corrupted;
            end = rtl::Utf8CharEnd(Code, end);
        }
        part = Code.substr(pos, end - pos);
        pos = end;
    }
    const std::string& action = parts[0];
    // Bytes left after the third part mean that the lengths do not fit the string.
    if (pos != Code.size() || action.empty() || action.size() > 10) throw corrupted;
    // A minus sign may lead but needs a digit after it: for "-" alone digitsFrom equals the size
    // and the code is refused.
    const size_t digitsFrom = action[0] == '-' ? 1 : 0;
    if (digitsFrom == action.size() || action.find_first_not_of("0123456789", digitsFrom) != std::string::npos)
        throw corrupted;
    // Parsed wider than the target so that the range test can work: 9999999999 passes the digit
    // checks, fits here and is refused by the comparison with INT32_MAX.
    const long long value = std::stoll(action);
    if (value < INT32_MIN || value > INT32_MAX) throw corrupted;
    Action = static_cast<int32_t>(value);
    Before = parts[1];
    After = parts[2];
}

void TMasterScreenReader::RegisterCustomBehavior(const std::string& Before, const std::string& After,
                                                 int32_t Action, bool CheckIR) {
    // Encoding comes first because it checks the lengths: text that is too long throws before
    // anything is recorded.
    const std::string code = EncodeBehavior(Action, Before, After);
    // A behaviour with the same action and texts is already in the list, so there is nothing to
    // record or send.
    if (std::find(FCustomBehaviors.begin(), FCustomBehaviors.end(), code) != FCustomBehaviors.end())
        return;
    // Recorded before any attempt to send. If the plug-in cannot take it yet, RegisterCustomData
    // finds it in this list later.
    FCustomBehaviors.push_back(code);
    // When this is reached from inside RegisterCustomData, the nested call returns at once through
    // FTrying2Register.
    if (!FDataHasBeenRegistered) RegisterCustomData();
    bool allowed = FDataHasBeenRegistered;
    // While RegisterCustomData collects the form classes, a caller that passes CheckIR just adds
    // to the list; the bulk pass that follows sends the entry.
    if (CheckIR && FInternalRegistration) allowed = false;
    const auto& plugin = FSystem.Plugin();
    if (!allowed || !plugin.RegisterCustomBehavior) return;
    const std::u16string before = ToScreenReaderText(Before);
    const std::u16string after = ToScreenReaderText(After);
    TQZ508AccessibilitySystem::Guarded([&] {
        plugin.RegisterCustomBehavior(Action, before.c_str(), TextOrNull(after));
    });
}

void TMasterScreenReader::RegisterCustomData() {
    // Stops the recursion that starts when the form classes below go through
    // RegisterCustomBehavior, which calls back here while nothing has been registered.
    if (FTrying2Register) return;
    if (!FSystem.OK2RegisterData()) return;  // the system sends it at the application's initialisation
    FTrying2Register = true;
    try {
        // Marks the collecting phase, in which the form classes are appended to FCustomBehaviors
        // and not sent singly. It must end before the list is sent.
        FInternalRegistration = true;
        for (const std::string& formClass : FSystem.FormClassNames())
            if (!FSystem.IsNonDialogClass(formClass))
                RegisterCustomClassBehavior(formClass, CLASS_BEHAVIOR_DIALOG);
        FInternalRegistration = false;
        const auto& plugin = FSystem.Plugin();
        // Without this entry point FDataHasBeenRegistered stays false, and the behaviours remain
        // in the list.
        if (plugin.RegisterCustomBehavior) {
            TQZ508AccessibilitySystem::Guarded([&] {
                const std::u16string empty;
                // Sent ahead of the list, so that the purge comes before the key mappings
                // registered by this pass.
                plugin.RegisterCustomBehavior(BEHAVIOR_PURGE_UNREGISTERED_KEY_MAPPINGS, empty.c_str(),
                                              empty.c_str());
                for (const std::string& code : FCustomBehaviors) {
                    int32_t action = 0;
                    std::string before, after;
                    DecodeBehavior(code, action, before, after);
                    const std::u16string b = ToScreenReaderText(before);
                    const std::u16string a = ToScreenReaderText(after);
                    plugin.RegisterCustomBehavior(action, b.c_str(), a.c_str());
                }
                // Set inside the guarded call, after the loop. If the plug-in fails halfway with
                // an exception that Guarded swallows, the flag stays false and the next new
                // behaviour sends the whole list again.
                FDataHasBeenRegistered = true;
            });
        }
    } catch (...) {
        // Both flags must be cleared before the exception goes on. With FTrying2Register left set,
        // each later call would return at the top and send nothing.
        FInternalRegistration = false;
        FTrying2Register = false;
        throw;
    }
    FTrying2Register = false;
}

void TMasterScreenReader::RegisterCustomClassBehavior(const std::string& Before,
                                                      const std::string& After) {
    // The two entries belong together: the class gains a component class behaviour and loses its
    // MSAA one. RegisterClassAsMSAA does the opposite.
    RegisterCustomBehavior(Before, After, BEHAVIOR_ADD_COMPONENT_CLASS, true);
    RegisterCustomBehavior(Before, After, BEHAVIOR_REMOVE_COMPONENT_MSAA, true);
}

void TMasterScreenReader::RegisterClassAsMSAA(const std::string& ClassName) {
    RegisterCustomBehavior(ClassName, "", BEHAVIOR_ADD_COMPONENT_MSAA, true);
    RegisterCustomBehavior(ClassName, "", BEHAVIOR_REMOVE_COMPONENT_CLASS, true);
}

void TMasterScreenReader::RegisterDictionaryChange(const std::string& Before,
                                                   const std::string& After) {
    RegisterCustomBehavior(Before, After, BEHAVIOR_ADD_DICTIONARY_CHANGE, false);
}

void TMasterScreenReader::RegisterCustomKeyMapping(const std::string& Key, TKeyMapProcedure Proc,
                                                   const std::string& shortDescription,
                                                   const std::string& longDescription) {
    // The number is the 1-based place the procedure is about to take in FKeyProc.
    // ComponentDataRequested uses it to find the procedure again, so entries must never be removed
    // or reordered.
    const std::string number = std::to_string(FKeyProc.size() + 1);
    // both descriptions are checked before anything is registered, so a refused mapping leaves
    // no half-registered key behind
    const std::string tooLong = "Key Mapping description for " + Key + " exceeds 255 characters";
    // Measured together with its key name and equals sign: for the third mapping "short3=" takes 7
    // characters, which leaves 248 for the description. "long3=" leaves 249.
    if (CharacterCount("short" + number + "=" + shortDescription) > 255) throw rtl::Exception(tooLong);
    if (CharacterCount("long" + number + "=" + longDescription) > 255) throw rtl::Exception(tooLong);
    FKeyProc.push_back(Proc);
    RegisterCustomBehavior(Key, number, BEHAVIOR_ADD_CUSTOM_KEY_MAPPING, false);
    RegisterCustomBehavior("short" + number, shortDescription, BEHAVIOR_ADD_CUSTOM_KEY_DESCRIPTION, false);
    RegisterCustomBehavior("long" + number, longDescription, BEHAVIOR_ADD_CUSTOM_KEY_DESCRIPTION, false);
}

// Does nothing for empty text or when the plug-in offers no speech entry point.
void TMasterScreenReader::Speak(const std::string& Text) {
    const auto& plugin = FSystem.Plugin();
    if (!plugin.SpeakText || Text.empty()) return;
    const std::u16string text = ToScreenReaderText(Text);
    TQZ508AccessibilitySystem::Guarded([&] { plugin.SpeakText(text.c_str()); });
}

void TMasterScreenReader::AddComponentDataNeededEventHandler(const TComponentDataNeededEvent& Event) {
    FEventHandlers.Add(Event);
}

void TMasterScreenReader::RemoveComponentDataNeededEventHandler(
    const TComponentDataNeededEvent& Event) {
    FEventHandlers.Remove(Event);
}

// Serves two kinds of request. One with the custom key flag runs the mapped procedure and ends
// there; any other asks for a control's data, which the event handlers gather and the plug-in
// receives in one call.
void TMasterScreenReader::ComponentDataRequested(ui::HWND WindowHandle, int32_t DataRequest) {
    if (DataRequest & DATA_CUSTOM_KEY_COMMAND) {
        const int32_t number = DataRequest & DATA_CUSTOM_KEY_COMMAND_MASK;
        // Numbers start at 1, so number 3 runs FKeyProc[2]. Zero, a number past the last mapping
        // and a null procedure are ignored.
        if (number > 0 && static_cast<size_t>(number) <= FKeyProc.size() && FKeyProc[number - 1])
            FKeyProc[static_cast<size_t>(number) - 1]();
        return;
    }
    // Starts as the request itself and goes through the handlers, then to the plug-in as the
    // status of the answer.
    int32_t dataStatus = DataRequest;
    // These stay null unless a handler supplies text. Whatever a handler points them at must
    // remain valid until the plug-in call below has returned.
    const char16_t* caption = nullptr;
    const char16_t* value = nullptr;
    const char16_t* data = nullptr;
    const char16_t* controlType = nullptr;
    const char16_t* state = nullptr;
    const char16_t* instructions = nullptr;
    const char16_t* itemInstructions = nullptr;
    // One guard covers the handlers and the answer: a plain rtl::Exception from a handler skips
    // the remaining handlers and the plug-in gets no data for this request.
    TQZ508AccessibilitySystem::Guarded([&] {
        for (int i = 0; i < FEventHandlers.Count(); ++i)
            FEventHandlers.Methods(i)(WindowHandle, dataStatus, caption, value, data, controlType,
                                      state, instructions, itemInstructions);
        const auto& plugin = FSystem.Plugin();
        if (plugin.ComponentData)
            plugin.ComponentData(WindowHandle, dataStatus, caption, value, data, controlType, state,
                                 instructions, itemInstructions);
    });
}

// --- Settings -----------------------------------------------------------------------------------

TScreenReaderSettings TScreenReaderSettings::FromSettings() {
    TScreenReaderSettings settings;
    settings.ProgramFileName = rtl::ProgramFileName();
    const std::string programFolder = rtl::ExtractFilePath(settings.ProgramFileName);
    // The order matters twice: it is the order handed to the plug-in search, and each place is
    // tied to a numbered registry value. ScreenReaderFolder2, for example, replaces the second
    // entry. The program folder must end in its separator, since "common" is appended directly.
    std::vector<std::string> defaults = {"/usr/lib/ostrel/common", programFolder + "common",
                                         programFolder};
    std::string designer = "designer";
    rtl::TRegistry registry(rtl::HKEY_LOCAL_MACHINE);
    // If the key cannot be opened, all the defaults stand; if it opens, each missing value keeps
    // its own default.
    if (registry.OpenKeyReadOnly("Software\\Ostrel\\ZELT")) {
        for (size_t i = 0; i < defaults.size(); ++i) {
            const std::string name = "ScreenReaderFolder" + std::to_string(i + 1);
            if (registry.ValueExists(name)) defaults[i] = rtl::Trim(registry.ReadString(name));
        }
        // A blank value is taken as it is, and an empty name switches off the designer test in
        // ScreenReaderSystemActive().
        if (registry.ValueExists("DesignerProgram"))
            designer = rtl::Trim(registry.ReadString("DesignerProgram"));
        registry.CloseKey();
    }
    settings.Folders = defaults;
    settings.DesignerProgramName = designer;
    return settings;
}

// --- System -------------------------------------------------------------------------------------

TQZ508AccessibilitySystem::TQZ508AccessibilitySystem(TScreenReaderSettings Settings,
                                                     std::function<bool()> ReaderRunning,
                                                     std::function<bool()> ReaderRunningAtStart)
    : FSettings(std::move(Settings)),
      FReaderRunning(std::move(ReaderRunning)),
      FReaderRunningAtStart(std::move(ReaderRunningAtStart)) {
    // Takes the constructing thread as the one that plug-in requests are handed to, so the system
    // must be built on the user-interface thread.
    rtl::SetScreenReaderMainThread();
}

TQZ508AccessibilitySystem::~TQZ508AccessibilitySystem() {
    FRegistry.reset();  // takes its handler off the router first
    FMSAAServers.reset();
    FAdapters.reset();
    FActivationTimer.reset();
    // The router calls the plug-in through this system's library, so it goes before the link is
    // closed. FMaster is a plain pointer to the same object and is cleared with it.
    FActiveScreenReader.reset();
    FMaster = nullptr;
    CloseScreenReaderLink();
}

// Built at the first request, whether or not support is active. The reference stays good until the
// system is destroyed.
TQZ508AdapterRegistrations& TQZ508AccessibilitySystem::Adapters() {
    if (!FAdapters) FAdapters = std::make_unique<TQZ508AdapterRegistrations>();
    return *FAdapters;
}

TQZ508MSAAServers& TQZ508AccessibilitySystem::MSAAServers() {
    if (!FMSAAServers) FMSAAServers = std::make_unique<TQZ508MSAAServers>();
    return *FMSAAServers;
}

void TQZ508AccessibilitySystem::CreateGlobalVars() {
    // The registry exists just while support is active. Calling again is harmless: an existing
    // registry is kept.
    if (!FRegistry && ScreenReaderSystemActive()) FRegistry = std::make_unique<TQZGlobalComponentRegistry>(*this);
}

void TQZ508AccessibilitySystem::Guarded(const std::function<void()>& Call) {
    try {
        Call();
    } catch (const rtl::Exception& e) {
        // The exact type decides: a plain rtl::Exception is swallowed, while a derived one such as
        // EQZ508AccessibilityException is thrown on. Other exception types are not caught here at
        // all.
        if (typeid(e) != typeid(rtl::Exception)) throw;
    }
}

void TQZ508AccessibilitySystem::FindScreenReaders() {
    if (!FExecuteFind) return;
    // Cleared before the search, so the folders are searched once per system, even when the search
    // throws.
    FExecuteFind = false;
    FValidSRFiles = rtl::FindScreenReaderFiles(FSettings.Folders, FRejected);
    for (const auto& rejected : FRejected)
        std::fprintf(stderr, "screen reader: plug-in %s not loaded: %s\n", rejected.FileName.c_str(),
                     rejected.Reason.c_str());
}

bool TQZ508AccessibilitySystem::ScreenReaderDLLsExist() {
    FindScreenReaders();
    return !FValidSRFiles.empty();
}

// Takes the first plug-in that loads and reports its reader as running. With Unload true this is a
// mere probe and the library goes on return; with false the library is kept in FLibrary for
// InitializeScreenReaderLink().
bool TQZ508AccessibilitySystem::IsScreenReaderSupported(bool Unload) {
    FindScreenReaders();
    for (const std::string& file : FValidSRFiles) {
        rtl::TScreenReaderLibrary library;
        std::string error;
        // One file that fails to load does not end the search; the next is tried.
        if (!library.Load(file, error)) continue;
        // Stays 0 if the query ends in an exception that Guarded swallows, so such a plug-in
        // counts as not running.
        int32_t running = 0;
        Guarded([&] { running = library.Entry().IsRunning(1, 10); });
        if (running == 0) continue;  // unloaded as the library goes
        if (!Unload) {
            FLibrary = std::move(library);
            // A newly kept library has not been initialised yet, whatever happened to one before
            // it.
            FDoInitialize = true;
        }
        return true;
    }
    return false;
}

// Calls the plug-in's Initialize once per loaded library; later calls return the remembered
// result. Needs a library kept by IsScreenReaderSupported(false).
bool TQZ508AccessibilitySystem::InitializeScreenReaderLink() {
    if (!FLibrary.Loaded()) return false;
    if (FDoInitialize) {
        FDoInitialize = false;
        FInitializeResult = false;
        Guarded([&] { FInitializeResult = FLibrary.Entry().Initialize(&ComponentDataRequestedCallback) != 0; });
        if (!FInitializeResult) {
            // A refused library is unloaded, so further calls end at the Loaded() test and do not
            // try it again.
            CloseScreenReaderLink();
            return false;
        }
    }
    return FInitializeResult;
}

void TQZ508AccessibilitySystem::CloseScreenReaderLink() {
    // Makes a second close do nothing, as when the destructor runs after a failed initialisation.
    if (!FLibrary.Loaded()) return;
    if (FLibrary.Entry().ShutDown) {
        // An error in the plug-in's shut-down is reported and goes no further, so that the library
        // is still unloaded and the flags are reset.
        try {
            FLibrary.Entry().ShutDown();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "screen reader: shut-down failed: %s\n", e.what());
        }
    }
    FLibrary.Unload();
    FDoInitialize = true;
    FInitializeResult = false;
}

bool TQZ508AccessibilitySystem::ScreenReaderSystemActive() {
    if (!FCheckScreenReaderSystemActive) return FScreenReaderSystemActive;
    // Cleared first, so the decision is made once and a call made during the work below gets the
    // stored value instead of starting over.
    FCheckScreenReaderSystemActive = false;
    const std::string program = Lower(rtl::ExtractFileName(FSettings.ProgramFileName));
    // In the form designer support stays off and no plug-in is looked for. The names are compared
    // without regard to case.
    if (!FSettings.DesignerProgramName.empty() && program == Lower(FSettings.DesignerProgramName)) {
        FScreenReaderSystemActive = false;
        return false;
    }
    FScreenReaderSystemActive = ScreenReaderDLLsExist();
    if (FScreenReaderSystemActive) {
        if (FReaderRunningAtStart && FReaderRunningAtStart()) {
            // The order counts: the first call loads the library that the second initialises.
            FScreenReaderSystemActive = IsScreenReaderSupported(false) && InitializeScreenReaderLink();
        } else {
            // No reader at the start means no support for this run. The timer just watches for one
            // that starts later, so that the user can be told to restart.
            FScreenReaderSystemActive = false;
            FActivationTimer = std::make_unique<ui::TTimer>(nullptr);
            // The constant is in seconds and the timer takes milliseconds.
            FActivationTimer->SetInterval(POST_SCREEN_READER_ACTIVATION_CHECK_SECONDS * 1000);
            FActivationTimer->OnTimer = [this](rtl::TObject*) { ActivationTimerEvent(); };
            FActivationTimer->SetEnabled(true);
        }
    }
    return FScreenReaderSystemActive;
}

void TQZ508AccessibilitySystem::ActivationTimerEvent() {
    if (!FActivationTimer || !FReaderRunning || !FReaderRunning()) return;
    // Stopped at once, so that it cannot fire again while the message box below is open.
    FActivationTimer->SetEnabled(false);
    // the timer is running this very call: free it once the call is over
    ui::TTimer* timer = FActivationTimer.release();
    rtl::RunOnScreenReaderMainThread([timer] { delete timer; });
    // Probes without keeping the library. The message appears if a plug-in supports the running
    // reader; for any other reader the user hears nothing.
    if (IsScreenReaderSupported(true)) {
        std::string name = rtl::ExtractFileName(FSettings.ProgramFileName);
        name = rtl::ChangeFileExt(name, "");
        std::string text = kRestartText;
        // The 2 is the length of the marker. A program file "editor.exe" puts "editor" into the
        // text.
        text.replace(text.find("%s"), 2, name);
        ui::MessageBox(text, "Accessibility Component Information",
                       ui::MB_ICONINFORMATION | ui::MB_TOPMOST | ui::MB_TASKMODAL);
    }
}

// Never returns null: without support callers get a null reader and need no test of their own. The
// choice is kept for the life of the system, which owns the object.
TQZ508ScreenReader* TQZ508AccessibilitySystem::GetScreenReader() {
    if (!FActiveScreenReader) {
        if (ScreenReaderSystemActive()) {
            auto master = std::make_unique<TMasterScreenReader>(*this);
            // Borrowed from FActiveScreenReader, for calls that exist on the master alone; null
            // while there is none.
            FMaster = master.get();
            FActiveScreenReader = std::move(master);
        } else {
            FActiveScreenReader = std::make_unique<TNullScreenReader>();
        }
    }
    return FActiveScreenReader.get();
}

void TQZ508AccessibilitySystem::SpecifyFormIsNotADialog(const std::string& FormClassName) {
    if (!ScreenReaderSystemActive()) return;
    const std::string name = Lower(FormClassName);
    // The lower-case list is what IsNonDialogClass() searches. A class named here before the bulk
    // registration is left out of the dialog classes there.
    if (std::find(FNonDialogClassNames.begin(), FNonDialogClassNames.end(), name) ==
        FNonDialogClassNames.end())
        FNonDialogClassNames.push_back(name);
    // Covers a form that may already have been registered as a dialog. The plug-in gets the name
    // in its original spelling, not the lower-case one.
    if (FMaster) FMaster->RegisterCustomBehavior(FormClassName, "", BEHAVIOR_REMOVE_COMPONENT_CLASS, true);
}

bool TQZ508AccessibilitySystem::IsNonDialogClass(const std::string& FormClassName) const {
    const std::string name = Lower(FormClassName);
    return std::find(FNonDialogClassNames.begin(), FNonDialogClassNames.end(), name) !=
           FNonDialogClassNames.end();
}

void TQZ508AccessibilitySystem::ApplicationInitialized() {
    // Must come first: RegisterCustomData() returns without sending until this is set.
    FOK2RegisterData = true;
    if (ScreenReaderSystemActive()) {
        // Called for its effect: it creates the master that the next line needs.
        GetScreenReader();
        if (FMaster) FMaster->RegisterCustomData();
    }
}

// --- The run's state ----------------------------------------------------------------------------

TQZ508AccessibilitySystem& AccessibilitySystem() {
    if (!gSystem) {
        // The two functions are passed unevaluated, so the reader's state is asked for when the
        // system needs it, not while it is being built.
        gSystem = std::make_unique<TQZ508AccessibilitySystem>(
            TScreenReaderSettings::FromSettings(), [] { return ScreenReaderActive(); },
            [] { return ScreenReaderSupportEnabled(); });
        ++gSystemGeneration;
    }
    return *gSystem;
}

void SetAccessibilitySystem(std::unique_ptr<TQZ508AccessibilitySystem> System) {
    // Raised before the exchange, so requests still queued for the old system no longer match and
    // are dropped.
    ++gSystemGeneration;
    // Destroys the previous system, so references and reader pointers obtained from it end here.
    // After a null System, the next AccessibilitySystem() call builds a fresh one from the
    // settings.
    gSystem = std::move(System);
}

bool ScreenReaderSystemActive() { return AccessibilitySystem().ScreenReaderSystemActive(); }

TQZ508ScreenReader* GetScreenReader() { return AccessibilitySystem().GetScreenReader(); }

std::vector<std::string>& UnitNonDialogClassNames() {
    // A local static is built at the first call, so other units can add names during their own
    // start-up, whatever order the units start in.
    static std::vector<std::string> names;
    return names;
}

std::vector<std::string>& UnitFormClassNames() {
    static std::vector<std::string> names;
    return names;
}

void RegisterFormClassName(const std::string& FormClassName) {
    auto& names = UnitFormClassNames();
    // Compared with case, unlike the non-dialog names: "TMainForm" and "tmainform" would be two
    // entries.
    if (std::find(names.begin(), names.end(), FormClassName) == names.end()) names.push_back(FormClassName);
}

void SpecifyFormIsNotADialog(const std::string& FormClassName) {
    // units start before the program block: their names wait for the framework's start, which
    // decides about support only once the application exists
    if (!gSystem) {
        // Tests gSystem directly because AccessibilitySystem() would create the system here, too
        // early.
        UnitNonDialogClassNames().push_back(FormClassName);
        return;
    }
    gSystem->SpecifyFormIsNotADialog(FormClassName);
}

}  // namespace zelt
