/*
 * Draws the group-box frame from the picture in frame_ and leaves all other drawing to a Fusion
 * style of its own, as it does the frame when the picture is null. useInPlaceOfFusion needs the
 * QApplication to exist, which then owns the new style.
 */
#include "GroupBoxFrameStyle.h"

#include <QApplication>
#include <QGroupBox>
#include <QStyleFactory>
#include <QStyleOption>
#include <qdrawutil.h>

#include "Pictures.h"

namespace nachtwerk {

namespace {

constexpr auto fusionName = "fusion";
// Fusion's space above the frame, beside the title's height.
constexpr int topMarginBelowTitle = 3;

}  // namespace

GroupBoxFrameStyle::GroupBoxFrameStyle()
    : QProxyStyle(QStyleFactory::create(QString::fromLatin1(fusionName))), frame_(groupBoxFramePicture()) {}

void GroupBoxFrameStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                       const QWidget* widget) const {
    if (element != PE_FrameGroupBox || frame_.isNull()) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    const auto* box = qobject_cast<const QGroupBox*>(widget);
    const bool bare = box && !box->isCheckable() && box->title().isEmpty();
    // Keeps room for the title above the frame: an indicator height of 13 and a font height of 17
    // put it 20 pixels down, a bare box only 3.
    const int topMargin =
        bare ? topMarginBelowTitle
             : qMax(pixelMetric(PM_ExclusiveIndicatorHeight, option, widget), option->fontMetrics.height()) +
                   topMarginBelowTitle;
    // The 6-pixel corners keep their size; only the parts between them are fitted to the box.
    qDrawBorderPixmap(painter, option->rect.adjusted(0, topMargin, 0, 0), QMargins(6, 6, 6, 6), frame_);
}

void GroupBoxFrameStyle::useInPlaceOfFusion() {
    if (QApplication::style()->name().compare(QString::fromLatin1(fusionName), Qt::CaseInsensitive) != 0) return;
    QApplication::setStyle(new GroupBoxFrameStyle);
}

}  // namespace nachtwerk
