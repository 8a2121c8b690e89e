// The order location dialog: for a patient on a ward while the chart is open to a clinic (or the
// reverse), which of the two locations each signed order belongs to, and where the user goes on
// working; a second use asks only the latter.
#pragma once

#include <string>

#include "foundation/fAutoSz.h"
#include "platform/rtl/Strings.h"

namespace ui {
class TButton;
class TComboBox;
class TLabel;
class TPanel;
class TStringGrid;
}  // namespace ui

namespace zelt {

class TfrmPrintLocation : public TfrmAutoSz {
public:
    explicit TfrmPrintLocation(rtl::TComponent* AOwner);
    ~TfrmPrintLocation() override;

    ui::TPanel* pnlTop;
    ui::TLabel* lblText;
    ui::TPanel* pnlOrders;
    ui::TButton* btnClinic;
    ui::TButton* btnWard;
    ui::TStringGrid* orderGrid;
    ui::TComboBox* cbolocation;
    ui::TPanel* pnlBottom;
    ui::TLabel* lblEncounter;
    ui::TComboBox* cboEncLoc;
    ui::TButton* btnOK;

    std::string CLoc, WLoc;
    int CIEN = 0, WIEN = 0;
    bool CloseOK = false;
    bool DisplayOrders = false;

    // Asks where the orders (order ID ":" text) belong unless all are clinic orders, moves them on
    // the host, and switches the encounter to the chosen place (to the given encounter when the
    // choice was not offered). WardLst and ClinicLst receive the order IDs.
    static void PrintLocation(const rtl::TStrings* OrderLst, int pEncounterLoc, bool ChangeEncounter,
                              bool ClinicOrders, std::string& WardName, int& WardIEN, rtl::TStrings* WardLst,
                              rtl::TStrings* ClinicLst, char pEncounterVC, double pEncounterDT,
                              const std::string& pEncounterLocText, const std::string& pEncounterLocName);
    // Asks only where the user goes on working, and switches the encounter to it.
    static void SwitchEncounterLoction(int pEncounterLoc, const std::string& pEncounterLocName, char pEncounterVC,
                                       double pEncounterDT, const std::string& pEncounterLocText);
    static std::string rpcIsPatientOnWard(const std::string& DFN);
    static std::string rpcIsClinicOrder(const std::string& OrderID);
    static void rpcChangeOrderLocation(const rtl::TStrings* OrderList, bool ContainsIMO);
    static std::string ClinicText(int ALoc);

    // The texts, buttons and grid laid out for the use.
    void pnlFieldsResize();
    // The location editor over a cell of the grid's Location column.
    void ShowEditor(int ACol, int ARow);
    void btnOKClick(rtl::TObject* Sender);

private:
    // The closing checks; when they pass, each row's order joins the list of its location.
    bool CheckAndSort();
    int FEditRow = -1;
};

// The open dialog; nullptr while none is open.
extern TfrmPrintLocation* frmPrintLocation;

}  // namespace zelt
