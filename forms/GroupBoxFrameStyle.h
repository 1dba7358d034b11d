#pragma once

#include <QPixmap>
#include <QProxyStyle>

namespace nachtwerk {

// Fusion as it is, but its group-box frame comes from the same picture
// compiled in as pixels. Fusion loads that picture by its file name, and
// that look loads every image plug-in of the system (and libjpeg with them)
// into a program that shows no image file at all.
class GroupBoxFrameStyle : public QProxyStyle {
public:
    GroupBoxFrameStyle();

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;

    // Where the application's style is Fusion (no desktop style chosen), this one takes its place.
    static void useInPlaceOfFusion();

private:
    QPixmap frame_;
};

}  // namespace nachtwerk
