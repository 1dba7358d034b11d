/*
 * Drives the info window through the main window's info button, as a user would, and checks how it
 * opens, hides and keeps its state. Each test builds its own WindowsFixture, so position and memo
 * text start afresh. Within a test the same window is hidden and shown again, which is why a
 * reference to it stays usable after OK.
 */
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include "WindowsFixture.h"
#include "ui_AboutBox.h"
#include "ui_MainForm.h"

using nachtwerk::testing::WindowsFixture;
using nachtwerk::AboutWindow;

class AboutWindowTest : public QObject {
    Q_OBJECT

private slots:
    void infoOpensItWithoutWaitingAndOkHidesIt();
    void comesBackWhereTheUserLeftIt();
    void enterInTheMemoStartsANewLine();
};

namespace {

// The reference comes from the fixture and not from the click, so callers still have to check that
// the window became visible.
AboutWindow& openAbout(WindowsFixture& fixture) {
    QTest::mouseClick(fixture.mainWindow().ui().btInfo, Qt::LeftButton);
    return fixture.aboutWindow();
}

}  // namespace

void AboutWindowTest::infoOpensItWithoutWaitingAndOkHidesIt() {
    WindowsFixture fixture;
    fixture.mainWindow().show();
    AboutWindow& about = openAbout(fixture);
    // The click returned: the window is not modal, the main window stays usable.
    QVERIFY(about.isVisible());
    QVERIFY(!about.isModal());
    QCOMPARE(about.size(), QSize(298, 212));
    QVERIFY(about.windowFlags() & Qt::WindowStaysOnTopHint);

    QTest::mouseClick(about.ui().OKButton, Qt::LeftButton);
    QVERIFY(about.isHidden());
    QVERIFY(fixture.mainWindow().isVisible());

    openAbout(fixture);
    about.close();  // the close box hides it as OK does
    QVERIFY(about.isHidden());
    // The program keeps its own visible flag beside the widget's state; closing by the window
    // system has to reach it too.
    QVERIFY(!fixture.program->AboutBox.window.visible);
}

void AboutWindowTest::comesBackWhereTheUserLeftIt() {
    WindowsFixture fixture;
    AboutWindow& about = openAbout(fixture);
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // Centred with its frame.
    const QSize framed = about.frameGeometry().size();
    // The window manager may place the window a little later, so the comparison is repeated until
    // it holds or times out.
    QTRY_COMPARE(about.frameGeometry().topLeft(),
                 area.topLeft() + QPoint((area.width() - framed.width()) / 2, (area.height() - framed.height()) / 2));

    about.move(area.topLeft() + QPoint(40, 30));
    QTest::mouseClick(about.ui().OKButton, Qt::LeftButton);
    openAbout(fixture);
    QTRY_COMPARE(about.pos(), area.topLeft() + QPoint(40, 30));
}

void AboutWindowTest::enterInTheMemoStartsANewLine() {
    WindowsFixture fixture;
    AboutWindow& about = openAbout(fixture);
    about.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&about));
    QPlainTextEdit* memo = about.ui().Memo1;
    // The memo has to hold the focus from the start, or the Return below would test another
    // widget.
    QCOMPARE(QApplication::focusWidget(), memo);
    QVERIFY(memo->toPlainText().startsWith("Vielen Dank, dass Sie dieses \n"));
    const int lines = memo->blockCount();

    memo->moveCursor(QTextCursor::End);
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClicks(memo, "Danke");

    QVERIFY(about.isVisible());
    // Return went into the text as one new block and did not press OK, which would have hidden the
    // window.
    QCOMPARE(memo->blockCount(), lines + 1);
    QTest::keyClick(memo, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), about.ui().OKButton);

    // The text typed stays for the rest of the run.
    QTest::keyClick(about.ui().OKButton, Qt::Key_Return);
    QVERIFY(about.isHidden());
    openAbout(fixture);
    QVERIFY(memo->toPlainText().endsWith("\nDanke"));
}

QTEST_MAIN(AboutWindowTest)
#include "AboutWindowTest.moc"
