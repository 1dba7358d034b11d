#include <QApplication>
#include <QThreadPool>
#include <QTimer>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <malloc.h>
#include <optional>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "Commands.h"
#include "CursorBlinkTimeout.h"
#include "DesktopNotices.h"
#include "GermanLanguage.h"
#include "GroupBoxFrameStyle.h"
#include "LaunchActivation.h"
#include "LinuxServices.h"
#include "LocalZoneFollower.h"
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
#include "WindowSystemChoice.h"
#include "WindowSystemFlush.h"

namespace {

using namespace nachtwerk;

constexpr int trimAfterStartMs = 1000;
const char* const notAnswering = "Nachtwerk l\xC3\xA4uft bereits, antwortet aber nicht.";

void print(std::FILE* stream, const std::string& text) {
    std::fputs(text.c_str(), stream);
    std::fflush(stream);
}

int report(const CommandOutcome& outcome) {
    print(stdout, outcome.standardOutput);
    print(stderr, outcome.standardError);
    return outcome.status;
}

// The folder the command was given in, as the system names it.
std::string currentFolder() {
    std::error_code error;
    return std::filesystem::current_path(error).string();
}

// Handed over, the words go as text; what is no UTF-8 was refused when the line was read.
QStringList texts(const std::vector<std::string>& words) {
    QStringList list;
    for (const std::string& word : words) list += QString::fromStdString(word);
    return list;
}

// A second start hands its command line to the program that runs already and
// ends with its answer; a command that needs no program finds nothing armed
// when none runs. Nothing when this is the user's one program.
std::optional<int> handOverToRunningProgram(SingleInstance& instance, GermanLanguage& german,
                                            const CommandLine& commandLine, const std::vector<std::string>& words,
                                            const std::string& folder, const ActivationToken& activation) {
    switch (instance.claim(texts(words), QString::fromStdString(folder),
                           commandLine.startsProgram() || !commandLine.hasCommand(), activation)) {
        case SingleInstance::Start::First:
            return std::nullopt;
        case SingleInstance::Start::NoneRunning:
            return report(carryOutWithNothingRunning(commandLine.request));
        case SingleInstance::Start::HandedOver: {
            const HandOverAnswer& answer = instance.answer();
            return report({answer.status, answer.standardOutput, answer.standardError});
        }
        case SingleInstance::Start::OtherNotAnswering:
            if (commandLine.hasCommand()) return report({commandNotAnswered, "", std::string(notAnswering) + "\n"});
            {
                QtMessageBoxes messageBoxes([&german] { german.loadQtTexts(); });
                QtProgramLocation programLocation;
                messageBoxes.showError(programTitle(programLocation.executablePath()), notAnswering);
            }
            return commandNotAnswered;
    }
    return std::nullopt;
}

// Makes the services, the core and the views, carries out the program's own
// command line, and runs the event loop.
int runProgram(QApplication& application, SingleInstance& instance, GermanLanguage& german,
               const CommandLine& commandLine) {
    // Qt paints long runs of lines (the progress bar's stripes) on the global
    // pool's threads, up to one per processor, each with a stack and a heap
    // arena of its own (the arena stays when the thread ends); the window's few
    // lines need no more than one.
    QThreadPool::globalInstance()->setMaxThreadCount(1);
    // Before the first widget is made.
    GroupBoxFrameStyle::useInPlaceOfFusion();
    // Before the clock is first read.
    LocalZoneFollower localZone;
    // Whether there is a tray decides what kind of window the main window is,
    // before it is first shown; the session bus answers while the windows are built.
    TrayAvailability trayAvailability(instance.bus());
    const CursorBlinkTimeout cursorBlink;
    QtClock clock;
    QtTimerService timers(clock);
    localZone.setOnChange([&timers] { timers.wallClockChanged(); });
    const auto loadQtTexts = [&german] { german.loadQtTexts(); };
    QtMessageBoxes messageBoxes(loadQtTexts);
    QtFileDialog fileDialog(loadQtTexts);
    QtScreen screen;
    QtProgramLocation programLocation;
    LinuxServices linuxServices(programLocation);
    const Services services{clock,           timers,           messageBoxes,        fileDialog,         screen,
                            programLocation, linuxServices.power, linuxServices.alarm, linuxServices.opener,
                            linuxServices.wake};

    // After every event that reached the core, each view shows the new state.
    std::function<void()> afterEvent;
    const auto showState = [&afterEvent] {
        if (afterEvent) afterEvent();
    };

    // Commands are served from the moment the core's windows exist, also
    // while a box of the first load of the settings is open.
    bool commandHandedOverAtStart = false;
    // The window a second start brings forward; made after the core.
    QWidget* mainWindow = nullptr;
    const auto serveCommands = [&instance, &showState, &commandHandedOverAtStart, &trayAvailability,
                                &mainWindow](Nachtwerk& core) {
        const auto inCore = [&core, &showState](const std::function<void()>& event) {
            core.dispatch(event);
            showState();
        };
        instance.setCommand([&core, inCore, &commandHandedOverAtStart, &mainWindow](
                                const QStringList& given, const QString& folder, const ActivationToken& activation,
                                std::function<bool()> stillWanted, const SingleInstance::Done& done) {
            std::vector<std::string> words;
            for (const QString& word : given) words.push_back(word.toStdString());
            const CommandLine line = readCommandLine(words, folder.toStdString());
            const auto answer = [done](const CommandOutcome& outcome) {
                done({outcome.status, outcome.standardOutput, outcome.standardError});
            };
            if (const auto byItself = answerWithoutProgram(line)) {
                answer(*byItself);
                return;
            }
            CommandRequest request = line.request;
            request.source = CommandSource::HandedOver;
            request.show = !line.hasCommand();
            request.stillWanted = std::move(stillWanted);
            commandHandedOverAtStart = commandHandedOverAtStart || (line.hasCommand() && core.MainForm.inStartupLoad);
            const LaunchActivation launch(activation, request.show ? mainWindow : nullptr);
            inCore([&core, request, answer] { carryOut(core.MainForm, request, answer); });
        });
        // While no one can reach the program through the session bus, its main window stays in view;
        // once the bus is back, the tray icon follows the watcher there.
        instance.setOnBusChange([&core, inCore, &instance, &trayAvailability](bool connected) {
            if (connected) {
                trayAvailability.followBus(instance.bus());
            } else {
                inCore([&core] { carryOut(core.MainForm, CommandRequest::showing(CommandSource::HandedOver)); });
            }
        });
    };

    // The core; the main form's creation loads the settings.
    Nachtwerk program(services, serveCommands);
    // Timer ticks and the system's answers on power are events of their own.
    const auto runInCore = [&program, &showState](const std::function<void()>& event) {
        program.dispatch(event);
        showState();
    };
    timers.setTickRunner(runInCore);
    linuxServices.power.setAnswerRunner(runInCore);
    linuxServices.wake.setAnswerRunner(runInCore);
    ProgramWindows windows(program, showState);
    mainWindow = &windows.mainWindow;
    // Built once the main window is on its way to the screen.
    std::optional<TrayIconView> trayIcon;
    std::optional<DesktopNotices> notices;
    afterEvent = [&windows, &trayIcon, &notices] {
        windows.sync();
        if (trayIcon) trayIcon->sync();
        if (notices) notices->sync();
    };
    trayAvailability.setOnChange(showState);
    windows.mainWindow.followTray(trayAvailability);

    // Each way to end the program ends it at once, whatever window is open.
    QuitAtOnce quitAtOnce([&] { runInCore([&program] { program.MainForm.startClick(); }); });

    // The tray icon and the notices exist before the event loop runs, so
    // before any schedule can fire; the warning window comes with the arming.
    const auto createTheRest = [&] {
        trayIcon.emplace(program, showState, trayAvailability);
        notices.emplace(program, showState);
    };
    if (commandLine.hasCommand() && commandHandedOverAtStart) {
        // A later start's command came while a box of the start-up was open: it is the newer one.
        print(stderr, "nachtwerk: Die eigene Befehlszeile entf\xC3\xA4llt, ein neuerer Befehl kam w\xC3\xA4hrend des "
                      "Starts.\n");
        createTheRest();
        program.start();
    } else if (commandLine.hasCommand()) {
        // Armed from the command line, the program starts in the tray; otherwise the window shows.
        createTheRest();
        CommandRequest ownCommand = commandLine.request;
        ownCommand.source = CommandSource::CommandLine;
        runInCore([&] {
            carryOut(program.MainForm, ownCommand, [&program](const CommandOutcome& outcome) {
                report(outcome);
                if (!program.MainForm.armed()) program.start();
            });
        });
    } else {
        program.start();
        showState();
        // The window manager maps the main window while the rest is created.
        flushWindowSystem();
        createTheRest();
    }
    showState();
    // Once start-up has come to rest, the heap gives back to the system what start-up left free.
    QTimer::singleShot(trimAfterStartMs, [] { malloc_trim(0); });
    return application.exec();
}

}  // namespace

int main(int argc, char* argv[]) {
    // The command line is read before anything else, so that help and bad
    // options need no desktop and change nothing. The words as the system
    // gives them: file names are bytes, whatever the locale.
    const std::vector<std::string> words(argv + 1, argv + argc);
    const std::string folder = currentFolder();
    const CommandLine commandLine = readCommandLine(words, folder);
    if (const auto answer = answerWithoutProgram(commandLine)) return report(*answer);
    // Before Qt's X11 platform takes the startup id for itself.
    const ActivationToken activation = ActivationToken::fromEnvironment();

    std::optional<WindowSystemChoice> windowSystem(std::in_place);
    QApplication application(argc, argv);
    windowSystem.reset();
    // The main window hides while a schedule is armed; only closing it ends the program.
    QApplication::setQuitOnLastWindowClosed(false);
    QGuiApplication::setDesktopFileName(QStringLiteral("org.nachtwerk.nachtwerk"));
    GermanLanguage german(application);
    QApplication::setWindowIcon(programIcon());

    // Before anything else is set up: a second start hands over and ends,
    // with no tray icon and no schedule of its own.
    SingleInstance instance;
    if (const auto status = handOverToRunningProgram(instance, german, commandLine, words, folder, activation)) return *status;
    return runProgram(application, instance, german, commandLine);
}
