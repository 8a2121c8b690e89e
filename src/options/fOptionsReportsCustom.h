// "Individual ZELT Report Settings": every report of the Reports tab with its own start date, stop
// date and maximum number of occurrences, in a grid whose cells open editors laid over them; the
// changed rows are applied to the host.
#pragma once

#include <string>

#include "foundation/fBase508Form.h"
#include "platform/ui/Messages.h"

namespace ui {
class TButton;
class TEdit;
class TLabel;
class TWinControl;
}  // namespace ui

namespace zelt {

class TCaptionStringGrid;
class TQBDateBox;

// Posted to the page to open an editor with the key that opened it: WParam the key's character,
// LParam the editor (1 start, 2 stop, 3 maximum).
inline constexpr ui::UINT UM_REPORTEDITOR = 0x281D;

class TfrmOptionsReportsCustom : public TfrmBase508Form {
public:
    // Without the edit right the page only shows the settings.
    TfrmOptionsReportsCustom(rtl::TComponent* AOwner, bool AEditRight);

    TCaptionStringGrid* grdReport;
    TQBDateBox *odbStart, *odbStop;
    ui::TEdit* edtMax;
    TQBDateBox* odbTool;  // hidden: turns a grid date into a relative date
    ui::TLabel* lblSearch;
    ui::TEdit* edtSearch;
    ui::TButton *btnOK, *btnApply, *btnCancel;
    bool FEditRight;
    std::string sDate, eDate;
    int maxOcurs = 0;

    void FormShow();
    // Opens the editor of the cell; a key (0 for none) replaces its text.
    void ShowEditor(int ACol, int ARow, char32_t AKey);
    void HideEditors();
    void grdReportMouseDown(int X, int Y);
    void grdReportKeyPress(char32_t& Key);
    void grdReportKeyDown(ui::Word& Key, ui::TShiftState Shift);
    void odbStartExit();
    void odbStopExit();
    void edtMaxExit();
    void edtSearchChange();
    void btnApplyClick();
    void btnOKClick();
    // The report ID of a row, and whether the row carries the change mark.
    std::string ReportID(int ARow) const;
    bool Changed(int ARow) const;
    ui::TWinControl* EditorOf(int Index) const;

private:
    void UMShowEditor(ui::TMessage& Message);
    void DateExit(TQBDateBox* Editor, int Column, int OtherColumn, const std::string& Kept, const char* Invalid,
                  const char* WrongOrder);
    void MarkRow(int ARow);
    // Refuses in place: the message, then the editor shown again with Text, focused and selected.
    void Refuse(ui::TWinControl* Editor, const std::string& Message, const std::string& Text);
    bool FHiding = false;  // editors being hidden by the page, whose exits change nothing
    bool FSearchSet = false;  // the page empties the search box
};

void DialogOptionsHSCustom(int topvalue, int leftvalue, int fontsize, int& actiontype);

}  // namespace zelt
