/*
 * Turns key codes into shortcut values and readable text and back, and keeps a table of which keys
 * are down or toggled. A shortcut is one word with the key code in its low bits and the modifiers
 * in its top bits. Both text directions rest on the same key naming, so what one writes the other
 * can read. The key table is filled by SetKeyState and read through GetKeyState, under one mutex,
 * and the shift state is derived from it.
 */
#include "platform/ui/Keyboard.h"

#include <array>
#include <cctype>
#include <mutex>

namespace ui {

namespace {

struct TKeyName {
    Word Key;
    const char* Name;
};

const TKeyName KeyNames[] = {
    {VK_BACK, "BkSp"}, {VK_TAB, "Tab"},   {VK_RETURN, "Enter"}, {VK_ESCAPE, "Esc"},
    {VK_SPACE, "Space"}, {VK_PRIOR, "PgUp"}, {VK_NEXT, "PgDn"}, {VK_END, "End"},
    {VK_HOME, "Home"}, {VK_LEFT, "Left"}, {VK_UP, "Up"},     {VK_RIGHT, "Right"},
    {VK_DOWN, "Down"}, {VK_INSERT, "Ins"}, {VK_DELETE, "Del"},
};

// Digits and letters are their own names, function keys are counted from VK_F1 (0x79 - 0x70 + 1
// gives "F10"), and the rest come from the table. An empty result means the key has no name.
std::string KeyName(Word Key) {
    if ((Key >= '0' && Key <= '9') || (Key >= 'A' && Key <= 'Z')) return std::string(1, char(Key));
    if (Key >= VK_F1 && Key <= VK_F24) return "F" + std::to_string(Key - VK_F1 + 1);
    for (const auto& k : KeyNames)
        if (k.Key == Key) return k.Name;
    return "";
}

// Pos must not exceed the length of Text, since the unsigned subtraction would wrap.
bool StartsWithNoCase(const std::string& Text, size_t Pos, const std::string& Word) {
    if (Text.size() - Pos < Word.size()) return false;
    for (size_t i = 0; i < Word.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(Text[Pos + i])) !=
            std::toupper(static_cast<unsigned char>(Word[i])))
            return false;
    return true;
}

bool SameNoCase(const std::string& A, const std::string& B) {
    return A.size() == B.size() && StartsWithNoCase(A, 0, B);
}

std::mutex KeyStateLock;
std::array<std::uint8_t, 256> KeyStates{};  // bit 0x80 down, bit 1 toggled

}  // namespace

TShortCut ShortCut(Word Key, TShiftState Shift) {
    // A code reaching into the top four bits would be mistaken for modifiers, so it gives no
    // shortcut.
    if (Key & 0xF000) return 0;
    TShortCut result = Key;
    if (Shift & ssShift) result |= scShift;
    if (Shift & ssCtrl) result |= scCtrl;
    if (Shift & ssAlt) result |= scAlt;
    return result;
}

void ShortCutToKey(TShortCut Value, Word& Key, TShiftState& Shift) {
    Key = Value & ~(scShift | scCtrl | scAlt);
    Shift = 0;
    if (Value & scShift) Shift |= ssShift;
    if (Value & scCtrl) Shift |= ssCtrl;
    if (Value & scAlt) Shift |= ssAlt;
}

std::string ShortCutToText(TShortCut Value) {
    std::string name = KeyName(Value & 0xFF);
    if (name.empty()) return "";
    std::string result;
    if (Value & scShift) result += "Shift+";
    if (Value & scCtrl) result += "Ctrl+";
    if (Value & scAlt) result += "Alt+";
    return result + name;
}

// Modifiers may come in any order: "alt+ctrl+del" gives 0x8000 | 0x4000 | 0x2E = 0xC02E.
// ShortCutToText writes that value as "Ctrl+Alt+Del".
TShortCut TextToShortCut(const std::string& Text) {
    TShortCut modifiers = 0;
    size_t pos = 0;
    for (;;) {
        if (StartsWithNoCase(Text, pos, "Shift+")) { modifiers |= scShift; pos += 6; }
        else if (StartsWithNoCase(Text, pos, "Ctrl+")) { modifiers |= scCtrl; pos += 5; }
        else if (StartsWithNoCase(Text, pos, "Alt+")) { modifiers |= scAlt; pos += 4; }
        else break;
    }
    std::string rest = Text.substr(pos);
    for (int key = 8; key <= 255; ++key) {
        std::string name = KeyName(static_cast<Word>(key));
        if (!name.empty() && SameNoCase(name, rest)) return static_cast<TShortCut>(key | modifiers);
    }
    return 0;
}

std::int16_t GetKeyState(int VirtKey) {
    if (VirtKey < 0 || VirtKey > 255) return 0;
    std::lock_guard<std::mutex> lock(KeyStateLock);
    std::uint8_t s = KeyStates[static_cast<size_t>(VirtKey)];
    // The sign comes from 0xFF80: a key down and toggled gives 0xFF81, which is -127, while one up
    // and toggled gives 1.
    std::uint16_t result = (s & 0x80 ? 0xFF80 : 0) | (s & 1);
    return static_cast<std::int16_t>(result);
}

TShiftState KeyboardStateToShiftState() {
    TShiftState result = 0;
    if (GetKeyState(VK_SHIFT) < 0) result |= ssShift;
    if (GetKeyState(VK_CONTROL) < 0) result |= ssCtrl;
    if (GetKeyState(VK_MENU) < 0) result |= ssAlt;
    if (GetKeyState(VK_LBUTTON) < 0) result |= ssLeft;
    if (GetKeyState(VK_RBUTTON) < 0) result |= ssRight;
    if (GetKeyState(VK_MBUTTON) < 0) result |= ssMiddle;
    return result;
}

void SetKeyState(int VirtKey, bool Down) {
    if (VirtKey < 0 || VirtKey > 255) return;
    std::lock_guard<std::mutex> lock(KeyStateLock);
    auto& s = KeyStates[static_cast<size_t>(VirtKey)];
    // Tested before the down bit is set, so auto-repeat of a held key does not toggle again.
    if (Down && !(s & 0x80)) s ^= 1;  // each new press toggles
    s = Down ? (s | 0x80) : (s & ~0x80);
}

// Clears the toggle bits along with the down bits.
void ResetKeyStates() {
    std::lock_guard<std::mutex> lock(KeyStateLock);
    KeyStates.fill(0);
}

}  // namespace ui
