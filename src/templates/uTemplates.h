// The template record, the session's template store with access and cloning, and saving.
// Every template the session has seen lives once in `Templates`; the children lists only point
// at entries of the store.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/rtl/Strings.h"
#include "platform/xml/XmlDom.h"

namespace ui {
class TForm;
}

namespace zelt {

struct TEditNoteRec;
struct TEditDCSummRec;

enum class TTemplateType {
    ttNone, ttMyRoot, ttRoot, ttTitles, ttConsults, ttProcedures, ttClass, ttDoc, ttGroup,
    ttDocEx, ttGroupEx
};
enum class TTemplateChildren { tcNone, tcActive, tcInactive, tcBoth };
enum class TTemplateLinkType { ltNone, ltTitle, ltConsult, ltProcedure };
enum class TTemplateAccess { taAll = 0, taReadOnly = 1, taNone = 2, taEditor = 3 };

// Codes of the types ttMyRoot to ttGroup, in that order.
inline constexpr const char* TemplateTypeCodes[] = {"P", "R", "TF", "CF", "OF", "C", "T", "G"};
inline constexpr const char* TemplateActiveCode[] = {"I", "A"};
inline constexpr const char* LinkGlobal[] = {"", ";DNX(8925.1,", ";KJY(123.5,", ";KJY(123.3,"};
inline constexpr const char* LinkPassCode[] = {"", "T", "C", "P"};

std::string TemplateTypeCode(TTemplateType Type);

class ETemplateError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A file that holds no template: its Result is the code the caller gave.
class ETemplateXMLImportError : public std::runtime_error {
public:
    ETemplateXMLImportError(const std::string& Message, int Result) : std::runtime_error(Message), FResult(Result) {}
    int Result() const { return FResult; }

private:
    int FResult;
};

// The elements of a template in a template file, in the order they are written.
enum TTemplateExportField {
    efName, efBlankLines, efType, efStatus, efExclude, efDialog, efDisplayOnly, efFirstLine, efOneItemOnly,
    efHideDialogItems, efHideTreeItems, efIndentItems, efLock, efBoilerplate, efDescription, efItems
};

struct TTemplateBackup {
    std::string BPrintName;
    bool SavedPrintName = false;
    int BGap = 0;
    bool SavedGap = false;
    TTemplateType BRealType = TTemplateType::ttNone;
    bool SavedRealType = false;
    bool BActive = false, SavedActive = false;
    bool BDisplayOnly = false, SavedDisplayOnly = false;
    bool BFirstLine = false, SavedFirstLine = false;
    bool BOneItemOnly = false, SavedOneItemOnly = false;
    bool BHideDlgItems = false, SavedHideDlgItems = false;
    bool BHideItems = false, SavedHideItems = false;
    bool BIndentItems = false, SavedIndentItems = false;
    bool BExclude = false, SavedExclude = false;
    bool BDialog = false, SavedDialog = false;
    int64_t BPersonalOwner = 0;
    bool SavedPersonalOwner = false;
    std::string BBoilerPlate;
    bool SavedBoilerPlate = false;
    std::string BItemIENs;
    bool SavedItemIENs = false;
    std::string BDescription;
    bool SavedDescription = false;
    std::string BReminderDialog;
    bool SavedReminderDialog = false;
    bool BLock = false, SavedLock = false;
    int BCOMObject = 0;
    bool SavedCOMObject = false;
    std::string BCOMParam;
    bool SavedCOMParam = false;
    std::string BFileLink;
    bool SavedFileLink = false;
};

class TTemplate : public rtl::TObject {
public:
    // Parses a record line; an unknown type code raises ETemplateError.
    explicit TTemplate(const std::string& DataString);
    // Gives up the server lock when held; the children belong to the store.
    ~TTemplate() override;
    TTemplate(const TTemplate&) = delete;
    TTemplate& operator=(const TTemplate&) = delete;

    const std::string& ID() const { return FID; }
    const std::string& PrintName() const { return FPrintName; }
    TTemplateType RealType() const { return FRealType; }
    TTemplateType GetTemplateType() const;
    bool Active() const { return FActive; }
    bool Exclude() const { return FExclude; }
    int Gap() const { return FGap; }
    int64_t PersonalOwner() const { return FPersonalOwner; }
    bool Dialog() const { return FDialog; }
    bool DisplayOnly() const { return FDisplayOnly; }
    bool FirstLine() const { return FFirstLine; }
    bool OneItemOnly() const { return FOneItemOnly; }
    bool HideDlgItems() const { return FHideDlgItems; }
    bool HideItems() const { return FHideItems; }
    bool IndentItems() const { return FIndentItems; }
    bool Lock() const { return FLock; }
    int COMObject() const { return FCOMObject; }
    const std::string& COMParam() const { return FCOMParam; }
    bool IsCOMObject() const { return FIsCOMObject; }
    const std::string& FileLink() const { return FFileLink; }
    const std::string& ReminderDialog() const { return FReminderDialog; }
    bool IsReminderDialog() const { return FIsReminderDialog; }
    bool Expanded() const { return FExpanded; }
    bool Locked() const { return FLocked; }
    const TTemplateBackup& Backup() const { return FBkup; }

    TTemplateChildren GetChildren() const;
    // Loads the children on first use.
    const std::vector<TTemplate*>& GetItems();
    bool ItemsLoaded() const { return FItems != nullptr; }
    std::string ItemIENs() const;
    bool IsDialog() const { return FDialog && FRealType == TTemplateType::ttGroup; }
    bool ValidID() const { return !FID.empty() && FID != "0"; }
    TTemplateLinkType LinkType() const;
    std::string LinkIEN() const;
    std::string LinkName();
    bool IsLocked() const;
    bool AutoLock() const;
    std::string ReminderDialogIEN() const;
    std::string ReminderDialogName() const;
    std::string ReminderWipe() const;
    bool GetDialogAborted();
    const std::string& GetBoilerplate();
    const std::string& GetDescription();

    // Expansion: the children's texts with dialog markers while a dialog is being expanded.
    std::string ItemBoilerplate();
    std::string FullBoilerplate();
    // The expanded text with objects resolved, through the template dialog for a dialog template.
    std::string GetText();
    std::string DialogProperties(TTemplate* Parent);
    // The ID as a number; unsaved templates draw a negative one once per dialog run.
    std::string DlgID();
    void ExecuteReminderDialog(ui::TForm* OwningForm);
    std::string COMObjectText(const std::string& DefText, std::string& DocInfo);

    void SetPrintName(const std::string& Value);
    void SetGap(int Value);
    void SetRealType(TTemplateType Value);
    void SetTemplateType(TTemplateType Value);
    void SetActive(bool Value);
    void SetExclude(bool Value);
    void SetDialog(bool Value);
    void SetDisplayOnly(bool Value);
    void SetFirstLine(bool Value);
    void SetOneItemOnly(bool Value);
    void SetHideDlgItems(bool Value);
    void SetHideItems(bool Value);
    void SetIndentItems(bool Value);
    void SetLock(bool Value);
    void SetCOMObject(int Value);
    void SetCOMParam(const std::string& Value);
    void SetPersonalOwner(int64_t Value);
    void SetBoilerplate(const std::string& Value);
    void SetDescription(const std::string& Value);
    void SetReminderDialog(const std::string& Value);
    void SetFileLink(const std::string& Value) { AssignFileLink(Value, false); }
    void AssignFileLink(const std::string& Value, bool Force);

    void AddChild(TTemplate* Child);
    void RemoveChild(TTemplate* Child);
    // The editor's moves: the list is loaded first and the lock taken; out-of-range indexes append
    // or do nothing.
    int IndexOfChild(const TTemplate* Child);
    void InsertChild(int Index, TTemplate* Child);
    void ExchangeChildren(int Index1, int Index2);
    // Puts New in Old's place (copy-on-write); nothing when Old is not a child.
    void ReplaceChild(TTemplate* Old, TTemplate* New);
    void SortChildren();

    // Takes the server lock on first need; false (and the user told) when another holds it.
    bool CanModify();
    // Appends the template's lines of a template file at IndentLevel, and the names of the fields
    // its texts use to Fields; false (after the message) for an invalid name here or below.
    bool CanExportXML(rtl::TStrings* Data, rtl::TStrings* Fields, int IndentLevel);
    // A new template (ID "0", in the store) and its descendants from a TEMPLATE element; Owner is
    // the personal owner ("" for shared). Root types become folders.
    static TTemplate* CreateFromXML(const rtl::TXMLNode* Element, const std::string& Owner);
    // Renames field markers after an import stored fields under new names: List lines
    // "old^0^new" (other lines are left alone); then the same for the children.
    void UpdateImportedFieldNames(const rtl::TStrings* List);
    void Unlock();
    // The host dropped the lock with the session: nothing to give back.
    void ForgetLock() { FLocked = false; }
    bool Changed();
    void ClearBackup(bool ClearItemIENs = true);
    void BackupItems();

    void AddNode(rtl::TObject* Node);
    void RemoveNode(rtl::TObject* Node);
    const rtl::TStringList& Nodes() const {
        if (FNodesGone) DropGoneNodes();
        return FNodes;
    }
    // Whether Node is one of the nodes showing the template (without searching the list).
    bool HasNode(const rtl::TObject* Node) const { return FNodeSet.count(Node) > 0; }
    void ClearNodes() {
        FNodes.Clear();
        FNodeSet.clear();
        FNodesGone = 0;
    }

    // A copy from the current values, with the same ID, not in the store.
    std::unique_ptr<TTemplate> TrueClone();
    // A personal copy for Owner in the store (children shared), or this template itself.
    TTemplate* Clone(int64_t Owner);

    // Temporary ID of an unsaved template during a tree resync.
    int FTag = 0;
    int FLastTagIndex = 0;

private:
    friend class TTemplateStore;
    friend void ExpandTemplate(TTemplate* tmpl);
    friend bool SaveTemplate(TTemplate* Template, int Idx, rtl::TStrings* ErrorList);
    friend bool SaveAllTemplates();
    friend void SaveTemplatesWhere(const std::function<bool(const TTemplate*)>& Take, rtl::TStringList& errors);
    friend class TTemplateCloning;

    std::string RecordLine();

    bool FDescriptionLoaded = false;
    std::string FDescription;
    bool FCreatingChildren = false;
    bool FExclude = false;
    bool FActive = false;
    bool FDisplayOnly = false;
    bool FFirstLine = false;
    bool FOneItemOnly = false;
    bool FHideDlgItems = false;
    bool FHideItems = false;
    bool FIndentItems = false;
    bool FLock = false;
    bool FDialog = false;
    bool FBoilerPlateLoaded = false;
    std::string FBoilerplate;
    std::string FID;
    std::string FPrintName;
    std::unique_ptr<std::vector<TTemplate*>> FItems;
    // A removed node leaves the set at once and the list when it is next read, so that a resync
    // rebuilding many nodes of one template does not search and shift the list for each.
    mutable rtl::TStringList FNodes;
    std::unordered_set<const rtl::TObject*> FNodeSet;
    mutable int FNodesGone = 0;
    void DropGoneNodes() const;
    TTemplateType FRealType = TTemplateType::ttNone;
    int FGap = 0;
    TTemplateChildren FChildren = TTemplateChildren::tcNone;
    int64_t FPersonalOwner = 0;
    bool FExpanded = false;
    TTemplateBackup FBkup;
    bool FDialogAborted = false;
    std::string FReminderDialog;
    bool FIsReminderDialog = false;
    bool FIsCOMObject = false;
    bool FLocked = false;
    int FCOMObject = 0;
    std::string FCOMParam;
    std::string FFileLink;
    std::string FLinkName;
    bool FCloning = false;
    int FLastDlgCnt = 0;
    int FLastUniqueID = 0;
};

// The session's templates: owned, walked in the order they were added, found by ID (several
// unsaved entries may share the ID "0").
class TTemplateStore {
public:
    int Count() const { return static_cast<int>(FEntries.size()); }
    TTemplate* operator[](int Index) const { return FEntries[static_cast<size_t>(Index)].Template.get(); }
    const std::string& IDAt(int Index) const { return FEntries[static_cast<size_t>(Index)].ID; }
    // The first template added under this ID (compared without case), nullptr when none.
    TTemplate* Find(const std::string& ID) const;
    int IndexOf(const TTemplate* Template) const;
    int Add(const std::string& ID, std::unique_ptr<TTemplate> Template);
    // Files the template at Index under a new ID.
    void Rename(int Index, const std::string& ID);
    // Frees an unsaved template nothing refers to (a root the host refused).
    void Remove(const TTemplate* Template);
    void Clear();

private:
    struct TEntry {
        std::string ID;
        std::unique_ptr<TTemplate> Template;
    };
    std::vector<TEntry> FEntries;
    std::unordered_map<std::string, std::vector<int>> FByID;
    std::unordered_map<const TTemplate*, int> FIndex;
};

extern std::unique_ptr<TTemplateStore> Templates;
extern TTemplate* RootTemplate;
extern TTemplate* MyTemplate;
extern TTemplate* TitlesTemplate;
extern TTemplate* ConsultsTemplate;
extern TTemplate* ProceduresTemplate;

// ---- Store
void LoadTemplateData();
TTemplate* AddTemplate(const std::string& DataString, TTemplate* Owner = nullptr);
// True when Name may not be a template's: shorter than 3 characters, "New Template", or not
// starting with a letter or digit.
bool BadTemplateName(const std::string& Name);
// Raises ETemplateXMLImportError with the message of a file that holds no template.
[[noreturn]] void XMLImportError(int Result);
void AddXMLData(rtl::TStrings* Data, const std::string& Pad, TTemplateExportField FldType, const std::string& DefValue,
                const std::string& Value);
// Adds to the field names the fields their items (or a link's address) embed; names without a
// definition leave the list.
void ExpandEmbeddedFields(rtl::TStrings* flds);
void AddXMLBool(rtl::TStrings* Data, const std::string& Pad, TTemplateExportField FldType, bool Value);
void AddXMLList(rtl::TStrings* Data, rtl::TStrings* Fields, const std::string& Pad, const std::string& Txt,
                TTemplateExportField FldType);
void ExpandTemplate(TTemplate* tmpl);
TTemplate* GetLinkedTemplate(const std::string& IEN, TTemplateLinkType LType);
std::string ConvertFileLink(const std::string& IEN, TTemplateLinkType LType);
std::string GetLinkName(const std::string& IEN, TTemplateLinkType LType);
TTemplateAccess UserTemplateAccessLevel();
bool CanEditLinkType(TTemplateType LinkType);
void UpdatePersonalObjects();
const rtl::TStringList* PersonalObjects();
// Frees every template; the registered trees drop their nodes first and reload afterwards.
void ReleaseTemplates();
// Frees the templates without a call to the host (the connection is gone or the session ends).
void ReleaseTemplatesWithoutCalls();
// The session ends: the locks go back to the host while the connection is up, then everything
// is freed without a call; after a lost connection nothing is sent.
void EndTemplateSession();
void RemoveAllNodes();
bool SearchMatch(const std::string& SubStr, const std::string& Str, bool WholeWordsOnly);
// Forgets the caches too, as at program start (session end, tests).
void FinalizeTemplates();

// Trees that show templates register here so that no node outlives the templates it shows.
class ITemplateTreeHolder {
public:
    virtual ~ITemplateTreeHolder() = default;
    // Before the templates are freed: drop every node, keeping what is needed to reload.
    virtual void TemplatesReleasing() = 0;
    // After: load again (now or when next shown).
    virtual void TemplatesReleased() = 0;
};
void AddTemplateTreeHolder(ITemplateTreeHolder* Holder);
void RemoveTemplateTreeHolder(ITemplateTreeHolder* Holder);

// ---- Saving
bool SaveTemplate(TTemplate* Template, int Idx, rtl::TStrings* ErrorList);
bool SaveAllTemplates();
// The templates Take accepts with their child lists, the errors collected (saving's own step).
void SaveTemplatesWhere(const std::function<bool(const TTemplate*)>& Take, rtl::TStringList& errors);
// Saves only Owner's templates and their child lists, collecting the errors instead of showing
// them (nobody is there to read a message); no deletion is sent.
bool SavePersonalTemplates(int64_t Owner, rtl::TStrings* Errors);
void MarkDeleted(TTemplate* Template);
bool BackupDiffers();
void ClearBackup();
void UnlockAllTemplates();
void DisplayErrors(const rtl::TStrings* Errors, const std::string& SingleError = "");
// The IDs waiting for deletion at the next save.
const rtl::TStringList* DeletedTemplates();

// ---- The template editor's state, which the shared tree module (dShared) shows as its FInEditor
// and FOnTemplateLock: while the editor is open nodes are recorded on their templates, and a
// refused lock goes to its event instead of a message box.
using TTemplateLockEvent = std::function<void(TTemplate*)>;
struct TTemplateEditorState {
    bool InEditor = false;
    TTemplateLockEvent OnTemplateLock{};
};
extern TTemplateEditorState TemplateEditorState;

// ---- Expansion and running a template

// The text with its dialog marker replaced or added while markers are written, else unchanged.
std::string DlgText(const std::string& txt, const std::string& DlgProps);
// SL: the document's boilerplate in, the text to insert out.
void ExecuteTemplateOrBoilerPlate(rtl::TStrings* SL, int64_t IEN, TTemplateLinkType LType, ui::TForm* OwningForm,
                                  const std::string& CaptionText, std::string& DocInfo);
void ExecuteTemplateOrBoilerPlate(std::string& AText, int64_t IEN, TTemplateLinkType LType, ui::TForm* OwningForm,
                                  const std::string& CaptionText, std::string& DocInfo);
std::string MakeXMLParamDNX(const std::string& NoteID, const TEditNoteRec& EditNoteRec);
std::string MakeXMLParamDNX(const std::string& DCSummID, const TEditDCSummRec& EditDCSummRec);
std::string GetXMLParamReturnValueDNX(const std::string& DocInfo, const std::string& ParamTag);
TTemplateLinkType DisplayGroupToLinkType(int DGroup);
void SetTemplateDialogCanceled(bool Value);
bool WasTemplateDialogCanceled();
void SetTemplateBPHasObjects(bool Value);
bool TemplateBPHasObjects();
// The template editor's preview runs the dialog without the cancel question.
extern bool TemplatePreviewMode;
// Markers are being written (a dialog template is being expanded).
bool GettingDialogText();
int TemplateIndentLevel();
// Forgets the display-group numbers (a new sign-on, and tests).
void ResetDisplayGroupLinkCache();

}  // namespace zelt
