#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QSet>
#include <QString>
#include <functional>

#include "PowerService.h"

namespace nachtwerk {

// Power checks and requests through systemd-logind on the system bus. polkit
// grants them to the active local session, so no root and no password are
// needed. Every call is asynchronous with a time-out, so nothing holds up the
// window, and each opens a connection of its own: a bus daemon or logind
// restarted while a schedule waited still gets the request.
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
    // A new connection, registered under a name of its own until closed.
    QDBusConnection openConnection();
    void closeConnection(const QDBusConnection& connection);
    // Calls a logind manager method; `replied` gets the reply or the error.
    void callLogind(const QDBusConnection& connection, const QDBusMessage& call, int timeoutMs,
                    std::function<void(const QDBusMessage&)> replied);
    void reportFailure(const QDBusConnection& connection, PowerAction action, const QDBusMessage& error,
                       std::function<void(const PowerOutcome&)> outcome);
    void deliver(const std::function<void()>& answer) const;

    QString busAddress_;
    AnswerRunner runner_;
    quint64 connectionsOpened_ = 0;
    QSet<QString> openConnections_;
};

}  // namespace nachtwerk
