// The prerequisites box: text the host sends for a consult service or procedure before it is
// ordered; the order goes on only with Continue. The text can be printed.
#pragma once

#include <string>

#include "foundation/fBase508Form.h"
#include "platform/rtl/Strings.h"

namespace ui {
class TButton;
class TLabel;
class TPanel;
class TPrintDialog;
class TRichEdit;
}  // namespace ui

namespace zelt {

class TfrmPrerequisites : public TfrmBase508Form {
public:
    explicit TfrmPrerequisites(rtl::TComponent* AOwner);

    // Sizes the box to the text and puts the text and title in.
    void CreateReportBox(const rtl::TStrings* ReportText, const std::string& ReportTitle);
    // The printed lines: pages of 61 less the header's lines, each closed by a rule and its number.
    static void BuildPrintPages(const rtl::TStrings* Text, int HeaderLines, rtl::TStrings* Dest);

    void cmdContinueClick(rtl::TObject* Sender);
    void cmdCancelClick(rtl::TObject* Sender);
    void cmdPrintClick(rtl::TObject* Sender);

    ui::TLabel* lblFontTest;
    ui::TRichEdit* memReport;
    ui::TPanel* pnlButton;
    ui::TButton* cmdContinue;
    ui::TButton* cmdCancel;
    ui::TButton* cmdPrint;
    ui::TPrintDialog* dlgPrintReport;
};

// Set before the box shows: true only after Continue.
extern bool ContinueWithOrder;

// Shows the box modally; true when the user pressed Continue.
bool DisplayPrerequisites(const rtl::TStrings* ReportText, const std::string& ReportTitle);

}  // namespace zelt
