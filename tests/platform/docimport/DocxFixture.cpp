/*
 * Builds a minimal .docx package for tests by joining strings and writes it with libzip. The field
 * functions assemble their form data and hand it to FormField, which wraps it in the runs of a
 * complex field. That XML, usually wrapped by Para, goes as Body to WriteDocx, which stores
 * DocumentXml(Body) beside the content types and relationships parts. Shown texts, defaults and
 * list entries are escaped on the way in, while Body, Runs and a text field's Type go in as they
 * stand, so callers must give well-formed XML there.
 */
#include "DocxFixture.h"

#include <zip.h>

#include <stdexcept>

namespace zelt::test {

namespace {

// Works in a single pass, so the ampersands it adds are not escaped again: a<b becomes a&lt;b.
// Quotes are replaced too, because the same function serves attribute values. Bytes of multi-byte
// UTF-8 characters fall through unchanged.
std::string Escaped(const std::string& Text) {
    std::string out;
    for (char c : Text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

// A complex field: begin (with the form data), the instruction, separate, the result, end.
std::string FormField(const std::string& Data, const std::string& Instruction, const std::string& Result) {
    // Data is XML and goes in raw, so callers escape the texts inside it first.
    std::string xml = "<w:r><w:fldChar w:fldCharType=\"begin\"><w:ffData><w:name w:val=\"F\"/><w:enabled/>" + Data +
                      "</w:ffData></w:fldChar></w:r>"
                      "<w:r><w:instrText xml:space=\"preserve\"> " + Instruction + " </w:instrText></w:r>";
    xml += "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r>";
    // Without a result no run is written and separate is followed directly by end, as for a check
    // box.
    if (!Result.empty()) xml += TextRun(Result);
    return xml + "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r>";
}

}  // namespace

std::string DocumentXml(const std::string& Body) {
    // Body may use only the w and r prefixes unless it declares others itself, since these two are
    // bound here.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
           "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
           "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><w:body>" +
           Body + "<w:sectPr/></w:body></w:document>";
}

void WriteDocx(const std::filesystem::path& File, const std::string& Body) {
    // Each row is an entry name and its bytes. The name word/document.xml appears three times, in
    // the Override, in the relationship's Target and as the entry itself, and the three must stay
    // in step or a reader cannot find the document.
    const std::string parts[][2] = {
        {"[Content_Types].xml",
         "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
         "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
         "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
         "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
         "<Override PartName=\"/word/document.xml\" "
         "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
         "</Types>"},
        {"_rels/.rels",
         "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" "
         "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
         "Target=\"word/document.xml\"/></Relationships>"},
        {"word/document.xml", DocumentXml(Body)},
    };
    int error = 0;
    // ZIP_TRUNCATE drops the entries of an existing file, so writing twice to one path leaves just
    // these three parts.
    zip_t* archive = zip_open(File.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive) throw std::runtime_error("cannot make " + File.string());
    for (const auto& part : parts) {
        // the archive copies the bytes when it is closed: they live in parts until then
        zip_source_t* source = zip_source_buffer(archive, part[1].data(), part[1].size(), 0);
        if (!source || zip_file_add(archive, part[0].c_str(), source, ZIP_FL_ENC_UTF_8) < 0) {
            // The archive takes over the source only when zip_file_add succeeds; after a failed
            // add it still belongs to this function.
            if (source) zip_source_free(source);
            zip_discard(archive);
            throw std::runtime_error("cannot add " + part[0]);
        }
    }
    // The file is written here, not while adding. A failed zip_close leaves the archive open, so
    // it has to be discarded before the throw.
    if (zip_close(archive) != 0) {
        zip_discard(archive);
        throw std::runtime_error("cannot write " + File.string());
    }
}

std::string Para(const std::string& Runs) { return "<w:p>" + Runs + "</w:p>"; }

std::string TextRun(const std::string& Text) {
    return "<w:r><w:t xml:space=\"preserve\">" + Escaped(Text) + "</w:t></w:r>";
}

// An empty Result falls back to Default, as in a form nobody has filled in: TextField("regular",
// "Ann", 10) writes the default Ann and the limit 10, and shows Ann.
std::string TextField(const std::string& Type, const std::string& Default, int MaxLength, const std::string& Result) {
    std::string data = "<w:textInput>";
    // A text input without w:type counts as regular, so the element is written for the other types
    // only.
    if (Type != "regular") data += "<w:type w:val=\"" + Type + "\"/>";
    if (!Default.empty()) data += "<w:default w:val=\"" + Escaped(Default) + "\"/>";
    // Zero or a negative length writes no limit.
    if (MaxLength > 0) data += "<w:maxLength w:val=\"" + std::to_string(MaxLength) + "\"/>";
    data += "</w:textInput>";
    return FormField(data, "FORMTEXT", Result.empty() ? Default : Result);
}

std::string CheckBoxField(bool Checked) {
    std::string data = "<w:checkBox><w:sizeAuto/>";
    // An on/off element without w:val means true, so the unchecked state has to spell out its 0.
    // No w:checked is written: the default alone carries the state.
    data += Checked ? "<w:default/>" : "<w:default w:val=\"0\"/>";
    data += "</w:checkBox>";
    return FormField(data, "FORMCHECKBOX", "");
}

// With the entries a and b, index 1 writes result and default 1 and shows b; index -1 writes
// neither element but still shows a; index 5 is written as given, with no shown text.
std::string DropDownField(const std::vector<std::string>& Entries, int DefaultIndex) {
    std::string data = "<w:ddList>";
    // a fresh form shows its default: the present choice is the default one
    if (DefaultIndex >= 0)
        data += "<w:result w:val=\"" + std::to_string(DefaultIndex) + "\"/><w:default w:val=\"" +
                std::to_string(DefaultIndex) + "\"/>";
    for (const std::string& e : Entries) data += "<w:listEntry w:val=\"" + Escaped(e) + "\"/>";
    data += "</w:ddList>";
    // The sign is tested before the cast, because -1 as size_t would be huge and the first entry
    // would not be shown.
    const size_t shown = DefaultIndex > 0 ? static_cast<size_t>(DefaultIndex) : 0;
    return FormField(data, "FORMDROPDOWN", shown < Entries.size() ? Entries[shown] : "");
}

}  // namespace zelt::test
