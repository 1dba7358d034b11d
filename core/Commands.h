#pragma once

#include <functional>
#include <optional>
#include <string>

#include "ScheduleRequest.h"

namespace nachtwerk {

class TMainForm;

// Where a command comes from. The rules are the same for every source; the
// source decides how the outcome is told: in message boxes, or as text to a
// caller that waits for it (a command handed over by a later start).
enum class CommandSource {
    Window,       // the main window's buttons and keys
    TrayMenu,     // the tray icon and its menu
    Notice,       // the buttons of a notice before the action
    CommandLine,  // the program's own command line at its start (as at login, with no terminal)
    HandedOver,   // a later start's command line, or another program on the bus
};

// Where the program stands when a command comes.
enum class ProgramState {
    Idle,        // nothing armed
    Armed,       // a schedule runs
    Warning,     // the warning window counts down to the action
    StartupBox,  // a message box of the start-up is open (the settings could not be read); idle or armed beneath
};

// A command: the values to take and what to do with them, carried out in a
// fixed order: the values, stop, postpone, start, status, show.
struct CommandRequest {
    ScheduleRequest values;
    bool stop = false;
    std::optional<int> postponeMinutes;
    bool start = false;
    bool status = false;
    bool show = false;
    CommandSource source = CommandSource::HandedOver;
    // Asked just before anything is armed: false once the caller no longer
    // waits (it was told that the program did not answer), and nothing is armed.
    std::function<bool()> stillWanted;

    static CommandRequest arm(CommandSource source);
    static CommandRequest stopping(CommandSource source);
    static CommandRequest postponing(int minutes, CommandSource source);
    static CommandRequest showing(CommandSource source);

    // Whether its messages show in boxes, or go back to the caller as text.
    bool toldInBoxes() const { return source != CommandSource::HandedOver; }
};

// What a command leaves for the caller: the exit status and the texts for
// its standard output and standard error.
struct CommandOutcome {
    int status = 0;
    std::string standardOutput;
    std::string standardError;
};

// Status: 0 done (or armed, for --status); 1 nothing armed, or the schedule
// could not be armed, or the command was refused; 2 a bad command line,
// before anything is changed; 3 the running program did not answer.
constexpr int commandDone = 0;
constexpr int commandNotArmed = 1;
constexpr int commandBadArguments = 2;
constexpr int commandNotAnswered = 3;

using CommandDone = std::function<void(const CommandOutcome&)>;

// The one entry of every command, whatever its source. Where the program
// stands decides:
// - during the warning count, a command that arms, stops or postpones first
//   ends the warning as "Abbrechen" does (nothing runs), then does what it
//   says; a postponement then arms the moment that many minutes from now
//   (saving nothing), and a status tells the seconds left to the action;
// - values without a start never change an armed schedule (or the warning):
//   nothing is changed, and the caller is told how to change it; on an idle
//   program they fill the window's fields;
// - a start from the command line whose moment is past changes nothing;
// - a postponement with nothing armed changes nothing.
// done gets the outcome once the command is through, which for a start is
// when arming has been decided (a power action waits for the system).
void carryOut(TMainForm& form, const CommandRequest& request, const CommandDone& done = {});
ProgramState programState(const TMainForm& form);
// The same for a command that starts no program, when none runs: nothing is armed.
CommandOutcome carryOutWithNothingRunning(const CommandRequest& request);

}  // namespace nachtwerk
