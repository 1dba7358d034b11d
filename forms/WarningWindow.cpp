#include "WarningWindow.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QTimer>
#include <utility>

#include "ControlProjection.h"
#include "OpenDialogs.h"
#include "Pictures.h"
#include "WindowActivation.h"
#include "WindowSystemFlush.h"
#include "ui_EndeForm.h"

namespace nachtwerk {

namespace {

constexpr int takeFrontAgainEvery = 250;  // ms

}  // namespace

WarningWindow::WarningWindow(Nachtwerk& program, std::function<void()> afterEvent)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      program_(program),
      form_(program.EndeForm),
      events_(program, std::move(afterEvent)),
      ui_(std::make_unique<Ui::EndeForm>()) {
    ui_->setupUi(this);
    ui_->Image1->setPixmap(logoPicture());
    setFixedSize(TEndeForm::width, TEndeForm::height);
    ui_->BitBtn1->setIcon(cancelIcon());
    connect(ui_->BitBtn1, &QPushButton::clicked, this, [this] { events_.run([this] { form_.BitBtn1Click(); }); });
    move(form_.left, form_.top);
    takeFrontAgain_.setInterval(takeFrontAgainEvery);
    connect(&takeFrontAgain_, &QTimer::timeout, this, &WarningWindow::takeFrontBack);
    sync();
}

WarningWindow::~WarningWindow() {
    events_.switchOff();
}

void WarningWindow::sync() {
    if (staysHidden(*this, form_.window, shownActivations_)) return;
    showLabels();
    if (pos() != QPoint(form_.left, form_.top)) move(form_.left, form_.top);
    cancelOpenDialogsAsTheWarningComes(program_, !isHidden());
    if (showWindowState(*this, form_.window, shownActivations_, [this] { show(); })) {
        // "Abbrechen" has the focus, so that Esc presses it.
        ui_->BitBtn1->setFocus();
        // On its way to the screen before the other views catch up with the firing.
        flushWindowSystem();
    }
}

void WarningWindow::prepare() {
    ensurePolished();
    (void)winId();
}

void WarningWindow::showLabels() {
    Ui::EndeForm& ui = *ui_;
    // The labels take the width of their text and keep their left edge:
    // measured first when the window is prepared or first shown, then when a text changes.
    const bool firstTime = !labelsMeasured_;
    labelsMeasured_ = true;
    for (auto [label, value] : {std::pair{ui.Label1, &form_.Label1}, std::pair{ui.Label2, &form_.Label2},
                                std::pair{ui.sekunden, &form_.sekunden}}) {
        if (showLabel(*label, *value) || firstTime) label->adjustSize();
    }
}

void WarningWindow::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    // Centring and the start of the count happen at the paint, as the core
    // expects; sync afterwards moves the window where the core put it.
    events_.run([this] { form_.FormPaint(); });
}

bool WarningWindow::event(QEvent* event) {
    // A window activated during the count (a click into a full-screen
    // window, say) goes above windows kept above on KWin: the warning takes
    // the front and the focus back, so it stays seen and Esc still cancels.
    if (event->type() == QEvent::WindowDeactivate && isVisible()) {
        QTimer::singleShot(0, this, &WarningWindow::takeFrontBack);
        takeFrontAgain_.start();
    }
    return QWidget::event(event);
}

void WarningWindow::takeFrontBack() {
    if (!isVisible() || isActiveWindow()) {
        takeFrontAgain_.stop();
        return;
    }
    raise();
    activateNow(*this);
}

void WarningWindow::keyPressEvent(QKeyEvent* event) {
    // "Abbrechen" is the cancel button: Esc presses it.
    if (event->key() == Qt::Key_Escape) {
        ui_->BitBtn1->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void WarningWindow::closeEvent(QCloseEvent* event) {
    // Closing the warning (Alt+F4, the window manager's close) says no, as
    // "Abbrechen" does; the window hides through the cancel, never by itself.
    event->ignore();
    if (isVisible()) ui_->BitBtn1->click();
}

}  // namespace nachtwerk
