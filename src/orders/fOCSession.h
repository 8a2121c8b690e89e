// The session dialog of order checks: every check of the orders about to be signed or released,
// grouped under their orders, where the user cancels orders, gives the reason to override
// critical checks, accepts, or goes back to the orders.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/fAutoSz.h"
#include "platform/rtl/Strings.h"

namespace ui {
class TButton;
class TEdit;
class TLabel;
class TMemo;
class TPanel;
class TStaticText;
class TStringGrid;
}  // namespace ui

namespace zelt {

class TChangeItem;

// One order of the dialog with the check lines shown for it (pieces 2 to 4 of each check line).
class TOCRec : public rtl::TObject {
public:
    explicit TOCRec(const std::string& AnOrderID);
    ~TOCRec() override;
    std::string OrderID;
    std::string OrderText;
    rtl::TStringList Checks;
};

// The hint hide pause the first TOCRec found, given back when the last one goes; and the pause
// the dialog asks for while a cut-short text is hovered.
extern int FOldHintHidePause;
inline constexpr int LongHintHidePause = 20000;
// What the hint hide pause is now (the layer shows hints for it).
int HintHidePause();
void SetHintHidePause(int Value);

inline constexpr const char* CriticalCheckHeading = "*Order Check requires Reason for Override";

class TfrmOCSession : public TfrmAutoSz {
public:
    explicit TfrmOCSession(rtl::TComponent* AOwner);
    ~TfrmOCSession() override;

    ui::TPanel* pnlTop;
    ui::TStaticText* lblInstr;
    ui::TStringGrid* grdChecks;
    ui::TLabel* lblHover;
    ui::TPanel* pnlBottom;
    ui::TLabel* lblReason;
    ui::TEdit* txtReason;
    ui::TMemo* memNote;
    ui::TButton* cmdCancelOrder;
    ui::TButton* cmdAccept;
    ui::TButton* cmdReturn;
    ui::TButton* cmdMonograph;

    bool FCritical = false;
    bool FCancelSignProcess = false;
    rtl::TStrings* FCheckList = nullptr;   // not owned
    rtl::TStrings* FOrderList = nullptr;   // not owned

    // Groups the check lines into TOCRecs, fills the grid (an order row, then its numbered check
    // rows) and decides whether a reason is needed.
    void LoadChecks(rtl::TStrings* CheckList, rtl::TStrings* OrderList);
    const std::vector<std::unique_ptr<TOCRec>>& CheckedOrders() const { return FRecs; }

    // The grid's state column of a row, cut: order ID, "O" or "I", marked or critical, "R".
    std::string RowState(int ARow, int APiece) const;
    bool IsOrderRow(int ARow) const { return RowState(ARow, 2) == "O"; }
    bool MarkedToCancel(int ARow) const { return IsOrderRow(ARow) && RowState(ARow, 3) == "1"; }
    void ToggleCancel(int ARow);
    // Where the Cancel box of an order row is drawn.
    ui::TRect CancelBoxRect(int ARow) const;
    // Column widths from the grid's width, then each row's height from its wrapped text.
    void ResizeGrid();

    void cmdCancelOrderClick(rtl::TObject* Sender);
    void cmdAcceptClick(rtl::TObject* Sender);
    void cmdReturnClick(rtl::TObject* Sender);
    void cmdMonographClick(rtl::TObject* Sender);

private:
    void AddRow(const std::string& Text, const std::string& State);
    int TextHeight(int ARow, int Width);
    void grdChecksDrawCell(int ACol, int ARow, ui::TRect Rect, unsigned State);
    void grdChecksSelectCell(int ACol, int ARow, bool& CanSelect);
    void grdChecksKeyDown(ui::Word& Key, ui::TShiftState Shift);
    void grdChecksMouseDown(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y);
    void grdChecksMouseMove(ui::TShiftState Shift, int X, int Y);
    void grdChecksEnter();
    void SpeakCancelState(int ARow, bool Toggled);
    void LeaveGridForward();
    void CloseWith(int Result);

    std::vector<std::unique_ptr<TOCRec>> FRecs;
    int FDataRows = 0;
    bool FCloseAllowed = false;   // only the dialog's buttons close it (Alt+F4 does nothing)
};

// Shows the session checks of the orders (order ID in piece 1 of each line); true when there are
// none or the user accepted. Cancelled orders leave the list; returning to the orders empties it.
bool ExecuteSessionOrderChecks(rtl::TStrings* OrderList);
// The user chose "Return to Orders" in the latest session checks: signing stops there.
bool SessionChecksReturnedToOrders();
// The orders tab's way in: its selected change items, checked until accepted or none remain;
// accepted items whose orders were cancelled leave Changes and the selection.
void ExecuteReleaseOrderChecks(std::vector<TChangeItem*>& SelectList);
// The same on order IDs, whether or not this session changed them: an order written earlier, or
// by someone else, is checked too before it is signed or released. The IDs left are those to go
// on with; a cancelled order that is in Changes leaves it.
void ExecuteReleaseOrderChecks(std::vector<std::string>& OrderIDs);

// The session dialog's information sound (tests may listen).
using TOCBeep = std::function<void()>;
TOCBeep SetOrderChecksBeep(TOCBeep Beep);

}  // namespace zelt
