// Server calls of orders.
#include "orders/rOrders.h"

#include "broker/MFunStr.h"
#include "broker/QBNet.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "session/uCore.h"

namespace zelt {

namespace {

// The main window's status bar and the panel that shows an order's lock.
constexpr const char* MainStatusBarName = "stsArea";
constexpr int OrderLockPanel = 4;

}  // namespace

void LoadUnsignedOrders(rtl::TStrings* IDList, const rtl::TStrings* HaveList) {
    SetParams("QBWOR UNSIGN", {Patient ? Patient->DFN() : std::string()});
    TParamRecord& have = RPCBrokerV->Param()[1];
    have.SetPType(TParamType::list);
    have.Mult().SetValue("0", "");
    if (HaveList)
        for (int i = 0; i < HaveList->Count(); ++i)
            have.Mult().SetValue("\"" + (*HaveList)[i] + "\"", "");
    CallBroker();
    IDList->Clear();
    IDList->AddStrings(&RPCBrokerV->Results());
}

std::string TextForOrder(const std::string& ID) {
    CallV("QBWORR GETTXT", {ID});
    const rtl::TStringList& lines = RPCBrokerV->Results();
    std::string text;
    for (int i = 0; i < lines.Count(); ++i) {
        if (i > 0) text += "\r\n";
        text += lines[i];
    }
    return text;
}

void UnlockOrder(const std::string& OrderID) { CallV("QBWDX UNLOCK ORDER", {OrderID}); }

void UnlockOrderIfAble(const std::string& OrderID) {
    UnlockOrder(OrderID);
    ui::TCustomForm* mainForm = ui::Application ? ui::Application->MainForm() : nullptr;
    if (!mainForm) return;
    auto* statusBar = dynamic_cast<ui::TStatusBar*>(mainForm->FindComponent(MainStatusBarName));
    if (statusBar && statusBar->Panels()->Count() > OrderLockPanel)
        statusBar->Panels()->Items(OrderLockPanel)->SetText("");
}

// ---- Smart-card signing of controlled substances ----

bool GetPKISite() { return sCallV("QBWOR PKISITE", {}) == "1"; }

bool GetPKIUse() { return sCallV("QBWOR PKIUSE", {}) == "1"; }

std::string GetDrugSchedule(const std::string& anOrderID) { return sCallV("QBWOR1 GETDSCH", {anOrderID}); }

void StoreDigitalSig(const std::string& AID, const std::string& AHash, std::int64_t AProvider,
                     const std::string& ASig, const std::string& ACrlUrl, const std::string& DFN,
                     std::string& AError) {
    constexpr size_t LineLength = 240;
    rtl::TStringList sigLines;
    for (size_t start = 0; start < ASig.size(); start += LineLength) sigLines.Add(ASig.substr(start, LineLength));
    const std::string reply =
        sCallV("QBWOR1 SIG", {AID, AHash, static_cast<std::int64_t>(ASig.size()), "100", AProvider, &sigLines,
                              ACrlUrl, DFN});
    // no answer is no signature on file: the order must not go out as signed
    if (reply.empty() || MFunStr::Piece(reply, "^", 1) == "-1") {
        const std::string reason = reply.empty() ? "no answer from the host" : MFunStr::Piece(reply, "^", 2);
        ui::MessageDlg("Storage of Digital Signature FAILED: " + reason + "\r\n\r\n" +
                           "This error will prevent this order from being sent to the service for processing. "
                           "Please cancel the order and try again.\r\n\r\n" +
                           "If this problem persists, then there is a problem in the ZELT PKI interface, and it "
                           "needs to be reported through the proper channels.",
                       ui::mtCustom, ui::mbOK);
        AError = "1";
    }
}

// ---- end of smart-card signing ----

}  // namespace zelt
