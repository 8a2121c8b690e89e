// Server calls of orders.
#include "orders/rOrders.h"

#include "broker/MFunStr.h"
#include "broker/QBNet.h"
#include "foundation/QZUtils.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/SysUtils.h"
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

// ---- Order checks, printing of orders and the location orders belong to

namespace {

// The first character of the host's answer, asked once per run; empty until then.
std::string uOrderChecksOn;

constexpr size_t SavedPieceLength = 255;

std::string PatientDFN() { return Patient ? Patient->DFN() : std::string(); }
int EncounterLocation() { return Encounter ? Encounter->Location() : 0; }
int PrintLocationOr(int ALocation) { return ALocation > 0 ? ALocation : EncounterLocation(); }

// A device of the print-parameter line ("IEN;name") as the print dialog lists it ("IEN^name").
std::string DeviceOfPiece(const std::string& Value) {
    if (Value.empty()) return "";
    size_t semicolon = Value.find(';');
    if (semicolon == std::string::npos) return Value + "^";
    return Value.substr(0, semicolon) + "^" + Value.substr(semicolon + 1);
}

char PromptOfPiece(const std::string& Value) { return Value.empty() ? '\0' : Value[0]; }

}  // namespace

bool OrderChecksEnabled() {
    if (uOrderChecksOn.empty()) uOrderChecksOn = sCallV("QBWDXC ON", {}).substr(0, 1);
    return uOrderChecksOn == "E";
}

void ResetOrderChecksEnabled() { uOrderChecksOn.clear(); }

std::string OrderChecksOnDisplay(const std::string& FillerID) {
    CallV("QBWDXC DISPLAY", {PatientDFN(), FillerID});
    const rtl::TStringList& lines = RPCBrokerV->Results();
    std::string text;
    for (int i = 0; i < lines.Count(); ++i) text += lines[i] + "\r\n";
    return text;
}

void OrderChecksOnAccept(rtl::TStrings* ListOfChecks, const std::string& FillerID, const std::string& StartDtTm,
                         const rtl::TStrings* OIList, const std::string& DupORIFN, const std::string& Renewal) {
    if (!OIList || OIList->Count() == 0)
        tCallV(ListOfChecks, "QBWDXC ACCEPT", {PatientDFN(), FillerID, StartDtTm, EncounterLocation()});
    else
        tCallV(ListOfChecks, "QBWDXC ACCEPT",
               {PatientDFN(), FillerID, StartDtTm, EncounterLocation(), OIList, DupORIFN, Renewal});
}

void OrderChecksForSession(rtl::TStrings* ListOfChecks, const rtl::TStrings* OrderList) {
    tCallV(ListOfChecks, "QBWDXC SESSION", {PatientDFN(), OrderList});
}

void SaveOrderChecksForSession(const std::string& AReason, const rtl::TStrings* ListOfChecks) {
    SetParams("QBWDXC SAVECHK", {PatientDFN(), AReason});
    TParamRecord& checks = RPCBrokerV->Param()[2];
    checks.SetPType(TParamType::list);
    const int count = ListOfChecks ? ListOfChecks->Count() : 0;
    checks.Mult().SetValue("\"QBCHECKS\"", std::to_string(count));
    for (int i = 0; i < count; ++i) {
        const std::string& line = (*ListOfChecks)[i];
        const std::string node = "\"QBCHECKS\"," + std::to_string(i);
        if (line.size() <= SavedPieceLength) {
            checks.Mult().SetValue(node, line);
            continue;
        }
        for (size_t start = 0, j = 0; start < line.size(); start += SavedPieceLength, ++j)
            checks.Mult().SetValue(node + "," + std::to_string(j), line.substr(start, SavedPieceLength));
    }
    CallBroker();
}

bool DeleteCheckedOrder(const std::string& OrderID) { return sCallV("QBWDXC DELORD", {OrderID}) == "1"; }

std::string DataForOrderCheck(const std::string& OrderID) { return sCallV("QBWDXR01 OXDATA", {OrderID}); }

bool IsMonograph() { return sCallV("QBCHECK ISMONO", {}).substr(0, 1) == "1"; }

void GetMonographList(rtl::TStrings* ListOfMonographs) { tCallV(ListOfMonographs, "QBCHECK GETMONOL", {}); }

void GetMonograph(rtl::TStrings* Monograph, int X) { tCallV(Monograph, "QBCHECK GETMONO", {X}); }

void DeleteMonograph() { CallV("QBCHECK DELMONO", {}); }

void GetXtraTxt(rtl::TStrings* OCText, const std::string& x, const std::string& y) {
    tCallV(OCText, "QBCHECK GETXTRA", {x, y});
}

int CommonLocationForOrders(const rtl::TStrings* OrderList) {
    return rtl::StrToIntDef(sCallV("QBWD1 COMLOC", {OrderList}), 0);
}

void OrderPrintDeviceInfo(rtl::TStrings* OrderList, TPrintParams& Dest, char Nature, int ALocation) {
    const int location = PrintLocationOr(ALocation);
    if (Nature != '\0')
        CallV("QBWD2 DEVINFO", {location, Nature, OrderList});
    else
        CallV("QBWD2 MANUAL", {location, OrderList});
    Dest = TPrintParams{};
    const rtl::TStringList& reply = RPCBrokerV->Results();
    const std::string params = reply.Count() > 0 ? reply[0] : std::string();
    Dest.PromptForChartCopy = PromptOfPiece(Piece(params, '^', 1));
    Dest.PromptForLabels = PromptOfPiece(Piece(params, '^', 2));
    Dest.PromptForRequisitions = PromptOfPiece(Piece(params, '^', 3));
    Dest.PromptForWorkCopy = PromptOfPiece(Piece(params, '^', 4));
    Dest.ChartCopyDevice = DeviceOfPiece(Piece(params, '^', 5));
    Dest.LabelDevice = DeviceOfPiece(Piece(params, '^', 6));
    Dest.RequisitionDevice = DeviceOfPiece(Piece(params, '^', 7));
    Dest.WorkCopyDevice = DeviceOfPiece(Piece(params, '^', 8));
    auto prompts = [](char c) { return c == '1' || c == '2'; };
    Dest.AnyPrompts = prompts(Dest.PromptForChartCopy) || prompts(Dest.PromptForLabels) ||
                      prompts(Dest.PromptForRequisitions) || prompts(Dest.PromptForWorkCopy);
    if (Nature != '\0' && OrderList) {
        OrderList->Clear();
        for (int i = 1; i < reply.Count(); ++i) OrderList->Add(reply[i]);
    }
}

void PrintOrdersOnReview(const rtl::TStrings* OrderList, const std::string& DeviceInfo, int PrintLoc) {
    CallV("QBWD1 RVPRINT", {PrintLocationOr(PrintLoc), DeviceInfo, OrderList});
}

void PrintServiceCopies(const rtl::TStrings* OrderList, int PrintLoc) {
    CallV("QBWD1 SVONLY", {PrintLocationOr(PrintLoc), OrderList});
}

void ExecutePrintOrders(const rtl::TStrings* SelectedList, const std::string& DeviceInfo) {
    CallV("QBWD1 PRINTGUI", {EncounterLocation(), DeviceInfo, SelectedList});
}

}  // namespace zelt
