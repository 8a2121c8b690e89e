// The allergy detail box: the report box with buttons to add an allergy and to mark the shown one
// entered in error.
#pragma once

#include <cstdint>
#include <string>

#include "reports/fRptBox.h"

namespace zelt {

class TfrmAllgyBox : public TfrmReportBox {
public:
    explicit TfrmAllgyBox(rtl::TComponent* AOwner);

    ui::TButton* cmdAdd;
    ui::TButton* cmdEdit;   // hidden; keeps its place in the row
    ui::TButton* cmdInactivate;
    int64_t FAllergyIEN = 0;

    void cmdAddClick(rtl::TObject* Sender);
    void cmdInactivateClick(rtl::TObject* Sender);
};

// Lays the box out for the text (sizes, buttons, title) the way AllergyBox shows it.
TfrmAllgyBox* CreateAllergyBox(const rtl::TStrings* ReportText, const std::string& ReportTitle, bool AllowPrint,
                               int64_t AllergyIEN);

// Shows the allergy's details modally; an empty text is loaded from the host first.
void AllergyBox(const rtl::TStrings* ReportText, const std::string& ReportTitle, bool AllowPrint, int64_t AllergyIEN);

}  // namespace zelt
