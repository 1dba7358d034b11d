#pragma once

#include <functional>
#include <optional>
#include <string>

#include "ScheduleRequest.h"

namespace nachtwerk {

class TMainForm;

// A command given from outside the window, as the command line gives it.
struct CommandRequest {
    ScheduleRequest values;
    bool stop = false;
    std::optional<int> postponeMinutes;
    bool start = false;
    bool status = false;
    // The program's own command line at its start: what arming tells shows in
    // message boxes, as for "Start", since a start at login has no terminal to
    // read. Else it goes back to the caller as text.
    bool toldInWindow = false;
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

// Carries a command out on the main window in a fixed order: the values, stop,
// postpone, start, status. Values without a command show the main window.
// done gets the outcome once the command is through, which for a start is
// when arming has been decided.
void carryOut(TMainForm& form, const CommandRequest& request, const CommandDone& done);
// The same for a command that starts no program, when none runs: nothing is armed.
CommandOutcome carryOutWithNothingRunning(const CommandRequest& request);

}  // namespace nachtwerk
