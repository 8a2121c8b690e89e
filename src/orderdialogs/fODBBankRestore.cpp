// The blood bank dialog's surgery handling (the procedures that need no blood, the most units
// of a component for a surgery) and the putting back of an edited, copied or quick order.
#include <algorithm>

#include "controls/QBCtrls.h"
#include "controls/QBCtrlsCaption.h"
#include "controls/QBDtTm.h"
#include "foundation/QBFn.h"
#include "foundation/uConst.h"
#include "orderdialogs/fODBBank.h"
#include "orders/rODLab.h"
#include "orders/uOrderResponses.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ListView.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/RichEdit.h"
#include "platform/ui/StdCtrls.h"

namespace zelt {

using namespace fODBBank;

namespace {

constexpr const char* CRLF = "\r\n";
// Zero-based position among a list row's subitems, so this is the fourth one; CheckRestoredList
// compares it with TypeScreenID() to find the type and screen row.
constexpr int SubTestIEN = 3;

// A selection line is caret-delimited and its pieces count from 1. Piece 1 is "1" for a test, 2 is
// the ID, 3 the quantity, 5 is "1" when a specimen is wanted and 8 is the item ID looked up in the
// schedule of units.
std::string Field(const std::string& Selection, int PieceNum) { return Piece(Selection, '^', PieceNum); }
// Anything but "1" counts as a component here, even an empty first piece. The no-blood checks are
// stricter: they ask for exactly "0" and a quantity above zero.
bool IsComponentLine(const std::string& Selection) { return Field(Selection, 1) != "1"; }

// With nothing chosen the result is empty, so callers can take pieces of it without testing the
// index first.
std::string SelectedLine(const TQBComboBox* Combo) {
    return Combo->ItemIndex() >= 0 ? Combo->Items()->Strings(Combo->ItemIndex()) : std::string();
}

// A response that does not exist and one that is blank both read as an empty string.
// RestoreOrderWide relies on this: for most values, empty means that the control is left alone.
std::string ValueOf(const TResponses& Responses, const char* PromptID, int Instance, bool Internal) {
    const TResponse* r = Responses.FindResponseByName(PromptID, Instance);
    return !r ? std::string() : Internal ? r->IValue : r->EValue;
}

std::string NoBloodQuestion(const std::string& Surgery) {
    return "No blood is required for the surgical procedure: " + Surgery + "." + CRLF +
           "If you still need to order any components, please enter a justification in the Comment box." + CRLF + CRLF +
           "Do you want me to remove ALL the component orders you've just entered? ";
}

// The leading whole number of a quick order's ID ("541-2" is 541).
int LeadingNumber(const std::string& Text) {
    // The scan stops at the first character that is no digit: for "541-2" end is 3. The cast is
    // needed because isdigit is undefined for negative char values.
    size_t end = 0;
    while (end < Text.size() && std::isdigit(static_cast<unsigned char>(Text[end]))) ++end;
    // Text without a leading digit gives an empty substring and so the fallback 0, which
    // SetOnQuickOrder takes as no quick order.
    return WholeNumberOr(Text.substr(0, end), 0);
}

}  // namespace

// ---- the surgery and its schedule of units

bool TfrmODBBank::SurgerySelected() const { return cboSurgery->ItemIndex() >= 0; }

// Finds the row whose second piece equals the typed text, ignoring case, and takes the first
// match. Without a match the selection is left as it was and the text stays in the box, so a
// surgery can be present as text while SurgerySelected() is false.
void TfrmODBBank::SelectSurgeryByText() {
    if (cboSurgery->Text().empty()) return;
    for (int i = 0; i < cboSurgery->Items()->Count(); ++i)
        if (rtl::SameText(Piece(cboSurgery->Items()->Strings(i), '^', 2), cboSurgery->Text())) {
            SelectQuietly(cboSurgery, i);
            return;
        }
}

// Looks for the schedule line that matches both the item and the surgery's text. True with a
// Maximum of 0 means that the pair is listed without a usable limit; false means that it is not
// listed, and Maximum is then untouched. With item 12 and the surgery HIP, a line "12^x^HIP^2"
// gives 2.
bool TfrmODBBank::MsbosMaximum(int ItemID, int& Maximum) const {
    // Callers turn an unreadable item ID into 0, which must not match a schedule line.
    if (ItemID <= 0) return false;
    rtl::TStringList schedule;
    ExtractMSBOS(&schedule, &uKWJZList);
    for (int i = 0; i < schedule.Count(); ++i) {
        const std::string line = schedule[i];
        // a line that is no number matches nothing
        if (WholeNumberOr(Field(line, 1), -1) != ItemID || !rtl::SameText(Field(line, 3), cboSurgery->Text())) continue;
        // A limit that is no number becomes 0, and the callers treat limits below 1 as no limit.
        Maximum = WholeNumberOr(Field(line, 4), 0);
        return true;
    }
    return false;
}

// True means that the user wants to go back and change the quantity, so the caller must not add
// the component. False lets the larger quantity stand.
bool TfrmODBBank::UnitsExceededAsked(const std::string& Quantity, const std::string& Name, int Maximum) {
    const std::string text = "The number of units ordered (" + Quantity + ") for " + Name +
                             " Exceeds the maximum number recommended (" + std::to_string(Maximum) + ") for the " +
                             cboSurgery->Text() + " surgical procedure." + CRLF +
                             "If you need to order more than the maximum number of units, please enter a justification "
                             "in the Comment box." +
                             CRLF + CRLF + "Edit the Blood component Quantity?";
    return ui::Application->MessageBox(text, "Maximum Number of Units Exceeded",
                                       ui::MB_YESNO | ui::MB_ICONQUESTION | ui::MB_TOPMOST) == ui::IDYES;
}

// Decides whether the component being entered may become a row; true lets it in. The surgery
// handler runs first without its questions, then the quantity is held against the schedule and the
// user is asked about an excess. With 4 units and a limit of 2, Yes returns false and No goes on
// to the next schedule line.
bool TfrmODBBank::UnitsAcceptedAtAdding() {
    const int quantity = WholeNumberOr(tQuantity->Text(), 0);
    // Without a test model, a chosen surgery or a positive quantity there is no limit to compare
    // with, so the item passes.
    if (!ALabTest || !SurgerySelected() || quantity <= 0) return true;
    const std::string quantityText = tQuantity->Text();
    // The flag makes SurgeryChange skip its message boxes, because the question for this component
    // is asked below. The text clean-up and the MISC and REASON responses are still done.
    uChangingMSBOS = true;
    SurgeryChange();
    uChangingMSBOS = false;
    // SetupDialog sets FRestoring, so quantities of an edited or copied order are not questioned
    // again. SetOnQuickOrder does not set it: its quantities are asked about, and a Yes reaches
    // RestoreItem as a row that was not added.
    if (!FRestoring) {
        rtl::TStringList schedule;
        ExtractMSBOS(&schedule, &uKWJZList);
        for (int i = 0; i < schedule.Count(); ++i) {
            const std::string line = schedule[i];
            if (WholeNumberOr(Field(line, 1), -1) != ALabTest->ItemID ||
                !rtl::SameText(Field(line, 3), cboSurgery->Text()))
                continue;
            const int maximum = WholeNumberOr(Field(line, 4), 0);
            // Reaching the limit exactly is allowed: with a limit of 2, a quantity of 2 passes and
            // 3 is asked about.
            if (maximum < 1 || maximum >= quantity) continue;
            if (!UnitsExceededAsked(quantityText, ALabTest->TestName, maximum)) continue;
            std::string text = cboAvailComp->Text() + " has NOT been added to this request.";
            // FQuickStart is 0 or more only while SetOnQuickOrder runs. A refusal makes it drop
            // the rows it had added, and this sentence tells the user so.
            if (FQuickStart >= 0) text += std::string(CRLF) + "Nothing else of this quick order was added either.";
            InfoBox(text, "Information", ui::MB_OK | ui::MB_ICONINFORMATION);
            return false;
        }
    }
    // A component must still be chosen once the surgery handler has run; if none is, the item is
    // turned down without a message.
    return cboAvailComp->ItemIndex() >= 0;
}

// Rows of lvSelectionList and lines of uSelectedItems share their index, which is why deletions
// are made in both. An index past the last row gives an empty caption; a negative one is not
// tested for.
std::string TfrmODBBank::RowCaption(int Index) const {
    return Index < lvSelectionList->Items()->Count() ? lvSelectionList->Items()->Item(Index)->Caption() : std::string();
}

// The guard sits in this event handler and not in SurgeryChange, so code that holds FChanging
// itself can still call SurgeryChange directly.
void TfrmODBBank::cboSurgeryChange() {
    if (FChanging) return;
    SurgeryChange();
}

// Cleans the surgery's text, collects the components that conflict with the surgery, asks or warns
// about them, and last writes the surgery into the responses and the order text. With
// uChangingMSBOS set the questions are left out but the writing is done.
void TfrmODBBank::SurgeryChange() {
    const bool quiet = uChangingMSBOS;
    const std::string text = CleanText(cboSurgery->Text());
    if (text != cboSurgery->Text()) {
        // Setting the text could raise the change event and enter this method again. The former
        // value is put back instead of false, so that a caller already holding the guard keeps it.
        const bool was = FChanging;
        FChanging = true;
        cboSurgery->SetText(text);
        FChanging = was;
        // Replacing the text can lose the chosen row, so it is looked up again from the cleaned
        // text.
        SelectSurgeryByText();
    }
    cboSurgery->SetDroppedDown(false);

    // the names come from the rows: looking them up would build test models that change the dialog
    rtl::TStringList noBlood, exceeded;
    if (SurgerySelected()) {
        // A "1" in the surgery's third piece marks a procedure that needs no blood. Each component
        // row with a positive quantity is then collected for the question.
        if (Piece(SelectedLine(cboSurgery), '^', 3) == "1")
            for (int i = 0; i < uSelectedItems.Count(); ++i)
                if (Field(uSelectedItems[i], 1) == "0" && WholeNumberOr(Field(uSelectedItems[i], 3), 0) > 0)
                    noBlood.Add(RowCaption(i) + "^" + Field(uSelectedItems[i], 3));
        bool matched = false;
        int maximum = 0;
        // The component in the entry fields is looked up first. If the schedule lists it, the rows
        // already on the list are not checked in this pass, even when its own quantity is within
        // the limit.
        if (ALabTest && !tQuantity->Text().empty() && !cboAvailComp->Text().empty() &&
            MsbosMaximum(ALabTest->ItemID, maximum)) {
            matched = true;
            // Stored as name, ordered and allowed: 4 units against a limit of 2 gives "name^4^2",
            // which the message below shows as "name (4) Max allowed: 2".
            if (maximum > 0 && maximum < WholeNumberOr(tQuantity->Text(), 0))
                exceeded.Add(ALabTest->TestName + "^" + tQuantity->Text() + "^" + std::to_string(maximum));
        }
        if (!matched)
            for (int i = 0; i < uSelectedItems.Count(); ++i) {
                const std::string line = uSelectedItems[i];
                // Tests have no limit and are passed over, as are components that the schedule
                // does not list for this surgery.
                if (!IsComponentLine(line) || !MsbosMaximum(WholeNumberOr(Field(line, 8), 0), maximum)) continue;
                const int quantity = WholeNumberOr(Field(line, 3), 0);
                if (maximum >= 1 && quantity > 0 && maximum < quantity)
                    exceeded.Add(RowCaption(i) + "^" + Field(line, 3) + "^" + std::to_string(maximum));
            }
    }

    if (quiet || noBlood.Count() == 0) {
        lblNoBloodReq->SetVisible(false);
    } else {
        lblNoBloodReq->SetVisible(true);
        if (ui::Application->MessageBox(NoBloodQuestion(cboSurgery->Text()), "No Blood Required",
                                        ui::MB_YESNO | ui::MB_ICONQUESTION) == ui::IDYES) {
            // Once the components are removed, a warning about their quantities would have no
            // subject. After a No the rows stay, and the warning below still follows.
            exceeded.Clear();
            RemoveComponents();
        }
    }
    if (!quiet && exceeded.Count() > 0) {
        std::string message = "The number of units ordered";
        for (int i = 0; i < exceeded.Count(); ++i)
            message += std::string(CRLF) + Field(exceeded[i], 1) + " (" + Field(exceeded[i], 2) +
                       ") Max allowed: " + Field(exceeded[i], 3);
        message += std::string(CRLF) + "Exceeds the maximum number recommended for " + cboSurgery->Text() + CRLF + CRLF +
                   "If you need to order more than the recommended maximum units, please enter a justification in "
                   "the Comment box.";
        InfoBox(message, "Maximum Number of Units Exceeded", ui::MB_OK | ui::MB_ICONWARNING);
    }

    // The surgery is only written as a response when the list has rows to carry it.
    if (uSelectedItems.Count() > 0 && !text.empty()) FResponses->Update("MISC", 1, text, text);
    if (!text.empty()) {
        const bool was = FChanging;
        FChanging = true;
        // The surgery also becomes the reason for the request and replaces what the box held.
        // KeepRestoredReason puts a saved reason back after a restore.
        cboReasons->SetText(text);
        FChanging = was;
        FResponses->Update("REASON", 1, text, text);
    }
    // The order text is built from the responses, so it is refreshed after both have been written.
    RefreshOrderText();
}

// Every component row goes; the tests that remain take their answers at their new positions.
void TfrmODBBank::RemoveComponents() {
    // The quantity belongs to a component that is about to go. The guard keeps its change event
    // from acting on half-removed rows.
    const bool was = FChanging;
    FChanging = true;
    tQuantity->SetText("");
    FChanging = was;
    // Going from the end keeps the remaining indexes valid: with a test at 0 and components at 1
    // and 2, row 2 goes first and then row 1. The line and its row are deleted together so that
    // the two lists stay parallel.
    for (int i = uSelectedItems.Count() - 1; i >= 0; --i) {
        if (!IsComponentLine(uSelectedItems[i])) continue;
        uSelectedItems.Delete(i);
        if (i < lvSelectionList->Items()->Count()) lvSelectionList->Items()->Delete(i);
    }
    SelectQuietly(cboAvailComp, -1);
    SelectQuietly(cboModifiers, -1);
    lblNoBloodReq->SetVisible(false);
    ClearTypeScreenWarning();
    DisableComponentControls();
    // The model may describe a component that was just removed. It is kept only if its ID is still
    // on a remaining line.
    if (ALabTest && ALabTest->ItemID > 0) {
        bool listed = false;
        for (int i = 0; i < uSelectedItems.Count() && !listed; ++i)
            listed = WholeNumberOr(Field(uSelectedItems[i], 2), -1) == ALabTest->TestID;
        if (!listed) ALabTest.reset();
    }
    FetchResults(false);
    RebuildResponses();
    ShowSelections();
}

// Takes back the rows from First to the end, for a quick order that could not be added whole. With
// five rows and First at 2, rows 4, 3 and 2 go and rows 0 and 1 stay. A negative First counts as 0
// and empties the list.
void TfrmODBBank::DropLinesFrom(int First) {
    for (int i = uSelectedItems.Count() - 1; i >= std::max(First, 0); --i) {
        uSelectedItems.Delete(i);
        if (i < lvSelectionList->Items()->Count()) lvSelectionList->Items()->Delete(i);
    }
    // With no row left there is nothing to rebuild, so the dialog starts over instead.
    if (uSelectedItems.Count() == 0) {
        StartOver();
        return;
    }
    // The current model and the combos may still point at a dropped row, so they are cleared
    // before the checks and responses are redone for the remaining rows.
    ALabTest.reset();
    SelectQuietly(cboAvailComp, -1);
    SelectQuietly(cboAvailTest, -1);
    ClearTypeScreenWarning();
    FetchResults(false);
    RecheckSpecimens();
    RebuildResponses();
    ShowSelections();
}

// ---- putting an order back

TfrmODBBank::TRestoredOrder TfrmODBBank::ReadRestoredOrder() const {
    // Everything is copied out of the responses before a control is touched. The restore itself
    // writes COLLECT, START, MISC and REASON, so reading them later could return new values
    // instead of the saved ones.
    TRestoredOrder order;
    const TResponses& r = *FResponses;
    // NextInstance gives the instance after the one passed in and ends the loop with 0 or less, so
    // gaps in the numbering do no harm.
    for (int k = r.NextInstance("ORDERABLE", 0); k > 0; k = r.NextInstance("ORDERABLE", k)) {
        TRestoredItem item;
        item.Instance = k;
        item.ID = ValueOf(r, "ORDERABLE", k, true);
        item.Name = ValueOf(r, "ORDERABLE", k, false);
        // An item without an ID could not be selected in a combo; it is left out and does not make
        // the restore fail.
        if (item.ID.empty()) continue;
        item.Quantity = ValueOf(r, "QTY", k, true);
        item.Modifier = ValueOf(r, "MODIFIER", k, true);
        order.Items.push_back(item);
    }
    // Controls that hold text take the external value. Consent, urgency and collection take the
    // internal one, because they are compared or selected by ID. START needs both, since
    // RestoreItem writes both back.
    order.Reason = ValueOf(r, "REASON", 1, false);
    order.WantTime = ValueOf(r, "DATETIME", 1, false);
    order.Comment = ValueOf(r, "COMMENT", 1, false);
    order.Consent = ValueOf(r, "YN", 1, true);
    order.Surgery = ValueOf(r, "MISC", 1, false);
    order.UrgencyID = ValueOf(r, "URGENCY", 1, true);
    order.Collect = ValueOf(r, "COLLECT", 1, true);
    order.StartI = ValueOf(r, "START", 1, true);
    order.StartE = ValueOf(r, "START", 1, false);
    return order;
}

// The surgery handler, run while the items come back, writes the surgery as the reason: the
// reason the order was saved with is what it keeps.
void TfrmODBBank::KeepRestoredReason(const TRestoredOrder& Order) {
    // An order saved without a reason keeps the surgery as its reason. Only the box is changed
    // here; both callers go on to CheckRestoredList, which rebuilds the responses when the list
    // has rows.
    if (Order.Reason.empty() || cboReasons->Text() == Order.Reason) return;
    const bool was = FChanging;
    FChanging = true;
    cboReasons->SetText(Order.Reason);
    FChanging = was;
}

// Fills in an urgency only when the order's own has selected none. The urgency from the server
// variable comes first; without one, a list with a single urgency is taken if the current test
// brings no urgency of its own.
void TfrmODBBank::SelectUrgencyOfRestore() {
    if (cboUrgency->ItemIndex() >= 0) return;
    const int keyUrgency = WholeNumberOr(ServerVars.ZWFURG, 0);
    if (keyUrgency <= 0) {
        if (cboUrgency->Items()->Count() == 1 && (!ALabTest || ALabTest->Urgency == 0)) SelectQuietly(cboUrgency, 0);
    } else {
        const bool was = FChanging;
        FChanging = true;
        cboUrgency->SelectByIEN(keyUrgency);
        FChanging = was;
    }
}

// Puts back what belongs to the whole order. It runs before the items because adding a component
// reads the chosen surgery and its limits.
void TfrmODBBank::RestoreOrderWide(const TRestoredOrder& Order, bool Quick) {
    const bool was = FChanging;
    FChanging = true;
    if (!Order.Reason.empty()) cboReasons->SetText(Order.Reason);
    if (!Order.WantTime.empty()) calWantTime->SetText(Order.WantTime);
    if (!Order.Comment.empty()) memDiagComment->Lines()->SetText(Order.Comment);
    // Unlike the other values, consent is always set: an order without the answer clears the box.
    chkConsent->SetChecked(Order.Consent == "1");
    if (!Order.UrgencyID.empty()) cboUrgency->SelectByID(Order.UrgencyID);
    if (!Order.Surgery.empty()) {
        // The lookup reads the combo's text, so the text is set first. A surgery that is no longer
        // listed remains as text without a chosen row.
        cboSurgery->SetText(Order.Surgery);
        SelectSurgeryByText();
    }
    FChanging = was;
    SelectUrgencyOfRestore();
    if (cboUrgency->ItemIndex() >= 0) uSelUrgency = cboUrgency->DisplayText(cboUrgency->ItemIndex());
    SurgeryRule();
    // For a quick order the surgery handler is left to the adding of its components, which runs it
    // for each one with a quantity.
    if (Quick || !SurgerySelected()) return;
    // a restore asks its surgery questions once, after every item is back
    uChangingMSBOS = true;
    SurgeryChange();
    uChangingMSBOS = false;
}

// Adds one saved item through the same handlers that a user's choice runs. Listed means that the
// ID already has a row, Added that a row appeared, Refused that a component got no row, and Failed
// that the item cannot be ordered here.
TfrmODBBank::TRestore TfrmODBBank::RestoreItem(const TRestoredItem& Item, const TRestoredOrder& Order) {
    for (int i = 0; i < uSelectedItems.Count(); ++i)
        if (Field(uSelectedItems[i], 2) == Item.ID) return TRestore::Listed;
    // The item's name decides which combo is used: "c" is a component and "t" a test. Another kind
    // has no combo and fails.
    const std::string kind = GetSubtype(Item.Name);
    TQBComboBox* box = kind == "c" ? cboAvailComp : kind == "t" ? cboAvailTest : nullptr;
    if (!box) return TRestore::Failed;
    const bool was = FChanging;
    // Puts FChanging back on each of the returns below.
    rtl::TScopeExit restore([this, was] { FChanging = was; });
    FChanging = true;
    if (box->SelectByID(Item.ID) < 0) return TRestore::Failed;
    // The select handlers' outcome is read from the number of selected lines, compared before and
    // after the call.
    const int before = uSelectedItems.Count();
    if (kind == "t") {
        // the collection of the order comes back with its first test
        if (!Order.Collect.empty()) FResponses->Update("COLLECT", 1, Order.Collect, Order.Collect);
        if (!Order.StartI.empty()) FResponses->Update("START", 1, Order.StartI, Order.StartE);
        cboAvailTestSelect(cboAvailTest);
    } else {
        DisableDiagTestControls();
        EnableComponentControls();
        // Cleared first, so that an item without a matching modifier does not take over the one of
        // the item before it.
        cboModifiers->SetItemIndex(-1);
        for (int i = 0; i < cboModifiers->Items()->Count(); ++i)
            if (Piece(cboModifiers->Items()->Strings(i), '^', 1) == Item.Modifier) cboModifiers->SetItemIndex(i);
        // The quantity and modifier must be in place before the select handler below runs, since
        // it makes the row from what has been entered.
        tQuantity->SetText(Item.Quantity);
        cboAvailComp->SelectByID(Item.ID);
        cboAvailCompSelect(cboAvailComp);
    }
    if (uSelectedItems.Count() > before) return TRestore::Added;
    // For a component the likely cause is that the user chose to change the units, which is no
    // reason to call it unorderable.
    return kind == "c" ? TRestore::Refused : TRestore::Failed;
}

void TfrmODBBank::SetupDialog(int OrderAction, const std::string& ID) {
    TfrmODBase::SetupDialog(OrderAction, ID);
    ReadServerVariables();
    FOrderAction = OrderAction;
    if (OrderAction == OA_CHANGE || OrderAction == OA_COPY || OrderAction == OA_QUICK) {
        pgeProduct->SetActivePage(TabDiag);
        // Read before RestoreOrderWide, whose surgery step writes new responses.
        const TRestoredOrder order = ReadRestoredOrder();
        // Keeps the question about the number of units away while the items come back. The scope
        // ends before CheckRestoredList, and the abort below also clears the flag.
        FRestoring = true;
        rtl::TScopeExit done([this] { FRestoring = false; });
        RestoreOrderWide(order, false);
        for (const TRestoredItem& item : order.Items) {
            const TRestore result = RestoreItem(item, order);
            StatusText("");
            if (result != TRestore::Failed) continue;
            // a copy or change without one of its items is not the order the user chose
            InfoBox("This order cannot be restored: " + (item.Name.empty() ? item.ID : item.Name) +
                        " can no longer be ordered in this dialog." + CRLF + CRLF +
                        "Please enter a new blood bank order.",
                    "Unable to Restore Order", ui::MB_OK | ui::MB_ICONWARNING);
            FChanging = false;
            memOrder->Clear();
            // The order is marked as aborted before closing. A dialog that is not visible yet is
            // only marked.
            SetAbortOrder(true);
            if (Visible()) Close();
            return;
        }
        // Restoring a component enables its entry controls, so both groups are switched off again
        // once the last item is back.
        DisableComponentControls();
        DisableDiagTestControls();
        KeepRestoredReason(order);
    }
    // Also runs for a new order, where an empty list makes it return at once.
    CheckRestoredList(false);
    // the page control has the focus when the form shows, so Ctrl+Tab turns its pages
    if (!AbortOrder() && FocusableWhenShown(pgeProduct)) SetActiveControl(pgeProduct);
}

// Checks the list as a whole once its rows are back: first a surgery that needs no blood, then a
// repeated type and screen, then the specimens, and last the responses and display. The order
// matters, because the first two can remove rows that the later steps would otherwise count.
void TfrmODBBank::CheckRestoredList(bool Quick) {
    if (uSelectedItems.Count() == 0 && lvSelectionList->Items()->Count() == 0) return;
    // the procedure needs no blood: asked once for the whole list
    if (SurgerySelected() && Piece(SelectedLine(cboSurgery), '^', 3) == "1" && !uChangingMSBOS) {
        bool components = false;
        for (int i = 0; i < uSelectedItems.Count(); ++i)
            components = components || (Field(uSelectedItems[i], 1) == "0" &&
                                        WholeNumberOr(Field(uSelectedItems[i], 3), 0) > 0);
        if (components) {
            lblNoBloodReq->SetVisible(true);
            if (ui::Application->MessageBox(NoBloodQuestion(cboSurgery->Text()), "No Blood Required",
                                            ui::MB_YESNO | ui::MB_ICONQUESTION) == ui::IDYES)
                RemoveComponents();
        }
    }
    // a type and screen on the list, with one ordered these last days
    const std::string typeScreen = TypeScreenID();
    int typeRow = -1;
    for (int i = 0; i < lvSelectionList->Items()->Count() && typeRow < 0; ++i) {
        const rtl::TStrings* subs = lvSelectionList->Items()->Item(i)->SubItems();
        // An empty ID is ruled out first, since it would match any row whose subitem is blank. The
        // count is tested before the subitem is read.
        if (!typeScreen.empty() && SubTestIEN < subs->Count() && (*subs)[SubTestIEN] == typeScreen) typeRow = i;
    }
    if (typeRow >= 0) {
        ClearTypeScreenWarning();
        if (cboUrgency->ItemIndex() >= 0) SelectQuietly(cboUrgency, cboUrgency->SelectByIEN(uDfltUrgency));
        if (uTNSOrders.Count() > 0) {
            std::string text;
            for (int i = 0; i < uTNSOrders.Count(); ++i) text += CRLF + uTNSOrders[i];
            text += std::string(CRLF) + CRLF + "Do you wish to cancel this request for Type & Screen?";
            const std::string caption = "Type & Screen Entered in Past " + std::to_string(TNSDaysBack()) + " Days";
            if (ui::Application->MessageBox(text, caption, ui::MB_YESNO | ui::MB_ICONQUESTION) == ui::IDYES) {
                // The row is removed the way a user would do it: selected alone, its click handler
                // run, then the remove button's. The cleared selection keeps other rows from going
                // with it.
                lvSelectionList->ClearSelection();
                lvSelectionList->SetItemIndex(typeRow);
                lvSelectionList->Items()->Item(typeRow)->SetSelected(true);
                lvSelectionListClick();
                btnRemoveClick();
                // The type and screen was the only row, so nothing is left to check or show.
                if (uSelectedItems.Count() == 0) return;
            }
        }
    }
    RecheckSpecimens();
    if (!RowHasTypeScreen() && uTNSOrders.Count() == 0) {
        // a component the blood bank wants a specimen for asks for a type and screen
        for (int i = uSelectedItems.Count() - 1; i >= 0; --i)
            if (IsComponentLine(uSelectedItems[i]) && Field(uSelectedItems[i], 5) == "1") {
                RaiseTypeScreenWarning();
                break;
            }
    }
    RebuildResponses();
    // With uGetTnS at 1 the warning is shown, and Validate and cmdAcceptClick refuse the order
    // until a type and screen is added.
    if (uGetTnS == 1) RaiseTypeScreenWarning();
    else pnlDiagnosticTests->SetCaption("Diagnostic Tests");
    ShowSelections();
    // After a quick order no row is selected, because its caller goes on to show the instructions
    // of the current ALabTest.
    if (lvSelectionList->Items()->Count() > 0 && !Quick) {
        lvSelectionList->ClearSelection();
        lvSelectionList->SetItemIndex(0);
        lvSelectionList->Items()->Item(0)->SetSelected(true);
        lvSelectionListClick();
    }
}

// What the last item the quick order brought asks of the ward: its required comment's label and
// its general and sample instructions in the message pane, unless the type and screen warning
// holds the pane.
void TfrmODBBank::ShowQuickOrderInstructions() {
    if (!ALabTest) return;
    lblReqComment->SetVisible(ALabTest->ObtainComment());
    const std::string text = ALabTest->WardText(true);
    if (!text.empty() && uGetTnS == 0) OrderMessage(text);
}

// Adds a quick order to what is already listed, whole or not at all. Items already on the list are
// skipped and named at the end; the first item that fails or is refused takes back the rows this
// quick order had added.
void TfrmODBBank::SetOnQuickOrder() {
    if (cboQuick->ItemIndex() < 0) return;
    const std::string id = cboQuick->ItemID();
    const int quick = LeadingNumber(id);
    if (quick <= 0) return;
    const std::string quickName = cboQuick->Text();
    pgeProduct->SetActivePage(TabDiag);
    StatusText("Initializing Quick Order");
    FLastItemID = id;
    FResponses->SetQuickOrder(quick);
    const TRestoredOrder order = ReadRestoredOrder();
    // Rows from this index on belong to the quick order: with two rows present it is 2, and
    // DropLinesFrom(2) leaves exactly those two. It is reset to -1 on each way out.
    FQuickStart = uSelectedItems.Count();
    rtl::TScopeExit done([this] {
        FQuickStart = -1;
        StatusText("");
    });
    RestoreOrderWide(order, true);
    std::vector<std::string> listed;
    for (const TRestoredItem& item : order.Items) {
        const TRestore result = RestoreItem(item, order);
        if (result == TRestore::Listed) {
            // a quick order picked again must not double what is ordered
            const std::string name = item.Name.empty() ? item.ID : item.Name;
            if (std::find(listed.begin(), listed.end(), name) == listed.end()) listed.push_back(name);
            continue;
        }
        if (result == TRestore::Added) continue;
        // A refused component has already been explained by UnitsAcceptedAtAdding, so only a
        // failure gets a message here.
        if (result == TRestore::Failed)
            InfoBox("The quick order " + quickName + " cannot be used: " + (item.Name.empty() ? item.ID : item.Name) +
                        " can no longer be ordered in this dialog. Nothing of it was added.",
                    "Unable to Use Quick Order", ui::MB_OK | ui::MB_ICONWARNING);
        // refused or failed: what this quick order added goes, what the user had stays
        DropLinesFrom(FQuickStart);
        SelectQuietly(cboQuick, -1);
        return;
    }
    DisableComponentControls();
    DisableDiagTestControls();
    KeepRestoredReason(order);
    CheckRestoredList(true);
    SelectQuietly(cboQuick, -1);
    ShowQuickOrderInstructions();
    if (!listed.empty()) {
        std::string text = "Already on the list, not added again:";
        for (const std::string& name : listed) text += std::string(CRLF) + "  " + name;
        InfoBox(text, "Quick Order", ui::MB_OK | ui::MB_ICONINFORMATION);
    }
}

}  // namespace zelt
