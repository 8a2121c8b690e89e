// The notes page's text popup beyond writing and signing (clipboard, reformat, find and replace,
// templates, consult details) and its Options menu that opens the template editors.
#include <string>

#include "broker/QBNet.h"
#include "consults/rConsultNotes.h"
#include "controls/QBCtrls.h"
#include "documents/fNotes.h"
#include "documents/uDocEditing.h"
#include "foundation/QBFn.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Controls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/FindDialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "platform/ui/RichEdit.h"
#include "reports/fRptBox.h"
#include "templates/dShared.h"
#include "templates/drawers/mDrawers.h"
#include "templates/editor/fTemplateEditor.h"
#include "templates/editor/fTemplateFieldEditor.h"
#include "templates/rTemplates.h"

namespace zelt {

namespace {

// FEditNote.PkgPtr holds this text when the note being written belongs to a consult request.
// TextMenuPopup and ViewConsultDetails compare it whole, trailing comma included, so a reference
// that differs in one character counts as no consult.
constexpr const char* ConsultRoot = "KJY(123,";

// The consult request's list line.
std::string FindConsult(int ConsultIEN) { return sCallV("QBQQCN FIND CONSULT", {ConsultIEN}); }

}  // namespace

// Runs after BuildPageExtras, which creates popNoteMemo and the spelling item that the template
// items are placed behind. The items are built once here; what they may do is settled at each
// opening by TextMenuPopup and, for some, again at the click.
void TfrmNotes::BuildTextMenu() {
    // Makes an item owned by the page but leaves it out of the menu, since the callers insert it
    // at a chosen place. A separator passes nullptr for Run and so gets no click handler.
    auto make = [this](const char* Name, const std::string& Caption, std::function<void()> Run) {
        auto* it = rtl::Create<ui::TMenuItem>(this);
        it->SetName(Name);
        it->SetCaption(Caption);
        // Run is captured by value because the parameter is gone by the time the user clicks.
        if (Run) it->OnClick = [this, Run](rtl::TObject*) { Guarded(Run); };
        return it;
    };
    ui::TMenuItem* items = popNoteMemo->Items();
    // the clipboard items go through the control, so that its copy/paste monitor sees them; the
    // boxes take Ctrl+X, Ctrl+C and Ctrl+V themselves (as menu keys they would be taken from the
    // boxes while the items are disabled by an earlier opening)
    popNoteMemoCut = make("popNoteMemoCut", "Cu&t", [this] {
        // The box is looked up at the click and not when the menu is built, and a null answer
        // makes the click do nothing.
        if (ui::TCustomEdit* edit = ClipboardTarget()) edit->CutToClipboard();
    });
    popNoteMemoCopy = make("popNoteMemoCopy", "&Copy", [this] {
        if (ui::TCustomEdit* edit = ClipboardTarget()) edit->CopyToClipboard();
    });
    popNoteMemoPaste = make("popNoteMemoPaste", "&Paste", [this] {
        if (ui::TCustomEdit* edit = ClipboardTarget()) edit->PasteFromClipboard();
    });
    // Shift+Insert pastes into the box that has the focus; never disabled, as it is never shown
    popNoteMemoPaste2 = make("popNoteMemoPaste2", "&Paste", [this] {
        if (ui::TCustomEdit* edit = ClipboardTarget()) edit->PasteFromClipboard();
    });
    popNoteMemoPaste2->SetShortCut(ui::ShortCut(ui::VK_INSERT, ui::ssShift));
    popNoteMemoPaste2->SetVisible(false);
    popNoteMemoReformat = make("popNoteMemoReformat", "Reformat Paragraph", [this] {
        // Reformatting applies to the note being written alone, whether it has the focus or is the
        // box the popup was opened on. From another box the click has no effect, even though the
        // item is enabled during editing.
        if (memNewNote->Focused() || FEditCtrl == memNewNote) ReformatMemoParagraph(memNewNote);
    });
    popNoteMemoFind = make("popNoteMemoFind", "&Find in Selected Note", [this] { ShowFindDialog(false); });
    popNoteMemoReplace = make("popNoteMemoReplace", "&Replace Text", [this] { ShowFindDialog(true); });
    // after Save && Continue Editing, which stays the first item
    int at = popNoteMemoSaveContinue ? items->IndexOf(popNoteMemoSaveContinue) + 1 : 0;
    // The list order is the menu order, as each insertion moves the place on by one. With the save
    // item at index 0, Cut goes to 1, Copy to 2, Paste to 3, the hidden paste to 4, the separator
    // to 5 and Replace to 8.
    for (ui::TMenuItem* it : {popNoteMemoCut, popNoteMemoCopy, popNoteMemoPaste, popNoteMemoPaste2,
                              make("popNoteMemoClipSep", "-", nullptr), popNoteMemoReformat, popNoteMemoFind,
                              popNoteMemoReplace})
        items->Insert(at++, it);

    popNoteMemoTemplateSep = make("popNoteMemoTemplateSep", "-", nullptr);
    popNoteMemoPreview = make("popNoteMemoPreview", "Previe&w/Print Template",
                              [this] { Drawers->acPreviewTemplateExecute(this); });
    popNoteMemoInsTemplate =
        make("popNoteMemoInsTemplate", "&Insert Template", [this] { Drawers->acInsertTemplateExecute(this); });
    popNoteMemoViewCslt = make("popNoteMemoViewCslt", "View Consult Details", [this] { ViewConsultDetails(); });
    popNoteMemoAddTemplate = make("popNoteMemoAddTemplate", "Copy into New &Template", [this] {
        if (FEditCtrl && FEditCtrl->SelLength() > 0) EditTemplates(ui::GetParentForm(this), true, FEditCtrl->SelText());
    });
    // The place is looked up only now because the eight items above have pushed the spelling item
    // down. If it stood at 2 and they went in before it, it is now at 10 and the template items
    // start at 11.
    at = items->IndexOf(popNoteMemoSpell) + 1;
    for (ui::TMenuItem* it :
         {popNoteMemoTemplateSep, popNoteMemoPreview, popNoteMemoInsTemplate, popNoteMemoViewCslt, popNoteMemoAddTemplate})
        items->Insert(at++, it);

    // The handler set by BuildPageExtras is copied and run first, since it stores the box under
    // the popup in FEditCtrl and TextMenuPopup reads that. Calling popNoteMemo->OnPopup from
    // inside the new handler would call itself without end.
    auto opened = popNoteMemo->OnPopup;
    popNoteMemo->OnPopup = [this, opened](rtl::TObject* Sender) {
        if (opened) opened(Sender);
        TextMenuPopup();
    };

    dlgFindText = rtl::Create<ui::TFindDialog>(this);
    dlgFindText->SetName("dlgFindText");
    dlgFindText->OnFind = [this](rtl::TObject*) {
        // The target is worked out at each search, so the dialog follows a change between reading
        // and writing a note.
        if (auto* edit = FindTarget()) EnsureShared().FindRichEditText(dlgFindText, edit);
    };
    dlgReplaceText = rtl::Create<ui::TReplaceDialog>(this);
    dlgReplaceText->SetName("dlgReplaceText");
    dlgReplaceText->OnFind = [this](rtl::TObject*) {
        if (auto* edit = FindTarget()) EnsureShared().FindRichEditText(dlgReplaceText, edit);
    };
    dlgReplaceText->OnReplace = [this](rtl::TObject*) {
        if (auto* edit = FindTarget()) EnsureShared().ReplaceRichEditText(dlgReplaceText, edit);
    };
}

// Two things decide the states: FEditCtrl, the box the popup was opened on, governs the clipboard
// items, and a visible writing panel governs those that need a note in progress.
void TfrmNotes::TextMenuPopup() {
    const bool editing = pnlWrite->Visible();
    if (FEditCtrl) {
        const bool selected = FEditCtrl->SelLength() > 0;
        popNoteMemoCut->SetEnabled(selected && !FEditCtrl->ReadOnly());
        popNoteMemoCopy->SetEnabled(selected);
        // A read-only box refuses a paste, and so does a clipboard with no text on it, for example
        // one that holds only a picture.
        const bool canPaste = !FEditCtrl->ReadOnly() && ui::Clipboard()->HasFormat(ui::CF_UNICODETEXT);
        popNoteMemoPaste->SetEnabled(canPaste);
        popNoteMemoAddTemplate->SetEnabled(Drawers->CanEditTemplates() && selected);
        popNoteMemoFind->SetEnabled(!FEditCtrl->Text().empty());
    } else {
        for (ui::TMenuItem* it : {popNoteMemoCut, popNoteMemoCopy, popNoteMemoPaste, popNoteMemoAddTemplate})
            it->SetEnabled(false);
    }
    if (editing) {
        popNoteMemoReformat->SetEnabled(true);
        popNoteMemoReplace->SetEnabled(FEditCtrl && !FEditCtrl->Text().empty());
        // A template left selected in the tree does not count while another drawer is the active
        // one.
        const bool template_ = Drawers->ActiveDrawer() == odTemplates && Drawers->tvTemplates()->Selected();
        popNoteMemoPreview->SetEnabled(template_);
        popNoteMemoInsTemplate->SetEnabled(template_);
        popNoteMemoViewCslt->SetEnabled(FEditNote.PkgPtr == ConsultRoot && FEditNote.PkgIEN > 0);
    } else {
        for (ui::TMenuItem* it : {popNoteMemoReformat, popNoteMemoReplace, popNoteMemoPreview, popNoteMemoInsTemplate,
                                  popNoteMemoViewCslt})
            it->SetEnabled(false);
    }
}

// The focus comes before FEditCtrl because Shift+Insert works without the popup, when FEditCtrl
// may still be null or name the box of an earlier opening. The result can be null, so callers test
// it.
ui::TCustomEdit* TfrmNotes::ClipboardTarget() const {
    if (memNewNote->Focused()) return memNewNote;
    if (memNote->Focused()) return memNote;
    return FEditCtrl;
}

// The cast gives null both when no popup has been opened and when the box is not a rich edit. The
// search then falls back to the memo that is showing.
ui::TCustomRichEdit* TfrmNotes::FindTarget() const {
    if (auto* edit = dynamic_cast<ui::TCustomRichEdit*>(FEditCtrl)) return edit;
    return pnlWrite->Visible() ? memNewNote : memNote;
}

// The third argument is the splitter's right edge: with Left at 200 and Width at 5, it is 205.
void TfrmNotes::ShowFindDialog(bool Replace) {
    // at the main window's top, beside the tree
    OpenTextSearch(Replace ? dlgReplaceText : dlgFindText, FindTarget(), splHorz->Left() + splHorz->Width());
}

// The conditions of the menu item are tested again here, together with the box, as the item's
// state does not tell which box the popup was opened on.
void TfrmNotes::ViewConsultDetails() {
    if (!(memNewNote->Focused() || FEditCtrl == memNewNote)) return;
    if (FEditNote.PkgPtr != ConsultRoot || FEditNote.PkgIEN <= 0) return;
    const std::string line = FindConsult(FEditNote.PkgIEN);
    rtl::TStringList detail;
    LoadConsultDetail(&detail, FEditNote.PkgIEN);
    // The service's name is taken from the fourth piece of the list line. For request 57 and the
    // line "57^a^b^EYE" the title reads "Consult Details: #57 - EYE".
    ReportBox(&detail, "Consult Details: #" + std::to_string(FEditNote.PkgIEN) + " - " + Piece(line, '^', 4), true);
}

void TfrmNotes::BuildOptionsMenu() {
    mnuOptions = rtl::Create<ui::TMenuItem>(this);
    mnuOptions->SetName("mnuOptions");
    mnuOptions->SetCaption("&Options");
    mnuOptions->SetGroupIndex(5);
    mnuNotes->Items()->Add(mnuOptions);
    auto item = [this](const char* Name, const std::string& Caption, std::function<void()> Run) {
        auto* it = rtl::Create<ui::TMenuItem>(this);
        it->SetName(Name);
        it->SetCaption(Caption);
        it->OnClick = [this, Run](rtl::TObject*) { Guarded(Run); };
        mnuOptions->Add(it);
        return it;
    };
    mnuEditTemplates = item("mnuEditTemplates", "Edit &Templates...", [this] { EditTemplatesFrom(ui::GetParentForm(this), Drawers->tvTemplates()); });
    mnuNewTemplate =
        item("mnuNewTemplate", "Create &New Template...", [this] { EditTemplates(ui::GetParentForm(this), true); });
    mnuEditSharedTemplates = item("mnuEditSharedTemplates", "Edit &Shared Templates...",
                                  [this] {
                                      EditTemplatesFrom(ui::GetParentForm(this), Drawers->tvTemplates(), false, "", true);
                                  });
    mnuNewSharedTemplate = item("mnuNewSharedTemplate", "&Create New Shared Template...",
                                [this] { EditTemplates(ui::GetParentForm(this), true, "", true); });
    mnuEditDialgFields = item("mnuEditDialgFields", "Edit Template &Fields", [] { EditDialogFields(); });
    // The handler sits on the parent item, so the states of the entries are set when the menu is
    // opened and before one can be chosen.
    mnuOptions->OnClick = [this](rtl::TObject*) { OptionsMenuOpened(); };
}

// The rights are asked for at each opening and not kept, so a change in them shows the next time.
// Personal templates, shared templates and template fields each follow a right of their own.
void TfrmNotes::OptionsMenuOpened() {
    const bool personal = Drawers->CanEditTemplates();
    const bool shared = Drawers->CanEditShared();
    mnuEditTemplates->SetEnabled(personal);
    mnuNewTemplate->SetEnabled(personal);
    mnuEditSharedTemplates->SetEnabled(shared);
    mnuNewSharedTemplate->SetEnabled(shared);
    mnuEditDialgFields->SetEnabled(CanEditTemplateFields());
}

}  // namespace zelt
