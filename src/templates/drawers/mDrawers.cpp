/*
 * Builds a frame of four stacked drawers and keeps their state, layout and events in step. A
 * button runs its action, which ends in SetActiveDrawer; that moves the drawers between states
 * through SetState, and UpdateVisual then sizes the panels from those states and fBaseHeight. Init
 * must run once the frame has its full height, because that height becomes the room an open drawer
 * gets. The free functions at the top hold the reminder tree and editor handling, and take the
 * frame's fields as arguments so that they keep no state themselves.
 */
#include "templates/drawers/mDrawers.h"

#include "accessibility/QZProcesses.h"
#include "foundation/QZUtils.h"
#include "platform/rtl/ScopeExit.h"
#include "templates/drawers/uDrawerReminders.h"

namespace zelt {

namespace {

// MakeDrawer adds 2 to this for a closed drawer's panel, 24 in all, which matches the margin that
// Init sets later.
constexpr int ButtonHeight = 22;

}  // namespace

// Anything but 0, 1 or 2, a missing piece included, counts as not evaluated. "R12^^^^^1" has "1"
// as its sixth piece and gives " -- DUE".
std::string ReminderStatusSuffix(const std::string& NodeString) {
    const std::string status = Piece(NodeString, '^', 6);
    if (status == "0") return " -- Applicable";
    if (status == "1") return " -- DUE";
    if (status == "2") return " -- Not Applicable";
    return " -- Not Evaluated";
}

std::string ReminderNodePath(TQBTreeView* Tree, ui::TTreeNode* Node) {
    return Tree->GetNodeID(Node, 1, ';');
}

void HookReminderTree(TQBTreeView* Tree, std::function<void(ui::TTreeNode*)> TreeChanged) {
    const auto openSelected = [Tree] {
        DrawerReminders().ViewReminderDialog(ReminderNode(Tree->Selected()), true);
    };
    Tree->OnMouseUp = [Tree, openSelected](rtl::TObject*, ui::TMouseButton Button, ui::TShiftState, int X, int Y) {
        // The hit test is needed besides the selection: a click on empty space can leave an
        // earlier node selected, and that must not open its dialog.
        if (Button == ui::mbLeft && Tree->Selected() && (Tree->GetHitTestInfoAt(X, Y) & ui::TTreeView::htOnItem))
            openSelected();
    };
    Tree->OnKeyDown = [openSelected](rtl::TObject*, ui::Word& Key, ui::TShiftState) {
        if (Key == ui::VK_RETURN || Key == ui::VK_SPACE) {
            // Clearing the key marks it as handled, so that the tree does not act on it as well
            // once the dialog has been asked for.
            Key = 0;
            openSelected();
        }
    };
    Tree->OnExpanded = [TreeChanged](rtl::TObject*, ui::TTreeNode* Node) { TreeChanged(Node); };
    Tree->OnCollapsed = [TreeChanged](rtl::TObject*, ui::TTreeNode* Node) { TreeChanged(Node); };
    // Only nodes whose data starts with 'R' get a suffix; other nodes and senders of another type
    // keep their caption as it is.
    Tree->OnNodeCaptioning = [](rtl::TObject* Sender, std::string& Caption) {
        auto* node = dynamic_cast<TQBTreeNode*>(Sender);
        if (node && !node->StringData().empty() && node->StringData()[0] == 'R')
            Caption += ReminderStatusSuffix(node->StringData());
    };
}

// Both directions must be given the same two methods, or the removal would not match what was
// registered. Changed is already called during registration, so the caller has to be ready for it
// before calling this.
void ListenToDrawerReminders(bool On, const TNotifyMethod& Changed, const TNotifyMethod& Position) {
    IDrawerReminders& r = DrawerReminders();
    if (On) {
        r.NotifyWhenRemindersChange(Changed);
        r.NotifyWhenProcessingReminderChanges(Position);
    } else {
        r.RemoveNotifyRemindersChange(Changed);
        r.RemoveNotifyWhenProcessingReminderChanges(Position);
    }
}

// A null Sender clears the selection, while an object that is not a TReminder leaves it alone. The
// node path is preferred because it tells apart the same reminder standing under different
// parents; the IEN alone finds just the first of them.
void SelectProcessedReminder(TQBTreeView* Tree, rtl::TObject* Sender) {
    if (!Sender) {
        Tree->SetSelected(nullptr);
        return;
    }
    auto* rem = dynamic_cast<TReminder*>(Sender);
    if (!rem) return;
    ui::TTreeNode* found = nullptr;
    if (!rem->CurNodeID().empty()) {
        for (int i = 0; i < Tree->Items()->Count() && !found; ++i) {
            ui::TTreeNode* n = Tree->Items()->Item(i);
            if (ReminderNodePath(Tree, n) == rem->CurNodeID()) found = n;
        }
        // No match leaves found null, so an unknown path clears the selection; the search by IEN
        // below keeps the old selection instead.
        Tree->SetSelected(found);
    } else {
        // Reminder nodes carry "R" and the IEN as their first piece, so IEN 12 is looked for as
        // "R12". The whole piece is compared, so "R123" does not match.
        const std::string id = "R" + rem->GetIEN();
        for (int i = 0; i < Tree->Items()->Count() && !found; ++i) {
            auto* n = static_cast<TQBTreeNode*>(Tree->Items()->Item(i));
            if (Piece(n->StringData(), '^', 1) == id) found = n;
        }
        if (found) {
            Tree->SetSelected(found);
            static_cast<TQBTreeNode*>(found)->EnsureVisible();
        }
    }
    // The path serves one notice only. Left in place, it would win over the IEN the next time this
    // reminder is reported.
    rem->SetCurNodeID("");
}

// Current is the caller's own field, passed by reference, so it is changed here. Free notification
// moves along with it: the old editor no longer reports its end to Drawers and the new one does,
// which is how ForgetFreedDrawerPart comes to hear of it.
void FollowDrawerEditor(rtl::TComponent* Drawers, TTemplatesDrawer* Templates, ui::TCustomRichEdit*& Current,
                        ui::TCustomRichEdit* Value) {
    if (Value == Current) return;
    if (Current) Drawers->RemoveFreeNotification(Current);
    // Kept because the next line overwrites the field, and HookEditor needs both the editor to
    // leave and the one to join.
    ui::TCustomRichEdit* old = Current;
    Current = Value;
    if (Templates) Templates->HookEditor(old, Value);
    if (Value) Drawers->FreeNotification(Value);
}

// Compares pointers only and does not touch the dying component. The field is cleared before the
// templates are told, so asking the host for its editor from there gives null and not the freed
// control.
void ForgetFreedDrawerPart(rtl::TComponent* AComponent, TTemplatesDrawer* Templates, ui::TCustomRichEdit*& Editor,
                           ui::TButton*& NewNoteButton) {
    if (AComponent == static_cast<rtl::TComponent*>(Editor)) {
        Editor = nullptr;
        if (Templates) Templates->EditorFreed();
    }
    if (AComponent == static_cast<rtl::TComponent*>(NewNoteButton)) NewNoteButton = nullptr;
}

// The order of the steps matters: the action list comes before the drawers whose actions join it,
// the panels before the controls placed in them, and the templates before the actions bound to
// their menu items. The drawers' OnUpdate handlers come last because UpdateDrawerAction uses both
// FTemplates and acFindTemplate.
TfraDrawers::TfraDrawers(rtl::TComponent* AOwner) : ui::TFrame(AOwner) {
    SetName("fraDrawers");
    Constraints()->SetMinWidth(161);
    SetBounds(0, 0, 161, 400);
    alDrawers = rtl::Create<ui::TActionList>(this);
    alDrawers->SetName("alDrawers");
    // made bottom-up: each outer panel goes on top of those made before it
    MakeDrawer("Order", "Orders", pnlOrder, btnOrder, pnlOrders, acOrders);
    MakeDrawer("Reminder", "Reminders", pnlReminder, btnReminder, pnlReminders, acReminders);
    MakeDrawer("Encounter", "Encounter", pnlEncounter, btnEncounter, pnlEncounters, acEncounter);
    MakeDrawer("Template", "Templates", pnlTemplate, btnTemplate, pnlTemplates, acTemplates);
    // Tab goes through them from the top, not in the order they were made
    int order = 0;
    for (ui::TPanel* outer : {pnlTemplate, pnlEncounter, pnlReminder, pnlOrder}) outer->SetTabOrder(order++);
    pnlTemplates->SetName("pnlTemplates");
    pnlEncounters->SetName("pnlEncounters");
    pnlReminders->SetName("pnlReminders");
    pnlOrders->SetName("pnlOrders");

    lbEncounter = rtl::Create<ui::TListBox>(this);
    lbEncounter->SetName("lbEncounter");
    lbEncounter->SetParent(pnlEncounters);
    lbEncounter->SetAlign(ui::alClient);
    lbEncounter->Items()->Add("Encounter");
    lbEncounter->SetVisible(false);
    lbOrders = rtl::Create<ui::TListBox>(this);
    lbOrders->SetName("lbOrders");
    lbOrders->SetParent(pnlOrders);
    lbOrders->SetAlign(ui::alClient);
    lbOrders->Items()->Add("Orders");
    lbOrders->SetVisible(false);
    tvReminders = rtl::Create<TQBTreeView>(this);
    tvReminders->SetName("tvReminders");
    tvReminders->SetParent(pnlReminders);
    tvReminders->SetAlign(ui::alClient);
    tvReminders->SetReadOnly(true);
    // Keeps the selected reminder marked while the focus is elsewhere, for example in a dialog.
    tvReminders->SetHideSelection(false);
    tvReminders->SetImages(EnsureShared().imgReminders());
    // The list is looked up when a node changes, not here, since it does not exist until the first
    // listener is added.
    HookReminderTree(tvReminders, [this](ui::TTreeNode* Node) {
        if (FRemNotifyList) FRemNotifyList->Notify(Node);
    });

    FTemplates = std::make_unique<TTemplatesDrawer>(this, this, pnlTemplates);
    btnTemplate->SetPopupMenu(FTemplates->popTemplates);
    acFind = rtl::Create<ui::TAction>(this);
    acFind->SetName("acFind");
    acFind->SetActionList(alDrawers);
    acFind->SetCaption("Find");
    acFind->OnExecute = [this](rtl::TObject*) { FTemplates->FindClick(); };
    acFind->OnUpdate = [this](rtl::TObject*) {
        // the button keeps its own caption ("Find" or "Find Next"): it follows only the enabling
        const bool text = !FTemplates->edtSearch->Text().empty();
        acFind->SetEnabled(text);
        FTemplates->btnFind->SetEnabled(text);
    };
    // The button is not a client of acFind, so its click has to be passed on by hand.
    FTemplates->btnFind->OnClick = [this](rtl::TObject*) { acFind->Execute(); };
    // Makes an action, stores it in the given field and ties it to a menu item of the templates
    // drawer. The actions therefore need FTemplates to exist first.
    auto bind = [this](ui::TAction*& Action, const char* Name, ui::TMenuItem* Item) {
        Action = rtl::Create<ui::TAction>(this);
        Action->SetName(Name);
        Action->SetCategory("TemplateMenu");
        Action->SetActionList(alDrawers);
        FTemplates->BindAction(Item, Action);
    };
    TTemplatesDrawer& t = *FTemplates;
    bind(acCopyTemplateText, "acCopyTemplateText", t.mnuCopyTemplate);
    bind(acInsertTemplate, "acInsertTemplate", t.mnuInsertTemplate);
    bind(acPreviewTemplate, "acPreviewTemplate", t.mnuPreviewTemplate);
    bind(acGotoDefault, "acGotoDefault", t.mnuGotoDefault);
    bind(acMarkDefault, "acMarkDefault", t.mnuDefault);
    bind(acViewTemplateNotes, "acViewTemplateNotes", t.mnuViewNotes);
    bind(acFindTemplate, "acFindTemplate", t.mnuFindTemplates);
    bind(acCollapseTree, "acCollapseTree", t.mnuCollapseTree);
    bind(acEditTemplates, "acEditTemplates", t.mnuEditTemplates);
    bind(acNewTemplate, "acNewTemplate", t.mnuNewTemplate);
    bind(acIconLegend, "acIconLegend", t.mnuViewTemplateIconLegend);

    acTemplates->OnExecute = [this](rtl::TObject*) { TemplatesClick(); };
    // A click on the active drawer's button closes it. Encounter and Orders have nothing to load,
    // so they toggle right here, unlike Templates and Reminders.
    acEncounter->OnExecute = [this](rtl::TObject*) {
        SetActiveDrawer(fActiveDrawer == odEncounter ? odNone : odEncounter);
    };
    acOrders->OnExecute = [this](rtl::TObject*) { SetActiveDrawer(fActiveDrawer == odOrders ? odNone : odOrders); };
    acReminders->OnExecute = [this](rtl::TObject*) { RemindersClick(); };
    acTemplates->OnUpdate = [this](rtl::TObject*) { UpdateDrawerAction(odTemplates); };
    acEncounter->OnUpdate = [this](rtl::TObject*) { UpdateDrawerAction(odEncounter); };
    acReminders->OnUpdate = [this](rtl::TObject*) { UpdateDrawerAction(odReminders); };
    acOrders->OnUpdate = [this](rtl::TObject*) { UpdateDrawerAction(odOrders); };
}

// The listeners go first, as they point to methods of this object. The editor is released while
// FTemplates still exists, because HookEditor does the unhooking.
TfraDrawers::~TfraDrawers() {
    if (FRemindersRegistered) RegisterReminders(false);
    SetRichEditControl(nullptr);
    FTemplates.reset();
}

// Makes one drawer: an outer panel with the button at its top and the content at its bottom. Name
// is the singular stem, so "Order" gives pnlOrder, btnOrder and acOrders. The content panel gets
// no name here; the constructor sets it.
void TfraDrawers::MakeDrawer(const char* Name, const std::string& Caption, ui::TPanel*& Outer, ui::TButton*& Button,
                             ui::TPanel*& Content, ui::TAction*& Action) {
    const std::string name(Name);
    Outer = rtl::Create<ui::TPanel>(this);
    Outer->SetName("pnl" + name);
    Outer->SetParent(this);
    Outer->SetBevelOuter(ui::bvNone);
    Outer->SetCaption("");
    Outer->SetAlign(ui::alTop);
    Outer->SetTop(0);
    Outer->SetHeight(ButtonHeight + 2);
    Button = rtl::Create<ui::TButton>(this);
    Button->SetName("btn" + name);
    Button->SetParent(Outer);
    Button->SetBounds(0, 0, Outer->Width(), ButtonHeight);
    Content = rtl::Create<ui::TPanel>(this);
    Content->SetParent(Outer);
    Content->SetBevelOuter(ui::bvNone);
    Content->SetCaption("");
    Content->SetAlign(ui::alBottom);
    // One unit high and invisible is the closed form, the same height UpdateVisual gives a drawer
    // that is not open.
    Content->SetHeight(1);
    Content->SetVisible(false);
    Action = rtl::Create<ui::TAction>(this);
    Action->SetName("ac" + name + "s");
    Action->SetCategory("Buttons");
    Action->SetCaption(Caption);
    Action->SetActionList(alDrawers);
    // As a client, the button takes its caption, enabling and click from the action, so it needs
    // no handler of its own.
    Action->AddClient(Button);
}

ui::TCustomForm* TfraDrawers::DrawerOwnerForm() const { return DrawersOwningForm(this, nullptr); }

// odNone reads as hidden, so it can never pass for an enabled or open drawer.
TDrawerState TfraDrawers::StateOf(TDrawer Drawer) const {
    switch (Drawer) {
        case odTemplates: return fTemplateState;
        case odEncounter: return fEncounterState;
        case odReminders: return fReminderState;
        case odOrders: return fOrderState;
        default: return dsHidden;
    }
}

// Goes through the public setters, so a change made by the frame itself raises the same event as
// one made from outside. odNone is ignored.
void TfraDrawers::SetState(TDrawer Drawer, TDrawerState Value) {
    switch (Drawer) {
        case odTemplates: SetTemplateState(Value); break;
        case odEncounter: SetEncounterState(Value); break;
        case odReminders: SetReminderState(Value); break;
        case odOrders: SetOrderState(Value); break;
        default: break;
    }
}

// Takes the present height as the full height and then shrinks the frame to its buttons, so a
// second call on a collapsed frame would take the small height as the base. The states are set
// directly, without raising OnDrawerStateChange.
void TfraDrawers::Init() {
    fActiveDrawer = odNone;
    fBaseHeight = Height();
    fTemplateState = fEncounterState = fReminderState = fOrderState = dsEnabled;
    UpdatingVisual = false;
    fButtonMargin = 2;
    UpdateVisual();
}

// The state is stored before the layout, which reads it through StateOf, and the event comes last
// so that a listener finds the new layout in place. The encounter and order setters work the same
// way.
void TfraDrawers::SetTemplateState(TDrawerState Value) {
    fTemplateState = Value;
    UpdateVisual();
    if (OnDrawerStateChange) OnDrawerStateChange(odTemplates, Value);
}

void TfraDrawers::SetEncounterState(TDrawerState Value) {
    fEncounterState = Value;
    UpdateVisual();
    if (OnDrawerStateChange) OnDrawerStateChange(odEncounter, Value);
}

void TfraDrawers::SetOrderState(TDrawerState Value) {
    fOrderState = Value;
    UpdateVisual();
    if (OnDrawerStateChange) OnDrawerStateChange(odOrders, Value);
}

void TfraDrawers::SetReminderState(TDrawerState Value) {
    // Unlike in the other three setters, an unchanged value ends here, with no layout and no
    // event.
    if (Value == fReminderState) return;
    fReminderState = Value;
    // A change to hidden stops the listening and a change to any other state starts it;
    // RegisterReminders ignores a request that changes nothing.
    RegisterReminders(Value != dsHidden);
    UpdateVisual();
    if (OnDrawerStateChange) OnDrawerStateChange(odReminders, Value);
}

void TfraDrawers::RegisterReminders(bool On) {
    if (On == FRemindersRegistered) return;
    // Set before the call because registering runs RemindersChanged at once. The flag also pairs
    // each registration with one removal, the destructor's included.
    FRemindersRegistered = On;
    ListenToDrawerReminders(On, TNotifyMethod(this, &TfraDrawers::RemindersChanged),
                            TNotifyMethod(this, &TfraDrawers::PositionToReminder));
}

// Hidden wins over disabled, and disabled over open. With Templates and Reminders displayed, only
// Templates enabled and Templates to open, Templates becomes open, Reminders disabled, and
// Encounter and Orders hidden. Without Show all four are hidden.
void TfraDrawers::DisplayDrawers(bool Show, TDrawer OpenDrawer, const TDrawers& AEnable, const TDrawers& ADisplay) {
    const TDrawers display = Show ? ADisplay : TDrawers{};
    for (TDrawer d : {odTemplates, odEncounter, odReminders, odOrders}) {
        TDrawerState s = dsEnabled;
        if (!display.count(d)) s = dsHidden;
        else if (!AEnable.count(d)) s = dsDisabled;
        else if (d == OpenDrawer) s = dsOpen;
        SetState(d, s);
    }
    UpdateVisual();
}

void TfraDrawers::SetActiveDrawer(TDrawer Value) {
    // The old drawer closes before another opens, so two are never open together on this path.
    if (fActiveDrawer != odNone) SetState(fActiveDrawer, dsEnabled);
    if (Value != fActiveDrawer) {
        if (Value == odNone) {
            fActiveDrawer = odNone;
        } else if (StateOf(Value) == dsEnabled) {
            SetState(Value, dsOpen);
            fActiveDrawer = Value;
        } else {
            // A disabled or hidden drawer cannot be opened; the request then ends with no active
            // drawer.
            fActiveDrawer = odNone;
        }
    }
    // Raised on every call, even when the drawer did not open; for odNone the sender is null.
    if (OnDrawerButtonClick) OnDrawerButtonClick(ButtonByDrawer(Value));
    // Needed after SetState: its own layout ran while fActiveDrawer still held the earlier value,
    // so DrawerIsOpen was false and the frame only as high as its buttons. This run gives it the
    // full height.
    UpdateVisual();
}

void TfraDrawers::SetBaseHeight(int Value) {
    // UpdateVisual changes the frame's height, and a resize handler may answer by calling this.
    // Accepting that call would turn a collapsed height into the base height.
    if (UpdatingVisual) return;
    fBaseHeight = Value;
    UpdateVisual();
}

// Hidden drawers take no room: with two shown, buttons 22 high and a margin of 2, the total is 48.
// The result is also stored for TotalButtonHeight, which does not compute it anew.
int TfraDrawers::GetTotalButtonHeight() {
    int total = 0;
    for (TDrawer d : {odTemplates, odEncounter, odReminders, odOrders})
        if (StateOf(d) != dsHidden) total += ButtonByDrawer(d)->Height() + fButtonMargin;
    FTotalButtonHeight = total;
    return total;
}

bool TfraDrawers::DrawerIsOpen() const { return fActiveDrawer != odNone && StateOf(fActiveDrawer) == dsOpen; }

ui::TButton* TfraDrawers::ButtonByDrawer(TDrawer Value) const {
    switch (Value) {
        case odTemplates: return btnTemplate;
        case odEncounter: return btnEncounter;
        case odReminders: return btnReminder;
        case odOrders: return btnOrder;
        default: return nullptr;
    }
}

// Callers pass one of the four real drawers, since whatever is not matched falls through to
// Orders. Content shows only while its drawer is open, but it is enabled in the closed, ready
// state too.
void TfraDrawers::UpdateDrawerAction(TDrawer Drawer) {
    const TDrawerState s = StateOf(Drawer);
    ui::TAction* action = Drawer == odTemplates ? acTemplates
                          : Drawer == odEncounter ? acEncounter
                          : Drawer == odReminders ? acReminders
                                                  : acOrders;
    ui::TPanel* content = Drawer == odTemplates ? pnlTemplates
                          : Drawer == odEncounter ? pnlEncounters
                          : Drawer == odReminders ? pnlReminders
                                                  : pnlOrders;
    action->SetEnabled(s == dsEnabled || s == dsOpen);
    action->SetVisible(s != dsHidden);
    content->SetVisible(s == dsOpen);
    content->SetEnabled(s == dsEnabled || s == dsOpen);
    // Runs after the content panel's visibility is set above, because it reads it: the search row
    // shows only in an open drawer with the find action checked.
    if (Drawer == odTemplates)
        FTemplates->pnlTemplateSearch->SetVisible(pnlTemplates->Visible() && acFindTemplate->Checked());
}

// Lays out the whole frame from the states. With a base height of 400 and four buttons of 22 plus
// margin 2, t is 96 and r is 304; the open drawer gets 22 + 2 + 304 = 328, the other three 24
// each, which adds up to 400 again.
void TfraDrawers::UpdateVisual() {
    if (UpdatingVisual) return;
    UpdatingVisual = true;
    // Clears the flag on every way out, an exception included; left set, it would block all later
    // layouts and SetBaseHeight calls.
    rtl::TScopeExit done([this] { UpdatingVisual = false; });
    for (TDrawer d : {odTemplates, odReminders, odOrders, odEncounter}) UpdateDrawerAction(d);
    acFind->Update();
    const int t = GetTotalButtonHeight();
    const int r = fBaseHeight - t;
    SetHeight(DrawerIsOpen() ? fBaseHeight : t);
    for (TDrawer d : {odOrders, odReminders, odEncounter, odTemplates}) {
        ui::TButton* button = ButtonByDrawer(d);
        ui::TPanel* outer = d == odTemplates ? pnlTemplate
                            : d == odEncounter ? pnlEncounter
                            : d == odReminders ? pnlReminder
                                               : pnlOrder;
        ui::TPanel* content = d == odTemplates ? pnlTemplates
                              : d == odEncounter ? pnlEncounters
                              : d == odReminders ? pnlReminders
                                                 : pnlOrders;
        // The button is not aligned within its panel, so it has to be given the panel's width by
        // hand.
        button->SetWidth(outer->Width());
        switch (StateOf(d)) {
            case dsEnabled:
            case dsDisabled:
                outer->SetHeight(button->Height() + fButtonMargin);
                button->SetEnabled(StateOf(d) == dsEnabled);
                content->SetHeight(1);
                break;
            case dsHidden:
                outer->SetHeight(1);
                button->SetEnabled(false);
                content->SetHeight(1);
                break;
            case dsOpen:
                outer->SetHeight(button->Height() + fButtonMargin + r);
                button->SetEnabled(true);
                content->SetHeight(r);
                break;
        }
    }
}

// Closing skips the loading. Opening reloads the templates and sets up the search row first, so
// the drawer appears already filled.
void TfraDrawers::TemplatesClick() {
    if (fActiveDrawer == odTemplates) {
        SetActiveDrawer(odNone);
        return;
    }
    FTemplates->ReloadTemplates();
    FTemplates->btnFind->SetEnabled(!FTemplates->edtSearch->Text().empty());
    FTemplates->pnlTemplateSearch->SetVisible(acFindTemplate->Checked());
    SetActiveDrawer(odTemplates);
    // Only a screen reader user has the focus moved. CanFocus guards against a drawer that
    // SetActiveDrawer did not open, where the panel is not visible.
    if (ScreenReaderActive() && pnlTemplates->CanFocus()) pnlTemplates->SetFocus();
}

// The first opening loads the reminders, and only then is it known whether there are none. In that
// case the drawer is disabled and odNone requested, which also closes whichever drawer was active.
void TfraDrawers::RemindersClick() {
    TDrawer request = odReminders;
    if (fActiveDrawer == odReminders) {
        request = odNone;
    } else if (!DrawerReminders().InitialRemindersLoaded()) {
        DrawerReminders().StartupReminders();
        if (NoReminders()) {
            SetReminderState(dsDisabled);
            request = odNone;
        }
    }
    SetActiveDrawer(request);
    // Tested again because SetActiveDrawer may have refused; the tree is filled only for a drawer
    // that became active.
    if (fActiveDrawer == odReminders) DrawerReminders().BuildReminderTree(tvReminders);
}

// The tree is rebuilt only while its drawer is the active one. Otherwise it just loses its popup
// menu, and RemindersClick rebuilds it at the next opening.
void TfraDrawers::RemindersChanged(rtl::TObject*) {
    if (fActiveDrawer == odReminders) DrawerReminders().BuildReminderTree(tvReminders);
    else tvReminders->SetPopupMenu(nullptr);
}

void TfraDrawers::PositionToReminder(rtl::TObject* Sender) { SelectProcessedReminder(tvReminders, Sender); }

void TfraDrawers::NotifyWhenRemTreeChanges(const TNotifyMethod& Proc) {
    if (!FRemNotifyList) FRemNotifyList = std::make_unique<TQBNotifyList>();
    FRemNotifyList->Add(Proc);
}

void TfraDrawers::RemoveNotifyWhenRemTreeChanges(const TNotifyMethod& Proc) {
    // Without a list nobody has ever registered, so there is nothing to remove.
    if (FRemNotifyList) FRemNotifyList->Remove(Proc);
}

// Free notification lets Notification clear the field when the button is destroyed elsewhere.
// Setting the same button again is harmless: it is removed and then added once more.
void TfraDrawers::SetNewNoteButton(ui::TButton* Value) {
    if (FNewNoteButton) RemoveFreeNotification(FNewNoteButton);
    FNewNoteButton = Value;
    if (Value) FreeNotification(Value);
}

bool TfraDrawers::InsertOK(bool Ask) { return DrawerInsertOK(FRichEditControl, FNewNoteButton, Ask); }

void TfraDrawers::acInsertTemplateExecute(rtl::TObject*) { FTemplates->InsertTemplate(); }

void TfraDrawers::acPreviewTemplateExecute(rtl::TObject*) { FTemplates->PreviewTemplate(); }

void TfraDrawers::SetRichEditControl(ui::TCustomRichEdit* Value) {
    FollowDrawerEditor(this, FTemplates.get(), FRichEditControl, Value);
}

void TfraDrawers::FontChanged() {
    ui::TFrame::FontChanged();
    // FTemplates is null until late in the constructor, so a font change before that has no search
    // row to lay out.
    if (FTemplates) FTemplates->LayoutSearchRow();
}

void TfraDrawers::Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) {
    ui::TFrame::Notification(AComponent, Operation);
    // Insertions are of no interest; only a component on its way out can leave the editor or
    // button pointer dangling.
    if (Operation == rtl::opRemove)
        ForgetFreedDrawerPart(AComponent, FTemplates.get(), FRichEditControl, FNewNoteButton);
}

}  // namespace zelt
