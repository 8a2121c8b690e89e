/*
 * Lets the user pick a release event for a set of delayed orders, then applies the choice to the
 * orders, to Changes and to the orders tab. ExecuteChangeEvt prepares the dialog from the first
 * selected order, shows it modally and afterwards reads the choice back from the combo box.
 * Removing() splits the outcome: RemoveEvent makes the orders undelayed, ChangeToEvent moves them.
 * Once confirmed, either one calls ChangeEvent before it refiles Changes, deletes emptied events
 * and shows the sheets again. A destination that has already occurred is instead reported through
 * the outputs.
 */
#include "orders/fOrdersCV.h"

#include <algorithm>

#include "controls/QBCtrls.h"
#include "foundation/QBFn.h"
#include "foundation/uConst.h"
#include "orders/fODChangeEvtDisp.h"
#include "orders/fOrders.h"
#include "orders/mEvntDelay.h"
#include "orders/rOrderEvents.h"
#include "orders/uOrderEvents.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "session/rMisc.h"
#include "session/uCore.h"

namespace zelt {

namespace {

// Patient, like Encounter below, may be null; the text is then empty, so callers need no check of
// their own.
std::string DFN() { return Patient ? Patient->DFN() : std::string(); }
std::string LocationName() { return Encounter ? Encounter->LocationName() : std::string(); }

std::string PatientLine(const std::string& Specialty) {
    return PatientWhereabouts("   ", "   ", "at", "") + TreatingSpecialtyLine(Specialty, "  ");
}

// The first ^ piece of a line: "12^Admit" gives "12". An index outside the list, such as -1 for no
// choice, gives an empty string instead of reading past the items.
std::string LineIEN(const TQBComboBox& Box, int Index) {
    if (Index < 0 || Index >= Box.Items()->Count()) return "";
    return Piece((*Box.Items())[Index], '^', 1);
}

// The orders go to the group in Changes. Those already there are moved in place: taking them out
// and in again would unlock them on the host while they stay listed.
void RefileInChanges(const rtl::TStrings& IDs, const std::string& Group) {
    if (!Changes) return;
    for (int i = 0; i < IDs.Count(); ++i) {
        const std::string& id = IDs[i];
        // An order not yet in Changes is added with its text fetched anew and marked for
        // signature; one already there only changes its group name.
        if (Changes->Locate(CH_ORD, id))
            Changes->ReplaceODGrpName(id, Group);
        else
            Changes->Add(CH_ORD, id, RetrieveOrderText(id), Group, CH_SIGN_YES);
    }
}

// Every patient event left without unreleased orders goes, without asking.
void FilterOutEmptyPtEvt() {
    rtl::TStringList sheets;
    LoadOrderSheetsED(&sheets);
    for (int i = 0; i < sheets.Count(); ++i) {
        const std::string ptEvt = Piece(sheets[i], '^', 1);
        // A sheet whose first piece is not a positive number stands for no patient event and is
        // passed over.
        if (rtl::StrToIntDef(ptEvt, 0) <= 0) continue;
        std::string name;
        if (DeleteEmptyEvt(ptEvt, name, false) && frmOrders) frmOrders->ChangesUpdate(ptEvt);
    }
}

}  // namespace

TfrmChgEvent::TfrmChgEvent(rtl::TComponent* AOwner) : TfrmAutoSz(AOwner) {
    SetName("frmChgEvent");
    SetCaption("Change Release Event");
    SetPosition(ui::poScreenCenter);
    SetClientSize(440, 360);
    pnlTop = ui::Place<ui::TPanel>(this, this, "pnlTop", 0, 0, 440, 40);
    pnlTop->SetAlign(ui::alTop);
    pnlTop->SetBevelOuter(ui::bvNone);
    pnlTop->Constraints()->SetMinHeight(36);
    lblPtInfo = ui::Place<ui::TLabel>(this, pnlTop, "lblPtInfo", 8, 4, 424, 32);
    lblPtInfo->SetWordWrap(true);
    pnlBottom = ui::Place<ui::TPanel>(this, this, "pnlBottom", 0, 320, 440, 40);
    pnlBottom->SetAlign(ui::alBottom);
    pnlBottom->SetBevelOuter(ui::bvNone);
    btnAction = ui::Place<ui::TButton>(this, pnlBottom, "btnAction", 276, 8, 75, 25);
    btnAction->SetDefault(true);
    // Hidden until there is a line to act on; LoadSpecialtyList and ShowActionFor give it its
    // caption and show it.
    btnAction->SetVisible(false);
    btnAction->SetAnchors(ui::akRight | ui::akBottom);
    btnCancel = ui::Place<ui::TButton>(this, pnlBottom, "btnCancel", 357, 8, 75, 25);
    btnCancel->SetCaption("Cancel");
    btnCancel->SetCancel(true);
    btnCancel->SetAnchors(ui::akRight | ui::akBottom);
    cboSpecialty = ui::Place<TQBComboBox>(this, this, "cboSpecialty", 8, 44, 424, 270);
    cboSpecialty->SetStyle(qbcsSimple);
    cboSpecialty->SetPieces("9");
    cboSpecialty->SetSorted(false);
    cboSpecialty->SetSynonymChars("<>");
    cboSpecialty->SetAnchors(ui::akLeft | ui::akTop | ui::akRight | ui::akBottom);
    // the event is typed or chosen first: the buttons come after it
    cboSpecialty->SetTabOrder(0);
    cboSpecialty->OnChange = [this](rtl::TObject*) { cboSpecialtyChange(); };
    // A double click counts as the action button, but only on a chosen line, so btnActionClick
    // does not complain about a missing selection.
    cboSpecialty->OnDblClick = [this](rtl::TObject*) {
        if (cboSpecialty->ItemIndex() >= 0) btnActionClick();
    };
    btnAction->OnClick = [this](rtl::TObject*) { btnActionClick(); };
    btnCancel->OnClick = [this](rtl::TObject*) {
        FOKPress = false;
        SetModalResult(ui::mrCancel);
    };
}

// The test for an empty FDefaultIndex is needed: with no present event and no line chosen, LineIEN
// also gives an empty string, and the two would compare equal.
bool TfrmChgEvent::Removing() const {
    // the chosen line decides, as the button's caption says it
    return !FDefaultIndex.empty() && LineIEN(*cboSpecialty, cboSpecialty->ItemIndex()) == FDefaultIndex;
}

// The present event's line is copied to the top, not moved, so its IEN stands in the list twice
// and Removing() is true for either line. When the orders have no event, or the list lacks it,
// FDefaultIndex stays empty and nothing is preselected.
void TfrmChgEvent::LoadSpecialtyList() {
    ListSpecialtiesED(Patient && Patient->Inpatient() ? '\0' : 'A', cboSpecialty->Items());
    if (FDefaultEvntIFN <= 0) return;
    const std::string ien = std::to_string(FDefaultEvntIFN);
    for (int i = 0; i < cboSpecialty->Items()->Count(); ++i) {
        if (LineIEN(*cboSpecialty, i) != ien) continue;
        // Copied before the inserts, which shift the lines this one is read from.
        const std::string line = (*cboSpecialty->Items())[i];
        cboSpecialty->Items()->Insert(0, line);
        cboSpecialty->Items()->Insert(1, EventRuleLine(82));
        FDefaultIndex = ien;
        // cboSpecialtyChange returns at once while FMoving is set, so choosing the line from code
        // cannot bring up its warning. The scope exit clears the flag on the early return too.
        FMoving = true;
        rtl::TScopeExit done([this] { FMoving = false; });
        cboSpecialty->SetItemIndex(0);
        FLastIndex = 0;
        btnAction->SetCaption("Remove");
        btnAction->SetVisible(true);
        return;
    }
}

void TfrmChgEvent::ShowActionFor(int Index) {
    if (Index >= 0 && !cboSpecialty->Text().empty()) {
        btnAction->SetCaption(LineIEN(*cboSpecialty, Index) == FDefaultIndex ? "Remove" : "Change");
        btnAction->SetVisible(true);
    } else {
        btnAction->SetVisible(false);
        btnAction->SetCaption("");
    }
}

void TfrmChgEvent::cboSpecialtyChange() {
    if (FMoving) return;
    const int index = cboSpecialty->ItemIndex();
    // NextMove needs the previous index as well as the new one, so FLastIndex may be updated only
    // after this call.
    NextMove(FNextMove, FLastIndex, index);
    FLastIndex = index;
    ShowActionFor(index);
    const std::string ien = LineIEN(*cboSpecialty, index);
    std::string specialty;
    // Lines without a positive IEN, and events that isMatchedEvent does not report for this
    // patient, need no warning: the choice stands and the button already fits it.
    if (rtl::StrToIntDef(ien, 0) <= 0 || !isMatchedEvent(DFN(), ien, specialty)) return;
    const std::string name = Patient ? Patient->Name() : std::string();
    if (InfoBox(name + " is already assigned to " + FCurrSpecialty + " on " + LocationName() +
                    "\r\nDo you still want to write delayed orders?",
                "Warning", ui::MB_OKCANCEL | ui::MB_ICONWARNING) == ui::IDOK) {
        // Going on is the same as pressing the action button: the dialog closes with this line
        // chosen.
        btnActionClick();
        return;
    }
    // off the matched event: to the first line, or on in the direction of the last move
    int next = FDefaultIndex.empty() ? 0 : index + FNextMove.NextStep;
    // Kept within the list: with 6 lines, index 5 and a step of 1 give 6, which becomes 5; index 0
    // and a step of -1 give -1, which becomes 0.
    next = std::max(0, std::min(next, cboSpecialty->Items()->Count() - 1));
    FMoving = true;
    rtl::TScopeExit done([this] { FMoving = false; });
    cboSpecialty->SetItemIndex(next);
    // The change handler is held off by FMoving, so the last index has to be kept up here by hand.
    FLastIndex = next;
    // the button names what it would do with the line now chosen
    ShowActionFor(next);
}

// Either refusal leaves the dialog open with FOKPress unchanged. On success only the flag and the
// modal result are set; the orders are changed by ExecuteChangeEvt after the dialog has closed.
void TfrmChgEvent::btnActionClick() {
    const int index = cboSpecialty->ItemIndex();
    if (index < 0) {
        InfoBox("A Delayed Event must be selected.", "No Selection made", ui::MB_OK);
        return;
    }
    // a rule or blank line names no event
    if (!IsEventLine((*cboSpecialty->Items())[index])) {
        InfoBox("Invalid release event selected.", "No Selection Made", ui::MB_OK);
        return;
    }
    FOKPress = true;
    SetModalResult(ui::mrOk);
}

namespace {

// The orders tab shows the sheets again, the one of the patient event selected (the first when
// it has none).
void ShowSheetOf(int APtEvtID) {
    if (!frmOrders) return;
    // If the event has no sheet to select but another sheet is chosen, that one is shown again
    // below; the first sheet is opened only when none is chosen.
    if (!OrdersTabSelectSheetOf(APtEvtID) && frmOrders->lstSheets->ItemIndex() < 0) {
        OrdersTabToFirstSheet();
        return;
    }
    frmOrders->ClickLstSheet();
}

// The patient event the orders came from goes when they leave it empty, and so do the tab's other
// empty events.
void DeleteLeftEvents(const TfrmChgEvent& Form) {
    // Call this after ChangeEvent: until the orders have been moved away, their old event still
    // holds them and PtEvtEmpty cannot find it empty.
    if (Form.FDefaultPtEvntIFN > 0) {
        const std::string old = std::to_string(Form.FDefaultPtEvntIFN);
        if (PtEvtEmpty(old)) {
            DeletePtEvent(old);
            if (frmOrders) frmOrders->ChangesUpdate(old);
        }
    }
    FilterOutEmptyPtEvt();
}

// Relies on btnActionClick having let through only an event line, so ItemIndex is valid here.
bool ChangeToEvent(TfrmChgEvent& Form, const rtl::TStrings& IDs, bool& DestEvtOccur, int& DestPtEvtID,
                   std::string& DestPtEvtName) {
    const std::string line = (*Form.cboSpecialty->Items())[Form.cboSpecialty->ItemIndex()];
    TOrderDelayEvent event;
    DelayEventFromLine(line, event, true, true, 0);
    const int sheetEvent = PtEvtIDOfSheet(event.EventName);
    // The orders cannot wait for an event that is already completed: they are made undelayed, and
    // the outputs tell the caller which event it was. The outputs are written on this path alone,
    // so the caller must set DestEvtOccur to false beforehand.
    if (sheetEvent > 0 && IsCompletedPtEvt(sheetEvent)) {
        DestEvtOccur = true;
        DestPtEvtID = sheetEvent;
        DestPtEvtName = event.EventName;
        ChangeEvent(&IDs, "");
        return true;
    }
    // The name is needed for the group in Changes: from "12^Admit" it becomes "Admit", and the
    // orders are filed under "Delayed Admit".
    if (event.EventName.empty()) event.EventName = Piece(line, '^', 2);
    event.Specialty = 0;
    bool isNew = false;
    // Backing out here leaves the orders where they were, as ChangeEvent has not yet been called.
    if (!OpenDefaultDialogOfNewEvent(line, event, isNew)) return false;
    // Must come before ChangeEvent, which is given the patient event number held in event.
    MakeSurePtEventExists(event);
    ChangeEvent(&IDs, std::to_string(event.PtEventIFN));
    RefileInChanges(IDs, "Delayed " + event.EventName);
    DeleteLeftEvents(Form);
    ShowSheetOf(event.PtEventIFN);
    return true;
}

bool RemoveEvent(TfrmChgEvent& Form, const TOrderRefs& SelectedList, const rtl::TStrings& IDs) {
    // Asked before anything is changed; a refusal makes ExecuteChangeEvt return false.
    if (!DispOrdersForEventChange(SelectedList, "The release event will be deleted for the following orders: "))
        return false;
    ChangeEvent(&IDs, "");
    RefileInChanges(IDs, "");
    DeleteLeftEvents(Form);
    // The sheets are rebuilt after the empty events have gone and before the first one is opened,
    // so that the tab does not list deleted events.
    if (frmOrders) frmOrders->InitOrderSheetsForEvtDelay();
    OrdersTabToFirstSheet();
    return true;
}

}  // namespace

bool ExecuteChangeEvt(const TOrderRefs& SelectedList, bool& DestEvtOccur, int& DestPtEvtID, std::string& DestPtEvtName) {
    // front() below needs at least one order.
    if (SelectedList.empty()) return false;
    auto form = rtl::CreateUnique<TfrmChgEvent>(nullptr);
    SetFormPosition(form.get());
    form->FCurrSpecialty = Piece(GetCurrentSpec(), '^', 1);
    ResizeFormToFont(form.get());
    const std::string patientLine = PatientLine(form->FCurrSpecialty);
    WrapToWidth(form->lblPtInfo, form->pnlTop->Width() - 16, patientLine);
    // Grows with the wrapped patient line but keeps at least 36: a label 48 high at top 4 gives
    // 56, while one 13 high gives 21 and so 36.
    form->pnlTop->SetHeight(std::max(36, form->lblPtInfo->Top() + form->lblPtInfo->Height() + 4));
    form->cboSpecialty->SetCaption(patientLine);
    // The first order alone decides which event is offered as the present one, though the choice
    // is applied to the whole selection.
    const std::string ptEvt = GetOrderPtEvtID(SelectedList.front()->ID);
    if (rtl::StrToIntDef(ptEvt, 0) > 0) {
        form->FDefaultPtEvntIFN = rtl::StrToIntDef(ptEvt, 0);
        form->FDefaultEvntIFN = rtl::StrToIntDef(Piece(EventInfo(ptEvt), '^', 2), 0);
    }
    // Reads FDefaultEvntIFN, so it has to follow the block above.
    form->LoadSpecialtyList();
    form->ShowModal();
    // Saved before the result is looked at, so the size and place are kept after Cancel too.
    SaveUserBounds(form.get());
    if (!form->FOKPress) return false;
    rtl::TStringList ids;
    for (const TOrder* order : SelectedList) ids.Add(order->ID);
    if (form->Removing()) return RemoveEvent(*form, SelectedList, ids);
    return ChangeToEvent(*form, ids, DestEvtOccur, DestPtEvtID, DestPtEvtName);
}

}  // namespace zelt
