#include "TrayIconView.h"

#include <QString>
#include <utility>

#include "TrayMenu.h"

namespace nachtwerk {

TrayIconView::TrayIconView(Nachtwerk& program, std::function<void()> afterEvent, QObject* parent)
    : QObject(parent), program_(program), events_(program, std::move(afterEvent)) {
    for (const TrayMenuEntry& entry : trayMenu) {
        connect(menu_.addAction(QString::fromUtf8(entry.caption)), &QAction::triggered, this,
                [this, handler = entry.handler] { run(handler); });
    }

    connect(&trayIcon_, &QSystemTrayIcon::activated, this, &TrayIconView::onActivated);
    trayIcon_.setContextMenu(&menu_);

    const TrayIcon& state = program_.MainForm.abfTrayIcon;
    trayIcon_.setToolTip(QString::fromStdString(state.hint()));
    trayIcon_.setIcon(pictures_.icon(state.imageIndex()));
    sentHintRevision_ = state.hintRevision();
    sentImageRevision_ = state.imageRevision();
    // The icon stays in the notification area until the program ends.
    trayIcon_.show();
}

TrayIconView::~TrayIconView() { trayIcon_.hide(); }

void TrayIconView::sync() {
    const TrayIcon& state = program_.MainForm.abfTrayIcon;
    if (state.hintRevision() != sentHintRevision_) {
        sentHintRevision_ = state.hintRevision();
        trayIcon_.setToolTip(QString::fromStdString(state.hint()));
    }
    if (state.imageRevision() != sentImageRevision_) {
        sentImageRevision_ = state.imageRevision();
        trayIcon_.setIcon(pictures_.icon(state.imageIndex()));
    }
}

void TrayIconView::onActivated(QSystemTrayIcon::ActivationReason reason) {
    // A double click's first press has already come as a Trigger; the second
    // only shows the window again. Qt opens the menu on Context by itself.
    if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
        run(&TMainForm::abfTrayIconClick);
}

void TrayIconView::run(void (TMainForm::*handler)()) {
    events_.run([this, handler] { (program_.MainForm.*handler)(); });
}

}  // namespace nachtwerk
