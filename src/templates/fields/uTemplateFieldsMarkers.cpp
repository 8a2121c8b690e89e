// Field markers in text: control IDs, embedded markers, the fields a text names and their errors,
// wrapping that keeps a marker whole, and the screen-reader codes.
#include <algorithm>
#include <cstdio>

#include "foundation/QBFn.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "templates/fields/uTemplateFields.h"

namespace zelt {

namespace {
// Runs on across texts and lists, so markers numbered in separate calls get different IDs until
// ResetInternalFieldIDCount starts again.
int uInternalFieldIDCount = 0;
constexpr size_t BeginLen = 5;  // "{FLD:"
constexpr int WrapWidth = 80;
}  // namespace

int InternalFieldIDCount() { return uInternalFieldIDCount; }
void ResetInternalFieldIDCount() { uInternalFieldIDCount = 0; }

// Counts up before formatting, so the first ID after a reset ends in 00001. The zero padding keeps
// every ID the same width, which AssignFieldIDs relies on when it steps over the ID by FieldIDLen.
std::string GetNewFieldID() {
    ++uInternalFieldIDCount;
    char digits[16];
    std::snprintf(digits, sizeof digits, "%05d", uInternalFieldIDCount % 100000);
    return std::string(1, FieldIDDelim) + digits;
}

// With the count at 0, "{FLD:AGE}" becomes "{FLD:`00001AGE}". A marker that already has the
// delimiter behind its opening keeps its ID, so a second run over the same text changes nothing.
void AssignFieldIDs(std::string& Txt) {
    size_t at = Txt.find(TemplateFieldBeginSignature);
    while (at != std::string::npos) {
        size_t next = at + BeginLen;
        // At least two characters must follow the opening, so a "{FLD:}" that ends the text gets
        // no ID.
        if (Txt.size() >= next + 2 && Txt[next] != FieldIDDelim) {
            Txt.insert(next, GetNewFieldID());
            next += FieldIDLen;
        }
        // Going on behind the inserted ID, or behind the opening, makes sure the same marker is
        // not found again.
        at = Txt.find(TemplateFieldBeginSignature, next);
    }
}

// Each line is changed in a copy and written back, with the numbering running on from line to
// line. A null list is left at that.
void AssignFieldIDs(rtl::TStrings* SL) {
    if (!SL) return;
    for (int i = 0; i < SL->Count(); ++i) {
        std::string line = (*SL)[i];
        AssignFieldIDs(line);
        SL->SetStrings(i, line);
    }
}

bool HasTemplateField(const std::string& Text) { return Text.find(TemplateFieldBeginSignature) != std::string::npos; }

// Cuts from each opening through the first closing sign after it, so "a {FLD:X} b" keeps both
// blanks around the gap. An opening without a closing sign ends the work and stays in the result.
std::string StripEmbedded(const std::string& iItems) {
    std::string result = iItems;
    size_t at = result.find(TemplateFieldBeginSignature);
    while (at != std::string::npos) {
        const size_t close = result.find(TemplateFieldEndSignature, at);
        if (close == std::string::npos) break;
        result.erase(at, close - at + 1);
        // The erase moved the rest of the text to this position, so the search goes on from here
        // and not behind it.
        at = result.find(TemplateFieldBeginSignature, at);
    }
    return result;
}

// Without ListErrors the list receives each field name once, ignoring case. With it the list
// receives a finished report, or stays empty when nothing is wrong. The list is not cleared here,
// so a caller asking for errors must pass an empty one: entries already in it would appear under
// the "not found" heading.
void ListTemplateFields(const std::string& AText, rtl::TStrings* AList, bool ListErrors) {
    if (AText.empty() || !AList) return;
    rtl::TStringList lines;
    lines.SetText(AText);
    rtl::TStringList inactive;
    int noBrace = 0;
    auto addOnce = [AList](const std::string& Entry) {
        for (int i = 0; i < AList->Count(); ++i)
            if (rtl::SameText((*AList)[i], Entry)) return;
        AList->Add(Entry);
    };
    // Lines are searched one at a time, so a marker whose closing sign stands on a later line
    // counts as unmatched.
    for (int i = 0; i < lines.Count(); ++i) {
        std::string line = lines[i];
        size_t at = line.find(TemplateFieldBeginSignature);
        while (at != std::string::npos) {
            const size_t close = line.find(TemplateFieldEndSignature, at + BeginLen);
            std::string name;
            if (close == std::string::npos) {
                // Removing just the opening leaves the rest of the line to be searched: "{FLD:A
                // {FLD:B" counts two unmatched markers.
                line.erase(at, BeginLen);
                ++noBrace;
            } else {
                // In "{FLD:AGE}" the closing sign is at 8, so the name is the 3 characters from 5.
                // A control ID is not cut off here and would be part of the name.
                name = line.substr(at + BeginLen, close - at - BeginLen);
                line.erase(at, close - at + 1);
            }
            if (!name.empty()) {
                if (!ListErrors) {
                    addOnce(name);
                } else {
                    TTemplateField* fld = GetTemplateField(name, false);
                    // Inactive fields are collected apart, so that AList holds just the unknown
                    // names when their heading is inserted on top.
                    if (fld && fld->Inactive())
                        inactive.Add("  \"" + name + "\"");
                    else if (!fld)
                        addOnce("  \"" + name + "\"");
                }
            }
            at = line.find(TemplateFieldBeginSignature, at);
        }
    }
    if (!ListErrors) return;
    if (AList->Count() > 0) AList->Insert(0, "The following template fields were not found:");
    if (noBrace > 0) {
        if (AList->Count() > 0) AList->Add("");
        if (noBrace == 1)
            AList->Add("A template field marker \"{FLD:\" was found without a matching \"}\"");
        else
            AList->Add(std::to_string(noBrace) + " template field markers \"{FLD:\" were found without matching \"}\"");
    }
    if (inactive.Count() > 0) {
        if (AList->Count() > 0) AList->Add("");
        AList->Add("The following inactive template fields were found:");
        AList->AddStrings(&inactive);
    }
    // The general heading has to come last, because the sections above use the list's count to
    // tell whether a blank line or heading is due.
    if (AList->Count() > 0) {
        AList->Insert(0, "Text contains template field errors:");
        AList->Insert(1, "");
    }
}

// Returns true when the text has no field errors or the user chooses Ignore. The Msg "OK" turns
// the question into a plain notice and the answer is false; other text names the action that Abort
// would stop.
bool BoilerplateTemplateFieldsOK(const std::string& AText, const std::string& Msg) {
    rtl::TStringList errors;
    ListTemplateFields(AText, &errors, true);
    if (errors.Count() == 0) return true;
    if (Msg == "OK") {
        ui::MessageDlg(errors.Text(), ui::mtError, ui::mbOK, 0);
        return false;
    }
    errors.Add("");
    errors.Add("Do you want to Abort " + (Msg.empty() ? std::string("text insertion") : Msg) +
               ", or Ignore the error and continue?");
    return ui::MessageDlg(errors.Text(), ui::mtError, ui::mbAbort | ui::mbIgnore, 0) == ui::mrIgnore;
}

namespace {

// A greedy wrap at blanks; a word longer than the width stays whole.
std::string WrapLine(const std::string& Line) {
    // Works on whole UTF-8 characters, not bytes, so the width counts characters and a cut cannot
    // split one.
    const std::vector<std::string> chars = rtl::Utf8Chars(Line);
    if (static_cast<int>(chars.size()) <= WrapWidth) return Line;
    std::string result;
    size_t start = 0;
    while (chars.size() - start > static_cast<size_t>(WrapWidth)) {
        // the last blank that leaves at most the width before it
        size_t cut = std::string::npos;
        // More than 80 characters remain here, so index start + 80 exists, and a blank there gives
        // a full line of 80. The blank at start itself is not tried, as it would produce an empty
        // line.
        for (size_t k = start + WrapWidth; k > start; --k)
            if (chars[k] == " ") {
                cut = k;
                break;
            }
        if (cut == std::string::npos) {
            // No blank within the width: the line runs on to the first blank behind the long word,
            // or to the end of the text if there is none.
            for (size_t k = start + WrapWidth + 1; k < chars.size(); ++k)
                if (chars[k] == " ") {
                    cut = k;
                    break;
                }
            if (cut == std::string::npos) break;
        }
        for (size_t k = start; k < cut; ++k) result += chars[k];
        result += "\r\n";
        // The line break replaces the blank at the cut; further blanks next to it are kept.
        start = cut + 1;
    }
    for (size_t k = start; k < chars.size(); ++k) result += chars[k];
    return result;
}

}  // namespace

// A text of at most 80 characters in all comes back untouched, with its own line breaks. A longer
// one is rebuilt with "\r\n" between the lines and none after the last.
void WordWrapText(std::string& Txt) {
    if (rtl::Utf8Length(Txt) <= WrapWidth) return;
    rtl::TStringList lines;
    lines.SetText(Txt);
    std::string result;
    for (int i = 0; i < lines.Count(); ++i) {
        std::string line = lines[i];
        // blanks inside a marker become code 1 so the wrap passes over them
        size_t at = line.find(TemplateFieldBeginSignature);
        while (at != std::string::npos) {
            const size_t close = line.find(TemplateFieldEndSignature, at);
            if (close == std::string::npos) break;
            const size_t inner = line.find(TemplateFieldBeginSignature, at + BeginLen);
            // Another marker opens before this one closes, so the inner one is protected instead;
            // blanks between the two openings can still take a break.
            if (inner != std::string::npos && inner < close) {
                at = inner;
                continue;
            }
            // One character replaces one, so the position in close stays right for the next
            // search.
            std::replace(line.begin() + static_cast<long>(at), line.begin() + static_cast<long>(close), ' ', '\x01');
            at = line.find(TemplateFieldBeginSignature, close + 1);
        }
        std::string wrapped = WrapLine(line);
        std::replace(wrapped.begin(), wrapped.end(), '\x01', ' ');
        result += (i ? "\r\n" : "") + wrapped;
    }
    Txt = result;
}

// Searching again from the place of the erase also finds codes that follow each other directly.
// Each length in ScreenReaderCodeLens has to match the code at the same index.
void StripScreenReaderCodes(std::string& Text) {
    for (int code = 0; code < 3; ++code) {
        size_t at = Text.find(ScreenReaderCodes[code]);
        while (at != std::string::npos) {
            Text.erase(at, static_cast<size_t>(ScreenReaderCodeLens[code]));
            at = Text.find(ScreenReaderCodes[code], at);
        }
    }
}

void StripScreenReaderCodes(rtl::TStrings* SL) {
    if (!SL) return;
    for (int i = 0; i < SL->Count(); ++i) {
        std::string line = (*SL)[i];
        StripScreenReaderCodes(line);
        SL->SetStrings(i, line);
    }
}

}  // namespace zelt
