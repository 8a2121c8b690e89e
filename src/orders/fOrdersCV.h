// "Change Release Event": delayed orders moved to another release event, or made undelayed when
// their present event is chosen again ("Remove").
#pragma once

#include <string>

#include "foundation/fAutoSz.h"
#include "orders/rOrders.h"
#include "orders/uOrders.h"

namespace ui {
class TButton;
class TLabel;
class TPanel;
}  // namespace ui

namespace zelt {

class TQBComboBox;

class TfrmChgEvent : public TfrmAutoSz {
public:
    explicit TfrmChgEvent(rtl::TComponent* AOwner);

    ui::TPanel* pnlTop;
    ui::TLabel* lblPtInfo;
    TQBComboBox* cboSpecialty;
    ui::TPanel* pnlBottom;
    ui::TButton *btnCancel, *btnAction;

    int FDefaultEvntIFN = 0;    // the release event of the first selected order
    int FDefaultPtEvntIFN = 0;  // its patient event
    std::string FCurrSpecialty;
    std::string FDefaultIndex;  // the present event's IEN, listed at the top
    bool FOKPress = false;
    int FLastIndex = 0;
    TNextMoveRec FNextMove;

    // The release events for the patient, the present one on top under a rule.
    void LoadSpecialtyList();
    void cboSpecialtyChange();
    void btnActionClick();
    // True while the chosen line is the present event: the action button reads "Remove".
    bool Removing() const;

private:
    // "Change" for another event, "Remove" for the present one; hidden with nothing chosen.
    void ShowActionFor(int Index);
    bool FMoving = false;
};

// Moves the orders to the release event the user chooses, or makes them undelayed. True when
// they were moved or made undelayed; an occurred destination makes them undelayed and is
// reported through the three outputs.
bool ExecuteChangeEvt(const TOrderRefs& SelectedList, bool& DestEvtOccur, int& DestPtEvtID, std::string& DestPtEvtName);

}  // namespace zelt
