#include "QtClock.h"

#include <QDateTime>

namespace nachtwerk {

LocalDateTime QtClock::now() const {
    const QDateTime local = QDateTime::currentDateTime();
    const QDate date = local.date();
    LocalDateTime result;
    result.date = CalendarDay{date.year(), date.month(), date.day()};
    result.millisecondOfDay = local.time().msecsSinceStartOfDay();
    return result;
}

}  // namespace nachtwerk
