/*
 * Runs a set's items one after another. InsertList checks the lines it is given and puts them
 * after the current one, and DoNextItem opens the next. UM_DESTROY brings back the index of an
 * item that has ended; UMDestroy ticks it and posts UM_DELAYEVENT, whose handler opens the next
 * item or closes the window. ItemIndex of lstSet is the place in the run. Each inserted list
 * pushes one level of key variables and marks its last item with the owner to tell, so that item's
 * end settles both.
 */
#include "orders/fOMSet.h"

#include "broker/QBNet.h"
#include "chart/fPage.h"
#include "foundation/QBFn.h"
#include "foundation/uConst.h"
#include "orders/fODBase.h"
#include "orders/fOrders.h"
#include "orders/rODMeds.h"
#include "orders/rOrderEvents.h"
#include "orders/uODBase.h"
#include "orders/uOrderMenus.h"
#include "orders/uOrders.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/CheckLst.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "session/rMisc.h"
#include "session/uCore.h"

namespace zelt {

namespace {

// Keeps the code in front of the first '^' only from 1 to 6: "3^text" gives 3, while "", "0^" and
// "7^text" give 0, which the callers take as no failure.
int FailureCode(const std::string& Answer) {
    const int code = rtl::StrToIntDef(Piece(Answer, '^', 1), 0);
    return code >= 1 && code <= 6 ? code : 0;
}

const char* const RetryText =
    "\r\n\r\nClick RETRY to select another provider.\r\nClick CANCEL to cancel the current order process.";

}  // namespace

TfrmOMSet::TfrmOMSet(rtl::TComponent* AOwner) : TfrmBase508Form(AOwner) {
    SetName("frmOMSet");
    SetCaption("Selected Orders");
    SetClientSize(240, 220);
    SetBorderStyle(ui::bsSizeToolWin);
    lstSet = ui::Place<ui::TCheckListBox>(this, this, "lstSet", 4, 4, 232, 178);
    lstSet->SetAnchors(ui::akLeft | ui::akTop | ui::akRight | ui::akBottom);
    cmdInterupt = ui::Place<ui::TButton>(this, this, "cmdInterupt", 64, 188, 112, 25);
    cmdInterupt->SetCaption("Stop Order Set");
    cmdInterupt->SetAnchors(ui::akBottom);
    cmdInterupt->OnClick = [this](rtl::TObject* S) { cmdInteruptClick(S); };
    // the check marks are the set's own: the user does not tick items
    lstSet->OnClickCheck = [this](rtl::TObject*) {};
    SetMessageHandler(UM_DESTROY, [this](ui::TMessage& M) { UMDestroy(static_cast<int>(M.WParam)); });
    SetMessageHandler(UM_DELAYEVENT, [this](ui::TMessage& M) { UMDelayEvent(static_cast<int>(M.WParam)); });
    OnCloseQuery = [this](rtl::TObject*, bool& CanClose) {
        if (FClosebyDeaCheck) {
            CanClose = true;
        } else if (lstSet->ItemIndex() < lstSet->Items()->Count() - 1) {
            // Items are left after the current one: with four items at index 1 the test is 1 < 3
            // and the user is asked, at index 3 it fails and no question comes.
            CanClose = InfoBox("Do you want to stop entering the current set of orders?", "Interrupt Order Set",
                               ui::MB_YESNO | ui::MB_ICONQUESTION) == ui::IDYES;
        } else {
            CanClose = true;
        }
        // The answer also overwrites the FClosing that cmdInteruptClick set early, so UMDelayEvent
        // can tell a refusal from a close.
        FClosing = CanClose;
    };
    OnClose = [this](rtl::TObject*, ui::TCloseAction& Action) {
        FClosing = true;
        for (; FActiveMenus > 0; --FActiveMenus) PopLastMenu();
        const int count = lstSet->Items()->Count();
        for (int i = lstSet->ItemIndex() < 0 ? 0 : lstSet->ItemIndex(); i < count; ++i) {
            TSetItem* item = ItemAt(i);
            // Only the last item of a list has an owner, and this window need not report to
            // itself. For the others a missing tick shows the level is still pushed, since
            // UMDestroy and DoNextItem tick an item before they pop.
            if (!item || !item->OwnedBy || item->OwnedBy == this) continue;
            // the level this item's list pushed goes with the list
            if (item->DialogType != 'O' && !lstSet->Checked(i)) PopKeyVars(1);
            if (auto* owner = dynamic_cast<ui::TWinControl*>(item->OwnedBy))
                ui::SendMessage(owner->Handle(), UM_DESTROY, static_cast<ui::WPARAM>(item->RefNum), 0);
        }
        SaveUserBounds(this);
        NoFresh = false;
        Action = ui::caFree;
    };
    OnDestroy = [this](rtl::TObject*) { Destroying(); };
    NoFresh = true;
}

TfrmOMSet::~TfrmOMSet() { Destroying(); }

// Reached from OnDestroy and from the destructor; the flag lets DestroyingOrderSet run once and
// makes a late UMDestroy leave the list alone.
void TfrmOMSet::Destroying() {
    if (FDestroyed) return;
    FDestroyed = true;
    DestroyingOrderSet();
}

TSetItem* TfrmOMSet::ItemAt(int Index) const {
    if (Index < 0 || Index >= lstSet->Items()->Count()) return nullptr;
    return dynamic_cast<TSetItem*>(lstSet->Items()->Objects(Index));
}

bool TfrmOMSet::IsCreatedByMenu(const TSetItem* ASetItem) const {
    return ASetItem && ASetItem->OwnedBy && ASetItem->OwnedBy->Name() == "frmOMNavA";
}

// Returns the first failing answer and looks no further. Packages that do not begin with "XZ" pass
// unasked, and only the exact "XZQ" is checked as inpatient. Empty parts are skipped, so "12;;15"
// asks for 12 and then 15.
std::string TfrmOMSet::DeaCheckPassed(const std::string& OIList, const std::string& PkgType, char) {
    if (PkgType.rfind("XZ", 0) != 0 || OIList.empty()) return "";
    const bool inpatient = PkgType == "XZQ";
    size_t start = 0;
    while (start <= OIList.size()) {
        size_t end = OIList.find(';', start);
        if (end == std::string::npos) end = OIList.size();
        const std::string oi = OIList.substr(start, end - start);
        if (!oi.empty()) {
            const std::string answer = DEACheckFailed(rtl::StrToIntDef(oi, 0), inpatient);
            if (FailureCode(answer)) return answer;
        }
        start = end + 1;
    }
    return "";
}

void TfrmOMSet::InsertList(rtl::TStrings* SetList, rtl::TComponent* AnOwner, int ARefNum,
                           const std::string& KeyVarStr, char AnEventType) {
    struct TNew {
        std::string Text;
        std::unique_ptr<TSetItem> Item;
    };
    // The checked items wait here first, so a cancel part way frees them and leaves lstSet and the
    // key variables as they were.
    std::vector<TNew> inserted;
    for (int i = 0; i < SetList->Count(); ++i) {
        const std::string line = (*SetList)[i];
        auto item = std::make_unique<TSetItem>();
        item->DialogIEN = rtl::StrToIntDef(Piece(line, '^', 1), 0);
        const std::string type = Piece(line, '^', 2);
        item->DialogType = type.empty() ? '\0' : type[0];
        item->OIIEN = Piece(line, '^', 4);
        item->InPkg = Piece(line, '^', 5);
        const std::string text = Piece(line, '^', 3);
        std::string answer = DeaCheckPassed(item->OIIEN, item->InPkg, AnEventType);
        if (!answer.empty()) {
            const std::string message = DEAMessage(answer, TDEAPlace::OrderSetItem, text);
            // Code 6 offers no retry: the item is dropped and the rest of the list is still tried.
            // FClosebyDeaCheck lets a later close go through without the question.
            if (FailureCode(answer) == 6) {
                InfoBox(message, "Order not completed", ui::MB_OK);
                FClosebyDeaCheck = true;
                continue;
            }
            if (InfoBox(message + RetryText, "Order not completed", ui::MB_RETRYCANCEL | ui::MB_ICONSTOP) !=
                ui::IDRETRY) {
                FClosebyDeaCheck = true;
                Close();
                return;
            }
            DEAContext = true;
            if (IChartFrame* frame = ChartFrame()) frame->UpdateProviderLocation();
            // a second failure, whatever its code, leaves the item out without another message
            if (!DeaCheckPassed(item->OIIEN, item->InPkg, AnEventType).empty()) continue;
        }
        inserted.push_back({text, std::move(item)});
    }
    if (inserted.empty()) {
        // nothing of the list is left to end it: its owner learns now that it ended
        if (auto* owner = dynamic_cast<ui::TWinControl*>(AnOwner))
            ui::SendMessage(owner->Handle(), UM_DESTROY, static_cast<ui::WPARAM>(ARefNum), 0);
        if (lstSet->Items()->Count() == 0 && !FClosing) {
            FClosebyDeaCheck = true;
            Close();
        }
        return;
    }
    // the last item actually inserted ends the list
    inserted.back().Item->OwnedBy = AnOwner;
    inserted.back().Item->RefNum = ARefNum;
    // Indexes up to the current item, which were handed out when those items were opened, do not
    // move. With the current item at 1, two new ones land at 2 and 3 and the old 2 becomes 4.
    int at = lstSet->ItemIndex() + 1;
    for (TNew& n : inserted) {
        lstSet->Items()->InsertObject(at++, n.Text, n.Item.get());
        // The line holds a bare pointer, so the item has to live in FSetItems as long as the line
        // does.
        FSetItems.push_back(std::move(n.Item));
    }
    PushKeyVars(KeyVarStr);
    DoNextItem();
}

void TfrmOMSet::DoNextItem() {
    DoingNextItem = true;
    if (FClosing) {
        DoingNextItem = false;
        return;
    }
    // A delay event that has completed meanwhile is blanked out, so the items still to open are
    // not tied to it.
    if (frmOrders && frmOrders->FCurrentView && frmOrders->FCurrentView->EventDelay.PtEventIFN > 0 &&
        IsCompletedPtEvt(frmOrders->FCurrentView->EventDelay.PtEventIFN)) {
        FDelayEvent.EventType = '\0';
        FDelayEvent.TheParent = std::make_shared<TParentEvent>();
        FDelayEvent.EventIFN = 0;
        FDelayEvent.EventName.clear();
        FDelayEvent.PtEventIFN = 0;
    }
    for (;;) {
        if (lstSet->ItemIndex() >= lstSet->Items()->Count() - 1) {
            DoingNextItem = false;
            Close();
            return;
        }
        const int index = lstSet->ItemIndex() + 1;
        // Moved on before the item opens, because a list inserted during the opening goes after
        // ItemIndex.
        lstSet->SetItemIndex(index);
        TSetItem* item = ItemAt(index);
        const std::string ien = std::to_string(item->DialogIEN);
        bool opened = false;
        bool supported = true;
        switch (item->DialogType) {
            case 'A': opened = ActivateAction(ien, this, index); break;
            case 'D':
            case 'Q': opened = ActivateOrderDialog(ien, FDelayEvent, this, index, true); break;
            case 'M':
                opened = ActivateOrderMenu(ien, FDelayEvent, this, index);
                // Counted so that OnClose can pop the menus still open; UMDestroy takes one off
                // when a menu ends.
                if (opened && !FClosing) ++FActiveMenus;
                break;
            case 'O': {
                rtl::TComponent* owner = Owner() && Owner()->Name() == "frmOMNavA" ? Owner() : this;
                opened = ActivateOrderSet(ien, FDelayEvent, owner, index);
                break;
            }
            default:
                supported = false;
                InfoBox(std::string("Unsupported dialog type: ") + item->DialogType, "Error", ui::MB_OK);
                break;
        }
        (void)supported;
        if (opened || FClosing || FDestroyed) break;
        // an item that cannot be opened is ticked and the set goes on; when it ends a list, the
        // list's level goes and its owner is told, so that neither waits for it
        lstSet->SetChecked(index, true);
        if (item->OwnedBy && item->DialogType != 'O') {
            PopKeyVars(1);
            if (auto* owner = dynamic_cast<ui::TWinControl*>(item->OwnedBy); owner && owner != this)
                ui::SendMessage(owner->Handle(), UM_DESTROY, static_cast<ui::WPARAM>(item->RefNum), 0);
        }
    }
    DoingNextItem = false;
}

void TfrmOMSet::UMDestroy(int Index) {
    // the windows of a set that is being freed go with it, and report to it as they go
    if (FDestroyed) return;
    TSetItem* item = ItemAt(Index);
    if (!item) return;
    lstSet->SetChecked(Index, true);
    // a set that is going has already let its lists go and told their owners
    if (FClosing && !CloseRequested) return;
    if (item->DialogType == 'M' && FActiveMenus > 0) --FActiveMenus;
    if (item->OwnedBy && item->DialogType != 'O') {
        PopKeyVars(1);
        const int last = lstSet->Items()->Count() - 1;
        // OnClose will find this item ticked, skip the pop already done above and send the owner
        // its message.
        if (lstSet->ItemIndex() == last && lstSet->Checked(last) && !FClosing) {
            // the set is done: its own end tells the owners
            Close();
            return;
        }
        if (auto* owner = dynamic_cast<ui::TWinControl*>(item->OwnedBy))
            ui::SendMessage(owner->Handle(), UM_DESTROY, static_cast<ui::WPARAM>(item->RefNum), 0);
    }
    // Steps over followers already ticked, such as a list that ended before the item that brought
    // it in: Index 1 with 2 and 3 ticked gives 3.
    int reached = Index;
    while (reached + 1 < lstSet->Items()->Count() && lstSet->Checked(reached + 1)) {
        ++reached;
        lstSet->SetItemIndex(reached);
    }
    // the next item opens once the ended window has finished going
    ui::PostMessage(Handle(), UM_DELAYEVENT, static_cast<ui::WPARAM>(reached), 0);
}

void TfrmOMSet::UMDelayEvent(int Index) {
    // A stop asked for while an item was opening is settled here. If the user refuses,
    // OnCloseQuery has set FClosing to false and the run goes on.
    if (CloseRequested) {
        Close();
        if (FClosing) return;
        CloseRequested = false;
        FClosing = false;
        DoNextItem();
        return;
    }
    // One place can be posted twice: when a list's end is sent to this same window, the inner and
    // the outer UMDestroy may both post 3. The first message moves ItemIndex to 4, and the second
    // no longer matches.
    if (FClosing || lstSet->ItemIndex() != Index) return;
    if (lstSet->ItemIndex() < lstSet->Items()->Count() - 1) DoNextItem();
    else Close();
}

void TfrmOMSet::cmdInteruptClick(rtl::TObject*) {
    if (!DoingNextItem) {
        Close();
        return;
    }
    // An item is being opened further up the call stack, so the close waits. FClosing halts
    // DoNextItem, while CloseRequested lets UMDestroy still post the message that brings
    // UMDelayEvent to the real Close.
    CloseRequested = true;
    FClosing = true;
}

}  // namespace zelt
