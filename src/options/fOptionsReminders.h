// "Clinical Reminders on Cover Sheet": which reminders the cover sheet lists and in which order;
// the cover-sheet reminder list editor takes its place when the newer list is active.
#pragma once

#include <string>
#include <vector>

#include "foundation/fBase508Form.h"

namespace ui {
class TButton;
class TRadioGroup;
}  // namespace ui

namespace zelt {

class TQBListBox;

class TfrmOptionsReminders : public TfrmBase508Form {
public:
    explicit TfrmOptionsReminders(rtl::TComponent* AOwner);

    TQBListBox *lstDisplayed, *lstNotDisplayed;
    ui::TButton *btnUp, *btnDown, *btnDelete, *btnAdd, *btnOK, *btnCancel;
    ui::TRadioGroup* radSort;  // 0 Display Order, 1 Alphabetical

    void btnUpClick();
    void btnDownClick();
    void btnDeleteClick();
    void btnAddClick();
    void radSortClick();
    void btnOKClick();
    void CheckEnable();
    bool Alphabetical() const;

private:
    // Moves the selected rows of From to the end of To.
    void MoveRows(TQBListBox* From, TQBListBox* To);
    void SortDisplayed();
};

void DialogOptionsReminders(int topvalue, int leftvalue, int fontsize, int& actiontype);

}  // namespace zelt
