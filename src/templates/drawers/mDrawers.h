// The drawers beside a document editor: full-width buttons for Templates, Encounter, Reminders
// and Orders, each with its content below it, at most one open. The notes tab places this frame
// and lays it out from its total button height and whether a drawer is open.
#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>

#include "controls/QBCtrlsTree.h"
#include "foundation/QBClasses.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/DragDrop.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/RichEdit.h"
#include "platform/ui/StdCtrls.h"
#include "templates/drawers/uTemplatesDrawer.h"

namespace zelt {

enum TDrawer { odNone, odTemplates, odEncounter, odReminders, odOrders };
using TDrawers = std::set<TDrawer>;
enum TDrawerState { dsEnabled, dsDisabled, dsHidden, dsOpen };
using TDrawerEvent = std::function<void(TDrawer ADrawer, TDrawerState ADrawerState)>;

// The screen-reader suffix of a reminder node's caption by its status piece (6).
std::string ReminderStatusSuffix(const std::string& NodeString);
// The ID path of a reminder-tree node: piece 1, then each parent's after ";".
std::string ReminderNodePath(TQBTreeView* Tree, ui::TTreeNode* Node);

// What the drawers frame and the drawers form share.
// The reminder tree opens the selected reminder's dialog on a left click on it, Return or Space;
// TreeChanged hears each node expanded or collapsed; a reminder's caption ends in its status.
void HookReminderTree(TQBTreeView* Tree, std::function<void(ui::TTreeNode*)> TreeChanged);
// Listens (On) or stops listening to the reminders' changes and to the reminder the reminder
// dialog works on.
void ListenToDrawerReminders(bool On, const TNotifyMethod& Changed, const TNotifyMethod& Position);
// The tree selects the reminder the reminder dialog works on (a TReminder; nullptr selects none)
// by its node path or, without one, by its IEN, and the reminder forgets the path.
void SelectProcessedReminder(TQBTreeView* Tree, rtl::TObject* Sender);
// Drawers follow Value as their editor: Current is freed-notified and handed to the templates.
void FollowDrawerEditor(rtl::TComponent* Drawers, TTemplatesDrawer* Templates, ui::TCustomRichEdit*& Current,
                        ui::TCustomRichEdit* Value);
// A component being freed that is the drawers' editor or new-note button is let go.
void ForgetFreedDrawerPart(rtl::TComponent* AComponent, TTemplatesDrawer* Templates, ui::TCustomRichEdit*& Editor,
                           ui::TButton*& NewNoteButton);

class TfraDrawers : public ui::TFrame, public ITemplatesDrawerHost {
public:
    explicit TfraDrawers(rtl::TComponent* AOwner);
    ~TfraDrawers() override;

    ui::TPanel* pnlTemplate;
    ui::TButton* btnTemplate;
    ui::TPanel* pnlTemplates;
    ui::TPanel* pnlEncounter;
    ui::TButton* btnEncounter;
    ui::TPanel* pnlEncounters;
    ui::TListBox* lbEncounter;
    ui::TPanel* pnlReminder;
    ui::TButton* btnReminder;
    ui::TPanel* pnlReminders;
    TQBTreeView* tvReminders;
    ui::TPanel* pnlOrder;
    ui::TButton* btnOrder;
    ui::TPanel* pnlOrders;
    ui::TListBox* lbOrders;
    ui::TActionList* alDrawers;
    ui::TAction* acTemplates;
    ui::TAction* acEncounter;
    ui::TAction* acReminders;
    ui::TAction* acOrders;
    ui::TAction* acFind;
    ui::TAction* acCopyTemplateText;
    ui::TAction* acInsertTemplate;
    ui::TAction* acPreviewTemplate;
    ui::TAction* acGotoDefault;
    ui::TAction* acMarkDefault;
    ui::TAction* acViewTemplateNotes;
    ui::TAction* acFindTemplate;
    ui::TAction* acCollapseTree;
    ui::TAction* acEditTemplates;
    ui::TAction* acNewTemplate;
    ui::TAction* acIconLegend;

    // The templates drawer and its controls.
    TTemplatesDrawer& Templates() { return *FTemplates; }
    TQBTreeView* tvTemplates() const { return FTemplates->tvTemplates; }

    void Init();
    void DisplayDrawers(bool Show, TDrawer OpenDrawer, const TDrawers& AEnable, const TDrawers& ADisplay);
    void UpdateVisual();
    TDrawer ActiveDrawer() const { return fActiveDrawer; }
    void SetActiveDrawer(TDrawer Value);
    TDrawerState TemplateState() const { return fTemplateState; }
    TDrawerState EncounterState() const { return fEncounterState; }
    TDrawerState ReminderState() const { return fReminderState; }
    TDrawerState OrderState() const { return fOrderState; }
    void SetTemplateState(TDrawerState Value);
    void SetEncounterState(TDrawerState Value);
    void SetReminderState(TDrawerState Value);
    void SetOrderState(TDrawerState Value);
    TDrawerState StateOf(TDrawer Drawer) const;
    int ButtonMargin() const { return fButtonMargin; }
    void SetButtonMargin(int Value) { fButtonMargin = Value; }
    int BaseHeight() const { return fBaseHeight; }
    void SetBaseHeight(int Value);
    int GetTotalButtonHeight();
    int TotalButtonHeight() const { return FTotalButtonHeight; }
    bool DrawerIsOpen() const;
    ui::TButton* ButtonByDrawer(TDrawer Value) const;
    int LastOpenSize() const { return FLastOpenSize; }
    void SetLastOpenSize(int Value) { FLastOpenSize = Value; }
    ui::TCustomRichEdit* RichEditControl() const { return FRichEditControl; }
    void SetRichEditControl(ui::TCustomRichEdit* Value);
    ui::TButton* NewNoteButton() const { return FNewNoteButton; }
    void SetNewNoteButton(ui::TButton* Value);
    TDrawerEvent OnDrawerStateChange;
    ui::TNotifyEvent OnDrawerButtonClick;

    void NotifyWhenRemTreeChanges(const TNotifyMethod& Proc);
    void RemoveNotifyWhenRemTreeChanges(const TNotifyMethod& Proc);
    TQBNotifyList* RemNotifyList() const { return FRemNotifyList.get(); }

    bool CanEditTemplates() const { return FTemplates->CanEditTemplates(); }
    bool CanEditShared() const { return FTemplates->CanEditShared(); }
    void ResetTemplates() { FTemplates->ResetTemplates(); }
    void ExternalReloadTemplates() { FTemplates->ExternalReloadTemplates(); }
    void UpdatePersonalTemplates() { FTemplates->UpdatePersonalTemplates(); }
    void acInsertTemplateExecute(rtl::TObject* Sender);
    void acPreviewTemplateExecute(rtl::TObject* Sender);

    bool InsertOK(bool Ask) override;
    // The reminders drawer's listeners.
    void RemindersChanged(rtl::TObject* Sender);
    void PositionToReminder(rtl::TObject* Sender);

    // ITemplatesDrawerHost
    bool TemplatesDrawerOpen() const override { return fTemplateState == dsOpen; }
    ui::TCustomRichEdit* DrawerEditor() const override { return FRichEditControl; }
    ui::TCustomForm* DrawerOwnerForm() const override;
    bool DrawerIsForm() const override { return false; }

protected:
    void Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) override;
    // The search row is laid out again for the font.
    void FontChanged() override;

private:
    void MakeDrawer(const char* Name, const std::string& Caption, ui::TPanel*& Outer, ui::TButton*& Button,
                    ui::TPanel*& Content, ui::TAction*& Action);
    void SetState(TDrawer Drawer, TDrawerState Value);
    void UpdateDrawerAction(TDrawer Drawer);
    void RegisterReminders(bool On);
    void TemplatesClick();
    void RemindersClick();

    std::unique_ptr<TTemplatesDrawer> FTemplates;
    TDrawer fActiveDrawer = odNone;
    TDrawerState fTemplateState = dsEnabled;
    TDrawerState fEncounterState = dsEnabled;
    TDrawerState fReminderState = dsEnabled;
    TDrawerState fOrderState = dsEnabled;
    bool UpdatingVisual = false;
    int fButtonMargin = 0;
    int fBaseHeight = 0;
    int FTotalButtonHeight = 0;
    int FLastOpenSize = 0;
    ui::TCustomRichEdit* FRichEditControl = nullptr;
    ui::TButton* FNewNoteButton = nullptr;
    std::unique_ptr<TQBNotifyList> FRemNotifyList;
    bool FRemindersRegistered = false;
};

}  // namespace zelt
