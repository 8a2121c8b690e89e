// The location lookup dialog.
#include "chart/fLkUpLocation.h"

#include "controls/QBCtrls.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "platform/ui/StdCtrls.h"
#include "session/rCore.h"

namespace zelt {

namespace {

// The kind of location the open dialog pages.
int LocType = LOC_ALL;

ui::TButton* NewButton(ui::TForm* Form, const char* Name, const char* Caption, int Left) {
    auto* button = rtl::Create<ui::TButton>(Form);
    button->SetName(Name);
    button->SetParent(Form);
    button->SetBounds(Left, 262, 75, 25);
    button->SetCaption(Caption);
    return button;
}

}  // namespace

TfrmLkUpLocation::TfrmLkUpLocation(rtl::TComponent* AOwner) : TfrmAutoSz(AOwner) {
    SetName("frmLkUpLocation");
    SetCaption("Select Location");
    SetPosition(ui::poScreenCenter);
    SetClientSize(330, 296);
    lblInfo = ui::Place<ui::TLabel>(this, this, "lblInfo", 8, 8, 314, 42);
    lblInfo->SetWordWrap(true);
    lblInfo->SetCaption("");
    lblLocation = ui::Place<ui::TLabel>(this, this, "lblLocation", 8, 54, 100, 16);
    lblLocation->SetCaption("Location");
    cboLocation = rtl::Create<TQBComboBox>(this);
    cboLocation->SetName("cboLocation");
    cboLocation->SetParent(this);
    cboLocation->SetStyle(qbcsSimple);
    cboLocation->SetBounds(8, 72, 314, 182);
    cboLocation->SetCaption("Location");
    cboLocation->SetPieces("2");
    // Rows are fetched in batches through OnNeedData, so the full set of locations is never loaded
    // at once.
    cboLocation->SetLongList(true);
    lblLocation->SetFocusControl(cboLocation);
    cmdOK = NewButton(this, "cmdOK", "OK", 166);
    cmdOK->SetDefault(true);
    cmdCancel = NewButton(this, "cmdCancel", "Cancel", 247);
    cmdCancel->SetCancel(true);
    cboLocation->OnNeedData = [this](rtl::TObject* Sender, const std::string& StartFrom, int Direction,
                                     int InsertAt) { cboLocationNeedData(Sender, StartFrom, Direction, InsertAt); };
    cmdOK->OnClick = [this](rtl::TObject* Sender) { cmdOKClick(Sender); };
    cmdCancel->OnClick = [this](rtl::TObject* Sender) { cmdCancelClick(Sender); };
}

void TfrmLkUpLocation::cboLocationNeedData(rtl::TObject*, const std::string& StartFrom, int Direction, int) {
    // LocType is read again for each batch, so it must not change while the dialog is open. A kind
    // other than these three supplies no rows and the list stays empty.
    switch (LocType) {
        case LOC_ALL: cboLocation->ForDataUse(SubSetOfLocations(StartFrom, Direction)); break;
        case LOC_OUTP: cboLocation->ForDataUse(SubSetOfClinics(StartFrom, Direction)); break;
        case LOC_INP: cboLocation->ForDataUse(SubSetOfInpatientLocations(StartFrom, Direction)); break;
        default: break;
    }
}

void TfrmLkUpLocation::cmdOKClick(rtl::TObject*) {
    // This flag is the only sign of acceptance: Cancel and closing the window leave it false, and
    // ShowLookupLocation then ignores whatever row is selected.
    OKPressed = true;
    Close();
}

void TfrmLkUpLocation::cmdCancelClick(rtl::TObject*) { Close(); }

namespace {

void ShowLookupLocation(int& IEN, std::string& AName, int AType, const std::string& HelpInfo) {
    // Has to be set before InitLongList below, whose rows are chosen by this kind; otherwise the
    // list would start with the kind of the previous lookup.
    LocType = AType;
    auto form = rtl::CreateUnique<TfrmLkUpLocation>(nullptr);
    ResizeAnchoredFormToFont(form.get());
    form->lblInfo->SetCaption(HelpInfo);
    form->cboLocation->InitLongList("");
    form->ShowModal();
    // Both outputs are reset first, so a cancelled lookup gives 0 and an empty name and not the
    // values the caller passed in.
    IEN = 0;
    AName.clear();
    if (form->OKPressed) {
        // The controls can still be read after ShowModal, because the form lives until this
        // function returns.
        IEN = static_cast<int>(form->cboLocation->ItemIEN());
        AName = form->cboLocation->Text();
    }
}

}  // namespace

// Callers go through LookupLocation and need not know this form; the registration must therefore
// run before the first lookup.
void RegisterLookupLocation() { SetLookupLocationForm(&ShowLookupLocation); }

}  // namespace zelt
