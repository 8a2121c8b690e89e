// "Document Titles": per document class, the user's ordered list of preferred titles and its
// default title.
#pragma once

#include "foundation/fBase508Form.h"

namespace ui {
class TButton;
class TStaticText;
}  // namespace ui

namespace zelt {

class TQBComboBox;
class TQBListBox;

class TfrmOptionsTitles : public TfrmBase508Form {
public:
    explicit TfrmOptionsTitles(rtl::TComponent* AOwner);

    TQBComboBox* cboDocumentClass;
    TQBComboBox* cboDocumentTitles;
    TQBListBox* lstTitles;
    ui::TStaticText* lblDefault;  // its tag: the default title's IEN, 0 for none
    ui::TButton *btnAdd, *btnRemove, *btnSetDefault, *btnSaveChanges, *btnUp, *btnDown, *btnOK, *btnCancel;
    int FLastClass = -1;  // the class box's index of the class shown

    void FormShow();
    // The class rule: offers the pending changes for saving, then loads the chosen class.
    void cboDocumentClassClick();
    void btnAddClick();
    void btnRemoveClick();
    void btnSetDefaultClick();
    void btnUpClick();
    void btnDownClick();
    // The save rule, for the class shown.
    void btnSaveChangesClick();
    void btnOKClick();
    void CheckEnable();
    void CheckSelection();
    // The IEN of the class at the class box's index, 0 for none.
    int ClassIEN(int Index) const;

private:
    void ClearDefault();
    void MarkChanged();
};

int DialogOptionsTitles(int topvalue, int leftvalue, int fontsize, int& actiontype);

}  // namespace zelt
