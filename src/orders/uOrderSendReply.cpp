/*
 * Turns the host's reply to a send into error boxes and announcements, and fills the texts above
 * the signing lists. A reply line holds the order ID in piece 1, letters in piece 2 and, with an
 * E, the error in piece 4. ReportSendReply has to see the reply before DropUnreleased, which
 * deletes the E lines from the list itself.
 */
#include "orders/uOrderSendReply.h"

#include "broker/MFunStr.h"
#include "broker/QBNet.h"
#include "chart/uNotifyApps.h"
#include "foundation/QBFn.h"
#include "platform/ui/Dialogs.h"
#include "session/uCore.h"

namespace zelt {

// The DEA lines run on as one paragraph, while the signer's lines keep their breaks. Without a
// patient or user the second call still goes out, with an empty DFN or 0.
void LoadSignerTexts(ui::TLabel* DEAText, ui::TLabel* ProvInfo) {
    rtl::TStringList lines;
    tCallV(&lines, "QBDEA DEATEXT", {});
    std::string text;
    for (int i = 0; i < lines.Count(); ++i) text += " " + lines[i];
    DEAText->SetCaption(text);
    tCallV(&lines, "QBDEA SIGINFO", {Patient ? Patient->DFN() : std::string(), User ? User->RUR() : 0});
    std::string info;
    for (int i = 0; i < lines.Count(); ++i) info += (i ? "\r\n" : "") + lines[i];
    ProvInfo->SetCaption(info);
}

std::string SendErrorText(const std::string& Error, const std::string& OrderText, const std::string& Doing) {
    const std::string head = "The error, " + Error + ", occurred while trying to " + Doing + ":\r\n\r\n" + OrderText;
    if (Error == "Invalid Pharmacy order number")
        return head + "\r\n\r\nThe changes to this order have not been saved.  You must contact Pharmacy to complete "
                      "any action on this order.";
    // the host words it in more than one way: the phrase anywhere in the error gets the advice
    if (Error.find("Invalid Procedure, Inactive, no Imaging Type or no Procedure Type") != std::string::npos)
        return head + "\r\n\r\nThe order has not been saved.  You must contact the Imaging Department for help "
                      "completing this order.";
    return head;
}

void ReportSendReply(const rtl::TStrings& Reply, const TOrderRefs& Orders, bool Announce, const std::string& Doing) {
    for (int i = 0; i < Reply.Count(); ++i) {
        const std::string line = Reply[i];
        const std::string id = MFunStr::Piece(line, "^", 1), letters = MFunStr::Piece(line, "^", 2);
        if (letters.find('E') != std::string::npos) {
            // The ID stands in for the text when no order matches; null entries are passed over.
            std::string text = id;
            for (TOrder* order : Orders)
                if (order && order->ID == id) text = order->Text;
            InfoBox(SendErrorText(MFunStr::Piece(line, "^", 4), text, Doing), "Error Saving Order", ui::MB_OK);
        }
        // Tested apart from E, so a line with both letters gets its box and its announcement.
        if (Announce && letters.find('R') != std::string::npos) NotifyOtherApps("ORD", "RL^" + id);
    }
}

void DropUnreleased(rtl::TStrings& Reply) {
    for (int i = Reply.Count() - 1; i >= 0; --i)
        if (MFunStr::Piece(Reply[i], "^", 2).find('E') != std::string::npos ||
            GetOrderStatus(MFunStr::Piece(Reply[i], "^", 1)) == 10)
            Reply.Delete(i);
}

void UnlockOrders(const TOrderRefs& Orders) {
    for (TOrder* order : Orders)
        if (order) UnlockOrder(order->ID);
}

}  // namespace zelt
