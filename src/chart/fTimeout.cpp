// The countdown dialog of the inactivity timeout.
#include "chart/fTimeout.h"

#include "foundation/QBFn.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "session/uCore.h"

namespace zelt {

using ui::Place;

namespace {

// The first interval gives the user a pause before the seconds start to run. With a count-down of
// 10 the dialog closes after 5 + 9 = 14 seconds, because the first tick already takes the count to
// 9.
constexpr unsigned FirstTickInterval = 5000;
constexpr unsigned TickInterval = 1000;
constexpr int DefaultCountDown = 10;

// A static inside a function is built on first use, so a beep can be set even while other files'
// globals are still being initialized.
TBeepProc& Beep() {
    static TBeepProc beep;
    return beep;
}

void InfoBeep() {
    if (Beep()) Beep()();
}

int UserCountDown() { return User ? User->CountDown() : DefaultCountDown; }

ui::TLabel* NewLabel(rtl::TComponent* Owner, ui::TWinControl* Parent, const char* Name, const char* Caption,
                 int Left, int Top, bool Bold = false) {
    auto* label = Place<ui::TLabel>(Owner, Parent, Name, Left, Top, 260, 16);
    label->SetCaption(Caption);
    if (Bold) label->Font()->SetStyle(ui::fsBold);
    return label;
}

}  // namespace

// The caller can hand the returned beep back later to restore it; an empty one silences the
// dialog.
TBeepProc SetTimeoutBeep(TBeepProc Beep_) {
    TBeepProc previous = std::move(Beep());
    Beep() = std::move(Beep_);
    return previous;
}

TfrmTimeout::TfrmTimeout(rtl::TComponent* AOwner) : TfrmAutoSz(AOwner) {
    SetName("frmTimeout");
    SetCaption("ZELT Timeout");
    SetBorderStyle(ui::bsDialog);
    SetBorderIcons(0);
    SetFormStyle(ui::fsStayOnTop);
    SetPosition(ui::poScreenCenter);
    SetClientSize(330, 250);

    lblIdle = Place<ui::TStaticText>(this, this, "lblIdle", 12, 12, 306, 17);
    lblIdle->SetCaption("Ostrel ZELT has been idle and will close!");
    lblIdle->Font()->SetStyle(ui::fsBold);
    lblPress = Place<ui::TStaticText>(this, this, "lblPress", 12, 34, 306, 17);
    lblPress->SetCaption("Press the button to continue working with ZELT.");
    lblCount = Place<ui::TLabel>(this, this, "lblCount", 140, 56, 50, 40);
    lblCount->Font()->SetSize(24);
    lblCount->SetCaption("10");

    cmdContinue = Place<ui::TButton>(this, this, "cmdContinue", 20, 104, 135, 25);
    cmdContinue->SetCaption("Don't Close ZELT");
    // Esc presses this button, and so does Enter unless another button has the focus, so the quick
    // keys keep the session open.
    cmdContinue->SetDefault(true);
    cmdContinue->SetCancel(true);
    cmdContinue->OnClick = [this](rtl::TObject* Sender) { cmdContinueClick(Sender); };
    btnClose = Place<ui::TButton>(this, this, "btnClose", 175, 104, 135, 25);
    btnClose->SetCaption("Close ZELT");
    btnClose->OnClick = [this](rtl::TObject* Sender) { btnCloseClick(Sender); };

    pnlWarning = Place<ui::TPanel>(this, this, "pnlWarning", 0, 142, 330, 108);
    pnlWarning->SetCaption("");
    imgWarning = Place<ui::TImage>(this, pnlWarning, "imgWarning", 12, 10, 32, 32);
    lblWarning = NewLabel(this, pnlWarning, "lblWarning", "Warning", 56, 8, true);
    lblWarningMultiple = NewLabel(this, pnlWarning, "lblWarningMultiple", "Multiple sessions of ZELT are running.", 56, 30);
    lblWarningAppliesTo = NewLabel(this, pnlWarning, "lblWarningAppliesTo", "This session applies to patient:", 56, 52, true);
    lblWarningPatient = NewLabel(this, pnlWarning, "lblWarningPatient", "", 56, 74);

    timCountDown = rtl::Create<TClockTimer>(this);
    timCountDown->SetName("timCountDown");
    timCountDown->OnTimer = [this](rtl::TObject* Sender) { timCountDownTimer(Sender); };
    timCountDown->ChangeInterval(FirstTickInterval);
    timCountDown->Start();

    OnCreate = [this](rtl::TObject* Sender) { FormCreate(Sender); };
    OnShow = [this](rtl::TObject* Sender) { FormShow(Sender); };
}

// A minimized main window is restored first so that the user gets to see the warning. Count must
// start at exactly UserCountDown(), because the timer knows its first tick by that equality.
void TfrmTimeout::FormCreate(rtl::TObject*) {
    if (ui::TCustomForm* main = ui::Application->MainForm()) {
        if (main->WindowState() == ui::wsMinimized) main->SetWindowState(ui::wsNormal);
    }
    ui::Application->BringToFront();
    InfoBeep();
    Count = UserCountDown();
    lblCount->SetCaption(std::to_string(Count));
}

void TfrmTimeout::FormShow(rtl::TObject*) {
    BringToFront();
    lblWarningPatient->SetCaption(Patient ? Patient->Name() : std::string());
    lblWarning->Font()->SetSize(lblWarningPatient->Font()->Size() + 4);
    if (ZELTInstances() < 2) {
        pnlWarning->SetVisible(false);
        // At the designed size this leaves 250 - 108 = 142, the panel's top edge. The height
        // shrinks on each show, so a dialog object is meant to be shown once.
        SetClientHeight(ClientHeight() - pnlWarning->Height());
    }
}

// Counts down one per tick and closes at zero. Continue is then still false, so running out of
// time has the same result as the close button. The test is for zero or less, so a count-down of 0
// goes to -1 and closes on the first tick.
void TfrmTimeout::timCountDownTimer(rtl::TObject*) {
    if (Count == UserCountDown()) {
        // the first tick, after the pause: from now on one second each
        InfoBeep();
        timCountDown->ChangeInterval(TickInterval);
    }
    --Count;
    lblCount->SetCaption(std::to_string(Count));
    if (Count <= 0) {
        timCountDown->Stop();
        Close();
    }
}

void TfrmTimeout::cmdContinueClick(rtl::TObject*) {
    Continue = true;
    Close();
}

void TfrmTimeout::btnCloseClick(rtl::TObject*) {
    Continue = false;
    Close();
}

// Blocks in ShowModal until a button or the timer closes the dialog. Closing does not free it
// here: Continue is read afterwards, and the scope exit then frees the dialog, also when an
// exception leaves the function.
bool AllowTimeout() {
    auto* dialog = rtl::Create<TfrmTimeout>(ui::Application);
    bool close = true;
    rtl::TScopeExit restore([&] { ui::FreeComponent(dialog); });
    ResizeFormToFont(dialog);
    dialog->ShowModal();
    close = !dialog->Continue;
    return close;
}

}  // namespace zelt
