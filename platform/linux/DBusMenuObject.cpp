/*
 * Answers a menu host's D-Bus calls from a fixed list of labels. Ids from outside are checked with
 * known() before properties or layout use them, since an entry's id minus one indexes labels_.
 * Clicks arrive through Event or EventGroup, meet in clicked and reach the callback later, from
 * the event loop.
 */
#include "DBusMenuObject.h"

#include <QDBusError>
#include <QTimer>

namespace nachtwerk {

namespace {

constexpr uint layoutRevision = 1;
constexpr int rootId = 0;

}  // namespace

DBusMenuObject::DBusMenuObject(QStringList labels, QObject* parent) : QObject(parent), labels_(std::move(labels)) {
    registerStatusNotifierTypes();
}

QString DBusMenuObject::escapedLabel(const QString& label) {
    QString escaped = label;
    // "Save_as" becomes "Save__as".
    escaped.replace(QLatin1Char('_'), QStringLiteral("__"));
    return escaped;
}

QVariantMap DBusMenuObject::properties(int id, const QStringList& names) const {
    QVariantMap all;
    if (id == rootId) {
        all.insert(QStringLiteral("children-display"), QStringLiteral("submenu"));
    } else {
        // Id 1 is label 0; at() needs a valid index, so the id must be known by now.
        all.insert(QStringLiteral("label"), escapedLabel(labels_.at(id - 1)));
        all.insert(QStringLiteral("enabled"), true);
        all.insert(QStringLiteral("visible"), true);
    }
    // An empty list of names asks for all properties; a name the item lacks is skipped without an
    // error.
    if (names.isEmpty()) return all;
    QVariantMap asked;
    for (const QString& name : names) {
        if (all.contains(name)) asked.insert(name, all.value(name));
    }
    return asked;
}

DBusMenuLayout DBusMenuObject::layout(int id, int depth, const QStringList& names) const {
    DBusMenuLayout node{id, properties(id, names), {}};
    // A depth of -1 asks for every level, 0 for the item alone.
    if (id == rootId && depth != 0) {
        // A depth of 1 gives the entries depth 0, and -1 gives them -2. Neither matters further
        // down, as only the root has children.
        for (int child = 1; child <= labels_.size(); ++child) node.children.push_back(layout(child, depth - 1, names));
    }
    return node;
}

void DBusMenuObject::refuseUnknown(int id) {
    // A direct C++ call has no message to answer. After an error reply QtDBus does not send the
    // slot's return value, so the callers may return a filler.
    if (calledFromDBus())
        sendErrorReply(QDBusError::InvalidArgs, QStringLiteral("The menu has no item %1.").arg(id));
}

uint DBusMenuObject::GetLayout(int parentId, int recursionDepth, const QStringList& propertyNames,
                               DBusMenuLayout& layoutOut) {
    if (!known(parentId)) {
        refuseUnknown(parentId);
        return 0;
    }
    layoutOut = layout(parentId, recursionDepth, propertyNames);
    return layoutRevision;
}

DBusMenuItems DBusMenuObject::GetGroupProperties(const QList<int>& ids, const QStringList& propertyNames) {
    DBusMenuItems items;
    for (int id : ids) {
        // Unknown ids are left out of the answer instead of failing the whole call.
        if (known(id)) items.append({id, properties(id, propertyNames)});
    }
    return items;
}

QDBusVariant DBusMenuObject::GetProperty(int id, const QString& name) {
    // An unknown id gives an empty map and so ends in the same error as an unknown property.
    const QVariantMap all = known(id) ? properties(id, {}) : QVariantMap();
    if (!all.contains(name)) {
        if (calledFromDBus())
            sendErrorReply(QDBusError::InvalidArgs, QStringLiteral("The item %1 has no property %2.").arg(id).arg(name));
        return QDBusVariant(QVariant(0));
    }
    return QDBusVariant(all.value(name));
}

bool DBusMenuObject::clicked(int id, const QString& eventId) {
    // False means only that the id is unknown; events other than a click on an entry are accepted
    // and ignored.
    if (!known(id)) return false;
    if (id != rootId && eventId == QLatin1String("clicked") && onClicked_) {
        // After the answer: the entry's handler may open a box and wait for the user.
        QTimer::singleShot(0, this, [this, index = id - 1] {
            // Checked again because the callback may have been cleared since the click was queued.
            if (onClicked_) onClicked_(index);
        });
    }
    return true;
}

void DBusMenuObject::Event(int id, const QString& eventId, const QDBusVariant&, uint) {
    if (!clicked(id, eventId)) refuseUnknown(id);
}

QList<int> DBusMenuObject::EventGroup(const DBusMenuEvents& events) {
    QList<int> idErrors;
    for (const DBusMenuEvent& event : events) {
        if (!clicked(event.id, event.eventId)) idErrors.append(event.id);
    }
    // The call fails only when not one id was known. With three labels, clicks on 1 and 9 pass on
    // the first and return 9 in the list.
    if (!events.isEmpty() && idErrors.size() == events.size()) refuseUnknown(idErrors.first());
    return idErrors;
}

bool DBusMenuObject::AboutToShow(int id) {
    if (!known(id)) refuseUnknown(id);
    // The menu is the same every time: nothing for the host to fetch again.
    return false;
}

QList<int> DBusMenuObject::AboutToShowGroup(const QList<int>& ids, QList<int>& idErrors) {
    idErrors.clear();
    for (int id : ids) {
        if (!known(id)) idErrors.append(id);
    }
    // Nothing needs fetching again; unknown ids travel back in idErrors, without an error reply.
    return {};
}

}  // namespace nachtwerk
