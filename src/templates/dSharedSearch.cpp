// The shared module's object check of boilerplate and the search of the document editors.
#include <algorithm>

#include "broker/QBNet.h"
#include "controls/QBCtrls.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"
#include "templates/dShared.h"
#include "templates/fields/uTemplateFields.h"
#include "templates/rTemplates.h"

namespace zelt {

namespace {

// Written in front of an object's name in ObjList, and alone as the closing line. One object X
// gives the three lines "^@@^X", "|X|" and "^@@^".
constexpr const char* ObjListMark = "^@@^";

// Focus moves only into a window on the screen.
void FocusShown(ui::TWinControl* Control) {
    // A null Control leaves form null, and the next line then does nothing.
    ui::TCustomForm* form = Control ? ui::GetParentForm(Control) : nullptr;
    if (form && form->Visible() && Control->CanFocus()) Control->SetFocus();
}

}  // namespace

// Fills the cached object list once and refetches it only when FRefreshObject is set. Each server
// line gets the MixedCase form of its second piece in front, which becomes the sort key, so every
// server piece moves up by one: "7^ABC" is stored as the mixed-case name, then "7", then "ABC" as
// piece 3.
void TdmodShared::LoadDNXObjects() {
    if (FDNXObjects && !FRefreshObject) return;
    if (!FDNXObjects) FDNXObjects = std::make_unique<rtl::TStringList>();
    FDNXObjects->Clear();
    // Must run before the loop, which reads the lines from the broker's shared Results.
    GetObjectList();
    const rtl::TStrings& lines = RPCBrokerV->Results();
    for (int i = 0; i < lines.Count(); ++i) FDNXObjects->Add(MixedCase(Piece(lines[i], '^', 2)) + "^" + lines[i]);
    FDNXObjects->Sort();
    FRefreshObject = false;
}

// Walks the text bar by bar, taking what stands between an opening and a closing "|" as an object
// name. In "a |X| b |Y" the name X is looked up, and the last bar then ends the scan as unpaired.
// Err may come in null and is created by the first error. ObjList is optional and is emptied
// first.
bool TdmodShared::BoilerplateOK(const std::string& Txt, const std::string& CRDelim, rtl::TStrings* ObjList,
                                std::unique_ptr<rtl::TStringList>& Err) {
    if (ObjList) ObjList->Clear();
    // Lines the caller already had in Err do not count as errors of this text.
    const int before = Err ? Err->Count() : 0;
    auto error = [&Err](const std::string& Text) {
        if (!Err) Err = std::make_unique<rtl::TStringList>();
        Err->Add(Text);
    };
    bool notFound = false;
    std::string rest = Txt;
    for (;;) {
        size_t bar = rest.find('|');
        if (bar == std::string::npos) break;
        // Drops the plain text together with the opening bar, so that the next find meets the
        // closing one.
        rest.erase(0, bar + 1);
        bar = rest.find('|');
        if (bar == std::string::npos) {
            error("Unpaired \"|\" in Boilerplate");
            break;
        }
        const std::string name = rest.substr(0, bar);
        rest.erase(0, bar + 1);
        // Both bars are used up by now, so pairing goes on behind them. "||X||" therefore gives
        // two of these errors, and X counts as plain text that is never looked up.
        if (name.empty()) {
            error("Brackets \"||\" are there, but there's no name inside it.");
            continue;
        }
        // An empty delimiter would be found at position 0 of every name, so it switches the
        // line-break check off.
        const size_t split = CRDelim.empty() ? std::string::npos : name.find(CRDelim);
        if (split != std::string::npos) {
            error("Object \"" + name.substr(0, split) + "\" split between lines");
            continue;
        }
        // Stands inside the loop so that a text without a well-formed object name never asks for
        // the list. After the first name the call normally returns at once.
        LoadDNXObjects();
        bool found = false;
        for (int i = 0; i < FDNXObjects->Count() && !found; ++i) {
            const std::string& line = (*FDNXObjects)[i];
            // Pieces 3 to 5 are pieces 2 to 4 of the server's line, moved up by the name
            // LoadDNXObjects puts in front. The comparison is exact, including case.
            found = name == Piece(line, '^', 3) || name == Piece(line, '^', 4) || name == Piece(line, '^', 5);
        }
        if (!found) {
            error("Object \"" + name + "\" not found.");
            notFound = true;
        } else if (ObjList && ObjList->IndexOf(ObjListMark + name) < 0) {
            // A name used twice is listed once. The key is the name as written, so one object
            // embedded under its name and its abbreviation gets two entries.
            ObjList->Add(ObjListMark + name);
            ObjList->Add("|" + name + "|");
        }
    }
    const bool ok = !Err || Err->Count() == before;
    if (!ok) {
        // Both inserts go to index 0, so the blank line is put in first and ends up below the
        // heading.
        Err->Insert(0, "");
        Err->Insert(0, "Boilerplate Contains Errors:");
        if (notFound) {
            Err->Add("");
            Err->Add("Use UPPERCASE and object's exact NAME, PRINT NAME, or ABBREVIATION");
            Err->Add("Any of these may have changed since an object was embedded.");
        }
    }
    // The closing mark is added only when at least one object was found; otherwise the list stays
    // empty.
    if (ObjList && ObjList->Count() > 0) ObjList->Add(ObjListMark);
    return ok;
}

// Checks the objects first and the template fields second. Msg sets the dialog: "OK" only reports
// the errors and fails, while other texts name the action that can be aborted, with "template
// insertion" standing in for an empty one. Choosing Ignore turns the failed object check into a
// pass.
bool TdmodShared::TemplateOK(TTemplate* tmpl, const std::string& Msg) {
    if (!tmpl) return false;
    const std::string text = tmpl->FullBoilerplate();
    std::unique_ptr<rtl::TStringList> err;
    bool result = BoilerplateOK(text, "\r", nullptr, err);
    if (!result) {
        if (Msg == "OK") {
            ui::MessageDlg(err->Text(), ui::mtError, ui::mbOK, 0);
        } else {
            err->Add("");
            err->Add("Do you want to Abort " + (Msg.empty() ? std::string("template insertion") : Msg) +
                     ", or Ignore the error and continue?");
            result = ui::MessageDlg(err->Text(), ui::mtError, ui::mbAbort | ui::mbIgnore, 0) == ui::mrIgnore;
        }
    }
    // Reached with true only if the objects were in order or the user chose Ignore, so an abort is
    // not followed by questions about fields.
    if (result) result = BoilerplateTemplateFieldsOK(text, Msg);
    return result;
}

namespace {

ui::TSearchTypes SearchOptions(const ui::TFindDialog* Dialog) {
    ui::TSearchTypes options = 0;
    if (Dialog->Options() & ui::frMatchCase) options |= ui::stMatchCase;
    if (Dialog->Options() & ui::frWholeWord) options |= ui::stWholeWord;
    return options;
}

}  // namespace

// Finds the next match, scrolls it into view and selects it. The selection is also the result:
// ReplaceRichEditText takes a length above 0 as a hit. With 5 characters selected at 20 the search
// starts at 25, behind the previous match.
void TdmodShared::FindRichEditText(ui::TFindDialog* FindDialog, ui::TCustomRichEdit* RichEdit) {
    if (!FindDialog || !RichEdit) return;
    FocusShown(RichEdit);
    const int start = RichEdit->SelStart() != 0 ? RichEdit->SelStart() + RichEdit->SelLength() : 0;
    const std::string& what = FindDialog->FindText();
    const int found = RichEdit->FindText(what, start, -1, SearchOptions(FindDialog));
    if (found < 0) {
        // A replace-all run always ends with a miss and shows its own count, so the message is
        // left out there.
        if (!(FindDialog->Options() & ui::frReplaceAll))
            InfoBox("The text was not found", "No more matches", ui::MB_OK | ui::MB_ICONINFORMATION);
        // Clearing the selection ends the replace-all loop, and the caret at 0 lets the next
        // search begin at the top.
        RichEdit->SetSelStart(0);
        RichEdit->SetSelLength(0);
        if (ui::TForm* window = FindDialog->Window(); window && window->Visible()) window->SetFocus();
        return;
    }
    FocusShown(RichEdit);
    // At least 1, because the next line divides by it.
    const int lineHeight = std::max(1, QBCtrls::FontHeightPixel(RichEdit->Font()));
    const int visible = RichEdit->Height() / lineHeight;
    const int first = RichEdit->FirstVisibleLine();
    const int line = RichEdit->LineFromChar(found);
    // the match stands at least ten lines above the bottom
    if (first + visible < line + 10) RichEdit->LineScroll(line - first - visible + 10);
    // sideways to the match's column, so that a match far along a long line is in sight with its
    // first character (the column counted from 1 would scroll that character out)
    const std::string text = RichEdit->Text();
    // The editor's positions count characters and substr counts bytes, so the position is
    // converted first.
    const std::string before = text.substr(0, rtl::Utf8Offset(text, found));
    const size_t lineStart = before.find_last_of("\r\n");
    const int column = rtl::Utf8Length(lineStart == std::string::npos ? before : before.substr(lineStart + 1));
    if (column > 0) RichEdit->LineScroll(0, column);
    RichEdit->SetSelStart(found);
    // Length in characters, not bytes: a two-byte "é" selects one position.
    RichEdit->SetSelLength(static_cast<int>(rtl::Utf8Length(what)));
}

// Selects each match in turn, because SelAttributes works on the selection. The next search starts
// one character after the last match, so overlapping matches are marked as well: "aa" in "aaa" is
// found at 0 and at 1. An empty search text marks nothing, but the dialog still closes.
void TdmodShared::FindRichEditTextAll(ui::TCustomRichEdit* RichEdit, ui::TFindDialog* FindDialog, ui::TColor Color,
                                      ui::TFontStyles Style) {
    if (!RichEdit || !FindDialog) return;
    const std::string& what = FindDialog->FindText();
    const int length = static_cast<int>(rtl::Utf8Length(what));
    if (length > 0) {
        for (int found = RichEdit->FindText(what, 0, -1, SearchOptions(FindDialog)); found >= 0;
             found = RichEdit->FindText(what, found + 1, -1, SearchOptions(FindDialog))) {
            RichEdit->SetSelStart(found);
            RichEdit->SetSelLength(length);
            RichEdit->SelAttributes()->SetBackColor(Color);
            RichEdit->SelAttributes()->SetStyle(Style);
        }
    }
    FindDialog->CloseDialog();
}

// A single replace changes the current selection and moves on to the next match; with neither
// replace flag set it only searches.
void TdmodShared::ReplaceRichEditText(ui::TReplaceDialog* ReplaceDialog, ui::TCustomRichEdit* RichEdit) {
    if (!ReplaceDialog || !RichEdit) return;
    auto replaceSelection = [&] {
        RichEdit->SetSelText(ReplaceDialog->ReplaceText());
        // the caret after the inserted text, where the next search starts
        RichEdit->SetSelLength(0);
    };
    if (ReplaceDialog->Options() & ui::frReplace) {
        if (RichEdit->SelLength() > 0) replaceSelection();
        FindRichEditText(ReplaceDialog, RichEdit);
    } else if (ReplaceDialog->Options() & ui::frReplaceAll) {
        int count = 0;
        // Each pass replaces the match selected by the pass before and then looks for another.
        // With nothing selected and two matches ahead, three passes run and count ends at 2.
        do {
            if (RichEdit->SelLength() > 0) {
                replaceSelection();
                ++count;
            }
            FindRichEditText(ReplaceDialog, RichEdit);
        } while (RichEdit->SelLength() > 0);
        InfoBox("ZELT has finished searching the document.  \r\n" + std::to_string(count) + " replacements were made.",
                "Replacement Complete", ui::MB_OK | ui::MB_ICONINFORMATION);
    } else {
        FindRichEditText(ReplaceDialog, RichEdit);
    }
}

}  // namespace zelt
