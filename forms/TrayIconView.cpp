/*
 * Keeps up to two icons in step with the core's tray state: the exported item and, once needed,
 * Qt's own icon. followWatcher chooses between them at start and whenever the availability object
 * signals a change, while sync passes on later changes of tooltip, picture and label. Both icons
 * build their menu from the same trayMenu table, and clicks and menu choices end in run, which
 * hands the core's handler to CoreEvents.
 */
#include "TrayIconView.h"

#include <QString>
#include <QStringList>
#include <utility>

#include "TimeLeftText.h"
#include "TrayMenu.h"

namespace nachtwerk {

namespace {

QStringList menuCaptions() {
    QStringList captions;
    for (const TrayMenuEntry& entry : trayMenu) captions << QString::fromUtf8(entry.caption);
    return captions;
}

QList<QImage> everySize(const TrayPictures& pictures, int index) {
    QList<QImage> images;
    for (int size : TrayPictures::sizes) images << pictures.icon(index).pixmap(size).toImage();
    return images;
}

}  // namespace

TrayIconView::TrayIconView(Nachtwerk& program, std::function<void()> afterEvent, TrayAvailability& tray,
                           QObject* parent)
    : QObject(parent),
      program_(program),
      events_(program, std::move(afterEvent)),
      tray_(tray),
      item_(QStringLiteral("nachtwerk"), QStringLiteral("Nachtwerk"), menuCaptions()) {
    for (const TrayMenuEntry& entry : trayMenu) {
        connect(menu_.addAction(QString::fromUtf8(entry.caption)), &QAction::triggered, this,
                [this, handler = entry.handler] { run(handler); });
    }
    // The index is used as a position in trayMenu, the order in which menuCaptions listed the
    // captions, so the two must keep the same order.
    item_.setOnMenuEntry([this](int index) { run(trayMenu.at(static_cast<std::size_t>(index)).handler); });
    item_.setOnActivate([this] { run(&TMainForm::abfTrayIconClick); });

    const TrayIcon& state = program_.MainForm.abfTrayIcon;
    item_.setToolTip(QString::fromStdString(state.hint()));
    item_.setPictures(everySize(pictures_, state.imageIndex()));
    // Remembered as already sent, so that the first sync does not send the same tooltip and
    // picture again.
    sentHintRevision_ = state.hintRevision();
    sentImageRevision_ = state.imageRevision();

    // The icon stays in the notification area until the program ends.
    connect(&tray_, &TrayAvailability::watcherChanged, this, &TrayIconView::followWatcher);
    // The result is not needed here: the call takes the pending first answer, so that
    // followWatcher can act on what is known of the watcher. The direct call to followWatcher
    // covers a state settled before the signal was connected.
    tray_.available();
    followWatcher();
}

TrayIconView::~TrayIconView() {
    showFallback(false);
    item_.withdraw();
}

void TrayIconView::followWatcher() {
    // The export comes before the registration below, because the signal may also mean that the
    // connection was replaced, and the item must be on the current one first.
    item_.exportOn(tray_.bus());
    item_.setLabel(label());
    switch (tray_.watcher()) {
        case TrayAvailability::Watcher::Present:
            showFallback(false);
            item_.registerWithWatcher();
            break;
        case TrayAvailability::Watcher::Absent:
            showFallback(true);
            break;
        // Without an answer neither choice is made: a fallback icon that is already shown stays,
        // and none is newly created.
        case TrayAvailability::Watcher::Unknown:
            break;
    }
}

void TrayIconView::showFallback(bool shown) {
    if (!shown) {
        if (fallback_) fallback_->hide();
        return;
    }
    // Built only on the first real need and kept when hidden, so its click connection and menu are
    // set up once.
    if (!fallback_) {
        fallback_.emplace();
        connect(&*fallback_, &QSystemTrayIcon::activated, this, &TrayIconView::onActivated);
        fallback_->setContextMenu(&menu_);
    }
    // sync leaves a hidden fallback alone, so its tooltip and picture may be out of date and are
    // set afresh before each show.
    const TrayIcon& state = program_.MainForm.abfTrayIcon;
    fallback_->setToolTip(QString::fromStdString(state.hint()));
    fallback_->setIcon(pictures_.icon(state.imageIndex()));
    fallback_->show();
}

QString TrayIconView::label() const {
    // Only where the host shows no tooltip: elsewhere the tooltip tells it.
    return tray_.watcherIsGnomeShell() ? QString::fromStdString(timeLeftText(program_.MainForm)) : QString();
}

void TrayIconView::sync() {
    const TrayIcon& state = program_.MainForm.abfTrayIcon;
    const bool fallbackShown = fallback_ && fallback_->isVisible();
    if (state.hintRevision() != sentHintRevision_) {
        sentHintRevision_ = state.hintRevision();
        const QString hint = QString::fromStdString(state.hint());
        item_.setToolTip(hint);
        if (fallbackShown) fallback_->setToolTip(hint);
    }
    // Unlike the tooltip and the picture, the label has no revision to compare, so it is worked
    // out and handed over at every sync.
    item_.setLabel(label());
    if (state.imageRevision() != sentImageRevision_) {
        sentImageRevision_ = state.imageRevision();
        item_.setPictures(everySize(pictures_, state.imageIndex()));
        if (fallbackShown) fallback_->setIcon(pictures_.icon(state.imageIndex()));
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
