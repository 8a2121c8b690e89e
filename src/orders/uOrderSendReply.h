// What the sign, release and signed-on-chart dialogs and the review share around sending: the
// texts above their lists, the per-order error boxes of the host's reply and the release
// announcements.
#pragma once

#include <string>

#include "orders/rOrders.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/StdCtrls.h"

namespace zelt {

// The host's DEA text and the signer's information, into the labels that show them.
void LoadSignerTexts(ui::TLabel* DEAText, ui::TLabel* ProvInfo);
// The text of an "Error Saving Order" box for the host's error about the order, met while trying
// to Doing ("save", or "release" for delayed orders released by hand).
std::string SendErrorText(const std::string& Error, const std::string& OrderText, const std::string& Doing = "save");
// Shows a box for each reply line with E in piece 2 (the order's text from Orders; Doing as in
// SendErrorText) and, with Announce, tells the other programs of each order released (R).
void ReportSendReply(const rtl::TStrings& Reply, const TOrderRefs& Orders, bool Announce,
                     const std::string& Doing = "save");
// Takes out of the host's reply the lines that print nothing: a failed order (E in piece 2) or
// one that still waits for its event (status 10).
void DropUnreleased(rtl::TStrings& Reply);
// Each order unlocked; the dialogs do it on every way out.
void UnlockOrders(const TOrderRefs& Orders);

}  // namespace zelt
