// The patient postings viewer.
#include "frame/fPtCWAD.h"

#include "chart/uNotifyApps.h"
#include "controls/QBCtrls.h"
#include "cover/rCover.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "platform/ui/ListView.h"
#include "platform/ui/StdCtrls.h"
#include "reports/fRptBox.h"

namespace zelt {

namespace {
constexpr const char* NotesCaption = "Crisis Notes, Warning Notes, Directives";
// Compared with the whole text of an item, so a line that carries an identifier before the first
// caret, or more text after the last, does not match and stays in the list.
constexpr const char* AllergySection = "^Allergies^";
}  // namespace

TfrmPtCWAD::TfrmPtCWAD(rtl::TComponent* AOwner)
    : TfrmAutoSz(AOwner), AllergyLines(std::make_unique<rtl::TStringList>()) {
    SetName("frmPtCWAD");
    SetCaption("Patient Postings");
    SetBorderIcons(ui::biSystemMenu);
    SetPosition(ui::poScreenCenter);
    // Lets the form's own key handler see keys while a list or the button has the focus; FormKeyUp
    // depends on it for Escape.
    SetKeyPreview(true);
    SetClientSize(460, 330);
    lstAllergies = ui::Place<ui::TListView>(this, this, "lstAllergies", 6, 6, 448, 140);
    lstAllergies->SetViewStyle(ui::vsReport);
    lstAllergies->SetRowSelect(true);
    lstAllergies->SetReadOnly(true);
    lstAllergies->SetCaption("Allergies");
    const std::pair<const char*, int> columns[] = {{"Allergies", 180}, {"Severity", 100}, {"Signs / Symptoms", 160}};
    for (const auto& [caption, width] : columns) {
        ui::TListColumn* column = lstAllergies->Columns()->Add();
        column->SetCaption(caption);
        column->SetWidth(width);
    }
    lblNotes = ui::Place<TQBOffsetLabel>(this, this, "lblNotes", 6, 152, 448, 19);
    lblNotes->SetCaption(NotesCaption);
    lstNotes = ui::Place<TQBListBox>(this, this, "lstNotes", 6, 172, 448, 118);
    lstNotes->SetCaption(NotesCaption);
    lstNotes->SetPieces("2,3");
    lstNotes->SetTabPositions("20");
    btnClose = ui::Place<ui::TButton>(this, this, "btnClose", 379, 298, 75, 25);
    btnClose->SetCaption("Close");
    btnClose->SetCancel(true);
    btnClose->SetModalResult(ui::mrCancel);
    lstAllergies->OnClick = [this](rtl::TObject* Sender) { lstAllergiesClick(Sender); };
    lstAllergies->OnKeyDown = [this](rtl::TObject* Sender, ui::Word& Key, ui::TShiftState) {
        if (Key == ui::VK_RETURN) lstAllergiesClick(Sender);
    };
    lstNotes->OnClick = [this](rtl::TObject* Sender) { lstNotesClick(Sender); };
    OnKeyUp = [this](rtl::TObject* Sender, ui::Word& Key, ui::TShiftState Shift) { FormKeyUp(Sender, Key, Shift); };
    OnCreate = [this](rtl::TObject* Sender) { FormCreate(Sender); };
}

TfrmPtCWAD::~TfrmPtCWAD() = default;

// Fills both lists once, when the form is created. Row i of lstAllergies must stay line i of
// AllergyLines, because lstAllergiesClick finds the line by the row's index: sorting or filtering
// one without the other would open the wrong allergy.
void TfrmPtCWAD::FormCreate(rtl::TObject*) {
    StatusText("Searching for allergies...");
    ListAllergies(AllergyLines.get());
    lstAllergies->Items()->Clear();
    for (int i = 0; i < AllergyLines->Count(); ++i) {
        const std::string line = (*AllergyLines)[i];
        ui::TListItem* item = lstAllergies->Items()->Add();
        item->SetCaption(Piece(line, '^', 2));
        item->SubItems()->Add(Piece(line, '^', 3));
        item->SubItems()->Add(Piece(line, '^', 4));
    }
    StatusText("Searching for postings...");
    ListPostings(lstNotes->Items());
    // Runs from the end because a deletion moves the later items down: after item 2 goes, the old
    // item 3 is the new 2 and has already been checked.
    for (int i = lstNotes->Items()->Count() - 1; i >= 0; --i)
        if (lstNotes->Items()->Strings(i) == AllergySection) lstNotes->Items()->Delete(i);
    StatusText("");
}

void TfrmPtCWAD::lstAllergiesClick(rtl::TObject*) {
    ui::TListItem* item = lstAllergies->Selected();
    if (!item) return;
    const std::string line = (*AllergyLines)[item->Index()];
    // A line whose first piece is empty or not a number gives 0, so "^No allergies" shows as a row
    // but opens nothing.
    const int64_t ien = rtl::StrToInt64Def(Piece(line, '^', 1), 0);
    if (ien <= 0) return;
    rtl::TStringList detail;
    detail.Assign(&DetailAllergy(ien));
    // The title joins pieces 2 to 4: "12^PENICILLIN^Severe^Rash" gives "PENICILLIN Severe Rash".
    ReportBox(&detail, Piece(line, '^', 2) + " " + Piece(line, '^', 3) + " " + Piece(line, '^', 4), true);
}

void TfrmPtCWAD::lstNotesClick(rtl::TObject*) {
    if (lstNotes->ItemIndex() < 0) return;
    const std::string id = lstNotes->ItemID();
    if (id.empty()) return;
    // Sent before the detail is fetched and shown; an ID of 45 goes out as "DNX^45".
    NotifyOtherApps("RPT", "DNX^" + id);
    rtl::TStringList detail;
    detail.Assign(&DetailPosting(id));
    ReportBox(&detail, lstNotes->DisplayText(lstNotes->ItemIndex()), true);
}

void TfrmPtCWAD::FormKeyUp(rtl::TObject*, ui::Word& Key, ui::TShiftState) {
    if (Key == ui::VK_ESCAPE) Close();
}

void ShowCWAD() {
    // With no owner passed, this pointer alone frees the form, and AllergyLines with it, once
    // ShowModal has returned.
    auto form = rtl::CreateUnique<TfrmPtCWAD>(nullptr);
    ResizeAnchoredFormToFont(form.get());
    form->ShowModal();
}

}  // namespace zelt
