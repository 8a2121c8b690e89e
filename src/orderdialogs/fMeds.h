// The medications page: inpatient, outpatient and outside medications one above the other, the
// heights of the lower areas kept for the user.
#pragma once

#include <string>
#include <vector>

#include "chart/fPage.h"
#include "meds/rMeds.h"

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

// One column of a medication row: its text and, in the medication column only, the part of the
// instructions after their break.
struct TMedColumn {
    std::string Text;
    std::string Detail;
};

// The word a row shows for a pending action code ("XX" and any other change: "Change").
std::string PendingActionText(const std::string& Code);
// The columns of a row for its record and the pending value of its order (code ^ new ID ^ new
// text ^ new location; empty for none). A "Suspended" status is kept as "Active/Susp".
std::vector<TMedColumn> MedRowColumns(TMedListRec& Med, const std::string& Pending, int ColumnCount);
// The row as read aloud: "caption: text detail" of every column with something to say.
std::string MedPlainText(const std::vector<TMedColumn>& Columns, const std::vector<std::string>& Captions);

extern TfrmMeds* frmMeds;
// The main font size before the last font change.
extern int oldFont;

}  // namespace zelt
