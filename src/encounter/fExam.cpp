// The TfrmExams page.
#include "encounter/fExam.h"

#include "accessibility/QZ508AccessibilityRouter.h"
#include "controls/QBCtrls.h"
#include "encounter/fEncounterFrame.h"
#include "encounter/rVOK.h"
#include "platform/ui/StdCtrls.h"

namespace zelt {

namespace {
// Sets up the Exams page by giving the shared level page its item kind, captions, grid columns and
// results field, while the page's working behaviour is inherited from TfrmVOKLevelPage.
const bool Registered = (SpecifyFormIsNotADialog("TfrmExams"), true);
}

TfrmExams::TfrmExams(rtl::TComponent* AOwner) : TfrmVOKLevelPage(AOwner) {
    (void)Registered;
    SetName("frmExams");
    FTabName = CT_XamNm;
    SetKind("XAM", [] { return std::make_unique<TVOKExams>(); }, ListExamsCodes);
    lblSection->SetCaption("Exam Section");
    lbSection->SetCaption("Exam Section");
    btnOther->SetCaption("Other Exam...");
    btnOther->SetTag(VOK_XAM);
    SetGridColumns("Exams", {{"Results", 120}, {"Selected Exams", 0}});
    // The unchecked cast relies on the factory given to SetKind above, which makes TVOKExams
    // items; another item type here would be undefined behaviour.
    SetValueControl("lblExamResults", "cboExamResults", "Results", TAG_XAMRESULTS,
                    [](TVOKItem& Item) -> std::string& { return static_cast<TVOKExams&>(Item).Results(); });
}

TfrmExams::~TfrmExams() = default;

}  // namespace zelt
