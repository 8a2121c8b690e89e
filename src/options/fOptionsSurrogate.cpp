// "Surrogate for Notifications".
#include "options/fOptionsSurrogate.h"

#include <memory>

#include "controls/QBCtrls.h"
#include "controls/QBDtTmRng.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "options/rOptions.h"
#include "options/uOptions.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/StdCtrls.h"
#include "session/rCore.h"

namespace zelt {

using ui::Place;

namespace {

// Edits one surrogate for notifications on a working copy and hands the saved one back to the
// caller. DialogOptionsSurrogate parses the caller's text into uSurrogate and copies it to
// uTempSurrogate; the form's handlers change only the copy, and LabelInfo redraws labels and
// buttons from it. OK sends the copy to the host, and only an accepted copy replaces uSurrogate.
// When the dialog ends, by whatever way, the caller's text is rebuilt from uSurrogate. Both
// objects must exist before the form is shown, because its handlers use them without a null check.
std::unique_ptr<TSurrogate> uSurrogate;
std::unique_ptr<TSurrogate> uTempSurrogate;

// A number with "." as its decimal point, as the host reads it.
std::string Decimal(double Value) { return rtl::FloatToStr(Value); }

}  // namespace

// Null except while DialogOptionsSurrogate is running, as is the pointer of TempSurrogate.
TSurrogate* Surrogate() { return uSurrogate.get(); }
TSurrogate* TempSurrogate() { return uTempSurrogate.get(); }

// Builds the controls and wires the events without touching either surrogate; their values are
// first read in FormShow.
TfrmOptionsSurrogate::TfrmOptionsSurrogate(rtl::TComponent* AOwner) : TfrmBase508Form(AOwner) {
    SetName("frmOptionsSurrogate");
    SetCaption("Surrogate for Notifications");
    SetBorderStyle(ui::bsDialog);
    SetClientSize(420, 250);
    lblSurrogate = Place<ui::TLabel>(this, this, "lblSurrogate", 8, 8, 60, 16);
    lblSurrogate->SetCaption("Surrogate:");
    lblSurrogateText = Place<ui::TLabel>(this, this, "lblSurrogateText", 70, 8, 340, 16);
    lblStart = Place<ui::TLabel>(this, this, "lblStart", 70, 26, 340, 16);
    lblStop = Place<ui::TLabel>(this, this, "lblStop", 70, 44, 340, 16);
    cboSurrogate = Place<TQBComboBox>(this, this, "cboSurrogate", 8, 68, 240, 170);
    cboSurrogate->SetStyle(qbcsSimple);
    cboSurrogate->SetLongList(true);
    cboSurrogate->SetPieces("2,3");
    cboSurrogate->SetListItemsOnly(true);
    cboSurrogate->SetCaption("Surrogate");
    cboSurrogate->OnNeedData = [this](rtl::TObject*, const std::string& StartFrom, int Direction, int) {
        cboSurrogate->ForDataUse(SubSetOfPersons(StartFrom, Direction));
    };
    // Change and exit share one handler, so text left in the box without a chosen item is cleared
    // at the latest when the focus leaves it.
    cboSurrogate->OnChange = [this](rtl::TObject*) { cboSurrogateChange(); };
    cboSurrogate->OnExit = [this](rtl::TObject*) { cboSurrogateChange(); };
    cboSurrogate->OnKeyDown = [this](rtl::TObject*, ui::Word&, ui::TShiftState) {
        if (cboSurrogate->ItemIndex() < 0) ui::Application->ProcessMessages();
    };
    auto button = [this](const char* name, int top, const char* caption) {
        auto* b = Place<ui::TButton>(this, this, name, 260, top, 150, 25);
        b->SetCaption(caption);
        return b;
    };
    btnSurrogateDateRange = button("btnSurrogateDateRange", 68, "Surrogate Date Range...");
    btnRemove = button("btnRemove", 98, "Remove Surrogate");
    btnOK = Place<ui::TButton>(this, this, "btnOK", 254, 218, 75, 25);
    btnOK->SetCaption("OK");
    // OK has no modal result of its own: btnOKClick closes the dialog only after the host has
    // accepted, so a refusal leaves it open.
    btnOK->SetDefault(true);
    btnCancel = Place<ui::TButton>(this, this, "btnCancel", 335, 218, 75, 25);
    btnCancel->SetCaption("Cancel");
    btnCancel->SetCancel(true);
    // Cancel needs no handler. The working copy is dropped and the caller gets the last saved
    // surrogate back.
    btnCancel->SetModalResult(ui::mrCancel);
    dlgSurrogateDateRange = rtl::Create<TQBDateRangeDlg>(this);
    dlgSurrogateDateRange->SetDateOnly(false);
    dlgSurrogateDateRange->SetFormat("mmm d,yy@hh:nn");
    dlgSurrogateDateRange->SetLabelStart("Start Date");
    dlgSurrogateDateRange->SetLabelStop("Stop Date");
    dlgSurrogateDateRange->SetInstruction(
        "Enter a date range to begin and end when this will be in effect. Otherwise it will always be in effect.");
    btnSurrogateDateRange->OnClick = [this](rtl::TObject*) { btnSurrogateDateRangeClick(); };
    btnRemove->OnClick = [this](rtl::TObject*) { btnRemoveClick(); };
    btnOK->OnClick = [this](rtl::TObject*) { btnOKClick(); };
    OnShow = [this](rtl::TObject*) { FormShow(); };
}

void TfrmOptionsSurrogate::FormShow() {
    cboSurrogate->InitLongList(TempSurrogate()->Name);
    // An IEN of -1 means that no surrogate is set, so only a positive one is looked up in the
    // list.
    if (TempSurrogate()->IEN > 0) cboSurrogate->SetExactByIEN(TempSurrogate()->IEN, TempSurrogate()->Name);
    LabelInfo();
}

// Takes the chosen person into the working copy. Without a chosen item, or with empty text, it
// resets the copy to IEN -1 and no name, and LabelInfo then drops the dates as well.
void TfrmOptionsSurrogate::cboSurrogateChange() {
    TSurrogate* temp = TempSurrogate();
    if (cboSurrogate->ItemIndex() >= 0 && !cboSurrogate->Text().empty()) {
        temp->IEN = cboSurrogate->ItemIEN();
        temp->Name = cboSurrogate->DisplayText(cboSurrogate->ItemIndex());
    } else {
        temp->IEN = -1;
        temp->Name.clear();
        cboSurrogate->SetItemIndex(-1);
        cboSurrogate->SetText("");
    }
    LabelInfo();
}

// Shows the working copy, but also changes it: without a name, both dates are set to 0, so a range
// can't outlive its surrogate. Call it after each change of name or dates.
void TfrmOptionsSurrogate::LabelInfo() {
    TSurrogate* temp = TempSurrogate();
    const bool named = !temp->Name.empty();
    btnRemove->SetEnabled(named);
    btnSurrogateDateRange->SetEnabled(named);
    if (!named) {
        lblSurrogateText->SetCaption("<no surrogate designated>");
        temp->Start = 0;
        temp->Stop = 0;
    } else {
        lblSurrogateText->SetCaption(temp->Name);
    }
    // A date of 0 means an open end: start 0 shows as "<now>" and stop 0 as "until: <changed>".
    lblStart->SetCaption(temp->Start > 0 ? "from: " + FormatWQDateTime("mmm d,yyyy@hh:nn", temp->Start) : "from: <now>");
    lblStop->SetCaption(temp->Stop > 0 ? "until: " + FormatWQDateTime("mmm d,yyyy@hh:nn", temp->Stop)
                                       : "until: <changed>");
}

// Asks for the range until it is acceptable or the user cancels. Cancelling the first round leaves
// the working copy as it was.
void TfrmOptionsSurrogate::btnSurrogateDateRangeClick() {
    TSurrogate* temp = TempSurrogate();
    for (;;) {
        dlgSurrogateDateRange->SetRequireTime(true);
        // Set again in each round, so after a rejected stop date the dialog opens with the start
        // just entered and an empty stop.
        dlgSurrogateDateRange->SetWQDateStart(temp->Start);
        dlgSurrogateDateRange->SetWQDateStop(temp->Stop);
        if (!dlgSurrogateDateRange->Execute()) return;
        double start = dlgSurrogateDateRange->WQDateStart();
        double stop = dlgSurrogateDateRange->WQDateStop();
        // Puts reversed dates in order: start 5 and stop 3 become 3 and 5. A stop of 0 is an open
        // end and not an early date, so start 5 and stop 0 stay as they are.
        if (stop != 0 && stop < start) std::swap(start, stop);
        temp->Start = start;
        temp->Stop = stop;
        LabelInfo();
        // Only a stop that was given can be in the past; an open end skips this check.
        if (temp->Stop != 0 && DateTimeToWQDateTime(rtl::Now()) > temp->Stop) {
            ui::SystemBeep();
            InfoBox("Stop Date must be in the future.", "Warning", ui::MB_OK | ui::MB_ICONWARNING);
            temp->Stop = 0;
            continue;
        }
        return;
    }
}

// Clears only the working copy. The host hears of the removal when OK is pressed, and Cancel still
// keeps the old surrogate.
void TfrmOptionsSurrogate::btnRemoveClick() {
    cboSurrogate->SetItemIndex(-1);
    cboSurrogate->SetText("");
    TSurrogate* temp = TempSurrogate();
    temp->IEN = -1;
    temp->Name.clear();
    temp->Start = 0;
    temp->Stop = 0;
    LabelInfo();
}

void TfrmOptionsSurrogate::btnOKClick() {
    TSurrogate* temp = TempSurrogate();
    bool ok = false;
    std::string msg;
    // After a removal this sends IEN -1 with both dates 0, which is how no surrogate is expressed
    // here. The name isn't sent.
    rpcSetSurrogateInfo(std::to_string(temp->IEN) + "^" + Decimal(temp->Start) + "^" + Decimal(temp->Stop) + "^", ok,
                        msg);
    if (ok) {
        *Surrogate() = *temp;
        SetModalResult(ui::mrOk);
        return;
    }
    ui::SystemBeep();
    InfoBox(msg, "Warning", ui::MB_OK | ui::MB_ICONWARNING);
    // After a refusal the box returns to the last saved person, and cboSurrogateChange below
    // carries that choice into the working copy, so box and copy agree again.
    cboSurrogate->InitLongList(Surrogate()->Name);
    if (Surrogate()->IEN > 0) cboSurrogate->SetExactByIEN(Surrogate()->IEN, Surrogate()->Name);
    else cboSurrogate->SetItemIndex(-1);
    cboSurrogateChange();
}

void DialogOptionsSurrogate(int topvalue, int leftvalue, int, std::string& info) {
    uSurrogate = std::make_unique<TSurrogate>();
    uTempSurrogate = std::make_unique<TSurrogate>();
    TSurrogate* kept = uSurrogate.get();
    // Empty or non-numeric text in piece 1 gives -1, the same value that the form uses for no
    // surrogate.
    kept->IEN = rtl::StrToInt64Def(Piece(info, '^', 1), -1);
    kept->Name = Piece(info, '^', 2);
    kept->Start = MakeWQDateTime(Piece(info, '^', 3));
    kept->Stop = MakeWQDateTime(Piece(info, '^', 4));
    *uTempSurrogate = *kept;
    {
        auto form = rtl::CreateUnique<TfrmOptionsSurrogate>(nullptr);
        PlaceOptionPage(form.get(), topvalue, leftvalue);
        // Runs on leaving the block, also when ShowModal raises, so info is rewritten in each
        // case. The text has to be built before the resets, because kept points into uSurrogate.
        rtl::TScopeExit written([&] {
            info = std::to_string(kept->IEN) + "^" + kept->Name + "^" + Decimal(kept->Start) + "^" +
                   Decimal(kept->Stop) + "^";
            uTempSurrogate.reset();
            uSurrogate.reset();
        });
        form->ShowModal();
    }
}

}  // namespace zelt
