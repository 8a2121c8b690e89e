/*
 * Gives controls their bounds, layout, inherited look, focus order and key handling, and ties each
 * to a Qt widget. The control holds the state; its widget is made on demand by EnsureView, parent
 * before child, and InitView copies the state into it, while later setters update both. A change
 * of bounds asks the parent to align, the parent places its children through SetBoundsFromLayout,
 * and a child that was resized lays out its own. Fonts and colours flow down the same tree as long
 * as a child follows its parent. A shared registry leads from widgets back to controls and must
 * lose a control's entries before that control goes.
 */
#include "platform/ui/Controls.h"

#include <QApplication>
#include <QDialog>
#include <QHash>
#include <QMenu>
#include <QPaintEvent>
#include <QPainter>
#include <QScopeGuard>
#include <QWidget>

#include <algorithm>
#include <cctype>

#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "platform/ui/QtBridge.h"

namespace ui {

// --- margins and constraints -------------------------------------------------------------------

void TMargins::Assign(const rtl::TPersistent* Source) {
    // Copies through SetBounds so that OnChange runs once for all four sides, and not at all when
    // they are equal. A source of another type is left to the base class.
    if (auto* other = dynamic_cast<const TMargins*>(Source)) {
        SetBounds(other->FLeft, other->FTop, other->FRight, other->FBottom);
        return;
    }
    TPersistent::Assign(Source);
}

void TMargins::SetBounds(int ALeft, int ATop, int ARight, int ABottom) {
    if (ALeft == FLeft && ATop == FTop && ARight == FRight && ABottom == FBottom) return;
    FLeft = ALeft;
    FTop = ATop;
    FRight = ARight;
    FBottom = ABottom;
    if (OnChange) OnChange(this);
}

void TSizeConstraints::Assign(const rtl::TPersistent* Source) {
    // The fields are copied directly, as the pair was already adjusted in the source, and Changed
    // runs once instead of once per limit.
    if (auto* other = dynamic_cast<const TSizeConstraints*>(Source)) {
        FMinWidth = other->FMinWidth;
        FMinHeight = other->FMinHeight;
        FMaxWidth = other->FMaxWidth;
        FMaxHeight = other->FMaxHeight;
        Changed();
        return;
    }
    TPersistent::Assign(Source);
}

// A maximum below the minimum is raised to it, and the other way round, as on the platform.
void TSizeConstraints::SetMinWidth(int Value) {
    if (Value == FMinWidth) return;
    FMinWidth = std::max(0, Value);
    // A maximum of 0 means no limit and is left alone. With a maximum of 80, setting the minimum
    // to 100 makes both 100.
    if (FMaxWidth > 0 && FMaxWidth < FMinWidth) FMaxWidth = FMinWidth;
    Changed();
}

void TSizeConstraints::SetMinHeight(int Value) {
    if (Value == FMinHeight) return;
    FMinHeight = std::max(0, Value);
    if (FMaxHeight > 0 && FMaxHeight < FMinHeight) FMaxHeight = FMinHeight;
    Changed();
}

void TSizeConstraints::SetMaxWidth(int Value) {
    if (Value == FMaxWidth) return;
    FMaxWidth = std::max(0, Value);
    // Here the new maximum wins: with a minimum of 100, a maximum of 60 brings the minimum down to
    // 60. Setting 0 lifts the limit and keeps the minimum.
    if (FMaxWidth > 0 && FMinWidth > FMaxWidth) FMinWidth = FMaxWidth;
    Changed();
}

void TSizeConstraints::SetMaxHeight(int Value) {
    if (Value == FMaxHeight) return;
    FMaxHeight = std::max(0, Value);
    if (FMaxHeight > 0 && FMinHeight > FMaxHeight) FMinHeight = FMaxHeight;
    Changed();
}

// --- widgets and controls ----------------------------------------------------------------------

namespace {

// Made once and never freed: the globals' destructors at exit still unregister their widgets.
QHash<const QObject*, TControl*>& Views() {
    static auto* views = new QHash<const QObject*, TControl*>;
    return *views;
}

// The same pairs by control, so that a control's views go without a scan of every view.
QMultiHash<const TControl*, const QObject*>& ViewsByControl() {
    // Must change together with Views: a pair left in only one of the two would lead a widget to
    // the wrong control or leave it registered after its control is gone.
    static auto* views = new QMultiHash<const TControl*, const QObject*>;
    return *views;
}

// The cast to unsigned char is needed because toupper is undefined for negative values, which
// bytes above 127 have where char is signed.
bool SameTextAscii(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The part before the bar is what the tool tip shows: "Save|Writes the file to disk" gives "Save",
// and a hint without a bar is used whole.
std::string ShortHint(const std::string& Hint) {
    auto bar = Hint.find('|');
    return bar == std::string::npos ? Hint : Hint.substr(0, bar);
}

Qt::CursorShape ToQCursor(TCursor Cursor) {
    // Several cursors share one Qt shape, so the mapping cannot be reversed; a value without a
    // case, crDefault among them, becomes the arrow.
    switch (Cursor) {
        case crNone: return Qt::BlankCursor;
        case crCross: return Qt::CrossCursor;
        case crIBeam: return Qt::IBeamCursor;
        case crSizeNESW: return Qt::SizeBDiagCursor;
        case crSizeNS: return Qt::SizeVerCursor;
        case crSizeNWSE: return Qt::SizeFDiagCursor;
        case crSizeWE: return Qt::SizeHorCursor;
        case crUpArrow: return Qt::UpArrowCursor;
        case crHourGlass: case crSQLWait: return Qt::WaitCursor;
        case crDrag: case crMultiDrag: return Qt::DragCopyCursor;
        case crNoDrop: case crNo: return Qt::ForbiddenCursor;
        case crHSplit: return Qt::SplitHCursor;
        case crVSplit: return Qt::SplitVCursor;
        case crAppStart: return Qt::BusyCursor;
        case crHelp: return Qt::WhatsThisCursor;
        case crHandPoint: return Qt::PointingHandCursor;
        case crSizeAll: return Qt::SizeAllCursor;
        default: return Qt::ArrowCursor;
    }
}

// The loop ends because a freed component leaves its owner's list, and it asks for the count anew
// each time, since freeing one may take others along.
void FreeOwnedComponents(TComponent* Owner) {
    // The last created goes first, each while it is whole.
    while (Owner->ComponentCount() > 0) FreeComponent(Owner->Components(Owner->ComponentCount() - 1));
}

}  // namespace

void RegisterView(QWidget* View, TControl* Control) {
    auto at = Views().find(View);
    if (at != Views().end()) {
        // Repeating a known pair must do nothing, as the multi-hash would store it a second time.
        if (at.value() == Control) return;
        // The widget passes to another control. Were the old reverse pair kept, UnregisterViewsOf
        // for the former control would later drop the new one's entry.
        ViewsByControl().remove(at.value(), View);
    }
    Views().insert(View, Control);
    ViewsByControl().insert(Control, View);
}

void UnregisterView(QWidget* View) {
    auto at = Views().find(View);
    if (at == Views().end()) return;
    // Done first, because erase makes the iterator, and with it the control it names, unusable.
    ViewsByControl().remove(at.value(), View);
    Views().erase(at);
}

// Every widget shown for the control (its own and those inside it, such as a client area).
void UnregisterViewsOf(const TControl* Control) {
    for (const QObject* view : ViewsByControl().values(Control)) Views().remove(view);
    ViewsByControl().remove(Control);
}

TControl* ControlOfWidget(const QObject* Object) {
    // Climbs from an inner widget, such as an editor's viewport, to the nearest registered one.
    // The registry is asked before the dialog and menu tests, so a dialog that is itself
    // registered still leads to its control.
    for (const QObject* o = Object; o; o = o->parent()) {
        auto it = Views().constFind(o);
        if (it != Views().constEnd()) return it.value();
        // A toolkit dialog (message box, file or colour dialog) is a window of its own above the
        // form that owns it: its keys and clicks are its own, not the form's.
        if (qobject_cast<const QDialog*>(o)) return nullptr;
        // So is a menu bar's drop-down menu: its arrows and Return choose among its items, where
        // the form would move its focus with them and press its buttons.
        if (qobject_cast<const QMenu*>(o)) return nullptr;
    }
    return nullptr;
}

// Creates the widget if there is none yet. The answer is null for a control being destroyed or one
// whose parent offers no container, and a parentless control that is no form makes EnsureView
// throw.
QWidget* WidgetOf(TControl* Control) {
    if (!Control) return nullptr;
    TLayerAccess::EnsureView(Control);
    return Control->View();
}

Qt::CursorShape CursorShapeOf(TCursor Cursor) { return ToQCursor(Cursor); }

// Compares Key with the character after the first single ampersand, ignoring case. In "R&&D &Open"
// the doubled one is a literal and skipped, so O and o match while D does not. An ampersand at the
// very end marks nothing.
bool IsAccel(char32_t Key, const std::string& Caption) {
    QString caption = ToQ(Caption);
    for (int i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != QLatin1Char('&')) continue;
        if (caption[i + 1] == QLatin1Char('&')) {
            ++i;
            continue;
        }
        // Goes through UCS-4 so that a character stored as a surrogate pair is compared whole and
        // not by its first half.
        char32_t c = static_cast<char32_t>(caption.mid(i + 1).toUcs4().value(0));
        return QString::fromUcs4(&c, 1).toUpper() == QString::fromUcs4(&Key, 1).toUpper();
    }
    return false;
}

TPaintView::TPaintView(TControl* Control, QWidget* Parent) : QWidget(Parent), FControl(Control) {
    setAttribute(Qt::WA_NoSystemBackground, false);
}

void TPaintView::paintEvent(QPaintEvent* Event) {
    if (!ControlOfWidget(this)) return;  // going away
    Guarded(FControl, [&] {
        QPainter painter(this);
        TLayerAccess::Paint(FControl, painter, Event->rect());
    });
}

// Runs one paint of a control that has a canvas: the canvas is set up, bound to the painter, and
// the control's own Paint draws on it. A control of another kind has no canvas here and draws
// nothing.
void TLayerAccess::Paint(TControl* Control, QPainter& Painter, const QRect& Area) {
    TCanvas* canvas = nullptr;
    if (auto* g = dynamic_cast<TGraphicControl*>(Control)) canvas = g->Canvas();
    else if (auto* c = dynamic_cast<TCustomControl*>(Control)) canvas = c->Canvas();
    else if (auto* f = dynamic_cast<TCustomForm*>(Control)) canvas = f->Canvas();
    if (!canvas) return;
    // Each paint starts from the control's font and colour, whatever the previous one left on the
    // canvas.
    canvas->Font()->Assign(Control->Font());
    canvas->Brush()->SetColor(Control->Color());
    canvas->BeginPaint(&Painter, FromQRect(Area));
    // Ends the painting even when a Paint handler throws; otherwise the canvas would keep the
    // address of a painter that lives only as long as the paint event.
    struct TEnd { TCanvas* C; ~TEnd() { C->EndPaint(); } } end{canvas};
    if (auto* g = dynamic_cast<TGraphicControl*>(Control)) g->Paint();
    else if (auto* c = dynamic_cast<TCustomControl*>(Control)) c->Paint();
    else if (auto* f = dynamic_cast<TCustomForm*>(Control)) f->Paint();
}

// --- TControl ----------------------------------------------------------------------------------

TControl::TControl(TComponent* AOwner)
    : TComponent(AOwner),
      FMargins(std::make_unique<TMargins>(3)),
      FConstraints(std::make_unique<TSizeConstraints>()),
      FFont(std::make_unique<TFont>()) {
    // Perform sends messages through this member, so code that replaces it sees them before
    // WndProc. The lambda makes a virtual call, which lets descendants override WndProc.
    WindowProc = [this](TMessage& Message) { WndProc(Message); };
    // Comes before OnChange is set: a change reported through it counts as the control's own font
    // and would clear FParentFont during construction.
    if (Screen) FFont->SetPixelsPerInch(Screen->PixelsPerInch());
    FFont->OnChange = [this](TObject*) { FontChangedInternal(); };
    FMargins->OnChange = [this](TObject*) { if (FAlignWithMargins) RequestAlign(); };
    // Setting the present bounds again passes them through ConstrainSize, which is how a new limit
    // takes effect at once.
    FConstraints->OnChange = [this](TObject*) { SetBounds(FLeft, FTop, FWidth, FHeight); };
}

TControl::~TControl() {
    // From here on EnsureView makes no widget and RequestAlign asks for no layout, so freeing the
    // owned components cannot bring either back.
    FDestroying = true;
    FreeOwnedComponents(this);
    DestroyView();
    if (FParent) FParent->RemoveControl(this);
}

// FreeComponent calls this before delete, so the flag is up while the object is still whole and
// before a descendant's destructor has run.
void TControl::BeforeDestruction() {
    FDestroying = true;
    TComponent::BeforeDestruction();
}

bool TControl::InDestruction() const {
    return FDestroying || (ComponentState() & rtl::csDestroying);
}

void TControl::Loaded() {
    TComponent::Loaded();
    // The baseline is taken again now that the streamed properties are in place; AlignControls
    // leaves anchored children alone while loading, so they still have the bounds they were given.
    UpdateAnchorRules();
    AdjustSize();
}

// Climbs the owners, so a control counts as loading as long as its form does, even when its own
// flag is already down.
bool TControl::IsLoading() const {
    for (const TComponent* c = this; c; c = c->Owner())
        if (c->ComponentState() & rtl::csLoading) return true;
    return false;
}

void TControl::Notification(TComponent* AComponent, rtl::TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    // The menu may be freed before the control. SetPopupMenu asked for this notice, without which
    // the pointer would dangle.
    if (Operation == rtl::opRemove && AComponent == FPopupMenu)
        FPopupMenu = nullptr;
}

void TControl::SetParent(TWinControl* AParent) {
    if (AParent == FParent) return;
    if (AParent == this) throw rtl::EInvalidOperation("A control cannot be its own parent");
    // A loop in the parent chain would keep every walk up it, such as GetParentForm or
    // ClientOrigin, from ending.
    if (auto* self = dynamic_cast<TWinControl*>(this); self && AParent && self->ContainsControl(AParent))
        throw rtl::EInvalidOperation("A control cannot be placed on one of its own children");
    // Leaving the old parent also destroys the widget; InsertControl makes a new one inside the
    // new parent if that one already has a container.
    if (FParent) FParent->RemoveControl(this);
    if (AParent) AParent->InsertControl(this);
}

void TControl::ConstrainSize(int& AWidth, int& AHeight) const {
    // A limit of 0 is no limit. The maximum is applied after the minimum and the result never goes
    // below 0.
    if (FConstraints->MinWidth() > 0) AWidth = std::max(AWidth, FConstraints->MinWidth());
    if (FConstraints->MaxWidth() > 0) AWidth = std::min(AWidth, FConstraints->MaxWidth());
    if (FConstraints->MinHeight() > 0) AHeight = std::max(AHeight, FConstraints->MinHeight());
    if (FConstraints->MaxHeight() > 0) AHeight = std::min(AHeight, FConstraints->MaxHeight());
    AWidth = std::max(0, AWidth);
    AHeight = std::max(0, AHeight);
}

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    ConstrainSize(AWidth, AHeight);
    bool moved = ALeft != FLeft || ATop != FTop;
    bool resized = AWidth != FWidth || AHeight != FHeight;
    if (!moved && !resized) {
        // Setting unchanged bounds still renews the anchor baseline, since the parent may have
        // another size by now. The layout's own calls must not: anchors would then count from the
        // last pass and no longer from the place the control was given.
        if (!FSettingBoundsFromLayout) UpdateAnchorRules();
        return;
    }
    FLeft = ALeft;
    FTop = ATop;
    FWidth = AWidth;
    FHeight = AHeight;
    // The baseline and the widget are brought up to date before DoBoundsChanged, whose layout and
    // Resize handlers may read them.
    if (!FSettingBoundsFromLayout) UpdateAnchorRules();
    UpdateViewGeometry();
    DoBoundsChanged(moved, resized);
}

void TControl::DoBoundsChanged(bool /*Moved*/, bool Resized) {
    // A move made by the parent's layout does not ask for another one, but Resize still runs, so
    // the control's own children follow its new size.
    if (!FSettingBoundsFromLayout) RequestAlign();
    if (Resized) Resize();
}

void TControl::SetBoundsFromLayout(int ALeft, int ATop, int AWidth, int AHeight) {
    // The earlier value is put back, not false, so that a nested call does not end the outer one's
    // protection; the guard does so on an exception too.
    bool was = FSettingBoundsFromLayout;
    FSettingBoundsFromLayout = true;
    const auto restore = qScopeGuard([&] { FSettingBoundsFromLayout = was; });
    SetBounds(ALeft, ATop, AWidth, AHeight);
}

void TControl::SetClientWidth(int Value) { SetClientSize(Value, ClientHeight()); }
void TControl::SetClientHeight(int Value) { SetClientSize(ClientWidth(), Value); }

void TControl::SetClientSize(int AWidth, int AHeight) {
    // Keeps what the frame takes: at a width of 200 with a client width of 190, asking for 300
    // sets the width to 310.
    SetBounds(FLeft, FTop, FWidth - ClientWidth() + AWidth, FHeight - ClientHeight() + AHeight);
}

// Adds up the offsets to the top of the parent chain, where a form contributes its border and its
// caption and menu height as well.
TPoint TControl::ClientOrigin() const {
    if (!FParent) {
        if (auto* form = dynamic_cast<const TCustomForm*>(this))
            return {FLeft + form->BorderWidthX(), FTop + form->CaptionAndMenuHeight()};
        return {FLeft, FTop};
    }
    TPoint p = FParent->ClientOrigin();
    return {p.X + FLeft, p.Y + FTop};
}

TPoint TControl::ClientToScreen(const TPoint& P) const {
    TPoint o = ClientOrigin();
    return {P.X + o.X, P.Y + o.Y};
}

TPoint TControl::ScreenToClient(const TPoint& P) const {
    TPoint o = ClientOrigin();
    return {P.X - o.X, P.Y - o.Y};
}

// Adds each control's offset until AParent is reached, the direct parent when null is passed. With
// a button at 10, 5 on a panel at 20, 30, its point 1, 1 becomes 31, 36 on the form.
TPoint TControl::ClientToParent(const TPoint& P, const TWinControl* AParent) const {
    TPoint result = P;
    const TControl* c = this;
    if (!AParent) AParent = FParent;
    while (c && c != AParent) {
        result.X += c->FLeft;
        result.Y += c->FTop;
        c = c->FParent;
    }
    // The walk ran off the top without meeting AParent, so the sum belongs to another system and
    // must not be returned.
    if (c != AParent) throw rtl::EInvalidOperation("The control is not a child of that parent");
    return result;
}

void TControl::SetAlign(TAlign Value) {
    if (Value == FAlign) return;
    TAlign old = FAlign;
    FAlign = Value;
    // Anchors do not act on an aligned control, so its baseline may be old. The place it has on
    // leaving the alignment becomes the new one.
    if (old != alNone && Value == alNone) UpdateAnchorRules();
    RequestAlign();
}

void TControl::SetAnchors(TAnchors Value) {
    if (Value == FAnchors) return;
    FAnchors = Value;
    // New anchors count from the present place and parent size, so the change by itself does not
    // move the control.
    UpdateAnchorRules();
}

void TControl::SetAlignWithMargins(bool Value) {
    if (Value == FAlignWithMargins) return;
    FAlignWithMargins = Value;
    RequestAlign();
}

void TControl::SetAutoSize(bool Value) {
    if (Value == FAutoSize) return;
    FAutoSize = Value;
    AdjustSize();
}

// A descendant that can size itself writes the size it wants into the arguments, which arrive
// holding the current one, and answers true.
bool TControl::CanAutoSize(int&, int&) { return false; }

void TControl::AdjustSize() {
    if (!FAutoSize || InDestruction()) return;
    int w = FWidth, h = FHeight;
    if (CanAutoSize(w, h)) SetBounds(FLeft, FTop, w, h);
}

// Records the control's bounds together with the parent's client size of the same moment.
// ApplyAnchors computes from this pair and not from the last result, so rounding does not add up
// over many resizes.
void TControl::UpdateAnchorRules() {
    if (!FParent) {
        FAnchorRulesValid = false;
        return;
    }
    FAnchorOrigin = BoundsRect();
    FAnchorParentSize = {FParent->ClientWidth(), FParent->ClientHeight()};
    FAnchorRulesValid = true;
}

void TControl::RequestAlign() {
    if (FParent && !InDestruction()) FParent->AlignControl(this);
}

void TControl::SetVisible(bool Value) {
    if (Value == FVisible) return;
    FVisible = Value;
    VisibleChanged();
    RequestAlign();
}

// Every control up the chain must be visible. The base answer without a parent is false, so a
// window at the top has to override this for anything on it to count as showing.
bool TControl::IsShowing() const {
    if (!FVisible) return false;
    return FParent ? FParent->IsShowing() : false;
}

namespace {

// A view hidden while it still holds the keyboard focus makes the toolkit pass the focus along its
// own chain. When the form has already given its focus to another control (an editor hidden as it
// is left), the keyboard goes there first, so that the toolkit does not choose another.
void HandFocusOnBeforeHiding(TControl* Control) {
    QWidget* own = Control->View();
    QWidget* focus = QApplication::focusWidget();
    if (!own || !focus || (focus != own && !own->isAncestorOf(focus))) return;
    TCustomForm* form = GetParentForm(Control);
    if (!form || form == Control) return;
    TWinControl* target = form->ActiveControl();
    const auto* self = dynamic_cast<const TWinControl*>(Control);
    if (!target || !target->View() || (self && self->ContainsControl(target))) return;
    QWidget* view = target->View();
    // A widget with a proxy passes the focus on to it, so it is the proxy that has to be visible
    // and enabled.
    if (view->focusProxy()) view = view->focusProxy();
    if (view->isVisible() && view->isEnabled()) view->setFocus(Qt::OtherFocusReason);
}

}  // namespace

void TControl::VisibleChanged() {
    // Must come before the widget is hidden, as Qt moves the focus on during the hiding.
    if (FView && !FVisible) HandFocusOnBeforeHiding(this);
    if (FView) FView->setVisible(FVisible);
    // a hidden control gives up the focus
    if (!FVisible && FParent)
        if (TCustomForm* form = GetParentForm(this); form && form != this)
            if (auto* w = dynamic_cast<TWinControl*>(this)) form->DefocusControl(w, false);
}

void TControl::SetEnabled(bool Value) {
    if (Value == FEnabled) return;
    FEnabled = Value;
    EnabledChanged();
}

void TControl::SetMouseThrough(bool Value) {
    FMouseThrough = Value;
    if (FView) FView->setAttribute(Qt::WA_TransparentForMouseEvents, Value);
}

void TControl::EnabledChanged() {
    if (FView) FView->setEnabled(FEnabled);
    Invalidate();
}

void TControl::FontChangedInternal() {
    // Tells a font copied from the parent from one changed on the control itself: only the latter
    // ends the tie to the parent.
    if (!FUpdatingFont) FParentFont = false;
    FontChanged();
}

void TControl::FontChanged() {
    UpdateViewFont();
    // The text colour is part of the font, so a changed font means a changed palette too.
    UpdateViewColors();
    AdjustSize();
    Invalidate();
}

void TControl::SetParentFont(bool Value) {
    if (Value == FParentFont) return;
    FParentFont = Value;
    if (Value) ParentFontChanged();
}

void TControl::ParentFontChanged() {
    if (!FParentFont || !FParent) return;
    // Assigning the font raises its OnChange, and the flag keeps FontChangedInternal from taking
    // that for the control's own font. In a windowed control FontChanged then passes the font on
    // to the children.
    FUpdatingFont = true;
    const auto restore = qScopeGuard([&] { FUpdatingFont = false; });
    FFont->Assign(FParent->Font());
}

void TControl::SetColor(TColor Value) {
    // Cleared before the comparison: setting the very colour the parent has still makes it the
    // control's own, and later changes of the parent no longer reach it.
    FParentColor = false;
    if (Value == FColor) return;
    FColor = Value;
    ColorChanged();
}

void TControl::ColorChanged() {
    UpdateViewColors();
    Invalidate();
}

void TControl::SetParentColor(bool Value) {
    if (Value == FParentColor) return;
    FParentColor = Value;
    if (Value) ParentColorChanged();
}

void TControl::ParentColorChanged() {
    if (!FParentColor || !FParent) return;
    // An equal colour ends the descent here, as neither this control nor those following it have
    // anything to change.
    if (FParent->Color() == FColor) return;
    // Written directly, because SetColor would cut the tie to the parent.
    FColor = FParent->Color();
    ColorChanged();
}

void TControl::SetHint(const std::string& Value) {
    if (Value == FHint) return;
    FHint = Value;
    UpdateViewHint();
}

void TControl::SetShowHint(bool Value) {
    // As with the colour, an explicit setting ends the inheritance even if the value stays the
    // same.
    FParentShowHint = false;
    if (Value == FShowHint) return;
    FShowHint = Value;
    UpdateViewHint();
}

void TControl::SetParentShowHint(bool Value) {
    if (Value == FParentShowHint) return;
    FParentShowHint = Value;
    if (Value && FParent) FShowHint = FParent->ShowHint();
    UpdateViewHint();
}

void TControl::SetCursor(TCursor Value) {
    if (Value == FCursor) return;
    FCursor = Value;
    if (FView) FView->setCursor(ToQCursor(Value));
}

void TControl::SetPopupMenu(TPopupMenu* Value) {
    FPopupMenu = Value;
    if (Value) FreeNotification(Value);
}

void TControl::SetText(const std::string& Value) {
    if (Value == FText) return;
    FText = Value;
    TextChanged();
}

void TControl::TextChanged() {
    AdjustSize();
    Invalidate();
}

// Name and Hint are answered for every control; Caption and Text only where PublishedText carries
// their flag. False tells the caller that the control has no such text property, which is not the
// same as an empty text.
bool TControl::GetTextProperty(const std::string& PropName, std::string& Value) const {
    if (SameTextAscii(PropName, "Name")) { Value = Name(); return true; }
    if (SameTextAscii(PropName, "Hint")) { Value = FHint; return true; }
    if (SameTextAscii(PropName, "Caption") && (PublishedText() & ptCaption)) { Value = Caption(); return true; }
    if (SameTextAscii(PropName, "Text") && (PublishedText() & ptText)) { Value = Text(); return true; }
    return false;
}

bool TControl::SetTextProperty(const std::string& PropName, const std::string& Value) {
    if (SameTextAscii(PropName, "Name")) { SetName(Value); return true; }
    if (SameTextAscii(PropName, "Hint")) { SetHint(Value); return true; }
    if (SameTextAscii(PropName, "Caption") && (PublishedText() & ptCaption)) { SetCaption(Value); return true; }
    if (SameTextAscii(PropName, "Text") && (PublishedText() & ptText)) { SetText(Value); return true; }
    return false;
}

void TControl::BringToFront() {
    if (FParent) FParent->InsertControl(this);  // moves it to the top of its list
}

void TControl::SendToBack() {
    if (!FParent) return;
    auto& list = dynamic_cast<TWinControl*>(this) ? FParent->FControls : FParent->FControls;
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end()) return;
    list.erase(it);
    // graphic controls stay below windowed ones
    auto pos = list.begin();
    // A windowed control goes to the bottom of its own kind, just above the graphic ones, and a
    // graphic control to the very front. Controls, InsertControl and RemoveControl rely on this
    // split of the list.
    if (dynamic_cast<TWinControl*>(this))
        pos = std::find_if(list.begin(), list.end(), [](TControl* c) { return dynamic_cast<TWinControl*>(c) != nullptr; });
    list.insert(pos, this);
    if (FView) {
        // Lowering puts the widget under the graphic siblings as well, so those are lowered after
        // it to stay beneath.
        FView->lower();
        if (dynamic_cast<TWinControl*>(this))
            for (TControl* c : list)
                if (c != this && !dynamic_cast<TWinControl*>(c) && c->FView) c->FView->lower();
    }
}

void TControl::Invalidate() {
    // Only queues a paint, so several changes in one event end in a single repaint; Repaint and
    // Update paint before they return.
    if (FView) FView->update();
}

void TControl::Repaint() {
    if (FView) FView->repaint();
}

void TControl::Update() {
    if (FView) FView->repaint();
}

// Delivers the message directly and waits for it. The result is 0 unless a handler sets another.
LRESULT TControl::Perform(UINT Msg, WPARAM WParam, LPARAM LParam) {
    TMessage message{Msg, WParam, LParam, 0};
    if (WindowProc) WindowProc(message);
    else WndProc(message);
    return message.Result;
}

void TControl::WndProc(TMessage& Message) {
    // A handler registered for the message takes the place of DefaultHandler, which then does not
    // run for it.
    auto it = FMessageHandlers.find(Message.Msg);
    if (it != FMessageHandlers.end() && it->second) {
        it->second(Message);
        return;
    }
    DefaultHandler(Message);
}

void TControl::SetMessageHandler(UINT Msg, TMessageHandler Handler) {
    // An empty handler removes the entry, so the message goes to DefaultHandler again.
    if (Handler) FMessageHandlers[Msg] = std::move(Handler);
    else FMessageHandlers.erase(Msg);
}

void TControl::DefaultHandler(TMessage& Message) {
    switch (Message.Msg) {
        // Counts the bytes of the stored text without a terminator, so a character outside ASCII
        // counts more than once if the text is UTF-8.
        case WM_GETTEXTLENGTH: Message.Result = static_cast<LRESULT>(Text().size()); break;
        default: break;
    }
}

void TControl::Click() {
    if (OnClick) OnClick(this);
}

void TControl::DblClick() {
    if (OnDblClick) OnDblClick(this);
}

bool TControl::DoDialogChar(char32_t) { return false; }
bool TControl::DoDialogKey(Word, TShiftState) { return false; }

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (OnMouseDown) OnMouseDown(this, Button, Shift, X, Y);
}

void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (OnMouseUp) OnMouseUp(this, Button, Shift, X, Y);
}

void TControl::MouseMove(TShiftState Shift, int X, int Y) {
    if (OnMouseMove) OnMouseMove(this, Shift, X, Y);
}

void TControl::Resize() {
    // Bounds set while a form is being loaded do not reach the handler, which might use components
    // not yet read.
    if (!IsLoading() && OnResize) OnResize(this);
}

QWidget* TControl::CreateView(QWidget* ParentWidget) { return new TPaintView(this, ParentWidget); }

// Makes the widget once; later calls return at the first line. A failed attempt for lack of a
// container leaves FView null, so the next call tries again.
void TControl::EnsureView() {
    if (FView || InDestruction()) return;
    if (!FParent) {
        if (!dynamic_cast<TCustomForm*>(this))
            throw rtl::EInvalidOperation("Control '" + Name() + "' has no parent window");
        FView = CreateView(nullptr);
    } else {
        // The parent comes first, since its container becomes the Qt parent. Its InitView makes
        // views for its children, which may already include this one.
        FParent->HandleNeeded();
        if (FView) return;  // made while the parent made its children
        QWidget* container = FParent->ContainerView();
        if (!container) return;
        FView = CreateView(container);
    }
    // FView is set and registered before InitView, which can make child widgets that look for this
    // one as their container.
    RegisterView(FView, this);
    InitView();
    if (FParent && FView) FParent->ChildViewMade(this);
}

// Carries over everything set while there was no widget. Descendants extend it, so FView must
// exist when it is called.
void TControl::InitView() {
    UpdateViewGeometry();
    ApplyViewFont();
    ApplyViewColors();
    FView->setEnabled(FEnabled);
    UpdateViewHint();
    if (FCursor != crDefault) FView->setCursor(ToQCursor(FCursor));
    if (FMouseThrough) FView->setAttribute(Qt::WA_TransparentForMouseEvents);
    if (!dynamic_cast<TWinControl*>(this)) FView->setFocusPolicy(Qt::NoFocus);
    // Comes last, so that the widget appears with its place, font and colours set. A window
    // without a parent is not shown from here.
    if (FParent) FView->setVisible(FVisible);
}

void TControl::DestroyView() {
    if (!FView) return;
    QWidget* view = FView;
    // Cleared before anything is done to the widget, so that code called back from hide finds a
    // control without a view and a second call returns at once.
    FView = nullptr;
    // also the widgets a descendant class made inside, whose own clean-up a base destructor
    // cannot reach
    UnregisterViewsOf(this);
    view->blockSignals(true);
    view->hide();
    // Deletion waits for the event loop, because this may run inside one of the widget's own
    // events.
    view->deleteLater();
}

void TControl::UpdateViewGeometry() {
    // Applies to children only; for a control without a parent the window's geometry is not set
    // here.
    if (FView && FParent) FView->setGeometry(FLeft, FTop, FWidth, FHeight);
}

void TControl::UpdateViewFont() {
    if (FView) ApplyViewFont();
}

void TControl::UpdateViewColors() {
    if (FView) ApplyViewColors();
}

void TControl::ApplyViewFont() { FView->setFont(ToQFont(*FFont)); }

void TControl::ApplyViewColors() {
    QPalette pal = FView->palette();
    QColor back = ToQColor(FColor), text = ToQColor(FFont->Color());
    // Window, Base and Button get the same colour because Qt widgets differ in which of these they
    // fill their background with.
    pal.setColor(QPalette::Window, back);
    pal.setColor(QPalette::Base, back);
    pal.setColor(QPalette::Button, back);
    pal.setColor(QPalette::WindowText, text);
    pal.setColor(QPalette::Text, text);
    pal.setColor(QPalette::ButtonText, text);
    FView->setPalette(pal);
}

void TControl::UpdateViewHint() {
    if (!FView) return;
    // Both the control and the application must allow hints; without an Application object the
    // control's own flag decides. An empty tool tip turns it off.
    bool show = FShowHint && (!Application || Application->ShowHint());
    FView->setToolTip(show ? ToQ(ShortHint(FHint)) : QString());
}

// --- TWinControl -------------------------------------------------------------------------------

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner), FPadding(std::make_unique<TPadding>(0)) {
    // Padding narrows the area children are aligned in, so a change places all of them again.
    FPadding->OnChange = [this](TObject*) { Realign(); };
}

TWinControl::~TWinControl() {
    FDestroying = true;
    // What the control owns goes first, while the control is whole; then the children that
    // belong to others are let go of (their owners free them).
    FreeOwnedComponents(this);
    // Gone from every form's focus before the view hides: the window may still show, and the
    // toolkit's move of its focus off the hidden view would reach a form naming a freed control.
    // The base destructor cannot: by then this is no windowed control any more.
    for (TControl* c = FParent; c; c = c->Parent())
        if (auto* form = dynamic_cast<TCustomForm*>(c)) form->DefocusControl(this, true);
    DestroyView();
    while (!FControls.empty()) {
        // RemoveControl takes the child out of FControls, which ends the loop, and clears its
        // parent pointer, so a child that outlives this control does not point to it.
        TControl* child = FControls.back();
        RemoveControl(child);
    }
}

TControl* TWinControl::Controls(int Index) const {
    // Graphic controls first, then windowed ones, each in the order they came: the list is kept
    // so (InsertControl and SendToBack put graphic controls below the windowed ones), which
    // makes this a plain index, as panels with thousands of children need.
    if (Index < 0 || Index >= static_cast<int>(FControls.size()))
        throw rtl::EListError("Control index out of bounds (" + std::to_string(Index) + ")");
    return FControls[static_cast<size_t>(Index)];
}

// Adds a child or, for one already here, moves it to the top of its kind, which is what
// BringToFront uses. A new child takes over the inherited look, gets a widget if this control has
// a container, and is then aligned.
void TWinControl::InsertControl(TControl* AControl) {
    bool windowed = dynamic_cast<TWinControl*>(AControl) != nullptr;
    bool already = AControl->FParent == this;
    if (already) {
        FControls.erase(std::find(FControls.begin(), FControls.end(), AControl));
    }
    if (windowed) {
        FControls.push_back(AControl);
    } else {
        // graphic controls keep below the windowed ones: the list holds them first, so the
        // first windowed one is found by halving, not by looking at every control
        auto pos = std::partition_point(FControls.begin(), FControls.end(),
                                        [](TControl* c) { return dynamic_cast<TWinControl*>(c) == nullptr; });
        FControls.insert(pos, AControl);
    }
    if (already) {
        if (AControl->FView) {
            // A raised graphic control lies above its windowed siblings, so those are raised again
            // in list order, which restores their own stacking.
            AControl->FView->raise();
            if (!windowed)
                for (TControl* c : FControls)
                    if (dynamic_cast<TWinControl*>(c) && c->FView) c->FView->raise();
        }
        RequestAlign();
        AlignControl(AControl);
        return;
    }
    // Set before the inheritance below, because ParentFontChanged and ParentColorChanged read the
    // look from FParent.
    AControl->FParent = this;
    // A new windowed child becomes the last in tab order. Moving an existing one returned above,
    // so its tab position stays.
    if (windowed) FTabList.push_back(static_cast<TWinControl*>(AControl));
    AControl->ParentFontChanged();
    AControl->ParentColorChanged();
    if (AControl->FParentShowHint) AControl->FShowHint = ShowHint();
    // Without a container the child waits: InitView makes its widget together with this control's.
    if (ContainerView() && !AControl->InDestruction() && ChildViewWanted(AControl)) {
        AControl->EnsureView();
        // the new view comes on top: one move takes it below the windowed ones, where raising
        // each of them looked at every sibling of every parent up to the form, per insertion
        if (!windowed && AControl->FView)
            for (TControl* c : FControls)
                if (dynamic_cast<TWinControl*>(c) && c->FView &&
                    c->FView->parentWidget() == AControl->FView->parentWidget()) {
                    AControl->FView->stackUnder(c->FView);
                    break;
                }
    }
    // Needed before the alignment, which applies anchors and would otherwise find none recorded
    // for this child.
    AControl->UpdateAnchorRules();
    AlignControl(AControl);
}

// Takes the child out of focus, list and tab order, then destroys its widget. It does not free the
// child, and a control that is no child here is ignored.
void TWinControl::RemoveControl(TControl* AControl) {
    // graphic controls stand before the windowed ones: each kind is looked for among its own
    const bool windowed = dynamic_cast<TWinControl*>(AControl) != nullptr;
    auto find = [this, AControl, windowed] {
        auto windowedFrom = std::partition_point(FControls.begin(), FControls.end(),
                                                 [](TControl* c) { return dynamic_cast<TWinControl*>(c) == nullptr; });
        auto it = windowed ? rtl::FindFromEnds(windowedFrom, FControls.end(), AControl)
                           : rtl::FindFromEnds(FControls.begin(), windowedFrom, AControl);
        // A windowed control that removes itself from the base destructor no longer casts to
        // TWinControl, so it is looked for among the graphic ones and missed there; the search of
        // the whole list then finds it.
        return it != (windowed ? FControls.end() : windowedFrom) ? it : rtl::FindFromEnds(FControls, AControl);
    };
    if (find() == FControls.end()) return;
    // an embedded form names its focus as well as the window's form
    for (TControl* c = this; c; c = c->Parent())
        if (auto* form = dynamic_cast<TCustomForm*>(c)) form->ControlRemoved(AControl);
    // looked for again: moving the focus may have changed the list
    if (auto it = find(); it != FControls.end()) FControls.erase(it);
    // a windowed child stands in the tab list once
    if (auto tab = rtl::FindFromEnds(FTabList, AControl); tab != FTabList.end()) FTabList.erase(tab);
    AControl->FParent = nullptr;
    AControl->DestroyView();
    AControl->FAnchorRulesValid = false;
    // The remaining children may close the gap. In a control being destroyed a layout would be
    // wasted.
    if (!InDestruction()) Realign();
}

// A control contains itself, which SetParent and the focus code count on; null is contained
// nowhere.
bool TWinControl::ContainsControl(const TControl* Control) const {
    for (const TControl* c = Control; c; c = c->FParent)
        if (c == this) return true;
    return false;
}

// Looks at direct children only, by parent and not by owner, ignoring case.
TControl* TWinControl::FindChildControl(const std::string& ControlName) const {
    for (TControl* c : FControls)
        if (SameTextAscii(c->Name(), ControlName)) return c;
    return nullptr;
}

// Calls nest, so each needs its own EnableAlign; requests made in between are only remembered.
void TWinControl::DisableAlign() { ++FAlignLevel; }

void TWinControl::EnableAlign() {
    if (FAlignLevel > 0) --FAlignLevel;
    // However many requests came in, one full layout makes up for them, and only when the
    // outermost block ends.
    if (FAlignLevel == 0 && FAlignPending) {
        FAlignPending = false;
        Realign();
    }
}

void TWinControl::Realign() { AlignControl(nullptr); }

// A client area from 0 to 200 with a left padding of 5 and a right one of 10 leaves 5 to 190 for
// aligned children.
void TWinControl::AdjustClientRect(TRect& Rect) const {
    Rect.Left += FPadding->Left();
    Rect.Top += FPadding->Top();
    Rect.Right -= FPadding->Right();
    Rect.Bottom -= FPadding->Bottom();
}

void TWinControl::AlignControl(TControl* AControl) {
    if (InDestruction()) return;
    if (FAlignLevel > 0) {
        FAlignPending = true;
        return;
    }
    if (FAligning) return;  // a child moved by this very pass
    FAligning = true;
    // Lowered on an exception as well; a flag left up would stop the layout of this control for
    // good.
    const auto restore = qScopeGuard([&] { FAligning = false; });
    TRect rect = ClientRect();
    AdjustClientRect(rect);
    AlignControls(AControl, rect);
}

namespace {

// Whether C1 goes before C2 in the order of one alignment.
bool InsertBefore(const TControl* C1, const TControl* C2, TAlign Align) {
    // Top and left go by the near edge, bottom and right by the far one, so that the control
    // closest to its side is placed first and stays outermost.
    switch (Align) {
        case alTop: return C1->Top() < C2->Top();
        case alBottom: return C1->Top() + C1->Height() >= C2->Top() + C2->Height();
        case alLeft: return C1->Left() < C2->Left();
        case alRight: return C1->Left() + C1->Width() >= C2->Left() + C2->Width();
        default: return false;
    }
}

}  // namespace

// Each kind takes its share of what the kinds before it left. In a client area of 200 by 100, a
// top bar 20 high and a bottom bar 10 high get the full width, a left panel 50 wide gets the 70
// between them, and an alClient control the remaining 150 by 70.
void TWinControl::AlignControls(TControl* AControl, TRect& Rect) {
    static const TAlign order[] = {alTop, alBottom, alLeft, alRight, alClient, alCustom};
    for (TAlign align : order) {
        std::vector<TControl*> list;
        // The control that asked comes first: it wins a tie with its new position.
        if (AControl && AControl->FParent == this && AControl->FAlign == align && AControl->FVisible)
            list.push_back(AControl);
        for (int i = 0; i < ControlCount(); ++i) {
            TControl* c = Controls(i);
            if (c == AControl || c->FAlign != align || !c->FVisible) continue;
            size_t j = 0;
            while (j < list.size() && !InsertBefore(c, list[j], align)) ++j;
            list.insert(list.begin() + static_cast<long>(j), c);
        }
        for (TControl* c : list) {
            int mL = 0, mT = 0, mR = 0, mB = 0;
            if (c->FAlignWithMargins) {
                mL = c->FMargins->Left();
                mT = c->FMargins->Top();
                mR = c->FMargins->Right();
                mB = c->FMargins->Bottom();
            }
            // Starts from the present bounds, so that each case changes only what its alignment
            // decides; an alTop control keeps its height.
            int l = c->FLeft, t = c->FTop, w = c->FWidth, h = c->FHeight;
            switch (align) {
                case alTop:
                    l = Rect.Left + mL; t = Rect.Top + mT; w = Rect.Width() - mL - mR;
                    break;
                case alBottom:
                    l = Rect.Left + mL; t = Rect.Bottom - mB - h; w = Rect.Width() - mL - mR;
                    break;
                case alLeft:
                    l = Rect.Left + mL; t = Rect.Top + mT; h = Rect.Height() - mT - mB;
                    break;
                case alRight:
                    l = Rect.Right - mR - w; t = Rect.Top + mT; h = Rect.Height() - mT - mB;
                    break;
                case alClient:
                    // This case takes nothing off Rect afterwards, so several visible alClient
                    // controls share the same area.
                    l = Rect.Left + mL; t = Rect.Top + mT;
                    w = Rect.Width() - mL - mR; h = Rect.Height() - mT - mB;
                    break;
                case alCustom:
                    CustomAlignPosition(c, l, t, w, h, Rect);
                    break;
                default:
                    break;
            }
            // Once the space is used up the computed size can be negative and is cut to 0.
            c->SetBoundsFromLayout(l, t, std::max(0, w), std::max(0, h));
            switch (align) {
                // Uses the height the control ended up with, not the one asked for, as constraints
                // or its Resize may have changed it.
                case alTop: Rect.Top += c->FHeight + mT + mB; break;
                case alBottom: Rect.Bottom -= c->FHeight + mT + mB; break;
                case alLeft: Rect.Left += c->FWidth + mL + mR; break;
                case alRight: Rect.Right -= c->FWidth + mL + mR; break;
                default: break;
            }
        }
    }
    if (!IsLoading()) {
        // Anchors go by the whole client area, not by what the aligned children left, because
        // UpdateAnchorRules recorded the parent's full client size.
        TRect client = ClientRect();
        for (int i = 0; i < ControlCount(); ++i) {
            TControl* c = Controls(i);
            if (c->FAlign == alNone) ApplyAnchors(c, client);
        }
    }
}

void TWinControl::CustomAlignPosition(TControl* Control, int& NewLeft, int& NewTop, int& NewWidth,
                                      int& NewHeight, TRect& AlignRect) {
    if (OnAlignPosition) OnAlignPosition(this, Control, NewLeft, NewTop, NewWidth, NewHeight, AlignRect);
}

void TWinControl::ApplyAnchors(TControl* Control, const TRect& ClientArea) {
    if (!Control->FAnchorRulesValid) return;
    const TAnchors a = Control->FAnchors;
    // Held at left and top only, a control stays where it is whatever the parent's size, so
    // nothing has to be computed.
    if ((a & (akLeft | akTop)) == (akLeft | akTop) && !(a & (akRight | akBottom))) return;
    const TRect& o = Control->FAnchorOrigin;
    const TSize& p0 = Control->FAnchorParentSize;
    const int pw = ClientArea.Width(), ph = ClientArea.Height();
    int l = Control->FLeft, t = Control->FTop, w = Control->FWidth, h = Control->FHeight;
    if (a & akRight) {
        // At left 10, width 100 in a parent that was 200 wide and is now 260, both anchors stretch
        // the width to 160, while the right one alone moves the control to left 70.
        if (a & akLeft) { l = o.Left; w = o.Width() + (pw - p0.cx); }
        else { l = o.Left + (pw - p0.cx); w = o.Width(); }
    } else if (!(a & akLeft) && p0.cx > 0) {
        // neither edge: the centre keeps its share of the width
        l = MulDiv(o.Left + o.Width() / 2, pw, p0.cx) - o.Width() / 2;
        w = o.Width();
    }
    if (a & akBottom) {
        if (a & akTop) { t = o.Top; h = o.Height() + (ph - p0.cy); }
        else { t = o.Top + (ph - p0.cy); h = o.Height(); }
    } else if (!(a & akTop) && p0.cy > 0) {
        // At top 40, height 20 in a parent grown from 100 to 200, the centre goes from 50 to 100
        // and the top to 90. The test for a positive old size keeps MulDiv from dividing by zero.
        t = MulDiv(o.Top + o.Height() / 2, ph, p0.cy) - o.Height() / 2;
        h = o.Height();
    }
    Control->SetBoundsFromLayout(l, t, std::max(0, w), std::max(0, h));
}

void TWinControl::Resize() {
    // Children are placed first, so an OnResize handler sees them where they belong.
    Realign();
    TControl::Resize();
}

// Asking for the handle makes the widget, and the parents' widgets with it; 0 can come back for a
// control being destroyed.
HWND TWinControl::Handle() {
    HandleNeeded();
    return FHandle;
}

void TWinControl::HandleNeeded() {
    if (FHandle || InDestruction()) return;
    EnsureView();
}

void TWinControl::DestroyHandle() {
    DestroyView();
}

QWidget* TWinControl::CreateView(QWidget* ParentWidget) {
    auto* view = new TPaintView(this, ParentWidget);
    view->setFocusPolicy(Qt::NoFocus);
    return view;
}

void TWinControl::InitView() {
    TControl::InitView();
    // Taken before the children are made, as each child's EnsureView calls HandleNeeded here and
    // must find the work done.
    FHandle = AllocateHandle(this);
    CreateWnd();
    // Goes over a copy, since making a view runs overridable code that might change the list.
    for (TControl* c : std::vector<TControl*>(FControls.begin(), FControls.end()))
        if (ChildViewWanted(c)) c->EnsureView();
}

void TWinControl::DestroyView() {
    // Children go first: their widgets live inside this one and would be deleted with it, leaving
    // their FView pointers dangling.
    for (TControl* c : FControls) c->DestroyView();
    if (FHandle) {
        // DestroyWnd gets its chance while widget and handle both still exist.
        if (FView) DestroyWnd();
        ReleaseHandle(FHandle);
        FHandle = 0;
    }
    TControl::DestroyView();
}

void TWinControl::ParentFontChanged() { TControl::ParentFontChanged(); }

void TWinControl::ParentColorChanged() { TControl::ParentColorChanged(); }

void TWinControl::FontChanged() {
    TControl::FontChanged();
    // Children that follow the parent's font take it over, and windowed ones pass it on in turn.
    // The copy guards against handlers that change the list.
    for (TControl* c : std::vector<TControl*>(FControls.begin(), FControls.end())) c->ParentFontChanged();
}

void TWinControl::ColorChanged() {
    TControl::ColorChanged();
    for (TControl* c : std::vector<TControl*>(FControls.begin(), FControls.end())) c->ParentColorChanged();
}

void TWinControl::VisibleChanged() { TControl::VisibleChanged(); }

void TWinControl::EnabledChanged() {
    TControl::EnabledChanged();
    if (!Enabled())
        if (TCustomForm* form = GetParentForm(this); form && form != this) form->DefocusControl(this, false);
}

void TWinControl::SetTabStop(bool Value) { FTabStop = Value; }

// The position is the place in the parent's tab list, so it shifts when siblings are moved or
// removed; -1 stands for no parent.
int TWinControl::TabOrder() const {
    if (!Parent()) return -1;
    auto& list = Parent()->FTabList;
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void TWinControl::SetTabOrder(int Value) {
    if (!Parent()) return;
    auto& list = Parent()->FTabList;
    int current = TabOrder();
    if (current < 0) return;
    int count = static_cast<int>(list.size());
    Value = std::clamp(Value, 0, count - 1);
    if (Value == current) return;
    list.erase(list.begin() + current);
    // The index counts in the list without the control: moving the first of A, B, C, D to 2 gives
    // B, C, A, D.
    list.insert(list.begin() + Value, this);
}

// Appends each windowed child followed at once by its own descendants, so focus passes through a
// panel before going on to the panel's next sibling.
void TWinControl::GetTabOrderList(std::vector<TWinControl*>& List) const {
    for (TWinControl* c : FTabList) {
        List.push_back(c);
        c->GetTabOrderList(List);
    }
}

// Checks the control and its parents but not the form itself, so a control can be picked while its
// window is still hidden.
bool CanFocusWhenShown(const TWinControl* Control) {
    TCustomForm* form = GetParentForm(Control);
    if (!form) return false;
    for (const TControl* c = Control; c && c != form; c = c->Parent())
        if (!c->Visible() || !c->Enabled()) return false;
    return true;
}

bool TWinControl::CanFocus() const {
    // a control of a hidden window cannot take the focus, however its own flags stand
    TCustomForm* form = GetParentForm(this);
    return form && form->Visible() && CanFocusWhenShown(this);
}

// Throws if the control is on no form; otherwise the form decides and does the moving.
void TWinControl::SetFocus() {
    TCustomForm* form = ValidParentForm(this);
    form->FocusControl(this);
}

// The form's own record counts, not Qt's focus widget, and only while that form is active.
bool TWinControl::Focused() const {
    TCustomForm* form = GetParentForm(this);
    return form && form->Active() && form->FFocusedControl == this;
}

TWinControl* TWinControl::FindNextControl(TWinControl* CurControl, bool GoForward, bool CheckTabStop,
                                          bool CheckParent) const {
    std::vector<TWinControl*> list;
    GetTabOrderList(list);
    if (list.empty()) return nullptr;
    const int count = static_cast<int>(list.size());
    auto it = std::find(list.begin(), list.end(), CurControl);
    // If CurControl is not in the list, the start is chosen so that the first step lands on the
    // first control going forward and on the last going back.
    int start = it == list.end() ? (GoForward ? count - 1 : 0) : static_cast<int>(it - list.begin());
    int i = start;
    do {
        if (GoForward) {
            if (++i == count) i = 0;
        } else {
            if (i == 0) i = count;
            --i;
        }
        TWinControl* c = list[static_cast<size_t>(i)];
        // The starting control is tested last, so if it is the sole candidate it is returned
        // itself; null means that none qualifies.
        if (CanFocusWhenShown(c) && (!CheckTabStop || c->TabStop()) && (!CheckParent || c->Parent() == this))
            return c;
    } while (i != start);
    return nullptr;
}

void TWinControl::SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop) {
    // Without the tab stop check the search is limited to direct children, so the focus moves
    // among siblings and not into panels.
    if (TWinControl* next = FindNextControl(CurControl, GoForward, CheckTabStop, !CheckTabStop))
        next->SetFocus();
}

void TWinControl::DoEnter() {
    if (OnEnter) OnEnter(this);
}

void TWinControl::DoExit() {
    if (OnExit) OnExit(this);
}

bool TWinControl::DoKeyDown(Word& Key, TShiftState Shift) {
    TCustomForm* form = GetParentForm(this);
    // With KeyPreview the form sees the key first, and true from it ends the matter. The key goes
    // by reference, so a form that changes it passes the changed one on. The test against this
    // keeps the form from previewing its own keys.
    if (form && form != this && form->KeyPreview() && form->DoKeyDown(Key, Shift)) return true;
    KeyDown(Key, Shift);
    // A handler marks a key as used by setting it to 0.
    return Key == 0;
}

bool TWinControl::DoKeyPress(char32_t& Key) {
    TCustomForm* form = GetParentForm(this);
    if (form && form != this && form->KeyPreview() && form->DoKeyPress(Key)) return true;
    KeyPress(Key);
    return Key == 0;
}

bool TWinControl::DoKeyUp(Word& Key, TShiftState Shift) {
    TCustomForm* form = GetParentForm(this);
    if (form && form != this && form->KeyPreview() && form->DoKeyUp(Key, Shift)) return true;
    KeyUp(Key, Shift);
    return Key == 0;
}

void TWinControl::KeyDown(Word& Key, TShiftState Shift) {
    if (OnKeyDown) OnKeyDown(this, Key, Shift);
}

void TWinControl::KeyPress(char32_t& Key) {
    if (OnKeyPress) OnKeyPress(this, Key);
}

void TWinControl::KeyUp(Word& Key, TShiftState Shift) {
    if (OnKeyUp) OnKeyUp(this, Key, Shift);
}

// Offers the character to this control, then to its children depth first, and stops at the first
// taker. A hidden or disabled control takes everything on it out of the search.
bool TWinControl::DialogChar(char32_t Key) {
    if (!Visible() || !Enabled()) return false;
    if (DoDialogChar(Key)) return true;
    for (int i = 0; i < ControlCount(); ++i) {
        TControl* c = Controls(i);
        if (auto* w = dynamic_cast<TWinControl*>(c)) {
            if (w->DialogChar(Key)) return true;
        } else if (c->Visible() && c->Enabled() && c->DoDialogChar(Key)) {
            return true;
        }
    }
    return false;
}

bool TWinControl::HandleDialogKey(Word Key, TShiftState Shift) {
    if (!Visible()) return false;
    // The top form is not asked for itself here, only the controls on it; an embedded form is
    // asked like any other control.
    if (this != GetParentForm(this) && DoDialogKey(Key, Shift)) return true;
    for (int i = 0; i < ControlCount(); ++i) {
        TControl* c = Controls(i);
        if (auto* w = dynamic_cast<TWinControl*>(c)) {
            if (w->HandleDialogKey(Key, Shift)) return true;
        } else if (c->Visible() && c->DoDialogKey(Key, Shift)) {
            return true;
        }
    }
    return false;
}

void TWinControl::Invalidate() {
    if (FView) FView->update();
}

void TWinControl::Repaint() {
    if (FView) FView->repaint();
}

void TWinControl::Update() {
    if (FView) FView->repaint();
}

bool TWinControl::IsShowing() const { return TControl::IsShowing(); }

// --- painting controls -------------------------------------------------------------------------

TGraphicControl::TGraphicControl(TComponent* AOwner)
    : TControl(AOwner), FCanvas(std::make_unique<TCanvas>()) {}

TGraphicControl::~TGraphicControl() = default;

QWidget* TGraphicControl::CreateView(QWidget* ParentWidget) {
    auto* view = new TPaintView(this, ParentWidget);
    view->setFocusPolicy(Qt::NoFocus);
    return view;
}

void TGraphicControl::Paint() {
    if (OnPaint) OnPaint(this);
}

TCustomControl::TCustomControl(TComponent* AOwner)
    : TWinControl(AOwner), FCanvas(std::make_unique<TCanvas>()) {}

TCustomControl::~TCustomControl() = default;

QWidget* TCustomControl::CreateView(QWidget* ParentWidget) {
    auto* view = new TPaintView(this, ParentWidget);
    // Takes the focus by click and by Tab, unlike the plain windowed control's view, which takes
    // none.
    view->setFocusPolicy(Qt::StrongFocus);
    return view;
}

void TCustomControl::Paint() {
    if (OnPaint) OnPaint(this);
}

// --- free functions ----------------------------------------------------------------------------

TCustomForm* GetParentForm(const TControl* Control) {
    // Goes to the very top, so for a control on an embedded form the answer is the outer form. A
    // form without a parent is its own, and null means the topmost control is no form.
    if (!Control) return nullptr;
    const TControl* c = Control;
    while (c->Parent()) c = c->Parent();
    return dynamic_cast<TCustomForm*>(const_cast<TControl*>(c));
}

TCustomForm* ValidParentForm(const TControl* Control) {
    TCustomForm* form = GetParentForm(Control);
    if (!form) throw rtl::EInvalidOperation("Control '" + (Control ? Control->Name() : std::string()) +
                                            "' has no parent window");
    return form;
}

// Looks among the owner's direct components first, then inside each of them depth first, so a
// match close to the owner wins over one deeper in an earlier branch.
TComponent* FindOwnedComponent(const TComponent* Owner, const std::string& Name) {
    if (!Owner) return nullptr;
    if (TComponent* c = Owner->FindComponent(Name)) return c;
    for (int i = 0; i < Owner->ComponentCount(); ++i)
        if (TComponent* c = FindOwnedComponent(Owner->Components(i), Name)) return c;
    return nullptr;
}

void FreeComponent(TComponent* Component) {
    if (!Component) return;
    // Called while the object is whole, because a virtual call made from a base destructor would
    // no longer reach a descendant's override.
    Component->BeforeDestruction();
    delete Component;  // ownership code: the owner lets go in the destructor
}

}  // namespace ui
