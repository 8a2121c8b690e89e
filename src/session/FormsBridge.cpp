// Stand-ins for the foundation's message box, status text and font functions.
#include "session/FormsBridge.h"

#include <cmath>

#include "platform/ui/Dialogs.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Messages.h"

namespace zelt::bridge {

// Only the low 16 bits of Flags are passed on, so higher option bits given by a caller are dropped
// before the topmost bit is added.
int InfoBox(const std::string& Text, const std::string& Caption, unsigned Flags) {
    return ui::Application->MessageBox(Text, Caption, (Flags & 0xFFFF) | ui::MB_TOPMOST);
}

void StatusText(const std::string& Text) {
    ui::TCustomForm* mainForm = ui::Application ? ui::Application->MainForm() : nullptr;
    if (!mainForm || !mainForm->HandleAllocated()) return;
    // The message carries a bare pointer into Text, so it has to be sent, not posted: the string
    // need only live until this call returns.
    ui::SendMessage(mainForm->Handle(), UM_STATUSTEXT, 0, reinterpret_cast<ui::LPARAM>(Text.c_str()));
}

void ResizeFormToFont(ui::TCustomForm*) {}

int MainFontWidth() {
    ui::TCanvas canvas;
    ui::TCustomForm* mainForm = ui::Application ? ui::Application->MainForm() : nullptr;
    if (mainForm) {
        canvas.SetFont(mainForm->Font());
    } else {
        canvas.Font()->SetName("MS Sans Serif");
        canvas.Font()->SetSize(8);
    }
    // Averages the 52 letters and rounds to the nearest whole: a width of 338 gives 6.5 and so 7.
    double width = canvas.TextWidth("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") / 52.0;
    return static_cast<int>(std::floor(width + 0.5));
}

// The bottom and right edges are handled first, so the top left corner wins when the rectangle is
// too large. In an area from 0 to 1000, 900 to 1100 moves to 800 to 1000, while -100 to 1100 ends
// as 0 to 1000, cut at the bottom.
void ForceInsideWorkArea(ui::TRect& Rect) {
    const ui::TRect area = ui::Screen->WorkAreaRect();
    if (Rect.Bottom > area.Bottom) ui::OffsetRect(Rect, 0, area.Bottom - Rect.Bottom);
    if (Rect.Top < area.Top) {
        ui::OffsetRect(Rect, 0, area.Top - Rect.Top);
        if (Rect.Bottom > area.Bottom) Rect.Bottom = area.Bottom;
    }
    if (Rect.Right > area.Right) ui::OffsetRect(Rect, area.Right - Rect.Right, 0);
    if (Rect.Left < area.Left) {
        ui::OffsetRect(Rect, area.Left - Rect.Left, 0);
        if (Rect.Right > area.Right) Rect.Right = area.Right;
    }
}

}  // namespace zelt::bridge
