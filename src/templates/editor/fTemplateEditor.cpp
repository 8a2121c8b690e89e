/*
 * Runs the template editor: a shared and a personal tree side by side, with search, properties,
 * saving and closing around them. The constructor builds the controls and connects the handlers,
 * FormCreate loads the templates and fills the trees, and FormDestroy takes it all down in a fixed
 * order. FCurTree names the tree that the property controls follow, and a control's Tag, 0 or 1,
 * says which side it belongs to. Edits change the shared store's own template objects, so closing
 * must either save them or reload the store. EditTemplatesFrom carries the open and selected nodes
 * over from a drawer before it shows the editor modally.
 */
#include "templates/editor/fTemplateEditor.h"

#include <algorithm>
#include <cstdio>

#include "chart/rEventHooks.h"
#include "chart/uInit.h"
#include "documents/fIconLegend.h"
#include "foundation/QBFn.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/DragDrop.h"
#include "session/rMisc.h"
#include "session/uCore.h"
#include "templates/dShared.h"
#include "templates/drawers/fDrawers.h"
#include "templates/drawers/mDrawers.h"
#include "templates/drawers/uDrawerReminders.h"
#include "templates/editor/fFindingTemplates.h"
#include "templates/editor/fTemplateFieldEditor.h"
#include "templates/editor/fTemplateFields.h"
#include "templates/editor/fTemplateObjects.h"
#include "templates/rTemplates.h"

namespace zelt {

int tmplEditorSplitterMiddle = 0;
int tmplEditorSplitterProperties = 0;
int tmplEditorSplitterMain = 0;
int tmplEditorSplitterBoil = 85;
int tmplEditorSplitterNotes = 85;

// The two tables undo each other and must be changed together. In row 1, IdxForced takes 0 to 1
// and ForcedIdx takes 1 back to 0. An entry of -1 means there is no counterpart, so test for it
// before using the result as an index.
const int IdxForced[2][6] = {{0, 1, 2, 3, 4, 5}, {1, 2, 3, -1, -1, -1}};
const int ForcedIdx[2][6] = {{0, 1, 2, 3, 4, 5}, {-1, 0, 1, 2, -1, -1}};

namespace {

// Set as the last step of the constructor, when the controls exist, and cleared by the destructor
// if it still names that editor.
TfrmTemplateEditor* OpenEditor = nullptr;

int64_t UserRUR() { return User ? User->RUR() : 0; }

// The Tag is not decoration: SideOf reads it to tell which tree a shared click handler should work
// on, 1 for personal and 0 for shared.
ui::TBitBtn* NavButton(rtl::TComponent* Owner, ui::TWinControl* Parent, const char* Name, const char* Caption,
                       const char* Hint, int Tag) {
    auto* b = ui::Place<ui::TBitBtn>(Owner, Parent, Name, 0, 2, 50, 22);
    b->SetCaption(Caption);
    b->SetHint(Hint);
    b->SetShowHint(true);
    b->SetTag(Tag);
    return b;
}

// Visible up to the top form (whether the form itself is on the screen yet does not matter).
bool VisibleInForm(const ui::TControl* Control) {
    // The loop stops at the control that has no parent, so the top form's own Visible is not
    // tested. A control that is null counts as visible.
    for (const ui::TControl* c = Control; c && c->Parent(); c = c->Parent())
        if (!c->Visible()) return false;
    return true;
}

// The drawers a tab shows: a drawers frame or form among the form's controls. Several pages of
// one window each have theirs, and the hidden pages' come first once a page was brought to the
// front, so a drawer that is visible wins; the first one found otherwise.
TQBTreeView* DrawerTreeIn(ui::TWinControl* Parent, TQBTreeView*& Hidden) {
    for (int i = 0; i < Parent->ControlCount(); ++i) {
        ui::TControl* c = Parent->Controls(i);
        TQBTreeView* tree = nullptr;
        if (auto* frame = dynamic_cast<TfraDrawers*>(c)) tree = frame->tvTemplates();
        else if (auto* form = dynamic_cast<TfrmDrawers*>(c)) tree = form->tvTemplates();
        if (tree) {
            if (VisibleInForm(c)) return tree;
            // Hidden is passed by reference through the whole recursion and is filled once, so it
            // ends up as the first hidden drawer in the order of the walk.
            if (!Hidden) Hidden = tree;
            continue;
        }
        // A visible drawer found further down ends the search at once. A hidden one does not,
        // because a later sibling may hold a visible one.
        if (auto* w = dynamic_cast<ui::TWinControl*>(c))
            if (TQBTreeView* found = DrawerTreeIn(w, Hidden)) return found;
    }
    return nullptr;
}

// Gives the visible drawer's tree if there is one, otherwise the first hidden one, and nullptr
// when the form has no drawers.
TQBTreeView* DrawerTreeIn(ui::TWinControl* Parent) {
    TQBTreeView* hidden = nullptr;
    TQBTreeView* shown = DrawerTreeIn(Parent, hidden);
    return shown ? shown : hidden;
}

}  // namespace

TfrmTemplateEditor* TemplateEditor() { return OpenEditor; }

// Builds the controls and connects their handlers but loads no templates; that is left to
// FormCreate. Controls are owned by the form, so the raw pointers kept in the fields need no
// delete.
TfrmTemplateEditor::TfrmTemplateEditor(rtl::TComponent* AOwner) : TfrmBase508Form(AOwner) {
    SetName("frmTemplateEditor");
    SetCaption("Template Editor");
    SetPosition(ui::poScreenCenter);
    SetHelpContext(10000);
    SetBorderIcons(ui::biSystemMenu | ui::biMaximize);
    SetClientSize(900, 560);
    SetKeyPreview(true);
    FConsultServices = std::make_unique<rtl::TStringList>();

    auto menuItem = [this](ui::TMenuItem* Parent, const char* Name, const char* Caption,
                           std::function<void(rtl::TObject*)> Click = nullptr) {
        auto* mi = rtl::Create<ui::TMenuItem>(this);
        mi->SetName(Name);
        mi->SetCaption(Caption);
        if (Click) mi->OnClick = std::move(Click);
        Parent->Add(mi);
        return mi;
    };
    auto line = [this](ui::TMenuItem* Parent) {
        auto* mi = rtl::Create<ui::TMenuItem>(this);
        mi->SetCaption("-");
        Parent->Add(mi);
    };
    // Turns a member function into an event handler bound to this form. The handlers live in
    // controls the form owns, so they do not outlast the object they call.
    auto on = [this](void (TfrmTemplateEditor::*Handler)(rtl::TObject*)) {
        return [this, Handler](rtl::TObject* Sender) { (this->*Handler)(Sender); };
    };

    // ---- menus
    mnuMain = rtl::Create<ui::TMainMenu>(this);
    mnuMain->SetName("mnuMain");
    mnuEdit = menuItem(mnuMain->Items(), "mnuEdit", "&Edit");
    mnuAction = menuItem(mnuMain->Items(), "mnuAction", "&Action", on(&TfrmTemplateEditor::mnuTemplateClick));
    mnuNewTemplate = menuItem(mnuAction, "mnuNewTemplate", "&New Template", on(&TfrmTemplateEditor::btnNewClick));
    mnuAutoGen = menuItem(mnuAction, "mnuAutoGen", "&Generate Template", on(&TfrmTemplateEditor::mnuAutoGenClick));
    line(mnuAction);
    mnuTCopy = menuItem(mnuAction, "mnuTCopy", "&Copy Template", on(&TfrmTemplateEditor::mnuNodeCopyClick));
    mnuTPaste = menuItem(mnuAction, "mnuTPaste", "&Paste Template", on(&TfrmTemplateEditor::mnuNodePasteClick));
    mnuTDelete = menuItem(mnuAction, "mnuTDelete", "&Delete Template", on(&TfrmTemplateEditor::mnuNodeDeleteClick));
    mnuSort = menuItem(mnuAction, "mnuSort", "Sort", on(&TfrmTemplateEditor::mnuSortClick));
    line(mnuAction);
    // The main menu has no tree under the mouse, so the item names its tree in FMainMenuTree
    // first. GetTree uses that value while FFromMainMenu is set. The collapse items below work the
    // same way.
    mnuFindShared = menuItem(mnuAction, "mnuFindShared", "Find &Shared Templates", [this](rtl::TObject* Sender) {
        FMainMenuTree = tvShared;
        mnuFindTemplatesClick(Sender);
    });
    mnuFindPersonal = menuItem(mnuAction, "mnuFindPersonal", "&Find Personal Templates", [this](rtl::TObject* Sender) {
        FMainMenuTree = tvPersonal;
        mnuFindTemplatesClick(Sender);
    });
    line(mnuAction);
    mnuShCollapse = menuItem(mnuAction, "mnuShCollapse", "Collapse Shared Tree", [this](rtl::TObject* Sender) {
        FMainMenuTree = tvShared;
        mnuCollapseTreeClick(Sender);
    });
    mnuPerCollapse = menuItem(mnuAction, "mnuPerCollapse", "Collapse Personal Tree", [this](rtl::TObject* Sender) {
        FMainMenuTree = tvPersonal;
        mnuCollapseTreeClick(Sender);
    });
    line(mnuAction);
    mnuRefresh = menuItem(mnuAction, "mnuRefresh", "&Refresh Templates", on(&TfrmTemplateEditor::mnuRefreshClick));
    mnuTemplateIconLegend = menuItem(mnuAction, "mnuTemplateIconLegend", "Template Icon Legend",
                                     on(&TfrmTemplateEditor::mnuTemplateIconLegendClick));
    mnuTools = menuItem(mnuMain->Items(), "mnuTools", "&Tools", on(&TfrmTemplateEditor::mnuToolsClick));
    mnuEditTemplateFields = menuItem(mnuTools, "mnuEditTemplateFields", "Edit Template &Fields",
                                     on(&TfrmTemplateEditor::mnuEditTemplateFieldsClick));
    line(mnuTools);
    mnuImportTemplate = menuItem(mnuTools, "mnuImportTemplate", "&Import Template",
                                 on(&TfrmTemplateEditor::mnuImportTemplateClick));
    mnuExportTemplate = menuItem(mnuTools, "mnuExportTemplate", "&Export Template",
                                 on(&TfrmTemplateEditor::mnuExportTemplateClick));
    dlgExport = rtl::Create<ui::TSaveDialog>(this);
    dlgExport->SetName("dlgExport");
    dlgExport->SetTitle("Export Template");
    dlgExport->SetFilter("Template Files|*.txml|XML Files|*.xml|All Files|*.*");
    dlgExport->SetOptions(ui::ofPathMustExist);
    dlgImport = rtl::Create<ui::TOpenDialog>(this);
    dlgImport->SetName("dlgImport");
    dlgImport->SetTitle("Import Template");
    dlgImport->SetOptions(ui::ofPathMustExist | ui::ofFileMustExist);
    SetMenu(mnuMain);

    popTemplates = rtl::Create<ui::TPopupMenu>(this);
    popTemplates->SetName("popTemplates");
    popTemplates->OnPopup = on(&TfrmTemplateEditor::popTemplatesPopup);
    mnuNodeNew = menuItem(popTemplates->Items(), "mnuNodeNew", "&New Template", on(&TfrmTemplateEditor::btnNewClick));
    mnuNodeAutoGen = menuItem(popTemplates->Items(), "mnuNodeAutoGen", "&Generate Template",
                              on(&TfrmTemplateEditor::mnuAutoGenClick));
    line(popTemplates->Items());
    mnuNodeCopy = menuItem(popTemplates->Items(), "mnuNodeCopy", "&Copy Template",
                           on(&TfrmTemplateEditor::mnuNodeCopyClick));
    mnuNodePaste = menuItem(popTemplates->Items(), "mnuNodePaste", "&Paste Template",
                            on(&TfrmTemplateEditor::mnuNodePasteClick));
    mnuNodeDelete = menuItem(popTemplates->Items(), "mnuNodeDelete", "&Delete Template",
                             on(&TfrmTemplateEditor::mnuNodeDeleteClick));
    mnuNodeSort = menuItem(popTemplates->Items(), "mnuNodeSort", "Sort", on(&TfrmTemplateEditor::mnuSortClick));
    line(popTemplates->Items());
    mnuFindTemplates = menuItem(popTemplates->Items(), "mnuFindTemplates", "&Find Templates",
                                on(&TfrmTemplateEditor::mnuFindTemplatesClick));
    mnuCollapseTree = menuItem(popTemplates->Items(), "mnuCollapseTree", "Collapse &Tree",
                               on(&TfrmTemplateEditor::mnuCollapseTreeClick));

    // ---- bottom row
    pnlBottom = ui::Place<ui::TPanel>(this, this, "pnlBottom", 0, 528, 900, 32);
    pnlBottom->SetAlign(ui::alBottom);
    pnlBottom->SetBevelOuter(ui::bvNone);
    cbEditShared = ui::Place<ui::TCheckBox>(this, pnlBottom, "cbEditShared", 6, 8, 150, 17);
    cbEditShared->SetCaption("E&dit Shared Templates");
    cbEditUser = ui::Place<ui::TCheckBox>(this, pnlBottom, "cbEditUser", 6, 8, 150, 17);
    cbEditUser->SetCaption("E&dit User's Templates");
    cbEditUser->SetVisible(false);
    cbNotes = ui::Place<ui::TCheckBox>(this, pnlBottom, "cbNotes", 216, 8, 150, 17);
    cbNotes->SetCaption("Sh&ow Template Notes");
    btnOK = ui::Place<ui::TButton>(this, pnlBottom, "btnOK", 664, 4, 75, 25);
    btnOK->SetCaption("OK");
    btnCancel = ui::Place<ui::TButton>(this, pnlBottom, "btnCancel", 743, 4, 75, 25);
    btnCancel->SetCaption("Cancel");
    btnCancel->SetCancel(true);
    btnCancel->SetModalResult(ui::mrCancel);
    btnApply = ui::Place<ui::TButton>(this, pnlBottom, "btnApply", 822, 4, 75, 25);
    btnApply->SetCaption("Apply");

    // ---- menu bar row
    pnlMenuBar = ui::Place<ui::TPanel>(this, this, "pnlMenuBar", 0, 0, 900, 28);
    pnlMenuBar->SetAlign(ui::alTop);
    pnlMenuBar->SetBevelOuter(ui::bvNone);
    lblPerOwner = ui::Place<ui::TLabel>(this, pnlMenuBar, "lblPerOwner", 300, 7, 90, 13);
    lblPerOwner->SetCaption("Personal &Owner");
    cboOwner = ui::Place<TQBComboBox>(this, pnlMenuBar, "cboOwner", 392, 3, 200, 21);
    cboOwner->SetStyle(qbcsDropDown);
    cboOwner->SetCaption("Personal Owner");
    lblPerOwner->SetFocusControl(cboOwner);
    btnNew = ui::Place<ui::TButton>(this, pnlMenuBar, "btnNew", 700, 2, 200, 24);
    btnNew->SetCaption("&New Template");
    btnNew->SetAnchors(ui::akTop | ui::akRight);

    // ---- top panel: shared side, copy column, personal side, properties
    pnlTop = ui::Place<ui::TPanel>(this, this, "pnlTop", 0, 28, 900, 300);
    pnlTop->SetAlign(ui::alTop);
    pnlTop->SetBevelOuter(ui::bvNone);
    pnlTop->Constraints()->SetMinHeight(223);

    pnlProperties = ui::Place<ui::TPanel>(this, pnlTop, "pnlProperties", 600, 0, 300, 300);
    pnlProperties->SetAlign(ui::alRight);
    pnlProperties->SetBevelOuter(ui::bvNone);

    // Builds one side of the editor and stores each control in the member passed by reference. Tag
    // does three jobs: it picks the names, the alignment of the panel and, later, the side that
    // SideOf and GetTree work out from a control. A control added here that shares a handler
    // between the sides must get the Tag as well.
    auto side = [&](int Tag, const char* Prefix, const char* Label, const char* TreeCaption, ui::TPanel*& Panel,
                    ui::TLabel*& Lbl, ui::TPanel*& Search, TCaptionEdit*& Edit, ui::TButton*& Find,
                    ui::TCheckBox*& Match, ui::TCheckBox*& Whole, TQBTreeView*& Tree, ui::TPanel*& Bottom,
                    ui::TCheckBox*& Hide, const char* HideCaption, const char* HideHint) {
        const std::string p(Prefix);
        Panel = ui::Place<ui::TPanel>(this, pnlTop, ("pnl" + std::string(Tag ? "Personal" : "Shared")).c_str(),
                                      Tag ? 300 : 0, 0, 260, 300);
        Panel->SetAlign(Tag ? ui::alClient : ui::alLeft);
        Panel->SetBevelOuter(ui::bvNone);
        Lbl = ui::Place<ui::TLabel>(this, Panel, (std::string("lbl") + (Tag ? "Personal" : "Shared")).c_str(), 0, 0,
                                    260, 16);
        Lbl->SetAlign(ui::alTop);
        Lbl->SetCaption(Label);
        Lbl->SetTag(Tag);
        Search = ui::Place<ui::TPanel>(this, Panel, ("pnl" + p + "Search").c_str(), 0, 16, 260, 44);
        Search->SetAlign(ui::alTop);
        Search->SetBevelOuter(ui::bvNone);
        Search->SetTag(Tag);
        // The search row stays hidden until mnuFindTemplatesClick switches it on for this side.
        Search->SetVisible(false);
        Edit = ui::Place<TCaptionEdit>(this, Search, ("edt" + p + "Search").c_str(), 0, 0, 200, 21);
        Edit->SetCaption(TreeCaption);
        Edit->SetTag(Tag);
        Edit->SetAnchors(ui::akLeft | ui::akTop | ui::akRight);
        Find = ui::Place<ui::TButton>(this, Search, ("btn" + p + "Find").c_str(), 204, 0, 56, 21);
        Find->SetCaption("Find");
        Find->SetHint("Find Template");
        Find->SetShowHint(true);
        Find->SetTag(Tag);
        Find->SetEnabled(false);
        Find->SetAnchors(ui::akTop | ui::akRight);
        Match = ui::Place<ui::TCheckBox>(this, Search, ("cb" + p + "MatchCase").c_str(), 0, 24, 90, 17);
        Match->SetCaption("Match Case");
        Match->SetTag(Tag);
        Whole = ui::Place<ui::TCheckBox>(this, Search, ("cb" + p + "WholeWords").c_str(), 130, 24, 120, 17);
        Whole->SetCaption("Whole Words Only");
        Whole->SetTag(Tag);
        Whole->SetAnchors(ui::akTop | ui::akRight);
        Bottom = ui::Place<ui::TPanel>(this, Panel, ("pnl" + p + "Bottom").c_str(), 0, 274, 260, 26);
        Bottom->SetAlign(ui::alBottom);
        Bottom->SetBevelOuter(ui::bvNone);
        Hide = ui::Place<ui::TCheckBox>(this, Bottom, ("cb" + p + "Hide").c_str(), 0, 5, 100, 17);
        Hide->SetCaption(HideCaption);
        Hide->SetHint(HideHint);
        Hide->SetShowHint(true);
        Hide->SetTag(Tag);
        // The tree takes the space that the label, the search row and the bottom row leave over.
        // Hiding the search row therefore gives its height back to the tree.
        Tree = ui::Place<TQBTreeView>(this, Panel, ("tv" + std::string(Tag ? "Personal" : "Shared")).c_str(), 0, 60,
                                      260, 214);
        Tree->SetAlign(ui::alClient);
        Tree->SetCaption(TreeCaption);
        Tree->SetTag(Tag);
        Tree->SetIndent(19);
        Tree->SetNodePiece(2);
        Tree->SetHideSelection(true);
        Tree->SetImages(EnsureShared().imgTemplates());
        Tree->SetPopupMenu(popTemplates);
        Lbl->SetFocusControl(Tree);
        // In automatic mode the control starts a drag itself, so the checks on what may be dragged
        // have to sit in the drag handlers connected further down.
        ui::DragEventsOf(Tree).DragMode = ui::dmAutomatic;
    };
    side(0, "Sh", "&Shared Templates", "Shared Templates", pnlShared, lblShared, pnlShSearch, edtShSearch, btnShFind,
         cbShMatchCase, cbShWholeWords, tvShared, pnlShBottom, cbShHide, "&Hide Inactive",
         "Hide Inactive Shared Templates");
    sbShUp = NavButton(this, pnlShBottom, "sbShUp", "Up", "Move Shared Template Up", 0);
    sbShDown = NavButton(this, pnlShBottom, "sbShDown", "Down", "Move Shared Template Down", 0);
    sbShDelete = NavButton(this, pnlShBottom, "sbShDelete", "Delete", "Delete Shared Template", 0);

    // Aligned left like the shared panel and placed at 260, where that panel ends, so it forms a
    // column between the two trees. The personal panel fills the rest.
    pnlCopyBtns = ui::Place<ui::TPanel>(this, pnlTop, "pnlCopyBtns", 260, 0, 40, 300);
    pnlCopyBtns->SetAlign(ui::alLeft);
    pnlCopyBtns->SetBevelOuter(ui::bvNone);
    lblCopy = ui::Place<ui::TLabel>(this, pnlCopyBtns, "lblCopy", 0, 100, 40, 13);
    lblCopy->SetCaption("Copy");
    lblCopy->SetAlignment(ui::taCenter);
    // The Tag names the side that is copied from, not the one copied to: the left arrow takes a
    // personal template and so carries 1.
    sbCopyLeft = NavButton(this, pnlCopyBtns, "sbCopyLeft", "<--", "Copy Personal Template into Shared Template List", 1);
    sbCopyLeft->SetWidth(36);
    sbCopyRight = NavButton(this, pnlCopyBtns, "sbCopyRight", "-->", "Copy Shared Template into Personal Template List",
                            0);
    sbCopyRight->SetWidth(36);

    side(1, "Per", "&Personal Templates", "Personal Templates", pnlPersonal, lblPersonal, pnlPerSearch, edtPerSearch,
         btnPerFind, cbPerMatchCase, cbPerWholeWords, tvPersonal, pnlPerBottom, cbPerHide, "Hide &Inactive",
         "Hide Inactive Personal Templates");
    sbPerUp = NavButton(this, pnlPerBottom, "sbPerUp", "Up", "Move Personal Template Up", 1);
    sbPerDown = NavButton(this, pnlPerBottom, "sbPerDown", "Down", "Move Personal Template Down", 1);
    sbPerDelete = NavButton(this, pnlPerBottom, "sbPerDelete", "Delete", "Delete Personal Template", 1);
    btnShFind->SetCaption("Find");
    btnPerFind->SetCaption("Find");

    // ---- properties
    gbProperties = ui::Place<ui::TGroupBox>(this, pnlProperties, "gbProperties", 0, 0, 300, 300);
    gbProperties->SetAlign(ui::alClient);
    gbProperties->SetCaption(" Template Properties ");
    auto label = [this](ui::TWinControl* Parent, const char* Name, const char* Caption, int Left, int Top, int Width) {
        auto* l = ui::Place<ui::TLabel>(this, Parent, Name, Left, Top, Width, 13);
        l->SetCaption(Caption);
        return l;
    };
    auto check = [this](ui::TWinControl* Parent, const char* Name, const char* Caption, const char* Hint, int Left,
                        int Top, int Width) {
        auto* c = ui::Place<ui::TCheckBox>(this, Parent, Name, Left, Top, Width, 17);
        c->SetCaption(Caption);
        // An empty hint text leaves hints switched off for the box, as for cbLock.
        if (*Hint) {
            c->SetHint(Hint);
            c->SetShowHint(true);
        }
        return c;
    };
    lblName = label(gbProperties, "lblName", "Na&me:", 8, 20, 80);
    edtName = ui::Place<TCaptionEdit>(this, gbProperties, "edtName", 96, 16, 196, 21);
    edtName->SetMaxLength(60);
    edtName->SetCaption("Name");
    lblName->SetFocusControl(edtName);
    lblType = label(gbProperties, "lblType", "Template T&ype:", 8, 44, 84);
    cbxType = ui::Place<ui::TComboBox>(this, gbProperties, "cbxType", 96, 40, 196, 21);
    // The owner-drawn style means that the items are painted by cbxTypeDrawItem, so a new type
    // needs to be handled there as well.
    cbxType->SetStyle(ui::csOwnerDrawFixed);
    cbxType->SetItemHeight(18);
    lblType->SetFocusControl(cbxType);
    lblRemDlg = label(gbProperties, "lblRemDlg", "Reminder &Dialog:", 8, 68, 84);
    cbxRemDlgs = ui::Place<TQBComboBox>(this, gbProperties, "cbxRemDlgs", 96, 64, 196, 21);
    cbxRemDlgs->SetStyle(qbcsDropDown);
    cbxRemDlgs->SetListItemsOnly(true);
    cbxRemDlgs->SetPieces("2");
    cbxRemDlgs->SetDropDownCount(12);
    cbxRemDlgs->SetCaption("Reminder Dialog");
    lblRemDlg->SetFocusControl(cbxRemDlgs);
    cbActive = check(gbProperties, "cbActive", "A&ctive", "Makes a template or folder active or inactive.", 8, 90, 80);
    cbHideItems = check(gbProperties, "cbHideItems", "Hide Items in Templates Dra&wer",
                        "Hide child items from template drawer view", 96, 90, 196);
    cbExclude = check(gbProperties, "cbExclude", "E&xclude from Group Boilerplate",
                      "Removes this template's boilerplate from the group's boilerplate.", 8, 110, 280);
    gbDialogProps = ui::Place<ui::TGroupBox>(this, gbProperties, "gbDialogProps", 8, 130, 284, 84);
    gbDialogProps->SetCaption("Dialog Properties");
    cbDisplayOnly = check(gbDialogProps, "cbDisplayOnly", "Display Only",
                          "Template boilerplate is for dialog display only, and can not be added to the note.", 8, 16,
                          130);
    cbFirstLine = check(gbDialogProps, "cbFirstLine", "Only Show First Line",
                        "Only show the first line of text in the dialog, but include the entire template in the note",
                        140, 16, 140);
    cbIndent = check(gbDialogProps, "cbIndent", "Indent Dialog Items",
                     "Indent child items in the dialog.  Text insertion remains unchanged", 8, 38, 130);
    cbOneItemOnly = check(gbDialogProps, "cbOneItemOnly", "One Item Only",
                          "Allow only one child item to be selected at a time", 140, 38, 140);
    cbHideDlgItems = check(gbDialogProps, "cbHideDlgItems", "Hide Dialog Items",
                           "Hide child items when parent template is not selected", 8, 60, 130);
    lblLines = label(gbProperties, "lblLines", "Number of Blank &Lines to insert between items", 8, 224, 230);
    edtGap = ui::Place<TCaptionEdit>(this, gbProperties, "edtGap", 240, 220, 20, 21);
    edtGap->SetMaxLength(1);
    edtGap->SetText("0");
    edtGap->SetCaption("Number of Blank Lines to insert between items");
    edtGap->SetHint("Indicates the number of blank lines to insert, in the group boilerplate, between each item's "
                    "boilerplate.");
    edtGap->SetShowHint(true);
    // The range 0 to 3 keeps the value to the single digit that edtGap accepts.
    udGap = ui::Place<ui::TUpDown>(this, gbProperties, "udGap", 260, 220, 16, 21);
    udGap->SetMin(0);
    udGap->SetMax(3);
    udGap->SetAssociate(edtGap);
    lblLines->SetFocusControl(edtGap);
    cbLock = check(gbProperties, "cbLock", "Lock", "", 8, 248, 80);

    // ---- the rows below the top panel
    splMain = ui::Place<ui::TSplitter>(this, this, "splMain", 0, 328, 900, 4);
    splMain->SetAlign(ui::alTop);
    splMain->SetHeight(4);
    splMain->SetMinSize(40);
    pnlLink = ui::Place<ui::TPanel>(this, this, "pnlLink", 0, 332, 900, 26);
    pnlLink->SetAlign(ui::alTop);
    pnlLink->SetBevelOuter(ui::bvNone);
    pnlLink->SetVisible(false);
    lblLink = label(pnlLink, "lblLink", " Associated Title: ", 4, 6, 150);
    cbxLink = ui::Place<TQBComboBox>(this, pnlLink, "cbxLink", 160, 2, 400, 21);
    cbxLink->SetStyle(qbcsDropDown);
    cbxLink->SetPieces("2");
    cbxLink->SetTabPositions("30,5000");
    cbxLink->SetLongList(true);
    cbxLink->SetHideSynonyms(true);
    cbxLink->SetCaption(" Associated Title: ");
    lblLink->SetFocusControl(cbxLink);
    pnlCOM = ui::Place<ui::TPanel>(this, this, "pnlCOM", 0, 358, 900, 26);
    pnlCOM->SetAlign(ui::alTop);
    pnlCOM->SetBevelOuter(ui::bvNone);
    pnlCOM->SetVisible(false);
    lblCOMObj = label(pnlCOM, "lblCOMObj", " COM Object: ", 4, 6, 80);
    cbxCOMObj = ui::Place<TQBComboBox>(this, pnlCOM, "cbxCOMObj", 90, 2, 250, 21);
    cbxCOMObj->SetStyle(qbcsDropDown);
    cbxCOMObj->SetListItemsOnly(true);
    cbxCOMObj->SetPieces("2");
    cbxCOMObj->SetCaption("COM Object");
    lblCOMObj->SetFocusControl(cbxCOMObj);
    lblCOMParam = label(pnlCOM, "lblCOMParam", "  Passed Value: ", 350, 6, 90);
    edtCOMParam = ui::Place<TCaptionEdit>(this, pnlCOM, "edtCOMParam", 444, 2, 300, 21);
    edtCOMParam->SetCaption("Passed Value");
    lblCOMParam->SetFocusControl(edtCOMParam);
    CreateTextArea();

    tmrAutoScroll = rtl::Create<ui::TTimer>(this);
    tmrAutoScroll->SetName("tmrAutoScroll");
    tmrAutoScroll->SetInterval(200);
    tmrAutoScroll->SetEnabled(false);
    tmrAutoScroll->OnTimer = on(&TfrmTemplateEditor::tmrAutoScrollTimer);

    // ---- events
    btnNew->OnClick = on(&TfrmTemplateEditor::btnNewClick);
    btnOK->OnClick = on(&TfrmTemplateEditor::btnOKClick);
    btnCancel->OnClick = on(&TfrmTemplateEditor::btnCancelClick);
    btnApply->OnClick = on(&TfrmTemplateEditor::btnApplyClick);
    cbEditShared->OnClick = cbEditUser->OnClick = on(&TfrmTemplateEditor::cbEditSharedClick);
    cbShHide->OnClick = cbPerHide->OnClick = on(&TfrmTemplateEditor::cbHideClick);
    sbShDelete->OnClick = sbPerDelete->OnClick = on(&TfrmTemplateEditor::sbDeleteClick);
    sbShUp->OnClick = sbPerUp->OnClick = on(&TfrmTemplateEditor::sbMoveUpClick);
    sbShDown->OnClick = sbPerDown->OnClick = on(&TfrmTemplateEditor::sbMoveDownClick);
    sbCopyLeft->OnClick = on(&TfrmTemplateEditor::sbCopyLeftClick);
    sbCopyRight->OnClick = on(&TfrmTemplateEditor::sbCopyRightClick);
    btnShFind->OnClick = btnPerFind->OnClick = on(&TfrmTemplateEditor::btnFindClick);
    edtShSearch->OnChange = edtPerSearch->OnChange = on(&TfrmTemplateEditor::edtSearchChange);
    cbShMatchCase->OnClick = cbShWholeWords->OnClick = cbPerMatchCase->OnClick = cbPerWholeWords->OnClick =
        on(&TfrmTemplateEditor::cbFindOptionClick);
    // while the focus is in a search edit, its find button is the default
    edtShSearch->OnEnter = [this](rtl::TObject*) { SetDefaultButton(btnShFind); };
    edtPerSearch->OnEnter = [this](rtl::TObject*) { SetDefaultButton(btnPerFind); };
    edtShSearch->OnExit = edtPerSearch->OnExit = [this](rtl::TObject*) { SetDefaultButton(nullptr); };
    // Both trees get the same handlers. Where a handler needs to know its tree, the tree is
    // captured by value, since some of these events do not use the sender.
    for (TQBTreeView* tree : {tvShared, tvPersonal}) {
        tree->OnChange = [this](rtl::TObject* Sender, ui::TTreeNode* Node) { tvTreeChange(Sender, Node); };
        tree->OnEnter = on(&TfrmTemplateEditor::tvTreeEnter);
        tree->OnExpanding = [this, tree](rtl::TObject*, ui::TTreeNode* Node, bool& Allow) {
            tvTreeExpanding(tree, Node, Allow);
        };
        tree->OnKeyDown = [this](rtl::TObject* Sender, ui::Word& Key, ui::TShiftState Shift) {
            tvTreeKeyDown(Sender, Key, Shift);
        };
        // Nodes can go at many points, such as a delete, a refresh or a rebuilt branch. This event
        // is the one place where the editor drops its own pointers to them.
        tree->OnDeletion = [this](rtl::TObject*, ui::TTreeNode* Node) { NodeGoing(Node); };
        tree->OnEdited = [this](rtl::TObject* Sender, ui::TTreeNode* Node, std::string& S) {
            tvTreeNodeEdited(Sender, Node, S);
        };
        tree->OnMouseDown = [tree](rtl::TObject*, ui::TMouseButton Button, ui::TShiftState, int X, int Y) {
            // a right click selects the node under it, so the pop-up acts on its tree
            if (Button == ui::mbRight)
                if (ui::TTreeNode* n = tree->GetNodeAt(X, Y)) tree->SetSelected(n);
        };
        tree->OnDragging = [this](rtl::TObject* Sender, ui::TTreeNode* Node, bool& CanDrag) {
            tvTreeDragging(Sender, Node, CanDrag);
        };
        ui::TDragEvents& drag = ui::DragEventsOf(tree);
        drag.OnStartDrag = on(&TfrmTemplateEditor::tvTreeStartDrag);
        drag.OnEndDrag = [this](rtl::TObject* Sender, rtl::TObject*, int, int) { tvTreeEndDrag(Sender); };
        drag.OnDragOver = [this, tree](rtl::TObject*, rtl::TObject* Source, int X, int Y, ui::TDragState,
                                       bool& Accept) {
            // The position is stored before the test, so that code running during the drag, such
            // as a scroll timer, can know where the mouse last was.
            FDragX = X;
            FDragY = Y;
            Accept = tvTreeDragOver(tree, Source, X, Y);
        };
        drag.OnDragDrop = [this, tree](rtl::TObject*, rtl::TObject* Source, int X, int Y) {
            // The target is tested again at the drop, so nothing is moved or copied on the
            // strength of an earlier answer.
            if (tvTreeDragOver(tree, Source, X, Y)) tvTreeDragDrop(tree);
        };
    }
    edtName->OnChange = on(&TfrmTemplateEditor::edtNameOldChange);
    // By the time of the exit event the active control is the one receiving the focus, which lets
    // edtNameExit tell a move to Cancel or Delete from any other.
    edtName->OnExit = [this](rtl::TObject*) { edtNameExit(ActiveControl()); };
    cbActive->OnClick = on(&TfrmTemplateEditor::cbActiveClick);
    cbExclude->OnClick = on(&TfrmTemplateEditor::cbExcludeClick);
    edtGap->OnKeyPress = [this](rtl::TObject*, char32_t& Key) {
        // A character outside ASCII becomes zero here and is dropped like any key that
        // edtGapKeyPress clears. For example é, code 233, is not below 128, so k is '\0' and Key
        // is set to 0.
        char k = Key < 128 ? static_cast<char>(Key) : '\0';
        edtGapKeyPress(k);
        if (k == '\0') Key = 0;
    };
    edtGap->OnChange = on(&TfrmTemplateEditor::edtGapChange);
    // The number beside each box is all that cbClick gets to know which property was clicked, so
    // the two must be kept in step.
    const std::pair<ui::TCheckBox*, int> flags[] = {{cbDisplayOnly, 0}, {cbFirstLine, 1}, {cbOneItemOnly, 2},
                                                    {cbHideDlgItems, 3}, {cbHideItems, 4}, {cbIndent, 5},
                                                    {cbLock, 6}};
    // The index is copied into the handler with an initialiser, so each box keeps its own number
    // after the loop variable is gone.
    for (auto [box, index] : flags) box->OnClick = [this, index = index](rtl::TObject* Sender) { cbClick(Sender, index); };
    cbxType->OnChange = on(&TfrmTemplateEditor::cbxTypeChange);
    cbxType->OnDrawItem = [this](ui::TWinControl*, int Index, ui::TRect Rect, ui::TOwnerDrawState) {
        cbxTypeDrawItem(Index, Rect);
    };
    cbxRemDlgs->OnChange = on(&TfrmTemplateEditor::cbxRemDlgsChange);
    cbxCOMObj->OnChange = on(&TfrmTemplateEditor::cbxCOMObjChange);
    edtCOMParam->OnChange = on(&TfrmTemplateEditor::edtCOMParamChange);
    cbxLink->OnNeedData = [this](rtl::TObject*, const std::string& StartFrom, int Direction, int) {
        cbxLinkNeedData(StartFrom, Direction);
    };
    cbxLink->OnExit = on(&TfrmTemplateEditor::cbxLinkExit);
    cboOwner->OnChange = [this](rtl::TObject*) { NewPersonalUser(cboOwner->ItemIEN()); };
    splMain->OnMoved = [this](rtl::TObject*) { MoveCopyButtons(); };
    OnShow = on(&TfrmTemplateEditor::FormShow);
    OnCloseQuery = [this](rtl::TObject* Sender, bool& CanClose) { FormCloseQuery(Sender, CanClose); };
    OnClose = [this](rtl::TObject*, ui::TCloseAction&) { SaveUserBounds(this); };
    OnCreate = on(&TfrmTemplateEditor::FormCreate);
    OpenEditor = this;
}

// FDestroying is raised first, which keeps edtNameExit from putting up a message if the name box
// loses the focus during the teardown. FormDestroy runs only if FormCreate had begun.
TfrmTemplateEditor::~TfrmTemplateEditor() {
    FDestroying = true;
    if (FCreated) FormDestroy();
    if (OpenEditor == this) OpenEditor = nullptr;
}

// When one of the insertion windows is freed, its global pointer is cleared here. Code that tests
// the pointer, such as mnuEditTemplateFieldsClick, then sees that the window is gone instead of
// using a dead object.
void TfrmTemplateEditor::Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) {
    TfrmBase508Form::Notification(AComponent, Operation);
    if (Operation != rtl::opRemove) return;
    if (AComponent == frmTemplateObjects) frmTemplateObjects = nullptr;
    if (AComponent == frmTemplateFields) frmTemplateFields = nullptr;
}

// Anything without a Tag of 1, including null or an object that is no component, counts as the
// shared side. A new personal control without its Tag would therefore act on the shared tree.
int TfrmTemplateEditor::SideOf(const rtl::TObject* Sender) const {
    if (auto* c = dynamic_cast<const rtl::TComponent*>(Sender)) return c->Tag() == 1 ? ttPersonal : ttShared;
    return ttShared;
}

bool TfrmTemplateEditor::EditableTree(const TQBTreeView* Tree) const {
    return (Tree == tvShared && FCanEditShared) || (Tree == tvPersonal && FCanEditPersonal);
}

// Called for a node about to be deleted. The template forgets the node, and each field that still
// points to it is cleared, so no later command uses freed memory. A new field that holds a node
// across events has to be added here.
void TfrmTemplateEditor::NodeGoing(ui::TTreeNode* Node) {
    if (TTemplate* t = NodeTemplate(Node)) t->RemoveNode(Node);
    if (Node == FBtnNewNode) FBtnNewNode = nullptr;
    if (Node == FCopyNode) FCopyNode = nullptr;
    if (Node == FPasteNode) FPasteNode = nullptr;
    if (Node == FDragNode) FDragNode = nullptr;
    if (Node == FDropNode) FDropNode = nullptr;
    if (Node == FLastDropNode) FLastDropNode = nullptr;
    // With the last hit gone, the next search on that side starts from the first node, because
    // btnFindClick needs both the flag and the node to continue.
    for (int s = 0; s < 2; ++s)
        if (Node == FLastFound[s]) FLastFound[s] = nullptr, FFindNext[s] = false;
}

// ---- Opening

void TfrmTemplateEditor::FormCreate(rtl::TObject*) {
    // From here on the destructor knows that FormDestroy has something to undo.
    FCreated = true;
    SetFormPosition(this);
    ResizeAnchoredFormToFont(this);
    // The hint pause belongs to the whole application. The old value is kept so that FormDestroy
    // can put it back.
    FSavePause = ui::Application->HintHidePause();
    ui::Application->SetHintHidePause(FSavePause * 2);
    FCanDoReminders = false;
    if (DrawerReminders().InteractiveRemindersActive()) {
        cbxRemDlgs->Items()->Assign(&GetTemplateAllowedReminderDialogs());
        FCanDoReminders = cbxRemDlgs->Items()->Count() > 0;
    }
    GetAllActiveCOMObjects(cbxCOMObj->Items());
    FCanDoCOMObjects = cbxCOMObj->Items()->Count() > 0;
    // Stays set until FormShow, so the flag covers all the filling and selecting done before the
    // window appears. RefreshData raises it in the same way while it rebuilds the trees.
    FUpdating = true;
    FFirstShow = true;
    // The table lets ChangeTree switch off the buttons of the tree being left with one loop. Its
    // rows are indexed by the Tag of the tree. The copy button in a row is the one that copies out
    // of that tree, and lblCopy serves both rows.
    FTreeControl[ttShared][tcDel] = sbShDelete;
    FTreeControl[ttShared][tcUp] = sbShUp;
    FTreeControl[ttShared][tcDown] = sbShDown;
    FTreeControl[ttShared][tcLbl] = lblCopy;
    FTreeControl[ttShared][tcCopy] = sbCopyRight;
    FTreeControl[ttPersonal][tcDel] = sbPerDelete;
    FTreeControl[ttPersonal][tcUp] = sbPerUp;
    FTreeControl[ttPersonal][tcDown] = sbPerDown;
    FTreeControl[ttPersonal][tcLbl] = lblCopy;
    FTreeControl[ttPersonal][tcCopy] = sbCopyLeft;
    EnsureShared().SetInEditor(true);
    // The callback holds this form, while the shared module can outlive it. FormDestroy has to
    // remove it again.
    dmodShared->SetOnTemplateLock([this](TTemplate* t) { TemplateLocked(t); });
    gbProperties->SetCaption(" Template Properties ");
    pnlShSearch->SetVisible(false);
    pnlPerSearch->SetVisible(false);
    FCanEditPersonal = true;
    InitTrees();
    // Selecting the first node is what normally makes the personal tree current. With no node to
    // select, ChangeTree does it, so FCurTree is set in both cases.
    if (ui::TTreeNode* first = tvPersonal->Items()->GetFirstNode()) tvPersonal->SetSelected(first);
    else ChangeTree(tvPersonal);
    ClearBackup();
    if (User) {
        cboOwner->Items()->Clear();
        cboOwner->Items()->Add(std::to_string(User->RUR()) + "^" + MixedCase(User->Name()));
        cboOwner->SetItemIndex(0);
    }
    NewPersonalUser(UserRUR());
    cbEditShared->SetVisible(UserTemplateAccessLevel() == TTemplateAccess::taEditor);
    // An editor too starts with the shared tree read only, and has to tick the box to change it.
    FCanEditShared = false;
    SharedEditing();
    // NewPersonalUser calls this only when the right to edit changes. FCanEditPersonal was already
    // true above, so for the user's own templates the buttons would otherwise not be set up.
    HideControls();
    MoveCopyButtons();
    cbShHide->SetChecked(true);
    cbPerHide->SetChecked(true);
    btnApply->SetEnabled(BackupDiffers());
}

// Loads the templates, makes sure that both roots exist, and adds the top nodes. FormCreate and
// RefreshData both use it, so it expects trees without nodes and empty counts that match them.
void TfrmTemplateEditor::InitTrees() {
    LoadTemplateData();
    // the host lists the site's shared root whether it is active or not: one is made only when
    // there is none at all; the host refuses it to a user who may not edit shared templates
    bool anyRoot = false;
    if (Templates)
        for (int i = 0; i < Templates->Count(); ++i)
            if ((*Templates)[i]->RealType() == TTemplateType::ttRoot) anyRoot = true;
    if (!RootTemplate && !anyRoot) {
        TTemplate* root = AddTemplate("0^R^A^Shared Templates");
        // The global is set before the save is tried and taken back if it fails. The error is
        // shown, and the editor opens without a shared root.
        RootTemplate = root;
        rtl::TStringList errors;
        if (!SaveTemplate(root, Templates->IndexOf(root), &errors)) {
            DisplayErrors(&errors);
            // nothing unsaved is left behind to be saved or asked about later
            RootTemplate = nullptr;
            Templates->Remove(root);
        }
    }
    // Unlike the shared root, this one is only added in memory here. It reaches the host with a
    // later save.
    if (!MyTemplate) MyTemplate = AddTemplate("0^P^A^My Templates^^^" + std::to_string(UserRUR()));
    dmodShared->AddTemplateNode(tvPersonal, FEmptyCount[ttPersonal], MyTemplate);
    if (RootTemplate) dmodShared->AddTemplateNode(tvShared, FEmptyCount[ttShared], RootTemplate);
    // These link roots are added beside the shared root, each only if the user may edit that link
    // type. The shared tree can therefore have several top nodes, which cbHideClick allows for.
    if (UserTemplateAccessLevel() == TTemplateAccess::taEditor) {
        if (CanEditLinkType(TTemplateType::ttTitles))
            dmodShared->AddTemplateNode(tvShared, FEmptyCount[ttShared], TitlesTemplate);
        if (CanEditLinkType(TTemplateType::ttConsults))
            dmodShared->AddTemplateNode(tvShared, FEmptyCount[ttShared], ConsultsTemplate);
        if (CanEditLinkType(TTemplateType::ttProcedures))
            dmodShared->AddTemplateNode(tvShared, FEmptyCount[ttShared], ProceduresTemplate);
    }
}

void TfrmTemplateEditor::FormShow(rtl::TObject*) {
    // The form can be shown more than once, but the work below belongs to the first time only.
    if (!FFirstShow) return;
    FUpdating = false;
    FFirstShow = false;
    // A control cannot take the focus before its form is on the screen, so a wish to edit the name
    // is kept in FFocusName until now.
    if (FFocusName && edtName->CanFocus()) {
        edtName->SetFocus();
        edtName->SelectAll();
    }
    AdjustControls4FontChange();
    MoveCopyButtons();
}

// Undoes FormCreate, and the order counts. Changes are saved while the templates still exist,
// callbacks into this form are removed next, then the trees are emptied, the locks given up and
// the store reloaded. Clearing FCreated first keeps the destructor from running it again.
void TfrmTemplateEditor::FormDestroy() {
    FCreated = false;
    // a time-out may end the modal run without a close: the user's own changes are kept still
    if (TimedOut() && !FOK2Close) {
        // Set before the save, so a later close neither asks nor saves a second time. If
        // FormCloseQuery already handled the time-out, the flag is set and this step is skipped.
        FOK2Close = true;
        SaveAtTimeOut();
    }
    tmrAutoScroll->SetEnabled(false);
    FConsultServices.reset();
    ui::Application->SetHintHidePause(FSavePause);
    if (dmodShared) {
        dmodShared->SetOnTemplateLock(nullptr);
        dmodShared->SetInEditor(false);
    }
    // the trees drop their nodes before the templates go
    for (TQBTreeView* tree : {tvShared, tvPersonal}) {
        // Without their handlers the trees can be cleared without calling back into a form that is
        // being taken down. NodeGoing then no longer detaches the nodes one by one, so
        // RemoveAllNodes does it for all of them afterwards.
        tree->OnChange = nullptr;
        tree->OnDeletion = nullptr;
        tree->Items()->Clear();
    }
    RemoveAllNodes();
    ClearBackup();
    // This runs from the destructor, where an exception that escapes would end the program.
    try {
        UnlockAllTemplates();
    } catch (...) {
        // a lost connection: the host gives the locks up with the session
    }
    // the setters changed the store's objects in place: what was not saved must not reach a drawer
    if (dmodShared) dmodShared->Reload();
}

// Makes a tree the current one and answers whether that was a change, so the caller can refresh
// the properties only when needed. Only the current tree keeps its selection visible without the
// focus, which shows the user what the property controls refer to.
bool TfrmTemplateEditor::ChangeTree(TQBTreeView* NewTree) {
    tvShared->SetHideSelection(true);
    tvPersonal->SetHideSelection(true);
    bool result = false;
    if (NewTree != FCurTree) {
        if (FCurTree) {
            const int old = FCurTree->Tag();
            // Only the buttons of the old side are switched off here. Enabling those of the new
            // side depends on its selected node and is left to the caller's refresh.
            for (ui::TControl* c : FTreeControl[old]) c->SetEnabled(false);
        }
        FCurTree = NewTree;
        result = true;
    }
    if (FCurTree) {
        FCurTree->SetHideSelection(false);
        // The focus moves only if it was in the other tree. If the user is typing in an edit box,
        // it stays there.
        if (FCurTree == tvPersonal && tvShared->Focused()) tvPersonal->SetFocus();
        else if (FCurTree == tvShared && tvPersonal->Focused()) tvShared->SetFocus();
    }
    return result;
}

void TfrmTemplateEditor::tvTreeEnter(rtl::TObject* Sender) {
    auto* tree = dynamic_cast<TQBTreeView*>(Sender);
    // Entering the tree that is already current changes nothing, so the properties are not loaded
    // again each time the focus returns.
    if (tree && ChangeTree(tree)) tvTreeChange(tree, tree->Selected());
}

void TfrmTemplateEditor::tvTreeExpanding(TQBTreeView* Tree, ui::TTreeNode* Node, bool& AllowExpansion) {
    const int side = Tree->Tag();
    ui::TCheckBox* hide = side == ttShared ? cbShHide : cbPerHide;
    // ExpandNode is given the opposite of the Hide Inactive box, so ticking the box leaves
    // inactive templates out. It also keeps the count of empty nodes for this side.
    AllowExpansion = dmodShared->ExpandNode(Tree, Node, FEmptyCount[side], !hide->Checked());
    // Refusal comes after ExpandNode on purpose. The children have been made, so a search can walk
    // into them, but the branch does not open before the user's eyes.
    if (FInternalHiddenExpand) AllowExpansion = false;
    if (AllowExpansion) {
        // the open folder's picture
        const int icon = dmodShared->ImgIdx(Node);
        Node->SetImageIndex(icon);
        Node->SetSelectedIndex(icon);
    }
}

void TfrmTemplateEditor::cbHideClick(rtl::TObject* Sender) {
    const int side = SideOf(Sender);
    TQBTreeView* tree = Tree(side);
    ui::TCheckBox* hide = side == ttShared ? cbShHide : cbPerHide;
    if (side == ttShared) {
        // The top nodes are collected before the first Resync, because rebuilding a branch may
        // change the nodes that getNextSibling would be walking along. The personal tree has a
        // single top node and needs no list.
        std::vector<ui::TTreeNode*> tops;
        for (ui::TTreeNode* n = tree->Items()->GetFirstNode(); n; n = n->getNextSibling()) tops.push_back(n);
        for (ui::TTreeNode* n : tops) dmodShared->Resync(n, !hide->Checked(), FEmptyCount[side]);
    } else if (ui::TTreeNode* top = tree->Items()->GetFirstNode()) {
        dmodShared->Resync(top, !hide->Checked(), FEmptyCount[side]);
    }
    if (FCurTree == tree) tvTreeChange(tree, tree->Selected());
    EnableNavControls();
}

// The personal templates can be edited only when they belong to the signed-on user. The controls
// are set again only if that answer changed.
void TfrmTemplateEditor::NewPersonalUser(int64_t UsrIEN) {
    const bool can = UsrIEN == UserRUR();
    if (can != FCanEditPersonal) {
        FCanEditPersonal = can;
        HideControls();
    }
}

void TfrmTemplateEditor::HideControls() {
    sbCopyRight->SetVisible(FCanEditPersonal);
    // Someone who may not edit gets no Hide Inactive box, so it is ticked before it disappears.
    // Otherwise inactive templates could stay in view with no means to hide them.
    if (!FCanEditPersonal) cbPerHide->SetChecked(true);
    cbPerHide->SetVisible(FCanEditPersonal);
    sbPerDelete->SetVisible(FCanEditPersonal);
    sbPerUp->SetVisible(FCanEditPersonal);
    sbPerDown->SetVisible(FCanEditPersonal);
    tvPersonal->SetReadOnly(!FCanEditPersonal);
    MoveCopyButtons();
}

void TfrmTemplateEditor::cbEditSharedClick(rtl::TObject*) {
    FCanEditShared = cbEditShared->Checked();
    SharedEditing();
}

void TfrmTemplateEditor::SharedEditing() {
    // the personal tree is always the signed-on user's
    lblPerOwner->SetVisible(false);
    cboOwner->SetVisible(false);
    sbCopyLeft->SetVisible(FCanEditShared);
    // Works as in HideControls: the box is ticked before it is hidden, so a read-only shared tree
    // shows active templates only.
    if (!FCanEditShared) cbShHide->SetChecked(true);
    cbShHide->SetVisible(FCanEditShared);
    sbShDelete->SetVisible(FCanEditShared);
    sbShUp->SetVisible(FCanEditShared);
    sbShDown->SetVisible(FCanEditShared);
    tvShared->SetReadOnly(!FCanEditShared);
    MoveCopyButtons();
    // The right to edit decides which property controls may be used, so the selected template is
    // shown again.
    if (FCurTree) tvTreeChange(FCurTree, FCurTree->Selected());
    // The shared button row is laid out only while it can be edited, so its places have to be
    // worked out now that the buttons have appeared.
    if (FCanEditShared) AdjustControls4FontChange();
}

void TfrmTemplateEditor::mnuRefreshClick(rtl::TObject*) {
    // An enabled Apply button stands for unsaved changes. It is read again after the save, because
    // btnApplyClick returns no result and leaves the button enabled when something could not be
    // saved.
    if (btnApply->Enabled()) {
        if (InfoBox("All changes must be saved before you can Refresh.  Save Changes?", "Confirmation",
                    ui::MB_YESNO | ui::MB_ICONQUESTION) != ui::IDYES)
            return;
        btnApplyClick(btnApply);
        if (btnApply->Enabled()) {
            InfoBox("Save not completed - unable to refresh.", "Error", ui::MB_OK | ui::MB_ICONERROR);
            return;
        }
    }
    RefreshData();
}

// Throws all nodes and templates away and loads them again. Node pointers do not survive that, so
// the open branches, the selection and the scroll position are kept as ID strings and looked up in
// the new trees.
void TfrmTemplateEditor::RefreshData() {
    TQBTreeView* current = FCurTree;
    std::string expanded[2], selected[2], top[2];
    for (int s = 0; s < 2; ++s) {
        TQBTreeView* tree = Tree(s);
        expanded[s] = tree->GetExpandedIDStr(1, ';');
        selected[s] = tree->Selected() ? tree->GetNodeID(tree->Selected(), 1, ';') : "";
        top[s] = tree->TopItem() ? tree->GetNodeID(tree->TopItem(), 1, ';') : "";
    }
    // The old value is kept rather than assuming false, because a refresh may be called while an
    // update is already going on.
    const bool updating = FUpdating;
    FUpdating = true;
    for (int s = 0; s < 2; ++s) {
        Tree(s)->Items()->BeginUpdate();
        // The nodes go before ReleaseTemplates, since NodeGoing still calls the template behind
        // each node. The count of empty nodes starts again at zero with the empty tree.
        Tree(s)->Items()->Clear();
        FEmptyCount[s] = 0;
    }
    {
        // Ends the update of both trees even if loading fails. Without it they would stop
        // repainting.
        rtl::TScopeExit resume([this, updating] {
            for (int s = 0; s < 2; ++s) Tree(s)->Items()->EndUpdate();
            FUpdating = updating;
        });
        ReleaseTemplates();
        InitTrees();
        for (int s = 0; s < 2; ++s) {
            TQBTreeView* tree = Tree(s);
            // Must come before the two lookups, because child nodes are made only when their
            // parent is expanded. A template that no longer exists gives no node, and that part of
            // the old view is simply not restored.
            dmodShared->ExpandTree(tree, expanded[s], FEmptyCount[s], false);
            if (ui::TTreeNode* n = tree->FindPieceNode(top[s], 1, ';')) tree->SetTopItem(n);
            if (ui::TTreeNode* n = tree->FindPieceNode(selected[s], 1, ';')) tree->SetSelected(n);
        }
    }
    ClearBackup();
    if (current) {
        SetActiveControl(current);
        tvTreeChange(current, current->Selected());
    }
}

void TfrmTemplateEditor::CollapseTree(TQBTreeView* Tree) {
    // The selection moves to the first node beforehand, so it is not left on a node inside a
    // branch that is about to close.
    if (ui::TTreeNode* first = Tree->Items()->GetFirstNode()) Tree->SetSelected(first);
    Tree->FullCollapse();
}

void TfrmTemplateEditor::mnuCollapseTreeClick(rtl::TObject*) { CollapseTree(GetTree()); }

void TfrmTemplateEditor::mnuTemplateIconLegendClick(rtl::TObject*) { ShowIconLegend(ilTemplates, true); }

void TfrmTemplateEditor::mnuToolsClick(rtl::TObject*) {
    mnuEditTemplateFields->SetEnabled(CanEditTemplateFields());
    // Import adds templates, so it is allowed exactly when New Template is. Export needs a
    // selected node that has a template behind it.
    mnuImportTemplate->SetEnabled(btnNew->Enabled());
    mnuExportTemplate->SetEnabled(FCurTree && NodeTemplate(FCurTree->Selected()));
}

// The right is tested again here and not left to the menu item alone. If fields were changed, the
// field window is freed, and Notification then clears the global pointer that other code tests.
void TfrmTemplateEditor::mnuEditTemplateFieldsClick(rtl::TObject*) {
    if (!CanEditTemplateFields()) return;
    // the insertion windows stay on top: out of the field editor's way
    if (frmTemplateObjects) frmTemplateObjects->Hide();
    if (frmTemplateFields) frmTemplateFields->Hide();
    // changed fields: the field window is made again, with the new list, when next asked for
    if (EditDialogFields() && frmTemplateFields) ui::FreeComponent(frmTemplateFields);
}

TQBTreeView* TfrmTemplateEditor::GetTree() {
    // From the main menu the tree the item named comes first, then the current tree, and the
    // shared tree last, so the result is not null.
    if (FFromMainMenu) return FMainMenuTree ? FMainMenuTree : (FCurTree ? FCurTree : tvShared);
    // For the pop-up menu the component it was opened on decides, by its Tag. If there is none,
    // the current tree is used.
    auto* c = dynamic_cast<rtl::TComponent*>(popTemplates->PopupComponent());
    if (!c) return FCurTree ? FCurTree : tvShared;
    return c->Tag() == 1 ? tvPersonal : tvShared;
}

void TfrmTemplateEditor::AdjustControls4FontChange() {
    // Places the controls from the right edge inwards, 2 pixels apart, and gives the rest to Fill.
    // In a row 260 wide with three buttons of 50, left starts at 259 and the buttons land at 209,
    // 157 and 105. That leaves 103, so a Fill at 0 gets 103 - 0 - 1 = 102.
    auto row = [](ui::TWinControl* Row, std::initializer_list<ui::TControl*> FromRight, ui::TControl* Fill) {
        int left = Row->ClientWidth() - 1;
        for (ui::TControl* c : FromRight) {
            left -= c->Width();
            c->SetLeft(left);
            left -= 2;
        }
        // In a narrow window the space left may be negative, so the width is held at 10 or more.
        if (Fill) Fill->SetWidth(std::max(10, left - Fill->Left() - 1));
    };
    if (FCanEditShared) row(pnlShBottom, {sbShDelete, sbShDown, sbShUp}, cbShHide);
    row(pnlPerBottom, {sbPerDelete, sbPerDown, sbPerUp}, cbPerHide);
    row(pnlBottom, {btnApply, btnCancel, btnOK}, nullptr);
    // The width comes from the caption in the present font, plus 25 for the box itself. cbNotes is
    // placed after it, since its position depends on this width.
    cbEditShared->SetWidth(TextWidthByFont(Font(), cbEditShared->Caption()) + 25);
    cbNotes->SetLeft(cbEditShared->Left() + cbEditShared->Width() + 60);
    cbNotes->SetWidth(TextWidthByFont(Font(), cbNotes->Caption()) + 25);
}

// Centres the Copy label and the visible copy buttons as one block beside the shared tree. With a
// tree 214 high at top 16, a label of 13 and two buttons of 22, top is 214 - 13 - 27 - 27 = 147,
// halved to 73, plus 16 = 89. The label goes to 89 and the buttons to 107 and 134. Call it again
// whenever a button is shown or hidden or the tree's height changes.
void TfrmTemplateEditor::MoveCopyButtons() {
    int top = tvShared->Height() - lblCopy->Height();
    for (ui::TControl* b : {static_cast<ui::TControl*>(sbCopyLeft), static_cast<ui::TControl*>(sbCopyRight)})
        if (b->Visible()) top -= b->Height() + 5;
    top = top / 2 + tvShared->Top();
    lblCopy->SetTop(top);
    top += lblCopy->Height() + 5;
    if (sbCopyLeft->Visible()) {
        sbCopyLeft->SetTop(top);
        top += sbCopyLeft->Height() + 5;
    }
    if (sbCopyRight->Visible()) sbCopyRight->SetTop(top);
}

// ---- Find

void TfrmTemplateEditor::mnuFindTemplatesClick(rtl::TObject*) {
    TQBTreeView* tree = GetTree();
    const int side = tree->Tag();
    // The command switches the search row on and off, separately for each side.
    FFindOn[side] = !FFindOn[side];
    ui::TPanel* panel = side == ttShared ? pnlShSearch : pnlPerSearch;
    TCaptionEdit* edit = side == ttShared ? edtShSearch : edtPerSearch;
    ui::TButton* find = side == ttShared ? btnShFind : btnPerFind;
    panel->SetVisible(FFindOn[side]);
    if (FFindOn[side]) {
        if (edit->CanFocus()) edit->SetFocus();
        // The edit may still hold text from an earlier search, so the button follows the text and
        // is not simply disabled.
        find->SetEnabled(!edit->Text().empty());
    }
    // Opening or closing the row ends a running series of searches, and the next one starts at the
    // first node.
    SetFindNext(tree, false);
}

// The flag and the caption change together here, so the button says what the next click will do.
void TfrmTemplateEditor::SetFindNext(TQBTreeView* Tree, bool Value) {
    const int side = Tree->Tag();
    if (FFindNext[side] == Value) return;
    FFindNext[side] = Value;
    (side == ttShared ? btnShFind : btnPerFind)->SetCaption(Value ? "Find Next" : "Find");
}

// Different text makes the last hit meaningless as a starting point, so the button goes back to
// Find. An empty edit disables it.
void TfrmTemplateEditor::edtSearchChange(rtl::TObject* Sender) {
    const int side = SideOf(Sender);
    TCaptionEdit* edit = side == ttShared ? edtShSearch : edtPerSearch;
    (side == ttShared ? btnShFind : btnPerFind)->SetEnabled(!edit->Text().empty());
    SetFindNext(Tree(side), false);
}

void TfrmTemplateEditor::cbFindOptionClick(rtl::TObject* Sender) {
    const int side = SideOf(Sender);
    SetFindNext(Tree(side), false);
    ui::TPanel* panel = side == ttShared ? pnlShSearch : pnlPerSearch;
    TCaptionEdit* edit = side == ttShared ? edtShSearch : edtPerSearch;
    // Only a visible row may take the focus. The user can then go on typing or press Enter for the
    // default button.
    if (panel->Visible() && edit->CanFocus()) edit->SetFocus();
}

void TfrmTemplateEditor::btnFindClick(rtl::TObject* Sender) {
    const int side = SideOf(Sender);
    TQBTreeView* tree = Tree(side);
    TCaptionEdit* edit = side == ttShared ? edtShSearch : edtPerSearch;
    if (edit->Text().empty()) return;
    // Both are needed: the flag can be set while the node is gone, since NodeGoing clears the
    // pointer when a node is deleted. Without a node to go on from, the search starts at the first
    // one.
    const bool next = FFindNext[side] && FLastFound[side];
    ui::TTreeNode* start = next ? FLastFound[side] : tree->Items()->GetFirstNode();
    ui::TTreeNode* found = nullptr;
    {
        // While this is set, tvTreeExpanding makes the children but keeps the branches closed. The
        // guard resets it even if the search throws; otherwise the user could no longer open a
        // branch.
        FInternalHiddenExpand = true;
        rtl::TScopeExit restore([this] { FInternalHiddenExpand = false; });
        ui::TCheckBox* match = side == ttShared ? cbShMatchCase : cbPerMatchCase;
        ui::TCheckBox* whole = side == ttShared ? cbShWholeWords : cbPerWholeWords;
        // The check box asks for matching case and the parameter for ignoring it, hence the
        // negation.
        found = FindTemplate(edit->Text(), tree, this, start, next, !match->Checked(), whole->Checked());
    }
    if (found) {
        // Done after the block has reset FInternalHiddenExpand, so the branches above the hit can
        // open when it is selected.
        tree->SetSelected(found);
        FLastFound[side] = found;
        SetFindNext(tree, true);
    }
    if (edit->CanFocus()) edit->SetFocus();
}

// ---- Names and saving

namespace {

const std::string& NameRule() {
    // Starts with line breaks because it is appended to a message that already names the bad
    // templates.
    static const std::string rule =
        "\r\n\r\nValid Template names must start with an alphanumber character, and be at least 3 characters in "
        "length.\r\nIn addition, no template can be named \"New Template\".";
    return rule;
}

}  // namespace

// Keeps the user in the name box until the name is valid. Nothing is said when the focus goes to
// Cancel, when the form is being destroyed, or while an earlier call is still giving the focus
// back.
void TfrmTemplateEditor::edtNameExit(ui::TWinControl* Next) {
    if (Next == btnCancel || FDestroying || FFocusBack) return;
    if (!FCurTree || !FCurTree->Selected()) return;
    TTemplate* t = NodeTemplate(FCurTree->Selected());
    if (!t || !edtName->Enabled()) return;
    const std::string name = edtName->Text();
    if (!BadTemplateName(name)) return;
    // Going to a Delete button with a template that AutoDel accepts is let through, so the user
    // need not repair a name just to remove the template.
    if ((Next == sbShDelete || Next == sbPerDelete) && AutoDel(t)) return;
    InfoBox("Template has an invalid name: " + name + "." + NameRule(), "Error", ui::MB_OK | ui::MB_ICONERROR);
    // Moving the focus can raise the exit event again. While the count is above zero such a nested
    // call returns at once, and the guard lowers it again even after an exception.
    ++FFocusBack;
    rtl::TScopeExit back([this] { --FFocusBack; });
    if (edtName->CanFocus()) edtName->SetFocus();
}

// Checks the nodes that exist in the two trees, closed branches included. Templates whose nodes
// were never made are not looked at. All bad names are reported in one message, and the first one
// is selected for repair.
bool TfrmTemplateEditor::ScanNames() {
    std::vector<ui::TTreeNode*> bad;
    for (TQBTreeView* tree : {tvShared, tvPersonal})
        for (ui::TTreeNode* n = tree->Items()->GetFirstNode(); n; n = n->GetNext()) {
            // The placeholder child of an unopened branch, and other nodes without a template,
            // have no name to check.
            if (n->Text() == EmptyNodeText || !NodeTemplate(n)) continue;
            if (BadTemplateName(n->Text())) bad.push_back(n);
        }
    if (bad.empty()) return true;
    // One bad name gives "Template has an invalid name: ab." and two give "2 Templates have
    // invalid names: ab, x.", with the rule appended in both cases.
    std::string msg = bad.size() == 1 ? "Template has an invalid name"
                                      : std::to_string(bad.size()) + " Templates have invalid names";
    msg += ": ";
    for (size_t i = 0; i < bad.size(); ++i) {
        if (i) msg += ", ";
        msg += bad[i]->Text();
        bad[i]->MakeVisible();
    }
    msg += "." + NameRule();
    InfoBox(msg, "Error", ui::MB_OK | ui::MB_ICONERROR);
    auto* tree = static_cast<TQBTreeView*>(bad[0]->TreeView());
    tree->SetSelected(bad[0]);
    return false;
}

// Used when the editor is about to close. After a success the Apply button no longer matters;
// after a failure the editor stays open, so the button is set by what is still unsaved.
bool TfrmTemplateEditor::Save() {
    if (!ScanNames()) return false;
    const bool saved = SaveAllTemplates();
    if (!saved) btnApply->SetEnabled(BackupDiffers());
    return saved;
}

void TfrmTemplateEditor::btnApplyClick(rtl::TObject*) {
    if (!ScanNames()) return;
    SaveAllTemplates();
    // What counts is whether differences remain, not what SaveAllTemplates returned. The locks are
    // given up only when nothing is left unsaved, since templates with pending changes still need
    // theirs.
    const bool differs = BackupDiffers();
    btnApply->SetEnabled(differs);
    if (!differs) UnlockAllTemplates();
    if (FCurTree) tvTreeChange(FCurTree, FCurTree->Selected());
}

void TfrmTemplateEditor::btnOKClick(rtl::TObject*) {
    if (!Save()) return;
    // Set only after a successful save. FormCloseQuery then closes without asking; after a failed
    // save the editor stays open.
    FOK2Close = true;
    SetModalResult(ui::mrOk);
}

void TfrmTemplateEditor::btnCancelClick(rtl::TObject*) {
    // Cancel drops the changes without a question. FormDestroy reloads the store, which removes
    // the edits already made to the template objects.
    FOK2Close = true;
    SetModalResult(ui::mrCancel);
}

// A time-out comes first, since nobody can answer a question then. After that, a close through OK
// or Cancel, or one without changes, passes at once. Otherwise Cancel keeps the editor open, No
// closes it and drops the changes, and Yes closes it only if Save succeeds.
void TfrmTemplateEditor::FormCloseQuery(rtl::TObject*, bool& CanClose) {
    CanClose = true;
    if (TimedOut() && !FOK2Close) {
        SaveAtTimeOut();
        // Tells FormDestroy that the time-out has been dealt with, so the templates are not saved
        // twice.
        FOK2Close = true;
        return;
    }
    if (FOK2Close || !BackupDiffers()) return;
    const int answer = InfoBox("Save Changes?", "Confirmation", ui::MB_YESNOCANCEL | ui::MB_ICONQUESTION);
    if (answer == ui::IDCANCEL) CanClose = false;
    else if (answer == ui::IDYES) CanClose = Save();
}

void TfrmTemplateEditor::SaveAtTimeOut() {
    // nobody is there to answer: the user's own templates are saved when their names pass, shared
    // changes are not saved without the user; what is dropped or fails goes to the error output
    if (Templates)
        for (int i = 0; i < Templates->Count(); ++i) {
            TTemplate* t = (*Templates)[i];
            // An owner of 0 marks a shared template. Such a change is only reported here and is
            // then lost when the store is reloaded.
            if (t->PersonalOwner() == 0 && t->Changed())
                std::fprintf(stderr, "zelt: template editor timed out: the change to the shared template \"%s\" was not saved\n",
                             t->PrintName().c_str());
        }
    // One invalid name stops the saving of all the personal templates, not just of the one that
    // has it.
    for (ui::TTreeNode* n = tvPersonal->Items()->GetFirstNode(); n; n = n->GetNext())
        if (NodeTemplate(n) && n->Text() != EmptyNodeText && BadTemplateName(n->Text())) {
            std::fprintf(stderr, "zelt: template editor timed out: the personal templates were not saved, \"%s\" has an "
                                 "invalid name\n",
                         n->Text().c_str());
            return;
        }
    // The errors are collected in a list and written out, because a message box would wait for an
    // answer that nobody gives.
    rtl::TStringList errors;
    if (!SavePersonalTemplates(UserRUR(), &errors))
        for (int i = 0; i < errors.Count(); ++i)
            std::fprintf(stderr, "zelt: template editor timed out: %s\n", errors[i].c_str());
}

// ---- The entry point

void EditTemplates(ui::TCustomForm* Form, bool NewTemplate, const std::string& CopiedText, bool Shared) {
    // A drawer is looked for only on a plain opening. For a new template or copied text the
    // drawer's open and selected nodes are not carried over, so the pointer stays null.
    TQBTreeView* drawerTree = nullptr;
    if (!NewTemplate && CopiedText.empty() && Form) {
        if (auto* drawers = dynamic_cast<TfrmDrawers*>(Form))
            drawerTree = drawers->tvTemplates();
        else
            drawerTree = DrawerTreeIn(Form);
    }
    EditTemplatesFrom(Form, drawerTree, NewTemplate, CopiedText, Shared);
}

// Opens the editor on the templates the drawer was showing. Users with read-only access or none
// are turned away without a message. DrawerTree may be null, and the editor then opens with its
// default selection.
void EditTemplatesFrom(ui::TCustomForm* Form, TQBTreeView* DrawerTree, bool NewTemplate, const std::string& CopiedText,
                       bool Shared) {
    const TTemplateAccess level = UserTemplateAccessLevel();
    if (level == TTemplateAccess::taReadOnly || level == TTemplateAccess::taNone) return;
    std::string expanded, selected;
    if (!NewTemplate && CopiedText.empty()) {
        if (TQBTreeView* drawerTree = DrawerTree) {
            // Read as ID strings before the editor is made, since the editor's trees have nodes of
            // their own. The piece number and the separator must be the same as in the lookups
            // below.
            expanded = drawerTree->GetExpandedIDStr(1, ';');
            if (drawerTree->Selected()) selected = drawerTree->GetNodeID(drawerTree->Selected(), 1, ';');
        }
    }
    // The code below relies on FormCreate having run by the time this returns: the trees are
    // filled and the personal tree is current.
    auto editor = rtl::CreateUnique<TfrmTemplateEditor>(ui::Application);
    TfrmTemplateEditor& f = *editor;
    if (Form) {
        f.Font()->Assign(Form->Font());
        // The two text boxes take only the size, so they keep their own typeface.
        for (TCaptionRichEdit* box : {f.reBoil, f.reNotes}) box->Font()->SetSize(Form->Font()->Size());
    }
    // Both trees get the same list, because the drawer shows shared and personal templates
    // together. It has to be done before the lookups, which can find only nodes that have been
    // made.
    dmodShared->ExpandTree(f.tvShared, expanded, f.FEmptyCount[ttShared], false);
    dmodShared->ExpandTree(f.tvPersonal, expanded, f.FEmptyCount[ttPersonal], false);
    ui::TTreeNode* sharedNode = selected.empty() ? nullptr : f.tvShared->FindPieceNode(selected, 1, ';');
    ui::TTreeNode* personalNode =
        sharedNode || selected.empty() ? nullptr : f.tvPersonal->FindPieceNode(selected, 1, ';');
    // A node found in the shared tree overrides the caller's choice of side. For a user who is not
    // an editor neither branch below is taken then, and the selection made in FormCreate remains.
    if (sharedNode) Shared = true;
    if (Shared && level == TTemplateAccess::taEditor) {
        // Ticking the box is meant to raise its click, which makes the shared tree editable. It
        // comes before the selection, so the properties are shown for a tree that can already be
        // changed.
        f.cbEditShared->SetChecked(true);
        f.SetActiveControl(f.tvShared);
        ui::TTreeNode* target = sharedNode ? sharedNode : f.tvShared->Items()->GetFirstNode();
        if (target) f.tvShared->SetSelected(target);
        else f.ChangeTree(f.tvShared);
    } else if (personalNode) {
        f.tvPersonal->SetSelected(personalNode);
    }
    if (NewTemplate) {
        f.btnNewClick(f.btnNew);
        if (!CopiedText.empty())
            if (TTemplate* t = NodeTemplate(f.FBtnNewNode)) {
                t->SetBoilerplate(CopiedText);
                f.ShowInfo(f.FBtnNewNode);
            }
    }
    // Returns when the editor is closed. The editor is destroyed at the end of this function, and
    // FormDestroy then releases the locks and reloads the store.
    f.ShowModal();
}

}  // namespace zelt
