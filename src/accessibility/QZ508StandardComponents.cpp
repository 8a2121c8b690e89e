/*
 * Turns the state of standard controls into the words a screen reader speaks, and installs the
 * adapters that do so. RegisterStandardComponents hands one adapter per control class to the
 * accessibility router; the adapters add no fields of their own and build their text afresh from
 * the control passed in. Check boxes and check list boxes share the same wording helpers. List
 * views go another way, through a procedure that names one item by its index. The last functions
 * decide where an accessibility component may be placed and throw when its owner does not fit.
 */
#include "accessibility/QZ508StandardComponents.h"
#include "accessibility/QZ508StaticText.h"

#include "accessibility/QZ508AccessibilityRouter.h"
#include "platform/ui/CheckLst.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Grids.h"
#include "platform/ui/ListView.h"

namespace zelt {

std::string GetCheckBoxComponentName(bool AllowGrayed) {
    return AllowGrayed ? "Three State Check Box" : "Check Box";
}

// The text names what the space bar will do next, so it is the opposite of the present state: a
// checked box gets the clearing text.
std::string GetCheckBoxInstructionMessage(bool Checked) {
    return Checked ? "to clear check mark press space bar" : "to check press space bar";
}

std::string GetCheckBoxStateText(ui::TCheckBoxState State) {
    switch (State) {
        case ui::cbUnchecked: return "not checked";
        case ui::cbChecked: return "checked";
        case ui::cbGrayed: return "Partially Checked";
    }
    // Reached only by a value outside the three enumerators, which then reads as no text.
    return {};
}

// The set matches the three overrides below, plus mtStateChange, which has no method of its own in
// this class.
TCheckBox508Manager::TCheckBox508Manager()
    : TQZ508ManagedComponentClass(TControlClass::Of<ui::TCheckBox>("TCheckBox"),
                                  zelt::ManagedTypes({mtComponentName, mtInstructions, mtState, mtStateChange}),
                                  false) {}

std::string TCheckBox508Manager::GetComponentName(ui::TWinControl* Component) {
    auto* box = dynamic_cast<ui::TCheckBox*>(Component);
    return box ? GetCheckBoxComponentName(box->AllowGrayed()) : std::string();
}

std::string TCheckBox508Manager::GetInstructions(ui::TWinControl* Component) {
    auto* box = dynamic_cast<ui::TCheckBox*>(Component);
    return box ? GetCheckBoxInstructionMessage(box->Checked()) : std::string();
}

std::string TCheckBox508Manager::GetState(ui::TWinControl* Component) {
    auto* box = dynamic_cast<ui::TCheckBox*>(Component);
    return box ? GetCheckBoxStateText(box->State()) : std::string();
}

// --- check list box ---

namespace {

// The item a check list box describes: the current one, else the first, -1 for none.
int CheckListCurrent(const ui::TCheckListBox* List) {
    const int count = List->Items()->Count();
    // An empty list has to leave here, because the fallback below would name item 0, which does
    // not exist.
    if (count == 0) return -1;
    const int index = List->ItemIndex();
    // With 3 items, an index of -1 or 5 gives 0, while 2 stays 2.
    return index >= 0 && index < count ? index : 0;
}

}  // namespace

TCheckListBox508Manager::TCheckListBox508Manager()
    : TQZ508ManagedComponentClass(
          TControlClass::Of<ui::TCheckListBox>("TCheckListBox"),
          zelt::ManagedTypes({mtComponentName, mtState, mtStateChange, mtItemChange, mtItemInstructions}),
          false) {}

std::string TCheckListBox508Manager::GetComponentName(ui::TWinControl* Component) {
    auto* list = dynamic_cast<ui::TCheckListBox*>(Component);
    if (!list) return {};
    return list->AllowGrayed() ? "Three State Check List Box" : "Check List Box";
}

std::string TCheckListBox508Manager::GetItemInstructions(ui::TWinControl* Component) {
    auto* list = dynamic_cast<ui::TCheckListBox*>(Component);
    // A failed cast and an empty list both become -1, so list is dereferenced below only when it
    // is set.
    const int index = list ? CheckListCurrent(list) : -1;
    return index < 0 ? std::string() : GetCheckBoxInstructionMessage(list->Checked(index));
}

std::string TCheckListBox508Manager::GetState(ui::TWinControl* Component) {
    auto* list = dynamic_cast<ui::TCheckListBox*>(Component);
    const int index = list ? CheckListCurrent(list) : -1;
    // The state is that of one item, chosen as in GetItemInstructions, so the two texts describe
    // the same item.
    return index < 0 ? std::string() : GetCheckBoxStateText(list->State(index));
}

// Packs the count into the upper 32 bits and ItemIndex + 2 into the lower. The offset turns an
// index of -1 into 1, so an empty list (0 and 1) stays distinct from the 0 returned for a wrong
// control. With 3 items and index 0 the halves are 3 and 2. Unlike GetState, this does not fall
// back to the first item, so no current item and item 0 give different values.
uint64_t TCheckListBox508Manager::GetItem(ui::TWinControl* Component) {
    auto* list = dynamic_cast<ui::TCheckListBox*>(Component);
    if (!list) return 0;
    const auto count = static_cast<uint32_t>(list->Items()->Count());
    const auto index = static_cast<uint32_t>(list->ItemIndex() + 2);
    return (static_cast<uint64_t>(count) << 32) | index;
}

// --- grid ---

namespace {

// Keeps the text before the first '^', so "Smith^12" gives "Smith". Without a '^', find returns
// npos and substr keeps the whole text; a text that begins with '^' comes out empty and GetValue
// treats it as blank.
std::string FirstPiece(const std::string& Text) { return Text.substr(0, Text.find('^')); }

// Cell text is read only from a string grid. Any other grid yields an empty string, which sends
// GetValue to its position numbers and to "blank".
std::string GridCell(const ui::TCustomGrid* Grid, int Col, int Row) {
    auto* strings = dynamic_cast<const ui::TStringGrid*>(Grid);
    return strings ? FirstPiece(strings->Cells(Col, Row)) : std::string();
}

}  // namespace

TCustomGrid508Manager::TCustomGrid508Manager()
    : TQZ508ManagedComponentClass(TControlClass::Of<ui::TCustomGrid>("TCustomGrid"),
                                  zelt::ManagedTypes({mtComponentName, mtInstructions, mtValue, mtItemChange}),
                                  true) {}

std::string TCustomGrid508Manager::GetComponentName(ui::TWinControl*) { return " grid "; }

std::string TCustomGrid508Manager::GetInstructions(ui::TWinControl* Component) {
    auto* grid = dynamic_cast<ui::TCustomGrid*>(Component);
    std::string text = "To move to items use the arrow ";
    // The tab key is mentioned only when the grid has goTabs set; a control that is not a grid
    // still gets the arrow key text.
    if (grid && (grid->Options() & ui::goTabs)) text += " or tab ";
    return text + "keys";
}

// The headers are the cell in row 0 and the cell in column 0. Where there is no fixed row or
// column, or its cell is empty, a position counted among the non-fixed cells stands in. With 1
// fixed column of 5, column 2 reads "2 of 4"; with 1 fixed row of 10, row 3 reads "3 of 9". A
// "Date" header over an empty cell there gives "column Date, row 3 of 9, blank".
std::string TCustomGrid508Manager::GetValue(ui::TWinControl* Component) {
    auto* grid = dynamic_cast<ui::TCustomGrid*>(Component);
    if (!grid) return {};
    const int col = grid->Col(), row = grid->Row();
    // A negative position has no cell, so this returns before a lookup is tried.
    if (row < 0 || col < 0) return " ";
    std::string column, rowText;
    if (grid->FixedRows() > 0) column = GridCell(grid, col, 0);
    if (column.empty())
        column = std::to_string(col - grid->FixedCols() + 1) + " of " +
                 std::to_string(grid->ColCount() - grid->FixedCols());
    if (grid->FixedCols() > 0) rowText = GridCell(grid, 0, row);
    if (rowText.empty())
        rowText = std::to_string(row - grid->FixedRows() + 1) + " of " +
                  std::to_string(grid->RowCount() - grid->FixedRows());
    std::string cell = GridCell(grid, col, row);
    if (cell.empty()) cell = "blank";
    return "column " + column + ", row " + rowText + ", " + cell;
}

uint64_t TCustomGrid508Manager::GetItem(ui::TWinControl* Component) {
    auto* grid = dynamic_cast<ui::TCustomGrid*>(Component);
    if (!grid) return 0;
    // The row fills the upper half and the column the lower, each plus 2, so -1 becomes 1 and cell
    // 0, 0 gives 2 and 2. Casting to uint32_t before widening keeps a negative sum from spreading
    // its sign bits over the other half.
    return (static_cast<uint64_t>(static_cast<uint32_t>(grid->Row() + 2)) << 32) |
           static_cast<uint32_t>(grid->Col() + 2);
}

// --- list view ---

void ListViewIndexQueryProc(rtl::TObject* Sender, int ItemIndex, std::string& Text) {
    // Cleared first, so a wrong sender or an index out of range leaves an empty text and not the
    // caller's old content.
    Text.clear();
    auto* view = dynamic_cast<ui::TListView*>(Sender);
    if (!view || ItemIndex < 0 || ItemIndex >= view->Items()->Count()) return;
    const ui::TListItem* item = view->Items()->Item(ItemIndex);
    auto add = [&Text](const std::string& Part) {
        // A space goes before each part but the first, and a comma after each. Columns Name and
        // Date over "Smith" and an empty sub-item give "Name, Smith, Date, blank,".
        if (!Text.empty()) Text += ' ';
        Text += Part + ",";
    };
    const bool report = view->ViewStyle() == ui::vsReport && view->Columns()->Count() > 0;
    // Stays true outside report view, where no column width can hide the caption. In report view
    // the caption is the text of column 0 and is dropped together with its header when that column
    // has no width.
    bool captionShown = true;
    if (report) {
        const ui::TListColumn* first = view->Columns()->Items(0);
        if (first->Width() > 0)
            add(first->Caption().empty() ? "blank header" : first->Caption());
        else
            captionShown = false;
    }
    if (captionShown) add(item->Caption().empty() ? "blank" : item->Caption());
    if (!report) return;
    for (int i = 1; i < view->Columns()->Count(); ++i) {
        const ui::TListColumn* column = view->Columns()->Items(i);
        // A hidden column loses both header and value, but i still advances, so later columns keep
        // their own sub-items.
        if (column->Width() <= 0) continue;
        add(column->Caption().empty() ? "blank header" : column->Caption());
        const rtl::TStrings* sub = item->SubItems();
        // Sub-items begin at column 1, so column i reads sub-item i - 1. An item with too few
        // sub-items, or none, reads "blank" in the remaining columns.
        const std::string value = sub && i - 1 < sub->Count() ? sub->Strings(i - 1) : std::string();
        add(value.empty() ? "blank" : value);
    }
}

TQZ508StaticTextManager::TQZ508StaticTextManager()
    : TQZ508ManagedComponentClass(TControlClass::Of<TQZ508StaticText>("TQZ508StaticText"),
                                  zelt::ManagedTypes({mtCaption, mtComponentName, mtValue}), true) {}

std::string TQZ508StaticTextManager::GetCaption(ui::TWinControl*) { return " "; }

std::string TQZ508StaticTextManager::GetComponentName(ui::TWinControl*) { return "label"; }

// Walks the links from the head to the null at the end, joining captions with a space: "Name:"
// followed by "Smith" reads "Name: Smith".
std::string TQZ508StaticTextManager::GetValue(ui::TWinControl* Component) {
    auto* text = dynamic_cast<TQZ508StaticText*>(Component);
    if (!text) return {};
    std::string value = text->Caption();
    for (TQZ508ChainedLabel* label = text->NextLabel(); label; label = label->NextLabel())
        value += " " + label->Caption();
    return value;
}

TQZ508EditManager::TQZ508EditManager()
    : TQZ508ManagedComponentClass(TControlClass::Of<ui::TEdit>("TEdit"), zelt::ManagedTypes({mtValue}), true) {}

std::string TQZ508EditManager::GetValue(ui::TWinControl* Component) {
    // Text() is reached through the base control type, so no cast to TEdit is needed.
    return Component ? Component->Text() : std::string();
}

TQZ508ComboManager::TQZ508ComboManager()
    : TQZ508ManagedComponentClass(TControlClass::Of<ui::TComboBox>("TComboBox"), zelt::ManagedTypes({mtValue}),
                                  true) {}

std::string TQZ508ComboManager::GetValue(ui::TWinControl* Component) {
    return Component ? Component->Text() : std::string();
}

ui::HWND CustomComboAlternateHandle(ui::TWinControl* Component) {
    // the layer's combo box is one window, which is its edit window too
    return Component ? Component->Handle() : 0;
}

void RegisterStandardComponents() {
    RegisterAlternateHandleComponent(TControlClass::Of<ui::TCustomComboBox>("TCustomCombo"),
                                     &CustomComboAlternateHandle);
    RegisterManagedComponentClass(std::make_unique<TCheckBox508Manager>());
    RegisterManagedComponentClass(std::make_unique<TCheckListBox508Manager>());
    RegisterManagedComponentClass(std::make_unique<TCustomGrid508Manager>());
    RegisterManagedComponentClass(std::make_unique<TQZ508StaticTextManager>());
    RegisterManagedComponentClass(std::make_unique<TQZ508EditManager>());
    RegisterManagedComponentClass(std::make_unique<TQZ508ComboManager>());
    GetScreenReader()->RegisterCustomClassBehavior("TListView", CLASS_BEHAVIOR_LIST_VIEW);
    GetScreenReader()->RegisterCustomClassBehavior("TQZ508StaticText", CLASS_BEHAVIOR_STATIC_TEXT);
    // The test is made once, when this function runs, and decides whether list view items get
    // their names from the procedure above.
    if (ScreenReaderSystemActive())
        RegisterMSAAQueryListClassProc(TControlClass::Of<ui::TListView>("TListView"), &ListViewIndexQueryProc);
}

// Searches the ownership tree depth first and stops at the first match. A null AComponent owns
// nothing and gives false.
bool HasAnotherAccessibilityManager(const rtl::TComponent* Root, const rtl::TComponent* AComponent) {
    if (!AComponent) return false;
    for (int i = 0; i < AComponent->ComponentCount(); ++i) {
        const rtl::TComponent* owned = AComponent->Components(i);
        // Root itself does not count as a match, but the components it owns are still searched by
        // the call below.
        if (owned != Root && dynamic_cast<const TQZ508AccessibilityManager*>(owned)) return true;
        if (HasAnotherAccessibilityManager(Root, owned)) return true;
    }
    return false;
}

// AComponent must not be null, since its class name is read before any test. A null owner throws
// first. A form passes unless the search finds another manager, and that search is skipped when
// ManagerRequired is true.
void QZ508ComponentCreationCheck(rtl::TComponent* AComponent, rtl::TComponent* AOwner,
                                 bool AllowDataModules, bool ManagerRequired) {
    const std::string className = AComponent->ClassName();
    if (!AOwner)
        throw EQZ508AccessibilityException("Cannot create a " + className + " component without an owner");
    if (auto* form = dynamic_cast<ui::TCustomForm*>(AOwner)) {
        // the manager-required rule is a designer rule; the program has no designer
        if (!ManagerRequired && HasAnotherAccessibilityManager(AComponent, form))
            throw EQZ508AccessibilityException(form->ClassName() + " alread has a " + className +
                                               " component");
        return;
    }
    throw EQZ508AccessibilityException(className + " component can only be added to a " +
                                       (AllowDataModules ? "Form or a Data Module" : "Form"));
}

void QZ508ComponentDestructionCheck(rtl::TComponent*) {}

}  // namespace zelt
