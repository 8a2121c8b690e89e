/*
 * Turns a .docx package into stretches of text split at its form fields. Control narrows from file
 * to bytes to XML: ReadDocx loads the file, ReadDocxData finds the text part and ReadPart unpacks
 * it, and ParseDocumentXML checks size and nesting before it builds a tree. TStoryReader then
 * walks that tree once, keeping a stack of open fields that decides whether text is kept, dropped
 * or remembered as a field's shown value. Size is checked again at each stage because the stages
 * can also be entered separately. The failures found here are raised as EDocImportError.
 */
#include "platform/docimport/DocImport.h"

#include <zip.h>

#include <algorithm>
#include <fstream>
#include <memory>

#include "platform/rtl/SysUtils.h"
#include "platform/xml/XmlDom.h"

namespace rtl {

namespace {

// A package above this size is not a document anyone types: refused before it fills the memory.
constexpr size_t MaxPackageBytes = 128u * 1024u * 1024u;
// The document's text part may hold no more than one template can (the template editor's file
// cap): a small zip may unpack to millions of paragraphs, whose tree takes seconds and gigabytes.
constexpr size_t MaxPartBytes = 16u * 1024u * 1024u;
constexpr const char* TooLarge = "The document is too large to be imported.";
// Nested tables reach a few dozen levels; far deeper nesting only comes from a crafted file.
constexpr int MaxNesting = 256;

// The transitional and the strict form of the format name the same elements under different
// namespaces; a root declaring either is accepted.
constexpr const char* MainNamespace = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
constexpr const char* StrictNamespace = "http://purl.oclc.org/ooxml/wordprocessingml/main";

// The deepest element nesting of the text, read before the text is parsed into a tree (whose
// walk would otherwise go as deep). A document type declaration is refused here as well.
void CheckStructure(const std::string& Xml) {
    int depth = 0;
    size_t i = 0;
    // Lands just past End, or at the end of the text when End is missing, which makes the next
    // find fail and ends the loop.
    auto skipTo = [&](const char* End) {
        const size_t at = Xml.find(End, i);
        i = at == std::string::npos ? Xml.size() : at + std::char_traits<char>::length(End);
    };
    while ((i = Xml.find('<', i)) != std::string::npos) {
        // Comments and CDATA sections must be recognised before the plain "<!" test, or they would
        // be refused as type declarations. Skipping them whole also keeps any "<" inside them from
        // counting as a tag.
        if (Xml.compare(i, 4, "<!--") == 0) {
            skipTo("-->");
        } else if (Xml.compare(i, 9, "<![CDATA[") == 0) {
            skipTo("]]>");
        } else if (Xml.compare(i, 2, "<?") == 0) {
            skipTo("?>");
        } else if (Xml.compare(i, 2, "<!") == 0) {
            throw EDocImportError("The document holds a document type declaration, which a document never needs.");
        } else if (Xml.compare(i, 2, "</") == 0) {
            --depth;
            skipTo(">");
        } else {
            // the tag's end, passing over quoted attribute values
            char quote = 0;
            // A ">" may stand inside a quoted value, so in <a b="x>y"> the tag ends at the second
            // one. Quote holds the mark that opened the value, so an apostrophe within double
            // quotes does not close it.
            size_t j = i + 1;
            for (; j < Xml.size(); ++j) {
                const char c = Xml[j];
                if (quote) {
                    if (c == quote) quote = 0;
                } else if (c == '"' || c == '\'') {
                    quote = c;
                } else if (c == '>') {
                    break;
                }
            }
            if (j >= Xml.size()) return;  // the parser reports the broken tag
            // An empty element such as <w:tab/> has no end tag to take its level back, so it must
            // not raise depth. With the limit at 256, the 256th open element passes and the 257th
            // throws.
            if (Xml[j - 1] != '/' && ++depth > MaxNesting)
                throw EDocImportError("The document's structure is nested too deeply to be read.");
            i = j + 1;
        }
    }
}

// Absent answers for a missing or empty value. Any text other than 0, false or off counts as on,
// so "1" and "true" both give true.
bool OnOff(const std::string& Value, bool Absent) {
    if (Value.empty()) return Absent;
    const std::string v = LowerCase(Value);
    return !(v == "0" || v == "false" || v == "off");
}

// Walks the main story, collecting the text runs and the form fields in order.
class TStoryReader {
public:
    TStoryReader(std::string Prefix, bool CurrentAsDefault)
        : FPrefix(std::move(Prefix)), FCurrentAsDefault(CurrentAsDefault) {}

    TWordDocument Read(const TXMLNode* Document) {
        for (int i = 0; i < Document->ChildCount(); ++i)
            if (Is(Document->ChildNodes(i), "body")) Walk(Document->ChildNodes(i));
        // The result is moved out, so a reader serves one Read.
        return std::move(FResult);
    }

private:
    // One complex field between its begin and end marks. Instruction grows until the separator;
    // from then on Result is set and the runs that follow belong to the field's result.
    struct TOpenField {
        bool Result = false;  // past its separator: what follows is its result
        bool Form = false;    // a form field: its result is not the document's text
        bool HasData = false;
        bool DefaultGiven = false;  // the form data names a default
        std::string Instruction;
        std::string Shown;  // a form field's result text
        TDocFormField Data;
    };

    // The local name of an element in the document's namespace; '' for other elements.
    std::string Local(const TXMLNode* Node) const {
        // With the prefix "w", "w:p" gives "p" while "a:p" gives ''. Without a prefix, a name
        // containing a colon is foreign. This keeps the text elements of drawings and other
        // vocabularies from being taken for story text.
        if (!Node->IsElement()) return {};
        const std::string& name = Node->NodeName();
        if (FPrefix.empty()) return name.find(':') == std::string::npos ? name : std::string();
        if (name.size() > FPrefix.size() + 1 && name.compare(0, FPrefix.size(), FPrefix) == 0 &&
            name[FPrefix.size()] == ':')
            return name.substr(FPrefix.size() + 1);
        return {};
    }
    bool Is(const TXMLNode* Node, const char* Name) const { return Local(Node) == Name; }
    std::string Attr(const TXMLNode* Node, const char* Name) const {
        const std::string qualified = FPrefix.empty() ? std::string(Name) : FPrefix + ":" + Name;
        if (Node->HasAttribute(qualified)) return Node->GetAttribute(qualified);
        return Node->GetAttribute(Name);
    }
    const TXMLNode* Child(const TXMLNode* Node, const char* Name) const {
        for (int i = 0; i < Node->ChildCount(); ++i)
            if (Is(Node->ChildNodes(i), Name)) return Node->ChildNodes(i);
        return nullptr;
    }
    // A missing element and an empty value both come back as ''; a caller that must tell them
    // apart has to ask Child as well, as FormData does for a text input's default.
    std::string ValOf(const TXMLNode* Node, const char* Name) const {
        const TXMLNode* c = Child(Node, Name);
        return c ? Attr(c, "val") : std::string();
    }

    bool Visible() const {
        // Every enclosing field counts, not just the innermost: an ordinary field inside another's
        // instruction, or inside a form field's result, stays hidden. With no field open, text is
        // visible.
        for (const TOpenField& f : FOpen)
            if (!f.Result || f.Form) return false;
        return true;
    }
    void Add(const std::string& Text) {
        if (Visible()) FResult.Texts.back() += Text;
    }

    // Recursion goes no deeper than the element nesting, which CheckStructure has bounded before
    // the tree was built.
    void Walk(const TXMLNode* Node) {
        for (int i = 0; i < Node->ChildCount(); ++i) {
            const TXMLNode* c = Node->ChildNodes(i);
            const std::string local = Local(c);
            if (local == "p") {
                Walk(c);
                // Added after the children so that it ends the paragraph, and through Add, so the
                // mark is dropped as well while a field hides its text.
                Add("\r");
            } else if (local == "r") {
                Run(c);
            } else if (local == "fldSimple") {
                Simple(c);
            } else if (local == "hyperlink" || local == "smartTag" || local == "ins" || local == "sdt" ||
                       local == "sdtContent" || local == "customXml" || local == "moveTo" || local == "tbl" ||
                       local == "tr" || local == "tc" || local == "bdo" || local == "dir") {
                Walk(c);
            }
            // the rest (properties, deleted text, drawings, other namespaces) holds no story text
        }
    }

    void Run(const TXMLNode* Node) {
        for (int i = 0; i < Node->ChildCount(); ++i) {
            const TXMLNode* c = Node->ChildNodes(i);
            const std::string local = Local(c);
            if (local == "t") {
                Add(c->Text());
                // Add has just dropped this text, since a form field's result is not visible; it
                // is kept here in case Emit needs it as the default. Tabs and breaks are not
                // collected.
                if (!FOpen.empty() && FOpen.back().Form && FOpen.back().Result) FOpen.back().Shown += c->Text();
            } else if (local == "tab" || local == "ptab") {
                Add("\t");
            } else if (local == "br") {
                const std::string type = Attr(c, "type");
                Add(type == "page" ? "\f" : type == "column" ? "\x0e" : "\v");
            } else if (local == "cr") {
                Add("\v");
            } else if (local == "noBreakHyphen") {
                Add("-");
            } else if (local == "softHyphen") {
                Add("\x1f");
            } else if (local == "fldChar") {
                FieldChar(c);
            } else if (local == "instrText") {
                // An instruction may be split over several runs, "FORM" then "TEXT", so the pieces
                // are joined and judged at the separator or end mark. A nested field collects its
                // own, being the last on the stack.
                if (!FOpen.empty() && !FOpen.back().Result) FOpen.back().Instruction += c->Text();
            }
        }
    }

    // Begin pushes a field, separate fixes its kind, end pops it and may emit it. A separate or
    // end mark with no open field is ignored.
    void FieldChar(const TXMLNode* Node) {
        const std::string type = Attr(Node, "fldCharType");
        if (type == "begin") {
            TOpenField f;
            if (const TXMLNode* data = Child(Node, "ffData")) {
                f.HasData = true;
                f.Data = FormData(data, f.DefaultGiven);
            }
            FOpen.push_back(std::move(f));
        } else if (type == "separate") {
            if (FOpen.empty()) return;
            // The kind must be known before the result runs arrive, because Visible and the
            // collecting of Shown both depend on Form.
            Decide(FOpen.back());
            FOpen.back().Result = true;
        } else if (type == "end") {
            if (FOpen.empty()) return;
            TOpenField f = std::move(FOpen.back());
            // A field may end without a separator, and then its kind has not been decided yet.
            if (!f.Result) Decide(f);
            // The field leaves the stack before Visible is asked; still on it, its own Form flag
            // would hide it and no form field would ever be emitted. What Visible then tests is
            // the enclosing fields alone.
            FOpen.pop_back();
            if (f.Form && Visible()) Emit(f);
        }
    }

    // A field is a form field by its instruction; its data, when it has none, is the kind's defaults.
    void Decide(TOpenField& Field) const {
        // Instructions usually carry leading blanks and switches, so " FORMTEXT \* MERGEFORMAT"
        // must match by its beginning after trimming.
        const std::string instruction = UpperCase(TrimLeft(Field.Instruction));
        if (instruction.starts_with("FORMTEXT")) {
            Field.Form = true;
            if (!Field.HasData) Field.Data.Kind = TDocFormFieldKind::fkTextInput;
        } else if (instruction.starts_with("FORMCHECKBOX")) {
            Field.Form = true;
            if (!Field.HasData) Field.Data.Kind = TDocFormFieldKind::fkCheckBox;
        } else if (instruction.starts_with("FORMDROPDOWN")) {
            Field.Form = true;
            if (!Field.HasData) Field.Data.Kind = TDocFormFieldKind::fkDropDown;
        }
    }

    // A converted document keeps only a field's present state: it stands for the default.
    TDocFormField FormData(const TXMLNode* Data, bool& DefaultGiven) const {
        TDocFormField f;
        if (const TXMLNode* box = Child(Data, "checkBox")) {
            f.Kind = TDocFormFieldKind::fkCheckBox;
            const TXMLNode* d = Child(box, "default");
            // A stated default wins over the present state even for a converted document. An
            // element without a value means on, hence the true passed to OnOff; with no element at
            // all the box stays unchecked.
            if (!d && FCurrentAsDefault) d = Child(box, "checked");
            if (d) f.Checked = OnOff(Attr(d, "val"), true);
        } else if (const TXMLNode* list = Child(Data, "ddList")) {
            f.Kind = TDocFormFieldKind::fkDropDown;
            for (int i = 0; i < list->ChildCount(); ++i)
                if (Is(list->ChildNodes(i), "listEntry")) f.Entries.push_back(Attr(list->ChildNodes(i), "val"));
            // Entry "2" becomes 3, the third entry; a missing or negative index becomes 1. The
            // upper end is not held to the number of entries, so an empty list yields 1 too.
            std::string index = ValOf(list, "default");
            if (index.empty() && FCurrentAsDefault) index = ValOf(list, "result");
            // the package counts entries from 0
            f.DefaultIndex = std::max(0, StrToIntDef(index, 0)) + 1;
        } else if (const TXMLNode* input = Child(Data, "textInput")) {
            f.Kind = TDocFormFieldKind::fkTextInput;
            const std::string type = ValOf(input, "type");
            f.TextType = type == "number"        ? TDocTextInputType::tiNumber
                         : type == "date"        ? TDocTextInputType::tiDate
                         : type == "currentDate" ? TDocTextInputType::tiCurrentDate
                         : type == "currentTime" ? TDocTextInputType::tiCurrentTime
                         : type == "calculated"  ? TDocTextInputType::tiCalculation
                                                 : TDocTextInputType::tiRegular;
            f.Default = ValOf(input, "default");
            // Presence is recorded, not content: a default element with an empty value still
            // counts as given and keeps Emit from putting the shown text in its place.
            DefaultGiven = Child(input, "default") != nullptr;
            f.Width = std::max(0, StrToIntDef(ValOf(input, "maxLength"), 0));
        }
        return f;
    }

    // A simple field carries its instruction as an attribute and its result as its runs.
    void Simple(const TXMLNode* Node) {
        // This field never goes on the stack. A form field's runs are simply not walked, so its
        // Shown stays empty, while an ordinary field's runs are walked as story text.
        TOpenField f;
        f.Instruction = Attr(Node, "instr");
        Decide(f);
        if (f.Form) {
            if (Visible()) Emit(f);
            return;
        }
        Walk(Node);
    }

    // Each field closes the current text and opens a new one, which keeps Texts one longer than
    // Fields. "Name: ", a field and " Age" give the texts "Name: " and " Age".
    void Emit(const TOpenField& Field) {
        FResult.Fields.push_back(Field.Data);
        TDocFormField& f = FResult.Fields.back();
        if (FCurrentAsDefault && !Field.DefaultGiven && f.Kind == TDocFormFieldKind::fkTextInput && !Blank(Field.Shown))
            f.Default = Field.Shown;
        FResult.Texts.emplace_back();
    }

    // blanks, and the en spaces and no-break spaces an empty field shows
    static bool Blank(const std::string& Text) {
        // Works on UTF-8 bytes: an en space takes three and a no-break space two, so the index
        // moves by whole characters. Empty text counts as blank.
        for (size_t i = 0; i < Text.size();) {
            if (Text[i] == ' ') {
                ++i;
            } else if (Text.compare(i, 3, "\xE2\x80\x82") == 0) {
                i += 3;
            } else if (Text.compare(i, 2, "\xC2\xA0") == 0) {
                i += 2;
            } else {
                return false;
            }
        }
        return true;
    }

    std::string FPrefix;
    bool FCurrentAsDefault;
    // Open fields, the innermost last.
    std::vector<TOpenField> FOpen;
    TWordDocument FResult;
};

std::string ReadPart(zip_t* Archive, zip_int64_t Index) {
    // the size the package gives is only a first look; the reading below stops at the cap too
    zip_stat_t stat;
    // The size may be read only when its valid flag is set; libzip does not promise to fill every
    // member.
    if (zip_stat_index(Archive, static_cast<zip_uint64_t>(Index), 0, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE) &&
        stat.size > MaxPartBytes)
        throw EDocImportError(TooLarge);
    zip_file_t* file = zip_fopen_index(Archive, static_cast<zip_uint64_t>(Index), 0);
    if (!file) throw EDocImportError(std::string("The document's text could not be unpacked: ") + zip_strerror(Archive));
    std::string out;
    char buffer[64 * 1024];
    for (;;) {
        // one byte past the cap is enough to refuse it
        const size_t room = MaxPartBytes + 1 - out.size();
        // Room is never 0 here, since a full buffer past the cap has already thrown; a zero-length
        // read would look like the end. A part of exactly the cap leaves room for one byte, reads
        // none and is accepted.
        const zip_int64_t n = zip_fread(file, buffer, std::min(sizeof buffer, room));
        if (n < 0) {
            // The message belongs to the open file, so it is copied before the file is closed.
            const std::string why = zip_file_strerror(file);
            zip_fclose(file);
            throw EDocImportError("The document's text could not be unpacked: " + why);
        }
        if (n == 0) break;
        out.append(buffer, static_cast<size_t>(n));
        if (out.size() > MaxPartBytes) {
            zip_fclose(file);
            throw EDocImportError(TooLarge);
        }
    }
    zip_fclose(file);
    return out;
}

}  // namespace

TWordDocument ParseDocumentXML(const std::string& Xml, bool CurrentAsDefault) {
    if (Xml.size() > MaxPartBytes) throw EDocImportError(TooLarge);
    CheckStructure(Xml);
    TXMLDocument doc;
    std::string error;
    if (!doc.LoadXML(Xml, &error)) throw EDocImportError("The document's text is damaged: " + error);
    const TXMLNode* root = doc.DocumentElement();
    if (!root) throw EDocImportError("The document holds no text.");
    // the prefix the package gives the word-processing namespace (almost always "w")
    std::string prefix = "w";
    // The first attribute holding either namespace decides: xmlns:x gives "x", and the root must
    // then be "x:document"; a plain xmlns gives no prefix, and the root must be "document".
    for (int i = 0; i < root->AttributeCount(); ++i) {
        const TXMLAttribute& a = root->Attributes(i);
        if (a.Value != MainNamespace && a.Value != StrictNamespace) continue;
        if (a.Name == "xmlns") prefix.clear();
        else if (a.Name.rfind("xmlns:", 0) == 0) prefix = a.Name.substr(6);
        break;
    }
    const std::string expected = prefix.empty() ? "document" : prefix + ":document";
    if (root->NodeName() != expected) throw EDocImportError("The document holds no word-processing text.");
    return TStoryReader(prefix, CurrentAsDefault).Read(root);
}

TWordDocument ReadDocxData(const std::string& Bytes, bool CurrentAsDefault) {
    zip_error_t error;
    zip_error_init(&error);
    // The 0 leaves the buffer with the caller: libzip reads Bytes in place, so it must outlive the
    // archive, which the guard closes before this function returns.
    zip_source_t* source = zip_source_buffer_create(Bytes.data(), Bytes.size(), 0, &error);
    if (!source) {
        zip_error_fini(&error);
        throw EDocImportError("The document could not be read.");
    }
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    if (!archive) {
        // A failed open leaves the source with the caller, who must free it; after a successful
        // one the archive owns it, and freeing it here would release it twice.
        zip_source_free(source);
        zip_error_fini(&error);
        throw EDocImportError("The file is not a word-processor document (.docx).");
    }
    zip_error_fini(&error);
    // Discards the archive without writing anything, also when ReadPart or the parsing throws.
    std::unique_ptr<zip_t, void (*)(zip_t*)> guard(archive, [](zip_t* a) { zip_discard(a); });
    // The exact name is preferred; the search ignoring case is a fallback for packages that spell
    // it differently.
    zip_int64_t index = zip_name_locate(archive, "word/document.xml", 0);
    if (index < 0) index = zip_name_locate(archive, "word/document.xml", ZIP_FL_NOCASE);
    if (index < 0) throw EDocImportError("The file is not a word-processor document (.docx): it holds no document text.");
    return ParseDocumentXML(ReadPart(archive, index), CurrentAsDefault);
}

TWordDocument ReadDocx(const std::string& FileName, bool CurrentAsDefault) {
    std::ifstream in(FileName, std::ios::binary);
    if (!in) throw EDocImportError("The document " + FileName + " could not be opened.");
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    // Tested before the cast, as -1 would turn into a huge unsigned size and be reported as too
    // large. The limit is then applied before the buffer is allocated.
    if (size < 0) throw EDocImportError("The document " + FileName + " could not be read.");
    if (static_cast<size_t>(size) > MaxPackageBytes) throw EDocImportError(TooLarge);
    in.seekg(0, std::ios::beg);
    std::string bytes(static_cast<size_t>(size), '\0');
    if (!in.read(bytes.data(), size)) throw EDocImportError("The document " + FileName + " could not be read.");
    return ReadDocxData(bytes, CurrentAsDefault);
}

}  // namespace rtl
