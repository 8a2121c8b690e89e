// The screen-reader router: the one reader object program code speaks through, the calls by which
// the program's units tell it how their controls and forms are to be read, and the link to the
// screen-reader plug-in. Support is active only when a plug-in is found in the configured folders
// and the reader's process runs; otherwise every call goes to a reader that does nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "accessibility/QZClasses.h"
#include "platform/screenreader/ScreenReaderLibrary.h"
#include "platform/ui/Types.h"

namespace ui {
class TTimer;
}

namespace zelt {

// A data request of the plug-in, answered by the handler: the control's window, what the plug-in
// asks for and gets back, and the texts.
using TComponentDataNeededEvent =
    TMethod<void(ui::HWND WindowHandle, int32_t& DataStatus, const char16_t*& Caption,
                 const char16_t*& Value, const char16_t*& Data, const char16_t*& ControlType,
                 const char16_t*& State, const char16_t*& Instructions,
                 const char16_t*& ItemInstructions)>;
// What a custom key of the screen reader runs in the program.
using TKeyMapProcedure = void (*)();

// Behaviour actions of the plug-in interface.
inline constexpr int32_t BEHAVIOR_ADD_DICTIONARY_CHANGE = 1;
inline constexpr int32_t BEHAVIOR_ADD_COMPONENT_CLASS = 2;
inline constexpr int32_t BEHAVIOR_REMOVE_COMPONENT_CLASS = 3;
inline constexpr int32_t BEHAVIOR_ADD_COMPONENT_MSAA = 4;
inline constexpr int32_t BEHAVIOR_REMOVE_COMPONENT_MSAA = 5;
inline constexpr int32_t BEHAVIOR_ADD_CUSTOM_KEY_MAPPING = 6;
inline constexpr int32_t BEHAVIOR_ADD_CUSTOM_KEY_DESCRIPTION = 7;
inline constexpr int32_t BEHAVIOR_PURGE_UNREGISTERED_KEY_MAPPINGS = 8;

// The standard classes the plug-in knows.
inline constexpr const char* CLASS_BEHAVIOR_BUTTON = "Button";
inline constexpr const char* CLASS_BEHAVIOR_CHECK_BOX = "CheckBox";
inline constexpr const char* CLASS_BEHAVIOR_COMBO_BOX = "ComboBox";
inline constexpr const char* CLASS_BEHAVIOR_DIALOG = "Dialog";
inline constexpr const char* CLASS_BEHAVIOR_EDIT = "Edit";
inline constexpr const char* CLASS_BEHAVIOR_EDIT_COMBO = "EditCombo";
inline constexpr const char* CLASS_BEHAVIOR_GROUP_BOX = "GroupBox";
inline constexpr const char* CLASS_BEHAVIOR_LIST_BOX = "ListBox";
inline constexpr const char* CLASS_BEHAVIOR_LIST_VIEW = "ListView";
inline constexpr const char* CLASS_BEHAVIOR_STATIC_TEXT = "StaticText";
inline constexpr const char* CLASS_BEHAVIOR_TREE_VIEW = "TreeView";

// Data-request bits of the plug-in interface.
inline constexpr int32_t DATA_NONE = 0;
inline constexpr int32_t DATA_CAPTION = 1;
inline constexpr int32_t DATA_VALUE = 2;
inline constexpr int32_t DATA_CONTROL_TYPE = 4;
inline constexpr int32_t DATA_STATE = 8;
inline constexpr int32_t DATA_INSTRUCTIONS = 16;
inline constexpr int32_t DATA_ITEM_INSTRUCTIONS = 32;
inline constexpr int32_t DATA_DATA = 64;
inline constexpr int32_t DATA_MASK_DATA = 0xFFFFBF;
inline constexpr int32_t DATA_CHANGE_EVENT = 0x1000;
inline constexpr int32_t DATA_MASK_CHANGE_EVENT = 0xFFEFFF;
inline constexpr int32_t DATA_ITEM_CHANGED = 0x2000;
inline constexpr int32_t DATA_CUSTOM_KEY_COMMAND = 0x100000;
inline constexpr int32_t DATA_CUSTOM_KEY_COMMAND_MASK = 0xEFFFFF;
inline constexpr int32_t DATA_ERROR = 0x800000;
inline constexpr int32_t DATA_ALL_BITS = 0xFFFFFF;

// Seconds between checks for a reader started after the program.
inline constexpr unsigned POST_SCREEN_READER_ACTIVATION_CHECK_SECONDS = 30;

// The reader program code speaks through.
class TQZ508ScreenReader : public rtl::TObject {
public:
    // Controls of the class Before are read like the standard class After ("Button", "ListBox"...).
    virtual void RegisterCustomClassBehavior(const std::string& Before, const std::string& After) = 0;
    // Controls of the class are read through the platform's accessibility names.
    virtual void RegisterClassAsMSAA(const std::string& ClassName) = 0;
    virtual void AddComponentDataNeededEventHandler(const TComponentDataNeededEvent& Event) = 0;
    virtual void RemoveComponentDataNeededEventHandler(const TComponentDataNeededEvent& Event) = 0;
    // Speaks the text at once.
    virtual void Speak(const std::string& Text) = 0;
    // The reader is to pronounce Before as After.
    virtual void RegisterDictionaryChange(const std::string& Before, const std::string& After) = 0;
    // A key of the screen reader runs Proc in the program.
    virtual void RegisterCustomKeyMapping(const std::string& Key, TKeyMapProcedure Proc,
                                          const std::string& shortDescription,
                                          const std::string& longDescription) = 0;
};

// The reader while support is off: every call does nothing.
class TNullScreenReader final : public TQZ508ScreenReader {
public:
    void RegisterCustomClassBehavior(const std::string&, const std::string&) override {}
    void RegisterClassAsMSAA(const std::string&) override {}
    void AddComponentDataNeededEventHandler(const TComponentDataNeededEvent&) override {}
    void RemoveComponentDataNeededEventHandler(const TComponentDataNeededEvent&) override {}
    void Speak(const std::string&) override {}
    void RegisterDictionaryChange(const std::string&, const std::string&) override {}
    void RegisterCustomKeyMapping(const std::string&, TKeyMapProcedure, const std::string&,
                                  const std::string&) override {}
};

class TQZ508AccessibilitySystem;
struct TQZ508AdapterRegistrations;
class TQZGlobalComponentRegistry;
struct TQZ508MSAAServers;

// The router to the linked plug-in.
class TMasterScreenReader final : public TQZ508ScreenReader {
public:
    explicit TMasterScreenReader(TQZ508AccessibilitySystem& System) : FSystem(System) {}

    void RegisterCustomClassBehavior(const std::string& Before, const std::string& After) override;
    void RegisterClassAsMSAA(const std::string& ClassName) override;
    void AddComponentDataNeededEventHandler(const TComponentDataNeededEvent& Event) override;
    void RemoveComponentDataNeededEventHandler(const TComponentDataNeededEvent& Event) override;
    void Speak(const std::string& Text) override;
    void RegisterDictionaryChange(const std::string& Before, const std::string& After) override;
    void RegisterCustomKeyMapping(const std::string& Key, TKeyMapProcedure Proc,
                                  const std::string& shortDescription,
                                  const std::string& longDescription) override;

    // Stores the behaviour (once) and sends it when allowed; CheckIR holds it back while the
    // router registers form classes itself.
    void RegisterCustomBehavior(const std::string& Before, const std::string& After,
                                int32_t Action, bool CheckIR);
    // Sends everything stored, once the application is initialised.
    void RegisterCustomData();
    // One request of the plug-in: a custom key, or data the handlers answer.
    void ComponentDataRequested(ui::HWND WindowHandle, int32_t DataRequest);

    const std::vector<std::string>& CustomBehaviors() const { return FCustomBehaviors; }
    bool DataHasBeenRegistered() const { return FDataHasBeenRegistered; }

    // The stored form of a behaviour: the action, then each text as two hexadecimal digits of its
    // length in characters and the text.
    static std::string EncodeBehavior(int32_t Action, const std::string& Before,
                                      const std::string& After);
    static void DecodeBehavior(const std::string& Code, int32_t& Action, std::string& Before,
                               std::string& After);

private:
    TQZ508AccessibilitySystem& FSystem;
    TQZMethodList<void(ui::HWND, int32_t&, const char16_t*&, const char16_t*&, const char16_t*&,
                       const char16_t*&, const char16_t*&, const char16_t*&, const char16_t*&)>
        FEventHandlers;
    std::vector<std::string> FCustomBehaviors;
    std::vector<TKeyMapProcedure> FKeyProc;
    bool FInternalRegistration = false;
    bool FDataHasBeenRegistered = false;
    bool FTrying2Register = false;
};

// Where plug-ins are looked for, in search order, and the program's own file name (a program
// hosted by the designer, named DesignerProgramName, never turns support on).
struct TScreenReaderSettings {
    std::vector<std::string> Folders;
    std::string ProgramFileName;
    std::string DesignerProgramName;
    // The settings ScreenReaderFolder1 to 3 and DesignerProgram under Software\Ostrel\ZELT of the
    // machine, defaulting to the shared components folder of a system install, that of the build
    // tree beside the program, and the program's own folder.
    static TScreenReaderSettings FromSettings();
};

// Every process-wide state of the framework: the support decision, the plug-in list and link, the
// reader handed out, and what units registered. Tests build a fresh one with their own settings.
class TQZ508AccessibilitySystem {
public:
    // ReaderRunning tells whether the reader's process runs now; ReaderRunningAtStart whether it
    // ran when the program started.
    TQZ508AccessibilitySystem(TScreenReaderSettings Settings, std::function<bool()> ReaderRunning,
                              std::function<bool()> ReaderRunningAtStart);
    ~TQZ508AccessibilitySystem();
    TQZ508AccessibilitySystem(const TQZ508AccessibilitySystem&) = delete;
    TQZ508AccessibilitySystem& operator=(const TQZ508AccessibilitySystem&) = delete;

    bool ScreenReaderSystemActive();
    TQZ508ScreenReader* GetScreenReader();
    TMasterScreenReader* MasterScreenReader() const { return FMaster; }
    void SpecifyFormIsNotADialog(const std::string& FormClassName);
    bool IsNonDialogClass(const std::string& FormClassName) const;
    // Form classes of the program, offered to the reader as dialogs unless named no dialogs.
    void SetFormClassNames(std::vector<std::string> Names) { FFormClassNames = std::move(Names); }
    const std::vector<std::string>& FormClassNames() const { return FFormClassNames; }

    bool ScreenReaderDLLsExist();
    bool IsScreenReaderSupported(bool Unload);
    bool InitializeScreenReaderLink();
    void CloseScreenReaderLink();
    // The application's initialisation step: behaviours stored until now are sent.
    void ApplicationInitialized();
    bool OK2RegisterData() const { return FOK2RegisterData; }

    // The check for a reader started after the program.
    ui::TTimer* ActivationTimer() const { return FActivationTimer.get(); }
    void ActivationTimerEvent();

    // What control classes registered (kept only while support is active).
    TQZ508AdapterRegistrations& Adapters();
    // The component registry: made by the first manager while support is active, else null.
    void CreateGlobalVars();
    TQZGlobalComponentRegistry* GlobalRegistry() const { return FRegistry.get(); }
    // The controls whose accessibility names the program composes.
    TQZ508MSAAServers& MSAAServers();
    // The main window's "Show Focus Changes" switch (off at start).
    bool ShowFocusedControlDialog = false;
    // The text property names of each control class, by class name, found once per class.
    std::map<std::string, std::vector<std::string>>& MasterPropertyList() { return FMasterPropertyList; }

    const std::vector<std::string>& ValidSRFiles() const { return FValidSRFiles; }
    const std::vector<rtl::TRejectedScreenReader>& RejectedSRFiles() const { return FRejected; }
    // The linked plug-in's entry points; all null while none is linked.
    const rtl::TScreenReaderEntryPoints& Plugin() const { return FLibrary.Entry(); }

    // Runs a call into the plug-in or a handler: an exception of exactly the general class is
    // swallowed, others go on.
    static void Guarded(const std::function<void()>& Call);

private:
    void FindScreenReaders();

    TScreenReaderSettings FSettings;
    std::function<bool()> FReaderRunning;
    std::function<bool()> FReaderRunningAtStart;
    std::vector<std::string> FValidSRFiles;
    std::vector<rtl::TRejectedScreenReader> FRejected;
    rtl::TScreenReaderLibrary FLibrary;
    bool FExecuteFind = true;
    bool FDoInitialize = true;
    bool FInitializeResult = false;
    bool FCheckScreenReaderSystemActive = true;
    bool FScreenReaderSystemActive = false;
    bool FOK2RegisterData = false;
    bool FNeed2RegisterData = false;
    std::unique_ptr<TQZ508ScreenReader> FActiveScreenReader;
    TMasterScreenReader* FMaster = nullptr;
    std::vector<std::string> FNonDialogClassNames;
    std::vector<std::string> FFormClassNames;
    std::unique_ptr<ui::TTimer> FActivationTimer;
    std::unique_ptr<TQZ508AdapterRegistrations> FAdapters;
    std::unique_ptr<TQZGlobalComponentRegistry> FRegistry;
    std::unique_ptr<TQZ508MSAAServers> FMSAAServers;
    std::map<std::string, std::vector<std::string>> FMasterPropertyList;
};

// The framework's state of this run, built from the settings on first use.
TQZ508AccessibilitySystem& AccessibilitySystem();
// Replaces it (tests; null builds it again from the settings on next use).
void SetAccessibilitySystem(std::unique_ptr<TQZ508AccessibilitySystem> System);

// Whether screen-reader support is active for this run (decided once).
bool ScreenReaderSystemActive();
// The one reader object: the router when support is active, else the do-nothing reader.
TQZ508ScreenReader* GetScreenReader();
// Forms of the class are windows, not dialogs, to the screen reader; recorded only while support
// is active. The units of such forms call it at start, before the framework's state exists: their
// names are kept for StartAccessibility.
void SpecifyFormIsNotADialog(const std::string& FormClassName);
// The names units gave before the framework's state was built, in the order given.
std::vector<std::string>& UnitNonDialogClassNames();
// The program's form classes, named by their units at start (once each): offered to the reader as
// dialogs unless named no dialogs.
void RegisterFormClassName(const std::string& FormClassName);
std::vector<std::string>& UnitFormClassNames();

// UTF-8 and the plug-in's UTF-16.
std::u16string ToScreenReaderText(const std::string& Text);
std::string FromScreenReaderText(const char16_t* Text);

}  // namespace zelt
