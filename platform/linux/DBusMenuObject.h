#pragma once

#include <QDBusContext>
#include <QDBusVariant>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

#include "StatusNotifierTypes.h"

namespace nachtwerk {

// A flat menu as com.canonical.dbusmenu, for a StatusNotifierItem's host to
// show: the root (id 0) and, below it, one plain entry for each label, with
// the ids 1, 2, ... from top to bottom, always enabled and visible. The
// layout never changes, so its revision stays 1. A click on an entry is
// passed on once the host's call has been answered.
class DBusMenuObject : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.canonical.dbusmenu")
    Q_PROPERTY(uint Version READ version)
    Q_PROPERTY(QString TextDirection READ textDirection)
    Q_PROPERTY(QString Status READ status)
    Q_PROPERTY(QStringList IconThemePath READ iconThemePath)

public:
    explicit DBusMenuObject(QStringList labels, QObject* parent = nullptr);

    void setOnClicked(std::function<void(int index)> onClicked) { onClicked_ = std::move(onClicked); }

    uint version() const { return 3; }
    QString textDirection() const { return QStringLiteral("ltr"); }
    QString status() const { return QStringLiteral("normal"); }
    QStringList iconThemePath() const { return {}; }

    // A label as dbusmenu shows it: an underscore marks a mnemonic there, so a plain one is doubled.
    static QString escapedLabel(const QString& label);

    // QtDBus finds the types of slots and signals by the names written here: in full, with no alias.
public Q_SLOTS:
    uint GetLayout(int parentId, int recursionDepth, const QStringList& propertyNames,
                   nachtwerk::DBusMenuLayout& layout);
    QList<nachtwerk::DBusMenuItem> GetGroupProperties(const QList<int>& ids, const QStringList& propertyNames);
    QDBusVariant GetProperty(int id, const QString& name);
    void Event(int id, const QString& eventId, const QDBusVariant& data, uint timestamp);
    QList<int> EventGroup(const QList<nachtwerk::DBusMenuEvent>& events);
    bool AboutToShow(int id);
    QList<int> AboutToShowGroup(const QList<int>& ids, QList<int>& idErrors);

Q_SIGNALS:
    void ItemsPropertiesUpdated(const QList<nachtwerk::DBusMenuItem>& updatedProperties,
                                const QList<nachtwerk::DBusMenuItemKeys>& removedProperties);
    void LayoutUpdated(uint revision, int parent);
    void ItemActivationRequested(int id, uint timestamp);

private:
    bool known(int id) const { return id >= 0 && id <= labels_.size(); }
    QVariantMap properties(int id, const QStringList& names) const;
    DBusMenuLayout layout(int id, int depth, const QStringList& names) const;
    // Answers the caller that the id is not in the menu.
    void refuseUnknown(int id);
    bool clicked(int id, const QString& eventId);

    QStringList labels_;
    std::function<void(int)> onClicked_;
};

}  // namespace nachtwerk
