// Forms and frames, the scrolling container, and the two globals: Application (the program's
// message loop, exception handling, main form) and Screen (forms, focus, cursor, metrics).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Controls.h"

namespace ui {

class TMainMenu;
class TButton;

using TModalResult = int;
inline constexpr TModalResult mrNone = 0;
inline constexpr TModalResult mrOk = 1;
inline constexpr TModalResult mrCancel = 2;
inline constexpr TModalResult mrAbort = 3;
inline constexpr TModalResult mrRetry = 4;
inline constexpr TModalResult mrIgnore = 5;
inline constexpr TModalResult mrYes = 6;
inline constexpr TModalResult mrNo = 7;
inline constexpr TModalResult mrAll = 8;
inline constexpr TModalResult mrNoToAll = 9;
inline constexpr TModalResult mrYesToAll = 10;
inline constexpr TModalResult mrClose = 11;

enum TCloseAction { caNone, caHide, caFree, caMinimize };
enum TBorderIcon : unsigned { biSystemMenu = 1, biMinimize = 2, biMaximize = 4, biHelp = 8 };
using TBorderIcons = unsigned;
enum TFormStyle { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop };
enum TPosition {
    poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter, poDesktopCenter,
    poMainFormCenter, poOwnerFormCenter
};
enum TWindowState { wsNormal, wsMinimized, wsMaximized };

using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;

// Metrics of the platform the forms were laid out for (caption, menu, borders, scroll bars).
inline constexpr int SM_CXSCREEN = 0;
inline constexpr int SM_CYSCREEN = 1;
inline constexpr int SM_CXVSCROLL = 2;
inline constexpr int SM_CYHSCROLL = 3;
inline constexpr int SM_CYCAPTION = 4;
inline constexpr int SM_CXBORDER = 5;
inline constexpr int SM_CYBORDER = 6;
inline constexpr int SM_CXDLGFRAME = 7;
inline constexpr int SM_CYDLGFRAME = 8;
inline constexpr int SM_CYMENU = 15;
inline constexpr int SM_CXFRAME = 32;
inline constexpr int SM_CYFRAME = 33;
inline constexpr int SM_CYSMCAPTION = 51;
int GetSystemMetrics(int Index);

enum TScrollBarKind { sbHorizontal, sbVertical };
class TScrollingWinControl;

// One scroll bar of a scrolling control: Range is the extent of the content, Position the part
// scrolled out of view.
class TControlScrollBar : public rtl::TPersistent {
public:
    TControlScrollBar(TScrollingWinControl* AControl, TScrollBarKind AKind);
    TScrollBarKind Kind() const { return FKind; }
    int Range() const { return FRange; }
    void SetRange(int Value);
    int Position() const { return FPosition; }
    void SetPosition(int Value);
    int Increment() const { return FIncrement; }
    void SetIncrement(int Value) { FIncrement = Value > 0 ? Value : 1; }
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);
    // Shown now: visible, and the range beyond the client size.
    bool IsScrollBarVisible() const;
    int ScrollPos() const { return IsScrollBarVisible() ? FPosition : 0; }

private:
    friend class TScrollingWinControl;
    TScrollingWinControl* FControl;
    TScrollBarKind FKind;
    int FRange = 0;
    int FPosition = 0;
    int FIncrement = 8;
    bool FVisible = true;
    int FCalcRange = 0;
};

// A container whose children may reach past its client area, scrolled by two scroll bars. As on
// the platform, scrolling moves the children: their Left and Top change by the scrolled amount.
class TScrollingWinControl : public TWinControl {
public:
    explicit TScrollingWinControl(TComponent* AOwner);
    ~TScrollingWinControl() override;
    TControlScrollBar* HorzScrollBar() const { return FHorzScrollBar.get(); }
    TControlScrollBar* VertScrollBar() const { return FVertScrollBar.get(); }
    bool AutoScroll() const { return FAutoScroll; }
    void SetAutoScroll(bool Value);
    void ScrollBy(int DeltaX, int DeltaY);
    void ScrollInView(TControl* AControl);
    TRect ClientRect() const override;
    // Off: every child has its widget. On: only the children in or near the client area have
    // theirs, the others get them as they scroll near or take the focus. For boxes of thousands
    // of controls built again often; the children stay whole controls either way.
    bool LazyChildViews() const { return FLazyChildViews; }
    void SetLazyChildViews(bool Value);

protected:
    friend class TControlScrollBar;
    friend struct TLayerAccess;
    void AlignControls(TControl* AControl, TRect& Rect) override;
    void UpdateScrollBars();
    QWidget* CreateView(QWidget* ParentWidget) override;
    void InitView() override;
    void Resize() override;
    // The widget area for the client and the scroll bars (a form's client area).
    virtual TRect ScrollArea() const { return Rect(0, 0, Width(), Height()); }

    // The outer widget is the class's own; the client widget inside it holds the children.
    void CreateScrollViews(QWidget* Outer);
    void LayoutScrollViews();
    QWidget* ContainerView() const override { return FClientView; }
    void DestroyView() override;
    void UpdateViewGeometry() override;
    bool ChildViewWanted(const TControl* Child) const override;
    void ChildViewMade(TControl* Child) override;
    QWidget* FClientView = nullptr;
    QWidget* FHorzBarView = nullptr;
    QWidget* FVertBarView = nullptr;

private:
    void CalcAutoRange();
    bool InSight(const TControl* Child) const;
    void MakeViewsInSight();
    std::unique_ptr<TControlScrollBar> FHorzScrollBar;
    std::unique_ptr<TControlScrollBar> FVertScrollBar;
    bool FAutoScroll = false;
    bool FUpdatingScrollBars = false;
    bool FLazyChildViews = false;
};

class TScrollBox : public TScrollingWinControl {
public:
    explicit TScrollBox(TComponent* AOwner);
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle Value);
    TRect ClientRect() const override;

protected:
    TRect ScrollArea() const override;
    QWidget* CreateView(QWidget* ParentWidget) override;

private:
    TBorderStyle FBorderStyle = bsSingle;
};

// A part of a form made as a unit of its own, placed on a form as a control. Its constructor
// builds its controls; Loaded runs once the form that holds it is complete.
class TCustomFrame : public TScrollingWinControl {
public:
    explicit TCustomFrame(TComponent* AOwner);
    void AfterConstruction() override;
};

class TFrame : public TCustomFrame {
public:
    using TCustomFrame::TCustomFrame;
};

class TCustomForm : public TScrollingWinControl {
public:
    explicit TCustomForm(TComponent* AOwner);
    ~TCustomForm() override;
    // Runs Loaded on the form and what it owns, then OnCreate: the second step of creation.
    void AfterConstruction() override;
    // Runs OnDestroy while the form is still whole.
    void BeforeDestruction() override;

    void Show();
    void Hide() { SetVisible(false); }
    // Asks OnCloseQuery, then runs OnClose with its action: hide (the default), free (later),
    // minimise or nothing. Closing the main form ends the program; closing a modal form sets
    // ModalResult to mrCancel.
    void Close();
    virtual bool CloseQuery();
    // Shows the form modally and answers ModalResult once a button or code has set it. Tests
    // answer through the modal handler (Dialogs.h) instead of a loop.
    virtual TModalResult ShowModal();
    TModalResult ModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult Value) { FModalResult = Value; }
    bool Modal() const { return FModal; }
    // Frees the form once the handler now running has returned.
    void Release();

    void SetVisible(bool Value) override;
    bool IsShowing() const override;
    bool Active() const { return FActive; }
    void SetFocus() override;
    bool CanFocus() const override;
    void SetParent(TWinControl* AParent) override;

    TWinControl* ActiveControl() const { return FActiveControl; }
    // Raises EInvalidOperation for a control of another form, or one that cannot take the focus.
    void SetActiveControl(TWinControl* Control);
    void FocusControl(TWinControl* Control);
    void SelectFirst();

    bool KeyPreview() const { return FKeyPreview; }
    void SetKeyPreview(bool Value) { FKeyPreview = Value; }
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle Value);
    TBorderIcons BorderIcons() const { return FBorderIcons; }
    void SetBorderIcons(TBorderIcons Value);
    TFormStyle FormStyle() const { return FFormStyle; }
    void SetFormStyle(TFormStyle Value);
    TPosition Position() const { return FPosition; }
    void SetPosition(TPosition Value) { FPosition = Value; }
    TWindowState WindowState() const { return FWindowState; }
    void SetWindowState(TWindowState Value);
    TMainMenu* Menu() const { return FMenu; }
    void SetMenu(TMainMenu* Value);
    TIcon* Icon() const { return FIcon.get(); }
    int PixelsPerInch() const { return FPixelsPerInch; }
    void SetPixelsPerInch(int Value) { FPixelsPerInch = Value; }
    bool Scaled() const { return FScaled; }
    void SetScaled(bool Value) { FScaled = Value; }
    TCanvas* Canvas() const { return FCanvas.get(); }
    const std::string& HelpFile() const { return FHelpFile; }
    void SetHelpFile(const std::string& Value) { FHelpFile = Value; }

    // Width and Height include the frame; these are the frame's parts.
    int BorderWidthX() const;
    int CaptionAndMenuHeight() const;

    TNotifyEvent OnCreate;
    TNotifyEvent OnShow;
    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;
    TNotifyEvent OnHide;
    TNotifyEvent OnDestroy;
    TNotifyEvent OnPaint;
    TCloseEvent OnClose;
    TCloseQueryEvent OnCloseQuery;

protected:
    friend struct TLayerAccess;
    friend class TScreen;
    friend class TApplication;
    friend class TControl;
    friend class TWinControl;

    virtual void DoCreate();
    virtual void DoDestroy();
    virtual void DoShow();
    virtual void DoHide();
    virtual void DoClose(TCloseAction& Action);
    virtual void Activate();
    virtual void Deactivate();
    virtual void Paint();
    void DefaultHandler(TMessage& Message) override;
    bool DialogChar(char32_t Key) override;
    bool HandleDialogKey(Word Key, TShiftState Shift) override;

    QWidget* CreateView(QWidget* ParentWidget) override;
    void InitView() override;
    void DestroyView() override;
    TRect ScrollArea() const override;
    void TextChanged() override;
    void UpdateWindowFlags();
    void UpdateViewGeometry() override;

public:
    // Layer: the menu bar follows the main menu's items.
    void UpdateMenuView();
    // Layer: a control of the form goes away, or stops being able to take the focus.
    void DefocusControl(TWinControl* Control, bool Removing);
    void ControlRemoved(TControl* Control);

private:
    void SetActive(bool Value);
    void ApplyPosition();
    void PlaceOnceFramed(unsigned Request, TPoint Wanted, int Tries);
    TModalResult RunModalLoop();
    void CloseModal();
    // Moves the focus (with OnExit and OnEnter along the parent chains).
    void SetFocusedControl(TWinControl* Control);

    TWinControl* FActiveControl = nullptr;
    TWinControl* FFocusedControl = nullptr;
    bool FKeyPreview = false;
    TBorderStyle FBorderStyle = bsSizeable;
    TBorderIcons FBorderIcons = biSystemMenu | biMinimize | biMaximize;
    TFormStyle FFormStyle = fsNormal;
    TPosition FPosition = poDefaultPosOnly;
    unsigned FPlaceRequest = 0;  // the latest move of the window, which a later check must not undo
    TWindowState FWindowState = wsNormal;
    TMainMenu* FMenu = nullptr;
    std::unique_ptr<TIcon> FIcon;
    std::unique_ptr<TCanvas> FCanvas;
    int FPixelsPerInch = 96;
    bool FScaled = true;
    std::string FHelpFile;
    TModalResult FModalResult = mrNone;
    bool FModal = false;
    bool FActive = false;
    bool FShowing = false;
    bool FReleasing = false;
    bool FCreated = false;
    bool FDestroyDone = false;
    bool FPlacingView = false;  // the window is being shown: its moves are not the user's
    bool FAboveOnTop = false;   // modal over a stay-on-top window: on top with it
    WPARAM FPendingSysCommand = 0;  // the user's state change, told once the window has its new size
    QWidget* FMenuBarView = nullptr;
};

class TForm : public TCustomForm {
public:
    using TCustomForm::TCustomForm;
};

using TMessageEvent = std::function<void(TMsg& Msg, bool& Handled)>;
using TExceptionEvent = std::function<void(TObject* Sender, const rtl::Exception& E)>;
using TIdleEvent = std::function<void(TObject* Sender, bool& Done)>;
using THintEvent = std::function<void(TObject* Sender)>;
// A hint about to show: the control under the mouse, the point (screen), the text and how long
// it stays up, which a handler may change.
struct THintInfo {
    TControl* HintControl = nullptr;
    TPoint CursorPos;
    std::string HintStr;
    // Milliseconds; 0 or below: the toolkit's own time for the text's length.
    int HideTimeout = 0;
};
// Runs before a hint shows; CanShow false keeps it hidden.
using TShowHintEvent = std::function<void(std::string& HintStr, bool& CanShow, THintInfo& HintInfo)>;
// A help request: answers whether it was handled; CallHelp says whether the help system should
// still be asked.
using THelpEvent = std::function<bool(Word Command, int Data, bool& CallHelp)>;

class TApplication : public TComponent {
public:
    explicit TApplication(TComponent* AOwner);
    ~TApplication() override;

    // Starts the widget toolkit with the program's arguments (kept for its lifetime).
    void Initialize(int& argc, char** argv);
    void Initialize();
    bool Initialized() const;
    // Frees the forms (the last created first) and ends the widget toolkit, while the program's
    // globals are still whole; the program block calls it after Run.
    void Finalize();

    // Creates a form owned by the application; the first one becomes the main form.
    template <typename T, typename... Args>
    T* CreateForm(T** Reference = nullptr, Args&&... args) {
        T* form = rtl::Create<T>(this, std::forward<Args>(args)...);
        if (Reference) *Reference = form;
        if (!FMainForm) FMainForm = form;
        return form;
    }
    TCustomForm* MainForm() const { return FMainForm; }
    // Shows the main form and runs the message loop until Terminate.
    void Run();
    void Terminate();
    bool Terminated() const { return FTerminated; }
    // Delivers everything pending: posted messages, input, paints, due timers and calls queued
    // by worker threads.
    void ProcessMessages();
    // Waits for the next message and handles it; OnIdle runs when the queue is empty.
    void HandleMessage();

    // Shows the exception now being handled, unless it is an EAbort: through OnException when
    // set, else in a message box. Call inside a catch block.
    void HandleException(TObject* Sender);
    void ShowException(const std::exception& E);
    // A message box owned by the active form; answers the button's identifier (IDOK ...).
    int MessageBox(const std::string& Text, const std::string& Caption, UINT Flags = 0);

    const std::string& Title() const { return FTitle; }
    void SetTitle(const std::string& Value);
    const std::string& HelpFile() const { return FHelpFile; }
    void SetHelpFile(const std::string& Value) { FHelpFile = Value; }
    // The program file's full path.
    std::string ExeName() const;
    bool Active() const { return FActive; }
    bool ShowHint() const { return FShowHint; }
    void SetShowHint(bool Value);
    int HintPause() const { return FHintPause; }
    void SetHintPause(int Value) { FHintPause = Value; }
    // How long a hint stays up, in milliseconds; 0: the toolkit's own time for the text.
    int HintHidePause() const { return FHintHidePause; }
    void SetHintHidePause(int Value) { FHintHidePause = Value; }
    // The hint the control would show at the point (screen), passed through OnShowHint; false
    // when there is none or the handler keeps it hidden. The mouse resting on a control comes
    // here before its hint shows.
    bool HintFor(TControl* Control, const TPoint& CursorPos, THintInfo& Info);
    int ModalLevel() const { return FModalLevel; }
    void BringToFront();

    TMessageEvent OnMessage;
    TIdleEvent OnIdle;
    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;
    TExceptionEvent OnException;
    // The application-wide help event, for help asked while no form takes it.
    THelpEvent OnHelp;
    TShowHintEvent OnShowHint;

    // Layer: a message leaving the queue passes OnMessage; answers whether it was handled there.
    bool FilterMessage(TMsg& Msg);

protected:
    friend struct TLayerAccess;
    friend class TCustomForm;
    void SetActive(bool Value);
    void Idle();
    void Notification(TComponent* AComponent, rtl::TOperation Operation) override;

private:
    TCustomForm* FMainForm = nullptr;
    bool FTerminated = false;
    bool FRunning = false;
    bool FActive = false;
    bool FShowHint = true;
    int FHintPause = 500;
    int FHintHidePause = 0;
    int FModalLevel = 0;
    std::string FTitle;
    std::string FHelpFile;
};

class TScreen : public TComponent {
public:
    explicit TScreen(TComponent* AOwner);
    ~TScreen() override;

    TCustomForm* ActiveForm() const { return FActiveForm; }
    TWinControl* ActiveControl() const { return FActiveControl; }
    TCursor Cursor() const { return FCursor; }
    // crHourGlass and the others show over the whole program until crDefault comes back.
    void SetCursor(TCursor Value);
    int FormCount() const { return static_cast<int>(FForms.size()); }
    // Forms, the active one first.
    TCustomForm* Forms(int Index) const;
    TRect WorkAreaRect() const;
    int WorkAreaWidth() const { return WorkAreaRect().Width(); }
    int WorkAreaHeight() const { return WorkAreaRect().Height(); }
    TRect DesktopRect() const;
    int Width() const;
    int Height() const;
    int PixelsPerInch() const { return FPixelsPerInch; }
    // For a screen configured at another density; fonts made later measure by it.
    void SetPixelsPerInch(int Value) { FPixelsPerInch = Value > 0 ? Value : 96; }
    // The installed font families, sorted.
    rtl::TStrings* Fonts();

    TNotifyEvent OnActiveControlChange;
    TNotifyEvent OnActiveFormChange;

protected:
    friend struct TLayerAccess;
    friend class TCustomForm;
    void AddForm(TCustomForm* Form);
    void RemoveForm(TCustomForm* Form);
    void SetActiveForm(TCustomForm* Form);
    void SetActiveControl(TWinControl* Control);

private:
    std::vector<TCustomForm*> FForms;
    TCustomForm* FActiveForm = nullptr;
    TWinControl* FActiveControl = nullptr;
    TCursor FCursor = crDefault;
    int FPixelsPerInch = 96;
    std::unique_ptr<rtl::TStringList> FFonts;
};

extern TApplication* Application;
extern TScreen* Screen;

}  // namespace ui
