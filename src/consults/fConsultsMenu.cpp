// The consults page's text popup (clipboard, find and replace, a new template from the selection),
// its Options menu that opens the template editors, and the way Tab and Shift+Tab go between its
// trees and the text.
#include <functional>
#include <memory>
#include <string>

#include "chart/uChartFrame.h"
#include "consults/fConsults.h"
#include "consults/rConsultNotes.h"
#include "controls/QBCtrls.h"
#include "controls/QBCtrlsTree.h"
#include "documents/uDocEditing.h"
#include "documents/uSpell.h"
#include "foundation/QBFn.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Controls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/FindDialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Menus.h"
#include "platform/ui/RichEdit.h"
#include "reports/uRptBox.h"
#include "templates/dShared.h"
#include "templates/drawers/fDrawers.h"
#include "templates/editor/fTemplateEditor.h"
#include "templates/editor/fTemplateFieldEditor.h"
#include "templates/rTemplates.h"

namespace zelt {

// Builds the popup shared by the consult text, the note list and the results editor, then the
// Options menu and the Tab chain. Opening the popup records in FEditCtrl the control it was opened
// on, and the clipboard items, the find dialogs and the enabling of items work from that field.
// FEditingIndex, negative while no note is being written, holds back the items that change a note.
// ChainPatientPanel puts a key handler on a panel of the main window, and DoHide gives the panel
// its old one back.
void TfrmConsults::BuildTextMenu() {
    popNoteMemo = rtl::Create<ui::TPopupMenu>(this);
    popNoteMemo->SetName("popNoteMemo");
    auto make = [this](const char* Name, const std::string& Caption, std::function<void()> Run) {
        auto* it = rtl::Create<ui::TMenuItem>(this);
        it->SetName(Name);
        it->SetCaption(Caption);
        // The separators pass a null Run and get no handler, since calling an empty std::function
        // throws.
        if (Run) it->OnClick = [this, Run](rtl::TObject*) { Guarded(Run); };
        popNoteMemo->Items()->Add(it);
        return it;
    };
    // through the control, so that its copy monitor sees the copy
    popNoteMemoCut = make("popNoteMemoCut", "Cu&t", [this] {
        // FEditCtrl is null when the popup was last opened on something that is no edit control,
        // so the clipboard handlers test it themselves and do not rely on their items being
        // disabled.
        if (FEditCtrl && !FEditCtrl->ReadOnly()) FEditCtrl->CutToClipboard();
    });
    popNoteMemoCopy = make("popNoteMemoCopy", "&Copy", [this] {
        if (FEditCtrl) FEditCtrl->CopyToClipboard();
    });
    popNoteMemoPaste = make("popNoteMemoPaste", "&Paste", [this] {
        if (FEditCtrl && !FEditCtrl->ReadOnly()) FEditCtrl->PasteFromClipboard();
    });
    // never shown: Ctrl+Shift+S saves the text being written and goes on writing
    popNoteMemoSaveContinue = make("popNoteMemoSaveContinue", "Save && Continue Editing", [this] {
        // The shortcut gets here without the popup being opened, so the test for an open note
        // cannot be left to popNoteMemoPopup.
        if (FEditingIndex < 0) return;
        // Set before the save, which then finds the text marked as changed even if nothing was
        // typed since the last one.
        FChanged = true;
        DoAutoSave(true);
    });
    popNoteMemoSaveContinue->SetShortCut(ui::ShortCut('S', ui::ssCtrl | ui::ssShift));
    popNoteMemoSaveContinue->SetVisible(false);
    make("popNoteMemoClipSep", "-", nullptr);
    // the writing items act on the note being edited, in its editor
    popNoteMemoReformat = make("popNoteMemoReformat", "Reformat Paragraph", [this] {
        // It is enough that the popup was opened on the editor or that the editor has the focus.
        // Either way memResults is reformatted, whatever FEditCtrl is.
        if (FEditingIndex >= 0 && (FEditCtrl == memResults || memResults->Focused())) ReformatMemoParagraph(memResults);
    });
    popNoteMemoFind = make("popNoteMemoFind", "&Find in Selected Note", [this] { ShowFindDialog(false); });
    popNoteMemoReplace = make("popNoteMemoReplace", "&Replace Text", [this] { ShowFindDialog(true); });
    popNoteMemoSpellSep = make("popNoteMemoSpellSep", "-", nullptr);
    popNoteMemoSpell = make("popNoteMemoSpell", "C&heck Spelling", [this] { CheckResultText(false); });
    popNoteMemoGrammar = make("popNoteMemoGrammar", "Check &Grammar", [this] { CheckResultText(true); });
    make("popNoteMemoTemplateSep", "-", nullptr);
    popNoteMemoPreview =
        make("popNoteMemoPreview", "Previe&w/Print Current Template", [this] { frmDrawers->mnuPreviewTemplateClick(this); });
    popNoteMemoInsTemplate =
        make("popNoteMemoInsTemplate", "&Insert Current Template", [this] { frmDrawers->mnuInsertTemplateClick(this); });
    // the request of the note being written, beside the editor
    popNoteMemoViewCslt = make("popNoteMemoViewCslt", "View Consult Details", [this] {
        // The note's own request comes first, so the details match the text being written even
        // when another line is selected in the list. With PkgIEN 0 and list item 512 selected,
        // request 512 is shown.
        const int consult = FEditNote.PkgIEN > 0 ? FEditNote.PkgIEN : static_cast<int>(lstConsults->ItemIEN());
        if (consult <= 0) return;
        rtl::TStringList detail;
        LoadConsultDetail(&detail, consult);
        ReportBox(&detail, "Consult Details: #" + std::to_string(consult), true);
    });
    popNoteMemoVOK = make("popNoteMemoVOK", "Edit Encounter Information", [this] { cmdVOKClick(); });
    popNoteMemoVOK->SetShortCut(ui::ShortCut('E', ui::ssCtrl));
    // popNoteMemoPopup does not touch this item, so opening the popup does not turn it on.
    popNoteMemoVOK->SetEnabled(false);
    popNoteMemoAddTemplate = make("popNoteMemoAddTemplate", "Copy into New &Template", [this] {
        // The selected text is handed to the template editor, so without a selection the editor is
        // not opened.
        if (FEditCtrl && FEditCtrl->SelLength() > 0)
            EditTemplatesFrom(ui::GetParentForm(this), frmDrawers->tvTemplates(), true, FEditCtrl->SelText());
    });
    // OnPopup fires just before the menu appears, so FEditCtrl and the item states are set in time
    // for the clicks.
    popNoteMemo->OnPopup = [this](rtl::TObject*) { popNoteMemoPopup(); };
    memConsult->SetPopupMenu(popNoteMemo);
    lstNotes->SetPopupMenu(popNoteMemo);
    memResults->SetPopupMenu(popNoteMemo);

    // Worked out at each find or replace, not once when the dialogs are built, so a search follows
    // the control the popup was last opened on. With no control, or one that is no rich edit, the
    // consult text is searched.
    auto target = [this]() -> ui::TCustomRichEdit* {
        if (auto* rich = dynamic_cast<ui::TCustomRichEdit*>(FEditCtrl)) return rich;
        return memConsult;
    };
    dlgFindText = rtl::Create<ui::TFindDialog>(this);
    dlgFindText->SetName("dlgFindText");
    dlgFindText->OnFind = [this, target](rtl::TObject*) { EnsureShared().FindRichEditText(dlgFindText, target()); };
    dlgReplaceText = rtl::Create<ui::TReplaceDialog>(this);
    dlgReplaceText->SetName("dlgReplaceText");
    dlgReplaceText->OnFind = [this, target](rtl::TObject*) { EnsureShared().FindRichEditText(dlgReplaceText, target()); };
    dlgReplaceText->OnReplace = [this, target](rtl::TObject*) {
        EnsureShared().ReplaceRichEditText(dlgReplaceText, target());
    };
}

// Sets the items afresh at each opening, because the selection, the clipboard and the note being
// edited change in between. The cast gives null for a component that is no edit control, and that
// picks the branch below.
void TfrmConsults::popNoteMemoPopup() {
    FEditCtrl = dynamic_cast<ui::TCustomEdit*>(popNoteMemo->PopupComponent());
    if (FEditCtrl) {
        const bool selected = FEditCtrl->SelLength() > 0;
        popNoteMemoCut->SetEnabled(selected && !FEditCtrl->ReadOnly());
        popNoteMemoCopy->SetEnabled(selected);
        // Only text counts: with nothing but a picture on the clipboard, Paste stays disabled.
        popNoteMemoPaste->SetEnabled(!FEditCtrl->ReadOnly() && ui::Clipboard()->HasFormat(ui::CF_UNICODETEXT));
        popNoteMemoAddTemplate->SetEnabled(selected && frmDrawers->CanEditTemplates());
        popNoteMemoFind->SetEnabled(!FEditCtrl->Text().empty());
    } else {
        // Without this the items would keep the states of the previous opening, which belonged to
        // another control.
        for (ui::TMenuItem* it : {popNoteMemoCut, popNoteMemoCopy, popNoteMemoPaste, popNoteMemoAddTemplate,
                                  popNoteMemoFind})
            it->SetEnabled(false);
    }
    // what writes acts on the note being edited, in its editor
    const bool writing = FEditCtrl == memResults && FEditingIndex >= 0;
    // Both conditions are needed: opened on the consult text while note 3 is being edited, writing
    // is false and these items are off. Index 0 is a valid note, hence the test for >= 0.
    for (ui::TMenuItem* it : {popNoteMemoReplace, popNoteMemoPreview, popNoteMemoInsTemplate, popNoteMemoViewCslt,
                              popNoteMemoSpell, popNoteMemoGrammar, popNoteMemoReformat})
        it->SetEnabled(writing);
}

// Saves, runs the check with timed saving off, then marks the text as changed and saves again,
// whether the check returns or throws.
void TfrmConsults::CheckResultText(bool Grammar) {
    if (FEditingIndex < 0) return;
    // the host holds the text as it was before the check, and whatever the check made of it
    DoAutoSave(false);
    // Stopped so that no timed save falls in the middle of the check.
    timAutoSave->SetEnabled(false);
    auto after = [this] {
        // If no note is being edited any more when the check ends, there is nothing to save and
        // the timer stays off.
        if (FEditingIndex < 0) return;
        FChanged = true;
        DoAutoSave(false);
        // An interval of 0 means there is no timed saving to resume.
        if (timAutoSave->Interval() != 0) timAutoSave->SetEnabled(true);
    };
    try {
        if (Grammar)
            GrammarCheckForControl(memResults);
        else
            SpellCheckForControl(memResults);
    } catch (...) {
        // A check that fails halfway may have changed part of the text already, so it is saved and
        // the timer restarted before the exception goes on to the caller.
        after();
        throw;
    }
    after();
}

void TfrmConsults::ShowFindDialog(bool Replace) {
    // A cast of null gives null, so the one test below covers both a missing control and one that
    // is no rich edit. The fallback must stay the same as in the target lambda of BuildTextMenu,
    // or the dialog would open for one text and search another.
    ui::TCustomRichEdit* edit = dynamic_cast<ui::TCustomRichEdit*>(FEditCtrl);
    if (!edit) edit = memConsult;
    // at the main window's top, right of the trees
    OpenTextSearch(Replace ? dlgReplaceText : dlgFindText, edit, pnlLeft->Width());
}

void TfrmConsults::BuildOptionsMenu() {
    mnuOptions = rtl::Create<ui::TMenuItem>(this);
    mnuOptions->SetName("mnuOptions");
    mnuOptions->SetCaption("&Options");
    mnuOptions->SetGroupIndex(5);
    mnuConsults->Items()->Add(mnuOptions);
    auto item = [this](const char* Name, const std::string& Caption, std::function<void()> Run) {
        auto* it = rtl::Create<ui::TMenuItem>(this);
        it->SetName(Name);
        it->SetCaption(Caption);
        // Run is not tested here as it is in BuildTextMenu, because each item below passes a
        // handler. An item without one would need that test.
        it->OnClick = [this, Run](rtl::TObject*) { Guarded(Run); };
        mnuOptions->Add(it);
        return it;
    };
    mnuEditTemplates = item("mnuEditTemplates", "Edit &Templates...",
                            [this] { EditTemplatesFrom(ui::GetParentForm(this), frmDrawers->tvTemplates()); });
    mnuNewTemplate =
        item("mnuNewTemplate", "Create &New Template...", [this] { EditTemplates(ui::GetParentForm(this), true); });
    mnuEditSharedTemplates = item("mnuEditSharedTemplates", "Edit &Shared Templates...", [this] {
        EditTemplatesFrom(ui::GetParentForm(this), frmDrawers->tvTemplates(), false, "", true);
    });
    mnuNewSharedTemplate = item("mnuNewSharedTemplate", "&Create New Shared Template...",
                                [this] { EditTemplates(ui::GetParentForm(this), true, "", true); });
    mnuEditDialgFields = item("mnuEditDialgFields", "Edit Template &Fields", [] { EditDialogFields(); });
    // The click of a menu with items comes as it opens, so the rights are applied before the user
    // sees the list.
    mnuOptions->OnClick = [this](rtl::TObject*) { OptionsMenuOpened(); };
}

// Asks for the rights at each opening and keeps no copy. Personal templates, shared templates and
// template fields are three separate rights, so one pair of items can be on while the other is
// off.
void TfrmConsults::OptionsMenuOpened() {
    const bool personal = frmDrawers->CanEditTemplates();
    const bool shared = frmDrawers->CanEditShared();
    mnuEditTemplates->SetEnabled(personal);
    mnuNewTemplate->SetEnabled(personal);
    mnuEditSharedTemplates->SetEnabled(shared);
    mnuNewSharedTemplate->SetEnabled(shared);
    mnuEditDialgFields->SetEnabled(CanEditTemplateFields());
}

void TfrmConsults::WireFocusChain() {
    // The consult tree, then its text, then the documents of the request; Tab past those leaves
    // for the main window's patient panel, Shift+Tab walks back the same way.
    auto move = [](ui::TWinControl* To) {
        // A hidden or disabled control cannot take the focus. The false returned here leaves the
        // key to the old handler.
        if (!To || !To->CanFocus()) return false;
        To->SetFocus();
        return true;
    };
    // Next and Previous are functions called at each key press, so the target is the one that
    // exists at that moment. A null function marks an end of the chain.
    auto chain = [move](ui::TWinControl* From, std::function<ui::TWinControl*()> Next,
                        std::function<ui::TWinControl*()> Previous) {
        // The handler already set is kept and called for the keys not used here. A handler
        // assigned to the control after this would replace the chain, so it has to be set before.
        auto old = From->OnKeyDown;
        From->OnKeyDown = [old, move, Next, Previous](rtl::TObject* Sender, ui::Word& Key, ui::TShiftState Shift) {
            // Ctrl+Tab and Alt+Tab are left alone.
            if (Key == ui::VK_TAB && !(Shift & (ui::ssCtrl | ui::ssAlt))) {
                const bool back = (Shift & ui::ssShift) != 0;
                std::function<ui::TWinControl*()> where = back ? Previous : Next;
                if (where && move(where())) {
                    // Zero marks the key as used up. For Shift+Tab in memConsult, Previous gives
                    // tvConsults, the focus moves there and the old handler is not called.
                    Key = 0;
                    return;
                }
            }
            if (old) old(Sender, Key, Shift);
        };
    };
    // There is no Previous for the first link, so Shift+Tab in the consult tree goes to the old
    // handler.
    chain(tvConsults, [this] { return static_cast<ui::TWinControl*>(memConsult); }, nullptr);
    chain(memConsult, [this] { return static_cast<ui::TWinControl*>(tvCsltNotes); },
          [this] { return static_cast<ui::TWinControl*>(tvConsults); });
    chain(tvCsltNotes,
          [] {
              // With no frame the result is null, which move takes as no target.
              IChartFrame* frame = ChartFrame();
              return frame ? static_cast<ui::TWinControl*>(frame->PatientPanel()) : nullptr;
          },
          [this] { return static_cast<ui::TWinControl*>(memConsult); });
}

// Adds the way back from the patient panel to tvCsltNotes. A panel already chained is skipped:
// chaining it twice would store this page's own handler as the old one, and DoHide would then put
// back the wrong handler.
void TfrmConsults::ChainPatientPanel() {
    IChartFrame* frame = ChartFrame();
    ui::TPanel* panel = frame ? frame->PatientPanel() : nullptr;
    if (!panel || panel == FChainedPatientPanel) return;
    FChainedPatientPanel = panel;
    FOldPatientPanelKeyDown = panel->OnKeyDown;
    // the window may outlive the page at shut-down: the handler then only passes keys on
    panel->OnKeyDown = [this, alive = std::weak_ptr<bool>(FAlive), old = FOldPatientPanelKeyDown](
                           rtl::TObject* Sender, ui::Word& Key, ui::TShiftState Shift) {
        // The alive test has to stay first, since it keeps the rest of the condition from touching
        // members of a page that is gone. The old handler is captured by copy, so the last line
        // works without the page.
        if (!alive.expired() && Key == ui::VK_TAB && (Shift & ui::ssShift) && !(Shift & (ui::ssCtrl | ui::ssAlt)) &&
            tvCsltNotes->CanFocus()) {
            tvCsltNotes->SetFocus();
            Key = 0;
            return;
        }
        if (old) old(Sender, Key, Shift);
    };
}

// Unchains the panel so that Shift+Tab there does not aim at a hidden page. Clearing the pointer
// lets ChainPatientPanel hook the same panel again later.
void TfrmConsults::DoHide() {
    if (FChainedPatientPanel) {
        FChainedPatientPanel->OnKeyDown = FOldPatientPanelKeyDown;
        FChainedPatientPanel = nullptr;
        FOldPatientPanelKeyDown = nullptr;
    }
    TfrmHSplit::DoHide();
}

}  // namespace zelt
