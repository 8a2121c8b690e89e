// "Personal Lists": the user's patient lists on the host, their patients gathered from a lookup or
// another list, and who may see each list.
#pragma once

#include <string>

#include "foundation/fBase508Form.h"

namespace ui {
class TButton;
class TLabel;
class TMenuItem;
class TPopupMenu;
class TRadioGroup;
}  // namespace ui

namespace zelt {

class TQBComboBox;
class TQBListBox;

class TfrmOptionsLists : public TfrmBase508Form {
public:
    explicit TfrmOptionsLists(rtl::TComponent* AOwner);

    TQBListBox *lstPersonalLists, *lstListPats, *lstPersonalPatients;
    ui::TRadioGroup *radAddByType, *radVisibility;
    TQBComboBox* lstAddBy;
    ui::TLabel* lblAddBy;
    ui::TButton *btnPersonalPatientR, *btnPersonalPatientRA, *btnListAdd, *btnListAddAll, *btnNewList,
        *btnDeleteList, *btnListSaveChanges, *btnOK, *btnCancel;
    ui::TPopupMenu* popPatients;
    ui::TMenuItem* mnuPatientID;
    TQBListBox* FPopupBox = nullptr;  // the patient box that armed "Patient ID..."
    int FLastList = 0;
    bool FChanging = false;

    // Selects the first list, or says there is none; the launcher runs it as the page shows.
    void ShowFirstList();
    void radAddByTypeClick();
    void lstAddByChange();
    void lstAddByClick();
    void lstPersonalListsChange();
    void btnListAddClick();
    void btnListAddAllClick();
    void btnPersonalPatientRClick();
    void btnPersonalPatientRAClick();
    void btnListSaveChangesClick();
    void btnNewListClick();
    void btnDeleteListClick();
    void btnOKClick();
    void CandidateRule();
    void PatientRule();
    // A right press in a patient box: arms "Patient ID..." for one selected patient whose box
    // may move it (Add for the candidates, Remove for the list's patients).
    bool ArmPatientID(TQBListBox* Box);
    void mnuPatientIDClick();

private:
    bool Placeholder(TQBListBox* Box) const;
    bool ListSelected() const;
    void AskToSave();
};

void DialogOptionsLists(int topvalue, int leftvalue, int fontsize, int& actiontype);

}  // namespace zelt
