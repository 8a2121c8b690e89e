// The clinical procedure fields dialog.
#include "consults/fNoteCPFields.h"

#include "controls/QBCtrls.h"
#include "controls/QBDtTm.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "platform/ui/Dialogs.h"
#include "session/rCore.h"
#include "session/uCore.h"

namespace zelt {

using ui::Place;

// The constructor only builds the controls and wires their events; EnterClinProcFields presets the
// values afterwards. The author list is a long list, so its rows are not loaded here but fetched
// in stretches when the box asks for them.
TfrmNoteCPFields::TfrmNoteCPFields(rtl::TComponent* AOwner) : TfrmAutoSz(AOwner) {
    SetName("frmNoteCPFields");
    SetCaption("Enter Required Fields");
    SetBorderStyle(ui::bsDialog);
    SetPosition(ui::poScreenCenter);
    SetClientSize(400, 150);
    lblAuthor = Place<ui::TLabel>(this, this, "lblAuthor", 8, 8, 200, 16);
    lblAuthor->SetCaption("Author:");
    cboAuthor = Place<TQBComboBox>(this, this, "cboAuthor", 8, 26, 200, 21);
    cboAuthor->SetStyle(qbcsDropDown);
    cboAuthor->SetLongList(true);
    cboAuthor->SetPieces("2,3");
    cboAuthor->SetCaption("Author");
    lblAuthor->SetFocusControl(cboAuthor);
    // Answers the box's request for more rows: the names from StartFrom on, in the given
    // Direction, straight from the host call. The last argument is not needed.
    cboAuthor->OnNeedData = [this](rtl::TObject*, const std::string& StartFrom, int Direction, int) {
        cboAuthor->ForDataUse(SubSetOfPersons(StartFrom, Direction));
    };
    lblProcSummCode = Place<ui::TLabel>(this, this, "lblProcSummCode", 8, 56, 180, 16);
    lblProcSummCode->SetCaption("Procedure Summary Code");
    cboProcSummCode = Place<TQBComboBox>(this, this, "cboProcSummCode", 8, 74, 180, 21);
    cboProcSummCode->SetStyle(qbcsDropDown);
    cboProcSummCode->SetPieces("2");
    cboProcSummCode->SetCaption("Procedure Summary Code");
    lblProcSummCode->SetFocusControl(cboProcSummCode);
    // The number before the caret is what ItemIEN later gives back, and piece 2 is the text shown:
    // picking "2^Abnormal" stores 2 in FProcSummCode.
    for (const char* code : {"1^Normal", "2^Abnormal", "3^Borderline", "4^Incomplete"})
        cboProcSummCode->Items()->Add(code);
    lblProcDateTime = Place<ui::TLabel>(this, this, "lblProcDateTime", 200, 56, 190, 16);
    lblProcDateTime->SetCaption("Procedure Date/Time");
    calProcDateTime = Place<TQBDateBox>(this, this, "calProcDateTime", 200, 74, 190, 21);
    calProcDateTime->SetCaption("Procedure Date/Time");
    lblProcDateTime->SetFocusControl(calProcDateTime);
    cmdOK = Place<ui::TButton>(this, this, "cmdOK", 200, 116, 90, 25);
    cmdOK->SetCaption("Save");
    cmdOK->SetHint("Save these items, and continue to enter text interpretation of results.");
    cmdOK->SetShowHint(true);
    cmdOK->SetDefault(true);
    cmdOK->OnClick = [this](rtl::TObject*) { cmdOKClick(); };
    cmdCancel = Place<ui::TButton>(this, this, "cmdCancel", 300, 116, 90, 25);
    cmdCancel->SetCaption("Enter Later");
    cmdCancel->SetHint("Enter text interpretation of results now, and enter these items later.");
    cmdCancel->SetShowHint(true);
    // Escape therefore runs cmdCancelClick as well, so the user gets its warning that way too.
    cmdCancel->SetCancel(true);
    cmdCancel->OnClick = [this](rtl::TObject*) { cmdCancelClick(); };
}

// Checks and stores in one pass: a value that passes goes into its F field at once, even when
// another one fails. The message starts with a line break because every line is added behind one.
std::string TfrmNoteCPFields::ValidateFields() {
    std::string msg;
    auto add = [&msg](const std::string& Line) { msg += "\r\n" + Line; };
    if (cboAuthor->ItemIEN() <= 0) add("The author of the note must be identified.");
    else FAuthor = cboAuthor->ItemIEN();
    // Whether text was typed is kept apart from whether it is a date, because an empty box and a
    // malformed date are judged differently below.
    const bool entered = !rtl::Trim(calProcDateTime->Text()).empty();
    const double date = entered ? calProcDateTime->WQDateTime() : 0;
    const bool valid = entered && calProcDateTime->IsValid() && date > 0;
    // With status 3 both the code and the date are required. LacksClinProcFields tests the same
    // value, so the two must change together.
    if (FCPStatusFlag == 3) {
        if (cboProcSummCode->ItemIEN() <= 0) add("A procedure summary code for this procedure must be entered.");
        else FProcSummCode = static_cast<int>(cboProcSummCode->ItemIEN());
        // The form of the date is judged first, so the comparison with the present time sees
        // usable dates only and one mistake yields one message.
        if (!valid) add("A valid date/time for the procedure must be entered.");
        else if (date > WQNow()) add("A procedure date/time in the future is not allowed.");
        else FProcDateTime = date;
    } else {
        // Here the code is optional, so it is taken without a check, whatever ItemIEN gives when
        // nothing is selected.
        FProcSummCode = static_cast<int>(cboProcSummCode->ItemIEN());
        // a badly formed date is refused too, though the field may stay empty
        if (entered) {
            if (!valid) add("If entered, the date/time for the procedure must be in a valid format.");
            else if (date > WQNow()) add("A procedure date/time in the future is not allowed.");
            else FProcDateTime = date;
        }
    }
    return msg;
}

// The dialog closes only when nothing is missing; otherwise it stays open with the user's entries.
// FOKPressed, not the modal result, is what EnterClinProcFields looks at.
void TfrmNoteCPFields::cmdOKClick() {
    const std::string msg = ValidateFields();
    if (!msg.empty()) {
        InfoBox(msg, "Required Information", ui::MB_OK);
        return;
    }
    FOKPressed = true;
    SetModalResult(ui::mrOk);
}

void TfrmNoteCPFields::cmdCancelClick() {
    // The check only decides whether the reminder is shown; the dialog closes either way. Since
    // FOKPressed stays false, nothing ValidateFields stored reaches the caller.
    if (!ValidateFields().empty())
        InfoBox("You will be required to enter these fields before the note can be saved or signed.\r\n"
                "Click the \"Change\" button to enter this information at any time while editing.",
                "Required Information", ui::MB_OK | ui::MB_ICONWARNING);
    FOKPressed = false;
    Close();
}

bool EnterClinProcFields(int ACPStatusFlag, const std::string& /*ErrMsg*/, int& AProcSummCode, int64_t& AnAuthor,
                         double& AProcDate) {
    auto form = rtl::CreateUnique<TfrmNoteCPFields>(nullptr);
    ResizeFormToFont(form.get());
    // Must be set before the dialog is shown, since ValidateFields chooses its rules by it.
    form->FCPStatusFlag = ACPStatusFlag;
    form->cboAuthor->InitLongList(User ? User->Name() : std::string());
    // The dialog proposes the signed-on user as author; AnAuthor is not read, only written after a
    // save.
    if (User) form->cboAuthor->SelectByIEN(User->RUR());
    form->cboProcSummCode->SelectByIEN(AProcSummCode);
    // A date of 0 or less means none yet, and the box then stays empty.
    if (AProcDate > 0) form->calProcDateTime->SetWQDateTime(AProcDate);
    form->ShowModal();
    // Leaving in another way than by a successful Save returns here, before the three references
    // are written.
    if (!form->FOKPressed) return false;
    AnAuthor = form->FAuthor;
    AProcSummCode = form->FProcSummCode;
    AProcDate = form->FProcDateTime;
    return true;
}

}  // namespace zelt
