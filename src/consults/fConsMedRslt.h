// "Select Medicine Result": a result of the medicine package to attach to a procedure request, or
// an attached one to remove, with who did it, when, and extra alert recipients.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "consults/fConsultAlertTo.h"
#include "foundation/fAutoSz.h"
#include "platform/ui/ImgList.h"
#include "platform/ui/ListView.h"
#include "platform/ui/StdCtrls.h"

namespace zelt {

class TQBComboBox;
class TQBDateBox;
class TfrmReportBox;

struct TMedResultRec {
    std::string Action;  // "ATTACH" or "REMOVE", set by the caller
    std::string ResultPtr;
    double DateTimeofAction = 0;
    int64_t ResponsiblePerson = 0;
    TRecipientList AlertsTo;
};

class TfrmConsMedRslt : public TfrmAutoSz {
public:
    explicit TfrmConsMedRslt(rtl::TComponent* AOwner);
    ~TfrmConsMedRslt() override;

    ui::TLabel* lblDateofAction;
    TQBDateBox* calDateofAction;
    ui::TLabel* lblActionBy;
    TQBComboBox* cboPerson;
    ui::TButton* cmdDetails;
    ui::TLabel* lblResults;
    ui::TListView* lstMedResults;
    ui::TCheckBox* ckAlert;
    ui::TButton* cmdOK;
    ui::TButton* cmdCancel;

    TfrmReportBox* FShowDetails = nullptr;
    rtl::TNotifyEvent FOldShowDetailsOnDestroy;
    TMedResultRec FMedResult;
    bool FChanged = false;

    // Fills the list from the host's lines; the flag picture goes in front of a row whose
    // piece 5 is above 0.
    void LoadResults(const rtl::TStrings& Lines);
    // The ID of each row, in order.
    const rtl::TStringList& ResultIDs() const { return FIDs; }
    void cmdDetailsClick();
    void ckAlertClick();
    void cmdOKClick();
    void cmdCancelClick();

private:
    void ShowDetailsDestroy(rtl::TObject* Sender);
    std::unique_ptr<ui::TImageList> FImages;
    rtl::TStringList FIDs;
};

// The text other programs are told about for a result ID ("7101;WKZQ(691.5,"): "MED^691.5;7101".
std::string MedResultNotifyText(const std::string& ResultID);

// Shows the dialog for MedResult.Action on the consult; True with an empty result and no dialog
// when the host has nothing to offer, else whether the user pressed OK. MedResult comes back with
// the choice and an empty Action.
bool SelectMedicineResult(int ConsultIEN, const std::string& FormTitle, TMedResultRec& MedResult);

}  // namespace zelt
