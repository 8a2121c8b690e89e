// Template files: a template with its descendants written as XML, and read back as new templates.
#include <string>

#include "foundation/QBFn.h"
#include "foundation/XMLUtils.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "templates/fields/uTemplateFields.h"
#include "templates/uTemplates.h"

namespace zelt {

namespace {

// The element of each exported value, with the record piece it fills on import (0: none).
struct TExportTag {
    const char* Tag;
    int Piece;
};
// StartTag and EndTag index this table by TTemplateExportField, so the rows must keep the order of
// that enum. Piece numbers count from 1 and must not exceed 18, the size of the vector
// CreateFromXML fills.
constexpr TExportTag ExportTags[] = {
    {"NAME", 4},         {"BLANK_LINES", 6},     {"TYPE", 2},           {"STATUS", 3},
    {"EXCLUDE_FROM_GROUP_BOILERPLATE", 5},      {"DIALOG", 9},         {"DISPLAY_ONLY", 10},
    {"FIRST_LINE", 11},  {"ONE_ITEM_ONLY", 12},  {"HIDE_DIALOG_ITEMS", 13},
    {"HIDE_TREE_ITEMS", 14}, {"INDENT_ITEMS", 15}, {"LOCK", 18},       {"BOILERPLATE_TEXT", 0},
    {"DESCRIPTION", 0},  {"ITEMS", 0},
};

// CanExportXML writes such a template with type "C", so an exported root comes back as an ordinary
// folder.
bool IsRootType(TTemplateType Type) {
    return Type == TTemplateType::ttMyRoot || Type == TTemplateType::ttRoot || Type == TTemplateType::ttTitles ||
           Type == TTemplateType::ttConsults || Type == TTemplateType::ttProcedures;
}

// A root's code (or any code of a root type) read from a file makes a folder: a file never
// makes another user's shared root or a link root.
bool IsRootCode(const std::string& Code) {
    for (const char* c : {"P", "R", "TF", "CF", "OF"})
        if (Code == c) return true;
    return false;
}

// Tab, CR and LF stay; other control characters cannot be written into a template file.
std::string WithoutControls(const std::string& Text) {
    std::string out;
    out.reserve(Text.size());
    // The cast keeps bytes from 0x80 up; as a signed char they would be negative and be dropped
    // with the control characters.
    for (char c : Text)
        if (static_cast<unsigned char>(c) >= 0x20 || c == '\t' || c == '\r' || c == '\n') out += c;
    return out;
}

// A text read from a file must not carry the record's delimiter into the pieces after it.
std::string WithoutDelimiter(std::string Text) {
    for (char& c : Text)
        if (c == '^') c = ' ';
    return Text;
}

std::string StartTag(TTemplateExportField Field) { return std::string("<") + ExportTags[Field].Tag + ">"; }
std::string EndTag(TTemplateExportField Field) { return std::string("</") + ExportTags[Field].Tag + ">"; }

}  // namespace

// The length test comes first, so reading Name[0] is valid. Length is counted in bytes, and only
// ASCII letters and digits may start a name.
bool BadTemplateName(const std::string& Name) {
    if (Name == "New Template" || Name.size() < 3) return true;
    const unsigned char c = static_cast<unsigned char>(Name[0]);
    return !((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'));
}

// Does not return: Result travels in the exception for the caller that catches it.
void XMLImportError(int Result) {
    throw ETemplateXMLImportError(
        "Error Importing Template.  File does not contain Template information or may be corrupted.", Result);
}

// Leaves out a value that is empty or equal to its default, so a missing element is normal in a
// file. A gap of 0 writes nothing; a gap of 2 writes <BLANK_LINES>2</BLANK_LINES>.
void AddXMLData(rtl::TStrings* Data, const std::string& Pad, TTemplateExportField FldType, const std::string& DefValue,
                const std::string& Value) {
    if (Value.empty() || Value == DefValue) return;
    Data->Add(Pad + "  " + StartTag(FldType) + Text2XML(WithoutControls(Value)) + EndTag(FldType));
}

// Only true is written. On import a missing flag leaves its piece empty, not "0".
void AddXMLBool(rtl::TStrings* Data, const std::string& Pad, TTemplateExportField FldType, bool Value) {
    AddXMLData(Data, Pad, FldType, "0", Value ? "1" : "0");
}

// Writes each line as its own <p>, which keeps the line structure without relying on line breaks
// inside an element. When Fields is given, the field names used in the text are collected there.
void AddXMLList(rtl::TStrings* Data, rtl::TStrings* Fields, const std::string& Pad, const std::string& Txt,
                TTemplateExportField FldType) {
    if (Txt.empty()) return;
    Data->Add(Pad + "  " + StartTag(FldType));
    rtl::TStringList lines;
    lines.SetText(Txt);
    for (int i = 0; i < lines.Count(); ++i) Data->Add(Pad + "    <p>" + Text2XML(WithoutControls(lines[i])) + "</p>");
    Data->Add(Pad + "  " + EndTag(FldType));
    if (Fields) ListTemplateFields(Txt, Fields);
}

// Extends the list with fields that are named inside other fields, at any depth. The list is also
// the work queue: names added at the end are reached by the same loop. Names without a field are
// removed.
void ExpandEmbeddedFields(rtl::TStrings* flds) {
    // Ignoring case here is what ends the loop when two fields name each other: a name already in
    // the list is not queued again.
    auto listed = [flds](const std::string& Name) {
        for (int i = 0; i < flds->Count(); ++i)
            if (rtl::SameText((*flds)[i], Name)) return true;
        return false;
    };
    for (int i = 0; i < flds->Count();) {
        TTemplateField* field = GetTemplateField((*flds)[i], false);
        if (!field) {
            // The next name moves into position i, so the index must not advance.
            flds->Delete(i);
            continue;
        }
        std::string text;
        switch (field->FldType()) {
            case TTemplateFieldType::dftComboBox:
            case TTemplateFieldType::dftButton:
            case TTemplateFieldType::dftCheckBoxes:
            case TTemplateFieldType::dftRadioButtons:
            case TTemplateFieldType::dftText: text = field->Items(); break;
            case TTemplateFieldType::dftHyperlink: text = field->URL().empty() ? field->EditDefault() : field->URL(); break;
            default: break;
        }
        for (size_t at = text.find("{FLD:"); at != std::string::npos; at = text.find("{FLD:", at)) {
            // The 5 is the length of "{FLD:". In "{FLD:AGE}" the brace is at 8, so the name starts
            // at 5 and is 8 - 0 - 5 = 3 characters long. A marker without a closing brace ends the
            // scan of this text.
            const size_t close = text.find('}', at + 5);
            if (close == std::string::npos) break;
            const std::string name = text.substr(at + 5, close - at - 5);
            if (!name.empty() && !listed(name)) flds->Add(name);
            at = close + 1;
        }
        ++i;
    }
}

// Writes this template and, by recursion, its descendants. One bad name anywhere in the tree makes
// the whole export return false, and the lines written up to then stay in Data, so Data is
// complete only when the result is true.
bool TTemplate::CanExportXML(rtl::TStrings* Data, rtl::TStrings* Fields, int IndentLevel) {
    if (BadTemplateName(FPrintName)) {
        InfoBox("Can not export template.\r\nTemplate has an invalid name: " + FPrintName +
                    ".\r\n\r\nValid Template names must start with an alphanumber character, and be at least 3 "
                    "characters in length.\r\nIn addition, no template can be named \"New Template\".",
                "Error", ui::MB_OK | ui::MB_ICONERROR);
        return false;
    }
    const std::string pad(static_cast<size_t>(IndentLevel), ' ');
    Data->Add(pad + "<TEMPLATE NAME=\"" + Text2XML(WithoutControls(FPrintName)) + "\">");
    AddXMLData(Data, pad, efBlankLines, "0", std::to_string(FGap));
    // Type and status have an empty default, so they are written even when they hold the usual
    // value.
    AddXMLData(Data, pad, efType, "", IsRootType(FRealType) ? "C" : TemplateTypeCode(FRealType));
    AddXMLData(Data, pad, efStatus, "", FActive ? "A" : "I");
    AddXMLBool(Data, pad, efExclude, FExclude);
    AddXMLBool(Data, pad, efDialog, FDialog);
    AddXMLBool(Data, pad, efDisplayOnly, FDisplayOnly);
    AddXMLBool(Data, pad, efFirstLine, FFirstLine);
    AddXMLBool(Data, pad, efOneItemOnly, FOneItemOnly);
    AddXMLBool(Data, pad, efHideDialogItems, FHideDlgItems);
    AddXMLBool(Data, pad, efHideTreeItems, FHideItems);
    AddXMLBool(Data, pad, efIndentItems, FIndentItems);
    AddXMLBool(Data, pad, efLock, FLock);
    AddXMLList(Data, Fields, pad, GetBoilerplate(), efBoilerplate);
    AddXMLList(Data, Fields, pad, GetDescription(), efDescription);
    const std::vector<TTemplate*> items = GetItems();
    if (!items.empty()) {
        Data->Add(pad + "  " + StartTag(efItems));
        for (TTemplate* child : items)
            if (!child->CanExportXML(Data, Fields, IndentLevel + 4)) return false;
        Data->Add(pad + "  " + EndTag(efItems));
    }
    Data->Add(pad + "</TEMPLATE>");
    return true;
}

// Applies field renames to the boilerplate of this template and its descendants. A line of List
// holds the old name, a flag and the new name; only lines with flag "0" are applied, so
// "AGE^0^AGE1" turns {FLD:AGE} into {FLD:AGE1}.
void TTemplate::UpdateImportedFieldNames(const rtl::TStrings* List) {
    // a renamed marker carries this mark until all lines are done, so that a later line never
    // renames it again (A to B, then B to C, leaves A's markers on B)
    static const std::string Guard = std::string("\x01^@^\x02");
    bool asked = false;
    bool changed = false;
    std::string text = GetBoilerplate();
    for (int i = 0; i < List->Count(); ++i) {
        const std::string& line = (*List)[i];
        if (Piece(line, '^', 2) != "0") continue;
        const std::string from = "{FLD:" + Piece(line, '^', 1) + "}";
        const std::string to = "{FLD:" + Guard + Piece(line, '^', 3) + "}";
        // The search goes on behind the replacement, so text just written is not examined again
        // for the same line.
        for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
            // CanModify is asked once, and only when a marker was really found; a template without
            // such markers is never asked about.
            if (!asked) {
                asked = true;
                if (!CanModify()) return;
            }
            text.replace(at, from.size(), to);
            changed = true;
        }
    }
    if (changed) {
        // The marks must be gone before the text is stored, since they are no part of a field
        // name.
        for (size_t at = text.find(Guard); at != std::string::npos; at = text.find(Guard, at)) text.erase(at, Guard.size());
        // imported templates are new: no backup to keep
        FBoilerplate = text;
        FBoilerPlateLoaded = true;
    }
    for (TTemplate* child : GetItems()) child->UpdateImportedFieldNames(List);
}

// Builds an 18-piece record from the element, makes the template from it, then adds texts and
// children. The store owns the result; the returned pointer is only a reference to it. An active
// root named Pain with gap 2 and owner 55 starts as "0^C^A^Pain^^2^55".
TTemplate* TTemplate::CreateFromXML(const rtl::TXMLNode* Element, const std::string& Owner) {
    std::vector<std::string> pieces(18);
    pieces[0] = "0";
    // CanExportXML writes the name as an attribute. A NAME element, if the file has one, replaces
    // it in the loop below.
    pieces[3] = WithoutDelimiter(FindXMLAttributeValue(Element, "NAME"));
    pieces[6] = Owner;
    const rtl::TXMLNode* boilerplate = nullptr;
    const rtl::TXMLNode* description = nullptr;
    const rtl::TXMLNode* items = nullptr;
    for (int i = 0; i < Element->ChildCount(); ++i) {
        const rtl::TXMLNode* child = Element->ChildNodes(i);
        if (!child->IsElement()) continue;
        for (const TExportTag& tag : ExportTags) {
            if (!rtl::SameText(child->NodeName(), tag.Tag)) continue;
            // Piece numbers count from 1, the vector from 0. When an element occurs twice, the
            // later one wins.
            if (tag.Piece > 0) pieces[static_cast<size_t>(tag.Piece - 1)] = WithoutDelimiter(child->Text());
            if (rtl::SameText(tag.Tag, "BOILERPLATE_TEXT")) boilerplate = child;
            if (rtl::SameText(tag.Tag, "DESCRIPTION")) description = child;
            if (rtl::SameText(tag.Tag, "ITEMS")) items = child;
        }
    }
    if (IsRootCode(pieces[1])) pieces[1] = "C";
    // Only an exact "A" makes an active template; a missing or unknown status makes an inactive
    // one.
    if (pieces[2] != "A") pieces[2] = "I";
    // the owner is the importing user's, whatever the file says
    pieces[6] = Owner;
    std::string line;
    for (size_t i = 0; i < pieces.size(); ++i) line += (i ? "^" : "") + pieces[i];
    auto made = std::make_unique<TTemplate>(line);
    TTemplate* tmpl = made.get();
    tmpl->FCloning = true;
    if (boilerplate) tmpl->SetBoilerplate(GetXMLWPText(boilerplate));
    else tmpl->SetBoilerplate("");
    if (description) tmpl->SetDescription(GetXMLWPText(description));
    else tmpl->SetDescription("");
    if (items) {
        tmpl->GetItems();
        for (int i = 0; i < items->ChildCount(); ++i) {
            const rtl::TXMLNode* child = items->ChildNodes(i);
            // The recursive call has already given the child to the store, so AddChild receives a
            // plain pointer and children are stored before their parent.
            if (child->IsElement() && rtl::SameText(child->NodeName(), "TEMPLATE"))
                tmpl->AddChild(CreateFromXML(child, Owner));
        }
    }
    tmpl->FCloning = false;
    tmpl->BackupItems();
    if (!Templates) Templates = std::make_unique<TTemplateStore>();
    // Moving the unique_ptr does not move the template itself, so tmpl stays valid for the return.
    Templates->Add("0", std::move(made));
    return tmpl;
}

}  // namespace zelt
