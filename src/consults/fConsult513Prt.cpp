// The SF 513 print dialog.
#include "consults/fConsult513Prt.h"

#include <memory>

#include "chart/fDeviceSelect.h"
#include "consults/rConsults.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/RichEdit.h"
#include "reports/rReports.h"
#include "session/rCore.h"
#include "session/uCore.h"

namespace zelt {

namespace {

constexpr const char* TX_NODEVICE = "A device must be selected to print, or press 'Cancel' to not print.";
constexpr const char* TX_NODEVICE_CAP = "Device Not Selected";
constexpr const char* TX_ERR_CAP = "Print Error";

}  // namespace

Tfrm513Print::Tfrm513Print(rtl::TComponent* AOwner) : TfrmAutoSz(AOwner) {
    SetName("frm513Print");
    SetCaption("Print SF 513");
    SetPosition(ui::poScreenCenter);
    SetClientSize(440, 360);
    memConsultTitle = ui::Place<ui::TMemo>(this, this, "memConsultTitle", 8, 8, 424, 36);
    memConsultTitle->SetReadOnly(true);
    memConsultTitle->SetText("Consult Title, Date/Time of Consult, Location");
    grpChooseCopy = ui::Place<ui::TGroupBox>(this, this, "grpChooseCopy", 8, 50, 130, 70);
    grpChooseCopy->SetCaption("Print");
    radChartCopy = ui::Place<ui::TRadioButton>(this, grpChooseCopy, "radChartCopy", 8, 20, 110, 17);
    radChartCopy->SetCaption("&Chart Copy");
    radChartCopy->SetChecked(true);
    radWorkCopy = ui::Place<ui::TRadioButton>(this, grpChooseCopy, "radWorkCopy", 8, 42, 110, 17);
    radWorkCopy->SetCaption("&Work Copy");
    for (ui::TRadioButton* r : {radChartCopy, radWorkCopy}) r->OnClick = [this](rtl::TObject*) { DisplaySelectDevice(); };
    grpDevice = ui::Place<ui::TGroupBox>(this, this, "grpDevice", 146, 50, 286, 240);
    grpDevice->SetCaption("Device");
    cboDevice = ui::Place<TQBComboBox>(this, grpDevice, "cboDevice", 8, 18, 270, 180);
    cboDevice->SetStyle(qbcsSimple);
    cboDevice->SetLongList(true);
    cboDevice->SetPieces("2,4");
    cboDevice->SetTabPositions("30");
    cboDevice->SetSynonymChars("<>");
    cboDevice->SetCaption("Device");
    cboDevice->OnChange = [this](rtl::TObject*) { cboDeviceChange(); };
    cboDevice->OnNeedData = [this](rtl::TObject*, const std::string& StartFrom, int Direction, int) {
        cboDevice->ForDataUse(SubsetOfDevices(StartFrom, Direction));
    };
    lblRightMargin = ui::Place<ui::TLabel>(this, grpDevice, "lblRightMargin", 8, 210, 70, 13);
    lblRightMargin->SetCaption("Right Margin");
    txtRightMargin = ui::Place<ui::TEdit>(this, grpDevice, "txtRightMargin", 80, 206, 50, 21);
    txtRightMargin->SetMaxLength(5);
    lblRightMargin->SetFocusControl(txtRightMargin);
    lblPageLength = ui::Place<ui::TLabel>(this, grpDevice, "lblPageLength", 140, 210, 70, 13);
    lblPageLength->SetCaption("Page Length");
    txtPageLength = ui::Place<ui::TEdit>(this, grpDevice, "txtPageLength", 214, 206, 50, 21);
    txtPageLength->SetMaxLength(5);
    lblPageLength->SetFocusControl(txtPageLength);
    lblPrintTo = ui::Place<ui::TLabel>(this, this, "lblPrintTo", 8, 298, 424, 13);
    chkDefault = ui::Place<ui::TCheckBox>(this, this, "chkDefault", 8, 326, 220, 17);
    chkDefault->SetCaption("Save as user's default printer");
    dlgWinPrinter = rtl::Create<ui::TPrintDialog>(this);
    cmdOK = ui::Place<ui::TButton>(this, this, "cmdOK", 276, 326, 75, 25);
    cmdOK->SetCaption("OK");
    cmdOK->SetDefault(true);
    cmdOK->OnClick = [this](rtl::TObject*) { cmdOKClick(); };
    cmdCancel = ui::Place<ui::TButton>(this, this, "cmdCancel", 357, 326, 75, 25);
    cmdCancel->SetCaption("Cancel");
    cmdCancel->SetCancel(true);
    cmdCancel->OnClick = [this](rtl::TObject*) { Close(); };
}

void Tfrm513Print::cboDeviceChange() {
    const int index = cboDevice->ItemIndex();
    if (index < 0) return;
    const std::string line = cboDevice->Items()->Strings(index);
    txtRightMargin->SetText(Piece(line, '^', 4));
    txtPageLength->SetText(Piece(line, '^', 5));
    DisplaySelectDevice();
}

void Tfrm513Print::DisplaySelectDevice() {
    const std::string copy = radChartCopy->Checked() ? "Print Chart Copy on:  " : "Print Work Copy on:  ";
    lblPrintTo->SetCaption(copy + Piece(cboDevice->ItemID(), ';', 2));
}

void Tfrm513Print::cmdOKClick() {
    const std::string device = cboDevice->ItemID();
    if (device.empty()) {
        InfoBox(TX_NODEVICE, TX_NODEVICE_CAP, ui::MB_OK);
        return;
    }
    const std::string copy = radChartCopy->Checked() ? "C" : "W";
    std::string errMsg;
    if (Piece(device, ';', 1) != "WIN") {
        // the host prints by the device's name
        PrintSF513ToDevice(FConsult, Piece(device, ';', 2), copy, errMsg);
        if (!Piece(errMsg, '^', 2).empty()) InfoBox(Piece(errMsg, '^', 2), TX_ERR_CAP, ui::MB_OK);
    } else if (dlgWinPrinter->Execute()) {
        std::unique_ptr<ui::TRichEdit> layout(CreateReportTextComponent(this));
        layout->Lines()->Assign(&GetFormattedSF513(FConsult, copy));
        errMsg.clear();
        try {
            PrintWindowsReport(layout.get(), ReportPageBreak, Caption(), errMsg, false);
        } catch (const ui::EPrinter& error) {
            errMsg = error.what();
        }
        if (!errMsg.empty()) InfoBox(errMsg, TX_ERR_CAP, ui::MB_OK);
    }
    if (chkDefault->Checked()) SaveDefaultPrinter(Piece(device, ';', 1));
    User->SetCurrentPrinter(device);
    Close();
}

void PrintSF513(int AConsult, const std::string& AConsultTitle) {
    auto form = rtl::CreateUnique<Tfrm513Print>(nullptr);
    Tfrm513Print& f = *form;
    ResizeFormToFont(form.get());
    f.memConsultTitle->SetText(AConsultTitle);
    f.FConsult = AConsult;
    const std::string defaultPrinter = GetDefaultPrinter(User->RUR(), Encounter ? Encounter->Location() : 0);
    if (User->CurrentPrinter().empty()) User->SetCurrentPrinter(defaultPrinter);
    if (ui::Printer()->Printers()->Count() > 0) {
        f.cboDevice->Items()->Add(WindowsPrinterItem);
        f.cboDevice->Items()->Add(OstrelPrintersSeparator);
    }
    const std::string current = User->CurrentPrinter();
    if (!current.empty()) {
        f.cboDevice->InitLongList(Piece(current, ';', 2));
        f.cboDevice->SelectByID(current);
    } else {
        f.cboDevice->InitLongList("");
    }
    f.cboDeviceChange();
    f.DisplaySelectDevice();
    if (defaultPrinter == WindowsPrinterID && current == WindowsPrinterID)
        f.cmdOKClick();
    else
        form->ShowModal();
}

}  // namespace zelt
