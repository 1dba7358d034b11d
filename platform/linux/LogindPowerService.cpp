/*
 * Turns power checks and requests into D-Bus calls to logind and their replies into the program's
 * own answers. check and request fetch a connection from liveConnection, send through callLogind
 * and return; the reply arrives later through the Qt event loop and reaches the caller by way of
 * deliver. A failed request may take a second round trip in reportFailure, which asks who holds
 * the action back before the outcome is handed over. Without an event loop running in this
 * object's thread, no reply is ever delivered.
 */
#include "LogindPowerService.h"

#include <QDBusArgument>
#include <QDBusError>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <utility>
#include <vector>

namespace nachtwerk {

namespace {

const QString logindService = QStringLiteral("org.freedesktop.login1");
const QString logindPath = QStringLiteral("/org/freedesktop/login1");
const QString managerInterface = QStringLiteral("org.freedesktop.login1.Manager");

QDBusMessage managerCall(const QString& member) {
    return QDBusMessage::createMethodCall(logindService,      // service: systemd-logind
                                          logindPath,         // path: its manager object
                                          managerInterface,   // interface
                                          member);            // member
}

QString checkMember(PowerAction action) {
    switch (action) {
        case PowerAction::PowerOff: return QStringLiteral("CanPowerOff");
        case PowerAction::Suspend: return QStringLiteral("CanSuspend");
        case PowerAction::Hibernate: return QStringLiteral("CanHibernate");
    }
    return {};
}

QString requestMember(PowerAction action) {
    switch (action) {
        case PowerAction::PowerOff: return QStringLiteral("PowerOff");
        case PowerAction::Suspend: return QStringLiteral("Suspend");
        case PowerAction::Hibernate: return QStringLiteral("Hibernate");
    }
    return {};
}

// The inhibitor lock that holds the action back: "shutdown" or "sleep".
QString inhibitedWhat(PowerAction action) {
    // Suspend and hibernate share the sleep lock, so a program that blocks one blocks the other as
    // well.
    return action == PowerAction::PowerOff ? QStringLiteral("shutdown") : QStringLiteral("sleep");
}

// An error reply, a time-out included, and any word not listed here come out as Unknown rather
// than as a refusal.
PowerAvailability availabilityOf(const QDBusMessage& reply) {
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return PowerAvailability::Unknown;
    const QString answer = reply.arguments().first().toString();
    if (answer == QLatin1String("yes")) return PowerAvailability::Yes;
    if (answer == QLatin1String("no")) return PowerAvailability::NotPermitted;
    if (answer == QLatin1String("na")) return PowerAvailability::NotAvailable;
    if (answer == QLatin1String("challenge")) return PowerAvailability::NeedsAuthorization;
    return PowerAvailability::Unknown;
}

// Silence leaves open whether logind acted on the request, so it is kept apart from a refusal.
bool isNoAnswer(const QString& errorName) {
    return errorName == QLatin1String("org.freedesktop.DBus.Error.NoReply") ||
           errorName == QLatin1String("org.freedesktop.DBus.Error.Timeout") ||
           errorName == QLatin1String("org.freedesktop.DBus.Error.TimedOut");
}

bool isNoService(const QString& errorName) {
    return errorName == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown") ||
           errorName == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner") ||
           errorName == QLatin1String("org.freedesktop.DBus.Error.Disconnected") ||
           errorName == QLatin1String("org.freedesktop.DBus.Error.NoServer");
}

// Sorts an error by its D-Bus name, since the message text is meant for people. Names not listed
// become Refused, which reportFailure may still turn into Blocked.
PowerFailure failureOf(const QString& errorName) {
    if (isNoAnswer(errorName)) return PowerFailure::NoAnswer;
    if (isNoService(errorName)) return PowerFailure::NoService;
    if (errorName == QLatin1String("org.freedesktop.DBus.Error.InteractiveAuthorizationRequired"))
        return PowerFailure::NeedsAuthorization;
    if (errorName == QLatin1String("org.freedesktop.DBus.Error.AccessDenied")) return PowerFailure::NotPermitted;
    if (errorName == QLatin1String("org.freedesktop.login1.SleepVerbNotSupported") ||
        errorName == QLatin1String("org.freedesktop.DBus.Error.NotSupported"))
        return PowerFailure::NotAvailable;
    return PowerFailure::Refused;
}

// ListInhibitors: a(ssssuu) of what, who, why, mode, uid, pid. Only block
// locks on the action count; delay locks only make it wait.
std::vector<PowerBlocker> blockersOf(const QDBusMessage& reply, PowerAction action) {
    std::vector<PowerBlocker> blockers;
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return blockers;
    // A compound value arrives still marshalled, so it is taken apart by hand here.
    const QDBusArgument list = reply.arguments().first().value<QDBusArgument>();
    list.beginArray();
    while (!list.atEnd()) {
        QString what, who, why, mode;
        uint uid = 0, pid = 0;
        list.beginStructure();
        // All six fields are read in the order of the signature, the unused ones too, because the
        // stream has no access by name.
        list >> what >> who >> why >> mode >> uid >> pid;
        list.endStructure();
        // One lock may cover several things, joined by colons: "shutdown:sleep" splits into two
        // words and matches every action, while "idle:sleep" does not match PowerOff. Comparing
        // whole words keeps "handle-suspend-key" and the like from counting.
        if (mode == QLatin1String("block") && what.split(QLatin1Char(':')).contains(inhibitedWhat(action)))
            blockers.push_back({who.toStdString(), why.toStdString()});
    }
    list.endArray();
    return blockers;
}

}  // namespace

// Opens no connection yet; the first check or request does, and so bears the wait for the bus.
LogindPowerService::LogindPowerService(QString busAddress, QObject* parent)
    : QObject(parent), busAddress_(std::move(busAddress)) {}

LogindPowerService::~LogindPowerService() {
    // The watchers, children of this service, go with it; the connection too.
    if (!connectionName_.isEmpty()) QDBusConnection::disconnectFromBus(connectionName_);
}

void LogindPowerService::setAnswerRunner(AnswerRunner runner) { runner_ = std::move(runner); }

void LogindPowerService::check(PowerAction action, std::function<void(PowerAvailability)> answer) {
    const QDBusConnection connection = liveConnection();
    if (!connection.isConnected()) {
        // This answer comes before check returns and does not pass through deliver, so callers
        // must be ready for it while still inside their own call.
        answer(PowerAvailability::Unknown);
        return;
    }
    callLogind(connection, managerCall(checkMember(action)), checkTimeoutMs,
               [this, answer = std::move(answer)](const QDBusMessage& reply) {
                   const PowerAvailability availability = availabilityOf(reply);
                   // The answer is captured by reference, so the runner has to run it before
                   // returning; one that stored it for later would call into a lambda that is
                   // already gone.
                   deliver([&answer, availability] { answer(availability); });
               });
}

void LogindPowerService::request(PowerAction action, std::function<void(const PowerOutcome&)> outcome) {
    const QDBusConnection connection = liveConnection();
    if (!connection.isConnected()) {
        // The leading true marks the outcome as failed; the list of blockers stays empty because
        // there is nobody to ask.
        outcome({true, connection.lastError().message().toStdString(), PowerFailure::NoService, {}});
        return;
    }
    QDBusMessage call = managerCall(requestMember(action));
    // interactive = false: no password dialog, nobody is there to answer it.
    call << false;
    callLogind(connection, call, requestTimeoutMs,
               [this, connection, action, outcome = std::move(outcome)](const QDBusMessage& reply) {
                   if (reply.type() != QDBusMessage::ErrorMessage) {
                       deliver([&outcome] { outcome(PowerOutcome{}); });
                       return;
                   }
                   reportFailure(connection, action, reply, outcome);
               });
}

void LogindPowerService::reportFailure(const QDBusConnection& connection, PowerAction action,
                                       const QDBusMessage& error,
                                       std::function<void(const PowerOutcome&)> outcome) {
    PowerOutcome failed{true, error.errorMessage().toStdString(), failureOf(error.errorName()), {}};
    // Asking for blockers would be pointless here: the same silent or absent service would only
    // cost a second time-out.
    if (failed.failure == PowerFailure::NoAnswer || failed.failure == PowerFailure::NoService) {
        deliver([&outcome, &failed] { outcome(failed); });
        return;
    }
    // A refusal often stems from a program holding the action back: name them.
    callLogind(connection, managerCall(QStringLiteral("ListInhibitors")), checkTimeoutMs,
               [this, action, failed, outcome = std::move(outcome)](const QDBusMessage& reply) mutable {
                   failed.blockers = blockersOf(reply, action);
                   // Blockers outrank the error name: AccessDenied with a block lock on sleep
                   // reports a suspend as Blocked, not NotPermitted. If the list is empty or could
                   // not be fetched, the first classification stands. The message remains that of
                   // the original error either way.
                   if (!failed.blockers.empty()) failed.failure = PowerFailure::Blocked;
                   deliver([&outcome, &failed] { outcome(failed); });
               });
}

// The result may still be unconnected when the bus cannot be reached, so callers test isConnected
// before using it. The next call then finds the dead connection and tries afresh.
QDBusConnection LogindPowerService::liveConnection() {
    if (!connectionName_.isEmpty()) {
        const QDBusConnection current(connectionName_);
        if (current.isConnected()) return current;
        QDBusConnection::disconnectFromBus(connectionName_);
    }
    // The number rises with each attempt, "nachtwerk-logind-1", then "-2". Qt hands back the
    // existing connection for a name in use, so a replacement needs a name of its own while a
    // pending request may still hold the old one.
    connectionName_ = QStringLiteral("nachtwerk-logind-%1").arg(++connectionsOpened_);
    return busAddress_.isEmpty() ? QDBusConnection::connectToBus(QDBusConnection::SystemBus, connectionName_)
                                 : QDBusConnection::connectToBus(busAddress_, connectionName_);
}

void LogindPowerService::callLogind(const QDBusConnection& connection, const QDBusMessage& call, int timeoutMs,
                                    std::function<void(const QDBusMessage&)> replied) {
    // Parented to this service, so a reply that never comes is freed with it.
    auto* watcher = new QDBusPendingCallWatcher(connection.asyncCall(call, timeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [replied = std::move(replied)](QDBusPendingCallWatcher* finished) {
                // Deleted later, not at once, because the watcher is still in the middle of
                // emitting this signal.
                finished->deleteLater();
                replied(finished->reply());
            });
}

// Without a runner the answer runs directly, and anything it throws would then pass into Qt's
// signal delivery.
void LogindPowerService::deliver(const std::function<void()>& answer) const {
    if (runner_)
        runner_(answer);
    else
        answer();
}

}  // namespace nachtwerk
