#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "Commands.h"

namespace nachtwerk {

// The command line as the program reads it: options in English, texts for
// the user in German.
struct CommandLine {
    CommandRequest request;
    bool help = false;
    bool version = false;
    // A German message for a bad command line; the program then changes nothing.
    QString error;

    // Whether there is anything to carry out at all.
    bool hasCommand() const;
    // Whether carrying it out needs the program running: values to set, a schedule to arm.
    bool startsProgram() const;
};

// Reads the arguments after the program's name; relative file names count
// from the working directory.
CommandLine readCommandLine(const QStringList& arguments, const QString& workingDirectory);

// What a command line answers by itself, with no program: a bad command line
// (status 2, nothing changed), --help or --version. Nothing for anything else.
std::optional<CommandOutcome> answerWithoutProgram(const CommandLine& line);

// "Aufruf: nachtwerk [Optionen]" and every option with its German description.
QString commandLineHelp();
QString versionText();

}  // namespace nachtwerk
