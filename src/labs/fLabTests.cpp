// The labs tab's test dialogs.
#include "labs/fLabTests.h"

#include "accessibility/QZ508AccessibilityRouter.h"
#include "accessibility/QZProcesses.h"
#include "controls/QBCtrls.h"
#include "foundation/QBFn.h"
#include "labs/fLabs.h"
#include "labs/rLabs.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/StdCtrls.h"
#include "session/rMisc.h"
#include "session/uCore.h"

namespace zelt {

namespace {

// Builds the Labs tab's four dialogs from one form class, with the controls created in code.
// SelectTest, SelectTests, SelectTestGroups and ExecuteLabInfo each set TestKind, build the
// controls they need, wire the handlers and run the form modally. Choices are copied to the hidden
// list and labels of frmLabs when OK is accepted, so a cancelled dialog leaves the tab as it was.
// Controls that a form does not build stay null, and in the two list forms UpdateButtons brings
// the buttons in step with the list and the selections. Tests, specimens and groups travel as
// "ID^name" text.
ui::TButton* DialogButton(ui::TForm* Form, const char* Name, const char* Caption, int Left, int Top, int Width = 75) {
    auto* button = rtl::Create<ui::TButton>(Form);
    button->SetName(Name);
    button->SetParent(Form);
    button->SetBounds(Left, Top, Width, 25);
    button->SetCaption(Caption);
    return button;
}

ui::TLabel* DialogLabel(ui::TForm* Form, const char* Name, const std::string& Caption, int Left, int Top,
                        int Width = 200) {
    auto* label = rtl::Create<ui::TLabel>(Form);
    label->SetName(Name);
    label->SetParent(Form);
    label->SetBounds(Left, Top, Width, 16);
    label->SetCaption(Caption);
    return label;
}

// Rows are "ID^name" and piece 2 is what shows, so the ID stays readable through ItemID or
// ItemIEN. The caller still has to set OnNeedData and then call InitLongList, or the list has no
// source to page from.
TQBComboBox* LongList(ui::TForm* Form, const char* Name, const std::string& Caption, int Left, int Top, int Width,
                      int Height) {
    auto* combo = rtl::Create<TQBComboBox>(Form);
    combo->SetName(Name);
    combo->SetParent(Form);
    combo->SetStyle(qbcsSimple);
    combo->SetBounds(Left, Top, Width, Height);
    combo->SetCaption(Caption);
    combo->SetPieces("2");
    combo->SetLongList(true);
    return combo;
}

// The specimen combo's fixed head: Any, the four defaults, a separator; then the long list.
TQBComboBox* SpecimenList(ui::TForm* Form, int Left, int Top, int Width, int Height) {
    TQBComboBox* combo = LongList(Form, "cboSpecimen", "Specimen", Left, Top, Width, Height);
    // The lambda keeps a plain pointer to the combo it is stored in, so it is usable as long as
    // the combo itself exists.
    combo->OnNeedData = [combo](rtl::TObject*, const std::string& StartFrom, int Direction, int) {
        TLabLines page = Specimens(StartFrom, Direction);
        combo->ForDataUse(*page);
    };
    const TSpecimenDefaults defaults = SpecimenDefaults();
    combo->Items()->Add("0^Any");
    combo->Items()->Add(defaults.Serum + "^Serum");
    combo->Items()->Add(defaults.Blood + "^Blood");
    combo->Items()->Add(defaults.Plasma + "^Plasma");
    combo->Items()->Add(defaults.Urine + "^Urine");
    // The separator and the blank row have nothing before the '^', so neither carries a specimen
    // ID.
    combo->Items()->Add("^" + std::string(76, '_'));
    combo->Items()->Add("^ ");
    combo->InitLongList("");
    // Index 0 is the "0^Any" row added first above, which makes Any the starting choice. A row put
    // in front of it would become the default instead.
    combo->SetItemIndex(0);
    return combo;
}

void Speak(const std::string& Text) {
    if (ScreenReaderActive()) GetScreenReader()->Speak(Text);
}

}  // namespace

TfrmLabTestDialog::TfrmLabTestDialog(rtl::TComponent* AOwner) : TfrmAutoSz(AOwner) {
    SetPosition(ui::poScreenCenter);
}

// Compares the whole text, not just the ID: "5^Glucose" matches another "5^Glucose" but not
// "5^GLUCOSE". An item without an ID, such as a separator row, is dropped. The search runs through
// the list for each call, which also removes duplicates when a panel or a group is added test by
// test.
void TfrmLabTestDialog::AddTest(const std::string& Item) {
    if (Piece(Item, '^', 1).empty()) return;
    for (int i = 0; i < lstList->Items()->Count(); ++i)
        if (lstList->Items()->Strings(i) == Item) {
            lstList->SetItemIndex(i);
            UpdateButtons();
            return;
        }
    lstList->Items()->Add(Item);
    lstList->SetItemIndex(lstList->Items()->Count() - 1);
    UpdateButtons();
}

void TfrmLabTestDialog::cmdRemoveClick() {
    const int index = lstList->ItemIndex();
    if (index < 0) return;
    lstList->Items()->Delete(index);
    const int count = lstList->Items()->Count();
    // Selects the test that moved into the gap, or the new last one. Removing index 2 of three
    // tests leaves two, and min(2, 1) selects index 1; an emptied list gets -1.
    lstList->SetItemIndex(count == 0 ? -1 : std::min(index, count - 1));
    // The list no longer equals the group it was loaded from, so the group loses its selection.
    // UpdateButtons then turns off Replace and Delete, which need a selected group. The pointer is
    // null in the form without groups.
    if (lstTestGroups) lstTestGroups->SetItemIndex(-1);
    UpdateButtons();
}

void TfrmLabTestDialog::cmdClearClick() {
    lstList->Clear();
    if (lstTestGroups) lstTestGroups->SetItemIndex(-1);
    UpdateButtons();
}

void TfrmLabTestDialog::cmdUpClick() {
    const int index = lstList->ItemIndex();
    // Covers both the first test, which cannot go higher, and -1 for no selection.
    if (index < 1) return;
    lstList->Items()->Exchange(index, index - 1);
    lstList->SetItemIndex(index - 1);
    Speak("Test Moved Up");
    UpdateButtons();
}

void TfrmLabTestDialog::cmdDownClick() {
    const int index = lstList->ItemIndex();
    // Nothing selected and the last test are both refused, so index + 1 is a valid position for
    // the exchange.
    if (index < 0 || index >= lstList->Items()->Count() - 1) return;
    lstList->Items()->Exchange(index, index + 1);
    lstList->SetItemIndex(index + 1);
    Speak("Test Moved Down");
    UpdateButtons();
}

// Needs lstList, so it can be called just in the forms made by BuildListDialog; the single-test
// and description forms have no such list. The buttons tested for null are missing from some
// forms. Past the Groups check the users, group list and three group buttons are used without a
// test and must exist.
void TfrmLabTestDialog::UpdateButtons() {
    const int count = lstList->Items()->Count();
    const int index = lstList->ItemIndex();
    if (cmdRemove) cmdRemove->SetEnabled(count > 0);
    if (cmdClear) cmdClear->SetEnabled(count > 0);
    if (cmdAdd) cmdAdd->SetEnabled(cboTests->ItemIndex() >= 0 && !cboTests->ItemID().empty());
    if (cmdUp) cmdUp->SetEnabled(index > 0);
    if (cmdDown) cmdDown->SetEnabled(index >= 0 && index < count - 1);
    if (!Groups) return;
    // A group takes 1 to 7 tests: with 0 or 8 in the list New is off, and Replace goes off with it
    // through the last line.
    cmdNew->SetEnabled(count >= 1 && count <= 7);
    // Groups can be looked at for other users, but Delete and Replace need the owner shown to be
    // the signed-on user.
    const bool own = User && cboUsers->ItemIndex() >= 0 && cboUsers->ItemIEN() == User->RUR();
    cmdDelete->SetEnabled(own && lstTestGroups->ItemIndex() >= 0);
    cmdReplace->SetEnabled(cmdNew->Enabled() && cmdDelete->Enabled());
}

// Loads the groups of the chosen owner. Clearing comes first, so an owner without a valid number
// leaves an empty list, and the earlier group selection is lost in either case.
void TfrmLabTestDialog::cboUsersChange() {
    lstTestGroups->Clear();
    if (cboUsers->ItemIndex() >= 0 && cboUsers->ItemIEN() > 0) {
        TLabLines groups = TestGroups(cboUsers->ItemIEN());
        for (int i = 0; i < groups->Count(); ++i) lstTestGroups->Items()->Add((*groups)[i]);
    }
    UpdateButtons();
}

// Replaces the chosen tests with those of the group instead of adding to them. Going through
// AddTest drops doubles and items without an ID, and leaves the last test selected.
void TfrmLabTestDialog::lstTestGroupsClick() {
    if (lstTestGroups->ItemIndex() < 0) return;
    TLabLines tests = ATestGroup(static_cast<int>(lstTestGroups->ItemIEN()), cboUsers->ItemIEN());
    lstList->Clear();
    for (int i = 0; i < tests->Count(); ++i) AddTest((*tests)[i]);
    UpdateButtons();
}

namespace {

std::string TestLines(const TQBListBox* List) {
    std::string text;
    // Starts each name on a new indented line, so two tests give "\r\n  Sodium\r\n  Potassium" and
    // can follow directly after the question's text.
    for (int i = 0; i < List->Items()->Count(); ++i) text += "\r\n  " + Piece(List->Items()->Strings(i), '^', 2);
    return text;
}

// The owners list again, at the signed-on user.
void ReloadOwners(TfrmLabTestDialog& Form) {
    // The list is read again because adding or deleting a group can change who owns one. The
    // groups are loaded just when the signed-on user is found in it; otherwise lstTestGroups keeps
    // what it had.
    Form.cboUsers->Clear();
    Form.cboUsers->InitLongList(User ? User->Name() : "");
    if (User && Form.cboUsers->SelectByIEN(User->RUR()) >= 0) Form.cboUsersChange();
}

}  // namespace

void TfrmLabTestDialog::cmdNewClick() {
    if (InfoBox("Do you wish to create a NEW test group with these tests: " + TestLines(lstList), "Confirmation", ui::MB_YESNO | ui::MB_ICONQUESTION) != ui::IDYES)
        return;
    UTGAdd(*lstList->Items());
    Speak("New test group created");
    ReloadOwners(*this);
    if (lstTestGroups->CanFocus()) lstTestGroups->SetFocus();
}

void TfrmLabTestDialog::cmdReplaceClick() {
    // Read before the question and before the lists are reloaded, since the reload clears the
    // selection. The button is enabled just with a group selected, which is what makes the index
    // below valid.
    const int group = static_cast<int>(lstTestGroups->ItemIEN());
    if (InfoBox("Do you want to REPLACE your test group -" + Piece(lstTestGroups->Items()->Strings(
                                                                          lstTestGroups->ItemIndex()), '^', 2) +
                           " with:" + TestLines(lstList), "Confirmation", ui::MB_YESNO | ui::MB_ICONQUESTION) != ui::IDYES)
        return;
    UTGReplace(*lstList->Items(), group);
    Speak("test group replaced");
    cboUsersChange();
    // cboUsersChange has refilled the groups and dropped the selection, so the replaced group is
    // selected again by its number.
    lstTestGroups->SelectByIEN(group);
    // The update inside cboUsersChange ran while no group was selected; a second one is needed to
    // turn Delete and Replace on again.
    UpdateButtons();
    if (lstTestGroups->CanFocus()) lstTestGroups->SetFocus();
}

void TfrmLabTestDialog::cmdDeleteClick() {
    const int group = static_cast<int>(lstTestGroups->ItemIEN());
    if (InfoBox("Do you wish to DELETE your test group:" +
                           Piece(lstTestGroups->Items()->Strings(lstTestGroups->ItemIndex()), '^', 2), "Confirmation", ui::MB_YESNO | ui::MB_ICONQUESTION) != ui::IDYES)
        return;
    UTGDelete(group);
    Speak("Test group deleted");
    // ReloadOwners leaves the groups alone when the user is no longer among the owners, for
    // example after the last group is deleted. Clearing here keeps the deleted group from staying
    // on show.
    lstTestGroups->Clear();
    ReloadOwners(*this);
    if (lstTestGroups->CanFocus()) lstTestGroups->SetFocus();
}

namespace {

// The tests combo, paging the list of its kind.
TQBComboBox* TestsList(TfrmLabTestDialog& Form, const std::string& Caption, int Left, int Top, int Width, int Height) {
    TQBComboBox* combo = LongList(&Form, "cboTests", Caption, Left, Top, Width, Height);
    // Copied into the handler by value, so TestKind must be set before this function is called; a
    // later change has no effect on the combo.
    const int kind = Form.TestKind;
    combo->OnNeedData = [combo, kind](rtl::TObject*, const std::string& StartFrom, int Direction, int) {
        TLabLines page = kind == 0 ? AtomicTests(StartFrom, Direction)
                                   : kind == 1 ? AllTests(StartFrom, Direction) : ChemTest(StartFrom, Direction);
        combo->ForDataUse(*page);
    };
    // Comes after OnNeedData is assigned, since starting the list asks that handler for its first
    // page.
    combo->InitLongList("");
    return combo;
}

// The list dialogs' shared part: the tests, the chosen list with its buttons, OK and Cancel.
void BuildListDialog(TfrmLabTestDialog& Form, int Width, int Height) {
    Form.SetClientSize(Width, Height);
    DialogLabel(&Form, "lblTests", "Laboratory Tests", 8, 8);
    // Sizes follow from the form: with a height of 330 the tests are 260 high and the chosen list
    // 190, which leaves room for OK and Cancel at the bottom.
    Form.cboTests = TestsList(Form, "Laboratory Tests", 8, 26, 220, Height - 70);
    DialogLabel(&Form, "lblList", "Tests to be displayed", 320, 8);
    Form.lstList = rtl::Create<TQBListBox>(&Form);
    Form.lstList->SetName("lstList");
    Form.lstList->SetParent(&Form);
    Form.lstList->SetBounds(320, 26, 200, Height - 140);
    Form.lstList->SetPieces("2");
    Form.lstList->SetCaption("Tests to be displayed");
    Form.lstList->OnClick = [&Form](rtl::TObject*) { Form.UpdateButtons(); };
    Form.cmdAdd = DialogButton(&Form, "cmdAdd", "Add", 236, 60);
    Form.cmdRemove = DialogButton(&Form, "cmdRemove", "Remove One", 236, 92);
    Form.cmdClear = DialogButton(&Form, "cmdClear", "Remove All", 236, 124);
    Form.cmdOK = DialogButton(&Form, "cmdOK", "OK", Width - 164, Height - 33);
    Form.cmdOK->SetDefault(true);
    Form.cmdCancel = DialogButton(&Form, "cmdCancel", "Cancel", Width - 83, Height - 33);
    Form.cmdCancel->SetCancel(true);
    Form.cmdCancel->OnClick = [&Form](rtl::TObject*) { Form.Close(); };
    Form.cmdRemove->OnClick = [&Form](rtl::TObject*) { Form.cmdRemoveClick(); };
    Form.cmdClear->OnClick = [&Form](rtl::TObject*) { Form.cmdClearClick(); };
    auto add = [&Form] {
        // The double click reaches this without passing the Add button, so the button's enabled
        // state is no protection and the row is tested here again.
        if (Form.cboTests->ItemIndex() < 0 || Form.cboTests->ItemID().empty()) return;
        const std::string item = Form.cboTests->Items()->Strings(Form.cboTests->ItemIndex());
        if (Form.Groups) {
            // a panel adds its member tests
            TLabLines members = ATest(static_cast<int>(Form.cboTests->ItemIEN()));
            for (int i = 0; i < members->Count(); ++i) Form.AddTest((*members)[i]);
        } else {
            Form.AddTest(item);
        }
    };
    Form.cmdAdd->OnClick = [add](rtl::TObject*) { add(); };
    Form.cboTests->ListBox()->OnDblClick = [add](rtl::TObject*) { add(); };
    Form.cboTests->OnChange = [&Form](rtl::TObject*) { Form.UpdateButtons(); };
    // Return in the tests adds one, elsewhere it is OK: one default button at a time
    Form.cboTests->OnEnter = [&Form](rtl::TObject*) {
        Form.cmdOK->SetDefault(false);
        Form.cmdAdd->SetDefault(true);
    };
    Form.cboTests->OnExit = [&Form](rtl::TObject*) {
        Form.cmdAdd->SetDefault(false);
        Form.cmdOK->SetDefault(true);
    };
    // the chosen tests so far, the first selected
    if (frmLabs)
        for (int i = 0; i < frmLabs->lstTests->Items()->Count(); ++i)
            Form.lstList->Items()->Add(frmLabs->lstTests->Items()->Strings(i));
    if (Form.lstList->Items()->Count() > 0) Form.lstList->SetItemIndex(0);
}

// OK of the list dialogs: an empty list keeps the dialog open.
bool AcceptList(TfrmLabTestDialog& Form) {
    // Without this check an accepted empty list would look the same to the page as a cancelled
    // dialog, since RunLabView goes by the count in lstTests.
    if (Form.lstList->Items()->Count() == 0) {
        InfoBox("No tests were selected.", "Error", ui::MB_OK | ui::MB_ICONERROR);
        return false;
    }
    // The one place where the list forms hand over their tests. Cancel does not come here, so the
    // page keeps its earlier tests.
    if (frmLabs) frmLabs->lstTests->Items()->Assign(Form.lstList->Items());
    return true;
}

}  // namespace

// Gives no result to the caller: OK writes the test and specimen into the page's two labels, and
// RunLabView looks at their length to see whether there is something to graph. After Cancel the
// labels keep what they held before.
void SelectTest(int FontSize) {
    auto form = rtl::CreateUnique<TfrmLabTestDialog>(nullptr);
    form->SetName("frmLabTest");
    form->SetCaption("Select Lab Test for Graph");
    form->Font()->SetSize(FontSize);
    form->SetClientSize(430, 330);
    form->TestKind = 0;
    DialogLabel(form.get(), "lblTest", "Laboratory Test", 8, 8);
    form->cboTests = TestsList(*form, "Laboratory Test", 8, 26, 200, 260);
    DialogLabel(form.get(), "lblSpec", "Specimen", 220, 8);
    form->cboSpecimen = SpecimenList(form.get(), 220, 26, 200, 200);
    auto* note = DialogLabel(form.get(), "lblSpecInfo", "A specimen can be selected to restrict values only for that specimen.",
                             220, 232, 200);
    note->SetWordWrap(true);
    note->SetHeight(48);
    form->cmdOK = DialogButton(form.get(), "cmdOK", "OK", 266, 296);
    form->cmdOK->SetDefault(true);
    form->cmdCancel = DialogButton(form.get(), "cmdCancel", "Cancel", 347, 296);
    form->cmdCancel->SetCancel(true);
    // The handlers hold this plain pointer. The form is owned by this function and ShowModal
    // returns before it is destroyed, so the pointer stays valid while they can run.
    TfrmLabTestDialog* self = form.get();
    auto ok = [self] {
        if (self->cboTests->ItemIndex() < 0 || self->cboTests->ItemID().empty()) {
            InfoBox("No test was selected.", "Error", ui::MB_OK | ui::MB_ICONERROR);
            return;
        }
        if (frmLabs) {
            frmLabs->lblSingleTest->SetCaption(self->cboTests->Items()->Strings(self->cboTests->ItemIndex()));
            frmLabs->lblSpecimen->SetCaption(self->cboSpecimen->ItemIndex() >= 0
                                                 ? self->cboSpecimen->Items()->Strings(self->cboSpecimen->ItemIndex())
                                                 : "0^Any");
        }
        self->OKPressed = true;
        self->Close();
    };
    form->cmdOK->OnClick = [ok](rtl::TObject*) { ok(); };
    form->cboTests->ListBox()->OnDblClick = [ok](rtl::TObject*) { ok(); };
    form->cmdCancel->OnClick = [self](rtl::TObject*) { self->Close(); };
    ResizeAnchoredFormToFont(form.get());
    form->ShowModal();
}

void SelectTests(int FontSize) {
    auto form = rtl::CreateUnique<TfrmLabTestDialog>(nullptr);
    form->SetName("frmLabTests");
    form->SetCaption("Select Lab Tests");
    form->Font()->SetSize(FontSize);
    form->TestKind = 1;
    BuildListDialog(*form, 530, 330);
    TfrmLabTestDialog* self = form.get();
    form->cmdOK->OnClick = [self](rtl::TObject*) {
        if (!AcceptList(*self)) return;
        self->OKPressed = true;
        self->Close();
    };
    form->UpdateButtons();
    ResizeAnchoredFormToFont(form.get());
    // The position is restored after the font resize, so that the resize does not change the
    // restored bounds, and it is saved again once the form has closed.
    SetFormPosition(form.get());
    form->ShowModal();
    SaveUserBounds(form.get());
}

void SelectTestGroups(int FontSize) {
    auto form = rtl::CreateUnique<TfrmLabTestDialog>(nullptr);
    form->SetName("frmLabTestGroups");
    form->SetCaption("Select Lab Tests");
    form->Font()->SetSize(FontSize);
    form->TestKind = 2;
    form->Groups = true;
    BuildListDialog(*form, 560, 470);
    TfrmLabTestDialog* self = form.get();
    // BuildListDialog made the list 330 high for this form, from 26 down to 356, which would cover
    // the users list that starts at 250. With 200 it ends at 226.
    self->lstList->SetHeight(200);
    DialogLabel(self, "lblSpecimen", "Specimen", 8, 300);
    self->cboSpecimen = SpecimenList(self, 8, 318, 220, 110);
    // each button on a panel that is the keyboard's stop: its bevel shows the focus and Space
    // or Enter press the button
    auto arrowPanel = [self](const char* Name, int Top, ui::TButton*& Button, const char* ButtonName,
                             const char* Caption, void (TfrmLabTestDialog::*Click)()) {
        auto* panel = rtl::Create<ui::TPanel>(self);
        panel->SetName(Name);
        panel->SetParent(self);
        panel->SetBounds(524, Top - 2, 34, 29);
        panel->SetCaption("");
        panel->SetShowCaption(false);
        panel->SetBevelOuter(ui::bvRaised);
        panel->SetTabStop(true);
        panel->OnEnter = [panel](rtl::TObject*) { panel->SetBevelOuter(ui::bvLowered); };
        panel->OnExit = [panel](rtl::TObject*) { panel->SetBevelOuter(ui::bvRaised); };
        Button = DialogButton(self, ButtonName, Caption, 2, 2, 30);
        // Created on the form and then moved into the panel, so the position 2, 2 counts from the
        // panel's corner. Without a tab stop of its own the button leaves the panel as the one
        // stop.
        Button->SetParent(panel);
        Button->SetTabStop(false);
        ui::TButton* button = Button;
        panel->OnKeyDown = [self, button, Click](rtl::TObject*, ui::Word& Key, ui::TShiftState) {
            if (Key != ui::VK_SPACE && Key != ui::VK_RETURN) return;
            // The key goes to the panel and not to the button, so a disabled button has to be
            // respected here.
            if (button->Enabled()) (self->*Click)();
            // Marks the key as used; otherwise Return could go on to the form's default button and
            // close the dialog.
            Key = 0;
        };
        return panel;
    };
    self->pnlUp = arrowPanel("pnlUp", 60, self->cmdUp, "cmdUp", "Up", &TfrmLabTestDialog::cmdUpClick);
    self->pnlDown = arrowPanel("pnlDown", 92, self->cmdDown, "cmdDown", "Down", &TfrmLabTestDialog::cmdDownClick);
    self->cmdUp->SetHint("Arrange order of tests for display.");
    self->cmdDown->SetHint("Arrange order of tests for display.");
    self->cmdUp->OnClick = [self](rtl::TObject*) { self->cmdUpClick(); };
    self->cmdDown->OnClick = [self](rtl::TObject*) { self->cmdDownClick(); };
    DialogLabel(self, "lblUsers", "Persons with defined Test Groups", 320, 232, 230);
    self->cboUsers = LongList(self, "cboUsers", "Persons with defined Test Groups", 320, 250, 110, 140);
    self->cboUsers->OnNeedData = [self](rtl::TObject*, const std::string& StartFrom, int Direction, int) {
        TLabLines page = Users(StartFrom, Direction);
        self->cboUsers->ForDataUse(*page);
    };
    self->cboUsers->OnChange = [self](rtl::TObject*) { self->cboUsersChange(); };
    DialogLabel(self, "lblTestGroups", "Test Groups", 436, 250, 110);
    self->lstTestGroups = rtl::Create<TQBListBox>(self);
    self->lstTestGroups->SetName("lstTestGroups");
    self->lstTestGroups->SetParent(self);
    self->lstTestGroups->SetBounds(436, 268, 116, 122);
    self->lstTestGroups->SetPieces("2");
    self->lstTestGroups->SetCaption("Test Groups");
    self->lstTestGroups->OnClick = [self](rtl::TObject*) { self->lstTestGroupsClick(); };
    self->cmdNew = DialogButton(self, "cmdNew", "New", 236, 250);
    self->cmdReplace = DialogButton(self, "cmdReplace", "Replace", 236, 282);
    self->cmdDelete = DialogButton(self, "cmdDelete", "Delete", 236, 314);
    self->cmdNew->OnClick = [self](rtl::TObject*) { self->cmdNewClick(); };
    self->cmdReplace->OnClick = [self](rtl::TObject*) { self->cmdReplaceClick(); };
    self->cmdDelete->OnClick = [self](rtl::TObject*) { self->cmdDeleteClick(); };
    auto* note = DialogLabel(self, "lblGroupInfo", "To create a New Test Group, limit selection to 7 tests.", 236, 400, 300);
    note->SetWordWrap(true);
    // Runs after New, Replace and Delete exist: it can end in UpdateButtons, which uses those
    // three without a null test when Groups is set.
    ReloadOwners(*self);
    // Brings back the specimen chosen before. A caption such as "0^Any" is longer than two
    // characters and gives the ID "0"; an empty one leaves the combo on Any.
    if (frmLabs && frmLabs->lblSpecimen->Caption().size() > 2)
        self->cboSpecimen->SelectByID(Piece(frmLabs->lblSpecimen->Caption(), '^', 1));
    self->cmdOK->OnClick = [self](rtl::TObject*) {
        if (!AcceptList(*self)) return;
        if (frmLabs)
            frmLabs->lblSpecimen->SetCaption(self->cboSpecimen->ItemIndex() >= 0
                                                 ? self->cboSpecimen->Items()->Strings(self->cboSpecimen->ItemIndex())
                                                 : "0^Any");
        self->OKPressed = true;
        self->Close();
    };
    self->UpdateButtons();
    ResizeAnchoredFormToFont(self);
    self->ShowModal();
}

bool ExecuteLabInfo() {
    auto form = rtl::CreateUnique<TfrmLabTestDialog>(nullptr);
    form->SetName("frmLabInfo");
    form->SetCaption("Lab Test Description");
    form->SetClientSize(520, 340);
    form->TestKind = 1;
    DialogLabel(form.get(), "lblTests", "Lab Tests", 8, 8);
    form->cboTests = TestsList(*form, "Lab Tests", 8, 26, 200, 270);
    form->memInfo = rtl::Create<ui::TMemo>(form.get());
    form->memInfo->SetName("memInfo");
    form->memInfo->SetParent(form.get());
    form->memInfo->SetBounds(216, 26, 296, 270);
    form->memInfo->SetReadOnly(true);
    form->memInfo->SetScrollBars(ui::ssVertical);
    TfrmLabTestDialog* self = form.get();
    // The text is cleared before the row is tested, so moving to a row without an ID empties the
    // description instead of leaving that of another test.
    form->cboTests->OnChange = [self](rtl::TObject*) {
        self->memInfo->Clear();
        if (self->cboTests->ItemIndex() < 0 || self->cboTests->ItemID().empty()) return;
        TLabLines info = TestInfo(self->cboTests->Items()->Strings(self->cboTests->ItemIndex()));
        self->memInfo->Lines()->Assign(info.get());
    };
    form->cmdOK = DialogButton(form.get(), "cmdOK", "Close", 437, 306);
    // As the cancel button it also answers Escape, so that key ends with OKPressed true as well.
    form->cmdOK->SetCancel(true);
    form->cmdOK->OnClick = [self](rtl::TObject*) {
        self->OKPressed = true;
        self->Close();
    };
    ResizeAnchoredFormToFont(form.get());
    form->ShowModal();
    return form->OKPressed;
}

}  // namespace zelt
