/*
 * Runs a modal check list of orders and then carries the confirmed ones through a fixed chain of
 * steps. ExecuteReleaseEventOrders fills the form, waits for it, and reads back OKPressed and the
 * check marks; the form itself sends nothing. Each list line carries a pointer to its order, so
 * those orders must live as long as the dialog uses them. Sending comes before reporting, printing
 * and ending events, and unlocking comes before the order sheets are rebuilt. A scope guard covers
 * the unlocking on the earlier ways out.
 */
#include "orders/fODReleaseEvent.h"

#include <algorithm>
#include <vector>

#include "controls/QBCtrlsCaption.h"
#include "foundation/QBFn.h"
#include "orders/fOrders.h"
#include "orders/rODLab.h"
#include "orders/rOrderEvents.h"
#include "orders/uOrderEvents.h"
#include "orders/uOrderSendReply.h"
#include "orders/uOrders.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/CheckLst.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "reports/fRptBox.h"
#include "session/uCore.h"

namespace zelt {

namespace {

constexpr int MinLineHeight = 13;
constexpr int MaxLineHeight = 255;

// Gives null for an index outside the list and for a line whose object is not a TOrder, so the
// caller has one test to make.
TOrder* OrderOfLine(ui::TCheckListBox* List, int Index) {
    if (Index < 0 || Index >= List->Count()) return nullptr;
    return dynamic_cast<TOrder*>(List->Items()->Objects(Index));
}

}  // namespace

TfrmOrdersReleaseEvent::TfrmOrdersReleaseEvent(rtl::TComponent* AOwner) : TfrmBase508Form(AOwner) {
    SetName("frmOrdersReleaseEvent");
    SetCaption("Release to Service");
    SetPosition(ui::poScreenCenter);
    SetClientSize(520, 380);

    pnlTop = ui::Place<ui::TPanel>(this, this, "pnlTop", 0, 0, 520, 84);
    pnlTop->SetAlign(ui::alTop);
    pnlTop->SetBevelOuter(ui::bvNone);
    lblRelease = ui::Place<ui::TLabel>(this, pnlTop, "lblRelease", 4, 4, 512, 76);
    lblRelease->SetAutoSize(false);
    lblRelease->SetWordWrap(true);
    lblRelease->SetAnchors(ui::akLeft | ui::akTop | ui::akRight);
    pnlBottom = ui::Place<ui::TPanel>(this, this, "pnlBottom", 0, 340, 520, 40);
    pnlBottom->SetAlign(ui::alBottom);
    pnlBottom->SetBevelOuter(ui::bvNone);
    btnOK = ui::Place<ui::TButton>(this, pnlBottom, "btnOK", 356, 8, 75, 25);
    btnOK->SetCaption("OK");
    btnOK->SetDefault(true);
    btnOK->SetAnchors(ui::akRight | ui::akBottom);
    btnCancel = ui::Place<ui::TButton>(this, pnlBottom, "btnCancel", 437, 8, 75, 25);
    btnCancel->SetCaption("Cancel");
    btnCancel->SetCancel(true);
    btnCancel->SetAnchors(ui::akRight | ui::akBottom);
    cklstOrders = ui::Place<TCaptionCheckListBox>(this, this, "cklstOrders", 0, 84, 520, 256);
    // Takes the space the top and bottom panels leave, so the list grows with the window.
    cklstOrders->SetAlign(ui::alClient);
    cklstOrders->SetTabOrder(0);  // the dialog opens in the list, OK and Cancel after it
    // Rows differ in height because order texts wrap; this style makes the list ask MeasureLine
    // for each height and leave the painting to DrawLine.
    cklstOrders->SetStyle(ui::lbOwnerDrawVariable);
    cklstOrders->SetShowHint(true);
    cklstOrders->OnMeasureItem = [this](ui::TWinControl*, int Index, int& Height) { MeasureLine(Index, Height); };
    cklstOrders->OnDrawItem = [this](ui::TWinControl*, int Index, ui::TRect Rect, ui::TOwnerDrawState) {
        DrawLine(Index, Rect);
    };
    cklstOrders->OnMouseMove = [this](rtl::TObject*, ui::TShiftState, int X, int Y) { ListMouseMove(X, Y); };
    btnOK->OnClick = [this](rtl::TObject*) { btnOKClick(); };
    btnCancel->OnClick = [this](rtl::TObject*) { SetModalResult(ui::mrCancel); };
}

// Static, as it needs nothing from a form: the specialty's name is passed in, and the other
// details come from the helper functions.
std::string TfrmOrdersReleaseEvent::Heading(const std::string& Specialty) {
    return PatientWhereabouts("  ", "  ", "at", " is currently an outpatient.") + TreatingSpecialtyLine(Specialty, "  ") +
           "\r\n\r\n  The following orders will be released to service:";
}

// With nothing checked it shows a message and returns without a modal result, so the dialog stays
// open and the user can check a line or cancel.
void TfrmOrdersReleaseEvent::btnOKClick() {
    bool any = false;
    for (int i = 0; i < cklstOrders->Count(); ++i) any = any || cklstOrders->Checked(i);
    if (!any) {
        InfoBox("You have to select at least one order!", ui::Application->Title(), ui::MB_OK);
        return;
    }
    // The caller decides by this flag, not by the modal result; closing the dialog in another way
    // leaves it false.
    OKPressed = true;
    SetModalResult(ui::mrOk);
}

void TfrmOrdersReleaseEvent::ListMouseMove(int X, int Y) {
    const int line = cklstOrders->ItemAtPos({X, Y}, true);
    if (line == FLastHintItem) return;
    FLastHintItem = line;
    cklstOrders->SetHint(line >= 0 ? rtl::TrimRight(cklstOrders->Items()->Strings(line)) : std::string());
}

void TfrmOrdersReleaseEvent::MeasureLine(int Index, int& Height) {
    Height = MainFontHeight() + 2;
    if (Index < 0 || Index >= cklstOrders->Count()) return;
    ui::TRect rect = cklstOrders->ItemRect(Index);
    // The check box takes the left edge, so the text wraps in what remains of the row.
    rect.Left = cklstOrders->CheckWidth();
    // A row rectangle with no usable width falls back on the list's width, as wrapping into
    // nothing would give a useless height.
    if (rect.Right <= rect.Left) rect.Right = cklstOrders->Width();
    ui::TCanvas* canvas = cklstOrders->Canvas();
    // The canvas need not hold the list's font at this moment, and a height measured with another
    // font would not fit the drawn text.
    canvas->Font()->Assign(cklstOrders->Font());
    const std::string text = FilteredString(cklstOrders->Items()->Strings(Index), 8);
    // DT_CALCRECT only measures, and the returned height is kept within the limits: 9 becomes 13,
    // 300 becomes 255. The filter and wrap flags must match those in DrawLine, or rows would be
    // too short or too tall.
    Height = std::clamp(canvas->DrawText(text, rect, ui::DT_CALCRECT | ui::DT_WORDBREAK | ui::DT_NOPREFIX),
                        MinLineHeight, MaxLineHeight);
}

void TfrmOrdersReleaseEvent::DrawLine(int Index, ui::TRect Rect) {
    ui::TCanvas* canvas = cklstOrders->Canvas();
    DrawRowRule(canvas, Rect);
    if (Index < 0 || Index >= cklstOrders->Count()) return;
    canvas->DrawText(FilteredString(cklstOrders->Items()->Strings(Index), 8), Rect, ui::DT_WORDBREAK | ui::DT_NOPREFIX);
}

bool ExecuteReleaseEventOrders(const TOrderRefs& AnOrderList) {
    // checked or not, sent or not, every order given goes back unlocked; by ID, as rebuilding
    // the tab's sheets frees the orders it listed
    std::vector<std::string> ids;
    for (TOrder* order : AnOrderList)
        if (order) ids.push_back(order->ID);
    const auto unlockAll = [&ids] {
        for (const std::string& id : ids) UnlockOrder(id);
    };
    // Declared after ids, which the lambda holds by reference, so the guard runs while the list of
    // IDs still exists.
    rtl::TScopeExit unlock(unlockAll);
    if (AnOrderList.empty()) return false;
    // Lives outside the try block so that the handler can return it: an exception before or during
    // the send gives false, one in a later step gives true.
    bool sent = false;
    try {
        auto dialog = rtl::CreateUnique<TfrmOrdersReleaseEvent>(nullptr);
        TfrmOrdersReleaseEvent* form = dialog.get();
        form->FCurrTS = Piece(GetCurrentSpec(), '^', 1);
        const std::string heading = TfrmOrdersReleaseEvent::Heading(form->FCurrTS);
        form->lblRelease->SetCaption(heading);
        form->cklstOrders->SetCaption(heading);
        for (TOrder* order : AnOrderList) {
            // AddObject returns the new line's index, which is then checked, so every order starts
            // out selected.
            const int line = form->cklstOrders->Items()->AddObject(order->Text, order);
            form->cklstOrders->SetChecked(line, true);
        }
        form->ShowModal();
        if (!form->OKPressed) return false;

        rtl::TStringList releaseList;
        for (int i = 0; i < form->cklstOrders->Count(); ++i)
            if (form->cklstOrders->Checked(i))
                if (TOrder* order = OrderOfLine(form->cklstOrders, i)) releaseList.Add(order->ID);
        StatusText("Releasing Orders to Service...");
        // Clears the status line also when one of the following steps throws.
        rtl::TScopeExit clearStatus([] { StatusText(""); });
        SendReleaseOrders(&releaseList);
        sent = true;

        ReportSendReply(releaseList, AnOrderList, false, "release");
        rtl::TStringList changed;
        CheckForChangeFromLCtoWCOnRelease(&changed, Encounter ? Encounter->Location() : 0, &releaseList);
        if (changed.Count() > 0) ReportBox(&changed, "Changed Orders", true);
        // Printing works on a copy, so dropping the unreleased orders from it leaves releaseList
        // as it was.
        rtl::TStringList printList;
        printList.Assign(&releaseList);
        DropUnreleased(printList);
        if (printList.Count() > 0) PrintOrdersOnSignRelease(&printList, 'E', 0, "");

        std::string lastEvent;
        for (TOrder* order : AnOrderList) {
            // Skips repeats only when they follow each other: event pointers 12, 12, 15 give two
            // calls of CompleteEvt, while 12, 15, 12 give three. The loop covers all the given
            // orders, the unchecked ones too.
            if (order->EventPtr == lastEvent) continue;
            lastEvent = order->EventPtr;
            // an order with no patient event has none to end
            if (lastEvent.empty() || lastEvent == "0") continue;
            if (CompleteEvt(lastEvent, order->EventName, false)) form->FComplete = true;
        }
        StatusText("");
        // Unlocks now, ahead of the sheet rebuild, then disarms the guard so that the same orders
        // are not unlocked a second time on return.
        unlockAll();
        unlock.Release();
        // The sheets are rebuilt only if an event was ended and the orders form exists.
        if (form->FComplete && frmOrders) {
            frmOrders->InitOrderSheetsForEvtDelay();
            frmOrders->ClickLstSheet();
        }
        return true;
    } catch (const std::exception& E) {
        // the call layer has shown a server error already; anything else is shown here
        if (!dynamic_cast<const rtl::EAbort*>(&E) && ui::Application) ui::Application->ShowException(E);
        return sent;
    }
}

}  // namespace zelt
