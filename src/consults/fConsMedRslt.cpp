// The medicine result dialog.
#include "consults/fConsMedRslt.h"

#include "chart/uNotifyApps.h"
#include "consults/rConsults.h"
#include "controls/QBCtrls.h"
#include "controls/QBDtTm.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Graphics.h"
#include "reports/fRptBox.h"
#include "session/rCore.h"
#include "session/uCore.h"

namespace zelt {

using ui::Place;

namespace {

// The flag in front of a result the medicine package marks; drawn when the build carries no
// picture of it.
void DrawFlag(ui::TBitmap& flag) {
    try {
        flag.LoadFromResourceName("BMP_IMAGEFLAG_1");
        return;
    } catch (const rtl::Exception&) {
    }
    flag.SetSize(16, 16);
    ui::TCanvas* c = flag.Canvas();
    c->Brush()->SetColor(ui::clWindow);
    c->FillRect(ui::Rect(0, 0, 16, 16));
    c->Brush()->SetColor(ui::clBlack);
    c->FillRect(ui::Rect(3, 1, 5, 15));
    c->Brush()->SetColor(ui::clRed);
    c->FillRect(ui::Rect(5, 2, 14, 8));
}

}  // namespace

std::string MedResultNotifyText(const std::string& ResultID) {
    const std::string root = Piece(ResultID, ';', 2);
    const std::string file = Piece(Piece(root, '(', 2), ',', 1);
    return "MED^" + file + ";" + Piece(ResultID, ';', 1);
}

TfrmConsMedRslt::TfrmConsMedRslt(rtl::TComponent* AOwner)
    : TfrmAutoSz(AOwner), FImages(std::make_unique<ui::TImageList>(nullptr)) {
    SetName("frmConsMedRslt");
    SetBorderStyle(ui::bsDialog);
    SetPosition(ui::poScreenCenter);
    SetClientSize(520, 330);

    lblDateofAction = Place<ui::TLabel>(this, this, "lblDateofAction", 8, 8, 160, 16);
    lblDateofAction->SetCaption("Date/time of this action");
    calDateofAction = Place<TQBDateBox>(this, this, "calDateofAction", 8, 26, 160, 21);
    calDateofAction->SetCaption("Date/time of this action");
    calDateofAction->SetText("Now");
    lblDateofAction->SetFocusControl(calDateofAction);
    lblActionBy = Place<ui::TLabel>(this, this, "lblActionBy", 180, 8, 200, 16);
    lblActionBy->SetCaption("Action by");
    cboPerson = Place<TQBComboBox>(this, this, "cboPerson", 180, 26, 200, 21);
    cboPerson->SetStyle(qbcsDropDown);
    cboPerson->SetLongList(true);
    cboPerson->SetPieces("2,3");
    cboPerson->SetCaption("Action by");
    lblActionBy->SetFocusControl(cboPerson);
    cboPerson->OnNeedData = [this](rtl::TObject*, const std::string& StartFrom, int Direction, int) {
        cboPerson->ForDataUse(SubSetOfPersons(StartFrom, Direction));
    };
    cmdDetails = Place<ui::TButton>(this, this, "cmdDetails", 412, 24, 100, 25);
    cmdDetails->SetCaption("Show Details");
    cmdDetails->OnClick = [this](rtl::TObject*) { cmdDetailsClick(); };

    lblResults = Place<ui::TLabel>(this, this, "lblResults", 8, 58, 300, 16);
    lblResults->SetCaption("Select medicine result:");
    lstMedResults = Place<ui::TListView>(this, this, "lstMedResults", 8, 76, 504, 210);
    lstMedResults->SetViewStyle(ui::vsReport);
    lstMedResults->SetReadOnly(true);
    lstMedResults->SetRowSelect(true);
    lstMedResults->SetHideSelection(false);
    for (const auto& [caption, width] : {std::pair<const char*, int>{"Type of Result", 170},
                                         {"Date of Result", 130},
                                         {"Summary", 200}}) {
        ui::TListColumn* column = lstMedResults->Columns()->Add();
        column->SetCaption(caption);
        column->SetWidth(width);
    }
    FImages->SetSize(16, 16);
    ui::TBitmap flag;
    DrawFlag(flag);
    FImages->Add(&flag);
    lstMedResults->SetSmallImages(FImages.get());

    ckAlert = Place<ui::TCheckBox>(this, this, "ckAlert", 8, 298, 160, 18);
    ckAlert->SetCaption("Send alert");
    ckAlert->OnClick = [this](rtl::TObject*) { ckAlertClick(); };
    cmdOK = Place<ui::TButton>(this, this, "cmdOK", 356, 296, 75, 25);
    cmdOK->SetCaption("OK");
    cmdOK->SetDefault(true);
    cmdOK->OnClick = [this](rtl::TObject*) { cmdOKClick(); };
    cmdCancel = Place<ui::TButton>(this, this, "cmdCancel", 437, 296, 75, 25);
    cmdCancel->SetCaption("Cancel");
    cmdCancel->SetCancel(true);
    cmdCancel->OnClick = [this](rtl::TObject*) { cmdCancelClick(); };
}

TfrmConsMedRslt::~TfrmConsMedRslt() {
    // an open details window goes with the dialog
    if (FShowDetails) {
        TfrmReportBox* box = FShowDetails;
        box->OnDestroy = FOldShowDetailsOnDestroy;
        FShowDetails = nullptr;
        delete box;
    }
}

void TfrmConsMedRslt::LoadResults(const rtl::TStrings& Lines) {
    lstMedResults->Items()->Clear();
    FIDs.Clear();
    for (int i = 0; i < Lines.Count(); ++i) {
        const std::string& line = Lines[i];
        ui::TListItem* item = lstMedResults->Items()->Add();
        item->SetCaption(Piece(line, '^', 2));
        item->SubItems()->Add(Piece(line, '^', 3));
        item->SubItems()->Add(Piece(line, '^', 4));
        item->SetImageIndex(rtl::StrToIntDef(Piece(line, '^', 5), 0) > 0 ? 0 : -1);
        FIDs.Add(Piece(line, '^', 1));
    }
}

void TfrmConsMedRslt::cmdDetailsClick() {
    const int index = lstMedResults->ItemIndex();
    if (index < 0 || index >= FIDs.Count()) return;
    const std::string id = FIDs[index];
    NotifyOtherApps("RPT", MedResultNotifyText(id));
    if (FShowDetails) return;
    rtl::TStringList text;
    text.Assign(&GetDetailedMedicineResults(id));
    FShowDetails = ModelessReportBox(&text, "Detailed Results Display", true);
    FOldShowDetailsOnDestroy = FShowDetails->OnDestroy;
    FShowDetails->OnDestroy = [this](rtl::TObject* Sender) { ShowDetailsDestroy(Sender); };
    cmdDetails->SetEnabled(false);
    lstMedResults->SetEnabled(false);
}

void TfrmConsMedRslt::ShowDetailsDestroy(rtl::TObject* Sender) {
    if (FOldShowDetailsOnDestroy) FOldShowDetailsOnDestroy(Sender);
    FShowDetails = nullptr;
    FOldShowDetailsOnDestroy = nullptr;
    cmdDetails->SetEnabled(true);
    lstMedResults->SetEnabled(true);
}

void TfrmConsMedRslt::ckAlertClick() {
    FMedResult.AlertsTo = TRecipientList();
    if (ckAlert->Checked()) SelectRecipients(Font()->Size(), 0, FMedResult.AlertsTo);
}

void TfrmConsMedRslt::cmdOKClick() {
    const int index = lstMedResults->ItemIndex();
    if (index < 0 || index >= FIDs.Count()) {
        InfoBox("Select medicine result or press Cancel.", "No Result Selected", ui::MB_OK | ui::MB_ICONWARNING);
        FChanged = false;
        return;
    }
    FChanged = true;
    FMedResult.ResultPtr = FIDs[index];
    FMedResult.DateTimeofAction = calDateofAction->WQDateTime();
    FMedResult.ResponsiblePerson = cboPerson->ItemIEN();
    Close();
}

void TfrmConsMedRslt::cmdCancelClick() {
    FMedResult = TMedResultRec();
    FChanged = false;
    Close();
}

bool SelectMedicineResult(int ConsultIEN, const std::string& FormTitle, TMedResultRec& MedResult) {
    auto form = rtl::CreateUnique<TfrmConsMedRslt>(nullptr);
    form->SetCaption(FormTitle);
    form->FMedResult = TMedResultRec();
    form->cboPerson->InitLongList(User ? User->Name() : std::string());
    if (User) form->cboPerson->SelectByIEN(User->RUR());
    ResizeFormToFont(form.get());
    rtl::TStringList lines;
    if (MedResult.Action == "ATTACH") {
        lines.Assign(&GetAssignableMedResults(ConsultIEN));
    } else if (MedResult.Action == "REMOVE") {
        lines.Assign(&GetRemovableMedResults(ConsultIEN));
        form->ckAlert->SetVisible(false);
    }
    form->LoadResults(lines);
    if (lines.Count() == 0) {
        MedResult = TMedResultRec();
        return true;
    }
    form->ShowModal();
    MedResult = form->FMedResult;
    return form->FChanged;
}

}  // namespace zelt
