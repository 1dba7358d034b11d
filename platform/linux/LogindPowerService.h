#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QString>
#include <functional>

#include "PowerService.h"

namespace nachtwerk {

// Power checks and requests through systemd-logind on the system bus. polkit
// grants them to the active local session, so no root and no password are
// needed. Every call is asynchronous with a time-out, so nothing holds up the
// window, and goes over a connection that is alive now: one that the bus
// daemon dropped (restarted while a schedule waited) is replaced by a new one.
class LogindPowerService : public QObject, public PowerService {
public:
    // Runs one answer; start-up sets it so that each answer goes through the
    // error dispatcher and the windows show the state afterwards.
    using AnswerRunner = std::function<void(const std::function<void()>& answer)>;

    static constexpr int checkTimeoutMs = 2000;
    static constexpr int requestTimeoutMs = 5000;

    // An empty address means the system bus (which honours
    // DBUS_SYSTEM_BUS_ADDRESS); tests give the address of their own bus.
    explicit LogindPowerService(QString busAddress = QString(), QObject* parent = nullptr);
    ~LogindPowerService() override;

    void setAnswerRunner(AnswerRunner runner);

    void check(PowerAction action, std::function<void(PowerAvailability)> answer) override;
    void request(PowerAction action, std::function<void(const PowerOutcome&)> outcome) override;

private:
    // The connection in use, or a new one when the bus dropped it. Kept while
    // alive: connecting blocks until the daemon answers, a call does not.
    QDBusConnection liveConnection();
    // Calls a logind manager method; `replied` gets the reply or the error.
    void callLogind(const QDBusConnection& connection, const QDBusMessage& call, int timeoutMs,
                    std::function<void(const QDBusMessage&)> replied);
    void reportFailure(const QDBusConnection& connection, PowerAction action, const QDBusMessage& error,
                       std::function<void(const PowerOutcome&)> outcome);
    void deliver(const std::function<void()>& answer) const;

    QString busAddress_;
    AnswerRunner runner_;
    quint64 connectionsOpened_ = 0;
    QString connectionName_;
};

}  // namespace nachtwerk
