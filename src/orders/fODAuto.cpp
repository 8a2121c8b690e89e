#include "orders/fODAuto.h"

#include "foundation/QBFn.h"
#include "orders/rOrders.h"
#include "orders/uODBase.h"
#include "platform/ui/StdCtrls.h"

namespace zelt {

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
    if (FAbortOrder) return;
    FAutoAccept = true;
    StatusText("Loading Dialog Definition");
    SetFillerID(FillerIDForDialog(FDialogIEN));
    TDialogNames names;
    IdentifyDialog(names, FDialogIEN);
    if (!names.BaseName.empty()) FResponses->SetDialog(names.BaseName);
    FResponses->SetDialogDisplayName(names.Display);
    StatusText("");
}

void TfrmODAuto::Validate(std::string& AnErrMsg) {
    TfrmODBase::Validate(AnErrMsg);
    std::string comment = FResponses->EValueFor("COMMENT", 1);
    if (comment.empty()) return;
    bool containsObjects = false;
    ExpandOrderObjects(comment, containsObjects);
    if (containsObjects) {
        FResponses->SetOrderContainsObjects(true);
        FResponses->Update("COMMENT", 1, "^WP^", comment);
    }
}

}  // namespace zelt
