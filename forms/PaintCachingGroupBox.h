#pragma once

#include <QFont>
#include <QGroupBox>
#include <QPixmap>
#include <QStyleOptionGroupBox>

namespace nachtwerk {

// A group box that keeps its painted frame and title. A repaint behind one
// of its children (a clock label that changes, a blinking text cursor)
// then copies the kept picture instead of laying out the title again.
class PaintCachingGroupBox : public QGroupBox {
    Q_OBJECT

public:
    using QGroupBox::QGroupBox;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap painted_;
    QStyleOptionGroupBox paintedWith_;
    QFont paintedFont_;
};

}  // namespace nachtwerk
