#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Calendar.h"
#include "Commands.h"

namespace nachtwerk {

// The program's command line, shared by the Linux and the Windows program:
// options in English, texts for the user in German, all texts UTF-8.
//
//   --aus | --standby | --ruhezustand | --wecker [DATEI] | --programm DATEI
//   --countdown MINUTEN | --zeit [TT.MM.JJJJ] HH:MM | --taeglich HH:MM
//   --start | --stop | --spaeter MINUTEN | --status | -h, --help | -v, --version
//
// A value follows its option as the next word or after "=" (--countdown=30);
// an option may also be written with one dash (-start). "--" ends the options.
struct CommandLine {
    CommandRequest request;
    bool help = false;
    bool version = false;
    // A German message for a bad command line, without a full stop; the
    // program then changes nothing. Empty when the line was read.
    std::string error;

    // Whether there is anything to carry out at all.
    bool hasCommand() const;
    // Whether carrying it out needs the program running: values to set, a schedule to arm.
    bool startsProgram() const;
};

// Reads the arguments after the program's name. A file given for --wecker
// or --programm must be a regular file (through links); a relative name
// counts from workingDirectory, and the request holds the full path. Names
// are taken as the system gives them; one that is not UTF-8 cannot be kept
// in the settings and is refused.
CommandLine readCommandLine(const std::vector<std::string>& arguments, const std::string& workingDirectory);

// What a command line answers by itself, with no program: a bad command line
// (status 2, the message and "Mehr mit: nachtwerk --help" on standard error),
// --help or --version on standard output. Nothing for anything else.
std::optional<CommandOutcome> answerWithoutProgram(const CommandLine& line);

// "Aufruf: nachtwerk [Optionen]", every option with its German description,
// examples and the exit statuses.
std::string commandLineHelp();
// "Nachtwerk 3.0" and a line end.
std::string versionText();

// The values of the command line, read strictly; each throws a
// NachtwerkError with a German message for anything else.
int minutesValue(const std::string& text);                             // 1 .. 1439
void clockTimeValue(const std::string& text, int& hour, int& minute);  // HH:MM
CalendarDay dateValue(const std::string& text);                        // TT.MM.JJJJ, a day that exists

}  // namespace nachtwerk
