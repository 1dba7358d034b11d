#include "TrayAvailability.h"

#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QSystemTrayIcon>
#include <QTimer>

namespace nachtwerk {

namespace {

const QString watcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString watcherPath = QStringLiteral("/StatusNotifierWatcher");
const QString gnomeShellService = QStringLiteral("org.gnome.Shell");
// A watcher that does not answer holds up the first showing of the main
// window no longer than this; it is asked again after the same time.
constexpr int watcherAnswerWithinMs = 2000;

QDBusPendingCall askWhetherAHostIsRegistered(const QDBusConnection& bus) {
    QDBusMessage call = QDBusMessage::createMethodCall(watcherService, watcherPath,
                                                       QStringLiteral("org.freedesktop.DBus.Properties"),
                                                       QStringLiteral("Get"));
    call << watcherService << QStringLiteral("IsStatusNotifierHostRegistered");
    return bus.asyncCall(call, watcherAnswerWithinMs);
}

QDBusPendingCall askForTheOwnerOf(const QDBusConnection& bus, const QString& service) {
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                                       QStringLiteral("/org/freedesktop/DBus"),
                                                       QStringLiteral("org.freedesktop.DBus"),
                                                       QStringLiteral("GetNameOwner"));
    call << service;
    return bus.asyncCall(call, watcherAnswerWithinMs);
}

}  // namespace

TrayAvailability::TrayAvailability(const QDBusConnection& bus, QObject* parent)
    : QObject(parent), bus_(QString()) {
    followBus(bus);
}

void TrayAvailability::followBus(const QDBusConnection& bus) {
    bus_ = bus;
    nameWatch_.emplace(watcherService, bus_, QDBusServiceWatcher::WatchForOwnerChange);
    connect(&*nameWatch_, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString&, const QString& oldOwner, const QString& newOwner) {
                watcherReturned_ = watcherReturned_ || (everAvailable_ && oldOwner.isEmpty() && !newOwner.isEmpty());
                askWatcher();
            });
    if (bus_.isConnected()) {
        for (const char* signal : {"StatusNotifierHostRegistered", "StatusNotifierHostUnregistered"}) {
            bus_.connect(watcherService, watcherPath, watcherService, QString::fromLatin1(signal), this,
                         SLOT(hostChanged()));
        }
    }
    askWatcher();
}

void TrayAvailability::hostChanged() { askWatcher(); }

void TrayAvailability::askWatcher() {
    const unsigned asked = ++questions_;
    if (!bus_.isConnected()) {
        question_.reset();
        watcher_ = Watcher::Absent;
        host_ = false;
        gnomeShell_ = false;
        settle();
        return;
    }
    question_ = askWhetherAHostIsRegistered(bus_);
    auto* answer = new QDBusPendingCallWatcher(*question_, this);
    connect(answer, &QDBusPendingCallWatcher::finished, this, [this, asked](QDBusPendingCallWatcher* watch) {
        watch->deleteLater();
        // Only the latest question counts; available() may have taken its answer already.
        if (asked != questions_) return;
        takeAnswer();
        settle();
        if (watcher_ == Watcher::Present) askWhoseWatcher(asked);
    });
}

void TrayAvailability::askWhoseWatcher(unsigned asked) {
    // Whether the watcher and GNOME Shell are one program: the two names have one owner.
    const QDBusPendingCall watcherOwner = askForTheOwnerOf(bus_, watcherService);
    const QDBusPendingCall shellOwner = askForTheOwnerOf(bus_, gnomeShellService);
    auto* answer = new QDBusPendingCallWatcher(shellOwner, this);
    connect(answer, &QDBusPendingCallWatcher::finished, this,
            [this, asked, watcherOwner](QDBusPendingCallWatcher* watch) {
                watch->deleteLater();
                QDBusPendingReply<QString> watcherReply = watcherOwner;
                watcherReply.waitForFinished();  // sent first, so answered already
                const QDBusPendingReply<QString> shellReply = *watch;
                if (asked != questions_) return;
                const bool gnomeShell = watcherReply.isValid() && shellReply.isValid() &&
                                        watcherReply.value() == shellReply.value();
                if (gnomeShell == gnomeShell_) return;
                gnomeShell_ = gnomeShell;
                emit watcherChanged();
            });
}

void TrayAvailability::takeAnswer() {
    if (!question_) return;
    QDBusPendingReply<QDBusVariant> reply = *question_;
    question_.reset();
    reply.waitForFinished();
    if (reply.isValid()) {
        watcher_ = Watcher::Present;
        host_ = reply.value().variant().toBool();
    } else if (reply.error().type() == QDBusError::ServiceUnknown ||
               reply.error().name() == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner")) {
        watcher_ = Watcher::Absent;
        host_ = false;
        gnomeShell_ = false;
    } else {
        // There but not answering (hung, or busy starting): no host for now, and Qt is not
        // asked, since it would wait for the same watcher. Asked again in a while.
        watcher_ = Watcher::Present;
        host_ = false;
        QTimer::singleShot(watcherAnswerWithinMs, this, [this, asked = questions_] {
            if (asked == questions_) askWatcher();
        });
    }
}

void TrayAvailability::settle() {
    const bool before = available_;
    decide();
    emit watcherChanged();
    if (available_ != before && onChange_) onChange_();
    if (watcherReturned_ && watcher_ == Watcher::Present && host_) {
        watcherReturned_ = false;
        if (onReturn_) onReturn_();
    }
}

bool TrayAvailability::available() {
    // The first answer is waited for; later ones come by themselves.
    if (watcher_ == Watcher::Unknown && question_) {
        takeAnswer();
        decide();
    }
    return available_;
}

bool TrayAvailability::ask() {
    available();
    decide();
    return available_;
}

void TrayAvailability::decide() {
    switch (watcher_) {
        case Watcher::Present:
            available_ = host_;
            break;
        case Watcher::Absent:
            available_ = QSystemTrayIcon::isSystemTrayAvailable();
            break;
        case Watcher::Unknown:
            break;
    }
    everAvailable_ = everAvailable_ || available_;
}

}  // namespace nachtwerk
