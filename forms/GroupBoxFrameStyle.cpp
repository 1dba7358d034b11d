#include "GroupBoxFrameStyle.h"

#include <QApplication>
#include <QGroupBox>
#include <QImageReader>
#include <QStyleFactory>
#include <QStyleOption>
#include <qdrawutil.h>

namespace nachtwerk {

namespace {

constexpr auto fusionName = "fusion";
constexpr auto frameFile = ":/qt-project.org/styles/commonstyle/images/fusion_groupbox.png";
// Fusion's space above the frame, beside the title's height.
constexpr int topMarginBelowTitle = 3;

}  // namespace

GroupBoxFrameStyle::GroupBoxFrameStyle() : QProxyStyle(QStyleFactory::create(QString::fromLatin1(fusionName))) {
    QImageReader reader(QString::fromLatin1(frameFile), "png");
    // The format is known: no plug-in needs asking.
    reader.setAutoDetectImageFormat(false);
    frame_ = QPixmap::fromImage(reader.read());
}

void GroupBoxFrameStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                       const QWidget* widget) const {
    if (element != PE_FrameGroupBox || frame_.isNull()) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    const auto* box = qobject_cast<const QGroupBox*>(widget);
    const bool bare = box && !box->isCheckable() && box->title().isEmpty();
    const int topMargin =
        bare ? topMarginBelowTitle
             : qMax(pixelMetric(PM_ExclusiveIndicatorHeight, option, widget), option->fontMetrics.height()) +
                   topMarginBelowTitle;
    qDrawBorderPixmap(painter, option->rect.adjusted(0, topMargin, 0, 0), QMargins(6, 6, 6, 6), frame_);
}

void GroupBoxFrameStyle::useInPlaceOfFusion() {
    if (QApplication::style()->name().compare(QString::fromLatin1(fusionName), Qt::CaseInsensitive) != 0) return;
    QApplication::setStyle(new GroupBoxFrameStyle);
}

}  // namespace nachtwerk
