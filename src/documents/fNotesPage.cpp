// The notes page's parts beside its list and views: the interdisciplinary actions, the text popup's
// spelling items, the tree's picture texts for a screen reader, and the checks of a context change
// on the dialogs that may be open over the page.
#include <string>

#include "accessibility/QZ508AccessibilityRouter.h"
#include "accessibility/QZ508ImageListLabeler.h"
#include "accessibility/QZ508StaticText.h"
#include "controls/QBCtrlsTree.h"
#include "documents/fNotes.h"
#include "documents/rDNX.h"
#include "documents/uSpell.h"
#include "encounter/fEncounterFrame.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/DragDrop.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Menus.h"
#include "platform/ui/RichEdit.h"
#include "templates/dShared.h"
#include "templates/drawers/mDrawers.h"
#include "templates/fields/fTemplateDialog.h"

namespace zelt {

// While this is false the interdisciplinary actions stay hidden. Setting it changes nothing on the
// page until EnableDisableIDNotes runs.
bool uIDNotesActive = false;
// Null means that no reminder dialog is open. Code that cancels the dialog tests this pointer
// again afterwards to learn whether it really closed, so it has to be cleared when the dialog goes
// away.
IRemDlgInProgress* frmRemDlg = nullptr;

namespace {

// Actions start hidden, and EnableDisableIDNotes shows them once interdisciplinary notes are
// active.
ui::TAction* MakeAction(rtl::TComponent* Owner, ui::TActionList* List, const char* Name, const char* Caption) {
    auto* action = rtl::Create<ui::TAction>(Owner);
    action->SetName(Name);
    action->SetCaption(Caption);
    action->SetActionList(List);
    action->SetVisible(false);
    return action;
}

ui::TMenuItem* AddMenuItem(rtl::TComponent* Owner, ui::TMenuItem* Parent, const char* Name, const char* Caption) {
    auto* item = rtl::Create<ui::TMenuItem>(Owner);
    item->SetName(Name);
    item->SetCaption(Caption);
    Parent->Add(item);
    return item;
}

// The picture texts come from the shared labeler, so each page labeler only ties them to its own
// control. A null Control gives a labeler tied to nothing.
TQZ508ImageListLabeler* MakeLabeler(rtl::TComponent* Owner, const char* Name, TQZ508ImageListLabeler* Shared,
                                    ui::TWinControl* Control) {
    auto* labeler = rtl::Create<TQZ508ImageListLabeler>(Owner);
    labeler->SetName(Name);
    labeler->SetRemoteLabeler(Shared);
    if (Control) labeler->Components()->Add()->SetComponent(Control);
    return labeler;
}

}  // namespace

// Needs the memos, the trees and Drawers to exist already. BuildTextMenu and BuildSigning add to
// the popup made here, so they have to come later.
void TfrmNotes::BuildPageExtras() {
    FImageFlag = std::make_unique<ui::TBitmap>();

    ActionList = rtl::Create<ui::TActionList>(this);
    ActionList->SetName("ActionList");
    acAttachIDN = MakeAction(this, ActionList, "acAttachIDN", "A&ttach to Interdisciplinary Note");
    acDetachIDN = MakeAction(this, ActionList, "acDetachIDN", "Detac&h from Interdisciplinary Note");
    acAddNewEntryIDN = MakeAction(this, ActionList, "acAddNewEntryIDN", "Add Ne&w Entry to Interdisciplinary Note");

    popNoteMemo = rtl::Create<ui::TPopupMenu>(this);
    popNoteMemo->SetName("popNoteMemo");
    popNoteMemoSpellSep = AddMenuItem(this, popNoteMemo->Items(), "popNoteMemoSpellSep", "-");
    popNoteMemoGrammar = AddMenuItem(this, popNoteMemo->Items(), "popNoteMemoGrammar", "Check &Grammar");
    popNoteMemoSpell = AddMenuItem(this, popNoteMemo->Items(), "popNoteMemoSpell", "C&heck Spelling");
    popNoteMemoGrammar->OnClick = [this](rtl::TObject*) { Guarded([this] { CheckNoteText(true); }); };
    popNoteMemoSpell->OnClick = [this](rtl::TObject*) { Guarded([this] { CheckNoteText(false); }); };
    // BuildTextMenu later wraps this handler and still calls it first.
    popNoteMemo->OnPopup = [this](rtl::TObject*) { popNoteMemoPopup(); };
    // Both memos share one menu, which is why the handler has to ask the popup which control it
    // was opened on.
    memNote->SetPopupMenu(popNoteMemo);
    memNewNote->SetPopupMenu(popNoteMemo);

    TdmodShared& shared = EnsureShared();
    tvNotes->SetImages(shared.imgNotes());
    imgLblNotes = MakeLabeler(this, "imgLblNotes", shared.imgLblNotes(), tvNotes);
    imgLblImages = MakeLabeler(this, "imgLblImages", shared.imgLblImages(), lvNotes);
    imgLblReminders = MakeLabeler(this, "imgLblReminders", shared.imgLblReminders(), Drawers->tvReminders);
    imgLblHealthFactors =
        MakeLabeler(this, "imgLblHealthFactors", shared.imgLblHealthFactorLabels(), Drawers->tvTemplates());

    // static captions are read by the reader in the tab order, and passed over otherwise
    const bool reader = ScreenReaderSystemActive();
    stTitle->SetTabStop(reader);
    stNotes->SetTabStop(reader);
}

// Dragging notes in the tree goes with the three actions: automatic mode lets a mouse press start
// a drag, while manual mode starts none by itself.
void TfrmNotes::EnableDisableIDNotes() {
    for (ui::TAction* action : {acAttachIDN, acDetachIDN, acAddNewEntryIDN}) action->SetVisible(uIDNotesActive);
    ui::DragEventsOf(tvNotes).DragMode = uIDNotesActive ? ui::dmAutomatic : ui::dmManual;
}

void TfrmNotes::ShowVOKControls(bool ShouldShow) {
    fVOKShowing = ShouldShow;
    ResizeAll();
}

void TfrmNotes::popNoteMemoPopup() {
    // A component that is not an edit box gives null here, and TextMenuPopup then disables the
    // clipboard items.
    FEditCtrl = dynamic_cast<ui::TCustomEdit*>(popNoteMemo->PopupComponent());
    // the checks change the note being written, never the one read
    const bool editing = pnlWrite->Visible();
    popNoteMemoGrammar->SetEnabled(editing);
    popNoteMemoSpell->SetEnabled(editing);
}

// AskMode only reports: it puts the loss into WhyNot and sets Result to false. Otherwise "COMMIT"
// in WhyNot closes the dialogs without asking, and an empty WhyNot lets the user answer the
// reminder dialog. BeforeNote picks the template and reminder dialogs, and without it the
// encounter form is checked. A false return means that the reminder dialog stayed open.
bool TfrmNotes::AllowDialogsChange(std::string& WhyNot, bool AskMode, bool BeforeNote, bool& Result) {
    // With no screen object or no active form this is null, the casts below give null too, and
    // those dialogs count as not open.
    ui::TCustomForm* active = ui::Screen ? ui::Screen->ActiveForm() : nullptr;
    if (BeforeNote) {
        if (auto* dialog = dynamic_cast<TfrmTemplateDialog*>(active)) {
            if (AskMode) {
                WhyNot = "A template in progress will be aborted.  ";
                Result = false;
            } else if (WhyNot == "COMMIT") {
                FSilent = true;
                dialog->SetModalResult(ui::mrCancel);
            }
        }
        if (frmRemDlg) {
            if (AskMode) {
                WhyNot = "All current reminder processing information will be discarded.  ";
                Result = false;
            } else if (WhyNot == "COMMIT") {
                FSilent = true;
                // Silent is set before the cancel click, so that the click finds it already on.
                frmRemDlg->SetSilent(true);
                frmRemDlg->btnCancelClick();
            } else if (WhyNot.empty()) {
                frmRemDlg->btnCancelClick();
                // the user kept the dialog open: the change waits
                if (frmRemDlg) {
                    Result = false;
                    return false;
                }
            }
        }
        return true;
    }
    if (auto* dialog = dynamic_cast<TfrmEncounterFrame*>(active)) {
        if (AskMode) {
            // The text is appended here, so reasons gathered earlier in WhyNot are kept.
            WhyNot += "Encounter information being edited will not be saved";
            Result = false;
        } else if (WhyNot == "COMMIT") {
            FSilent = true;
            // Both flags are set before Close, so that the form's closing code finds them in
            // place.
            dialog->SetCancel(true);
            dialog->SetAbort(false);
            dialog->Close();
        }
    }
    return true;
}

}  // namespace zelt
