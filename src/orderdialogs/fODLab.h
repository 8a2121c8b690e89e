// "Order a Lab Test": a test from the short or the long list, its collection sample, specimen
// and urgency, the collection type with its date/time, how often and how long, and the comment
// the test requires. The test being ordered (the model of uODLabModel) reads the dialog's
// defaults and server key variables.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "orderdialogs/uConsultDialogs.h"
#include "orderdialogs/uODLabModel.h"
#include "orders/fODBase.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/Strings.h"

namespace ui {
class TLabel;
class TMenuItem;
class TPanel;
class TPopupMenu;
class TRadioGroup;
class TSpeedButton;
class TStaticText;
}  // namespace ui

namespace zelt {
class TCaptionEdit;
class TQBComboBox;
class TQBDateBox;
class TResponses;
class TfrmODBase;
}  // namespace zelt

namespace zelt::fODLab {

using uODLabModel::CMT_ANTICOAGULATION;
using uODLabModel::CMT_DOSE_DRAW;
using uODLabModel::CMT_ORDER;
using uODLabModel::CMT_ORDER_MODIFIED;
using uODLabModel::CMT_PEAK_TROUGH;
using uODLabModel::CMT_TRANSFUSION;
using uODLabModel::CMT_URINE_VOLUME;
using uODLabModel::CmtType;
using uODLabModel::CommentTypeIndex;
using uODLabModel::TCollSamp;
using uODLabModel::TLabKeyVariables;
using uODLabModel::UserHasZWLABKey;

// Relative date words the server reads as they are.
extern const char* const WQDateResponses[4];

// The key variables the framework hands the dialog.
extern TLabKeyVariables ServerVars;
void ReadServerVariables(const TfrmODBase& Dialog);

// The dialog's default urgency and collection type (from the dialog definition).
extern int uDfltUrgency;
extern std::string uDfltCollType;
// The test as the lab dialog reads it: with the dialog's key variables and default urgency.
class TLabTest : public uODLabModel::TLabTest {
public:
    TLabTest(const std::string& ATestIEN, TResponses* Responses)
        : uODLabModel::TLabTest(ATestIEN, Responses, ServerVars, uDfltUrgency, uODLabModel::TLabTestRules{}) {}
};

// The test being ordered; replaced when another is chosen.
extern std::unique_ptr<TLabTest> ALabTest;

}  // namespace zelt::fODLab

namespace zelt {

class TfrmODLab : public TfrmODBase {
public:
    explicit TfrmODLab(rtl::TComponent* AOwner);
    ~TfrmODLab() override;

    void InitDialog() override;
    void Validate(std::string& AnErrMsg) override;
    void SetupDialog(int OrderAction, const std::string& ID) override;

    // The responses and the order text from the controls; keeps the visit.
    void ControlChange();
    // A test chosen in the list; with the dialog itself as Sender the responses are kept.
    void cboAvailTestSelect(rtl::TObject* Sender);
    void cboAvailTestExit();
    void cboCollSampChange();
    // Enter, click or a typing pause on the sample: "Other..." opens the picker.
    void cboCollSampMouseClick();
    void cboSpecimenChange();
    void cboSpecimenMouseClick();
    void cboUrgencyChange();
    void cboCollTypeChange();
    void cboCollTimeChange();
    void cboCollTimeExit();
    void cboFrequencyChange();
    void cmdImmedCollClick();
    void txtOrderCommentExit();
    void txtAntiCoagulantExit();
    void txtDoseDrawExit();
    void grpPeakTroughClick();
    void txtUrineVolumeExit();
    void mnuViewInReportWindowClick();
    // A new lab or immediate collect order: what the laboratory will collect on the ward instead.
    void DisplayChangedOrders(const std::string& ACollType);

    const std::string& LastCollType() const { return FLastCollType; }
    const std::string& LastLabCollTime() const { return FLastLabCollTime; }
    int EvtDelayLoc() const { return FEvtDelayLoc; }

    ui::TLabel* lblAvailTests;
    TQBComboBox* cboAvailTest;
    ui::TLabel* lblTestName;
    ui::TLabel* lblCollSamp;
    TQBComboBox* cboCollSamp;
    ui::TLabel* lblSpecimen;
    TQBComboBox* cboSpecimen;
    ui::TLabel* lblUrgency;
    TQBComboBox* cboUrgency;
    ui::TLabel* lblCollType;
    TQBComboBox* cboCollType;
    ui::TLabel* lblCollTime;
    TQBComboBox* cboCollTime;
    TQBDateBox* calCollTime;
    TCaptionEdit* txtImmedColl;
    ui::TPanel* pnlCollTimeButton;
    ui::TSpeedButton* cmdImmedColl;
    ui::TLabel* lblFrequency;
    TQBComboBox* cboFrequency;
    ui::TLabel* lblHowManyDays;
    TCaptionEdit* txtDays;
    ui::TPanel* pnlHide;
    ui::TLabel* lblReqComment;
    ui::TPanel* pnlOrderComment;
    TCaptionEdit* txtOrderComment;
    ui::TPanel* pnlAntiCoagulation;
    TCaptionEdit* txtAntiCoagulant;
    ui::TPanel* pnlDoseDraw;
    TQBDateBox* txtDoseTime;
    TQBDateBox* txtDrawTime;
    ui::TPanel* pnlPeakTrough;
    ui::TRadioGroup* grpPeakTrough;
    ui::TLabel* lblAddlComment;
    TCaptionEdit* txtAddlComment;
    ui::TPanel* pnlUrineVolume;
    TCaptionEdit* txtUrineVolume;
    ui::TStaticText* Frequencylbl508;
    ui::TStaticText* HowManyDayslbl508;
    ui::TStaticText* specimenlbl508;
    ui::TStaticText* CollSamplbl508;
    ui::TPopupMenu* popMessage;
    ui::TMenuItem* mnuViewInReportWindow;

private:
    int CheckLocation() const;
    int CheckDivision() const;
    void LoadCollType();
    void SetupCollTimes(const std::string& CollType);
    void DetermineCollectionDefaults(TResponses* Responses);
    void SelectCollType(const std::string& Code);
    void LoadRequiredComment(int CmtType);
    void DisableCommentPanels();
    void KeepTypedComment();
    void GetAllCollSamples();
    void GetAllSpecimens();
    void TakeSampleResponse(bool QuickOrder);
    void TakeSpecimenResponse();
    void TakeCommentResponses();
    void FixScheduleWhenOneTimeOnly();
    void ShowWardComments(bool GeneralToo);
    void SetComboEnabled(TQBComboBox* Combo, ui::TLabel* Label, ui::TStaticText* Text508, bool Enabled);
    void ValidateDuration(std::string& AnErrMsg);

    TVisitPanelHold FVisitPanel;
    rtl::TStringList FDefaults;
    std::vector<std::string> FCmtTypes;
    std::string FLastCollType;
    std::string FLastCollTime;
    std::string FLastLabCollTime;
    std::string FLastLabID;
    std::string FLastItemID;
    int FEvtDelayLoc = 0;
    int FEvtDivision = 0;
    bool FInTimeChange = false;
    // Counts the dialog's clearings for another order: a move on from the test list posted before
    // one of them is left undone.
    ui::WPARAM FTestListRound = 0;
};

// A typed collection time as written to the host: relative entries (T, N, T+1@0800, TODAY, NOW,
// NOON, MID...) in capitals as typed, others as the host's date-time number; empty when invalid.
std::string ValidCollTime(const std::string& AnEntry);

}  // namespace zelt
