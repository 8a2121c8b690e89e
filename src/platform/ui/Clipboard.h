// The clipboard: plain text (Unicode) and private formats registered by name, put on it together
// between Open and Close so that a paste sees all of them or none.
#pragma once

#include <string>

#include "platform/rtl/Exceptions.h"

namespace ui {

// Plain text; always Unicode (UTF-8 in the program).
inline constexpr unsigned CF_TEXT = 1;
inline constexpr unsigned CF_UNICODETEXT = 13;

class EClipboardException : public rtl::Exception {
public:
    using rtl::Exception::Exception;
};

// The identifier of a private format, the same for every call with the same name (from 0xC000).
unsigned RegisterClipboardFormat(const std::string& Name);
// The name a private format was registered under, "" for an unknown one.
std::string ClipboardFormatName(unsigned Format);

class TClipboard {
public:
    // Opens the clipboard for this program; a second Open before Close raises EClipboardException.
    void Open();
    // Hands what was set since Open to the system.
    void Close();
    // Empties it (within Open: what Close hands over starts empty).
    void Clear();
    bool HasFormat(unsigned Format) const;
    std::string AsText() const;
    void SetAsText(const std::string& Value);
    // Rich text as HTML (pictures inside as data), and an image as PNG bytes; "" when not there.
    std::string AsHtml() const;
    void SetAsHtml(const std::string& Value);
    bool HasImage() const;
    std::string ImagePng() const;
    void SetImagePng(const std::string& Bytes);
    // A private format's data (bytes as given), "" when it is not there.
    std::string GetFormatData(unsigned Format) const;
    void SetFormatData(unsigned Format, const std::string& Data);
    bool IsOpen() const { return FOpen; }

private:
    bool FOpen = false;
    bool FCleared = false;
    struct TPending;
    TPending* FPending = nullptr;
};

TClipboard* Clipboard();

}  // namespace ui
