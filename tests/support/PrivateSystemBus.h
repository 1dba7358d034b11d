#pragma once

#include <QByteArray>
#include <QDBusConnection>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace nachtwerk::testing {

// A D-Bus daemon of the test's own, listening on a socket in a temporary folder, with
// DBUS_SYSTEM_BUS_ADDRESS pointed at it for this process and its children
// while it lives. Nothing a test sends on it can reach the real system bus.
// Throws std::runtime_error when the daemon does not start.
class PrivateSystemBus {
public:
    PrivateSystemBus();
    ~PrivateSystemBus();
    PrivateSystemBus(const PrivateSystemBus&) = delete;
    PrivateSystemBus& operator=(const PrivateSystemBus&) = delete;

    QString address() const { return address_; }
    // Ends the daemon and starts a new one on the same address, as a restarted
    // system bus does: every connection to the old one is gone.
    void restart();
    // The daemon stops answering anything (SIGSTOP), as a hung bus would, and goes on.
    void freeze();
    void thaw();
    // A connection of the test's own to this bus.
    QDBusConnection connection() const;
    // DBUS_SYSTEM_BUS_ADDRESS still names this bus and nothing else. A test
    // that makes power requests checks this first and refuses to run without it.
    bool isTheSystemBus() const;
    // QDBusConnection::systemBus() of this process is this bus (it asks the
    // daemon for its id), so code that uses the default bus is safe to run.
    bool defaultSystemBusIsThisBus() const;

private:
    void startDaemon();

    QTemporaryDir folder_;
    QProcess daemon_;
    QString address_;
    QString connectionName_;
    QByteArray previousAddress_;
    bool hadPreviousAddress_ = false;
};

}  // namespace nachtwerk::testing
