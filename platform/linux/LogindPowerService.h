#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>

#include "PowerService.h"

namespace nachtwerk {

// Power requests through systemd-logind on the system bus. polkit grants them
// to the active local session, so no root and no password are needed. Every
// call is asynchronous and its answer is dropped: the action runs while the
// user is away, and nothing may hold up the window.
class LogindPowerService : public QObject, public PowerService {
public:
    // The bus is injectable so that tests speak to a mock logind; the system
    // bus honours DBUS_SYSTEM_BUS_ADDRESS.
    explicit LogindPowerService(QDBusConnection bus = QDBusConnection::systemBus(), QObject* parent = nullptr);

    void powerOff() override;
    void suspend() override;
    void hibernate() override;

private:
    void request(const QString& member);

    QDBusConnection bus_;
};

}  // namespace nachtwerk
