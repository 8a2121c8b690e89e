/*
 * Fills a list of release events and keeps a search box and the list's selection in step. Typing
 * selects the first line that begins with the text, while clicks and arrow keys in the list copy
 * the selected line back to the box. Two flags stop these updates from feeding on each other:
 * FByProgram silences the list's change handling and FSettingText the box's. A selection made by
 * the user runs mlstEventsChange, which shows or hides the date panel, switches the orders sheet
 * and may warn, then calls OnAfterChange. Callers set the limit and default events before
 * DisplayEvntDelayList, which reads them.
 */
#include "orders/mEvntDelay.h"

#include "accessibility/QZ508AccessibilityRouter.h"
#include "controls/QBCtrls.h"
#include "controls/QBCtrlsCaption.h"
#include "controls/QBDtTm.h"
#include "foundation/QBFn.h"
#include "foundation/uConst.h"
#include "orders/fOrders.h"
#include "orders/rOrderEvents.h"
#include "orders/uOrderEvents.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/StdCtrls.h"
#include "session/uCore.h"

namespace zelt {

namespace {

// The picker lives inside the event dialogs, never as a dialog of its own.
struct TRegisterEvntDelayList {
    // The constructor of this namespace-scope object makes the registration during static
    // initialization, so no dialog that embeds the frame has to do it.
    TRegisterEvntDelayList() { SpecifyFormIsNotADialog("TfraEvntDelayList"); }
} RegisterEvntDelayList;

// Without a patient the lookups get an empty DFN instead of going through a null pointer.
std::string DFN() { return Patient ? Patient->DFN() : std::string(); }

std::string Upper(const std::string& AText) { return rtl::UpperCase(AText); }

}  // namespace

TfraEvntDelayList::TfraEvntDelayList(rtl::TComponent* AOwner) : ui::TFrame(AOwner) {
    SetName("fraEvntDelayList");
    SetTabStop(false);
    SetBounds(0, 0, 440, 200);

    pnlDate = ui::Place<ui::TPanel>(this, this, "pnlDate", 300, 0, 140, 200);
    pnlDate->SetAlign(ui::alRight);
    pnlDate->SetBevelOuter(ui::bvNone);
    pnlDate->SetVisible(false);
    lblEffective = ui::Place<ui::TLabel>(this, pnlDate, "lblEffective", 0, 22, 100, 13);
    lblEffective->SetCaption("Effective Date:");
    orDateBox = ui::Place<TQBDateBox>(this, pnlDate, "orDateBox", 0, 40, 132, 21);
    orDateBox->SetText("Today");
    orDateBox->SetCaption("Effective Date:");
    orDateBox->SetShowHint(true);
    lblEffective->SetFocusControl(orDateBox);

    pnlList = ui::Place<ui::TPanel>(this, this, "pnlList", 0, 0, 300, 200);
    pnlList->SetAlign(ui::alClient);
    pnlList->SetBevelOuter(ui::bvNone);
    lblEvntDelayList = ui::Place<ui::TLabel>(this, pnlList, "lblEvntDelayList", 6, 4, 200, 13);
    lblEvntDelayList->SetCaption("Event Delay List:");
    edtSearch = ui::Place<TCaptionEdit>(this, pnlList, "edtSearch", 6, 20, 288, 21);
    edtSearch->SetCaption(lblEvntDelayList->Caption());
    edtSearch->SetAnchors(ui::akLeft | ui::akTop | ui::akRight);
    lblEvntDelayList->SetFocusControl(edtSearch);
    mlstEvents = ui::Place<TQBListBox>(this, pnlList, "mlstEvents", 6, 44, 288, 150);
    mlstEvents->SetDelimiter('^');
    mlstEvents->SetPieces("9");
    mlstEvents->SetAnchors(ui::akLeft | ui::akTop | ui::akRight | ui::akBottom);
    mlstEvents->SetRightClickSelect(true);
    mlstEvents->SetShowHint(true);
    mlstEvents->SetCaption(lblEvntDelayList->Caption());

    edtSearch->OnChange = [this](rtl::TObject*) { edtSearchChange(); };
    edtSearch->OnKeyDown = [this](rtl::TObject*, ui::Word& Key, ui::TShiftState) { edtSearchKeyDown(Key); };
    // The guard sits in the lambda and not in mlstEventsChange, so a direct call to that public
    // method runs the full handling even while FByProgram is set.
    mlstEvents->OnChange = [this](rtl::TObject* Sender) {
        if (!FByProgram) mlstEventsChange(Sender);
    };
    mlstEvents->OnClick = [this](rtl::TObject*) { mlstEventsClick(); };
    mlstEvents->OnKeyUp = [this](rtl::TObject*, ui::Word& Key, ui::TShiftState) { mlstEventsKeyUp(Key); };
}

// Resets only the inputs and the cancel flag; the list, the search text and OnAfterChange stay as
// they are.
void TfraEvntDelayList::ResetProperty() {
    FEvntLimit = '\0';
    FUserDefaultEvent = 0;
    FDefaultEvent = 0;
    FMatchedCancel = false;
}

// Moves the selection without the warnings and sheet switching of a user's choice. The scope exit
// clears the flag even when an exception leaves the method. It is a plain bool and not a counter,
// so a nested call ends the outer suppression too.
void TfraEvntDelayList::SelectByProgram(int Index) {
    FByProgram = true;
    rtl::TScopeExit done([this] { FByProgram = false; });
    mlstEvents->SetItemIndex(Index);
}

// Without the flag, edtSearchChange would take this text for typing and start another completion.
void TfraEvntDelayList::SetSearchText(const std::string& Text) {
    FSettingText = true;
    rtl::TScopeExit done([this] { FSettingText = false; });
    edtSearch->SetText(Text);
}

// Compares the whole piece as text, so event 12 finds "12^..." but not "123^...". After MoveToTop
// the copy at the top is the one found, since the search runs downwards.
int TfraEvntDelayList::LineOfEvent(int AnEvent) const {
    const std::string ien = std::to_string(AnEvent);
    for (int i = 0; i < mlstEvents->Items()->Count(); ++i)
        if (Piece((*mlstEvents->Items())[i], '^', 1) == ien) return i;
    return -1;
}

void TfraEvntDelayList::MoveToTop(int Line) {
    const std::string line = (*mlstEvents->Items())[Line];
    mlstEvents->Items()->Insert(0, line);
    mlstEvents->Items()->Insert(1, EventRuleLine(88));
    mlstEvents->Items()->Insert(2, EventBlankLine);
    SelectByProgram(0);
    SetSearchText(mlstEvents->DisplayText(0));
}

void TfraEvntDelayList::DisplayEvntDelayList() {
    FByProgram = true;
    rtl::TScopeExit done([this] { FByProgram = false; });
    mlstEvents->Clear();
    const bool inpatient = Patient && Patient->Inpatient();
    // FEvntLimit counts only for an inpatient; everyone else, including the case of no patient,
    // gets the list for 'A'.
    ListSpecialtiesED(inpatient ? FEvntLimit : 'A', mlstEvents->Items());
    if (mlstEvents->Items()->Count() == 0) return;
    mlstEvents->SetItemIndex(-1);
    bool ignoreDefault = false;
    // For a patient who is not an inpatient, a user default of type 'D' or 'T' is passed over,
    // which leaves room for FDefaultEvent below.
    if (!inpatient && FUserDefaultEvent > 0) {
        const std::string type = Piece(EventInfo1(std::to_string(FUserDefaultEvent)), '^', 1);
        ignoreDefault = !type.empty() && (type[0] == 'D' || type[0] == 'T');
    }
    if (FUserDefaultEvent > 0 && !ignoreDefault) {
        const int line = LineOfEvent(FUserDefaultEvent);
        if (line >= 0) MoveToTop(line);
    }
    // The user's own default wins: this one is tried only while nothing is selected, because the
    // first was unset, passed over or not in the list.
    if (FDefaultEvent > 0 && mlstEvents->ItemIndex() < 0) {
        const int line = LineOfEvent(FDefaultEvent);
        if (line >= 0) MoveToTop(line);
    }
}

void TfraEvntDelayList::edtSearchChange() {
    if (FSettingText) return;
    SelectTyped(true);
}

// With "ad" typed and a line "Admit to X", the upper-cased first two bytes match, the box gets the
// whole line, the caret goes to 2 and the remaining 8 characters are selected, so the next key
// typed replaces them. Empty text or no match leaves the list's selection alone.
void TfraEvntDelayList::SelectTyped(bool Complete) {
    const std::string typed = edtSearch->Text();
    if (typed.empty()) return;
    const std::string wanted = Upper(typed);
    for (int i = 0; i < mlstEvents->Items()->Count(); ++i) {
        const std::string shown = mlstEvents->DisplayText(i);
        if (Upper(shown.substr(0, wanted.size())) != wanted) continue;
        SelectByProgram(i);
        mlstEvents->SetTopIndex(i);
        if (!Complete) return;
        // Measured on the typed text before the box is overwritten, and in characters, as the box
        // counts its selection, while the prefix above is cut in bytes.
        const int caret = static_cast<int>(rtl::Utf8Length(typed));
        SetSearchText(shown);
        edtSearch->SetSelStart(caret);
        edtSearch->SetSelLength(static_cast<int>(rtl::Utf8Length(shown)) - caret);
        return;
    }
}

// Key is a reference, and setting it to 0 marks the key as handled, so the box does not apply its
// own action on top. The paging and arrow keys only select the box's text here.
void TfraEvntDelayList::edtSearchKeyDown(ui::Word& Key) {
    if (Key == ui::VK_PRIOR || Key == ui::VK_NEXT || Key == ui::VK_UP || Key == ui::VK_DOWN) {
        edtSearch->SelectAll();
        Key = 0;
        return;
    }
    if (Key != ui::VK_BACK) return;
    // the completed tail goes first, then the character before the caret; the shortened text is
    // not completed again, or Backspace could never shorten it
    const int caret = edtSearch->SelStart();
    // With "Admit to X" in the box and the caret at 2, this keeps "A". All text from the caret on
    // is dropped, whether or not it was selected, and a caret at 0 empties the box.
    const std::string kept = caret < 1 ? std::string() : rtl::Utf8Copy(edtSearch->Text(), 0, caret - 1);
    SetSearchText(kept);
    edtSearch->SetSelStart(static_cast<int>(rtl::Utf8Length(kept)));
    SelectTyped(false);
    Key = 0;
}

void TfraEvntDelayList::mlstEventsClick() {
    const int index = mlstEvents->ItemIndex();
    if (index >= 0) SetSearchText(mlstEvents->DisplayText(index));
}

// The focused line can differ from the selected one after a key. With focus 2 and selection 4,
// Down moves to 5 if that line exists; otherwise the selection goes to the focused line. The move
// goes through SelectByProgram, so it raises no warning.
void TfraEvntDelayList::mlstEventsKeyUp(ui::Word Key) {
    const int focus = mlstEvents->FocusIndex();
    int target = mlstEvents->ItemIndex();
    if (focus >= 0 && focus != target) {
        if (Key == ui::VK_DOWN && target > focus && target + 1 < mlstEvents->Items()->Count())
            ++target;
        else
            target = focus;
        SelectByProgram(target);
        mlstEvents->SetTopIndex(target);
    }
    // the box follows the line the keys reached, as it follows a click
    if (target >= 0 && edtSearch->Text() != mlstEvents->DisplayText(target))
        SetSearchText(mlstEvents->DisplayText(target));
}

// Both warnings begin with this text; mlstEventsChange adds further explanation, while CheckMatch
// shows it alone.
std::string TfraEvntDelayList::MatchText(const std::string& ASpecialty) const {
    const std::string name = Patient ? Patient->Name() : std::string();
    const std::string location = Encounter ? Encounter->LocationName() : std::string();
    return name + " is already assigned to " + ASpecialty + " on " + location + "\r\n" +
           "Do you still want to write delayed orders?";
}

void TfraEvntDelayList::mlstEventsChange(rtl::TObject*) {
    const int entry = mlstEvents->ItemIndex();
    // Runs on every way out, after FMatchedCancel has been set, so OnAfterChange sees the outcome.
    // The sheet click and the warning below can run other code, hence the selection is first put
    // back to the line this call started with.
    rtl::TScopeExit restore([this, entry] {
        if (mlstEvents->ItemIndex() != entry) SelectByProgram(entry);
        if (OnAfterChange) OnAfterChange();
    });
    // With nothing selected the line is empty, which hides the date panel and skips both lookups
    // below.
    const std::string line = entry >= 0 ? (*mlstEvents->Items())[entry] : std::string();
    const std::string ien = Piece(line, '^', 1);
    if (Piece(line, '^', 3) == "D") {
        pnlDate->SetVisible(true);
        lblEffective->SetLeft(0);
        orDateBox->SetLeft(0);
        orDateBox->SetHint(orDateBox->Text());
    } else {
        pnlDate->SetVisible(false);
    }
    std::string ptEvtID;
    // ptEvtID is filled by the lookup and then sought in piece 1 of the orders sheets. Only the
    // first matching sheet is opened, and without an orders form the step is skipped.
    if (!ien.empty() && isExistedEvent(DFN(), ien, ptEvtID) && frmOrders) {
        for (int i = 0; i < frmOrders->lstSheets->Items()->Count(); ++i)
            if (Piece((*frmOrders->lstSheets->Items())[i], '^', 1) == ptEvtID) {
                frmOrders->lstSheets->SetItemIndex(i);
                frmOrders->lstSheetsClick();
                break;
            }
    }
    std::string specialty;
    // StrToIntDef turns an empty or non-numeric id into 0, so such a line never reaches the match
    // lookup.
    if (rtl::StrToIntDef(ien, 0) > 0 && isMatchedEvent(DFN(), ien, specialty)) {
        const std::string text =
            MatchText(specialty) + "\r\n\r\n" +
            "If you continue to write delayed orders to this event,they will not release until the patient moves"
            " away from and returns to this ward and treating specialty.\r\n\r\n"
            "If you want these orders to be activated at signature, then please write them under the ACTIVE view"
            " (and not as delayed orders).";
        if (InfoBox(text, "Warning", ui::MB_OKCANCEL | ui::MB_ICONWARNING) == ui::IDCANCEL) {
            // This handler only ever sets the flag; CheckMatch and ResetProperty are what clear
            // it.
            FMatchedCancel = true;
            OrdersTabToFirstSheet();
        } else {
            // On OK the hosting dialog is told by message to carry on. The active form is
            // preferred, then the frame's own parent form, and each counts only if its name is one
            // of the three; otherwise no message is sent.
            ui::TCustomForm* target = nullptr;
            ui::TCustomForm* active = ui::Screen ? ui::Screen->ActiveForm() : nullptr;
            const auto isEventDialog = [](ui::TCustomForm* AForm) {
                return AForm && (AForm->Name() == "frmOrdersTS" || AForm->Name() == "frmMedCopy" ||
                                 AForm->Name() == "frmCopyOrders");
            };
            if (isEventDialog(active))
                target = active;
            else if (isEventDialog(ui::GetParentForm(this)))
                target = ui::GetParentForm(this);
            if (target) target->Perform(UM_STILLDELAY, 0, 0);
        }
    }
}

// Shows the message itself, so a caller only has to stop when this returns true.
bool TfraEvntDelayList::ChosenEventRefused() const {
    const int index = mlstEvents->ItemIndex();
    if (index < 0) {
        InfoBox("A release event must be selected.", "No Selection Made", ui::MB_OK);
        return true;
    }
    if (!IsEventLine((*mlstEvents->Items())[index])) {
        InfoBox("Invalid release event selected.", "No Selection Made", ui::MB_OK);
        return true;
    }
    return false;
}

void TfraEvntDelayList::CheckMatch() {
    // Cleared before any return, so afterwards the flag speaks for this check alone and is false
    // when nothing is selected.
    FMatchedCancel = false;
    const int index = mlstEvents->ItemIndex();
    if (index < 0) return;
    const std::string ien = Piece((*mlstEvents->Items())[index], '^', 1);
    std::string specialty;
    if (rtl::StrToIntDef(ien, 0) > 0 && isMatchedEvent(DFN(), ien, specialty) &&
        InfoBox(MatchText(specialty), "Warning", ui::MB_OKCANCEL | ui::MB_ICONWARNING) == ui::IDCANCEL) {
        FMatchedCancel = true;
        OrdersTabToFirstSheet();
    }
}

void WrapToWidth(ui::TLabel* ALabel, int AWidth, const std::string& AText) {
    // Empty text keeps the present caption, so a label can be wrapped again at a new width without
    // repeating its text.
    if (!AText.empty()) ALabel->SetCaption(AText);
    ALabel->SetWordWrap(true);
    ALabel->SetWidth(AWidth);
}

}  // namespace zelt
