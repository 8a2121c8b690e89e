// The similar-patients dialog.
#include "frame/fDupPts.h"

#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ListView.h"
#include "platform/ui/StdCtrls.h"

namespace zelt {

using ui::Place;

// Offers the patients listed in PtStrs and hands the chosen one's ID back in DupDFN. Both are
// globals, so the caller fills PtStrs before it makes the form: the constructor ends with
// FormCreate, which copies the lines into rows. A double click and OK both end in btnOKClick.
std::string DupDFN;
rtl::TStringList PtStrs;

TfrmDupPts::TfrmDupPts(rtl::TComponent* AOwner) : TfrmBase508Form(AOwner) {
    SetName("frmDupPts");
    SetCaption("Similar Patients");
    SetPosition(ui::poScreenCenter);
    SetClientSize(470, 250);
    lblSelDupPts = Place<ui::TLabel>(this, this, "lblSelDupPts", 8, 8, 300, 16);
    lblSelDupPts->SetCaption("Please select the correct patient:");
    lboSelPt = Place<ui::TListView>(this, this, "lboSelPt", 8, 28, 454, 180);
    lboSelPt->SetViewStyle(ui::vsReport);
    lboSelPt->SetRowSelect(true);
    lboSelPt->SetReadOnly(true);
    lboSelPt->SetHint("Please select the correct patient");
    const std::pair<const char*, int> columns[] = {{"Name", 180}, {"DOB", 100}, {"SSN", 160}};
    for (const auto& [caption, width] : columns) {
        ui::TListColumn* column = lboSelPt->Columns()->Add();
        column->SetCaption(caption);
        column->SetWidth(width);
    }
    lboSelPt->OnDblClick = [this](rtl::TObject*) { btnOKClick(); };
    btnOK = Place<ui::TButton>(this, this, "btnOK", 306, 216, 75, 25);
    btnOK->SetCaption("&OK");
    btnOK->SetDefault(true);
    btnOK->OnClick = [this](rtl::TObject*) { btnOKClick(); };
    btnCancel = Place<ui::TButton>(this, this, "btnCancel", 387, 216, 75, 25);
    btnCancel->SetCaption("&Cancel");
    btnCancel->SetCancel(true);
    btnCancel->SetModalResult(ui::mrCancel);
    FormCreate();
}

void TfrmDupPts::FormCreate() {
    // Set before the user can act, so leaving without a choice answers "Cancel".
    DupDFN = "Cancel";
    // pieces 2, 3 and 4 are shown; piece 1 is the line's ID
    for (int i = 0; i < PtStrs.Count(); ++i) {
        ui::TListItem* item = lboSelPt->Items()->Add();
        // A line "12^A^B^C" shows A, B and C in the three columns, and choosing it answers 12.
        item->SetCaption(Piece(PtStrs[i], '^', 2));
        item->SubItems()->Add(Piece(PtStrs[i], '^', 3));
        item->SubItems()->Add(Piece(PtStrs[i], '^', 4));
    }
    ResizeFormToFont(this);
}

void TfrmDupPts::btnOKClick() {
    const int index = lboSelPt->ItemIndex();
    // Rows were added one per line in the same order, so a row's index is its line's index.
    // Sorting the view or changing PtStrs while it is open would break that.
    if (index < 0 || index >= PtStrs.Count()) {
        InfoBox("A patient has not been selected.", "No Patient Selected", ui::MB_OK);
        return;
    }
    DupDFN = Piece(PtStrs[index], '^', 1);
    SetModalResult(ui::mrOk);
}

}  // namespace zelt
