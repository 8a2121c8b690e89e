// The control model: TControl and TWinControl with parents, bounds, alignment, anchors, margins,
// constraints, fonts, colours, focus, messages and the input events; TGraphicControl and
// TCustomControl for controls that paint themselves.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/Exceptions.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Types.h"

class QWidget;

namespace ui {

class TControl;
class TWinControl;
class TCustomForm;
class TPopupMenu;
struct TLayerAccess;

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };

enum TAnchorKind : unsigned { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };
using TAnchors = unsigned;

// Space around a control aligned with margins (Margins), or inside a container (Padding).
class TMargins : public rtl::TPersistent {
public:
    explicit TMargins(int Default = 3) : FLeft(Default), FTop(Default), FRight(Default), FBottom(Default) {}
    void Assign(const rtl::TPersistent* Source) override;
    int Left() const { return FLeft; }
    int Top() const { return FTop; }
    int Right() const { return FRight; }
    int Bottom() const { return FBottom; }
    void SetLeft(int Value) { SetBounds(Value, FTop, FRight, FBottom); }
    void SetTop(int Value) { SetBounds(FLeft, Value, FRight, FBottom); }
    void SetRight(int Value) { SetBounds(FLeft, FTop, Value, FBottom); }
    void SetBottom(int Value) { SetBounds(FLeft, FTop, FRight, Value); }
    void SetBounds(int ALeft, int ATop, int ARight, int ABottom);
    TNotifyEvent OnChange;

private:
    int FLeft, FTop, FRight, FBottom;
};

using TPadding = TMargins;

// Limits of a control's size; 0 is no limit.
class TSizeConstraints : public rtl::TPersistent {
public:
    void Assign(const rtl::TPersistent* Source) override;
    int MinWidth() const { return FMinWidth; }
    int MinHeight() const { return FMinHeight; }
    int MaxWidth() const { return FMaxWidth; }
    int MaxHeight() const { return FMaxHeight; }
    void SetMinWidth(int Value);
    void SetMinHeight(int Value);
    void SetMaxWidth(int Value);
    void SetMaxHeight(int Value);
    TNotifyEvent OnChange;

private:
    void Changed() { if (OnChange) OnChange(this); }
    int FMinWidth = 0, FMinHeight = 0, FMaxWidth = 0, FMaxHeight = 0;
};

using TKeyEvent = std::function<void(TObject* Sender, Word& Key, TShiftState Shift)>;
using TKeyPressEvent = std::function<void(TObject* Sender, char32_t& Key)>;
using TMouseEvent =
    std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
// Before a control's popup menu opens: MousePos in client coordinates; Handled stops the menu.
using TContextPopupEvent = std::function<void(TObject* Sender, const TPoint& MousePos, bool& Handled)>;
using TAlignPositionEvent = std::function<void(TWinControl* Sender, TControl* Control, int& NewLeft,
                                               int& NewTop, int& NewWidth, int& NewHeight,
                                               TRect& AlignRect)>;

enum TControlStyleFlag : unsigned {
    csAcceptsControls = 1,
    csCaptureMouse = 2,
    csClickEvents = 4,
    csDoubleClicks = 8,
    csOpaque = 16,
};
using TControlStyle = unsigned;

// Which keys a control handles itself, so that the form does not use them for moving the focus,
// the default button or the cancel button.
enum TDialogCode : unsigned {
    dlgcWantArrows = 1,
    dlgcWantTab = 2,
    dlgcWantAllKeys = 4,  // Enter and Escape
    dlgcWantReturn = 8,   // Enter alone: a multi-line edit, where Escape still closes the dialog
    // Enter and Escape that it does not want reach its key-down before the form's default and
    // cancel buttons, which take what the key-down leaves: what was typed is looked up first
    dlgcKeyDownFirst = 0x10,
    dlgcWantChars = 0x80,
};

// Which of the text properties a control class publishes, for code that reads them by name.
enum TPublishedText : unsigned { ptCaption = 1, ptText = 2 };

class TControl : public TComponent {
public:
    explicit TControl(TComponent* AOwner);
    ~TControl() override;
    void BeforeDestruction() override;
    void Loaded() override;

    // --- parent and geometry ---
    TWinControl* Parent() const { return FParent; }
    virtual void SetParent(TWinControl* AParent);
    int Left() const { return FLeft; }
    int Top() const { return FTop; }
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    void SetLeft(int Value) { SetBounds(Value, FTop, FWidth, FHeight); }
    void SetTop(int Value) { SetBounds(FLeft, Value, FWidth, FHeight); }
    void SetWidth(int Value) { SetBounds(FLeft, FTop, Value, FHeight); }
    void SetHeight(int Value) { SetBounds(FLeft, FTop, FWidth, Value); }
    TRect BoundsRect() const { return Bounds(FLeft, FTop, FWidth, FHeight); }
    void SetBoundsRect(const TRect& R) { SetBounds(R.Left, R.Top, R.Width(), R.Height()); }
    // Sets all four at once; constraints apply and the parent lays out once.
    virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
    virtual int ClientWidth() const { return ClientRect().Width(); }
    virtual int ClientHeight() const { return ClientRect().Height(); }
    void SetClientWidth(int Value);
    void SetClientHeight(int Value);
    void SetClientSize(int AWidth, int AHeight);
    virtual TRect ClientRect() const { return Rect(0, 0, FWidth, FHeight); }
    TPoint ClientOrigin() const;  // the client area's top left on the screen
    TPoint ClientToScreen(const TPoint& P) const;
    TPoint ScreenToClient(const TPoint& P) const;
    TPoint ClientToParent(const TPoint& P, const TWinControl* AParent = nullptr) const;

    TAlign Align() const { return FAlign; }
    void SetAlign(TAlign Value);
    TAnchors Anchors() const { return FAnchors; }
    void SetAnchors(TAnchors Value);
    bool AlignWithMargins() const { return FAlignWithMargins; }
    void SetAlignWithMargins(bool Value);
    TMargins* Margins() const { return FMargins.get(); }
    TSizeConstraints* Constraints() const { return FConstraints.get(); }
    bool AutoSize() const { return FAutoSize; }
    virtual void SetAutoSize(bool Value);

    // --- state ---
    bool Visible() const { return FVisible; }
    virtual void SetVisible(bool Value);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    // Visible, and every parent up to the top visible too.
    virtual bool IsShowing() const;
    bool Enabled() const { return FEnabled; }
    virtual void SetEnabled(bool Value);
    TFont* Font() const { return FFont.get(); }
    void SetFont(const TFont* Value) { FFont->Assign(Value); }
    bool ParentFont() const { return FParentFont; }
    void SetParentFont(bool Value);
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    bool ParentColor() const { return FParentColor; }
    void SetParentColor(bool Value);
    const std::string& Hint() const { return FHint; }
    void SetHint(const std::string& Value);
    bool ShowHint() const { return FShowHint; }
    void SetShowHint(bool Value);
    bool ParentShowHint() const { return FParentShowHint; }
    void SetParentShowHint(bool Value);
    int HelpContext() const { return FHelpContext; }
    void SetHelpContext(int Value) { FHelpContext = Value; }
    const std::string& HelpKeyword() const { return FHelpKeyword; }
    void SetHelpKeyword(const std::string& Value) { FHelpKeyword = Value; }
    TCursor Cursor() const { return FCursor; }
    void SetCursor(TCursor Value);
    // The mouse passes through to what lies beneath, as through a disabled pop-up window while
    // the control beneath holds the capture.
    bool MouseThrough() const { return FMouseThrough; }
    void SetMouseThrough(bool Value);
    TPopupMenu* PopupMenu() const { return FPopupMenu; }
    void SetPopupMenu(TPopupMenu* Value);
    TControlStyle ControlStyle() const { return FControlStyle; }
    void SetControlStyle(TControlStyle Value) { FControlStyle = Value; }

    // Caption and Text are the same window text, as on the platform.
    const std::string& Caption() const { return FText; }
    void SetCaption(const std::string& Value) { SetText(Value); }
    virtual std::string Text() const { return FText; }
    virtual void SetText(const std::string& Value);
    // The published text properties by name ("Caption", "Text", "Hint", "Name"); false when the
    // class has no such property.
    bool GetTextProperty(const std::string& PropName, std::string& Value) const;
    bool SetTextProperty(const std::string& PropName, const std::string& Value);
    virtual unsigned PublishedText() const { return ptCaption; }

    virtual void BringToFront();
    virtual void SendToBack();
    virtual void Invalidate();
    virtual void Repaint();
    virtual void Update();
    void Refresh() { Repaint(); }

    // --- messages ---
    LRESULT Perform(UINT Msg, WPARAM WParam, LPARAM LParam);
    // Replaceable: Perform and every delivered message go through it; it starts as WndProc.
    TMessageHandler WindowProc;
    virtual void WndProc(TMessage& Message);
    // Handlers by message number, tried before the class's own handling.
    void SetMessageHandler(UINT Msg, TMessageHandler Handler);
    // What the class does with a message no handler took.
    virtual void DefaultHandler(TMessage& Message);

    // Fires OnClick (a button's click also does what the button is for).
    virtual void Click();

    // --- events ---
    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TMouseMoveEvent OnMouseMove;
    TNotifyEvent OnResize;
    TContextPopupEvent OnContextPopup;

    // The widget showing the control, when made (layer and platform units only).
    QWidget* View() const { return FView; }
    bool IsLoading() const;

protected:
    friend struct TLayerAccess;
    friend class TWinControl;

    virtual void DblClick();
    // The control's own answer to its accelerator key (Alt+letter); true when it acted.
    virtual bool DoDialogChar(char32_t Key);
    // The control's own answer to Enter, Escape and the other keys the focused control left to
    // the form; true when it acted.
    virtual bool DoDialogKey(Word Key, TShiftState Shift);
    virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void MouseMove(TShiftState Shift, int X, int Y);
    virtual void Resize();
    // Change notices, after the state changed.
    virtual void TextChanged();
    virtual void FontChanged();
    virtual void ColorChanged();
    virtual void EnabledChanged();
    virtual void VisibleChanged();
    virtual void ParentFontChanged();
    virtual void ParentColorChanged();
    // Adjusts width and height to the content when AutoSize is on.
    virtual bool CanAutoSize(int& NewWidth, int& NewHeight);
    void AdjustSize();
    void ConstrainSize(int& AWidth, int& AHeight) const;

    // The widget: made on first need, then kept in step with the state.
    virtual QWidget* CreateView(QWidget* ParentWidget);
    virtual void InitView();
    void EnsureView();
    virtual void DestroyView();
    virtual void UpdateViewGeometry();
    void UpdateViewFont();
    void UpdateViewColors();
    void UpdateViewHint();
    virtual void ApplyViewFont();
    virtual void ApplyViewColors();
    bool InDestruction() const;

    // Asks the parent to lay out again; descendants may add to it.
    virtual void RequestAlign();
    void UpdateAnchorRules();
    void SetBoundsFromLayout(int ALeft, int ATop, int AWidth, int AHeight);

    int FLeft = 0, FTop = 0, FWidth = 0, FHeight = 0;
    std::string FText;
    QWidget* FView = nullptr;
    TControlStyle FControlStyle = csClickEvents | csCaptureMouse | csDoubleClicks;
    bool FClicked = false;  // a press inside, not yet released
    bool FVisible = true;
    bool FEnabled = true;
    bool FDestroying = false;

private:
    friend class TCustomForm;
    friend class TScrollingWinControl;
    void DoBoundsChanged(bool Moved, bool Resized);
    void FontChangedInternal();

    TWinControl* FParent = nullptr;
    TAlign FAlign = alNone;
    TAnchors FAnchors = akLeft | akTop;
    bool FAlignWithMargins = false;
    std::unique_ptr<TMargins> FMargins;
    std::unique_ptr<TSizeConstraints> FConstraints;
    bool FAutoSize = false;
    std::unique_ptr<TFont> FFont;
    bool FParentFont = true;
    bool FUpdatingFont = false;
    TColor FColor = clWindow;
    bool FParentColor = true;
    std::string FHint;
    bool FShowHint = false;
    bool FParentShowHint = true;
    int FHelpContext = 0;
    std::string FHelpKeyword;
    TCursor FCursor = crDefault;
    bool FMouseThrough = false;
    TPopupMenu* FPopupMenu = nullptr;
    std::map<UINT, TMessageHandler> FMessageHandlers;
    bool FSettingBoundsFromLayout = false;
    // Anchor rules: the bounds and the parent's client size they were taken at.
    TRect FAnchorOrigin;
    TSize FAnchorParentSize;
    bool FAnchorRulesValid = false;

protected:
    void Notification(TComponent* AComponent, rtl::TOperation Operation) override;
};

class TWinControl : public TControl {
public:
    explicit TWinControl(TComponent* AOwner);
    ~TWinControl() override;

    // --- children ---
    int ControlCount() const { return static_cast<int>(FControls.size()); }
    TControl* Controls(int Index) const;
    void InsertControl(TControl* AControl);
    void RemoveControl(TControl* AControl);
    bool ContainsControl(const TControl* Control) const;
    TControl* FindChildControl(const std::string& ControlName) const;

    // --- layout ---
    void DisableAlign();
    void EnableAlign();
    bool AlignDisabled() const { return FAlignLevel > 0; }
    void Realign();
    TPadding* Padding() const { return FPadding.get(); }
    // The client area less padding (and what the class keeps for itself: borders, captions).
    virtual void AdjustClientRect(TRect& Rect) const;
    TAlignPositionEvent OnAlignPosition;

    // --- handle ---
    HWND Handle();
    bool HandleAllocated() const { return FHandle != 0; }
    void HandleNeeded();
    void DestroyHandle();

    // --- focus ---
    bool TabStop() const { return FTabStop; }
    void SetTabStop(bool Value);
    int TabOrder() const;
    void SetTabOrder(int Value);
    // Windowed children in tab order.
    void GetTabOrderList(std::vector<TWinControl*>& List) const;
    virtual bool CanFocus() const;
    // Raises EInvalidOperation when the control cannot take the focus.
    virtual void SetFocus();
    bool Focused() const;
    // The next control in tab order after CurControl among the descendants (wrapping round).
    TWinControl* FindNextControl(TWinControl* CurControl, bool GoForward, bool CheckTabStop,
                                 bool CheckParent) const;
    void SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop);
    virtual unsigned DialogCode() const { return 0; }

    void Invalidate() override;
    void Repaint() override;
    void Update() override;
    bool IsShowing() const override;

    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    TKeyEvent OnKeyDown;
    TKeyPressEvent OnKeyPress;
    TKeyEvent OnKeyUp;

protected:
    friend struct TLayerAccess;
    friend class TControl;
    friend class TCustomForm;

    virtual void AlignControls(TControl* AControl, TRect& Rect);
    virtual void CustomAlignPosition(TControl* Control, int& NewLeft, int& NewTop, int& NewWidth,
                                     int& NewHeight, TRect& AlignRect);
    void AlignControl(TControl* AControl);
    virtual void DoEnter();
    virtual void DoExit();
    // Key handling; a handler that sets Key to 0 consumes it. Answers whether it was consumed.
    virtual bool DoKeyDown(Word& Key, TShiftState Shift);
    virtual bool DoKeyPress(char32_t& Key);
    virtual bool DoKeyUp(Word& Key, TShiftState Shift);
    virtual void KeyDown(Word& Key, TShiftState Shift);
    virtual void KeyPress(char32_t& Key);
    virtual void KeyUp(Word& Key, TShiftState Shift);
    // Alt+letter (or a letter alone where the focus takes no text): answers whether a control
    // with that accelerator acted.
    virtual bool DialogChar(char32_t Key);
    virtual bool HandleDialogKey(Word Key, TShiftState Shift);

    QWidget* CreateView(QWidget* ParentWidget) override;
    void InitView() override;
    void DestroyView() override;
    // Whether a child gets its widget when this control's widget is made or the child comes in;
    // a child left without one gets it on first need.
    virtual bool ChildViewWanted(const TControl* /*Child*/) const { return true; }
    // Told when a child's widget has been made.
    virtual void ChildViewMade(TControl* /*Child*/) {}
    // Made for the handle after the widget, and undone before it goes.
    virtual void CreateWnd() {}
    virtual void DestroyWnd() {}
    // The widget that holds the children's widgets (a form's client area, for one).
    virtual QWidget* ContainerView() const { return FView; }
    // Where the client area's origin lies inside the control's own widget.
    virtual TPoint ClientOffsetInView() const { return {0, 0}; }
    void ParentFontChanged() override;
    void ParentColorChanged() override;
    void FontChanged() override;
    void ColorChanged() override;
    void VisibleChanged() override;
    void EnabledChanged() override;
    void Resize() override;

    HWND FHandle = 0;

private:
    void ApplyAnchors(TControl* Control, const TRect& ClientArea);

    std::deque<TControl*> FControls;      // in z-order, the last on top
    std::deque<TWinControl*> FTabList;    // windowed children in tab order
    std::unique_ptr<TPadding> FPadding;
    bool FTabStop = false;
    int FAlignLevel = 0;
    bool FAlignPending = false;
    bool FAligning = false;
    bool FCreatingHandle = false;
};

// A control without a window of its own (label, bevel, image): it paints on its parent's area
// and never takes the focus.
class TGraphicControl : public TControl {
public:
    explicit TGraphicControl(TComponent* AOwner);
    ~TGraphicControl() override;
    TCanvas* Canvas() const { return FCanvas.get(); }
    TNotifyEvent OnPaint;

protected:
    friend struct TLayerAccess;
    QWidget* CreateView(QWidget* ParentWidget) override;
    virtual void Paint();

    std::unique_ptr<TCanvas> FCanvas;
};

// A windowed control that paints itself on its canvas.
class TCustomControl : public TWinControl {
public:
    explicit TCustomControl(TComponent* AOwner);
    ~TCustomControl() override;
    TCanvas* Canvas() const { return FCanvas.get(); }
    TNotifyEvent OnPaint;

protected:
    friend struct TLayerAccess;
    QWidget* CreateView(QWidget* ParentWidget) override;
    virtual void Paint();

    std::unique_ptr<TCanvas> FCanvas;
};

// The form a control sits on (the outermost one for embedded forms), or nullptr.
TCustomForm* GetParentForm(const TControl* Control);
// Like GetParentForm, raising EInvalidOperation when there is none.
TCustomForm* ValidParentForm(const TControl* Control);

// The owned component of that name and class, searching Owner's components and, through frames
// and other owners, theirs; nullptr when there is none.
TComponent* FindOwnedComponent(const TComponent* Owner, const std::string& Name);
template <typename T>
T* FindNamed(const TComponent* Owner, const std::string& Name) {
    return dynamic_cast<T*>(FindOwnedComponent(Owner, Name));
}

// Frees a component while it is whole: its BeforeDestruction runs (a form's OnDestroy) before
// the destructors; the owner lets go of it.
void FreeComponent(TComponent* Component);
template <typename T>
void FreeAndNil(T*& Component) {
    TComponent* c = Component;
    Component = nullptr;
    FreeComponent(c);
}

// Creates a control owned by Owner on Parent, with its name and bounds: how forms built in code
// place their controls.
template <typename T, typename... Args>
T* Place(rtl::TComponent* Owner, TWinControl* Parent, const char* Name, int Left, int Top, int Width,
         int Height, Args&&... args) {
    T* control = rtl::Create<T>(Owner, std::forward<Args>(args)...);
    control->SetName(Name);
    control->SetParent(Parent);
    control->SetBounds(Left, Top, Width, Height);
    return control;
}

}  // namespace ui
