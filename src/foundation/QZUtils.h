// Shared utilities: the piece cutters of item strings, freeing string lists with their objects,
// version-block values, special folders, window titles, the running-process and screen-reader
// tests, fast hexadecimal texts, chains of window-message handlers per control, and message boxes
// with named icons and buttons.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "accessibility/QZClasses.h"
#include "accessibility/QZProcesses.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Messages.h"

namespace ui {
class TWinControl;
}

namespace zelt {

// Piece PieceNum (1-based; 0 and below read as 1) of S, cut at Delim. A missing piece is empty, and
// the first NUL ends the text.
std::string Piece(std::string_view S, char Delim, int PieceNum);

// Pieces FirstNum to LastNum of S joined by Delim; always LastNum - FirstNum delimiters, '' when
// LastNum < FirstNum.
std::string Pieces(std::string_view S, char Delim, int FirstNum, int LastNum);

// --- Version-block values ------------------------------------------------------------------------

inline constexpr const char* FILE_VER_COMPANYNAME = "CompanyName";
inline constexpr const char* FILE_VER_FILEDESCRIPTION = "FileDescription";
inline constexpr const char* FILE_VER_FILEVERSION = "FileVersion";
inline constexpr const char* FILE_VER_INTERNALNAME = "InternalName";
inline constexpr const char* FILE_VER_LEGALCOPYRIGHT = "LegalCopyright";
inline constexpr const char* FILE_VER_ORIGINALFILENAME = "OriginalFilename";
inline constexpr const char* FILE_VER_PRODUCTNAME = "ProductName";
inline constexpr const char* FILE_VER_PRODUCTVERSION = "ProductVersion";
inline constexpr const char* FILE_VER_COMMENTS = "Comments";

// A value of the file's version block; only the program file has one, '' for other files and for
// unknown names.
std::string FileVersionValue(const std::string& AFileName, const std::string& AValueName);

// --- Folders -------------------------------------------------------------------------------------

inline constexpr int CSIDL_PERSONAL = 5;
inline constexpr int CSIDL_APPDATA = 26;
inline constexpr int CSIDL_LOCAL_APPDATA = 28;
inline constexpr int CSIDL_PROGRAM_FILES = 38;

// The folder of a special-folder identifier, with a trailing delimiter: the documents folder (the
// home folder), the user's settings and data folders, and the installed programs' folder
// (/usr/lib/). '' for identifiers without a counterpart here.
std::string GetSpecialFolderPath(int SpecialFolderCSIDL);
std::string GetProgramFilesPath();
// The programs folder beside the program's own installation (<prefix>/lib/ for a program in
// <prefix>/bin/), when it differs from GetProgramFilesPath; else ''.
std::string GetAlternateProgramFilesPath();

// --- Windows -----------------------------------------------------------------------------------

// The title of a window, at most 240 characters; '' when the handle is no window.
std::string GetWindowTitle(ui::HWND Handle);

// --- Processes and the screen reader: accessibility/QZProcesses.h ------------------------------

// --- Hexadecimal ---------------------------------------------------------------------------------

namespace detail {
constexpr std::array<std::array<char, 2>, 256> MakeHexChars() {
    std::array<std::array<char, 2>, 256> table{};
    constexpr const char* digits = "0123456789ABCDEF";
    for (int i = 0; i < 256; ++i) table[static_cast<size_t>(i)] = {digits[i >> 4], digits[i & 15]};
    return table;
}
constexpr std::array<std::array<char, 4>, 16> MakeBinChars() {
    std::array<std::array<char, 4>, 16> table{};
    for (int i = 0; i < 16; ++i)
        for (int b = 0; b < 4; ++b)
            table[static_cast<size_t>(i)][static_cast<size_t>(b)] = (i >> (3 - b)) & 1 ? '1' : '0';
    return table;
}
}  // namespace detail

// "00" ... "FF" and "0000" ... "1111".
inline constexpr std::array<std::array<char, 2>, 256> HexChars = detail::MakeHexChars();
inline constexpr std::array<std::array<char, 4>, 16> BinChars = detail::MakeBinChars();

// Value as exactly 8 upper-case hex digits, most significant byte first.
std::string FastIntToHex(uint32_t Value);
// The value of the first two (eight) characters, each taken as its position in "0123456789ABCDEF"
// minus one: upper-case digits only; any other character gives a wrong value, not an error, and a
// missing one counts as 0.
uint8_t FastHexToByte(std::string_view HexString);
int32_t FastHexToInt(std::string_view HexString);

// --- Window-message handler chains ---------------------------------------------------------------

// A pointer that does not point at what it must (a nil control).
class EInvalidPointer : public rtl::Exception {
public:
    using rtl::Exception::Exception;
};

// A handler in a control's chain: sets Handled to keep the message from the handlers after it and
// from the control itself.
using TQZMessageEvent = TMethod<void(ui::TMessage& Message, bool& Handled)>;

namespace detail {
struct TInterceptorState;
}

// Puts itself in front of a control's window procedure; destroying it gives the control the
// procedure back (when no one has put another in front since; else it passes messages on).
class TQZCustomMessageEventInterceptor : public rtl::TObject {
public:
    // Raises EInvalidPointer "Component parameter unassigned" for a nil control.
    explicit TQZCustomMessageEventInterceptor(ui::TWinControl* Component);
    ~TQZCustomMessageEventInterceptor() override;

    ui::TWinControl* Component() const { return FComponent; }
    // Passes the message to the procedure the control had before.
    virtual void NewMessageHandler(ui::TMessage& Message);

    // The control is being destroyed: let go of it without touching it.
    void ComponentGone();

protected:
    void CallOldWndMethod(ui::TMessage& Message) const;
    // False once this interceptor has been destroyed (a handler may free it while it runs).
    static bool StillIntercepting(const std::shared_ptr<detail::TInterceptorState>& State);
    const std::shared_ptr<detail::TInterceptorState>& State() const { return FState; }

private:
    ui::TWinControl* FComponent;
    std::shared_ptr<detail::TInterceptorState> FState;  // shared with the procedure put in front
};

// Calls the registered handlers in order until one sets Handled; a message none of them handled
// goes on to the control's own procedure.
class TQZMessageEventHandler : public TQZCustomMessageEventInterceptor {
public:
    explicit TQZMessageEventHandler(ui::TWinControl* Component)
        : TQZCustomMessageEventInterceptor(Component) {}
    void NewMessageHandler(ui::TMessage& Message) override;
    TQZMethodList<void(ui::TMessage&, bool&)>& MessageHandlerList() { return FMessageHandlerList; }

private:
    TQZMethodList<void(ui::TMessage&, bool&)> FMessageHandlerList;
};

// Adds MessageHandler (once) to the control's chain, starting the chain system on first use.
void AddMessageHandler(ui::TWinControl* Control, const TQZMessageEvent& MessageHandler);
// Removes MessageHandler; without handlers left the control gets its old procedure back.
void RemoveMessageHandler(ui::TWinControl* Control, const TQZMessageEvent& MessageHandler);
// Removes the control's whole chain.
void RemoveAllMessageHandlers(ui::TWinControl* Control);
void InitializeMessageHandlerSystem();
void CleanupMessageHandlerSystem();
// The system runs from the first AddMessageHandler to CleanupMessageHandlerSystem.
extern bool uMessageHandlerSystemRunning;
// The number of controls with a chain (for tests and diagnostics).
int MessageHandlerCount();

// Frees every per-line object of the list, first line first, then the list, and empties Strings.
template <typename T>
void FreeAndNilTStringsAndObjects(std::unique_ptr<T>& Strings);

namespace detail {
void FreeLineObjectsForwards(rtl::TStrings* List);
}

template <typename T>
void FreeAndNilTStringsAndObjects(std::unique_ptr<T>& Strings) {
    static_assert(std::is_base_of_v<rtl::TStrings, T>);
    if (!Strings) return;
    detail::FreeLineObjectsForwards(Strings.get());
    Strings.reset();
}

// --- Message boxes with named icons and buttons ---------------------------------------------------

enum TShow508MessageIcon { smiNone, smiInfo, smiWarning, smiError, smiQuestion };
enum TShow508MessageButton {
    smbOK, smbOKCancel, smbAbortRetryCancel, smbYesNoCancel, smbYesNo, smbRetryCancel
};
// The second member keeps the spelling callers use.
enum TShow508MessageResult { smrOK, srmCancel, smrAbort, smrRetry, smrIgnore, smrYes, smrNo };

// A modal, topmost message box with the icon and buttons named; an empty Caption is the
// application's title. smbAbortRetryCancel shows Abort, Retry and Ignore.
TShow508MessageResult ShowMsg(const std::string& Msg, const std::string& Caption,
                              TShow508MessageIcon Icon, TShow508MessageButton Buttons);
// The same with the caption made from the application's title and the icon: " Information",
// " Warning", " Error" or " Inquiry" (the title alone for smiNone).
TShow508MessageResult ShowMsg(const std::string& Msg, TShow508MessageIcon Icon,
                              TShow508MessageButton Buttons);

}  // namespace zelt
