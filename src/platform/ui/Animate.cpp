#include "platform/ui/Animate.h"

#include <QMovie>
#include <QPainter>

#include "platform/rtl/Exceptions.h"
#include "platform/ui/QtBridge.h"

namespace ui {

struct TAnimateData {
    std::unique_ptr<QMovie> Movie;
    QMetaObject::Connection FrameChanged;
};

TAnimate::TAnimate(TComponent* AOwner) : TGraphicControl(AOwner), FData(std::make_unique<TAnimateData>()) {
    SetBounds(0, 0, 16, 16);
}

TAnimate::~TAnimate() {
    if (FData->Movie) {
        QObject::disconnect(FData->FrameChanged);
        FData->Movie->stop();
    }
}

void TAnimate::SetResName(const std::string& Value) {
    auto movie = std::make_unique<QMovie>(ResourcePath(Value));
    if (!movie->isValid() || movie->frameCount() == 0)
        throw rtl::Exception("There is no animation resource " + Value);
    if (FData->Movie) {
        QObject::disconnect(FData->FrameChanged);
        FData->Movie->stop();
    }
    movie->setCacheMode(QMovie::CacheAll);
    movie->jumpToFrame(0);
    FData->FrameChanged = QObject::connect(movie.get(), &QMovie::frameChanged, [this](int) { Invalidate(); });
    FData->Movie = std::move(movie);
    FResName = Value;
    const QSize size = FData->Movie->currentImage().size();
    SetBounds(Left(), Top(), size.width(), size.height());
    Invalidate();
}

bool TAnimate::Active() const { return FData->Movie && FData->Movie->state() == QMovie::Running; }

void TAnimate::SetActive(bool Value) {
    if (!FData->Movie || Value == Active()) return;
    if (Value) {
        FData->Movie->jumpToFrame(0);
        FData->Movie->start();
    } else {
        FData->Movie->setPaused(true);
    }
    Invalidate();
}

int TAnimate::FrameCount() const { return FData->Movie ? FData->Movie->frameCount() : 0; }
int TAnimate::CurrentFrame() const { return FData->Movie ? FData->Movie->currentFrameNumber() : -1; }

void TAnimate::Paint() {
    if (!FData->Movie) return;
    TBitmap frame;
    frame.Data().Image = FData->Movie->currentImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    Canvas()->Draw(0, 0, &frame);
}

}  // namespace ui
