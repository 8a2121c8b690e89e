/*
 * Shows which of the caller's controlled-substance orders are still unsigned. CSRemaining loads
 * the unsigned orders afresh, keeps those found in either caller list through Listed and IDOf, and
 * sorts them into the user's own and others'. The form only displays the finished rows.
 */
#include "orders/fCSRemaining.h"

#include <string>
#include <vector>

#include "broker/MFunStr.h"
#include "orders/rOrders.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/StdCtrls.h"
#include "session/uCore.h"

namespace zelt {

namespace {

// Rows may carry either class, so the type is tested at run time; any other object gives an empty
// ID.
std::string IDOf(rtl::TObject* Object) {
    if (auto* item = dynamic_cast<TChangeItem*>(Object)) return item->ID;
    if (auto* order = dynamic_cast<TOrder*>(Object)) return order->ID;
    return "";
}

// A missing list counts as empty, and rows without an object are passed over.
bool Listed(const rtl::TStrings* List, const std::string& ID) {
    if (!List) return false;
    for (int i = 0; i < List->Count(); ++i)
        if (rtl::TObject* object = List->Objects(i); object && IDOf(object) == ID) return true;
    return false;
}

}  // namespace

TfrmCSRemaining::TfrmCSRemaining(rtl::TComponent* AOwner) : ui::TForm(AOwner) {
    SetName("frmCSRemaining");
    SetCaption("Unprocessed Controlled Substance Orders");
    SetPosition(ui::poMainFormCenter);
    SetClientSize(520, 300);
    lblCSRemaining = ui::Place<ui::TStaticText>(this, this, "lblCSRemaining", 8, 8, 504, 16);
    lblCSRemaining->SetCaption("These controlled substance order(s) will not be processed:");
    lstCSRemaining = ui::Place<ui::TListBox>(this, this, "lstCSRemaining", 8, 28, 504, 230);
    lstCSRemaining->SetAnchors(ui::akLeft | ui::akTop | ui::akRight | ui::akBottom);
    cmdOK = ui::Place<ui::TButton>(this, this, "cmdOK", 437, 266, 75, 25);
    cmdOK->SetCaption("OK");
    cmdOK->SetDefault(true);
    cmdOK->SetCancel(true);
    cmdOK->SetModalResult(ui::mrOk);
    cmdOK->SetAnchors(ui::akRight | ui::akBottom);
}

void CSRemaining(const rtl::TStrings* Orders, const rtl::TStrings* CSOrders) {
    auto form = rtl::CreateUnique<TfrmCSRemaining>(nullptr);
    rtl::TStringList unsigned_;
    LoadUnsignedOrders(&unsigned_, nullptr);
    const std::int64_t me = User ? User->RUR() : 0;
    // Other users' orders are held back here so they can follow all of the user's own, whatever
    // order the host returns.
    std::vector<std::string> others;
    bool ownHeader = false;
    for (int i = 0; i < unsigned_.Count(); ++i) {
        const std::string line = unsigned_[i];
        const std::string id = MFunStr::Piece(line, "^", 1);
        if (!Listed(Orders, id) && !Listed(CSOrders, id)) continue;
        // Only lines with 1 in piece 6 are shown, even when the caller listed the order.
        if (MFunStr::Piece(line, "^", 6) != "1") continue;
        std::string text = TextForOrder(id);
        // Line breaks become blanks because each order takes a single list row.
        text = rtl::StringReplace(text, "\r\n", " ", rtl::rfReplaceAll);
        text = "    " + text;
        if (rtl::StrToInt64Def(MFunStr::Piece(line, "^", 2), 0) == me) {
            // The heading goes in with the first own order, so it never stands over an empty
            // group.
            if (!ownHeader) form->lstCSRemaining->Items()->Add("My Unsigned Controlled Substance Orders");
            ownHeader = true;
            form->lstCSRemaining->Items()->Add(text);
        } else {
            others.push_back(text);
        }
    }
    if (!others.empty()) {
        form->lstCSRemaining->Items()->Add("");
        form->lstCSRemaining->Items()->Add("Other User's Unsigned Controlled Substance Orders");
        for (const std::string& text : others) form->lstCSRemaining->Items()->Add(text);
    }
    // With no rows left the window is never shown, and the form is freed on return.
    if (form->lstCSRemaining->Count() > 0) form->ShowModal();
}

}  // namespace zelt
