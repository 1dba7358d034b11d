/*
 * Switches the application-wide cursor flash time between the value found at construction and 0.
 * An event filter on the application sees keys, clicks, input-method and focus events for its
 * objects; each restores the blinking and restarts a single-shot timer, whose timeout stops it
 * again.
 */
#include "CursorBlinkTimeout.h"

#include <QEvent>
#include <QGuiApplication>
#include <QStyleHints>

namespace nachtwerk {

CursorBlinkTimeout::CursorBlinkTimeout(int timeoutMs, QObject* parent)
    : QObject(parent), flashTime_(QGuiApplication::styleHints()->cursorFlashTime()) {
    timeout_.setSingleShot(true);
    timeout_.setInterval(timeoutMs);
    connect(&timeout_, &QTimer::timeout, this, [this] { setBlinking(false); });
    timeout_.start();
    QGuiApplication::instance()->installEventFilter(this);
}

// The flash time belongs to the application and outlives this object, so it is put back here.
CursorBlinkTimeout::~CursorBlinkTimeout() {
    QGuiApplication::instance()->removeEventFilter(this);
    setBlinking(true);
}

bool CursorBlinkTimeout::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::InputMethod:
        case QEvent::FocusIn:
            setBlinking(true);
            // Starting a running timer begins its interval anew: at 5000 ms, a key after 4000
            // moves the stop to 9000.
            timeout_.start();
            break;
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

void CursorBlinkTimeout::setBlinking(bool blinking) {
    // A flash time of 0 shows the cursor without blinking.
    const int wanted = blinking ? flashTime_ : 0;
    if (QGuiApplication::styleHints()->cursorFlashTime() != wanted) {
        QGuiApplication::styleHints()->setCursorFlashTime(wanted);
    }
}

}  // namespace nachtwerk
