// The encounter edit entry.
#include "encounter/fVOKEdit.h"

#include <memory>
#include <string>

#include "chart/fPage.h"
#include "encounter/fEncnt.h"
#include "encounter/uVOK.h"
#include "foundation/QBFn.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/StdCtrls.h"
#include "session/rCore.h"
#include "session/uCore.h"

namespace zelt {

namespace {

// Chooses which encounter an edit applies to, a note's or the current one, and opens the encounter
// dialog on it. EditVOKData settles the choice itself when only one answer is possible and shows
// TfrmVOKEdit when both are open. The note's record belongs to the caller, while the current
// encounter's record lives in the variables below and survives from one call to the next. They
// serve one patient at a time, so they are dropped when the patient changes or ResetVOKEditRecords
// is called.
constexpr double FileLocation = 44;
const char* const EditDateFormat = "mmm dd yyyy hh:nn";

// The current encounter's record between two edits, the copy taken after the last one, and
// the patient they belong to.
std::unique_ptr<TVOKData> uVOKTemp;
std::unique_ptr<TVOKData> uVOKTempOld;
std::string uPatient;

}  // namespace

// The choice travels as the modal result: Yes means the current encounter, No the note's, Cancel
// neither. The two static texts get no wording here, as EditVOKData fills them before showing the
// form.
TfrmVOKEdit::TfrmVOKEdit(rtl::TComponent* AOwner) : TfrmBase508Form(AOwner) {
    SetName("frmVOKEdit");
    SetCaption("Edit Encounter");
    SetBorderStyle(ui::bsDialog);
    SetPosition(ui::poScreenCenter);
    SetClientSize(420, 150);
    lblHeading = ui::Place<ui::TLabel>(this, this, "lblHeading", 8, 8, 404, 18);
    lblHeading->SetAlignment(ui::taCenter);
    lblHeading->Font()->SetStyle(ui::fsBold);
    lblHeading->SetCaption("Select Encounter to Edit");
    lblNew = ui::Place<ui::TStaticText>(this, this, "lblNew", 8, 36, 404, 18);
    lblNote = ui::Place<ui::TStaticText>(this, this, "lblNote", 8, 60, 404, 18);
    btnNew = ui::Place<ui::TButton>(this, this, "btnNew", 8, 110, 140, 25);
    btnNew->SetCaption("Edit Current Encounter");
    btnNew->SetModalResult(ui::mrYes);
    btnNote = ui::Place<ui::TButton>(this, this, "btnNote", 156, 110, 140, 25);
    btnNote->SetCaption("Edit Note Encounter");
    btnNote->SetModalResult(ui::mrNo);
    btnCancel = ui::Place<ui::TButton>(this, this, "btnCancel", 304, 110, 108, 25);
    btnCancel->SetCaption("&Cancel");
    btnCancel->SetCancel(true);
    btnCancel->SetModalResult(ui::mrCancel);
}

TfrmVOKEdit::~TfrmVOKEdit() = default;

void ResetVOKEditRecords() {
    uVOKTemp.reset();
    uVOKTempOld.reset();
    uPatient.clear();
}

bool EditVOKData(TVOKData* NoteData) {
    if (!Encounter || !Patient) return false;
    // A record kept from another patient must not take part in this edit, so both go before the
    // new patient is noted.
    if (Patient->DFN() != uPatient) {
        uVOKTemp.reset();
        uVOKTempOld.reset();
        uPatient = Patient->DFN();
    }
    ui::TModalResult choice;
    // For category H only a note's encounter can be edited; without a note the call ends with a
    // message.
    if (Encounter->VisitCategory() == 'H') {
        if (NoteData) {
            choice = ui::mrNo;
        } else {
            InfoBox("Can not edit admission encounter", "Error", ui::MB_OK | ui::MB_ICONERROR);
            choice = ui::mrCancel;
        }
    } else if (!NoteData) {
        choice = ui::mrYes;
    } else if (NoteData->GetVisitString() == Encounter->GetVisitStr()) {
        // Equal visit strings mean that both choices name the same encounter, so the user is not
        // asked.
        choice = ui::mrNo;
    } else {
        auto form = rtl::CreateUnique<TfrmVOKEdit>(nullptr);
        if (Encounter->NeedVisit()) {
            form->lblNew->SetCaption("Create New Encounter");
            form->btnNew->SetCaption("New Encounter");
        } else {
            form->lblNew->SetCaption("Edit Encounter for " + Encounter->LocationName() + " on " +
                                     FormatWQDateTime(EditDateFormat, Encounter->DateTime()));
            form->btnNew->SetCaption("Edit Current Encounter");
        }
        form->lblNote->SetCaption("Edit Note Encounter for " + ExternalName(NoteData->FEncLocation, FileLocation) +
                                  " on " + FormatWQDateTime(EditDateFormat, NoteData->VisitDateTime()));
        choice = form->ShowModal();
    }
    // Only this path returns true. An edit of the current encounter ends in false as well, so
    // false does not mean that nothing was edited.
    if (choice == ui::mrNo && NoteData) {
        UpdateVOK(*NoteData, true);
        return true;
    }
    if (choice != ui::mrYes) return false;

    if (Encounter->NeedVisit()) {
        UpdateVisit(8);
        if (IChartFrame* frame = ChartFrame()) frame->DisplayEncounterText();
        // Asked a second time because a visit may still be needed after UpdateVisit.
        if (Encounter->NeedVisit()) {
            InfoBox("A visit is required before entering encounter information.", "Insufficient Visit Information",
                    ui::MB_OK | ui::MB_ICONWARNING);
            return false;
        }
    }
    if (!uVOKTemp) uVOKTemp = std::make_unique<TVOKData>();
    // the record is reloaded for the current encounter before it is judged, so that an earlier
    // edit (or the empty record of the first one) does not decide
    uVOKTemp->VOKForNote(USE_CURRENT_VISITSTR, uVOKTempOld.get());
    uVOKTemp->SetEncUseCurr(true);
    if (CanEditVOK(uVOKTemp.get())) {
        UpdateVOK(*uVOKTemp, true);
        // The copy is taken only after an edit went ahead, and is handed to VOKForNote at the next
        // one.
        if (!uVOKTempOld) uVOKTempOld = std::make_unique<TVOKData>();
        uVOKTemp->CopyVOKData(*uVOKTempOld);
    } else {
        InfoBox(std::string("You can not edit encounter information because ") +
                    (FutureEncounter(uVOKTemp.get()) ? "the encounter date is in the future."
                                                     : "encounter entry has been disabled."),
                "Can not edit encounter", ui::MB_OK | ui::MB_ICONWARNING);
    }
    return false;
}

}  // namespace zelt
