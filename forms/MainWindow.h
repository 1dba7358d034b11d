#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>

#include "CoreEvents.h"
#include "Nachtwerk.h"

namespace Ui {
class MainForm;
}

namespace nachtwerk {

// The main window: shows the core's TMainForm and passes each input to it.
class MainWindow : public QWidget {
    Q_OBJECT

public:
    MainWindow(Nachtwerk& program, std::function<void()> afterEvent);
    ~MainWindow() override;

    // Copies the core's state into the widgets; input is not fed back meanwhile.
    void sync();

    Ui::MainForm& ui() { return *ui_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void connectInput();

    TMainForm& form_;
    CoreEvents events_;
    std::unique_ptr<Ui::MainForm> ui_;
    QWidget* calendarPopup_ = nullptr;
    std::uint64_t shownActivations_ = 0;
};

}  // namespace nachtwerk
