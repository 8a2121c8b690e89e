/*
 * Builds, loads and checks the dialog that resubmits a cancelled consult, on top of the fields and
 * the sending that TfrmEditRequest provides. EditResubmitConsult loads the record, constructs the
 * form, calls InitDialog and only then shows it. The service selected in InitDialog drives the
 * rest: the diagnosis prompting, the earliest date and two of the checks in Validate.
 */
#include "consults/fEditConsult.h"

#include <unordered_set>

#include "consults/rConsults.h"
#include "controls/QBCtrls.h"
#include "controls/QBCtrlsCaption.h"
#include "controls/QBDtTm.h"
#include "encounter/uBillingAware.h"
#include "foundation/QBFn.h"
#include "orders/UBAGlobals.h"
#include "platform/ui/StdCtrls.h"

namespace zelt {

TfrmEditCslt::TfrmEditCslt(rtl::TComponent* AOwner, TEditResubmitRec Old) : TfrmEditRequest(AOwner, std::move(Old)) {
    SetName("frmEditCslt");
    SetCaption("Edit/Resubmit a Cancelled Consult");
    const int top = FCombatHeight;
    lblService = LabelAt(this, "lblService", "Consult to Service/Specialty", 8, top + 6, 260);
    cboService = ui::Place<TQBComboBox>(this, this, "cboService", 8, top + 22, 300, 21);
    cboService->SetStyle(qbcsDropDown);
    cboService->SetPieces("2");
    cboService->SetSorted(true);
    cboService->SetCaption("Consult to Service/Specialty");
    // The service is shown but can't be changed here. Its row is still needed, because Validate
    // reads pieces 5 and 6 of it.
    cboService->SetEnabled(false);
    PlaceFields(top + 52, "New Comments:");
}

void TfrmEditCslt::InitDialog() {
    // While this is true ControlChange returns at once, so half-loaded fields are not compared
    // with the old request. The explicit call after it is lowered does the first comparison.
    FChanging = true;
    FDefaults.Assign(&ODForConsults());
    StatusText("Initializing Long List");
    cboService->Items()->Clear();
    FSvcList.Assign(&LoadServiceList(1));
    std::unordered_set<std::string> listed;
    // A service number listed twice is added once, and its first line wins.
    for (int i = 0; i < FSvcList.Count(); ++i)
        if (listed.insert(Piece(FSvcList[i], '^', 1)).second) cboService->Items()->Add(FSvcList[i]);
    cboService->SelectByIEN(FOldRec.ToService);
    // Needs the service selected above, and must precede LoadRequestFields, which is told whether
    // to load the earliest date.
    SetUpEarliestDate();
    LoadRequestFields(!FProstheticsSvc);
    FChanging = false;
    ControlChange();
    StatusText("");
}

void TfrmEditCslt::SetUpEarliestDate() {
    FProstheticsSvc = cboService->ItemIEN() > 0 && IsProstheticsService(cboService->ItemIEN()) == "1";
    lblEarliest->SetEnabled(!FProstheticsSvc);
    calEarliest->SetEnabled(!FProstheticsSvc);
    if (FProstheticsSvc) {
        calEarliest->SetText("");
        FEarliestDate = 0;
    }
}

std::string TfrmEditCslt::SelectedServiceLine() const {
    const int index = cboService->ItemIndex();
    return index < 0 ? std::string() : (*cboService->Items())[index];
}

void TfrmEditCslt::TakeService(TEditedRequest& Now) const {
    if (cboService->ItemIEN() <= 0) return;
    Now.ToService = static_cast<int>(cboService->ItemIEN());
    Now.ToServiceName = cboService->Text();
}

std::string TfrmEditCslt::DiagnosisPointer() const {
    // Service 123 gives "123;99CON".
    return cboService->ItemIEN() > 0 ? std::to_string(cboService->ItemIEN()) + ";99CON" : std::string();
}

void TfrmEditCslt::cmdLexSearchClick() {
    // Cleared first, so a lookup that ends without a pick leaves no update from an earlier one.
    if (BILLING_AWARE) FBADxUpdated = false;
    TfrmEditRequest::cmdLexSearchClick();
    if (BILLING_AWARE && FLexiconPicked) FBADxUpdated = true;
}

void TfrmEditCslt::BeforeResubmit() {
    if (!BILLING_AWARE || !FBADxUpdated) return;
    Dx1 = FProvDx.Text + "^" + FProvDx.Code;
    SimpleAddTempDxList(BAOrderID);
}

void TfrmEditCslt::Validate(std::string& ErrMsg) {
    if (cboService->ItemIEN() == 0) AddLine(ErrMsg, "A service must be specified.");
    ValidateUrgency(ErrMsg);
    ValidatePlace(ErrMsg);
    ValidateReason(ErrMsg, "A reason for this consult must be entered.");
    const std::string line = SelectedServiceLine();
    if (!line.empty()) {
        // At most one of these two messages appears: a "1" in piece 5 hides the check of piece 6.
        if (Piece(line, '^', 5) == "1")
            AddLine(ErrMsg, "Consults cannot be ordered from this service");
        else if (Piece(line, '^', 6).empty())
            AddLine(ErrMsg, "This service has not been defined in your Orderable Items file.\r\nContact IRM for assistance.");
    }
    ValidateDiagnosis(ErrMsg);
    // Skipped for prosthetics, whose date is held at 0 and would fail as earlier than today.
    if (!FProstheticsSvc) ValidateEarliest(ErrMsg);
}

bool EditResubmitConsult(int FontSize, int ConsultIEN) {
    if (ConsultIEN == 0) return false;
    TEditResubmitRec old = LoadConsultForEdit(ConsultIEN);
    StatusText("Loading Consult for Edit");
    auto form = rtl::CreateUnique<TfrmEditCslt>(nullptr, std::move(old));
    ResizeFormToFont(form.get());
    form->memReason->Font()->SetSize(FontSize);
    form->memComment->Font()->SetSize(FontSize);
    form->InitDialog();
    form->ShowModal();
    return form->Changed();
}

}  // namespace zelt
