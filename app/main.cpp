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
#include "QuitAtOnce.h"
#include "Services.h"
#include "SingleInstance.h"
#include "TrayAvailability.h"
#include "TrayIconView.h"

int main(int argc, char* argv[]) {
    // The command line is not read.
    QApplication application(argc, argv);
    // The main window hides while a schedule is armed; only closing it ends the program.
    QApplication::setQuitOnLastWindowClosed(false);
    QGuiApplication::setDesktopFileName(QStringLiteral("nachtwerk"));
    nachtwerk::GermanLanguage german(application);
    QApplication::setWindowIcon(nachtwerk::programIcon());

    // Before anything else is set up: a second start shows the running
    // program's main window and ends, with no tray icon and no schedule of its own.
    nachtwerk::SingleInstance singleInstance;
    nachtwerk::QtMessageBoxes messageBoxes;
    nachtwerk::QtProgramLocation programLocation;
    switch (singleInstance.claim()) {
        case nachtwerk::SingleInstance::Start::First:
            break;
        case nachtwerk::SingleInstance::Start::HandedOver:
            return 0;
        case nachtwerk::SingleInstance::Start::OtherNotAnswering:
            messageBoxes.showError(nachtwerk::programTitle(programLocation.executablePath()),
                                   "Nachtwerk l\xC3\xA4uft bereits, antwortet aber nicht.");
            return 1;
    }

    nachtwerk::LocalClock clock;
    nachtwerk::QtTimerService timers;
    nachtwerk::QtFileDialog fileDialog;
    nachtwerk::QtScreen screen;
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
    // Timer ticks and the system's answers on power are events of their own.
    const auto runInCore = [&program, &showState](const std::function<void()>& event) {
        program.dispatch(event);
        showState();
    };
    timers.setTickRunner(runInCore);
    linuxServices.power.setAnswerRunner(runInCore);
    nachtwerk::ProgramWindows windows(program, showState);

    nachtwerk::TrayIconView trayIcon(program, showState);
    afterEvent = [&windows, &trayIcon] {
        windows.sync();
        trayIcon.sync();
    };
    nachtwerk::TrayAvailability trayAvailability;
    trayAvailability.setOnChange(showState);
    windows.mainWindow.followTray(trayAvailability);

    // Each way to end the program ends it at once, whatever window is open.
    nachtwerk::QuitAtOnce quitAtOnce([&] { runInCore([&program] { program.MainForm.startClick(); }); });
    singleInstance.setActivate([&] { runInCore([&program] { program.MainForm.ffnen1Click(); }); });

    program.start();
    showState();
    return application.exec();
}
