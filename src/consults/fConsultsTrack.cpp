// The consults page's tracking actions: which the user may take on the selected request, and
// taking one with the request's order locked for the span of it.
#include "consults/fConsultAct.h"
#include "consults/fConsults.h"
#include "consults/rConsults.h"
#include "controls/QBCtrls.h"
#include "documents/fNotes.h"
#include "documents/rDNX.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "orders/rOrders.h"
#include "orders/uOrderMenus.h"
#include "orders/uOrders.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Menus.h"
#include "session/uCore.h"

namespace zelt {

namespace {

// Builds the tracking menu, the menu for new orders and the buttons under the trees, enables them
// by the user's level and the request's status, and carries out the chosen action. A tracking
// click saves the note being written, locks the request's order, runs SetActionContext and
// refreshes the list, while a scope guard undoes the lock on each way out. FOrderID carries the
// order from LockConsultRequest to UnlockConsultRequest. SetActionMenus has to run for the
// selected request first, because the click handler passes on the level it stored in
// FMenuAccessRec. New orders take a path of their own through NewOrderClick, without that lock.
const char* const TX_LOCKED_BY_NOTES = "This record is locked by an action underway on the Notes tab";

bool OneOf(int Value, std::initializer_list<int> Values) {
    for (int v : Values)
        if (v == Value) return true;
    return false;
}

}  // namespace

void TfrmConsults::BuildTrackingMenu() {
    mnuActConsultTracking = rtl::Create<ui::TMenuItem>(this);
    mnuActConsultTracking->SetName("mnuActConsultTracking");
    mnuActConsultTracking->SetCaption("Consult &Tracking...");
    mnuAction->Insert(0, mnuActConsultTracking);
    auto add = [this](const char* Name, const char* Caption, int Tag) {
        auto* it = rtl::Create<ui::TMenuItem>(this);
        it->SetName(Name);
        it->SetCaption(Caption);
        // The tag is the action number that mnuActConsultClick copies to FActionType. The items
        // may be reordered freely, but a changed tag changes the action taken.
        it->SetTag(Tag);
        it->OnClick = [this](rtl::TObject* Sender) { Guarded([&] { mnuActConsultClick(Sender); }); };
        mnuActConsultTracking->Add(it);
        return it;
    };
    mnuActReceive = add("mnuActReceive", "&Receive", 1);
    mnuActSchedule = add("mnuActSchedule", "&Schedule", 10);
    mnuActDeny = add("mnuActDeny", "&Cancel (Deny)", 2);
    mnuActForward = add("mnuActForward", "&Forward", 4);
    mnuActDiscontinue = add("mnuActDiscontinue", "&Discontinue", 3);
    mnuActAddComment = add("mnuActAddComment", "&Add Comment", 5);
    mnuActSigFindings = add("mnuActSigFindings", "Si&gnificant Findings", 8);
    mnuActAdminComplete = add("mnuActAdminComplete", "Ad&ministrative Complete", 9);

    mnuActNew = rtl::Create<ui::TMenuItem>(this);
    mnuActNew->SetName("mnuActNew");
    mnuActNew->SetCaption("&New");
    // Inserted at 0 after the tracking menu was, so New ends up above it.
    mnuAction->Insert(0, mnuActNew);
    auto order = [this](const char* Name, const char* Caption, int Tag) {
        auto* it = rtl::Create<ui::TMenuItem>(this);
        it->SetName(Name);
        it->SetCaption(Caption);
        it->SetTag(Tag);
        it->OnClick = [this, Tag](rtl::TObject*) { Guarded([&] { NewOrderClick(Tag); }); };
        mnuActNew->Add(it);
        return it;
    };
    // Tag 9 makes NewOrderClick ask for the procedure dialog, and another tag for the consult one.
    // The two buttons below pass the same 1 and 9.
    mnuActNewConsultRequest = order("mnuActNewConsultRequest", "&Consult...", 1);
    mnuActNewProcedure = order("mnuActNewProcedure", "&Procedure...", 9);

    pnlButtons = rtl::Create<ui::TPanel>(this);
    pnlButtons->SetName("pnlButtons");
    pnlButtons->SetParent(pnlLeft);
    pnlButtons->SetCaption("");
    pnlButtons->SetBevelOuter(ui::bvNone);
    pnlButtons->SetAlign(ui::alBottom);
    // Room for three rows of 22: the buttons are 21 high with tops at 0, 22 and 44, so the last
    // one ends at 65.
    pnlButtons->SetHeight(66);
    auto button = [this](const char* Name, const char* Caption, int Top) {
        auto* b = ui::Place<ui::TButton>(this, pnlButtons, Name, 2, Top, 150, 21);
        b->SetCaption(Caption);
        return b;
    };
    cmdNewConsult = button("cmdNewConsult", "New Consult", 0);
    cmdNewConsult->OnClick = [this](rtl::TObject*) { Guarded([this] { NewOrderClick(1); }); };
    cmdNewProc = button("cmdNewProc", "New Procedure", 22);
    cmdNewProc->OnClick = [this](rtl::TObject*) { Guarded([this] { NewOrderClick(9); }); };
    // the encounter of the note being written, in the New Consult button's place meanwhile
    cmdVOK = button("cmdVOK", "Encounter", 0);
    cmdVOK->SetVisible(false);
    cmdVOK->OnClick = [this](rtl::TObject*) { Guarded([this] { cmdVOKClick(); }); };
    cmdEditResubmit = button("cmdEditResubmit", "Edit/Resubmit", 44);
    cmdEditResubmit->SetVisible(false);
    cmdEditResubmit->OnClick = [this](rtl::TObject*) { Guarded([this] { mnuActEditResubmitClick(); }); };
}

void TfrmConsults::SetActionMenus() {
    // a request the host no longer has takes no action
    const bool known = ConsultRec.IEN > 0 && ConsultRec.EntryDate != -1;
    // For an unknown request the host is not asked, and a default record replaces the rights of
    // the request selected before.
    FMenuAccessRec = known ? GetActionMenuLevel(ConsultRec.IEN) : TMenuAccessRec();
    const int L = FMenuAccessRec.UserLevel;
    const int S = ConsultRec.QBStatus;
    // Turning off the parent closes the whole submenu, which is why Add Comment can be enabled
    // below without a condition.
    mnuActConsultTracking->SetEnabled(known);
    // The status lists name either what an action needs or, after a !, what rules it out. Level 2
    // with status 5 enables all the tracking items except Administrative Complete.
    mnuActReceive->SetEnabled(L > 1 && S == 5);
    mnuActSchedule->SetEnabled(L >= 2 && OneOf(S, {5, 6}));
    // Status 9 rules out Cancel and Discontinue but not Forward, so these lists are not
    // interchangeable.
    mnuActDeny->SetEnabled(L >= 2 && !OneOf(S, {1, 2, 9, 13}));
    mnuActForward->SetEnabled(L > 1 && !OneOf(S, {1, 2, 13}));
    mnuActDiscontinue->SetEnabled(L >= 2 && !OneOf(S, {1, 2, 9, 13}));
    mnuActSigFindings->SetEnabled(L >= 2 && !OneOf(S, {1, 13}));
    // This is a list of levels, not a minimum: level 5 is refused although it is above 4.
    mnuActAdminComplete->SetEnabled(OneOf(L, {3, 4}) && !OneOf(S, {1, 2, 13}));
    mnuActAddComment->SetEnabled(true);
    // An alert counts only while its own request is the selected one.
    const bool alerted = Notifications && Notifications->Active() && ConsultRec.IEN == FCurrNotifIEN;
    const bool noteSelected = lstNotes->ItemIndex() >= 0 && lstNotes->ItemIEN() != -1;
    // Any one of the four grounds is enough. With level 3 and status 2 the first one fails, but
    // AllowMedResulting or AllowMedDissociate still opens the item.
    mnuActConsultResults->SetEnabled(
        (known && OneOf(L, {2, 4, 5}) && !OneOf(S, {1, 13})) ||
        (known && FMenuAccessRec.AllowMedResulting && !OneOf(S, {1, 13})) ||
        (known && FMenuAccessRec.AllowMedDissociate && S == 2) ||
        (alerted && Notifications->FollowUp() == 902 && noteSelected));
}

void TfrmConsults::NewOrderClick(int Tag) {
    TOrderDelayEvent event;
    event.EventType = 'C';
    // Asked before the dialog is looked up, so a refusal ends here with nothing started.
    if (!ReadyForNewOrder(event)) return;
    const std::string entry = GetNewDialog(Tag == 9 ? "P" : "C");
    // The entry is split at semicolons, with the id first and the kind fourth: "123;x;y;D" gives
    // id 123 and letter D, which opens an order dialog.
    const std::string id = Piece(entry, ';', 1);
    const std::string kind = Piece(entry, ';', 4);
    // An empty kind has no first character to read. The zero matches no branch and ends in the
    // message.
    const char letter = kind.empty() ? '\0' : kind[0];
    // Kind A is accepted for consults only. For a procedure it matches none of the later branches
    // and gives the message.
    if (letter == 'A' && Tag != 9)
        ActivateAction(id, this, 0);
    else if (letter == 'D' || letter == 'Q')
        ActivateOrderDialog(id, event, this, 0);
    else if (letter == 'M')
        ActivateOrderMenu(id, event, this, 0);
    else if (letter == 'O')
        ActivateOrderSet(id, event, this, 0);
    else
        InfoBox("Unsupported dialog type", "Error", ui::MB_OK);
}

void TfrmConsults::EnableDisableOrdering() {
    // With no user set, ordering is off.
    const bool may = User && !User->NoOrdering();
    for (ui::TMenuItem* item : {mnuActNew, mnuActNewConsultRequest, mnuActNewProcedure}) item->SetEnabled(may);
    cmdNewConsult->SetEnabled(may);
    cmdNewProc->SetEnabled(may);
}

// True means that the action may go on, and FOrderID then holds the locked order or is empty if
// the request has none. On false FOrderID is empty and the user may have to try again later.
bool TfrmConsults::LockConsultRequest(int AConsult) {
    FOrderID = GetConsultOrderIEN(AConsult);
    if (frmNotes && frmNotes->EditingIndex() >= 0 && frmNotes->ActiveEditOf(0, AConsult)) {
        FOrderID.clear();
        InfoBox(TX_LOCKED_BY_NOTES, "Unable to access record", ui::MB_OK);
        return false;
    }
    // A request without an order has nothing to lock, so the action is not held up.
    if (FOrderID.empty()) return true;
    if (!OrderCanBeLocked(FOrderID)) {
        FOrderID.clear();
        return false;
    }
    return true;
}

// Callers that know only the note pass 0 as the request: (0, 77) looks up the request of note 77.
void TfrmConsults::UnlockConsultRequest(int AConsult, int64_t ANote) {
    int consult = AConsult;
    if (consult == 0 && ANote > 0) consult = GetConsultIENforNote(static_cast<int>(ANote));
    if (consult <= 0) return;
    // The order remembered at locking is used first. The host is asked only if none was
    // remembered.
    const std::string order = FOrderID.empty() ? GetConsultOrderIEN(consult) : FOrderID;
    if (!order.empty()) UnlockOrderIfAble(order);
    FOrderID.clear();
}

void TfrmConsults::mnuActConsultClick(rtl::TObject* Sender) {
    auto* item = dynamic_cast<ui::TMenuItem*>(Sender);
    const int index = lstConsults->ItemIndex();
    if (!item || index < 0 || lstConsults->ItemIEN() <= 0) return;
    const int ien = static_cast<int>(lstConsults->ItemIEN());
    bool saved = true;
    // SaveCurrentNote reports through its argument. It comes before the lock, so a failed save
    // leaves no order to unlock.
    SaveCurrentNote(saved);
    if (!saved) return;
    const std::string line = (*lstConsults->Items())[index];
    if (!LockConsultRequest(ien)) return;
    FActionType = static_cast<int>(item->Tag());
    // The lists and trees are off during the action, so the selection cannot move away from the
    // locked request.
    lstNotes->SetEnabled(false);
    lstConsults->SetEnabled(false);
    tvConsults->SetEnabled(false);
    tvCsltNotes->SetEnabled(false);
    // Set up once the lock is held, this runs on the early return, at the normal end and on an
    // exception. The refresh at the end therefore still happens with the request locked and the
    // lists disabled.
    rtl::TScopeExit after([this, ien] {
        UnlockConsultRequest(ien, 0);
        lstNotes->SetEnabled(true);
        lstConsults->SetEnabled(true);
        tvConsults->SetEnabled(true);
        tvCsltNotes->SetEnabled(true);
    });
    const std::string kind = Piece(line, '^', 12);
    // The letter in piece 12 decides when there is one: M or P is a procedure, anything else is
    // not. Only when it is empty does the text in piece 9 count.
    const bool isProcedure = kind.empty() ? Piece(line, '^', 9) == "Procedure" : (kind[0] == 'M' || kind[0] == 'P');
    // False skips the refresh, but the guard still unlocks and enables the lists.
    if (!SetActionContext(Font()->Size(), FActionType, isProcedure, FMenuAccessRec.UserLevel,
                          ConsultRec.ConsultProcedure))
        return;
    UpdateList();
    // The list has just been updated, so the request is selected again by its number and not by
    // its old position.
    SelectConsultNode(ien);
}

}  // namespace zelt
