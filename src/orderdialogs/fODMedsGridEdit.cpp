// The complex dose grid's in-cell editors: each opens over the cell it edits, takes the character
// typed on the cell once it shows, writes its cell as the user changes it and closes when left;
// the grid's mouse and keys, and the dialog's keys while the Complex tab shows.
#include <algorithm>
#include <cmath>

#include "controls/QBCtrls.h"
#include "controls/QBCtrlsCaption.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "orderdialogs/fODMeds.h"
#include "orders/rODBase.h"
#include "orders/rODMeds.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Messages.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/Spin.h"
#include "platform/ui/StdCtrls.h"

namespace zelt {

namespace {

constexpr ui::UINT UM_DELAYEVENT = 0x281D;
// LayoutGrid compares FAdminTimeText with this text exactly, and a match hides the administration
// time column.
constexpr const char* ClinicAdminText = "Not defined for Clinic Locations";

std::string BeforeTab(const std::string& S) { return S.substr(0, S.find('\t')); }
// The part after the tab is the list line that was chosen; empty means the cell's text was typed.
std::string AfterTab(const std::string& S) {
    const size_t tab = S.find('\t');
    return tab == std::string::npos ? std::string() : S.substr(tab + 1);
}

std::string SelectedLine(const TQBComboBox* Box) {
    const int i = Box->ItemIndex();
    return i >= 0 && i < Box->Items()->Count() ? (*Box->Items())[i] : std::string();
}

// The cell: the text, and a tab and the chosen line when one is chosen.
std::string CellOf(const std::string& Text, const std::string& Line) {
    return Line.empty() ? Text : Text + "\t" + Line;
}

// Searches the controls depth first and returns the first default or cancel button, or null when
// there is none.
ui::TButton* FindButton(ui::TWinControl* Control, bool Default) {
    for (int i = 0; i < Control->ControlCount(); ++i) {
        ui::TControl* child = Control->Controls(i);
        if (auto* button = dynamic_cast<ui::TButton*>(child))
            if (Default ? button->Default() : button->Cancel()) return button;
        if (auto* parent = dynamic_cast<ui::TWinControl*>(child))
            if (ui::TButton* found = FindButton(parent, Default)) return found;
    }
    return nullptr;
}

}  // namespace

// Builds the editors once, hidden, and wires their events. ShowEditor later fills one from its
// cell, PlaceEditor lays it over the grid, and the exit handlers write back and close it.
void TfrmODMeds::CreateGridEditors() {
    grdDoses->SetOptions(ui::goFixedVertLine | ui::goFixedHorzLine | ui::goVertLine | ui::goHorzLine | ui::goTabs);
    auto combo = [this](const char* Name, const char* Caption, const char* Pieces) {
        auto* box = ui::Place<TQBComboBox>(this, pnlFields, Name, 0, 0, 100, 21);
        box->SetStyle(qbcsDropDown);
        box->SetCaption(Caption);
        box->SetPieces(Pieces);
        box->SetVisible(false);
        // An editor's Tag is the grid row it edits, and -1 while it is closed; the change handlers
        // test it before they write.
        box->SetTag(-1);
        return box;
    };
    // The piece shown is the one the handlers read from a line: 5 for a dose, 2 for a route and,
    // below, 1 for a schedule.
    cboXDosage = combo("cboXDosage", "Dosage", "5");
    cboXRoute = combo("cboXRoute", "Route", "2");
    // The schedule box and the PRN check share a panel so that they open, close and are left as
    // one editor; OnExit therefore hangs on the panel and not on the box.
    pnlXSchedule = ui::Place<ui::TPanel>(this, pnlFields, "pnlXSchedule", 0, 0, 102, 21);
    pnlXSchedule->SetBevelOuter(ui::bvNone);
    pnlXSchedule->SetVisible(false);
    pnlXSchedule->SetTag(-1);
    cboXSchedule = ui::Place<TQBComboBox>(this, pnlXSchedule, "cboXSchedule", 0, 0, 60, 21);
    cboXSchedule->SetStyle(qbcsDropDown);
    cboXSchedule->SetCaption("Schedule");
    cboXSchedule->SetPieces("1");
    chkXPRN = ui::Place<ui::TCheckBox>(this, pnlXSchedule, "chkXPRN", 62, 2, 40, 17);
    chkXPRN->SetCaption("PRN");
    pnlXDuration = ui::Place<ui::TPanel>(this, pnlFields, "pnlXDuration", 0, 0, 70, 21);
    pnlXDuration->SetBevelOuter(ui::bvNone);
    pnlXDuration->SetVisible(false);
    pnlXDuration->SetTag(-1);
    txtXDuration = ui::Place<ui::TEdit>(this, pnlXDuration, "txtXDuration", 0, 0, 30, 21);
    txtXDuration->SetText("0");
    spnXDuration = ui::Place<ui::TUpDown>(this, pnlXDuration, "spnXDuration", 30, 0, 12, 21);
    spnXDuration->SetMin(0);
    spnXDuration->SetMax(999);
    spnXDuration->SetAssociate(txtXDuration);
    pnlXDurationButton = ui::Place<ui::TPanel>(this, pnlXDuration, "pnlXDurationButton", 35, 0, 35, 21);
    pnlXDurationButton->SetBevelOuter(ui::bvNone);
    pnlXDurationButton->SetCaption("Duration");
    btnXDuration = ui::Place<ui::TButton>(this, pnlXDurationButton, "btnXDuration", 0, 0, 35, 21);
    btnXDuration->SetAlign(ui::alClient);
    btnXDuration->SetCaption("days");
    popDuration = rtl::Create<ui::TPopupMenu>(this);
    popDuration->SetName("popDuration");
    // The tag is the index into the units table of popDurationClick, so the two must stay in step:
    // 5 is "months" in both.
    for (auto [caption, tag] : {std::pair{"(no selection)", 0}, std::pair{"months", 5}, std::pair{"weeks", 4},
                                std::pair{"days", 3}, std::pair{"hours", 2}, std::pair{"minutes", 1}}) {
        auto* item = rtl::Create<ui::TMenuItem>(this);
        item->SetCaption(caption);
        item->SetTag(tag);
        item->OnClick = [this, tag](rtl::TObject*) { popDurationClick(tag); };
        popDuration->Items()->Add(item);
    }
    pnlXAdminTime = ui::Place<ui::TPanel>(this, pnlFields, "pnlXAdminTime", 0, 0, 102, 21);
    pnlXAdminTime->SetVisible(false);
    pnlXAdminTime->SetTag(-1);
    cboXSequence = combo("cboXSequence", "Sequence", "1");
    // Kept in lower case: cboXSequenceChange and ShowEditor compare with these words exactly.
    cboXSequence->Items()->Add("and");
    cboXSequence->Items()->Add("then");

    // the editors' own events
    cboXDosage->OnEnter = [this](rtl::TObject*) {
        // Entering the dose editor on the last row adds a blank one below, so there is a place for
        // the next dose.
        if (cboXDosage->Tag() == grdDoses->RowCount() - 1) grdDoses->SetRowCount(grdDoses->RowCount() + 1);
        // While an editor has the focus, Enter and Escape belong to it, so the form's default and
        // cancel buttons are switched off.
        DisableButtons();
        QuantityMessageCheck(static_cast<int>(cboXDosage->Tag()));
    };
    cboXDosage->OnChange = [this](rtl::TObject*) { cboXDosageChange(); };
    cboXDosage->OnExit = [this](rtl::TObject*) { cboXDosageExit(); };
    cboXRoute->OnEnter = [this](rtl::TObject*) {
        DisableButtons();
        QuantityMessageCheck(grdDoses->Row());
    };
    cboXRoute->OnChange = [this](rtl::TObject*) { cboXRouteChange(); };
    cboXRoute->OnExit = [this](rtl::TObject*) { cboXRouteExit(); };
    pnlXSchedule->OnEnter = [this](rtl::TObject*) {
        if (FocusableWhenShown(cboXSchedule)) SetActiveControl(cboXSchedule);
        DisableButtons();
    };
    cboXSchedule->OnEnter = [this](rtl::TObject*) { QuantityMessageCheck(grdDoses->Row()); };
    cboXSchedule->OnChange = [this](rtl::TObject*) { cboXScheduleChange(); };
    chkXPRN->OnClick = [this](rtl::TObject*) {
        const int row = std::max(1, static_cast<int>(pnlXSchedule->Tag()));
        grdDoses->SetCells(7, row, chkXPRN->Checked() ? "1" : "0");
        // The " PRN" ending is part of the schedule cell's text, so a user's tick rewrites that
        // cell too; a tick set by ShowEditor runs under FChanging and does not.
        if (!FChanging) cboXScheduleClick();
    };
    pnlXSchedule->OnExit = [this](rtl::TObject*) { pnlXScheduleExit(); };
    pnlXDuration->OnEnter = [this](rtl::TObject*) {
        if (FocusableWhenShown(txtXDuration)) SetActiveControl(txtXDuration);
        DisableButtons();
    };
    txtXDuration->OnChange = [this](rtl::TObject*) {
        if (!FChanging && ARow1 >= 1) txtXDurationChange(ARow1, txtXDuration->Text());
    };
    btnXDuration->OnClick = [this](rtl::TObject*) {
        // Popup takes screen coordinates, so the button's lower left corner is converted first.
        const ui::TPoint below = btnXDuration->ClientToScreen({0, btnXDuration->Height()});
        popDuration->Popup(below.X, below.Y);
    };
    pnlXDuration->OnExit = [this](rtl::TObject*) { pnlXDurationExit(); };
    cboXSequence->OnEnter = [this](rtl::TObject*) {
        DisableButtons();
        QuantityMessageCheck(grdDoses->Row());
    };
    cboXSequence->OnChange = [this](rtl::TObject*) {
        if (!FChanging && cboXSequence->Tag() >= 1) cboXSequenceChange(static_cast<int>(cboXSequence->Tag()), cboXSequence->Text());
    };
    cboXSequence->OnExit = [this](rtl::TObject*) { cboXSequenceExit(); };
    for (ui::TWinControl* editor : std::initializer_list<ui::TWinControl*>{cboXDosage, cboXRoute, cboXSchedule,
                                                                         txtXDuration, cboXSequence})
        editor->OnKeyDown = [this, editor](rtl::TObject*, ui::Word& Key, ui::TShiftState) {
            // The key arrives before the box acts on it, so it takes a Backspace in an already
            // empty box to drop the selection. The duration is left out because it is a plain
            // edit, for which the cast below would be wrong.
            if (Key == ui::VK_BACK && editor != txtXDuration) {
                auto* box = static_cast<TQBComboBox*>(editor);
                if (box->Text().empty()) box->SetItemIndex(-1);
            }
            EditorKeyDown(Key);
        };

    // the grid's mouse and keys
    grdDoses->OnMouseDown = [this](rtl::TObject*, ui::TMouseButton Button, ui::TShiftState, int X, int Y) {
        if (Button == ui::mbLeft) grdDosesMouseDown(X, Y);
    };
    grdDoses->OnMouseUp = [this](rtl::TObject*, ui::TMouseButton, ui::TShiftState, int, int) { grdDosesMouseUp(); };
    grdDoses->OnKeyPress = [this](rtl::TObject*, char32_t& Key) { grdDosesKeyPress(Key); };
    grdDoses->OnKeyDown = [this](rtl::TObject*, ui::Word& Key, ui::TShiftState Shift) { grdDosesKeyDown(Key, Shift); };
    grdDoses->OnEnter = [this](rtl::TObject*) { DisableButtons(); };
    grdDoses->OnExit = [this](rtl::TObject*) {
        ControlChange(grdDoses);
        RestoreButtons();
    };
    // Receives what ShowEditor posts: the character in WParam and the column in LParam.
    SetMessageHandler(UM_DELAYEVENT, [this](ui::TMessage& Message) {
        UMDelayEvent(static_cast<char32_t>(Message.WParam), static_cast<int>(Message.LParam));
    });
    // The form has to see keys before the focused control does, both for Ctrl+Tab in FormKeyDown
    // and to hold back Enter while rows are typed.
    SetKeyPreview(true);
    // the base form's keys (Ctrl+Enter, F1) first
    OnKeyDown = [this, base = OnKeyDown](rtl::TObject* Sender, ui::Word& Key, ui::TShiftState Shift) {
        if (base) base(Sender, Key, Shift);
        // A key the base handler used is 0 by now and goes no further.
        if (Key) FormKeyDown(Key, Shift);
    };
    // while rows are typed, Enter does its work in the key-down of the grid and its editors only
    OnKeyPress = [this, base = OnKeyPress](rtl::TObject* Sender, char32_t& Key) {
        if (Key == '\r' && pnlFields->Visible() && ComplexTab()) Key = 0;
        if (Key && base) base(Sender, Key);
    };
    pnlFields->OnResize = [this](rtl::TObject*) { LayoutGrid(); };
}

// ---- Placing and closing

void TfrmODMeds::PlaceEditor(ui::TWinControl* Editor, int ACol, int ARow) {
    // CellRect is relative to the grid while the editor sits on the panel, so the grid's own
    // position is added: a cell at 40 in a grid at 8 puts the editor at 49, one pixel inside the
    // cell's edge.
    const ui::TRect cell = grdDoses->CellRect(ACol, ARow);
    Editor->SetBounds(grdDoses->Left() + cell.Left + 1, grdDoses->Top() + cell.Top + 1, cell.Right - cell.Left,
                      cell.Bottom - cell.Top);
    // The row must be set before the focus moves, because the OnEnter of the dose editor reads it
    // to add a row and to show the quantity.
    Editor->SetTag(ARow);
    Editor->BringToFront();
    Editor->SetVisible(true);
    if (FocusableWhenShown(Editor)) SetActiveControl(Editor);
}

// The row is lost here, so an exit handler that still needs it reads the Tag first.
void TfrmODMeds::CloseEditor(ui::TWinControl* Editor) {
    Editor->SetTag(-1);
    Editor->SetVisible(false);
}

// Returns the first visible editor, or null; for schedule and duration that is the panel, not the
// box inside it.
ui::TWinControl* TfrmODMeds::OpenEditor() const {
    for (ui::TWinControl* editor : std::initializer_list<ui::TWinControl*>{cboXDosage, cboXRoute, pnlXSchedule,
                                                                         pnlXDuration, cboXSequence})
        if (editor->Visible()) return editor;
    return nullptr;
}

// Brings a combo to what its cell holds: the chosen line if it is still in the list, otherwise the
// text before the tab. The earlier FChanging is put back at the end, so a caller that had set it
// stays guarded.
void TfrmODMeds::SyncCombo(TQBComboBox* Box, const std::string& Cell) {
    const bool changing = FChanging;
    FChanging = true;
    Box->SetItemIndex(-1);
    const std::string line = AfterTab(Cell);
    int found = -1;
    if (!line.empty())
        for (int i = 0; i < Box->Items()->Count(); ++i)
            if ((*Box->Items())[i] == line) found = i;
    if (found >= 0) Box->SetItemIndex(found);
    else Box->SetText(BeforeTab(Cell));
    FChanging = changing;
}

void TfrmODMeds::DisableButtons() {
    // A button already remembered is not searched for again. Moving from one editor to the next
    // calls this twice, and a second search would not find the button whose default was just taken
    // away.
    if (!FDisabledDefaultButton)
        if ((FDisabledDefaultButton = FindButton(this, true))) FDisabledDefaultButton->SetDefault(false);
    if (!FDisabledCancelButton)
        if ((FDisabledCancelButton = FindButton(this, false))) FDisabledCancelButton->SetCancel(false);
}

// Undoes DisableButtons and forgets the buttons; when none are remembered it does nothing.
void TfrmODMeds::RestoreButtons() {
    if (FDisabledDefaultButton) FDisabledDefaultButton->SetDefault(true);
    if (FDisabledCancelButton) FDisabledCancelButton->SetCancel(true);
    FDisabledDefaultButton = FDisabledCancelButton = nullptr;
}

// Enter and Escape in an editor close it, back on the grid.
void TfrmODMeds::EditorKeyDown(ui::Word& Key) {
    if (Key != ui::VK_RETURN && Key != ui::VK_ESCAPE) return;
    Key = 0;
    // the editor writes its cell and closes before the grid takes the focus back
    if (ui::TWinControl* editor = OpenEditor()) {
        // The exit handler is called directly, so that the cell is written while the editor is
        // open. Once it is hidden, the OnExit raised by the focus change below returns at its
        // Visible test. Escape takes the same path as Enter, so it keeps what was typed.
        if (editor == cboXDosage) cboXDosageExit();
        else if (editor == cboXRoute) cboXRouteExit();
        else if (editor == pnlXSchedule) pnlXScheduleExit();
        else if (editor == pnlXDuration) pnlXDurationExit();
        else cboXSequenceExit();
    }
    if (FocusableWhenShown(grdDoses)) SetActiveControl(grdDoses);
}

void TfrmODMeds::FocusAfterEditor() {
    // A message panel that can be tabbed to takes the focus when an editor closes; otherwise the
    // focus stays where it went.
    if (pnlMessage->Visible() && pnlMessage->TabStop() && FocusableWhenShown(pnlMessage)) SetActiveControl(pnlMessage);
}

// ---- Opening

void TfrmODMeds::ShowEditor(int ACol, int ARow, char32_t AChar) {
    // A space opens the editor but is not typed into it.
    if (AChar == ' ') AChar = 0;
    if (ARow < 1 || ARow >= grdDoses->RowCount()) return;
    const bool hasDose = !BeforeTab(grdDoses->Cells(1, ARow)).empty();
    // Columns after the first need a dose in their row, and a dose needs one in the row above, so
    // rows are filled from the top without gaps.
    if (ACol > 1 && !hasDose) return;
    if (ACol == 1 && ARow > 1 && BeforeTab(grdDoses->Cells(1, ARow - 1)).empty()) return;
    auto post = [this, AChar](int Col) {
        // Posted, not called, so the character arrives after the event in hand is finished, when
        // the editor is in place and has the focus.
        if (AChar) ui::PostMessage(Handle(), UM_DELAYEVENT, static_cast<ui::WPARAM>(AChar), Col);
    };
    switch (ACol) {
        case 1:
            // A fresh row takes the route of the row above. One made by btnXInsertClick usually
            // has its route or schedule already and keeps it.
            if (ARow > 1 && grdDoses->Cells(2, ARow).empty() && grdDoses->Cells(3, ARow).empty())
                grdDoses->SetCells(2, ARow, grdDoses->Cells(2, ARow - 1));
            SyncCombo(cboXDosage, grdDoses->Cells(1, ARow));
            PlaceEditor(cboXDosage, 1, ARow);
            // Notes which list grdDosesMouseUp is to drop down.
            FDropColumn = 1;
            post(1);
            break;
        case 2:
            SyncCombo(cboXRoute, grdDoses->Cells(2, ARow));
            PlaceEditor(cboXRoute, 2, ARow);
            FDropColumn = 2;
            post(2);
            break;
        case 3: {
            FChanging = true;
            chkXPRN->SetChecked(grdDoses->Cells(7, ARow) == "1");
            std::string text = BeforeTab(grdDoses->Cells(3, ARow));
            cboXSchedule->SetItemIndex(-1);
            auto select = [this](const std::string& Name) {
                for (int i = 0; i < cboXSchedule->Items()->Count(); ++i)
                    if (Piece((*cboXSchedule->Items())[i], '^', 1) == Name) {
                        cboXSchedule->SetItemIndex(i);
                        return true;
                    }
                return false;
            };
            // A schedule listed under its full name, PRN included, is selected as it is. Otherwise
            // the text is taken apart: "BID PRN" has PRN at position 4, leaving "BID" in the box
            // and the check ticked, the reverse of what cboXScheduleClick puts together.
            if (const size_t prn = text.find("PRN"); prn != std::string::npos && !select(text)) {
                text = rtl::Trim(text.substr(0, prn));
                chkXPRN->SetChecked(true);
            }
            if (text.empty()) cboXSchedule->SetItemIndex(-1);
            else if (!select(text)) cboXSchedule->SetText(text);
            FChanging = false;
            PlaceEditor(pnlXSchedule, 3, ARow);
            if (FocusableWhenShown(cboXSchedule)) SetActiveControl(cboXSchedule);
            FDropColumn = 3;
            post(3);
            break;
        }
        case 4: {
            FChanging = true;
            const std::string cell = rtl::Trim(BeforeTab(grdDoses->Cells(4, ARow)));
            // "5 DAYS" opens as 5 with the button at "days"; a cell without a unit opens as 0
            // days. FChanging keeps this filling from writing the cell.
            const std::string unit = rtl::LowerCase(Piece(cell, ' ', 2));
            txtXDuration->SetText(unit.empty() ? "0" : Piece(cell, ' ', 1));
            btnXDuration->SetCaption(unit.empty() ? "days" : unit);
            FChanging = false;
            // The duration's row is kept apart from the panel's Tag, so a unit chosen from the
            // menu still finds its row if the panel has closed meanwhile.
            ARow1 = ARow;
            PlaceEditor(pnlXDuration, 4, ARow);
            if (FocusableWhenShown(txtXDuration)) SetActiveControl(txtXDuration);
            post(4);
            break;
        }
        case 5:
            // This column has no editor; under FInptDlg its times are shown in a message, and
            // otherwise nothing happens.
            if (FInptDlg)
                InfoBox("The Administration Times for this dose are: \r\n\r\n" + grdDoses->Cells(5, grdDoses->Row()) +
                            "\r\n\r\n" + AdminTimeHelpText(),
                        "Administration Time Information", ui::MB_OK | ui::MB_ICONINFORMATION);
            break;
        case 6:
            SyncCombo(cboXSequence, grdDoses->Cells(6, ARow));
            if (cboXSequence->ItemIndex() < 0) {
                FChanging = true;
                // The cell holds "AND" or "THEN" without a line, so SyncCombo finds nothing to
                // select; the lower case word is looked up in the list instead.
                const std::string word = rtl::LowerCase(BeforeTab(grdDoses->Cells(6, ARow)));
                for (int i = 0; i < cboXSequence->Items()->Count(); ++i)
                    if ((*cboXSequence->Items())[i] == word) cboXSequence->SetItemIndex(i);
                FChanging = false;
            }
            ARow1 = ARow;
            PlaceEditor(cboXSequence, 6, ARow);
            FDropColumn = 6;
            post(6);
            break;
        default: break;
    }
}

// Types the posted character into the editor just opened, replacing what it showed. FChanging is
// not set, so the change handlers write it to the cell like any typing.
void TfrmODMeds::UMDelayEvent(char32_t Key, int ACol) {
    std::string typed;
    rtl::AppendUtf8(typed, Key);
    switch (ACol) {
        case 1: cboXDosage->SetTextAutoComplete(typed); break;
        case 2: cboXRoute->SetTextAutoComplete(typed); break;
        case 3: cboXSchedule->SetTextAutoComplete(typed); break;
        case 4:
            txtXDuration->SetText(typed);
            // The caret goes behind the first character, so typing 1 and then 2 gives 12, not 21.
            txtXDuration->SetSelStart(1);
            break;
        case 6: cboXSequence->SetTextAutoComplete(typed); break;
        default: break;
    }
}

// ---- The grid's mouse and keys

void TfrmODMeds::grdDosesMouseDown(int X, int Y) {
    int col = 0, row = 0;
    grdDoses->MouseToCell(X, Y, col, row);
    // A click on the heading row opens nothing.
    if (row < 1) return;
    // The first column selects its row without opening an editor, which lets the user mark a row
    // for inserting or removing.
    if (col == 0) {
        grdDoses->SetCol(1);
        grdDoses->SetRow(row);
    } else {
        ShowEditor(col, row);
    }
    // Once the user has moved off the dose column, a conjunction left without a following dose is
    // cleared without a warning.
    if (grdDoses->Col() != 1) DropLastSequence(0);
}

// ShowEditor noted the column when the button went down; the list drops as it comes up. Resetting
// to -1 keeps a later release from dropping it again, and the duration has no list to drop.
void TfrmODMeds::grdDosesMouseUp() {
    TQBComboBox* box = nullptr;
    switch (FDropColumn) {
        case 1: box = cboXDosage; break;
        case 2: box = cboXRoute; break;
        case 3: box = cboXSchedule; break;
        case 6: box = cboXSequence; break;
        default: break;
    }
    if (box && box->Items()->Count() > 0) box->SetDroppedDown(true);
    FDropColumn = -1;
}

void TfrmODMeds::grdDosesKeyPress(char32_t& Key) {
    // Delete types no dose: its character is the key's own
    if (Key < 32 || Key >= 127) return;
    const char32_t typed = Key;
    // Taken from the grid here, because ShowEditor passes the character on to the editor.
    Key = 0;
    ShowEditor(grdDoses->Col(), grdDoses->Row(), typed);
    // The editor was opened from the keyboard, so a later mouse release must not drop its list.
    FDropColumn = -1;
    if (grdDoses->Col() != 1) DropLastSequence(0);
}

void TfrmODMeds::grdDosesKeyDown(ui::Word& Key, ui::TShiftState Shift) {
    // LayoutGrid gives column 5 a width of 0 to hide it. Tab and Right from column 4 then go
    // straight to 6, and Left from 6 back to 4, so the selection does not land on a cell nobody
    // can see.
    const bool adminHidden = grdDoses->ColWidths(5) == 0;
    switch (Key) {
        case ui::VK_TAB:
            // Plain Tab moves from cell to cell, so Shift+Tab and Ctrl+Tab are the ways out: back
            // to the tabs, or on to the comment.
            if (Shift & ui::ssShift) {
                Key = 0;
                if (FocusableWhenShown(tabDose)) SetActiveControl(tabDose);
            } else if (Shift & ui::ssCtrl) {
                Key = 0;
                if (FocusableWhenShown(memComment)) SetActiveControl(memComment);
            } else if (adminHidden && grdDoses->Col() == 4) {
                Key = 0;
                grdDoses->SetCol(6);
            }
            break;
        case ui::VK_ESCAPE:
            Key = 0;
            SelectNext(grdDoses, false, true);
            break;
        case ui::VK_INSERT:
            Key = 0;
            btnXInsertClick();
            break;
        case ui::VK_DELETE:
            // Delete takes out the whole row, just as the button does, not the text of one cell.
            Key = 0;
            btnXRemoveClick();
            break;
        case ui::VK_LEFT:
            if (adminHidden && grdDoses->Col() == 6) {
                Key = 0;
                grdDoses->SetCol(4);
            }
            break;
        case ui::VK_RIGHT:
            if (adminHidden && grdDoses->Col() == 4) {
                Key = 0;
                grdDoses->SetCol(6);
            }
            break;
        default: break;
    }
}

void TfrmODMeds::FormKeyDown(ui::Word& Key, ui::TShiftState Shift) {
    if (!pnlFields->Visible()) return;
    // The grid is left out because its own key handler uses Ctrl+Tab to reach the comment.
    if (Key == ui::VK_TAB && (Shift & ui::ssCtrl) && ActiveControl() != grdDoses) {
        Key = 0;
        // The remainder wraps round: with two tabs, index 1 goes to (1 + 1) % 2 = 0.
        tabDose->SetTabIndex((tabDose->TabIndex() + 1) % tabDose->Tabs()->Count());
        tabDoseChange();
    }
}

// ---- The editors' changes

void TfrmODMeds::cboXDosageChange() {
    // Without a row in the Tag there is no cell to write. A chosen line goes through
    // cboXDosageClick, which stores it with the text; typed text is stored below on its own.
    if (FChanging || cboXDosage->Tag() < 1) return;
    if (cboXDosage->ItemIndex() >= 0) {
        cboXDosageClick();
        return;
    }
    std::string text = cboXDosage->Text();
    if (const size_t caret = text.find('^'); caret != std::string::npos) {
        InfoBox("An ^ is not allowed in the dosage value", "Dosage Warning", ui::MB_OK);
        text.erase(caret, 1);
        FChanging = true;
        cboXDosage->SetText(text);
        FChanging = false;
    }
    grdDoses->SetCells(1, static_cast<int>(cboXDosage->Tag()), text);
    ControlChange(cboXDosage);
}

void TfrmODMeds::cboXDosageClick() {
    const int row = static_cast<int>(cboXDosage->Tag());
    if (row < 1) return;
    if (FSuppressMsg && pnlMessage->Visible()) ShowOrderMessage(false);
    // The line is stored behind the text so that SyncCombo can select it again when the cell is
    // reopened.
    grdDoses->SetCells(1, row, CellOf(BeforeTab(cboXDosage->Text()), SelectedLine(cboXDosage)));
    ControlChange(cboXDosage);
    const int drug = rtl::StrToIntDef(ValueOf(Values(), 3, row), 0);
    if (drug >= 1) {
        ShowDispenseMessage(drug);
        const std::string quantity = QuantityMessage(drug);
        lblQtyMsg->SetCaption(quantity.empty() ? std::string() : ">> Quantity Dispensed: " + quantity + " <<");
    }
    UpdateRelated(false);
}

void TfrmODMeds::cboXDosageExit() {
    // A second call, from the focus change after EditorKeyDown has closed the editor, ends here.
    if (!cboXDosage->Visible()) return;
    // Read now, because CloseEditor resets the Tag.
    const int row = static_cast<int>(cboXDosage->Tag());
    if (cboXDosage->ItemIndex() >= 0) cboXDosageClick();
    const std::string typed = BeforeTab(cboXDosage->Text());
    CloseEditor(cboXDosage);
    RestoreButtons();
    const std::string line = SelectedLine(cboXDosage);
    // cboXDosageClick has just stored the text together with the line. If the text up to any "#"
    // is no longer the line's dose, the line no longer fits: "250MG" typed over a "500MG" line
    // leaves the cell with "250MG" alone.
    if (!line.empty() && rtl::Trim(Piece(line, '^', 5)) != rtl::Trim(typed.substr(0, typed.find('#')))) {
        FChanging = true;
        cboXDosage->SetItemIndex(-1);
        FChanging = false;
        if (row >= 1) grdDoses->SetCells(1, row, typed.substr(0, typed.find('#')));
    }
    ControlChange(cboXDosage);
    UpdateRelated(false);
    FocusAfterEditor();
}

void TfrmODMeds::cboXRouteChange() {
    if (FChanging || cboXRoute->Tag() < 1) return;
    const int row = static_cast<int>(cboXRoute->Tag());
    // A chosen route is stored by its second piece with the line behind it, a typed one as plain
    // text.
    grdDoses->SetCells(2, row, CellOf(cboXRoute->ItemIndex() >= 0 ? Piece(SelectedLine(cboXRoute), '^', 2) : cboXRoute->Text(),
                                      SelectedLine(cboXRoute)));
    ControlChange(cboXRoute);
}

void TfrmODMeds::cboXRouteExit() {
    if (!cboXRoute->Visible()) return;
    if (rtl::Trim(cboXRoute->Text()).empty()) {
        cboXRoute->SetItemIndex(-1);
        return;
    }
    // Written once more on leaving, while the Tag still gives the row.
    cboXRouteChange();
    CloseEditor(cboXRoute);
    RestoreButtons();
    FocusAfterEditor();
}

void TfrmODMeds::cboXScheduleChange() {
    if (FChanging) return;
    // With the panel closed, the grid's current row is used instead.
    const int row = pnlXSchedule->Tag() >= 1 ? static_cast<int>(pnlXSchedule->Tag()) : grdDoses->Row();
    if (FInptDlg && rtl::UpperCase(cboXSchedule->Text()) == "OTHER") {
        std::string built;
        CreateOtherScheduelComplex(built);
    }
    cboXScheduleClick();
    if (row >= 1) {
        // The row's schedule is copied to the simple dose's box, without the line behind the tab.
        // FChanging keeps that box's own handler from treating it as the user's choice.
        FChanging = true;
        cboSchedule->SetText(BeforeTab(grdDoses->Cells(3, row)));
        FChanging = false;
    }
}

void TfrmODMeds::cboXScheduleClick() {
    const int row = pnlXSchedule->Tag() >= 1 ? static_cast<int>(pnlXSchedule->Tag()) : grdDoses->Row();
    if (row < 1) return;
    const std::string line = SelectedLine(cboXSchedule);
    const std::string text = line.empty() ? cboXSchedule->Text() : Piece(line, '^', 1);
    // The ending is added once: "BID" with the check ticked is stored as "BID PRN", while a name
    // that already ends in PRN stays as it is.
    const bool endsPRN = text.size() >= 3 && text.compare(text.size() - 3, 3, "PRN") == 0;
    const std::string suffix = chkXPRN->Checked() && !endsPRN ? " PRN" : "";
    grdDoses->SetCells(3, row, CellOf(text + suffix, line));
    ControlChange(cboXSchedule);
}

void TfrmODMeds::pnlXScheduleExit() {
    if (!FShowPnlXScheduleOk || !pnlXSchedule->Visible()) return;
    // A schedule that fails the check keeps the panel open, with its row and the switched-off
    // buttons unchanged.
    if (!ValidateInpatientSchedule(cboXSchedule)) return;
    // Has to come before CloseEditor, since it takes the row from the panel's Tag.
    cboXScheduleClick();
    FScheduleChanged = true;
    UpdateRelated(false);
    CloseEditor(pnlXSchedule);
    RestoreButtons();
    FocusAfterEditor();
}

void TfrmODMeds::popDurationClick(int Tag) {
    // "(no selection)" empties number, unit and cell together, directly and not through
    // txtXDurationChange.
    if (Tag == 0) {
        FChanging = true;
        txtXDuration->SetText("");
        FChanging = false;
        btnXDuration->SetCaption("");
        if (ARow1 >= 1) grdDoses->SetCells(4, ARow1, "");
    } else {
        static const char* const units[] = {"", "minutes", "hours", "days", "weeks", "months"};
        // The unit is set before the number, because txtXDurationChange builds the cell from the
        // button's caption.
        btnXDuration->SetCaption(units[Tag]);
        FChanging = true;
        // Makes the box a plain number again: empty becomes 0 and "007" becomes 7.
        txtXDuration->SetText(std::to_string(rtl::StrToIntDef(txtXDuration->Text(), 0)));
        FChanging = false;
        if (ARow1 >= 1) txtXDurationChange(ARow1, txtXDuration->Text());
    }
    ControlChange(popDuration);
}

// The cell was written as the number or unit changed, so leaving just closes the panel and
// refreshes what depends on it.
void TfrmODMeds::pnlXDurationExit() {
    if (!pnlXDuration->Visible()) return;
    CloseEditor(pnlXDuration);
    RestoreButtons();
    ControlChange(pnlXDuration);
    UpdateRelated(false);
    FocusAfterEditor();
}

void TfrmODMeds::cboXSequenceExit() {
    if (!cboXSequence->Visible()) return;
    const int row = static_cast<int>(cboXSequence->Tag());
    // Stored in upper case, as cboXSequenceChange does, and before CloseEditor drops the row.
    if (row >= 1) grdDoses->SetCells(6, row, rtl::UpperCase(cboXSequence->Text()));
    // When the user goes back to the grid on its last row, a blank row is added for the dose the
    // conjunction leads to.
    if (ActiveControl() == grdDoses && grdDoses->Row() == grdDoses->RowCount() - 1)
        grdDoses->SetRowCount(grdDoses->RowCount() + 1);
    CloseEditor(cboXSequence);
    RestoreButtons();
    ControlChange(cboXSequence);
    UpdateRelated(false);
    FocusAfterEditor();
}

// ---- The layout

void TfrmODMeds::LayoutGrid() {
    // The administration times are shown under FInptDlg alone, and not when the text says that
    // none are defined.
    const bool admin = FInptDlg && FAdminTimeText != ClinicAdminText;
    const double w = grdDoses->Width() - ui::SystemScrollBarWidth() - 20;
    // Shares of the usable width for columns 1 to 6; both sets add up to 1, so a change to one
    // share must be made up in another. At a usable width of 500, column 1 gets 175 and column 5
    // gets 80; without the times they get 190 and 0.
    const double with[] = {0.35, 0.10, 0.19, 0.12, 0.16, 0.08};
    const double without[] = {0.38, 0.17, 0.19, 0.16, 0, 0.10};
    for (int c = 1; c <= 6; ++c)
        grdDoses->SetColWidths(c, static_cast<int>(std::lround(w * (admin ? with : without)[c - 1])));
    // An open editor is a separate control over the grid, so it has to be moved along with its
    // cell when the widths change.
    if (ui::TWinControl* editor = OpenEditor()) {
        const int col = editor == cboXDosage ? 1 : editor == cboXRoute ? 2 : editor == pnlXSchedule ? 3
                        : editor == pnlXDuration ? 4 : 6;
        const int row = static_cast<int>(editor->Tag());
        // An editor whose row no longer fits is hidden, not closed, so its Tag keeps the row. At a
        // height of 225 and a row height of 19, (225 - 25) / 20 = 10, so row 11 is hidden.
        if (row > (Height() - 25) / (grdDoses->DefaultRowHeight() + 1)) editor->SetVisible(false);
        else {
            const ui::TRect cell = grdDoses->CellRect(col, row);
            editor->SetBounds(grdDoses->Left() + cell.Left + 1, grdDoses->Top() + cell.Top + 1, cell.Right - cell.Left,
                              cell.Bottom - cell.Top);
        }
    }
}

}  // namespace zelt
