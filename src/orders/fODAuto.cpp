/*
 * An order dialog with nothing to fill in: it takes the responses its base has set up and marks
 * the order to be accepted automatically. SetupDialog lets the base go first, then has
 * PrescriberMaySign check the drugs, and only then sets FAutoAccept and names the dialog. Validate
 * later expands objects embedded in the comment. FResponses carries the order's values through all
 * of these steps.
 */
#include "orders/fODAuto.h"

#include "foundation/QBFn.h"
#include "orders/rODMeds.h"
#include "orders/rOrders.h"
#include "orders/uOrders.h"
#include "orders/uODBase.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/StdCtrls.h"
#include "session/uCore.h"

namespace zelt {

namespace {

// A group that is not set (0 or less) matches nothing, not even an order whose own display group
// is 0.
bool IsGroup(int DisplayGroup, int Group) { return Group > 0 && DisplayGroup == Group; }

}  // namespace

TfrmODAuto::TfrmODAuto(rtl::TComponent* AOwner) : TfrmODBase(AOwner) {
    SetName("frmODAuto");
    SetCaption("Auto-Accept Order");
    Label1 = ui::Place<ui::TLabel>(this, this, "Label1", 8, 8, 500, 32);
    Label1->SetCaption(
        "This form is never made visible.  It exists to allow auto-accept orders to be treated as any other order "
        "dialog.");
}

void TfrmODAuto::InitDialog() { TfrmODBase::InitDialog(); }

void TfrmODAuto::SetupDialog(int OrderAction, const std::string& ID) {
    TfrmODBase::SetupDialog(OrderAction, ID);
    // The base may already have given up; the prescriber is then not asked.
    if (FAbortOrder) return;
    if (!PrescriberMaySign()) {
        FAbortOrder = true;
        return;
    }
    FAutoAccept = true;
    StatusText("Loading Dialog Definition");
    SetFillerID(FillerIDForDialog(FDialogIEN));
    TDialogNames names;
    IdentifyDialog(names, FDialogIEN);
    // A blank base name leaves the dialog of the responses as it was.
    if (!names.BaseName.empty()) FResponses->SetDialog(names.BaseName);
    FResponses->SetDialogDisplayName(names.Display);
    StatusText("");
}

bool TfrmODAuto::PrescriberMaySign() {
    const bool inpatient =
        IsGroup(FDisplayGroup, InptDisp) || (IsGroup(FDisplayGroup, MedsDisp) && OrderForInpatient());
    const auto passes = [](const std::function<std::string()>& Check) {
        return PassesPrescriberCheck(Check, TDEAPlace::AutoAccept);
    };
    if (IsGroup(FDisplayGroup, IVDisp)) {
        // an inpatient's infusion is not checked here
        if (Patient && Patient->Inpatient()) return true;
        for (const char* prompt : {"ORDERABLE", "ADDITIVE"}) {
            const char kind = prompt[0] == 'O' ? 'S' : 'A';
            // Starts from 0 to get the first instance and ends when no further one is returned.
            // Two additives mean two checks of kind 'A', and the first failure refuses the whole
            // order.
            for (int i = FResponses->NextInstance(prompt, 0); i > 0; i = FResponses->NextInstance(prompt, i)) {
                const int orderable = rtl::StrToIntDef(FResponses->IValueFor(prompt, i), 0);
                if (!passes([=] { return DEACheckFailedForIVOnOutPatient(orderable, kind); })) return false;
            }
        }
        return true;
    }
    const std::string orderable = FResponses->IValueFor("ORDERABLE", 1);
    // Without an orderable item there is nothing to check, so the order passes.
    if (orderable.empty()) return true;
    const int ien = rtl::StrToIntDef(orderable, 0);
    return passes([=] { return DEACheckFailed(ien, inpatient); });
}

void TfrmODAuto::Validate(std::string& AnErrMsg) {
    TfrmODBase::Validate(AnErrMsg);
    std::string comment = FResponses->EValueFor("COMMENT", 1);
    if (comment.empty()) return;
    bool containsObjects = false;
    ExpandOrderObjects(comment, containsObjects);
    // The comment is written back only when something was expanded; otherwise the response stays
    // untouched.
    if (containsObjects) {
        FResponses->SetOrderContainsObjects(true);
        FResponses->Update("COMMENT", 1, "^WP^", comment);
    }
}

}  // namespace zelt
