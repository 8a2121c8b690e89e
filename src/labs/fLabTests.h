// The labs tab's test dialogs: one test and specimen for the graph, several tests for the
// selected-tests view, tests and a specimen for the worksheet with the users' test groups, and
// a test's description. The choices go straight into the labs tab's hidden lists and labels.
#pragma once

#include <string>

#include "foundation/fAutoSz.h"

namespace ui {
class TButton;
class TPanel;
class TLabel;
class TMemo;
}  // namespace ui

namespace zelt {

class TQBComboBox;
class TQBListBox;

// The dialog's lists and buttons, shared by the four forms (each builds the ones it shows).
class TfrmLabTestDialog : public TfrmAutoSz {
public:
    explicit TfrmLabTestDialog(rtl::TComponent* AOwner);

    TQBComboBox* cboTests = nullptr;
    TQBComboBox* cboSpecimen = nullptr;
    TQBListBox* lstList = nullptr;      // "Tests to be displayed"
    TQBComboBox* cboUsers = nullptr;
    TQBListBox* lstTestGroups = nullptr;
    ui::TButton* cmdAdd = nullptr;
    ui::TButton* cmdRemove = nullptr;
    ui::TButton* cmdClear = nullptr;
    ui::TButton* cmdUp = nullptr;
    ui::TButton* cmdDown = nullptr;
    ui::TPanel* pnlUp = nullptr;     // the keyboard's stops for the two buttons
    ui::TPanel* pnlDown = nullptr;
    ui::TButton* cmdNew = nullptr;
    ui::TButton* cmdReplace = nullptr;
    ui::TButton* cmdDelete = nullptr;
    ui::TButton* cmdOK = nullptr;
    ui::TButton* cmdCancel = nullptr;
    ui::TMemo* memInfo = nullptr;
    bool OKPressed = false;

    // Adds an item (IEN^name) unless the list has it already; either way it is selected.
    void AddTest(const std::string& Item);
    void cmdRemoveClick();
    void cmdClearClick();
    void cmdUpClick();
    void cmdDownClick();
    void cmdNewClick();
    void cmdReplaceClick();
    void cmdDeleteClick();
    void cboUsersChange();
    void lstTestGroupsClick();
    // The buttons' enabling after any change of the list or the selections.
    void UpdateButtons();

    // The kind of list the tests combo pages: 0 atomic tests, 1 all tests, 2 worksheet tests.
    int TestKind = 0;
    bool Groups = false;   // the worksheet form with its groups
};

// "Select Lab Test for Graph": the test and specimen into the tab's single-test labels.
void SelectTest(int FontSize);
// "Select Lab Tests": the tests into the tab's test list.
void SelectTests(int FontSize);
// "Select Lab Tests" with test groups: the tests and the specimen.
void SelectTestGroups(int FontSize);
// "Lab Test Description"; true when closed with OK.
bool ExecuteLabInfo();

}  // namespace zelt
