/*
 * Turns the host's print parameters into four rows of check box, device list and Change button,
 * and the user's choices back into one string of device IENs joined by carets. SetupOrdersPrint
 * fetches the parameters, LayOutRows fills the rows and works out what prints without asking, and
 * the dialog opens only when there is something to ask. Whether a copy prints is carried by the
 * selected item of its row's list: both buttons first set those selections, then DeviceInfo reads
 * them. The handlers look up the prompts in the shared PrintParams, so LayOutRows has to store the
 * parameters before the dialog is shown.
 */
#include "orders/fOrdersPrint.h"

#include <array>

#include "chart/fDeviceSelect.h"
#include "chart/fPage.h"
#include "controls/QBCtrls.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "orders/uOrderChecks.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/StdCtrls.h"
#include "session/uCore.h"

namespace zelt {

TPrintParams PrintParams;

namespace {

// Four empty pieces joined by three carets, which is what DeviceInfo returns when no list has a
// selection. The comparisons with it hold only while there are four rows.
constexpr const char* NothingPrinted = "^^^";

// An unset prompt character counts like '0': the user is not asked, and the copy prints if the row
// has a device.
bool PrintsByItself(char Prompt) { return Prompt == '0' || Prompt == '\0'; }

std::string DeviceOfParams(int Index) {
    switch (Index) {
        case 0: return PrintParams.ChartCopyDevice;
        case 1: return PrintParams.LabelDevice;
        case 2: return PrintParams.RequisitionDevice;
        default: return PrintParams.WorkCopyDevice;
    }
}

// Device IEN of a list item: "IEN^name" from the host's parameters, or the picker's "IEN;name^...".
std::string DeviceIEN(const std::string& Item) { return Piece(Piece(Item, '^', 1), ';', 1); }

}  // namespace

TfrmOrdersPrint::TfrmOrdersPrint(rtl::TComponent* AOwner) : TfrmBase508Form(AOwner) {
    SetName("frmOrdersPrint");
    SetCaption("Print orders");
    SetPosition(ui::poScreenCenter);
    SetClientSize(470, 300);
    SetKeyPreview(true);
    lblPart1 = ui::Place<ui::TMemo>(this, this, "lblPart1", 8, 6, 454, 48);
    lblPart1->SetReadOnly(true);
    lblPart1->SetBorderStyle(ui::bsNone);
    lblPart2 = ui::Place<ui::TMemo>(this, this, "lblPart2", 8, 56, 454, 48);
    lblPart2->SetReadOnly(true);
    lblPart2->SetBorderStyle(ui::bsNone);
    lblDevice = ui::Place<ui::TLabel>(this, this, "lblDevice", 150, 108, 200, 16);
    lblDevice->SetCaption("Print to device:");
    struct Design {
        const char* Check;
        const char* Caption;
        const char* List;
        const char* Button;
    };
    const std::array<Design, 4> rows{{
        {"ckChartCopy", "Chart Copies", "lstChartDevice", "cmdChart"},
        {"ckLabels", "Labels", "lstLabelDevice", "cmdLabels"},
        {"ckRequisitions", "Requisitions", "lstReqDevice", "cmdReqs"},
        {"ckWorkCopy", "Work Copies", "lstWorkDevice", "cmdWork"},
    }};
    std::array<ui::TCheckBox*, 4> checks{};
    std::array<TQBListBox*, 4> lists{};
    std::array<ui::TButton*, 4> buttons{};
    for (int i = 0; i < 4; ++i) {
        const int top = 128 + i * 32;
        checks[i] = ui::Place<ui::TCheckBox>(this, this, rows[i].Check, 8, top + 4, 136, 20);
        checks[i]->SetCaption(rows[i].Caption);
        lists[i] = rtl::Create<TQBListBox>(this);
        lists[i]->SetName(rows[i].List);
        lists[i]->SetParent(this);
        lists[i]->SetBounds(150, top, 226, 26);
        lists[i]->SetPieces("2");
        lists[i]->SetCaption("Print to device:");
        buttons[i] = ui::Place<ui::TButton>(this, this, rows[i].Button, 384, top, 78, 25);
        buttons[i]->SetCaption("Change");
        buttons[i]->SetEnabled(false);
        // A device can be changed only while its copy is ticked, and not at all for prompt '2',
        // where the host's device is fixed.
        checks[i]->OnClick = [this, i](rtl::TObject*) {
            TRow row = Row(i);
            row.Change->SetEnabled(row.Check->Checked() && PromptOf(i) != '2');
        };
        buttons[i]->OnClick = [this, i](rtl::TObject*) { ChangeDevice(i); };
        // The selected item means "this copy prints", so a click must not leave one behind; the
        // selection is undone at once. The lists of rows that print by themselves are disabled by
        // LayOutRows, so their selection stays.
        lists[i]->OnClick = [list = lists[i]](rtl::TObject*) { list->SetItemIndex(-1); };
    }
    ckChartCopy = checks[0], ckLabels = checks[1], ckRequisitions = checks[2], ckWorkCopy = checks[3];
    lstChartDevice = lists[0], lstLabelDevice = lists[1], lstReqDevice = lists[2], lstWorkDevice = lists[3];
    cmdChart = buttons[0], cmdLabels = buttons[1], cmdReqs = buttons[2], cmdWork = buttons[3];
    cmdOK = ui::Place<ui::TButton>(this, this, "cmdOK", 100, 264, 160, 27);
    cmdOK->SetCaption("Print All Checked Items");
    cmdOK->SetDefault(true);
    cmdCancel = ui::Place<ui::TButton>(this, this, "cmdCancel", 266, 264, 196, 27);
    cmdCancel->SetCaption("Print Highlighted Items Only");
    cmdOK->OnClick = [this](rtl::TObject* Sender) { cmdOKClick(Sender); };
    cmdCancel->OnClick = [this](rtl::TObject* Sender) { cmdCancelClick(Sender); };
    // Esc closes on release and keeps what the dialog holds: the rows that print by themselves
    OnKeyUp = [this](rtl::TObject*, ui::Word& Key, ui::TShiftState) {
        if (Key == ui::VK_ESCAPE) {
            Key = 0;
            SetModalResult(ui::mrCancel);
        }
    };
}

// The texts go in once the form is made: lines given to these memos while it is being made do
// not survive its creation.
void TfrmOrdersPrint::DoCreate() {
    TfrmBase508Form::DoCreate();
    lblPart1->Lines()->Clear();
    lblPart1->Lines()->Add("One or more of the following prints are available for this set of orders. ");
    lblPart1->Lines()->Add(" ");
    lblPart1->Lines()->Add("Check those you desire and select a device, if necessary.  ");
    lblPart2->Lines()->Clear();
    lblPart2->Lines()->Add("Highlighted items are configured to print automatically in all cases ");
    lblPart2->Lines()->Add("for ");
    lblPart2->Lines()->Add("this location.  Greyed out items are not available.");
}

TfrmOrdersPrint::TRow TfrmOrdersPrint::Row(int Index) const {
    switch (Index) {
        case 0: return {ckChartCopy, lstChartDevice, cmdChart};
        case 1: return {ckLabels, lstLabelDevice, cmdLabels};
        case 2: return {ckRequisitions, lstReqDevice, cmdReqs};
        default: return {ckWorkCopy, lstWorkDevice, cmdWork};
    }
}

char TfrmOrdersPrint::PromptOf(int Index) {
    switch (Index) {
        case 0: return PrintParams.PromptForChartCopy;
        case 1: return PrintParams.PromptForLabels;
        case 2: return PrintParams.PromptForRequisitions;
        default: return PrintParams.PromptForWorkCopy;
    }
}

void TfrmOrdersPrint::LayOutRows(const TPrintParams& Params) {
    PrintParams = Params;
    for (int i = 0; i < 4; ++i) {
        TRow row = Row(i);
        const std::string device = DeviceOfParams(i);
        const char prompt = PromptOf(i);
        // A row that prints by itself is locked. With a device it is ticked, highlighted and has
        // its item selected, which is what makes DeviceInfo report it; without one it stays
        // unticked and empty.
        if (PrintsByItself(prompt)) {
            row.Check->SetChecked(!device.empty());
            row.Check->SetEnabled(false);
            row.Devices->Clear();
            if (!device.empty()) {
                row.Devices->Items()->Add(device);
                row.Devices->SetItemIndex(0);
                row.Check->Font()->SetStyle(ui::fsBold);
                row.Check->Font()->SetColor(Get508CompliantColor(ui::clInfoText));
                row.Check->SetColor(Get508CompliantColor(ui::clInfoBk));
            }
            row.Devices->SetEnabled(false);
            row.Change->SetEnabled(false);
        } else if (prompt == '1' || prompt == '2') {
            row.Check->SetChecked(false);
            // Prompt '1' can be ticked without a device because Change can still supply one.
            // Prompt '2' has no such way out, so it needs the host's device from the start.
            row.Check->SetEnabled(prompt == '1' || !device.empty());
            row.Devices->Clear();
            // The device is listed but not selected: it counts only once cmdOKClick finds the row
            // ticked.
            if (!device.empty()) row.Devices->Items()->Add(device);
            row.Change->SetEnabled(false);
        } else if (prompt == '*') {
            row.Check->SetChecked(false);
            row.Check->SetEnabled(false);
            row.Devices->Clear();
            row.Devices->SetEnabled(false);
            row.Change->SetEnabled(false);
        }
    }
    // At this point only rows that print by themselves have a selected item, so this is the answer
    // if the dialog is never shown or is closed with Esc straight away. With chart copies
    // automatic on device 12 and labels to be asked, it is "12^^^".
    FDevices = DeviceInfo();
    FPrintIt = FDevices != NothingPrinted;
}

std::string TfrmOrdersPrint::DeviceInfo() const {
    std::string info;
    for (int i = 0; i < 4; ++i) {
        TQBListBox* list = Row(i).Devices;
        // The separator is written for empty rows too, so a device keeps its row's position:
        // labels alone on device 7 give "^7^^".
        if (i > 0) info += "^";
        const int index = list->ItemIndex();
        // Both item formats come down to the IEN: "12^LASER" and "12;LASER^X" each give "12".
        if (index >= 0 && index < list->Items()->Count()) info += DeviceIEN(list->Items()->Strings(index));
    }
    return info;
}

void TfrmOrdersPrint::ChangeDevice(int Index) {
    const std::string chosen = SelectDevice(this, Encounter ? Encounter->Location() : 0, false, "");
    // Nothing picked keeps the device the row already had.
    if (chosen.empty()) return;
    TQBListBox* list = Row(Index).Devices;
    list->Clear();
    // The new device is left unselected; cmdOKClick selects it if the row is still ticked.
    list->Items()->Add(chosen);
}

void TfrmOrdersPrint::cmdOKClick(rtl::TObject*) {
    for (int i = 0; i < 4; ++i) {
        TRow row = Row(i);
        // Rows are judged by tick and device together: a ticked row with an empty list gets -1 and
        // counts as not chosen.
        row.Devices->SetItemIndex(row.Check->Checked() && row.Devices->Items()->Count() > 0 ? 0 : -1);
    }
    FDevices = DeviceInfo();
    if (FDevices == NothingPrinted) {
        FPrintIt = false;
        InfoBox("No copies were selected for printing.  Check a copy type, or Cancel.", "Nothing Selected!", ui::MB_OK);
        // No modal result is set here, so the dialog stays open for another try.
        return;
    }
    FPrintIt = true;
    SetModalResult(ui::mrOk);
}

void TfrmOrdersPrint::cmdCancelClick(rtl::TObject*) {
    // Without a nature this button is "Cancel Print" and drops everything, including the rows that
    // would print by themselves.
    if (FNature == '\0') {
        FDevices = NothingPrinted;
        FPrintIt = false;
        SetModalResult(ui::mrCancel);
        return;
    }
    for (int i = 0; i < 4; ++i) {
        TRow row = Row(i);
        const bool automatic = PrintsByItself(PromptOf(i));
        // With a nature the button means "highlighted items only": automatic rows keep their
        // device, and ticks the user made in the other rows are ignored.
        row.Devices->SetItemIndex(automatic && row.Check->Checked() && row.Devices->Items()->Count() > 0 ? 0 : -1);
    }
    FDevices = DeviceInfo();
    FPrintIt = FDevices != NothingPrinted;
    // The result is mrCancel even when something prints; SetupOrdersPrint goes by FPrintIt and
    // FDevices, not by the modal result.
    SetModalResult(ui::mrCancel);
}

void SetupOrdersPrint(rtl::TStrings* OrdersList, std::string& DeviceInfo, char Nature, bool, bool& PrintIt,
                      const std::string& PrintTitle, int PrintLoc) {
    IChartFrame* frame = ChartFrame();
    if (frame) frame->SetCCOWBusy(true);
    // The guard ends the busy state on every way out, exceptions included, and copes with there
    // being no chart frame.
    rtl::TScopeExit notBusy([frame] {
        if (frame) frame->SetCCOWBusy(false);
    });
    auto form = rtl::CreateUnique<TfrmOrdersPrint>(nullptr);
    if (!PrintTitle.empty()) form->SetCaption("Print Orders for " + PrintTitle);
    ResizeFormToFont(form.get());
    form->FPrintIt = false;
    form->FNature = Nature;
    // Without a nature the second button prints nothing, so its caption and the lower text drop
    // the highlighted items.
    if (Nature == '\0') {
        form->cmdCancel->SetCaption("Cancel Print");
        form->lblPart2->Lines()->Clear();
        form->lblPart2->Lines()->Add("Greyed out items are not available.");
    }
    TPrintParams params;
    OrderPrintDeviceInfo(OrdersList, params, Nature, PrintLoc);
    // This must come before the test below, since it stores the parameters in PrintParams and sets
    // the result used when no dialog is shown.
    form->LayOutRows(params);
    if (PrintParams.AnyPrompts) form->ShowModal();
    DeviceInfo = form->FDevices;
    PrintIt = form->FPrintIt;
}

}  // namespace zelt
