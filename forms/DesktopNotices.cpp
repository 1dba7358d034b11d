/*
 * Carries the core's two notices to the desktop's notification service over D-Bus. sync compares
 * each notice's revision with the last one sent, so repeated calls send nothing twice. The
 * service's answer to send brings the id under which the power notice is later replaced, withdrawn
 * or matched to a pressed button. Button presses go back to the core as commands run through
 * events_.
 */
#include "DesktopNotices.h"

#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>
#include <utility>

namespace nachtwerk {

namespace {

// send hands these keys to the service and onActionInvoked compares against them when a button is
// pressed.
const QString stopAction = QStringLiteral("stop");
const QString laterAction = QStringLiteral("later");
// The button's label in send spells out this number as well, so the two change together.
constexpr int laterMinutes = 5;
constexpr unsigned char criticalUrgency = 2;

}  // namespace

NotificationsProxy::NotificationsProxy(const QDBusConnection& bus, QObject* parent)
    : QDBusAbstractInterface(QStringLiteral("org.freedesktop.Notifications"),   // service
                             QStringLiteral("/org/freedesktop/Notifications"),  // path
                             "org.freedesktop.Notifications",                   // interface
                             bus, parent) {}

DesktopNotices::DesktopNotices(Nachtwerk& program, std::function<void()> afterEvent, const QDBusConnection& bus,
                               QObject* parent)
    : QObject(parent), program_(program), events_(program, std::move(afterEvent)), notifications_(bus) {
    // Revisions already there at construction count as sent: a notice standing at 3 now first goes
    // out when it is shown with another revision.
    sentRevision_ = program_.MainForm.notice.revision;
    sentWakeRevision_ = program_.MainForm.wakeNotice.revision;
    connect(&notifications_, &NotificationsProxy::ActionInvoked, this, &DesktopNotices::onActionInvoked);
    connect(&notifications_, &NotificationsProxy::NotificationClosed, this, [this](uint id, uint) {
        // With the id forgotten, the next notice replaces nothing and sync does not withdraw one
        // that is already gone.
        if (id == shownId_) shownId_ = 0;
    });
}

void DesktopNotices::sync() {
    const Notice& wakeNotice = program_.MainForm.wakeNotice;
    if (wakeNotice.shown && wakeNotice.revision != sentWakeRevision_) {
        sentWakeRevision_ = wakeNotice.revision;
        sendWakeNotice();
    }
    const Notice& notice = program_.MainForm.notice;
    if (notice.shown && notice.revision != sentRevision_) {
        sentRevision_ = notice.revision;
        send();
    } else if (!notice.shown && shownId_ != 0) {
        // Only a notice whose id is known can be withdrawn here; one still unanswered is closed by
        // the handler in send. The id is cleared before the call, so the next sync does not close
        // it again.
        close(std::exchange(shownId_, 0));
    }
}

void DesktopNotices::send() {
    const Notice& notice = program_.MainForm.notice;
    const QStringList actions{stopAction, QStringLiteral("Stop"), laterAction, QStringLiteral("5 Minuten später")};
    const QVariantMap hints{{QStringLiteral("urgency"), QVariant::fromValue(criticalUrgency)},
                            {QStringLiteral("desktop-entry"), QStringLiteral("nachtwerk")}};
    // The new notice takes the place of the one on screen.
    QDBusPendingCall call = notifications_.asyncCall(QStringLiteral("Notify"),
                                                     QStringLiteral("Nachtwerk"),  // app_name
                                                     shownId_,                     // replaces_id
                                                     QStringLiteral("nachtwerk"),  // app_icon
                                                     QStringLiteral("Nachtwerk"),  // summary
                                                     QString::fromStdString(notice.text),  // body
                                                     actions, hints,
                                                     -1);  // expire_timeout: the service's own
    awaitedRevision_ = notice.revision;
    auto* watcher = new QDBusPendingCallWatcher(call, this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, revision = notice.revision](QDBusPendingCallWatcher* done) {
        done->deleteLater();
        const QDBusPendingReply<uint> reply = *done;
        // With revisions 4 and 5 both under way, only the answer to 5 may set shownId_; an error
        // leaves it as it was.
        if (reply.isError() || revision != awaitedRevision_) return;
        const Notice& now = program_.MainForm.notice;
        // Withdrawn or replaced while the service was answering.
        if (!now.shown || now.revision != revision) {
            close(reply.value());
            return;
        }
        shownId_ = reply.value();
    });
}

void DesktopNotices::sendWakeNotice() {
    const QVariantMap hints{{QStringLiteral("desktop-entry"), QStringLiteral("nachtwerk")}};
    // The answer is dropped, so no id is kept for this notice: sync never withdraws it, and
    // shownId_ stays with the power notice.
    notifications_.asyncCall(QStringLiteral("Notify"),
                             QStringLiteral("Nachtwerk"),  // app_name
                             0u,                           // replaces_id: a notice of its own
                             QStringLiteral("nachtwerk"),  // app_icon
                             QStringLiteral("Nachtwerk"),  // summary
                             QString::fromStdString(program_.MainForm.wakeNotice.text),  // body
                             QStringList(), hints,
                             -1);  // expire_timeout: the service's own
}

void DesktopNotices::close(uint id) {
    notifications_.asyncCall(QStringLiteral("CloseNotification"), id);
}

void DesktopNotices::onActionInvoked(uint id, const QString& actionKey) {
    // Presses on any notice but the current one are ignored. 0 needs its own check, because
    // shownId_ is 0 too while no id is known.
    if (id == 0 || id != shownId_) return;
    if (actionKey == stopAction) {
        events_.run([this] { carryOut(program_.MainForm, CommandRequest::stopping(CommandSource::Notice)); });
    } else if (actionKey == laterAction) {
        events_.run([this] {
            carryOut(program_.MainForm, CommandRequest::postponing(laterMinutes, CommandSource::Notice));
        });
    }
}

}  // namespace nachtwerk
