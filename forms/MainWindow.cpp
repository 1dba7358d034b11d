#include "MainWindow.h"

#include <QChildEvent>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QSignalBlocker>
#include <QWindow>
#include <QWindowStateChangeEvent>

#include "ControlProjection.h"
#include "Pictures.h"
#include "ui_MainForm.h"

namespace nachtwerk {

namespace {

QDate qtDate(const CalendarDay& day) { return QDate(day.year, day.month, day.day); }
CalendarDay calendarDay(const QDate& date) { return CalendarDay{date.year(), date.month(), date.day()}; }

// The tool window that hides into the tray, and the plain window with a task
// bar entry and a minimise box where there is no tray.
constexpr Qt::WindowFlags toolWindow = Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
constexpr Qt::WindowFlags taskBarWindow =
    Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint;

// The clock's label takes the size of its widest time once, so that a tick
// repaints the label alone and never measures its text again (which costs
// more than the rest of the tick).
void reserveClockWidth(QLabel& clock) {
    const QString shown = clock.text();
    QSize widest;
    for (char digit = '0'; digit <= '9'; ++digit) {
        const QString pair(2, QLatin1Char(digit));
        clock.setText(pair + ':' + pair + ':' + pair + QStringLiteral(" Uhr"));
        widest = widest.expandedTo(clock.sizeHint());
    }
    clock.setText(shown);
    clock.resize(widest);
}

}  // namespace

MainWindow::MainWindow(Nachtwerk& program, std::function<void()> afterEvent)
    : QWidget(nullptr, toolWindow),
      form_(program.MainForm),
      events_(program, std::move(afterEvent)),
      ui_(std::make_unique<Ui::MainForm>()) {
    ui_->setupUi(this);
    setFixedSize(size());
    // Shown first at this place on the screen, not centred.
    move(727, 119);
    trayPoll_.setInterval(1000);
    connect(&trayPoll_, &QTimer::timeout, this, [this] { events_.run([] {}); });

    ui_->btOK->setIcon(okIcon());
    ui_->btStop->setIcon(noEntryIcon());
    ui_->btInfo->setIcon(infoIcon());
    ui_->Image1->setIcon(openFolderIcon());
    for (QPushButton* button : {ui_->btOK, ui_->btStop, ui_->btInfo}) button->setIconSize(QSize(16, 16));
    // These labels size themselves to their text in whatever font stands in;
    // the date again whenever its text changes.
    for (QLabel* label : {ui_->Label2, ui_->Label3, ui_->Label4, ui_->Label5, ui_->Label6}) label->adjustSize();
    reserveClockWidth(*ui_->Label1);

    ui_->spStunde->bind(form_.spStunde, [this](const std::function<void()>& event) { events_.run(event); });
    ui_->spMinute->bind(form_.spMinute, [this](const std::function<void()>& event) { events_.run(event); });
    ui_->spCountdown->bind(form_.spCountdown, [this](const std::function<void()>& event) { events_.run(event); });

    // Tab leaves the date field instead of walking its day, month and year;
    // the arrow keys still move between them.
    ui_->dtKalender->installEventFilter(this);

    connectInput();
    sync();
}

MainWindow::~MainWindow() {
    events_.switchOff();
    ui_->spStunde->unbind();
    ui_->spMinute->unbind();
    ui_->spCountdown->unbind();
}

void MainWindow::connectInput() {
    Ui::MainForm& ui = *ui_;
    connect(ui.dtKalender, &QDateEdit::dateChanged, this,
            [this](const QDate& date) { events_.run([this, date] { form_.dtKalender.day = calendarDay(date); }); });

    const auto chooseOnClick = [this](QRadioButton* widget, RadioGroup& group, RadioButton& button) {
        connect(widget, &QRadioButton::clicked, this, [this, &group, &button] { events_.run([&] { group.choose(button); }); });
    };
    chooseOnClick(ui.aus, form_.actionGroup, form_.aus);
    chooseOnClick(ui.stby, form_.actionGroup, form_.stby);
    chooseOnClick(ui.ruhe, form_.actionGroup, form_.ruhe);
    chooseOnClick(ui.weckerRB, form_.actionGroup, form_.weckerRB);
    chooseOnClick(ui.programmRB, form_.actionGroup, form_.programmRB);
    chooseOnClick(ui.rbZeit, form_.modeGroup, form_.rbZeit);
    chooseOnClick(ui.rbDayly, form_.modeGroup, form_.rbDayly);
    chooseOnClick(ui.rbCountdown, form_.modeGroup, form_.rbCountdown);

    connect(ui.btOK, &QPushButton::clicked, this, [this] {
        events_.run([this] { carryOut(form_, CommandRequest::arm(CommandSource::Window)); });
    });
    connect(ui.btStop, &QPushButton::clicked, this, [this] {
        events_.run([this] { carryOut(form_, CommandRequest::stopping(CommandSource::Window)); });
    });
    connect(ui.btInfo, &QPushButton::clicked, this, [this] { events_.run([this] { form_.btInfoClick(); }); });
    connect(ui.btBeenden, &QPushButton::clicked, this, [this] {
        // Pressed in the window, so the window is on screen. Minimised and brought back by the
        // shell before Qt read either change, it is still minimised to Qt, which would take the
        // minimise asked for now as done already.
        if (isMinimized()) setWindowState(windowState() & ~Qt::WindowMinimized);
        events_.run([this] { form_.btBeendenClick(); });
    });
    connect(ui.Image1, &QToolButton::clicked, this, [this] { events_.run([this] { form_.Image1Click(); }); });
}

void MainWindow::sync() {
    // A window that stays hidden copies nothing; it catches up in the copy
    // that shows it, as when a tray gone meanwhile brings it back minimised.
    if (staysHidden(*this, form_.window, shownActivations_)) {
        showPlacement();
        if (isHidden()) {
            if (form_.closeRequested) QCoreApplication::exit(0);
            return;
        }
    }
    Ui::MainForm& ui = *ui_;
    showLabel(*ui.Label1, form_.Label1);
    if (showLabel(*ui.Label2, form_.Label2)) ui.Label2->adjustSize();

    if (ui.grZeit->title() != QString::fromStdString(form_.grZeit.caption)) {
        ui.grZeit->setTitle(QString::fromStdString(form_.grZeit.caption));
    }
    showVisible(*ui.grZeit, form_.grZeit.visible);
    if (ui.grCountdown->title() != QString::fromStdString(form_.grCountdown.caption)) {
        ui.grCountdown->setTitle(QString::fromStdString(form_.grCountdown.caption));
    }
    showVisible(*ui.grCountdown, form_.grCountdown.visible);

    {
        const QSignalBlocker blocker(ui.dtKalender);
        const QDate day = qtDate(form_.dtKalender.day);
        if (ui.dtKalender->date() != day) ui.dtKalender->setDate(day);
    }
    showVisible(*ui.dtKalender, form_.dtKalender.visible);
    ui.spStunde->showModelText();
    ui.spMinute->showModelText();
    ui.spCountdown->showModelText();

    showRadioButton(*ui.aus, form_.aus, true);
    showRadioButton(*ui.stby, form_.stby, true);
    showRadioButton(*ui.ruhe, form_.ruhe, true);
    showRadioButton(*ui.weckerRB, form_.weckerRB, true);
    showRadioButton(*ui.programmRB, form_.programmRB, true);
    showRadioButton(*ui.rbZeit, form_.rbZeit, false);
    showRadioButton(*ui.rbDayly, form_.rbDayly, false);
    showRadioButton(*ui.rbCountdown, form_.rbCountdown, false);
    // Label7 holds the program to start and is never shown.
    showText(*ui.Label7, form_.Label7.caption);

    if (ui.prCountdown->minimum() != form_.prCountdown.minimum || ui.prCountdown->maximum() != form_.prCountdown.maximum) {
        ui.prCountdown->setRange(form_.prCountdown.minimum, form_.prCountdown.maximum);
    }
    if (ui.prCountdown->value() != form_.prCountdown.position) ui.prCountdown->setValue(form_.prCountdown.position);

    showPlacement();
    // exit, not quit: quit first asks every window to close, and the warning
    // window refuses while it counts.
    if (form_.closeRequested) QCoreApplication::exit(0);
}

void MainWindow::followTray(TrayAvailability& tray) {
    tray.setOnReturn([this] { events_.run([this] { form_.trayCreatedAgain(); }); });
    followTray(static_cast<TrayPresence&>(tray));
}

void MainWindow::followTray(TrayPresence& tray) {
    tray_ = &tray;
    sync();
}

void MainWindow::showPlacement() {
    const MainWindowLook look = placement_.decide(form_, tray_);
    const bool intoTray = look.intoTray;
    // While it waits minimised for want of a tray, the tray is asked every
    // second, as an event of its own: a tray may come unseen.
    const bool waitsForTray = tray_ && look.placement == Placement::Minimised;
    if (waitsForTray != trayPoll_.isActive()) {
        if (waitsForTray) {
            trayPoll_.start();
        } else {
            trayPoll_.stop();
        }
    }

    if (intoTray != shownIntoTray_) {
        shownIntoTray_ = intoTray;

        // This hides the window; the placement below shows it again where it belongs.
        setWindowFlags(intoTray ? toolWindow : taskBarWindow);
    }

    WindowState placement = form_.window;
    if (look.placement == Placement::Minimised) {
        placement.visible = true;
        if (!isMinimized() && !bringingBack_) setWindowState(windowState() | Qt::WindowMinimized);
    }
    showWindowState(*this, placement, shownActivations_, [this] { show(); });
    watchExposure();

    const QString title = QString::fromStdString(look.title);
    if (windowTitle() != title) setWindowTitle(title);
}

void MainWindow::watchExposure() {
    QWindow* window = windowHandle();
    if (!window || window == watchedWindow_) return;
    watchedWindow_ = window;
    exposed_ = window->isExposed();
    window->installEventFilter(this);
}

void MainWindow::exposureChanged() {
    const bool exposed = watchedWindow_->isExposed();
    const bool uncovered = exposed && !exposed_;
    exposed_ = exposed;
    // Minimised and brought back from the task bar before the program read
    // the first change: Qt reads the window manager's state only when it
    // looks, finds it unchanged and keeps calling the window minimised. A
    // minimised window is unmapped, so being mapped again means it is back.
    if (uncovered && isMinimized()) setWindowState(windowState() & ~Qt::WindowMinimized);
}

void MainWindow::changeEvent(QEvent* event) {
    // Activated by the shell (the dash, the overview, Alt+Tab, the task bar):
    // an active window is not minimised, whatever Qt last read of the window
    // manager's state, so that "Minimieren" asks for the minimise again.
    // Without a tray, the user brought back what the core had hidden.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        if (isMinimized()) setWindowState(windowState() & ~Qt::WindowMinimized);
        if (!shownIntoTray_ && !form_.window.visible) broughtBack();
    }
    if (event->type() == QEvent::WindowStateChange) {
        const auto* change = static_cast<QWindowStateChangeEvent*>(event);
        // Brought back from the task bar by the user while the core had it
        // hidden: it is shown again, as the tray click would show it.
        if ((change->oldState() & Qt::WindowMinimized) && !isMinimized() && !isHidden() && !form_.window.visible) {
            broughtBack();
        }
    }
    QWidget::changeEvent(event);
}

void MainWindow::broughtBack() {
    bringingBack_ = true;
    events_.run([this] { form_.window.visible = true; });
    bringingBack_ = false;
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
    // OK is the default button and Stop the cancel button: Enter and Esc
    // reach them from any field that does not take the key itself.
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            ui_->btOK->click();
            return;
        case Qt::Key_Escape:
            ui_->btStop->click();
            return;
        default:
            QWidget::keyPressEvent(event);
    }
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // Closing the main window, by whatever means, ends the program at once.
    event->accept();
    events_.run([this] { form_.startClick(); });
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == watchedWindow_ && event->type() == QEvent::Expose) exposureChanged();
    if (watched == ui_->dtKalender && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) &&
            !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            focusNextPrevChild(key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier));
            return true;
        }
    }
    // The drop-down calendar is built when it first opens; its closing is the
    // moment the chosen day is checked.
    if (watched == ui_->dtKalender && event->type() == QEvent::ChildPolished) {
        QObject* child = static_cast<QChildEvent*>(event)->child();
        if (child->isWidgetType() && static_cast<QWidget*>(child)->isWindow() && child != calendarPopup_) {
            calendarPopup_ = static_cast<QWidget*>(child);
            calendarPopup_->installEventFilter(this);
        }
    }
    if (watched == calendarPopup_ && event->type() == QEvent::Hide) {
        const QDate chosen = ui_->dtKalender->date();
        events_.run([this, chosen] {
            form_.dtKalender.day = calendarDay(chosen);
            form_.dtKalenderCloseUp();
        });
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace nachtwerk
