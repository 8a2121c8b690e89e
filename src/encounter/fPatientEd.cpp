// The TfrmPatientEd page.
#include "encounter/fPatientEd.h"

#include "accessibility/QZ508AccessibilityRouter.h"
#include "controls/QBCtrls.h"
#include "encounter/fEncounterFrame.h"
#include "encounter/rVOK.h"
#include "platform/ui/StdCtrls.h"

namespace zelt {

namespace {
// Evaluated during static initialization for the sake of the call; the value itself carries
// nothing.
const bool Registered = (SpecifyFormIsNotADialog("TfrmPatientEd"), true);
}

TfrmPatientEd::TfrmPatientEd(rtl::TComponent* AOwner) : TfrmVOKLevelPage(AOwner) {
    (void)Registered;
    SetName("frmPatientEd");
    FTabName = CT_PedNm;
    // SetKind's factory and the accessor below belong together: the accessor casts to TVOKPat
    // unchecked, which holds because this page's items are made here.
    SetKind("PED", [] { return std::make_unique<TVOKPat>(); }, ListPatientCodes);
    lblSection->SetCaption("Patient Education Section");
    lbSection->SetCaption("Patient Education Section");
    btnOther->SetCaption("Other Education Topic...");
    btnOther->SetTag(VOK_PED);
    SetGridColumns("Selected Patient Educations", {{"Level of Understanding", 120}, {"Selected Patient Educations", 0}});
    // Level is handed out by reference, so one accessor serves for reading and for writing the
    // chosen understanding.
    SetValueControl("lblUnderstand", "cboPatUnderstanding", "Level Of Understanding", TAG_PEDLEVEL,
                    [](TVOKItem& Item) -> std::string& { return static_cast<TVOKPat&>(Item).Level(); });
}

TfrmPatientEd::~TfrmPatientEd() = default;

}  // namespace zelt
