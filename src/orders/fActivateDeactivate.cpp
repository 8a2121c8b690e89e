/*
 * Asks the user what to do with each selected order that the reply of PendingRenewalsOf names, and
 * passes the answer on to the caller's selection. Both overloads of fActivateDeactive first
 * collect the IDs, make one call for the whole batch, and then show one modal dialog per matching
 * order. The overload for orders only records the choice on the order or drops it from the
 * selection, while the one for the list box discontinues the original at once on "D".
 */
#include "orders/fActivateDeactivate.h"

#include "broker/MFunStr.h"
#include "foundation/QBFn.h"
#include "meds/rMeds.h"
#include "orders/rOrderActions.h"
#include "platform/rtl/Component.h"
#include "platform/ui/StdCtrls.h"

namespace zelt {

TfrmActivateDeactive* frmActivateDeactive = nullptr;

TfrmActivateDeactive::TfrmActivateDeactive(rtl::TComponent* AOwner) : TfrmAutoSz(AOwner) {
    SetName("frmActivateDeactive");
    SetCaption("Renew Order");
    SetPosition(ui::poScreenCenter);
    SetBorderIcons(0);
    SetClientSize(520, 260);
    Memo1 = ui::Place<ui::TMemo>(this, this, "Memo1", 8, 8, 504, 210);
    Memo1->SetReadOnly(true);
    Memo1->SetBorderStyle(ui::bsNone);
    Memo1->SetScrollBars(ui::ssVertical);
    TDeactive = ui::Place<ui::TButton>(this, this, "TDeactive", 8, 228, 110, 25);
    TDeactive->SetCaption("DC BOTH");
    TActivate = ui::Place<ui::TButton>(this, this, "TActivate", 126, 228, 130, 25);
    TActivate->SetCaption("DC Pending Order");
    TCancel = ui::Place<ui::TButton>(this, this, "TCancel", 352, 228, 160, 25);
    TCancel->SetCaption("Cancel-No Action Taken");
    // All three flags are cleared before one is set, so exactly one holds when the modal result
    // closes the form and Answer reads it.
    auto answer = [this](bool* Flag) {
        Act = Deact = CancelProcess = false;
        *Flag = true;
        SetModalResult(ui::mrOk);
    };
    TDeactive->OnClick = [this, answer](rtl::TObject*) { answer(&Deact); };
    TActivate->OnClick = [this, answer](rtl::TObject*) { answer(&Act); };
    TCancel->OnClick = [this, answer](rtl::TObject*) { answer(&CancelProcess); };
}

// With no button pressed all three flags are still false, so the result falls through to 'C' and
// nothing is discontinued.
char TfrmActivateDeactive::Answer() const {
    if (Deact) return 'D';
    if (Act) return 'A';
    return 'C';
}

char AskActivateDeactive(const std::string& OrderText) {
    auto form = rtl::CreateUnique<TfrmActivateDeactive>(nullptr);
    frmActivateDeactive = form.get();
    rtl::TStrings* lines = form->Memo1->Lines();
    lines->Add("This order is in a pending status.  If this pending order is discontinued, the original order will "
               "still be active.");
    lines->Add("");
    lines->Add(OrderText);
    lines->Add("");
    lines->Add("Click:");
    lines->Add("     \"DC BOTH\" to discontinue both orders ");
    lines->Add("     \"DC Pending Order\" to discontinue only the pending order and return the original order back to "
               "an active status ");
    lines->Add("     \"Cancel - No Action Taken\" to stop the discontinue process ");
    ResizeFormToFont(form.get());
    form->ShowModal();
    // The answer is read while the form still exists, since the form is destroyed when this
    // function returns.
    const char answer = form->Answer();
    frmActivateDeactive = nullptr;
    return answer;
}

namespace {

// The reply line naming the pending order; empty when it changes no active order.
std::string PendingLineOf(const rtl::TStrings& Reply, const std::string& ID) {
    for (int i = 0; i < Reply.Count(); ++i)
        if (MFunStr::Piece(Reply[i], "^", 1) == ID) return Reply[i];
    return "";
}

}  // namespace

void fActivateDeactive(TOrderRefs& Selected) {
    rtl::TStringList ids, reply;
    for (TOrder* order : Selected) ids.Add(order->ID);
    if (ids.Count() == 0) return;
    PendingRenewalsOf(&reply, &ids);
    // The loop has no step of its own because erase already returns the next element. With A, B, C
    // selected and B cancelled, erase returns C, and a further ++it would skip it.
    for (auto it = Selected.begin(); it != Selected.end();) {
        TOrder* order = *it;
        if (PendingLineOf(reply, order->ID).empty()) {
            ++it;
            continue;
        }
        switch (AskActivateDeactive(order->Text)) {
            case 'D': order->DCOriginalOrder = true; ++it; break;
            // False is written explicitly, so a true left from an earlier answer does not survive.
            case 'A': order->DCOriginalOrder = false; ++it; break;
            default: it = Selected.erase(it);
        }
    }
}

void fActivateDeactive(ui::TListBox* List) {
    rtl::TStringList ids, reply;
    // Selected lines without a TMedListRec behind them carry no order ID and are passed over, here
    // and in the loop below.
    for (int i = 0; i < List->Count(); ++i)
        if (List->Selected(i))
            if (auto* rec = dynamic_cast<TMedListRec*>(List->Items()->Objects(i))) ids.Add(rec->OrderID);
    if (ids.Count() == 0) return;
    PendingRenewalsOf(&reply, &ids);
    for (int i = 0; i < List->Count(); ++i) {
        if (!List->Selected(i)) continue;
        auto* rec = dynamic_cast<TMedListRec*>(List->Items()->Objects(i));
        if (!rec) continue;
        const std::string line = PendingLineOf(reply, rec->OrderID);
        if (line.empty()) continue;
        const char answer = AskActivateDeactive(List->Items()->Strings(i));
        // 'A' matches neither branch: the line stays selected and nothing is done to the original
        // order.
        if (answer == 'D') {
            // the original goes first, before the tab discontinues the pending order
            std::unique_ptr<TOrder> order = GetOrderByIFN(MFunStr::Piece(line, "^", 1));
            DCOriginalOfPending(order ? order->ID : MFunStr::Piece(line, "^", 1));
        } else if (answer == 'C') {
            // Deselecting keeps the line in the list, so the index loop stays valid.
            List->SetSelected(i, false);
        }
    }
}

}  // namespace zelt
