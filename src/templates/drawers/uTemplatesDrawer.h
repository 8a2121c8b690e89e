// The templates drawer, written once for the notes tab's drawers frame and the other tabs'
// drawers form: the personal and shared template trees, inserting a template at the editor's
// caret (double-click, Enter or Space, dragging, the menu), previewing, copying, the template's
// notes, the default node, the search, and the icon legend. The host says where it differs.
#pragma once

#include <map>
#include <string>

#include "controls/QBCtrls.h"
#include "controls/QBCtrlsCaption.h"
#include "controls/QBCtrlsTree.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/DragDrop.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/RichEdit.h"
#include "platform/ui/StdCtrls.h"
#include "templates/dShared.h"

namespace zelt {

class ITemplatesDrawerHost {
public:
    virtual ~ITemplatesDrawerHost() = default;
    // The templates drawer is the open one.
    virtual bool TemplatesDrawerOpen() const = 0;
    // The editor may take a template (Ask: start a new document through the host's button).
    virtual bool InsertOK(bool Ask) = 0;
    virtual ui::TCustomRichEdit* DrawerEditor() const = 0;
    // The form that owns what the drawer opens (the reminder dialog, the template editor).
    virtual ui::TCustomForm* DrawerOwnerForm() const = 0;
    // The drawers form rather than the notes tab's frame.
    virtual bool DrawerIsForm() const = 0;
};

// The tab the drawers stand on: the nearest form holding Drawers (not the main window the tab
// itself stands in), or Self when nothing holds them.
ui::TCustomForm* DrawersOwningForm(const ui::TControl* Drawers, ui::TCustomForm* Self);

// Whether Editor can take a template: it shows; otherwise, when Ask, the host's new-document
// button is pressed and the editor it shows is asked again. The frame and the form share it.
bool DrawerInsertOK(ui::TCustomRichEdit* Editor, ui::TButton* NewNoteButton, bool Ask);

class TTemplatesDrawer : public TDrawerTree {
public:
    // The search row and the tree go on Parent (the drawer's content panel); the controls and the
    // menu are owned by Owner.
    TTemplatesDrawer(ITemplatesDrawerHost* Host, rtl::TComponent* Owner, ui::TWinControl* Parent);
    ~TTemplatesDrawer() override;
    TTemplatesDrawer(const TTemplatesDrawer&) = delete;
    TTemplatesDrawer& operator=(const TTemplatesDrawer&) = delete;

    ui::TPanel* pnlTemplateSearch;
    TCaptionEdit* edtSearch;
    TQBAlignButton* btnFind;
    ui::TCheckBox* cbMatchCase;
    ui::TCheckBox* cbWholeWords;
    TQBTreeView* tvTemplates;
    ui::TPopupMenu* popTemplates;
    ui::TMenuItem* mnuCopyTemplate;
    ui::TMenuItem* mnuInsertTemplate;
    ui::TMenuItem* mnuPreviewTemplate;
    ui::TMenuItem* mnuGotoDefault;
    ui::TMenuItem* mnuDefault;
    ui::TMenuItem* mnuViewNotes;
    ui::TMenuItem* mnuFindTemplates;
    ui::TMenuItem* mnuCollapseTree;
    ui::TMenuItem* mnuEditTemplates;
    ui::TMenuItem* mnuNewTemplate;
    ui::TMenuItem* mnuViewTemplateIconLegend;

    // The frame's commands are actions: a menu item bound to one is enabled and checked through it.
    void BindAction(ui::TMenuItem* Item, ui::TAction* Action);

    bool CanEditTemplates() const;
    bool CanEditShared() const;
    void ResetTemplates();
    void ReloadTemplates();
    void ExternalReloadTemplates() override;
    void UpdatePersonalTemplates();
    void OpenToNode(const std::string& Path = "");
    void InsertText();
    bool HasPersonalTemplates() const { return FHasPersonalTemplates; }
    void SetHasPersonalTemplates(bool Value) { FHasPersonalTemplates = Value; }
    int DefTempPiece() const { return FDefTempPiece; }
    void SetDefTempPiece(int Value) { FDefTempPiece = Value; }
    // This drawer's piece of the user's template defaults.
    std::string DefaultPath() const;
    bool FindNext() const { return FFindNext; }
    void SetFindNext(bool Value);
    ui::TTreeNode* LastFoundNode() const { return FLastFoundNode; }
    ui::TTreeNode* DragNode() const { return FDragNode; }
    // The node path of a node: its ID, then each ancestor's after ";".
    std::string NodePath(ui::TTreeNode* Node) const;
    // Template or group: what may be inserted, copied or dragged.
    static bool IsTemplateOrGroup(ui::TTreeNode* Node);

    // The commands.
    void CopyTemplateText();
    void InsertTemplate();
    void PreviewTemplate();
    void GotoDefault();
    void MarkDefault();
    void ViewTemplateNotes();
    void ToggleFindTemplates();
    void CollapseTree();
    void IconLegend();
    void FindClick();
    // The pop-up's enabling.
    void PopupEnable();
    // The search row shows while the drawer is open and Find Templates is checked.
    bool SearchWanted() const;
    // The search row's layout for the font (Find Next + 10 wide, check boxes below the edit).
    void LayoutSearchRow();

    // Takes the editor's drags: from the tree only templates and groups, the caret following the
    // pointer and the drop inserting there; other drags go to the editor's own handlers. The
    // previous editor gets its handlers back.
    void HookEditor(ui::TCustomRichEdit* Old, ui::TCustomRichEdit* New);
    void EditorFreed() { FOldDragDrop = nullptr; FOldDragOver = nullptr; }

    void TemplatesReleasing() override;
    void TemplatesReleased() override;
    void EncounterLocationChanged() override { UpdatePersonalTemplates(); }

private:
    void Expanding(ui::TTreeNode* Node, bool Expand, bool& Allow);
    void CheckAsk();
    void TreeClick();
    void TreeDblClick();
    void TreeKeyDown(ui::Word& Key);
    void SetEnabledOf(ui::TMenuItem* Item, bool Value);
    void SetCheckedOf(ui::TMenuItem* Item, bool Value);
    void UpdateIcon(ui::TTreeNode* Node);
    void SearchRowResize();

    void EditorDragOver(rtl::TObject* Sender, rtl::TObject* Source, int X, int Y, ui::TDragState State, bool& Accept);
    void EditorDragDrop(rtl::TObject* Sender, rtl::TObject* Source, int X, int Y);
    void CaretTo(int X, int Y);

    ITemplatesDrawerHost* FHost;
    ui::TDragDropEvent FOldDragDrop;
    ui::TDragOverEvent FOldDragOver;
    std::map<ui::TMenuItem*, ui::TAction*> FActions;
    int FEmptyNodeCount = 0;
    bool FInternalExpand = false;
    bool FInternalHiddenExpand = false;
    bool FAsk = false;
    bool FAskExp = false;
    ui::TTreeNode* FAskNode = nullptr;
    bool FClickOccurred = false;
    // the tree's own toggle after a double-click that inserted a group
    bool FSwallowToggle = false;
    ui::TTreeNode* FDragNode = nullptr;
    ui::TTreeNode* FLastFoundNode = nullptr;
    bool FFindNext = false;
    std::string FOpenToNode;
    int FDefTempPiece = 0;
    bool FHasPersonalTemplates = false;
};

}  // namespace zelt
