// The word-processor document reader on any bytes: as a .docx package and as the package's text
// part. It either refuses the input with its own error or gives one text more than fields, with
// field data in range; nothing else may come out of it.
#include <string>

#include "fuzz/FuzzTargets.h"
#include "platform/docimport/DocImport.h"

namespace zelt::fuzz {
namespace {

void CheckDocument(const rtl::TWordDocument& doc) {
    FUZZ_CHECK(doc.Texts.size() == doc.Fields.size() + 1);
    for (const rtl::TDocFormField& f : doc.Fields) {
        FUZZ_CHECK(f.Width >= 0);
        FUZZ_CHECK(f.DefaultIndex >= 1);
        if (f.Kind != rtl::TDocFormFieldKind::fkDropDown) FUZZ_CHECK(f.Entries.empty());
    }
}

}  // namespace

int DocxReader(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    for (bool currentAsDefault : {false, true}) {
        try {
            CheckDocument(rtl::ParseDocumentXML(bytes, currentAsDefault));
        } catch (const rtl::EDocImportError&) {
        }
    }
    try {
        CheckDocument(rtl::ReadDocxData(bytes));
    } catch (const rtl::EDocImportError&) {
    }
    return 0;
}

}  // namespace zelt::fuzz
