// The template editor's template files: the selected template written to a file with the
// definitions of the fields it uses, and a file read back as a new template.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "foundation/QBFn.h"
#include "foundation/XMLUtils.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "templates/editor/fTemplateEditor.h"
#include "templates/dShared.h"
#include "templates/rTemplates.h"

namespace zelt {

namespace {

constexpr const char* ImportErrorCaption = "Import Error";
// A template file is a page of text, not a data dump: a bigger file is not read.
constexpr std::uintmax_t MaxTemplateFile = 16u * 1024u * 1024u;

bool HasDocumentType(const std::string& Text) {
    // a document type declaration may define entities; a template file never needs one
    std::string upper = Text;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper.find("<!DOCTYPE") != std::string::npos || upper.find("<!ENTITY") != std::string::npos;
}

bool HasFields(const rtl::TXMLNode* FieldsElement) {
    if (!FieldsElement) return false;
    for (int i = 0; i < FieldsElement->ChildCount(); ++i)
        if (FieldsElement->ChildNodes(i)->IsElement()) return true;
    return false;
}

}  // namespace

void TfrmTemplateEditor::mnuExportTemplateClick(rtl::TObject*) {
    if (!FCurTree) return;
    TTemplate* t = NodeTemplate(FCurTree->Selected());
    if (!t) return;
    dlgExport->SetFileName(ValidFileName(t->PrintName()));
    if (!dlgExport->Execute()) return;
    std::string file = dlgExport->FileName();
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

void TfrmTemplateEditor::mnuImportTemplateClick(rtl::TObject*) {
    dlgImport->SetFilter("Template Files|*.txml|XML Files|*.xml|All Files|*.*");
    if (!btnNew->Enabled()) return;
    if (!dlgImport->Execute()) return;
    const std::string file = dlgImport->FileName();

    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    std::string text;
    if (!ec && size <= MaxTemplateFile) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream read;
        read << in.rdbuf();
        if (in) text = read.str();
        else ec = std::make_error_code(std::errc::io_error);
    }
    if (ec || size > MaxTemplateFile) {
        InfoBox("The file " + file + " could not be read" + (ec ? ": " + ec.message() : " (it is too large).") ,
                ImportErrorCaption, ui::MB_OK | ui::MB_ICONERROR);
        return;
    }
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
    rtl::TScopeExit forget([this] {
        FXMLTemplateElement = nullptr;
        FXMLFieldElement = nullptr;
        FImportingFromXML = false;
    });
    if (!FXMLTemplateElement) return;
    if (HasFields(FXMLFieldElement)) {
        // the host cannot take field definitions from a file yet: a template whose markers would
        // be bound to whatever fields of those names exist here is not made
        InfoBox("This template file holds template fields, which cannot be imported here.  "
                "No template was imported.",
                ImportErrorCaption, ui::MB_OK | ui::MB_ICONERROR);
        return;
    }
    ui::TTreeNode* before = FBtnNewNode;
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
    ShowInfo(FBtnNewNode);
    btnApply->SetEnabled(true);
}

}  // namespace zelt
