/*
 * Listeners are kept as entries holding either a method or a plain procedure, and a notifier
 * passes each change on to them once its update count is zero and its veto callback agrees.
 * Procedures registered before a notifier exists wait in a registry under a class name; the first
 * single-instance notifier built for an owner of that class takes the whole list away. The string
 * list makes its notifier on demand and routes the base class's change event through it before its
 * own OnChange runs. Its piece searches and sorting all work on delimited parts of a line.
 */
#include "foundation/QBClasses.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>

#include "foundation/QBFn.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"

namespace zelt {

// --- TQBNotifyList -------------------------------------------------------------------------------

void TQBNotifyList::CheckIndex(int Index) const {
    if (Index < 0 || Index >= Count())
        throw rtl::EListError("List index out of bounds (" + std::to_string(Index) + ")");
}

bool TQBNotifyList::Listed(const TEntry& Entry) const {
    return std::find(FEntries.begin(), FEntries.end(), Entry) != FEntries.end();
}

void TQBNotifyList::Add(const TNotifyMethod& Method) {
    // IndexOf also answers -1 for a method without code or object, so that answer alone does not
    // prove the method can be added; the two further tests do.
    if (IndexOf(Method) < 0 && Method.HasCode() && Method.Data())
        FEntries.push_back({Method, nullptr});
}

void TQBNotifyList::Add(TNotifyProc Proc) {
    if (Proc && IndexOf(Proc) < 0) FEntries.push_back({TNotifyMethod(), Proc});
}

void TQBNotifyList::Remove(const TNotifyMethod& Method) {
    const int i = IndexOf(Method);
    if (i >= 0) Delete(i);
}

void TQBNotifyList::Remove(TNotifyProc Proc) {
    const int i = IndexOf(Proc);
    if (i >= 0) Delete(i);
}

int TQBNotifyList::IndexOf(const TNotifyMethod& Method) const {
    if (!Method.HasCode() || !Method.Data()) return -1;
    // Procedure entries carry an empty method, so they are passed over before methods are
    // compared.
    for (size_t i = 0; i < FEntries.size(); ++i)
        if (!FEntries[i].Proc && FEntries[i].Method == Method) return static_cast<int>(i);
    return -1;
}

int TQBNotifyList::IndexOf(TNotifyProc Proc) const {
    // Method entries have a null Proc, so without this test a null argument would match the first
    // of them.
    if (!Proc) return -1;
    for (size_t i = 0; i < FEntries.size(); ++i)
        if (FEntries[i].Proc == Proc) return static_cast<int>(i);
    return -1;
}

void TQBNotifyList::Notify(rtl::TObject* Sender) {
    // Listeners may add or remove listeners (themselves too) while they are told.
    const std::vector<TEntry> round = FEntries;
    for (const TEntry& entry : round) {
        // The walk runs over a copy, so each entry is looked up again in the live list. With A, B
        // and C listed and A removing B, B is skipped and C is still told.
        if (!Listed(entry)) continue;
        // SetItems and SetProcs store what they are given, so an entry may be empty; it is passed
        // over here.
        if (entry.Proc)
            entry.Proc(Sender);
        else if (entry.Method.HasCode() && entry.Method.Data())
            entry.Method(Sender);
    }
}

void TQBNotifyList::Clear() {
    FEntries.clear();
}

void TQBNotifyList::Delete(int Index) {
    CheckIndex(Index);
    FEntries.erase(FEntries.begin() + Index);
}

TNotifyMethod TQBNotifyList::Items(int Index) const {
    CheckIndex(Index);
    // For a procedure entry this is an empty method; Procs likewise gives nullptr for a method
    // entry.
    return FEntries[static_cast<size_t>(Index)].Method;
}

void TQBNotifyList::SetItems(int Index, const TNotifyMethod& Method) {
    CheckIndex(Index);
    FEntries[static_cast<size_t>(Index)] = {Method, nullptr};
}

TNotifyProc TQBNotifyList::Procs(int Index) const {
    CheckIndex(Index);
    return FEntries[static_cast<size_t>(Index)].Proc;
}

void TQBNotifyList::SetProcs(int Index, TNotifyProc Proc) {
    CheckIndex(Index);
    FEntries[static_cast<size_t>(Index)] = {TNotifyMethod(), Proc};
}

bool TQBNotifyList::IsProc(int Index) const {
    CheckIndex(Index);
    // Add refuses methods without an object, so among entries it made, a missing object marks a
    // procedure.
    return FEntries[static_cast<size_t>(Index)].Method.Data() == nullptr;
}

// --- The registry of listeners waiting for a notifier -------------------------------------------

namespace {

// Holding the list by pointer lets it move whole from the registry into a notifier.
struct TWaitingList {
    std::string ClassName;
    std::unique_ptr<TQBNotifyList> List;
};

// Made on the first registration, freed when it becomes empty (and at the end of the program).
std::unique_ptr<std::vector<TWaitingList>> NotifyLists;

// Takes the waiting list of ClassName out of the registry; an empty list when there is none.
std::unique_ptr<TQBNotifyList> TakeWaitingList(const std::string& ClassName) {
    // NotifyLists must exist here; the TQBNotifier constructor tests it before calling.
    auto list = std::make_unique<TQBNotifyList>();
    auto& lists = *NotifyLists;
    auto it = std::find_if(lists.begin(), lists.end(), [&](const TWaitingList& w) {
        return rtl::SameText(w.ClassName, ClassName);
    });
    if (it != lists.end()) {
        // The list is moved out first, because erasing the entry destroys whatever it still holds.
        list = std::move(it->List);
        lists.erase(it);
    }
    // Resetting the registry leaves the reference lists dangling, so this has to be its last use.
    if (lists.empty()) NotifyLists.reset();
    return list;
}

}  // namespace

void AddToNotifyWhenCreated(TNotifyProc ProcToAdd, const std::string& CreatedClassName) {
    if (!NotifyLists) NotifyLists = std::make_unique<std::vector<TWaitingList>>();
    auto& lists = *NotifyLists;
    auto it = std::find_if(lists.begin(), lists.end(), [&](const TWaitingList& w) {
        return rtl::SameText(w.ClassName, CreatedClassName);
    });
    if (it == lists.end()) {
        lists.push_back({CreatedClassName, std::make_unique<TQBNotifyList>()});
        // push_back may reallocate the vector and invalidate the old iterator, so it is taken
        // anew.
        it = lists.end() - 1;
    }
    it->List->Add(ProcToAdd);
}

std::string ClassNameOfType(const std::type_info& Type) {
    int status = 0;
    // The demangler allocates its result with malloc; it is copied into name and then released
    // with free, which accepts null when demangling fails.
    char* demangled = abi::__cxa_demangle(Type.name(), nullptr, nullptr, &status);
    std::string name = (status == 0 && demangled) ? demangled : Type.name();
    std::free(demangled);
    // As TObject::ClassName: without the namespaces.
    const auto colon = name.rfind("::");
    // Skipping the two colons turns "zelt::TQBStringList" into "TQBStringList".
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

int NotifyListsCount() {
    return NotifyLists ? static_cast<int>(NotifyLists->size()) : 0;
}

// --- TQBNotifier ---------------------------------------------------------------------------------

TQBNotifier::TQBNotifier(rtl::TObject* Owner, bool SingleInstance) : FOwner(Owner) {
    // Taking the list also removes it from the registry, so a second notifier for the same class
    // starts without those listeners.
    if (Owner && SingleInstance && NotifyLists) FNotifyList = TakeWaitingList(Owner->ClassName());
}

std::shared_ptr<TQBNotifier> TQBNotifier::Create(rtl::TObject* Owner, bool SingleInstance) {
    // Shared ownership is what lets weak_from_this in Notify yield a reference that keeps the
    // notifier alive.
    return std::make_shared<TQBNotifier>(Owner, SingleInstance);
}

void TQBNotifier::EnsureList() {
    if (!FNotifyList) FNotifyList = std::make_unique<TQBNotifyList>();
}

void TQBNotifier::EndUpdate(bool DoNotify) {
    // An EndUpdate without a matching BeginUpdate is ignored, so the count never drops below zero
    // here.
    if (FUpdateCount <= 0) return;
    --FUpdateCount;
    // Two BeginUpdate calls need two EndUpdate calls: the count goes 2, 1, 0 and listeners are
    // told once, at 0. Only the DoNotify of that last call matters, and no record is kept of
    // whether anything changed in between.
    if (DoNotify && FUpdateCount == 0) Notify(FOwner);
}

void TQBNotifier::NotifyWhenChanged(const TNotifyMethod& Event) {
    EnsureList();
    FNotifyList->Add(Event);
}

void TQBNotifier::NotifyWhenChanged(TNotifyProc Event) {
    EnsureList();
    FNotifyList->Add(Event);
}

void TQBNotifier::RemoveNotify(const TNotifyMethod& Event) {
    if (FNotifyList) FNotifyList->Remove(Event);
}

void TQBNotifier::RemoveNotify(TNotifyProc Event) {
    if (FNotifyList) FNotifyList->Remove(Event);
}

void TQBNotifier::Notify(rtl::TObject* Sender) {
    // Calls made during an update are dropped, not queued. With no listeners the veto callback is
    // not asked either.
    if (FUpdateCount != 0 || !FNotifyList || FNotifyList->Count() == 0) return;
    // A listener may drop the last reference to this notifier while it is told.
    const auto keepAlive = weak_from_this().lock();
    bool canNotify = true;
    if (FOnNotify) FOnNotify(Sender, canNotify);
    if (canNotify) FNotifyList->Notify(Sender);
}

// --- TQBStringList -------------------------------------------------------------------------------

TQBStringList::~TQBStringList() {
    FNotifier.reset();
}

IQBNotifierRef TQBStringList::GetNotifier() {
    // Passing false leaves the registry alone, so procedures waiting for this class name are not
    // picked up here.
    if (!FNotifier) FNotifier = TQBNotifier::Create(this, false);
    return FNotifier;
}

void TQBStringList::Changed() {
    if (FNotifier) {
        // The base handling tells the notifier's listeners first, with the list as Sender...
        rtl::TNotifyEvent own = OnChange;
        const TNotifyMethod notify = FNotifier->NotifyMethod();
        OnChange = [notify](rtl::TObject* Sender) { notify(Sender); };
        // The list's own event comes back at the end of this block, even if a listener throws, and
        // so is in place for the second base call below.
        rtl::TScopeExit restore([&] { OnChange = own; });
        rtl::TStringList::Changed();
    }
    // ...then the list's own change event.
    rtl::TStringList::Changed();
}

int TQBStringList::IndexOfPiece(const std::string& Value, char Delim, int PieceNum,
                                int StartIdx) const {
    if (StartIdx + 1 < 0) return -1;
    for (int i = StartIdx + 1; i < Count(); ++i)
        if (Piece(Strings(i), Delim, PieceNum) == Value) return i;
    return -1;
}

int TQBStringList::CaseInsensitiveIndexOfPiece(const std::string& Value, char Delim, int PieceNum,
                                               int StartIdx) const {
    if (StartIdx + 1 < 0) return -1;
    for (int i = StartIdx + 1; i < Count(); ++i)
        if (rtl::SameText(Piece(Strings(i), Delim, PieceNum), Value)) return i;
    return -1;
}

bool TQBStringList::PiecesEqual(int Index, const std::vector<std::string>& Values,
                                const std::vector<int>& Pieces, char Delim) const {
    const std::string line = Strings(Index);
    for (size_t i = 0; i < Values.size(); ++i) {
        // With Pieces {3} and two Values, the first is compared with piece 3 and the second with
        // piece 2. Empty Values match any line.
        const int p = i < Pieces.size() ? Pieces[i] : static_cast<int>(i) + 1;
        if (Piece(line, Delim, p) != Values[i]) return false;
    }
    return true;
}

bool TQBStringList::PiecesEqual(int Index, const std::vector<std::string>& Values) const {
    return PiecesEqual(Index, Values, {}, '^');
}

bool TQBStringList::PiecesEqual(int Index, const std::vector<std::string>& Values,
                                const std::vector<int>& Pieces) const {
    return PiecesEqual(Index, Values, Pieces, '^');
}

int TQBStringList::IndexOfPieces(const std::vector<std::string>& Values, char Delim,
                                 const std::vector<int>& Pieces, int StartIdx) const {
    if (StartIdx + 1 < 0) return -1;
    for (int i = StartIdx + 1; i < Count(); ++i)
        if (PiecesEqual(i, Values, Pieces, Delim)) return i;
    return -1;
}

int TQBStringList::IndexOfPieces(const std::vector<std::string>& Values) const {
    return IndexOfPieces(Values, '^', {}, -1);
}

int TQBStringList::IndexOfPieces(const std::vector<std::string>& Values, int StartIdx) const {
    return IndexOfPieces(Values, '^', {}, StartIdx);
}

void TQBStringList::KillObjects() {
    for (int i = 0; i < Count(); ++i) {
        rtl::TObject* object = Objects(i);
        if (!object) continue;
        SetObjects(i,
                   nullptr);  // emptied first, so a list owning its objects does not free it again
        delete object;        // ownership code: the list's objects go with it
    }
}

void TQBStringList::SortByPiece(int PieceNum, char Delim) {
    SortByPieces({PieceNum}, Delim);
}

void TQBStringList::SortByPieces(const std::vector<int>& Pieces, char Delim) {
    // A list that keeps itself sorted must not be put into another order, since its own lookups
    // rely on that order.
    if (Sorted() || Count() < 2) return;
    CustomSort([&](rtl::TStringList* List, int Index1, int Index2) {
        return ComparePieces(List->Strings(Index1), List->Strings(Index2), Pieces, Delim, true);
    });
}

void TQBStringList::RemoveDuplicates(bool CaseSensitive) {
    // Working upwards from the end means a deletion shifts only lines already compared. The lines
    // a, a, b, a become a, b, a, because only neighbours are compared.
    for (int i = Count() - 1; i >= 1; --i) {
        const std::string line = Strings(i);
        const std::string before = Strings(i - 1);
        if (CaseSensitive ? line == before : rtl::SameText(line, before)) Delete(i);
    }
}

void TQBStringList::SetStrPiece(int Index, int PieceNum, char Delim, const std::string& NewValue) {
    std::string line = Strings(Index);
    SetPiece(line, Delim, PieceNum, NewValue);
    // The edit was made on a local copy, so the list changes only when the line is stored back.
    SetStrings(Index, line);
}

void TQBStringList::SetStrPiece(int Index, int PieceNum, const std::string& NewValue) {
    SetStrPiece(Index, PieceNum, '^', NewValue);
}

}  // namespace zelt
