// The TfrmHealthFactors page.
#include "encounter/fHealthFactor.h"

#include "accessibility/QZ508AccessibilityRouter.h"
#include "controls/QBCtrls.h"
#include "encounter/fEncounterFrame.h"
#include "encounter/rVOK.h"
#include "controls/QBCtrlsCaption.h"
#include "platform/ui/StdCtrls.h"

namespace zelt {

namespace {
// The comma expression makes the call while static objects are initialized and then yields true.
// The constructor's cast to void uses the constant, which keeps the compiler from warning about
// it.
const bool Registered = (SpecifyFormIsNotADialog("TfrmHealthFactors"), true);
}

TfrmHealthFactors::TfrmHealthFactors(rtl::TComponent* AOwner) : TfrmVOKLevelPage(AOwner) {
    (void)Registered;
    SetName("frmHealthFactors");
    FTabName = CT_HlthNm;
    // The factory makes TVOKHealth items, and the value accessor below casts each item to that
    // type without a check. Change one and the other must follow.
    SetKind("HF", [] { return std::make_unique<TVOKHealth>(); }, ListHealthCodes);
    lblSection->SetCaption("Health Factor Section");
    lbSection->SetCaption("Health Factor Section");
    btnOther->SetCaption("Other Health Factor...");
    btnOther->SetTag(VOK_HF);
    SetGridColumns("Selected Health Factors", {{"Level/Severity", 120}, {"Selected Health Factors", 0}});
    // The accessor returns a reference, so the base page can both read and write the level through
    // it.
    SetValueControl("lblHealthLevel", "cboHealthLevel", "Level/Severity", TAG_HFLEVEL,
                    [](TVOKItem& Item) -> std::string& { return static_cast<TVOKHealth&>(Item).Level(); });
    edtComment->SetMaxLength(245);
}

TfrmHealthFactors::~TfrmHealthFactors() = default;

}  // namespace zelt
