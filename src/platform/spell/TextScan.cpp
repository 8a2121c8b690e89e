// Words, addresses, sentence units and readability of a UTF-8 text.
#include "platform/spell/TextScan.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "platform/rtl/Strings.h"

namespace rtl {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsLineBreak(char c) { return c == '\r' || c == '\n'; }

// Letters beyond ASCII: Latin with accents and the other alphabets; the general punctuation block
// (dashes, curly quotes) and the Latin-1 signs are not.
bool IsWideLetter(unsigned Code) {
    // Accented Latin-1 letters begin at 0xC0: "é" (0xE9) passes, the degree sign (0xB0) does not.
    if (Code < 0xC0) return false;
    // The multiplication and division signs sit in the middle of the accented letters.
    if (Code == 0xD7 || Code == 0xF7) return false;
    if (Code >= 0x2000 && Code <= 0x2BFF) return false;
    // This block holds the punctuation of Chinese and Japanese text, such as the ideographic full
    // stop.
    if (Code >= 0x3000 && Code <= 0x303F) return false;
    return Code != 0xFFFD;
}

bool IsApostrophe(unsigned Code) { return Code == '\'' || Code == 0x2019; }

enum class TCharKind { Letter, Digit, Apostrophe, Other };

TCharKind KindAt(const std::string& S, size_t I, size_t& Len) {
    const TUtf8Char c = Utf8Decode(S, I);
    Len = c.Length;
    const unsigned code = c.Code;
    if (code < 0x80) {
        if (std::isalpha(static_cast<int>(code))) return TCharKind::Letter;
        if (std::isdigit(static_cast<int>(code))) return TCharKind::Digit;
    } else if (IsWideLetter(code)) {
        return TCharKind::Letter;
    }
    return IsApostrophe(code) ? TCharKind::Apostrophe : TCharKind::Other;
}

size_t LineEndFrom(const std::string& S, size_t Pos) {
    size_t e = S.find_first_of("\r\n", Pos);
    return e == std::string::npos ? S.size() : e;
}

size_t LineStartOf(const std::string& S, size_t Pos) {
    while (Pos > 0 && !IsLineBreak(S[Pos - 1])) --Pos;
    return Pos;
}

size_t TrimEnd(const std::string& S, size_t From, size_t To) {
    while (To > From && IsBlank(S[To - 1])) --To;
    return To;
}

// Counts only words that contain a letter, so "take 20 mg" counts as 2. The limits on fragments
// and sentences rest on this count.
int WordsIn(const std::string& S, size_t From, size_t To) {
    int n = 0;
    TWordToken w;
    while (NextWord(S, From, To, w)) {
        if (w.HasLetter) ++n;
        From = w.Start + w.Length;
    }
    return n;
}

// "S:", "Chief Complaint:", "BP:" at the start of a line: where the label ends, or npos.
size_t LabelEnd(const std::string& S, size_t Pos, size_t LineEnd) {
    // Within the line only: a text with no colon further on is not read to its end for each line.
    if (Pos >= LineEnd) return std::string::npos;
    const size_t found = std::string_view(S).substr(Pos, LineEnd - Pos).find(':');
    if (found == std::string_view::npos) return std::string::npos;
    const size_t colon = Pos + found;
    if (colon + 1 < LineEnd && !IsBlank(S[colon + 1])) return std::string::npos;  // 10:30, http:
    bool letter = false;
    int words = 0;
    bool inWord = false;
    for (size_t i = Pos; i < colon; ++i) {
        unsigned char c = static_cast<unsigned char>(S[i]);
        if (c == ' ') {
            inWord = false;
            continue;
        }
        // Bytes from 0x80 up belong to multi-byte characters and are let through, then taken as
        // letters, so an accented label still works.
        if (!std::isalnum(c) && c != '/' && c != '&' && c != '-' && c != '(' && c != ')' && c < 0x80)
            return std::string::npos;
        if (std::isalpha(c) || c >= 0x80) letter = true;
        if (!inWord) ++words;
        inWord = true;
    }
    // "Chief Complaint:" has 2 words and gives the position after its colon. "12:" has no letter,
    // and "Plan for next visit:" has 4 words, so both give npos.
    return letter && words <= 3 ? colon + 1 : std::string::npos;
}

bool StartsList(const std::string& S, size_t Pos, size_t LineEnd) {
    if (Pos >= LineEnd) return false;
    char c = S[Pos];
    // The space is required so that "-5" is not taken for a list item.
    if ((c == '-' || c == '*' || c == '+') && Pos + 1 < LineEnd && S[Pos + 1] == ' ') return true;
    if (S.compare(Pos, 3, "\xE2\x80\xA2") == 0) return true;  // bullet
    size_t i = Pos;
    while (i < LineEnd && std::isdigit(static_cast<unsigned char>(S[i]))) ++i;
    // A number needs both its mark and a space: "2) Rest" starts a list, "3.5 mg" does not.
    return i > Pos && i + 1 < LineEnd && (S[i] == '.' || S[i] == ')') && S[i + 1] == ' ';
}

bool EndsSentence(char c) { return c == '.' || c == '!' || c == '?'; }

// A line that holds no sentence: a heading, a column of values, a short item without a full stop.
bool IsFragmentLine(const std::string& S, size_t Pos, size_t LineEnd) {
    size_t end = TrimEnd(S, Pos, LineEnd);
    // A line of blanks alone counts as a fragment; the return also protects the S[end - 1] reads
    // below.
    if (end == Pos) return true;
    if (S[end - 1] == ':') return true;
    std::string line = S.substr(Pos, end - Pos);
    // A tab or three spaces in a row is taken as a sign of columns.
    if (line.find('\t') != std::string::npos || line.find("   ") != std::string::npos) return true;
    // "Lungs clear" is a fragment, while "He slept." is not, because of its full stop.
    return WordsIn(S, Pos, end) < 4 && !EndsSentence(S[end - 1]);
}

// Tells NextUnit that a line begins something of its own, so a sentence from the line above must
// not run on into it.
bool StandsAlone(const std::string& S, size_t Pos, size_t LineEnd) {
    return LabelEnd(S, Pos, LineEnd) != std::string::npos || StartsList(S, Pos, LineEnd) ||
           IsFragmentLine(S, Pos, LineEnd);
}

TTextUnit MakeUnit(const std::string& S, size_t From, size_t To, bool CanBeSentence) {
    TTextUnit unit;
    unit.Start = From;
    unit.Length = TrimEnd(S, From, To) - From;
    // Fewer than 3 words with a letter never make a sentence: "He slept." becomes a unit with
    // Sentence false.
    unit.Sentence = CanBeSentence && WordsIn(S, From, unit.End()) >= 3;
    return unit;
}

bool IsVowel(char c) {
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u' || c == 'y';
}

}  // namespace

// Finds the next run of letters and digits in the byte range From to To, with apostrophes allowed
// inside it. Callers walk a text by passing Start + Length of the last word as the new From. When
// it returns false, Word is left as it was.
bool NextWord(const std::string& Text, size_t From, size_t To, TWordToken& Word) {
    To = std::min(To, Text.size());
    size_t i = From, len = 0;
    while (i < To) {
        TCharKind kind = KindAt(Text, i, len);
        if (kind == TCharKind::Letter || kind == TCharKind::Digit) break;
        i += len;
    }
    if (i >= To) return false;
    Word = TWordToken{};
    Word.Start = i;
    size_t end = i;
    int letters = 0;
    bool lower = false;
    while (i < To) {
        TCharKind kind = KindAt(Text, i, len);
        if (kind == TCharKind::Apostrophe) {
            // inside a word only: a letter or digit must follow
            size_t next = 0;
            if (i + len >= To) break;
            TCharKind after = KindAt(Text, i + len, next);
            // "don't" stays whole because a letter follows the apostrophe, while "patients' " ends
            // before it.
            if (after != TCharKind::Letter && after != TCharKind::Digit) break;
            i += len;
            continue;
        }
        if (kind == TCharKind::Other) break;
        if (kind == TCharKind::Digit) Word.HasDigit = true;
        if (kind == TCharKind::Letter) {
            ++letters;
            // Only a one-byte character can be judged by islower; a single byte of a longer one
            // says nothing about case.
            if (len == 1 && std::islower(static_cast<unsigned char>(Text[i]))) lower = true;
        }
        i += len;
        // The end moves only past letters and digits, so a word never finishes on an apostrophe.
        end = i;
    }
    Word.Length = end - Word.Start;
    Word.Text = Text.substr(Word.Start, Word.Length);
    Word.HasLetter = letters > 0;
    // Two letters are needed, so "BP" counts as all upper case but "I" and "B12" do not.
    Word.AllUpper = letters >= 2 && !lower;
    return true;
}

// Widens from Pos to the nearest blanks on both sides, then strips brackets, quotes and closing
// punctuation. With Pos on the "b" of "see (a/b), then" the run is "(a/b)," and the result "a/b".
// Pos must not exceed the length of the text; on a run of pure punctuation the result can be
// empty.
std::string RunAround(const std::string& Text, size_t Pos) {
    size_t b = Pos, e = Pos;
    while (b > 0 && !IsBlank(Text[b - 1])) --b;
    while (e < Text.size() && !IsBlank(Text[e])) ++e;
    auto opener = [](char c) { return c == '(' || c == '"' || c == '\'' || c == '<' || c == '['; };
    auto closer = [](char c) {
        return c == ')' || c == '"' || c == '\'' || c == '>' || c == ']' || c == '.' || c == ',' ||
               c == ';' || c == ':' || c == '!' || c == '?';
    };
    while (b < e && opener(Text[b])) ++b;
    while (e > b && closer(Text[e - 1])) --e;
    return Text.substr(b, e - b);
}

bool IsAddressOrPath(const std::string& Run) {
    if (Run.empty()) return false;
    std::string lower = Run;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower.find("://") != std::string::npos) return true;
    if (lower.rfind("www.", 0) == 0 || lower.rfind("mailto:", 0) == 0) return true;
    // The "@" may not come first, and the first dot after it must have at least one character in
    // between, which leaves out words like "@home".
    size_t at = Run.find('@');
    if (at != std::string::npos && at > 0 && Run.find('.', at) != std::string::npos &&
        Run.find('.', at) > at + 1)
        return true;
    if (Run[0] == '/' || Run[0] == '\\' || Run.rfind("~/", 0) == 0 || Run.rfind("./", 0) == 0 ||
        Run.rfind("../", 0) == 0)
        return true;
    // A drive letter needs a slash after its colon, so "C:/x" matches and a label such as "a:b"
    // does not.
    if (Run.size() >= 3 && std::isalpha(static_cast<unsigned char>(Run[0])) && Run[1] == ':' &&
        (Run[2] == '\\' || Run[2] == '/'))
        return true;
    return Run.find('\\') != std::string::npos;
}

// Returns the next unit at or after From: a label, a fragment line, or a sentence that may span
// lines. Callers go on from the end of the last unit, and false means only blanks are left. The
// tests run in that order because a label can share its line with a sentence: "S: Patient sleeps
// well." gives "S:" first and "Patient sleeps well." on the next call.
bool NextUnit(const std::string& Text, size_t From, TTextUnit& Unit) {
    size_t pos = From;
    while (pos < Text.size() && IsBlank(Text[pos])) ++pos;
    if (pos >= Text.size()) return false;
    size_t lineEnd = LineEndFrom(Text, pos);
    size_t lineStart = LineStartOf(Text, pos);
    // After a label or an earlier sentence, From lies in the middle of a line; the rest must then
    // be scanned as running text, not tested again as a label or fragment.
    bool atLineStart = true;
    for (size_t i = lineStart; i < pos; ++i)
        if (!IsBlank(Text[i])) atLineStart = false;
    if (atLineStart) {
        size_t label = LabelEnd(Text, pos, lineEnd);
        if (label != std::string::npos) {
            Unit = MakeUnit(Text, pos, label, false);
            return true;
        }
        if (IsFragmentLine(Text, pos, lineEnd)) {
            Unit = MakeUnit(Text, pos, lineEnd, false);
            return true;
        }
    }
    size_t i = pos;
    for (;;) {
        for (; i < lineEnd; ++i) {
            if (!EndsSentence(Text[i])) continue;
            size_t end = i + 1;
            // Further end marks and closing quotes or brackets belong to the same sentence, as in
            // "Really?!" or "(He left.)".
            while (end < lineEnd && (EndsSentence(Text[end]) || Text[end] == ')' || Text[end] == '"' ||
                                     Text[end] == '\''))
                ++end;
            // An end mark counts only before a blank or the line's end, so "3.5" does not split.
            // In "1. Take aspirin daily." the "1." becomes a unit without words and the rest
            // follows as a sentence.
            if (end == lineEnd || IsBlank(Text[end])) {
                Unit = MakeUnit(Text, pos, end, true);
                return true;
            }
            // The loop's own increment then lands just past the marks already looked at.
            i = end - 1;
        }
        // The line ends inside the sentence: it goes on only into a line that is one's text too.
        size_t next = lineEnd;
        // CR and LF together count as one line break; otherwise the LF would look like an empty
        // line and end the sentence.
        if (next < Text.size() && Text[next] == '\r') ++next;
        if (next < Text.size() && Text[next] == '\n') ++next;
        size_t first = next;
        while (first < Text.size() && (Text[first] == ' ' || Text[first] == '\t')) ++first;
        // An empty line or the end of the text closes the unit.
        if (next >= Text.size() || first >= Text.size() || IsLineBreak(Text[first])) break;
        size_t nextEnd = LineEndFrom(Text, first);
        if (StandsAlone(Text, first, nextEnd)) break;
        // Only the scan moves to the next line while pos stays, so the unit covers both: "The
        // patient slept very" and "well last night." on two lines form one sentence.
        i = first;
        lineEnd = nextEnd;
    }
    // Text that stops without an end mark still becomes a unit, and a sentence if it has enough
    // words.
    Unit = MakeUnit(Text, pos, lineEnd, true);
    return true;
}

// Estimates syllables by counting groups of neighbouring vowels, with y as a vowel. "note" has two
// groups and loses the silent e, giving 1; "table" keeps both; "the" has only one group, so
// nothing is taken off. A word without vowels, such as "BP", counts as 1.
int CountSyllables(const std::string& Word) {
    int count = 0;
    bool prevVowel = false;
    for (char c : Word) {
        bool v = IsVowel(c);
        if (v && !prevVowel) ++count;
        prevVowel = v;
    }
    size_t n = Word.size();
    // a silent final e ("note"), but not "-le" ("table")
    if (n > 2 && std::tolower(static_cast<unsigned char>(Word[n - 1])) == 'e' &&
        std::tolower(static_cast<unsigned char>(Word[n - 2])) != 'l' && !IsVowel(Word[n - 2]) && count > 1)
        --count;
    return std::max(count, 1);
}

TReadability Readability(const std::string& Text) {
    TReadability r;
    TTextUnit unit;
    for (size_t pos = 0; NextUnit(Text, pos, unit); pos = unit.End()) {
        int words = 0;
        TWordToken w;
        for (size_t p = unit.Start; NextWord(Text, p, unit.End(), w); p = w.Start + w.Length) {
            if (!w.HasLetter) continue;
            ++words;
            r.Syllables += CountSyllables(w.Text);
        }
        // Units without a word, such as a bare "1.", would lower the average sentence length.
        // Every other unit counts as a sentence here, headings included, whatever its Sentence
        // flag says.
        if (words == 0) continue;
        r.Words += words;
        ++r.Sentences;
    }
    // Guards both divisions: once there is a word, there is also at least one sentence.
    if (r.Words == 0) return r;
    double wps = static_cast<double>(r.Words) / r.Sentences;
    double spw = static_cast<double>(r.Syllables) / r.Words;
    // These are the Flesch reading ease and Flesch-Kincaid grade formulas. One sentence of 10
    // words and 15 syllables gives 10 words per sentence and 1.5 syllables per word, so an ease of
    // about 69.8 and a grade of about 6.0.
    r.ReadingEase = 206.835 - 1.015 * wps - 84.6 * spw;
    r.GradeLevel = 0.39 * wps + 11.8 * spw - 15.59;
    return r;
}

int CharCount(const std::string& Text, size_t From, size_t To) {
    To = std::min(To, Text.size());
    // From and To are byte offsets. Testing From against the clamped To also keeps substr from
    // throwing when From lies beyond the text.
    return From < To ? Utf8Length(std::string_view(Text).substr(From, To - From)) : 0;
}

}  // namespace rtl
