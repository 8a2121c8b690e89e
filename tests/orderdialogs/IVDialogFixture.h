// The infusion dialog tests' session: the medication dialogs' session and host, the dialog made as
// the launcher makes it, and helpers that choose solutions and additives from its lists.
#pragma once

#include <memory>
#include <string>

#include "MedDialogFixture.h"
#include "controls/QBCtrls.h"
#include "controls/QBCtrlsCaption.h"
#include "orderdialogs/fODMedIV.h"
#include "orders/rODBase.h"
#include "foundation/QZUtils.h"
#include "platform/ui/Grids.h"
#include "platform/ui/PageControl.h"

namespace zelt::test {

constexpr int Dextrose = 4101;      // 1000, 500, 250 or 100 ml
constexpr int Saline = 4102;
constexpr int Ringers = 4103;       // 1000 ml only
constexpr int Potassium = 4021;     // MEQ, all bags by default
constexpr int Cefazolin = 4020;     // GM, one bag a day
constexpr int Morphine = 4105;      // a controlled additive
constexpr int Multivitamin = 4106;  // ML
constexpr int Evershed = 100008;

inline std::string IVResponse(const TfrmODMedIV& Dialog, const std::string& ID, int Instance = 1) {
    const TResponse* r = Dialog.Responses()->FindResponseByName(ID, Instance);
    return r ? r->IValue + "|" + r->EValue : "<none>";
}

class IVDialogTest : public MedDialogTest {
protected:
    IVDialogTest() { Changes = std::make_unique<TChanges>(); }
    ~IVDialogTest() override {
        if (FIV) FIV->SetAbortOrder(true);
        FIV.reset();
        Changes.reset();
    }

    TfrmODMedIV* CreateIV(int FormID = OD_MEDIV, int EventID = 0) {
        SetOrderFormIDOnCreate(FormID);
        SetOrderEventIDOnCreate(EventID);
        SetOrderEventTypeOnCreate(EventID > 0 ? 'A' : '\0');
        FIV = std::make_unique<TfrmODMedIV>(ui::Application);
        SetOrderFormIDOnCreate(0);
        SetOrderEventIDOnCreate(0);
        SetOrderEventTypeOnCreate('\0');
        return FIV.get();
    }
    // A new infusion for ASHFORD,MIRA J on her ward.
    TfrmODMedIV* NewInfusion() {
        ForPatient(Ashford, NorthWard);
        TfrmODMedIV* dialog = CreateIV();
        dialog->SetupDialog(OA_NEW, "");
        // as the launcher opens it from the write-orders list
        dialog->SetDialogIEN(109);
        dialog->SetDisplayGroup(DisplayGroupByName("IV RX"));
        return dialog;
    }
    void AddSolution(TfrmODMedIV* Dialog, int IEN) {
        ASSERT_GE(Dialog->cboSolution->SelectByIEN(IEN), 0) << IEN;
        Dialog->cboSolutionClick();
        CloseEditor(Dialog);
    }
    void AddAdditive(TfrmODMedIV* Dialog, int IEN, const std::string& Strength = "") {
        Dialog->tabFluid->SetTabIndex(1);
        Dialog->tabFluidChange();
        ASSERT_GE(Dialog->cboAdditive->SelectByIEN(IEN), 0) << IEN;
        Dialog->cboAdditiveClick();
        if (!Strength.empty()) Dialog->txtSelected->SetText(Strength);
        CloseEditor(Dialog);
    }
    // A volume list left open takes its highlighted volume, as Return does.
    static void CloseEditor(TfrmODMedIV* Dialog) {
        if (Dialog->cboSelected->Visible()) Dialog->SelectedEditorClosed(Dialog->cboSelected);
        if (Dialog->cboAddFreq->Visible()) Dialog->SelectedEditorClosed(Dialog->cboAddFreq);
        if (Dialog->txtSelected->Visible()) Dialog->txtSelectedExit();
    }
    static void ChooseType(TfrmODMedIV* Dialog, const std::string& Type) {
        Dialog->cboType->SetItemIndex(Dialog->cboType->Items()->IndexOf(Type));
        Dialog->cboTypeChange();
    }
    static int IndexOfPiece(TQBComboBox* Box, const std::string& Text, int PieceNum) {
        for (int i = 0; i < Box->Items()->Count(); ++i)
            if (Piece((*Box->Items())[i], '^', PieceNum) == Text) return i;
        return -1;
    }
    static void ChooseSchedule(TfrmODMedIV* Dialog, const std::string& Name) {
        Dialog->cboSchedule->SetItemIndex(IndexOfPiece(Dialog->cboSchedule, Name, 1));
        Dialog->cboScheduleChange();
    }
    static std::string RouteText(TfrmODMedIV* Dialog) {
        const int i = Dialog->cboRoute->ItemIndex();
        return i < 0 ? "" : Dialog->cboRoute->DisplayText(i);
    }
    std::string Saved(const std::string& PromptID, int Instance = 1) {
        return Value("SELECT ivalue FROM dialog_response WHERE order_ien = (SELECT MAX(ien) FROM order_entry)"
                     " AND prompt_id = '" + PromptID + "' AND instance = " + std::to_string(Instance));
    }

    std::unique_ptr<TfrmODMedIV> FIV;
};

}  // namespace zelt::test
