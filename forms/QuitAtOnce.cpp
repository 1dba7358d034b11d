/*
 * Answers the application's Quit event by calling the given function in place of Qt's handling.
 */
#include "QuitAtOnce.h"

#include <QCoreApplication>
#include <QEvent>
#include <utility>

namespace nachtwerk {

QuitAtOnce::QuitAtOnce(std::function<void()> quit, QObject* parent) : QObject(parent), quit_(std::move(quit)) {
    QCoreApplication::instance()->installEventFilter(this);
}

bool QuitAtOnce::eventFilter(QObject* watched, QEvent* event) {
    // A filter on the application also sees events for other objects, hence the check of watched.
    if (watched == QCoreApplication::instance() && event->type() == QEvent::Quit) {
        quit_();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace nachtwerk
