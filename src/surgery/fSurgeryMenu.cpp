// The surgery page's writing side and its menus: the report header and editor, the Action and
// Options menus, the text popup of both text boxes and the paste tracking of both.
#include <algorithm>

#include "chart/uChartFrame.h"
#include "controls/QBCtrls.h"
#include "controls/QBCtrlsTree.h"
#include "controls/QBSplitter.h"
#include "documents/copypaste/CopyMonitor.h"
#include "documents/uDocEditing.h"
#include "documents/uSpell.h"
#include "foundation/QBFn.h"
#include "foundation/uConst.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/FindDialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Menus.h"
#include "platform/ui/RichEdit.h"
#include "platform/ui/StdCtrls.h"
#include "surgery/fSurgery.h"
#include "templates/dShared.h"
#include "templates/drawers/fDrawers.h"
#include "templates/editor/fTemplateEditor.h"
#include "templates/editor/fTemplateFieldEditor.h"
#include "templates/rTemplates.h"

namespace zelt {

namespace {
ui::TShortCut CtrlShift(char Key) { return ui::ShortCut(Key, ui::ssCtrl | ui::ssShift); }
}  // namespace

void TfrmSurgery::BuildWriting() {
    cmdVOK = rtl::Create<TQBAlignButton>(this);
    cmdVOK->SetName("cmdVOK");
    cmdVOK->SetParent(pnlLeft);
    cmdVOK->SetCaption("Encounter");
    cmdVOK->SetAlign(ui::alBottom);
    cmdVOK->SetHeight(21);
    cmdVOK->SetVisible(false);
    cmdVOK->OnClick = [this](rtl::TObject*) { Guarded([this] { cmdVOKClick(); }); };
    cmdNewNote = rtl::Create<TQBAlignButton>(this);
    cmdNewNote->SetName("cmdNewNote");
    cmdNewNote->SetParent(pnlLeft);
    cmdNewNote->SetCaption("New Report");
    cmdNewNote->SetAlign(ui::alBottom);
    cmdNewNote->SetHeight(21);
    cmdNewNote->SetVisible(false);
    cmdNewNote->OnClick = [this](rtl::TObject*) { Guarded([this] { mnuActNewClick(); }); };

    pnlWrite = rtl::Create<ui::TPanel>(this);
    pnlWrite->SetName("pnlWrite");
    pnlWrite->SetParent(pnlRight);
    pnlWrite->SetCaption("");
    pnlWrite->SetBevelOuter(ui::bvNone);
    pnlWrite->SetAlign(ui::alClient);
    pnlWrite->SetVisible(false);
    pnlFields = rtl::Create<ui::TPanel>(this);
    pnlFields->SetName("pnlFields");
    pnlFields->SetParent(pnlWrite);
    pnlFields->SetCaption("");
    pnlFields->SetAlign(ui::alTop);
    pnlFields->SetHeight(66);
    bvlNewTitle = ui::Place<ui::TPanel>(this, pnlFields, "bvlNewTitle", 4, 4, 300, 17);
    bvlNewTitle->SetCaption("");
    bvlNewTitle->SetBevelOuter(ui::bvLowered);
    lblNewTitle = ui::Place<ui::TLabel>(this, bvlNewTitle, "lblNewTitle", 1, 1, 296, 15);
    auto label = [this](const char* Name, int Left, int Top, int Width) {
        return ui::Place<ui::TLabel>(this, pnlFields, Name, Left, Top, Width, 15);
    };
    lblRefDate = label("lblRefDate", 316, 5, 130);
    lblAuthor = label("lblAuthor", 460, 5, 170);
    lblVisit = label("lblVisit", 4, 24, 300);
    lblCosigner = label("lblCosigner", 460, 24, 210);
    lblSubject = label("lblSubject", 4, 45, 50);
    lblSubject->SetCaption("Subject:");
    txtSubject = ui::Place<ui::TEdit>(this, pnlFields, "txtSubject", 56, 42, 500, 21);
    txtSubject->SetMaxLength(80);
    txtSubject->SetHint("Subject is limited to a maximum of 80 characters.");
    txtSubject->SetShowHint(true);
    cmdChange = ui::Place<ui::TButton>(this, pnlFields, "cmdChange", 680, 8, 70, 25);
    cmdChange->SetCaption("Change...");
    cmdChange->OnClick = [this](rtl::TObject* Sender) { Guarded([&] { cmdChangeClick(Sender); }); };
    memNewNote = rtl::Create<ui::TRichEdit>(this);
    memNewNote->SetName("memNewNote");
    memNewNote->SetParent(pnlWrite);
    memNewNote->SetAlign(ui::alClient);
    memNewNote->SetPlainText(true);
    memNewNote->SetWantTabs(true);
    memNewNote->SetScrollBars(ui::ssVertical);
    memNewNote->SetMaxLength(2147483645);
    memNewNote->Font()->SetName("Courier New");
    NewEditMonitor = rtl::Create<TCopyPasteDetails>(this);
    NewEditMonitor->SetName("NewEditMonitor");
    NewEditMonitor->SetParent(pnlWrite);
    NewEditMonitor->SetAlign(ui::alBottom);
    NewEditMonitor->SetVisible(false);
    if (TCopyEditMonitor* monitor = NewEditMonitor->EditMonitor()) {
        monitor->SetObjectToMonitor(memNewNote);
        if (IChartFrame* frame = ChartFrame()) monitor->SetCopyMonitor(frame->CopyMonitor());
    }
    memNewNote->OnChange = [this](rtl::TObject*) {
        if (FEditingIndex >= 0) FChanged = true;
    };
    txtSubject->OnChange = [this](rtl::TObject*) {
        if (FEditingIndex >= 0) FChanged = true;
    };
    memNewNote->OnKeyDown = [this](rtl::TObject*, ui::Word& Key, ui::TShiftState Shift) {
        // Shift+Tab and Ctrl+Tab walk the page; Escape steps back out of the editor
        if (Key == ui::VK_TAB && ((Shift & ui::ssShift) || (Shift & ui::ssCtrl))) {
            SelectNext(memNewNote, !(Shift & ui::ssShift), true);
            Key = 0;
        } else if (Key == ui::VK_ESCAPE) {
            SelectNext(memNewNote, false, true);
            Key = 0;
        }
    };
    // while writing, the tree gives way before the editor gets narrower than its lines
    sptHorz->OnCanResize = [this](rtl::TObject*, int& NewSize, bool&) {
        if (!Writing()) return;
        NewSize = std::min(NewSize, std::max(sptHorz->MinSize(), ClientWidth() - sptHorz->Width() - EditorMinWidth()));
    };
    auto pageResize = OnResize;
    OnResize = [this, pageResize](rtl::TObject* Sender) {
        if (pageResize) pageResize(Sender);
        KeepEditorWidth();
    };
    pnlFields->OnResize = [this](rtl::TObject*) {
        // Change... at the right edge, the author and cosigner right-aligned before it
        const int width = pnlFields->ClientWidth();
        cmdChange->SetLeft(std::max(0, width - cmdChange->Width() - 4));
        const int right = cmdChange->Left() - 8;
        for (ui::TLabel* label : {lblAuthor, lblCosigner}) {
            const int w = TextWidthByFont(label->Font(), label->Caption()) + 2;
            label->SetBounds(std::max(0, right - w), label->Top(), w, label->Height());
        }
        txtSubject->SetWidth(std::max(60, right - txtSubject->Left()));
        // the date stands in the middle, unless that crowds the title
        lblRefDate->SetWidth(std::max(20, TextWidthByFont(lblRefDate->Font(), lblRefDate->Caption()) + 2));
        const int titleEnd = bvlNewTitle->Left() + bvlNewTitle->Width();
        int left = (width - lblRefDate->Width()) / 2;
        if (left < titleEnd + 6) left = titleEnd;
        lblRefDate->SetLeft(left);
    };
    tvSurgery->SetTabOrder(0);

    timAutoSave = rtl::Create<ui::TTimer>(this);
    timAutoSave->SetName("timAutoSave");
    timAutoSave->SetEnabled(false);
    timAutoSave->SetInterval(300000);
    timAutoSave->OnTimer = [this](rtl::TObject*) { Guarded([this] { DoAutoSave(1); }); };

    frmDrawers->SetNewNoteButton(cmdNewNote);
    frmDrawers->SetRichEditControl(memNewNote);
}

void TfrmSurgery::BuildActionMenu() {
    mnuAction = AddItem(mnuSurgery->Items(), "mnuAction", "&Action");
    mnuAction->SetGroupIndex(4);
    auto action = [this](const char* Name, const std::string& Caption, std::function<void()> Run,
                         ui::TShortCut Key = 0) {
        ui::TMenuItem* item = AddItem(mnuAction, Name, Caption);
        item->OnClick = [this, Run](rtl::TObject*) { Guarded(Run); };
        if (Key) item->SetShortCut(Key);
        return item;
    };
    mnuActNew = action("mnuActNew", "&New Report", [this] { mnuActNewClick(); }, CtrlShift('N'));
    mnuActNew->SetVisible(false);
    mnuActAddend = action("mnuActAddend", "&Make Addendum...", [this] { mnuActAddendClick(); }, CtrlShift('M'));
    // interdisciplinary entries are not written on this tab
    mnuActAddIDEntry = AddItem(mnuAction, "mnuActAddIDEntry", "Add Ne&w Entry to Interdisciplinary Note");
    mnuActDetachFromIDParent = AddItem(mnuAction, "mnuActDetachFromIDParent", "Detac&h from Interdisciplinary Note");
    for (ui::TMenuItem* item : {mnuActAddIDEntry, mnuActDetachFromIDParent}) {
        item->SetVisible(false);
        item->SetEnabled(false);
    }
    AddItem(mnuAction, nullptr, "-");
    mnuActChange = action("mnuActChange", "&Change Title...", [this] { mnuActChangeClick(); }, CtrlShift('C'));
    mnuActLoadBoiler = action("mnuActLoadBoiler", "Reload &Boilerplate Text",
                              [this] { mnuActLoadBoilerClick(mnuActLoadBoiler); });
    AddItem(mnuAction, nullptr, "-");
    mnuActSignList = action("mnuActSignList", "Add to Signature &List", [this] { mnuActSignListClick(); });
    mnuActDelete = action("mnuActDelete", "&Delete Report", [this] { mnuActDeleteClick(mnuActDelete); },
                          CtrlShift('D'));
    mnuActEdit = action("mnuActEdit", "&Edit Report...", [this] { mnuActEditClick(); }, CtrlShift('E'));
    mnuActSave = action("mnuActSave", "S&ave without Signature", [this] { mnuActSaveClick(); }, CtrlShift('A'));
    mnuActSign = action("mnuActSign", "Si&gn Report Now...", [this] { mnuActSignClick(); }, CtrlShift('G'));
    mnuActIdentifyAddlSigners = action("mnuActIdentifyAddlSigners", "&Identify Additional Signers",
                                       [this] { mnuActIdentifyAddlSignersClick(); });
}

void TfrmSurgery::BuildOptionsMenu() {
    mnuOptions = AddItem(mnuSurgery->Items(), "mnuOptions", "&Options");
    mnuOptions->SetGroupIndex(5);
    auto item = [this](const char* Name, const char* Caption, std::function<void()> Run) {
        ui::TMenuItem* it = AddItem(mnuOptions, Name, Caption);
        it->OnClick = [this, Run](rtl::TObject*) { Guarded(Run); };
        return it;
    };
    mnuEditTemplates = item("mnuEditTemplates", "Edit &Templates...",
                            [this] { EditTemplatesFrom(ui::GetParentForm(this), frmDrawers->tvTemplates()); });
    mnuNewTemplate =
        item("mnuNewTemplate", "Create &New Template...", [this] { EditTemplates(ui::GetParentForm(this), true); });
    AddItem(mnuOptions, nullptr, "-");
    mnuEditSharedTemplates = item("mnuEditSharedTemplates", "Edit &Shared Templates...", [this] {
        EditTemplatesFrom(ui::GetParentForm(this), frmDrawers->tvTemplates(), false, "", true);
    });
    mnuNewSharedTemplate = item("mnuNewSharedTemplate", "&Create New Shared Template...",
                                [this] { EditTemplates(ui::GetParentForm(this), true, "", true); });
    AddItem(mnuOptions, nullptr, "-");
    mnuEditDialgFields = item("mnuEditDialgFields", "Edit Template &Fields", [] { EditDialogFields(); });
    mnuOptions->OnClick = [this](rtl::TObject*) { OptionsMenuOpened(); };
}

void TfrmSurgery::OptionsMenuOpened() {
    const bool personal = frmDrawers->CanEditTemplates();
    const bool shared = frmDrawers->CanEditShared();
    mnuEditTemplates->SetEnabled(personal);
    mnuNewTemplate->SetEnabled(personal);
    mnuEditSharedTemplates->SetEnabled(shared);
    mnuNewSharedTemplate->SetEnabled(shared);
    mnuEditDialgFields->SetEnabled(CanEditTemplateFields());
}

void TfrmSurgery::BuildTextMenu() {
    popNoteMemo = rtl::Create<ui::TPopupMenu>(this);
    popNoteMemo->SetName("popNoteMemo");
    ui::TMenuItem* root = popNoteMemo->Items();
    auto make = [this, root](const char* Name, const char* Caption, std::function<void()> Run,
                             ui::TShortCut Key = 0) {
        ui::TMenuItem* item = AddItem(root, Name, Caption);
        if (Run) item->OnClick = [this, Run](rtl::TObject*) { Guarded(Run); };
        if (Key) item->SetShortCut(Key);
        return item;
    };
    // through the box itself, so that its copy/paste monitor sees them
    popNoteMemoCut = make("popNoteMemoCut", "Cu&t", [this] {
        if (ui::TCustomEdit* edit = ClipboardTarget(); edit && !edit->ReadOnly()) edit->CutToClipboard();
    }, ui::ShortCut('X', ui::ssCtrl));
    popNoteMemoCopy = make("popNoteMemoCopy", "&Copy", [this] {
        if (ui::TCustomEdit* edit = ClipboardTarget()) edit->CopyToClipboard();
    }, ui::ShortCut('C', ui::ssCtrl));
    auto paste = [this] {
        if (ui::TCustomEdit* edit = ClipboardTarget(); edit && !edit->ReadOnly()) edit->PasteFromClipboard();
    };
    popNoteMemoPaste = make("popNoteMemoPaste", "&Paste", paste, ui::ShortCut('V', ui::ssCtrl));
    popNoteMemoPaste2 = make("popNoteMemoPaste2", "Paste2", paste, ui::ShortCut(ui::VK_INSERT, ui::ssShift));
    popNoteMemoPaste2->SetVisible(false);
    make(nullptr, "-", nullptr);
    popNoteMemoReformat = make("popNoteMemoReformat", "Reformat Paragraph", [this] {
        if (FEditingIndex >= 0) ReformatMemoParagraph(memNewNote);
    }, CtrlShift('R'));
    popNoteMemoSaveContinue = make("popNoteMemoSaveContinue", "Save && Continue Editing", [this] {
        FChanged = true;
        DoAutoSave(1);
    }, CtrlShift('S'));
    popNoteMemoSaveContinue->SetVisible(false);
    popNoteMemoFind = make("popNoteMemoFind", "&Find in Selected Document", [this] { ShowFindDialog(false); });
    popNoteMemoReplace = make("popNoteMemoReplace", "&Replace Text", [this] { ShowFindDialog(true); });
    popNoteMemoSpellSep = make("popNoteMemoSpellSep", "-", nullptr);
    popNoteMemoGrammar = make("popNoteMemoGrammar", "Check &Grammar", [this] { CheckNoteText(true); });
    popNoteMemoSpell = make("popNoteMemoSpell", "C&heck Spelling", [this] { CheckNoteText(false); });
    make(nullptr, "-", nullptr);
    popNoteMemoAddTemplate = make("popNoteMemoAddTemplate", "Copy into New &Template", [this] {
        if (FEditCtrl && FEditCtrl->SelLength() > 0)
            EditTemplatesFrom(ui::GetParentForm(this), frmDrawers->tvTemplates(), true, FEditCtrl->SelText());
    });
    make(nullptr, "-", nullptr);
    popNoteMemoSignList = make("popNoteMemoSignList", "Add to Signature &List", [this] { mnuActSignListClick(); });
    popNoteMemoDelete = make("popNoteMemoDelete", "&Delete Report", [this] { mnuActDeleteClick(popNoteMemoDelete); });
    popNoteMemoEdit = make("popNoteMemoEdit", "&Edit Report", [this] { mnuActEditClick(); });
    popNoteMemoAddend = make("popNoteMemoAddend", "&Make Addendum", [this] { mnuActAddendClick(); });
    popNoteMemoSave = make("popNoteMemoSave", "S&ave without Signature", [this] { mnuActSaveClick(); });
    popNoteMemoSign = make("popNoteMemoSign", "&Sign Report Now", [this] { mnuActSignClick(); });
    popNoteMemoAddlSign =
        make("popNoteMemoAddlSign", "&Identify Additional Signers", [this] { mnuActIdentifyAddlSignersClick(); });
    make(nullptr, "-", nullptr);
    popNoteMemoPreview = make("popNoteMemoPreview", "Previe&w/Print Current Template",
                              [this] { frmDrawers->mnuPreviewTemplateClick(this); }, ui::ShortCut('W', ui::ssCtrl));
    popNoteMemoInsTemplate = make("popNoteMemoInsTemplate", "Insert Current Template",
                                  [this] { frmDrawers->mnuInsertTemplateClick(this); },
                                  ui::ShortCut(ui::VK_INSERT, ui::ssCtrl));
    popNoteMemoEncounter = make("popNoteMemoEncounter", "Edit Encounter Information", [this] { cmdVOKClick(); },
                                ui::ShortCut('E', ui::ssCtrl));
    popNoteMemo->OnPopup = [this](rtl::TObject*) { popNoteMemoPopup(); };
    memSurgery->SetPopupMenu(popNoteMemo);
    memNewNote->SetPopupMenu(popNoteMemo);

    dlgFindText = rtl::Create<ui::TFindDialog>(this);
    dlgFindText->SetName("dlgFindText");
    dlgFindText->OnFind = [this](rtl::TObject*) { EnsureShared().FindRichEditText(dlgFindText, FindTarget()); };
    dlgReplaceText = rtl::Create<ui::TReplaceDialog>(this);
    dlgReplaceText->SetName("dlgReplaceText");
    dlgReplaceText->OnFind = [this](rtl::TObject*) { EnsureShared().FindRichEditText(dlgReplaceText, FindTarget()); };
    dlgReplaceText->OnReplace = [this](rtl::TObject*) {
        EnsureShared().ReplaceRichEditText(dlgReplaceText, FindTarget());
    };
}

void TfrmSurgery::popNoteMemoPopup() {
    FEditCtrl = dynamic_cast<ui::TCustomEdit*>(popNoteMemo->PopupComponent());
    if (!FEditCtrl) FEditCtrl = memNewNote->Focused() ? static_cast<ui::TCustomEdit*>(memNewNote) : memSurgery;
    const bool selected = FEditCtrl->SelLength() > 0;
    const bool hasText = !FEditCtrl->Text().empty();
    popNoteMemoCut->SetEnabled(selected && !FEditCtrl->ReadOnly());
    popNoteMemoCopy->SetEnabled(selected);
    popNoteMemoPaste->SetEnabled(!FEditCtrl->ReadOnly() && ui::Clipboard()->HasFormat(ui::CF_UNICODETEXT));
    popNoteMemoAddTemplate->SetEnabled(selected && frmDrawers->CanEditTemplates());
    popNoteMemoFind->SetEnabled(hasText);
    // what changes the text only for the report being written
    const bool writing = pnlWrite->Visible();
    popNoteMemoSpell->SetEnabled(writing);
    popNoteMemoGrammar->SetEnabled(writing);
    popNoteMemoReformat->SetEnabled(writing);
    popNoteMemoReplace->SetEnabled(writing && hasText);
    const bool chosen = writing && frmDrawers->TemplatesDrawerOpen() && frmDrawers->tvTemplates()->Selected();
    popNoteMemoPreview->SetEnabled(chosen);
    popNoteMemoInsTemplate->SetEnabled(chosen);
}

ui::TCustomEdit* TfrmSurgery::ClipboardTarget() const {
    if (memNewNote->Focused()) return memNewNote;
    if (memSurgery->Focused()) return memSurgery;
    return FEditCtrl ? FEditCtrl : memSurgery;
}

ui::TCustomRichEdit* TfrmSurgery::FindTarget() const {
    if (auto* edit = dynamic_cast<ui::TCustomRichEdit*>(FEditCtrl)) return edit;
    return pnlWrite->Visible() ? memNewNote : memSurgery;
}

void TfrmSurgery::ShowFindDialog(bool Replace) {
    // at the main window's top, right of the tree
    OpenTextSearch(Replace ? dlgReplaceText : dlgFindText, FindTarget(), pnlLeft->Width());
}

void TfrmSurgery::CheckNoteText(bool Grammar) {
    if (FEditingIndex < 0) return;
    // the host holds the text as it was before the check, and whatever the check made of it
    DoAutoSave(0);
    timAutoSave->SetEnabled(false);
    rtl::TScopeExit after([this] {
        if (FEditingIndex < 0) return;
        FChanged = true;
        DoAutoSave(0);
        StartAutoSave();
    });
    if (Grammar)
        GrammarCheckForControl(memNewNote);
    else
        SpellCheckForControl(memNewNote);
}

void TfrmSurgery::BuildPasteTracking() {
    TrackDocumentPastes(
        ReadOnlyMonitor, NewEditMonitor, [this] { return lstNotes->ItemIEN(); },
        [this] { return lstNotes->ItemIndex() == FEditingIndex; },
        [this](const std::function<void()>& Step) { Guarded(Step); });
}

}  // namespace zelt
