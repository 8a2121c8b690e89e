// The patient postings viewer: the current patient's allergies and postings (crisis notes,
// warning notes, advance directives), each line opening its detail in the report box.
#pragma once

#include <memory>

#include "foundation/fAutoSz.h"

namespace ui {
class TButton;
class TListView;
}  // namespace ui

namespace zelt {

class TQBListBox;
class TQBOffsetLabel;

class TfrmPtCWAD : public TfrmAutoSz {
public:
    explicit TfrmPtCWAD(rtl::TComponent* AOwner);
    ~TfrmPtCWAD() override;

    ui::TListView* lstAllergies;
    TQBOffsetLabel* lblNotes;
    TQBListBox* lstNotes;
    ui::TButton* btnClose;

    // The full "IEN ^ allergy ^ severity ^ signs" line behind each allergy row.
    std::unique_ptr<rtl::TStringList> AllergyLines;

    void lstAllergiesClick(rtl::TObject* Sender);
    void lstNotesClick(rtl::TObject* Sender);

private:
    void FormCreate(rtl::TObject* Sender);
    void FormKeyUp(rtl::TObject* Sender, ui::Word& Key, ui::TShiftState Shift);
};

void ShowCWAD();

}  // namespace zelt
