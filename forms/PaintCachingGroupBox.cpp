#include "PaintCachingGroupBox.h"

#include <QPaintEvent>
#include <QPainter>
#include <QStylePainter>

namespace nachtwerk {

namespace {

bool samePicture(const QStyleOptionGroupBox& a, const QStyleOptionGroupBox& b) {
    return a.rect == b.rect && a.text == b.text && a.state == b.state && a.subControls == b.subControls &&
           a.activeSubControls == b.activeSubControls && a.features == b.features &&
           a.textAlignment == b.textAlignment && a.textColor == b.textColor &&
           a.palette.cacheKey() == b.palette.cacheKey() && a.fontMetrics.height() == b.fontMetrics.height() &&
           a.direction == b.direction;
}

}  // namespace

const QPixmap& PaintCachingGroupBox::picture() {
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    const qreal ratio = devicePixelRatioF();
    if (painted_.isNull() || painted_.devicePixelRatio() != ratio || !samePicture(option, paintedWith_) ||
        font() != paintedFont_) {
        painted_ = QPixmap(size() * ratio);
        painted_.setDevicePixelRatio(ratio);
        // Over the window's plain background the picture is opaque, so that
        // its text is drawn just as it would be on the window itself.
        const QBrush background = palette().brush(QPalette::Window);
        painted_.fill(background.style() == Qt::SolidPattern ? background.color() : QColor(Qt::transparent));
        QStylePainter painter(&painted_, this);
        painter.setFont(font());
        painter.setPen(palette().color(foregroundRole()));
        painter.drawComplexControl(QStyle::CC_GroupBox, option);
        paintedWith_ = option;
        paintedFont_ = font();
    }
    return painted_;
}

void PaintCachingGroupBox::copyPicture(QPainter& painter, const QRegion& boxArea, QPoint boxToPainter) {
    const QPixmap& kept = picture();
    const qreal ratio = kept.devicePixelRatio();
    for (const QRect& area : boxArea) {
        painter.drawPixmap(area.translated(boxToPainter), kept,
                           QRectF(QPointF(area.topLeft()) * ratio, QSizeF(area.size()) * ratio));
    }
}

void PaintCachingGroupBox::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    copyPicture(painter, event->region(), QPoint());
}

void PaintCachingGroupBox::paintUnder(const QWidget& child, QPainter& painter, const QRegion& childArea) {
    const QPoint childInBox = child.mapTo(this, QPoint());
    copyPicture(painter, childArea.translated(childInBox) & rect(), -childInBox);
}

}  // namespace nachtwerk
