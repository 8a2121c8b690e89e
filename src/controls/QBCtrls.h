// The control library's own helpers and small controls: font measures, comma lists of integers,
// pieces and a range test of its own, the check-box images, the interface of controls with a
// black high-contrast mode, and the proportional panel, offset label, aligned buttons, keyboard
// panel and radio group that many forms place, the list view with limited column widths, and the
// server-aware list box with its long lists.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "accessibility/QZClasses.h"
#include "foundation/QBControlTraits.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/ListView.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/StdCtrls.h"

namespace zelt {

// The library's own routines; the foundation has functions of the same names that differ in small
// ways (FontWidthPixel rounds there), so these keep to their namespace.
namespace QBCtrls {

// How many item tips of the list controls exist now (they share one window while any does).
extern int uItemTipCount;
// The item tip, the drop panel and the long list's scroll bar are drawn in the newer style; the
// desktops this program runs on all have it.
inline constexpr bool uNewStyle = true;

// The average width of the 52 letters A-Z and a-z in the font on the screen, truncated, plus 1.
int FontWidthPixel(const ui::TFont* Font);
// The font's line height on the screen.
int FontHeightPixel(const ui::TFont* Font);
inline int HigherOf(int i, int j) { return i > j ? i : j; }
inline int LowerOf(int i, int j) { return i < j ? i : j; }
// Piece PieceNum (1-based; below 1 reads as 1) of S cut at Delim; '' when S has fewer pieces.
std::string Piece(const std::string& S, char Delim, int PieceNum);
// Replaces piece PieceNum of S, adding delimiters first when S has fewer pieces.
void SetPiece(std::string& S, char Delim, int PieceNum, const std::string& NewPiece);

// Integer arrays of the comma-list properties: element 0 holds the count, the values follow.
// "10,20,30" for (3, 10, 20, 30); '' for a count of 0.
std::string IntArrayToString(std::span<const int> AnArray);
// Clears AnArray and fills it from the comma list S: each part, trimmed, as a number (0 when it is
// none); positive values, and negative ones when AllowNeg, are kept. Stops when the count reaches
// AHighIndex (or the array's last index).
void StringToIntArray(const std::string& AString, std::span<int> AnArray, int AHighIndex,
                      bool AllowNeg = false);
// True when S sorts at or after First and at or before Last, letter case ignored.
bool StringBetween(const std::string& S, const std::string& First, const std::string& Last);

// The 13 x 13 check-box and radio images by index (0-15) in the normal or the black set, made on
// first use from the images the library carries and kept for the life of the program.
ui::TBitmap* GetQBCBBitmap(int Index, bool BlackMode);
// The name of the image of an index in a set ("QBCB_CHECKED", "BLACK_QBLB_FLAT_CHECKED" ...).
const char* QBCBBitmapName(int Index, bool BlackMode);
inline constexpr int QBCB_IMAGE_SIZE = 13;

// A control's place as fractions of its container's client area.
struct TSizeRatio {
    long double CLeft = 0, CTop = 0, CWidth = 0, CHeight = 0;
};

}  // namespace QBCtrls

// A panel that keeps its children's proportions: their places are taken as fractions of its client
// area once it has loaded and re-applied on every resize. Group boxes on it are walked into.
class TQBAutoPanel : public ui::TPanel, public IQBPlacesOwnChildren {
public:
    explicit TQBAutoPanel(rtl::TComponent* AOwner);
    void Loaded() override;
    // How many places were taken (none when the panel had no area at load).
    int RatioCount() const { return static_cast<int>(FSizes.size()); }

protected:
    void Resize() override;

private:
    void BuildSizes(ui::TWinControl* Container);
    void ApplySizes(ui::TWinControl* Container, size_t& Position);
    std::vector<QBCtrls::TSizeRatio> FSizes;
    bool FApplying = false;
};

// A label whose text keeps HorzOffset pixels from the left and VertOffset from the top; it sizes
// itself to its text plus the offsets.
class TQBOffsetLabel : public ui::TGraphicControl {
public:
    explicit TQBOffsetLabel(rtl::TComponent* AOwner);
    int HorzOffset() const { return FHorzOffset; }
    void SetHorzOffset(int Value);
    int VertOffset() const { return FVertOffset; }
    void SetVertOffset(int Value);
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool Value);
    bool Transparent() const { return !(ControlStyle() & ui::csOpaque); }
    void SetTransparent(bool Value);
    void Loaded() override;

protected:
    void Paint() override;
    void TextChanged() override;
    void FontChanged() override;

private:
    void AdjustSizeOfSelf();
    int FHorzOffset = 2;
    int FVertOffset = 2;
    bool FWordWrap = false;
};

// A button whose caption may be aligned left, right or centred, top, middle or bottom, and wrap.
class TQBAlignButton : public ui::TButton {
public:
    explicit TQBAlignButton(rtl::TComponent* AOwner);
    ui::TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(ui::TAlignment Value);
    ui::TTextLayout Layout() const { return FLayout; }
    void SetLayout(ui::TTextLayout Value);
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool Value);

private:
    void RecreateWnd();
    ui::TAlignment FAlignment = ui::taCenter;
    bool FWordWrap = false;
    ui::TTextLayout FLayout = ui::tlCenter;
};

// A speed button that shows a focus rectangle while the keyboard panel it sits on has the focus.
class TQBAlignSpeedButton : public ui::TSpeedButton {
public:
    using ui::TSpeedButton::TSpeedButton;
    // Where the focus rectangle is drawn when it is shown.
    ui::TRect FocusRect() const;
    bool ShowsFocus() const;

protected:
    void Paint() override;
};

// An edit of its own class, so that screen readers can be told how to read it.
class TQBAlignEdit : public ui::TEdit {
public:
    using ui::TEdit::TEdit;
};

// A panel worked from the keyboard: Enter, Space (or virtual-key code 1) click it. Its own key
// handling replaces the panel's, so OnKeyDown does not fire.
class TKeyClickPanel : public ui::TPanel {
public:
    explicit TKeyClickPanel(rtl::TComponent* AOwner);

protected:
    void KeyDown(ui::Word& Key, ui::TShiftState Shift) override;
};

// A radio group that takes the Tab key only while nothing is chosen: once a button is chosen, Tab
// reaches the chosen button instead. Enter or Space on the group while nothing is chosen chooses
// the first button.
class TKeyClickRadioGroup : public ui::TRadioGroup {
public:
    explicit TKeyClickRadioGroup(rtl::TComponent* AOwner);
    void Click() override;
    // Enter chooses the first button before the form's default button sees it
    unsigned DialogCode() const override { return ui::dlgcKeyDownFirst; }

protected:
    void KeyDown(ui::Word& Key, ui::TShiftState Shift) override;

private:
    void UpdateTabStop();
};

// A list view whose columns keep within their minimum and maximum widths (a maximum of 0: none),
// also while the user drags a column's edge.
class TQBListView : public ui::TListView {
public:
    using ui::TListView::TListView;

protected:
    void ColumnResize(ui::TListColumn* Column, ui::TColumnResizeNotice Notice, int& Width) override;
};

// --- the server-aware list box and its long lists --------------------------------------------

// The list box's private message to itself: show the item tip at the focus row (wParam).
inline constexpr ui::UINT UM_SHOWTIP = 10460;  // 0x28DC
// FocusIndex markers for the first and the last row (Home and End).
inline constexpr int LL_FIRST_ROW = -2147483646;
inline constexpr int LL_LAST_ROW = -1879048192;
// A key beyond every name: the thumb at the bottom loads the end of the list.
inline const std::string LLS_END_KEY = "\x7F\x7F\x7F";
inline const std::string LLS_SEPARATOR =
    "^____________________________________________________________________________";
inline const std::string LLS_BLANK_ROW = "^ ";
// Rows held above which the list trims before asking for more.
inline constexpr int LL_TRIM_ABOVE = 1000;
// The keys the 101 thumb positions of a long list stand for.
extern const std::array<std::string, 101> ALPHA_DISTRIBUTION;

// A row's reference: unassigned, or a Boolean, a number or a text.
using TQBVariant = std::variant<std::monostate, bool, std::int64_t, double, std::string>;

// One per row: its reference, its object (not owned) and its check state (0, 1 or 2 grayed).
struct TItemRec {
    TQBVariant Reference;
    rtl::TObject* UserObject = nullptr;
    std::uint8_t CheckedState = 0;
};

class TQBListBox;

using TQBNeedDataEvent =
    std::function<void(rtl::TObject* Sender, const std::string& StartFrom, int Direction, int InsertAt)>;
using TQBBeforeDrawEvent =
    std::function<void(rtl::TObject* Sender, int Index, ui::TRect Rect, ui::TOwnerDrawState State)>;
using TQBItemNotifyEvent = std::function<void(rtl::TObject* Sender, int Index)>;
using TQBSynonymCheckEvent = std::function<void(rtl::TObject* Sender, const std::string& Text, bool& IsSynonym)>;

// The full item strings of a list box, in step with the display texts its native list holds.
class TQBStrings : public rtl::TStrings {
public:
    TQBStrings() = default;
    std::string Get(int Index) const override;
    int GetCount() const override;
    rtl::TObject* GetObject(int Index) const override;
    void Put(int Index, const std::string& S) override;
    void PutObject(int Index, rtl::TObject* AObject) override;
    int Add(const std::string& S) override;
    void Clear() override;
    void Delete(int Index) override;
    // Searches the display texts, as the native list does.
    int IndexOf(const std::string& S) const override;
    void Insert(int Index, const std::string& S) override;

    // The native list's strings (display texts and objects); not owned.
    rtl::TStrings* PlainText = nullptr;
    // Full string to display text (the list box's TextToShow).
    std::function<std::string(const std::string&)> Translator;
    bool Verification() const { return FVerification; }
    void SetVerification(bool Value) { FVerification = Value; }
    // Raises when the two lists disagree; rows that differ only in case are mended in PlainText.
    void Verify() const;

protected:
    void SetUpdateState(bool Updating) override;

private:
    friend class TQBListBox;
    // The row index the native list gave the last row added or inserted.
    std::function<int()> LastRowIndex;
    // Replaces the shown text of a row, keeping its record.
    std::function<void(int, const std::string&)> SetRowText;
    std::vector<std::string> FMList;
    bool FVerification = false;
    mutable bool FWritingPlain = false;
};

// The list box behind the program's lists: whole item strings shown by pieces with tab stops,
// an ID and IEN per row, references, objects and three-state check boxes, item tips, hidden
// synonyms, and the long-list mode that pages a server list through OnNeedData.
class TQBListBox : public ui::TListBox, public IQBBlackColorModeCompatible, public IQZDynamicProperty {
public:
    explicit TQBListBox(rtl::TComponent* AOwner);
    ~TQBListBox() override;
    void Loaded() override;
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    void SetParent(ui::TWinControl* AParent) override;

    // Items and MItems are one list of full strings.
    TQBStrings* Items() const { return FItems.get(); }
    TQBStrings* MItems() const { return FItems.get(); }
    void Clear();

    // --- pieces, tab stops, delimiter ---
    char Delimiter() const { return FDelimiter; }
    void SetDelimiter(char Value);
    std::string Pieces() const;
    void SetPieces(const std::string& Value);
    std::string TabPositions() const;
    void SetTabPositions(const std::string& Value);
    bool TabPosInPixels() const { return FTabPosInPixels; }
    void SetTabPosInPixels(bool Value);
    // The pixel tab stops in use (negative: right-aligned).
    std::vector<int> TabPixels() const;
    std::string TextToShow(const std::string& S) const;
    std::string DisplayText(int Index) const;

    // --- IDs and selection ---
    std::string ItemID() const;
    std::int64_t ItemIEN() const;
    std::int64_t IEN(int Index) const { return GetIEN(Index); }
    std::int64_t GetIEN(int Index) const;
    int SelectByIEN(std::int64_t AnIEN);
    int SelectByID(const std::string& AnID);
    int SetExactByIEN(std::int64_t AnIEN, const std::string& AnItem);
    int SelectString(const std::string& S);
    int GetStringIndex(const std::string& S);
    int FocusIndex() const { return FFocusIndex; }
    void SetFocusIndex(int Value);
    int NonSelectedIndex() const { return FNonSelectedIndex; }
    bool HideSelection() const { return FHideSelection; }
    void SetHideSelection(bool Value) { FHideSelection = Value; }
    void SetMultiSelect(bool Value) override;
    void SetStyle(ui::TListBoxStyle Value) override;
    virtual void DoChange();
    void Click() override;
    ui::TNotifyEvent OnChange;
    bool RightClickSelect() const { return FRightClickSelect; }
    void SetRightClickSelect(bool Value) { FRightClickSelect = Value; }

    // --- references and objects ---
    TQBVariant References(int Index) const;
    void SetReferences(int Index, const TQBVariant& Value);
    int AddReference(const std::string& S, const TQBVariant& AReference);
    void InsertReference(int Index, const std::string& S, const TQBVariant& AReference);
    int IndexOfReference(const TQBVariant& AReference) const;

    // --- check boxes ---
    bool CheckBoxes() const { return FCheckBoxes; }
    void SetCheckBoxes(bool Value);
    bool FlatCheckBoxes() const { return FFlatCheckBoxes; }
    void SetFlatCheckBoxes(bool Value);
    bool CheckEntireLine() const { return FCheckEntireLine; }
    void SetCheckEntireLine(bool Value) { FCheckEntireLine = Value; }
    bool AllowGrayed() const { return FAllowGrayed; }
    void SetAllowGrayed(bool Value) { FAllowGrayed = Value; }
    bool Checked(int Index) const;
    void SetChecked(int Index, bool Value);
    int CheckedState(int Index) const;
    void SetCheckedState(int Index, int Value);
    std::string CheckedString() const;
    void SetCheckedString(const std::string& Value);
    TQBItemNotifyEvent OnClickCheck;

    // --- synonyms ---
    bool HideSynonyms() const { return FHideSynonyms; }
    void SetHideSynonyms(bool Value);
    const std::string& SynonymChars() const { return FSynonymChars; }
    void SetSynonymChars(const std::string& Value);
    TQBSynonymCheckEvent OnSynonymCheck;

    // --- drawing, item tip, caption ---
    TQBBeforeDrawEvent OnBeforeDraw;
    ui::TColor ItemTipColor() const { return FItemTipColor; }
    void SetItemTipColor(ui::TColor Value) { FItemTipColor = Value; }
    bool ItemTipEnable() const { return FItemTipEnable; }
    void SetItemTipEnable(bool Value) { FItemTipEnable = Value; }
    // The row the item tip shows now, -1 when it is hidden.
    int TipItem() const { return FTipItem; }
    // Where the tip lies on the list's form and what it shows; empty while it serves no row here.
    ui::TRect ItemTipRect() const;
    std::string ItemTipText() const;
    // Whether the tip is drawn in the colours of a selected row.
    bool ItemTipSelected() const;
    void HideItemTip();
    std::string Caption() const;
    void SetCaption(const std::string& Value);
    bool BlackColorMode() const { return FBlackColorMode; }
    void SetBlackColorMode(bool Value) override { FBlackColorMode = Value; Invalidate(); }
    bool SupportsDynamicProperty(int PropertyID) override;
    std::string GetDynamicProperty(int PropertyID) override;

    // --- long lists ---
    bool LongList() const { return FLongList; }
    void SetLongList(bool Value);
    int ShortCount() const { return FWaterMark; }
    bool CaseChanged() const { return FCaseChanged; }
    void SetCaseChanged(bool Value) { FCaseChanged = Value; }
    int LookupPiece() const { return FLookupPiece; }
    void SetLookupPiece(int Value) { FLookupPiece = Value; }
    void InitLongList(std::string S);
    void ForDataUse(const rtl::TStrings& Strings);
    void ForDataUse(const std::vector<std::string>& Strings);
    void InsertSeparator();
    void ClearTop();
    // The scroll bar's event; the keyboard's steps come this way too.
    void ScrollTo(rtl::TObject* Sender, ui::TScrollCode ScrollCode, int& ScrollPos);
    ui::TScrollBar* ScrollBar() const { return FScrollBar; }
    // Rows in one page: the height divided by the item height, less 1.
    int LargeChange() const { return FLargeChange; }
    TQBNeedDataEvent OnNeedData;

    // Part of a combo box: the focus row stays where the combo puts it.
    bool IsPartOfComboBox() const { return FIsPartOfComboBox; }
    void SetIsPartOfComboBox(bool Value) { FIsPartOfComboBox = Value; }

    // The native list's row operations, taken over.
    int LBAddString(const std::string& S) override;
    int LBInsertString(int Index, const std::string& S) override;
    void LBDeleteString(int Index) override;
    void LBResetContent() override;
    void LBSetCurSel(int Index) override;
    std::string LBGetText(int Index) const override;
    // Replaces the shown text in place: the row keeps its record and its place.
    void LBSetText(int Index, const std::string& S) override { SetRowText(Index, S); }
    std::intptr_t LBGetItemData(int Index) const override;
    void LBSetItemData(int Index, std::intptr_t Data) override;

protected:
    void DrawItem(int Index, ui::TRect Rect, ui::TOwnerDrawState State) override;
    void MeasureItem(int Index, int& Height) override;
    void KeyDown(ui::Word& Key, ui::TShiftState Shift) override;
    void KeyPress(char32_t& Key) override;
    void MouseDown(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y) override;
    void MouseUp(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y) override;
    void MouseMove(ui::TShiftState Shift, int X, int Y) override;
    void DoEnter() override;
    void DoExit() override;
    void Resize() override;
    void FontChanged() override;
    void WndProc(ui::TMessage& Message) override;
    void VisibleChanged() override;
    bool ShowsNativeScrollBar() const override { return !FLongList; }

private:
    friend class TQBStrings;
    friend class TQBComboBox;  // the combo drives its list's keyboard and focus row
    TItemRec* Rec(int Index) const;
    void SetRowText(int Index, const std::string& Text);
    bool FInDoChange = false;
    void ResetItems();
    void ApplyTabStops();
    void ComputeLargeChange();
    void PlaceScrollBar();
    bool IsSynonym(const std::string& Text);
    void ToggleCheckBox(int Index);
    int GetIndexFromY(int Y) const;
    int RowsWidth() const;
    void ShowTipAt(int Index);
    // Long-list internals.
    void NeedData(int Direction, std::string StartFrom);
    void TrimList(int Direction);
    void PositionThumb();
    void SetTop(int Value);
    std::string LookupKey(std::string S);
    int SearchShort(const std::string& S) const;
    int SearchLong(const std::string& S) const;

    std::unique_ptr<TQBStrings> FItems;
    std::vector<std::unique_ptr<TItemRec>> FRecs;  // in step with the rows
    int FNonSelectedIndex = -1;
    int FFocusIndex = -1;
    int FLargeChange = 0;
    int FTipItem = -1;
    bool FItemTipActive = false;  // the hint pause has passed: the tip follows the mouse
    ui::TTimer* FHintTimer = nullptr;  // owned as a component
    int FLastMouseX = 0, FLastMouseY = 0;
    ui::TColor FItemTipColor = ui::clWindow;
    bool FItemTipEnable = true;
    int FLastItemIndex = -1;
    bool FFromSelf = false;
    char FDelimiter = '^';
    char FWhiteSpace = ' ';
    bool FTabPosInPixels = false;
    std::array<int, 41> FTabPos{};
    std::array<int, 41> FTabPix{};
    std::array<int, 41> FPieces{};
    bool FLongList = false;
    ui::TScrollBar* FScrollBar = nullptr;  // owned as a component
    bool FFirstLoad = true;
    bool FFromNeedData = false;
    bool FDataAdded = false;
    int FCurrentTop = 0;
    int FWaterMark = 0;
    int FDirection = 0;
    int FInsertAt = 0;
    bool FHideSynonyms = false;
    std::string FSynonymChars = "<>";
    bool FCreatingItem = false;
    std::string FCreatingText;
    bool FRightClickSelect = false;
    bool FCheckBoxes = false;
    bool FFlatCheckBoxes = true;
    bool FCheckEntireLine = false;
    bool FAllowGrayed = false;
    ui::TStaticText* FCaption = nullptr;  // owned as a component
    bool FCaseChanged = true;
    int FLookupPiece = 0;
    bool FIsPartOfComboBox = false;
    bool FBlackColorMode = false;
    bool FHideSelection = false;
    int FLastInsertIndex = -1;
    int FInsertedAbove = 0;  // rows inserted above the remembered top during the scrolls of a focus move
    int FTrimmedAbove = 0;
};

// --- the server-aware combo box ---------------------------------------------------------------

// The combo box's private message to itself: give the edit the focus.
inline constexpr ui::UINT UM_GOTFOCUS = 10461;  // 0x28DD
// Control key notices a combo passes to its parent for Tab, Enter and Escape.
inline constexpr ui::UINT CN_KEYDOWN = 0xBD00;
inline constexpr ui::UINT CN_KEYUP = 0xBD01;
// The key-pause timer: no key released for this long lets a long list search.
inline constexpr std::uintptr_t KEY_TIMER_ID = 5800;
inline constexpr unsigned KEY_TIMER_DELAY = 500;
// Height of the OK and Cancel buttons below a check-box drop-down.
inline constexpr int CheckComboBtnHeight = 21;

enum TQBComboStyle { qbcsDropDown, qbcsSimple };

using TQBCheckComboTextEvent = std::function<void(rtl::TObject* Sender, int NumChecked, std::string& Text)>;

class TQBComboBox;

// The combo's edit; its changes and keys go to the combo.
class TQBComboEdit : public ui::TEdit {
public:
    using ui::TEdit::TEdit;
    // Sets the text without change handling.
    void SetTextWithoutChange(const std::string& Value) { SetTextSilently(Value); }
};

// The panel that holds the borderless edit in check-box mode; it draws the focus rectangle.
class TQBComboPanelEdit : public ui::TPanel {
public:
    explicit TQBComboPanelEdit(rtl::TComponent* AOwner);
    bool FFocused = false;

protected:
    void Paint() override;
};

// The drop-down's panel: laid over the combo's form below the edit while open.
class TQBDropPanel : public ui::TPanel {
public:
    explicit TQBDropPanel(rtl::TComponent* AOwner);
    ui::TSpeedButton* OKButton() const { return FOKButton; }
    ui::TSpeedButton* CancelButton() const { return FCancelButton; }

private:
    friend class TQBComboBox;
    void UpdateButtons();
    ui::TSpeedButton* FOKButton = nullptr;      // owned as components, in check-box mode only
    ui::TSpeedButton* FCancelButton = nullptr;
};

// The program's combo box: an edit over a TQBListBox, shown below it (simple style) or in a
// drop-down. The list holds the items; the combo adds matching of the typed text with
// auto-completion, a restriction to list items, the key pause that holds back a long list's
// searches until the user stops typing, and a check-box mode whose edit shows the checked rows.
class TQBComboBox : public ui::TWinControl, public IQBBlackColorModeCompatible, public IQZDynamicProperty {
public:
    explicit TQBComboBox(rtl::TComponent* AOwner);
    ~TQBComboBox() override;
    void Loaded() override;
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    void SetEnabled(bool Value) override;
    void Invalidate() override;

    TQBListBox* ListBox() const { return FListBox; }
    TQBComboEdit* EditBox() const { return FEditBox; }
    TQBDropPanel* DropPanel() const { return FDropPanel; }
    ui::TBitBtn* DropButton() const { return FDropBtn; }

    // --- the list's, forwarded ---
    TQBStrings* Items() const { return FListBox->Items(); }
    TQBStrings* MItems() const { return FListBox->MItems(); }
    int AddReference(const std::string& S, const TQBVariant& AReference) { return FListBox->AddReference(S, AReference); }
    void InsertReference(int Index, const std::string& S, const TQBVariant& AReference) { FListBox->InsertReference(Index, S, AReference); }
    int IndexOfReference(const TQBVariant& AReference) const { return FListBox->IndexOfReference(AReference); }
    TQBVariant References(int Index) const { return FListBox->References(Index); }
    void SetReferences(int Index, const TQBVariant& Value) { FListBox->SetReferences(Index, Value); }
    std::int64_t GetIEN(int Index) const { return FListBox->GetIEN(Index); }
    std::string ItemID() const { return FListBox->ItemID(); }
    std::int64_t ItemIEN() const { return FListBox->ItemIEN(); }
    std::string DisplayText(int Index) const { return FListBox->DisplayText(Index); }
    bool Checked(int Index) const { return FListBox->Checked(Index); }
    void SetChecked(int Index, bool Value);
    std::string CheckedString() const { return FListBox->CheckedString(); }
    void SetCheckedString(const std::string& Value);
    int ShortCount() const { return FListBox->ShortCount(); }
    void ClearTop() { FListBox->ClearTop(); }
    void ForDataUse(const rtl::TStrings& Strings) { FListBox->ForDataUse(Strings); }
    void ForDataUse(const std::vector<std::string>& Strings) { FListBox->ForDataUse(Strings); }
    void InitLongList(const std::string& S) { FListBox->InitLongList(S); }
    void InsertSeparator() { FListBox->InsertSeparator(); }
    std::string Caption() const { return FListBox->Caption(); }
    void SetCaption(const std::string& Value) { FListBox->SetCaption(Value); }
    bool CaseChanged() const { return FListBox->CaseChanged(); }
    void SetCaseChanged(bool Value) { FListBox->SetCaseChanged(Value); }
    char Delimiter() const { return FListBox->Delimiter(); }
    void SetDelimiter(char Value) { FListBox->SetDelimiter(Value); }
    int ItemHeight() const { return FListBox->ItemHeight(); }
    void SetItemHeight(int Value) { FListBox->SetItemHeight(Value); }
    ui::TColor ItemTipColor() const { return FListBox->ItemTipColor(); }
    void SetItemTipColor(ui::TColor Value) { FListBox->SetItemTipColor(Value); }
    bool ItemTipEnable() const { return FListBox->ItemTipEnable(); }
    void SetItemTipEnable(bool Value) { FListBox->SetItemTipEnable(Value); }
    bool LongList() const { return FListBox->LongList(); }
    void SetLongList(bool Value) { FListBox->SetLongList(Value); }
    int LookupPiece() const { return FListBox->LookupPiece(); }
    void SetLookupPiece(int Value) { FListBox->SetLookupPiece(Value); }
    std::string Pieces() const { return FListBox->Pieces(); }
    void SetPieces(const std::string& Value) { FListBox->SetPieces(Value); }
    bool HideSynonyms() const { return FListBox->HideSynonyms(); }
    void SetHideSynonyms(bool Value) { FListBox->SetHideSynonyms(Value); }
    bool Sorted() const { return FListBox->Sorted(); }
    void SetSorted(bool Value) { FListBox->SetSorted(Value); }
    const std::string& SynonymChars() const { return FListBox->SynonymChars(); }
    void SetSynonymChars(const std::string& Value) { FListBox->SetSynonymChars(Value); }
    bool TabPosInPixels() const { return FListBox->TabPosInPixels(); }
    void SetTabPosInPixels(bool Value) { FListBox->SetTabPosInPixels(Value); }
    std::string TabPositions() const { return FListBox->TabPositions(); }
    void SetTabPositions(const std::string& Value) { FListBox->SetTabPositions(Value); }
    bool FlatCheckBoxes() const { return FListBox->FlatCheckBoxes(); }
    void SetFlatCheckBoxes(bool Value) { FListBox->SetFlatCheckBoxes(Value); }
    bool CheckEntireLine() const { return FListBox->CheckEntireLine(); }
    void SetCheckEntireLine(bool Value) { FListBox->SetCheckEntireLine(Value); }

    // --- the edit's, forwarded ---
    std::string Text() const override { return FEditBox->Text(); }
    // Puts the text into the edit and matches it with the caret at the start: a free-text combo
    // keeps it and selects no row; one with ListItemsOnly ends empty.
    void SetText(const std::string& Value) override;
    unsigned PublishedText() const override { return ui::ptText; }
    int SelStart() const { return FEditBox->SelStart(); }
    void SetSelStart(int Value) { FEditBox->SetSelStart(Value); }
    int SelLength() const { return FEditBox->SelLength(); }
    void SetSelLength(int Value) { FEditBox->SetSelLength(Value); }
    std::string SelText() const { return FEditBox->SelText(); }
    void SetSelText(const std::string& Value) { FEditBox->SetSelText(Value); }
    void SelectAll() { FEditBox->SelectAll(); }
    int MaxLength() const { return FEditBox->MaxLength(); }
    void SetMaxLength(int Value) { FEditBox->SetMaxLength(Value); }
    bool AutoSelect() const { return FEditBox->AutoSelect(); }
    void SetAutoSelect(bool Value) { FEditBox->SetAutoSelect(Value); }

    // --- its own ---
    int ItemIndex() const { return FListBox->ItemIndex(); }
    void SetItemIndex(int Value);
    int SelectByID(const std::string& AnID);
    int SelectByIEN(std::int64_t AnIEN);
    int SetExactByIEN(std::int64_t AnIEN, const std::string& AnItem);
    void Clear();
    // Puts the text in with the caret at its end and matches at once.
    void SetTextAutoComplete(const std::string& Value);
    bool DroppedDown() const { return FDroppedDown; }
    void SetDroppedDown(bool Value);
    TQBComboStyle Style() const { return FStyle; }
    void SetStyle(TQBComboStyle Value);
    int DropDownCount() const { return FDropDownCount; }
    void SetDropDownCount(int Value) { if (Value > 0) FDropDownCount = Value; }
    bool ListItemsOnly() const { return FListItemsOnly; }
    void SetListItemsOnly(bool Value);
    bool CheckBoxes() const { return FListBox->CheckBoxes(); }
    void SetCheckBoxes(bool Value);
    ui::TColor CheckBoxEditColor() const { return FCheckBoxEditColor; }
    void SetCheckBoxEditColor(ui::TColor Value);
    int CharsNeedMatch() const { return FCharsNeedMatch; }
    void SetCharsNeedMatch(int Value);
    bool UniqueAutoComplete() const { return FUniqueAutoComplete; }
    void SetUniqueAutoComplete(bool Value) { FUniqueAutoComplete = Value; }
    bool TemplateField() const { return FTemplateField; }
    void SetTemplateField(bool Value);
    const std::string& RpcCall() const { return FRpcCall; }
    void SetRpcCall(const std::string& Value) { FRpcCall = Value; }
    bool BlackColorMode() const { return FBlackColorMode; }
    void SetBlackColorMode(bool Value) override;
    bool SupportsDynamicProperty(int PropertyID) override;
    std::string GetDynamicProperty(int PropertyID) override;
    // The check-box text: the checked rows' display texts joined by ", ", as OnCheckedText leaves it.
    std::string GetEditBoxText(int Index = -1);
    // OK (true) or Cancel of a check-box drop-down; AutoClose closes it.
    void DropPanelBtnPressed(bool OKBtn, bool AutoClose);
    // The key-pause timer is running.
    bool KeyTimerActive() const { return FKeyTimerActive; }
    bool ChangePending() const { return FChangePending; }

    ui::TNotifyEvent OnChange;
    ui::TNotifyEvent OnDropDown;
    ui::TNotifyEvent OnDropDownClose;
    ui::TNotifyEvent OnKeyPause;
    ui::TNotifyEvent OnMouseClick;
    TQBNeedDataEvent OnNeedData;
    TQBSynonymCheckEvent& OnSynonymCheck() { return FListBox->OnSynonymCheck; }
    const TQBCheckComboTextEvent& OnCheckedText() const { return FOnCheckedText; }
    void SetOnCheckedText(TQBCheckComboTextEvent Value);

protected:
    void WndProc(ui::TMessage& Message) override;
    void DoEnter() override;
    void DoExit() override;
    void FontChanged() override;
    void Resize() override;

private:
    void AdjustSizeOfSelf();
    void EditChange();
    void EditKeyDown(ui::Word& Key, ui::TShiftState Shift);
    void EditKeyPress(char32_t& Key);
    void EditKeyUp(ui::Word& Key, ui::TShiftState Shift);
    void FwdChangeDelayed();
    int VerifyUnique(int SelectIndex, const std::string& iText);
    void FwdClick();
    void ListMouseDown(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y);
    void ListMouseUp(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y);
    void ListMouseMove(ui::TShiftState Shift, int X, int Y);
    void CheckBoxSelected(int Index);
    void StartKeyTimer();
    void StopKeyTimer();
    void KeyTimerFired();
    void ShowEditText(const std::string& Value);
    void LoadDropGlyph();
    void PlaceDropPanel();
    void SuppressHints();
    void RestoreHints();

    TQBListBox* FListBox = nullptr;          // the parts, owned as components
    TQBComboEdit* FEditBox = nullptr;
    TQBComboPanelEdit* FEditPanel = nullptr;
    ui::TBitBtn* FDropBtn = nullptr;
    TQBDropPanel* FDropPanel = nullptr;
    bool FDroppedDown = false;
    TQBComboStyle FStyle = qbcsSimple;
    int FDropDownCount = 8;
    bool FFromSelf = false;
    bool FFromDropBtn = false;
    bool FKeyTimerActive = false;
    bool FKeyIsDown = false;
    bool FChangePending = false;
    bool FListItemsOnly = false;
    std::string FLastFound;
    std::string FLastInput;
    std::string FCheckedState;
    TQBCheckComboTextEvent FOnCheckedText;
    ui::TColor FCheckBoxEditColor = ui::clBtnFace;
    bool FTemplateField = false;
    int FCharsNeedMatch = 1;
    bool FUniqueAutoComplete = false;
    bool FBlackColorMode = false;
    bool FDisableHints = false;   // this combo's open drop-down holds the form's hints back
    bool FKeepOpen = false;       // a press in the open list asked not to close
    std::string FRpcCall;
    // While the drop-down is open: a press elsewhere and the application's deactivation close it.
    int FOutsideHook = 0;
    int FActivationHook = 0;
    void WatchOutside(bool Value);
};

}  // namespace zelt

// The tree, the check box with groups and the caption controls of the library.
#include "controls/QBCtrlsTree.h"
#include "controls/QBCtrlsCheckBox.h"
#include "controls/QBCtrlsCaption.h"
