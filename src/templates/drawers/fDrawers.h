// The drawers as a borderless form that the consults, discharge-summary and surgery tabs embed at
// the bottom of a panel of their own, under a splitter: the same four drawers as the notes tab's
// frame, with toggling buttons on keyboard panels, the open drawer's size remembered from the
// user's resizing, and the tab's own piece of the template defaults.
#pragma once

#include <memory>

#include "accessibility/QZ508AccessibilityManager.h"
#include "controls/QBCtrls.h"
#include "foundation/fBase508Form.h"
#include "platform/ui/ExtCtrls.h"
#include "templates/drawers/mDrawers.h"

namespace zelt {

// Serves as host to the TTemplatesDrawer it owns: the drawer is given this form and can ask it
// through the ITemplatesDrawerHost overrides for the editor, the open state and whether inserting
// is allowed. The form in turn forwards its template calls to the drawer.
class TfrmDrawers : public TfrmBase508Form, public ITemplatesDrawerHost {
public:
    TfrmDrawers(rtl::TComponent* AOwner, ui::TWinControl* AParent, const TDrawers& VisibleDrawers,
                const TDrawers& EnabledDrawers);
    ~TfrmDrawers() override;

    // These controls are created in the constructor with the form as their owner, so the raw
    // pointers are not deleted here.
    TKeyClickPanel* pnlTemplatesButton;
    TQBAlignSpeedButton* sbTemplates;
    ui::TPanel* pnlTemplates;
    TKeyClickPanel* pnlEncounterButton;
    TQBAlignSpeedButton* sbEncounter;
    ui::TListBox* lbEncounter;
    TKeyClickPanel* pnlRemindersButton;
    TQBAlignSpeedButton* sbReminders;
    TQBTreeView* tvReminders;
    TKeyClickPanel* pnlOrdersButton;
    TQBAlignSpeedButton* sbOrders;
    ui::TListBox* lbOrders;
    TQZ508ComponentAccessibility* fldAccessTemplates;
    TQZ508ComponentAccessibility* fldAccessReminders;

    // Valid from the middle of the constructor until the destructor resets FTemplates. The same
    // holds for the forwarding methods below, none of which tests for null.
    TTemplatesDrawer& Templates() { return *FTemplates; }
    TQBTreeView* tvTemplates() const { return FTemplates->tvTemplates; }

    void DisplayDrawers(bool Show);
    void DisplayDrawers(bool Show, const TDrawers& AEnable, const TDrawers& ADisplay);
    // Changes which buttons are shown; a changed set closes the open drawer.
    void ShowDrawers(const TDrawers& Drawers);
    void EnableDrawers(const TDrawers& Drawers);
    // Returns EnableIt unchanged, not whether the state was different before.
    bool EnableDrawer(TDrawer Drawer, bool EnableIt);
    // Passing odNone closes whatever is open.
    void OpenDrawer(TDrawer Drawer);
    void ToggleDrawer(TDrawer Drawer);
    void ResizeToVisible();
    int ButtonHeights();
    int MinDrawerControlHeight() const;
    void InitButtons();
    TDrawer TheOpenDrawer() const { return FOpenDrawer; }
    int LastOpenSize() const { return FLastOpenSize; }
    // Only stores the value. The next layout with an open drawer uses it, or replaces it if it is
    // below 10 or above the parent's height less 20.
    void SetLastOpenSize(int Value) { FLastOpenSize = Value; }
    int TextIconWidth() const { return FTextIconWidth; }
    void SetAlign(ui::TAlign Value);
    ui::TSplitter* Splitter() const { return FSplitter; }
    void SetSplitter(ui::TSplitter* Value);
    bool SplitterActive() const { return FSplitterActive; }
    ui::TCustomRichEdit* RichEditControl() const { return FRichEditControl; }
    void SetRichEditControl(ui::TCustomRichEdit* Value);
    ui::TButton* NewNoteButton() const { return FNewNoteButton; }
    void SetNewNoteButton(ui::TButton* Value);
    int DefTempPiece() const { return FTemplates->DefTempPiece(); }
    void SetDefTempPiece(int Value) { FTemplates->SetDefTempPiece(Value); }
    bool HasPersonalTemplates() const { return FTemplates->HasPersonalTemplates(); }

    void ResetTemplates() { FTemplates->ResetTemplates(); }
    void ExternalReloadTemplates() { FTemplates->ExternalReloadTemplates(); }
    void UpdatePersonalTemplates() { FTemplates->UpdatePersonalTemplates(); }
    bool CanEditTemplates() const { return FTemplates->CanEditTemplates(); }
    bool CanEditShared() const { return FTemplates->CanEditShared(); }
    // Proc is kept and called later, so a subscriber has to remove it before its own object goes.
    void NotifyWhenRemTreeChanges(const TNotifyMethod& Proc);
    void RemoveNotifyWhenRemTreeChanges(const TNotifyMethod& Proc);
    void mnuInsertTemplateClick(rtl::TObject*) { FTemplates->InsertTemplate(); }
    void mnuPreviewTemplateClick(rtl::TObject*) { FTemplates->PreviewTemplate(); }

    void RemindersChanged(rtl::TObject* Sender);
    void PositionToReminder(rtl::TObject* Sender);
    // The screen-reader state and instructions of a drawer's button panel.
    std::string DrawerStateText(TDrawer Drawer) const;
    std::string DrawerInstructionsText(TDrawer Drawer) const;

    bool InsertOK(bool Ask) override;
    bool TemplatesDrawerOpen() const override { return FOpenDrawer == odTemplates; }
    ui::TCustomRichEdit* DrawerEditor() const override { return FRichEditControl; }
    // The method is const, but the second argument wants a non-const pointer to the form, hence
    // the cast.
    ui::TCustomForm* DrawerOwnerForm() const override {
        return DrawersOwningForm(this, const_cast<TfrmDrawers*>(this));
    }
    bool DrawerIsForm() const override { return true; }

protected:
    void FontChanged() override;
    void Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) override;

private:
    // The three parts of one drawer. The null defaults are what GetDrawerControls returns for
    // odNone.
    struct TDrawerControls {
        TKeyClickPanel* Panel = nullptr;
        TQBAlignSpeedButton* Button = nullptr;
        ui::TWinControl* Content = nullptr;
    };
    TDrawerControls GetDrawerControls(TDrawer Drawer) const;
    TKeyClickPanel* MakeButton(const char* Name, const std::string& Caption, TQBAlignSpeedButton*& Button);
    void DrawerClick(TDrawer Drawer);
    void SetSplitterActive(bool Value);
    void ParentResized(rtl::TObject* Sender);
    void RegisterReminders(bool On);

    std::unique_ptr<TTemplatesDrawer> FTemplates;
    // Changed after construction only by OpenDrawer, which keeps the buttons, contents and
    // splitter in step with it.
    TDrawer FOpenDrawer = odNone;
    // The sets last applied, compared to skip repeated calls. Empty also stands for not applied
    // yet, so an empty set is never skipped.
    TDrawers FCurrentVisibleDrawers, FCurrentEnabledDrawers;
    // Height of the open content in pixels. The 0 lies below the limit of 10, so the first opening
    // works out a size from the parent.
    int FLastOpenSize = 0;
    // The value -1 asks for a new sum. Code that changes a panel's height or visibility has to set
    // it.
    int FButtonHeights = -1;
    // Width of the widest caption with its glyph and gaps, also used as the form's minimum width;
    // 0 until InitButtons has run.
    int FTextIconWidth = 0;
    // Above 0 while the form changes its own layout; ParentResized and FontChanged then leave the
    // sizes alone.
    int FInternalResize = 0;
    // Above 0 while several changes are gathered into one layout; ResizeToVisible returns at once.
    int FHoldResize = 0;
    // Not owned. Notification sets it to null when the splitter is freed.
    ui::TSplitter* FSplitter = nullptr;
    ui::TCanResizeEvent FOldCanResize;
    bool FSplitterActive = false;
    ui::TWinControl* FParentWatched = nullptr;
    // The parent's handler from before the hook; may be empty, which ParentResized tests.
    ui::TNotifyEvent FOldParentResize;
    ui::TCustomRichEdit* FRichEditControl = nullptr;
    ui::TDragDropEvent FOldDragDrop;
    ui::TDragOverEvent FOldDragOver;
    ui::TButton* FNewNoteButton = nullptr;
    // Null until the first subscriber.
    std::unique_ptr<TQBNotifyList> FRemNotifyList;
    bool FRemindersRegistered = false;
    // the focus goes back to a button panel left with an arrow key
    bool FRestoringFocus = false;
};

}  // namespace zelt
