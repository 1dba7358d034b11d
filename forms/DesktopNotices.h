#pragma once

#include <QDBusAbstractInterface>
#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>

#include "CoreEvents.h"
#include "Nachtwerk.h"

namespace nachtwerk {

// The desktop's notification service (org.freedesktop.Notifications); its
// signals arrive as the Qt signals of the same names.
class NotificationsProxy : public QDBusAbstractInterface {
    Q_OBJECT

public:
    explicit NotificationsProxy(const QDBusConnection& bus, QObject* parent = nullptr);

Q_SIGNALS:
    void ActionInvoked(uint id, const QString& actionKey);
    void NotificationClosed(uint id, uint reason);
};

// Shows the core's notice before a power action on the desktop, with the
// buttons "Stop" and "5 Minuten später", and withdraws it when the core does;
// and the notice that a schedule cannot wake the computer, without buttons.
// Every call is asynchronous: with no notification service nothing is shown
// and nothing waits.
class DesktopNotices : public QObject {
public:
    DesktopNotices(Nachtwerk& program, std::function<void()> afterEvent,
                   const QDBusConnection& bus = QDBusConnection::sessionBus(), QObject* parent = nullptr);

    // Sends or withdraws the notice when the core changed it.
    void sync();

private:
    void send();
    void sendWakeNotice();
    void close(uint id);
    void onActionInvoked(uint id, const QString& actionKey);

    Nachtwerk& program_;
    CoreEvents events_;
    NotificationsProxy notifications_;
    std::uint64_t sentRevision_ = 0;
    std::uint64_t sentWakeRevision_ = 0;
    // The id the service gave the notice on screen; 0 while none is, or before it answers.
    uint shownId_ = 0;
    // The revision whose notice the service has not answered for yet.
    std::uint64_t awaitedRevision_ = 0;
};

}  // namespace nachtwerk
