// The document print dialog.
#include "documents/fNotePrt.h"

#include <memory>

#include "chart/fDeviceSelect.h"
#include "documents/rDNX.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/RichEdit.h"
#include "reports/rReports.h"
#include "session/rCore.h"
#include "session/uCore.h"

namespace zelt {

TfrmNotePrint::TfrmNotePrint(rtl::TComponent* AOwner) : TfrmAutoSz(AOwner) {
    SetName("frmNotePrint");
    SetPosition(ui::poScreenCenter);
    SetClientSize(440, 360);
    lblNoteTitle = ui::Place<ui::TMemo>(this, this, "lblNoteTitle", 8, 8, 424, 36);
    lblNoteTitle->SetReadOnly(true);
    grpChooseCopy = ui::Place<ui::TGroupBox>(this, this, "grpChooseCopy", 8, 50, 130, 70);
    grpChooseCopy->SetCaption("Print");
    radChartCopy = ui::Place<ui::TRadioButton>(this, grpChooseCopy, "radChartCopy", 8, 20, 110, 17);
    radChartCopy->SetCaption("&Chart Copy");
    radWorkCopy = ui::Place<ui::TRadioButton>(this, grpChooseCopy, "radWorkCopy", 8, 42, 110, 17);
    radWorkCopy->SetCaption("&Work Copy");
    // Both buttons share one handler, so a click on either rebuilds the "Print ... on" line with
    // the copy now chosen.
    for (ui::TRadioButton* r : {radChartCopy, radWorkCopy})
        r->OnClick = [this](rtl::TObject*) { DisplaySelectDevice(); };
    grpDevice = ui::Place<ui::TGroupBox>(this, this, "grpDevice", 146, 50, 286, 240);
    grpDevice->SetCaption("Device");
    cboDevice = ui::Place<TQBComboBox>(this, grpDevice, "cboDevice", 8, 18, 270, 180);
    cboDevice->SetStyle(qbcsSimple);
    cboDevice->SetLongList(true);
    cboDevice->SetPieces("2,4");
    cboDevice->SetTabPositions("30");
    cboDevice->SetSynonymChars("<>");
    cboDevice->SetCaption("Device");
    cboDevice->OnChange = [this](rtl::TObject* Sender) { cboDeviceChange(Sender); };
    // The device list is fetched in portions as the combo box asks for them, from the text
    // StartFrom on and in the given Direction.
    cboDevice->OnNeedData = [this](rtl::TObject*, const std::string& StartFrom, int Direction, int) {
        cboDevice->ForDataUse(SubsetOfDevices(StartFrom, Direction));
    };
    lblRightMargin = ui::Place<ui::TLabel>(this, grpDevice, "lblRightMargin", 8, 210, 70, 13);
    lblRightMargin->SetCaption("Right Margin");
    txtRightMargin = ui::Place<ui::TMaskEdit>(this, grpDevice, "txtRightMargin", 80, 206, 50, 21);
    txtRightMargin->SetEditMask("99999");
    txtRightMargin->SetMaxLength(5);
    lblRightMargin->SetFocusControl(txtRightMargin);
    lblPageLength = ui::Place<ui::TLabel>(this, grpDevice, "lblPageLength", 140, 210, 70, 13);
    lblPageLength->SetCaption("Page Length");
    txtPageLength = ui::Place<ui::TMaskEdit>(this, grpDevice, "txtPageLength", 214, 206, 50, 21);
    txtPageLength->SetEditMask("99999");
    txtPageLength->SetMaxLength(5);
    lblPageLength->SetFocusControl(txtPageLength);
    lblPrintTo = ui::Place<ui::TLabel>(this, this, "lblPrintTo", 8, 298, 424, 13);
    chkDefault = ui::Place<ui::TCheckBox>(this, this, "chkDefault", 8, 326, 200, 17);
    chkDefault->SetCaption("Save as default printer");
    dlgWinPrinter = rtl::Create<ui::TPrintDialog>(this);
    cmdOK = ui::Place<ui::TButton>(this, this, "cmdOK", 276, 326, 75, 25);
    cmdOK->SetCaption("OK");
    cmdOK->SetDefault(true);
    cmdOK->OnClick = [this](rtl::TObject* Sender) { cmdOKClick(Sender); };
    cmdCancel = ui::Place<ui::TButton>(this, this, "cmdCancel", 357, 326, 75, 25);
    cmdCancel->SetCaption("Cancel");
    cmdCancel->SetCancel(true);
    cmdCancel->OnClick = [this](rtl::TObject* Sender) { cmdCancelClick(Sender); };
}

// Without a selected row it returns early, leaving margin, page length and the "Print ... on" line
// as they were. Pieces 4 and 5 of the device line are the margin and the page length.
void TfrmNotePrint::cboDeviceChange(rtl::TObject*) {
    const int index = cboDevice->ItemIndex();
    if (index < 0) return;
    const std::string line = cboDevice->Items()->Strings(index);
    // shown only: the host formats the copy for the device itself
    txtRightMargin->SetText(Piece(line, '^', 4));
    txtPageLength->SetText(Piece(line, '^', 5));
    DisplaySelectDevice();
}

// The device id has the form "id;name" and piece 2 is what the user reads: with an id of
// "12;LASER" and the chart copy checked, the line says "Print Chart Copy on:  LASER".
void TfrmNotePrint::DisplaySelectDevice() {
    const std::string copy = radChartCopy->Checked() ? "Print Chart Copy on:  " : "Print Work Copy on:  ";
    lblPrintTo->SetCaption(copy + Piece(cboDevice->ItemID(), ';', 2));
}

// Prints by one of two routes, chosen by the first piece of the device id, and gathers failures in
// errMsg so that both routes end in the same message, printer bookkeeping and Close. With no
// device chosen the dialog stays open and nothing is sent.
void TfrmNotePrint::cmdOKClick(rtl::TObject*) {
    const std::string device = cboDevice->ItemID();
    if (device.empty()) {
        InfoBox(TX_NODEVICE, TX_NODEVICE_CAP, ui::MB_OK);
        return;
    }
    const bool chartCopy = radChartCopy->Checked();
    std::string errMsg;
    if (Piece(device, ';', 1) != "WIN") {
        PrintNoteToDevice(FNote, Piece(device, ';', 2), chartCopy, errMsg);
    } else if (dlgWinPrinter->Execute()) {
        // The unique_ptr deletes the layout control at the end of this branch, before the form
        // that was passed as its owner goes.
        std::unique_ptr<ui::TRichEdit> layout(CreateReportTextComponent(this));
        layout->Lines()->Assign(&GetFormattedNote(FNote, chartCopy));
        // A printer exception becomes text in errMsg here, so the message and the remaining steps
        // below still run.
        try {
            PrintWindowsReport(layout.get(), PAGE_BREAK, Caption(), errMsg, false);
        } catch (const ui::EPrinter& error) {
            errMsg = error.what();
        }
    }
    if (!errMsg.empty()) InfoBox(errMsg, TX_ERR_CAP, ui::MB_OK);
    // The default is stored by the first piece of the id, while the session's current printer
    // keeps the whole id, because PrintNote splits the name off it and selects the row by it.
    if (chkDefault->Checked()) SaveDefaultPrinter(Piece(device, ';', 1));
    User->SetCurrentPrinter(device);
    Close();
}

void TfrmNotePrint::cmdCancelClick(rtl::TObject*) { Close(); }

// Prepares the form in a fixed order: copy choice, title, current printer, device list, selection.
// The last parameter is unnamed and has no effect.
void PrintNote(int ANote, const std::string& ANoteTitle, bool) {
    auto form = rtl::CreateUnique<TfrmNotePrint>(nullptr);
    TfrmNotePrint& f = *form;
    ResizeFormToFont(form.get());
    f.FNote = ANote;
    if (AllowChartPrintForNote(ANote)) {
        f.radChartCopy->SetChecked(true);
    } else {
        // The chart copy button is disabled as well as unchecked, so the user cannot switch back
        // to a copy this document does not allow.
        f.radChartCopy->SetEnabled(false);
        f.radWorkCopy->SetChecked(true);
    }
    f.lblNoteTitle->SetText(ANoteTitle);
    // A list text of "Jan 05,24", a tab and "WARD NOTE, 3 EAST" gives the caption "Print WARD
    // NOTE": first the part after the tab, then the part before its first comma.
    f.SetCaption("Print " + Piece(Piece(ANoteTitle, '\t', 2), ',', 1));
    const std::string defaultPrinter = GetDefaultPrinter(User->RUR(), Encounter ? Encounter->Location() : 0);
    // The first print of a session adopts the default; later ones keep the device that cmdOKClick
    // remembered.
    if (User->CurrentPrinter().empty()) User->SetCurrentPrinter(defaultPrinter);
    if (ui::Printer()->Printers()->Count() > 0) {
        f.cboDevice->Items()->Add(WindowsPrinterItem);
        f.cboDevice->Items()->Add(OstrelPrintersSeparator);
    }
    const std::string current = User->CurrentPrinter();
    if (!current.empty()) {
        // Loading starts at the current device's name so that its row is among those fetched when
        // SelectByID looks for it.
        f.cboDevice->InitLongList(Piece(current, ';', 2));
        f.cboDevice->SelectByID(current);
    } else {
        f.cboDevice->InitLongList("");
    }
    // Called by hand to fill in margin and page length for the preselected row.
    // DisplaySelectDevice follows because this handler returns early when no row is selected.
    f.cboDeviceChange(f.cboDevice);
    f.DisplaySelectDevice();
    if (defaultPrinter == WindowsPrinterID && current == WindowsPrinterID)
        f.cmdOKClick(f.cmdOK);
    else
        form->ShowModal();
}

}  // namespace zelt
