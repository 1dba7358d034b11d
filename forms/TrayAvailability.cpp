#include "TrayAvailability.h"

#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusReply>
#include <QDBusVariant>
#include <QSystemTrayIcon>

namespace nachtwerk {

namespace {

const QString watcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString watcherPath = QStringLiteral("/StatusNotifierWatcher");
const QString gnomeShellService = QStringLiteral("org.gnome.Shell");

QDBusPendingCall askWhetherAHostIsRegistered(const QDBusConnection& bus) {
    QDBusMessage call = QDBusMessage::createMethodCall(watcherService, watcherPath,
                                                       QStringLiteral("org.freedesktop.DBus.Properties"),
                                                       QStringLiteral("Get"));
    call << watcherService << QStringLiteral("IsStatusNotifierHostRegistered");
    return bus.asyncCall(call);
}

}  // namespace

TrayAvailability::TrayAvailability(const QDBusConnection& bus, QObject* parent)
    : QObject(parent), bus_(QString()), nameWatch_(watcherService, bus, QDBusServiceWatcher::WatchForOwnerChange) {
    connect(&nameWatch_, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString&, const QString& oldOwner, const QString& newOwner) {
                watcherReturned_ = watcherReturned_ || (everAvailable_ && oldOwner.isEmpty() && !newOwner.isEmpty());
                askWatcher();
            });
    followBus(bus);
}

void TrayAvailability::followBus(const QDBusConnection& bus) {
    bus_ = bus;
    nameWatch_.setConnection(bus_);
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
    if (!bus_.isConnected()) {
        ++questions_;
        question_.reset();
        watcher_ = Watcher::Absent;
        host_ = false;
        gnomeShell_ = false;
        settle();
        return;
    }
    question_ = askWhetherAHostIsRegistered(bus_);
    const unsigned asked = ++questions_;
    auto* answer = new QDBusPendingCallWatcher(*question_, this);
    connect(answer, &QDBusPendingCallWatcher::finished, this, [this, asked](QDBusPendingCallWatcher* watch) {
        watch->deleteLater();
        // Only the latest question counts; available() may have taken its answer already.
        if (asked != questions_) return;
        takeAnswer();
        settle();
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
        const QDBusReply<QString> shell = bus_.interface()->serviceOwner(gnomeShellService);
        gnomeShell_ = shell.isValid() && shell.value() == reply.reply().service();
    } else {
        watcher_ = Watcher::Absent;
        host_ = false;
        gnomeShell_ = false;
    }
}

void TrayAvailability::settle() {
    const bool before = available_;
    ask();
    emit watcherChanged();
    if (available_ != before && onChange_) onChange_();
    if (watcherReturned_ && watcher_ == Watcher::Present) {
        watcherReturned_ = false;
        if (onReturn_) onReturn_();
    }
}

bool TrayAvailability::available() {
    if (question_) {
        takeAnswer();
        ask();
    }
    return available_;
}

bool TrayAvailability::ask() {
    takeAnswer();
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
    return available_;
}

}  // namespace nachtwerk
