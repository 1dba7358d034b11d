#pragma once

#include <QDBusConnection>
#include <QDBusPendingCall>
#include <QDBusServiceWatcher>
#include <QObject>
#include <functional>
#include <optional>

#include "TrayPresence.h"

namespace nachtwerk {

// Whether the desktop has a notification area to hide the main window into.
// Where a StatusNotifierWatcher runs on the program's session connection, it
// is there while the watcher says that a host (a panel's notification area)
// is registered; where none runs, Qt answers for an XEmbed tray. The watcher
// is followed as it comes and goes and as its host registers, and on the new
// connection once the bus came back; otherwise the last answer is kept,
// since asking talks to the session bus or the X server.
//
// The first answer is needed before the main window is first shown, so the
// question is sent when this object is created and the answer taken when
// first needed, once the windows have been built.
//
// Qt itself is asked only while no watcher runs: it decides once in a
// process whether to show its tray icons over D-Bus, and asked then, it
// keeps to XEmbed, so its icon can stand in for ours where no watcher is.
class TrayAvailability : public QObject, public TrayPresence {
    Q_OBJECT

public:
    enum class Watcher { Unknown, Absent, Present };

    explicit TrayAvailability(const QDBusConnection& bus, QObject* parent = nullptr);

    bool available() override;
    // Asks Qt again where it answers (no watcher runs) and keeps the answer;
    // the watcher's answers come by themselves.
    bool ask() override;
    // Follows the watcher on this connection from now on (the bus came back).
    void followBus(const QDBusConnection& bus);

    // What is known of the watcher on the connection; Unknown until its first answer.
    Watcher watcher() const { return watcher_; }
    // The watcher is GNOME Shell's (its AppIndicator extension): its host
    // shows a label beside the icon but no tooltip.
    bool watcherIsGnomeShell() const { return gnomeShell_; }
    const QDBusConnection& bus() const { return bus_; }

    // Runs when the answer changed by itself, not after ask().
    void setOnChange(std::function<void()> onChange) { onChange_ = std::move(onChange); }
    // Runs when a StatusNotifierItem watcher comes after the one that held
    // the icon had gone: the panel's host restarted.
    void setOnReturn(std::function<void()> onReturn) { onReturn_ = std::move(onReturn); }

Q_SIGNALS:
    // The watcher came, went, or changed its host, or the connection was replaced.
    void watcherChanged();

private Q_SLOTS:
    // The watcher's word that a host came or went (connected by name: QtDBus has only that form).
    void hostChanged();

private:
    void askWatcher();
    void askWhoseWatcher(unsigned asked);
    void takeAnswer();
    void decide();
    void settle();

    QDBusConnection bus_;
    // Made anew for each connection: QDBusServiceWatcher::setConnection ignores a connection with the
    // old one's name, and the session connection is replaced under its name when the bus comes back.
    std::optional<QDBusServiceWatcher> nameWatch_;
    std::optional<QDBusPendingCall> question_;
    unsigned questions_ = 0;
    std::function<void()> onChange_;
    std::function<void()> onReturn_;
    Watcher watcher_ = Watcher::Unknown;
    bool host_ = false;
    bool gnomeShell_ = false;
    bool available_ = true;
    bool everAvailable_ = false;
    bool watcherReturned_ = false;
};

}  // namespace nachtwerk
