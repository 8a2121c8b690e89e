// The comment dialog of the problem list, "Annotate a problem".
#pragma once

#include <string>

#include "foundation/fBase508Form.h"

namespace ui {
class TButton;
class TEdit;
class TLabel;
}  // namespace ui

namespace zelt {

class TfrmProbCmt : public TfrmBase508Form {
public:
    explicit TfrmProbCmt(rtl::TComponent* AOwner);
    ui::TLabel* lblComment;
    ui::TEdit* edComment;
    ui::TButton *bbOK, *bbCancel;
    // 1 ^ today ^ comment ^ user, or "0^Cancelled"
    std::string fCmtResult = "0^Cancelled";
};

// A new comment: the dialog's answer, 1 ^ date ^ text ^ user or "0^Cancelled".
std::string NewComment();
// The same with the edit preset to piece 2 of OldValue.
std::string EditComment(const std::string& OldValue);

}  // namespace zelt
