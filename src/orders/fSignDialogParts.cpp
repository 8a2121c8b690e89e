/*
 * Lays out the panels the signing dialogs share and carries out their common steps around the
 * send. The placing functions make the form the owner of each control and hand the pointers back
 * through reference parameters. For signing, the factor answers are checked, the smart-card run
 * adds its signed orders to the send list, and after the send the host's reply decides what is
 * printed. Patient, User and Encounter come from the session and may be null, in which case empty
 * or zero values are passed on.
 */
#include "orders/fSignDialogParts.h"

#include <vector>

#include "accessibility/QZ508StaticText.h"
#include "broker/MFunStr.h"
#include "controls/QBCtrlsCaption.h"
#include "foundation/QBFn.h"
#include "orders/fCoPayDesc.h"
#include "orders/oPKIEncryption.h"
#include "orders/rODLab.h"
#include "orders/rOrders.h"
#include "orders/uOrderSendReply.h"
#include "orders/uOrders.h"
#include "orders/uSignItems.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "reports/fRptBox.h"
#include "session/uCore.h"

namespace zelt {

void PlaceSignerTop(ui::TForm* Form, int Width, int Height, int LegendHeight, const std::string& LegendCaption,
                    ui::TPanel*& Top, TfraCoPayDesc*& Legend, ui::TPanel*& ProvInfo, ui::TLabel*& ProvInfoLabel) {
    Top = ui::Place<ui::TPanel>(Form, Form, "pnlTop", 0, 0, Width, Height);
    Top->SetAlign(ui::alTop);
    Top->SetBevelOuter(ui::bvNone);
    Legend = ui::Place<TfraCoPayDesc>(Form, Top, "fraCoPay", 0, 0, Width, LegendHeight);
    Legend->SetAlign(ui::alClient);
    Legend->lblCaption->SetCaption(LegendCaption);
    Legend->SetVisible(false);
    ProvInfo = ui::Place<ui::TPanel>(Form, Top, "pnlProvInfo", 0, 0, 260, 60);
    ProvInfo->SetAlign(ui::alLeft);
    ProvInfo->SetBevelOuter(ui::bvNone);
    ProvInfoLabel = ui::Place<ui::TLabel>(Form, ProvInfo, "lblProvInfo", 8, 4, 248, 48);
    // With automatic sizing off, the text wraps inside the placed 248 by 48 area.
    ProvInfoLabel->SetAutoSize(false);
    ProvInfoLabel->SetWordWrap(true);
}

void PlaceDEAText(ui::TForm* Form, int Top, int Width, ui::TPanel*& Panel, ui::TLabel*& Label) {
    Panel = ui::Place<ui::TPanel>(Form, Form, "pnlDEAText", 0, Top, Width, 50);
    Panel->SetAlign(ui::alBottom);
    Panel->SetBevelOuter(ui::bvNone);
    // Leaves a margin of 8 at each side, so a Width of 600 gives a label of 584; the left and
    // right anchors keep both margins when the form is resized.
    Label = ui::Place<ui::TLabel>(Form, Panel, "lblDEAText", 8, 2, Width - 16, 46);
    Label->SetAutoSize(false);
    Label->SetAnchors(ui::akLeft | ui::akTop | ui::akRight);
    Label->SetWordWrap(true);
}

void PlaceCSList(ui::TForm* Form, ui::TPanel* Parent, int Top, int Width, const char* PanelName,
                 const char* LabelName, const char* ListName, ui::TPanel*& Panel, ui::TLabel*& Label,
                 TCaptionCheckListBox*& List, ui::TStaticText*& SmartCardNeeded) {
    Panel = ui::Place<ui::TPanel>(Form, Parent, PanelName, 0, Top, Width, 130);
    Panel->SetAlign(ui::alBottom);
    Panel->SetBevelOuter(ui::bvNone);
    Label = ui::Place<ui::TLabel>(Form, Panel, LabelName, 8, 2, 300, 16);
    Label->SetCaption("Controlled Substance EPCS Orders");
    // the lists leave room above them for the treatment-factor buttons
    List = ui::Place<TCaptionCheckListBox>(Form, Panel, ListName, 8, 26, Width - 16, 82);
    List->SetAnchors(ui::akLeft | ui::akTop | ui::akRight | ui::akBottom);
    SmartCardNeeded = ui::Place<ui::TStaticText>(Form, Panel, "lblSmartCardNeeded", 8, 110, 200, 16);
    SmartCardNeeded->SetCaption("SMART card required");
    SmartCardNeeded->SetAnchors(ui::akLeft | ui::akBottom);
}

void ShowRowHint(ui::TCheckListBox* List, int X, int Y, int& LastRow) {
    const int row = List->ItemAtPos({X, Y}, true);
    // Mouse moves arrive in quick succession, so the hint is set only when the row changes; off
    // the rows, row is -1.
    if (row == LastRow) return;
    LastRow = row;
    List->SetHint(row >= 0 ? List->Items()->Strings(row) : std::string());
}

bool SignFactorsAnswered() {
    // One box covers both sets of items; the controlled-substance set is not asked when the first
    // already fails.
    if (SigItems().OK2SaveSettings() && SigItemsCS().OK2SaveSettings()) return true;
    InfoBox("All Service Connection and/or Rated Disabilities questions must be answered, \rand at least one "
            "diagnosis selected for each order that requires a diagnosis.",
            "Sign Orders", ui::MB_OK);
    return false;
}

std::string SignCSOrdersInto(const rtl::TStrings& CSList, rtl::TStrings& SendList) {
    std::vector<std::string> ids;
    for (int i = 0; i < CSList.Count(); ++i) ids.push_back(MFunStr::Piece(CSList[i], "^", 1));
    // A missing patient or user is passed as an empty id or 0.
    const TPKISigningRun run =
        SignControlledSubstanceOrders(ids, Patient ? Patient->DFN() : "", User ? User->RUR() : 0);
    // Orders stored before a run stopped are still added: if two of three were stored, SendList
    // gains two lines and the reason is returned as well.
    for (const std::string& id : run.StoredOrderIDs) {
        UpdateOrderDGIfNeeded(id);
        SendList.Add(id + "^7^1^E");
    }
    return run.FailureText;
}

void PrintReleasedOrders(rtl::TStringList& Reply, const TSignPrintPlan& Plan, char Nature) {
    // Comes first so that the location check and the printing see released orders only. It changes
    // the caller's Reply, and when nothing is left neither a report nor a print follows.
    DropUnreleased(Reply);
    if (Reply.Count() == 0) return;
    const int location = Encounter ? Encounter->Location() : 0;
    rtl::TStringList changed;
    CheckForChangeFromLCtoWCOnRelease(&changed, location, &Reply);
    if (changed.Count() > 0) ReportBox(&changed, "Changed Orders", true);
    // One filled list is enough to print by the plan, and both are then passed. PrintRuledOut is
    // looked at only when both are empty, where it stops the plain printing.
    if (Plan.ClinicList.Count() > 0 || Plan.WardList.Count() > 0)
        PrintOrdersOnSignReleaseMult(&Reply, &Plan.ClinicList, &Plan.WardList, Nature, location, Plan.WardIEN,
                                     Encounter ? Encounter->LocationName() : "", Plan.WardName);
    else if (!Plan.PrintRuledOut)
        PrintOrdersOnSignRelease(&Reply, Nature, 0, "");
}

}  // namespace zelt
