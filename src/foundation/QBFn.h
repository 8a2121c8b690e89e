// Common functions of the program: item strings and pieces, sectioned replies, name
// capitalisation, text and string-list helpers, the server date-time, chart sessions, check sums,
// message boxes and status text, font measures and rescaling of forms, colour schemes, and small
// helpers for controls.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "foundation/QZUtils.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Lists.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Types.h"

namespace ui {
class TCanvas;
class TControl;
class TCustomForm;
class TCustomListBox;
class TFont;
class THeaderControl;
class TMemo;
class TMenuItem;
class TPopupMenu;
class TScrollingWinControl;
class TWinControl;
}

namespace zelt {

// --- Pieces -------------------------------------------------------------------------------------

// Replaces piece PieceNum (0 and below: piece 1) of x; a text with fewer pieces is padded with
// delimiters. The first NUL ends the text, and what follows it is not kept.
void SetPiece(std::string& x, char Delim, int PieceNum, std::string_view NewPiece);

// For each listed piece number in order, copies that piece of FromString into the same piece of x.
void SetPieces(std::string& x, char Delim, const std::vector<int>& PieceNums,
               std::string_view FromString);

// Compares the listed pieces in order: < 0 when P1 sorts first, > 0 after, 0 when all are equal.
// CaseInsensitive folds only the ASCII letters; the order is by character code.
int ComparePieces(std::string_view P1, std::string_view P2, const std::vector<int>& PieceNums,
                  char Delim, bool CaseInsensitive);

// Clears AList and adds each piece of x as one line; a single trailing delimiter adds nothing.
void PiecesToList(std::string_view x, char ADelim, rtl::TStrings* AList);

// The settings of the running SortByPiece; two sorts must not run at the same time.
extern char SortADelim;
extern int SortPieceNum;

// Sorts by one piece of each line, ignoring case; equal pieces end in no defined order, and a list
// that keeps itself sorted is left alone.
void SortByPiece(rtl::TStringList* AList, char ADelim, int PieceNum);

// Non-overlapping occurrences of Delim (one or more characters) in Str; 0 for an empty Delim.
int DelimCount(std::string_view Str, std::string_view Delim);

// --- Sectioned replies ---------------------------------------------------------------------------
// A line "~" + name opens a section; its lines begin with a kind letter: i item, t text, d default.

// Adds to Dest the value of every "i" line of the section (Dest is not cleared).
void ExtractItems(rtl::TStrings* Dest, const rtl::TStrings* Src, std::string_view Section);
// Adds to Dest the value of every "t" line of the section.
void ExtractText(rtl::TStrings* Dest, const rtl::TStrings* Src, std::string_view Section);
// The first non-empty value of a "d" line of the section; '' when there is none.
std::string ExtractDefault(const rtl::TStrings* Src, std::string_view Section);

// --- Names --------------------------------------------------------------------------------------

// Name-style capitalisation: 'SMITH,JOHN III' -> 'Smith,John III'. Only ASCII letters change.
std::string MixedCase(std::string_view x);
void MixedCaseList(rtl::TStrings* AList);
// MixedCase of one piece of every line.
void MixedCaseByPiece(rtl::TStrings* AList, char ADelim, int PieceNum);

// --- Small text helpers -------------------------------------------------------------------------

// The character at 1-based character position APos, or NUL past the end (or before the start).
char32_t CharAt(std::string_view x, int APos);
bool ContainsAlpha(std::string_view x);
bool ContainsVisibleChar(std::string_view x);
bool ContainsUpCarretChar(std::string_view x);
// x with its characters (not bytes) in reverse order.
std::string ReverseStr(std::string_view x);
// The first run of digits as a number; 0 without digits or when it does not fit 32 bits.
int ExtractInteger(std::string_view x);
// Drops what comes before the first digit or ".", and converts the run of digits and "." that
// follows; 0 when that is no number ('1.2.3').
double ExtractFloat(std::string_view x);
// S as a floating value with "." as the decimal point; Default when S is not a number.
double StrToFloatDef(const std::string& S, double Default);
// Only A-Z, a-z, 0-9 and blanks are kept.
std::string ValidFileName(std::string_view InitialFileName);

// Displayable text: tabs expanded to ATabWidth, line breaks as blanks, control characters dropped,
// C1 codes as '?', trailing blanks reduced to one. Characters above 255 are kept as they are.
std::string FilteredString(std::string_view x, int ATabWidth = 8);

// Word-wraps the lines in place so that none is longer than MaxLength characters, breaking after
// the last blank that fits. A MaxLength below 1 leaves the list as it is.
void LimitStringLength(rtl::TStrings* AList, int MaxLength);

// Reverses the order of the lines (with their objects).
void InvertStringList(rtl::TStrings* AList);

// True when the point lies in the rectangle, its edges included.
bool RectContains(const ui::TRect& Rect, const ui::TPoint& Point);

inline int HigherOf(int i, int j) {
    return i > j ? i : j;
}
inline int LowerOf(int i, int j) {
    return i < j ? i : j;
}

// Characters callers pass to WrapTextByPixels: a word starts before these...
inline constexpr std::string_view PreSeparatorChars = "\"'([{";
// ...and ends after these.
inline constexpr std::string_view PostSeparatorChars = "\"'),-./:;=?]}";

// The words of Value: tab, CR and blank separate words and are dropped; a post-separator ends the
// word it follows, a pre-separator starts a new word.
std::unique_ptr<rtl::TStringList> SplitUsingSeparators(std::string_view Value,
                                                       std::string_view PreSeparators,
                                                       std::string_view PostSeparators);

// --- Server date-time
// ----------------------------------------------------------------------------- A WQ date-time is
// the number YYYMMDD.HHMMSS, YYY being the year minus 1700; 0 means no date, and a month or day of
// 00 a part that is not given. Text always uses "." as the decimal point.

class EWQDateTimeError : public rtl::Exception {
public:
    EWQDateTimeError() : rtl::Exception("Invalid Lodex Date") {}
    using rtl::Exception::Exception;
};

// Local date-time -> WQ date-time; milliseconds are dropped.
double DateTimeToWQDateTime(rtl::TDateTime ADateTime);
// WQ date-time -> local date-time; hour 24 reads as 23:59:59. Raises EWQDateTimeError for a value
// without a seven-digit date part, rtl::EConvertError for a field out of range (month or day 00).
rtl::TDateTime WQDateTimeToDateTime(double ADateTime);
// The value moved by DaysDiff whole days, at the same time of day.
double WQDateTimeOffsetBy(double ADateTime, int DaysDiff);
// Whether the value carries a time of day (a fraction after its date).
bool WQDateTimeHasTime(double ADateTime);
// Calendar days from the date of FromWQ to the date of ToWQ, times of day left out.
int WQWholeDaysBetween(double FromWQ, double ToWQ);
// The value written by a pattern of d dd m mm mmm mmmm yy yyyy h hh n nn s ss and "literal"
// text, letters in either case; '' for values <= 0.
std::string FormatWQDateTime(const std::string& AFormat, double ADateTime);
// The same for a value given as text; text that is not of the WQ form is returned unchanged.
std::string FormatWQDateTimeStr(const std::string& AFormat, const std::string& ADateTime);
// True when x has the form of a WQ date-time: seven digits, then nothing or "." and a digit.
bool IsWQDateTime(std::string_view x);
// Text -> WQ date-time; -1 when empty or not of the form. Text of the form that is no number as
// a whole ('3140101.1x') raises rtl::EConvertError.
double MakeWQDateTime(const std::string& AString);
// Replaces piece PieceNum of every line by its formatted text. A piece that is no WQ date-time
// becomes '' (or stays, with KeepBad); a line with fewer pieces gets them.
void SetListWQDateTime(const std::string& AFormat, rtl::TStrings* AList, char ADelim, int PieceNum,
                       bool KeepBad);

// --- Chart sessions ------------------------------------------------------------------------------

// The beginning of the main window's title.
inline constexpr const char* TX_IN_USE = "Ostrel ZELT in use by: ";

// The number of chart sessions running on this machine (this one included): the processes that
// run the program file of this one.
int ZELTInstances();

// Lines of the words of Value (split as by SplitUsingSeparators, joined by one blank), each no
// wider than WrapWidth pixels on ACanvas; a single word wider than that stands alone on its line.
std::unique_ptr<rtl::TStringList> WrapTextByPixels(std::string_view Value, int WrapWidth,
                                                  const ui::TCanvas* ACanvas,
                                                  std::string_view PreSeparators,
                                                  std::string_view PostSeparators);

// --- String lists -------------------------------------------------------------------------------

// Clears destination and copies source's lines with their objects.
void FastAssign(const rtl::TStrings* source, rtl::TStrings* destination);
// Appends source's lines to destination, each with its object.
void FastAddStrings(const rtl::TStrings* source, rtl::TStrings* destination);

// Frees the object held in ptr and empties ptr. With KillObjects, the objects the list holds are
// freed first, from the last to the first: a string list's per-line objects, or the items of a
// pointer list (which must then hold TObject descendants).
template <typename T>
void KillObj(std::unique_ptr<T>& ptr, bool KillObjects = false);

class QuickCopyError : public rtl::Exception {
public:
    using rtl::Exception::Exception;
};

class QuickAddError : public rtl::Exception {
public:
    using rtl::Exception::Exception;
};

// Replaces ATo's lines with AFrom's. Each may be a string list, a memo, a list box (which gives
// its full item list), a combo box or a rich edit, which is read and written as plain text (its
// own setting given back after) and whose caret ends at the end. A rich edit's Lines passed in
// place of the rich edit raise QuickCopyError; any other kind of object raises QuickCopyError too.
bool QuickCopy(rtl::TObject* AFrom, rtl::TObject* ATo);
// As QuickCopy, appending AFrom's lines to ATo's (a rich edit keeps the formatting of its text);
// raises QuickAddError for other objects, QuickCopyError for a rich edit's Lines.
bool QuickAdd(rtl::TObject* AFrom, rtl::TObject* ATo);

// --- Check sums ---------------------------------------------------------------------------------

namespace detail {
constexpr std::array<uint32_t, 256> MakeCrc32Table() {
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}
}  // namespace detail

// The standard CRC-32 table in its reflected form (polynomial EDB88320).
inline constexpr std::array<uint32_t, 256> CRC32_TABLE = detail::MakeCrc32Table();

// The running CRC-32 after Count more bytes of Buffer.
uint32_t UpdateCrc32(uint32_t Value, const void* Buffer, size_t Count);

// The standard CRC-32 of the file's bytes (start FFFFFFFF, final inversion); 0 when the file cannot
// be opened.
uint32_t CRCForFile(const std::string& AFileName);

// CRC-32 (start value FFFFFFFF, no final inversion) over the low eight bits of every character of
// every line, with nothing between lines.
uint32_t CRCForStrings(const rtl::TStrings* AStringList);

// --- Implementation of the templates ------------------------------------------------------------

namespace detail {
void FreeLineObjectsBackwards(rtl::TObject* List);
void FreePointerListItemsBackwards(rtl::TList* List);

template <typename T>
struct IsObjectList : std::false_type {};
template <typename U>
struct IsObjectList<rtl::TObjectList<U>> : std::true_type {};

template <typename U>
void FreeObjectListItemsBackwards(rtl::TObjectList<U>& List) {
    if (List.OwnsObjects()) return;  // the list frees them itself, the last first
    for (int i = List.Count() - 1; i >= 0; --i) {
        U* item = List.Items(i);
        List.SetItems(i, nullptr);
        delete item;  // ownership code: the caller asked for the objects to go
    }
}
}  // namespace detail

template <typename T>
void KillObj(std::unique_ptr<T>& ptr, bool KillObjects) {
    if (!ptr) return;
    if (KillObjects) {
        if constexpr (std::is_base_of_v<rtl::TObject, T>)
            detail::FreeLineObjectsBackwards(ptr.get());
        else if constexpr (detail::IsObjectList<T>::value)
            detail::FreeObjectListItemsBackwards(*ptr);
        else if constexpr (std::is_same_v<T, rtl::TList>)
            detail::FreePointerListItemsBackwards(ptr.get());
    }
    ptr.reset();
}

// --- Message boxes and status text ---------------------------------------------------------------

// Carries a status-bar text to the main window (LParam: the zero-terminated characters).
inline constexpr unsigned UM_STATUSTEXT = 1326;  // 0x052E

// A modal, topmost message box owned by the active form, with the message-box flag bits (button
// set, icon, default button); answers the identifier of the button pressed (IDOK ...).
int InfoBox(const std::string& Text, const std::string& Caption, ui::Word Flags);
// Shows AMsg with ACaption in an InfoBox when AnExpression holds; answers AnExpression.
bool ShowMsgOn(bool AnExpression, const std::string& AMsg, const std::string& ACaption);
// Puts S into the main window's status bar before it returns; nothing before the main window
// exists or after its window is gone.
void StatusText(const std::string& S);

// --- Fonts and rescaling -------------------------------------------------------------------------
// Forms are laid out in the base font and rescaled to the user's font (the main form's).

inline constexpr const char* BaseFontName = "MS Sans Serif";
inline constexpr int BaseFontSize = 8;

// MS Sans Serif 8 pt, made on first use.
ui::TFont* BaseFont();
// The main form's font, or the base font while there is no main form.
ui::TFont* MainFont();
int MainFontSize();
// The average width of the 52 letters A-Z and a-z in Font on the screen, as a fraction.
double FontWidthSubPixel(const ui::TFont* Font);
// FontWidthSubPixel rounded half up.
int FontWidthPixel(const ui::TFont* Font);
int MainFontWidth();
int MainFontHeight();
// OldWidth scaled by the ratio of the two fonts' average letter widths, rounded half up. A font
// that measures 0 wide (a missing face) leaves the width as it is.
int ResizeWidth(const ui::TFont* OldFont, const ui::TFont* NewFont, int OldWidth);
// OldHeight scaled by the ratio of the two fonts' character heights, rounded half up; unchanged
// when the old font has no height.
int ResizeHeight(const ui::TFont* OldFont, const ui::TFont* NewFont, int OldHeight);
// W and H scaled from the base font to MS Sans Serif of FontSize points.
void ResizeToFont(int FontSize, int& W, int& H);
// The width of x in the font on the screen.
int TextWidthByFont(const ui::TFont* AFont, const std::string& x);
// The height of x in the font on the screen, at most 255.
int TextHeightByFont(const ui::TFont* AFont, const std::string& x);
// The height of ItemText word-wrapped to ARect's width in the canvas font's face at NewFont's
// height ("&" shown as it is), plus 2, at most 255; ARect becomes the text's rectangle.
int WrappedTextHeightByFont(ui::TCanvas* Canvas, const ui::TFont* NewFont,
                            const std::string& ItemText, ui::TRect& ARect);
// How many leading characters of x fit in MaxLen pixels in the font.
int NumCharsFitInWidth(const ui::TFont* AFont, const std::string& x, int MaxLen);
// Limits the text area of an edit, memo or rich edit to NumChars + 1 letters "X" of its font,
// starting 4 pixels in; other controls are left alone. (A rich edit scrolls by itself as its text
// needs.)
void LimitEditWidth(ui::TWinControl* AControl, int NumChars);
// Gives a rich edit 11 equal tab stops, each TabWidth blanks of its font apart (other controls are
// left alone).
void SetEqualTabStops(ui::TWinControl* AControl, int TabWidth);
// Moves the rectangle into the screen's work area, clipping what still does not fit.
void ForceInsideWorkArea(ui::TRect& Rect);
// Rescales a form from its own font to MainFont: the client area and scroll ranges by the two
// fonts' ratios, the fonts of its controls, and then its OnResize once (which re-places the
// controls of a proportional form). Alignment is suspended meanwhile; alignment and OnResize are
// given back also when an error interrupts.
void ResizeFormToFont(ui::TCustomForm* AForm);
// The same for a form laid out by anchors: every control is re-placed by ResizeDescendants.
void ResizeAnchoredFormToFont(ui::TCustomForm* AForm);
// Scales the bounds of AControl's children by their anchors and what they show (item heights,
// header sections, list-view columns, grid rows, the tabs of a tab control with fixed-width tabs),
// at every depth.
void ResizeDescendants(const ui::TFont* OldFont, const ui::TFont* NewFont, ui::TWinControl* AControl);
// Gives every control below AControl whose own font has OldFont's size NewFont's size; in a rich
// edit of that size the text's own sizes change too, the selection kept; in a chart, each of its
// texts' fonts (axis titles and labels, legend, title, the series' marks) of that size.
void ResizeFontsInDescendants(const ui::TFont* OldFont, const ui::TFont* NewFont,
                              ui::TWinControl* AControl);
// Corrects a form's height for the caption and menu heights the desktop really has.
void AdjustForWindowsXPStyleTitleBar(ui::TCustomForm* AForm);
inline constexpr int DEFAULT_CAPTION_HEIGHT = 19;
inline constexpr int DEFAULT_MENU_HEIGHT = 19;
// The height of a horizontal scroll bar, taken at start.
extern const int ScrollBarHeight;

// --- Colour schemes ------------------------------------------------------------------------------
// Under a high-contrast desktop scheme the program's fixed colours follow the scheme. The scheme
// is examined once, on first use.

// True until the scheme has been examined (set it again to have it examined anew).
extern bool uCheckColorScheme;
// Window white, window text black, info text black and info background not white.
extern bool uNormalColorScheme;
// Button face and window black.
extern bool uBlackColorScheme;
// Button face and window white.
extern bool uWhiteColorScheme;
// What maroon becomes in a black scheme.
extern ui::TColor uMaroonColorWhenBlack;
// The background of borderless edit fields in a black scheme.
inline constexpr ui::TColor uBorderlessWindowColorWhenBlack = ui::clNavy;
inline constexpr ui::TColor PURE_BLACK = ui::clBlack;

bool NormalColorScheme();
bool BlackColorScheme();
// Color as the scheme shows it: black, cream and white become the scheme's window text, info
// background and window; in a black scheme maroon and blue become readable on black; in a white
// scheme grey text becomes grey. Unchanged in the normal scheme.
ui::TColor Get508CompliantColor(ui::TColor Color);
// Outside the normal scheme, maps the colours of Control and all its descendants; in a black
// scheme controls with a black mode are switched to it, and with InputEditControl borderless edits
// get a background of their own.
void UpdateColorsFor508Compliance(ui::TControl* Control, bool InputEditControl = false);
// The read-only look (cream background, info text) or the editable one (window, window text).
void UpdateReadOnlyColorScheme(ui::TControl* Control, bool ReadOnly);

// --- Control helpers -----------------------------------------------------------------------------

// A list box drawn as a grid under a header control, one column per header section.
// Draws AText into column AColumn of row ARow: from the section's left + 2 to its right - 4, the
// row's height, "&" shown as it is, word-wrapped or broken only at the text's line breaks.
void ListGridDrawCell(ui::TCustomListBox* AListBox, ui::THeaderControl* AHeader, int ARow, int AColumn,
                      const std::string& AText, bool WordWrap);
// The height AText needs word-wrapped in column AColumn's cell (WrappedTextHeightByFont in the
// list's font, at most 255).
int ListGridCellHeight(ui::TCustomListBox* AListBox, ui::THeaderControl* AHeader, int AColumn,
                       const std::string& AText);
// Fills a list row with the canvas brush and draws a silver rule along its bottom.
void DrawRowRule(ui::TCanvas* Canvas, const ui::TRect& Row);
// Paints row Index as a grid row: its background (the selection's colours when selected), a silver
// line along its bottom and one at each section's right edge - 2.
void ListGridDrawLines(ui::TCustomListBox* AListBox, ui::THeaderControl* AHeader, int Index,
                       unsigned State);

// Turns a window's drawing off, and on again with the whole window redrawn.
void RedrawSuspend(ui::HWND AHandle);
void RedrawActivate(ui::HWND AHandle);
// Deselects every item.
void ResetSelectedForList(ui::TCustomListBox* AListBox);
// From the keys held now: Tab without Shift or Ctrl; Tab with Shift, without Ctrl; Enter.
bool TabIsPressed();
bool ShiftTabIsPressed();
bool EnterIsPressed();
// Scrolls vertically by Amount, no further than the content allows; when it moved, every windowed
// control inside is told (WM_MOVE) so that it updates its screen position.
void ScrollControl(ui::TScrollingWinControl* Window, bool ScrollingUp, int Amount);
// The control a popup menu was opened on, when Sender is that popup menu; else the screen's
// active control.
rtl::TComponent* PopupComponent(rtl::TObject* Sender, ui::TPopupMenu* PopupMenu);
// Hides every item under aMenuItem that is not one of butItems.
void menuHideAllBut(ui::TMenuItem* aMenuItem, const std::vector<ui::TMenuItem*>& butItems);
// Joins the paragraph at the caret into one line: the lines that follow, up to an empty one or one
// that begins with a blank, are joined with single blanks.
void ReformatMemoParagraph(ui::TMemo* AMemo);

}  // namespace zelt
