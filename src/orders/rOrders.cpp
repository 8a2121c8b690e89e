// Server calls of orders.
#include "orders/rOrders.h"
#include "orders/uOrders.h"

#include <algorithm>

#include "broker/MFunStr.h"
#include "broker/QBNet.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "foundation/uConst.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "session/rCore.h"
#include "session/uChangeOwners.h"
#include "session/uCore.h"

namespace zelt {

namespace {

// The main window's status bar and the panel that shows an order's lock.
constexpr const char* MainStatusBarName = "stsArea";
// The panel index counts from zero, so the bar needs at least five panels before this one may be
// touched.
constexpr int OrderLockPanel = 4;

}  // namespace

// Tells the host which orders the caller already has and puts the IDs it answers with into IDList.
// HaveList may be null.
void LoadUnsignedOrders(rtl::TStrings* IDList, const rtl::TStrings* HaveList) {
    SetParams("QBWOR UNSIGN", {Patient ? Patient->DFN() : std::string()});
    // SetParams fills only parameter 0, the patient; the list in parameter 1 is built by hand and
    // leaves with CallBroker.
    TParamRecord& have = RPCBrokerV->Param()[1];
    have.SetPType(TParamType::list);
    // The entry "0" makes sure the list has at least one entry when HaveList is null or empty.
    have.Mult().SetValue("0", "");
    if (HaveList)
        for (int i = 0; i < HaveList->Count(); ++i)
            have.Mult().SetValue("\"" + (*HaveList)[i] + "\"", "");
    CallBroker();
    // IDList is cleared only after the call, when HaveList has been read, so the same list may
    // serve as both.
    IDList->Clear();
    IDList->AddStrings(&RPCBrokerV->Results());
}

// Joins the host's lines with CR LF between them and none at the end; without a reply the text is
// empty.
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
    // The lock is given back first, so it is released even when there is no main window or status
    // bar to update.
    UnlockOrder(OrderID);
    ui::TCustomForm* mainForm = ui::Application ? ui::Application->MainForm() : nullptr;
    if (!mainForm) return;
    auto* statusBar = dynamic_cast<ui::TStatusBar*>(mainForm->FindComponent(MainStatusBarName));
    // the panel also shows the patient's ordering lock, which this does not give back
    if (statusBar && statusBar->Panels()->Count() > OrderLockPanel)
        statusBar->Panels()->Items(OrderLockPanel)->SetText(uPatientLocked ? "LOCK" : "");
}

// ---- Release events

std::string EventInfo1(const std::string& EventID) { return sCallV("QBEVNTX1 GTEVT1", {EventID}); }

// Fills the parent event from the host's description of a release event. EventID has to be a
// number, because StrToInt has no fallback.
void TParentEvent::Assign(const std::string& EventID) {
    const std::string info = EventInfo1(EventID);
    ParentIFN = rtl::StrToInt(EventID);
    ParentName = Piece(info, '^', 4);
    // Piece 4 is the preferred name, and piece 3 stands in when it is empty.
    if (ParentName.empty()) ParentName = Piece(info, '^', 3);
    const std::string type = Piece(info, '^', 1);
    // An empty type becomes '\0', since there is no first character to take.
    ParentType = type.empty() ? '\0' : type[0];
    ParentDlg = Piece(info, '^', 5);
}

// ---- Orders and views

void TOrder::Clear() {
    // ICD9Code, EventPtr and EventName are not reset. SetOrderFields clears the order and sets
    // none of these, so a shell made by OrderShell still knows its patient event once its fields
    // are read.
    ID.clear();
    DGroup = 0;
    OrderTime = 0;
    StartTime.clear();
    StopTime.clear();
    Status = 0;
    Signature = 0;
    VerNurse.clear();
    VerClerk.clear();
    ChartRev.clear();
    Provider = 0;
    ProviderName.clear();
    ProviderDEA.clear();
    ProviderQz.clear();
    DigSigReq.clear();
    XMLText.clear();
    Text.clear();
    DGroupSeq = 0;
    DGroupName.clear();
    Flagged = false;
    Retrieved = false;
    EditOf.clear();
    ActionOn.clear();
    OrderLocIEN.clear();
    OrderLocName.clear();
    ParentID.clear();
    LinkObject = nullptr;
    IsControlledSubstance = false;
    IsDetox = false;
}

void TOrder::Assign(const TOrder& Source) {
    // Members are copied one by one, so a new member of TOrder has to be added below, and in Clear
    // if it must not outlive a refill.
    if (&Source == this) return;
    ICD9Code = Source.ICD9Code;
    ID = Source.ID;
    DGroup = Source.DGroup;
    OrderTime = Source.OrderTime;
    StartTime = Source.StartTime;
    StopTime = Source.StopTime;
    Status = Source.Status;
    Signature = Source.Signature;
    VerNurse = Source.VerNurse;
    VerClerk = Source.VerClerk;
    ChartRev = Source.ChartRev;
    Provider = Source.Provider;
    ProviderName = Source.ProviderName;
    ProviderDEA = Source.ProviderDEA;
    ProviderQz = Source.ProviderQz;
    DigSigReq = Source.DigSigReq;
    XMLText = Source.XMLText;
    Text = Source.Text;
    DGroupSeq = Source.DGroupSeq;
    DGroupName = Source.DGroupName;
    Flagged = Source.Flagged;
    Retrieved = Source.Retrieved;
    EditOf = Source.EditOf;
    ActionOn = Source.ActionOn;
    EventPtr = Source.EventPtr;
    EventName = Source.EventName;
    OrderLocIEN = Source.OrderLocIEN;
    OrderLocName = Source.OrderLocName;
    ParentID = Source.ParentID;
    // Both orders refer to the same linked object afterwards; no second one is made.
    LinkObject = Source.LinkObject;
    EnteredInError = Source.EnteredInError;
    DCOriginalOrder = Source.DCOriginalOrder;
    IsOrderPendDC = Source.IsOrderPendDC;
    IsDelayOrder = Source.IsDelayOrder;
    IsControlledSubstance = Source.IsControlledSubstance;
    IsDetox = Source.IsDetox;
}

void TOrderView::Assign(const TOrderView& Source) {
    if (&Source == this) return;
    Changed = Source.Changed;
    DGroup = Source.DGroup;
    Filter = Source.Filter;
    InvChrono = Source.InvChrono;
    ByService = Source.ByService;
    TimeFrom = Source.TimeFrom;
    TimeThru = Source.TimeThru;
    CtxtTime = Source.CtxtTime;
    TextView = Source.TextView;
    ViewName = Source.ViewName;
    // The delay is copied by these five members; whatever else EventDelay holds keeps the target's
    // value.
    EventDelay.EventIFN = Source.EventDelay.EventIFN;
    EventDelay.EventName = Source.EventDelay.EventName;
    EventDelay.EventType = Source.EventDelay.EventType;
    EventDelay.Specialty = Source.EventDelay.Specialty;
    EventDelay.Effective = Source.EventDelay.Effective;
}

// Words for the status codes of an order. An unlisted code gives an empty text, as does the 97 of
// the "No orders found." entry.
std::string NameOfStatus(int Status) {
    switch (Status) {
        case 0: return "error";
        case 1: return "discontinued";
        case 2: return "complete";
        case 3: return "hold";
        case 4: return "flagged";
        case 5: return "pending";
        case 6: return "active";
        case 7: return "expired";
        case 8: return "scheduled";
        case 9: return "partial results";
        case 10: return "delayed";
        case 11: return "unreleased";
        case 12: return "dc/edit";
        case 13: return "cancelled";
        case 14: return "lapsed";
        case 15: return "renewed";
        case 98: return "new";
        case 99: return "no status";
        default: return "";
    }
}

namespace {

// "IEN=seq^top group^name" per display group, for the rest of the run.
std::unique_ptr<rtl::TStringList> uDGroupMap;
// 0 means not asked yet; DGroupAll fills it on first use and ResetDGroupMap sets it back.
int uDGroupAll = 0;

// Text that is no number counts as 0, so a missing piece of a reply does not raise an error.
int IntOf(const std::string& Text) { return rtl::StrToIntDef(Text, 0); }

std::int64_t Int64Of(const std::string& Text) { return rtl::StrToInt64Def(Text, 0); }

void LoadDGroupMap() {
    // A map that is present is never read again, even when the host's answer was empty;
    // ResetDGroupMap is the way to force a new read.
    if (uDGroupMap) return;
    auto map = std::make_unique<rtl::TStringList>();
    tCallV(map.get(), "QBWORDG MAPSEQ", {});
    // The shared pointer is set only after the call has returned, so a call that throws leaves no
    // half-filled map and the next lookup tries again.
    uDGroupMap = std::move(map);
}

// An entry "5=30^Pharmacy^Inpatient Meds" gives "30" for piece 1 of group 5 and "Pharmacy" for
// piece 2. A group that is not in the map gives an empty text and so the sequence 0.
std::string DGroupPiece(int IEN, int PieceNum) {
    LoadDGroupMap();
    return Piece(uDGroupMap->Values(std::to_string(IEN)), '^', PieceNum);
}

std::string PatientDFNOrEmpty() { return Patient ? Patient->DFN() : std::string(); }

// A shell of the abbreviated list: ID ^ display group ^ order time ^ patient event ^ event name.
std::unique_ptr<TOrder> OrderShell(const std::string& Line) {
    auto order = std::make_unique<TOrder>();
    order->ID = Piece(Line, '^', 1);
    order->DGroup = IntOf(Piece(Line, '^', 2));
    order->OrderTime = MakeWQDateTime(Piece(Line, '^', 3));
    order->EventPtr = Piece(Line, '^', 4);
    order->EventName = Piece(Line, '^', 5);
    // The sequence is looked up at once because SortOrders needs it before the order's text and
    // status have been fetched.
    order->DGroupSeq = SeqOfDGroup(order->DGroup);
    return order;
}

void TakeListHeader(const rtl::TStrings& Reply, TOrderView& AView) {
    // Without a reply the header is empty, and the text view becomes 0.
    const std::string header = Reply.Count() > 0 ? Reply[0] : std::string();
    AView.TextView = IntOf(Piece(header, '^', 2));
    AView.CtxtTime = MakeWQDateTime(Piece(header, '^', 3));
}

// No reply, an empty first piece and "0" all count as an empty list.
bool ListIsEmpty(const rtl::TStrings& Reply) {
    const std::string first = Reply.Count() > 0 ? Piece(Reply[0], '^', 1) : std::string();
    return first.empty() || first == "0";
}

void AddShells(const rtl::TStrings& Reply, TOrderList& Dest) {
    for (int i = 1; i < Reply.Count(); ++i) {
        const std::string& line = Reply[i];
        const std::string id = Piece(line, '^', 1);
        // A line with exactly two carets, such as "5^x^y", is no order and is passed over, as are
        // lines without an ID or with the ID "0".
        if (id.empty() || id == "0" || DelimCount(line, "^") == 2) continue;
        Dest.push_back(OrderShell(line));
    }
}

// One block of the reply, from its header at Index: the text lines and the XML that follow.
// Answers the index after the block.
int ReadBlock(const rtl::TStrings& Reply, int Index, std::string& Text, std::string& XML) {
    Text.clear();
    XML.clear();
    // For "~12;1^8", "tAspirin", "t81 mg", "|", "x<a>", "~13;1^8" read from index 0, Text is
    // "Aspirin", CR LF, "81 mg", XML is "<a>", and the answer is 5, the next header.
    int i = Index + 1;
    bool first = true;
    // A "~" or "|" in the first column ends the part being read.
    auto atBlockLevel = [&](int at) {
        const std::string& line = Reply[at];
        return !line.empty() && (line[0] == '~' || line[0] == '|');
    };
    for (; i < Reply.Count() && !atBlockLevel(i); ++i) {
        if (!first) Text += "\r\n";
        // The first character marks the kind of line and is dropped. An empty line has none, and
        // substr(1) on it would throw, so it starts at 0.
        Text += Reply[i].substr(Reply[i].empty() ? 0 : 1);
        first = false;
    }
    // Only a line that is exactly "|" opens the XML part. Its lines are joined without breaks,
    // unlike the text.
    if (i < Reply.Count() && Reply[i] == "|") {
        for (++i; i < Reply.Count() && !atBlockLevel(i); ++i) XML += Reply[i].substr(Reply[i].empty() ? 0 : 1);
    }
    return i;
}

// Reads the blocks of a reply into one order. Each block refills it completely, so the last one
// counts when there are several, and a reply without a "~" line leaves the order unchanged.
void ReadBlocksInto(const rtl::TStrings& Reply, TOrder& AnOrder) {
    int i = 0;
    std::string text, xml;
    while (i < Reply.Count()) {
        if (Reply[i].empty() || Reply[i][0] != '~') {
            ++i;
            continue;
        }
        const std::string header = Reply[i];
        // ReadBlock answers an index beyond the header, so the loop moves on even when a block has
        // no text.
        i = ReadBlock(Reply, i, text, xml);
        SetOrderFields(AnOrder, header, text, xml);
    }
}

}  // namespace

int SeqOfDGroup(int IEN) { return IntOf(DGroupPiece(IEN, 1)); }
std::string TopNameOfDGroup(int IEN) { return DGroupPiece(IEN, 2); }
std::string NameOfDGroup(int IEN) { return DGroupPiece(IEN, 3); }

void ResetDGroupMap() {
    // Both stored answers are dropped together, so the next lookup of a group and of the "ALL"
    // group goes to the host again.
    uDGroupMap.reset();
    uDGroupAll = 0;
}

int DGroupAll() {
    // An unreadable answer is stored as 1, so it is not asked for again; an answer of 0 would be,
    // since 0 stands for not asked.
    if (uDGroupAll == 0) uDGroupAll = rtl::StrToIntDef(sCallV("QBWORDG IEN", {"ALL"}), 1);
    return uDGroupAll;
}

int DGroupIEN(const std::string& AName) { return IntOf(sCallV("QBWORDG IEN", {AName})); }

void ListDGroupAll(rtl::TStrings* Dest) { tCallV(Dest, "QBWORDG ALLTREE", {}); }

void ListOrderFiltersAll(rtl::TStrings* Dest) { tCallV(Dest, "QBWORDG REVSTS", {}); }

void ClearOrders(TOrderList& AList) { AList.clear(); }

// Fills Dest with shells for the view's filter, group and dates, and takes the text view and
// context time back into AView. RetrieveUnreadFrom fetches the remaining fields later.
void LoadOrdersAbbr(TOrderList& Dest, TOrderView& AView, const std::string& APtEvtID) {
    ClearOrders(Dest);
    LoadDGroupMap();
    // Filter and specialty travel as one parameter: filter 2 with no specialty is "2^0".
    const std::string filter = std::to_string(AView.Filter) + "^" + std::to_string(AView.EventDelay.Specialty);
    const bool alertFlag = Notifications && Notifications->Active() && AView.Filter == FLTR_ALERT;
    rtl::TStringList reply;
    tCallV(&reply, "QBWORR AGET",
           {PatientDFNOrEmpty(), filter, AView.DGroup, AView.TimeFrom, AView.TimeThru, APtEvtID, alertFlag});
    // When nothing is about to expire, the list is asked for again with the orders that expired
    // lately, from ExpiredOrdersStartDT until now. AView.Filter stays as it is, so the next load
    // first looks for expiring orders again.
    if (ListIsEmpty(reply) && AView.Filter == FLTR_EXPIRING) {
        tCallV(&reply, "QBWORR AGET",
               {PatientDFNOrEmpty(), "27^0", AView.DGroup, ExpiredOrdersStartDT(), WQNow(), APtEvtID});
        // What follows the first dash is kept: "Expiring Orders - All Services" ends in "- All
        // Services" under the new title. A second run finds the same piece 2, so the name does not
        // grow.
        AView.ViewName =
            "Recently Expired Orders (No Expiring Orders Found) -" + Piece(AView.ViewName, '-', 2);
    }
    TakeListHeader(reply, AView);
    AddShells(reply, Dest);
}

// Loads the orders an alert is about. The host picks them by AlertID alone, so the filter, group
// and dates of AView are not sent; its text view and context time still come from the reply's
// header.
void LoadOrdersAbbr(TOrderList& Dest, TOrderView& AView, const std::string&, const std::string& AlertID) {
    ClearOrders(Dest);
    LoadDGroupMap();
    rtl::TStringList reply;
    tCallV(&reply, "QBB FOLLOW-UP ARRAY", {AlertID});
    TakeListHeader(reply, AView);
    AddShells(reply, Dest);
}

// Splits the orders of a patient event into released ones, DestRL, and discontinued ones, DestDC.
// Neither list is cleared, so the caller has to pass them empty to get only this reply.
void LoadOrdersAbbr(TOrderList& DestDC, TOrderList& DestRL, TOrderView& AView, const std::string& APtEvtID) {
    LoadDGroupMap();
    const std::string filter = std::to_string(AView.Filter) + "^" + std::to_string(AView.EventDelay.Specialty);
    rtl::TStringList reply;
    tCallV(&reply, "QBWORR RGET",
           {PatientDFNOrEmpty(), filter, AView.DGroup, AView.TimeFrom, AView.TimeThru, APtEvtID});
    if (reply.Count() > 0 && reply[0] == "0") {
        // An order that exists only for display stands in for the empty list. Retrieved is set so
        // that RetrieveUnreadFrom does not ask the host for the fields of the ID "0".
        auto none = std::make_unique<TOrder>();
        none->ID = "0";
        none->OrderTime = WQNow();
        none->Status = 97;
        none->Text = "No orders found.";
        none->Retrieved = true;
        DestDC.push_back(std::move(none));
        return;
    }
    TakeListHeader(reply, AView);
    bool released = true;
    for (int i = 1; i < reply.Count(); ++i) {
        // Orders before the marker line are released and those after it discontinued: with A, "DC
        // START", B, the order A goes to DestRL and B to DestDC.
        if (rtl::SameText(reply[i], "DC START")) {
            released = false;
            continue;
        }
        (released ? DestRL : DestDC).push_back(OrderShell(reply[i]));
    }
}

void RetrieveUnreadFrom(const TOrderList& List, const TOrder* AnOrder, int ATextView, double ACtxtTime) {
    constexpr size_t Batch = 101;  // orders whose fields one call brings
    // When AnOrder is not in the list the search ends at its end, the batch stays empty and no
    // call is made.
    auto at = std::find_if(List.begin(), List.end(), [AnOrder](const std::unique_ptr<TOrder>& o) { return o.get() == AnOrder; });
    // The batch only borrows pointers from List, so the list must keep its orders until the fields
    // are read.
    TOrderRefs batch;
    // Orders already read are passed over without counting, so the batch can reach further down
    // the list than 101 entries.
    for (; at != List.end() && batch.size() < Batch; ++at)
        if (!(*at)->Retrieved) batch.push_back(at->get());
    if (!batch.empty()) RetrieveOrderFields(batch, ATextView, ACtxtTime);
}

// Fetches the fields of several orders in one call and fills each in place. An order the host
// sends no matching block for stays as it was, with Retrieved unchanged, and can be asked for
// again.
void RetrieveOrderFields(const TOrderRefs& OrderList, int ATextView, double ACtxtTime) {
    rtl::TStringList ids;
    for (const TOrder* order : OrderList) ids.Add(order->ID);
    rtl::TStringList reply;
    tCallV(&reply, "QBWORR GET4LST", {ATextView, ACtxtTime, &ids});
    // the n-th line read at block level stands for the n-th order asked for
    int position = -1;
    int i = 0;
    std::string text, xml;
    while (i < reply.Count()) {
        ++position;
        // Lines beyond the number of orders asked for have no order to go to and are skipped.
        if (position >= static_cast<int>(OrderList.size())) {
            ++i;
            continue;
        }
        const std::string& line = reply[i];
        TOrder* order = OrderList[static_cast<size_t>(position)];
        // The ID is compared as well as the position, so one order's fields cannot end up in
        // another.
        if (line.empty() || line[0] != '~' || Piece(line, '^', 1) != "~" + order->ID) {
            ++i;
            continue;
        }
        const std::string header = line;
        i = ReadBlock(reply, i, text, xml);
        SetOrderFields(*order, header, text, xml);
    }
}

// The result is never null and belongs to the caller. When the host sends no block it is an order
// whose fields were never read, so callers should look at its ID before they use it.
std::unique_ptr<TOrder> GetOrderByIFN(const std::string& ID) {
    auto order = std::make_unique<TOrder>();
    rtl::TStringList reply;
    tCallV(&reply, "QBWORR GETBYIFN", {ID});
    ReadBlocksInto(reply, *order);
    return order;
}

// Fills an order from its header x, text y and XML z. None of these may be a member of AnOrder
// itself, because the order is cleared before they are read.
void SetOrderFields(TOrder& AnOrder, const std::string& x, const std::string& y, const std::string& z) {
    AnOrder.Clear();
    // The "~" is cut off: "~4521;1^8" gives the ID "4521;1" and the group 8. Piece 1 must not be
    // empty, as substr would throw; both callers pass only headers that start with "~".
    AnOrder.ID = Piece(x, '^', 1).substr(1);
    AnOrder.DGroup = IntOf(Piece(x, '^', 2));
    AnOrder.OrderTime = MakeWQDateTime(Piece(x, '^', 3));
    AnOrder.StartTime = Piece(x, '^', 4);
    AnOrder.StopTime = Piece(x, '^', 5);
    AnOrder.Status = IntOf(Piece(x, '^', 6));
    AnOrder.Signature = IntOf(Piece(x, '^', 7));
    AnOrder.VerNurse = Piece(x, '^', 8);
    AnOrder.VerClerk = Piece(x, '^', 9);
    AnOrder.Provider = Int64Of(Piece(x, '^', 10));
    AnOrder.ProviderName = Piece(x, '^', 11);
    AnOrder.Flagged = Piece(x, '^', 13) == "1";
    AnOrder.ChartRev = Piece(x, '^', 15);
    AnOrder.ProviderDEA = Piece(x, '^', 16);
    AnOrder.ProviderQz = Piece(x, '^', 17);
    AnOrder.DigSigReq = Piece(x, '^', 18);
    // Name and number of the location share one piece: "Ward 3:44" gives the name "Ward 3" and the
    // IEN "44".
    const std::string location = Piece(x, '^', 19);
    AnOrder.OrderLocName = Piece(location, ':', 1);
    AnOrder.OrderLocIEN = Piece(location, ':', 2);
    if (AnOrder.OrderLocName == "0;YW(") AnOrder.OrderLocName = "Unknown";
    AnOrder.Retrieved = true;
    AnOrder.Text = y;
    AnOrder.XMLText = z;
    AnOrder.DGroupSeq = SeqOfDGroup(AnOrder.DGroup);
    AnOrder.DGroupName = TopNameOfDGroup(AnOrder.DGroup);
    // This flag comes from the order's text and not from the header; the search is case-sensitive.
    AnOrder.EnteredInError = AnOrder.Text.find("Entered in error") != std::string::npos ? 1 : 0;
    AnOrder.DCOriginalOrder = Piece(x, '^', 20) == "1";
    AnOrder.IsOrderPendDC = Piece(x, '^', 21) == "1";
    AnOrder.IsDelayOrder = Piece(x, '^', 22) == "1";
    AnOrder.IsControlledSubstance = Piece(x, '^', 23) == "1";
    AnOrder.IsDetox = Piece(x, '^', 24) == "1";
}

// Reads whatever the last host call left in the broker, so it has to follow directly on the call
// whose reply holds the order.
void SetOrderFromResults(TOrder& AnOrder) { ReadBlocksInto(RPCBrokerV->Results(), AnOrder); }

void LoadOrderViewDefault(TOrderView& AView) {
    const std::string line = sCallV("QBWOR VWGET", {});
    // the times convert strictly: a malformed saved view fails the load
    auto time = [](const std::string& Text) { return Text.empty() ? 0.0 : rtl::StrToFloat(Text); };
    // A line ";;2;1;;R;1;My Orders" gives open dates, filter 2, group 1, newest first, grouped by
    // service and the name "My Orders". Piece 5 is not read.
    AView.TimeFrom = time(Piece(line, ';', 1));
    AView.TimeThru = time(Piece(line, ';', 2));
    AView.Filter = IntOf(Piece(line, ';', 3));
    AView.DGroup = IntOf(Piece(line, ';', 4));
    AView.InvChrono = Piece(line, ';', 6) == "R";
    AView.ByService = Piece(line, ';', 7) == "1";
    AView.ViewName = Piece(line, ';', 8);
    AView.Changed = false;
    AView.CtxtTime = 0;
    AView.TextView = 0;
    // The delay is set back to the plain current view, but EventIFN and EventName are not touched.
    AView.EventDelay.EventType = 'C';
    AView.EventDelay.Specialty = 0;
    AView.EventDelay.Effective = 0;
}

void SaveOrderViewDefault(const TOrderView& AView) {
    // The pieces keep the places LoadOrderViewDefault reads them from, which is why piece 5 is
    // sent empty: filter 2, group 1, newest first and not by service ends in ";2;1;;R;0". The
    // view's name is not sent.
    const std::string text = MakeRelativeDateTime(AView.TimeFrom) + ";" + MakeRelativeDateTime(AView.TimeThru) +
                             ";" + std::to_string(AView.Filter) + ";" + std::to_string(AView.DGroup) + ";;" +
                             (AView.InvChrono ? "R;" : "F;") + (AView.ByService ? "1" : "0");
    CallV("QBWOR VWSET", {text});
}

// The start of the period that LoadOrdersAbbr uses when it falls back to recently expired orders.
double ExpiredOrdersStartDT() { return MakeWQDateTime(sCallV("QBWOR EXPIRED", {})); }

// Sorts by group if asked, then by order time, then by order number. InvChron turns only the time
// around: of two orders with the same time, number 10 comes before 12 either way.
void SortOrders(TOrderList& AList, bool ByGroup, bool InvChron) {
    auto internalNumber = [](const TOrder& Order) { return IntOf(Piece(Order.ID, ';', 1)); };
    auto isNewUnsigned = [](const TOrder& Order) {
        // An order counts as new when its ID ends in action 1, as in "4521;1", and it is among
        // this session's changes.
        return Piece(Order.ID, ';', 2) == "1" && Changes && Changes->Exist(CH_ORD, Order.ID);
    };
    auto groupValue = [&](const TOrder& Order) {
        // The value 0 moves new orders ahead of groups with a higher sequence. With the newest
        // first this holds only for those not tied to a patient event; the others stay in their
        // display group.
        if (isNewUnsigned(Order) && (!InvChron || IntOf(Order.EventPtr) == 0)) return 0;
        return Order.DGroupSeq;
    };
    auto less = [&](const std::unique_ptr<TOrder>& A, const std::unique_ptr<TOrder>& B) {
        if (ByGroup) {
            const int ga = groupValue(*A), gb = groupValue(*B);
            if (ga != gb) return ga < gb;
        }
        if (A->OrderTime != B->OrderTime) return InvChron ? A->OrderTime > B->OrderTime : A->OrderTime < B->OrderTime;
        return internalNumber(*A) < internalNumber(*B);
    };
    // The comparison has to stay a strict order, since std::sort does not allow anything else:
    // equal orders must answer false both ways round.
    std::sort(AList.begin(), AList.end(), less);
}

// ---- Locks and validation

namespace {

// A lock answer: piece 1 "1" is granted; anything else refuses, with piece 2 or Fallback.
bool LockGranted(const std::string& Answer, const std::string& Fallback, std::string& ErrMsg) {
    // An empty answer is a refusal with the fallback text, and "0^In use" refuses with "In use".
    // ErrMsg is emptied on success, so no old message remains.
    if (Piece(Answer, '^', 1) == "1") {
        ErrMsg.clear();
        return true;
    }
    ErrMsg = Piece(Answer, '^', 2);
    if (ErrMsg.empty()) ErrMsg = Fallback;
    return false;
}

}  // namespace

// Locks the patient's orders for the current Patient. Setting uPatientLocked, which the status bar
// text depends on, is left to the caller.
bool LockPatient(std::string& ErrMsg) {
    return LockGranted(sCallV("QBWDX LOCK", {PatientDFNOrEmpty()}), "The patient's orders could not be locked.",
                       ErrMsg);
}

// The patient is read at the time of the call, so the lock has to be given back before another
// patient is selected.
void UnlockPatient() { CallV("QBWDX UNLOCK", {PatientDFNOrEmpty()}); }

bool LockOrder(const std::string& OrderID, std::string& ErrMsg) {
    return LockGranted(sCallV("QBWDX LOCK ORDER", {OrderID}), "The order could not be locked.", ErrMsg);
}

// Words a refusal for the signing provider: "2^II" names Schedule II, and "4^" with a date names
// the day of expiry. An answer with any other code comes back unchanged.
std::string DEARefusalText(const std::string& Answer) {
    const std::string code = Piece(Answer, '^', 1), detail = Piece(Answer, '^', 2);
    if (code == "1") return "Signing provider does not have a current, valid DEA# on record.";
    if (code == "2") return "Signing provider is not authorized to prescribe medications in Federal Schedule " + detail + ".";
    if (code == "3") return "Signing provider does not have a valid Detoxification/Maintenance ID number on record.";
    if (code == "4") return "Signing provider's DEA# expired on " + detail + " and no QZ# is assigned.";
    if (code == "5")
        return "Signing provider's Detoxification/Maintenance ID number expired due to an expired DEA# on " + detail + ".";
    return Answer;
}

void ValidateOrderAction(const std::string& ID, const std::string& Action, std::string& ErrMsg) {
    // For the action "ES" the number comes from the signed-on user, for any other action from the
    // encounter's provider. Either is 0 when the object is missing.
    const std::int64_t provider =
        Action == "ES" ? (User ? User->RUR() : 0) : (Encounter ? Encounter->Provider() : 0);
    ErrMsg = sCallV("QBWDXA VALID", {ID, Action, provider});
}

void ValidateOrderActionNature(const std::string& ID, const std::string& Action, const std::string& Nature,
                               std::string& ErrMsg) {
    // The nature goes along as a fourth parameter, and the provider is the encounter's for every
    // action, "ES" included.
    ErrMsg = sCallV("QBWDXA VALID", {ID, Action, Encounter ? Encounter->Provider() : std::int64_t{0}, Nature});
}

void IsLatestAction(const std::string& ID, rtl::TStrings* ErrList) {
    rtl::TStringList reply;
    tCallV(&reply, "QBWOR ACTION TEXT", {ID});
    // ErrList may be null, and it keeps its lines when the host has nothing to say.
    if (reply.Count() > 0 && ErrList) ErrList->Assign(&reply);
}

bool IsComplexOrder(const std::string& AnOrderID) { return IntOf(sCallV("QBWDXR ISCPLX", {AnOrderID})) > 0; }

bool IsRenewableComplexOrder(const std::string& AnParentID) {
    return IntOf(sCallV("QBWDXR CANRN", {AnParentID})) > 0;
}

void ValidateComplexOrderAct(const std::string& AnOrderID, std::string& ErrMsg) {
    ErrMsg = sCallV("QBWDXA OFCPLX", {AnOrderID});
}

void GetChildrenOfComplexOrder(const std::string& AnParentID, const std::string& CurrAct, rtl::TStrings* ChildList) {
    rtl::TStringList reply;
    tCallV(&reply, "QBWDXR ORCPLX", {AnParentID, CurrAct});
    // Children are added to what ChildList already holds. Empty lines and those with "E" in piece
    // 1 are left out.
    for (int i = 0; i < reply.Count(); ++i) {
        if (reply[i].empty() || Piece(reply[i], '^', 1) == "E") continue;
        ChildList->Add(reply[i]);
    }
}

// ---- Order-entry calls

int FormIDForDialog(int IEN) { return IntOf(sCallV("QBWDXM FORMID", {IEN})); }
int DlgIENForName(const std::string& DlgName) { return IntOf(sCallV("QBEVNTX1 DLGIEN", {DlgName})); }
std::string OrderDisabledMessage(int DlgIEN) { return sCallV("QBWDX DISMSG", {DlgIEN}); }
int DialogForOrder(const std::string& ID) { return IntOf(sCallV("QBWDX DLGID", {ID})); }
std::string GetDlgData(const std::string& ADlgID) { return sCallV("QBEVNTX1 GETDLG", {ADlgID}); }
int DoesOIPIInSigForQO(int AnQOID) { return IntOf(sCallV("QBWDXZ1 HASOIPI", {AnQOID})); }
std::string FillerIDForDialog(int IEN) { return sCallV("QBWDXC FILLID", {IEN}); }
bool UseNewMedDialogs() { return sCallV("QBWDXZ1 CHK94", {}) == "1"; }
std::string LocationType(int Location) { return sCallV("QBWDJX32 LOCTYPE", {Location}); }
bool IsValidIMOLoc(int LocID, const std::string& PatientID) {
    // The fallback -1 keeps an unreadable answer apart from 0, which counts as valid.
    return rtl::StrToIntDef(sCallV("QBIMO IMOLOC", {LocID, PatientID}), -1) >= 0;
}
bool IsIMOOrder(const std::string& OrderID) { return sCallV("QBIMO IMOOD", {OrderID}) == "1"; }
bool IsInptQO(int DlgID) { return sCallV("QBWDXM3 ISUDQO", {DlgID}) == "1"; }
bool IsIVQO(int DlgID) { return sCallV("QBIMO ISIVQO", {DlgID}) == "1"; }
bool IsClinicLoc(int ALoc) { return sCallV("QBIMO ISCLOC", {ALoc}) == "1"; }
bool IsValidSchedule(const std::string& AnOrderID) { return sCallV("QBWNSS VALSCH", {AnOrderID}) == "1"; }
std::string IsValidQOSch(const std::string& QOID) { return sCallV("QBWNSS QOSCH", {QOID}); }
void LoadWriteOrders(rtl::TStrings* Dest) {
    rtl::TStringList reply;
    tCallV(&reply, "QBWDX WRLST", {Encounter ? Encounter->Location() : 0});
    // An empty reply empties Dest, unlike LoadWriteOrdersED, which then keeps the old list.
    Dest->Assign(&reply);
}

// ---- Event-delayed orders and actions the orders page uses

void LoadOrderSheetsED(rtl::TStrings* Dest) {
    rtl::TStringList reply;
    tCallV(&reply, "QBEVNTX PAT", {PatientDFNOrEmpty()});
    // Only the name in piece 2 changes case; the IDs in the other pieces must stay as the host
    // sent them.
    MixedCaseByPiece(&reply, '^', 2);
    // The current view comes first and is there even for a patient without events. Dest is not
    // cleared beforehand.
    Dest->Add("C;O^Current View");
    if (reply.Count() > 1)
        for (int i = 1; i < reply.Count(); ++i) Dest->Add(reply[i] + " Orders");
}

std::string EventInfo(const std::string& APtEvtID) { return sCallV("QBEVNTX1 GTEVT", {APtEvtID}); }

int GetREQReason() { return IntOf(sCallV("QBWDXA DCREQIEN", {})); }

// Discontinues the order and refills it from the reply. DCType comes from piece 14 of the first
// reply line, which SetOrderFields does not keep, and is 0 without a reply.
void DCOrder(TOrder& AnOrder, int AReason, bool NewOrder, int& DCType) {
    CallV("QBWDXA DC", {AnOrder.ID, Encounter ? Encounter->Provider() : std::int64_t{0},
                        Encounter ? Encounter->Location() : 0, AReason, AnOrder.DCOriginalOrder ? "1" : "0",
                        NewOrder});
    const rtl::TStringList& reply = RPCBrokerV->Results();
    DCType = reply.Count() > 0 ? IntOf(Piece(reply[0], '^', 14)) : 0;
    // The parent is set aside because the refill clears ParentID and the reply brings no new one.
    const std::string parent = AnOrder.ParentID;
    SetOrderFromResults(AnOrder);
    AnOrder.ParentID = parent;
}

void LoadFlagReason(rtl::TStrings* Dest, const std::string& ID) { tCallV(Dest, "QBWDXA FLAGTXT", {ID}); }

// ---- Smart-card signing of controlled substances ----

bool GetPKISite() { return sCallV("QBWOR PKISITE", {}) == "1"; }

bool GetPKIUse() { return sCallV("QBWOR PKIUSE", {}) == "1"; }

std::string GetDrugSchedule(const std::string& anOrderID) { return sCallV("QBWOR1 GETDSCH", {anOrderID}); }

// Sends a signature to the host and shows a message when it was not stored. AError becomes "1" on
// failure and is not touched on success, so the caller has to pass it empty.
void StoreDigitalSig(const std::string& AID, const std::string& AHash, std::int64_t AProvider,
                     const std::string& ASig, const std::string& ACrlUrl, const std::string& DFN,
                     std::string& AError) {
    constexpr size_t LineLength = 240;
    rtl::TStringList sigLines;
    // The signature goes out in lines of 240 characters: 500 characters make lines of 240, 240 and
    // 20. The full length is sent beside them.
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

// A longer check line is cut into parts of this size before it is sent.
constexpr size_t SavedPieceLength = 255;

std::string PatientDFN() { return Patient ? Patient->DFN() : std::string(); }
int EncounterLocation() { return Encounter ? Encounter->Location() : 0; }
// A location of 0 or less means none was chosen, and the encounter's location is used.
int PrintLocationOr(int ALocation) { return ALocation > 0 ? ALocation : EncounterLocation(); }

// A device of the print-parameter line ("IEN;name") as the print dialog lists it ("IEN^name").
std::string DeviceOfPiece(const std::string& Value) {
    if (Value.empty()) return "";
    size_t semicolon = Value.find(';');
    // "12;Laser" becomes "12^Laser" and "12" alone becomes "12^". Only the first semicolon is
    // replaced, so a name may contain others.
    if (semicolon == std::string::npos) return Value + "^";
    return Value.substr(0, semicolon) + "^" + Value.substr(semicolon + 1);
}

// '\0' stands for a prompt the host left empty.
char PromptOfPiece(const std::string& Value) { return Value.empty() ? '\0' : Value[0]; }

}  // namespace

bool OrderChecksEnabled() {
    // Only an answer with text is kept; after an empty one the host is asked again next time.
    // Taking the first character with substr(0, 1) also works on an empty answer.
    if (uOrderChecksOn.empty()) uOrderChecksOn = sCallV("QBWDXC ON", {}).substr(0, 1);
    return uOrderChecksOn == "E";
}

// The next OrderChecksEnabled asks the host anew.
void ResetOrderChecksEnabled() { uOrderChecksOn.clear(); }

std::string OrderChecksOnDisplay(const std::string& FillerID) {
    CallV("QBWDXC DISPLAY", {PatientDFN(), FillerID});
    const rtl::TStringList& lines = RPCBrokerV->Results();
    std::string text;
    // Each line ends with CR LF, the last one too, unlike in TextForOrder.
    for (int i = 0; i < lines.Count(); ++i) text += lines[i] + "\r\n";
    return text;
}

void OrderChecksOnAccept(rtl::TStrings* ListOfChecks, const std::string& FillerID, const std::string& StartDtTm,
                         const rtl::TStrings* OIList, const std::string& DupORIFN, const std::string& Renewal) {
    // Without orderable items the shorter form of the call is used, and DupORIFN and Renewal are
    // not sent either.
    if (!OIList || OIList->Count() == 0)
        tCallV(ListOfChecks, "QBWDXC ACCEPT", {PatientDFN(), FillerID, StartDtTm, EncounterLocation()});
    else
        tCallV(ListOfChecks, "QBWDXC ACCEPT",
               {PatientDFN(), FillerID, StartDtTm, EncounterLocation(), OIList, DupORIFN, Renewal});
}

void OrderChecksForSession(rtl::TStrings* ListOfChecks, const rtl::TStrings* OrderList) {
    tCallV(ListOfChecks, "QBWDXC SESSION", {PatientDFN(), OrderList});
}

// Sends the reason for overriding with the session's order checks. A null list is sent as a count
// of 0.
void SaveOrderChecksForSession(const std::string& AReason, const rtl::TStrings* ListOfChecks) {
    SetParams("QBWDXC SAVECHK", {PatientDFN(), AReason});
    TParamRecord& checks = RPCBrokerV->Param()[2];
    checks.SetPType(TParamType::list);
    const int count = ListOfChecks ? ListOfChecks->Count() : 0;
    checks.Mult().SetValue("\"QBCHECKS\"", std::to_string(count));
    for (int i = 0; i < count; ++i) {
        const std::string& line = (*ListOfChecks)[i];
        // Checks are numbered from 0, while the count beside them is the full number: three checks
        // have the count 3 and the nodes 0 to 2.
        const std::string node = "\"QBCHECKS\"," + std::to_string(i);
        if (line.size() <= SavedPieceLength) {
            checks.Mult().SetValue(node, line);
            continue;
        }
        // The parts get a further subscript from 0: a line of 600 characters at index 2 becomes
        // the nodes 2,0 and 2,1 with 255 characters each and 2,2 with 90.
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

// ---- Order queries

namespace {

// Gives the first line the last host call left, or an empty text. It must follow its call
// directly, since another call replaces the results.
std::string FirstLine() {
    const rtl::TStringList& lines = RPCBrokerV->Results();
    return lines.Count() > 0 ? lines[0] : std::string();
}

}  // namespace

// The answer refers to the broker's own results and not to a copy, so the caller has to use or
// copy the lines before the next host call. ResultOrder and ResultOrderHistory work the same way.
const rtl::TStringList& DetailOrder(const std::string& ID) {
    CallV("QBQOR DETAIL", {ID, PatientDFN()});
    return RPCBrokerV->Results();
}

const rtl::TStringList& ResultOrder(const std::string& ID) {
    CallV("QBWOR RESULT", {PatientDFN(), ID, ID});
    return RPCBrokerV->Results();
}

const rtl::TStringList& ResultOrderHistory(const std::string& ID) {
    CallV("QBWOR RESULT HISTORY", {PatientDFN(), ID, ID});
    return RPCBrokerV->Results();
}

int GetOrderStatus(const std::string& ID) {
    CallV("QBEVNTX1 GETSTS", {ID});
    return IntOf(FirstLine());
}

int CheckOrderGroup(const std::string& ID) {
    CallV("QBWDXZ2 CHKGRP", {ID});
    // The conversion is strict, so an empty or non-numeric answer is an error and does not pass
    // for group 0.
    return rtl::StrToInt(FirstLine());
}

bool CheckQOGroup(const std::string& AQOId) {
    CallV("QBWDXZ2 QOGRP", {AQOId});
    return rtl::StrToInt(FirstLine()) > 0;
}

void ClearOrderRecall() { CallV("QBWDXM2 CLRRCL", {}); }

int GetOrderableIen(const std::string& ID) {
    CallV("QBWDXR GTORITM", {ID});
    return IntOf(FirstLine());
}

std::string GetPackageByOrderID(const std::string& ID) {
    CallV("QBWDXR GETPKG", {ID});
    return FirstLine();
}

bool IsXZYSupplyDlg(int DlgID, int QODlg) {
    CallV("QBWDXR01 ISSPLY", {DlgID, QODlg});
    return FirstLine() == "1";
}

bool DoesOrderStatusMatch(const rtl::TStrings* OrderArray) {
    CallV("QBWDX1 ORDMATCH", {PatientDFN(), OrderArray});
    // Only 1 counts as a match; an empty answer or any other number is false.
    return IntOf(FirstLine()) == 1;
}

bool OrderIsReleased(const std::string& ID) {
    CallV("QBWDXR ISREL", {ID});
    return FirstLine() == "1";
}

std::string GetConsultOrderNumber(const std::string& ConsultIEN) {
    CallV("QBQQCN GET ORDER NUMBER", {ConsultIEN});
    return FirstLine();
}

bool IsPendingHold(const std::string& OrderID) {
    CallV("QBDEA PNDHLD", {OrderID});
    return FirstLine() == "1";
}

void UpdateOrderDGIfNeeded(const std::string& AnID) {
    if (!Patient) return;
    // The DFN is copied before Clear so that the same patient can be set again; Inpatient() is
    // then asked of a patient set anew.
    const std::string dfn = Patient->DFN();
    Patient->Clear();
    Patient->SetDFN(dfn);
    CallV("QBWDXZ4 IPOD4OP", {AnID});
    // The group is changed only for an inpatient and only when the host answered "1" for this
    // order.
    if (Patient->Inpatient() && FirstLine() == "1") CallV("QBWDXZ4 UPDTDG", {AnID});
}

std::string GetDispGroupForLES() {
    CallV("QBWDXZ5 LESGRP", {});
    return FirstLine();
}

void LESValidationForChangedLabOrder(rtl::TStrings* RejectedReason, const std::string& AnOrderInfo) {
    CallV("QBWDXZ5 LESAPI", {AnOrderInfo});
    // RejectedReason keeps its lines when the host gives no reason, so the caller should pass it
    // empty; null is allowed.
    if (RejectedReason && RPCBrokerV->Results().Count() > 0) RejectedReason->Assign(&RPCBrokerV->Results());
}

int CommonLocationForOrders(const rtl::TStrings* OrderList) {
    return rtl::StrToIntDef(sCallV("QBWD1 COMLOC", {OrderList}), 0);
}

// Reads the print settings for a set of orders. With a Nature the host also decides which orders
// are printed, and OrderList is replaced by its choice; without one the list stays as it was.
void OrderPrintDeviceInfo(rtl::TStrings* OrderList, TPrintParams& Dest, char Nature, int ALocation) {
    const int location = PrintLocationOr(ALocation);
    if (Nature != '\0')
        CallV("QBWD2 DEVINFO", {location, Nature, OrderList});
    else
        CallV("QBWD2 MANUAL", {location, OrderList});
    // Everything is reset first, so no setting of an earlier call survives a short or empty reply.
    Dest = TPrintParams{};
    const rtl::TStringList& reply = RPCBrokerV->Results();
    const std::string params = reply.Count() > 0 ? reply[0] : std::string();
    // Pieces 1 to 4 are prompts and 5 to 8 the devices in the same order: "1^0^0^2^12;Laser"
    // prompts for the chart copy and the work copy and gives the chart copy device "12^Laser".
    Dest.PromptForChartCopy = PromptOfPiece(Piece(params, '^', 1));
    Dest.PromptForLabels = PromptOfPiece(Piece(params, '^', 2));
    Dest.PromptForRequisitions = PromptOfPiece(Piece(params, '^', 3));
    Dest.PromptForWorkCopy = PromptOfPiece(Piece(params, '^', 4));
    Dest.ChartCopyDevice = DeviceOfPiece(Piece(params, '^', 5));
    Dest.LabelDevice = DeviceOfPiece(Piece(params, '^', 6));
    Dest.RequisitionDevice = DeviceOfPiece(Piece(params, '^', 7));
    Dest.WorkCopyDevice = DeviceOfPiece(Piece(params, '^', 8));
    // Only '1' and '2' call for a question to the user; any other character, '\0' included, does
    // not.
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
    // Always prints for the encounter's location, since no other can be passed in.
    CallV("QBWD1 PRINTGUI", {EncounterLocation(), DeviceInfo, SelectedList});
}

namespace {

// Lets code that knows only IOrderChangeOwner reach the order calls. It has no state of its own
// and passes each call on to the function of the same name.
class TOrderChangeOwner : public IOrderChangeOwner {
public:
    // The zelt:: prefix is needed: without it the name would mean this method itself, which would
    // call itself without end.
    void UnlockOrder(const std::string& OrderID) override { zelt::UnlockOrder(OrderID); }
    void UnlockOrderIfAble(const std::string& OrderID) override { zelt::UnlockOrderIfAble(OrderID); }
    void LoadUnsignedOrders(rtl::TStrings* IDList, const rtl::TStrings* HaveList) override {
        zelt::LoadUnsignedOrders(IDList, HaveList);
    }
    std::string TextForOrder(const std::string& OrderID) override { return zelt::TextForOrder(OrderID); }
};

}  // namespace

void RegisterOrderChangeOwner() {
    // The object is static because its address is handed on and must stay valid after this
    // function returns. Registering again passes the same object.
    static TOrderChangeOwner owner;
    SetOrderChangeOwner(&owner);
}

}  // namespace zelt
