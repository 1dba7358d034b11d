/*
 * Converts Qt's application path to UTF-8; the QCoreApplication must exist by then.
 */
#include "QtProgramLocation.h"

#include <QCoreApplication>

namespace nachtwerk {

std::string QtProgramLocation::executablePath() const {
    return QCoreApplication::applicationFilePath().toStdString();
}

}  // namespace nachtwerk
