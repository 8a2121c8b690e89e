// The patient lookup messages window.
#include "frame/fPtSelMsg.h"

#include "chart/uTimerClock.h"
#include "foundation/QBFn.h"
#include "platform/ui/Forms.h"
#include "platform/ui/RichEdit.h"
#include "platform/ui/StdCtrls.h"
#include "session/uCore.h"

namespace zelt {

// Shows the lookup messages in a single stay-on-top window that closes by button or by countdown
// and frees itself on closing. While it lives it chains two events, the screen's active form
// change and the main window's tab change. The first lets it take the focus back from other
// windows; the second ends both hooks, after which it no longer does so. A new message replaces
// the old window, and an empty one just removes it.
TfrmPtSelMsg* frmPtSelMsg = nullptr;
ui::TNotifyEvent* PtSelMsgTabChangedEvent = nullptr;

namespace {

constexpr const char* MsgCaption = "Patient Lookup Messages";
constexpr ui::TColor Cream = 0xF0FBFF;

}  // namespace

TfrmPtSelMsg::TfrmPtSelMsg(rtl::TComponent* AOwner) : TfrmBase508Form(AOwner) {
    SetName("frmPtSelMsg");
    SetCaption(MsgCaption);
    SetFormStyle(ui::fsStayOnTop);
    SetPosition(ui::poScreenCenter);
    SetClientSize(480, 260);
    memMessages = ui::Place<ui::TRichEdit>(this, this, "memMessages", 8, 8, 464, 212);
    memMessages->SetReadOnly(true);
    memMessages->SetColor(Cream);
    memMessages->SetScrollBars(ui::ssVertical);
    cmdClose = ui::Place<ui::TButton>(this, this, "cmdClose", 202, 228, 75, 25);
    cmdClose->SetCaption("Close");
    cmdClose->SetDefault(true);
    cmdClose->SetCancel(true);
    cmdClose->OnClick = [this](rtl::TObject*) { Close(); };
    timClose = rtl::Create<TClockTimer>(this);
    timClose->SetName("timClose");
    timClose->SetEnabled(false);
    timClose->ChangeInterval(1000);
    timClose->OnTimer = [this](rtl::TObject*) { timCloseTimer(); };
    // Closing frees the window, so the destructor is where the hooks are undone and the global
    // pointer is cleared.
    OnClose = [](rtl::TObject*, ui::TCloseAction& Action) { Action = ui::caFree; };
    HookEvents();
}

TfrmPtSelMsg::~TfrmPtSelMsg() {
    // Set first, so that an active form change during teardown does not try to focus this window.
    FDestroying = true;
    UnhookEvents();
    if (frmPtSelMsg == this) frmPtSelMsg = nullptr;
}

// Zero leaves the timer off. With 3, the ticks show 2 and then 1 in the caption, and the third
// tick closes the window; until the first tick the caption is plain.
void TfrmPtSelMsg::StartCountdown(int Seconds) {
    FSeconds = Seconds;
    if (Seconds != 0) timClose->Start();
}

void TfrmPtSelMsg::timCloseTimer() {
    --FSeconds;
    if (FSeconds <= 0) {
        timClose->Stop();
        Close();
        return;
    }
    SetCaption(std::string(MsgCaption) + "   (Auto-Close in " + std::to_string(FSeconds) + " seconds)");
}

void TfrmPtSelMsg::HookEvents() {
    FOldActiveFormChanged = ui::Screen->OnActiveFormChange;
    ui::Screen->OnActiveFormChange = [this](rtl::TObject* Sender) { ActiveFormChanged(Sender); };
    // The pointer is remembered so that the handler goes back to the same event it was taken from,
    // even if the global is pointed elsewhere meanwhile.
    FHookedTabEvent = PtSelMsgTabChangedEvent;
    if (FHookedTabEvent) {
        FOldTabChanged = *FHookedTabEvent;
        *FHookedTabEvent = [this](rtl::TObject* Sender) { TabChanged(Sender); };
    }
    FEventsActive = true;
}

void TfrmPtSelMsg::UnhookEvents() {
    // Both TabChanged and the destructor come here. A second pass would put back handlers that
    // have already been moved away.
    if (!FEventsActive) return;
    FEventsActive = false;
    ui::Screen->OnActiveFormChange = std::move(FOldActiveFormChanged);
    if (FHookedTabEvent) *FHookedTabEvent = std::move(FOldTabChanged);
    FHookedTabEvent = nullptr;
}

void TfrmPtSelMsg::ActiveFormChanged(rtl::TObject* Sender) {
    // The earlier handler runs whatever this window then decides, so chaining does not hide the
    // change from it.
    if (FOldActiveFormChanged) FOldActiveFormChanged(Sender);
    if (FChanging || FDestroying || !Visible()) return;
    ui::TCustomForm* active = ui::Screen->ActiveForm();
    // a modal window keeps the focus it took: the user must answer it first
    if (!active || active == this || active->Modal() || ui::Application->ModalLevel() > 0) return;
    FChanging = true;
    // SetFocus can itself change the active form and re-enter this handler, which FChanging stops.
    // The destructor lowers the flag even if SetFocus throws.
    struct TReset {
        bool& Flag;
        ~TReset() { Flag = false; }
    } reset{FChanging};
    SetFocus();
}

void TfrmPtSelMsg::TabChanged(rtl::TObject* Sender) {
    // Copied before unhooking, which moves FOldTabChanged away; the earlier handler would
    // otherwise not be called for this tab change.
    ui::TNotifyEvent previous = FOldTabChanged;
    UnhookEvents();
    if (previous) previous(Sender);
}

void ShowPatientSelectMessages(const std::string& AMsg) {
    HidePatientSelectMessages();
    if (AMsg.empty()) return;
    frmPtSelMsg = rtl::Create<TfrmPtSelMsg>(ui::Application);
    ResizeFormToFont(frmPtSelMsg);
    frmPtSelMsg->memMessages->SetText(AMsg);
    frmPtSelMsg->memMessages->SetSelStart(0);
    // Without a user the countdown is 0, so the window stays until closed.
    frmPtSelMsg->StartCountdown(User ? User->PtMsgHang() : 0);
    frmPtSelMsg->Show();
}

void HidePatientSelectMessages() {
    if (!frmPtSelMsg) return;
    TfrmPtSelMsg* window = frmPtSelMsg;
    // The global is cleared before the window is freed, so nothing reached during the freeing
    // finds a window half destroyed.
    frmPtSelMsg = nullptr;
    ui::FreeComponent(window);
}

}  // namespace zelt
