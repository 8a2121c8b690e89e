// The patient inquiry viewer: the host's inquiry text of the current patient, printable, with a
// way back to patient selection.
#pragma once

#include "foundation/fBase508Form.h"

namespace ui {
class TButton;
class TLabel;
class TPanel;
class TPrintDialog;
class TRichEdit;
}  // namespace ui

namespace zelt {

class TfrmPtDemo : public TfrmBase508Form {
public:
    explicit TfrmPtDemo(rtl::TComponent* AOwner);

    ui::TRichEdit* memPtDemo;
    ui::TLabel* lblFontTest;
    ui::TPanel* pnlTop;
    ui::TButton* cmdNewPt;
    ui::TButton* cmdPrint;
    ui::TButton* cmdClose;
    ui::TPrintDialog* dlgPrintReport;
    bool FNewPt = false;

    void cmdNewPtClick(rtl::TObject* Sender);
    void cmdPrintClick(rtl::TObject* Sender);

private:
    void FormCreate(rtl::TObject* Sender);
    void SizeToText();
};

// Shows the inquiry of the current patient when its DFN is a number above 0; NewPt tells whether
// the user chose "Select New Patient".
void PatientInquiry(bool& NewPt);

}  // namespace zelt
