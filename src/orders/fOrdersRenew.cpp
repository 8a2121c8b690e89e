/*
 * Renews orders in stages: the prescriber's authority is checked, clinic-medication rules may drop
 * orders, the dialog lets the user change refills or times, and each order left must pass its
 * order checks before it is renewed. Meanwhile an order's editable values hang on its LinkObject,
 * where measuring, drawing and the Change button find them through FieldsOf. ExecuteRenewOrders
 * owns those values; its exit guard detaches them, unlocks what was not renewed and hands the
 * caller the resulting list. The orders must therefore outlive the call.
 */
#include "orders/fOrdersRenew.h"

#include <algorithm>

#include "broker/MFunStr.h"
#include "chart/fPage.h"
#include "controls/fDateRange.h"
#include "foundation/QBFn.h"
#include "foundation/uConst.h"
#include "orders/UBACore.h"
#include "orders/fOCAccept.h"
#include "orders/fRenewOutMed.h"
#include "orders/rODMeds.h"
#include "orders/uODBase.h"
#include "orders/uOrderActionForm.h"
#include "orders/uOrders.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/HeaderControl.h"
#include "platform/ui/StdCtrls.h"
#include "session/rCore.h"
#include "session/rMisc.h"
#include "session/uCore.h"

namespace zelt {

namespace {

constexpr const char* FirstSection = "Order to be Renewed";
// A Windows list box takes row heights up to 255 pixels, so the text of a taller row is cut off.
constexpr int MaxRowHeight = 255;

std::string Reversed(std::string S) {
    std::reverse(S.begin(), S.end());
    return S;
}

// SendMessage returns only after the window has handled the message, so the order pointer need not
// live longer than the call. The main form stands in when the chart frame is no window control;
// with neither, nothing is sent.
void SendOrderMessage(TOrder* AnOrder, int Action) {
    ui::TWinControl* main = dynamic_cast<ui::TWinControl*>(ChartFrame());
    if (!main && ui::Application) main = ui::Application->MainForm();
    if (main)
        ui::SendMessage(main->Handle(), UM_NEWORDER, static_cast<ui::WPARAM>(Action),
                        reinterpret_cast<ui::LPARAM>(AnOrder));
}

std::string StartStopText(const TOrderRenewFields& Fields) {
    return "Start: " + Fields.StartTime + "\r\nStop: " + Fields.StopTime;
}

}  // namespace

std::string RenewRefusalText(const std::string& OrderText, const std::string& Answer) {
    // The answer is "code^detail". The detail is a schedule for code 2 and a date for codes 4 and
    // 5, so "2^3" ends in "Federal Schedule 3."; the other codes ignore it. An unknown code gives
    // an empty text.
    const std::string code = MFunStr::Piece(Answer, "^", 1), detail = MFunStr::Piece(Answer, "^", 2);
    std::string tail;
    if (code == "1")
        tail = "\r\ncould not be renewed. Provider does not have a\r\ncurrent, valid DEA# on record and is ineligible\r\nto "
               "sign the order.";
    else if (code == "2")
        tail = "\r\ncould not be renewed. Provider is not authorized\r\nto prescribe medications in Federal Schedule " +
               detail + ".";
    else if (code == "3")
        tail = "\r\ncould not be renewed. Provider does not have a\r\nvalid Detoxification/Maintenance ID number "
               "on\r\nrecord and is ineligible to sign the order.";
    else if (code == "4")
        tail = "\r\ncould not be renewed. Provider's DEA# expired on " + detail +
               "\r\nand no QZ# is assigned. Provider is ineligible to sign the order.";
    else if (code == "5")
        tail = "\r\ncould not be renewed. Provider's Detoxification/Maintenance\r\nID number expired due to an expired "
               "DEA# on " + detail + ".\r\nProvider is ineligible to sign the order.";
    else if (code == "6")
        tail = "\r\ncould not be renewed. Electronic prescription of medications in\r\nFederal Schedule 1 is "
               "prohibited.\r\n\r\nValid Schedule 1 investigational medications require paper prescription.";
    else
        return "";
    return "Order for controlled substance,\r\n\r" + OrderText + "\r" + tail;
}

// Patches the displayed text instead of composing it anew: each old value is looked up and
// replaced, and a new one is appended where the old is not found. The old values must therefore be
// those the text was last built with.
std::string RebuildRenewText(const std::string& NewText, int OldRefills, const std::string& OldComments,
                             const std::string& OldPickup, const TOrderRenewFields& Fields) {
    std::string text = NewText;
    // the comments, in capitals, at their last place or appended at the end
    {
        // Searching the reversed text finds the last occurrence first. With old comment "X" and
        // new comment "Y", "AX BX" is searched as "XB XA", becomes "YB XA" and turns back into "AX
        // BY".
        const std::string reversedText = Reversed(text);
        const std::string reversedOld = rtl::UpperCase(Reversed(OldComments));
        const std::string reversedNew = rtl::UpperCase(Reversed(Fields.Comments));
        // The search ignores case, but the pieces around the match are cut from the text as
        // written, so only the comment turns into capitals.
        const size_t at = reversedOld.empty() ? std::string::npos : rtl::UpperCase(reversedText).find(reversedOld);
        std::string result;
        if (at != std::string::npos)
            result = reversedText.substr(0, at) + reversedNew + reversedText.substr(at + reversedOld.size());
        else
            result = reversedNew + reversedText;
        text = Reversed(result);
    }
    {
        const std::string oldRefills = std::to_string(OldRefills) + " refills";
        const std::string newRefills = std::to_string(Fields.Refills) + " refills";
        // Going from 3 to 5 turns "3 refills" into "5 refills"; a text without the old phrase gets
        // " 5 refills" at its end.
        const size_t at = text.find(oldRefills);
        if (at != std::string::npos) text.replace(at, oldRefills.size(), newRefills);
        else text += " " + newRefills;
    }
    {
        const std::string newPickup = PickupText(Fields.Pickup);
        // An empty string is found at position 0, which would put the new pick-up in front of the
        // text; it is appended instead.
        const size_t at = OldPickup.empty() ? std::string::npos : text.find(OldPickup);
        if (at != std::string::npos) text.replace(at, OldPickup.size(), newPickup);
        else text += newPickup;
    }
    return text;
}

TfrmRenewOrders::TfrmRenewOrders(rtl::TComponent* AOwner) : TfrmAutoSz(AOwner) {
    SetName("frmRenewOrders");
    SetCaption("Renew Orders");
    SetPosition(ui::poScreenCenter);
    SetClientSize(560, 340);
    auto* pnlBottom = ui::Place<ui::TPanel>(this, this, "pnlBottom", 0, 300, 560, 40);
    pnlBottom->SetAlign(ui::alBottom);
    pnlBottom->SetBevelOuter(ui::bvNone);
    cmdChange = ui::Place<ui::TButton>(this, pnlBottom, "cmdChange", 8, 8, 170, 25);
    cmdChange->SetCaption("Change...");
    cmdChange->SetEnabled(false);
    cmdOK = ui::Place<ui::TButton>(this, pnlBottom, "cmdOK", 398, 8, 75, 25);
    cmdOK->SetCaption("OK");
    cmdOK->SetDefault(true);
    cmdOK->SetAnchors(ui::akRight | ui::akBottom);
    cmdCancel = ui::Place<ui::TButton>(this, pnlBottom, "cmdCancel", 478, 8, 75, 25);
    cmdCancel->SetCaption("Cancel");
    cmdCancel->SetCancel(true);
    cmdCancel->SetAnchors(ui::akRight | ui::akBottom);
    hdrOrders = ui::Place<ui::THeaderControl>(this, this, "hdrOrders", 0, 0, 560, 20);
    hdrOrders->SetAlign(ui::alTop);
    ui::THeaderSection* first = hdrOrders->Sections()->Add();
    first->SetText(FirstSection);
    // Three quarters and one quarter of the width, rounded: 420 and 140 at 560. DrawRow and
    // MeasureRow take their columns from these sections.
    first->SetWidth(static_cast<int>(ClientWidth() * 0.75 + 0.5));
    ui::THeaderSection* second = hdrOrders->Sections()->Add();
    second->SetText("Start/Stop Time");
    second->SetWidth(static_cast<int>(ClientWidth() * 0.25 + 0.5));
    lstOrders = ui::Place<ui::TListBox>(this, this, "lstOrders", 0, 20, 560, 280);
    lstOrders->SetAlign(ui::alClient);
    lstOrders->SetStyle(ui::lbOwnerDrawVariable);
    lstOrders->SetShowHint(true);
    lstOrders->OnMeasureItem = [this](ui::TWinControl*, int Index, int& Height) { MeasureRow(Index, Height); };
    lstOrders->OnDrawItem = [this](ui::TWinControl*, int Index, ui::TRect Rect, ui::TOwnerDrawState) { DrawRow(Index, Rect); };
    lstOrders->OnClick = [this](rtl::TObject*) { lstOrdersClick(); };
    hdrOrders->OnSectionResize = [this](ui::THeaderControl*, ui::THeaderSection*) { lstOrders->Invalidate(); };
    cmdChange->OnClick = [this](rtl::TObject*) { cmdChangeClick(); };
    // ExecuteRenewOrders looks at OKPressed and not at the modal result.
    cmdOK->OnClick = [this](rtl::TObject*) {
        OKPressed = true;
        SetModalResult(ui::mrOk);
    };
    cmdCancel->OnClick = [this](rtl::TObject*) { SetModalResult(ui::mrCancel); };
}

TfrmRenewOrders::~TfrmRenewOrders() = default;

// Null for no order, no linked object or a linked object of another type, so callers need only
// this one test.
TOrderRenewFields* TfrmRenewOrders::FieldsOf(TOrder* Order) {
    return Order ? dynamic_cast<TOrderRenewFields*>(Order->LinkObject) : nullptr;
}

// This is the string stored in the list; DrawRow paints from the fields instead. Both have to be
// refreshed after a change.
std::string TfrmRenewOrders::RowText(const TOrderRenewFields& Fields, const std::string& First) {
    std::string text;
    if (!Fields.NewText.empty()) text = First + ": " + Fields.NewText + "\r\n";
    if (Fields.BaseType == RenewTextOrder) text += StartStopText(Fields);
    return text;
}

void TfrmRenewOrders::MeasureRow(int Index, int& Height) {
    Height = 15;
    if (Index < 0 || Index >= lstOrders->Count()) return;
    auto* order = dynamic_cast<TOrder*>(lstOrders->Items()->Objects(Index));
    TOrderRenewFields* fields = FieldsOf(order);
    if (!fields) return;
    ui::TCanvas* canvas = lstOrders->Canvas();
    canvas->Font()->Assign(lstOrders->Font());
    auto heightOf = [&](const std::string& Text, int Width) {
        // Six pixels less than the column, matching the three DrawRow leaves free on each side; at
        // least 1, so a column dragged shut still gives a valid rectangle.
        ui::TRect rect{0, 0, std::max(Width - 6, 1), 0};
        int h = canvas->DrawText(Text, rect, ui::DT_CALCRECT | ui::DT_WORDBREAK | ui::DT_NOPREFIX);
        return std::min(h, MaxRowHeight);
    };
    const int h0 = heightOf(fields->NewText, hdrOrders->Sections()->Items(0)->Width());
    // Only text orders show times, so for the others the second column adds no height.
    const int h1 = fields->BaseType == RenewTextOrder ? heightOf(StartStopText(*fields), hdrOrders->Sections()->Items(1)->Width()) : 0;
    // The taller column decides, with 15 as the least.
    Height = std::max({h0, h1, 15});
}

void TfrmRenewOrders::DrawRow(int Index, ui::TRect Rect) {
    ui::TCanvas* canvas = lstOrders->Canvas();
    canvas->FillRect(Rect);
    auto* order = dynamic_cast<TOrder*>(lstOrders->Items()->Objects(Index));
    TOrderRenewFields* fields = FieldsOf(order);
    if (!fields) return;
    // The dividing line follows the first header section, so columns move when the user drags the
    // header.
    const int split = Rect.Left + hdrOrders->Sections()->Items(0)->Width();
    canvas->Pen()->SetColor(Get508CompliantColor(ui::clSilver));
    canvas->MoveTo(Rect.Left, Rect.Bottom - 1);
    canvas->LineTo(Rect.Right, Rect.Bottom - 1);
    canvas->MoveTo(split, Rect.Top);
    canvas->LineTo(split, Rect.Bottom);
    ui::TRect left{Rect.Left + 3, Rect.Top, split - 3, Rect.Bottom};
    canvas->DrawText(fields->NewText, left, ui::DT_WORDBREAK | ui::DT_NOPREFIX);
    if (fields->BaseType == RenewTextOrder) {
        ui::TRect right{split + 3, Rect.Top, Rect.Right - 3, Rect.Bottom};
        canvas->DrawText(StartStopText(*fields), right, ui::DT_WORDBREAK | ui::DT_NOPREFIX);
    }
}

void TfrmRenewOrders::lstOrdersClick() {
    TOrderRenewFields* fields = FieldsOf(dynamic_cast<TOrder*>(lstOrders->Items()->Objects(lstOrders->ItemIndex())));
    const int type = fields ? fields->BaseType : 0;
    // Only these two types have something to change here. Orders of other types can be renewed,
    // but as they are.
    if (type == RenewOutpatientMed) {
        cmdChange->SetCaption("Change Refills/Pick Up...");
        cmdChange->SetEnabled(true);
    } else if (type == RenewTextOrder) {
        cmdChange->SetCaption("Change Start/Stop...");
        cmdChange->SetEnabled(true);
    } else {
        cmdChange->SetCaption("Change...");
        cmdChange->SetEnabled(false);
    }
}

void TfrmRenewOrders::cmdChangeClick() {
    const int row = lstOrders->ItemIndex();
    auto* order = row >= 0 ? dynamic_cast<TOrder*>(lstOrders->Items()->Objects(row)) : nullptr;
    TOrderRenewFields* fields = FieldsOf(order);
    if (!fields) return;
    if (fields->BaseType == RenewOutpatientMed) {
        // The old values are kept before the dialog overwrites the fields, because
        // RebuildRenewText needs them to find the places to replace.
        const int oldRefills = fields->Refills;
        const std::string oldComments = fields->Comments, oldPickup = PickupText(fields->Pickup);
        if (ExecuteRenewOutMed(fields->Refills, fields->Comments, fields->Pickup, *order))
            fields->NewText = RebuildRenewText(fields->NewText, oldRefills, oldComments, oldPickup, *fields);
    } else if (fields->BaseType == RenewTextOrder) {
        // The dialog works on copies, so a cancelled one leaves the order's times alone.
        std::string start = fields->StartTime, stop = fields->StopTime;
        if (ExecuteDateRange(start, stop, "FT", "Change Start/Stop Dates",
                             "Enter the start and stop times for this order.  Stop time is optional.", "Start Date/Time",
                             "Stop Date/Time")) {
            fields->StartTime = start;
            fields->StopTime = stop;
        }
    }
    // Run after Cancel as well; the string is then simply rebuilt from unchanged fields.
    lstOrders->Items()->SetStrings(row, RowText(*fields, FirstSection));
    lstOrders->Invalidate();
}

// Fills OCList with the order checks and returns whether the user accepts them. The same list
// later goes to RenewOrder, so the caller must hand it in empty for each order.
bool TfrmRenewOrders::AcceptOrderCheckOnRenew(const std::string& AnOrderID, rtl::TStrings* OCList) {
    const std::string data = DataForOrderCheck(AnOrderID);
    const std::string filler = MFunStr::Piece(data, "^", 2);
    rtl::TStringList items;
    for (int i = 1;; ++i) {
        const std::string piece = MFunStr::Piece(data, "|", i);
        // The first piece of at most one character ends the list: "AB|CD|" gives "AB" and "CD",
        // then the empty third piece stops the loop.
        if (piece.size() <= 1) break;
        items.Add(piece);
    }
    OrderChecksOnAccept(OCList, filler, "", &items, AnOrderID, "1");
    return AcceptOrderWithChecks(OCList);
}

bool ExecuteRenewOrders(TOrderRefs& SelectedList) {
    if (SelectedList.empty()) return false;
    // A copy of the full list, since SelectedList is emptied and refilled on the way while the
    // guard must still reach every order given.
    const TOrderRefs given = SelectedList;
    TOrderRefs renewed;
    bool authorityEnded = false;
    auto dialog = rtl::CreateUnique<TfrmRenewOrders>(nullptr);
    TfrmRenewOrders* form = dialog.get();
    std::vector<std::unique_ptr<TOrderRenewFields>> fields;
    // Declared after the dialog and the fields, so it runs while both still exist. It covers every
    // return below and exceptions too.
    rtl::TScopeExit finish([&] {
        // every order given and not renewed goes back: nothing is left locked behind the user
        for (TOrder* order : given)
            if (std::find(renewed.begin(), renewed.end(), order) == renewed.end()) UnlockOrder(order->ID);
        // When the authority check ends the renewal the caller gets its whole list back. Otherwise
        // it gets what is left in the dialog's list: after a finished run, exactly the renewed
        // orders.
        SelectedList = authorityEnded ? given : form->OrderList;
        // The fields are freed when this function ends, so links to them are cut first; otherwise
        // the orders would keep dangling pointers.
        for (TOrder* order : given)
            if (order->LinkObject && TfrmRenewOrders::FieldsOf(order)) order->LinkObject = nullptr;
        SaveUserBounds(form);
    });
    ResizeFormToFont(form);
    SetFormPosition(form);

    // the prescriber's authority for each controlled substance
    TOrderRefs passing;
    bool inpatient = false;
    for (TOrder* order : SelectedList) {
        const std::string package = GetPackageByOrderID(order->ID);
        // Packages not starting with "XZ" skip the authority check and pass.
        if (package.rfind("XZ", 0) == 0) {
            if (package == "XZY") inpatient = false;
            else if (package == "XZQ") inpatient = true;
            const int orderable = GetOrderableIen(order->ID);
            std::string answer = DEACheckFailed(orderable, inpatient);
            // Repeats until the answer is no refusal. A code outside 1 to 6, or one that is not a
            // number and so reads as 0, lets the order through.
            while (true) {
                const int code = rtl::StrToIntDef(MFunStr::Piece(answer, "^", 1), 0);
                if (code < 1 || code > 6) break;
                const std::string text = RenewRefusalText(order->Text, answer);
                // No retry is offered here, because the prohibition does not depend on who the
                // provider is.
                if (code == 6) {
                    InfoBox(text, "Order not renewed", ui::MB_OK);
                    authorityEnded = true;
                    return false;
                }
                if (InfoBox(text + "\r\n\r\nClick RETRY to select another provider.\r\nClick CANCEL to cancel the current "
                                   "renewal.",
                            "Order not renewed", ui::MB_RETRYCANCEL) != ui::IDRETRY) {
                    // Cancel ends the renewal of the whole selection, not only of this order;
                    // nothing has been renewed yet at this stage.
                    authorityEnded = true;
                    return false;
                }
                DEAContext = true;
                if (IChartFrame* frame = ChartFrame()) frame->UpdateProviderLocation();
                // Asked again for the same item, now that the user has had the chance to change
                // the provider.
                answer = DEACheckFailed(orderable, inpatient);
            }
        }
        passing.push_back(order);
    }
    SelectedList.clear();
    form->OrderList = passing;

    // the clinic-medication rules, last to first
    for (int i = static_cast<int>(form->OrderList.size()) - 1; i >= 0; --i) {
        bool isIMO = false;
        std::string error;
        if (!IMOActionValidation("RENEW^" + form->OrderList[i]->ID, isIMO, error, 'C')) {
            // Going from last to first, an erased entry shifts only those already looked at. The
            // dropped order is unlocked by the guard, since it never reaches the renewed list.
            form->OrderList.erase(form->OrderList.begin() + i);
            if (!error.empty()) InfoBox(error, "Inpatient medication order on outpatient authorization required", ui::MB_OK);
        }
    }

    for (TOrder* order : form->OrderList) {
        auto renew = std::make_unique<TOrderRenewFields>();
        LoadRenewFields(*renew, order->ID);
        // The pick-up text is added here so that RebuildRenewText can later find and replace it.
        // The fields must be loaded first, as the pick-up comes from them.
        renew->NewText = order->Text + PickupText(renew->Pickup);
        // A plain pointer; the vector takes ownership below. Moving the unique_ptr does not move
        // the object, so the link stays valid.
        order->LinkObject = renew.get();
        form->lstOrders->Items()->AddObject(TfrmRenewOrders::RowText(*renew, FirstSection), order);
        fields.push_back(std::move(renew));
    }
    // With no orders left the dialog is skipped, OKPressed stays false and the function returns
    // false.
    if (!form->OrderList.empty()) form->ShowModal();
    if (!form->OKPressed) return false;

    rtl::TStringList checks;
    std::string filler;
    for (int i = static_cast<int>(form->OrderList.size()) - 1; i >= 0; --i) {
        TOrder* order = form->OrderList[i];
        checks.Clear();
        // The mark set after the renewal must name the order as it was, so its ID is kept before
        // RenewOrder gets hold of the order.
        const std::string oldID = order->ID;
        SourceOrderID = oldID;
        if (BILLING_AWARE) CopyTreatmentFactorsDxsToRenewedOrder();
        const int group = CheckOrderGroup(order->ID);
        if (group == 1) filler = "XZU";
        else if (group == 2) filler = "XZY";
        if (!filler.empty() && AddFillerAppID(filler) && OrderChecksEnabled()) {
            StatusText("Order Checking...");
            const std::string display = OrderChecksOnDisplay(filler);
            StatusText("");
            // These checks only inform; the decision falls in AcceptOrderCheckOnRenew.
            if (!display.empty()) InfoBox(display, "Order Checks", ui::MB_OK);
        }
        if (!form->AcceptOrderCheckOnRenew(order->ID, &checks)) {
            // Declining the checks drops this order alone, and the loop goes on with the one
            // before it.
            form->OrderList.erase(form->OrderList.begin() + i);
            continue;
        }
        // Stays 0 unless the order is a clinic one and either the patient is an inpatient or the
        // encounter, at a valid location, lies later than WQToday().
        double appointment = 0;
        if (IsIMOOrder(order->ID) && Encounter && Patient &&
            ((IsValidIMOLoc(Encounter->Location(), Patient->DFN()) && Encounter->DateTime() > WQToday()) ||
             Patient->Inpatient()))
            appointment = Encounter->DateTime();
        const bool complex = IsComplexOrder(order->ID);
        RenewOrder(*order, *TfrmRenewOrders::FieldsOf(order), complex ? 1 : 0, appointment, &checks);
        order->ActionOn = oldID + "=RN";
        // From here on the guard leaves the order locked.
        renewed.push_back(order);
        // Sent last, so that the receiver finds the renewed order with its "=RN" mark already set.
        SendOrderMessage(order, complex ? OA_COMPLEX_RENEW : OA_ACTION);
    }
    // True once OK was pressed, even if the checks of all the orders were declined; the returned
    // list tells which were renewed.
    return true;
}

}  // namespace zelt
