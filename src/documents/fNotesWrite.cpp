// The notes page's writing beside the editor: the text popup's writing items, the spelling and
// grammar checks of the note being written with their autosave, and the editing index that the
// reminder dialogs follow.
#include "consults/fConsults.h"
#include "controls/QBCtrls.h"
#include "documents/fNotes.h"
#include "documents/uSpell.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/RichEdit.h"
#include "reminders/fReminderTree.h"
#include "reminders/uReminders.h"

namespace zelt {

void TfrmNotes::SetEditingIndex(int Value) {
    FEditingIndex = Value;
    if (Value < 0) {
        // a reminder dialog writes into the note being edited: with none, this tab's dialog goes
        if (KillReminderDialogProc) KillReminderDialogProc(this);
        // a start refused while a note was open left New Note off; with the note closed it is
        // offered again (unless the consults tab writes)
        mnuActNew->SetEnabled(!(frmConsults && frmConsults->EditingIndex() >= 0));
        cmdNewNote->SetEnabled(mnuActNew->Enabled());
    }
    if (frmReminderTree) frmReminderTree->EnableActions();
}

// "Save && Continue Editing" first, and after the checks the edit, addendum and save actions, each
// as the Action menu has it.
void TfrmNotes::BuildWritingPopup() {
    auto item = [this](const char* Name, const std::string& Caption, std::function<void()> Run) {
        auto* it = rtl::Create<ui::TMenuItem>(this);
        it->SetName(Name);
        it->SetCaption(Caption);
        if (Run) it->OnClick = [this, Run](rtl::TObject*) { Guarded(Run); };
        return it;
    };
    popNoteMemoSaveContinue = item("popNoteMemoSaveContinue", "Save && Continue Editing", [this] {
        FChanged = true;
        DoAutoSave(1);
    });
    popNoteMemo->Items()->Insert(0, popNoteMemoSaveContinue);
    popNoteMemoWriteSep = item("popNoteMemoWriteSep", "-", nullptr);
    popNoteMemoEdit = item("popNoteMemoEdit", mnuActEdit->Caption(), [this] { acEditNoteExecute(); });
    popNoteMemoAddend = item("popNoteMemoAddend", mnuActAddend->Caption(), [this] { acAddendumExecute(); });
    popNoteMemoSave = item("popNoteMemoSave", mnuActSave->Caption(), [this] { acSaveNoSigExecute(); });
    for (ui::TMenuItem* it : {popNoteMemoWriteSep, popNoteMemoEdit, popNoteMemoAddend, popNoteMemoSave})
        popNoteMemo->Items()->Add(it);
    auto opened = popNoteMemo->OnPopup;
    popNoteMemo->OnPopup = [this, opened](rtl::TObject* Sender) {
        if (opened) opened(Sender);
        // only the note being written can be saved, never the one read beside it
        popNoteMemoSaveContinue->SetEnabled(FEditingIndex >= 0 && FEditCtrl == memNewNote);
        popNoteMemoEdit->SetEnabled(mnuActEdit->Enabled());
        popNoteMemoAddend->SetEnabled(mnuActAddend->Enabled());
        popNoteMemoSave->SetEnabled(mnuActSave->Enabled());
    };
}

void TfrmNotes::CheckNoteText(bool Grammar) {
    // the host holds the text as it was before the check, and whatever the check made of it
    DoAutoSave(0);
    timAutoSave->SetEnabled(false);
    auto after = [this] {
        if (FEditingIndex < 0) return;
        FChanged = true;
        DoAutoSave(0);
        StartAutoSave();
    };
    try {
        if (Grammar)
            GrammarCheckForControl(memNewNote);
        else
            SpellCheckForControl(memNewNote);
    } catch (...) {
        after();
        throw;
    }
    after();
}

}  // namespace zelt
