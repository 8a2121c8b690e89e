// The standard controls: labels, buttons, edits and memos, check boxes and radio buttons, group
// boxes. The list box and the combo box are in StdCtrlsListBox.cpp and StdCtrlsComboBox.cpp.
#include "platform/ui/StdCtrls.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QStylePainter>
#include <QTextBlock>
#include <QTextEdit>
#include <QWheelEvent>

#include <algorithm>

#include "platform/rtl/Strings.h"
#include "platform/ui/QtBridge.h"
#include "platform/ui/StdCtrlsShared.h"

namespace ui {

using stdctrls::TextLineHeight;

namespace {

// Gives every line break the form CR LF, whether it came as a lone CR, a lone LF or the pair, so
// "a\rb\nc" becomes "a\r\nb\r\nc". Text already in that form comes out unchanged, so running it
// twice does no harm. The memo code relies on this, as it searches for "\r\n" alone.
std::string NormaliseLineBreaks(const std::string& S) {
    std::string out;
    out.reserve(S.size());
    for (size_t i = 0; i < S.size(); ++i) {
        char c = S[i];
        if (c == '\r') {
            out += "\r\n";
            // Steps over the LF of a pair; without this, one CR LF would come out as two breaks.
            if (i + 1 < S.size() && S[i + 1] == '\n') ++i;
        } else if (c == '\n') {
            out += "\r\n";
        } else {
            out += c;
        }
    }
    return out;
}

// The Qt text widget holds a break as one character, so the pair shrinks to "\n".
// TMemo::UpdateViewText also runs the text before a position through this, to learn where that
// position lies in the widget.
QString ToViewText(const std::string& S) {
    QString q = ToQ(S);
    q.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return q;
}

// A widget that paints through a function of the control.
class TFunctionView : public QWidget {
public:
    TFunctionView(QWidget* Parent, std::function<void(QPainter&, const QRect&)> PaintFn)
        : QWidget(Parent), FPaint(std::move(PaintFn)) {}

protected:
    // FPaint refers to the control, so it runs only while the widget is still tied to one; a
    // widget whose control is gone paints nothing.
    void paintEvent(QPaintEvent* Event) override {
        if (!ControlOfWidget(this)) return;
        TControl* c = ControlOfWidget(this);
        Guarded(c, [&] {
            QPainter p(this);
            FPaint(p, Event->rect());
        });
    }

private:
    std::function<void(QPainter&, const QRect&)> FPaint;
};

}  // namespace

// Turns a count of characters (code points) into a count of UTF-16 units, which is how Qt states
// positions. A character outside the basic plane takes two units: in a text of one letter, one
// emoji and one letter, Chars = 2 gives 1 + 2 = 3. A count past the end stops at the end.
int CharsToUtf16(const QString& S, int Chars) {
    int units = 0;
    for (int n = 0; n < Chars && units < S.size(); ++n) units += S.at(units).isHighSurrogate() ? 2 : 1;
    // A high surrogate standing last without its partner is counted as two units, which would pass
    // the end of the string by one.
    return std::min(units, static_cast<int>(S.size()));
}

// The reverse of CharsToUtf16: counts the units before the position, leaving out low surrogates. A
// position in the middle of a pair counts that character as already passed, since its high
// surrogate lies before the position. Zero or a negative Units gives 0.
int Utf16ToChars(const QString& S, int Units) {
    int chars = 0;
    for (int i = 0; i < Units && i < S.size(); ++i)
        if (!S.at(i).isLowSurrogate()) ++chars;
    return chars;
}

// --- labels ------------------------------------------------------------------------------------

TCustomLabel::TCustomLabel(TComponent* AOwner) : TGraphicControl(AOwner) {
    SetControlStyle(ControlStyle() | csOpaque);
    SetBounds(0, 0, 65, 17);
    SetAutoSize(true);
}

void TCustomLabel::SetAlignment(TAlignment Value) {
    if (Value == FAlignment) return;
    FAlignment = Value;
    Invalidate();
}

void TCustomLabel::SetLayout(TTextLayout Value) {
    if (Value == FLayout) return;
    FLayout = Value;
    Invalidate();
}

// Wrapping changes the measured size, so the label is resized before it is repainted. Alignment
// and layout only move the text inside the label, so their setters just repaint.
void TCustomLabel::SetWordWrap(bool Value) {
    if (Value == FWordWrap) return;
    FWordWrap = Value;
    AdjustSize();
    Invalidate();
}

void TCustomLabel::SetShowAccelChar(bool Value) {
    if (Value == FShowAccelChar) return;
    FShowAccelChar = Value;
    AdjustSize();
    Invalidate();
}

void TCustomLabel::SetTransparent(bool Value) {
    if (Value == FTransparent) return;
    FTransparent = Value;
    Invalidate();
}

// The label does not own the control it points to. FreeNotification asks that control to report
// its removal, and Notification then clears the pointer.
void TCustomLabel::SetFocusControl(TWinControl* Value) {
    FFocusControl = Value;
    if (Value) FreeNotification(Value);
}

void TCustomLabel::Notification(TComponent* AComponent, rtl::TOperation Operation) {
    TGraphicControl::Notification(AComponent, Operation);
    // Without this, DoDialogChar would go on calling a control that has been destroyed.
    if (Operation == rtl::opRemove && AComponent == FFocusControl) FFocusControl = nullptr;
}

// Serves both for measuring and for drawing, so that the two agree on font, prefix handling and
// text. With DT_CALCRECT, Rect comes back as the measured size and nothing is drawn.
void TCustomLabel::DoDrawText(TRect& Rect, UINT Flags) {
    std::string text = Caption();
    // an empty caption measures as a blank, so that the label keeps a line's height
    if ((Flags & DT_CALCRECT) && (text.empty() || (FShowAccelChar && text == "&"))) text += " ";
    if (!FShowAccelChar) Flags |= DT_NOPREFIX;
    Canvas()->Font()->Assign(Font());
    // The grey goes on the canvas font, not on the label's own Font, so the chosen colour
    // survives; the Assign above brings it back at the next draw.
    if (!Enabled() && !(Flags & DT_CALCRECT)) Canvas()->Font()->SetColor(clGrayText);
    Canvas()->DrawText(text, Rect, Flags);
}

// Measures the text and hands the size back for the caller to apply when the result is true. False
// means there is nothing left to apply: either the application is not yet initialised, or the
// label has already set its own bounds because its left edge had to move.
bool TCustomLabel::CanAutoSize(int& NewWidth, int& NewHeight) {
    if (!Application->Initialized()) return false;
    // The current width goes in as the width to wrap at; without word wrap the measured width
    // replaces it.
    TRect r = Rect(0, 0, Width(), Height());
    DoDrawText(r, DT_EXPANDTABS | DT_CALCRECT | (FWordWrap ? DT_WORDBREAK : 0));
    int left = Left();
    // Example: Left 100, Width 65 and a text 40 wide give left = 100 + 25 = 125, so the right edge
    // stays at 165.
    if (FAlignment == taRightJustify) left += Width() - r.Right;  // the right edge stays
    NewWidth = r.Right;
    NewHeight = r.Bottom;
    if (left != Left()) {
        SetBounds(left, Top(), NewWidth, NewHeight);
        return false;
    }
    return true;
}

void TCustomLabel::Resize() {
    // a wrapped label becomes as tall as its text at its new width
    if (WordWrap() && AutoSize() && !FResizing) {
        // AdjustSize may change the bounds, which leads back into Resize; the flag stops that
        // second round. The scope guard clears it even when AdjustSize throws.
        FResizing = true;
        const auto restore = qScopeGuard([&] { FResizing = false; });
        AdjustSize();
    }
    TGraphicControl::Resize();
}

// Fills the background unless transparent, then draws the text in one call. DrawText starts at the
// top of its rectangle, so for the middle and bottom layouts the text is measured first and the
// rectangle's top moved down.
void TCustomLabel::Paint() {
    TCanvas* canvas = Canvas();
    TRect client = ClientRect();
    if (!FTransparent) {
        canvas->Brush()->SetColor(Color());
        canvas->FillRect(client);
    }
    // From here on the brush must not fill, or the text would bring its own background with it,
    // also on a transparent label.
    canvas->Brush()->SetStyle(bsClear);
    UINT flags = DT_EXPANDTABS | (FWordWrap ? DT_WORDBREAK : 0);
    if (FAlignment == taCenter) flags |= DT_CENTER;
    else if (FAlignment == taRightJustify) flags |= DT_RIGHT;
    TRect r = client;
    if (FLayout != tlTop) {
        TRect calc = client;
        // Measured with the same wrapping flags as the drawing below, since a different wrap would
        // give a different height.
        DoDrawText(calc, flags | DT_CALCRECT);
        int h = calc.Height();
        // Example: a client area 40 high from 0 and a text 16 high give Top = 24 for the bottom
        // layout and (40 - 16) / 2 = 12 for the centre.
        r.Top = FLayout == tlBottom ? client.Bottom - h : client.Top + (client.Height() - h) / 2;
    }
    DoDrawText(r, flags);
}

// A label takes no focus itself: its accelerator moves the focus to FFocusControl. The result
// tells the caller whether the key was used, so a label without a control that can take focus lets
// the key go on to others.
bool TCustomLabel::DoDialogChar(char32_t Key) {
    if (FFocusControl && Enabled() && FShowAccelChar && IsAccel(Key, Caption()) && FFocusControl->CanFocus()) {
        FFocusControl->SetFocus();
        return true;
    }
    return false;
}

TCustomStaticText::TCustomStaticText(TComponent* AOwner) : TWinControl(AOwner), FCanvas(std::make_unique<TCanvas>()) {
    SetBounds(0, 0, 65, 17);
    SetAutoSize(true);
}

void TCustomStaticText::SetAlignment(TAlignment Value) {
    if (Value == FAlignment) return;
    FAlignment = Value;
    Invalidate();
}

void TCustomStaticText::SetBorderStyle(TStaticBorderStyle Value) {
    if (Value == FBorderStyle) return;
    FBorderStyle = Value;
    AdjustSize();
    Invalidate();
}

void TCustomStaticText::SetShowAccelChar(bool Value) {
    if (Value == FShowAccelChar) return;
    FShowAccelChar = Value;
    AdjustSize();
    Invalidate();
}

void TCustomStaticText::SetFocusControl(TWinControl* Value) {
    FFocusControl = Value;
    if (Value) FreeNotification(Value);
}

void TCustomStaticText::Notification(TComponent* AComponent, rtl::TOperation Operation) {
    TWinControl::Notification(AComponent, Operation);
    if (Operation == rtl::opRemove && AComponent == FFocusControl) FFocusControl = nullptr;
}

// Measures from an empty rectangle without a wrapping flag, so only breaks in the caption make
// further lines. An empty caption is measured as a blank to keep a line's height.
bool TCustomStaticText::CanAutoSize(int& NewWidth, int& NewHeight) {
    if (!Application->Initialized()) return false;
    FCanvas->Font()->Assign(Font());
    TRect r = Rect(0, 0, 0, 0);
    std::string text = Caption().empty() ? " " : Caption();
    FCanvas->DrawText(text, r, DT_CALCRECT | DT_EXPANDTABS | (FShowAccelChar ? 0 : DT_NOPREFIX));
    // Both sides together: one pixel each for a single border, two each for a sunken one. A text
    // of 40 by 16 with a sunken border gives 44 by 20, and Paint insets the text by the same
    // amounts per side.
    int border = FBorderStyle == sbsNone ? 0 : FBorderStyle == sbsSingle ? 2 : 4;
    NewWidth = r.Right + border;
    NewHeight = r.Bottom + border;
    return true;
}

bool TCustomStaticText::DoDialogChar(char32_t Key) {
    if (FFocusControl && FShowAccelChar && IsAccel(Key, Caption()) && FFocusControl->CanFocus()) {
        FFocusControl->SetFocus();
        return true;
    }
    return false;
}

void TCustomStaticText::Paint() {
    TRect r = Rect(0, 0, Width(), Height());
    FCanvas->Brush()->SetColor(Color());
    FCanvas->FillRect(r);
    if (FBorderStyle != sbsNone) {
        // FrameRect draws with the brush, so the brush changes colour between the fill and the
        // frame, and becomes clear further down before the text is drawn.
        FCanvas->Brush()->SetColor(FBorderStyle == sbsSunken ? clBtnShadow : clWindowFrame);
        FCanvas->FrameRect(r);
        InflateRect(r, FBorderStyle == sbsSunken ? -2 : -1, FBorderStyle == sbsSunken ? -2 : -1);
    }
    FCanvas->Font()->Assign(Font());
    if (!Enabled()) FCanvas->Font()->SetColor(clGrayText);
    FCanvas->Brush()->SetStyle(bsClear);
    UINT flags = DT_EXPANDTABS | (FShowAccelChar ? 0 : DT_NOPREFIX);
    if (FAlignment == taCenter) flags |= DT_CENTER;
    else if (FAlignment == taRightJustify) flags |= DT_RIGHT;
    FCanvas->DrawText(Caption(), r, flags);
}

// The control has no Qt widget that draws for it: the view calls back into Paint with FCanvas
// bound to the widget's painter for the length of the call.
QWidget* TCustomStaticText::CreateView(QWidget* ParentWidget) {
    auto* view = new TFunctionView(ParentWidget, [this](QPainter& p, const QRect& area) {
        FCanvas->BeginPaint(&p, FromQRect(area));
        // Its destructor ends the painting on every way out, so FCanvas does not keep a pointer to
        // a painter that is gone when Paint throws.
        struct TEnd { TCanvas* C; ~TEnd() { C->EndPaint(); } } end{FCanvas.get()};
        Paint();
    });
    view->setFocusPolicy(Qt::NoFocus);
    return view;
}

// --- buttons -----------------------------------------------------------------------------------

TButtonControl::TButtonControl(TComponent* AOwner) : TWinControl(AOwner) {
    SetParentColor(false);
    SetColor(clBtnFace);
}

namespace {

class TButtonView : public QPushButton {
public:
    // Qt would otherwise let a button in a dialog become the default one by itself when it gets
    // the focus; here that choice belongs to SetDefault and Active.
    explicit TButtonView(QWidget* Parent) : QPushButton(Parent) { setAutoDefault(false); }

protected:
    // Qt draws a push button's caption centred on both axes and without wrapping, so that case,
    // and a button with an icon, goes straight to Qt. For other placements the button is drawn in
    // two steps, first without its text and then the text alone.
    void paintEvent(QPaintEvent* Event) override {
        auto* button = dynamic_cast<TCustomButton*>(ControlOfWidget(this));
        if (!button || !icon().isNull() ||
            (button->CaptionAlignment() == taCenter && button->CaptionLayout() == tlCenter &&
             !button->CaptionWordWrap())) {
            QPushButton::paintEvent(Event);
            return;
        }
        // the bevel as the style draws it, then the caption placed as the button asks
        QStylePainter painter(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        const QString caption = option.text;
        // With the text left in, the style would draw the caption in the centre as well and it
        // would show twice.
        option.text.clear();
        painter.drawControl(QStyle::CE_PushButton, option);
        QRect area = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this).adjusted(2, 1, -2, -1);
        int flags = Qt::TextShowMnemonic;
        switch (button->CaptionAlignment()) {
            case taLeftJustify: flags |= Qt::AlignLeft; break;
            case taRightJustify: flags |= Qt::AlignRight; break;
            default: flags |= Qt::AlignHCenter; break;
        }
        switch (button->CaptionLayout()) {
            case tlTop: flags |= Qt::AlignTop; break;
            case tlBottom: flags |= Qt::AlignBottom; break;
            default: flags |= Qt::AlignVCenter; break;
        }
        if (button->CaptionWordWrap()) flags |= Qt::TextWordWrap;
        painter.drawItemText(area, flags, option.palette, isEnabled(), caption, QPalette::ButtonText);
    }
};

}  // namespace

TCustomButton::TCustomButton(TComponent* AOwner) : TButtonControl(AOwner) {
    // The click arrives through the Qt signal connected in CreateView, so the layer's own click
    // handling from the mouse is switched off; with both, one press could run Click twice.
    SetControlStyle(ControlStyle() & ~(csClickEvents | csDoubleClicks));
    SetBounds(0, 0, 75, 25);
    SetTabStop(true);
}

void TCustomButton::SetDefault(bool Value) {
    if (Value == FDefault) return;
    FDefault = Value;
    if (FView) static_cast<QPushButton*>(FView)->setDefault(Value);
}

// Tells whether Enter presses this button. A focused button takes Enter for itself, and the
// default button steps back for that time; when the focus is on another kind of control, or
// nowhere, FDefault decides.
bool TCustomButton::Active() const {
    TCustomForm* form = GetParentForm(this);
    TWinControl* focused = form ? form->ActiveControl() : nullptr;
    if (focused && dynamic_cast<TCustomButton*>(focused)) return focused == this;
    return FDefault;
}

// The modal result is set before the inherited Click runs the handler, so a handler can still
// replace it or set it back to mrNone to keep the form open.
void TCustomButton::Click() {
    if (TCustomForm* form = GetParentForm(this)) {
        if (FModalResult != mrNone) form->SetModalResult(FModalResult);
    }
    TButtonControl::Click();
}

// Enter goes to the active button and Escape to the cancel button, in both cases only when it can
// take the focus. With Shift, Ctrl or Alt held the key is left to others.
bool TCustomButton::DoDialogKey(Word Key, TShiftState Shift) {
    if (Shift & (ssShift | ssCtrl | ssAlt)) return false;
    if (((Key == VK_RETURN && Active()) || (Key == VK_ESCAPE && FCancel)) && CanFocus()) {
        Click();
        return true;
    }
    return false;
}

bool TCustomButton::DoDialogChar(char32_t Key) {
    if (IsAccel(Key, Caption()) && CanFocus()) {
        Click();
        return true;
    }
    return false;
}

QWidget* TCustomButton::CreateView(QWidget* ParentWidget) {
    auto* button = new TButtonView(ParentWidget);
    button->setFocusPolicy(Qt::StrongFocus);
    // The button is also the context object, so the connection ends with the widget and cannot
    // outlive it.
    QObject::connect(button, &QPushButton::clicked, button, [this] { Guarded(this, [&] { Click(); }); });
    return button;
}

// Properties may be set before the widget exists, when the setters can only store them; this
// brings a new widget up to date.
void TCustomButton::InitView() {
    TButtonControl::InitView();
    static_cast<QPushButton*>(FView)->setDefault(FDefault);
    UpdateViewText();
}

void TCustomButton::TextChanged() {
    UpdateViewText();
    TButtonControl::TextChanged();
}

void TCustomButton::UpdateViewText() {
    if (!FView) return;
    auto* button = static_cast<QPushButton*>(FView);
    button->setText(ToQ(Caption()));
    // Must follow setText, because Qt derives a shortcut from an "&" in the text each time. Left
    // in place, it would answer the same key as DoDialogChar.
    button->setShortcut(QKeySequence());  // the layer handles accelerators
}

// --- edits -------------------------------------------------------------------------------------

namespace {

class TEditView : public QLineEdit {
public:
    explicit TEditView(QWidget* Parent) : QLineEdit(Parent) {}
};

class TMemoView : public QPlainTextEdit {
public:
    explicit TMemoView(QWidget* Parent) : QPlainTextEdit(Parent) {}
    // Narrows the area the text is laid out and shown in.
    void SetTextArea(int Left, int Right) {
        // Makes the protected Qt call available. Right is a position, the margin a distance from
        // the right edge: a widget 200 wide with Right = 180 gets a margin of 20. A Right beyond
        // the edge gives no margin.
        setViewportMargins(Left, 0, std::max(0, width() - Right), 0);
    }
};

}  // namespace

// The control, not the widget, holds the state: FText in UTF-8 and the selection in characters,
// valid with or without a view. UpdateViewText pushes that state to the widget, while
// ViewTextEdited and ViewSelectionChanged bring back what the user did. FUpdatingView is set
// during a push so that the widget's own signals are not taken for user input.
TCustomEdit::TCustomEdit(TComponent* AOwner) : TWinControl(AOwner) {
    SetParentColor(false);
    SetColor(clWindow);
    SetBounds(0, 0, 121, 21);
    SetTabStop(true);
}

std::string TCustomEdit::Text() const { return FText; }

// Goes through QString so that letters outside ASCII change case too. The result can be longer
// than the input, as a German sharp s becomes "SS" in upper case, so lengths must be taken after
// this call.
std::string TCustomEdit::ApplyCharCase(const std::string& Value) const {
    switch (FCharCase) {
        case ecUpperCase: return FromQ(ToQ(Value).toUpper());
        case ecLowerCase: return FromQ(ToQ(Value).toLower());
        default: return Value;
    }
}

// Compares after the case conversion: setting "abc" on an upper-case edit that holds "ABC" does
// nothing, and the selection stays. Otherwise the caret goes to the start, and the selection is
// reset before UpdateViewText because that call sends it to the widget as well.
void TCustomEdit::SetText(const std::string& Value) {
    std::string text = ApplyCharCase(Value);
    if (text == FText) return;
    FText = text;
    FSelStart = 0;
    FSelLength = 0;
    UpdateViewText();
    Change();
}

// Leaves out the case conversion, the modified flag and OnChange; the caller gets exactly the text
// it passes.
void TCustomEdit::SetTextSilently(const std::string& Value) {
    FText = Value;
    UpdateViewText();
}

// Runs for changes made by code as well as by the user. The flag is set first, so a handler can
// already read it or clear it.
void TCustomEdit::Change() {
    FModified = true;
    if (OnChange) OnChange(this);
}

void TCustomEdit::SetMaxLength(int Value) {
    // Zero stands for no limit, and negative values become zero.
    FMaxLength = std::max(0, Value);
    UpdateViewText();
}

// Has no test for an unchanged value, because InitView calls it with the stored one to set up a
// new widget. Without a view both casts give null and only the field changes.
void TCustomEdit::SetReadOnly(bool Value) {
    FReadOnly = Value;
    if (auto* e = qobject_cast<QLineEdit*>(FView)) e->setReadOnly(Value);
    if (auto* m = qobject_cast<QPlainTextEdit*>(FView)) m->setReadOnly(Value);
}

void TCustomEdit::SetPasswordChar(char32_t Value) {
    FPasswordChar = Value;
    if (auto* e = qobject_cast<QLineEdit*>(FView)) {
        e->setEchoMode(Value ? QLineEdit::Password : QLineEdit::Normal);
        // The style sheet property takes the character as its code point in decimal, so '*' is
        // written as 42.
        if (Value) e->setStyleSheet(QStringLiteral("lineedit-password-character: %1").arg(static_cast<uint>(Value)));
        else e->setStyleSheet(QString());
    }
}

// Converts the present text as well. Going back to normal case leaves the text as it is, since the
// earlier spelling is not kept.
void TCustomEdit::SetCharCase(TEditCharCase Value) {
    if (Value == FCharCase) return;
    FCharCase = Value;
    std::string text = ApplyCharCase(FText);
    if (text != FText) {
        FText = text;
        UpdateViewText();
        Change();
    }
}

void TCustomEdit::SetBorderStyle(TBorderStyle Value) {
    FBorderStyle = Value;
    if (auto* e = qobject_cast<QLineEdit*>(FView)) e->setFrame(Value != bsNone);
    // memos and rich edits alike
    if (auto* m = qobject_cast<QFrame*>(FView)) m->setFrameShape(Value != bsNone ? QFrame::StyledPanel : QFrame::NoFrame);
    // a borderless memo's text starts at its edge, so a memo one line high shows its line
    if (auto* p = qobject_cast<QPlainTextEdit*>(FView)) {
        // the new margin re-lays the document, which tells of a text change: not the user's edit
        const bool updating = FUpdatingView;
        FUpdatingView = true;
        p->document()->setDocumentMargin(Value != bsNone ? 4 : 0);
        // Puts back the earlier value rather than false, so that a call made during another update
        // does not end the muting too soon.
        FUpdatingView = updating;
    }
}

int TCustomEdit::SelStart() const { return FSelStart; }
int TCustomEdit::SelLength() const { return FSelLength; }

// Counts in characters, not bytes, and drops the selection. To select a range, set the start first
// and the length after it; the other way round the length is lost.
void TCustomEdit::SetSelStart(int Value) {
    FSelStart = std::clamp(Value, 0, rtl::Utf8Length(FText));
    FSelLength = 0;
    UpdateViewText();
}

void TCustomEdit::SetSelLength(int Value) {
    // The selection ends at the end of the text at the latest: with 10 characters and a start of
    // 7, a length of 5 becomes 3.
    FSelLength = std::clamp(Value, 0, rtl::Utf8Length(FText) - FSelStart);
    UpdateViewText();
}

std::string TCustomEdit::SelText() const { return rtl::Utf8Copy(FText, FSelStart, FSelLength); }

// Replaces the selection, or inserts at the caret when nothing is selected, and leaves the caret
// behind the new text. It checks neither the length limit nor read-only; DefaultCut and
// DefaultPaste do that before calling it.
void TCustomEdit::SetSelText(const std::string& Value) {
    std::string insert = ApplyCharCase(Value);
    // Positions count characters but substr counts bytes. In "héllo" with start 1 and length 1,
    // the é takes two bytes, so a = 1 and b = 3; replacing it with "e" gives "hello" and the caret
    // at 2.
    size_t a = rtl::Utf8Offset(FText, FSelStart), b = rtl::Utf8Offset(FText, FSelStart + FSelLength);
    std::string text = FText.substr(0, a) + insert + FText.substr(b);
    int caret = FSelStart + rtl::Utf8Length(insert);
    bool changed = text != FText;
    FText = text;
    FSelStart = caret;
    FSelLength = 0;
    UpdateViewText();
    if (changed) Change();
}

void TCustomEdit::SelectAll() {
    FSelStart = 0;
    FSelLength = rtl::Utf8Length(FText);
    UpdateViewText();
}

// Copy, cut and paste go out as messages, so a descendant or a handler can see or replace them
// before DefaultHandler does the standard work.
void TCustomEdit::CopyToClipboard() { Perform(WM_COPY, 0, 0); }

void TCustomEdit::CutToClipboard() { Perform(WM_CUT, 0, 0); }

void TCustomEdit::PasteFromClipboard() { Perform(WM_PASTE, 0, 0); }

void TCustomEdit::DefaultHandler(TMessage& Message) {
    switch (Message.Msg) {
        case WM_COPY: DefaultCopy(); return;
        case WM_CUT: DefaultCut(); return;
        case WM_PASTE: DefaultPaste(); return;
        case WM_VSCROLL:
            // a multi-line edit scrolls; the caret and the selection stay where they are
            ScrollView(FView, static_cast<int>(Message.WParam & 0xFFFF), static_cast<int>((Message.WParam >> 16) & 0xFFFF));
            return;
        default: TWinControl::DefaultHandler(Message);
    }
}

void TCustomEdit::DefaultCopy() {
    // A masked edit does not give its text to the clipboard.
    if (FSelLength > 0 && !FPasswordChar) QGuiApplication::clipboard()->setText(ToQ(SelText()));
}

void TCustomEdit::DefaultCut() {
    if (FSelLength == 0 || FReadOnly || FPasswordChar) return;
    // The copy must come first, since SetSelText removes the very selection it reads.
    DefaultCopy();
    SetSelText("");
}

void TCustomEdit::DefaultPaste() {
    if (FReadOnly) return;
    std::string text = FromQ(QGuiApplication::clipboard()->text());
    if (FMaxLength > 0) {
        // The selected text will be replaced, so its length counts as free. With a limit of 10, 8
        // characters present and 3 of them selected, room is 10 - (8 - 3) = 5, and a longer
        // clipboard text is cut to its first 5 characters.
        int room = FMaxLength - (rtl::Utf8Length(FText) - FSelLength);
        if (room <= 0) return;
        if (rtl::Utf8Length(text) > room) text = rtl::Utf8Copy(text, 0, room);
    }
    SetSelText(text);
}

bool ClipboardHasText() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    // The clipboard may offer a text format with nothing in it, so the text itself is looked at
    // too.
    return data && data->hasText() && !data->text().isEmpty();
}

// The undo history lives in the widget, so an edit without a view has nothing to undo.
bool TCustomEdit::CanUndo() const {
    if (FReadOnly) return false;
    if (auto* edit = qobject_cast<QLineEdit*>(FView)) return edit->isUndoAvailable();
    if (auto* memo = qobject_cast<QPlainTextEdit*>(FView)) return memo->document()->isUndoAvailable();
    return false;
}

bool TCustomEdit::CanRedo() const {
    if (FReadOnly) return false;
    if (auto* edit = qobject_cast<QLineEdit*>(FView)) return edit->isRedoAvailable();
    if (auto* memo = qobject_cast<QPlainTextEdit*>(FView)) return memo->document()->isRedoAvailable();
    return false;
}

void TCustomEdit::Undo() {
    if (!CanUndo()) return;
    if (auto* edit = qobject_cast<QLineEdit*>(FView)) {
        // the widget reports no edit for its own undo: the layer takes the text from it
        edit->undo();
        ViewTextEdited(FromQ(edit->text()));
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(FView)) {
        // No hand-over is needed here: the memo's textChanged signal, connected in
        // TMemo::CreateView, fires for an undo too and brings the text back.
        memo->undo();
    }
}

void TCustomEdit::Redo() {
    if (!CanRedo()) return;
    if (auto* edit = qobject_cast<QLineEdit*>(FView)) {
        edit->redo();
        ViewTextEdited(FromQ(edit->text()));
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(FView)) {
        memo->redo();
    }
}

// The selection is made before the inherited call, so an enter handler finds it in place and may
// set another one.
void TCustomEdit::DoEnter() {
    // entered from the keyboard (not by a click), a single-line edit selects its text
    if (FAutoSelect && !dynamic_cast<TMemo*>(this) && QGuiApplication::mouseButtons() == Qt::NoButton) SelectAll();
    TWinControl::DoEnter();
}

QWidget* TCustomEdit::CreateView(QWidget* ParentWidget) {
    auto* edit = new TEditView(ParentWidget);
    edit->setFocusPolicy(Qt::StrongFocus);
    // textEdited fires for the user's typing but not for setText. The two connections below do
    // fire when code moves the caret or selection, which is why they depend on FUpdatingView.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [this, edit](const QString& text) {
        if (FUpdatingView) return;
        Guarded(this, [&] { ViewTextEdited(FromQ(text)); });
        (void)edit;
    });
    QObject::connect(edit, &QLineEdit::selectionChanged, edit, [this, edit] {
        if (FUpdatingView) return;
        QString t = edit->text();
        // The length is the difference of two converted ends, not a converted length. With an
        // emoji before "ab" and "a" selected, the units 2 and 3 become the characters 1 and 2, so
        // the length is 1.
        if (edit->hasSelectedText())
            ViewSelectionChanged(Utf16ToChars(t, edit->selectionStart()),
                                 Utf16ToChars(t, edit->selectionStart() + edit->selectionLength()) -
                                     Utf16ToChars(t, edit->selectionStart()));
        else
            ViewSelectionChanged(Utf16ToChars(t, edit->cursorPosition()), 0);
    });
    QObject::connect(edit, &QLineEdit::cursorPositionChanged, edit, [this, edit](int, int pos) {
        // With a selection present, the handler above has already stored it; going on here would
        // set its length back to 0.
        if (FUpdatingView || edit->hasSelectedText()) return;
        ViewSelectionChanged(Utf16ToChars(edit->text(), pos), 0);
    });
    return edit;
}

// Replays the stored properties on a new widget by calling the setters with the values they
// already hold. A setter called here must therefore not return early when the value is unchanged.
void TCustomEdit::InitView() {
    TWinControl::InitView();
    SetReadOnly(FReadOnly);
    SetPasswordChar(FPasswordChar);
    SetBorderStyle(FBorderStyle);
    UpdateViewText();
    ApplyFormatRect();
    if (FHasFormatRect && qobject_cast<QTextEdit*>(FView)) {
        // descendants set their own wrapping after this: the rectangle goes on once they are done
        // (the control may be gone by then while its view waits to be deleted)
        QMetaObject::invokeMethod(
            FView,
            [this, view = FView] {
                if (ControlOfWidget(view) == this) Guarded(this, [&] { ApplyFormatRect(); });
            },
            Qt::QueuedConnection);
    }
}

// Only the left and right limits are kept; top and height follow the client area. Until a
// rectangle has been set, the whole client area is the answer.
TRect TCustomEdit::FormatRect() const {
    if (!FHasFormatRect) return ClientRect();
    return Rect(FFormatLeft, 0, FFormatRight, ClientHeight());
}

void TCustomEdit::SetFormatRect(const TRect& Value) {
    FHasFormatRect = true;
    // The left limit is not negative and the right one not less than the left, so the later
    // subtractions give a width of zero at worst: -5 and -2 become 0 and 0.
    FFormatLeft = std::max(0, Value.Left);
    FFormatRight = std::max(FFormatLeft, Value.Right);
    ApplyFormatRect();
}

void TCustomEdit::Resize() {
    TWinControl::Resize();
    ApplyFormatRect();  // the right margin is measured from the edge that moved
}

// Each kind of widget narrows its text in its own way: margins for a line edit, viewport margins
// for a memo, a fixed line width for rich text. Margins are distances from the edge, so an edit
// 121 wide with a right limit of 100 gets 21.
void TCustomEdit::ApplyFormatRect() {
    if (!FView || !FHasFormatRect) return;
    if (auto* line = qobject_cast<QLineEdit*>(FView)) {
        line->setTextMargins(FFormatLeft, 0, std::max(0, line->width() - FFormatRight), 0);
    } else if (auto* memo = dynamic_cast<TMemoView*>(FView)) {
        memo->SetTextArea(FFormatLeft, FFormatRight);
    } else if (auto* rich = qobject_cast<QTextEdit*>(FView)) {
        // rich text is laid out to the rectangle's width and scrolls when wider than the window
        rich->setLineWrapMode(QTextEdit::FixedPixelWidth);
        rich->setLineWrapColumnOrWidth(std::max(1, FFormatRight - FFormatLeft));
    }
}

// Needs an existing view. A disabled edit keeps the colours that the inherited call has given it.
void TCustomEdit::ApplyViewColors() {
    TWinControl::ApplyViewColors();
    if (!Enabled()) return;
    QPalette pal = FView->palette();
    pal.setColor(QPalette::Base, ToQColor(Color()));
    pal.setColor(QPalette::Text, ToQColor(Font()->Color()));
    FView->setPalette(pal);
}

// Handles the single-line widget alone; TMemo overrides it. FUpdatingView covers the limit, the
// text and the selection, because each of these steps can make the widget send signals.
void TCustomEdit::UpdateViewText() {
    auto* edit = qobject_cast<QLineEdit*>(FView);
    if (!edit) return;
    FUpdatingView = true;
    QString text = ToQ(FText);
    int length = static_cast<int>(text.size());
    // text set by code may pass the limit; the user cannot add to it
    // setting the limit sets the text again, which would drop the undo history
    const int limit = FMaxLength > 0 ? std::max(FMaxLength, length) : std::max(32767, length);
    // With a limit of 10 and a text of 14 units set by code, limit is 14, so the widget shows the
    // text whole instead of cutting it.
    if (edit->maxLength() != limit) edit->setMaxLength(limit);
    // setText clears the undo history and moves the caret, so it is left out when the widget
    // already shows the text, as after ordinary typing.
    if (edit->text() != text) edit->setText(text);
    // The widget counts UTF-16 units. Both ends are converted from the start of the text, as
    // characters of two units may lie before or inside the selection.
    int start = CharsToUtf16(text, FSelStart), end = CharsToUtf16(text, FSelStart + FSelLength);
    if (end > start) edit->setSelection(start, end - start);
    else edit->setCursorPosition(start);
    FUpdatingView = false;
}

// Takes over what the user did in the widget: reads the caret, checks the limit, stores the text,
// shows the result and then reports the change. The caret is read first because UpdateViewText
// moves it.
void TCustomEdit::ViewTextEdited(const std::string& NewText) {
    std::string text = ApplyCharCase(NewText);
    auto* edit = qobject_cast<QLineEdit*>(FView);
    int caret = edit ? Utf16ToChars(edit->text(), edit->cursorPosition()) : rtl::Utf8Length(text);
    // A text over the limit is refused only when it has also grown. With a limit of 10 and 14
    // characters set by code, deleting one (13) is accepted and typing one (15) is not.
    if (FMaxLength > 0 && rtl::Utf8Length(text) > FMaxLength && rtl::Utf8Length(text) > rtl::Utf8Length(FText)) {
        UpdateViewText();  // past the limit: the widget goes back to the layer's text
        return;
    }
    bool changed = text != FText;
    FText = text;
    FSelStart = caret;
    FSelLength = 0;
    // Runs before Change, so a handler finds the widget and FText in agreement.
    if (text != NewText || edit) UpdateViewText();
    if (changed) Change();
}

// Only records what the widget already shows; pushing it back from here would disturb a selection
// still being made.
void TCustomEdit::ViewSelectionChanged(int Start, int Length) {
    FSelStart = Start;
    FSelLength = Length;
}

// --- memo --------------------------------------------------------------------------------------

std::vector<std::string> TMemoStrings::Split() const {
    // The lines are not stored but cut from the memo's text on each call. "a\r\nb" and
    // "a\r\nb\r\n" both give two lines, as a final break ends a line and does not begin another.
    // An empty text has no lines, while a text of a single break has one empty line.
    std::vector<std::string> lines;
    const std::string& text = FMemo->FText;
    if (text.empty()) return lines;
    size_t start = 0;
    while (true) {
        size_t br = text.find("\r\n", start);
        if (br == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, br - start));
        start = br + 2;
    }
    if (!lines.empty() && lines.back().empty()) lines.pop_back();  // after the last break
    return lines;
}

// Each line gets a break, the last one too, so that an empty last line survives the next Split.
// SetText moves the caret to the start and reports a change if the text differs.
void TMemoStrings::Join(const std::vector<std::string>& Lines) {
    std::string text;
    for (const auto& line : Lines) text += line + "\r\n";
    FMemo->SetText(text);
}

std::string TMemoStrings::Get(int Index) const {
    auto lines = Split();
    // IndexError must not return, since the access below has no other check. Put, Insert and
    // Delete depend on this as well.
    if (Index < 0 || Index >= static_cast<int>(lines.size())) IndexError(Index);
    return lines[static_cast<size_t>(Index)];
}

// Splits the whole text, so a loop that calls it and Get for every line does that work twice per
// line.
int TMemoStrings::GetCount() const { return static_cast<int>(Split().size()); }

void TMemoStrings::Put(int Index, const std::string& S) {
    auto lines = Split();
    if (Index < 0 || Index >= static_cast<int>(lines.size())) IndexError(Index);
    // A string with breaks inside is accepted, but it counts as several lines from the next Split
    // on, so the indexes behind it shift.
    lines[static_cast<size_t>(Index)] = NormaliseLineBreaks(S);
    Join(lines);
}

void TMemoStrings::Insert(int Index, const std::string& S) {
    auto lines = Split();
    // Index may equal the number of lines here, which appends.
    if (Index < 0 || Index > static_cast<int>(lines.size())) IndexError(Index);
    lines.insert(lines.begin() + Index, NormaliseLineBreaks(S));
    Join(lines);
}

void TMemoStrings::Delete(int Index) {
    auto lines = Split();
    if (Index < 0 || Index >= static_cast<int>(lines.size())) IndexError(Index);
    lines.erase(lines.begin() + Index);
    Join(lines);
}

void TMemoStrings::Clear() { FMemo->SetText(""); }

void TMemoStrings::SetText(const std::string& Value) { FMemo->SetText(Value); }

// Holds back only the painting; the text and the change events still follow each call.
void TMemoStrings::SetUpdateState(bool Updating) {
    if (FMemo->View()) FMemo->View()->setUpdatesEnabled(!Updating);
}

TMemo::TMemo(TComponent* AOwner) : TCustomEdit(AOwner), FLines(std::make_unique<TMemoStrings>(this)) {
    SetBounds(0, 0, 185, 89);
}

TMemo::~TMemo() = default;

// Does the inherited work with the breaks brought to CR LF first, because Split, CaretPos and
// SetCaretPos would not see a lone CR or LF as a line end.
void TMemo::SetText(const std::string& Value) {
    std::string text = ApplyCharCase(NormaliseLineBreaks(Value));
    if (text == FText) return;
    FText = text;
    FSelStart = 0;
    FSelLength = 0;
    UpdateViewText();
    Change();
}

void TMemo::SetWordWrap(bool Value) {
    FWordWrap = Value;
    if (auto* m = qobject_cast<QPlainTextEdit*>(FView))
        m->setLineWrapMode(Value ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

void TMemo::SetScrollBars(TScrollStyle Value) {
    FScrollBars = Value;
    if (auto* m = qobject_cast<QPlainTextEdit*>(FView)) {
        // Each bar is either always shown or never; none comes and goes with the length of the
        // text.
        bool h = Value == ssHorizontal || Value == ssBoth, v = Value == ssVertical || Value == ssBoth;
        m->setHorizontalScrollBarPolicy(h ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        m->setVerticalScrollBarPolicy(v ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    }
}

void TMemo::SetAlignment(TAlignment Value) {
    FAlignment = Value;
    if (auto* m = qobject_cast<QPlainTextEdit*>(FView)) {
        // The option is read, changed and written back so that its other settings stay as they
        // were.
        QTextOption option = m->document()->defaultTextOption();
        option.setAlignment(Value == taCenter ? Qt::AlignHCenter : Value == taRightJustify ? Qt::AlignRight : Qt::AlignLeft);
        m->document()->setDefaultTextOption(option);
    }
}

// Arrows and characters are claimed in every case, Enter and Tab only when asked for; otherwise
// those two stay with the dialog.
unsigned TMemo::DialogCode() const {
    unsigned code = dlgcWantArrows | dlgcWantChars | dlgcKeyDownFirst;
    // a read-only memo has no line to break: Enter is the dialog's
    if (FWantReturns && !ReadOnly()) code |= dlgcWantReturn;
    if (FWantTabs) code |= dlgcWantTab;
    return code;
}

// X is the character within the line and Y the line, both from 0, for the start of the selection.
// In "ab\r\ncd" with FSelStart = 5, the text before is "ab\r\nc": one break, and one character
// after it, so the result is {1, 1}.
TPoint TMemo::CaretPos() const {
    std::string before = FText.substr(0, rtl::Utf8Offset(FText, FSelStart));
    int line = 0;
    size_t lineStart = 0;
    for (size_t p = before.find("\r\n"); p != std::string::npos; p = before.find("\r\n", p + 2)) {
        ++line;
        lineStart = p + 2;
    }
    return {rtl::Utf8Length(before.substr(lineStart)), line};
}

// The reverse of CaretPos. For {1, 1} in "ab\r\ncd", the first line adds 2 + 2 characters and X
// adds 1, so SetSelStart gets 5. A Y past the last line means the last line, a negative one the
// first, and X is held within its line.
void TMemo::SetCaretPos(TPoint Value) {
    int chars = 0, line = 0;
    size_t pos = 0;
    while (line < Value.Y) {
        size_t br = FText.find("\r\n", pos);
        if (br == std::string::npos) break;
        chars += rtl::Utf8Length(FText.substr(pos, br - pos)) + 2;
        pos = br + 2;
        ++line;
    }
    size_t br = FText.find("\r\n", pos);
    int lineLength = rtl::Utf8Length(FText.substr(pos, br == std::string::npos ? std::string::npos : br - pos));
    SetSelStart(chars + std::clamp(Value.X, 0, lineLength));
}

QWidget* TMemo::CreateView(QWidget* ParentWidget) {
    auto* memo = new TMemoView(ParentWidget);
    memo->setFocusPolicy(Qt::StrongFocus);
    memo->setTabChangesFocus(false);
    // Unlike textEdited of a line edit, this signal also fires when code sets the text, so the
    // FUpdatingView test keeps UpdateViewText from coming back here as an edit.
    QObject::connect(memo, &QPlainTextEdit::textChanged, memo, [this, memo] {
        if (FUpdatingView) return;
        Guarded(this, [&] { ViewTextEdited(FromQ(memo->toPlainText())); });
    });
    QObject::connect(memo, &QPlainTextEdit::cursorPositionChanged, memo, [this, memo] {
        if (FUpdatingView) return;
        QTextCursor c = memo->textCursor();
        QString plain = memo->toPlainText();
        // the layer counts CR LF as two characters
        auto chars = [&](int units) {
            // Adds one for each break before the position, as the widget has "\n" where FText has
            // two characters: in "ab\ncd", 4 units become 4 + 1 = 5.
            return Utf16ToChars(plain, units) + static_cast<int>(plain.left(units).count(QLatin1Char('\n')));
        };
        int a = chars(c.selectionStart()), b = chars(c.selectionEnd());
        ViewSelectionChanged(a, b - a);
    });
    return memo;
}

// The inherited part already fills in the text, through TMemo::UpdateViewText; wrapping, scroll
// bars and alignment exist only for the memo widget and follow here.
void TMemo::InitView() {
    TCustomEdit::InitView();
    SetWordWrap(FWordWrap);
    SetScrollBars(FScrollBars);
    SetAlignment(FAlignment);
}

void TMemo::UpdateViewText() {
    auto* memo = qobject_cast<QPlainTextEdit*>(FView);
    if (!memo) return;
    FUpdatingView = true;
    QString text = ToViewText(FText);
    // setPlainText throws away the undo history, so it runs only when the text really differs.
    if (memo->toPlainText() != text) memo->setPlainText(text);
    // positions count CR LF as two characters; the widget has one
    std::string before = FText.substr(0, rtl::Utf8Offset(FText, FSelStart));
    std::string upto = FText.substr(0, rtl::Utf8Offset(FText, FSelStart + FSelLength));
    // The size of the converted text before a point is that point's position in the widget. For
    // FSelStart = 5 in "ab\r\ncd", "ab\r\nc" becomes "ab\nc" and a = 4.
    int a = static_cast<int>(ToViewText(before).size()), b = static_cast<int>(ToViewText(upto).size());
    QTextCursor c = memo->textCursor();
    c.setPosition(std::min(a, static_cast<int>(text.size())));
    // The first setPosition places the anchor and the second, with KeepAnchor, drags the selection
    // to its end. Without KeepAnchor the selection would collapse to a caret.
    c.setPosition(std::min(b, static_cast<int>(text.size())), QTextCursor::KeepAnchor);
    memo->setTextCursor(c);
    FUpdatingView = false;
}

// The selection is not touched here, as the cursorPositionChanged connection reports it
// separately.
void TMemo::ViewTextEdited(const std::string& NewText) {
    std::string text = ApplyCharCase(NormaliseLineBreaks(NewText));
    // The widget also sends textChanged when only the layout has changed; an equal text is no edit
    // and must not set the modified flag.
    if (text == FText) return;
    FText = text;
    // In normal case the widget already shows this text. Only a case conversion can make the two
    // differ, and then the converted text is written back.
    if (CharCase() != ecNormal) UpdateViewText();
    Change();
}

// --- check box and radio button ----------------------------------------------------------------

namespace {

class TCheckBoxView : public QCheckBox {
public:
    // The widget must be able to show the grey state whenever the control is in it. Whether the
    // user can reach that state is decided by Toggle, from FAllowGrayed.
    TCheckBoxView(TCustomCheckBox* Box, QWidget* Parent) : QCheckBox(Parent), FBox(Box) { setTristate(true); }

protected:
    // Replaces Qt's own step to the next state: Toggle picks the state, and SetState then sets the
    // widget through UpdateViewState.
    void nextCheckState() override {
        Guarded(FBox, [&] { FBox->Toggle(); });
    }
    // a click anywhere on the control counts, as on the platform
    bool hitButton(const QPoint& Pos) const override { return rect().contains(Pos); }
    void paintEvent(QPaintEvent* Event) override {
        if (!FBox->OwnerDraw()) {
            QCheckBox::paintEvent(Event);
            return;
        }
        if (!ControlOfWidget(this)) return;  // going away
        Guarded(FBox, [&] {
            QPainter painter(this);
            // A canvas made for this one paint, loaded with the control's font and colour before
            // DrawItem gets it.
            TCanvas canvas;
            canvas.Font()->Assign(FBox->Font());
            canvas.Brush()->SetColor(FBox->Color());
            canvas.BeginPaint(&painter, FromQRect(Event->rect()));
            FBox->DrawItem(&canvas, hasFocus());
            canvas.EndPaint();
        });
    }

private:
    TCustomCheckBox* FBox;
};

class TRadioView : public QRadioButton {
public:
    // Qt would otherwise uncheck neighbouring buttons by itself; TRadioButton::SetChecked does
    // this among the controls of the same parent.
    TRadioView(TRadioButton* Button, QWidget* Parent) : QRadioButton(Parent), FButton(Button) { setAutoExclusive(false); }

protected:
    // A click only ever checks. The widget is then set from the control, which has the last word
    // if a handler changed the state.
    void nextCheckState() override {
        Guarded(FButton, [&] { FButton->SetChecked(true); });
        setChecked(FButton->Checked());
    }
    bool hitButton(const QPoint& Pos) const override { return rect().contains(Pos); }

private:
    TRadioButton* FButton;
};

}  // namespace

TCustomCheckBox::TCustomCheckBox(TComponent* AOwner) : TButtonControl(AOwner) {
    SetControlStyle(ControlStyle() & ~(csClickEvents | csDoubleClicks));
    SetParentColor(true);
    SetBounds(0, 0, 97, 17);
    SetTabStop(true);
}

// The field and the widget are up to date before StateSet and Click run, so a handler sees the new
// state in both. Click also runs when code sets the state, unless FClicksDisabled is set; setting
// the same state again does nothing.
void TCustomCheckBox::SetState(TCheckBoxState Value) {
    if (Value == FState) return;
    FState = Value;
    UpdateViewState();
    StateSet();
    if (!FClicksDisabled) Click();
}

void TCustomCheckBox::SetOwnerDraw(bool Value) {
    FOwnerDraw = Value;
    Invalidate();
}

// Does nothing here; a descendant overrides it to draw the box itself. The view calls it with a
// ready canvas and the focus state while OwnerDraw is on.
void TCustomCheckBox::DrawItem(TCanvas*, bool) {}

void TCustomCheckBox::SetAllowGrayed(bool Value) {
    FAllowGrayed = Value;
    // Goes through SetState, so a box that leaves the grey state this way also reports a click.
    if (!Value && FState == cbGrayed) SetState(cbUnchecked);
}

void TCustomCheckBox::SetAlignment(TLeftRight Value) {
    FAlignment = Value;
    // The caption goes to the left of the box by turning the layout direction round.
    if (FView) FView->setLayoutDirection(Value == taLeftSide ? Qt::RightToLeft : Qt::LeftToRight);
}

// With grey allowed the order is unchecked, grey, checked, unchecked; without it the box goes back
// and forth between unchecked and checked.
void TCustomCheckBox::Toggle() {
    switch (FState) {
        case cbUnchecked: SetState(FAllowGrayed ? cbGrayed : cbChecked); break;
        case cbChecked: SetState(cbUnchecked); break;
        case cbGrayed: SetState(cbChecked); break;
    }
}

void TCustomCheckBox::UpdateViewState() {
    if (auto* box = qobject_cast<QCheckBox*>(FView)) {
        // Keeps the widget from signalling a change that came from the control.
        QSignalBlocker block(box);
        box->setCheckState(FState == cbChecked ? Qt::Checked : FState == cbGrayed ? Qt::PartiallyChecked : Qt::Unchecked);
    }
}

bool TCustomCheckBox::DoDialogChar(char32_t Key) {
    if (IsAccel(Key, Caption()) && CanFocus()) {
        SetFocus();
        // The focus may not have arrived, for instance when a handler run by the move sends it
        // elsewhere; the box then keeps its state, though the key still counts as used.
        if (Focused()) Toggle();
        return true;
    }
    return false;
}

QWidget* TCustomCheckBox::CreateView(QWidget* ParentWidget) {
    auto* box = new TCheckBoxView(this, ParentWidget);
    box->setFocusPolicy(Qt::StrongFocus);
    return box;
}

void TCustomCheckBox::InitView() {
    TButtonControl::InitView();
    TextChanged();
    UpdateViewState();
    SetAlignment(FAlignment);
}

void TCustomCheckBox::TextChanged() {
    if (auto* box = qobject_cast<QCheckBox*>(FView)) {
        box->setText(ToQ(Caption()));
        // After setText, for the same reason as in TCustomButton::UpdateViewText.
        box->setShortcut(QKeySequence());
    }
    TButtonControl::TextChanged();
}

TRadioButton::TRadioButton(TComponent* AOwner) : TButtonControl(AOwner) {
    SetControlStyle(ControlStyle() & ~(csClickEvents | csDoubleClicks));
    SetParentColor(true);
    SetBounds(0, 0, 113, 17);
}

// Checking one button unchecks the others with the same parent, so a group is whatever shares a
// parent. The calls for the others pass false and return before the loop, so they neither recurse
// further nor report a click. Click comes last, when the whole group is in its final state.
void TRadioButton::SetChecked(bool Value) {
    if (Value == FChecked) return;
    FChecked = Value;
    // The tab stop moves with the check, so Tab reaches the checked button of a group and passes
    // the rest.
    SetTabStop(Value);
    if (auto* r = qobject_cast<QRadioButton*>(FView)) {
        QSignalBlocker block(r);
        r->setChecked(Value);
    }
    if (!Value) return;
    if (Parent())
        for (int i = 0; i < Parent()->ControlCount(); ++i)
            if (auto* other = dynamic_cast<TRadioButton*>(Parent()->Controls(i)); other && other != this)
                other->SetChecked(false);
    if (!FClicksDisabled) Click();
}

void TRadioButton::SetAlignment(TLeftRight Value) {
    FAlignment = Value;
    if (FView) FView->setLayoutDirection(Value == taLeftSide ? Qt::RightToLeft : Qt::LeftToRight);
}

bool TRadioButton::DoDialogChar(char32_t Key) {
    if (IsAccel(Key, Caption()) && CanFocus()) {
        SetFocus();
        if (Focused()) SetChecked(true);
        return true;
    }
    return false;
}

QWidget* TRadioButton::CreateView(QWidget* ParentWidget) {
    auto* r = new TRadioView(this, ParentWidget);
    r->setFocusPolicy(Qt::StrongFocus);
    return r;
}

void TRadioButton::InitView() {
    TButtonControl::InitView();
    TextChanged();
    static_cast<QRadioButton*>(FView)->setChecked(FChecked);
    SetAlignment(FAlignment);
}

void TRadioButton::TextChanged() {
    if (auto* r = qobject_cast<QRadioButton*>(FView)) {
        r->setText(ToQ(Caption()));
        r->setShortcut(QKeySequence());
    }
    TButtonControl::TextChanged();
}

// --- group box ---------------------------------------------------------------------------------

TCustomGroupBox::TCustomGroupBox(TComponent* AOwner) : TCustomControl(AOwner) {
    // Lets other controls be placed inside the box.
    SetControlStyle(ControlStyle() | csAcceptsControls);
    SetBounds(0, 0, 185, 105);
}

// Keeps the children clear of the caption and the frame: one text line at the top, then two pixels
// on every side. From (0, 0, 185, 105) and a line height of 13 it makes (2, 15, 183, 103).
void TCustomGroupBox::AdjustClientRect(TRect& Rect) const {
    TCustomControl::AdjustClientRect(Rect);
    if (Application->Initialized()) Rect.Top += TextLineHeight(Font());
    InflateRect(Rect, -2, -2);
}

void TCustomGroupBox::Paint() {
    TCanvas* canvas = Canvas();
    canvas->Font()->Assign(Font());
    int h = canvas->TextHeight("0");
    // The frame begins at half the caption's height, so its top line runs through the middle of
    // the text: with h = 13 it lies at 6.
    TRect frame = Rect(0, h / 2, Width(), Height());
    canvas->Brush()->SetColor(Color());
    canvas->FillRect(ClientRect());
    canvas->Brush()->SetColor(clBtnShadow);
    canvas->FrameRect(Rect(frame.Left, frame.Top, frame.Right - 1, frame.Bottom - 1));
    canvas->Brush()->SetColor(clBtnHighlight);
    // The same rectangle once more, one pixel to the right and down in the light colour; the two
    // together look like a groove.
    canvas->FrameRect(Rect(frame.Left + 1, frame.Top + 1, frame.Right, frame.Bottom));
    if (!Caption().empty()) {
        TRect r = Rect(8, 0, 0, h);
        // Only measures: the rectangle starts 8 pixels in and grows to the width of the caption.
        canvas->DrawText(Caption(), r, DT_CALCRECT | DT_SINGLELINE);
        // The caption is drawn last with the box's own colour behind it, which breaks the frame
        // line where the text stands.
        canvas->Brush()->SetColor(Color());
        if (!Enabled()) canvas->Font()->SetColor(clGrayText);
        canvas->DrawText(Caption(), r, DT_SINGLELINE);
    }
}

bool TCustomGroupBox::DoDialogChar(char32_t Key) {
    if (IsAccel(Key, Caption()) && CanFocus()) {
        // Looks first for a child that is a tab stop, then for one that need not be. The key
        // counts as used even when the box has no child to focus.
        TWinControl* c = FindNextControl(nullptr, true, true, false);
        if (!c) c = FindNextControl(nullptr, true, false, false);
        if (c) c->SetFocus();
        return true;
    }
    return false;
}

void TCustomGroupBox::TextChanged() {
    // The caption is drawn by Paint and not held by a Qt widget, so a new one shows only after a
    // repaint.
    Invalidate();
    TCustomControl::TextChanged();
}

void TCustomGroupBox::FontChanged() {
    TCustomControl::FontChanged();
    // AdjustClientRect depends on the height of the font, so the aligned children must be placed
    // anew.
    Realign();
}

}  // namespace ui
