// The defer dialog.
#include "frame/fDeferDialog.h"

#include "foundation/QBFn.h"
#include "frame/uDeferTime.h"
#include "platform/ui/Dialogs.h"

namespace zelt {

using ui::Place;

// Lets the user choose until when an item is deferred, from a list of presets or a custom date and
// time. A change of the list or of a picker's value runs cbxDeferByChange, which works out
// fDeferUntil again and refreshes the two preview texts. Each picker holds a full date-time, and
// acDeferExecute joins the day of one with the clock time of the other for a custom choice. It
// then closes the form with mrOk, which Execute reports as true. An entry of 0 in DeferChoiceHours
// marks the custom choice.
TDeferPicker::TDeferPicker(rtl::TComponent* AOwner, TKind AKind)
    : ui::TEdit(AOwner), FKind(AKind), FFormat(AKind == dtkDate ? "m/d/yyyy" : "h:nn ampm") {}

void TDeferPicker::SetDateTime(rtl::TDateTime Value) {
    FDateTime = Value;
    ShowValue();
}

void TDeferPicker::SetFormat(const std::string& Value) {
    FFormat = Value;
    ShowValue();
}

void TDeferPicker::ShowValue() { SetText(rtl::FormatDateTime(FFormat, FDateTime)); }

void TDeferPicker::DoExit() {
    ApplyText();
    ui::TEdit::DoExit();
}

// Text that does not parse leaves FDateTime as it was, and the closing ShowValue puts the last
// accepted value back into the edit.
void TDeferPicker::ApplyText() {
    rtl::TDateTime typed = 0;
    bool read = FKind == dtkDate ? rtl::TryStrToDate(Text(), typed) : rtl::TryStrToTime(Text(), typed);
    if (read) {
        // a date keeps the time of day it had, a time the day
        typed = FKind == dtkDate ? rtl::DateOf(typed) + rtl::TimeOf(FDateTime)
                                 : rtl::DateOf(FDateTime) + rtl::TimeOf(typed);
        // FDateTime is assigned before OnPick runs, because the dialog's handler reads it back
        // through DateTime. Typing the value already held raises no event.
        bool changed = typed != FDateTime;
        FDateTime = typed;
        if (changed && OnPick) OnPick(this);
    }
    ShowValue();
}

TfrmDeferDialog::TfrmDeferDialog(rtl::TComponent* AOwner) : ui::TForm(AOwner) {
    SetName("frmDeferDialog");
    SetCaption("Defer Item");
    SetBorderStyle(ui::bsDialog);
    SetPosition(ui::poOwnerFormCenter);
    SetColor(ui::clWindow);
    Font()->Assign(MainFont());
    SetClientSize(420, 260);

    stxtDescription = Place<ui::TStaticText>(this, this, "stxtDescription", 8, 8, 404, 104);
    grpDeferUntil = Place<ui::TGroupBox>(this, this, "grpDeferUntil", 8, 116, 404, 100);
    grpDeferUntil->SetCaption(" Defer Until ");
    cbxDeferBy = Place<ui::TComboBox>(this, grpDeferUntil, "cbxDeferBy", 10, 20, 150, 21);
    cbxDeferBy->SetStyle(ui::csDropDownList);
    lblCustom = Place<ui::TLabel>(this, grpDeferUntil, "lblCustom", 170, 22, 50, 16);
    lblCustom->SetCaption("Custom");
    lblDate = Place<ui::TLabel>(this, grpDeferUntil, "lblDate", 10, 52, 40, 16);
    lblDate->SetCaption("Date:");
    dtpDate = Place<TDeferPicker>(this, grpDeferUntil, "dtpDate", 52, 48, 110, 21, TDeferPicker::dtkDate);
    lblTime = Place<ui::TLabel>(this, grpDeferUntil, "lblTime", 176, 52, 40, 16);
    lblTime->SetCaption("Time:");
    dtpTime = Place<TDeferPicker>(this, grpDeferUntil, "dtpTime", 218, 48, 90, 21, TDeferPicker::dtkTime);
    dtpTime->SetFormat("h:nn ampm");
    stxtDeferUntilDate = Place<ui::TStaticText>(this, grpDeferUntil, "stxtDeferUntilDate", 10, 76, 180, 17);
    stxtDeferUntilTime = Place<ui::TStaticText>(this, grpDeferUntil, "stxtDeferUntilTime", 200, 76, 180, 17);

    cmdDefer = Place<ui::TButton>(this, this, "cmdDefer", 250, 226, 75, 25);
    cmdDefer->SetCaption("Defer");
    cmdDefer->SetDefault(true);
    cmdDefer->OnClick = [this](rtl::TObject*) { acDeferExecute(); };
    cmdCancel = Place<ui::TButton>(this, this, "cmdCancel", 336, 226, 75, 25);
    cmdCancel->SetCaption("Cancel");
    cmdCancel->SetCancel(true);
    cmdCancel->SetModalResult(ui::mrCancel);

    for (const char* label : DeferChoiceLabels) cbxDeferBy->Items()->Add(label);
    const rtl::TDateTime now = rtl::Now();
    dtpDate->SetDateTime(now);
    dtpTime->SetDateTime(now);
    cbxDeferBy->OnChange = [this](rtl::TObject*) { cbxDeferByChange(); };
    dtpDate->OnPick = [this](rtl::TObject*) { cbxDeferByChange(); };
    dtpTime->OnPick = [this](rtl::TObject*) { cbxDeferByChange(); };
    // Selecting entry 1 runs cbxDeferByChange, which needs the list filled and both pickers set.
    // The maximum may follow, as it is first read when the user presses Defer.
    SetDefaultDeferral(1);
    fMaxDeferDateTime = rtl::IncHour(now, DeferMaximumHours);
}

void TfrmDeferDialog::SetDeferUntil(rtl::TDateTime Value) {
    fDeferUntil = Value;
    ShowTexts();
}

// An index outside the list is ignored and the former choice stays.
void TfrmDeferDialog::SetDefaultDeferral(int Value) {
    if (Value < 0 || Value >= DeferChoiceCount) return;
    fDeferByDefault = Value;
    cbxDeferBy->SetItemIndex(Value);
    cbxDeferByChange();
}

void TfrmDeferDialog::cbxDeferByChange() {
    // With nothing selected the list answers a negative index; entry 1 stands in, here and in
    // acDeferExecute, so the table is not indexed below zero.
    const int choice = cbxDeferBy->ItemIndex() < 0 ? 1 : cbxDeferBy->ItemIndex();
    const bool custom = DeferChoiceHours[static_cast<size_t>(choice)] == 0;
    fDeferUntil = DeferUntilFor(choice, rtl::Now(), dtpDate->DateTime(), dtpTime->DateTime());
    // The pickers and their labels are live for a custom choice, the preview texts for a preset.
    for (ui::TControl* control : std::initializer_list<ui::TControl*>{dtpDate, dtpTime, lblDate, lblTime, lblCustom})
        control->SetEnabled(custom);
    stxtDeferUntilDate->SetEnabled(!custom);
    stxtDeferUntilTime->SetEnabled(!custom);
    ShowTexts();
}

void TfrmDeferDialog::ShowTexts() {
    stxtDeferUntilDate->SetCaption(DeferDateText(fDeferUntil, rtl::Now()));
    stxtDeferUntilTime->SetCaption(DeferTimeText(fDeferUntil));
}

std::string TfrmDeferDialog::DeferUntilWQ() const { return DeferUntilWQText(fDeferUntil); }

void TfrmDeferDialog::acDeferExecute() {
    const int choice = cbxDeferBy->ItemIndex() < 0 ? 1 : cbxDeferBy->ItemIndex();
    if (DeferChoiceHours[static_cast<size_t>(choice)] != 0) {
        SetModalResult(ui::mrOk);
        return;
    }
    // The custom time is joined again at the press of the button and checked against the clock and
    // the maximum. A refused time sets no modal result, so the dialog stays open for another try.
    fDeferUntil = rtl::DateOf(dtpDate->DateTime()) + rtl::TimeOf(dtpTime->DateTime());
    if (DeferralAllowed(fDeferUntil, rtl::Now(), fMaxDeferDateTime)) {
        SetModalResult(ui::mrOk);
        return;
    }
    InfoBox(DeferralRefusedText(fMaxDeferDateTime), "Defer Item", ui::MB_OK | ui::MB_ICONINFORMATION);
}

bool TfrmDeferDialog::Execute() { return ShowModal() == ui::mrOk; }

}  // namespace zelt
