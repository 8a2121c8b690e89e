/*
 * Converts character and paragraph attributes to Qt formats and back, and writes or reads a
 * QTextDocument as rich text. Attributes that must come back exactly as given are stored in
 * properties of their own beside the Qt properties that draw the text. A missing character
 * property means the default font's value, so the Default passed in decides how a format is read.
 * WriteRtf walks the paragraphs and gathers the font and colour tables on the way. ReadRtf goes
 * the other way through TRtfReader, which keeps a stack of groups, collects characters into runs
 * of one format, and formats each paragraph at its end.
 */
#include "platform/ui/RichTextFormat.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <optional>
#include <tuple>
#include <vector>

#include "platform/ui/QtBridge.h"

namespace ui::richtext {

// ---- attribute values

int PixelHeightOf(int FontHeight, const std::string& Name) {
    // A negative height already is the character height in pixels. Zero or a positive one depends
    // on the font, so it is resolved by building the mapped font and asking for its pixel size.
    if (FontHeight < 0) return -FontHeight;
    TFont font;
    font.SetName(Name);
    font.SetHeight(FontHeight);
    return ToQFont(font).pixelSize();
}

TCharValues DefaultValues(const TFont& Default) {
    TCharValues values;
    values.Name = Default.Name();
    values.PixelHeight = PixelHeightOf(Default.Height(), Default.Name());
    values.Style = Default.Style();
    values.Color = Default.Color();
    values.Pitch = Default.Pitch();
    values.Charset = Default.Charset();
    return values;
}

// Starts from the defaults and overrides only what the format really holds, so text without a
// property follows whatever Default is passed.
TCharValues ValuesOf(const QTextCharFormat& Format, const TFont& Default) {
    TCharValues values = DefaultValues(Default);
    if (Format.hasProperty(FontNameProperty)) values.Name = FromQ(Format.stringProperty(FontNameProperty));
    if (Format.hasProperty(QTextFormat::FontPixelSize))
        values.PixelHeight = Format.intProperty(QTextFormat::FontPixelSize);
    // A style set to off must win over the default: with a bold default, text with an explicit
    // normal weight loses fsBold, while text without any weight property keeps it.
    auto flag = [&](int Property, TFontStyle Style, bool On) {
        if (!Format.hasProperty(Property)) return;
        values.Style = On ? values.Style | Style : values.Style & ~static_cast<TFontStyles>(Style);
    };
    flag(QTextFormat::FontWeight, fsBold, Format.fontWeight() >= QFont::Bold);
    flag(QTextFormat::FontItalic, fsItalic, Format.fontItalic());
    flag(QTextFormat::TextUnderlineStyle, fsUnderline, Format.fontUnderline());
    flag(QTextFormat::FontStrikeOut, fsStrikeOut, Format.fontStrikeOut());
    if (Format.hasProperty(ColorProperty)) values.Color = Format.intProperty(ColorProperty);
    if (Format.hasProperty(PitchProperty))
        values.Pitch = static_cast<TFontPitch>(Format.intProperty(PitchProperty));
    if (Format.hasProperty(CharsetProperty))
        values.Charset = static_cast<TFontCharset>(Format.intProperty(CharsetProperty));
    return values;
}

// Stores the name as given beside the mapped family. The mapped family only draws the text;
// ValuesOf reads the given name back, so mapping never leaks into saved files.
QTextCharFormat NameFormat(const std::string& Name) {
    QTextCharFormat format;
    format.setProperty(FontNameProperty, ToQ(Name));
    format.setFontFamilies({ToQ(MappedFontFamily(Name))});
    return format;
}

// The platform's limits: fonts up to 1638 points, measures up to 22 inches.
constexpr int MaxPixelHeight = 1638 * 96 / 72;
// 22 inches at 72 points are 1584 points; the height limit above comes to 2184 pixels.
constexpr int MaxPoints = 22 * 72;

QTextCharFormat HeightFormat(int PixelHeight) {
    QTextCharFormat format;
    format.setProperty(QTextFormat::FontPixelSize, std::clamp(PixelHeight, 1, MaxPixelHeight));
    return format;
}

// Sets all four styles, on or off. Merging the result therefore also clears styles the text had,
// which CurrentFormat needs to turn off a default font's bold.
QTextCharFormat StyleFormat(TFontStyles Style) {
    QTextCharFormat format;
    format.setFontWeight(Style & fsBold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(Style & fsItalic);
    format.setFontUnderline(Style & fsUnderline);
    format.setFontStrikeOut(Style & fsStrikeOut);
    return format;
}

// The TColor is kept as it was given and the foreground holds the colour it resolves to, so
// ValuesOf returns the value that was set rather than its RGB.
QTextCharFormat ColorFormat(TColor Color) {
    QTextCharFormat format;
    format.setProperty(ColorProperty, static_cast<int>(Color));
    format.setForeground(ToQColor(Color));
    return format;
}

QTextCharFormat PitchFormat(TFontPitch Pitch) {
    QTextCharFormat format;
    format.setProperty(PitchProperty, static_cast<int>(Pitch));
    format.setFontFixedPitch(Pitch == fpFixed);
    return format;
}

QTextCharFormat CharsetFormat(TFontCharset Charset) {
    QTextCharFormat format;
    format.setProperty(CharsetProperty, static_cast<int>(Charset));
    return format;
}

QTextCharFormat FullFormat(const TCharValues& Values) {
    QTextCharFormat format = NameFormat(Values.Name);
    format.merge(HeightFormat(Values.PixelHeight));
    format.merge(StyleFormat(Values.Style));
    format.merge(ColorFormat(Values.Color));
    format.merge(PitchFormat(Values.Pitch));
    format.merge(CharsetFormat(Values.Charset));
    return format;
}

int PointsToPixels(int Points) { return static_cast<int>(std::lround(Points * 96.0 / 72.0)); }

// Qt measures the first line from the left margin, while FirstIndent is the anchor here and
// LeftIndent is relative to it. Example: FirstIndent 36 and LeftIndent -18 give a margin of 18
// points (24 pixels) and a text indent of 24 pixels, so the first line starts at 48 pixels, which
// is 36 points. The point values are stored too, since rounding to pixels could not be undone
// exactly.
void SetIndents(QTextBlockFormat& Format, int FirstIndent, int LeftIndent, int RightIndent) {
    FirstIndent = std::clamp(FirstIndent, -MaxPoints, MaxPoints);
    LeftIndent = std::clamp(LeftIndent, -MaxPoints, MaxPoints);
    RightIndent = std::clamp(RightIndent, -MaxPoints, MaxPoints);
    Format.setProperty(FirstIndentProperty, FirstIndent);
    Format.setProperty(LeftIndentProperty, LeftIndent);
    Format.setProperty(RightIndentProperty, RightIndent);
    // the first line sits at FirstIndent, the lines after it LeftIndent further in
    Format.setLeftMargin(PointsToPixels(FirstIndent + LeftIndent));
    Format.setTextIndent(PointsToPixels(-LeftIndent));
    Format.setRightMargin(PointsToPixels(RightIndent));
}

// Reads the comma-separated points SetTabs stored. The empty check matters because splitting an
// empty string yields one empty part, which would become a tab stop at 0.
std::vector<int> TabsOf(const QTextBlockFormat& Format) {
    std::vector<int> tabs;
    const QString text = Format.stringProperty(TabsProperty);
    if (text.isEmpty()) return tabs;
    for (const QString& part : text.split(QLatin1Char(','))) tabs.push_back(part.toInt());
    return tabs;
}

// Replaces all tab stops; an empty list stores an empty string, which TabsOf reads as no stops.
// Each point is clamped to 0 .. 1584 before it is stored.
void SetTabs(QTextBlockFormat& Format, const std::vector<int>& Points) {
    QStringList parts;
    QList<QTextOption::Tab> positions;
    for (int given : Points) {
        int point = std::clamp(given, 0, MaxPoints);
        parts << QString::number(point);
        positions << QTextOption::Tab(PointsToPixels(point), QTextOption::LeftTab);
    }
    Format.setProperty(TabsProperty, parts.join(QLatin1Char(',')));
    Format.setTabPositions(positions);
}

// ---- writing rich text

namespace {

int HalfPoints(int PixelHeight) { return static_cast<int>(std::lround(PixelHeight * 72.0 * 2 / 96.0)); }
int PixelsOfHalfPoints(int HalfPoints) { return std::max(1, static_cast<int>(std::lround(HalfPoints * 96.0 / 144.0))); }
// A twip is a twentieth of a point; EndParagraph divides by the same 20.
int Twips(int Points) { return Points * 20; }

void WriteEscaped(std::string& Out, const QString& Text) {
    for (qsizetype i = 0; i < Text.size(); ++i) {
        char16_t c = Text.at(i).unicode();
        if (c == u'\\' || c == u'{' || c == u'}') {
            Out += '\\';
            Out += static_cast<char>(c);
        } else if (c == u'\t') {
            // The trailing space ends the control word and is not text; without it, letters that
            // follow would become part of the word.
            Out += "\\tab ";
        } else if (c >= 0x20 && c < 0x80) {
            Out += static_cast<char>(c);
        } else if (c < 0x20) {
            continue;  // no other control characters in running text
        } else {
            // signed 16-bit units, each with "?" for readers without Unicode
            Out += "\\u" + std::to_string(static_cast<int16_t>(c)) + "?";
        }
    }
}

// Key of the font table. Pitch and charset belong to the table entry in rich text, so one font
// name used with two charsets needs two entries.
struct TFontEntry {
    std::string Name;
    TFontPitch Pitch;
    TFontCharset Charset;
    bool operator<(const TFontEntry& O) const {
        return std::tie(Name, Pitch, Charset) < std::tie(O.Name, O.Pitch, O.Charset);
    }
};

}  // namespace

// The tables stand before the text in the file but are known only once all fragments have been
// seen, so the body is built first and put behind the header at the end.
std::string WriteRtf(const QTextDocument& Document, const TFont& Default) {
    std::map<TFontEntry, int> fonts;
    std::vector<TFontEntry> fontOrder;
    std::map<QRgb, int> colors;
    std::vector<QRgb> colorOrder;
    auto fontIndex = [&](const TCharValues& v) {
        TFontEntry entry{v.Name, v.Pitch, v.Charset};
        auto [it, added] = fonts.emplace(entry, static_cast<int>(fontOrder.size()));
        if (added) fontOrder.push_back(entry);
        return it->second;
    };
    const TCharValues defaults = DefaultValues(Default);
    // Registered before any fragment so that the default font gets number 0, which the header
    // names with \deff0.
    fontIndex(defaults);
    // Colours are told apart by their resolved RGB, so two TColor values that show the same share
    // one entry. Numbers start at 1 because entry 0 is left empty for the default text colour.
    auto colorIndex = [&](TColor Color) {
        QRgb rgb = ToQColor(Color).rgb();
        auto [it, added] = colors.emplace(rgb, static_cast<int>(colorOrder.size()) + 1);
        if (added) colorOrder.push_back(rgb);
        return it->second;
    };

    std::string body;
    for (QTextBlock block = Document.begin(); block.isValid(); block = block.next()) {
        const QTextBlockFormat para = block.blockFormat();
        // Resets the paragraph settings, so only what differs from a left-aligned, unindented
        // paragraph has to follow and nothing carries over from the one before.
        body += "\\pard";
        Qt::Alignment align = para.alignment();
        if (align & Qt::AlignHCenter) body += "\\qc";
        else if (align & Qt::AlignRight) body += "\\qr";
        // Example: FirstIndent 36 and LeftIndent -18 write \fi360 and \li360. The reader turns
        // them back into a first line at (360 + 360) / 20 = 36 and the other lines at 18 points.
        int first = para.intProperty(FirstIndentProperty), left = para.intProperty(LeftIndentProperty),
            right = para.intProperty(RightIndentProperty);
        // the first line's indent is given relative to the other lines' in rich text
        if (left) body += "\\fi" + std::to_string(Twips(-left));
        if (first + left) body += "\\li" + std::to_string(Twips(first + left));
        if (right) body += "\\ri" + std::to_string(Twips(right));
        for (int tab : TabsOf(para)) body += "\\tx" + std::to_string(Twips(tab));
        // The first group is a ready-made bullet for readers that don't know numbering; the second
        // declares the bullet itself. TRtfReader skips the first and the bullet character within
        // the second, so no bullet ends up in the text.
        if (block.textList()) body += "{\\pntext\\'95\\tab}{\\*\\pn\\pnlvlblt\\pnindent0{\\pntxtb\\'95}}";
        // every fragment is a group of its own, so no delimiter is needed after the words above
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            QTextFragment fragment = it.fragment();
            if (!fragment.isValid()) continue;
            TCharValues v = ValuesOf(fragment.charFormat(), Default);
            // Font and size are written for every fragment, defaults included, so the look does
            // not depend on the default font of whoever reads the file.
            body += "{\\f" + std::to_string(fontIndex(v)) + "\\fs" + std::to_string(HalfPoints(v.PixelHeight));
            if (v.Style & fsBold) body += "\\b";
            if (v.Style & fsItalic) body += "\\i";
            if (v.Style & fsUnderline) body += "\\ul";
            if (v.Style & fsStrikeOut) body += "\\strike";
            // Only text with a colour of its own names one. Other text stays at colour 0 and goes
            // on following the default colour after it is read.
            if (fragment.charFormat().hasProperty(ColorProperty)) body += "\\cf" + std::to_string(colorIndex(v.Color));
            body += ' ';
            WriteEscaped(body, fragment.text());
            body += '}';
        }
        // The last paragraph gets no \par: the reader closes it at the end of the input, and a
        // \par here would add an empty paragraph with each save and load.
        if (block.next().isValid()) body += "\\par\n";
    }

    std::string out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl";
    for (size_t i = 0; i < fontOrder.size(); ++i) {
        const TFontEntry& f = fontOrder[i];
        out += "{\\f" + std::to_string(i) + (f.Pitch == fpFixed ? "\\fmodern" : "\\fnil") +
               "\\fcharset" + std::to_string(f.Charset == DEFAULT_CHARSET ? 1 : f.Charset);
        if (f.Pitch != fpDefault) out += "\\fprq" + std::to_string(f.Pitch == fpFixed ? 1 : 2);
        out += ' ';
        WriteEscaped(out, ToQ(f.Name));
        out += ";}";
    }
    out += "}";
    if (!colorOrder.empty()) {
        // The lone semicolon is the empty entry 0, which keeps the numbers from colorIndex in step
        // with the table.
        out += "{\\colortbl ;";
        for (QRgb rgb : colorOrder)
            out += "\\red" + std::to_string(qRed(rgb)) + "\\green" + std::to_string(qGreen(rgb)) +
                   "\\blue" + std::to_string(qBlue(rgb)) + ";";
        out += "}";
    }
    out += "\n" + body + "}\n";
    return out;
}

// ---- reading rich text

namespace {

// Characters 0x80 to 0x9F of the 8-bit code page rich text is written in; the rest are Latin-1.
char16_t FromCodePage1252(unsigned char c) {
    static const char16_t high[32] = {
        0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};
    // Example: byte 0x95 takes entry 21, the bullet U+2022. Bytes without a character in the code
    // page become U+FFFD.
    return c >= 0x80 && c < 0xA0 ? high[c - 0x80] : static_cast<char16_t>(c);
}

// Character settings of one group. -1 stands for not given: the font falls back to the one \deff
// names, the size to the default height.
struct TCharState {
    int Font = -1;
    int HalfPoints = -1;
    TFontStyles Style = 0;
    int ColorIndex = 0;
    int SkipAfterUnicode = 1;
};

// Paragraph settings as read, in twips. The reader holds one for all groups, since the bullet is
// declared in a small group that closes before the paragraph's text begins; \pard resets it.
struct TParaState {
    Qt::Alignment Alignment = Qt::AlignLeft;
    int FirstTwips = 0, LeftTwips = 0, RightTwips = 0;
    std::vector<int> TabTwips;
    bool Bullet = false;
};

// Where the characters of a group go: into the document, into a font name, or nowhere.
enum class TDestination { Text, FontTable, FontEntry, ColorTable, Skip, Bullet };

// What an opening brace copies and a closing brace drops, so settings made within a group end with
// it.
struct TGroup {
    TCharState Char;
    TDestination Destination = TDestination::Text;
};

class TRtfReader {
public:
    TRtfReader(const std::string& Text, const TFont& Default) : FText(Text), FDefault(DefaultValues(Default)) {}

    bool Read(QTextDocument& Document);

private:
    void ControlWord(const std::string& Word, bool HasParam, int Param);
    void AddText(char16_t c);
    void FlushText();
    void EndParagraph(bool More);
    QTextCharFormat CurrentFormat() const;

    // Only a reference: the string must outlive the reader.
    const std::string& FText;
    TCharValues FDefault;
    // CurrentFormat, AddText and ControlWord use the innermost group and need at least one open.
    // FlushText and EndParagraph do not, so Read can call them after the last group has closed.
    std::vector<TGroup> FGroups;
    TParaState FPara;
    bool FIgnorableNext = false;
    int FSkipChars = 0;  // fallback characters still to drop after a \u
    // Characters not yet in the document, all of the format in FPendingFormat. Inserting whole
    // runs spares a document change for each character.
    QString FPending;
    QTextCharFormat FPendingFormat;
    std::map<int, TFontEntry> FFonts;
    int FFontNumber = 0;
    std::string FFontName;
    TFontEntry FFontEntry;
    std::vector<std::optional<QRgb>> FColors;  // from index 0, which is often "auto"
    int FRed = 0, FGreen = 0, FBlue = 0;
    bool FColorSet = false;
    QTextCursor FCursor;
    // The list that bullet paragraphs in a row share; null after a paragraph without a bullet. The
    // document owns it.
    QTextList* FList = nullptr;
    int FDefaultFont = 0;
};

// Sets only what differs from the default font. Text in the default look gets no properties and so
// keeps following the control's font when that changes.
QTextCharFormat TRtfReader::CurrentFormat() const {
    const TCharState& s = FGroups.back().Char;
    QTextCharFormat format;
    auto font = FFonts.find(s.Font >= 0 ? s.Font : FDefaultFont);
    if (font != FFonts.end()) {
        if (font->second.Name != FDefault.Name && !font->second.Name.empty())
            format.merge(NameFormat(font->second.Name));
        if (font->second.Pitch != FDefault.Pitch) format.merge(PitchFormat(font->second.Pitch));
        // A charset that was left open in the font table does not override the default's.
        if (font->second.Charset != FDefault.Charset && font->second.Charset != DEFAULT_CHARSET)
            format.merge(CharsetFormat(font->second.Charset));
    }
    if (s.HalfPoints > 0) {
        int pixels = PixelsOfHalfPoints(s.HalfPoints);
        if (pixels != FDefault.PixelHeight) format.merge(HeightFormat(pixels));
    }
    if (s.Style != FDefault.Style) format.merge(StyleFormat(s.Style));
    // An index outside the table or an entry without a colour leaves the text without a colour
    // property.
    if (s.ColorIndex >= 0 && s.ColorIndex < static_cast<int>(FColors.size()) &&
        FColors[static_cast<size_t>(s.ColorIndex)]) {
        QRgb rgb = *FColors[static_cast<size_t>(s.ColorIndex)];
        format.merge(ColorFormat(RGB(qRed(rgb), qGreen(rgb), qBlue(rgb))));
    }
    return format;
}

void TRtfReader::FlushText() {
    if (FPending.isEmpty()) return;
    FCursor.insertText(FPending, FPendingFormat);
    FPending.clear();
}

void TRtfReader::AddText(char16_t c) {
    // Fallback characters are dropped before the destination is looked at. Every kind of character
    // passes through here, so an escaped one such as \'3f counts as one, too.
    if (FSkipChars > 0) {
        --FSkipChars;
        return;
    }
    if (c < 0x20 && c != u'\t') return;  // no control characters in the text
    TGroup& group = FGroups.back();
    switch (group.Destination) {
        case TDestination::Text: {
            QTextCharFormat format = CurrentFormat();
            if (!FPending.isEmpty() && format != FPendingFormat) FlushText();
            FPendingFormat = format;
            FPending += QChar(c);
            return;
        }
        case TDestination::FontEntry:
        case TDestination::FontTable:
            // The semicolon ends a font's name. Entries may each have their own group or follow
            // one another in the table's group; both arrive here.
            if (c == u';') {
                FFontEntry.Name = FFontName;
                FFonts[FFontNumber] = FFontEntry;
                FFontName.clear();
            } else {
                FFontName += FromQ(QString(QChar(c)));
            }
            return;
        default:
            return;
    }
}

// Applies the collected settings to the paragraph that ends here, since they may change up to its
// end. More opens the next paragraph; without it the current one is the last.
void TRtfReader::EndParagraph(bool More) {
    // Must come first: the pending text belongs to this paragraph, not to the one inserted below.
    FlushText();
    QTextBlockFormat format;
    format.setAlignment(FPara.Alignment);
    // rich text gives the first line relative to the others
    int left = (FPara.LeftTwips) / 20, first = (FPara.LeftTwips + FPara.FirstTwips) / 20;
    // Example: \li720 and \fi-360 give first = 18 and left = 36 points, so LeftIndent becomes 18:
    // a hanging indent.
    SetIndents(format, first, left - first, FPara.RightTwips / 20);
    std::vector<int> tabs;
    for (int t : FPara.TabTwips) tabs.push_back(t / 20);
    if (!tabs.empty()) SetTabs(format, tabs);
    // Comes before the list is joined, because Qt keeps list membership in the block format and
    // setting a new format would take the paragraph out of the list.
    FCursor.setBlockFormat(format);
    if (FPara.Bullet) {
        if (FList) FList->add(FCursor.block());
        else FList = FCursor.createList(QTextListFormat::ListDisc);
    } else {
        FList = nullptr;
    }
    if (More) FCursor.insertBlock(format, FCursor.charFormat());
}

void TRtfReader::ControlWord(const std::string& Word, bool HasParam, int Param) {
    TGroup& group = FGroups.back();
    TCharState& c = group.Char;
    // The mark set by \* holds for the very next word only, so it is taken and cleared even within
    // a skipped group.
    bool ignorable = FIgnorableNext;
    FIgnorableNext = false;
    if (group.Destination == TDestination::Skip) return;
    static const std::map<std::string, char16_t> symbols = {
        {"emdash", 0x2014}, {"endash", 0x2013}, {"bullet", 0x2022}, {"lquote", 0x2018},
        {"rquote", 0x2019}, {"ldblquote", 0x201C}, {"rdblquote", 0x201D}, {"emspace", 0x2003},
        {"enspace", 0x2002}, {"tab", u'\t'},
    };
    // Words that stand for one character go through AddText, so fallback skipping and the group's
    // destination apply to them as well.
    if (auto s = symbols.find(Word); s != symbols.end()) {
        AddText(s->second);
        return;
    }
    if (group.Destination == TDestination::FontTable || group.Destination == TDestination::FontEntry) {
        if (Word == "f") {
            // Starts a new entry with open pitch and charset, so nothing is left over from the
            // font before; AddText stores it under this number at the semicolon.
            FFontNumber = Param;
            FFontEntry = TFontEntry{"", fpDefault, DEFAULT_CHARSET};
            FFontName.clear();
            group.Destination = TDestination::FontEntry;
        } else if (Word == "fcharset") {
            FFontEntry.Charset = static_cast<TFontCharset>(Param);
        } else if (Word == "fprq") {
            FFontEntry.Pitch = Param == 1 ? fpFixed : Param == 2 ? fpVariable : fpDefault;
        } else if (ignorable || Word == "panose" || Word == "falt") {
            // Skips only this inner group; the entry around it has its own state and continues
            // after the closing brace.
            group.Destination = TDestination::Skip;
        }
        return;
    }
    if (group.Destination == TDestination::ColorTable) {
        // FColorSet tells black, given as three zeros, from an entry without any colour words.
        if (Word == "red") FRed = Param, FColorSet = true;
        else if (Word == "green") FGreen = Param, FColorSet = true;
        else if (Word == "blue") FBlue = Param, FColorSet = true;
        return;
    }
    if (group.Destination == TDestination::Bullet) {
        if (Word == "pnlvlblt") FPara.Bullet = true;
        else if (Word == "pntxtb" || Word == "pntxta") group.Destination = TDestination::Skip;
        return;
    }
    // The tables and \pn are tested before the ignorable mark, because \pn is itself written as
    // \*\pn and would otherwise be skipped. Any other word after \* that gets this far hides its
    // group, and groups nested in it inherit that.
    if (Word == "fonttbl") group.Destination = TDestination::FontTable;
    else if (Word == "colortbl") group.Destination = TDestination::ColorTable, FColors.clear();
    else if (Word == "pn") group.Destination = TDestination::Bullet;
    else if (ignorable || Word == "stylesheet" || Word == "info" || Word == "pict" ||
             Word == "object" || Word == "header" || Word == "footer" || Word == "headerl" ||
             Word == "headerr" || Word == "footerl" || Word == "footerr" || Word == "pntext" ||
             Word == "listtext" || Word == "fldinst" || Word == "themedata" || Word == "xmlnstbl")
        group.Destination = TDestination::Skip;
    else if (Word == "deff") FDefaultFont = Param;
    else if (Word == "par" || Word == "line" || Word == "sect" || Word == "page") EndParagraph(true);
    else if (Word == "pard") FPara = TParaState{};
    else if (Word == "plain") c = TCharState{-1, -1, 0, 0, c.SkipAfterUnicode};
    else if (Word == "f") c.Font = Param;
    else if (Word == "fs") c.HalfPoints = HasParam ? Param : -1;
    else if (Word == "b") c.Style = (!HasParam || Param) ? c.Style | fsBold : c.Style & ~TFontStyles(fsBold);
    else if (Word == "i") c.Style = (!HasParam || Param) ? c.Style | fsItalic : c.Style & ~TFontStyles(fsItalic);
    else if (Word == "ul") c.Style = (!HasParam || Param) ? c.Style | fsUnderline : c.Style & ~TFontStyles(fsUnderline);
    else if (Word == "ulnone") c.Style &= ~TFontStyles(fsUnderline);
    else if (Word == "strike") c.Style = (!HasParam || Param) ? c.Style | fsStrikeOut : c.Style & ~TFontStyles(fsStrikeOut);
    else if (Word == "cf") c.ColorIndex = Param;
    else if (Word == "uc") c.SkipAfterUnicode = std::max(0, Param);
    else if (Word == "u" && HasParam) {
        // The parameter is a signed 16-bit unit: -3913 becomes U+F0B7.
        AddText(static_cast<char16_t>(static_cast<uint16_t>(static_cast<int16_t>(Param))));
        // Set after the character has been added; set before, the count would swallow the
        // character itself instead of its fallback.
        FSkipChars = c.SkipAfterUnicode;
    } else if (Word == "ql" || Word == "qj") FPara.Alignment = Qt::AlignLeft;
    else if (Word == "qr") FPara.Alignment = Qt::AlignRight;
    else if (Word == "qc") FPara.Alignment = Qt::AlignHCenter;
    else if (Word == "fi") FPara.FirstTwips = Param;
    else if (Word == "li") FPara.LeftTwips = Param;
    else if (Word == "ri") FPara.RightTwips = Param;
    else if (Word == "tx") FPara.TabTwips.push_back(Param);
}

// Returns false with the document untouched when the text does not start as rich text, so a caller
// can still treat it as plain text. Otherwise the old content is replaced.
bool TRtfReader::Read(QTextDocument& Document) {
    size_t i = FText.find_first_not_of(" \t\r\n");
    if (i == std::string::npos || FText.compare(i, 5, "{\\rtf") != 0) return false;
    // Put back after the clear, as text in the default look carries no font properties and depends
    // on the document's font.
    const QFont defaultFont = Document.defaultFont();
    Document.clear();
    Document.setDefaultFont(defaultFont);
    FCursor = QTextCursor(&Document);
    bool started = false;
    for (; i < FText.size(); ++i) {
        char ch = FText[i];
        if (ch == '{') {
            FlushText();
            // A new group starts as a copy of the one around it: it inherits the character
            // settings, and a group within a skipped group is skipped as well.
            FGroups.push_back(FGroups.empty() ? TGroup{} : FGroups.back());
            started = true;
            continue;
        }
        if (FGroups.empty()) break;  // past the outermost group
        if (ch == '}') {
            FlushText();
            FGroups.pop_back();
            if (FGroups.empty()) break;
            continue;
        }
        // Every semicolon adds an entry, coloured or not, so that \cf numbers match positions: a
        // table of ";\red255\green0\blue0;" has no colour at 0 and red at 1.
        if (FGroups.back().Destination == TDestination::ColorTable && ch == ';') {
            // an entry without colour words is "auto": the default text colour
            if (FColorSet) FColors.push_back(qRgb(FRed, FGreen, FBlue));
            else FColors.push_back(std::nullopt);
            FRed = FGreen = FBlue = 0;
            FColorSet = false;
            continue;
        }
        if (ch == '\\') {
            if (i + 1 >= FText.size()) break;
            char next = FText[i + 1];
            // A control word is letters, an optional number and at most one space. In "\fs24 Hi"
            // the word is fs with 24, and the text goes on at "H"; a second space would be text.
            if (std::isalpha(static_cast<unsigned char>(next))) {
                size_t j = i + 1;
                while (j < FText.size() && std::isalpha(static_cast<unsigned char>(FText[j]))) ++j;
                std::string word = FText.substr(i + 1, j - i - 1);
                bool hasParam = false;
                int param = 0;
                size_t k = j;
                if (k < FText.size() && (FText[k] == '-' || std::isdigit(static_cast<unsigned char>(FText[k])))) {
                    bool negative = FText[k] == '-';
                    if (negative) ++k;
                    long value = 0;
                    while (k < FText.size() && std::isdigit(static_cast<unsigned char>(FText[k]))) {
                        // The cap keeps a long row of digits from overflowing: the largest step is
                        // 1000000009, which fits even a 32-bit long.
                        value = std::min(value * 10 + (FText[k] - '0'), 100000000L);
                        ++k;
                        hasParam = true;
                    }
                    param = static_cast<int>(negative ? -value : value);
                }
                if (k < FText.size() && FText[k] == ' ') ++k;  // the delimiter belongs to the word
                // The loop's own step then lands on the first character after the word.
                i = k - 1;
                ControlWord(word, hasParam, param);
                continue;
            }
            i += 1;
            switch (next) {
                case '\\': case '{': case '}': AddText(static_cast<char16_t>(next)); break;
                case '~': AddText(0x00A0); break;
                case '_': AddText(0x2011); break;
                case '*': FIgnorableNext = true; break;
                // A backslash before a line end means the same as \par. With CR LF the CR ends the
                // paragraph and the LF is then passed over as a line break of the file.
                case '\r': case '\n': EndParagraph(true); break;
                case '\'': {
                    // Both digits are checked before the conversion, which would throw on anything
                    // else. Without two digits only the \' is dropped and what follows is read as
                    // usual.
                    if (i + 2 < FText.size() && std::isxdigit(static_cast<unsigned char>(FText[i + 1])) &&
                        std::isxdigit(static_cast<unsigned char>(FText[i + 2]))) {
                        unsigned value = static_cast<unsigned>(std::stoi(FText.substr(i + 1, 2), nullptr, 16));
                        i += 2;
                        AddText(FromCodePage1252(static_cast<unsigned char>(value)));
                    }
                    break;
                }
                default: break;  // \- and other symbols show nothing
            }
            continue;
        }
        if (ch == '\r' || ch == '\n') continue;  // line breaks of the file are no text
        AddText(FromCodePage1252(static_cast<unsigned char>(ch)));
    }
    // Also runs when the input stops before its last brace, so the text read up to there is kept.
    if (started) EndParagraph(false);
    // Loading is no step the user can undo, and the old content does not come back with Undo.
    Document.clearUndoRedoStacks();
    return true;
}

}  // namespace

bool ReadRtf(const std::string& Text, QTextDocument& Document, const TFont& Default) {
    TRtfReader reader(Text, Default);
    return reader.Read(Document);
}

}  // namespace ui::richtext
