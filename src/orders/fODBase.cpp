/*
 * Carries one order from an empty dialog to a saved entry in the session's changes. InitDialog
 * empties the controls and responses, SetupDialog loads an existing or quick order into
 * FResponses, and both the Accept button and a close with order text left lead to ValidSave, which
 * runs Validate, the order checks and the lab check before it saves. After a save, cmdAcceptClick
 * either starts over with InitDialog or clears the controls and closes. Flags such as FFromQuit,
 * FInCloseQuery and FClosing tell the close and key handlers how they were reached. The global
 * frmODBase points to the dialog constructed last until that dialog goes.
 */
#include "orders/fODBase.h"

#include <algorithm>

#include "chart/fPage.h"
#include "chart/uEventHooks.h"
#include "chart/uInit.h"
#include "controls/QBCtrlsCaption.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "foundation/uConst.h"
#include "orderdialogs/fODDietLT.h"
#include "orders/fOCAccept.h"
#include "orders/fOrders.h"
#include "orders/rODBase.h"
#include "orders/rODDiet.h"
#include "orders/rOrderEvents.h"
#include "orders/rOrders.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Messages.h"
#include "platform/ui/RichEdit.h"
#include "platform/ui/StdCtrls.h"
#include "session/rCore.h"
#include "session/rMisc.h"
#include "session/uCore.h"
#include "templates/uTemplates.h"

namespace zelt {

TfrmODBase* frmODBase = nullptr;
bool WUZQOkToSave = false;
bool NoFresh = false;
bool ImmdCopyAct = false;
bool IsTransferAction = false;

namespace {

constexpr const char* CRLF = "\r\n";

bool IsDelayType(char C) { return C == 'A' || C == 'D' || C == 'M' || C == 'O' || C == 'T'; }

// Decides whether a message is worth a panel: "\r\n " holds nothing above the space and counts as
// blank. The cast matters where char is signed, since bytes above 127 would otherwise be negative
// and accented text would look blank.
bool HasVisibleCharacter(const std::string& S) {
    return std::any_of(S.begin(), S.end(), [](char c) { return static_cast<unsigned char>(c) > ' '; });
}

}  // namespace

TfrmODBase::TfrmODBase(rtl::TComponent* AOwner) : TfrmAutoSz(AOwner) {
    SetName("frmODBase");
    SetCaption("Order Dialog");
    SetPosition(ui::poMainFormCenter);
    SetClientSize(520, 340);
    SetKeyPreview(true);
    frmODBase = this;
    FCtrlInits = std::make_unique<TCtrlInits>();
    FResponses = std::make_unique<TResponses>();
    memOrder = ui::Place<TCaptionMemo>(this, this, "memOrder", 8, 264, 340, 68);
    memOrder->SetReadOnly(true);
    memOrder->SetTabStop(false);
    memOrder->SetCaption("Order Text");
    cmdAccept = ui::Place<ui::TButton>(this, this, "cmdAccept", 356, 272, 76, 25);
    cmdAccept->SetCaption("Accept Order");
    cmdAccept->OnClick = [this](rtl::TObject* Sender) { cmdAcceptClick(Sender); };
    cmdQuit = ui::Place<ui::TButton>(this, this, "cmdQuit", 440, 272, 72, 25);
    cmdQuit->SetCaption("Quit");
    cmdQuit->OnClick = [this](rtl::TObject* Sender) { cmdQuitClick(Sender); };
    // over the order text, until the user puts it aside
    pnlMessage = ui::Place<ui::TPanel>(this, this, "pnlMessage", 8, 256, 340, 80);
    pnlMessage->SetVisible(false);
    imgMessage = ui::Place<ui::TImage>(this, pnlMessage, "imgMessage", 4, 4, 32, 32);
    ui::TIcon information;
    ui::LoadSystemIcon(information, ui::siInformation, 32);
    imgMessage->Picture()->SetGraphic(&information);
    memMessage = ui::Place<ui::TRichEdit>(this, pnlMessage, "memMessage", 40, 4, 296, 72);
    memMessage->SetBorderStyle(ui::bsNone);
    memMessage->SetReadOnly(true);
    // ClearDialogControls would otherwise pass the panel to ClearControl each time the dialog is
    // reset.
    PreserveControl(pnlMessage);
    // the panel goes when it loses the focus or its picture is clicked; it can be dragged aside
    pnlMessage->OnExit = [this](rtl::TObject*) { ShowOrderMessage(false); };
    imgMessage->OnMouseUp = [this](rtl::TObject*, ui::TMouseButton, ui::TShiftState, int, int) {
        ShowOrderMessage(false);
    };
    // Keeps the point of the press, which the move handler subtracts. A press at X 10 followed by
    // a move to X 25 shifts the panel 15 to the right; the control moves along, so the pointer is
    // then over X 10 again. Panel and memo can share both handlers because just the difference
    // counts.
    auto down = [this](rtl::TObject*, ui::TMouseButton Button, ui::TShiftState, int X, int Y) {
        if (Button != ui::mbLeft) return;
        FMessageClickX = X;
        FMessageClickY = Y;
    };
    auto move = [this](rtl::TObject*, ui::TShiftState Shift, int X, int Y) {
        if (!(Shift & ui::ssLeft)) return;
        pnlMessage->SetBounds(pnlMessage->Left() + X - FMessageClickX, pnlMessage->Top() + Y - FMessageClickY,
                              pnlMessage->Width(), pnlMessage->Height());
    };
    pnlMessage->OnMouseDown = down;
    memMessage->OnMouseDown = down;
    pnlMessage->OnMouseMove = move;
    memMessage->OnMouseMove = move;
    OnKeyPress = [this](rtl::TObject*, char32_t& Key) { FormKeyPress(Key); };
    OnCloseQuery = [this](rtl::TObject*, bool& CanClose) { FormCloseQuery(CanClose); };
    OnClose = [this](rtl::TObject*, ui::TCloseAction& Action) { FormClose(Action); };
    OnDestroy = [this](rtl::TObject*) { FormDestroy(); };
    if (!FAutoSizeDisabled) ResizeFormToFont(this);
    DoSetFontSize(MainFontSize());
    // Validate tests the same right again, because ValidSave can also be reached without this
    // button, as from TabClose.
    if (User && User->NoOrdering()) cmdAccept->SetEnabled(false);
    FDlgFormID = OrderFormIDOnCreate();
    FEvtID = OrderEventIDOnCreate();
    FEvtType = OrderEventTypeOnCreate();
    FEvtDlgID = OrderFormDlgIDOnCreate();
    // Ctrl+Enter accepts; Enter alone moves on to the next control
    SetDefaultButton(cmdAccept);
}

TfrmODBase::~TfrmODBase() {
    // a form freed without its destroy handler still lets go of the global, and of the
    // controller's hold on it
    if (frmODBase == this) frmODBase = nullptr;
    // FDestroyed is shared with FormDestroy, so the exit callback runs once whichever comes first.
    // When it runs from here the derived dialog is already destroyed, and the callback may rely on
    // nothing but the base part.
    if (!FDestroyed) {
        FDestroyed = true;
        if (FCallOnExit) FCallOnExit(this);
    }
}

// With automatic sizing disabled the FontSize argument is not used: ResizeAnchoredFormToFont does
// the whole job. Otherwise memMessage gets the size separately from the form, so it must exist
// before the constructor calls this.
void TfrmODBase::DoSetFontSize(int FontSize) {
    if (FAutoSizeDisabled) {
        ResizeAnchoredFormToFont(this);
        return;
    }
    Font()->SetSize(FontSize);
    memMessage->Font()->SetSize(FontSize);
}

void TfrmODBase::PreserveControl(ui::TControl* AControl) { FPreserve.push_back(AControl); }

// Goes through the controls placed directly on the form and leaves out labels, buttons, static
// texts and those given to PreserveControl. FChanging is true meanwhile, so that a change handler
// that asks Changing() can tell a reset from user input. memOrder is passed to ClearControl too,
// which matters to callers that close next: FormCloseQuery asks about any order text still there.
void TfrmODBase::ClearDialogControls() {
    FChanging = true;
    for (int i = 0; i < ControlCount(); ++i) {
        ui::TControl* control = Controls(i);
        if (dynamic_cast<ui::TCustomLabel*>(control) || dynamic_cast<ui::TCustomButton*>(control) ||
            dynamic_cast<ui::TCustomStaticText*>(control))
            continue;
        if (std::find(FPreserve.begin(), FPreserve.end(), control) != FPreserve.end()) continue;
        ClearControl(control);
    }
    FChanging = false;
    ShowOrderMessage(false);
}

// Also runs between two orders of the same dialog, after an accept or refused checks.
// FOrderAction, the event fields, the dialog IEN and the display group are not reset here, so the
// next order starts with the same ones.
void TfrmODBase::InitDialog() {
    ClearDialogControls();
    FResponses->Clear();
    FAcceptOK = false;
    FAbortOrder = false;
}

// The action picks how ID is loaded; for an action other than change, copy or quick, ID is not
// used. Loading comes before the caption, because the event type and name are read from the
// responses. With a delay type and an event named X, "Order Dialog" becomes "Order Dialog (Delayed
// X)".
void TfrmODBase::SetupDialog(int OrderAction, const std::string& ID) {
    FOrderAction = OrderAction;
    FAbortOrder = false;
    SetTemplateDialogCanceled(false);
    if (OrderAction == OA_CHANGE) FResponses->SetEditOrder(ID);
    else if (OrderAction == OA_COPY) FResponses->SetCopyOrder(ID);
    else if (OrderAction == OA_QUICK) FResponses->SetQuickOrderByID(ID);
    if (IsDelayType(FResponses->EventType()))
        SetCaption(Caption() + " (Delayed " + FResponses->EventName() + ")");
    if (OrderAction == OA_CHANGE || OrderAction == OA_COPY) cmdQuit->SetCaption("Cancel");
}

// Both copies have to agree: LESValidationCheck reads the group of the responses, while ValidSave
// and the diet checks use FDisplayGroup.
void TfrmODBase::SetDisplayGroup(int Value) {
    FDisplayGroup = Value;
    FResponses->SetDisplayGroup(Value);
}

// Runs the checks due when the dialog opens for a filler, as opposed to those of
// AcceptOrderChecks, which gets the FFillerID stored here. AddFillerAppID is called even when
// order checks are off, as it stands first in the condition.
void TfrmODBase::SetFillerID(const std::string& Value) {
    FFillerID = Value;
    if (!AddFillerAppID(Value) || !OrderChecksEnabled()) return;
    StatusText("Order Checking...");
    const std::string checks = OrderChecksOnDisplay(Value);
    StatusText("");
    if (!checks.empty()) InfoBox(checks, "Order Checks", ui::MB_OK);
}

// A blank text hides the panel, so a dialog can withdraw an earlier message by passing an empty
// string.
void TfrmODBase::OrderMessage(const std::string& AMessage) {
    pnlMessage->SetCaption("Informational Message.");
    memMessage->Lines()->SetText(AMessage);
    memMessage->SetSelStart(0);
    ShowOrderMessage(HasVisibleCharacter(AMessage));
}

void TfrmODBase::ShowOrderMessage(bool Show) {
    if (Show) {
        pnlMessage->SetVisible(true);
        pnlMessage->BringToFront();
        memMessage->SetTabStop(true);
    } else {
        pnlMessage->SendToBack();
        pnlMessage->SetVisible(false);
        memMessage->SetTabStop(false);
    }
}

bool TfrmODBase::MessageShown() const { return pnlMessage->Visible(); }

// The event type known at creation wins over that of the responses. 'A' and 'O' count as inpatient
// and 'D' as outpatient, whatever the patient is now; 'T' depends on whether FEvtID is a pass
// event. Other types, 'M' and no event included, go by the patient's present status, and without a
// patient the answer is false.
bool TfrmODBase::OrderForInpatient() {
    char type = OrderEventTypeOnCreate();
    if (type == '\0') type = FResponses->EventType();
    switch (type) {
        case 'A':
        case 'O': return true;
        case 'D': return false;
        case 'T': return !IsPassEvt1(FEvtID, 'T');
        default: return Patient && Patient->Inpatient();
    }
}

void TfrmODBase::SetDefaultCoPay(const std::string& AnOrderID) { FDfltCopay = GetDefaultCopay(AnOrderID); }

// The place of a name in the list is the number of its piece, so the order of Names is part of the
// data format. With "a^b^c" stored, "zwfspec" matches the third name in any letter case and gives
// "c". An unknown name gives an empty string, and the loop bound must follow the length of the
// list.
std::string TfrmODBase::GetKeyVariable(const std::string& Index) const {
    static const char* const Names[] = {"ZWFZX",   "ZWFSAMP",  "ZWFSPEC",  "ZWFDATE", "ZWFURG",
                                        "ZWFSCH",  "XZQNOPC",  "KJYQNOPD", "KJYQNOAT", "KJYQREAF"};
    const std::string name = rtl::UpperCase(Index);
    for (int i = 0; i < 10; ++i)
        if (name == Names[i]) return Piece(FKeyVariables, '^', i + 1);
    return "";
}

// An empty message means valid. Each check overwrites the message, so the last one that fails is
// the one reported: a missing provider replaces a start date in the past.
void TfrmODBase::Validate(std::string& AnErrMsg) {
    AnErrMsg.clear();
    if (User && User->NoOrdering()) AnErrMsg = "Ordering has been disabled.  Press Quit.";
    const std::string start = FResponses->IValueFor("START", 1);
    if (!start.empty()) {
        const double when = IsWQDateTime(start) ? rtl::StrToFloatDef(start, 0) : StrToWQDateTime(start);
        // Dropping the fraction compares whole days, so a start earlier today passes: 3240115.08
        // becomes 3240115, which is not below a today of 3240115. A value that comes out as zero
        // or less is not judged here.
        const int day = static_cast<int>(when);
        if (day > 0 && day < static_cast<int>(WQToday()))
            AnErrMsg = "The start date may not be earlier than the present.";
    }
    // A location is demanded for inpatient orders and for those without a release event. A missing
    // encounter slips past this test but is caught by the provider test that follows.
    if ((OrderForInpatient() || FResponses->EventType() == '\0') && Encounter && Encounter->Location() == 0)
        AnErrMsg = std::string("A location must be identified.") + CRLF + "(Select File | Update Provider/Location)";
    if (!Encounter || Encounter->Provider() == 0 || !PersonHasKey(Encounter->Provider(), "PROVIDER"))
        AnErrMsg = std::string("A provider who is authorized to write orders must be indentified.") + CRLF +
                   "(Select File | Update Provider/Location)";
    // Validate also writes to the responses: the visit string is brought up to date here even when
    // an error was found above.
    if (IsJWKZActive() && FResponses->PromptExists("VISITSTR") && Encounter) {
        const std::string visit = Encounter->VisitStr();
        FResponses->Update("VISITSTR", 1, visit, visit);
    }
}

// The list is emptied first, so a second accept does not carry over the results of the first.
// BuildOCItems fills both the items and the start for the call, and with order checks off the
// order passes at once.
bool TfrmODBase::AcceptOrderChecks() {
    FResponses->OrderChecks()->Clear();
    if (!OrderChecksEnabled()) return true;
    StatusText("Order Checking...");
    rtl::TStringList items;
    std::string start;
    FResponses->BuildOCItems(&items, start, FFillerID);
    OrderChecksOnAccept(FResponses->OrderChecks(), FFillerID, start, &items, DupQBIFN, "0");
    // Used up by this call; left in place, it would be passed along with the checks of the next
    // order.
    DupQBIFN.clear();
    StatusText("");
    return AcceptOrderWithChecks(FResponses->OrderChecks());
}

// Concerns a changed order whose display group is in the list of GetDispGroupForLES; other orders
// pass. The order is refused when at least one reason line that is not empty comes back.
bool TfrmODBase::LESValidationCheck() {
    const std::string& edit = FResponses->EditOrder();
    if (FOrderAction != OA_CHANGE || edit.size() <= 1) return true;
    const std::string groups = GetDispGroupForLES();
    bool listed = false;
    // Walks the pieces up to the first empty one. For "5^7" and display group 7 the second pass
    // sets listed and the third ends the loop.
    for (int i = 1; !Piece(groups, '^', i).empty() || i == 1; ++i) {
        if (rtl::StrToIntDef(Piece(groups, '^', i), 0) == FResponses->DisplayGroup()) listed = true;
        if (Piece(groups, '^', i).empty()) break;
    }
    if (!listed) return true;
    const std::string info = (Patient ? Patient->DFN() : "") + "^" + FResponses->IValueFor("ORDERABLE", 1) + "^" +
                             std::to_string(Encounter ? Encounter->Location() : 0) + "^" +
                             std::to_string(Encounter ? Encounter->Provider() : 0) + "^" +
                             FResponses->IValueFor("START", 1);
    rtl::TStringList reasons;
    LESValidationForChangedLabOrder(&reasons, info);
    std::string message;
    for (int i = 0; i < reasons.Count(); ++i)
        if (!reasons[i].empty()) message += "\r" + reasons[i];
    if (message.empty()) return true;
    ui::Application->MessageBox(message, ui::Application->Title(), ui::MB_OK);
    return false;
}

// The order of steps counts: the cheap validation first, then the checks that may question the
// user, and the save last. False covers more than bad input: after refused order checks the dialog
// may have been reset or closed, and an order turned down by the event hook was saved and then
// discontinued.
bool TfrmODBase::ValidSave() {
    std::string errors;
    Validate(errors);
    if (!errors.empty()) {
        InfoBox(std::string("This order cannot be saved for the following reason(s):") + CRLF + CRLF + errors,
                "Unable to Save Order", ui::MB_OK | ui::MB_ICONWARNING);
        return false;
    }
    if (!AcceptOrderChecks()) {
        // After the time-out nobody is there to answer, so neither the question nor the closing
        // takes place.
        if (!TimedOut()) {
            if (AskAnotherOrder(FDialogIEN)) {
                InitDialog();
            } else {
                ClearDialogControls();
                // When FormCloseQuery is the caller, the form is closing already and a second
                // Close would enter that handler again.
                if (!FInCloseQuery) Close();
            }
        }
        return false;
    }
    // Test mode gets as far as validation and order checks; nothing is saved.
    if (FTestMode) return false;
    // a refused change of a lab order is not saved, so the dialog must stay open
    if (!LESValidationCheck()) return false;
    auto newOrder = std::make_unique<TOrder>();
    FResponses->SaveOrder(*newOrder, FDialogIEN, FIsIMO);
    if (newOrder->ID.empty()) {
        // nothing was saved: the user's input stays for another try
        InfoBox("Unexpected error - it was not possible to save this order.", "Unable to Save Order",
                ui::MB_OK | ui::MB_ICONERROR);
        return false;
    }
    // The first order saved while the flag is set becomes the event's default order; clearing the
    // flag keeps later orders from replacing it.
    if (frmOrders && frmOrders->FIsDefaultDlg) {
        frmOrders->FEventDefaultOrder = newOrder->ID;
        frmOrders->FEvtOrderList.Add(newOrder->EventPtr + "^" + newOrder->ID);
        frmOrders->FIsDefaultDlg = false;
    }
    if (!FDfltCopay.empty()) SetDefaultCoPayToNewOrder(newOrder->ID, FDfltCopay);
    // Has to happen before UM_NEWORDER hands the order on. FEvtName is used up, so a following
    // order in this dialog does not take the name over.
    if (!FEvtName.empty()) {
        newOrder->EventName = "Delayed " + MixedCase(FEvtName);
        FEvtName.clear();
    }
    if (ProcessOrderAcceptEventHook(newOrder->ID, FDisplayGroup)) {
        // the extension turned the order down: it goes from the host as a pending new order does,
        // so no unsigned order is left outside the session's changes
        try {
            int dcType = 0;
            // DCOrder works on a copy, so newOrder stays as saved if the call throws and the order
            // goes on into the changes after all.
            TOrder removed;
            removed.Assign(*newOrder);
            DCOrder(removed, GetREQReason(), true, dcType);
            return false;
        } catch (const rtl::Exception&) {
            // the host kept it: it is listed and signed like any other
        }
    }
    // The order is marked for signing when the user is the encounter provider and may sign orders.
    // An order that needs no signature overrides this on the next line.
    int signState = Encounter && User && Encounter->Provider() == User->RUR() && User->CanSignOrders()
                        ? CH_SIGN_YES
                        : CH_SIGN_NA;
    if (newOrder->Signature == OSS_NOT_REQUIRE) signState = CH_SIGN_NA;
    // An order with an event counts as delayed unless it came from the event's own default dialog:
    // with default "123" and quick order 123 the result is false.
    const bool delayed = !newOrder->EventPtr.empty() &&
                         GetEventDefaultDlg(FResponses->EventIFN()) != std::to_string(FResponses->QuickOrder());
    if (Changes)
        Changes->Add(CH_ORD, newOrder->ID, newOrder->Text, FResponses->ViewName(), signState, "", 0,
                     newOrder->DGroupName, false, delayed);
    // A copied or quick order is reported as new; an order being edited is what makes it a change.
    const int action = FResponses->EditOrder().empty() ? OA_NEW : OA_CHANGE;
    // the main window passes it to every page before the accept goes on
    ui::TWinControl* main = dynamic_cast<ui::TWinControl*>(ChartFrame());
    if (!main && ui::Application) main = ui::Application->MainForm();
    // The message carries a bare pointer to an order that is freed when this method returns, so a
    // receiver must copy what it wants to keep.
    if (main)
        ui::SendMessage(main->Handle(), UM_NEWORDER, static_cast<ui::WPARAM>(action),
                        reinterpret_cast<ui::LPARAM>(newOrder.get()));
    return true;
}

// FAcceptOK and WUZQOkToSave stay false on each early return, so a caller can tell from them
// whether an order was saved.
void TfrmODBase::cmdAcceptClick(rtl::TObject*) {
    FAcceptOK = false;
    WUZQOkToSave = false;
    FResponses->SetCancel(false);
    std::string groupName;
    // The event of the current view has been completed in the meantime, so the order can no longer
    // wait for it. SaveAsCurrent outlasts this call, which is why each way out below sets it back
    // to false.
    if (frmOrders && frmOrders->FCurrentView && frmOrders->FCurrentView->EventDelay.PtEventIFN > 0 &&
        IsCompletedPtEvt(frmOrders->FCurrentView->EventDelay.PtEventIFN)) {
        groupName = "Delayed " + frmOrders->FCurrentView->EventDelay.EventName;
        SaveAsCurrent = true;
    }
    // A diet order for an event is checked against that event. Without an event the current diet
    // is checked just for an order accepted automatically. Answering No ends the accept before
    // anything is saved.
    if (FResponses->Dialog() == "YVW1") {
        std::string cancelText;
        if (FEvtID != 0) {
            CheckForAutoDCDietOrders(FEvtID, FDisplayGroup, "", cancelText, cmdAccept);
            if (!cancelText.empty() &&
                InfoBox(cancelText + CRLF + CRLF + "Have you done either of the above?", "Possible delayed order conflict",
                        ui::MB_YESNO | ui::MB_ICONWARNING) == ui::IDNO) {
                SaveAsCurrent = false;
                return;
            }
        } else if (FAutoAccept) {
            CheckForAutoDCDietOrders(0, FDisplayGroup, CurrentDietText(), cancelText, nullptr);
            if (!cancelText.empty() &&
                InfoBox(cancelText + CRLF + "Are you sure?", "Confirm", ui::MB_YESNO | ui::MB_ICONWARNING) == ui::IDNO) {
                SaveAsCurrent = false;
                return;
            }
        }
    }
    if (!ValidSave()) {
        SaveAsCurrent = false;
        return;
    }
    FAcceptOK = true;
    WUZQOkToSave = true;
    bool stayed = false;
    // Another order is offered after a plain new one, not after a copy, change, transfer or
    // automatic accept. AskAnotherOrder stands last so that the user is not asked in those cases.
    if (!FAutoAccept && FResponses->CopyOrder().empty() && FResponses->EditOrder().empty() &&
        FResponses->TransferOrder().empty() && AskAnotherOrder(FDialogIEN)) {
        InitDialog();
        stayed = true;
    } else {
        // a diet quick order accepted without its dialog is still offered the late tray
        TLateTrayFields lateTray;
        const std::string& dialog = FResponses->Dialog();
        const bool dietOrder =
            FAutoAccept && (dialog == "YVW1" || dialog == "YVW OP MEAL" || dialog == "YVW SPECIAL MEAL");
        const bool inpatient = dietOrder && OrderForInpatient();
        // Must come before ClearDialogControls and Close, as it reads the responses of the order
        // just saved.
        if (dietOrder) LateTrayCheck(FResponses.get(), FEvtID, !inpatient, lateTray);
        ClearDialogControls();
        if (lateTray.LateMeal != '\0') LateTrayOrder(lateTray, inpatient);
        Close();
    }
    if (SaveAsCurrent) {
        SaveAsCurrent = false;
        // The dialog was made ready for another order, but a change from delayed to current closes
        // it all the same. In the other case it is closed already, and what follows needs the
        // local groupName, not the form.
        if (stayed) {
            ClearDialogControls();
            Close();
        }
        if (frmOrders) frmOrders->GroupChangesUpdate(groupName);
    }
}

// Climbs from the control to the form and fails at the first hidden or disabled parent. The form
// itself is left out because it is not visible yet. A null control or one outside the form gives
// false.
bool TfrmODBase::FocusableWhenShown(const ui::TWinControl* Control) const {
    for (const ui::TControl* c = Control; c && c != this; c = c->Parent())
        if (!c->Visible() || !c->Enabled()) return false;
    return Control && ContainsControl(Control);
}

void TfrmODBase::cmdQuitClick(rtl::TObject*) {
    FFromQuit = true;
    Close();
}

// Asks about order text left in the memo. Changes, copies and quick orders close without the
// question, as do aborted and timed-out dialogs.
void TfrmODBase::FormCloseQuery(bool& CanClose) {
    CanClose = true;
    if (User && User->NoOrdering()) return;
    if (FAbortOrder) {
        SetTemplateDialogCanceled(false);
        return;
    }
    if (FOrderAction == OA_CHANGE || FOrderAction == OA_COPY || FOrderAction == OA_QUICK) return;
    // after the inactivity time-out no order is placed without the user
    if (TimedOut()) return;
    // Lets a derived dialog bring the order up to date before its text is read below; Quit skips
    // this.
    if (!FFromQuit) updateSig();
    FFromQuit = false;
    const std::string text = memOrder->Lines()->Text();
    if (rtl::Trim(text).empty()) return;
    if (InfoBox(std::string("Accept the following order?") + CRLF + CRLF + rtl::TrimRight(text), "Unsaved Order",
                ui::MB_YESNO) == ui::IDYES) {
        FInCloseQuery = true;
        const bool saved = ValidSave();
        FInCloseQuery = false;
        // Even a failed save may close the dialog, provided no order text is left to lose.
        CanClose = saved || rtl::Trim(memOrder->Lines()->Text()).empty();
    } else {
        memOrder->Lines()->Clear();
    }
}

// Closes no form: when the tab may go, the dialog is reset for its next use. Answering No drops
// the input, while a failed save keeps both tab and input.
void TfrmODBase::TabClose(bool& CanClose) {
    CanClose = true;
    const std::string text = memOrder->Lines()->Text();
    if (!rtl::Trim(text).empty() &&
        InfoBox(std::string("Accept the following order?") + CRLF + CRLF + rtl::TrimRight(text), "Unsaved Order",
                ui::MB_YESNO) == ui::IDYES)
        CanClose = ValidSave();
    if (CanClose) InitDialog();
}

// FClosing tells FormKeyPress to leave the controls alone from here on. The encounter is switched
// back before the frame redraws its text, or the frame would show the encounter used for the
// order.
void TfrmODBase::FormClose(ui::TCloseAction& Action) {
    PopKeyVars(1);
    SaveUserBounds(this);
    FClosing = true;
    Action = ui::caFree;
    if (Encounter) Encounter->SwitchToSaved(true);
    if (IChartFrame* frame = ChartFrame()) frame->DisplayEncounterText();
}

void TfrmODBase::FormDestroy() {
    if (FDestroyed) return;
    FDestroyed = true;
    // A newer dialog may have taken over the global, in which case it is left alone. It is cleared
    // ahead of the callback, so the callback does not find this dialog as the open one.
    if (frmODBase == this) frmODBase = nullptr;
    if (FCallOnExit) FCallOnExit(this);
    if (auto* owner = dynamic_cast<ui::TWinControl*>(Owner()))
        ui::SendMessage(owner->Handle(), UM_DESTROY, static_cast<ui::WPARAM>(FRefNum), 0);
}

// Return acts like Tab, except in a memo, where it stays a line break. Setting Key to 0 keeps the
// focused control from handling it as well.
void TfrmODBase::FormKeyPress(char32_t& Key) {
    if (Key != U'\r') return;
    // the Return of a Ctrl+Return that accepted and closed the dialog: nothing to move to
    if (FClosing) return;
    if (dynamic_cast<ui::TMemo*>(ActiveControl())) return;
    Key = 0;
    SelectNext(ActiveControl(), true, true);
}

}  // namespace zelt
