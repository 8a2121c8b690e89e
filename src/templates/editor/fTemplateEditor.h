// "Template Editor": the modal window in which a user keeps the site's shared templates (as an
// editor) and her own personal ones. The two trees show the same template objects; a change made
// in the personal tree to a template the user does not own first makes her own copy of it.
// Changes stay in the template objects until Apply or OK saves them; the window's end releases
// and reloads the store, so that nothing thrown away reaches a drawer.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "controls/QBCtrls.h"
#include "controls/QBCtrlsCaption.h"
#include "controls/QBCtrlsTree.h"
#include "foundation/fBase508Form.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/RichEdit.h"
#include "platform/ui/Spin.h"
#include "platform/ui/StdCtrls.h"
#include "templates/uTemplates.h"

namespace zelt {

class TfrmTemplateObjects;
class TfrmTemplateFields;

enum TTemplateTreeType { ttShared = 0, ttPersonal = 1 };
enum TTemplateTreeControl { tcDel, tcUp, tcDown, tcLbl, tcCopy };
enum TTypeIndex { tiTemplate, tiFolder, tiGroup, tiDialog, tiRemDlg, tiCOMObj, tiNone };

// The editor's sizes, kept for the whole run; the main window loads them from the user's sizes and
// saves them there. Middle, properties and main have no use in this editor: they are kept as read.
// Boil is the boilerplate box's height while a group's whole text shows, Notes the notes panel's.
extern int tmplEditorSplitterMiddle;
extern int tmplEditorSplitterProperties;
extern int tmplEditorSplitterMain;
extern int tmplEditorSplitterBoil;
extern int tmplEditorSplitterNotes;

// The type a list position stands for ([forced][position]) and the position of a type.
extern const int IdxForced[2][6];
extern const int ForcedIdx[2][6];

class TfrmTemplateEditor : public TfrmBase508Form {
public:
    explicit TfrmTemplateEditor(rtl::TComponent* AOwner);
    ~TfrmTemplateEditor() override;

    // ---- the menus
    ui::TMainMenu* mnuMain;
    ui::TMenuItem* mnuEdit;
    ui::TMenuItem* mnuAction;
    ui::TMenuItem* mnuTools;
    ui::TMenuItem* mnuNewTemplate;
    ui::TMenuItem* mnuAutoGen;
    ui::TMenuItem* mnuTCopy;
    ui::TMenuItem* mnuTPaste;
    ui::TMenuItem* mnuTDelete;
    ui::TMenuItem* mnuSort;
    ui::TMenuItem* mnuFindShared;
    ui::TMenuItem* mnuFindPersonal;
    ui::TMenuItem* mnuShCollapse;
    ui::TMenuItem* mnuPerCollapse;
    ui::TMenuItem* mnuRefresh;
    ui::TMenuItem* mnuTemplateIconLegend;
    ui::TMenuItem* mnuEditTemplateFields;
    ui::TMenuItem* mnuImportTemplate;
    ui::TMenuItem* mnuExportTemplate;
    ui::TPopupMenu* popTemplates;
    ui::TMenuItem* mnuNodeNew;
    ui::TMenuItem* mnuNodeAutoGen;
    ui::TMenuItem* mnuNodeCopy;
    ui::TMenuItem* mnuNodePaste;
    ui::TMenuItem* mnuNodeDelete;
    ui::TMenuItem* mnuNodeSort;
    ui::TMenuItem* mnuFindTemplates;
    ui::TMenuItem* mnuCollapseTree;

    // ---- the top panel
    ui::TPanel* pnlMenuBar;
    ui::TLabel* lblPerOwner;
    TQBComboBox* cboOwner;
    ui::TButton* btnNew;
    ui::TPanel* pnlTop;
    ui::TPanel* pnlShared;
    ui::TLabel* lblShared;
    ui::TPanel* pnlShSearch;
    TCaptionEdit* edtShSearch;
    ui::TButton* btnShFind;
    ui::TCheckBox* cbShMatchCase;
    ui::TCheckBox* cbShWholeWords;
    TQBTreeView* tvShared;
    ui::TPanel* pnlShBottom;
    ui::TCheckBox* cbShHide;
    ui::TBitBtn* sbShUp;
    ui::TBitBtn* sbShDown;
    ui::TBitBtn* sbShDelete;
    ui::TPanel* pnlCopyBtns;
    ui::TLabel* lblCopy;
    ui::TBitBtn* sbCopyLeft;
    ui::TBitBtn* sbCopyRight;
    ui::TPanel* pnlPersonal;
    ui::TLabel* lblPersonal;
    ui::TPanel* pnlPerSearch;
    TCaptionEdit* edtPerSearch;
    ui::TButton* btnPerFind;
    ui::TCheckBox* cbPerMatchCase;
    ui::TCheckBox* cbPerWholeWords;
    TQBTreeView* tvPersonal;
    ui::TPanel* pnlPerBottom;
    ui::TCheckBox* cbPerHide;
    ui::TBitBtn* sbPerUp;
    ui::TBitBtn* sbPerDown;
    ui::TBitBtn* sbPerDelete;

    // ---- the properties
    ui::TPanel* pnlProperties;
    ui::TGroupBox* gbProperties;
    ui::TLabel* lblName;
    TCaptionEdit* edtName;
    ui::TLabel* lblType;
    ui::TComboBox* cbxType;
    ui::TLabel* lblRemDlg;
    TQBComboBox* cbxRemDlgs;
    ui::TCheckBox* cbActive;
    ui::TCheckBox* cbHideItems;
    ui::TCheckBox* cbExclude;
    ui::TGroupBox* gbDialogProps;
    ui::TCheckBox* cbDisplayOnly;
    ui::TCheckBox* cbFirstLine;
    ui::TCheckBox* cbIndent;
    ui::TCheckBox* cbOneItemOnly;
    ui::TCheckBox* cbHideDlgItems;
    ui::TLabel* lblLines;
    TCaptionEdit* edtGap;
    ui::TUpDown* udGap;
    ui::TCheckBox* cbLock;
    ui::TSplitter* splMain;
    ui::TPanel* pnlLink;
    ui::TLabel* lblLink;
    TQBComboBox* cbxLink;
    ui::TPanel* pnlCOM;
    ui::TLabel* lblCOMObj;
    TQBComboBox* cbxCOMObj;
    ui::TLabel* lblCOMParam;
    TCaptionEdit* edtCOMParam;
    // ---- the text: boilerplate, a group's whole boilerplate, notes
    ui::TPanel* pnlBoilerplate;
    ui::TPanel* pnlBP;
    ui::TLabel* lblBoilerplate;
    ui::TCheckBox* cbLongLines;
    ui::TLabel* lblBoilRow;
    ui::TLabel* lblBoilCol;
    TCaptionRichEdit* reBoil;
    ui::TSplitter* splBoil;
    ui::TPanel* pnlGroupBP;
    ui::TLabel* lblGroupBP;
    ui::TLabel* lblGroupRow;
    ui::TLabel* lblGroupCol;
    TCaptionRichEdit* reGroupBP;
    ui::TSplitter* splNotes;
    ui::TPanel* pnlNotes;
    ui::TLabel* lblNotes;
    TCaptionRichEdit* reNotes;
    ui::TMenuItem* mnuBPUndo;
    ui::TMenuItem* mnuBPCut;
    ui::TMenuItem* mnuBPCopy;
    ui::TMenuItem* mnuBPPaste;
    ui::TMenuItem* mnuBPSelectAll;
    ui::TMenuItem* mnuBPInsertObject;
    ui::TMenuItem* mnuBPInsertField;
    ui::TMenuItem* mnuBPErrorCheck;
    ui::TMenuItem* mnuBPTry;
    ui::TMenuItem* mnuBPCheckGrammar;
    ui::TMenuItem* mnuBPSpellCheck;
    ui::TMenuItem* mnuGroupBoilerplate;
    ui::TMenuItem* mnuGroupBPCopy;
    ui::TMenuItem* mnuGroupBPSelectAll;
    ui::TPopupMenu* popBoilerplate;
    ui::TPopupMenu* popGroup;
    ui::TPopupMenu* popNotes;
    ui::TPanel* pnlBottom;
    ui::TCheckBox* cbEditShared;
    ui::TCheckBox* cbEditUser;
    ui::TCheckBox* cbNotes;
    ui::TButton* btnOK;
    ui::TButton* btnCancel;
    ui::TButton* btnApply;
    ui::TTimer* tmrAutoScroll;

    // ---- opening, trees and owners
    void FormCreate(rtl::TObject* Sender);
    void FormShow(rtl::TObject* Sender);
    void FormDestroy();
    void InitTrees();
    void RefreshData();
    bool ChangeTree(TQBTreeView* NewTree);
    void tvTreeEnter(rtl::TObject* Sender);
    void tvTreeExpanding(TQBTreeView* Tree, ui::TTreeNode* Node, bool& AllowExpansion);
    void cbHideClick(rtl::TObject* Sender);
    void NewPersonalUser(int64_t UsrIEN);
    void HideControls();
    void SharedEditing();
    void cbEditSharedClick(rtl::TObject* Sender);
    void mnuRefreshClick(rtl::TObject* Sender);
    void mnuCollapseTreeClick(rtl::TObject* Sender);
    void mnuTemplateIconLegendClick(rtl::TObject* Sender);
    void mnuToolsClick(rtl::TObject* Sender);
    void mnuEditTemplateFieldsClick(rtl::TObject* Sender);
    TQBTreeView* GetTree();
    void AdjustControls4FontChange();
    void MoveCopyButtons();

    // ---- rights, copy-on-write, new and delete
    bool IsTemplateLocked(ui::TTreeNode* Node);
    bool CanClone(ui::TTreeNode* Node);
    bool Clone(ui::TTreeNode* Node);
    bool AllowMove(ui::TTreeNode* ADropNode, ui::TTreeNode* ADragNode);
    void Resync(const std::vector<TTemplate*>& Templates);
    void UpdateApply(TTemplate* Template);
    void EnableNavControls();
    void TemplateLocked(TTemplate* Template);
    void btnNewClick(rtl::TObject* Sender);
    void mnuAutoGenClick(rtl::TObject* Sender);
    bool AutoDel(TTemplate* Template);
    void sbDeleteClick(rtl::TObject* Sender);
    void mnuNodeDeleteClick(rtl::TObject* Sender);
    void tvTreeKeyDown(rtl::TObject* Sender, ui::Word& Key, ui::TShiftState Shift);

    // ---- moving, copying and sorting
    void tvTreeDragging(rtl::TObject* Sender, ui::TTreeNode* Node, bool& CanDrag);
    void tvTreeStartDrag(rtl::TObject* Sender);
    void tvTreeEndDrag(rtl::TObject* Sender);
    // The drag-over answer at (X, Y) of Sender for the node being dragged.
    bool tvTreeDragOver(TQBTreeView* Sender, rtl::TObject* Source, int X, int Y);
    void tvTreeDragDrop(TQBTreeView* Sender);
    void tmrAutoScrollTimer(rtl::TObject* Sender);
    void sbCopyRightClick(rtl::TObject* Sender);
    void sbCopyLeftClick(rtl::TObject* Sender);
    void mnuNodeCopyClick(rtl::TObject* Sender);
    void mnuNodePasteClick(rtl::TObject* Sender);
    bool PasteOK();
    void sbMoveUpClick(rtl::TObject* Sender);
    void sbMoveDownClick(rtl::TObject* Sender);
    void mnuSortClick(rtl::TObject* Sender);
    void popTemplatesPopup(rtl::TObject* Sender);
    void mnuTemplateClick(rtl::TObject* Sender);

    // ---- properties and links
    void tvTreeChange(rtl::TObject* Sender, ui::TTreeNode* Node);
    void EnableControls(bool ok, bool Root);
    void ShowInfo(ui::TTreeNode* Node);
    void ShowTemplateType(TTemplate* Template);
    TTemplateLinkType GetLinkType(ui::TTreeNode* Node);
    void edtNameOldChange(rtl::TObject* Sender);
    // A node's label edited in place: the name box takes it and the template is renamed as if typed.
    void tvTreeNodeEdited(rtl::TObject* Sender, ui::TTreeNode* Node, std::string& S);
    void cbActiveClick(rtl::TObject* Sender);
    void cbExcludeClick(rtl::TObject* Sender);
    void edtGapKeyPress(char& Key);
    void edtGapChange(rtl::TObject* Sender);
    void cbClick(rtl::TObject* Sender, int Index);
    void cbxTypeDrawItem(int Index, ui::TRect Rect);
    void cbxTypeChange(rtl::TObject* Sender);
    void cbxRemDlgsChange(rtl::TObject* Sender);
    void cbxCOMObjChange(rtl::TObject* Sender);
    void edtCOMParamChange(rtl::TObject* Sender);
    void cbxLinkNeedData(const std::string& StartFrom, int Direction);
    void cbxLinkExit(rtl::TObject* Sender);

    // ---- boilerplate, notes and preview
    void DisplayBoilerplate(ui::TTreeNode* Node);
    void ShowBoilerPlate(bool Visible);
    void ShowGroupBoilerplate(bool Visible);
    void pnlBoilerplateResize(rtl::TObject* Sender);
    // A box asked for another size: the area is sized again when it differs from the last asked.
    void reResizeRequest(rtl::TObject* Sender, const ui::TRect& Rect);
    // The boilerplate area refuses heights below 40 pixels.
    bool pnlBoilerplateCanResize(int NewHeight) const;
    void splBoilMoved(rtl::TObject* Sender);
    void reBoilChange(rtl::TObject* Sender);
    void reNotesChange(rtl::TObject* Sender);
    void cbNotesClick(rtl::TObject* Sender);
    void cbLongLinesClick(rtl::TObject* Sender);
    // The insertion windows' callback: checks "Allow Long Lines" when inserted text needs it.
    void AutoLongLines(rtl::TObject* Sender);
    void UpdateXY(ui::TCustomRichEdit* Edit, ui::TLabel* ColLabel, ui::TLabel* RowLabel);
    void mnuBPInsertObjectClick(rtl::TObject* Sender);
    void mnuBPInsertFieldClick(rtl::TObject* Sender);
    void UpdateInsertsDialogs();
    // Sender nullptr: a check on the way to the preview, silent when it passes.
    void mnuBPErrorCheckClick(rtl::TObject* Sender);
    void mnuBPTryClick(rtl::TObject* Sender);
    void mnuBPSpellCheckClick(rtl::TObject* Sender);
    void mnuBPCheckGrammarClick(rtl::TObject* Sender);
    void mnuEditClick(rtl::TObject* Sender);
    void popNotesPopup(rtl::TObject* Sender);
    void popGroupPopup(rtl::TObject* Sender);
    void reBoilKeyDown(rtl::TObject* Sender, ui::Word& Key, ui::TShiftState Shift);
    void reBoilKeyPress(rtl::TObject* Sender, char32_t& Key);
    void reBoilKeyUp(rtl::TObject* Sender, ui::Word& Key, ui::TShiftState Shift);
    // The Ctrl keys of the trees; true when Key was one of them.
    bool TreeCtrlKey(ui::Word Key);
    bool BPOK() const { return FBPOK; }
    int SplitterBoil() const { return tmplEditorSplitterBoil; }
    int SplitterNotes() const { return tmplEditorSplitterNotes; }

    // ---- template files
    ui::TSaveDialog* dlgExport;
    ui::TOpenDialog* dlgImport;
    void mnuExportTemplateClick(rtl::TObject* Sender);
    void mnuImportTemplateClick(rtl::TObject* Sender);

    // ---- find, names, saving and closing
    void mnuFindTemplatesClick(rtl::TObject* Sender);
    void btnFindClick(rtl::TObject* Sender);
    void edtSearchChange(rtl::TObject* Sender);
    void SetFindNext(TQBTreeView* Tree, bool Value);
    void cbFindOptionClick(rtl::TObject* Sender);
    // Leaving the name box; Next is the control the focus goes to.
    void edtNameExit(ui::TWinControl* Next);
    bool ScanNames();
    void btnApplyClick(rtl::TObject* Sender);
    void btnOKClick(rtl::TObject* Sender);
    void btnCancelClick(rtl::TObject* Sender);
    void FormCloseQuery(rtl::TObject* Sender, bool& CanClose);
    // An inactivity time-out closes the window: the personal templates are saved without questions
    // when their names pass; shared changes are dropped. What is dropped or fails goes to the
    // error output.
    void SaveAtTimeOut();

    // ---- state the tests and callers read
    TQBTreeView* CurTree() const { return FCurTree; }
    TQBTreeView* Tree(int Side) const { return Side == ttShared ? tvShared : tvPersonal; }
    ui::TControl* TreeControl(int Side, TTemplateTreeControl Control) const { return FTreeControl[Side][Control]; }
    bool CanEditShared() const { return FCanEditShared; }
    bool CanEditPersonal() const { return FCanEditPersonal; }
    bool CanDoReminders() const { return FCanDoReminders; }
    bool CanDoCOMObjects() const { return FCanDoCOMObjects; }
    bool ForceContainer() const { return FForceContainer; }
    ui::TTreeNode* BtnNewNode() const { return FBtnNewNode; }
    ui::TTreeNode* CopyNode() const { return FCopyNode; }
    ui::TTreeNode* DropNode() const { return FDropNode; }
    bool DropInto() const { return FDropInto; }
    int DragOverCount() const { return FDragOverCount; }
    bool FindNextOn(int Side) const { return FFindNext[Side]; }
    ui::TTreeNode* LastFoundNode(int Side) const { return FLastFound[Side]; }
    bool FocusName() const { return FFocusName; }
    bool FromMainMenu() const { return FFromMainMenu; }
    void SetMainMenuTree(TQBTreeView* Tree) { FMainMenuTree = Tree; }
    int EmptyCount(int Side) const { return FEmptyCount[Side]; }
    // Where the mouse is during a drag, in the drop tree's client; tests set it.
    void SetDragPoint(int X, int Y) { FDragX = X, FDragY = Y; }
    // The node dragged (or the source of a copy or paste); tests may set it as a drag start does.
    void SetDragNode(ui::TTreeNode* Node) { FDragNode = Node; }

protected:
    void Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) override;

private:
    friend void EditTemplatesFrom(ui::TCustomForm* Form, TQBTreeView* DrawerTree, bool NewTemplate,
                                  const std::string& CopiedText, bool Shared);
    int SideOf(const rtl::TObject* Sender) const;
    bool EditableTree(const TQBTreeView* Tree) const;
    // The change protocol: the selected node's template, ready to change, or nullptr.
    TTemplate* StartChange(bool& Cloned);
    void RedrawTrees();
    void SetNodeImages(TTemplate* Template);
    bool IsContainer(ui::TTreeNode* Node) const;
    static bool Movable(const TTemplate* Template);
    // Drops FDragNode on FDropNode (into it when FDropInto).
    void DropDragNode();
    bool MoveOut(ui::TTreeNode* Node, bool Up);
    void MoveNode(rtl::TObject* Sender, bool Up);
    void CollapseTree(TQBTreeView* Tree);
    void ClearProperties(bool WithName);
    void LoadConsultServices();
    void NodeGoing(ui::TTreeNode* Node);
    bool Save();

    void CreateTextArea();
    void UpdateBPMenu(bool MainMenu);
    ui::TControl* FTreeControl[2][5] = {};
    bool FBPOK = false;
    bool FImportingFromXML = false;
    const rtl::TXMLNode* FXMLTemplateElement = nullptr;
    const rtl::TXMLNode* FXMLFieldElement = nullptr;
    bool FNavigatingTab = false;
    TfrmTemplateObjects* frmTemplateObjects = nullptr;
    TfrmTemplateFields* frmTemplateFields = nullptr;
    TQBTreeView* FCurTree = nullptr;
    bool FCanEditShared = false;
    bool FCanEditPersonal = false;
    int FEmptyCount[2] = {0, 0};
    bool FUpdating = false;
    bool FFirstShow = true;
    bool FFocusName = false;
    bool FInternalHiddenExpand = false;
    bool FCanDoReminders = false;
    bool FCanDoCOMObjects = false;
    std::unique_ptr<rtl::TStringList> FConsultServices;
    int FSavePause = 0;
    bool FOK2Close = false;
    bool FFromMainMenu = false;
    TQBTreeView* FMainMenuTree = nullptr;
    bool FForceContainer = false;
    ui::TTreeNode* FBtnNewNode = nullptr;
    ui::TTreeNode* FCopyNode = nullptr;
    ui::TTreeNode* FPasteNode = nullptr;
    bool FCopying = false;
    ui::TTreeNode* FDragNode = nullptr;
    ui::TTreeNode* FDropNode = nullptr;
    bool FDropInto = false;
    ui::TTreeNode* FLastDropNode = nullptr;
    ui::TRect FLastRect{};
    int FDragOverCount = 0;
    int FDragX = 0, FDragY = 0;
    bool FFindOn[2] = {false, false};
    bool FFindNext[2] = {false, false};
    ui::TTreeNode* FLastFound[2] = {nullptr, nullptr};
    bool FDestroying = false;
    bool FCreated = false;
    // a check is putting the focus back: the exits it causes check nothing
    int FFocusBack = 0;
};

// Opens the editor modally for the caller's form (a drawers form, or a form owning a drawers frame
// or form, whose drawer tree's expansion and selection are carried over); nothing for users who
// may not edit templates.
void EditTemplates(ui::TCustomForm* Form, bool NewTemplate = false, const std::string& CopiedText = "",
                   bool Shared = false);
// The same from a drawer that knows its own tree: its expansion and selection are carried over
// (Form gives the editor its font).
void EditTemplatesFrom(ui::TCustomForm* Form, TQBTreeView* DrawerTree, bool NewTemplate = false,
                       const std::string& CopiedText = "", bool Shared = false);
// The open editor, nullptr when none (one at a time).
TfrmTemplateEditor* TemplateEditor();

}  // namespace zelt
