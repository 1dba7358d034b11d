/*
 * Works the main window with simulated keys and clicks and checks both sides of it: the Qt widgets
 * and the program's own form object behind them. Each test builds a WindowsFixture, whose clock
 * and actions are fakes, so time moves only when a test advances it. Direct calls into the program
 * go through fixture.run; after advancing the clock by hand, a test that looks at the widgets
 * calls sync. Where the focus matters, the window is first shown and activated. The _data slots
 * supply the rows for the test of the same name.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTimer>

#include "CursorBlinkTimeout.h"
#include "QuitAtOnce.h"
#include "SpinEditWidget.h"
#include "TrayAvailability.h"
#include "WindowsFixture.h"
#include "ui_MainForm.h"

using nachtwerk::testing::WindowsFixture;

class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    void enterArmsFromEveryField_data();
    void enterArmsFromEveryField();
    void escapeStopsAnArmedSchedule();
    void buttonsShowTheirCaptionsAndOnlyTheButtonsShowTooltips();
    void labelsTakeTheSizeOfTheirText();
    void captionsAreWholeWithinTheirPanels();
    void countdownMinutesFollowTheTypingRules_data();
    void countdownMinutesFollowTheTypingRules();
    void modeButtonsShowTheirPanels();
    void tabFollowsTheFocusOrder_data();
    void tabFollowsTheFocusOrder();
    void endingTheProgramDuringTheWarningCountEndsItAtOnce_data();
    void endingTheProgramDuringTheWarningCountEndsItAtOnce();
    void withoutATrayHidingMinimisesAndTheTitleTellsTheSchedule();
    void theTextCursorStopsBlinkingAfterTheLastInputAndBlinksAgainOnTheNext();
    void aClockTickRepaintsTheClockOnlyAndAHiddenWindowNothing();
};

namespace {

// Gives null for a name not listed. The caller uses the pointer at once, so a new data row needs
// its field added here.
QWidget* fieldNamed(Ui::MainForm& ui, const QString& name) {
    if (name == "spStunde") return ui.spStunde;
    if (name == "spMinute") return ui.spMinute;
    if (name == "dtKalender") return ui.dtKalender;
    if (name == "weckerRB") return ui.weckerRB;
    return nullptr;
}

// Finds the program's own radio value for a widget's object name. Any name not listed ends at aus,
// so a new choice has to be added here before a row can use it.
nachtwerk::RadioButton& radioValueNamed(nachtwerk::TMainForm& main, const QString& name) {
    if (name == "stby") return main.stby;
    if (name == "ruhe") return main.ruhe;
    if (name == "weckerRB") return main.weckerRB;
    if (name == "programmRB") return main.programmRB;
    if (name == "rbDayly") return main.rbDayly;
    if (name == "rbCountdown") return main.rbCountdown;
    return name == "rbZeit" ? main.rbZeit : main.aus;
}

// QApplication::focusWidget reports a widget only while its window is active, hence the wait. A
// failed wait returns from this helper only; the calling test goes on with the failure recorded.
void showAndActivate(QWidget& window) {
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
}

// Counts the paint events of one widget.
class PaintCounter : public QObject {
public:
    // Sees the paint events of this one widget; those of its children go to the children. The
    // filter ends by itself when the counter is destroyed.
    explicit PaintCounter(QWidget& widget) { widget.installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Counted and then passed on, so the widget still paints as usual.
        if (event->type() == QEvent::Paint) ++paints;
        return QObject::eventFilter(watched, event);
    }
};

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

    // Sent to the field and not to btOK: each field has to let Return through so that it arms the
    // schedule.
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
    // Stopping brings the mode and action choices back into view.
    QVERIFY(ui.rbDayly->isVisible());
    QVERIFY(ui.stby->isVisible());
}

void MainWindowTest::buttonsShowTheirCaptionsAndOnlyTheButtonsShowTooltips() {
    WindowsFixture fixture;
    Ui::MainForm& ui = fixture.mainWindow().ui();
    struct Expected {
        QPushButton* button;
        QString caption, toolTip;
    };
    // A caption of one space and an empty one are different values here; the comparison is exact.
    const Expected buttons[] = {{ui.btOK, " ", "OK"},
                                {ui.btStop, " ", "Stop"},
                                {ui.btInfo, "", "Info"},
                                {ui.btBeenden, "Minimieren", "In Systray..."}};
    for (const Expected& expected : buttons) {
        QCOMPARE(expected.button->text(), expected.caption);
        QCOMPARE(expected.button->toolTip(), expected.toolTip);
    }
    QVERIFY(ui.btOK->isDefault());

    const QStringList withToolTips{"btOK", "btStop", "btInfo", "btBeenden", "aus", "stby", "ruhe", "weckerRB", "programmRB"};
    for (const QWidget* widget : fixture.mainWindow().findChildren<QWidget*>()) {
        // Unnamed widgets and those named "qt_..." are inner parts that Qt makes itself, such as
        // the line edit in a spin box.
        if (widget->objectName().isEmpty() || widget->objectName().startsWith("qt_")) continue;
        // The inequality works as an exclusive or. For btOK, with a tooltip and in the list, it
        // compares false with true and passes; for Label1, with neither, true with false. A
        // tooltip too many or one missing makes both sides equal and fails.
        QVERIFY2(widget->toolTip().isEmpty() != withToolTips.contains(widget->objectName()),
                 qPrintable(widget->objectName()));
    }
}

void MainWindowTest::labelsTakeTheSizeOfTheirText() {
    WindowsFixture fixture;
    fixture.run([&] { fixture.main().TimerTimer(); });  // the clock fills the date and time
    Ui::MainForm& ui = fixture.mainWindow().ui();
    for (const QLabel* label : std::initializer_list<const QLabel*>{ui.Label1, ui.Label2, ui.Label3, ui.Label4, ui.Label5, ui.Label6}) {
        // Equality catches both a cut text and a label left too wide after the clock has changed
        // its text.
        QCOMPARE(label->size(), label->sizeHint());
    }
}

namespace {

// Where the style draws a button's text, in the button's own coordinates.
QRect captionArea(const QAbstractButton& button) {
    QStyleOptionButton option;
    // initFrom takes over the state, rectangle and font of the widget but not its caption, which
    // is therefore set separately.
    option.initFrom(&button);
    option.text = button.text();
    // A radio button's contents begin after its round indicator, so it needs another element than
    // a push button.
    const bool radio = qobject_cast<const QRadioButton*>(&button) != nullptr;
    return button.style()->subElementRect(radio ? QStyle::SE_RadioButtonContents : QStyle::SE_PushButtonContents,
                                          &option, &button);
}

}  // namespace

// The mode and action captions, and the buttons' texts, are neither cut by
// their own width nor by the edge of the panel they stand in; also run at
// twice the scale, where the fonts are measured anew.
void MainWindowTest::captionsAreWholeWithinTheirPanels() {
    WindowsFixture fixture;
    Ui::MainForm& ui = fixture.mainWindow().ui();
    showAndActivate(fixture.mainWindow());
    const QList<QAbstractButton*> buttons{ui.rbZeit, ui.rbDayly, ui.rbCountdown, ui.aus,       ui.stby,
                                          ui.ruhe,   ui.weckerRB, ui.programmRB, ui.btBeenden};
    for (const QAbstractButton* button : buttons) {
        const QString name = button->objectName() + " \"" + button->text() + "\"";
        // Cut to the button's own rectangle, since a style may name an area that reaches beyond
        // it, where nothing would be seen.
        const QRect area = captionArea(*button) & button->rect();
        const int textWidth = button->fontMetrics().horizontalAdvance(button->text());
        QVERIFY2(textWidth <= area.width(), qPrintable(name + " needs " + QString::number(textWidth) + " of " +
                                                        QString::number(area.width())));
        // The text's own end, in the panel, before the panel's frame.
        const int textEnd = button->mapToParent(area.topLeft()).x() + textWidth - 1;
        const int roomEnd = button->parentWidget()->contentsRect().right();
        QVERIFY2(textEnd <= roomEnd, qPrintable(name + " reaches to " + QString::number(textEnd) + ", its panel to " +
                                                 QString::number(roomEnd)));
    }
}

// Range and characters are handled at different times. A wrong character never gets into the
// field, so "+1,-5" reads "15" at once. A number out of range stays while it is being typed and
// moves to the nearest limit on leaving: 5000 to 1439, 0 to 1.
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
    // The countdown field belongs to this mode and has to be visible before it can take the focus.
    QTest::mouseClick(ui.rbCountdown, Qt::LeftButton);
    QVERIFY(ui.spCountdown->isVisible());
    ui.spCountdown->setFocus();
    // The typed characters then replace the present value and are not added to it.
    ui.spCountdown->selectAll();

    QTest::keyClicks(ui.spCountdown, typed);
    QCOMPARE(ui.spCountdown->text(), whileTyping);
    // The program's value follows each keystroke, out of range or not, and is corrected together
    // with the field.
    QCOMPARE(QString::fromStdString(fixture.main().spCountdown.text()), whileTyping);

    // Moving the focus away is what triggers the correction; setFocus does not press the button.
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
    // rbDayly comes a second time after rbCountdown, to show that the hour and minute fields
    // return and the countdown goes. Each step checks all four fields, so one left over from the
    // step before is noticed.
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

// Each row lists one full round: the fields of the mode, the four buttons, then the chosen action
// and the chosen mode. A group of radio buttons is a single stop, at its checked button, so a
// changed choice changes the names expected at the end.
void MainWindowTest::tabFollowsTheFocusOrder_data() {
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("byMouse");
    QTest::addColumn<QStringList>("order");
    const QStringList buttons{"btOK", "btInfo", "btStop", "btBeenden"};
    QTest::newRow("as loaded") << "" << "" << false
                               << QStringList{"dtKalender", "spStunde", "spMinute"} + buttons + QStringList{"aus", "rbZeit"};
    QTest::newRow("other choices by mouse")
        << "rbDayly" << "ruhe" << true << QStringList{"spStunde", "spMinute"} + buttons + QStringList{"ruhe", "rbDayly"};
    QTest::newRow("countdown by mouse")
        << "rbCountdown" << "stby" << true << QStringList{"spCountdown"} + buttons + QStringList{"stby", "rbCountdown"};
    QTest::newRow("choices set by the program")
        << "rbCountdown" << "weckerRB" << false
        << QStringList{"spCountdown"} + buttons + QStringList{"weckerRB", "rbCountdown"};
}

void MainWindowTest::tabFollowsTheFocusOrder() {
    QFETCH(QString, mode);
    QFETCH(QString, action);
    QFETCH(bool, byMouse);
    QFETCH(QStringList, order);
    WindowsFixture fixture;
    showAndActivate(fixture.mainWindow());
    for (const QString& name : {mode, action}) {
        // An empty name keeps the choice the form was loaded with.
        if (name.isEmpty()) continue;
        auto* button = fixture.mainWindow().findChild<QRadioButton*>(name);
        if (byMouse) {
            QTest::mouseClick(button, Qt::LeftButton);
        } else {
            // As loading the settings or the core's own rules choose, without the focus.
            fixture.run([&] {
                // The names of the modes begin with "rb"; those of the actions, such as
                // "weckerRB", do not. That prefix picks the group.
                nachtwerk::TMainForm& main = fixture.main();
                (name.startsWith("rb") ? main.modeGroup : main.actionGroup).choose(radioValueNamed(main, name));
            });
        }
    }
    // A mouse click may have moved the focus to the radio button, so each row sets its starting
    // point anew.
    fixture.mainWindow().findChild<QWidget*>(order.first())->setFocus();
    const auto focusedName = [] {
        QWidget* focused = QApplication::focusWidget();
        // The date field and the spin boxes pass the focus to their inner line edit.
        while (focused && focused->objectName().isEmpty()) focused = focused->parentWidget();
        return focused ? focused->objectName() : QString("none");
    };
    QStringList forward;
    // The name is noted before each Tab and once more after the last, which gives one entry more
    // than the order has. For the nine stops of the first row the tenth entry is dtKalender again,
    // which proves that the round closes.
    for (int i = 0; i < order.size(); ++i) {
        forward << focusedName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    forward << focusedName();
    QCOMPARE(forward, order + QStringList{order.first()});
    QStringList backward;
    // The focus is back on the first stop, so the first Backtab lands on the last one. Putting
    // each name in front restores the forward order, and the same number of presses ends at the
    // first stop again.
    for (int i = 0; i < order.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        backward.prepend(focusedName());
    }
    QCOMPARE(backward, order);
}

void MainWindowTest::endingTheProgramDuringTheWarningCountEndsItAtOnce_data() {
    QTest::addColumn<QString>("ending");
    QTest::newRow("close box") << "close box";
    QTest::newRow("tray menu's Beenden") << "Beenden";
    // What Qt makes of the session's end and of every other quit request.
    QTest::newRow("quit request") << "quit request";
}

void MainWindowTest::endingTheProgramDuringTheWarningCountEndsItAtOnce() {
    QFETCH(QString, ending);
    WindowsFixture fixture;
    // With this on, closing the last window could end the loop by itself, and the test would pass
    // for the wrong reason.
    QApplication::setQuitOnLastWindowClosed(false);
    // A quit request takes the same way as the tray menu's Beenden, through startClick.
    const nachtwerk::QuitAtOnce quitAtOnce([&] { fixture.run([&] { fixture.main().startClick(); }); });
    QTest::mouseClick(fixture.mainWindow().ui().btOK, Qt::LeftButton);
    QVERIFY(fixture.main().armed());
    // The warning counts and refuses to close, so nothing else would end the loop.
    fixture.run([&] { fixture.program->EndeForm.Show(); });
    QVERIFY(fixture.program->EndeForm.Timer1.enabled());
    // Runs only once exec has started the loop; a quit called before that has no effect.
    QTimer::singleShot(0, [&] {
        if (ending == "Beenden") {
            fixture.run([&] { fixture.main().startClick(); });
        } else if (ending == "quit request") {
            QCoreApplication::quit();
        } else {
            // Arming has hidden the window, so it is brought back by the tray icon before its
            // close box is used.
            fixture.run([&] { fixture.main().abfTrayIconClick(); });
            fixture.mainWindow().close();
        }
    });
    QTimer giveUp;
    giveUp.setSingleShot(true);
    // If nothing ends the loop, it stops after ten real seconds with 1, and the comparison with 0
    // fails where the test would otherwise hang.
    connect(&giveUp, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    giveUp.start(10000);

    QCOMPARE(QCoreApplication::exec(), 0);
    // Not even the grace period's end runs the action.
    fixture.fake.time.advance(60000);
    QVERIFY(fixture.fake.actions.requests.empty());
}

void MainWindowTest::withoutATrayHidingMinimisesAndTheTitleTellsTheSchedule() {
    WindowsFixture fixture;
    nachtwerk::TrayAvailability tray(QDBusConnection::sessionBus());
    // With a notification area the window would really hide, so there would be nothing to check
    // here.
    if (tray.available()) QSKIP("this machine's session has a notification area");
    nachtwerk::MainWindow& window = fixture.mainWindow();
    window.followTray(tray);
    QVERIFY(!window.isHidden());

    QTest::mouseClick(window.ui().btOK, Qt::LeftButton);
    QVERIFY(fixture.main().armed());
    // The program takes its window for hidden while the widget is only minimised. Without a tray
    // icon a hidden window would leave the user no way back.
    QVERIFY(!fixture.main().window.visible);
    QVERIFY(!window.isHidden());
    QVERIFY(window.isMinimized());
    QCOMPARE(window.windowTitle(), QString::fromStdString(fixture.main().abfTrayIcon.hint()));

    // Restored from the task bar: shown again as far as the program knows.
    window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    QVERIFY(fixture.main().window.visible);
    QTest::mouseClick(window.ui().btStop, Qt::LeftButton);
    QCOMPARE(window.windowTitle(), QStringLiteral("Nachtwerk 3.0"));
    QVERIFY(!window.isMinimized());

    QTest::mouseClick(window.ui().btBeenden, Qt::LeftButton);
    QVERIFY(!window.isHidden());
    QVERIFY(window.isMinimized());
    // A click on a shown window's way back brings it up un-minimised.
    fixture.run([&] { fixture.main().ffnen1Click(); });
    QVERIFY(!window.isMinimized());
}


void MainWindowTest::theTextCursorStopsBlinkingAfterTheLastInputAndBlinksAgainOnTheNext() {
    const nachtwerk::CursorBlinkTimeout blink(600);
    WindowsFixture fixture;
    nachtwerk::MainWindow& window = fixture.mainWindow();
    showAndActivate(window);
    QWidget* field = fixture.mainWindow().ui().dtKalender;
    field->setFocus();
    QTRY_VERIFY(field->hasFocus());
    PaintCounter counter(*field);

    // Blinking at first, then still once the timeout has passed.
    QTRY_VERIFY_WITH_TIMEOUT(counter.paints >= 1, 5000);
    // Lets the timeout run out before the count is set to zero, so the blinks that came before it
    // do not show up in the second wait.
    QTest::qWait(1500);
    counter.paints = 0;
    QTest::qWait(1500);
    QCOMPARE(counter.paints, 0);

    QTest::keyClick(field, Qt::Key_Right);
    counter.paints = 0;
    // One paint can come from the key press itself; only a second one shows that the cursor blinks
    // again.
    QTRY_VERIFY_WITH_TIMEOUT(counter.paints >= 2, 5000);
}

void MainWindowTest::aClockTickRepaintsTheClockOnlyAndAHiddenWindowNothing() {
    WindowsFixture fixture;
    nachtwerk::MainWindow& window = fixture.mainWindow();
    Ui::MainForm& ui = window.ui();
    showAndActivate(window);
    ui.btBeenden->setFocus();  // no blinking cursor
    // The first tick shows the date and the time.
    fixture.fake.time.advance(1000);
    // Brings what the tick changed in the program over to the widgets.
    fixture.windows->sync();
    // Lets the paints still due from showing the window and from the first tick pass before the
    // counters are attached.
    QTest::qWait(200);
    PaintCounter clock(*ui.Label1);
    PaintCounter clockBox(*ui.GroupBox1);
    PaintCounter wholeWindow(window);
    PaintCounter moment(*ui.grZeit);
    PaintCounter date(*ui.Label2);

    fixture.fake.time.advance(1000);
    fixture.windows->sync();
    QTRY_COMPARE(clock.paints, 1);
    // Time for late paints to arrive; without it the zeros below could merely be early.
    QTest::qWait(200);
    // The label paints the group box's picture beneath it itself.
    QCOMPARE(clockBox.paints, 0);
    QCOMPARE(wholeWindow.paints, 0);
    QCOMPARE(moment.paints, 0);
    QCOMPARE(date.paints, 0);
    // On the screen, just as if the whole window had been painted again.
    const QImage afterTick = window.screen()->grabWindow(window.winId()).toImage();
    // Without this attribute Qt paints the backgrounds beneath the label first, so the full
    // repaint gives the reference picture for what the label drew by itself. It is set again
    // afterwards, as the label had it.
    ui.Label1->setAttribute(Qt::WA_OpaquePaintEvent, false);
    window.repaint();
    QCOMPARE(window.screen()->grabWindow(window.winId()).toImage(), afterTick);
    ui.Label1->setAttribute(Qt::WA_OpaquePaintEvent, true);

    fixture.run([&] { fixture.main().window.visible = false; });
    QVERIFY(window.isHidden());
    const QString shown = ui.Label1->text();
    fixture.fake.time.advance(1000);
    fixture.windows->sync();
    // The program's clock went on, but the hidden window's label was left alone.
    QCOMPARE(ui.Label1->text(), shown);
    fixture.run([&] { fixture.main().ffnen1Click(); });
    QVERIFY(window.isVisible());
    // Showing the window brings the text up to date at once, without waiting for another tick.
    QVERIFY(ui.Label1->text() != shown);
}

// The test class with its Q_OBJECT stands in this .cpp, so its moc output has to be included after
// the class, at the end.
QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
