// The properties of a discharge summary or addendum before it is created or when they change:
// title, dictation date/time, author, attending and, for a new summary, the admission it belongs
// to; choosing an admission with an unsigned summary offers to go on with that one.
#pragma once

#include <cstdint>
#include <string>

#include "dcsumm/uDCSumm.h"
#include "foundation/fBase508Form.h"

namespace ui {
class TButton;
class TLabel;
class TListItem;
class TPanel;
class TStaticText;
}  // namespace ui

namespace zelt {

class TCaptionListView;
class TQBComboBox;
class TQBDateBox;

class TfrmDCSummProperties : public TfrmBase508Form {
public:
    explicit TfrmDCSummProperties(rtl::TComponent* AOwner);

    ui::TLabel* lblNewTitle = nullptr;
    TQBComboBox* cboNewTitle = nullptr;
    ui::TLabel* lblDateTime = nullptr;
    TQBDateBox* calSumm = nullptr;
    ui::TLabel* lblAuthor = nullptr;
    TQBComboBox* cboAuthor = nullptr;
    ui::TLabel* lblAttending = nullptr;
    TQBComboBox* cboAttending = nullptr;
    ui::TButton* cmdOK = nullptr;
    ui::TButton* cmdCancel = nullptr;
    ui::TPanel* pnlTranscription = nullptr;
    TQBComboBox* cboTranscriptionist = nullptr;
    TQBComboBox* cboUrgency = nullptr;
    ui::TPanel* pnlAdmissions = nullptr;
    ui::TStaticText* lblAdmissions1 = nullptr;
    ui::TStaticText* lblAdmissions2 = nullptr;
    TCaptionListView* lstAdmissions = nullptr;

    void cboNewTitleClick();
    void cboNewTitleExit();
    void lstAdmissionsSelectItem(ui::TListItem* Item, bool Selected);
    void cmdOKClick();
    // The admissions of the patient with their summary states, into the list.
    void LoadAdmissions();

    int64_t FCosignIEN = 0;
    std::string FCosignName{};
    int FDocType = 0;
    int FAddend = 0;
    int FLastTitle = 0;
    std::string FAdmitDateTime{};
    int FLocation = 0;
    std::string FLocationName{};
    std::string FVisitStr{};
    int FEditIEN = 0;
    int64_t FLastCosigner = 0;
    std::string FLastCosignerName{};
    bool FShowAdmissions = false;
    bool FIDNoteTitlesOnly = false;

private:
    int SelectedTitle() const;
    void ShowAdmissionPanel();
    // The one-per-admission rule for the row's stay: false (with the refusal shown) when it holds.
    bool OnePerAdmissionAllows(const std::string& Line);
    void ClearAdmissionSelection();
    void ReloadFromSummary(const TEditDCSummRec& Rec);
};

// True when the user pressed OK and the checks passed; ASumm is then updated and ListBoxItem is
// empty or the list line of an existing summary chosen to go on with.
bool ExecuteDCSummProperties(TEditDCSummRec& ASumm, std::string& ListBoxItem, bool ShowAdmissions,
                             bool IDNoteTitlesOnly);

}  // namespace zelt
