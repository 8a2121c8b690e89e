// The control's widget rendered through the canvas's painter.
#include "platform/ui/ControlCanvas.h"

#include <QGraphicsView>
#include <QPainter>
#include <QWidget>

#include "platform/ui/QtBridge.h"

namespace ui {

bool DrawControl(TCanvas* Canvas, TControl* Control, const TRect& DestRect) {
    if (!Canvas || !Control || !Canvas->Painting()) return false;
    const int width = Control->Width(), height = Control->Height();
    if (width <= 0 || height <= 0 || DestRect.Width() <= 0 || DestRect.Height() <= 0) return false;
    QWidget* view = WidgetOf(Control);
    if (!view) return false;
    view->ensurePolished();
    if (view->size() != QSize(width, height)) view->resize(width, height);
    QPainter* painter = Canvas->Painter();
    // a scene's view draws its items straight onto the page (a widget's own rendering would go
    // through a bitmap on a printer)
    if (auto* scene = qobject_cast<QGraphicsView*>(view)) {
        scene->render(painter, QRectF(ToQRect(DestRect)), QRect(0, 0, width, height), Qt::IgnoreAspectRatio);
        return true;
    }
    painter->save();
    painter->translate(DestRect.Left, DestRect.Top);
    painter->scale(static_cast<double>(DestRect.Width()) / width, static_cast<double>(DestRect.Height()) / height);
    view->render(painter, QPoint(), QRegion(0, 0, width, height), QWidget::DrawChildren);
    painter->restore();
    return true;
}

}  // namespace ui
