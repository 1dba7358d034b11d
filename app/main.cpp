#include <QApplication>
#include <QDBusConnection>
#include <QTimer>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>
#include <functional>
#include <optional>

#include "CommandHandOver.h"
#include "CommandLine.h"
#include "Commands.h"
#include "DesktopNotices.h"
#include "CursorBlinkTimeout.h"
#include "GermanLanguage.h"
#include "LinuxServices.h"
#include "Nachtwerk.h"
#include "Pictures.h"
#include "ProgramWindows.h"
#include "QtClock.h"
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
#include "WindowSystemFlush.h"

namespace {

constexpr int prepareWarningAfterMs = 1000;

void print(std::FILE* stream, const std::string& text) {
    std::fputs(text.c_str(), stream);
    std::fflush(stream);
}

// The folder the command was given in, as the system names it.
std::string currentFolder() {
    std::error_code error;
    return std::filesystem::current_path(error).string();
}

int report(const nachtwerk::CommandOutcome& outcome) {
    print(stdout, outcome.standardOutput);
    print(stderr, outcome.standardError);
    return outcome.status;
}

}  // namespace

int main(int argc, char* argv[]) {
    // The command line is read before anything else, so that help and bad
    // options need no desktop and change nothing.
    // The words as the system gives them: file names are bytes, whatever the locale.
    const std::vector<std::string> words(argv + 1, argv + argc);
    const nachtwerk::CommandLine commandLine = nachtwerk::readCommandLine(words, currentFolder());
    if (const auto answer = nachtwerk::answerWithoutProgram(commandLine)) return report(*answer);
    // Handed over, the words go as text; what is no UTF-8 was refused above.
    QStringList arguments;
    for (const std::string& word : words) arguments += QString::fromStdString(word);
    const QString workingDirectory = QString::fromStdString(currentFolder());

    QApplication application(argc, argv);
    // The main window hides while a schedule is armed; only closing it ends the program.
    QApplication::setQuitOnLastWindowClosed(false);
    QGuiApplication::setDesktopFileName(QStringLiteral("nachtwerk"));
    nachtwerk::GermanLanguage german(application);
    QApplication::setWindowIcon(nachtwerk::programIcon());

    // A command goes to the program that runs already, which carries it out;
    // one that needs no program of its own finds nothing armed when none runs.
    QDBusConnection sessionBus = QDBusConnection::sessionBus();
    if (commandLine.hasCommand()) {
        if (const auto outcome = nachtwerk::handOverCommand(sessionBus, arguments, workingDirectory)) {
            return report(*outcome);
        }
        if (!commandLine.startsProgram()) return report(nachtwerk::carryOutWithNothingRunning(commandLine.request));
    }

    // Before anything else is set up: a second start shows the running
    // program's main window and ends, with no tray icon and no schedule of its own.
    nachtwerk::SingleInstance singleInstance;
    nachtwerk::QtMessageBoxes messageBoxes;
    nachtwerk::QtProgramLocation programLocation;
    const char* const notAnswering = "Nachtwerk l\xC3\xA4uft bereits, antwortet aber nicht.";
    switch (singleInstance.claim()) {
        case nachtwerk::SingleInstance::Start::First:
            break;
        case nachtwerk::SingleInstance::Start::HandedOver:
            // Another program took the name since the command looked for one: it gets the command.
            if (!commandLine.hasCommand()) return 0;
            return report(nachtwerk::handOverCommand(sessionBus, arguments, workingDirectory)
                              .value_or(nachtwerk::CommandOutcome{nachtwerk::commandNotAnswered, "",
                                                                  std::string(notAnswering) + "\n"}));
        case nachtwerk::SingleInstance::Start::OtherNotAnswering:
            if (commandLine.hasCommand()) {
                return report({nachtwerk::commandNotAnswered, "", std::string(notAnswering) + "\n"});
            }
            messageBoxes.showError(nachtwerk::programTitle(programLocation.executablePath()), notAnswering);
            return 1;
    }

    // Whether there is a tray decides what kind of window the main window is,
    // before it is first shown; the session bus answers while the windows are built.
    nachtwerk::TrayAvailability trayAvailability;
    const nachtwerk::CursorBlinkTimeout cursorBlink;
    nachtwerk::QtClock clock;
    nachtwerk::QtTimerService timers(clock);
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

    // Commands are served from the moment the core's windows exist, also
    // while a box of the first load of the settings is open.
    bool commandHandedOverAtStart = false;
    const auto serveCommands = [&singleInstance, &showState, &commandHandedOverAtStart](nachtwerk::Nachtwerk& core) {
        const auto inCore = [&core, &showState](const std::function<void()>& event) {
            core.dispatch(event);
            showState();
        };
        singleInstance.setActivate([&core, inCore] {
            inCore([&core] {
                nachtwerk::carryOut(core.MainForm, nachtwerk::CommandRequest::showing(nachtwerk::CommandSource::HandedOver));
            });
        });
        // A later start's command line is carried out here, as if this program had been started with it.
        singleInstance.setCommand([&core, inCore, &commandHandedOverAtStart](const QStringList& given, const QString& folder,
                                                                            const nachtwerk::CommandDone& done) {
            std::vector<std::string> givenWords;
            for (const QString& word : given) givenWords.push_back(word.toStdString());
            const nachtwerk::CommandLine line = nachtwerk::readCommandLine(givenWords, folder.toStdString());
            if (const auto answer = nachtwerk::answerWithoutProgram(line)) {
                done(*answer);
                return;
            }
            nachtwerk::CommandRequest request = line.request;
            request.source = nachtwerk::CommandSource::HandedOver;
            request.show = !line.hasCommand();
            commandHandedOverAtStart = commandHandedOverAtStart || core.MainForm.inStartupLoad;
            inCore([&core, request, done] { nachtwerk::carryOut(core.MainForm, request, done); });
        });
    };

    // The core; the main form's creation loads the settings.
    nachtwerk::Nachtwerk program(services, serveCommands);
    // Timer ticks and the system's answers on power are events of their own.
    const auto runInCore = [&program, &showState](const std::function<void()>& event) {
        program.dispatch(event);
        showState();
    };
    timers.setTickRunner(runInCore);
    linuxServices.power.setAnswerRunner(runInCore);
    nachtwerk::ProgramWindows windows(program, showState);
    // Built once the main window is on its way to the screen.
    std::optional<nachtwerk::TrayIconView> trayIcon;
    std::optional<nachtwerk::DesktopNotices> notices;
    afterEvent = [&windows, &trayIcon, &notices] {
        windows.sync();
        if (trayIcon) trayIcon->sync();
        if (notices) notices->sync();
    };
    trayAvailability.setOnChange(showState);
    windows.mainWindow.followTray(trayAvailability);

    // Each way to end the program ends it at once, whatever window is open.
    nachtwerk::QuitAtOnce quitAtOnce([&] { runInCore([&program] { program.MainForm.startClick(); }); });

    // The warning window, the tray icon and the notices: all of it exists
    // before the event loop runs, so before any schedule can fire.
    const auto createTheRest = [&] {
        windows.warningWindow();
        trayIcon.emplace(program, showState);
        notices.emplace(program, showState, sessionBus);
    };
    if (commandLine.hasCommand() && commandHandedOverAtStart) {
        // A later start's command came while a box of the start-up was open: it is the newer one.
        print(stderr, "nachtwerk: Die eigene Befehlszeile entf\xC3\xA4llt, ein neuerer Befehl kam w\xC3\xA4hrend des Starts.\n");
        createTheRest();
        program.start();
    } else if (commandLine.hasCommand()) {
        // Armed from the command line, the program starts in the tray; otherwise the window shows.
        createTheRest();
        nachtwerk::CommandRequest ownCommand = commandLine.request;
        ownCommand.source = nachtwerk::CommandSource::CommandLine;
        runInCore([&] {
            nachtwerk::carryOut(program.MainForm, ownCommand, [&program](const nachtwerk::CommandOutcome& outcome) {
                report(outcome);
                if (!program.MainForm.armed()) program.start();
            });
        });
    } else {
        program.start();
        showState();
        // The window manager maps the main window while the rest is created.
        nachtwerk::flushWindowSystem();
        createTheRest();
    }
    showState();
    // Once start-up has come to rest, the warning window gets ready for its first warning.
    QTimer::singleShot(prepareWarningAfterMs, &windows.warningWindow(), &nachtwerk::WarningWindow::prepare);
    return application.exec();
}
