#include <windows.h>

#include <commctrl.h>
#include <objbase.h>

#include <shellapi.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CallerOutput.h"
#include "CommandHandOver.h"
#include "CommandLine.h"
#include "Commands.h"
#include "EventDispatcher.h"
#include "Nachtwerk.h"
#include "ProgramWindows.h"
#include "Services.h"
#include "SingleInstance.h"
#include "Win32AlarmPlayer.h"
#include "Win32Clock.h"
#include "Win32FileDialog.h"
#include "Win32MessageBoxes.h"
#include "Win32Opener.h"
#include "Win32PowerService.h"
#include "Win32ProgramLocation.h"
#include "Win32Screen.h"
#include "Win32TimerService.h"
#include "Win32WakeService.h"
#include "WideText.h"

namespace {

using namespace nachtwerk;

// How long a later start waits for the running program's answer.
constexpr DWORD handOverTimeoutMs = 10000;
const char* const notAnswering = "Nachtwerk l\xC3\xA4uft bereits, antwortet aber nicht.";

// The core's outcome of a command and the hand-over's answer, one as the other.
HandOverAnswer handOverAnswerOf(const CommandOutcome& outcome) {
    return {outcome.status, outcome.standardOutput, outcome.standardError};
}
CommandOutcome outcomeOf(const HandOverAnswer& answer) {
    return {answer.status, answer.standardOutput, answer.standardError};
}

// The words after the program's name, as UTF-8.
std::vector<std::string> commandLineWords() {
    std::vector<std::string> words;
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (arguments == nullptr) return words;
    for (int i = 1; i < count; ++i) words.push_back(utf8FromWide(arguments[i]));
    LocalFree(arguments);
    return words;
}

std::string currentFolder() {
    std::wstring folder(MAX_PATH, L'\0');
    DWORD length = GetCurrentDirectoryW(static_cast<DWORD>(folder.size()), folder.data());
    if (length > folder.size()) {
        folder.resize(length);
        length = GetCurrentDirectoryW(static_cast<DWORD>(folder.size()), folder.data());
    }
    folder.resize(length);
    return utf8FromWide(folder);
}

// A later start hands its command line to the running program and ends with
// its answer; a command that needs no program finds nothing armed when none
// runs. Nothing when this start is to be the user's one program.
std::optional<int> answerAsLaterStart(const SingleInstance& instance, const CommandLine& line,
                                      const std::vector<std::string>& words, const std::string& folder,
                                      const std::string& title) {
    if (instance.isFirst()) {
        if (line.hasCommand() && !line.startsProgram()) return tellCaller(carryOutWithNothingRunning(line.request), title);
        return std::nullopt;
    }
    if (const auto answer = handOverToRunningProgram(words, folder, handOverTimeoutMs)) return tellCaller(outcomeOf(*answer), title);
    if (!line.hasCommand()) {
        Win32MessageBoxes boxes;
        boxes.showError(title, notAnswering);
        return commandNotAnswered;
    }
    return tellCaller({commandNotAnswered, "", std::string(notAnswering) + "\n"}, title);
}

// The program from its services to the end of its message loop; its exit status.
int runProgram(Win32MessageBoxes& messageBoxes, const EventDispatcher& startDispatcher,
               Win32ProgramLocation& programLocation, const CommandLine& commandLine) {
    Win32Clock clock;
    Win32TimerService timers(clock);
    Win32FileDialog fileDialog;
    Win32Screen screen;
    Win32PowerService power;
    Win32AlarmPlayer alarm;
    Win32Opener opener;
    Win32WakeService wake;
    const Services services{clock, timers, messageBoxes, fileDialog, screen, programLocation, power, alarm, opener, wake};

    // A message box of the first load runs its own loop, where the clock
    // already ticks and commands come: until the windows exist, events go
    // through the core's dispatcher, or the start-up's before the core exists.
    std::unique_ptr<ProgramWindows> windows;
    Nachtwerk* core = nullptr;
    const auto inCore = [&windows, &core, &startDispatcher](const std::function<void()>& event) {
        if (windows) {
            windows->events().run(event);
        } else if (core != nullptr) {
            core->dispatch(event);
        } else {
            startDispatcher.dispatch(event);
        }
    };
    timers.setTickRunner(inCore);

    // A later start's command line is carried out here, as if this program had
    // been started with it, from the moment the core exists: also while a box
    // of the first load of the settings is open.
    std::optional<CommandReceiver> receiver;
    bool commandHandedOverAtStart = false;
    const auto serveCommands = [&](Nachtwerk& built) {
        core = &built;
        receiver.emplace([&built, &inCore, &commandHandedOverAtStart](const HandedOverCommand& command,
                                                                      const CommandReceiver::Answer& answer) {
            // Its caller has stopped waiting and was told so: nothing is carried out.
            if (GetTickCount64() >= command.deadline) return;
            const CommandLine line = readCommandLine(command.words, command.folder);
            if (const auto byItself = answerWithoutProgram(line)) {
                answer(handOverAnswerOf(*byItself));
                return;
            }
            CommandRequest request = line.request;
            request.show = !line.hasCommand();
            // An arming that the system's answer holds up past the deadline arms nothing.
            request.stillWanted = [deadline = command.deadline] { return GetTickCount64() < deadline; };
            commandHandedOverAtStart =
                commandHandedOverAtStart || (line.hasCommand() && built.MainForm.inStartupLoad);
            inCore([&built, request, answer] {
                carryOut(built.MainForm, request,
                         [answer](const CommandOutcome& outcome) { answer(handOverAnswerOf(outcome)); });
            });
        });
    };

    // The main window (its creation loads the settings), the about window, the warning window.
    Nachtwerk program(services, serveCommands);
    windows = std::make_unique<ProgramWindows>(program);
    messageBoxes.setOwner([&windows] { return windows->dialogOwner(); });
    fileDialog.setOwner([&windows] { return windows->dialogOwner(); });

    if (commandLine.hasCommand() && !commandHandedOverAtStart) {
        // Armed from the command line, the program starts in the tray; otherwise the window shows.
        CommandRequest ownCommand = commandLine.request;
        ownCommand.source = CommandSource::CommandLine;
        inCore([&program, ownCommand] {
            carryOut(program.MainForm, ownCommand, [&program](const CommandOutcome& outcome) {
                // Its messages were in boxes already: the text goes to a console only.
                tellCallerInConsole(outcome);
                if (!program.MainForm.armed()) program.start();
            });
        });
    } else {
        // No command of its own, or a later start's came while a box of the
        // start-up was open: that one is the newer.
        inCore([&program] { program.start(); });
    }
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (windows->translateDialogMessage(message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    messageBoxes.setOwner(nullptr);
    fileDialog.setOwner(nullptr);
    receiver.reset();
    windows.reset();
    return static_cast<int>(message.wParam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    Win32ProgramLocation programLocation;
    const std::string title = programTitle(programLocation.executablePath());
    // The command line is read before anything else, so that help and bad
    // options change nothing and need no other program.
    const std::vector<std::string> words = commandLineWords();
    const std::string folder = currentFolder();
    const CommandLine commandLine = readCommandLine(words, folder);
    if (const auto answer = answerWithoutProgram(commandLine)) return tellCaller(*answer, title);

    // Before anything else is set up: a later start hands over and ends,
    // with no tray icon and no schedule of its own.
    const SingleInstance instance;
    if (const auto status = answerAsLaterStart(instance, commandLine, words, folder, title)) return *status;

    // The shell calls of the actions and the links may need COM on this thread.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_DATE_CLASSES | ICC_UPDOWN_CLASS |
                                                       ICC_PROGRESS_CLASS | ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);

    Win32MessageBoxes messageBoxes;
    const EventDispatcher startDispatcher(messageBoxes, title);
    int status = 1;
    // A window or timer that the system refuses at start-up is told; the program then cannot run.
    startDispatcher.dispatch([&] { status = runProgram(messageBoxes, startDispatcher, programLocation, commandLine); });
    CoUninitialize();
    return status;
}
