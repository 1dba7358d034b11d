/*
 * Sets Qt's platform variable from construction to destruction, and on destruction removes it only
 * if the constructor set it.
 */
#include "WindowSystemChoice.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace nachtwerk {

namespace {

constexpr char platformVariable[] = "QT_QPA_PLATFORM";

bool waylandSession() {
    return !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") || qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland");
}

}  // namespace

WindowSystemChoice::WindowSystemChoice() {
    // A variable that is set but empty also counts as the user's choice.
    if (qEnvironmentVariableIsSet(platformVariable) || !waylandSession()) return;
    chosen_ = qputenv(platformVariable, QByteArrayLiteral("xcb;wayland"));
}

WindowSystemChoice::~WindowSystemChoice() {
    if (chosen_) qunsetenv(platformVariable);
}

}  // namespace nachtwerk
