// The views dialog.
#include "graphs/fGraphProfiles.h"

#include <algorithm>
#include <initializer_list>

#include "controls/QBCtrls.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "graphs/fGraphData.h"
#include "graphs/rGraphs.h"
#include "graphs/uGraphs.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "reports/uRptBox.h"
#include "session/rCore.h"
#include "session/uCore.h"

namespace zelt {

using ui::Place;

namespace {

// Lets the user gather items for graphing from types, views and lab groups, and save, rename,
// delete or report named views made of them. Rows are caret-delimited and piece 1 gives the kind:
// -1 personal view, -2 public view, -3 lab group, -888 temporary view, -999 current selections,
// otherwise a data type. Choosing a source fills the item lists, and AddSelected moves rows from
// there into FDisplayed, which lstItemsDisplayed mirrors. DialogGraphProfiles runs the form and,
// once it closes, hands the displayed items and a new temporary view back to its caller.
constexpr const char* NL = "\r\n";
// Piece 1 is empty, which is how AddSelected recognises the line and refuses it; the underscores
// sit in piece 3, the piece the item lists show.
const std::string Separator = "^^" + std::string(76, '_');

// Zero stands for no signed-on user; the same zero is passed as the owner when public views are
// read.
std::int64_t SignedOn() { return User ? User->RUR() : 0; }

// Makes a section title whose piece 1 is empty, so that choosing it lists no items. The title is
// filled up with underscores and cut at 30 characters: "Types" takes 11 with its brackets and
// lead, and 19 underscores follow.
std::string Heading(const std::string& Caption) {
    return "^" + ("____[" + Caption + "]" + std::string(30, '_')).substr(0, 30) + "^0";
}

// The minus sign is tested as well as the value, and text that does not parse counts as 0, so "-3"
// passes while "-x" and "-0" do not.
bool IsNegativeNumber(const std::string& Text) { return !Text.empty() && Text[0] == '-' && rtl::StrToIntDef(Text, 0) < 0; }

// Lab groups (-3), temporary views (-888) and the current selections (-999) pass this test too,
// not just saved views.
bool IsView(const std::string& Row) { return IsNegativeNumber(Piece(Row, '^', 1)); }

// "0^120.5^_Vitals" reads "0^120.5^ Vitals".
std::string WithoutUnderscores(const std::string& Row) {
    // Just the first underscore turns into a blank, and the text ends before a second one. A row
    // without underscores comes back unchanged.
    const size_t first = Row.find('_');
    if (first == std::string::npos) return Row;
    const size_t second = Row.find('_', first + 1);
    return Row.substr(0, first) + " " +
           Row.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
}

// Splits packed text such as "63~5~|120.5~1~|" into "63~5~" and "120.5~1~". The end is recognised
// by two empty pieces in a row, so a single empty component in the middle, as in
// "63~5~||120.5~1~|", is skipped without losing what follows.
std::vector<std::string> PackedComponents(const std::string& Packed) {
    std::vector<std::string> parts;
    for (int i = 1;; ++i) {
        const std::string part = Piece(Packed, '|', i);
        if (part.empty()) {
            if (Piece(Packed, '|', i + 1).empty()) break;
            continue;
        }
        parts.push_back(part);
    }
    return parts;
}

// The packed form of the displayed rows; a document keeps its name in capitals as its item.
std::string PackedOf(const rtl::TStrings& Rows) {
    // The row "63^5^Glucose" packs to "63~5~|" and "0^120.5^ Vitals" to "0~120.5~|". Names are
    // dropped here, apart from documents, so whoever unpacks the text has to find them again.
    std::string packed;
    for (int i = 0; i < Rows.Count(); ++i) {
        const std::string row = Rows.Strings(i);
        const std::string type = Piece(row, '^', 1), item = Piece(row, '^', 2);
        if (type == "0") packed += "0~" + item + "~|";
        else if (type == "8925") packed += type + "~" + rtl::UpperCase(rtl::Trim(Piece(row, '^', 3))) + "~|";
        else packed += type + "~" + item + "~|";
    }
    return packed;
}

// An item line of the host (type, item, and the name in piece 4) as a list row of three pieces.
std::string ItemRow(const std::string& Line) {
    // Piece 3 wins when it is filled, otherwise piece 4 is used: "63^5^^Glucose" becomes
    // "63^5^Glucose".
    const std::string name = Piece(Line, '^', 3).empty() ? Piece(Line, '^', 4) : Piece(Line, '^', 3);
    return Piece(Line, '^', 1) + "^" + Piece(Line, '^', 2) + "^" + name;
}

// Rows is emptied before Lines is read, so the two must be different lists.
void ItemRows(const rtl::TStrings& Lines, rtl::TStrings& Rows) {
    Rows.Clear();
    for (int i = 0; i < Lines.Count(); ++i) Rows.Add(ItemRow(Lines.Strings(i)));
}

// Case is ignored, and the stable sort keeps rows of equal name in the order they arrived.
// NamePiece is 2 for source rows and 3 for item rows.
void SortByName(std::vector<std::string>& Rows, int NamePiece) {
    std::stable_sort(Rows.begin(), Rows.end(), [NamePiece](const std::string& a, const std::string& b) {
        return rtl::UpperCase(Piece(a, '^', NamePiece)) < rtl::UpperCase(Piece(b, '^', NamePiece));
    });
}

ui::TButton* AddButton(TfrmGraphProfiles* Form, const char* Name, int Left, int Top, int Width, const std::string& Text,
                       const std::string& Hint) {
    auto* button = Place<ui::TButton>(Form, Form, Name, Left, Top, Width, 25);
    button->SetCaption(Text);
    button->SetHint(Hint);
    return button;
}

// Owner and parent are separate here because lblApply sits on a panel while the form owns it.
ui::TLabel* AddLabel(rtl::TComponent* Owner, ui::TWinControl* Parent, const char* Name, int Left, int Top, int Width,
                     const std::string& Text) {
    auto* label = Place<ui::TLabel>(Owner, Parent, Name, Left, Top, Width, 16);
    label->SetCaption(Text);
    return label;
}

}  // namespace

// Holds the prompt and the edit field that AskName fills before showing the form and reads
// afterwards. The buttons need no handlers, as their modal results close the form and tell AskName
// which one was used.
TfrmGraphViewName::TfrmGraphViewName(rtl::TComponent* AOwner) : TfrmBase508Form(AOwner) {
    SetName("frmGraphViewName");
    SetBorderStyle(ui::bsDialog);
    SetClientSize(360, 120);
    lblPrompt = AddLabel(this, this, "lblPrompt", 8, 8, 344, "");
    // The prompts can contain a line break, so the label gets more than the 16 pixels AddLabel
    // gives it.
    lblPrompt->SetHeight(40);
    lblPrompt->SetWordWrap(true);
    txtName = Place<ui::TEdit>(this, this, "txtName", 8, 54, 344, 21);
    // The field enforces the upper limit of 30 characters while typing; other rules on names are
    // left to ViewNameAccepted after OK.
    txtName->SetMaxLength(30);
    btnOK = Place<ui::TButton>(this, this, "btnOK", 196, 86, 75, 25);
    btnOK->SetCaption("OK");
    btnOK->SetDefault(true);
    btnOK->SetModalResult(ui::mrOk);
    btnCancel = Place<ui::TButton>(this, this, "btnCancel", 277, 86, 75, 25);
    btnCancel->SetCaption("Cancel");
    btnCancel->SetCancel(true);
    btnCancel->SetModalResult(ui::mrCancel);
}

// Places the controls and wires their events. No data is loaded here, so Setup has to run before
// the form is shown.
TfrmGraphProfiles::TfrmGraphProfiles(rtl::TComponent* AOwner) : TfrmBase508Form(AOwner) {
    SetName("frmGraphProfiles");
    SetCaption("Define Views");
    SetBorderStyle(ui::bsDialog);
    SetClientSize(1000, 470);
    // The working list keeps itself ordered by the whole row, which begins with the type, so items
    // of one type stand together.
    FDisplayed.SetSorted(true);

    lblSources = AddLabel(this, this, "lblSources", 8, 8, 220, "Sources:");
    lstSources = Place<TQBListBox>(this, this, "lstSources", 8, 26, 220, 330);
    lstSources->SetPieces("2");
    lstSources->SetHint(std::string("Select a type of data, a view or a lab group.") + NL +
                        "Its items are listed to the right.");
    // The two source buttons get a panel of their own so that they exclude each other without
    // touching the choice among the buttons on pnlApply.
    auto* pnlSource = Place<ui::TPanel>(this, this, "pnlSource", 8, 360, 220, 24);
    pnlSource->SetCaption("");
    pnlSource->SetBevelOuter(ui::bvNone);
    radSourceAll = Place<ui::TRadioButton>(this, pnlSource, "radSourceAll", 0, 2, 100, 20);
    radSourceAll->SetCaption("All Items");
    radSourcePat = Place<ui::TRadioButton>(this, pnlSource, "radSourcePat", 110, 2, 110, 20);
    radSourcePat->SetCaption("Patient Items");

    lblItems = AddLabel(this, this, "lblItems", 236, 8, 220, "Items:");
    cboAllItems = Place<TQBComboBox>(this, this, "cboAllItems", 236, 26, 220, 358);
    cboAllItems->SetStyle(qbcsSimple);
    cboAllItems->SetPieces("3");
    cboAllItems->SetLongList(true);  // the rows put in by hand stand above the pages
    // Takes exactly the same place as cboAllItems. The radio buttons decide which of the two is
    // visible, so the two must be switched together.
    lstItemsSelection = Place<TQBListBox>(this, this, "lstItemsSelection", 236, 26, 220, 358);
    lstItemsSelection->SetPieces("3");
    lstItemsSelection->SetVisible(false);

    btnAdd = AddButton(this, "btnAdd", 464, 80, 40, ">", "Click to add the selected item.");
    btnAddAll = AddButton(this, "btnAddAll", 464, 110, 40, ">>", "Click to add all the items.");
    btnRemoveOne = AddButton(this, "btnRemoveOne", 464, 150, 40, "<", "Click to remove the selected item.");
    btnRemoveAll = AddButton(this, "btnRemoveAll", 464, 180, 40, "<<", "Click to remove all the items.");

    lblDisplayed = AddLabel(this, this, "lblDisplayed", 512, 8, 240, "Items for Graphing:");
    lstItemsDisplayed = Place<TQBListBox>(this, this, "lstItemsDisplayed", 512, 26, 240, 240);
    lstItemsDisplayed->SetPieces("3");
    btnClear = AddButton(this, "btnClear", 512, 272, 118, "Clear Selections", "Click to clear all the lists.");
    btnSave = AddButton(this, "btnSave", 512, 302, 118, "Save Personal...",
                        std::string("Click to save your view.") + NL +
                            "You will give this view a name that can be selected from the graph.");
    btnSavePublic = AddButton(this, "btnSavePublic", 634, 302, 118, "Save Public...",
                              std::string("Click to save a public view.") + NL +
                                  "Public views may be used by others.");
    btnRename = AddButton(this, "btnRename", 512, 332, 118, "Rename...", "Click to give the selected view a new name.");
    btnDelete = AddButton(this, "btnDelete", 634, 332, 118, "Delete...", "Click to delete the selected view.");
    btnDefinitions = AddButton(this, "btnDefinitions", 512, 362, 240, "View Definitions...",
                               "Click to see the definitions of the views and lab groups.");

    pnlApply = Place<ui::TPanel>(this, this, "pnlApply", 8, 392, 460, 46);
    pnlApply->SetCaption("");
    lblApply = AddLabel(this, pnlApply, "lblApply", 6, 4, 300, "Display Items for Graphing to:");
    radTop = Place<ui::TRadioButton>(this, pnlApply, "radTop", 6, 22, 80, 20);
    radTop->SetCaption("Top");
    radBottom = Place<ui::TRadioButton>(this, pnlApply, "radBottom", 96, 22, 80, 20);
    radBottom->SetCaption("Bottom");
    radBoth = Place<ui::TRadioButton>(this, pnlApply, "radBoth", 186, 22, 80, 20);
    radBoth->SetCaption("Both");
    radNeither = Place<ui::TRadioButton>(this, pnlApply, "radNeither", 276, 22, 100, 20);
    radNeither->SetCaption("No Change");
    // A default is needed because DialogGraphProfiles reads these buttons even while the panel is
    // hidden; untouched, they yield "top".
    radTop->SetChecked(true);
    pnlApply->SetVisible(false);

    lblPerson = AddLabel(this, this, "lblPerson", 760, 8, 232, "Select Person:");
    cboExternal = Place<TQBComboBox>(this, this, "cboExternal", 760, 26, 232, 21);
    cboExternal->SetLongList(true);
    cboExternal->SetPieces("2");
    cboExternal->SetHint("Select another person to see that person's views and lab groups.");
    lblOthers = AddLabel(this, this, "lblOthers", 760, 56, 232, "Other Views:");
    lstOther = Place<TQBListBox>(this, this, "lstOther", 760, 74, 232, 310);
    lstOther->SetPieces("2");

    btnHelp = AddButton(this, "btnHelp", 800, 440, 30, "?", "Click to turn on the hints.");
    btnClose = AddButton(this, "btnClose", 840, 440, 152, "Close", "Click to close this dialog.");
    // Escape therefore does what Close does: the displayed items are kept and handed back, not
    // discarded.
    btnClose->SetCancel(true);

    // a change of row by mouse or keys
    lstSources->OnChange = [this](rtl::TObject*) { SourceClick(); };
    // The lists are filled again before row 0 is taken. For a type that row is its "<any>" entry,
    // and for a view it is the heading that stands for the whole content.
    lstSources->OnDblClick = [this](rtl::TObject*) {
        SourceClick();
        AddSelected(true);
    };
    cboExternal->OnNeedData = [this](rtl::TObject*, const std::string& StartFrom, int Direction, int) {
        cboExternal->ForDataUse(SubSetOfPersons(StartFrom, Direction));
    };
    cboExternal->OnChange = [this](rtl::TObject*) { PersonChange(); };
    lstOther->OnChange = [this](rtl::TObject*) { OtherClick(); };
    radSourceAll->OnClick = [this](rtl::TObject*) { SourceClick(); };
    radSourcePat->OnClick = [this](rtl::TObject*) { SourceClick(); };
    cboAllItems->OnChange = [this](rtl::TObject*) { UpdateButtons(); };
    cboAllItems->OnNeedData = [this](rtl::TObject*, const std::string& StartFrom, int Direction, int) {
        // Row 0 records the type being paged in piece 2, as in "0^120.5^ Vitals <any>". With an
        // empty list there is no type to ask for, and the request is left unanswered.
        const std::string type = Piece(cboAllItems->Items()->Count() ? cboAllItems->Items()->Strings(0) : "", '^', 2);
        if (type.empty()) return;
        rtl::TStringList rows;
        ItemRows(*rpcLookupItems(type, StartFrom, Direction), rows);
        cboAllItems->ForDataUse(rows);
    };
    lstItemsSelection->OnChange = [this](rtl::TObject*) { UpdateButtons(); };
    lstItemsSelection->OnDblClick = [this](rtl::TObject*) { AddSelected(false); };
    lstItemsDisplayed->OnChange = [this](rtl::TObject*) { UpdateButtons(); };
    lstItemsDisplayed->OnDblClick = [this](rtl::TObject*) { RemoveOne(); };
    btnAdd->OnClick = [this](rtl::TObject*) { AddSelected(false); };
    btnAddAll->OnClick = [this](rtl::TObject*) { AddSelected(true); };
    btnRemoveOne->OnClick = [this](rtl::TObject*) { RemoveOne(); };
    btnRemoveAll->OnClick = [this](rtl::TObject*) { RemoveAll(); };
    btnClear->OnClick = [this](rtl::TObject*) { btnClearClick(); };
    btnSave->OnClick = [this](rtl::TObject*) { SaveView(false); };
    btnSavePublic->OnClick = [this](rtl::TObject*) { SaveView(true); };
    btnRename->OnClick = [this](rtl::TObject*) { RenameView(); };
    btnDelete->OnClick = [this](rtl::TObject*) { DeleteView(); };
    btnDefinitions->OnClick = [this](rtl::TObject*) { ShowDefinitions(); };
    btnHelp->OnClick = [this](rtl::TObject*) { HelpClick(); };
    btnClose->OnClick = [this](rtl::TObject*) {
        // Displayed items count as a result even if nothing was saved. With none displayed the
        // flag is left alone, so an earlier save, rename or delete is still reported.
        if (FDisplayed.Count() > 0) FActionOK = true;
        SetModalResult(ui::mrOk);
    };

    // The pause belongs to the whole application, so the old value is kept for the destructor to
    // put back. Without an application object nothing is changed.
    FOldHintPause = ui::Application ? ui::Application->HintHidePause() : 0;
    if (ui::Application) ui::Application->SetHintHidePause(9000);
}

TfrmGraphProfiles::~TfrmGraphProfiles() {
    if (ui::Application) ui::Application->SetHintHidePause(FOldHintPause);
}

// Prepares the form once before it is shown. Apply says whether the caller can display the items
// at once; it shows the top and bottom choices and changes the title.
void TfrmGraphProfiles::Setup(bool Apply, const std::string& PatientDFN) {
    FPatientDFN = PatientDFN;
    pnlApply->SetVisible(Apply);
    SetCaption(Apply ? "Select Items and Define Views" : "Define Views");
    // Patient items can be chosen only when a patient is given and items have been loaded for
    // graphing; otherwise the button stays disabled and the full lists are used.
    const bool patientData = GtslItems && GtslItems->Count() > 0;
    radSourcePat->SetEnabled(patientData && !PatientDFN.empty());
    radSourceAll->SetChecked(true);
    FillSources();
    cboExternal->InitLongList("");
    UpdateButtons();
    CheckPublic();
}

// Lists the views and lab groups of the person chosen on the right. FOtherUser remembers whose
// rows these are, since OtherClick and ShowDefinitions need the owner to read their content.
void TfrmGraphProfiles::PersonChange() {
    lstOther->Clear();
    FOtherUser = cboExternal->ItemIEN();
    // With nobody chosen, FOtherUser stays at zero or below, and ShowDefinitions leaves out its
    // second part.
    if (FOtherUser <= 0) {
        lblOthers->SetCaption("Other Views:");
        return;
    }
    lblOthers->SetCaption(cboExternal->DisplayText(cboExternal->ItemIndex()) + " Views:");
    lstOther->Items()->Add(Heading("Personal Views"));
    // In an answered line that opens a view, piece 1 is "-1", piece 2 is "V" and piece 4 is the
    // name. Lines for the items inside the views fail this test.
    std::vector<std::string> rows;
    // for another person the host answers view lines: the personal views' own lines hold the names
    TGraphLines lines = rpcGetGraphProfiles("1", "0", 0, FOtherUser);
    for (int i = 0; i < lines->Count(); ++i)
        if (Piece(lines->Strings(i), '^', 1) == "-1" && rtl::UpperCase(Piece(lines->Strings(i), '^', 2)) == "V")
            rows.push_back("-1^" + Piece(lines->Strings(i), '^', 4));
    SortByName(rows, 2);
    for (const std::string& row : rows) lstOther->Items()->Add(row);
    lstOther->Items()->Add(Heading("Lab Groups"));
    // The host puts the group number before the name, while the list shows piece 2. So "12^Renal"
    // is turned into "-3^Renal^12", and AssignProfile takes the number from piece 3.
    rows.clear();
    TGraphLines groups = rpcTestGroups(FOtherUser);
    for (int i = 0; i < groups->Count(); ++i)
        rows.push_back("-3^" + Piece(groups->Strings(i), '^', 2) + "^" + Piece(groups->Strings(i), '^', 1));
    SortByName(rows, 2);
    for (const std::string& row : rows) lstOther->Items()->Add(row);
}

// Shows the content of another person's view or lab group in the item lists. Headings are not
// views, so choosing one adds no rows.
void TfrmGraphProfiles::OtherClick() {
    const int index = lstOther->ItemIndex();
    if (index < 0) return;
    const std::string row = lstOther->Items()->Strings(index);
    lstSources->SetItemIndex(-1);  // empties the item list
    if (IsView(row)) {
        lstItemsSelection->SetVisible(radSourcePat->Checked());
        cboAllItems->SetVisible(!radSourcePat->Checked());
        // The owner passed is the other person, not the signed-on user, because equal names or
        // group numbers may belong to either.
        AssignProfile(cboAllItems->Items(), row, FOtherUser, false);
        // Both lists get the same rows, so ItemsInView finds them whichever list is showing.
        lstItemsSelection->Items()->Assign(cboAllItems->Items());
    }
    // The rename and delete buttons go off here, since CheckPublic looks at lstSources, where
    // nothing is selected now.
    CheckPublic();
    UpdateButtons();
}

// Rebuilds the source list in fixed sections, each under a heading and, apart from the temporary
// views, sorted by name. Row positions change with it, so an index taken before the call must not
// be used afterwards.
void TfrmGraphProfiles::FillSources() {
    lstSources->Clear();
    std::vector<std::string> types;
    for (int i = 0; GtslAllTypes && i < GtslAllTypes->Count(); ++i) types.push_back(GtslAllTypes->Strings(i));
    SortByName(types, 2);
    lstSources->Items()->Add(Heading("Types"));
    for (const std::string& type : types) lstSources->Items()->Add(type);
    lstSources->Items()->Add(Heading("Temporary Views"));
    for (int i = 0; GtslViews && i < GtslViews->Count(); ++i) {
        // A stored temporary view starts with its name, as in "<view1>^63~5~|^Glucose". Putting
        // "-888^" in front moves the name to the shown piece 2 and the packed items to piece 3.
        // The line of current selections already carries its kind.
        const std::string line = GtslViews->Strings(i);
        lstSources->Items()->Add(Piece(line, '^', 1) == "-999" ? line : "-888^" + line);
    }
    // Reads the names of the saved views for one permission, "0" for personal and "1" for public,
    // and puts the row kind in front. Public views are asked for with owner 0. A null answer gives
    // an empty section.
    auto names = [](const std::string& Permission, const std::string& Kind) {
        std::vector<std::string> rows;
        if (rtl::TStrings* all = GetGraphProfiles("1", Permission, 0, Permission == "1" ? 0 : SignedOn()))
            for (int i = 0; i < all->Count(); ++i) rows.push_back(Kind + "^" + all->Strings(i));
        SortByName(rows, 2);
        return rows;
    };
    lstSources->Items()->Add(Heading("Personal Views"));
    for (const std::string& row : names("0", "-1")) lstSources->Items()->Add(row);
    lstSources->Items()->Add(Heading("Public Views"));
    for (const std::string& row : names("1", "-2")) lstSources->Items()->Add(row);
    lstSources->Items()->Add(Heading("Lab Groups"));
    std::vector<std::string> groups;
    TGraphLines tg = rpcTestGroups(SignedOn());
    for (int i = 0; i < tg->Count(); ++i)
        groups.push_back("-3^" + Piece(tg->Strings(i), '^', 2) + "^" + Piece(tg->Strings(i), '^', 1));
    SortByName(groups, 2);
    for (const std::string& row : groups) lstSources->Items()->Add(row);
}

// Returns the list that belongs to the chosen radio button. Adding and button states go through
// this and ItemIndexInView, so both must follow the same rule or a row would be taken from the
// wrong list.
rtl::TStrings* TfrmGraphProfiles::ItemsInView() const {
    return radSourcePat->Checked() ? static_cast<rtl::TStrings*>(lstItemsSelection->Items())
                                   : static_cast<rtl::TStrings*>(cboAllItems->Items());
}

int TfrmGraphProfiles::ItemIndexInView() const {
    return radSourcePat->Checked() ? lstItemsSelection->ItemIndex() : cboAllItems->ItemIndex();
}

// Finds the name through the rows of lstSources, so FillSources must have run. Case is ignored,
// the first match counts, and an unknown type gives an empty name.
std::string TfrmGraphProfiles::TypeName(const std::string& TypeID) const {
    for (int i = 0; i < lstSources->Items()->Count(); ++i)
        if (rtl::UpperCase(Piece(lstSources->Items()->Strings(i), '^', 1)) == rtl::UpperCase(TypeID))
            return Piece(lstSources->Items()->Strings(i), '^', 2);
    return "";
}

// Refills both item lists for the selected source. It also runs when a radio button is clicked,
// because the rows of a view depend on that choice.
void TfrmGraphProfiles::SourceClick() {
    lstItemsSelection->SetVisible(radSourcePat->Checked());
    cboAllItems->SetVisible(!radSourcePat->Checked());
    const int index = lstSources->ItemIndex();
    CheckPublic();
    // The lists are emptied before the index is looked at, so a call with no source selected
    // serves to clear them.
    cboAllItems->Items()->Clear();
    cboAllItems->SetText("");
    lstItemsSelection->Clear();
    if (index >= 0) {
        std::string row = lstSources->Items()->Strings(index);
        if (IsView(row)) {
            AssignProfile(cboAllItems->Items(), row, SignedOn(), false);
            lstItemsSelection->Items()->Assign(cboAllItems->Items());
        } else if (!Piece(row, '^', 1).empty()) {
            std::string type = rtl::UpperCase(Piece(row, '^', 1));
            // The order matters: for 63AP and 63MI, AllItemsAfter copies the subtype rows that
            // AllItemsBefore has just put into cboAllItems.
            AllItemsBefore(row);
            AllItemsAfter(type, row);
        }
    }
    UpdateButtons();
}

// Fills the list of all items for a type: the "<any>" row, the separator, the subtypes if there
// are some, then the pages from the host.
void TfrmGraphProfiles::AllItemsBefore(std::string& typedata) {
    const std::string type = rtl::UpperCase(Piece(typedata, '^', 1));
    cboAllItems->Items()->Clear();
    cboAllItems->Items()->Add("0^" + type + "^ " + Piece(typedata, '^', 2) + " <any>");
    cboAllItems->Items()->Add(Separator);
    // These two types are divided into subtypes whose identifiers begin with the type and a
    // semicolon. Each one found among the sources is offered as a whole-type row of its own.
    if (type == "63AP" || type == "63MI")
        for (int i = 0; i < lstSources->Items()->Count(); ++i) {
            const std::string row = lstSources->Items()->Strings(i);
            if (rtl::UpperCase(Piece(row, '^', 1)).rfind(type + ";", 0) == 0)
                cboAllItems->Items()->Add("0^" + Piece(row, '^', 1) + "^ " + Piece(row, '^', 2) + " <any>");
        }
    if (type.find(';') != std::string::npos) return;  // a lab subtype has no list of its own
    // Paging begins only now, because the OnNeedData handler learns the type from row 0.
    cboAllItems->InitLongList("");
}

// Fills the patient's list for a type, under the same "<any>" row and separator as the full list,
// picking the rows out of the items already read for this patient.
void TfrmGraphProfiles::AllItemsAfter(std::string& filetype, std::string& typedata) {
    const std::string type = rtl::UpperCase(filetype);
    // The patient's items are read once, when the first type is chosen, and kept for the life of
    // the form. Drug classes come from a request of their own and are held in a separate list.
    if (!FPatientRead && !FPatientDFN.empty()) {
        ItemRows(*rpcGetAllItems(FPatientDFN), FPatientItems);
        ItemRows(*rpcGetItems("50.605", FPatientDFN), FDrugClasses);
        FPatientRead = true;
    }
    lstItemsSelection->Clear();
    lstItemsSelection->Items()->Add("0^" + type + "^ " + Piece(typedata, '^', 2) + " <any>");
    lstItemsSelection->Items()->Add(Separator);
    std::vector<std::string> rows;
    bool sorted = true;
    if (type == "63AP" || type == "63MI") {
        sorted = false;
        // Starts behind the "<any>" row and the separator and stops at the first row that is not
        // of kind 0, which is where paged items begin. The subtypes keep the order of the source
        // list, hence no sorting.
        for (int i = 2; i < cboAllItems->Items()->Count() && Piece(cboAllItems->Items()->Strings(i), '^', 1) == "0"; ++i)
            rows.push_back(cboAllItems->Items()->Strings(i));
    } else if ((type.rfind("63AP;", 0) == 0 || type.rfind("63MI;", 0) == 0) && type.size() > 5) {
        // The patient's rows carry the subtype inside the item. For type "63AP;O" the prefix is
        // "63AP^A;O;", nine characters long, which is why the first nine characters of each row
        // are compared.
        const std::string prefix = type.substr(0, 4) + "^" + type.substr(2, 1) + ";" + type.substr(5, 1) + ";";
        for (int i = 0; i < FPatientItems.Count(); ++i)
            if (rtl::UpperCase(FPatientItems.Strings(i).substr(0, 9)) == prefix) rows.push_back(FPatientItems.Strings(i));
    } else if (type == "50.605") {
        for (int i = 0; i < FDrugClasses.Count(); ++i)
            if (Piece(FDrugClasses.Strings(i), '^', 1) == "50.605") rows.push_back(FDrugClasses.Strings(i));
    } else if (type != "405") {
        // Type 405 is kept out of this search, so its list consists of the "<any>" row and the
        // separator.
        for (int i = 0; i < FPatientItems.Count(); ++i)
            if (rtl::UpperCase(Piece(FPatientItems.Strings(i), '^', 1)) == type) rows.push_back(FPatientItems.Strings(i));
    }
    if (sorted) SortByName(rows, 3);
    for (const std::string& row : rows) lstItemsSelection->Items()->Add(row);
    UpdateButtons();
}

// Turns a source row into a list: a heading in row 0, the separator in row 1 and the items from
// row 2 on. Callers rely on this layout. The list is emptied first, so aProfile must not refer to
// a string inside it. UserNum is the owner of personal views and lab groups; allitems asks for the
// full content even while patient items are chosen.
void TfrmGraphProfiles::AssignProfile(rtl::TStrings* aList, const std::string& aProfile, std::int64_t UserNum,
                                      bool allitems) {
    aList->Clear();
    const std::string kind = Piece(aProfile, '^', 1), name = Piece(aProfile, '^', 2);
    std::vector<std::string> rows;
    std::string headingKind = kind;
    if (kind == "-888") {
        // The names follow the packed text in the same order, the first one in piece 4.
        // "-888^<view1>^63~5~|63~7~|^Glucose^Sodium" gives "63^5^Glucose" and "63^7^Sodium".
        const std::vector<std::string> parts = PackedComponents(Piece(aProfile, '^', 3));
        for (size_t n = 0; n < parts.size(); ++n)
            rows.push_back(Piece(parts[n], '~', 1) + "^" + Piece(parts[n], '~', 2) + "^" +
                           Piece(aProfile, '^', static_cast<int>(n) + 4));
    } else if (kind == "-999") {
        // The current selections carry no names, so these are looked up in GtslItems; a selection
        // not found there is left out. The heading takes kind -1 in place of -999.
        headingKind = "-1";
        for (const std::string& part : PackedComponents(Piece(aProfile, '^', 3))) {
            const std::string type = rtl::UpperCase(Piece(part, '~', 1)), item = rtl::UpperCase(Piece(part, '~', 2));
            for (int i = 0; GtslItems && i < GtslItems->Count(); ++i) {
                const std::string line = GtslItems->Strings(i);
                std::string lineItem = rtl::UpperCase(Piece(line, '^', 2));
                // For lab items the part after the point is ignored, so a line with item "5.1"
                // matches the selection "5".
                if (type == "63") lineItem = Piece(lineItem, '.', 1);
                if (rtl::UpperCase(Piece(line, '^', 1)) != type || lineItem != item) continue;
                // Keeps the name up to the first bracket of either sort: "Glucose (serum)" becomes
                // "Glucose".
                const std::string shown = rtl::Trim(Piece(Piece(Piece(line, '^', 4), '(', 1), '[', 1));
                rows.push_back(type + "^" + item + "^" + shown);
                // Several lines can match once the point is ignored; stopping here adds the
                // selection a single time.
                break;
            }
        }
    } else if (kind == "-3" || allitems || !radSourcePat->Checked()) {
        // The full form is read, in which the rows already hold names. Lab groups take this way
        // whatever the radio buttons say, as they are fetched by number and not by view name.
        rtl::TStrings* full = nullptr;
        if (kind == "-1") full = GetGraphProfiles(rtl::UpperCase(name), "0", 1, UserNum);
        else if (kind == "-2") full = GetGraphProfiles(rtl::UpperCase(name), "1", 1, 0);
        else if (kind == "-3") full = GetATestGroup(rtl::StrToIntDef(Piece(aProfile, '^', 3), -1), UserNum);
        for (int i = 0; full && i < full->Count(); ++i) {
            std::string row = full->Strings(i);
            // Rows of a lab group have no type, so "5^Glucose" becomes "63^5^Glucose" to match the
            // other item rows.
            if (kind == "-3") row = "63^" + row;
            // The underscore marks a row that stands for a whole type. WithoutUnderscores turns it
            // into a blank when the row is added or reported.
            if (Piece(row, '^', 1) == "0") row = "0^" + Piece(row, '^', 2) + "^_" + Piece(row, '^', 3);
            rows.push_back(row);
        }
    } else {
        // Patient items are chosen here, so the packed form is read and a single item is kept only
        // if it is among the patient's own.
        headingKind = "-1";
        rtl::TStrings* packed = GetGraphProfiles(rtl::UpperCase(name), kind == "-2" ? "1" : "0", 0,
                                                 kind == "-2" ? 0 : UserNum);
        // The stored text may be spread over several lines, and a component may run across a line
        // end. It is joined before it is split.
        std::string text;
        for (int i = 0; packed && i < packed->Count(); ++i) text += packed->Strings(i);
        for (const std::string& part : PackedComponents(text)) {
            const std::string type = rtl::UpperCase(Piece(part, '~', 1)), item = rtl::UpperCase(Piece(part, '~', 2));
            // A whole type is kept without looking at the patient's items, and its name comes from
            // the source list.
            if (type == "0") {
                rows.push_back("0^" + item + "^_" + TypeName(item) + " <any>");
                continue;
            }
            // The patient's items are searched before the drug classes, and the first match ends
            // the search, so a component yields at most one row.
            for (const rtl::TStringList* list : {&FPatientItems, &FDrugClasses}) {
                bool found = false;
                for (int i = 0; i < list->Count() && !found; ++i)
                    if (rtl::UpperCase(Piece(list->Strings(i), '^', 1)) == type &&
                        rtl::UpperCase(Piece(list->Strings(i), '^', 2)) == item) {
                        rows.push_back(type + "^" + item + "^" + Piece(list->Strings(i), '^', 3));
                        found = true;
                    }
                if (found) break;
            }
        }
    }
    // Piece 2 holds the negative kind, as in "0^-1^ Renal". AddSelected recognises the heading by
    // it and adds the whole content instead of the row itself.
    aList->Add("0^" + headingKind + "^ " + name);
    aList->Add(Separator);
    for (const std::string& row : rows) aList->Add(row);
}

// Moves the selected row, or row 0 if FirstRow is set, into the displayed items. Row 0 stands for
// everything in the list, which is how the button for all items and a double click on a source
// work.
void TfrmGraphProfiles::AddSelected(bool FirstRow) {
    rtl::TStrings* list = ItemsInView();
    const int index = FirstRow ? (list->Count() > 0 ? 0 : -1) : ItemIndexInView();
    if (index < 0 || index >= list->Count()) return;
    std::string row = list->Strings(index);
    if (Piece(row, '^', 1).empty()) return;  // the separator
    // In the full list a subtype's row has the subtype in its type, whereas patient rows have it
    // in the item. The row is rewritten to the patient form: under the heading " Kind: Organ
    // <any>", "63AP;O^12^Liver" becomes "63AP^A;O;12^Organ: Liver".
    if (!radSourcePat->Checked()) {
        const std::string type = rtl::UpperCase(Piece(row, '^', 1));
        if (type.rfind("63AP;", 0) == 0 || type.rfind("63MI;", 0) == 0) {
            std::string label = Piece(list->Strings(0), '^', 3);
            const size_t colon = label.find(':');
            // The text starts two characters after the colon to pass the blank. The limit keeps
            // substr from throwing when the colon is the last character; without a colon the label
            // is empty.
            label = colon == std::string::npos ? "" : label.substr(std::min(label.size(), colon + 2));
            label = Piece(label, ' ', 1);
            row = type.substr(0, 4) + "^" + type.substr(2, 1) + ";" + type.substr(5, 1) + ";" + Piece(row, '^', 2) +
                  "^" + label + ": " + Piece(row, '^', 3);
        }
    }
    // A negative piece 2 marks the heading of a view or lab group. Its items start at row 2,
    // behind the heading and the separator, and are added one by one. An "<any>" row has a type
    // there and goes in as a single row.
    if (IsNegativeNumber(Piece(row, '^', 2))) {
        for (int i = 2; i < list->Count(); ++i) AddToList(WithoutUnderscores(list->Strings(i)), &FDisplayed);
    } else {
        AddToList(WithoutUnderscores(row), &FDisplayed);
    }
    // After row 0 nothing is left to choose, so both lists are emptied, and CheckToClear then
    // drops the selected source. After a single item the rows stay and just the selection goes,
    // ready for the next one.
    if (index == 0) {
        cboAllItems->Items()->Clear();
        cboAllItems->SetText("");
        lstItemsSelection->Clear();
    } else {
        lstItemsSelection->SetItemIndex(-1);
        cboAllItems->SetItemIndex(-1);
    }
    ShowDisplayed();
    UpdateButtons();
    CheckToClear();
}

// Rebuilds the list box from FDisplayed row by row, so an index in the box is also the index in
// FDisplayed. RemoveOne depends on that, so a change to FDisplayed has to be followed by this
// call.
void TfrmGraphProfiles::ShowDisplayed() {
    lstItemsDisplayed->Clear();
    for (int i = 0; i < FDisplayed.Count(); ++i) lstItemsDisplayed->Items()->Add(FDisplayed.Strings(i));
}

void TfrmGraphProfiles::RemoveOne() {
    const int index = lstItemsDisplayed->ItemIndex();
    if (index < 0) return;
    // The row goes from the working list, not from the box; ShowDisplayed then carries the change
    // over.
    RemoveDisplayedItem(&FDisplayed, index);
    ShowDisplayed();
    UpdateButtons();
    CheckToClear();
}

// Empties the displayed items but leaves the chosen source and its rows, so the user can go on
// adding from it.
void TfrmGraphProfiles::RemoveAll() {
    FDisplayed.Clear();
    ShowDisplayed();
    UpdateButtons();
    CheckToClear();
}

// Goes further than RemoveAll, dropping the source, the other person's view and the item rows as
// well. The chosen person and the list of that person's views remain.
void TfrmGraphProfiles::btnClearClick() {
    FDisplayed.Clear();
    ShowDisplayed();
    lstItemsSelection->Clear();
    cboAllItems->Items()->Clear();
    cboAllItems->SetText("");
    lstSources->SetItemIndex(-1);
    lstOther->SetItemIndex(-1);
    UpdateButtons();
    CheckPublic();
}

// A selected source with an empty item list would look as if its items were showing, so the
// selection is dropped on both sides. If rows are left, nothing happens.
void TfrmGraphProfiles::CheckToClear() {
    if (ItemsInView()->Count() > 0) return;
    lstSources->SetItemIndex(-1);
    lstOther->SetItemIndex(-1);
    btnAdd->SetEnabled(false);
    btnAddAll->SetEnabled(false);
    CheckPublic();
}

// Derives the button states afresh from the lists, so it must run after a change to the rows or
// the selection, not before.
void TfrmGraphProfiles::UpdateButtons() {
    const bool displayed = FDisplayed.Count() > 0;
    btnSave->SetEnabled(displayed);
    btnRemoveAll->SetEnabled(displayed);
    // A public view can be saved only by a user with the editor's right; SaveView tests it again.
    btnSavePublic->SetEnabled(displayed && GraphPublicEditor());
    btnRemoveOne->SetEnabled(displayed && lstItemsDisplayed->ItemIndex() >= 0);
    btnAdd->SetEnabled(ItemIndexInView() >= 0);
    btnAddAll->SetEnabled(ItemsInView()->Count() > 0);
    btnClear->SetEnabled(displayed || ItemsInView()->Count() > 0);
    // The longer caption appears only if closing will really display something: there are items
    // and the caller offered the apply choices.
    btnClose->SetCaption(displayed && pnlApply->Visible() ? "Close and Display" : "Close");
}

// Rename and delete are allowed for the user's own views, and for public views with the editor's
// right. Lab groups, types and temporary views leave both buttons off.
void TfrmGraphProfiles::CheckPublic() {
    const int index = lstSources->ItemIndex();
    const std::string kind = index < 0 ? "" : Piece(lstSources->Items()->Strings(index), '^', 1);
    const bool enable = kind == "-1" || (kind == "-2" && GraphPublicEditor());
    btnDelete->SetEnabled(enable);
    btnRename->SetEnabled(enable);
}

// Asks for a view name, with Name as the preset and the answer. Cancel and a blank name return
// false without a message, a refused name with one. Name may be changed even when false is
// returned, so callers should use it only after true.
bool TfrmGraphProfiles::AskName(const std::string& Caption, const std::string& Prompt, std::string& Name) {
    auto form = rtl::CreateUnique<TfrmGraphViewName>(nullptr);
    form->SetCaption(Caption);
    form->lblPrompt->SetCaption(Prompt);
    form->txtName->SetText(Name);
    form->SetPosition(ui::poMainFormCenter);
    if (form->ShowModal() != ui::mrOk) return false;
    Name = rtl::Trim(form->txtName->Text());
    if (Name.empty()) return false;
    if (!ViewNameAccepted(Name)) {
        InfoBox("Not accepted - names of views must be 3-30 characters.", Caption, ui::MB_OK | ui::MB_ICONWARNING);
        return false;
    }
    return true;
}

// Compares without regard to case, because views are also fetched and deleted by their names in
// capitals. A null list counts as no such view.
bool TfrmGraphProfiles::ViewExists(bool Public, const std::string& Name) const {
    rtl::TStrings* names = GetGraphProfiles("1", Public ? "1" : "0", 0, Public ? 0 : SignedOn());
    for (int i = 0; names && i < names->Count(); ++i)
        if (rtl::UpperCase(names->Strings(i)) == rtl::UpperCase(Name)) return true;
    return false;
}

// Packs the displayed items and sends them to the host as lines. No question is asked here, so
// SaveView has to settle overwriting beforehand.
void TfrmGraphProfiles::StoreView(const std::string& Name, bool Public) {
    rtl::TStringList lines;
    for (const std::string& line : StoredViewLines(PackedOf(FDisplayed))) lines.Add(line);
    rpcSetGraphProfile(Name, Public ? "1" : "0", lines);
}

// Brings the form up to date after views have changed. Clearing comes first and also empties the
// displayed items; the selection comes after FillSources, since it refers to the rebuilt rows.
void TfrmGraphProfiles::Refresh(const std::string& Kind, const std::string& Name) {
    btnClearClick();
    if (frmGraphData) frmGraphData->GraphDataOnUser();
    FillSources();
    SelectSourceNamed(Kind, Name);
    UpdateButtons();
}

// Kind and name must both match, as a personal and a public view may share a name. If nothing
// matches, the selection stays as it was.
void TfrmGraphProfiles::SelectSourceNamed(const std::string& Kind, const std::string& Name) {
    for (int i = 0; i < lstSources->Items()->Count(); ++i) {
        const std::string row = lstSources->Items()->Strings(i);
        if (Piece(row, '^', 1) == Kind && rtl::UpperCase(Piece(row, '^', 2)) == rtl::UpperCase(Name)) {
            lstSources->SetItemIndex(i);
            break;
        }
    }
    CheckPublic();
}

void TfrmGraphProfiles::SaveView(bool Public) {
    // Repeats the conditions of the buttons, so a call from elsewhere cannot store an empty view
    // or a public one without the right.
    if (FDisplayed.Count() == 0 || (Public && !GraphPublicEditor())) return;
    const std::string kindText = Public ? "Public View" : "Personal View";
    const int index = lstSources->ItemIndex();
    // The name of the selected view or lab group is offered, so an edited view can be stored under
    // its old name with one click.
    std::string name = index >= 0 && IsView(lstSources->Items()->Strings(index))
                           ? Piece(lstSources->Items()->Strings(index), '^', 2)
                           : "";
    const std::string caption = Public ? "Save this Public View" : "Save your Personal View";
    const std::string prompt = "Save your " + kindText + " by entering a name for it." + NL +
                               "If you are editing a View, enter the View's name to overwrite it.";
    if (!AskName(caption, prompt, name)) return;
    if (ViewExists(Public, name) &&
        InfoBox((Public ? "The Public View, " : "Your Personal View, ") + name + ", will be overwritten." + NL +
                    "Is this OK?",
                "Confirmation", ui::MB_YESNO | ui::MB_ICONQUESTION) != ui::IDYES)
        return;
    StoreView(name, Public);
    // DialogGraphProfiles hands this name to its caller, who can then select the view just saved.
    FSavedName = name;
    FActionOK = true;
    Refresh(Public ? "-2" : "-1", name);
}

// A rename is a copy under the new name followed by the removal of the old one. The stored items
// are used, so rows displayed at the moment do not enter the view.
void TfrmGraphProfiles::RenameView() {
    const int index = lstSources->ItemIndex();
    const std::string row = index >= 0 ? lstSources->Items()->Strings(index) : "";
    const std::string kind = Piece(row, '^', 1), oldName = Piece(row, '^', 2);
    const bool isPublic = kind == "-2";
    if (!(kind == "-1" || (isPublic && GraphPublicEditor()))) {
        InfoBox("You must select a valid View to rename.", "Information", ui::MB_OK | ui::MB_ICONINFORMATION);
        return;
    }
    const std::string prompt = (isPublic ? std::string("This is Public and may be used by others.") + NL : std::string()) +
                               "Enter a new name for " + oldName + ".";
    std::string newName = oldName;
    if (!AskName(isPublic ? "Rename this Public View" : "Rename your Personal View", prompt, newName)) return;
    const std::string owner = isPublic ? "The Public View, " : "Your Personal View, ";
    // If just the case differs, the names mean the same view, and warning that it will be
    // overwritten would mislead.
    const bool sameView = rtl::UpperCase(newName) == rtl::UpperCase(oldName);
    std::string question;
    if (!sameView && ViewExists(isPublic, newName))
        question = owner + newName + ", will be overwritten." + NL + "Is this OK?";
    else
        question = owner + oldName + ", will be changed to " + newName + "." + NL + "Is this OK?";
    if (InfoBox(question, "Confirmation", ui::MB_YESNO | ui::MB_ICONQUESTION) != ui::IDYES) return;
    // the items are stored under the new name first: a refused save leaves the old view in place
    rtl::TStrings* packed = GetGraphProfiles(rtl::UpperCase(oldName), isPublic ? "1" : "0", 0,
                                             isPublic ? 0 : SignedOn());
    // The stored lines are joined and divided anew, as the text is one packed string whatever its
    // line breaks.
    std::string text;
    for (int i = 0; packed && i < packed->Count(); ++i) text += packed->Strings(i);
    rtl::TStringList lines;
    for (const std::string& line : StoredViewLines(text)) lines.Add(line);
    rpcSetGraphProfile(newName, isPublic ? "1" : "0", lines);
    // The old name is removed only if it differs by more than case. Otherwise the delete, which
    // goes by the name in capitals, would hit the view just stored.
    if (!sameView) {
        // The names are requested from the host again to see whether the new view has arrived.
        // Only then may the old one go.
        TGraphLines names = rpcGetGraphProfiles("1", isPublic ? "1" : "0", 0, isPublic ? 0 : SignedOn());
        bool stored = false;
        for (int i = 0; i < names->Count() && !stored; ++i)
            stored = rtl::UpperCase(names->Strings(i)) == rtl::UpperCase(newName);
        if (!stored) {
            InfoBox("The view could not be saved as " + newName + "; " + oldName + " is kept.", "Rename",
                    ui::MB_OK | ui::MB_ICONWARNING);
            // Leaves without a refresh and without setting FActionOK, so the dialog stays as it
            // was and the user can try another name.
            return;
        }
        rpcDeleteGraphProfile(rtl::UpperCase(oldName), isPublic ? "1" : "0");
    }
    FSavedName = newName;
    FActionOK = true;
    Refresh(kind, newName);
}

// Deletes the selected view after a question, which for public views also warns that others may
// use it.
void TfrmGraphProfiles::DeleteView() {
    const int index = lstSources->ItemIndex();
    const std::string row = index >= 0 ? lstSources->Items()->Strings(index) : "";
    const std::string kind = Piece(row, '^', 1), name = Piece(row, '^', 2);
    const bool isPublic = kind == "-2";
    if (!(kind == "-1" || (isPublic && GraphPublicEditor()))) {
        InfoBox("You must select a valid View for deletion.", "Information", ui::MB_OK | ui::MB_ICONINFORMATION);
        return;
    }
    const std::string question =
        (isPublic ? std::string("This is Public and may be used by others.") + NL : std::string()) + "Delete " + name + "?";
    if (InfoBox(question, "Confirmation", ui::MB_YESNO | ui::MB_ICONQUESTION) != ui::IDYES) return;
    rpcDeleteGraphProfile(rtl::UpperCase(name), isPublic ? "1" : "0");
    InfoBox((isPublic ? "The public view, " : "Your personal view, ") + name + " has been deleted.", "Information",
            ui::MB_OK | ui::MB_ICONINFORMATION);
    FActionOK = true;
    // Empty arguments match no row, since the rows without a kind are headings and have text in
    // piece 2. No source is selected afterwards.
    Refresh("", "");
}

// Writes a report of saved views and lab groups with the items of each, first the user's and
// public ones, then those of the other person if one is chosen. Temporary views and current
// selections are not among the kinds reported.
void TfrmGraphProfiles::ShowDefinitions() {
    rtl::TStringList report;
    report.Add("Definitions of Views and Lab Groups");
    report.Add("");
    report.Add("Your Personal Views, Public Views, and Lab Groups");
    rtl::TStringList items;
    const struct {
        const char* kind;
        const char* caption;
    } sections[] = {{"-1", "Personal Views"}, {"-2", "Public Views"}, {"-3", "Lab Groups"}};
    for (const auto& section : sections) {
        report.Add("");
        report.Add(std::string(section.caption) + " " + std::string(40, '_'));
        for (int i = 0; i < lstSources->Items()->Count(); ++i) {
            const std::string row = lstSources->Items()->Strings(i);
            if (Piece(row, '^', 1) != section.kind) continue;
            report.Add(Piece(row, '^', 2));
            // The last argument asks for the full content, so the report does not depend on
            // whether patient items are chosen.
            AssignProfile(&items, row, SignedOn(), true);
            // Rows 0 and 1 are the heading and the separator, so the names begin at row 2.
            for (int j = 2; j < items.Count(); ++j)
                report.Add("   " + rtl::Trim(WithoutUnderscores(Piece(items.Strings(j), '^', 3))));
        }
    }
    if (FOtherUser > 0) {
        report.Add("");
        report.Add("Views and Lab Groups for " + cboExternal->DisplayText(cboExternal->ItemIndex()));
        const struct {
            const char* kind;
            const char* caption;
        } others[] = {{"-1", "Views"}, {"-3", "Lab Groups"}};
        for (const auto& section : others) {
            report.Add("");
            report.Add(std::string(section.caption) + " " + std::string(40, '_'));
            for (int i = 0; i < lstOther->Items()->Count(); ++i) {
                const std::string row = lstOther->Items()->Strings(i);
                if (Piece(row, '^', 1) != section.kind) continue;
                report.Add(Piece(row, '^', 2));
                // Same procedure as above, but read with the other person as owner.
                AssignProfile(&items, row, FOtherUser, true);
                for (int j = 2; j < items.Count(); ++j)
                    report.Add("   " + rtl::Trim(WithoutUnderscores(Piece(items.Strings(j), '^', 3))));
            }
        }
    }
    ReportBox(&report, "Views and Lab Groups", true);
}

void TfrmGraphProfiles::HelpClick() {
    // The controls got their hint texts in the constructor; this switches them on for the whole
    // form.
    SetShowHint(true);
    InfoBox(std::string("Help is now available.") + NL + "By pausing over a list or control, hints will appear.",
            Caption(), ui::MB_OK);
}

// Runs the dialog and returns its outcome through the references. actionOK can be true with
// nothing displayed, as after a delete, and then section, profile string and counter keep the
// values the caller gave.
void DialogGraphProfiles(bool& actionOK, bool, TGraphSetting& aGraphSetting, const rtl::TStrings* aSelections,
                         bool apply, int& aCounter, const std::string& PatientDFN, std::string& aSection,
                         std::string& aProfilestring, std::string& aProfname) {
    actionOK = false;
    if (GtslViews && aSelections) {  // the Options dialog has no selections and leaves the line alone
        // An earlier line of selections is removed first so that at most one exists. The loop runs
        // backwards because a deletion moves the later lines up.
        for (int i = GtslViews->Count() - 1; i >= 0; --i)
            if (Piece(GtslViews->Strings(i), '^', 1) == "-999") GtslViews->Delete(i);
        if (aSelections->Count() > 0) {
            std::string line = "-999^<current selections>^";
            // The selections are joined without a divider, so they must arrive packed: "63~5~|"
            // and "120.5~1~|" give "-999^<current selections>^63~5~|120.5~1~|".
            for (int i = 0; i < aSelections->Count(); ++i) line += aSelections->Strings(i);
            GtslViews->Insert(0, line);
        }
    }
    auto form = rtl::CreateUnique<TfrmGraphProfiles>(nullptr);
    form->Setup(apply, PatientDFN);
    form->SetPosition(ui::poMainFormCenter);
    form->ShowModal();
    actionOK = form->FActionOK;
    // The caller's name is replaced only after a save or rename.
    if (!form->FSavedName.empty()) aProfname = form->FSavedName;
    // A save, rename or delete refreshes the form and empties the displayed items. Unless others
    // were added later, there is nothing to hand over.
    if (!actionOK || form->FDisplayed.Count() == 0) return;
    aSection = form->radTop->Checked()      ? "top"
               : form->radBottom->Checked() ? "bottom"
               : form->radBoth->Checked()   ? "both"
                                            : "neither";
    if (aGraphSetting.ItemsForDisplay) aGraphSetting.ItemsForDisplay->Assign(&form->FDisplayed);
    // With this counter value the caller wants views defined but no temporary view made.
    if (!GtslViews || aCounter == GraphViewsDefinitionsOnly) return;
    // Numbers follow the count of lines that begin with "<view": with two of them present the new
    // one is "<view3>".
    int number = 1;
    for (int i = 0; i < GtslViews->Count(); ++i)
        if (GtslViews->Strings(i).rfind("<view", 0) == 0) ++number;
    // The layout is name, packed items, then the item names in the same order, for example
    // "<view1>^63~5~|^Glucose". FillSources and AssignProfile read it back by position, so the
    // order must not change.
    std::string line = "<view" + std::to_string(number) + ">^" + PackedOf(form->FDisplayed);
    for (int i = 0; i < form->FDisplayed.Count(); ++i) line += "^" + rtl::Trim(Piece(form->FDisplayed.Strings(i), '^', 3));
    GtslViews->Add(line);
    aProfilestring = line;
    aCounter = number;
}

// Opens the dialog from the options, where there is no graph to display to. The results go into
// local variables and are dropped; saved views have reached the host by then.
void DialogOptionsGraphProfiles(int& actiontype) {
    actiontype = 0;
    // Without the list of views or a public setting there is nothing to work with, so the user
    // gets a message and no dialog.
    if (!GtslViews || GetPublicSetting().empty()) {
        InfoBox("ZELT is not configured for graphing.", "Define Views", ui::MB_OK);
        return;
    }
    auto setting = GraphSettingsInit(GetCurrentSetting());
    bool ok = false;
    // This value keeps displayed items from becoming a temporary view, and the null selections
    // below leave an existing line of current selections in place.
    int counter = GraphViewsDefinitionsOnly;
    std::string section, profile, name = "*";
    DialogGraphProfiles(ok, false, *setting, nullptr, false, counter, Patient ? Patient->DFN() : "", section, profile,
                        name);
}

}  // namespace zelt
