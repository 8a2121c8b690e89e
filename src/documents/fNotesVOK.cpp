// The notes page's encounter panel below the note text, the "Encounter" button and menu item, and
// the drawers each note's encounter allows.
#include <string>

#include "chart/uInit.h"
#include "controls/QBCtrls.h"
#include "controls/QBCtrlsTree.h"
#include "documents/fNotes.h"
#include "documents/rDNX.h"
#include "encounter/rVOK.h"
#include "encounter/uVOK.h"
#include "foundation/QBClasses.h"
#include "foundation/QBFn.h"
#include "foundation/uGlobalVar.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/RichEdit.h"
#include "reminders/uReminders.h"
#include "session/rMisc.h"
#include "session/uCore.h"
#include "templates/drawers/mDrawers.h"

namespace zelt {

// Keeps the encounter panel, its button and the drawers in step with the note selected in the
// list. DisplayVOK takes one of two paths: the row being written is shown from uVOKEdit, another
// selected row through ReadNoteEncounter. On the way ShowVOKButtons records the path in
// FEditingNoteVOKObj, and acEditVOKExecute, run by the button and the menu item alike, reads that
// flag to choose which data it edits. DisplayVOK then redraws the panel from the result.
void TfrmNotes::BuildVOK() {
    // the panel is read from the screen with the note; the keyboard passes it by
    memVOKShow->SetTabStop(false);
    cmdVOK->OnClick = [this](rtl::TObject*) { Guarded([this] { acEditVOKExecute(); }); };
    mnuActVOK = rtl::Create<ui::TMenuItem>(this);
    mnuActVOK->SetName("mnuActVOK");
    mnuActVOK->SetCaption("Encounte&r");
    mnuActVOK->SetEnabled(false);
    mnuActVOK->OnClick = [this](rtl::TObject*) { Guarded([this] { acEditVOKExecute(); }); };
    mnuAction->Add(mnuActVOK);
    // the personal templates and the template rights follow the encounter's location
    if (Encounter) Encounter->Notifier()->NotifyWhenChanged(TNotifyMethod(this, &TfrmNotes::EncounterLocationChanged));
}

void TfrmNotes::EncounterLocationChanged(rtl::TObject*) {
    Drawers->UpdatePersonalTemplates();
    OptionsMenuOpened();
}

// The menu item follows the button's visibility, not its enabled state, so acEditVOKExecute tests
// both again. The null test covers calls made before BuildVOK has created the item.
void TfrmNotes::SetVOKButtonVisible(bool Value) {
    cmdVOK->SetVisible(Value);
    if (mnuActVOK) mnuActVOK->SetEnabled(Value);
}

void TfrmNotes::ShowDrawers(const std::set<int>& Drawers_) {
    TDrawers set;
    for (int d : Drawers_) set.insert(static_cast<TDrawer>(d));
    // the open drawer stays open while it is offered
    TDrawer open = Drawers->ActiveDrawer();
    // With odReminders open, for example, a set holding just odTemplates closes it; open must
    // become odNone as well because it is passed on to DisplayDrawers.
    if (open != odNone && !set.count(open)) {
        Drawers->SetActiveDrawer(odNone);
        open = odNone;
    }
    Drawers->DisplayDrawers(true, open, set, set);
}

void TfrmNotes::VitalsStored(rtl::TObject*) {
    // The first test matters when nothing is being written and nothing is selected: both indexes
    // are then negative and could match.
    if (FEditingIndex >= 0 && lstNotes->ItemIndex() == FEditingIndex) Guarded([this] { DisplayVOK(); });
}

void TfrmNotes::DisplayVOK() {
    memVOKShow->Clear();
    rtl::TStringList lines;
    const int index = lstNotes->ItemIndex();
    if (index >= 0 && index == FEditingIndex) {
        uVOKEdit->AddStrData(&lines);
        // Counted before the vitals go in, so a note with vitals but no other encounter data still
        // gets the placeholder line, above its vitals.
        const bool noData = lines.Count() == 0;
        rtl::TStringList vitals;
        GetVitalsFromDate(&vitals, *uVOKEdit);
        uVOKEdit->AddVitalData(&vitals, &lines);
        ShowVOKButtons(true);
        // Has to follow ShowVOKButtons, which sets the enabled state read here. An enabled button
        // keeps the panel open even when there are no lines.
        ShowVOKControls(cmdVOK->Enabled() || lines.Count() > 0);
        if (noData && fVOKShowing) lines.Insert(0, "<No encounter information entered>");
        memVOKShow->Lines()->Assign(&lines);
        memVOKShow->SetSelStart(0);
        if (InteractiveRemindersActive() && !(FutureEncounter(uVOKEdit.get()) && !SpansIntlDateLine))
            ShowDrawers({odTemplates, odReminders});
        else
            ShowDrawers({odTemplates});
        ResizeAll();
        return;
    }
    ShowVOKButtons(false);
    ShowDrawers({odTemplates});
    ResizeAll();
    if (index < 0) {
        ShowVOKControls(false);
        return;
    }
    bool noData = true;
    if (!ReadNoteEncounter((*lstNotes->Items())[index], *uVOKShow, uVOKEdit.get(), &lines, noData)) {
        ShowVOKControls(false);
        return;
    }
    // For a note that is only displayed the lines alone decide; an enabled button does not open
    // the panel.
    ShowVOKControls(lines.Count() > 0);
    if (noData && fVOKShowing) lines.Insert(0, "<No encounter information entered>");
    memVOKShow->Lines()->Assign(&lines);
    memVOKShow->SetSelStart(0);
}

void TfrmNotes::ShowVOKButtons(bool Editing) {
    if (TimedOut()) return;
    FEditingNoteVOKObj = Editing;
    const bool anytime = AnytimeEncounters();
    bool newNoteVisible = false;
    if (Editing || anytime) {
        SetVOKButtonVisible(true);
        if (Editing) {
            cmdVOK->SetEnabled(CanEditVOK(uVOKEdit.get()));
            newNoteVisible = anytime;
            cmdNewNote->SetVisible(newNoteVisible);
            cmdNewNote->SetEnabled(false);
        } else {
            cmdVOK->SetEnabled(!(Encounter && GetAskVOK(Encounter->Location()) == apDisable));
            newNoteVisible = true;
            cmdNewNote->SetVisible(true);
            cmdNewNote->SetEnabled(!FStarting);
        }
        if (newNoteVisible) SwapVOK = true;
    } else {
        cmdVOK->SetEnabled(false);
        SetVOKButtonVisible(false);
        cmdNewNote->SetVisible(true);
        cmdNewNote->SetEnabled(!FStarting);
    }
    ResizeAll();
}

void TfrmNotes::acEditVOKExecute() {
    if (!cmdVOK->Visible() || !cmdVOK->Enabled()) return;
    // Off while the edit runs, so a second click or the menu item returns at the test above; the
    // guard turns it on again however the method ends, exceptions included.
    cmdVOK->SetEnabled(false);
    rtl::TScopeExit enable([this] { cmdVOK->SetEnabled(true); });
    if (FEditingNoteVOKObj) {
        UpdateVOK(*uVOKEdit, true);
        DisplayVOK();
        return;
    }
    // a displayed note's encounter is edited in the editing slot, which gets its own data back
    TVOKData saved;
    uVOKEdit->CopyVOKData(saved);
    // Guards run in reverse order of declaration: the slot gets its data back first, while saved
    // still exists, and the button is enabled after that.
    rtl::TScopeExit restore([this, &saved] { saved.CopyVOKData(*uVOKEdit); });
    const int64_t ien = lstNotes->ItemIEN();
    bool useShown = false;
    if (ien > 0 && memNote->Lines()->Count() > 0) {
        TActionRec view;
        ActOnDocument(view, static_cast<int>(ien), "VIEW");
        useShown = view.Success;
    }
    if (useShown) uVOKShow->CopyVOKData(*uVOKEdit);
    const bool changed = UpdateVOK(*uVOKEdit, true);
    if (changed && !VOKFrameClosing()) {
        if (useShown) uVOKEdit->CopyVOKData(*uVOKShow);
        DisplayVOK();
    }
}

}  // namespace zelt
