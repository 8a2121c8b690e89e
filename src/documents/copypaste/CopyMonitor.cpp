/*
 * Keeps the texts copied in the program in one buffer and compares each tracked paste with them,
 * so that a paste can be saved with its source and percentage. The edit monitor takes over the
 * window procedure of the watched control: a copy goes to the application monitor, a paste is
 * inserted and then matched on a thread of its own. The application monitor's lock guards the
 * buffer and the state of those threads. A save waits for the matches into its document, numbers
 * the entries, hands them to the host's handlers and only then drops the pending pastes. The
 * details panel follows the edit monitor's messages and marks the pastes in the watched control.
 */
#include "documents/copypaste/CopyMonitor.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <climits>
#include <cmath>
#include <cstring>
#include <system_error>
#include <thread>
#include <typeinfo>
#include <unordered_map>

#include "accessibility/QZ508AccessibilityRouter.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"
#include "platform/shell/ProgramInfo.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/RichEdit.h"
#include "platform/ui/StdCtrls.h"

namespace zelt {

namespace {

// Width in characters of the log's left column, to which LogBlock pads every line it writes.
constexpr int PadLen = 18;
// A paste of this many characters or more is not compared for a partial match; it is recorded as
// coming from outside, or from the source its clipboard details name.
constexpr int MaxCompareLength = 20000;
// The threads one match may use for its comparisons, its own included.
constexpr size_t MatchThreads = 4;

// Counts characters rather than bytes, so columns line up when the text holds multi-byte
// characters. A text already longer than Length comes back uncut.
std::string PadRight(std::string S, int Length) {
    const int n = rtl::Utf8Length(S);
    if (n < Length) S.append(static_cast<size_t>(Length - n), ' ');
    return S;
}

// Half to even, as the stored percentages are rounded.
double RoundHalfEven(double Value) {
    const double f = std::floor(Value);
    const double diff = Value - f;
    if (diff > 0.5) return f + 1;
    if (diff < 0.5) return f;
    // An exact half goes to the even neighbour: 84.5 gives 84 and 85.5 gives 86.
    return std::fmod(f, 2.0) == 0 ? f : f + 1;
}

std::string RoundedText(double Value) {
    return rtl::IntToStr(static_cast<int64_t>(RoundHalfEven(Value)));
}

// The characters as rtl::Utf8Chars parts them (a byte that starts no whole sequence stands
// alone), each as its code.
std::u32string ToChars(const std::string& S) {
    std::u32string out;
    // The bytes are an upper bound for the characters, so the result grows without a second
    // allocation.
    out.reserve(S.size());
    const auto* b = reinterpret_cast<const unsigned char*>(S.data());
    const size_t size = S.size();
    for (size_t at = 0; at < size;) {
        const unsigned lead = b[at];
        // The lead byte tells the length of the sequence. A continuation byte or a lead of 0xF8
        // and above fits none of the patterns and counts as one character.
        size_t length = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : (lead & 0xF8) == 0xF0 ? 4 : 1;
        if (at + length > size) length = 1;
        // A byte that does not continue the sequence sets the length to 1, which also ends this
        // loop; only the lead byte is then used up and the next round starts at the byte after it.
        for (size_t i = 1; i < length; ++i)
            if ((b[at + i] & 0xC0) != 0x80) length = 1;
        const unsigned char* c = b + at;
        char32_t v = 0;
        // A single byte is its own code. Longer sequences join the payload bits: E2 80 A9 gives (2
        // << 12) | (0 << 6) | 0x29, which is 0x2029.
        if (length == 1) v = c[0];
        else if (length == 2) v = ((c[0] & 0x1F) << 6) | (c[1] & 0x3F);
        else if (length == 3) v = ((c[0] & 0x0F) << 12) | ((c[1] & 0x3F) << 6) | (c[2] & 0x3F);
        else v = ((c[0] & 0x07) << 18) | ((c[1] & 0x3F) << 12) | ((c[2] & 0x3F) << 6) | (c[3] & 0x3F);
        out.push_back(v);
        at += length;
    }
    return out;
}

// Converts for the log file, which LogText writes as UTF-16 with the low byte first.
std::string Utf16LE(const std::string& S) {
    std::string out;
    auto put = [&out](unsigned u) {
        out.push_back(static_cast<char>(u & 0xFF));
        out.push_back(static_cast<char>((u >> 8) & 0xFF));
    };
    for (char32_t c : ToChars(S)) {
        if (c >= 0x10000) {
            // Codes above 0xFFFF take two units. U+1F600 leaves 0xF600, whose upper bits 0x3D and
            // lower ten bits 0x200 give D83D and DE00.
            const unsigned v = static_cast<unsigned>(c) - 0x10000;
            put(0xD800 + (v >> 10));
            put(0xDC00 + (v & 0x3FF));
        } else {
            put(static_cast<unsigned>(c));
        }
    }
    return out;
}

std::string RemoveChars(std::string S, const char* Chars) {
    // strchr also finds the zero that ends Chars, so the test on c keeps zero bytes in the text.
    S.erase(std::remove_if(S.begin(), S.end(), [Chars](char c) { return std::strchr(Chars, c) && c; }), S.end());
    return S;
}

// Changes only A to Z, one byte for one byte. The length stays the same, and HighLightInfoPanel
// relies on that when it maps byte offsets of the lowered text to positions in the control.
std::string AsciiLower(std::string S) {
    for (char& c : S)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return S;
}

// The joined text ends with a line break, so callers trim it or strip the breaks before they
// compare it.
std::string EntryText(const TZeltClipboard& Entry) {
    return JoinLines(Entry.CopiedText);
}

}  // namespace

// ---- Text helpers

std::vector<std::string> SplitLines(const std::string& Text) {
    rtl::TStringList list;
    list.SetText(Text);
    std::vector<std::string> lines;
    for (int i = 0; i < list.Count(); ++i) lines.push_back(list[i]);
    return lines;
}

// Puts a break after every line, the last one included; an empty list gives an empty text.
std::string JoinLines(const std::vector<std::string>& Lines) {
    std::string text;
    for (const std::string& line : Lines) text += line + rtl::sLineBreak;
    return text;
}

// Brings copied and pasted texts to one form, since the same text may carry different breaks
// depending on the control or program it came from. A CR, an LF, the pair, a vertical tab and the
// two Unicode separators each become one CR LF.
std::string NormalizeLineBreaks(const std::string& Text) {
    std::string out;
    out.reserve(Text.size());
    for (size_t i = 0; i < Text.size(); ++i) {
        const char c = Text[i];
        if (c == '\r') {
            out += "\r\n";
            // Steps over the LF of a CR LF pair, which would otherwise come out as a second, empty
            // line.
            if (i + 1 < Text.size() && Text[i + 1] == '\n') ++i;
        } else if (c == '\n' || c == '\x0B') {
            out += "\r\n";
        } else if (Text.compare(i, 3, "\u2029") == 0 || Text.compare(i, 3, "\u2028") == 0) {
            out += "\r\n";
            // The separator takes three bytes in UTF-8; the loop's own step covers the remaining
            // one.
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

// Checks details read from the clipboard, which another program may have put there. The form is
// "IEN^package^package^application": "12^NOTES^PKG^APP" passes, "x^NOTES^PKG^APP" does not. Pieces
// 2 to 4 may hold no ';' or control character, because the pieces are later joined into save lines
// that use ';' and '^' as separators.
bool ValidPasteDetails(const std::string& Details) {
    if (std::count(Details.begin(), Details.end(), '^') != 3) return false;
    int number = 0;
    if (!rtl::TryStrToInt(Piece(Details, '^', 1), number)) return false;
    for (int i = 2; i <= 4; ++i)
        for (unsigned char c : Piece(Details, '^', i))
            if (c == ';' || c < 32 || c == 127) return false;
    return true;
}

// Cuts each line to at most BreakLimit characters and adds the result to SaveList under BaseNode.
// With a limit of 8, "alpha beta gamma" becomes "alpha ", "beta " and "gamma"; the blank stays
// with the piece before it, so joining the pieces gives back the line.
void BreakUpLongLines(rtl::TStrings* SaveList, const std::string& BaseNode,
                      const std::vector<std::string>& OrigList, int BreakLimit) {
    // With a limit of 0 nothing would be cut off in a round and the loop below would not end.
    BreakLimit = std::max(BreakLimit, 1);
    std::vector<std::string> out;
    for (const std::string& source : OrigList) {
        if (rtl::Utf8Length(source) <= BreakLimit) {
            out.push_back(source);
            continue;
        }
        std::vector<std::string> rest = rtl::Utf8Chars(source);
        while (static_cast<int>(rest.size()) > BreakLimit) {
            // Without a blank in reach the line is cut hard at the limit.
            int cut = BreakLimit;
            // If the character just past the limit is a blank, the words end exactly at the limit
            // and the full piece can be taken; the blank then begins the next piece. Otherwise the
            // search goes back to the last blank within the limit.
            if (rest[static_cast<size_t>(BreakLimit)] != " ") {
                for (int p = BreakLimit - 1; p >= 0; --p)
                    if (rest[static_cast<size_t>(p)] == " ") {
                        cut = p + 1;
                        break;
                    }
            }
            std::string piece;
            for (int p = 0; p < cut; ++p) piece += rest[static_cast<size_t>(p)];
            out.push_back(piece);
            rest.erase(rest.begin(), rest.begin() + cut);
        }
        if (!rest.empty()) {
            std::string piece;
            for (const std::string& c : rest) piece += c;
            out.push_back(piece);
        }
    }
    // The count goes under subscript -1, ahead of the lines numbered from 1. It counts the pieces
    // after cutting, and empty lines too, not the lines of OrigList.
    SaveList->Add(BaseNode + ",-1=" + std::to_string(out.size()));
    for (size_t k = 0; k < out.size(); ++k)
        SaveList->Add(BaseNode + "," + std::to_string(k + 1) + "=" + FilteredString(out[k], 8));
}

bool TZeltClipboard::PendingFor(int32_t ItemIEN) const {
    return std::any_of(Pastes.begin(), Pastes.end(), [ItemIEN](const TPendingPaste& p) { return p.PasteToIEN == ItemIEN; });
}

// ---- Application monitor

TCopyApplicationMonitor::TCopyApplicationMonitor(rtl::TComponent* AOwner) : rtl::TComponent(AOwner) {
    // Windows gives a format name the same number in every program of a session, which is how a
    // paste finds the details of a copy made in another running copy of the program.
    FCF_CopyPaste = ui::RegisterClipboardFormat("CF_CopyPaste");
    // The command-line parameter CPLOG, in upper or lower case, turns the log on for this run. The
    // search starts at 1 because parameter 0 is the program itself.
    for (int i = 1; i <= rtl::ParamCount(); ++i)
        if (rtl::UpperCase(rtl::ParamStr(i)) == "CPLOG") FLogToFile = true;
    if (FLogToFile) {
        const std::string stars(20, '*');
        LogText("START", stars + rtl::FormatDateTime("mm/dd/yyyy hh:nn:ss", rtl::Now()) + stars);
        LogText("INIT", "Monitor object created");
    }
}

TCopyApplicationMonitor::~TCopyApplicationMonitor() {
    {
        // The matching threads use the buffer and the lock: the monitor goes after them.
        std::unique_lock lock(FLock);
        // The wait gives up the lock, which a match must take to run and to report its end through
        // ThreadsChanged.
        FThreadsChanged.wait(lock, [this] { return FRunning == 0; });
    }
    if (FLogToFile) {
        // An exception that left the destructor would end the program, so a log that cannot be
        // written is ignored here.
        try {
            LogText("INIT", "Monitor object destroyed");
            const std::string stars(20, '*');
            LogText("STOP", stars + rtl::FormatDateTime("mm/dd/yyyy hh:nn:ss", rtl::Now()) + stars);
        } catch (...) {
        }
    }
}

std::string TCopyApplicationMonitor::NowText() {
    return rtl::FloatToStr(DateTimeToWQDateTime(rtl::Now()));
}

// Takes no lock: the caller must hold it. The buffer may move as it grows, so references to
// entries are invalid after this call.
void TCopyApplicationMonitor::AddEntry(TZeltClipboard Entry) {
    FZELTClipBoard.push_back(std::move(Entry));
}

// Returns a copy, so a caller can walk the entries without the lock while a match adds to the
// buffer.
std::vector<TZeltClipboard> TCopyApplicationMonitor::Buffer() {
    std::lock_guard guard(FLock);
    return FZELTClipBoard;
}

int TCopyApplicationMonitor::BufferCount() {
    std::lock_guard guard(FLock);
    return static_cast<int>(FZELTClipBoard.size());
}

void TCopyApplicationMonitor::LoadTheProperties() {
    if (FLoadedProperties) return;
    // Set before the handler runs, so the handler is called at most once, even if it fails or
    // leads back here.
    FLoadedProperties = true;
    if (LoadProperties) LoadProperties(this);
    if (FLogToFile) {
        LogText("PROP", "Loading properties");
        LogText("PROP", "Number of words:" + rtl::FloatToStr(NumberOfWordsToBegin));
        LogText("PROP", "Percent to verify:" + rtl::FloatToStr(PercentToVerify));
    }
}

void TCopyApplicationMonitor::LoadTheBuffer() {
    if (FLoadedBuffer) return;
    FLoadedBuffer = true;
    rtl::TStringList list;
    // The handler runs before the lock is taken, so a slow host call does not hold up a match.
    if (LoadBuffer) LoadBuffer(this, &list, true);
    int count = 0;
    // An empty reply or an unreadable count leaves the buffer with nothing added.
    if (list.Count() > 0 && !rtl::TryStrToInt(list.Values("(0,0)"), count)) count = 0;
    if (FLogToFile) LogText("BUFF", "Loading the buffer." + std::to_string(count) + " Items.");
    std::lock_guard guard(FLock);
    for (int i = 1; i <= count; ++i) {
        // Entry i has its header under "(i,0)" and its lines under "(i,1)", "(i,2)" and so on.
        // Header piece 4 is "IEN;package" and piece 5 is the number of lines to read.
        const std::string key = "(" + std::to_string(i) + ",";
        const std::string header = list.Values(key + "0)");
        TZeltClipboard entry;
        entry.DateTimeOfCopy = Piece(header, '^', 1);
        entry.ApplicationPackage = Piece(header, '^', 3);
        const std::string source = Piece(header, '^', 4);
        // A missing or unreadable number becomes -1, the same value that marks a text from outside
        // the tracking.
        entry.CopiedFromIEN = rtl::StrToIntDef(Piece(source, ';', 1), -1);
        // The package may hold ";" itself (a report's caption and the patient).
        const size_t semicolon = source.find(';');
        entry.CopiedFromPackage = semicolon == std::string::npos ? std::string() : source.substr(semicolon + 1);
        entry.ApplicationName = Piece(header, '^', 6);
        const int lines = rtl::StrToIntDef(Piece(header, '^', 5), 0);
        for (int j = 1; j <= lines; ++j) entry.CopiedText.push_back(list.Values(key + std::to_string(j) + ")"));
        if (FLogToFile) LogText("BUFF", "Buffer item (" + std::to_string(i) + "): " + header);
        AddEntry(std::move(entry));
    }
}

void TCopyApplicationMonitor::SaveTheBuffer() {
    if (FLogToFile) LogText("BUFF", "Preparing Buffer for Save");
    rtl::TStringList save;
    int n = 0;
    {
        std::lock_guard guard(FLock);
        for (const TZeltClipboard& entry : FZELTClipBoard) {
            if (!entry.SaveToTheBuffer) continue;
            // Counts only the entries sent, so the numbers in the list run on without gaps even
            // when entries are left out.
            ++n;
            const std::string key = std::to_string(n);
            // Entry 1 gives a header under "1,0"; the call below adds the number of lines under
            // "1,-1" and the lines under "1,1" onward.
            save.Add(key + ",0=" + std::to_string(UserRur) + "^" + entry.DateTimeOfCopy + "^" +
                     std::to_string(entry.CopiedFromIEN) + ";" + entry.CopiedFromPackage + "^" +
                     entry.ApplicationPackage + "^" + entry.ApplicationName);
            BreakUpLongLines(&save, key, entry.CopiedText, BreakUpLimit);
        }
    }
    save.Add("TotalBufferToSave=" + std::to_string(n));
    if (FLogToFile) LogText("BUFF", std::to_string(n) + " Items ready to save");
    rtl::TStringList reply;
    // Called after the block above has released the lock, so matches can go on while the host
    // stores the list.
    if (SaveBuffer) SaveBuffer(this, &save, &reply);
}

// Forgets the pending pastes into every document but keeps the copied texts, so later pastes can
// still be matched with them. With the save numbers at -1, RecalPercentage finds no entry either.
void TCopyApplicationMonitor::ClearCopyPasteClipboard() {
    std::lock_guard guard(FLock);
    for (TZeltClipboard& entry : FZELTClipBoard) {
        entry.Pastes.clear();
        entry.SaveItemID = -1;
    }
    if (FLogToFile) LogText("SAVE", "Clearing all pasted data that was marked for save");
}

void TCopyApplicationMonitor::ClearPastesInto(int32_t ItemIEN) {
    std::lock_guard guard(FLock);
    for (TZeltClipboard& entry : FZELTClipBoard) {
        std::erase_if(entry.Pastes, [ItemIEN](const TPendingPaste& p) { return p.PasteToIEN == ItemIEN; });
        // Reset on all entries, not only on those pasted into this document: the numbers belong to
        // one save and must not be found by the next.
        entry.SaveItemID = -1;
    }
    if (FLogToFile) LogText("SAVE", "Clearing pasted data saved for IEN(" + std::to_string(ItemIEN) + ")");
}

// Records the copy in the buffer if it is long enough, then puts the text and its source on the
// clipboard. The clipboard part runs for short texts as well, because the control itself does not
// handle the copy.
void TCopyApplicationMonitor::CopyToCopyPasteClipboard(const std::string& TextToCopy, const std::string& FromName,
                                                       int32_t ItemID) {
    LoadTheProperties();
    LoadTheBuffer();
    if (FLogToFile) LogText("COPY", "Copying data from IEN(" + std::to_string(ItemID) + ")");
    // PasteToCopyPasteClipboard normalizes its text in the same way, so a direct match does not
    // fail over line breaks or blanks at the ends.
    const std::string text = NormalizeLineBreaks(rtl::Trim(TextToCopy));
    const std::string from = rtl::UpperCase(FromName);
    if (WordCount(text) >= NumberOfWordsToBegin) {
        std::lock_guard guard(FLock);
        // A copy is known only when document, package and text all agree, with the text compared
        // regardless of case. The same text copied from another document gets its own entry.
        const bool known = std::any_of(FZELTClipBoard.begin(), FZELTClipBoard.end(), [&](const TZeltClipboard& e) {
            return e.CopiedFromPackage == from && e.CopiedFromIEN == ItemID &&
                   rtl::AnsiCompareText(rtl::Trim(EntryText(e)), text) == 0;
        });
        if (known) {
            if (FLogToFile) LogText("COPY", "Copied data already being monitored");
        } else {
            if (FLogToFile) LogText("COPY", "Adding copied data to session tracking");
            TZeltClipboard entry;
            entry.CopiedFromIEN = ItemID;
            entry.CopiedFromPackage = from;
            entry.ApplicationPackage = MonitoringPackage;
            entry.ApplicationName = MonitoringApplication;
            entry.DateTimeOfCopy = NowText();
            entry.SaveToTheBuffer = true;
            entry.CopiedText = SplitLines(text);
            AddEntry(std::move(entry));
        }
    }
    ui::TClipboard* clipboard = ui::Clipboard();
    clipboard->Open();
    // Closes the clipboard on every way out, exceptions included; while it is open other programs
    // cannot use it.
    auto close = rtl::TScopeExit([clipboard] { clipboard->Close(); });
    clipboard->Clear();
    if (FLogToFile) LogText("COPY", "Setting up the multiple session clipboard");
    // The order and the three '^' are what ValidPasteDetails expects when another session reads
    // this back.
    const std::string details = std::to_string(ItemID) + "^" + from + "^" + MonitoringPackage + "^" + MonitoringApplication;
    // The details and the text are set within one Open and Close, so the clipboard does not show
    // one without the other to another program.
    clipboard->SetFormatData(FCF_CopyPaste, details);
    clipboard->SetAsText(text);
    if (FLogToFile) LogText("COPY", "Details " + details);
}

// Counts the starts of words, that is, each change from separator to other character. "Ab.Cd, 3/4"
// has four words, while "follow-up" is one because a hyphen does not separate.
int TCopyApplicationMonitor::WordCount(const std::string& TextToCount) {
    static constexpr const char* Separators = "(),./:;?\\";
    int count = 0;
    bool inWord = false;
    for (unsigned char c : TextToCount) {
        // Everything up to the blank separates, which covers tabs and line breaks. Bytes of 128
        // and above belong to words, so a multi-byte letter does not split one.
        const bool separator = c <= 32 || (c < 128 && std::strchr(Separators, static_cast<char>(c)));
        if (!separator && !inWord) ++count;
        inWord = !separator;
    }
    return count;
}

namespace {

// The edit distance of S (rows, the shorter text) and L (columns) over the cells no further than
// Band from the diagonal, the cells outside counting as unreachable. Bit-parallel: each column is
// kept as its vertical steps (+1, 0, -1 from one row to the next), 64 rows to a machine word, and
// only the words the band crosses are worked. The band's edges are held by two steps forced
// before every column: the left column falls by one towards the band's top (so the cell above the
// top is never the cheaper way in), and climbs by one into the cell left of the band's bottom.
int BandedDistance(const std::u32string& S, const std::u32string& L, int Band) {
    // The caller must pass a nonempty S no longer than L, and a Band of at least 1 and at least
    // the difference in length. Otherwise the band would miss the last cell, at row m of column n,
    // and the word range below could be empty.
    const int m = static_cast<int>(S.size()), n = static_cast<int>(L.size());
    const size_t words = (static_cast<size_t>(m) + 63) / 64;
    // One row mask per character of S; the last one, all clear, for characters S does not have.
    int small[256];
    // Characters below 256 find their number in this table, others in the map; -1 means not met
    // yet.
    std::fill(std::begin(small), std::end(small), -1);
    std::unordered_map<char32_t, int> wide;
    int kinds = 0;
    auto kindOf = [&](char32_t C, bool Add) {
        int* slot = C < 256 ? &small[C] : nullptr;
        if (slot && *slot >= 0) return *slot;
        if (!slot) {
            auto found = wide.find(C);
            if (found != wide.end()) return found->second;
        }
        // New numbers are given only while S is read. A character of L that S does not have gives
        // -1 and is then looked up in the empty last mask.
        if (!Add) return -1;
        if (slot) *slot = kinds;
        else wide.emplace(C, kinds);
        return kinds++;
    };
    std::vector<int> rowKind(static_cast<size_t>(m));
    for (int j = 0; j < m; ++j) rowKind[static_cast<size_t>(j)] = kindOf(S[static_cast<size_t>(j)], true);
    // One mask of m bits per kind of character, plus the empty one. The loop below sets bit j % 64
    // of word j / 64 in the mask of the character at S[j].
    std::vector<uint64_t> peq((static_cast<size_t>(kinds) + 1) * words, 0);
    for (int j = 0; j < m; ++j)
        peq[static_cast<size_t>(rowKind[static_cast<size_t>(j)]) * words + static_cast<size_t>(j) / 64] |=
            uint64_t{1} << (j % 64);
    // Column 0: reaching row r from an empty text takes r insertions, so every vertical step is
    // +1.
    std::vector<uint64_t> pv(words, ~uint64_t{0}), mv(words, 0);
    // Rows count from 1 and bits from 0: row 64 is bit 63 of word 0, row 65 is bit 0 of word 1.
    auto bit = [](int Row) { return uint64_t{1} << ((Row - 1) % 64); };
    auto word = [](int Row) { return static_cast<size_t>(Row - 1) / 64; };
    int top = 0;  // the cell at the band's top (row 0 while the band reaches it)
    for (int i = 1; i <= n; ++i) {
        // Column i covers rows t to b: with Band 3, column 10 has rows 7 to 13. Near the ends t
        // drops below 1 or b exceeds m, and the tests below leave those edges alone.
        const int t = i - Band, b = i + Band;
        if (t - 1 >= 1) {
            pv[word(t - 1)] &= ~bit(t - 1);
            // Setting one mask goes with clearing the other, since a row's step cannot be +1 and
            // -1 at once.
            mv[word(t - 1)] |= bit(t - 1);
        }
        if (b <= m) {
            // Row b enters the band with this column. Whole words are worked, so earlier columns
            // may already have changed its bit, and it has to be set to +1 again.
            pv[word(b)] |= bit(b);
            mv[word(b)] &= ~bit(b);
        }
        const int kind = kindOf(L[static_cast<size_t>(i - 1)], false);
        const uint64_t* eq = &peq[static_cast<size_t>(kind < 0 ? kinds : kind) * words];
        // Only words that hold rows of the band are touched, which keeps a column's cost near the
        // band's width instead of the whole length of S.
        const size_t first = word(std::max(t, 1)), last = word(std::min(b, m));
        // In row 0 the distance grows by one with each column, so the first step is +1. A band
        // that starts further down uses the same value for the row above its first word.
        uint64_t hp = 1, hn = 0;  // the step into the first word's top row from the left
        for (size_t w = first; w <= last; ++w) {
            const uint64_t p = pv[w], q = mv[w];
            uint64_t e = eq[w];
            const uint64_t xv = e | q;
            // A step of -1 coming from the word above acts on this word's first row like a
            // matching character.
            e |= hn;
            // The sum's carry runs down through neighbouring rows whose step is +1, so one
            // addition passes the effect of a match along many rows at once.
            const uint64_t xh = (((e & p) + p) ^ p) | e;
            // ph and mh hold the horizontal steps, +1 and -1, from the last column to this one,
            // one bit per row.
            uint64_t ph = q | ~(xh | p);
            uint64_t mh = p & xh;
            // Bit 63 is the step at the word's last row. It must be taken before the shift and
            // becomes the bit shifted into the next word.
            const uint64_t outP = ph >> 63, outN = mh >> 63;
            ph = (ph << 1) | hp;
            mh = (mh << 1) | hn;
            // From the horizontal steps, moved down by one row, come the vertical steps of the new
            // column, which the next column starts from.
            pv[w] = mh | ~(xv | ph);
            mv[w] = ph & xv;
            hp = outP;
            hn = outN;
        }
        if (t >= 1) {
            const uint64_t at = bit(t);
            // From the last column's top cell to this one is a step to the right, counted as +1,
            // and then the vertical step at row t. A top of 4 stays 4 if that step is -1 and
            // becomes 5 if it is 0.
            top += 1 + ((pv[word(t)] & at) ? 1 : 0) - ((mv[word(t)] & at) ? 1 : 0);
        } else {
            // The band still includes row 0, where the distance from an empty text is the number
            // of columns passed.
            top = i;
        }
    }
    // Down the last column from the band's top to row m.
    int d = top;
    // Adds up the vertical steps below the top cell, a word at a time. With m = 70 and a start at
    // row 60 it takes bits 59 to 63 of word 0, then bits 0 to 5 of word 1.
    for (int r = std::max(n - Band, 0) + 1; r <= m;) {
        const size_t w = word(r);
        const int from = (r - 1) % 64, to = std::min(m - static_cast<int>(w) * 64, 64);  // bits [from, to)
        // Shifting a 64-bit value by 64 is undefined in C++, so a full word gets its mask
        // separately.
        uint64_t mask = (to == 64 ? ~uint64_t{0} : (uint64_t{1} << to) - 1) & ~((uint64_t{1} << from) - 1);
        d += std::popcount(pv[w] & mask) - std::popcount(mv[w] & mask);
        r = static_cast<int>(w) * 64 + to + 1;
    }
    return d;
}

// The similarity of each text to Pasted, an error counting as 0. A large buffer is shared out
// among a few threads; the answers are the same as one by one.
std::vector<double> Similarities(const std::vector<std::string>& Texts, const std::string& Pasted,
                                 const std::vector<int>& CutOffs, double Cells) {
    // Starts at 0, so a text that is not worked out counts as no match.
    std::vector<double> result(Texts.size(), 0);
    std::atomic<size_t> next{0};
    auto work = [&] {
        // The shared counter gives each index to one thread only. Each result slot thus has a
        // single writer and needs no lock.
        for (size_t i = next++; i < Texts.size(); i = next++) {
            try {
                // Works only on its arguments. Helpers must not take the monitor's lock: the match
                // that called this holds it while it waits for them.
                result[i] = TCopyApplicationMonitor::LevenshteinDistance(Texts[i], Pasted, CutOffs[i]);
            } catch (...) {
                // An exception that left a thread's function would end the program.
                result[i] = 0;
            }
        }
    };
    // About a millisecond of work or less is not worth a thread.
    constexpr double CellsForAThread = 4e6;
    // The smallest limit wins: 9e6 cells allow three threads if there are as many texts and
    // processors. hardware_concurrency may answer 0 when it does not know, hence the max.
    const size_t wanted = std::min<size_t>({MatchThreads, Texts.size(), static_cast<size_t>(Cells / CellsForAThread) + 1,
                                            std::max(1u, std::thread::hardware_concurrency())});
    std::vector<std::thread> helpers;
    for (size_t k = 1; k < wanted; ++k) {
        try {
            helpers.emplace_back(work);
        } catch (const std::system_error&) {
            break;  // fewer helpers; this thread does the rest
        }
    }
    work();
    // The helpers use this function's local variables by reference, so all must have ended before
    // it returns.
    for (std::thread& helper : helpers) helper.join();
    return result;
}

}  // namespace

// Gives the similarity in percent of the longer text, 0 when either text is empty, or -1 when the
// lengths alone differ by more than CutOff. A negative CutOff asks for the full comparison.
double TCopyApplicationMonitor::LevenshteinDistance(const std::string& String1, const std::string& String2,
                                                    int CutOff) {
    const std::u32string a = ToChars(String1), b = ToChars(String2);
    if (a.empty() || b.empty()) return 0;
    // s becomes the shorter text and l the longer, as BandedDistance requires; for equal lengths
    // the order does not affect the distance.
    const std::u32string& s = a.size() <= b.size() ? (b.size() == a.size() ? b : a) : b;
    const std::u32string& l = a.size() <= b.size() ? (b.size() == a.size() ? a : b) : a;
    const int m = static_cast<int>(s.size()), n = static_cast<int>(l.size());
    if (CutOff < 0) CutOff = n;
    // Each edit changes the length by at most one, so the distance is at least n - m and the table
    // need not be worked.
    if (n - m > CutOff) return -1;
    // A band wider than both texts is the whole table.
    const int d = BandedDistance(s, l, std::min(CutOff, n + m) + 1);
    // "kitten" and "sitting" differ by 3 edits in 7 characters, which gives (1 - 3/7) * 100, about
    // 57.1. Capping d at n keeps the result from going below 0.
    return (1.0 - static_cast<double>(std::min(d, n)) / n) * 100.0;
}

// Looks in turn for an equal text, a text over the length limit, the most similar entry and, last,
// a source outside the buffer. The first that applies decides, and at most one entry is changed or
// added.
void TCopyApplicationMonitor::PasteToCopyPasteClipboard(const std::string& TextToPaste, const std::string& PasteDetails,
                                                        int32_t ItemIEN) {
    std::lock_guard guard(FLock);
    const std::vector<std::string> lines = SplitLines(NormalizeLineBreaks(TextToPaste));
    const std::string t = JoinLines(lines);
    const std::string trimmed = rtl::Trim(t);
    const std::string now = NowText();
    for (size_t i = 0; i < FZELTClipBoard.size(); ++i) {
        TZeltClipboard& entry = FZELTClipBoard[i];
        // The first entry with the same text decides, compared regardless of case; later entries
        // with that text are not looked at.
        if (rtl::AnsiCompareText(rtl::Trim(EntryText(entry)), trimmed) != 0) continue;
        // Text pasted back into the document it was copied from is not recorded, but it still
        // counts as found and ends the search.
        if (entry.CopiedFromIEN != ItemIEN) {
            // An entry holds one pending paste per document; pasting the same text there again
            // only renews its time.
            if (!entry.PendingFor(ItemIEN)) entry.Pastes.push_back({ItemIEN, now});
            else for (TPendingPaste& p : entry.Pastes)
                if (p.PasteToIEN == ItemIEN) p.DateTimeOfPaste = now;
            // 100 tells SaveCopyPasteClipboard to name this entry's own source rather than the one
            // in PercentData.
            entry.PercentMatch = 100;
            if (FLogToFile) {
                LogText("PASTE", "Direct Match Found");
                LogText("PASTE", "Pasted Text IEN(" + std::to_string(ItemIEN) + ")");
                LogText("TEXT", "Pasted Text:\r\n" + t);
                LogText("PASTE", "Matched to Text IEN(" + std::to_string(entry.CopiedFromIEN) + "):");
                LogText("TEXT", "Matched to Text: \r\n" + rtl::Trim(EntryText(entry)));
            }
        }
        return;
    }
    const int tLength = rtl::Utf8Length(t);
    // Adds the pasted text as an entry of its own with a pending paste. Details from the clipboard
    // name the source; without them it gets IEN -1 and the given name. A later paste of the same
    // text then matches this entry directly.
    auto outside = [&](const std::string& OutsideName) {
        TZeltClipboard entry;
        entry.PercentMatch = 100;
        entry.Pastes.push_back({ItemIEN, now});
        entry.DateTimeOfCopy = now;
        entry.SaveToTheBuffer = true;
        entry.CopiedText = lines;
        if (!PasteDetails.empty()) {
            entry.CopiedFromIEN = rtl::StrToIntDef(Piece(PasteDetails, '^', 1), -1);
            entry.CopiedFromPackage = Piece(PasteDetails, '^', 2);
            entry.ApplicationPackage = Piece(PasteDetails, '^', 3);
            entry.ApplicationName = Piece(PasteDetails, '^', 4);
        } else {
            entry.CopiedFromIEN = -1;
            entry.CopiedFromPackage = OutsideName;
            entry.ApplicationPackage = MonitoringPackage;
            entry.ApplicationName = MonitoringApplication;
        }
        AddEntry(std::move(entry));
    };
    // The cost of a comparison grows with both the length and the band, so very long texts skip
    // it. They are recorded without the word count test that shorter unmatched texts must pass.
    if (tLength >= MaxCompareLength) {
        if (FLogToFile) {
            if (!PasteDetails.empty()) LogText("PASTE", "Paste from cross session - Over Limit " + PasteDetails);
            else LogText("PASTE", "Pasted from outside the tracking - Over Limit (" + std::to_string(tLength) + ")");
            LogText("PASTE", "Added to internal clipboard IEN(-1)");
        }
        outside("Paste exceeds maximum compare limit");
        return;
    }
    const size_t count = FZELTClipBoard.size();
    std::vector<std::string> texts(count);
    std::vector<int> cutOffs(count);
    double cells = 0;  // the work, to see whether it is worth more than one thread
    for (size_t i = 0; i < count; ++i) {
        texts[i] = rtl::Trim(EntryText(FZELTClipBoard[i]));
        const int shorter = std::min(rtl::Utf8Length(texts[i]), tLength);
        // The number of edits after which a comparison gives up: with PercentToVerify at 90 and a
        // shorter text of 200 characters it is 180.
        cutOffs[i] = static_cast<int>(std::ceil(PercentToVerify * 0.01 * shorter));
        // Characters of the shorter text times the width of the band, which is one wider than the
        // cut-off on each side: 200 characters with a cut-off of 180 make 200 * 363 = 72600 cells.
        cells += static_cast<double>(shorter) * (2.0 * std::max(cutOffs[i], 0) + 3);
    }
    const std::vector<double> similarity = Similarities(texts, t, cutOffs, cells);
    double best = 0;
    int pos = -1;
    for (size_t i = 0; i < count; ++i) {
        const double s = similarity[i];
        // The similarity must exceed PercentToVerify, not just reach it: with 90, a result of 90.0
        // does not match. On a tie the earlier entry stays, and the -1 of a comparison that was
        // given up cannot win.
        if (s > best && s > PercentToVerify) {
            best = s;
            pos = static_cast<int>(i);
        }
    }
    if (pos >= 0) {
        const TZeltClipboard& match = FZELTClipBoard[static_cast<size_t>(pos)];
        // Text that resembles an entry from the same document is treated like a direct match
        // there: nothing is recorded.
        if (match.CopiedFromIEN == ItemIEN) return;
        if (FLogToFile) {
            LogText("PASTE", "Partial Match: %" + RoundedText(best));
            LogText("PASTE", "Pasted Text IEN(" + std::to_string(ItemIEN) + ")");
            LogText("TEXT", "Pasted Text:\r\n" + t);
            LogText("PASTE", "Matched to Text IEN(" + std::to_string(match.CopiedFromIEN) + ")");
            LogText("TEXT", "Matched to Text: \r\n" + rtl::Trim(EntryText(match)));
            LogText("PASTE", "Added to internal clipboard IEN(-1)");
        }
        // The altered text becomes an entry of its own, so the matched entry keeps its original.
        // Its own source is set to IEN -1, and the matched source goes into PercentData as
        // "IEN;package" for the save to read.
        TZeltClipboard entry;
        entry.CopiedFromIEN = -1;
        entry.CopiedFromPackage = "Outside of current " + MonitoringApplication + " tracking";
        entry.ApplicationPackage = MonitoringPackage;
        entry.ApplicationName = MonitoringApplication;
        entry.PercentMatch = RoundHalfEven(best);
        entry.PercentData = std::to_string(match.CopiedFromIEN) + ";" + match.CopiedFromPackage;
        entry.Pastes.push_back({ItemIEN, now});
        entry.DateTimeOfCopy = now;
        entry.SaveToTheBuffer = true;
        entry.CopiedText = lines;
        entry.HasOriginalText = true;
        // Copied before AddEntry, after which match may refer to memory the buffer has given up.
        entry.OriginalText = match.CopiedText;
        AddEntry(std::move(entry));
        return;
    }
    // Only a text that resembles no entry must have the minimum number of words to be recorded.
    if (WordCount(t) < NumberOfWordsToBegin) return;
    if (FLogToFile) {
        if (!PasteDetails.empty()) LogText("PASTE", "Paste from cross session " + PasteDetails);
        else LogText("PASTE", "Pasted from outside the tracking");
        LogText("PASTE", "Added to internal clipboard IEN(-1)");
    }
    outside("Outside of current " + MonitoringApplication + " tracking");
}

// Works out the percentage again for the texts the host returned after a save. It finds entries by
// SaveItemID, so it must run after SaveCopyPasteClipboard has given the numbers and before
// ClearPastesInto resets them.
void TCopyApplicationMonitor::RecalPercentage(const rtl::TStrings* ReturnedList, rtl::TStrings* SaveList) {
    const int count = std::max(0, rtl::StrToIntDef(ReturnedList->Values("(0,0)"), 0));
    std::lock_guard guard(FLock);
    std::vector<std::string> lines;
    for (int i = 1; i <= count; ++i) {
        const std::string key = "(" + std::to_string(i) + ",";
        const std::string header = ReturnedList->Values(key + "0)");
        // Header piece 1 is the save number, pieces 2 and 3 are handed back as they came, and
        // piece 4 is the number of text lines.
        const int saveId = rtl::StrToIntDef(Piece(header, '^', 1), -1);
        const auto entry = std::find_if(FZELTClipBoard.begin(), FZELTClipBoard.end(),
                                        [saveId](const TZeltClipboard& e) { return e.SaveItemID == saveId; });
        // A record that names no entry has nothing to be compared with.
        if (saveId < 1 || entry == FZELTClipBoard.end()) continue;
        std::string b;
        const int k = rtl::StrToIntDef(Piece(header, '^', 4), 0);
        for (int j = 1; j <= k; ++j) b += ReturnedList->Values(key + std::to_string(j) + ")") + rtl::sLineBreak;
        // Both texts lose their line breaks, so lines broken at different places do not count as
        // edits.
        const std::string a = RemoveChars(EntryText(*entry), "\r\n");
        b = RemoveChars(b, "\r\n");
        lines.push_back(Piece(header, '^', 2) + "^" + Piece(header, '^', 3) + "^" +
                        RoundedText(LevenshteinDistance(a, b, -1)));
    }
    // Counts the records answered, which may be fewer than those received, because records without
    // an entry are skipped.
    SaveList->Add("0=" + std::to_string(lines.size()));
    for (size_t i = 0; i < lines.size(); ++i) SaveList->Add(std::to_string(i + 1) + "=" + lines[i]);
}

// Lists the entries with a pending paste into the sender's document. A sender that is not an edit
// monitor gets an emptied list.
void TCopyApplicationMonitor::SaveCopyPasteClipboard(rtl::TObject* Sender, rtl::TStrings* SaveList) {
    SaveList->Clear();
    auto* monitor = dynamic_cast<TCopyEditMonitor*>(Sender);
    if (!monitor) return;
    // Pending pastes hold 32-bit document numbers, so the target is narrowed in the same way
    // before they are compared.
    const int32_t target = static_cast<int32_t>(monitor->ItemIEN());
    std::lock_guard guard(FLock);
    int n = 0;
    for (TZeltClipboard& entry : FZELTClipBoard) {
        // Cleared first, so an entry left out of this save does not keep the number of an earlier
        // one.
        entry.SaveItemID = -1;
        const auto paste = std::find_if(entry.Pastes.begin(), entry.Pastes.end(),
                                        [target](const TPendingPaste& p) { return p.PasteToIEN == target; });
        if (paste == entry.Pastes.end()) continue;
        entry.SaveItemID = ++n;
        std::string sourceIEN, sourcePackage;
        // At 100 the entry itself names the source. Otherwise the source is the matched entry kept
        // in PercentData, split at the first ';' because the package may hold more of them.
        if (entry.PercentMatch == 100) {
            sourceIEN = std::to_string(entry.CopiedFromIEN);
            sourcePackage = entry.CopiedFromPackage;
        } else {
            sourceIEN = std::to_string(rtl::StrToIntDef(Piece(entry.PercentData, ';', 1), -1));
            const size_t semicolon = entry.PercentData.find(';');
            sourcePackage = semicolon == std::string::npos ? std::string() : entry.PercentData.substr(semicolon + 1);
        }
        const std::string key = std::to_string(n);
        SaveList->Add(key + ",0=" + std::to_string(UserRur) + "^" + paste->DateTimeOfPaste + "^" +
                      std::to_string(monitor->ItemIEN()) + ";" + monitor->RelatedPackage + "^" + sourceIEN + ";" +
                      sourcePackage + "^" + rtl::FloatToStr(entry.PercentMatch) + "^" + entry.ApplicationPackage +
                      "^" + entry.ApplicationName);
        BreakUpLongLines(SaveList, key, entry.CopiedText, BreakUpLimit);
        // The matched original goes one level deeper, under "1,0" for entry 1, so its lines do not
        // mix with the pasted ones under "1".
        if (entry.HasOriginalText) BreakUpLongLines(SaveList, key + ",0", entry.OriginalText, BreakUpLimit);
    }
    SaveList->Add("TotalToSave=" + std::to_string(n));
    if (FLogToFile) LogText("SAVE", "Saved " + std::to_string(n) + " Items");
}

std::string TCopyApplicationMonitor::GetLogFileName() {
    if (!FOurLogFile.empty()) return FOurLogFile;
    const std::string base = rtl::IncludeTrailingPathDelimiter(GetSpecialFolderPath(CSIDL_LOCAL_APPDATA));
    std::string folder = base + rtl::ExtractFileName(rtl::ProgramFileName());
    // If the program's own folder cannot be made, the log goes into the user's local data folder
    // itself.
    if (!rtl::ForceDirectories(folder)) folder = base;
    // The process number gives each running copy of the program its own log. The name is kept, so
    // the whole run writes to one file.
    FOurLogFile = rtl::IncludeTrailingPathDelimiter(folder) + "ZELT_" + std::to_string(rtl::GetCurrentProcessId()) +
                  "_CopyPaste.TXT";
    return FOurLogFile;
}

std::string TCopyApplicationMonitor::LogBlock(const std::string& Time, const std::string& Action,
                                              const std::string& Message) {
    const std::string action = rtl::UpperCase(Action);
    const std::vector<std::string> lines = SplitLines(Message);
    std::string block;
    const std::string first = lines.empty() ? std::string() : lines.front();
    // "12:30:05 [SAVE]" has 15 characters and is filled up to 18, so the dashes stand under one
    // another.
    block += PadRight(Time + " [" + action + "]", PadLen) + " - " + first + rtl::sLineBreak;
    const int rest = static_cast<int>(lines.size()) - 1;
    for (int i = 1; i <= rest; ++i) {
        std::string column;
        if (action == "TEXT") {
            const std::string counter = "[" + std::to_string(i) + " of " + std::to_string(rest) + "]";
            // Centres the counter in the column: "[1 of 3]" has 8 characters, which leaves (18 -
            // 8) / 2 = 5 blanks before it. A counter wider than the column gets none.
            const int blanks = static_cast<int>(RoundHalfEven((PadLen - rtl::Utf8Length(counter)) / 2.0));
            column = std::string(static_cast<size_t>(std::max(blanks, 0)), ' ') + counter;
        } else {
            // Carets under the action and its two brackets show that the line continues the one
            // above.
            column = Time + " " + std::string(action.size() + 2, '^');
        }
        block += PadRight(column, PadLen) + " - " + lines[static_cast<size_t>(i)] + rtl::sLineBreak;
    }
    return block;
}

void TCopyApplicationMonitor::LogText(const std::string& Action, const std::string& Message) {
    if (!FLogToFile) return;
    // Often called with the lock already held, as in Execute, so the lock must be one that the
    // same thread can take again. Holding it also keeps blocks from two threads apart in the file.
    std::lock_guard guard(FLock);
    const std::string block = LogBlock(rtl::FormatDateTime("hh:nn:ss", rtl::Now()), Action, Message);
    rtl::AppendToPrivateFile(GetLogFileName(), Utf16LE(block));
}

// ---- Matching thread

TCopyPasteThread::TCopyPasteThread(const std::string& PasteText, const std::string& PasteDetails, int32_t ItemIEN,
                                   TCopyEditMonitor* EditMonitor, TCopyApplicationMonitor* CopyMonitor)
    : rtl::TThread(true), fItemIEN(ItemIEN), fPasteText(rtl::Trim(PasteText)), fEditMonitor(EditMonitor),
      fCopyMonitor(CopyMonitor), fPasteDetails(PasteDetails) {
    if (fCopyMonitor->LogToFile()) fCopyMonitor->LogText("THREAD", "Thread created");
}

TCopyPasteThread::~TCopyPasteThread() {
    // Finished is set before the thread's last virtual call (DoTerminate): only the join tells
    // that it no longer uses this object. A match reaped once Done is destroyed that early.
    if (Started()) WaitFor();
}

void TCopyPasteThread::Execute() {
    TCopyApplicationMonitor* monitor = fCopyMonitor;
    // Held for the whole match, so matches run one after another. A copy or save that needs the
    // buffer waits until the match is over.
    std::lock_guard guard(monitor->CriticalSection());
    // Declared after the guard and therefore run before the lock is released, also when the match
    // throws. A waiter that wakes up and gets the lock then sees Done already set.
    auto done = rtl::TScopeExit([this, monitor] {
        FDone = true;
        monitor->MatchEnded();
        monitor->ThreadsChanged().notify_all();
    });
    if (monitor->LogToFile()) monitor->LogText("THREAD", "Looking for matches");
    monitor->PasteToCopyPasteClipboard(fPasteText, fPasteDetails, fItemIEN);
}

// ---- Edit monitor

TCopyEditMonitor::TCopyEditMonitor(rtl::TComponent* AOwner) : rtl::TComponent(AOwner) {}

TCopyEditMonitor::~TCopyEditMonitor() {
    // The control is released first, so no message can start another match while the rest is taken
    // down.
    UnhookEditWnd();
    ClearPasteArray();
    WaitForMatches(nullptr);
    // Destroying the thread objects joins them. It is done without the lock, which a thread may
    // still need to finish.
    FCopyPasteThread.clear();
    SetCopyMonitor(nullptr);
    if (FMonitorObject) FMonitorObject->RemoveFreeNotification(this);
}

void TCopyEditMonitor::SetCopyMonitor(TCopyApplicationMonitor* Value) {
    if (FCopyMonitor == Value) return;
    if (FCopyMonitor) {
        // The threads work on the old monitor and its lock guards their state, so they must be
        // finished and removed before the pointer changes.
        WaitForMatches(nullptr);
        ReapThreads();
        FCopyMonitor->RemoveFreeNotification(this);
    }
    FCopyMonitor = Value;
    // Asks for word of the monitor's destruction, on which Notification clears the pointer.
    if (FCopyMonitor) FCopyMonitor->FreeNotification(this);
}

void TCopyEditMonitor::Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) {
    rtl::TComponent::Notification(AComponent, Operation);
    if (Operation != rtl::opRemove) return;
    if (AComponent == FCopyMonitor) {
        // It waited for every match before it went; the ended threads are joined here.
        FCopyPasteThread.clear();
        FCopyMonitor = nullptr;
    }
    if (AComponent == FMonitorObject) {
        FMonitorObject = nullptr;
        // The control is going, so there is nothing left to give its procedure back to; clearing
        // this keeps UnhookEditWnd from trying.
        FOldWndProc = nullptr;
    }
}

void TCopyEditMonitor::SetObjectToMonitor(ui::TCustomEdit* ACopyObject) {
    // Must come before the pointer changes, because the saved procedure belongs to the old
    // control.
    UnhookEditWnd();
    if (FMonitorObject) FMonitorObject->RemoveFreeNotification(this);
    FMonitorObject = ACopyObject;
    if (FMonitorObject) {
        FMonitorObject->FreeNotification(this);
        HookEditWnd();
    }
}

void TCopyEditMonitor::HookEditWnd() {
    // Must not run on a control that is already hooked: it would save this monitor's own handler,
    // and WndProc would then call itself without end.
    FOldWndProc = FMonitorObject->WindowProc;
    FMonitorObject->WindowProc = [this](ui::TMessage& Msg) { WndProc(Msg); };
}

// Can be called repeatedly; once the saved procedure is cleared it has no further effect.
void TCopyEditMonitor::UnhookEditWnd() {
    if (FMonitorObject && FOldWndProc) FMonitorObject->WindowProc = FOldWndProc;
    FOldWndProc = nullptr;
}

void TCopyEditMonitor::WndProc(ui::TMessage& Msg) {
    switch (Msg.Msg) {
        case ui::WM_PASTE:
            // The message does not go on to the control, since PasteToMonitor inserts the text
            // itself. Without text on the clipboard nothing is pasted.
            if (ui::Clipboard()->HasFormat(ui::CF_UNICODETEXT)) PasteToMonitor();
            return;
        case ui::WM_COPY:
        case ui::WM_CUT:
            CopyToMonitor(Msg);
            return;
        default:
            if (FOldWndProc) FOldWndProc(Msg);
    }
}

void TCopyEditMonitor::CopyToMonitor(ui::TMessage& Msg) {
    bool allow = true;
    if (OnCopyToMonitor) OnCopyToMonitor(this, allow);
    if (!allow || !FCopyMonitor) {
        // If the handler refuses or there is no monitor, the control does its own copy or cut,
        // without tracking.
        if (FOldWndProc) FOldWndProc(Msg);
        return;
    }
    // Returning here leaves the clipboard as it was when nothing is selected.
    if (FMonitorObject->SelLength() == 0) return;
    FCopyMonitor->CopyToCopyPasteClipboard(rtl::Trim(FMonitorObject->SelText()), RelatedPackage,
                                          static_cast<int32_t>(fItemIEN));
    // The control does not see the cut, so the selection is removed here. In a read-only control a
    // cut acts as a copy.
    if (Msg.Msg == ui::WM_CUT && !FMonitorObject->ReadOnly()) FMonitorObject->SetSelText("");
}

void TCopyEditMonitor::PasteToMonitor() {
    bool allow = true;
    if (OnPasteToMonitor) OnPasteToMonitor(this, allow);
    ui::TClipboard* clipboard = ui::Clipboard();
    const std::string text = PasteTextFilter ? PasteTextFilter(clipboard->AsText()) : clipboard->AsText();
    if (FMonitorObject->ReadOnly()) return;
    // The text is inserted whether or not the handler allowed tracking; allow only decides about
    // the recording that follows.
    FMonitorObject->SetSelText(text);
    if (!allow || !FCopyMonitor) return;
    if (FCopyMonitor->LogToFile()) FCopyMonitor->LogText("PASTE", "Data pasted to IEN(" + std::to_string(fItemIEN) + ")");
    std::string details;
    if (clipboard->HasFormat(FCopyMonitor->CF_CopyPaste())) {
        details = clipboard->GetFormatData(FCopyMonitor->CF_CopyPaste());
        // The data may be longer than the text stored in it, so it ends at the first zero byte.
        details = details.substr(0, details.find('\0'));
        if (FCopyMonitor->LogToFile()) FCopyMonitor->LogText("PASTE", "Cross session clipboard found");
        // Without usable details the paste is still matched, as one whose source the clipboard
        // does not name.
        if (!ValidPasteDetails(details)) details.clear();
    }
    // The handlers call the host: they run here, on the main thread, before the match starts.
    FCopyMonitor->LoadTheProperties();
    FCopyMonitor->LoadTheBuffer();
    // Ended matches are removed at each paste, so the list does not grow through the session.
    ReapThreads();
    auto thread = std::make_unique<TCopyPasteThread>(text, details, static_cast<int32_t>(fItemIEN), this, FCopyMonitor);
    TCopyPasteThread* started = thread.get();
    {
        // Listed and counted before it starts, so WaitForMatches and the monitor's destructor
        // cannot overlook it. Execute takes the count back when it ends.
        std::lock_guard guard(FCopyMonitor->CriticalSection());
        FCopyPasteThread.push_back(std::move(thread));
        FCopyMonitor->MatchStarted();
    }
    started->Start();
    // The panel's own record of the paste, shown at once as new. It does not depend on what the
    // match finds.
    TPasteText paste;
    paste.DateTimeOfPaste = rtl::FloatToStr(DateTimeToWQDateTime(rtl::Now()));
    paste.New = true;
    paste.PastedText = SplitLines(NormalizeLineBreaks(rtl::Trim(text)));
    PasteText.push_back(std::move(paste));
    if (FCopyMonitor->DisplayPaste) Send(CP_NEWPASTE, true);
    else Send(CP_HIDEPANEL, true);
}

void TCopyEditMonitor::Send(unsigned CPmsg, bool Flag) {
    if (VisualMessage) VisualMessage(this, CPmsg, Flag);
}

void TCopyEditMonitor::SetItemIEN(int64_t NewItemIEN) {
    fItemIEN = NewItemIEN;
    // The flag is true only for a number of 0 or below; the panel ignores this message when the
    // flag is false.
    Send(CP_HIDEPANEL, fItemIEN <= 0);
}

void TCopyEditMonitor::ReapThreads() {
    if (!FCopyMonitor) return;
    // Ended threads are moved out under the lock but joined after it is released, so the short
    // wait for their last steps does not keep the buffer from other threads.
    std::vector<std::unique_ptr<TCopyPasteThread>> ended;
    {
        std::lock_guard guard(FCopyMonitor->CriticalSection());
        for (auto it = FCopyPasteThread.begin(); it != FCopyPasteThread.end();) {
            if ((*it)->Done()) {
                ended.push_back(std::move(*it));
                it = FCopyPasteThread.erase(it);
            } else {
                ++it;
            }
        }
    }
    ended.clear();  // joins them, outside the lock
}

int TCopyEditMonitor::RunningMatches() {
    if (!FCopyMonitor) return 0;
    // Execute holds the same lock throughout, so a call made during a match returns only after
    // that match has ended.
    std::lock_guard guard(FCopyMonitor->CriticalSection());
    return static_cast<int>(std::count_if(FCopyPasteThread.begin(), FCopyPasteThread.end(),
                                          [](const auto& t) { return !t->Done(); }));
}

int TCopyEditMonitor::RunningMatchesFor(int32_t ItemIEN) {
    if (!FCopyMonitor) return 0;
    std::lock_guard guard(FCopyMonitor->CriticalSection());
    return static_cast<int>(std::count_if(FCopyPasteThread.begin(), FCopyPasteThread.end(), [ItemIEN](const auto& t) {
        return !t->Done() && t->TheadOwner() == ItemIEN;
    }));
}

// Waits for the matches into one document, or for all of this monitor's matches when ItemIEN is
// null. The caller must not hold the lock: the wait gives it up only once, and Execute could then
// not get in.
void TCopyEditMonitor::WaitForMatches(const int32_t* ItemIEN) {
    if (!FCopyMonitor) return;
    std::unique_lock lock(FCopyMonitor->CriticalSection());
    auto running = [&] {
        return std::any_of(FCopyPasteThread.begin(), FCopyPasteThread.end(),
                           [&](const auto& t) { return !t->Done() && (!ItemIEN || t->TheadOwner() == *ItemIEN); });
    };
    // Tested again after each wake-up, because the signal comes for every match on the shared
    // monitor and a wait may also end without one.
    while (running()) {
        if (FCopyMonitor->LogToFile()) FCopyMonitor->LogText("SAVE", "Thread still exist, can not save");
        FCopyMonitor->ThreadsChanged().wait(lock);
    }
}

// Saves the pastes into one document. The matches into it must be over first, since only then do
// the entries name their sources.
void TCopyEditMonitor::SaveTheMonitor(int64_t ItemID) {
    if (!FCopyMonitor) return;
    {
        const ui::TCursor old = ui::Screen ? ui::Screen->Cursor() : ui::crDefault;
        if (ui::Screen) ui::Screen->SetCursor(ui::crHourGlass);
        // Puts the old cursor back at the end of this block, even if waiting throws.
        auto restore = rtl::TScopeExit([old] {
            if (ui::Screen) ui::Screen->SetCursor(old);
        });
        const int32_t target = static_cast<int32_t>(ItemID);
        WaitForMatches(&target);
    }
    ReapThreads();
    // SaveCopyPasteClipboard reads the target from ItemIEN, so it must be set before that call.
    SetItemIEN(ItemID);
    if (FCopyMonitor->LogToFile()) FCopyMonitor->LogText("SAVE", "Saving paste data for IEN(" + std::to_string(ItemID) + ")");
    rtl::TStringList save, reply;
    FCopyMonitor->SaveCopyPasteClipboard(this, &save);
    if (OnSaveTheMonitor) OnSaveTheMonitor(this, &save, &reply);
    // Percentages are worked out again only if the host returned records; a single line, or "-1"
    // in the first, ends the save without that.
    if (reply.Count() > 1 && reply[0] != "-1") {
        if (FCopyMonitor->LogToFile())
            FCopyMonitor->LogText("SAVE", "Recalculting percentage for IEN(" + std::to_string(ItemID) + ")");
        save.Clear();
        // Relies on the save numbers, which ClearPastesInto resets, so the order of the two calls
        // matters.
        FCopyMonitor->RecalPercentage(&reply, &save);
        if (RecalculatePercentage) RecalculatePercentage(this, &save);
    }
    // Only the pastes into the saved document were written; the others stay pending.
    FCopyMonitor->ClearPastesInto(static_cast<int32_t>(ItemID));
}

void TCopyEditMonitor::ClearTheMonitor() {
    // The buffer is shared, so this also drops pending pastes that other edit monitors have not
    // saved yet.
    if (FCopyMonitor) FCopyMonitor->ClearCopyPasteClipboard();
}

// Builds PasteText anew from the host's stored pastes and this run's unsaved ones, then tells the
// panel to show or hide itself.
void TCopyEditMonitor::LoadPasteText() {
    ClearPasteArray();
    if (!FCopyMonitor) return;
    FCopyMonitor->LoadTheProperties();
    if (!FCopyMonitor->DisplayPaste) {
        Send(CP_HIDEPANEL, true);
        return;
    }
    if (!dynamic_cast<ui::TCustomRichEdit*>(FMonitorObject)) return;
    rtl::TStringList list;
    if (OnLoadPastedText) OnLoadPastedText(this, &list, true);
    if (list.Count() > 0) {
        // A missing count becomes -1; the loop does not run and no count is logged.
        const int count = rtl::StrToIntDef(list.Values("(0,0)"), -1);
        if (FCopyMonitor->LogToFile() && count >= 0)
            FCopyMonitor->LogText("LOAD", "Found " + std::to_string(count) + " existing paste");
        const std::string document = AsciiLower(NormalizeLineBreaks(FMonitorObject->Text()));
        std::vector<std::pair<int, size_t>> groups;  // group key, element
        for (int i = 1; i <= count; ++i) {
            const std::string key = "(" + std::to_string(i) + ",";
            const std::string header = list.Values(key + "0)");
            std::vector<std::string> lines;
            const int l = rtl::StrToIntDef(Piece(header, '^', 8), 0);
            for (int j = 1; j <= l; ++j) lines.push_back(list.Values(key + std::to_string(j) + ")"));
            // The control's text has CR LF between lines; the search text has CR alone.
            const std::string search = RemoveChars(rtl::Trim(JoinLines(lines)), "\n");
            const std::string haystack = RemoveChars(document, "\n");
            // A paste that has since been changed or deleted in the document is left out, because
            // there is nothing to mark. Only the case of A to Z is ignored.
            if (search.empty() || haystack.find(AsciiLower(search)) == std::string::npos) {
                if (FCopyMonitor->LogToFile()) FCopyMonitor->LogText("LOAD", "Text not found in note [" + header + "]");
                continue;
            }
            // Piece 12 names the group a record belongs to. A record that an earlier one has as
            // its key is joined to it; the first record of a group must therefore come before the
            // others.
            const int groupOf = rtl::StrToIntDef(Piece(header, '^', 12), 0);
            const auto group = std::find_if(groups.begin(), groups.end(), [groupOf](const auto& g) { return g.first == groupOf; });
            if (group != groups.end()) {
                TPasteText& element = PasteText[group->second];
                // The first addition turns the element into a group, so its own lines go in as the
                // first part before the new lines do.
                if (element.GroupText.empty()) element.GroupText.push_back(element.PastedText);
                element.GroupText.push_back(lines);
                element.PastedText.insert(element.PastedText.end(), lines.begin(), lines.end());
                element.Group = true;
                continue;
            }
            TPasteText element;
            element.DateTimeOfPaste = Piece(header, '^', 1);
            element.UserWhoPasted = Piece(header, '^', 2);
            element.CopiedFromLocation = Piece(header, '^', 3);
            element.CopiedFromDocument = Piece(header, '^', 4);
            element.CopiedFromAuthor = Piece(header, '^', 5);
            element.CopiedFromPatient = Piece(header, '^', 6);
            element.PastedPercentage = Piece(header, '^', 7);
            element.CopiedFromApplication = Piece(header, '^', 9);
            element.DateTimeOfOriginalDoc = Piece(header, '^', 10);
            element.PastedText = lines;
            PasteText.push_back(std::move(element));
            // The key is piece 12 or, without one, the record's own piece 11: a record with 50 in
            // piece 11 is joined by a later one with 50 in piece 12.
            int groupKey = rtl::StrToIntDef(Piece(header, '^', 12), -1);
            if (groupKey == -1) groupKey = rtl::StrToIntDef(Piece(header, '^', 11), 0);
            // Keeps the index rather than a pointer, since PasteText moves as it grows.
            groups.emplace_back(groupKey, PasteText.size() - 1);
            if (FCopyMonitor->LogToFile()) FCopyMonitor->LogText("LOAD", "Text found in note [" + header + "]");
        }
        // This run's pastes into this document, not saved yet.
        for (const TZeltClipboard& entry : FCopyMonitor->Buffer()) {
            // Buffer returned a copy, so this loop needs no lock while matches go on.
            if (!entry.PendingFor(static_cast<int32_t>(fItemIEN))) continue;
            TPasteText element;
            element.DateTimeOfPaste = rtl::FloatToStr(DateTimeToWQDateTime(rtl::Now()));
            element.New = true;
            element.PastedText = entry.CopiedText;
            PasteText.push_back(std::move(element));
        }
        if (!PasteText.empty() && ScreenReaderSystemActive()) GetScreenReader()->Speak("Pasted data exist");
    }
    // With no pastes the flag is false, which hides the panel.
    Send(CP_SHOWPANEL, !PasteText.empty());
}

}  // namespace zelt

namespace zelt {

// ---- Details panel

namespace {

const std::string CaptionOpen = "\xC3\x9A";       // the panel can collapse
const std::string CaptionCollapsed = "\xC3\x99";  // the panel can open again

// The collapse button's caption is the panel's state, in the character codes of a symbol font
// that showed them as arrowheads: it draws that arrowhead (down while open, up while collapsed)
// instead of the letter.
class TCollapseBtn : public ui::TBitBtn {
public:
    using ui::TBitBtn::TBitBtn;

protected:
    void UpdateViewText() override {
        const bool up = Caption() == CaptionCollapsed;
        // A white margin keeps the see-through corner off the arrowhead.
        constexpr int Width = 9, Rows = 4;
        ui::TBitmap glyph;
        glyph.SetSize(Width, Rows + 2);
        for (int row = 0; row < Rows; ++row) {
            // Row 0 is the widest: 7 pixels, then 5, 3 and 1. Pointing down it lies at y = 1;
            // pointing up the order is reversed and it lies at y = 4.
            const int y = 1 + (up ? Rows - 1 - row : row);
            for (int x = 1 + row; x < Width - 1 - row; ++x) glyph.SetPixel(x, y, ui::clBlack);
        }
        SetGlyph(&glyph);
    }
};

// The selector's click opens the chosen paste; the button's click collapses or expands.
std::string PasteDate(const std::string& DateTime) {
    double value = 0;
    // An empty date also raises the error, so lbSelectorClick asks whether a date is there before
    // it formats one.
    if (!rtl::TryStrToFloat(DateTime, value)) throw rtl::EConvertError("'" + DateTime + "' is not a valid floating point value");
    return FormatWQDateTime("mmm dd,yyyy hh:nn", value);
}

}  // namespace

TCopyPasteDetails::TCopyPasteDetails(rtl::TComponent* AOwner) : ui::TPanel(AOwner) {
    SetCaption("");
    SetHeight(100);
    SetBevelInner(ui::bvRaised);
    SetTabStop(false);
    FTopPanel = rtl::Create<ui::TPanel>(this);
    FTopPanel->SetName("PasteInfoTopPanel");
    FTopPanel->SetParent(this);
    FTopPanel->SetBevelOuter(ui::bvNone);
    FTopPanel->SetCaption("");
    FTopPanel->SetHeight(20);
    FTopPanel->SetAlign(ui::alTop);
    FCollapseBtn = rtl::Create<TCollapseBtn>(this);
    FCollapseBtn->SetName("PasteInfoCollapseBtn");
    FCollapseBtn->SetParent(FTopPanel);
    FCollapseBtn->SetAlign(ui::alRight);
    FCollapseBtn->SetWidth(17);
    FCollapseBtn->SetCaption(CaptionOpen);
    FCollapseBtn->SetTabStop(false);
    FCollapseBtn->OnClick = [this](rtl::TObject* Sender) { CloseInfoPanel(Sender); };
    FInfoLabel = rtl::Create<ui::TLabel>(this);
    FInfoLabel->SetName("PasteInfoLabel");
    FInfoLabel->SetParent(FTopPanel);
    FInfoLabel->SetAlign(ui::alClient);
    FInfoLabel->SetCaption("Pasted Data");
    FInfoLabel->Font()->SetStyle(ui::fsBold);
    // The header and 10 more pixels: this height is also the collapsed state, which
    // InfoPanelResize recognises by comparing with it.
    Constraints()->SetMinHeight(FTopPanel->Height() + 10);
    FInfoSelector = rtl::Create<ui::TListBox>(this);
    FInfoSelector->SetName("PasteInfo");
    FInfoSelector->SetParent(this);
    FInfoSelector->SetAlign(ui::alLeft);
    FInfoSelector->SetWidth(117);
    FInfoSelector->SetTabStop(true);
    FInfoSelector->SetAlignWithMargins(true);
    FInfoSelector->OnClick = [this](rtl::TObject* Sender) { lbSelectorClick(Sender); };
    FInfoMessage = rtl::Create<ui::TRichEdit>(this);
    FInfoMessage->SetName("PasteInfoMessage");
    FInfoMessage->SetParent(this);
    FInfoMessage->SetAlign(ui::alClient);
    FInfoMessage->SetAlignWithMargins(true);
    FInfoMessage->SetReadOnly(true);
    FInfoMessage->SetScrollBars(ui::ssBoth);
    FInfoMessage->SetTabStop(true);
    FInfoMessage->SetWordWrap(false);
    FInfoMessage->SetWantReturns(false);
    FInfoMessage->SetText("<-- Please select the desired paste date");
    fEditMonitor = rtl::Create<TCopyEditMonitor>(this);
    fEditMonitor->SetName("EditorMonitor");
    // Connects the two: a paste or load in the edit monitor reaches the panel only through this
    // handler.
    fEditMonitor->VisualMessage = [this](rtl::TObject* Sender, unsigned Msg, bool Flag) {
        VisualMesageCenter(Sender, Msg, Flag);
    };
}

int TCopyPasteDetails::MinimumHeight() const { return Constraints()->MinHeight(); }

// Null when nothing is watched or the control is not a rich edit; marks need a rich edit, so
// callers then do nothing.
ui::TCustomRichEdit* TCopyPasteDetails::Watched() const {
    return dynamic_cast<ui::TCustomRichEdit*>(fEditMonitor->MonitorObject());
}

void TCopyPasteDetails::VisualMesageCenter(rtl::TObject*, unsigned CPmsg, bool Flag) {
    try {
        switch (CPmsg) {
            case CP_SHOWPANEL: ShowInfoPanel(Flag); break;
            case CP_NEWPASTE:
                ShowInfoPanel(Flag);
                // Set before CloseInfoPanel, which opens the panel to this height, so a new paste
                // gets at least 100 pixels.
                FLastInfoboxHeight = std::max(FLastInfoboxHeight, 100);
                if (FInfoboxCollapsed) CloseInfoPanel(this);
                else {
                    // Keeps Resize from treating this change of height as one made by the user.
                    FSuspendResize = true;
                    auto restore = rtl::TScopeExit([this] { FSuspendResize = false; });
                    SetHeight(FLastInfoboxHeight);
                }
                if (FInfoSelector->Items()->Count() > 0) {
                    // The newest paste is listed first, but after "All Entries" when there is more
                    // than one; then row 1 is chosen.
                    FInfoSelector->SetItemIndex(0);
                    if (rtl::UpperCase((*FInfoSelector->Items())[0]) == "ALL ENTRIES" && FInfoSelector->Items()->Count() > 1)
                        FInfoSelector->SetItemIndex(1);
                }
                lbSelectorClick(this);
                if (FInfoSelector->CanFocus()) FInfoSelector->SetFocus();
                break;
            case CP_HIDEPANEL:
                // With the flag false the message has no effect; it does not show the panel.
                if (Flag) ShowInfoPanel(false);
                break;
            default: break;
        }
    } catch (const rtl::Exception& e) {
        // Adds the class name to the message; exceptions of other types pass through unchanged.
        throw rtl::Exception(std::string("Exception class name = ") + typeid(e).name() + "\rException message = " + e.what());
    }
}

void TCopyPasteDetails::ShowInfoPanel(bool Toggle) {
    if (Toggle) {
        SetVisible(true);
        ReloadInfoPanel();
        if (OnShow) OnShow(this);
    } else {
        SetVisible(false);
        if (OnHide) OnHide(this);
    }
    if (Parent()) Parent()->Invalidate();
}

void TCopyPasteDetails::ReloadInfoPanel() {
    FInfoMessage->SetText("<-- Please select the desired paste date");
    if (ui::TCustomEdit* watched = fEditMonitor->MonitorObject()) {
        // Puts the list and the details right after the watched control in the tab order.
        FInfoSelector->SetTabOrder(watched->TabOrder() + 1);
        FInfoMessage->SetTabOrder(watched->TabOrder() + 2);
    }
    FInfoSelector->Items()->Clear();
    std::vector<TPasteText>& pastes = fEditMonitor->PasteText;
    if (pastes.size() > 1) FInfoSelector->Items()->Add("All Entries");
    // Runs from the last paste to the first, so new ones come on top. With three pastes, row 0 is
    // "All Entries" and pastes 2, 1 and 0 take rows 1, 2 and 3.
    for (size_t i = pastes.size(); i-- > 0;) {
        TPasteText& paste = pastes[i];
        // The row is kept in the paste, since lbSelectorClick finds the paste by it. The rows are
        // right only until PasteText changes, so the list must be rebuilt after that.
        paste.InfoPanelIndex = FInfoSelector->Items()->Add(paste.New ? std::string("new") : PasteDate(paste.DateTimeOfPaste));
    }
}

void TCopyPasteDetails::Heading(const std::string& Text) {
    // Moves to the end of the text, because SetSelText inserts at the selection.
    FInfoMessage->SetSelStart(rtl::Utf8Length(FInfoMessage->Text()));
    const int size = FInfoMessage->SelAttributes()->Size();
    FInfoMessage->SelAttributes()->SetStyle(ui::fsBold | ui::fsUnderline);
    FInfoMessage->SelAttributes()->SetSize(FInfoMessage->Font()->Size() + 2);
    FInfoMessage->SetSelText(Text + "\r\n");
    FInfoMessage->SelAttributes()->SetStyle(0);
    // Puts back the size read before the heading, so the text added next is not enlarged.
    FInfoMessage->SelAttributes()->SetSize(size);
}

void TCopyPasteDetails::Item(const std::string& Label, const std::string& Value) {
    FInfoMessage->SetSelStart(rtl::Utf8Length(FInfoMessage->Text()));
    FInfoMessage->SelAttributes()->SetStyle(ui::fsBold);
    FInfoMessage->SetSelText(Label);
    FInfoMessage->SelAttributes()->SetStyle(0);
    FInfoMessage->SetSelText(Value + "\r\n");
}

void TCopyPasteDetails::Plain(const std::string& Text) {
    FInfoMessage->SetSelStart(rtl::Utf8Length(FInfoMessage->Text()));
    FInfoMessage->SelAttributes()->SetStyle(0);
    FInfoMessage->SetSelText(Text + "\r\n");
}

void TCopyPasteDetails::lbSelectorClick(rtl::TObject*) {
    const int index = FInfoSelector->ItemIndex();
    if (index < 0) return;
    FInfoMessage->Clear();
    TCopyApplicationMonitor* app = fEditMonitor->CopyMonitor();
    // Without an application monitor the panel uses a fixed colour and style 0, with highlighting
    // on.
    const ui::TColor color = app ? app->HighlightColor : ui::TColor(0x00FFFF);
    const unsigned style = app ? app->MatchStyle : 0;
    const bool highlight = app ? app->MatchHighlight : true;
    std::vector<TPasteText>& pastes = fEditMonitor->PasteText;
    if (rtl::UpperCase((*FInfoSelector->Items())[index]) == "ALL ENTRIES") {
        Heading("Paste Details");
        Plain("Details are provided for individual entries.");
        // Earlier marks are not cleared for any of these, so the marks of all pastes stand
        // together.
        for (const TPasteText& paste : pastes) {
            if (paste.Group)
                for (size_t g = paste.GroupText.size(); g-- > 0;) HighLightInfoPanel(color, style, false, JoinLines(paste.GroupText[g]), highlight);
            else
                HighLightInfoPanel(color, style, false, JoinLines(paste.PastedText), highlight);
        }
        FInfoMessage->SetSelStart(0);
        return;
    }
    const auto it = std::find_if(pastes.begin(), pastes.end(), [index](const TPasteText& p) { return p.InfoPanelIndex == index; });
    if (it == pastes.end()) return;
    const TPasteText& paste = *it;
    Heading("Source (from)");
    if (paste.New) {
        // Counts the line breaks as well. With a limit of 5000, a new paste of 5001 characters
        // gets the notice; a limit of -1 means there is none.
        const int length = rtl::Utf8Length(JoinLines(paste.PastedText));
        if (app && app->BackGroundLimit != -1 && app->BackGroundLimit < length)
            Plain("Paste exceeds GUI highlight limit and will only be tracked in the report");
        else
            Plain("More details will be provided once saved");
    }
    if (!paste.DateTimeOfOriginalDoc.empty()) Item("Document created on: ", PasteDate(paste.DateTimeOfOriginalDoc));
    auto lastPiece = [](const std::string& S) {
        const size_t at = S.rfind(';');
        return at == std::string::npos ? S : S.substr(at + 1);
    };
    int locationId = 0;
    // "17;NOTES" has a document number and shows "ID: 17" and "From: NOTES". In "-1;Report;X"
    // piece 1 is no document, so the last piece is shown as the patient.
    const bool locationIsId = rtl::TryStrToInt(Piece(paste.CopiedFromLocation, ';', 1), locationId) && locationId != -1;
    if (!paste.CopiedFromLocation.empty() && !locationIsId) Item("Patient: ", lastPiece(paste.CopiedFromLocation));
    else if (!paste.CopiedFromPatient.empty()) Item("Patient: ", Piece(paste.CopiedFromPatient, ';', 2));
    if (!paste.CopiedFromDocument.empty()) Item("Title: ", paste.CopiedFromDocument);
    if (!Piece(paste.CopiedFromAuthor, ';', 2).empty()) Item("Author: ", Piece(paste.CopiedFromAuthor, ';', 2));
    if (!paste.CopiedFromLocation.empty()) {
        if (locationIsId) Item("ID: ", Piece(paste.CopiedFromLocation, ';', 1));
        if (!Piece(paste.CopiedFromLocation, ';', 2).empty()) Item("From: ", Piece(paste.CopiedFromLocation, ';', 2));
    }
    if (!paste.CopiedFromApplication.empty()) Item("Application: ", paste.CopiedFromApplication);
    Plain("");
    Heading("Pasted Info");
    if (!paste.DateTimeOfPaste.empty()) Item("Date: ", PasteDate(paste.DateTimeOfPaste));
    if (!Piece(paste.UserWhoPasted, ';', 2).empty()) Item("User: ", Piece(paste.UserWhoPasted, ';', 2));
    if (!paste.PastedPercentage.empty()) Item("Percentage: ", paste.PastedPercentage);
    Item("Pasted Text: ", "");
    for (const std::string& line : paste.PastedText) Plain(line);
    if (paste.Group) {
        // Parts are marked from last to first, and only the first call clears the old marks. The
        // view thus ends on the earliest part that is found in the control.
        for (size_t g = paste.GroupText.size(); g-- > 0;)
            HighLightInfoPanel(color, style, g + 1 == paste.GroupText.size(), JoinLines(paste.GroupText[g]), highlight);
    } else {
        HighLightInfoPanel(color, style, true, JoinLines(paste.PastedText), highlight);
    }
    FInfoMessage->SetSelStart(0);
}

void TCopyPasteDetails::CentreLine(ui::TCustomRichEdit* Edit, int Position) {
    const int line = Edit->LineFromChar(Position);
    const int fontHeight = std::max(1, std::abs(Edit->Font()->Height()));
    // An estimate from the font's height, without the space between lines. It serves only to place
    // the line near the middle.
    const int visible = static_cast<int>(RoundHalfEven(static_cast<double>(Edit->ClientHeight()) / fontHeight));
    int wanted = line;
    if (visible > 1) wanted = std::max(0, line - static_cast<int>(RoundHalfEven(visible / 2.0)) + 1);
    const int first = Edit->FirstVisibleLine();
    // LineScroll moves by a number of lines, not to one, so the present first line is taken off.
    if (first != wanted) Edit->LineScroll(wanted - first);
}

// Marks every occurrence of PasteText in the watched control and scrolls to each, so the last one
// found stays in view.
void TCopyPasteDetails::HighLightInfoPanel(ui::TColor Color, unsigned Style, bool ClearPrevHighLight,
                                           const std::string& PasteText, bool ShowHighlight) {
    ui::TCustomRichEdit* edit = Watched();
    if (!edit) return;
    if (ClearPrevHighLight) pnlMessageExit(this);
    const std::string search = AsciiLower(RemoveChars(rtl::Trim(NormalizeLineBreaks(PasteText)), "\n"));
    // An empty text would be found at every position.
    if (search.empty()) return;
    // The control's text without its LFs, with each character's position in the control.
    const std::vector<std::string> chars = rtl::Utf8Chars(edit->Text());
    std::string haystack;
    std::vector<int> positionOf;  // by byte of haystack
    for (int i = 0; i < static_cast<int>(chars.size()); ++i) {
        // LFs are left out of the search text but still counted in i. For "ab", CR, LF, "cd" the
        // positions are 0, 1, 2, 4, 5, so "cd", found at byte 3, starts at position 4 in the
        // control.
        if (chars[static_cast<size_t>(i)] == "\n") continue;
        // One element per byte, so the byte offset that find returns can be used as an index even
        // after multi-byte characters.
        for (size_t b = 0; b < chars[static_cast<size_t>(i)].size(); ++b) positionOf.push_back(i);
        haystack += chars[static_cast<size_t>(i)];
    }
    haystack = AsciiLower(haystack);
    size_t from = 0;
    while ((from = haystack.find(search, from)) != std::string::npos) {
        const int start = positionOf[from];
        const size_t endByte = from + search.size() - 1;
        // One past the position of the last character, so the length also takes in the LFs that
        // were skipped within the text.
        const int end = positionOf[endByte] + 1;
        // After the loop this is the last occurrence, where pnlMessageExit puts the caret.
        FPasteCurPos = start;
        edit->AddMark(start, end - start, Style, Color, ShowHighlight);
        CentreLine(edit, start);
        // Goes on one whole character after the start of this match, so overlapping occurrences
        // are marked too.
        from += std::max<size_t>(1, chars[static_cast<size_t>(start)].size());
    }
}

void TCopyPasteDetails::pnlMessageExit(rtl::TObject*) {
    ui::TCustomRichEdit* edit = Watched();
    if (!edit) return;
    edit->ClearMarks();
    // The caret is moved only in a control the user can edit; otherwise it stays where it was.
    if (!edit->ReadOnly() && edit->Enabled()) edit->SetSelStart(FPasteCurPos);
}

void TCopyPasteDetails::DoExit() {
    ui::TPanel::DoExit();
    // The marks last only while the panel has the focus.
    pnlMessageExit(this);
}

// Toggles between the two states, in spite of its name, and expects FInfoboxCollapsed to tell the
// present one.
void TCopyPasteDetails::CloseInfoPanel(rtl::TObject*) {
    // Without this, SetHeight would reach InfoPanelResize, which sets FInfoboxCollapsed itself,
    // and the last line would turn it back again.
    FSuspendResize = true;
    auto restore = rtl::TScopeExit([this] { FSuspendResize = false; });
    if (FInfoboxCollapsed) {
        SetHeight(FLastInfoboxHeight > 0 ? FLastInfoboxHeight : 100);
        FCollapseBtn->SetCaption(CaptionOpen);
    } else {
        // Taken before the panel shrinks, so the next click can restore the height.
        FLastInfoboxHeight = Height();
        FCollapseBtn->SetCaption(CaptionCollapsed);
        SetHeight(MinimumHeight());
    }
    FInfoboxCollapsed = !FInfoboxCollapsed;
}

void TCopyPasteDetails::Resize() {
    ui::TPanel::Resize();
    // The button is tested because the constructor sets the height before it creates the button.
    if (!FSuspendResize && FCollapseBtn) InfoPanelResize(this);
}

// Brings the caption and the state in line with a height changed from outside, for example by
// dragging a splitter.
void TCopyPasteDetails::InfoPanelResize(rtl::TObject*) {
    if (Height() > MinimumHeight()) {
        FCollapseBtn->SetCaption(CaptionOpen);
        FInfoboxCollapsed = false;
    } else if (Height() == MinimumHeight()) {
        FCollapseBtn->SetCaption(CaptionCollapsed);
        FInfoboxCollapsed = true;
    }
    // The collapsed height is not remembered, so opening again gives the last larger one.
    if (Height() != MinimumHeight()) FLastInfoboxHeight = Height();
}

}  // namespace zelt
