// Word-processor documents read as data: the text of the main story and its legacy form fields
// (text input, check box, drop-down), in document order. A .docx package is read directly; an
// older .doc or .dot is first converted to .docx by the office suite, run headless.
#pragma once

#include <string>
#include <vector>

#include "platform/rtl/Exceptions.h"

namespace rtl {

class EDocImportError : public Exception {
public:
    using Exception::Exception;
};

enum class TDocFormFieldKind { fkTextInput, fkCheckBox, fkDropDown };
enum class TDocTextInputType { tiRegular, tiNumber, tiDate, tiCurrentDate, tiCurrentTime, tiCalculation };

struct TDocFormField {
    TDocFormFieldKind Kind = TDocFormFieldKind::fkTextInput;
    TDocTextInputType TextType = TDocTextInputType::tiRegular;
    std::string Default;               // a text input's default text
    int Width = 0;                     // a text input's maximum length, 0 for none
    bool Checked = false;              // a check box checked by default
    std::vector<std::string> Entries;  // a drop-down's entries
    int DefaultIndex = 1;              // a drop-down's default entry, counted from 1
};

// The document as the form fields see it: Texts[i] is the text before Fields[i] (after the field
// before it), and the last of Texts the text after the last field; so Texts has one line more
// than Fields. A paragraph ends with CR, a tab is #9, a manual line break #11, a page break #12;
// a form field's own result text is left out, other fields show their result.
struct TWordDocument {
    std::vector<std::string> Texts{std::string()};
    std::vector<TDocFormField> Fields;
};

// A text part larger than one template may hold (16 MiB) is refused with "The document is too
// large to be imported.", its reading stopped as soon as it passes that.

// The main story of the document XML part (word/document.xml). CurrentAsDefault: a field without
// a default takes its present state (a check box's check, a drop-down's choice, a text input's
// shown text) as the default, for a converted document, which keeps only that. Raises
// EDocImportError.
TWordDocument ParseDocumentXML(const std::string& Xml, bool CurrentAsDefault = false);
// A .docx package held in memory. Raises EDocImportError.
TWordDocument ReadDocxData(const std::string& Bytes, bool CurrentAsDefault = false);
// A .docx file. Raises EDocImportError.
TWordDocument ReadDocx(const std::string& FileName, bool CurrentAsDefault = false);

// The office suite's program, found on the search path; '' when it is not installed.
std::string DocumentConverter();
// Converts FileName to a .docx in OutFolder with a throwaway user profile in that folder, macros
// switched off, within TimeLimitMs; answers the new file's path. Raises EDocImportError.
std::string ConvertToDocx(const std::string& FileName, const std::string& OutFolder, int TimeLimitMs = 120000);

// Reads FileName: a .docx as it is, any other document converted first in a folder of its own
// that is removed afterwards. Raises EDocImportError.
TWordDocument ReadWordDocument(const std::string& FileName, int TimeLimitMs = 120000);

}  // namespace rtl
