#pragma once

#include <QDBusConnection>
#include <QImage>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace nachtwerk {

class StatusNotifierItemObject;
class DBusMenuObject;

// The tray icon as a StatusNotifierItem of the program's own
// (org.kde.StatusNotifierItem, with its menu as com.canonical.dbusmenu),
// exported on a session connection that the program chooses, so that it
// follows that connection when the bus daemon restarts. It shows pictures,
// a tooltip and a label beside the icon (XAyatanaLabel, which GNOME's
// AppIndicator extension draws); a host's clicks and the menu's entries
// come back through the callbacks, each once the call that asked for it
// has been answered, so that a handler that opens a box never keeps the
// host waiting.
class StatusNotifierItem : public QObject {
public:
    // id and title name the program to the host; the menu's entries from
    // top to bottom, plain and always enabled.
    StatusNotifierItem(const QString& id, const QString& title, const QStringList& menuEntries,
                       QObject* parent = nullptr);
    ~StatusNotifierItem() override;

    // Exported on bus from now on, under a name of its own, and gone from
    // the connection it was on before. Nothing when it is on bus already.
    void exportOn(const QDBusConnection& bus);
    // Asks the connection's StatusNotifierWatcher to show the item; again
    // whenever a watcher comes. done (if set) hears whether it took it.
    void registerWithWatcher(std::function<void(bool registered)> done = {});
    // Leaves the connection: the watcher drops the item as its name goes.
    void withdraw();

    // The picture at each size the host may want (ARGB, any format).
    void setPictures(const QList<QImage>& pictures);
    void setToolTip(const QString& toolTip);
    // Beside the icon where the host draws it; empty for none.
    void setLabel(const QString& label);

    void setOnActivate(std::function<void()> onActivate);
    // The index of the chosen entry in the list given at construction.
    void setOnMenuEntry(std::function<void(int index)> onMenuEntry);

    // The well-known name the item owns on its connection.
    QString serviceName() const { return serviceName_; }
    static constexpr const char* itemPath = "/StatusNotifierItem";
    static constexpr const char* menuPath = "/MenuBar";

private:
    QString serviceName_;
    QDBusConnection bus_;
    bool exported_ = false;
    std::unique_ptr<StatusNotifierItemObject> item_;
    std::unique_ptr<DBusMenuObject> menu_;
};

}  // namespace nachtwerk
