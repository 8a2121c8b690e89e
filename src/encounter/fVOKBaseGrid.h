// The encounter pages that keep their chosen items in a grid: one row per item, the row's
// object being the page's own copy of the item.
#pragma once

#include <memory>
#include <string>

#include "encounter/fVOKBase.h"

namespace ui {
class TPanel;
}

namespace zelt {

class TCaptionListView;
class TVOKItem;

class TfrmVOKBaseGrid : public TfrmVOKBase {
public:
    explicit TfrmVOKBaseGrid(rtl::TComponent* AOwner);
    ~TfrmVOKBaseGrid() override;

    // Enables and fills the page's detail controls for the selected rows.
    virtual void UpdateControls() {}
    int GetGridIndex() const;
    void SetGridIndex(int Value);
    void ClearGrid();
    void SaveGridSelected();
    void RestoreGridSelected();

    // The item of a row (owned by the grid), nullptr outside the rows.
    TVOKItem* GridItem(int Index) const;
    int GridCount() const;
    bool RowSelected(int Index) const;
    // Adds a row showing the item's ItemStr; the grid owns the item.
    int AddGridItem(std::unique_ptr<TVOKItem> Item);
    // Frees the row's item and deletes the row.
    void DeleteGridRow(int Index);
    void FreeGridItems();

    ui::TPanel* pnlGrid;
    TCaptionListView* lstRenameMe;

protected:
    std::string FSel;
};

}  // namespace zelt
