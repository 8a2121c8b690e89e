// "Default Settings For Available ZELT Reports": one start date, stop date and maximum number of
// occurrences for every report of the Reports tab but health summaries, or the site's defaults.
// The relative date and the settings value here are the individual settings page's too.
#pragma once

#include <string>

#include "foundation/fBase508Form.h"

namespace ui {
class TButton;
class TEdit;
class TMemo;
}  // namespace ui

namespace zelt {

class TQBDateBox;
class TfrmReportPage;

// The dates of the report pages: the program's own short form, which the host reads back.
inline constexpr const char* ReportDateFormat = "mmm d,yyyy";

// The days a relative date "T", "T+n" or "T-n" stands for: its text after the first character as a
// whole number, 0 when it is none.
int RelativeDays(const std::string& Relative);
// Today moved by the days, in the pages' short form.
std::string ReportDateText(int Days);
// A report tab after new settings: its tree again, its first node selected and run.
void ReloadReportPage(TfrmReportPage* Page);

class TfrmOptionsReportsDefault : public TfrmBase508Form {
public:
    // Without the edit right the page only shows the settings.
    TfrmOptionsReportsDefault(rtl::TComponent* AOwner, bool AEditRight);

    TQBDateBox *odbStart, *odbStop;
    ui::TEdit* edtMax;
    ui::TMemo* memDefault;
    ui::TButton *btnOK, *btnDefault, *btnCancel;
    bool FEditRight;
    int startDate = 0, endDate = 0, maxOcurs = 0;
    std::string sDate, eDate;
    bool FMaxChanged = false;

    void odbStartExit();
    void odbStopExit();
    void edtMaxExit();
    void btnOKClick();
    void btnDefaultClick();
    void UpdateText();

private:
    // The settings value of the boxes: start ; stop ; maximum.
    std::string Value() const;
    std::string Confirmation(const std::string& FirstLine) const;
    void Refused(TQBDateBox* Box, const std::string& Message, const std::string& Text);
};

void DialogOptionsHSDefault(int topvalue, int leftvalue, int fontsize, int& actiontype);

}  // namespace zelt
