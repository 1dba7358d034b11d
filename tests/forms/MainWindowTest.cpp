#include <QApplication>
#include <QDateEdit>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "SpinEditWidget.h"
#include "WindowsFixture.h"
#include "ui_MainForm.h"

using nachtwerk::testing::WindowsFixture;

class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    void enterArmsFromEveryField_data();
    void enterArmsFromEveryField();
    void escapeStopsAnArmedSchedule();
    void countdownMinutesFollowTheTypingRules_data();
    void countdownMinutesFollowTheTypingRules();
    void modeButtonsShowTheirPanels();
    void tabFollowsTheFocusOrder();
    void closingTheMainWindowEndsTheProgram_data();
    void closingTheMainWindowEndsTheProgram();
};

namespace {

QWidget* fieldNamed(Ui::MainForm& ui, const QString& name) {
    if (name == "spStunde") return ui.spStunde;
    if (name == "spMinute") return ui.spMinute;
    if (name == "dtKalender") return ui.dtKalender;
    if (name == "weckerRB") return ui.weckerRB;
    return nullptr;
}

void showAndActivate(QWidget& window) {
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
}

}  // namespace

void MainWindowTest::enterArmsFromEveryField_data() {
    QTest::addColumn<QString>("field");
    QTest::newRow("hour") << "spStunde";
    QTest::newRow("minute") << "spMinute";
    QTest::newRow("date") << "dtKalender";
    QTest::newRow("action button") << "weckerRB";
}

void MainWindowTest::enterArmsFromEveryField() {
    QFETCH(QString, field);
    WindowsFixture fixture;  // 20:00, so the layout's moment 20:01 lies ahead
    showAndActivate(fixture.mainWindow());
    QWidget* widget = fieldNamed(fixture.mainWindow().ui(), field);
    widget->setFocus();

    QTest::keyClick(widget, Qt::Key_Return);

    QVERIFY(fixture.main().armed());
    QVERIFY(fixture.mainWindow().isHidden());
}

void MainWindowTest::escapeStopsAnArmedSchedule() {
    WindowsFixture fixture;
    Ui::MainForm& ui = fixture.mainWindow().ui();
    QTest::mouseClick(ui.btOK, Qt::LeftButton);
    QVERIFY(fixture.main().armed());
    // Reopened from the tray icon while armed.
    fixture.run([&] { fixture.main().abfTrayIconClick(); });
    QVERIFY(fixture.mainWindow().isVisible());
    ui.spMinute->setFocus();

    QTest::keyClick(ui.spMinute, Qt::Key_Escape);

    QVERIFY(!fixture.main().armed());
    QVERIFY(ui.rbDayly->isVisible());
    QVERIFY(ui.stby->isVisible());
}

void MainWindowTest::countdownMinutesFollowTheTypingRules_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("whileTyping");
    QTest::addColumn<QString>("afterLeaving");
    QTest::newRow("too many minutes") << "5000" << "5000" << "1439";
    QTest::newRow("zero") << "0" << "0" << "1";
    QTest::newRow("signs and separators dropped") << "+1,-5" << "15" << "15";
    QTest::newRow("letters refused") << "1a2" << "12" << "12";
}

void MainWindowTest::countdownMinutesFollowTheTypingRules() {
    QFETCH(QString, typed);
    QFETCH(QString, whileTyping);
    QFETCH(QString, afterLeaving);
    WindowsFixture fixture;
    Ui::MainForm& ui = fixture.mainWindow().ui();
    showAndActivate(fixture.mainWindow());
    QTest::mouseClick(ui.rbCountdown, Qt::LeftButton);
    QVERIFY(ui.spCountdown->isVisible());
    ui.spCountdown->setFocus();
    ui.spCountdown->selectAll();

    QTest::keyClicks(ui.spCountdown, typed);
    QCOMPARE(ui.spCountdown->text(), whileTyping);
    QCOMPARE(QString::fromStdString(fixture.main().spCountdown.text()), whileTyping);

    ui.btInfo->setFocus();
    QCOMPARE(ui.spCountdown->text(), afterLeaving);
    QCOMPARE(QString::fromStdString(fixture.main().spCountdown.text()), afterLeaving);
}

void MainWindowTest::modeButtonsShowTheirPanels() {
    WindowsFixture fixture;
    Ui::MainForm& ui = fixture.mainWindow().ui();
    showAndActivate(fixture.mainWindow());
    struct Step {
        QRadioButton* button;
        bool date, hourAndMinute, countdown;
    };
    const Step steps[] = {
        {ui.rbDayly, false, true, false},
        {ui.rbCountdown, false, false, true},
        {ui.rbDayly, false, true, false},
        {ui.rbZeit, true, true, false},
    };
    for (const Step& step : steps) {
        QTest::mouseClick(step.button, Qt::LeftButton);
        const QByteArray where = step.button->objectName().toUtf8();
        QVERIFY2(step.button->isChecked(), where);
        QCOMPARE(ui.dtKalender->isVisible(), step.date);
        QCOMPARE(ui.spStunde->isVisible(), step.hourAndMinute);
        QCOMPARE(ui.spMinute->isVisible(), step.hourAndMinute);
        QCOMPARE(ui.spCountdown->isVisible(), step.countdown);
    }
}

void MainWindowTest::tabFollowsTheFocusOrder() {
    WindowsFixture fixture;
    Ui::MainForm& ui = fixture.mainWindow().ui();
    showAndActivate(fixture.mainWindow());
    ui.dtKalender->setFocus();
    QStringList order;
    for (int i = 0; i < 9; ++i) {
        QWidget* focused = QApplication::focusWidget();
        // The date field and the spin boxes pass the focus to their inner line edit.
        while (focused && focused->objectName().isEmpty()) focused = focused->parentWidget();
        order << (focused ? focused->objectName() : QString("none"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    const QString chosenAction = fixture.main().weckerRB.chosen() ? "weckerRB" : fixture.main().aus.chosen() ? "aus" : "?";
    QCOMPARE(order, (QStringList{"dtKalender", "spStunde", "spMinute", "btOK", "btInfo", "btStop", "btBeenden",
                                 chosenAction, "rbZeit"}));
}

void MainWindowTest::closingTheMainWindowEndsTheProgram_data() {
    QTest::addColumn<bool>("fromTrayMenu");
    QTest::newRow("close box") << false;
    QTest::newRow("tray menu's Beenden") << true;
}

void MainWindowTest::closingTheMainWindowEndsTheProgram() {
    QFETCH(bool, fromTrayMenu);
    WindowsFixture fixture;
    QApplication::setQuitOnLastWindowClosed(false);
    // Armed, so the main window is hidden and nothing else would end the loop.
    QTest::mouseClick(fixture.mainWindow().ui().btOK, Qt::LeftButton);
    QVERIFY(fixture.main().armed());
    QTimer::singleShot(0, [&] {
        if (fromTrayMenu) {
            fixture.run([&] { fixture.main().startClick(); });
        } else {
            fixture.run([&] { fixture.main().abfTrayIconClick(); });
            fixture.mainWindow().close();
        }
    });
    QTimer giveUp;
    giveUp.setSingleShot(true);
    connect(&giveUp, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    giveUp.start(10000);

    QCOMPARE(QCoreApplication::exec(), 0);
}

QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
