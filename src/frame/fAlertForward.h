// The forward dialog: the alert's text, the persons who are to receive it and a comment.
#pragma once

#include <string>

#include "foundation/fBase508Form.h"

namespace ui {
class TButton;
class TLabel;
class TMemo;
}  // namespace ui

namespace zelt {

class TQBComboBox;
class TQBListBox;

class TfrmAlertForward : public TfrmBase508Form {
public:
    explicit TfrmAlertForward(rtl::TComponent* AOwner);

    ui::TMemo* memAlert;
    ui::TLabel* SrcLabel;
    TQBComboBox* cboSrcList;
    ui::TButton* btnAddAlert;
    ui::TButton* btnRemoveAlertFwrd;
    ui::TButton* btnRemoveAllAlertFwrd;
    ui::TLabel* DstLabel;
    TQBListBox* DstList;
    ui::TLabel* lblComment;
    ui::TMemo* memComment;
    ui::TButton* cmdOK;
    ui::TButton* cmdCancel;

    void btnAddAlertClick();
    void btnRemoveAlertFwrdClick();
    void btnRemoveAllAlertFwrdClick();
    void DstListChange();
    void cmdOKClick();

private:
    void cboSrcListChange();
    bool RemovingAll = false;
};

// The alert being forwarded.
extern std::string XQAID;

// Alert is XQAID ^ the text shown; the dialog is modal and the answer always true.
bool ForwardAlertTo(const std::string& Alert);

}  // namespace zelt
