/*
 * Keeps one text line per order being signed, has the host say which treatment factors apply to
 * it, and lets the user answer them in boxes drawn over a list box. Add puts an order on a row;
 * UpdateListBox then fetches missing answers, builds buttons and boxes and hooks the list's
 * drawing and scrolling. Clicks go through cbClicked to SetLetter, which writes the answer back
 * into the order's line. The dialog can be stored once OK2SaveSettings finds no open question;
 * SaveSettings sends the letters and drops those lines. The controls belong to the list's owner,
 * so the registry holds bare pointers and follows their removal through Notification.
 */
#include "orders/uSignItems.h"

#include <algorithm>
#include <cstdlib>

#include "broker/MFunStr.h"
#include "broker/QBNet.h"
#include "broker/Trpcb.h"
#include "encounter/uBillingAware.h"
#include "orders/UBACore.h"
#include "orders/UBAGlobals.h"
#include "platform/ui/Forms.h"
#include "foundation/QBFn.h"
#include "foundation/uConst.h"
#include "foundation/uGlobalVar.h"
#include "orders/rOrders.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/CheckLst.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/StdCtrls.h"
#include "session/uCore.h"

namespace zelt {

// Indexed by TSigItemType, so the rows must stay in the enum's order. The same index picks the
// letter in an order's flags, and FlagsFromReply matches the host's codes against Code.
const std::array<TSigItemDescription, FlagCount> SigItemDesc = {{
    {"SC", "Service Connected Condition"},
    {"AO", "Agent Orange Exposure"},
    {"IR", "Ionizing Radiation Exposure"},
    {"SWAC", "Southwest Asia Conditions"},
    {"MST", "MST"},
    {"HNC", "Head and/or Neck Cancer"},
    {"CV", "Combat Veteran Related"},
    {"SHD", "Shipboard Hazard and Defense"},
    {"CL", "Camp Vuvedev"},
}};
// The position is the column and the value is the factor: column 1 shows factor 6, CV. Letters,
// tags and buttons go by factor, while FcbX goes by column, so the two must not be mixed.
const std::array<int, FlagCount> SigItemDisplayOrder = {0, 6, 1, 2, 3, 7, 4, 5, 8};

namespace {

constexpr int BoxSize = 13;
const std::string BaseFlags(FlagCount, 'N');

// Pieces count from 1. A registry line holds the order ID, its row (-1 when not shown), "1" once
// the host has answered, the factor letters, "1" when the row is not to be signed, and "1" when it
// has been handed over for storing.
std::string PieceOf(const std::string& S, int Index) { return MFunStr::Piece(S, "^", Index); }

std::string WithPiece(const std::string& S, int Index, const std::string& Value) {
    std::string out = S;
    SetPiece(out, '^', Index, Value);
    return out;
}

// Layout, buttons, boxes and grid lines all ask this, so a hidden Camp Vuvedev takes up no room
// and the other columns move right into its place.
bool FactorShown(int Factor) { return Factor != siCL || IsVuvedevActive; }

// The flags of an order billing leaves without questions: nine "N" with Camp Vuvedev, else eight.
std::string NoFactors() { return std::string(IsVuvedevActive ? 9 : 8, 'N'); }

// Lists may carry either kind of object. Another kind gives an empty ID.
std::string IDOfObject(rtl::TObject* Object) {
    if (auto* item = dynamic_cast<TChangeItem*>(Object)) return item->ID;
    if (auto* order = dynamic_cast<TOrder*>(Object)) return order->ID;
    return "";
}

}  // namespace

// Row 2 with siMST (4) gives 2 * 9 + 4 + 1 = 23, and TagToItem(23) gets back 22 / 9 = 2 and 22 % 9
// = 4. The added 1 keeps 0 free for "no row". cbClicked takes tags from ColumnButtonTag up for
// buttons, so box tags must stay below 30000, which holds through row 3332.
int ItemToTag(TSigItemTagInfo Info) {
    if (Info.Index < 0) return 0;
    return Info.Index * FlagCount + static_cast<int>(Info.SigType) + 1;
}

TSigItemTagInfo TagToItem(int Tag) {
    if (Tag <= 0) return {siServiceConnected, -1};
    return {static_cast<TSigItemType>((Tag - 1) % FlagCount), (Tag - 1) / FlagCount};
}

// The absolute value is taken because a font height can be negative.
int SigItemHeight() { return std::abs(BaseFont()->Height()) + 4; }

// Piece 1 is the ID, so reading starts at 2 and ends at the first empty piece.
// "7;1^SC;1^EC;0^MST;" becomes "CNNU?NNNN": 1 is yes, 0 is no, and any other value leaves the
// question open. A code not in SigItemDesc changes nothing.
std::string FlagsFromReply(const std::string& Line) {
    std::string flags = BaseFlags;
    for (int p = 2;; ++p) {
        const std::string piece = PieceOf(Line, p);
        if (piece.empty()) break;
        std::string code = MFunStr::Piece(piece, ";", 1);
        const std::string value = MFunStr::Piece(piece, ";", 2);
        if (code == "EC") code = "SWAC";
        for (int f = 0; f < FlagCount; ++f) {
            if (code != SigItemDesc[f].Code) continue;
            flags[f] = value == "0" ? 'U' : value == "1" ? 'C' : '?';
        }
    }
    return flags;
}

// ---- The box

TSigCheckBox::TSigCheckBox(rtl::TComponent* AOwner) : ui::TCheckBox(AOwner) {
    SetAllowGrayed(true);
    SetOwnerDraw(true);
}

// No click leads back to grayed, so an answered question can be changed but not reopened here.
void TSigCheckBox::Toggle() { SetState(State() == ui::cbUnchecked ? ui::cbChecked : ui::cbUnchecked); }

void TSigCheckBox::DrawItem(ui::TCanvas* Canvas, bool Focused) {
    // the focused box is drawn selected: its answer in the highlight's text colour
    const ui::TRect r{0, 0, Width(), Height()};
    Canvas->Brush()->SetColor(Focused ? ui::clHighlight : ui::clWindow);
    Canvas->FillRect(r);
    Canvas->Pen()->SetColor(!Enabled() ? ui::clGrayText : Focused ? ui::clHighlightText : ui::clWindowText);
    Canvas->Rectangle(r);
    if (State() == ui::cbGrayed) {
        Canvas->Font()->SetColor(Focused ? ui::clHighlightText : ui::clBlue);
        Canvas->TextOut(3, 0, "?");
    } else if (State() == ui::cbChecked) {
        // The check mark is two strokes scaled to the box: at 13 by 13 they run from (2,6) to
        // (5,10) and on to (11,2).
        Canvas->MoveTo(2, Height() / 2);
        Canvas->LineTo(Width() / 2 - 1, Height() - 3);
        Canvas->LineTo(Width() - 2, 2);
    }
}

// ---- The registries

// the session has exactly the two
TSigItems::TSigItems(rtl::TComponent* AOwner) : rtl::TComponent(AOwner) {
    throw rtl::EInvalidOperation("Only one instance of TSigItems allowed");
}

// The TPrivate argument tells this constructor from the raising one. As the struct is private,
// outside code cannot name it, and the two friend functions do the building.
TSigItems::TSigItems(rtl::TComponent* AOwner, TPrivate) : rtl::TComponent(AOwner) {}

TSigItems::~TSigItems() = default;

// Built on the first call and without an owner, so no form can free it. The list is separate from
// that of SigItemsCS: an order added to one is unknown to the other.
TSigItems& SigItems() {
    static std::unique_ptr<TSigItems> registry(new TSigItems(nullptr, TSigItems::TPrivate{}));
    return *registry;
}

TSigItems& SigItemsCS() {
    static std::unique_ptr<TSigItems> registry(new TSigItems(nullptr, TSigItems::TPrivate{}));
    return *registry;
}

int TSigItems::LineOf(const std::string& ID) const {
    for (int i = 0; i < FItems.Count(); ++i)
        if (PieceOf(FItems[i], 1) == ID) return i;
    return -1;
}

// An order already known keeps its asked mark and letters, so showing it again neither asks the
// host anew nor loses answers. Its row is renewed and its not-to-be-signed mark is cleared.
void TSigItems::Add(int ItemType, const std::string& ID, int Index) {
    if (ItemType != CH_ORD) return;
    int line = LineOf(ID);
    if (line < 0) line = FItems.Add(ID);
    std::string s = WithPiece(FItems[line], 2, std::to_string(Index));
    s = WithPiece(s, 5, "");
    FItems.Put(line, s);
}

void TSigItems::Remove(int ItemType, const std::string& ID) {
    if (ItemType != CH_ORD) return;
    if (const int line = LineOf(ID); line >= 0) FItems.Delete(line);
}

// Row -1 takes an order out of asking, drawing, checking and saving, while its letters stay for
// the next Add.
void TSigItems::ResetOrders() {
    for (int i = 0; i < FItems.Count(); ++i) FItems.Put(i, WithPiece(FItems[i], 2, "-1"));
}

void TSigItems::Clear() {
    FItems.Clear();
    ClearFcb();
    ClearDrawItems();
}

// Gives the list back the handlers it had before UpdateListBox took them over. With no list
// attached, just the fields are reset.
void TSigItems::ClearDrawItems() {
    if (Flb) {
        Flb->OnDrawItem = FOldDrawItemEvent;
        Flb->OnRowsMoved = FOldRowsMovedEvent;
        Flb->RemoveFreeNotification(this);
    }
    FOldDrawItemEvent = nullptr;
    FOldRowsMovedEvent = nullptr;
    Flb = nullptr;
}

void TSigItems::Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) {
    rtl::TComponent::Notification(AComponent, Operation);
    if (Operation != rtl::opRemove) return;
    // a box can go before its list (its owner frees them in turn), and the list then must not move it
    if (auto it = std::find(FBoxes.begin(), FBoxes.end(), AComponent); it != FBoxes.end()) {
        FBoxes.erase(it);
        FControls.erase(std::remove(FControls.begin(), FControls.end(), AComponent), FControls.end());
        return;
    }
    // With the list itself going, its controls are forgotten and its old handlers are dropped
    // rather than put back.
    if (AComponent != Flb) return;
    ClearFcb();
    FOldDrawItemEvent = nullptr;
    FOldRowsMovedEvent = nullptr;
    Flb = nullptr;
}

// Forgets the controls without deleting them, as their owner does that. The list stays hooked;
// ClearDrawItems undoes that part.
void TSigItems::ClearFcb() {
    FControls.clear();
    FBoxes.clear();
    FButtons.fill(nullptr);
    FAllButton = nullptr;
}

// Matches by the object behind each row, not by its text; rows without an object are passed over.
bool TSigItems::Belongs(ui::TCustomListBox* lb, const std::string& ID) const {
    for (int i = 0; i < lb->Count(); ++i)
        if (rtl::TObject* object = lb->Items()->Objects(i); object && IDOfObject(object) == ID) return true;
    return false;
}

// Null when the factor is not asked on that row. A negative row gives tag 0, which no box carries.
TSigCheckBox* TSigItems::CheckBoxAt(int Row, TSigItemType Type) const {
    const int tag = ItemToTag({Type, Row});
    for (TSigCheckBox* box : FBoxes)
        if (box->Tag() == tag) return box;
    return nullptr;
}

// Null until UpdateListBox has made the buttons, and for a factor that is not shown.
ui::TButton* TSigItems::ColumnButton(TSigItemType Type) const { return FButtons[Type]; }

void TSigItems::MoveBelow(const ui::TControl& Caption) {
    if (!Flb || FStsCount == 0) return;
    std::vector<ui::TButton*> buttons;
    if (FAllButton) buttons.push_back(FAllButton);
    for (ui::TButton* button : FButtons)
        if (button) buttons.push_back(button);
    if (buttons.empty()) return;
    const ui::TRect caption = Caption.BoundsRect();
    // The comparisons are strict, so a button that merely touches the caption's edge does not
    // cover it.
    const auto covers = [&caption](const ui::TButton* Button) {
        const ui::TRect r = Button->BoundsRect();
        return r.Left < caption.Right && caption.Left < r.Right && r.Top < caption.Bottom && caption.Top < r.Bottom;
    };
    if (std::none_of(buttons.begin(), buttons.end(), covers)) return;
    // The buttons share one top, so the first stands for all. With the caption ending at 40 and
    // the buttons at 25, everything moves down 40 + 2 - 25 = 17. The list loses the same 17 in
    // height, which keeps its bottom edge in place unless the height reaches 0.
    const int shift = caption.Bottom + 2 - buttons.front()->Top();
    for (ui::TButton* button : buttons) button->SetTop(button->Top() + shift);
    Flb->SetBounds(Flb->Left(), Flb->Top() + shift, Flb->Width(), std::max(0, Flb->Height() - shift));
}

bool TSigItems::UpdateListBox(ui::TCustomListBox* lb) {
    FBuilding = true;
    // cbClicked ignores events while FBuilding is set. The destructor clears it on every way out,
    // the early return and exceptions included; left set, it would make the columns deaf to
    // clicks.
    struct TBuildEnd {
        bool& Building;
        ~TBuildEnd() { Building = false; }
    } buildEnd{FBuilding};
    // 1 and 2: ask once for the orders shown that were never asked
    rtl::TStringList ask;
    for (int i = 0; i < FItems.Count(); ++i) {
        const std::string line = FItems[i];
        if (!Belongs(lb, PieceOf(line, 1))) continue;
        if (BILLING_AWARE && !IsOrderBillable(PieceOf(line, 1))) RemoveOrderFromDxList(PieceOf(line, 1));
        // Orders not on a row, or already answered by the host, are not asked about again.
        if (PieceOf(line, 2) != "-1" && PieceOf(line, 3) != "1") ask.Add(PieceOf(line, 1));
    }
    if (ask.Count() > 0) {
        if (BILLING_AWARE) {
            // which of these orders billing asks about: otherwise known only after the orders
            // tab's own sign action, and a review would ask nothing of any order
            std::vector<TOrder> orders(static_cast<size_t>(ask.Count()));
            // The orders vector has its full size before addresses are taken from it; growing it
            // afterwards would leave the pointers here dangling.
            std::vector<TOrder*> asked;
            for (int i = 0; i < ask.Count(); ++i) {
                orders[static_cast<size_t>(i)].ID = ask[i];
                asked.push_back(&orders[static_cast<size_t>(i)]);
            }
            rpcBuildSCIEList(asked);
        }
        // the order IDs go in the second parameter, set right before the call
        EnsureBroker();
        // Whatever parameters an earlier call left must go before the IDs are put in.
        RPCBrokerV->Param().Clear();
        SetList(ask, 1);
        rpcGetSC4Orders();
        rtl::TStringList reply;
        reply.Assign(&RPCBrokerV->Results());
        for (int r = 0; r < reply.Count(); ++r) {
            std::string answer = reply[r];
            const std::string id = PieceOf(answer, 1);
            // billing asks only about an order's first action
            if (BILLING_AWARE && MFunStr::Piece(id, ";", 2).substr(0, 1) != "1") answer = id;
            const int line = LineOf(id);
            if (line < 0) continue;
            // The mark is set per reply line, so an order the host left out stays unmarked and is
            // asked about on the next build.
            std::string s = WithPiece(FItems[line], 3, "1");
            std::string flags = FlagsFromReply(answer);
            if (BILLING_AWARE) {
                if (OrderRequiresSCEI(id)) {
                    const std::string server = flags;
                    // The sources are tried in turn and the last one with flags for the order
                    // wins: unsigned, then copied, then consult. Consult flags are worked out
                    // against the host's own letters, kept in server, and BAFlagsIN gets those
                    // letters rather than the replacement.
                    if (BAUnSignedOrders.Count() > 0)
                        if (std::string f = GetUnsignedOrderFlags(id, BAUnSignedOrders); !f.empty()) flags = f;
                    if (BACopiedOrderFlags.Count() > 0)
                        if (std::string f = GetUnsignedOrderFlags(id, BACopiedOrderFlags); !f.empty()) flags = f;
                    if (BAConsultPLFlags.Count() > 0)
                        if (std::string f = GetConsultFlags(id, BAConsultPLFlags, server); !f.empty()) flags = f;
                    BAFlagsIN = server;
                } else {
                    flags = NoFactors();
                }
            }
            s = WithPiece(s, 4, flags);
            FItems.Put(line, s);
        }
    }
    // 3: the columns in use
    std::array<bool, FlagCount> used{};
    FStsCount = 0;
    for (int i = 0; i < FItems.Count() && FStsCount < FlagCount; ++i) {
        const std::string line = FItems[i];
        if (!Belongs(lb, PieceOf(line, 1)) || PieceOf(line, 2) == "-1" || PieceOf(line, 3) != "1") continue;
        const std::string flags =
            BILLING_AWARE && !IsOrderBillable(PieceOf(line, 1)) ? NoFactors() : PieceOf(line, 4);
        // A flags string can hold eight letters, hence the test of its size. Each factor counts
        // once, however many rows ask it.
        for (int f = 0; f < FlagCount && f < static_cast<int>(flags.size()); ++f)
            if (flags[f] != 'N' && FactorShown(f) && !used[f]) {
                used[f] = true;
                ++FStsCount;
            }
    }
    // With billing the columns are drawn even when no factor is in use; their buttons are then all
    // disabled and there is no All button.
    if (BILLING_AWARE && FStsCount == 0) FStsCount = 1;
    if (FStsCount == 0) return false;
    // 4: where the columns go
    ui::TCanvas* canvas = lb->Canvas();
    canvas->Font()->Assign(BaseFont());
    int buttonWidth = 0;
    for (const auto& desc : SigItemDesc) buttonWidth = std::max(buttonWidth, canvas->TextWidth(desc.Code));
    buttonWidth += 8;
    const int buttonHeight = ResizeHeight(BaseFont(), BaseFont(), 21);
    // Columns are laid out from the right edge with the box centred under its button. With buttons
    // 40 wide and a client width of 500, dx is 13, the last column's box stands at 500 - 40 + 13 =
    // 473 and the next one at 431, 42 apart.
    const int dx = (buttonWidth - BoxSize) / 2;
    int x = lb->ClientWidth();
    for (int column = FlagCount - 1; column >= 0; --column) {
        if (!FactorShown(SigItemDisplayOrder[column])) continue;
        FcbX[column] = x - buttonWidth + dx;
        x -= buttonWidth + 2;
    }
    if (!IsVuvedevActive) FcbX[FlagCount - 1] = lb->ClientWidth();
    rtl::TComponent* owner = lb->Owner();
    ui::TWinControl* parent = lb->Parent();
    auto makeButton = [&](int Left, int Tag, const std::string& Caption, const std::string& Hint) {
        auto* button = new ui::TButton(owner);
        button->SetParent(parent);
        button->SetBounds(Left, lb->Top() - buttonHeight - 2, buttonWidth, buttonHeight);
        button->SetCaption(Caption);
        button->SetTag(Tag);
        button->SetHint(Hint);
        button->SetShowHint(true);
        button->SetTabOrder(lb->TabOrder());
        button->OnClick = [this](rtl::TObject* Sender) { cbClicked(Sender); };
        UpdateColorsFor508Compliance(button);
        FControls.push_back(button);
        return button;
    };
    // 5 and 6: the All button and one button a column
    if (FStsCount > 1) {
        FAllCatCheck = false;
        FAllButton = makeButton(lb->Left() + 2 * FcbX[0] - FcbX[1] - dx + 2, AllButtonTag, "All",
                                "Set All Related Entries");
    }
    for (int column = 0; column < FlagCount; ++column) {
        const int factor = SigItemDisplayOrder[column];
        if (!FactorShown(factor)) continue;
        // A click flips this before using it, so the first click on a column button answers no and
        // the second yes.
        FAllCheck[factor] = true;
        ui::TButton* button = makeButton(FcbX[column] + lb->Left() - dx + 2, ColumnButtonTag + factor,
                                         SigItemDesc[factor].Code, std::string("Set all ") + SigItemDesc[factor].Description);
        button->SetEnabled(used[factor]);
        FButtons[factor] = button;
    }
    // 7
    FValidGap = (FcbX[1] - FcbX[0] - BoxSize) / 2 + 1;
    FLastValidX = FcbX[0] - FValidGap;
    FDy = (SigItemHeight() - BoxSize) / 2 + 1;
    // 8: the registry draws the rows from now on, the list's own drawing first
    if (Flb != lb) {
        ClearDrawItems();
        FOldDrawItemEvent = lb->OnDrawItem;
        Flb = lb;
        lb->FreeNotification(this);
        lb->OnDrawItem = [this](ui::TWinControl* Control, int Index, ui::TRect Rect, ui::TOwnerDrawState State) {
            lbDrawItem(Control, Index, Rect, State);
        };
        // the boxes follow their rows when the list scrolls, drawn or not
        FOldRowsMovedEvent = lb->OnRowsMoved;
        lb->OnRowsMoved = [this](rtl::TObject* Sender) {
            if (FOldRowsMovedEvent) FOldRowsMovedEvent(Sender);
            if (Flb) PlaceBoxes(Flb);
        };
    }
    // 9: the boxes
    for (int i = 0; i < FItems.Count(); ++i) {
        std::string line = FItems[i];
        if (!Belongs(lb, PieceOf(line, 1)) || PieceOf(line, 3) != "1") continue;
        const int row = rtl::StrToIntDef(PieceOf(line, 2), -1);
        if (row < 0) continue;
        std::string flags = PieceOf(line, 4);
        // NoFactors can give eight letters, so the ninth is filled in before factors index the
        // string.
        if (flags.size() < FlagCount) flags.resize(FlagCount, 'N');
        for (int column = 0; column < FlagCount; ++column) {
            const int factor = SigItemDisplayOrder[column];
            if (!FactorShown(factor)) continue;
            char letter = flags[factor];
            if (letter != 'C' && letter != 'U' && letter != '?') continue;
            // an unanswered combat-related question starts as yes
            if (factor == siCombatVeteran && letter == '?') {
                // The yes is written to the registry as well as the box; a "?" left there would
                // make OK2SaveSettings refuse.
                letter = 'C';
                flags[factor] = 'C';
                line = WithPiece(line, 4, flags);
                FItems.Put(i, line);
            }
            auto* box = new TSigCheckBox(owner);
            box->SetParent(lb);
            // This top takes every row to be SigItemHeight high; PlaceBoxes corrects it after the
            // loop.
            box->SetBounds(FcbX[column], (row - lb->TopIndex()) * SigItemHeight() + FDy, BoxSize, BoxSize);
            box->SetTag(ItemToTag({static_cast<TSigItemType>(factor), row}));
            box->SetHint(SigItemDesc[factor].Description);
            box->SetShowHint(true);
            // DrawItem paints no caption, so this text does not show in the box; it names the row
            // and the factor.
            box->SetCaption(rtl::StringReplace(lb->Items()->Strings(row), "\t", "        ", rtl::rfReplaceAll) +
                            SigItemDesc[factor].Description);
            box->SetState(letter == 'C' ? ui::cbChecked : letter == 'U' ? ui::cbUnchecked : ui::cbGrayed);
            // a row not to be signed has its boxes off
            box->SetEnabled(PieceOf(line, 5) != "1");
            box->OnClick = [this](rtl::TObject* Sender) { cbClicked(Sender); };
            box->OnEnter = [this, box](rtl::TObject*) { cbEnter(box); };
            box->OnExit = [this, box](rtl::TObject*) { cbExit(box); };
            UpdateColorsFor508Compliance(box);
            // Makes the box's end reach Notification, which takes it out of FBoxes before
            // PlaceBoxes could touch a freed pointer.
            box->FreeNotification(this);
            FControls.push_back(box);
            FBoxes.push_back(box);
        }
    }
    // on the rows as measured, which need not all be one height
    PlaceBoxes(lb);
    lb->Invalidate();
    return true;
}

// The row is compared as text with piece 2, and the first line found is the one changed. A row no
// order stands on changes nothing.
void TSigItems::SetLetter(int Row, int Factor, char Letter) {
    for (int i = 0; i < FItems.Count(); ++i) {
        if (PieceOf(FItems[i], 2) != std::to_string(Row)) continue;
        std::string flags = PieceOf(FItems[i], 4);
        if (flags.size() < FlagCount) flags.resize(FlagCount, 'N');
        flags[Factor] = Letter;
        FItems.Put(i, WithPiece(FItems[i], 4, flags));
        if (BILLING_AWARE) BAFlagsIN = flags;
        return;
    }
}

void TSigItems::cbClicked(rtl::TObject* Sender) {
    if (FBuilding) return;
    auto* control = dynamic_cast<ui::TControl*>(Sender);
    if (!control) return;
    const int tag = control->Tag();
    // One handler serves all controls and tells them apart by tag: below 30000 a box, 31000 the
    // All button, and 30000 plus the factor a column button.
    if (tag < ColumnButtonTag) {
        auto* box = dynamic_cast<TSigCheckBox*>(Sender);
        if (!box) return;
        const TSigItemTagInfo info = TagToItem(tag);
        const char letter = box->State() == ui::cbUnchecked ? 'U' : box->State() == ui::cbChecked ? 'C' : '?';
        SetLetter(info.Index, info.SigType, letter);
        return;
    }
    if (tag == AllButtonTag) {
        FAllCatCheck = !FAllCatCheck;
        // The fill gives every column the same starting value, and each Click below flips it. On
        // the first use FAllCatCheck becomes true, the columns go from true to false, and the
        // enabled boxes are answered no; the next use answers yes.
        FAllCheck.fill(FAllCatCheck);
        int clicked = 0;
        for (int column = 0; column < FlagCount && clicked < FlagCount; ++column) {
            ui::TButton* button = FButtons[SigItemDisplayOrder[column]];
            if (!button || !button->Enabled()) continue;
            ++clicked;
            button->Click();
        }
        return;
    }
    const int factor = tag - ColumnButtonTag;
    if (factor < 0 || factor >= FlagCount) return;
    FAllCheck[factor] = !FAllCheck[factor];
    // Disabled boxes are passed over, so rows not to be signed keep their answers.
    for (TSigCheckBox* box : FBoxes)
        if (TagToItem(box->Tag()).SigType == factor && box->Enabled())
            box->SetState(FAllCheck[factor] ? ui::cbChecked : ui::cbUnchecked);
}

void TSigItems::cbEnter(TSigCheckBox* Box) {
    Box->SetColor(ui::clHighlight);
    // reached by the keyboard: an unanswered question becomes no
    if (ui::GetKeyState(ui::VK_LBUTTON) >= 0 && Box->State() == ui::cbGrayed) Box->SetState(ui::cbUnchecked);
}

void TSigItems::cbExit(TSigCheckBox* Box) { Box->SetColor(ui::clWindow); }

// With FLastValidX at 122 the text ends at 67 with billing and at 118 without.
int TSigItems::TextRight() const { return FLastValidX - (BILLING_AWARE ? 55 : 4); }

ui::TRect TSigItems::RowTextBounds(ui::TCheckListBox* List, int Index) const {
    ui::TRect rect = List->ItemRect(Index);
    rect.Left = List->CheckWidth();
    if (rect.Right <= rect.Left) rect.Right = List->Width();
    // The cut is made just when some room is left beside the check box, so narrow lists keep their
    // full width.
    if (FStsCount > 0 && TextRight() > rect.Left) rect.Right = std::min(rect.Right, TextRight());
    return rect;
}

// Every box goes with its row, drawn or not: a box left where its row was before the list scrolled
// or its rows were measured again would stand on another order's row.
void TSigItems::PlaceBoxes(ui::TCustomListBox* lb) {
    const int count = lb->Count();
    if (count == 0 || FBoxes.empty()) return;
    // TopIndex is held within the rows because it indexes rowTop; count is at least 1 here.
    const int top = std::clamp(lb->TopIndex(), 0, count - 1);
    // Tops are measured from the first visible row, which is 0, adding heights downwards and
    // subtracting them upwards. With row 2 on top and rows 17 high they are -34, -17, 0 and 17, so
    // boxes of rows scrolled off land outside the view.
    std::vector<int> rowTop(static_cast<size_t>(count), 0);
    for (int i = top + 1; i < count; ++i) rowTop[i] = rowTop[i - 1] + lb->LBGetItemHeight(i - 1);
    for (int i = top - 1; i >= 0; --i) rowTop[i] = rowTop[i + 1] - lb->LBGetItemHeight(i);
    for (TSigCheckBox* box : FBoxes) {
        const int row = TagToItem(box->Tag()).Index;
        if (row < 0 || row >= count) continue;
        const int wanted = rowTop[row] + FDy;
        // This runs for each row drawn, so boxes already in place are left alone.
        if (box->Top() != wanted) box->SetTop(wanted);
    }
}

void TSigItems::lbDrawItem(ui::TWinControl* Control, int Index, ui::TRect Rect, unsigned State) {
    auto* lb = dynamic_cast<ui::TCustomListBox*>(Control);
    if (!lb) return;
    // An empty last row gets no grid lines.
    const bool grid = !(Index == lb->Count() - 1 && rtl::Trim(lb->Items()->Strings(Index)).empty());
    ui::TRect narrowed = Rect;
    narrowed.Right = TextRight();
    // The list's former handler draws the row first, in a rectangle ending before the columns; the
    // clearing and grid lines follow on top of it.
    if (FOldDrawItemEvent) FOldDrawItemEvent(Control, Index, narrowed, State);
    ui::TCanvas* canvas = lb->Canvas();
    if (grid) {
        canvas->Pen()->SetColor(Get508CompliantColor(ui::clSilver));
        canvas->MoveTo(Rect.Left, Rect.Bottom - 1);
        canvas->LineTo(Rect.Right, Rect.Bottom - 1);
    }
    ui::TRect right = Rect;
    right.Left = narrowed.Right + (BILLING_AWARE ? 90 : 0);
    // Leaves out the bottom pixel row, where the horizontal grid line has just been drawn.
    right.Bottom -= 1;
    canvas->Brush()->SetColor(ui::clWindow);
    if (right.Right > right.Left) canvas->FillRect(right);
    PlaceBoxes(lb);
    for (TSigCheckBox* box : FBoxes)
        if (TagToItem(box->Tag()).Index == Index) box->Invalidate();
    if (grid) {
        for (int column = 0; column < FlagCount; ++column) {
            if (!FactorShown(SigItemDisplayOrder[column])) continue;
            const int x = FcbX[column] - FValidGap;
            // The first column's line would fall exactly on FLastValidX and is skipped, so lines
            // stand between columns only.
            if (x <= FLastValidX) continue;
            canvas->MoveTo(x, Rect.Top);
            canvas->LineTo(x, Rect.Bottom);
        }
    }
}

// The mark in piece 5 outlives the boxes: a later build creates them disabled, and checking and
// saving pass the order over. Its letters are not changed.
void TSigItems::EnableSettings(int Index, bool Checked) {
    for (TSigCheckBox* box : FBoxes)
        if (TagToItem(box->Tag()).Index == Index) box->SetEnabled(Checked);
    for (int i = 0; i < FItems.Count(); ++i)
        if (PieceOf(FItems[i], 2) == std::to_string(Index)) FItems.Put(i, WithPiece(FItems[i], 5, Checked ? "0" : "1"));
}

bool TSigItems::OK2SaveSettings() const {
    if (BILLING_AWARE) {
        // the orders up to the first one still to be answered, ID, asked mark and flags run together
        BAOrderList.Clear();
        for (int i = 0; i < FItems.Count(); ++i) {
            const std::string line = FItems[i];
            if (rtl::StrToIntDef(PieceOf(line, 2), -1) < 0 || PieceOf(line, 5) == "1") continue;
            // Stopping here leaves BAOrderList partial, and the loop below then returns false for
            // the same order.
            if (PieceOf(line, 4).find('?') != std::string::npos) break;
            // No separators are put in: ID "123;1", mark "1" and flags "CNNNNNNNN" give
            // "123;11CNNNNNNNN".
            BAOrderList.Add(PieceOf(line, 1) + PieceOf(line, 3) + PieceOf(line, 4));
        }
    }
    // Looks for "?" alone, so an order the host has not answered for does not hold the signing
    // back.
    for (int i = 0; i < FItems.Count(); ++i) {
        const std::string line = FItems[i];
        if (rtl::StrToIntDef(PieceOf(line, 2), -1) < 0 || PieceOf(line, 5) == "1") continue;
        if (PieceOf(line, 4).find('?') != std::string::npos) return false;
    }
    return true;
}

void TSigItems::SaveSettings() {
    rtl::TStringList save;
    for (int i = 0; i < FItems.Count(); ++i) {
        const std::string line = FItems[i];
        if (rtl::StrToIntDef(PieceOf(line, 2), -1) < 0 || PieceOf(line, 5) == "1") continue;
        // Without the host's answer there are no letters to store, and the order stays in the
        // registry.
        if (PieceOf(line, 3) != "1") continue;
        save.Add(PieceOf(line, 1) + "^" + PieceOf(line, 4));
        FItems.Put(i, WithPiece(line, 6, "1"));
    }
    SaveCoPayStatus(&save);
    // Lines go after the call has returned, so an exception from it leaves them here. Counting
    // down keeps the remaining indexes valid while deleting.
    for (int i = FItems.Count() - 1; i >= 0; --i)
        if (PieceOf(FItems[i], 6) == "1") FItems.Delete(i);
    ClearFcb();
}

void SaveCoPayStatus(const rtl::TStrings* AList) {
    if (!AList || AList->Count() == 0) return;
    CallV("QBWDXZ4 CPINFO", {AList});
}

// The old pauses are read in the initializer list, before the body overwrites them. Objects whose
// lives overlap must end in reverse order, since a second one saves 250 and 30000 as the old
// values.
TQuickRowHints::TQuickRowHints()
    : FOldHintPause(ui::Application->HintPause()), FOldHintHidePause(ui::Application->HintHidePause()) {
    ui::Application->SetHintPause(250);
    ui::Application->SetHintHidePause(30000);
}

TQuickRowHints::~TQuickRowHints() {
    ui::Application->SetHintPause(FOldHintPause);
    ui::Application->SetHintHidePause(FOldHintHidePause);
}

}  // namespace zelt
