/*
 * Runs the dialog in which a user reviews pending changes and signs, releases or holds them.
 * ReviewChanges creates the form and BuildList fills two check lists, one for ordinary items and
 * one for controlled substances, whose rows point to the items in Changes. OK runs cmdOKClick,
 * which has ProcessOrders turn the row marks and buttons into "^"-separated lines, send them and
 * print, then saves the documents and removes the handled items from Changes. The caption of the
 * OK button is shared state: several steps branch on it, so txtESCodeChange has to run after
 * whatever affects it.
 */
#include "orders/fReview.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "accessibility/QZ508StaticText.h"
#include "accessibility/QZProcesses.h"
#include "broker/Hash.h"
#include "broker/MFunStr.h"
#include "broker/QBNet.h"
#include "broker/Trpcb.h"
#include "chart/fPage.h"
#include "chart/uNotifyApps.h"
#include "controls/QBCtrlsCaption.h"
#include "foundation/QBFn.h"
#include "foundation/uConst.h"
#include "orders/fCSRemaining.h"
#include "orders/fCoPayDesc.h"
#include "orders/fOCSession.h"
#include "orders/fOrdersRelease.h"
#include "orders/fPrintLocation.h"
#include "orders/fSignDialogParts.h"
#include "orders/fSignItem.h"
#include "orders/oPKIEncryption.h"
#include "orders/rODLab.h"
#include "orders/rODMeds.h"
#include "orders/rOrders.h"
#include "orders/uOrderSendReply.h"
#include "orders/uOrders.h"
#include "orders/uSignItems.h"
#include "platform/rtl/Component.h"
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

// Set by the constructor and cleared by the destructor. While it is set, ReviewChanges opens no
// second dialog.
TfrmReview* frmReview = nullptr;

namespace {

constexpr const char* OtherUnsigned = "Other Unsigned";
constexpr const char* NonQZMeds = "Non-QZ Meds";
// MeasureRow keeps row heights between these limits; text that needs more than the maximum is cut
// off at the bottom of its row.
constexpr int MinRowHeight = 15;
constexpr int MaxRowHeight = 255;
constexpr int LegendHeight = 150;

// A static inside the function exists from the first call on, so a callback can be registered
// however early that happens during start-up.
std::map<int, TSaveSignItem>& SaveSignItems() {
    static std::map<int, TSaveSignItem> saves;
    return saves;
}

std::string PieceOf(const std::string& S, int Index) { return MFunStr::Piece(S, "^", Index); }

// The item types that cmdOKClick saves through the callbacks registered with SetSaveSignItem;
// orders go through ProcessOrders instead.
bool IsDocument(int ItemType) {
    return ItemType == CH_DOC || ItemType == CH_SUM || ItemType == CH_CON || ItemType == CH_SUR;
}

// Compares the first piece alone, so "12;1^2^0^E" matches the ID "12;1" whatever its other pieces
// say.
bool SameID(const rtl::TStrings& List, const std::string& ID) {
    for (int i = 0; i < List.Count(); ++i)
        if (PieceOf(List[i], 1) == ID) return true;
    return false;
}

void ErrorOutput(const std::string& Text) { std::fprintf(stderr, "zelt: review: %s\n", Text.c_str()); }

}  // namespace

// Returns the callback that was there before, so a caller can put it back later. For a type not
// yet registered that is an empty function, which cmdOKClick skips.
TSaveSignItem SetSaveSignItem(int ItemType, TSaveSignItem Save) {
    TSaveSignItem previous = SaveSignItems()[ItemType];
    SaveSignItems()[ItemType] = std::move(Save);
    return previous;
}

// ---- The dialog

TfrmReview::TfrmReview(rtl::TComponent* AOwner) : TfrmBase508Form(AOwner) {
    SetName("frmReview");
    SetCaption("Review / Sign Changes");
    SetPosition(ui::poMainFormCenter);
    SetClientSize(620, 560);
    Constraints()->SetMinWidth(480);
    Constraints()->SetMinHeight(260);
    frmReview = this;

    PlaceSignerTop(this, 620, 60, 160, "Patient Orders Related To:", pnlTop, fraCoPay, pnlProvInfo, lblProvInfo);

    pnlBottom = ui::Place<ui::TPanel>(this, this, "pnlBottom", 0, 440, 620, 120);
    pnlBottom->SetAlign(ui::alBottom);
    pnlBottom->SetBevelOuter(ui::bvNone);
    pnlSignature = ui::Place<ui::TPanel>(this, pnlBottom, "pnlSignature", 0, 0, 230, 56);
    pnlSignature->SetBevelOuter(ui::bvNone);
    lblESCode = ui::Place<ui::TLabel>(this, pnlSignature, "lblESCode", 8, 6, 200, 16);
    lblESCode->SetCaption("Electronic Signature Code");
    txtESCode = ui::Place<ui::TEdit>(this, pnlSignature, "txtESCode", 8, 24, 200, 24);
    txtESCode->SetPasswordChar(U'*');
    lblESCode->SetFocusControl(txtESCode);
    pnlOrderAction = ui::Place<ui::TPanel>(this, pnlBottom, "pnlOrderAction", 230, 0, 240, 116);
    pnlOrderAction->SetBevelOuter(ui::bvNone);
    Label1 = ui::Place<ui::TStaticText>(this, pnlOrderAction, "Label1", 4, 4, 160, 16);
    Label1->SetCaption("For orders, select from:");
    radSignChart = ui::Place<ui::TRadioButton>(this, pnlOrderAction, "radSignChart", 4, 24, 130, 20);
    radSignChart->SetCaption("&Signed on Chart");
    radHoldSign = ui::Place<ui::TRadioButton>(this, pnlOrderAction, "radHoldSign", 4, 46, 130, 20);
    radHoldSign->SetCaption("&Hold until Signed");
    radRelease = ui::Place<ui::TRadioButton>(this, pnlOrderAction, "radRelease", 4, 68, 130, 20);
    radRelease->SetCaption("&Release to Service");
    grpRelease = ui::Place<ui::TGroupBox>(this, pnlOrderAction, "grpRelease", 140, 20, 96, 90);
    radVerbal = ui::Place<ui::TRadioButton>(this, grpRelease, "radVerbal", 8, 14, 84, 20);
    radVerbal->SetCaption("&Verbal");
    radPhone = ui::Place<ui::TRadioButton>(this, grpRelease, "radPhone", 8, 38, 84, 20);
    radPhone->SetCaption("&Telephone");
    radPolicy = ui::Place<ui::TRadioButton>(this, grpRelease, "radPolicy", 8, 62, 84, 20);
    radPolicy->SetCaption("&Policy");
    for (ui::TRadioButton* nature : {radVerbal, radPhone, radPolicy}) nature->SetEnabled(false);
    // The click handlers are attached further down, so choosing the default here does not run
    // radReleaseClick. The nature buttons start disabled to match, since they apply to a release
    // alone.
    radHoldSign->SetChecked(true);
    grpRelease->SetVisible(false);
    radRelease->SetVisible(false);
    cmdOK = ui::Place<ui::TButton>(this, pnlBottom, "cmdOK", 456, 88, 75, 25);
    cmdOK->SetCaption("OK");
    cmdOK->SetDefault(true);
    cmdOK->SetAnchors(ui::akRight | ui::akBottom);
    cmdCancel = ui::Place<ui::TButton>(this, pnlBottom, "cmdCancel", 537, 88, 75, 25);
    cmdCancel->SetCaption("Cancel");
    cmdCancel->SetCancel(true);
    cmdCancel->SetAnchors(ui::akRight | ui::akBottom);
    lblHoldSign = ui::Place<ui::TStaticText>(this, pnlBottom, "lblHoldSign", 8, 60, 440, 16);
    lblHoldSign->SetCaption("These orders can only be signed by the prescribing provider.");
    lblHoldSign->SetVisible(false);

    PlaceDEAText(this, 390, 620, pnlDEAText, lblDEAText);

    pnlCombined = ui::Place<ui::TPanel>(this, this, "pnlCombined", 0, 60, 620, 330);
    pnlCombined->SetAlign(ui::alClient);
    pnlCombined->SetBevelOuter(ui::bvNone);
    PlaceCSList(this, pnlCombined, 200, 620, "pnlCSReview", "lblCSReview", "lstCSReview", pnlCSReview, lblCSReview,
                lstCSReview, lblSmartCardNeeded);
    lstCSReview->SetCaption("Controlled Substance EPCS Orders");
    pnlReview = ui::Place<ui::TPanel>(this, pnlCombined, "pnlReview", 0, 0, 620, 200);
    pnlReview->SetAlign(ui::alClient);
    pnlReview->SetBevelOuter(ui::bvNone);
    lstReview = ui::Place<TCaptionCheckListBox>(this, pnlReview, "lstReview", 8, 26, 604, 150);
    lstReview->SetAnchors(ui::akLeft | ui::akTop | ui::akRight | ui::akBottom);
    lstReview->SetCaption("Signature will be Applied to Checked Items");
    lblSig = ui::Place<ui::TStaticText>(this, pnlReview, "lblSig", 8, 180, 400, 16);
    lblSig->SetCaption("All Orders Except Controlled Substance EPCS Orders");
    lblSig->SetAnchors(ui::akLeft | ui::akBottom);
    // Both lists share their handlers. The click handler captures its list, while measuring,
    // drawing and mouse moves find theirs from the control passed in. Grey has to be allowed
    // because it marks a row that cannot be signed here.
    for (ui::TCheckListBox* list : {static_cast<ui::TCheckListBox*>(lstReview), static_cast<ui::TCheckListBox*>(lstCSReview)}) {
        list->SetStyle(ui::lbOwnerDrawVariable);
        list->SetAllowGrayed(true);
        list->SetShowHint(true);
        list->OnClickCheck = [this, list](rtl::TObject*) { lstReviewClickCheck(list); };
        list->OnMeasureItem = [this](ui::TWinControl* Control, int Index, int& Height) {
            lstReviewMeasureItem(Control, Index, Height);
        };
        list->OnDrawItem = [this](ui::TWinControl* Control, int Index, ui::TRect Rect, ui::TOwnerDrawState State) {
            lstReviewDrawItem(Control, Index, Rect, State);
        };
        list->OnMouseMove = [this](rtl::TObject* Sender, ui::TShiftState Shift, int X, int Y) {
            lstReviewMouseMove(Sender, Shift, X, Y);
        };
    }
    // Space toggles the row on key down, so its index is remembered here for the key-up handler to
    // select again.
    lstReview->OnKeyDown = [this](rtl::TObject*, ui::Word& Key, ui::TShiftState) {
        if (Key == ui::VK_SPACE) FCurrentlySelectedItem = lstReview->ItemIndex();
    };
    lstReview->OnKeyUp = [this](rtl::TObject*, ui::Word& Key, ui::TShiftState) {
        if (Key != ui::VK_SPACE) return;
        if (ScreenReaderActive()) ApplyScreenReaderCaptions();
        // the toggle leaves the last row selected: the row the key went down on stays
        if (lstReview->Count() > 0) lstReview->SetSelected(lstReview->Count() - 1, false);
        if (FCurrentlySelectedItem >= 0 && FCurrentlySelectedItem < lstReview->Count())
            lstReview->SetItemIndex(FCurrentlySelectedItem);
    };
    SetKeyPreview(true);
    // Row 0 of a filled list is a heading, so Alt+S goes to row 1, the first row that holds an
    // item; with fewer than two rows it does nothing. Setting Key to 0 marks the key as handled.
    OnKeyDown = [this](rtl::TObject*, ui::Word& Key, ui::TShiftState Shift) {
        if (Key == 'S' && (Shift & ui::ssAlt) && lstReview->Count() > 1) {
            lstReview->ClearSelection();
            lstReview->SetItemIndex(1);
            SetActiveControl(lstReview);
            Key = 0;
        }
    };
    OnShow = [this](rtl::TObject*) {
        if (ScreenReaderActive() && !pnlSignature->Visible() && !pnlOrderAction->Visible())
            ApplyScreenReaderCaptions();
    };
    txtESCode->OnChange = [this](rtl::TObject*) { txtESCodeChange(); };
    for (ui::TRadioButton* action : {radSignChart, radHoldSign, radRelease})
        action->OnClick = [this](rtl::TObject*) { radReleaseClick(); };
    cmdOK->OnClick = [this](rtl::TObject*) { cmdOKClick(); };
    cmdCancel->OnClick = [this](rtl::TObject*) { SetModalResult(ui::mrCancel); };
}

TfrmReview::~TfrmReview() {
    if (frmReview == this) frmReview = nullptr;
}

// Returns nullptr for headings, spacer rows, rows whose item has been removed and indexes out of
// range. Callers rely on this to tell item rows from the rest.
TChangeItem* TfrmReview::ItemOf(ui::TCheckListBox* List, int Index) {
    if (Index < 0 || Index >= List->Count()) return nullptr;
    return dynamic_cast<TChangeItem*>(List->Items()->Objects(Index));
}

// Changes hands over ownership of a removed item through its OnRemove hook. Rows that pointed to
// it lose their object and from then on count as headings, while the item itself is kept in
// FRemoved, so pointers still held by running code do not dangle.
void TfrmReview::CleanupChangesList(rtl::TObject*, std::unique_ptr<TChangeItem> ChangeItem) {
    for (ui::TCheckListBox* list : {static_cast<ui::TCheckListBox*>(lstReview), static_cast<ui::TCheckListBox*>(lstCSReview)})
        for (int i = 0; i < list->Count(); ++i)
            if (list->Items()->Objects(i) == ChangeItem.get()) list->Items()->SetObjects(i, nullptr);
    FRemoved.push_back(std::move(ChangeItem));
}

// ---- Opening

bool TfrmReview::ReviewChanges(bool TimedOut, bool IsEvtChange) {
    // True tells the caller to go on. It is also the answer when there is nothing to review and
    // when a review is already open.
    if (!Changes || Changes->Count() == 0 || frmReview) return true;
    auto dialog = rtl::CreateUnique<TfrmReview>(nullptr);
    TfrmReview* form = dialog.get();
    form->WidenForServiceConnection();  // before the lists' columns are placed
    LoadSignerTexts(form->lblDEAText, form->lblProvInfo);
    form->lblDEAText->SetVisible(false);
    form->lblSmartCardNeeded->SetVisible(false);
    Changes->OnRemove = [form](rtl::TObject* Sender, std::unique_ptr<TChangeItem> Item) {
        form->CleanupChangesList(Sender, std::move(Item));
    };
    // The hook captures the form, so it must be gone before the form is. Declared after the
    // dialog, this guard is destroyed first on every way out; Changes is tested again because it
    // may have been released meanwhile.
    rtl::TScopeExit unhook([] {
        if (Changes) Changes->OnRemove = nullptr;
    });
    form->FIsEvtChange = IsEvtChange;
    // One form may be shown twice, so FOKPressed is cleared before each showing. Empty lists count
    // as accepted without a window. CSRemaining runs after the result is saved and sees the rows
    // as the showing left them.
    auto showOnce = [form]() {
        if (form->lstReview->Count() == 0 && form->lstCSReview->Count() == 0) return true;
        form->PlaceComponents();
        form->FOKPressed = false;
        form->ShowModal();
        const bool result = form->FOKPressed;
        CSRemaining(form->lstReview->Items(), form->lstCSReview->Items());
        return result;
    };
    bool result = true;
    // A timed-out session goes through the same OK path without showing the form. FSilent must be
    // set before the list is built, because BuildList would otherwise open a message box. Marks in
    // the ordinary list are cleared and the code is emptied, so nothing there is signed without
    // the user.
    if (TimedOut) {
        form->FSilent = true;
        form->BuildFullList();
        for (int i = 0; i < form->lstReview->Count(); ++i)
            if (form->lstReview->State(i) == ui::cbChecked) form->lstReview->SetState(i, ui::cbUnchecked);
        form->txtESCode->SetText("");
        form->cmdOKClick();
        return true;
    }
    // A clerk or nurse who can sign something gets two rounds: first the items to sign, then the
    // full list. The second round comes only if the first was accepted and items are left in
    // Changes, since OK removes what it has handled.
    const int role = User ? User->OrderRole() : 0;
    if ((role == OR_CLERK || role == OR_NURSE) && Changes->CanSign()) {
        form->FCouldSign = true;
        form->BuildSignList();
        result = showOnce();
    }
    if (result && Changes->Count() > 0) {
        form->FCouldSign = Changes->CanSign();
        form->BuildFullList();
        result = showOnce();
    }
    return result;
}

// ---- The lists

void TfrmReview::SetRowState(ui::TCheckListBox* List, int Index, TChangeItem* Item) {
    // Grey stands for "no signature possible here", checked for "sign" and unchecked for the rest.
    // The last test overrides the sign state: a Non-QZ Meds order with an empty group name is grey
    // even when marked to be signed.
    ui::TCheckBoxState state = ui::cbUnchecked;
    if (Item->SignState == CH_SIGN_NA) state = ui::cbGrayed;
    else if (Item->SignState == CH_SIGN_YES) state = ui::cbChecked;
    if (Item->GroupName.empty() && Item->OrderDG == NonQZMeds) state = ui::cbGrayed;
    List->SetState(Index, state);
}

// The null object is what makes a row a heading; the text plays no part in it.
void TfrmReview::AddHeader(ui::TCheckListBox* List, const std::string& Text) { List->Items()->AddObject(Text, nullptr); }

// The row number is also stored with the treatment-factor registry of the list. Rows must
// therefore be appended: inserting one above would leave the stored numbers pointing at the wrong
// rows.
void TfrmReview::AddItem(ui::TCheckListBox* List, TChangeItem* Item) {
    const int index = List->Items()->AddObject(Item->Text, Item);
    SetRowState(List, index, Item);
    (List == lstCSReview ? SigItemsCS() : SigItems()).Add(Item->ItemType, Item->ID, index);
}

// A controlled-substance order that is a discontinuation or has a pending hold is listed with the
// ordinary orders. A heading is written just before the first row it covers, and the two flags,
// held by the caller for each group, keep it from being repeated.
void TfrmReview::ListOrder(TChangeItem* Item, bool& OrdinaryHeader, bool& CSHeader, const std::string& Heading) {
    const bool ordinary = !Item->CSValue() || Item->DCOrder || IsPendingHold(Item->ID);
    if (ordinary) {
        if (!OrdinaryHeader) AddHeader(lstReview, Heading);
        OrdinaryHeader = true;
        AddItem(lstReview, Item);
        return;
    }
    // Site and user permission are asked for once per dialog and kept. The user is not asked about
    // at all when the site has digital signing off.
    if (!FPKIAsked) {
        FPKISite = GetPKISite();
        FPKIUse = FPKISite && GetPKIUse();
        FPKIAsked = true;
    }
    if (FPKISite && FPKIUse) {
        // any answer but a pass leaves the order unsignable here, as on the orders tab
        const int orderable = GetOrderableIen(MFunStr::Piece(Item->ID, ";", 1));
        if (DEACheckFailedAtSignature(orderable, User ? User->RUR() : 0, "O") != "0") Item->SignState = CH_SIGN_NA;
    } else {
        // The state is changed on the item itself and before AddItem, which derives the check mark
        // from it. Set later, the row would show as signable.
        Item->SignState = CH_SIGN_NA;
    }
    if (!CSHeader) AddHeader(lstCSReview, Heading);
    CSHeader = true;
    AddItem(lstCSReview, Item);
}

// Works in a fixed order: rows first, then the panels, whose visibility depends on the rows and
// the role, and last the factor columns, which need the finished rows. The shorter list, built
// with FullList false, leaves out orders, encounter items and documents that cannot be signed.
void TfrmReview::BuildList(bool FullList) {
    FFullList = FullList;
    lstReview->Clear();
    lstCSReview->Clear();
    if (FullList) {
        SigItems().ResetOrders();
        SigItemsCS().ResetOrders();
    }
    if (FullList && !Changes->VOK().empty()) {
        for (int g = 0; g < Changes->VOKGrp().Count(); ++g) {
            const std::string group = Changes->VOKGrp()[g];
            AddHeader(lstReview, "Outpatient Encounter " + group);
            for (const auto& item : Changes->VOK())
                if (item->GroupName == group) AddItem(lstReview, item.get());
            // A blank row with no object separates the groups; like a heading it cannot be signed.
            AddHeader(lstReview, "   ");
        }
    }
    if (!Changes->Documents().empty()) {
        bool header = false;
        for (const auto& item : Changes->Documents()) {
            if (!FullList && item->SignState == CH_SIGN_NA) continue;
            if (!header) AddHeader(lstReview, "Documents");
            header = true;
            AddItem(lstReview, item.get());
        }
        if (FullList && header) AddHeader(lstReview, "   ");
    }
    const int64_t me = User ? User->RUR() : 0;
    if (FullList && !Changes->Orders().empty()) {
        std::vector<std::string> groups;
        for (int g = 0; g < Changes->OrderGrp().Count(); ++g) groups.push_back(Changes->OrderGrp()[g]);
        std::stable_sort(groups.begin(), groups.end(),
                         [](const std::string& A, const std::string& B) { return rtl::CompareText(A, B) < 0; });
        bool others = false;
        // An empty group name is a real group, the orders of this session, so the starting value
        // must be something else or that group would be skipped as a repeat.
        std::string previous = "\x01";
        for (const std::string& group : groups) {
            if (group == previous) continue;
            previous = group;
            std::string heading = "Orders - " + group;
            if (group.empty()) heading = "My Unsigned Orders - This Session";
            else if (group == OtherUnsigned) heading = "My Unsigned Orders - Previous Sessions";
            bool ordinaryHeader = false, csHeader = false;
            for (const auto& item : Changes->Orders()) {
                if (!rtl::SameText(item->GroupName, group)) continue;
                // Orders without a user count as the current user's own. Orders of other users are
                // left for the pass after this loop, which puts them under a heading of their own.
                if (item->User != 0 && item->User != me) {
                    others = true;
                    continue;
                }
                ListOrder(item.get(), ordinaryHeader, csHeader, heading);
            }
            if (ordinaryHeader) AddHeader(lstReview, "   ");
            if (csHeader) AddHeader(lstCSReview, "   ");
        }
        if (others) {
            bool ordinaryHeader = false, csHeader = false;
            for (const auto& item : Changes->Orders()) {
                if (item->User == 0 || item->User == me || item->GroupName != OtherUnsigned) continue;
                const bool ordinary = !item->CSValue() || item->DCOrder || IsPendingHold(item->ID);
                // Adds a spacer only when the last row holds an item. After a spacer or a heading
                // the object is null, and another blank row would double the gap.
                if (ordinary && !ordinaryHeader && lstReview->Count() > 0 &&
                    !lstReview->Items()->Strings(lstReview->Count() - 1).empty() &&
                    lstReview->Items()->Objects(lstReview->Count() - 1) != nullptr)
                    AddHeader(lstReview, "   ");
                ListOrder(item.get(), ordinaryHeader, csHeader,
                          ordinary ? "Others' Unsigned Orders Orders - All Sessions" : "Others' Unsigned Orders - All Sessions");
            }
        }
    }
    const int role = User ? User->OrderRole() : 0;
    // 1 and 2, for clerk and nurse, can show the order action panel, and 2 adds the release choice
    // with its natures. 0 and 3 both hide the panel. A role not named here stays at 0, as does a
    // student who cannot sign.
    FShowPanel = 0;
    if (!FullList) FShowPanel = 3;
    else if (role == OR_CLERK) FShowPanel = 1;
    else if (role == OR_NURSE) FShowPanel = 2;
    else if (role == OR_PHYSICIAN) FShowPanel = 3;
    else if (role == OR_STUDENT) FShowPanel = FCouldSign ? 3 : 0;
    // Asked about all pending orders at once. If none requires a signature the action panel stays
    // hidden, and BuildSendLines takes the hidden panel to mean release without a signature.
    bool needSignatures = false;
    if (FullList && (FShowPanel == 1 || FShowPanel == 2)) {
        rtl::TStringList ids;
        for (const auto& item : Changes->Orders()) ids.Add(item->ID);
        needSignatures = ids.Count() > 0 && AnyOrdersRequireSignature(&ids);
    }
    if (FShowPanel == 1 || FShowPanel == 2) {
        pnlSignature->SetVisible(false);
        pnlOrderAction->SetVisible(needSignatures);
        radRelease->SetVisible(FShowPanel == 2);
        grpRelease->SetVisible(FShowPanel == 2);
    } else {
        pnlOrderAction->SetVisible(false);
    }
    pnlSignature->SetVisible(AnyChecked());
    txtESCodeChange();
    // For a nurse, "OC" preselects hold and any other value preselects release; a clerk still has
    // the hold set by the constructor. The second parameter then turns hold into signed on chart,
    // so a nurse with "OC" and "1" ends there. The explicit call at the end enables the nature
    // buttons for a preselected release.
    if (pnlOrderAction->Visible()) {
        if (FShowPanel == 2) {
            if (GetUserParam("QB SIGNATURE DEFAULT ACTION") == "OC") radHoldSign->SetChecked(true);
            else radRelease->SetChecked(true);
        }
        if (radHoldSign->Checked() && GetUserParam("QB SIGNED ON CHART") == "1") radSignChart->SetChecked(true);
        if (radRelease->Checked()) radReleaseClick();
    }
    // The controlled-substance rows were greyed by ListOrder for one of these reasons, so the user
    // is told why. When both apply, the site's message alone is shown.
    if (lstCSReview->Count() > 0 && !FSilent) {
        if (!FPKIAsked) {
            FPKISite = GetPKISite();
            FPKIUse = FPKISite && GetPKIUse();
            FPKIAsked = true;
        }
        if (!FPKISite)
            InfoBox("Digital Signing of Controlled Substances is currently disabled for your site. Controlled "
                    "Substance Orders will not be signed.",
                    "", ui::MB_OK);
        else if (!FPKIUse)
            InfoBox("You are not currently permitted to digitally sign Controlled Substances. Controlled Substance "
                    "Orders will not be signed.",
                    "", ui::MB_OK);
    }
    for (TSigItems* registry : {&SigItems(), &SigItemsCS()}) {
        registry->ClearDrawItems();
        registry->ClearFcb();
    }
    // The single | is deliberate: with || a true result from the first list would skip the update
    // of the second, leaving its columns unplaced.
    const bool columns = SigItems().UpdateListBox(lstReview) | SigItemsCS().UpdateListBox(lstCSReview);
    SigItemsCS().MoveBelow(*lblCSReview);
    // the rows were measured before the columns took the lists' right part
    lstReview->RemeasureItems();
    lstCSReview->RemeasureItems();
    // The legend explains the factor columns, so it is shown only when at least one list has them
    // and the list is full. The top panel then needs the larger height.
    fraCoPay->SetVisible(FullList && columns);
    if (fraCoPay->Visible()) pnlTop->SetHeight(LegendHeight);
    if (pnlSignature->Visible() && txtESCode->Visible()) SetActiveControl(txtESCode);
}

// Counts checked item rows whatever their sign state; SignatureRequired also leaves out those
// whose state says they cannot be signed.
bool TfrmReview::AnyChecked() const {
    for (ui::TCheckListBox* list : {static_cast<ui::TCheckListBox*>(lstReview), static_cast<ui::TCheckListBox*>(lstCSReview)})
        for (int i = 0; i < list->Count(); ++i)
            if (ItemOf(list, i) && list->State(i) == ui::cbChecked) return true;
    return false;
}

bool TfrmReview::SignatureRequired() const {
    for (ui::TCheckListBox* list : {static_cast<ui::TCheckListBox*>(lstReview), static_cast<ui::TCheckListBox*>(lstCSReview)})
        for (int i = 0; i < list->Count(); ++i)
            if (TChangeItem* item = ItemOf(list, i); item && list->State(i) == ui::cbChecked && item->SignState != CH_SIGN_NA)
                return true;
    return false;
}

// The statement and the card notice go with checked controlled-substance rows. Discontinuations do
// not count, because BuildSendLines sends those with the ordinary signature.
void TfrmReview::ShowDEAText() {
    bool show = false;
    for (int i = 0; i < lstCSReview->Count() && !show; ++i)
        if (TChangeItem* item = ItemOf(lstCSReview, i); item && lstCSReview->State(i) == ui::cbChecked && !item->DCOrder)
            show = true;
    lblDEAText->SetVisible(show);
    lblSmartCardNeeded->SetVisible(show);
}

// The legend's left part shows the patient's service connection: wide enough for its own caption,
// its text wraps between words (at the first width it stood in a column a few letters wide).
void TfrmReview::WidenForServiceConnection() {
    ui::TCanvas canvas;
    canvas.SetFont(fraCoPay->lblSCDisplay->Font());
    const int wanted = fraCoPay->lblSCDisplay->Left() + canvas.TextWidth(fraCoPay->lblSCDisplay->Caption()) + 16;
    // the legend is laid out only once shown: its left part is what the signer's text and the
    // factor lines leave
    const int grow = wanted - (pnlTop->ClientWidth() - pnlProvInfo->Width() - fraCoPay->pnlRight->Width());
    if (grow <= 0) return;
    SetWidth(std::min(Width() + grow, ui::Screen->WorkAreaWidth()));
}

// Each shown list grows to show its rows as measured, the form with it, within the work area.
void TfrmReview::GrowToShowRows() {
    // Returns how many pixels the rows, plus 4 for the frame, exceed the visible area of the list,
    // or 0 when they fit.
    const auto wanted = [](TCaptionCheckListBox* List) {
        int rows = 0;
        for (int i = 0; i < List->Count(); ++i) rows += List->LBGetItemHeight(i);
        return std::max(0, rows + 4 - List->ClientHeight());
    };
    int review = pnlReview->Visible() ? wanted(lstReview) : 0;
    int cs = pnlCSReview->Visible() ? wanted(lstCSReview) : 0;
    const int room = std::max(0, ui::Screen->WorkAreaHeight() - Height());
    // When both wishes exceed the room they share it in proportion: 300 and 100 with 200 left
    // become 150 and 50. The product is formed in 64 bits so it cannot overflow, and the second
    // share is the remainder, so rounding loses no pixel.
    if (review + cs > room) {
        const int total = review + cs;
        review = static_cast<int>(static_cast<long long>(review) * room / total);
        cs = room - review;
    }
    if (review + cs == 0) return;
    SetHeight(Height() + review + cs);
    // with both lists the controlled-substance panel stands at the bottom at its own height
    if (pnlReview->Visible() && pnlCSReview->Visible()) pnlCSReview->SetHeight(pnlCSReview->Height() + cs);
}

void TfrmReview::PlaceComponents() {
    pnlDEAText->SetVisible(true);
    if (lstReview->Count() == 0 && lstCSReview->Count() == 0) return;
    // Allows 16 pixels for each line, counted as line breaks plus one: three lines ask for 48. An
    // empty text counts as one line, and the label is never made smaller than it is.
    lblProvInfo->SetHeight(std::max(lblProvInfo->Height(), 16 * std::max(1, lblProvInfo->Caption().empty() ? 1 :
        static_cast<int>(std::count(lblProvInfo->Caption().begin(), lblProvInfo->Caption().end(), '\n')) + 1)));
    pnlProvInfo->SetHeight(lblProvInfo->Top() + lblProvInfo->Height() + 5);
    if (!fraCoPay->Visible()) pnlTop->SetHeight(pnlProvInfo->Height());
    // With no ordinary rows the other panel takes the space and the form gives up the height that
    // was freed. The minimum is lowered first, to no less than 120, because it would otherwise
    // stop the form from shrinking: 400 less 200 is below the minimum of 260.
    if (lstReview->Count() == 0) {
        const int freed = pnlReview->Height();
        pnlReview->SetVisible(false);
        pnlCSReview->SetAlign(ui::alClient);
        if (Height() - freed < Constraints()->MinHeight()) Constraints()->SetMinHeight(std::max(120, Height() - freed));
        SetHeight(Height() - freed);
    } else if (lstCSReview->Count() == 0) {
        int freed = pnlCSReview->Height() + pnlDEAText->Height();
        pnlProvInfo->SetVisible(false);
        if (!fraCoPay->Visible()) {
            freed += pnlTop->Height();
            pnlTop->SetVisible(false);
        }
        pnlDEAText->SetVisible(false);
        pnlCSReview->SetVisible(false);
        if (Height() - freed < Constraints()->MinHeight()) Constraints()->SetMinHeight(std::max(120, Height() - freed));
        SetHeight(Height() - freed);
    }
    ShowDEAText();
    // Hides the code box if the checked rows turn out to need no signature. The caption update
    // follows because it reads that visibility, and the growing comes last because it measures
    // just the panels still shown.
    if (AnyChecked()) pnlSignature->SetVisible(SignatureRequired());
    txtESCodeChange();
    GrowToShowRows();
}

// ---- Clicks and keys

void TfrmReview::lstReviewClickCheck(ui::TCheckListBox* List) {
    const int index = List->ItemIndex();
    // Row 0 is a heading and -1 means no row, so neither yields an item.
    TChangeItem* item = index > 0 ? ItemOf(List, index) : nullptr;
    if (item) {
        if (item->SignState != CH_SIGN_NA) {
            const ui::TCheckBoxState state = List->State(index);
            TSigItems& registry = List == lstCSReview ? SigItemsCS() : SigItems();
            // The factor answers of a row can be edited only while the row is checked.
            registry.EnableSettings(index, state == ui::cbChecked);
            // the children of a complex order go with it
            if (!item->ParentID.empty())
                for (int i = 0; i < List->Count(); ++i)
                    if (TChangeItem* other = ItemOf(List, i); other && other->ParentID == item->ParentID) {
                        List->SetState(i, state);
                        registry.EnableSettings(i, state == ui::cbChecked);
                    }
        } else {
            // The click has already changed the mark, so a row that cannot be signed is put back
            // to grey.
            List->SetState(index, ui::cbGrayed);
        }
    }
    ShowDEAText();
    // The panel's visibility must be settled before txtESCodeChange, which picks the caption by
    // it.
    pnlSignature->SetVisible(SignatureRequired());
    if (pnlSignature->Visible()) SetActiveControl(txtESCode);
    txtESCodeChange();
}

// The caption decides behaviour, not just wording: "Sign" makes cmdOKClick demand the factor
// answers and ProcessOrders store them, and "Don't Sign" makes BuildSendLines send checked rows as
// unsigned. Changing these words means changing each comparison with them. With the code box
// shown, an empty code gives "Don't Sign" if the user could sign and "OK" if not.
void TfrmReview::txtESCodeChange() {
    if (pnlSignature->Visible()) {
        if (!txtESCode->Text().empty()) cmdOK->SetCaption("Sign");
        else cmdOK->SetCaption(FCouldSign ? "Don't Sign" : "OK");
    } else {
        cmdOK->SetCaption(FCouldSign && !AnyChecked() ? "Don't Sign" : "OK");
    }
}

// Does nothing unless the release box is shown, which BuildList does for nurses. A release starts
// with Policy when the user is the encounter's provider and with Verbal otherwise; the other
// choices clear and disable the natures, so no stale one stays selected.
void TfrmReview::radReleaseClick() {
    if (!grpRelease->Visible()) return;
    lblHoldSign->SetVisible(radHoldSign->Checked());
    if (radRelease->Checked()) {
        for (ui::TRadioButton* nature : {radVerbal, radPhone, radPolicy}) nature->SetEnabled(true);
        if (Encounter && User && Encounter->Provider() == User->RUR()) radPolicy->SetChecked(true);
        else radVerbal->SetChecked(true);
    } else {
        for (ui::TRadioButton* nature : {radVerbal, radPhone, radPolicy}) {
            nature->SetEnabled(false);
            nature->SetChecked(false);
        }
    }
}

void TfrmReview::ApplyScreenReaderCaptions() {
    CaptionCheckStates<TChangeItem>(lstReview);
    CaptionCheckStates<TChangeItem>(lstCSReview);
}

// ---- Drawing

// The handlers draw only the two lists of their own kind; anything else is a wiring fault.
void TfrmReview::lstReviewDrawItem(ui::TWinControl* Control, int Index, ui::TRect Rect, ui::TOwnerDrawState State) {
    auto* list = dynamic_cast<TCaptionCheckListBox*>(Control);
    if (!list) throw rtl::Exception("Invalid Component in Control");
    DrawRow(list, Index, Rect, State);
}

void TfrmReview::lstReviewMeasureItem(ui::TWinControl* Control, int Index, int& Height) {
    auto* list = dynamic_cast<TCaptionCheckListBox*>(Control);
    if (!list) throw rtl::Exception("Invalid Component in Sender");
    MeasureRow(list, Index, Height);
}

// The row under the mouse becomes the list's hint; off the rows there is none.
void TfrmReview::lstReviewMouseMove(rtl::TObject* Sender, ui::TShiftState, int X, int Y) {
    auto* list = dynamic_cast<TCaptionCheckListBox*>(Sender);
    if (!list) throw rtl::Exception("Invalid component type");
    ShowRowHint(list, X, Y, FLastHintItem);
}

// The height is set before the index check, so a bad index still gets a usable row. A text of 30
// gives 32, one of 400 is capped at 255, and one of 10 gives 12, which is raised to 15. The list's
// font goes to the canvas first, because the measurement depends on it.
void TfrmReview::MeasureRow(ui::TCheckListBox* List, int Index, int& Height) {
    Height = MinRowHeight;
    if (Index < 0 || Index >= List->Count()) return;
    // with the factor columns drawn, the text keeps to their left: it wraps there
    const ui::TRect rect = (List == lstCSReview ? SigItemsCS() : SigItems()).RowTextBounds(List, Index);
    ui::TCanvas* canvas = List->Canvas();
    canvas->Font()->Assign(List->Font());
    Height = std::min(OrderRowTextHeight(canvas, List->Items()->Strings(Index), rect) + 2, MaxRowHeight);
    if (Height < 13) Height = MinRowHeight;
}

void TfrmReview::DrawRow(ui::TCheckListBox* List, int Index, ui::TRect Rect, unsigned State) {
    ui::TCanvas* canvas = List->Canvas();
    const std::string text = List->Items()->Strings(Index);
    const bool selected = (State & ui::odSelected) != 0;
    canvas->Brush()->SetColor(selected ? ui::clHighlight : ui::clWindow);
    canvas->Font()->SetColor(selected ? ui::clHighlightText : ui::clWindowText);
    if (!ItemOf(List, Index)) {
        // a header row starts at the left edge, over the check box's place
        ui::TRect whole = Rect;
        whole.Left = 0;
        canvas->FillRect(whole);
        canvas->TextOut(2, Rect.Top + 1, rtl::Trim(text));
        return;
    }
    // The text rectangle loses one pixel above and below, which are the 2 that MeasureRow adds.
    // DT_NOPREFIX shows an ampersand in an order's text as it is instead of underlining the next
    // letter.
    DrawRowRule(canvas, Rect);
    ui::TRect textRect = Rect;
    textRect.Top += 1;
    textRect.Bottom -= 1;
    canvas->DrawText(text, textRect, ui::DT_WORDBREAK | ui::DT_NOPREFIX);
}

// ---- OK

bool TfrmReview::BuildSendLines(std::string& ESCode, rtl::TStringList& SendList, rtl::TStringList& CSList) {
    // Each line is ID^signature^release^nature. False means the user stopped or an order was
    // refused, and nothing may be sent. A role handled by neither part below leaves both lists
    // empty, which ProcessOrders treats as nothing to do.
    const int role = User ? User->OrderRole() : 0;
    // Headings and documents are passed over: cmdOKClick saves the documents itself. The index
    // stays with each item because the check state has to be read by row.
    auto orderRows = [](ui::TCheckListBox* List) {
        std::vector<std::pair<int, TChangeItem*>> rows;
        for (int i = 0; i < List->Count(); ++i)
            if (TChangeItem* item = ItemOf(List, i); item && item->ItemType == CH_ORD) rows.emplace_back(i, item);
        return rows;
    };
    if (role == OR_NOKEY || role == OR_CLERK || role == OR_NURSE || role == OR_STUDENT) {
        std::string sig = "2", rel = "0", nature = "W";
        // Clerks and nurses take the values from the buttons. The other roles in this branch keep
        // 2, 0 and W, so their orders stay unsigned and unreleased.
        if (role == OR_CLERK || role == OR_NURSE) {
            sig = radSignChart->Checked() ? "0" : "2";
            rel = radRelease->Checked() || radSignChart->Checked() ? "1" : "0";
            if (radSignChart->Checked() || radHoldSign->Checked()) nature = "W";
            else if (radVerbal->Checked()) nature = "V";
            else if (radPhone->Checked()) nature = "P";
            else if (radPolicy->Checked()) nature = "I";
            // BuildList hides the panel when no order requires a signature. The orders are then
            // released with 3 for "no signature required", whatever the hidden buttons say. The
            // silent test has to follow this block, since the block sets the release again.
            if (!pnlOrderAction->Visible()) {
                rel = "1";
                nature = "E";
                sig = "3";
            }
            // an unattended run releases nothing and asks nothing
            if (FSilent) rel = "0";
            if (rel == "1") {
                StatusText("Validating Release...");
                rtl::TScopeExit clearStatus([] { StatusText(""); });
                // All rows are checked before a signature is asked for or a line is built, so one
                // refusal stops the whole run with nothing sent. Grey rows are included, because
                // they are released as well.
                for (const auto& [index, item] : orderRows(lstReview)) {
                    // only the rows that will be released
                    if (lstReview->State(index) == ui::cbUnchecked) continue;
                    std::string refusal;
                    ValidateOrderActionNature(item->ID, "RS", nature, refusal);
                    if (refusal.empty()) continue;
                    if (!IsInvalidActionWarning(item->Text, item->ID))
                        InfoBox(item->Text + "\r\n\r\n- cannot be released to the service(s).\r\n\r\nReason: " + refusal,
                                "Unable to Release Orders", ui::MB_OK);
                    return false;
                }
            }
            // Signed on chart gets here too, as it also sets the release. An empty code means the
            // user backed out. The previous code is wiped before it is overwritten, and a policy
            // order counts as signed by this code, hence signature 1.
            if (rel == "1" && pnlOrderAction->Visible()) {
                std::string code;
                SignatureForItem(Font()->Size(), "Enter your electronic signature to release these orders.",
                                 "Electronic Signature", code);
                if (code.empty()) return false;
                WipeText(ESCode);
                ESCode = code;
                if (nature == "I") sig = "1";
            }
        }
        // For a nurse releasing by telephone, a checked order 12;1 becomes "12;1^2^1^P" and an
        // unchecked one "12;1^2^0^W".
        for (const auto& [index, item] : orderRows(lstReview)) {
            // an unchecked row stays unsigned and unreleased whatever was chosen for the others
            if ((role == OR_CLERK || role == OR_NURSE) && lstReview->State(index) == ui::cbUnchecked)
                SendList.Add(item->ID + "^2^0^W");
            else if (radSignChart->Checked() && (role == OR_CLERK || role == OR_NURSE))
                SendList.Add(item->ID + "^0^1^W");
            else
                SendList.Add(item->ID + "^" + sig + "^" + rel + "^" + nature);
        }
        // These roles do not sign or release controlled substances, so the rows are sent as
        // unsigned whatever their mark.
        for (const auto& [index, item] : orderRows(lstCSReview)) SendList.Add(item->ID + "^2^0^" + nature);
        return true;
    }
    if (role != OR_PHYSICIAN) return true;
    const bool dontSign = cmdOK->Caption() == "Don't Sign";
    // Keeps an identical line from being sent twice when an order stands in more than one row.
    auto addOnce = [](rtl::TStringList& List, const std::string& Line) {
        if (List.IndexOf(Line) < 0) List.Add(Line);
    };
    for (ui::TCheckListBox* list : {static_cast<ui::TCheckListBox*>(lstReview), static_cast<ui::TCheckListBox*>(lstCSReview)}) {
        const bool cs = list == lstCSReview;
        for (const auto& [index, item] : orderRows(list)) {
            const ui::TCheckBoxState state = list->State(index);
            std::string sig = "2", rel = "0";
            // Checked rows with a code are signed and released. Controlled substances go to their
            // own list with 7, to be signed digitally in ProcessOrders; discontinuations among
            // them take the ordinary 1.
            if (state == ui::cbChecked && !ESCode.empty()) {
                if (cs && !item->DCOrder) {
                    addOnce(CSList, item->ID + "^7^1^E");
                } else {
                    addOnce(SendList, item->ID + "^1^1^E");
                }
                continue;
            }
            // A grey order that needs no signature is still released. One that needs it keeps 2
            // and 0 and stays where it is.
            if (state == ui::cbGrayed && !OrderRequiresSignature(item->ID)) {
                sig = "3";
                rel = "1";
            }
            // An order from a previous session that stays unsigned and unreleased has not changed,
            // so no line is sent for it.
            if (item->GroupName == OtherUnsigned && sig == "2" && rel == "0") continue;
            const std::string line = item->ID + "^" + sig + "^" + rel + "^E";
            // A checked row without a code yields no line under "OK", while under "Don't Sign" it
            // is sent as unsigned and unreleased.
            if (state != ui::cbChecked || dontSign) addOnce(SendList, line);
        }
    }
    return true;
}

void TfrmReview::SettlePrintLocation(TSignPrintPlan& Plan) {
    IChartFrame* frame = ChartFrame();
    const bool timedOut = frame && frame->InactivityTimedOut();
    const bool fromFileMenu = frame && frame->ReviewFromFileMenu();
    const std::string caption = cmdOK->Caption();
    if (!Patient || !Encounter) return;
    // Decides whether there are two places to choose between. For an outpatient, any ward answer
    // is enough. For an inpatient, the patient's location, a remembered encounter or the ward's
    // second piece must differ from the encounter: with 23 throughout and nothing remembered there
    // is no question, with a ward of 40 there is.
    auto applies = [&](const std::string& ward) {
        const int encLoc = Encounter->Location();
        if (!Patient->Inpatient()) return !ward.empty();
        if (Patient->Location() != encLoc) return true;
        if (TempEncounterLoc > 0 && TempEncounterLoc != encLoc) return true;
        return !ward.empty() && rtl::StrToIntDef(PieceOf(ward, 2), 0) != encLoc;
    };
    // "OK" counts as signing because it may also release orders. Declining to sign leads to the
    // location question only when the review came from the File menu and has not timed out.
    const bool signing = caption == "Sign" || (caption == "OK" && !timedOut);
    const bool notSigning = caption == "Don't Sign" && !timedOut && fromFileMenu;
    if (signing || notSigning) {
        const std::string ward = TfrmPrintLocation::rpcIsPatientOnWard(Patient->DFN());
        if (applies(ward)) {
            int loc = Encounter->Location();
            std::string locName = Encounter->LocationName(), locText = Encounter->LocationText();
            double dt = Encounter->DateTime();
            char vc = Encounter->VisitCategory();
            // The encounter already stands at the patient's own location, so the remembered one is
            // the real alternative. Its five values are taken together, so that location, date and
            // category describe the same visit.
            if (loc == Patient->Location() && TempEncounterLoc > 0 &&
                (ward.empty() || rtl::StrToIntDef(PieceOf(ward, 2), 0) == loc)) {
                loc = TempEncounterLoc;
                locName = TempEncounterLocName;
                locText = TempEncounterText;
                dt = TempEncounterDateTime;
                vc = TempEncounterVistCat;
            }
            bool offerSwitch = fromFileMenu;
            bool switchOnly = false;
            // Without an encounter location there is no second place for the orders, so only the
            // place to go on working is asked.
            if (loc == 0) {
                offerSwitch = true;
                switchOnly = true;
            }
            if (signing) {
                rtl::TStringList printList;
                bool clinicOrders = false;
                // Collects the orders whose location has to be asked. Discontinuations go straight
                // to the ward list, and delayed orders, Non-QZ Meds and orders with no display
                // group are left out. The clinic flag is set before the delay test, so a delayed
                // clinic order still counts for it.
                for (int i = 0; i < lstReview->Count(); ++i) {
                    TChangeItem* item = ItemOf(lstReview, i);
                    if (!item || item->ItemType != CH_ORD || lstReview->State(i) == ui::cbUnchecked) continue;
                    if (item->DCOrder) {
                        Plan.WardList.Add(item->ID);
                        continue;
                    }
                    if (item->OrderDG == NonQZMeds) continue;
                    if (item->OrderDG == "Clinic Orders") clinicOrders = true;
                    if (!item->OrderDG.empty() && !item->Delay) printList.Add(item->ID + ":" + item->Text);
                }
                if (printList.Count() > 0 && !switchOnly) {
                    TfrmPrintLocation::PrintLocation(&printList, loc, offerSwitch, clinicOrders, Plan.WardName,
                                                     Plan.WardIEN, &Plan.WardList, &Plan.ClinicList, vc, dt,
                                                     locText, locName);
                } else if (offerSwitch) {
                    TfrmPrintLocation::SwitchEncounterLoction(loc, locName, vc, dt, locText);
                    if (IChartFrame* f = ChartFrame()) f->SetOrderPrintForm(true);
                    Plan.PrintRuledOut = true;
                }
                // If no ward came back, the patient's current location is looked up, so that
                // printing has a place to work with.
                if (Plan.WardIEN == 0 && Plan.WardName.empty()) {
                    std::string svc;
                    CurrentLocationForPatient(Patient->DFN(), Plan.WardIEN, Plan.WardName, svc);
                }
            } else {
                TfrmPrintLocation::SwitchEncounterLoction(loc, locName, vc, dt, locText);
                if (IChartFrame* f = ChartFrame()) f->SetOrderPrintForm(true);
            }
        }
    }
    // The remembered encounter serves one review. Clearing the location is enough to disable it,
    // as the other values are read only while it is above 0.
    TempEncounterLoc = 0;
    TempEncounterLocName.clear();
}

// False leaves the caller with nothing sent, and ReturnToOrders tells whether the dialog should
// close as well. True means the caller may finish, which includes having had nothing to send.
// ChecksAnswer and Refused then report what the order checks and the host left undone.
bool TfrmReview::ProcessOrders(const std::string& ESCodeIn, rtl::TStringList& Sent, bool& ChecksAnswer,
                               std::vector<std::string>& Refused, bool& ReturnToOrders) {
    // A copy, because BuildSendLines may replace the code with the one given for a release. The
    // guard wipes it on every return.
    std::string ESCode = ESCodeIn;
    rtl::TScopeExit wipe([&ESCode] { WipeText(ESCode); });
    rtl::TStringList sendList, csList;
    if (!BuildSendLines(ESCode, sendList, csList)) return false;
    const int role = User ? User->OrderRole() : 0;
    if (role >= 5 || (sendList.Count() == 0 && csList.Count() == 0)) return true;
    // the lock comes before the checks and the card: nothing may be signed that cannot be sent
    if (FSilent) {
        // A silent run cannot ask the user, so a failed lock is written to the error output. The
        // result is still true, and the caller goes on to its remaining steps.
        if (!uPatientLocked) {
            std::string why;
            if (LockPatient(why)) uPatientLocked = true;
            else {
                ErrorOutput("the patient could not be locked for ordering, no order was sent: " + why);
                return true;
            }
        }
    } else if (!LockedForOrdering()) {
        return false;
    }
    if (!FSilent) {
        rtl::TStringList joined;
        joined.AddStrings(&csList);
        joined.AddStrings(&sendList);
        bool accepted = true;
        // The checks repeat until they are accepted, the user goes back to the orders, or no line
        // is left. In the last case the answer stays false, and cmdOKClick passes that on through
        // FOKPressed.
        while (joined.Count() > 0) {
            accepted = ExecuteSessionOrderChecks(&joined);
            if (accepted) break;
            if (SessionChecksReturnedToOrders()) {
                ReturnToOrders = true;
                return false;
            }
        }
        ChecksAnswer = accepted;
        // Lines dropped during the checks are dropped from the real lists too. The match is on the
        // whole line, so this has to come before signing rewrites any of them. Running backwards
        // keeps the remaining indexes valid.
        for (rtl::TStringList* list : {&csList, &sendList})
            for (int i = list->Count() - 1; i >= 0; --i)
                if (joined.IndexOf((*list)[i]) < 0) list->Delete(i);
    }
    if (csList.Count() > 0) {
        // every line of the list is one order's "^7^1^E"
        const std::string failure = SignCSOrdersInto(csList, sendList);
        if (!failure.empty()) {
            if (FSilent) ErrorOutput("The Controlled Substance order(s) will remain unreleased." + failure);
            else InfoBox("The Controlled Substance order(s) will remain unreleased." + failure, "", ui::MB_OK);
        }
        // An order that signing did not place in the send list is sent as unsigned and unreleased
        // instead of vanishing: "55;1^7^1^E" adds "55;1^2^0^E".
        for (int i = 0; i < csList.Count(); ++i)
            if (!SameID(sendList, PieceOf(csList[i], 1)))
                sendList.Add(PieceOf(csList[i], 1) + "^2^0^" + PieceOf(csList[i], 4));
    }
    if (sendList.Count() == 0) return true;
    StatusText("Sending Orders to Service(s)...");
    rtl::TScopeExit clearStatus([] { StatusText(""); });
    TSignPrintPlan plan;
    // The locations are settled before sending and used for printing afterwards. A silent run
    // skips both.
    if (!FSilent) SettlePrintLocation(plan);
    // Read before SendOrders, which replaces the lines with the host's replies; afterwards piece 4
    // holds an error text. An empty nature falls back to E.
    const char nature = PieceOf(sendList[0], 4).empty() ? 'E' : PieceOf(sendList[0], 4)[0];
    // the treatment-factor answers of the rows being signed are stored before sending
    if (cmdOK->Caption() == "Sign") {
        SigItems().SaveSettings();
        SigItemsCS().SaveSettings();
    }
    SendOrders(&sendList, ESCode);
    bool anySignedOrReleased = false;
    // In a reply, piece 2 holds letters: E for an error, R for released and S for signed. The IDs
    // with errors are gathered so that cmdOKClick keeps those orders in Changes. If the item can
    // no longer be found, its ID stands in for the text in the message.
    for (int i = 0; i < sendList.Count(); ++i) {
        const std::string line = sendList[i];
        const std::string id = PieceOf(line, 1), letters = PieceOf(line, 2), error = PieceOf(line, 4);
        if (letters.find('E') != std::string::npos) {
            Refused.push_back(id);
            TChangeItem* item = Changes->Locate(CH_ORD, id);
            const std::string text = item ? item->Text : id;
            const std::string message = SendErrorText(error, text);
            if (FSilent) ErrorOutput(message);
            else InfoBox(message, "Error Saving Order", ui::MB_OK);
        }
        if (letters.find('R') != std::string::npos) NotifyOtherApps("ORD", "RL^" + id);
        if (letters.find('R') != std::string::npos || letters.find('S') != std::string::npos) anySignedOrReleased = true;
    }
    Sent.Assign(&sendList);
    if (anySignedOrReleased && !FSilent) {
        rtl::TStringList printList;
        printList.Assign(&sendList);
        PrintReleasedOrders(printList, plan, nature);
    }
    return true;
}

// Closes the form only at the very end; an early return, such as for a wrong code or a refused
// release, leaves it open for another try. Both the typed code and its encrypted form are wiped on
// every way out.
void TfrmReview::cmdOKClick() {
    std::string code;
    rtl::TScopeExit wipe([&code] { WipeText(code); });
    if (pnlSignature->Visible()) code = txtESCode->Text();
    if (AnyChecked() && !code.empty()) {
        if (!ValidESCode(code)) {
            // In a silent run a wrong code is dropped and the work goes on unsigned, since there
            // is no one to correct it.
            if (FSilent) {
                WipeText(code);
                code.clear();
            } else {
                InfoBox("Not a valid electronic signature code.  Enter a valid code or press Cancel.",
                        "Unrecognized Signature Code", ui::MB_OK);
                SetActiveControl(txtESCode);
                txtESCode->SelectAll();
                return;
            }
        }
    }
    // the answers go with the signature: every factor of a row being signed must be answered
    if (cmdOK->Caption() == "Sign" && !SignFactorsAnswered()) return;
    // An empty code stays empty instead of being encrypted, because later steps take a non-empty
    // value as a signature.
    std::string ESCode = code.empty() ? std::string() : Encrypt(code);
    rtl::TScopeExit wipeEnciphered([&ESCode] { WipeText(ESCode); });
    IChartFrame* frame = ChartFrame();
    // While the chart is closing no orders are sent. The documents are still saved, and the method
    // then returns without removing items or setting a modal result.
    const bool closing = frame && frame->ChartClosing();
    bool checksAnswer = true;
    std::vector<std::string> refused;
    if (!closing) {
        rtl::TStringList sent;
        bool returnToOrders = false;
        if (!ProcessOrders(ESCode, sent, checksAnswer, refused, returnToOrders)) {
            if (returnToOrders) {
                // nothing was sent or signed: the work stays in Changes and the user goes back to it
                FOKPressed = false;
                SetModalResult(ui::mrCancel);
            }
            return;
        }
        StatusText("");
        if (Patient) UpdateUnsignedOrderAlerts(Patient->DFN());
        UpdateIndOrderAlerts();
        if (Notifications && Notifications->Active() && Notifications->NotifyItem() &&
            Notifications->NotifyItem()->FollowUp == 12)
            UnsignedOrderAlertFollowup(PieceOf(Notifications->NotifyItem()->RecordID, 2));
        if (Patient) {
            UpdateExpiringMedAlerts(Patient->DFN());
            UpdateUnverifiedMedAlerts(Patient->DFN());
            UpdateUnverifiedOrderAlerts(Patient->DFN());
        }
        // Tells the main window that orders have changed; the chart frame is preferred when it is
        // itself a window, otherwise the application's main form is used.
        ui::TWinControl* main = dynamic_cast<ui::TWinControl*>(ChartFrame());
        if (!main && ui::Application) main = ui::Application->MainForm();
        if (main) ui::SendMessage(main->Handle(), UM_NEWORDER, static_cast<ui::WPARAM>(ORDER_SIGN), 0);
    }
    // Documents are saved after the orders. The callback gets the encrypted code for a checked row
    // and an empty string for the others, which leaves it to the callback to save without signing.
    // Types with no callback are passed over, as are surgery items when the chart has no surgery
    // tab.
    for (int i = 0; i < lstReview->Count(); ++i) {
        TChangeItem* item = ItemOf(lstReview, i);
        if (!item || !IsDocument(item->ItemType)) continue;
        if (item->ItemType == CH_SUR && !(ChartFrame() && ChartFrame()->TabExists(CT_SURGERY))) continue;
        auto found = SaveSignItems().find(item->ItemType);
        if (found == SaveSignItems().end() || !found->second) continue;
        found->second(item->ID, lstReview->State(i) == ui::cbChecked ? ESCode : std::string());
    }
    if (closing) return;
    // The IDs are gathered before anything is removed, because each removal calls back into
    // CleanupChangesList and clears the row objects that this loop reads.
    std::vector<std::pair<int, std::string>> remove;
    for (ui::TCheckListBox* list : {static_cast<ui::TCheckListBox*>(lstReview), static_cast<ui::TCheckListBox*>(lstCSReview)})
        for (int i = 0; i < list->Count(); ++i)
            if (TChangeItem* item = ItemOf(list, i)) {
                // what the host refused stays to be offered again
                if (item->ItemType == CH_ORD && std::find(refused.begin(), refused.end(), item->ID) != refused.end()) {
                    // A refused order stays in Changes but is no longer marked for signing, so the
                    // next review shows it unchecked.
                    item->SignState = CH_SIGN_NO;
                    continue;
                }
                remove.emplace_back(item->ItemType, item->ID);
            }
    for (auto it = remove.rbegin(); it != remove.rend(); ++it) Changes->Remove(it->first, it->second);
    // The caller of ReviewChanges sees this flag and not the modal result: it is false when the
    // order checks were not accepted, even though the form closes as OK.
    FOKPressed = checksAnswer;
    UnlockIfAble();
    SetModalResult(ui::mrOk);
}

}  // namespace zelt
