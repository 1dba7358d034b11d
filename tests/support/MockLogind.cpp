/*
 * Runs a dbusmock process as logind on the private bus and talks to it over D-Bus. The constructor
 * starts the process and returns only once the service name is registered, so callers can use
 * logind at once. After that the methods reach the mock through its own control interface: calls()
 * reads its log and replaceMethod() changes how a member answers, with failWith() built on top.
 * These queries block for up to 5 seconds each.
 */
#include "MockLogind.h"
#include "ChildProcess.h"

#include <signal.h>

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>
#include <stdexcept>

namespace nachtwerk::testing {

namespace {

const QString logindService = QStringLiteral("org.freedesktop.login1");
const QString logindPath = QStringLiteral("/org/freedesktop/login1");
const QString mockInterface = QStringLiteral("org.freedesktop.DBus.Mock");

// Booleans appear bare and strings in quotes, so the text "false" and the value false differ in
// the log. Other types use their QVariant text, which is empty where no conversion exists.
QString argumentText(const QVariant& value) {
    if (value.userType() == QMetaType::Bool) return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    if (value.userType() == QMetaType::QString) return QLatin1Char('"') + value.toString() + QLatin1Char('"');
    return value.toString();
}

}  // namespace

MockLogind::MockLogind(const PrivateSystemBus& bus, const QVariantMap& parameters) : bus_(bus) {
    // Comes before anything is started. If this or a later step throws, ~MockLogind does not run,
    // but the destructor of mock_ still ends a running child.
    if (!bus.isTheSystemBus())
        throw std::runtime_error("refusing to start the mock logind: DBUS_SYSTEM_BUS_ADDRESS is not the private bus");

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), bus.address());
    mock_.setProcessEnvironment(environment);
    // Like the environment and the channels, this takes effect only if set before start().
    endWithThisProcess(mock_);
    mock_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    mock_.setStandardOutputFile(QProcess::nullDevice());
    // Debian's own interpreter, where python3-dbusmock is installed.
    mock_.start(QStringLiteral("/usr/bin/python3"),
                {QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--system"), QStringLiteral("--template"),
                 QStringLiteral("logind"), QStringLiteral("--parameters"),
                 QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(parameters)).toJson(QJsonDocument::Compact))});
    if (!mock_.waitForStarted(10000)) throw std::runtime_error("the mock logind does not start");

    const QDBusConnection connection = bus.connection();
    const QDeadlineTimer deadline(20000);
    // A started interpreter does not own the bus name yet, so the name is polled every 20 ms for
    // up to 20 seconds.
    while (!connection.interface()->isServiceRegistered(logindService)) {
        if (mock_.state() != QProcess::Running) throw std::runtime_error("the mock logind ended at start");
        if (deadline.hasExpired()) throw std::runtime_error("the mock logind takes no name on the bus");
        QThread::msleep(20);
    }
}

MockLogind::~MockLogind() {
    // SIGKILL also ends a process that freeze() has stopped, while SIGTERM would stay pending
    // until it continued.
    mock_.kill();
    mock_.waitForFinished(5000);
}

QStringList MockLogind::calls() const {
    QDBusMessage query = QDBusMessage::createMethodCall(logindService, logindPath, mockInterface, QStringLiteral("GetCalls"));
    const QDBusMessage reply = bus_.connection().call(query, QDBus::Block, 5000);
    QStringList calls;
    // An error or a timeout gives an empty list, the same as no calls; after freeze() that is the
    // answer once the 5 seconds are over.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return calls;

    // a(tsav): time, member, arguments
    const QDBusArgument log = reply.arguments().first().value<QDBusArgument>();
    // The begin and end calls have to nest exactly as the signature does, and values are read in
    // order. That is why time is taken out although it is not used.
    log.beginArray();
    while (!log.atEnd()) {
        quint64 time = 0;
        QString member;
        QStringList arguments;
        log.beginStructure();
        log >> time >> member;
        log.beginArray();
        while (!log.atEnd()) {
            QDBusVariant argument;
            log >> argument;
            arguments << argumentText(argument.variant());
        }
        log.endArray();
        log.endStructure();
        // PowerOff with one false argument becomes "PowerOff(false)"; several arguments are
        // separated by a comma and a space.
        calls << member + QLatin1Char('(') + arguments.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    log.endArray();
    return calls;
}

// Looks at least once, even with a timeout of 0, and accepts more calls than count. A slow query
// in calls() can make it last longer than timeoutMs.
bool MockLogind::waitForCalls(int count, int timeoutMs) const {
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        // Lets the code under test do its pending work, such as handling replies that lead to its
        // next call.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (calls().size() >= count) return true;
        if (deadline.hasExpired()) return false;
        QThread::msleep(10);
    }
}

void MockLogind::failWith(const QString& member) {
    failWith(member, QStringLiteral("org.freedesktop.DBus.Error.AccessDenied"), QStringLiteral("not allowed"));
}

void MockLogind::failWith(const QString& member, const QString& errorName, const QString& message) {
    QString quoted = message;
    // Makes the message fit a single-quoted Python literal: can't becomes can\'t. Backslashes go
    // first, or those added before the quotes would be doubled.
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('\''), QStringLiteral("\\'"));
    // The replaced member takes one boolean and returns nothing. Passing both texts to one arg()
    // call keeps a %2 inside the message from being filled in.
    replaceMethod(member, QStringLiteral("b"), QString(),
                  QStringLiteral("raise dbus.exceptions.DBusException('%1', name='%2')").arg(quoted, errorName));
}

void MockLogind::replaceMethod(const QString& member, const QString& inSignature, const QString& outSignature,
                               const QString& code) {
    QDBusMessage addMethod = QDBusMessage::createMethodCall(logindService, logindPath, mockInterface, QStringLiteral("AddMethod"));
    addMethod << QStringLiteral("org.freedesktop.login1.Manager") << member << inSignature << outSignature << code;
    const QDBusMessage reply = bus_.connection().call(addMethod, QDBus::Block, 5000);
    // Throws so that a test does not run on with the old behaviour of the member.
    if (reply.type() != QDBusMessage::ReplyMessage)
        throw std::runtime_error("the mock logind refuses the method: " + reply.errorMessage().toStdString());
}

// The process keeps its connection and its bus name, so callers get no error at once but wait for
// their own timeout.
void MockLogind::freeze() {
    ::kill(static_cast<pid_t>(mock_.processId()), SIGSTOP);
}

}  // namespace nachtwerk::testing
