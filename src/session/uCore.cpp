// The session objects: how each is filled from the host, and the unsigned work and alert queue.
#include "session/uCore.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "broker/QBNet.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "foundation/uConst.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"
#include "platform/shell/Shell.h"
#include "platform/ui/Dialogs.h"
#include "session/uChangeOwners.h"

namespace zelt {

// Each of these is null until it is created, so code that can run without one tests it first, as
// AddUnsignedToChanges does with Patient, Encounter and User.
std::unique_ptr<TUser> User;
std::unique_ptr<TPatient> Patient;
std::unique_ptr<TEncounter> Encounter;
std::unique_ptr<TChanges> Changes;
std::unique_ptr<TNotifications> Notifications;
std::unique_ptr<TRemoteSiteList> RemoteSites;
std::unique_ptr<TRemoteReportList> RemoteReports;
bool HasFlag = false;
std::unique_ptr<rtl::TStringList> FlagList;

// A location of 0 marks that no visit is saved; SwitchToSaved looks at this value alone to decide.
int SavedEncounterLoc = 0;
std::string SavedEncounterLocName;
std::string SavedEncounterText;
double SavedEncounterDateTime = 0;
char SavedEncounterVisitCat = '\0';
std::string SavedEncounterReason;
int TempEncounterLoc = 0;
std::string TempEncounterLocName;
std::string TempEncounterText;
double TempEncounterDateTime = 0;
char TempEncounterVistCat = '\0';

namespace {

constexpr char U = '^';
const std::string CRLF = "\r\n";

// The desktop's opener stands in for the hyperlink library; it is there from the start.
bool uURLMonLoaded = true;

// These four types share one list in TChanges, so a search under any of them also finds an item
// that was added under another of the four.
bool IsDocumentType(int ItemType) {
    return ItemType == CH_DOC || ItemType == CH_SUM || ItemType == CH_CON || ItemType == CH_SUR;
}

// Adds Name to Groups unless it is there already (ignoring case).
void AddGroupName(rtl::TStringList& Groups, const std::string& Name) {
    for (int i = 0; i < Groups.Count(); ++i)
        if (rtl::SameText(Groups[i], Name)) return;
    Groups.Add(Name);
}

// rfind with position 0 can match only at the start, so this is a prefix test. Leading blanks and
// the case of the letters do not matter, but a scheme further inside the text does not count.
bool HasWebScheme(const std::string& URL) {
    std::string lower = rtl::LowerCase(rtl::Trim(URL));
    return lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0;
}

}  // namespace

// ---- TUser

TUser::TUser() : FInfo(GetUserInfo()) {
    // The opener's state can take web access away but never grant it. It is read here once, so a
    // later LoadURLMon or ReleaseURLMon does not change a user who already exists.
    if (!uURLMonLoaded) FInfo.WebAccess = false;
    FCurrentPrinter = GetDefaultPrinter(FInfo.RUR, 0);
}

bool TUser::HasKey(const std::string& KeyName) const { return HasSecurityKey(KeyName); }

// ---- TPatient

TPatient::TPatient() = default;

TPatient::~TPatient() = default;

// An empty value keeps the current patient; emptying the object takes a call to Clear. FDFN is set
// only after SelectPatient returns, so if that call throws, the object is left empty and not with
// a new identifier beside missing or older data.
void TPatient::SetDFN(const std::string& Value) {
    if (Value.empty() || Value == FDFN) return;
    Clear();
    TPtSelect selected;
    SelectPatient(Value, selected);
    FDFN = Value;
    FName = selected.Name;
    FICN = selected.ICN;
    FSSN = selected.SSN;
    FDOB = selected.DOB;
    FAge = selected.Age;
    FSex = selected.Sex;
    FCWAD = selected.CWAD;
    FRestricted = selected.Restricted;
    // Inpatient is worked out from the ward name and not sent as a flag: a name such as "3 WEST"
    // gives true and " (INPATIENT)", an empty one gives false and " (OUTPATIENT)".
    FInpatient = !selected.LocationName.empty();
    FStatus = FInpatient ? " (INPATIENT)" : " (OUTPATIENT)";
    FLocation = selected.Location;
    FWardService = selected.WardService;
    FSpecialty = selected.Specialty;
    FSpecialtySvc = selected.SpecialtySvc;
    FAdmitTime = selected.AdmitTime;
    FSrvConn = selected.ServiceConnected;
    FSCPercent = selected.SCPercent;
    FPrimTeam = selected.PrimaryTeam;
    FPrimProv = selected.PrimaryProvider;
    FAttending = selected.Attending;
    FAssociate = selected.Associate;
    FInProvider = selected.InProvider;
    FMHTC = selected.MHTC;
}

void TPatient::Clear() {
    FDFN.clear();
    FICN.clear();
    FName.clear();
    FSSN.clear();
    FDOB = 0;
    FAge = 0;
    FSex = 'U';
    FCWAD.clear();
    FRestricted = false;
    FInpatient = false;
    FStatus.clear();
    FLocation = 0;
    FWardService.clear();
    FSpecialty = 0;
    FSpecialtySvc.clear();
    FAdmitTime = 0;
    FSrvConn = false;
    FSCPercent = 0;
    FPrimTeam.clear();
    FPrimProv.clear();
    FAttending.clear();
    FAssociate.clear();
    FInProvider.clear();
    FMHTC.clear();
    // The values loaded on demand must go too. If the flag or the combat-veteran object stayed,
    // the next patient would be shown the answers fetched for this one.
    FDateDied = 0;
    FDateDiedLoaded = false;
    FCombatVet.reset();
}

// The flag, not the value, tells whether the date was loaded, so an answer of 0 is kept as well
// and not asked for again. It is set after the call, so a call that throws is repeated on the next
// read.
double TPatient::GetDateDied() {
    if (!FDateDiedLoaded) {
        FDateDied = DateOfDeath(FDFN);
        FDateDiedLoaded = true;
    }
    return FDateDied;
}

// The patient object keeps ownership. The pointer is void after Clear, and so after SetDFN has
// moved to another patient; callers should fetch it anew and not store it.
TCombatVet* TPatient::GetCombatVet() {
    if (!FCombatVet) FCombatVet = std::make_unique<TCombatVet>(FDFN);
    return FCombatVet.get();
}

// ---- TEncounter

TEncounter::TEncounter() : FNotifier(TQBNotifier::Create(this, true)) {}

TEncounter::~TEncounter() { FNotifier.reset(); }

// Like the other setters, this only marks the display texts as stale. Returning early on an equal
// value spares a needless fetch from the host on the next read.
void TEncounter::SetDateTime(double Value) {
    if (Value == FDateTime) return;
    FDateTime = Value;
    FChanged = true;
}

void TEncounter::SetInpatient(bool Value) {
    if (Value == FInpatient) return;
    FInpatient = Value;
    FChanged = true;
}

void TEncounter::SetLocation(int Value) {
    if (Value == FLocation) return;
    FLocation = Value;
    FChanged = true;
    // Listeners are told last, when the new location and the stale mark are both in place, so one
    // that reads LocationName at once gets the text of the new location.
    FNotifier->Notify();
}

void TEncounter::SetProvider(int64_t Value) {
    if (Value == FProvider) return;
    FProvider = Value;
    FChanged = true;
}

void TEncounter::SetVisitCategory(char Value) {
    // The comparison uses the stored letter, not the 'A' that GetVisitCategory reports for an
    // unset one. Setting 'A' on an unset category therefore counts as a change.
    if (Value == FVisitCategory) return;
    FVisitCategory = Value;
    FChanged = true;
}

void TEncounter::SetStandAlone(bool Value) {
    if (Value == FStandAlone) return;
    FStandAlone = Value;
    FChanged = true;
}

char TEncounter::GetVisitCategory() const { return FVisitCategory ? FVisitCategory : 'A'; }

const std::string& TEncounter::GetLocationName() {
    if (FChanged) UpdateText();
    return FLocationName;
}

const std::string& TEncounter::GetLocationText() {
    if (FChanged) UpdateText();
    return FLocationText;
}

const std::string& TEncounter::GetProviderName() {
    if (FChanged) UpdateText();
    return FProviderName;
}

// One request fills the location name, the location text and the provider name, and then drops the
// stale mark. After several setter calls, the first read of any of the three pays for them all.
void TEncounter::UpdateText() {
    TEncounterText text = GetEncounterText(Patient ? Patient->DFN() : std::string(), FLocation,
                                           FProvider);
    FLocationName = text.LocationName;
    // The short name is preferred and the full name stands in when there is none. With "3W",
    // category 'H' and bed "12-A" the text becomes "3W 12-A"; for other categories the visit's
    // date and time follow instead of the bed.
    FLocationText = text.LocationAbbr.empty() ? text.LocationName : text.LocationAbbr;
    // The full name decides whether there is a text at all: without it, an abbreviation that did
    // arrive is dropped too.
    if (FLocationName.empty())
        FLocationText.clear();
    else if (GetVisitCategory() == 'H')
        FLocationText += " " + text.RoomBed;
    else
        FLocationText += " " + FormatWQDateTime("mmm dd,yy hh:nn", FDateTime);
    FProviderName = text.ProviderName;
    FChanged = false;
}

// The category goes through its default, so the third piece is never blank: location 12 with no
// date and no category gives "12;0;A".
std::string TEncounter::GetVisitStr() const {
    return std::to_string(FLocation) + ";" + rtl::FloatToStr(FDateTime) + ";" +
           std::string(1, GetVisitCategory());
}

// Both parts are needed: location 12 with date 0 still needs a visit, and so does a date with
// location 0.
bool TEncounter::NeedVisit() const { return !(FDateTime > 0 && FLocation != 0); }

std::string TEncounter::GetICDVersion() const {
    double taken = FDateTime;
    char category = GetVisitCategory();
    // Categories 'E' and 'H' are judged by the present moment even when the visit has a date, as
    // is a visit without one. For the others the visit's own date decides, so an old visit keeps
    // the code set of its day.
    if (taken <= 0 || category == 'E' || category == 'H') taken = WQNow();
    double start = GetICD10ImplementationDate();
    // A start of 0 means no changeover date is known, and ICD-9 is answered. A visit exactly at
    // the start already counts as ICD-10.
    if (start != 0 && start <= taken) return "10D^ICD-10-CM";
    return "ICD^ICD-9-CM";
}

void TEncounter::Clear() {
    FChanged = false;
    FDateTime = 0;
    FInpatient = false;
    FLocationName.clear();
    FLocationText.clear();
    FProvider = 0;
    FProviderName.clear();
    FStandAlone = false;
    FVisitCategory = '\0';
    // Goes last because it notifies: listeners then find the other fields already emptied. If the
    // location was 0 before, nobody is told and the stale mark stays off, which fits the empty
    // texts.
    SetLocation(0);
}

void TEncounter::EncounterSwitch(int Loc, const std::string& LocName, char VisitCategory,
                                 double DT, const std::string& LocText) {
    SetLocation(Loc);
    FLocationName = LocName;
    FLocationText = LocText;
    SetVisitCategory(VisitCategory);
    SetDateTime(DT);
}

// Reading the name and text through their getters refreshes stale ones first, so the saved texts
// match the saved location. A second call overwrites the first, as there is room for one visit
// only. The provider and the inpatient and stand-alone marks are not kept.
void TEncounter::CreateSaved(const std::string& Reason) {
    SavedEncounterLoc = FLocation;
    SavedEncounterLocName = GetLocationName();
    SavedEncounterText = GetLocationText();
    SavedEncounterDateTime = FDateTime;
    SavedEncounterVisitCat = GetVisitCategory();
    SavedEncounterReason = Reason;
}

void TEncounter::SwitchToSaved(bool ShowInfoBox) {
    if (SavedEncounterLoc <= 0) return;
    if (ShowInfoBox) InfoBox(SavedEncounterReason, "Notice", ui::MB_OK | ui::MB_ICONINFORMATION);
    EncounterSwitch(SavedEncounterLoc, SavedEncounterLocName, SavedEncounterVisitCat,
                    SavedEncounterDateTime, SavedEncounterText);
    // Emptying must wait until now: the message needs the reason, and EncounterSwitch receives the
    // saved strings by reference. Afterwards the saved location is 0, so a second call does
    // nothing.
    EmptySaved();
}

void TEncounter::EmptySaved() {
    SavedEncounterLoc = 0;
    SavedEncounterLocName.clear();
    SavedEncounterText.clear();
    SavedEncounterDateTime = 0;
    SavedEncounterVisitCat = '\0';
    SavedEncounterReason.clear();
}

// ---- Remote facilities and queries

TRemoteSite::TRemoteSite(const std::string& ASite)
    : SiteID(Piece(ASite, U, 1)), SiteName(MixedCase(Piece(ASite, U, 2))) {
    // A facility whose date the host cannot read has no date; it must not end the patient's
    // set-up for the others.
    try {
        LastDate = StrToWQDateTime(Piece(ASite, U, 3));
    } catch (const rtl::EConvertError&) {
        LastDate = 0;
    }
}

TRemoteSite::~TRemoteSite() = default;

// Drops the cached report and its status only; the remote handle, the current query and everything
// on the labs side stay.
void TRemoteSite::ReportClear() {
    Data.Clear();
    QueryStatus.clear();
}

void TRemoteSite::LabClear() {
    LabData.Clear();
    LabQueryStatus.clear();
}

void TRemoteSiteList::Add(const std::string& ASite) {
    FSiteList.push_back(std::make_unique<TRemoteSite>(ASite));
}

void TRemoteSiteList::Clear() { FSiteList.clear(); }

// The old facilities go before the host is asked, so a failing call cannot leave another patient's
// sites in the list.
void TRemoteSiteList::ChangePatient(const std::string& DFN) {
    Clear();
    TQBStringList locations;
    FRemoteDataExists = HasRemoteData(DFN, &locations);
    if (FRemoteDataExists) {
        // Piece 2 is the facility name, so the sites are stored in name order. Only lines with "1"
        // in piece 5 are taken, so Count may be 0 although RemoteDataExists is true.
        locations.SortByPiece(2, U);
        for (int i = 0; i < locations.Count(); ++i)
            if (Piece(locations[i], U, 5) == "1") Add(locations[i]);
        FNoDataReason.clear();
    } else {
        // Without remote data the same list carries a message: piece 2 of its first line is the
        // reason to show, or empty when no line came.
        FNoDataReason = locations.Count() > 0 ? Piece(locations[0], U, 2) : std::string();
    }
}

void TRemoteReportList::Add(const std::string& AReportList, const std::string& AHandle) {
    auto report = std::make_unique<TRemoteReport>(AReportList);
    report->Handle = AHandle;
    FReportList.push_back(std::move(report));
}

// ---- TCombatVet

TCombatVet::TCombatVet(const std::string& DFN) : FDFN(DFN) { UpdateData(); }

void TCombatVet::UpdateData() {
    sCallV("QB GET COMBAT VET", {FDFN});
    const rtl::TStringList& lines = RPCBrokerV->Results();
    // Guards against a short answer: with three lines, line(3) and line(4) are empty strings, and
    // the fields read from them become empty. The lines belong to the broker, so they must be read
    // before another call replaces its results.
    auto line = [&lines](int Index) { return Index < lines.Count() ? lines[Index] : std::string(); };
    // no answer at all says no more than "not a combat veteran" does
    FIsEligible = lines.Count() > 0 && line(0) != "NOTCV";
    if (!FIsEligible) {
        ClearProperties();
        return;
    }
    FServiceBranch = Piece(line(0), U, 2);
    FStatus = Piece(line(1), U, 2);
    FSeperationDate = Piece(line(2), U, 2);
    FExpirationDate = Piece(line(3), U, 2);
    // The first four lines hold their value in piece 2; this fifth one is taken whole.
    FOIF_OEF = line(4);
}

void TCombatVet::ClearProperties() {
    FServiceBranch.clear();
    FStatus.clear();
    FSeperationDate.clear();
    FExpirationDate.clear();
    FOIF_OEF.clear();
}

// ---- Unsigned work

bool TChangeItem::CSValue() const { return sCallV("QBDEA CSVALUE", {ID}) == "1"; }

TChanges::TChanges() = default;

TChanges::~TChanges() {
    // Destruction must not throw: when an unlock fails here (the user has been shown a server
    // error, or the connection is gone) the lists are freed all the same.
    try {
        Clear();
    } catch (const rtl::Exception&) {
    }
}

// The choice of list is written once, in the const overload. as_const is what selects it; without
// that, this method would call itself without end. Casting const away is sound because the object
// is not const here.
TChangeItemList* TChanges::ListFor(int ItemType) {
    return const_cast<TChangeItemList*>(std::as_const(*this).ListFor(ItemType));
}

const TChangeItemList* TChanges::ListFor(int ItemType) const {
    if (IsDocumentType(ItemType)) return &FDocuments;
    if (ItemType == CH_ORD) return &FOrders;
    if (ItemType == CH_VOK) return &FVOK;
    return nullptr;
}

void TChanges::Add(int ItemType, const std::string& AnID, const std::string& ItemText,
                   const std::string& GroupName, int SignState, const std::string& AParentID,
                   int64_t User, const std::string& OrderDG, bool DCOrder, bool Delay,
                   bool ProblemAdded) {
    TChangeItemList* list = ListFor(ItemType);
    FRefreshCoverPL = ProblemAdded;
    FRefreshProblemList = ProblemAdded;
    if (!list) return;
    bool found = false;
    // The search runs on after a match, since ReplaceID can leave two items with the same ID and
    // both must take the new text and state. A match keeps its old group, and FCount stays as it
    // is.
    for (auto& item : *list) {
        if (item->ID != AnID) continue;
        item->Text = ItemText;
        item->SignState = SignState;
        found = true;
    }
    if (found) return;
    list->push_back(std::make_unique<TChangeItem>(ItemType, AnID, ItemText, GroupName, SignState,
                                                  AParentID, User, OrderDG, DCOrder, Delay));
    // Only orders and CH_VOK items have a list of groups; a document carries its group name on the
    // item alone.
    if (ItemType == CH_ORD) AddGroupName(FOrderGrp, GroupName);
    if (ItemType == CH_VOK) AddGroupName(FVOKGrp, GroupName);
    ++FCount;
}

void TChanges::Remove(int ItemType, const std::string& AnID) {
    TChangeItemList* list = ListFor(ItemType);
    if (!list) return;
    // Counts down with an unsigned index: for three items it visits 2, 1 and 0, and for an empty
    // list the test fails at once. Going backwards, an erase does not shift the items still to be
    // visited.
    for (size_t i = list->size(); i-- > 0;) {
        // a handler may have taken other items out meanwhile
        if (i >= list->size() || (*list)[i]->ID != AnID) continue;
        // The item leaves the list and the count before the handler runs, so a handler that reads
        // this object sees it already gone. With no handler set, the item is freed at the end of
        // this pass.
        std::unique_ptr<TChangeItem> item = std::move((*list)[i]);
        list->erase(list->begin() + static_cast<std::ptrdiff_t>(i));
        --FCount;
        if (OnRemove) OnRemove(this, std::move(item));
    }
    if (ItemType == CH_ORD) {
        // A group is dropped once no remaining order carries its name, ignoring case. The name is
        // copied first because Delete removes the entry it came from.
        for (int g = FOrderGrp.Count() - 1; g >= 0; --g) {
            const std::string group = FOrderGrp[g];
            bool carried = std::any_of(FOrders.begin(), FOrders.end(), [&group](const auto& item) {
                return rtl::SameText(item->GroupName, group);
            });
            if (!carried) FOrderGrp.Delete(g);
        }
        // This is asked for even when no listed item had the ID.
        if (IOrderChangeOwner* orders = OrderChangeOwner()) orders->UnlockOrder(AnID);
    } else if (IsDocumentType(ItemType)) {
        if (IDocumentChangeOwner* documents = DocumentChangeOwner())
            documents->UnlockDocument(rtl::StrToInt64Def(AnID, 0));
    }
}

void TChanges::Clear() {
    IDocumentChangeOwner* documents = DocumentChangeOwner();
    IConsultChangeOwner* consults = ConsultChangeOwner();
    IOrderChangeOwner* orders = OrderChangeOwner();
    // Locks are given back before the lists are emptied, as the IDs are needed for it. If an
    // unlock throws, Forget is not reached and the items stay listed; only the destructor swallows
    // that exception.
    for (auto& document : FDocuments) {
        if (!documents) break;
        int64_t ien = rtl::StrToInt64Def(document->ID, 0);
        documents->UnlockDocument(ien);
        int consult = documents->ConsultIENforNote(static_cast<int>(ien));
        // Finding the order behind a consult takes both other areas. When either is absent, or the
        // note answers no consult, the document's own unlock is all that is done.
        if (consult <= 0 || !consults || !orders) continue;
        // a request without an order holds no order lock to give back
        const std::string order = consults->ConsultOrderIEN(consult);
        if (!order.empty()) orders->UnlockOrderIfAble(order);
    }
    Forget();
}

// OnRemove is not called for the items freed here, and the two refresh flags keep their values.
void TChanges::Forget() {
    FDocuments.clear();
    FOrders.clear();
    FVOK.clear();
    FOrderGrp.Clear();
    FVOKGrp.Clear();
    FCount = 0;
}

bool TChanges::Exist(int ItemType, const std::string& AnID) const {
    return Locate(ItemType, AnID) != nullptr;
}

bool TChanges::ExistForOrder(const std::string& AnID) const {
    const std::string order = Piece(AnID, ';', 1);
    return std::any_of(FOrders.begin(), FOrders.end(),
                       [&order](const auto& item) { return Piece(item->ID, ';', 1) == order; });
}

// The list keeps ownership; the pointer holds until the item is removed or the lists are emptied.
TChangeItem* TChanges::Locate(int ItemType, const std::string& AnID) const {
    const TChangeItemList* list = ListFor(ItemType);
    if (!list) return nullptr;
    for (const auto& item : *list)
        if (item->ID == AnID) return item.get();
    return nullptr;
}

// Only the listed ID changes. No owner is called, so nothing is locked or unlocked under either
// ID.
void TChanges::ReplaceID(int ItemType, const std::string& OldID, const std::string& NewID) {
    if (TChangeItemList* list = ListFor(ItemType))
        for (auto& item : *list)
            if (item->ID == OldID) item->ID = NewID;
}

void TChanges::ReplaceSignState(int ItemType, const std::string& AnID, int NewState) {
    if (TChangeItemList* list = ListFor(ItemType))
        for (auto& item : *list)
            if (item->ID == AnID) item->SignState = NewState;
}

void TChanges::ReplaceText(int ItemType, const std::string& AnID, const std::string& NewText) {
    if (TChangeItemList* list = ListFor(ItemType))
        for (auto& item : *list)
            if (item->ID == AnID) item->Text = NewText;
}

void TChanges::ReplaceODGrpName(const std::string& AnODID, const std::string& NewGrp) {
    bool moved = false;
    for (auto& item : FOrders)
        if (item->ID == AnODID) {
            item->GroupName = NewGrp;
            moved = true;
        }
    // the review lists the orders by these groups: a group an order moved into must be one
    if (moved) AddGroupName(FOrderGrp, NewGrp);
}

void TChanges::ChangeOrderGrp(const std::string& oldGrpName, const std::string& newGrpName) {
    for (int i = 0; i < FOrderGrp.Count(); ++i)
        if (rtl::SameText(FOrderGrp[i], oldGrpName)) FOrderGrp.SetStrings(i, newGrpName);
}

// Everything but CH_SIGN_NA counts, so an item the user has marked as not to be signed still makes
// this true. CH_VOK items are not looked at.
bool TChanges::CanSign() const {
    auto signable = [](const auto& item) { return item->SignState != CH_SIGN_NA; };
    return std::any_of(FDocuments.begin(), FDocuments.end(), signable) ||
           std::any_of(FOrders.begin(), FOrders.end(), signable);
}

// Not a plain query: it may lengthen the order list first. An order with CH_SIGN_NA is enough
// here, though CanSign passes over it.
bool TChanges::RequireReview() {
    AddUnsignedToChanges();
    if (!FOrders.empty()) return true;
    return std::any_of(FDocuments.begin(), FDocuments.end(),
                       [](const auto& item) { return item->SignState != CH_SIGN_NA; });
}

void TChanges::AddUnsignedToChanges() {
    IOrderChangeOwner* orders = OrderChangeOwner();
    if (!orders || !Patient || Patient->DFN().empty()) return;
    // the status bar says so for as long as the work runs, however it ends
    StatusText("Looking for unsigned orders...");
    rtl::TScopeExit clearStatus([] { StatusText(""); });
    rtl::TStringList have;
    // The IDs already listed go along so that their orders are not sent again; otherwise Add would
    // overwrite their text and sign state with the ones chosen below.
    for (const auto& item : FOrders) have.Add(item->ID);
    rtl::TStringList lines;
    orders->LoadUnsignedOrders(&lines, &have);
    // Two conditions must hold: the signed-on user is the provider of this visit, and he may sign
    // orders. Otherwise the orders are listed for review but cannot be signed.
    const bool mayOwnSign = Encounter && zelt::User && Encounter->Provider() == zelt::User->RUR() &&
                            zelt::User->CanSignOrders();
    const int signState = mayOwnSign ? CH_SIGN_YES : CH_SIGN_NA;
    for (int i = 0; i < lines.Count(); ++i) {
        const std::string line = lines[i];
        const std::string userPiece = Piece(line, U, 2);
        // An empty second piece is accepted and leaves 0, the value for an unknown user; one such
        // as "12x" makes the loop skip the line.
        int64_t enteredBy = 0;
        // A line the host got wrong is left out: the others must still reach the review, and a
        // patient change or exit must not fail on it.
        if (!userPiece.empty() && !rtl::TryStrToInt64(userPiece, enteredBy)) continue;
        const std::string id = Piece(line, U, 1);
        // A line "55;1^17^LAB^1^0" becomes order 55;1, entered by 17, in display group LAB, a
        // discontinue and not delayed.
        Add(CH_ORD, id, orders->TextForOrder(id), "Other Unsigned", signState, "", enteredBy,
            Piece(line, U, 3), Piece(line, U, 4) == "1", Piece(line, U, 5) == "1");
    }
}

// ---- The alert queue

TNotifications::TNotifications() = default;

TNotifications::~TNotifications() { Clear(); }

// Adding does not move the current position: the new alert waits at the end until Next reaches it.
// Pointers to earlier items stay good, since the vector moves only their owners.
void TNotifications::Add(const std::string& ADFN, int AFollowUp, const std::string& ARecordID,
                         const std::string& AHighLightSection) {
    auto item = std::make_unique<TNotifyItem>();
    item->DFN = ADFN;
    item->FollowUp = AFollowUp;
    item->RecordID = ARecordID;
    if (!AHighLightSection.empty()) item->HighLightSection = AHighLightSection;
    FList.push_back(std::move(item));
    FActive = true;
}

void TNotifications::Clear() {
    // FNotifyItem merely points at an item that FList owns, so it must not outlive the list. The
    // index goes back to -1 so that the next call of Next lands on item 0.
    FNotifyItem = nullptr;
    FList.clear();
    FActive = false;
    FCurrentIndex = -1;
    FIndOrderDisplay = false;
}

// With two alerts, successive calls give index 0, then 1, then 2, where no alert is current and
// the queue turns inactive. The index stays at 2, so Prior can step back to the last alert.
void TNotifications::Next() {
    ++FCurrentIndex;
    if (FCurrentIndex >= 0 && FCurrentIndex < static_cast<int>(FList.size())) {
        FNotifyItem = FList[static_cast<size_t>(FCurrentIndex)].get();
    } else {
        FActive = false;
        FNotifyItem = nullptr;
    }
}

void TNotifications::Prior() {
    --FCurrentIndex;
    // the index may have counted past the end: no item is current there
    if (FCurrentIndex < 0 || FCurrentIndex >= static_cast<int>(FList.size()))
        FNotifyItem = nullptr;
    else
        FNotifyItem = FList[static_cast<size_t>(FCurrentIndex)].get();
    // Stepping back from the end makes the queue active again; an empty queue stays as it was.
    if (!FList.empty()) FActive = true;
}

std::string TNotifications::CurrentXQAID() const { return Piece(RecordID(), U, 2); }

void TNotifications::Delete() {
    // with no current alert there is nothing to delete, and an empty identifier must not go out
    if (FNotifyItem) DeleteAlert(CurrentXQAID());
}

void TNotifications::DeleteForCurrentUser() {
    if (FNotifyItem) DeleteAlertForUser(CurrentXQAID());
}

std::string TNotifications::DFN() const { return FNotifyItem ? FNotifyItem->DFN : std::string(); }

int TNotifications::FollowUp() const { return FNotifyItem ? FNotifyItem->FollowUp : 0; }

std::string TNotifications::RecordID() const {
    return FNotifyItem ? FNotifyItem->RecordID : std::string();
}

// From a record "6:New order^A1" this takes "New order", while CurrentXQAID takes "A1". Without a
// current alert the record is empty, and so are both.
std::string TNotifications::Text() const { return Piece(Piece(RecordID(), U, 1), ':', 2); }

std::string TNotifications::HighLightSection() const {
    return FNotifyItem ? FNotifyItem->HighLightSection : std::string();
}

std::string TNotifications::AlertData() const {
    if (!FNotifyItem) return {};
    return GetXQAData(CurrentXQAID());
}

// ---- Helpers

bool AllowAccessToSensitivePatient(const std::string& NewDFN, int& AccessStatus) {
    std::string textPrefix, captionPrefix;
    // While the queue is being walked, each message names the alert that led to this patient;
    // otherwise both prefixes stay empty.
    const bool walkingAlerts = Notifications && Notifications->Active();
    if (walkingAlerts) {
        textPrefix = Piece(Notifications->RecordID(), U, 1) + CRLF + CRLF;
        captionPrefix = "NEXT NOTIFICATION:  ";
    }
    std::string message;
    CheckSensitiveRecordAccess(NewDFN, AccessStatus, message);
    switch (AccessStatus) {
        // A check that could not be made refuses the patient, just as a denial does.
        case -1:
            InfoBox(textPrefix + "Unable to perform sensitive record checks", captionPrefix + "Error",
                    ui::MB_OK);
            return false;
        case 0:
            return true;
        case 1:
            InfoBox(textPrefix + message, captionPrefix + "Restricted Record", ui::MB_OK);
            return true;
        // No is the default button, so a hasty Enter refuses. The access is logged only after a
        // Yes, before the caller learns that it may open the record.
        case 2:
            if (InfoBox(textPrefix + message + CRLF +
                            "Do you want to continue processing this patient record?",
                        captionPrefix + "Restricted Record",
                        ui::MB_YESNO | ui::MB_ICONWARNING | ui::MB_DEFBUTTON2) == ui::IDYES) {
                LogSensitiveRecordAccess(NewDFN);
                return true;
            }
            return false;
        // Every status not listed above refuses, including values not foreseen here. The current
        // alert is then deleted for this user only, so others still have it.
        default:
            InfoBox(textPrefix + message, captionPrefix + "Access Denied", ui::MB_OK);
            if (walkingAlerts) Notifications->DeleteForCurrentUser();
            return false;
    }
}

void GotoWebPage(const std::string& URL) {
    // the address may come from the host: nothing but a web page is opened from here
    if (!uURLMonLoaded || !HasWebScheme(URL)) return;
    // Trimmed in the same way as for the scheme test, so the address opened is the one that was
    // checked.
    rtl::OpenDocument(rtl::Trim(URL));
}

rtl::TDateTime subtractMinutesFromDateTime(rtl::TDateTime Time1, double Minutes) {
    // TDateTime counts in days and a day has 1440 minutes: 90 minutes take off 0.0625. A negative
    // value moves the time forward.
    return Time1 - Minutes / 1440;
}

void LoadURLMon() { uURLMonLoaded = true; }

void ReleaseURLMon() { uURLMonLoaded = false; }

bool URLMonLoaded() { return uURLMonLoaded; }

}  // namespace zelt
