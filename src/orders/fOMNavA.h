// The order menu window: one server-defined menu at a time in a grid, submenus walked into and
// back, an item ordered by a click or Enter, several collected with Ctrl and ordered as a set.
#pragma once

#include <memory>
#include <vector>

#include "foundation/fBase508Form.h"
#include "orders/rOrderMenus.h"
#include "orders/rOrders.h"

namespace ui {
class TBitmap;
class TButton;
class TPanel;
class TStringGrid;
}  // namespace ui

namespace zelt {

// One request to show a menu: the menus shown on it (element 0 the one asked for) and who asked.
class TMenuPath : public rtl::TObject {
public:
    std::vector<int> IENList;
    rtl::TComponent* OwnedBy = nullptr;
    int RefNum = 0;
    int Current = 0;
};

class TfrmOMNavA : public TfrmBase508Form {
public:
    explicit TfrmOMNavA(rtl::TComponent* AOwner);
    ~TfrmOMNavA() override;

    ui::TPanel* pnlTool;
    ui::TButton* cmdDone;
    ui::TButton* cmdPrev;
    ui::TButton* cmdNext;
    ui::TStringGrid* grdMenu;

    // Shows the menu on a new path owned by AnOwner.
    void SetNewMenu(int MenuIEN, rtl::TComponent* AnOwner, int ARefNum);
    void SetEventDelay(const TOrderDelayEvent& AnEvent) { FDelayEvent = AnEvent; }
    const TOrderDelayEvent& DelayEvent() const { return FDelayEvent; }
    void ResizeFont();
    void cmdDoneClick(rtl::TObject* Sender);
    void cmdPrevClick(rtl::TObject* Sender);
    void cmdNextClick(rtl::TObject* Sender);

    // The menu on screen and the paths still open.
    int OrderingMenu() const { return FOrderingMenu; }
    int PathCount() const { return static_cast<int>(FStack.size()); }
    const TMenuPath* TopPath() const { return FStack.empty() ? nullptr : FStack.back().get(); }
    // The cached menu, loaded from the host the first time it is asked for.
    TOrderMenu* FindOrderMenu(int AnIEN);
    // The item in a cell; nullptr for an empty cell.
    TOrderMenuItem* ItemAt(int ACol, int ARow) const;
    // What a screen reader reads for the current cell.
    std::string GridValue() const;
    int MenuStyle() const { return FMenuStyle; }
    bool Selecting() const { return FSelecting; }

private:
    void PlaceMenuItems();
    void SetButtons();
    void ShowMenu(int AnIEN);
    void DoSelectList();
    void AddToSelectList(TOrderMenuItem* AnItem);
    void ActivateItem(TOrderMenuItem* AnItem);
    void ChangeToSubMenu(int AnIEN);
    void CheckDelayEvent();
    void EndPath(std::unique_ptr<TMenuPath> APath);
    void Destroying();

    void grdMenuDrawCell(int ACol, int ARow, ui::TRect Rect);
    void grdMenuMouseDown(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y);
    void grdMenuMouseUp(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y);
    void grdMenuMouseMove(int X, int Y);
    void grdMenuKeyDown(ui::Word& Key, ui::TShiftState Shift);
    void grdMenuKeyUp(ui::Word& Key, ui::TShiftState Shift);

    int FOrderingMenu = 0;
    int FLastCol = -1;
    int FLastRow = -1;
    bool FMouseDown = false;
    bool FCtrlUp = false;
    bool FSelecting = false;
    bool FDoubleClick = false;
    bool FDestroyed = false;
    TOrderMenuItem* FOrderMenuItem = nullptr;
    std::vector<std::unique_ptr<TOrderMenu>> FMenuHits;
    std::vector<std::unique_ptr<TMenuPath>> FStack;
    std::unique_ptr<ui::TBitmap> FQuickBitmap;
    ui::TPoint FStartPoint;
    bool FFormMove = false;
    std::string FKeyVars;
    TOrderDelayEvent FDelayEvent;
    int FMenuStyle = 0;
    std::vector<TOrderMenuItem*> FSelectList;
};

}  // namespace zelt
