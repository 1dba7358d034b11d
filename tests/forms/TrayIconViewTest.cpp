/*
 * Runs the tray icon's view on the program object with fake services and watches it through Qt's
 * icon or by D-Bus calls from a second connection. init() builds the bus, fakes and program; the
 * test then starts a watcher and makes the view in the order it wants to examine. Clicks go
 * through the view to the main form, and the callback given to the view counts the event and calls
 * sync(), which carries hint and picture back to the icon. cleanup() takes everything down in
 * reverse, the bus last.
 */
#include <QAction>
#include <QApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include <signal.h>

#include "ChildProcess.h"
#include "FakeServices.h"
#include "PrivateSystemBus.h"
#include "StatusNotifierTypes.h"
#include "TrayIconView.h"

using namespace nachtwerk;

namespace {

const QString watcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString itemInterface = QStringLiteral("org.kde.StatusNotifierItem");
const QString menuInterface = QStringLiteral("com.canonical.dbusmenu");
const QString properties = QStringLiteral("org.freedesktop.DBus.Properties");

// Both helpers render at 16 pixels, so the images can be compared directly.
QImage shownPicture(QSystemTrayIcon& icon) { return icon.icon().pixmap(16).toImage(); }
QImage picture(int index) { return TrayPictures::draw(index, 16).toImage(); }

}  // namespace

// The tray icon's view on a private session bus: with a StatusNotifierWatcher
// (the end-to-end tests' own, which is also the host) it is our
// StatusNotifierItem, read and clicked over D-Bus as a panel does; without
// one, Qt's icon with the same menu.
class TrayIconViewTest : public QObject {
    Q_OBJECT

    QTemporaryDir folder;
    // From here to the view, the members stand in the order of dependence: the view uses the tray
    // and the program, the program uses the services, and the watcher lives on the bus. cleanup()
    // resets them from the bottom up, and a new member belongs at the matching place in both.
    std::unique_ptr<testing::PrivateSystemBus> bus;
    std::unique_ptr<QProcess> watcher;
    std::unique_ptr<FakeServices> fakes;
    std::unique_ptr<Services> services;
    std::unique_ptr<Nachtwerk> program;
    std::unique_ptr<TrayAvailability> tray;
    std::unique_ptr<TrayIconView> view;
    // Counts runs of the view's callback. Tests compare it with the number of user actions, so an
    // action handled twice or not at all shows.
    int afterEvents = 0;

    TMainForm& mainForm() { return program->MainForm; }

    // Finds an entry by its visible text. An unknown text gives null, which the callers
    // dereference unchecked, so a renamed entry has to be renamed in the tests too.
    QAction* entry(const QString& text) {
        for (QAction* action : view->menu().actions())
            if (action->text() == text) return action;
        return nullptr;
    }

    // The program's own connection, as the single-instance object makes it.
    QDBusConnection programBus() { return QDBusConnection::connectToBus(bus->address(), QStringLiteral("program")); }
    // The test's connection, as the panel's.
    QDBusConnection panelBus() { return QDBusConnection::connectToBus(bus->address(), QStringLiteral("panel")); }

    void stopWatcher() {
        // Having no watcher is normal here: startWatcher() and cleanup() both call this without
        // asking first.
        if (!watcher) return;
        watcher->terminate();
        watcher->waitForFinished(10000);
        watcher.reset();
    }

    void startWatcher(const QStringList& options = {}) {
        stopWatcher();
        watcher = std::make_unique<QProcess>();
        testing::endWithThisProcess(*watcher);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The child would otherwise inherit the address of the desktop's own session bus and never
        // meet the program under test.
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus->address());
        watcher->setProcessEnvironment(environment);
        // Standard error goes to the test's output, while standard output stays readable for the
        // "ready" line.
        watcher->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        watcher->start(QStringLiteral("/usr/bin/python3"),
                       QStringList{QStringLiteral(NACHTWERK_STATUS_NOTIFIER_WATCHER)} + options);
        QVERIFY(watcher->waitForStarted(10000));
        // A started process is not yet a watcher. The tests go on once the script has reported
        // itself ready, so that a view made next finds it there.
        QTRY_VERIFY_WITH_TIMEOUT(watcher->canReadLine(), 30000);
        QCOMPARE(watcher->readLine().trimmed(), QByteArray("ready"));
    }

    // Asked without blocking: the item answers from this thread's event loop.
    QDBusMessage call(const QString& path, const QString& interface, const QString& member,
                      const QVariantList& arguments = {}) {
        QDBusMessage message = QDBusMessage::createMethodCall(view->item().serviceName(), path, interface, member);
        message.setArguments(arguments);
        QDBusPendingCall pending = panelBus().asyncCall(message);
        // After ten seconds without an answer the reply is an invalid message with no arguments,
        // so the property readers return empty values and the comparison fails instead of the test
        // hanging.
        QDeadlineTimer deadline(10000);
        while (!pending.isFinished() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return pending.reply();
    }
    // The Get answer wraps the value in a variant, which is unpacked here. value(0) yields an
    // empty variant when the call failed, so an error reads like an empty property.
    QVariant itemProperty(const QString& name) {
        const QDBusMessage reply = call(StatusNotifierItem::itemPath, properties, QStringLiteral("Get"),
                                        {itemInterface, name});
        return reply.arguments().value(0).value<QDBusVariant>().variant();
    }
    QString toolTip() { return qdbus_cast<ToolTip>(itemProperty(QStringLiteral("ToolTip"))).title; }
    QString label() { return itemProperty(QStringLiteral("XAyatanaLabel")).toString(); }
    QStringList registeredItems() {
        const QDBusMessage message = QDBusMessage::createMethodCall(
            watcherService, QStringLiteral("/StatusNotifierWatcher"), properties, QStringLiteral("Get"));
        QDBusMessage asked = message;
        asked << watcherService << QStringLiteral("RegisteredStatusNotifierItems");
        // Blocking is fine here, unlike in call(): the watcher answers from its own process and
        // does not need this thread's event loop.
        const QDBusMessage reply = panelBus().call(asked, QDBus::Block, 10000);
        return reply.arguments().value(0).value<QDBusVariant>().variant().toStringList();
    }
    void clickMenuEntry(int id) {
        // The arguments are the entry's id, the event's name, its data and a timestamp. The 0u
        // matters, since the interface declares the timestamp unsigned and a plain 0 would be sent
        // as a signed integer.
        const QDBusMessage reply = call(StatusNotifierItem::menuPath, menuInterface, QStringLiteral("Event"),
                                        {id, QStringLiteral("clicked"), QVariant::fromValue(QDBusVariant(0)), 0u});
        QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
    }

    void makeView() {
        // The tray availability comes first, because the view takes a reference to it.
        tray = std::make_unique<TrayAvailability>(programBus());
        // As start-up does: every event ends with the views brought up to date.
        view = std::make_unique<TrayIconView>(*program, [this] {
            ++afterEvents;
            view->sync();
        }, *tray);
    }

    void armCountdown() {
        // The mode is chosen by dispatch(), past the view, and so does not count in afterEvents.
        // The Start entry does: one call of this helper adds exactly one.
        program->dispatch([this] { mainForm().modeGroup.choose(mainForm().rbCountdown); });
        entry("Start")->trigger();
        QVERIFY(mainForm().armed());
    }

private slots:
    // Neither a watcher nor a view is made here, because which of them comes first is what the
    // tests vary.
    void init() {
        bus = std::make_unique<testing::PrivateSystemBus>();
        fakes = std::make_unique<FakeServices>(VirtualTime(2026, 12, 18, 20, 30));
        fakes->programLocation.path = folder.filePath("Nachtwerk").toStdString();
        services = std::make_unique<Services>(fakes->services());
        program = std::make_unique<Nachtwerk>(*services);
        afterEvents = 0;
    }

    void cleanup() {
        // The view goes before the tray and program it refers to, and these before the services
        // and fakes below them.
        view.reset();
        tray.reset();
        program.reset();
        services.reset();
        fakes.reset();
        stopWatcher();
        // QtDBus keeps connections by name for the whole process. Left in place, they would be
        // handed to the next test by connectToBus(), still tied to this test's bus.
        QDBusConnection::disconnectFromBus(QStringLiteral("program"));
        QDBusConnection::disconnectFromBus(QStringLiteral("panel"));
        bus.reset();
    }

    // --- without a watcher: Qt's icon ---

    void withoutAWatcherQtsIconShowsTheStartStateAndTheMenu() {
        makeView();
        QSystemTrayIcon* icon = view->fallbackIcon();
        QVERIFY(icon);
        QVERIFY(icon->isVisible());
        QCOMPARE(icon->toolTip(), QStringLiteral("Nachtwerk"));
        QCOMPARE(shownPicture(*icon), picture(0));
        // The pointer itself is compared: the icon shares the view's menu and has no copy of it.
        QCOMPARE(icon->contextMenu(), &view->menu());

        QStringList texts;
        for (QAction* action : view->menu().actions()) {
            texts << action->text();
            QVERIFY(action->isEnabled());
            QVERIFY(action->shortcut().isEmpty());
            QVERIFY(action->icon().isNull());
        }
        QCOMPARE(texts, (QStringList{QStringLiteral("Öffnen"), "Start", "Stop", "Beenden"}));
        // No entry is marked as the default, so none is shown emphasised.
        QCOMPARE(view->menu().defaultAction(), nullptr);
    }

    void withoutAWatcherTheMenuReachesTheCoreAndQtsIconFollows() {
        makeView();
        QSystemTrayIcon& icon = *view->fallbackIcon();
        armCountdown();
        // Choosing the mode added nothing and Start added one; Stop below brings the count to two.
        QCOMPARE(afterEvents, 1);
        QCOMPARE(icon.toolTip(), QString::fromStdString(mainForm().abfTrayIcon.hint()));
        QCOMPARE(shownPicture(icon), picture(1));

        entry("Stop")->trigger();
        QCOMPARE(afterEvents, 2);
        QVERIFY(!mainForm().armed());
        QCOMPARE(icon.toolTip(), QStringLiteral("Nachtwerk nicht aktiv"));
        QCOMPARE(shownPicture(icon), picture(0));

        // Hidden first, so that the visible window afterwards can come from the menu entry alone.
        mainForm().window.visible = false;
        entry(QStringLiteral("Öffnen"))->trigger();
        QVERIFY(mainForm().window.visible);
        entry("Beenden")->trigger();
        QVERIFY(mainForm().closeRequested);
    }

    void withoutAWatcherLeftClicksShowTheMainWindowOtherButtonsDoNothing() {
        makeView();
        const struct {
            QSystemTrayIcon::ActivationReason reason;
            bool shows;
        } cases[] = {
            {QSystemTrayIcon::Trigger, true},
            {QSystemTrayIcon::DoubleClick, true},
            {QSystemTrayIcon::Context, false},
            {QSystemTrayIcon::MiddleClick, false},
        };
        for (const auto& test : cases) {
            mainForm().window.visible = false;
            afterEvents = 0;
            // The signal is emitted by hand, which stands in for the desktop's click and works
            // without a real tray.
            emit view->fallbackIcon()->activated(test.reason);
            QCOMPARE(mainForm().window.visible, test.shows);
            // A reason that is ignored does not run the callback either, so the count stays at 0
            // for the context and middle clicks.
            QCOMPARE(afterEvents, test.shows ? 1 : 0);
        }
    }

    // The shell hears of a tooltip only when the core's text changed, and of
    // the picture at every setting, also of the one shown.
    void syncSendsOnlyWhatTheCoreChanged() {
        makeView();
        QSystemTrayIcon& icon = *view->fallbackIcon();
        // Foreign values are planted behind the view's back. If sync() wrote anything although the
        // core had changed nothing, they would be overwritten.
        icon.setToolTip("sent by someone else");
        icon.setIcon(QIcon());
        view->sync();
        QCOMPARE(icon.toolTip(), QStringLiteral("sent by someone else"));
        QVERIFY(icon.icon().isNull());

        // The same hint set again leaves the planted tooltip alone, while picture 0 set again
        // replaces the empty icon.
        mainForm().abfTrayIcon.setHint("Nachtwerk");
        mainForm().abfTrayIcon.setImageIndex(0);
        view->sync();
        QCOMPARE(icon.toolTip(), QStringLiteral("sent by someone else"));
        QCOMPARE(shownPicture(icon), picture(0));

        mainForm().abfTrayIcon.setHint("Restzeit: 5 Sekunden");
        mainForm().abfTrayIcon.setImageIndex(12);
        view->sync();
        QCOMPARE(icon.toolTip(), QStringLiteral("Restzeit: 5 Sekunden"));
        QCOMPARE(shownPicture(icon), picture(12));
    }

    // --- with a watcher: our StatusNotifierItem ---

    void aWatcherThatComesLaterTakesTheItemAndQtsIconGoes() {
        makeView();
        QVERIFY(view->fallbackIcon() && view->fallbackIcon()->isVisible());
        // Armed before the watcher exists, so the item must offer the current hint and picture at
        // its first reading, not those of the start.
        armCountdown();

        startWatcher();
        // The watcher lists an item as its service name directly followed by its object path.
        const QString item = view->item().serviceName() + QStringLiteral("/StatusNotifierItem");
        QTRY_COMPARE_WITH_TIMEOUT(registeredItems(), QStringList{item}, 10000);
        QTRY_VERIFY(!view->fallbackIcon()->isVisible());
        QVERIFY(tray->available());
        QCOMPARE(toolTip(), QString::fromStdString(mainForm().abfTrayIcon.hint()));
        QCOMPARE(itemProperty(QStringLiteral("Menu")).value<QDBusObjectPath>().path(),
                 QString::fromLatin1(StatusNotifierItem::menuPath));
        const auto pixmaps = qdbus_cast<IconPixmaps>(itemProperty(QStringLiteral("IconPixmap")));
        // One pixmap is sent for each drawn size, leaving the choice to the panel.
        QCOMPARE(pixmaps.size(), static_cast<qsizetype>(TrayPictures::sizes.size()));
        // ARGB in network byte order: the first byte of a drawn pixel is its alpha.
        const IconPixmap& small = pixmaps.first();
        QCOMPARE(small.width, 16);
        const QRgb centre = picture(1).pixel(8, 8);
        // Row 8, column 8 of a 16-pixel picture with four bytes per pixel: (8 * 16 + 8) * 4 = 544.
        // Byte 544 is then alpha and byte 545 red.
        const int offset = (8 * 16 + 8) * 4;
        QCOMPARE(static_cast<uchar>(small.pixels[offset]), static_cast<uchar>(qAlpha(centre)));
        QCOMPARE(static_cast<uchar>(small.pixels[offset + 1]), static_cast<uchar>(qRed(centre)));

        // The watcher restarts, as when the panel does: the item is taken again.
        stopWatcher();
        // The process has ended, but the bus drops the name in its own time. A new watcher started
        // too soon could find the name still owned.
        QTRY_VERIFY_WITH_TIMEOUT(!panelBus().interface()->isServiceRegistered(watcherService), 10000);
        startWatcher();
        QTRY_COMPARE_WITH_TIMEOUT(registeredItems(), QStringList{item}, 10000);
        QVERIFY(!view->fallbackIcon()->isVisible());
    }

    void aWatcherOnTheRestartedBusTakesTheItem() {
        makeView();
        armCountdown();
        // The bus daemon restarts. The program's connection follows it under the same name, as the
        // single-instance object's does, before the panel's watcher is back.
        bus->restart();
        // Dropping the names makes programBus() and panelBus() open new connections; otherwise
        // they would return the ones to the ended daemon.
        QDBusConnection::disconnectFromBus(QStringLiteral("program"));
        QDBusConnection::disconnectFromBus(QStringLiteral("panel"));
        tray->followBus(programBus());
        // Waiting for Absent makes sure the tray has looked at the new bus before a watcher exists
        // there, so the item can be taken only by noticing the later arrival.
        QTRY_VERIFY(tray->watcher() == TrayAvailability::Watcher::Absent);

        startWatcher();
        const QString item = view->item().serviceName() + QStringLiteral("/StatusNotifierItem");
        QTRY_COMPARE_WITH_TIMEOUT(registeredItems(), QStringList{item}, 10000);
        QCOMPARE(toolTip(), QString::fromStdString(mainForm().abfTrayIcon.hint()));
    }

    void theItemsMenuAndClicksReachTheCore() {
        startWatcher();
        makeView();
        QTRY_VERIFY_WITH_TIMEOUT(!registeredItems().isEmpty(), 10000);
        // With the watcher there from the start, Qt's icon is never made. In the tests where the
        // watcher comes later it exists and is hidden.
        QVERIFY(!view->fallbackIcon());
        armCountdown();
        QTRY_COMPARE(toolTip(), QString::fromStdString(mainForm().abfTrayIcon.hint()));

        // "Stop" is the third entry, id 3; the handler runs after the answer, as one event.
        afterEvents = 0;
        clickMenuEntry(3);
        QTRY_VERIFY(!mainForm().armed());
        QCOMPARE(afterEvents, 1);
        QTRY_COMPARE(toolTip(), QStringLiteral("Nachtwerk nicht aktiv"));

        mainForm().window.visible = false;
        // The call returns when the item has answered, which may be before the handler has run,
        // hence the waiting check that follows.
        call(StatusNotifierItem::itemPath, itemInterface, QStringLiteral("Activate"), {0, 0});
        QTRY_VERIFY(mainForm().window.visible);
        // A middle click does nothing.
        mainForm().window.visible = false;
        call(StatusNotifierItem::itemPath, itemInterface, QStringLiteral("SecondaryActivate"), {0, 0});
        // Something that must not happen cannot be waited for, so the event loop gets 50 ms in
        // which a wrongly queued handler would run.
        QTest::qWait(50);
        QVERIFY(!mainForm().window.visible);

        // The menu has four entries, so id 9 names none and has to be answered with an error.
        const QDBusMessage unknown = call(StatusNotifierItem::menuPath, menuInterface, QStringLiteral("Event"),
                                          {9, QStringLiteral("clicked"), QVariant::fromValue(QDBusVariant(0)), 0u});
        QCOMPARE(unknown.type(), QDBusMessage::ErrorMessage);

        // Ids count from 1 in menu order, which makes "Beenden" 4.
        clickMenuEntry(4);
        QTRY_VERIFY(mainForm().closeRequested);
    }

    // A watcher that hangs (stopped) neither holds the program up for D-Bus's
    // 25 seconds nor lets Qt's icon in beside it; once it goes on, it takes the item.
    void aHungWatcherHoldsNothingUpAndTakesTheItemOnceItAnswers() {
        startWatcher();
        ::kill(static_cast<pid_t>(watcher->processId()), SIGSTOP);
        QElapsedTimer took;
        took.start();
        makeView();
        // At this point neither icon is up: the watcher owns its name but has not answered, so it
        // counts as not available, yet not as absent either.
        QVERIFY(!tray->available());
        // The limit lies between a short wait on a slow machine and the 25 seconds of a default
        // D-Bus call.
        QVERIFY2(took.elapsed() < 15000, "waited for the hung watcher as long as D-Bus lets a call wait");
        QVERIFY(!view->fallbackIcon());

        ::kill(static_cast<pid_t>(watcher->processId()), SIGCONT);
        QTRY_VERIFY_WITH_TIMEOUT(!registeredItems().isEmpty(), 15000);
        QTRY_VERIFY(tray->available());
        QVERIFY(!view->fallbackIcon());
    }

    // GNOME Shell's host shows no tooltip but a label beside the icon: there
    // the label tells the time left while armed, and nothing while idle.
    void theLabelTellsTheTimeLeftOnlyOnGnomeShell_data() {
        QTest::addColumn<bool>("gnomeShell");
        QTest::newRow("GNOME Shell's watcher") << true;
        QTest::newRow("another watcher") << false;
    }
    void theLabelTellsTheTimeLeftOnlyOnGnomeShell() {
        QFETCH(bool, gnomeShell);
        startWatcher(gnomeShell ? QStringList{QStringLiteral("--gnome-shell")} : QStringList{});
        makeView();
        QTRY_VERIFY_WITH_TIMEOUT(!registeredItems().isEmpty(), 10000);
        // Still idle, so the label is empty under both watchers.
        QCOMPARE(label(), QString());

        armCountdown();
        const QString armed = QString::fromStdString(mainForm().abfTrayIcon.hint());
        QVERIFY(armed.startsWith(QStringLiteral("Restzeit: ")));
        // Under GNOME Shell the label repeats the tooltip's text; the tooltip is offered under
        // both watchers.
        QCOMPARE(label(), gnomeShell ? armed : QString());
        QCOMPARE(toolTip(), armed);

        entry("Stop")->trigger();
        // Read without a retry: trigger() has already run the callback and its sync() by the time
        // it returns.
        QCOMPARE(label(), QString());
    }
};

int main(int argc, char* argv[]) {
    // The view's menu is a widget, so this has to be a QApplication and has to exist before any
    // test runs.
    QApplication application(argc, argv);
    TrayIconViewTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "TrayIconViewTest.moc"
