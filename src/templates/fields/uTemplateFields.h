// Template fields: the field record and its codes, the session's cache of fields, the field markers
// "{FLD:name}" in text, the controls a field makes, and the dialog entries whose panels show a marked
// text as flowing prose and controls.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/rtl/Strings.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Spin.h"
#include "platform/ui/StdCtrls.h"
#include "templates/fields/uDlgComponents.h"

namespace zelt {

enum class TTemplateFieldType : unsigned char {
    dftUnknown, dftEditBox, dftComboBox, dftButton, dftCheckBoxes, dftRadioButtons, dftDate, dftNumber,
    dftHyperlink, dftWP, dftText, dftScreenReader
};
enum class TTmplFldDateType : unsigned char { dtUnknown, dtDate, dtDateTime, dtDateReqTime, dtCombo, dtYear, dtYearMonth };

inline constexpr int TemplateFieldTypeCount = 12;
inline constexpr int TemplateDateTypeCount = 7;
extern const char* const TemplateFieldTypeCodes[TemplateFieldTypeCount];
// [type][short]
extern const char* const TemplateFieldTypeDesc[TemplateFieldTypeCount][2];
extern const char* const FldNames[TemplateFieldTypeCount];
extern const char* const TemplateFieldDateCodes[TemplateDateTypeCount];
extern const char* const TemplateDateTypeDesc[TemplateDateTypeCount][2];

inline constexpr const char* ScreenReaderCodes[3] = {"{SR-STOP}", "{SR-CONT}", "{SR-CONTINUE}"};
inline constexpr int ScreenReaderCodeLens[3] = {9, 9, 13};
inline constexpr const char* ScreenReaderCodeIDs[2] = {"-43", "-44"};
inline constexpr const char* ScreenReaderCodeLines[2] = {"-43^SCREEN READER STOP CODE **^  Screen Reader Code",
                                                         "-44^SCREEN READER CONTINUE CODE ***^  Screen Reader Code"};
inline constexpr const char* TemplateFieldBeginSignature = "{FLD:";
inline constexpr char TemplateFieldEndSignature = '}';
inline constexpr const char* NewTemplateField = "NEW TEMPLATE FIELD";
inline constexpr char FieldIDDelim = '`';
inline constexpr int FieldIDLen = 6;  // the grave accent and five digits
// Marks inside an entry's text pieces: a new line of its text, and what follows a reader stop.
inline constexpr const char* PilcrowMark = "\xC2\xB6";
inline constexpr const char* SRStopMark = "\xC2\xBA";

class TTemplateDialogEntry;

class TTemplateField : public rtl::TObject {
public:
    // From the host's record, or a new field when AData is null, empty or names no positive IEN.
    explicit TTemplateField(const rtl::TStrings* AData);
    ~TTemplateField() override;

    void Assign(const TTemplateField* AFld);
    bool NewField() const;
    // Takes the host's lock of a saved field before its first change.
    bool CanModify();
    bool GetRequired() const;
    int Width() const;
    std::string GetTemplateFieldDefault() const;
    // Saves a new or modified field; the error text, '' when saved.
    std::string SaveError();
    // Builds the field's controls into Entry after position Index of its sequence.
    void CreateDialogControls(TTemplateDialogEntry* Entry, int& Index, int CtrlID);

    int MaxLen() const { return FMaxLen; }
    void SetMaxLen(int Value);
    const std::string& FldName() const { return FFldName; }
    void SetFldName(const std::string& Value);
    bool NameChanged() const { return FNameChanged; }
    const std::string& JRText() const { return FJRText; }
    void SetJRText(const std::string& Value);
    const std::string& EditDefault() const { return FEditDefault; }
    void SetEditDefault(const std::string& Value);
    const std::string& Notes() const { return FNotes; }
    void SetNotes(const std::string& Value);
    const std::string& Items() const { return FItems; }
    void SetItems(const std::string& Value);
    bool Inactive() const { return FInactive; }
    void SetInactive(bool Value);
    const std::string& ItemDefault() const { return FItemDefault; }
    void SetItemDefault(const std::string& Value);
    TTemplateFieldType FldType() const { return FFldType; }
    void SetFldType(TTemplateFieldType Value);
    bool Required() const { return GetRequired(); }
    void SetRequired(bool Value);
    bool SepLines() const { return FSepLines; }
    void SetSepLines(bool Value);
    int TextLen() const { return FTextLen; }
    void SetTextLen(int Value);
    int Indent() const { return FIndent; }
    void SetIndent(int Value);
    int Pad() const { return FPad; }
    void SetPad(int Value);
    int MinVal() const { return FMinVal; }
    void SetMinVal(int Value);
    int MaxVal() const { return FMaxVal; }
    void SetMaxVal(int Value);
    int Increment() const { return FIncrement; }
    void SetIncrement(int Value);
    const std::string& URL() const { return FURL; }
    void SetURL(const std::string& Value);
    TTmplFldDateType DateType() const { return FDateType; }
    void SetDateType(TTmplFldDateType Value);
    bool Modified() const { return FModified; }
    const std::string& ID() const { return FID; }
    void SetID(const std::string& Value) { FID = Value; }
    bool Locked() const { return FLocked; }

private:
    template <typename T>
    void Change(T& Field, const T& Value);

    int FMaxLen = 0;
    std::string FFldName;
    bool FNameChanged = false;
    std::string FJRText;
    std::string FEditDefault;
    std::string FNotes;
    std::string FItems;
    bool FInactive = false;
    std::string FItemDefault;
    TTemplateFieldType FFldType = TTemplateFieldType::dftUnknown;
    bool FRequired = false;
    bool FSepLines = false;
    int FTextLen = 0;
    int FIndent = 0;
    int FPad = 0;
    int FMinVal = 0;
    int FMaxVal = 0;
    int FIncrement = 0;
    std::string FURL;
    TTmplFldDateType FDateType = TTmplFldDateType::dtUnknown;
    bool FModified = false;
    std::string FID;
    bool FLocked = false;
};

// The session's fields, in the order they were made.
const std::vector<TTemplateField*>& TemplateFieldCache();
TTemplateField* GetTemplateField(const std::string& ATemplateField, bool ByIEN);
bool TemplateFieldNameProblem(TTemplateField* Fld);
std::string SaveTemplateFieldErrors();
void ClearModifiedTemplateFields();
bool AnyTemplateFieldsModified();
TTemplateFieldType TemplateFieldCode2Field(const std::string& Code);
TTmplFldDateType TemplateDateCode2DateType(const std::string& Code);
void ConvertCodes2Text(rtl::TStrings* sl, bool Short);
// Frees every cached field and puts the counters back (the end of the run, and tests).
void FinalizeTemplateFields();

// ---- Markers

std::string GetNewFieldID();
void AssignFieldIDs(std::string& Txt);
void AssignFieldIDs(rtl::TStrings* SL);
bool HasTemplateField(const std::string& Text);
std::string StripEmbedded(const std::string& iItems);
void ListTemplateFields(const std::string& AText, rtl::TStrings* AList, bool ListErrors = false);
bool BoilerplateTemplateFieldsOK(const std::string& AText, const std::string& Msg = "");
void WordWrapText(std::string& Txt);
void StripScreenReaderCodes(std::string& Text);
void StripScreenReaderCodes(rtl::TStrings* SL);

// Keeps a number box's text a whole number within its up-down's range; an empty box stays empty.
void EnsureText(ui::TEdit* edt, ui::TUpDown* ud);

// ---- Dialog entries

class TTemplateDialogEntry : public rtl::TObject {
public:
    TTemplateDialogEntry(ui::TWinControl* AParent, const std::string& AText, const std::string& AID);
    ~TTemplateDialogEntry() override;

    TDlgFieldPanel* GetPanel(int MaxLen, ui::TWinControl* AParent, TZELTDialogParentCheckBox* OwningCheckBox);
    void SetAutoDestroyOnPanelFree(bool Value);
    bool AutoDestroyOnPanelFree() const { return FAutoDestroyOnPanelFree; }
    void DoChange(rtl::TObject* Sender);
    void UpDownChange(rtl::TObject* Sender);
    void KillLabels();

    const std::string& ID() const { return FID; }
    ui::TFont* Font() const { return FFont.get(); }
    TDlgFieldPanel* Panel() const { return FPanel; }
    // Pieces of text, or an empty string with the control as object.
    rtl::TStringList* Controls() const { return FControls.get(); }
    rtl::TStringList* Indents() const { return FIndents.get(); }
    // The line of a control in Indents (its first), or -1, found through an index.
    int IndentIndexOf(const rtl::TObject* Control);
    const std::string& Text() const { return FText; }
    // The text resolved by GetText (a first-line-only item keeps its whole text here).
    void SetText(const std::string& Value) { FText = Value; }
    const std::string& InternalID() const { return FInternalID; }
    void SetInternalID(const std::string& Value) { FInternalID = Value; }
    rtl::TObject* Obj() const { return FObj; }
    void SetObj(rtl::TObject* Value) { FObj = Value; }
    const std::string& FieldValues() const { return FFieldValues; }
    bool Updating() const { return FUpdating; }
    void SetUpdating(bool Value) { FUpdating = Value; }

    // The value of the controls of CtrlID; FoundEntry is only ever set, never cleared.
    std::string GetControlText(int CtrlID, bool NoCommas, bool& FoundEntry, bool AutoWrap,
                               const std::string& emField = "");
    // Writes the value without the entry's OnChange.
    void SetControlText(int CtrlID, const std::string& AText);
    // "ID^value" lines, one per control ID, as comma text.
    std::string GetFieldValues();
    // Kept, and written again after each re-layout.
    void SetFieldValues(const std::string& Value);
    std::string GetText();

    rtl::TNotifyEvent OnChange;
    rtl::TNotifyEvent OnDestroy;

private:
    friend void PanelDestroy(TTemplateDialogEntry* Entry);
    void NewRow(int& x, int& y, int& MaxX, int& RowHeight, int DefaultRowHeight);
    void PlaceText(std::string Text, int MaxLen, int& x, int& y, int& MaxX, int& RowHeight, int DefaultRowHeight,
                   int& TabOrder, int StaticHeight, TZELTDialogStaticLabel*& StaticLabel, TQZ508ChainedLabel*& Chained);
    void AddLabel(const std::string& Text, int x, int y, int& TabOrder, int StaticHeight,
                  TZELTDialogStaticLabel*& StaticLabel, TQZ508ChainedLabel*& Chained, int& Width);

    std::string FID;
    std::unique_ptr<ui::TFont> FFont;
    TDlgFieldPanel* FPanel = nullptr;  // held by its owner; freed with the entry
    std::unique_ptr<rtl::TStringList> FControls;
    std::unique_ptr<rtl::TStringList> FIndents;
    bool FFirstBuild = true;
    std::string FText;
    std::string FInternalID;
    rtl::TObject* FObj = nullptr;
    std::string FFieldValues;
    // positions of the controls in the sequence by control ID, for the sequence of FIndexedCount
    const std::vector<int>& PositionsOf(long long CtrlID);
    std::unordered_map<long long, std::vector<int>> FByTag;
    int FIndexedCount = -1;
    std::unordered_map<const rtl::TObject*, int> FIndentAt;
    int FIndentIndexedCount = -1;
    bool FUpdating = false;
    bool FAutoDestroyOnPanelFree = false;
    bool FPanelDying = false;
};

TTemplateDialogEntry* GetDialogEntry(ui::TWinControl* AParent, const std::string& AID, const std::string& AText);
void FreeEntries(const rtl::TStrings* SL);
// Takes the entry out of the registry and frees it (its panel is going).
void PanelDestroy(TTemplateDialogEntry* Entry);
// The registered entries (IDs with the entries as objects).
rtl::TStringList* DialogEntries();
int InternalFieldIDCount();
// The group index of the last radio-button field built.
int EntryRadioGroupIndex();
// Frees every registered entry and puts the counters back (the end of the run, and tests).
void FinalizeDialogEntries();

// The text with each marker replaced by its value from the registered entries. Hidden keeps the
// markers no entry knows (without their IDs); AutoWrap false wraps the result at 80.
std::string ResolveTemplateFields(const std::string& Text, bool AutoWrap, bool Hidden, bool IncludeEmbedded = false);
// True when a required field placed in the text has no value yet (from the live entries, else
// from FldValues when given).
bool AreTemplateFieldsRequired(const std::string& Text, const rtl::TStrings* FldValues = nullptr);

}  // namespace zelt
