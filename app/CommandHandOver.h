#pragma once

#include <QDBusConnection>
#include <QString>
#include <QStringList>
#include <optional>

#include "Commands.h"

namespace nachtwerk {

// Hands a command line to the program that runs in this session, through its
// method Command(as arguments, s workingDirectory) -> (i status,
// s standardOutput, s standardError); nothing when none runs (or it ended
// before it answered).
std::optional<CommandOutcome> handOverCommand(QDBusConnection bus, const QStringList& arguments,
                                              const QString& workingDirectory);

}  // namespace nachtwerk
