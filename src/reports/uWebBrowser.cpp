// The browser of HTML reports: a small reader of the markup the host's reports use, drawn into a
// read-only rich edit.
#include "reports/uWebBrowser.h"

#include <cctype>
#include <functional>
#include <vector>

#include "platform/rtl/SysUtils.h"

namespace zelt {

namespace {

// One stretch of shown text and how it looks.
struct TRun {
    // Lines inside the text end in a bare LF; only Render turns them into CR LF for the control.
    std::string Text;
    bool Bold = false;
    bool Fixed = false;
};

// The cast to unsigned char matters: bytes of UTF-8 text above 0x7F are negative where char is
// signed, and tolower is undefined for such values.
std::string Lower(std::string Text) {
    for (char& c : Text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return Text;
}

// Appends one code point as one to four bytes. Zero and values above 0x10FFFF add nothing. For
// example 0xE9 takes the two-byte branch: 0xE9 >> 6 is 3, giving 0xC3, and 0xE9 & 0x3F is 0x29,
// giving 0xA9.
void AppendUtf8(std::string& Out, unsigned long Code) {
    if (Code == 0 || Code > 0x10FFFF) return;
    if (Code < 0x80) {
        Out += static_cast<char>(Code);
    } else if (Code < 0x800) {
        Out += static_cast<char>(0xC0 | (Code >> 6));
        Out += static_cast<char>(0x80 | (Code & 0x3F));
    } else if (Code < 0x10000) {
        Out += static_cast<char>(0xE0 | (Code >> 12));
        Out += static_cast<char>(0x80 | ((Code >> 6) & 0x3F));
        Out += static_cast<char>(0x80 | (Code & 0x3F));
    } else {
        Out += static_cast<char>(0xF0 | (Code >> 18));
        Out += static_cast<char>(0x80 | ((Code >> 12) & 0x3F));
        Out += static_cast<char>(0x80 | ((Code >> 6) & 0x3F));
        Out += static_cast<char>(0x80 | (Code & 0x3F));
    }
}

// The character an entity at Html[i] (after "&") stands for; i moves past it. An unknown
// entity stays as it is written.
std::string Entity(const std::string& Html, size_t& i) {
    const size_t semi = Html.find(';', i);
    // The limit of ten characters keeps a bare ampersand in running text from swallowing
    // everything up to a distant semicolon. i has not moved, so what follows is then read as
    // ordinary text.
    if (semi == std::string::npos || semi - i > 10) return "&";
    const std::string name = Html.substr(i, semi - i);
    std::string out;
    if (name == "lt") out = "<";
    else if (name == "gt") out = ">";
    else if (name == "amp") out = "&";
    else if (name == "quot") out = "\"";
    else if (name == "apos") out = "'";
    else if (name == "nbsp") out = " ";
    else if (name.size() > 1 && name[0] == '#') {
        const bool hex = name[1] == 'x' || name[1] == 'X';
        const std::string digits = name.substr(hex ? 2 : 1);
        if (digits.empty()) return "&";
        for (char c : digits)
            if (!(hex ? std::isxdigit(static_cast<unsigned char>(c)) : std::isdigit(static_cast<unsigned char>(c))))
                return "&";
        // The length limit above also keeps stoul in range: at most nine decimal or eight
        // hexadecimal digits get here, and both fit in 32 bits. A code AppendUtf8 refuses leaves
        // out empty, so the entity disappears.
        AppendUtf8(out, std::stoul(digits, nullptr, hex ? 16 : 10));
    } else {
        return "&";
    }
    i = semi + 1;
    return out;
}

// Walks the markup into runs of text: blocks end lines, cells are parted by tabs, a rule is a
// line of dashes; script, style and head content are not shown.
std::vector<TRun> Layout(const std::string& Html) {
    // Neighbouring runs differ in Bold or Fixed, because add extends the last run as long as the
    // style is unchanged. bold and pre are depths, not flags, so nested tags close correctly.
    std::vector<TRun> runs;
    int bold = 0, pre = 0;
    bool skip = false, space = false, cellOpen = false;
    std::string skipUntil;
    auto add = [&](const std::string& text) {
        if (text.empty()) return;
        if (runs.empty() || runs.back().Bold != (bold > 0) || runs.back().Fixed != (pre > 0))
            runs.push_back({"", bold > 0, pre > 0});
        runs.back().Text += text;
    };
    // Looks back for the last run that has text; with nothing shown yet, the position counts as a
    // line start, so a document never opens with an empty line from a block tag.
    auto atLineStart = [&] {
        for (auto it = runs.rbegin(); it != runs.rend(); ++it)
            if (!it->Text.empty()) return it->Text.back() == '\n';
        return true;
    };
    // Breaks the line only when something stands on it, so a closing block followed by an opening
    // one gives one line end, not two. The pending blank is dropped in either case.
    auto newLine = [&] {
        if (!atLineStart()) add("\n");
        space = false;
    };
    for (size_t i = 0; i < Html.size();) {
        const char c = Html[i];
        if (c == '<') {
            // Tested before the search for ">" because a comment may contain that character. A
            // comment without an end hides the rest of the document.
            if (Html.compare(i, 4, "<!--") == 0) {
                const size_t end = Html.find("-->", i + 4);
                i = end == std::string::npos ? Html.size() : end + 3;
                continue;
            }
            const size_t end = Html.find('>', i + 1);
            if (end == std::string::npos) break;
            std::string tag = Lower(Html.substr(i + 1, end - i - 1));
            i = end + 1;
            const bool closing = !tag.empty() && tag[0] == '/';
            if (closing) tag.erase(0, 1);
            // The name stops at a blank or a slash, so "BR/" gives "br" and a tag with attributes
            // gives only its first word.
            const size_t nameEnd = tag.find_first_of(" \t\r\n/");
            const std::string name = tag.substr(0, nameEnd);
            if (skip) {
                // Only the closing tag of the element that started the skipping ends it: a title
                // inside head leaves skipUntil at "head", and its own closing tag changes nothing.
                if (closing && name == skipUntil) skip = false;
                continue;
            }
            if (!closing && (name == "script" || name == "style" || name == "head" || name == "title")) {
                skip = true;
                skipUntil = name;
                continue;
            }
            if (name == "b" || name == "strong" || name == "th" || (name.size() == 2 && name[0] == 'h' && std::isdigit(static_cast<unsigned char>(name[1])))) {
                // A heading breaks the line before the depth changes, so the break that ends it
                // still belongs to the bold run.
                if (name[0] == 'h') newLine();
                // A stray closing tag must not take the depth below zero, or the next opening tag
                // would have no effect.
                bold = std::max(0, bold + (closing ? -1 : 1));
            }
            if (name == "pre") {
                newLine();
                pre = std::max(0, pre + (closing ? -1 : 1));
            } else if (name == "br") {
                // Added without asking atLineStart, so two in a row leave a blank line, unlike the
                // block tags.
                add("\n");
                space = false;
            } else if (name == "hr") {
                newLine();
                add(std::string(60, '-') + "\n");
            } else if (name == "tr" || name == "p" || name == "div" || name == "table" || name == "li" ||
                       name == "ul" || name == "ol") {
                newLine();
                // The first cell of a row gets no tab, the later ones do: a row with cells A and B
                // becomes A, tab, B and a line end.
                cellOpen = false;
            } else if ((name == "td" || name == "th") && !closing) {
                if (cellOpen) add("\t");
                cellOpen = true;
                space = false;
            }
            continue;
        }
        if (skip) {
            ++i;
            continue;
        }
        std::string text;
        if (c == '&') {
            ++i;
            text = Entity(Html, i);
        } else {
            text = std::string(1, c);
            ++i;
        }
        if (pre > 0) {
            // Preformatted text keeps its blanks and LF; CR is dropped because Render adds its
            // own.
            if (text != "\r") add(text);
            continue;
        }
        if (text == " " || text == "\t" || text == "\r" || text == "\n") {
            // Whitespace is only remembered here and written before the next visible character, so
            // any stretch of it shrinks to one blank and none is left at a line's end.
            space = true;
            continue;
        }
        // atLineStart being false proves that a run with text exists, which makes runs.back()
        // valid here.
        if (space && !atLineStart() && !(runs.back().Text.back() == '\t')) add(" ");
        space = false;
        add(text);
    }
    return runs;
}

}  // namespace

// Uses the same Layout as Render, so both agree on what is shown; line ends at the very end are
// cut.
std::string HtmlToText(const std::string& Html) {
    std::string text;
    for (const TRun& run : Layout(Html)) text += run.Text;
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

TWebBrowser::TWebBrowser(rtl::TComponent* AOwner) : ui::TCustomRichEdit(AOwner) {
    SetReadOnly(true);
    SetWordWrap(true);
    SetScrollBars(ui::ssVertical);
}

void TWebBrowser::Navigate(const std::string& URL) {
    if (URL != "about:blank") return;   // the reports' documents are written in, never fetched
    FLocation = URL;
    FWriting.clear();
    FShown.clear();
    Clear();
    // Called last, when the old document is already gone, so a handler can write and close the new
    // one from inside the call.
    if (OnDocumentComplete) OnDocumentComplete(this, URL);
}

// Nothing is parsed until DocumentClose, so a caller may split the markup anywhere, even inside a
// tag.
void TWebBrowser::DocumentWrite(const std::string& Html) { FWriting += Html; }

void TWebBrowser::DocumentClose() {
    FShown = FWriting;
    // Emptied so that a second document written without a new navigation does not start with the
    // first.
    FWriting.clear();
    Render(FShown);
}

void TWebBrowser::Render(const std::string& Html) {
    Lines()->BeginUpdate();
    Clear();
    for (const TRun& run : Layout(Html)) {
        std::string text;
        for (char c : run.Text) text += c == '\n' ? std::string("\r\n") : std::string(1, c);
        // A position far beyond any text puts the caret at the end. Start and end are then read
        // back from the control, since its count of characters can differ from the bytes in text.
        SetSelStart(static_cast<int>(1u << 30));
        const int start = SelStart();
        SetSelText(text);
        const int end = SelStart();
        SetSelStart(start);
        SetSelLength(end - start);
        // Style and font name are set for every run, plain ones too, so that text after a bold or
        // fixed run does not take over its look.
        SelAttributes()->SetStyle(run.Bold ? ui::TFontStyles{ui::fsBold} : ui::TFontStyles{0});
        SelAttributes()->SetName(run.Fixed ? "Courier New" : Font()->Name());
        SetSelStart(end);
        SetSelLength(0);
    }
    // Inserting left the caret at the end; this brings the view back to the top of the document.
    SetSelStart(0);
    Lines()->EndUpdate();
}

}  // namespace zelt
