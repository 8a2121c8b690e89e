// Private to the rich edit: what its text formats carry besides Qt's own properties, the
// attribute values read from them, and rich text (RTF) read into and written from its document.
#pragma once

#include <QTextBlockFormat>
#include <QTextCharFormat>

#include <string>
#include <vector>

#include "platform/ui/Graphics.h"

class QTextDocument;

namespace ui::richtext {

// The values are kept as set, beside the Qt properties that draw them, so that they read back
// unchanged (a font's name before mapping, a system colour as a system colour, indents in points).
enum : int {
    FontNameProperty = QTextFormat::UserProperty + 1,
    ColorProperty,
    PitchProperty,
    CharsetProperty,
    FirstIndentProperty,
    LeftIndentProperty,
    RightIndentProperty,
    TabsProperty,
};

// Character attributes as they show: a format's own where it has them, else the default's.
struct TCharValues {
    std::string Name;
    int PixelHeight = 11;  // character height in pixels
    TFontStyles Style = 0;
    TColor Color = clWindowText;
    TFontPitch Pitch = fpDefault;
    TFontCharset Charset = DEFAULT_CHARSET;
};
TCharValues DefaultValues(const TFont& Default);
TCharValues ValuesOf(const QTextCharFormat& Format, const TFont& Default);
// The character height in pixels of a TFont height (negative: characters, positive: cells).
int PixelHeightOf(int FontHeight, const std::string& Name);

// Formats that set one attribute (merged into text, they change only that one).
QTextCharFormat NameFormat(const std::string& Name);
QTextCharFormat HeightFormat(int PixelHeight);
QTextCharFormat StyleFormat(TFontStyles Style);
QTextCharFormat ColorFormat(TColor Color);
QTextCharFormat PitchFormat(TFontPitch Pitch);
QTextCharFormat CharsetFormat(TFontCharset Charset);
// Every attribute at once.
QTextCharFormat FullFormat(const TCharValues& Values);

// Paragraph measures in points: they set the Qt margins in pixels as well.
int PointsToPixels(int Points);
void SetIndents(QTextBlockFormat& Format, int FirstIndent, int LeftIndent, int RightIndent);
std::vector<int> TabsOf(const QTextBlockFormat& Format);
void SetTabs(QTextBlockFormat& Format, const std::vector<int>& Points);

// The document as rich text; Default is the control's default font (the text without
// attributes of its own).
std::string WriteRtf(const QTextDocument& Document, const TFont& Default);
// Replaces the document's content with rich text; attributes equal to the default's are left
// unset. False (the document untouched) when Text is no rich text.
bool ReadRtf(const std::string& Text, QTextDocument& Document, const TFont& Default);

}  // namespace ui::richtext
