/*
 * Enters a maker function for each order dialog id named here into the order dialog table. Only
 * function pointers are handed over, so registering builds no dialog; one is built when its maker
 * is called with an owner.
 */
#include "orders/fOrderDialogs.h"

#include <memory>

#include "foundation/uConst.h"
#include "orderdialogs/fODBBank.h"
#include "orderdialogs/fODConsult.h"
#include "orderdialogs/fODDiet.h"
#include "orderdialogs/fODLab.h"
#include "orderdialogs/fODMedIV.h"
#include "orderdialogs/fODMedYQZ.h"
#include "orderdialogs/fODMeds.h"
#include "orderdialogs/fODProc.h"
#include "orderdialogs/fODVitals.h"
#include "orderdialogs/fODRad.h"
#include "orders/fODAuto.h"
#include "orders/fODGen.h"
#include "orders/fODMisc.h"
#include "orders/uOrderDialogs.h"
#include "platform/rtl/Component.h"

namespace zelt {

namespace {

// The owner holds the dialog; its construction is completed as any form's, so that its anchors
// and its resize handler work.
template <class TDialog>
TfrmODBase* MakeDialog(rtl::TComponent* Owner) {
    // The pointer is let go at once because the owner frees the dialog: callers must not delete
    // it, and without an owner nobody would.
    TDialog* dialog = std::make_unique<TDialog>(Owner).release();
    dialog->AfterConstruction();
    return dialog;
}

}  // namespace

void RegisterOrdersDialogs() {
    RegisterOrderDialog(OD_MISC, MakeDialog<TfrmODMisc>);
    RegisterOrderDialog(OD_TEXTONLY, MakeDialog<TfrmODText>);
    RegisterOrderDialog(OD_GENERIC, MakeDialog<TfrmODGen>);
    RegisterOrderDialog(OD_AUTOACK, MakeDialog<TfrmODAuto>);
    RegisterOrderDialog(OD_MEDS, MakeDialog<TfrmODMeds>);
    RegisterOrderDialog(OD_MEDIV, MakeDialog<TfrmODMedIV>);
    RegisterOrderDialog(OD_MEDNONQZ, MakeDialog<TfrmODMedYQZ>);
    // The same class serves this id and OD_MEDIV, so a change to TfrmODMedIV reaches both.
    RegisterOrderDialog(OD_CLINICINF, MakeDialog<TfrmODMedIV>);
    RegisterOrderDialog(OD_CONSULT, MakeDialog<TfrmODCslt>);
    RegisterOrderDialog(OD_PROCEDURE, MakeDialog<TfrmODProc>);
    RegisterOrderDialog(OD_LAB, MakeDialog<TfrmODLab>);
    RegisterOrderDialog(OD_DIET, MakeDialog<TfrmODDiet>);
    RegisterOrderDialog(OD_BB, MakeDialog<TfrmODBBank>);
    RegisterOrderDialog(OD_VITALS, MakeDialog<TfrmODVitals>);
    RegisterOrderDialog(OD_IMAGING, MakeDialog<TfrmODRad>);
}

}  // namespace zelt
