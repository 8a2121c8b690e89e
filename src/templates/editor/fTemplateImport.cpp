/*
 * Turns a Word document with form fields into the XML lines of a template. GetXMLFromWord reads
 * the document, joins its text pieces with a marker for each form field it can convert, and writes
 * the wrapped text followed by the field definitions. Form fields with the same type and settings
 * share one definition. For longer imports a progress window is driven through StartImportMessage,
 * UpdateImportMessage and StopImportMessage, which share the global frmTemplateImport. Canceling
 * is cooperative: the click only disables the button, and the import loop notices that at its next
 * step.
 */
#include "templates/editor/fTemplateImport.h"

#include <algorithm>
#include <map>
#include <vector>

#include "foundation/QBFn.h"
#include "foundation/XMLUtils.h"
#include "platform/docimport/DocImport.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "session/rCore.h"
#include "templates/uTemplates.h"

namespace zelt {

// The one progress window, null while none is open. The three message functions test it, so they
// can be called without a window.
TfrmTemplateImport* frmTemplateImport = nullptr;

namespace {

constexpr const char* ImportedName = "Imported Word Document";

// Only text a template line can hold: CR and LF stay, tabs, breaks and other control codes go.
std::string Filtered(const std::string& Text) {
    std::string out;
    out.reserve(Text.size());
    // The cast matters where char is signed: bytes of 128 and above, which make up UTF-8
    // characters, would otherwise be negative and be dropped.
    for (char c : Text)
        if (static_cast<unsigned char>(c) >= 32 || c == '\r' || c == '\n') out += c;
    return out;
}

// Text broken into lines of at most Width characters after the last break character that fits;
// a word longer than the line stays whole.
std::string WrapText(const std::string& Text, const std::string& BreakChars, int Width) {
    rtl::TStringList lines;
    lines.SetText(Text);
    std::string out;
    for (int i = 0; i < lines.Count(); ++i) {
        // Split into whole characters, so Width counts characters and a cut cannot fall inside a
        // multi-byte one.
        std::vector<std::string> chars = rtl::Utf8Chars(lines[i]);
        size_t start = 0;
        while (chars.size() - start > static_cast<size_t>(Width)) {
            size_t cut = 0;
            // Searches backwards from the last position that fits. The break character stays at
            // the end of its line: with Width 5 and a blank as break, "ab cde fg" becomes "ab ",
            // "cde " and "fg".
            for (size_t k = start + static_cast<size_t>(Width); k > start; --k)
                if (chars[k - 1].size() == 1 && BreakChars.find(chars[k - 1][0]) != std::string::npos) {
                    cut = k;
                    break;
                }
            // No break character within reach: start could not move on, so staying in the loop
            // would repeat the same search forever.
            if (cut == 0) break;
            for (size_t k = start; k < cut; ++k) out += chars[k];
            out += "\r\n";
            start = cut;
        }
        for (size_t k = start; k < chars.size(); ++k) out += chars[k];
        // Only between lines, so the result does not gain a line break at its end.
        if (i + 1 < lines.Count()) out += "\r\n";
    }
    return out;
}

// A field's value never carries the host's piece delimiter: the host refuses such a field, and
// with it every field of the import.
std::string FieldValue(std::string Value) {
    std::replace(Value.begin(), Value.end(), '^', ' ');
    return Value;
}

// The value is cleaned and escaped here, so callers pass it raw; escaping it before would escape
// it twice. The tag is written as it stands.
std::string Element(const char* Tag, const std::string& Value) {
    return std::string("<") + Tag + ">" + Text2XML(FieldValue(Value)) + "</" + Tag + ">";
}

// Leaves the element out altogether when there is no value, such as a form field without a
// default.
void AddValue(std::vector<std::string>& Lines, const char* Tag, const std::string& Value) {
    if (!Value.empty()) Lines.push_back(Element(Tag, Value));
}

void AddItems(std::vector<std::string>& Lines, const std::vector<std::string>& Items) {
    Lines.push_back("<ITEMS>");
    for (const std::string& item : Items) Lines.push_back("<p>" + Text2XML(FieldValue(item)) + "</p>");
    Lines.push_back("</ITEMS>");
}

// The template field a form field becomes: its lines after the FIELD start tag (without the end
// tag), and the name of its type; no lines when the form field becomes no template field.
std::vector<std::string> FieldLines(const rtl::TDocFormField& Field, std::string& TypeName) {
    using rtl::TDocTextInputType;
    std::vector<std::string> lines;
    switch (Field.Kind) {
        case rtl::TDocFormFieldKind::fkTextInput:
            switch (Field.TextType) {
                case TDocTextInputType::tiNumber:
                    TypeName = "NUMB";
                    lines.push_back(Element("TYPE", "N"));
                    AddValue(lines, "DEFAULT_TEXT", Field.Default);
                    lines.push_back(Element("MIN_VALUE", "-9999"));
                    lines.push_back(Element("MAX_VALUE", "9999"));
                    break;
                case TDocTextInputType::tiDate:
                case TDocTextInputType::tiCurrentDate:
                case TDocTextInputType::tiCurrentTime: {
                    TypeName = "DATE";
                    lines.push_back(Element("TYPE", "D"));
                    std::string def = Field.Default;
                    // The document's own default wins. Only an empty one is replaced, by "T" for a
                    // current date and "NOW" for a current time; a plain date stays without a
                    // default.
                    if (def.empty() && Field.TextType == TDocTextInputType::tiCurrentDate) def = "T";
                    if (def.empty() && Field.TextType == TDocTextInputType::tiCurrentTime) def = "NOW";
                    AddValue(lines, "DEFAULT_TEXT", def);
                    lines.push_back(Element("DATE_TYPE", Field.TextType == TDocTextInputType::tiCurrentTime ? "T" : "D"));
                    break;
                }
                default: {
                    TypeName = "EDIT";
                    lines.push_back(Element("TYPE", "E"));
                    int length = 0, maxLength = 240;
                    // A width set in the document limits both values: 100 gives length 70 and
                    // maximum 100, 300 gives 70 and 240. Without one, the default text sizes the
                    // box between 10 and 70 characters and the maximum stays 240.
                    if (Field.Width > 0) {
                        length = std::min(Field.Width, 70);
                        maxLength = std::min(Field.Width, 240);
                    } else {
                        length = std::clamp(rtl::Utf8Length(Field.Default), 10, 70);
                    }
                    lines.push_back(Element("LENGTH", std::to_string(length)));
                    AddValue(lines, "DEFAULT_TEXT", Field.Default);
                    lines.push_back(Element("MAX_LENGTH", std::to_string(maxLength)));
                    break;
                }
            }
            break;
        case rtl::TDocFormFieldKind::fkCheckBox:
            TypeName = "BTTN";
            lines.push_back(Element("TYPE", "B"));
            // The index counts from 1 into the items below, so "2" is "[X]". Changing the order of
            // the items means changing this too.
            lines.push_back(Element("DEFAULT_INDEX", Field.Checked ? "2" : "1"));
            AddItems(lines, {"[ ]", "[X]"});
            break;
        case rtl::TDocFormFieldKind::fkDropDown:
            // A list without entries offers no choice; the empty result tells the caller to drop
            // the field.
            if (Field.Entries.empty()) break;
            TypeName = "LIST";
            lines.push_back(Element("TYPE", "C"));
            // Zero or less means no preset entry, and the element is left out.
            if (Field.DefaultIndex > 0) lines.push_back(Element("DEFAULT_INDEX", std::to_string(Field.DefaultIndex)));
            AddItems(lines, Field.Entries);
            break;
    }
    return lines;
}

// A definition waiting to be written: its generated name and the lines from FieldLines, still
// without the enclosing FIELD tags.
struct TBuiltField {
    std::string Name;
    std::vector<std::string> Lines;
};

}  // namespace

// ---- the progress window

void TImportGauge::SetMaxValue(int Value) {
    // At least 1, because Paint divides by it.
    FMaxValue = std::max(1, Value);
    Invalidate();
}

void TImportGauge::SetProgress(int Value) {
    // Clamped against the current maximum, so the maximum has to be set first; the bar then stays
    // inside its frame.
    FProgress = std::clamp(Value, 0, FMaxValue);
    Invalidate();
}

void TImportGauge::Paint() {
    ui::TCanvas* c = Canvas();
    const ui::TRect r = ClientRect();
    c->Brush()->SetColor(ui::clWindow);
    c->Pen()->SetColor(ui::clGray);
    c->Rectangle(r);
    // Multiplies before dividing, since FProgress / FMaxValue in integers would be 0 until the
    // end. A gauge 300 wide at 2 of 5 fills 298 * 2 / 5 = 119 pixels.
    const int width = (r.Right - r.Left - 2) * FProgress / FMaxValue;
    if (width > 0) {
        c->Brush()->SetColor(ui::clHighlight);
        c->FillRect({r.Left + 1, r.Top + 1, r.Left + 1 + width, r.Bottom - 1});
    }
}

TfrmTemplateImport::TfrmTemplateImport(rtl::TComponent* AOwner) : ui::TForm(AOwner) {
    SetName("frmTemplateImport");
    SetCaption("Importing Word Document");
    SetBorderStyle(ui::bsDialog);
    // No close box in the title bar, which leaves the Cancel button as the visible way to stop.
    SetBorderIcons(0);
    SetFormStyle(ui::fsStayOnTop);
    SetPosition(ui::poScreenCenter);
    SetClientSize(320, 96);
    lblImporting = ui::Place<ui::TLabel>(this, this, "lblImporting", 10, 10, 300, 15);
    lblImporting->SetShowHint(true);
    gaugeImport = rtl::Create<TImportGauge>(this);
    gaugeImport->SetName("gaugeImport");
    gaugeImport->SetParent(this);
    gaugeImport->SetBounds(10, 32, 300, 18);
    btnCancel = ui::Place<ui::TButton>(this, this, "btnCancel", 122, 62, 75, 25);
    btnCancel->SetCaption("Cancel");
    btnCancel->SetCancel(true);
    btnCancel->OnClick = [this](rtl::TObject* Sender) { btnCancelClick(Sender); };
}

void TfrmTemplateImport::btnCancelClick(rtl::TObject*) {
    lblImporting->SetCaption("Canceling...");
    // The disabled button is the cancel flag itself: UpdateImportMessage reads it, so enabling or
    // disabling it elsewhere would change the outcome of an import.
    btnCancel->SetEnabled(false);
    ui::Application->ProcessMessages();
}

void StartImportMessage(const std::string& AFileName, int MaxCount) {
    // A window already open is kept with its caption and maximum.
    if (frmTemplateImport) return;
    frmTemplateImport = rtl::Create<TfrmTemplateImport>(ui::Application);
    ResizeAnchoredFormToFont(frmTemplateImport);
    const std::string caption = "Importing " + AFileName;
    frmTemplateImport->lblImporting->SetCaption(caption);
    // The hint repeats the caption, so a file name too long for the label can still be read.
    frmTemplateImport->lblImporting->SetHint(caption);
    frmTemplateImport->gaugeImport->SetMaxValue(MaxCount);
    frmTemplateImport->Show();
    // The import runs on the same thread, so the window gets painted only when messages are
    // handled.
    ui::Application->ProcessMessages();
}

// Returns true once the user has canceled, and false when there is no window.
bool UpdateImportMessage(int CurrentCount) {
    if (!frmTemplateImport) return false;
    if (!frmTemplateImport->btnCancel->Enabled()) return true;
    frmTemplateImport->gaugeImport->SetProgress(CurrentCount);
    // This is where a click on Cancel gets through. The call still returns false then; the next
    // one reports the cancellation.
    ui::Application->ProcessMessages();
    return false;
}

void StopImportMessage() {
    if (!frmTemplateImport) return;
    TfrmTemplateImport* form = frmTemplateImport;
    // Cleared before the form is freed, so code that runs meanwhile does not find a dying window.
    // A second call does nothing, which GetXMLFromWord relies on after a cancel.
    frmTemplateImport = nullptr;
    ui::FreeComponent(form);
}

// ---- the import

bool WordImportActive() { return true; }

// Goes by the extension alone, in upper or lower case; the content is not looked at.
bool IsWordDocument(const std::string& FileName) {
    const std::string ext = rtl::ExtractFileExt(FileName);
    return rtl::SameText(ext, ".docx") || rtl::SameText(ext, ".doc") || rtl::SameText(ext, ".dot");
}

// Does not return, so in GetXMLFromWord the code after the catch block runs only with a document
// that was read.
void WordImportError(const std::string& msg) { throw ETemplateImportError("Error Importing Word Document.\r\n" + msg); }

std::string WordTemplateName(const std::string& AFileName) {
    std::string name = rtl::ExtractFileName(AFileName);
    // only the final extension: "my.document.doc" keeps "my.document"
    const size_t dot = name.rfind('.');
    // A dot in first place is kept, as removing from there would leave an empty name.
    if (dot != std::string::npos && dot > 0) name.erase(dot);
    // The limit of 60 counts characters and is applied after the extension is gone, so the
    // extension uses up none of it.
    name = rtl::Utf8Left(name, 60);
    return BadTemplateName(name) ? ImportedName : name;
}

// Appends to Data and returns true, or returns false after a cancel with Data emptied, including
// lines it held before the call. A document that cannot be read throws before Data is touched.
bool GetXMLFromWord(const std::string& AFileName, rtl::TStrings* Data) {
    const ui::TCursor cursor = ui::Screen->Cursor();
    ui::Screen->SetCursor(ui::crAppStart);
    // Runs on each way out, exceptions included, so neither the wait cursor nor the progress
    // window is left behind.
    rtl::TScopeExit restore([cursor] {
        ui::Screen->SetCursor(cursor);
        StopImportMessage();
    });
    rtl::TWordDocument doc;
    try {
        doc = rtl::ReadWordDocument(AFileName);
    } catch (const std::exception& e) {
        WordImportError(e.what());
    }
    const int n = static_cast<int>(doc.Fields.size());
    // Up to three fields go without a window. The extra step stands for the work after the loop: 4
    // fields give a maximum of 5, reached at the very end.
    if (n > 3) StartImportMessage(rtl::ExtractFileName(AFileName), n + 1);

    Data->Add("<ZELT_TEMPLATE>");
    Data->Add("<TEMPLATE NAME=\"" + Text2XML(WordTemplateName(AFileName)) + "\">");
    AddXMLData(Data, "", efType, "", "T");
    AddXMLData(Data, "", efStatus, "", "A");
    std::string boiler;
    std::vector<TBuiltField> fields;           // in the order first built
    std::map<std::string, size_t> known;        // a field's type and lines: its place in fields
    std::map<std::string, int> counters;        // per type name, the next number
    bool canceled = false;
    for (int l = 1; l <= n; ++l) {
        if (UpdateImportMessage(l)) {
            canceled = true;
            break;
        }
        // Texts[l - 1] is the text in front of field l, and one last piece follows the final
        // field. It is added before the field is judged, so a dropped field does not take its text
        // with it.
        boiler += Filtered(doc.Texts[static_cast<size_t>(l - 1)]);
        std::string typeName;
        std::vector<std::string> lines = FieldLines(doc.Fields[static_cast<size_t>(l - 1)], typeName);
        if (lines.empty()) continue;
        // The key covers the type and all settings. Check boxes off, on and off again yield
        // WORDFLD_BTTN_1, WORDFLD_BTTN_2 and WORDFLD_BTTN_1. It must be built before lines is
        // moved from below.
        std::string key = typeName;
        for (const std::string& line : lines) key += "," + line;
        auto found = known.find(key);
        if (found == known.end()) {
            int& next = counters.try_emplace(typeName, 1).first->second;
            fields.push_back({"WORDFLD_" + typeName + "_" + std::to_string(next++), std::move(lines)});
            // Keeps an index and not a pointer, because fields may move its elements when it
            // grows.
            found = known.emplace(key, fields.size() - 1).first;
        }
        boiler += "{FLD:" + fields[found->second].Name + "}";
    }
    if (canceled) {
        Data->Clear();
        // The progress window stays on top, so it is closed before the message box appears.
        StopImportMessage();
        InfoBox("Importing Word Document Canceled.", "Import Canceled", ui::MB_OK);
        return false;
    }
    boiler += Filtered(doc.Texts.back());
    // Generated names contain neither blank nor hyphen, so wrapping cannot split a marker. Other
    // characters in those names would have to respect this.
    AddXMLList(Data, nullptr, "", WrapText(boiler, " -", 80), efBoilerplate);
    const std::string description = "Imported on " + FormatWQDateTime("mmm dd yyyy hh:nn", WQNow()) +
                                    " from Word Document: " + AFileName;
    // Breaks at blanks only, which keeps hyphenated parts of the file name together.
    AddXMLList(Data, nullptr, "", WrapText(description, " ", 80), efDescription);
    Data->Add("</TEMPLATE>");
    // Without converted fields the whole section is left out.
    if (!fields.empty()) {
        Data->Add("<TEMPLATE_FIELDS>");
        for (const TBuiltField& f : fields) {
            Data->Add("<FIELD NAME=\"" + Text2XML(f.Name) + "\">");
            for (const std::string& line : f.Lines) Data->Add(line);
            Data->Add("</FIELD>");
        }
        Data->Add("</TEMPLATE_FIELDS>");
    }
    Data->Add("</ZELT_TEMPLATE>");
    if (frmTemplateImport) frmTemplateImport->gaugeImport->SetProgress(n + 1);
    return true;
}

}  // namespace zelt
