// The template record, the session's store, access, cloning and saving.
#include "templates/uTemplates.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "broker/QBNet.h"
#include "controls/QBCtrlsTree.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "session/rCore.h"
#include "session/uCore.h"
#include "templates/rTemplates.h"

namespace zelt {

// Keeps the session's templates in one owning store and tracks their edits until they are saved.
// AddTemplate makes records from host lines: the roots, the children of a parent when they are
// first needed, and linked templates; Clone adds copies. Parents and root pointers refer to
// records without owning them. A setter takes the host's lock through CanModify, then keeps the
// old value in the record's backup. Saving sends the fields that differ from the backup, then the
// changed child lists, then unlocks. Releasing the store tells the registered tree holders first.
std::unique_ptr<TTemplateStore> Templates;
// This pointer and the four below refer into the store and own nothing. AddTemplate sets them for
// active roots, so one stays null when its root is inactive or not loaded, and FreeStore nulls
// them with the records.
TTemplate* RootTemplate = nullptr;
TTemplate* MyTemplate = nullptr;
TTemplate* TitlesTemplate = nullptr;
TTemplate* ConsultsTemplate = nullptr;
TTemplate* ProceduresTemplate = nullptr;
TTemplateEditorState TemplateEditorState;

namespace {

constexpr const char* LoadingInfo = "Loading Template Information...";
constexpr const char* LoadingBoil = "Loading Template Boilerplate...";

// True once the root list has been read; FreeStore clears it so that the next LoadTemplateData
// asks again.
bool uTemplateDataLoaded = false;
// The cached access level counts only while this is true and LastTemplateLocation matches the
// encounter's location.
bool TemplateAccessLevelChecked = false;
int LastTemplateLocation = 0;
TTemplateAccess TemplateAccessLevelValue = TTemplateAccess::taAll;
// Holds a digit for each link type already asked about and a letter for each one the user may
// edit; see CanEditLinkType.
std::string uCanEditLinkTypeResults;
// Null means not asked yet; an empty list means that the host named none.
std::unique_ptr<rtl::TStringList> uPersonalObjects;
// IDs marked by MarkDeleted that wait for SaveAllTemplates to send them to the host.
std::unique_ptr<rtl::TStringList> Deleted;
// Numbers the entries AddNode makes, across all templates, so no two share a number until
// FinalizeTemplates resets it.
int NodeCount = 0;
// Registered holders, not owned; each must take itself off with RemoveTemplateTreeHolder before it
// dies.
std::vector<ITemplateTreeHolder*> TreeHolders;

std::string Lower(std::string Text) {
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which a plain char above 127 can be.
    for (char& c : Text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return Text;
}

int TypeIndex(TTemplateType Type) {
    return static_cast<int>(Type);
}

// The reply's lines as one text, CR LF between them.
std::string ResultText() {
    const rtl::TStrings& lines = RPCBrokerV->Results();
    std::string text;
    for (int i = 0; i < lines.Count(); ++i) text += (i ? "\r\n" : "") + lines[i];
    return text;
}

std::string Flag(bool Value) {
    return Value ? "1" : "0";
}

// Shows the status text for the scope's length, also when a call fails.
class TStatus {
public:
    explicit TStatus(const char* Text) { StatusText(Text); }
    ~TStatus() { StatusText(""); }
};

// The file number GetLinkName passes to ExternalName. GetLinkName returns before the lookup when
// there is no link, so the 0 is not used there.
double LinkFile(TTemplateLinkType LType) {
    switch (LType) {
        case TTemplateLinkType::ltTitle: return 8925.1;
        case TTemplateLinkType::ltConsult: return 123.5;
        case TTemplateLinkType::ltProcedure: return 123.3;
        default: return 0;
    }
}

// Only a whole number above 0 is a record's IEN.
bool IsIEN(const std::string& Text) {
    // Up to 18 digits fit an int64_t, whose largest value has 19, so the conversion below cannot
    // overflow. "000" passes the digit test and fails the test for above 0.
    if (Text.empty() || Text.size() > 18) return false;
    for (char c : Text)
        if (c < '0' || c > '9') return false;
    return rtl::StrToInt64Def(Text, 0) > 0;
}

}  // namespace

// The reverse of the lookup in the constructor: the code at index 0 belongs to the type with value
// 1. Types outside the stored range, such as ttNone, give an empty string.
std::string TemplateTypeCode(TTemplateType Type) {
    const int i = TypeIndex(Type);
    if (i < TypeIndex(TTemplateType::ttMyRoot) || i > TypeIndex(TTemplateType::ttGroup)) return "";
    return TemplateTypeCodes[i - 1];
}

// ---- The record

TTemplate::TTemplate(const std::string& DataString) {
    // Setters called while this is set neither ask for a lock nor load text from the host, see
    // CanModify and SetBoilerplate.
    FCloning = true;
    FID = Piece(DataString, '^', 1);
    const std::string code = Piece(DataString, '^', 2);
    // The codes stand in the order of the enum from value 1 on, so index i means type i + 1. A
    // code that matches none leaves ttNone, and the record is refused below.
    for (int i = 0; i < 8; ++i)
        if (code == TemplateTypeCodes[i]) FRealType = static_cast<TTemplateType>(i + 1);
    if (FRealType == TTemplateType::ttNone)
        throw ETemplateError("Template has invalid Type Code of \"" + code + "\"");
    FActive = Piece(DataString, '^', 3) == "A";
    FPrintName = Piece(DataString, '^', 4);
    auto flag = [&DataString](int n) { return Piece(DataString, '^', n) == "1"; };
    FExclude = flag(5);
    FDialog = flag(9);
    FDisplayOnly = flag(10);
    FFirstLine = flag(11);
    FOneItemOnly = flag(12);
    FHideDlgItems = flag(13);
    FHideItems = flag(14);
    FIndentItems = flag(15);
    FLock = flag(18);
    // Joins three pieces that lie apart in the host's line into IEN^name^wipe, the form the three
    // reminder getters split again. The flag on the next line is derived from it and so must come
    // after.
    FReminderDialog = Pieces(DataString, '^', 16, 17) + "^" + Piece(DataString, '^', 25);
    FIsReminderDialog = !ReminderDialogIEN().empty();
    FCOMObject = rtl::StrToIntDef(Piece(DataString, '^', 19), 0);
    FCOMParam = Piece(DataString, '^', 20);
    FFileLink = Piece(DataString, '^', 21);
    FIsCOMObject = FCOMObject > 0;
    FGap = rtl::StrToIntDef(Piece(DataString, '^', 6), 0);
    FPersonalOwner = rtl::StrToInt64Def(Piece(DataString, '^', 7), 0);
    // Only 1 to 3 name a children state; 0, other numbers and text that is no number mean none.
    const int children = rtl::StrToIntDef(Piece(DataString, '^', 8), 0);
    FChildren = children >= 1 && children <= 3 ? static_cast<TTemplateChildren>(children)
                                                : TTemplateChildren::tcNone;
    FLocked = false;
    FCloning = false;
}

TTemplate::~TTemplate() {
    // An exception that leaves a destructor ends the program, and Unlock makes a server call that
    // can fail.
    try {
        Unlock();
    } catch (...) {
        // the connection may be gone; the host drops the session's locks with it
        FLocked = false;
    }
}

// The excluded variants are not stored as types of their own: they are ttDoc or ttGroup plus the
// exclude flag. SetTemplateType takes them apart the same way.
TTemplateType TTemplate::GetTemplateType() const {
    if (FExclude && FRealType == TTemplateType::ttDoc) return TTemplateType::ttDocEx;
    if (FExclude && FRealType == TTemplateType::ttGroup) return TTemplateType::ttGroupEx;
    return FRealType;
}

// Until the children are loaded, and while they are being loaded, this is the state the host sent.
// Afterwards it is worked out from the children themselves, so edits show at once: one active and
// one inactive child give tcBoth.
TTemplateChildren TTemplate::GetChildren() const {
    if (!FItems || FCreatingChildren) return FChildren;
    bool active = false, inactive = false;
    for (const TTemplate* child : *FItems) {
        (child->FActive ? active : inactive) = true;
        if (active && inactive) return TTemplateChildren::tcBoth;
    }
    if (active) return TTemplateChildren::tcActive;
    if (inactive) return TTemplateChildren::tcInactive;
    return TTemplateChildren::tcNone;
}

// Loads the children on first use, which can mean a server call. The reference is to the live
// list, so code that may change the list while walking it works on a copy.
const std::vector<TTemplate*>& TTemplate::GetItems() {
    if (!FItems) {
        FItems = std::make_unique<std::vector<TTemplate*>>();
        // The list exists now but is empty. Without this flag GetChildren would count it, answer
        // tcNone, and ExpandTemplate would skip the call to the host.
        FCreatingChildren = true;
        rtl::TScopeExit restore([this] { FCreatingChildren = false; });
        ExpandTemplate(this);
    }
    return *FItems;
}

// A fingerprint of the child list in which order counts: children 12 and 15 give "12,15,", swapped
// they give "15,12,". Children not loaded give the same empty text as no children. Unsaved
// children show as "0", so the text also changes when they get their IENs.
std::string TTemplate::ItemIENs() const {
    std::string text;
    if (FItems)
        for (const TTemplate* child : *FItems) text += child->FID + ",";
    return text;
}

// The three link roots answer by their own type, whatever their link holds. For the others the
// file link is searched for the global of each link type, whose index equals the enum value.
TTemplateLinkType TTemplate::LinkType() const {
    switch (FRealType) {
        case TTemplateType::ttTitles: return TTemplateLinkType::ltTitle;
        case TTemplateType::ttConsults: return TTemplateLinkType::ltConsult;
        case TTemplateType::ttProcedures: return TTemplateLinkType::ltProcedure;
        default: break;
    }
    for (int i = 1; i <= 3; ++i)
        if (FFileLink.find(LinkGlobal[i]) != std::string::npos) return static_cast<TTemplateLinkType>(i);
    return TTemplateLinkType::ltNone;
}

std::string TTemplate::LinkIEN() const {
    return Piece(FFileLink, ';', 1);
}

// Asked of the host on first use and kept; AssignFileLink clears it when the link changes. An
// empty answer is not remembered and is asked for again.
std::string TTemplate::LinkName() {
    if (FLinkName.empty()) FLinkName = GetLinkName(LinkIEN(), LinkType());
    return FLinkName;
}

// A COM object or a template linked to a title, consult or procedure counts as locked without its
// own flag. The three link roots are taken out first, because LinkType would report a link for
// them too.
bool TTemplate::AutoLock() const {
    if (FIsCOMObject) return true;
    if (FRealType == TTemplateType::ttTitles || FRealType == TTemplateType::ttConsults ||
        FRealType == TTemplateType::ttProcedures)
        return false;
    return LinkType() != TTemplateLinkType::ltNone;
}

// The lock flag counts for shared templates alone: with a personal owner it has no effect, while
// AutoLock still applies. This is the template's own property, not the edit lock that CanModify
// takes.
bool TTemplate::IsLocked() const {
    return (FLock && FPersonalOwner == 0) || AutoLock();
}

std::string TTemplate::ReminderDialogIEN() const {
    const std::string ien = Piece(FReminderDialog, '^', 1);
    // "0" and an empty piece both mean no dialog, so that FIsReminderDialog can simply test for
    // empty.
    return ien == "0" ? std::string() : ien;
}
std::string TTemplate::ReminderDialogName() const {
    return Piece(FReminderDialog, '^', 2);
}
std::string TTemplate::ReminderWipe() const {
    return Piece(FReminderDialog, '^', 3);
}

// Reading the flag clears it, so one abort is reported to one reader.
bool TTemplate::GetDialogAborted() {
    const bool aborted = FDialogAborted;
    FDialogAborted = false;
    return aborted;
}

const std::string& TTemplate::GetBoilerplate() {
    // A static, because the function returns a reference and needs a string that outlives the
    // call. Reminder dialogs, COM objects and types other than documents and groups get it without
    // a server call.
    static const std::string none;
    if (FIsReminderDialog || FIsCOMObject ||
        (FRealType != TTemplateType::ttDoc && FRealType != TTemplateType::ttGroup))
        return none;
    // The text is fetched on first use. The loaded flag is set last, so a call that throws leaves
    // the text to be fetched next time.
    if (!FBoilerPlateLoaded) {
        TStatus status(LoadingBoil);
        GetTemplateBoilerplate(FID);
        FBoilerplate = ResultText();
        FBoilerPlateLoaded = true;
    }
    return FBoilerplate;
}

const std::string& TTemplate::GetDescription() {
    // Works like the boilerplate, but for every type of template.
    if (!FDescriptionLoaded) {
        TStatus status(LoadingBoil);
        LoadTemplateDescription(FID);
        FDescription = ResultText();
        FDescriptionLoaded = true;
    }
    return FDescription;
}

// ---- Setters: an equal value changes nothing; a refused lock changes nothing; the backup keeps
// the value last loaded or saved.

#define ZELT_TEMPLATE_SETTER(Name, Type, Field, Saved, Bkup)        \
    void TTemplate::Set##Name(Type Value) {                          \
        if (Field == Value || !CanModify()) return;                   \
        if (!FBkup.Saved && ValidID()) {                              \
            FBkup.Bkup = Field;                                       \
            FBkup.Saved = true;                                       \
        }                                                            \
        Field = Value;                                               \
    }

// These lines make the setters that need no extra step. With a gap of 1 on the host, SetGap(3) and
// SetGap(5) leave 1 in the backup, because the first change alone fills it; SetGap(1) then makes
// Changed() report no change for the gap. A template without a valid ID gets no backup, since
// SaveTemplate sends all its fields.
ZELT_TEMPLATE_SETTER(PrintName, const std::string&, FPrintName, SavedPrintName, BPrintName)
ZELT_TEMPLATE_SETTER(Gap, int, FGap, SavedGap, BGap)
ZELT_TEMPLATE_SETTER(Active, bool, FActive, SavedActive, BActive)
ZELT_TEMPLATE_SETTER(Exclude, bool, FExclude, SavedExclude, BExclude)
ZELT_TEMPLATE_SETTER(Dialog, bool, FDialog, SavedDialog, BDialog)
ZELT_TEMPLATE_SETTER(DisplayOnly, bool, FDisplayOnly, SavedDisplayOnly, BDisplayOnly)
ZELT_TEMPLATE_SETTER(FirstLine, bool, FFirstLine, SavedFirstLine, BFirstLine)
ZELT_TEMPLATE_SETTER(OneItemOnly, bool, FOneItemOnly, SavedOneItemOnly, BOneItemOnly)
ZELT_TEMPLATE_SETTER(HideDlgItems, bool, FHideDlgItems, SavedHideDlgItems, BHideDlgItems)
ZELT_TEMPLATE_SETTER(HideItems, bool, FHideItems, SavedHideItems, BHideItems)
ZELT_TEMPLATE_SETTER(IndentItems, bool, FIndentItems, SavedIndentItems, BIndentItems)
ZELT_TEMPLATE_SETTER(Lock, bool, FLock, SavedLock, BLock)
ZELT_TEMPLATE_SETTER(COMParam, const std::string&, FCOMParam, SavedCOMParam, BCOMParam)

#undef ZELT_TEMPLATE_SETTER

void TTemplate::SetRealType(TTemplateType Value) {
    if (FRealType == Value || !CanModify()) return;
    if (!FBkup.SavedRealType && ValidID()) {
        FBkup.BRealType = FRealType;
        FBkup.SavedRealType = true;
    }
    FRealType = Value;
    // Only documents and groups keep a file link. The type is already changed here, so SetFileLink
    // works on the new one.
    if (!FFileLink.empty() && Value != TTemplateType::ttDoc && Value != TTemplateType::ttGroup) SetFileLink("");
}

void TTemplate::SetTemplateType(TTemplateType Value) {
    // Asks for the lock up front, so that a refusal cannot leave the exclude flag and the type
    // half changed.
    if (Value == GetTemplateType() || !CanModify()) return;
    switch (Value) {
        case TTemplateType::ttDoc:
        case TTemplateType::ttGroup:
            SetExclude(false);
            SetRealType(Value);
            break;
        case TTemplateType::ttDocEx:
            SetExclude(true);
            SetRealType(TTemplateType::ttDoc);
            break;
        case TTemplateType::ttGroupEx:
            SetExclude(true);
            SetRealType(TTemplateType::ttGroup);
            break;
        default:
            SetRealType(Value);
            break;
    }
}

void TTemplate::SetCOMObject(int Value) {
    if (FCOMObject == Value || !CanModify()) return;
    if (!FBkup.SavedCOMObject && ValidID()) {
        FBkup.BCOMObject = FCOMObject;
        FBkup.SavedCOMObject = true;
    }
    FCOMObject = Value;
    // Kept in step with the number, because GetBoilerplate and AutoLock test the flag and not the
    // number.
    FIsCOMObject = Value > 0;
}

// Setting 0 goes down through all descendants, even when this template is shared already, and
// loads their lists where needed. If the lock is refused here, the children are left alone too.
// Setting another owner changes this record only.
void TTemplate::SetPersonalOwner(int64_t Value) {
    if (FPersonalOwner != Value) {
        if (!CanModify()) return;
        if (!FBkup.SavedPersonalOwner && ValidID()) {
            FBkup.BPersonalOwner = FPersonalOwner;
            FBkup.SavedPersonalOwner = true;
        }
        FPersonalOwner = Value;
    }
    // a shared template has only shared children
    if (Value == 0)
        for (TTemplate* child : std::vector<TTemplate*>(GetItems())) child->SetPersonalOwner(0);
}

void TTemplate::SetBoilerplate(const std::string& Value) {
    // the server's text first, so that the backup sees the change and the save sends it
    if (!FBoilerPlateLoaded && ValidID() && !FCloning) GetBoilerplate();
    if (FBoilerplate != Value) {
        if (!CanModify()) return;
        // The backup is taken only from a text that was really loaded; otherwise an empty field
        // could pass for the host's text.
        if (!FBkup.SavedBoilerPlate && ValidID() && FBoilerPlateLoaded) {
            FBkup.BBoilerPlate = FBoilerplate;
            FBkup.SavedBoilerPlate = true;
        }
        FBoilerplate = Value;
    }
    // From now on the local text counts as loaded, so GetBoilerplate does not overwrite it with
    // the host's. This is set even when the value was equal.
    FBoilerPlateLoaded = true;
}

void TTemplate::SetDescription(const std::string& Value) {
    // The same steps as in SetBoilerplate: load first, compare, back up, then mark as loaded.
    if (!FDescriptionLoaded && ValidID() && !FCloning) GetDescription();
    if (FDescription != Value) {
        if (!CanModify()) return;
        if (!FBkup.SavedDescription && ValidID() && FDescriptionLoaded) {
            FBkup.BDescription = FDescription;
            FBkup.SavedDescription = true;
        }
        FDescription = Value;
    }
    FDescriptionLoaded = true;
}

void TTemplate::SetReminderDialog(const std::string& Value) {
    if (FReminderDialog == Value || !CanModify()) return;
    if (!FBkup.SavedReminderDialog && ValidID()) {
        FBkup.BReminderDialog = FReminderDialog;
        FBkup.SavedReminderDialog = true;
    }
    FReminderDialog = Value;
    FIsReminderDialog = !ReminderDialogIEN().empty();
    // A reminder dialog and a link to a consult or procedure exclude each other, and whichever is
    // set later clears the other. AssignFileLink does the reverse. The two do not call each other
    // without end, because clearing a dialog leaves FIsReminderDialog false. A title link may stay
    // beside a dialog.
    const TTemplateLinkType link = LinkType();
    if (FIsReminderDialog && (link == TTemplateLinkType::ltConsult || link == TTemplateLinkType::ltProcedure))
        SetFileLink("");
}

// Setting a link that is not empty clears the links of all descendants, loading them where needed.
// Clearing a link normally stops at this template; the recursive calls pass Force so that an empty
// value still goes further down.
void TTemplate::AssignFileLink(const std::string& Value, bool Force) {
    if (FFileLink != Value && CanModify()) {
        if (!FBkup.SavedFileLink && ValidID()) {
            FBkup.BFileLink = FFileLink;
            FBkup.SavedFileLink = true;
        }
        FFileLink = Value;
        // The cached name belongs to the old link; LinkName asks again when it is next needed.
        FLinkName.clear();
        const TTemplateLinkType link = LinkType();
        if (link == TTemplateLinkType::ltConsult || link == TTemplateLinkType::ltProcedure) SetReminderDialog("");
        if (!Force) Force = !Value.empty();
    }
    // a linked template's descendants carry no links
    if (Force)
        for (TTemplate* child : std::vector<TTemplate*>(GetItems())) child->AssignFileLink("", true);
}

// ---- Children

void TTemplate::AddChild(TTemplate* Child) {
    // Used while loading, so it takes no lock and makes no backup. A child already in the list is
    // not added twice, which matters when the host sends a template that is already known.
    if (!FItems) FItems = std::make_unique<std::vector<TTemplate*>>();
    if (std::find(FItems->begin(), FItems->end(), Child) == FItems->end()) FItems->push_back(Child);
}

void TTemplate::RemoveChild(TTemplate* Child) {
    if (!FItems) return;
    auto at = std::find(FItems->begin(), FItems->end(), Child);
    // The lock is asked for only when the child is really there, so a useless call locks nothing.
    // The record itself stays in the store.
    if (at != FItems->end() && CanModify()) FItems->erase(at);
}

// Loads the children if needed; -1 when Child is not among them.
int TTemplate::IndexOfChild(const TTemplate* Child) {
    const std::vector<TTemplate*>& items = GetItems();
    auto at = std::find(items.begin(), items.end(), Child);
    return at == items.end() ? -1 : static_cast<int>(at - items.begin());
}

void TTemplate::InsertChild(int Index, TTemplate* Child) {
    // Loads the host's children first; otherwise the new child would start a list of its own and
    // the others would be lost from view.
    GetItems();
    if (!FItems) FItems = std::make_unique<std::vector<TTemplate*>>();
    if (!CanModify()) return;
    // A negative Index appends, and one past the end is cut back to the end: with three children,
    // both -1 and 9 insert at position 3.
    const size_t at = Index < 0 ? FItems->size() : std::min(static_cast<size_t>(Index), FItems->size());
    FItems->insert(FItems->begin() + static_cast<std::ptrdiff_t>(at), Child);
}

void TTemplate::ExchangeChildren(int Index1, int Index2) {
    GetItems();
    if (!FItems) return;
    const int n = static_cast<int>(FItems->size());
    // Indexes are tested before the lock, so a call that cannot do anything does not lock the
    // template.
    if (Index1 < 0 || Index2 < 0 || Index1 >= n || Index2 >= n || !CanModify()) return;
    std::swap((*FItems)[static_cast<size_t>(Index1)], (*FItems)[static_cast<size_t>(Index2)]);
}

void TTemplate::ReplaceChild(TTemplate* Old, TTemplate* New) {
    // IndexOfChild has loaded the list, so the position found is valid in FItems.
    const int at = IndexOfChild(Old);
    if (at < 0 || !CanModify()) return;
    (*FItems)[static_cast<size_t>(at)] = New;
}

void TTemplate::SortChildren() {
    // children not loaded yet are loaded first: a sort must not pass for done
    GetItems();
    // Fewer than two children are in order already, so no lock is taken for them.
    if (!FItems || FItems->size() < 2 || !CanModify()) return;
    // The sort ignores case and is stable: children whose names differ only in case keep their
    // present order, and sorting again changes nothing.
    std::stable_sort(FItems->begin(), FItems->end(), [](const TTemplate* a, const TTemplate* b) {
        return Lower(a->FPrintName) < Lower(b->FPrintName);
    });
}

// ---- Lock and backup

bool TTemplate::CanModify() {
    if (FLocked || !ValidID() || FCloning) return true;
    if (LockTemplate(FID)) {
        FLocked = true;
        return true;
    }
    if (TemplateEditorState.OnTemplateLock)
        TemplateEditorState.OnTemplateLock(this);
    else
        InfoBox("Template " + FPrintName + " is currently being edited by another user.", "", ui::MB_OK);
    return false;
}

// May be called without a lock held. With no connection it makes no call and just forgets the
// lock.
void TTemplate::Unlock() {
    if (FLocked && ValidID() && RPCBrokerV && RPCBrokerV->Connected()) UnlockTemplate(FID);
    FLocked = false;
}

// Compares values, not just the saved flags, so an edit that was taken back does not count. A
// template without a valid ID counts as changed until it is saved. A new editable field needs its
// line here, or SaveTemplate returns before sending it.
bool TTemplate::Changed() {
    if (!ValidID()) return true;
    const TTemplateBackup& b = FBkup;
    if ((b.SavedPrintName && b.BPrintName != FPrintName) || (b.SavedGap && b.BGap != FGap) ||
        (b.SavedRealType && b.BRealType != FRealType) || (b.SavedActive && b.BActive != FActive) ||
        (b.SavedDisplayOnly && b.BDisplayOnly != FDisplayOnly) ||
        (b.SavedFirstLine && b.BFirstLine != FFirstLine) ||
        (b.SavedOneItemOnly && b.BOneItemOnly != FOneItemOnly) ||
        (b.SavedHideDlgItems && b.BHideDlgItems != FHideDlgItems) ||
        (b.SavedHideItems && b.BHideItems != FHideItems) ||
        (b.SavedIndentItems && b.BIndentItems != FIndentItems) || (b.SavedLock && b.BLock != FLock) ||
        (b.SavedExclude && b.BExclude != FExclude) || (b.SavedDialog && b.BDialog != FDialog) ||
        (b.SavedPersonalOwner && b.BPersonalOwner != FPersonalOwner) ||
        (b.SavedReminderDialog && b.BReminderDialog != FReminderDialog) ||
        (b.SavedCOMObject && b.BCOMObject != FCOMObject) || (b.SavedCOMParam && b.BCOMParam != FCOMParam) ||
        (b.SavedFileLink && b.BFileLink != FFileLink) ||
        (b.SavedBoilerPlate && b.BBoilerPlate != FBoilerplate) ||
        (b.SavedDescription && b.BDescription != FDescription))
        return true;
    // The child list is compared last because its text has to be built from all children.
    return b.SavedItemIENs && b.BItemIENs != ItemIENs();
}

// Makes the present field values the new starting point. With ClearItemIENs false the child list
// keeps its old one, which SaveTemplate relies on: the fields have been sent by then, the child
// list has not.
void TTemplate::ClearBackup(bool ClearItemIENs) {
    const std::string items = FBkup.BItemIENs;
    const bool savedItems = FBkup.SavedItemIENs;
    FBkup = TTemplateBackup{};
    FBkup.BItemIENs = items;
    FBkup.SavedItemIENs = savedItems;
    if (ClearItemIENs) {
        if (FItems) {
            FBkup.BItemIENs = ItemIENs();
            FBkup.SavedItemIENs = true;
        } else {
            // With no children loaded there is nothing to compare against; ExpandTemplate sets the
            // starting point when it loads them.
            FBkup.SavedItemIENs = false;
        }
    }
}

// Keeps the first starting point, so calling it again after a change does not hide that change.
void TTemplate::BackupItems() {
    if (!FBkup.SavedItemIENs && FItems) {
        FBkup.BItemIENs = ItemIENs();
        FBkup.SavedItemIENs = true;
    }
}

void TTemplate::AddNode(rtl::TObject* Node) {
    if (!TemplateEditorState.InEditor) return;
    // The set tells which nodes are live, the list keeps their order. A node already in the set is
    // not entered twice.
    if (FNodeSet.insert(Node).second) FNodes.AddObject(std::to_string(++NodeCount), Node);
}

void TTemplate::RemoveNode(rtl::TObject* Node) {
    if (!TemplateEditorState.InEditor) return;
    // Takes the node out of the set only and counts it; its list entry stays until DropGoneNodes
    // clears it out, which saves a list search on each removal.
    if (FNodeSet.erase(Node) > 0) ++FNodesGone;
}

void TTemplate::DropGoneNodes() const {
    // a node removed and added again (the same address) stays only at its later place
    std::vector<int> kept;
    std::unordered_set<const rtl::TObject*> seen;
    // Walks from the back so that the last entry of a node wins. With the entries A, B, A, where A
    // was removed and added again, it keeps the last two, and the reverse walk below puts them
    // back in order as B, A.
    for (int i = FNodes.Count() - 1; i >= 0; --i) {
        const rtl::TObject* n = FNodes.Objects(i);
        if (FNodeSet.count(n) && seen.insert(n).second) kept.push_back(i);
    }
    rtl::TStringList left;
    for (auto i = kept.rbegin(); i != kept.rend(); ++i) left.AddObject(FNodes[*i], FNodes.Objects(*i));
    FNodes.Clear();
    for (int i = 0; i < left.Count(); ++i) FNodes.AddObject(left[i], left.Objects(i));
    FNodesGone = 0;
}

// ---- Cloning

std::string TTemplate::RecordLine() {
    const TTemplateChildren children = GetChildren();
    std::vector<std::string> p(25);
    p[0] = FID;
    p[1] = TemplateTypeCode(FRealType);
    p[2] = TemplateActiveCode[FActive ? 1 : 0];
    p[3] = FPrintName;
    p[4] = Flag(FExclude);
    p[5] = std::to_string(FGap);
    p[6] = std::to_string(FPersonalOwner);
    p[7] = std::to_string(static_cast<int>(children));
    p[8] = Flag(FDialog);
    p[9] = Flag(FDisplayOnly);
    p[10] = Flag(FFirstLine);
    p[11] = Flag(FOneItemOnly);
    p[12] = Flag(FHideDlgItems);
    p[13] = Flag(FHideItems);
    p[14] = Flag(FIndentItems);
    p[15] = Piece(FReminderDialog, '^', 1);
    p[16] = Piece(FReminderDialog, '^', 2);
    p[17] = Flag(FLock);
    p[18] = std::to_string(FCOMObject);
    p[19] = FCOMParam;
    p[20] = FFileLink;
    p[24] = Piece(FReminderDialog, '^', 3);
    std::string line;
    for (size_t i = 0; i < p.size(); ++i) line += (i ? "^" : "") + p[i];
    return line;
}

// Copies the fields by way of the record line and then the two texts, which are not part of it and
// may have to be fetched. The copy keeps the ID and gets neither the child list nor the backup.
std::unique_ptr<TTemplate> TTemplate::TrueClone() {
    auto clone = std::make_unique<TTemplate>(RecordLine());
    clone->FCloning = true;
    rtl::TScopeExit restore([&clone] { clone->FCloning = false; });
    clone->SetBoilerplate(GetBoilerplate());
    clone->SetDescription(GetDescription());
    return clone;
}

// Returns this template itself when the owner is already right or when it is of a type that is not
// copied, so the caller must not take the result for a new object. Otherwise the store owns the
// copy.
TTemplate* TTemplate::Clone(int64_t Owner) {
    if (Owner == FPersonalOwner ||
        (FRealType != TTemplateType::ttClass && FRealType != TTemplateType::ttDoc &&
         FRealType != TTemplateType::ttGroup))
        return this;
    std::unique_ptr<TTemplate> clone = TrueClone();
    {
        clone->FCloning = true;
        rtl::TScopeExit restore([&clone] { clone->FCloning = false; });
        // The ID goes first. With "0" the copy is a new record, so the steps below make no backup
        // and an owner of 0 finds no children on the host.
        clone->FID = "0";
        // Must come before the child list is set. With owner 0 the setter walks the children, and
        // those are the original's own records, not copies.
        clone->SetPersonalOwner(Owner);
        // Keeps ExpandTemplate from asking the host for children and adding to the list taken over
        // below.
        clone->FExpanded = true;
        clone->FItems = std::make_unique<std::vector<TTemplate*>>(GetItems());
        clone->BackupItems();
    }
    if (!Templates) Templates = std::make_unique<TTemplateStore>();
    TTemplate* result = clone.get();
    Templates->Add("0", std::move(clone));
    return result;
}

// ---- The store

TTemplate* TTemplateStore::Find(const std::string& ID) const {
    // IDs are compared without regard to case. Several entries may share an ID, as unsaved ones
    // share "0"; the one added first is returned.
    auto at = FByID.find(Lower(ID));
    return at == FByID.end() || at->second.empty() ? nullptr : (*this)[at->second.front()];
}

int TTemplateStore::IndexOf(const TTemplate* Template) const {
    auto at = FIndex.find(Template);
    return at == FIndex.end() ? -1 : at->second;
}

// The index is taken before the entry is added, so it is the new entry's own position, and both
// lookup maps stay in step with the list.
int TTemplateStore::Add(const std::string& ID, std::unique_ptr<TTemplate> Template) {
    const int index = Count();
    FIndex[Template.get()] = index;
    FEntries.push_back({ID, std::move(Template)});
    FByID[Lower(ID)].push_back(index);
    return index;
}

void TTemplateStore::Rename(int Index, const std::string& ID) {
    TEntry& entry = FEntries[static_cast<size_t>(Index)];
    auto& old = FByID[Lower(entry.ID)];
    old.erase(std::remove(old.begin(), old.end(), Index), old.end());
    entry.ID = ID;
    auto& now = FByID[Lower(ID)];
    // Positions under one ID stay in ascending order, because Find takes the first. With 2 and 7
    // there, position 5 goes between them.
    now.insert(std::upper_bound(now.begin(), now.end(), Index), Index);
}

void TTemplateStore::Remove(const TTemplate* Template) {
    auto at = FIndex.find(Template);
    if (at == FIndex.end()) return;
    // Frees the template, so Template must not be used afterwards. All later entries move up by
    // one, which is why both maps are built anew.
    FEntries.erase(FEntries.begin() + at->second);
    FByID.clear();
    FIndex.clear();
    for (size_t i = 0; i < FEntries.size(); ++i) {
        FIndex[FEntries[i].Template.get()] = static_cast<int>(i);
        FByID[Lower(FEntries[i].ID)].push_back(static_cast<int>(i));
    }
}

void TTemplateStore::Clear() {
    // freed in reverse: no template is freed while an earlier one could still reach it
    while (!FEntries.empty()) FEntries.pop_back();
    FByID.clear();
    FIndex.clear();
}

void LoadTemplateData() {
    if (uTemplateDataLoaded) return;
    TStatus status(LoadingInfo);
    if (!Templates) Templates = std::make_unique<TTemplateStore>();
    GetTemplateRoots();
    rtl::TStringList lines;
    // Copied, because the broker's list is shared and the lines must survive whatever runs in the
    // loop.
    lines.Assign(&RPCBrokerV->Results());
    for (int i = 0; i < lines.Count(); ++i) AddTemplate(lines[i]);
    // Set at the end, so a failed load is tried again. Roots added before the failure are not
    // doubled, since AddTemplate finds them by ID.
    uTemplateDataLoaded = true;
}

// A known ID returns the record already held and ignores the rest of the line, so unsaved edits
// survive a reload and a template with several parents stays one object. An empty ID or "0" makes
// a new record each time.
TTemplate* AddTemplate(const std::string& DataString, TTemplate* Owner) {
    if (!Templates) Templates = std::make_unique<TTemplateStore>();
    const std::string id = Piece(DataString, '^', 1);
    TTemplate* tmpl = nullptr;
    if (!id.empty() && id != "0") tmpl = Templates->Find(id);
    if (!tmpl) {
        auto made = std::make_unique<TTemplate>(DataString);
        // Taken before the move; the pointer stays valid because the store owns the record itself
        // through a unique_ptr.
        tmpl = made.get();
        Templates->Add(id, std::move(made));
        if (tmpl->Active()) {
            switch (tmpl->RealType()) {
                case TTemplateType::ttRoot: RootTemplate = tmpl; break;
                case TTemplateType::ttTitles: TitlesTemplate = tmpl; break;
                case TTemplateType::ttConsults: ConsultsTemplate = tmpl; break;
                case TTemplateType::ttProcedures: ProceduresTemplate = tmpl; break;
                case TTemplateType::ttMyRoot: MyTemplate = tmpl; break;
                default: break;
            }
        }
    }
    if (Owner) Owner->AddChild(tmpl);
    return tmpl;
}

void ExpandTemplate(TTemplate* tmpl) {
    if (!tmpl || tmpl->FExpanded) return;
    // while loading, the children are those the server said exist
    const bool creating = tmpl->FCreatingChildren;
    tmpl->FCreatingChildren = true;
    rtl::TScopeExit restore([tmpl, creating] { tmpl->FCreatingChildren = creating; });
    if (!tmpl->FItems) tmpl->FItems = std::make_unique<std::vector<TTemplate*>>();
    if (tmpl->GetChildren() != TTemplateChildren::tcNone) {
        TStatus status(LoadingInfo);
        GetTemplateChildren(tmpl->FID);
        rtl::TStringList lines;
        lines.Assign(&RPCBrokerV->Results());
        for (int i = 0; i < lines.Count(); ++i) AddTemplate(lines[i], tmpl);
    }
    tmpl->FExpanded = true;
    // The list as the host knows it is the starting point that SaveTemplatesWhere compares with
    // later.
    tmpl->FBkup.BItemIENs = tmpl->ItemIENs();
    tmpl->FBkup.SavedItemIENs = true;
}

TTemplate* GetLinkedTemplate(const std::string& IEN, TTemplateLinkType LType) {
    if (LType == TTemplateLinkType::ltNone) return nullptr;
    if (!Templates) Templates = std::make_unique<TTemplateStore>();
    // The same form as a record's file link, IEN followed by the type's global, so plain equality
    // finds it.
    const std::string key = IEN + LinkGlobal[static_cast<int>(LType)];
    // Loaded records are searched first, so a link made in this session and not saved yet is
    // found, and the host is not asked.
    for (int i = 0; i < Templates->Count(); ++i)
        if ((*Templates)[i]->FileLink() == key) return (*Templates)[i];
    const std::string line = GetLinkedTemplateData(key);
    // The record goes into the store without a parent; it joins a child list when that parent is
    // expanded.
    return line.empty() ? nullptr : AddTemplate(line);
}

// The inverse of LinkIEN and LinkType. An IEN that is empty, 0 or no number gives an empty string,
// which stands for no link.
std::string ConvertFileLink(const std::string& IEN, TTemplateLinkType LType) {
    if (LType == TTemplateLinkType::ltNone || IEN.empty() || rtl::StrToInt64Def(IEN, 0) == 0) return "";
    return IEN + LinkGlobal[static_cast<int>(LType)];
}

std::string GetLinkName(const std::string& IEN, TTemplateLinkType LType) {
    if (LType == TTemplateLinkType::ltNone) return "";
    return ExternalName(rtl::StrToInt64Def(IEN, 0), LinkFile(LType));
}

TTemplateAccess UserTemplateAccessLevel() {
    const int location = Encounter ? Encounter->Location() : 0;
    // The level holds for one location, so moving to an encounter elsewhere asks the host again.
    if (TemplateAccessLevelChecked && LastTemplateLocation == location) return TemplateAccessLevelValue;
    // Cleared before the calls, so a failure on the way does not leave the level of the old
    // location marked as valid.
    TemplateAccessLevelChecked = false;
    std::string rootID;
    if (RootTemplate) {
        rootID = RootTemplate->ID();
    } else {
        // The roots are asked for here without being added to the store; only the ID of the "R"
        // line is wanted.
        GetTemplateRoots();
        const rtl::TStrings& lines = RPCBrokerV->Results();
        for (int i = 0; i < lines.Count() && rootID.empty(); ++i)
            if (Piece(lines[i], '^', 2) == "R") rootID = Piece(lines[i], '^', 1);
        // Returned without being cached, so the next call looks for the root again.
        if (rootID.empty()) return TTemplateAccess::taAll;
    }
    const int level = GetTemplateAccess(rootID);
    TemplateAccessLevelValue = level >= 0 && level <= 3 ? static_cast<TTemplateAccess>(level) : TTemplateAccess::taAll;
    TemplateAccessLevelChecked = true;
    LastTemplateLocation = location;
    return TemplateAccessLevelValue;
}

bool CanEditLinkType(TTemplateType LinkType) {
    TTemplate* root = nullptr;
    switch (LinkType) {
        case TTemplateType::ttTitles: root = TitlesTemplate; break;
        case TTemplateType::ttConsults: root = ConsultsTemplate; break;
        case TTemplateType::ttProcedures: root = ProceduresTemplate; break;
        default: return false;
    }
    if (!root) return false;
    const int t = TypeIndex(LinkType);
    // Two marks per type in one string: type value 3 gives the digit "3" for asked and the letter
    // "D" for allowed. Digits and letters cannot meet, so one search each is enough. A refusal is
    // remembered as a digit without its letter.
    const char asked = static_cast<char>(48 + t), allowed = static_cast<char>(65 + t);
    if (uCanEditLinkTypeResults.find(asked) == std::string::npos) {
        uCanEditLinkTypeResults += asked;
        if (IsUserTemplateEditor(root->ID(), User ? User->RUR() : 0)) uCanEditLinkTypeResults += allowed;
    }
    return uCanEditLinkTypeResults.find(allowed) != std::string::npos;
}

void UpdatePersonalObjects() {
    // The list is read once per store; FreeStore drops it.
    if (uPersonalObjects) return;
    uPersonalObjects = std::make_unique<rtl::TStringList>();
    GetAllowedPersonalObjects();
    const rtl::TStrings& lines = RPCBrokerV->Results();
    for (int i = 0; i < lines.Count(); ++i) uPersonalObjects->Add(Piece(lines[i], '^', 1));
    uPersonalObjects->Sort();
}

// Null until UpdatePersonalObjects has run and again after a release, so callers must test it and
// must not keep the pointer.
const rtl::TStringList* PersonalObjects() {
    return uPersonalObjects.get();
}

namespace {

// The records go before the pointers to them are nulled. Freeing a record runs Unlock, so a lock
// still held makes a server call here unless ForgetLock was called first.
void FreeStore() {
    if (Templates) Templates->Clear();
    Templates.reset();
    uTemplateDataLoaded = false;
    uPersonalObjects.reset();
    Deleted.reset();
    RootTemplate = MyTemplate = TitlesTemplate = ConsultsTemplate = ProceduresTemplate = nullptr;
}

}  // namespace

void ReleaseTemplates() {
    // Works on a copy, because a holder may register or unregister during its callback and so
    // change TreeHolders.
    const std::vector<ITemplateTreeHolder*> holders = TreeHolders;
    for (ITemplateTreeHolder* holder : holders) holder->TemplatesReleasing();
    FreeStore();
    // A holder that has unregistered since the copy was made may no longer exist, so membership is
    // tested again before the call.
    for (ITemplateTreeHolder* holder : holders)
        if (std::find(TreeHolders.begin(), TreeHolders.end(), holder) != TreeHolders.end())
            holder->TemplatesReleased();
}

void ReleaseTemplatesWithoutCalls() {
    for (ITemplateTreeHolder* holder : std::vector<ITemplateTreeHolder*>(TreeHolders)) holder->TemplatesReleasing();
    // Drops the locks on our side, so that the destructors find nothing to unlock and make no
    // server call. Unlike in ReleaseTemplates, the holders get no call after the store is gone.
    if (Templates)
        for (int i = 0; i < Templates->Count(); ++i) (*Templates)[i]->ForgetLock();
    FreeStore();
}

void EndTemplateSession() {
    if (Templates && RPCBrokerV && RPCBrokerV->Connected()) {
        try {
            // Unlocks while the connection is up; the release after it makes no calls, so this is
            // the last chance to return the locks.
            UnlockAllTemplates();
        } catch (...) {
            // the host gives up a session's locks when its connection ends
        }
    }
    ReleaseTemplatesWithoutCalls();
}

void AddTemplateTreeHolder(ITemplateTreeHolder* Holder) {
    if (Holder && std::find(TreeHolders.begin(), TreeHolders.end(), Holder) == TreeHolders.end())
        TreeHolders.push_back(Holder);
}

void RemoveTemplateTreeHolder(ITemplateTreeHolder* Holder) {
    TreeHolders.erase(std::remove(TreeHolders.begin(), TreeHolders.end(), Holder), TreeHolders.end());
}

// Forgets the tree nodes of all records; the records and their edits stay.
void RemoveAllNodes() {
    if (!Templates) return;
    for (int i = 0; i < Templates->Count(); ++i) (*Templates)[i]->ClearNodes();
}

// Case counts, so the caller brings both texts to one case if it should not. With WholeWordsOnly
// the characters on both sides of the first occurrence decide: "cat" matches in "cat-scan" and not
// in "cats", since letters and digits alone count as part of a word.
bool SearchMatch(const std::string& SubStr, const std::string& Str, bool WholeWordsOnly) {
    const size_t at = Str.find(SubStr);
    if (at == std::string::npos) return false;
    if (!WholeWordsOnly) return true;
    auto word = [](unsigned char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    };
    if (at > 0 && word(static_cast<unsigned char>(Str[at - 1]))) return false;
    const size_t end = at + SubStr.size();
    return end >= Str.size() || !word(static_cast<unsigned char>(Str[end]));
}

// Also resets what a release keeps: the access level, the link type rights and the editor state
// belong to the user and not to the store.
void FinalizeTemplates() {
    ReleaseTemplatesWithoutCalls();
    TemplateAccessLevelChecked = false;
    LastTemplateLocation = 0;
    TemplateAccessLevelValue = TTemplateAccess::taAll;
    uCanEditLinkTypeResults.clear();
    NodeCount = 0;
    TemplateEditorState = TTemplateEditorState{};
}

// ---- Saving

namespace {

// Writes a text as numbered fields: two lines under Field "2" become "2,1,0=" and "2,2,0="
// followed by the line. A text without lines is sent as "@", as other empty fields are in
// SaveTemplate.
void AddTextLines(rtl::TStrings& Fields, const std::string& Field, const std::string& Text) {
    rtl::TStringList lines;
    lines.SetText(Text);
    if (lines.Count() == 0) {
        Fields.Add(Field + ",1=@");
        return;
    }
    for (int i = 0; i < lines.Count(); ++i)
        Fields.Add(Field + "," + std::to_string(i + 1) + ",0=" + FilteredString(lines[i], 8));
}

}  // namespace

// Saves the fields of one record, not its child list. True means saved or nothing to send. After
// an error the backup is still there, so a later save sends the same fields again.
bool SaveTemplate(TTemplate* Template, int Idx, rtl::TStrings* ErrorList) {
    if (!Template->Changed()) {
        Template->Unlock();
        return true;
    }
    const bool isNew = !Template->ValidID();
    const TTemplateBackup& b = Template->FBkup;
    rtl::TStringList fields;
    // A new record sends every field, an existing one only those with a backup that differs from
    // the present value.
    auto send = [isNew](bool saved, bool differs) { return isNew || (saved && differs); };
    if (send(b.SavedBoilerPlate, b.BBoilerPlate != Template->FBoilerplate))
        AddTextLines(fields, "2", Template->GetBoilerplate());
    if (send(b.SavedPrintName, b.BPrintName != Template->FPrintName)) fields.Add(".01=" + Template->FPrintName);
    if (send(b.SavedGap, b.BGap != Template->FGap))
        fields.Add(".02=" + (Template->FGap == 0 ? std::string("@") : std::to_string(Template->FGap)));
    if (send(b.SavedRealType, b.BRealType != Template->FRealType))
        fields.Add(".03=" + TemplateTypeCode(Template->FRealType));
    if (send(b.SavedActive, b.BActive != Template->FActive))
        fields.Add(std::string(".04=") + TemplateActiveCode[Template->FActive ? 1 : 0]);
    if (send(b.SavedExclude, b.BExclude != Template->FExclude)) fields.Add(".05=" + Flag(Template->FExclude));
    if (send(b.SavedDialog, b.BDialog != Template->FDialog)) fields.Add(".08=" + Flag(Template->FDialog));
    if (send(b.SavedDisplayOnly, b.BDisplayOnly != Template->FDisplayOnly))
        fields.Add(".09=" + Flag(Template->FDisplayOnly));
    if (send(b.SavedFirstLine, b.BFirstLine != Template->FFirstLine)) fields.Add(".1=" + Flag(Template->FFirstLine));
    if (send(b.SavedOneItemOnly, b.BOneItemOnly != Template->FOneItemOnly))
        fields.Add(".11=" + Flag(Template->FOneItemOnly));
    if (send(b.SavedHideDlgItems, b.BHideDlgItems != Template->FHideDlgItems))
        fields.Add(".12=" + Flag(Template->FHideDlgItems));
    if (send(b.SavedHideItems, b.BHideItems != Template->FHideItems))
        fields.Add(".13=" + Flag(Template->FHideItems));
    if (send(b.SavedIndentItems, b.BIndentItems != Template->FIndentItems))
        fields.Add(".14=" + Flag(Template->FIndentItems));
    if (send(b.SavedReminderDialog, b.BReminderDialog != Template->FReminderDialog)) {
        const std::string ien = Template->ReminderDialogIEN();
        fields.Add(".15=" + (ien.empty() ? std::string("@") : ien));
    }
    if (send(b.SavedLock, b.BLock != Template->FLock)) fields.Add(".16=" + Flag(Template->FLock));
    if (send(b.SavedCOMObject, b.BCOMObject != Template->FCOMObject))
        fields.Add(".17=" + (Template->FCOMObject == 0 ? std::string("@") : std::to_string(Template->FCOMObject)));
    if (send(b.SavedCOMParam, b.BCOMParam != Template->FCOMParam))
        fields.Add(".18=" + (Template->FCOMParam.empty() ? std::string("@") : Template->FCOMParam));
    if (send(b.SavedFileLink, b.BFileLink != Template->FFileLink))
        fields.Add(".19=" + (Template->FFileLink.empty() ? std::string("@") : Template->FFileLink));
    if (send(b.SavedPersonalOwner, b.BPersonalOwner != Template->FPersonalOwner))
        fields.Add(".06=" + (Template->FPersonalOwner == 0 ? std::string() : std::to_string(Template->FPersonalOwner)));
    if (send(b.SavedDescription, b.BDescription != Template->FDescription))
        AddTextLines(fields, "5", Template->GetDescription());
    // Reached when only the child list has changed. The lock is kept on purpose, for
    // SaveTemplatesWhere still has to send that list and unlocks afterwards.
    if (fields.Count() == 0) return true;

    const std::string oldID = Template->FID;
    const std::string reply = UpdateTemplate(oldID, &fields);
    const std::string ien = Piece(reply, '^', 1);
    // only a whole number above 0 is the record's IEN; anything else failed, whatever it says
    if (ien == "0" || (isNew && !IsIEN(ien)) || (!isNew && ien != oldID && !IsIEN(ien))) {
        const std::string error = "Error Saving " + Template->FPrintName + " " + oldID + "=" + reply;
        if (ErrorList)
            ErrorList->Add(error);
        else
            DisplayErrors(nullptr, error);
        return false;
    }
    if (isNew && ien != oldID) {
        // The record takes the IEN the host gave it, and the store entry is renamed with it;
        // otherwise Find would miss it and AddTemplate would make a second record.
        Template->FID = ien;
        if (Templates) {
            // A caller that walks the store passes the position; a negative Idx means look it up.
            const int at = Idx >= 0 ? Idx : Templates->IndexOf(Template);
            if (at >= 0) Templates->Rename(at, ien);
        }
        const rtl::TStringList& nodes = Template->Nodes();
        // Tree nodes carry the ID in their data string, so those of a new record still hold the
        // old one.
        for (int i = 0; i < nodes.Count(); ++i)
            if (auto* node = dynamic_cast<TQBTreeNode*>(nodes.Objects(i)))
                node->SetStringData(ien + "^" + Template->FPrintName);
    }
    // False keeps the child list's starting point, so the second pass of SaveTemplatesWhere still
    // sees a change there.
    Template->ClearBackup(false);
    if (isNew) {
        // The host knows no children of a new record, so the starting point is empty and any child
        // makes the lists differ.
        Template->FBkup.BItemIENs.clear();
        Template->FBkup.SavedItemIENs = true;
    }
    return true;
}

// The templates Take accepts, then their child lists; the errors are collected under headers.
void SaveTemplatesWhere(const std::function<bool(const TTemplate*)>& Take, rtl::TStringList& errors) {
    // Two passes, because a child list is sent as IENs and new children get theirs in the first
    // pass. In one pass a parent stored before its new child would send "0" for it.
    for (int i = 0; i < Templates->Count(); ++i)
        if (Take((*Templates)[i])) SaveTemplate((*Templates)[i], i, &errors);
    if (errors.Count() > 0) errors.Insert(0, "Errors Encountered Saving Templates:");
    bool childHeader = false;
    for (int i = 0; i < Templates->Count(); ++i) {
        TTemplate* t = (*Templates)[i];
        if (!Take(t)) continue;
        if (t->FBkup.SavedItemIENs && t->ItemIENs() != t->FBkup.BItemIENs) {
            rtl::TStringList children;
            for (const TTemplate* child : *t->FItems) children.Add(child->FID);
            UpdateChildren(t->FID, &children);
            const rtl::TStrings& reply = RPCBrokerV->Results();
            bool failed = false;
            // The host answers each child with its own number. With children 12 and 15 under
            // template 7, the lines "1" and "2" mean success; a second line of "0" is reported as
            // "7 Item #2(15)=0". A missing line counts as an empty one and so as an error.
            for (int k = 0; k < children.Count(); ++k) {
                const std::string line = k < reply.Count() ? reply[k] : std::string();
                if (line == std::to_string(k + 1)) continue;
                if (!childHeader) {
                    errors.Add("Errors Encountered Saving Children:");
                    childHeader = true;
                }
                errors.Add(t->FID + " Item #" + std::to_string(k + 1) + "(" + children[k] + ")=" + line);
                failed = true;
            }
            // Moves the starting point only when every child was accepted, so a list with an error
            // is sent again by the next save.
            if (!failed) t->FBkup.BItemIENs = t->ItemIENs();
        }
        // Reached for each accepted record, with or without a changed child list, and returns the
        // locks that SaveTemplate kept.
        t->Unlock();
    }
}

// Saves the templates of one owner and leaves deletions waiting. The errors are handed to the
// caller and not shown.
bool SavePersonalTemplates(int64_t Owner, rtl::TStrings* Errors) {
    if (!Templates) return true;
    rtl::TStringList errors;
    SaveTemplatesWhere([Owner](const TTemplate* t) { return t->PersonalOwner() == Owner; }, errors);
    if (Errors) Errors->AddStrings(&errors);
    return errors.Count() == 0;
}

bool SaveAllTemplates() {
    if (!Templates) return true;
    rtl::TStringList errors;
    SaveTemplatesWhere([](const TTemplate*) { return true; }, errors);
    // Deletions go out after all fields and child lists. The reply holds a line for each refusal,
    // and empty lines are skipped.
    if (Deleted && Deleted->Count() > 0) {
        DeleteTemplates(Deleted.get());
        const rtl::TStrings& reply = RPCBrokerV->Results();
        bool header = false;
        for (int i = 0; i < reply.Count(); ++i) {
            if (reply[i].empty()) continue;
            if (!header) {
                errors.Add("Errors Encountered Deleting Templates:");
                header = true;
            }
            errors.Add(reply[i]);
        }
        // Emptied whatever the reply was, so a refused deletion is reported and not sent again.
        Deleted->Clear();
    }
    if (errors.Count() > 0) DisplayErrors(&errors);
    return errors.Count() == 0;
}

// Marks the template and all its descendants, loading child lists where needed. A record without a
// valid ID does not go on the list, as the host does not know it. Nothing is freed here and the
// host hears of it in SaveAllTemplates.
void MarkDeleted(TTemplate* Template) {
    if (Template->ValidID()) {
        if (!Deleted) Deleted = std::make_unique<rtl::TStringList>();
        if (Deleted->IndexOf(Template->ID()) < 0) Deleted->Add(Template->ID());
    }
    Template->SetFileLink("");
    for (TTemplate* child : std::vector<TTemplate*>(Template->GetItems())) MarkDeleted(child);
}

const rtl::TStringList* DeletedTemplates() {
    return Deleted.get();
}

// True as soon as one record differs; an unsaved new record is enough.
bool BackupDiffers() {
    if (!Templates) return false;
    for (int i = 0; i < Templates->Count(); ++i)
        if ((*Templates)[i]->Changed()) return true;
    return false;
}

// Takes the present values of all records as the starting point without sending anything, so edits
// made before are no longer seen as changes.
void ClearBackup() {
    if (!Templates) return;
    for (int i = 0; i < Templates->Count(); ++i) (*Templates)[i]->ClearBackup(true);
}

void UnlockAllTemplates() {
    if (!Templates) return;
    for (int i = 0; i < Templates->Count(); ++i) (*Templates)[i]->Unlock();
}

// SingleError is used only when Errors is null.
void DisplayErrors(const rtl::TStrings* Errors, const std::string& SingleError) {
    InfoBox(Errors ? Errors->Text() : SingleError, "", ui::MB_OK);
}

}  // namespace zelt
