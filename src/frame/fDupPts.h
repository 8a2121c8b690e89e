// The similar-patients dialog: the patients whose names or identifiers resemble the one chosen,
// from which the user picks the right one (or cancels the choice).
#pragma once

#include <string>

#include "foundation/fBase508Form.h"
#include "platform/rtl/Strings.h"

namespace ui {
class TButton;
class TLabel;
class TListView;
}  // namespace ui

namespace zelt {

class TfrmDupPts : public TfrmBase508Form {
public:
    explicit TfrmDupPts(rtl::TComponent* AOwner);

    ui::TLabel* lblSelDupPts;
    ui::TListView* lboSelPt;
    ui::TButton* btnOK;
    ui::TButton* btnCancel;

    void btnOKClick();

private:
    void FormCreate();
};

// The answer of the dialog: a DFN, or "Cancel".
extern std::string DupDFN;
// The lines it shows: DFN ^ name ^ birth date ^ identifier.
extern rtl::TStringList PtStrs;

}  // namespace zelt
