// "Order a Lab Test": a test from the short or the long list, its collection sample, specimen
// and urgency, the collection type with its date/time, how often and how long, and the comment
// the test requires. The test model keeps the test being ordered with the samples, specimens and
// urgencies it offers, the user's choice among them and the comment it requires; the defaults and
// server key variables the dialog and the test share. The blood bank dialog has model classes of
// the same names, hence the namespace.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "orderdialogs/uConsultDialogs.h"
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

// The comment types a test or sample may require, by their index.
inline constexpr int CMT_ANTICOAGULATION = 0;
inline constexpr int CMT_DOSE_DRAW = 1;
inline constexpr int CMT_ORDER = 2;
inline constexpr int CMT_ORDER_MODIFIED = 3;
inline constexpr int CMT_PEAK_TROUGH = 4;
inline constexpr int CMT_TRANSFUSION = 5;
inline constexpr int CMT_URINE_VOLUME = 6;
extern const char* const CmtType[7];
// Relative date words the server reads as they are.
extern const char* const WQDateResponses[4];
// The comment type's index in CmtType; -1 for none or an unknown type.
int CommentTypeIndex(const std::string& AType);

// The key variables the framework hands the dialog: collection type, sample, specimen, date,
// urgency and schedule name; empty when not given.
struct TLabKeyVariables {
    std::string ZWFZX, ZWFSAMP, ZWFSPEC, ZWFDATE, ZWFURG, ZWFSCH;
};
extern TLabKeyVariables ServerVars;
void ReadServerVariables(const TfrmODBase& Dialog);

// The dialog's default urgency and collection type (from the dialog definition).
extern int uDfltUrgency;
extern std::string uDfltCollType;
// The user holds the laboratory's key, which opens "Other..." samples of chemistry tests.
bool UserHasZWLABKey();

class TCollSamp : public rtl::TObject {
public:
    int CollSampID = 0;
    std::string CollSampName;
    int SpecimenID = 0;
    std::string SpecimenName;
    std::string TubeColor;
    int MinInterval = 0;
    int MaxPerDay = 0;
    bool LabCanCollect = false;
    std::string SampReqComment;
    rtl::TStringList WardComment;
};

class TLabTest : public rtl::TObject {
public:
    // The test's definition from the host; Responses (not owned) tell a quick or edited order's
    // answers, which key variables do not override.
    TLabTest(const std::string& ATestIEN, TResponses* Responses);
    ~TLabTest() override;

    void ChangeCollSamp(int CollSampID);
    void ChangeSpecimen(const std::string& SpecimenID);
    void ChangeUrgency(const std::string& UrgencyID);
    void ChangeComment(const std::string& CommentText);

    int IndexOfCollSamp(int CollSampID) const;
    bool LabCanCollect() const;
    bool ObtainCollSamp() const { return !UniqueCollSamp; }
    bool ObtainSpecimen() const;
    bool ObtainUrgency() const { return !ForceUrgency; }
    bool ObtainComment() const { return !CurReqComment.empty(); }
    std::string NameOfCollSamp() const;
    std::string NameOfSpecimen() const;
    std::string NameOfUrgency() const;

    // Adds the samples of the "CollSamp" section; the one of the key variable's IEN or of the
    // default index becomes the chosen one.
    void FillCollSampList(const rtl::TStrings* LoadData, int DfltCollSamp);
    // Every sample of the laboratory, with the specimens the test lacks.
    void LoadAllSamples();
    // The chosen sample's specimen and required comment, or the test's.
    void SetCollSampDflts();
    void LoadCollSamp(TQBComboBox* AComboBox);
    void LoadSpecimen(TQBComboBox* AComboBox);
    void LoadUrgency(const std::string& CollType, TQBComboBox* AComboBox);

    int TestID = 0;
    std::string TestName;
    std::string LabSubscript;
    int CollSamp = 0;
    int Specimen = 0;
    int Urgency = 0;
    rtl::TStringList Comment;
    std::string TestReqComment;
    std::string CurReqComment;
    rtl::TStringList CurWardComment;
    bool UniqueCollSamp = false;
    std::vector<std::unique_ptr<TCollSamp>> CollSampList;
    int CollSampCount = 0;
    rtl::TStringList SpecimenList;
    int SpecListCount = 0;
    rtl::TStringList UrgencyList;
    bool ForceUrgency = false;
    TResponses* QuickOrderResponses = nullptr;

private:
    bool Answered(const std::string& PromptID) const;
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
