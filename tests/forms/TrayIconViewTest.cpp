#include <QAction>
#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "FakeServices.h"
#include "TrayIconView.h"

using namespace nachtwerk;

namespace {

QImage shownPicture(QSystemTrayIcon& icon) { return icon.icon().pixmap(16).toImage(); }
QImage picture(int index) { return TrayPictures::draw(index, 16).toImage(); }

}  // namespace

class TrayIconViewTest : public QObject {
    Q_OBJECT

    QTemporaryDir folder;
    std::unique_ptr<FakeServices> fakes;
    std::unique_ptr<Services> services;
    std::unique_ptr<Nachtwerk> program;
    std::unique_ptr<TrayIconView> view;
    int afterEvents = 0;

    TMainForm& mainForm() { return program->MainForm; }

    QAction* entry(const QString& text) {
        for (QAction* action : view->menu().actions())
            if (action->text() == text) return action;
        return nullptr;
    }

private slots:
    void init() {
        fakes = std::make_unique<FakeServices>(VirtualTime(2026, 12, 18, 20, 30));
        fakes->programLocation.path = folder.filePath("Nachtwerk").toStdString();
        services = std::make_unique<Services>(fakes->services());
        program = std::make_unique<Nachtwerk>(*services);
        afterEvents = 0;
        // As start-up does: every event ends with the views brought up to date.
        view = std::make_unique<TrayIconView>(*program, [this] {
            ++afterEvents;
            view->sync();
        });
    }

    void cleanup() {
        view.reset();
        program.reset();
        services.reset();
        fakes.reset();
    }

    void showsTheStartStateFromCreation() {
        QVERIFY(view->trayIcon().isVisible());
        QCOMPARE(view->trayIcon().toolTip(), QStringLiteral("Nachtwerk"));
        QCOMPARE(shownPicture(view->trayIcon()), picture(0));
        QCOMPARE(view->trayIcon().contextMenu(), &view->menu());
    }

    void menuHasFourPlainEntriesAlwaysEnabled() {
        QStringList texts;
        for (QAction* action : view->menu().actions()) {
            texts << action->text();
            QVERIFY(action->isEnabled());
            QVERIFY(action->shortcut().isEmpty());
            QVERIFY(action->icon().isNull());
        }
        QCOMPARE(texts, (QStringList{QStringLiteral("Öffnen"), "Start", "Stop", "Beenden"}));
        QCOMPARE(view->menu().defaultAction(), nullptr);

        entry("Start")->trigger();
        QVERIFY(mainForm().armed());
        for (QAction* action : view->menu().actions()) QVERIFY(action->isEnabled());
    }

    void startAndStopReachTheCoreAndTheIconFollows() {
        program->dispatch([this] { mainForm().modeGroup.choose(mainForm().rbCountdown); });

        entry("Start")->trigger();
        QCOMPARE(afterEvents, 1);
        QVERIFY(mainForm().armed());
        QCOMPARE(view->trayIcon().toolTip(), QString::fromStdString(mainForm().abfTrayIcon.hint()));
        QCOMPARE(shownPicture(view->trayIcon()), picture(1));

        entry("Stop")->trigger();
        QCOMPARE(afterEvents, 2);
        QVERIFY(!mainForm().armed());
        QCOMPARE(view->trayIcon().toolTip(), QStringLiteral("Nachtwerk nicht aktiv"));
        QCOMPARE(shownPicture(view->trayIcon()), picture(0));
    }

    void openingAndEndingGoThroughTheCore() {
        mainForm().window.visible = false;
        entry(QStringLiteral("Öffnen"))->trigger();
        QVERIFY(mainForm().window.visible);
        QVERIFY(!mainForm().closeRequested);

        entry("Beenden")->trigger();
        QVERIFY(mainForm().closeRequested);
        QCOMPARE(afterEvents, 2);
    }

    void leftClicksShowTheMainWindowOtherButtonsDoNothing() {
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
            emit view->trayIcon().activated(test.reason);
            QCOMPARE(mainForm().window.visible, test.shows);
            QCOMPARE(afterEvents, test.shows ? 1 : 0);
        }
    }

    // The shell hears of a tooltip only when the core's text changed, and of
    // the picture at every setting, also of the one shown.
    void syncSendsOnlyWhatTheCoreChanged() {
        view->trayIcon().setToolTip("sent by someone else");
        view->trayIcon().setIcon(QIcon());
        view->sync();
        QCOMPARE(view->trayIcon().toolTip(), QStringLiteral("sent by someone else"));
        QVERIFY(view->trayIcon().icon().isNull());

        mainForm().abfTrayIcon.setHint("Nachtwerk");
        mainForm().abfTrayIcon.setImageIndex(0);
        view->sync();
        QCOMPARE(view->trayIcon().toolTip(), QStringLiteral("sent by someone else"));
        QCOMPARE(shownPicture(view->trayIcon()), picture(0));

        mainForm().abfTrayIcon.setHint("Restzeit: 5 Sekunden");
        mainForm().abfTrayIcon.setImageIndex(12);
        view->sync();
        QCOMPARE(view->trayIcon().toolTip(), QStringLiteral("Restzeit: 5 Sekunden"));
        QCOMPARE(shownPicture(view->trayIcon()), picture(12));
    }
};

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    TrayIconViewTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "TrayIconViewTest.moc"
