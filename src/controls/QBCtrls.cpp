/*
 * Supplies plain helper routines in QBCtrls (font measures, delimited pieces, counted integer
 * arrays, check-box images) and the behaviour of several small controls. The images are data
 * driven: an index gives a name, the name gives a recipe, and the recipe is painted pixel by pixel
 * once and then served from a cache. The proportional panel works in two phases that must walk its
 * children in the same order: ratios are recorded on load and consumed by position on each resize.
 * The offset label measures itself again whenever its text, font, offsets or wrapping change, but
 * waits for loading to finish. The keyboard controls turn key presses into clicks and clear the
 * key so that nothing else acts on it.
 */
#include "controls/QBCtrls.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <map>

#include "platform/rtl/ScopeExit.h"
#include "platform/ui/Forms.h"

namespace zelt {

namespace QBCtrls {

int uItemTipCount = 0;

namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

// Measures on a temporary canvas, so no control or window handle is needed. A null Font leaves the
// canvas with the font it starts with.
ui::TSize ScreenExtent(const ui::TFont* Font, const std::string& Text) {
    ui::TCanvas canvas;
    if (Font) canvas.SetFont(Font);
    return canvas.TextExtent(Text);
}

// Changes only the bytes a to z, whatever the locale; accented letters and other bytes stay as
// they are and compare by their byte value.
std::string UpperAscii(const std::string& S) {
    std::string result = S;
    for (char& c : result)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return result;
}

// Cuts control characters as well as blanks, since everything up to the space counts. The unsigned
// casts keep bytes from 0x80 up from turning negative and being cut too.
std::string Trimmed(std::string_view S) {
    size_t first = 0, last = S.size();
    while (first < last && static_cast<unsigned char>(S[first]) <= ' ') ++first;
    while (last > first && static_cast<unsigned char>(S[last - 1]) <= ' ') --last;
    return std::string(S.substr(first, last - first));
}

// A whole part read as a decimal integer (an optional sign, then digits only); 0 otherwise.
int PartValue(const std::string& Part) {
    int value = 0;
    const char* begin = Part.data();
    const char* end = begin + Part.size();
    // std::from_chars accepts a minus sign but no plus sign, so the plus is stepped over here.
    if (begin != end && *begin == '+') ++begin;
    auto [ptr, ec] = std::from_chars(begin, end, value);
    // Both tests are needed: ec reports an empty or overflowing part, while ptr short of the end
    // reports trailing text, so "12a" gives 0 and not 12.
    if (ec != std::errc() || ptr != end) return 0;
    return value;
}

}  // namespace

int FontWidthPixel(const ui::TFont* Font) {
    const int width = ScreenExtent(Font, std::string(kAlphabet)).cx;
    // The 1 is added even when the division is exact: an extent of 364 pixels over 52 letters
    // gives 7 + 1 = 8.
    return width / static_cast<int>(kAlphabet.size()) + 1;
}

int FontHeightPixel(const ui::TFont* Font) {
    return ScreenExtent(Font, "").cy;
}

// Each pass of the loop moves start past one delimiter, so it ends on the first character of the
// wanted piece. For piece 2 of "A^B^C", start becomes 2, the next delimiter is at 3, and one
// character, "B", is returned.
std::string Piece(const std::string& S, char Delim, int PieceNum) {
    if (PieceNum < 1) PieceNum = 1;
    size_t start = 0;
    for (int n = 1; n < PieceNum; ++n) {
        const size_t next = S.find(Delim, start);
        if (next == std::string::npos) return {};
        start = next + 1;
    }
    const size_t stop = S.find(Delim, start);
    return S.substr(start, stop == std::string::npos ? std::string::npos : stop - start);
}

// Changes S in place and leaves the other pieces alone. NewPiece goes in as it is, so a delimiter
// inside it shifts the numbers of the pieces after it.
void SetPiece(std::string& S, char Delim, int PieceNum, const std::string& NewPiece) {
    if (PieceNum < 1) PieceNum = 1;
    size_t start = 0;
    for (int n = 1; n < PieceNum; ++n) {
        // When the search fails, S has exactly n pieces, hence PieceNum - n delimiters are
        // missing. Setting piece 5 of "A^B" to "X" fails at n = 2, adds three delimiters and gives
        // "A^B^^^X".
        const size_t next = S.find(Delim, start);
        if (next == std::string::npos) {
            // fewer pieces: the missing delimiters first, then the piece at the end
            S.append(static_cast<size_t>(PieceNum - n), Delim);
            S += NewPiece;
            return;
        }
        start = next + 1;
    }
    const size_t stop = S.find(Delim, start);
    S.replace(start, stop == std::string::npos ? std::string::npos : stop - start, NewPiece);
}

std::string IntArrayToString(std::span<const int> AnArray) {
    if (AnArray.empty()) return {};
    // The stored count is not taken at its word: a negative one reads as 0 and one beyond the
    // array is cut to the last index, so the loop stays inside the span. The empty span has to be
    // ruled out first, as its upper limit would be -1.
    const int count = std::clamp(AnArray[0], 0, static_cast<int>(AnArray.size()) - 1);
    std::string result;
    for (int i = 1; i <= count; ++i) {
        if (i > 1) result += ',';
        result += std::to_string(AnArray[static_cast<size_t>(i)]);
    }
    return result;
}

// Element 0 serves as the running count while the list is read. Without AllowNeg, "5, x,-3,7"
// stores 5 and 7 and leaves a count of 2: the text part reads as 0 and is dropped, and so is the
// negative. A 0 in the list can't be stored, because it looks the same as a part that is no
// number.
void StringToIntArray(const std::string& AString, std::span<int> AnArray, int AHighIndex,
                      bool AllowNeg) {
    std::fill(AnArray.begin(), AnArray.end(), 0);
    if (AnArray.empty()) return;
    // A limit of 0 or less keeps the loop from running, which leaves the array all zeros, an empty
    // list.
    const int high = std::min(AHighIndex, static_cast<int>(AnArray.size()) - 1);
    size_t start = 0;
    // start may equal the size, after a trailing comma or for an empty string; the part is then
    // empty, reads as 0 and is dropped.
    while (start <= AString.size() && AnArray[0] < high) {
        const size_t comma = AString.find(',', start);
        const size_t stop = comma == std::string::npos ? AString.size() : comma;
        const int value = PartValue(Trimmed(std::string_view(AString).substr(start, stop - start)));
        // The count is raised first and then used as the index, so the first value lands in
        // element 1 and the count is right after each store.
        if (value > 0 || (value < 0 && AllowNeg)) AnArray[static_cast<size_t>(++AnArray[0])] = value;
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
}

// Whole strings are compared, not prefixes: "Smithson" is not between "Smith" and "Smith", because
// the longer string sorts after its own beginning. Both ends are included.
bool StringBetween(const std::string& S, const std::string& First, const std::string& Last) {
    const std::string s = UpperAscii(S);
    return s >= UpperAscii(First) && s <= UpperAscii(Last);
}

// --- check-box images --------------------------------------------------------------------------

namespace {

enum class TFrameKind { Sunken, Flat, Radio };
enum class TMark { None, Check, Grayed, Question, Dot };

// How one named image is drawn.
struct TImageRecipe {
    // The key FindRecipe looks for; it must match the spelling in the name tables exactly.
    const char* Name;
    TFrameKind Frame;
    TMark Mark;
    bool Disabled;
    // Swaps the two basic colours: a black face with white ink in place of a white face with black
    // ink.
    bool Black;
    // Has an effect only when Disabled is false, since a disabled mark is gray whatever its kind.
    bool BlueMark;
};

// Every name in the two index tables below needs an entry here, because GetQBCBBitmap uses the
// found recipe without testing for null.
constexpr TImageRecipe kRecipes[] = {
    {"QBCB_UNCHECKED", TFrameKind::Sunken, TMark::None, false, false, false},
    {"QBCB_CHECKED", TFrameKind::Sunken, TMark::Check, false, false, false},
    {"QBCB_GRAYED", TFrameKind::Sunken, TMark::Grayed, false, false, false},
    {"QBCB_QUESTIONMARK", TFrameKind::Sunken, TMark::Question, false, false, false},
    {"QBCB_BLUEQUESTIONMARK", TFrameKind::Sunken, TMark::Question, false, false, true},
    {"QBCB_DISABLED_UNCHECKED", TFrameKind::Sunken, TMark::None, true, false, false},
    {"QBCB_DISABLED_CHECKED", TFrameKind::Sunken, TMark::Check, true, false, false},
    {"QBCB_DISABLED_GRAYED", TFrameKind::Sunken, TMark::Grayed, true, false, false},
    {"QBCB_DISABLED_QUESTIONMARK", TFrameKind::Sunken, TMark::Question, true, false, false},
    {"QBLB_FLAT_UNCHECKED", TFrameKind::Flat, TMark::None, false, false, false},
    {"QBLB_FLAT_CHECKED", TFrameKind::Flat, TMark::Check, false, false, false},
    {"QBLB_FLAT_GRAYED", TFrameKind::Flat, TMark::Grayed, false, false, false},
    {"QBCB_RADIO_UNCHECKED", TFrameKind::Radio, TMark::None, false, false, false},
    {"QBCB_RADIO_CHECKED", TFrameKind::Radio, TMark::Dot, false, false, false},
    {"QBCB_RADIO_DISABLED_UNCHECKED", TFrameKind::Radio, TMark::None, true, false, false},
    {"QBCB_RADIO_DISABLED_CHECKED", TFrameKind::Radio, TMark::Dot, true, false, false},
    {"BLACK_QBLB_FLAT_UNCHECKED", TFrameKind::Flat, TMark::None, false, true, false},
    {"BLACK_QBLB_FLAT_CHECKED", TFrameKind::Flat, TMark::Check, false, true, false},
    {"BLACK_QBLB_FLAT_GRAYED", TFrameKind::Flat, TMark::Grayed, false, true, false},
    {"BLACK_QBCB_QUESTIONMARK", TFrameKind::Flat, TMark::Question, false, true, false},
    {"BLACK_QBCB_BLUEQUESTIONMARK", TFrameKind::Flat, TMark::Question, false, true, true},
    {"BLACK_QBCB_DISABLED_UNCHECKED", TFrameKind::Flat, TMark::None, true, true, false},
    {"BLACK_QBCB_DISABLED_CHECKED", TFrameKind::Flat, TMark::Check, true, true, false},
    {"BLACK_QBCB_DISABLED_GRAYED", TFrameKind::Flat, TMark::Grayed, true, true, false},
    {"BLACK_QBCB_DISABLED_QUESTIONMARK", TFrameKind::Flat, TMark::Question, true, true, false},
    {"BLACK_QBCB_RADIO_UNCHECKED", TFrameKind::Radio, TMark::None, false, true, false},
    {"BLACK_QBCB_RADIO_CHECKED", TFrameKind::Radio, TMark::Dot, false, true, false},
    {"BLACK_QBCB_RADIO_DISABLED_UNCHECKED", TFrameKind::Radio, TMark::None, true, true, false},
    {"BLACK_QBCB_RADIO_DISABLED_CHECKED", TFrameKind::Radio, TMark::Dot, true, true, false},
};

// The image names by index: the normal set, then the black set (which has no sunken boxes, so
// indexes 0 to 2 use its flat images).
constexpr std::array<const char*, 16> kNormalNames = {
    "QBCB_UNCHECKED", "QBCB_CHECKED", "QBCB_GRAYED", "QBCB_QUESTIONMARK", "QBCB_BLUEQUESTIONMARK",
    "QBCB_DISABLED_UNCHECKED", "QBCB_DISABLED_CHECKED", "QBCB_DISABLED_GRAYED",
    "QBCB_DISABLED_QUESTIONMARK", "QBLB_FLAT_UNCHECKED", "QBLB_FLAT_CHECKED", "QBLB_FLAT_GRAYED",
    "QBCB_RADIO_UNCHECKED", "QBCB_RADIO_CHECKED", "QBCB_RADIO_DISABLED_UNCHECKED",
    "QBCB_RADIO_DISABLED_CHECKED"};
// Each position must mean the same state as in kNormalNames. Indexes 9 to 11 repeat the names of 0
// to 2, so both ranges end up sharing the same cached bitmaps.
constexpr std::array<const char*, 16> kBlackNames = {
    "BLACK_QBLB_FLAT_UNCHECKED", "BLACK_QBLB_FLAT_CHECKED", "BLACK_QBLB_FLAT_GRAYED",
    "BLACK_QBCB_QUESTIONMARK", "BLACK_QBCB_BLUEQUESTIONMARK", "BLACK_QBCB_DISABLED_UNCHECKED",
    "BLACK_QBCB_DISABLED_CHECKED", "BLACK_QBCB_DISABLED_GRAYED", "BLACK_QBCB_DISABLED_QUESTIONMARK",
    "BLACK_QBLB_FLAT_UNCHECKED", "BLACK_QBLB_FLAT_CHECKED", "BLACK_QBLB_FLAT_GRAYED",
    "BLACK_QBCB_RADIO_UNCHECKED", "BLACK_QBCB_RADIO_CHECKED", "BLACK_QBCB_RADIO_DISABLED_UNCHECKED",
    "BLACK_QBCB_RADIO_DISABLED_CHECKED"};

// Marks drawn inside the box, one text row per pixel row ('#' set).
constexpr const char* kCheckMark[] = {
    "      #", "     ##", "#   ###", "## ### ", "#####  ", " ###   ", "  #    "};
constexpr const char* kQuestionMark[] = {
    " ### ", "#   #", "    #", "   # ", "  #  ", "     ", "  #  "};
// Has to stay 13 rows of 13 characters, matching QBCB_IMAGE_SIZE: InsideRing reads a row for each
// y of the image.
constexpr const char* kRadioRing[] = {
    "    #####    ", "  ##     ##  ", " #         # ", " #         # ", "#           #",
    "#           #", "#           #", "#           #", "#           #", " #         # ",
    " #         # ", "  ##     ##  ", "    #####    "};

// Taking the table by reference lets the compiler supply its row count, and each row ends at its
// terminating null. Characters other than '#' leave the pixel beneath as it was, so masks can be
// laid over a painted background.
template <size_t N>
void DrawMask(ui::TBitmap& Bitmap, const char* const (&Rows)[N], int X, int Y, ui::TColor Color) {
    for (size_t row = 0; row < N; ++row)
        for (int col = 0; Rows[row][col]; ++col)
            if (Rows[row][col] == '#') Bitmap.SetPixel(X + col, Y + static_cast<int>(row), Color);
}

// Counts a pixel as inside when it lies strictly between the first and last '#' of its row. In row
// 0 these are columns 4 and 8, so 5 to 7 count as inside although they belong to the ring; the
// ring must therefore be drawn after the inside is filled. Y must be 0 to 12.
bool InsideRing(int X, int Y) {
    const std::string_view row = kRadioRing[Y];
    const size_t first = row.find('#'), last = row.rfind('#');
    return first != std::string_view::npos && static_cast<size_t>(X) > first &&
           static_cast<size_t>(X) < last;
}

// Paints in layers, each over the last: the background, then the frame, then the mark. The caller
// owns the result.
std::unique_ptr<ui::TBitmap> DrawImage(const TImageRecipe& Recipe) {
    auto bitmap = std::make_unique<ui::TBitmap>();
    constexpr int n = QBCB_IMAGE_SIZE;
    bitmap->SetSize(n, n);
    const ui::TColor face = Recipe.Black ? ui::clBlack : ui::clWhite;
    const ui::TColor ink = Recipe.Black ? ui::clWhite : ui::clBlack;
    const ui::TColor inside = Recipe.Disabled ? (Recipe.Black ? ui::clBlack : ui::clSilver) : face;
    // The order of the tests sets the priority: disabled gray comes before blue, and blue before
    // the gray of a grayed mark. On black, blue becomes aqua.
    const ui::TColor markColor = Recipe.Disabled ? ui::clGray
                                 : Recipe.BlueMark ? (Recipe.Black ? ui::clAqua : ui::clBlue)
                                 : Recipe.Mark == TMark::Grayed ? ui::clGray
                                                                : ink;
    // the corners outside a radio ring take the button face
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) bitmap->SetPixel(x, y, Recipe.Frame == TFrameKind::Radio ? ui::clSilver : inside);
    switch (Recipe.Frame) {
        case TFrameKind::Sunken:
            // The order of writes decides the corners. At i = 0 the white edges reach the top
            // right and bottom left corners, and at i = 12 the gray edges overwrite them, so the
            // shadow keeps both. The inner loop below works the same way with black over silver,
            // one pixel further in.
            for (int i = 0; i < n; ++i) {
                bitmap->SetPixel(i, 0, ui::clGray);
                bitmap->SetPixel(0, i, ui::clGray);
                bitmap->SetPixel(i, n - 1, ui::clWhite);
                bitmap->SetPixel(n - 1, i, ui::clWhite);
            }
            for (int i = 1; i < n - 1; ++i) {
                bitmap->SetPixel(i, 1, ui::clBlack);
                bitmap->SetPixel(1, i, ui::clBlack);
                bitmap->SetPixel(i, n - 2, ui::clSilver);
                bitmap->SetPixel(n - 2, i, ui::clSilver);
            }
            break;
        case TFrameKind::Flat:
            for (int i = 0; i < n; ++i) {
                bitmap->SetPixel(i, 0, Recipe.Disabled ? ui::clGray : ink);
                bitmap->SetPixel(0, i, Recipe.Disabled ? ui::clGray : ink);
                bitmap->SetPixel(i, n - 1, Recipe.Disabled ? ui::clGray : ink);
                bitmap->SetPixel(n - 1, i, Recipe.Disabled ? ui::clGray : ink);
            }
            break;
        case TFrameKind::Radio:
            for (int y = 0; y < n; ++y)
                for (int x = 0; x < n; ++x)
                    if (InsideRing(x, y)) bitmap->SetPixel(x, y, inside);
            // Drawn after the fill, which has also coloured the ring pixels of the top and bottom
            // rows.
            DrawMask(*bitmap, kRadioRing, 0, 0, Recipe.Disabled ? ui::clGray : ink);
            break;
    }
    switch (Recipe.Mark) {
        case TMark::None: break;
        case TMark::Check:
        // A checked and a grayed mark share one shape and differ only in markColor. The 7 x 7 mask
        // placed at 3 covers pixels 3 to 9, which leaves three free on each side of the 13.
        case TMark::Grayed: DrawMask(*bitmap, kCheckMark, 3, 3, markColor); break;
        // This mask is only 5 wide, so it starts at 4 and covers columns 4 to 8, again centred.
        case TMark::Question: DrawMask(*bitmap, kQuestionMark, 4, 3, markColor); break;
        case TMark::Dot:
            // A 3 x 3 square around the centre pixel (6, 6), with one more pixel on each side
            // below to round it, so the dot is 5 across.
            for (int y = 5; y <= 7; ++y)
                for (int x = 5; x <= 7; ++x) bitmap->SetPixel(x, y, markColor);
            bitmap->SetPixel(6, 4, markColor);
            bitmap->SetPixel(6, 8, markColor);
            bitmap->SetPixel(4, 6, markColor);
            bitmap->SetPixel(8, 6, markColor);
            break;
    }
    return bitmap;
}

const TImageRecipe* FindRecipe(std::string_view Name) {
    for (const auto& r : kRecipes)
        if (Name == r.Name) return &r;
    return nullptr;
}

}  // namespace

// Returns null for an index outside 0 to 15; GetQBCBBitmap turns that null into an exception.
const char* QBCBBitmapName(int Index, bool BlackMode) {
    if (Index < 0 || Index >= 16) return nullptr;
    return (BlackMode ? kBlackNames : kNormalNames)[static_cast<size_t>(Index)];
}

// The cache keeps ownership, so callers must not delete the bitmap. The same pointer is handed out
// each time, so a change to the bitmap would show wherever that image is used.
ui::TBitmap* GetQBCBBitmap(int Index, bool BlackMode) {
    const char* name = QBCBBitmapName(Index, BlackMode);
    if (!name) throw rtl::ERangeError("Check box image index out of range (" + std::to_string(Index) + ")");
    // kept for the life of the program, as loaded resources are
    static auto* cache = new std::map<std::string, std::unique_ptr<ui::TBitmap>>;
    // Looking up a new name adds an empty slot, which is filled by the next line. If drawing
    // throws, the slot stays empty and the next call tries again.
    auto& slot = (*cache)[name];
    if (!slot) slot = DrawImage(*FindRecipe(name));
    return slot.get();
}

}  // namespace QBCtrls

namespace {

// Rounded to the nearest integer, halves to the even one.
int RoundHalfEven(long double x) {
    // std::nearbyint follows the current rounding mode, which by default rounds halves to even:
    // 2.5 becomes 2 and 3.5 becomes 4.
    return static_cast<int>(std::nearbyint(x));
}

// Names the controls that ApplySizes moves but does not stretch: labels and static texts.
bool KeepsItsSize(const ui::TControl* Control) {
    return dynamic_cast<const ui::TCustomLabel*>(Control) ||
           dynamic_cast<const ui::TCustomStaticText*>(Control);
}

}  // namespace

// --- TQBAutoPanel ------------------------------------------------------------------------------

TQBAutoPanel::TQBAutoPanel(rtl::TComponent* AOwner) : ui::TPanel(AOwner) {}

void TQBAutoPanel::Loaded() {
    ui::TPanel::Loaded();
    // In the designer no ratios are taken, so resizing the panel there leaves its children where
    // they were placed.
    if (ComponentState() & rtl::csDesigning) return;
    FSizes.clear();
    // Guards the divisions in BuildSizes. The list stays empty, and Resize then leaves the
    // children alone.
    if (ClientWidth() == 0 || ClientHeight() == 0) return;
    BuildSizes(this);
}

void TQBAutoPanel::BuildSizes(ui::TWinControl* Container) {
    // These are the panel's own measures, not those of Container, also for controls inside a group
    // box. ApplySizes multiplies by the same measures, so nested places scale correctly: a control
    // 20 from the left of its box on a 400 wide panel stores 0.05 and moves to 40 when the panel
    // is 800 wide.
    const long double w = ClientWidth(), h = ClientHeight();
    for (int i = 0; i < Container->ControlCount(); ++i) {
        ui::TControl* c = Container->Controls(i);
        FSizes.push_back({c->Left() / w, c->Top() / h, c->Width() / w, c->Height() / h});
        // The box's children are stored directly after the box itself and before its next sibling;
        // ApplySizes relies on this order.
        if (auto* box = dynamic_cast<ui::TCustomGroupBox*>(c)) BuildSizes(box);
    }
}

void TQBAutoPanel::Resize() {
    ui::TPanel::Resize();
    // FApplying stops a nested call, should placing the children make the panel resize again.
    if ((ComponentState() & rtl::csDesigning) || FSizes.empty() || FApplying) return;
    FApplying = true;
    // Clears the flag on an exception too; otherwise one failure would switch off all later
    // resizing.
    rtl::TScopeExit restore([&] { FApplying = false; });
    size_t position = 0;
    ApplySizes(this, position);
}

// Position is shared by reference through the recursion, so a group box's children use up their
// own ratios before the walk returns to its siblings. Ratios and controls are matched by order
// alone, and controls left over when the ratios run out are not touched.
void TQBAutoPanel::ApplySizes(ui::TWinControl* Container, size_t& Position) {
    const long double w = ClientWidth(), h = ClientHeight();
    for (int i = 0; i < Container->ControlCount() && Position < FSizes.size(); ++i) {
        ui::TControl* c = Container->Controls(i);
        const QBCtrls::TSizeRatio& r = FSizes[Position++];
        // Places are computed from the stored ratios and not from the current bounds, so rounding
        // errors don't add up over many resizes.
        const int left = RoundHalfEven(w * r.CLeft), top = RoundHalfEven(h * r.CTop);
        if (KeepsItsSize(c)) c->SetBounds(left, top, c->Width(), c->Height());
        else c->SetBounds(left, top, RoundHalfEven(w * r.CWidth), RoundHalfEven(h * r.CHeight));
        if (auto* box = dynamic_cast<ui::TCustomGroupBox*>(c)) ApplySizes(box, Position);
    }
}

// --- TQBOffsetLabel ----------------------------------------------------------------------------

TQBOffsetLabel::TQBOffsetLabel(rtl::TComponent* AOwner) : ui::TGraphicControl(AOwner) {
    // Makes the label start as not transparent: Transparent has no field of its own and is read
    // from this style bit.
    SetControlStyle(ControlStyle() | ui::csOpaque);
}

void TQBOffsetLabel::SetHorzOffset(int Value) {
    if (Value == FHorzOffset) return;
    FHorzOffset = Value;
    AdjustSizeOfSelf();
}

void TQBOffsetLabel::SetVertOffset(int Value) {
    if (Value == FVertOffset) return;
    FVertOffset = Value;
    AdjustSizeOfSelf();
}

void TQBOffsetLabel::SetWordWrap(bool Value) {
    if (Value == FWordWrap) return;
    FWordWrap = Value;
    AdjustSizeOfSelf();
}

void TQBOffsetLabel::SetTransparent(bool Value) {
    if (Value == Transparent()) return;
    if (Value) SetControlStyle(ControlStyle() & ~static_cast<unsigned>(ui::csOpaque));
    else SetControlStyle(ControlStyle() | ui::csOpaque);
    // Only the painting changes here, so unlike the other setters this one repaints without
    // measuring again.
    Invalidate();
}

void TQBOffsetLabel::Loaded() {
    ui::TGraphicControl::Loaded();
    AdjustSizeOfSelf();
}

void TQBOffsetLabel::TextChanged() {
    ui::TGraphicControl::TextChanged();
    AdjustSizeOfSelf();
}

void TQBOffsetLabel::FontChanged() {
    ui::TGraphicControl::FontChanged();
    AdjustSizeOfSelf();
}

// Does nothing while loading, when properties arrive one at a time; Loaded calls it once they are
// all set.
void TQBOffsetLabel::AdjustSizeOfSelf() {
    if (IsLoading() || InDestruction()) return;
    ui::TCanvas* canvas = Canvas();
    canvas->SetFont(Font());
    ui::TRect r = ClientRect();
    // DT_CALCRECT makes DrawText draw nothing and set r to the space the text needs.
    ui::UINT flags = ui::DT_CALCRECT | ui::DT_EXPANDTABS;
    if (FWordWrap) flags |= ui::DT_WORDBREAK;
    canvas->DrawText(Caption(), r, flags);
    // The offsets are added on the right and at the bottom to make up for the shift in Paint: text
    // of 80 x 13 with both offsets at 2 gives a label of 82 x 15.
    SetBounds(Left(), Top(), r.Right + FHorzOffset, r.Bottom + FVertOffset);
}

void TQBOffsetLabel::Paint() {
    ui::TCanvas* canvas = Canvas();
    const ui::TRect client = ClientRect();
    if (!Transparent()) {
        canvas->Brush()->SetStyle(ui::bsSolid);
        canvas->Brush()->SetColor(Color());
        canvas->FillRect(client);
    }
    // Set after the fill, which needs a solid brush, so that the text is drawn without a
    // background box of its own.
    canvas->Brush()->SetStyle(ui::bsClear);
    canvas->SetFont(Font());
    // Must follow SetFont, which would otherwise put the label's own colour back.
    if (!Enabled()) canvas->Font()->SetColor(ui::clGrayText);
    ui::TRect r = client;
    r.Left += FHorzOffset;
    r.Top += FVertOffset;
    ui::UINT flags = ui::DT_EXPANDTABS | ui::DT_NOPREFIX;
    if (FWordWrap) flags |= ui::DT_WORDBREAK;
    canvas->DrawText(Caption(), r, flags);
}

// --- TQBAlignButton ----------------------------------------------------------------------------

TQBAlignButton::TQBAlignButton(rtl::TComponent* AOwner) : ui::TButton(AOwner) {}

void TQBAlignButton::SetAlignment(ui::TAlignment Value) {
    if (Value == FAlignment) return;
    FAlignment = Value;
    RecreateWnd();
}

void TQBAlignButton::SetLayout(ui::TTextLayout Value) {
    if (Value == FLayout) return;
    FLayout = Value;
    RecreateWnd();
}

void TQBAlignButton::SetWordWrap(bool Value) {
    if (Value == FWordWrap) return;
    FWordWrap = Value;
    RecreateWnd();
}

// Without a handle there is no window to replace, and the setters just keep their value. Otherwise
// the window is destroyed and made again at once, so a handle fetched before an alignment, layout
// or wrapping change is no longer valid.
void TQBAlignButton::RecreateWnd() {
    if (!HandleAllocated()) return;
    DestroyHandle();
    HandleNeeded();
}

// --- TQBAlignSpeedButton -----------------------------------------------------------------------

ui::TRect TQBAlignSpeedButton::FocusRect() const {
    ui::TRect r = ClientRect();
    // Negative amounts shrink the rectangle by 3 pixels on every side: a 100 x 30 button gets a 94
    // x 24 focus rectangle.
    ui::InflateRect(r, -3, -3);
    return r;
}

bool TQBAlignSpeedButton::ShowsFocus() const {
    // The cast gives null both for a button without a parent and for one on another kind of
    // container, so neither shows focus.
    auto* panel = dynamic_cast<TKeyClickPanel*>(Parent());
    return panel && panel->Focused();
}

void TQBAlignSpeedButton::Paint() {
    // The button is painted first, because the focus rectangle has to lie on top of it.
    ui::TSpeedButton::Paint();
    if (!ShowsFocus()) return;
    ui::TCanvas* canvas = Canvas();
    canvas->Brush()->SetColor(Color());
    canvas->DrawFocusRect(FocusRect());
}

// --- TKeyClickPanel ----------------------------------------------------------------------------

TKeyClickPanel::TKeyClickPanel(rtl::TComponent* AOwner) : ui::TPanel(AOwner) {}

// Keys other than these three are left unchanged in Key.
void TKeyClickPanel::KeyDown(ui::Word& Key, ui::TShiftState /*Shift*/) {
    if (Key == ui::VK_RETURN || Key == ui::VK_SPACE || Key == ui::VK_LBUTTON) {
        Click();
        Key = 0;  // the click is the key's whole effect: the form's default button stays still
    }
}

// --- TKeyClickRadioGroup -----------------------------------------------------------------------

TKeyClickRadioGroup::TKeyClickRadioGroup(rtl::TComponent* AOwner) : ui::TRadioGroup(AOwner) {
    UpdateTabStop();
}

void TKeyClickRadioGroup::UpdateTabStop() {
    // All three conditions must hold. Once ItemIndex is no longer -1, the group itself leaves the
    // tab order.
    SetTabStop(Enabled() && Visible() && ItemIndex() == -1);
}

void TKeyClickRadioGroup::Click() {
    // The inherited click comes first, so its handlers run before the tab stop is worked out from
    // the ItemIndex they leave.
    ui::TRadioGroup::Click();
    UpdateTabStop();
}

void TKeyClickRadioGroup::KeyDown(ui::Word& Key, ui::TShiftState Shift) {
    ui::TRadioGroup::KeyDown(Key, Shift);
    // Tested after the inherited handler, so a key it has cleared is ignored. A group with a
    // choice already made, or with no buttons, leaves the key for others.
    if ((Key != ui::VK_RETURN && Key != ui::VK_SPACE) || ItemIndex() != -1 || ButtonCount() == 0) return;
    SetItemIndex(0);  // fires the click
    // Moves the focus to the first child window, since the group has just given up its tab stop.
    // The search ends there even if that child can't take the focus.
    for (int i = 0; i < ControlCount(); ++i) {
        if (auto* first = dynamic_cast<ui::TWinControl*>(Controls(i))) {
            if (first->CanFocus()) first->SetFocus();
            break;
        }
    }
    // Keeps Enter from also pressing the form's default button.
    Key = 0;
}

// --- TQBListView ---------------------------------------------------------------------------------

void TQBListView::ColumnResize(ui::TListColumn* Column, ui::TColumnResizeNotice /*Notice*/, int& Width) {
    // A limit of 0 or less means none. The maximum is applied second and so wins if the two
    // conflict. Width is a reference, so the caller gets the limited value back: with limits of 50
    // and 200, a drag to 30 gives 50.
    if (Column->MinWidth() > 0 && Width < Column->MinWidth()) Width = Column->MinWidth();
    if (Column->MaxWidth() > 0 && Width > Column->MaxWidth()) Width = Column->MaxWidth();
    Column->SetWidth(Width);
}

}  // namespace zelt
