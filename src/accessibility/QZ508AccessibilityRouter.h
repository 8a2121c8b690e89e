// The screen-reader router: the one reader object program code speaks through, and the calls by
// which the program's units tell it how their controls and forms are to be read. Support is active
// only when a screen-reader plug-in is linked and its reader runs; the plug-in link is not part of
// the program yet, so support is never active and every call goes to a reader that does nothing.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/QZClasses.h"
#include "platform/ui/Types.h"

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

// Whether screen-reader support is active for this run (decided once).
bool ScreenReaderSystemActive();
// The one reader object: the router when support is active, else the do-nothing reader.
TQZ508ScreenReader* GetScreenReader();
// Forms of the class are windows, not dialogs, to the screen reader; recorded only while support
// is active. The units of such forms call it at start.
void SpecifyFormIsNotADialog(const std::string& FormClassName);

}  // namespace zelt
