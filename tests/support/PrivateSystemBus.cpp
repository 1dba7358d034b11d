/*
 * Runs a dbus-daemon as a child process on a configuration written to a temporary folder, and puts
 * its address in the environment. The constructor and restart() share startDaemon(), which reads
 * the address from the daemon's output and opens the test's own connection. The address stays the
 * same for the object's whole life, while the connection name changes with each start. The two
 * checks at the end compare the environment, then the bus ids, with this daemon.
 */
#include "PrivateSystemBus.h"
#include "ChildProcess.h"

#include <signal.h>

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QFile>
#include <QUuid>
#include <stdexcept>

namespace nachtwerk::testing {

namespace {

// Listens only on a socket in our folder, activates no services, lets every client in.
QByteArray busConfiguration(const QString& socketPath) {
    return QByteArrayLiteral(
               "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
               " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
               "<busconfig>\n"
               "  <type>session</type>\n"
               "  <listen>unix:path=") +
           socketPath.toUtf8() +
           QByteArrayLiteral(
               "</listen>\n"
               "  <auth>EXTERNAL</auth>\n"
               "  <policy context=\"default\">\n"
               "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
               "    <allow eavesdrop=\"true\"/>\n"
               "    <allow own=\"*\"/>\n"
               "  </policy>\n"
               "</busconfig>\n");
}

// An error or five seconds of silence gives an empty string, which the caller must not take for an
// id.
QString busId(const QDBusConnection& connection) {
    const QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetId"));
    const QDBusReply<QString> reply = connection.call(call, QDBus::Block, 5000);
    return reply.isValid() ? reply.value() : QString();
}

}  // namespace

PrivateSystemBus::PrivateSystemBus() {
    if (!folder_.isValid()) throw std::runtime_error("no temporary folder for the private bus");
    const QString configPath = folder_.filePath(QStringLiteral("bus.conf"));
    QFile config(configPath);
    if (!config.open(QIODevice::WriteOnly) ||
        config.write(busConfiguration(folder_.filePath(QStringLiteral("system_bus_socket")))) < 0)
        throw std::runtime_error("cannot write the private bus configuration");
    // Closing flushes the buffered text, so the daemon finds the whole file when it opens it.
    config.close();

    endWithThisProcess(daemon_);
    daemon_.setProgram(QStringLiteral("dbus-daemon"));
    // Without forking, the daemon stays the direct child, so the process id in daemon_ is the one
    // that signals must reach.
    daemon_.setArguments({QStringLiteral("--config-file=") + configPath, QStringLiteral("--nofork"),
                          QStringLiteral("--nosyslog"), QStringLiteral("--print-address=1")});
    daemon_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    startDaemon();

    // Done last: a throw in startDaemon() skips the destructor, so nothing would restore the
    // variable. The flag tells an empty value from an unset one.
    hadPreviousAddress_ = qEnvironmentVariableIsSet("DBUS_SYSTEM_BUS_ADDRESS");
    previousAddress_ = qgetenv("DBUS_SYSTEM_BUS_ADDRESS");
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", address_.toUtf8());
}

void PrivateSystemBus::startDaemon() {
    daemon_.start();
    if (!daemon_.waitForStarted(10000)) throw std::runtime_error("dbus-daemon does not start");
    // Output may arrive in pieces, so this waits for a full line; the ten seconds apply to each
    // wait, not to the sum.
    while (!daemon_.canReadLine()) {
        if (!daemon_.waitForReadyRead(10000)) throw std::runtime_error("dbus-daemon prints no address");
    }
    const QString address = QString::fromUtf8(daemon_.readLine()).trimmed();
    if (!address.startsWith(QStringLiteral("unix:")) || !address.contains(folder_.path()))
        throw std::runtime_error("dbus-daemon listens elsewhere: " + address.toStdString());
    // The daemon adds a guid; a restarted one keeps the path and gets a new guid.
    const QString path = address.section(QLatin1Char(','), 0, 0);
    if (!address_.isEmpty() && address_.section(QLatin1Char(','), 0, 0) != path)
        throw std::runtime_error("the restarted dbus-daemon listens elsewhere: " + address.toStdString());
    // Kept without the guid: "unix:path=/tmp/x/system_bus_socket,guid=ab12" is stored as
    // "unix:path=/tmp/x/system_bus_socket", which stays valid after a restart.
    if (address_.isEmpty()) address_ = path;

    // Qt looks connections up by name, so a fresh name keeps a restart from getting the dead
    // connection back.
    connectionName_ = QStringLiteral("nachtwerk-private-bus-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    if (!connection().isConnected()) throw std::runtime_error("cannot connect to the private bus");
}

// The socket stays open, so clients see no disconnect, only calls without a reply.
void PrivateSystemBus::freeze() { ::kill(static_cast<pid_t>(daemon_.processId()), SIGSTOP); }
void PrivateSystemBus::thaw() { ::kill(static_cast<pid_t>(daemon_.processId()), SIGCONT); }

void PrivateSystemBus::restart() {
    // Must come before startDaemon(), which overwrites the name.
    QDBusConnection::disconnectFromBus(connectionName_);
    daemon_.kill();
    daemon_.waitForFinished(5000);
    startDaemon();
}

PrivateSystemBus::~PrivateSystemBus() {
    QDBusConnection::disconnectFromBus(connectionName_);
    if (hadPreviousAddress_)
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", previousAddress_);
    else
        qunsetenv("DBUS_SYSTEM_BUS_ADDRESS");
    daemon_.kill();
    daemon_.waitForFinished(5000);
}

// The first call after a start connects; later ones get the same connection by its name.
QDBusConnection PrivateSystemBus::connection() const { return QDBusConnection::connectToBus(address_, connectionName_); }

bool PrivateSystemBus::isTheSystemBus() const {
    return !address_.isEmpty() && qEnvironmentVariable("DBUS_SYSTEM_BUS_ADDRESS") == address_;
}

// The variable alone is not proof, since Qt keeps the default connection it opened first, perhaps
// before the variable changed. Checking the variable first also avoids opening a default
// connection to some other bus.
bool PrivateSystemBus::defaultSystemBusIsThisBus() const {
    if (!isTheSystemBus()) return false;
    const QString ours = busId(connection());
    return !ours.isEmpty() && busId(QDBusConnection::systemBus()) == ours;
}

}  // namespace nachtwerk::testing
