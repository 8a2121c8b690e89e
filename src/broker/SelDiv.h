// Division choice at sign-on: the divisions the host offers a user, the choice among them (in the
// division window when the user must pick), and telling the host which one was taken.
#pragma once

#include <string>
#include <vector>

#include "broker/Trpcb.h"
#include "platform/ui/Forms.h"

namespace ui {
class TButton;
class TLabel;
class TListBox;
}  // namespace ui

namespace zelt {

// The division lines of a "YKS DIVISION GET" reply: lines 1 to the count in line 0, only those
// that are there.
std::vector<std::string> DivisionLines(const rtl::TStrings& Reply);
// The window's items, "(" station ") " name, sorted; Selected is the default division's item
// (piece 4 "1"), -1 when there is none.
std::vector<std::string> DivisionItems(const std::vector<std::string>& Lines, int& Selected);
// The station number of an item: the text between its "(" and ")".
std::string StationOfItem(const std::string& Item);

// Asks the host for the user's divisions (for UserId when given) and lets the user pick one in
// the division window when there are any. False when the user took none or the host refused
// the one taken.
bool ChooseDiv(const std::string& UserId, TRPCBroker& MyBroker);
// The same over given division lines (fetched when Lines is empty).
bool SelectDivision(const rtl::TStrings& Lines, TRPCBroker& SelBroker);
// "YKS DIVISION GET": whether the user has divisions to choose from; fills LogIn.DivLst.
bool MultDiv(TRPCBroker& BrokerSvr);
// "YKS DIVISION SET" with the station number; User.Division on success, else "Invalid Division".
bool SetDiv(const std::string& Division, TRPCBroker& BrokerSvr);

// The division window: the user's divisions as "(station) name", sorted; OK (or a double
// click) takes the selected one, Cancel takes none.
class TSelDivForm : public ui::TForm {
public:
    explicit TSelDivForm(rtl::TComponent* AOwner);

    ui::TLabel* lblMessage;
    ui::TListBox* lstDivisions;
    ui::TButton* btnOK;
    ui::TButton* btnCancel;
    ui::TButton* btnHelp;
    std::string Chosen;  // the item taken

private:
    void TakeSelection();
};

// Shows the division window over the items with one preselected; false when none was taken.
bool ShowDivisionWindow(const std::vector<std::string>& Items, int Selected, std::string& Chosen);

}  // namespace zelt
