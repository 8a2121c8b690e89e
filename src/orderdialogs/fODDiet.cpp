/*
 * Runs a tabbed diet order form in which each page writes its answers into the shared FResponses
 * and shows the resulting order text in memOrder. SetupDialog picks the page, nbkDietChange and
 * EnterPage prepare it, and for an order that is not new a Load method fills its controls from the
 * responses. From then on each edit reaches the page's ControlChange method, which rebuilds the
 * answers, until Validate checks the active page and cmdAcceptDietClick saves. FChanging is raised
 * while code fills controls, so half-filled pages do not rebuild the order. Passing the form
 * itself as Sender means that the answers already in FResponses must be kept.
 */
#include "orderdialogs/fODDiet.h"

#include <cmath>

#include "accessibility/QZ508AccessibilityRouter.h"
#include "controls/QBCtrls.h"
#include "controls/QBCtrlsCaption.h"
#include "controls/QBDtTm.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "foundation/uConst.h"
#include "orders/fOrders.h"
#include "orders/rODBase.h"
#include "orders/rOrderEvents.h"
#include "orders/rOrders.h"
#include "orders/uODBase.h"
#include "orders/uOrderResponses.h"
#include "chart/uChartFrame.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Grids.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/StdCtrls.h"
#include "session/rCore.h"
#include "session/uCore.h"

namespace zelt {

namespace {

constexpr const char* CRLF = "\r\n";
constexpr const char* Restriction = "Ordering Restriction";
constexpr const char* UnableToAdd = "Unable to Add Diet";

// One copy serves the whole program, not one per form. The constructor clears and refills it for
// the current location, so the values seen through DietParams belong to the form that loaded them
// last.
TDietParams uDietParams;

void AddLine(std::string& Msg, const std::string& Line) {
    // The break goes in front of each later line, so the message has neither a leading nor a
    // trailing blank line, and an empty message still means that no error was found.
    if (!Msg.empty()) Msg += CRLF;
    Msg += Line;
}

ui::TLabel* LabelAt(ui::TWinControl* Parent, ui::TCustomForm* Form, const char* Name, const char* Caption, int X,
                    int Y, int Width = 160) {
    auto* label = ui::Place<ui::TLabel>(Form, Parent, Name, X, Y, Width, 13);
    label->SetCaption(Caption);
    return label;
}

ui::TTabSheet* NewPage(ui::TCustomForm* Form, ui::TPageControl* Pages, const char* Name, const char* Caption) {
    auto* sheet = rtl::Create<ui::TTabSheet>(Form);
    sheet->SetName(Name);
    sheet->SetCaption(Caption);
    sheet->SetPageControl(Pages);
    return sheet;
}

bool HasVisibleText(const std::string& Text) {
    // Blanks, tabs and line breaks do not count as text. The cast matters where char is signed:
    // without it a byte above 127 would be negative and an accented letter would pass for a blank.
    for (char c : Text)
        if (static_cast<unsigned char>(c) > ' ') return true;
    return false;
}

}  // namespace

const TDietParams& TfrmODDiet::DietParams() { return uDietParams; }

// Shown on its own by lblQuantityClick and also appended to an error line in Validate. The leading
// line breaks set it apart from the error text there.
const char* const TFQuantityHelp =
    "\r\nValid entries for quantity:\r\n\r\n"
    "Units             K for Kcals;  M for ml;  O for oz.; PKG\r\n"
    "Frequency     DAILY  HOUR  QH  BID  TID  QID  Q2H  Q3H  Q4H  Q6H\r\n\r\n"
    "Or   100 ml/HR X 16  for 16 hours\r\n\r\n"
    "IF powder form product, Then\r\n"
    "          (# GRAMS or # Unit or PKG) / FREQUENCY\r\n\r\n"
    "Examples:\r\n"
    "          20 GRAMS/Day\r\n"
    "          1 PKG/TID\r\n"
    "          6 Units/DAILY\r\n"
    "          1 Units/Q3H\r\n"
    "          50ml/TID\r\n"
    "          100 ML/HR\r\n\r\n"
    "The Amount field is read only and calculated based on the Quantity";

// Turns the strength shown in the grid into the code that is sent with the order. The match is
// exact and the four texts are the entries of cboStrength, so both must change together. Zero
// means no known strength: TFControlChange then sends no "STRENGTH" answer.
int TFStrengthCode(const std::string& Text) {
    if (Text == "1/4") return 1;
    if (Text == "1/2") return 2;
    if (Text == "3/4") return 3;
    if (Text == "FULL") return 4;
    return 0;
}

// The base takes a bit mask of the questions this manager answers itself, here the spoken value
// and the check for a changed item.
TlbGrid508Manager::TlbGrid508Manager() : TQZ508ComponentManager((1u << mtValue) | (1u << mtItemChange)) {}

std::string TlbGrid508Manager::GetValue(ui::TWinControl* Component) {
    auto* grid = dynamic_cast<TCaptionStringGrid*>(Component);
    return grid ? GetTextToSpeak(grid) : std::string();
}

// Packs the current cell into one number, so that a move to another row or column gives a
// different item. Row 2 and column 3 give 2 * 256 + 3 = 515. Numbers stay distinct as long as
// there are fewer than 256 columns.
uint64_t TlbGrid508Manager::GetItem(ui::TWinControl* Component) {
    auto* grid = dynamic_cast<TCaptionStringGrid*>(Component);
    return grid ? (static_cast<uint64_t>(grid->Row()) << 8) + static_cast<uint64_t>(grid->Col()) : 0;
}

std::string TlbGrid508Manager::GetTextToSpeak(TCaptionStringGrid* Grid) const {
    // Rows and columns count from 0 while speech and Piece count from 1, hence the added ones.
    // With the header set in the constructor, the cell at row 0 and column 1 holding FULL is
    // spoken as "Row 1, Strength, FULL".
    return "Row " + std::to_string(Grid->Row() + 1) + ", " + Piece(HeaderStr, '^', Grid->Col() + 1) + ", " +
           ToBlankIfEmpty(Grid->Cells(Grid->Col(), Grid->Row()));
}

// All controls are built before the code asks whether this patient may have a diet order here. A
// refusal does not throw: it sets the abort flag, and SetupDialog and nbkDietChange test that flag
// before doing anything else.
TfrmODDiet::TfrmODDiet(rtl::TComponent* AOwner) : TfrmODBase(AOwner), FRecurringMeals(std::make_unique<rtl::TStringList>()) {
    SetName("frmODDiet");
    SetCaption("Diet Order");
    SetClientSize(560, 400);
    memOrder->SetBounds(8, 324, 380, 68);
    cmdAccept->SetBounds(396, 332, 76, 25);
    cmdQuit->SetBounds(480, 332, 72, 25);
    nbkDiet = ui::Place<ui::TPageControl>(this, this, "nbkDiet", 8, 8, 544, 308);
    pgeDiet = NewPage(this, nbkDiet, "pgeDiet", "Diet");
    pgeOutPt = NewPage(this, nbkDiet, "pgeOutPt", "Outpatient Meals");
    pgeTubefeeding = NewPage(this, nbkDiet, "pgeTubefeeding", "Tubefeeding");
    pgeEarlyLate = NewPage(this, nbkDiet, "pgeEarlyLate", "Early / Late Tray");
    pgeIsolations = NewPage(this, nbkDiet, "pgeIsolations", "Isolations / Precautions");
    pgeAdditional = NewPage(this, nbkDiet, "pgeAdditional", "Additional Order");
    // OnChanging runs before the tab moves and can forbid it, which is where an unsaved order is
    // offered for acceptance. OnChange runs afterwards and prepares the new page.
    nbkDiet->OnChanging = [this](rtl::TObject* Sender, bool& Allow) { nbkDietChanging(Sender, Allow); };
    nbkDiet->OnChange = [this](rtl::TObject* Sender) { nbkDietChange(Sender); };

    // Diet
    lblDietAvail = LabelAt(pgeDiet, this, "lblDietAvail", "Available Diet Components", 8, 8);
    cboDietAvail = ui::Place<TQBComboBox>(this, pgeDiet, "cboDietAvail", 8, 24, 220, 240);
    cboDietAvail->SetStyle(qbcsSimple);
    cboDietAvail->SetLongList(true);
    cboDietAvail->SetPieces("2");
    cboDietAvail->SetCaption("Available Diet Components");
    // Diets are fetched in portions as the user scrolls or types. The quick orders that EnterPage
    // puts at the top stand above this long list.
    cboDietAvail->OnNeedData = [this](rtl::TObject*, const std::string& From, int Direction, int) {
        cboDietAvail->ForDataUse(SubSetOfDiets(From, Direction));
    };
    cboDietAvail->OnMouseClick = [this](rtl::TObject*) { cboDietAvailSelect(); };
    // Leaving the list counts as choosing the highlighted entry, which serves keyboard users.
    // Separator lines are passed over because they have neither a positive number nor an ID
    // starting with Q. A diet clicked before is not added twice, because cboDietAvailSelect resets
    // the index to -1.
    cboDietAvail->OnExit = [this](rtl::TObject*) {
        if (cboDietAvail->ItemIndex() >= 0 &&
            (cboDietAvail->ItemIEN() > 0 || cboDietAvail->ItemID().rfind('Q', 0) == 0))
            cboDietAvailSelect();
    };
    lblDietSelect = LabelAt(pgeDiet, this, "lblDietSelect", "Selected Diet Components", 236, 8);
    lstDietSelect = ui::Place<TQBListBox>(this, pgeDiet, "lstDietSelect", 236, 24, 200, 96);
    lstDietSelect->SetPieces("2");
    lstDietSelect->SetCaption("Selected Diet Components");
    cmdRemove = ui::Place<ui::TButton>(this, pgeDiet, "cmdRemove", 444, 24, 80, 25);
    cmdRemove->SetCaption("Remove");
    cmdRemove->OnClick = [this](rtl::TObject*) { cmdRemoveClick(); };
    lblDietStart = LabelAt(pgeDiet, this, "lblDietStart", "Effective Date/Time", 236, 128);
    calDietStart = ui::Place<TQBDateBox>(this, pgeDiet, "calDietStart", 236, 144, 140, 21);
    calDietStart->SetCaption("Effective Date/Time");
    calDietStart->OnChange = [this](rtl::TObject* Sender) { DietControlChange(Sender); };
    lblDietStop = LabelAt(pgeDiet, this, "lblDietStop", "Expiration Date/Time", 384, 128);
    calDietStop = ui::Place<TQBDateBox>(this, pgeDiet, "calDietStop", 384, 144, 140, 21);
    calDietStop->SetCaption("Expiration Date/Time");
    calDietStop->OnChange = [this](rtl::TObject* Sender) { DietControlChange(Sender); };
    lblDelivery = LabelAt(pgeDiet, this, "lblDelivery", "Delivery", 236, 176);
    cboDelivery = ui::Place<TQBComboBox>(this, pgeDiet, "cboDelivery", 236, 192, 140, 21);
    cboDelivery->SetStyle(qbcsDropDown);
    cboDelivery->SetPieces("2");
    cboDelivery->SetCaption("Delivery");
    cboDelivery->OnChange = [this](rtl::TObject* Sender) { DietControlChange(Sender); };
    lblComment = LabelAt(pgeDiet, this, "lblComment", "Special Instructions", 236, 176);
    // The comment box lies at the same spot as the delivery box. NPOCheck shows one and hides the
    // other, so they must not both be made visible.
    txtDietComment = ui::Place<TCaptionEdit>(this, pgeDiet, "txtDietComment", 236, 192, 288, 21);
    txtDietComment->SetCaption("Special Instructions");
    txtDietComment->SetMaxLength(80);
    txtDietComment->OnChange = [this](rtl::TObject* Sender) { DietControlChange(Sender); };
    chkCancelTubefeeding = ui::Place<ui::TCheckBox>(this, pgeDiet, "chkCancelTubefeeding", 236, 224, 200, 20);
    chkCancelTubefeeding->SetCaption("Cancel Tubefeeding");
    // The gray state stands for a question that was not put to the user. DietControlChange sends a
    // "CANCEL" answer only when the box is in one of the other two states.
    chkCancelTubefeeding->SetAllowGrayed(true);
    chkCancelTubefeeding->OnClick = [this](rtl::TObject* Sender) { DietControlChange(Sender); };

    // Outpatient Meals
    grpOPMeal = ui::Place<TKeyClickRadioGroup>(this, pgeOutPt, "grpOPMeal", 8, 8, 150, 110);
    grpOPMeal->SetCaption(" Meal ");
    // The positions carry meaning: 0, 1 and 2 are turned into B, N and E when the order is built,
    // and 3 is the entry for no meal. Reordering the list would order the wrong meal.
    for (const char* meal : {"Breakfast", "Lunch", "Evening", "<none selected>"}) grpOPMeal->Items()->Add(meal);
    grpOPMeal->OnClick = [this](rtl::TObject* Sender) { OPControlChange(Sender); };
    lblOPStart = LabelAt(pgeOutPt, this, "lblOPStart", "Start Date", 8, 128, 100);
    calOPStart = ui::Place<TQBDateBox>(this, pgeOutPt, "calOPStart", 8, 144, 120, 21);
    calOPStart->SetCaption("Start Date");
    calOPStart->SetDateOnly(true);
    calOPStart->OnEnter = [this](rtl::TObject*) { calOPStartEnter(); };
    calOPStart->OnChange = [this](rtl::TObject*) { calOPStartChange(); };
    calOPStart->OnExit = [this](rtl::TObject*) { calOPStartExit(); };
    lblOPStop = LabelAt(pgeOutPt, this, "lblOPStop", "End Date", 8, 172, 100);
    calOPStop = ui::Place<TQBDateBox>(this, pgeOutPt, "calOPStop", 8, 188, 120, 21);
    calOPStop->SetCaption("End Date");
    calOPStop->SetDateOnly(true);
    calOPStop->OnChange = [this](rtl::TObject*) { calOPStopChange(); };
    grpOPDoW = ui::Place<ui::TGroupBox>(this, pgeOutPt, "grpOPDoW", 166, 8, 120, 200);
    grpOPDoW->SetCaption("Days of Week");
    {
        // The table holds the addresses of the named fields, so one loop can create each box and
        // also store it in FOPDays. Monday is first because the day letters are looked up as
        // WQDayLetters[i + 1].
        ui::TCheckBox** days[] = {&chkOPMonday, &chkOPTuesday, &chkOPWednesday, &chkOPThursday,
                                  &chkOPFriday, &chkOPSaturday, &chkOPSunday};
        const char* dayNames[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
        for (int i = 0; i < 7; ++i) {
            *days[i] = ui::Place<ui::TCheckBox>(this, grpOPDoW, ("chkOP" + std::string(dayNames[i])).c_str(), 8,
                                                20 + 24 * i, 100, 20);
            (*days[i])->SetCaption(dayNames[i]);
            (*days[i])->OnClick = [this](rtl::TObject* Sender) { OPControlChange(Sender); };
            FOPDays[i] = *days[i];
        }
    }
    lblOPDietAvail = LabelAt(pgeOutPt, this, "lblOPDietAvail", "Available Diets", 294, 8, 120);
    cboOPDietAvail = ui::Place<TQBComboBox>(this, pgeOutPt, "cboOPDietAvail", 294, 24, 230, 21);
    cboOPDietAvail->SetStyle(qbcsDropDown);
    cboOPDietAvail->SetPieces("2");
    cboOPDietAvail->SetCaption("Available Diet Components");
    cboOPDietAvail->OnMouseClick = [this](rtl::TObject*) { cboOPDietAvailSelect(); };
    // Return picks the highlighted diet, and the zeroed key tells later handlers that the key has
    // been used.
    cboOPDietAvail->OnKeyDown = [this](rtl::TObject*, ui::Word& Key, ui::TShiftState) {
        if (Key == ui::VK_RETURN) {
            cboOPDietAvailSelect();
            Key = 0;
        }
    };
    lblOPDietSelect = LabelAt(pgeOutPt, this, "lblOPDietSelect", "Selected Diet", 294, 52, 120);
    lstOPDietSelect = ui::Place<TQBListBox>(this, pgeOutPt, "lstOPDietSelect", 294, 68, 142, 40);
    lstOPDietSelect->SetPieces("2");
    lstOPDietSelect->SetCaption("Selected Diet Components");
    cmdOPRemove = ui::Place<ui::TButton>(this, pgeOutPt, "cmdOPRemove", 444, 68, 80, 25);
    cmdOPRemove->SetCaption("Remove");
    cmdOPRemove->OnClick = [this](rtl::TObject*) { cmdOPRemoveClick(); };
    lblOPDelivery = LabelAt(pgeOutPt, this, "lblOPDelivery", "Delivery", 294, 116, 120);
    cboOPDelivery = ui::Place<TQBComboBox>(this, pgeOutPt, "cboOPDelivery", 294, 132, 142, 21);
    cboOPDelivery->SetStyle(qbcsDropDown);
    cboOPDelivery->SetPieces("2");
    cboOPDelivery->SetCaption("Delivery");
    cboOPDelivery->OnChange = [this](rtl::TObject* Sender) { OPControlChange(Sender); };
    lblOPComment = LabelAt(pgeOutPt, this, "lblOPComment", "Special Instructions", 294, 116, 160);
    txtOPDietComment = ui::Place<TCaptionEdit>(this, pgeOutPt, "txtOPDietComment", 294, 132, 230, 21);
    txtOPDietComment->SetCaption("Special Instructions");
    txtOPDietComment->SetMaxLength(80);
    txtOPDietComment->OnChange = [this](rtl::TObject* Sender) { OPControlChange(Sender); };
    chkOPCancelTubefeeding = ui::Place<ui::TCheckBox>(this, pgeOutPt, "chkOPCancelTubefeeding", 294, 164, 200, 20);
    chkOPCancelTubefeeding->SetCaption("Cancel Tubefeeding");
    chkOPCancelTubefeeding->SetAllowGrayed(true);
    chkOPCancelTubefeeding->SetState(ui::cbGrayed);
    chkOPCancelTubefeeding->SetVisible(false);

    // Tubefeeding
    LabelAt(pgeTubefeeding, this, "lblProductList", "Tubefeeding Products", 8, 8);
    cboProduct = ui::Place<TQBComboBox>(this, pgeTubefeeding, "cboProduct", 8, 24, 180, 240);
    cboProduct->SetStyle(qbcsSimple);
    cboProduct->SetPieces("2");
    cboProduct->SetCaption("Tubefeeding Products");
    cboProduct->OnMouseClick = [this](rtl::TObject*) { cboProductSelect(); };
    cboProduct->OnExit = [this](rtl::TObject*) {
        if (cboProduct->ItemIndex() >= 0 && (cboProduct->ItemIEN() > 0 || cboProduct->ItemID().rfind('Q', 0) == 0))
            cboProductSelect();
    };
    lblProduct = LabelAt(pgeTubefeeding, this, "lblProduct", "Product", 196, 8, 60);
    lblStrength = LabelAt(pgeTubefeeding, this, "lblStrength", "Strength", 300, 8, 60);
    lblQuantity = LabelAt(pgeTubefeeding, this, "lblQuantity", "Quantity", 360, 8, 60);
    lblQuantity->OnClick = [this](rtl::TObject*) { lblQuantityClick(); };
    lblAmount = LabelAt(pgeTubefeeding, this, "lblAmount", "Amount", 480, 8, 50);
    // The grid only displays its cells. Editing happens in cboStrength and txtQuantity, which
    // OpenEditor lays over the selected cell, and the product record of a row hangs on the object
    // of its column 0.
    grdSelected = ui::Place<TCaptionStringGrid>(this, pgeTubefeeding, "grdSelected", 196, 24, 332, 140);
    grdSelected->SetCaption("Selected Products");
    grdSelected->SetColCount(4);
    grdSelected->SetFixedCols(0);
    grdSelected->SetFixedRows(0);
    grdSelected->SetRowCount(1);
    grdSelected->SetOptions(ui::goVertLine | ui::goHorzLine);
    grdSelected->OnSelectCell = [this](rtl::TObject*, int ACol, int ARow, bool& CanSelect) {
        grdSelectedSelectCell(ACol, ARow, CanSelect);
    };
    grdSelected->OnMouseMove = [this](rtl::TObject*, ui::TShiftState, int X, int Y) { grdSelectedMouseMove(X, Y); };
    cboStrength = ui::Place<TCaptionComboBox>(this, pgeTubefeeding, "cboStrength", 300, 24, 60, 21);
    cboStrength->SetStyle(ui::csDropDownList);
    cboStrength->SetCaption("Strength");
    for (const char* strength : {"1/4", "1/2", "3/4", "FULL"}) cboStrength->Items()->Add(strength);
    cboStrength->SetVisible(false);
    // A tag of -1 marks a closed editor. When open, the tag names the cell being edited as 256
    // times the column plus the row, and EditorChange and EditorExit write nothing to the grid
    // while it is negative.
    cboStrength->SetTag(-1);
    cboStrength->OnEnter = [this](rtl::TObject*) { cboStrengthEnter(); };
    cboStrength->OnKeyDown = [this](rtl::TObject*, ui::Word& Key, ui::TShiftState) { cboStrengthKeyDown(Key); };
    cboStrength->OnChange = [this](rtl::TObject*) { EditorChange(cboStrength); };
    cboStrength->OnExit = [this](rtl::TObject*) { EditorExit(cboStrength); };
    txtQuantity = ui::Place<TCaptionEdit>(this, pgeTubefeeding, "txtQuantity", 360, 24, 120, 21);
    txtQuantity->SetCaption("Quantity");
    // This text is also what grdSelectedMouseMove shows as the hint over the quantity column of
    // the grid.
    txtQuantity->SetHint("Enter quantity as 2000 K, 100 ML/HOUR, 8 OZ/TID, etc; total quantity may not exceed 5000ml.");
    txtQuantity->SetVisible(false);
    txtQuantity->SetTag(-1);
    txtQuantity->OnEnter = [this](rtl::TObject*) { txtQuantityEnter(); };
    txtQuantity->OnKeyDown = [this](rtl::TObject*, ui::Word& Key, ui::TShiftState) { txtQuantityKeyDown(Key); };
    txtQuantity->OnChange = [this](rtl::TObject*) { EditorChange(txtQuantity); };
    txtQuantity->OnExit = [this](rtl::TObject*) { EditorExit(txtQuantity); };
    // the editors come before the grid in the tab order: Tab from one lands in the grid, which moves
    // on to the editor's next cell (from the strength to the quantity of its row)
    grdSelected->SetTabOrder(txtQuantity->TabOrder());
    cmdTFRemove = ui::Place<ui::TButton>(this, pgeTubefeeding, "cmdTFRemove", 196, 172, 80, 25);
    cmdTFRemove->SetCaption("Remove");
    cmdTFRemove->OnClick = [this](rtl::TObject*) { cmdTFRemoveClick(); };
    chkCancelTrays = ui::Place<ui::TCheckBox>(this, pgeTubefeeding, "chkCancelTrays", 288, 176, 220, 20);
    chkCancelTrays->SetCaption("Cancel Future TRAY Orders");
    chkCancelTrays->OnClick = [this](rtl::TObject* Sender) { TFControlChange(Sender); };
    lblTFComment = LabelAt(pgeTubefeeding, this, "lblTFComment", "Special Instructions", 196, 204);
    txtTFComment = ui::Place<TCaptionEdit>(this, pgeTubefeeding, "txtTFComment", 196, 220, 332, 21);
    txtTFComment->SetCaption("Special Instructions");
    txtTFComment->SetMaxLength(240);
    txtTFComment->OnChange = [this](rtl::TObject* Sender) { TFControlChange(Sender); };
    lblOPTFStart = LabelAt(pgeTubefeeding, this, "lblOPTFStart", "Start Date:", 196, 248, 80);
    cboOPTFRecurringMeals = ui::Place<TQBComboBox>(this, pgeTubefeeding, "cboOPTFRecurringMeals", 276, 248, 252, 21);
    cboOPTFRecurringMeals->SetStyle(qbcsDropDown);
    cboOPTFRecurringMeals->SetPieces("2,3");
    cboOPTFRecurringMeals->SetTabPositions("12");
    cboOPTFRecurringMeals->SetCaption("Start Date:");
    cboOPTFRecurringMeals->OnChange = [this](rtl::TObject* Sender) { TFControlChange(Sender); };
    calOPTFStart = ui::Place<TQBDateBox>(this, pgeTubefeeding, "calOPTFStart", 8, 248, 100, 21);
    calOPTFStart->SetCaption("Start Date:");
    calOPTFStart->SetVisible(false);
    calOPTFStart->OnChange = [this](rtl::TObject* Sender) { TFControlChange(Sender); };
    // The titles must follow the order of the grid's columns, since the spoken text picks a title
    // by column number. Without an accessibility manager there is nothing to set.
    if (TlbGrid508Manager* manager = GridManager()) manager->HeaderStr = "Product^Strength^Quantity^Amount";
    // The handler set earlier is captured before it is replaced and runs first, so the base form's
    // own layout still happens and the columns are then fitted to the new width.
    OnResize = [this, base = OnResize](rtl::TObject* Sender) {
        if (base) base(Sender);
        SizeTFColumns();
    };

    // Early / Late Tray
    grpMeal = ui::Place<TKeyClickRadioGroup>(this, pgeEarlyLate, "grpMeal", 8, 8, 150, 110);
    grpMeal->SetCaption(" Meal ");
    for (const char* meal : {"Breakfast", "Lunch", "Evening", "<none selected>"}) grpMeal->Items()->Add(meal);
    grpMeal->OnClick = [this](rtl::TObject*) { grpMealClick(); };
    grpMealTime = ui::Place<ui::TGroupBox>(this, pgeEarlyLate, "grpMealTime", 166, 8, 180, 110);
    grpMealTime->SetCaption(" Meal Times ");
    ui::TRadioButton** times[] = {&radET1, &radET2, &radET3, &radLT1, &radLT2, &radLT3};
    const char* timeNames[] = {"radET1", "radET2", "radET3", "radLT1", "radLT2", "radLT3"};
    // The first three buttons form the left column and the last three the right one. Button 4, for
    // example, lands at x 92 and y 20 + 26 * (4 % 3) = 46. They stay hidden until ChooseMeal gives
    // them a time.
    for (int i = 0; i < 6; ++i) {
        *times[i] = ui::Place<ui::TRadioButton>(this, grpMealTime, timeNames[i], i < 3 ? 8 : 92, 20 + 26 * (i % 3), 80, 20);
        (*times[i])->SetVisible(false);
        (*times[i])->OnClick = [this](rtl::TObject* Sender) { ELControlChange(Sender); };
    }
    lblNoTimes = LabelAt(grpMealTime, this, "lblNoTimes", "No meal times listed.", 8, 44);
    lblNoTimes->SetVisible(false);
    lblELStart = LabelAt(pgeEarlyLate, this, "lblELStart", "Start Date", 8, 128, 100);
    calELStart = ui::Place<TQBDateBox>(this, pgeEarlyLate, "calELStart", 8, 144, 120, 21);
    calELStart->SetCaption("Start Date");
    calELStart->SetDateOnly(true);
    calELStart->OnEnter = [this](rtl::TObject*) { calELStartEnter(); };
    calELStart->OnChange = [this](rtl::TObject*) { calELStartChange(); };
    calELStart->OnExit = [this](rtl::TObject*) { calELStartExit(); };
    lblELStop = LabelAt(pgeEarlyLate, this, "lblELStop", "End Date", 136, 128, 100);
    calELStop = ui::Place<TQBDateBox>(this, pgeEarlyLate, "calELStop", 136, 144, 120, 21);
    calELStop->SetCaption("End Date");
    calELStop->SetDateOnly(true);
    calELStop->OnChange = [this](rtl::TObject*) { calELStopChange(); };
    grpDoW = ui::Place<ui::TGroupBox>(this, pgeEarlyLate, "grpDoW", 354, 8, 170, 200);
    grpDoW->SetCaption("Days of Week");
    ui::TCheckBox** days[] = {&chkMonday, &chkTuesday, &chkWednesday, &chkThursday, &chkFriday, &chkSaturday, &chkSunday};
    const char* dayNames[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
    for (int i = 0; i < 7; ++i) {
        *days[i] = ui::Place<ui::TCheckBox>(this, grpDoW, ("chk" + std::string(dayNames[i])).c_str(), 8, 20 + 24 * i, 150, 20);
        (*days[i])->SetCaption(dayNames[i]);
        (*days[i])->OnClick = [this](rtl::TObject* Sender) { ELControlChange(Sender); };
        FELDays[i] = *days[i];
    }
    chkBagged = ui::Place<ui::TCheckBox>(this, pgeEarlyLate, "chkBagged", 8, 176, 140, 20);
    chkBagged->SetCaption("Bagged Meal");
    chkBagged->SetVisible(false);
    chkBagged->OnClick = [this](rtl::TObject* Sender) { ELControlChange(Sender); };
    cboOPELRecurringMeals = ui::Place<TQBComboBox>(this, pgeEarlyLate, "cboOPELRecurringMeals", 8, 208, 336, 21);
    cboOPELRecurringMeals->SetStyle(qbcsDropDown);
    cboOPELRecurringMeals->SetPieces("2,3");
    cboOPELRecurringMeals->SetTabPositions("12");
    cboOPELRecurringMeals->SetCaption("Recurring Meals");
    cboOPELRecurringMeals->OnChange = [this](rtl::TObject* Sender) { ELControlChange(Sender); };

    // Isolations / Precautions
    lblIsolation = LabelAt(pgeIsolations, this, "lblIsolation", "Select Type of Precaution", 8, 8);
    lstIsolation = ui::Place<TQBListBox>(this, pgeIsolations, "lstIsolation", 8, 24, 260, 200);
    lstIsolation->SetPieces("2");
    lstIsolation->SetCaption("Select Type of Precaution");
    lstIsolation->OnChange = [this](rtl::TObject* Sender) { IsolationControlChange(Sender); };
    lblIPComment = LabelAt(pgeIsolations, this, "lblIPComment", "Instructions", 276, 8);
    txtIPComment = ui::Place<TCaptionEdit>(this, pgeIsolations, "txtIPComment", 276, 24, 252, 21);
    txtIPComment->SetCaption("Instructions");
    txtIPComment->SetMaxLength(240);
    txtIPComment->OnChange = [this](rtl::TObject* Sender) { IsolationControlChange(Sender); };
    lblIPCurrent = LabelAt(pgeIsolations, this, "lblIPCurrent", "Current Isolation", 276, 56);
    txtIPCurrent = ui::Place<TCaptionEdit>(this, pgeIsolations, "txtIPCurrent", 276, 72, 252, 21);
    txtIPCurrent->SetCaption("Current Isolation");
    txtIPCurrent->SetReadOnly(true);
    txtIPCurrent->SetText("<none>");

    // Additional Order
    lblAOComment = LabelAt(pgeAdditional, this, "lblAOComment", "Enter Additional Diet Order", 8, 8, 240);
    txtAOComment = ui::Place<TCaptionEdit>(this, pgeAdditional, "txtAOComment", 8, 24, 520, 21);
    txtAOComment->SetCaption("Enter Additional Diet Order");
    txtAOComment->SetMaxLength(80);
    txtAOComment->OnChange = [this](rtl::TObject* Sender) { AdditionalControlChange(Sender); };
    lblOPAOStart = LabelAt(pgeAdditional, this, "lblOPAOStart", "Start Date:", 8, 56);
    cboOPAORecurringMeals = ui::Place<TQBComboBox>(this, pgeAdditional, "cboOPAORecurringMeals", 8, 72, 320, 21);
    cboOPAORecurringMeals->SetStyle(qbcsDropDown);
    cboOPAORecurringMeals->SetPieces("2,3");
    cboOPAORecurringMeals->SetTabPositions("12");
    cboOPAORecurringMeals->SetCaption("Start Date:");
    cboOPAORecurringMeals->OnChange = [this](rtl::TObject* Sender) { AdditionalControlChange(Sender); };
    // This date is filled from the chosen recurring meal and stays hidden. It has no change
    // handler, so AdditionalControlChange can set it without being called again.
    calOPAOStart = ui::Place<TQBDateBox>(this, pgeAdditional, "calOPAOStart", 336, 72, 140, 21);
    calOPAOStart->SetCaption("Start Date:");
    calOPAOStart->SetVisible(false);

    cmdAccept->OnClick = [this](rtl::TObject* Sender) { cmdAcceptDietClick(Sender); };
    // after the base form's own keys (Ctrl+Return accepts)
    OnKeyDown = [this, base = OnKeyDown](rtl::TObject* Sender, ui::Word& Key, ui::TShiftState Shift) {
        if (base) base(Sender, Key, Shift);
        // A zero key means that the base form has already used it.
        if (Key) FormKeyDown(Sender, Key, Shift);
    };

    // The pause applies to the whole application and grdSelectedMouseMove lengthens it, so the old
    // value is kept here for the destructor to restore.
    if (ui::Application) FOldHintHidePause = ui::Application->HintHidePause();
    // Set only when a screen reader is running. nbkDietChange speaks the notice once and then
    // drops the flag.
    FGiveMultiTabMessage = ScreenReaderSystemActive();
    SetAbortOrder(false);
    const bool inpatient = OrderForInpatient();
    // An inpatient gets the diet page and an outpatient the meals page, never both. The visible
    // one also decides further down which delivery list is filled.
    if (inpatient) {
        pgeDiet->SetTabVisible(true);
        pgeOutPt->SetTabVisible(false);
    } else if (!OutpatientPatchInstalled()) {
        InfoBox("Diet orders may only be entered for inpatients.", Restriction, ui::MB_OK);
        SetAbortOrder(true);
        return;
    } else {
        pgeDiet->SetTabVisible(false);
        pgeOutPt->SetTabVisible(true);
    }
    SetFillerID("YV");
    // The location of the release event comes first. If there is no event, or its location is not
    // a positive number, the encounter's location is used, and 0 if there is no encounter either.
    std::string location = "0";
    if (EvtID() > 0) location = GetEventLoc1(std::to_string(EvtID()));
    if (rtl::StrToIntDef(location, 0) <= 0) location = std::to_string(Encounter ? Encounter->Location() : 0);
    // The check for a configured location matters to outpatients only. An inpatient passes
    // whatever the location is.
    if (inpatient || OutpatientLocationConfigured(location)) {
        // Cleared before loading, so that no setting from an earlier form's location survives in a
        // field that the load does not fill.
        uDietParams = {};
        LoadDietParams(uDietParams, location);
        TQBComboBox* delivery = pgeOutPt->TabVisible() ? cboOPDelivery : cboDelivery;
        if (uDietParams.Tray) delivery->Items()->Add("T^Tray");
        if (uDietParams.Cafeteria) delivery->Items()->Add("C^Cafeteria");
        if (uDietParams.DiningRm) delivery->Items()->Add("D^Dining Room");
        // The first delivery type that the location offers becomes the default. With none offered
        // the box has no selection, and no "DELIVERY" answer is sent.
        if (delivery->Items()->Count() > 0) delivery->SetItemIndex(0);
        chkBagged->SetVisible(uDietParams.Bagged);
    } else {
        InfoBox(std::string("This location has not been configured to") + CRLF +
                    "allow ordering of meals for outpatients." + CRLF + CRLF +
                    "Please contact your IRM diet package coordinator.",
                "Unable to order from this location", ui::MB_OK | ui::MB_ICONINFORMATION);
        SetAbortOrder(true);
    }
}

TfrmODDiet::~TfrmODDiet() {
    // Raised first, because the grid can still report cell selections while it is being taken
    // down, and grdSelectedSelectCell must not open an editor then.
    FDestroying = true;
    // The grid holds plain pointers and does not free them, so the products still in it are
    // deleted here.
    for (int row = 0; row < grdSelected->RowCount(); ++row) delete ProductAt(row);
    if (ui::Application) ui::Application->SetHintHidePause(FOldHintHidePause);
}

// The flag is set before closing, so that code further up the call, such as SetupDialog, sees that
// the order was given up and leaves the form alone.
void TfrmODDiet::Refuse(const std::string& Text) {
    InfoBox(Text, Restriction, ui::MB_OK);
    SetAbortOrder(true);
    Close();
}

bool TfrmODDiet::PatientHasRecurringMeals(rtl::TStringList& MealList, const std::string& MealType) {
    // The list is refilled from scratch on each call, so after a false result it is empty. An
    // empty MealType is passed when a page opens, and a single meal letter when ChooseMeal narrows
    // the list.
    MealList.Clear();
    GetCurrentRecurringOPMeals(&MealList, MealType);
    if (MealList.Count() > 0) return true;
    // The title of the message names the active page. Callers therefore activate the page they
    // want before they ask.
    const ui::TTabSheet* page = nbkDiet->ActivePage();
    InfoBox(std::string("For outpatients, this type of order requires association with an existing recurring") + CRLF +
                "meal order.  There are currently no active recurring meal orders for this patient." + CRLF + CRLF +
                "Those orders must be signed and released before they can be linked to this item.",
            "Unable to order " + (page ? page->Caption() : std::string()), ui::MB_OK);
    return false;
}

void TfrmODDiet::SetupDialog(int OrderAction, const std::string& ID) {
    // The constructor may already have refused the order, and then neither the base setup nor a
    // page may run.
    if (AbortOrder()) return;
    TfrmODBase::SetupDialog(OrderAction, ID);
    // The name is kept because the outpatient page serves two dialogs and EnterPage, Validate and
    // OPControlChange tell them apart by it.
    FDialogName = ExternalName(DialogIEN(), 101.41);
    // The display group decides the letter and the letter decides the page. Focus is given
    // afterwards, and only for a new order that was not refused.
    SetupByLetter(DietDialogType(DisplayGroup()), OrderAction);
    if (!AbortOrder() && OrderAction == OA_NEW && FocusableWhenShown(nbkDiet)) SetActiveControl(nbkDiet);
}

// Chooses the page for the dialog type, enters it and, for an order that is not new, loads the
// answers. Letters D and N need an inpatient and M an outpatient. Letters A, E and T accept both,
// but an outpatient must have a recurring meal to attach the order to. An unknown letter changes
// nothing.
void TfrmODDiet::SetupByLetter(char Letter, int OrderAction) {
    const bool inpatient = OrderForInpatient();
    ui::TTabSheet* page = nullptr;
    switch (Letter) {
        case 'D':
        case 'N':
            if (!inpatient) return Refuse("This type of diet may be entered for inpatients only.");
            pgeOutPt->SetTabVisible(false);
            pgeDiet->SetTabVisible(true);
            page = pgeDiet;
            break;
        case 'M':
            if (inpatient) return Refuse("This type of diet may be entered for outpatients only.");
            pgeDiet->SetTabVisible(false);
            pgeOutPt->SetTabVisible(true);
            page = pgeOutPt;
            break;
        case 'P': page = pgeIsolations; break;
        case 'A':
            // Made active before the meals are checked, so that a refusal carries this page's
            // caption in its title.
            nbkDiet->SetActivePage(pgeAdditional);
            if (!inpatient && !PatientHasRecurringMeals(*FRecurringMeals, "")) {
                SetAbortOrder(true);
                return Close();
            }
            page = pgeAdditional;
            break;
        case 'E':
            nbkDiet->SetActivePage(pgeEarlyLate);
            if (!inpatient && !PatientHasRecurringMeals(*FRecurringMeals, "")) {
                SetAbortOrder(true);
                return Close();
            }
            page = pgeEarlyLate;
            break;
        case 'T':
            nbkDiet->SetActivePage(pgeTubefeeding);
            if (!inpatient && !PatientHasRecurringMeals(*FRecurringMeals, "")) {
                SetAbortOrder(true);
                return Close();
            }
            page = pgeTubefeeding;
            break;
        default: return;
    }
    nbkDiet->SetActivePage(page);
    // Passing the form as Sender keeps the answers that the base setup may have put into
    // FResponses. The Load methods below read them.
    nbkDietChange(this);
    // A new order starts from the reset page, so there is nothing to load.
    if (AbortOrder() || OrderAction == OA_NEW) return;
    if (page == pgeDiet) LoadDiet();
    else if (page == pgeTubefeeding) LoadTubefeeding();
    else if (page == pgeEarlyLate) LoadEarlyLate();
    else if (page == pgeOutPt) LoadOutpatient();
    else if (page == pgeIsolations) LoadIsolation();
    else LoadAdditional();
}

void TfrmODDiet::nbkDietChange(rtl::TObject* Sender) {
    // An abort can be set while the form is being prepared, and the first page change after it
    // closes the form.
    if (AbortOrder()) {
        cmdQuitClick(this);
        return;
    }
    StatusText("Loading Dialog Definition");
    // A real tab change starts another kind of order, so the old answers go. A call with the form
    // as Sender comes from setup or from InitDialog and leaves them in place.
    if (Sender != this) FResponses->Clear();
    // The flag stays up while the page is prepared, since EnterPage sets many controls whose
    // handlers would each rebuild the order from a half-filled page.
    FChanging = true;
    EnterPage();
    FChanging = false;
    StatusText("");
    if (FGiveMultiTabMessage) {
        FGiveMultiTabMessage = false;
        if (TQZ508ScreenReader* reader = AccessibilitySystem().GetScreenReader()) reader->Speak("Multi Tab Form");
    }
}

// Prepares the active page. Each branch decides whether quick orders are allowed, sets the order
// message, the dialog and its display group, fills lists and then resets the fields. A branch may
// also end early by closing the form or by moving to another page, so nothing after it may assume
// that the page is still the same.
void TfrmODDiet::EnterPage() {
    ui::TTabSheet* page = nbkDiet->ActivePage();
    if (page == pgeDiet) {
        SetAllowQuickOrder(true);
        const std::string current = CurrentDietText();
        std::string warning;
        // Collects the warning about current diet orders that this order would affect. An empty
        // warning means that the user is not asked, even if delayed orders were found.
        CheckForAutoDCDietOrders(EvtID(), DisplayGroup(), current, warning, nbkDiet);
        std::string delayed;
        // Delayed orders are looked up only when this order is not itself tied to a release event
        // and the orders page has a current view to search.
        if (EvtID() == 0 && frmOrders && frmOrders->FCurrentView)
            CheckForDelayedDietOrders(delayed, *frmOrders->FCurrentView, DisplayGroup());
        if (!warning.empty() &&
            InfoBox(warning + delayed + CRLF + "Are you sure?", "Confirm", ui::MB_YESNO | ui::MB_ICONWARNING) == ui::IDNO) {
            SetAbortOrder(true);
            // The flag is dropped before quitting, because cmdQuitClick runs from inside this
            // method while nbkDietChange still holds it.
            FChanging = false;
            cmdQuitClick(this);
            return;
        }
        OrderMessage(current);
        FResponses->SetDialog("YVW1");
        SetDisplayGroup(DisplayGroupForDialog("YVW1"));
        rtl::TStringList quick;
        LoadDietQuickList(&quick, "DO");
        // The quick orders go in first, then a separator if there are any, and InitLongList starts
        // the fetched diets below them.
        cboDietAvail->Items()->Assign(&quick);
        if (quick.Count() > 0) cboDietAvail->InsertSeparator();
        cboDietAvail->InitLongList("");
        chkCancelTubefeeding->SetState(ui::cbGrayed);
        chkCancelTubefeeding->SetVisible(false);
        ResetDiet();
    } else if (page == pgeOutPt) {
        const std::string current = CurrentDietText();
        // Only the first line of the current diet text is measured. If it has fewer than 16
        // characters the message is left blank, otherwise the whole text is shown. With no line
        // break the whole text counts as the first line.
        OrderMessage(current.substr(0, current.find_first_of("\r\n")).size() < 16 ? std::string() : current);
        // A user can reach this page by its tab from another dialog, whose name would not fit
        // here. Any name other than the two meal dialogs is therefore taken as the recurring meal.
        if (FDialogName != "YVW SPECIAL MEAL" && FDialogName != "YVW OP MEAL") FDialogName = "YVW OP MEAL";
        FResponses->SetDialog(FDialogName);
        SetDisplayGroup(DisplayGroupForDialog(FDialogName));
        const bool special = FDialogName == "YVW SPECIAL MEAL";
        SetAllowQuickOrder(!special);
        ResetOutpatient();
        rtl::TStrings* items = cboOPDietAvail->Items();
        items->Clear();
        if (!special) {
            rtl::TStringList quick;
            LoadDietQuickList(&quick, "MEAL");
            items->Assign(&quick);
            if (quick.Count() > 0) {
                // Both lines have nothing before the '^', so they carry no ID and choosing one
                // adds no diet. They set the quick orders apart from the diets below.
                items->Add("^" + std::string(76, '_'));
                items->Add("^ ");
            }
        }
        const rtl::TStrings& diets = SubSetOfOPDiets();
        for (int i = 0; i < diets.Count(); ++i) items->Add(diets[i]);
        chkOPCancelTubefeeding->SetState(ui::cbGrayed);
        chkOPCancelTubefeeding->SetVisible(false);
        grpOPMeal->SetCaption(special ? "Special Meal" : "Recurring Meal");
        // A special meal stands alone, so the other pages are hidden. For a recurring meal the
        // days stay disabled until a start and an end date give them a meaning.
        if (special)
            for (ui::TTabSheet* other : {pgeTubefeeding, pgeIsolations, pgeAdditional, pgeEarlyLate}) other->SetTabVisible(false);
        else
            EnableDays(grpOPDoW, FOPDays, false);
        // The location's default diet goes through the same path as a user's choice, so the NPO
        // and tubefeeding checks run for it too. The order text is not rebuilt yet, because
        // FChanging is still up.
        cboOPDietAvail->SelectByIEN(uDietParams.OPDefaultDiet);
        cboOPDietAvailSelect();
    } else if (page == pgeTubefeeding) {
        const bool inpatient = OrderForInpatient();
        if (!inpatient) {
            // Without a recurring meal an outpatient is sent to the meals page. That call has
            // already prepared the other page, so this branch must return at once.
            if (!PatientHasRecurringMeals(*FRecurringMeals, "")) {
                SwitchToOutpatientMeals();
                return;
            }
            cboOPTFRecurringMeals->Items()->Assign(FRecurringMeals.get());
        }
        cboOPTFRecurringMeals->SetVisible(!inpatient);
        lblOPTFStart->SetVisible(!inpatient);
        calOPTFStart->SetVisible(false);
        SetAllowQuickOrder(true);
        OrderMessage(uDietParams.CurTF.empty() ? std::string() : TextForOrder(uDietParams.CurTF));
        FResponses->SetDialog("YVW8");
        SetDisplayGroup(DisplayGroupForDialog("YVW8"));
        // The product list is filled once per form and kept when the user comes back to the page.
        // Quick orders stand first, then two lines without an ID, then the products.
        if (cboProduct->Items()->Count() == 0) {
            rtl::TStringList quick;
            LoadDietQuickList(&quick, "TF");
            cboProduct->Items()->Assign(&quick);
            if (quick.Count() > 0) {
                cboProduct->Items()->Add("^" + std::string(76, '_'));
                cboProduct->Items()->Add("^ ");
            }
            AppendTFProducts(cboProduct->Items());
        }
        cboProduct->SetText("");
        ResetTubefeeding();
    } else if (page == pgeEarlyLate) {
        const bool inpatient = OrderForInpatient();
        // For an inpatient both tray items must have a positive number, because ELControlChange
        // sends one or the other as the thing ordered.
        if (inpatient && (rtl::StrToIntDef(uDietParams.EarlyIEN, 0) <= 0 || rtl::StrToIntDef(uDietParams.LateIEN, 0) <= 0)) {
            InfoBox(std::string("Placing Early or Late tray orders is not allowed until the IRM diet package") + CRLF +
                        "coordinator enters times for E/L trays for this location.",
                    "Unable to Order Early/Late Tray", ui::MB_OK | ui::MB_ICONERROR);
            // Goes back to the page before this one and prepares it directly. The comparison with
            // the current page prevents endless calls when there is no other page to go to.
            if (ui::TTabSheet* previous = nbkDiet->FindNextPage(page, false, true); previous && previous != page) {
                nbkDiet->SetActivePage(previous);
                EnterPage();
            }
            return;
        }
        if (!inpatient) {
            if (!PatientHasRecurringMeals(*FRecurringMeals, "")) {
                SwitchToOutpatientMeals();
                return;
            }
            cboOPELRecurringMeals->Items()->Assign(FRecurringMeals.get());
        }
        // An outpatient chooses one of the recurring meals and the date follows from it, so the
        // date fields and the days of the week are shown to inpatients only.
        cboOPELRecurringMeals->SetVisible(!inpatient);
        cboOPELRecurringMeals->SetTabStop(!inpatient);
        calELStart->SetVisible(inpatient);
        calELStart->SetTabStop(inpatient);
        lblELStart->SetVisible(inpatient);
        calELStop->SetVisible(inpatient);
        lblELStop->SetVisible(inpatient);
        grpDoW->SetVisible(inpatient);
        EnableDays(grpDoW, FELDays, inpatient);
        SetAllowQuickOrder(false);
        OrderMessage("");
        FResponses->SetDialog("YVW2");
        SetDisplayGroup(DisplayGroupForDialog("YVW2"));
        ResetEarlyLate();
    } else if (page == pgeIsolations) {
        SetAllowQuickOrder(false);
        OrderMessage("");
        FResponses->SetDialog("YVW3");
        SetDisplayGroup(DisplayGroupForDialog("YVW3"));
        if (lstIsolation->Items()->Count() == 0) LoadIsolations(lstIsolation->Items());
        const std::string current = CurrentIsolation();
        txtIPCurrent->SetText(current);
        // The orderable item is the same for all precautions on this page. It is kept here, and
        // IsolationControlChange sends it with each rebuild.
        FIsolationID = IsolationID();
        ResetIsolation();
    } else if (page == pgeAdditional) {
        const bool inpatient = OrderForInpatient();
        if (!inpatient) {
            if (!PatientHasRecurringMeals(*FRecurringMeals, "")) {
                SwitchToOutpatientMeals();
                return;
            }
            cboOPAORecurringMeals->Items()->Assign(FRecurringMeals.get());
        }
        cboOPAORecurringMeals->SetVisible(!inpatient);
        lblOPAOStart->SetVisible(!inpatient);
        calOPAOStart->SetVisible(false);
        SetAllowQuickOrder(false);
        OrderMessage("");
        FResponses->SetDialog("YVW7");
        SetDisplayGroup(DisplayGroupForDialog("YVW7"));
        ResetAdditional();
    }
}

void TfrmODDiet::nbkDietChanging(rtl::TObject*, bool& AllowChange) {
    // An order being edited or copied belongs to its page, and moving to another tab would turn it
    // into a different kind of order.
    if (!FResponses->EditOrder().empty() || !FResponses->CopyOrder().empty()) {
        AllowChange = false;
        return;
    }
    // While this is set, InitDialog does not prepare the page again after an accept. The tab
    // change itself will prepare the next page.
    FTabChanging = true;
    const std::string text = rtl::TrimRight(memOrder->Lines()->Text());
    if (!text.empty()) {
        if (InfoBox("Accept the following order?" + std::string(CRLF) + CRLF + text, "Unsaved Order",
                    ui::MB_YESNO) == ui::IDYES) {
            cmdAcceptDietClick(this);
            // The tab moves only if the order was really accepted. The second flag covers the case
            // in which the base has already cleared its success to offer another order.
            AllowChange = AcceptOK() || FAcceptedForAnother;
        } else {
            // After a No the text is removed as well as the answers, since this method decides by
            // the text whether an unsaved order exists.
            memOrder->Lines()->Clear();
            FResponses->Clear();
        }
    }
    FTabChanging = false;
}

void TfrmODDiet::FormKeyDown(rtl::TObject*, ui::Word& Key, ui::TShiftState Shift) {
    // Ctrl+Tab moves to the next page and Ctrl+Shift+Tab to the one before. The key is zeroed
    // after use, and a memo that wants tabs for itself keeps the key.
    if (Key != ui::VK_TAB || !(Shift & ui::ssCtrl)) return;
    if (auto* memo = dynamic_cast<ui::TMemo*>(ActiveControl()); memo && memo->WantTabs()) return;
    nbkDiet->SelectNextPage(!(Shift & ui::ssShift));
    Key = 0;
}

void TfrmODDiet::InitDialog() {
    // the base clears the accept's success when it offers another order: the accept still happened
    if (AcceptOK()) FAcceptedForAnother = true;
    TfrmODBase::InitDialog();
    // Prepares the current page again, so that the next order starts with empty fields. During a
    // tab change this is skipped, because the page is about to be left.
    if (!FTabChanging && nbkDiet) nbkDietChange(this);
}

// ---- Diet page

std::string TfrmODDiet::FirstDietName(const TQBListBox* List) {
    // Piece 2 of a list item is the diet's name. An empty list gives an empty name, which the
    // callers treat as not NPO.
    return List->Items()->Count() > 0 ? Piece(List->Items()->Strings(0), '^', 2) : std::string();
}

// Gathers the controls that the diet page shares in kind with the meals page, so that NPOCheck and
// TubefeedingCheck can serve both through one parameter.
TfrmODDiet::TDietControls TfrmODDiet::DietControls() const {
    return {lstDietSelect, txtDietComment, lblComment, cboDelivery, lblDelivery, chkCancelTubefeeding};
}

TfrmODDiet::TDietControls TfrmODDiet::OPDietControls() const {
    return {lstOPDietSelect, txtOPDietComment, lblOPComment, cboOPDelivery, lblOPDelivery, chkOPCancelTubefeeding};
}

void TfrmODDiet::ResetDiet() {
    lstDietSelect->Items()->Clear();
    // A new diet starts at once unless the user changes it. The empty stop date is allowed by
    // Validate and means that no expiration was given.
    calDietStart->SetText("Now");
    calDietStop->SetText("");
    cboDelivery->SetVisible(true);
    lblDelivery->SetVisible(true);
    txtDietComment->SetText("");
    txtDietComment->SetVisible(false);
    lblComment->SetVisible(false);
}

void TfrmODDiet::cboDietAvailSelect() {
    if (cboDietAvail->ItemIndex() < 0) return;
    const std::string id = cboDietAvail->ItemID();
    // An ID such as Q123 stands for quick order 123. Its answers replace the current ones and
    // LoadDiet shows them, so none of the checks below apply to it.
    if (!id.empty() && id[0] == 'Q') {
        FResponses->SetQuickOrder(rtl::StrToIntDef(id.substr(1), 0));
        cboDietAvail->SetItemIndex(-1);
        LoadDiet();
        return;
    }
    const std::int64_t ien = cboDietAvail->ItemIEN();
    // Cleared before anything else can fail, so that the OnExit handler finds no selection and
    // does not run the same choice a second time.
    cboDietAvail->SetItemIndex(-1);
    if (ien <= 0) return;
    rtl::TStrings* selected = lstDietSelect->Items();
    std::string failure;
    if (selected->Count() > 0) {
        // Looking at the first item is enough: a regular diet or NPO is never joined with another
        // by this method, so if one was picked here it is alone in the list.
        const std::int64_t first = rtl::StrToInt64Def(Piece(selected->Strings(0), '^', 1), 0);
        if (ien == uDietParams.RegIEN || first == uDietParams.RegIEN)
            failure = "A regular diet may not be combined with other diets.";
        else if (ien == uDietParams.NPOIEN || first == uDietParams.NPOIEN)
            failure = "NPO may not be combined with other diets.";
    }
    if (failure.empty() && selected->Count() >= 5) failure = "A maximum of 5 diet modifications may be selected.";
    for (int i = 0; failure.empty() && i < selected->Count(); ++i)
        if (rtl::StrToInt64Def(Piece(selected->Strings(i), '^', 1), 0) == ien) failure = "This diet has already been selected.";
    const std::string attributes = DietAttributes(static_cast<int>(ien));
    // A first piece of 0 means that the diet cannot be ordered, and piece 2 then says why. This
    // message goes before any failure found above.
    if (Piece(attributes, '^', 1) == "0" || attributes.empty()) {
        InfoBox(Piece(attributes, '^', 2), UnableToAdd, ui::MB_OK);
        return;
    }
    // Two diets conflict when their fourth pieces are equal. An earlier failure skips this loop,
    // so the user gets the first reason found.
    for (int i = 0; failure.empty() && i < selected->Count(); ++i)
        if (Piece(selected->Strings(i), '^', 4) == Piece(attributes, '^', 4))
            failure = "This diet conflicts with " + Piece(selected->Strings(i), '^', 2);
    if (!failure.empty()) {
        InfoBox(failure, UnableToAdd, ui::MB_OK);
        return;
    }
    selected->Add(attributes);
    // The checks run after the diet has been added, because both look at the list: one at its
    // first name, the other at its length. The order is rebuilt last, when the visible fields are
    // settled.
    NPOCheck(DietControls());
    TubefeedingCheck(DietControls());
    OrderMessage(OIMessage(rtl::StrToIntDef(Piece(attributes, '^', 1), 0)));
    DietControlChange(this);
}

void TfrmODDiet::NPOCheck(const TDietControls& Page) {
    const bool npo = FirstDietName(Page.Selected) == "NPO";
    // An NPO order takes instructions and no delivery, other diets the reverse. Text typed for NPO
    // is cleared, so it does not travel with the next diet from a field that is no longer visible.
    if (!npo) Page.Comment->SetText("");
    Page.Comment->SetVisible(npo);
    Page.CommentLabel->SetVisible(npo);
    Page.Delivery->SetVisible(!npo);
    Page.DeliveryLabel->SetVisible(!npo);
}

void TfrmODDiet::TubefeedingCheck(const TDietControls& Page) {
    // The question is put only when the list holds exactly one diet, so adding a second or third
    // does not ask again. NPO does not ask, nor does a patient without a current tubefeeding.
    if (Page.Selected->Items()->Count() != 1 || FirstDietName(Page.Selected) == "NPO" || uDietParams.CurTF.empty()) return;
    const bool cancel =
        InfoBox("Cancel the current tubefeeding order?" + std::string(CRLF) + CRLF + TextForOrder(uDietParams.CurTF),
                "Cancel Tubefeeding", ui::MB_YESNO) == ui::IDYES;
    Page.CancelTubefeeding->SetChecked(cancel);
    // The box appears only after a Yes, which lets the user still take the decision back.
    Page.CancelTubefeeding->SetVisible(cancel);
}

void TfrmODDiet::cmdRemoveClick() {
    const int index = lstDietSelect->ItemIndex();
    if (index < 0) return;
    lstDietSelect->Items()->Delete(index);
    // With the list empty the page returns to its starting state. The gray box marks the question
    // as open again, and the next first diet will ask it anew.
    if (lstDietSelect->Items()->Count() == 0) {
        chkCancelTubefeeding->SetState(ui::cbGrayed);
        chkCancelTubefeeding->SetVisible(false);
        cboDelivery->SetVisible(true);
        lblDelivery->SetVisible(true);
    }
    DietControlChange(this);
}

// Rebuilds the diet answers from the controls and shows the new order text. When a control reports
// the change, all old answers are dropped first. Calls with the form as Sender keep them, so
// answers from a quick order that no control shows are not lost.
void TfrmODDiet::DietControlChange(rtl::TObject* Sender) {
    if (FChanging) return;
    if (Sender != this) FResponses->Clear();
    FResponses->Update("START", 1, calDietStart->Text(), calDietStart->Text());
    FResponses->Update("STOP", 1, calDietStop->Text(), calDietStop->Text());
    // With 2 diets left and 3 still in the answers, the loop below runs from 3 to 5 and so removes
    // number 3. Going past the last one makes sure that nothing after a gap is missed.
    rtl::TStrings* selected = lstDietSelect->Items();
    // a removed diet must not stay in the order from the last rebuild
    for (int i = selected->Count() + 1, last = selected->Count() + FResponses->InstanceCount("ORDERABLE"); i <= last; ++i)
        FResponses->Remove("ORDERABLE", i);
    for (int i = 0; i < selected->Count(); ++i)
        FResponses->Update("ORDERABLE", i + 1, Piece(selected->Strings(i), '^', 1), Piece(selected->Strings(i), '^', 2));
    FResponses->Update("COMMENT", 1, txtDietComment->Text(), txtDietComment->Text());
    // A hidden delivery box keeps its selection, so visibility is tested too. Otherwise an NPO
    // order would be sent with a delivery type.
    if (cboDelivery->Visible() && cboDelivery->ItemIndex() >= 0)
        FResponses->Update("DELIVERY", 1, cboDelivery->ItemID(), cboDelivery->DisplayText(cboDelivery->ItemIndex()));
    if (chkCancelTubefeeding->State() != ui::cbGrayed) {
        const bool checked = chkCancelTubefeeding->Checked();
        FResponses->Update("CANCEL", 1, checked ? "1" : "0", checked ? "YES" : "NO");
    }
    // The order text ends in "Diet", except for a lone NPO. The fraction of the date holds the
    // clock as hours and minutes, so 23:59 is .2359, which is above .2358 and gives "at Midnight".
    // A start at 08:00 is .08 and adds nothing.
    std::string trailing = "Diet";
    if (selected->Count() == 1 && rtl::StrToIntDef(Piece(selected->Strings(0), '^', 1), 0) == uDietParams.NPOIEN) {
        const double start = calDietStart->WQDateTime();
        trailing = start - std::trunc(start) > 0.2358 ? "at Midnight" : "";
    }
    FResponses->SetVarTrailing(trailing);
    memOrder->Lines()->SetText(FResponses->OrderText());
}

void TfrmODDiet::LoadDiet() {
    // Filling the fields must not start a rebuild, since that would clear or overwrite answers
    // that have not been read yet.
    FChanging = true;
    ResetDiet();
    const int count = FResponses->InstanceCount("ORDERABLE");
    for (int i = 1; i <= count; ++i) {
        const std::string ien = FResponses->IValueFor("ORDERABLE", i);
        // Numbers that have no orderable answer are skipped and do not end the load.
        if (ien.empty()) continue;
        const std::string attributes = DietAttributes(rtl::StrToIntDef(ien, 0));
        if (Piece(attributes, '^', 1) == "0" || attributes.empty()) {
            InfoBox(Piece(attributes, '^', 2), UnableToAdd, ui::MB_OK);
            cboDietAvail->SetItemIndex(-1);
            // The flag has to be dropped on this early way out as well, or the page would ignore
            // all later edits.
            FChanging = false;
            return;
        }
        lstDietSelect->Items()->Add(attributes);
    }
    FResponses->SetControl(calDietStart, "START", 1);
    FResponses->SetControl(calDietStop, "STOP", 1);
    FResponses->SetControl(cboDelivery, "DELIVERY", 1);
    FResponses->SetControl(txtDietComment, "COMMENT", 1);
    if (lstDietSelect->Items()->Count() > 0) NPOCheck(DietControls());
    TubefeedingCheck(DietControls());
    FChanging = false;
    // Called once with the form as Sender, so the loaded answers stay and the text is built from
    // the complete page.
    DietControlChange(this);
}

// ---- Tubefeeding

TlbGrid508Manager* TfrmODDiet::GridManager() {
    if (!amgrMain) return nullptr;
    // A manager made by an earlier call is used again, so a header set on it is not lost.
    if (auto* own = dynamic_cast<TlbGrid508Manager*>(amgrMain->ComponentManager(grdSelected))) return own;
    auto manager = std::make_unique<TlbGrid508Manager>();
    // The plain pointer is taken before the manager is handed over, because the unique_ptr is
    // empty after the move. The accessibility manager owns the object from then on.
    TlbGrid508Manager* made = manager.get();
    amgrMain->SetComponentManager(grdSelected, std::move(manager));
    return made;
}

// Gives null for a row without a product, such as the one blank row of an empty grid. Callers rely
// on this to tell used rows from unused ones.
TTFProduct* TfrmODDiet::ProductAt(int ARow) const {
    return dynamic_cast<TTFProduct*>(grdSelected->Objects(0, ARow));
}

int TfrmODDiet::ProductRows() const {
    // The row count of the grid cannot be used instead, because an empty grid still has one row.
    int count = 0;
    for (int row = 0; row < grdSelected->RowCount(); ++row)
        if (ProductAt(row)) ++count;
    return count;
}

void TfrmODDiet::ClearGrid() {
    for (int row = 0; row < grdSelected->RowCount(); ++row) {
        // Each product is freed and its slot set to null at once, so that no later clearing or the
        // destructor can free it again.
        delete ProductAt(row);
        grdSelected->SetObjects(0, row, nullptr);
        for (int col = 0; col < grdSelected->ColCount(); ++col) grdSelected->SetCells(col, row, "");
    }
    // One blank row remains, which AddProduct fills before it adds any further row.
    grdSelected->SetRowCount(1);
}

void TfrmODDiet::ResetTubefeeding() {
    ClearGrid();
    chkCancelTrays->SetChecked(false);
    calOPTFStart->SetText("");
    txtTFComment->SetText("");
}

void TfrmODDiet::AddProduct(int IEN, const std::string& Name) {
    auto* product = new TTFProduct;
    product->IEN = IEN;
    product->Name = Name;
    // In an empty grid row 0 has no product and is used as it is. The next product finds row 0
    // taken, raises the row count to 2 and goes into row 1. The grid's slot holds the only pointer
    // to the product, so whoever removes the row must delete it.
    int row = grdSelected->RowCount() - 1;
    if (ProductAt(row)) {
        grdSelected->SetRowCount(row + 2);
        ++row;
    }
    grdSelected->SetObjects(0, row, product);
    grdSelected->SetCells(0, row, Name);
}

void TfrmODDiet::cboProductSelect() {
    if (cboProduct->ItemIndex() < 0) return;
    const std::string id = cboProduct->ItemID();
    if (!id.empty() && id[0] == 'Q') {
        FResponses->SetQuickOrder(rtl::StrToIntDef(id.substr(1), 0));
        cboProduct->SetItemIndex(-1);
        LoadTubefeeding();
        return;
    }
    const std::int64_t ien = cboProduct->ItemIEN();
    // The list displays piece 2, while the grid and the order use piece 3 as the product's name.
    const std::string name = Piece(cboProduct->Items()->Strings(cboProduct->ItemIndex()), '^', 3);
    cboProduct->SetItemIndex(-1);
    if (ien <= 0) return;
    AddProduct(static_cast<int>(ien), name);
    const int row = grdSelected->RowCount() - 1;
    // Full strength is the starting value. The editor opened below shows it, and the user may
    // change it.
    grdSelected->SetCells(1, row, "FULL");
    // the row first without an editor, then the strength column opens its editor on that row
    FPlacingProduct = true;
    grdSelected->SetRow(row);
    FPlacingProduct = false;
    // Setting the column to the value it already has would report no new cell and open no editor.
    // In that case the handler is called directly.
    if (grdSelected->Col() == 1) {
        bool select = true;
        grdSelectedSelectCell(1, row, select);
    } else {
        grdSelected->SetCol(1);
    }
    OrderMessage(OIMessage(static_cast<int>(ien)));
    TFControlChange(this);
}

void TfrmODDiet::OpenEditor(ui::TWinControl* Editor, int ACol, int ARow) {
    // Column and row share one number: column 2 and row 3 give 515, and dividing by 256 gives 2
    // with a remainder of 3. It is set before the editor gets focus, since the events that follow
    // read it. The row has to stay below 256.
    Editor->SetTag(256 * ACol + ARow);
    const ui::TRect cell = grdSelected->CellRect(ACol, ARow);
    // The cell's position counts from the grid's corner, so the grid's own offset is added to
    // place the editor on the page that holds both.
    Editor->SetBounds(grdSelected->Left() + cell.Left + 1, grdSelected->Top() + cell.Top + 1, cell.Width() + 1,
                      cell.Height() + 1);
    Editor->BringToFront();
    Editor->SetVisible(true);
    if (FocusableWhenShown(Editor)) Editor->SetFocus();
}

void TfrmODDiet::grdSelectedSelectCell(int ACol, int ARow, bool&) {
    // FPlacingProduct lets cboProductSelect move to the new row without an editor opening in the
    // column that happens to be current.
    if (FDestroying || FPlacingProduct) return;
    // Columns 1 and 2 have editors. The product name in column 0 and the calculated amount in
    // column 3 cannot be edited.
    if (ACol == 1) {
        cboStrength->SetItemIndex(cboStrength->Items()->IndexOf(grdSelected->Cells(ACol, ARow)));
        OpenEditor(cboStrength, ACol, ARow);
    } else if (ACol == 2) {
        FChanging = true;  // taking the cell's text is not a change of the order
        txtQuantity->SetText(grdSelected->Cells(ACol, ARow));
        FChanging = false;
        OpenEditor(txtQuantity, ACol, ARow);
    }
}

void TfrmODDiet::cboStrengthEnter() {
    // Plans the next cell in advance: leaving the strength with Tab puts the focus on the grid,
    // and EditorExit then moves on to the quantity of the same row.
    FNextCol = 2;
    FNextRow = grdSelected->Row();
    if (ScreenReaderSystemActive())
        if (TQZ508ScreenReader* reader = AccessibilitySystem().GetScreenReader())
            reader->Speak("Row " + std::to_string(grdSelected->Row() + 1) + ", Strength");
}

void TfrmODDiet::cboStrengthKeyDown(ui::Word& Key) {
    if (Key != ui::VK_LEFT && Key != ui::VK_RIGHT) return;
    // Left goes to the product and Right to the quantity. Giving the focus to the grid makes the
    // box run its exit handler, which carries out the planned move.
    FNextCol = Key == ui::VK_LEFT ? 0 : 2;
    FNextRow = grdSelected->Row();
    Key = 0;
    grdSelected->SetFocus();
}

void TfrmODDiet::txtQuantityEnter() {
    // No move is planned when the quantity is entered. Unless one of the keys below sets a target,
    // leaving it does not select another cell.
    FNextCol = -1;
    FNextRow = -1;
    if (ScreenReaderSystemActive())
        if (TQZ508ScreenReader* reader = AccessibilitySystem().GetScreenReader())
            reader->Speak("Row " + std::to_string(grdSelected->Row() + 1) + ", Quanity");
}

// Lets the arrow and paging keys move around the grid without spoiling normal editing. Left,
// Right, Home and End leave the cell only when nothing is selected and the caret is already at
// that edge. With "100" in the box, Right leaves from caret position 3 but only moves the caret
// from position 1.
void TfrmODDiet::txtQuantityKeyDown(ui::Word& Key) {
    const int col = grdSelected->Col();
    const int row = grdSelected->Row();
    const int last = grdSelected->RowCount() - 1;
    const bool noSelection = txtQuantity->SelLength() == 0;
    const int caret = txtQuantity->SelStart();
    const bool atEnd = noSelection && caret >= static_cast<int>(txtQuantity->Text().size());
    const bool atStart = noSelection && caret == 0;
    int nextCol = -1, nextRow = -1;
    switch (Key) {
        case ui::VK_PRIOR: nextCol = col, nextRow = 0; break;
        case ui::VK_NEXT: nextCol = col, nextRow = last; break;
        case ui::VK_END:
        case ui::VK_RIGHT:
            if (atEnd) nextCol = 3, nextRow = row;
            break;
        case ui::VK_HOME:
            if (atStart) nextCol = 0, nextRow = row;
            break;
        case ui::VK_LEFT:
            if (atStart) nextCol = 1, nextRow = row;
            break;
        // Limited to the first and last row, so Up in row 0 names the same cell again.
        case ui::VK_UP: nextCol = col, nextRow = std::max(0, row - 1); break;
        case ui::VK_DOWN: nextCol = col, nextRow = std::min(last, row + 1); break;
        default: break;
    }
    // No target was chosen, so the key is left for the edit box to handle.
    if (nextCol < 0) return;
    FNextCol = nextCol;
    FNextRow = nextRow;
    Key = 0;
    grdSelected->SetFocus();
}

void TfrmODDiet::EditorChange(ui::TWinControl* Editor) {
    // A negative tag means that the editor covers no cell, and FChanging means that its text was
    // just copied from the grid. In both cases nothing may be written back.
    if (Editor->Tag() < 0 || FChanging) return;
    grdSelected->SetCells(static_cast<int>(Editor->Tag() / 256), static_cast<int>(Editor->Tag() % 256), Editor->Text());
    // The order follows each keystroke, but the amount waits for EditorExit, because UpdateAmount
    // also rewrites the quantity and would disturb the typing.
    TFControlChange(this);
}

// Closes an editor in a fixed order: store the text, work out the amount, mark the editor as
// closed, rebuild the order and only then move to the planned cell. The cell is read from the tag,
// since the grid's current cell may have changed already.
void TfrmODDiet::EditorExit(ui::TWinControl* Editor) {
    if (Editor->Tag() >= 0) {
        const int row = static_cast<int>(Editor->Tag() % 256);
        grdSelected->SetCells(static_cast<int>(Editor->Tag() / 256), row, Editor->Text());
        UpdateAmount(row);
    }
    Editor->SetTag(-1);
    Editor->SetVisible(false);
    TFControlChange(this);
    const int col = FNextCol, row = FNextRow;
    // The plan is copied and cleared before the move, because moving can open the other editor,
    // whose enter handler makes a plan of its own.
    FNextCol = FNextRow = -1;
    // If the focus went anywhere but the grid, the user chose another control and must not be
    // pulled back.
    if (col < 0 || row < 0 || !grdSelected->Focused()) return;
    if (grdSelected->Col() != col) grdSelected->SetCol(col);
    if (grdSelected->Row() != row) grdSelected->SetRow(row);
}

void TfrmODDiet::UpdateAmount(int ARow) {
    // A row without a product is sent as item 0. The strength goes in as its code and the quantity
    // as typed.
    const TTFProduct* product = ProductAt(ARow);
    const std::string result = ExpandedQuantity(product ? product->IEN : 0, TFStrengthCode(grdSelected->Cells(1, ARow)),
                                                grdSelected->Cells(2, ARow));
    // An empty result means that the quantity could not be worked out. The typed text stays for
    // correction, and Validate reports the blank amount as an invalid quantity.
    if (result.empty()) {
        grdSelected->SetCells(3, ARow, "");
        return;
    }
    // Piece 2 is the quantity written out in full and replaces what was typed, and piece 1 is the
    // amount. A result starting with 2400 puts "2400ml" into the amount column.
    grdSelected->SetCells(2, ARow, Piece(result, '^', 2));
    grdSelected->SetCells(3, ARow, Piece(result, '^', 1) + "ml");
}

void TfrmODDiet::cmdTFRemoveClick() {
    const int current = grdSelected->Row();
    const int count = grdSelected->RowCount();
    if (current < 0 || current >= count) return;
    // Freed before the rows below move up, because the first move overwrites the only pointer to
    // it.
    delete ProductAt(current);
    for (int row = current; row < count - 1; ++row) {
        grdSelected->SetObjects(0, row, grdSelected->Objects(0, row + 1));
        for (int col = 0; col < grdSelected->ColCount(); ++col)
            grdSelected->SetCells(col, row, grdSelected->Cells(col, row + 1));
    }
    // After the shift the last two rows point to the same product. Clearing the last one leaves a
    // single owner, and it also blanks the row when it is the only one and cannot be removed.
    grdSelected->SetObjects(0, count - 1, nullptr);
    for (int col = 0; col < grdSelected->ColCount(); ++col) grdSelected->SetCells(col, count - 1, "");
    if (count > 1) grdSelected->SetRowCount(count - 1);
    TFControlChange(this);
}

// Rebuilds the tubefeeding answers from the grid, the check box and the comment. Answer numbers
// follow the rows, so row 0 becomes number 1, and FTFInstances remembers how many rows the last
// rebuild covered so that the next one can remove them.
void TfrmODDiet::TFControlChange(rtl::TObject* Sender) {
    if (FChanging) return;
    if (Sender != this) FResponses->Clear();
    // a removed row or an emptied cell must not stay in the order from the last rebuild
    for (const char* prompt : {"ORDERABLE", "STRENGTH", "INSTR"})
        for (int instance = 1; instance <= FTFInstances; ++instance) FResponses->Remove(prompt, instance);
    FResponses->Remove("COMMENT", 1);
    FTFInstances = grdSelected->RowCount();
    for (int row = 0; row < grdSelected->RowCount(); ++row) {
        const TTFProduct* product = ProductAt(row);
        if (!product) continue;
        if (product->IEN > 0) FResponses->Update("ORDERABLE", row + 1, std::to_string(product->IEN), product->Name);
        const std::string strength = grdSelected->Cells(1, row);
        // A strength that is not one of the four known texts is not sent.
        if (const int code = TFStrengthCode(strength); code > 0)
            FResponses->Update("STRENGTH", row + 1, std::to_string(code), strength);
        const std::string quantity = grdSelected->Cells(2, row);
        if (!quantity.empty()) FResponses->Update("INSTR", row + 1, quantity, quantity);
    }
    if (!txtTFComment->Text().empty()) FResponses->Update("COMMENT", 1, txtTFComment->Text(), txtTFComment->Text());
    const bool cancel = chkCancelTrays->Checked();
    FResponses->Update("CANCEL", 1, cancel ? "1" : "0", cancel ? "Yes" : "No");
    if (!OrderForInpatient()) {
        // The start of an outpatient's order is piece 1 of the chosen recurring meal. With no meal
        // chosen the value is 0, and the date goes through the hidden date box to get both its
        // number and its text.
        const int index = cboOPTFRecurringMeals->ItemIndex();
        const double meal =
            index >= 0 ? rtl::StrToFloatDef(Piece(cboOPTFRecurringMeals->Items()->Strings(index), '^', 1), 0) : 0;
        FChanging = true;  // the date box's own change must not rebuild the responses halfway
        calOPTFStart->SetWQDateTime(meal);
        FChanging = false;
        FResponses->Update("DATETIME", 1, rtl::FloatToStr(calOPTFStart->WQDateTime()), calOPTFStart->Text());
    }
    memOrder->Lines()->SetText(FResponses->OrderText());
}

void TfrmODDiet::LoadTubefeeding() {
    FChanging = true;
    ResetTubefeeding();
    const int count = FResponses->InstanceCount("ORDERABLE");
    for (int i = 1; i <= count; ++i) {
        const std::string ien = FResponses->IValueFor("ORDERABLE", i);
        // A missing number is skipped, and the products that follow move up to the next free row.
        if (ien.empty()) continue;
        AddProduct(rtl::StrToIntDef(ien, 0), FResponses->EValueFor("ORDERABLE", i));
        const int row = grdSelected->RowCount() - 1;
        grdSelected->SetCells(1, row, FResponses->EValueFor("STRENGTH", i));
        grdSelected->SetCells(2, row, FResponses->EValueFor("INSTR", i));
        // The amount is not among the answers, so it is worked out again from strength and
        // quantity for each row.
        UpdateAmount(row);
    }
    chkCancelTrays->SetChecked(FResponses->IValueFor("CANCEL", 1) == "1");
    if (!OrderForInpatient()) {
        const std::string when = FResponses->IValueFor("DATETIME", 1);
        // The recurring meal is found by comparing piece 1 as text with the stored date. If none
        // matches, the selection is not changed here.
        for (int i = 0; !when.empty() && i < cboOPTFRecurringMeals->Items()->Count(); ++i)
            if (Piece(cboOPTFRecurringMeals->Items()->Strings(i), '^', 1) == when) cboOPTFRecurringMeals->SetItemIndex(i);
        calOPTFStart->SetWQDateTime(rtl::StrToFloatDef(when, 0));
    }
    FResponses->SetControl(txtTFComment, "COMMENT", 1);
    FChanging = false;
    TFControlChange(this);
}

void TfrmODDiet::SizeTFColumns() {
    ui::TCanvas* canvas = Canvas();
    // A resize can arrive before there is a canvas or a grid to measure with.
    if (!canvas || !grdSelected) return;
    const int strength = canvas->TextWidth("XFULLX") + ui::GetSystemMetrics(ui::SM_CXVSCROLL);
    const int quantity = canvas->TextWidth("100 GRAMS/HOUR X 24");
    const int amount = canvas->TextWidth("55000ml");
    // The other three columns are measured from sample texts and the product gets what is left.
    // With 328 pixels and widths of 70, 130 and 50 it gets 328 - 250 - 3 = 75. A very narrow grid
    // gives 0 and not a negative width.
    const int product = std::max(0, grdSelected->ClientWidth() - strength - quantity - amount - 3);
    grdSelected->SetColWidths(0, product);
    grdSelected->SetColWidths(1, strength);
    grdSelected->SetColWidths(2, quantity);
    grdSelected->SetColWidths(3, amount);
    const int left = grdSelected->Left();
    lblStrength->SetLeft(left + product + 3);
    lblQuantity->SetLeft(left + product + strength + 5);
    lblAmount->SetLeft(left + product + strength + quantity + 7);
}

void TfrmODDiet::grdSelectedMouseMove(int X, int Y) {
    // Holds hints for 10 seconds, so that the long quantity hint can be read. The destructor puts
    // the old pause back.
    if (ui::Application) ui::Application->SetHintHidePause(10000);
    int col = -1, row = -1;
    grdSelected->MouseToCell(X, Y, col, row);
    SetHint(col == 2 ? txtQuantity->Hint() : std::string());
}

void TfrmODDiet::lblQuantityClick() { InfoBox(TFQuantityHelp, "Informational Help Text", ui::MB_OK); }

// ---- Outpatient Meals

bool TfrmODDiet::SwitchToOutpatientMeals() {
    // Called from inside EnterPage while the flag is up, so it is dropped before the new page
    // starts. Passing the page control as Sender makes nbkDietChange clear the answers of the page
    // being left.
    FChanging = false;
    nbkDiet->SetActivePage(pgeOutPt);
    nbkDietChange(nbkDiet);
    return true;
}

void TfrmODDiet::ResetOutpatient() {
    // The value on entry is restored, since callers hold the flag over a longer stretch of work
    // than this reset.
    const bool changing = FChanging;
    FChanging = true;
    lstOPDietSelect->Items()->Clear();
    cboOPDietAvail->SetItemIndex(-1);
    // Position 3 is the entry for no selection, which Validate refuses, so the user has to choose
    // a meal.
    grpOPMeal->SetItemIndex(3);
    grpOPMeal->SetTabStop(true);
    for (ui::TCheckBox* day : FOPDays) day->SetChecked(false);
    txtOPDietComment->SetText("");
    txtOPDietComment->SetVisible(false);
    lblOPComment->SetVisible(false);
    const bool special = FDialogName == "YVW SPECIAL MEAL";
    // A special meal is for today only: both dates are set and locked, and the days of the week
    // are hidden. A recurring meal starts with empty dates.
    calOPStart->SetText(special ? "TODAY" : "");
    calOPStop->SetText(special ? "TODAY" : "");
    for (ui::TControl* date : std::initializer_list<ui::TControl*>{calOPStart, calOPStop, lblOPStart, lblOPStop})
        date->SetEnabled(!special);
    grpOPDoW->SetVisible(!special);
    FChanging = changing;
}

void TfrmODDiet::cboOPDietAvailSelect() {
    // With nothing to order the form gives up. The abort flag closes it at the next page change.
    if (cboOPDietAvail->Items()->Count() == 0) {
        InfoBox(std::string("No diet types have been defined to be orderable for outpatients.") + CRLF + CRLF +
                    "Please contact your IRM diet package coordinator.",
                "Unable to order outpatient meals", ui::MB_OK | ui::MB_ICONINFORMATION);
        SetAbortOrder(true);
        return;
    }
    if (cboOPDietAvail->ItemIndex() < 0) return;
    const std::string id = cboOPDietAvail->ItemID();
    // A quick order brings its own diet, dates and meal, so the whole page is loaded from its
    // answers.
    if (!id.empty() && id[0] == 'Q') {
        FResponses->SetQuickOrder(rtl::StrToIntDef(id.substr(1), 0));
        cboOPDietAvail->SetItemIndex(-1);
        LoadOutpatient();
        return;
    }
    const std::int64_t ien = cboOPDietAvail->ItemIEN();
    if (ien > 0) {
        const std::string attributes = DietAttributes(static_cast<int>(ien));
        if (Piece(attributes, '^', 1) == "0" || attributes.empty()) {
            InfoBox(Piece(attributes, '^', 2), UnableToAdd, ui::MB_OK);
            cboOPDietAvail->SetItemIndex(-1);
            return;
        }
        // Here a new choice replaces the old one, unlike the diet page, where components add up.
        // Validate counts on exactly one diet.
        lstOPDietSelect->Items()->Clear();
        lstOPDietSelect->Items()->Add(attributes);
        NPOCheck(OPDietControls());
        TubefeedingCheck(OPDietControls());
        OrderMessage(OIMessage(static_cast<int>(ien)));
        OPControlChange(this);
    }
    cboOPDietAvail->SetItemIndex(-1);
}

void TfrmODDiet::cmdOPRemoveClick() {
    const int index = lstOPDietSelect->ItemIndex();
    if (index < 0) return;
    lstOPDietSelect->Items()->Delete(index);
    if (lstOPDietSelect->Items()->Count() == 0) {
        cboOPDelivery->SetVisible(true);
        lblOPDelivery->SetVisible(true);
        chkOPCancelTubefeeding->SetState(ui::cbGrayed);
        chkOPCancelTubefeeding->SetVisible(false);
    }
    OPControlChange(this);
}

// Remembers, before any typing, whether the end date was empty. If it was, the end follows the
// start for as long as the user stays in the start field.
void TfrmODDiet::calOPStartEnter() { FOPStopWasEmpty = calOPStop->Text().empty(); }

void TfrmODDiet::calOPStartChange() {
    // Copying the text changes the end date box, and the order is then rebuilt through
    // calOPStopChange. Only an end date that the user had already filled needs the direct call.
    if (FOPStopWasEmpty) calOPStop->SetText(calOPStart->Text());
    else if (!FChanging) OPControlChange(calOPStart);
}

void TfrmODDiet::calOPStartExit() { UpdateOPDays(true); }

void TfrmODDiet::calOPStopChange() {
    if (FChanging) return;
    UpdateOPDays(false);
    OPControlChange(calOPStop);
}

// Decides which days of the week can be ticked for the chosen range. It is called when the start
// is left and when the end changes, and the date in question must be set. A single day or a
// missing date disables the group.
void TfrmODDiet::UpdateOPDays(bool OnLeavingStart) {
    const double start = calOPStart->Text().empty() ? 0 : calOPStart->WQDateTime();
    const double stop = calOPStop->Text().empty() ? 0 : calOPStop->WQDateTime();
    if ((OnLeavingStart ? start : stop) <= 0) {
        EnableDays(grpOPDoW, FOPDays, false);
        return;
    }
    const bool sameDay = OnLeavingStart ? calOPStop->Text() == calOPStart->Text() : std::trunc(stop) == std::trunc(start);
    if (!calOPStop->Text().empty() && sameDay) {
        // One date needs no days. Ticks from an earlier, longer range are removed, so
        // OPControlChange sends "ONCE" as the schedule.
        for (ui::TCheckBox* day : FOPDays) day->SetChecked(false);
        EnableDays(grpOPDoW, FOPDays, false);
        return;
    }
    if (start <= 0 || stop <= 0) {
        EnableDays(grpOPDoW, FOPDays, false);
        return;
    }
    // the letters of every date from the start to the end, at least the start's
    std::string letters;
    rtl::TDateTime day = std::trunc(WQDateTimeToDateTime(start));
    const rtl::TDateTime last = std::trunc(WQDateTimeToDateTime(stop));
    // Seven days are enough to meet each weekday once, so long ranges stop there. The test for n
    // == 0 takes in the start day even if the end lies before it. A range from Friday to Sunday
    // yields three letters.
    for (int n = 0; n < 7 && (n == 0 || day <= last); ++n, day += 1) {
        // DayOfWeek counts from Sunday as 1. Monday is 2, and (2 + 5) % 7 + 1 gives 1. Sunday
        // gives (1 + 5) % 7 + 1 = 7.
        const int iso = (rtl::DayOfWeek(day) + 5) % 7 + 1;  // Monday 1 ... Sunday 7
        letters += WQDayLetters[iso];
    }
    grpOPDoW->SetEnabled(true);
    for (int i = 0; i < 7; ++i) FOPDays[i]->SetEnabled(letters.find(WQDayLetters[i + 1]) != std::string::npos);
}

void TfrmODDiet::OPControlChange(rtl::TObject* Sender) {
    if (FChanging) return;
    if (Sender != this) FResponses->Clear();
    rtl::TStrings* selected = lstOPDietSelect->Items();
    if (selected->Count() > 0)
        FResponses->Update("ORDERABLE", 1, Piece(selected->Strings(0), '^', 1), Piece(selected->Strings(0), '^', 2));
    static const char* const MealNames[] = {"BREAKFAST", "NOON", "EVENING"};
    const int meal = grpOPMeal->ItemIndex();
    // Position 1, Lunch on the screen, is sent as N with the text NOON. Position 3 or no selection
    // sends no meal.
    if (meal >= 0 && meal <= 2) FResponses->Update("MEAL", 1, std::string(1, "BNE"[meal]), MealNames[meal]);
    FResponses->Update("START", 1, calOPStart->Text(), calOPStart->Text());
    FResponses->Update("STOP", 1, calOPStop->Text(), calOPStop->Text());
    // Only the recurring meal has a schedule: the letters of the ticked days, or "ONCE" if none is
    // ticked.
    if (FDialogName == "YVW OP MEAL") {
        std::string days = CheckedDays(FOPDays);
        if (days.empty()) days = "ONCE";
        FResponses->Update("SCHEDULE", 1, days, days);
    }
    FResponses->Update("COMMENT", 1, txtOPDietComment->Text(), txtOPDietComment->Text());
    // The box is hidden for NPO but may still have a selection, which must not be sent.
    if (cboOPDelivery->Visible() && cboOPDelivery->ItemIndex() >= 0)
        FResponses->Update("DELIVERY", 1, cboOPDelivery->ItemID(), cboOPDelivery->DisplayText(cboOPDelivery->ItemIndex()));
    FResponses->SetVarTrailing("Meal");
    memOrder->Lines()->SetText(FResponses->OrderText());
}

void TfrmODDiet::LoadOutpatient() {
    FChanging = true;
    ResetOutpatient();
    const std::string ien = FResponses->IValueFor("ORDERABLE", 1);
    if (!ien.empty()) {
        const std::string attributes = DietAttributes(rtl::StrToIntDef(ien, 0));
        if (Piece(attributes, '^', 1) == "0" || attributes.empty()) {
            InfoBox(Piece(attributes, '^', 2), UnableToAdd, ui::MB_OK);
            cboOPDietAvail->SetItemIndex(-1);
            FChanging = false;
            return;
        }
        cboOPDietAvail->SelectByIEN(rtl::StrToInt64Def(ien, 0));
        lstOPDietSelect->Items()->Add(attributes);
    }
    FResponses->SetControl(cboOPDelivery, "DELIVERY", 1);
    const std::string meal = FResponses->IValueFor("MEAL", 1);
    // The length is tested because find looks for a single character. Positions in "BNE" are the
    // same as in the meal list, so E gives 2, the evening meal.
    const size_t which = meal.size() == 1 ? std::string("BNE").find(meal[0]) : std::string::npos;
    if (which != std::string::npos) grpOPMeal->SetItemIndex(static_cast<int>(which));
    // An empty answer leaves the date as the reset set it, which keeps "TODAY" for a special meal.
    if (const std::string start = FResponses->EValueFor("START", 1); !start.empty()) calOPStart->SetText(start);
    if (const std::string stop = FResponses->EValueFor("STOP", 1); !stop.empty()) calOPStop->SetText(stop);
    // Runs before the ticks are set, because it clears them for a single day and decides which
    // boxes are enabled from the dates just loaded.
    UpdateOPDays(false);
    const std::string schedule = FResponses->IValueFor("SCHEDULE", 1);
    for (int i = 0; i < 7; ++i) FOPDays[i]->SetChecked(schedule.find(WQDayLetters[i + 1]) != std::string::npos);
    FResponses->SetControl(txtOPDietComment, "COMMENT", 1);
    NPOCheck(OPDietControls());
    TubefeedingCheck(OPDietControls());
    FChanging = false;
    OPControlChange(this);
}

// ---- Early / Late Tray

void TfrmODDiet::EnableDays(ui::TGroupBox* Group, const std::array<ui::TCheckBox*, 7>& Days, bool Enabled) {
    // The group's state is more than display: Validate demands at least one ticked day whenever
    // the group is enabled.
    Group->SetEnabled(Enabled);
    for (ui::TCheckBox* day : Days) day->SetEnabled(Enabled);
}

std::string TfrmODDiet::CheckedDays(const std::array<ui::TCheckBox*, 7>& Days) {
    std::string letters;
    for (int i = 0; i < 7; ++i)
        if (Days[i]->Checked()) letters += WQDayLetters[i + 1];
    return letters;
}

ui::TRadioButton* TfrmODDiet::CheckedTime() const {
    // Hidden buttons belong to times that the chosen meal does not have, so they are not
    // considered.
    for (ui::TRadioButton* time : {radET1, radET2, radET3, radLT1, radLT2, radLT3})
        if (time->Visible() && time->Checked()) return time;
    return nullptr;
}

void TfrmODDiet::ResetEarlyLate() {
    const bool changing = FChanging;
    FChanging = true;
    grpMeal->SetItemIndex(3);
    // Called directly, since grpMealClick does nothing while FChanging is up and the times of the
    // previous meal would stay on the page.
    ChooseMeal();
    grpMeal->SetTabStop(true);
    grpMealTime->SetTabStop(false);
    calELStart->SetText("");
    calELStop->SetText("");
    for (ui::TCheckBox* day : FELDays) day->SetChecked(false);
    chkBagged->SetChecked(false);
    FChanging = changing;
}

// Shows the chosen meal's tray times and, for an outpatient, that meal's recurring orders.
void TfrmODDiet::ChooseMeal() {
    std::string times;
    FELMeal = '\0';
    switch (grpMeal->ItemIndex()) {
        case 0: times = uDietParams.BTimes, FELMeal = 'B'; break;
        case 1: times = uDietParams.NTimes, FELMeal = 'N'; break;
        case 2: times = uDietParams.ETimes, FELMeal = 'E'; break;
        default: break;
    }
    // Stays true until a button gets a time. It therefore picks the first time as the default and
    // afterwards tells whether there was none at all.
    bool first = true;
    int i = 1;
    for (ui::TRadioButton* button : {radET1, radET2, radET3, radLT1, radLT2, radLT3}) {
        // Pieces 1 to 3 are the early times and 4 to 6 the late ones. With only pieces 1 and 4
        // filled, radET1 and radLT1 are shown and radET1 is checked.
        const std::string time = Piece(times, '^', i++);
        button->SetCaption(time);
        button->SetVisible(!time.empty());
        button->SetChecked(!time.empty() && first);
        if (!time.empty()) first = false;
    }
    lblNoTimes->SetVisible(first);
    // The rest deals with recurring meals, which only outpatients have to choose from.
    if (OrderForInpatient()) return;
    if (FELMeal == '\0') {
        FRecurringMeals->Clear();
        cboOPELRecurringMeals->Items()->Clear();
    } else if (!PatientHasRecurringMeals(*FRecurringMeals, std::string(1, FELMeal))) {
        cboOPELRecurringMeals->Items()->Clear();
        // The patient has no recurring order for this meal, so the choice falls back to none. The
        // second call clears the times and ends in the branch above, so it does not repeat.
        FELMeal = '\0';
        grpMeal->SetItemIndex(3);
        ChooseMeal();
    } else {
        cboOPELRecurringMeals->Items()->Assign(FRecurringMeals.get());
    }
}

void TfrmODDiet::grpMealClick() {
    if (FChanging) return;
    // ChooseMeal checks buttons and may change the meal itself. Their handlers stay quiet until it
    // is done, and one rebuild follows.
    FChanging = true;
    ChooseMeal();
    FChanging = false;
    ELControlChange(grpMeal);
}

// As on the meals page, an end date that is empty on entry will follow the start while it is
// typed.
void TfrmODDiet::calELStartEnter() { FELStopWasEmpty = calELStop->Text().empty(); }

void TfrmODDiet::calELStartChange() {
    if (FELStopWasEmpty) calELStop->SetText(calELStart->Text());
    else ELControlChange(calELStart);
}

void TfrmODDiet::calELStartExit() {
    const std::string stop = calELStop->Text();
    // Days can be chosen only by an inpatient and only if the two dates differ. The texts are
    // compared, so an empty end date counts as different.
    EnableDays(grpDoW, FELDays, OrderForInpatient() && !(!stop.empty() && stop == calELStart->Text()));
}

void TfrmODDiet::calELStopChange() {
    // An empty end date is not taken as one day. For a single day the group is disabled, and
    // Validate then asks for no days.
    const bool oneDay = !calELStop->Text().empty() && calELStop->WQDateTime() == calELStart->WQDateTime();
    EnableDays(grpDoW, FELDays, !oneDay);
    ELControlChange(calELStop);
}

void TfrmODDiet::ELControlChange(rtl::TObject* Sender) {
    if (FChanging) return;
    if (Sender != this) FResponses->Clear();
    static const char* const MealNames[] = {"BREAKFAST", "NOON", "EVENING"};
    const int meal = grpMeal->ItemIndex();
    if (meal >= 0 && meal <= 2) FResponses->Update("MEAL", 1, std::string(1, "BNE"[meal]), MealNames[meal]);
    if (const ui::TRadioButton* time = CheckedTime()) {
        FResponses->Update("TIME", 1, time->Caption(), time->Caption());
        // The button decides the item as well as the time: one of the last three orders a late
        // tray, one of the first three an early tray. Without a checked time neither answer is
        // sent.
        const bool late = radLT1->Checked() || radLT2->Checked() || radLT3->Checked();
        if (late) FResponses->Update("ORDERABLE", 1, uDietParams.LateIEN, "LATE TRAY");
        else FResponses->Update("ORDERABLE", 1, uDietParams.EarlyIEN, "EARLY TRAY");
    }
    if (!OrderForInpatient()) {
        const int index = cboOPELRecurringMeals->ItemIndex();
        const double when =
            index >= 0 ? rtl::StrToFloatDef(Piece(cboOPELRecurringMeals->Items()->Strings(index), '^', 1), 0) : 0;
        // An outpatient's start and end are both the date of the chosen recurring meal. The flag
        // keeps the two date boxes from calling this method again while it is still running.
        FChanging = true;
        calELStart->SetWQDateTime(when);
        calELStop->SetWQDateTime(when);
        FChanging = false;
    }
    if (!calELStart->Text().empty()) FResponses->Update("START", 1, calELStart->Text(), calELStart->Text());
    if (!calELStop->Text().empty()) FResponses->Update("STOP", 1, calELStop->Text(), calELStop->Text());
    if (const std::string days = CheckedDays(FELDays); !days.empty()) FResponses->Update("SCHEDULE", 1, days, days);
    const bool bagged = chkBagged->Checked();
    FResponses->Update("YN", 1, bagged ? "1" : "0", bagged ? "YES" : "NO");
    memOrder->Lines()->SetText(FResponses->OrderText());
}

void TfrmODDiet::LoadEarlyLate() {
    FChanging = true;
    ResetEarlyLate();
    FChanging = true;
    const std::string meal = FResponses->IValueFor("MEAL", 1);
    const size_t which = meal.size() == 1 ? std::string("BNE").find(meal[0]) : std::string::npos;
    if (which != std::string::npos) {
        grpMeal->SetItemIndex(static_cast<int>(which));
        // The times have to be on the buttons before the loop below can look for the stored one.
        // For an outpatient it also fills the list of recurring meals searched further down.
        ChooseMeal();
    }
    const std::string time = FResponses->IValueFor("TIME", 1);
    // Replaces the default that ChooseMeal checked. The stored time is compared with the captions,
    // and if it is no longer offered no button stays checked.
    for (ui::TRadioButton* button : {radET1, radET2, radET3, radLT1, radLT2, radLT3})
        if (button->Visible()) button->SetChecked(!time.empty() && button->Caption() == time);
    if (OrderForInpatient()) {
        calELStart->SetText(FResponses->EValueFor("START", 1));
        calELStop->SetText(FResponses->EValueFor("STOP", 1));
    } else {
        const std::string start = FResponses->IValueFor("START", 1);
        for (int i = 0; !start.empty() && i < cboOPELRecurringMeals->Items()->Count(); ++i) {
            const double when = rtl::StrToFloatDef(Piece(cboOPELRecurringMeals->Items()->Strings(i), '^', 1), 0);
            // The date box serves as a converter here, turning each meal's number into text that
            // can be compared with the stored start. The trial date left in it does no harm,
            // because the final ELControlChange sets it from the chosen meal.
            calELStart->SetWQDateTime(when);
            if (calELStart->Text() == start) cboOPELRecurringMeals->SetItemIndex(i);
        }
    }
    const bool oneDay = !calELStop->Text().empty() && calELStop->WQDateTime() == calELStart->WQDateTime();
    EnableDays(grpDoW, FELDays, OrderForInpatient() && !oneDay);
    const std::string schedule = FResponses->IValueFor("SCHEDULE", 1);
    for (int i = 0; i < 7; ++i) FELDays[i]->SetChecked(schedule.find(WQDayLetters[i + 1]) != std::string::npos);
    chkBagged->SetChecked(FResponses->IValueFor("YN", 1) == "1");
    FChanging = false;
    ELControlChange(this);
}

// ---- Isolations / Precautions

void TfrmODDiet::ResetIsolation() {
    lstIsolation->SetItemIndex(-1);
    txtIPComment->SetText("");
}

void TfrmODDiet::IsolationControlChange(rtl::TObject* Sender) {
    if (FChanging) return;
    if (Sender != this) FResponses->Clear();
    // The item ordered is the same for each precaution. What the user chose goes out separately as
    // "ISOLATION", and only if an entry with a positive number is selected.
    FResponses->Update("ORDERABLE", 1, FIsolationID, "Isolation Procedures");
    if (lstIsolation->ItemIndex() >= 0 && lstIsolation->ItemIEN() > 0)
        FResponses->Update("ISOLATION", 1, lstIsolation->ItemID(), lstIsolation->DisplayText(lstIsolation->ItemIndex()));
    if (!txtIPComment->Text().empty()) FResponses->Update("COMMENT", 1, txtIPComment->Text(), txtIPComment->Text());
    memOrder->Lines()->SetText(FResponses->OrderText());
}

void TfrmODDiet::LoadIsolation() {
    // Both controls have handlers that rebuild the answers, so they are filled with the flag up
    // and one rebuild follows.
    FChanging = true;
    FResponses->SetControl(lstIsolation, "ISOLATION", 1);
    FResponses->SetControl(txtIPComment, "COMMENT", 1);
    FChanging = false;
    IsolationControlChange(this);
}

// ---- Additional Order

void TfrmODDiet::ResetAdditional() {
    txtAOComment->SetText("");
    calOPAOStart->SetText("");
}

void TfrmODDiet::AdditionalControlChange(rtl::TObject*) {
    if (FChanging) return;
    if (!txtAOComment->Text().empty()) FResponses->Update("COMMENT", 1, txtAOComment->Text(), txtAOComment->Text());
    if (!OrderForInpatient()) {
        const int index = cboOPAORecurringMeals->ItemIndex();
        const double meal =
            index >= 0 ? rtl::StrToFloatDef(Piece(cboOPAORecurringMeals->Items()->Strings(index), '^', 1), 0) : 0;
        // Unlike on the tubefeeding page no flag is needed, since this date box has no change
        // handler. With no meal chosen the value is 0.
        calOPAOStart->SetWQDateTime(meal);
        FResponses->Update("DATETIME", 1, rtl::FloatToStr(calOPAOStart->WQDateTime()), calOPAOStart->Text());
    }
    memOrder->Lines()->SetText(FResponses->OrderText());
}

void TfrmODDiet::LoadAdditional() {
    FChanging = true;
    FResponses->SetControl(txtAOComment, "COMMENT", 1);
    const std::string when = FResponses->IValueFor("DATETIME", 1);
    // Looks for the recurring meal whose date equals the stored one as text. The rebuild at the
    // end then sets the hidden date from that selection.
    for (int i = 0; !when.empty() && i < cboOPAORecurringMeals->Items()->Count(); ++i)
        if (Piece(cboOPAORecurringMeals->Items()->Strings(i), '^', 1) == when) cboOPAORecurringMeals->SetItemIndex(i);
    FChanging = false;
    AdditionalControlChange(this);
}

// ---- Validation and accept

void TfrmODDiet::Validate(std::string& AnErrMsg) {
    // Only the active page is checked, after the base has added its own messages. Failures do not
    // stop the checks, so the user sees them together, one per line, and an empty message means
    // that the order may be saved.
    TfrmODBase::Validate(AnErrMsg);
    const ui::TTabSheet* page = nbkDiet->ActivePage();
    if (page == pgeDiet) {
        if (lstDietSelect->Items()->Count() == 0) AddLine(AnErrMsg, "At least one diet must be selected.");
        std::string err;
        if (calDietStart->Text().empty() || !calDietStart->IsValid()) AddLine(AnErrMsg, "The effective date is not valid.");
        calDietStop->Validate(err);
        if (!err.empty()) AddLine(AnErrMsg, "The expiration date is not valid.");
        // Equal dates are refused as well, because the effective date must be strictly earlier. An
        // empty expiration date is allowed.
        if (!calDietStop->Text().empty() && !(calDietStart->WQDateTime() < calDietStop->WQDateTime()))
            AddLine(AnErrMsg, "The expiration date must be after the effective date.");
    } else if (page == pgeOutPt) {
        const int meal = grpOPMeal->ItemIndex();
        if (meal < 0 || meal > 2) AddLine(AnErrMsg, "A meal must be selected.");
        if (lstOPDietSelect->Items()->Count() != 1) AddLine(AnErrMsg, "One and only one diet must be selected.");
        const double today = WQToday();
        const double start = calOPStart->Text().empty() ? 0 : calOPStart->WQDateTime();
        // The end of each meal's window is the second of a pair of pieces: breakfast uses piece 2,
        // lunch piece 4 and evening piece 6.
        const std::string windowEnd = meal >= 0 && meal <= 2 ? Piece(uDietParams.Alarms, '^', 2 * meal + 2) : "";
        if (start > 0 && std::trunc(start) == today && !windowEnd.empty()) {
            const double now = WQNow();
            // The fraction of the date holds hours and minutes, so 13:15 is .1315 and becomes
            // 1315. Rounding guards against a product just below the whole number. A window end
            // that cannot be read counts as 9999, which no time of day passes.
            if (std::lround((now - std::trunc(now)) * 10000) > rtl::StrToIntDef(windowEnd, 9999))
                AddLine(AnErrMsg, "The selected meal time has already passed.");
        }
        if (FDialogName == "YVW OP MEAL") {
            const std::string maxDays = std::to_string(uDietParams.OPMaxDays);
            // The stored date form does not allow days to be added directly, since its digits are
            // year, month and day. It is turned into a day count, increased and turned back.
            const double latest = DateTimeToWQDateTime(WQDateTimeToDateTime(today) + uDietParams.OPMaxDays);
            std::string err;
            if (start <= 0 || !calOPStart->IsValid()) AddLine(AnErrMsg, "The effective date is not valid.");
            calOPStop->Validate(err);
            if (!err.empty()) AddLine(AnErrMsg, "The expiration date is not valid.");
            const double stop = calOPStop->Text().empty() ? 0 : calOPStop->WQDateTime();
            if (!calOPStop->Text().empty() && start > stop)
                AddLine(AnErrMsg, "The end date may not be earlier than the start date.");
            if (std::trunc(start) > latest)
                AddLine(AnErrMsg, "The start date may not be more than " + maxDays + " days in the future.");
            if (std::trunc(stop) > latest)
                AddLine(AnErrMsg, "The end date may not be more than " + maxDays + " days in the future.");
            // An enabled group means a range of more than one day, as UpdateOPDays has left it.
            if (grpOPDoW->Enabled() && CheckedDays(FOPDays).empty())
                AddLine(AnErrMsg, "The days of the week must be selected for time ranges greater than 1 day.");
        }
    } else if (page == pgeTubefeeding) {
        // Counts rows with a product and not grid rows, so a grid with just its blank row counts
        // as 0 and is refused.
        const int products = ProductRows();
        if (products < 1 || products > 5) AddLine(AnErrMsg, "At least 1 product must be selected (maximum: 5).");
        int total = 0;
        for (int row = 0; row < grdSelected->RowCount(); ++row) {
            const TTFProduct* product = ProductAt(row);
            if (!product) continue;
            const std::string amount = grdSelected->Cells(3, row);
            if (grdSelected->Cells(2, row).empty())
                AddLine(AnErrMsg, "A quantity must be entered for " + product->Name);
            else if (amount.empty())
                AddLine(AnErrMsg, "The quantity is invalid for " + product->Name + TFQuantityHelp);
            // The number stands before "ml", or before a c if there is no ml. "2400ml" adds 2400,
            // and an amount that is blank or not a number adds nothing.
            const size_t ml = amount.find("ml");
            const size_t cc = amount.find('c');
            const size_t end = ml != std::string::npos ? ml : cc;
            if (end != std::string::npos) total += rtl::StrToIntDef(rtl::Trim(amount.substr(0, end)), 0);
        }
        if (total > 5000) AddLine(AnErrMsg, "The total quantity ordered may not exceed 5000ml.");
        // The date box is hidden here and holds the date of the chosen recurring meal, so this
        // also catches an outpatient order with no meal selected.
        if (!OrderForInpatient() && (calOPTFStart->Text().empty() || !calOPTFStart->IsValid()))
            AddLine(AnErrMsg, "The effective date is not valid.");
    } else if (page == pgeEarlyLate) {
        const bool inpatient = OrderForInpatient();
        const double today = WQToday();
        // Worked out through a day count, so the 30 days carry correctly over the end of a month.
        const double latest = DateTimeToWQDateTime(WQDateTimeToDateTime(today) + 30);
        if (grpMeal->ItemIndex() < 0 || grpMeal->ItemIndex() > 2) AddLine(AnErrMsg, "A meal must be selected.");
        const double start = calELStart->Text().empty() ? 0 : std::trunc(calELStart->WQDateTime());
        if (start <= 0 || !calELStart->IsValid()) AddLine(AnErrMsg, "A valid start date must be entered.");
        if (start < today) AddLine(AnErrMsg, "The start date may not be earlier than today.");
        if (start > latest) AddLine(AnErrMsg, "The start date may not be more than 30 days in the future.");
        // An outpatient's date and time come from the recurring meal, so the time and the end date
        // are demanded of inpatients only.
        if (inpatient) {
            if (!CheckedTime()) AddLine(AnErrMsg, "A meal time must be selected.");
            const double stop = calELStop->Text().empty() ? 0 : std::trunc(calELStop->WQDateTime());
            if (stop <= 0 || !calELStop->IsValid()) AddLine(AnErrMsg, "A valid end date must be entered.");
            if (stop < today) AddLine(AnErrMsg, "The end date may not be earlier than today.");
            if (start > stop) AddLine(AnErrMsg, "The end date may not be earlier than the start date.");
            if (stop > latest) AddLine(AnErrMsg, "The end date may not be more than 30 days in the future.");
        }
        if (grpDoW->Enabled() && CheckedDays(FELDays).empty())
            AddLine(AnErrMsg, "The days of the week must be selected for time ranges greater than 1 day.");
        if (const ui::TRadioButton* time = CheckedTime();
            time && start == today && time->Caption().find(':') != std::string::npos) {
            // Matters only for a tray that starts today and whose caption is a clock time with a
            // colon. Both sides are fractions of a day in the same hours and minutes form.
            const double now = WQNow();
            if (now - std::trunc(now) > AMPMToWQTime(time->Caption()))
                AddLine(AnErrMsg, "The selected meal time has already passed.");
        }
    } else if (page == pgeIsolations) {
        if (lstIsolation->ItemIndex() < 0) AddLine(AnErrMsg, "An isolation type must be selected.");
    } else if (page == pgeAdditional) {
        if (!HasVisibleText(txtAOComment->Text())) AddLine(AnErrMsg, "Text for additional order has not been entered.");
        if (!OrderForInpatient() && (calOPAOStart->Text().empty() || !calOPAOStart->IsValid()))
            AddLine(AnErrMsg, "The effective date is not valid.");
    }
}

void TfrmODDiet::TellTubefeedingDiscontinued() {
    // The receiver gets a bare order that has just its ID filled in. SendMessage returns only when
    // the receiver has finished, so the order lives long enough, but the receiver must not keep
    // the pointer because the order is freed at the end of this method.
    auto order = std::make_unique<TOrder>();
    order->ID = uDietParams.CurTF;
    // The chart frame gets the notice if there is one, otherwise the application's main form. With
    // neither, nothing is sent.
    ui::TWinControl* main = dynamic_cast<ui::TWinControl*>(ChartFrame());
    if (!main && ui::Application) main = ui::Application->MainForm();
    if (main)
        ui::SendMessage(main->Handle(), UM_NEWORDER, static_cast<ui::WPARAM>(ORDER_DC),
                        reinterpret_cast<ui::LPARAM>(order.get()));
}

void TfrmODDiet::cmdAcceptDietClick(rtl::TObject* Sender) {
    // Everything needed afterwards is read before the accept. Accepting can start a new order
    // through InitDialog, which resets the page, so the check box and the answers may be gone by
    // then.
    TLateTrayFields lateTray;
    const bool onDiet = nbkDiet->ActivePage() == pgeDiet;
    const bool onMeals = nbkDiet->ActivePage() == pgeOutPt;
    // Only the check box of the active page counts, and only if the patient has a current
    // tubefeeding.
    const bool cancelTubefeeding = !uDietParams.CurTF.empty() && ((onDiet && chkCancelTubefeeding->Checked()) ||
                                                                  (onMeals && chkOPCancelTubefeeding->Checked()));
    if (onDiet || onMeals) LateTrayCheck(FResponses.get(), EvtID(), onMeals, lateTray);
    const bool inpatient = OrderForInpatient();
    // Cleared just before the accept, so that a true value afterwards can only come from this one.
    // InitDialog sets it when the base moves straight on to another order.
    FAcceptedForAnother = false;
    cmdAcceptClick(Sender);
    if (!AcceptOK() && !FAcceptedForAnother) return;
    // only a diet that was saved takes the tube feeding's place
    if (cancelTubefeeding) TellTubefeedingDiscontinued();
    // A late meal of '\0' means that LateTrayCheck found no need for a late tray. Otherwise the
    // tray is ordered now that the diet itself has been accepted.
    if (lateTray.LateMeal != '\0') LateTrayOrder(lateTray, inpatient);
}

}  // namespace zelt
