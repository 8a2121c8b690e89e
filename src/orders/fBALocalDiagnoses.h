// "Assign Diagnoses to Order(s)": up to four diagnoses for a billable order, one of them primary,
// picked by section (the encounter form's, the active problems, the personal list, the encounter's)
// or found in the lexicon; chosen ones may go to the problem list and the personal list on OK.
#pragma once

#include <memory>
#include <string>

#include "foundation/fAutoSz.h"
#include "platform/rtl/Strings.h"

namespace ui {
class TButton;
class TCheckBox;
class TGroupBox;
class TLabel;
class TListView;
class TListItem;
}  // namespace ui

namespace zelt {

class TQBListBox;
struct TBADxRecord;

class TfrmBALocalDiagnoses : public TfrmAutoSz {
public:
    explicit TfrmBALocalDiagnoses(rtl::TComponent* AOwner);

    // Caller 3 is the consult order dialog: the form works on BAConsultDxList.
    static void Enter(int CallerCode, const rtl::TStrings* OrderIDs);
    static std::unique_ptr<TBADxRecord> LoadTempRec(const std::string& OrderID);

    ui::TLabel* lblPatientName;
    TQBListBox* lbOrders;
    TQBListBox* lbSections;
    TQBListBox* lbDiagnosis;
    ui::TButton* btnOther;
    ui::TGroupBox* gbProvDiag;
    ui::TListView* lvDxGrid;
    ui::TCheckBox* cbAddToPL;
    ui::TCheckBox* cbAddToPDList;
    ui::TButton *btnPrimary, *btnRemove, *btnSelectAll, *btnOK, *btnCancel;
    int inactiveCodes = 0;

    void FormShow();
    void FormActivate();
    void lbSectionsClick();
    void lbDiagnosisClick();
    void btnOtherClick();
    void btnPrimaryClick();
    void btnRemoveClick();
    void btnSelectAllClick();
    void cbAddToPLClick();
    void cbAddToPDListClick();
    void lvDxGridClick();
    void btnOKClick();
    void btnCancelClick();

private:
    void BuildForm();
    void ListSection(const std::string& Name);
    bool HasCode(const std::string& Code) const;
    void AddToGrid(const std::string& GridText);
    void EnsurePrimary();
    void UpdateBoxesFor(const std::string& GridText);
    void SetCaptionsFromBoxes();
    void SetBoxChecked(ui::TCheckBox* Box, bool Checked);
    bool FSettingBox = false;
    int FLastHintItemNum = -1;
};

inline TfrmBALocalDiagnoses* frmBALocalDiagnoses = nullptr;
// The once-a-run warning of both diagnosis dialogs about problems with inactive codes.
std::string InactiveCodesWarning(int Count);
inline constexpr int BACallerConsult = 3;

}  // namespace zelt
