/*
 * Drives the Qt file dialog and timer wrappers with a live event loop: filter strings turn into
 * name filters, a widget dialog lists a real temporary folder, and timers tick while qWait or a
 * QTRY macro spins the loop. A timer test builds a clock, puts a QtTimerService on it, adds a
 * callback to get a handle and starts that handle. The callbacks write into locals captured by
 * reference, which the assertions read after the wait. Waits for something to happen may last ten
 * seconds, so a loaded machine only slows them.
 */
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QAbstractItemView>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <functional>
#include <vector>

#include "QtClock.h"
#include "QtFileDialog.h"
#include "QtTimerService.h"

using nachtwerk::QtFileDialog;
using nachtwerk::QtTimerService;
using nachtwerk::TickPacing;

namespace {

// The machine's clock, a fixed span ahead: paced ticks must follow the clock
// they are given, not the system's.
class ShiftedClock : public nachtwerk::QtClock {
public:
    nachtwerk::TimeReading read() const override {
        nachtwerk::TimeReading reading = QtClock::read();
        // With the system at 12:00:00.570 this clock reads 12:00:01.000. Ticks paced by the
        // system's seconds would show a phase near 430 and miss the limit of 250 in the paced
        // test.
        reading.wallEpochMs += 430;
        return reading;
    }
};

}  // namespace

class QtServicesTest : public QObject {
    Q_OBJECT

private slots:
    void fileFiltersAsTheDialogShowsThem_data();
    void fileFiltersAsTheDialogShowsThem();
    void programFilterListsTheFilesThatRun();
    void ticksGoThroughTheRunner();
    void aTimerRemovedInItsOwnTickStops();
    void pacedTicksComeJustAfterTheClocksWholeSecondsOnly();
    void heldTicksWaitForTheNextTickOnTimeAndRunAsAtTheirMoments();
};

void QtServicesTest::fileFiltersAsTheDialogShowsThem_data() {
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("sounds") << "Sounddateien (*.wav)|*.wav" << QStringList{"Sounddateien (*.wav)"};
    // Both entries carry the pattern *, so the name no longer tells programs from other files;
    // programFilterListsTheFilesThatRun checks what does.
    QTest::newRow("programs, then all files") << "Programmdateien (*.exe)|*.exe"
                                              << QStringList{"Programme (*)", "Alle Dateien (*)"};
    QTest::newRow("none set yet") << "" << QStringList{};
    // The semicolons become spaces and the patterns are added, since the description lacks them;
    // the first row already has its own and must not get them twice.
    QTest::newRow("description without its patterns") << "Texte|*.txt;*.log" << QStringList{"Texte (*.txt *.log)"};
}

void QtServicesTest::fileFiltersAsTheDialogShowsThem() {
    QFETCH(QString, filter);
    QFETCH(QStringList, shown);
    QCOMPARE(QtFileDialog::nameFilters(filter.toStdString()), shown);
}

namespace {

// The names the dialog's view lists in its folder, once loaded.
QStringList listedNames(QFileDialog& dialog) {
    // The view is found by its object name inside Qt's own widget dialog, which is why the test
    // turns the native one off. Without it the list is empty, and the caller's retry goes on.
    auto* view = dialog.findChild<QAbstractItemView*>(QStringLiteral("treeView"));
    if (view == nullptr || view->model() == nullptr) return {};
    QStringList names;
    // The model holds more than this folder, so rows are counted under the view's root only.
    const QModelIndex root = view->rootIndex();
    for (int row = 0; row < view->model()->rowCount(root); ++row) names << view->model()->index(row, 0, root).data().toString();
    names.sort();
    return names;
}

}  // namespace

void QtServicesTest::programFilterListsTheFilesThatRun() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const auto write = [&](const QString& name, QFileDevice::Permissions permissions) {
        QFile file(folder.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n");
        file.close();
        QVERIFY(file.setPermissions(permissions));
    };
    // Both files get the same content; only the ExeOwner bit sets them apart.
    write(QStringLiteral("sicherung"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    write(QStringLiteral("Brief.txt"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("Ordner")));

    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    QtFileDialog::applyFilter(dialog, "Programmdateien (*.exe)|*.exe");
    dialog.setDirectory(folder.path());
    dialog.show();
    QCOMPARE(dialog.selectedNameFilter(), QStringLiteral("Programme (*)"));
    // The folder loads in the background, hence the retry. Subfolders stay listed under the
    // program filter.
    QTRY_COMPARE_WITH_TIMEOUT(listedNames(dialog), (QStringList{"Ordner", "sicherung"}), 10000);

    dialog.selectNameFilter(QStringLiteral("Alle Dateien (*)"));
    // Qt sends filterSelected for a user's choice, not for selectNameFilter, so it is emitted by
    // hand to run whatever listens to it.
    emit dialog.filterSelected(QStringLiteral("Alle Dateien (*)"));
    QTRY_COMPARE_WITH_TIMEOUT(listedNames(dialog), (QStringList{"Brief.txt", "Ordner", "sicherung"}), 10000);
}

void QtServicesTest::ticksGoThroughTheRunner() {
    nachtwerk::QtClock clock;
    QtTimerService timers(clock);
    int ticks = 0;
    int ticksInRunner = 0;
    bool inRunner = false;
    // The flag is up only while the runner calls the tick, so a tick that went round the runner
    // would leave ticksInRunner behind ticks.
    timers.setTickRunner([&](const std::function<void()>& tick) {
        inRunner = true;
        tick();
        inRunner = false;
    });
    const auto timer = timers.add([&] {
        ++ticks;
        if (inRunner) ++ticksInRunner;
    });
    timers.start(timer, 10);
    QTRY_VERIFY_WITH_TIMEOUT(ticks >= 2, 10000);
    QCOMPARE(ticksInRunner, ticks);

    timers.stop(timer);
    const int stoppedAt = ticks;
    QTest::qWait(100);
    QCOMPARE(ticks, stoppedAt);
}

void QtServicesTest::aTimerRemovedInItsOwnTickStops() {
    nachtwerk::QtClock clock;
    QtTimerService timers(clock);
    int ticks = 0;
    QtTimerService::TimerHandle timer = 0;
    // The callback reads the handle by reference when it runs, after the assignment. Removing the
    // timer there means its callback is dropped while still running.
    timer = timers.add([&] {
        ++ticks;
        timers.remove(timer);
    });
    timers.start(timer, 5);
    QTRY_COMPARE_WITH_TIMEOUT(ticks, 1, 10000);
    QTest::qWait(100);
    QCOMPARE(ticks, 1);
}

void QtServicesTest::pacedTicksComeJustAfterTheClocksWholeSecondsOnly() {
    ShiftedClock clock;
    QtTimerService timers(clock);
    std::vector<int> phases;
    const auto timer = timers.add([&] { phases.push_back(clock.now().millisecondOfDay % 1000); });
    // A 100 ms poll whose outcome changes only with the clock's second.
    timers.startPaced(timer, 100, TickPacing::ClockSeconds);
    // A span of 2600 ms crosses two or three whole seconds: from phase 100 it ends at 2700 and
    // crosses two, from 500 at 3100 and crosses three. An unpaced 100 ms timer would give about 26
    // ticks.
    QTest::qWait(2600);
    timers.stop(timer);
    // Late ticks on a busy machine never add any: at most one a second.
    QVERIFY2(!phases.empty() && phases.size() <= 3, QByteArray::number(int(phases.size())));
    // Each comes in the first moments of a second of the given clock; the
    // earliest of them shows it even on a loaded machine.
    QVERIFY2(*std::min_element(phases.begin(), phases.end()) < 250, QByteArray::number(phases.front()));

    const std::size_t stoppedAt = phases.size();
    QTest::qWait(1100);
    QCOMPARE(phases.size(), stoppedAt);
}

void QtServicesTest::heldTicksWaitForTheNextTickOnTimeAndRunAsAtTheirMoments() {
    nachtwerk::QtClock clock;
    QtTimerService timers(clock);
    struct Seen {
        char timer;
        int clockMs;
        std::int64_t wake;
    };
    std::vector<Seen> seen;
    const auto held = timers.add([&] { seen.push_back({'h', clock.now().millisecondOfDay, timers.wakes()}); });
    const auto onTime = timers.add([&] { seen.push_back({'o', clock.now().millisecondOfDay, timers.wakes()}); });
    timers.start(held, 40);
    timers.holdTicks(held, nachtwerk::TimerService::heldForever);
    // In 400 ms the 40 ms timer falls due about ten times, all of them held until this timer's
    // first tick.
    timers.start(onTime, 400);
    QTRY_VERIFY_WITH_TIMEOUT(!seen.empty() && seen.back().timer == 'o', 10000);
    timers.stop(onTime);
    // Every held tick came in the on-time tick's wake, before it, each with the clock of its own moment.
    QVERIFY2(seen.size() >= 10, QByteArray::number(int(seen.size())));
    for (std::size_t i = 0; i + 1 < seen.size(); ++i) {
        QCOMPARE(seen[i].timer, 'h');
        QCOMPARE(seen[i].wake, seen.back().wake);
        // The difference is exactly 40 because the clock shows each held tick the moment it was
        // due; read at delivery, the values would lie almost together.
        if (i > 0) QCOMPARE(seen[i].clockMs - seen[i - 1].clockMs, 40);
    }

    // An event catches up at once; released, every tick comes on time again.
    seen.clear();
    // No on-time timer runs now, so the three ticks due in 130 ms stay held until catchUp.
    QTest::qWait(130);
    QVERIFY(seen.empty());
    timers.catchUp();
    QVERIFY(seen.size() >= 3);
    timers.holdTicks(held, std::nullopt);
    const std::int64_t wakesBefore = timers.wakes();
    QTest::qWait(200);
    // About five ticks fall due in 200 ms; three separate wakes leave room for late ones.
    QVERIFY(timers.wakes() - wakesBefore >= 3);
}

// QFileDialog is a widget, so the main function made here has to create a full QApplication.
QTEST_MAIN(QtServicesTest)
#include "QtServicesTest.moc"
