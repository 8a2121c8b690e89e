// The print device dialog.
#include "chart/fDeviceSelect.h"

#include "controls/QBCtrls.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "foundation/uSeam.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Mask.h"
#include "platform/ui/Printers.h"
#include "platform/ui/StdCtrls.h"
#include "session/rCore.h"
#include "session/rMisc.h"
#include "session/uCore.h"

namespace zelt {

namespace {

// Holds the function given to SetSaveDefaultPrinter; cmdOKClick calls it when the box is ticked.
TSeam<void(const std::string&)> uSaveDefaultPrinter("Saving the default printer");

// The dialog's answer; empty until OK chose a device.
std::string ADevice;

ui::TLabel* NewLabel(ui::TForm* Form, ui::TWinControl* Parent, const char* Name, const char* Caption, int Left,
                     int Top) {
    // The form owns the label and frees it, while Parent, here the group box, decides where it is
    // drawn and what its coordinates are relative to.
    auto* label = rtl::Create<ui::TLabel>(Form);
    label->SetName(Name);
    label->SetParent(Parent);
    label->SetBounds(Left, Top, 80, 16);
    label->SetCaption(Caption);
    return label;
}

ui::TMaskEdit* NewMaskEdit(ui::TForm* Form, ui::TWinControl* Parent, const char* Name, int Left, int Top,
                           ui::TLabel* Label) {
    auto* edit = rtl::Create<ui::TMaskEdit>(Form);
    edit->SetName(Name);
    edit->SetParent(Parent);
    edit->SetBounds(Left, Top, 60, 21);
    // In an edit mask a 9 permits a digit without requiring it, so numbers shorter than five
    // digits fit too.
    edit->SetEditMask("99999");
    edit->SetMaxLength(5);
    Label->SetFocusControl(edit);
    return edit;
}

ui::TButton* NewButton(ui::TForm* Form, const char* Name, const char* Caption, int Left, int Top) {
    auto* button = rtl::Create<ui::TButton>(Form);
    button->SetName(Name);
    button->SetParent(Form);
    button->SetBounds(Left, Top, 75, 25);
    button->SetCaption(Caption);
    return button;
}

}  // namespace

void SetSaveDefaultPrinter(TSaveDefaultPrinter Save) { uSaveDefaultPrinter.Set(Save); }

TfrmDeviceSelect::TfrmDeviceSelect(rtl::TComponent* AOwner) : TfrmAutoSz(AOwner) {
    SetName("frmDeviceSelect");
    SetCaption("Orders Print Device Selection");
    SetPosition(ui::poScreenCenter);
    SetClientSize(420, 330);
    grpDevice = ui::Place<ui::TGroupBox>(this, this, "grpDevice", 8, 6, 404, 250);
    grpDevice->SetCaption("Device");
    cboDevice = rtl::Create<TQBComboBox>(this);
    cboDevice->SetName("cboDevice");
    cboDevice->SetParent(grpDevice);
    cboDevice->SetStyle(qbcsSimple);
    cboDevice->SetBounds(8, 18, 388, 196);
    cboDevice->SetCaption("Device");
    // Numbers the "^" pieces of an item that a row shows; piece 4 is the one cboDeviceChange also
    // copies into the right margin box.
    cboDevice->SetPieces("2,4");
    cboDevice->SetTabPositions("30");
    cboDevice->SetLongList(true);
    lblRightMargin = NewLabel(this, grpDevice, "lblRightMargin", "Right Margin", 8, 222);
    txtRightMargin = NewMaskEdit(this, grpDevice, "txtRightMargin", 90, 220, lblRightMargin);
    lblPageLength = NewLabel(this, grpDevice, "lblPageLength", "Page Length", 200, 222);
    txtPageLength = NewMaskEdit(this, grpDevice, "txtPageLength", 280, 220, lblPageLength);
    chkDefault = ui::Place<ui::TCheckBox>(this, this, "chkDefault", 8, 266, 250, 17);
    chkDefault->SetCaption("Save as user's default printer");
    cmdOK = NewButton(this, "cmdOK", "OK", 256, 296);
    cmdOK->SetDefault(true);
    cmdCancel = NewButton(this, "cmdCancel", "Cancel", 337, 296);
    cmdCancel->SetCancel(true);

    // The handlers capture this, which holds because the controls belong to the form and go away
    // with it.
    cboDevice->OnChange = [this](rtl::TObject* Sender) { cboDeviceChange(Sender); };
    cboDevice->OnNeedData = [this](rtl::TObject* Sender, const std::string& StartFrom, int Direction, int InsertAt) {
        cboDeviceNeedData(Sender, StartFrom, Direction, InsertAt);
    };
    cmdOK->OnClick = [this](rtl::TObject* Sender) { cmdOKClick(Sender); };
    cmdCancel->OnClick = [this](rtl::TObject* Sender) { cmdCancelClick(Sender); };
    OnClose = [this](rtl::TObject* Sender, ui::TCloseAction& Action) { FormClose(Sender, Action); };
}

void TfrmDeviceSelect::cboDeviceNeedData(rtl::TObject*, const std::string& StartFrom, int Direction, int) {
    // The long list asks for its rows in batches; this answers with the devices next to StartFrom
    // in the given direction. The insert position is not needed for that.
    cboDevice->ForDataUse(SubsetOfDevices(StartFrom, Direction));
}

void TfrmDeviceSelect::cboDeviceChange(rtl::TObject*) {
    const int index = cboDevice->ItemIndex();
    // With no row selected the line is empty, so both boxes are emptied and do not keep the
    // previous device's numbers. An item "7;LASER^LASER^Ward^80^66" shows 80 and 66, while the
    // Windows printer item has no pieces 4 and 5 and leaves both blank.
    const std::string line = index >= 0 ? cboDevice->Items()->Strings(index) : std::string();
    txtRightMargin->SetText(Piece(line, '^', 4));
    txtPageLength->SetText(Piece(line, '^', 5));
}

void TfrmDeviceSelect::cmdOKClick(rtl::TObject*) {
    // The separator row starts with "^" and so has an empty ID: choosing it brings the same
    // warning as choosing nothing, and the dialog stays open.
    if (cboDevice->ItemID().empty()) {
        InfoBox("A device must be selected to print, or press 'Cancel' to not print.", "Device Not Selected",
                ui::MB_OK | ui::MB_ICONWARNING);
        return;
    }
    // The answer is the whole item string with all its pieces, not just the ID.
    ADevice = cboDevice->Items()->Strings(cboDevice->ItemIndex());
    if (chkDefault->Checked()) {
        // The two saves take different forms. For "WIN;Windows Printer" the stored default is
        // "WIN", while the session keeps the full ID, because SelectDevice later needs its name
        // part to position the list and the whole of it to select the row.
        uSaveDefaultPrinter(Piece(cboDevice->ItemID(), ';', 1));
        if (User) User->SetCurrentPrinter(cboDevice->ItemID());
    }
    Close();
}

// Cancel means "do not print": no device, not the current printer.
void TfrmDeviceSelect::cmdCancelClick(rtl::TObject*) {
    ADevice.clear();
    Close();
}

// Runs however the window is closed, by OK, Cancel or the window itself, so the user's size and
// position are saved each time.
void TfrmDeviceSelect::FormClose(rtl::TObject*, ui::TCloseAction&) { SaveUserBounds(this); }

// The handlers hand their answer over in the file-level ADevice, so only one of these dialogs may
// be open at a time: a nested call would wipe the outer one's answer.
std::string SelectDevice(rtl::TObject*, int, bool AllowWindowsPrinter, const std::string& ACaption) {
    // a window closed without OK chose nothing, whatever an earlier call chose
    ADevice.clear();
    auto form = rtl::CreateUnique<TfrmDeviceSelect>(nullptr);
    ResizeAnchoredFormToFont(form.get());
    SetFormPosition(form.get());
    form->FWinPrint = AllowWindowsPrinter;
    TQBComboBox* list = form->cboDevice;
    // The Windows printer is offered only when the caller allows it and at least one printer is
    // installed.
    if (AllowWindowsPrinter && ui::Printer()->Printers()->Count() > 0) {
        list->Items()->Add(WindowsPrinterItem);
        list->Items()->Add(OstrelPrintersSeparator);
    }
    // The session's current printer comes first; only when there is none is the server asked for
    // the user's default, with location 0 when no encounter is set.
    std::string defaultPrinter = User ? User->CurrentPrinter() : std::string();
    if (defaultPrinter.empty() && User)
        defaultPrinter = GetDefaultPrinter(User->RUR(), Encounter ? Encounter->Location() : 0);
    // A Windows default that the caller does not allow is treated like no default, and the list
    // starts at its beginning.
    if (defaultPrinter.empty() || (!AllowWindowsPrinter && defaultPrinter == WindowsPrinterID)) {
        list->InitLongList("");
    } else {
        // For "7;LASER" the list is first loaded from the name "LASER" and then the row with ID
        // "7;LASER" is selected. The order matters, since a row has to be loaded before it can be
        // selected.
        list->InitLongList(Piece(defaultPrinter, ';', 2));
        list->SelectByID(defaultPrinter);
    }
    // the starting device shows its margin and length as a chosen one does
    form->cboDeviceChange(list);
    if (!ACaption.empty()) form->SetCaption(ACaption);
    // Blocks until the dialog closes; by then the OK handler has filled ADevice, or it is still
    // empty.
    form->ShowModal();
    return ADevice;
}

}  // namespace zelt
