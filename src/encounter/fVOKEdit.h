// Editing the encounter of a note or of the current encounter, with the small choice between
// the two when they differ.
#pragma once

#include "foundation/fBase508Form.h"

namespace ui {
class TButton;
class TLabel;
class TStaticText;
}  // namespace ui

namespace zelt {

class TVOKData;

class TfrmVOKEdit : public TfrmBase508Form {
public:
    explicit TfrmVOKEdit(rtl::TComponent* AOwner);
    ~TfrmVOKEdit() override;

    ui::TLabel* lblHeading;
    ui::TStaticText* lblNew;
    ui::TStaticText* lblNote;
    ui::TButton* btnNew;
    ui::TButton* btnNote;
    ui::TButton* btnCancel;
};

// True when the note's encounter was edited (the dialog ran on NoteData).
bool EditVOKData(TVOKData* NoteData);
// Forgets the current encounter's records kept between edits (the patient's change, the end).
void ResetVOKEditRecords();

}  // namespace zelt
