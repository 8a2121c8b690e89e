/*
 * Lets the user pick which unsigned orders to sign, takes the signature code and sends the checked
 * orders. ExecuteSignOrders drives it: it splits the orders between an ordinary and a
 * controlled-substance list, fits the layout to what is listed, runs the dialog and then reads the
 * check states back from its rows. Each list has its own registry, SigItems or SigItemsCS,
 * addressed by row index, so a list and its registry must be filled and emptied together. The
 * dialog only validates and encrypts the code; sending, reporting and printing follow while the
 * form still exists, because they read its lists.
 */
#include "orders/fOrdersSign.h"

#include <algorithm>

#include "accessibility/QZ508StaticText.h"
#include "accessibility/QZProcesses.h"
#include "broker/Hash.h"
#include "broker/MFunStr.h"
#include "broker/QBNet.h"
#include "broker/Trpcb.h"
#include "chart/fPage.h"
#include "controls/QBCtrlsCaption.h"
#include "foundation/QBFn.h"
#include "orders/UBACore.h"
#include "orders/fCSRemaining.h"
#include "orders/fCoPayDesc.h"
#include "orders/fOrdersRelease.h"
#include "orders/fPrintLocation.h"
#include "orders/fSignDialogParts.h"
#include "orders/oPKIEncryption.h"
#include "orders/rODLab.h"
#include "orders/rODMeds.h"
#include "orders/uOrderSendReply.h"
#include "orders/uOrders.h"
#include "orders/uSignItems.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/CheckLst.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/StdCtrls.h"
#include "reports/fRptBox.h"
#include "session/rCore.h"
#include "session/uCore.h"

namespace zelt {

// Points to the latest dialog constructed; the destructor clears it only if it still points to the
// one being destroyed.
TfrmSignOrders* frmSignOrders = nullptr;

namespace {

constexpr const char* NonQZMeds = "Non-QZ Meds";
constexpr int ItemTypeOrder = 20;
constexpr int MinRowHeight = 15;
constexpr int MaxRowHeight = 255;

// Matches by object identity, not by ID. It gives -1 for an order that was refused while the lists
// were filled or whose list was emptied afterwards.
int RowOfOrder(ui::TCheckListBox* List, const TOrder* Order) {
    for (int i = 0; i < List->Count(); ++i)
        if (TfrmSignOrders::OrderOf(List, i) == Order) return i;
    return -1;
}

}  // namespace

// Builds the controls and wires the handlers only; the rows, the signer's texts and the final
// layout come from ExecuteSignOrders.
TfrmSignOrders::TfrmSignOrders(rtl::TComponent* AOwner) : TfrmBase508Form(AOwner) {
    SetName("frmSignOrders");
    SetCaption("Sign Orders");
    SetPosition(ui::poMainFormCenter);
    SetClientSize(600, 520);
    Constraints()->SetMinWidth(440);
    Constraints()->SetMinHeight(240);
    frmSignOrders = this;

    PlaceSignerTop(this, 600, 150, 150, "Outpatient Medications Related To:", pnlTop, fraCoPay, pnlProvInfo,
                   lblProvInfo);

    pnlEsig = ui::Place<ui::TPanel>(this, this, "pnlEsig", 0, 466, 600, 54);
    pnlEsig->SetAlign(ui::alBottom);
    pnlEsig->SetBevelOuter(ui::bvNone);
    lblESCode = ui::Place<ui::TLabel>(this, pnlEsig, "lblESCode", 8, 4, 200, 16);
    lblESCode->SetCaption("Electronic Signature Code");
    txtESCode = ui::Place<ui::TEdit>(this, pnlEsig, "txtESCode", 8, 22, 200, 24);
    txtESCode->SetPasswordChar(U'*');
    lblESCode->SetFocusControl(txtESCode);
    cmdOK = ui::Place<ui::TButton>(this, pnlEsig, "cmdOK", 436, 22, 75, 25);
    cmdOK->SetCaption("Sign");
    cmdOK->SetDefault(true);
    cmdOK->SetAnchors(ui::akRight | ui::akBottom);
    cmdCancel = ui::Place<ui::TButton>(this, pnlEsig, "cmdCancel", 517, 22, 75, 25);
    cmdCancel->SetCaption("Cancel");
    cmdCancel->SetCancel(true);
    cmdCancel->SetAnchors(ui::akRight | ui::akBottom);

    PlaceDEAText(this, 416, 600, pnlDEAText, lblDEAText);

    pnlCombined = ui::Place<ui::TPanel>(this, this, "pnlCombined", 0, 150, 600, 266);
    pnlCombined->SetAlign(ui::alClient);
    pnlCombined->SetBevelOuter(ui::bvNone);
    PlaceCSList(this, pnlCombined, 136, 600, "pnlCSOrderList", "lblCSOrderList", "clstCSOrders", pnlCSOrderList,
                lblCSOrderList, clstCSOrders, lblSmartCardNeeded);
    pnlOrderList = ui::Place<ui::TPanel>(this, pnlCombined, "pnlOrderList", 0, 0, 600, 136);
    pnlOrderList->SetAlign(ui::alClient);
    pnlOrderList->SetBevelOuter(ui::bvNone);
    lblOrderList = ui::Place<ui::TLabel>(this, pnlOrderList, "lblOrderList", 8, 2, 400, 16);
    lblOrderList->SetCaption("All Orders Except Controlled Substance EPCS Orders");
    clstOrders = ui::Place<TCaptionCheckListBox>(this, pnlOrderList, "clstOrders", 8, 26, 584, 106);
    clstOrders->SetAnchors(ui::akLeft | ui::akTop | ui::akRight | ui::akBottom);
    // Both lists share the same handlers, and each lambda captures its own list so that ClickCheck
    // and MeasureRow can choose the matching registry.
    for (TCaptionCheckListBox* list : {clstOrders, clstCSOrders}) {
        list->SetCaption("The following orders will be signed -");
        list->SetStyle(ui::lbOwnerDrawVariable);
        list->SetAllowGrayed(true);
        list->SetShowHint(true);
        list->OnClickCheck = [this, list](rtl::TObject*) { ClickCheck(list); };
        list->OnMeasureItem = [this, list](ui::TWinControl*, int Index, int& Height) { MeasureRow(list, Index, Height); };
        list->OnDrawItem = [this, list](ui::TWinControl*, int Index, ui::TRect Rect, ui::TOwnerDrawState) {
            DrawRow(list, Index, Rect);
        };
        // Space toggles a row, so the captions are rebuilt on key up, once the new state can be
        // read.
        list->OnKeyUp = [this](rtl::TObject*, ui::Word& Key, ui::TShiftState) {
            if (Key == ui::VK_SPACE && ScreenReaderActive()) ApplyScreenReaderCaptions();
        };
        list->OnMouseMove = [this](rtl::TObject* Sender, ui::TShiftState, int X, int Y) { ListMouseMove(Sender, X, Y); };
    }
    // Key preview lets the form see Alt+S before the focused control does. Setting Key to 0 then
    // keeps that control from handling it as well.
    SetKeyPreview(true);
    OnKeyDown = [this](rtl::TObject*, ui::Word& Key, ui::TShiftState Shift) {
        if (Key == 'S' && (Shift & ui::ssAlt) && clstOrders->Count() > 0) {
            clstOrders->ClearSelection();
            clstOrders->SetItemIndex(0);
            SetActiveControl(clstOrders);
            Key = 0;
        }
    };
    OnShow = [this](rtl::TObject*) {
        if (txtESCode->Visible() && pnlEsig->Visible()) SetActiveControl(txtESCode);
        clstOrders->SetTabOrder(0);
        if (ScreenReaderActive()) ApplyScreenReaderCaptions();
        if (clstOrders->Count() == 1) clstOrders->SetItemIndex(0);
    };
    for (ui::TPanel* panel : {pnlOrderList, pnlCSOrderList})
        panel->OnResize = [this](rtl::TObject*) { StretchLoneList(); };
    // Painting may call this repeatedly; StretchLoneList sets a size only when it differs, so it
    // settles after one pass.
    OnPaint = [this](rtl::TObject*) { StretchLoneList(); };
    cmdOK->OnClick = [this](rtl::TObject*) { cmdOKClick(); };
    cmdCancel->OnClick = [this](rtl::TObject*) { SetModalResult(ui::mrCancel); };
}

TfrmSignOrders::~TfrmSignOrders() {
    if (frmSignOrders == this) frmSignOrders = nullptr;
}

// Null for an index out of range, such as -1 when no row is selected, and for a row whose object
// is not a TOrder. Callers test the result instead of the index.
TOrder* TfrmSignOrders::OrderOf(ui::TCheckListBox* List, int Index) {
    if (Index < 0 || Index >= List->Count()) return nullptr;
    return dynamic_cast<TOrder*>(List->Items()->Objects(Index));
}

// One checked order whose Signature is not 3 is enough, in either list. Grayed rows do not count.
bool TfrmSignOrders::SignatureRequired() const {
    for (ui::TCheckListBox* list : {static_cast<ui::TCheckListBox*>(clstOrders), static_cast<ui::TCheckListBox*>(clstCSOrders)})
        for (int i = 0; i < list->Count(); ++i)
            if (list->State(i) == ui::cbChecked)
                if (TOrder* order = OrderOf(list, i); order && order->Signature != 3) return true;
    return false;
}

// Carries a click through to the registry and to sibling orders, then works out again which
// warnings and signature controls show. The registry is addressed by the list's row index, so the
// two must stay in step.
void TfrmSignOrders::ClickCheck(ui::TCheckListBox* List) {
    TSigItems& registry = List == clstCSOrders ? SigItemsCS() : SigItems();
    const int index = List->ItemIndex();
    if (TOrder* order = OrderOf(List, index)) {
        const bool checked = List->State(index) == ui::cbChecked;
        registry.EnableSettings(index, checked);
        // the children of a complex order go with the one clicked
        if (!order->ParentID.empty())
            for (int i = 0; i < List->Count(); ++i) {
                // If rows 0, 2 and 3 share a ParentID and row 2 is clicked, rows 0 and 3 take its
                // state and their registry settings follow. Orders with an empty ParentID are
                // never grouped.
                TOrder* other = OrderOf(List, i);
                if (i == index || !other || other->ParentID != order->ParentID) continue;
                List->SetState(i, List->State(index));
                registry.EnableSettings(i, checked);
            }
    }
    // Scans the whole list instead of using the clicked row, because another controlled-substance
    // row may still be checked. Orders pending discontinuation do not bring up the notices.
    bool csChecked = false;
    for (int i = 0; i < clstCSOrders->Count(); ++i)
        if (clstCSOrders->State(i) == ui::cbChecked)
            if (TOrder* order = OrderOf(clstCSOrders, i); order && !order->IsOrderPendDC) csChecked = true;
    lblDEAText->SetVisible(csChecked);
    lblSmartCardNeeded->SetVisible(csChecked);
    const bool required = SignatureRequired();
    lblESCode->SetVisible(required);
    txtESCode->SetVisible(required);
    // ClickCheck may run before the form is shown; focus moves only once it is visible.
    if (required && Visible()) SetActiveControl(txtESCode);
}

// Each failed check returns without setting the modal result, so the dialog stays open for another
// try. The order matters: the code is validated, then the factors are checked, and only then is it
// encrypted and the box cleared.
void TfrmSignOrders::cmdOKClick() {
    std::string code;
    // Wipes the plain code on every way out, including the early returns.
    rtl::TScopeExit wipe([&code] { WipeText(code); });
    if (txtESCode->Visible()) {
        code = txtESCode->Text();
        if (code.empty()) {
            InfoBox("An electronic signature code must be entered to sign orders.", "Electronic Signature Code Required",
                    ui::MB_OK);
            return;
        }
        if (!ValidESCode(code)) {
            InfoBox("The electronic signature code entered is not valid.", "Invalid Electronic Signature Code", ui::MB_OK);
            SetActiveControl(txtESCode);
            txtESCode->SelectAll();
            return;
        }
    }
    if (!SignFactorsAnswered()) return;
    // With the box hidden no code was asked for, and the empty string is what is later passed to
    // SendOrders.
    ESCode = txtESCode->Visible() ? Encrypt(code) : std::string();
    txtESCode->SetText("");
    OKPressed = true;
    SetModalResult(ui::mrOk);
}

void TfrmSignOrders::ApplyScreenReaderCaptions() {
    CaptionCheckStates<TOrder>(clstOrders);
    CaptionCheckStates<TOrder>(clstCSOrders);
}

// For an index outside the list the height stays at SigItemHeight. Otherwise the text is measured
// in the list's own font, within the width the factor columns leave free.
void TfrmSignOrders::MeasureRow(ui::TCheckListBox* List, int Index, int& Height) {
    Height = SigItemHeight();
    if (Index < 0 || Index >= List->Count()) return;
    // with the factor columns drawn, the text keeps to their left: it wraps there
    const ui::TRect rect = (List == clstCSOrders ? SigItemsCS() : SigItems()).RowTextBounds(List, Index);
    ui::TCanvas* canvas = List->Canvas();
    canvas->Font()->Assign(List->Font());
    // A text 300 high is cut to 255, and one measured at 12 is raised to 15, while 13 stays 13.
    Height = std::min(OrderRowTextHeight(canvas, List->Items()->Strings(Index), rect), MaxRowHeight);
    if (Height < 13) Height = MinRowHeight;
}

void TfrmSignOrders::DrawRow(ui::TCheckListBox* List, int Index, ui::TRect Rect) {
    DrawOrderRow(List->Canvas(), List->Items()->Strings(Index), Rect);
}

// Acts only when exactly one list has rows, and grows that list to fill its panel. With a panel
// 600 by 136 and the list at 8, 26, the list becomes 588 by 106, leaving 4 at the right and
// bottom. Sizes of zero or less are ignored.
void TfrmSignOrders::StretchLoneList() {
    const auto stretch = [](ui::TCheckListBox* List, ui::TPanel* Panel) {
        const int width = Panel->ClientWidth() - List->Left() - 4, height = Panel->ClientHeight() - List->Top() - 4;
        if (width > 0 && width != List->Width()) List->SetWidth(width);
        if (height > 0 && height != List->Height()) List->SetHeight(height);
    };
    if (clstCSOrders->Count() == 0 && clstOrders->Count() > 0) stretch(clstOrders, pnlOrderList);
    else if (clstOrders->Count() == 0 && clstCSOrders->Count() > 0) stretch(clstCSOrders, pnlCSOrderList);
}

// Both lists share FLastHintItem, the hint state handed to ShowRowHint. A sender of another type
// raises an exception.
void TfrmSignOrders::ListMouseMove(rtl::TObject* Sender, int X, int Y) {
    auto* list = dynamic_cast<TCaptionCheckListBox*>(Sender);
    if (!list) throw rtl::Exception("Invalid sender in MouseMove");
    ShowRowHint(list, X, Y, FLastHintItem);
}

// ---- Running

bool ExecuteSignOrders(const TOrderRefs& SelectedList) {
    // Unlocks the orders given on every way out: an empty list, Cancel, an exception or a finished
    // signing. Being declared before the dialog, it runs after the form is destroyed.
    rtl::TScopeExit unlock([&SelectedList] { UnlockOrders(SelectedList); });
    if (SelectedList.empty()) return false;
    auto dialog = rtl::CreateUnique<TfrmSignOrders>(nullptr);
    TfrmSignOrders* form = dialog.get();
    LoadSignerTexts(form->lblDEAText, form->lblProvInfo);
    if (BILLING_AWARE) {
        // the host's billing data of the unsigned orders, before the lists are built; which of
        // them billing asks about the lists' registries ask themselves
        rtl::TStringList ids;
        for (const TOrder* order : SelectedList) ids.Add(order->ID);
        const std::unique_ptr<rtl::TStringList> billing = rpcGetUnsignedOrdersBillingData(ids);
        CompleteUnsignedBillingInfo(*billing);
    }
    // The registries outlive the dialog, so entries from an earlier signing must go before rows
    // are added, or their indexes would not match the new lists.
    SigItems().ResetOrders();
    SigItemsCS().ResetOrders();
    for (TOrder* order : SelectedList) {
        ui::TCheckListBox* list = form->clstOrders;
        // A controlled substance pending discontinuation or hold is signed with the ordinary
        // orders, and so skips the authority check below.
        if (order->IsControlledSubstance && !order->IsOrderPendDC && !IsPendingHold(order->ID)) {
            // The part before the first semicolon is looked up: "1234;2" gives "1234".
            const int orderable = GetOrderableIen(MFunStr::Piece(order->ID, ";", 1));
            // Any answer but "0" leaves the order out of both lists. Having no row, it is skipped
            // when the signed orders are collected, yet the scope exit still unlocks it.
            if (DEACheckFailedAtSignature(orderable, User ? User->RUR() : 0, "O") != "0") {
                InfoBox("You are not authorized to Digitally Sign order: \r\n" + order->Text, "", ui::MB_OK);
                continue;
            }
            list = form->clstCSOrders;
        }
        const int index = list->Items()->AddObject(order->Text, order);
        // Ordinary orders start checked, while controlled substances must be checked by the user
        // one by one or with their siblings.
        list->SetState(index, list == form->clstOrders ? ui::cbChecked : ui::cbUnchecked);
        if (order->DGroupName == NonQZMeds) list->SetState(index, ui::cbGrayed);
        (list == form->clstCSOrders ? SigItemsCS() : SigItems()).Add(ItemTypeOrder, order->ID, index);
    }
    // Clears the rows and the registry together, since registry entries refer to row indexes.
    auto emptyCS = [form] {
        form->clstCSOrders->Clear();
        SigItemsCS().ResetOrders();
    };
    if (form->clstCSOrders->Count() > 0) {
        if (!GetPKISite()) {
            InfoBox("Digital Signing of Controlled Substances is currently disabled for your site.", "", ui::MB_OK);
            emptyCS();
        }
    }
    // Counted again because the site check may just have emptied the list; the user then sees one
    // refusal, not two.
    if (form->clstCSOrders->Count() > 0) {
        if (!GetPKIUse()) {
            InfoBox("You are not currently permitted to digitally sign Controlled Substances.", "", ui::MB_OK);
            emptyCS();
        }
    }
    if (form->clstOrders->Count() == 0 && form->clstCSOrders->Count() == 0) return false;
    for (TSigItems* registry : {&SigItems(), &SigItemsCS()}) registry->ClearDrawItems();
    // The single | is deliberate: || would skip the second UpdateListBox once the first returned
    // true, leaving the controlled-substance list without its columns.
    const bool columns = SigItems().UpdateListBox(form->clstOrders) | SigItemsCS().UpdateListBox(form->clstCSOrders);
    form->fraCoPay->SetVisible(columns);
    SigItems().MoveBelow(*form->lblOrderList);
    SigItemsCS().MoveBelow(*form->lblCSOrderList);
    // the rows were measured before the columns took the lists' right part
    form->clstOrders->RemeasureItems();
    form->clstCSOrders->RemeasureItems();
    // Looks at all orders given, including any refused above. When every one has Signature 3, no
    // code is asked for.
    if (std::all_of(SelectedList.begin(), SelectedList.end(), [](TOrder* o) { return o->Signature == 3; })) {
        form->lblESCode->SetVisible(false);
        form->txtESCode->SetVisible(false);
    }
    form->pnlDEAText->SetVisible(true);
    form->txtESCode->SetText("");

    // the layout for what is listed
    const bool hasCS = form->clstCSOrders->Count() > 0, hasOrders = form->clstOrders->Count() > 0;
    // The label's height depends on the text loaded by LoadSignerTexts, so the panel is fitted
    // only now, before its height is used below.
    form->pnlProvInfo->SetHeight(form->lblProvInfo->Top() + form->lblProvInfo->Height() + 5);
    if (hasCS && hasOrders && !columns) {
        // With no factor columns the top panel shrinks to the height of the provider information,
        // and the lists gain the difference.
        const int freed = form->pnlTop->Height() - form->pnlProvInfo->Height();
        form->pnlTop->SetHeight(form->pnlTop->Height() - freed);
    } else if (hasCS && !hasOrders) {
        // Only controlled substances are listed, so their panel takes the whole area. The minimum
        // height is lowered first, as it would otherwise stop the form from shrinking: at height
        // 350 with 136 freed, the form needs 214, so a minimum of 240 drops to 214.
        const int freed = form->pnlOrderList->Height();
        form->pnlOrderList->SetVisible(false);
        form->pnlCSOrderList->SetAlign(ui::alClient);
        if (form->Constraints()->MinHeight() > form->Height() - freed)
            form->Constraints()->SetMinHeight(form->Height() - freed);
        form->SetHeight(form->Height() - freed);
        // Nothing is checked yet in this list, so no code is needed; ClickCheck shows the box
        // again once a checked order requires it.
        form->txtESCode->SetVisible(false);
        form->lblESCode->SetVisible(false);
    } else if (!hasCS) {
        // Without controlled substances their notices and list are hidden, and the top panel stays
        // only if it has factor columns to serve.
        form->pnlProvInfo->SetVisible(false);
        if (!columns) form->pnlTop->SetVisible(false);
        form->pnlDEAText->SetVisible(false);
        const int freed = form->pnlCSOrderList->Height();
        form->pnlCSOrderList->SetVisible(false);
        if (form->Constraints()->MinHeight() > form->Height() - freed)
            form->Constraints()->SetMinHeight(form->Height() - freed);
        form->SetHeight(form->Height() - freed);
    }
    // No controlled-substance row starts checked, so both notices stay hidden until ClickCheck
    // finds one.
    form->lblDEAText->SetVisible(false);
    form->lblSmartCardNeeded->SetVisible(false);
    bool anyChecked = false;
    for (int i = 0; i < form->clstOrders->Count(); ++i)
        if (form->clstOrders->State(i) == ui::cbChecked) anyChecked = true;
    // The test above covered all orders; this one covers only the checked rows, so the box also
    // goes when each of those has Signature 3. With none checked, the visibility set earlier
    // stands.
    if (anyChecked) {
        const bool required = form->SignatureRequired();
        form->lblESCode->SetVisible(required);
        form->txtESCode->SetVisible(required);
    }
    form->StretchLoneList();
    form->ShowModal();
    if (!form->OKPressed) return false;

    // This copy must live until SendOrders has used it; the scope exit then wipes it, on an
    // exception too.
    std::string ESCode = form->ESCode;
    rtl::TScopeExit wipe([&ESCode] { WipeText(ESCode); });
    rtl::TStringList sendList, csList;
    // Builds the entries to send from the final check states, in the order the caller gave. An
    // order "1234;1" becomes "1234;1^1^1^E" in sendList, or "1234;1^7^1^E" in csList if it must be
    // digitally signed first.
    for (TOrder* order : SelectedList) {
        int row = RowOfOrder(form->clstOrders, order);
        if (row >= 0) {
            // a "Non-QZ Meds" row is grayed: the user cannot uncheck it, and it is signed
            if (order->DGroupName == NonQZMeds) form->clstOrders->SetState(row, ui::cbChecked);
            if (form->clstOrders->State(row) != ui::cbChecked) continue;
            UpdateOrderDGIfNeeded(order->ID);
            sendList.Add(order->ID + "^1^1^E");
            continue;
        }
        row = RowOfOrder(form->clstCSOrders, order);
        if (row < 0 || form->clstCSOrders->State(row) != ui::cbChecked) continue;
        if (order->IsOrderPendDC) {
            UpdateOrderDGIfNeeded(order->ID);
            sendList.Add(order->ID + "^1^1^E");
        } else {
            csList.Add(order->ID + "^7^1^E");
        }
    }
    // Runs before sending because it is handed sendList as well. A failure is reported but does
    // not stop the ordinary orders from going out.
    if (csList.Count() > 0) {
        const std::string failure = SignCSOrdersInto(csList, sendList);
        if (!failure.empty())
            InfoBox("The Controlled Substance order(s) will remain unreleased." + failure, "", ui::MB_OK);
    }
    StatusText("Sending Orders to Service(s)...");
    // Clears the status line even if sending or printing throws.
    rtl::TScopeExit clearStatus([] { StatusText(""); });
    TSignPrintPlan plan;
    // With nothing to send, the location questions and SendOrders are skipped, but the reporting
    // and printing calls below still run with the empty list and an untouched plan.
    if (sendList.Count() > 0) {
        IChartFrame* frame = ChartFrame();
        // The print location is in question only for an inpatient whose encounter is at another
        // location than the patient's own. After an inactivity timeout nothing is asked, as nobody
        // may be there to answer.
        if (!(frame && frame->InactivityTimedOut()) && Patient && Encounter && Patient->Inpatient() &&
            Encounter->Location() != Patient->Location()) {
            const int loc = Encounter->Location();
            const std::string locName = Encounter->LocationName(), locText = Encounter->LocationText();
            const double dt = Encounter->DateTime();
            const char vc = Encounter->VisitCategory();
            rtl::TStringList printList;
            bool clinicOrders = false;
            for (TOrder* order : SelectedList) {
                const int row = RowOfOrder(form->clstOrders, order);
                const int csRow = RowOfOrder(form->clstCSOrders, order);
                const bool checked = (row >= 0 && form->clstOrders->State(row) == ui::cbChecked) ||
                                     (csRow >= 0 && form->clstCSOrders->State(csRow) == ui::cbChecked);
                if (!checked) continue;
                if (order->DGroupName == "Clinic Orders") clinicOrders = true;
                if (order->DGroupName.empty()) continue;
                // Discontinued orders go to the ward list without asking. A delayed order goes to
                // neither list, and the rest are offered to the user as "ID:text".
                if (order->ActionOn.find("DC") != std::string::npos || order->IsOrderPendDC) plan.WardList.Add(order->ID);
                else if (!order->IsDelayOrder) printList.Add(order->ID + ":" + order->Text);
            }
            // With nothing to ask about and nothing for the ward, for example when only delayed
            // orders are checked, printing is ruled out. If there are ward orders, the plan goes
            // on without the dialog.
            if (printList.Count() == 0) {
                if (plan.ClinicList.Count() == 0 && plan.WardList.Count() == 0) plan.PrintRuledOut = true;
            } else {
                TfrmPrintLocation::PrintLocation(&printList, loc, true, clinicOrders, plan.WardName, plan.WardIEN,
                                                 &plan.WardList, &plan.ClinicList, vc, dt, locText, locName);
            }
            // If no ward was chosen, or the dialog was not needed, the patient's current location
            // fills in.
            if (plan.WardIEN == 0 && plan.WardName.empty()) {
                std::string svc;
                CurrentLocationForPatient(Patient->DFN(), plan.WardIEN, plan.WardName, svc);
            }
        }
        TempEncounterLoc = 0;
        TempEncounterLocName.clear();
        SigItems().SaveSettings();
        SigItemsCS().SaveSettings();
        // The list is passed by pointer, and the same list is read for the report and for
        // printing, so it must not be rebuilt in between.
        SendOrders(&sendList, ESCode);
    }
    ReportSendReply(sendList, SelectedList, true);
    StatusText("");
    PrintReleasedOrders(sendList, plan, 'E');
    // Reads the rows of both lists, so the form must still exist here.
    CSRemaining(form->clstOrders->Items(), form->clstCSOrders->Items());
    // True means the user pressed Sign, even when no row was checked or a digital signature
    // failed.
    return true;
}

}  // namespace zelt
