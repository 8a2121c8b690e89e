// The hint window on a frameless tool-tip label.
#include "platform/ui/HintWindow.h"

#include <QFontMetrics>
#include <QLabel>

#include "platform/ui/Forms.h"
#include "platform/ui/QtBridge.h"

namespace ui {

namespace {
// Measures hint text and shows it in a QLabel that ActivateHint builds on first use and updates
// until ReleaseHandle destroys it.
constexpr int Margin = 3;  // between the frame and the text
}

THintWindow::THintWindow(TComponent* AOwner) : TComponent(AOwner) {}

THintWindow::~THintWindow() = default;

TRect THintWindow::CalcHintRect(int MaxWidth, const std::string& AHint) const {
    const QFontMetrics metrics(QLabel().font());
    // The text wraps at MaxWidth less a margin on each side, so 200 leaves 194; std::max keeps the
    // width at 1 or more.
    const QRect text = metrics.boundingRect(QRect(0, 0, std::max(1, MaxWidth - 2 * Margin), 100000),
                                            Qt::TextWordWrap, ToQ(AHint));
    return Rect(0, 0, text.width() + 2 * Margin, text.height() + 2 * Margin);
}

void THintWindow::ActivateHint(const TRect& Rect, const std::string& AHint) {
    FCaption = AHint;
    FBounds = Rect;
    FShowing = true;
    // Caption, bounds and the showing flag are already recorded here, so they hold even when no
    // initialized Application allows a widget.
    if (!Application || !Application->Initialized()) return;
    if (!FLabel) {
        // a tool tip takes no focus and stays above the program's windows
        FLabel = std::make_unique<QLabel>(nullptr, Qt::ToolTip | Qt::FramelessWindowHint);
        FLabel->setAttribute(Qt::WA_ShowWithoutActivating);
        FLabel->setFrameShape(QFrame::Box);
        // The Box frame's default line of 1 pixel plus these 2 gives the 3 pixels a side that
        // CalcHintRect adds.
        FLabel->setMargin(Margin - 1);
        FLabel->setWordWrap(true);
    }
    QPalette palette = FLabel->palette();
    palette.setColor(QPalette::Window, ToQColor(FColor));
    palette.setColor(QPalette::WindowText, ToQColor(clInfoText));
    FLabel->setPalette(palette);
    FLabel->setAutoFillBackground(true);
    FLabel->setText(ToQ(AHint));
    FLabel->setGeometry(Rect.Left, Rect.Top, Rect.Width(), Rect.Height());
    FLabel->show();
}

void THintWindow::ReleaseHandle() {
    FShowing = false;
    FLabel.reset();
}

}  // namespace ui
