#pragma once

#include <QLabel>

namespace nachtwerk {

// The main window's clock, changed every second. Over a PaintCachingGroupBox
// it paints the box's kept picture beneath its text itself, so that a tick
// repaints the label alone: not the window and the group box under it too.
class ClockLabel : public QLabel {
    Q_OBJECT

public:
    explicit ClockLabel(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace nachtwerk
