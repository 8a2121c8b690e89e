// The encounter record: its items, providers and the merges of what the encounter pages edit.
#include "encounter/uVOK.h"

#include "encounter/rVOK.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "foundation/uGlobalVar.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ListView.h"
#include "session/rCore.h"
#include "session/uCore.h"

namespace zelt {

// Holds an encounter's visit data, condition answers, providers and item lists in memory, and
// merges edited items back into them. The item classes copy, compare and render themselves; the
// provider list keeps its data as "^"-delimited lines and tells a handler when the primary
// provider changes. The record's Set methods pass the edited objects to MergeItems, which pairs
// them with the record's own items, takes over differences and raises FSend. Removal is a mark,
// not an erase: FDelete on an item or "PRV-" on a provider line stays in the record so that the
// host can be told. Copies for other records leave out items marked for deletion.
const char* const VOKTypeText[3] = {"encounter", "reminder", "template"};
// Indexed by TVOKDataCat, so the order here must follow that enum. The empty entries are pdcVisit
// at 0 and pdcVital at 8.
const char* const VOKDataCatText[16] = {"",
                                        "Diagnoses: ",
                                        "Procedures: ",
                                        "Immunizations: ",
                                        "Skin Tests: ",
                                        "Patient Educations: ",
                                        "Health Factors: ",
                                        "Examinations: ",
                                        "",
                                        "Orders: ",
                                        "Mental Health: ",
                                        "MST History: ",
                                        "Head and/or Neck Cancer: ",
                                        "Women's Health Procedure: ",
                                        "WH Notification: ",
                                        "General Findings: "};

TVOKData* uEncVOKData = nullptr;

namespace {

// Lets an empty coded field and "@" count as the same value, so that a merge does not take the two
// spellings of nothing for a change.
std::string OrNoValue(const std::string& Value) {
    return Value.empty() ? std::string(NoVOKValue) : Value;
}

bool IsNoValue(const std::string& Value) {
    return Value == NoVOKValue;
}

}  // namespace

namespace vokdetail {

// The caption is taken while Item still owns the object, and only then is ownership released to
// the row. The pointer is stored as a TVOKItem*, the type FreeVOKCopies casts it back to.
void AddListViewCopy(ui::TListView* Dest, std::unique_ptr<TVOKItem> Item) {
    ui::TListItem* row = Dest->Items()->Add();
    row->SetCaption(Item->ItemStr());
    row->SetData(Item.release());  // freed by FreeVOKCopies with the page's list
}

}  // namespace vokdetail

// Must run before the rows are dropped in another way, since the rows hold plain pointers. A null
// list view is accepted.
void FreeVOKCopies(ui::TListView* Dest) {
    if (!Dest) return;
    for (int i = 0; i < Dest->Items()->Count(); ++i) {
        // The unique_ptr frees the copy at the end of each pass, after the row's pointer has been
        // cleared, so no row is left pointing at a freed item. A row without data gives a null
        // pointer, which frees nothing.
        std::unique_ptr<TVOKItem> owned(static_cast<TVOKItem*>(Dest->Items()->Item(i)->Data()));
        Dest->Items()->Item(i)->SetData(nullptr);
    }
    Dest->Items()->Clear();
}

// ---- Items

void TVOKItem::SetComment(const std::string& Value) {
    size_t first = 0;
    while (first < Value.size() && Value[first] == '?') ++first;
    FComment = Value.substr(first);
}

// Copies the fields common to all kinds, the FDelete and FSend marks included, so a copy of an
// item waiting to be sent is waiting too. The subclasses call this first and then add their own
// fields.
void TVOKItem::Assign(const TVOKItem& Src) {
    FDelete = Src.FDelete;
    FSend = Src.FSend;
    Code = Src.Code;
    Category = Src.Category;
    Narrative = Src.Narrative;
    Provider = Src.Provider;
    SetComment(Src.FComment);
}

void TVOKItem::Clear() {
    FDelete = false;
    FSend = false;
    Code.clear();
    Category.clear();
    Narrative.clear();
    Provider = 0;
    FComment.clear();
}

// The provider is not compared here. MatchItem and MarkDeletions ask MatchProvider as well, so the
// same code under two providers stays two items.
bool TVOKItem::Match(const TVOKItem& AnItem) const {
    return Code == AnItem.Code && Category == AnItem.Category && Narrative == AnItem.Narrative;
}

// A source of another kind gives only the common fields; the cast then yields null and Primary and
// AddProb keep their values.
void TVOKDiag::Assign(const TVOKItem& Src) {
    TVOKItem::Assign(Src);
    if (auto* diag = dynamic_cast<const TVOKDiag*>(&Src)) {
        Primary = diag->Primary;
        AddProb = diag->AddProb;
    }
}

void TVOKDiag::Clear() {
    TVOKItem::Clear();
    fProvider = 0;
    Primary = false;
    AddProb = false;
    OldComment.clear();
    SaveComment = false;
}

// Three "^" columns for the list views: an added primary diagnosis reads "Add^Primary^text", a
// plain one "^Secondary^text".
std::string TVOKDiag::ItemStr() const {
    return std::string(AddProb ? "Add" : "") + "^" + (Primary ? "Primary" : "Secondary") + "^" +
           GetDiagnosisText(Narrative, Code);
}

std::unique_ptr<TVOKItem> TVOKDiag::NewCopy() const {
    auto copy = std::make_unique<TVOKDiag>();
    copy->Assign(*this);
    return copy;
}

void TVOKProc::Assign(const TVOKItem& Src) {
    TVOKItem::Assign(Src);
    if (auto* proc = dynamic_cast<const TVOKProc*>(&Src)) {
        Quantity = proc->Quantity;
        Modifiers = proc->Modifiers;
        ProcProvider = proc->ProcProvider;
    }
}

void TVOKProc::Clear() {
    TVOKItem::Clear();
    FIsOldProcedure = false;
    Quantity = 0;
    Modifiers.clear();
    ProcProvider = 0;
}

// Modifiers such as "12;34;" give " - " and the name for 12, then the same for 34; the empty third
// piece ends the loop. An empty piece in the middle would end it too, so each IEN must follow the
// last directly.
std::string TVOKProc::ModText() const {
    std::string text;
    for (int i = 1;; ++i) {
        const std::string ien = Piece(Modifiers, ';', i);
        if (ien.empty()) break;
        text += " - " + ModifierName(ien);
    }
    return text;
}

// The first column is filled from a quantity of 2 on: 3 shows "3 times", while 0 and 1 leave it
// blank.
std::string TVOKProc::ItemStr() const {
    return (Quantity >= 2 ? std::to_string(Quantity) + " times" : std::string()) + "^" + Narrative +
           ModText();
}

// Looks at content only; the send and delete marks and the line's Provider do not count.
// TVOKData::Empty uses it for the visit type.
bool TVOKProc::Empty() const {
    return Code.empty() && Category.empty() && Narrative.empty() && FComment.empty() &&
           Modifiers.empty() && Quantity == 0 && ProcProvider == 0;
}

void TVOKProc::CopyProc(TVOKProc& Dest) const {
    Dest.FDelete = FDelete;
    Dest.FSend = FSend;
    Dest.ProcProvider = ProcProvider;
    Dest.Code = Code;
    Dest.Category = Category;
    Dest.Narrative = Narrative;
    Dest.SetComment(FComment);
    Dest.Modifiers = Modifiers;
}

std::unique_ptr<TVOKItem> TVOKProc::NewCopy() const {
    auto copy = std::make_unique<TVOKProc>();
    copy->Assign(*this);
    return copy;
}

// Empty series and reaction values become "@" on the way in, so a copy holds the same form that
// Clear sets.
void TVOKImm::Assign(const TVOKItem& Src) {
    TVOKItem::Assign(Src);
    if (auto* imm = dynamic_cast<const TVOKImm*>(&Src)) {
        Series = OrNoValue(imm->Series);
        Reaction = OrNoValue(imm->Reaction);
        Refused = imm->Refused;
        Contraindicated = imm->Contraindicated;
    }
}

void TVOKImm::Clear() {
    TVOKItem::Clear();
    Series = NoVOKValue;
    Reaction = NoVOKValue;
    Refused = false;
    Contraindicated = false;
}

// Four "^" columns: series, reaction, "X" when contraindicated, and the narrative. A field holding
// "@" leaves its column blank without a lookup in the code set.
std::string TVOKImm::ItemStr() const {
    return (IsNoValue(Series) ? std::string() : GetVOKCodeString(TAG_IMMSERIES, Series)) + "^" +
           (IsNoValue(Reaction) ? std::string() : GetVOKCodeString(TAG_IMMREACTION, Reaction)) +
           "^" + (Contraindicated ? "X" : "") + "^" + Narrative;
}

// Joins the code and a fixed root: code "12" gives "12;ZKQXIMM(". GetHasCPTList collects these
// texts.
std::string TVOKImm::HasCPTStr() const {
    return Code + ";ZKQXIMM(";
}

std::unique_ptr<TVOKItem> TVOKImm::NewCopy() const {
    auto copy = std::make_unique<TVOKImm>();
    copy->Assign(*this);
    return copy;
}

void TVOKSkin::Assign(const TVOKItem& Src) {
    TVOKItem::Assign(Src);
    if (auto* skin = dynamic_cast<const TVOKSkin*>(&Src)) {
        Results = OrNoValue(skin->Results);
        Reading = skin->Reading;
        DTRead = skin->DTRead;
        DTGiven = skin->DTGiven;
    }
}

void TVOKSkin::Clear() {
    TVOKItem::Clear();
    Results = NoVOKValue;
    Reading = 0;
    DTRead = 0;
    DTGiven = 0;
}

// A Reading of 0 stands for no reading, so its column stays blank.
std::string TVOKSkin::ItemStr() const {
    return (IsNoValue(Results) ? std::string() : GetVOKCodeString(TAG_SKRESULTS, Results)) + "^" +
           (Reading != 0 ? std::to_string(Reading) : std::string()) + "^" + Narrative;
}

std::string TVOKSkin::HasCPTStr() const {
    return Code + ";ZKQXSK(";
}

std::unique_ptr<TVOKItem> TVOKSkin::NewCopy() const {
    auto copy = std::make_unique<TVOKSkin>();
    copy->Assign(*this);
    return copy;
}

// The cast is to the shared base, not to the concrete kind, so the value is copied between any two
// level items, even of different kinds.
void TVOKLevelItem::Assign(const TVOKItem& Src) {
    TVOKItem::Assign(Src);
    if (auto* level = dynamic_cast<const TVOKLevelItem*>(&Src)) FValue = OrNoValue(level->FValue);
}

void TVOKLevelItem::Clear() {
    TVOKItem::Clear();
    FValue = NoVOKValue;
}

// CodeType, supplied by the concrete class, selects the code set in which the value is looked up.
std::string TVOKLevelItem::ItemStr() const {
    return (IsNoValue(FValue) ? std::string() : GetVOKCodeString(CodeType(), FValue)) + "^" +
           Narrative;
}

std::string TVOKLevelItem::HasCPTStr() const {
    return Code + CPTRoot();
}

std::unique_ptr<TVOKItem> TVOKPat::NewCopy() const {
    auto copy = std::make_unique<TVOKPat>();
    copy->Assign(*this);
    return copy;
}

std::unique_ptr<TVOKItem> TVOKHealth::NewCopy() const {
    auto copy = std::make_unique<TVOKHealth>();
    copy->Assign(*this);
    return copy;
}

std::unique_ptr<TVOKItem> TVOKExams::NewCopy() const {
    auto copy = std::make_unique<TVOKExams>();
    copy->Assign(*this);
    return copy;
}

// ---- Providers

int TVOKProviderList::Add(const std::string& S) {
    // A line whose IEN piece is missing, zero or not a number is refused with -1 and the list
    // stays as it was.
    const int64_t ien = rtl::StrToInt64Def(Piece(S, '^', pnumPrvdrIEN), 0);
    if (ien == 0) return -1;
    std::string line = S;
    // The IEN is written back in plain decimal form, so "007" is stored as "7". IndexOfProvider
    // compares text and would otherwise miss the same provider.
    SetPiece(line, '^', pnumPrvdrIEN, std::to_string(ien));
    // Read before the list changes, because the new line may already carry the primary flag when
    // SetPrimaryIdx looks.
    const int oldPrimary = GetPrimaryIdx();
    // A provider appears once: a second line for the same IEN replaces the first in its place
    // instead of being appended.
    int index = IndexOfProvider(std::to_string(ien));
    if (index >= 0)
        Put(index, line);
    else
        index = TQBStringList::Add(line);
    if (Piece(line, '^', pnumPrvdrPrimary) == "1") {
        FNoUpdate = true;
        SetPrimaryIdx(index);
        FNoUpdate = false;
        if (FOnPrimaryChanged && GetPrimaryIdx() != oldPrimary) FOnPrimaryChanged(this);
    }
    return index;
}

// The handler is called last, when the list, the pending providers and the cached name are already
// empty. It stays installed.
void TVOKProviderList::Clear() {
    const bool hadPrimary = GetPrimaryIdx() >= 0;
    TQBStringList::Clear();
    FPendingDefault.clear();
    FPendingUser.clear();
    FVOKProviderIEN = 0;
    FVOKProviderName.clear();
    if (hadPrimary && FOnPrimaryChanged) FOnPrimaryChanged(this);
}

void TVOKProviderList::Delete(int Index) {
    // Must be settled before the line is gone. The lower bound matters: without it an Index of -1
    // would equal the -1 that GetPrimaryIdx gives for a list with no primary. No other provider is
    // made primary in its place.
    const bool wasPrimary = Index >= 0 && Index < Count() && Index == GetPrimaryIdx();
    TQBStringList::Delete(Index);
    if (wasPrimary && FOnPrimaryChanged) FOnPrimaryChanged(this);
}

void TVOKProviderList::Assign(const rtl::TPersistent* Source) {
    TQBStringList::Assign(Source);
    if (auto* other = dynamic_cast<const TVOKProviderList*>(Source)) {
        // The change handler is copied along with the data, so the target loses its own, even when
        // the source has none.
        FOnPrimaryChanged = other->FOnPrimaryChanged;
        FPendingDefault = other->FPendingDefault;
        FPendingUser = other->FPendingUser;
        FVOKProviderIEN = other->FVOKProviderIEN;
        FVOKProviderName = other->FVOKProviderName;
    }
}

// Builds "PRV^12^^^name^1" for a primary provider, which puts the IEN in piece 2, the name in
// piece 5 and the flag in piece 6. The result is that of Add: the line's index, or -1 for an
// unusable IEN.
int TVOKProviderList::AddProvider(const std::string& AIEN, const std::string& AName,
                                  bool APrimary) {
    return Add("PRV^" + AIEN + "^^^" + AName + "^" + (APrimary ? "1" : ""));
}

int TVOKProviderList::IndexOfProvider(const std::string& AIEN) const {
    return IndexOfPiece(AIEN, '^', pnumPrvdrIEN);
}

int TVOKProviderList::GetPrimaryIdx() const {
    return IndexOfPiece("1", '^', pnumPrvdrPrimary);
}

// Keeps at most one primary by clearing the flag on every other line. A Value of -1 clears them
// all, which SetEncUseCurr uses.
void TVOKProviderList::SetPrimaryIdx(int Value) {
    const int before = GetPrimaryIdx();
    bool found = false;
    for (int i = 0; i < Count(); ++i) {
        if (Piece(Get(i), '^', pnumPrvdrPrimary) != "1") continue;
        if (i == Value)
            found = true;
        else
            SetPrimary(i, false);
    }
    // A line already flagged is not rewritten, and an index outside the list sets nothing.
    if (!found && Value >= 0 && Value < Count()) SetPrimary(Value, true);
    if (!FNoUpdate && FOnPrimaryChanged && Value != before) FOnPrimaryChanged(this);
}

int64_t TVOKProviderList::PrimaryIEN() const {
    const int index = GetPrimaryIdx();
    return index < 0 ? 0 : rtl::StrToInt64Def(Piece(Get(index), '^', pnumPrvdrIEN), 0);
}

std::string TVOKProviderList::PrimaryName() const {
    const int index = GetPrimaryIdx();
    return index < 0 ? std::string() : Piece(Get(index), '^', pnumPrvdrName);
}

// Changes one line's flag and nothing more: it neither clears other primaries nor calls the
// handler. Use SetPrimaryIdx where those rules must hold.
void TVOKProviderList::SetPrimary(int Index, bool Primary) {
    std::string line = Get(Index);
    SetPiece(line, '^', pnumPrvdrPrimary, Primary ? "1" : "");
    Put(Index, line);
}

TVOKProviderRec TVOKProviderList::GetProviderData(int Index) const {
    TVOKProviderRec rec;
    const std::string line = Get(Index);
    rec.IEN = rtl::StrToInt64Def(Piece(line, '^', pnumPrvdrIEN), 0);
    rec.Name = Piece(line, '^', pnumPrvdrName);
    rec.Primary = Piece(line, '^', pnumPrvdrPrimary) == "1";
    rec.Delete = Piece(line, '^', 1) == "PRV-";
    return rec;
}

void TVOKProviderList::SetProviderData(int Index, const TVOKProviderRec& Value) {
    // The index must be in the list and its line must still belong to the same IEN. Otherwise the
    // call does nothing, so a stale index cannot overwrite another provider.
    if (Value.IEN == 0 || Index < 0 || Index >= Count()) return;
    if (Piece(Get(Index), '^', pnumPrvdrIEN) != std::to_string(Value.IEN)) return;
    Put(Index, std::string("PRV") + (Value.Delete ? "-" : "") + "^" + std::to_string(Value.IEN) +
                   "^^^" + Value.Name + "^");
    if (Value.Primary) SetPrimaryIdx(Index);
}

// Own providers that AList lacks are marked "PRV-" rather than dropped, and AList's lines then go
// through Add. With own 1 and 2 and AList 2 and 3, the list ends as 1 marked for removal, 2 as
// AList has it, and 3 appended.
void TVOKProviderList::Merge(const TVOKProviderList& AList) {
    for (int i = 0; i < Count(); ++i) {
        if (AList.IndexOfProvider(Piece(Get(i), '^', pnumPrvdrIEN)) >= 0) continue;
        std::string line = Get(i);
        SetPiece(line, '^', 1, "PRV-");
        Put(i, line);
    }
    for (int i = 0; i < AList.Count(); ++i) Add(AList[i]);
}

// The pending entries are "IEN^name" strings; ADefault selects the default one, otherwise the
// user's is read. An empty entry gives 0.
int64_t TVOKProviderList::PendingIEN(bool ADefault) const {
    return rtl::StrToInt64Def(Piece(ADefault ? FPendingDefault : FPendingUser, '^', 1), 0);
}

std::string TVOKProviderList::PendingName(bool ADefault) const {
    return Piece(ADefault ? FPendingDefault : FPendingUser, '^', 2);
}

// Takes the encounter's provider first, then the user, each only if on the list, and falls back to
// the primary provider. The result is 0 when none applies.
int64_t TVOKProviderList::VOKProvider() const {
    const int64_t encounterProvider = Encounter ? Encounter->Provider() : 0;
    if (encounterProvider != 0 && IndexOfProvider(std::to_string(encounterProvider)) >= 0)
        return encounterProvider;
    const int64_t user = User ? User->RUR() : 0;
    if (user != 0 && IndexOfProvider(std::to_string(user)) >= 0) return user;
    return PrimaryIEN();
}

std::string TVOKProviderList::VOKProviderName() {
    const int64_t provider = VOKProvider();
    // The name is cached under its IEN, so ExternalName is called only when the chosen provider
    // differs from the last one.
    if (provider != FVOKProviderIEN) {
        FVOKProviderIEN = provider;
        FVOKProviderName = provider != 0 ? ExternalName(provider, 200) : std::string();
    }
    return FVOKProviderName;
}

// ---- The record

TVOKData::TVOKData() = default;
TVOKData::~TVOKData() = default;

// Afterwards the service category is 'A', whereas a newly built record has none. The answers go
// back to -1, the value Empty takes as unanswered. FUpdated is not touched.
void TVOKData::Clear() {
    FEncDateTime = 0;
    FNoteDateTime = 0;
    FEncLocation = 0;
    FEncSvcCat = 'A';
    FEncInpatient = false;
    FEncUseCurr = false;
    FSCChanged = false;
    FSCRelated = FAORelated = FIRRelated = FECRelated = FMSTRelated = FHNCRelated = FCVRelated =
        FSHADRelated = FCLRelated = -1;
    FVisitType.Clear();
    // This may call the primary-changed handler while the item lists below still hold their old
    // contents.
    FProviders.Clear();
    FDiagnoses.clear();
    FProcedures.clear();
    FImmunizations.clear();
    FSkinTests.clear();
    FPatientEds.clear();
    FHealthFactors.clear();
    fExams.clear();
    FNoteTitle = 0;
    FNoteIEN = 0;
    FParent.clear();
    FHistoricalLocation.clear();
    FStandAlone = false;
    FStandAloneLoaded = false;
    FProblemAdded = false;
}

namespace {

// Makes a separate object of each item, so the two records share none. Items marked for deletion
// stay behind, but a pending FSend is carried over by Assign.
template <class T>
void CopyInto(const TVOKList<T>& Src, TVOKList<T>& Dest) {
    for (const auto& item : Src)
        if (!item->FDelete) {
            auto copy = std::make_unique<T>();
            copy->Assign(*item);
            Dest.push_back(std::move(copy));
        }
}

}  // namespace

void TVOKData::CopyVOKData(TVOKData& Dest) const {
    // Clearing Dest comes next, so copying a record onto itself would wipe the source.
    if (&Dest == this) return;
    Dest.Clear();
    Dest.FEncDateTime = FEncDateTime;
    Dest.FNoteDateTime = FNoteDateTime;
    Dest.FEncLocation = FEncLocation;
    Dest.FEncSvcCat = FEncSvcCat;
    Dest.FEncInpatient = FEncInpatient;
    Dest.FStandAlone = FStandAlone;
    Dest.FStandAloneLoaded = FStandAloneLoaded;
    Dest.FEncUseCurr = FEncUseCurr;
    Dest.FSCChanged = FSCChanged;
    Dest.FSCRelated = FSCRelated;
    Dest.FAORelated = FAORelated;
    Dest.FIRRelated = FIRRelated;
    Dest.FECRelated = FECRelated;
    Dest.FMSTRelated = FMSTRelated;
    Dest.FHNCRelated = FHNCRelated;
    Dest.FCVRelated = FCVRelated;
    Dest.FSHADRelated = FSHADRelated;
    // When the flag is off, Dest keeps the -1 that its Clear has just set.
    if (IsVuvedevActive) Dest.FCLRelated = FCLRelated;
    FVisitType.CopyProc(Dest.FVisitType);
    Dest.FProviders.Assign(&FProviders);
    CopyInto(FDiagnoses, Dest.FDiagnoses);
    CopyInto(FProcedures, Dest.FProcedures);
    CopyInto(FImmunizations, Dest.FImmunizations);
    CopyInto(FSkinTests, Dest.FSkinTests);
    CopyInto(FPatientEds, Dest.FPatientEds);
    CopyInto(FHealthFactors, Dest.FHealthFactors);
    CopyInto(fExams, Dest.fExams);
    Dest.FNoteTitle = FNoteTitle;
    Dest.FNoteIEN = FNoteIEN;
    Dest.FParent = FParent;
    Dest.FHistoricalLocation = FHistoricalLocation;
}

// FSCChanged goes up only when an answer really differs, and setting the old answer back does not
// lower it.
void TVOKData::SetAnswer(int& Answer, int Value) {
    if (Answer == Value) return;
    Answer = Value;
    FSCChanged = true;
}

// Turning this on takes a snapshot of the global Encounter, and later changes there do not reach
// the record. With no Encounter the fields stay as they are, but the flag is still set.
void TVOKData::SetEncUseCurr(bool Value) {
    if (Value && Encounter) {
        FEncDateTime = Encounter->DateTime();
        FEncLocation = Encounter->Location();
        FEncSvcCat = Encounter->VisitCategory();
        FStandAlone = Encounter->StandAlone();
        // The answer came with the encounter, so StandAlone need not ask for it.
        FStandAloneLoaded = true;
        FEncInpatient = Encounter->Inpatient();
    } else if (!Value) {
        FEncDateTime = 0;
        FEncLocation = 0;
        FStandAlone = false;
        FStandAloneLoaded = false;
        FEncSvcCat = 'A';
        FEncInpatient = false;
        // The providers stay on the list; only the primary mark is taken away.
        FProviders.SetPrimaryIdx(-1);
    }
    SetRPCEncLocation(FEncLocation);
    FEncUseCurr = Value;
}

// All three conditions are needed: category 'H', a note date and an inpatient encounter.
// VisitDateTime then gives the note's time in place of the encounter's.
bool TVOKData::IsSecondaryVisit() const {
    return FEncSvcCat == 'H' && FNoteDateTime > 0 && FEncInpatient;
}

double TVOKData::VisitDateTime() const {
    return IsSecondaryVisit() ? FNoteDateTime : FEncDateTime;
}

double TVOKData::PersonClassDate() const {
    return FEncSvcCat == 'H' ? WQToday() : FEncDateTime;
}

// Location 12, date 5.5 and category 'A' give "12;5.5;A". Without a category the text still ends
// in the second semicolon, so the piece count stays the same.
std::string TVOKData::GetVisitString() const {
    return std::to_string(FEncLocation) + ";" + rtl::FloatToStr(VisitDateTime()) + ";" +
           (FEncSvcCat != '\0' ? std::string(1, FEncSvcCat) : std::string());
}

bool TVOKData::StandAlone() {
    // Asks once, and only when there is a note, or both a location and a date, to ask about. Until
    // then the stored value is returned.
    if (!FStandAloneLoaded && (FNoteIEN > 0 || (FEncLocation > 0 && FEncDateTime > 0))) {
        const int answer = HasVisit(FNoteIEN, FEncLocation, FEncDateTime);
        // Only an answer of 1 means that a visit exists; a failed question therefore reads as
        // stand-alone for now.
        FStandAlone = answer != 1;
        // a failed question (-1) is asked again next time
        FStandAloneLoaded = answer >= 0;
    }
    return FStandAlone;
}

bool TVOKData::Empty() const {
    return FProviders.Count() == 0 && FSCRelated == -1 && FAORelated == -1 && FIRRelated == -1 &&
           FECRelated == -1 && FMSTRelated == -1 && FHNCRelated == -1 && FCVRelated == -1 &&
           FSHADRelated == -1 && FCLRelated == -1 && FDiagnoses.empty() && FProcedures.empty() &&
           FImmunizations.empty() && FSkinTests.empty() && FPatientEds.empty() &&
           FHealthFactors.empty() && fExams.empty() && FVisitType.Empty();
}

// Narrower than the opposite of Empty: providers and condition answers alone do not count as data.
// The visit type counts by its quantity, which SetVisitType sets to 1.
bool TVOKData::GetHasData() const {
    return !FDiagnoses.empty() || !FProcedures.empty() || !FImmunizations.empty() ||
           !FSkinTests.empty() || !FPatientEds.empty() || !FHealthFactors.empty() ||
           !fExams.empty() || FVisitType.Quantity != 0;
}

double TVOKData::GetICD10Date() const {
    return GetICD10ImplementationDate();
}

std::string TVOKData::GetICDVersion() const {
    double date = FEncDateTime;
    // Without an encounter date, or for categories 'E' and 'H', the current time decides the
    // version instead.
    if (date <= 0 || FEncSvcCat == 'E' || FEncSvcCat == 'H') date = WQNow();
    const double start = GetICD10Date();
    // A start date of 0 means ICD-9. An encounter exactly on the start date already gets ICD-10.
    if (start == 0 || start > date) return "ICD^ICD-9-CM";
    return "10D^ICD-10-CM";
}

// Diagnoses and procedures are left out, as they inherit the HasCPTStr that returns an empty text.
void TVOKData::GetHasCPTList(rtl::TStrings* AList) const {
    auto add = [AList](const auto& list) {
        for (const auto& item : list) {
            const std::string text = item->HasCPTStr();
            if (!text.empty()) AList->Add(text);
        }
    };
    add(FImmunizations);
    add(FSkinTests);
    add(FPatientEds);
    add(FHealthFactors);
    add(fExams);
}

// ---- Merges

namespace {

// Own items and the edited ones: a new item is added to send; a found one takes the kind's
// fields when Update answers that any differs.
template <class T, class TUpdate>
void MergeItems(TVOKList<T>& Own, const rtl::TStrings* Src, bool FromForm, TUpdate Update,
                std::vector<T*>* Merged = nullptr) {
    // Runs before new items are appended, so only items the record already had can be marked. With
    // FromForm and a null Src all of them are marked, since nothing was kept.
    if (FromForm) TVOKData::MarkDeletions(Own, Src);
    if (!Src) return;
    for (int i = 0; i < Src->Count(); ++i) {
        // Entries without an object, or with one of another kind, are skipped.
        auto* incoming = dynamic_cast<const T*>(Src->Objects(i));
        if (!incoming) continue;
        const int index = TVOKData::MatchItem(Own, *incoming);
        T* target = nullptr;
        if (index < 0) {
            auto item = std::make_unique<T>();
            item->Assign(*incoming);
            // Assign does not carry FGecRem, so a new item needs it copied separately.
            item->FGecRem = incoming->FGecRem;
            item->FSend = true;
            target = item.get();
            Own.push_back(std::move(item));
        } else {
            target = Own[static_cast<size_t>(index)].get();
            // Update compares the comments too, so it must run before the comment is replaced
            // below. It receives the whole list because a kind may need to append to it, as
            // procedures do.
            if (Update(Own, *target, *incoming)) {
                target->SetComment(incoming->Comment());
                target->FSend = true;
            }
        }
        // These pointers stay valid while the list grows, because the vector moves its unique_ptrs
        // and not the items themselves.
        if (Merged) Merged->push_back(target);
    }
}

}  // namespace

void TVOKData::SetDiagnoses(const rtl::TStrings* Src, bool FromForm) {
    std::vector<TVOKDiag*> merged;
    MergeItems(
        FDiagnoses, Src, FromForm,
        [](TVOKList<TVOKDiag>&, TVOKDiag& own, const TVOKDiag& in) {
            if (own.Primary == in.Primary && own.Comment() == in.Comment() &&
                own.AddProb == in.AddProb)
                return false;
            own.Primary = in.Primary;
            own.AddProb = in.AddProb;
            return true;
        },
        &merged);
    // The first edited diagnosis that is primary wins. If the record has A as primary and B
    // arrives as primary, A is demoted and marked to be sent. When no edited one is primary, the
    // existing flags are left alone.
    TVOKDiag* keeper = nullptr;
    for (TVOKDiag* diag : merged) {
        // Only ever raised here, even for a diagnosis that did not otherwise change; Clear lowers
        // it.
        if (diag->AddProb) FProblemAdded = true;
        if (!keeper && diag->Primary) keeper = diag;
    }
    if (!keeper) return;
    for (auto& diag : FDiagnoses)
        if (diag.get() != keeper && diag->Primary) {
            diag->Primary = false;
            diag->FSend = true;
        }
}

void TVOKData::SetProcedures(const rtl::TStrings* Src, bool FromForm) {
    MergeItems(FProcedures, Src, FromForm,
               [](TVOKList<TVOKProc>& own, TVOKProc& item, const TVOKProc& in) {
                   if (item.Quantity == in.Quantity && item.ProcProvider == in.ProcProvider &&
                       item.Comment() == in.Comment() && item.Modifiers == in.Modifiers)
                       return false;
                   // the host removes the old entry and files the new one
                   auto old = std::make_unique<TVOKProc>();
                   // Taken before the item is changed below, so the deletion entry carries the old
                   // quantity, provider, modifiers and comment.
                   old->Assign(item);
                   old->FDelete = true;
                   old->FSend = true;
                   item.Quantity = in.Quantity;
                   item.ProcProvider = in.ProcProvider;
                   item.Modifiers = in.Modifiers;
                   // Goes behind the live item on purpose: both match the same code, and MatchItem
                   // returns the first match. The reference to the live item survives the growth
                   // of the list.
                   own.push_back(std::move(old));
                   return true;
               });
}

void TVOKData::SetImmunizations(const rtl::TStrings* Src, bool FromForm) {
    MergeItems(
        FImmunizations, Src, FromForm, [](TVOKList<TVOKImm>&, TVOKImm& own, const TVOKImm& in) {
            // Both sides are brought to "@" before comparing, so an empty series against "@" is no
            // change and causes no send.
            own.Series = OrNoValue(own.Series);
            own.Reaction = OrNoValue(own.Reaction);
            const std::string series = OrNoValue(in.Series), reaction = OrNoValue(in.Reaction);
            if (own.Series == series && own.Reaction == reaction && own.Refused == in.Refused &&
                own.Contraindicated == in.Contraindicated && own.Comment() == in.Comment())
                return false;
            own.Series = series;
            own.Reaction = reaction;
            own.Refused = in.Refused;
            own.Contraindicated = in.Contraindicated;
            return true;
        });
}

void TVOKData::SetSkinTests(const rtl::TStrings* Src, bool FromForm) {
    MergeItems(FSkinTests, Src, FromForm,
               [](TVOKList<TVOKSkin>&, TVOKSkin& own, const TVOKSkin& in) {
                   own.Results = OrNoValue(own.Results);
                   const std::string results = OrNoValue(in.Results);
                   if (own.Results == results && own.Reading == in.Reading &&
                       own.Comment() == in.Comment())
                       return false;
                   own.Results = results;
                   own.Reading = in.Reading;
                   return true;
               });
}

namespace {

// Serves the two kinds that have Level(). It reports whether the level or the comment differs; the
// level is taken over here, the comment by MergeItems.
template <class T>
bool UpdateLevel(T& own, const T& in) {
    own.Level() = OrNoValue(own.Level());
    const std::string level = OrNoValue(in.Level());
    if (own.Level() == level && own.Comment() == in.Comment()) return false;
    own.Level() = level;
    return true;
}

}  // namespace

void TVOKData::SetPatientEds(const rtl::TStrings* Src, bool FromForm) {
    MergeItems(FPatientEds, Src, FromForm, [](TVOKList<TVOKPat>&, TVOKPat& own, const TVOKPat& in) {
        return UpdateLevel(own, in);
    });
}

void TVOKData::SetHealthFactors(const rtl::TStrings* Src, bool FromForm) {
    MergeItems(FHealthFactors, Src, FromForm,
               [](TVOKList<TVOKHealth>&, TVOKHealth& own, const TVOKHealth& in) {
                   // a new reminder link alone is not sent
                   if (own.FGecRem != in.FGecRem) own.FGecRem = in.FGecRem;
                   return UpdateLevel(own, in);
               });
}

void TVOKData::SetExams(const rtl::TStrings* Src, bool FromForm) {
    MergeItems(fExams, Src, FromForm,
               [](TVOKList<TVOKExams>&, TVOKExams& own, const TVOKExams& in) {
                   // The same steps as UpdateLevel, written out because exams expose their value
                   // as Results().
                   own.Results() = OrNoValue(own.Results());
                   const std::string results = OrNoValue(in.Results());
                   if (own.Results() == results && own.Comment() == in.Comment()) return false;
                   own.Results() = results;
                   return true;
               });
}

void TVOKData::SetVisitType(const TVOKProc& Value) {
    // Choosing the same visit type with the same modifiers changes nothing and sends nothing.
    if (FVisitType.Match(Value) && FVisitType.Modifiers == Value.Modifiers) return;
    // The former visit type moves to the procedures as an entry to delete, so that its removal is
    // sent beside the new one. With no former code there is nothing to remove.
    if (!FVisitType.Code.empty()) {
        auto old = std::make_unique<TVOKProc>();
        old->Assign(FVisitType);
        old->FDelete = true;
        old->FSend = true;
        FProcedures.push_back(std::move(old));
    }
    FVisitType.Assign(Value);
    // Quantity and FSend are set after Assign, which would otherwise overwrite them with those of
    // Value.
    FVisitType.Quantity = 1;
    FVisitType.FSend = true;
}

}  // namespace zelt
