#pragma once

#include <string>

#include "Commands.h"

namespace nachtwerk {

// Tells a command's outcome to whoever started the program: into its
// standard output and error where they lead somewhere (a pipe, a file), else
// into the console of the caller (AttachConsole(ATTACH_PARENT_PROCESS)), so
// that "Nachtwerk.exe --status" prints in a console; with neither (a
// shortcut, the task scheduler), in a message box with the program's title.
// Returns the outcome's status.
int tellCaller(const CommandOutcome& outcome, const std::string& title);
// The same where there is a console or a redirection, and nothing otherwise
// (the program's own command line, whose messages were in boxes already).
void tellCallerInConsole(const CommandOutcome& outcome);

}  // namespace nachtwerk
