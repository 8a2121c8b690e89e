// The standard controls: labels, static text, buttons, edits, memos, check boxes, radio
// buttons, group boxes, list boxes and combo boxes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/Strings.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Forms.h"

namespace ui {

// --- labels ------------------------------------------------------------------------------------

class TCustomLabel : public TGraphicControl {
public:
    explicit TCustomLabel(TComponent* AOwner);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    TTextLayout Layout() const { return FLayout; }
    void SetLayout(TTextLayout Value);
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool Value);
    // "&Name" underlines N and makes Alt+N focus FocusControl; off, "&" shows as it is.
    bool ShowAccelChar() const { return FShowAccelChar; }
    void SetShowAccelChar(bool Value);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value);
    TWinControl* FocusControl() const { return FFocusControl; }
    void SetFocusControl(TWinControl* Value);

protected:
    void Paint() override;
    bool CanAutoSize(int& NewWidth, int& NewHeight) override;
    bool DoDialogChar(char32_t Key) override;
    void Resize() override;
    void Notification(TComponent* AComponent, rtl::TOperation Operation) override;
    // Draws (or with DT_CALCRECT measures) the caption in Rect.
    virtual void DoDrawText(TRect& Rect, UINT Flags);

private:
    TAlignment FAlignment = taLeftJustify;
    TTextLayout FLayout = tlTop;
    bool FWordWrap = false;
    bool FShowAccelChar = true;
    bool FTransparent = false;
    bool FResizing = false;
    TWinControl* FFocusControl = nullptr;
};

class TLabel : public TCustomLabel {
public:
    using TCustomLabel::TCustomLabel;
};

enum TStaticBorderStyle { sbsNone, sbsSingle, sbsSunken };

// Text in a window of its own (it has a handle, unlike a label).
class TCustomStaticText : public TWinControl {
public:
    explicit TCustomStaticText(TComponent* AOwner);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    TStaticBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TStaticBorderStyle Value);
    bool ShowAccelChar() const { return FShowAccelChar; }
    void SetShowAccelChar(bool Value);
    TWinControl* FocusControl() const { return FFocusControl; }
    void SetFocusControl(TWinControl* Value);
    TCanvas* Canvas() const { return FCanvas.get(); }

protected:
    friend struct TLayerAccess;
    QWidget* CreateView(QWidget* ParentWidget) override;
    bool CanAutoSize(int& NewWidth, int& NewHeight) override;
    bool DoDialogChar(char32_t Key) override;
    void Notification(TComponent* AComponent, rtl::TOperation Operation) override;
    virtual void Paint();

private:
    std::unique_ptr<TCanvas> FCanvas;
    TAlignment FAlignment = taLeftJustify;
    TStaticBorderStyle FBorderStyle = sbsNone;
    bool FShowAccelChar = true;
    TWinControl* FFocusControl = nullptr;
};

class TStaticText : public TCustomStaticText {
public:
    using TCustomStaticText::TCustomStaticText;
};

// --- buttons -----------------------------------------------------------------------------------

class TButtonControl : public TWinControl {
public:
    explicit TButtonControl(TComponent* AOwner);
    // The control is changing its own state (its clicks are held back).
    bool ClicksDisabled() const { return FClicksDisabled; }

protected:
    // While set, programmatic changes do not fire OnClick.
    bool FClicksDisabled = false;
};

class TCustomButton : public TButtonControl {
public:
    explicit TCustomButton(TComponent* AOwner);
    // Enter presses the default button, unless the focus is on another button.
    bool Default() const { return FDefault; }
    void SetDefault(bool Value);
    // Escape presses the cancel button.
    bool Cancel() const { return FCancel; }
    void SetCancel(bool Value) { FCancel = Value; }
    // A non-zero value is given to the form as its ModalResult when the button is clicked.
    TModalResult ModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult Value) { FModalResult = Value; }
    // The form's ModalResult first, then OnClick; also for a disabled button, as on the platform.
    void Click() override;
    // Whether Enter presses this button now.
    bool Active() const;
    // How the caption sits in the button: centred on one line unless a descendant says other.
    virtual TAlignment CaptionAlignment() const { return taCenter; }
    virtual TTextLayout CaptionLayout() const { return tlCenter; }
    virtual bool CaptionWordWrap() const { return false; }

protected:
    QWidget* CreateView(QWidget* ParentWidget) override;
    void InitView() override;
    void TextChanged() override;
    bool DoDialogKey(Word Key, TShiftState Shift) override;
    bool DoDialogChar(char32_t Key) override;
    virtual void UpdateViewText();

private:
    bool FDefault = false;
    bool FCancel = false;
    TModalResult FModalResult = mrNone;
};

class TButton : public TCustomButton {
public:
    using TCustomButton::TCustomButton;
};

// --- edits -------------------------------------------------------------------------------------

enum TEditCharCase { ecNormal, ecUpperCase, ecLowerCase };

class TCustomEdit : public TWinControl {
public:
    explicit TCustomEdit(TComponent* AOwner);
    unsigned PublishedText() const override { return ptText; }
    std::string Text() const override;
    // Fires OnChange when the text differs.
    void SetText(const std::string& Value) override;
    // Limits what the user types, in characters; 0 is no limit. Text set by code may be longer.
    int MaxLength() const { return FMaxLength; }
    void SetMaxLength(int Value);
    bool ReadOnly() const { return FReadOnly; }
    virtual void SetReadOnly(bool Value);
    // Characters show as this one (0 shows them as they are).
    char32_t PasswordChar() const { return FPasswordChar; }
    void SetPasswordChar(char32_t Value);
    TEditCharCase CharCase() const { return FCharCase; }
    void SetCharCase(TEditCharCase Value);
    bool AutoSelect() const { return FAutoSelect; }
    void SetAutoSelect(bool Value) { FAutoSelect = Value; }
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle Value);
    bool HideSelection() const { return FHideSelection; }
    virtual void SetHideSelection(bool Value) { FHideSelection = Value; }
    bool Modified() const { return FModified; }
    void SetModified(bool Value) { FModified = Value; }

    // Selection in characters.
    virtual int SelStart() const;
    virtual void SetSelStart(int Value);
    virtual int SelLength() const;
    virtual void SetSelLength(int Value);
    virtual std::string SelText() const;
    // Replaces the selection (or inserts at the caret) and fires OnChange.
    virtual void SetSelText(const std::string& Value);
    virtual void SelectAll();
    void ClearSelection() { SetSelText(""); }
    void Clear() { SetText(""); }
    // Each goes to WindowProc as WM_COPY, WM_CUT or WM_PASTE, so that a hook sees it.
    void CopyToClipboard();
    void CutToClipboard();
    void PasteFromClipboard();
    // The user's own edits can be taken back and put again (code that sets the text starts a new
    // history); a read-only control has nothing to undo. Without a window there is no history.
    virtual bool CanUndo() const;
    virtual bool CanRedo() const;
    virtual void Undo();
    virtual void Redo();
    unsigned DialogCode() const override { return dlgcWantArrows | dlgcWantChars | dlgcKeyDownFirst; }

    TNotifyEvent OnChange;

    // The text area's left and right limits in the client area (the formatting rectangle); the
    // text is laid out and shown only between them. Until set, the whole client width.
    TRect FormatRect() const;
    void SetFormatRect(const TRect& Value);

protected:
    friend struct TLayerAccess;
    // WM_COPY, WM_CUT and WM_PASTE end here when no hook took them.
    void DefaultHandler(TMessage& Message) override;
    virtual void DefaultCopy();
    virtual void DefaultCut();
    virtual void DefaultPaste();
    virtual void Change();
    // Puts the formatting rectangle on the widget.
    virtual void ApplyFormatRect();
    void Resize() override;
    std::string ApplyCharCase(const std::string& Value) const;
    void DoEnter() override;
    QWidget* CreateView(QWidget* ParentWidget) override;
    void InitView() override;
    void ApplyViewColors() override;
    virtual void UpdateViewText();
    // The user changed the widget's text.
    virtual void ViewTextEdited(const std::string& NewText);
    void ViewSelectionChanged(int Start, int Length);
    void SetTextSilently(const std::string& Value);

    int FSelStart = 0;
    int FSelLength = 0;
    bool FUpdatingView = false;

private:
    int FMaxLength = 0;
    bool FReadOnly = false;
    char32_t FPasswordChar = 0;
    TEditCharCase FCharCase = ecNormal;
    bool FAutoSelect = true;
    TBorderStyle FBorderStyle = bsSingle;
    bool FHideSelection = true;
    bool FModified = false;
    bool FHasFormatRect = false;
    int FFormatLeft = 0;
    int FFormatRight = 0;
};

// Whether the clipboard holds text that could be pasted.
bool ClipboardHasText();

class TEdit : public TCustomEdit {
public:
    using TCustomEdit::TCustomEdit;
};

class TMemo;

// A memo's lines, kept as its text: line breaks are CR LF; a last empty line is not counted.
class TMemoStrings : public rtl::TStrings {
public:
    explicit TMemoStrings(TMemo* Memo) : FMemo(Memo) {}
    std::string Get(int Index) const override;
    int GetCount() const override;
    void Put(int Index, const std::string& S) override;
    void Insert(int Index, const std::string& S) override;
    void Delete(int Index) override;
    void Clear() override;
    void SetText(const std::string& Value) override;

protected:
    void SetUpdateState(bool Updating) override;

private:
    std::vector<std::string> Split() const;
    void Join(const std::vector<std::string>& Lines);
    TMemo* FMemo;
};

class TMemo : public TCustomEdit {
public:
    explicit TMemo(TComponent* AOwner);
    ~TMemo() override;
    virtual rtl::TStrings* Lines() const { return FLines.get(); }
    void SetLines(const rtl::TStrings* Value) { Lines()->Assign(Value); }
    // Line breaks become CR LF.
    void SetText(const std::string& Value) override;
    bool WordWrap() const { return FWordWrap; }
    virtual void SetWordWrap(bool Value);
    TScrollStyle ScrollBars() const { return FScrollBars; }
    virtual void SetScrollBars(TScrollStyle Value);
    bool WantReturns() const { return FWantReturns; }
    void SetWantReturns(bool Value) { FWantReturns = Value; }
    bool WantTabs() const { return FWantTabs; }
    void SetWantTabs(bool Value) { FWantTabs = Value; }
    TAlignment Alignment() const { return FAlignment; }
    virtual void SetAlignment(TAlignment Value);
    // Line and column of the caret, counted from 0.
    TPoint CaretPos() const;
    void SetCaretPos(TPoint Value);
    unsigned DialogCode() const override;

protected:
    friend class TMemoStrings;
    QWidget* CreateView(QWidget* ParentWidget) override;
    void InitView() override;
    void UpdateViewText() override;
    void ViewTextEdited(const std::string& NewText) override;

private:
    std::unique_ptr<TMemoStrings> FLines;
    bool FWordWrap = true;
    TScrollStyle FScrollBars = ssNone;
    bool FWantReturns = true;
    bool FWantTabs = false;
    TAlignment FAlignment = taLeftJustify;
    int FLinesUpdating = 0;
    bool FLinesChanged = false;
};

// --- check boxes and radio buttons -------------------------------------------------------------

enum TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };
enum TLeftRight { taLeftSide, taRightSide };

class TCustomCheckBox : public TButtonControl {
public:
    explicit TCustomCheckBox(TComponent* AOwner);
    TCheckBoxState State() const { return FState; }
    // A change fires OnClick, also when made by code.
    void SetState(TCheckBoxState Value);
    bool Checked() const { return FState == cbChecked; }
    void SetChecked(bool Value) { SetState(Value ? cbChecked : cbUnchecked); }
    bool AllowGrayed() const { return FAllowGrayed; }
    void SetAllowGrayed(bool Value);
    TLeftRight Alignment() const { return FAlignment; }
    void SetAlignment(TLeftRight Value);
    // What a click does: unchecked, then grayed (when allowed), then checked, then unchecked.
    virtual void Toggle();
    bool OwnerDraw() const { return FOwnerDraw; }
    // An owner-drawn box paints its whole client area here instead of the platform's look.
    virtual void DrawItem(TCanvas* Canvas, bool Focused);

protected:
    QWidget* CreateView(QWidget* ParentWidget) override;
    void InitView() override;
    void TextChanged() override;
    bool DoDialogChar(char32_t Key) override;
    void UpdateViewState();
    void SetOwnerDraw(bool Value);
    // Runs whenever the state changed (the platform's set-check message), before OnClick.
    virtual void StateSet() {}

private:
    bool FOwnerDraw = false;
    TCheckBoxState FState = cbUnchecked;
    bool FAllowGrayed = false;
    TLeftRight FAlignment = taRightSide;
};

class TCheckBox : public TCustomCheckBox {
public:
    using TCustomCheckBox::TCustomCheckBox;
};

class TRadioButton : public TButtonControl {
public:
    explicit TRadioButton(TComponent* AOwner);
    bool Checked() const { return FChecked; }
    // Checking clears the other radio buttons of the same parent and fires OnClick; a checked
    // button is the one Tab stops at.
    void SetChecked(bool Value);
    TLeftRight Alignment() const { return FAlignment; }
    void SetAlignment(TLeftRight Value);

protected:
    QWidget* CreateView(QWidget* ParentWidget) override;
    void InitView() override;
    void TextChanged() override;
    bool DoDialogChar(char32_t Key) override;

private:
    bool FChecked = false;
    TLeftRight FAlignment = taRightSide;
};

// --- group box ---------------------------------------------------------------------------------

class TCustomGroupBox : public TCustomControl {
public:
    explicit TCustomGroupBox(TComponent* AOwner);
    // The caption's height and the frame are kept from the client area.
    void AdjustClientRect(TRect& Rect) const override;

protected:
    void Paint() override;
    bool DoDialogChar(char32_t Key) override;
    void TextChanged() override;
    void FontChanged() override;
};

class TGroupBox : public TCustomGroupBox {
public:
    using TCustomGroupBox::TCustomGroupBox;
};

// --- list box ----------------------------------------------------------------------------------

enum TListBoxStyle { lbStandard, lbOwnerDrawFixed, lbOwnerDrawVariable };

enum TOwnerDrawStateFlag : unsigned {
    odSelected = 1, odGrayed = 2, odDisabled = 4, odChecked = 8, odFocused = 16, odDefault = 32,
    odComboBoxEdit = 4096,
};
using TOwnerDrawState = unsigned;

using TDrawItemEvent = std::function<void(TWinControl* Control, int Index, TRect Rect, TOwnerDrawState State)>;
using TMeasureItemEvent = std::function<void(TWinControl* Control, int Index, int& Height)>;
// A row drag inside one list box: X and Y are the pointer in the list's client area.
using TLBStartDragEvent = std::function<void(rtl::TObject* Sender, int Index)>;
using TLBDragOverEvent = std::function<void(rtl::TObject* Sender, int X, int Y, bool& Accept)>;
using TLBDragDropEvent = std::function<void(rtl::TObject* Sender, int X, int Y)>;

class TCustomListBox;

// A list box's items: every change goes through the list box's row operations, which
// descendants may take over.
class TListBoxStrings : public rtl::TStrings {
public:
    explicit TListBoxStrings(TCustomListBox* ListBox) : FListBox(ListBox) {}
    std::string Get(int Index) const override;
    int GetCount() const override;
    rtl::TObject* GetObject(int Index) const override;
    void Put(int Index, const std::string& S) override;
    void PutObject(int Index, rtl::TObject* AObject) override;
    void Insert(int Index, const std::string& S) override;
    void Delete(int Index) override;
    void Clear() override;
    int Add(const std::string& S) override;
    // The row gets its object before it is measured.
    int AddObject(const std::string& S, rtl::TObject* AObject) override;
    void InsertObject(int Index, const std::string& S, rtl::TObject* AObject) override;
    int IndexOf(const std::string& S) const override;

protected:
    void SetUpdateState(bool Updating) override;

private:
    TCustomListBox* FListBox;
};

class TCustomListBox : public TWinControl {
public:
    explicit TCustomListBox(TComponent* AOwner);
    ~TCustomListBox() override;

    rtl::TStrings* Items() const { return FItems.get(); }
    void SetItems(const rtl::TStrings* Value) { FItems->Assign(Value); }
    int Count() const { return static_cast<int>(FRows.size()); }
    // Setting it from code fires no event (OnClick is the user's choice).
    int ItemIndex() const;
    void SetItemIndex(int Value);
    bool MultiSelect() const { return FMultiSelect; }
    virtual void SetMultiSelect(bool Value);
    bool ExtendedSelect() const { return FExtendedSelect; }
    void SetExtendedSelect(bool Value) { FExtendedSelect = Value; }
    bool Selected(int Index) const;
    void SetSelected(int Index, bool Value);
    int SelCount() const;
    bool Sorted() const { return FSorted; }
    void SetSorted(bool Value);
    int TopIndex() const { return FTopIndex; }
    void SetTopIndex(int Value);
    // Standard lists: the font's line height; owner-drawn ones: the height given (16 at first).
    int ItemHeight() const;
    void SetItemHeight(int Value);
    TListBoxStyle Style() const { return FStyle; }
    virtual void SetStyle(TListBoxStyle Value);
    int Columns() const { return FColumns; }
    void SetColumns(int Value) { FColumns = Value; }
    bool IntegralHeight() const { return FIntegralHeight; }
    void SetIntegralHeight(bool Value) { FIntegralHeight = Value; }
    TCanvas* Canvas() const { return FCanvas.get(); }
    // The row at a point of the client area; with Existing, -1 past the last row, else Count.
    int ItemAtPos(const TPoint& Pos, bool Existing) const;
    TRect ItemRect(int Index) const;
    void Clear() { FItems->Clear(); }
    void ClearSelection();
    void SelectAll();
    void DeleteSelected();
    void AddItem(const std::string& Item, rtl::TObject* AObject) { FItems->AddObject(Item, AObject); }
    // How many rows fit in the client area.
    int VisibleRowCount() const;
    unsigned DialogCode() const override { return dlgcWantArrows | dlgcWantChars; }

    TDrawItemEvent OnDrawItem;
    TMeasureItemEvent OnMeasureItem;
    // The rows may stand elsewhere in the client area: the top row changed, rows came or went, or
    // they were measured again. It comes whether or not the list is drawn, so that controls placed
    // over its rows can follow them before the next paint (the window may not be shown yet).
    TNotifyEvent OnRowsMoved;

    // With DragRows the left button drags the row it pressed once the pointer moves a few
    // pixels; OnDragOver answers whether the row may go where the pointer is, and releasing
    // there fires OnDragDrop. The list itself moves nothing.
    bool DragRows() const { return FDragRows; }
    void SetDragRows(bool Value);
    bool Dragging() const { return FDragIndex >= 0; }
    // The row being dragged, -1 when there is no drag.
    int DragIndex() const { return FDragIndex; }
    // Whether the last OnDragOver accepted the place under the pointer.
    bool DragAccepted() const { return FDragAccept; }
    TLBStartDragEvent OnStartDrag;
    TLBDragOverEvent OnDragOver;
    TLBDragDropEvent OnDragDrop;

    // --- the row operations of the native list, for descendants to take over ---
    // Adds a row (in order when Sorted) and answers its index.
    virtual int LBAddString(const std::string& S);
    virtual int LBInsertString(int Index, const std::string& S);
    virtual void LBDeleteString(int Index);
    virtual void LBResetContent();
    virtual void LBSetCurSel(int Index);
    virtual std::string LBGetText(int Index) const;
    virtual void LBSetText(int Index, const std::string& S);
    virtual std::intptr_t LBGetItemData(int Index) const;
    virtual void LBSetItemData(int Index, std::intptr_t Data);
    int LBGetCaretIndex() const { return FCaretIndex; }
    void LBSetCaretIndex(int Index);
    int LBGetItemHeight(int Index) const;
    void LBSetItemHeight(int Index, int Height);
    // Owner-drawn variable rows: every row's height asked again, as when the style is set.
    void RemeasureItems();

protected:
    friend struct TLayerAccess;
    friend class TListBoxStrings;
    friend class TListBoxView;
    // Draws one row; the default fills it and writes its text. OnDrawItem replaces it for the
    // owner-drawn styles.
    virtual void DrawItem(int Index, TRect Rect, TOwnerDrawState State);
    virtual void MeasureItem(int Index, int& Height);
    void DoDrawItem(int Index, const TRect& Rect, TOwnerDrawState State);
    // The user's selection: answers whether it changed; fires OnClick.
    void UserSelect(int Index, TShiftState Shift);
    void UserKey(Word Key, TShiftState Shift);
    void UserChar(char32_t Key);
    void EnsureVisible(int Index);
    QWidget* CreateView(QWidget* ParentWidget) override;
    void InitView() override;
    void FontChanged() override;
    void Resize() override;
    void UpdateView();
    // Repaints the rows (the frame's own repaint leaves them as they were drawn).
    void InvalidateRows();
    void Changed();
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    // False where a descendant puts a scroll bar of its own beside the rows.
    virtual bool ShowsNativeScrollBar() const { return true; }

    struct TRow {
        std::string Text;
        std::intptr_t Data = 0;
        int Height = 0;
        bool Selected = false;
    };
    std::vector<TRow> FRows;
    // the object of the row being added, which it holds when it is measured
    std::intptr_t FInsertData = 0;
    int FTopIndex = 0;
    int FCaretIndex = -1;
    int FAnchorIndex = -1;
    // Without a multiple selection: false while surely no row is selected, so that asking for the
    // selection while rows are added does not search them all each time.
    mutable bool FMaySelect = false;

private:
    std::unique_ptr<TListBoxStrings> FItems;
    std::unique_ptr<TCanvas> FCanvas;
    bool FMultiSelect = false;
    bool FExtendedSelect = true;
    bool FSorted = false;
    TListBoxStyle FStyle = lbStandard;
    int FItemHeight = 16;
    int FColumns = 0;
    bool FIntegralHeight = false;
    int FUpdating = 0;
    bool FDragRows = false;
    int FPressIndex = -1, FPressX = 0, FPressY = 0;
    int FDragIndex = -1;
    bool FDragAccept = false;
    void EndDrag();
};

class TListBox : public TCustomListBox {
public:
    using TCustomListBox::TCustomListBox;
};

// --- combo box ---------------------------------------------------------------------------------

enum TComboBoxStyle { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };

class TCustomComboBox;

class TComboBoxStrings : public rtl::TStrings {
public:
    explicit TComboBoxStrings(TCustomComboBox* ComboBox) : FComboBox(ComboBox) {}
    std::string Get(int Index) const override;
    int GetCount() const override;
    rtl::TObject* GetObject(int Index) const override;
    void Put(int Index, const std::string& S) override;
    void PutObject(int Index, rtl::TObject* AObject) override;
    void Insert(int Index, const std::string& S) override;
    void Delete(int Index) override;
    void Clear() override;
    int Add(const std::string& S) override;
    int AddObject(const std::string& S, rtl::TObject* AObject) override;
    int IndexOf(const std::string& S) const override;

private:
    TCustomComboBox* FComboBox;
};

class TCustomComboBox : public TWinControl {
public:
    explicit TCustomComboBox(TComponent* AOwner);
    ~TCustomComboBox() override;
    unsigned PublishedText() const override { return ptText; }

    rtl::TStrings* Items() const { return FItems.get(); }
    void SetItems(const rtl::TStrings* Value) { FItems->Assign(Value); }
    int Count() const { return static_cast<int>(FRows.size()); }
    // Setting it from code fires no event; the text becomes the item's (empty for -1).
    int ItemIndex() const { return FItemIndex; }
    void SetItemIndex(int Value);
    // In the styles with an edit, the edit's text; in a drop-down list, the selected item's.
    // Setting a text that matches an item (ignoring case) in a drop-down list selects it.
    void SetText(const std::string& Value) override;
    TComboBoxStyle Style() const { return FStyle; }
    void SetStyle(TComboBoxStyle Value);
    bool DroppedDown() const { return FDroppedDown; }
    void SetDroppedDown(bool Value);
    int DropDownCount() const { return FDropDownCount; }
    void SetDropDownCount(int Value);
    bool Sorted() const { return FSorted; }
    void SetSorted(bool Value);
    int MaxLength() const { return FMaxLength; }
    void SetMaxLength(int Value);
    TEditCharCase CharCase() const { return FCharCase; }
    void SetCharCase(TEditCharCase Value);
    int ItemHeight() const;
    void SetItemHeight(int Value);
    int SelStart() const { return FSelStart; }
    void SetSelStart(int Value);
    int SelLength() const { return FSelLength; }
    void SetSelLength(int Value);
    std::string SelText() const;
    void SetSelText(const std::string& Value);
    void SelectAll();
    void Clear();
    void AddItem(const std::string& Item, rtl::TObject* AObject) { FItems->AddObject(Item, AObject); }
    TCanvas* Canvas() const { return FCanvas.get(); }
    unsigned DialogCode() const override;

    TNotifyEvent OnChange;
    TNotifyEvent OnSelect;
    TNotifyEvent OnDropDown;
    TNotifyEvent OnCloseUp;
    TDrawItemEvent OnDrawItem;
    TMeasureItemEvent OnMeasureItem;

protected:
    friend struct TLayerAccess;
    friend class TComboBoxStrings;
    friend class TComboBoxView;
    friend class TComboItemDelegate;
    virtual void Change();
    // The user picked an item: OnClick, then OnSelect (OnChange when there is no OnSelect).
    virtual void Select();
    virtual void DropDown();
    virtual void CloseUp();
    virtual void DrawItem(int Index, TRect Rect, TOwnerDrawState State);
    virtual void MeasureItem(int Index, int& Height);
    bool HasEdit() const { return FStyle == csDropDown || FStyle == csSimple; }
    QWidget* CreateView(QWidget* ParentWidget) override;
    void InitView() override;
    void ApplyViewColors() override;
    void UpdateView();
    void UpdateViewIndex();
    void UserSelected(int Index);
    void UserEdited(const std::string& Text);
    int InsertRow(int Index, const std::string& S, std::intptr_t Data);

    struct TRow {
        std::string Text;
        std::intptr_t Data = 0;
        int Height = 0;
    };
    std::vector<TRow> FRows;

private:
    std::unique_ptr<TComboBoxStrings> FItems;
    std::unique_ptr<TCanvas> FCanvas;
    int FItemIndex = -1;
    TComboBoxStyle FStyle = csDropDown;
    bool FDroppedDown = false;
    int FDropDownCount = 8;
    bool FSorted = false;
    int FMaxLength = 0;
    TEditCharCase FCharCase = ecNormal;
    int FItemHeight = 16;
    int FSelStart = 0;
    int FSelLength = 0;
    bool FUpdatingView = false;
};

class TComboBox : public TCustomComboBox {
public:
    using TCustomComboBox::TCustomComboBox;
};

}  // namespace ui
