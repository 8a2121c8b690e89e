// The "List Selected Documents" dialog: which documents a tab lists and how they are sorted,
// grouped and searched.
#pragma once

#include <cstdint>
#include <string>

#include "controls/QBCtrls.h"
#include "controls/QBDtTm.h"
#include "documents/uDNX.h"
#include "foundation/fBase508Form.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"

namespace zelt {

inline constexpr const char* TX_DATE_ERR = "Enter valid beginning and ending dates or press Cancel.";
inline constexpr const char* TX_DATE_ERR_CAP = "Error in Date Range";
inline constexpr const char* TX_AUTH_ERR = "You must select an author for this retrieval method.";
inline constexpr const char* TX_AUTH_ERR_CAP = "No author selected";

class TfrmDNXView : public TfrmBase508Form {
public:
    explicit TfrmDNXView(rtl::TComponent* AOwner);

    ui::TPanel* pnlBase;
    ui::TLabel* lblStatus;
    TQBListBox* lstStatus;
    ui::TLabel* lblBeginDate;
    TQBDateBox* calBeginDate;
    ui::TLabel* lblEndDate;
    TQBDateBox* calEndDate;
    ui::TLabel* lblAuthor;
    TQBComboBox* cboAuthor;
    ui::TLabel* lblMaxDocs;
    ui::TEdit* edMaxDocs;
    ui::TLabel* lblContains;
    ui::TEdit* txtKeyword;
    ui::TGroupBox* grpWhere;
    ui::TCheckBox* ckTitle;
    ui::TCheckBox* ckSubject;
    ui::TLabel* lblSortBy;
    TQBComboBox* cboSortBy;
    ui::TRadioGroup* radListSort;
    ui::TCheckBox* ckShowSubject;
    ui::TLabel* lblGroupBy;
    TQBComboBox* cboGroupBy;
    ui::TRadioGroup* radTreeSort;
    ui::TButton* cmdClear;
    ui::TButton* cmdOK;
    ui::TButton* cmdCancel;

    // The view being built.
    bool FChanged = false;
    std::string FBeginDate, FEndDate;
    double FWQBeginDate = 0, FWQEndDate = 0;
    std::string FStatus;
    int64_t FAuthor = 0;
    int FMaxDocs = 0;
    bool FShowSubject = false;
    std::string FSortBy;
    bool FListAscending = false;
    std::string FGroupBy;
    bool FTreeAscending = false;
    std::string FSearchField;
    std::string FKeyWord;
    bool FFiltered = false;
    TDNXContext FCurrentContext;

    void lstStatusSelect(rtl::TObject* Sender);
    // The OK rules; false when one refuses (its message shown), the dialog then stays open.
    bool ApplyOK();
    void cmdOKClick(rtl::TObject* Sender);
    void cmdCancelClick(rtl::TObject* Sender);
    void cmdClearClick(rtl::TObject* Sender);
    void ckSubjectClick(rtl::TObject* Sender);
};

// Opens the view dialog on CurrentContext (or, without ShowForm, runs its OK rules silently) and
// writes the view into DNXContext, whose SearchString stays. Answers whether the view changed.
bool SelectDNXView(int FontSize, bool ShowForm, const TDNXContext& CurrentContext, TDNXContext& DNXContext);

}  // namespace zelt
