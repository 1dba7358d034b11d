/*
 * Checks with Qt Test that a GermanLanguage object turns Qt's own texts German, and that it waits
 * with this until something happens that can show them. The translation of "&Undo" serves as the
 * probe, read before and after an event such as a key press or a request for a context menu. Two
 * further tests open a real context menu and a real file dialog, find the window among the visible
 * ones and read its texts.
 */
#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDateEdit>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "GermanLanguage.h"
#include "QtFileDialog.h"

using nachtwerk::GermanLanguage;

namespace {

const QString undoInGerman = QStringLiteral("&Rückgängig");

// Without a translator that knows the text, translate returns the English source, so the result
// tells whether Qt's German texts are loaded.
QString undoText() { return QCoreApplication::translate("QLineEdit", "&Undo"); }

template <typename Window>
Window* shownWindow() {
    // Hidden top-level widgets can be around as well, so both visibility and type are checked; the
    // result is null if no window fits.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && qobject_cast<Window*>(window)) return qobject_cast<Window*>(window);
    }
    return nullptr;
}

QStringList buttonTexts(const QWidget& window) {
    QStringList texts;
    for (const QPushButton* button : window.findChildren<QPushButton*>()) texts += button->text();
    return texts;
}

}  // namespace

// Qt's own texts are read only once one of them can show, and then they are German.
class GermanLanguageTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs this slot with the one of the same name without _data and runs that one once
    // per row.
    void qtTextsAreReadWhenOneCanShow_data();
    void qtTextsAreReadWhenOneCanShow();
    void aLineEditsContextMenuIsGerman();
    void theFileDialogIsGerman();
};

void GermanLanguageTest::qtTextsAreReadWhenOneCanShow_data() {
    QTest::addColumn<std::function<void(GermanLanguage&)>>("happening");
    QTest::addColumn<bool>("read");
    using Happening = std::function<void(GermanLanguage&)>;
    // The lambda is wrapped by hand because a row's value must have exactly the column's type.
    QTest::newRow("nothing") << Happening([](GermanLanguage&) {}) << false;
    QTest::newRow("typing in a text field") << Happening([](GermanLanguage&) {
        QLineEdit field;
        QTest::keyClick(&field, Qt::Key_A);
    }) << false;
    QTest::newRow("a context menu asked for") << Happening([](GermanLanguage&) {
        QWidget widget;
        QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(1, 1), QPoint(1, 1));
        QApplication::sendEvent(&widget, &event);
    }) << true;
    QTest::newRow("a key in a date field") << Happening([](GermanLanguage&) {
        QDateEdit field;
        QTest::keyClick(&field, Qt::Key_Up);
    }) << true;
    QTest::newRow("a click in a date field") << Happening([](GermanLanguage&) {
        QDateEdit field;
        QTest::mousePress(&field, Qt::LeftButton);
    }) << true;
    // Switched off again at once, so that accessibility does not stay active for the rows and
    // tests that follow.
    QTest::newRow("the accessibility bridge coming on") << Happening([](GermanLanguage&) {
        QAccessible::setActive(true);
        QAccessible::setActive(false);
    }) << true;
    QTest::newRow("a dialog about to open") << Happening([](GermanLanguage& german) { german.loadQtTexts(); }) << true;
}

void GermanLanguageTest::qtTextsAreReadWhenOneCanShow() {
    QFETCH(std::function<void(GermanLanguage&)>, happening);
    QFETCH(bool, read);
    GermanLanguage german(*QCoreApplication::instance());
    QCOMPARE(QLocale().language(), QLocale::German);
    // English is expected here in every row, so texts loaded in one row must not outlive that
    // row's GermanLanguage object.
    QCOMPARE(undoText(), QStringLiteral("&Undo"));
    happening(german);
    QCOMPARE(undoText(), read ? undoInGerman : QStringLiteral("&Undo"));
}

void GermanLanguageTest::aLineEditsContextMenuIsGerman() {
    GermanLanguage german(*QCoreApplication::instance());
    QLineEdit field(QStringLiteral("Text"));
    field.show();
    QVERIFY(QTest::qWaitForWindowExposed(&field));
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(2, 2), field.mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(&field, &event);
    auto* menu = shownWindow<QMenu>();
    QVERIFY2(menu, "no context menu opened");
    // The text is copied before the menu closes, since its actions may be destroyed with it.
    const QString first = menu->actions().value(0)->text();
    menu->close();
    // Only the start is compared, because Qt may append the shortcut to the entry's text.
    QVERIFY2(first.startsWith(undoInGerman), qPrintable(first));
}

void GermanLanguageTest::theFileDialogIsGerman() {
    GermanLanguage german(*QCoreApplication::instance());
    nachtwerk::QtFileDialog dialog([&german] { german.loadQtTexts(); });
    QStringList texts;
    // chooseFile returns only after the dialog has closed, so the timer is set up first: it fires
    // in the dialog's own event loop, collects the button texts and rejects the dialog to let the
    // call return.
    QTimer::singleShot(0, [&texts] {
        if (auto* open = shownWindow<QFileDialog>()) {
            texts = buttonTexts(*open);
            open->reject();
        }
    });
    dialog.chooseFile("Alle Dateien|*", "");
    QVERIFY2(texts.contains(QStringLiteral("Abbrechen")), qPrintable(texts.join(QLatin1Char('|'))));
}

QTEST_MAIN(GermanLanguageTest)
#include "GermanLanguageTest.moc"
