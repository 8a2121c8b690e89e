// "Team Information": the user's teams with their patients and members, joining teams open to
// him and leaving those he may leave. Every join and leave goes to the host at once.
#pragma once

#include <string>

#include "foundation/fBase508Form.h"

namespace ui {
class TButton;
class TCheckBox;
class TLabel;
class TMenuItem;
class TPopupMenu;
}  // namespace ui

namespace zelt {

class TQBComboBox;
class TQBListBox;

class TfrmOptionsTeams : public TfrmBase508Form {
public:
    explicit TfrmOptionsTeams(rtl::TComponent* AOwner);

    TQBListBox *lstTeams, *lstPatients, *lstUsers;
    ui::TCheckBox *chkPersonal, *chkTqwz, *chkRestrict;
    ui::TButton *btnRemoveTeam, *btnClose;
    ui::TLabel* lblSubscribe;
    TQBComboBox* cboSubscribe;
    ui::TPopupMenu* popPatientList;
    ui::TMenuItem* mnuPatientID;
    bool FKeyBoarding = false;

    void FillList();            // the teams box from the Include boxes
    void lstTeamsClick();       // patients and members of the selected teams
    void btnRemoveTeamClick();
    void cboSubscribeKeyDown(unsigned short Key);
    void cboSubscribeMouseClick();
    void SubscribeRule();
    // A right press in the patients box: arms "Patient ID..." when a patient has the focus.
    bool ArmPatientID();
    void mnuPatientIDClick();

private:
    void JoinChosen();
};

void DialogOptionsTeams(int topvalue, int leftvalue, int fontsize, int& actiontype);

}  // namespace zelt
