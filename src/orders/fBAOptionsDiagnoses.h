// The provider's personal diagnosis list: diagnoses of the encounter form and the active
// problems, or any found in the lexicon, added to it or removed from it; the changes go to the
// host on OK, removals first.
#pragma once

#include <string>

#include "foundation/fAutoSz.h"
#include "platform/rtl/Strings.h"

namespace ui {
class TButton;
class THeaderControl;
class TPanel;
class TSplitter;
class TStaticText;
}  // namespace ui

namespace zelt {

class TQBListBox;

class TfrmBAOptionsDiagnoses : public TfrmAutoSz {
public:
    explicit TfrmBAOptionsDiagnoses(rtl::TComponent* AOwner);

    ui::TStaticText* lblTitle;
    ui::TPanel *pnlMain, *pnlSections, *pnlDiagnosis, *pnlPersonal;
    ui::TSplitter *splSections, *splDiagnosis;
    ui::THeaderControl *hdrSections, *hdrDiagnosis, *hdrPersonal;
    TQBListBox* lbSections;
    TQBListBox* lbDiagnosis;
    TQBListBox* lbPersonalDx;
    ui::TButton *btnAdd, *btnRemove, *btnOther, *btnOK, *btnCancel;
    int inactiveCodes = 0;

    void FormShow();
    void FormActivate();
    void lbSectionsClick();
    void lbSectionsEnter();
    void lbDiagnosisClick();
    void lbDiagnosisEnter();
    void lbPersonalDxClick();
    void btnAddClick();
    void btnRemoveClick();
    void btnOtherClick();
    void btnOKClick();
    void btnCancelClick();
    void SortPersonal();

private:
    void BuildForm();
    void ListSection(const std::string& Name);
    bool OnPersonalList(const std::string& Code) const;
    void UpdateOK();
};

// Opens the editor at top and left (centred on the screen when either is negative) in that font
// size; Action becomes 0.
void DialogOptionsDiagnoses(int Top, int Left, int FontSize, int& Action);

}  // namespace zelt
