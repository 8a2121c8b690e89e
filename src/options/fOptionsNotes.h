// "Notes": the autosave interval of notes, whether a note's title is verified, whether a subject
// is asked for progress notes, and the default cosigner.
#pragma once

#include <cstdint>

#include "foundation/fBase508Form.h"

namespace ui {
class TButton;
class TCheckBox;
class TEdit;
class TUpDown;
}  // namespace ui

namespace zelt {

class TQBComboBox;

class TfrmOptionsNotes : public TfrmBase508Form {
public:
    explicit TfrmOptionsNotes(rtl::TComponent* AOwner);

    ui::TEdit* txtAutoSave;
    ui::TUpDown* spnAutoSave;  // its tag: the interval as read
    ui::TCheckBox* chkVerifyNote;  // its tag: the flag as read
    ui::TCheckBox* chkAskSubject;  // its tag: 1 when it was checked at showing
    TQBComboBox* cboCosigner;
    ui::TButton *btnOK, *btnCancel;
    std::int64_t FStartingCosigner = 0;

    void FormShow();
    void txtAutoSaveChange();
    void txtAutoSaveExit();
    void cboCosignerExit();
    void btnOKClick();
};

int DialogOptionsNotes(int topvalue, int leftvalue, int fontsize, int& actiontype);

}  // namespace zelt
