// The order-entry controller's order menus, order sets and menu actions.
#include "orders/uOrderMenus.h"

#include "accessibility/QZProcesses.h"
#include "foundation/QBFn.h"
#include "orders/fOMAction.h"
#include "orders/fOMHTML.h"
#include "orders/fOMNavA.h"
#include "orders/fOMSet.h"
#include "orders/rOrderEvents.h"
#include "orders/rOrderMenus.h"
#include "orders/uOrders.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "session/rCore.h"
#include "session/rMisc.h"
#include "session/uCore.h"

namespace zelt {

// One window of each kind at a time; null means none is open. The Activate functions set these
// pointers and the Destroying functions clear them. An HTML window opened by ActivateAction is
// held in uOrderAction, not in uOrderHTML.
TfrmOMNavA* uOrderMenu = nullptr;
TfrmOMSet* uOrderSet = nullptr;
TfrmOMAction* uOrderAction = nullptr;
TfrmOMHTML* uOrderHTML = nullptr;
// Holds the function that enters an allergy. While it is unset, ActivateAction returns false for
// the allergy form.
TOrderAllergyEntry OrderAllergyEntry;

namespace {

constexpr int PlacementFromLeft = 112;
// Compared with the answer of FormIDForDialog; ActivateAction opens nothing for other IDs.
constexpr int FormAllergies = 1105;
constexpr int FormHTML = 1200;
constexpr int FormAction = 999999;

// Handlers run here can close a window and clear its global pointer, so callers must look at the
// pointer again afterwards.
void ProcessMessages() {
    if (ui::Application) ui::Application->ProcessMessages();
}

// The item may be ordered now; otherwise the host's reason is shown.
bool NotDisabled(int IEN) {
    const std::string message = OrderDisabledMessage(IEN);
    if (message.empty()) return true;
    InfoBox(message, "Item Disabled", ui::MB_OK | ui::MB_ICONWARNING);
    return false;
}

// Without an owner the window belongs to the application.
rtl::TComponent* OwnerOr(rtl::TComponent* AnOwner) { return AnOwner ? AnOwner : ui::Application; }

// Where a new order menu or HTML ordering window goes: like a new order dialog, then where the
// user last had it.
void PlaceLikeMenu(ui::TCustomForm* Form) {
    if (ui::TCustomForm* main = ui::Application ? ui::Application->MainForm() : nullptr) {
        Form->SetPosition(ui::poDesigned);
        Form->SetLeft(main->Left() + PlacementFromLeft);
        // Lines up the bottom edges: a main window with top 50 and height 800 puts a form 300 high
        // at 550.
        Form->SetTop(main->Top() + main->Height() - Form->Height());
    }
    SetFormPosition(Form);
    Form->SetFormStyle(ui::fsStayOnTop);
}

// The Destroying functions clear their pointer before they call this, so OrderMenuWindowsActive no
// longer counts the closing window. The order recall and the lock are kept as long as some
// ordering is still active.
void ClearWhenDone() {
    if (!ActiveOrdering()) {
        ClearOrderRecall();
        UnlockIfAble();
    }
}

// The trailing blank lets the item's name follow directly. An unknown or empty type is spoken as a
// dialog.
std::string SpokenKind(const std::string& Type) {
    if (Type == "Q") return "Quick Order ";
    // set items carry "O"
    if (Type == "O") return "Order Set ";
    if (Type == "M") return "Order Menu ";
    if (Type == "A") return "Order Action ";
    return "Order Dialog ";
}

}  // namespace

// An open menu window is used again for the next menu. AnEvent is handed over only when the window
// is made, so later calls do not pass theirs on. False means that the item is disabled.
bool ActivateOrderMenu(const std::string& AnID, const TOrderDelayEvent& AnEvent, rtl::TComponent* AnOwner,
                       int ARefNum) {
    const int ien = rtl::StrToIntDef(AnID, 0);
    if (!NotDisabled(ien)) return false;
    if (!uOrderMenu) {
        uOrderMenu = new TfrmOMNavA(OwnerOr(AnOwner));
        if (ui::TCustomForm* main = ui::Application ? ui::Application->MainForm() : nullptr) {
            uOrderMenu->SetPosition(ui::poDesigned);
            uOrderMenu->SetLeft(main->Left() + PlacementFromLeft);
            uOrderMenu->SetTop(main->Top() + main->Height() - uOrderMenu->Height());
        }
        SetFormPosition(uOrderMenu);
        uOrderMenu->SetFormStyle(ui::fsStayOnTop);
        uOrderMenu->SetEventDelay(AnEvent);
    }
    uOrderMenu->SetNewMenu(ien, AnOwner, ARefNum);
    if (uOrderMenu->Visible()) uOrderMenu->BringToFront();
    else uOrderMenu->Show();
    return true;
}

// Loads the set's items and hands them to ActivateOrderList, whose answer it returns. An ID that
// is no number is looked up as 0.
bool ActivateOrderSet(const std::string& AnID, const TOrderDelayEvent& AnEvent, rtl::TComponent* AnOwner,
                      int ARefNum) {
    const int ien = rtl::StrToIntDef(AnID, 0);
    if (!NotDisabled(ien)) return false;
    rtl::TStringList items;
    std::string keyVars, caption;
    LoadOrderSet(&items, ien, keyVars, caption);
    // A time already running is kept, so a set started inside another shares the time of the
    // first; DestroyingOrderSet puts it back to 0.
    if (uOrderSetTime == 0) uOrderSetTime = WQNow();
    // When the patient already has this event, its default dialog is taken out of the set, so it
    // is not presented again.
    if (AnEvent.EventIFN > 0 && Patient && EventExist(Patient->DFN(), AnEvent.EventIFN) > 0) {
        const std::string defaultDialog = GetEventDefaultDlg(AnEvent.EventIFN);
        if (!defaultDialog.empty())
            for (int i = items.Count() - 1; i >= 0; --i)
                if (Piece(items[i], '^', 1) == defaultDialog) items.Delete(i);
    }
    return ActivateOrderList(&items, AnEvent, AnOwner, ARefNum, keyVars, caption);
}

// Runs a list of items in the order set window, whether it comes from a set or from an HTML page.
// With a screen reader the items are read out first, and Cancel ends it before a window is made.
bool ActivateOrderList(rtl::TStrings* AList, const TOrderDelayEvent& AnEvent, rtl::TComponent* AnOwner, int ARefNum,
                       const std::string& KeyVarStr, const std::string& ACaption) {
    if (ScreenReaderActive()) {
        std::string text = "This order set contains the following items:\r\n";
        for (int i = 0; i < AList->Count(); ++i)
            text += "\r\n" + SpokenKind(Piece((*AList)[i], '^', 2)) + Piece((*AList)[i], '^', 3);
        text += "\r\n\r\nSelect the OK button to start this order set."
                "To stop the order set while it is in process, press \xE2\x80\x9C" "Alt +F6\xE2\x80\x9D to navigate "
                "to the order set dialog, and select the Stop Order Set Button.";
        if (InfoBox(text, "Starting Order Set", ui::MB_OKCANCEL) == ui::IDCANCEL) return false;
    }
    // Caption, owner and delay event are set only on a new window. When a set is already running,
    // its window is kept and the new items are inserted into it.
    if (!uOrderSet) {
        uOrderSet = new TfrmOMSet(OwnerOr(AnOwner));
        uOrderSet->SetEventDelay(AnEvent);
        uOrderSet->SetRefNum(ARefNum);
        if (!ACaption.empty()) uOrderSet->SetCaption(ACaption);
        if (ui::TCustomForm* main = ui::Application ? ui::Application->MainForm() : nullptr) {
            uOrderSet->SetPosition(ui::poDesigned);
            uOrderSet->SetLeft(main->Left());
            uOrderSet->SetTop(main->Top() + main->Height() - uOrderSet->Height());
        }
        SetFormPosition(uOrderSet);
        uOrderSet->Show();
    }
    uOrderSet->InsertList(AList, AnOwner, ARefNum, KeyVarStr, AnEvent.EventType);
    ProcessMessages();
    // The messages just processed may have finished the set and cleared the pointer; false then
    // means that the window is gone already.
    return uOrderSet != nullptr;
}

// Blocks in ShowModal until the user is done, then orders what was chosen on the page as a list.
// Choosing nothing returns false.
bool ActivateOrderHTML(const std::string& AnID, const TOrderDelayEvent& AnEvent, rtl::TComponent* AnOwner,
                       int ARefNum) {
    const int ien = rtl::StrToIntDef(AnID, 0);
    if (!NotDisabled(ien)) return false;
    if (!uOrderHTML) {
        uOrderHTML = new TfrmOMHTML(OwnerOr(AnOwner));
        PlaceLikeMenu(uOrderHTML);
        uOrderHTML->SetEventDelay(AnEvent);
    }
    TfrmOMHTML* html = uOrderHTML;
    html->SetDialog(ien);
    html->SetOwnerRefNum(ARefNum);
    html->SetOwnedBy(AnOwner);
    html->ShowModal();
    rtl::TStringList items;
    // Copied because the list belongs to the form, which is deleted on the next line.
    items.Assign(&html->SetList());
    // DestroyingOrderHTML clears the pointer, so this test keeps a form that is already gone from
    // being deleted twice.
    if (uOrderHTML == html) delete html;
    if (items.Count() == 0) return false;
    return ActivateOrderList(&items, AnEvent, AnOwner, ARefNum, "", "");
}

// Takes the dialog number before the first semicolon, so "45;3" opens dialog 45, and lets its form
// ID choose the window. Once the window was shown the answer is true, even when nothing was chosen
// or the list was cancelled.
bool ActivateAction(const std::string& AnID, rtl::TComponent* AnOwner, int ARefNum) {
    const int dialog = rtl::StrToIntDef(Piece(AnID, ';', 1), 0);
    const int form = FormIDForDialog(dialog);
    TfrmOMAction* action = nullptr;
    switch (form) {
        case FormAllergies:
            return OrderAllergyEntry.EnterNewAllergy && OrderAllergyEntry.EnterNewAllergy(OwnerOr(AnOwner), ARefNum);
        case FormHTML: action = new TfrmOMHTML(OwnerOr(AnOwner)); break;
        case FormAction: action = new TfrmOMAction(OwnerOr(AnOwner)); break;
        default: return false;
    }
    uOrderAction = action;
    // Set before SetOrderDialog, so that a form that gives up there and is deleted can still clear
    // uOrderAction through this call.
    action->SetCallOnExit([](TfrmOMAction*) { DestroyingOrderAction(); });
    action->SetRefNum(ARefNum);
    action->SetOrderDialog(dialog);
    if (action->AbortAction()) {
        // a form that gave up is not open: it goes, and ordering with it
        delete action;
        return false;
    }
    // The HTML form is a kind of action form; this is null for a plain action, which has no pages
    // and no list of chosen items.
    auto* html = dynamic_cast<TfrmOMHTML*>(action);
    // the dialog's pages, so that the window is not an empty one
    if (html) html->SetDialog(dialog);
    action->ShowModal();
    rtl::TStringList items;
    if (html) items.Assign(&html->SetList());
    if (uOrderAction == action) delete action;
    // The empty event means that the chosen items are ordered without a delay.
    if (items.Count() > 0) ActivateOrderList(&items, TOrderDelayEvent{}, AnOwner, ARefNum, "", "");
    return true;
}

void DestroyingOrderMenu() {
    uOrderMenu = nullptr;
    ClearWhenDone();
}

void DestroyingOrderSet() {
    uOrderSet = nullptr;
    // The next set then takes a new start time in ActivateOrderSet.
    uOrderSetTime = 0;
    ClearWhenDone();
}

void DestroyingOrderAction() {
    uOrderAction = nullptr;
    ClearWhenDone();
}

void DestroyingOrderHTML() {
    uOrderHTML = nullptr;
    ClearWhenDone();
}

bool OrderMenuWindowsActive() { return uOrderMenu || uOrderSet || uOrderAction || uOrderHTML; }

// Returns false only when the same window is still open and not modal. The pointer is compared
// first, so Modal is not called on a window that has been deleted.
bool CloseOrderSetWindow() {
    if (!uOrderSet) return true;
    TfrmOMSet* set = uOrderSet;
    set->Close();
    ProcessMessages();
    return !(uOrderSet == set && !set->Modal());
}

// Closes menu, action and HTML window in that order and stops at the first that stays open,
// leaving the later ones alone. The order set window is not touched; CloseOrderSetWindow handles
// that.
bool CloseOrderMenuWindows() {
    if (TfrmOMNavA* menu = uOrderMenu) {
        menu->Close();
        ProcessMessages();
        if (uOrderMenu == menu) return false;
    }
    if (TfrmOMAction* action = uOrderAction) {
        action->Close();
        ProcessMessages();
        // A modal action window does not count as refusing: ActivateAction deletes it only after
        // its ShowModal returns, which cannot happen while this call is still running inside it.
        // The same holds for the HTML window below.
        if (uOrderAction == action && !action->Modal()) return false;
    }
    if (TfrmOMHTML* html = uOrderHTML) {
        html->Close();
        ProcessMessages();
        if (uOrderHTML == html && !html->Modal()) return false;
    }
    return true;
}

// Hands the running order set to the menu's Done handler, or null when there is none.
void PopLastOrderMenu() {
    if (uOrderMenu) uOrderMenu->cmdDoneClick(uOrderSet);
}

// The menu's top path is asked before the order set; -1 means that neither belongs to AnOwner.
// Action and HTML windows are not looked at.
int OrderMenuRefNumFor(rtl::TComponent* AnOwner) {
    if (uOrderMenu)
        if (const TMenuPath* path = uOrderMenu->TopPath(); path && path->OwnedBy == AnOwner) return path->RefNum;
    if (uOrderSet && uOrderSet->Owner() == AnOwner) return uOrderSet->RefNum();
    return -1;
}

void ResizeOrderMenuFont() {
    if (uOrderMenu) uOrderMenu->ResizeFont();
}

}  // namespace zelt
