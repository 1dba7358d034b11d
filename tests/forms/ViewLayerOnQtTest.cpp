/*
 * Runs the shared case tables through real Qt widgets and reads the result back from the widgets.
 * A case starts from a core built anew on fake services at a fixed virtual time, puts a window,
 * tray icon or spin field over it, brings both to the case's state and compares. The data-driven
 * slots hand over just a table index, and the test body looks the case up again. The widget's
 * callback has to lead back to the core or to a sync, or the two sides drift apart.
 */
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "FakeServices.h"
#include "MainWindow.h"
#include "SpinEditWidget.h"
#include "TrayIconView.h"
#include "ViewLayerCases.h"

using namespace nachtwerk;
using namespace nachtwerk::viewcases;

// The view layer's tables against the Qt windows: each window must show
// what the layer decides, no placement, title, menu entry or edit of its own.
class ViewLayerOnQtTest : public QObject {
    Q_OBJECT

    QTemporaryDir folder;
    // Declared before the program, so that on destruction the core goes before the services it was
    // built on.
    std::unique_ptr<FakeServices> fakes;
    std::unique_ptr<Nachtwerk> program;

    // Drops the old core before replacing its fakes, since it was given services that belong to
    // them. The returned reference holds until the next call or cleanup().
    Nachtwerk& freshProgram() {
        program.reset();
        fakes = std::make_unique<FakeServices>(VirtualTime(2025, 6, 10, 20, 30));
        fakes->programLocation.path = folder.filePath("Nachtwerk").toStdString();
        program = std::make_unique<Nachtwerk>(fakes->services());
        return *program;
    }

private slots:
    // Qt Test runs this once, before the first test, so the variable is set before a core is
    // built.
    void initTestCase() { qputenv("XDG_CONFIG_HOME", folder.filePath("config").toLocal8Bit()); }
    // Runs after each data row, when the widgets local to the test are already gone.
    void cleanup() { program.reset(); }

    void mainWindowPlacementAndTitle_data() {
        QTest::addColumn<int>("index");
        for (std::size_t index = 0; index < placementCases().size(); ++index) {
            QTest::newRow(placementCases()[index].name) << static_cast<int>(index);
        }
    }

    void mainWindowPlacementAndTitle() {
        QFETCH(int, index);
        const PlacementCase& c = placementCases()[static_cast<std::size_t>(index)];
        Nachtwerk& nachtwerk = freshProgram();
        std::unique_ptr<MainWindow> window;
        // The callback captures the still empty pointer by reference, because the window it must
        // sync does not exist until this assignment is done.
        window = std::make_unique<MainWindow>(nachtwerk, [&window] { window->sync(); });
        ScriptedTray tray;
        tray.present = c.tray != Tray::Missing;
        // A missing tray is still followed and reports itself absent; NotFollowed leaves the
        // window without a tray at all.
        if (c.tray != Tray::NotFollowed) window->followTray(tray);
        bringTo(c, nachtwerk, tray, [&window] { window->sync(); });
        // Confirms that the case's starting state was reached before the window is judged by it.
        QCOMPARE(nachtwerk.MainForm.armed(), c.armed);

        // Hidden is asked first, because a hidden Qt window can still carry the minimised state.
        const Placement shown = window->isHidden()      ? Placement::Hidden
                                : window->isMinimized() ? Placement::Minimised
                                                        : Placement::Shown;
        QCOMPARE(static_cast<int>(shown), static_cast<int>(c.placement));
        QCOMPARE(window->windowTitle(), QString::fromStdString(expectedTitle(c, nachtwerk.MainForm)));
    }

    // Builds a new core for each entry, so that the effect of an earlier entry cannot pass for
    // that of a later one.
    void trayMenuEntriesAndTheirHandlers() {
        for (std::size_t index = 0; index < menuCases().size(); ++index) {
            const MenuCase& expected = menuCases()[index];
            Nachtwerk& nachtwerk = freshProgram();
            // No session bus: Qt's icon, with the same menu.
            TrayAvailability tray{QDBusConnection(QString())};
            std::unique_ptr<TrayIconView> view;
            view = std::make_unique<TrayIconView>(nachtwerk, [&view] { view->sync(); }, tray);
            const QList<QAction*> actions = view->menu().actions();
            // A wrong count ends the test here, which keeps the indexing below in range.
            QCOMPARE(actions.size(), static_cast<qsizetype>(menuCases().size()));
            QCOMPARE(actions[static_cast<qsizetype>(index)]->text(), QString::fromUtf8(expected.caption));
            prepareFor(expected.effect, nachtwerk);
            actions[static_cast<qsizetype>(index)]->trigger();
            QVERIFY2(effectSeen(expected.effect, nachtwerk.MainForm), expected.caption);
        }
    }

    void spinFieldEdits_data() {
        QTest::addColumn<int>("index");
        for (std::size_t index = 0; index < spinEditCases().size(); ++index) {
            QTest::newRow(spinEditCases()[index].name) << static_cast<int>(index);
        }
    }

    void spinFieldEdits() {
        QFETCH(int, index);
        const SpinEditCase& c = spinEditCases()[static_cast<std::size_t>(index)];
        Nachtwerk& nachtwerk = freshProgram();
        SpinEditWidget widget;
        widget.bind(nachtwerk.MainForm.spCountdown,
                    [&nachtwerk](const std::function<void()>& event) { nachtwerk.dispatch(event); });
        // The text goes straight into the model, so the widget has to be told to show it before a
        // cursor position in that text makes sense.
        nachtwerk.MainForm.spCountdown.setText(c.start);
        widget.showModelText();
        auto* edit = widget.findChild<QLineEdit*>();
        QVERIFY(edit != nullptr);
        if (c.selectionLength > 0) {
            // Cursor 1 with length 2 selects the characters at 1 and 2 and leaves the cursor at 3.
            edit->setSelection(c.cursor, c.selectionLength);
        } else {
            edit->setCursorPosition(c.cursor);
        }
        switch (c.operation) {
            case EditOperation::Step:
                widget.stepBy(c.steps);
                break;
            case EditOperation::DeleteForward: {
                QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
                // Sent to the spin widget and not to its line edit, so the widget's own key
                // handling takes part. sendEvent returns after delivery, so the result can be
                // compared at once.
                QApplication::sendEvent(&widget, &press);
                break;
            }
            case EditOperation::Type: {
                // The whole typed string travels as the text of one key press; the key code itself
                // says nothing.
                QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString::fromStdString(c.typed));
                QApplication::sendEvent(&widget, &press);
                break;
            }
        }
        QCOMPARE(nachtwerk.MainForm.spCountdown.text(), c.expected);
        QCOMPARE(edit->text(), QString::fromStdString(c.expected));
        QCOMPARE(edit->cursorPosition(), c.expectedCursor);
    }
};

QTEST_MAIN(ViewLayerOnQtTest)
#include "ViewLayerOnQtTest.moc"
