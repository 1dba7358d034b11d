#pragma once

#include <QFont>
#include <QGroupBox>
#include <QPixmap>
#include <QStyleOptionGroupBox>

class QPainter;
class QRegion;

namespace nachtwerk {

// A group box that keeps its painted frame and title. A repaint behind one
// of its children (a clock label that changes, a blinking text cursor)
// then copies the kept picture instead of laying out the title again.
class PaintCachingGroupBox : public QGroupBox {
    Q_OBJECT

public:
    using QGroupBox::QGroupBox;

    // Paints the part of the box's picture that lies under `child`, in the
    // child's own coordinates: for a child that paints its background itself.
    void paintUnder(const QWidget& child, QPainter& painter, const QRegion& childArea);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The kept picture, painted again first where the box's look has changed.
    const QPixmap& picture();
    void copyPicture(QPainter& painter, const QRegion& boxArea, QPoint boxToPainter);

    QPixmap painted_;
    QStyleOptionGroupBox paintedWith_;
    QFont paintedFont_;
};

}  // namespace nachtwerk
