// A program that leaves main without Finalize while a window's deletion is still posted, as a
// benchmark or a tool does: its exit must be clean.
#include <cstdio>
#include <cstdlib>

#include "platform/ui/Forms.h"

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ui::Application->Initialize(argc, argv);
    // a window made and deleted while the program runs, as every program does: the toolkit makes
    // some of its globals only then, after the layer's exit handler was registered
    {
        auto early = rtl::CreateUnique<ui::TForm>(nullptr);
        early->Show();
        ui::Application->ProcessMessages();
    }
    ui::Application->ProcessMessages();
    // one form the application still owns at exit, one freed with its window's deletion posted
    auto* kept = rtl::Create<ui::TForm>(ui::Application);
    kept->Show();
    auto freed = rtl::CreateUnique<ui::TForm>(nullptr);
    freed->Show();
    ui::Application->ProcessMessages();
    freed.reset();
    std::puts("leaving main");
    std::fflush(stdout);
    return 0;
}
