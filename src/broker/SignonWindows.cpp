// The sign-on windows in force: those put in place by tests, else the real ones.
#include "broker/SignonWindows.h"

#include "broker/Loginfrm.h"
#include "broker/RpcbErr.h"
#include "broker/SelDiv.h"
#include "broker/SignonMsg.h"
#include "broker/Trpcb.h"
#include "broker/VCEdit.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"

namespace zelt {

namespace {

// Routes each window request through one process-wide set of replaceable functions: a wrapper
// calls its member if that is set and otherwise falls back to the real window. SetSignonWindows
// swaps the set as a whole, and the wrappers look it up at each call, so a swap counts from the
// next request on. The set starts out empty, built on first use.
TSignonWindows& Windows() {
    static TSignonWindows windows;
    return windows;
}

}  // namespace

// Nothing is merged: a member left empty in NewWindows drops an earlier replacement. Passing the
// returned set back in restores the former state.
TSignonWindows SetSignonWindows(TSignonWindows NewWindows) {
    TSignonWindows previous = std::move(Windows());
    Windows() = std::move(NewWindows);
    return previous;
}

bool ShowSignonWindowFor(TRPCBroker& Broker, const TSignonSetup& Setup) {
    if (Windows().SignOn) return Windows().SignOn(Broker, Setup);
    return ShowSignonWindow(Broker, Setup);
}

bool ChooseDivisionItem(const std::vector<std::string>& Items, int Selected, std::string& Chosen) {
    if (Windows().SelectDivision) return Windows().SelectDivision(Items, Selected, Chosen);
    return ShowDivisionWindow(Items, Selected, Chosen);
}

bool ShowVerifyCodeChange(TVCEdit& Editor) {
    if (Windows().ChangeVerifyCode) return Windows().ChangeVerifyCode(Editor);
    return ShowVerifyCodeWindow(Editor);
}

void ShowSignonMessageLines(const std::vector<std::string>& Lines) {
    if (Windows().SignonMessage) {
        Windows().SignonMessage(Lines);
        return;
    }
    ShowSignonMessage(Lines);
}

void RPCBShowErrMsg(const std::string& Text, const std::string& Caption) {
    if (Windows().ErrorWindow) {
        // The order turns round here: callers give the text first, the replacement and
        // ShowErrorWindow take the caption first.
        Windows().ErrorWindow(Caption, Text);
        return;
    }
    ShowErrorWindow(Caption, Text);
}

void ShowBrokerMessage(const std::string& Text, bool Warning) {
    if (Windows().Message) {
        Windows().Message(Text, Warning);
        return;
    }
    if (Warning)
        ui::MessageDlg(Text, ui::mtWarning, ui::mbOK);
    else
        ui::ShowMessage(Text);
}

bool ShowApplicationAndFocusOK() {
    if (Windows().ShowApplicationAndFocusOK) return Windows().ShowApplicationAndFocusOK();
    ui::TCustomForm* mainForm = ui::Application ? ui::Application->MainForm() : nullptr;
    // With no main form there is nothing to restore, which counts as success.
    if (!mainForm) return true;
    if (mainForm->WindowState() == ui::wsMinimized) {
        mainForm->SetWindowState(ui::wsNormal);
        // The state is read back, so a restore that did not take effect answers false.
        return mainForm->WindowState() == ui::wsNormal;
    }
    if (!mainForm->Visible()) mainForm->Show();
    return true;
}

}  // namespace zelt
