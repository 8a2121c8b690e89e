// "Immediate Collection Times": when the laboratory collects at once, and a time it accepts.
#pragma once

#include <string>

#include "foundation/fBase508Form.h"

namespace ui {
class TLabel;
}

namespace zelt {

class TCaptionMemo;
class TQBAlignButton;
class TQBAutoPanel;
class TQBDateBox;

class TfrmODLabImmedColl : public TfrmBase508Form {
public:
    explicit TfrmODLabImmedColl(rtl::TComponent* AOwner);
    void FormShow();
    void cmdOKClick();
    void cmdCancelClick();
    void calImmedCollectKeyUp(ui::Word& Key);

    TQBAutoPanel* pnlBase;
    ui::TLabel* lblImmedColl;
    TCaptionMemo* memImmedCollect;
    TQBDateBox* calImmedCollect;
    TQBAlignButton* cmdOK;
    TQBAlignButton* cmdCancel;
    std::string FCollTime;
};

// CollTime (empty: the laboratory's earliest) to start from; the date box's text of a valid
// immediate collection time, or "-1".
std::string SelectImmediateCollectTime(int FontSize, const std::string& CollTime);

}  // namespace zelt
