// The print dialog of orders: which kinds of copies the host prints for a set of orders (chart
// copies, labels, requisitions, work copies) and on which of its devices.
#pragma once

#include <string>

#include "foundation/fBase508Form.h"
#include "orders/rOrders.h"

namespace ui {
class TButton;
class TCheckBox;
class TLabel;
class TMemo;
}  // namespace ui

namespace zelt {

class TQBListBox;

// The parameters of the latest print (the dialog's handlers read them while it is open).
extern TPrintParams PrintParams;

class TfrmOrdersPrint : public TfrmBase508Form {
public:
    explicit TfrmOrdersPrint(rtl::TComponent* AOwner);

    ui::TLabel* lblDevice;
    ui::TMemo* lblPart1;
    ui::TMemo* lblPart2;
    ui::TCheckBox* ckChartCopy;
    ui::TCheckBox* ckLabels;
    ui::TCheckBox* ckRequisitions;
    ui::TCheckBox* ckWorkCopy;
    TQBListBox* lstChartDevice;
    TQBListBox* lstLabelDevice;
    TQBListBox* lstReqDevice;
    TQBListBox* lstWorkDevice;
    ui::TButton* cmdChart;
    ui::TButton* cmdLabels;
    ui::TButton* cmdReqs;
    ui::TButton* cmdWork;
    ui::TButton* cmdOK;
    ui::TButton* cmdCancel;

    bool FPrintIt = false;
    std::string FDevices;
    char FNature = '\0';

    // The four rows from the prompt characters and devices, then the devices of the rows that
    // print by themselves.
    void LayOutRows(const TPrintParams& Params);
    // The device IENs of the selected device items, in row order ("^^^" for none).
    std::string DeviceInfo() const;

    void cmdOKClick(rtl::TObject* Sender);
    void cmdCancelClick(rtl::TObject* Sender);

    struct TRow {
        ui::TCheckBox* Check;
        TQBListBox* Devices;
        ui::TButton* Change;
    };
    TRow Row(int Index) const;
    // The prompt character of row 0 to 3 in PrintParams.
    static char PromptOf(int Index);

protected:
    void DoCreate() override;

private:
    void ChangeDevice(int Index);
};

// Shows the dialog when the host's parameters offer a choice. DeviceInfo: the device IENs of
// chart copies, labels, requisitions and work copies ("^^^" when nothing prints); PrintIt: whether
// anything prints. With a nature the order list becomes the host's list. PrintLoc 0: the
// encounter's location. The main window's context stays busy while it runs.
void SetupOrdersPrint(rtl::TStrings* OrdersList, std::string& DeviceInfo, char Nature, bool SelectAll,
                      bool& PrintIt, const std::string& PrintTitle = "", int PrintLoc = 0);

}  // namespace zelt
