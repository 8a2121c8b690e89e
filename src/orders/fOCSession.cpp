/*
 * Runs the order checks for a set of orders and lets the user cancel some of them, accept the rest
 * with a reason, or go back to the orders. ExecuteSessionOrderChecks fetches the checks and opens
 * the form; LoadChecks turns them into grid rows, each order followed by its checks. The form
 * edits the caller's lists directly, so a cancelled order is gone from them when it closes. The
 * modal result and FCancelSignProcess carry the outcome back, and ExecuteReleaseOrderChecks
 * repeats the round until the orders are accepted or none is left.
 */
#include "orders/fOCSession.h"

#include <algorithm>
#include <cmath>

#include "accessibility/QZ508AccessibilityRouter.h"
#include "chart/fPage.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "foundation/uConst.h"
#include "orders/fOCMonograph.h"
#include "orders/rOrders.h"
#include "orders/uOrderChecks.h"
#include "orders/uSignItems.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/ui/AccessibleNames.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Grids.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/StdCtrls.h"
#include "session/rMisc.h"
#include "session/uCore.h"

namespace zelt {

namespace {

constexpr int ColCancel = 0;
constexpr int ColText = 1;
// Hidden column with the row's state in '^' pieces: the order ID, "O" for an order or "I" for a
// check, a flag, and "R" once an order row has been sized. The flag is the cancel mark on an order
// row and the critical mark on a check row. Order 77 starts as "77^O^0^", and marking it to cancel
// makes the third piece 1.
constexpr int ColState = 2;
// Used both when a check row is measured and when it is drawn; the two must agree or the wrapped
// text no longer fits its row.
constexpr int CheckIndent = 10;
constexpr int CancelBoxSize = 20;
constexpr int MaxReasonLength = 80;

int uHintHidePause = 2500;
int uLiveRecs = 0;   // TOCRecs alive: the first saves the pause, the last gives it back

// The local static is created on first use, so a beep can be set even during the start-up of other
// static objects. An empty one means no beep.
TOCBeep& BeepProc() {
    static TOCBeep beep;
    return beep;
}

ui::TColor Compliant(ui::TColor Color) { return Get508CompliantColor(Color); }

// Blanks and control characters do not count. The unsigned type matters: as signed values, bytes
// above 127 would be negative and accented letters would be taken for invisible.
bool HasVisibleCharacter(const std::string& Text) {
    return std::any_of(Text.begin(), Text.end(), [](unsigned char c) { return c > ' '; });
}

// Each line-break character becomes its own blank, so a CR LF pair leaves two.
std::string OneLine(const std::string& Text) {
    std::string line;
    for (char c : Text) line += c == '\r' || c == '\n' ? ' ' : c;
    return line;
}

}  // namespace

int FOldHintHidePause = 0;

int HintHidePause() { return uHintHidePause; }
void SetHintHidePause(int Value) { uHintHidePause = Value; }

// Hands back the replaced beep so that a caller can restore it later.
TOCBeep SetOrderChecksBeep(TOCBeep Beep) {
    TOCBeep previous = std::move(BeepProc());
    BeepProc() = std::move(Beep);
    return previous;
}

TOCRec::TOCRec(const std::string& AnOrderID) : OrderID(AnOrderID) {
    if (uLiveRecs++ == 0) FOldHintHidePause = uHintHidePause;
}

// The form owns its records, so destroying the form restores the pause that grdChecksMouseMove
// lengthened. Any value given to SetHintHidePause while records exist is likewise undone.
TOCRec::~TOCRec() {
    if (--uLiveRecs == 0) uHintHidePause = FOldHintHidePause;
}

// ---- The form

TfrmOCSession::TfrmOCSession(rtl::TComponent* AOwner) : TfrmAutoSz(AOwner) {
    FAutoSizeDisabled = true;   // the panels align; the grid lays itself out on resize
    SetName("frmOCSession");
    SetCaption("Order Checks");
    SetPosition(ui::poScreenCenter);
    SetBorderIcons(0);
    SetClientSize(615, 615);
    Constraints()->SetMinWidth(615);
    Constraints()->SetMinHeight(615);
    SetAutoScroll(true);

    pnlBottom = ui::Place<ui::TPanel>(this, this, "pnlBottom", 0, 455, 615, 160);
    pnlBottom->SetAlign(ui::alBottom);
    pnlBottom->SetBevelOuter(ui::bvNone);
    pnlTop = ui::Place<ui::TPanel>(this, this, "pnlTop", 0, 0, 615, 455);
    pnlTop->SetAlign(ui::alClient);
    pnlTop->SetBevelOuter(ui::bvNone);

    lblInstr = ui::Place<ui::TStaticText>(this, pnlTop, "lblInstr", 0, 0, 615, 40);
    lblInstr->SetAlign(ui::alTop);
    lblInstr->SetCaption(
        "To cancel an order select the order by checking the checkbox and press the \"Cancel Checked "
        "Order(s)\" button.");
    lblInstr->Font()->SetStyle(ui::fsBold);
    lblInstr->Font()->SetSize(MainFontSize() + 1);
    lblHover = ui::Place<ui::TLabel>(this, pnlTop, "lblHover", 0, 435, 615, 20);
    lblHover->SetAlign(ui::alBottom);
    lblHover->SetCaption(
        "If the order check description is cut short, hover over the text to view the complete description.");
    grdChecks = ui::Place<ui::TStringGrid>(this, pnlTop, "grdChecks", 0, 40, 615, 395);
    grdChecks->SetAlign(ui::alClient);
    grdChecks->SetColCount(3);
    grdChecks->SetRowCount(2);
    grdChecks->SetFixedCols(0);
    grdChecks->SetLeftCol(0);   // the layer keeps the first scrolled column where the fixed ones ended
    grdChecks->SetFixedRows(1);
    // With default drawing off, grdChecksDrawCell has to paint everything itself, backgrounds and
    // header included.
    grdChecks->SetDefaultDrawing(false);
    grdChecks->SetOptions(ui::goFixedVertLine | ui::goFixedHorzLine | ui::goVertLine | ui::goHorzLine | ui::goTabs);
    grdChecks->SetTabStop(true);
    grdChecks->Font()->SetName("Courier New");
    grdChecks->Font()->SetSize(MainFontSize());
    grdChecks->SetCells(ColCancel, 0, "Cancel");
    grdChecks->SetCells(ColText, 0, "Order/Order Check Text");
    grdChecks->SetColWidths(ColState, 0);
    SetAccessibleCaption(grdChecks, [] { return std::string("Order Checks"); });

    lblReason = ui::Place<ui::TLabel>(this, pnlBottom, "lblReason", 8, 6, 400, 16);
    lblReason->SetCaption("Enter reason for overriding order checks:");
    lblReason->Font()->SetStyle(ui::fsBold);
    txtReason = ui::Place<ui::TEdit>(this, pnlBottom, "txtReason", 8, 24, 599, 24);
    txtReason->SetMaxLength(MaxReasonLength);
    txtReason->SetTabStop(true);
    lblReason->SetFocusControl(txtReason);
    SetAccessibleCaption(txtReason, [] {
        return std::string("Enter justification for overriding critical order checks -");
    });
    memNote = ui::Place<ui::TMemo>(this, pnlBottom, "memNote", 8, 52, 599, 40);
    memNote->SetReadOnly(true);
    memNote->SetBorderStyle(ui::bsNone);
    memNote->SetTabStop(true);
    memNote->Lines()->Add("NOTE: The override reason is for tracking purposes and ");
    memNote->Lines()->Add("does not change or place new order(s).");
    auto button = [this](const char* Name, const char* Caption, int Left, int Width, bool Bold) {
        auto* b = ui::Place<ui::TButton>(this, pnlBottom, Name, Left, 124, Width, 27);
        b->SetCaption(Caption);
        if (Bold) b->Font()->SetStyle(ui::fsBold);
        b->SetTabStop(true);
        return b;
    };
    cmdCancelOrder = button("cmdCancelOrder", "Cancel Checked Order(s)", 8, 170, true);
    cmdAccept = button("cmdAccept", "Accept Order(s)", 184, 130, true);
    cmdReturn = button("cmdReturn", "Return to Orders", 320, 130, true);
    cmdReturn->SetCancel(true);
    cmdMonograph = button("cmdMonograph", "Drug Interaction Monograph", 456, 151, false);

    cmdCancelOrder->OnClick = [this](rtl::TObject* Sender) { cmdCancelOrderClick(Sender); };
    cmdAccept->OnClick = [this](rtl::TObject* Sender) { cmdAcceptClick(Sender); };
    cmdReturn->OnClick = [this](rtl::TObject* Sender) { cmdReturnClick(Sender); };
    cmdMonograph->OnClick = [this](rtl::TObject* Sender) { cmdMonographClick(Sender); };
    txtReason->OnKeyDown = [this](rtl::TObject*, ui::Word& Key, ui::TShiftState) {
        if (Key == ui::VK_RETURN) {
            // The key is consumed so that Enter is not handled a second time after the accept
            // attempt, which may well leave the dialog open.
            Key = 0;
            cmdAcceptClick(txtReason);
        }
    };
    grdChecks->OnDrawCell = [this](rtl::TObject*, int ACol, int ARow, ui::TRect Rect, unsigned State) {
        grdChecksDrawCell(ACol, ARow, Rect, State);
    };
    grdChecks->OnSelectCell = [this](rtl::TObject*, int ACol, int ARow, bool& CanSelect) {
        grdChecksSelectCell(ACol, ARow, CanSelect);
    };
    grdChecks->OnKeyDown = [this](rtl::TObject*, ui::Word& Key, ui::TShiftState Shift) { grdChecksKeyDown(Key, Shift); };
    grdChecks->OnMouseDown = [this](rtl::TObject*, ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y) {
        grdChecksMouseDown(Button, Shift, X, Y);
    };
    grdChecks->OnMouseMove = [this](rtl::TObject*, ui::TShiftState Shift, int X, int Y) {
        grdChecksMouseMove(Shift, X, Y);
    };
    grdChecks->OnEnter = [this](rtl::TObject*) { grdChecksEnter(); };
    // Column widths are shares of the grid's width and the row heights depend on how the text
    // wraps in them, so a new size means measuring every row again.
    OnResize = [this](rtl::TObject*) {
        pnlBottom->SetLeft(pnlTop->Left());
        ResizeGrid();
    };
    OnShow = [this](rtl::TObject*) {
        SetFormPosition(this);
        // With a screen reader the instructions become a tab stop and take the focus, so they are
        // met first; otherwise the user starts in the grid.
        if (ScreenReaderSystemActive()) {
            lblInstr->SetTabStop(true);
            SetActiveControl(lblInstr);
        } else {
            lblInstr->SetTabStop(false);
            SetActiveControl(grdChecks);
        }
    };
    // CloseWith raises the flag, so a close that does not come through one of the form's buttons
    // is refused and the caller gets a deliberate answer.
    OnCloseQuery = [this](rtl::TObject*, bool& CanClose) { CanClose = FCloseAllowed; };
    OnClose = [this](rtl::TObject*, ui::TCloseAction&) {
        SaveUserBounds(this);
        DeleteMonograph();
    };
}

TfrmOCSession::~TfrmOCSession() = default;

std::string TfrmOCSession::RowState(int ARow, int APiece) const {
    return Piece(grdChecks->Cells(ColState, ARow), '^', APiece);
}

void TfrmOCSession::AddRow(const std::string& Text, const std::string& State) {
    // the grid keeps one row below its header even while it lists nothing
    const int row = ++FDataRows;
    if (row >= grdChecks->RowCount()) grdChecks->SetRowCount(row + 1);
    grdChecks->SetCells(ColText, row, Text);
    grdChecks->SetCells(ColState, row, State);
}

// Both lists are kept as pointers, not copied, and cmdCancelOrderClick deletes from them, so they
// must outlive the form. Each line of CheckList holds the order ID, a second piece, the critical
// flag and the check text or a reference to extra text.
void TfrmOCSession::LoadChecks(rtl::TStrings* CheckList, rtl::TStrings* OrderList) {
    FCheckList = CheckList;
    FOrderList = OrderList;
    FRecs.clear();
    std::string lastID;
    for (int i = 0; i < CheckList->Count(); ++i) {
        const std::string id = Piece((*CheckList)[i], '^', 1);
        // A record starts wherever the ID differs from the line before, so the checks of one order
        // are expected to stand together. The test on i gives the first line a record even if its
        // ID is empty.
        if (i == 0 || id != lastID) FRecs.push_back(std::make_unique<TOCRec>(id));
        lastID = id;
    }
    grdChecks->SetRowCount(2);
    grdChecks->SetCells(ColText, 1, "");
    grdChecks->SetCells(ColState, 1, "");
    FDataRows = 0;
    for (const auto& rec : FRecs) {
        rec->OrderText = TextForOrder(rec->OrderID);
        AddRow(rec->OrderText, rec->OrderID + "^O^0^");
        // Counted beforehand because each prefix states the total: the second of three checks
        // needs to know the three.
        int count = 0;
        for (int i = 0; i < CheckList->Count(); ++i)
            if (Piece((*CheckList)[i], '^', 1) == rec->OrderID) ++count;
        int number = 0;
        for (int i = 0; i < CheckList->Count(); ++i) {
            const std::string& line = (*CheckList)[i];
            if (Piece(line, '^', 1) != rec->OrderID) continue;
            const std::string prefix = NumberingPrefix(++number, count);
            const std::string critical = Piece(line, '^', 3);
            std::string text;
            std::string a, b;
            if (IsExtraTextReference(Piece(line, '^', 4), a, b)) {
                rtl::TStringList extra;
                GetXtraTxt(&extra, a, b);
                // The stored check drops the order ID, which moves the critical flag from piece 3
                // to piece 2: "77^5^1^text" is kept as "5^1^text". Extra text fills a single grid
                // cell but adds one stored check per fetched line, each with the same leading
                // pieces.
                const std::string kept = Pieces(line, '^', 2, 3) + "^";
                for (int j = 0; j < extra.Count(); ++j) {
                    if (j == 0) {
                        text = prefix + extra[j];
                        rec->Checks.Add(kept + extra[j]);
                    } else {
                        text += std::string(CRLF) + ExtraTextIndent + extra[j];
                        rec->Checks.Add(kept + ExtraTextIndent + extra[j]);
                    }
                }
                if (extra.Count() == 0) text = prefix;
                text += std::string(CRLF) + ExtraTextIndent;
            } else {
                rec->Checks.Add(Pieces(line, '^', 2, 4));
                text = prefix + Piece(line, '^', 4);
            }
            // grdChecksDrawCell recognises a critical check by exactly this beginning, heading
            // plus line break, and paints it apart; changing the form here means changing it
            // there.
            if (critical == "1") text = std::string(CriticalCheckHeading) + CRLF + text;
            AddRow(text, rec->OrderID + "^I^" + critical);
        }
    }
    // One flagged check in any order is enough. The flag shows the reason controls, and once it is
    // set cmdAcceptClick insists on a reason.
    FCritical = false;
    for (const auto& rec : FRecs)
        for (int i = 0; i < rec->Checks.Count(); ++i)
            if (Piece(rec->Checks[i], '^', 2) == "1") FCritical = true;
    lblReason->SetVisible(FCritical);
    txtReason->SetVisible(FCritical);
    memNote->SetVisible(FCritical);
    // Done last, since the heights can be measured only when the rows and their texts are in
    // place.
    ResizeGrid();
}

// DT_CALCRECT measures without drawing, and DrawText returns the height of the wrapped text. The
// grid's font is assigned first because drawing may have left a bold one on the canvas. The width
// is kept at 1 or more for a very narrow grid.
int TfrmOCSession::TextHeight(int ARow, int Width) {
    ui::TCanvas* canvas = grdChecks->Canvas();
    canvas->Font()->Assign(grdChecks->Font());
    ui::TRect rect{0, 0, std::max(Width, 1), 0};
    return canvas->DrawText(grdChecks->Cells(ColText, ARow), rect, ui::DT_CALCRECT | ui::DT_WORDBREAK | ui::DT_NOPREFIX);
}

void TfrmOCSession::ResizeGrid() {
    const int width = grdChecks->ClientWidth();
    grdChecks->SetColWidths(ColCancel, static_cast<int>(std::lround(width * 0.08)));
    grdChecks->SetColWidths(ColText, static_cast<int>(std::lround(width * 0.88)));
    grdChecks->SetColWidths(ColState, 0);
    // The 4 are the margins of 2 on either side that grdChecksDrawCell leaves. At a client width
    // of 600 the columns become 48 and 528 wide, so order text wraps at 524 and check text,
    // indented by 10, at 514.
    const int textWidth = grdChecks->ColWidths(ColText) - 4;
    const int fontHeight = grdChecks->Canvas()->TextHeight("Xy");
    grdChecks->SetRowHeights(0, fontHeight + 6);
    for (int row = 1; row < grdChecks->RowCount(); ++row) {
        const bool orderRow = IsOrderRow(row);
        int height = TextHeight(row, orderRow ? textWidth : textWidth - CheckIndent) + 2;
        if (orderRow) {
            // once marked "R", the row keeps room for the Cancel box below its caption
            if (RowState(row, 4) != "R") {
                std::string state = grdChecks->Cells(ColState, row);
                SetPiece(state, '^', 4, "R");
                grdChecks->SetCells(ColState, row, state);
            }
            // An order row must hold the caption and the box under it even when its text is short.
            // With a font height of 16 and one line of text, 18 is raised to 40, and the final 21
            // make it 61.
            height = std::max(height, fontHeight + CancelBoxSize + 4) + fontHeight + 5;
        }
        grdChecks->SetRowHeights(row, height);
    }
}

// Drawing and mouse handling both take the box from here, so the clickable area matches what is
// painted. In a cell from 0 to 48 the box runs from 14 to 34, starting one font height below the
// top to leave room for the caption.
ui::TRect TfrmOCSession::CancelBoxRect(int ARow) const {
    ui::TRect cell = grdChecks->CellRect(ColCancel, ARow);
    const int fontHeight = grdChecks->Canvas()->TextHeight("Xy");
    const int left = cell.Left + (cell.Right - cell.Left - CancelBoxSize) / 2;
    const int top = cell.Top + fontHeight;
    return {left, top, left + CancelBoxSize, top + CancelBoxSize};
}

void TfrmOCSession::ToggleCancel(int ARow) {
    // On a check row the third piece is the critical flag, so toggling there would overwrite it.
    if (!IsOrderRow(ARow)) return;
    std::string state = grdChecks->Cells(ColState, ARow);
    SetPiece(state, '^', 3, MarkedToCancel(ARow) ? "0" : "1");
    grdChecks->SetCells(ColState, ARow, state);
    // The whole grid is repainted because the mark changes more than the box: the order's text
    // turns blue as well.
    grdChecks->Invalidate();
    SpeakCancelState(ARow, true);
}

// After a toggle just the new state is spoken; on arrival at the cell the user also hears what the
// spacebar will do. Nothing happens without a screen reader or on a check row.
void TfrmOCSession::SpeakCancelState(int ARow, bool Toggled) {
    if (!ScreenReaderSystemActive() || !IsOrderRow(ARow)) return;
    std::string text;
    if (Toggled)
        text = MarkedToCancel(ARow) ? "Cancel checkbox checked" : "Cancel checkbox unChecked";
    else if (MarkedToCancel(ARow))
        text = "Cancel checkbox is checked press spacebar to uncheck it";
    else
        text = "Cancel checkbox Not Checked press spacebar to check it to cancel the " +
               OneLine(grdChecks->Cells(ColText, ARow)) + " Order";
    GetScreenReader()->Speak(text);
}

// ---- Grid behaviour

void TfrmOCSession::grdChecksDrawCell(int ACol, int ARow, ui::TRect Rect, unsigned State) {
    ui::TCanvas* canvas = grdChecks->Canvas();
    canvas->Font()->Assign(grdChecks->Font());
    if (ARow == 0) {
        canvas->Brush()->SetColor(Compliant(ui::clBtnFace));
        canvas->FillRect(Rect);
        canvas->Font()->SetStyle(ui::fsBold);
        canvas->Font()->SetColor(Compliant(ui::clBlack));
        canvas->TextRect(Rect, Rect.Left + 2, Rect.Top + 2, grdChecks->Cells(ACol, ARow));
        return;
    }
    if (ACol == ColState) return;
    // The highlight needs the focus as well as the selection, so the grid shows no active cell
    // while the user is in another control.
    const bool selected = (State & ui::gdSelected) && (State & ui::gdFocused) && grdChecks->Focused();
    // The same piece makes both kinds of row blue: an order marked to cancel and a critical check.
    const bool blue = RowState(ARow, 3) == "1";
    canvas->Brush()->SetColor(Compliant(ui::clWhite));
    canvas->FillRect(Rect);
    ui::TRect area = Rect;
    if (!IsOrderRow(ARow) && ACol == ColText) {
        area.Left += CheckIndent;
        // consecutive check rows of one order read as one block
        canvas->Pen()->SetColor(Compliant(ui::clBlack));
        canvas->MoveTo(area.Left - 1, Rect.Top);
        canvas->LineTo(area.Left - 1, Rect.Bottom);
    }
    if (selected) {
        canvas->Brush()->SetColor(Compliant(ui::clHighlight));
        canvas->FillRect(area);
        canvas->Font()->SetStyle(ui::fsBold);
    }
    const ui::TColor textColor =
        Compliant(selected ? ui::clHighlightText : blue ? ui::clBlue : ui::clBlack);
    canvas->Font()->SetColor(textColor);
    if (ACol == ColCancel) {
        if (!IsOrderRow(ARow)) return;
        ui::TRect caption{Rect.Left, Rect.Top, Rect.Right, Rect.Top + canvas->TextHeight("Xy")};
        canvas->DrawText("Cancel?", caption, ui::DT_CENTER | ui::DT_SINGLELINE | ui::DT_NOPREFIX);
        ui::TRect box = CancelBoxRect(ARow);
        canvas->Brush()->SetColor(Compliant(ui::clWhite));
        canvas->Pen()->SetColor(Compliant(ui::clBlack));
        canvas->Rectangle(box);
        if (MarkedToCancel(ARow)) {
            canvas->MoveTo(box.Left + 4, box.Top + 10);
            canvas->LineTo(box.Left + 8, box.Top + 15);
            canvas->LineTo(box.Left + 16, box.Top + 5);
        }
        return;
    }
    ui::TRect text{area.Left + 2, area.Top + 1, area.Right - 2, area.Bottom};
    std::string cell = grdChecks->Cells(ColText, ARow);
    const std::string heading = std::string(CriticalCheckHeading) + CRLF;
    // The heading is drawn by itself in bold red, or in the highlight colour when selected. The
    // rectangle then moves down by the height DrawText returned, the former style and colour come
    // back, and the rest of the cell is drawn below.
    if (!IsOrderRow(ARow) && cell.rfind(heading, 0) == 0) {
        canvas->Font()->SetStyle(ui::fsBold);
        canvas->Font()->SetColor(Compliant(selected ? ui::clHighlightText : ui::clRed));
        const int used = canvas->DrawText(CriticalCheckHeading, text, ui::DT_WORDBREAK | ui::DT_NOPREFIX);
        text.Top += used;
        canvas->Font()->SetStyle(selected ? static_cast<ui::TFontStyles>(ui::fsBold) : 0u);
        canvas->Font()->SetColor(textColor);
        cell = cell.substr(heading.size());
    }
    canvas->DrawText(cell, text, ui::DT_WORDBREAK | ui::DT_NOPREFIX);
}

// Check rows have no Cancel cell to stop at, and an empty text cell, such as the placeholder row
// of an empty grid, cannot be entered. The spoken prompt comes only when the move is allowed.
void TfrmOCSession::grdChecksSelectCell(int ACol, int ARow, bool& CanSelect) {
    if (ARow == 0 || ACol == ColState) CanSelect = false;
    else if (ACol == ColCancel) CanSelect = IsOrderRow(ARow);
    else CanSelect = !grdChecks->Cells(ACol, ARow).empty();
    if (CanSelect && ACol == ColCancel) SpeakCancelState(ARow, false);
}

// The note and the reason box are visible only with a critical check. A screen reader user meets
// the note before the reason box; without either, the focus goes to the accept button.
void TfrmOCSession::LeaveGridForward() {
    if (ScreenReaderSystemActive() && memNote->Visible()) memNote->SetFocus();
    else if (txtReason->Visible()) txtReason->SetFocus();
    else cmdAccept->SetFocus();
}

// Tab walks an order row from Cancel to its text and a check row through its text alone. With an
// order in row 1, its check in row 2 and another order in row 3, the stops are Cancel 1, text 1,
// text 2, Cancel 3, text 3, and then the controls below. Ctrl+Tab leaves the grid from any cell.
void TfrmOCSession::grdChecksKeyDown(ui::Word& Key, ui::TShiftState Shift) {
    const int row = grdChecks->Row();
    const int col = grdChecks->Col();
    if (Key == ui::VK_SPACE && col == ColCancel) {
        Key = 0;
        ToggleCancel(row);
        return;
    }
    if (Key != ui::VK_TAB) return;
    // Consumed before the cases are told apart, so the grid's own Tab handling does not move the
    // cell a second time.
    Key = 0;
    if (Shift & ui::ssCtrl) {
        if (txtReason->Visible()) txtReason->SetFocus();
        else cmdAccept->SetFocus();
        return;
    }
    if (Shift & ui::ssShift) {
        if (col == ColText && IsOrderRow(row)) grdChecks->SetCol(ColCancel);
        else if (row > 1) grdChecks->SetSelection({ColText, row - 1, ColText, row - 1});
        return;
    }
    if (col == ColCancel) {
        grdChecks->SetCol(ColText);
        return;
    }
    if (row >= grdChecks->RowCount() - 1) {
        LeaveGridForward();
        return;
    }
    // the current cell moves in one step so that OnSelectCell judges the cell it lands on
    const int next = row + 1;
    grdChecks->SetSelection({IsOrderRow(next) ? ColCancel : ColText, next, IsOrderRow(next) ? ColCancel : ColText, next});
}

void TfrmOCSession::grdChecksMouseDown(ui::TMouseButton Button, ui::TShiftState, int X, int Y) {
    if (Button != ui::mbLeft) return;
    int col = -1, row = -1;
    grdChecks->MouseToCell(X, Y, col, row);
    if (col != ColCancel || row < 1 || !IsOrderRow(row)) return;
    const ui::TRect box = CancelBoxRect(row);
    // The right and bottom edges are outside the box, so a box from 14 to 34 answers to 14 through
    // 33.
    if (X >= box.Left && X < box.Right && Y >= box.Top && Y < box.Bottom) ToggleCancel(row);
}

void TfrmOCSession::grdChecksMouseMove(ui::TShiftState, int X, int Y) {
    int col = -1, row = -1;
    grdChecks->MouseToCell(X, Y, col, row);
    // Only a row at least as tall as the grid's visible area gets the hint, as its text can never
    // be seen whole. The longer pause then stays in force until the last TOCRec is gone; leaving
    // such a row just empties the hint.
    if (col == ColText && row > 0 && grdChecks->RowHeights(row) >= grdChecks->ClientHeight()) {
        grdChecks->SetHint(grdChecks->Cells(ColText, row));
        grdChecks->SetShowHint(true);
        SetHintHidePause(LongHintHidePause);
    } else {
        grdChecks->SetHint("");
    }
}

void TfrmOCSession::grdChecksEnter() {
    // Row 1 is the first order, because LoadChecks puts each order ahead of its checks. Entering
    // the grid again starts there too, not at the cell last used.
    if (grdChecks->RowCount() > 1) grdChecks->SetSelection({ColCancel, 1, ColCancel, 1});
    if (ScreenReaderSystemActive()) {
        GetScreenReader()->Speak("Navigate through the grid to reviews the orders and the order checks");
        SpeakCancelState(1, false);
    }
}

// ---- Buttons

void TfrmOCSession::CloseWith(int Result) {
    // The flag has to be up before the modal result is set, since OnCloseQuery refuses to close
    // without it.
    FCloseAllowed = true;
    SetModalResult(Result);
}

// Deletes each marked order on the host and, where that succeeds, removes it from the check list,
// the order list, the changes and both sets of sign items. A refused order stays in all of them
// and is named to the user afterwards.
void TfrmOCSession::cmdCancelOrderClick(rtl::TObject*) {
    std::vector<std::string> cancelled;
    std::vector<std::string> refused;
    bool marked = false;
    for (int row = 1; row < grdChecks->RowCount(); ++row) {
        if (!MarkedToCancel(row)) continue;
        marked = true;
        const std::string id = RowState(row, 1);
        // The same order may have more than one marked row. It is sent for deletion once; later
        // rows reuse the outcome found in cancelled or refused.
        const bool already = std::find(cancelled.begin(), cancelled.end(), id) != cancelled.end();
        if (!already && std::find(refused.begin(), refused.end(), id) != refused.end()) continue;
        if (already || DeleteCheckedOrder(id)) {
            if (!already) cancelled.push_back(id);
            // Runs from the end because deleting a line moves the later ones down; counting
            // upwards would skip the line after each deletion.
            for (int i = FCheckList->Count() - 1; i >= 0; --i)
                if (Piece((*FCheckList)[i], '^', 1) == id) FCheckList->Delete(i);
            if (Changes) Changes->Remove(CH_ORD, id);
            // the host has deleted it: nothing of it may be stored with the orders still signed
            SigItems().Remove(CH_ORD, id);
            SigItemsCS().Remove(CH_ORD, id);
            for (int i = FOrderList->Count() - 1; i >= 0; --i)
                if (Piece((*FOrderList)[i], '^', 1) == id) FOrderList->Delete(i);
        } else {
            refused.push_back(id);
        }
    }
    if (!refused.empty()) {
        // the user marked them; saying nothing was marked would hide that they stay
        std::string text = "The following order(s) could not be cancelled:" + std::string(CRLF);
        for (const std::string& id : refused) {
            auto rec = std::find_if(FRecs.begin(), FRecs.end(), [&](const auto& r) { return r->OrderID == id; });
            // The order's text is more use to the user than its ID, which serves only when no
            // record is found.
            text += std::string(CRLF) + (rec != FRecs.end() ? OneLine((*rec)->OrderText) : id);
        }
        InfoBox(text, "Error", ui::MB_OK | ui::MB_ICONERROR);
    } else if (!marked || cancelled.empty()) {
        InfoBox("No orders are marked to cancel. Check the Cancel box by the orders to cancel. ", "Error",
                ui::MB_OK | ui::MB_ICONERROR);
    }
    // Every path ends with mrRetry, so ExecuteSessionOrderChecks returns false and its caller can
    // check the remaining orders again.
    CloseWith(ui::mrRetry);
}

void TfrmOCSession::cmdAcceptClick(rtl::TObject*) {
    const std::string reason = txtReason->Text();
    if (FCritical) {
        // With a critical check, "a" is too short and two blanks are refused, while "ok" passes.
        // Without one the reason is not examined at all.
        if (reason.size() < 2 || !HasVisibleCharacter(reason)) {
            InfoBox("A justification for overriding critical order checks is required.", "Justification Required",
                    ui::MB_OK | ui::MB_ICONWARNING);
            return;
        }
        if (reason.find('^') != std::string::npos) {
            InfoBox("The justification may not contain the ^ character.", "Justification Required",
                    ui::MB_OK | ui::MB_ICONWARNING);
            return;
        }
    }
    // Accepting while a box is still checked would be ambiguous, so the user must either cancel
    // those orders or uncheck them first.
    for (int row = 1; row < grdChecks->RowCount(); ++row) {
        if (!MarkedToCancel(row)) continue;
        InfoBox("One or more orders have been marked to cancel!\r\n\r\nTo cancel these orders, click the \"Cancel "
                "Checked Order(s)\" button.\r\n\r\nTo place these orders, uncheck the Cancel box beside the order you "
                "wish to keep and then click the \"Accept Order(s)\" button again.",
                "Error", ui::MB_OK | ui::MB_ICONERROR);
        return;
    }
    StatusText("Saving Order Checks...");
    // Clears the status line on each way out of the method, a failed save included.
    rtl::TScopeExit clearStatus([] { StatusText(""); });
    try {
        SaveOrderChecksForSession(reason, FCheckList);
    } catch (const rtl::EAbort&) {
        // the call layer has shown the server's error; the reason must not be lost with the dialog
        return;
    }
    CloseWith(ui::mrOk);
}

void TfrmOCSession::cmdReturnClick(rtl::TObject*) {
    // ExecuteSessionOrderChecks tests this flag, not mrCancel, to recognise a return to the
    // orders.
    FCancelSignProcess = true;
    CloseWith(ui::mrCancel);
}

void TfrmOCSession::cmdMonographClick(rtl::TObject*) {
    rtl::TStringList monographs;
    GetMonographList(&monographs);
    ShowMonographs(&monographs);
}

// ---- Entry points

namespace {
bool uReturnedToOrders = false;
}  // namespace

// Tells the two false results of ExecuteSessionOrderChecks apart: true after a return to the
// orders, false after orders were cancelled for another round. It describes the latest run only,
// because each run resets it first.
bool SessionChecksReturnedToOrders() { return uReturnedToOrders; }

// True when there are no checks or the user accepted them. False means either a return to the
// orders, with OrderList emptied, or a cancel round, with OrderList holding what remains.
bool ExecuteSessionOrderChecks(rtl::TStrings* OrderList) {
    uReturnedToOrders = false;
    rtl::TStringList checkList;
    StatusText("Order Checking...");
    {
        // The inner block ends the status text as soon as the checks have arrived, before the
        // dialog opens.
        rtl::TScopeExit clearStatus([] { StatusText(""); });
        OrderChecksForSession(&checkList, OrderList);
    }
    if (checkList.Count() == 0) return true;
    auto form = rtl::CreateUnique<TfrmOCSession>(nullptr);
    ResizeFormToFont(form.get());
    form->cmdMonograph->SetEnabled(IsMonograph());
    form->LoadChecks(&checkList, OrderList);
    if (BeepProc()) BeepProc()();
    const int result = form->ShowModal();
    if (form->FCancelSignProcess) {
        uReturnedToOrders = true;
        // Unlocking must come before Clear, as the IDs are read from the list itself.
        for (int i = 0; i < OrderList->Count(); ++i) UnlockOrder(Piece((*OrderList)[i], '^', 1));
        OrderList->Clear();
        if (IChartFrame* frame = ChartFrame()) frame->SelectTabOfPage(CT_ORDERS);
        return false;
    }
    return result != ui::mrRetry;
}

void ExecuteReleaseOrderChecks(std::vector<std::string>& OrderIDs) {
    rtl::TStringList lines;
    for (const std::string& id : OrderIDs) lines.Add(id + "^^1");
    bool accepted = false;
    // A cancel round leaves the remaining orders in lines and they are checked again. Returning to
    // the orders empties lines, which also ends the loop and leaves nothing to keep.
    do {
        accepted = ExecuteSessionOrderChecks(&lines);
    } while (!accepted && lines.Count() > 0);
    std::vector<std::string> kept;
    for (const std::string& id : OrderIDs) {
        bool listed = false;
        for (int j = 0; j < lines.Count() && !listed; ++j) listed = Piece(lines[j], '^', 1) == id;
        if (listed) kept.push_back(id);
        else if (Changes && Changes->Locate(CH_ORD, id)) Changes->Remove(CH_ORD, id);
    }
    OrderIDs = std::move(kept);
}

void ExecuteReleaseOrderChecks(std::vector<TChangeItem*>& SelectList) {
    // cancelling an order frees its change item: from here on the items are known by their IDs
    std::vector<std::string> ids;
    for (TChangeItem* item : SelectList) ids.push_back(item->ID);
    // This copy stays in step with SelectList by index while ids shrinks. It lets the loop below
    // pick the surviving pointers by position, without reading through one whose item may have
    // been freed.
    const std::vector<std::string> all = ids;
    ExecuteReleaseOrderChecks(ids);
    std::vector<TChangeItem*> kept;
    for (size_t i = 0; i < all.size(); ++i)
        if (std::find(ids.begin(), ids.end(), all[i]) != ids.end()) kept.push_back(SelectList[i]);
    SelectList = std::move(kept);
}

}  // namespace zelt
