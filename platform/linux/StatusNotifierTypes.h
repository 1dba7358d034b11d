#pragma once

#include <QDBusArgument>
#include <QDBusVariant>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <vector>

namespace nachtwerk {

// The structures that a StatusNotifierItem and its com.canonical.dbusmenu
// menu send, as QtDBus marshals them.

// One picture: width, height and ARGB32 pixels in network byte order (iiay).
struct IconPixmap {
    int width = 0;
    int height = 0;
    QByteArray pixels;
};
using IconPixmaps = QList<IconPixmap>;

// (sa(iiay)ss): an icon name, pictures, a title and a text.
struct ToolTip {
    QString iconName;
    IconPixmaps pixmaps;
    QString title;
    QString text;
};

// (ia{sv}av): a menu item, its properties and its children, each child in a variant.
struct DBusMenuLayout {
    int id = 0;
    QVariantMap properties;
    std::vector<DBusMenuLayout> children;
};

// (ia{sv}): an item's properties, as GetGroupProperties answers.
struct DBusMenuItem {
    int id = 0;
    QVariantMap properties;
};
using DBusMenuItems = QList<DBusMenuItem>;

// (ias): the names of an item's properties that were removed.
struct DBusMenuItemKeys {
    int id = 0;
    QStringList names;
};
using DBusMenuItemKeysList = QList<DBusMenuItemKeys>;

// (isvu): one event of EventGroup.
struct DBusMenuEvent {
    int id = 0;
    QString eventId;
    QDBusVariant data;
    uint timestamp = 0;
};
using DBusMenuEvents = QList<DBusMenuEvent>;

// Registers all of them with QtDBus; the first call does it, later ones nothing.
void registerStatusNotifierTypes();

QDBusArgument& operator<<(QDBusArgument& argument, const IconPixmap& pixmap);
const QDBusArgument& operator>>(const QDBusArgument& argument, IconPixmap& pixmap);
QDBusArgument& operator<<(QDBusArgument& argument, const ToolTip& toolTip);
const QDBusArgument& operator>>(const QDBusArgument& argument, ToolTip& toolTip);
QDBusArgument& operator<<(QDBusArgument& argument, const DBusMenuLayout& layout);
const QDBusArgument& operator>>(const QDBusArgument& argument, DBusMenuLayout& layout);
QDBusArgument& operator<<(QDBusArgument& argument, const DBusMenuItem& item);
const QDBusArgument& operator>>(const QDBusArgument& argument, DBusMenuItem& item);
QDBusArgument& operator<<(QDBusArgument& argument, const DBusMenuItemKeys& keys);
const QDBusArgument& operator>>(const QDBusArgument& argument, DBusMenuItemKeys& keys);
QDBusArgument& operator<<(QDBusArgument& argument, const DBusMenuEvent& event);
const QDBusArgument& operator>>(const QDBusArgument& argument, DBusMenuEvent& event);

}  // namespace nachtwerk

Q_DECLARE_METATYPE(nachtwerk::IconPixmap)
Q_DECLARE_METATYPE(nachtwerk::ToolTip)
Q_DECLARE_METATYPE(nachtwerk::DBusMenuLayout)
Q_DECLARE_METATYPE(nachtwerk::DBusMenuItem)
Q_DECLARE_METATYPE(nachtwerk::DBusMenuItemKeys)
Q_DECLARE_METATYPE(nachtwerk::DBusMenuEvent)
