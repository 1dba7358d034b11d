#pragma once

#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>

#include "CoreEvents.h"
#include "Nachtwerk.h"

namespace Ui {
class EndeForm;
}

namespace nachtwerk {

// The borderless warning window: shows the core's TEndeForm. Every paint runs
// the core's paint handler, which centres the window and keeps the count going.
class WarningWindow : public QWidget {
    Q_OBJECT

public:
    WarningWindow(Nachtwerk& program, std::function<void()> afterEvent);
    ~WarningWindow() override;

    void sync();
    // Measures the labels and creates the native window ahead of the first
    // warning, at rest after start-up, so that the first warning reaches the
    // screen as fast as later ones: the labels' large fonts cost more than
    // the rest of the window.
    void prepare();

    Ui::EndeForm& ui() { return *ui_; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void showLabels();
    // Takes the front and the focus back from a window activated during the count.
    void takeFrontBack();

    Nachtwerk& program_;
    TEndeForm& form_;
    CoreEvents events_;
    std::unique_ptr<Ui::EndeForm> ui_;
    std::uint64_t shownActivations_ = 0;
    bool labelsMeasured_ = false;
    // Asks again until the window has the focus: a shell may refuse an activation that it
    // takes for older than the click that took the focus away.
    QTimer takeFrontAgain_;
};

}  // namespace nachtwerk
