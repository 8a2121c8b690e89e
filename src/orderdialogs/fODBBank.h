// "Blood Component and Diagnostic Test Order Form": blood bank diagnostic tests, each with its
// collection type and time, and blood components, each with a quantity and a modifier, ordered
// together with an urgency, a wanted time, a reason and a comment. A component that needs a
// current specimen asks for a type and screen when the patient's blood type or specimen will not
// do. The test or component in hand is read as the lab dialog reads its test (uODLabModel).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "orderdialogs/uODLabModel.h"
#include "orders/fODBase.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/Strings.h"

namespace ui {
class TCheckBox;
class TGroupBox;
class TLabel;
class TListView;
class TPageControl;
class TPanel;
class TRichEdit;
class TSpeedButton;
class TTabSheet;
}  // namespace ui

namespace zelt {
class TCaptionEdit;
class TQBComboBox;
class TQBDateBox;
class TQBDateTimeDlg;
class TResponses;
}  // namespace zelt

namespace zelt::fODBBank {

// The dialog's shared state; only one blood bank dialog is open at a time, and its creation
// resets all of it.
extern rtl::TStringList uSelectedItems;   // kind^TestID^qty^modifier^specimen flag^date^UID^ItemID
extern rtl::TStringList uKWJZList;        // the patient's blood bank record
extern rtl::TStringList uTestsForResults;
extern rtl::TStringList uRaw;
extern rtl::TStringList uUrgencyList, uTNSOrders, uModifierList, uReasonsList;
extern int uDfltUrgency;
extern std::string uSelUrgency;
extern int uGetTnS;
extern std::string uDfltCollType;
extern std::string uReason;
extern bool UserHasZWLABKey;
extern bool uChangingMSBOS;
extern uODLabModel::TLabKeyVariables ServerVars;

// The test or component as the blood bank reads it: with the dialog's key variables and default
// urgency, offering no specimen, and a quick order's empty sample or specimen still answered.
class TLabTest : public uODLabModel::TLabTest {
public:
    TLabTest(const std::string& LabTestIEN, TResponses* Responses)
        : uODLabModel::TLabTest(LabTestIEN, Responses, ServerVars, uDfltUrgency,
                                uODLabModel::TLabTestRules{.FetchKeySpecimen = false, .EmptyAnswerCounts = true}) {}
};
extern std::unique_ptr<TLabTest> ALabTest;

// The sections of the patient's record, added to OutList.
void ExtractPatientInfo(rtl::TStrings* OutList, const rtl::TStrings* AList);
void ExtractSurgeries(rtl::TStrings* OutList, const rtl::TStrings* AList);
void ExtractUrgencies(rtl::TStrings* OutList, const rtl::TStrings* AList);
void ExtractTNSOrders(rtl::TStrings* OutList, const rtl::TStrings* AList);
void ExtractModifiers(rtl::TStrings* OutList, const rtl::TStrings* AList);
void ExtractReasons(rtl::TStrings* OutList, const rtl::TStrings* AList);
void ExtractSpecimens(rtl::TStrings* OutList, const rtl::TStrings* AList);
void ExtractTypeScreen(rtl::TStrings* OutList, const rtl::TStrings* AList);
void ExtractOther(rtl::TStrings* OutList, const rtl::TStrings* AList);
void ExtractSpecimen(rtl::TStrings* OutList, const rtl::TStrings* AList);
void ExtractTests(rtl::TStrings* OutList, const rtl::TStrings* AList);
void ExtractMSBOS(rtl::TStrings* OutList, const rtl::TStrings* AList);

// A whole number of at most nine digits; Default for anything else (empty, signs, letters).
int WholeNumberOr(const std::string& Text, int Default);

}  // namespace zelt::fODBBank

namespace zelt {

class TfrmODBBank : public TfrmODBase {
public:
    explicit TfrmODBBank(rtl::TComponent* AOwner);
    ~TfrmODBBank() override;

    void InitDialog() override;
    void Validate(std::string& AnErrMsg) override;
    void SetupDialog(int OrderAction, const std::string& ID) override;

    void ReadServerVariables();
    // Whether the component of ItemID needs a new specimen for the wanted time.
    bool SpecimenNeeded(rtl::TStrings* OutList, const rtl::TStrings* AList, int CompID);
    std::string ValidCollTime(const std::string& UserEntry);
    void SetupCollTimes(const std::string& CollType);
    void LoadCollType(TQBComboBox* AComboBox);
    void ValidateAdd(std::string& AnErrMsg);
    bool ValidAdd();

    void cboAvailTestSelect(rtl::TObject* Sender);
    void cboAvailCompSelect(rtl::TObject* Sender);
    void cboAvailTestExit();
    void cboAvailCompExit();
    void DisableComponentControls();
    void EnableComponentControls();
    void DisableDiagTestControls();
    void EnableDiagTestControls();
    void DetermineCollectionDefaults(TResponses* Responses);

    void cboSurgeryChange();
    void ShowQuickOrderInstructions();
    // A personal quick order picked in cboQuick: its tests and components join the list.
    void SetOnQuickOrder();
    void tQuantityChange();
    void tQuantityEnter();
    void cboModifiersChange();
    void cboUrgencyChange();
    void cboUrgencyExit();

    void lvSelectionListClick();
    void btnRemoveClick();
    void btnRemoveAllClick();
    // No selections, no responses, no warning: the dialog as it opened.
    void StartOver();
    void cmdAcceptClick(rtl::TObject* Sender);
    void cboReasonsChange();
    void memDiagCommentChange();
    void chkConsentClick();
    // The wanted time is checked when the box is left or its dialog returns, not on each key.
    void calWantTimeChange();
    void calWantTimeExit();
    void cboCollTypeChange();
    void cboCollTypeClick();
    void cboCollTimeChange();
    void calCollTimeChange();
    void cmdImmedCollClick();
    void pgeProductChange();
    // Entering a control of one side brings back the last listed item of that side.
    void EnterTestSide(bool Tests);

    int OrderAction() const { return FOrderAction; }
    int EvtDelayLoc() const { return FEvtDelayLoc; }
    int EvtDivision() const { return FEvtDivision; }
    const rtl::TStringList& QuickItems() const { return FQuickItems; }

    ui::TPageControl* pgeProduct;
    ui::TTabSheet* TabInfo;
    ui::TTabSheet* TabDiag;
    ui::TTabSheet* TabResults;
    ui::TRichEdit* edtInfo;
    ui::TRichEdit* edtResults;
    ui::TPanel* pnlFields;
    ui::TLabel* lblUrgency;
    TQBComboBox* cboUrgency;
    ui::TCheckBox* chkConsent;
    ui::TLabel* lblSurgery;
    TQBComboBox* cboSurgery;
    ui::TLabel* lblReason;
    TQBComboBox* cboReasons;
    ui::TLabel* lblDiagComment;
    ui::TRichEdit* memDiagComment;
    ui::TLabel* lblTNS;
    ui::TLabel* lblNoBloodReq;
    ui::TLabel* lblRequiredField;
    ui::TGroupBox* pnlDiagnosticTests;
    TQBComboBox* cboAvailTest;
    ui::TLabel* lblCollType;
    TQBComboBox* cboCollType;
    ui::TLabel* lblCollTime;
    TQBComboBox* cboCollTime;
    TQBDateBox* calCollTime;
    TCaptionEdit* txtImmedColl;
    ui::TPanel* pnlCollTimeButton;
    ui::TSpeedButton* cmdImmedColl;
    ui::TGroupBox* pnlBloodComponents;
    TQBComboBox* cboAvailComp;
    ui::TLabel* lblQuantity;
    TCaptionEdit* tQuantity;
    ui::TLabel* lblModifiers;
    TQBComboBox* cboModifiers;
    ui::TLabel* lblWantTime;
    TQBDateBox* calWantTime;
    ui::TGroupBox* GroupBox1;
    TQBComboBox* cboQuick;
    ui::TGroupBox* pnlSelectedTests;
    ui::TListView* lvSelectionList;
    ui::TButton* btnRemove;
    ui::TButton* btnRemoveAll;
    ui::TPanel* pnlComments;
    ui::TLabel* lblReqComment;
    TQBDateTimeDlg* dlgLabCollTime;
    TQBDateTimeDlg* QBWanted;

private:
    // What an edited, copied or quick order answered, read before the dialog rebuilds its answers.
    struct TRestoredItem {
        int Instance = 0;
        std::string ID, Name, Quantity, Modifier;
    };
    struct TRestoredOrder {
        std::vector<TRestoredItem> Items;
        std::string Reason, WantTime, Comment, Consent, Surgery, UrgencyID, Collect, StartI, StartE;
    };
    enum class TRestore { Added, Listed, Refused, Failed };
    TRestoredOrder ReadRestoredOrder() const;
    void RestoreOrderWide(const TRestoredOrder& Order, bool Quick);
    // The item put back on the list: added, already listed, refused by the user at adding time, or
    // no longer orderable here.
    TRestore RestoreItem(const TRestoredItem& Item, const TRestoredOrder& Order);
    void SelectUrgencyOfRestore();
    void KeepRestoredReason(const TRestoredOrder& Order);
    // The surgery, type and screen and requirement checks after a restore, and the list shown.
    void CheckRestoredList(bool Quick);
    void RemoveComponents();
    void DropLinesFrom(int First);
    void SurgeryChange();
    void SelectSurgeryByText();
    bool SurgerySelected() const;
    // The first schedule line for the component and the chosen surgery; false when none matches.
    bool MsbosMaximum(int ItemID, int& Maximum) const;
    bool UnitsExceededAsked(const std::string& Quantity, const std::string& Name, int Maximum);
    // The check when a component is added with a quantity; false when the user edits it instead.
    bool UnitsAcceptedAtAdding();
    std::string RowCaption(int Index) const;
    void FormCreate();
    int CheckLocation() const;
    int CheckDivision() const;
    std::string TypeScreenID() const;
    bool RowHasTypeScreen() const;
    void SelectQuietly(TQBComboBox* Combo, int Index);
    void ClearTypeScreenWarning();
    void RaiseTypeScreenWarning();
    void ShowSelections();
    void RefreshOrderText();
    void SurgeryRule();
    void SelectDefaultUrgency();
    bool ChooseRoutineUrgency();
    void WriteCollectionStart();
    void WriteOrderWide();
    // Every component line's specimen pieces and "SPECSTS" from the rule, and uGetTnS.
    void RecheckSpecimens();
    // The per-line responses, the results and the order-wide answers, from the selection lines.
    void RebuildResponses();
    void FetchResults(bool OnlyWhenAdded);
    void ShowListedItem(int Row);
    std::string CleanText(const std::string& Text) const;

    rtl::TStringList FDefaults;
    std::vector<std::string> FCmtTypes;
    std::string FLastCollType;
    std::string FLastCollTime;
    std::string FLastLabCollTime;
    std::string FLastLabID;
    std::string FLastItemID;
    int FEvtDelayLoc = 0;
    int FEvtDivision = 0;
    std::string FKwjzLookup;
    int FQuickList = 0;
    rtl::TStringList FQuickItems;
    int FOrderAction = 0;
    bool FInWantCheck = false;
    bool FRestoring = false;
    bool FInSurgery = false;
    std::string FSurgeryHandled;   // the surgery text and row the handler last ran for   // while an edited or copied order is put back: no adding-time questions
    int FQuickStart = -1;      // while a quick order is loaded: the first of its selection lines
    double FWantedAt = -1;   // while the lines are checked: the wanted time, read once
};

}  // namespace zelt
