// The shared tree logic of every template tree (the template editor's, the drawers', the notes
// tab's): template nodes with their icons and placeholders, loading children on expansion,
// rebuilding a subtree after edits, opening a stored path, and the registry of drawer trees that
// must let go of their nodes before the templates are released.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "accessibility/QZ508ImageListLabeler.h"
#include "controls/QBCtrlsTree.h"
#include "platform/ui/FindDialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/RichEdit.h"
#include "platform/ui/ImgList.h"
#include "platform/ui/TreeView.h"
#include "templates/uTemplates.h"

namespace zelt {

// The text of the placeholder child that stands for children not yet loaded.
inline constexpr const char* EmptyNodeText = "<^Empty Node^>";

// Icon indexes of template trees, by type, shared flag (0 personal, 1 shared) and expanded flag.
inline constexpr int TemplateImageIdx[11][2][2] = {
    {{0, 0}, {0, 0}},     // ttNone
    {{0, 1}, {0, 1}},     // ttMyRoot
    {{0, 1}, {0, 1}},     // ttRoot
    {{0, 1}, {0, 1}},     // ttTitles
    {{0, 1}, {0, 1}},     // ttConsults
    {{0, 1}, {0, 1}},     // ttProcedures
    {{2, 3}, {16, 17}},   // ttClass
    {{4, 4}, {10, 10}},   // ttDoc
    {{5, 6}, {11, 12}},   // ttGroup
    {{7, 7}, {13, 13}},   // ttDocEx
    {{8, 9}, {14, 15}},   // ttGroupEx
};
// A group's icon mapped to its dialog icon; -1 where there is none.
int DialogImageXRef(int GroupIcon);
inline constexpr int RemDlgIdx[2] = {26, 27};      // personal, shared
inline constexpr int COMObjIdx[2] = {29, 28};      // not usable, usable
// The spoken captions of the 30 template icons.
extern const char* const TemplateImageCaptions[30];
// The spoken captions of the other lists' pictures ('' where a picture has none).
extern const char* const NoteImageCaptions[15];      // imgNotes, as a note tree speaks them
extern const char* const DocumentImageCaptions[15];  // imgNotes, as other document trees speak them
extern const char* const ConsultImageCaptions[9];
extern const char* const SurgeryImageCaptions[13];
extern const char* const ReminderImageCaptions[8];
extern const char* const Reminder2ImageCaptions[10];


// A drawer tree: told before the templates are released and asked to reload afterwards.
class TDrawerTree : public ITemplateTreeHolder {
public:
    // Reload now or when next shown.
    virtual void ExternalReloadTemplates() = 0;
    // The encounter's location changed: the personal templates may differ.
    virtual void EncounterLocationChanged() {}
};

class TdmodShared {
public:
    TdmodShared();
    ~TdmodShared();
    TdmodShared(const TdmodShared&) = delete;
    TdmodShared& operator=(const TdmodShared&) = delete;

    int ImgIdx(ui::TTreeNode* Node) const;
    void AddTemplateNode(TQBTreeView* Tree, int& EmptyCount, TTemplate* tmpl, bool AllowInactive = false,
                         ui::TTreeNode* Owner = nullptr);
    bool ExpandNode(TQBTreeView* Tree, ui::TTreeNode* Node, int& EmptyCount, bool AllowInactive = false);
    void Resync(ui::TTreeNode* SyncNode, bool AllowInactive, int& EmptyCount);
    // Resyncs many nodes of one tree in a row (upper levels first): the tree's rows are settled
    // once, at the end, and its top row looked up again only when a resync may have moved it,
    // so the cost grows with the nodes rebuilt and not with the tree for each node.
    class TResyncBatch {
    public:
        TResyncBatch(TdmodShared& Shared, TQBTreeView* Tree);
        ~TResyncBatch();
        TResyncBatch(const TResyncBatch&) = delete;
        TResyncBatch& operator=(const TResyncBatch&) = delete;
        void Resync(ui::TTreeNode* SyncNode, bool AllowInactive, int& EmptyCount);

    private:
        TdmodShared& FShared;
        TQBTreeView* FTree;
        ui::TTreeNode* FTop = nullptr;
        bool FTopKnown = false;
    };
    void SelectNode(TQBTreeView* Tree, const std::string& GotoNodeID, int& EmptyCount);
    void ExpandTree(TQBTreeView* Tree, const std::string& ExpandString, int& EmptyCount, bool AllowInactive);
    bool InDialog(ui::TTreeNode* Node) const;
    bool NeedsCollapsing(TQBTreeView* Tree) const;

    // The template editor is open (nodes recorded on templates, hidden items shown).
    bool InEditor() const { return TemplateEditorState.InEditor; }
    void SetInEditor(bool Value) { TemplateEditorState.InEditor = Value; }
    void SetOnTemplateLock(TTemplateLockEvent Event) { TemplateEditorState.OnTemplateLock = std::move(Event); }

    // The drawer registry.
    void AddDrawerTree(TDrawerTree* ADrawer);
    void RemoveDrawerTree(TDrawerTree* ADrawer);
    int IndexOfDrawer(TDrawerTree* ADrawer) const;
    // Releases all templates; every registered drawer drops its nodes first and reloads after.
    void Reload();
    void EncounterLocationChanged(rtl::TObject* Sender);

    // ---- The boilerplate objects and the rich-edit search
    // Reads the host's objects when missing or when a refresh is due.
    void LoadDNXObjects();
    void SetRefreshObject(bool Value) { FRefreshObject = Value; }
    bool RefreshObject() const { return FRefreshObject; }
    // "MixedName^IEN^NAME^PRINT NAME^ABBREVIATION", sorted; nullptr before the first load.
    const rtl::TStringList* DNXObjects() const { return FDNXObjects.get(); }
    // True when every object of Txt is one the host knows; errors go to Err (made on the first),
    // the objects for expansion to ObjList when given.
    bool BoilerplateOK(const std::string& Txt, const std::string& CRDelim, rtl::TStrings* ObjList,
                       std::unique_ptr<rtl::TStringList>& Err);
    // The template's objects, then its fields; on errors the user chooses (Msg "OK": no choice).
    bool TemplateOK(TTemplate* tmpl, const std::string& Msg = "");
    void FindRichEditText(ui::TFindDialog* FindDialog, ui::TCustomRichEdit* RichEdit);
    void FindRichEditTextAll(ui::TCustomRichEdit* RichEdit, ui::TFindDialog* FindDialog, ui::TColor Color,
                             ui::TFontStyles Style);
    void ReplaceRichEditText(ui::TReplaceDialog* ReplaceDialog, ui::TCustomRichEdit* RichEdit);

    // A COM-object template runs its extension through the chart's event hooks: it is usable
    // until that extension fails once in this session.
    static bool COMObjectOK(int COMObject);

    // The 30 template icons (16 by 16), captioned by TemplateImageCaptions.
    ui::TImageList* imgTemplates() const { return FImgTemplates.get(); }
    // Speaks the template icons' captions; made on first use (it needs a hidden owner form).
    TQZ508ImageListLabeler* imgLblHealthFactorLabels();

    // The document trees' pictures (15, the list view's sort marks at 12 and 13), their state
    // pictures (image counts, 7), the consults tree's (9) and the surgery tree's (13); the
    // reminder trees' (8, 20 wide; 10, 32 wide). Pictures of our own drawing.
    ui::TImageList* imgNotes() const { return FImgNotes.get(); }
    ui::TImageList* imgImages() const { return FImgImages.get(); }
    ui::TImageList* imgConsults() const { return FImgConsults.get(); }
    ui::TImageList* imgSurgery() const { return FImgSurgery.get(); }
    ui::TImageList* imgReminders() const { return FImgReminders.get(); }
    ui::TImageList* imgReminders2() const { return FImgReminders2.get(); }
    // Their labelers, made on first use; imgLblImages speaks imgNotes for the other document trees.
    TQZ508ImageListLabeler* imgLblNotes();
    TQZ508ImageListLabeler* imgLblImages();
    TQZ508ImageListLabeler* imgLblConsults();
    TQZ508ImageListLabeler* imgLblSurgery();
    TQZ508ImageListLabeler* imgLblReminders();
    TQZ508ImageListLabeler* imgLblReminders2();

private:
    std::unique_ptr<ui::TImageList> FImgTemplates;
    std::unique_ptr<ui::TImageList> FImgNotes, FImgImages, FImgConsults, FImgSurgery, FImgReminders, FImgReminders2;
    TQZ508ImageListLabeler* FImgLblNotes = nullptr;
    TQZ508ImageListLabeler* FImgLblImages = nullptr;
    TQZ508ImageListLabeler* FImgLblConsults = nullptr;
    TQZ508ImageListLabeler* FImgLblSurgery = nullptr;
    TQZ508ImageListLabeler* FImgLblReminders = nullptr;
    TQZ508ImageListLabeler* FImgLblReminders2 = nullptr;
    ui::TForm* Module();
    TQZ508ImageListLabeler* MakeLabeler(ui::TImageList* List, const char* const* Captions, int Count);
    // owns the module's components, as a data module would (a form that is never shown)
    std::unique_ptr<ui::TForm> FModule;
    TQZ508ImageListLabeler* FImgLblTemplates = nullptr;
    int FTagIndex = 0;
    int FTagCount = 0;
    std::vector<TDrawerTree*> FDrawerTrees;
    std::unique_ptr<rtl::TStringList> FDNXObjects;
    bool FRefreshObject = false;
    bool FNotified = false;

    std::string ResyncIDOf(ui::TTreeNode* Node, ui::TTreeNode* SyncNode);
    void Build(TQBTreeView* Tree, ui::TTreeNode* Node, TTemplate* tmpl, bool AllowInactive, int& EmptyCount);
    ui::TTreeNode* NewNode(TQBTreeView* Tree, ui::TTreeNode* Owner, TTemplate* tmpl);
    void AddPlaceholder(TQBTreeView* Tree, ui::TTreeNode* Node, TTemplate* tmpl, bool AllowInactive, int& EmptyCount);
};

// The one data module, made at program start; nullptr before.
extern TdmodShared* dmodShared;
// Makes dmodShared when it is missing (program start, tests).
TdmodShared& EnsureShared();
void FreeShared();

// The template of a tree node, nullptr for a placeholder or a node without one.
TTemplate* NodeTemplate(const ui::TTreeNode* Node);

}  // namespace zelt
