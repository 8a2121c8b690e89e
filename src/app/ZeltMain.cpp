// The program block: reads the command line, starts the user interface, creates the main window
// and runs the message loop.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/CommandLine.h"
#include "app/fFirstWindow.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"

namespace {

bool HaveDisplay() {
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value && *value) return true;
    }
    return false;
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
    Application->Initialize(argc, argv);
    Application->SetTitle("ZELT - Patient Chart");
    Application->SetHelpFile("Help/zelt.htm");
    zelt::TfrmFirstWindow* mainForm = nullptr;
    Application->CreateForm(&mainForm);
    if (unsigned ms = CloseAfter()) {
        auto* closer = rtl::Create<TTimer>(mainForm);
        closer->SetInterval(ms);
        closer->OnTimer = [closer, mainForm](TObject*) {
            closer->SetEnabled(false);
            PostMessage(mainForm->Handle(), WM_CLOSE, 0, 0);
        };
    }
    (void)commandLine;
    Application->Run();
    Application->Finalize();
    return 0;
}
