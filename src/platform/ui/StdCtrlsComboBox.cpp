// The standard combo box: its items, its widget with the edit and the drop-down list, owner drawing.
#include "platform/ui/StdCtrls.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QStylePainter>

#include <algorithm>
#include <string>

#include "platform/rtl/Strings.h"
#include "platform/ui/QtBridge.h"
#include "platform/ui/StdCtrlsShared.h"

namespace ui {

using stdctrls::SameTextNoCase;
using stdctrls::TextLineHeight;

// --- combo box ---------------------------------------------------------------------------------

std::string TComboBoxStrings::Get(int Index) const {
    if (Index < 0 || Index >= FComboBox->Count()) IndexError(Index);
    return FComboBox->FRows[static_cast<size_t>(Index)].Text;
}

int TComboBoxStrings::GetCount() const { return FComboBox->Count(); }

// The row keeps the object as a plain number and does not own it: Delete and Clear drop the number
// and leave the object alone.
rtl::TObject* TComboBoxStrings::GetObject(int Index) const {
    if (Index < 0 || Index >= FComboBox->Count()) IndexError(Index);
    return reinterpret_cast<rtl::TObject*>(FComboBox->FRows[static_cast<size_t>(Index)].Data);
}

// Replaces the text by deleting the row and inserting it again, so a sorted box may move the row.
// The object is saved first because Delete throws the row away.
void TComboBoxStrings::Put(int Index, const std::string& S) {
    if (Index < 0 || Index >= FComboBox->Count()) IndexError(Index);
    std::intptr_t data = FComboBox->FRows[static_cast<size_t>(Index)].Data;
    int selected = FComboBox->FItemIndex;
    Delete(Index);
    int at = FComboBox->InsertRow(FComboBox->Sorted() ? -1 : Index, S, data);
    // Delete has set FItemIndex to -1 if this row was the chosen one, so the choice is made again
    // at the new place. A choice on another row is shifted by Delete and InsertRow themselves.
    if (selected == Index) FComboBox->SetItemIndex(at);
}

void TComboBoxStrings::PutObject(int Index, rtl::TObject* AObject) {
    if (Index < 0 || Index >= FComboBox->Count()) IndexError(Index);
    FComboBox->FRows[static_cast<size_t>(Index)].Data = reinterpret_cast<std::intptr_t>(AObject);
}

void TComboBoxStrings::Insert(int Index, const std::string& S) {
    if (Index < 0 || Index > FComboBox->Count()) IndexError(Index);
    FComboBox->InsertRow(Index, S, 0);
}

void TComboBoxStrings::Delete(int Index) {
    if (Index < 0 || Index >= FComboBox->Count()) IndexError(Index);
    auto& c = *FComboBox;
    c.FRows.erase(c.FRows.begin() + Index);
    // The choice stays with its own row: with row 3 chosen, deleting row 1 makes it 2, and
    // deleting row 3 makes it -1. A box with an edit keeps its text, which can stand without an
    // item.
    if (c.FItemIndex == Index) {
        c.FItemIndex = -1;
        if (!c.HasEdit()) c.FText.clear();
    } else if (c.FItemIndex > Index) {
        --c.FItemIndex;
    }
    c.UpdateView();
}

void TComboBoxStrings::Clear() {
    auto& c = *FComboBox;
    c.FRows.clear();
    c.FItemIndex = -1;
    if (!c.HasEdit()) c.FText.clear();
    c.UpdateView();
}

int TComboBoxStrings::Add(const std::string& S) { return FComboBox->InsertRow(-1, S, 0); }

int TComboBoxStrings::AddObject(const std::string& S, rtl::TObject* AObject) {
    return FComboBox->InsertRow(-1, S, reinterpret_cast<std::intptr_t>(AObject));
}

int TComboBoxStrings::IndexOf(const std::string& S) const {
    for (int i = 0; i < FComboBox->Count(); ++i)
        if (SameTextNoCase(FComboBox->FRows[static_cast<size_t>(i)].Text, S)) return i;
    return -1;
}

// Draws the owner-drawn styles' rows through the layer.
class TComboItemDelegate : public QStyledItemDelegate {
public:
    TComboItemDelegate(TCustomComboBox* Combo, QObject* Parent) : QStyledItemDelegate(Parent), FCombo(Combo) {}
    void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override {
        Guarded(FCombo, [&] {
            TCanvas* canvas = FCombo->Canvas();
            canvas->BeginPaint(Painter, FromQRect(Option.rect));
            // Ends the canvas's painting on any way out of the block, also when a draw handler
            // throws, so the canvas does not go on with a painter that belongs to Qt.
            struct TEnd { TCanvas* C; ~TEnd() { C->EndPaint(); } } end{canvas};
            TOwnerDrawState state = 0;
            if (Option.state & QStyle::State_Selected) state |= odSelected;
            if (Option.state & QStyle::State_HasFocus) state |= odFocused;
            // The canvas is shared by the rows, so font and colours are set afresh for this one.
            // Assign comes first, as it would overwrite a highlight colour set before it.
            canvas->Font()->Assign(FCombo->Font());
            canvas->Brush()->SetColor(FCombo->Color());
            if (state & odSelected) {
                canvas->Brush()->SetColor(clHighlight);
                canvas->Font()->SetColor(clHighlightText);
            }
            FCombo->DrawItem(Index.row(), FromQRect(Option.rect), state);
        });
    }
    QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const override {
        int h = FCombo->ItemHeight();
        // FRows changes before UpdateView refills the widget, so Qt could still ask about a row
        // that is gone; such a row gets the common height.
        if (FCombo->Style() == csOwnerDrawVariable && Index.row() < FCombo->Count())
            h = FCombo->FRows[static_cast<size_t>(Index.row())].Height;
        return QSize(Option.rect.width(), h);
    }

private:
    TCustomComboBox* FCombo;
};

class TComboBoxView : public QComboBox {
public:
    TComboBoxView(TCustomComboBox* Combo, QWidget* Parent) : QComboBox(Parent), FCombo(Combo) {}
    void showPopup() override {
        if (!ControlOfWidget(this)) return;
        // The handler runs before the list opens, so it can still fill the items. It can also take
        // the widget from the control, hence the second test below.
        Guarded(FCombo, [&] { FCombo->DropDown(); });
        if (!ControlOfWidget(this)) return;
        FCombo->FDroppedDown = true;
        QComboBox::showPopup();
    }
    // Qt may call this with no list open; FDroppedDown lets CloseUp run once for one opening. The
    // flag falls first, so the handler sees a closed box.
    void hidePopup() override {
        QComboBox::hidePopup();
        if (!ControlOfWidget(this) || !FCombo->FDroppedDown) return;
        FCombo->FDroppedDown = false;
        Guarded(FCombo, [&] { FCombo->CloseUp(); });
    }

protected:
    void paintEvent(QPaintEvent* Event) override {
        if (isEditable() || FCombo->Style() == csDropDownList || !ControlOfWidget(this)) {
            QComboBox::paintEvent(Event);
            return;
        }
        // the owner-drawn styles draw the shown item themselves
        QStylePainter painter(this);
        QStyleOptionComboBox option;
        initStyleOption(&option);
        option.currentText.clear();
        painter.drawComplexControl(QStyle::CC_ComboBox, option);
        QRect area = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
        if (FCombo->ItemIndex() < 0) return;
        Guarded(FCombo, [&] {
            TCanvas* canvas = FCombo->Canvas();
            canvas->BeginPaint(&painter, FromQRect(area));
            struct TEnd { TCanvas* C; ~TEnd() { C->EndPaint(); } } end{canvas};
            canvas->Font()->Assign(FCombo->Font());
            canvas->Brush()->SetColor(FCombo->Color());
            TOwnerDrawState state = odComboBoxEdit;
            if (hasFocus()) {
                state |= odSelected | odFocused;
                canvas->Brush()->SetColor(clHighlight);
                canvas->Font()->SetColor(clHighlightText);
            }
            FCombo->DrawItem(FCombo->ItemIndex(), FromQRect(area), state);
        });
    }

private:
    TCustomComboBox* FCombo;
};

TCustomComboBox::TCustomComboBox(TComponent* AOwner)
    : TWinControl(AOwner), FItems(std::make_unique<TComboBoxStrings>(this)), FCanvas(std::make_unique<TCanvas>()) {
    SetControlStyle(ControlStyle() & ~csClickEvents);
    SetParentColor(false);
    SetColor(clWindow);
    SetBounds(0, 0, 145, 21);
    SetTabStop(true);
}

TCustomComboBox::~TCustomComboBox() {
    // The widget is destroyed here, while the rows and the canvas still exist, because its
    // painting and signals call back into this object.
    FDestroying = true;
    DestroyView();
}

// An Index out of range, such as -1 from Add, means the end of an unsorted box or the sorted place
// in a sorted one. The search passes equal texts: adding "Bob" to "Ada", "Bob", "Cy" stops at 2. A
// valid Index is used as given, even when the box is sorted.
int TCustomComboBox::InsertRow(int Index, const std::string& S, std::intptr_t Data) {
    if (Index < 0 || Index > Count()) {
        Index = Count();
        if (FSorted) {
            Index = 0;
            while (Index < Count() && rtl::AnsiCompareText(FRows[static_cast<size_t>(Index)].Text, S) <= 0) ++Index;
        }
    }
    FRows.insert(FRows.begin() + Index, TRow{S, Data, FItemHeight});
    // The choice moves down with its row: with 2 chosen, an insert at 0, 1 or 2 makes it 3, while
    // -1 stays -1.
    if (FItemIndex >= Index) ++FItemIndex;
    if (FStyle == csOwnerDrawVariable) {
        int h = FItemHeight;
        // The row is already in place, so the handler can read its text and object by index.
        // Without a handler h keeps the common height; a negative answer becomes 0.
        MeasureItem(Index, h);
        FRows[static_cast<size_t>(Index)].Height = std::max(0, h);
    }
    UpdateView();
    return Index;
}

void TCustomComboBox::SetItemIndex(int Value) {
    if (Value < -1 || Value >= Count()) Value = -1;
    // The text is compared too: with an edit, SetText can change it while FItemIndex stays, and
    // choosing the same item again must bring the item's text back.
    if (Value == FItemIndex && (Value < 0 || FText == FRows[static_cast<size_t>(Value)].Text)) return;
    FItemIndex = Value;
    FText = Value >= 0 ? FRows[static_cast<size_t>(Value)].Text : std::string();
    FSelStart = 0;
    FSelLength = HasEdit() ? rtl::Utf8Length(FText) : 0;
    UpdateViewIndex();
}

// Without an edit the text is looked up among the items, and an unknown one clears the choice.
// With an edit it is free text and FItemIndex stays as it was. Neither way calls Change.
void TCustomComboBox::SetText(const std::string& Value) {
    if (!HasEdit()) {
        SetItemIndex(FItems->IndexOf(Value));
        return;
    }
    std::string text = Value;
    if (FCharCase == ecUpperCase) text = FromQ(ToQ(text).toUpper());
    else if (FCharCase == ecLowerCase) text = FromQ(ToQ(text).toLower());
    if (text == FText) return;
    FText = text;
    FSelStart = 0;
    FSelLength = 0;
    UpdateViewIndex();
}

void TCustomComboBox::SetStyle(TComboBoxStyle Value) {
    if (Value == FStyle) return;
    FStyle = Value;
    if (!HasEdit()) SetItemIndex(FItemIndex);
    if (FView) {
        // another kind of widget: made again
        bool had = HandleAllocated();
        // The handle is looked at before this call, which takes it away; a new widget is made at
        // once if there was one.
        DestroyView();
        if (had) HandleNeeded();
    }
}

void TCustomComboBox::SetDroppedDown(bool Value) {
    if (Value == FDroppedDown) return;
    HandleNeeded();
    auto* view = static_cast<QComboBox*>(FView);
    if (Value) view->showPopup();
    else view->hidePopup();
}

void TCustomComboBox::SetDropDownCount(int Value) {
    FDropDownCount = std::max(1, Value);
    if (auto* view = qobject_cast<QComboBox*>(FView)) view->setMaxVisibleItems(FDropDownCount);
}

void TCustomComboBox::SetSorted(bool Value) {
    if (Value == FSorted) return;
    FSorted = Value;
    if (!Value) return;
    std::string selected = FItemIndex >= 0 ? FRows[static_cast<size_t>(FItemIndex)].Text : std::string();
    std::stable_sort(FRows.begin(), FRows.end(),
                     [](const TRow& a, const TRow& b) { return rtl::AnsiCompareText(a.Text, b.Text) < 0; });
    // The rows have moved, so the chosen one is found again by its text; among rows of equal text
    // the first is taken.
    if (FItemIndex >= 0) FItemIndex = FItems->IndexOf(selected);
    UpdateView();
}

void TCustomComboBox::SetMaxLength(int Value) {
    FMaxLength = std::max(0, Value);
    // Qt cuts a text that is longer than the limit, so the limit is raised to fit the present
    // text: with MaxLength 5 and 8 characters in the edit it is 8. Zero means no limit of the
    // box's own.
    if (auto* view = qobject_cast<QComboBox*>(FView); view && view->lineEdit())
        view->lineEdit()->setMaxLength(FMaxLength > 0 ? std::max(FMaxLength, rtl::Utf8Length(FText)) : 32767);
}

void TCustomComboBox::SetCharCase(TEditCharCase Value) {
    FCharCase = Value;
    if (HasEdit()) SetText(FText);
}

int TCustomComboBox::ItemHeight() const {
    if ((FStyle == csOwnerDrawFixed || FStyle == csOwnerDrawVariable) || !Application->Initialized()) return FItemHeight;
    return TextLineHeight(Font());
}

void TCustomComboBox::SetItemHeight(int Value) {
    if (Value > 0) FItemHeight = Value;
    UpdateView();
}

void TCustomComboBox::SetSelStart(int Value) {
    FSelStart = std::clamp(Value, 0, rtl::Utf8Length(FText));
    FSelLength = 0;
    UpdateViewIndex();
}

void TCustomComboBox::SetSelLength(int Value) {
    FSelLength = std::clamp(Value, 0, rtl::Utf8Length(FText) - FSelStart);
    UpdateViewIndex();
}

std::string TCustomComboBox::SelText() const { return rtl::Utf8Copy(FText, FSelStart, FSelLength); }

void TCustomComboBox::SetSelText(const std::string& Value) {
    if (!HasEdit()) return;
    // The selection counts characters and the string holds bytes: in "aéb" with FSelStart 1 and
    // FSelLength 1 the offsets are 1 and 3, as é takes two bytes. With nothing selected both are
    // equal and Value is inserted at the caret.
    size_t a = rtl::Utf8Offset(FText, FSelStart), b = rtl::Utf8Offset(FText, FSelStart + FSelLength);
    FText = FText.substr(0, a) + Value + FText.substr(b);
    FSelStart += rtl::Utf8Length(Value);
    FSelLength = 0;
    UpdateViewIndex();
}

void TCustomComboBox::SelectAll() {
    FSelStart = 0;
    FSelLength = rtl::Utf8Length(FText);
    UpdateViewIndex();
}

void TCustomComboBox::Clear() {
    FItems->Clear();
    if (HasEdit()) {
        FText.clear();
        UpdateViewIndex();
    }
}

unsigned TCustomComboBox::DialogCode() const {
    // While the list is open all keys are asked for, so that Enter and Esc go to the list and not
    // to the dialog.
    return dlgcWantArrows | dlgcWantChars | dlgcKeyDownFirst | (FDroppedDown ? unsigned(dlgcWantAllKeys) : 0u);
}

void TCustomComboBox::Change() {
    if (OnChange) OnChange(this);
}

// A handler in OnSelect takes the place of OnChange for a pick from the list; typed text goes
// straight to Change.
void TCustomComboBox::Select() {
    if (OnSelect) OnSelect(this);
    else Change();
}

void TCustomComboBox::DropDown() {
    if (OnDropDown) OnDropDown(this);
}

void TCustomComboBox::CloseUp() {
    if (OnCloseUp) OnCloseUp(this);
}

void TCustomComboBox::DrawItem(int Index, TRect Rect, TOwnerDrawState State) {
    if (OnDrawItem) {
        OnDrawItem(this, Index, Rect, State);
        return;
    }
    FCanvas->FillRect(Rect);
    if (Index >= 0 && Index < Count()) {
        TRect r = Rect;
        r.Left += 2;
        FCanvas->Brush()->SetStyle(bsClear);
        FCanvas->DrawText(FRows[static_cast<size_t>(Index)].Text, r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }
}

void TCustomComboBox::MeasureItem(int Index, int& Height) {
    if (OnMeasureItem) OnMeasureItem(this, Index, Height);
}

// The fields are set before Click and Select, so the handlers read the new item. The widget made
// the pick itself and needs no refresh.
void TCustomComboBox::UserSelected(int Index) {
    if (Index < 0 || Index >= Count()) return;
    FItemIndex = Index;
    FText = FRows[static_cast<size_t>(Index)].Text;
    FSelStart = 0;
    FSelLength = HasEdit() ? rtl::Utf8Length(FText) : 0;
    Click();
    Select();
}

void TCustomComboBox::UserEdited(const std::string& Text) {
    std::string text = Text;
    if (FCharCase == ecUpperCase) text = FromQ(ToQ(text).toUpper());
    else if (FCharCase == ecLowerCase) text = FromQ(ToQ(text).toLower());
    if (text == FText) return;
    FText = text;
    FItemIndex = -1;  // typed text is no longer the chosen item
    // The widget already holds what was typed; it is written again when the case rule changed the
    // text, such as "ab" into "AB".
    if (text != Text) UpdateViewIndex();
    Change();
}

QWidget* TCustomComboBox::CreateView(QWidget* ParentWidget) {
    auto* view = new TComboBoxView(this, ParentWidget);
    view->setFocusPolicy(Qt::StrongFocus);
    view->setEditable(HasEdit());
    // By default Qt adds the typed text as an item on Enter, which would be a row that FRows does
    // not have.
    view->setInsertPolicy(QComboBox::NoInsert);
    view->setMaxVisibleItems(FDropDownCount);
    if (FStyle == csOwnerDrawFixed || FStyle == csOwnerDrawVariable)
        view->setItemDelegate(new TComboItemDelegate(this, view));
    QObject::connect(view, QOverload<int>::of(&QComboBox::activated), view, [this](int index) {
        if (FUpdatingView) return;
        Guarded(this, [&] { UserSelected(index); });
    });
    if (QLineEdit* edit = view->lineEdit()) {
        QObject::connect(edit, &QLineEdit::textEdited, edit, [this](const QString& text) {
            if (FUpdatingView) return;
            Guarded(this, [&] { UserEdited(FromQ(text)); });
        });
        QObject::connect(edit, &QLineEdit::cursorPositionChanged, edit, [this, edit](int, int) {
            // UpdateViewIndex moves Qt's cursor while it writes the text; taking that as the
            // user's move would overwrite FSelStart before it is used.
            if (FUpdatingView) return;
            QString t = edit->text();
            int start = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
            // Qt counts UTF-16 units and FSelStart counts characters, so positions are converted.
            // With a selection, start is its left end, whichever way the user dragged.
            FSelStart = Utf16ToChars(t, start);
            FSelLength = edit->hasSelectedText() ? Utf16ToChars(t, start + edit->selectionLength()) - FSelStart : 0;
        });
    }
    return view;
}

void TCustomComboBox::InitView() {
    TWinControl::InitView();
    UpdateView();
}

void TCustomComboBox::ApplyViewColors() {
    TWinControl::ApplyViewColors();
    QPalette pal = FView->palette();
    pal.setColor(QPalette::Base, ToQColor(Color()));
    FView->setPalette(pal);
}

// Refills the whole widget from FRows. Qt may choose the first added item on its own, so
// UpdateViewIndex has to follow and put the index and text back. FUpdatingView is a plain flag,
// not a count, so it is lowered before that call raises it again.
void TCustomComboBox::UpdateView() {
    auto* view = qobject_cast<QComboBox*>(FView);
    if (!view) return;
    FUpdatingView = true;
    view->clear();
    for (const auto& row : FRows) view->addItem(ToQ(row.Text));
    FUpdatingView = false;
    UpdateViewIndex();
}

void TCustomComboBox::UpdateViewIndex() {
    auto* view = qobject_cast<QComboBox*>(FView);
    if (!view) return;
    FUpdatingView = true;
    // This can put the item's own text into the edit, so FText is written after it and not before.
    view->setCurrentIndex(FItemIndex);
    if (QLineEdit* edit = view->lineEdit()) {
        QString text = ToQ(FText);
        // The limit is raised before the text is written, or Qt would cut it: with MaxLength 3 and
        // "abcde" it becomes 5.
        edit->setMaxLength(FMaxLength > 0 ? std::max(FMaxLength, static_cast<int>(text.size())) : 32767);
        if (edit->text() != text) edit->setText(text);
        int start = CharsToUtf16(text, FSelStart), end = CharsToUtf16(text, FSelStart + FSelLength);
        if (end > start) edit->setSelection(start, end - start);
        else edit->setCursorPosition(start);
    }
    // An owner-drawn field is painted from FRows, so it is repainted even when the index stayed
    // the same.
    view->update();
    FUpdatingView = false;
}

}  // namespace ui
