// The blood bank order dialog's window: its pages and controls, its set-up from the host, the
// picking of tests and components, the order-wide fields, the selection list with removal, the
// specimen rule and the responses built from the selection lines.
#include "orderdialogs/fODBBank.h"

#include <algorithm>

#include "controls/QBCtrls.h"
#include "controls/QBCtrlsCaption.h"
#include "controls/QBDtTm.h"
#include "foundation/QBFn.h"
#include "foundation/uConst.h"
#include "orderdialogs/fLabCollTimes.h"
#include "orderdialogs/fODLabImmedColl.h"
#include "orders/rODBase.h"
#include "orders/rODLab.h"
#include "orders/rODMeds.h"
#include "orders/rOrderEvents.h"
#include "orders/uODBase.h"
#include "orders/uOrderResponses.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/ListView.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/RichEdit.h"
#include "platform/ui/StdCtrls.h"
#include "session/rCore.h"
#include "session/uCore.h"

namespace zelt {

using namespace fODBBank;

namespace {

constexpr const char* CRLF = "\r\n";
const char* const TypeScreenText = "TYPE + SCREEN must be added to order";
// Shown whenever there are no tests to fetch results for: at set-up, after the list is emptied and
// when the remaining components call for none.
const char* const ResultsHelp =
    "Lab results are ONLY available after selecting/adding a component on the Blood Bank Orders tab that has been "
    "designated for results retrieval.";
// Has the "id^text" form of the other combo items; the zero marks it as a line without an order
// behind it.
const char* const NoQuickOrders = "0^(No quick orders available)";

// Columns of the selection list's sub-items.
constexpr int SubQty = 0, SubModifier = 1, SubModifierIndex = 2, SubTestIEN = 3;

ui::TLabel* LabelAt(rtl::TComponent* Owner, ui::TWinControl* Parent, const char* Name, const char* Caption, int X,
                    int Y, int W = 170) {
    auto* label = ui::Place<ui::TLabel>(Owner, Parent, Name, X, Y, W, 13);
    label->SetCaption(Caption);
    return label;
}

// Items are "id^text" lines, and Pieces says which piece is shown. The default "2" shows the text;
// lists that hold bare text, such as modifiers and reasons, pass "1". With ListOnly false the user
// may type something that is not in the list.
TQBComboBox* ComboAt(rtl::TComponent* Owner, ui::TWinControl* Parent, const char* Name, const char* Caption, int X,
                     int Y, int W, bool ListOnly, const char* Pieces = "2") {
    auto* combo = ui::Place<TQBComboBox>(Owner, Parent, Name, X, Y, W, 21);
    combo->SetStyle(qbcsDropDown);
    combo->SetPieces(Pieces);
    combo->SetListItemsOnly(ListOnly);
    combo->SetCaption(Caption);
    return combo;
}

// Pages get their index from the order of these calls, and FormCreate opens index 0, so the
// patient information has to be made first.
ui::TTabSheet* NewPage(rtl::TComponent* Owner, ui::TPageControl* Pages, const char* Name, const char* Caption) {
    auto* sheet = rtl::Create<ui::TTabSheet>(Owner);
    sheet->SetName(Name);
    sheet->SetCaption(Caption);
    sheet->SetPageControl(Pages);
    return sheet;
}

// Searching backwards from position 0 can match only at the start, so the rest of the string is
// not scanned.
bool StartsWith(const std::string& S, const char* Prefix) { return S.rfind(Prefix, 0) == 0; }

// Expects upper case. T and N count only alone or with the listed signs, while the words count
// anywhere: "T+1" and "NOW+2" are relative, "JAN 5" is not, although it contains an N.
bool IsRelativeEntry(const std::string& Upper) {
    if (Upper == "T" || Upper == "N") return true;
    for (const char* prefix : {"T+", "T@", "T-", "N+"})
        if (StartsWith(Upper, prefix)) return true;
    for (const char* word : {"TODAY", "NOW", "NOON", "MID"})
        if (Upper.find(word) != std::string::npos) return true;
    return false;
}

// Reads past the end as an empty string, so callers can take the first line of a section the host
// left out. A negative index is not caught.
std::string Line(const rtl::TStrings& List, int Index) { return Index < List.Count() ? List[Index] : std::string(); }

std::string FirstItem(const char* Section) {
    rtl::TStringList items;
    ExtractItems(&items, &uKWJZList, Section);
    return Line(items, 0);
}

// Layout of a selection line in uSelectedItems: 1 kind ("1" test, "0" component), 2 orderable ID,
// 3 quantity, 4 modifier, 5 specimen flag, 6 and 7 the first two pieces of the specimen on hand, 8
// item ID. Tests leave 3 to 7 empty. The code addresses these pieces by number, so a change of
// layout has to be made in all the places that use them.
std::string Field(const std::string& Selection, int PieceNum) { return Piece(Selection, '^', PieceNum); }

// Anything but "1" counts as a component, an empty line included.
bool IsComponentLine(const std::string& Selection) { return Field(Selection, 1) != "1"; }

// Returns the whole "id^text" line, not just the text shown, and an empty string when the box
// holds typed text that matches no item.
std::string SelectedLine(const TQBComboBox* Combo) {
    return Combo->ItemIndex() >= 0 ? Combo->Items()->Strings(Combo->ItemIndex()) : std::string();
}

}  // namespace

// Builds the controls first and calls FormCreate last, since FormCreate fills them. The handlers
// are attached before that, which is why the filling is done with FChanging raised.
TfrmODBBank::TfrmODBBank(rtl::TComponent* AOwner) : TfrmODBase(AOwner) {
    SetName("frmODBBank");
    SetCaption("Blood Component and Diagnostic Test Order Form");
    SetClientSize(760, 560);

    pgeProduct = ui::Place<ui::TPageControl>(this, this, "pgeProduct", 4, 4, 752, 440);
    TabInfo = NewPage(this, pgeProduct, "TabInfo", "Patient Information");
    TabDiag = NewPage(this, pgeProduct, "TabDiag", "Blood Bank Orders");
    TabResults = NewPage(this, pgeProduct, "TabResults", "Lab Results");
    pgeProduct->OnChange = [this](rtl::TObject*) { pgeProductChange(); };

    LabelAt(this, TabInfo, "lblInfo", "Patient Info", 4, 4);
    // Both read-only texts use a fixed-pitch font, so that columns laid out with spaces stay
    // aligned.
    edtInfo = ui::Place<ui::TRichEdit>(this, TabInfo, "edtInfo", 4, 20, 736, 380);
    edtInfo->SetReadOnly(true);
    edtInfo->Font()->SetName("Courier New");
    edtResults = ui::Place<ui::TRichEdit>(this, TabResults, "edtResults", 4, 4, 736, 396);
    edtResults->SetReadOnly(true);
    edtResults->Font()->SetName("Courier New");

    // the order-wide fields
    pnlFields = ui::Place<ui::TPanel>(this, TabDiag, "pnlFields", 4, 4, 736, 96);
    pnlFields->SetBevelOuter(ui::bvNone);
    pnlFields->SetHint("Data entered into these fields apply to the entire order.");
    pnlFields->SetShowHint(true);
    lblUrgency = LabelAt(this, pnlFields, "lblUrgency", "Urgency*", 0, 0);
    cboUrgency = ComboAt(this, pnlFields, "cboUrgency", "Urgency", 0, 16, 140, true);
    cboUrgency->OnChange = [this](rtl::TObject*) { cboUrgencyChange(); };
    cboUrgency->OnExit = [this](rtl::TObject*) { cboUrgencyExit(); };
    lblSurgery = LabelAt(this, pnlFields, "lblSurgery", "Surgery", 150, 0);
    cboSurgery = ComboAt(this, pnlFields, "cboSurgery", "Surgery", 150, 16, 240, false);
    cboSurgery->OnChange = [this](rtl::TObject*) { cboSurgeryChange(); };
    // Stays closed until SurgeryRule opens it for the PRE-OP urgency.
    cboSurgery->SetEnabled(false);
    lblSurgery->SetEnabled(false);
    lblReason = LabelAt(this, pnlFields, "lblReason", "Reason for Request", 400, 0, 200);
    cboReasons = ComboAt(this, pnlFields, "cboReasons", "Reason for Request", 400, 16, 330, false, "1");
    cboReasons->SetStyle(qbcsSimple);
    // The bounds are given again after the change of style, so the box ends at a height of 21
    // whatever the style did to it.
    cboReasons->SetBounds(400, 16, 330, 21);
    cboReasons->OnChange = [this](rtl::TObject*) { cboReasonsChange(); };
    // uReason keeps the last reason that was not empty: clearing the box does not clear the
    // remembered one.
    cboReasons->OnEnter = [this](rtl::TObject*) {
        if (!cboReasons->Text().empty()) uReason = cboReasons->Text();
    };
    cboReasons->OnExit = [this](rtl::TObject*) {
        if (!cboReasons->Text().empty()) uReason = cboReasons->Text();
    };
    lblDiagComment = LabelAt(this, pnlFields, "lblDiagComment", "Comment", 0, 42);
    memDiagComment = ui::Place<ui::TRichEdit>(this, pnlFields, "memDiagComment", 0, 58, 540, 36);
    memDiagComment->OnChange = [this](rtl::TObject*) { memDiagCommentChange(); };
    chkConsent = ui::Place<ui::TCheckBox>(this, pnlFields, "chkConsent", 550, 58, 160, 17);
    chkConsent->SetCaption("Informed Consent?");
    chkConsent->SetHint("Informed Consent Signed On Chart?");
    chkConsent->SetVisible(false);
    chkConsent->OnClick = [this](rtl::TObject*) { chkConsentClick(); };

    lblTNS = LabelAt(this, TabDiag, "lblTNS", "", 4, 104, 360);
    lblTNS->Font()->SetColor(ui::clMaroon);
    lblTNS->SetVisible(false);
    lblNoBloodReq = LabelAt(this, TabDiag, "lblNoBloodReq", "No Blood Required for this Procedure", 380, 104, 300);
    lblNoBloodReq->SetVisible(false);
    lblRequiredField = LabelAt(this, TabDiag, "lblRequiredField", "* Indicates a required field", 560, 104, 180);

    // the two groups; set-up puts the one the site wants first on the left
    pnlDiagnosticTests = ui::Place<ui::TGroupBox>(this, TabDiag, "pnlDiagnosticTests", 4, 122, 360, 150);
    pnlDiagnosticTests->SetCaption("Diagnostic Tests");
    cboAvailTest = ComboAt(this, pnlDiagnosticTests, "cboAvailTest", "Diagnostic Tests", 8, 20, 340, true);
    cboAvailTest->OnMouseClick = [this](rtl::TObject*) { cboAvailTestSelect(cboAvailTest); };
    // An item can be taken by mouse, by Enter or by leaving the box. Comparing with FLastLabID
    // keeps Enter and the exit from taking the same item again after it has been added.
    cboAvailTest->OnKeyDown = [this](rtl::TObject*, ui::Word& Key, ui::TShiftState) {
        if (Key == ui::VK_RETURN && cboAvailTest->ItemIndex() >= 0 && cboAvailTest->ItemID() != FLastLabID)
            cboAvailTestSelect(cboAvailTest);
    };
    cboAvailTest->OnExit = [this](rtl::TObject*) { cboAvailTestExit(); };
    cboAvailTest->OnEnter = [this](rtl::TObject*) { EnterTestSide(true); };
    lblCollType = LabelAt(this, pnlDiagnosticTests, "lblCollType", "Collection Type", 8, 48);
    cboCollType = ComboAt(this, pnlDiagnosticTests, "cboCollType", "Collection Type", 8, 64, 160, true);
    cboCollType->OnChange = [this](rtl::TObject*) { cboCollTypeChange(); };
    cboCollType->OnMouseClick = [this](rtl::TObject*) { cboCollTypeClick(); };
    cboCollType->OnEnter = [this](rtl::TObject*) { EnterTestSide(true); };
    lblCollTime = LabelAt(this, pnlDiagnosticTests, "lblCollTime", "Collection Date/Time", 180, 48);
    // Three controls share this spot, one for each way of giving the time: this list for LC, the
    // date box for SP and WC, and the read-only text with its button for I. SetupCollTimes shows
    // the one that fits the collection type.
    cboCollTime = ComboAt(this, pnlDiagnosticTests, "cboCollTime", "Collection Date/Time", 180, 64, 168, false);
    cboCollTime->OnChange = [this](rtl::TObject*) { cboCollTimeChange(); };
    cboCollTime->OnEnter = [this](rtl::TObject*) { EnterTestSide(true); };
    calCollTime = ui::Place<TQBDateBox>(this, pnlDiagnosticTests, "calCollTime", 180, 64, 168, 21);
    calCollTime->SetCaption("Collection Date/Time");
    calCollTime->OnChange = [this](rtl::TObject*) { calCollTimeChange(); };
    calCollTime->OnEnter = [this](rtl::TObject*) { EnterTestSide(true); };
    txtImmedColl = ui::Place<TCaptionEdit>(this, pnlDiagnosticTests, "txtImmedColl", 180, 64, 144, 21);
    txtImmedColl->SetReadOnly(true);
    txtImmedColl->SetCaption("Collection Date/Time");
    txtImmedColl->SetVisible(false);
    txtImmedColl->OnEnter = [this](rtl::TObject*) { EnterTestSide(true); };
    pnlCollTimeButton = ui::Place<ui::TPanel>(this, pnlDiagnosticTests, "pnlCollTimeButton", 326, 64, 22, 21);
    pnlCollTimeButton->SetCaption("Select collection time");
    pnlCollTimeButton->SetBevelOuter(ui::bvNone);
    pnlCollTimeButton->SetVisible(false);
    pnlCollTimeButton->SetTabStop(false);
    // A speed button takes no keyboard focus, so the panel around it does and passes Space and
    // Enter on.
    pnlCollTimeButton->OnKeyDown = [this](rtl::TObject*, ui::Word& Key, ui::TShiftState) {
        if (Key == ui::VK_SPACE || Key == ui::VK_RETURN) cmdImmedCollClick();
    };
    cmdImmedColl = ui::Place<ui::TSpeedButton>(this, pnlCollTimeButton, "cmdImmedColl", 0, 0, 22, 21);
    cmdImmedColl->SetCaption("...");
    cmdImmedColl->OnClick = [this](rtl::TObject*) { cmdImmedCollClick(); };
    pnlDiagnosticTests->OnClick = [this](rtl::TObject*) {
        if (cboAvailTest->CanFocus()) cboAvailTest->SetFocus();
    };
    pnlDiagnosticTests->OnEnter = [this](rtl::TObject*) { pnlDiagnosticTests->SetColor(ui::clActiveBorder); };
    pnlDiagnosticTests->OnExit = [this](rtl::TObject*) { pnlDiagnosticTests->SetColor(ui::clBtnFace); };

    pnlBloodComponents = ui::Place<ui::TGroupBox>(this, TabDiag, "pnlBloodComponents", 374, 122, 366, 150);
    pnlBloodComponents->SetCaption("Blood Components");
    cboAvailComp = ComboAt(this, pnlBloodComponents, "cboAvailComp", "Blood Components", 8, 20, 348, true);
    cboAvailComp->OnMouseClick = [this](rtl::TObject*) { cboAvailCompSelect(cboAvailComp); };
    cboAvailComp->OnKeyDown = [this](rtl::TObject*, ui::Word& Key, ui::TShiftState) {
        if (Key == ui::VK_RETURN && cboAvailComp->ItemIndex() >= 0 && cboAvailComp->ItemID() != FLastLabID)
            cboAvailCompSelect(cboAvailComp);
    };
    cboAvailComp->OnExit = [this](rtl::TObject*) { cboAvailCompExit(); };
    cboAvailComp->OnEnter = [this](rtl::TObject*) { EnterTestSide(false); };
    lblQuantity = LabelAt(this, pnlBloodComponents, "lblQuantity", "Quantity", 8, 48, 60);
    tQuantity = ui::Place<TCaptionEdit>(this, pnlBloodComponents, "tQuantity", 8, 64, 50, 21);
    tQuantity->SetCaption("Quantity");
    // One character more than tQuantityChange accepts: a third digit gets through to that check
    // and is answered with a message instead of being swallowed by the box.
    tQuantity->SetMaxLength(3);
    tQuantity->OnChange = [this](rtl::TObject*) { tQuantityChange(); };
    tQuantity->OnEnter = [this](rtl::TObject*) { tQuantityEnter(); };
    tQuantity->OnClick = [this](rtl::TObject*) { tQuantity->SelectAll(); };
    lblModifiers = LabelAt(this, pnlBloodComponents, "lblModifiers", "Modifiers", 70, 48, 120);
    cboModifiers = ComboAt(this, pnlBloodComponents, "cboModifiers", "Modifiers", 70, 64, 130, true, "1");
    cboModifiers->OnChange = [this](rtl::TObject*) { cboModifiersChange(); };
    cboModifiers->OnEnter = [this](rtl::TObject*) { EnterTestSide(false); };
    lblWantTime = LabelAt(this, pnlBloodComponents, "lblWantTime", "Date/Time Wanted", 210, 48, 150);
    calWantTime = ui::Place<TQBDateBox>(this, pnlBloodComponents, "calWantTime", 210, 64, 146, 21);
    calWantTime->SetCaption("Date/Time Wanted");
    calWantTime->OnEnter = [this](rtl::TObject*) { EnterTestSide(false); };
    // Closing the date dialog and leaving the box run the same check; calWantTimeExit keeps the
    // two from nesting.
    calWantTime->OnExit = [this](rtl::TObject*) { calWantTimeExit(); };
    calWantTime->OnDateDialogClosed = [this](rtl::TObject*) { calWantTimeExit(); };
    pnlBloodComponents->OnClick = [this](rtl::TObject*) {
        if (cboAvailComp->CanFocus()) cboAvailComp->SetFocus();
    };
    pnlBloodComponents->OnEnter = [this](rtl::TObject*) { pnlBloodComponents->SetColor(ui::clActiveBorder); };
    pnlBloodComponents->OnExit = [this](rtl::TObject*) { pnlBloodComponents->SetColor(ui::clBtnFace); };

    // the quick orders stay above the list: a quick order adds to what is listed
    GroupBox1 = ui::Place<ui::TGroupBox>(this, TabDiag, "GroupBox1", 4, 278, 736, 46);
    GroupBox1->SetCaption(" Personal &Quick Orders");
    cboQuick = ComboAt(this, GroupBox1, "cboQuick", "Personal Quick Orders", 8, 18, 400, true);
    cboQuick->SetLongList(true);
    cboQuick->OnMouseClick = [this](rtl::TObject*) { SetOnQuickOrder(); };
    cboQuick->OnKeyDown = [this](rtl::TObject*, ui::Word& Key, ui::TShiftState) {
        if (Key == ui::VK_RETURN && cboQuick->ItemIndex() >= 0) SetOnQuickOrder();
    };

    pnlSelectedTests = ui::Place<ui::TGroupBox>(this, TabDiag, "pnlSelectedTests", 4, 326, 736, 84);
    pnlSelectedTests->SetCaption("Selected Components and Tests");
    pnlSelectedTests->SetVisible(false);
    // the components' last box leads to the list, the quick orders come after it
    pnlSelectedTests->SetTabOrder(GroupBox1->TabOrder());
    lvSelectionList = ui::Place<ui::TListView>(this, pnlSelectedTests, "lvSelectionList", 8, 18, 560, 60);
    lvSelectionList->SetViewStyle(ui::vsReport);
    lvSelectionList->SetRowSelect(true);
    lvSelectionList->SetMultiSelect(true);
    lvSelectionList->SetReadOnly(true);
    for (const char* caption : {"Test/Component", "Qty", "Modifiers", "ModifierItemIndex", "TestIEN"})
        lvSelectionList->Columns()->Add()->SetCaption(caption);
    // The last two columns carry data for the code and are hidden by zero width. Column 0 is the
    // caption, so column n shows sub-item n - 1: column 4 is SubTestIEN, by which btnRemoveClick
    // finds the matching line.
    lvSelectionList->Columns()->Items(3)->SetWidth(0);
    lvSelectionList->Columns()->Items(4)->SetWidth(0);
    lvSelectionList->OnClick = [this](rtl::TObject*) { lvSelectionListClick(); };
    btnRemove = ui::Place<ui::TButton>(this, pnlSelectedTests, "btnRemove", 580, 18, 140, 25);
    btnRemove->SetCaption("&Remove");
    btnRemove->OnClick = [this](rtl::TObject*) { btnRemoveClick(); };
    btnRemoveAll = ui::Place<ui::TButton>(this, pnlSelectedTests, "btnRemoveAll", 580, 48, 140, 25);
    btnRemoveAll->SetCaption("Remove &All");
    btnRemoveAll->OnClick = [this](rtl::TObject*) { btnRemoveAllClick(); };

    pnlComments = ui::Place<ui::TPanel>(this, TabDiag, "pnlComments", 4, 122, 736, 150);
    pnlComments->SetVisible(false);
    LabelAt(this, pnlComments, "lblOrderComment", "Order Comment", 8, 8);
    auto* update = ui::Place<ui::TButton>(this, pnlComments, "btnUpdateComments", 8, 110, 120, 25);
    update->SetCaption("Update Comments");
    update->OnClick = [this](rtl::TObject*) { pnlComments->SetVisible(false); };
    auto* cancel = ui::Place<ui::TButton>(this, pnlComments, "btnCancelComment", 136, 110, 80, 25);
    cancel->SetCaption("Cancel");
    cancel->OnClick = [this](rtl::TObject*) { pnlComments->SetVisible(false); };
    lblReqComment = LabelAt(this, TabDiag, "lblReqComment", "", 4, 412, 300);
    lblReqComment->SetVisible(false);

    dlgLabCollTime = rtl::Create<TQBDateTimeDlg>(this);
    dlgLabCollTime->SetRequireTime(true);
    QBWanted = rtl::Create<TQBDateTimeDlg>(this);
    QBWanted->SetRequireTime(true);

    // The order text and the message panel have the same bounds. While a message is up it covers
    // the text, which is why RaiseTypeScreenWarning brings the panel to the front.
    memOrder->SetBounds(4, 450, 580, 100);
    pnlMessage->SetBounds(4, 450, 580, 100);
    cmdAccept->SetBounds(596, 454, 76, 25);
    cmdAccept->OnClick = [this](rtl::TObject* Sender) { cmdAcceptClick(Sender); };
    cmdQuit->SetBounds(680, 454, 76, 25);

    FormCreate();
}

TfrmODBBank::~TfrmODBBank() {
    // The lists live outside the form and would keep one patient's data after it closes, so they
    // are emptied here and again when the next form is set up.
    ALabTest.reset();
    for (rtl::TStringList* list : {&uSelectedItems, &uKWJZList, &uTestsForResults, &uUrgencyList, &uTNSOrders,
                                   &uModifierList, &uReasonsList, &uRaw})
        list->Clear();
}

void TfrmODBBank::FormCreate() {
    for (rtl::TStringList* list : {&uSelectedItems, &uKWJZList, &uTestsForResults, &uUrgencyList, &uTNSOrders,
                                   &uModifierList, &uReasonsList, &uRaw})
        list->Clear();
    ALabTest.reset();
    uGetTnS = 0;
    uReason.clear();
    lblTNS->SetCaption("");
    lblTNS->SetVisible(false);
    pnlMessage->SetVisible(false);
    // An IEN for SelectByIEN, not a position in the list. It is the fallback wherever no valid
    // urgency has been chosen.
    uDfltUrgency = 9;
    uSelUrgency.clear();
    uChangingMSBOS = false;

    TabResults->SetCaption("Lab Results");
    edtResults->Lines()->SetText(ResultsHelp);
    FResponses->Clear();

    ServerVars = {};
    FLastCollTime.clear();
    FLastLabCollTime.clear();
    FLastItemID.clear();
    uDfltCollType.clear();
    SetFillerID("ZW");
    FEvtDelayLoc = 0;
    FEvtDivision = 0;
    UserHasZWLABKey = User && User->HasKey("ZWLAB");
    SetAllowQuickOrder(true);

    // the site chooses which group comes first, on the left and in the tab order
    if (GetDiagnosticPanelLocation()) {
        pnlDiagnosticTests->SetLeft(4);
        pnlBloodComponents->SetLeft(pnlDiagnosticTests->Left() + pnlDiagnosticTests->Width() + 10);
        pnlDiagnosticTests->SetTabOrder(1);
        pnlBloodComponents->SetTabOrder(2);
    } else {
        pnlBloodComponents->SetLeft(4);
        pnlDiagnosticTests->SetLeft(pnlBloodComponents->Left() + pnlBloodComponents->Width() + 10);
        pnlBloodComponents->SetTabOrder(1);
        pnlDiagnosticTests->SetTabOrder(2);
    }

    StatusText("Loading Dialog Definition");
    FCmtTypes.assign(std::begin(uODLabModel::CmtType), std::end(uODLabModel::CmtType));
    // The dialog has to be named before defaults are loaded and before any control is filled from
    // them.
    FResponses->SetDialog("KWJZ BLOOD BANK");

    StatusText("Loading Default Values");
    const int encounterLoc = Encounter ? Encounter->Location() : 0;
    ODForLabOrder(&FDefaults, FEvtID, encounterLoc, FEvtDelayLoc, FEvtDivision);
    FCtrlInits->LoadDefaults(&FDefaults);

    InitDialog();
    GroupBox1->SetVisible(true);
    // Held up to the end of the filling below, so that selecting defaults does not run the change
    // handlers and write responses for an order that has no items yet.
    FChanging = true;
    FCtrlInits->SetControl(cboCollType, "Collection Types");
    uDfltCollType = ExtractDefault(&FDefaults, "Collection Types");
    // The site's default goes first; without one, LC is used for an inpatient order and SP
    // otherwise.
    std::string collType = uDfltCollType;
    if (collType.empty()) collType = OrderForInpatient() ? "LC" : "SP";
    cboCollType->SelectByID(collType);

    cboAvailTest->Clear();
    cboAvailComp->Clear();
    rtl::TStringList items;
    GetDiagnosticTests(&items);
    cboAvailTest->Items()->AddStrings(&items);
    items.Clear();
    GetBloodComponents(&items);
    cboAvailComp->Items()->AddStrings(&items);

    uKWJZList.Clear();
    edtInfo->Lines()->Clear();
    cboSurgery->Clear();
    // One host call brings the patient's blood bank data as sections of uKWJZList. The Extract
    // functions cut them out here, and the specimen rule, the results and the type and screen ID
    // go on reading the same list later, so it must stay filled while the form is open.
    GetPatientBBInfo(&uKWJZList, Patient ? Patient->DFN() : std::string(), encounterLoc);
    rtl::TStringList info;
    ExtractPatientInfo(&info, &uKWJZList);
    edtInfo->Lines()->SetText(info.Text());
    ExtractSurgeries(cboSurgery->Items(), &uKWJZList);
    ExtractUrgencies(&uUrgencyList, &uKWJZList);
    // For a delayed event the list stays empty, so a recent type and screen neither silences the
    // warning in RecheckSpecimens nor prompts the duplicate question in cboAvailTestSelect.
    if (FEvtID <= 0) ExtractTNSOrders(&uTNSOrders, &uKWJZList);
    cboUrgency->Clear();
    cboUrgency->Items()->AddStrings(&uUrgencyList);
    ExtractModifiers(&uModifierList, &uKWJZList);
    ExtractReasons(&uReasonsList, &uKWJZList);
    cboModifiers->Clear();
    cboModifiers->Items()->AddStrings(&uModifierList);
    cboReasons->Clear();
    cboReasons->Items()->AddStrings(&uReasonsList);
    FChanging = false;

    pgeProduct->SetActivePageIndex(0);
    lvSelectionList->Columns()->Items(0)->SetWidth(240);
    lvSelectionList->Columns()->Items(1)->SetWidth(30);
    lvSelectionList->Columns()->Items(2)->SetWidth(100);
    // Both groups start with their detail fields closed; picking an item opens the fields of its
    // own side.
    DisableComponentControls();
    DisableDiagTestControls();
    pnlDiagnosticTests->SetCaption("Diagnostic Tests");
    StatusText("");

    int count = 0;
    ListForQuickOrders(FQuickList, count, "KWJZ");
    FQuickItems.Clear();
    if (count <= 0) FQuickItems.Add(NoQuickOrders);
    else SubsetOfQuickOrders(&FQuickItems, FQuickList, 0, 0);
    cboQuick->Clear();
    cboQuick->Items()->AddStrings(&FQuickItems);
    // With no rows yet this hides the list, the order text and the accept button.
    ShowSelections();
}

// The location of a delayed event takes precedence over the encounter's; 0 means that neither is
// known.
int TfrmODBBank::CheckLocation() const {
    if (FEvtDelayLoc > 0) return FEvtDelayLoc;
    return Encounter ? Encounter->Location() : 0;
}

// The division only means something together with an event location, so it is 0 without one.
int TfrmODBBank::CheckDivision() const { return FEvtDelayLoc > 0 ? FEvtDivision : 0; }

void TfrmODBBank::InitDialog() {
    TfrmODBase::InitDialog();
    // The earlier value is kept and put back rather than set to false, because a caller may
    // already have raised the flag and still need it. The same pattern recurs throughout the form.
    const bool was = FChanging;
    FChanging = true;
    ALabTest.reset();
    lblReqComment->SetVisible(false);
    if (!FLastItemID.empty()) {
        cboAvailTest->SelectByID(FLastItemID);
        cboAvailComp->SelectByID(FLastItemID);
    }
    cboAvailTest->SetItemIndex(-1);
    StatusText("");
    FChanging = was;
}

// Two of these act as presets further down: ZWFZX for the collection type in LoadCollType and
// ZWFDATE for the collection time in SetupCollTimes.
void TfrmODBBank::ReadServerVariables() {
    ServerVars.ZWFZX = GetKeyVariable("ZWFZX");
    ServerVars.ZWFSAMP = GetKeyVariable("ZWFSAMP");
    ServerVars.ZWFSPEC = GetKeyVariable("ZWFSPEC");
    ServerVars.ZWFDATE = GetKeyVariable("ZWFDATE");
    ServerVars.ZWFURG = GetKeyVariable("ZWFURG");
    ServerVars.ZWFSCH = GetKeyVariable("ZWFSCH");
}

// Taken from the host data at each call; empty when the section is absent.
std::string TfrmODBBank::TypeScreenID() const { return FirstItem("TYPE AND SCREEN"); }

bool TfrmODBBank::RowHasTypeScreen() const {
    const std::string id = TypeScreenID();
    // Without this test an unknown ID would match any row whose hidden ID is empty as well.
    if (id.empty()) return false;
    for (int i = 0; i < lvSelectionList->Items()->Count(); ++i)
        if (Line(*lvSelectionList->Items()->Item(i)->SubItems(), SubTestIEN) == id) return true;
    return false;
}

// Changes a box without its handler acting on it. A negative index also wipes the text, because
// these boxes can hold typed text without a selected item.
void TfrmODBBank::SelectQuietly(TQBComboBox* Combo, int Index) {
    const bool was = FChanging;
    FChanging = true;
    Combo->SetItemIndex(Index);
    if (Index < 0) Combo->SetText("");
    FChanging = was;
}

std::string TfrmODBBank::CleanText(const std::string& Text) const {
    // The pair has to be replaced before the single characters: "a\r\nb" becomes "a", two spaces,
    // "b". Starting with the single ones would give four spaces and use up the length limits of
    // the comment and the reason.
    std::string text = rtl::StringReplace(Text, "\r\n", "  ", rtl::rfReplaceAll);
    text = rtl::StringReplace(text, "\n", "  ", rtl::rfReplaceAll);
    text = rtl::StringReplace(text, "\r", "  ", rtl::rfReplaceAll);
    // a "^" would shift the pieces of the saved answer and of the selection line
    return rtl::StringReplace(text, "^", " ", rtl::rfReplaceAll);
}

// ---- the specimen rule and the type and screen requirement

bool TfrmODBBank::SpecimenNeeded(rtl::TStrings* OutList, const rtl::TStrings* AList, int CompID) {
    // OutList is only a scratch list that is refilled for each section. The answer is true when
    // the patient has no blood type on file, or when the component requires a specimen and the one
    // on hand will not do.
    OutList->Clear();
    ExtractItems(OutList, AList, "ABORH");
    bool typed = false;
    // A line of fewer than two characters does not count as a blood type.
    for (int i = 0; i < OutList->Count(); ++i) typed = typed || (*OutList)[i].size() >= 2;
    if (!typed) return true;
    OutList->Clear();
    ExtractSpecimen(OutList, AList);
    const std::string specimenDate = Field(Line(*OutList, 0), 1);
    OutList->Clear();
    ExtractSpecimens(OutList, AList);
    // FWantedAt holds the time that RecheckSpecimens has already read, and -1 means that there is
    // none, in which case the box is read here. With an empty box the time is 0 and the comparison
    // below is skipped.
    const bool wanted = !calWantTime->Text().empty();
    const double wantedAt = !wanted ? 0 : FWantedAt >= 0 ? FWantedAt : calWantTime->WQDateTime();
    double expiry = 0;
    // An expiry that is not a number is treated like a missing specimen.
    if (!specimenDate.empty() && !rtl::TryStrToFloat(specimenDate, expiry)) expiry = 0;
    for (int i = 0; i < OutList->Count(); ++i) {
        const std::string line = (*OutList)[i];
        // Lines are "component^flag", and only this component's line with flag 1 demands a
        // specimen. A component that is not listed, or has another flag, passes.
        if (Field(line, 1) != std::to_string(CompID) || Field(line, 2) != "1") continue;
        // For a delayed event the specimen on hand is not relied on at all. Otherwise it must
        // outlast the wanted time: an expiry of 100.5 fails for 101.25 and holds for 100.5 or
        // earlier.
        if (FEvtID > 0 || specimenDate.empty() || expiry <= 0) return true;
        if (wanted && expiry < wantedAt) return true;
    }
    return false;
}

// Takes back everything RaiseTypeScreenWarning sets. The two have to be kept in step.
void TfrmODBBank::ClearTypeScreenWarning() {
    uGetTnS = 0;
    lblTNS->SetCaption("");
    lblTNS->SetVisible(false);
    memMessage->Lines()->Clear();
    pnlMessage->SetVisible(false);
    pnlDiagnosticTests->SetCaption("Diagnostic Tests");
}

void TfrmODBBank::RaiseTypeScreenWarning() {
    // Other methods read this as the sign that the warning is up; cboAvailTestSelect, for one,
    // then holds back the ward text so as not to put it over the warning.
    uGetTnS = 1;
    lblTNS->SetCaption(TypeScreenText);
    lblTNS->SetVisible(true);
    memMessage->Lines()->SetText(TypeScreenText);
    pnlMessage->SetVisible(true);
    pnlMessage->BringToFront();
    pnlDiagnosticTests->SetCaption("Diagnostic Tests*");
}

// Brings pieces 5 to 7 of the component lines up to date and then decides about the warning for
// the whole order. It has to run after a change to the lines, the rows or the wanted time, and
// before RebuildResponses, which sends those pieces.
void TfrmODBBank::RecheckSpecimens() {
    rtl::TStringList scratch, specimens, specimen;
    ExtractSpecimens(&specimens, &uKWJZList);
    ExtractSpecimen(&specimen, &uKWJZList);
    const std::string first = Line(specimen, 0);
    // the wanted time is read once for all the lines
    FWantedAt = calWantTime->Text().empty() ? 0 : calWantTime->WQDateTime();
    // Back to -1, so that a later SpecimenNeeded reads the box again instead of an old time.
    rtl::TScopeExit forget([this] { FWantedAt = -1; });
    bool needed = false;
    for (int i = 0; i < uSelectedItems.Count(); ++i) {
        std::string line = uSelectedItems[i];
        if (!IsComponentLine(line)) continue;
        // An unreadable item ID becomes 0 and an unreadable specimen line -1 below; together with
        // the test for a positive ID this keeps two bad values from matching each other.
        const int itemID = WholeNumberOr(Field(line, 8), 0);
        std::string flag;
        for (int k = 0; k < specimens.Count() && flag.empty(); ++k)
            if (itemID > 0 && WholeNumberOr(Field(specimens[k], 1), -1) == itemID) flag = Field(specimens[k], 2);
        const bool need = SpecimenNeeded(&scratch, &uKWJZList, itemID);
        SetPiece(line, '^', 5, flag);
        SetPiece(line, '^', 6, Field(first, 1));
        // The second specimen piece is sent only when that specimen can be used for the component.
        SetPiece(line, '^', 7, need ? std::string() : Field(first, 2));
        uSelectedItems.SetStrings(i, line);
        needed = needed || need;
    }
    // No warning is needed if a recent type and screen exists or one is in the list. The else
    // branch clears only a warning that is actually up, so that another message in the same panel
    // is left alone.
    if (needed && uTNSOrders.Count() == 0 && !RowHasTypeScreen()) RaiseTypeScreenWarning();
    else if (uGetTnS == 1) ClearTypeScreenWarning();
}

// ---- responses

void TfrmODBBank::RefreshOrderText() { memOrder->Lines()->SetText(FResponses->OrderText()); }

void TfrmODBBank::WriteCollectionStart() {
    // Writes START from whichever control is in use and remembers the value for the next item.
    // Immediate collection takes the first branch too, since its time is kept in the hidden date
    // box.
    const std::string type = cboCollType->ItemIndex() >= 0 ? cboCollType->ItemID() : std::string();
    if (type != "LC") {
        if (!calCollTime->Text().empty() && calCollTime->WQDateTime() > 0) {
            const std::string value = ValidCollTime(calCollTime->Text());
            FResponses->Update("START", 1, value, calCollTime->Text());
            FLastCollTime = value;
        } else {
            // An empty START is written on purpose, to replace a time that was there before.
            FResponses->Update("START", 1, "", "");
            FLastCollTime.clear();
        }
    } else if (cboCollTime->ItemIndex() < 0) {
        // A typed lab time is remembered as bare text. A listed one is remembered below as
        // "id^text", and SetupCollTimes tells the two apart by the "^".
        if (!cboCollTime->Text().empty()) {
            const std::string value = ValidCollTime(cboCollTime->Text());
            FResponses->Update("START", 1, value, cboCollTime->Text());
            FLastLabCollTime = value;
        }
    } else {
        const std::string id = cboCollTime->ItemID();
        // List IDs carry a one-letter prefix that is not part of the time: "L0600" is sent as
        // "0600". The min keeps substr within range for an empty ID.
        FResponses->Update("START", 1, id.substr(std::min<size_t>(1, id.size())), id.substr(std::min<size_t>(1, id.size())));
        FLastLabCollTime = id + "^" + cboCollTime->Text();
    }
}

bool TfrmODBBank::ChooseRoutineUrgency() {
    // never whatever happens to stand third: ROUTINE, else the dialog's default urgency
    for (int i = 0; i < cboUrgency->Items()->Count(); ++i)
        if (Piece(cboUrgency->Items()->Strings(i), '^', 2) == "ROUTINE") {
            // Chosen quietly, so cboUrgencyChange does not run and uSelUrgency does not record it
            // as the user's own choice.
            SelectQuietly(cboUrgency, i);
            return true;
        }
    const int at = cboUrgency->SelectByIEN(uDfltUrgency);
    return at >= 0;
}

void TfrmODBBank::WriteOrderWide() {
    // Called after the responses have been cleared, so a field that is empty here is simply absent
    // from the order and needs no blank written.
    if (!calWantTime->Text().empty())
        FResponses->Update("DATETIME", 1, ValidCollTime(calWantTime->Text()), calWantTime->Text());
    bool anyTest = false, anyComponent = false;
    for (int i = 0; i < uSelectedItems.Count(); ++i) {
        if (IsComponentLine(uSelectedItems[i])) anyComponent = true;
        else anyTest = true;
    }
    // Collection type and time belong to tests; an order of components alone goes without them.
    if (anyTest) {
        WriteCollectionStart();
        if (cboCollType->ItemIndex() >= 0) {
            FResponses->Update("COLLECT", 1, cboCollType->ItemID(), cboCollType->ItemID());
            FLastCollType = cboCollType->ItemID();
        }
    }
    // An urgency is filled in only once something is listed, and not while the form itself is
    // changing its controls.
    if (cboUrgency->ItemIndex() < 0 && !FChanging && (anyTest || anyComponent)) ChooseRoutineUrgency();
    if (cboUrgency->ItemIndex() >= 0)
        FResponses->Update("URGENCY", 1, cboUrgency->ItemID(), cboUrgency->DisplayText(cboUrgency->ItemIndex()));
    const std::string comment = CleanText(memDiagComment->Text());
    if (!comment.empty()) FResponses->Update("COMMENT", 1, comment, comment);
    const std::string surgery = CleanText(cboSurgery->Text());
    if (!surgery.empty()) FResponses->Update("MISC", 1, surgery, surgery);
    const std::string reason = CleanText(cboReasons->Text());
    if (!reason.empty()) FResponses->Update("REASON", 1, reason, reason);
    if (chkConsent->Checked()) FResponses->Update("YN", 1, "1", "Yes");
}

void TfrmODBBank::RebuildResponses() {
    // The responses are built anew from the selection lines instead of being patched, so a removed
    // item leaves nothing behind. The method relies on uSelectedItems and the list view having the
    // same items in the same order.
    FResponses->Clear();
    for (int i = 0; i < uSelectedItems.Count(); ++i) {
        const std::string line = uSelectedItems[i];
        const int instance = i + 1;
        const std::string caption =
            i < lvSelectionList->Items()->Count() ? lvSelectionList->Items()->Item(i)->Caption() : std::string();
        if (!Field(line, 2).empty()) FResponses->Update("ORDERABLE", instance, Field(line, 2), caption);
        if (!IsComponentLine(line)) continue;
        if (!Field(line, 3).empty()) FResponses->Update("QTY", instance, Field(line, 3), Field(line, 3));
        if (!Field(line, 4).empty()) FResponses->Update("MODIFIER", instance, Field(line, 4), Field(line, 4));
        // Sent only when the host lists the component in its specimen section; flag, date and the
        // third piece then travel as one value joined by "^".
        if (!Field(line, 5).empty())
            FResponses->Update("SPECSTS", instance, Field(line, 5) + "^" + Field(line, 6) + "^" + Field(line, 7),
                               Field(line, 5));
    }
    WriteOrderWide();
    for (int k = 0; k < uRaw.Count(); ++k)
        if (!uRaw[k].empty()) FResponses->Update("RESULTS", k + 1, uRaw[k], Piece(uRaw[k], '^', 1));
    RefreshOrderText();
}

// Two uses. With true, after a component is picked, it adds that component's tests and goes to the
// host only if one of them is new. With false, after a removal, it collects the tests again from
// the components still listed.
void TfrmODBBank::FetchResults(bool OnlyWhenAdded) {
    rtl::TStringList tests;
    ExtractTests(&tests, &uKWJZList);
    bool added = false;
    if (!OnlyWhenAdded) uTestsForResults.Clear();
    const int itemOfPick = ALabTest ? ALabTest->ItemID : 0;
    for (int t = 0; t < tests.Count(); ++t) {
        // The defaults -1 here and -2 in the comparison below differ, so that two unreadable IDs
        // do not count as equal.
        const int component = WholeNumberOr(Field(tests[t], 1), -1);
        bool wanted = false;
        if (OnlyWhenAdded) {
            wanted = component == itemOfPick && itemOfPick > 0;
        } else {
            for (int i = 0; i < uSelectedItems.Count() && !wanted; ++i)
                wanted = IsComponentLine(uSelectedItems[i]) && WholeNumberOr(Field(uSelectedItems[i], 8), -2) == component;
        }
        const std::string test = Field(tests[t], 3);
        if (!wanted || test.empty()) continue;
        bool known = false;
        // Components can share a test; it is asked for once.
        for (int k = 0; k < uTestsForResults.Count() && !known; ++k) known = Piece(uTestsForResults[k], '^', 1) == test;
        if (!known) {
            uTestsForResults.Add(test);
            added = true;
        }
    }
    // Leaves the results already fetched untouched, which is why uRaw is not cleared until after
    // this return.
    if (OnlyWhenAdded && !added) return;
    const std::string dfn = Patient ? Patient->DFN() : std::string();
    uRaw.Clear();
    if (uTestsForResults.Count() == 0) {
        edtResults->Lines()->SetText(ResultsHelp);
        TabResults->SetCaption("Lab Results");
        return;
    }
    rtl::TStringList shown;
    GetPatientBloodResults(&shown, dfn, &uTestsForResults);
    if (shown.Count() == 0) return;
    edtResults->Lines()->SetText(shown.Text());
    TabResults->SetCaption("Lab Results Available");
    // The same results in the form that RebuildResponses sends as RESULTS; the text above is for
    // reading only.
    GetPatientBloodResultsRaw(&uRaw, dfn, &uTestsForResults);
}

void TfrmODBBank::ShowSelections() {
    // An order without items can neither be seen nor accepted from here.
    const bool rows = lvSelectionList->Items()->Count() > 0;
    pnlSelectedTests->SetVisible(rows);
    cmdAccept->SetVisible(rows);
    memOrder->SetVisible(rows);
}

// ---- control groups

void TfrmODBBank::SelectDefaultUrgency() {
    // A default is offered only for the first item and only while the user has not chosen an
    // urgency; later picks must not overwrite that choice.
    if (FChanging || !uSelUrgency.empty() || lvSelectionList->Items()->Count() > 0) return;
    const bool was = FChanging;
    FChanging = true;
    cboUrgency->SelectByIEN(uDfltUrgency);
    FChanging = was;
}

void TfrmODBBank::SurgeryRule() {
    const std::string urgency = cboUrgency->ItemIndex() >= 0 ? cboUrgency->DisplayText(cboUrgency->ItemIndex()) : "";
    // PRE-OP makes the surgery required. A surgery already entered keeps the box open when the
    // urgency changes, so the entry is not lost.
    if (urgency == "PRE-OP" || !cboSurgery->Text().empty()) {
        cboSurgery->SetEnabled(true);
        lblSurgery->SetEnabled(true);
        lblSurgery->SetCaption("Surgery*");
    } else {
        cboSurgery->SetEnabled(false);
        lblSurgery->SetEnabled(false);
        lblSurgery->SetCaption("Surgery");
        SelectQuietly(cboSurgery, -1);
        // Blanks a surgery response left from before, as the order is not rebuilt here.
        FResponses->Update("MISC", 1, "", "");
    }
}

void TfrmODBBank::DisableComponentControls() {
    // The wanted time and the reason are not disabled: they apply to the whole order. Their stars
    // stay as long as a component is listed, even while a test is in hand.
    for (ui::TControl* c : std::initializer_list<ui::TControl*>{lblQuantity, tQuantity, lblModifiers, cboModifiers})
        c->SetEnabled(false);
    lblQuantity->SetCaption("Quantity");
    lblWantTime->SetCaption("Date/Time Wanted");
    lblReason->SetCaption("Reason for Request");
    for (int i = 0; i < uSelectedItems.Count(); ++i)
        if (IsComponentLine(uSelectedItems[i])) {
            lblReason->SetCaption("Reason for Request*");
            lblWantTime->SetCaption("Date/Time Wanted*");
            break;
        }
    SelectQuietly(cboAvailComp, -1);
}

void TfrmODBBank::EnableComponentControls() {
    for (ui::TControl* c : std::initializer_list<ui::TControl*>{lblQuantity, tQuantity, lblModifiers, cboModifiers,
                                                                lblDiagComment})
        c->SetEnabled(true);
    lblQuantity->SetCaption("Quantity*");
    lblWantTime->SetCaption("Date/Time Wanted*");
    lblReason->SetCaption("Reason for Request*");
    // Both read the order-wide state, so they run each time a component comes into hand: the first
    // may fill the urgency that the second then judges.
    SelectDefaultUrgency();
    SurgeryRule();
}

void TfrmODBBank::DisableDiagTestControls() {
    bool anyTest = false;
    for (int i = 0; i < uSelectedItems.Count(); ++i) anyTest = anyTest || !IsComponentLine(uSelectedItems[i]);
    // The collection fields serve all the tests together, so they stay open while one is listed,
    // even though a component is now being edited.
    if (!anyTest)
        for (ui::TControl* c : std::initializer_list<ui::TControl*>{lblCollTime, calCollTime, cboCollTime, lblCollType,
                                                                    cboCollType, cmdImmedColl})
            c->SetEnabled(false);
    lblCollTime->SetCaption(anyTest ? "Collection Date/Time*" : "Collection Date/Time");
    lblCollType->SetCaption(anyTest ? "Collection Type*" : "Collection Type");
    SelectQuietly(cboAvailTest, -1);
}

void TfrmODBBank::EnableDiagTestControls() {
    for (ui::TControl* c : std::initializer_list<ui::TControl*>{lblCollTime, calCollTime, cboCollTime, lblCollType,
                                                                cboCollType, cmdImmedColl})
        c->SetEnabled(true);
    lblCollTime->SetCaption("Collection Date/Time*");
    lblCollType->SetCaption("Collection Type*");
    SelectDefaultUrgency();
}

// ---- picking tests and components

void TfrmODBBank::cboAvailTestSelect(rtl::TObject*) {
    // Takes the picked test into the order, or shows its row if it is already there. The row and
    // the selection line are added together and must stay at the same index, as the other methods
    // pair them by position.
    if (cboAvailTest->ItemIndex() < 0) return;
    const std::string id = cboAvailTest->ItemID();
    const std::string item = SelectedLine(cboAvailTest);
    const bool was = FChanging;
    FChanging = true;
    tQuantity->SetText("");
    cboModifiers->SetItemIndex(-1);
    FChanging = was;
    DisableComponentControls();
    EnableDiagTestControls();
    SelectQuietly(cboAvailTest, cboAvailTest->SelectByID(id));
    // Has to exist before the collection defaults are worked out: they depend on whether the lab
    // can collect this test, and the method returns at once without one.
    ALabTest = std::make_unique<TLabTest>(id, FResponses.get());
    const std::string subtype = GetSubtype(ALabTest->TestName);
    DetermineCollectionDefaults(FResponses.get());
    if (id.empty() || id == "0") return;
    FLastLabID = id;
    FLastItemID = id;
    // A test is ordered once. Picking it again shows the existing row for editing, and nothing is
    // added.
    for (int i = 0; i < uSelectedItems.Count(); ++i)
        if (Field(uSelectedItems[i], 2) == id) {
            SelectQuietly(cboAvailTest, -1);
            lvSelectionList->ClearSelection();
            lvSelectionList->SetItemIndex(i);
            ShowListedItem(i);
            return;
        }
    // The defaults -1 and -2 keep an unreadable ID from passing as the type and screen. The
    // question asks whether to cancel, so Yes is the answer that leaves the test out.
    if (!FChanging && WholeNumberOr(id, -1) == WholeNumberOr(TypeScreenID(), -2) && uTNSOrders.Count() > 0) {
        std::string text;
        for (int i = 0; i < uTNSOrders.Count(); ++i) text += CRLF + uTNSOrders[i];
        text += std::string(CRLF) + CRLF + "Do you wish to cancel this request for Type & Screen?";
        const std::string caption = "Type & Screen Entered in Past " + std::to_string(TNSDaysBack()) + " Days";
        if (ui::Application->MessageBox(text, caption, ui::MB_YESNO | ui::MB_ICONQUESTION | ui::MB_TOPMOST) == ui::IDYES) {
            SelectQuietly(cboAvailTest, -1);
            return;
        }
    }
    ui::TListItem* row = lvSelectionList->Items()->Add();
    row->SetCaption(Piece(item, '^', 2));
    // The first three sub-items are empty for a test, but they have to be there: the ID is
    // expected at position 3.
    for (const std::string& sub : {std::string(), std::string(), std::string(), Piece(item, '^', 1)})
        row->SubItems()->Add(sub);
    if (Piece(item, '^', 1) == TypeScreenID()) ClearTypeScreenWarning();
    // Test 12 with item ID 34 gives "1^12^^^^^^34": six carets bring the item ID to piece 8.
    uSelectedItems.Add("1^" + std::to_string(ALabTest->TestID) + "^^^^^^" + std::to_string(ALabTest->ItemID));
    // Must follow the new row, since the check looks through the rows for a type and screen.
    RecheckSpecimens();
    if (subtype == "t" && ALabTest->UniqueCollSamp) {
        const std::string message = ALabTest->WardText(false);
        if (!message.empty() && uGetTnS == 0) OrderMessage(message);
    }
    RebuildResponses();
    ShowSelections();
}

void TfrmODBBank::cboAvailCompSelect(rtl::TObject*) {
    if (cboAvailComp->ItemIndex() < 0) return;
    const std::string id = cboAvailComp->ItemID();
    const std::string item = SelectedLine(cboAvailComp);
    DisableDiagTestControls();
    EnableComponentControls();
    SelectQuietly(cboAvailComp, cboAvailComp->SelectByID(id));
    // With FChanging already raised, the quantity and modifier in the boxes are kept and go into
    // the new row below. On an ordinary pick the boxes start out empty.
    if (!FChanging) {
        FChanging = true;
        tQuantity->SetText("");
        cboModifiers->SetItemIndex(-1);
        FChanging = false;
    }
    if (id.empty() || id == "0") return;
    FLastLabID = id;
    FLastItemID = id;
    // As with tests, a component that is listed already is shown again for editing and not
    // doubled.
    for (int i = 0; i < uSelectedItems.Count(); ++i)
        if (Field(uSelectedItems[i], 2) == id) {
            SelectQuietly(cboAvailComp, -1);
            lvSelectionList->ClearSelection();
            lvSelectionList->SetItemIndex(i);
            ShowListedItem(i);
            return;
        }
    ALabTest = std::make_unique<TLabTest>(id, FResponses.get());
    StatusText("");
    // Needs the new ALabTest, whose item ID decides which tests belong to the component.
    FetchResults(true);

    // A surgery typed in full is matched to its list entry without regard to case, so that it
    // counts as a selected item from here on.
    if (!cboSurgery->Text().empty() && cboSurgery->ItemIndex() < 0)
        for (int i = 0; i < cboSurgery->Items()->Count(); ++i)
            if (rtl::SameText(Piece(cboSurgery->Items()->Strings(i), '^', 2), cboSurgery->Text())) {
                SelectQuietly(cboSurgery, i);
                break;
            }
    // Past this point the row is added. A refusal returns with the rows and selection lines as
    // they were.
    if (!UnitsAcceptedAtAdding()) return;
    const std::string modifier = SelectedLine(cboModifiers);
    ui::TListItem* row = lvSelectionList->Items()->Add();
    row->SetCaption(Piece(item, '^', 2));
    row->SubItems()->Add(tQuantity->Text());
    row->SubItems()->Add(modifier);
    row->SubItems()->Add(modifier.empty() ? std::string() : std::to_string(cboModifiers->ItemIndex()));
    row->SubItems()->Add(Piece(item, '^', 1));
    // Component 20, quantity 2, no modifier and item ID 7 give "0^20^2^^^^^7". Pieces 5 to 7 are
    // filled by the recheck that follows.
    uSelectedItems.Add("0^" + std::to_string(ALabTest->TestID) + "^" + tQuantity->Text() + "^" + modifier + "^^^^" +
                       std::to_string(ALabTest->ItemID));
    RecheckSpecimens();
    if (uGetTnS == 0) pnlDiagnosticTests->SetCaption("Diagnostic Tests");
    RebuildResponses();
    ShowSelections();
    // The row is listed before its quantity is known, so the cursor goes to that box;
    // tQuantityChange then writes the number into the row.
    if (tQuantity->CanFocus() && Visible()) tQuantity->SetFocus();
}

void TfrmODBBank::cboAvailTestExit() {
    // Catches typed text that matches no item, as well as an item whose ID is 0.
    if ((!cboAvailTest->Text().empty() && cboAvailTest->ItemIndex() < 0) ||
        (cboAvailTest->ItemIndex() >= 0 && cboAvailTest->ItemID() == "0")) {
        InfoBox("Invalid Test Selection. Please select a valid Test.", "Warning", ui::MB_OK | ui::MB_ICONWARNING);
        cboAvailTestSelect(cboAvailTest);
        if (cboAvailTest->CanFocus()) cboAvailTest->SetFocus();
        return;
    }
    // Picks up an item that was reached with the arrow keys and neither clicked nor confirmed with
    // Enter. One that was just added has the remembered ID and is passed over.
    if (cboAvailTest->ItemIndex() >= 0 && !cboAvailTest->ItemID().empty() && cboAvailTest->ItemID() != FLastLabID)
        cboAvailTestSelect(cboAvailTest);
}

void TfrmODBBank::cboAvailCompExit() {
    if ((!cboAvailComp->Text().empty() && cboAvailComp->ItemIndex() < 0) ||
        (cboAvailComp->ItemIndex() >= 0 && cboAvailComp->ItemID() == "0")) {
        InfoBox("Invalid Component selection. Please select a valid Component.", "Warning",
                ui::MB_OK | ui::MB_ICONWARNING);
        cboAvailCompSelect(cboAvailComp);
        if (cboAvailComp->CanFocus()) cboAvailComp->SetFocus();
        return;
    }
    if (cboAvailComp->ItemIndex() >= 0 && !cboAvailComp->ItemID().empty() && cboAvailComp->ItemID() != FLastLabID)
        cboAvailCompSelect(cboAvailComp);
}

void TfrmODBBank::DetermineCollectionDefaults(TResponses* Responses) {
    // Sets collection type and time from the responses if they hold any, and otherwise from the
    // defaults in LoadCollType. A stored type that the lab cannot carry out for this test is
    // turned into WC.
    if (!ALabTest) return;
    const bool was = FChanging;
    FChanging = true;
    calCollTime->SetEnabled(true);
    lblCollTime->SetEnabled(true);
    cboCollTime->SetEnabled(true);
    const TResponse* collect = Responses->FindResponseByName("COLLECT", 1);
    const TResponse* start = Responses->FindResponseByName("START", 1);
    // SetupCollTimes puts in a default time of its own, so the stored START has to be applied
    // after this call and not before.
    auto select = [this](const std::string& code) {
        cboCollType->SelectByID(code);
        SetupCollTimes(code);
    };
    if (!collect) {
        LoadCollType(cboCollType);
    } else if (collect->IValue != "LC") {
        select(collect->IValue);
        if (start) {
            // A time with letters, such as "T+1", stays text; a plain number is set as a date.
            const bool letter = std::any_of(start->IValue.begin(), start->IValue.end(),
                                            [](char c) { return std::isalpha(static_cast<unsigned char>(c)); });
            double value = 0;
            if (!letter && rtl::TryStrToFloat(start->IValue, value)) calCollTime->SetWQDateTime(value);
            else calCollTime->SetText(start->IValue);
        }
    } else if (ALabTest->LabCanCollect()) {
        select("LC");
        // The list's IDs are the time with an "L" in front, the prefix that WriteCollectionStart
        // takes off. A time that is no longer on the list is shown as typed text.
        if (start && cboCollTime->SelectByID("L" + start->IValue) < 0) cboCollTime->SetText(start->IValue);
    } else {
        select("WC");
    }
    // Immediate collection has already been through the general branch above and is settled here:
    // it needs a test the lab can collect, and its date box is closed because the time comes from
    // the button.
    if (collect && collect->IValue == "I") {
        if (ALabTest->LabCanCollect()) {
            calCollTime->SetEnabled(false);
            select("I");
            if (start) txtImmedColl->SetText(start->EValue);
        } else {
            select("WC");
        }
    }
    FChanging = was;
}

// ---- collection type and time

std::string TfrmODBBank::ValidCollTime(const std::string& UserEntry) {
    const std::string entry = rtl::UpperCase(UserEntry);
    // Returns an empty string for an entry that cannot be read, the entry in upper case if it is
    // relative, and otherwise the date as a number. "t+1" gives "T+1", so it is not fixed to a
    // calendar day at this point.
    const double value = StrToWQDateTime(entry);
    if (value < 0) return "";
    if (IsRelativeEntry(entry)) return entry;
    return rtl::FloatToStr(value);
}

void TfrmODBBank::SetupCollTimes(const std::string& CollType) {
    // True when a test is listed and a collection time is showing. That time may be the user's, so
    // the removal of defaults at the end then does not touch it.
    bool testHasTime = false;
    for (int i = 0; i < uSelectedItems.Count() && !testHasTime; ++i)
        testHasTime = !IsComponentLine(uSelectedItems[i]) && (!calCollTime->Text().empty() || !cboCollTime->Text().empty());
    const std::string recalled = GetLastCollectionTime();
    const std::string recalledType = Piece(recalled, '^', 1);
    const std::string recalledTime = Piece(recalled, '^', 2);
    const bool was = FChanging;
    FChanging = true;
    if (CollType == "SP" || CollType == "WC") {
        calCollTime->SetVisible(true);
        calCollTime->SetEnabled(true);
        cboCollTime->SetVisible(false);
        txtImmedColl->SetVisible(false);
        pnlCollTimeButton->SetVisible(false);
        pnlCollTimeButton->SetTabStop(false);
        // Order of sources for SP and WC: the time last used in this form, the one recalled from
        // the previous order, the ZWFDATE preset, and last "TODAY" for SP or "NOW" for WC.
        const std::string remembered = !FLastCollTime.empty() ? FLastCollTime : recalledTime;
        if (!remembered.empty()) {
            const std::string valid = ValidCollTime(remembered);
            double value = 0;
            if (IsWQDateTime(valid) && rtl::TryStrToFloat(valid, value)) calCollTime->SetWQDateTime(value);
            else calCollTime->SetText(valid);
        } else if (!ServerVars.ZWFDATE.empty()) {
            calCollTime->SetText(ServerVars.ZWFDATE);
        } else if (CollType == "SP") {
            // While an order is being changed, a test that already has its time does not get
            // "TODAY"; WC gets no "NOW" at all during a change.
            if (!(FOrderAction == OA_CHANGE && testHasTime)) calCollTime->SetText("TODAY");
        } else if (FOrderAction != OA_CHANGE) {
            calCollTime->SetText("NOW");
        }
    } else if (CollType == "LC") {
        cboCollTime->SetVisible(true);
        calCollTime->SetVisible(false);
        calCollTime->SetEnabled(false);
        txtImmedColl->SetVisible(false);
        pnlCollTimeButton->SetVisible(false);
        pnlCollTimeButton->SetTabStop(false);
        cboCollTime->Clear();
        FCtrlInits->SetControl(cboCollTime, "Lab Collection Times");
        cboCollTime->SetItemIndex(-1);
        // The "id^text" form stands for a list entry and is selected by ID; bare text was typed
        // and goes back as text. Only then come the recalled time, the preset and the first entry
        // of the list.
        if (FLastLabCollTime.find('^') != std::string::npos) cboCollTime->SelectByID(Piece(FLastLabCollTime, '^', 1));
        else if (!FLastLabCollTime.empty()) cboCollTime->SetText(FLastLabCollTime);
        else if (recalledType == "LC" && !recalledTime.empty()) {
            double value = 0;
            if (!rtl::TryStrToFloat(recalledTime, value)) value = StrToWQDateTime(recalledTime);
            cboCollTime->SetText(MakeRelativeDateTime(value));
        } else if (!ServerVars.ZWFDATE.empty()) cboCollTime->SetText(ServerVars.ZWFDATE);
        else if (cboCollTime->Items()->Count() > 0) cboCollTime->SetItemIndex(0);
    } else if (CollType == "I") {
        txtImmedColl->SetVisible(true);
        pnlCollTimeButton->SetVisible(true);
        pnlCollTimeButton->SetTabStop(true);
        cboCollTime->SetVisible(false);
        // Hidden but still in use: for immediate collection the date box holds the actual time,
        // and the visible text is just its display. WriteCollectionStart reads the box.
        calCollTime->SetVisible(false);
        calCollTime->SetEnabled(false);
        std::string source = !FLastCollTime.empty() ? FLastCollTime : recalledTime;
        if (source.empty()) source = ServerVars.ZWFDATE;
        double wanted = 0;
        // An unreadable source counts as 0, so the earliest time wins the comparison below.
        if (!source.empty() && !rtl::TryStrToFloat(source, wanted)) wanted = std::max(0.0, StrToWQDateTime(source));
        const double earliest = GetDefaultImmCollTime();
        // The later of the two: a wanted time before the earliest possible collection is moved up
        // to it.
        calCollTime->SetWQDateTime(wanted > earliest ? wanted : earliest);
        txtImmedColl->SetText(FormatWQDateTime("mmm dd,yy@hh:nn", calCollTime->WQDateTime()));
    }
    // the site may want every collection time typed, not offered
    if (!testHasTime && (CollType == "SP" || CollType == "WC" || CollType == "LC" || CollType == "I") &&
        RemoveCollTimeDefault()) {
        if (CollType == "LC") {
            cboCollTime->SetItemIndex(-1);
            cboCollTime->SetText("");
        } else {
            // Text and date are both emptied, so that neither of them can bring the default back
            // as a value.
            calCollTime->SetText("");
            calCollTime->SetWQDateTime(0);
            if (CollType == "I") txtImmedColl->SetText("");
        }
    }
    FChanging = was;
}

void TfrmODBBank::LoadCollType(TQBComboBox* AComboBox) {
    const bool was = FChanging;
    FChanging = true;
    AComboBox->Clear();
    FCtrlInits->SetControl(AComboBox, "Collection Types");
    const bool labCollects = ALabTest && ALabTest->LabCanCollect();
    // Walks backwards because deleting an item shifts those after it.
    if (!labCollects)
        for (int i = AComboBox->Items()->Count() - 1; i >= 0; --i) {
            const std::string code = Piece(AComboBox->Items()->Strings(i), '^', 1);
            if (code == "LC" || code == "I") AComboBox->Items()->Delete(i);
        }
    // Lets a type through unless it needs the lab and the lab cannot collect this test. A
    // remembered "LC" then becomes "WC", and "SP" stays "SP".
    auto allowed = [labCollects](const std::string& code) {
        return (code != "LC" && code != "I") || labCollects ? code : std::string("WC");
    };
    // Order of sources: the preset, the type used for the previous item, the site's default, and
    // last a choice by patient and test.
    std::string code;
    if (!ServerVars.ZWFZX.empty()) code = allowed(ServerVars.ZWFZX);
    else if (!FLastCollType.empty()) code = allowed(FLastCollType);
    else if (!uDfltCollType.empty()) code = allowed(uDfltCollType);
    else if (!OrderForInpatient()) code = "SP";
    else code = labCollects ? "LC" : "WC";
    AComboBox->SelectByID(code);
    // The time controls have to follow the type that was really selected; the wanted code is used
    // only when the list had no such entry.
    SetupCollTimes(AComboBox->ItemIndex() >= 0 ? AComboBox->ItemID() : code);
    FChanging = was;
}

void TfrmODBBank::cboCollTypeChange() {
    if (!ALabTest || FChanging || cboCollType->ItemIndex() < 0) return;
    const std::string code = cboCollType->ItemID();
    // Refused before anything is written. The box is emptied, so the user has to choose again.
    if (code == "I" && !ALabTest->LabCanCollect()) {
        InfoBox("Immediate collect is not available for this test/sample", "Invalid Collection Type",
                ui::MB_OK | ui::MB_ICONWARNING);
        SelectQuietly(cboCollType, -1);
        return;
    }
    if (code == "I") {
        FChanging = true;
        cboCollTime->SetItemIndex(-1);
        cboCollTime->SetText("NOW");
        calCollTime->SetText("NOW");
        FChanging = false;
    }
    SetupCollTimes(code);
    if (!cboCollType->Text().empty()) FResponses->Update("COLLECT", 1, code, code);
    // Called directly because SetupCollTimes changes the time with FChanging raised, and the time
    // box's own handler has therefore not written anything.
    calCollTimeChange();
}

// Drops the order action in hand when the user opens the type box; SetupCollTimes compares it with
// OA_CHANGE when it decides about default times.
void TfrmODBBank::cboCollTypeClick() { FOrderAction = 0; }

void TfrmODBBank::cboCollTimeChange() {
    if (FChanging) return;
    // The "LO" entry is not a time but a request to choose one. The chosen time goes in as typed
    // text with no item selected, so WriteCollectionStart takes it from the text.
    if (cboCollTime->ItemIndex() >= 0 && cboCollTime->ItemID() == "LO") {
        FChanging = true;
        cboCollTime->SetItemIndex(-1);
        cboCollTime->SetText(GetFutureLabTime(WQToday()));
        cboCollType->SelectByID("LC");
        FChanging = false;
    }
    if (uSelectedItems.Count() > 0) {
        WriteCollectionStart();
        RefreshOrderText();
    }
}

void TfrmODBBank::calCollTimeChange() {
    // Without a listed item there is no order to write the time into; RebuildResponses writes it
    // once one is added.
    if (FChanging || uSelectedItems.Count() == 0) return;
    WriteCollectionStart();
    RefreshOrderText();
}

void TfrmODBBank::cmdImmedCollClick() {
    const std::string picked = SelectImmediateCollectTime(Font()->Size(), txtImmedColl->Text());
    const bool was = FChanging;
    FChanging = true;
    // "-1" is the answer without a time; text and date are then emptied together, since the one
    // displays the other.
    if (picked == "-1") {
        txtImmedColl->SetText("");
        calCollTime->SetText("");
    } else {
        txtImmedColl->SetText(picked);
        calCollTime->SetWQDateTime(StrToWQDateTime(picked));
    }
    // The handlers were held off above, so the new time is written by the explicit call that
    // follows.
    FChanging = was;
    calCollTimeChange();
}

// ---- order-wide fields

void TfrmODBBank::cboReasonsChange() {
    if (FChanging) return;
    // Cleaning comes before measuring, as the limit applies to the text that is sent. A text of 80
    // characters is reported and cut to 75.
    std::string text = CleanText(cboReasons->Text());
    if (text.size() > 75) {
        InfoBox("REASON FOR REQUEST cannot be longer than 75 characters", "Warning", ui::MB_OK | ui::MB_ICONWARNING);
        text.resize(75);
    }
    // The box is rewritten only when cleaning or cutting changed something, and with FChanging
    // raised, so that the correction does not start this handler again.
    if (text != cboReasons->Text()) {
        FChanging = true;
        cboReasons->SetText(text);
        FChanging = false;
    }
    if (!text.empty()) {
        FResponses->Update("REASON", 1, text, text);
        RefreshOrderText();
    }
}

void TfrmODBBank::memDiagCommentChange() {
    if (FChanging) return;
    std::string text = CleanText(memDiagComment->Text());
    // Measured after line breaks have become spaces, like the reason; a comment of 251 characters
    // loses its last one.
    if (text.size() > 250) {
        InfoBox("COMMENT cannot be longer than 250 characters", "Warning", ui::MB_OK | ui::MB_ICONWARNING);
        text.resize(250);
    }
    if (text != memDiagComment->Text()) {
        FChanging = true;
        memDiagComment->Lines()->SetText(text);
        FChanging = false;
    }
    if (lvSelectionList->Items()->Count() > 0) {
        // Empty text is written too, so a deleted comment also disappears from the order.
        if (uSelectedItems.Count() > 0) FResponses->Update("COMMENT", 1, text, text);
        RefreshOrderText();
    }
}

void TfrmODBBank::chkConsentClick() {
    if (uSelectedItems.Count() > 0 && chkConsent->Checked()) FResponses->Update("YN", 1, "1", "Yes");
    RefreshOrderText();
}

void TfrmODBBank::calWantTimeChange() {
    // Checks the wanted time and then brings specimens and responses into line with it. Without
    // items there is nothing to check it against, and later additions run the same steps.
    if (uSelectedItems.Count() == 0) return;
    const std::string text = calWantTime->Text();
    if (!FChanging && !text.empty()) {
        const double at = calWantTime->WQDateTime();
        // The whole part of the number is the day. Any time today is accepted, even one that has
        // passed: with now at 100.15, 100.08 is taken and 99.9 is refused.
        std::string refusal;
        if (at <= 0) refusal = "Invalid Date/Time entered";
        else if (rtl::UpperCase(text) != "NOW" && static_cast<long long>(at) != static_cast<long long>(WQToday()) &&
                 at < WQNow())
            refusal = "Date/Time Wanted must be a future Date/Time";
        if (!refusal.empty()) {
            InfoBox(refusal, "Warning", ui::MB_OK | ui::MB_ICONWARNING);
            FChanging = true;
            calWantTime->SetText("");
            FChanging = false;
            // The box is empty now, so the specimens are judged without a wanted time and the
            // rebuilt order has no DATETIME.
            RecheckSpecimens();
            RebuildResponses();
            return;
        }
    }
    // every component line is held against the new time, not only the one in hand
    RecheckSpecimens();
    RebuildResponses();
}

void TfrmODBBank::calWantTimeExit() {
    // The warning shown by the check can take the focus from the box and bring the exit event in a
    // second time; the flag stops that inner round.
    if (FInWantCheck) return;
    FInWantCheck = true;
    calWantTimeChange();
    FInWantCheck = false;
}

void TfrmODBBank::tQuantityChange() {
    if (FChanging) return;
    const std::string text = tQuantity->Text();
    // Accepts an empty box and 0 to 99. "100" fails on its length, while "-5" and "2a" fail as
    // numbers.
    if (!text.empty() && (text.size() > 2 || WholeNumberOr(text, -1) < 0)) {
        InfoBox("Invalid entry. Please select a numeric value <100", "Warning", ui::MB_OK | ui::MB_ICONWARNING);
        FChanging = true;
        tQuantity->SetText("");
        FChanging = false;
    }
    // The limit for the chosen surgery is looked up before the quantity reaches the row. With a
    // maximum of 2, entering 2 raises no question and 4 does; if the user then wants to change it,
    // the quantity becomes 0 and is selected for overtyping.
    if (ALabTest && SurgerySelected() && !tQuantity->Text().empty()) {
        uChangingMSBOS = true;
        SurgeryChange();
        uChangingMSBOS = false;
        int maximum = 0;
        if (MsbosMaximum(ALabTest->ItemID, maximum) && maximum >= 1 &&
            maximum < WholeNumberOr(tQuantity->Text(), 0) &&
            UnitsExceededAsked(tQuantity->Text(), ALabTest->TestName, maximum)) {
            InfoBox("Please enter a new quantity for " + cboAvailComp->Text(), "Information",
                    ui::MB_OK | ui::MB_ICONINFORMATION);
            FChanging = true;
            tQuantity->SetText("0");
            FChanging = false;
            tQuantity->SelectAll();
        }
    }
    const std::string quantity = tQuantity->Text();
    if (cboAvailComp->ItemIndex() >= 0 && uSelectedItems.Count() > 0) {
        const std::string item = SelectedLine(cboAvailComp);
        const std::string modifier = SelectedLine(cboModifiers);
        for (int i = 0; i < lvSelectionList->Items()->Count() && i < uSelectedItems.Count(); ++i) {
            ui::TListItem* row = lvSelectionList->Items()->Item(i);
            // The row is found by its caption, which is the second piece of the picked item.
            if (row->Caption() != Piece(item, '^', 2)) continue;
            // Sub-items are addressed by position, so all four are put back in their order:
            // quantity, modifier, modifier index, ID.
            row->SubItems()->Clear();
            row->SubItems()->Add(quantity);
            row->SubItems()->Add(modifier);
            row->SubItems()->Add(modifier.empty() ? std::string() : std::to_string(cboModifiers->ItemIndex()));
            row->SubItems()->Add(Piece(item, '^', 1));
            std::string line = uSelectedItems[i];
            SetPiece(line, '^', 3, quantity);
            uSelectedItems.SetStrings(i, line);
            break;
        }
        RebuildResponses();
    }
}

void TfrmODBBank::tQuantityEnter() {
    // Showing the row may fill the box, so the text is selected afterwards.
    EnterTestSide(false);
    tQuantity->SelectAll();
}

void TfrmODBBank::cboModifiersChange() {
    if (FChanging) return;
    if (cboAvailComp->ItemIndex() < 0 || uSelectedItems.Count() == 0) return;
    const std::string item = SelectedLine(cboAvailComp);
    const std::string modifier = SelectedLine(cboModifiers);
    for (int i = 0; i < lvSelectionList->Items()->Count() && i < uSelectedItems.Count(); ++i) {
        ui::TListItem* row = lvSelectionList->Items()->Item(i);
        if (row->Caption() != Piece(item, '^', 2)) continue;
        std::string line = uSelectedItems[i];
        row->SubItems()->Clear();
        // The quantity comes from the stored line and not from the box, so changing the modifier
        // cannot alter it.
        row->SubItems()->Add(Field(line, 3));
        row->SubItems()->Add(modifier);
        row->SubItems()->Add(modifier.empty() ? std::string() : std::to_string(cboModifiers->ItemIndex()));
        row->SubItems()->Add(Piece(item, '^', 1));
        SetPiece(line, '^', 4, modifier);
        uSelectedItems.SetStrings(i, line);
        break;
    }
    RebuildResponses();
}

void TfrmODBBank::cboUrgencyChange() {
    if (FChanging) return;
    // Text that matches no urgency is replaced by the default instead of leaving the order without
    // one.
    if (cboUrgency->ItemIndex() < 0) {
        const bool was = FChanging;
        FChanging = true;
        cboUrgency->SelectByIEN(uDfltUrgency);
        FChanging = was;
    }
    if (cboUrgency->ItemIndex() >= 0) {
        // Records that an urgency has been settled, which stops SelectDefaultUrgency from setting
        // its own.
        uSelUrgency = cboUrgency->DisplayText(cboUrgency->ItemIndex());
        FResponses->Update("URGENCY", 1, cboUrgency->ItemID(), uSelUrgency);
    }
    SurgeryRule();
    RefreshOrderText();
}

void TfrmODBBank::cboUrgencyExit() {
    // Leaving the box empty or with unknown text runs the change handler, which puts the default
    // back.
    if (cboUrgency->Text().empty() || cboUrgency->ItemIndex() < 0) cboUrgencyChange();
}

// ---- the selection list

void TfrmODBBank::ShowListedItem(int Row) {
    // Loads a listed item back into the controls for editing. FChanging is raised meanwhile,
    // because otherwise filling the boxes would write into the row that is being read.
    if (Row < 0 || Row >= uSelectedItems.Count()) return;
    FChanging = true;
    tQuantity->SetText("");
    cboModifiers->SetItemIndex(-1);
    const std::string type = cboCollType->ItemIndex() >= 0 ? cboCollType->ItemID() : std::string();
    if (type != "LC" && calCollTime->Text().empty() && !FLastCollTime.empty()) {
        // The remembered time is a word or a number. The words go back as they are, and a number
        // is formatted for display.
        if (FLastCollTime == "TODAY" || FLastCollTime == "NOW") calCollTime->SetText(FLastCollTime);
        else {
            double value = 0;
            if (rtl::TryStrToFloat(FLastCollTime, value)) calCollTime->SetText(FormatWQDateTime("mmm dd,yyyy@hh:nn", value));
        }
    } else if (type == "LC" && !FLastLabCollTime.empty() && cboCollTime->Text().empty()) {
        cboCollTime->SelectByID(Piece(FLastLabCollTime, '^', 1));
    }
    if (!FLastCollType.empty() && cboCollType->Text().empty()) cboCollType->SelectByID(FLastCollType);
    const std::string line = uSelectedItems[Row];
    const int ien = WholeNumberOr(Field(line, 2), 0);
    // Quantity limits and collection rules go by the item in hand, so ALabTest has to change with
    // the row.
    ALabTest = std::make_unique<TLabTest>(std::to_string(ien), FResponses.get());
    ui::TListItem* row = lvSelectionList->Items()->Item(Row);
    if (IsComponentLine(line) && ien > 0) {
        DisableDiagTestControls();
        EnableComponentControls();
        cboModifiers->SetText("");
        cboAvailComp->SelectByIEN(ien);
        tQuantity->SetText(Line(*row->SubItems(), SubQty));
        FChanging = false;
        // The modifier is restored by its list index, which the hidden column holds; an empty
        // value means that the item has none.
        const std::string index = Line(*row->SubItems(), SubModifierIndex);
        if (!index.empty()) SelectQuietly(cboModifiers, WholeNumberOr(index, -1));
    } else {
        DisableComponentControls();
        EnableDiagTestControls();
        cboAvailTest->SelectByIEN(ien);
    }
    FChanging = false;
}

void TfrmODBBank::lvSelectionListClick() {
    // A click beside the rows selects nothing.
    if (!lvSelectionList->Selected()) return;
    ShowListedItem(lvSelectionList->Selected()->Index());
}

void TfrmODBBank::EnterTestSide(bool Tests) {
    if (FChanging) return;
    TQBComboBox* box = Tests ? cboAvailTest : cboAvailComp;
    // Text in the box means that an item on this side is already in hand, and it is left alone.
    if (!box->Text().empty()) return;
    const char* kind = Tests ? "1" : "0";
    // Goes from the last line upwards, so the item added most recently on this side is shown. The
    // smaller of the two counts keeps the index valid for both lists.
    for (int i = std::min(uSelectedItems.Count(), lvSelectionList->Items()->Count()) - 1; i >= 0; --i)
        if ((Field(uSelectedItems[i], 1) == "1") == (kind[0] == '1')) {
            lvSelectionList->ClearSelection();
            lvSelectionList->SetItemIndex(i);
            ShowListedItem(i);
            return;
        }
}

void TfrmODBBank::btnRemoveClick() {
    if (lvSelectionList->Items()->Count() == 0) {
        InfoBox("There is nothing in the list to remove.", "Warning", ui::MB_OK | ui::MB_ICONWARNING);
        return;
    }
    SelectQuietly(cboAvailComp, -1);
    SelectQuietly(cboAvailTest, -1);
    FChanging = true;
    tQuantity->SetText("");
    FChanging = false;
    tQuantity->SetEnabled(false);
    lblQuantity->SetEnabled(false);
    // Taken down first; the recheck further on raises it again if the remaining components still
    // call for it.
    ClearTypeScreenWarning();
    bool removed = false;
    // Rows and lines are removed from the end, so the indexes still to be visited do not shift.
    for (int r = lvSelectionList->Items()->Count() - 1; r >= 0; --r) {
        ui::TListItem* row = lvSelectionList->Items()->Item(r);
        if (!row->Selected()) continue;
        const std::string ien = Line(*row->SubItems(), SubTestIEN);
        // The line is found by the ID in the hidden column and not by its position.
        for (int i = uSelectedItems.Count() - 1; i >= 0; --i)
            if (Field(uSelectedItems[i], 2) == ien) {
                uSelectedItems.Delete(i);
                break;
            }
        lvSelectionList->Items()->Delete(r);
        removed = true;
    }
    // Runs even if nothing was removed, because the warning was cleared above and may still be
    // due. Removing the type and screen row itself can bring it back in the same way.
    RecheckSpecimens();
    if (!removed) {
        InfoBox("Please select an item from the list to be removed.", "Warning", ui::MB_OK | ui::MB_ICONWARNING);
        return;
    }
    lblCollTime->SetCaption("Collection Date/Time");
    lblCollType->SetCaption("Collection Type");
    lblQuantity->SetCaption("Quantity");
    lblWantTime->SetCaption("Date/Time Wanted");
    lblReason->SetCaption("Reason for Request");
    // An empty order goes back to the starting state, its order-wide fields included.
    if (uSelectedItems.Count() == 0) {
        StartOver();
        return;
    }
    bool anyTest = false;
    for (int i = 0; i < uSelectedItems.Count(); ++i) {
        if (IsComponentLine(uSelectedItems[i])) {
            lblQuantity->SetCaption("Quantity*");
            lblWantTime->SetCaption("Date/Time Wanted*");
            lblReason->SetCaption("Reason for Request*");
        } else {
            anyTest = true;
            lblCollTime->SetCaption("Collection Date/Time*");
            lblCollType->SetCaption("Collection Type*");
        }
    }
    SelectQuietly(cboModifiers, -1);
    // With the last test gone, its collection type and time no longer apply to anything.
    if (!anyTest) {
        SelectQuietly(cboCollType, -1);
        SelectQuietly(cboCollTime, -1);
        FChanging = true;
        calCollTime->SetText("");
        FChanging = false;
    }
    // the results of the components that are gone go with them
    FetchResults(false);
    RebuildResponses();
    ShowSelections();
}

void TfrmODBBank::btnRemoveAllClick() {
    // Both lists are looked at, so that a leftover in either can still be cleared.
    if (lvSelectionList->Items()->Count() == 0 && uSelectedItems.Count() == 0) {
        InfoBox("There is nothing in the list to remove.", "Warning", ui::MB_OK | ui::MB_ICONWARNING);
        return;
    }
    StartOver();
}

void TfrmODBBank::StartOver() {
    // Empties the order and what the form remembers of it. The host lists, such as patient data,
    // modifiers and urgencies, stay loaded, so the next order needs no new set-up.
    lvSelectionList->Items()->Clear();
    uSelectedItems.Clear();
    uTestsForResults.Clear();
    uRaw.Clear();
    ClearTypeScreenWarning();
    // Has to be cleared before InitDialog, which would otherwise select the last item again.
    FLastItemID.clear();
    InitDialog();
    FChanging = true;
    for (TQBComboBox* box : {cboModifiers, cboAvailTest, cboAvailComp, cboSurgery, cboUrgency, cboReasons, cboCollType,
                             cboCollTime, cboQuick}) {
        box->SetItemIndex(-1);
        box->SetText("");
    }
    calWantTime->SetText("");
    memDiagComment->Lines()->Clear();
    tQuantity->SetText("");
    txtImmedColl->SetText("");
    calCollTime->SetText("");
    FChanging = false;
    tQuantity->SetEnabled(false);
    lblQuantity->SetEnabled(false);
    // The remembered collection values are dropped as well; if they stayed, LoadCollType and
    // SetupCollTimes would offer them for the next test.
    FLastCollType.clear();
    FLastCollTime.clear();
    FLastLabCollTime.clear();
    uSelUrgency.clear();
    lblNoBloodReq->SetVisible(false);
    pnlDiagnosticTests->SetCaption("Diagnostic Tests");
    lblCollTime->SetCaption("Collection Date/Time");
    lblCollType->SetCaption("Collection Type");
    lblQuantity->SetCaption("Quantity");
    lblWantTime->SetCaption("Date/Time Wanted");
    lblReason->SetCaption("Reason for Request");
    edtResults->Lines()->SetText(ResultsHelp);
    TabResults->SetCaption("Lab Results");
    // Comes after the controls are emptied, so that nothing they may have written on the way is
    // left in the order.
    FResponses->Clear();
    RefreshOrderText();
    ShowSelections();
}

void TfrmODBBank::pgeProductChange() {
    const bool rows = lvSelectionList->Items()->Count() > 0;
    if (pgeProduct->ActivePage() == TabDiag) {
        // On the orders page the order text and the accept button show even without rows; on the
        // other pages they depend on there being something to accept.
        memOrder->SetVisible(true);
        cmdAccept->SetVisible(true);
        pnlSelectedTests->SetVisible(rows);
        lvSelectionList->SetWidth(lvSelectionList->Width() + 1);
        // The lower tab order marks the group the site wants first, as FormCreate set it, and its
        // box gets the focus.
        TQBComboBox* first = pnlDiagnosticTests->TabOrder() < pnlBloodComponents->TabOrder() ? cboAvailTest : cboAvailComp;
        if (first->CanFocus()) first->SetFocus();
    } else {
        memOrder->SetVisible(rows);
        cmdAccept->SetVisible(rows);
        pnlSelectedTests->SetVisible(rows);
    }
}

}  // namespace zelt
