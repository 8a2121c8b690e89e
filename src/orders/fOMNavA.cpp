/*
 * Lets the user walk order menus in a grid and start the items picked there. FStack holds one
 * TMenuPath for each menu opened by SetNewMenu, with the submenus visited on it and the current
 * position; ShowMenu puts that menu into the grid. A pick with the mouse or keyboard goes to
 * ActivateItem, or with Ctrl held onto a list that runs as a whole when Ctrl is released. Each
 * step forward pushes the menu's key variables and each step back pops them, so the pushes and
 * pops must stay in balance. Done ends the top path and returns to the one beneath, or closes the
 * window.
 */
#include "orders/fOMNavA.h"

#include <algorithm>

#include "foundation/QBFn.h"
#include "foundation/uConst.h"
#include "orders/fODBase.h"
#include "orders/fOrders.h"
#include "orders/rODBase.h"
#include "orders/rOrderEvents.h"
#include "orders/rOrders.h"
#include "orders/uODBase.h"
#include "orders/uOrderChecks.h"
#include "orders/uOrderMenus.h"
#include "orders/uOrders.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/AccessibleNames.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Grids.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/StdCtrls.h"
#include "session/rMisc.h"

namespace zelt {

namespace {

// Keeps a second choice from starting while one runs (a dialog's own messages may re-enter).
bool AlreadyRunning = false;

// The orders tab's current view names a patient event that has occurred.
bool ViewEventOccurred() {
    // The tests run from left to right: the form and its view may be null, and the event is looked
    // up just for a positive number.
    return frmOrders && frmOrders->FCurrentView && frmOrders->FCurrentView->EventDelay.PtEventIFN > 0 &&
           IsCompletedPtEvt(frmOrders->FCurrentView->EventDelay.PtEventIFN);
}

}  // namespace

TfrmOMNavA::TfrmOMNavA(rtl::TComponent* AOwner) : TfrmBase508Form(AOwner) {
    SetName("frmOMNavA");
    SetCaption("Order Menu");
    SetBorderStyle(ui::bsNone);
    SetClientSize(560, 300);
    pnlTool = ui::Place<ui::TPanel>(this, this, "pnlTool", 0, 0, 560, 30);
    pnlTool->SetAlign(ui::alTop);
    pnlTool->SetCaption("Menu or Dialog Name");
    pnlTool->SetAlignment(ui::taLeftJustify);
    cmdPrev = ui::Place<ui::TButton>(this, pnlTool, "cmdPrev", 340, 3, 70, 24);
    cmdPrev->SetCaption("Back");
    cmdNext = ui::Place<ui::TButton>(this, pnlTool, "cmdNext", 412, 3, 70, 24);
    cmdNext->SetCaption("Forward");
    cmdDone = ui::Place<ui::TButton>(this, pnlTool, "cmdDone", 486, 3, 70, 24);
    cmdDone->SetCaption("Done");
    for (ui::TButton* b : {cmdPrev, cmdNext, cmdDone}) b->SetAnchors(ui::akTop | ui::akRight);
    grdMenu = ui::Place<ui::TStringGrid>(this, this, "grdMenu", 0, 30, 560, 270);
    grdMenu->SetAlign(ui::alClient);
    grdMenu->SetFixedCols(0);
    grdMenu->SetFixedRows(0);
    grdMenu->SetColCount(1);
    grdMenu->SetRowCount(1);
    // The grid draws nothing by itself; grdMenuDrawCell paints background, text and edge for each
    // cell.
    grdMenu->SetDefaultDrawing(false);
    grdMenu->SetOptions(0);
    grdMenu->SetTabStop(true);

    cmdDone->OnClick = [this](rtl::TObject* S) { cmdDoneClick(S); };
    cmdPrev->OnClick = [this](rtl::TObject* S) { cmdPrevClick(S); };
    cmdNext->OnClick = [this](rtl::TObject* S) { cmdNextClick(S); };
    grdMenu->OnDrawCell = [this](rtl::TObject*, int C, int R, ui::TRect Rect, ui::TGridDrawState) {
        grdMenuDrawCell(C, R, Rect);
    };
    grdMenu->OnMouseDown = [this](rtl::TObject*, ui::TMouseButton B, ui::TShiftState S, int X, int Y) {
        grdMenuMouseDown(B, S, X, Y);
    };
    grdMenu->OnMouseUp = [this](rtl::TObject*, ui::TMouseButton B, ui::TShiftState S, int X, int Y) {
        grdMenuMouseUp(B, S, X, Y);
    };
    grdMenu->OnMouseMove = [this](rtl::TObject*, ui::TShiftState, int X, int Y) { grdMenuMouseMove(X, Y); };
    grdMenu->OnKeyDown = [this](rtl::TObject*, ui::Word& K, ui::TShiftState S) { grdMenuKeyDown(K, S); };
    grdMenu->OnKeyUp = [this](rtl::TObject*, ui::Word& K, ui::TShiftState S) { grdMenuKeyUp(K, S); };
    grdMenu->OnResize = [this](rtl::TObject*) {
        // Shares the width among the columns less one pixel each: 560 pixels and 2 columns give
        // 279. The max keeps the division from meeting zero.
        grdMenu->SetDefaultColWidth(grdMenu->ClientWidth() / std::max(1, grdMenu->ColCount()) - 1);
        grdMenu->Invalidate();
    };
    // dragged by its top panel, as it has no title bar
    pnlTool->OnMouseDown = [this](rtl::TObject*, ui::TMouseButton B, ui::TShiftState, int X, int Y) {
        if (B != ui::mbLeft) return;
        FFormMove = true;
        // Kept in screen coordinates, because the panel moves along with the form and its own
        // coordinates shift during the drag.
        FStartPoint = pnlTool->ClientToScreen({X, Y});
    };
    pnlTool->OnMouseMove = [this](rtl::TObject*, ui::TShiftState, int X, int Y) {
        if (!FFormMove) return;
        const ui::TPoint now = pnlTool->ClientToScreen({X, Y});
        SetBounds(Left() + now.X - FStartPoint.X, Top() + now.Y - FStartPoint.Y, Width(), Height());
        // Each move adds just the distance since the last one, so the start point has to follow:
        // from 500 to 507 the form goes 7 to the right, and the next move counts from 507.
        FStartPoint = now;
    };
    pnlTool->OnMouseUp = [this](rtl::TObject*, ui::TMouseButton, ui::TShiftState, int, int) { FFormMove = false; };

    SetAccessibleCaption(grdMenu, [this] { return pnlTool->Caption() + ", " + GridValue(); });
    // Sent when something started with this form as its owner has ended. It undoes the disabling
    // done for an order set and returns the focus to the grid.
    SetMessageHandler(UM_DESTROY, [this](ui::TMessage&) {
        SetEnabled(true);
        if (Visible() && grdMenu->CanFocus()) grdMenu->SetFocus();
    });
    // Ends the paths still open, the latest first, so that each owner gets its message and the key
    // variables are popped. After cmdDoneClick on the last path the stack is already empty here.
    OnClose = [this](rtl::TObject*, ui::TCloseAction& Action) {
        while (!FStack.empty()) {
            std::unique_ptr<TMenuPath> path = std::move(FStack.back());
            // Off the stack before EndPath, whose message runs the owner's code at once; that code
            // must not find the ended path on top.
            FStack.pop_back();
            EndPath(std::move(path));
        }
        SaveUserBounds(this);
        NoFresh = false;
        Action = ui::caFree;
    };
    OnDestroy = [this](rtl::TObject*) { Destroying(); };
    OnKeyDown = [this](rtl::TObject* Sender, ui::Word& Key, ui::TShiftState Shift) {
        // the window has no default button: Ctrl+Return on the grid picks the item
        if (Key == ui::VK_RETURN && (Shift & ui::ssCtrl) && ActiveControl() == grdMenu) return;
        FormKeyDown(Sender, Key, Shift);
    };
    OnShow = [this](rtl::TObject*) {
        if (grdMenu->CanFocus()) grdMenu->SetFocus();
    };

    // Any style but 0 makes the grid leave out the mnemonics.
    FMenuStyle = OrderMenuStyle();
    FQuickBitmap = std::make_unique<ui::TBitmap>();
    FQuickBitmap->LoadFromResourceName("BMP_QO_THIN");
    NoFresh = true;
    ResizeFont();
}

TfrmOMNavA::~TfrmOMNavA() { Destroying(); }

void TfrmOMNavA::Destroying() {
    if (FDestroyed) return;
    FDestroyed = true;
    // The cells hold bare pointers to items owned by the menus in FMenuHits, so they are emptied,
    // together with the selection, before the menus are freed.
    for (int c = 0; c < grdMenu->ColCount(); ++c)
        for (int r = 0; r < grdMenu->RowCount(); ++r) grdMenu->SetObjects(c, r, nullptr);
    FSelectList.clear();
    FOrderMenuItem = nullptr;
    FMenuHits.clear();
    DestroyingOrderMenu();
    // The orders form is told when the event of its view has occurred, and just if it already has
    // a window handle.
    if (ViewEventOccurred() && frmOrders->HandleAllocated())
        ui::SendMessage(frmOrders->Handle(), UM_EVENTOCCUR, 0, 0);
}

void TfrmOMNavA::ResizeFont() {
    ResizeAnchoredFormToFont(this);
}

// Each menu is loaded once and kept until the form ends. That keeps the item pointers in the grid
// and the select list valid when another menu is shown, and lets an item stay marked as selected
// when the user comes back to its menu.
TOrderMenu* TfrmOMNavA::FindOrderMenu(int AnIEN) {
    for (const auto& menu : FMenuHits)
        if (menu->IEN == AnIEN) return menu.get();
    auto menu = std::make_unique<TOrderMenu>();
    menu->IEN = AnIEN;
    LoadOrderMenu(*menu, AnIEN);
    FMenuHits.push_back(std::move(menu));
    return FMenuHits.back().get();
}

// Gives null for a cell outside the grid and for one without an item, so callers can pass what
// MouseToCell returns.
TOrderMenuItem* TfrmOMNavA::ItemAt(int ACol, int ARow) const {
    if (ACol < 0 || ARow < 0 || ACol >= grdMenu->ColCount() || ARow >= grdMenu->RowCount()) return nullptr;
    return dynamic_cast<TOrderMenuItem*>(grdMenu->Objects(ACol, ARow));
}

// The text read out for the current cell, such as "Auto Accept, 10, CBC"; an empty cell gives an
// empty string.
std::string TfrmOMNavA::GridValue() const {
    TOrderMenuItem* item = ItemAt(grdMenu->Col(), grdMenu->Row());
    if (!item) return "";
    return std::string(item->AutoAck ? "Auto Accept, " : "") + item->Mnemonic + ", " + item->ItemText;
}

void TfrmOMNavA::PlaceMenuItems() {
    // Clears the cells before the grid shrinks to a single one, so no item of the menu shown
    // before stays behind in them.
    for (int c = 0; c < grdMenu->ColCount(); ++c)
        for (int r = 0; r < grdMenu->RowCount(); ++r) {
            grdMenu->SetCells(c, r, "");
            grdMenu->SetObjects(c, r, nullptr);
        }
    grdMenu->SetRowCount(1);
    grdMenu->SetColCount(1);
    grdMenu->SetCells(0, 0, "");
    TOrderMenu* menu = FindOrderMenu(FOrderingMenu);
    pnlTool->SetCaption(menu->Title);
    // A menu stating no columns still gets one, which also keeps the division below from meeting
    // zero.
    grdMenu->SetColCount(std::max(1, menu->NumCols));
    // Callers that go forward push FKeyVars after ShowMenu, since it is set here for the menu now
    // shown.
    FKeyVars = menu->KeyVars;
    grdMenu->SetDefaultColWidth(grdMenu->ClientWidth() / grdMenu->ColCount() - 1);
    for (const auto& item : menu->MenuItems) {
        // Rows grow as the items need them: an item on row 4 makes five rows. Columns do not grow,
        // and an item beyond the stated number of columns is not placed.
        if (item->Row >= grdMenu->RowCount()) grdMenu->SetRowCount(item->Row + 1);
        if (item->Row >= 0 && item->Col >= 0 && item->Col < grdMenu->ColCount()) {
            grdMenu->SetCells(item->Col, item->Row, item->ItemText);
            grdMenu->SetObjects(item->Col, item->Row, item.get());
        }
    }
    // When not all rows fit, a scroll bar takes part of the width; the last column gives up that
    // much.
    if (grdMenu->VisibleRowCount() < grdMenu->RowCount()) {
        const int last = grdMenu->ColCount() - 1;
        grdMenu->SetColWidths(last, grdMenu->ColWidths(last) - ui::SystemScrollBarWidth());
    }
    grdMenu->Invalidate();
}

void TfrmOMNavA::grdMenuDrawCell(int ACol, int ARow, ui::TRect Rect) {
    ui::TCanvas* c = grdMenu->Canvas();
    const int mnemonicWidth = c->TextWidth("MMM");
    c->Brush()->SetColor(grdMenu->Color());
    c->FillRect(Rect);
    if (TOrderMenuItem* item = ItemAt(ACol, ARow)) {
        ui::TFontStyles style = 0;
        c->Font()->SetColor(ui::clWindowText);
        // The mark set when the item was picked: blue and underlined, for as long as the menu
        // stays cached.
        if (item->Selected) {
            c->Font()->SetColor(Get508CompliantColor(ui::clBlue));
            style |= ui::fsUnderline;
        }
        if (item->Display == 2) style |= ui::fsBold;
        c->Font()->SetStyle(style);
        // A clear brush keeps the text from painting a box over the background; it is set solid
        // again afterwards for the next fill.
        c->Brush()->SetStyle(ui::bsClear);
        // A heading (Display 2) has no mnemonic, whatever the style.
        if (FMenuStyle != 0 || item->Display == 2) {
            c->TextOut(Rect.Left + 15, Rect.Top + 2, item->ItemText);
        } else {
            // The mnemonic gets a column as wide as "MMM", so that the texts line up. With that 30
            // wide and Left at 0, it runs from 15 to 45 and the text starts at 46. The first 15
            // pixels are left for the auto-accept bitmap.
            const ui::TRect mnemonic{Rect.Left + 15, Rect.Top + 2, Rect.Left + 15 + mnemonicWidth, Rect.Bottom};
            c->TextRect(mnemonic, mnemonic.Left, mnemonic.Top, item->Mnemonic);
            const ui::TRect text{mnemonic.Right + 1, Rect.Top + 2, Rect.Right, Rect.Bottom};
            c->TextRect(text, text.Left, text.Top, item->ItemText);
        }
        c->Brush()->SetStyle(ui::bsSolid);
        c->Font()->SetStyle(0);
        if (item->AutoAck && FQuickBitmap) c->Draw(Rect.Left + 2, Rect.Top + 2, FQuickBitmap.get());
    }
    if (ACol == grdMenu->Col() && ARow == grdMenu->Row()) {
        // Swapping the two colours while the button is held makes the current cell look pressed
        // in.
        const ui::TColor lightEdge = FMouseDown ? ui::clBtnShadow : ui::clBtnHighlight;
        const ui::TColor darkEdge = FMouseDown ? ui::clBtnHighlight : ui::clBtnShadow;
        c->Pen()->SetColor(lightEdge);
        c->MoveTo(Rect.Left, Rect.Bottom - 1);
        c->LineTo(Rect.Left, Rect.Top);
        c->LineTo(Rect.Right - 1, Rect.Top);
        c->Pen()->SetColor(darkEdge);
        // Goes on from the top right corner, where the light edge ended, so the order of these
        // lines matters.
        c->LineTo(Rect.Right - 1, Rect.Bottom - 1);
        c->LineTo(Rect.Left, Rect.Bottom - 1);
    }
}

// Clears the delay once the view's event has occurred, so orders picked from then on are not tied
// to it. It runs before a pick and again after it, as the event may occur while a dialog is open.
void TfrmOMNavA::CheckDelayEvent() {
    if (!ViewEventOccurred()) return;
    FDelayEvent.EventType = '\0';
    // A new parent takes the old one's place instead of being emptied, so whatever else shares the
    // old one keeps its values.
    FDelayEvent.TheParent = std::make_shared<TParentEvent>();
    FDelayEvent.EventIFN = 0;
    FDelayEvent.EventName.clear();
    FDelayEvent.PtEventIFN = 0;
}

void TfrmOMNavA::grdMenuMouseMove(int X, int Y) {
    int col = -1, row = -1;
    grdMenu->MouseToCell(X, Y, col, row);
    // The current cell follows the mouse. Moves within one cell are ignored, which avoids a
    // repaint for each of them, and so are points outside the cells.
    if ((col != FLastCol || row != FLastRow) && col >= 0 && row >= 0) {
        FLastCol = col;
        FLastRow = row;
        grdMenu->SetCol(col);
        grdMenu->SetRow(row);
        grdMenu->Invalidate();
    }
}

void TfrmOMNavA::grdMenuMouseDown(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y) {
    if (Button != ui::mbLeft) return;
    if (Shift & ui::ssDouble) {
        // the second press of a double click orders nothing more
        FDoubleClick = true;
        return;
    }
    CheckDelayEvent();
    int col = -1, row = -1;
    grdMenu->MouseToCell(X, Y, col, row);
    // Dropped first, so that a press beside the cells cannot leave an earlier item to be run on
    // release.
    FOrderMenuItem = nullptr;
    if (col < 0 || row < 0) return;
    FMouseDown = true;
    // an empty cell, a heading or a disabled item leaves nothing chosen
    TOrderMenuItem* item = ItemAt(col, row);
    // Just items with Display 0 or less can be picked; grdMenuKeyDown applies the same test.
    if (item && item->Display <= 0) {
        FOrderMenuItem = item;
        item->Selected = true;
    }
    grdMenu->Invalidate();
}

void TfrmOMNavA::grdMenuMouseUp(ui::TMouseButton Button, ui::TShiftState Shift, int, int) {
    if (Button != ui::mbLeft) return;
    // The first click of a double click has already run the item; the second release just clears
    // the flags.
    if (FDoubleClick) {
        FDoubleClick = false;
        FMouseDown = false;
        return;
    }
    if (AlreadyRunning) return;
    // Activation may show dialogs that handle messages while this call is still running; the scope
    // exit clears the flag on every way out.
    AlreadyRunning = true;
    rtl::TScopeExit running([] { AlreadyRunning = false; });
    FMouseDown = false;
    TOrderMenuItem* item = FOrderMenuItem;
    // Taken off the field before activation, so that a release handled meanwhile finds nothing to
    // run again.
    FOrderMenuItem = nullptr;
    if (item) {
        if (Shift & ui::ssCtrl) {
            AddToSelectList(item);
        } else if (FCtrlUp) {
            FCtrlUp = false;
            AddToSelectList(item);
            DoSelectList();
        } else {
            ActivateItem(item);
        }
    }
    FCtrlUp = false;
    CheckDelayEvent();
    if (!FDestroyed) grdMenu->Invalidate();
}

void TfrmOMNavA::grdMenuKeyDown(ui::Word& Key, ui::TShiftState Shift) {
    rtl::TScopeExit running([] { AlreadyRunning = false; });
    if (Key == ui::VK_RETURN || Key == ui::VK_SPACE) {
        if (AlreadyRunning) return;
        AlreadyRunning = true;
        Key = 0;
        CheckDelayEvent();
        TOrderMenuItem* item = ItemAt(grdMenu->Col(), grdMenu->Row());
        if (item && item->Display <= 0) {
            item->Selected = true;
            if (Shift & ui::ssCtrl) AddToSelectList(item);
            else ActivateItem(item);
        }
        CheckDelayEvent();
        if (!FDestroyed) grdMenu->Invalidate();
    } else if (Key == ui::VK_BACK) {
        Key = 0;
        // The call goes straight to the handler, so the button's state has to be checked here.
        if (cmdPrev->Enabled()) cmdPrevClick(cmdPrev);
    } else if (Key == ui::VK_ESCAPE) {
        Key = 0;
        // Escape acts as Done: it leaves one path at a time and does nothing while a selection is
        // being built.
        cmdDoneClick(cmdDone);
    }
}

void TfrmOMNavA::grdMenuKeyUp(ui::Word& Key, ui::TShiftState) {
    if (Key != ui::VK_CONTROL) return;
    // With the mouse button down the item under it is not on the list yet, so the run is left to
    // grdMenuMouseUp.
    if (FMouseDown) FCtrlUp = true;
    else DoSelectList();
}

// Items run in the order picked, and one picked twice is listed twice. Done stays off until the
// list has run; FSelecting also stops Escape, which does not go through the button.
void TfrmOMNavA::AddToSelectList(TOrderMenuItem* AnItem) {
    FSelecting = true;
    cmdDone->SetEnabled(false);
    FSelectList.push_back(AnItem);
}

void TfrmOMNavA::DoSelectList() {
    FSelecting = false;
    cmdDone->SetEnabled(true);
    std::vector<TOrderMenuItem*> chosen;
    // The list is emptied before anything runs, so another release of Ctrl during the run cannot
    // start the same items again. A release with nothing picked just turns Done back on.
    chosen.swap(FSelectList);
    if (chosen.empty()) return;
    rtl::TStringList lines;
    for (TOrderMenuItem* item : chosen)
        lines.Add(std::to_string(item->IEN) + "^" + std::string(1, item->DlgType) + "^" + item->ItemText);
    ActivateOrderList(&lines, FDelayEvent, this, 0, "", "");
}

void TfrmOMNavA::ActivateItem(TOrderMenuItem* AnItem) {
    if (!AnItem) return;
    switch (AnItem->DlgType) {
        case '\0': break;
        // The action is named by its number and its form, for instance 12;999999.
        case 'A': ActivateAction(std::to_string(AnItem->IEN) + ";" + std::to_string(AnItem->FormID), this, 0); break;
        case 'D':
        case 'Q': ActivateOrderDialog(std::to_string(AnItem->IEN), FDelayEvent, this, 0, true); break;
        case 'M': {
            // A submenu is shown by this form itself, so the disabled message is asked for here
            // before going in.
            const std::string message = OrderDisabledMessage(AnItem->IEN);
            if (!message.empty()) InfoBox(message, "Item Disabled", ui::MB_OK | ui::MB_ICONWARNING);
            else ChangeToSubMenu(AnItem->IEN);
            break;
        }
        case 'O':
            // Disabled before the call, because the message that enables the window may come
            // before the call returns. If the set does not start, the window is enabled again
            // right here.
            SetEnabled(false);
            // the set's end enables the window again
            if (!ActivateOrderSet(std::to_string(AnItem->IEN), FDelayEvent, this, 0)) SetEnabled(true);
            break;
        case 'P': InfoBox("Order Dialogs of type \"Prompt\" cannot be processed.", "Error", ui::MB_OK); break;
        default:
            InfoBox(std::string("Unknown Order Dialog type: ") + AnItem->DlgType, "Error", ui::MB_OK);
            break;
    }
}

void TfrmOMNavA::SetButtons() {
    const TMenuPath* path = TopPath();
    cmdPrev->SetEnabled(path && path->Current > 0);
    cmdNext->SetEnabled(path && path->Current < static_cast<int>(path->IENList.size()) - 1);
    // With another path beneath, the button leads back to that one instead of closing the window.
    cmdDone->SetCaption(FStack.size() > 1 ? "Next" : "Done");
    pnlTool->Invalidate();
}

// The menu number must be set first, as PlaceMenuItems reads it. Key variables are left to the
// callers: going forward pushes, going back pops.
void TfrmOMNavA::ShowMenu(int AnIEN) {
    FOrderingMenu = AnIEN;
    SetButtons();
    PlaceMenuItems();
}

void TfrmOMNavA::ChangeToSubMenu(int AnIEN) {
    if (FStack.empty()) return;
    TMenuPath& path = *FStack.back();
    // With 10, 20, 30 on the path and 10 shown, picking 20 keeps 30 as forward. Picking 40 cuts
    // the list to two entries and makes it 10, 40.
    ++path.Current;
    if (static_cast<int>(path.IENList.size()) < path.Current + 1) path.IENList.resize(path.Current + 1, 0);
    if (path.IENList[path.Current] != AnIEN) {
        // another submenu than last time: what lay beyond it is no longer forward
        path.IENList.resize(path.Current + 1);
        path.IENList[path.Current] = AnIEN;
    }
    ShowMenu(AnIEN);
    PushKeyVars(FKeyVars);
    // Tells screen readers which cell has the focus. The child number counts cells row by row from
    // 1, as 0 stands for the grid itself: with 3 columns, row 2 and column 1 give 8.
    ui::NotifyWinEvent(ui::EVENT_OBJECT_FOCUS, grdMenu, ui::OBJID_CLIENT,
                       grdMenu->Row() * grdMenu->ColCount() + grdMenu->Col() + 1);
}

void TfrmOMNavA::cmdPrevClick(rtl::TObject*) {
    if (FStack.empty() || FStack.back()->Current <= 0) return;
    TMenuPath& path = *FStack.back();
    --path.Current;
    ShowMenu(path.IENList[path.Current]);
    // Takes off the one set pushed when the submenu just left was entered.
    PopKeyVars(1);
}

void TfrmOMNavA::cmdNextClick(rtl::TObject*) {
    if (FStack.empty()) return;
    TMenuPath& path = *FStack.back();
    if (path.Current >= static_cast<int>(path.IENList.size()) - 1) return;
    ++path.Current;
    ShowMenu(path.IENList[path.Current]);
    PushKeyVars(FKeyVars);
}

void TfrmOMNavA::EndPath(std::unique_ptr<TMenuPath> APath) {
    if (auto* owner = dynamic_cast<ui::TWinControl*>(APath->OwnedBy))
        ui::SendMessage(owner->Handle(), UM_DESTROY, static_cast<ui::WPARAM>(APath->RefNum), 0);
    // One set was pushed for the first menu and one for each step to the current place, so a path
    // at position 2 pops three.
    PopKeyVars(APath->Current + 1);
}

void TfrmOMNavA::cmdDoneClick(rtl::TObject*) {
    if (FSelecting) return;
    if (FStack.empty()) {
        Close();
        return;
    }
    std::unique_ptr<TMenuPath> path = std::move(FStack.back());
    FStack.pop_back();
    // The last path is already off the stack, so OnClose does not end it a second time; its owner
    // hears of the end after the window has closed.
    if (FStack.empty()) Close();
    EndPath(std::move(path));
    // Nothing is pushed here: the key variables of the path beneath are still in place, since
    // EndPath popped just those of the ended one.
    if (!FStack.empty()) ShowMenu(FStack.back()->IENList[FStack.back()->Current]);
}

// Starts a new path on top of those already open. The owner and the number are kept for the
// message EndPath sends when this path is done.
void TfrmOMNavA::SetNewMenu(int MenuIEN, rtl::TComponent* AnOwner, int ARefNum) {
    auto path = std::make_unique<TMenuPath>();
    path->IENList.push_back(MenuIEN);
    path->OwnedBy = AnOwner;
    path->RefNum = ARefNum;
    FStack.push_back(std::move(path));
    ShowMenu(MenuIEN);
    PushKeyVars(FKeyVars);
    // An order set may have left the window disabled; a menu opened meanwhile has to take input.
    SetEnabled(true);
}

}  // namespace zelt
