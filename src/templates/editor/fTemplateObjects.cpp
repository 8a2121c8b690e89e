#include "templates/editor/fTemplateObjects.h"

#include "foundation/QBFn.h"
#include "platform/ui/RichEdit.h"
#include "templates/dShared.h"
#include "templates/editor/fTemplateFields.h"
#include "templates/uTemplates.h"

namespace zelt {

TfrmTemplateObjects::TfrmTemplateObjects(rtl::TComponent* AOwner) : TfrmBase508Form(AOwner) {
    SetName("frmTemplateObjects");
    SetCaption("Insert Patient Data (Object)");
    SetBorderStyle(ui::bsSizeToolWin);
    SetFormStyle(ui::fsStayOnTop);
    SetPosition(ui::poOwnerFormCenter);
    SetClientSize(231, 246);
    OnClose = [](rtl::TObject*, ui::TCloseAction& Action) { Action = ui::caHide; };

    auto* pnlBottom = ui::Place<ui::TPanel>(this, this, "pnlBottom", 0, 216, 231, 30);
    pnlBottom->SetAlign(ui::alBottom);
    pnlBottom->SetBevelOuter(ui::bvNone);
    btnRefresh = ui::Place<ui::TButton>(this, pnlBottom, "btnRefresh", 0, 3, 60, 25);
    btnRefresh->SetCaption("&Refresh");
    btnInsert = ui::Place<ui::TButton>(this, pnlBottom, "btnInsert", 65, 3, 80, 25);
    btnInsert->SetCaption("&Insert Object");
    btnInsert->SetDefault(true);
    btnDone = ui::Place<ui::TButton>(this, pnlBottom, "btnDone", 150, 3, 60, 25);
    btnDone->SetCaption("&Done");
    btnDone->SetCancel(true);

    cboObjects = ui::Place<TQBComboBox>(this, this, "cboObjects", 0, 0, 231, 216);
    cboObjects->SetAlign(ui::alClient);
    cboObjects->SetStyle(qbcsSimple);
    cboObjects->SetPieces("1");
    cboObjects->SetCaption("Patient Data");

    cboObjects->OnDblClick = [this](rtl::TObject* Sender) { btnInsertClick(Sender); };
    btnInsert->OnClick = [this](rtl::TObject* Sender) { btnInsertClick(Sender); };
    btnRefresh->OnClick = [this](rtl::TObject* Sender) { btnRefreshClick(Sender); };
    btnDone->OnClick = [this](rtl::TObject* Sender) { btnDoneClick(Sender); };
    OnShow = [this](rtl::TObject* Sender) { FormShow(Sender); };
}

void TfrmTemplateObjects::FormShow(rtl::TObject*) {
    ResizeAnchoredFormToFont(this);
    // right-aligned from the form's edge, 5 pixels apart
    int right = btnDone->Parent()->ClientWidth() - 5;
    for (ui::TButton* button : {btnDone, btnInsert, btnRefresh}) {
        button->SetLeft(right - button->Width());
        right = button->Left() - 5;
    }
    cboObjects->SelectAll();
    if (cboObjects->CanFocus()) cboObjects->SetFocus();
}

void TfrmTemplateObjects::btnInsertClick(rtl::TObject*) {
    if (!Fre || Fre->ReadOnly() || cboObjects->ItemIndex() < 0) return;
    const bool rich = dynamic_cast<ui::TCustomRichEdit*>(Fre) != nullptr;
    const int linesBefore = rich ? RichEditLineCount(Fre) : 0;
    Fre->SetSelText("|" + Piece(cboObjects->Items()->Strings(cboObjects->ItemIndex()), '^', 3) + "|");
    if (rich && FAutoLongLines && RichEditLineCount(Fre) != linesBefore) FAutoLongLines(this);
}

void TfrmTemplateObjects::btnRefreshClick(rtl::TObject*) {
    cboObjects->Clear();
    TdmodShared& shared = EnsureShared();
    shared.SetRefreshObject(true);
    shared.LoadDNXObjects();
    UpdatePersonalObjects();
    const rtl::TStringList* personal = PersonalObjects();
    const rtl::TStringList* objects = shared.DNXObjects();
    for (int i = 0; i < objects->Count(); ++i) {
        const std::string& line = (*objects)[i];
        if (!personal || personal->Count() == 0 || personal->IndexOf(Piece(line, '^', 2)) >= 0)
            cboObjects->Items()->Add(line);
    }
}

void TfrmTemplateObjects::btnDoneClick(rtl::TObject*) { Close(); }

void TfrmTemplateObjects::Setre(ui::TCustomEdit* Value) {
    if (Fre && Fre != Value) Fre->RemoveFreeNotification(this);
    Fre = Value;
    if (Fre) Fre->FreeNotification(this);
    UpdateStatus();
}

void TfrmTemplateObjects::UpdateStatus() { btnInsert->SetEnabled(Fre && !Fre->ReadOnly()); }

void TfrmTemplateObjects::Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) {
    TfrmBase508Form::Notification(AComponent, Operation);
    if (Operation == rtl::opRemove && AComponent == Fre) {
        Fre = nullptr;
        if (btnInsert) UpdateStatus();
    }
}

}  // namespace zelt
