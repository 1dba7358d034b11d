#pragma once

#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>

#include "CoreEvents.h"
#include "MainWindowPlacement.h"
#include "Nachtwerk.h"
#include "TrayAvailability.h"
#include "TrayPresence.h"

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

    // Where no tray can bring the window back, hiding it minimises it to the
    // task bar instead, and an armed schedule's tooltip becomes its title.
    // The desktop's tray also tells the core when it comes back.
    void followTray(TrayAvailability& tray);
    void followTray(TrayPresence& tray);

    Ui::MainForm& ui() { return *ui_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void connectInput();
    // Shown, hidden or minimised, and of which kind, as the core and the tray say.
    void showPlacement();
    // Watches the native window's exposure, which tells when the desktop
    // brought the window back behind Qt's cached minimised state.
    void watchExposure();
    void exposureChanged();
    // The user brought back the window the core had hidden.
    void broughtBack();

    TMainForm& form_;
    CoreEvents events_;
    std::unique_ptr<Ui::MainForm> ui_;
    QWidget* calendarPopup_ = nullptr;
    std::uint64_t shownActivations_ = 0;
    TrayPresence* tray_ = nullptr;
    MainWindowPlacement placement_;
    bool shownIntoTray_ = true;
    QPointer<QWindow> watchedWindow_;
    bool exposed_ = false;
    // While the core hears of broughtBack: a tick due meanwhile comes first and must not
    // minimise the window again.
    bool bringingBack_ = false;
    // While the window waits minimised for want of a tray: a tray may come
    // unseen, so it is asked every second, as an event of its own.
    QTimer trayPoll_;
};

}  // namespace nachtwerk
