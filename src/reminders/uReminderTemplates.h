// What the reminder dialogs ask of the note templates: the screen-reader marks, the template
// fields of element texts and the boilerplate objects. The templates' answers are put in place
// at start-up; until then texts pass through unchanged and have no objects or fields.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/rtl/Strings.h"

namespace zelt {

// How a template field named in an element text is written when no control shows it.
struct TRemFieldInfo {
    std::string Default;          // the field's default text
    bool NoDefault = false;       // a text or link on lines of its own: nothing without a value
    bool DatePartOnly = false;    // a date field whose stored value carries ":" and more
};

struct TRemTemplateServices {
    std::function<void(std::string& Text)> StripScreenReaderCodes;
    std::function<void(std::string& Text)> AssignFieldIDs;
    std::function<std::string(const std::string& Text)> ResolveTemplateFields;
    std::function<bool(const std::string& Text, const rtl::TStrings* FldValues)> AreTemplateFieldsRequired;
    std::function<bool(const std::string& Name, TRemFieldInfo& Info)> FieldInfo;
    // The boilerplate check: errors go to Err (made on the first), the objects to ObjList.
    std::function<bool(const std::string& Text, const std::string& LineMark, rtl::TStrings* ObjList,
                       std::unique_ptr<rtl::TStringList>& Err)>
        BoilerplateOK;
    std::function<void(rtl::TStrings* Boilerplate)> GetTemplateText;
    // Fills the template fields left in a finished dialog's text through their dialogs.
    std::function<void(std::string& Text, const std::string& CaptionText)> CheckBoilerplate4Fields;
};

void SetRemTemplateServices(TRemTemplateServices Services);
const TRemTemplateServices& RemTemplateServices();

// The screen-reader marks taken out of Text; unchanged while no templates are in place.
void RemStripScreenReaderCodes(std::string& Text);

}  // namespace zelt
