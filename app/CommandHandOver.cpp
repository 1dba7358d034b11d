#include "CommandHandOver.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>

#include "SingleInstance.h"

namespace nachtwerk {

namespace {

// The running program may be showing a message box of its own, whose nested
// loop still answers; a command is short, so a minute is ample.
constexpr int handOverTimeoutMs = 60'000;

}  // namespace

std::optional<CommandOutcome> handOverCommand(QDBusConnection bus, const QStringList& arguments,
                                              const QString& workingDirectory) {
    const QString service = QString::fromLatin1(SingleInstance::serviceName);
    if (!bus.isConnected() || !bus.interface() || !bus.interface()->isServiceRegistered(service)) return std::nullopt;
    QDBusMessage call = QDBusMessage::createMethodCall(service,                                         // service
                                                       QString::fromLatin1(SingleInstance::objectPath),  // path
                                                       service,                                         // interface
                                                       QStringLiteral("Command"));
    call << arguments << workingDirectory;
    const QDBusMessage reply = bus.call(call, QDBus::Block, handOverTimeoutMs);
    const QList<QVariant> values = reply.arguments();
    if (reply.type() != QDBusMessage::ReplyMessage || values.size() != 3) return std::nullopt;
    return CommandOutcome{values[0].toInt(), values[1].toString().toStdString(), values[2].toString().toStdString()};
}

}  // namespace nachtwerk
