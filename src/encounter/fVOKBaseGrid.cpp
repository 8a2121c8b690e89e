// The encounter pages' item grid.
#include "encounter/fVOKBaseGrid.h"

#include "controls/QBCtrlsCaption.h"
#include "encounter/uVOK.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Graphics.h"

namespace zelt {

// Keeps a page's chosen items in a report-style list view whose rows carry the items as raw object
// pointers. Ownership enters through AddGridItem as a unique_ptr and ends in DeleteGridRow or
// FreeGridItems, so rows should be removed through these two only. Changes of selection made by
// SetGridIndex and ClearGrid end in the virtual UpdateControls, which lets the derived page
// refresh its detail controls.
TfrmVOKBaseGrid::TfrmVOKBaseGrid(rtl::TComponent* AOwner) : TfrmVOKBase(AOwner) {
    pnlGrid = ui::Place<ui::TPanel>(this, this, "pnlGrid", 0, 0, 300, 200);
    pnlGrid->SetCaption("");
    pnlGrid->SetBevelOuter(ui::bvNone);
    lstRenameMe = ui::Place<TCaptionListView>(this, pnlGrid, "lstRenameMe", 0, 0, 300, 200);
    lstRenameMe->SetAlign(ui::alClient);
    lstRenameMe->SetViewStyle(ui::vsReport);
    lstRenameMe->SetMultiSelect(true);
    lstRenameMe->SetRowSelect(true);
    lstRenameMe->SetReadOnly(true);
    lstRenameMe->SetShowHint(true);
    lstRenameMe->SetColor(ui::clCream);
}

// The list view does not delete the row objects, so they are freed here while the list view still
// exists.
TfrmVOKBaseGrid::~TfrmVOKBaseGrid() { FreeGridItems(); }

void TfrmVOKBaseGrid::FreeGridItems() {
    for (int i = 0; i < GridCount(); ++i) {
        // The item is deleted at the end of each pass, after the row's pointer has been set to
        // null, so no row is left pointing at a freed item.
        std::unique_ptr<TVOKItem> owned(GridItem(i));
        lstRenameMe->PutObj(i, nullptr);
    }
    lstRenameMe->Items()->Clear();
}

TVOKItem* TfrmVOKBaseGrid::GridItem(int Index) const {
    if (Index < 0 || Index >= GridCount()) return nullptr;
    return static_cast<TVOKItem*>(lstRenameMe->GetObj(Index));
}

int TfrmVOKBaseGrid::GridCount() const { return lstRenameMe->Items()->Count(); }

bool TfrmVOKBaseGrid::RowSelected(int Index) const {
    return Index >= 0 && Index < GridCount() && lstRenameMe->Items()->Item(Index)->Selected();
}

int TfrmVOKBaseGrid::AddGridItem(std::unique_ptr<TVOKItem> Item) {
    // The text is taken before the call because release() empties Item, and the order in which
    // arguments are evaluated is not fixed.
    const std::string text = Item->ItemStr();
    return lstRenameMe->AddObject(text, Item.release());
}

void TfrmVOKBaseGrid::DeleteGridRow(int Index) {
    if (Index < 0 || Index >= GridCount()) return;
    std::unique_ptr<TVOKItem> owned(GridItem(Index));
    lstRenameMe->PutObj(Index, nullptr);
    lstRenameMe->Items()->Delete(Index);
}

int TfrmVOKBaseGrid::GetGridIndex() const {
    // With several rows selected the topmost one is returned; -1 means none.
    for (int i = 0; i < GridCount(); ++i)
        if (RowSelected(i)) return i;
    return -1;
}

void TfrmVOKBaseGrid::SetGridIndex(int Value) {
    // An index outside the rows, such as -1, leaves nothing selected but still refreshes the
    // controls.
    lstRenameMe->ClearSelection();
    if (Value >= 0 && Value < GridCount()) lstRenameMe->Items()->Item(Value)->SetSelected(true);
    UpdateControls();
}

void TfrmVOKBaseGrid::ClearGrid() {
    lstRenameMe->ClearSelection();
    UpdateControls();
}

void TfrmVOKBaseGrid::SaveGridSelected() {
    // One character per row: with rows 0 and 2 of three selected, FSel becomes "101". It is tied
    // to row positions, so rows must not be inserted or deleted before the restore.
    FSel.clear();
    for (int i = 0; i < GridCount(); ++i) FSel += RowSelected(i) ? '1' : '0';
}

void TfrmVOKBaseGrid::RestoreGridSelected() {
    for (int i = 0; i < GridCount(); ++i)
        lstRenameMe->Items()->Item(i)->SetSelected(static_cast<size_t>(i) < FSel.size() && FSel[static_cast<size_t>(i)] == '1');
}

}  // namespace zelt
