/*
 * Puts a tray item and its menu on a D-Bus connection and announces the item to the desktop's
 * watcher. exportOn has to come before registerWithWatcher, which reports failure while nothing is
 * exported. Pictures, tooltip and label are kept in the item object with or without a bus, and its
 * change signals tell the host to read them again. Clicks travel the other way, from the host's
 * calls to the callbacks set here.
 */
#include "StatusNotifierItem.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QTimer>
#include <QtEndian>

#include "DBusMenuObject.h"
#include "StatusNotifierTypes.h"

namespace nachtwerk {

namespace {

const QString watcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString watcherPath = QStringLiteral("/StatusNotifierWatcher");

// Writes each pixel as the bytes A, R, G, B whatever the machine's own byte order: the value
// 0x80FF0000 becomes 80 FF 00 00. A picture of 22 by 22 gives 22 * 22 * 4 = 1936 bytes, a null one
// gives size 0 by 0 and no bytes.
IconPixmap iconPixmap(const QImage& picture) {
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    IconPixmap pixmap{argb.width(), argb.height(), QByteArray()};
    pixmap.pixels.resize(qsizetype(argb.width()) * argb.height() * 4);
    char* out = pixmap.pixels.data();
    for (int y = 0; y < argb.height(); ++y) {
        const auto* line = reinterpret_cast<const quint32*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x, out += 4) qToBigEndian(line[x], out);
    }
    return pixmap;
}

}  // namespace

// The item's own interface. Its properties are read by the host when one of
// the New... signals says that they changed.
class StatusNotifierItemObject : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierItem")
    Q_PROPERTY(QString Category READ category)
    Q_PROPERTY(QString Id READ id)
    Q_PROPERTY(QString Title READ title)
    Q_PROPERTY(QString Status READ status)
    Q_PROPERTY(int WindowId READ windowId)
    Q_PROPERTY(QString IconThemePath READ none)
    Q_PROPERTY(QString IconName READ none)
    Q_PROPERTY(nachtwerk::IconPixmaps IconPixmap READ iconPixmap)
    Q_PROPERTY(QString OverlayIconName READ none)
    Q_PROPERTY(nachtwerk::IconPixmaps OverlayIconPixmap READ noPixmaps)
    Q_PROPERTY(QString AttentionIconName READ none)
    Q_PROPERTY(nachtwerk::IconPixmaps AttentionIconPixmap READ noPixmaps)
    Q_PROPERTY(QString AttentionMovieName READ none)
    Q_PROPERTY(nachtwerk::ToolTip ToolTip READ toolTip)
    Q_PROPERTY(bool ItemIsMenu READ itemIsMenu)
    Q_PROPERTY(QDBusObjectPath Menu READ menu)
    Q_PROPERTY(QString XAyatanaLabel READ label)
    Q_PROPERTY(QString XAyatanaLabelGuide READ none)

public:
    // The D-Bus types are registered here, before exportOn can offer the properties that use them.
    StatusNotifierItemObject(QString id, QString title) : id_(std::move(id)), title_(std::move(title)) {
        registerStatusNotifierTypes();
    }

    QString category() const { return QStringLiteral("ApplicationStatus"); }
    QString id() const { return id_; }
    QString title() const { return title_; }
    QString status() const { return QStringLiteral("Active"); }
    int windowId() const { return 0; }
    // Shared by the text properties that this item leaves empty; the icon travels as pixels, not
    // as a theme name.
    QString none() const { return {}; }
    IconPixmaps iconPixmap() const { return pixmaps_; }
    IconPixmaps noPixmaps() const { return {}; }
    // The text goes in the title, which every host shows in bold.
    ToolTip toolTip() const { return {QString(), {}, toolTip_, QString()}; }
    // A left click opens the main window; the menu is for the right one.
    bool itemIsMenu() const { return false; }
    QDBusObjectPath menu() const { return QDBusObjectPath(QString::fromLatin1(StatusNotifierItem::menuPath)); }
    QString label() const { return label_; }

    // Signals on every call, without the comparison that the two text setters make.
    void setPixmaps(IconPixmaps pixmaps) {
        pixmaps_ = std::move(pixmaps);
        emit NewIcon();
    }
    void setToolTip(const QString& text) {
        if (text == toolTip_) return;
        toolTip_ = text;
        emit NewToolTip();
    }
    // Unlike the other change signals sent here, this one carries the new text itself.
    void setLabel(const QString& text) {
        if (text == label_) return;
        label_ = text;
        emit XAyatanaNewLabel(label_, QString());
    }

    std::function<void()> onActivate;

public Q_SLOTS:
    void Activate(int, int) {
        // After the answer: showing the window may wait for a box.
        QTimer::singleShot(0, this, [this] {
            // Looked up when the timer fires, so a callback replaced in the meantime is the one
            // that runs.
            if (onActivate) onActivate();
        });
    }
    // A middle click does nothing, as on every tray of the program.
    void SecondaryActivate(int, int) {}
    // The host shows the menu from the item's Menu object itself.
    void ContextMenu(int, int) {}
    void Scroll(int, const QString&) {}

Q_SIGNALS:
    void NewTitle();
    void NewIcon();
    void NewAttentionIcon();
    void NewOverlayIcon();
    void NewToolTip();
    void NewStatus(const QString& status);
    void XAyatanaNewLabel(const QString& label, const QString& guide);

private:
    QString id_;
    QString title_;
    IconPixmaps pixmaps_;
    QString toolTip_;
    QString label_;
};

// The process id keeps the names of two running programs apart: process 4711 asks for
// org.kde.StatusNotifierItem-4711-1. A second item in the same process would ask for the same
// name.
StatusNotifierItem::StatusNotifierItem(const QString& id, const QString& title, const QStringList& menuEntries,
                                       QObject* parent)
    : QObject(parent),
      serviceName_(QStringLiteral("org.kde.StatusNotifierItem-%1-1").arg(QCoreApplication::applicationPid())),
      bus_(QString()),
      item_(std::make_unique<StatusNotifierItemObject>(id, title)),
      menu_(std::make_unique<DBusMenuObject>(menuEntries)) {}

// Runs while the item and menu objects still exist, so they leave the bus before they are
// destroyed.
StatusNotifierItem::~StatusNotifierItem() { withdraw(); }

void StatusNotifierItem::exportOn(const QDBusConnection& bus) {
    // Still the connection it was exported on. The unique name alone does not tell: a restarted
    // bus daemon hands out its names afresh, so the new connection may be named as the old one.
    if (exported_ && bus_.isConnected() && bus.isConnected() && bus.baseService() == bus_.baseService()) return;
    // Has to come before bus_ is replaced, because withdraw works on the connection stored there.
    withdraw();
    bus_ = bus;
    // exported_ stays false here, so a later call with a live connection starts afresh.
    if (!bus_.isConnected()) return;
    // Both objects go first, so that whoever sees the service name appear finds them behind it.
    // The watcher is not told here: after a move to a new connection the caller registers again.
    bus_.registerObject(QString::fromLatin1(itemPath), item_.get(), QDBusConnection::ExportAllContents);
    bus_.registerObject(QString::fromLatin1(menuPath), menu_.get(), QDBusConnection::ExportAllContents);
    bus_.registerService(serviceName_);
    exported_ = true;
}

void StatusNotifierItem::withdraw() {
    if (!exported_) return;
    // Cleared even when the connection is dead and there is nothing left to unregister; otherwise
    // registerWithWatcher would go by an export that is gone.
    exported_ = false;
    if (!bus_.isConnected()) return;
    bus_.unregisterService(serviceName_);
    bus_.unregisterObject(QString::fromLatin1(itemPath));
    bus_.unregisterObject(QString::fromLatin1(menuPath));
}

// Answers false at once when nothing is exported, otherwise later from the event loop, so done
// must cope with both. The pending call belongs to this item: if the item goes first, done is
// never called.
void StatusNotifierItem::registerWithWatcher(std::function<void(bool)> done) {
    if (!exported_ || !bus_.isConnected()) {
        if (done) done(false);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(watcherService, watcherPath, watcherService,
                                                       QStringLiteral("RegisterStatusNotifierItem"));
    call << serviceName_;
    auto* answer = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
    connect(answer, &QDBusPendingCallWatcher::finished, this, [done = std::move(done)](QDBusPendingCallWatcher* call) {
        // Deleted later because it is still emitting the signal that led here.
        call->deleteLater();
        if (done) done(!call->isError());
    });
}

// Replaces the whole set with a single NewIcon signal; an empty list leaves the item without a
// picture.
void StatusNotifierItem::setPictures(const QList<QImage>& pictures) {
    IconPixmaps pixmaps;
    for (const QImage& picture : pictures) pixmaps.append(iconPixmap(picture));
    item_->setPixmaps(std::move(pixmaps));
}

void StatusNotifierItem::setToolTip(const QString& toolTip) { item_->setToolTip(toolTip); }

void StatusNotifierItem::setLabel(const QString& label) { item_->setLabel(label); }

// An empty function is allowed and makes a left click do nothing.
void StatusNotifierItem::setOnActivate(std::function<void()> onActivate) { item_->onActivate = std::move(onActivate); }

void StatusNotifierItem::setOnMenuEntry(std::function<void(int)> onMenuEntry) {
    menu_->setOnClicked(std::move(onMenuEntry));
}

}  // namespace nachtwerk

#include "StatusNotifierItem.moc"
