// The medications page: inpatient, outpatient and outside medications one above the other, the
// heights of the lower areas kept for the user.
#pragma once

#include "chart/fPage.h"

namespace ui {
class TPanel;
}  // namespace ui

namespace zelt {

class TfrmMeds : public TfrmPage {
public:
    explicit TfrmMeds(rtl::TComponent* AOwner);
    ~TfrmMeds() override;

    // Shares the page's height out between its areas, right after the page is made.
    void InitfMedsSize();

    ui::TPanel* pnlMedIn;   // inpatient medications, at the top
    ui::TPanel* pnlMedOut;  // outpatient medications
    ui::TPanel* pnlBottom;  // outside medications, at the bottom
    // Set while the page carries out an order action: the orders page then leaves its event
    // sheets alone.
    bool FActionOnMedsTab = false;
};

extern TfrmMeds* frmMeds;
// The main font size before the last font change.
extern int oldFont;

}  // namespace zelt
