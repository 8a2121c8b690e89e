/*
 * Builds a stack of four toggling drawers, of which at most one is open, and keeps the form
 * exactly as high as its visible parts. Clicks arrive in DrawerClick, which prepares the drawer's
 * content and passes on to ToggleDrawer and OpenDrawer; OpenDrawer switches the controls and
 * ResizeToVisible then lays everything out. Two nesting counters steer this: FHoldResize puts
 * layout off, and FInternalResize marks size changes the form makes itself, so that ParentResized
 * does not take them for the user's. The form hooks the resize event of its parent and the
 * can-resize event of its splitter, and gives both back when it lets go of them.
 */
#include "templates/drawers/fDrawers.h"

#include <algorithm>

#include "accessibility/QZ508AccessibilityRouter.h"
#include "accessibility/QZProcesses.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/ui/Keyboard.h"
#include "templates/drawers/uDrawerReminders.h"

namespace zelt {

namespace {

// The form is not a dialog to a screen reader.
const bool NotADialog = [] {
    // Runs once, during static initialisation and so before any drawers form is built. The
    // constructor names the constant only to keep it in use.
    SpecifyFormIsNotADialog("TfrmDrawers");
    return true;
}();

// Raises a counter for the length of a scope and lowers it on every way out, exceptions included.
// Nested scopes add up, so an inner one cannot end an outer hold. Copying is barred because a copy
// would lower the counter a second time.
class TCounter {
public:
    explicit TCounter(int& Value) : FValue(Value) { ++FValue; }
    ~TCounter() { --FValue; }
    TCounter(const TCounter&) = delete;
    TCounter& operator=(const TCounter&) = delete;

private:
    int& FValue;
};

// The order is the stacking order from top to bottom, which ResizeToVisible follows.
constexpr TDrawer AllDrawers[] = {odTemplates, odEncounter, odReminders, odOrders};

}  // namespace

// Creates the controls first, then the templates drawer that lives in pnlTemplates, then attaches
// to the parent, and only then applies the visible and enabled sets, which need all the controls
// to exist.
TfrmDrawers::TfrmDrawers(rtl::TComponent* AOwner, ui::TWinControl* AParent, const TDrawers& VisibleDrawers,
                         const TDrawers& EnabledDrawers)
    : TfrmBase508Form(AOwner) {
    (void)NotADialog;
    // Held to the end of the constructor, so that resize and font events raised during the build
    // are not taken for the user's.
    TCounter internal(FInternalResize);
    SetName("frmDrawers");
    SetBorderStyle(ui::bsNone);
    SetClientSize(180, 200);
    // made top-down, each aligned to the top under the one before
    pnlTemplatesButton = MakeButton("Templates", "Templates", sbTemplates);
    pnlTemplates = rtl::Create<ui::TPanel>(this);
    pnlTemplates->SetName("pnlTemplates");
    pnlTemplates->SetParent(this);
    pnlTemplates->SetBevelOuter(ui::bvNone);
    pnlTemplates->SetCaption("");
    pnlTemplates->SetAlign(ui::alTop);
    // A Top far below the form's 200 pixels puts the control last among those aligned to the top.
    pnlTemplates->SetTop(1000);
    pnlTemplates->SetVisible(false);
    pnlEncounterButton = MakeButton("Encounter", "Encounter", sbEncounter);
    lbEncounter = rtl::Create<ui::TListBox>(this);
    lbEncounter->SetName("lbEncounter");
    lbEncounter->SetParent(this);
    lbEncounter->SetAlign(ui::alTop);
    lbEncounter->SetTop(1000);
    lbEncounter->Items()->Add("Encounter");
    lbEncounter->SetVisible(false);
    pnlRemindersButton = MakeButton("Reminders", "Reminders", sbReminders);
    tvReminders = rtl::Create<TQBTreeView>(this);
    tvReminders->SetName("tvReminders");
    tvReminders->SetParent(this);
    tvReminders->SetAlign(ui::alTop);
    tvReminders->SetTop(1000);
    tvReminders->SetReadOnly(true);
    tvReminders->SetHideSelection(false);
    tvReminders->SetImages(EnsureShared().imgReminders());
    tvReminders->SetVisible(false);
    pnlOrdersButton = MakeButton("Orders", "Orders", sbOrders);
    sbOrders->SetSpacing(11);
    lbOrders = rtl::Create<ui::TListBox>(this);
    lbOrders->SetName("lbOrders");
    lbOrders->SetParent(this);
    lbOrders->SetAlign(ui::alTop);
    lbOrders->SetTop(1000);
    lbOrders->Items()->Add("Orders");
    lbOrders->SetVisible(false);

    // The list exists only after the first NotifyWhenRemTreeChanges, so tree changes before that
    // are dropped.
    HookReminderTree(tvReminders, [this](ui::TTreeNode* Node) {
        if (FRemNotifyList) FRemNotifyList->Notify(Node);
    });

    // Needs pnlTemplates to exist, and must itself come before the popup menu is taken from it
    // below.
    FTemplates = std::make_unique<TTemplatesDrawer>(this, this, pnlTemplates);
    FTemplates->SetHasPersonalTemplates(false);
    sbTemplates->SetPopupMenu(FTemplates->popTemplates);
    pnlTemplatesButton->SetPopupMenu(FTemplates->popTemplates);

    fldAccessTemplates = rtl::Create<TQZ508ComponentAccessibility>(this);
    fldAccessTemplates->ComponentName = "Drawer";
    fldAccessTemplates->SetComponent(pnlTemplatesButton);
    // The text is worked out when it is asked for, so it follows FOpenDrawer without any update on
    // opening or closing.
    fldAccessTemplates->OnStateQuery = [this](rtl::TObject*, std::string& Text) { Text = DrawerStateText(odTemplates); };
    fldAccessTemplates->OnInstructionsQuery = [this](rtl::TObject*, std::string& Text) {
        Text = DrawerInstructionsText(odTemplates);
    };
    fldAccessReminders = rtl::Create<TQZ508ComponentAccessibility>(this);
    fldAccessReminders->ComponentName = "Drawer";
    fldAccessReminders->SetComponent(pnlRemindersButton);
    fldAccessReminders->OnStateQuery = [this](rtl::TObject*, std::string& Text) { Text = DrawerStateText(odReminders); };
    fldAccessReminders->OnInstructionsQuery = [this](rtl::TObject*, std::string& Text) {
        Text = DrawerInstructionsText(odReminders);
    };

    FButtonHeights = -1;
    FLastOpenSize = 0;
    FOpenDrawer = odNone;
    SetParent(AParent);
    SetAlign(ui::alBottom);
    if (AParent) {
        FParentWatched = AParent;
        // The parent's own handler is kept: ParentResized calls it first, and the destructor puts
        // it back.
        FOldParentResize = AParent->OnResize;
        AParent->OnResize = [this](rtl::TObject* Sender) { ParentResized(Sender); };
        // Lets Notification clear FParentWatched if the parent goes first, so that the destructor
        // does not write to a freed control.
        FreeNotification(AParent);
    }
    InitButtons();
    ShowDrawers(VisibleDrawers);
    EnableDrawers(EnabledDrawers);
    Show();
}

// Detaches from everything that could still call into the form before its parts go. The editor is
// released while FTemplates still exists, because SetRichEditControl hands that object on.
TfrmDrawers::~TfrmDrawers() {
    if (FRemindersRegistered) RegisterReminders(false);
    SetSplitter(nullptr);
    if (FParentWatched) FParentWatched->OnResize = FOldParentResize;
    SetRichEditControl(nullptr);
    FTemplates.reset();
}

// Returns the keyboard panel and hands the speed button back through Button. Name both forms the
// component names and selects the drawer that the clicks toggle.
TKeyClickPanel* TfrmDrawers::MakeButton(const char* Name, const std::string& Caption, TQBAlignSpeedButton*& Button) {
    const std::string name(Name);
    auto* panel = rtl::Create<TKeyClickPanel>(this);
    panel->SetName("pnl" + name + "Button");
    panel->SetParent(this);
    panel->SetCaption("");
    panel->SetBevelOuter(ui::bvNone);
    panel->SetTabStop(true);
    panel->SetAlign(ui::alTop);
    panel->SetTop(1000);
    panel->SetHeight(22);
    Button = rtl::Create<TQBAlignSpeedButton>(this);
    Button->SetName("sb" + name);
    Button->SetParent(panel);
    Button->SetAlign(ui::alClient);
    Button->SetCaption(Caption);
    Button->SetGroupRoot(this);
    Button->SetGroupIndex(1);
    // Lets the pressed button of the group come up again, which is needed for the state with all
    // drawers closed.
    Button->SetAllowAllUp(true);
    Button->SetMargin(60);
    Button->SetSpacing(2);
    TQBAlignSpeedButton* button = Button;
    // Centres caption and glyph as one block: a button 180 wide with FTextIconWidth 80 gets a
    // margin of 50. A button narrower than the block gets 0.
    Button->OnResize = [this, button](rtl::TObject*) {
        // caption and glyph sit alike in all four buttons
        button->SetMargin(std::max(0, (button->Width() - FTextIconWidth) / 2));
    };
    // A name other than the three tested falls through to odOrders.
    const TDrawer drawer = name == "Templates" ? odTemplates
                           : name == "Encounter" ? odEncounter
                           : name == "Reminders" ? odReminders
                                                 : odOrders;
    Button->OnClick = [this, drawer](rtl::TObject*) { DrawerClick(drawer); };
    panel->OnClick = [this, drawer](rtl::TObject*) { DrawerClick(drawer); };
    // The bevel shows the focus as well as the state: lowered for an open drawer, raised for a
    // closed one, none without focus. OpenDrawer therefore only swaps raised and lowered and
    // leaves a flat panel flat.
    panel->OnEnter = [panel, button](rtl::TObject*) { panel->SetBevelOuter(button->Down() ? ui::bvLowered : ui::bvRaised); };
    panel->OnExit = [this, panel](rtl::TObject*) {
        panel->SetBevelOuter(ui::bvNone);
        if (FRestoringFocus) return;
        // arrow keys do not move between the drawer buttons
        for (int key : {ui::VK_UP, ui::VK_DOWN, ui::VK_LEFT, ui::VK_RIGHT})
            if (ui::GetKeyState(key) < 0) {
                // A negative key state means the key is held down, so an arrow key caused this
                // exit. The flag keeps an exit event raised by SetFocus from starting the same
                // work again, and the scope guard clears it even if SetFocus throws.
                FRestoringFocus = true;
                rtl::TScopeExit done([this] { FRestoringFocus = false; });
                if (panel->CanFocus()) panel->SetFocus();
                break;
            }
    };
    return panel;
}

// For odNone all three pointers are null, so a caller that may pass it has to test before using
// them.
TfrmDrawers::TDrawerControls TfrmDrawers::GetDrawerControls(TDrawer Drawer) const {
    switch (Drawer) {
        case odTemplates: return {pnlTemplatesButton, sbTemplates, pnlTemplates};
        case odEncounter: return {pnlEncounterButton, sbEncounter, lbEncounter};
        case odReminders: return {pnlRemindersButton, sbReminders, tvReminders};
        case odOrders: return {pnlOrdersButton, sbOrders, lbOrders};
        default: return {};
    }
}

void TfrmDrawers::DisplayDrawers(bool Show) { DisplayDrawers(Show, {}, {}); }

// Hiding goes through ShowDrawers with an empty set, which also closes the open drawer; the
// enabled states stay as they are.
void TfrmDrawers::DisplayDrawers(bool Show, const TDrawers& AEnable, const TDrawers& ADisplay) {
    if (IsLoading()) return;
    if (Show) {
        EnableDrawers(AEnable);
        ShowDrawers(ADisplay);
    } else {
        ShowDrawers({});
    }
    // A drawer can still be open here, because ShowDrawers returns early when the set has not
    // changed.
    if (FSplitter) SetSplitterActive(Show && FOpenDrawer != odNone);
}

// Shows just the given buttons and closes the open drawer. An unchanged set returns early, so
// repeating a call does not close what the user has opened. The empty set is always carried out,
// since it is also the initial value and would otherwise look already applied.
void TfrmDrawers::ShowDrawers(const TDrawers& Drawers) {
    if (!FCurrentVisibleDrawers.empty() && FCurrentVisibleDrawers == Drawers) return;
    FCurrentVisibleDrawers = Drawers;
    // Put back below, so that the remembered open size outlives the closing.
    const int keep = FLastOpenSize;
    OpenDrawer(odNone);
    for (TDrawer d : AllDrawers) {
        TDrawerControls c = GetDrawerControls(d);
        c.Panel->SetVisible(Drawers.count(d) > 0);
        c.Content->SetVisible(false);
        c.Content->SetHeight(0);
    }
    FButtonHeights = -1;
    FLastOpenSize = keep;
    ResizeToVisible();
    // The form listens for reminder changes only while the reminders drawer is among the shown
    // ones.
    RegisterReminders(Drawers.count(odReminders) > 0);
}

// The flag makes repeated calls harmless and keeps each registration paired with one removal. The
// destructor relies on it.
void TfrmDrawers::RegisterReminders(bool On) {
    if (On == FRemindersRegistered) return;
    FRemindersRegistered = On;
    ListenToDrawerReminders(On, TNotifyMethod(this, &TfrmDrawers::RemindersChanged),
                            TNotifyMethod(this, &TfrmDrawers::PositionToReminder));
}

void TfrmDrawers::EnableDrawers(const TDrawers& Drawers) {
    if (!FCurrentEnabledDrawers.empty() && FCurrentEnabledDrawers == Drawers) return;
    FCurrentEnabledDrawers = Drawers;
    {
        // The four calls to EnableDrawer would each lay out the form; the hold leaves one layout,
        // after the block. The block must close first, or ResizeToVisible would return at once.
        TCounter hold(FHoldResize);
        for (TDrawer d : AllDrawers) EnableDrawer(d, Drawers.count(d) > 0);
    }
    ResizeToVisible();
}

// Disabling the open drawer also closes it. Called from EnableDrawers, the outer hold is still on
// and the layout at the end here does nothing.
bool TfrmDrawers::EnableDrawer(TDrawer Drawer, bool EnableIt) {
    {
        TCounter hold(FHoldResize);
        TDrawerControls c = GetDrawerControls(Drawer);
        if (c.Panel) {
            c.Panel->SetEnabled(EnableIt);
            c.Button->SetEnabled(EnableIt);
        }
        if (Drawer == FOpenDrawer && !EnableIt) OpenDrawer(odNone);
    }
    ResizeToVisible();
    return EnableIt;
}

// The state is stored even without a splitter, and SetSplitter applies it when one arrives.
void TfrmDrawers::SetSplitterActive(bool Value) {
    FSplitterActive = Value;
    if (!FSplitter) return;
    FSplitter->SetCursor(Value ? ui::crVSplit : ui::crDefault);
    FSplitter->SetResizeStyle(Value ? ui::rsPattern : ui::rsNone);
}

// Closes the open drawer and then opens the asked one if its panel is visible and enabled. If it
// is not, the result is odNone: asking for a disabled drawer while another is open leaves all
// closed. Asking for the drawer already open does nothing.
void TfrmDrawers::OpenDrawer(TDrawer Drawer) {
    if (Drawer == FOpenDrawer) return;
    {
        // Ends before the layout below, which raises the counter for itself.
        TCounter internal(FInternalResize);
        if (FOpenDrawer != odNone) {
            TDrawerControls c = GetDrawerControls(FOpenDrawer);
            c.Button->SetDown(false);
            if (c.Panel->BevelOuter() == ui::bvLowered) c.Panel->SetBevelOuter(ui::bvRaised);
            c.Content->SetVisible(false);
            c.Content->SetHeight(0);
        }
        TDrawerControls c = GetDrawerControls(Drawer);
        if (Drawer == odNone) {
            FOpenDrawer = odNone;
            SetSplitterActive(false);
        } else if (c.Panel->Visible() && c.Button->Enabled() && c.Panel->Enabled()) {
            SetSplitterActive(true);
            c.Button->SetDown(true);
            if (c.Panel->BevelOuter() == ui::bvRaised) c.Panel->SetBevelOuter(ui::bvLowered);
            c.Content->SetVisible(true);
            FOpenDrawer = Drawer;
        } else {
            FOpenDrawer = odNone;
            SetSplitterActive(false);
        }
    }
    ResizeToVisible();
}

void TfrmDrawers::ToggleDrawer(TDrawer Drawer) { OpenDrawer(Drawer == FOpenDrawer ? odNone : Drawer); }

// Sum of the visible button panels, cached until FButtonHeights goes back to -1.
int TfrmDrawers::ButtonHeights() {
    if (FButtonHeights != -1) return FButtonHeights;
    int total = 0;
    for (TDrawer d : {odOrders, odReminders, odEncounter, odTemplates}) {
        TDrawerControls c = GetDrawerControls(d);
        if (c.Panel->Visible()) total += c.Panel->Height();
    }
    FButtonHeights = total;
    return total;
}

int TfrmDrawers::MinDrawerControlHeight() const { return ResizeHeight(BaseFont(), MainFont(), 24); }

// Places the visible panels from the top down, the open content directly under its button, and
// sets the form's height to the sum. Does nothing while held or hidden, so whoever held it has to
// call it again after the release.
void TfrmDrawers::ResizeToVisible() {
    if (FHoldResize > 0 || !Visible()) return;
    TCounter internal(FInternalResize);
    FButtonHeights = -1;
    ui::TWinControl* parent = Parent();
    const int parentHeight = parent ? parent->ClientHeight() : Height();
    DisableAlign();
    {
        // Turns alignment on again even if the layout throws.
        rtl::TScopeExit realign([this] { EnableAlign(); });
        for (TDrawer d : AllDrawers) {
            TDrawerControls c = GetDrawerControls(d);
            // With alignment to the top still set, the positions written below could be moved
            // again; it returns once all are in place.
            c.Panel->SetAlign(ui::alNone);
            c.Content->SetAlign(ui::alNone);
        }
        int y = 0;
        for (TDrawer d : AllDrawers) {
            TDrawerControls c = GetDrawerControls(d);
            if (!c.Panel->Visible()) continue;
            c.Panel->SetTop(y);
            y += c.Panel->Height();
            c.Content->SetTop(y);
            if (c.Content->Visible()) {
                // A size below 10 or within 20 pixels of the parent's height is replaced by three
                // quarters of the parent less the buttons. A parent of 400 with 88 of buttons
                // gives 300 - 88 = 212. A parent of 100 gives 75 - 88 = -13, and the minimum
                // height takes over.
                if (FLastOpenSize < 10 || FLastOpenSize > parentHeight - 20) {
                    FLastOpenSize = (parentHeight / 4) * 3 - ButtonHeights();
                    FLastOpenSize = std::max(FLastOpenSize, MinDrawerControlHeight());
                }
                c.Content->SetHeight(FLastOpenSize);
                y += FLastOpenSize;
            } else {
                c.Content->SetHeight(0);
            }
        }
        for (TDrawer d : AllDrawers) {
            TDrawerControls c = GetDrawerControls(d);
            c.Panel->SetAlign(ui::alTop);
            c.Content->SetAlign(ui::alTop);
        }
        // With all drawers closed, y holds only the button heights, so the form shrinks to the row
        // of buttons.
        SetClientHeight(y);
    }
}

// The parent's former handler runs in any case, before the early returns.
void TfrmDrawers::ParentResized(rtl::TObject* Sender) {
    if (FOldParentResize) FOldParentResize(Sender);
    if (FInternalResize > 0 || !Parent()) return;
    if (FOpenDrawer == odNone) {
        // the closed drawers cannot be stretched
        return;
    }
    // the user's resizing becomes the open size, remembered for the next opening
    FLastOpenSize = std::max(Parent()->ClientHeight() - ButtonHeights(), MinDrawerControlHeight());
    ResizeToVisible();
}

void TfrmDrawers::SetAlign(ui::TAlign Value) {
    TfrmBase508Form::SetAlign(Value);
    ResizeToVisible();
}

// The former splitter gets its own handler back before the new one is hooked. While hooked, the
// saved handler is not called: FSplitterActive alone decides whether the splitter may move.
void TfrmDrawers::SetSplitter(ui::TSplitter* Value) {
    if (Value == FSplitter) return;
    if (FSplitter) {
        FSplitter->OnCanResize = FOldCanResize;
        RemoveFreeNotification(FSplitter);
    }
    FOldCanResize = nullptr;
    FSplitter = Value;
    if (!Value) return;
    FreeNotification(Value);
    FOldCanResize = Value->OnCanResize;
    Value->OnCanResize = [this](rtl::TObject*, int&, bool& Accept) { Accept = FSplitterActive; };
    SetSplitterActive(FSplitterActive);
}

// Finds one width and height that fit all four captions, so that the buttons look alike. Has to
// run again after a font change.
void TfrmDrawers::InitButtons() {
    TCounter internal(FInternalResize);
    int width = 0, height = 0;
    for (TDrawer d : AllDrawers) {
        TDrawerControls c = GetDrawerControls(d);
        // The bitmap holds NumGlyphs pictures side by side, and only one is drawn: 32 pixels with
        // 2 glyphs count as 16. The lower limit of 1 keeps the division valid.
        const int glyph = c.Button->Glyph()->Width() / std::max(1, c.Button->NumGlyphs());
        width = std::max(width, TextWidthByFont(Font(), c.Button->Caption()) + c.Button->Spacing() + glyph + 4);
        height = std::max(height, TextHeightByFont(Font(), c.Button->Caption()) + 9);
    }
    FTextIconWidth = width;
    if (height > 0)
        for (TDrawer d : AllDrawers) GetDrawerControls(d).Panel->SetHeight(height);
    FButtonHeights = -1;
    Constraints()->SetMinWidth(FTextIconWidth);
    // OnResize sets the margin only when a width changes, so a new FTextIconWidth has to be
    // applied here.
    for (TDrawer d : AllDrawers) {
        TQBAlignSpeedButton* b = GetDrawerControls(d).Button;
        b->SetMargin(std::max(0, (b->Width() - FTextIconWidth) / 2));
    }
    ResizeToVisible();
}

void TfrmDrawers::FontChanged() {
    TfrmBase508Form::FontChanged();
    // A font change during construction can come before FTemplates exists; the constructor calls
    // InitButtons itself.
    if (FInternalResize > 0 || !FTemplates) return;
    InitButtons();
    ResizeToVisible();
    FTemplates->LayoutSearchRow();
}

// Drops pointers to components being freed, so that SetSplitter and the destructor do not restore
// handlers on dead objects.
void TfrmDrawers::Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) {
    TfrmBase508Form::Notification(AComponent, Operation);
    if (Operation != rtl::opRemove) return;
    if (AComponent == static_cast<rtl::TComponent*>(FSplitter)) FSplitter = nullptr, FOldCanResize = nullptr;
    if (AComponent == static_cast<rtl::TComponent*>(FParentWatched)) FParentWatched = nullptr;
    ForgetFreedDrawerPart(AComponent, FTemplates.get(), FRichEditControl, FNewNoteButton);
}

void TfrmDrawers::DrawerClick(TDrawer Drawer) {
    switch (Drawer) {
        case odTemplates:
            // The templates are reloaded only on the way to opening; a click that closes the
            // drawer skips it.
            if (FOpenDrawer != odTemplates) {
                FTemplates->ReloadTemplates();
                FTemplates->btnFind->SetEnabled(!FTemplates->edtSearch->Text().empty());
                FTemplates->pnlTemplateSearch->SetVisible(FTemplates->mnuFindTemplates->Checked());
            }
            ToggleDrawer(odTemplates);
            if (ScreenReaderActive() && pnlTemplatesButton->CanFocus()) pnlTemplatesButton->SetFocus();
            break;
        case odReminders: {
            // Reminders not loaded yet are started here, on the first click. If there are none
            // even then, the drawer is disabled instead of opened.
            bool usable = DrawerReminders().InitialRemindersLoaded();
            if (!usable) {
                DrawerReminders().StartupReminders();
                usable = !NoReminders();
            }
            if (usable) {
                ToggleDrawer(odReminders);
            } else {
                EnableDrawer(odReminders, false);
                sbReminders->SetDown(false);
                if (pnlRemindersButton->BevelOuter() == ui::bvLowered) pnlRemindersButton->SetBevelOuter(ui::bvRaised);
            }
            if (ScreenReaderActive() && pnlRemindersButton->CanFocus()) pnlRemindersButton->SetFocus();
            break;
        }
        default:
            ToggleDrawer(Drawer);
            break;
    }
    // a click on the speed button already moved it: the open drawer decides
    for (TDrawer d : AllDrawers) GetDrawerControls(d).Button->SetDown(d == FOpenDrawer);
}

// With no reminders left, EnableDrawer also closes the drawer if it is open, and the tree is not
// rebuilt.
void TfrmDrawers::RemindersChanged(rtl::TObject*) {
    const bool enable = !NoReminders();
    EnableDrawer(odReminders, enable);
    if (enable) DrawerReminders().BuildReminderTree(tvReminders);
}

void TfrmDrawers::PositionToReminder(rtl::TObject* Sender) { SelectProcessedReminder(tvReminders, Sender); }

std::string TfrmDrawers::DrawerStateText(TDrawer Drawer) const {
    return FOpenDrawer == Drawer ? ", Drawer Open" : ", Drawer Closed";
}

std::string TfrmDrawers::DrawerInstructionsText(TDrawer Drawer) const {
    return std::string(FOpenDrawer == Drawer ? "to close" : "to open") + " drawer press space bar";
}

// The list is created by the first subscriber; until then the tree hook has nothing to notify.
void TfrmDrawers::NotifyWhenRemTreeChanges(const TNotifyMethod& Proc) {
    if (!FRemNotifyList) FRemNotifyList = std::make_unique<TQBNotifyList>();
    FRemNotifyList->Add(Proc);
}

void TfrmDrawers::RemoveNotifyWhenRemTreeChanges(const TNotifyMethod& Proc) {
    if (FRemNotifyList) FRemNotifyList->Remove(Proc);
}

void TfrmDrawers::SetRichEditControl(ui::TCustomRichEdit* Value) {
    FollowDrawerEditor(this, FTemplates.get(), FRichEditControl, Value);
}

// The request for a free notification moves from the old button to the new one; null only lets go
// of the old.
void TfrmDrawers::SetNewNoteButton(ui::TButton* Value) {
    if (FNewNoteButton) RemoveFreeNotification(FNewNoteButton);
    FNewNoteButton = Value;
    if (Value) FreeNotification(Value);
}

bool TfrmDrawers::InsertOK(bool Ask) { return DrawerInsertOK(FRichEditControl, FNewNoteButton, Ask); }

}  // namespace zelt
