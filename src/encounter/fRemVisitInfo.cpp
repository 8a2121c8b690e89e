// The other visit information dialog of a reminder dialog.
#include "encounter/fRemVisitInfo.h"

#include "controls/QBDtTm.h"
#include "encounter/mVisitRelated.h"
#include "foundation/QBFn.h"
#include "platform/ui/StdCtrls.h"
#include "session/rCore.h"

namespace zelt {

// Asks in a modal dialog for the visit-related answers and the date and time of the vital signs.
// The constructor lays the controls out from the size of the embedded frame, and ShowRemVisitInfo
// fills them, runs the dialog and copies the values back after OK. The form lives only for that
// one call.
TfrmRemVisitInfo::TfrmRemVisitInfo(rtl::TComponent* AOwner) : TfrmBase508Form(AOwner) {
    SetName("frmRemVisitInfo");
    SetCaption("Other Visit Information");
    SetPosition(ui::poScreenCenter);
    SetBorderStyle(ui::bsDialog);
    fraVisitRelated = rtl::Create<TfraVisitRelated>(this);
    fraVisitRelated->SetName("fraVisitRelated");
    fraVisitRelated->SetParent(this);
    fraVisitRelated->SetBounds(4, 4, 266, 230);
    const int frameHeight = fraVisitRelated->gbVisitRelatedTo->Height() + 1;
    // The frame grows when its group box is taller than the 230 given above; the buttons and the
    // form's height follow from it.
    fraVisitRelated->SetHeight(std::max(fraVisitRelated->Height(), frameHeight));
    const int right = fraVisitRelated->Left() + fraVisitRelated->Width() + 8;
    lblVital = ui::Place<ui::TLabel>(this, this, "lblVital", right, 12, 170, 16);
    lblVital->SetCaption("Vital Entry Date && Time:");
    dteVitals = ui::Place<TQBDateBox>(this, this, "dteVitals", right, 30, 170, 22);
    dteVitals->SetRequireTime(true);
    dteVitals->SetCaption("Vital Entry Date and Time");
    lblVital->SetFocusControl(dteVitals);
    btnNow = ui::Place<ui::TButton>(this, this, "btnNow", right, 58, 60, 25);
    btnNow->SetCaption("NOW");
    // the two buttons just below the frame
    const int buttonsTop = fraVisitRelated->Top() + fraVisitRelated->Height() + 6;
    // 156 is two buttons of 75 and a gap of 6, so Cancel ends flush with the right edge of the
    // date box.
    btnOK = ui::Place<ui::TButton>(this, this, "btnOK", right + 170 - 156, buttonsTop, 75, 25);
    btnOK->SetCaption("&OK");
    btnOK->SetDefault(true);
    btnOK->SetModalResult(ui::mrOk);
    btnCancel = ui::Place<ui::TButton>(this, this, "btnCancel", right + 170 - 75, buttonsTop, 75, 25);
    btnCancel->SetCaption("&Cancel");
    btnCancel->SetCancel(true);
    btnCancel->SetModalResult(ui::mrCancel);
    SetClientSize(right + 170 + 8, buttonsTop + 25 + 8);
    btnNow->OnClick = [this](rtl::TObject*) { dteVitals->SetText("NOW"); };
    // Comes last, so that all the controls are in place when the form is fitted to the font.
    ResizeAnchoredFormToFont(this);
}

bool ShowRemVisitInfo(const TSCConditions& SCCond, TVisitRelatedAnswers& Answers, double& VitalsDate) {
    auto form = rtl::CreateUnique<TfrmRemVisitInfo>(nullptr);
    // The allowed questions are set before the answers are filled in.
    form->fraVisitRelated->InitAllow(SCCond);
    form->fraVisitRelated->InitRelated(Answers[0], Answers[1], Answers[2], Answers[3], Answers[4], Answers[5],
                                       Answers[6], Answers[7], Answers[8]);
    form->dteVitals->SetWQDateTime(VitalsDate > 0 ? VitalsDate : WQNow());
    // Any other way of closing leaves Answers and VitalsDate as the caller passed them.
    if (form->ShowModal() != ui::mrOk) return false;
    form->fraVisitRelated->GetRelated(Answers[0], Answers[1], Answers[2], Answers[3], Answers[4], Answers[5],
                                      Answers[6], Answers[7], Answers[8]);
    VitalsDate = form->dteVitals->WQDateTime();
    return true;
}

}  // namespace zelt
