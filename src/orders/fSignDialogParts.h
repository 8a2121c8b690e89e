// What the Sign Orders and Review / Sign Changes dialogs share: the signer's panel with the
// treatment-factor legend, the DEA text and the controlled-substance list, the rows' hints and
// screen-reader captions, the check of the factor answers, the smart-card signing and the
// printing of what was released.
#pragma once

#include <string>

#include "platform/rtl/Strings.h"
#include "platform/ui/CheckLst.h"

namespace ui {
class TForm;
class TLabel;
class TPanel;
class TStaticText;
}  // namespace ui

namespace zelt {

class TCaptionCheckListBox;
class TfraCoPayDesc;

// The top panel: the factor legend over the whole of it (hidden until the lists show factor
// columns) and the signer's information at its left.
void PlaceSignerTop(ui::TForm* Form, int Width, int Height, int LegendHeight, const std::string& LegendCaption,
                    ui::TPanel*& Top, TfraCoPayDesc*& Legend, ui::TPanel*& ProvInfo, ui::TLabel*& ProvInfoLabel);
// The DEA text above the form's bottom panel, wrapped across its width.
void PlaceDEAText(ui::TForm* Form, int Top, int Width, ui::TPanel*& Panel, ui::TLabel*& Label);
// The controlled-substance list at the bottom of Parent, under its caption and over the note
// that a smart card is needed.
void PlaceCSList(ui::TForm* Form, ui::TPanel* Parent, int Top, int Width, const char* PanelName,
                 const char* LabelName, const char* ListName, ui::TPanel*& Panel, ui::TLabel*& Label,
                 TCaptionCheckListBox*& List, ui::TStaticText*& SmartCardNeeded);

// The row under the mouse becomes the list's hint; off the rows there is none. LastRow is the
// row last shown.
void ShowRowHint(ui::TCheckListBox* List, int X, int Y, int& LastRow);

// For the screen reader each row of an item (a TItem with a Text) says its check state before
// its text; header rows stay as they are.
template <typename TItem>
void CaptionCheckStates(ui::TCheckListBox* List) {
    const int selected = List->ItemIndex();
    for (int i = 0; i < List->Count(); ++i)
        if (auto* item = dynamic_cast<TItem*>(List->Items()->Objects(i)))
            List->Items()->SetStrings(i, (List->State(i) == ui::cbChecked ? "Checked " : "Not Checked ") + item->Text);
    List->SetItemIndex(selected);
}

// Whether every treatment-factor question of the rows to be signed is answered; when not, the
// box says so.
bool SignFactorsAnswered();

// Signs the controlled-substance orders of CSList (the order's id in piece 1) with the user's
// smart card; each order the host stored is added to SendList as signed with the card and
// released. Answers why the run stopped, empty when every order was done.
std::string SignCSOrdersInto(const rtl::TStrings& CSList, rtl::TStrings& SendList);

// What the order location dialog settled for printing the orders sent.
struct TSignPrintPlan {
    bool PrintRuledOut = false;
    rtl::TStringList ClinicList, WardList;
    int WardIEN = 0;
    std::string WardName;
};
// After the send: the orders of the host's Reply that were released (the others are dropped from
// it) are reported when their location changed and printed, in the plan's two lists or where
// the encounter is.
void PrintReleasedOrders(rtl::TStringList& Reply, const TSignPrintPlan& Plan, char Nature);

}  // namespace zelt
