// Server calls of orders.
#include "orders/rOrders.h"

#include "broker/QBNet.h"
#include "platform/ui/ComCtrls.h"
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

}  // namespace zelt
