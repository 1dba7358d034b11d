#include "AboutWindow.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>

#include "ControlProjection.h"
#include "Pictures.h"
#include "ui_AboutBox.h"

namespace nachtwerk {

AboutWindow::AboutWindow(Nachtwerk& program, std::function<void()> afterEvent)
    : QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                           Qt::WindowStaysOnTopHint),
      form_(program.AboutBox),
      events_(program, std::move(afterEvent)),
      ui_(std::make_unique<Ui::AboutBox>()) {
    ui_->setupUi(this);
    ui_->ProgramIcon->setPixmap(logoPicture());
    setFixedSize(size());
    ui_->Label1->setText(QString::fromStdString(form_.Label1.caption));
    ui_->Label2->setText(QString::fromStdString(form_.Label2.caption));
    ui_->Label1->adjustSize();
    ui_->Label2->adjustSize();
    ui_->Label1->installEventFilter(this);
    ui_->Label2->installEventFilter(this);

    connect(ui_->OKButton, &QPushButton::clicked, this, [this] { events_.run([this] { form_.OKButtonClick(); }); });
    // What the user types stays in the core's memo for the rest of the run.
    connect(ui_->Memo1, &QPlainTextEdit::textChanged, this, [this] {
        memoShown_ = ui_->Memo1->toPlainText().toStdString();
        form_.Memo1 = memoShown_;
    });
    sync();
}

AboutWindow::~AboutWindow() {
    // Done first, while the widgets and the other members still exist.
    events_.switchOff();
}

void AboutWindow::sync() {
    if (staysHidden(*this, form_.window, shownActivations_)) return;
    if (form_.Memo1 != memoShown_) {
        // Without the blocker, setPlainText would raise textChanged and write the text straight
        // back to the core.
        const QSignalBlocker blocker(ui_->Memo1);
        memoShown_ = form_.Memo1;
        ui_->Memo1->setPlainText(QString::fromStdString(memoShown_));
    }
    showWindowState(*this, form_.window, shownActivations_, [this] { showWindow(); });
}

void AboutWindow::showWindow() {
    if (!placed_) {
        // Centred the first time; afterwards it opens where it was last. The
        // frame is known only once the window manager has framed and mapped
        // the window: then it is centred again, with its frame.
        placed_ = true;
        awaitingFrame_ = true;
        centre();
    }
    show();
    ui_->Memo1->setFocus();
}

void AboutWindow::centre() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    const QSize framed = frameGeometry().size();
    move(area.x() + (area.width() - framed.width()) / 2, area.y() + (area.height() - framed.height()) / 2);
}

bool AboutWindow::event(QEvent* event) {
    // The first paint comes once the window is on screen in its frame.
    if (awaitingFrame_ && event->type() == QEvent::Paint && frameGeometry().size() != size()) {
        awaitingFrame_ = false;
        centre();
    }
    return QWidget::event(event);
}

void AboutWindow::keyPressEvent(QKeyEvent* event) {
    // OK is the default button; the memo keeps Enter for its new lines.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Goes through the button's clicked signal, so Enter and the mouse take the same path.
        ui_->OKButton->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void AboutWindow::closeEvent(QCloseEvent* event) {
    // The close box does what OK does: the core hides the window.
    event->ignore();
    // The event is refused, so Qt does not hide the window by itself; the core's state decides.
    events_.run([this] { form_.OKButtonClick(); });
}

bool AboutWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == ui_->Label1) {
            events_.run([this] { form_.Label1Click(); });
            // true ends the event here, so the label does not handle the release as well.
            return true;
        }
        if (watched == ui_->Label2) {
            events_.run([this] { form_.Label2Click(); });
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace nachtwerk
