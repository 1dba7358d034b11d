/*
 * Checks the warning window's place, its cancelling and its preparation ahead of time, with real
 * Qt windows over a core in virtual time. fire() shows the core's form and syncs the windows; the
 * window's first paint then starts Timer1, and the tests wait for that before they cancel.
 * Exposure, activation and painting need the real event loop, hence the waiting macros, while the
 * countdown moves only when a test advances the fake clock. An empty request list afterwards shows
 * that no action was asked for.
 */
#include <QApplication>
#include <QLabel>
#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <optional>
#include <string>

#include "QtFileDialog.h"
#include "QtMessageBoxes.h"
#include "WindowsFixture.h"
#include "ui_EndeForm.h"
#include "ui_MainForm.h"

using nachtwerk::testing::WindowsFixture;
using nachtwerk::WarningWindow;

class WarningWindowTest : public QObject {
    Q_OBJECT

private slots:
    void centresItselfOnThePrimaryScreen_data();
    void centresItselfOnThePrimaryScreen();
    void eachWayToSayNoCancels_data();
    void eachWayToSayNoCancels();
    void aModalDialogOpenWhenTheScheduleFiresClosesAndNeverBlocksTheCancel_data();
    void aModalDialogOpenWhenTheScheduleFiresClosesAndNeverBlocksTheCancel();
    void preparedAheadItStaysHiddenAndCountsNothing();
    void madeWithTheArmingAndPreparedBeforeTheFiring();
};

namespace {

// The firing tick's part: the core asks for the warning window.
void fire(WindowsFixture& fixture) {
    // run() dispatches the handler and then syncs the windows, so the real window follows the
    // core's form before fire() returns.
    fixture.run([&] { fixture.program->EndeForm.Show(); });
}

}  // namespace

void WarningWindowTest::centresItselfOnThePrimaryScreen_data() {
    QTest::addColumn<int>("screenWidth");
    QTest::addColumn<int>("screenHeight");
    QTest::addColumn<QPoint>("topLeft");
    // Prepared: its labels measured and its native window created at rest, before the schedule fires.
    QTest::addColumn<bool>("prepared");
    // The window is 382 x 240, so (1024 - 382) / 2 = 321 and (768 - 240) / 2 = 264.
    QTest::newRow("1024 x 768") << 1024 << 768 << QPoint(321, 264) << false;
    // (1281 - 382) / 2 = 449.5 and (801 - 240) / 2 = 280.5; both halves are dropped.
    QTest::newRow("odd sizes truncate") << 1281 << 801 << QPoint(449, 280) << false;
    QTest::newRow("1024 x 768, prepared") << 1024 << 768 << QPoint(321, 264) << true;
}

void WarningWindowTest::centresItselfOnThePrimaryScreen() {
    QFETCH(int, screenWidth);
    QFETCH(int, screenHeight);
    QFETCH(QPoint, topLeft);
    QFETCH(bool, prepared);
    WindowsFixture fixture;
    // The fake screen gets its size before the window is asked for, so the expected position does
    // not depend on the real display.
    fixture.fake.screen.size = {screenWidth, screenHeight};
    WarningWindow& window = fixture.warningWindow();
    if (prepared) window.prepare();

    fire(fixture);
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // Retried while events run, because a window system may apply the position some time after the
    // window is shown.
    QTRY_COMPARE(window.pos(), topLeft);
    QCOMPARE(window.size(), QSize(382, 240));
    // Each label as wide as its text, from its left edge in the layout.
    for (QLabel* label : {window.ui().Label1, window.ui().Label2, window.ui().sekunden})
        QCOMPARE(label->width(), label->sizeHint().width());
    // The paint started the count and hid the main window.
    QVERIFY(fixture.program->EndeForm.Timer1.enabled());
    QVERIFY(fixture.mainWindow().isHidden());
}

void WarningWindowTest::eachWayToSayNoCancels_data() {
    // 0: the window is closed, as Alt+F4 or the window manager close it.
    QTest::addColumn<int>("key");
    QTest::newRow("Esc") << int(Qt::Key_Escape);
    // A focused button takes Enter as a press, as in the other windows.
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("closed") << 0;
}

// Cancels in one of the ways, then checks that the window is hidden, the count has stopped and
// later time brings no action.
void WarningWindowTest::eachWayToSayNoCancels() {
    QFETCH(int, key);
    WindowsFixture fixture;
    fire(fixture);
    WarningWindow& window = fixture.warningWindow();
    // Without an active window Qt reports no focus widget, and the key click below would have no
    // target.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // The count must be running first, or finding the timer off after the cancel would prove
    // nothing.
    QTRY_VERIFY(fixture.program->EndeForm.Timer1.enabled());
    QCOMPARE(QApplication::focusWidget(), window.ui().BitBtn1);

    if (key != 0) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    } else {
        window.close();
    }

    QVERIFY(window.isHidden());
    QVERIFY(!fixture.program->EndeForm.Timer1.enabled());
    // Moves the virtual clock on, so that a count still running would get its ticks.
    fixture.fake.time.advance(10000);
    QVERIFY(fixture.fake.actions.requests.empty());
}

void WarningWindowTest::aModalDialogOpenWhenTheScheduleFiresClosesAndNeverBlocksTheCancel_data() {
    QTest::addColumn<bool>("fileDialog");
    QTest::newRow("message box") << false;
    QTest::newRow("file dialog") << true;
}

// Opens a real modal dialog, whose call returns only when its nested loop ends; the zero timer
// fires the schedule inside that loop. A dialog left open would hold the test for good, so a
// ten-second timer rejects it and notes this in stayedOpen, which fails the test.
void WarningWindowTest::aModalDialogOpenWhenTheScheduleFiresClosesAndNeverBlocksTheCancel() {
    QFETCH(bool, fileDialog);
    // Both are made before the fixture, which takes their addresses, so they outlive its core.
    nachtwerk::QtMessageBoxes boxes;
    nachtwerk::QtFileDialog dialog;
    WindowsFixture fixture(nachtwerk::VirtualTime(2025, 6, 10, 20, 0, 0), &boxes, &dialog);
    // The schedule fires while the dialog's own loop runs, as a timer tick would.
    QTimer::singleShot(0, [&] { fire(fixture); });
    bool stayedOpen = false;
    QTimer::singleShot(10000, [&] {
        if (auto* open = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            stayedOpen = true;
            open->reject();
        }
    });
    // Stays empty in the message box row; in the file dialog row an empty result means the closing
    // counted as no choice.
    std::optional<std::string> chosen;
    if (fileDialog) {
        chosen = dialog.chooseFile("Programme|*.exe", "");
    } else {
        boxes.showMessage("Nachtwerk", "Der Zeitpunkt ist vorbei");
    }
    QVERIFY2(!stayedOpen, "the dialog stayed open over the warning window");
    QVERIFY(!chosen);

    WarningWindow& window = fixture.warningWindow();
    // A modal widget left behind would keep the click below from reaching the warning window.
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY(fixture.program->EndeForm.Timer1.enabled());
    QTest::mouseClick(window.ui().BitBtn1, Qt::LeftButton);
    QVERIFY(window.isHidden());
    fixture.fake.time.advance(10000);
    QVERIFY(fixture.fake.actions.requests.empty());
}

void WarningWindowTest::preparedAheadItStaysHiddenAndCountsNothing() {
    WindowsFixture fixture;
    WarningWindow& window = fixture.warningWindow();
    window.prepare();
    // Lets the real event loop run, so that a show or paint queued by prepare() would come out
    // before the checks.
    QTest::qWait(200);

    QVERIFY(window.isHidden());
    QVERIFY(!fixture.program->EndeForm.Timer1.enabled());
    QVERIFY(!fixture.mainWindow().isHidden());
    fixture.fake.time.advance(10000);
    QVERIFY(fixture.fake.actions.requests.empty());
}

void WarningWindowTest::madeWithTheArmingAndPreparedBeforeTheFiring() {
    WindowsFixture fixture;
    // Searches the application's top-level widgets and does not go through the fixture's accessor,
    // so the count does not rest on what that call does.
    const auto made = [] {
        QList<WarningWindow*> windows;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* warning = qobject_cast<WarningWindow*>(window)) windows += warning;
        }
        return windows;
    };
    // Unarmed, nothing can fire: the program holds no warning window.
    QVERIFY(made().isEmpty());

    QTest::mouseClick(fixture.mainWindow().ui().btOK, Qt::LeftButton);
    QVERIFY(fixture.main().armed());
    // Also guards first() below, which needs a list that is not empty.
    QCOMPARE(made().size(), 1);
    WarningWindow& window = *made().first();
    QVERIFY(window.isHidden());
    // Prepared at rest a moment after the arming, still hidden.
    QTRY_VERIFY(window.testAttribute(Qt::WA_WState_Created));
    QVERIFY(window.isHidden());

    fire(fixture);
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The firing showed the window made at the arming and added no second one.
    QCOMPARE(made().size(), 1);
    QVERIFY(fixture.program->EndeForm.Timer1.enabled());
}

QTEST_MAIN(WarningWindowTest)
#include "WarningWindowTest.moc"
