/*
 * Keeps six shared string lists in step with each other and tells observers when they change.
 * LoadReminderData takes the lines for the encounter's location, reuses evaluations it already
 * holds and queues the rest; CheckReminders sends that queue as one request and hands each reply
 * line to ReminderEvaluated, which merges it into the lists. Changes that span lists run between
 * BeginReminderUpdate and EndReminderUpdate, so observers hear of them together. Opened reminders
 * live as objects in RemindersInProcess until ClearReminderData or FreeReminderObjects lets them
 * go. The lists must exist before nearly all of these functions are called, which the static
 * object at the end arranges.
 */
#include "reminders/uReminders.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <vector>

#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "reminders/rReminders.h"
#include "session/uCore.h"

namespace zelt {

// Lines are "^"-delimited. All of these lists are keyed by the reminder IEN in piece 1, except
// OtherReminders, which has it in piece 5, and RemindersInProcess, whose strings are bare IENs
// with the TReminder as the attached object.
TQBStringList* ActiveReminders = nullptr;
TQBStringList* OtherReminders = nullptr;
TQBStringList* EvaluatedReminders = nullptr;
// Lines waiting for an evaluation; a non-empty queue also makes RemindersEvaluatingInBackground
// true.
TQBStringList* ReminderCallList = nullptr;
// Lines whose evaluation is out of date: EvalProcessed requeues them, and ReminderEvaluated
// removes one as soon as a new result for its IEN arrives.
TQBStringList* ProcessedReminders = nullptr;
TQBStringList* RemindersInProcess = nullptr;

bool RemindersStarted = false;
bool InitialRemindersLoaded = false;
bool CoverSheetRemindersInBackground = false;
// -2 marks that no location is loaded. It is put back after a failed load, by ResetReminderLoad
// and by ClearReminderData, so that the next LoadReminderData does not stop at its same-location
// check.
int LastReminderLocation = -2;
std::string LastProcessingList;
bool InteractiveRemindersActiveChecked = false;
bool InteractiveRemindersActiveStatus = false;
std::function<void(rtl::TObject* Sender)> KillReminderDialogProc;
TRemForm RemForm;
std::function<void()> FreeReminderTreeProc;

namespace {

// The six lists, owned here; the globals above point into them.
std::array<std::unique_ptr<TQBStringList>, 6> ReminderLists;
// Copies of ActiveReminders and OtherReminders from the start of the outermost update bracket;
// null outside one.
std::unique_ptr<rtl::TStringList> TmpActive;
std::unique_ptr<rtl::TStringList> TmpOther;
// Brackets share one pair of snapshots: only the outermost takes and compares them.
int ReminderUpdateDepth = 0;
TReminderMaker ReminderMaker;

// Accepts digits only, so a sign, blank or decimal point fails, and so does "000" because its
// value is 0. The limit of 15 digits keeps std::stoll from overflowing, and the empty check keeps
// it from throwing.
bool IsPositiveInteger(const std::string& Text) {
    if (Text.empty() || Text.size() > 15) return false;
    if (!std::all_of(Text.begin(), Text.end(), [](unsigned char c) { return std::isdigit(c); })) return false;
    return std::stoll(Text) > 0;
}

// Order counts: the same lines in another sequence are a difference.
bool SameLines(const rtl::TStrings& A, const rtl::TStrings& B) {
    if (A.Count() != B.Count()) return false;
    for (int i = 0; i < A.Count(); ++i)
        if (A[i] != B[i]) return false;
    return true;
}

// Lets a notice of RemindersInProcess through only when the set of dialogs being processed differs
// from the one last reported. Opening a reminder that is not yet processing therefore stays
// silent.
void RemindersInProcessChanged(rtl::TObject*, bool& CanNotify) {
    const std::string processing = ProcessingChangeString();
    CanNotify = processing != LastProcessingList;
    if (CanNotify) LastProcessingList = processing;
}

// The status piece of a line, "" when it has none.
std::string Status(const std::string& Line) { return Piece(Line, '^', 6); }

}  // namespace

// --- TReminder ----------------------------------------------------------------------------------

std::string TReminder::GetIEN() const {
    // Piece 1 carries a one-letter prefix before the IEN, so "R123^Name" gives "123". The empty
    // case is returned as it is, because substr(1) on an empty string throws.
    const std::string first = Piece(FRemData, '^', 1);
    return first.empty() ? first : first.substr(1);
}
std::string TReminder::GetPrintName() const { return Piece(FRemData, '^', 2); }
std::string TReminder::GetDueDateStr() const { return Piece(FRemData, '^', 3); }
std::string TReminder::GetLastDateStr() const { return Piece(FRemData, '^', 4); }
// A missing or non-numeric priority counts as 2, for which RemPriorityText shows nothing.
int TReminder::GetPriority() const { return rtl::StrToIntDef(Piece(FRemData, '^', 5), 2); }
std::string TReminder::GetStatus() const { return Piece(FRemData, '^', 6); }

void SetReminderMaker(TReminderMaker Maker) { ReminderMaker = std::move(Maker); }

std::string RemPriorityText(int Priority) {
    switch (Priority) {
        case 1: return "High";
        case 3: return "Low";
        default: return "";
    }
}

// --- Observers and updates ----------------------------------------------------------------------

void NotifyWhenRemindersChange(const TNotifyMethod& Proc) {
    ActiveReminders->GetNotifier()->NotifyWhenChanged(Proc);
    OtherReminders->GetNotifier()->NotifyWhenChanged(Proc);
    RemindersInProcess->GetNotifier()->NotifyWhenChanged(Proc);
    // Called once at registration so that a new observer draws the current state without waiting
    // for a change.
    Proc(nullptr);
}

void RemoveNotifyRemindersChange(const TNotifyMethod& Proc) {
    // The lists are null after FreeReminderObjects, and an observer may still sign off after that.
    if (!ActiveReminders) return;
    ActiveReminders->GetNotifier()->RemoveNotify(Proc);
    OtherReminders->GetNotifier()->RemoveNotify(Proc);
    RemindersInProcess->GetNotifier()->RemoveNotify(Proc);
}

// Each call needs one matching EndReminderUpdate, since both the notifiers and the depth count
// brackets. Callers here close it with a TScopeExit so that an exception cannot leave it open.
void BeginReminderUpdate() {
    ActiveReminders->GetNotifier()->BeginUpdate();
    OtherReminders->GetNotifier()->BeginUpdate();
    if (ReminderUpdateDepth++ > 0) return;
    TmpActive = std::make_unique<rtl::TStringList>();
    TmpActive->Assign(ActiveReminders);
    TmpOther = std::make_unique<rtl::TStringList>();
    TmpOther->Assign(OtherReminders);
}

void EndReminderUpdate(bool Force) {
    bool changed = Force;
    // An inner bracket skips the comparison and passes on only its own Force; the outermost one
    // finds what changed anywhere between, including inside nested calls.
    if (ReminderUpdateDepth > 0 && --ReminderUpdateDepth == 0) {
        if (!changed && TmpActive) changed = !SameLines(*ActiveReminders, *TmpActive);
        if (!changed && TmpOther) changed = !SameLines(*OtherReminders, *TmpOther);
        TmpActive.reset();
        TmpOther.reset();
    }
    // The result goes to the ActiveReminders notifier alone. Observers are registered with every
    // one of the notifiers, so passing it to both would tell them twice of one change.
    OtherReminders->GetNotifier()->EndUpdate(false);
    ActiveReminders->GetNotifier()->EndUpdate(changed);
}

// --- Loading and evaluation ---------------------------------------------------------------------

void StartupReminders() {
    if (InitialRemindersLoaded) return;
    // Must be set before the call below, which returns at once while it is false.
    RemindersStarted = true;
    InitialRemindersLoaded = true;
    LoadReminderData(false);
}

void LoadReminderData(bool ProcessingInBackground) {
    if (!RemindersStarted || !Encounter) return;
    const int location = Encounter->Location();
    if (location == LastReminderLocation) return;
    // Set before the work, not after: GetReminderStatus in the closing guard answers rsNone only
    // when this equals the encounter's location.
    LastReminderLocation = location;
    BeginReminderUpdate();
    bool loaded = false;
    rtl::TScopeExit close([&loaded] {
        // a location whose load failed is tried again, not taken as loaded
        if (!loaded) LastReminderLocation = -2;
        // finding none changes no list, but it changes what the status says
        EndReminderUpdate(loaded && GetReminderStatus() == rsNone);
    });
    rtl::TStringList current;
    for (const std::string& line : GetCurrentReminders()) {
        // A reminder evaluated earlier, perhaps for another location, keeps its stored result and
        // is not asked for again.
        const int evaluated = EvaluatedReminders->IndexOfPiece(Piece(line, '^', 1));
        if (evaluated >= 0) {
            current.Add(EvaluatedReminders->Strings(evaluated));
        } else {
            current.Add(line);
            // With ProcessingInBackground the lines are listed but not queued, so the
            // CheckReminders call below does not request them.
            if (!ProcessingInBackground) ReminderCallList->Add(line);
        }
    }
    // An IEN already listed keeps its present line; only new ones are added.
    for (int i = 0; i < current.Count(); ++i)
        if (ActiveReminders->IndexOfPiece(Piece(current[i], '^', 1)) < 0) ActiveReminders->Add(current[i]);
    CheckReminders();
    GetOtherReminders(OtherReminders);
    // Reached only when nothing above threw, which is how the closing guard tells a failed load
    // from a finished one.
    loaded = true;
}

void LocationChanged(rtl::TObject*) { LoadReminderData(false); }

void ResetReminderLoad() {
    LastReminderLocation = -2;
    LoadReminderData(false);
}

void CheckReminders() {
    // Drops what has been evaluated since it was queued. Going backwards keeps the indexes still
    // to be visited valid after a Delete.
    for (int i = ReminderCallList->Count() - 1; i >= 0; --i)
        if (EvaluatedReminders->IndexOfPiece(Piece(ReminderCallList->Strings(i), '^', 1)) >= 0)
            ReminderCallList->Delete(i);
    if (ReminderCallList->Count() == 0) return;
    rtl::TStringList request;
    // Moves the queue into the request with each IEN once: queued lines for 5, 7 and 5 again give
    // a request of 5 and 7. The queue is empty before the host is asked.
    while (ReminderCallList->Count() > 0) {
        const std::string ien = Piece(ReminderCallList->Strings(0), '^', 1);
        for (int i = ReminderCallList->Count() - 1; i >= 0; --i)
            if (Piece(ReminderCallList->Strings(i), '^', 1) == ien) ReminderCallList->Delete(i);
        request.Add(ien);
    }
    const TReplyLines reply = EvaluateReminders(&request);
    // The last line forces an update, so a non-empty reply ends in a notice even when no single
    // line changed anything.
    for (size_t i = 0; i < reply.size(); ++i) ReminderEvaluated(reply[i], i + 1 == reply.size());
}

// Merges one evaluation line into the lists and answers whether observers need to know. Empty data
// changes nothing and returns ForceUpdate; a line whose first piece is not a positive number is
// not stored but returns true.
bool ReminderEvaluated(const std::string& Data, bool ForceUpdate) {
    bool result = ForceUpdate;
    if (Data.empty()) return result;
    const std::string code = Piece(Data, '^', 1);
    if (!IsPositiveInteger(code)) return true;
    IQBNotifierRef notifier = ActiveReminders->GetNotifier();
    notifier->BeginUpdate();
    // Captures result by reference because the steps below may still set it; the value at the time
    // of leaving is what the notifier gets.
    rtl::TScopeExit end([&] { notifier->EndUpdate(result); });
    const int evaluated = EvaluatedReminders->IndexOfPiece(code);
    if (evaluated >= 0) {
        // The new line is stored in any case, but here only a different status counts as a change.
        // A new due date alone counts through the whole-line comparison with ActiveReminders
        // below.
        if (Status(EvaluatedReminders->Strings(evaluated)) != Status(Data)) result = true;
        EvaluatedReminders->SetStrings(evaluated, Data);
    } else {
        EvaluatedReminders->Add(Data);
        result = true;
    }
    const int active = ActiveReminders->IndexOfPiece(code);
    if (active >= 0) {
        if (ActiveReminders->Strings(active) != Data) {
            ActiveReminders->SetStrings(active, Data);
            result = true;
        }
    } else {
        const std::string status = Status(Data);
        // Status "2", not applicable, does not bring a reminder into the active list. One already
        // listed is updated above and stays, whatever its new status.
        if (status == "0" || status == "1" || status == "3" || status == "4") {
            ActiveReminders->Add(Data);
            result = true;
        }
    }
    const int processed = ProcessedReminders->IndexOfPiece(code);
    if (processed >= 0) ProcessedReminders->Delete(processed);
    return result;
}

void RemindersEvaluated(const rtl::TStrings* List) {
    IQBNotifierRef notifier = ActiveReminders->GetNotifier();
    bool changed = false;
    // The outer bracket encloses the one ReminderEvaluated opens for each line, and its end
    // carries the combined result.
    notifier->BeginUpdate();
    rtl::TScopeExit end([&] { notifier->EndUpdate(changed); });
    for (int i = 0; i < List->Count(); ++i)
        if (ReminderEvaluated(List->Strings(i))) changed = true;
}

void EvalReminder(int IEN) {
    if (IEN <= 0) return;
    const std::string ien = std::to_string(IEN);
    const std::string line = EvaluateReminder(ien);
    // A reply without a line for the reminder is no evaluation: the stored one stays and the
    // user is told, rather than shown the reminder as not applicable.
    const bool evaluated = Piece(line, '^', 1) == ien && !Status(line).empty();
    // Stored before the name is looked up, so ReminderName can find a reminder that was in none of
    // the lists until now.
    if (evaluated) ReminderEvaluated(line);
    std::string name = ReminderName(IEN);
    if (name.empty()) name = "Reminder";
    if (!evaluated) {
        InfoBox(name + " could not be evaluated.", name + " Evaluation", ui::MB_OK);
        return;
    }
    const std::string status = Status(line);
    // Status "2" and any value not named here read as "Not Applicable".
    const char* word = status == "1"   ? "Due"
                       : status == "0" ? "Applicable"
                       : status == "3" ? "Error"
                       : status == "4" ? "CNBD"
                                       : "Not Applicable";
    InfoBox(name + " is " + word + ".", name + " Evaluation", ui::MB_OK);
}

void EvalProcessed() {
    if (ProcessedReminders->Count() == 0) return;
    BeginReminderUpdate();
    // Forced because the outermost bracket compares only the active and other lists, while this
    // also removes entries from EvaluatedReminders.
    rtl::TScopeExit end([] { EndReminderUpdate(true); });
    while (ProcessedReminders->Count() > 0) {
        // A copy, since the entry is deleted at the end of the pass.
        const std::string line = ProcessedReminders->Strings(0);
        if (ReminderCallList->IndexOf(line) < 0) ReminderCallList->Add(line);
        const std::string ien = Piece(line, '^', 1);
        // The old evaluations must go before CheckReminders runs, or it would find the IEN
        // evaluated and drop it from the queue.
        for (int i = EvaluatedReminders->Count() - 1; i >= 0; --i)
            if (Piece(EvaluatedReminders->Strings(i), '^', 1) == ien) EvaluatedReminders->Delete(i);
        ProcessedReminders->Delete(0);
    }
    CheckReminders();
}

void ClearReminderData() {
    if (FreeReminderTreeProc) FreeReminderTreeProc();
    // the header's status comes from the evaluations: with only those it shows them too
    const bool shown = ActiveReminders->Count() > 0 || OtherReminders->Count() > 0 ||
                       EvaluatedReminders->Count() > 0 || ProcessingChangeString() != "^";
    // All three notifiers are held until everything is emptied, so no observer sees half-cleared
    // lists. Only the last EndUpdate carries a change, and only when there was something to see
    // beforehand.
    ActiveReminders->GetNotifier()->BeginUpdate();
    OtherReminders->GetNotifier()->BeginUpdate();
    RemindersInProcess->GetNotifier()->BeginUpdate();
    rtl::TScopeExit end([shown] {
        RemindersInProcess->GetNotifier()->EndUpdate(false);
        OtherReminders->GetNotifier()->EndUpdate(false);
        ActiveReminders->GetNotifier()->EndUpdate(shown);
        RemindersStarted = false;
        LastReminderLocation = -2;
        RemForm.Form = nullptr;
    });
    ProcessedReminders->Clear();
    // Called while the TReminder objects still exist; they are let go a few lines below.
    if (KillReminderDialogProc) KillReminderDialogProc(nullptr);
    ActiveReminders->Clear();
    OtherReminders->Clear();
    EvaluatedReminders->Clear();
    ReminderCallList->Clear();
    // Must come before Clear: the list holds the only pointers to the reminders that GetReminder
    // released into it.
    RemindersInProcess->KillObjects();
    RemindersInProcess->Clear();
    // the definitions are asked for the patient: the next patient's come from the host again
    FreeReminderDialogInfo();
    // ProcessingChangeString gives at least "^", so the cleared value never matches and the next
    // check in RemindersInProcessChanged lets its notice through.
    LastProcessingList.clear();
    InitialRemindersLoaded = false;
    CoverSheetRemindersInBackground = false;
}

// --- Queries ------------------------------------------------------------------------------------

TReminderStatus GetReminderStatus() {
    // One due reminder settles the answer. Otherwise applicable outranks not applicable, so
    // statuses "2" and "0" together give rsApplicable; "3" and "4" count for neither.
    bool applicable = false, notApplicable = false;
    for (int i = 0; i < EvaluatedReminders->Count(); ++i) {
        const std::string status = Status(EvaluatedReminders->Strings(i));
        if (status == "1") return rsDue;
        if (status == "0") applicable = true;
        if (status == "2") notApplicable = true;
    }
    if (applicable) return rsApplicable;
    if (notApplicable) return rsNotApplicable;
    // only a load for this location that found nothing, with nothing left to evaluate, means none
    const bool loaded = RemindersStarted && Encounter && LastReminderLocation == Encounter->Location();
    if (loaded && ActiveReminders->Count() == 0 && OtherReminders->Count() == 0 &&
        !RemindersEvaluatingInBackground())
        return rsNone;
    return rsUnknown;
}

bool RemindersEvaluatingInBackground() {
    return CoverSheetRemindersInBackground || ReminderCallList->Count() > 0;
}

bool InteractiveRemindersActive() {
    // Asked of the host once and then remembered; ClearReminderData leaves the answer in place.
    if (!InteractiveRemindersActiveChecked) {
        InteractiveRemindersActiveStatus = GetRemindersActive();
        InteractiveRemindersActiveChecked = true;
    }
    return InteractiveRemindersActiveStatus;
}

// Tries each list in turn until one yields a non-empty name; OtherReminders has its name in piece
// 3 instead of 2. The result is empty when none knows the IEN, so callers supply their own
// fallback, as EvalReminder does.
std::string ReminderName(int IEN) {
    const std::string ien = std::to_string(IEN);
    std::string name;
    int index = EvaluatedReminders->IndexOfPiece(ien);
    if (index >= 0) name = Piece(EvaluatedReminders->Strings(index), '^', 2);
    if (name.empty() && (index = ActiveReminders->IndexOfPiece(ien)) >= 0)
        name = Piece(ActiveReminders->Strings(index), '^', 2);
    if (name.empty() && (index = OtherReminders->IndexOfPiece(ien, '^', 5)) >= 0)
        name = Piece(OtherReminders->Strings(index), '^', 3);
    if (name.empty() && (index = RemindersInProcess->IndexOf(ien)) >= 0)
        if (auto* reminder = dynamic_cast<TReminder*>(RemindersInProcess->Objects(index)))
            name = reminder->GetPrintName();
    return name;
}

// --- Reminders in a dialog ----------------------------------------------------------------------

TReminder* GetReminder(const std::string& ARemData) {
    const std::string first = Piece(ARemData, '^', 1);
    if (first.empty() || first[0] != 'R') return nullptr;
    const std::string ien = first.substr(1);
    // For a reminder already open, the rest of ARemData is ignored and the existing object keeps
    // its own data.
    int index = RemindersInProcess->IndexOf(ien);
    if (index < 0) {
        std::unique_ptr<TReminder> reminder;
        if (ReminderMaker) {
            reminder = ReminderMaker(ARemData);
        } else {
            reminder = std::make_unique<TReminder>(ARemData);
            reminder->LoadDialog();
        }
        if (!reminder) return nullptr;
        IQBNotifierRef notifier = RemindersInProcess->GetNotifier();
        notifier->BeginUpdate();
        rtl::TScopeExit end([&] { notifier->EndUpdate(false); });
        // Ownership passes from the unique_ptr to the list here.
        index = RemindersInProcess->AddObject(ien, reminder.release());
    }
    return dynamic_cast<TReminder*>(RemindersInProcess->Objects(index));
}

std::string ProcessingChangeString() {
    std::vector<std::string> iens;
    // The list is null before InitReminderObjects and after FreeReminderObjects; the answer is
    // then "^", the same as for nothing processing.
    if (RemindersInProcess)
        for (int i = 0; i < RemindersInProcess->Count(); ++i) {
            auto* dialog = dynamic_cast<TReminderDialog*>(RemindersInProcess->Objects(i));
            if (dialog && dialog->Processing()) iens.push_back(RemindersInProcess->Strings(i));
        }
    // Sorting makes the string independent of the order of opening, so it can be compared as a
    // set. The order is textual: 7 and 12 give "^12^7^".
    std::sort(iens.begin(), iens.end());
    std::string result = "^";
    for (const std::string& ien : iens) result += ien + "^";
    return result;
}

int GetReminderData(TReminderDialog* Rem, rtl::TStrings* Lst, bool Finishing, bool Historical) {
    // A null Rem counts as 0, which lets the overload below pass on the result of a failed
    // dynamic_cast unchecked.
    return Rem ? Rem->AddData(Lst, Finishing, Historical) : 0;
}

int GetReminderData(rtl::TStrings* Lst, bool Finishing, bool Historical) {
    int total = 0;
    for (int i = 0; i < RemindersInProcess->Count(); ++i)
        total += GetReminderData(dynamic_cast<TReminderDialog*>(RemindersInProcess->Objects(i)), Lst, Finishing,
                                 Historical);
    return total;
}

void UpdateReminderDialogStatus() {
    BeginReminderUpdate();
    bool changed = false;
    rtl::TScopeExit end([&changed] { EndReminderUpdate(changed); });
    // Each IEN is collected once, although the same reminder may stand in several lists.
    rtl::TStringList iens;
    auto collect = [&iens](const rtl::TStrings& List, int PieceNum) {
        for (int i = 0; i < List.Count(); ++i) {
            const std::string ien = Piece(List[i], '^', PieceNum);
            if (!ien.empty() && iens.IndexOf(ien) < 0) iens.Add(ien);
        }
    };
    collect(*ActiveReminders, 1);
    collect(*OtherReminders, 5);
    collect(*EvaluatedReminders, 1);
    // Works on the list in place: afterwards its lines are read as the IEN in piece 1 and the flag
    // in piece 2.
    GetDialogStatus(&iens);
    // Writes the flag only where it differs, so a run that finds every flag as it was leaves
    // changed false and forces no notice.
    auto setFlag = [&changed](TQBStringList& List, int KeyPiece, int FlagPiece, const std::string& Ien,
                              const std::string& Flag) {
        for (int i = 0; i < List.Count(); ++i)
            if (Piece(List[i], '^', KeyPiece) == Ien && Piece(List[i], '^', FlagPiece) != Flag) {
                List.SetStrPiece(i, FlagPiece, Flag);
                changed = true;
            }
    };
    for (int i = 0; i < iens.Count(); ++i) {
        const std::string ien = Piece(iens[i], '^', 1);
        const std::string flag = Piece(iens[i], '^', 2);
        // A line "12^1" puts "1" into piece 7 of the active and evaluated lines for 12, and into
        // piece 6 of the other lines that have 12 in piece 5.
        setFlag(*ActiveReminders, 1, 7, ien, flag);
        setFlag(*EvaluatedReminders, 1, 7, ien, flag);
        setFlag(*OtherReminders, 5, 6, ien, flag);
    }
}

// --- Start-up and end ---------------------------------------------------------------------------

void InitReminderObjects() {
    // The entries pair with ReminderLists by index, so both must have the same length.
    TQBStringList** globals[] = {&ActiveReminders, &OtherReminders, &EvaluatedReminders, &ReminderCallList,
                                 &ProcessedReminders, &RemindersInProcess};
    for (size_t i = 0; i < ReminderLists.size(); ++i) {
        // Existing lists are kept, so a second call does not lose their contents.
        if (!ReminderLists[i]) ReminderLists[i] = std::make_unique<TQBStringList>();
        *globals[i] = ReminderLists[i].get();
    }
    RemindersInProcess->GetNotifier()->SetOnNotify(RemindersInProcessChanged);
    AddToNotifyWhenCreated<TEncounter>(LocationChanged);
    RemForm.Form = nullptr;
}

void FreeReminderObjects() {
    // The attached objects go first, while the list that points to them still exists.
    if (RemindersInProcess) RemindersInProcess->KillObjects();
    FreeReminderDialogInfo();
    // The globals become null before the lists are destroyed, so none of them is ever left
    // pointing at a freed list.
    for (TQBStringList** list : {&ActiveReminders, &OtherReminders, &EvaluatedReminders, &ReminderCallList,
                                 &ProcessedReminders, &RemindersInProcess})
        *list = nullptr;
    for (auto& list : ReminderLists) list.reset();
    TmpActive.reset();
    TmpOther.reset();
    ReminderUpdateDepth = 0;
}

namespace {
// Ties the lists to the program's lifetime through one static object. It is defined after the
// other globals of this source, so it is constructed after them and destroyed before them, and
// both functions find those globals alive.
struct TReminderUnit {
    TReminderUnit() { InitReminderObjects(); }
    ~TReminderUnit() { FreeReminderObjects(); }
} ReminderUnit;
}  // namespace

}  // namespace zelt
