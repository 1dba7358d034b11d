#include "SingleInstance.h"

#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>
#include <QList>
#include <QVariant>
#include <cstdio>

namespace nachtwerk {

namespace {

const QString connectionName = QStringLiteral("nachtwerk-session");
// While the session bus is gone, how often the program tries to reach it
// again. While it is there nothing is polled: the connection says when it
// is lost.
constexpr int busWatchIntervalMs = 5000;
constexpr int notAnsweredStatus = 3;

QDBusConnection connectSessionBus() {
    QDBusConnection::disconnectFromBus(connectionName);
    return QDBusConnection::connectToBus(QDBusConnection::SessionBus, connectionName);
}

void log(const char* text) {
    std::fputs(text, stderr);
    std::fflush(stderr);
}

}  // namespace

SingleInstance::SingleInstance(QObject* parent) : QObject(parent), bus_(connectSessionBus()) {
    busWatch_.setInterval(busWatchIntervalMs);
    connect(&busWatch_, &QTimer::timeout, this, &SingleInstance::followBus);
}

bool SingleInstance::claimOn(QDBusConnection& bus) {
    if (!bus.isConnected()) return false;
    bus.registerObject(QString::fromLatin1(objectPath), this, QDBusConnection::ExportScriptableSlots);
    return bus.registerService(QString::fromLatin1(serviceName));
}

SingleInstance::Start SingleInstance::claim(const QStringList& arguments, const QString& workingDirectory,
                                            bool needsProgram, const ActivationToken& activation) {
    if (!bus_.isConnected() || !bus_.interface()) return Start::First;
    const QString service = QString::fromLatin1(serviceName);
    const std::int64_t start = monotonicMilliseconds();
    const std::int64_t answerBy = start + (handOverWait - handOverMargin).count();
    const std::int64_t giveUpAt = start + handOverWait.count();
    if (!needsProgram && !bus_.interface()->isServiceRegistered(service)) return Start::NoneRunning;
    // The object first, so that a later start that finds the name finds the object too.
    if (!bus_.registerObject(QString::fromLatin1(objectPath), this, QDBusConnection::ExportScriptableSlots)) {
        return Start::First;
    }
    // Twice: the owner may end between our try and our call.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (bus_.registerService(service)) {
            owned_ = true;
            watchForDisconnection();
            return Start::First;
        }
        const std::int64_t left = giveUpAt - monotonicMilliseconds();
        if (left <= 0) break;
        QDBusMessage reply = callCommand(arguments, workingDirectory, answerBy, &activation, left);
        // A program of an earlier version, still running after an upgrade, knows the command
        // without the launcher's token: it is asked again as it was asked then.
        const QDBusError::ErrorType error = QDBusError(reply).type();
        if (error == QDBusError::UnknownMethod || error == QDBusError::InvalidArgs ||
            error == QDBusError::InvalidSignature) {
            const std::int64_t stillLeft = giveUpAt - monotonicMilliseconds();
            if (stillLeft > 0) reply = callCommand(arguments, workingDirectory, answerBy, nullptr, stillLeft);
        }
        const QList<QVariant> values = reply.arguments();
        if (reply.type() == QDBusMessage::ReplyMessage && values.size() == 3) {
            answer_ = {values[0].toInt(), values[1].toString().toStdString(), values[2].toString().toStdString()};
            bus_.unregisterObject(QString::fromLatin1(objectPath));
            return Start::HandedOver;
        }
        // Still owned: the program is there and did not answer. Else it ended: try again.
        if (bus_.interface()->isServiceRegistered(service)) break;
    }
    bus_.unregisterObject(QString::fromLatin1(objectPath));
    return Start::OtherNotAnswering;
}

QDBusMessage SingleInstance::callCommand(const QStringList& arguments, const QString& workingDirectory,
                                         std::int64_t answerBy, const ActivationToken* activation,
                                         std::int64_t timeout) {
    const QString service = QString::fromLatin1(serviceName);
    QDBusMessage call = QDBusMessage::createMethodCall(service,                          // service
                                                       QString::fromLatin1(objectPath),  // path
                                                       service,                          // interface
                                                       QStringLiteral("Command"));       // member
    call << arguments << workingDirectory << qlonglong(answerBy);
    if (activation) call << activation->platformData();
    return bus_.call(call, QDBus::Block, int(timeout));
}

void SingleInstance::watchForDisconnection() {
    // libdbus delivers this signal on the connection itself when the daemon
    // goes away; QDBusConnection::connect has only the string form of a slot.
    bus_.connect(QString(),                                    // any sender
                 QStringLiteral("/org/freedesktop/DBus/Local"),  // path
                 QStringLiteral("org.freedesktop.DBus.Local"),   // interface
                 QStringLiteral("Disconnected"),                 // member
                 this, SLOT(busDisconnected()));
}

void SingleInstance::busDisconnected() {
    lost_ = true;
    busWatch_.start();
    // Not inside the dying connection's own delivery: the connection is replaced.
    QTimer::singleShot(0, this, &SingleInstance::followBus);
}

void SingleInstance::followBus() {
    if (bus_.isConnected() && owned_ && !lost_) return;
    if (owned_) {
        owned_ = false;
        if (onBusChange_) onBusChange_(false);
    }
    bus_ = connectSessionBus();
    if (claimOn(bus_)) {
        owned_ = true;
        lost_ = false;
        busWatch_.stop();
        watchForDisconnection();
        if (onBusChange_) onBusChange_(true);
    }
}

void SingleInstance::Activate() {
    if (!command_) return;
    command_({}, QString(), {}, [] { return true; }, [](const HandOverAnswer&) {});
}

int SingleInstance::Command(const QStringList& arguments, const QString& workingDirectory, qlonglong answerBy,
                            const QVariantMap& platformData, QString&, QString&) {
    setDelayedReply(true);
    const QDBusConnection bus = connection();
    const QDBusMessage call = message();
    const auto reply = [bus, call](const HandOverAnswer& answer) {
        bus.send(call.createReply(QList<QVariant>{answer.status, QString::fromStdString(answer.standardOutput),
                                                  QString::fromStdString(answer.standardError)}));
    };
    if (monotonicMilliseconds() > answerBy) {
        // Its caller was told that the program did not answer: carried out now, it would surprise them.
        log("nachtwerk: Ein \xC3\xBC" "bergebener Befehl kam nach der Frist seines Aufrufers an und wird nicht "
            "ausgef\xC3\xBChrt.\n");
        bus.send(call.createErrorReply(QStringLiteral("org.nachtwerk.nachtwerk.Error.TooLate"),
                                       QStringLiteral("The command came after its caller stopped waiting.")));
        return 0;
    }
    if (!command_) {
        reply({notAnsweredStatus, "", "Nachtwerk startet noch.\n"});
        return 0;
    }
    command_(arguments, workingDirectory, ActivationToken::fromPlatformData(platformData),
             [answerBy] { return monotonicMilliseconds() <= answerBy; },
             [reply, answerBy](const HandOverAnswer& answer) {
                 if (monotonicMilliseconds() > answerBy) {
                     log("nachtwerk: Die Antwort auf einen \xC3\xBC" "bergebenen Befehl kam nach der Frist seines "
                         "Aufrufers.\n");
                 }
                 reply(answer);
             });
    return 0;
}

}  // namespace nachtwerk
