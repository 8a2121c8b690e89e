// The program block: reads the command line, starts the user interface, shows the splash form,
// creates the main window (which connects and signs on to the host and then asks for the first
// patient) and runs the message loop.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "app/SilentSignOn.h"
#include "app/fSplash.h"
#include "broker/QBNet.h"
#include "broker/Rpcconf1.h"
#include "broker/uNetPlace.h"
#include "controls/QZ508AccessibilityStart.h"
#include "encounter/fProbFreetext.h"
#include "frame/fFrame.h"
#include "frame/fPtSel.h"
#include "frame/uChartAreas.h"
#include "platform/context/DBusContext.h"
#include "platform/extension/Extension.h"
#include "platform/registry/Registry.h"
#include "platform/shell/ProgramInfo.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Printers.h"
#include "session/uCore.h"
#include "templates/dShared.h"

namespace {

bool HaveDisplay() {
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value && *value) return true;
    }
    return false;
}

// On Qt's offscreen platform no one can answer a window.
bool Offscreen() {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    return platform && std::strcmp(platform, "offscreen") == 0;
}

// ZELT_CLOSE_AFTER_MS, a setting for unattended checks: the main window is asked to close after
// that many milliseconds, as the user would ask.
unsigned CloseAfter() {
    const char* value = std::getenv("ZELT_CLOSE_AFTER_MS");
    if (!value || !*value) return 0;
    char* end = nullptr;
    unsigned long ms = std::strtoul(value, &end, 10);
    return end && *end == '\0' && ms > 0 && ms < 0x7FFFFFFF ? static_cast<unsigned>(ms) : 0;
}

// ZELT_PRINT_TO_FILE, a setting for a workstation without a system printer (and the desktop
// suite): the local printer is that PDF file.
void PrintToFileSetting() {
    const char* value = std::getenv("ZELT_PRINT_TO_FILE");
    if (value && *value) ui::SetPrintToFile(value);
}

// Without a user, a window or message box that would wait for one is named on the error output
// and answered as its Cancel would be, so that the program ends instead of waiting for ever.
void AnswerWindowsWithoutAUser() {
    ui::SetUnattendedHandlers({
        [](ui::TCustomForm& Form) {
            std::fprintf(stderr, "zelt: the window \"%s\" needs a user; it was closed\n", Form.Caption().c_str());
            return ui::mrCancel;
        },
        [](const ui::TMessageBoxRequest& Box) {
            std::fprintf(stderr, "zelt: %s: %s\n", Box.Caption.c_str(), Box.Text.c_str());
            if (Box.CancelButton != ui::mrNone) return Box.CancelButton;
            return Box.DefaultButton != ui::mrNone ? Box.DefaultButton : Box.Buttons.front();
        },
        [](ui::TPopupMenu&, int, int) -> ui::TMenuItem* { return nullptr; },
        [](ui::TOpenDialog& Dialog) {
            std::fprintf(stderr, "zelt: the open dialog \"%s\" needs a user; it was cancelled\n", Dialog.Title().c_str());
            return false;
        },
        [](ui::TColorDialog&) {
            std::fprintf(stderr, "zelt: the colour dialog needs a user; it was cancelled\n");
            return false;
        },
        [](ui::TFontDialog&) {
            std::fprintf(stderr, "zelt: the font dialog needs a user; it was cancelled\n");
            return false;
        },
        [](ui::TPrintDialog&) {
            std::fprintf(stderr, "zelt: the print dialog needs a user; it was cancelled\n");
            return false;
        },
    });
}

// ZELT_SELECT_PATIENT, a setting for unattended runs: the DFN the first patient selection
// chooses, as the user would in the selection dialog; later selections go to the dialog.
void SelectPatientWithoutAUser() {
    const char* value = std::getenv("ZELT_SELECT_PATIENT");
    if (!value || !*value) return;
    std::string dfn = value;
    for (char c : dfn)
        if (c < '0' || c > '9') return;
    zelt::TSelectPatient dialog = zelt::GetSelectPatient();
    auto used = std::make_shared<bool>(false);
    zelt::SetSelectPatient([dfn, dialog, used](bool ShowNotif, int FontSize, bool& UserCancelled) {
        if (*used || !zelt::Patient) {
            if (dialog) dialog(ShowNotif, FontSize, UserCancelled);
            else UserCancelled = true;
            return;
        }
        *used = true;
        zelt::Patient->SetDFN(dfn);
        if (zelt::Encounter) zelt::Encounter->Clear();
        if (zelt::Changes) zelt::Changes->Clear();
        UserCancelled = zelt::Patient->DFN().empty();
    });
}

}  // namespace

int main(int argc, char** argv) {
    using namespace ui;
    const zelt::TCommandLine commandLine(argc, argv);
    if (!HaveDisplay()) {
        std::fprintf(stderr,
                     "zelt: no display to show the chart on (DISPLAY is not set).\n"
                     "zelt: run it on a desktop, under xvfb-run, or with QT_QPA_PLATFORM=offscreen.\n");
        return 1;
    }
    zelt::TSilentSignOn silent;
    std::string settingError;
    if (!zelt::ReadSilentSignOn(silent, settingError)) {
        std::fprintf(stderr, "zelt: %s\n", settingError.c_str());
        return 2;
    }
    Application->Initialize(argc, argv);
    rtl::SetCommandLine(argc, argv);  // as the toolkit left it, without its own options
    if (Offscreen()) AnswerWindowsWithoutAUser();
    // a settings file that cannot be read or written is told once; the chart goes on
    rtl::SetRegistryNotice([](const std::string& Text) { MessageDlg(Text, mtWarning, mbOK); });
    Application->SetTitle("ZELT - Patient Chart");
    PrintToFileSetting();
    Application->SetHelpFile("Help/zelt.htm");
    zelt::StartAccessibility();  // before the first form: every form's manager asks it

    zelt::VerifyOstrelServerRegistry();
    zelt::SetServerChooser([](std::string& Server, std::string& Port) {
        return zelt::GetServerInfo(Server, Port) == mrOk;
    });
    // On a desktop the chart joins the user's shared patient context through the manager on the
    // session bus; a run without a screen has no other program to share it with.
    if (!Offscreen()) rtl::SetContextorFactory(rtl::NewDBusContextor);
    zelt::EnsureBroker();
    if (silent.Given) {
        zelt::RPCBrokerV->SetAccessVerifyCodes(silent.Codes);
        zelt::WipeText(silent.Codes);
        zelt::RPCBrokerV->LogIn().Division = silent.Division;
    }

    // the extensions the host names are handed objects of this library; it is registered for the
    // user at each start, so that an update's version is the one they find. Settings that cannot
    // be written have been told of already: the chart goes on, and an extension that needs the
    // library says it is not registered.
    try {
        rtl::RegisterTypeLib();
    } catch (const rtl::ERegistryException&) {
    }
    zelt::InstallChartAreas();
    zelt::RegisterPatientSelection();
    if (Offscreen()) SelectPatientWithoutAUser();

    std::unique_ptr<zelt::TfrmSplash> splash;
    if (zelt::SplashWanted()) {
        splash = rtl::CreateUnique<zelt::TfrmSplash>(nullptr);
        splash->Show();
        splash->Repaint();
        Application->ProcessMessages();
    }
    zelt::TfrmFrame* mainForm = nullptr;
    zelt::EnsureShared();
    Application->CreateForm(&mainForm);
    splash.reset();
    int exitCode = 0;
    if (mainForm->CreateProgress() < zelt::CreateProgressStarted) {
        // the start-up closed the window: the user has been told why (or cancelled the server)
        exitCode = 1;
    } else {
        // the free-text question of the problem lexicon, made once as the program starts
        zelt::TfrmProbFreetext* probFreetext = nullptr;
        Application->CreateForm(&probFreetext);
        if (unsigned ms = CloseAfter()) {
            auto* closer = rtl::Create<TTimer>(mainForm);
            closer->SetInterval(ms);
            closer->OnTimer = [closer, mainForm](TObject*) {
                closer->SetEnabled(false);
                PostMessage(mainForm->Handle(), WM_CLOSE, 0, 0);
            };
        }
        Application->Run();
    }
    (void)commandLine;
    // the template locks go back before the connection closes
    zelt::EndTemplateSession();
    zelt::FreeShared();
    // the broker says goodbye to the host while the toolkit still runs
    zelt::FinalizeCallLayer();
    Application->Finalize();
    return exitCode;
}
