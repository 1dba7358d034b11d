/*
 * Makes sure one program per session runs, by owning a name on the session bus. claim() either
 * takes the name or asks its owner to show itself; the owner then serves later starts through
 * Activate() and Command(), which pass the work to the callbacks set from outside.
 */
#include "SingleInstance.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>

namespace nachtwerk {

namespace {

// Long enough for a running program busy on a loaded machine.
constexpr int activateTimeoutMs = 10000;

bool askRunningProgramToShow(QDBusConnection& bus) {
    QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(SingleInstance::serviceName),
                                                       QString::fromLatin1(SingleInstance::objectPath),
                                                       QString::fromLatin1(SingleInstance::serviceName),
                                                       QStringLiteral("Activate"));
    return bus.call(call, QDBus::Block, activateTimeoutMs).type() == QDBusMessage::ReplyMessage;
}

}  // namespace

SingleInstance::SingleInstance(QObject* parent) : QObject(parent) {}

SingleInstance::Start SingleInstance::claim() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    // First is also the answer without a bus, so it does not prove that the name is owned.
    if (!bus.isConnected() || !bus.interface()) return Start::First;
    // The object first, so that a second start that finds the name finds Activate too.
    if (!bus.registerObject(QString::fromLatin1(objectPath), this, QDBusConnection::ExportScriptableSlots)) {
        return Start::First;
    }
    // Twice: the owner may end between our try and our call.
    for (int attempt = 0; attempt < 2; ++attempt) {
        // With an owner that stays silent both attempts run into the timeout, so OtherNotAnswering
        // can take 2 x 10 = 20 seconds.
        if (bus.registerService(QString::fromLatin1(serviceName))) return Start::First;
        if (askRunningProgramToShow(bus)) {
            bus.unregisterObject(QString::fromLatin1(objectPath));
            return Start::HandedOver;
        }
    }
    bus.unregisterObject(QString::fromLatin1(objectPath));
    return Start::OtherNotAnswering;
}

void SingleInstance::Activate() {
    if (activate_) activate_();
}

int SingleInstance::Command(const QStringList& arguments, const QString& workingDirectory, QString&, QString&) {
    if (!command_) return commandNotArmed;
    // From here on Qt sends no reply of its own, and the returned 0 is dropped.
    setDelayedReply(true);
    // Connection and message are available only during this call, so the callback keeps copies.
    // The caller blocks until done is called or its own timeout ends, and it accepts exactly three
    // values in this order.
    command_(arguments, workingDirectory, [bus = connection(), call = message()](const CommandOutcome& outcome) {
        bus.send(call.createReply(QList<QVariant>{outcome.status, QString::fromStdString(outcome.standardOutput),
                                                  QString::fromStdString(outcome.standardError)}));
    });
    return 0;
}

}  // namespace nachtwerk
