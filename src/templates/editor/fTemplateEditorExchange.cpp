// The template editor's template files: the selected template written to a file with the
// definitions of the fields it uses, and a file read back as a new template.
#include <filesystem>
#include <optional>
#include <fstream>
#include <vector>
#include <sstream>
#include <string>

#include "foundation/QBFn.h"
#include "foundation/XMLUtils.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "templates/editor/fTemplateEditor.h"
#include "templates/editor/fTemplateFields.h"
#include "templates/editor/fTemplateImport.h"
#include "templates/dShared.h"
#include "templates/rTemplates.h"

namespace zelt {

namespace {

constexpr const char* ImportErrorCaption = "Import Error";
constexpr const char* WordImportFailedMessage =
    "An error occured while Importing Word Document.  Make sure Word is closed and try again.";
// A template file is a page of text, not a data dump: a bigger file is not read.
constexpr std::uintmax_t MaxTemplateFile = 16u * 1024u * 1024u;

// The search runs on an upper-cased copy, so a declaration in any mix of cases is found. It is a
// plain text search, so the same words inside an XML comment also count. The import calls it
// before LoadXML, so text with such a declaration never reaches the parser.
bool HasDocumentType(const std::string& Text) {
    // a document type declaration may define entities; a template file never needs one
    std::string upper = Text;
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // bytes from 0x80 up can be where char is signed.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper.find("<!DOCTYPE") != std::string::npos || upper.find("<!ENTITY") != std::string::npos;
}

// False for a null element, which stands for a file without a fields section, and for a section
// holding only text such as line breaks. The import then leaves out all the field steps.
bool HasFields(const rtl::TXMLNode* FieldsElement) {
    if (!FieldsElement) return false;
    for (int i = 0; i < FieldsElement->ChildCount(); ++i)
        if (FieldsElement->ChildNodes(i)->IsElement()) return true;
    return false;
}

constexpr const char* NoFieldRightMessage =
    "This template has one or more new fields, and you are not authorized to create new fields.  If you continue, "
    "the program will import the new template without the new fields.  Do you wish to do this?";
constexpr const char* FieldXMLErrorMessage = "The imported template fields had XML errors.  No Fields were imported.";
constexpr const char* FieldXMLWarningMessage = "The imported template fields had XML errors.  ";

// Makes text fit for an attribute value or element content in one pass, so the ampersands it
// writes are not escaped again.
std::string EscapeXML(const std::string& Text) {
    std::string out;
    for (char c : Text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&apos;"; break;
            default:
                // Control characters below 0x20 other than tab, CR and LF are dropped, since XML
                // 1.0 does not allow them. Bytes from 0x80 up pass unchanged, which keeps
                // multi-byte characters whole.
                if (static_cast<unsigned char>(c) >= 0x20 || c == '\t' || c == '\r' || c == '\n') out += c;
        }
    }
    return out;
}

// The element as lines for the host, every start tag with its attributes on a line of its own
// (the host finds the fields by their start tags).
void AddElementLines(const rtl::TXMLNode* Element, const std::string& Pad, rtl::TStrings* Lines) {
    std::string start = Pad + "<" + Element->NodeName();
    for (int i = 0; i < Element->AttributeCount(); ++i)
        start += " " + Element->Attributes(i).Name + "=\"" + EscapeXML(Element->Attributes(i).Value) + "\"";
    bool hasElements = false;
    for (int i = 0; i < Element->ChildCount(); ++i) hasElements = hasElements || Element->ChildNodes(i)->IsElement();
    // An element without child elements becomes one line with its text between the tags. One with
    // child elements gives a start line, its children indented by two more spaces, and an end
    // line; text standing directly beside those children is not written.
    if (!hasElements) {
        Lines->Add(start + ">" + EscapeXML(Element->Text()) + "</" + Element->NodeName() + ">");
        return;
    }
    Lines->Add(start + ">");
    for (int i = 0; i < Element->ChildCount(); ++i)
        if (Element->ChildNodes(i)->IsElement()) AddElementLines(Element->ChildNodes(i), Pad + "  ", Lines);
    Lines->Add(Pad + "</" + Element->NodeName() + ">");
}

// The names among Names whose markers stand in the template element's text.
std::vector<std::string> MarkedNames(const rtl::TXMLNode* TemplateElement, const std::vector<std::string>& Names) {
    const std::string text = TemplateElement->Text();
    std::vector<std::string> marked;
    // The closing brace is part of the search, so the name AGE is not found in a marker for AGE2.
    // Case must match exactly, and the result keeps the order of Names.
    for (const std::string& name : Names)
        if (text.find("{FLD:" + name + "}") != std::string::npos) marked.push_back(name);
    return marked;
}

// Markers left on the names of existing fields with other definitions would give the notes
// other choices than the template's author meant: such a template is not made.
void ShowBoundMarkers(const std::vector<std::string>& Names) {
    std::string text = "The template was not imported.  Its markers of these template fields would use existing "
                       "template fields with different field definitions:\r\n";
    for (const std::string& name : Names) text += "\r\n  " + name;
    InfoBox(text, ImportErrorCaption, ui::MB_OK | ui::MB_ICONERROR);
}

}  // namespace

// Collects the template's lines and those of its fields in memory, parses the whole as XML, and
// only then writes the file. Any return before the save leaves the disk as it was.
void TfrmTemplateEditor::mnuExportTemplateClick(rtl::TObject*) {
    if (!FCurTree) return;
    TTemplate* t = NodeTemplate(FCurTree->Selected());
    if (!t) return;
    dlgExport->SetFileName(ValidFileName(t->PrintName()));
    if (!dlgExport->Execute()) return;
    std::string file = dlgExport->FileName();
    // A name typed without an extension gets one: note becomes note.txml, while note.xml stays.
    // This comes before the check for an existing file, so the question is about the name really
    // written.
    if (std::filesystem::path(file).extension().empty()) file += ".txml";
    std::error_code ec;
    if (std::filesystem::exists(file, ec) &&
        InfoBox(file + " already exists.\r\nDo you want to replace it?", "Confirm Save As",
                ui::MB_YESNO | ui::MB_ICONWARNING) != ui::IDYES)
        return;

    rtl::TStringList lines;
    rtl::TStringList fields;
    lines.Add("<ZELT_TEMPLATE>");
    if (!t->CanExportXML(&lines, &fields, 2)) return;
    if (fields.Count() > 0) {
        ExpandEmbeddedFields(&fields);
        // Counted again because ExpandEmbeddedFields works on the list itself; the fields section
        // is written only if names remain.
        if (fields.Count() > 0) {
            rtl::TStringList xml;
            xml.Assign(&ExportTemplateFields(&fields));
            for (int i = 0; i < xml.Count(); ++i) lines.Add("  " + xml[i]);
        }
    }
    lines.Add("</ZELT_TEMPLATE>");
    std::string text;
    for (int i = 0; i < lines.Count(); ++i) text += lines[i] + "\n";
    rtl::TXMLDocument doc;
    std::string error;
    // Parsing the joined lines proves them well formed before an existing file is replaced.
    if (!doc.LoadXML(text, &error)) {
        InfoBox("The template could not be written as a template file:\r\n" + error, "Export Error",
                ui::MB_OK | ui::MB_ICONERROR);
        return;
    }
    try {
        doc.Save(file);
    } catch (const std::exception& e) {
        InfoBox("The template file could not be written:\r\n" + std::string(e.what()), "Export Error",
                ui::MB_OK | ui::MB_ICONERROR);
        return;
    }
    InfoBox("Template " + t->PrintName() + " Exported.", "Template Exported", ui::MB_OK);
}

namespace {

// The file's text; none after telling the user why it could not be read.
std::optional<std::string> ReadTemplateFile(const std::string& file) {
    std::error_code ec;
    // On failure file_size sets ec and returns the largest possible value, so ec is tested along
    // with the limit. The limit is inclusive: a file of exactly 16777216 bytes is still read.
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    std::string text;
    if (!ec && size <= MaxTemplateFile) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream read;
        read << in.rdbuf();
        // The stream is false here if the file could not be opened. An empty file is no error at
        // this point: it gives empty text, which goes on to the import's own checks.
        if (in) text = read.str();
        else ec = std::make_error_code(std::errc::io_error);
    }
    if (ec || size > MaxTemplateFile) {
        InfoBox("The file " + file + " could not be read" + (ec ? ": " + ec.message() : " (it is too large).") ,
                ImportErrorCaption, ui::MB_OK | ui::MB_ICONERROR);
        return std::nullopt;
    }
    return text;
}

// The document's template file lines as one text; none when it was cancelled or could not be
// read (the user has been told).
std::optional<std::string> ReadWordTemplate(const std::string& file) {
    rtl::TStringList data;
    try {
        // A false return ends quietly, while an ETemplateImportError is shown with its own text
        // after the general message. Other exceptions pass to the caller.
        if (!GetXMLFromWord(file, &data)) return std::nullopt;
    } catch (const ETemplateImportError& e) {
        InfoBox(std::string(WordImportFailedMessage) + "\r\n\r\n" + e.what(), ImportErrorCaption,
                ui::MB_OK | ui::MB_ICONERROR);
        return std::nullopt;
    }
    std::string text;
    for (int i = 0; i < data.Count(); ++i) text += data[i] + "\n";
    return text;
}

}  // namespace

// Runs in a fixed order: read the text, parse it, load and check the fields on the host, make the
// template node, store the fields, then rename markers in the new template. The field check comes
// before the node is made, so a refusal there leaves the tree unchanged.
void TfrmTemplateEditor::mnuImportTemplateClick(rtl::TObject*) {
    std::string filter = "Template Files|*.txml";
    if (WordImportActive()) filter += "|Word Documents|*.docx;*.doc;*.dot";
    dlgImport->SetFilter(filter + "|XML Files|*.xml|All Files|*.*");
    if (!btnNew->Enabled()) return;
    if (!dlgImport->Execute()) return;
    const std::string file = dlgImport->FileName();
    // Both conditions are needed: with Word import inactive, a Word document picked through All
    // Files is read as plain text like any other file.
    const bool document = WordImportActive() && IsWordDocument(file);
    const std::optional<std::string> read = document ? ReadWordTemplate(file) : ReadTemplateFile(file);
    if (!read) return;
    const std::string& text = *read;
    const std::string importError =
        "Error Importing Template.  File does not contain Template information or may be corrupted.";
    if (HasDocumentType(text)) {
        InfoBox(importError + "\r\n\r\nA template file may not hold a document type declaration.", ImportErrorCaption,
                ui::MB_OK | ui::MB_ICONERROR);
        return;
    }
    rtl::TXMLDocument doc;
    std::string error;
    if (!doc.LoadXML(text, &error)) {
        InfoBox(importError + "\r\n\r\n" + error, ImportErrorCaption, ui::MB_OK | ui::MB_ICONERROR);
        return;
    }
    try {
        const rtl::TXMLNode* root = doc.DocumentElement();
        if (!root || !rtl::SameText(root->NodeName(), "ZELT_TEMPLATE")) XMLImportError(0);
        FXMLTemplateElement = FindXMLElement(root, "TEMPLATE");
        FXMLFieldElement = FindXMLElement(root, "TEMPLATE_FIELDS");
    } catch (const ETemplateXMLImportError& e) {
        InfoBox(e.what(), ImportErrorCaption, ui::MB_OK | ui::MB_ICONERROR);
        return;
    }
    // The two element pointers lead into doc, which is local to this method. This guard is
    // declared after doc and so runs before doc is destroyed, on every return from here on, and no
    // dangling pointers stay in the form.
    rtl::TScopeExit forget([this] {
        FXMLTemplateElement = nullptr;
        FXMLFieldElement = nullptr;
        FImportingFromXML = false;
    });
    if (!FXMLTemplateElement) return;
    // the fields the file brings: loaded on the host, checked against the fields there
    rtl::TStringList fieldLines;
    std::vector<std::string> clashing;  // names of existing fields with other definitions
    bool decision = true;
    const bool withFields = HasFields(FXMLFieldElement);
    if (withFields) {
        rtl::TStringList xml;
        AddElementLines(FXMLFieldElement, "", &xml);
        bool changes = false;
        decision = BuildTemplateFields(&xml);
        if (decision) CheckTemplateFields(&fieldLines);
        // No lines back means the fields were not loaded or nothing was checked, so the import
        // stops with the field error below.
        if (fieldLines.Count() == 0) decision = false;
        for (int i = 0; i < fieldLines.Count(); ++i) {
            const std::string line = fieldLines[i];
            const std::string code = Piece(line, '^', 2);
            // Only codes 0 and 2 count as changes that need the right to edit fields; lines with
            // other codes stay as they are. A 0 marks a clash and its name is kept for the marker
            // checks. A 2 is rewritten as 1: COLOR^2^X becomes COLOR^1^X.
            if (code != "0" && code != "2") continue;
            if (Piece(line, '^', 3) == "XML FORMAT ERROR") decision = false;
            changes = true;
            if (code == "0") clashing.push_back(Piece(line, '^', 1));
            else fieldLines.SetStrings(i, Piece(line, '^', 1) + "^1^" + Piece(line, '^', 3));
        }
        if (decision && changes && !CanEditTemplateFields()) {
            decision = InfoBox(NoFieldRightMessage, "Warning", ui::MB_OKCANCEL | ui::MB_ICONWARNING) == ui::IDOK;
            // Emptied whatever the answer. After OK, the empty list is what later tells the code
            // to store no fields.
            fieldLines.Clear();
            if (decision) {
                // Without the file's fields, a marker with a clashing name would use the existing
                // field, so the import ends here, before a node is made.
                const std::vector<std::string> bound = MarkedNames(FXMLTemplateElement, clashing);
                if (!bound.empty()) {
                    ShowBoundMarkers(bound);
                    return;
                }
            }
        } else if (!decision) {
            // Belongs to the outer condition, so a user who just pressed Cancel does not get this
            // error as well.
            InfoBox(FieldXMLErrorMessage, "Error", ui::MB_OK | ui::MB_ICONERROR);
        }
        if (!decision) return;
    }
    ui::TTreeNode* before = FBtnNewNode;
    // Cleared so that a node found here after btnNewClick is surely the new one. If it is still
    // null, nothing was made and the earlier value is put back.
    FBtnNewNode = nullptr;
    FImportingFromXML = true;
    try {
        btnNewClick(btnNew);
    } catch (const ETemplateError& e) {
        InfoBox(e.what(), ImportErrorCaption, ui::MB_OK | ui::MB_ICONERROR);
    }
    FImportingFromXML = false;
    if (!FBtnNewNode) {
        FBtnNewNode = before;
        return;
    }
    TTemplate* made = NodeTemplate(FBtnNewNode);
    if (withFields && made) {
        rtl::TStringList results;
        if (fieldLines.Count() > 0) {
            // Fields are stored only once the template exists, so a creation that came to nothing
            // stores no fields.
            if (!ImportLoadedFields(&results)) {
                InfoBox(FieldXMLErrorMessage, "Error", ui::MB_OK | ui::MB_ICONERROR);
                fieldLines.Clear();
                results.Clear();
                decision = false;
            }
        } else {
            // The user agreed to go on without the fields; false here keeps the XML warning below
            // from showing.
            decision = false;
        }
        // Answers are matched to fields by position, so the counts must agree. COLOR^0 with an
        // answer whose second and third pieces are 0 and COLOR1 becomes COLOR^0^COLOR1: old name,
        // code, new name.
        if (fieldLines.Count() > 0 && fieldLines.Count() == results.Count()) {
            // the host's answer decides each field: only what it stored under a new name is renamed
            for (int i = 0; i < results.Count(); ++i)
                fieldLines.SetStrings(i, Piece(fieldLines[i], '^', 1) + "^" + Piece(results[i], '^', 2) + "^" +
                                      Piece(results[i], '^', 3));
        } else {
            if (decision) InfoBox(FieldXMLWarningMessage, "Warning", ui::MB_OK | ui::MB_ICONWARNING);
            fieldLines.Clear();
            results.Clear();
        }
        rtl::TStringList renamed;
        for (int i = 0; i < fieldLines.Count(); ++i)
            if (Piece(fieldLines[i], '^', 2) == "0") renamed.Add(fieldLines[i]);
        std::vector<std::string> unrenamed;
        // A clash is settled only if the host gave that field a new name. With COLOR and SIZE
        // clashing and only COLOR renamed, SIZE is left, and a SIZE marker in the template takes
        // the template out again. If the answers were discarded, every clashing name is left.
        for (const std::string& name : clashing) {
            bool found = false;
            for (int i = 0; i < renamed.Count(); ++i) found = found || Piece(renamed[i], '^', 1) == name;
            if (!found) unrenamed.push_back(name);
        }
        if (const std::vector<std::string> bound = MarkedNames(FXMLTemplateElement, unrenamed); !bound.empty()) {
            // the fields the host stored stay; the template goes again
            ui::TTreeNode* parent = FBtnNewNode->Parent();
            if (TTemplate* pt = parent ? NodeTemplate(parent) : nullptr) {
                pt->RemoveChild(made);
                MarkDeleted(made);
                Resync({pt});
                if (FCurTree) FCurTree->SetSelected(parent);
            }
            FBtnNewNode = before;
            ShowBoundMarkers(bound);
            return;
        }
        if (renamed.Count() > 0) {
            if (frmTemplateFields) ui::FreeComponent(frmTemplateFields);
            // Each line holds the old name, 0 and the new name, so markers in the new template can
            // follow their renamed fields.
            made->UpdateImportedFieldNames(&renamed);
            std::string text = renamed.Count() == 1 ? std::string("A template field has")
                                                    : std::to_string(renamed.Count()) + " template fields have";
            text += " been imported with the same name as\r\n"
                    "existing template fields, but with different field definitions.\r\n"
                    "These imported template fields have been renamed as follows:\r\n";
            for (int i = 0; i < renamed.Count(); ++i)
                text += "\r\n  Field \"" + Piece(renamed[i], '^', 1) + "\" has been renamed to \"" +
                        Piece(renamed[i], '^', 3) + "\"";
            // For a Word document the renaming is done in the same way, but the list of new names
            // is not shown.
            if (!document) InfoBox(text, "Information", ui::MB_OK | ui::MB_ICONINFORMATION);
        }
    }
    // Reached only when a new node was made and kept.
    ShowInfo(FBtnNewNode);
    btnApply->SetEnabled(true);
}

}  // namespace zelt
