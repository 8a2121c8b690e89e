// "Unresolved Entry": the question whether a term the lexicon did not resolve is entered as a
// free-text problem, with the request that the term be added to the lexicon.
#pragma once

#include <memory>
#include <string>

#include "foundation/fBase508Form.h"

namespace ui {
class TButton;
class TCheckBox;
class TEdit;
class TLabel;
class TMemo;
class TStaticText;
}  // namespace ui

namespace zelt {

class TfrmProbFreetext : public TfrmBase508Form {
public:
    explicit TfrmProbFreetext(rtl::TComponent* AOwner);
    ui::TLabel* lblIcon;  // the question mark beside the text
    ui::TMemo* memMessage;
    ui::TStaticText* lblUse;
    ui::TCheckBox* ckbKZQY;
    ui::TLabel* lblComment;
    ui::TEdit* edtComment;
    ui::TButton *bbYes, *bbNo;
};

// The dialog prepared for the term; the caller shows it modally. ICDVersion is system ^ name.
std::unique_ptr<TfrmProbFreetext> CreateFreetextMessage(const std::string& Term, const std::string& ICDVersion);

}  // namespace zelt
