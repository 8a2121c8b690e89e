// The graph settings dialog.
#include "graphs/fGraphSettings.h"

#include <algorithm>
#include <utility>

#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "graphs/fGraphData.h"
#include "graphs/rGraphs.h"
#include "graphs/uGraphs.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/AccessibleNames.h"
#include "platform/ui/CheckLst.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Spin.h"
#include "platform/ui/StdCtrls.h"

namespace zelt {

using ui::Place;

namespace {

constexpr const char* NL = "\r\n";

// A row of the options list with the letter that stands for it in a saved setting. Rows are in
// display order, not letter order ('M' sits between 'C' and 'D'), so code finds a row by its
// letter and never by counting from 'A'.
struct OptionRow {
    const char* caption;
    char letter;
};
// "Merge Labs" (O) follows when the dialog is filled.
const OptionRow OptionRows[] = {
    {"3D", 'A'},         {"Clear Background", 'B'}, {"Dates", 'C'},      {"Fixed Date Range", 'M'},
    {"Gradient", 'D'},   {"Hints", 'E'},            {"Legend", 'F'},     {"Lines", 'G'},
    {"Sort by Type", 'H'}, {"Stay on Top", 'I'},    {"Values", 'J'},     {"Zoom, Horizontal", 'K'},
    {"Zoom, Vertical", 'L'},
};

void Warn(const std::string& Text) {
    ui::SystemBeep();
    InfoBox(Text, "Warning", ui::MB_OK | ui::MB_ICONWARNING);
}

ui::TLabel* AddCaption(TfrmGraphSettings* Form, const char* Name, int Left, int Top, int Width, const std::string& Text) {
    auto* label = Place<ui::TLabel>(Form, Form, Name, Left, Top, Width, 16);
    label->SetCaption(Text);
    return label;
}

ui::TButton* AddButton(TfrmGraphSettings* Form, const char* Name, int Left, int Top, int Width, const std::string& Text,
                    const std::string& Hint) {
    auto* button = Place<ui::TButton>(Form, Form, Name, Left, Top, Width, 25);
    button->SetCaption(Text);
    button->SetHint(Hint);
    return button;
}

// Text that is empty or not an integer gives Default, so a half-edited box still yields a usable
// number.
int NumberOf(const ui::TEdit* Box, int Default) { return rtl::StrToIntDef(Box->Text(), Default); }

// Pieces are parted by '|' and counted from 1. A missing or non-numeric piece gives Default, so an
// empty setting can still fill the number fields.
int PieceNumber(const std::string& Setting, int PieceNum, int Default) {
    return rtl::StrToIntDef(Piece(Setting, '|', PieceNum), Default);
}

}  // namespace

// Builds the controls with starting values only; the types, date ranges and current choices come
// from Fill, which must run before the form is shown. Two lists run parallel from here on: row i
// of chklstOptions has its letter in FOptionLetters[i], so neither may be added to, sorted or cut
// without the other.
TfrmGraphSettings::TfrmGraphSettings(rtl::TComponent* AOwner) : TfrmBase508Form(AOwner) {
    SetName("frmGraphSettings");
    SetCaption("Graph Settings");
    SetBorderStyle(ui::bsDialog);
    SetClientSize(600, 404);

    const std::string sourcesHint = std::string("This is a list of all the types of data that can be graphed.") + NL +
                                    "Check the types you wish to be selectable on the graph." + NL +
                                    "It is best to only check the types that you frequently use." + NL +
                                    "If you select a view on the graph that has types defined that are not checked," +
                                    NL + "that type of data will become automatically checked." + NL +
                                    "Note: Data is only selectable if the patient has that type of data";
    const std::string optionsHint = std::string("Check options to change the appearance and behavior of the graph.") +
                                    NL + "Common options are also available on the graph's right-click menu";
    lblSources = AddCaption(this, "lblSources", 8, 8, 200, "Sources Displayed:");
    lblSources->SetHint(sourcesHint);
    lstSources = Place<ui::TCheckListBox>(this, this, "lstSources", 8, 26, 200, 300);
    lstSources->SetHint(sourcesHint);
    btnAll = AddButton(this, "btnAll", 8, 332, 60, "All", "Click to check all sources.");
    btnClear = AddButton(this, "btnClear", 74, 332, 60, "Clear", "Click to uncheck all sources.");

    lblOptions = AddCaption(this, "lblOptions", 220, 8, 170, "Options:");
    lblOptions->SetHint(optionsHint);
    chklstOptions = Place<ui::TCheckListBox>(this, this, "chklstOptions", 220, 26, 170, 248);
    chklstOptions->SetHint(optionsHint);
    for (const OptionRow& row : OptionRows) {
        chklstOptions->Items()->Add(row.caption);
        FOptionLetters.push_back(row.letter);
    }

    // Builds one number field from a base name: "MaxGraphs" gives lblMaxGraphs, txtMaxGraphs,
    // spnMaxGraphs and lblMaxGraphsRef. The last four parameters are references to the form's
    // fields, which are set here. Thousands separators are turned off because the box is read back
    // as a plain integer, and "1,000" would not parse.
    auto number = [this](const char* Name, int Top, const std::string& Text, const std::string& Hint,
                         ui::TLabel*& Label, ui::TEdit*& Box, ui::TUpDown*& Spin, ui::TLabel*& Ref) {
        const std::string name(Name);
        Label = AddCaption(this, ("lbl" + name).c_str(), 402, Top, 190, Text);
        Box = Place<ui::TEdit>(this, this, ("txt" + name).c_str(), 402, Top + 18, 60, 21);
        Spin = Place<ui::TUpDown>(this, this, ("spn" + name).c_str(), 462, Top + 18, 16, 21);
        Ref = AddCaption(this, ("lbl" + name + "Ref").c_str(), 486, Top + 20, 100, "");
        Spin->SetThousands(false);
        Spin->SetAssociate(Box);
        Label->SetHint(Hint);
        Box->SetHint(Hint);
    };
    number("MaxGraphs", 8, "Max Graphs in Display:",
           std::string("Enter the maximum number of graphs to appear on the screen.") + NL +
               "This is used when individual graphs are displayed and" + NL +
               "applies to both the top and bottom sections." + NL +
               "When the number of graphs exceeds this limited, the graphs are available by scrolling.",
           lblMaxGraphs, txtMaxGraphs, spnMaxGraphs, lblMaxGraphsRef);
    number("MinGraphHeight", 52, "Minimum Graph Height:",
           std::string("Enter the minimum height of a graph (this is in pixels).") + NL +
               "This will depend on the size of your display." + NL +
               "This setting assures that at least this amount of height will appear on the graph." + NL +
               "Use in combination with Max Graphs in Display.",
           lblMinGraphHeight, txtMinGraphHeight, spnMinGraphHeight, lblMinGraphHeightRef);
    number("MaxSelect", 96, "Max Items to Select:",
           std::string("Enter the maximum number of items that can be graphed at one time.") + NL +
               "This setting prevents you from mistakenly selecting a large number of items.",
           lblMaxSelect, txtMaxSelect, spnMaxSelect, lblMaxSelectRef);
    // The limits need the associated box, which the calls above set up, and they come before the
    // positions so that each start value is set against its own range. Fill later replaces the
    // bounds of the selection limit with those of the current setting.
    SetLimits(spnMaxGraphs, lblMaxGraphsRef, lblMaxGraphs, 1, 20);
    SetLimits(spnMinGraphHeight, lblMinGraphHeightRef, lblMinGraphHeight, 10, 1000);
    SetLimits(spnMaxSelect, lblMaxSelectRef, lblMaxSelect, 1, 1000);
    spnMaxGraphs->SetPosition(5);
    spnMinGraphHeight->SetPosition(90);
    spnMaxSelect->SetPosition(100);

    const std::string dateHint = std::string("Select the default date range when initially opening graphs.") + NL;
    lblOutpatient = AddCaption(this, "lblOutpatient", 402, 140, 190, "Outpatient Date Default:");
    cboDateRangeOutpatient = Place<ui::TComboBox>(this, this, "cboDateRangeOutpatient", 402, 158, 190, 21);
    lblInpatient = AddCaption(this, "lblInpatient", 402, 184, 190, "Inpatient Date Default:");
    cboDateRangeInpatient = Place<ui::TComboBox>(this, this, "cboDateRangeInpatient", 402, 202, 190, 21);
    // A drop-down list takes no typed text, so the choice is either a loaded row or none, and the
    // row index is enough to find the ID in FDateRangeIDs.
    for (ui::TComboBox* combo : {cboDateRangeOutpatient, cboDateRangeInpatient}) combo->SetStyle(ui::csDropDownList);
    for (ui::TControl* control : std::initializer_list<ui::TControl*>{lblOutpatient, cboDateRangeOutpatient})
        control->SetHint(dateHint + "This setting is used if the patient is currently an outpatient.");
    for (ui::TControl* control : std::initializer_list<ui::TControl*>{lblInpatient, cboDateRangeInpatient})
        control->SetHint(dateHint + "This setting is used if the patient is currently an inpatient.");
    lblFunctions = AddCaption(this, "lblFunctions", 402, 228, 190, "Functions");
    cboFunctions = Place<ui::TComboBox>(this, this, "cboFunctions", 402, 246, 190, 21);
    cboFunctions->SetStyle(ui::csDropDownList);
    for (const char* function : {"<none>", "Standard Deviations", "Inverse Values"}) cboFunctions->Items()->Add(function);
    cboFunctions->SetHint("These functions are restricted to editors for evaluation.");
    lblFunctions->SetHint(cboFunctions->Hint());

    lblShow = AddCaption(this, "lblShow", 220, 284, 110, "Show Defaults:");
    lblShow->SetHint("Click these buttons to display default settings.");
    btnPersonal = AddButton(this, "btnPersonal", 330, 280, 70, "Personal", "Click to display your personal settings.");
    btnPublic = AddButton(this, "btnPublic", 406, 280, 70, "Public",
                       std::string("Click to display the default settings.") + NL +
                           "These settings are used when you have not saved a personal setting.");
    lblSave = AddCaption(this, "lblSave", 220, 314, 110, "Save as Default:");
    lblSave->SetHint("Click these buttons to save default settings.");
    btnPersonalSave = AddButton(this, "btnPersonalSave", 330, 310, 70, "Personal", "Click to save your personal defaults");
    btnPublicSave = AddButton(this, "btnPublicSave", 406, 310, 70, "Public",
                           "Click to save the public default (available to editors only).");
    const std::string closeHint = std::string("Click to display these settings for graphing.") + NL +
                                  "To cancel any unsaved changes you've made, click the upper-right x box." + NL +
                                  "Note: If you are using this from the Options menu, " + NL +
                                  "settings will not change your display (multiple graphs may be in use)." + NL +
                                  "You should save any settings before closing this form.";
    lblApply = AddCaption(this, "lblApply", 8, 372, 420, "Settings saved as your defaults are applied to new graphs.");
    lblApply->SetHint(closeHint);
    lblApply->SetVisible(false);
    btnHelp = AddButton(this, "btnHelp", 440, 368, 30, "?", "");
    btnClose = AddButton(this, "btnClose", 517, 368, 75, "Close", closeHint);
    btnClose->SetDefault(true);

    lstSources->OnClickCheck = nullptr;
    chklstOptions->OnClickCheck = [this](rtl::TObject*) { OptionsClickCheck(); };
    btnAll->OnClick = [this](rtl::TObject*) {
        for (int i = 0; i < lstSources->Count(); ++i) lstSources->SetChecked(i, true);
    };
    btnClear->OnClick = [this](rtl::TObject*) {
        for (int i = 0; i < lstSources->Count(); ++i) lstSources->SetChecked(i, false);
    };
    // The stored text is read at the moment of the click, so after SaveDefault this button and the
    // next one show the newly saved defaults.
    btnPersonal->OnClick = [this](rtl::TObject*) { ShowDefaults(FPersonal); };
    btnPublic->OnClick = [this](rtl::TObject*) { ShowDefaults(FPublic); };
    btnPersonalSave->OnClick = [this](rtl::TObject*) { SaveDefault(false); };
    btnPublicSave->OnClick = [this](rtl::TObject*) { SaveDefault(true); };
    // Close is the accepting button: it freezes the controls into FSetting and ends with mrOk.
    // Leaving by the x box skips this, and DialogGraphSettings then changes nothing for its
    // caller. Defaults already stored with the save buttons stay stored either way.
    btnClose->OnClick = [this](rtl::TObject*) {
        FSetting = SettingText();
        SetModalResult(ui::mrOk);
    };
    btnHelp->OnClick = [this](rtl::TObject*) { HelpClick(); };

    txtMaxGraphs->OnKeyPress = [this](rtl::TObject*, char32_t& Key) { NumberKeyPress(Key, FGraphsTyped); };
    txtMinGraphHeight->OnKeyPress = [this](rtl::TObject*, char32_t& Key) { NumberKeyPress(Key, FMinTyped); };
    txtMaxSelect->OnKeyPress = [this](rtl::TObject*, char32_t& Key) { NumberKeyPress(Key, FSelectTyped); };
    // The minimum can be checked at every change here because it is 1: no first digit but 0 falls
    // below it.
    txtMaxGraphs->OnChange = [this](rtl::TObject*) {
        FGraphsTyped = false;
        NumberChange(txtMaxGraphs, spnMaxGraphs, true);
    };
    // a height or a bound is typed digit by digit: the minimum waits for the field to be left
    txtMinGraphHeight->OnChange = [this](rtl::TObject*) {
        const bool typed = std::exchange(FMinTyped, false);
        NumberChange(txtMinGraphHeight, spnMinGraphHeight, !typed);
    };
    txtMaxSelect->OnChange = [this](rtl::TObject*) {
        const bool typed = std::exchange(FSelectTyped, false);
        NumberChange(txtMaxSelect, spnMaxSelect, !typed);
    };
    txtMaxGraphs->OnExit = [this](rtl::TObject*) { NumberExit(txtMaxGraphs, spnMaxGraphs, false); };
    txtMinGraphHeight->OnExit = [this](rtl::TObject*) { NumberExit(txtMinGraphHeight, spnMinGraphHeight, true); };
    txtMaxSelect->OnExit = [this](rtl::TObject*) { NumberExit(txtMaxSelect, spnMaxSelect, true); };

    // The hint pause belongs to the whole application, so the old value is kept here and put back
    // by the destructor. The longer pause, 9000 milliseconds, leaves time to read the multi-line
    // hints.
    FOldHintPause = ui::Application ? ui::Application->HintHidePause() : 0;
    if (ui::Application) ui::Application->SetHintHidePause(9000);
}

TfrmGraphSettings::~TfrmGraphSettings() {
    if (ui::Application) ui::Application->SetHintHidePause(FOldHintPause);
}

// Sets the bounds of a number field and everything that states them: the spin control, the "1 to
// 20" text beside it and the name read for the box, such as "Max Graphs in Display: 1 to 20".
// Change bounds through this method, or those three drift apart. The reference caption must be set
// before the name is built from it.
void TfrmGraphSettings::SetLimits(ui::TUpDown* Spin, ui::TLabel* Ref, ui::TLabel* Label, int Min, int Max) {
    Spin->SetMin(Min);
    Spin->SetMax(Max);
    Ref->SetCaption(std::to_string(Min) + " to " + std::to_string(Max));
    // the screen reader hears the bounds with the field's caption
    if (ui::TCustomEdit* box = Spin->Associate()) {
        const std::string name = Label->Caption() + " " + Ref->Caption();
        ui::TAccessibleNames names;
        // The name is captured by value because the callback outlives this call.
        names.ControlName = [name] { return name; };
        ui::SetAccessibleNames(box, std::move(names));
    }
}

// Loads the date ranges, the stored defaults and the graph types, then sets the controls from
// aGraphSetting. Call it once per form: it appends to the lists and to their parallel vectors
// without clearing them, so a second call would double the rows. DisplaySource may be null, which
// leaves the sources unchecked.
void TfrmGraphSettings::Fill(const TGraphSetting& aGraphSetting, const rtl::TStrings* DisplaySource, int conv) {
    TGraphLines ranges = rpcGetGraphDateRange("QB_GRAPHS");
    // the first line is the custom range, which cannot be a default
    for (int i = 1; i < ranges->Count(); ++i) {
        FDateRangeIDs.push_back(Piece(ranges->Strings(i), '^', 1));
        const std::string caption = Piece(ranges->Strings(i), '^', 2);
        cboDateRangeOutpatient->Items()->Add(caption);
        cboDateRangeInpatient->Items()->Add(caption);
    }
    FPersonal = GetPersonalSetting();
    FPublic = GetPublicSetting();
    for (int i = 0; GtslAllTypes && i < GtslAllTypes->Count(); ++i) {
        const std::string line = GtslAllTypes->Strings(i);
        // IDs are kept in upper case, and whatever is compared with them is raised to upper case
        // first, here as well as in ShowDefaults and DialogGraphSettings.
        const std::string id = rtl::UpperCase(Piece(line, '^', 1));
        lstSources->Items()->Add(Piece(line, '^', 2));
        FSourceTypes.push_back(id);
        bool shown = false;
        // A source starts checked when some line of DisplaySource has its ID in piece 1 and "1" in
        // piece 3; the name in piece 2 plays no part.
        for (int j = 0; DisplaySource && j < DisplaySource->Count(); ++j)
            if (rtl::UpperCase(Piece(DisplaySource->Strings(j), '^', 1)) == id &&
                Piece(DisplaySource->Strings(j), '^', 3) == "1")
                shown = true;
        lstSources->SetChecked(lstSources->Count() - 1, shown);
    }

    std::string letters;
    // Each flag is paired with the letter of its row, and the checks below are then set by looking
    // for the letter. Dates and Lines alone give "CG". A new option needs a pair here, a row in
    // the list and a line in DialogGraphSettings that reads it back.
    const std::pair<bool, char> options[] = {
        {aGraphSetting.View3D, 'A'}, {aGraphSetting.ClearBackground, 'B'}, {aGraphSetting.Dates, 'C'},
        {aGraphSetting.Gradient, 'D'}, {aGraphSetting.Hints, 'E'}, {aGraphSetting.Legend, 'F'},
        {aGraphSetting.Lines, 'G'}, {aGraphSetting.SortByType, 'H'}, {aGraphSetting.StayOnTop, 'I'},
        {aGraphSetting.Values, 'J'}, {aGraphSetting.HorizontalZoom, 'K'}, {aGraphSetting.VerticalZoom, 'L'},
        {aGraphSetting.FixedDateRange, 'M'}, {aGraphSetting.MergeLabs, 'O'}};
    for (const auto& [on, letter] : options)
        if (on) letters += letter;
    spnMaxGraphs->SetPosition(aGraphSetting.MaxGraphs);
    spnMinGraphHeight->SetPosition(aGraphSetting.MinGraphHeight);
    const int selectMax = aGraphSetting.MaxSelectMax, selectMin = aGraphSetting.MaxSelectMin;
    SetLimits(spnMaxSelect, lblMaxSelectRef, lblMaxSelect, selectMin, selectMax);
    // Brings the value inside the bounds: with 1 to 100, a stored 500 becomes 100 and a stored 0
    // becomes 1. Taking the smaller and then the larger stays well defined even if the bounds
    // arrive crossed, in which case the minimum wins; std::clamp gives no such promise.
    spnMaxSelect->SetPosition(std::max(std::min(aGraphSetting.MaxSelect, selectMax), selectMin));
    SelectDateRange(cboDateRangeOutpatient, aGraphSetting.DateRangeOutpatient);
    SelectDateRange(cboDateRangeInpatient, aGraphSetting.DateRangeInpatient);
    chklstOptions->Items()->Add("Merge Labs");
    FOptionLetters.push_back('O');
    for (int i = 0; i < chklstOptions->Count(); ++i)
        chklstOptions->SetChecked(i, letters.find(FOptionLetters[static_cast<size_t>(i)]) != std::string::npos);
    // The snapshot is taken after the initial checks, because OptionsClickCheck finds the clicked
    // row by comparing with it.
    FOptionStates.clear();
    for (int i = 0; i < chklstOptions->Count(); ++i) FOptionStates.push_back(chklstOptions->Checked(i));

    // conv has two uses: GraphDefaultsOnly marks a call that only edits defaults, and other values
    // are the chosen function, held to 0 through 2 below. The function list is enabled just for
    // public editors outside the defaults-only mode.
    const bool defaultsOnly = conv == GraphDefaultsOnly;
    lblApply->SetVisible(defaultsOnly);
    if (defaultsOnly) SetCaption("Graph Settings - Defaults Only");
    const bool functions = !defaultsOnly && GraphPublicEditor();
    cboFunctions->SetEnabled(functions);
    // an empty text would leave no function chosen at all: "<none>" shows, disabled
    cboFunctions->SetItemIndex(functions ? std::clamp(conv, 0, 2) : 0);
    btnPublicSave->SetEnabled(GraphPublicEditor());
    SetActiveControl(lstSources);
}

// Turns the controls into the setting text that is saved or returned. Checked sources are joined
// with ";" and option letters follow the order of the rows, so Dates, Fixed Date Range and
// Gradient give "CMD"; readers must search for a letter and not rely on its place. A number that
// cannot be read becomes the minimum of its field.
std::string TfrmGraphSettings::SettingText() const {
    TGraphSettingText text;
    for (int i = 0; i < lstSources->Count(); ++i)
        if (lstSources->Checked(i)) text.Sources += (text.Sources.empty() ? "" : ";") + FSourceTypes[static_cast<size_t>(i)];
    for (int i = 0; i < chklstOptions->Count(); ++i)
        if (chklstOptions->Checked(i)) text.Options += FOptionLetters[static_cast<size_t>(i)];
    // The sort column is not a choice of its own; it follows "Sort by Type" ('H'), as it does in
    // DialogGraphSettings.
    text.SortColumn = text.Options.find('H') != std::string::npos ? 1 : 0;
    text.MaxGraphs = NumberOf(txtMaxGraphs, spnMaxGraphs->Min());
    text.MinGraphHeight = NumberOf(txtMinGraphHeight, spnMinGraphHeight->Min());
    text.MaxSelect = NumberOf(txtMaxSelect, spnMaxSelect->Min());
    text.PublicSetting = FPublic;
    text.DateRangeOutpatient = DateRangeID(cboDateRangeOutpatient);
    text.DateRangeInpatient = DateRangeID(cboDateRangeInpatient);
    return WriteGraphSetting(text);
}

// An ID that is not among the loaded ranges leaves the combo box with no choice, index -1.
// DateRangeID turns that into an empty text, so an unknown ID is not carried over when the setting
// is written again.
void TfrmGraphSettings::SelectDateRange(ui::TComboBox* Combo, const std::string& ID) {
    auto found = std::find(FDateRangeIDs.begin(), FDateRangeIDs.end(), ID);
    Combo->SetItemIndex(found == FDateRangeIDs.end() ? -1 : static_cast<int>(found - FDateRangeIDs.begin()));
}

std::string TfrmGraphSettings::DateRangeID(const ui::TComboBox* Combo) const {
    const int index = Combo->ItemIndex();
    return index >= 0 && index < static_cast<int>(FDateRangeIDs.size()) ? FDateRangeIDs[static_cast<size_t>(index)] : "";
}

// The row whose state changed is the one the user checked, however he reached it.
void TfrmGraphSettings::OptionsClickCheck() {
    // The -1 for an unknown letter does not arise with the four letters used below, since each has
    // a row from the constructor on.
    auto row = [this](char letter) {
        auto found = std::find(FOptionLetters.begin(), FOptionLetters.end(), letter);
        return found == FOptionLetters.end() ? -1 : static_cast<int>(found - FOptionLetters.begin());
    };
    for (int i = 0; i < chklstOptions->Count() && i < static_cast<int>(FOptionStates.size()); ++i) {
        const bool now = chklstOptions->Checked(i);
        if (now == FOptionStates[static_cast<size_t>(i)]) continue;
        const char letter = FOptionLetters[static_cast<size_t>(i)];
        if (now && letter == 'B') chklstOptions->SetChecked(row('D'), false);
        if (now && letter == 'D') chklstOptions->SetChecked(row('B'), false);
        if (now && letter == 'L') chklstOptions->SetChecked(row('K'), true);
        if (!now && letter == 'K') chklstOptions->SetChecked(row('L'), false);
        break;
    }
    // Takes in the linked changes as well. Otherwise, after checking 'L' had also checked 'K', row
    // 'K' would still differ at the next click and be taken for the clicked one.
    for (int i = 0; i < chklstOptions->Count() && i < static_cast<int>(FOptionStates.size()); ++i)
        FOptionStates[static_cast<size_t>(i)] = chklstOptions->Checked(i);
}

// Lets digits and backspace through and swallows the rest by setting Key to 0. Enter moves the
// focus to the next control, which leaves the field and so runs NumberExit.
void TfrmGraphSettings::NumberKeyPress(char32_t& Key, bool& TypedDigit) {
    if (Key == U'\r') {
        SelectNext(ActiveControl(), true, true);
        Key = 0;
    } else if (Key >= U'0' && Key <= U'9') {
        TypedDigit = true;
    } else if (Key != U'\b') {
        ui::SystemBeep();
        Key = 0;
    }
}

// Checks a value while it is being edited. Text that is not an integer, such as a box just
// emptied, is left alone until NumberExit. A value past a bound is replaced by that bound in both
// the spin control and the box; the new text lies within the range, so a change it raises brings
// no second warning.
void TfrmGraphSettings::NumberChange(ui::TEdit* Box, ui::TUpDown* Spin, bool CheckMinimum) {
    int value = 0;
    if (!rtl::TryStrToInt(Box->Text(), value)) return;
    if (value > Spin->Max()) {
        Warn("Number must be < " + std::to_string(Spin->Max()));
        Spin->SetPosition(Spin->Max());
        Box->SetText(std::to_string(Spin->Max()));
    } else if (CheckMinimum && value < Spin->Min()) {
        Warn("Number must be > " + std::to_string(Spin->Min()));
        Spin->SetPosition(Spin->Min());
        Box->SetText(std::to_string(Spin->Min()));
    }
}

// Settles the field when it is left, without a warning. Leading zeros are dropped, so "007"
// becomes "7"; empty text, zero or text that is no integer becomes the minimum. With
// RaiseToMinimum a low value is lifted too: a height of "5" becomes 10.
void TfrmGraphSettings::NumberExit(ui::TEdit* Box, ui::TUpDown* Spin, bool RaiseToMinimum) {
    std::string text = Box->Text();
    while (text.size() > 1 && text[0] == '0') text.erase(0, 1);
    int value = rtl::StrToIntDef(text, 0);
    if (text.empty() || value == 0 || (RaiseToMinimum && value < Spin->Min())) value = Spin->Min();
    Spin->SetPosition(value);
    // The box is rewritten only when its text differs, which avoids a needless change event.
    if (Box->Text() != std::to_string(value)) Box->SetText(std::to_string(value));
}

// Shows a stored default in the controls without saving it or closing the form. Pieces 1 and 2
// hold the sources and option letters, 4 and 5 the graph count and height, 7 and 8 the selection
// limit and its upper bound, 9 and 10 the date ranges. An empty setting clears the checks and
// gives 5 graphs, height 90 and a limit of 100 out of 1000.
void TfrmGraphSettings::ShowDefaults(const std::string& Setting) {
    spnMaxGraphs->SetPosition(PieceNumber(Setting, 4, 5));
    spnMinGraphHeight->SetPosition(PieceNumber(Setting, 5, 90));
    // The upper bound comes before the position, so that the new limit is set against the new
    // range.
    SetLimits(spnMaxSelect, lblMaxSelectRef, lblMaxSelect, spnMaxSelect->Min(), PieceNumber(Setting, 8, 1000));
    spnMaxSelect->SetPosition(PieceNumber(Setting, 7, 100));
    SelectDateRange(cboDateRangeOutpatient, Piece(Setting, '|', 9));
    SelectDateRange(cboDateRangeInpatient, Piece(Setting, '|', 10));
    const std::string letters = Piece(Setting, '|', 2);
    for (int i = 0; i < chklstOptions->Count(); ++i)
        chklstOptions->SetChecked(i, letters.find(FOptionLetters[static_cast<size_t>(i)]) != std::string::npos);
    // These checks were set by code, not by a click; without a new snapshot the next click would
    // be compared with the options shown before.
    for (int i = 0; i < chklstOptions->Count() && i < static_cast<int>(FOptionStates.size()); ++i)
        FOptionStates[static_cast<size_t>(i)] = chklstOptions->Checked(i);
    // Semicolons at both ends make each ID match as a whole: ";AB;C;" contains ";AB;" but not
    // ";A;".
    const std::string sources = ";" + rtl::UpperCase(Piece(Setting, '|', 1)) + ";";
    for (int i = 0; i < lstSources->Count(); ++i)
        lstSources->SetChecked(i, sources.find(";" + FSourceTypes[static_cast<size_t>(i)] + ";") != std::string::npos);
}

// After a Yes, stores the current controls as the public or personal default and leaves the form
// open. The text goes to the server, to the form's own copy and to the shared setting. The form's
// copy feeds the "Show Defaults" buttons, and FPublic also goes into each text that SettingText
// writes, so it must be kept up to date here.
void TfrmGraphSettings::SaveDefault(bool Public) {
    const std::string question = std::string(Public ? "This will change the PUBLIC default to these settings."
                                                    : "This will change your personal default to these settings.") +
                                 NL + "Is this what you want to do?";
    if (InfoBox(question, "Confirmation", ui::MB_YESNO | ui::MB_ICONQUESTION) != ui::IDYES) {
        InfoBox("No changes were made.", "Graph Settings", ui::MB_OK);
        return;
    }
    std::string setting = SettingText();
    if (Public) {
        SetPiece(setting, '|', 6, "0");  // a public default never turns the host's cache on by itself
        rpcSetGraphSettings(setting, "1");
        FPublic = setting;
        SetPublicSetting(setting);
    } else {
        rpcSetGraphSettings(setting, "0");
        FPersonal = setting;
        SetPersonalSetting(setting);
    }
}

void TfrmGraphSettings::HelpClick() {
    SetShowHint(true);
    InfoBox(std::string("Help is now available.") + NL + "By pausing over a list or control, hints will appear.",
            "Graph Settings", ui::MB_OK);
}

// Runs the dialog and copies its result to the caller. The font is set before Fill, and the form
// is resized once its contents are in place. okbutton is cleared first and set only after Close;
// on any other way out aGraphSetting, aSettings, conv and DisplaySource keep their values. After
// Close, aSettings holds the text form and aGraphSetting the same choices field by field.
void DialogGraphSettings(int fontsize, bool& okbutton, TGraphSetting& aGraphSetting, std::string& aSettings,
                         int& conv, rtl::TStrings* DisplaySource) {
    okbutton = false;
    auto form = rtl::CreateUnique<TfrmGraphSettings>(nullptr);
    form->Font()->SetSize(fontsize);
    form->Fill(aGraphSetting, DisplaySource, conv);
    ResizeAnchoredFormToFont(form.get());
    form->SetPosition(ui::poMainFormCenter);
    if (form->ShowModal() != ui::mrOk) return;
    okbutton = true;
    aSettings = form->FSetting;
    // A defaults-only call keeps its marker in conv; otherwise conv becomes the function's row, 0
    // when the list was disabled.
    if (conv != GraphDefaultsOnly) conv = form->cboFunctions->ItemIndex();

    aGraphSetting.MaxGraphs = NumberOf(form->txtMaxGraphs, 5);
    aGraphSetting.MinGraphHeight = NumberOf(form->txtMinGraphHeight, 90);
    aGraphSetting.MaxSelect = NumberOf(form->txtMaxSelect, 100);
    aGraphSetting.MaxSelectMin = 1;
    std::string letters;
    for (int i = 0; i < form->chklstOptions->Count(); ++i)
        if (form->chklstOptions->Checked(i)) letters += form->FOptionLetters[static_cast<size_t>(i)];
    auto on = [&letters](char letter) { return letters.find(letter) != std::string::npos; };
    aGraphSetting.OptionSettings = letters;
    aGraphSetting.View3D = on('A');
    aGraphSetting.ClearBackground = on('B');
    aGraphSetting.Dates = on('C');
    aGraphSetting.Gradient = on('D');
    aGraphSetting.Hints = on('E');
    aGraphSetting.Legend = on('F');
    aGraphSetting.Lines = on('G');
    aGraphSetting.SortByType = on('H');
    aGraphSetting.StayOnTop = on('I');
    aGraphSetting.Values = on('J');
    aGraphSetting.HorizontalZoom = on('K');
    aGraphSetting.VerticalZoom = on('L');
    aGraphSetting.FixedDateRange = on('M');
    aGraphSetting.Turbo = on('N');
    aGraphSetting.MergeLabs = on('O');
    aGraphSetting.SortColumn = aGraphSetting.SortByType ? 1 : 0;
    // Pieces 9 and 10 are the date range IDs in the text just written, so the structure and the
    // text agree.
    aGraphSetting.DateRangeOutpatient = Piece(aSettings, '|', 9);
    aGraphSetting.DateRangeInpatient = Piece(aSettings, '|', 10);

    // DisplaySource is optional; without it the checked sources are still in piece 1 of aSettings.
    if (!DisplaySource) return;
    for (int i = 0; i < form->lstSources->Count(); ++i) {
        const std::string& id = form->FSourceTypes[static_cast<size_t>(i)];
        // A line is ID, name and "1" or "0", the same layout that Fill reads. An existing line is
        // overwritten in place, so the list keeps its order, and unchecking a source turns its
        // flag to "0" without removing the line.
        const std::string line = id + "^" + form->lstSources->Items()->Strings(i) + "^" +
                                 (form->lstSources->Checked(i) ? "1" : "0");
        bool replaced = false;
        for (int j = 0; j < DisplaySource->Count() && !replaced; ++j)
            if (rtl::UpperCase(Piece(DisplaySource->Strings(j), '^', 1)) == id) {
                DisplaySource->Put(j, line);
                replaced = true;
            }
        // a type the graph window has not loaded yet
        if (!replaced && form->lstSources->Checked(i)) DisplaySource->Add("*^" + line);
    }
}

// Opens the same dialog to edit defaults only. An empty public setting is taken to mean that
// graphing is not configured, and the dialog is not opened. What it returns in ok, settings and
// sources is dropped here, so lasting changes come from its save buttons and not from Close.
void DialogOptionsGraphSettings(int, int, int fontsize, int& actiontype) {
    actiontype = 0;
    if (GetPublicSetting().empty()) {
        InfoBox("ZELT is not configured for graphing.", "Graph Settings", ui::MB_OK);
        return;
    }
    auto setting = GraphSettingsInit(GetCurrentSetting());
    rtl::TStringList sources;
    std::string ids = Piece(GetCurrentSetting(), '|', 1);
    // Turns the ID list into the lines Fill expects: "X;Y" gives "X^^1" and "Y^^1", with the name
    // left empty because Fill does not read it. The loop ends at the first empty piece.
    for (int i = 1; !Piece(ids, ';', i).empty(); ++i) sources.Add(Piece(ids, ';', i) + "^^1");
    bool ok = false;
    std::string settings;
    int conv = GraphDefaultsOnly;
    DialogGraphSettings(fontsize, ok, *setting, settings, conv, &sources);
}

}  // namespace zelt
