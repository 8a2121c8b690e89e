// The template field record, its codes, the session's field cache, saving and the name checks.
#include "templates/fields/uTemplateFields.h"

#include <algorithm>
#include <charconv>

#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "templates/rTemplates.h"

namespace zelt {

// The position in this table is the numeric value of TTemplateFieldType, and the two tables below
// follow the same order. Index 2, for example, is code "C", description "Combo Box" and name
// "LIST". A new type needs an entry at the same place in all three.
const char* const TemplateFieldTypeCodes[TemplateFieldTypeCount] = {"",  "E", "C", "B", "X", "R",
                                                                    "D", "N", "H", "W", "T", "S"};
// The first column is the long text, the second the short one; ConvertCodes2Text picks between
// them.
const char* const TemplateFieldTypeDesc[TemplateFieldTypeCount][2] = {
    {"", ""},
    {"Edit Box", "Edit"},
    {"Combo Box", "Combo"},
    {"Button", "Button"},
    {"Check Boxes", "Check"},
    {"Radio Buttons", "Radio"},
    {"Date", "Date"},
    {"Number", "Num"},
    {"Hyperlink", "Link"},
    {"Word Processing", "WP"},
    {"Display Text", "Text"},
    {"Screen Reader Stop", "SRStop"}};
const char* const FldNames[TemplateFieldTypeCount] = {"",     "EDIT", "LIST", "BTTN", "CBOX", "RBTN",
                                                      "DATE", "NUMB", "LINK", "WRDP", "TEXT", "SRST"};
// Indexed by TTmplFldDateType, in step with the descriptions below. The empty first entry stands
// for an unknown date type, which SaveError sends as "@".
const char* const TemplateFieldDateCodes[TemplateDateTypeCount] = {"", "D", "T", "R", "C", "Y", "M"};
const char* const TemplateDateTypeDesc[TemplateDateTypeCount][2] = {
    {"", ""}, {"Date", "Date"}, {"Date & Time", "Time"}, {"Date & Req Time", "R.Time"},
    {"Date Combo", "C.Date"}, {"Year", "Year"}, {"Year & Month", "Month"}};

namespace {

// Every live field is listed here: the constructor adds it and the destructor takes it out. The
// pointers are owning in effect, as FinalizeTemplateFields deletes whatever is left.
std::vector<TTemplateField*> uTmplFlds;
// Counts the new fields made so far and supplies their temporary negative IDs.
int uNewTemplateFieldIDCnt = 0;

// The fields still cached go with the unit at the end of the run (declared after the cache, so
// it goes first).
struct TFieldCacheEnd {
    ~TFieldCacheEnd() { FinalizeTemplateFields(); }
} FieldCacheEnd;

// A whole number, or Default when Text is none.
int IntOf(const std::string& Text, int Default = 0) {
    int value = 0;
    const char* first = Text.data();
    const char* last = first + Text.size();
    // std::from_chars doesn't accept a leading plus sign, so it is stepped over.
    if (first != last && *first == '+') ++first;
    auto [end, error] = std::from_chars(first, last, value);
    // The whole text must be used up: "12" gives 12, while "12a", an empty text or a number too
    // large for int gives Default.
    return first != last && error == std::errc() && end == last ? value : Default;
}

// Splits text into lines through TStringList, so line breaks are treated as they are elsewhere in
// string lists.
std::vector<std::string> ItemLines(const std::string& Items) {
    rtl::TStringList lines;
    lines.SetText(Items);
    std::vector<std::string> result;
    for (int i = 0; i < lines.Count(); ++i) result.push_back(lines[i]);
    return result;
}

const char* TypeCode(TTemplateFieldType Type) { return TemplateFieldTypeCodes[static_cast<int>(Type)]; }
const char* DateCode(TTmplFldDateType Type) { return TemplateFieldDateCodes[static_cast<int>(Type)]; }

}  // namespace

// This is the live list, not a copy. Creating or deleting a field while looping over it
// invalidates the iterators.
const std::vector<TTemplateField*>& TemplateFieldCache() { return uTmplFlds; }

// Builds a field from loaded lines: the ID first, then a line of pieces parted by "^", then any
// number of lines tagged D, U or I. Without a positive ID and a second line it becomes a new,
// unsaved field instead. Either way it enters the cache, so a field should live on the heap, where
// the cleanup can delete it.
TTemplateField::TTemplateField(const rtl::TStrings* AData) {
    const int value = AData && AData->Count() > 0 ? IntOf((*AData)[0]) : 0;
    if (value > 0 && AData->Count() >= 2) {
        FID = std::to_string(value);
        const std::string line = (*AData)[1];
        FFldName = Piece(line, '^', 1);
        FFldType = TemplateFieldCode2Field(Piece(line, '^', 2));
        FInactive = Piece(line, '^', 3) == "1";
        FMaxLen = IntOf(Piece(line, '^', 4));
        FEditDefault = Piece(line, '^', 5);
        FJRText = Piece(line, '^', 6);
        // The default item arrives as a position counted from 1. It is turned into the item's text
        // in the loop below; 0 matches no item and leaves the default empty.
        const int defaultItem = IntOf(Piece(line, '^', 7));
        int itemCount = 0;
        for (int i = 2; i < AData->Count(); ++i) {
            const std::string entry = (*AData)[i];
            const std::string kind = Piece(entry, '^', 1);
            const std::string text = Piece(entry, '^', 2);
            if (kind == "D") {
                FNotes += text + "\r\n";
            } else if (kind == "U") {
                FURL = text;
            } else if (kind == "I") {
                FItems += text + "\r\n";
                if (++itemCount == defaultItem) FItemDefault = text;
            }
        }
        FRequired = Piece(line, '^', 8) == "1";
        FSepLines = Piece(line, '^', 9) == "1";
        FTextLen = IntOf(Piece(line, '^', 10));
        FIndent = IntOf(Piece(line, '^', 11));
        FPad = IntOf(Piece(line, '^', 12));
        FMinVal = IntOf(Piece(line, '^', 13));
        FMaxVal = IntOf(Piece(line, '^', 14));
        FIncrement = IntOf(Piece(line, '^', 15));
        FDateType = TemplateDateCode2DateType(Piece(line, '^', 16));
        FModified = false;
        FNameChanged = false;
    } else {
        // The complement of the counter gives -1, -2, -3 and so on, which can't collide with the
        // positive IDs of saved fields and makes NewField true.
        FID = std::to_string(~uNewTemplateFieldIDCnt);
        ++uNewTemplateFieldIDCnt;
        FFldName = NewTemplateField;
        // A new field counts as modified from the start, so it is included when the modified
        // fields are saved or cleared.
        FModified = true;
    }
    uTmplFlds.push_back(this);
}

// Removes the field from the cache, so no dangling pointer stays behind. The loops that delete
// fields rely on this to shrink the list.
TTemplateField::~TTemplateField() {
    auto at = std::find(uTmplFlds.begin(), uTmplFlds.end(), this);
    if (at != uTmplFlds.end()) uTmplFlds.erase(at);
}

// Copies the content only. ID, lock and the modified and name-changed flags stay those of the
// target, and the members are written directly, so CanModify isn't asked and no lock is taken.
void TTemplateField::Assign(const TTemplateField* AFld) {
    if (!AFld) return;
    FMaxLen = AFld->FMaxLen;
    FFldName = AFld->FFldName;
    FJRText = AFld->FJRText;
    FEditDefault = AFld->FEditDefault;
    FNotes = AFld->FNotes;
    FItems = AFld->FItems;
    FInactive = AFld->FInactive;
    FItemDefault = AFld->FItemDefault;
    FFldType = AFld->FFldType;
    FRequired = AFld->FRequired;
    FSepLines = AFld->FSepLines;
    FTextLen = AFld->FTextLen;
    FIndent = AFld->FIndent;
    FPad = AFld->FPad;
    FMinVal = AFld->FMinVal;
    FMaxVal = AFld->FMaxVal;
    FIncrement = AFld->FIncrement;
    FDateType = AFld->FDateType;
    FURL = AFld->FURL;
}

// Temporary IDs are negative and saved ones positive, so the sign alone decides. An ID that isn't
// a number reads as 0 and counts as new.
bool TTemplateField::NewField() const { return IntOf(FID) <= 0; }

// The gate before each edit through a setter. The first change to a saved field locks it on the
// server; if that fails, the user is told and the change is refused. A new field has no server
// record and needs no lock. Once the field is modified or locked, later calls return at once.
bool TTemplateField::CanModify() {
    if (FModified || FLocked) return true;
    if (IntOf(FID) > 0) {
        FLocked = LockTemplateField(FID);
        if (!FLocked) {
            InfoBox("Template Field " + FFldName + " is currently being edited by another user.", "", ui::MB_OK);
            return false;
        }
    }
    FModified = true;
    return true;
}

// Common path of the plain setters. An equal value is dropped before CanModify is asked, so
// setting a field to what it already holds neither takes a lock nor marks it modified.
template <typename T>
void TTemplateField::Change(T& Field, const T& Value) {
    if (Field == Value || !CanModify()) return;
    Field = Value;
}

void TTemplateField::SetMaxLen(int Value) { Change(FMaxLen, Value); }
void TTemplateField::SetJRText(const std::string& Value) { Change(FJRText, Value); }
void TTemplateField::SetEditDefault(const std::string& Value) { Change(FEditDefault, Value); }
void TTemplateField::SetNotes(const std::string& Value) { Change(FNotes, Value); }
void TTemplateField::SetItems(const std::string& Value) { Change(FItems, Value); }
void TTemplateField::SetInactive(bool Value) { Change(FInactive, Value); }
void TTemplateField::SetItemDefault(const std::string& Value) { Change(FItemDefault, Value); }
void TTemplateField::SetRequired(bool Value) { Change(FRequired, Value); }
void TTemplateField::SetSepLines(bool Value) { Change(FSepLines, Value); }
void TTemplateField::SetTextLen(int Value) { Change(FTextLen, Value); }
void TTemplateField::SetIndent(int Value) { Change(FIndent, Value); }
void TTemplateField::SetPad(int Value) { Change(FPad, Value); }
void TTemplateField::SetMinVal(int Value) { Change(FMinVal, Value); }
void TTemplateField::SetMaxVal(int Value) { Change(FMaxVal, Value); }
void TTemplateField::SetIncrement(int Value) { Change(FIncrement, Value); }
void TTemplateField::SetURL(const std::string& Value) { Change(FURL, Value); }
void TTemplateField::SetDateType(TTmplFldDateType Value) { Change(FDateType, Value); }

// Kept apart from Change because a new name must also be recorded in FNameChanged.
void TTemplateField::SetFldName(const std::string& Value) {
    if (Value == FFldName || !CanModify()) return;
    FFldName = Value;
    FNameChanged = true;
}

// After the type changes, settings that the new type can't work with are raised to usable values.
// They are written directly, as CanModify has already agreed to the edit.
void TTemplateField::SetFldType(TTemplateFieldType Value) {
    if (Value == FFldType || !CanModify()) return;
    FFldType = Value;
    switch (FFldType) {
        case TTemplateFieldType::dftEditBox:
            // The maximum length is fixed first because the text length is then raised to it: 0
            // and 0 become 1 and 1, while 20 and 5 become 20 and 20.
            if (FMaxLen < 1) FMaxLen = 1;
            if (FTextLen < FMaxLen) FTextLen = FMaxLen;
            break;
        case TTemplateFieldType::dftHyperlink:
            if (FURL.empty()) FURL = "http://";
            break;
        case TTemplateFieldType::dftComboBox:
            // Takes the width of the longest item, at most 70. Without items Width gives -1, and
            // the length becomes 1.
            if (FMaxLen <= 0) FMaxLen = std::max(Width(), 1);
            break;
        case TTemplateFieldType::dftWP:
            // An unset length becomes 80, one that is set but below 5 becomes 5, and at least two
            // lines of text are kept.
            if (FMaxLen == 0) FMaxLen = 80;
            else if (FMaxLen < 5) FMaxLen = 5;
            if (FTextLen < 2) FTextLen = 2;
            break;
        case TTemplateFieldType::dftDate:
            if (FDateType == TTmplFldDateType::dtUnknown) FDateType = TTmplFldDateType::dtDate;
            break;
        default:
            break;
    }
}

// Hyperlinks and display text take no answer, so they are never reported as required. The stored
// flag is left alone and comes back into effect if the type changes again.
bool TTemplateField::GetRequired() const {
    if (FFldType == TTemplateFieldType::dftHyperlink || FFldType == TTemplateFieldType::dftText) return false;
    return FRequired;
}

// An edit box, or any field with a maximum length, uses that length; otherwise the longest item
// counts, measured in characters after StripEmbedded and not in bytes. Items "Yes" and "Maybe"
// give 5. The result is capped at 70, and is -1 for a field with neither length nor items.
int TTemplateField::Width() const {
    int result;
    if (FFldType == TTemplateFieldType::dftEditBox || FMaxLen > 0) {
        result = FMaxLen;
    } else {
        result = -1;
        for (const std::string& line : ItemLines(FItems))
            result = std::max(result, rtl::Utf8Length(StripEmbedded(line)));
    }
    return std::min(result, 70);
}

// Where the default is kept depends on the type: the chosen item for the list types, the edit
// default for typed values, and the whole item text for word processing.
std::string TTemplateField::GetTemplateFieldDefault() const {
    switch (FFldType) {
        case TTemplateFieldType::dftComboBox:
        case TTemplateFieldType::dftButton:
        case TTemplateFieldType::dftCheckBoxes:
        case TTemplateFieldType::dftRadioButtons:
            return StripEmbedded(FItemDefault);
        case TTemplateFieldType::dftDate:
        case TTemplateFieldType::dftEditBox:
        case TTemplateFieldType::dftNumber:
            return FEditDefault;
        case TTemplateFieldType::dftHyperlink:
        case TTemplateFieldType::dftText:
            // Falls back to the address when no display text is given, so a link still has
            // something to show.
            return !FEditDefault.empty() ? StripEmbedded(FEditDefault) : FURL;
        case TTemplateFieldType::dftWP:
            return FItems;
        default:
            return "";
    }
}

// Saves the field and returns the error text, or an empty string when it was saved or had nothing
// to save. The placeholder name is refused before anything else, even for an unmodified field.
std::string TTemplateField::SaveError() {
    if (FFldName == NewTemplateField) return "Template Field can not be named \"NEW TEMPLATE FIELD\"";
    if (!NewField() && !FModified) return "";
    const bool isNew = NewField();
    auto flag = [](bool v) { return std::string(v ? "1" : "0"); };
    const std::vector<std::string> items = ItemLines(FItems);
    int defaultIndex = 0;
    // The reverse of what the constructor does: the default text becomes a position counted from
    // 1. Among equal items the first one wins, and 0 is sent when the text matches none of them.
    if (!FItemDefault.empty())
        for (size_t i = 0; i < items.size() && defaultIndex == 0; ++i)
            if (items[i] == FItemDefault) defaultIndex = static_cast<int>(i) + 1;
    rtl::TStringList fields;
    fields.Add(".01=" + FFldName);
    fields.Add(std::string(".02=") + TypeCode(FFldType));
    fields.Add(".03=" + flag(FInactive));
    fields.Add(".04=" + std::to_string(FMaxLen));
    fields.Add(".05=" + FEditDefault);
    fields.Add(".06=" + FJRText);
    fields.Add(".07=" + std::to_string(defaultIndex));
    fields.Add(".08=" + flag(FRequired));
    fields.Add(".09=" + flag(FSepLines));
    fields.Add(".1=" + std::to_string(FTextLen));
    fields.Add(".11=" + std::to_string(FIndent));
    fields.Add(".12=" + std::to_string(FPad));
    fields.Add(".13=" + std::to_string(FMinVal));
    fields.Add(".14=" + std::to_string(FMaxVal));
    fields.Add(".15=" + std::to_string(FIncrement));
    const std::string dateCode = DateCode(FDateType);
    // An unknown date type and an empty address are sent as "@", not as an empty value.
    fields.Add(".16=" + (dateCode.empty() ? std::string("@") : dateCode));
    fields.Add("3=" + (FURL.empty() ? std::string("@") : FURL));
    const std::vector<std::string> notes = ItemLines(FNotes);
    // Notes go out as numbered lines, "2,1,0=" for the first and "2,2,0=" for the second. When
    // there are none, "2,1=@" is sent, but only for a saved field, since a new one has no earlier
    // notes to replace. The items below follow the same pattern under 10.
    if (!notes.empty())
        for (size_t n = 0; n < notes.size(); ++n) fields.Add("2," + std::to_string(n + 1) + ",0=" + notes[n]);
    else if (!isNew)
        fields.Add("2,1=@");
    if (!items.empty())
        for (size_t n = 0; n < items.size(); ++n) fields.Add("10," + std::to_string(n + 1) + ",0=" + items[n]);
    else if (!isNew)
        fields.Add("10,1=@");
    // A new field is sent as "0", so its temporary negative ID never leaves the program.
    const std::string reply = UpdateTemplateField(isNew ? "0" : FID, &fields);
    const int ien = IntOf(Piece(reply, '^', 1));
    if (ien > 0) {
        // A positive first piece means success. A new field takes over the number it was given and
        // from then on counts as saved; an existing one gives back the lock that CanModify took.
        if (isNew)
            FID = std::to_string(ien);
        else
            UnlockTemplateField(FID);
        FModified = false;
        FNameChanged = false;
        FLocked = false;
        return "";
    }
    // On failure the flags and the lock are kept, so the field stays modified and can be saved
    // again.
    return Piece(reply, '^', 2);
}

// Looks through the cache first, by ID or by exact name, so a field with unsaved edits is returned
// as it stands and not loaded anew. A reply with fewer than two lines means no such field and
// gives null. The caller must not delete the result while others may still hold it.
TTemplateField* GetTemplateField(const std::string& ATemplateField, bool ByIEN) {
    for (TTemplateField* fld : uTmplFlds)
        if ((ByIEN ? fld->ID() : fld->FldName()) == ATemplateField) return fld;
    rtl::TStrings& reply = ByIEN ? LoadTemplateFieldByIEN(ATemplateField) : LoadTemplateField(ATemplateField);
    if (reply.Count() < 2) return nullptr;
    rtl::TStringList copy;
    copy.Assign(&reply);
    // the cache holds every field made; it frees them at the end of the run
    return std::make_unique<TTemplateField>(&copy).release();
}

// Shows the first problem found and returns true for it. A null field has no problem. The order
// matters: the length check guarantees that name[0] exists, and the server is asked only when the
// local checks have passed.
bool TemplateFieldNameProblem(TTemplateField* Fld) {
    if (!Fld) return false;
    const std::string& name = Fld->FldName();
    std::string problem;
    if (name == NewTemplateField) {
        problem = "Field Name can not be NEW TEMPLATE FIELD";
    } else if (rtl::Utf8Length(name) < 3) {
        problem = "Field Name must be at least three characters in length";
    } else if (!((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= '0' && name[0] <= '9'))) {
        problem = "First Field Name character must be \"A\" - \"Z\", or \"0\" - \"9\"";
    } else {
        // Names that differ only in case count as equal here. The cache is checked as well as the
        // server because it may hold new or renamed fields that haven't been saved.
        for (TTemplateField* other : uTmplFlds)
            if (other != Fld && rtl::SameText(other->FldName(), name)) problem = "Field Name is not unique";
        if (problem.empty() && !IsTemplateFieldNameUnique(name, Fld->ID())) problem = "Field Name is not unique";
    }
    if (problem.empty()) return false;
    InfoBox(problem, "", ui::MB_OK);
    return true;
}

std::string SaveTemplateFieldErrors() {
    std::string result;
    // Loops over a copy of the pointer list, so that an addition to the cache during a save
    // doesn't disturb the loop.
    const std::vector<TTemplateField*> fields = uTmplFlds;
    for (TTemplateField* fld : fields) {
        if (!fld->Modified()) continue;
        const std::string error = fld->SaveError();
        if (error.empty()) continue;
        // The heading is added with the first error only, so an empty result means that every
        // modified field was saved.
        if (result.empty()) result = "The following template field save errors have occurred:\r\n\r\n";
        result += "  " + fld->FldName() + ": " + error + "\r\n";
    }
    return result;
}

// Throws away unsaved edits by deleting the modified fields. A saved field is loaded again when
// GetTemplateField next asks for it; a new one is gone. Pointers to these fields must not be used
// afterwards.
void ClearModifiedTemplateFields() {
    // Runs from the end because each deletion removes an entry from the list, and the entries
    // still to be visited keep their places.
    for (size_t i = uTmplFlds.size(); i-- > 0;) {
        if (i >= uTmplFlds.size()) continue;
        TTemplateField* fld = uTmplFlds[i];
        if (!fld->Modified()) continue;
        // The lock is released before the field is deleted, as its ID is needed for that.
        if (fld->Locked()) UnlockTemplateField(fld->ID());
        std::unique_ptr<TTemplateField> gone(fld);
    }
}

bool AnyTemplateFieldsModified() {
    return std::any_of(uTmplFlds.begin(), uTmplFlds.end(), [](TTemplateField* f) { return f->Modified(); });
}

TTemplateFieldType TemplateFieldCode2Field(const std::string& Code) {
    // Starts at 1 to skip the empty entry for the unknown type; an empty or unlisted code falls
    // through to dftUnknown.
    for (int i = 1; i < TemplateFieldTypeCount; ++i)
        if (Code == TemplateFieldTypeCodes[i]) return static_cast<TTemplateFieldType>(i);
    return TTemplateFieldType::dftUnknown;
}

TTmplFldDateType TemplateDateCode2DateType(const std::string& Code) {
    for (int i = 1; i < TemplateDateTypeCount; ++i)
        if (Code == TemplateFieldDateCodes[i]) return static_cast<TTmplFldDateType>(i);
    return TTmplFldDateType::dtUnknown;
}

// Rewrites the third piece of each line, in place, from a type code to text for display. Piece 4
// equal to "1" puts "* " in front, otherwise two spaces keep the texts aligned. The short form of
// "12^PAIN^C^1" is "12^PAIN^* Combo^1". As the code is overwritten, a list should be converted
// only once.
void ConvertCodes2Text(rtl::TStrings* sl, bool Short) {
    if (!sl) return;
    const int shortIndex = Short ? 1 : 0;
    for (int i = 0; i < sl->Count(); ++i) {
        std::string line = (*sl)[i];
        const TTemplateFieldType type = TemplateFieldCode2Field(Piece(line, '^', 3));
        std::string text = Piece(line, '^', 4) == "1" ? "* " : "  ";
        // Dates are described by their date type in piece 5: code T gives "Date & Time", or "Time"
        // in the short form.
        if (type == TTemplateFieldType::dftDate)
            text += TemplateDateTypeDesc[static_cast<int>(TemplateDateCode2DateType(Piece(line, '^', 5)))][shortIndex];
        else
            text += TemplateFieldTypeDesc[static_cast<int>(type)][shortIndex];
        SetPiece(line, '^', 3, text);
        sl->SetStrings(i, line);
    }
}

// Deletes the fields from the back; the loop ends because each destructor takes its own entry out.
// The counter starts over, so the next new field gets ID -1 again.
void FinalizeTemplateFields() {
    while (!uTmplFlds.empty()) std::unique_ptr<TTemplateField> gone(uTmplFlds.back());
    uNewTemplateFieldIDCnt = 0;
}

}  // namespace zelt
