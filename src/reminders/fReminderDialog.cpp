/*
 * Runs the single window in which reminders, or one reminder-dialog template, are answered, and
 * holds the functions that open, refresh and close it. ViewRemDlgFromForm decides whether a host
 * form may start work, creates the window when needed, and passes on to ProcessReminder or
 * ProcessTemplate, which set FReminder and then call BuildControls and UpdateText. Controls are
 * built into a hidden scroll box that is then swapped with the shown one. Reminders live in the
 * shared RemindersInProcess list, while a template's dialog is owned by the window; FReminder
 * merely points at one of them, so it has to be cleared when that dialog is freed. RemForm ties
 * the window to one host form until FormDestroyWork lets it go.
 */
#include "reminders/fReminderDialog.h"

#include <algorithm>
#include <unordered_set>

#include "accessibility/QZ508AccessibilityRouter.h"
#include "chart/uInit.h"
#include "controls/QBCtrlsTree.h"
#include "encounter/uVOK.h"
#include "foundation/QBFn.h"
#include "foundation/uConst.h"
#include "foundation/uGlobalVar.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Messages.h"
#include "reminders/fReminderTree.h"
#include "reminders/uRemDlgPanes.h"
#include "reminders/rReminders.h"
#include "reminders/uMHDll.h"
#include "reminders/uReminderDialogService.h"
#include "reminders/uReminders.h"
#include "session/rCore.h"
#include "reports/fRptBox.h"
#include "reports/uRptBox.h"
#include "templates/drawers/uDrawerReminders.h"
#include "templates/fields/uDlgComponents.h"
#include "templates/uTemplates.h"

namespace zelt {

// Null while no window is open. ViewRemDlgFromForm sets it; FormDestroyWork or KillReminderDialog
// clears it before the form object itself is freed.
TfrmRemDlg* frmRemDlgWindow = nullptr;
// Bounds and splitter heights of the last window, kept for the next one. Zero means nothing has
// been saved yet, and FormShow then leaves the constructor's layout alone.
int RemDlgLeft = 0, RemDlgTop = 0, RemDlgWidth = 0, RemDlgHeight = 0, RemDlgSpltr1 = 0, RemDlgSpltr2 = 0;

namespace {

constexpr const char* InProcessCaption = "Reminders in Process";

// Filled at start-up, possibly before this unit's statics are made: built on first use.
TRemDlgHosts& Hosts() {
    static TRemDlgHosts hosts;
    return hosts;
}
// Empty until SetRemVisitInfoDialog is called. The window's constructor tests it once to enable
// Visit Info, so it has to be set before the window is created.
TRemVisitInfoDialog& VisitInfoDialog() {
    static TRemVisitInfoDialog dialog;
    return dialog;
}
// Callbacks told when another reminder becomes the shown one; null until the first registration.
TQBNotifyList* PositionList = nullptr;
// Starts empty, which matches no location, not even the "0" used without encounter data, so the
// first text shown fetches the heading.
std::string ClinRemTextLocation;
std::string ClinRemTextStr;
// True while ViewRemDlgFromForm runs; a second call arriving meanwhile returns at once.
bool uRemDlgStarting = false;

void ErrorBox(const std::string& Text) { InfoBox(Text, InProcessCaption, ui::MB_OK | ui::MB_ICONERROR); }

// A null form, or no Kind hook installed, counts as Other, which ViewRemDlgFromForm refuses as a
// host.
TRemDlgHostKind HostKind(ui::TCustomForm* Form) {
    return Form && Hosts().Kind ? Hosts().Kind(Form) : TRemDlgHostKind::Other;
}

// Answers false without encounter data, and also when SpansIntlDateLine is set, so the future-date
// refusal is then not applied.
bool IsFutureEncounter() {
    return !SpansIntlDateLine && RemForm.VOKObj && FutureEncounter(RemForm.VOKObj);
}

// The reminders in process, in list order.
std::vector<TReminderDialog*> InProcess() {
    std::vector<TReminderDialog*> result;
    if (RemindersInProcess)
        for (int i = 0; i < RemindersInProcess->Count(); ++i)
            if (auto* dialog = dynamic_cast<TReminderDialog*>(RemindersInProcess->Objects(i))) result.push_back(dialog);
    return result;
}

// The form owns the button while Parent only places it. An empty hint leaves hints switched off,
// as for Visit Info.
ui::TButton* AddButton(TfrmRemDlg* Form, ui::TWinControl* Parent, const char* Name, const char* Caption,
                       const char* Hint, int Left, int Width) {
    auto* button = ui::Place<ui::TButton>(Form, Parent, Name, Left, 4, Width, 25);
    button->SetCaption(Caption);
    if (Hint && *Hint) {
        button->SetHint(Hint);
        button->SetShowHint(true);
    }
    return button;
}

}  // namespace

// ---- the window ---------------------------------------------------------------------------------

TfrmRemDlg::TfrmRemDlg(rtl::TComponent* AOwner) : TfrmBase508Form(AOwner) {
    SetName("frmRemDlg");
    SetCaption("Reminder Dialog");
    SetClientSize(628, 520);
    SetPosition(ui::poScreenCenter);

    pnlFrmBottom = ui::Place<ui::TPanel>(this, this, "pnlFrmBottom", 0, 270, 628, 250);
    pnlFrmBottom->SetAlign(ui::alBottom);
    pnlFrmBottom->SetBevelOuter(ui::bvNone);
    lblFootnotes = ui::Place<ui::TLabel>(this, pnlFrmBottom, "lblFootnotes", 6, 0, 200, 14);
    lblFootnotes->SetAlign(ui::alTop);
    lblFootnotes->SetCaption(" * Indicates a Required Field");
    pnlBottom = ui::Place<ui::TPanel>(this, pnlFrmBottom, "pnlBottom", 0, 14, 628, 236);
    pnlBottom->SetAlign(ui::alClient);
    pnlBottom->SetBevelOuter(ui::bvNone);
    pnlButtons = ui::Place<ui::TPanel>(this, pnlBottom, "pnlButtons", 0, 203, 628, 33);
    pnlButtons->SetAlign(ui::alBottom);
    pnlButtons->SetBevelOuter(ui::bvNone);
    btnClear = AddButton(this, pnlButtons, "btnClear", "Clear", "Clear Reminder Resolutions for this Reminder", 4, 80);
    btnClinMaint = AddButton(this, pnlButtons, "btnClinMaint", "Clinical &Maint",
                             "View the Clinical Maintenance Component", 88, 90);
    btnVisit = AddButton(this, pnlButtons, "btnVisit", "&Visit Info", "", 182, 80);
    btnVisit->SetEnabled(static_cast<bool>(VisitInfoDialog()));
    btnBack = AddButton(this, pnlButtons, "btnBack", "<  Back", "Go back to the Previous Reminder Dialog", 266, 80);
    btnNext = AddButton(this, pnlButtons, "btnNext", "Next  >", "Go on to the Next Reminder Dialog", 350, 80);
    btnFinish = AddButton(this, pnlButtons, "btnFinish", "Finish", "Finish Processing", 434, 90);
    btnCancel = AddButton(this, pnlButtons, "btnCancel", "Cancel", "Cancel All Reminder Dialog Processing", 528, 90);
    reData = ui::Place<ui::TRichEdit>(this, pnlBottom, "reData", 0, 140, 628, 60);
    reData->SetAlign(ui::alBottom);
    reData->SetReadOnly(true);
    splText = ui::Place<ui::TSplitter>(this, pnlBottom, "splText", 0, 137, 628, 3);
    splText->SetAlign(ui::alBottom);
    splText->SetHeight(3);
    reText = ui::Place<ui::TRichEdit>(this, pnlBottom, "reText", 0, 0, 628, 137);
    reText->SetAlign(ui::alClient);
    reText->SetReadOnly(true);
    // The starting bounds tile the 520-high client area: 267 for the scroll boxes, 3 for this
    // splitter and 250 for the bottom panel.
    splTxtData = ui::Place<ui::TSplitter>(this, this, "splTxtData", 0, 267, 628, 3);
    splTxtData->SetAlign(ui::alBottom);
    splTxtData->SetHeight(3);
    sb1 = ui::Place<ui::TScrollBox>(this, this, "sb1", 0, 0, 628, 267);
    sb1->SetAlign(ui::alClient);
    sb1->SetAutoScroll(true);
    // Takes the same place as sb1. FUseBox2 tells which of the two is shown, and BoxUpdateDone
    // swaps them after each build.
    sb2 = ui::Place<ui::TScrollBox>(this, this, "sb2", 0, 0, 628, 267);
    sb2->SetAlign(ui::alClient);
    sb2->SetAutoScroll(true);
    sb2->SetVisible(false);
    // both boxes have their windows from the start: controls built into the hidden one show
    // when it is swapped in
    sb1->Handle();
    sb2->Handle();
    // the dialog's controls come first when the window takes the focus, the buttons after them
    sb1->SetTabOrder(0);
    sb2->SetTabOrder(1);

    btnClear->OnClick = [this](rtl::TObject* S) { btnClearClick(S); };
    btnClinMaint->OnClick = [this](rtl::TObject* S) { btnClinMaintClick(S); };
    btnVisit->OnClick = [this](rtl::TObject* S) { btnVisitClick(S); };
    btnBack->OnClick = [this](rtl::TObject* S) { btnBackClick(S); };
    btnNext->OnClick = [this](rtl::TObject* S) { btnNextClick(S); };
    btnFinish->OnClick = [this](rtl::TObject* S) { btnFinishClick(S); };
    btnCancel->OnClick = [this](rtl::TObject* S) { btnCancelClick(S); };
    OnCloseQuery = [this](rtl::TObject* S, bool& CanClose) { FormCloseQuery(S, CanClose); };
    OnClose = [this](rtl::TObject*, ui::TCloseAction& Action) {
        // the window lets go of the lists and the host now: it is freed later, maybe after them
        FormDestroyWork();
        Action = ui::caFree;
    };
    OnShow = [this](rtl::TObject* S) { FormShow(S); };

    // The rebuild is posted as a message rather than run at once: it frees the very controls whose
    // events ask for it, so those handlers must have returned first.
    SetMessageHandler(UM_RESYNCREM, [this](ui::TMessage&) { BuildControls(); });
    for (ui::TScrollBox* box : {sb1, sb2}) {
        // The wheel delta is the signed high word of WParam. Turning down by 120 arrives as
        // 0xFF88, which is negative only after the cast to short.
        box->SetMessageHandler(ui::WM_MOUSEWHEEL, [box](ui::TMessage& M) {
            ScrollControl(box, static_cast<short>((M.WParam >> 16) & 0xFFFF) > 0, 40);
            M.Result = 0;
        });
        // Only a new width matters, because the dialog is laid out to a width; a change of height
        // alone needs no rebuild. The hidden box is ignored, since BoxUpdateDone resizes it
        // itself.
        box->OnResize = [this, box](rtl::TObject*) {
            if (box == VisibleBox() && box->ClientWidth() != FLastWidth && FReminder) ControlsChanged(box);
        };
    }

    FSCCond = EligbleConditions();
    // Each registration made here has its counterpart in FormDestroyWork with the same method; one
    // left behind would call into a freed window.
    NotifyWhenRemindersChange(TNotifyMethod(this, &TfrmRemDlg::RemindersChanged));
    if (RemForm.DrawerReminderTreeChange) RemForm.DrawerReminderTreeChange(TNotifyMethod(this, &TfrmRemDlg::RemindersChanged));
    // These hooks are filled only while a window is attached; FormDestroyWork empties them again.
    KillReminderDialogProc = [](rtl::TObject* Sender) { KillReminderDialog(Sender); };
    ReminderDialogActiveProc = [] { return frmRemDlgWindow != nullptr; };
    CurrentReminderInDialogProc = [] { return CurrentReminderInDialog(); };
}

TfrmRemDlg::~TfrmRemDlg() {
    FormDestroyWork();
}

void TfrmRemDlg::FormDestroyWork() {
    // Closing, Cancel and the destructor all come through here. Only the first call does the work;
    // a later one could otherwise wipe the hooks and the RemForm link of a window opened in the
    // meantime.
    if (FDetached) return;
    FDetached = true;
    // an open clinical-maintenance box stays; it no longer tells this window it went
    if (FClinMainBox) {
        FClinMainBox->OnDestroy = FOldClinMaintOnDestroy;
        FClinMainBox = nullptr;
    }
    RemDlgLeft = Left();
    RemDlgTop = Top();
    RemDlgWidth = Width();
    RemDlgHeight = Height();
    // The footnote line is left out of the saved height and FormShow adds the current one back. A
    // 250-high panel with a 14-high label saves 236; if the label is 20 high next time, the panel
    // becomes 256.
    RemDlgSpltr1 = pnlFrmBottom->Height() - lblFootnotes->Height();
    RemDlgSpltr2 = reData->Height();
    RemoveNotifyRemindersChange(TNotifyMethod(this, &TfrmRemDlg::RemindersChanged));
    if (RemForm.DrawerRemoveReminderTreeChange)
        RemForm.DrawerRemoveReminderTreeChange(TNotifyMethod(this, &TfrmRemDlg::RemindersChanged));
    KillReminderDialogProc = nullptr;
    ReminderDialogActiveProc = nullptr;
    CurrentReminderInDialogProc = nullptr;
    // Controls go before the dialog that built them. Reminders in process are not freed here: they
    // belong to RemindersInProcess and outlive the window.
    ClearControls(true);
    // In template mode FReminder points into FTemplateDialog, so it is dropped before the reset
    // frees that object.
    if (FProcessingTemplate) FReminder = nullptr;
    FTemplateDialog.reset();
    // KillReminderDialog has already cleared the pointer by this time, and the comparison keeps
    // this window from clearing another one's entry.
    if (frmRemDlgWindow == this) frmRemDlgWindow = nullptr;
    if (Hosts().WindowChanged) Hosts().WindowChanged(this, false);
    if (frmReminderTree) frmReminderTree->EnableActions();
    // Frees the host slot: while RemForm.Form is set, ViewRemDlgFromForm refuses reminders from
    // any other form.
    RemForm.Form = nullptr;
}

// While this is true, the button handlers that test it do nothing and FormCloseQuery refuses to
// close, since either could free the reminder in the middle of its own work.
bool TfrmRemDlg::Busy() const { return FBuilding || (FReminder && FReminder->LinkBusy()); }

void TfrmRemDlg::FormShow(rtl::TObject*) {
    if (RemDlgWidth > 0 && RemDlgHeight > 0)
        SetReminderFormBounds(this, 0, 0, Width(), Height(), RemDlgLeft, RemDlgTop, RemDlgWidth, RemDlgHeight);
    if (RemDlgSpltr1 > 0) pnlFrmBottom->SetHeight(lblFootnotes->Height() + RemDlgSpltr1);
    if (RemDlgSpltr2 > 0) reData->SetHeight(RemDlgSpltr2);
}

// The window keeps its own copy of the encounter's answers. Visit Info changes this copy and
// UpdateText reads it; without encounter data the present values stay.
void TfrmRemDlg::CopyConditionAnswers() {
    const TVOKData* vok = RemForm.VOKObj;
    if (!vok) return;
    FSCRelated = vok->FSCRelated;
    FAORelated = vok->FAORelated;
    FIRRelated = vok->FIRRelated;
    FECRelated = vok->FECRelated;
    FMSTRelated = vok->FMSTRelated;
    FHNCRelated = vok->FHNCRelated;
    FCVRelated = vok->FCVRelated;
    if (IsVuvedevActive) FSHDRelated = vok->FSHADRelated;
    FCLRelated = vok->FCLRelated;
}

void TfrmRemDlg::RemindersChanged(rtl::TObject*) { UpdateButtons(); }

// The width is noted before posting, so further resize events at the same width ask for no second
// rebuild. Before the form has a window handle there is nowhere to post to, and nothing happens.
void TfrmRemDlg::ControlsChanged(rtl::TObject*) {
    FLastWidth = VisibleBox()->ClientWidth();
    if (HandleAllocated()) ui::PostMessage(Handle(), UM_RESYNCREM, 0, 0);
}

// With All false only the hidden box is emptied, with All true both. The walk gathers every
// descendant of a box, and those that the form owns are then deleted. FReminder is left as it is,
// so callers that free the reminder clear it themselves.
void TfrmRemDlg::ClearControls(bool All) {
    for (ui::TScrollBox* box : {HiddenBox(), VisibleBox()}) {
        if (box == VisibleBox() && !All) continue;
        // children first: a control freed with its parent is not freed twice
        std::vector<ui::TControl*> going;
        std::function<void(ui::TWinControl*)> walk = [&](ui::TWinControl* Parent) {
            for (int i = 0; i < Parent->ControlCount(); ++i) {
                ui::TControl* child = Parent->Controls(i);
                if (auto* win = dynamic_cast<ui::TWinControl*>(child)) walk(win);
                going.push_back(child);
            }
        };
        walk(box);
        // one layout at the end rather than one per control freed
        box->DisableAlign();
        // a shown box is hidden while it empties: the focus leaves it once, instead of passing
        // to each next control as the one holding it is freed
        const bool shown = box->Visible();
        if (shown) box->SetVisible(false);
        // The box is shown again before alignment is switched back on, so the single layout pass
        // already counts it.
        rtl::TScopeExit align([box, shown] {
            if (shown) box->SetVisible(true);
            box->EnableAlign();
        });
        // freed oldest first, in the order this window lists them: each is then found at the
        // front of its lists, though the new box's controls stand after them (a parent freed
        // before its children lets go of those this window owns)
        std::unordered_set<const rtl::TComponent*> inBox(going.begin(), going.end());
        std::vector<rtl::TComponent*> owned;
        owned.reserve(going.size());
        // The whole list is taken before the first delete, because each deletion shortens the
        // form's component list and would shift the indexes under this loop.
        for (int i = 0; i < ComponentCount(); ++i)
            if (inBox.count(Components(i))) owned.push_back(Components(i));
        for (rtl::TComponent* component : owned) delete component;
        // controls this window does not own (panels' own parts) went with their parents
    }
}

void TfrmRemDlg::BoxUpdateDone() {
    ui::TScrollBox* built = HiddenBox();
    ui::TScrollBox* shown = VisibleBox();
    // a hidden box is left out of the layout: it takes the shown one's place before it shows
    built->SetBounds(shown->Left(), shown->Top(), shown->Width(), shown->Height());
    // The new box appears before the old one goes, so there is no moment with neither visible.
    built->SetVisible(true);
    shown->SetVisible(false);
    // Has to come before ClearControls(false), which empties whatever HiddenBox() returns: after
    // the flip that is the old box, before it the one just built.
    FUseBox2 = !FUseBox2;
    ClearControls(false);
    // pending messages are not run here: a Cancel or patient change would free the reminder
    if (amgrMain && ScreenReaderSystemActive()) amgrMain->RefreshComponents();
}

// Builds the whole dialog anew from FReminder, keeping the scroll position and the keyboard's
// place. Runs on a new reminder, on a font change and on each UM_RESYNCREM; without a reminder it
// does nothing, so a message still queued after a clear is harmless.
void TfrmRemDlg::BuildControls() {
    if (!FReminder) return;
    // Makes Busy() true for the length of the build, also when it ends by an exception.
    FBuilding = true;
    rtl::TScopeExit done([this] { FBuilding = false; });
    ui::TScrollBox* visible = VisibleBox();
    ui::TScrollBox* hidden = HiddenBox();
    if (visible->ControlCount() > 0) ClearControls(false);
    const int y = visible->VertScrollBar()->Position();
    // The controls are laid out from an unscrolled origin; the position read from the shown box is
    // put back once they stand.
    hidden->VertScrollBar()->SetPosition(0);
    SetCaption(std::string(FProcessingTemplate ? "Reminder Dialog Template" : "Reminder Resolution") + ": " +
               FReminder->GetPrintName());
    // Changes made during the build would otherwise post another rebuild each time. The handler is
    // set again at the end.
    FReminder->FOnNeedRedraw = nullptr;
    // the element check box that holds or precedes the focus, and how far after it the focus is
    long long focusTag = 0;
    int focusOffset = 0;
    if (ui::TWinControl* active = ActiveControl(); active && (active == visible || visible->ContainsControl(active))) {
        // Counts the form's components since the last element check box. With a check box of tag
        // 7, an edit and a combo box in that order and the focus in the combo box, focusTag is 7
        // and focusOffset 2; the same steps are later taken from the new check box.
        int offset = 0;
        for (int i = 0; i < ComponentCount(); ++i) {
            rtl::TComponent* component = Components(i);
            if (auto* cb = dynamic_cast<TZELTDialogParentCheckBox*>(component); cb && cb->Parent() &&
                                                                                 (cb->Parent() == visible ||
                                                                                  visible->ContainsControl(cb))) {
                focusTag = cb->Tag();
                offset = 0;
            } else {
                ++offset;
            }
            if (component == active) {
                focusOffset = dynamic_cast<TZELTDialogParentCheckBox*>(component) ? 0 : offset;
                break;
            }
        }
    }
    // The scroll bar's width is taken off whether or not it shows, so the layout does not depend
    // on it. A box 628 wide with a 17-wide bar gives 605.
    const int width = visible->Width() - ScrollBarWidth() - 6;
    ui::TWinControl* focus = nullptr;
    {
        // built off the window, its views are made once when it comes back, scrolled where the
        // shown box stood; a long dialog makes only those in sight then, the rest as they scroll
        // near (a screen reader reads them all)
        hidden->SetParent(nullptr);
        hidden->SetLazyChildViews(!ScreenReaderSystemActive());
        hidden->DisableAlign();
        // Runs when this inner block ends, before BoxUpdateDone needs the box on the form, and
        // also if the build throws, so the box is never left without its parent. The scroll
        // position goes in ahead of the parent, since taking the parent is what makes the views.
        rtl::TScopeExit align([this, hidden, y] {
            hidden->EnableAlign();
            hidden->VertScrollBar()->SetPosition(y);
            hidden->SetParent(this);
            hidden->SetTabOrder(0);   // back first in the window's tab order
        });
        focus = FReminder->BuildControls(width, hidden, this);
    }
    BoxUpdateDone();
    // Zero means the focus was not at an element of the shown box, for example on a button, and it
    // then stays where it is.
    if (focusTag != 0) {
        if (focus && focus->CanFocus()) {
            focus->SetFocus();
            if (auto* combo = dynamic_cast<TQBComboBox*>(focus)) combo->SetDroppedDown(true);
        } else {
            for (int i = 0; i < ComponentCount(); ++i) {
                auto* cb = dynamic_cast<TZELTDialogParentCheckBox*>(Components(i));
                // BoxUpdateDone has emptied the old box, so a check box with this tag is one of
                // the new ones.
                if (!cb || cb->Tag() != focusTag || cb->Parent() == nullptr) continue;
                const int at = i + focusOffset;
                // The rebuilt element may have fewer controls after it than before; an offset past
                // the end, or onto something that cannot take the focus, moves nothing.
                if (at < ComponentCount())
                    if (auto* win = dynamic_cast<ui::TWinControl*>(Components(at)); win && win->CanFocus())
                        win->SetFocus();
                break;
            }
        }
    }
    // Two paths from here on: a redraw request posts a full rebuild, while a change of text only
    // refreshes the two lower panes at once.
    FReminder->FOnNeedRedraw = [this](rtl::TObject* S) { ControlsChanged(S); };
    FReminder->FOnTextChanged = [this](rtl::TObject* S) { UpdateText(S); };
}

// Fills both read-only panes from scratch: reText with the note text and reData with the encounter
// items. In template mode only the template's own dialog counts, and a null one is skipped.
void TfrmRemDlg::UpdateText(rtl::TObject*) {
    // the note text of every reminder in process, the shown one in bold
    std::vector<std::pair<std::string, bool>> noteLines;
    auto lines = std::make_unique<rtl::TStringList>();
    std::vector<TReminderDialog*> dialogs =
        FProcessingTemplate ? std::vector<TReminderDialog*>{FReminder} : InProcess();
    for (TReminderDialog* dialog : dialogs) {
        if (!dialog) continue;
        lines->Clear();
        dialog->AddText(lines.get());
        for (int i = 0; i < lines->Count(); ++i) noteLines.emplace_back((*lines)[i], dialog == FReminder);
    }
    // A template gets no heading, and neither does an empty note.
    if (!FProcessingTemplate && !noteLines.empty()) {
        const std::string location = RemForm.VOKObj ? std::to_string(RemForm.VOKObj->FEncLocation) : "0";
        // the heading is asked again only for another location
        if (location != ClinRemTextLocation) {
            ClinRemTextLocation = location;
            ClinRemTextStr = GetProgressNoteHeader();
        }
        if (!ClinRemTextStr.empty()) noteLines.insert(noteLines.begin(), {ClinRemTextStr, false});
    }
    SetPaneLines(reText, noteLines, FTextShown);

    // the encounter pane: what the reminders will file, by category
    std::string visitType;
    if (RemForm.VOKObj)
        visitType = RemForm.VOKObj->StrVisitType(FSCRelated, FAORelated, FIRRelated, FECRelated, FMSTRelated,
                                                 FHNCRelated, FCVRelated, FSHDRelated, FCLRelated);
    auto data = std::make_unique<rtl::TStringList>();
    int counted = 0;
    if (FProcessingTemplate)
        counted = FReminder ? GetReminderData(FReminder, data.get()) : 0;
    else
        counted = GetReminderData(data.get());
    // the shown reminder's own lines, for the bold rule
    std::vector<std::string> ownLines;
    if (FReminder && !FProcessingTemplate) {
        auto own = std::make_unique<rtl::TStringList>();
        GetReminderData(FReminder, own.get());
        for (int i = 0; i < own->Count(); ++i) ownLines.push_back((*own)[i]);
        // Sorted because binary_search below needs it.
        std::sort(ownLines.begin(), ownLines.end());
    }
    std::vector<std::string> sorted;
    for (int i = 0; i < data->Count(); ++i) sorted.push_back((*data)[i]);
    // Sorting puts equal lines and lines of one category letter next to each other, which the
    // merging loop relies on: it compares only with the line before.
    std::sort(sorted.begin(), sorted.end());
    std::vector<std::pair<std::string, bool>> shownLines;
    if (!visitType.empty()) shownLines.emplace_back(visitType, false);
    // The placeholder needs both: no visit type text and no reminder data counted.
    if (visitType.empty() && counted == 0) shownLines.emplace_back("<No encounter information entered>", false);
    std::string current;
    bool currentBold = false;
    std::string lastCategory;
    std::string previous;
    auto flush = [&] {
        if (!current.empty()) shownLines.emplace_back(current, currentBold);
        current.clear();
        currentBold = false;
    };
    // The first letter is the category and the rest the item. If B is not the vital category,
    // "BFlu", "BCold" and "BFlu" sort to "BCold", "BFlu", "BFlu" and become one row: the heading
    // VOKDataCatText[1], then "Cold, Flu". The repeat is dropped.
    for (const std::string& line : sorted) {
        if (line.empty()) continue;
        const bool isOwn = FProcessingTemplate || std::binary_search(ownLines.begin(), ownLines.end(), line);
        if (line == previous) {
            if (isOwn) currentBold = true;
            continue;
        }
        previous = line;
        const std::string letter = line.substr(0, 1);
        const int cat = letter[0] - 'A';
        // Vital lines carry one more leading character, which is cut off too, and each gets a row
        // of its own instead of being joined by commas.
        const bool vital = cat == pdcVital;
        const std::string text = line.substr(vital ? 2 : 1);
        if (vital || letter != lastCategory) {
            flush();
            lastCategory = letter;
            // A first character outside A to P has no heading: 'Q' gives 16, and the text then
            // stands alone.
            current = (cat >= 0 && cat < 16 ? std::string(VOKDataCatText[cat]) : std::string()) + text;
        } else {
            current += ", " + text;
        }
        // One item of the shown reminder is enough to make the whole merged row bold, even if the
        // others come from other reminders.
        if (isOwn) currentBold = true;
    }
    // The last row is still being collected when the loop ends.
    flush();
    SetPaneLines(reData, shownLines, FDataShown);
}

// Back and Next follow Finish as well as the position in the list. With three entries and
// FCurIndex 2, Back is enabled and Next is not, as 3 < 3 fails. In template mode these buttons are
// hidden.
void TfrmRemDlg::UpdateButtons() {
    if (FProcessingTemplate) return;
    GetCurReminderList();
    const bool finish = btnFinish->Enabled();
    btnBack->SetEnabled(finish && FCurIndex > 0);
    btnNext->SetEnabled(finish && FCurIndex >= 0 && FCurIndex + 1 < static_cast<int>(CurReminderList.size()));
    btnClinMaint->SetEnabled(FClinMainBox == nullptr);
}

// Rebuilds the list that Back and Next step through from the tree rows as now expanded; rows under
// a collapsed node are left out. Without a tree, or with a template shown, the list stays empty
// and FCurIndex -1, which disables both buttons.
void TfrmRemDlg::GetCurReminderList() {
    CurReminderList.clear();
    FCurIndex = -1;
    auto* tree = dynamic_cast<TQBTreeView*>(RemForm.DrawerReminderTV);
    auto* shown = dynamic_cast<TReminder*>(FReminder);
    if (!tree || !shown) return;
    ui::TTreeNode* selected = tree->Selected();
    // One reminder may stand at several places in the tree. If the selected row is the shown
    // reminder, that row alone is the current one; otherwise every row with its IEN is taken and
    // the last sets FCurIndex.
    const bool selectedIsShown =
        selected && Piece(static_cast<TQBTreeNode*>(selected)->StringData(), '^', 1) == "R" + shown->GetIEN();
    for (ui::TTreeNode* node = tree->Items()->GetFirstNode(); node; node = node->GetNextVisible()) {
        const std::string& data = static_cast<TQBTreeNode*>(node)->StringData();
        if (data.empty() || data[0] != 'R') continue;
        // The leading R is swapped for the node ID, which moves each piece one place on: "R12^Flu"
        // at node X becomes "X^12^Flu", so the IEN is piece 2.
        const std::string line = tree->GetNodeID(node, ';') + "^" + data.substr(1);
        const bool current = selectedIsShown ? node == selected : Piece(line, '^', 2) == shown->GetIEN();
        if (current) {
            CurReminderList.push_back(line);
            FCurIndex = static_cast<int>(CurReminderList.size()) - 1;
        } else if (Piece(line, '^', 8) == "1") {
            CurReminderList.push_back(line);
        }
    }
}

void TfrmRemDlg::NextReminder(int Step) {
    if (Busy() || FProcessingTemplate) return;
    // Read again at the click, because the tree may have been expanded, collapsed or refilled
    // since the buttons were last enabled.
    GetCurReminderList();
    const int at = FCurIndex + Step;
    if (FCurIndex < 0 || at < 0 || at >= static_cast<int>(CurReminderList.size())) return;
    const std::string& line = CurReminderList[static_cast<size_t>(at)];
    const size_t caret = line.find('^');
    // Undoes the joining in GetCurReminderList: "X^12^Flu" gives the data "R12^Flu" and the node
    // ID "X".
    ProcessReminder("R" + line.substr(caret + 1), line.substr(0, caret));
}

void TfrmRemDlg::btnBackClick(rtl::TObject*) { NextReminder(-1); }
void TfrmRemDlg::btnNextClick(rtl::TObject*) { NextReminder(1); }

// The ID is stored first, so that callbacks asking the reminder for its node get the new one. With
// no reminder shown the callbacks receive null.
void TfrmRemDlg::PositionTrees(const std::string& NodeID) {
    if (FProcessingTemplate) return;
    if (auto* reminder = dynamic_cast<TReminder*>(FReminder)) reminder->SetCurNodeID(NodeID);
    if (PositionList) PositionList->Notify(FReminder);
}

// Makes the reminder the shown one. An unknown reminder, or a No to the question about missing
// items, returns before anything on screen has changed. The reminder being left stays in process
// with its answers.
void TfrmRemDlg::ProcessReminder(const std::string& ARemData, const std::string& NodeID) {
    if (FProcessingTemplate) {
        FProcessingTemplate = false;
        FReminder = nullptr;
        FTemplateDialog.reset();
        for (ui::TButton* button : {btnClear, btnClinMaint, btnBack, btnNext}) button->SetVisible(true);
    }
    TReminder* reminder = GetReminder(ARemData);
    if (!reminder) return;
    // Opening the reminder already shown skips the check and simply rebuilds it.
    if (FReminder && reminder != FReminder) {
        auto problems = std::make_unique<rtl::TStringList>();
        bool missingFields = false;
        FReminder->FinishProblems(problems.get(), missingFields);
        if (problems->Count() > 0 || missingFields) {
            std::string text = "The following required items must be entered:\r\n   Reminder: " +
                               FReminder->GetPrintName() + "\r\n";
            for (int i = 0; i < problems->Count(); ++i) text += (*problems)[i] + "\r\n";
            if (missingFields) text += "      One or more required fields must still be entered.\r\n";
            text += "\r\n Ignore required items and continue processing?";
            // No is the default, and anything other than Yes keeps the present reminder.
            if (InfoBox(text, "Required Items Missing", ui::MB_YESNO | ui::MB_DEFBUTTON2 | ui::MB_ICONWARNING) !=
                ui::IDYES)
                return;
        }
    }
    // The old reminder's controls are gone before BuildControls looks for a keyboard place to
    // restore.
    ClearControls(true);
    FReminder = reminder;
    FReminder->FVOKDataObj = RemForm.VOKObj;
    BuildControls();
    UpdateText();
    PositionTrees(NodeID);
    // Comes after PositionTrees, whose callbacks may move the tree's selection, which the Back and
    // Next list depends on.
    UpdateButtons();
    Show();
}

// Switches the window to template mode, with the reminder-only buttons hidden. The new dialog
// belongs to FTemplateDialog and never enters RemindersInProcess, which is why so many methods
// here ask for the mode first.
void TfrmRemDlg::ProcessTemplate(TTemplate* Template) {
    FProcessingTemplate = true;
    for (ui::TButton* button : {btnClear, btnClinMaint, btnBack, btnNext}) button->SetVisible(false);
    ClearControls(true);
    // Dropped before the assignment below, which frees the previous template dialog.
    FReminder = nullptr;
    FTemplateDialog = std::make_unique<TReminderDialog>(Template->ReminderDialogIEN() + "^" + Template->PrintName() +
                                                        "^" + Template->ReminderWipe());
    FReminder = FTemplateDialog.get();
    FReminder->FVOKDataObj = RemForm.VOKObj;
    BuildControls();
    UpdateText();
    Show();
}

void TfrmRemDlg::btnClinMaintClick(rtl::TObject*) {
    if (!FReminder || FProcessingTemplate || FClinMainBox) return;
    auto lines = std::make_unique<rtl::TStringList>();
    // An IEN that is not a number is asked for as 0.
    for (const std::string& line : DetailReminder(rtl::StrToIntDef(FReminder->GetIEN(), 0))) lines->Add(line);
    // beside the window, not over it: the user reads it while resolving the reminder
    TfrmReportBox* box = ModelessReportBox(lines.get(), "Clinical Maintenance: " + FReminder->GetPrintName(), true);
    FClinMainBox = box;
    // The box's own handler is kept and called from ours. FormDestroyWork puts it back if this
    // window goes first, since the lambda holds this.
    FOldClinMaintOnDestroy = box->OnDestroy;
    box->OnDestroy = [this](rtl::TObject* Sender) {
        // Copied out before the members are cleared. FClinMainBox has to be null before
        // UpdateButtons runs, because that is what enables the button again.
        rtl::TNotifyEvent old = FOldClinMaintOnDestroy;
        FClinMainBox = nullptr;
        FOldClinMaintOnDestroy = nullptr;
        if (old) old(Sender);
        UpdateButtons();
    };
    UpdateButtons();
}

void TfrmRemDlg::btnVisitClick(rtl::TObject*) {
    if (!VisitInfoDialog() || Busy()) return;
    // The answers travel by position: the order here must match the assignments below and the
    // dialog that fills them in. Work is done on copies, so a cancelled dialog changes nothing.
    std::array<int, 9> answers = {FSCRelated, FAORelated,  FIRRelated,  FECRelated, FMSTRelated,
                                  FHNCRelated, FCVRelated, FSHDRelated, FCLRelated};
    double date = FVitalsDate;
    if (!VisitInfoDialog()(FSCCond, answers, date)) return;
    // a date in the future is not taken: the vitals keep the date they had
    if (date <= WQNow()) FVitalsDate = date;
    FSCRelated = answers[0];
    FAORelated = answers[1];
    FIRRelated = answers[2];
    FECRelated = answers[3];
    FMSTRelated = answers[4];
    FHNCRelated = answers[5];
    FCVRelated = answers[6];
    FSHDRelated = answers[7];
    FCLRelated = answers[8];
    UpdateText();
}

void SetRemVisitInfoDialog(TRemVisitInfoDialog Dialog) { VisitInfoDialog() = std::move(Dialog); }

// Removes the stored test answers that only this reminder uses. If it names tests A and B and
// another reminder in process also names B, only A is removed. It finds the reminder through
// RemindersInProcess, so it has to run before the entry is deleted.
void TfrmRemDlg::ClearMHTest(const std::string& RIEN) {
    const int index = RemindersInProcess ? RemindersInProcess->IndexOf(RIEN) : -1;
    auto* reminder = index >= 0 ? dynamic_cast<TReminderDialog*>(RemindersInProcess->Objects(index)) : nullptr;
    if (!reminder || !reminder->FMHTestArray) return;
    std::vector<std::string> names;
    for (int i = 0; i < reminder->FMHTestArray->Count(); ++i)
        names.push_back(Piece((*reminder->FMHTestArray)[i], '^', 1));
    reminder->FMHTestArray.reset();
    for (TReminderDialog* other : InProcess()) {
        if (other == reminder || !other->FMHTestArray) continue;
        for (int i = 0; i < other->FMHTestArray->Count(); ++i) {
            const std::string name = Piece((*other->FMHTestArray)[i], '^', 1);
            names.erase(std::remove(names.begin(), names.end(), name), names.end());
        }
    }
    std::sort(names.begin(), names.end());
    // unique drops only neighbouring repeats, hence the sort before it; each name is then removed
    // once.
    names.erase(std::unique(names.begin(), names.end()), names.end());
    for (const std::string& name : names) RemoveMHTest(name);
}

// Throws away the reminder's answers by deleting the reminder object and opening the same reminder
// afresh at the same tree node.
void TfrmRemDlg::btnClearClick(rtl::TObject*) {
    if (Busy() || FClearing) return;
    auto* reminder = dynamic_cast<TReminder*>(FReminder);
    if (!reminder || !RemindersInProcess) return;
    const int index = RemindersInProcess->IndexOf(reminder->GetIEN());
    if (index < 0) return;
    // Keeps a second click out while the question is open; the scope exit lifts it on each way
    // out, including No.
    FClearing = true;
    const bool focused = ActiveControl() == btnClear;
    btnClear->SetEnabled(false);
    rtl::TScopeExit done([this, focused] {
        FClearing = false;
        btnClear->SetEnabled(true);
        // disabling it moved the focus on: the keyboard's place comes back
        if (focused && btnClear->CanFocus()) btnClear->SetFocus();
    });
    if (reminder->Processing() &&
        InfoBox("Clear all reminder resolutions for " + reminder->GetPrintName(), "Clear Reminder Processing",
                ui::MB_YESNO | ui::MB_DEFBUTTON2 | ui::MB_ICONQUESTION) != ui::IDYES)
        return;
    // Copied now, because the reminder that holds them is deleted before ProcessReminder uses
    // them.
    const std::string remData = reminder->RemData();
    const std::string nodeID = reminder->CurNodeID();
    ClearMHTest(reminder->GetIEN());
    ClearControls(true);
    // Nothing may reach the deleted reminder through the window, and a null FReminder also lets
    // ProcessReminder skip its check for missing items.
    FReminder = nullptr;
    {
        IQBNotifierRef notifier = RemindersInProcess->GetNotifier();
        notifier->BeginUpdate();
        rtl::TScopeExit end([&] { notifier->EndUpdate(true); });
        // The entry leaves the list before the object is freed, so the list never holds a dead
        // pointer, and the update bracket covers both steps.
        RemindersInProcess->Delete(index);
        delete reminder;
    }
    ProcessReminder(remData, nodeID);
}

std::vector<std::string> TfrmRemDlg::WipeIENs(TReminderDialog* Rem) const {
    std::vector<std::string> result;
    if (!Rem) return result;
    if (FProcessingTemplate) {
        if (Rem->FRemWipe == 1) result.push_back(Rem->GetIEN());
    } else if (Rem->FRemWipe == 1) {
        result.push_back(Rem->GetIEN());
    }
    return result;
}

// Ends all processing, after asking when something has been answered. False means only that the
// user chose to go on; callers then leave the window open.
bool TfrmRemDlg::KillAll() {
    // After a timeout nobody is there to answer, so closing is allowed without a question and
    // without the clearing below.
    if (TimedOut()) return true;
    std::string wipe;
    std::string list;
    int count = 0;
    std::vector<TReminderDialog*> dialogs;
    if (FProcessingTemplate) {
        if (FReminder) {
            dialogs.push_back(FReminder);
            if (FReminder->FRemWipe == 1) wipe = FReminder->GetIEN();
            if (FReminder->Processing()) {
                list = "  " + FReminder->GetPrintName() + "\r\n";
                count = 2;   // the template always reads as several
            }
        }
    } else {
        dialogs = InProcess();
        for (TReminderDialog* dialog : dialogs) {
            // Collected for every dialog with FRemWipe 1, answered or not, joined by carets as in
            // "12^40".
            if (dialog->FRemWipe == 1) wipe += (wipe.empty() ? "" : "^") + dialog->GetIEN();
            if (dialog->Processing()) {
                list += "  " + dialog->GetPrintName() + "\r\n";
                ++count;
            }
        }
    }
    // The question is left out when nothing is being processed or when FSilent is set.
    if (!list.empty() && !FSilent) {
        const std::string text = std::string(count == 1 ? "The Following Reminder is being processed: "
                                                        : "The Following Reminders are being processed:") +
                                 "\r\n\r\n" + list + "\r\nCanceling will cause all processing information to be lost.\r\n"
                                 "Do you still want to cancel out of reminder processing?";
        if (InfoBox(text, "Cancel Reminder Processing", ui::MB_YESNO | ui::MB_DEFBUTTON2 | ui::MB_ICONQUESTION) !=
            ui::IDYES)
            return false;
    }
    bool started = false;
    for (TReminderDialog* dialog : dialogs)
        if (dialog->FMHTestArray && dialog->FMHTestArray->Count() > 0) {
            started = true;
            dialog->FMHTestArray.reset();
        }
    // One call with an empty name serves all the dialogs, so it is made once after the loop and
    // only if one of them held test answers.
    if (started) RemoveMHTest("");
    // Frees the dialogs, so the pointers gathered above must not be used after this.
    ResetProcessing(wipe);
    return true;
}

// Frees all dialogs and leaves the window open but empty. Wipe holds no IEN, one, or several
// joined by carets.
void TfrmRemDlg::ResetProcessing(const std::string& Wipe) {
    ClearControls(true);
    if (FProcessingTemplate) {
        FReminder = nullptr;
        FTemplateDialog.reset();
    } else if (RemindersInProcess) {
        IQBNotifierRef notifier = RemindersInProcess->GetNotifier();
        notifier->BeginUpdate();
        rtl::TScopeExit end([&] { notifier->EndUpdate(true); });
        // Cleared before the objects are freed, so that callbacks set off by the update do not
        // find a dead reminder here.
        FReminder = nullptr;
        // The objects are freed while the list still refers to them; Clear then removes the
        // entries.
        RemindersInProcess->KillObjects();
        RemindersInProcess->Clear();
    }
    FReminder = nullptr;
    // Tells the registered callbacks that no reminder is shown; in template mode it does nothing.
    PositionTrees("");
    if (!Wipe.empty()) {
        // the definitions are read again from the host when next opened
        if (Wipe.find('^') == std::string::npos) {
            RemoveReminderDialogInfo(Wipe);
        } else {
            // Stops at the first empty piece: "12^40" removes 12 and 40 and ends at the third.
            for (int i = 1; !Piece(Wipe, '^', i).empty(); ++i) RemoveReminderDialogInfo(Piece(Wipe, '^', i));
        }
        FreeReminderDialogInfo();
    }
}

void TfrmRemDlg::CloseWindow() {
    // Lets FormCloseQuery pass without KillAll and its question. A busy window still refuses to
    // close.
    FExitOK = true;
    Close();
}

void TfrmRemDlg::btnFinishClick(rtl::TObject*) {
    if (Busy()) return;
    FinishReminderDialog(*this);
}

void TfrmRemDlg::btnCancelClick(rtl::TObject*) {
    if (Busy() || FCanceling) return;
    FCanceling = true;
    const bool focused = ActiveControl() == btnCancel;
    btnCancel->SetEnabled(false);
    rtl::TScopeExit done([this, focused] {
        FCanceling = false;
        btnCancel->SetEnabled(true);
        // disabling it moved the focus on: No leaves the keyboard on Cancel
        if (focused && btnCancel->CanFocus()) btnCancel->SetFocus();
    });
    if (!KillAll()) return;
    CancelProcessing();
    FExitOK = true;
    // The window is on its way out, so the scope exit that would enable and focus Cancel again is
    // called off.
    done.Release();
    // Lets go of the host and the hooks at once. The form itself is freed later by Release,
    // because this code still runs inside a click on one of its own buttons.
    FormDestroyWork();
    Release();
}

void TfrmRemDlg::FormCloseQuery(rtl::TObject*, bool& CanClose) {
    if (Busy()) {
        CanClose = false;
        return;
    }
    // Without FExitOK, closing the window counts as a Cancel and goes through the same question.
    if (!FExitOK) CanClose = KillAll();
}

void TfrmRemDlg::SetFontSize() {
    ResizeFormToFont(this);
    // Control sizes depend on the font, so the dialog is laid out again.
    if (FReminder) BuildControls();
}

// ---- the unit's operations ----------------------------------------------------------------------

void SetRemDlgHosts(TRemDlgHosts Value) { Hosts() = std::move(Value); }

// No node only hides the window, and the answers given so far stay. ViewRemDlgTemplateFromForm
// differs: without a usable template it ends the dialog.
void ViewReminderDialog(TQBTreeNode* RemNode, bool InitDlg) {
    if (RemNode)
        ViewRemDlg(RemNode, InitDlg, false);
    else
        HideReminderDialog();
}

void ViewRemDlg(TQBTreeNode* RemNode, bool InitDlg, bool IsTemplate) {
    ui::TTreeView* tree = RemNode ? RemNode->TreeView() : nullptr;
    // The form is found two owners up: the tree's owner, then that one's owner. A tree hung
    // elsewhere gives no form and is reported as unsupported.
    rtl::TComponent* treeOwner = tree ? tree->Owner() : nullptr;
    auto* form = dynamic_cast<ui::TCustomForm*>(treeOwner ? treeOwner->Owner() : nullptr);
    if (!form) {
        InfoBox("ViewReminderDialog called from an unsupported location.", InProcessCaption,
                ui::MB_OK | ui::MB_ICONERROR);
        return;
    }
    ViewRemDlgFromForm(form, RemNode, nullptr, InitDlg, IsTemplate);
}

void ViewRemDlgTemplateFromForm(ui::TCustomForm* OwningForm, TTemplate* Template, bool InitDlg, bool IsTemplate) {
    if (OwningForm && Template && Template->IsReminderDialog())
        ViewRemDlgFromForm(OwningForm, nullptr, Template, InitDlg, IsTemplate);
    else
        KillReminderDialog(nullptr);
}

// The one way in for reminders and templates. All refusals come before the window is created or
// changed, and the first error found is the one shown.
void ViewRemDlgFromForm(ui::TCustomForm* OwningForm, TQBTreeNode* RemNode, TTemplate* Template, bool InitDlg,
                        bool IsTemplate) {
    if (uRemDlgStarting) return;
    uRemDlgStarting = true;
    rtl::TScopeExit starting([] { uRemDlgStarting = false; });
    std::string error;
    bool copyAnswers = false;
    // A template needs the window to itself, while a reminder may join an open window unless that
    // window holds a template.
    if (frmRemDlgWindow && IsTemplate)
        error = "Can not process template while another reminder dialog is being processed.";
    else if (frmRemDlgWindow && frmRemDlgWindow->FProcessingTemplate)
        error = "Can not process reminder while a reminder dialog template is being processed.";
    if (error.empty() && RemForm.Form != OwningForm) {
        const TRemDlgHostKind kind = HostKind(OwningForm);
        if (RemForm.Form) {
            error = "Reminders currently begin processed on another tab.";
        } else if (kind == TRemDlgHostKind::Notes) {
            if (Hosts().Assign) Hosts().Assign(OwningForm);
            if (IsFutureEncounter()) error = "Can not process a reminder dialog for a future encounter date.";
        } else if (kind == TRemDlgHostKind::Consults) {
            if (Hosts().Assign) Hosts().Assign(OwningForm);
        } else {
            error = "Can not process reminder dialogs on this tab.";
        }
        copyAnswers = true;
    }
    // Asked again for every host, including one already assigned, whose encounter date may have
    // changed since.
    if (error.empty() && IsFutureEncounter()) error = "Can not process a reminder dialog for a future encounter date.";
    if (!error.empty()) {
        ErrorBox(error);
        return;
    }
    // With InitDlg false no window is created; the call then only acts on one already open.
    if (InitDlg && !frmRemDlgWindow) {
        if (RemForm.VOKObj && RemForm.VOKObj->FEncDateTime < 0) {
            InfoBox("The parent note has an invalid encounter date. Please contact IRM support for assistance.",
                    "Warning", ui::MB_OK | ui::MB_ICONWARNING);
            return;
        }
        // Owned by the application rather than by the host form, so it does not go with that form;
        // the host ends it through KillReminderDialog.
        frmRemDlgWindow = rtl::Create<TfrmRemDlg>(ui::Application);
        ResizeFormToFont(frmRemDlgWindow);
        if (Hosts().WindowChanged) Hosts().WindowChanged(frmRemDlgWindow, true);
        copyAnswers = true;
    }
    if (!frmRemDlgWindow) return;
    // Only for a new window or a newly assigned host. Otherwise moving to another reminder would
    // overwrite what the user entered in Visit Info.
    if (copyAnswers) frmRemDlgWindow->CopyConditionAnswers();
    // Runs ahead of the processing calls, because Back and Next take their state from Finish.
    UpdateReminderFinish();
    if (IsTemplate) {
        if (Template) frmRemDlgWindow->ProcessTemplate(Template);
    } else if (RemNode) {
        auto* tree = dynamic_cast<TQBTreeView*>(RemNode->TreeView());
        const std::string nodeID = tree ? tree->GetNodeID(RemNode, ';') : std::string();
        frmRemDlgWindow->ProcessReminder(RemNode->StringData(), nodeID);
    }
}

void HideReminderDialog() {
    if (frmRemDlgWindow) frmRemDlgWindow->Hide();
}

TReminderDialog* CurrentReminderInDialog() { return frmRemDlgWindow ? frmRemDlgWindow->FReminder : nullptr; }

void UpdateReminderFinish() {
    if (!frmRemDlgWindow || !RemForm.Form) return;
    // A host without a CanFinishProc is taken to allow finishing.
    frmRemDlgWindow->btnFinish->SetEnabled(!RemForm.CanFinishProc || RemForm.CanFinishProc());
    frmRemDlgWindow->UpdateButtons();
}

// Ends the dialog without asking. A form other than the current host is ignored; null ends it
// whoever the host is.
void KillReminderDialog(rtl::TObject* frm) {
    if (frm && RemForm.Form && frm != RemForm.Form) return;
    TfrmRemDlg* window = frmRemDlgWindow;
    if (!window) return;
    window->FExitOK = true;
    // the host's temporary instrument answers go with the dialog, as a Cancel removes them
    bool started = false;
    std::vector<TReminderDialog*> dialogs =
        window->FProcessingTemplate ? std::vector<TReminderDialog*>{window->FReminder} : InProcess();
    for (TReminderDialog* dialog : dialogs)
        if (dialog && dialog->FMHTestArray && dialog->FMHTestArray->Count() > 0) {
            started = true;
            dialog->FMHTestArray.reset();
        }
    if (started) RemoveMHTest("");
    // With an empty Wipe the dialog definitions stay loaded, unlike after KillAll, which passes
    // the ones to drop.
    window->ResetProcessing(std::string());
    // Cleared first, so code reached from the destructor already sees no open window. The
    // destructor does the remaining clean-up through FormDestroyWork.
    frmRemDlgWindow = nullptr;
    delete window;
}

// Whoever registers has to remove the same method before going away, since the list calls it
// whenever the shown reminder changes.
void NotifyWhenProcessingReminderChanges(const TNotifyMethod& Proc) {
    if (!PositionList) PositionList = new TQBNotifyList();
    PositionList->Add(Proc);
}

void RemoveNotifyWhenProcessingReminderChanges(const TNotifyMethod& Proc) {
    if (PositionList) PositionList->Remove(Proc);
}

// ---- the services behind the hooks ----------------------------------------------------------------

namespace {

// Hands the drawer's calls to the functions of the same names. The zelt:: prefix is essential:
// without it each method would find itself and call itself endlessly.
class TDialogDrawerReminders : public IDrawerReminders {
public:
    bool InteractiveRemindersActive() override { return zelt::InteractiveRemindersActive(); }
    bool InitialRemindersLoaded() override { return zelt::InitialRemindersLoaded; }
    void StartupReminders() override { zelt::StartupReminders(); }
    TReminderStatus GetReminderStatus() override { return zelt::GetReminderStatus(); }
    void BuildReminderTree(TQBTreeView* Tree) override { zelt::BuildReminderTree(Tree); }
    void NotifyWhenRemindersChange(const TNotifyMethod& Proc) override { zelt::NotifyWhenRemindersChange(Proc); }
    void RemoveNotifyRemindersChange(const TNotifyMethod& Proc) override { zelt::RemoveNotifyRemindersChange(Proc); }
    void NotifyWhenProcessingReminderChanges(const TNotifyMethod& Proc) override {
        zelt::NotifyWhenProcessingReminderChanges(Proc);
    }
    void RemoveNotifyWhenProcessingReminderChanges(const TNotifyMethod& Proc) override {
        zelt::RemoveNotifyWhenProcessingReminderChanges(Proc);
    }
    void ViewReminderDialog(TQBTreeNode* RemNode, bool InitDlg) override { zelt::ViewReminderDialog(RemNode, InitDlg); }
};

class TDialogService : public IReminderDialogService {
public:
    void ViewRemDlgTemplateFromForm(ui::TForm* OwningForm, rtl::TObject* Template, bool InitDlg,
                                    bool IsTemplate) override {
        // The interface passes a plain object. One that is not a TTemplate becomes null here, and
        // the function called then ends any open dialog instead of starting one.
        zelt::ViewRemDlgTemplateFromForm(OwningForm, dynamic_cast<TTemplate*>(Template), InitDlg, IsTemplate);
    }
};

// Static objects, so the addresses handed out by InstallReminderDialogs stay valid while the
// program runs.
TDialogDrawerReminders DrawerService;
TDialogService DialogService;

}  // namespace

void InstallReminderDialogs() {
    SetDrawerReminders(&DrawerService);
    SetReminderDialogService(&DialogService);
}

}  // namespace zelt
