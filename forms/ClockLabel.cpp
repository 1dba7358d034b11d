#include "ClockLabel.h"

#include <QPaintEvent>
#include <QPainter>

#include "PaintCachingGroupBox.h"

namespace nachtwerk {

ClockLabel::ClockLabel(QWidget* parent) : QLabel(parent) {
    // Qt then paints nothing beneath the label before the label itself.
    setAttribute(Qt::WA_OpaquePaintEvent, qobject_cast<PaintCachingGroupBox*>(parent) != nullptr);
}

void ClockLabel::paintEvent(QPaintEvent* event) {
    if (testAttribute(Qt::WA_OpaquePaintEvent)) {
        if (auto* box = qobject_cast<PaintCachingGroupBox*>(parentWidget())) {
            QPainter painter(this);
            box->paintUnder(*this, painter, event->region());
        }
    }
    QLabel::paintEvent(event);
}

}  // namespace nachtwerk
