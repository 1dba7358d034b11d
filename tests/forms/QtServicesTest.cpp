/*
 * Checks how filter strings turn into the dialog's name filters, and that the timer service ticks,
 * stops and survives a removal. The filter test is table-driven. The timer tests need the running
 * event loop: they let real time pass until ticks arrive, then wait on to see that no more come.
 */
#include <QSignalSpy>
#include <QTest>
#include <functional>

#include "QtFileDialog.h"
#include "QtTimerService.h"

using nachtwerk::QtFileDialog;
using nachtwerk::QtTimerService;

class QtServicesTest : public QObject {
    Q_OBJECT

private slots:
    void fileFiltersAsTheDialogShowsThem_data();
    void fileFiltersAsTheDialogShowsThem();
    void ticksGoThroughTheRunner();
    void aTimerRemovedInItsOwnTickStops();
};

void QtServicesTest::fileFiltersAsTheDialogShowsThem_data() {
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("sounds") << "Sounddateien (*.wav)|*.wav" << QStringList{"Sounddateien (*.wav)"};
    // The all-files entry is added for programs, while the sounds row above gets none.
    QTest::newRow("programs, with all files") << "Programmdateien (*.exe)|*.exe"
                                              << QStringList{"Programmdateien (*.exe)", "Alle Dateien (*)"};
    QTest::newRow("none set yet") << "" << QStringList{};
    QTest::newRow("description without its patterns") << "Texte|*.txt;*.log" << QStringList{"Texte (*.txt *.log)"};
}

void QtServicesTest::fileFiltersAsTheDialogShowsThem() {
    QFETCH(QString, filter);
    QFETCH(QStringList, shown);
    QCOMPARE(QtFileDialog::nameFilters(filter.toStdString()), shown);
}

void QtServicesTest::ticksGoThroughTheRunner() {
    QtTimerService timers;
    int ticks = 0;
    int runs = 0;
    // The runner is handed the tick as a function and has to call it itself, so equal counts show
    // that no tick went past it.
    timers.setTickRunner([&](const std::function<void()>& tick) {
        ++runs;
        tick();
    });
    const auto timer = timers.add([&] { ++ticks; });
    timers.start(timer, 10);
    QTRY_VERIFY_WITH_TIMEOUT(ticks >= 2, 10000);
    QCOMPARE(runs, ticks);

    timers.stop(timer);
    const int stoppedAt = ticks;
    // Ten intervals long, so a timer still running would show.
    QTest::qWait(100);
    QCOMPARE(ticks, stoppedAt);
}

void QtServicesTest::aTimerRemovedInItsOwnTickStops() {
    QtTimerService timers;
    int ticks = 0;
    QtTimerService::TimerHandle timer = 0;
    // Captured by reference, because add() returns the handle after the lambda is made.
    timer = timers.add([&] {
        ++ticks;
        timers.remove(timer);
    });
    timers.start(timer, 5);
    QTRY_COMPARE_WITH_TIMEOUT(ticks, 1, 10000);
    QTest::qWait(100);
    QCOMPARE(ticks, 1);
}

QTEST_MAIN(QtServicesTest)
#include "QtServicesTest.moc"
