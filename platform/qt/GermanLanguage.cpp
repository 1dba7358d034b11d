#include "GermanLanguage.h"

#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QEvent>
#include <QLibraryInfo>
#include <QLocale>

namespace nachtwerk {

namespace {

const QLocale german(QLocale::German, QLocale::Germany);

// A key or a click in a date field can open its calendar, whose texts are Qt's.
bool opensCalendar(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::MouseButtonPress) return false;
    return qobject_cast<QDateTimeEdit*>(watched) || qobject_cast<QDateTimeEdit*>(watched->parent());
}

}  // namespace

GermanLanguage::GermanLanguage(QCoreApplication& application) : application_(application) {
    QLocale::setDefault(german);
    if (QAccessible::isActive()) {
        loadQtTexts();
        return;
    }
    QAccessible::installActivationObserver(this);
    application_.installEventFilter(this);
}

GermanLanguage::~GermanLanguage() {
    if (!looked_) QAccessible::removeActivationObserver(this);
}

void GermanLanguage::loadQtTexts() {
    if (looked_) return;
    looked_ = true;
    application_.removeEventFilter(this);
    QAccessible::removeActivationObserver(this);
    // Without the translations installed Qt's texts stay English; the program runs on.
    if (qtTexts_.load(german, QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        application_.installTranslator(&qtTexts_);
    }
}

bool GermanLanguage::eventFilter(QObject* watched, QEvent* event) {
    // Before the receiver builds its menu or calendar.
    if (event->type() == QEvent::ContextMenu || opensCalendar(watched, event)) loadQtTexts();
    return false;
}

void GermanLanguage::accessibilityActiveChanged(bool active) {
    if (active) loadQtTexts();
}

}  // namespace nachtwerk
