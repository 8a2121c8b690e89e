/*
 * Builds, loads and checks the dialog that resubmits a cancelled procedure, using the shared
 * fields and sending of TfrmEditRequest. InitDialog selects the procedure, cboProcSelect fills the
 * services from it, and the old service is then selected among them. The procedure's row matters
 * beyond display: its piece 4 finds the services, sets the diagnosis prompting and goes into the
 * edited request.
 */
#include "consults/fEditProc.h"

#include "consults/rConsults.h"
#include "consults/rConsultsServices.h"
#include "controls/QBCtrls.h"
#include "controls/QBCtrlsCaption.h"
#include "foundation/QBFn.h"
#include "orderdialogs/uConsultDialogs.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/RichEdit.h"
#include "platform/ui/StdCtrls.h"

namespace zelt {

TfrmEditProc::TfrmEditProc(rtl::TComponent* AOwner, TEditResubmitRec Old) : TfrmEditRequest(AOwner, std::move(Old)) {
    SetName("frmEditProc");
    SetCaption("Edit and resubmit a cancelled procedure");
    const int top = FCombatHeight;
    lblProc = LabelAt(this, "lblProc", "Procedure", 8, top + 6);
    cboProc = ui::Place<TQBComboBox>(this, this, "cboProc", 8, top + 22, 280, 21);
    cboProc->SetStyle(qbcsDropDown);
    cboProc->SetLongList(true);
    cboProc->SetPieces("2");
    cboProc->SetCaption("Procedure");
    // The long list asks for rows as it needs them, starting at From and moving in Direction.
    cboProc->OnNeedData = [this](rtl::TObject*, const std::string& From, int Direction, int) {
        cboProc->ForDataUse(SubSetOfProcedures(From, Direction));
    };
    cboProc->SetEnabled(false);
    lblService = LabelAt(this, "lblService", "Service to perform this procedure", 300, top + 6, 260);
    cboService = ui::Place<TQBComboBox>(this, this, "cboService", 300, top + 22, 282, 21);
    cboService->SetStyle(qbcsDropDown);
    cboService->SetPieces("2");
    cboService->SetCaption("Service to perform this procedure");
    cboService->SetEnabled(false);
    cboService->OnChange = [this](rtl::TObject*) { ControlChange(); };
    PlaceFields(top + 52, "New Comments");
}

void TfrmEditProc::InitDialog() {
    // Stops a second load from starting inside the first, which cboProcSelect would otherwise
    // cause when the procedure has no services.
    if (FChanging) return;
    FChanging = true;
    FDefaults.Assign(&ODForProcedures());
    // Without this, a reload would find the same procedure in cboProcSelect and return before
    // filling the services.
    FLastProcID.clear();
    cboProc->InitLongList(FOldRec.ConsultProcName);
    cboProc->SelectByIEN(FOldRec.OrderableItem);
    // The old procedure may be absent from the rows loaded so far. The row built here has the same
    // layout, with the pointer in piece 4: item 77 named EEG with pointer "12;X" becomes
    // "77^EEG^EEG^12;X".
    if (cboProc->ItemIndex() < 0) {
        cboProc->Items()->Insert(0, std::to_string(FOldRec.OrderableItem) + "^" + FOldRec.ConsultProcName + "^" +
                                        FOldRec.ConsultProcName + "^" + FOldRec.ConsultProc);
        cboProc->SetItemIndex(0);
    }
    // Comes before LoadRequestFields, which needs the procedure's pointer for the diagnosis
    // prompting, and before the service is selected, because it refills that list and picks its
    // first row.
    cboProcSelect();
    LoadRequestFields(true);
    cboService->SelectByIEN(FOldRec.ToService);
    FChanging = false;
    ControlChange();
    StatusText("");
}

std::string TfrmEditProc::ProcPointer() const {
    const int index = cboProc->ItemIndex();
    return index < 0 ? std::string() : Piece((*cboProc->Items())[index], '^', 4);
}

void TfrmEditProc::cboProcSelect() {
    if (cboProc->ItemID().empty() || cboProc->ItemID() == FLastProcID) return;
    FLastProcID = cboProc->ItemID();
    cboService->Items()->Clear();
    // Only the number before the semicolon is used: "12;X" looks up 12, and a pointer without a
    // number looks up 0.
    const rtl::TStrings& services = GetProcedureServices(rtl::StrToIntDef(Piece(ProcPointer(), ';', 1), 0));
    for (int i = 0; i < services.Count(); ++i) cboService->Items()->Add(services[i]);
    if (cboService->Items()->Count() == 0) {
        InfoBox("There are no services defined for this procedure.", "Information", ui::MB_OK | ui::MB_ICONINFORMATION);
        // Reloads the original request. During a load the guard in InitDialog makes this call
        // return at once, and the load in progress carries on.
        InitDialog();
        return;
    }
    cboService->SetItemIndex(0);
    OrderMessage(ConsultMessage(static_cast<int>(cboProc->ItemIEN())));
    ControlChange();
}

void TfrmEditProc::OrderMessage(const std::string& AMessage) {
    memMessage->Lines()->SetText(AMessage);
    const bool show = HasVisibleText(AMessage);
    pnlMessage->SetVisible(show);
    if (show) pnlMessage->BringToFront();
}

void TfrmEditProc::TakeService(TEditedRequest& Now) const {
    // The procedure and the service are taken separately; one that is not selected keeps its
    // default in Now.
    if (cboProc->ItemIEN() > 0) {
        Now.ConsultProc = ProcPointer();
        Now.ConsultProcName = cboProc->Text();
    }
    if (cboService->ItemIEN() > 0) {
        Now.ToService = static_cast<int>(cboService->ItemIEN());
        Now.ToServiceName = cboService->Text();
    }
}

std::string TfrmEditProc::DiagnosisPointer() const { return cboProc->ItemIEN() > 0 ? ProcPointer() : std::string(); }

void TfrmEditProc::Validate(std::string& ErrMsg) {
    if (cboProc->ItemIEN() == 0) AddLine(ErrMsg, "A procedure must be specified.");
    ValidateReason(ErrMsg, "A reason for this procedure must be entered.");
    if (cboService->ItemIEN() == 0) AddLine(ErrMsg, "A service must be selected to perform this procedure.");
    ValidateUrgency(ErrMsg);
    ValidatePlace(ErrMsg);
    ValidateDiagnosis(ErrMsg);
    // The date is checked for every procedure, so an empty one, held as 0, is refused.
    ValidateEarliest(ErrMsg);
}

bool EditResubmitProcedure(int FontSize, int ConsultIEN) {
    // A zero number ends here with nothing loaded or shown.
    if (ConsultIEN == 0) return false;
    TEditResubmitRec old = LoadConsultForEdit(ConsultIEN);
    StatusText("Loading Procedure for Edit");
    auto form = rtl::CreateUnique<TfrmEditProc>(nullptr, std::move(old));
    ResizeFormToFont(form.get());
    form->memReason->Font()->SetSize(FontSize);
    form->memComment->Font()->SetSize(FontSize);
    form->InitDialog();
    form->ShowModal();
    // The form outlives ShowModal, so its result can still be read: true only after the host
    // accepted the request.
    return form->Changed();
}

}  // namespace zelt
