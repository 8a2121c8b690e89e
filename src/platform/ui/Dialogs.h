// Message boxes and modal windows, and the handlers through which tests answer them: while a
// handler is installed, ShowModal, MessageDlg and Application->MessageBox call it instead of
// waiting for the user.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Forms.h"

namespace ui {

class TPopupMenu;
class TMenuItem;
class TOpenDialog;
class TColorDialog;
class TFontDialog;
class TPrintDialog;

// Flags of a message box (a 16-bit value and MB_TOPMOST), and the answers, as on the platform.
inline constexpr UINT MB_OK = 0x0000;
inline constexpr UINT MB_OKCANCEL = 0x0001;
inline constexpr UINT MB_ABORTRETRYIGNORE = 0x0002;
inline constexpr UINT MB_YESNOCANCEL = 0x0003;
inline constexpr UINT MB_YESNO = 0x0004;
inline constexpr UINT MB_RETRYCANCEL = 0x0005;
inline constexpr UINT MB_ICONERROR = 0x0010;
inline constexpr UINT MB_ICONHAND = 0x0010;
inline constexpr UINT MB_ICONSTOP = 0x0010;
inline constexpr UINT MB_ICONQUESTION = 0x0020;
inline constexpr UINT MB_ICONWARNING = 0x0030;
inline constexpr UINT MB_ICONEXCLAMATION = 0x0030;
inline constexpr UINT MB_ICONINFORMATION = 0x0040;
inline constexpr UINT MB_ICONASTERISK = 0x0040;
inline constexpr UINT MB_DEFBUTTON1 = 0x0000;
inline constexpr UINT MB_DEFBUTTON2 = 0x0100;
inline constexpr UINT MB_DEFBUTTON3 = 0x0200;
inline constexpr UINT MB_APPLMODAL = 0x0000;
inline constexpr UINT MB_SYSTEMMODAL = 0x1000;
inline constexpr UINT MB_TASKMODAL = 0x2000;
inline constexpr UINT MB_TOPMOST = 0x40000;

inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum TMsgDlgBtn : unsigned {
    mbYes = 1, mbNo = 2, mbOK = 4, mbCancel = 8, mbAbort = 16, mbRetry = 32, mbIgnore = 64,
    mbAll = 128, mbNoToAll = 256, mbYesToAll = 512, mbHelp = 1024, mbClose = 2048
};
using TMsgDlgButtons = unsigned;
inline constexpr TMsgDlgButtons mbYesNo = mbYes | mbNo;
inline constexpr TMsgDlgButtons mbYesNoCancel = mbYes | mbNo | mbCancel;
inline constexpr TMsgDlgButtons mbOKCancel = mbOK | mbCancel;
inline constexpr TMsgDlgButtons mbAbortRetryIgnore = mbAbort | mbRetry | mbIgnore;

// A message box as a handler sees it. Buttons are the answers it offers (mrOk ...), in the order
// shown; the answer equals the platform's button identifier (mrYes = IDYES).
// The width a message box on screen keeps at least, so that its title bar shows the caption whole.
int MessageBoxTitleWidth(const std::string& Caption);

struct TMessageBoxRequest {
    std::string Caption;
    std::string Text;
    TMsgDlgType Type = mtCustom;   // the icon: warning, error, information, question, none
    std::vector<TModalResult> Buttons;
    TModalResult DefaultButton = mrNone;
    TModalResult CancelButton = mrNone;  // what Escape answers; mrNone when Escape does nothing
    UINT Flags = 0;                       // the flags as given to a message box, else 0
    int HelpContext = 0;
    bool Topmost = false;
    std::string ButtonCaption(TModalResult Button) const;
};

using TModalHandler = std::function<TModalResult(TCustomForm& Form)>;
using TMessageBoxHandler = std::function<TModalResult(const TMessageBoxRequest& Request)>;
using TPopupMenuHandler = std::function<TMenuItem*(TPopupMenu& Menu, int X, int Y)>;
// Answers an open dialog as the user would: sets its FileName and returns true for OK.
using TOpenDialogHandler = std::function<bool(TOpenDialog& Dialog)>;
// Answer a colour or font dialog as the user would: set its Color or Font and return true for OK.
using TColorDialogHandler = std::function<bool(TColorDialog& Dialog)>;
using TFontDialogHandler = std::function<bool(TFontDialog& Dialog)>;

// Each answers the handler it replaces; an empty function removes it.
TModalHandler SetModalHandler(TModalHandler Handler);
TMessageBoxHandler SetMessageBoxHandler(TMessageBoxHandler Handler);
// A popup menu asks it which item the user chose (nullptr: none) instead of showing itself.
TPopupMenuHandler SetPopupMenuHandler(TPopupMenuHandler Handler);
TOpenDialogHandler SetOpenDialogHandler(TOpenDialogHandler Handler);
TColorDialogHandler SetColorDialogHandler(TColorDialogHandler Handler);
TFontDialogHandler SetFontDialogHandler(TFontDialogHandler Handler);
// The last resort while no handler of its kind is installed; the UI test main installs one
// that fails the test, naming the window's caption and text.
struct TUnattendedHandlers {
    TModalHandler Modal;
    TMessageBoxHandler MessageBox;
    TPopupMenuHandler PopupMenu;
    TOpenDialogHandler OpenDialog;
    TColorDialogHandler ColorDialog;
    TFontDialogHandler FontDialog;
    std::function<bool(TPrintDialog& Dialog)> PrintDialog;  // the print dialog's own handler first
};
void SetUnattendedHandlers(TUnattendedHandlers Handlers);
const TUnattendedHandlers& UnattendedHandlers();

// Installs a handler for a scope and puts the earlier one back at its end.
template <typename THandler, THandler (*Install)(THandler)>
class THandlerScope {
public:
    explicit THandlerScope(THandler Handler) : FPrevious(Install(std::move(Handler))) {}
    ~THandlerScope() { Install(std::move(FPrevious)); }
    THandlerScope(const THandlerScope&) = delete;
    THandlerScope& operator=(const THandlerScope&) = delete;

private:
    THandler FPrevious;
};
using TModalHandlerScope = THandlerScope<TModalHandler, SetModalHandler>;
using TMessageBoxHandlerScope = THandlerScope<TMessageBoxHandler, SetMessageBoxHandler>;
using TOpenDialogHandlerScope = THandlerScope<TOpenDialogHandler, SetOpenDialogHandler>;
using TColorDialogHandlerScope = THandlerScope<TColorDialogHandler, SetColorDialogHandler>;
using TFontDialogHandlerScope = THandlerScope<TFontDialogHandler, SetFontDialogHandler>;

// The class library's file-open dialog. Filter holds description|pattern pairs
// ("Exe file (*.exe)|*.exe"; patterns of one pair separated by ";").
enum TOpenOption : unsigned { ofPathMustExist = 1, ofFileMustExist = 2 };
using TOpenOptions = unsigned;

class TOpenDialog : public TComponent {
public:
    explicit TOpenDialog(TComponent* AOwner = nullptr) : TComponent(AOwner) {}
    const std::string& Title() const { return FTitle; }
    void SetTitle(const std::string& Value) { FTitle = Value; }
    const std::string& Filter() const { return FFilter; }
    void SetFilter(const std::string& Value) { FFilter = Value; }
    const std::string& InitialDir() const { return FInitialDir; }
    void SetInitialDir(const std::string& Value) { FInitialDir = Value; }
    const std::string& FileName() const { return FFileName; }
    void SetFileName(const std::string& Value) { FFileName = Value; }
    TOpenOptions Options() const { return FOptions; }
    void SetOptions(TOpenOptions Value) { FOptions = Value; }
    // The filter as (description, patterns) pairs.
    std::vector<std::pair<std::string, std::vector<std::string>>> FilterPairs() const;
    // Shows the dialog (or asks the handler); true when the user chose a file with OK, which is
    // then in FileName. Cancel leaves FileName as it was.
    bool Execute();

protected:
    bool Run(bool Save);

private:
    std::string FTitle;
    std::string FFilter;
    std::string FInitialDir;
    std::string FFileName;
    TOpenOptions FOptions = ofFileMustExist;
};

// The class library's file-save dialog: a new or existing file in an existing folder. It asks
// nothing about replacing a file: its callers ask in their own words. Handlers see it as the open
// dialog it extends.
class TSaveDialog : public TOpenDialog {
public:
    explicit TSaveDialog(TComponent* AOwner = nullptr) : TOpenDialog(AOwner) { SetOptions(ofPathMustExist); }
    bool Execute() { return Run(true); }
};

// The class library's colour dialog: opens on Color and holds the choice after OK.
class TColorDialog : public TComponent {
public:
    explicit TColorDialog(TComponent* AOwner = nullptr) : TComponent(AOwner) {}
    TColor Color() const { return FColor; }
    void SetColor(TColor Value) { FColor = Value; }
    // Shows the dialog (or asks the handler); true when the user chose with OK. Cancel leaves
    // Color as it was.
    bool Execute();

private:
    TColor FColor = clBlack;
};

// The class library's font dialog: opens on Font (name, size, style and colour) and holds the
// choice after OK.
class TFontDialog : public TComponent {
public:
    explicit TFontDialog(TComponent* AOwner = nullptr);
    ~TFontDialog() override;
    TFont* Font() const { return FFont.get(); }
    // Shows the dialog (or asks the handler); true when the user chose with OK. Cancel leaves
    // Font as it was.
    bool Execute();

private:
    std::unique_ptr<TFont> FFont;
};

// The one way every message box is shown: to the handler when one is installed, else on screen.
TModalResult ShowMessageBox(const TMessageBoxRequest& Request);
// The box for message-box flags (MB_YESNO + MB_ICONQUESTION + MB_DEFBUTTON2 ...), answering the
// button identifier. Escape answers Cancel where the box has one, OK in a box with OK alone.
TMessageBoxRequest MessageBoxRequest(const std::string& Text, const std::string& Caption,
                                     UINT Flags);
int MessageBox(const std::string& Text, const std::string& Caption, UINT Flags);

// The class library's message dialog: the caption names the type ("Warning", "Error",
// "Information", "Confirm"; the application title for mtCustom).
TModalResult MessageDlg(const std::string& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons,
                        int HelpCtx = 0);
void ShowMessage(const std::string& Msg);
// The system's default beep, sounded before a warning; a test puts a handler in its place
// (an empty function puts the sound back) and is answered the earlier one.
void SystemBeep();
std::function<void()> SetBeepHandler(std::function<void()> Handler);

// The visible text of a form (caption, then the captions and texts of its visible controls in
// creation order), for handlers and failure messages.
std::string FormText(const TCustomForm& Form);

}  // namespace ui
