/*
 * Prepares reminder text for the note and holds small lookups used by the prompts. Text carries
 * its line breaks as "<br>" marks; WordWrap cuts it at these marks and breaks the segments to the
 * line width, with an indent made of blanks. ExpandDNXObjects replaces names between vertical bars
 * with template text, using the same marks, so it has to run before wrapping for the expanded
 * lines to be laid out.
 */
#include <map>
#include <memory>
#include <vector>

#include "foundation/QZUtils.h"
#include "foundation/QBFn.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "reminders/uReminderTemplates.h"
#include "reminders/uReminders.h"

namespace zelt {

// Shifts text to the left: WordWrap adds it to the line length and takes it off the hanging
// indent.
int ScootOver = 0;

namespace {

constexpr const char* LineBreakMark = "<br>";
// Must match the length of LineBreakMark, since it is used to step over the mark.
constexpr size_t LineBreakLength = 4;
// Full width including the indent: a line length of 70 leaves 4 blanks in front.
constexpr int NoteWidth = 74;
// Starts a line that names an object; the lines up to the next mark are its text.
constexpr const char* ObjectMark = "^@@^";

bool IsBlank(const std::string& Text) { return Text.find_first_not_of(' ') == std::string::npos; }

// The text cut at every "<br>", in order; a text without one is a single segment.
std::vector<std::string> LineBreakSegments(const std::string& Text) {
    // There is one more segment than there are marks: "a<br><br>b" gives "a", an empty segment and
    // "b".
    std::vector<std::string> segments;
    size_t start = 0;
    for (;;) {
        const size_t mark = Text.find(LineBreakMark, start);
        if (mark == std::string::npos) break;
        segments.push_back(Text.substr(start, mark - start));
        start = mark + LineBreakLength;
    }
    segments.push_back(Text.substr(start));
    return segments;
}

// Lays one segment out; Hang, when set, narrows the lines after the first broken one, once.
void LayOutSegment(std::string Segment, rtl::TStrings* Output, int& LineLength, std::string& Prefix,
                   int* Hang) {
    while (!Segment.empty()) {
        // A width of at least 1 makes sure that each round removes something, even when the indent
        // has used up the line.
        const size_t width = static_cast<size_t>(std::max(LineLength, 1));
        if (Segment.size() <= width) {
            Output->Add(Prefix + Segment);
            return;
        }
        // The search begins at the position just past the width, so a word that ends exactly at
        // the limit still fits: with width 5, "abcde fgh" breaks after "abcde". Blanks at the
        // break are dropped.
        const size_t blank = Segment.rfind(' ', width);
        if (blank != std::string::npos) {
            Output->Add(Prefix + Segment.substr(0, blank));
            const size_t next = Segment.find_first_not_of(' ', blank);
            Segment.erase(0, next == std::string::npos ? Segment.size() : next);
        } else {
            // A word longer than the line is cut at the width.
            Output->Add(Prefix + Segment.substr(0, width));
            Segment.erase(0, width);
        }
        // LineLength and Prefix belong to the caller, so the hanging indent stays for the segments
        // that follow. With 70 and a hang of 4, the length becomes 66 and the prefix grows from 4
        // to 8 blanks, which keeps the right edge at 74.
        if (Hang && *Hang != 0) {
            LineLength -= *Hang;
            if (*Hang > 0) Prefix += std::string(static_cast<size_t>(*Hang), ' ');
            *Hang = 0;
        }
    }
}

std::string Blanks(int Count) { return Count > 0 ? std::string(static_cast<size_t>(Count), ' ') : std::string(); }

}  // namespace

// Drops the first of two leading marks if nothing but blanks lies between them: "<br> <br>Text"
// becomes "<br>Text". A single leading mark stays.
std::string InitText(const std::string& InStr) {
    if (InStr.compare(0, LineBreakLength, LineBreakMark) != 0) return InStr;
    const size_t second = InStr.find(LineBreakMark, LineBreakLength);
    if (second == std::string::npos) return InStr;
    if (!IsBlank(InStr.substr(LineBreakLength, second - LineBreakLength))) return InStr;
    return InStr.substr(second);
}

std::string CRLFText(const std::string& InStr) { return rtl::StringReplace(InitText(InStr), LineBreakMark, "\r\n", rtl::rfReplaceAll); }

// Adds the gap before text that will be appended: two blanks after a full stop, otherwise one.
// Empty text and text ending in a line break need none.
void PrepText4NextLine(std::string& txt) {
    if (txt.empty()) return;
    if (txt.size() >= LineBreakLength && txt.compare(txt.size() - LineBreakLength, LineBreakLength, LineBreakMark) == 0)
        return;
    txt += txt.back() == '.' ? "  " : " ";
}

void WordWrap(const std::string& AText, rtl::TStrings* Output, int LineLength, int AutoIndent, bool MHTest) {
    std::string text = AText;
    // Done before measuring, so that the codes do not count towards the line width.
    RemStripScreenReaderCodes(text);
    LineLength += ScootOver;
    AutoIndent -= ScootOver;
    // With MHTest set, the text before the first tilde is the result and the text after it the
    // questions. A tilde in other text is ordinary content.
    const bool twoParts = MHTest && text.find('~') != std::string::npos;
    std::vector<std::string> parts;
    if (twoParts)
        parts = {Piece(text, '~', 1), Piece(text, '~', 2)};
    else
        parts = {text};
    int hang = twoParts ? AutoIndent : 0;
    for (size_t p = 0; p < parts.size(); ++p) {
        // an empty part of a two-part text writes nothing rather than the whole text again
        if (twoParts && parts[p].empty()) continue;
        const std::string work = parts[p].empty() ? InitText(text) : parts[p];
        // Computed anew for each part from the current length. If the first part was broken and
        // narrowed the line, the second part starts with that deeper indent.
        std::string prefix = Blanks(NoteWidth - LineLength);
        const std::vector<std::string> segments = LineBreakSegments(work);
        for (size_t i = 0; i < segments.size(); ++i) {
            if (segments[i].empty()) {
                // An empty segment is a blank line, except at the end: a trailing "<br>" adds
                // none.
                if (i + 1 < segments.size()) Output->Add("");
                continue;
            }
            LayOutSegment(segments[i], Output, LineLength, prefix, p == 0 ? &hang : nullptr);
        }
        hang = 0;
    }
}

void ExpandDNXObjects(std::string& Txt) {
    const TRemTemplateServices& templates = RemTemplateServices();
    // Without a vertical bar or the needed template services the text stays as it is.
    if (Txt.find('|') == std::string::npos || !templates.BoilerplateOK || !templates.GetTemplateText) return;
    rtl::TStringList objects;
    std::unique_ptr<rtl::TStringList> errors;
    // Errors are shown, but the objects that were found are still expanded.
    if (!templates.BoilerplateOK(Txt, LineBreakMark, &objects, errors) && errors) {
        errors->Add("");
        errors->Add("Contact IRM and inform them about this error.");
        errors->Add("Make sure you give them the name of the reminder that you are processing,");
        errors->Add("and which dialog elements were selected to produce this error.");
        InfoBox(errors->Text(), "Reminder Boilerplate Object Error", ui::MB_OK | ui::MB_ICONERROR);
    }
    if (objects.Count() == 0) return;
    templates.GetTemplateText(&objects);
    std::map<std::string, std::string> expansions;
    for (int i = 0; i < objects.Count(); ++i) {
        const std::string& line = objects[i];
        // Lines ahead of the first mark belong to no object and are skipped.
        if (line.compare(0, 4, ObjectMark) != 0) continue;
        const std::string name = line.substr(4);
        if (name.empty()) break;
        std::vector<std::string> lines;
        for (int j = i + 1; j < objects.Count() && objects[j].find(ObjectMark) == std::string::npos; ++j)
            lines.push_back(objects[j]);
        std::string value;
        // One line is put in place within the sentence. Several lines each start on a new line, so
        // "a" and "b" become "<br>a<br>b", and an object without lines disappears from the text.
        if (lines.size() == 1)
            value = lines[0];
        else
            for (const std::string& textLine : lines) value += LineBreakMark + textLine;
        expansions[name] = value;
    }
    // one pass over the original text: an object whose text holds its own mark is not expanded again
    std::string result;
    size_t pos = 0;
    while (pos < Txt.size()) {
        const size_t open = Txt.find('|', pos);
        if (open == std::string::npos) break;
        const size_t close = Txt.find('|', open + 1);
        if (close == std::string::npos) break;
        const auto found = expansions.find(Txt.substr(open + 1, close - open - 1));
        if (found == expansions.end()) {
            // For an unknown name just the opening bar is copied, because the next bar may open a
            // real object. In "a|b|NAME|" the name "b" is unknown, and the scan then finds NAME.
            result.append(Txt, pos, open + 1 - pos);
            pos = open + 1;
            continue;
        }
        result.append(Txt, pos, open - pos);
        result += found->second;
        pos = close + 1;
    }
    // Copies the rest, including a bar that has no partner.
    result.append(Txt, pos, std::string::npos);
    Txt = result;
}

// Compares the exact code, with case, and gives vtUnknown if there is no match.
TVitalType Code2VitalType(const std::string& Code) {
    for (int t = FirstVital; t <= LastVital; ++t)
        if (Code == VitalVOKCodes[static_cast<size_t>(t)]) return static_cast<TVitalType>(t);
    return vtUnknown;
}

bool IsSyncPrompt(TRemPromptType pt) {
    // These types are shared through the roots. The range depends on the order of the enum. The
    // primary diagnosis is not included, since PrimaryDiagRoot already keeps it for all elements.
    return pt == ptComment || pt == ptQuantity || (pt >= ptAdd2PL && pt <= ptLevelUnderstanding) || pt == ptVitalEntry;
}

}  // namespace zelt
