#include <QApplication>
#include <functional>

#include "GermanLanguage.h"
#include "LinuxServices.h"
#include "LocalClock.h"
#include "Nachtwerk.h"
#include "Pictures.h"
#include "ProgramWindows.h"
#include "QtFileDialog.h"
#include "QtMessageBoxes.h"
#include "QtProgramLocation.h"
#include "QtScreen.h"
#include "QtTimerService.h"
#include "Services.h"
#include "TrayIconView.h"

int main(int argc, char* argv[]) {
    // The command line is not read.
    QApplication application(argc, argv);
    // The main window hides while a schedule is armed; only closing it ends the program.
    QApplication::setQuitOnLastWindowClosed(false);
    QGuiApplication::setDesktopFileName(QStringLiteral("nachtwerk"));
    nachtwerk::GermanLanguage german(application);
    QApplication::setWindowIcon(nachtwerk::programIcon());

    nachtwerk::LocalClock clock;
    nachtwerk::QtTimerService timers;
    nachtwerk::QtMessageBoxes messageBoxes;
    nachtwerk::QtFileDialog fileDialog;
    nachtwerk::QtScreen screen;
    nachtwerk::QtProgramLocation programLocation;
    nachtwerk::LinuxServices linuxServices(programLocation);
    const nachtwerk::Services services{clock,  timers,          messageBoxes,        fileDialog,         screen,
                                       programLocation, linuxServices.power, linuxServices.alarm, linuxServices.opener};

    // After every event that reached the core, each view shows the new state.
    std::function<void()> afterEvent;
    const auto showState = [&afterEvent] {
        if (afterEvent) afterEvent();
    };

    // The main window (its creation loads the settings), the about window, the warning window.
    nachtwerk::Nachtwerk program(services);
    timers.setTickRunner([&program, &showState](const std::function<void()>& tick) {
        program.dispatch(tick);
        showState();
    });
    nachtwerk::ProgramWindows windows(program, showState);

    nachtwerk::TrayIconView trayIcon(program, showState);
    afterEvent = [&windows, &trayIcon] {
        windows.sync();
        trayIcon.sync();
    };

    program.start();
    showState();
    return application.exec();
}
